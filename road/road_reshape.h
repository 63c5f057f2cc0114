#pragma once
// Two reshapings of a road's vertex polygon that the plan window's commands
// start: the rotation of the side after a vertex about a chosen pivot, and
// the deflection, a sideways shift of the axis by three new curves that
// lets a one-way road leave and rejoin a junction; with the point of the
// vertex polygon that belongs to a station.
#include "core/real_point.h"

namespace vialtro {

class TIntersection;
class TRoad;

// The point of the vertex polygon at station Xth: the axis point on a
// straight, else the foot of the axis point on the polygon side (or the
// clothoid's own line) that the station's element lies along. False when
// the axis has no direction at Xth.
bool PointOnTangentPolygon(const TRoad& Road, double Xth, TRealPoint& P);

// The pivots of RotateNextTangent.
inline constexpr int RotateAboutCurrentCentre = 0;
inline constexpr int RotateAboutNextCentre = 1;
inline constexpr int RotateAboutSideMiddle = 2;
inline constexpr int RotateAboutCurrentVertex = 3;
inline constexpr int RotateAboutNextVertex = 4;

// Turns the side from vertex iK to vertex iK + 1 by Angle degrees
// (counter-clockwise positive) about the pivot RotateFrom; the neighbouring
// sides keep their lines, so vertices iK and iK + 1 move along them (the
// first and the last vertex move freely). One undo block "Στροφή επόμενης
// ευθυγραμμίας", the road recalculated. False, with nothing changed, when a
// neighbouring side is parallel to the turned one or iK names no side.
bool RotateNextTangent(TRoad& Road, int iK, double Angle, int RotateFrom);

// The deflection at station Xth with radius R and sideways shift Deflection
// (positive to the right; ReversedRoad turns the side). A negative Xth is a
// distance back from the road's end, or with ReversedRoad forward from its
// start. The end vertex (the first one with ReversedRoad) moves onto the
// junction's point when one is given. A station outside the axis, in a
// curve tighter than 2R or within 1 m of an end shows a warning and changes
// nothing; otherwise one undo block "Εκτροπή δρόμου" and the road
// recalculated.
void CreateConnectedBreak(TRoad& Road, double Xth, double R, double Deflection, bool ReversedRoad,
                          const TIntersection* Junction);

}  // namespace vialtro
