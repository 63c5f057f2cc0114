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
#include <vector>

namespace vialtro {

class TProject;
class TRoadSet;

// A station of a road: its chainage and its place in the plan.
struct TAxisPlace {
    double x = 0;
    double X = 0;
    double Y = 0;
};

class TRoadSetDesign : public TCloneable {
public:
    explicit TRoadSetDesign(TRoadSet* aOwner);
    ~TRoadSetDesign() override;

    bool Undoable() const override { return true; }
    // Whether a plan edit of the road changes the design: always, for the
    // diagrams; the profile and the sections go with them when the road set
    // updates them from the plan automatically (a stored state that had
    // none takes away what the edit made).
    bool Follows() const;
    bool FollowsProfile() const;
    bool FollowsSections() const;

    // The road's stations as they stood when its last calculation began:
    // the axis its profile and its sections were made on, by which a plan
    // edit carries their lines to the new stations. The road keeps them
    // (TRoad::Calculate); a stored state has none.
    void KeepStations(std::vector<TAxisPlace> Stations) { FStations = std::move(Stations); }
    const std::vector<TAxisPlace>& KeptStations() const { return FStations; }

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
    // What a stored state carries: the profile and the sections, and
    // whether it had them.
    bool FKeepsProfile = false;
    bool FKeepsSections = false;
    bool FHadProfile = false;
    bool FHadSections = false;
    std::vector<TAxisPlace> FStations;
};

}  // namespace vialtro
