#include "road/ui/oriz_workspace.h"

#include "document/project.h"
#include "graphics/grx.h"
#include "road/ui/oriz_form.h"
#include "ui/workwindow/workspaces.h"

namespace vialtro {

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
        form->SetView(view, nullptr);
        form->InitializeForm();
        if (view)
            view->ZoomExtents();
        return form;
    };
}

}  // namespace vialtro
