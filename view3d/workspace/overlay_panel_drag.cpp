/*
 * Carries a panel drag from press to release by handing each pointer event to the view's panel
 * manager. Begin sets Moving, Move and End do nothing without it, and Mark works only while it is
 * clear. Each call into the manager runs inside a scope object that switches the project's view
 * and the drawing context and restores both on return.
 */
#include "view3d/workspace/overlay_panel_drag.h"

#include "document/project.h"
#include "engine/context.h"
#include "engine/state_stack.h"
#include "graphics/drawable_panel_manager.h"
#include "view3d/scene/grx3d.h"

namespace vialtro {

using namespace polyra;

namespace {

// The view in use and its context current for one panel operation.
class TPanelScope {
public:
    TPanelScope(TProject* AProject, TGrx3d& View) : Project(AProject)
    {
        if (Project) {
            Previous = Project->GrxInProject;
            Project->GrxInProject = &View;
        }
        // Pushed even when the view has no context, so that the destructor's pop is always
        // matched.
        vcPushState(vcsmContext);
        if (vcTContext* c = View.GetContext())
            vcSetContext(c);
    }
    ~TPanelScope()
    {
        vcPopState();
        if (Project)
            Project->GrxInProject = Previous;
    }
    TPanelScope(const TPanelScope&) = delete;
    TPanelScope& operator=(const TPanelScope&) = delete;

private:
    TProject* Project;
    TProjectView* Previous = nullptr;
};

}  // namespace

bool TOverlayPanelDrag::Begin(TProject* Project, TGrx3d& View, int32_t X, int32_t Y)
{
    if (!View.PanelManager || !View.GetContext())
        return false;
    TPanelScope scope(Project, View);
    TDrawablePanel* panel = nullptr;
    if (!View.PanelManager->GetPanelFromPoint(X, Y, panel))
        return false;
    // Set only after a panel was hit; a miss leaves Moving false, and the caller can give the
    // press to something else.
    Moving = true;
    View.PanelManager->StartMove(X, Y, *panel);
    return true;
}

void TOverlayPanelDrag::Move(TProject* Project, TGrx3d& View, int32_t X, int32_t Y)
{
    if (!Moving || !View.PanelManager)
        return;
    TPanelScope scope(Project, View);
    View.PanelManager->UpdateActivePanel(X, Y);
}

void TOverlayPanelDrag::End(TProject* Project, TGrx3d& View, int32_t X, int32_t Y)
{
    if (!Moving)
        return;
    // Cleared before the manager is tested, so a drag ends even if the manager went away
    // meanwhile.
    Moving = false;
    if (!View.PanelManager)
        return;
    TPanelScope scope(Project, View);
    View.PanelManager->StopMove(X, Y);
    View.ChangeWorld();
}

bool TOverlayPanelDrag::Mark(TProject* Project, TGrx3d& View, int32_t X, int32_t Y)
{
    if (Moving || !View.PanelManager || !View.GetContext())
        return false;
    TPanelScope scope(Project, View);
    return View.PanelManager->MarkPanels(X, Y);
}

}  // namespace vialtro
