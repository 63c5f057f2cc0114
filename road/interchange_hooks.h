#pragma once
// The steps of an interchange that later subsystems give: the engine that
// builds the diverging road and recalculates the marked junctions, the
// read-back of an interchange's values from its diverging road, and the
// plan window's interchange dialog. Each is registered at start-up; a step
// nobody registered does nothing (tests register stand-ins).
#include <cstdint>
#include <functional>

namespace vialtro {

class THoriz;
class TInterchange;
class TRoad;
class TRoadPI;

struct TInterchangeHooks {
    // Stand-ins for the engine's own steps (THoriz::NewDivergeRoad and
    // THoriz::FinalizeInterchanges), registered by tests of their callers:
    // when set they run instead. The first builds or rebuilds the diverging
    // road and the interchange's widenings from its record (OldXth the
    // station before an edit, -98765 for a new interchange); the diverging
    // road.
    std::function<TRoad*(TInterchange&, double OldXth, bool MoveK1, bool MoveK2, bool ModKlados, bool NoUseEgg)>
        NewDivergeRoad;
    // Recalculates the plan's marked junctions and cuts their roads' lines.
    std::function<void(THoriz&)> FinalizeInterchanges;
    // Reads the radius, parameters and angle of the interchange back from
    // its diverging road (K2, K3 the governing vertices or none; Second the
    // other interchange of the road or none).
    std::function<void(TInterchange&, TRoadPI* K2, TRoadPI* K3, TInterchange* Second)> DetectInterValuesFromDstRoad;
    // The dialog of a new interchange, filled from its record and captioned
    // after its kind; on OK the record as the dialog left it, and true.
    std::function<bool(TInterchange&)> EditNewInterchange;
    // The dialog of an existing interchange (its view's current item).
    std::function<void(TInterchange&)> ShowInterchangeSpecs;
    // The interchange's named stations on its main road, and the mandatory
    // points of its diverging road's profile (FromInvert: after the plan
    // turned a road round, without messages).
    std::function<void(TInterchange&)> PiknosiOnMain;
    // The stations of the diverging road near the interchange.
    std::function<void(TInterchange&)> PiknosiOnDiverge;
    std::function<void(TInterchange&, bool FromInvert)> CreateLseObligPoints;
};

TInterchangeHooks& InterchangeHooks();

class TInterMerge;

// The steps of a merge that later subsystems give, registered at start-up;
// a step nobody registered does nothing.
struct TInterMergeHooks {
    // The road selection dialog over the two branches in the order given;
    // the road set chosen, -1 on cancel.
    std::function<int32_t(TInterMerge&, int32_t Id1, int32_t Id2)> AskRampRoad;
    // The merged profile over the main road and a chosen branch, and the
    // update of the three profiles from its grade line (the profile model).
    std::function<void(TInterMerge&)> CreateMergedProfile;
    std::function<void(TInterMerge&)> UpdateSecondaryLses;
};

TInterMergeHooks& InterMergeHooks();

}  // namespace vialtro
