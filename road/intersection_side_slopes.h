#pragma once
// The outer lines of an intersection's roads around its corners: the user
// pavement edge 52, the user deck edge 102, the slope start 111, the land
// take 121 and the ditch lines 141, 142, 143. Each road's update interrupts
// its lines between the corners and traces them around every corner as an
// outline segment of the intersection (island kinds 9 to 12 on the main
// road, 13 to 16 on the secondary or helper road, quarter 1 to 4); once
// both roads did, the two segments of a quarter and line are joined into
// its corner outline (kinds 17 to 20), separate for cut and fill, which the
// side-slope ticks and the ring's merged outlines use.
//
// A later update replaces the segment of the same kind and line; the list
// never holds two of them. Nothing here reports to the user: a missing
// road, line, station or helper road leaves its outline empty or unbuilt.
#include "core/real_point.h"

#include <cstdint>

namespace vialtro {

class TIntersection;
class TIsland;
class TRoad;
struct TQuarterRec;

// ---- the entries ----

// After a recalculation of the main road: its segments on each side whose
// two quarters are active (on an access, once the helper road's segments
// exist, the corner end points and the helper road's slope lines too);
// then the corner outlines when the secondary road's segments exist.
void UpdatePranhOnMain(TIntersection& x);
// After a recalculation of the secondary road (RoadSetId -1) or of an
// access's helper road (its road-set id); the corner outlines once the main
// road's segments exist, the main road's slope ticks reset and the side
// slopes of this and every access on the same main road marked for
// recalculation.
void UpdatePranhOnSec(TIntersection& x, int32_t RoadSetId);

// ---- the corner outlines ----

// JoinCornerSegments for 52, 102, 141, 142, 143, 111 and 121, when both
// roads' segments exist.
void JoinAllCornerSegments(TIntersection& x);
// The corner outlines of the four quarters for the line (positive id): the
// old ones removed, then per quarter the main-road and the secondary
// segment appended in the quarter's order, with a rounding arc between
// them; a cut and a fill piece stay two outlines of one kind.
void JoinCornerSegments(TIntersection& x, int ParId);
// Appends the elements of Source (backwards when Reversed) to Target, with
// a rounding arc of the quarter's corner radius less the mean offset of
// the two from Target's end to Source's start. Nothing when one is missing.
void AppendSegment(const TIntersection& x, const TIsland* Source, TIsland* Target, bool Reversed, int Quarter,
                   const TQuarterRec& R);
// Where an access quarter's slope lines meet at its corner: the crossings
// of the main road's and the helper road's deck edges and land takes, and
// where both roads' slope-start and ditch lines cross the segment between
// those two points, into the quarter's access record.
void FindEndPranesCorner(TIntersection& x, int iQ);

// ---- lines and records ----

// The corner record a line follows: the pavement record for 52 (on a
// plain intersection also for the ditch lines), the deck record otherwise.
const TQuarterRec& CornerRecOfLine(const TIntersection& x, int ParId);
// An access quarter's corner end point of a line on the helper road's
// side, and on the main road's side ((0, 0) for other lines).
TRealPoint CornerEndSecPoint(const TIntersection& x, int q, int ParId);
TRealPoint CornerEndMainPoint(const TIntersection& x, int q, int ParId);
// Whether quarter q's corner in R was moved from its first solution: its
// angles from the first ones (crosswise for corner types 0, 3 and 4 out
// of their normal order) by more than 0.001, or its main-road point by more
// than 1 m.
bool CornerMovedFromFirstSolution(const TIntersection& x, const TQuarterRec& R, int q);
// Takes every outline of the kind and line (|ParId|) out of the island list.
void RemoveOutlines(TIntersection& x, int iType, int ParId);
// The outline of the kind and line (|ParId|) emptied for a new build, in
// its place in the island list (any further ones of them removed), or a
// new one at the list's end.
TIsland& RenewOutline(TIntersection& x, int iType, int ParId);

// ---- the main road's segments ----

// Interrupts the main road's line ParId (signed) between the two corners
// of its side and builds the segments of both quarters there.
void CalcMainParLineSegment(TIntersection& x, int ParId);
// The width of line ParId at Xth as the road's stations give it, inWidth
// added for the pavement edge; no interpolation across a cut/fill change
// (XthSign -1 before the crossing, +1 after it).
double FixWidthFromDiaplaces(const TIntersection& x, const TRoad& Road, double Xth, double XthSign, double inWidth,
                             int ParId);
// The segment of one quarter of a plain intersection: from the line's
// point at the corner station along the stations into the corner point P
// (station XthP) and on; XthA, XthB the corner stations of the side.
void BuildMainSegment(TIntersection& x, int ParId, int XthSign, double XthA, double XthB, double XthP, TRealPoint P,
                      double Width);
// The same for an access, which ends at the quarter's corner end points.
void BuildMainSegmentConnected(TIntersection& x, int ParId, int XthSign, double XthA, double XthB, double Width);

// ---- the secondary road's segments ----

// The point x.MainXthOfQuarterCornerAt gives, without its station; false
// (P untouched) for a quarter that is not active.
bool MainPointOfQuarterCornerAt(const TIntersection& x, const TQuarterRec& R, int q, double Dist, TRealPoint& P);

// The corner points of the secondary road's line on both sides: left
// (L) and right (R), before (B) and after (A) the crossing, with the main
// road's points of an access.
struct TSecCornerPoints {
    double XthLB = 0, XthLA = 0, XthRB = 0, XthRA = 0;
    TRealPoint PLB, PLA, PRB, PRA;
    TRealPoint PMainLB, PMainLA, PMainRB, PMainRA;
};
// The stretches of the secondary road between the corners of each side
// (-1, -1 for a side without an active quarter).
void SecCornerXths(const TIntersection& x, const TQuarterRec& R, double& X1L, double& X2L, double& X1R,
                   double& X2R);
void SecCornerXthsConnected(const TIntersection& x, const TQuarterRec& R, double& X1L, double& X2L, double& X1R,
                            double& X2R);
void SecCornerPoints(const TIntersection& x, const TQuarterRec& R, double X2L, double X2R, double WB, double WA,
                     TSecCornerPoints& C);
void SecCornerPointsConnected(const TIntersection& x, const TQuarterRec& R, double X2L, double X2R, double WB,
                              double WA, TSecCornerPoints& C);
// Interrupts the secondary road's line ParId (positive) on both sides
// inside the intersection and builds the segments of its quarters; the
// access segments only for the helper road RoadSetId (not for -1).
void CalcSecParLineSegment(TIntersection& x, int ParId, int32_t RoadSetId);
// The segment of the quarter before (XthSign -1) or after (+1) the
// crossing of a plain intersection, over the stretch Xth1..Xth2 of the
// secondary road's line ParId (signed), through the corner point.
void SecParlineInQuarter(TIntersection& x, int ParId, int XthSign, double Xth1, double Xth2, double CornerXth,
                         TRealPoint CornerPoint, double Width);
// The segment of an access quarter: the secondary road's line ParId
// (signed) continued over the helper road's stations through the corner's
// points on the secondary and on the main road.
void SecParlineInQuarter_Connected(TIntersection& x, int32_t RoadSetId, int ParId, int XthSign, double SecXth,
                                   double XthStart, double XthEnd, double CornerXth, TRealPoint CornerPoint,
                                   TRealPoint MainPoint, double Width);

}  // namespace vialtro
