#include "road/road.h"
#include "road/road_services.h"

#include "plan/ui/oriz_workspace.h"

#include "plan/ui/direct_inter_form.h"
#include "plan/ui/diverge_form.h"

#include "document/manager.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "ui/workwindow/common_form.h"
#include "graphics/drawing_line.h"
#include "plan/grx_oriz.h"
#include "plan/ui/geo_image_thread.h"
#include "plan/ui/oriz_plan_link.h"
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
        // The messages of a road calculated since the status bar said why
        // it could not be: the reason is no longer so (an edit in the
        // Properties panel calculates and shows the road without a session
        // of the plan window).
        if (pane.Form && Road.Calculated)
            pane.Form->ForgetReasonOfCalculatedRoads();
        return pane.Form ? &pane : nullptr;
    };
    // What a road's insertion or edit says of itself goes to panel 3 of
    // its plan window's status bar. The reason a calculation left the road
    // uncalculated is kept as such, so that the next edit that calculates
    // the road takes it away.
    RoadServices().StatusMessage = [](const TRoad& Road, const std::string& Text) {
        TOrizForm* form = OrizFormOf(Road.Project());
        if (!form)
            return;
        if (!Road.Calculated && Text == Road.UncalculatedReason())
            form->SayWhyUncalculated(Road);
        else
            form->AddMsg(Text, 3);
    };
}

TOrizForm* OrizFormShowing(const TGrx* View)
{
    if (!View)
        return nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<TOrizForm*>(w); form && form->Grx() == View)
            return form;
    return nullptr;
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
    // plan is fitted at its first resize, unless the project's file gave
    // the view its place.
    const auto* placed = dynamic_cast<const TGrxOriz*>(view);
    if (form->Grx())
        form->ZoomExtentsWhenSized = !(placed && placed->PlaceRead);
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
    RegisterPlanWindowHooks();
}

void RegisterPlanWindowHooks()
{
    // A new item thrown away at the end of its insertion: a terrain element
    // goes through its terrain's deletion, a road is deleted and the road
    // sets repaired; other items delete themselves.
    WorkWindowHooks().DeleteThrownAwayItem = [](TCommonForm& Form, TGrxItem& Item) {
        if (auto* element = dynamic_cast<TTerrainElementItem*>(&Item)) {
            element->DeleteItem();
            element->Terrain.PerformDelete();
            return true;
        }
        if (auto* road = dynamic_cast<TRoad*>(&Item)) {
            const int32_t id = road->RoadSetID;
            road->DeleteItem();
            if (Form.Project && Form.Project->Manager) {
                TManager& manager = *Form.Project->Manager;
                // What the automatic updates made for the road while it was
                // drawn (its profile and sections, outside the history, and
                // the project's mark) goes with it, and its road set and id
                // with them: a road of two vertices on one point, refused at
                // its end, left them.
                TProject& project = *Form.Project;
                if (const TRoadSet* set = manager.RoadSetById(id);
                    set && set->MadeWithItsRoad &&
                    (project.LseByRoadSetId(id) || project.SecByRoadSetId(id, false) || project.SecByRoadSetId(id, true))) {
                    project.ForceSave = set->ProjectMarkedWhenMade;
                    manager.DeleteCompSec(id);
                    manager.DeleteLse(id);
                    manager.DeleteSec(id);
                }
                manager.FixIntegrity();
            }
            return true;
        }
        return false;
    };
    // While an item is inserted the status line tells of the road under
    // the pointer.
    WorkWindowHooks().RoadAtText = [](TCommonForm& Form, double X, double Y) -> std::string {
        auto* plan = dynamic_cast<TOrizForm*>(&Form);
        IOrizPlanLink* link = plan ? plan->PlanLink() : nullptr;
        const std::string info = link ? link->RoadAtText(X, Y) : std::string();
        return info.empty() ? info : "  " + info;
    };
    // The measure tool's height difference and slope come from the
    // project's current terrain.
    WorkWindowHooks().TerrainZ = [](TCommonForm& Form, double X, double Y, double& Z) {
        const auto& height = RoadServices().TerrainZAtXY;
        return Form.Project && height && height(*Form.Project, X, Y, Z);
    };
    // The frame of a map image (the drawing line of mode 6) fetches the
    // image of its area into its layer.
    SetMapImageService([](IDrawingView* View, double X1, double X2, double Y2, double Y1, TDrawingLayer* Layer) {
        TOrizForm* form = OrizFormShowing(dynamic_cast<const TGrx*>(View));
        return form && Layer && InsertWMSImage(*form, X1, X2, Y2, Y1, *Layer) ? 1 : 0;
    });
}

}  // namespace vialtro
