/*
 * Solves where a line given by an origin and a direction meets simple shapes, and which points of
 * lines and segments lie closest together. The ray tests give positions as multiples of the
 * direction passed in, not as lengths, and PointAt turns a multiple into a point. A transformed
 * box is tested as triangles by the triangle test. Nothing is kept between calls.
 */
#include "engine/ray_queries.h"

#include "engine/matrices.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"

#include <cmath>
#include <limits>
#include <utility>

namespace polyra {

namespace {

constexpr double Largest = std::numeric_limits<double>::max();

vcTVector3 PointAt(const vcTVector3& O, const vcTVector3& D, double T)
{
    return vcVector3(O.X + T * D.X, O.Y + T * D.Y, O.Z + T * D.Z);
}

}  // namespace

bool vcIntersectRayPlane(const vcTVector3& O, const vcTVector3& D, const vcTVector3& N, double Dp, double& T,
                         vcTVector3& Point)
{
    const double denom = vcVector3Dot(N, D);
    if (std::fabs(denom) <= 1e-8)
        return false;
    T = -(vcVector3Dot(N, O) + Dp) / denom;
    Point = PointAt(O, D, T);
    return T > 0;
}

bool vcIntersectRayTriangle(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C, const vcTVector3& O,
                            const vcTVector3& D, double& U, double& V, double& T)
{
    const vcTVector3 e1 = vcVector3Subtract(B, A);
    const vcTVector3 e2 = vcVector3Subtract(C, A);
    const vcTVector3 pv = vcVector3Cross(D, e2);
    // Near zero when the line runs parallel to the triangle or the triangle has no area. The sign
    // only tells which side faces the line, so testing the magnitude accepts both sides.
    const double det = vcVector3Dot(e1, pv);
    if (std::fabs(det) <= 1e-9)
        return false;
    const vcTVector3 s = vcVector3Subtract(O, A);
    U = vcVector3Dot(s, pv) / det;
    if (U < 0 || U > 1)
        return false;
    const vcTVector3 qv = vcVector3Cross(s, e1);
    V = vcVector3Dot(D, qv) / det;
    if (V < 0 || U + V > 1)
        return false;
    T = vcVector3Dot(e2, qv) / det;
    return true;
}

bool vcIntersectRayBox(const vcTVector3& O, const vcTVector3& D, const vcTVector3& Mn, const vcTVector3& Mx,
                       double& T, vcTVector3& Point)
{
    double tn = -Largest;
    double tf = Largest;
    for (int i = 0; i < 3; ++i) {
        // A direction parallel to the slab cannot be divided by, so the origin's own coordinate
        // decides.
        if (std::fabs(D.Coords[i]) <= 1e-9) {
            if (O.Coords[i] < Mn.Coords[i] || O.Coords[i] > Mx.Coords[i])
                return false;
            continue;
        }
        double t1 = (Mn.Coords[i] - O.Coords[i]) / D.Coords[i];
        double t2 = (Mx.Coords[i] - O.Coords[i]) / D.Coords[i];
        if (t1 > t2)
            std::swap(t1, t2);
        // The line is in the box from its latest entry into a slab to its earliest exit from one.
        // From (-3, 0, 0) along (1, 0, 0) into a box from -1 to 1 on all axes, X gives 2 to 4 and
        // T is 2.
        tn = std::fmax(tn, t1);
        tf = std::fmin(tf, t2);
        if (tn > tf || tf < 0)
            return false;
    }
    T = tn;
    Point = PointAt(O, D, tn);
    return true;
}

bool vcIntersectRaySphere(const vcTVector3& O, const vcTVector3& D, const vcTVector3& C, double R, double& T,
                          vcTVector3& Point)
{
    const vcTVector3 l = vcVector3Subtract(O, C);
    // The leading factor D.D of the quadratic is taken as 1. From z = -5 along +z towards a sphere
    // of radius 2 at the origin, b = -10, c = 21, disc = 16 and T = (10 - 4) / 2 = 3.
    const double b = 2 * vcVector3Dot(D, l);
    const double c = vcVector3Dot(l, l) - R * R;
    const double disc = b * b - 4 * c;
    if (std::fabs(disc) <= 1e-9)
        T = -b / 2;
    else if (disc > 0)
        T = (-b - std::sqrt(disc)) / 2;
    else
        return false;
    Point = PointAt(O, D, T);
    return true;
}

int32_t vcIntersectRayTransformedBox(const vcTVector3& O, const vcTVector3& D, const vcTMatrix4& M,
                                     const vcTVector3& Mn, const vcTVector3& Mx, double& TNear, double& TFar)
{
    const vcTVector3 local[8] = {
        vcVector3(Mn.X, Mn.Y, Mn.Z), vcVector3(Mx.X, Mn.Y, Mn.Z), vcVector3(Mx.X, Mx.Y, Mn.Z),
        vcVector3(Mn.X, Mx.Y, Mn.Z), vcVector3(Mn.X, Mn.Y, Mx.Z), vcVector3(Mx.X, Mn.Y, Mx.Z),
        vcVector3(Mx.X, Mx.Y, Mx.Z), vcVector3(Mn.X, Mx.Y, Mx.Z),
    };
    vcTVector3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = vcMatrix4TransformPoint(M, local[i]);
    // Corners 0 to 3 go round the Mn.Z face and 4 to 7 lie over them at Mx.Z. Two rows in turn
    // split one face, so the corner numbering and this table must change together.
    static constexpr int Faces[12][3] = {{0, 1, 5}, {0, 5, 4}, {5, 1, 2}, {5, 2, 6}, {6, 2, 3}, {6, 3, 7},
                                         {0, 4, 7}, {0, 7, 3}, {1, 0, 3}, {1, 3, 2}, {4, 5, 6}, {4, 6, 7}};
    TNear = Largest;
    TFar = -Largest;
    bool any = false;
    for (const auto& f : Faces) {
        double u, v, t;
        if (vcIntersectRayTriangle(corner[f[0]], corner[f[1]], corner[f[2]], O, D, u, v, t)) {
            any = true;
            TNear = std::fmin(TNear, t);
            TFar = std::fmax(TFar, t);
        }
    }
    if (!any)
        return 0;
    return vcSameReal(TNear, TFar, 1e-9) ? 1 : 2;
}

double vcScreenDistance3(const vcTVector3& A, const vcTVector3& B)
{
    return vcVector2Length(vcVector2Subtract(vcProjectToViewport3(A), vcProjectToViewport3(B)));
}

void vcProjectPointOnLine3(const vcTVector3& L0, const vcTVector3& E, const vcTVector3& P, double& T,
                           vcTVector3& Foot)
{
    // T counts in lengths of E, which must not be zero because its square divides.
    T = vcVector3Dot(E, vcVector3Subtract(P, L0)) / vcVector3Dot(E, E);
    Foot = PointAt(L0, E, T);
}

void vcClosestPointsRaySegment3(const vcTVector3& O, const vcTVector3& E, const vcTVector3& S0, const vcTVector3& S1,
                                double& SC, double& TC, vcTVector3& PointOnRay, vcTVector3& PointOnSegment)
{
    const vcTVector3 f = vcVector3Subtract(S1, S0);
    const vcTVector3 w = vcVector3Subtract(O, S0);
    const double a = vcVector3Dot(E, E);
    const double b = vcVector3Dot(E, f);
    const double c = vcVector3Dot(f, f);
    const double d = vcVector3Dot(E, w);
    const double e = vcVector3Dot(f, w);
    const double den = a * c - b * b;
    double sN, sD, tN, tD;
    // Nearly parallel lines have no single closest pair, so the ray's origin is taken and matched
    // on the segment.
    if (den < 1e-9) {
        sN = 0;
        sD = 1;
        tN = e;
        tD = c;
    } else {
        sN = b * e - c * d;
        tN = a * e - b * d;
        sD = tD = den;
    }
    // The ray has no far end, so s is clamped only from below; t is then found again for s = 0
    // before its own clamp.
    if (sN < 0) {
        sN = 0;
        tN = e;
        tD = c;
    }
    // Clamping t makes s stale, so s is solved again: -d / a for t = 0, (b - d) / a for t = 1.
    // With O at the origin, E = (1, 0, 0) and a segment from (2, 1, 0) to (2, 3, 0), tN is -2, t
    // becomes 0 and s becomes 2.
    if (tN < 0) {
        tN = 0;
        if (-d < 0) {
            sN = 0;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (b - d < 0) {
            sN = 0;
        } else {
            sN = b - d;
            sD = a;
        }
    }
    SC = sN / sD;
    TC = tN / tD;
    PointOnRay = PointAt(O, E, SC);
    PointOnSegment = PointAt(S0, f, TC);
}

double vcDistancePointSegment3(const vcTVector3& P, const vcTVector3& A, const vcTVector3& B, double& T)
{
    const vcTVector3 e = vcVector3Subtract(B, A);
    const vcTVector3 w = vcVector3Subtract(P, A);
    const double c1 = vcVector3Dot(w, e);
    vcTVector3 nearest;
    // A segment of no length gives c1 = 0 and ends here, before the division by c2.
    if (c1 <= 0) {
        T = 0;
        nearest = A;
    } else {
        const double c2 = vcVector3Dot(e, e);
        if (c1 >= c2) {
            T = 1;
            nearest = B;
        } else {
            T = c1 / c2;
            nearest = vcVector3Lerp(A, B, T);
        }
    }
    return vcVector3Length(vcVector3Subtract(P, nearest));
}

}  // namespace polyra
