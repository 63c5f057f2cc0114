#include "geometry/basket_curve.h"

#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

double SinD(double a) { return std::sin(DegToRad(a)); }
double CosD(double a) { return std::cos(DegToRad(a)); }

// The offset of a side arc's end along the tangent, sqrt(2 D abs(s) - s^2)
// with D = abs(R - Rm), negated when the middle arc is the larger.
double SideArcOffset(double R, double Rm, double s)
{
    const double D = std::abs(R - Rm);
    const double E = std::sqrt(std::max(2 * D * std::abs(s) - s * s, 0.0));
    return Rm > R ? -E : E;
}

// The central angle of a side arc from its shift; 0 without a radius change.
double SideArcAngle(double R, double Rm, double s)
{
    if (std::abs(R - Rm) < 1e-5)
        return 0.0;
    return std::asin(std::clamp(SideArcOffset(R, Rm, s) / (R - Rm), -1.0, 1.0)) * DegPerRad;
}

// A shift is wrong when it does not lie on the side of the radius change.
bool ShiftHasWrongSign(double R, double Rm, double s)
{
    const double D = std::abs(R - Rm);
    return (R - Rm) * s <= 0 && D + std::abs(s) > 0 && std::abs(R) + std::abs(s) > 0;
}

// The angles of the side arcs from the tangent lengths, for every order of
// the radii. In the frame of the curve (in along +x to the vertex at the
// origin, turning left through the deflection) the outer centres follow from
// the tangent lengths; the middle centre lies D1 from the first and D2 from
// the last (the triangle of the three centres), and the side-arc angles are
// the turns from the tangent points to the junctions on the lines through it.
bool AnglesFromCentres(double R1, double Rm, double R2, double beta, double T1, double T2, double& a1, double& a2)
{
    const double D1 = std::abs(R1 - Rm), D2 = std::abs(R2 - Rm);
    if (D1 < 1e-5 || D2 < 1e-5)
        return false;
    const double deflection = 180.0 - beta;
    const TRealPoint C1{-T1, R1};
    const TRealPoint S2 = PolarPoint({0, 0}, T2, deflection);
    const TRealPoint C2 = PolarPoint(S2, R2, deflection + 90.0);
    TRealPoint P, Q;
    if (CirclesIntersection(C1, C2, D1, D2, P, Q) == 0)
        return false;
    constexpr double slack = 1e-9;
    for (const TRealPoint& X : {P, Q}) {
        // The directions from the outer centres towards their junctions.
        const TRealPoint u1 = PointDiff(X, C1), u2 = PointDiff(X, C2);
        const double k1 = R1 - Rm > 0 ? 1.0 : -1.0, k2 = R2 - Rm > 0 ? 1.0 : -1.0;
        const double b1 = NormalizeAngle180(AngleOfVector(k1 * u1.xi, k1 * u1.yi) - 270.0);
        const double b2 = NormalizeAngle180(deflection - 90.0 - AngleOfVector(k2 * u2.xi, k2 * u2.yi));
        if (b1 >= -slack && b2 >= -slack && b1 + b2 <= deflection + slack) {
            a1 = std::max(b1, 0.0);
            a2 = std::max(b2, 0.0);
            return true;
        }
    }
    return false;
}

}  // namespace

double TriangleAngleFromSides(double a, double b, double c)
{
    if (c > a + b || a > b + c || b > a + c || !(a > 0 && b > 0))
        return -1.0;
    const double s = (a + b + c) / 2;
    const double v = std::clamp((s - a) * (s - b) / (a * b), 0.0, 1.0);
    return 2 * std::asin(std::sqrt(v)) * DegPerRad;
}

void KanistrTangents(double Rm, double R1, double R2, double s1, double s2, const TRealPoint& vertexPoint, const TKorAngles& vertex, double& T1,
                     double& T2)
{
    const TRealPoint P = vertexPoint;
    const double sinBeta = SinD(vertex.Beta);
    TRealPoint F = PolarPoint(P, s1 / sinBeta, vertex.Delta);
    F = PolarPoint(F, s2 / sinBeta, vertex.Alpha);
    F = PolarPoint(F, Rm / SinD(vertex.Beta / 2), vertex.Lamda);

    // Where the middle circle, widened by each shift, touches each leg: the
    // signed distance of that point from the vertex along the leg (negative
    // when it lies beyond the vertex, which happens when the middle arc is
    // short and a side arc long).
    const int k1 = TurnDirection(vertex.Lamda, vertex.Alpha);
    const TRealPoint Q1 = PolarPoint(F, Rm + s1, vertex.Alpha - 90.0 * k1);
    const int k2 = TurnDirection(vertex.Delta, vertex.Lamda);
    const TRealPoint Q2 = PolarPoint(F, Rm + s2, vertex.Delta + 90.0 * k2);
    const auto along = [&P](TRealPoint Q, double direction) {
        const double a = DegToRad(direction);
        return (Q.xi - P.xi) * std::cos(a) + (Q.yi - P.yi) * std::sin(a);
    };
    const double k = along(Q1, vertex.Alpha);
    const double l = along(Q2, vertex.Delta);
    const double E1 = SideArcOffset(R1, Rm, s1), E2 = SideArcOffset(R2, Rm, s2);
    T1 = k + E1;
    T2 = l + E2;
}

bool CalcKanistrCurve(double R1, double Rm, double R2, const TRealPoint& vertexPoint, const TKorAngles& vertex, double& a1, double& a2, double& s1,
                      double& s2, double& T1, double& T2, int given)
{
    const double D1 = std::abs(R1 - Rm), D2 = std::abs(R2 - Rm);
    const double room = 180.0 - vertex.Beta;
    switch (given) {
    case 0:
        if (a1 < 0 || a1 > 90 || a2 < 0 || a2 > 90)
            return false;
        s1 = (R1 - Rm) * (1 - CosD(a1));
        s2 = (R2 - Rm) * (1 - CosD(a2));
        KanistrTangents(Rm, R1, R2, s1, s2, vertexPoint, vertex, T1, T2);
        return a1 + a2 <= room;
    case 1:
        if (D1 < 1e-5)
            s1 = 0.0;
        if (D2 < 1e-5)
            s2 = 0.0;
        if (D1 < std::abs(s1) || D2 < std::abs(s2))
            return false;
        if (ShiftHasWrongSign(R1, Rm, s1) || ShiftHasWrongSign(R2, Rm, s2))
            return false;
        a1 = SideArcAngle(R1, Rm, s1);
        a2 = SideArcAngle(R2, Rm, s2);
        if (a1 + a2 > room)
            return false;
        KanistrTangents(Rm, R1, R2, s1, s2, vertexPoint, vertex, T1, T2);
        return true;
    case 2: {
        double na1, na2;
        if (!AnglesFromCentres(R1, Rm, R2, vertex.Beta, T1, T2, na1, na2) || na1 < 0 || na2 < 0 || na1 > 90 || na2 > 90)
            return false;
        a1 = na1;
        a2 = na2;
        s1 = (R1 - Rm) * (1 - CosD(a1));
        s2 = (R2 - Rm) * (1 - CosD(a2));
        return a1 + a2 <= room;
    }
    default:
        return true;
    }
}

}  // namespace vialtro
