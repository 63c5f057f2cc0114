/*
 * Fills and clears the process-wide table of OpenGL, EGL and GLU pointers in two stages.
 * OpenGLLoadLibraries opens the libraries and binds the core, window-system and GLU ranges through
 * the loader. OpenGLBindExtensions builds on that stage and on a current context: it reads the
 * extension texts, derives the flags and binds version and extension groups through LookUp. Both
 * tables are written by index, so name lists, group ranges and struct members must keep one common
 * order. Unbinding clears the second stage only, freeing the libraries the first only.
 */
#include "engine/gl/opengl_binding.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/gl/opengl_names.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace polyra {

vcTGLEntryPoints vcGL{};
vcTGLExtensionFlags vcGLExtensions{};
vcTGLVersionFlags vcGLVersion;

namespace {

class TDlLoader : public vcTGLLoader {
public:
    // RTLD_NOW makes a library with unresolved symbols fail here rather than at a later call;
    // RTLD_LOCAL keeps its symbols out of the lookup of libraries loaded afterwards.
    void* OpenLibrary(const char* Name) override { return dlopen(Name, RTLD_NOW | RTLD_LOCAL); }
    void CloseLibrary(void* Handle) override { dlclose(Handle); }
    void* Symbol(void* Handle, const char* Name) override { return dlsym(Handle, Name); }
};

TDlLoader DlLoader;
// Never null: OpenGLSetLoader puts DlLoader back when it is given null.
vcTGLLoader* Loader = &DlLoader;
vcTGLProcAddressFunction ProcAddress;

void* OpenGLLibrary = nullptr;
void* EGLLibrary = nullptr;
void* GLULibrary = nullptr;

// Each list is split from the string beside it, so the two are refilled and cleared together.
std::string GLExtensionString, WGLExtensionString;
TExtensionsArray GLExtensionList, WGLExtensionList;

// First index of each range in vcGL; the ranges follow one another without gaps, and everything
// below ExtensionFirst belongs to the libraries.
constexpr int32_t CoreFirst = 0;
constexpr int32_t WindowSystemFirst = vcGLCoreCount;
constexpr int32_t GLUFirst = WindowSystemFirst + vcGLWindowSystemCount;
constexpr int32_t ExtensionFirst = GLUFirst + vcGLUCount;

// Entry point k of vcGL, in the order of the struct (all members are
// function pointers of one size).
void SetEntry(int32_t Index, void* Pointer)
{
    // With pointers of 8 bytes, index 3 writes bytes 24 to 31 of vcGL. Copying the bytes avoids
    // storing a void* through a function pointer's type.
    std::memcpy(reinterpret_cast<char*>(&vcGL) + size_t(Index) * sizeof(void*), &Pointer, sizeof(void*));
}

// Treats vcGLExtensions as an array of bools, so it must hold nothing but bools, in the order of
// vcGLExtensionNames.
bool& Flag(int32_t Index) { return reinterpret_cast<bool*>(&vcGLExtensions)[Index]; }

bool VersionFlag(int32_t Index)
{
    // The order here gives a version group's Flag its meaning: 0 is version 1.2, 4 is version 2.0.
    const bool flags[5] = {vcGLVersion.Version1_2, vcGLVersion.Version1_3, vcGLVersion.Version1_4,
                           vcGLVersion.Version1_5, vcGLVersion.Version2_0};
    return flags[Index];
}

void* LookUp(const char* Name)
{
    // An installed function replaces eglGetProcAddress completely: a null from it is final and is
    // not retried through EGL.
    if (ProcAddress)
        return ProcAddress(Name);
    if (vcGL.eglGetProcAddress)
        return reinterpret_cast<void*>(vcGL.eglGetProcAddress(Name));
    return nullptr;
}

std::string Trimmed(const char* Text)
{
    if (!Text)
        return {};
    std::string_view t(Text);
    size_t a = 0, b = t.size();
    // Strips blanks and control characters at both ends, so that a trailing blank gives no empty
    // element when the text is split. Those inside the text stay.
    while (a < b && static_cast<unsigned char>(t[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(t[b - 1]) <= ' ')
        --b;
    return std::string(t.substr(a, b - a));
}

void ClearCoreEntryPoints()
{
    for (int32_t i = 0; i < ExtensionFirst; ++i)
        SetEntry(i, nullptr);
}

void BindCoreEntryPoints()
{
    for (int32_t i = 0; i < vcGLCoreCount; ++i)
        SetEntry(CoreFirst + i, Loader->Symbol(OpenGLLibrary, vcGLCoreNames[i]));
    for (int32_t i = 0; i < vcGLWindowSystemCount; ++i)
        SetEntry(WindowSystemFirst + i, Loader->Symbol(EGLLibrary, vcGLWindowSystemNames[i]));
    for (int32_t i = 0; i < vcGLUCount; ++i)
        SetEntry(GLUFirst + i, Loader->Symbol(GLULibrary, vcGLUNames[i]));
}

void ClearExtensionStrings()
{
    GLExtensionString.clear();
    WGLExtensionString.clear();
    GLExtensionList.clear();
    WGLExtensionList.clear();
}

// What the EGL display of the current context offers in place of the WGL
// pixel-format extensions.
struct TWindowSystemOffer {
    bool ExtensionsString = false, PixelFormat = false, Multisample = false, Pbuffer = false;
};

bool HasConfig(EGLDisplay Display, const EGLint* Attributes)
{
    EGLint count = 0;
    // With a null array of size 0, eglChooseConfig only reports how many configs match. Success
    // with a count of 0 is still a no.
    return vcGL.eglChooseConfig(Display, Attributes, nullptr, 0, &count) == EGL_TRUE && count > 0;
}

TWindowSystemOffer ReadExtensionStrings()
{
    TWindowSystemOffer offer;
    // A null text, as when no context is current, becomes an empty string and so an empty list.
    GLExtensionString = vcGL.glGetString ? Trimmed(reinterpret_cast<const char*>(vcGL.glGetString(GL_EXTENSIONS)))
                                         : std::string();
    GLExtensionList = OpenGLSplitExtensions(GLExtensionString);
    WGLExtensionString.clear();
    WGLExtensionList.clear();
    EGLDisplay display = vcGL.eglGetCurrentDisplay ? vcGL.eglGetCurrentDisplay() : EGL_NO_DISPLAY;
    // Without a display the offer stays all false, and the window-system text and list, cleared
    // above, stay empty.
    if (display == EGL_NO_DISPLAY || !vcGL.eglQueryString)
        return offer;
    const char* text = vcGL.eglQueryString(display, EGL_EXTENSIONS);
    if (text) {
        offer.ExtensionsString = true;
        WGLExtensionString = Trimmed(text);
        WGLExtensionList = OpenGLSplitExtensions(WGLExtensionString);
    }
    if (vcGL.eglChooseConfig) {
        EGLint count = 0;
        offer.PixelFormat = vcGL.eglGetConfigs && vcGL.eglGetConfigs(display, nullptr, 0, &count) == EGL_TRUE &&
                            count > 0;
        // Asks for at least one sample buffer on a config that can back a pbuffer.
        const EGLint multisample[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_SAMPLE_BUFFERS, 1, EGL_NONE};
        offer.Multisample = HasConfig(display, multisample);
        const EGLint pbuffer[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
        offer.Pbuffer = HasConfig(display, pbuffer);
    }
    return offer;
}

void ReadExtensionFlags()
{
    // Must come first: the two lookups in the loop search the lists that this call fills.
    TWindowSystemOffer offer = ReadExtensionStrings();
    for (int32_t i = 0; i < vcGLExtensionCount; ++i)
        Flag(i) = i < vcGLFirstWGLExtension ? OpenGLHasExtension(vcGLExtensionNames[i])
                                            : OpenGLHasWGLExtension(vcGLExtensionNames[i]);
    // These four overwrite what the loop found, because their answer comes from EGL's abilities
    // and not from a WGL name in the extension text.
    vcGLExtensions.WGL_ARB_extensions_string = offer.ExtensionsString;
    vcGLExtensions.WGL_ARB_pixel_format = offer.PixelFormat;
    vcGLExtensions.WGL_ARB_multisample = offer.Multisample;
    vcGLExtensions.WGL_ARB_pbuffer = offer.Pbuffer;
}

void BindGroup(const vcTGLGroup& Group)
{
    // Group.First counts from the first extension pointer, so the name list uses it as it is while
    // vcGL needs ExtensionFirst added. A name the lookup lacks stores null.
    for (int32_t k = 0; k < Group.Count; ++k)
        SetEntry(ExtensionFirst + Group.First + k, LookUp(vcGLExtensionPointNames[Group.First + k]));
}

bool Contains(const TExtensionsArray& List, std::string_view Name)
{
    return std::find(List.begin(), List.end(), Name) != List.end();
}

}  // namespace

vcTGLLoader* OpenGLSetLoader(vcTGLLoader* NewLoader)
{
    // Null stands for the built-in loader, so handing the result back to this function restores
    // the former state. Libraries already open are not touched; a later free passes their handles
    // to the loader installed then.
    vcTGLLoader* previous = Loader == &DlLoader ? nullptr : Loader;
    Loader = NewLoader ? NewLoader : &DlLoader;
    return previous;
}

vcTGLProcAddressFunction OpenGLSetProcAddressFunction(vcTGLProcAddressFunction Function)
{
    // After the swap the parameter holds the former function, which is what gets returned.
    std::swap(ProcAddress, Function);
    return Function;
}

bool OpenGLLoadLibraries()
{
    OpenGLFreeLibraries();
    OpenGLLibrary = Loader->OpenLibrary("libOpenGL.so.0");
    if (!OpenGLLibrary)
        OpenGLLibrary = Loader->OpenLibrary("libGL.so.1");
    EGLLibrary = Loader->OpenLibrary("libEGL.so.1");
    GLULibrary = Loader->OpenLibrary("libGLU.so.1");
    if (!OpenGLLibrary || !EGLLibrary || !GLULibrary) {
        // All or nothing: whichever libraries did open are closed again, so no handle outlives a
        // failed load.
        OpenGLFreeLibraries();
        return false;
    }
    BindCoreEntryPoints();
    return true;
}

void OpenGLFreeLibraries()
{
    // The pointers go before the libraries they point into are closed. Calling this with nothing
    // loaded is harmless, since null handles are skipped.
    ClearCoreEntryPoints();
    for (void** handle : {&GLULibrary, &EGLLibrary, &OpenGLLibrary}) {
        if (*handle)
            Loader->CloseLibrary(*handle);
        *handle = nullptr;
    }
}

// One handle is enough to test, because a finished load keeps either all three libraries or none.
bool OpenGLLibrariesLoaded() { return OpenGLLibrary != nullptr; }

void OpenGLBindExtensions()
{
    // The flags have to be fresh before the second loop reads them. A pointer bound for an earlier
    // context survives here if its group's flag is now false, so OpenGLUnbindExtensions has to run
    // first when contexts differ.
    ReadExtensionFlags();
    for (const vcTGLGroup& group : vcGLVersionGroups)
        if (VersionFlag(group.Flag))
            BindGroup(group);
    for (const vcTGLGroup& group : vcGLExtensionGroups)
        // The WGL entry points do not exist beside EGL: they stay null.
        if (Flag(group.Flag) && group.Flag < vcGLFirstWGLExtension)
            BindGroup(group);
}

void OpenGLUnbindExtensions()
{
    for (int32_t i = 0; i < vcGLExtensionPointCount; ++i)
        SetEntry(ExtensionFirst + i, nullptr);
    for (int32_t i = 0; i < vcGLExtensionCount; ++i)
        Flag(i) = false;
    ClearExtensionStrings();
}

bool OpenGLHasExtension(std::string_view Name) { return Contains(GLExtensionList, Name); }

bool OpenGLHasWGLExtension(std::string_view Name) { return Contains(WGLExtensionList, Name); }

TExtensionsArray OpenGLSplitExtensions(std::string_view Text)
{
    TExtensionsArray list;
    if (Text.empty())
        return list;
    // Starts with one open element that each blank closes: "A B" goes from [""] to ["A"], then
    // ["A", ""], then ["A", "B"].
    list.emplace_back();
    for (char c : Text) {
        if (c == ' ')
            list.emplace_back();
        else
            list.back() += c;
    }
    return list;
}

const std::string& OpenGLExtensionString() { return GLExtensionString; }
const std::string& OpenGLWGLExtensionString() { return WGLExtensionString; }
const TExtensionsArray& OpenGLExtensionList() { return GLExtensionList; }
const TExtensionsArray& OpenGLWGLExtensionList() { return WGLExtensionList; }

bool OpenGLExtensionFlag(std::string_view Name)
{
    for (int32_t i = 0; i < vcGLExtensionCount; ++i)
        if (Name == vcGLExtensionNames[i])
            return Flag(i);
    return false;
}

}  // namespace polyra
