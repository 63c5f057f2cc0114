#include "engine/qt/context_scope.h"

#include "engine/context.h"
#include "engine/control.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "engine/win_control.h"

#include <algorithm>

namespace polyra {

vcTContextScope::vcTContextScope(vcTContext* Context, const vcTControlHost* Window)
    : FPrevious(vcGetContext()), FPreviousViewport(vcGetViewport()), FGlobalDepth(vcGlobalStateStackDepth())
{
    Watch(FPrevious);
    Watch(Context);
    if (const vcTWinControl* host = Window ? vcFindWinControl(Window) : nullptr)
        for (int32_t i = 0; i < host->ControlCount; ++i)
            Watch(host->Control[static_cast<size_t>(i)]);
    if (Context && Context != FPrevious)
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
        // Entries left on the global stack. A pop takes from the current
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
        if (vcGetContext() != FPrevious)
            vcSetContext(FPrevious);
        if (vcGetViewport() != FPreviousViewport)
            vcSetViewport(FPreviousViewport);
        PopLeftOnCurrentViewport();
        // States left on a watched viewport that is not current are dropped
        // as they are.
        for (const auto& [viewport, depth] : FDepths)
            if (viewport->StateStackPointer > depth)
                viewport->StateStackPointer = depth;
    } catch (...) {
        // A context that cannot be released stays current; the destructor
        // must not throw.
    }
}

}  // namespace polyra
