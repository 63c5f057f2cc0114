// THoriz: the diverging road's first vertices against the main road (the
// egg curve along the main road's edge on its curves, the plain placement
// elsewhere), the gore's centre line and its critical point.
#include "core/real_point.h"
#include "core/translate.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_curve.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/interchange_engine.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {


// The shift of a clothoid of parameter A on radius R.
double Shift(double A, double R) { return A * A * A * A / (24 * R * R * R); }

// Direction from a to b in degrees, the unit of the other angles here; radians appear at the
// trigonometric calls and in the clothoid formulas.
double Dir(TRealPoint a, TRealPoint b) { return AngleOfVector(b.xi - a.xi, b.yi - a.yi); }

TRealPoint Polar(TRealPoint p, double d, double degrees)
{
    const double a = DegToRad(degrees);
    return {p.xi + d * std::cos(a), p.yi + d * std::sin(a)};
}

// The axis direction at the station and the point at the offset there.
double AxisPoint(const TRoad& road, double s, double d, TRealPoint& P, int& koryfi, int& element)
{
    // Both indices are reset before the call, so that a value of -1 afterwards cannot be mistaken
    // for a result of an earlier one.
    koryfi = element = -1;
    return road.PointPerpToAxis(s, d, P.xi, P.yi, koryfi, element, 0);
}

double AxisPoint(const TRoad& road, double s, double d, TRealPoint& P)
{
    int k = -1, e = -1;
    return AxisPoint(road, s, d, P, k, e);
}

// The egg curve of a ramp along a road's edge of radius r: the egg
// clothoid's parameter fitted so that the egg runs Lc along the edge from
// E. V is the vertex before the ramp's arc, W the next one (moved along its
// line to Z). firstPass, when given, places W and Z itself in the first
// pass. Answers the deflection at W in beta.
struct TEggEdge {
    double r = 0;   // edge radius
    double C = 0;   // start direction at E, degrees
    int sg = 1;     // sense of the turn
    double Lc = 0;  // length along the edge
    // Radius of the ramp's arc and parameter of the clothoid on its far side. The egg clothoid
    // joins the edge radius r to Rd, and its parameter is what the fitting looks for.
    double Rd = 0, Ad = 0;
};

template <class TFirstPass>
bool FitEggAlongEdge(const TEggEdge& g, TRealPoint& E, TRealPoint& V, TRealPoint& W, TRealPoint& Z, double& beta,
                     TFirstPass&& firstPass)
{
    const double r = g.r;
    // A third of the ramp's radius is the first guess. With Rd 150 and r 500, A is 50 and the
    // clothoid's angle at radius r is 2500 / 500000 = 0.005 rad, about 0.29 degrees.
    double A = g.Rd / 3;
    double tau = A * A / (2 * r * r) * DegPerRad;
    const double omega = g.Lc / r * DegPerRad;
    // The clothoid may use up at most half of the angle along the edge. Otherwise u could come
    // down to 0 or below, and the tangent length divides by its sine.
    if (tau > omega / 2) {
        tau = omega / 2;
        A = std::sqrt(DegToRad(tau) * 2 * r * r);
    }
    double u = omega - tau;
    // Distance from E to the vertex V: the tangent of the arc along the edge plus the part due to
    // the clothoid's shift. With r 500, Lc 50 and A 50, u is about 5.44 degrees and T about 23.79.
    double T = r * std::tan(DegToRad(u / 2)) + Shift(A, r) / std::sin(DegToRad(u));
    bool ok = false, settled = false;
    double err = 0;
    for (int i = 0; i <= 100 && !settled; ++i) {
        V = Polar(E, T, g.C);
        // On the first pass the caller may place W and Z by formula. On later passes, or when it
        // declines, W slides along its line to Z until it meets the direction leaving V; Z itself
        // is not moved here. The 20 added to the old distance leaves room for a crossing beyond
        // the old W.
        if (!(i == 0 && firstPass(A, u, V, W, Z))) {
            const double d = PointDistance(V, W);
            TRealPoint Q;
            PointOnLineAtDistXY(2, 10, Z.xi, Z.yi, W.xi, W.yi, Q.xi, Q.yi);
            const TRealPoint W1 = Polar(V, d + 20, g.C - g.sg * u);
            double cx = Undefined, cy = Undefined;
            SegmentsCrossPointXY(V.xi, V.yi, W1.xi, W1.yi, Q.xi, Q.yi, Z.xi, Z.yi, 1e-6, cx, cy);
            // Without a crossing there is no new W to go on with, and the result stays false.
            if (cx == Undefined || cy == Undefined)
                break;
            W = {cx, cy};
        }
        beta = AngleDifference(Dir(V, W), Dir(W, Z));
        const double k = PointDistance(V, W);
        const double ang = EggClothoidAngle(k, r, g.Rd, u, beta, 0, Shift(g.Ad, g.Rd));
        int status = 0;
        A = FitTransitionBetween(k, u, beta, r, g.Rd, 0, g.Ad, ang, status);
        if (status > 0 || !std::isfinite(A)) {
            settled = true;
            break;
        }
        const double delta = AngleDifference(Dir(V, E), Dir(V, W));
        tau = A * A / (2 * r * r) * DegPerRad;
        // The measure of the fit: the deflection at V plus the clothoid's angle, times r, is the
        // length actually run along the edge. With r 500 a total of 0.1 rad gives 50, and the
        // error against an Lc of 50 is 0.
        err = r * DegToRad(180 - delta + tau) - g.Lc;
        if (std::abs(err) < 1e-6) {
            ok = settled = true;
            break;
        }
        // Stops a fit that runs away. Written as a negated comparison so that a NaN, for which
        // comparisons are false, ends the loop too.
        if (!(std::abs(err) <= 2 * g.Lc)) {
            settled = true;
            break;
        }
        // The new A changes the clothoid's share of the angle, so u and T are taken again and the
        // next pass starts with another V.
        u = omega - tau;
        T = r * std::tan(DegToRad(u / 2)) + Shift(A, r) / std::sin(DegToRad(u));
        // After the last pass an error of up to 0.1 is still accepted, where earlier passes ask
        // for 1e-6.
        if (i == 100)
            ok = std::abs(err) <= 0.1;
    }
    // E just off the edge's vertex line, so that the curve's start lies on it.
    PointOnLineAtDistXY(2, 1e-4, V.xi, V.yi, E.xi, E.yi, E.xi, E.yi);
    return ok;
}

// A missing element gives an undefined point instead of a failure, which Defined reports later;
// callers can therefore ask for elements a vertex may not have.
TRealPoint StartOf(const TKorElement* e) { return e ? TRealPoint{e->X1, e->Y1} : TRealPoint{Undefined, Undefined}; }
TRealPoint EndOf(const TKorElement* e) { return e ? TRealPoint{e->X2, e->Y2} : TRealPoint{Undefined, Undefined}; }
TRealPoint At(const TRoadPI& pi) { return {pi.X, pi.Y}; }

bool Defined(TRealPoint p) { return p.xi != Undefined && p.yi != Undefined && std::isfinite(p.xi) && std::isfinite(p.yi); }

}  // namespace

bool THoriz::FitRampEggVertex(double EggR, double K1x, double K1y, double K2x, double K2y, double K3x, double K3y,
                              const TRoad& Road, double R, double A2, double Lc, double Side, double Dist,
                              double& Ex, double& Ey, double& Vx, double& Vy, double& K2ox, double& K2oy,
                              double& K3ox, double& K3oy) const
{
    TEggEdge g;
    // The radius of the edge, not of the axis: the offset is taken off the given radius. The
    // conditions below are negated so that a NaN is refused along with zero and negative values.
    g.r = EggR - std::abs(Dist);
    g.Lc = Lc;
    g.Rd = R;
    g.Ad = A2;
    if (!(g.r > 0) || !(R > 0) || !(Lc > 0))
        return false;
    const double s1 = Road.KmPosOfPoint(TRealPoint{K1x, K1y});
    const double s2 = Road.KmPosOfPoint(TRealPoint{K2x, K2y});
    if (s1 == Undefined || s2 == Undefined)
        return false;
    TRealPoint E;
    const double az = AxisPoint(Road, s1, Dist, E);
    // K1 and K2 may follow each other against the road's stations. The start direction is then
    // turned by 180 degrees, and the sense of the turn changes with it.
    g.C = s2 > s1 ? az : az + 180;
    g.sg = (s2 > s1 ? 1 : -1) * (Side < 0 ? -1 : 1);
    TRealPoint V, W{K2x, K2y}, Z{K3x, K3y};
    double beta = 0;
    // W and Z come from the caller, so the callback declines and even the first pass finds W by
    // crossing the lines. The results are written out whether or not the fit succeeded; the
    // earlier returns leave them untouched.
    const bool ok = FitEggAlongEdge(g, E, V, W, Z, beta, [](double, double, TRealPoint, TRealPoint&, TRealPoint&) {
        return false;
    });
    Ex = E.xi;
    Ey = E.yi;
    Vx = V.xi;
    Vy = V.yi;
    K2ox = W.xi;
    K2oy = W.yi;
    K3ox = Z.xi;
    K3oy = Z.yi;
    return ok;
}

// Chooses between an egg along the main road's edge and the plain placement, and keeps the choice
// in UseEgg for the other functions. K4 is set by the egg alone. EggSwitchedOn tells the caller
// that the egg is new on a ramp whose vertices already exist.
bool THoriz::FitDivergeCurveVertex(bool PlaceK3, const TRoadPI* PIa, const TRoadPI* PIb, const TRoadPI* PIc,
                                   TInterchange& inter, double Dist, bool& EggSwitchedOn, double& K1x, double& K1y,
                                   double& K2x, double& K2y, double& K3x, double& K3y, double& K4x, double& K4y,
                                   double& EdgeRadius, bool NoUseEgg)
{
    EggSwitchedOn = false;
    const TRoad* main = inter.MainRoad();
    if (!main)
        return false;
    TDivergeRec& r = inter.DivergeRec;
    const int sg0 = r.DstApoklisi ? 1 : -1;

    // Is the main road at the common length's end in a curve towards the
    // ramp's side?
    const double x1 = r.Xth + sg0 * r.D1Length;
    TRealPoint P1;
    int koryfi = -1, element = -1;
    AxisPoint(*main, x1, Dist, P1, koryfi, element);
    bool considered = false;
    if (koryfi >= 0 && element >= 0) {
        TRoadPI* pi = main->iPI(koryfi);
        const TKorElement* e = pi ? pi->Element(element) : nullptr;
        if (pi && e) {
            const bool left = pi->LeftTurnKor();
            // The egg comes into question when the main road bends towards the side on which the
            // ramp lies: side -1 with a left turn, side 1 with any other.
            considered = (r.SrcSide == -1 && left) || (r.SrcSide == 1 && !left);
            if (considered)
                EdgeRadius = e->RadiusAtKiloPos(x1) - std::abs(Dist);
        }
    }
    bool ok = true;
    if (!considered && r.UseEgg)
        return true;  // the egg of an earlier build stays
    if (considered) {
        const bool wasEgg = r.UseEgg;
        const TInterchange* other = GetInterchangeOnSameDiverge(&inter);
        const bool otherEgg = other && other->DivergeRec.UseEgg;
        // An edge radius above 5000, or one that is not positive, gives no egg. Neither does a
        // ramp whose other interchange already has one, unless this end had its own before or PIa
        // is of KorType 1.
        if (NoUseEgg || !(EdgeRadius <= 5000) || !(EdgeRadius > 0) ||
            (otherEgg && !wasEgg && !(PIa && PIa->KorType == 1))) {
            r.UseEgg = false;
        } else if (!PlaceK3 && !((wasEgg ? PIb && PIc : PIa && PIb))) {
            r.UseEgg = false;
        } else {
            r.UseEgg = true;
            TEggEdge g;
            g.Rd = r.DstRadius;
            g.Ad = r.DstParam2;
            g.r = EdgeRadius;
            g.Lc = r.D1Length;
            const double gamma = r.DstAngle;
            TRealPoint E;
            const double az = AxisPoint(*main, r.Xth, Dist, E);
            g.C = r.DstApoklisi ? az : az + 180;
            g.sg = sg0 * r.SrcSide;
            TRealPoint V, W, Z;
            if (!PlaceK3) {
                W = wasEgg ? At(*PIb) : At(*PIa);
                Z = wasEgg ? At(*PIc) : At(*PIb);
            }
            // Supplies the first K3 and K4 when no vertices exist yet. H is the distance from V to
            // K3 and T3 the one from K3 to K4, which includes half the far clothoid and the common
            // length. The turns add up: u at V, then gamma at K3.
            auto closed = [&](double A, double u, TRealPoint V0, TRealPoint& K3, TRealPoint& K4) {
                if (!PlaceK3)
                    return false;
                const double Da = Shift(A, g.r), De = Shift(A, g.Rd), Dd = Shift(g.Ad, g.Rd);
                const double su = std::sin(DegToRad(u)), sgam = std::sin(DegToRad(gamma));
                const double H = (g.r + Da - g.Rd - De) * std::tan(A * A / (2 * g.r * g.Rd)) +
                                 (g.r + Da) * std::tan(DegToRad(u / 2)) - Da / su +
                                 (g.Rd + De) * std::tan(DegToRad(gamma / 2)) + (Dd - De) / sgam;
                const double T3 = (g.Rd + Dd) * std::tan(DegToRad(gamma / 2)) - (Dd - De) / sgam +
                                  g.Ad * g.Ad / (2 * g.Rd) + r.D1Length;
                K3 = Polar(V0, H, g.C - g.sg * u);
                K4 = Polar(K3, T3, g.C - g.sg * (gamma + u));
                return true;
            };
            double beta = gamma;
            // The radius and the length are tested first, as the fit divides by values built from
            // them. The deflection found replaces DstAngle, because W has moved and the old angle
            // no longer belongs to the vertices.
            ok = g.Rd > 0 && g.Lc > 0 && FitEggAlongEdge(g, E, V, W, Z, beta, closed);
            r.DstAngle = beta;
            K1x = E.xi;
            K1y = E.yi;
            K2x = V.xi;
            K2y = V.yi;
            K3x = W.xi;
            K3y = W.yi;
            K4x = Z.xi;
            K4y = Z.yi;
            if (!wasEgg && !PlaceK3)
                EggSwitchedOn = true;
        }
    }
    if (r.UseEgg)
        return ok;

    // The plain placement from the interchange's K1-K2 length and angle.
    TRealPoint K1;
    AxisPoint(*main, r.Xth, Dist, K1);
    const double alpha = inter.K1K2Angle();
    const double g = inter.DstK1K2Length(false);
    const TRealPoint K2 = Polar(K1, g, alpha);
    K1x = K1.xi;
    K1y = K1.yi;
    K2x = K2.xi;
    K2y = K2.yi;
    if (PlaceK3) {
        // K3 lies on the line turned from the K1-K2 direction by DstAngle. For DstApoklisi and
        // SrcSide 1, a direction of 30 with an angle of 40 gives -10; either of the two reversed
        // turns it to 70.
        const TRealPoint K3 = Polar(K2, g + r.D1Length, alpha - sg0 * r.SrcSide * r.DstAngle);
        K3x = K3.xi;
        K3y = K3.yi;
    } else if (PIb) {
        K3x = PIb->X;
        K3y = PIb->Y;
        // Here the existing next vertex stays where it is, and the angle is adapted to it instead
        // of the other way round.
        r.DstAngle = AngleDifference(Dir(K2, At(*PIb)), Dir(K1, K2));
    }
    return true;
}

// With an egg the vertices are taken as they are. Otherwise PIb is brought onto the main road's
// axis as A, K is set the K1-K2 length away along the tangent there, and Xth follows K. If PIb has
// no station on the main road, the outputs keep the caller's values.
void THoriz::PlaceDstK1(TInterchange& inter, const TRoadPI& PIa, const TRoadPI& PIb, double& Kx, double& Ky,
                        double& Ax, double& Ay)
{
    TDivergeRec& r = inter.DivergeRec;
    if (r.UseEgg) {
        Kx = PIa.X;
        Ky = PIa.Y;
        Ax = PIb.X;
        Ay = PIb.Y;
        return;
    }
    const TRoad* main = inter.MainRoad();
    if (!main)
        return;
    const double s = main->KmPosOfPoint(At(PIb));
    if (s == Undefined)
        return;
    const double g = inter.DstK1K2Length(false);
    TRealPoint A;
    const double az = AxisPoint(*main, s, 0, A);
    // K lies behind A for DstApoklisi and ahead of it otherwise, so that the ramp leaves in the
    // right sense.
    const TRealPoint K = Polar(A, g, r.DstApoklisi ? az + 180 : az);
    Ax = A.xi;
    Ay = A.yi;
    Kx = K.xi;
    Ky = K.yi;
    const double xth = main->KmPosOfPoint(K);
    if (xth != Undefined)
        r.Xth = xth;
}

// Lays a clothoid from the ramp to the crossing point of the edges as the gore's centre line. With
// an egg it has to match two ordinates, otherwise it starts on the tangent and passes through one
// point. Without the expected egg element, or without vertices on the ramp, the old line is left
// as it is.
void THoriz::FitZebraKloth(TInterchange& inter, const TRoadPI& PIa, const TRoadPI& PIb)
{
    TDivergeRec& r = inter.DivergeRec;
    const TRealPoint odo{r.OdoCrossX, r.OdoCrossY};
    TRealPoint P0, P1;
    double b = 0, A = 0, L1 = 0, e = 0, c = 0, eggA = 0;
    if (r.UseEgg) {
        const TRoadPI& v = r.DstInversed ? PIb : PIa;
        const auto* egg = dynamic_cast<const TEggElement*>(v.Element(2));
        if (!egg)
            return;
        eggA = egg->A;
        const TRealPoint P = r.DstInversed ? EndOf(egg) : StartOf(egg);
        ProjectOnSegmentXY(PIa.X, PIa.Y, PIb.X, PIb.Y, P.xi, P.yi, e, P0.xi, P0.yi);
        ProjectOnSegmentXY(P0.xi, P0.yi, PIb.X, PIb.Y, odo.xi, odo.yi, c, P1.xi, P1.yi);
    } else {
        const TRoad* div = inter.DivergeRoad();
        if (!div || div->PICount() == 0)
            return;
        double w = 0;
        if (r.DstInversed)
            w = AxisPoint(*div, div->iPI(-1)->KKiloPos - r.D1Length, 0, P0) + 180;
        else
            w = AxisPoint(*div, r.D1Length, 0, P0);
        // The distance of 100 has no meaning of its own; the second point merely gives the tangent
        // a direction for the projection.
        const TRealPoint far = Polar(P0, 100, w);
        ProjectOnSegmentXY(P0.xi, P0.yi, far.xi, far.yi, odo.xi, odo.yi, b, P1.xi, P1.yi);
    }
    double o = PointDistance(P0, P1);
    if (r.UseEgg) {
        A = KlothParamForOrdinates(eggA, o, std::abs(e), std::abs(c));
        const double xs = KlothXAtY(A, std::abs(e));
        L1 = KlothLengthAtX(A, xs);
        // The clothoid's own origin lies before the egg's start, where its ordinate is 0. P0 is
        // moved back by xs to that origin and o measured anew, while L1 remembers how far along
        // the clothoid the drawn part begins.
        P0 = Polar(P0, xs, Dir(P1, P0));
        o = PointDistance(P0, P1);
        b = e;
    } else {
        A = KlothParamThroughPoint(o, std::abs(b));
    }
    bool reached = true;
    double largest = 0;
    double L2 = KlothLengthAtXLimited(A, o, reached, largest);
    // If the clothoid cannot reach the distance o, it is drawn as far as it goes.
    if (!reached)
        L2 = largest;
    if (!std::isfinite(A) || !(A > 0) || L2 == Undefined || !std::isfinite(L2)) {
        // The clothoid gives no length to the crossing: no centre line.
        ClearKlothItem(*inter.ZebraLine);
        // The record points at the cleared line, so that it does not go on referring to the curve
        // of an earlier calculation.
        r.ZebraCenterLine = inter.ZebraLine.get();
        NoteInterchangeWarning(inter, TranslateTextFmt("Η κεντρική γραμμή της νησίδας δεν ορίστηκε: %s.",
                                                       {TFormatArg(inter.Name)}));
        return;
    }
    inter.FillKloth(P0.xi, P0.yi, P1.xi, P1.yi, A, L1, L2, b < 0);
}

// Looks for the point on the ramp's outer circle, or on a parallel of the ramp in AltMode, whose
// distance from the main road's axis is LeaFromMain. The result goes into ZebraCriticalX and
// ZebraCriticalY.
bool THoriz::FindZebraCritical(const TRoad& SrcRoad, const TRoadPI& myK2, const TRoadPI& myK3, const TRoadPI& myK,
                               TInterchange& inter, double LeaFromMain, bool& AltMode)
{
    TDivergeRec& r = inter.DivergeRec;
    AltMode = false;
    const bool towardsStart = myK.Index() < myK2.Index();
    TRealPoint Pa, Pb;
    const TKorElement* arcElement = nullptr;
    double eps = 0;
    if (r.UseEgg) {
        const TRoadPI& v = r.DstInversed ? myK3 : myK2;
        if (towardsStart) {
            Pa = StartOf(myK2.Element(2));
            Pb = StartOf(myK2.Element(3));
        } else {
            Pa = StartOf(v.Element(3));
            Pb = StartOf(v.Element(2));
        }
        arcElement = r.DstInversed ? myK3.Element(1) : myK2.Element(-2);
        if (const auto* egg = dynamic_cast<const TEggElement*>(v.Element(2)))
            eps = egg->e;
    } else {
        if (towardsStart) {
            Pa = StartOf(myK2.Element(0));
            Pb = StartOf(myK2.Element(1));
        } else if (myK2.KorType == 1) {
            Pb = EndOf(myK2.Element(1));
            Pa = EndOf(myK2.Element(2));
        } else {
            Pb = EndOf(myK3.Element(3));
            Pa = EndOf(myK3.Element(4));
        }
        arcElement = myK2.KorType == 1 || !r.DstInversed ? myK2.Element(1) : myK3.Element(-2);
        double A = r.DstParam, L = 0;
        if (!KlothParams(r.DstRadius, A, L, eps, 0))
            eps = 0;
    }
    const auto* arc = dynamic_cast<const TGeneralCycleElement*>(arcElement);
    if (!arc || !Defined(Pa) || !Defined(Pb) || !(arc->R > 0))
        return false;

    const TRealPoint centre{arc->XO, arc->YO};
    r.X0 = centre.xi;
    r.Y0 = centre.yi;
    const double lane = r.DstRoadWidth - r.SrcTotalRoadLane;
    // The circle followed is the ramp's arc widened by the part beside the lane: R 200, road width
    // 7 and lane 4 give 203.
    const double c = arc->R + lane;
    auto mainOffset = [&](TRealPoint p) {
        double d = 0;
        const double s = SrcRoad.KmPosOfPoint(p.xi, p.yi, d, 0);
        return s == Undefined || !std::isfinite(d) ? Undefined : d;
    };
    const double centreOffset = mainOffset(centre);
    // A value to fall back on: if no later step gives a point, the critical point is at least the
    // end Pa.
    r.ZebraCriticalX = Pa.xi;
    r.ZebraCriticalY = Pa.yi;
    // The circle is of no use when there is no width left beyond the clothoid's shift, or when it
    // does not come near enough to the main road. With the centre 210 from the axis and c 203 the
    // nearest distance is 7, so a LeaFromMain of 5 cannot be met.
    if (lane - eps <= 0 || (centreOffset != Undefined && std::abs(centreOffset) - c >= LeaFromMain))
        AltMode = true;

    const double e0 = Dir(centre, Pb);
    const int f = AltMode ? (r.DstInversed ? -1 : 1) : (r.Diverge ? 1 : -1);
    const double path = PointDistance(At(myK), At(myK2)) + PointDistance(At(myK3), At(myK2));
    if (r.DstWidenLength > path)
        r.DstWidenLength = path;
    const double l = std::max(r.DstWidenLength, 25.0);

    const TRoad* div = inter.DivergeRoad();
    if (AltMode && !div)
        return false;
    // The search starts one widening length back along the circle: 30 on a radius of 203 is about
    // 8.5 degrees. The minimum of 25 applies to this start and not to the stored length.
    double o = e0 - f * (l / c) * DegPerRad;
    double s = 0, d = 0, err = 0;
    if (AltMode) {
        // In AltMode the station and offset of this point on the ramp are kept; the loop then
        // changes the station s while the offset d stays the same.
        const TRealPoint p = Polar(centre, c, e0);
        s = div->KmPosOfPoint(p.xi, p.yi, d, 0);
        const double t0 = mainOffset(p);
        if (s == Undefined || t0 == Undefined)
            return false;
        err = t0 * r.SrcSide;
    }
    double m = 10000, t = 0, D = 1, S1 = 1, S2 = 1;
    bool found = false;
    for (int i = 0; i <= 3600; ++i) {
        const double previous = err;
        TRealPoint p;
        if (!AltMode) {
            p = Polar(centre, c, o);
        } else {
            int k = -1, el = -1;
            div->PointPerpToAxis(s, d, p.xi, p.yi, k, el, 0);
            if (k < 0)
                break;
        }
        const double off = mainOffset(p);
        if (off == Undefined)
            break;
        t = off * r.SrcSide;
        r.ZebraCriticalX = p.xi;
        r.ZebraCriticalY = p.yi;
        err = t - LeaFromMain;
        if (std::abs(err) < 1e-8) {
            found = true;
            break;
        }
        // The distance from the main road has grown since the last pass, so the search is moving
        // away. It ends here and is accepted if within 0.1. The first value of m is large so that
        // the first pass does not stop on this.
        if (t > m) {
            found = std::abs(err) < 0.1;
            break;
        }
        if (!AltMode) {
            // The error is turned into an angle on the circle and halved to keep the steps from
            // overshooting: 2 on a radius of 203 is about 0.56 degrees, so the step is 0.28.
            o += f * (err / c) * DegPerRad / 2;
        } else {
            // A secant step: the error is scaled by an earlier step over the drop in error it
            // brought. S2 and D belong to the same step, which is why S2 is taken from S1 before
            // S1 gets the new one. The first two passes have no such pair and step by the error
            // itself.
            const double w = i > 1 && std::abs(D) > 1e-8 ? err * S2 / D : err;
            s -= f * w;
            S2 = S1;
            // Steps that grow although the error is already below 0.001 bring nothing more; the
            // final test accepts such a point.
            if (i > 2 && std::abs(w) > std::abs(S1) && std::abs(err) < 0.001)
                break;
            S1 = w;
            D = previous - err;
        }
        m = t;
    }
    return found || std::abs(t - LeaFromMain) < 0.001;
}

// Hands the question to the interchange, so that callers holding a THoriz get the same origin as
// those asking FindSingleZebraOrigin directly.
bool THoriz::KlothLineInterchangeSpecial(const TInterchange& inter, double OdoX, double OdoY, double& ZebSplitX,
                                         double& ZebSplitY) const
{
    return inter.FindSingleZebraOrigin(OdoX, OdoY, ZebSplitX, ZebSplitY);
}

}  // namespace vialtro
