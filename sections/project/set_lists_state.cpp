/*
 * Copies the groups, the wall library and the build stamp out of the set, or puts them back,
 * depending on which side of AssignTo has a set. The walls travel through an in-memory file,
 * written and read under the set's descriptor.
 */
#include "sections/project/set_lists_state.h"

#include "document/kes_file.h"
#include "sections/project/sec_project_model.h"

namespace vialtro {

TSecSetListsState::TSecSetListsState(TSecProjectModel* aSet) : TCloneable(aSet), FSet(aSet) {}

TSecSetListsState::~TSecSetListsState() = default;

std::unique_ptr<TCloneable> TSecSetListsState::NewClone(TCloneable*) const
{
    return std::make_unique<TSecSetListsState>();
}

void TSecSetListsState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TSecSetListsState&>(clone);
    if (FSet && !c.FSet) {
        c.FGroups = FSet->XThGroup ? FSet->XThGroup->Clone() : nullptr;
        c.FWalls = TKesFile::CreateInMemory();
        FSet->ToixiaLib.Save(*c.FWalls, FSet->SecDescriptor());
        c.FBuild = static_cast<const TSec&>(*FSet).BuildInfo;
        return;
    }
    if (FSet || !c.FSet)
        return;
    TSecProjectModel& set = *c.FSet;
    static_cast<TSec&>(set).BuildInfo = FBuild;
    // Copies into the list the set already owns, so that list object stays in use.
    if (FGroups && set.XThGroup)
        FGroups->Clone(set.XThGroup.get());
    if (FWalls) {
        // Emptied first, so walls added since the capture do not remain beside the loaded ones.
        set.ToixiaLib.Clear();
        set.ToixiaLib.Load(*FWalls, set.SecDescriptor());
    }
}

}  // namespace vialtro
