#include "engine/gl/egl_context.h"

#include "engine/gl/graphics_adapter.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <vector>
#include <utility>

namespace polyra {

namespace {

int32_t OpenGLReferences = 0;
EGLDisplay TheDisplay = EGL_NO_DISPLAY;
EGLContext ShareContext = EGL_NO_CONTEXT;
EGLConfig ShareConfig = nullptr;
vcTEGLDisplaySource DisplaySource = nullptr;

std::vector<void*>& SharingContexts()
{
    static std::vector<void*> contexts;
    return contexts;
}

[[noreturn]] void Fail(const char* Call)
{
    EGLint error = vcGL.eglGetError ? vcGL.eglGetError() : 0;
    throw EPolyraEGLFailed(std::string(Call) + " failed (EGL error " + std::to_string(error) + ")");
}

void Require()
{
    if (!vcInitializeOpenGL())
        throw EPolyraOpenGLInitializationFailed();
}

// The first config with a pbuffer and at least the samples asked for,
// descending to fewer samples; its sample count in Samples.
EGLConfig ChooseConfig(EGLDisplay D, int32_t& Samples)
{
    for (int32_t s = Samples; ; s = s > 1 ? s / 2 : 0) {
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_SAMPLE_BUFFERS, s > 0 ? 1 : 0,
                                     EGL_SAMPLES, s, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (vcGL.eglChooseConfig(D, attributes, &config, 1, &count) == EGL_TRUE && count > 0) {
            EGLint samples = 0;
            vcGL.eglGetConfigAttrib(D, config, EGL_SAMPLES, &samples);
            Samples = samples;
            return config;
        }
        if (s == 0)
            Fail("eglChooseConfig");
    }
}

bool HasPbufferConfig(EGLDisplay D)
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    return vcGL.eglChooseConfig(D, attributes, &config, 1, &count) == EGL_TRUE && count > 0;
}

EGLContext CreateContext(EGLDisplay D, EGLConfig Config, EGLContext Share)
{
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    // The API is per thread, and a shared display may have been used for
    // another one on this thread since.
    if (vcGL.eglBindAPI(EGL_OPENGL_API) != EGL_TRUE)
        Fail("eglBindAPI");
    EGLContext context = vcGL.eglCreateContext(D, Config, Share, attributes);
    if (context == EGL_NO_CONTEXT)
        Fail("eglCreateContext");
    return context;
}

}  // namespace

bool vcInitializeOpenGL()
{
    if (OpenGLReferences > 0) {
        ++OpenGLReferences;
        return true;
    }
    if (!OpenGLLoadLibraries())
        return false;
    OpenGLReferences = 1;
    return true;
}

void* vcEGLDisplay()
{
    Require();
    if (TheDisplay != EGL_NO_DISPLAY)
        return TheDisplay;
    EGLDisplay d = DisplaySource ? static_cast<EGLDisplay>(DisplaySource()) : EGL_NO_DISPLAY;
    if (d != EGL_NO_DISPLAY) {
        // The windowing system's display, initialised by its owner already
        // (initialising it again only confirms it), when it offers the
        // pbuffers of off-screen contexts; otherwise the engine keeps a
        // display of its own, and contexts on windows share nothing with it.
        EGLint major = 0, minor = 0;
        if (vcGL.eglInitialize(d, &major, &minor) == EGL_TRUE && vcGL.eglBindAPI(EGL_OPENGL_API) == EGL_TRUE &&
            HasPbufferConfig(d)) {
            TheDisplay = d;
            return TheDisplay;
        }
        d = EGL_NO_DISPLAY;
    }
    const char* client = vcGL.eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (client && std::string_view(client).find("EGL_MESA_platform_surfaceless") != std::string_view::npos &&
        vcGL.eglGetPlatformDisplay)
        d = vcGL.eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY)
        d = vcGL.eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d == EGL_NO_DISPLAY)
        Fail("eglGetDisplay");
    EGLint major = 0, minor = 0;
    if (vcGL.eglInitialize(d, &major, &minor) != EGL_TRUE)
        Fail("eglInitialize");
    if (vcGL.eglBindAPI(EGL_OPENGL_API) != EGL_TRUE)
        Fail("eglBindAPI");
    TheDisplay = d;
    return TheDisplay;
}

vcTEGLDisplaySource vcSetEGLDisplaySource(vcTEGLDisplaySource Source) { return std::exchange(DisplaySource, Source); }

void* vcEGLDisplayIfMade() { return TheDisplay; }

void vcEGLNoteSharing(void* Handle, bool Shares)
{
    vcEGLForgetSharing(Handle);
    if (Shares)
        SharingContexts().push_back(Handle);
}

void vcEGLForgetSharing(void* Handle) { std::erase(SharingContexts(), Handle); }

bool vcEGLSharesObjects(void* Handle)
{
    const std::vector<void*>& contexts = SharingContexts();
    return Handle && std::find(contexts.begin(), contexts.end(), Handle) != contexts.end();
}

void* vcEGLShareContext()
{
    EGLDisplay d = vcEGLDisplay();
    if (ShareContext == EGL_NO_CONTEXT) {
        int32_t samples = 0;
        ShareConfig = ChooseConfig(d, samples);
        ShareContext = CreateContext(d, ShareConfig, EGL_NO_CONTEXT);
    }
    return ShareContext;
}

vcTEGLContext::vcTEGLContext(int32_t Width, int32_t Height, int32_t Samples)
{
    FDisplay = vcEGLDisplay();
    EGLContext share = vcEGLShareContext();
    FSamples = Samples;
    FConfig = ChooseConfig(FDisplay, FSamples);
    const EGLint attributes[] = {EGL_WIDTH, Width, EGL_HEIGHT, Height, EGL_NONE};
    FSurface = vcGL.eglCreatePbufferSurface(FDisplay, FConfig, attributes);
    if (FSurface == EGL_NO_SURFACE)
        Fail("eglCreatePbufferSurface");
    try {
        FContext = CreateContext(FDisplay, FConfig, share);
    } catch (...) {
        vcGL.eglDestroySurface(FDisplay, FSurface);
        throw;
    }
    FWidth = Width;
    FHeight = Height;
    vcEGLNoteSharing(FContext, true);
}

vcTEGLContext::~vcTEGLContext()
{
    if (IsCurrent()) {
        ReleaseCurrent();
        OpenGLUnbindExtensions();
    }
    vcEGLForgetSharing(FContext);
    vcGL.eglDestroyContext(FDisplay, FContext);
    vcGL.eglDestroySurface(FDisplay, FSurface);
}

bool vcTEGLContext::MakeCurrent()
{
    if (IsCurrent())
        return true;
    if (vcGL.eglMakeCurrent(FDisplay, FSurface, FSurface, FContext) != EGL_TRUE)
        return false;
    // Entry points of this context come through eglGetProcAddress, whatever
    // kind of context was current before.
    OpenGLSetProcAddressFunction(nullptr);
    vcGraphicsAdapter().QueryOpenGL();
    return true;
}

bool vcTEGLContext::ReleaseCurrent()
{
    if (TheDisplay == EGL_NO_DISPLAY)
        return true;
    return vcGL.eglMakeCurrent(TheDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

bool vcTEGLContext::IsCurrent() const { return vcGL.eglGetCurrentContext && vcGL.eglGetCurrentContext() == FContext; }

bool vcTEGLContext::SwapBuffers() { return vcGL.eglSwapBuffers(FDisplay, FSurface) == EGL_TRUE; }

bool vcTEGLContext::ResizeSurface(int32_t Width, int32_t Height)
{
    if (Width == FWidth && Height == FHeight)
        return true;
    const EGLint attributes[] = {EGL_WIDTH, Width, EGL_HEIGHT, Height, EGL_NONE};
    EGLSurface surface = vcGL.eglCreatePbufferSurface(FDisplay, FConfig, attributes);
    if (surface == EGL_NO_SURFACE)
        return false;
    if (IsCurrent() && vcGL.eglMakeCurrent(FDisplay, surface, surface, FContext) != EGL_TRUE) {
        vcGL.eglDestroySurface(FDisplay, surface);
        return false;
    }
    vcGL.eglDestroySurface(FDisplay, FSurface);
    FSurface = surface;
    FWidth = Width;
    FHeight = Height;
    return true;
}

}  // namespace polyra

// The driver keeps the memory of the display, which stays open for the whole
// run, until the process ends; the leak checker of sanitizer builds is told
// so (other builds never call this). The one list of the process also holds
// the x265 encoder, which loses one parameter block on every encoder it
// opens, whoever opens it. On a real display (Qt's xcb platform) two system
// libraries more: D-Bus, whose shared session connection, opened for the
// desktop's settings and accessibility, keeps about 1 KB until the process
// ends, and fontconfig, whose font patterns the platform's font database
// takes from its caches and keeps unreachable to the checker (a few KB, the
// same at every run, none of it the program's).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libglapi.so\nleak:libx265.so\n"
           "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
