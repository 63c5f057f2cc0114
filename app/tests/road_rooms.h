#pragma once
// What the program registers for the plan, the profile, the cross sections
// and the updates between them: the rooms a window test on a road needs.
#include "diagrams/model/diagrammata.h"
#include "document/project_models.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/ui/lse_workspace.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "updates/road_update_hub.h"

namespace vialtro::testing {

inline void RegisterRoadRooms()
{
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    RegisterSectionView(ProjectModelRegistry());
    RegisterProfilePrintJob();
    RegisterBrucknerPrintJob();
    RegisterUpdateHub();
    RegisterLseWorkspace();
    RegisterSectionsWorkspace();
}

}  // namespace vialtro::testing
