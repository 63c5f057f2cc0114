#pragma once
// The diagrams that a plan road builds in its road set and the answers it
// gives from them:
//   widths (±2 pavement, ±3 deck) and half-axis offsets (±1) from the
//   road's widenings, the ground under the axis (11), the grade line (0)
//   moved onto the new stations after the plan changed, the cross slopes
//   (±4) from the superelevation of every vertex's curve group with the
//   joins of neighbouring run-offs, the cant of a rail track (16) and the
//   straights and curves (15); the stations' widths and cross slopes taken
//   from them; the height and the slopes of the designed surface at a
//   station and axis offset.
// The road library calls these through its hooks (RoadHooks, RoadServices),
// which RegisterRoadDiagrams fills.
//
// Cross slopes are percentages; the diagrams hold them positive where the
// surface rises from the axis toward that side, while the road options and
// the vertex data hold a positive normal slope falling away from the axis
// and a positive superelevation falling toward the inside of the curve.
#include "core/real_point.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TDiagramma;
class TDiagrammata;
class TRoad;

// The diagrams of the road's road set; nullptr when it has none.
TDiagrammata* RoadDiagrams(const TRoad& road);

// ---- widths, profile and ground ----
// Side < 0 the left width diagrams (-2, -3), Side > 0 the right ones (2,
// 3), 0 both; the half-axis offsets (-1, 1) every time.
void CalculateWidthDiagrams(TRoad& road, int Side);
// The diagrams that ended at the road's old end, OldEnd (station from the
// road's start), brought to its new end: a longer road takes the last
// point there with its value, a shorter one cuts the diagrams at its end.
// The diagrams a calculation rebuilds already end there.
void DiagramsFollowRoadEnd(TRoad& road, double OldEnd);
// Diagram 11 from the terrain every 20 m along the axis, or at the stations;
// kept as it is when no terrain answers heights (RoadHooks().GroundHeight).
void CalculateLseGroundDiagramWithoutDiaplaces(TRoad& road);
void CalculateLseGroundDiagramWithDiaplaces(TRoad& road);
// The ground line CalculateLseDiagrams would build, into D (its points
// replaced, code 11) and not into the road set: for a view that shows the
// ground of a road that has none stored. False, D untouched, for a closed
// road or without a terrain to ask.
bool LseGroundLine(TRoad& road, TDiagramma& D);
// The grade line's points moved to the stations of their plan points, and
// the ground rebuilt (at the stations when the road has any).
void CalculateLseDiagrams(TRoad& road);
// The plan points of a diagram's points taken again from the axis.
void CalcHorXYOfDiag(const TRoad& road, int32_t Code);
// Every station's widths from the diagrams -2, 2, -3, 3: both the width
// and its user copy (-98765 outside a diagram); the connected variant
// writes only the user copies, 0 outside a diagram.
void CalcDiaplacesWidthsFromDiagramms(TRoad& road);
void CalcDiaplacesWidthsFromDiagramms_Connected(TRoad& road);

// ---- superelevation ----
// The rebuild of the cant (16), of the straights and curves (15) and, when
// they are automatic or ForceAuto is set, of the cross slopes (-4, 4).
void CalculateEpiklDiagrams(TRoad& road, bool ForceAuto);
// The run-off points of vertex index appended to diagrams -4 and 4.
void CalcKorEpikl(TRoad& road, int index);
void CalculateSuperElevationDiagrams(TRoad& road);
void CalculateEKDiagram(TRoad& road);
// The shoulder slope that goes with a pavement slope of a side (the
// diagrams' sign convention).
double ErEpiklFromEpikl(const TRoad& road, double odoEpikl, int Side);
// Every station's pavement and shoulder cross slopes from diagrams -4, 4.
void CalcDiaplacesEpikl(TRoad& road);
// The plan point of a station at which a rail profile is taken: on a
// tangent the station's point, in a curve the inner edge of the track.
TRealPoint GetTrainXYAt(const TRoad& road, const class TDiaPlace& myDiaplace);

// ---- heights and slopes ----
// -98765 where the road set has no profile or cross slopes there.
double GetZAtXth(const TRoad& road, double Xth, double Dist, double Ext);
double GetZAtPoint(const TRoad& road, TRealPoint P);
double LseSlopeAtXth(const TRoad& road, double Xth);
// The grade line's height of the road set's profile diagram (code 0) at a
// station: what the station inspector shows as "Υψόμετρο ερυθράς".
double ProfileHeightAtXth(const TRoad& road, double Xth);
// Stations at both ends of every vertical curve of the profile diagram
// (code 0); twice the number of its vertices with a curve, 0 without it.
int AddLseSections(TRoad& road);
// The magnitude of the surface slope (percent), -1 where it is not known;
// with calcAngle its direction in radians (-98765 when not known).
double GetSlopeAtXth(const TRoad& road, double Xth, double Dist, bool calcAngle, double& Angle);
// The change of the cross slope per metre of a side, -98765 when none.
double CalcDsAtXth(const TRoad& road, double Xth, int Side);

// ---- readiness ----
// Whether the road can be turned into terrain: calculated, with stations,
// an ordinary cross-section set that is up to date with the plan and whose
// sections are all calculated; else false with the reason in ErrorMessage
// (left alone on success).
bool IsRoadReadyForTerrain(const TRoad& road, std::string& ErrorMessage);
// Ready for terrain, and with both deck edges, both cross-slope diagrams
// and a profile diagram covering every station.
bool IsRoadReadyFor3D(const TRoad& road, std::string& ErrorMessage);

// Fills the road's hooks and services with the operations above.
void RegisterRoadDiagrams();

}  // namespace vialtro
