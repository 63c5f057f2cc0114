#pragma once
// A small EGL layer for off-screen OpenGL: one display for the process (the
// display of the windowing system's contexts when a display source is set,
// else the surfaceless platform when EGL offers it, else the default
// display), a hidden share context that every context is created sharing
// with (so all contexts share texture names), and contexts on a pbuffer of
// their own. Contexts made elsewhere (on a window, by the toolkit) that
// share with the hidden context are noted, so that sharing can be told.
// Contexts are OpenGL compatibility contexts (the fixed-function calls of
// the engine need them) of 8-bit RGBA with a 24-bit depth and an 8-bit
// stencil buffer.
//
// Configs: the request's sample count is tried first and then every lower
// one (halving, down to none) until a config with a pbuffer is found.
//
// Every call loads the OpenGL binding first (OpenGLLoadLibraries once per
// process); without the libraries EPolyraOpenGLInitializationFailed, a
// failing EGL call an EPolyraEGLFailed naming the call. After making a
// context current the graphics adapter's QueryOpenGL runs.
//
// Handles are EGL's, kept opaque so that callers need no EGL header.
#include "engine/polyra_exception.h"

#include <cstdint>
#include <string>

namespace polyra {

// "OpenGL initialization failed": the OpenGL, EGL or GLU library is missing.
class EPolyraOpenGLInitializationFailed : public EPolyraException {
public:
    EPolyraOpenGLInitializationFailed() : EPolyraException("OpenGL initialization failed") {}
};

// "<EGL call> failed" with the EGL error number.
class EPolyraEGLFailed : public EPolyraException {
public:
    explicit EPolyraEGLFailed(const std::string& Text) : EPolyraException(Text) {}
};

// Loads the libraries once (reference counted, never unloaded); false when
// they are missing.
bool vcInitializeOpenGL();
// Where the windowing system's OpenGL contexts live: a function giving its
// EGL display, or null when it has none (it does not run on EGL). Asked
// once, when the process's display is first needed, and taken when it
// offers pbuffers; set it before any OpenGL context is made, since a
// display once chosen stays.
using vcTEGLDisplaySource = void* (*)();
// Returns the source it replaces.
vcTEGLDisplaySource vcSetEGLDisplaySource(vcTEGLDisplaySource Source);
// The process's EGL display, initialised, with the OpenGL API bound.
void* vcEGLDisplay();
// The display when it has been made, else null (makes nothing).
void* vcEGLDisplayIfMade();
// The hidden context all contexts share their objects with.
void* vcEGLShareContext();
// Notes whether the context known by Handle shares its objects with the
// hidden context; the layer's own contexts are noted while they exist.
void vcEGLNoteSharing(void* Handle, bool Shares);
void vcEGLForgetSharing(void* Handle);
// True when the context known by Handle was noted as sharing.
bool vcEGLSharesObjects(void* Handle);

class vcTEGLContext {
public:
    // A context on a Width x Height pbuffer with up to Samples samples.
    vcTEGLContext(int32_t Width, int32_t Height, int32_t Samples = 0);
    ~vcTEGLContext();
    vcTEGLContext(const vcTEGLContext&) = delete;
    vcTEGLContext& operator=(const vcTEGLContext&) = delete;

    // Makes the context current on this thread unless it already is (then
    // queries the adapter); false when EGL refused.
    bool MakeCurrent();
    // Makes no context current; false when EGL refused.
    static bool ReleaseCurrent();
    bool IsCurrent() const;
    // Presents the pbuffer (a no-op for pbuffers, kept for window surfaces).
    bool SwapBuffers();
    // Puts the context on a new Width x Height pbuffer (nothing when the
    // size is the same); the context, its objects and its state stay, and
    // a context current before is current on the new pbuffer after. False
    // when EGL refused, the old pbuffer then kept.
    bool ResizeSurface(int32_t Width, int32_t Height);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // The samples of the config chosen (0 without multisampling).
    int32_t Samples() const { return FSamples; }
    void* Display() const { return FDisplay; }
    void* Config() const { return FConfig; }
    void* Context() const { return FContext; }
    void* Surface() const { return FSurface; }

private:
    void* FDisplay = nullptr;
    void* FConfig = nullptr;
    void* FContext = nullptr;
    void* FSurface = nullptr;
    int32_t FWidth = 0, FHeight = 0, FSamples = 0;
};

}  // namespace polyra
