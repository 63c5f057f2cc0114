/*
 * Builds outline pieces along a road line as arcs, points and flags appended to a TIsland, and
 * supplies the radii and change points they are made from. A radius runs from SampleAt through
 * CombineRadii and SecLineRadius, and the append functions take a radius as an argument: above 0
 * they try an arc, otherwise they fall back to points. The caller owns the running state, Prev,
 * Count and the outline itself, so pieces must be appended in the order in which the outline is
 * walked. Slope changes take two steps: SlopeChangePoints computes four points, then one of the
 * two transition functions appends those the line needs.
 */
#include "road/intersection_outline_pieces.h"
#include "road/intersection_station_memo.h"

#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/par_line.h"
#include "road/road.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vialtro {

double LineWidthOrZero(const TRoad& road, int ParId, double Xth)
{
    // A missing line and an undefined width both end as 0, so the result can go straight into sums
    // without a test for Undefined.
    const TParLine* line = road.ParLineByID(ParId);
    const double w = line ? line->GetWidthAtXth(Xth) : Undefined;
    return w == Undefined ? 0 : w;
}

TRealPoint LinePointAtXth(const TRoad& road, int ParId, double Xth)
{
    TRealPoint P{0, 0};
    double w = 0;
    if (const TParLine* line = road.ParLineByID(ParId))
        line->GetWidthXYAtXth(Xth, w, P);
    return P;
}

std::string FixedTwo(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the string's length has to come from r.ptr.
    return std::string(buf, r.ptr);
}

bool IsUserEdgeLine(int ParId)
{
    const int a = std::abs(ParId);
    return a == 52 || a == 102;
}

bool IsSlopeLine(int ParId)
{
    const int a = std::abs(ParId);
    return a == 111 || a == 121 || a == 141 || a == 142 || a == 143;
}

bool IsDitchLine(int ParId)
{
    const int a = std::abs(ParId);
    return a == 141 || a == 142 || a == 143;
}

TIslandArc* AddArcBetween(TIsland& Island, int ParId, TRealPoint P, TRealPoint Q, double R, bool CCW,
                          bool DitchUsed)
{
    TRealPoint K;
    double start = 0, end = 0;
    // Written as !(R >= 0) so that a NaN radius is refused together with negative ones.
    if (!(R >= 0) || !ArcCenterFrom2Points(P, Q, R, CCW, K, start, end))
        return nullptr;
    // Counter-clockwise from start to end; passed from P to Q in either
    // direction by the arc's CCW flag.
    TIslandArc* arc = Island.AddArc(K, R, start, end, CCW);
    if (!DitchUsed && IsDitchLine(ParId))
        arc->PenUp = true;
    return arc;
}

TIslandArc* AddArcOrPoints(TIsland& Island, int ParId, TRealPoint P, TRealPoint Q, double R, bool CCW,
                           bool DitchUsed, bool AddFirst)
{
    if (R > 0) {
        if (TIslandArc* arc = AddArcBetween(Island, ParId, P, Q, R, CCW, DitchUsed))
            return arc;
        // The arc was impossible, so P goes in whatever AddFirst says. With R = 5 and P and Q 12
        // apart, the chord exceeds 10 and the outline gets P, then Q.
        Island.AddPoint(P);
    } else if (AddFirst) {
        Island.AddPoint(P);
    }
    // The flag must be set before Q is added, because it belongs to the point from which the
    // hidden stretch starts.
    if (!DitchUsed && IsDitchLine(ParId))
        Island.PenUpLastPoint();
    Island.AddPoint(Q);
    return nullptr;
}

bool JoinToPoint(int ParId, bool DitchUsed, bool CCW, double R, TRealPoint& Prev, TRealPoint Target, int& Count,
                 TIsland& Island)
{
    if (Count > 0) {
        const TIslandArc* arc = R > 0 ? AddArcBetween(Island, ParId, Prev, Target, R, CCW, DitchUsed) : nullptr;
        if (!arc) {
            // The call with Count 0 only remembered Prev and appended nothing. For targets A, B, C
            // without arcs, the first call adds nothing, the second adds A and B, the third adds
            // just C.
            if (Count == 1)
                Island.AddPoint(Prev);
            if (!DitchUsed && IsDitchLine(ParId))
                Island.PenUpLastPoint();
            Island.AddPoint(Target);
        }
    }
    Prev = Target;
    ++Count;
    return true;
}

namespace {

TRealPoint LinePoint(const TRoad& Road, int ParId, double Xth)
{
    TRealPoint P;
    Road.DistFromProperByXth(ParId, Xth, P);
    return P;
}

}  // namespace

TSlopeChange SlopeChangePoints(int Mode, const TRoad& Road, int ParId, double Xth)
{
    const int s = ParId < 0 ? -1 : 1;
    TSlopeChange t;
    t.T1 = LinePoint(Road, ParId, Xth - 0.001);
    t.T2 = LinePoint(Road, ParId, Xth + 0.002);
    t.T3 = t.T1;
    t.T4 = t.T2;
    if (std::abs(ParId) == 111) {
        t.T3 = LinePoint(Road, s * 121, Xth - 0.001);
        t.T4 = LinePoint(Road, s * 121, Xth + 0.002);
    }
    if (Mode == 99)
        return t;
    // The reference line across the road, square to the deck edge there.
    double a = Xth - 0.1, b = Xth + 0.1;
    // Near an end of the road the 0.2 window is shifted inwards, not cut short, so the bearing
    // still has two distinct stations. Xth = 0.05 gives 0 to 0.2 instead of -0.05 to 0.15.
    const double end = Road.EndXth();
    if (a < 0) {
        a = 0;
        b = 0.2;
    } else if (b > end) {
        a = end - 0.2;
        b = end;
    }
    const TRealPoint D1 = LinePoint(Road, s * 102, a), D2 = LinePoint(Road, s * 102, b);
    const double direction = PointBearing(D1, D2) - s * 90.0;
    const TRealPoint M{(D1.xi + D2.xi) / 2, (D1.yi + D2.yi) / 2};
    const TRealPoint S1 = LinePoint(Road, s * 111, Xth - 0.001), S2 = LinePoint(Road, s * 111, Xth + 0.002);
    // The reference line starts from whichever slope-start point is nearer to the deck edge, so
    // the change points get aligned to the inner one of the two.
    const TRealPoint A = PointDistance(S1, M) < PointDistance(S2, M) ? S1 : S2;
    // The 15 serves just to give the line a direction: SnapToSlopeReference projects onto the
    // endless line through A and B.
    const TRealPoint B = PolarPoint(A, 15, direction);
    for (TRealPoint* p : {&t.T1, &t.T2, &t.T3, &t.T4})
        SnapToSlopeReference(A, B, *p);
    return t;
}

void SnapToSlopeReference(TRealPoint A, TRealPoint B, TRealPoint& P)
{
    const double dx = B.xi - A.xi, dy = B.yi - A.yi, len = std::hypot(dx, dy);
    // Coinciding or NaN reference points give no direction, so P stays as it is and the divisions
    // by len are avoided.
    if (!(len > 0))
        return;
    // Positive to the right of A->B.
    const double right = (dy * (P.xi - A.xi) - dx * (P.yi - A.yi)) / len;
    // With A (0, 0) and B (15, 0), the point (4, -0.5) lies 0.5 to the right and moves to (4, 0),
    // while (4, -2) lies 2 to the right and stays.
    if (right < 1) {
        const double along = (dx * (P.xi - A.xi) + dy * (P.yi - A.yi)) / (len * len);
        P = {A.xi + along * dx, A.yi + along * dy};
    }
}

void AddSlopeTransition(int Mode, int ParId, bool OnCut, bool DitchUsed, const TSlopeChange& T, int& Count,
                        TIsland& Island)
{
    const int a = std::abs(ParId);
    TIslandPoint* first = Island.AddPoint(T.T1);
    if (a == 121 && Mode != 4)
        first->OnCut = true;
    // The jump from T1 to T2 is hidden on ditch lines even when DitchUsed is true; that flag
    // decides just about what follows T2.
    if (IsDitchLine(ParId))
        first->PenUp = true;
    // The slope-start line detours over the land-take line: T1, T3, T2 with OnCut, otherwise T1,
    // T4, T2.
    if (a == 111) {
        if (OnCut) {
            Island.OnCut = false;
            if (Mode != 4)
                Island.OnCut = true;
            Island.AddPoint(T.T3);
        } else {
            first->OnCut = true;
            Island.OnCut = false;
            Island.AddPoint(T.T4);
        }
    }
    // Restored before T2 is added, and left at this value for whatever the caller appends next.
    Island.OnCut = OnCut;
    TIslandPoint* last = Island.AddPoint(T.T2);
    if (!DitchUsed && IsDitchLine(ParId))
        last->PenUp = true;
    ++Count;
}

void ContinueSlopeTransition(int, int ParId, TIslandPoint* First, bool OnCut, bool DitchUsed, const TSlopeChange& T,
                             int& Count, TIsland& Island)
{
    const int a = std::abs(ParId);
    // With a First given, T1 is not added again, which would put a duplicate point in the outline.
    if (!First)
        First = Island.AddPoint(T.T1);
    if (IsDitchLine(ParId)) {
        First->PenUp = true;
        Island.OnCut = OnCut;
        TIslandPoint* p = Island.AddPoint(T.T2);
        if (!DitchUsed)
            p->PenUp = true;
        ++Count;
    } else if (a == 121) {
        First->OnCut = true;
        Island.OnCut = OnCut;
        Island.AddPoint(T.T2);
    } else if (a == 111) {
        Island.OnCut = OnCut;
        if (OnCut) {
            Island.AddPoint(T.T3);
        } else {
            First->OnCut = true;
            Island.AddPoint(T.T4);
        }
        Island.AddPoint(T.T2);
    }
    Island.OnCut = OnCut;
    // First may be an older point of the outline whose flags were edited in place above, so the
    // notice comes after the last edit.
    Island.Changed();
}

double CombineRadii(double R1, double Rm, double R2, bool Turn1, bool Turnm, bool Turn2, bool& Turn)
{
    const bool has1 = R1 >= 0, hasm = Rm >= 0, has2 = R2 >= 0;
    Turn = Turn1;
    // A result of 0 means no usable arc, and the append functions then draw straight. It arises
    // when both ends are missing or when they turn to opposite sides.
    if ((!has1 && !has2) || (has1 && has2 && Turn1 != Turn2))
        return 0;
    if (!hasm) {
        if (has1 && has2)
            return (R1 + R2) / 2;
        if (has2) {
            Turn = Turn2;
            return R2;
        }
        return R1;
    }
    if (!has1) {
        Turn = Turn2;
        if (Turnm != Turn2)
            return 0;
        return Rm > R2 ? (R2 + Rm) / 2 : R2;
    }
    if (!has2) {
        if (Turn1 != Turnm)
            return 0;
        return Rm > R1 ? (R1 + Rm) / 2 : R1;
    }
    // A middle sample that turns against two agreeing ends is ignored.
    if (Turn1 != Turnm)
        return (R1 + R2) / 2;
    const double lo = std::fmin(R1, R2), hi = std::fmax(R1, R2);
    if (lo < Rm && Rm < hi) {
        if (std::abs(R1 - R2) > std::abs(R1 - Rm))
            return R1;
        if (std::abs(R1 - R2) > std::abs(R2 - Rm))
            return R2;
        return (R1 + R2) / 2;
    }
    // Here Rm is not strictly between the ends and is averaged with the nearer one. R1 = 50, Rm =
    // 70, R2 = 60 gives (60 + 70) / 2 = 65.
    return std::abs(R2 - Rm) > std::abs(R1 - Rm) ? (R1 + Rm) / 2 : (R2 + Rm) / 2;
}

namespace {

struct TSample {
    // Negative means no radius was found, the convention CombineRadii relies on.
    double R = -1;
    bool Turn = false;
};

TSample SampleAt(const TParLine* line, double Xth)
{
    TSample s;
    if (line && std::isfinite(Xth))
        s.R = line->GetRadiusAtXth(Xth, s.Turn);
    return s;
}

}  // namespace

void SecLineRadius(TRealPoint P, TRealPoint Q, bool OnStart, bool CCW, const TRoad& HelperRoad, const TRoad& SecRoad,
                   int ParId, double HelperCorner, double SecCorner, double& R, bool& OutCCW)
{
    const double H = HelperCorner, S = SecCorner;
    // Helper road stations decide on which side of the corner the piece lies; secondary road
    // stations are used for sampling its line. The two must not be mixed.
    const double l = MemoStation(HelperRoad, P), m = MemoStation(HelperRoad, Q);
    const double o = MemoStation(SecRoad, P), r = MemoStation(SecRoad, Q);
    const TParLine* line = SecRoad.ParLineByID(ParId);
    const double R0 = R;
    const bool C0 = CCW;
    // Two samples yield a radius only if they turn to the same side; otherwise R becomes 0 and
    // OutCCW is left alone.
    const auto candidate = [&](double value, bool X, bool Y) {
        if (X == Y) {
            R = value;
            OutCCW = X;
        } else {
            R = 0;
        }
    };
    // The whole piece beyond the corner point: the line's own radius.
    const auto beyond = [&]() {
        // Sampled 0.05 inside both ends, so that a radius change exactly at P or Q does not bring
        // in the neighbouring element.
        const TSample a = SampleAt(line, o + 0.05), b = SampleAt(line, r - 0.05);
        if (a.R < 0 && b.R < 0) {
            R = 0;
            return;
        }
        if (std::abs(a.R - b.R) < 1) {
            candidate((a.R + b.R) / 2, a.Turn, b.Turn);
            return;
        }
        const TSample mid = SampleAt(line, (o + r) / 2);
        bool turn = false;
        R = CombineRadii(a.R, mid.R, b.R, a.Turn, mid.Turn, b.Turn, turn);
        OutCCW = turn;
    };
    // OnStart tells which side of the corner is sampled: the higher helper stations when true, the
    // lower ones when false. With HelperCorner 100, a piece from 95 to 98 keeps its radius when
    // true and goes to beyond() when false.
    if (OnStart) {
        if (m <= H + 0.01) {
            OutCCW = C0;
            return;
        }
        if (l > H - 0.01) {
            beyond();
            return;
        }
        // When Q is less than 0.1 past the corner there is no room for a sample, and it counts as
        // missing.
        const TSample n = m < H + 0.1 ? TSample{} : SampleAt(line, r - 0.05);
        if (R0 < 0 && n.R < 0) {
            R = 0;
            return;
        }
        if (R0 > n.R)
            return;
        if (std::abs(R0 - n.R) < 1) {
            candidate((R0 + n.R) / 2, C0, n.Turn);
            return;
        }
        const TSample s2 = SampleAt(line, S);
        if (std::abs(n.R - s2.R) < 1) {
            candidate((R0 + s2.R) / 2, n.Turn, s2.Turn);
            return;
        }
        const TSample s3 = SampleAt(line, (S + r) / 2);
        // The middle sample is averaged with the neighbour it resembles more: 40 at Q, 60 at the
        // corner and 45 between them give (45 + 40) / 2 = 42.5.
        if (std::abs(n.R - s3.R) <= std::abs(s2.R - s3.R))
            candidate((s3.R + n.R) / 2, n.Turn, s3.Turn);
        else
            candidate((s2.R + s3.R) / 2, s2.Turn, s3.Turn);
        return;
    }
    if (l >= H - 0.01) {
        OutCCW = C0;
        return;
    }
    if (m < H + 0.01) {
        beyond();
        return;
    }
    const TSample n = l > H - 0.1 ? TSample{} : SampleAt(line, o + 0.05);
    if (R0 < 0 && n.R < 0) {
        R = 0;
        return;
    }
    if (R0 > n.R)
        return;
    if (std::abs(n.R - R0) < 1) {
        candidate((n.R + R0) / 2, n.Turn, C0);
        return;
    }
    const TSample s2 = SampleAt(line, S);
    if (std::abs(n.R - s2.R) < 1) {
        candidate((n.R + s2.R) / 2, n.Turn, s2.Turn);
        return;
    }
    const TSample s3 = SampleAt(line, (o + S) / 2);
    if (std::abs(s2.R - s3.R) <= std::abs(n.R - s3.R))
        candidate((s3.R + s2.R) / 2, s2.Turn, s3.Turn);
    else
        candidate((n.R + s3.R) / 2, n.Turn, s3.Turn);
}

bool LineWidthVaries(const TRoad& SecRoad, double Xth, int ParId, double Dir, TRealPoint& P)
{
    const TParLine* line = SecRoad.ParLineByID(ParId);
    double w0 = Undefined;
    if (!line || !line->GetWidthXYAtXth(Xth, w0, P))
        P = {0, 0};
    if (!line || !IsSlopeLine(ParId))
        return false;
    const auto varies = [&](const TParLine& l, double start) {
        const auto width = [&](double x) {
            const double w = l.GetWidthAtXth(x);
            return w == Undefined ? start : w;
        };
        // A linear width has its midpoint value equal to the mean of the ends. The test is
        // repeated on half and quarter of the stretch with halved tolerances, to find bends near
        // Xth. Widths 2 and 3 at the ends with 2.7 midway differ by 0.2 from 2.5, so the width
        // varies.
        double w1 = width(Xth + Dir), wm = width(Xth + Dir / 2);
        if (std::abs(wm - (w1 + start) / 2) > 0.1)
            return true;
        w1 = wm;
        wm = width(Xth + Dir / 4);
        if (std::abs(wm - (w1 + start) / 2) > 0.05)
            return true;
        w1 = wm;
        wm = width(Xth + Dir / 8);
        return std::abs(wm - (w1 + start) / 2) > 0.025;
    };
    const double start = line->GetWidthAtXth(Xth);
    if (varies(*line, start == Undefined ? 0 : start))
        return true;
    if (std::abs(ParId) != 121)
        return false;
    const TParLine* begin = SecRoad.ParLineByID((ParId < 0 ? -1 : 1) * 111);
    if (!begin)
        return false;
    const double b0 = begin->GetWidthAtXth(Xth);
    return varies(*begin, b0 == Undefined ? 0 : b0);
}

}  // namespace vialtro
