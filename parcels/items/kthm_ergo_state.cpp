/*
 * Finds an object's parcels work through its project, giving null when the project or a matching
 * work is absent.
 */
#include "parcels/items/kthm_ergo_state.h"

#include "document/project.h"
#include "document/project_models.h"

namespace vialtro::parcels {

IKthmErgoState* ParcelsWorkOf(const vialtro::TCloneable& Object)
{
    vialtro::TProject* project = Object.Project();
    return project ? dynamic_cast<IKthmErgoState*>(project->KthmErgo.get()) : nullptr;
}

}  // namespace vialtro::parcels
