// Arcs of a turning path that touch the offset lines of curved roads, found
// on their tangent polygon.
#include "geometry/plane_geometry.h"
#include "road/intersection_island_tools.h"
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>

namespace vialtro {

using island_tools::Finite;
using island_tools::Towards;

namespace {

constexpr double FitTolerance = 1e-6;

// The point of the road's offset line at the station and the tangent
// direction there that points back towards the vertex (the azimuth turned
// when the touching point lies ahead of the vertex in stations).
bool OffsetPoint(const TRoad& road, double s, double off, int dir, TRealPoint& P, double& back)
{
    // The vertex index starts at -1, so a value still negative after the call means that no point
    // was found. P and back are set only on success.
    int koryfi = -1, element = -1;
    double x = 0, y = 0;
    const double az = road.PointPerpToAxis(s, off, x, y, koryfi, element, 0);
    if (koryfi < 0 || az == Undefined || !std::isfinite(az) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    P = {x, y};
    // The azimuth follows rising stations. For a touching point ahead of the vertex, an azimuth of
    // 30 becomes 210, which leads back to it.
    back = dir > 0 ? az + 180 : az;
    return true;
}

// The meeting point of the line from A along direction aA with the line from
// B along aB (the segments 3 T long, their lines infinite); false, with C
// undefined, when the lines are parallel.
bool MeetTangents(TRealPoint A, double aA, TRealPoint B, double aB, double T, TRealPoint& C)
{
    // A tangent length of zero, as with R = 0, would shrink both segments to points without
    // direction, so length 1 replaces it.
    const double len = T > 1e-9 ? 3 * T : 1.0;
    const TRealPoint A2 = PolarPoint(A, len, aA), B2 = PolarPoint(B, len, aB);
    // This is the sine of the angle between the two directions. It is tested apart from the
    // crossing routine's result, so nearly parallel lines are refused whatever that routine
    // returns.
    const double cross = std::cos(DegToRad(aA)) * std::sin(DegToRad(aB)) - std::sin(DegToRad(aA)) * std::cos(DegToRad(aB));
    double x = Undefined, y = Undefined;
    SegmentsCrossPointXY(A.xi, A.yi, A2.xi, A2.yi, B.xi, B.yi, B2.xi, B2.yi, 1e-6, x, y);
    if (std::abs(cross) < 1e-12 || x == Undefined || y == Undefined || !std::isfinite(x) || !std::isfinite(y)) {
        C = {Undefined, Undefined};
        return false;
    }
    C = {x, y};
    return true;
}

// 180 less the angle at C between C->A and C->B.
double Deflection(TRealPoint A, TRealPoint C, TRealPoint B) { return 180 - AngleAtVertex(A, C, B); }

bool ValidTangent(double T) { return std::isfinite(T) && T >= 0; }

}  // namespace

// Finds the arc of radius R touching both offset lines by repeatedly correcting the tangent vertex
// C. C must hold a starting guess; A and B need none. Once C is accepted, every exit writes the
// points back, so after a false result they hold the last state reached.
bool FitArcBetweenRoadEdges(const TIntersection& x, int DirMain, int DirSec, double R, double& Ax, double& Ay,
                            double& Cx, double& Cy, double& Bx, double& By, double OffMain, double OffSec)
{
    const TRoad* M = x.MainRoad();
    const TRoad* S = x.SecRoad();
    if (!M || !S || !std::isfinite(R) || R < 0 || !std::isfinite(OffMain) || !std::isfinite(OffSec))
        return false;
    TRealPoint A{Ax, Ay}, B{Bx, By}, C{Cx, Cy};
    const auto out = [&] {
        Ax = A.xi, Ay = A.yi, Bx = B.xi, By = B.yi, Cx = C.xi, Cy = C.yi;
    };
    if (!Finite(C))
        return false;
    const double mEnd = M->EndXth(), sEnd = S->EndXth();
    // A deflection of 90 makes the first tangent length equal to R. Later passes use the measured
    // angle: R = 12 with 60 degrees gives 12 * tan 30 = 6.93.
    double delta = 90;
    for (int pass = 0; pass < 5; ++pass) {
        const double T = R * std::tan(DegToRad(delta / 2));
        if (!ValidTangent(T))
            return out(), false;
        const double sM = M->KmPosOfPoint(C), sS = S->KmPosOfPoint(C);
        if (sM == Undefined || sS == Undefined)
            return out(), false;
        // The coarse passes step T along the stations from C's own station: 100 with T = 12 and
        // direction -1 gives 88. Leaving either road ends the fit.
        const double tM = sM + DirMain * T, tS = sS + DirSec * T;
        if (tM < 0 || tM > mEnd || tS < 0 || tS > sEnd)
            return out(), false;
        double aA = 0, aB = 0;
        if (!OffsetPoint(*M, tM, OffMain, DirMain, A, aA) || !OffsetPoint(*S, tS, OffSec, DirSec, B, aB))
            return out(), false;
        if (!MeetTangents(A, aA, B, aB, T, C))
            return out(), false;
        delta = Deflection(A, C, B);
    }
    // On a curved road a distance in stations differs from the straight tangent length. These
    // passes therefore measure T on the tangents themselves and project back onto the roads, which
    // needs the A and B of the coarse passes.
    for (int pass = 5; pass <= 31; ++pass) {
        const double T = R * std::tan(DegToRad(delta / 2));
        if (!ValidTangent(T))
            return out(), false;
        double aA = 0, aB = 0;
        const double sA = M->KmPosOfPoint(Towards(C, A, T)), sB = S->KmPosOfPoint(Towards(C, B, T));
        if (sA == Undefined || sB == Undefined || !OffsetPoint(*M, sA, OffMain, DirMain, A, aA) ||
            !OffsetPoint(*S, sB, OffSec, DirSec, B, aB))
            return out(), false;
        if (!MeetTangents(A, aA, B, aB, T, C))
            return out(), false;
        delta = Deflection(A, C, B);
        // Once both tangents from C are as long as T, a circle of radius R touches both lines at A
        // and B.
        if (std::abs(PointDistance(C, A) - T) < FitTolerance && std::abs(PointDistance(C, B) - T) < FitTolerance)
            break;
    }
    out();
    return true;
}

// Passes the coordinates by reference, so the points are updated in place.
bool FitArcBetweenRoadEdges(const TIntersection& x, int DirMain, int DirSec, double R, TRealPoint& A, TRealPoint& C,
                            TRealPoint& B, double OffMain, double OffSec)
{
    return FitArcBetweenRoadEdges(x, DirMain, DirSec, R, A.xi, A.yi, C.xi, C.yi, B.xi, B.yi, OffMain, OffSec);
}

// Fits an arc between one road's offset line and the straight line from C through P. With ThroughP
// the radius is derived so that the arc ends at P, and R is output only; otherwise R is given and
// stays unchanged. A, B and C are worked on directly, so they may have changed even when the
// result is false.
bool FitPointOnRoadEdge(const TRoad& road, int Dir, TRealPoint P, double& R, TRealPoint& A, TRealPoint& C,
                        TRealPoint& B, double Off, bool ThroughP)
{
    if (!Finite(C) || !Finite(P) || !std::isfinite(Off) || (!ThroughP && (!std::isfinite(R) || R < 0)))
        return false;
    // The bearing is taken once, so C only slides along its original line through P.
    const double phi = PointBearing(C, P);
    if (phi == NoDirection)
        return false;
    const double end = road.EndXth();
    // With ThroughP the radius changes along with the angle in each pass, so more passes are
    // allowed.
    const int coarse = ThroughP ? 10 : 5;
    const int total = ThroughP ? 100 : 30;
    double delta = 90;
    double radius = R;
    for (int pass = 0; pass < total; ++pass) {
        const double half = std::tan(DegToRad(delta / 2));
        if (ThroughP) {
            // Written as a negation so that NaN is refused too; it also guards the division below.
            if (!(half > 1e-12))
                return false;
            // Makes T equal the distance from C to P, which puts B on P. At distance 8, a
            // deflection of 90 gives radius 8, and 60 gives 8 / 0.577 = 13.86.
            radius = PointDistance(P, C) / half;
        }
        const double T = radius * half;
        if (!ValidTangent(T) || !std::isfinite(radius))
            return false;
        double s = Undefined;
        if (pass < coarse) {
            const double sC = road.KmPosOfPoint(C);
            if (sC == Undefined)
                return false;
            s = sC + Dir * T;
            if (s < 0 || s > end)
                return false;
        } else {
            // Uses A from the pass before, so it cannot run until a coarse pass has set it.
            s = road.KmPosOfPoint(Towards(C, A, T));
            if (s == Undefined)
                return false;
        }
        double aA = 0;
        if (!OffsetPoint(road, s, Off, Dir, A, aA))
            return false;
        B = PolarPoint(C, T, phi);
        if (!MeetTangents(A, aA, B, phi, T, C))
            return false;
        delta = Deflection(A, C, B);
        if (ThroughP)
            R = radius;
        // Convergence is tested only after the coarse passes, whose touching points come from
        // stations rather than from the tangent.
        if (pass >= coarse && std::abs(PointDistance(A, C) - T) < FitTolerance &&
            std::abs(PointDistance(B, C) - T) < FitTolerance)
            break;
    }
    return true;
}

}  // namespace vialtro
