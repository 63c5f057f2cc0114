#include "engine/context.h"

#include "engine/current_state.h"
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

void vcTContext::ApplyViewport(int32_t, int32_t, int32_t, int32_t) {}

void vcTContext::ApplyScissor(int32_t, int32_t, int32_t, int32_t) {}

void vcTContext::ApplyColor(double, double, double, double) {}

void vcTContext::ApplyClearColor(double, double, double, double) {}

void vcTContext::DrawLine(double, double, double, double) {}

vcTContext* vcOpenGLContext()
{
    return vcIsOpenGLContext() ? vcCurrentState.Context : nullptr;
}

}  // namespace polyra
