#include "document/project.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include "app/plan_dialogs.h"
#include "app/shared_forms.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/select_road_form.h"
#include "terrain/ui/boundaries_form.h"
#include "terrain/ui/terrain_slopes_form.h"
#include "terrain/ui/terrain_volume_form.h"

#include <QApplication>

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
        if (auto* form = qobject_cast<TKoryfhForm*>(SharedForm(TSharedForm::KoryfhForm)))
            form->ShowVertex(vertex);
    };
    // The branch of a merge that its merged profile follows.
    InterMergeHooks().AskRampRoad = [](TInterMerge& merge, int32_t id1, int32_t id2) -> int32_t {
        TProject* project = merge.Project();
        return project ? AskRoadOfTwo(QApplication::activeWindow(), *project, id1, id2) : -1;
    };
}

}  // namespace vialtro
