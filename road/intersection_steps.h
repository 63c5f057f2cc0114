#pragma once
// The steps of an intersection's calculation that the corner, island and
// access code gives: the corner curves of a road line, the teardrop and
// median islands, the corner lengths, the mark points, the pair
// calculation of twin T-junctions and, for an access, its fixed-middle
// axes, its helper roads and their
// stations and sections. Each is registered at start-up by the code that
// owns it (tests register stand-ins).
//
// A step that nobody registered: the corner curves of a line count as not
// built, so the calculation leaves the intersection uncalculated; the
// others are left out.
#include <functional>

namespace vialtro {

class TIntersection;
struct TQuarterRec;

struct TIntersectionSteps {
    // Checks and adjusts the first and last lengths of every quarter's
    // corner on the line ParId, logging its changes.
    std::function<void(TIntersection&, int ParId, TQuarterRec& R)> AdjustQuarterLineLengths;
    // The corner curve elements of every active quarter on one line, of an
    // intersection respectively an access; false when a corner cannot be
    // built.
    std::function<bool(TIntersection&, TQuarterRec& R, int ParId)> CalcCornerCurves;
    std::function<bool(TIntersection&, TQuarterRec& R, int ParId)> CalcCornerCurvesConnected;
    // The teardrop islands of both sides, and the main road's median island.
    std::function<void(TIntersection&)> CalcTeardrops;
    std::function<void(TIntersection&)> CalcMedianIsland;
    // The mark point of every active quarter's corner.
    std::function<void(TIntersection&)> CalculateMarkPoints;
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
};

TIntersectionSteps& IntersectionSteps();

}  // namespace vialtro
