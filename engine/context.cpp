#include "engine/context.h"

#include "engine/current_state.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/utils.h"

namespace polyra {

vcTContext::vcTContext() : GammaRamp32(vcIdentityGammaRamp32()) {}

vcTContext::~vcTContext()
{
    if (vcCurrentState.Context == this) {
        vcSetViewport(nullptr);
        vcCurrentState.Context = nullptr;
    }
    vcForgetContext(this);
}

void vcTContext::SetContext()
{
    vcTViewport* first = Surface && Surface->ViewportCount > 0 ? Surface->Viewport[0] : nullptr;
    vcSetViewport(first);
}

bool vcTContext::ReleaseRenderingContext() { return true; }

// The OpenGL side goes through the binding; while it is not loaded (no
// OpenGL context can exist then) nothing is called.
void vcTContext::ApplyViewport(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (vcGL.glViewport)
        vcGL.glViewport(X, Y, Width, Height);
}

void vcTContext::ApplyScissor(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (vcGL.glScissor)
        vcGL.glScissor(X, Y, Width, Height);
}

void vcTContext::ApplyColor(double Red, double Green, double Blue, double Alpha)
{
    if (vcGL.glColor4d)
        vcGL.glColor4d(Red, Green, Blue, Alpha);
}

void vcTContext::ApplyClearColor(double Red, double Green, double Blue, double Alpha)
{
    if (vcGL.glClearColor)
        vcGL.glClearColor(GLclampf(Red), GLclampf(Green), GLclampf(Blue), GLclampf(Alpha));
}

void vcTContext::DrawLine(double X1, double Y1, double X2, double Y2)
{
    if (!vcGL.glBegin)
        return;
    vcGL.glBegin(GL_LINES);
    vcGL.glVertex2d(X1, Y1);
    vcGL.glVertex2d(X2, Y2);
    vcGL.glEnd();
}

vcTContext* vcOpenGLContext()
{
    return vcIsOpenGLContext() ? vcCurrentState.Context : nullptr;
}

}  // namespace polyra
