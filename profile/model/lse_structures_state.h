#pragma once
// TLseStructuresState: a profile's structures and the project's structure
// counter as one object of the profile's history. A command that places or
// deletes structures records this object as modified, and undo or redo
// puts the structures back as they were, each with its own number and
// link, and the counter with them. The history holds copies of the
// structures' values, never the structures themselves: a structure deleted
// by another route leaves no step pointing at it.
#include "document/cloneable.h"
#include "profile/model/lse_texniko.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TLse;

class TLseStructuresState : public TCloneable {
public:
    // Live when given its profile; a stored copy when not.
    explicit TLseStructuresState(TLse* aLse = nullptr);
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: every structure's values and the
    // counter are taken; from a copy into the live object: the structures
    // are made anew from them in their order.
    void AssignTo(TCloneable& clone) const override;

private:
    TLse* FLse;
    std::vector<TLseTexnikoData> FStructures;
    int64_t FNextID = -1;  // the project's counter; -1 without a project
};

}  // namespace vialtro
