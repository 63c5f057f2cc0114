/*
 * Carries a composite set's member sections through undo: copying the live object into a clone
 * without a set stores them, copying such a clone back hands them to the set.
 */
#include "sections/project/sec_members_state.h"

#include "sections/project/sec_project_model.h"

namespace vialtro {

TSecMembersState::TSecMembersState(TSecProjectModel* aSet) : TCloneable(aSet), FSet(aSet) {}

TSecMembersState::~TSecMembersState() = default;

std::unique_ptr<TCloneable> TSecMembersState::NewClone(TCloneable*) const
{
    return std::make_unique<TSecMembersState>();
}

void TSecMembersState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TSecMembersState&>(clone);
    if (FSet && !c.FSet) {
        c.FKept = FSet->Comp_SubSectionsKept();
        return;
    }
    // Live to live, copy to copy and an empty copy change nothing.
    if (FSet || !c.FSet || !FKept)
        return;
    c.FSet->Comp_SetReturns(*FKept);
}

}  // namespace vialtro
