// The model headers come before Qt's, whose "emit" they use as a name.
#include "road/road_pi.h"
#include "road/road_services.h"

#include "app/plan_dialogs.h"
#include "app/shared_forms.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/koryfh_form.h"
#include "terrain/ui/terrain_volume_form.h"

namespace vialtro {

void RegisterPlanSharedForms()
{
    RegisterSharedForm(TSharedForm::DirectInterForm,
                       [](QWidget* owner) -> QObject* { return new TDirectInterForm(owner); });
    RegisterSharedForm(TSharedForm::KoryfhForm, [](QWidget* owner) -> QObject* { return new TKoryfhForm(owner); });
    RegisterSharedForm(TSharedForm::TerrainVolumeForm,
                       [](QWidget* owner) -> QObject* { return new TTerrainVolumeForm(owner); });
    RoadServices().ShowVertexDialog = [](TRoadPI& vertex) {
        if (auto* form = qobject_cast<TKoryfhForm*>(SharedForm(TSharedForm::KoryfhForm)))
            form->ShowVertex(vertex);
    };
}

}  // namespace vialtro
