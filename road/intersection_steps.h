#pragma once
// The steps of an intersection's calculation that the island and access
// code gives: the teardrop and median islands, the pair calculation of twin
// T-junctions and, for an access, its fixed-middle axes, its helper roads
// and their stations and sections. Each is registered at start-up by the
// code that owns it (tests register stand-ins); a step that nobody
// registered is left out, and twins are then calculated one by one.
#include "core/real_point.h"

#include <cstdint>
#include <functional>

namespace vialtro {

class TIntersection;
class TProject;
struct TQuarterRec;

struct TIntersectionSteps {
    // The teardrop islands of both sides, and the main road's median island.
    std::function<void(TIntersection&)> CalcTeardrops;
    std::function<void(TIntersection&)> CalcMedianIsland;
    // Two twin T-junctions calculated together; clears both recalculation
    // marks.
    std::function<void(TIntersection& self, TIntersection& twin)> CalculateTwins;
    // Access: the fixed-middle axes of the quarters.
    std::function<void(TIntersection&)> CalcFixedMiddleAxes;
    // Access: the helper roads built or rebuilt, the densification of a
    // helper road (In: the entry one) and the update of its sections.
    std::function<void(TIntersection&)> CreateHelperAxes;
    std::function<void(TIntersection&, bool In)> PiknosiOnHelperAndMore;
    std::function<void(TIntersection&, bool In)> UpdateHelperSecIfNeeded;
    // The width diagrams of the main road, of the secondary road and of an
    // access's helper roads made to follow the corners (the diagrams' code
    // registers them).
    std::function<void(TIntersection&)> SyncIntersectionDiagramsMain;
    std::function<void(TIntersection&)> SyncIntersectionDiagramsSec;
    std::function<void(TIntersection&)> SyncWidthDiagramsHelpers;
    // The stretches of the secondary road inside the corners of record R
    // on its left (X1L, X2L) and right (X1R, X2R) side, -1, -1 for a side
    // without an active quarter; and the corner stations and points of one
    // side (-1 left, +1 right) before (XthB, PB) and after (XthA, PA) the
    // crossing at the line offsets WB and WA, X2 that side's stretch end
    // (the station after the crossing of a side that has only the quarter
    // before it). The secondary-road segments' code registers them.
    std::function<void(const TIntersection&, const TQuarterRec& R, double& X1L, double& X2L, double& X1R,
                       double& X2R)>
        SecCornerXths;
    std::function<void(const TIntersection&, const TQuarterRec& R, int Side, double X2, double WB, double WA,
                       double& XthB, TRealPoint& PB, double& XthA, TRealPoint& PA)>
        SecCornerSidePoints;
    // The exchange of heights between the profiles of an intersection's
    // roads (CallerRoadSetID -1 from the plan or the secondary road's
    // profile, else the helper road whose profile started it); whether the
    // secondary road has a profile with ground and grade lines; the access
    // whose secondary or helper road has a road set id, with the caller id
    // for it. The update hub registers them.
    std::function<void(TIntersection&, int32_t CallerRoadSetID)> SyncProfiles;
    std::function<bool(TIntersection&)> SecRoadLsePolyExists;
    std::function<TIntersection*(TProject&, int32_t RoadSetId, int32_t& CallerRoadSetID)> AccessOfProfileRoad;
};

TIntersectionSteps& IntersectionSteps();

}  // namespace vialtro
