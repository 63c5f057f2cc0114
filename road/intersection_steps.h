#pragma once
// The steps of an intersection's calculation that the island and access
// code gives: the teardrop and median islands, the pair calculation of twin
// T-junctions and, for an access, its fixed-middle axes, its helper roads
// and their stations and sections. Each is registered at start-up by the
// code that owns it (tests register stand-ins); a step that nobody
// registered is left out, and twins are then calculated one by one.
#include <functional>

namespace vialtro {

class TIntersection;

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
};

TIntersectionSteps& IntersectionSteps();

}  // namespace vialtro
