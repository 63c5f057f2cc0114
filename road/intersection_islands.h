#pragma once
// The islands of an at-grade intersection and the arc fits they are built
// from: arcs of a turning path that touch a road's axis or one of its offset
// lines, and the triangular island of a quarter with a right-turn corridor.
#include "core/real_point.h"
#include "junctions/intersection_options.h"
#include "junctions/quarter_rec.h"

namespace vialtro {

class TIntersection;
class TIsland;
class TRoad;

// ---- arcs touching road lines ----
//
// An offset line of a road is given by its signed distance from the axis,
// positive to the right of increasing stations; 0 is the axis. A direction
// is +1 or -1: the way along that road, in stations, from the vertex C to
// the arc's touching point on it. The arcs are found on their tangent
// polygon A (on the first line), C (the vertex), B (on the second line),
// starting from a right angle, a few coarse passes and then fine passes that
// re-project the touching points on the real lines until both tangent
// lengths agree with R tan(deflection / 2) within 1e-6 m.
//
// Both answer false when a touching point leaves its road (a station below 0
// or beyond the road's end) during the coarse passes, when the two tangents
// become parallel (no vertex), or when a value stops being a number; A, C
// and B then hold what was computed so far. Otherwise true after the last
// pass, whether or not the tolerance was reached.

// The arc of radius R touching the main road's offset line OffMain and the
// secondary road's offset line OffSec. C is the first guess of the vertex on
// entry. Five coarse passes, then at most 27 fine ones.
bool FitArcBetweenRoadEdges(const TIntersection& x, int DirMain, int DirSec, double R, double& Ax, double& Ay,
                            double& Cx, double& Cy, double& Bx, double& By, double OffMain, double OffSec);
bool FitArcBetweenRoadEdges(const TIntersection& x, int DirMain, int DirSec, double R, TRealPoint& A, TRealPoint& C,
                            TRealPoint& B, double OffMain, double OffSec);

// The arc touching the road's offset line Off and the fixed line through the
// entry value of C and P. With ThroughP the radius is the one that makes the
// arc end at P (R returns the last pass's radius; 10 coarse passes, 100 in
// all); otherwise R stays and 5 coarse passes, 30 in all, are run.
bool FitPointOnRoadEdge(const TRoad& road, int Dir, TRealPoint P, double& R, TRealPoint& A, TRealPoint& C,
                        TRealPoint& B, double Off, bool ThroughP);

// ---- the teardrops' hatched tails ----

// How far the ends of two consecutive pieces of a hatched tail may lie
// apart.
inline constexpr double TailClosure = 1e-6;
// A hatched tail is a closed outline: one whose pieces do not meet within
// TailClosure is emptied, and the intersection says so for the side.
// True when the tail closes (or is empty).
bool CloseTeardropTail(TIntersection& x, TIsland& Hatch, int side);

// ---- the small teardrop ----

// The small teardrop of side 1 (the leg of quarters 1 and 3) or 2: an
// outline construction (Helper, Segments), the island (ParId 250) and its
// hatched tail (ParId 250), all of kind 4 + side. The options of the side
// are loaded from the small-island defaults when they were the large ones,
// then checked, each correction kept in the options and reported. Hands
// back the exit and entry circles' centres and radii and the touching
// points of the tail on both sides, each kept where the run does not reach
// it. True when the outline reached the tail on both sides; a failure keeps
// the outlines built so far.
bool CalcSmallTeardrop(TIntersection& x, int side, int quarter2, TRealPoint& CenterOut, TRealPoint& TailOut,
                       TRealPoint& CenterIn, TRealPoint& TailIn, double& ROut, double& RIn);
// The hatch direction of a teardrop's tail at a point of it: the secondary
// road's azimuth at the point's station (turned by 180 degrees left of the
// axis) less 45 degrees, in 0..360.
double TeardropHatchAngle(const TRoad& sec, TRealPoint p);

// ---- quarters ----

// The other quarter of the same main-road side: 1->3, 2->4, 3->1, 4->2.
int CoupledQuarter(int q);
// Whether the quarter across the main road (1 and 2, 3 and 4) is active;
// false for a value that is no quarter.
bool QuarterAcrossMainActive(const TIntersection& x, int q);
// The same, or true whenever the intersection has a twin.
bool QuarterAcrossMainActiveOrTwin(const TIntersection& x, int q);

// ---- the triangular island ----

// The island of quarter q between its right-turn roadway, the main road's
// edge and the turning circle (centre P, radius Rd) of the teardrop of the
// quarter's side, whose tail touching point on that side is K. Adds a
// construction outline, the island (ParId 250) and, where it can be built,
// a second outline along the corridor, all of kind q. Failures leave their
// messages and no island.
void CalcTriangularIsland(TIntersection& x, int q, TRealPoint P, TRealPoint K, double Rd);

// ---- the island pass ----

// What the teardrops of both sides hand on to the triangular islands and
// the median island; index 0 is side 1, 1 side 2.
struct TTeardropOutputs {
    TRealPoint CenterOut[2], TailOut[2], CenterIn[2], TailIn[2];
    double ROut[2] = {-1, -1}, RIn[2] = {-1, -1};
    // A separate exit circle of quarter 3 (side 1) and quarter 2 (side 2);
    // a negative radius when there is none.
    TRealPoint Center3, Center2;
    double R3 = -1, R2 = -1;
    // The median points beside the large teardrops: entry and exit side.
    TRealPoint MedianIn[2], MedianOut[2];
};

// Whether the options ask for an island in the main road's median: quarter
// 2 with a left-turn waiting lane and quarters 1 and 3 active, or quarter 3
// with one and quarters 2 and 4 active.
bool IslandMedianCase(const TQuarterArray<TIntersectionOptions>& Opts);

// The teardrops and triangular islands of Self, one of the pair (First,
// Second; both Self outside a twin pair): Self builds the islands of the
// sides it owns, side 1 (quarters 1 and 3) when it is First, side 2 when it
// is Second. A side's teardrop is built when both its quarters are active
// in Opts and a quarter on its leg has a left turn: the large teardrop in
// the median case, else the small one (the large defaults of a side reset
// to the small ones first); the triangular islands of a quarter with a
// right turn and corridor only after its side's teardrop succeeded.
void CalculateIslands(TIntersection& Self, const TIntersection& First, const TIntersection& Second,
                      TTeardropOutputs& Out, const TQuarterArray<TIntersectionOptions>& Opts);

// ---- the large teardrop ----

// The circle of radius R through P touching the main road's offset line w
// near station s: the line's chord there (2 R behind, R ahead in direction
// b), the circle through P touching it, its touching point's station as the
// next s, at most 20 rounds until s moves by less than 0.05 m. Centre and
// the directions of its arc from the chord; false when no circle exists.
bool FitCircleOnMainEdgeThroughPoint(const TIntersection& x, double s, int b, double w, TRealPoint P, double R,
                                     TRealPoint& Centre, double& Start, double& End);
// The large teardrop of side 1 or 2 (islands of kind 4 + side: the
// construction, the outline and the hatched tail, ParId 250) with the
// median noses beside it. The side's options are loaded from the large
// defaults when they were the small ones; the radii found by the width
// search (at most 10 fits a side, 1 m at a time), the head grown from the
// edge (at most 20 steps of 0.05 m) and the end width are this run's only,
// each change reported once. Hands back the circles, the tail touching
// points, the 30 m exit arc's centre and radius (RExit -1 without it) and
// the median points beside the island; true when both sides reach the
// tail.
bool CalcLargeTeardrop(TIntersection& x, int side, int quarter2, TRealPoint& CenterOut, TRealPoint& TailOut,
                       TRealPoint& CenterIn, TRealPoint& TailIn, TRealPoint& Center30, double& ROut, double& RIn,
                       double& RExit, TRealPoint& MedianIn, TRealPoint& MedianOut,
                       const TQuarterArray<TIntersectionOptions>& Opts);

// The teardrops of both sides kept on the pavement the corners of their
// quarters bound (1 and 3 for side 1, 2 and 4 for side 2), once the corners
// are solved: the points of an outline or hatched tail beyond a corner's
// pavement edge (line 51, carried on straight 40 m past the corner's ends)
// or within Clearance of it are moved to Clearance inside, with a warning:
// an element with a moved point becomes straight lines through its points,
// joined end to start with the elements on either side, which stay as they
// were, so the outline stays one closed ring; a side whose outline is left
// folded over itself or with less than a quarter of its area (2 m2 at
// least) loses its teardrop, with a warning. Nothing on an access.
constexpr double TeardropEdgeClearance = 0.5;
void KeepTeardropsOnPavement(TIntersection& x, double Clearance = TeardropEdgeClearance);

// ---- the main road's median ----
//
// Side 1 works on the median line 250 and its opposite -250, side 2 the
// other way round. The median ends are islands of kind 7 or 8 (ParId 250,
// Segments) and set the stations of MedianClip where the median lines are
// cut.

// The median's nose beside a large teardrop's entry circle (Cin, Rin) that
// touches the main road at A: a circle of radius h touching the opposite
// median line and the circle (Cin, Rin - M) from inside, then the arc of
// that circle to the median line. Only on side 1 without a left turn in
// quarter 3, on side 2 without one in quarter 2. Median is the point of the
// median line at A's station in any case; true when the nose was built.
bool MedianNoseAtArc(TIntersection& x, int side, TRealPoint A, double Rin, double h, double M, TRealPoint Cin,
                     TRealPoint& Median);
// The rounded median end at the point of the exit circle (Cout, Rout) in
// direction Angle (degrees): a half circle between the two median lines.
// Only on side 1 when quarter 2 of Opts has a left turn with a waiting
// lane, on side 2 when quarter 3 has. Median as above.
bool MedianNoseRound(TIntersection& x, int side, TRealPoint Cout, double Rout, double Angle, TRealPoint& Median,
                     const TQuarterArray<TIntersectionOptions>& Opts);
// The island between two opposite left-turn lanes (quarters 2 and 3 active
// with left turns, exactly one with a waiting lane), from the median points
// (E entry side, X exit side), circle centres and radii the large teardrops
// of both sides gave. With the waiting lane in quarter 3 the head radius
// (IslandHeadArc) shrinks by 0.1 m while the head's centre stays between
// the stations of the two circles, down to the first value not above 0.1,
// with a warning of the value; the other form keeps it and has no margin.
void CalcMedianIsland(TIntersection& x, TRealPoint E1, TRealPoint X1, TRealPoint E2, TRealPoint X2, TRealPoint Co1,
                      TRealPoint Ci1, TRealPoint Co2, TRealPoint Ci2, double Ro1, double Ri1, double Ro2, double Ri2,
                      const TQuarterArray<TIntersectionOptions>& Opts);

// ---- twin T-junctions ----

// Self and Twin, two T-junctions on opposite sides of one main road whose
// active quarters complement each other, calculated together: the main
// road's widenings for the pair, the line passes and corner solutions of
// each, the islands of each side by the one that holds it, the median clip
// kept on Self. Both end calculated or not together; a failure before the
// corners (a road not calculated, no crossing, no quarter left, widenings
// overlapping older ones) removes Self's widenings and marks both not
// calculated with an error message each. The result is stored in both.
bool CalculateTwin(TIntersection& Self, TIntersection& Twin);

// The median island from the large teardrops' outputs (CalcMedianIsland).
void CalcMedianIslandFrom(TIntersection& x, const TTeardropOutputs& Out, const TQuarterArray<TIntersectionOptions>& Opts);

// The construction radius of the triangular island for a crossing angle in
// degrees: 20 m below 72, 25 m from 90, linear between.
double TriangularIslandAngleRadius(double beta);

}  // namespace vialtro
