// TIntersection: the corner outlines of two neighbouring accesses (the arms
// of a roundabout) joined where they run into each other. The meeting point
// is searched from the two join ends, then both outlines are cut there and
// rounded with a fillet shared between them, or, where they move apart
// toward their join ends, cut without one while the secondary roads' lines
// are interrupted between the ring and that point.
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/intersection_island_tools.h"
#include "road/intersection_join_ends.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

using namespace join_ends;
using island_tools::Finite;
using island_tools::Towards;

// Join ends farther apart than this are never joined.
constexpr double JoinReach = 20;
// The evaluations the iterative meeting search may spend.
constexpr int SearchBudget = 500;
// The fillet tries of one pair.
constexpr int FilletTries = 10;

// Where the segment p1-p2 crosses the outline near its join end (within
// endDist); t and len are changed only on success.
bool Cross(const TIsland& s, TRealPoint p1, TRealPoint p2, double endDist, TRealPoint& t, double& len)
{
    if (!Finite(p1) || !Finite(p2) || s.Count() == 0)
        return false;
    TRealPoint x = t;
    double l = -1;
    if (!s.GetLineSect(p1, p2, endDist, x, l) || !Finite(x) || !std::isfinite(l))
        return false;
    t = x;
    len = l;
    return true;
}

// The segment through c in direction a (degrees), d to each side.
void Through(TRealPoint c, double a, double d, TRealPoint& p1, TRealPoint& p2)
{
    p1 = PolarPoint(c, d, a + 180);
    p2 = PolarPoint(c, d, a);
}

// The fillet between the two outlines: its centre and radius and where it
// touches each of them.
struct TFillet {
    TRealPoint K;
    double R = 0;
    TRealPoint Ti, Tj;
};

// What a fillet try knows of one outline at its cut length: the element
// there, its end away from the cut and its centre (an arc) or the vertex
// next to the cut (a point).
struct TTrimItem {
    const TIslandElement* Element = nullptr;
    TRealPoint End, Centre;
    bool Arc() const { return Element && Element->Kind == TIslandElement::TKind::Arc; }
    bool Point() const { return Element && Element->Kind == TIslandElement::TKind::Point; }
};

// The record of the slope start that a following line takes over: its
// first point C, the middle of its fillet D and its centre V.
struct TRecord {
    TRealPoint C, D, V;
    // Taken over from the slope start (not the meeting point itself).
    bool Taken = false;
};

// The fillet between two arcs, inside both.
bool TwoArcFillet(int parId, const TTrimItem& a, const TTrimItem& b, TRealPoint M, const TRecord& rec, TFillet& f)
{
    const double Ri = PointDistance(a.End, a.Centre), Rj = PointDistance(b.End, b.Centre);
    TRealPoint X;
    if (!LinesIntersection(a.End, a.Centre, b.End, b.Centre, X) || !Finite(X))
        return false;
    double r = 0.75 * std::min(PointDistance(a.End, X), PointDistance(b.End, X));
    if ((parId == 102 || parId == 141) && rec.Taken && PointDistance(rec.C, M) <= 0.02)
        r = std::min(r, PointDistance(rec.D, rec.V));
    if (!(r > 0) || !(Ri - r > 0) || !(Rj - r > 0))
        return false;
    TRealPoint p, q;
    if (CirclesIntersection(a.Centre, b.Centre, Ri - r, Rj - r, p, q) != 2)
        return false;
    f.K = PointDistance(p, M) <= PointDistance(q, M) ? p : q;
    f.R = r;
    f.Ti = PolarPoint(a.Centre, Ri, PointBearing(a.Centre, f.K));
    f.Tj = PolarPoint(b.Centre, Rj, PointBearing(b.Centre, f.K));
    return Finite(f.K) && Finite(f.Ti) && Finite(f.Tj);
}

// The fillet between two straight pieces, each from its end to the vertex
// next to the cut; M moves to where they meet and both vertices become the
// fillet's centre.
bool TwoStraightFillet(const TIsland& I, TTrimItem& a, TTrimItem& b, TRealPoint& M, TFillet& f)
{
    const auto extended = [](const TTrimItem& s) {
        return PolarPoint(s.Centre, 10, PointBearing(s.End, s.Centre));
    };
    TRealPoint F;
    bool onFirst = false, onSecond = false;
    SegmentsIntersection(a.End, extended(a), b.End, extended(b), F, onFirst, onSecond);
    if (!onFirst || !onSecond || !Finite(F) || PointDistance(F, M) > 1)
        return false;
    const double t = std::min(PointDistance(a.End, F), PointDistance(b.End, F)) - 0.1;
    const double theta = AngleAtVertex(a.End, F, b.End);
    const double r = t * std::tan(DegToRad(theta / 2));
    if (!(t > 0) || !(r > 0) || !std::isfinite(r))
        return false;
    f.R = r;
    f.Ti = Towards(F, a.End, t);
    f.Tj = Towards(F, b.End, t);
    f.K = PolarPoint(f.Ti, r, PointBearing(F, a.End) + (JoinsAtStart(I.iType) ? 90 : -90));
    M = F;
    a.Centre = b.Centre = f.K;
    return Finite(f.K);
}

// The fillet between an arc (a) and a straight piece (s) of the outline of
// kind straightType; the straight's vertex becomes the fillet's centre.
// Tangent points: ta on the arc, ts on the straight.
bool ArcStraightFillet(int parId, int straightType, const TTrimItem& a, TTrimItem& s, TRealPoint M, TFillet& f,
                       TRealPoint& ta, TRealPoint& ts)
{
    const double t = std::min(PointDistance(M, s.End) - 0.1, PointDistance(M, a.End));
    const double dir = PointBearing(s.Centre, s.End);
    const double side = dir + (JoinsAtStart(straightType) ? 90 : -90);
    const TRealPoint G = PolarPoint(M, t, dir);
    TRealPoint X;
    bool onFirst = false, onSecond = false;
    const TRealPoint G2 = PolarPoint(G, 100, side);
    SegmentsIntersection(G, G2, a.Centre, a.End, X, onFirst, onSecond);
    if (!(onFirst && onSecond)) {
        // The deck edge takes the crossing of the two lines as it is.
        if (parId != 102 || !LinesIntersection(G, G2, a.Centre, a.End, X))
            return false;
    }
    const double Ra = PointDistance(a.End, a.Centre);
    const double r = std::min({PointDistance(X, G), PointDistance(X, a.End), 2.0 / 3.0 * Ra});
    if (!(r > 0) || !(Ra - r > 0) || !Finite(X))
        return false;
    const TRealPoint p1 = PolarPoint(G, r, side);
    TRealPoint K;
    if (LineCircleCross(p1, PolarPoint(p1, 10, dir), a.Centre, Ra - r, K) == 0 || !Finite(K))
        return false;
    PerpFootOnLine(s.Centre, s.End, K, ts);
    ta = PolarPoint(a.Centre, Ra, PointBearing(a.Centre, K));
    f.K = K;
    f.R = r;
    s.Centre = K;
    return Finite(ts) && Finite(ta);
}

// One fillet try for the elements at the two cut lengths: 1 built, -1
// failed, 0 nothing to build (elements that are neither arcs nor points).
int FilletTry(int parId, const TIsland& I, const TIsland& J, TTrimItem& a, TTrimItem& b, TRealPoint& M,
              const TRecord& rec, TFillet& f)
{
    if (a.Arc() && b.Arc())
        return TwoArcFillet(parId, a, b, M, rec, f) ? 1 : -1;
    if (a.Point() && b.Point())
        return TwoStraightFillet(I, a, b, M, f) ? 1 : -1;
    if (a.Arc() && b.Point())
        return ArcStraightFillet(parId, J.iType, a, b, M, f, f.Ti, f.Tj) ? 1 : -1;
    if (a.Point() && b.Arc())
        return ArcStraightFillet(parId, I.iType, b, a, M, f, f.Tj, f.Ti) ? 1 : -1;
    return 0;
}

// The far-end test of the diverging case for the outline s of this access
// (its secondary road's line `line`, OnStart when the road starts at the
// ring) against the other outline o: where the continuation of s beyond
// its far end crosses o, this road's line is followed over 2 h there and,
// where it crosses o, interrupted toward the ring; A and B go to that
// crossing and o's cut length to its length.
bool FarEndTest(const TIsland& s, const TIsland& o, TRoad* road, TParLine* line, bool OnStart, double h,
                double endDist, TRealPoint& A, TRealPoint& B, double& otherCut)
{
    TRealPoint t = A;
    double l = -1;
    if (!road || !line || !Cross(o, FarEndPoint(s), BeyondFarEnd(s, h), endDist, t, l))
        return false;
    const double st = road->KmPosOfPoint(t);
    if (st == Undefined || !std::isfinite(st))
        return false;
    double w = 0;
    TRealPoint p1, p2;
    if (!line->GetWidthXYAtXth(st - 0.001, w, p1) || !line->GetWidthXYAtXth(st + 0.001, w, p2))
        return false;
    const double d = PointDistance(p1, p2);
    if (!(d > 0))
        return false;
    const TRealPoint e1 = Towards(p1, p2, -h), e2 = Towards(p2, p1, -h);
    TRealPoint t2 = t;
    double l2 = -1;
    if (!Cross(o, e1, e2, endDist, t2, l2))
        return false;
    const double st2 = road->KmPosOfPoint(t2);
    if (st2 == Undefined || !std::isfinite(st2))
        return false;
    line->PenUpFromToEnd(st2, !OnStart);
    A = B = t2;
    otherCut = l2;
    return true;
}

// The join of one pair of corner outlines.
class TPairJoin {
public:
    TPairJoin(TIntersection& self, TIntersection& other, int parId, TIsland& i, TRealPoint pi, TIsland& j,
              TRealPoint pj)
        : Self(self), Other(other), ParId(parId), I(i), J(j), Pi(pi), Pj(pj)
    {
    }
    void Run(TRealPointArray& Kappa, TRealPointArray& Delta, TRealPointArray& Center);

private:
    void FirstTries();
    void DivergingTests();
    bool ExtensionTries();
    void IterativeSearch();
    void LastTries(double w);
    bool FitFillet(TFillet& f);
    void SetCutFromRay(const TIsland& s, TRealPoint centre, TRealPoint touch, double& cut) const;

    TIntersection& Self;
    TIntersection& Other;
    const int ParId;
    TIsland& I;
    TIsland& J;
    const TRealPoint Pi, Pj;
    double H = 0, EndDist = 0;
    TRealPoint A, B, M;
    double Li = 0, Lj = 0;
    int Mode = 0;
    bool Found = false, Diverging = false;
    // The outlines that lose their elements after a diverging cut.
    bool EmptyI = false, EmptyJ = false;
    TRecord Rec;
    // The centres of the elements at the cut lengths after the last fillet.
    TRealPoint CentreI, CentreJ;
};

void TPairJoin::Run(TRealPointArray& Kappa, TRealPointArray& Delta, TRealPointArray& Center)
{
    H = PointDistance(Pi, Pj);
    if (I.iType == J.iType || !(H <= JoinReach) || !Finite(Pi) || !Finite(Pj))
        return;
    EndDist = 2 * std::max(H, 5.0);
    A = Pi;
    B = Pj;
    FirstTries();
    if (!Found && Mode != 23 && !ExtensionTries())
        return;
    if (!Found && (Mode == 23 || Mode == 20))
        IterativeSearch();
    if (!(PointDistance(A, B) <= 0.01))
        return;
    M = MidPoint(A, B);

    const bool following = FollowsSlopeStart(ParId);
    Rec = {M, M, M, false};
    if (following) {
        const size_t n = std::min({Kappa.size(), Delta.size(), Center.size()});
        for (size_t k = n; k-- > 0;)
            if (PointDistance(Delta[k], M) <= 5) {
                Rec = {Kappa[k], Delta[k], Center[k]};
                Rec.Taken = true;
                break;
            }
    }

    TFillet f;
    bool haveFillet = false;
    if (!Diverging) {
        int result = 0;
        for (int t = 0; t < FilletTries; ++t) {
            TTrimItem a, b;
            a.End = a.Centre = b.End = b.Centre = M;
            I.GetItemsForTrim(Li, a.End, a.Centre, a.Element);
            if (!a.Element)
                break;
            J.GetItemsForTrim(Lj, b.End, b.Centre, b.Element);
            if (!b.Element)
                break;
            const double s = ParId == 121 ? 0.5 : 1;
            if (PointDistance(a.End, M) <= 1) {
                Li = MoveIntoOutline(I.iType, Li, s);
                continue;
            }
            if (PointDistance(b.End, M) <= 1) {
                Lj = MoveIntoOutline(J.iType, Lj, s);
                continue;
            }
            TFillet g;
            TRealPoint m = M;
            const int r = FilletTry(ParId, I, J, a, b, m, Rec, g);
            if (r < 0) {
                result = -1;
                break;
            }
            result = 1;
            haveFillet = r > 0;
            if (!haveFillet)
                break;
            f = g;
            M = m;
            CentreI = a.Centre;
            CentreJ = b.Centre;
            // An arc that ends before the fillet touches it: the cut moves
            // into the outline by what is missing.
            const double margin = ParId == 121 ? 0 : 0.2;
            bool moved = false;
            const auto shortfall = [&](const TTrimItem& e, TRealPoint touch, const TIsland& s, double& cut) {
                const double need = PointDistance(touch, M) + margin, has = PointDistance(e.End, M);
                if (e.Arc() && has < need) {
                    cut = MoveIntoOutline(s.iType, cut, need - has);
                    moved = true;
                }
            };
            shortfall(a, f.Ti, I, Li);
            shortfall(b, f.Tj, J, Lj);
            if (!moved)
                break;
        }
        if (result != 1)
            return;
        if (haveFillet) {
            SetCutFromRay(I, CentreI, f.Ti, Li);
            SetCutFromRay(J, CentreJ, f.Tj, Lj);
        }
    }

    bool cutI = I.OnCut, cutJ = J.OnCut;
    I.TrimToEnd(Li, cutI);
    J.TrimToEnd(Lj, cutJ);

    if (Diverging) {
        if (EmptyI)
            I.Clear();
        if (EmptyJ)
            J.Clear();
        if (ParId == 121)
            for (TIsland* s : {&I, &J}) {
                if (JoinsAtStart(s->iType)) {
                    s->AddPoint(Rec.D, 0);
                    s->AddPoint(M, 1);
                } else {
                    s->AddPoint(M);
                    s->AddPoint(Rec.D);
                }
            }
        Rec = {M, M, M, false};
    } else if (haveFillet) {
        const double ai = PointBearing(f.K, f.Ti), aj = PointBearing(f.K, f.Tj);
        // The half of the fillet that each outline keeps ends at the middle
        // angle; the fillet runs counter-clockwise from the outline that
        // joins at its end to the one that joins at its start.
        double midI = JoinsAtStart(I.iType) ? MidAngle(aj, ai) : MidAngle(ai, aj);
        double midJ = JoinsAtStart(J.iType) ? MidAngle(ai, aj) : MidAngle(aj, ai);
        if (ParId == 121) {
            const double from = JoinsAtStart(I.iType) ? aj : ai, to = JoinsAtStart(I.iType) ? ai : aj;
            TRealPoint X;
            if (LineArcCross(Rec.D, Rec.V, f.K, f.R, from, to, X) != 0)
                midI = midJ = PointBearing(f.K, X);
        }
        // The new elements take the cut flag of the trim; the outline's own
        // flag stays.
        const auto addHalf = [&](TIsland& s, double own, double mid, bool cut) {
            const bool flag = s.OnCut;
            s.OnCut = cut;
            if (JoinsAtStart(s.iType))
                s.AddArc(f.K, f.R, mid, own, true, 0);
            else
                s.AddArc(f.K, f.R, own, mid, true);
            if (ParId == 121) {
                if (JoinsAtStart(s.iType))
                    s.AddPoint(Rec.D, 0);
                else
                    s.AddPoint(Rec.D);
            }
            s.OnCut = flag;
        };
        addHalf(I, ai, midI, cutI);
        addHalf(J, aj, midJ, cutJ);
        if (ParId != 121)
            Rec.D = PolarPoint(f.K, f.R, midI);
        Rec.V = f.K;
        if (!following)
            Rec.C = M;
    }
    if (!following) {
        Kappa.push_back(Rec.C);
        Delta.push_back(Rec.D);
        Center.push_back(Diverging || !haveFillet ? M : Rec.V);
    }
}

void TPairJoin::FirstTries()
{
    if (H <= 0.001) {
        Li = JoinEndLength(I, 0.001);
        Lj = JoinEndLength(J, 0.001);
        Found = true;
        Mode = 10;
        return;
    }
    TRealPoint b1, b2;
    Through(MidPoint(Pi, Pj), PointBearing(Pi, Pj) + 90, std::max(H, 0.1), b1, b2);
    const bool hi = Cross(I, b1, b2, EndDist, A, Li);
    const bool hj = Cross(J, b1, b2, EndDist, B, Lj);
    if (!hi || !hj) {
        if (H > 1)
            DivergingTests();
        return;
    }
    const double R = PointBearing(A, B);
    const double reach = 5 * std::max(H, 0.1);
    TRealPoint s1, s2;
    Through(Pj, R, reach, s1, s2);
    TRealPoint Ti = Pj;
    double lti = -1;
    const bool fi = Cross(I, s1, s2, EndDist, Ti, lti);
    Through(Pi, R, reach, s1, s2);
    TRealPoint Tj = Pi;
    double ltj = -1;
    const bool fj = Cross(J, s1, s2, EndDist, Tj, ltj);
    if (fi && PointDistance(Ti, Pj) <= 0.001) {
        A = Ti;
        B = Pj;
        Li = lti;
        Lj = JoinEndLength(J, 0.001);
        Found = true;
        Mode = 21;
    } else if (fj && PointDistance(Tj, Pi) <= 0.001) {
        A = Pi;
        B = Tj;
        Li = JoinEndLength(I, 0.001);
        Lj = ltj;
        Found = true;
        Mode = 22;
    } else if (fi && fj) {
        const double bi = PointBearing(Ti, Pj), bj = PointBearing(Pi, Tj);
        if (AngleDifference(bi, bj) > 1) {
            // The pair whose bearing strays farther from A-B.
            const bool takeI = AngleDifference(bi, R) > AngleDifference(bj, R);
            const TRealPoint q1 = takeI ? Ti : Pi, q2 = takeI ? Pj : Tj;
            const TRealPoint from = MidPoint(A, B), to = MidPoint(q1, q2);
            TRealPoint a = A, b = B;
            double la = Li, lb = Lj;
            if (Cross(I, from, to, EndDist, a, la) && Cross(J, from, to, EndDist, b, lb)) {
                A = a;
                B = b;
                Li = la;
                Lj = lb;
                Mode = 23;
                return;
            }
        }
        A = Pi;
        B = Pj;
        Mode = 20;
    } else {
        Mode = 20;
    }
}

void TPairJoin::DivergingTests()
{
    const TRealPoint Qi = PointFromJoinEnd(I, H / 4), Qj = PointFromJoinEnd(J, H / 4);
    if (!(PointDistance(Qi, Qj) < H))
        return;
    Diverging = true;
    TRoad* roadI = Self.SecRoad();
    TRoad* roadJ = Other.SecRoad();
    TParLine* lineI = roadI ? roadI->ParLineByID(ParId * Self.SecRoadSign(I.iType - 16)) : nullptr;
    TParLine* lineJ = roadJ ? roadJ->ParLineByID(ParId * Other.SecRoadSign(J.iType - 16)) : nullptr;
    bool Oi = false, Oj = false;
    Self.HalfSecond(Oi);
    Other.HalfSecond(Oj);
    const bool t2 = FarEndTest(I, J, roadI, lineI, Oi, H, EndDist, A, B, Lj);
    if (t2) {
        Found = true;
        EmptyI = true;
    }
    const bool t3 = FarEndTest(J, I, roadJ, lineJ, Oj, H, EndDist, A, B, Li);
    if (t3) {
        Found = true;
        EmptyJ = true;
    }
    if (t2 || t3 || !lineI || !lineJ)
        return;
    // Where the two secondary roads' lines cross each other.
    TRealPoint X = MidPoint(Pi, Pj);
    const double onJ = FindParlineCrossXth_Connected(lineI, lineJ, 10, X.xi, X.yi);
    if (onJ == Undefined || !Finite(X))
        return;
    const double onI = roadI->KmPosOfPoint(X);
    if (onI != Undefined && std::isfinite(onI)) {
        lineI->PenUpFromToEnd(onI, !Oi);
        Found = true;
        EmptyI = EmptyJ = true;
    }
    lineJ->PenUpFromToEnd(onJ, !Oj);
    A = B = X;
}

bool TPairJoin::ExtensionTries()
{
    H = PointDistance(A, B);
    if (!(H < 2) && Mode != 20)
        return false;
    const TRealPoint ei1 = BeyondJoinEnd(I, 0), ei2 = BeyondJoinEnd(I, 5 * H);
    const TRealPoint ej1 = BeyondJoinEnd(J, 0), ej2 = BeyondJoinEnd(J, 5 * H);
    TRealPoint X;
    bool onFirst = false, onSecond = false;
    SegmentsIntersection(ei1, ei2, ej1, ej2, X, onFirst, onSecond);
    if (onFirst && onSecond && Finite(X)) {
        A = B = X;
        Li = LengthBeyondJoinEnd(I, X);
        Lj = LengthBeyondJoinEnd(J, X);
        Found = true;
        Mode = 30;
        return true;
    }
    // One outline crossing the other's continuation: that one's cut lies
    // beyond its join end.
    const auto onExtension = [&](const TIsland& crossing, TRealPoint e1, TRealPoint e2, const TIsland& extended,
                                 double& crossCut, double& extendedCut, int mode) {
        TRealPoint T = A;
        double l = -1;
        if (!Cross(crossing, e1, e2, EndDist, T, l))
            return false;
        A = B = T;
        crossCut = l;
        extendedCut = LengthBeyondJoinEnd(extended, T);
        Found = true;
        Mode = mode;
        return true;
    };
    if (onExtension(J, ei1, ei2, I, Lj, Li, 40) || onExtension(I, ej1, ej2, J, Li, Lj, 50))
        return true;
    return Mode == 20;
}

void TPairJoin::IterativeSearch()
{
    int budget = 0;
    long long lastWidth = 5000000;  // in units of 0.0001 m
    TRealPoint prevA = A, prevB = B;
    double prevLi = Li, prevLj = Lj;
    bool first = true;
    while (budget < SearchBudget) {
        TRealPoint b1, b2;
        Through(MidPoint(A, B), PointBearing(A, B) + 90, 5 * std::max(H, 0.1), b1, b2);
        const bool hi = Cross(I, b1, b2, EndDist, A, Li);
        const bool hj = Cross(J, b1, b2, EndDist, B, Lj);
        if (first && !(hi && hj)) {
            H = 5;
            EndDist = 10;
            lastWidth = 0;
        }
        first = false;
        double w = PointDistance(A, B);
        if (!std::isfinite(w))
            return;
        if (w * 10000 > static_cast<double>(lastWidth)) {
            if (!hi || !hj) {
                LastTries(w);
                return;
            }
            // The side that moved farther goes back to where it was.
            if (PointDistance(A, prevA) > PointDistance(B, prevB)) {
                A = prevA;
                Li = prevLi;
            } else {
                B = prevB;
                Lj = prevLj;
            }
            w = PointDistance(A, B);
            budget += 50;
        }
        lastWidth = std::llround(std::min(w * 10000, 1e15));
        prevA = A;
        prevB = B;
        prevLi = Li;
        prevLj = Lj;
        ++budget;
        if (w < 0.002)
            return;
    }
}

void TPairJoin::LastTries(double w)
{
    if (!(w < 2))
        return;
    TRealPoint T = A;
    double l = -1;
    if (PointDistance(Pi, A) < w && Cross(J, Pi, BeyondJoinEnd(I, 5 * w), EndDist, T, l)) {
        A = B = T;
        Lj = l;
        Li = LengthBeyondJoinEnd(I, T);
    }
    T = B;
    if (PointDistance(Pj, B) < w && Cross(I, Pj, BeyondJoinEnd(J, 5 * w), EndDist, T, l)) {
        A = B = T;
        Li = l;
        Lj = LengthBeyondJoinEnd(J, T);
    }
}

void TPairJoin::SetCutFromRay(const TIsland& s, TRealPoint centre, TRealPoint touch, double& cut) const
{
    TRealPoint T = touch;
    const TRealPoint beyond = PolarPoint(touch, 10, PointBearing(centre, touch));
    // A fillet that takes up nearly all of an element touches it farther
    // from the join end than the 20 m searched there; the whole outline is
    // searched then, so that the cut stays where the fillet begins.
    if (!Cross(s, centre, beyond, 20, T, cut))
        Cross(s, centre, beyond, s.GetLength(), T, cut);
}

}  // namespace

void TIntersection::FixTwoCrossIslands(TIntersection& otherInter, int myParId, const TRealPointArray& MergedPoints,
                                       const TRealPointArray& OtherPoints, const TIslandArray& MergedIslands,
                                       const TIslandArray& OtherIslands, TRealPointArray& pKappaArray,
                                       TRealPointArray& pDeltaArray, TRealPointArray& pCenterArray)
{
    const size_t ni = std::min(MergedPoints.size(), MergedIslands.size());
    const size_t nj = std::min(OtherPoints.size(), OtherIslands.size());
    for (size_t i = 0; i < ni; ++i)
        for (size_t j = 0; j < nj; ++j) {
            if (!MergedIslands[i] || !OtherIslands[j] || MergedIslands[i] == OtherIslands[j])
                continue;
            TPairJoin(*this, otherInter, myParId, *MergedIslands[i], MergedPoints[i], *OtherIslands[j],
                      OtherPoints[j])
                .Run(pKappaArray, pDeltaArray, pCenterArray);
        }
}

}  // namespace vialtro
