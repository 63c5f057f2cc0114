#pragma once
// The OpenGL binding: nothing in the program links against OpenGL. The
// binding opens the OpenGL library (libOpenGL.so.0, else libGL.so.1), the
// EGL library (libEGL.so.1, the window-system functions) and the GLU library
// (libGLU.so.1) at run time and keeps one pointer for every entry point it
// knows (vcGL in opengl_entry_points.h), five version flags (1.2 .. 2.0) and
// 282 extension flags (vcGLExtensions), filled and cleared on request.
//
// Entry points of versions and extensions come through the window-system
// lookup: eglGetProcAddress unless a context of another kind installed its
// own (OpenGLSetProcAddressFunction). The window-system extension list is the
// EGL extension text of the current display; of the WGL flags the program
// tests, WGL_ARB_extensions_string, WGL_ARB_pixel_format,
// WGL_ARB_multisample and WGL_ARB_pbuffer are set from what the EGL display
// offers (its extension text, config choice, configs with samples, pbuffer
// configs); the other WGL flags stay false and WGL entry points stay null.
//
// State is process-wide and unlocked: use it from the thread that makes the
// contexts current.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace polyra {

using TExtensionsArray = std::vector<std::string>;

// How libraries are opened and their symbols found; the default uses dlopen.
class vcTGLLoader {
public:
    virtual ~vcTGLLoader() = default;
    // Null when the library is not there.
    virtual void* OpenLibrary(const char* Name) = 0;
    virtual void CloseLibrary(void* Handle) = 0;
    virtual void* Symbol(void* Handle, const char* Name) = 0;
};
// Installs a loader (null restores dlopen); returns the previous one.
vcTGLLoader* OpenGLSetLoader(vcTGLLoader* Loader);

// The lookup of version and extension entry points; an empty function
// restores eglGetProcAddress. Returns the previous one.
using vcTGLProcAddressFunction = std::function<void*(const char* Name)>;
vcTGLProcAddressFunction OpenGLSetProcAddressFunction(vcTGLProcAddressFunction Function);

// The version flags, written by the graphics adapter from the version text.
struct vcTGLVersionFlags {
    bool Version1_2 = false, Version1_3 = false, Version1_4 = false, Version1_5 = false, Version2_0 = false;
};
extern vcTGLVersionFlags vcGLVersion;

// Frees whatever is loaded, opens the three libraries and binds the core,
// window-system and GLU pointers (a name a library lacks stays null); false,
// with everything freed again, when a library is missing.
bool OpenGLLoadLibraries();
// Nulls the core, window-system and GLU pointers and closes the libraries.
void OpenGLFreeLibraries();
bool OpenGLLibrariesLoaded();
// Reads the extension texts of the current context, sets the 282 flags and
// binds every group whose flag is set (the version groups by the version
// flags); pointers of groups whose flag is false are left as they are.
void OpenGLBindExtensions();
// Nulls the 1,153 extension pointers, clears the 282 flags and empties the
// extension texts and lists.
void OpenGLUnbindExtensions();
// Whole, case-sensitive names of the GL and the window-system list.
bool OpenGLHasExtension(std::string_view Name);
bool OpenGLHasWGLExtension(std::string_view Name);
// Split at each blank (only the blank): one element more than blanks, so two
// blanks in a row give an empty element; an empty text gives no element.
TExtensionsArray OpenGLSplitExtensions(std::string_view Text);

const std::string& OpenGLExtensionString();
const std::string& OpenGLWGLExtensionString();
const TExtensionsArray& OpenGLExtensionList();
const TExtensionsArray& OpenGLWGLExtensionList();

// The flag of an extension by its name (GL_ or WGL_ prefix); false for a
// name the binding does not know.
bool OpenGLExtensionFlag(std::string_view Name);

}  // namespace polyra
