#include "profile/ui/lse_workspace.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/ui/lse_form.h"
#include "ui/workwindow/workspaces.h"

namespace vialtro {

TLseForm* NewLseForm(TProject& Project, int32_t RoadSetId, ICommonFormHost* Host, QWidget* ParentForm, QWidget* Parent)
{
    auto* view = dynamic_cast<TGrxLse*>(Project.FindOrCreateGrxLse(RoadSetId));
    if (!view || !view->Lse())
        return nullptr;
    auto* form = new TLseForm(Parent);
    form->Project = &Project;
    form->Host = Host;
    form->ParentForm = ParentForm;
    form->SetView(view);
    form->InitializeForm();
    view->InitData();
    std::string caption = TranslateText("Μηκοτομή");
    if (TRoadSet* set = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr)
        caption += " (" + set->ShortName() + ")";
    form->setWindowTitle(QString::fromStdString(caption));
    // The control has no size of its own until it is docked and shown: the
    // profile is fitted at its first resize.
    form->ZoomExtentsWhenSized = true;
    return form;
}

void RegisterLseWorkspace()
{
    WorkspaceFactories()[WorkspaceProfile] = [](const TWorkspaceArgs& args) -> TCommonForm* {
        if (!args.Project)
            return nullptr;
        return NewLseForm(*args.Project, args.RoadSetId, args.Host, args.ParentForm, args.Parent);
    };
}

}  // namespace vialtro
