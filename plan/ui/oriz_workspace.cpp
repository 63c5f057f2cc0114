#include "road/road.h"
#include "road/road_services.h"

#include "plan/ui/oriz_workspace.h"

#include "plan/ui/direct_inter_form.h"
#include "plan/ui/diverge_form.h"

#include "document/project.h"
#include "plan/grx_oriz.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_plan_view_link.h"
#include "plan/ui/quick_search_form.h"
#include "plan/ui/select_road_form.h"
#include "ui/workwindow/workspaces.h"

#include <QApplication>
#include <QPointer>

namespace vialtro {

namespace {

// The program's one quick-search window, made when a plan window first
// needs it.
TQuickSearchForm* SharedQuickSearch(QWidget* Owner)
{
    static QPointer<TQuickSearchForm> form;
    if (!form)
        form = new TQuickSearchForm(Owner);
    return form;
}

// The message pane of the plan window on a road's project.
class TOrizMessagePane final : public TRoadMessagePane {
public:
    void ClearOrizMessages() override
    {
        if (Form)
            Form->ClearOrizMessages();
    }
    // A message without a place that is an error (kind 2) is shown at once;
    // a warning (kind 3) shows the pane.
    void AddOrizMessage(const std::string& text, const TMsgEvent* event, int kind) override
    {
        if (!Form)
            return;
        if (!event && kind == 2)
            Form->AddOrizError(text);
        else
            Form->AddOrizMessage(text, event, kind == 3);
    }
    QPointer<TOrizForm> Form;
};

}  // namespace

void RegisterOrizMessagePane()
{
    RoadServices().MessagePane = [](const TRoad& Road) -> TRoadMessagePane* {
        static TOrizMessagePane pane;
        pane.Form = nullptr;
        const TProject* project = Road.Project();
        if (!project)
            return nullptr;
        pane.Form = OrizFormOf(project);
        return pane.Form ? &pane : nullptr;
    };
}

TOrizForm* OrizFormOf(const TProject* Project)
{
    if (!Project)
        return nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<TOrizForm*>(w); form && form->Project == Project)
            return form;
    return nullptr;
}

TOrizForm* NewOrizForm(TProject& Project, ICommonFormHost* Host, QWidget* ParentForm, QWidget* Parent)
{
    auto* form = new TOrizForm(Parent);
    form->Project = &Project;
    form->Host = Host;
    form->ParentForm = ParentForm;
    form->QuickSearchForm = SharedQuickSearch(ParentForm);
    form->SelectRoad = [form](const std::vector<TRoad*>& Roads, bool AllRoadsOption) {
        return SelectRoadInDialog(*form, Roads, AllRoadsOption);
    };
    TProjectView* view = Project.FindOrCreateGrxOriz();
    if (auto* oriz = dynamic_cast<TGrxOriz*>(view)) {
        form->OwnedLink = std::make_unique<TOrizPlanViewLink>(Project, *oriz);
        form->SetView(oriz, form->OwnedLink.get());
    } else {
        form->SetView(dynamic_cast<TGrx*>(view), nullptr);
    }
    form->InitializeForm();
    // The control has no size of its own until it is docked and shown: the
    // plan is fitted at its first resize.
    if (form->Grx())
        form->ZoomExtentsWhenSized = true;
    return form;
}

void RegisterOrizWorkspace()
{
    WorkspaceFactories()[WorkspacePlan] = [](const TWorkspaceArgs& args) -> TCommonForm* {
        if (!args.Project)
            return nullptr;
        return NewOrizForm(*args.Project, args.Host, args.ParentForm, args.Parent);
    };
    RegisterOrizMessagePane();
    // A road of another project is picked among its plan roads.
    ProjectHooks().ChooseImportedRoad = [](TProject& Source) -> int32_t {
        TSelectRoadForm form(QApplication::activeWindow());
        form.FillForm(Source, false);
        if (form.exec() != QDialog::Accepted)
            return -1;
        const TRoad* road = form.SelectedRoad().Road;
        return road ? road->RoadSetID : -1;
    };
    RegisterInterchangeDialogs();
    RegisterInterQuarterDialog();
}

}  // namespace vialtro
