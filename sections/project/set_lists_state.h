#pragma once
// TSecSetListsState: what of a cross-section set its window's commands
// change whole -- the chainage groups, the wall library and the build stamp
// a computation advances -- as one object of a section's history. The live
// object stands for the set's own; a clone keeps a copy, and assigning a
// copy to the live object puts the set's back as it was.
#include "core/real_point.h"
#include "document/cloneable.h"

#include <memory>

namespace vialtro {

class TKesFile;
class TSecProjectModel;
class TXThGroupList;

class TSecSetListsState : public TCloneable {
public:
    // Live when given its set; a stored copy when not.
    explicit TSecSetListsState(TSecProjectModel* aSet = nullptr);
    ~TSecSetListsState() override;
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    TSecProjectModel* FSet;
    std::unique_ptr<TXThGroupList> FGroups;
    // The wall library's block, in a container of the copy's own.
    std::unique_ptr<TKesFile> FWalls;
    TBuildInfo FBuild;
};

}  // namespace vialtro
