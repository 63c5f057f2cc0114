#pragma once
// TSecTypicalsState: which typical sections a cross-section set holds, in
// their order, with the next id the list gives, as one object of the
// sections' history. A command that adds typical sections to the set (or
// takes them out) records it as modified, and undo or redo puts the list
// back as it was: a typical section the step added leaves, one it took out
// comes back as it was then, with its id. What a typical section holds is
// not part of it: each edit of one is a step of its own.
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TSecProjectModel;
class TTypikh;

class TSecTypicalsState : public TCloneable {
public:
    // Live when given its set; a stored copy when not.
    explicit TSecTypicalsState(TSecProjectModel* aSet = nullptr);
    ~TSecTypicalsState() override;
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: a copy of every typical section and
    // the next id; from a copy into the live object: the typical sections
    // missing from the copy leave the set, those missing from the set come
    // back in their place, and the next id is the copy's.
    void AssignTo(TCloneable& clone) const override;

private:
    TSecProjectModel* FSet;
    std::vector<std::unique_ptr<TTypikh>> FTypicals;
    int32_t FIdMax = 1;
};

}  // namespace vialtro
