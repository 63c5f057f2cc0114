// THoriz: the corners of neighbouring accesses. Accesses close together on
// one main road are found by comparing the stations of their corner points
// and get their facing corners trimmed where the corner lines cross; two
// accesses that share a secondary road get their facing corner arcs
// trimmed so that they meet on the common circle point.
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

bool Finite(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi) && p.xi != Undefined; }

// One element of a corner line: an arc (centre, radius, counter-clockwise
// from A1 to A2), a clothoid or a straight from P1 to P2.
struct TCornerItem {
    int Kind = -1;  // 0 arc, 1 clothoid, 2 straight, -1 none
    TRealPoint C{}, P1{}, P2{};
    double R = -1, A1 = 0, A2 = 0;
    KlothItemType K{};
};

bool FiniteReal(double v) { return std::isfinite(v) && v != Undefined; }

// Element Item (1 or 2) of quarter q's corner on the line of record Rec;
// Kind -1 when the corner has no such element or its values are not
// usable.
TCornerItem CornerItem(TIntersection& x, const TQuarterRec& Rec, int q, int Item)
{
    TCornerItem e;
    int count = 0;
    const int kind = Item == 1 ? x.FirstItemofParLine(q, Rec, count) : x.SecondItemofParLine(q, Rec);
    bool ok = false;
    switch (kind) {
        case 0:
            if (Item == 1)
                x.GetFirstCycle(Rec, q, e.R, e.A1, e.A2, e.C);
            else
                x.GetSecondCycle(Rec, q, e.R, e.A1, e.A2, e.C);
            ok = FiniteReal(e.R) && e.R > 0 && Finite(e.C) && FiniteReal(e.A1) && FiniteReal(e.A2);
            break;
        case 1:
            x.FillParams(Rec, q, x.isNormalOrder(q));
            e.K = *x.Params;
            ok = std::isfinite(e.K.AParam) && e.K.AParam > 0 && std::isfinite(e.K.Xstart) &&
                 std::isfinite(e.K.Ystart) && std::isfinite(e.K.XStop) && std::isfinite(e.K.YStop);
            break;
        case 2:
            e.P1 = Rec.Main[q];
            e.P2 = Rec.Main2[q];
            ok = Finite(e.P1) && Finite(e.P2) && !PointsCoincide(e.P1, e.P2, 1e-6);
            break;
        default: break;
    }
    e.Kind = ok ? kind : -1;
    return e;
}

// How many elements quarter q's corner has on the line (0 when none).
int CornerItemCount(const TIntersection& x, const TQuarterRec& Rec, int q)
{
    int count = 0;
    return x.FirstItemofParLine(q, Rec, count) < 0 ? 0 : count;
}

bool OnArc(const TCornerItem& a, TRealPoint P) { return AngleBetweenTol(a.A2, a.A1, PointBearing(a.C, P)); }

bool NearSegment(TRealPoint P1, TRealPoint P2, TRealPoint P)
{
    TRealPoint foot;
    double dist = 0;
    ProjectOnSegment(P1, P2, P, dist, foot);
    return PointDistance(foot, P) < 1e-3;
}

// The first point where a straight meets an arc within both.
bool StraightCrossArc(const TCornerItem& s, const TCornerItem& a, TRealPoint& P)
{
    double ax = Undefined, ay = Undefined, bx = Undefined, by = Undefined;
    if (!SegmentCirclePoints(s.P1.xi, s.P1.yi, s.P2.xi, s.P2.yi, a.C.xi, a.C.yi, a.R, ax, ay, bx, by))
        return false;
    for (const TRealPoint c : {TRealPoint{ax, ay}, TRealPoint{bx, by}}) {
        if (c.xi != Undefined && OnArc(a, c)) {
            P = c;
            return true;
        }
    }
    return false;
}

// Where two corner elements cross; the length along a clothoid to the
// point in la / lb (-1 otherwise).
bool ItemsCross(const TCornerItem& a, const TCornerItem& b, TRealPoint& P, double& la, double& lb)
{
    la = lb = -1;
    if (a.Kind < 0 || b.Kind < 0)
        return false;
    if (a.Kind == 0 && b.Kind == 0)
        return ArcsIntersection(a.C, b.C, a.R, b.R, a.A1, a.A2, b.A1, b.A2, P) == 1;
    if (a.Kind == 2 && b.Kind == 2) {
        bool on1 = false, on2 = false;
        return SegmentsIntersection(a.P1, a.P2, b.P1, b.P2, P, on1, on2) && on1 && on2;
    }
    if (a.Kind == 2 && b.Kind == 0)
        return StraightCrossArc(a, b, P);
    if (a.Kind == 0 && b.Kind == 2)
        return StraightCrossArc(b, a, P);
    if (a.Kind == 1 && b.Kind == 1)
        return FindClothCrossCloth(a.K, b.K, P, la, lb);
    if (a.Kind == 1 || b.Kind == 1) {
        const TCornerItem& k = a.Kind == 1 ? a : b;
        const TCornerItem& o = a.Kind == 1 ? b : a;
        double& l = a.Kind == 1 ? la : lb;
        bool found = false;
        if (o.Kind == 2)
            found = FindLineCrossCloth_Opt(o.P1, o.P2, k.K, P, l) && NearSegment(o.P1, o.P2, P);
        else
            found = FindClothCrossCycle(k.K, o.C, o.R, o.A1, o.A2, P, l);
        if (!found)
            l = -1;
        return found;
    }
    return false;
}

// A noted corner direction applied to quarter q of Rec on its start or end
// side, by the quarter's corner type and order; Item is the element hit.
void ApplyCornerAngle(const TIntersection& x, TQuarterRec& Rec, int q, double a, bool Start, int Item)
{
    const int t = x.Options[q].QuarterType;
    const bool normal = x.isNormalOrder(q);
    if (t == 0 || t == 3 || t == 4) {
        if (a > 0)
            (Start ? Rec.A1[q] : Rec.A2[q]) = a;
    } else if (t == 5 || ((t == 1 || t == 2) && Item == 2)) {
        if (Start == normal)
            Rec.A12[q] = Rec.A11[q] = a;
        else
            Rec.A23[q] = Rec.A33[q] = a;
    } else if (t == 1 || t == 2) {
        (Start == normal ? Rec.A11[q] : Rec.A12[q]) = a;
    }
}

// The corner arc of quarter q in Rec crossed with the other access's
// secondary line of LineId on the side of its quarter qo: the arc then ends
// at the crossing (its end for the second access of the pair, AtEnd, its
// start for the first), and the other corner's secondary point moves there.
void TrimAtOtherSecondary(TQuarterRec& Rec, int q, bool ArcSide, bool AtEnd, const TIntersection& Other,
                          TQuarterRec& ROther, int qo, int LineId)
{
    const double r = Rec.R[q];
    const TRealPoint C = Rec.Center[q];
    if (!(FiniteReal(r) && r > 2) || !Finite(C) || !FiniteReal(Rec.A1[q]) || !FiniteReal(Rec.A2[q]))
        return;
    // Not when the other corner lies inside this corner's circle.
    if (PointDistance(C, ROther.Main[qo]) < r || PointDistance(C, ROther.Sec[qo]) < r)
        return;
    const TRoad* sec = Other.SecRoad();
    const TParLine* line = sec ? sec->ParLineByID(LineId * Other.SecRoadSign(qo)) : nullptr;
    if (!line)
        return;
    TRealPoint P;
    if (FindParlineCrossArc(line, r, Rec.A1[q], Rec.A2[q], C, P) == Undefined || !Finite(P))
        return;
    TRealPoint c;
    double start = 0, end = 0;
    if (!Finite(Rec.Sec[q]) || !ArcCenterFrom2Points(P, Rec.Sec[q], r, ArcSide, c, start, end))
        return;
    if (PointDistance(c, C) > 0.01)
        return;
    if (AtEnd)
        Rec.A2[q] = end;
    else
        Rec.A1[q] = start;
    ROther.Sec[qo] = P;
    ROther.A2[qo] = ROther.A1[qo];
}

std::string OverlapLineName(int LineId)
{
    switch (LineId) {
        case 51: return TranslateText("Οδόστρωμα");
        case 101: return TranslateText("Κατάστρωμα");
        case 245: return TranslateText("ΛΕΑ");
        default: return "-";
    }
}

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

bool THoriz::FindCornerPolylineCrossing(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                                        const TQuarterRec& RB, int qa, int qb, int& SegA, int& SegB) const
{
    SegA = SegB = -1;
    const auto polyline = [](const TIntersection& x, const TQuarterRec& R, int q) {
        std::vector<TRealPoint> pts;
        const int n = CornerItemCount(x, R, q);
        if (n == 0)
            return pts;
        pts.push_back(R.Main[q]);
        if (n >= 2)
            pts.push_back(R.Main2[q]);
        if (n >= 3)
            pts.push_back(R.Sec2[q]);
        pts.push_back(R.Sec[q]);
        return pts;
    };
    const std::vector<TRealPoint> pa = polyline(A, RA, qa);
    const std::vector<TRealPoint> pb = polyline(B, RB, qb);
    const auto usable = [](TRealPoint p1, TRealPoint p2) {
        return Finite(p1) && Finite(p2) && !PointsCoincide(p1, p2, 1e-6);
    };
    for (size_t i = 1; i < pa.size(); ++i) {
        if (!usable(pa[i - 1], pa[i]))
            continue;
        for (size_t j = 1; j < pb.size(); ++j) {
            if (!usable(pb[j - 1], pb[j]))
                continue;
            TRealPoint P;
            bool on1 = false, on2 = false;
            if (SegmentsIntersection(pa[i - 1], pa[i], pb[j - 1], pb[j], P, on1, on2) && on1 && on2) {
                SegA = static_cast<int>(i);
                SegB = static_cast<int>(j);
                return true;
            }
        }
    }
    return false;
}

THoriz::TCornerCrossing THoriz::FindCornerCrossing(TIntersection& A, TIntersection& B, const TQuarterRec& RA,
                                                   const TQuarterRec& RB, int qa, int qb) const
{
    TCornerCrossing X;
    const int na = CornerItemCount(A, RA, qa), nb = CornerItemCount(B, RB, qb);
    if (na == 0 || nb == 0)
        return X;
    FindCornerPolylineCrossing(A, B, RA, RB, qa, qb, X.SegA, X.SegB);
    const TCornerItem a1 = CornerItem(A, RA, qa, 1), b1 = CornerItem(B, RB, qb, 1);
    const TCornerItem a2 = na > 1 ? CornerItem(A, RA, qa, 2) : TCornerItem{};
    const TCornerItem b2 = nb > 1 ? CornerItem(B, RB, qb, 2) : TCornerItem{};
    // The element pairs in the order they are tried; a second element takes
    // part only as an arc, and against several elements a single one only
    // arc with arc.
    struct TPair {
        const TCornerItem* a;
        const TCornerItem* b;
        int ia, ib;
        bool arcsOnly;
    };
    std::vector<TPair> pairs{{&a1, &b1, 1, 1, false}};
    if (na == 1 && nb > 1)
        pairs.push_back({&a1, &b2, 1, 2, true});
    else if (na > 1 && nb == 1)
        pairs.push_back({&a2, &b1, 2, 1, true});
    else if (na > 1 && nb > 1) {
        pairs.push_back({&a2, &b2, 2, 2, false});
        pairs.push_back({&a2, &b1, 2, 1, false});
        pairs.push_back({&a1, &b2, 1, 2, false});
    }
    for (const TPair& p : pairs) {
        if (p.ia == 2 && p.a->Kind != 0)
            continue;
        if (p.ib == 2 && p.b->Kind != 0)
            continue;
        if (p.arcsOnly && (p.a->Kind != 0 || p.b->Kind != 0))
            continue;
        TRealPoint P;
        double la = -1, lb = -1;
        if (!ItemsCross(*p.a, *p.b, P, la, lb) || !Finite(P))
            continue;
        X.Found = true;
        X.P = P;
        X.ItemA = p.ia;
        X.ItemB = p.ib;
        X.KindA = p.a->Kind;
        X.KindB = p.b->Kind;
        X.AngleA = p.a->Kind == 0 ? AngleOfVector(P.xi - p.a->C.xi, P.yi - p.a->C.yi) : -1;
        X.AngleB = p.b->Kind == 0 ? AngleOfVector(P.xi - p.b->C.xi, P.yi - p.b->C.yi) : -1;
        X.LengthA = p.a->Kind == 1 ? la : -1;
        X.LengthB = p.b->Kind == 1 ? lb : -1;
        break;
    }
    return X;
}

void THoriz::FixNeighbourAccessOverlap(int qa, int qb, bool Flip, TIntersection& A, TIntersection& B, int LineId,
                                       bool WrapPair, TQuarterRec& RA, TQuarterRec& RB)
{
    const TRoad* main = A.MainRoad();
    if (!main)
        return;
    const double m = AccessCornerOverlap(A, B, RA, RB, qa, qb);
    if (m == Undefined || !(m >= 0))
        return;
    const std::string lineName = OverlapLineName(LineId);
    const double L = main->EndXth();
    if (!WrapPair) {
        const double far1 = AccessCornerReachesFar(A, B, RA, RB, qa, qb);
        const double far2 = AccessFarReachesCorner(A, B, RA, RB, qa, qb);
        if ((far1 > 0 && far1 < L / 2) || (far2 > 0 && far2 < L / 2)) {
            A.SaveMessage(3, TranslateTextFmt("Υπερκάλυψη γειτονικών προσβάσεων: %s %s στην γραμμή %s.",
                                              {A.Name, B.Name, lineName}));
            return;
        }
    }
    bool cA = A.ConnectedAndCorner(qa), cB = B.ConnectedAndCorner(qb);
    const bool sA = (qa == 1 || qa == 4) != cA;
    const bool sB = (qb == 1 || qb == 4) != cB;
    if (Flip) {
        cA = !cA;
        cB = !cB;
    }
    const TCornerCrossing X = FindCornerCrossing(A, B, RA, RB, qa, qb);
    std::optional<double> angleA, angleB;
    bool startA = false, startB = false;
    if (X.Found) {
        if (X.KindA == 2)
            RA.Main[qa] = X.P;
        if (X.KindB == 2)
            RB.Main[qb] = X.P;
        if (X.KindA == 1 && X.LengthA > 0)
            RA.R4[qa] = X.LengthA;
        if (X.KindB == 1 && X.LengthB > 0)
            RB.R4[qb] = X.LengthB;
        if (X.KindA == 0 || X.KindB == 0) {
            if (X.ItemA == 2)
                RA.Main[qa] = RA.Main2[qa] = X.P;
            if (X.ItemB == 2)
                RB.Main[qb] = RB.Main2[qb] = X.P;
            if (X.KindA == 0) {
                angleA = X.AngleA;
                startA = !cA;
            }
            if (X.KindB == 0) {
                angleB = X.AngleB;
                startB = cB;
            }
        }
    } else if (X.SegA > 0 && X.SegB > 0) {
        A.SaveMessage(3, TranslateTextFmt("Υπερβολική επικάλυψη γειτονικών προσβάσεων: %s %s στην γραμμή %s.",
                                          {A.Name, B.Name, lineName}));
        return;
    }
    // Each corner arc ends at the other access's secondary line where it
    // reaches across it: B's end, then A's start.
    TrimAtOtherSecondary(RB, qb, sB, true, A, RA, qa, LineId);
    TrimAtOtherSecondary(RA, qa, sA, false, B, RB, qb, LineId);
    if (angleA)
        ApplyCornerAngle(A, RA, qa, *angleA, startA, X.ItemA);
    if (angleB)
        ApplyCornerAngle(B, RB, qb, *angleB, startB, X.ItemB);
}

void THoriz::FixOverlaps_OnMain_Connected()
{
    for (const auto& road : RoadList) {
        const std::vector<TIntersection*> list = GetIntersectionsWithMainRoad_Connected(road.get());
        const size_t n = list.size();
        if (n == 0)
            continue;
        // The last access neighbours the first only round a closed road; on
        // an open one the pair would trim corners that lie apart.
        const bool closed = road->IsRoadClosed();
        const size_t pairs = closed ? n : n - 1;
        for (size_t i = 0; i < pairs; ++i) {
            TIntersection* A = list[i];
            TIntersection* B = list[(i + 1) % n];
            if (A == B || (!A->DoCutParLines && !B->DoCutParLines))
                continue;
            // Corners of an access not calculated hold no geometry.
            if (!A->Calculated || !B->Calculated)
                continue;
            const bool wrap = i + 1 == n;
            const bool fourth = A->QuarterActive(4);
            const int qa = fourth ? 4 : 3;
            const int qb = fourth ? 2 : 1;
            const bool flip = !fourth;
            FixNeighbourAccessOverlap(qa, qb, flip, *A, *B, 51, wrap, A->ROdo, B->ROdo);
            FixNeighbourAccessOverlap(qa, qb, flip, *A, *B, 101, wrap, A->RKat, B->RKat);
            FixNeighbourAccessOverlap(qa, qb, flip, *A, *B, 245, wrap, A->RLea, B->RLea);
        }
        for (TIntersection* x : list)
            x->CutParlines(0);
    }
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
