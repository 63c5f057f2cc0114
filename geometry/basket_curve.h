#pragma once
// The basket (three-centred) curve at one vertex: entering arc R1, middle arc
// Rm and leaving arc R2, with the central angles a1, a2 of the outer arcs,
// their shifts s1, s2 against the middle arc and the tangent lengths T1, T2
// from the vertex.

namespace vialtro {

// The angles of a road vertex as the road computes them (degrees): Alpha the
// direction to the previous vertex, Delta to the next, Beta the angle between
// the two legs (at most 180), Lamda their bisector on the inner side; X, Y
// the vertex point. The road refreshes them before it calls in here.
struct TKorAngles {
    double X = 0.0;
    double Y = 0.0;
    double Alpha = 0.0;
    double Delta = 0.0;
    double Beta = 0.0;
    double Lamda = 0.0;
};

// The angle opposite side c in degrees, 2 asin(sqrt((s - a)(s - b) / (a b)));
// -1 when one side exceeds the sum of the other two (or a side is not
// positive).
double TriangleAngleFromSides(double a, double b, double c);
// The tangent lengths of the curve from its radii and shifts.
void KanistrTangents(double Rm, double R1, double R2, double s1, double s2, const TKorAngles& vertex, double& T1,
                     double& T2);
// Completes the curve from the angles (given 0), the shifts (given 1) or the
// tangent lengths (given 2) and tells whether it fits into the vertex; any
// other given value returns true without change.
bool CalcKanistrCurve(double R1, double Rm, double R2, const TKorAngles& vertex, double& a1, double& a2, double& s1,
                      double& s2, double& T1, double& T2, int given);

}  // namespace vialtro
