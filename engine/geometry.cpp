/*
 * Answers plane geometry questions with a few scalar functions on plain coordinates, to which
 * several vector and point-returning variants forward. Crossings and feet of perpendiculars come
 * out as parameters along P1 + T (P2 - P1), with 0 and 1 at the ends, and are then turned into
 * points, distances or range checks. The polygon buffer is shared module state: clear it, add the
 * corners in order, then ask for the area. The simplifier works on index ranges and keep flags of
 * its own instead.
 */
#include "engine/geometry.h"

#include "engine/rounding.h"
#include "engine/vectors.h"

#include <numbers>
#include <utility>

namespace polyra {

std::vector<vcTVector2> PolygonBuffer;
int32_t PolygonBufferCount = 0;

double WrapAngle2Pi(double A)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    // Floor, not truncation, brings negative angles up: -pi/2 is -0.25 turns, floors to -1 and
    // gives 3 pi/2.
    return A - vcFloorToInt32(A / twoPi) * twoPi;
}

double WrapAnglePi(double A)
{
    double a = WrapAngle2Pi(A);
    // The upper half of the turn moves down, so 3 pi/2 becomes -pi/2 and pi itself becomes -pi.
    if (a >= std::numbers::pi)
        a -= 2 * std::numbers::pi;
    return a;
}

double VectorAngleXY(double X, double Y) { return vcVector2Angle(vcVector2(X, Y)); }

double VectorAngleV(const vcTVector2& V) { return vcVector2Angle(V); }

double DirectionAngleXY(double X1, double Y1, double X2, double Y2) { return VectorAngleXY(X2 - X1, Y2 - Y1); }

double DirectionAngle(const vcTVector2& A, const vcTVector2& B) { return DirectionAngleXY(A.X, A.Y, B.X, B.Y); }

namespace {

// Reduces a cross product to its sign. Values from -Eps to Eps, both included, give 0, and so does
// not-a-number, since both comparisons fail.
int Sign(double D)
{
    if (D > Eps)
        return 1;
    if (D < -Eps)
        return -1;
    return 0;
}

}  // namespace

int Orient2D(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    // For (0,0), (1,0), (0,1) this is 0 * 0 - 1 * 1 = -1: the third point lies left.
    return Sign((X3 - X1) * (Y2 - Y1) - (X2 - X1) * (Y3 - Y1));
}

int Orient2Dv(const vcTVector2& P, const vcTVector2& A, const vcTVector2& B)
{
    return Sign(vcVector2Cross(vcVector2Subtract(A, P), vcVector2Subtract(B, P)));
}

bool LineIntersectionParamsXY(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                              double& T, double& U)
{
    // The cross product of the two directions, zero for parallel lines and also when either line
    // has no length. Testing it first keeps the divisions below away from zero.
    double d = (Y4 - Y3) * (X2 - X1) - (X4 - X3) * (Y2 - Y1);
    if (std::fabs(d) <= Eps)
        return false;
    // For (0,0)-(2,0) and (1,-1)-(1,3), d is 8, T is 4 / 8 = 0.5 and U is 2 / 8 = 0.25; both give
    // the point (1,0).
    T = ((X4 - X3) * (Y1 - Y3) - (Y4 - Y3) * (X1 - X3)) / d;
    U = ((X2 - X1) * (Y1 - Y3) - (Y2 - Y1) * (X1 - X3)) / d;
    return true;
}

bool LineIntersectionParams(const vcTVector2& A1, const vcTVector2& A2, const vcTVector2& B1, const vcTVector2& B2,
                            vcTVector2& Params)
{
    // The coordinates go in by value, so Params may be one of the input points.
    return LineIntersectionParamsXY(A1.X, A1.Y, A2.X, A2.Y, B1.X, B1.Y, B2.X, B2.Y, Params.X, Params.Y);
}

bool LineIntersectionPoint(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                           double& X, double& Y)
{
    double t, u;
    // On parallel lines X and Y keep the caller's values.
    if (!LineIntersectionParamsXY(X1, Y1, X2, Y2, X3, Y3, X4, Y4, t, u))
        return false;
    X = X1 + t * (X2 - X1);
    Y = Y1 + t * (Y2 - Y1);
    return true;
}

bool SegmentsIntersectXY(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                         double& T, double& U)
{
    if (!LineIntersectionParamsXY(X1, Y1, X2, Y2, X3, Y3, X4, Y4, T, U))
        return false;
    // The ends are compared exactly, without Eps. A false result may therefore come with T and U
    // written (lines cross outside) or untouched (parallel).
    return T >= 0 && T <= 1 && U >= 0 && U <= 1;
}

bool SegmentsIntersect(const vcTVector2& A1, const vcTVector2& A2, const vcTVector2& B1, const vcTVector2& B2,
                       vcTVector2& Params)
{
    return SegmentsIntersectXY(A1.X, A1.Y, A2.X, A2.Y, B1.X, B1.Y, B2.X, B2.Y, Params.X, Params.Y);
}

int LineCircleParams(double X1, double Y1, double X2, double Y2, double CX, double CY, double R, double& T1,
                     double& T2)
{
    double dx = X2 - X1, dy = Y2 - Y1;
    // Putting P1 + T (P2 - P1) into the circle's equation gives a T² + b T + c = 0. The two points
    // must differ, or a is 0 and there is no quadratic to solve.
    double a = dx * dx + dy * dy;
    double b = 2 * (dx * (X1 - CX) + dy * (Y1 - CY));
    double c = CX * CX + CY * CY + X1 * X1 + Y1 * Y1 - 2 * (CX * X1 + CY * Y1) - R * R;
    double disc = b * b - 4 * a * c;
    if (std::fabs(disc) <= Eps) {
        T1 = T2 = -b / (2 * a);
        return 0;
    }
    if (disc > 0) {
        double root = std::sqrt(disc);
        // As a is positive, T1 is the larger parameter, the crossing further towards P2. For
        // (0,0)-(1,0) and a circle of radius 1 around (3,0), a = 1, b = -6, c = 8 and disc = 4, so
        // T1 = 4 and T2 = 2.
        T1 = (-b + root) / (2 * a);
        T2 = (-b - root) / (2 * a);
        return 1;
    }
    return 2;
}

int CircleLineIntersection(double X1, double Y1, double X2, double Y2, double CX, double CY, double R, double& RX1,
                           double& RY1, double& RX2, double& RY2)
{
    double t1, t2;
    int code = LineCircleParams(X1, Y1, X2, Y2, CX, CY, R, t1, t2);
    // Code 2 leaves t1 and t2 unset, so the results are left untouched too. On a touch both points
    // are the same.
    if (code != 2) {
        RX1 = X1 + t1 * (X2 - X1);
        RY1 = Y1 + t1 * (Y2 - Y1);
        RX2 = X1 + t2 * (X2 - X1);
        RY2 = Y1 + t2 * (Y2 - Y1);
    }
    return code;
}

namespace {

// The foot parameter of P on the line P1 + T (P2 - P1); 0 for a zero-length line.
double FootParam(double PX, double PY, double X1, double Y1, double X2, double Y2)
{
    double dx = X2 - X1, dy = Y2 - Y1;
    double l = dx * dx + dy * dy;
    // With T = 0 the callers measure the distance to the first point instead of dividing by zero.
    if (l == 0)
        return 0;
    // The projection onto the direction over its squared length: (3,4) on (0,0)-(2,0) gives 6 / 4
    // = 1.5.
    return ((PX - X1) * dx + (PY - Y1) * dy) / l;
}

}  // namespace

double PointLineDistanceParam(double PX, double PY, double X1, double Y1, double X2, double Y2, double& T)
{
    T = FootParam(PX, PY, X1, Y1, X2, Y2);
    return vcHypot(PX - (X1 + T * (X2 - X1)), PY - (Y1 + T * (Y2 - Y1)));
}

double PointLineDistance(double PX, double PY, double X1, double Y1, double X2, double Y2)
{
    double t;
    return PointLineDistanceParam(PX, PY, X1, Y1, X2, Y2, t);
}

double PointSegmentDistanceParamXY(double PX, double PY, double X1, double Y1, double X2, double Y2, double& T)
{
    T = FootParam(PX, PY, X1, Y1, X2, Y2);
    double fx, fy;
    // Beyond an end the nearest point is that end, but T stays unclamped so the caller can tell.
    // For (3,4) and (0,0)-(2,0), T is 1.5 and the distance runs to (2,0), about 4.12, where the
    // whole line would give 4.
    if (T < 0) {
        fx = X1;
        fy = Y1;
    } else if (T > 1) {
        fx = X2;
        fy = Y2;
    } else {
        fx = X1 + T * (X2 - X1);
        fy = Y1 + T * (Y2 - Y1);
    }
    return vcHypot(PX - fx, PY - fy);
}

double PointSegmentDistanceXY(double PX, double PY, double X1, double Y1, double X2, double Y2)
{
    double t;
    return PointSegmentDistanceParamXY(PX, PY, X1, Y1, X2, Y2, t);
}

double PointSegmentDistance(const vcTVector2& P, const vcTVector2& A, const vcTVector2& B)
{
    return PointSegmentDistanceXY(P.X, P.Y, A.X, A.Y, B.X, B.Y);
}

// C must not be 0: a plane parallel to the third axis has no single value at (U, V).
double PlaneValueAt(double U, double V, double A, double B, double C, double D) { return -(A * U + B * V + D) / C; }

double TriangleHeightAt(double U, double V, double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                        double X3, double Y3, double Z3)
{
    // The coefficients of the plane a x + b y + c z + d = 0 through the corners. c is twice the
    // signed area of the triangle seen along the third axis, so the corners must not be collinear
    // in that view.
    double a = Y1 * (Z2 - Z3) + Y2 * (Z3 - Z1) + Y3 * (Z1 - Z2);
    double b = Z1 * (X2 - X3) + Z2 * (X3 - X1) + Z3 * (X1 - X2);
    double c = X1 * (Y2 - Y3) + X2 * (Y3 - Y1) + X3 * (Y1 - Y2);
    double d = -(X1 * (Y2 * Z3 - Y3 * Z2) + X2 * (Y3 * Z1 - Y1 * Z3) + X3 * (Y1 * Z2 - Y2 * Z1));
    return PlaneValueAt(U, V, a, b, c, d);
}

bool PointInTriangle(double PX, double PY, double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    // Twice the signed area. Dividing by it makes the weights independent of the winding, because
    // reversing the corners flips both signs.
    double area = (X2 - X1) * (Y3 - Y1) - (X3 - X1) * (Y2 - Y1);
    double a1x = X1 - PX, a1y = Y1 - PY, a2x = X2 - PX, a2y = Y2 - PY, a3x = X3 - PX, a3y = Y3 - PY;
    // Each weight is the share of the triangle opposite its corner, and together they make 1. In
    // (0,0), (4,0), (0,4) the point (1,1) gets 0.5, 0.25 and 0.25; a negative weight means beyond
    // that edge.
    double w1 = (a2x * a3y - a2y * a3x) / area;
    double w2 = (a3x * a1y - a3y * a1x) / area;
    double w3 = (a1x * a2y - a1y * a2x) / area;
    // A not-a-number weight (a triangle without area) does not count as below.
    return !(w1 < -Eps || w2 < -Eps || w3 < -Eps);
}

bool PointInTriangleV(const vcTVector2& P, const vcTVector2& A, const vcTVector2& B, const vcTVector2& C)
{
    return PointInTriangle(P.X, P.Y, A.X, A.Y, B.X, B.Y, C.X, C.Y);
}

// Storage stays for the next polygon, so entries from the count on are stale.
void ClearPolygonBuffer() { PolygonBufferCount = 0; }

void AddToPolygonBuffer(double X, double Y)
{
    if (PolygonBufferCount >= static_cast<int32_t>(PolygonBuffer.size()))
        PolygonBuffer.resize(PolygonBuffer.size() + 256);
    PolygonBuffer[PolygonBufferCount++] = vcVector2(X, Y);
}

void TrimPolygonBuffer()
{
    // Cuts the stale entries so that size and count agree; the next add then grows the buffer
    // again.
    PolygonBuffer.resize(PolygonBufferCount);
    PolygonBuffer.shrink_to_fit();
}

double PolygonBufferArea()
{
    double sum = 0;
    for (int32_t i = 0; i < PolygonBufferCount; ++i) {
        const vcTVector2& a = PolygonBuffer[i];
        // The remainder joins the last corner to the first. An empty buffer skips the loop, so
        // there is no remainder by zero, and one or two points cancel to 0.
        const vcTVector2& b = PolygonBuffer[(i + 1) % PolygonBufferCount];
        // The unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0, and half of that is 1.
        sum += a.X * b.Y - b.X * a.Y;
    }
    return sum / 2;
}

void DouglasPeuckerSimplify(const vcTArrayOfVector2& Points, vcTArrayOfVector2& Result, double Tolerance)
{
    size_t n = Points.size();
    if (n == 0) {
        Result.clear();
        return;
    }
    std::vector<char> keep(n, 0);
    // Both ends always stay; for a single point they are the same entry.
    keep[0] = keep[n - 1] = 1;
    // The stretches still to simplify, walked with an explicit stack so that
    // a long polyline cannot exhaust the call stack.
    std::vector<std::pair<size_t, size_t>> stretches;
    if (n > 2)
        stretches.emplace_back(0, n - 1);
    while (!stretches.empty()) {
        auto [first, last] = stretches.back();
        stretches.pop_back();
        // Starting at Tolerance means only points strictly further away can become the pivot.
        double best = Tolerance;
        size_t pivot = 0;
        for (size_t i = first + 1; i < last; ++i) {
            double d = PointSegmentDistance(Points[i], Points[first], Points[last]);
            if (d > best) {
                best = d;
                pivot = i;
            }
        }
        // 0 can mean none found, because candidates start at first + 1 and so are at least 1.
        if (pivot == 0)
            continue;
        keep[pivot] = 1;
        // A stretch of two neighbours has nothing between them to test. With (0,0), (1,1), (2,2),
        // (3,0) and Tolerance 0.5 the pivot is (2,2); only the left part is pushed, and there
        // (1,1) lies on the segment and is dropped.
        if (pivot - first > 1)
            stretches.emplace_back(first, pivot);
        if (last - pivot > 1)
            stretches.emplace_back(pivot, last);
    }
    // Sized before the copy, as the loop below writes by index.
    if (&Result != &Points)
        Result.resize(n);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            Result[k++] = Points[i];
    Result.resize(k);
}

}  // namespace polyra
