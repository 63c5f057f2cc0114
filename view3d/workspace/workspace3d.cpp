/*
 * Builds a 3D window bound to a project's 3D view, and gives the main window a factory that does
 * the same from its workspace arguments.
 */
#include "view3d/workspace/workspace3d.h"

#include "document/project.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/scene/grx3d.h"
#include "view3d/workspace/vialtro3d_form.h"

namespace vialtro {

TVialtro3dForm* NewVialtro3dForm(TProject& Project, ICommonFormHost* Host, QWidget* ParentForm, QWidget* Parent)
{
    // Asked before FindOrCreateGrx3d, which can add the view: afterwards a new one could not be
    // told from an old one, and FrameWhenSized is set for new ones.
    const bool existed = Project.FindWorkspaceGrx(-1, 4) != nullptr;
    auto* view = dynamic_cast<TGrx3d*>(Project.FindOrCreateGrx3d());
    if (!view)
        return nullptr;
    auto* form = new TVialtro3dForm(Parent);
    form->Project = &Project;
    form->Host = Host;
    form->ParentForm = ParentForm;
    form->SetView(view);
    form->FrameWhenSized = !existed;
    form->InitializeForm();
    return form;
}

void RegisterWorkspace3d()
{
    WorkspaceFactories()[Workspace3d] = [](const TWorkspaceArgs& args) -> TCommonForm* {
        if (!args.Project)
            return nullptr;
        return NewVialtro3dForm(*args.Project, args.Host, args.ParentForm, args.Parent);
    };
}

}  // namespace vialtro
