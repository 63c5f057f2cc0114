#pragma once
// TLseGradeState: what an edit of a profile's current grade line changes
// beside the line itself, as one object of the profile's history: the
// profile's build stamp (the grade line's version), the stamp the plan road
// keeps of it, and the road set's diagrams, whose profile diagram follows
// the grade line. Every recomputation of the current line gives it a new
// version and places its diagram again; the edit records this object with
// the line (TPolyLine::UndoCompanion), and undo or redo puts the version,
// the road's copy of it and the diagrams back as they were, so that the
// sections computed with that version are up to date again.
#include "core/real_point.h"
#include "document/cloneable.h"

#include <memory>

namespace vialtro {

class TLse;

class TLseGradeState : public TCloneable {
public:
    // Live when given its profile; a stored copy when not.
    explicit TLseGradeState(TLse* aLse = nullptr);
    ~TLseGradeState() override;
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: the state is taken; from a copy
    // into the live object: it is written back.
    void AssignTo(TCloneable& clone) const override;

private:
    TLse* FLse;
    TBuildInfo FBuildInfo;
    bool FHasRoad = false;  // the plan road was calculated, and kept the stamp below
    int32_t FRoadLseBuildNo = 0;
    std::unique_ptr<TCloneable> FDiagrams;  // the road set's, when it has them
};

}  // namespace vialtro
