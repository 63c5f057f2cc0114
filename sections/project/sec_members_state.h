#pragma once
// TSecMembersState: the sections of the member roads a composite
// cross-section set joins (each as it is, under its road set's id and its
// own), the links to them and the build stamps of the members' sets, as one
// object of the composite set's history. A command that changes the
// members' sections from the composite set records it as modified, and
// undo or redo puts them back as they were: found again by their ids, so
// that a member section gone since is passed over, and tied to no member
// set's objects, which may go before the history does.
#include "document/cloneable.h"

#include <memory>

namespace vialtro {

class TSecProjectModel;

class TSecMembersState : public TCloneable {
public:
    // Live when given its set; a stored copy when not.
    explicit TSecMembersState(TSecProjectModel* aSet = nullptr);
    ~TSecMembersState() override;
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: the members' sections kept
    // (TSec::Comp_SubSectionsKept); from a copy into the live object: put
    // back (TSec::Comp_SetReturns).
    void AssignTo(TCloneable& clone) const override;

private:
    TSecProjectModel* FSet;
    std::unique_ptr<TCloneable> FKept;
};

}  // namespace vialtro
