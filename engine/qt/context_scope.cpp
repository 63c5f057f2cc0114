#include "engine/qt/context_scope.h"

#include "engine/context.h"
#include "engine/control.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "engine/win_control.h"

#include <algorithm>

namespace polyra {

namespace {

// The viewports of the contexts that paint into the window.
template <class TVisit>
void ForWindowContexts(const vcTControlHost* Window, TVisit Visit)
{
    if (const vcTWinControl* host = Window ? vcFindWinControl(Window) : nullptr)
        for (int32_t i = 0; i < host->ControlCount; ++i)
            Visit(host->Control[static_cast<size_t>(i)]);
}

bool HoldsViewport(const vcTContext* Context, const vcTViewport* Viewport)
{
    if (!Context || !Context->Surface)
        return false;
    const vcTSurface& s = *Context->Surface;
    return std::find(s.Viewport.begin(), s.Viewport.begin() + s.ViewportCount, Viewport) !=
           s.Viewport.begin() + s.ViewportCount;
}

}  // namespace

vcTContextScope::vcTContextScope(vcTContext* Context, const vcTControlHost* Window)
    : FContext(Context), FWindow(Window), FGlobalDepth(vcGlobalStateStackDepth())
{
    Watch(vcGetContext());
    Watch(Context);
    ForWindowContexts(Window, [this](const vcTContext* c) { Watch(c); });
    // The context and viewport current now, kept where the engine forgets
    // them should they go while the drawing runs: the viewport first, so
    // that it is made current last.
    vcPushState(vcsmViewport);
    vcPushState(vcsmContext);
    if (Context && Context != vcGetContext())
        vcSetContext(Context);
}

void vcTContextScope::Watch(const vcTContext* Context)
{
    if (!Context || !Context->Surface)
        return;
    const vcTSurface& surface = *Context->Surface;
    for (int32_t i = 0; i < surface.ViewportCount; ++i)
        if (vcTViewport* v = surface.Viewport[static_cast<size_t>(i)];
            v && std::none_of(FDepths.begin(), FDepths.end(), [v](const auto& d) { return d.first == v; }))
            FDepths.emplace_back(v, v->StateStackPointer);
}

bool vcTContextScope::Alive(const vcTViewport* Viewport) const
{
    bool alive = HoldsViewport(vcGetContext(), Viewport) || HoldsViewport(FContext, Viewport);
    ForWindowContexts(FWindow, [&](const vcTContext* c) { alive = alive || HoldsViewport(c, Viewport); });
    return alive;
}

void vcTContextScope::PopLeftOnCurrentViewport()
{
    vcTViewport* current = vcGetViewport();
    for (const auto& [viewport, depth] : FDepths)
        if (viewport == current)
            while (current->StateStackPointer > depth)
                vcPopState();
}

vcTContextScope::~vcTContextScope()
{
    try {
        PopLeftOnCurrentViewport();
        // Down to the entries of the scope and below: what the drawing left
        // on the global stack goes, then the scope's own entries give back
        // the context and the viewport. A pop takes from the current
        // viewport's own stack first: its entries are set aside meanwhile.
        while (vcGlobalStateStackDepth() > FGlobalDepth) {
            vcTViewport* current = vcGetViewport();
            const int32_t kept = current ? current->StateStackPointer : 0;
            if (current)
                current->StateStackPointer = 0;
            vcPopState();
            if (current)
                current->StateStackPointer = kept;
            PopLeftOnCurrentViewport();
        }
        // States left on a watched viewport that is not current are dropped
        // as they are.
        for (const auto& [viewport, depth] : FDepths)
            if (Alive(viewport) && viewport->StateStackPointer > depth)
                viewport->StateStackPointer = depth;
    } catch (...) {
        // A context that cannot be released stays current; the destructor
        // must not throw.
    }
}

}  // namespace polyra
