/*
 * Supplies the plan window's shared dialogs as factories and connects two requests of the road
 * code to dialogs. Registering creates no form: the factories are there for when the shared forms
 * are made, so this has to run before CreateSharedForms. The two hooks look up the form, project
 * and windows only when they are called.
 */
#include "document/project.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include "app/main_form.h"
#include "app/plan_dialogs.h"
#include "app/shared_forms.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/select_road_form.h"
#include "terrain/ui/boundaries_form.h"
#include "terrain/ui/terrain_slopes_form.h"
#include "terrain/ui/terrain_volume_form.h"

#include <QApplication>
#include <QPointer>

namespace vialtro {

void RegisterPlanSharedForms()
{
    RegisterSharedForm(TSharedForm::DirectInterForm,
                       [](QWidget* owner) -> QObject* { return new TDirectInterForm(owner); });
    RegisterSharedForm(TSharedForm::KoryfhForm, [](QWidget* owner) -> QObject* { return new TKoryfhForm(owner); });
    RegisterSharedForm(TSharedForm::BoundariesForm,
                       [](QWidget* owner) -> QObject* { return new TBoundariesForm(owner); });
    RegisterSharedForm(TSharedForm::TerrainSlopesForm,
                       [](QWidget* owner) -> QObject* { return new TTerrainSlopesForm(owner); });
    RegisterSharedForm(TSharedForm::TerrainVolumeForm,
                       [](QWidget* owner) -> QObject* { return new TTerrainVolumeForm(owner); });
    RoadServices().ShowVertexDialog = [](TRoadPI& vertex) {
        auto* form = qobject_cast<TKoryfhForm*>(SharedForm(TSharedForm::KoryfhForm));
        if (!form)
            return;
        form->ShowVertex(vertex);
        // It belongs to the work window of the vertex's project it was asked
        // from, and lets go of the road when that window goes.
        const TProject* project = vertex.Road() ? vertex.Road()->Project() : nullptr;
        // The first main window that has a current workspace and holds the vertex's project takes
        // the form. A vertex without a road or project leaves it shown but kept by no work window.
        for (TMainForm* main : MainFormList)
            if (TCommonForm* work = main->CurrentWorkspace(); work && project && main->Project.get() == project) {
                // The guarded pointer turns null if the form is destroyed before the work window
                // runs this callback.
                work->KeepFloatingWindow(*form, [form = QPointer<TKoryfhForm>(form)] {
                    if (form)
                        form->LetGo();
                });
                break;
            }
    };
    // The branch of a merge that its merged profile follows.
    InterMergeHooks().AskRampRoad = [](TInterMerge& merge, int32_t id1, int32_t id2) -> int32_t {
        TProject* project = merge.Project();
        // A merge without a project has no roads to offer, so -1 is returned without asking.
        return project ? AskRoadOfTwo(QApplication::activeWindow(), *project, id1, id2) : -1;
    };
}

}  // namespace vialtro
