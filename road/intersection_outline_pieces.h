#pragma once
// The recurring pieces of the outline segments that follow a road line
// around an intersection's corner: an arc or a straight piece between two
// points, a join to a fixed target, the points where a side slope changes
// between cut and fill, a radius taken from the secondary road's own line,
// and whether a line's width varies along a stretch.
//
// Line families by |id|: the user edges 52 and 102; the slope lines 111
// (slope start), 121 (land take), 141, 142, 143; the ditch lines 141, 142,
// 143. A piece of a ditch line whose ditch flag is false is marked pen-up,
// so that no ditch is drawn where there is none.
#include "core/real_point.h"

#include <string>

namespace vialtro {

class TIsland;
class TIslandArc;
class TIslandPoint;
class TRoad;

// The road's line's own width at Xth; 0 without the line or before its
// first point.
double LineWidthOrZero(const TRoad& road, int ParId, double Xth);
// The plan point of the road's line at Xth; (0, 0) without the line.
TRealPoint LinePointAtXth(const TRoad& road, int ParId, double Xth);
// A chainage with two decimals, as the width traces write it.
std::string FixedTwo(double v);

bool IsUserEdgeLine(int ParId);
bool IsSlopeLine(int ParId);
bool IsDitchLine(int ParId);

// The arc of radius R from P to Q, its centre left of the chord P-Q when
// CCW, right of it otherwise, appended to the outline; pen-up when DitchUsed
// is false on a ditch line. Nothing (nullptr) when R < 0, P = Q or the
// chord exceeds 2R.
TIslandArc* AddArcBetween(TIsland& Island, int ParId, TRealPoint P, TRealPoint Q, double R, bool CCW,
                          bool DitchUsed);
// R > 0: the arc when it exists, else P as a point; R <= 0: P only with
// AddFirst. Then the last point pen-up when DitchUsed is false on a ditch
// line, and Q as a point, unless the arc was made. The arc or nullptr.
TIslandArc* AddArcOrPoints(TIsland& Island, int ParId, TRealPoint P, TRealPoint Q, double R, bool CCW,
                           bool DitchUsed, bool AddFirst);
// With Count > 0 the outline reaches Target from Prev: by the arc of radius
// R when R > 0 and it exists, else by points (Prev first when Count is 1).
// Prev becomes Target and Count grows by 1 in every case; true.
bool JoinToPoint(int ParId, bool DitchUsed, bool CCW, double R, TRealPoint& Prev, TRealPoint Target, int& Count,
                 TIsland& Island);

// The four points of a slope change of line ParId of Road at Xth (the
// middle between two stations): T1, T2 the line just before and after it,
// T3, T4 the land-take points there for the slope-start line (else T1,
// T2). Unless Mode is 99, each point closer than 1 m to the right of (or
// anywhere left of) the reference line across the road is moved onto it.
struct TSlopeChange {
    TRealPoint T1, T2, T3, T4;
};
TSlopeChange SlopeChangePoints(int Mode, const TRoad& Road, int ParId, double Xth);
// P onto the line A-B when it lies less than 1 m to the right of A->B (or
// anywhere to its left).
void SnapToSlopeReference(TRealPoint A, TRealPoint B, TRealPoint& P);
// A slope change appended as points (T1, for the slope-start line T3 or
// T4, then T2), with their cut and pen-up flags; Count grows by 1.
void AddSlopeTransition(int Mode, int ParId, bool OnCut, bool DitchUsed, const TSlopeChange& T, int& Count,
                        TIsland& Island);
// The rest of a slope change whose point T1 may already be in the outline
// (First), appended after it; T1 first when First is null.
void ContinueSlopeTransition(int Mode, int ParId, TIslandPoint* First, bool OnCut, bool DitchUsed,
                             const TSlopeChange& T, int& Count, TIsland& Island);

// One radius out of three samples (negative ones missing) and its turning
// side.
double CombineRadii(double R1, double Rm, double R2, bool Turn1, bool Turnm, bool Turn2, bool& Turn);
// The radius and turning side of the secondary road's line ParId between P
// and Q, from its three-point radii, where the piece lies beyond the
// corner's point (HelperCorner on the helper road, SecCorner on the
// secondary one); R and OutCCW stay where the piece lies before it.
void SecLineRadius(TRealPoint P, TRealPoint Q, bool OnStart, bool CCW, const TRoad& HelperRoad, const TRoad& SecRoad,
                   int ParId, double HelperCorner, double SecCorner, double& R, bool& OutCCW);
// P := the point of the secondary road's line ParId at Xth; whether the
// width of a slope line varies other than linearly over the next metre in
// direction Dir (for an unvarying land-take line, its slope-start line).
bool LineWidthVaries(const TRoad& SecRoad, double Xth, int ParId, double Dir, TRealPoint& P);

}  // namespace vialtro
