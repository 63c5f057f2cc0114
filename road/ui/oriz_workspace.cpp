/*
 * Registers the factory that builds a project's plan window, connects it to the plan view through
 * a link owned by the window, and zooms to the whole drawing.
 */
#include "road/ui/oriz_workspace.h"

#include "document/project.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "road/ui/oriz_form.h"
#include "road/ui/oriz_plan_view_link.h"
#include "ui/workwindow/workspaces.h"

#include <QObject>

#include <memory>

namespace vialtro {

namespace {

// The window's link to its plan view, living as long as the window.
class TLinkHolder : public QObject {
public:
    // The QObject parent deletes the holder; the link keeps only a reference, so View must stay
    // alive as long as the link is used.
    TLinkHolder(QObject* Parent, TGrxOriz& View) : QObject(Parent), Link(View) {}
    TOrizPlanViewLink Link;
};

}  // namespace

void RegisterOrizWorkspace()
{
    WorkspaceFactories()[WorkspacePlan] = [](const TWorkspaceArgs& args) -> TCommonForm* {
        if (!args.Project)
            return nullptr;
        auto* form = new TOrizForm(args.Parent);
        form->Project = args.Project;
        form->Host = args.Host;
        form->ParentForm = args.ParentForm;
        auto* view = dynamic_cast<TGrx*>(args.Project->FindOrCreateGrxOriz());
        IOrizPlanLink* link = nullptr;
        // A view of another kind, or none, leaves the link null, and the form is still created.
        if (auto* plan = dynamic_cast<TGrxOriz*>(view))
            link = &(new TLinkHolder(form, *plan))->Link;
        form->SetView(view, link);
        form->InitializeForm();
        if (view)
            view->ZoomExtents();
        return form;
    };
}

}  // namespace vialtro
