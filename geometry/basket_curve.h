#pragma once
// The basket (three-centred) curve at one vertex: entering arc R1, middle arc
// Rm and leaving arc R2, with the central angles a1, a2 of the outer arcs,
// their shifts s1, s2 against the middle arc and the tangent lengths T1, T2
// from the vertex.

#include "core/real_point.h"
#include "geometry/kor_angles.h"

namespace vialtro {

// The angle opposite side c in degrees, 2 asin(sqrt((s - a)(s - b) / (a b)));
// -1 when one side exceeds the sum of the other two (or a side is not
// positive).
double TriangleAngleFromSides(double a, double b, double c);
// The tangent lengths of the curve from its radii and shifts, at the vertex
// point with the vertex's angles (the road refreshes them before it calls in).
void KanistrTangents(double Rm, double R1, double R2, double s1, double s2, const TRealPoint& vertexPoint, const TKorAngles& vertex, double& T1,
                     double& T2);
// Completes the curve from the angles (given 0), the shifts (given 1) or the
// tangent lengths (given 2) and tells whether it fits into the vertex; any
// other given value returns true without change.
bool CalcKanistrCurve(double R1, double Rm, double R2, const TRealPoint& vertexPoint, const TKorAngles& vertex, double& a1, double& a2, double& s1,
                      double& s2, double& T1, double& T2, int given);

}  // namespace vialtro
