// The triangular island of a quarter with a right-turn corridor, and the
// quarter relations it needs.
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
using island_tools::Towards;

int CoupledQuarter(int q) { return q == 1 || q == 2 ? q + 2 : q - 2; }

bool QuarterAcrossMainActive(const TIntersection& x, int q)
{
    switch (q) {
    case 1: return x.Options[2].Active;
    case 2: return x.Options[1].Active;
    case 3: return x.Options[4].Active;
    case 4: return x.Options[3].Active;
    default: return false;
    }
}

bool QuarterAcrossMainActiveOrTwin(const TIntersection& x, int q)
{
    return x.TwinExists || QuarterAcrossMainActive(x, q);
}

double TriangularIslandAngleRadius(double beta)
{
    if (beta < 72)
        return 20;
    if (beta >= 90)
        return 25;
    return 20 + 0.25 * (beta * 10 / 9 - 80);
}

namespace {

// The sideways offset of a corner of type QuarterType on its main-road side.
double CornerOffset(const TIntersectionOptions& o)
{
    switch (o.QuarterType) {
    case Aashto3: return o.AashtoOffset1;
    case Taper: return o.TaperOffset1;
    case Taper2: return o.Taper2Offset;
    default: return 0;
    }
}

struct TSeg {
    TRealPoint A, B;
};

TSeg Offset(const TSeg& s, double d)
{
    TSeg o;
    OffsetSegment(s.A, s.B, d, o.A, o.B);
    return o;
}

// The secondary road's azimuth at a station (Undefined when it has none).
double SecAzimuth(const TRoad& sec, double s)
{
    TRealPoint p;
    int k = -1;
    const double az = sec.PointPerpToAxis(s, 0, p, k);
    return k < 0 ? Undefined : az;
}

}  // namespace

void CalcTriangularIsland(TIntersection& x, int q, TRealPoint P, TRealPoint K, double Rd)
{
    const TRoad* M = x.MainRoad();
    const TRoad* S = x.SecRoad();
    if (!M || !S || q < 1 || q > 4 || !Finite(P) || !Finite(K) || !std::isfinite(Rd))
        return;
    const TIntersectionOptions& o = x.Options[q];
    const int QS = x.QuarterSign(q);
    const bool lateral = q == 2 || q == 3;  // the lane quarter is the quarter itself
    const int s = lateral ? 1 : -1;
    const TIntersectionOptions& lane = x.Options[lateral ? q : CoupledQuarter(q)];

    // The construction radius from the crossing angle.
    const double beta = q == 1 || q == 4 ? x.InterAngle : NormalizeAngle360(180 - x.InterAngle);
    const double t = TriangularIslandAngleRadius(beta);
    const double Rk = o.TriangIslandConstrRadius;
    const bool reduced = t < Rk - 0.01;
    const double R = reduced ? t : Rk;
    const double r = o.TriangIslandRadius, Wr = o.RightTurnCorridorWidth, Wl = o.LeftTurnCorridorWidth;
    const double v = R + Wr + r, w = Rd + Wl + r;
    if (!std::isfinite(v) || !std::isfinite(w) || !std::isfinite(o.TriangIslandOffset) || !(R > 0))
        return;

    // The edge line E of the main road, 90 m about the point 15 m before
    // the crossing on the quarter's side, the corner line F and the offset
    // line G.
    const TParLine* edge = M->ParLineByID(245 * QS);
    if (!edge)
        edge = M->ParLineByID(51 * QS);
    if (!edge)
        return;
    const double wq = edge->ExtGetWidthAtXtH(x.MainXth - 20 * QS);
    TSeg E;
    int k = -1;
    if (M->PointPerpToAxis(x.MainXth - 20 * s * QS, wq, E.A, k) == Undefined || k < 0)
        return;
    if (M->PointPerpToAxis(x.MainXth - 10 * s * QS, wq, E.B, k) == Undefined || k < 0)
        return;
    for (int i = 0; i < 2; ++i) {
        const TRealPoint d = PointDiff(E.B, E.A);
        E.A = PointDiff(E.A, d);
        E.B = PointAdd(E.B, d);
    }
    TSeg F = E;
    const bool rightLane = lane.RightTurn && lane.RightWaitingLane;
    const double c = CornerOffset(lane);
    if (lateral) {
        if (rightLane)
            E = Offset(E, -lane.RightTurnDecLaneWidth);
        else
            F = Offset(E, c);
    } else {
        if (rightLane)
            E = Offset(E, lane.RightTurnDecLaneWidth);
        else
            F = Offset(E, -c);
    }
    const double Ot = o.TriangIslandOffset;
    TSeg G;
    if (PointDistance(E.A, F.A) < 1e-5 || PointDistance(E.B, F.B) < 1e-5)
        G = Offset(E, lateral ? Ot : -Ot);
    else
        G = {Towards(E.A, F.A, Ot), Towards(E.B, F.B, Ot)};

    TIsland& help = x.NewIsland(static_cast<uint8_t>(q));
    help.Helper = help.Segments = true;
    help.ParId = -2;
    help.AddLine(E.A, E.B);
    help.AddLine(F.A, F.B);
    const double a = PointBearing(F.B, F.A);
    help.AddArc(K, Wr, NormalizeAngle360(a - 25), NormalizeAngle360(a + 25), true);

    // The construction circle on the corner line touching the corridor
    // circle around the tail point.
    TRealPoint Ck;
    double kStart = 0, kEnd = 0;
    if (CircleTangentToLineAndCircle(F.A, F.B, K, Wr, R, Ck, kStart, kEnd) == 0)
        return;
    help.AddArc(Ck, R, kStart, kEnd, false);
    help.AddArc(Ck, v, kStart, kEnd, false);

    // The island's corner circle between the construction circle and the
    // teardrop's turning circle.
    const auto reducedInfo = [&] {
        if (reduced)
            x.SaveMessage(1, TranslateTextFmt(
                                 "Για την τριγωνική νησίδα στο τεταρτημόριο %d χρησιμοποιήθηκε ακτίνα R κατασκευής : %f m.",
                                 {q, R}));
    };
    TRealPoint right, left;
    if (CirclesIntersection(Ck, P, v, w, right, left) != 2) {
        const int side = q == 1 || q == 3 ? 1 : 2;
        x.SaveMessage(3, TranslateTextFmt("Δεν υπολογίστηκε η τριγωνική νησίδα στο τεταρτημόριο %d", {q}) + ": " +
                             TranslateTextFmt("Μεγάλη ακτίνα εισόδου στη σταγόνα %d.", {side}));
        reducedInfo();
        help.AddCircle(P, w);
        return;
    }
    TRealPoint Cr = lateral ? left : right;
    help.AddLine(Cr, P);
    help.AddLine(Cr, Ck);
    const double b = PointBearing(P, Cr);
    const double from = NormalizeAngle360(b - (lateral ? 20 : 10));
    help.AddArc(P, w, from, NormalizeAngle360(from + 30), true);
    reducedInfo();

    if (std::abs(SignedDistToLineXY(E.A.xi, E.A.yi, E.B.xi, E.B.yi, Cr.xi, Cr.yi)) < std::max(1.0, 2.5 * r))
        return;

    // The touching points of the corner circle: towards the construction
    // circle, and towards the teardrop's centre or, with a quarter across
    // the main road (or a twin), square to the secondary road.
    const auto aligned = [&](double turn, bool startWhenLeft) {
        double az = Undefined;
        const int secSign = x.SecRoadSign(q);
        if (QuarterAcrossMainActive(x, q))
            az = SecAzimuth(*S, x.SecXth);
        else {
            const bool atStart = (secSign == -1) == startWhenLeft;
            az = SecAzimuth(*S, atStart ? 0.0 : S->EndXth());
        }
        if (az != Undefined && secSign == (startWhenLeft ? -1 : 1))
            az += 180;
        return az == Undefined ? Towards(Cr, P, r) : PolarPoint(Cr, r, az + turn);
    };
    TRealPoint T2, T3;
    const bool square = QuarterAcrossMainActiveOrTwin(x, q);
    if (lateral) {
        T2 = Towards(Cr, Ck, r);
        T3 = square ? aligned(-90, false) : Towards(Cr, P, r);
    } else {
        T3 = Towards(Cr, Ck, r);
        T2 = square ? aligned(90, true) : Towards(Cr, P, r);
    }
    if (r > 0) {
        double st = 0, en = 0;
        if (!ArcCenterFrom2Points(T2, T3, r, true, Cr, st, en))
            return;
    }

    // The two sides along the tangents of the corner circle, cut by the
    // edge line and by the offset line.
    double d3 = 0, d2 = 0;
    if (r > 0) {
        d3 = PointBearing(Cr, T3);
        d2 = PointBearing(Cr, T2);
    } else {
        d3 = PointBearing(Cr, lateral ? P : Ck);
        d2 = PointBearing(Cr, lateral ? Ck : P);
    }
    TRealPoint U = PolarPoint(T3, 30, d3 + 90 * s);
    TRealPoint V = PolarPoint(T2, 30, d2 - 90 * s);
    TRealPoint S1, S2, U2, V2;
    if (!LinesIntersection(T3, U, E.A, E.B, S1) || !LinesIntersection(T2, V, E.A, E.B, S2) ||
        !LinesIntersection(T3, U, G.A, G.B, U2) || !LinesIntersection(T2, V, G.A, G.B, V2))
        return;
    U = U2;
    V = V2;

    TRealPoint C2, M2, C3, M3;
    if (r > 0) {
        double st = 0, en = 0;
        TRealPoint Ur, Vr;
        if (!FilletLines(T3, U, V, U, r, C2, Ur, M2, st, en))
            return;
        if (!FilletLines(M2, V, T2, V, r, C3, M3, Vr, st, en))
            return;
        U = Ur;
        V = Vr;
    }
    for (TRealPoint p : {T2, T3, U, V, S1, S2})
        if (!Finite(p))
            return;

    TIsland& island = x.NewIsland(static_cast<uint8_t>(q));
    island.ParId = 250;
    if (r <= 0) {
        island.AddPoint(T2);
        island.AddPoint(U);
        island.AddPoint(V);
        island.AddPoint(T2);
    } else {
        island.AddArc(Cr, r, PointBearing(Cr, T2), PointBearing(Cr, T3), true);
        island.AddArc(C2, r, PointBearing(C2, U), PointBearing(C2, M2), true);
        island.AddArc(C3, r, PointBearing(C3, M3), PointBearing(C3, V), true);
        island.AddPoint(T2);
    }

    // The outline of the corridor along the construction circle.
    TRealPoint X1, X2;
    if (LineCircleCross(E.B, E.A, Ck, v, X1) == 0)
        return;
    const bool found = lateral ? LineCircleCross(V, T2, Ck, v, X2) != 0 : LineCircleCross(U, T3, Ck, v, X2) != 0;
    if (!found)
        return;
    double st = 0, en = 0;
    const TRealPoint from2 = lateral ? X2 : X1, to2 = lateral ? X1 : X2;
    if (!ArcMatchesCenter(from2, to2, Ck, v, true, st, en, 0.01))
        return;
    TIsland& corridor = x.NewIsland(static_cast<uint8_t>(q));
    corridor.ParId = 250;
    corridor.Segments = true;
    corridor.AddArc(Ck, v, st, en, true);
    if (lateral) {
        corridor.AddLine(X1, S1);
        corridor.AddLine(S1, U);
    } else {
        corridor.AddLine(X1, S2);
        corridor.AddLine(S2, V);
    }
}

}  // namespace vialtro
