#pragma once
// Intersections whose roads carry the results of computed cross sections,
// shared by the tests and the benchmark: the right-angle crossing of the
// intersection fixture with every side slope in fill; the same with the
// ground rising in quarter 3 (main road's left after the crossing) from 9 m
// beside the main road's axis, so that the secondary road's slopes there
// are in cut with ditches and the main road's in fill; and a one-way ring of radius
// 25 m with three accesses whose secondary roads leave it at 90, 210 and
// 330 degrees, the ground rising east of its centre (cut there). The section results of a station side come from a fixed
// ground model: in fill the slope starts at the deck edge and runs 1.5 h
// wide, in cut a ditch (edge, bottom, outer line 0.5 m apart) precedes a
// slope h wide, h between 1 and 2.3 m along the road.
#include "core/real_point.h"
#include "road/tests/intersection_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace vialtro {
class TDiaPlace;
class THoriz;
class TIntersection;
class TIsland;
class TRoad;
}  // namespace vialtro

namespace vialtro::test_junction {

enum class TSlopeKind { Crossing90Fill, Crossing90OneCut, Ring3 };

// Whether a station's side whose deck edge lies at the point is in cut.
using TCutRule = std::function<bool(TRealPoint)>;

// The user pavement and deck edges of a station's side where they differ
// from the widths (inside an intersection's corner, where the computed
// section meets the corner's curves); false elsewhere.
using TEdgeRule = std::function<bool(const TRoad&, const TDiaPlace&, bool Left, double& Pavement, double& Deck)>;

// The station values a sections-to-plan update writes (user edges, slope
// start and end, ditch offsets, slope type, ditch kind) from the ground
// model, then the road's lines that follow the sections rebuilt.
void FillSectionResults(TRoad& road, const TCutRule& inCut, const TEdgeRule& edges = {});
// A road of the fixtures' cross section (3.5 m lanes, 1 m shoulders,
// 0.5 m hard shoulders) through the points, calculated.
TRoad* NewSlopeTestRoad(THoriz& plan, const std::vector<TRealPoint>& points);

// The user edges the corners of the plan's intersections give.
TEdgeRule CornerEdges(const std::vector<TIntersection*>& X);

class TSlopePlan {
public:
    explicit TSlopePlan(TSlopeKind kind);
    // The design calculation of every intersection; whether all succeeded.
    bool Calculate();
    // The section results of every road of the plan (main, secondary and
    // helper roads).
    void FillSections();
    // The update that follows a road's recalculation, for the main road
    // and then every other road of the intersections: the corner outlines
    // are there after it.
    void UpdateSlopes();
    // The roads of the intersections in update order: the main road, then
    // per intersection its secondary road and its helper roads.
    std::vector<TRoad*> Roads() const;

    TJunctionPlan J;
    TSlopeKind Kind;
    TCutRule InCut;
    std::vector<TIntersection*> X;
};

// Every outline segment and corner outline of the intersection (kinds 9
// to 20): kind, line, offset, cut and colour flags, then each element with
// its points, centre, radius, angles, direction and flags, numbers to
// 0.001.
std::string DumpCornerOutlines(const TIntersection& x);

// The first place where two consecutive elements of an outline do not
// meet within Tolerance (arcs by their end points in running order), or a
// value that is no number; empty when there is none.
std::string OutlineGap(const TIsland& island, double Tolerance);

}  // namespace vialtro::test_junction
