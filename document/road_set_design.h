#pragma once
// TRoadSetDesign: the design a road set's plan road carries with it through
// the plan's history -- its profile, its ordinary cross-section set and its
// diagrams, which the automatic updates rebuild after every plan edit. The
// road records it beside itself when it is changed, so that one Undo or
// Redo of a plan edit takes the profile and the sections back with the road
// and the three agree again.
//
// Each road set has one live object (TRoadSet::Design), which stands for
// the models in the project. Its clones are stored states: the models'
// blocks in a scratch container of their own, removed with the clone.
// Assigning the live object to a stored state writes the models there;
// assigning a stored state to the live object puts fresh models read from
// it in place of the project's (their windows closed first), or takes the
// models away when the state had none.
#include "document/cloneable.h"

#include <cstdint>
#include <filesystem>

namespace vialtro {

class TProject;
class TRoadSet;

class TRoadSetDesign : public TCloneable {
public:
    explicit TRoadSetDesign(TRoadSet* aOwner);
    ~TRoadSetDesign() override;

    bool Undoable() const override { return true; }
    // Whether a plan edit of the road may change the models: the road set
    // updates its profile or its sections automatically and has one of them.
    bool Follows() const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    TRoadSetDesign(TProject* aProject, int32_t aRoadSetId);
    void Capture(TRoadSetDesign& Stored) const;
    void Restore() const;

    TProject* FProject = nullptr;
    int32_t FRoadSetId = -1;
    // A stored state's container; empty in the live object.
    std::filesystem::path FFile;
    bool FHadProfile = false;
    bool FHadSections = false;
};

}  // namespace vialtro
