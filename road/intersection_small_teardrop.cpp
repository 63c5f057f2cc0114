// The small teardrop island on a leg of the secondary road: a lens between
// the entry and the exit turning circle, rounded at its head near the main
// road, closed by two tangents and a tail arc away from it, with a hatched
// tail.
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/intersection_island_tools.h"
#include "road/intersection_islands.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using island_tools::Finite;
using island_tools::HeadCentre;
using island_tools::Sign;
using island_tools::Towards;

namespace {

// The direction from A to B matters: a positive Offset falls on one side of it and a negative one
// on the other. In each shape the entry line lies W / 2 to the positive side of the axis and the
// exit line W / 2 to the negative side.
struct TSeg {
    TRealPoint A, B;  // A the far end, B the end towards the main road
};

TSeg Offset(const TSeg& s, double d)
{
    TSeg o;
    OffsetSegment(s.A, s.B, d, o.A, o.B);
    return o;
}

// A point known or not from this run.
struct TOpt {
    TRealPoint P;
    bool Ok = false;
    // A point that is not finite clears Ok again, even if an earlier one was good, so later steps
    // need to test Ok alone.
    void Set(TRealPoint p)
    {
        P = p;
        Ok = Finite(p);
    }
};

}  // namespace

// The hatch direction at a point: the secondary road's azimuth at its
// station, turned when the point lies left of the axis, less 45 degrees.
double TeardropHatchAngle(const TRoad& sec, TRealPoint p)
{
    double dist = 0;
    const double s = sec.KmPosOfPoint(p, dist);
    TRealPoint a;
    int k = -1;
    double az = s == Undefined ? Undefined : sec.PointPerpToAxis(s, 0, a, k);
    // A point without a station on the road, or a station without an axis point, gets the plain 45
    // degrees.
    if (az == Undefined || k < 0)
        return 45;
    if (dist < 0)
        az += 180;
    // With an azimuth of 30 a point right of the axis gets 345 and one left of it 210 - 45 = 165,
    // so the hatch leans the same way relative to each side's direction of travel.
    return NormalizeAngle360(az - 45);
}

// An empty hatch counts as closed. One with a gap above TailClosure is emptied and reported, but
// the island itself stays in the list.
bool CloseTeardropTail(TIntersection& x, TIsland& Hatch, int side)
{
    if (Hatch.Count() == 0 || Hatch.LargestGap() <= TailClosure)
        return true;
    Hatch.Clear();
    x.SaveMessage(3, TranslateTextFmt("Η διαγράμμιση της ουράς στη σταγόνα %d δεν κλείνει.", {side}));
    return false;
}

// The results are written as they are found, so after a false return some hold new values and
// others the caller's old ones. Helper lines drawn up to that point stay too.
bool CalcSmallTeardrop(TIntersection& x, int side, int /*quarter2*/, TRealPoint& CenterOut, TRealPoint& TailOut,
                       TRealPoint& CenterIn, TRealPoint& TailIn, double& ROut, double& RIn)
{
    TRoad* M = x.MainRoad();
    TRoad* S = x.SecRoad();
    if (!M || !S || (side != 1 && side != 2))
        return false;
    TIslandOptions& so = x.StagonaOptions[side - 1];
    const uint8_t kind = static_cast<uint8_t>(4 + side);

    // Preparation and the checks of the options.
    if (so.Major) {
        // so refers to the stored options, so whatever the defaults call writes there is what the
        // checks below read.
        so.Major = false;
        x.DefaultStagonesOptions(side, false);
    }
    TIsland& help = x.NewIsland(kind);
    help.Helper = help.Segments = true;
    RIn = so.RadiusIn;
    ROut = so.RadiusOut;
    for (double v : {so.RadiusIn, so.RadiusOut, so.RadiusHead, so.RadiusTail, so.MinWidth, so.MaxWidth, so.SDistance})
        if (!std::isfinite(v))
            return false;
    if (!(so.RadiusIn > 0) || !(so.RadiusOut > 0) || so.RadiusIn >= 5000 || so.RadiusOut >= 5000)
        return false;
    // The message must come before the assignment, because value is a reference and would
    // otherwise show the new figure twice. The corrected figure stays in the stored options.
    const auto reduce = [&](const char* text, double& value, double to) {
        x.SaveMessage(3, TranslateTextFmt(text, {value, to}));
        value = to;
    };
    // The width is limited first, since the head and tail radii are then limited to half of it.
    // With radii 12 and 10 a width of 6 becomes 5, and a head radius of 3 becomes 2.5. The lower
    // limit of 0.01 comes last and wins over the upper one.
    if (so.MinWidth > std::min(so.RadiusIn, so.RadiusOut) / 2)
        reduce("Η τιμή του πλάτους μειώθηκε από %f σε %f.", so.MinWidth, std::min(so.RadiusIn, so.RadiusOut) / 2);
    if (so.SDistance < so.MaxWidth)
        reduce("Η απόσταση κέντρου μειώθηκε από %f σε %f.", so.MaxWidth, so.SDistance);
    if (so.RadiusHead > so.MinWidth / 2)
        reduce("Η ακτίνα κεφαλής μειώθηκε από %f σε %f.", so.RadiusHead, so.MinWidth / 2);
    if (so.RadiusHead < 0.01)
        reduce("Η ακτίνα κεφαλής αυξήθηκε από %f σε %f.", so.RadiusHead, 0.01);
    if (so.RadiusTail > so.MinWidth / 2)
        reduce("Η ακτίνα πίσω κεφαλής μειώθηκε από %f σε %f.", so.RadiusTail, so.MinWidth / 2);
    if (so.RadiusTail < 0.01)
        reduce("Η ακτίνα πίσω κεφαλής αυξήθηκε από %f σε %f.", so.RadiusTail, 0.01);
    // Copied only after the corrections, so the geometry below works with the limited values.
    const double Rin = so.RadiusIn, Rout = so.RadiusOut, Rh = so.RadiusHead, Rt = so.RadiusTail;
    const double W = so.MinWidth, D = so.MaxWidth, L = so.SDistance;

    // Signs.
    const double d1 = side == 1 ? 5 : -5, d2 = side == 1 ? 30 : -30;
    // The centre distance signed by the direction, in secondary-road
    // stations, away from the main road on this side's leg.
    const double t = D * x.SecRoadXthSign(side == 1 ? 1 : 2);
    const double st = t < 0 ? -1 : 1;
    const int QS = x.QuarterSign(side);

    // The reference edge of the main road.
    const TParLine* edge = M->ParLineByID(245 * QS);
    if (!edge)
        edge = M->ParLineByID(51 * QS);
    const TParLine* secAxis = S->ParLineByID(0);
    if (!edge || !secAxis)
        return false;
    double wE = edge->ExtGetWidthAtXtH(x.MainXth - 20 * QS);
    const TIntersectionOptions& first = x.Options[side == 1 ? 1 : 2];
    // The lane's width is taken off with the sign of wE, so the edge moves towards the axis on
    // either side: with a lane of 3.5, a width of 7.5 becomes 4 and -7.5 becomes -4.
    if (first.RightTurn && first.RightWaitingLane)
        wE -= Sign(wE) * first.RightTurnDecLaneWidth;
    TRealPoint E;
    int k = -1;
    const double azM = M->PointPerpToAxis(x.MainXth, wE, E, k);
    if (k < 0 || azM == Undefined)
        return false;
    // The secondary road's station of E is the zero from which the centre distance t and the tail
    // distance L are counted.
    const double s0 = S->KmPosOfPoint(E);
    if (s0 == Undefined)
        return false;

    // The shape of the secondary road at the tail.
    int shape = 0;
    {
        double ax = 0, ay = 0;
        int koryfi = -1, element = -1;
        // Shape stays 0 when no curve element lies at the tail's station, and the island then
        // follows a straight axis.
        S->ItemsofAxis(s0 + st * L, ax, ay, koryfi, element, 0);
        if (koryfi >= 0 && element >= 0) {
            TRoadPI* pi = S->iPI(koryfi);
            const double a0 = NormalizeAngle360(180 - x.InterAngle);
            const double turn = 180 - pi->Beta;
            const double a1 = pi->LeftTurnKor() == (t > 0) ? a0 + turn : a0 - turn;
            // A curve matters only if it takes the angle no nearer to 90 degrees, and then only
            // beyond 72 or 108. With InterAngle 100 and Beta 165, a0 is 80 and the turn 15: a1 =
            // 65 gives shape 1, while a1 = 95 is nearer to 90 and leaves shape 0.
            if (std::abs(a0 - 90) <= std::abs(a1 - 90))
                shape = a1 < 72 ? 1 : a1 > 108 ? 2 : 0;
        }
    }

    // The island's body and its tail point Q.
    TSeg axis, entry, exit;
    TRealPoint Q, Mid;
    if (shape == 0) {
        int kk = -1;
        const double az = S->PointPerpToAxis(s0 + t, 0, Mid, kk);
        if (kk < 0 || az == Undefined)
            return false;
        const double ua = az - 5.4;
        axis = {PolarPoint(Mid, t, ua), PolarPoint(Mid, -t, ua)};
        // Mid lies D from the edge point and Q the rest of the way beyond it: with D = 10 and L =
        // 30, Q is 20 past Mid. st keeps it on the side away from the main road when the stations
        // run the other way.
        Q = PolarPoint(Mid, st * (L - std::abs(D)), ua);
        entry = Offset(axis, W / 2);
        exit = Offset(axis, -W / 2);
    } else {
        const double c = std::cos(DegToRad(azM)), s = std::sin(DegToRad(azM));
        // A line along the main road through E, 60 long, moved out by L; the tail point is where
        // the secondary axis crosses it. QS reverses the line's direction with the side, so the
        // same positive offset leads to the opposite side of the main road.
        const TSeg chord = Offset({{E.xi - 30 * QS * c, E.yi - 30 * QS * s}, {E.xi + 30 * QS * c, E.yi + 30 * QS * s}}, L);
        if (FindParlineCrossLine(*secAxis, chord.A, chord.B, Q) == Undefined || !Finite(Q))
            return false;
        help.AddLine(chord.A, chord.B);
        double cx = 0, cy = 0;
        if (FindParlineCrossXth(edge, secAxis, x.SecXth, cx, cy, wE) == Undefined)
            return false;
        const double xm = M->KmPosOfPoint(TRealPoint{cx, cy});
        if (xm == Undefined || xm < 0)
            return false;
        // The side that stands fixed is set W along the main road from where its edge meets the
        // secondary axis. With xm = 200, W = 3 and QS = 1, F is at 197 for shape 1 and at 203 for
        // shape 2. A station off either end of the road gives no island.
        const double xf = shape == 1 ? xm - W * QS : xm + W * QS;
        if (xf < 0 || xf > M->EndXth())
            return false;
        TRealPoint F;
        int kf = -1;
        const double azF = M->PointPerpToAxis(xf, wE, F, kf);
        if (kf < 0 || azF == Undefined)
            return false;
        // Here the body stands square to the main road instead of along the secondary one. A is
        // the far end, as TSeg requires, so the offsets below fall on the proper sides.
        const TSeg side0 = {PolarPoint(F, std::abs(D), azF - 90 * QS), F};
        if (shape == 1) {
            exit = side0;
            axis = Offset(side0, W / 2);
            entry = Offset(side0, W);
        } else {
            entry = side0;
            axis = Offset(side0, -W / 2);
            exit = Offset(side0, -W);
        }
    }

    // The first vertices on the main axis.
    TRealPoint m1, m2;
    int km = -1;
    // The main axis is replaced by the straight through its points 5 and 35 from the crossing,
    // before or after it by side. Its meetings with the entry and exit lines are the vertices of
    // the two turning paths.
    if (M->PointPerpToAxis(x.MainXth + d1, 0, m1, km) == Undefined || km < 0 ||
        M->PointPerpToAxis(x.MainXth + d1 + d2, 0, m2, km) == Undefined || km < 0)
        return false;
    help.AddLine(m1, m2);
    TRealPoint vIn, vOut, axisEnd;
    if (!LinesIntersection(m1, m2, entry.A, entry.B, vIn) || !LinesIntersection(m1, m2, exit.A, exit.B, vOut) ||
        !LinesIntersection(m1, m2, axis.A, axis.B, axisEnd))
        return false;
    axis.B = axisEnd;
    if (shape == 0) {
        help.AddLine(axis.A, axis.B);
        help.AddLine(entry.A, vIn);
        help.AddLine(exit.A, vOut);
    } else if (shape == 1)
        help.AddLine(exit.A, exit.B);
    else
        help.AddLine(entry.A, entry.B);

    // The turning paths.
    TRealPoint Ain, Bin, Aout, Bout;
    const int dm = d1 > 0 ? 1 : -1, ds = st > 0 ? 1 : -1;
    double r = Rin;
    // For shape 1 the entry path is fitted between the edges of both roads, because that side
    // later follows the secondary road's curve; otherwise it is led from the far end of the entry
    // line. For shape 2 the same holds for the exit path.
    const bool inFit = shape == 1 ? FitArcBetweenRoadEdges(x, dm, ds, Rin, Ain, vIn, Bin, 0, 0)
                                  : FitPointOnRoadEdge(*M, dm, entry.A, r, Ain, vIn, Bin, 0, false);
    if (!inFit)
        return false;
    r = Rout;
    const bool outFit = shape == 2 ? FitArcBetweenRoadEdges(x, -dm, ds, Rout, Aout, vOut, Bout, 0, 0)
                                   : FitPointOnRoadEdge(*M, -dm, exit.A, r, Aout, vOut, Bout, 0, false);
    if (!outFit)
        return false;
    TRealPoint Cin, Cout;
    double a1 = 0, a2 = 0;
    // A missing centre does not end the run here, so that the check of the two circles can report
    // which radius was too large.
    const bool haveIn = ArcCenterFrom2Points(Ain, Bin, Rin, false, Cin, a1, a2);
    if (haveIn) {
        CenterIn = Cin;
        help.AddArc(Cin, Rin, PointBearing(Cin, Bin), PointBearing(Cin, Ain), true);
    }
    const bool haveOut = ArcCenterFrom2Points(Aout, Bout, Rout, true, Cout, a1, a2);
    if (haveOut) {
        CenterOut = Cout;
        help.AddArc(Cout, Rout, PointBearing(Cout, Aout), PointBearing(Cout, Bout), true);
    }

    // Cases 1 and 2: the secondary road near the tail as a circle.
    TOpt Gin, Gout, Kin, Kout;
    TRealPoint Csec;
    double Rsec = -1;
    if (shape != 0) {
        const double sB = S->KmPosOfPoint(shape == 1 ? Bin : Bout), sQ = S->KmPosOfPoint(Q);
        TRealPoint G, Hm;
        int kg = -1, kh = -1;
        // The axis between Q and the path's end is stood for by a circle through these two
        // stations and the one midway. Its point G serves at once as the touching point of the
        // side that follows the road: entry for shape 1, exit for shape 2.
        if (sB != Undefined && sQ != Undefined && S->PointPerpToAxis(sB, 0, G, kg) != Undefined && kg >= 0 &&
            S->PointPerpToAxis((sB + sQ) / 2, 0, Hm, kh) != Undefined && kh >= 0) {
            (shape == 1 ? Gin : Gout).Set(G);
            if (!CircleThrough3Points(Q, Hm, G, Csec, Rsec))
                Rsec = -1;
        }
    }
    // Without a circle, or from a radius of 5000 on, the road counts as straight and the tail is
    // rounded between the two tangents instead.
    const bool curveCircle = Rsec > 0 && Rsec < 5000;

    TRealPoint cross1, cross2;
    // The island is the lens common to both circles, so they must cross at two points. The centre
    // tests come first, since Cin and Cout hold nothing useful without them.
    if (!haveIn || !haveOut || CirclesIntersection(Cin, Cout, Rin, Rout, cross1, cross2) != 2) {
        if (!haveIn)
            x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα εισόδου στη σταγόνα %d.", {side}));
        if (!haveOut)
            x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα εξόδου στη σταγόνα %d.", {side}));
        if (haveIn && haveOut)
            x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα εισόδου ή εξόδου στη σταγόνα %d.", {side}));
        return false;
    }

    // The head.
    const double dc = PointDistance(Cin, Cout), ra = Rin - Rh, rb = Rout - Rh;
    if (dc > ra + rb || !(ra > 0) || !(rb > 0) || !(dc > 0)) {
        x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα κεφαλής, εισόδου ή εξόδου στη σταγόνα %d.", {side}));
        return false;
    }
    TRealPoint Ch;
    if (!HeadCentre(Cin, Cout, ra, rb, Ch)) {
        x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα κεφαλής, εισόδου ή εξόδου στη σταγόνα %d.", {side}));
        return false;
    }
    const TRealPoint Hout = Towards(Cout, Ch, Rout), Hin = Towards(Cin, Ch, Rin);

    // The tangents from the tail point.
    bool okIn = false, okOut = false;
    const TRealPoint Tin = TangentPointFromPoint(Q, Cin, Rin, false, okIn);
    const TRealPoint Tout = TangentPointFromPoint(Q, Cout, Rout, true, okOut);
    // The side that follows the secondary road's curve may do without its tangent; the other side
    // needs one.
    if ((!okIn && shape != 1) || (!okOut && shape != 2))
        return false;

    TIsland& outline = x.NewIsland(kind);
    outline.ParId = 250;

    // The tail arc.
    TRealPoint Ct, P1, P2;
    bool joinIn = false, joinOut = false, haveCt = false;
    const auto tailTooLarge = [&] { x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα πίσω κεφαλής στη σταγόνα %d.", {side})); };
    if (shape == 0) {
        const double al1 = DegToRad(AngleAtVertex(Tin, Q, Mid)), al2 = DegToRad(AngleAtVertex(Tout, Q, Mid));
        // The distance from Q at which the tangents stand 2 * Rt apart, measured towards Mid. With
        // Rt = 0.5 and both tangents at a slope of 0.05 it is 1 / 0.1 = 10; dividing by the
        // cosines carries it onto the tangents as P1 and P2.
        const double kk = 2 * Rt / (std::tan(al1) + std::tan(al2));
        P1 = Towards(Q, Tin, kk / std::cos(al1));
        P2 = Towards(Q, Tout, kk / std::cos(al2));
        bool okP1 = false;
        TangentPointFromPoint(P1, Cin, Rin, false, okP1);
        if (okP1 && Finite(P1) && Finite(P2)) {
            haveCt = OffsetLinesIntersection(Q, Tout, Q, Tin, Rt, Ct);
            // The tail is too large if P1 or P2 falls at or past the point where its tangent
            // touches the turning circle. Gout is then not set, and the run ends at the exit arc's
            // check.
            const bool tooLarge = PointDistance(Q, Tout) <= PointDistance(Q, P2) ||
                                  PointDistance(Q, Tin) <= PointDistance(Q, P1);
            if (tooLarge)
                tailTooLarge();
            if (haveCt) {
                TRealPoint k1, g1;
                if (CirclesTangent(Ct, Cin, Rt, Rin, false, k1, g1)) {
                    Kin.Set(k1);
                    Gin.Set(g1);
                    joinIn = Kin.Ok && Gin.Ok;
                }
                if (!tooLarge && okOut && CirclesTangent(Ct, Cout, Rt, Rout, true, k1, g1)) {
                    Kout.Set(k1);
                    Gout.Set(g1);
                    joinOut = Kout.Ok && Gout.Ok;
                }
            }
        }
    } else {
        // The tangent on the side that keeps its tangent, moved by the
        // tail's width, and where it meets the secondary axis.
        TRealPoint o1, o2, hit;
        const TRealPoint T = shape == 1 ? Tout : Tin;
        OffsetSegment(Q, T, shape == 1 ? 2 * Rt : -2 * Rt, o1, o2);
        // The crossing is used just for the milder warning below; it does not stop the island.
        const double x2 = FindParlineCrossLine(*secAxis, o1, o2, hit);
        TRealPoint onCurve, onLine;
        bool fit = false;
        if (curveCircle) {
            TRealPoint c3;
            fit = CircleTangentToLineAndCircleInner(T, Q, Csec, Rsec, Rt, c3, onCurve, onLine) != 0;
            Ct = c3;
        } else {
            double s1 = 0, s2 = 0;
            TRealPoint t1, t2;
            fit = FilletLines(Q, Tout, Q, Tin, Rt, Ct, t1, t2, s1, s2);
            // FilletLines got the exit tangent first, so t1 lies on it; the straight side is the
            // exit for shape 1 and the entry for shape 2.
            onLine = shape == 1 ? t1 : t2;
            onCurve = shape == 1 ? t2 : t1;
        }
        // The tail arc must touch the straight side between Q and T, or it would reach past the
        // start of the turning circle.
        fit = fit && Finite(Ct) && Finite(onLine) && Finite(onCurve) &&
              PointDistance(T, Q) >= PointDistance(onLine, Q);
        haveCt = fit;
        if (!fit)
            tailTooLarge();
        else if (x2 == Undefined || x2 <= 0)
            x.SaveMessage(3, TranslateTextFmt("Πιθανώς μεγάλη ακτίνα πίσω κεφαλής στη σταγόνα %d.", {side}));
        if (fit) {
            TRealPoint k1, g1;
            if (shape == 1) {
                P2 = onLine;
                Kin.Set(onCurve);
                TailIn = Kin.P;
                joinIn = Kin.Ok && Gin.Ok;
                if (okOut && CirclesTangent(Ct, Cout, Rt, Rout, true, k1, g1)) {
                    Kout.Set(k1);
                    Gout.Set(g1);
                    joinOut = Kout.Ok && Gout.Ok;
                }
            } else {
                P1 = onLine;
                Kout.Set(onCurve);
                TailOut = Kout.P;
                joinOut = Kout.Ok && Gout.Ok;
                if (okIn && CirclesTangent(Ct, Cin, Rt, Rin, false, k1, g1)) {
                    Kin.Set(k1);
                    Gin.Set(g1);
                    joinIn = Kin.Ok && Gin.Ok;
                }
            }
        }
    }
    if (Kin.Ok)
        TailIn = Kin.P;
    if (Kout.Ok)
        TailOut = Kout.P;

    // The outline: a side without its touching points from this run has
    // no arc to run along.
    double b1 = 0, b2 = 0, e1 = 0, e2 = 0;
    const bool inArc = Gin.Ok && ArcMatchesCenter(Gin.P, Hin, Cin, Rin, true, b1, b2, 0.01);
    if (!inArc) {
        x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα εξόδου στη σταγόνα %d.", {side}));
        return false;
    }
    // Both turning arcs are checked before the first piece goes into the outline, so a failure of
    // either leaves it empty.
    const bool outArc = Gout.Ok && ArcMatchesCenter(Hout, Gout.P, Cout, Rout, true, e1, e2, 0.01);
    if (!outArc) {
        x.SaveMessage(3, TranslateTextFmt("Μεγάλη ακτίνα εισόδου στη σταγόνα %d.", {side}));
        return false;
    }
    double c1 = 0, c2 = 0;
    if (joinIn) {
        // The pieces go in as one loop: tail arc, entry side, head, exit side and back to the
        // tail. Each starts where the side before it ends, so the order must be kept.
        if (haveCt && Kout.Ok && ArcMatchesCenter(Kout.P, Kin.P, Ct, Rt, true, c1, c2, 0.01)) {
            outline.AddArc(Ct, Rt, c1, c2, true);
            if (shape == 1 && curveCircle && ArcMatchesCenter(Kin.P, Gin.P, Csec, Rsec, true, c1, c2, 0.01))
                outline.AddArc(Csec, Rsec, c1, c2, true);
        }
        outline.AddArc(Cin, Rin, b1, b2, true);
    }
    if ((joinIn || joinOut) && ArcMatchesCenter(Hin, Hout, Ch, Rh, true, c1, c2, 0.01))
        outline.AddArc(Ch, Rh, c1, c2, true);
    if (joinOut) {
        outline.AddArc(Cout, Rout, e1, e2, true);
        // The exit side returns to the tail along the road's curve if that circle fits the two
        // touching points within 0.01, otherwise by a straight line.
        if (shape == 2 && curveCircle && Kout.Ok && ArcMatchesCenter(Gout.P, Kout.P, Csec, Rsec, true, c1, c2, 0.01))
            outline.AddArc(Csec, Rsec, c1, c2, true);
        else if (Kout.Ok)
            outline.AddLine(Gout.P, Kout.P);
    }

    // The hatched tail.
    const bool joined = joinIn && joinOut;
    TIsland& hatch = x.NewIsland(kind);
    hatch.ParId = 250;
    hatch.PatternAngle = 45;
    if (so.HideZebra)
        return joined;
    // The closing test stands before joined so that it runs, and empties an open hatch, even when
    // the result will be false anyway.
    const auto closeHatch = [&] { return CloseTeardropTail(x, hatch, side) && joined; };
    if (!joinIn) {
        if (joinOut)
            hatch.AddLine(Q, Tout);
        return closeHatch();
    }
    if (!Kout.Ok || !haveCt)
        return false;
    const auto matchArc = [&](TIsland& island, TRealPoint from, TRealPoint to, TRealPoint c, double rr, double tol,
                              bool ccw) {
        double s1 = 0, s2 = 0;
        if (!ArcMatchesCenter(from, to, c, rr, true, s1, s2, tol))
            return false;
        island.AddArc(c, rr, s1, s2, ccw);
        return true;
    };
    // The arc fitted to the secondary axis between two points.
    const auto axisArc = [&](TRealPoint from, TRealPoint to, bool ccw) {
        TRealPoint c;
        double rr = 0, s1 = 0, s2 = 0;
        if (!RoadArcThroughPoints(*S, from, to, c, rr, s1, s2))
            return false;
        hatch.AddArc(c, rr, s1, s2, ccw);
        return true;
    };
    if (shape == 0) {
        hatch.PatternAngle = TeardropHatchAngle(*S, Ct);
        // The tail arc touches the tangent from Q to the entry circle at
        // the foot of its centre.
        TRealPoint touch;
        // The hatch for a straight leg is the wedge behind the tail arc: from Q along the exit
        // side to the arc, along the arc to this foot, and back to Q.
        PerpFootOnLine(Q, Tin, Ct, touch);
        hatch.AddLine(Q, Kout.P);
        matchArc(hatch, Kout.P, touch, Ct, Rt, TailClosure, true);
        hatch.AddLine(touch, Q);
        return closeHatch();
    }
    // The secondary road's radius at the tail point.
    double radius = 1e9, Rc = 20;
    {
        double ax = 0, ay = 0;
        int koryfi = -1, element = -1;
        const double sQ = S->KmPosOfPoint(Q);
        if (sQ != Undefined) {
            S->ItemsofAxis(sQ, ax, ay, koryfi, element, 0);
            if (koryfi >= 0 && element >= 0) {
                TRoadPI* pi = S->iPI(koryfi);
                if (const TKorElement* el = pi->Element(element)) {
                    const double rq = el->RadiusAtKiloPos(sQ);
                    if (rq > 0)
                        radius = rq;
                }
                if (pi->KorType == 1 || pi->KorType == 2 || pi->KorType == 10)
                    if (const TKorElement* arc = pi->GetCircleElement()) {
                        const double ra2 = arc->RadiusAtKiloPos(sQ);
                        if (ra2 > 0)
                            Rc = ra2;
                    }
            }
        }
    }
    hatch.PatternAngle = TeardropHatchAngle(*S, Ct);
    if (shape == 1) {
        help.AddLine(Q, Kout.P);
        matchArc(hatch, Kout.P, Kin.P, Ct, Rt, TailClosure, true);
        // Above a radius of 100 the curve is flat enough here for straight hatch sides; at 100 or
        // less they follow arcs.
        if (radius > 100) {
            hatch.AddLine(Kin.P, Q);
            hatch.AddLine(Q, P2);
            return closeHatch();
        }
        // The search starts at half the road's radius, and the result is used only below 0.9 of
        // it. With Rc = 60 it starts at 30, and a fitted radius of 54 or more falls back to the
        // line from Q to P2.
        double Rz = Rc / 2;
        TRealPoint A, B, C = Q, Cz;
        const bool fit = FitPointOnRoadEdge(*S, ds, P2, Rz, A, C, B, 0, true);
        if (fit && ArcCenterFrom2Points(A, B, Rz, true, Cz, c1, c2) && Rz < 0.9 * Rc) {
            if (!axisArc(Q, Kin.P, false))
                hatch.AddLine(Q, Kin.P);
            // No line replaces this arc if it cannot be fitted; the gap is left to the closing
            // test, which empties the hatch if it is too wide.
            axisArc(A, Q, false);
            hatch.AddArc(Cz, Rz, PointBearing(Cz, A), PointBearing(Cz, B), true);
        } else {
            if (!axisArc(Q, Kin.P, true))
                hatch.AddLine(Q, Kin.P);
            hatch.AddLine(Q, P2);
        }
        return closeHatch();
    }
    help.AddLine(P1, Q);
    matchArc(hatch, Kout.P, P1, Ct, Rt, TailClosure, true);
    if (radius > 100) {
        hatch.AddLine(Q, P1);
        hatch.AddLine(Q, Kout.P);
        return closeHatch();
    }
    double Rz = Rc / 2;
    TRealPoint A, B, C = Q, Cz;
    const bool fit = FitPointOnRoadEdge(*S, ds, P1, Rz, A, C, B, 0, true);
    // The mirror of shape 1: the straight side now ends at P1 and the curved one at Kout, so A and
    // B change places in the centre and in the arc's angles.
    if (fit && ArcCenterFrom2Points(B, A, Rz, true, Cz, c1, c2) && Rz < 0.9 * Rc) {
        hatch.AddArc(Cz, Rz, PointBearing(Cz, B), PointBearing(Cz, A), true);
        axisArc(Q, A, false);
        if (!axisArc(Kout.P, Q, false))
            hatch.AddLine(Q, Kout.P);
    } else {
        hatch.AddLine(Q, P1);
        if (!axisArc(Kout.P, Q, true))
            hatch.AddLine(Q, Kout.P);
    }
    return closeHatch();
}

}  // namespace vialtro
