/*
 * Swaps viewport states in and out of vcCurrentState and backs push and pop with two stacks, one
 * inside the current viewport and one shared by the engine. The mask of a push picks the stack. A
 * pop tries the viewport's stack first and goes back through vcSetContext or vcSetViewport for a
 * global entry. The gamma, caching and pixel calls pass on to the current context or viewport and
 * do nothing without one.
 */
#include "engine/state_stack.h"

#include "engine/context.h"
#include "engine/current_state.h"
#include "engine/polyra_exception.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"
#include "engine/viewport.h"

#include <array>

namespace polyra {

namespace {

// Mask tells which pointer counts, because either may be null: a null Context under vcsmContext
// still means that popping the entry releases the current context.
struct TGlobalEntry {
    uint32_t Mask = 0;
    vcTContext* Context = nullptr;
    vcTViewport* Viewport = nullptr;
};

struct TGlobalStack {
    std::array<TGlobalEntry, 8> Entry;
    int32_t Top = 0;
};

TGlobalStack GlobalStack;

void PushGlobal(const TGlobalEntry& Entry)
{
    if (GlobalStack.Top >= static_cast<int32_t>(GlobalStack.Entry.size())) {
        vcDebugOutput("Global state stack full");
        return;
    }
    GlobalStack.Entry[GlobalStack.Top++] = Entry;
}

}  // namespace

bool vcIsOpenGLContext() { return vcCurrentState.Context && vcCurrentState.Context->GraphicsMode == 1; }

void vcSetContext(vcTContext* Context)
{
    // The context is recorded before SetContext runs, so code reached from there already finds it
    // current.
    if (Context) {
        vcCurrentState.Context = Context;
        Context->SetContext();
        return;
    }
    // The viewport leaves first, so its settings are captured while the context is still current.
    // When the release below throws, the context stays current but the viewport is already gone.
    vcSetViewport(nullptr);
    vcTContext* current = vcCurrentState.Context;
    if (current && current->GraphicsMode == 1 && !current->ReleaseRenderingContext())
        throw EPolyraMakeCurrentFailed();
    vcCurrentState.Context = nullptr;
}

vcTContext* vcGetContext() { return vcCurrentState.Context; }

void vcSetViewport(vcTViewport* Viewport)
{
    vcTCurrentState& s = vcCurrentState;
    // The leaving viewport must capture its settings before the Store below overwrites them.
    if (s.Viewport)
        s.Viewport->State.Load(vcsmAll);
    s.Viewport = Viewport;
    if (!Viewport)
        return;
    if (!Viewport->Surface)
        vcDebugOutput("Viewport not attached to any surface");
    Viewport->State.Store();
    // Set after the Store, so the window's values win. The matrix maps FLeft to FX: with FLeft 10,
    // FScaleX 2 and FX 100, m[6] is 80, and x = 15 lands on 15 * 2 + 80 = 110.
    vcTMatrix3x3& m = s.Matrix[0];
    m[0] = Viewport->FScaleX;
    m[4] = Viewport->FScaleY;
    m[6] = Viewport->FX - Viewport->FLeft * Viewport->FScaleX;
    m[7] = Viewport->FY - Viewport->FTop * Viewport->FScaleY;
    vcUpdateTransforms(1);
}

vcTViewport* vcGetViewport() { return vcCurrentState.Viewport; }

void vcPushState(uint32_t pStateMask)
{
    // The context bit wins over the viewport bit, and either wins over the state groups: a mask
    // that mixes them saves just the one pointer.
    if (pStateMask & vcsmContext) {
        PushGlobal({pStateMask, vcCurrentState.Context, nullptr});
        return;
    }
    if (pStateMask & vcsmViewport) {
        PushGlobal({pStateMask, nullptr, vcCurrentState.Viewport});
        return;
    }
    vcTViewport* viewport = vcCurrentState.Viewport;
    if (!viewport) {
        vcDebugOutput("No current viewport");
        return;
    }
    if (viewport->StateStackPointer >= static_cast<int32_t>(viewport->StateStack.size())) {
        vcDebugOutput("State stack full");
        return;
    }
    viewport->StateStack[viewport->StateStackPointer++].Load(pStateMask);
}

void vcPopState()
{
    // Pushing viewport A, making B current and pushing a state group fills both stacks; the first
    // pop restores B's group and the second makes A current again.
    vcTViewport* viewport = vcCurrentState.Viewport;
    if (viewport && viewport->StateStackPointer > 0) {
        viewport->StateStack[--viewport->StateStackPointer].Store();
        return;
    }
    if (GlobalStack.Top <= 0) {
        vcDebugOutput("Global state stack empty");
        return;
    }
    TGlobalEntry entry = GlobalStack.Entry[--GlobalStack.Top];
    if (entry.Mask & vcsmContext)
        vcSetContext(entry.Context);
    else if (entry.Mask & vcsmViewport)
        vcSetViewport(entry.Viewport);
}

int32_t vcGlobalStateStackDepth() { return GlobalStack.Top; }

struct vcTStateScope::TSaved {
    vcTCurrentState State;
};

vcTStateScope::vcTStateScope(uint32_t Mask)
{
    if (vcCurrentState.Viewport)
        vcPushState(Mask);
    else
        FSaved = std::make_unique<TSaved>(TSaved{vcCurrentState});
}

vcTStateScope::~vcTStateScope()
{
    // An empty FSaved means the constructor pushed. A saved copy is dropped when a viewport has
    // become current meanwhile, since copying it back would also overwrite the Viewport pointer.
    if (!FSaved)
        vcPopState();
    else if (!vcCurrentState.Viewport)
        vcCurrentState = FSaved->State;
}

// The entry keeps its place and mask, so pushes and pops stay paired; popping it later calls
// vcSetContext with null.
void vcForgetContext(const vcTContext* Context)
{
    for (int32_t i = 0; i < GlobalStack.Top; ++i)
        if (GlobalStack.Entry[i].Context == Context)
            GlobalStack.Entry[i].Context = nullptr;
}

void vcForgetViewport(const vcTViewport* Viewport)
{
    for (int32_t i = 0; i < GlobalStack.Top; ++i)
        if (GlobalStack.Entry[i].Viewport == Viewport)
            GlobalStack.Entry[i].Viewport = nullptr;
}

void vcSetSurfaceCaching(bool On)
{
    vcTViewport* viewport = vcCurrentState.Viewport;
    if (viewport && viewport->Surface)
        viewport->Surface->SetCaching(On);
}

bool vcSetGammaMode(int32_t Mode)
{
    vcTContext* c = vcCurrentState.Context;
    return c && c->SetGammaMode(Mode);
}

bool vcRequestGammaMode(int32_t Mode)
{
    vcTContext* c = vcCurrentState.Context;
    return c && c->RequestGammaMode(Mode);
}

void vcSetGamma(double Gamma) { vcSetGammaRGB(Gamma, Gamma, Gamma); }

void vcSetGammaRGB(double Red, double Green, double Blue)
{
    if (vcTContext* c = vcCurrentState.Context)
        c->SetGamma(Red, Green, Blue);
}

void vcSetPixel(int32_t X, int32_t Y, uint32_t Color)
{
    if (vcTViewport* viewport = vcCurrentState.Viewport)
        viewport->SetPixel(X, Y, Color);
}

}  // namespace polyra
