// THoriz: the corners of neighbouring accesses. Accesses close together on
// one main road are found by comparing the stations of their corner points;
// two accesses that share a secondary road get their facing corner arcs
// trimmed so that they meet on the common circle point.
#include "geometry/circle_geometry.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

// a - b taken the short way round a closed road of length L: when the two
// stations lie more than half the road apart, the smaller moves one period
// on.
double ShortWayRound(double a, double b, double L)
{
    if (std::isfinite(L) && L > 0 && std::abs(b - a) > L / 2) {
        if (a < b)
            a += L;
        else
            b += L;
    }
    return a - b;
}

double MainStation(const TRoad& main, TRealPoint P) { return main.KmPosOfPoint(P); }

// The access's own corner point on the main road in quarter q: the
// recomputed one when the quarter carries an access corner (Main), else
// the first computed one (MainOrig); Swap takes the other of the two.
TRealPoint CornerPoint(const TIntersection& x, const TQuarterRec& R, int q, bool Swap)
{
    const bool corner = x.ConnectedAndCorner(q);
    return corner != Swap ? R.Main[q] : R.MainOrig[q];
}

int Opposite(int q) { return q <= 2 ? q + 2 : q - 2; }

// Whether direction x lies strictly inside the counter-clockwise arc from
// a1 to a2.
bool StrictlyBetween(double x, double a1, double a2)
{
    auto norm = [](double a) {
        a = std::fmod(a, 360.0);
        return a < 0 ? a + 360.0 : a;
    };
    const double d = norm(x - a1);
    const double span = norm(a2 - a1);
    return d > 0 && d < span;
}

bool Finite(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); }

}  // namespace

double THoriz::AccessCornerOverlap(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                                   const TQuarterRec& RB, int qa, int qb) const
{
    const TRoad* main = A.MainRoad();
    if (!main)
        return Undefined;
    const double kA = MainStation(*main, CornerPoint(A, RA, qa, false));
    const double kB = MainStation(*main, CornerPoint(B, RB, qb, false));
    return ShortWayRound(kA, kB, main->EndXth());
}

double THoriz::AccessCornerReachesFar(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                                      const TQuarterRec& RB, int qa, int qb) const
{
    const TRoad* main = A.MainRoad();
    if (!main)
        return Undefined;
    const double kA = MainStation(*main, CornerPoint(A, RA, qa, true));
    const double kB = MainStation(*main, RB.Main[Opposite(qb)]);
    return ShortWayRound(kA, kB, main->EndXth());
}

double THoriz::AccessFarReachesCorner(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                                      const TQuarterRec& RB, int qa, int qb) const
{
    const TRoad* main = A.MainRoad();
    if (!main)
        return Undefined;
    const double kA = MainStation(*main, RA.Main[Opposite(qa)]);
    const double kB = MainStation(*main, CornerPoint(B, RB, qb, true));
    return ShortWayRound(kA, kB, main->EndXth());
}

std::vector<TIntersection*> THoriz::GetOverlappedIntersections_Connected(const TIntersection& myIntersection) const
{
    std::vector<TIntersection*> result;
    if (!myIntersection.Calculated)
        return result;
    const TRoad* main = myIntersection.MainRoad();
    if (!main)
        return result;
    const std::vector<TIntersection*> list = GetIntersectionsWithMainRoad_Connected(main);
    const size_t n = list.size();
    // The last access neighbours the first only round a closed road: on an
    // open one the last lies past the first, which would read as overlap.
    const size_t pairs = main->IsRoadClosed() ? n : (n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < pairs; ++i) {
        TIntersection* a = list[i];
        TIntersection* b = list[(i + 1) % n];
        if (a == b || !a->Calculated || !b->Calculated)
            continue;
        if (a != &myIntersection && b != &myIntersection)
            continue;
        const int qa = a->QuarterActive(4) ? 4 : 3;
        const double m = AccessCornerOverlap(*a, *b, a->ROdo, b->ROdo, qa, qa - 2);
        if (!(m > 0))
            continue;
        TIntersection* other = a == &myIntersection ? b : a;
        if (std::find(result.begin(), result.end(), other) == result.end())
            result.push_back(other);
    }
    return result;
}

void THoriz::SmoothSecondaryOverlap_Connected(const TRoad& Road, const TIntersection& Inter1,
                                              const TIntersection& Inter2, int Side, TQuarterRec& R1,
                                              TQuarterRec& R2) const
{
    const int q1 = Inter1.QuarterFromSecSideSign(Side, 1);
    const int q2 = Inter2.QuarterFromSecSideSign(Side, -1);
    // Only when the first access's corner reaches past the second's.
    const double k1 = Road.KmPosOfPoint(R1.Sec[q1]);
    const double k2 = Road.KmPosOfPoint(R2.Sec[q2]);
    if (!(k1 > k2))
        return;
    const double r1 = R1.R[q1], r2 = R2.R[q2];
    if (!(std::isfinite(r1) && std::isfinite(r2) && r1 > 0 && r2 > 0) || !Finite(R1.Center[q1]) ||
        !Finite(R2.Center[q2]))
        return;
    TRealPoint p, q;
    if (CirclesIntersection(R1.Center[q1], R2.Center[q2], r1, r2, p, q) != 2)
        return;
    const TRealPoint mid{(R1.Sec[q1].xi + R2.Sec[q2].xi) / 2, (R1.Sec[q1].yi + R2.Sec[q2].yi) / 2};
    const TRealPoint P =
        std::hypot(p.xi - mid.xi, p.yi - mid.yi) <= std::hypot(q.xi - mid.xi, q.yi - mid.yi) ? p : q;
    TRealPoint c1, c2;
    double a1s = 0, a1e = 0, a2s = 0, a2e = 0;
    const bool ok1 = ArcCenterFrom2Points(R1.Main[q1], P, r1, q1 == 1 || q1 == 4, c1, a1s, a1e);
    const bool ok2 = ArcCenterFrom2Points(R2.Main[q2], P, r2, q2 == 1 || q2 == 4, c2, a2s, a2e);
    if (Side > 0) {
        if (ok1 && StrictlyBetween(a1s, R1.A1[q1], R1.A2[q1]))
            R1.A1[q1] = a1s;
        if (ok2 && StrictlyBetween(a2e, R2.A1[q2], R2.A2[q2]))
            R2.A2[q2] = a2e;
    } else {
        if (ok1 && StrictlyBetween(a1e, R1.A1[q1], R1.A2[q1]))
            R1.A2[q1] = a1e;
        if (ok2 && StrictlyBetween(a2s, R2.A1[q2], R2.A2[q2]))
            R2.A1[q2] = a2s;
    }
}

void THoriz::FixOverlaps_OnSec_Connected()
{
    for (const auto& road : RoadList) {
        TIntersection* i1 = nullptr;
        TIntersection* i2 = nullptr;
        if (GetIntersectionsWithSecRoad_Connected(road.get(), i1, i2) != 2 || !i1 || !i2 || i1 == i2)
            continue;
        if (!i1->DoCutParLines && !i2->DoCutParLines)
            continue;
        if (i2->SecXth < i1->SecXth)
            std::swap(i1, i2);
        for (int side : {-1, 1}) {
            SmoothSecondaryOverlap_Connected(*road, *i1, *i2, side, i1->ROdo, i2->ROdo);
            SmoothSecondaryOverlap_Connected(*road, *i1, *i2, side, i1->RKat, i2->RKat);
            SmoothSecondaryOverlap_Connected(*road, *i1, *i2, side, i1->RLea, i2->RLea);
        }
        i1->CutParlines(2);
        i2->CutParlines(2);
    }
}

}  // namespace vialtro
