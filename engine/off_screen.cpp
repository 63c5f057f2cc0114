/*
 * Sets up and tears down rendering contexts that have no window. The short constructor only sizes
 * the memory surface, while the long one also starts OpenGL, makes a pbuffer context and registers
 * it with the application's texture manager. Destruction undoes those steps in reverse, and FEGL
 * being null marks a software context throughout.
 */
#include "engine/off_screen.h"

#include "engine/application.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/texture_opengl.h"
#include "engine/utils.h"

namespace polyra {

bool vcEGLPbufferSupported()
{
    void* display = vcEGLDisplay();
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also returns EGL_TRUE when no configuration matches, so the count has to be
    // checked as well.
    return vcGL.eglChooseConfig(display, attributes, &config, 1, &count) == EGL_TRUE && count > 0;
}

vcTPbufferSupport vcPbufferSupport = vcEGLPbufferSupported;

vcTOffScreen::vcTOffScreen(int32_t AWidth, int32_t AHeight)
{
    GraphicsMode = 0;
    Resize(AWidth, AHeight);
}

vcTOffScreen::vcTOffScreen(int32_t AWidth, int32_t AHeight, int32_t, int32_t, int32_t, int32_t Samples, bool)
{
    GraphicsMode = 1;
    Resize(AWidth, AHeight);
    if (!vcGetApplication().InitializeOpenGL())
        throw EPolyraOpenGLInitializationFailed();
    // A constructor that throws gets no destructor call, so the handler undoes the set-up itself.
    // InitializeOpenGL stays outside the try because FinalizeOpenGL must only answer an
    // initialization that succeeded.
    try {
        if (!vcInitializeEngineOpenGL())
            throw EPolyraOpenGLInitializationFailed();
        if (!vcPbufferSupport())
            throw EPolyraExtensionNotSupported();
        // The EGL context cleans up after itself when its set-up fails.
        FEGL = std::make_unique<vcTEGLContext>(AWidth, AHeight, Samples);
        vcGetApplication().TextureManager->RegisterContext(FEGL->Context());
    } catch (...) {
        // The manager keeps a context it could not share: it goes before
        // the context does.
        vcTTextureManager& textures = *vcGetApplication().TextureManager;
        if (FEGL && textures.ContextRegistered(FEGL->Context()))
            textures.UnregisterContext(FEGL->Context());
        FEGL.reset();
        vcGetApplication().FinalizeOpenGL();
        throw;
    }
}

vcTOffScreen::~vcTOffScreen()
{
    // A software context never initialized OpenGL and so has nothing to finalize. With a pbuffer
    // the order matters: unregistering needs the context alive, and the context must go before
    // OpenGL is finalized.
    if (FEGL) {
        vcTTextureManager& textures = *vcGetApplication().TextureManager;
        if (textures.ContextRegistered(FEGL->Context())) {
            textures.UnregisterContext(FEGL->Context());
        }
        FEGL.reset();
        vcGetApplication().FinalizeOpenGL();
    }
}

void vcTOffScreen::Resize(int32_t Width, int32_t Height)
{
    FWidth = Width;
    FHeight = Height;
    vcResizeSurface(*Surface, Width, Height);
}

void vcTOffScreen::SetContext()
{
    if (FEGL && !FEGL->MakeCurrent())
        vcDebugOutput("Call to eglMakeCurrent failed");
    vcTContext::SetContext();
}

bool vcTOffScreen::ReleaseRenderingContext() { return FEGL ? vcTEGLContext::ReleaseCurrent() : true; }

bool vcTOffScreen::SwapBuffers() { return true; }

}  // namespace polyra
