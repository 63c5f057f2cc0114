// The ends of the main road's median next to the teardrops and the island
// between two opposite left-turn lanes, with the stations where the median
// lines are cut.
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "road/intersection_island_tools.h"
#include "road/intersection_islands.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using island_tools::Finite;
using island_tools::HeadCentre;
using island_tools::Towards;

namespace {

// The point of the main road's line ParId at a station; false without the
// line or a point there.
bool LinePoint(const TRoad& main, int ParId, double xth, TRealPoint& P)
{
    const TParLine* line = main.ParLineByID(ParId);
    double w = 0;
    return line && xth != Undefined && line->ExtGetWidthXYAtXth(xth, w, P) && Finite(P);
}

double MainStation(const TRoad& main, TRealPoint p) { return Finite(p) ? main.KmPosOfPoint(p) : Undefined; }

// The circle of radius h inside (C, R) touching the chord P1-P2: its centre
// recomputed from the two touching points N1 (on the chord) and N2.
bool NoseCircle(TRealPoint P1, TRealPoint P2, TRealPoint C, double R, double h, TRealPoint& K, TRealPoint& N1,
                TRealPoint& N2)
{
    TRealPoint centre;
    if (CircleTangentToLineAndCircleInner(P1, P2, C, R, h, centre, N2, N1) == 0)
        return false;
    K = centre;
    double a = 0, b = 0;
    TRealPoint k2;
    if (ArcCenterFrom2Points(N1, N2, h, true, k2, a, b))
        K = k2;
    return Finite(K) && Finite(N1) && Finite(N2);
}

// The arc from P1 to P2 of radius r with its centre recomputed on the left
// of the chord (the given centre when none fits).
void AddLeftArc(TIsland& island, TRealPoint P1, TRealPoint P2, TRealPoint C, double r)
{
    TRealPoint c;
    double a = 0, b = 0;
    if (!ArcCenterFrom2Points(P1, P2, r, true, c, a, b))
        c = C;
    island.AddArc(c, r, PointBearing(c, P1), PointBearing(c, P2), true);
}

}  // namespace

bool MedianNoseAtArc(TIntersection& x, int side, TRealPoint A, double Rin, double h, double M, TRealPoint Cin,
                     TRealPoint& Median)
{
    const TRoad* main = x.MainRoad();
    if (!main || (side != 1 && side != 2))
        return false;
    const int s = side == 1 ? 1 : -1;
    const double x0 = MainStation(*main, A);
    if (x0 == Undefined || !LinePoint(*main, s * 250, x0, Median))
        return false;
    if (x.Options[side == 1 ? 3 : 2].LeftTurn)
        return false;
    const double R = Rin - M;
    if (!std::isfinite(R) || !(h > 0) || !(R > h) || !Finite(Cin))
        return false;
    TRealPoint P1, P2, K, N1, N2;
    if (!LinePoint(*main, -s * 250, x0, P1) || !LinePoint(*main, -s * 250, x0 - s, P2) ||
        !NoseCircle(P1, P2, Cin, R, h, K, N1, N2))
        return false;
    // Again on shorter chords about the last touching point: a chord of
    // the curved median line stands off the line by up to its sagitta
    // (0.8 mm for 1 m on a radius of 150 m), one of 10 cm by 8 microns.
    for (double half : {0.5, 0.05}) {
        const double x1 = MainStation(*main, N1);
        TRealPoint K2, M1, M2;
        if (x1 != Undefined && LinePoint(*main, -s * 250, x1 + s * half, P1) &&
            LinePoint(*main, -s * 250, x1 - s * half, P2) && NoseCircle(P1, P2, Cin, R, h, K2, M1, M2)) {
            K = K2;
            N1 = M1;
            N2 = M2;
        }
    }
    // The median line is cut at the station of the touching point, and the
    // nose begins where the line ends there, not on the chord: the nose
    // moves by the few microns between them, so that the outline closes.
    const double x2 = MainStation(*main, N1);
    if (TRealPoint OnLine; LinePoint(*main, -s * 250, x2, OnLine)) {
        const double dx = OnLine.xi - N1.xi, dy = OnLine.yi - N1.yi;
        K = {K.xi + dx, K.yi + dy};
        N2 = {N2.xi + dx, N2.yi + dy};
        N1 = OnLine;
    }
    TIsland& island = x.NewIsland(side == 1 ? 8 : 7);
    island.ParId = 250;
    island.Segments = true;
    island.AddArc(K, h, PointBearing(K, N1), PointBearing(K, N2), true);
    TRealPoint c;
    double a1 = 0, a2 = 0;
    if (ArcCenterFrom2Points(N2, Median, R, true, c, a1, a2))
        island.AddArc(c, R, PointBearing(c, N2), PointBearing(c, Median), true);
    if (side == 1) {
        x.MedianClip.LeftStopXth = x2;
        x.MedianClip.RightStopXth = x0;
    } else {
        x.MedianClip.LeftStartXth = x0;
        x.MedianClip.RightStartXth = x2;
    }
    return true;
}

bool MedianNoseRound(TIntersection& x, int side, TRealPoint Cout, double Rout, double Angle, TRealPoint& Median,
                     const TQuarterArray<TIntersectionOptions>& Opts)
{
    const TRoad* main = x.MainRoad();
    if (!main || (side != 1 && side != 2) || !Finite(Cout) || !std::isfinite(Rout) || !std::isfinite(Angle))
        return false;
    const int s = side == 1 ? 1 : -1;
    const double x0 = MainStation(*main, PolarPoint(Cout, Rout, Angle));
    if (x0 == Undefined || !LinePoint(*main, s * 250, x0, Median))
        return false;
    const TIntersectionOptions& q = Opts[side == 1 ? 2 : 3];
    if (!q.LeftTurn || !q.LeftWaitingLane)
        return false;
    TRealPoint Pm, c;
    double a1 = 0, a2 = 0;
    if (!LinePoint(*main, -s * 250, x0, Pm) ||
        !ArcCenterFrom2Points(Median, Pm, PointDistance(Median, Pm) / 2, true, c, a1, a2))
        return false;
    // The nose closes the median that goes on from it: where the two lines
    // come together or cross within a few metres of it, or before the
    // crossing when the nose stands past it (a steep leg's exit circle
    // reaches the main road beyond the crossover of the carriageway, where
    // the two lines step across each other), there is none to close.
    const auto apart = [&](double xth) {
        const TParLine *a = main->ParLineByID(s * 250), *b = main->ParLineByID(-s * 250);
        double wa = 0, wb = 0;
        TRealPoint pa, pb;
        if (!a || !b || !a->ExtGetWidthXYAtXth(xth, wa, pa) || !b->ExtGetWidthXYAtXth(xth, wb, pb) ||
            PointDistance(pa, pb) < 1e-6)
            return 0.0;
        return wa - wb;
    };
    const double order = apart(x0);
    const double reach = std::max(5.0, s * (x0 - x.MainXth) + 5);
    for (double d = 1; d <= reach; d += 1)
        if (apart(x0 - s * d) * order <= 0)
            return false;
    TIsland& island = x.NewIsland(side == 1 ? 7 : 8);
    island.ParId = 250;
    island.Segments = true;
    island.AddArc(c, PointDistance(Median, Pm) / 2, PointBearing(c, Median), PointBearing(c, Pm), true);
    if (side == 1)
        x.MedianClip.LeftStartXth = x.MedianClip.RightStartXth = x0;
    else
        x.MedianClip.LeftStopXth = x.MedianClip.RightStopXth = x0;
    return true;
}

void CalcMedianIsland(TIntersection& x, TRealPoint E1, TRealPoint X1, TRealPoint E2, TRealPoint X2, TRealPoint Co1,
                      TRealPoint Ci1, TRealPoint Co2, TRealPoint Ci2, double Ro1, double Ri1, double Ro2, double Ri2,
                      const TQuarterArray<TIntersectionOptions>& Opts)
{
    const TRoad* main = x.MainRoad();
    const TIntersectionOptions &q2 = Opts[2], &q3 = Opts[3];
    if (!main || !q2.Active || !q3.Active || !q2.LeftTurn || !q3.LeftTurn || q2.LeftWaitingLane == q3.LeftWaitingLane)
        return;
    TIsland& island = x.NewIsland(q3.LeftWaitingLane ? 7 : 8);
    island.Segments = true;
    island.ParId = 250;
    const double h = x.IslandHeadArc, M = x.IslandMargin;
    if (!std::isfinite(h) || !std::isfinite(M))
        return;
    TRealPoint Ch;
    if (q3.LeftWaitingLane) {
        // The head shrinks until its centre leaves the stations between the
        // two circle centres.
        const double s1 = MainStation(*main, Co1), s2 = MainStation(*main, Ci2);
        double hr = h;
        bool found = false;
        for (int pass = 0; pass < 10000; ++pass) {
            TRealPoint c;
            if (!HeadCentre(Co1, Ci2, Ro1 - hr, Ri2 - hr - M, c))
                break;
            Ch = c;
            found = true;
            const double sh = MainStation(*main, c);
            if (sh == Undefined || s1 == Undefined || s2 == Undefined || sh < std::min(s1, s2) ||
                sh > std::max(s1, s2) || hr <= 0.1)
                break;
            hr -= 0.1;
        }
        if (!found)
            return;
        if (hr != h)
            x.SaveMessage(3, TranslateTextFmt("Η ακτίνα κεφαλής της νησίδας έγινε %f.", {hr}));
        const TRealPoint H1 = Towards(Co1, Ch, Ro1), H2 = Towards(Ci2, Ch, Ri2 - M);
        AddLeftArc(island, X1, H1, Co1, Ro1);
        AddLeftArc(island, H2, E2, Ci2, Ri2 - M);
        AddLeftArc(island, H1, H2, Ch, hr);
        x.MedianClip.LeftStartXth = MainStation(*main, E2);
        x.MedianClip.RightStartXth = MainStation(*main, X1);
        return;
    }
    if (!HeadCentre(Co2, Ci1, Ro2 - h, Ri1 - h, Ch))
        return;
    const TRealPoint H1 = Towards(Co2, Ch, Ro2), H2 = Towards(Ci1, Ch, Ri1);
    AddLeftArc(island, X2, H1, Co2, Ro2);
    AddLeftArc(island, H2, E1, Ci1, Ri1);
    AddLeftArc(island, H1, H2, Ch, h);
    x.MedianClip.LeftStopXth = MainStation(*main, X2);
    x.MedianClip.RightStopXth = MainStation(*main, E1);
}

}  // namespace vialtro
