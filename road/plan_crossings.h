#pragma once
// Where plan curves cross: a road's parallel line with a straight line, a
// clothoid, an arc or another road's line, and clothoids with arcs and with
// each other. Every search iterates with a fixed number of passes and a
// fixed tolerance (a looser acceptance at the limit); it answers failure
// through its result (false, or -98765 for a station, length or angle)
// and never raises. A fixed width (srcPlatos, dstPlatos) other than -98765
// replaces a line's own offset, with the sign of the line's id.
//
// Arcs are given by centre, radius and the directions (degrees,
// counter-clockwise from +x) where they start and end, running
// counter-clockwise.
#include "core/real_point.h"
#include "geometry/clothoid.h"

namespace vialtro {

class TParLine;

// The point of the arc in the direction of aPoint from the centre; false,
// with P untouched, when that direction is not on the arc.
bool ProjectPointOnCycleArc(TRealPoint aPoint, TRealPoint c1, double r1, double a1, double a2, TRealPoint& P);
// The foot of the normal from aPoint on the clothoid and its arc length.
bool ProjectPointOnCloth(TRealPoint aPoint, const KlothItemType& params, TRealPoint& P, double& distOnKloth);
bool ProjectPointOnCloth(TRealPoint aPoint, const KlothItemType& params, TRealPoint& P);
// The crossings of a clothoid with an arc and of two clothoids, by
// projecting a point on one curve and the other in turn.
bool FindClothCrossCycle(const KlothItemType& params, TRealPoint c1, double r1, double a1, double a2, TRealPoint& P,
                         double& lCross);
bool FindClothCrossCloth(const KlothItemType& params1, const KlothItemType& params2, TRealPoint& P, double& lCross1,
                         double& lCross2);
// The crossing of the segment P1-P2 with a clothoid. The plain search starts
// from the crossing with the clothoid's chord and beeps when it needed more
// than 100 passes or used up its 1000; the _Opt one starts from P1, is four
// times tighter and beeps only after a slow success.
bool FindLineCrossCloth(TRealPoint P1, TRealPoint P2, const KlothItemType& params, TRealPoint& P, double& lCross);
bool FindLineCrossCloth(TRealPoint P1, TRealPoint P2, const KlothItemType& params, TRealPoint& P);
bool FindLineCrossCloth_Opt(TRealPoint P1, TRealPoint P2, const KlothItemType& params, TRealPoint& P,
                            double& lCross);
// The station of the line's road where the line crosses the straight line
// through the two points; the crossing in Xc, Yc. srcPlatos is not used:
// the line's own offsets count.
double FindParlineCrossLine(const TParLine& srcParLine, double X1, double Y1, double X2, double Y2, double& Xc,
                            double& Yc, double srcPlatos = Undefined);
double FindParlineCrossLine(const TParLine& srcParLine, TRealPoint P1, TRealPoint P2, TRealPoint& Pt,
                            double srcPlatos = Undefined);
// The clothoid's arc length where it crosses the line (srcPlatos not used).
double FindParlineCrossCloth(const TParLine& srcParLine, const KlothItemType& params, TRealPoint& P,
                             double srcPlatos = Undefined);
// The station of the destination line's road where it crosses the source
// line, searched from startXthDst; the crossing in Xc, Yc.
double FindParlineCrossXth(const TParLine* srcParLine, const TParLine* dstParLine, double startXthDst, double& Xc,
                           double& Yc, double srcPlatos = Undefined, double dstPlatos = Undefined);
// The same for roads joined at an intersection: larger steps, a step back
// at an overshoot and at a destination line that narrows below 0.5 m.
double FindParlineCrossXth_Connected(const TParLine* srcParLine, const TParLine* dstParLine, double startXthDst,
                                     double& Xc, double& Yc, double srcPlatos = Undefined,
                                     double dstPlatos = Undefined);
// The direction on the arc (degrees, may leave 0..360) where it crosses the
// line; the crossing in Pc.
double FindParlineCrossArc(const TParLine* srcParLine, double R, double A1, double A2, TRealPoint Center,
                           TRealPoint& Pc, double srcPlatos = Undefined);

}  // namespace vialtro
