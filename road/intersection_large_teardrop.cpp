// The large teardrop island on a leg of the secondary road, built when the
// main road has a left-turn waiting lane: the entry circle touches a line
// beside the main road's carriageway axis and one beside the secondary
// axis, the exit circle passes through the entry circle's point towards
// the main road's edge and touches the other carriageway's axis line, their
// radii adjusted until the island's width lies between its limits; a head
// kept clear of the main road's edge and a tail of a given end width.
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

// A road without the line gives 0, so a chord taken from it lies on the road's axis, moved only by
// the island margin where one is added.
double Width(const TRoad& road, int id, double xth)
{
    const TParLine* l = road.ParLineByID(id);
    return l ? l->ExtGetWidthAtXtH(xth) : 0;
}

// Converts a station and an offset of the road into the point P. It fails when the projection
// leaves k below 0, returns Undefined or gives a point that is not finite; az is then left
// untouched, but P may already have been written, so callers must test the result before using P.
bool RoadPoint(const TRoad& road, double xth, double off, TRealPoint& P, double* az = nullptr)
{
    int k = -1;
    const double a = road.PointPerpToAxis(xth, off, P, k);
    if (k < 0 || a == Undefined || !Finite(P))
        return false;
    if (az)
        *az = a;
    return true;
}

bool ArcOn(TRealPoint p1, TRealPoint p2, TRealPoint c, double r, double tol, double& a1, double& a2)
{
    // Finite is tested before the match, so a point spoilt by an earlier construction counts as
    // off the circle. The angles a1 and a2 may be used only after true.
    return Finite(p1) && Finite(p2) && ArcMatchesCenter(p1, p2, c, r, true, a1, a2, tol);
}

// The shorter arc of the circle (c, r) from the point From to the point To,
// both on it, in the island's order; a straight line when either is off it.
void AddShortArc(TIsland& island, TRealPoint c, double r, TRealPoint From, TRealPoint To)
{
    double a1 = 0, a2 = 0;
    if (!ArcOn(From, To, c, r, 0.01, a1, a2)) {
        island.AddLine(From, To);
        return;
    }
    const double a = PointBearing(c, From), b = PointBearing(c, To);
    // The clockwise sweep from From to To decides the order. Bearings 350 and 20 give 30, so the
    // arc is added as it stands; 20 and 350 give 330, so the ends are exchanged and the last
    // argument turns false, which keeps the walk going from From to To.
    if (NormalizeAngle360(b - a) <= 180)
        island.AddArc(c, r, NormalizeAngle360(a), NormalizeAngle360(b), true);
    else
        island.AddArc(c, r, NormalizeAngle360(b), NormalizeAngle360(a), false);
}

// The centre of the circle of radius r that touches the lines p1p2 and
// p3p4 between them: each line moved by r towards the other, then the
// meeting point of the moved lines (the tail's circle may touch a line
// beyond the end of its piece).
bool TouchingBothLines(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double r, TRealPoint& c)
{
    const TRealPoint m1 = MidPoint(p1, p2), m2 = MidPoint(p3, p4);
    // The midpoint of each line tells on which side of the other line the circle has to lie. Both
    // signs are taken before anything is moved, as the moved lines could already have passed each
    // other.
    const double s1 = Sign(SignedDistToLineXY(p1.xi, p1.yi, p2.xi, p2.yi, m2.xi, m2.yi));
    const double s2 = Sign(SignedDistToLineXY(p3.xi, p3.yi, p4.xi, p4.yi, m1.xi, m1.yi));
    TRealPoint a1, a2, b1, b2;
    OffsetSegment(p1, p2, r * s1, a1, a2);
    OffsetSegment(p3, p4, r * s2, b1, b2);
    return LinesIntersection(a1, a2, b1, b2, c) && Finite(c);
}

// The curve element of the secondary road at a station: its radius and,
// for clothoid-arc-clothoid, cubic-arc-cubic and basket groups, the main
// arc's radius and centre.
struct TCurveAt {
    bool OnCurve = false;
    // The huge default makes a straight stretch behave as a very flat curve, so the tail's radius
    // tests below need no separate case for it.
    double Radius = 1e9;
    bool MainArc = false;
    // Without a main arc this default is still read by the tail rounding, which then starts from a
    // radius of 10.
    double Rc = 20;
    TRealPoint Cc;
};

TCurveAt CurveAt(const TRoad& road, double xth)
{
    TCurveAt c;
    // An Undefined station gives the defaults, so callers may pass the result of KmPosOfPoint
    // without testing it.
    if (xth == Undefined)
        return c;
    double ax = 0, ay = 0;
    int koryfi = -1, element = -1;
    road.ItemsofAxis(xth, ax, ay, koryfi, element, 0);
    if (koryfi < 0 || element < 0)
        return c;
    const TRoadPI* pi = road.iPI(koryfi);
    c.OnCurve = true;
    if (const TKorElement* el = pi->Element(element)) {
        const double r = el->RadiusAtKiloPos(xth);
        // A radius that is not positive is ignored and the flat default stays.
        if (r > 0)
            c.Radius = r;
    }
    if (pi->KorType == 1 || pi->KorType == 2 || pi->KorType == 10)
        if (const TKorElement* arc = pi->GetCircleElement()) {
            const double r = arc->RadiusAtKiloPos(xth);
            if (r > 0) {
                c.MainArc = true;
                c.Rc = r;
                c.Cc = pi->GetCircleCenter();
            }
        }
    return c;
}

}  // namespace

// Finds a circle of radius R through P that touches the main road's line at offset w. The curved
// line is replaced by its direction at station s, the circle is fitted to that straight chord, and
// the station of the touching point becomes the next s. For example, a start at 100 that touches
// at 103.2 is repeated at 103.2, until the shift is below 0.05. After 20 passes the last circle is
// accepted as it is.
bool FitCircleOnMainEdgeThroughPoint(const TIntersection& x, double s, int b, double w, TRealPoint P, double R,
                                     TRealPoint& Centre, double& Start, double& End)
{
    const TRoad* M = x.MainRoad();
    if (!M || !Finite(P) || !std::isfinite(s) || !std::isfinite(w) || !(R > 0) || !std::isfinite(R))
        return false;
    bool found = false;
    for (int pass = 0; pass < 20; ++pass) {
        TRealPoint E;
        double az = 0;
        if (!RoadPoint(*M, s, w, E, &az))
            return found;
        // The chord reaches twice as far on one side of E as on the other; b turns it round, and
        // with it the direction handed to the tangent fit.
        const TRealPoint c1 = PolarPoint(E, -2 * b * R, az), c2 = PolarPoint(E, b * R, az);
        TRealPoint c;
        double a1 = 0, a2 = 0;
        // No circle here means failure even if an earlier pass succeeded, so the outputs count
        // only when the function returns true.
        if (CircleTangentToLineThroughPoint(c1, c2, P, R, c, a1, a2) == 0 || !Finite(c))
            return false;
        Centre = c;
        Start = a1;
        End = a2;
        found = true;
        // The circle's touching point on the chord.
        TRealPoint t;
        PerpFootOnLine(c1, c2, c, t);
        const double s2 = M->KmPosOfPoint(t);
        if (s2 == Undefined || std::abs(s - s2) < 0.05)
            break;
        s = s2;
    }
    return found;
}

// Runs in a fixed order: options, chords, the two large circles, the head between them, the tail
// circle, then outline and hatch. Each stage uses points of the one before. A false return can
// come after helper lines, radii, centres and median noses have been written, so outputs are
// complete only on true.
bool CalcLargeTeardrop(TIntersection& x, int side, int /*quarter2*/, TRealPoint& CenterOut, TRealPoint& TailOut,
                       TRealPoint& CenterIn, TRealPoint& TailIn, TRealPoint& Center30, double& ROut, double& RIn,
                       double& RExit, TRealPoint& MedianIn, TRealPoint& MedianOut,
                       const TQuarterArray<TIntersectionOptions>& Opts)
{
    TRoad* Mr = x.MainRoad();
    TRoad* Sr = x.SecRoad();
    if (!Mr || !Sr || (side != 1 && side != 2))
        return false;
    const uint8_t kind = static_cast<uint8_t>(4 + side);
    const auto warn = [&](const char* text) { x.SaveMessage(3, TranslateTextFmt(text, {side})); };

    // Preparation.
    RExit = -1;
    TIslandOptions& so = x.StagonaOptions[side - 1];
    // Defaults are filled in once, when the leg first becomes a large teardrop; later runs find
    // Major set and keep the values stored since.
    if (!so.Major) {
        so.Major = true;
        x.DefaultStagonesOptions(side, so.ForceSmall);
    }
    // Helper geometry goes here as soon as it is known, so a run that fails still shows how far it
    // came. The reference is used after further NewIsland calls, which must therefore not move
    // existing islands.
    TIsland& help = x.NewIsland(kind);
    help.Helper = help.Segments = true;
    // Working copies: the search and the head loop change these, while the stored options keep
    // their values and the next run starts from them again.
    double Rin = so.RadiusIn, Rout = so.RadiusOut, Rh = so.RadiusHead;
    const double Rt = so.RadiusTail, Wmin = so.MinWidth, Wmax = so.MaxWidth, HD = so.HeadDistance;
    RIn = Rin;
    ROut = Rout;
    const double R2 = Rin + 2;
    const double M = x.IslandMargin;
    // A NaN makes every comparison below false and would slip through the limit tests, so all
    // inputs are checked here.
    for (double v : {Rin, Rout, Rh, Rt, Wmin, Wmax, HD, so.SDistance, so.EndWidth, so.EndWidthDec, M, x.IslandHeadArc})
        if (!std::isfinite(v))
            return false;
    if (!(Rin > 0) || !(Rout > 0) || Rin >= 5000 || Rout >= 5000)
        return false;

    // The end width, for this run only.
    double EW = so.EndWidth, EWD = so.EndWidthDec;
    if (so.ForceSmall) {
        EWD = 0;
        // The end is as wide as the tail circle's diameter and nothing is cut from it.
        EW = 2 * Rt;
    } else {
        // The two limits must be applied in this order. With an end width of 3, a reduction of 2.5
        // and a minimum width of 2, the end width first becomes 2, and only then is the reduction
        // seen to exceed it and cut to 2.
        if (Wmin < EW) {
            x.SaveMessage(3, TranslateTextFmt("Το πλάτος τέλους της σταγόνας %d άλλαξε από %f σε %f.", {side, EW, Wmin}));
            EW = Wmin;
        }
        if (EW < EWD) {
            x.SaveMessage(3, TranslateTextFmt("Η μείωση πλάτους τέλους της σταγόνας %d άλλαξε από %f σε %f.",
                                              {side, EWD, EW}));
            EWD = EW;
        }
    }

    // Sides, signs and the two chords.
    const double a0 = NormalizeAngle360(180 - x.InterAngle);
    // The offset of the secondary chord shrinks as the legs get less square: 2.5 at 90 degrees,
    // 1.0 at 60, and 0 at 40 or 140.
    double g = 2.5 - std::abs(a0 - 90) / 20;
    const double L = so.SDistance;
    // d1 and d2 are steps along the main road, e1 and e2 steps along the secondary road, and Ls is
    // the signed distance to the tail. The second value of each pair is added to the first, so the
    // main chord runs from 5 to 35 beyond the crossing.
    double d1 = 5, d2 = 30, e1 = -5, e2 = -30, Ls = -L, wA = 0, wB = 0;
    if (side == 1) {
        wA = Width(*Mr, 240, x.MainXth + 10) + M;
        wB = Width(*Mr, 240, x.MainXth - 10);
    } else {
        // Side 2 mirrors every step, and the margin is subtracted because the widths come from the
        // line with the negative id.
        d1 = -5, d2 = -30, e1 = 5, e2 = 30, Ls = L, g = -g;
        wA = Width(*Mr, -240, x.MainXth - 10) - M;
        wB = Width(*Mr, -240, x.MainXth + 10);
    }
    // The direction away from the main road on this leg, from the quarter
    // signs.
    if (x.SecRoadXthSign(side == 1 ? 1 : 2) * Sign(Ls) < 0) {
        // When the secondary road's stations run the other way on this leg, its steps, offset and
        // tail distance change sign together. The main road's d1 and d2 do not depend on this and
        // stay.
        e1 = -e1, e2 = -e2, g = -g, Ls = -Ls;
    }
    const int QS = x.QuarterSign(side);
    TRealPoint m1, m2;
    if (!RoadPoint(*Mr, x.MainXth + d1, wA, m1) || !RoadPoint(*Mr, x.MainXth + d1 + d2, wA, m2))
        return false;
    const double sA = Sr->KmPosOfPoint(m1);
    if (sA == Undefined)
        return false;
    // 0 is the ordinary leg; 1 and 2 are legs whose curve at the tail bends them away from square,
    // below 72 or above 108 degrees. This choice steers all the constructions below.
    int shape = 0;
    {
        double ax = 0, ay = 0;
        int koryfi = -1, element = -1;
        Sr->ItemsofAxis(sA + Ls, ax, ay, koryfi, element, 0);
        if (koryfi >= 0 && element >= 0) {
            TRoadPI* pi = Sr->iPI(koryfi);
            const double turn = 180 - pi->Beta;
            // The curve's turn is added or taken off according to its hand and the leg's
            // direction. With a0 = 90 and Beta = 150 the turn is 30, so a1 is 120 and the shape 2,
            // or a1 is 60 and the shape 1.
            const double a1 = pi->LeftTurnKor() == (Ls > 0) ? a0 + turn : a0 - turn;
            // A curve that brings the leg nearer to square keeps shape 0.
            if (std::abs(a0 - 90) <= std::abs(a1 - 90))
                shape = a1 < 72 ? 1 : a1 > 108 ? 2 : 0;
        }
    }
    if (shape == 1)
        g = 0;
    if (shape == 2)
        g = 2.5;
    const TParLine* edge = Mr->ParLineByID(245 * QS);
    if (!edge)
        edge = Mr->ParLineByID(51 * QS);
    const TParLine* secAxis = Sr->ParLineByID(0);
    if (!edge || !secAxis)
        return false;
    const double wE = edge->ExtGetWidthAtXtH(x.MainXth - 20 * QS);
    TRealPoint F, G;
    if (shape == 2) {
        double cx = 0, cy = 0;
        if (FindParlineCrossXth(edge, secAxis, x.SecXth, cx, cy, wE) == Undefined)
            return false;
        const double xm = Mr->KmPosOfPoint(TRealPoint{cx, cy});
        double azF = 0;
        // F sits on the main edge 2.5 past its crossing with the secondary axis, and G lies square
        // to the main road from there at the tail distance. The line GF takes the place of the
        // secondary chord when the exit circle is fitted.
        if (xm == Undefined || !RoadPoint(*Mr, xm + 2.5 * QS, wE, F, &azF))
            return false;
        G = PolarPoint(F, std::abs(L), azF - 90 * QS);
        help.AddLine(G, F);
    }
    TRealPoint s1, s2, V;
    if (!RoadPoint(*Sr, x.SecXth + e1, g, s1) || !RoadPoint(*Sr, x.SecXth + e1 + e2, g, s2) ||
        !LinesIntersection(m1, m2, s1, s2, V))
        return false;

    // The entry and exit circles.
    TRealPoint Cin, Cout, A, B, X, Y, Aout, Bout;
    double D = 0, wX = 0, outStart = 0, outEnd = 0, a1 = 0, a2 = 0;
    bool haveOut = false, haveIn = false, searched = false;
    // Refits one circle with its radius changed by 1 at a time until the width lies between the
    // limits. The other circle's centre must be set before the call, since the width is measured
    // between both.
    const auto search = [&](bool exitSide) {
        // A reference, so the radius that was reached remains in Rout or Rin after the search.
        double& r = exitSide ? Rout : Rin;
        const double r0 = r;
        for (int pass = 0; pass < 10; ++pass) {
            TRealPoint c;
            double st = 0, en = 0;
            const bool ok = exitSide ? FitCircleOnMainEdgeThroughPoint(x, x.MainXth - d1, d2 > 0 ? 1 : -1, wB, Y, r, c,
                                                                       st, en)
                                     : FitCircleOnMainEdgeThroughPoint(x, x.MainXth - d1, d2 > 0 ? -1 : 1, wA, X, r,
                                                                       c, st, en);
            (exitSide ? haveOut : haveIn) = ok;
            // A failed fit also clears the flag set by an earlier pass, and the run is given up
            // further down.
            if (!ok)
                break;
            (exitSide ? Cout : Cin) = c;
            if (exitSide) {
                outStart = st;
                outEnd = en;
            } else {
                A = PolarPoint(c, r, en);
            }
            searched = true;
            // The island lies in the overlap of the two circles, and D is the overlap's width on
            // the line of centres. Radii 12 and 15 with centres 24 apart give 3.
            D = Rin + Rout - PointDistance(Cin, Cout);
            if (Wmin < D && D < Wmax) {
                if (r != r0)
                    x.SaveMessage(3, TranslateTextFmt(exitSide ? "Η ακτίνα εξόδου της σταγόνας %d έγινε %f."
                                                               : "Η ακτίνα εισόδου της σταγόνας %d έγινε %f.",
                                                      {side, r}));
                break;
            }
            // Larger radii widen the overlap and smaller ones narrow it. The ratio tests keep the
            // exit radius roughly between half and twice the entry radius. If the passes run out,
            // D is still outside its limits and the tests after the search reject the run.
            if (D < Wmin && Rout < 2 * Rin)
                r += 1;
            else if (D > Wmax && Rout > Rin / 2)
                r -= 1;
            else
                break;
        }
    };
    TRealPoint base, ahead;
    if (shape != 2) {
        // For shapes 0 and 1 the entry circle comes first, and the exit circle is then searched
        // through a point taken from it.
        if (!FitArcBetweenRoadEdges(x, d1 > 0 ? 1 : -1, e1 > 0 ? 1 : -1, Rin, A, V, B, wA, g)) {
            warn("Ακατάλληλη ακτίνα εισόδου στη σταγόνα %d.");
            return false;
        }
        if (!ArcCenterFrom2Points(A, B, Rin, false, Cin, a1, a2))
            return false;
        haveIn = true;
        help.AddArc(Cin, Rin, PointBearing(Cin, B), PointBearing(Cin, A), true);
        help.AddArc(Cin, R2, PointBearing(Cin, B), PointBearing(Cin, A), true);
        if (shape == 0)
            help.AddLine(s1, s2);
        MedianNoseAtArc(x, side, A, Rin, x.IslandHeadArc, M, Cin, MedianIn);
        if (x.MeetMainEdgeLine(side == 1 ? 1 : 2, Cin, R2, 0, base, ahead, X, wX) == 0) {
            warn("Δεν υπολογίστηκε η σταγόνα %d.");
            return false;
        }
        help.AddLine(base, ahead);
        // Y is the point of the entry circle in the direction of X, and the exit circle is made to
        // pass through it.
        Y = Towards(Cin, X, Rin);
        help.AddLine(X, Cin);
        search(true);
        if (haveOut) {
            help.AddCircle(Cout, Rout);
            help.AddLine(Y, Cout);
        }
    } else {
        // Shape 2 works the other way round: the exit circle is fixed first and the entry circle
        // is searched. The call gets copies of the radius and of F, so neither original can
        // change.
        double r = Rout;
        TRealPoint vF = F;
        if (FitPointOnRoadEdge(*Mr, d1 > 0 ? -1 : 1, G, r, Aout, vF, Bout, wB, false) &&
            ArcCenterFrom2Points(Aout, Bout, Rout, true, Cout, outStart, outEnd)) {
            haveOut = true;
            help.AddArc(Cout, Rout, outStart, outEnd, true);
            // The edge line is moved by e to find X. With Rin = 12, wE = 7 and wA = 2 this is 2 *
            // (12 - 5) / 14 = 1.
            const double e = 2 * (Rin + Sign(wE) * (wA - wE)) / (Rin + 2);
            if (x.MeetMainEdgeLine(side == 1 ? 1 : 2, Cout, Rout, e, base, ahead, X, wX) == 0) {
                warn("Δεν υπολογίστηκε η σταγόνα %d.");
                return false;
            }
            search(false);
            if (haveIn) {
                help.AddCircle(Cin, Rin);
                help.AddCircle(Cin, R2);
                MedianNoseAtArc(x, side, A, Rin, x.IslandHeadArc, M, Cin, MedianIn);
                X = Towards(Cin, X, R2);
                // The shift by e served only to find X, so the line and its offset wX are put back
                // before the head is measured against them.
                OffsetSegment(base, ahead, -e, base, ahead);
                wX -= Sign(wE) * e;
                help.AddLine(base, ahead);
                help.AddLine(X, Cin);
            }
        }
    }
    // Handed out before the checks, so the caller sees the radii that were tried even when the run
    // is rejected.
    RIn = Rin;
    ROut = Rout;
    // Without an exit circle or a width from this run there is nothing to
    // build the island from.
    if (!haveIn || !haveOut || !searched) {
        warn("Δεν υπολογίστηκε η σταγόνα %d.");
        return false;
    }
    CenterIn = Cin;
    CenterOut = Cout;
    MedianNoseRound(x, side, Cout, Rout, outStart, MedianOut, Opts);
    if (D < Wmin) {
        warn("Απαιτείται μικρότερο ελάχιστο πλάτος στη σταγόνα %d.");
        return false;
    }
    if (D > Wmax) {
        warn("Απαιτείται μεγαλύτερο μέγιστο πλάτος στη σταγόνα %d.");
        return false;
    }
    // The head circle touches both large circles from inside, so its centre lies Rin - Rh and Rout
    // - Rh from theirs. Those distances must span the gap: with radii 12 and 15 and centres 24
    // apart, Rh can be at most 1.5, half the width.
    if (PointDistance(Cin, Cout) > (Rin - Rh) + (Rout - Rh)) {
        warn("Μεγάλη ακτίνα κεφαλής στη σταγόνα %d.");
        return false;
    }

    // The head, kept HD clear of the main road's edge.
    TRealPoint Ch;
    const double Rh0 = Rh;
    for (int pass = 0; pass < 20; ++pass) {
        if (!HeadCentre(Cin, Cout, Rin - Rh, Rout - Rh, Ch))
            return false;
        double dist = 0;
        // The distance is measured from the main axis, so the edge's offset wX is added to the
        // clearance and the head's radius.
        if (Mr->KmPosOfPoint(Ch, dist) == Undefined || std::abs(dist) >= HD + Rh + std::abs(wX))
            break;
        // A larger head moves its centre back from the tip of the overlap. Twenty steps add at
        // most 1.0, and the loop then goes on with what was reached.
        Rh += 0.05;
    }
    // Needed after a loop that ran to its end, where Rh grew once more after Ch was last computed.
    if (!HeadCentre(Cin, Cout, Rin - Rh, Rout - Rh, Ch))
        return false;
    if (Rh != Rh0)
        x.SaveMessage(3, TranslateTextFmt("Η ακτίνα κεφαλής της σταγόνας %d έγινε %f.", {side, Rh}));
    // Circles touching from inside meet on the ray through both centres, so these points end the
    // entry and exit arcs and begin the head.
    const TRealPoint Hin = Towards(Cin, Ch, Rin), Hout = Towards(Cout, Ch, Rout);

    // The tail.
    const double sX = Sr->KmPosOfPoint(X);
    if (sX == Undefined)
        return false;
    // Keeps the tail's end on the secondary road. With sX = 30 and Ls = -50 the station -20 is
    // raised to 0.001 and Ls becomes -29.999.
    Ls = std::clamp(sX + Ls, 0.001, Sr->EndXth() - 0.001) - sX;
    TRealPoint Q, Q0;
    if (!RoadPoint(*Sr, sX + Ls, 0, Q) || !RoadPoint(*Sr, sX, 0, Q0))
        return false;
    bool okIn = false, okOut = false;
    // The tail narrows along the tangents from Q to the two circles; the flag picks opposite
    // sides. A Q inside either circle has no tangent, and the leg is refused.
    TRealPoint Tin = TangentPointFromPoint(Q, Cin, Rin, false, okIn);
    TRealPoint Tout = TangentPointFromPoint(Q, Cout, Rout, true, okOut);
    if (!okIn || !okOut) {
        warn("Μικρό πλάτος σταγόνας %d.");
        return false;
    }
    const double al1 = DegToRad(AngleAtVertex(Tin, Q, Q0)), al2 = DegToRad(AngleAtVertex(Tout, Q, Q0));
    // Finds how far from Q the two tangents are EW apart. With both tangents of the angles 0.05
    // and a width of 2, k is 20; dividing by the cosine turns this axis distance into a length
    // along each side.
    const double k = EW / (std::tan(al1) + std::tan(al2));
    TRealPoint P1 = Towards(Q, Tin, k / std::cos(al1));
    TRealPoint P2 = Towards(Q, Tout, k / std::cos(al2));
    // The reduction is taken from the entry side only: the tail circle is laid against P3, while
    // P2 stays on the exit tangent.
    const TRealPoint P3 = Towards(P1, P2, EWD);
    bool ok3 = false;
    const TRealPoint T3 = TangentPointFromPoint(P3, Cin, Rin, false, ok3);
    if (!ok3 || !Finite(P1) || !Finite(P2) || !Finite(P3)) {
        warn("Μικρό πλάτος σταγόνας %d.");
        return false;
    }
    double d3 = 0;
    const double s3 = Sr->KmPosOfPoint(P3, d3);
    const double sg3 = d3 < 0 ? -1 : 1;
    TRealPoint Ct, Gin, Kin, Gout, Kout, I;
    bool arc30 = false, joinOut = false, joinIn = false;
    if (shape == 0) {
        if (!TouchingBothLines(Q, Tout, P3, T3, Rt, Ct))
            return false;
    } else if (shape == 1) {
        if (s3 == Undefined || !RoadPoint(*Sr, s3, sg3 * (EWD + Rt), Ct))
            return false;
    } else {
        const TCurveAt c = CurveAt(*Sr, s3);
        TRealPoint p, q;
        // A centre at Rc - 30 from the curve's centre makes the circle of radius 30 touch the axis
        // arc from inside; with Rc = 80 it lies 50 away.
        if (c.MainArc && CirclesIntersection(Cout, c.Cc, Rout, c.Rc - 30, p, q) == 2) {
            I = p;
            double dI = 0;
            const double sI = Sr->KmPosOfPoint(I, dI);
            if (sI != Undefined && RoadPoint(*Sr, sI, Sign(dI) * Rt, Ct) && RoadPoint(*Sr, sI, 0, Kout)) {
                arc30 = true;
                Center30 = I;
                RExit = 30;
                Gout = Towards(I, Cout, 30);
                Tout = Gout;
                P2 = Kout;
                joinOut = true;
            }
        }
        // Without that arc the tail centre is set by station, from the head's distance. With 30
        // between Ch and P3, Rh = 1 and Rt = 0.5, the shift is 32 - 24.5 = 7.5.
        if (!arc30 && (s3 == Undefined ||
                       !RoadPoint(*Sr, s3 + sg3 * ((PointDistance(Ch, P3) + Rh + 2 * Rt) - (25 - Rt)), sg3 * Rt, Ct)))
            return false;
    }
    // Kin lies on the tail circle and Gin on the entry circle. On curved legs they replace the
    // points built from Q; shape 0 keeps Tin because its hatch runs on to Q.
    if (CirclesTangent(Ct, Cin, Rt, Rin, false, Kin, Gin) && Finite(Kin) && Finite(Gin)) {
        joinIn = true;
        if (shape != 0) {
            Tin = Gin;
            P1 = Kin;
        }
    }
    // Skipped when the arc of radius 30 has already set Kout and Gout.
    if (!arc30 && CirclesTangent(Ct, Cout, Rt, Rout, true, Kout, Gout) && Finite(Kout) && Finite(Gout)) {
        joinOut = true;
        if (shape != 0) {
            P2 = Kout;
            Tout = Gout;
        }
    }
    if (!joinIn) {
        warn("Δεν υπολογίζεται η δεξιά πλευρά της σταγόνας %d.");
        return false;
    }
    if (!joinOut) {
        warn("Δεν υπολογίζεται η αριστερή πλευρά της σταγόνας %d.");
        return false;
    }
    TailIn = Kin;
    TailOut = Kout;

    // The outline.
    TIsland& outline = x.NewIsland(kind);
    outline.ParId = 250;
    double b1 = 0, b2 = 0;
    const bool entryArc = ArcOn(Gin, Hin, Cin, Rin, 0.01, b1, b2);
    // The entry side then runs straight from the tail to the start of the head.
    if (!entryArc)
        Gin = Hin;
    if (ArcOn(Kout, Kin, Ct, Rt, 0.01, a1, a2)) {
        outline.AddArc(Ct, Rt, a1, a2, true);
        if (PointDistance(Gin, Q) <= PointDistance(Tin, Q))
            outline.AddLine(Kin, Gin);
    }
    if (entryArc)
        outline.AddArc(Cin, Rin, b1, b2, true);
    if (ArcOn(Hin, Hout, Ch, Rh, 0.01, a1, a2))
        outline.AddArc(Ch, Rh, a1, a2, true);
    if (shape == 2 && arc30) {
        if (ArcOn(Hout, Gout, Cout, Rout, 0.01, a1, a2))
            outline.AddArc(Cout, Rout, a1, a2, true);
        else
            Gout = Hout;
        TRealPoint c;
        if (ArcOn(Gout, Kout, I, 30, 0.01, a1, a2))
            outline.AddArc(I, 30, a1, a2, true);
        else if (ArcOn(Gout, Kout, I, 30, 3.0, a1, a2) && ArcCenterFrom2Points(Gout, Kout, 30, true, c, a1, a2)) {
            I = c;
            Center30 = I;
            outline.AddArc(I, 30, PointBearing(I, Gout), PointBearing(I, Kout), true);
        } else
            outline.AddLine(Gout, Kout);
    } else if (shape == 2) {
        if (ArcOn(Hout, Bout, Cout, Rout, 0.01, a1, a2))
            outline.AddArc(Cout, Rout, a1, a2, true);
        Tout = Bout;
        TRealPoint c;
        if (ArcCenterFrom2Points(Tout, P2, 30, false, c, a1, a2))
            outline.AddArc(c, 30, PointBearing(c, Tout), PointBearing(c, P2), true);
        help.AddCircle(P2, 0.2);
        help.AddCircle(Tout, 0.4);
    } else {
        // A leg at a flat angle: the tail's tangent touches the exit circle
        // before the head ends there, and with no exit arc the side runs
        // straight from the head to the tail (as on the entry side), not
        // left open.
        TRealPoint from = Hout;
        if (ArcOn(Hout, Gout, Cout, Rout, 0.01, a1, a2)) {
            outline.AddArc(Cout, Rout, a1, a2, true);
            from = Gout;
        }
        outline.AddLine(from, Kout);
    }

    // The hatched tail: one that does not close is not drawn, and the
    // teardrop says so, on every way out below.
    TIsland& hatch = x.NewIsland(kind);
    hatch.ParId = 250;
    hatch.PatternAngle = 45;
    // The destructor runs at every return after this point, when all hatch pieces have been added,
    // so no exit path has to call the closing itself.
    struct TClosing {
        TIntersection& X;
        TIsland& Hatch;
        int Side;
        ~TClosing() { CloseTeardropTail(X, Hatch, Side); }
    } closing{x, hatch, side};
    if (shape == 0) {
        if (!entryArc) {
            bool okH = false;
            // With no entry arc to touch, the tail's side is drawn tangent to the head circle
            // instead.
            const TRealPoint t = TangentPointFromPoint(Q, Ch, Rh, false, okH);
            if (okH)
                Tin = t;
        }
        hatch.AddLine(Tin, Q);
        hatch.PatternAngle = TeardropHatchAngle(*Sr, Ct);
        hatch.AddLine(Q, Kout);
        if (ArcOn(Kout, Kin, Ct, Rt, 0.01, a1, a2))
            hatch.AddArc(Ct, Rt, a1, a2, true);
        hatch.AddLine(Kin, Gin);
        if (entryArc) {
            if (ArcOn(Gin, Tin, Cin, Rin, 0.01, a1, a2))
                hatch.AddArc(Cin, Rin, a1, a2, true);
        } else if (PointDistance(Gin, Tin) > 0) {
            // Without an entry arc the tail starts on the head circle (Gin
            // is the head arc's start): it closes along that circle.
            AddShortArc(hatch, Ch, Rh, Gin, Tin);
        }
        return true;
    }
    // Cases 1 and 2: the tail closes on the secondary axis.
    const auto axisArc = [&](TRealPoint from, TRealPoint to, bool ccw) {
        TRealPoint c;
        double rr = 0, st = 0, en = 0;
        if (!RoadArcThroughPoints(*Sr, from, to, c, rr, st, en))
            return false;
        hatch.AddArc(c, rr, st, en, ccw);
        return true;
    };
    TRealPoint Qp;
    // The side that is carried on to the secondary axis is the exit side for shape 1 and the entry
    // side for shape 2.
    const TRealPoint l1 = shape == 1 ? Tout : Tin, l2 = shape == 1 ? P2 : P1;
    if (FindParlineCrossLine(*secAxis, l1, l2, Qp) == Undefined || !Finite(Qp))
        return false;
    const TCurveAt c = CurveAt(*Sr, Sr->KmPosOfPoint(Qp));
    const int dirS = Ls > 0 ? 1 : -1;
    if (shape == 1) {
        if (ArcOn(Kout, Kin, Ct, Rt, 0.01, a1, a2))
            hatch.AddArc(Ct, Rt, a1, a2, true);
        // On a flat curve, or on a straight, two lines to Qp are close enough to the axis and no
        // rounding is tried.
        if (c.Radius > 110) {
            hatch.AddLine(P1, Qp);
            hatch.AddLine(Qp, P2);
            return true;
        }
        hatch.PatternAngle = TeardropHatchAngle(*Sr, Ct);
        hatch.AddLine(Kin, Gin);
        if (ArcOn(Gin, B, Cin, Rin, 0.01, a1, a2))
            hatch.AddArc(Cin, Rin, a1, a2, true);
        // The rounding starts at half the curve's radius and is accepted only below nine tenths of
        // it: for Rc = 60 it starts at 30 and must stay under 54. Otherwise the tail closes at the
        // corner Qp.
        double Rz = c.Rc / 2;
        TRealPoint Ap, Bp, Cv = Qp, Cz;
        if (FitPointOnRoadEdge(*Sr, dirS, P2, Rz, Ap, Cv, Bp, 0, true) &&
            ArcCenterFrom2Points(Ap, Bp, Rz, true, Cz, a1, a2) && Rz < 0.9 * c.Rc) {
            if (!axisArc(Qp, B, false))
                hatch.AddLine(Qp, B);
            axisArc(Ap, Qp, false);
            hatch.AddArc(Cz, Rz, PointBearing(Cz, Ap), PointBearing(Cz, Bp), true);
        } else {
            if (!axisArc(Qp, P1, true))
                hatch.AddLine(Qp, P1);
            hatch.AddLine(Qp, P2);
        }
        return true;
    }
    help.AddLine(P1, Qp);
    if (c.Radius > 100) {
        hatch.AddLine(Qp, P1);
        hatch.AddLine(Qp, P2);
        return true;
    }
    hatch.PatternAngle = TeardropHatchAngle(*Sr, Ct);
    // The rounding starts 7.5 beyond P1 on the line from Qp, and a straight piece from Pq back to
    // P1 joins it to the tail.
    const TRealPoint Pq = PolarPoint(P1, 7.5, PointBearing(Qp, P1));
    double Rz = c.Rc / 2;
    TRealPoint Ap, Bp, Cv = Qp, Cz;
    if (FitPointOnRoadEdge(*Sr, dirS, Pq, Rz, Ap, Cv, Bp, 0, true) && ArcCenterFrom2Points(Bp, Ap, Rz, true, Cz, a1, a2) &&
        Rz < 0.9 * c.Rc) {
        hatch.AddArc(Cz, Rz, PointBearing(Cz, Bp), PointBearing(Cz, Ap), false);
        hatch.AddLine(Pq, P1);
        if (ArcOn(Kout, Kin, Ct, Rt, 0.01, a1, a2))
            hatch.AddArc(Ct, Rt, a1, a2, false);
        if (!axisArc(P2, Qp, true))
            hatch.AddLine(Qp, P2);
        axisArc(Qp, Ap, true);
    } else {
        hatch.AddLine(Qp, P1);
        if (!axisArc(P2, Qp, true))
            hatch.AddLine(Qp, P2);
    }
    return true;
}

}  // namespace vialtro
