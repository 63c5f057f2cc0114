// TIntersection: the corner of one quarter between two road lines that may
// be curved (the arms of a roundabout). Each pass models both lines at the
// current tangent points as circles or straights, places the corner of the
// quarter's type between the models in closed form and takes the new
// tangent points from it, until both tangent lengths settle.
#include "core/log.h"
#include "geometry/circle_geometry.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// Failed station and tangent-length results are recognised by exact equality with this value, so
// it has to match what those calls return.
constexpr double NoValue = -98765;

// A line modelled at one station.
struct TLineModel {
    // Centre and Radius can be filled while this is false, so the choice of construction must go
    // by IsArc and not by a non-zero radius.
    bool IsArc = false;
    TRealPoint Point;
    TRealPoint Centre;
    double Radius = 0;
    double Direction = 0;  // towards the lower direction-signed station
    double Turn = 1;
};

bool Finite(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); }
double Sind(double a) { return std::sin(DegToRad(a)); }
double Cosd(double a) { return std::cos(DegToRad(a)); }
double Atand(double x) { return std::atan(x) * DegPerRad; }
// The third side of a triangle from two sides and the angle between them.
double TS(double a, double b, double gamma) { return std::sqrt(std::max(0.0, a * a + b * b - 2 * a * b * Cosd(gamma))); }
// The angle between the sides a and b opposite c; NaN when no triangle.
double TA(double a, double b, double c)
{
    const double den = 2 * a * b;
    if (!(std::abs(den) > 0))
        return std::nan("");
    // Sides 3 and 4 with 5 opposite give (9 + 16 - 25) / 24 = 0, hence 90 degrees. An excess of up
    // to 1e-12 is taken as rounding and clamped, so three points in line give 0 or 180 instead of
    // NaN.
    const double v = (a * a + b * b - c * c) / den;
    if (!(v >= -1 - 1e-12 && v <= 1 + 1e-12))
        return std::nan("");
    return std::acos(std::clamp(v, -1.0, 1.0)) * DegPerRad;
}
double Sgn(double x) { return x < 0 ? -1 : 1; }

// A sample circle flatter than this is float noise on a straight line.
constexpr double StraightRadius = 1e6;

// A radius of 1e6 or more counts as no circle, and FitLineCircle then treats the line as straight.
bool CircleOf(TRealPoint a, TRealPoint b, TRealPoint c, TRealPoint& centre, double& r)
{
    return CircleThrough3Points(a, b, c, centre, r) && Finite(centre) && std::isfinite(r) && r < StraightRadius;
}

// The element of a corner that adjoins one road line.
struct TElement {
    enum Kind { None, Straight, Arc, Clothoid } K = None;
    double Length = 0;  // straight or clothoid
    double Ra = 0, Phi = 0;  // arc radius and angle (degrees)
};

// D, lambda, psi of an element between a model circle and the central arc.
struct TElementValues {
    // Seen from the model circle's centre, D is the distance to the central arc's centre and
    // Lambda the angle from there to the tangent point. Psi is the turn along the element, in
    // degrees.
    double D = 0, Lambda = 0, Psi = 0;
    bool Ok = true;
};

// The clothoid of length Lk into the central arc Rc: its turn, shift and
// the abscissa of the arc's centre.
struct TKlothShift {
    double TauRad = 0, X = 0, Y = 0, p = 0, Xm = 0;
};
TKlothShift KlothOf(double Rc, double Lk)
{
    TKlothShift k;
    if (!(Rc > 0) || !(Lk > 0))
        return k;
    // For Rc 100 and Lk 40 the turn is 0.2 rad, p comes to about 0.67 and Xm to about 19.97, close
    // to half the length.
    k.TauRad = Lk / (2 * Rc);
    k.X = ClothoidXAtLength(Rc, Lk, Lk);
    k.Y = ClothoidYAtLength(Rc, Lk, Lk);
    k.p = k.Y - Rc * (1 - std::cos(k.TauRad));
    k.Xm = k.X - Rc * std::sin(k.TauRad);
    return k;
}

// For a central arc lying outside the model circle. A straight of 30 with rho 25 and Rc 15 gives a
// right triangle with legs 40 and 30, so Lambda is 36.87 degrees and D is 50.
TElementValues External(const TElement& e, double rho, double Rc)
{
    TElementValues v;
    switch (e.K) {
        case TElement::None: v.D = rho + Rc; break;
        case TElement::Straight:
            v.Lambda = Atand(e.Length / (rho + Rc));
            v.D = (rho + Rc) / Cosd(v.Lambda);
            break;
        case TElement::Arc:
            v.D = TS(e.Ra - Rc, rho + e.Ra, e.Phi);
            v.Lambda = TA(v.D, rho + e.Ra, e.Ra - Rc);
            v.Psi = e.Phi;
            break;
        case TElement::Clothoid: {
            const TKlothShift k = KlothOf(Rc, e.Length);
            v.Lambda = Atand(k.Xm / (rho + Rc + k.p));
            v.D = (rho + Rc + k.p) / Cosd(v.Lambda);
            v.Psi = k.TauRad * DegPerRad;
            break;
        }
    }
    v.Ok = std::isfinite(v.D) && std::isfinite(v.Lambda) && std::isfinite(v.Psi);
    return v;
}

// The exit element when the central arc encloses the secondary circle.
TElementValues Enclosing(const TElement& e, double rho, double Rc)
{
    TElementValues v;
    switch (e.K) {
        case TElement::None:
        // The arc touches the circle from inside, so both centres lie on the same side of the
        // contact: Rc 30 and rho 10 put them 20 apart. A straight exit is handled as plain contact
        // and its length is not used.
        case TElement::Straight: v.D = Rc - rho; v.Lambda = 180; break;
        case TElement::Arc:
            v.D = TS(e.Ra - rho, e.Ra - Rc, e.Phi);
            v.Lambda = 180 - TA(v.D, e.Ra - rho, e.Ra - Rc);
            v.Psi = e.Phi;
            break;
        case TElement::Clothoid: {
            const TKlothShift k = KlothOf(Rc, e.Length);
            const double Dp = rho - Rc - k.p;
            v.Lambda = Atand(k.Xm / Dp);
            v.D = Dp / Cosd(v.Lambda);
            v.Psi = k.TauRad * DegPerRad;
            break;
        }
    }
    v.Ok = std::isfinite(v.D) && std::isfinite(v.Lambda) && std::isfinite(v.Psi);
    return v;
}

// The egg-shaped exit clothoid from the secondary circle Rs into the
// central arc Rc (lengths L2 of the entered clothoid).
struct TEgg {
    // s0 and s1 are measured from the clothoid's origin, where its curvature is zero, to the ends
    // at Rs and Rc; w0 and w1 are the turns in radians up to them. x0 and Ws place the secondary
    // circle's centre relative to the origin and its tangent.
    double s0 = 0, s1 = 0, w0 = 0, w1 = 0, x0 = 0, Ws = 0, D = 0, Lambda = 0, Psi = 0;
    bool Ok = false;
};
TEgg EggOf(double Rs, double Rc, double L2)
{
    TEgg g;
    if (!(Rc > 0) || !(L2 > 0) || !(Rs > 0))
        return g;
    if (Rs > Rc) {
        // Only the part between the two radii is used. Rs 300, Rc 100 and L2 40 give A2 = 6000, so
        // s0 is 20 and s1 is 60, and the difference is L2 again.
        const double A2 = Rs * Rc * L2 / (Rs - Rc);
        g.s0 = A2 / Rs;
        g.s1 = A2 / Rc;
    } else {
        // Equal radii would divide by zero above. Here the clothoid runs its full length from zero
        // curvature, so w0 is 0.
        g.s0 = 0;
        g.s1 = L2;
    }
    g.w0 = g.s0 / (2 * Rs);
    g.w1 = g.s1 / (2 * Rc);
    g.x0 = ClothoidXAtLength(Rc, g.s1, g.s0) - Rs * std::sin(g.w0);
    g.Ws = Rs + ClothoidYAtLength(Rc, g.s1, g.s0) - Rs * (1 - std::cos(g.w0));
    const double Dp = g.Ws - Rc - (ClothoidYAtLength(Rc, g.s1, g.s1) - Rc * (1 - std::cos(g.w1)));
    g.Lambda = Atand((ClothoidXAtLength(Rc, g.s1, g.s1) - Rc * std::sin(g.w1) - g.x0) / Dp);
    g.D = Dp / Cosd(g.Lambda);
    g.Psi = g.w1 * DegPerRad;
    g.Ok = std::isfinite(g.D) && std::isfinite(g.Lambda) && std::isfinite(g.x0) && std::isfinite(g.Ws);
    return g;
}

// The corner's points of one placement.
struct TPlacement {
    // Kor is where the two tangents meet. Sec3T equals Sec except with an egg-shaped exit, where
    // it is the point whose tangent leads to Kor; the second tangent length is measured from it.
    TRealPoint Main, Main2, Kor, Sec, Sec2, Sec3T;
    // Holds s0 for an egg-shaped exit, the unused length of clothoid ahead of Sec, and stays 0
    // otherwise.
    double TapLength = 0;
};

// The trace of one solve, written to the program log in one piece.
struct TTrace {
    bool On = false;
    std::string Text;
    void Line(const std::string& s)
    {
        if (!Text.empty())
            Text += "\r\n";
        Text += s;
    }
    void Int(const char* n, long long v)
    {
        if (On)
            Line(std::string(n) + "=" + std::to_string(v));
    }
    void Real(const char* n, double v)
    {
        if (On)
            Line(std::string(n) + "=" + FormatLogReal(v));
    }
    void Pair(const char* n, double a, double b)
    {
        if (On)
            Line(std::string(n) + "=(" + FormatLogReal(a) + "," + FormatLogReal(b) + ")");
    }
    void Say(const std::string& s)
    {
        if (On)
            Line(s);
    }
    void Flush()
    {
        // Without collected text nothing is logged. Text lives only as long as the solve, so a
        // return that skips Flush after tracing has begun would lose it.
        if (!Text.empty())
            LogLine(Text);
        Text.clear();
    }
};

// The solver of one call: its options, signs and iteration state.
class TCurveCorner {
public:
    const TIntersection& X;
    const TIntersectionOptions& O;
    // k is 1 or -1 and multiplies the bearing offsets, which lets one set of formulas serve
    // corners of either hand.
    int Code = 0, k = 1;
    // True when the central arc lies outside the secondary circle, false when one of the two
    // contains the other.
    bool Inner = false;
    // Tangent lengths of the previous pass. The constructions also use them to set the second
    // point of a line, so a zero would leave that line without a direction.
    double T1 = 0, T2 = 0;
    TTrace& Trace;

    // The corner type's central radius, its elements and the pre-check radius.
    double Rc = 0, Rp = 0;
    TElement Entry, Exit;

    TCurveCorner(const TIntersection& x, const TIntersectionOptions& o, int code, TTrace& trace)
        : X(x), O(o), Code(code), Trace(trace)
    {
        Rp = o.QuarterType == Taper ? o.TaperRadius : o.RasRadius;
        switch (o.QuarterType) {
            case Ras3:
                Rc = o.RasRadius2;
                Entry = {TElement::Arc, 0, o.RasRadius1, o.RasRadiusAngle1};
                Exit = {TElement::Arc, 0, o.RasRadius3, o.RasRadiusAngle3};
                break;
            case Aashto3:
                Rc = o.AashtoRadius2;
                // The offset is divided by the radius as an arc length: 6 on a radius of 120 is
                // 0.05 rad, or 2.865 degrees. A radius of zero gives no angle instead of a
                // division by zero.
                Entry = {TElement::Arc, 0, o.AashtoRadius1,
                         o.AashtoRadius1 > 0 ? o.AashtoOffset1 / o.AashtoRadius1 * DegPerRad : 0};
                Exit = {TElement::Arc, 0, o.AashtoRadius3,
                        o.AashtoRadius3 > 0 ? o.AashtoOffset2 / o.AashtoRadius3 * DegPerRad : 0};
                break;
            case Taper:
                Rc = o.TaperRadius;
                Entry = {TElement::Straight, o.TaperLT1, 0, 0};
                break;
            case Cloth:
                Rc = o.ClothRadius;
                Entry = {TElement::Clothoid, o.ClothParam1, 0, 0};
                Exit = {TElement::Clothoid, o.ClothParam2, 0, 0};
                break;
            case Taper2:
                Rc = o.Taper2Radius1;
                Entry = {TElement::Straight, o.Taper2LT, 0, 0};
                Exit = {TElement::Arc, 0, o.Taper2Radius2,
                        o.Taper2Radius2 > 0 ? o.Taper2Offset2 / o.Taper2Radius2 * DegPerRad : 0};
                break;
            default: Rc = o.RasRadius; break;
        }
    }

    bool ExitIsArc() const { return Exit.K == TElement::Arc; }

    // The tangent through P in direction a meets the tangent through Q in
    // direction b (second points at the given multiples of the lengths).
    static bool Vertex(TRealPoint P, double a, double mp, TRealPoint Q, double b, double mq, TRealPoint& V)
    {
        const TRealPoint P2 = PolarPoint(P, mp, a), Q2 = PolarPoint(Q, mq, b);
        return LinesIntersection(P, P2, Q, Q2, V) && Finite(V);
    }
    static bool Good(const TPlacement& p)
    {
        return Finite(p.Main) && Finite(p.Main2) && Finite(p.Kor) && Finite(p.Sec) && Finite(p.Sec2) &&
               Finite(p.Sec3T) && std::isfinite(p.TapLength);
    }

    // Case 300 with Inner: the corner arc outside both circles.
    bool OuterInv(const TLineModel& m, const TLineModel& s, TPlacement& out) const
    {
        const double L = PointDistance(m.Centre, s.Centre), th = PointBearing(m.Centre, s.Centre);
        const double Rm = m.Radius, Rs = s.Radius;
        // An arc of radius Rp can bridge a gap of at most its diameter: Rm 20, Rs 30 and Rp 10
        // allow centres up to 69.7 apart, 0.3 being kept in hand.
        if (L > Rm + Rs + 2 * Rp - 0.3)
            return false;
        const TElementValues em = External(Entry, Rm, Rc), es = External(Exit, Rs, Rc);
        if (!em.Ok || !es.Ok)
            return false;
        // The three centres form a triangle with sides L, em.D and es.D; am is its angle at the
        // main centre and as the one at the secondary centre. Sides that cannot close give NaN and
        // refuse the case.
        const double am = TA(L, em.D, es.D), as = TA(L, es.D, em.D);
        if (!std::isfinite(am) || !std::isfinite(as))
            return false;
        // Built aside and copied to out at the end, so a refused construction leaves out
        // untouched.
        TPlacement p;
        const TRealPoint Oc = PolarPoint(m.Centre, em.D, th + k * am);
        p.Main = PolarPoint(m.Centre, Rm, th + k * am + k * em.Lambda);
        p.Main2 = PolarPoint(Oc, Rc, th + k * am + 180 + k * (em.Lambda + em.Psi));
        p.Sec = PolarPoint(s.Centre, Rs, th + 180 - k * (as + es.Lambda));
        p.Sec2 = PolarPoint(Oc, Rc, th - k * (as + es.Lambda + es.Psi));
        if (!Vertex(p.Main, PointBearing(m.Centre, p.Main) + 90, 13 * T1, p.Sec, PointBearing(s.Centre, p.Sec) + 90,
                    13 * T2, p.Kor))
            return false;
        p.Sec3T = p.Sec;
        if (!Good(p))
            return false;
        out = p;
        return true;
    }

    // Case 300 without Inner: outside the main circle, enclosing the
    // secondary circle.
    bool Outer(const TLineModel& m, const TLineModel& s, TPlacement& out) const
    {
        const double L = PointDistance(m.Centre, s.Centre), th = PointBearing(m.Centre, s.Centre);
        const double Rm = m.Radius, Rs = s.Radius;
        // The circles must stand at least 0.3 apart, and the secondary one has to be smaller than
        // Rp for the arc to go round it.
        if (L < Rm + Rs + 0.3 || Rs >= Rp || Rm + Rp > L + Rp - Rs)
            return false;
        const TElementValues em = External(Entry, Rm, Rc), es = Enclosing(Exit, Rs, Rc);
        if (!em.Ok || !es.Ok)
            return false;
        const double am = TA(L, em.D, es.D), as = TA(L, es.D, em.D);
        if (!std::isfinite(am) || !std::isfinite(as) || as > 140)
            return false;
        TPlacement p;
        const TRealPoint Oc = PolarPoint(m.Centre, em.D, th - k * am);
        p.Main = PolarPoint(m.Centre, Rm, th - k * am + k * em.Lambda);
        p.Main2 = PolarPoint(Oc, Rc, th - k * am + 180 + k * (em.Lambda + em.Psi));
        // Without an exit arc the central arc (or the clothoid's end)
        // touches the secondary circle from inside, on the far side of its
        // centre as seen from the arc's centre.
        p.Sec = PolarPoint(s.Centre, Rs, th + 180 + k * (as + es.Lambda));
        p.Sec2 = ExitIsArc() || Exit.K == TElement::Clothoid ? PolarPoint(Oc, Rc, th + 180 + k * (as + es.Lambda - es.Psi))
                                                               : p.Sec;
        if (!Vertex(p.Main, PointBearing(m.Centre, p.Main) + 90, 33 * T1, p.Sec, PointBearing(s.Centre, p.Sec) + 90,
                    13 * T2, p.Kor))
            return false;
        p.Sec3T = p.Sec;
        if (!Good(p))
            return false;
        out = p;
        return true;
    }

    // Case 200: the circles overlap; outside the main circle, inside the
    // secondary one. Reason as its exit reason.
    bool InterCircles(const TLineModel& m, const TLineModel& s, int pass, TRealPoint oldSec, int& reason,
                      TPlacement& out) const
    {
        const double L = PointDistance(m.Centre, s.Centre), th = PointBearing(m.Centre, s.Centre);
        const double Rm = m.Radius, Rs = s.Radius;
        if (L > Rm + Rs - 0.3) {
            reason = 8;
            return false;
        }
        if (Rs <= Rp) {
            reason = 1;
            return false;
        }
        const TElementValues ep = External(Entry, Rm, Rp);
        // A centre inside the secondary circle can be at most L + Rs - Rp from the main centre;
        // with L 40, Rs 30 and Rp 10 an entry that needs 60 or more cannot fit.
        if (!ep.Ok || ep.D >= L + Rs - Rp) {
            reason = 2;
            return false;
        }
        const TElementValues em = External(Entry, Rm, Rc);
        TElementValues es;
        TEgg egg;
        const bool isEgg = O.QuarterType == Cloth;
        if (isEgg) {
            egg = EggOf(Rs, Rc, Exit.Length);
            es.D = egg.D;
            es.Lambda = egg.Lambda;
            es.Psi = egg.Psi;
            es.Ok = egg.Ok;
        } else if (Exit.K == TElement::Arc) {
            // The exit arc lies inside the secondary circle, so the centre distances are
            // differences of radii. With Phi 0, Rs 100, Ra 60 and Rc 20 the sides 40 and 40 lie in
            // line and D is 80, which is Rs - Rc.
            es.D = TS(Rs - Exit.Ra, Exit.Ra - Rc, 180 - Exit.Phi);
            es.Lambda = TA(es.D, Rs - Exit.Ra, Exit.Ra - Rc);
            es.Psi = Exit.Phi;
            es.Ok = std::isfinite(es.D) && std::isfinite(es.Lambda);
        } else {
            es.D = Rs - Rc;
        }
        const double am = TA(L, em.D, es.D);
        if (!em.Ok || !es.Ok || !std::isfinite(am)) {
            reason = 3;
            return false;
        }
        const double as = TA(L, es.D, em.D);
        if (!std::isfinite(as)) {
            reason = 4;
            return false;
        }
        if (as > 92) {
            reason = 5;
            return false;
        }
        const double sigma = as + es.Lambda;
        const double w0 = isEgg ? egg.w0 * DegPerRad : 0, Ws = isEgg ? egg.Ws : Rs;
        TPlacement p;
        const TRealPoint Oc = PolarPoint(m.Centre, em.D, th - k * am);
        p.Main = PolarPoint(m.Centre, Rm, th - k * am + k * em.Lambda);
        p.Main2 = PolarPoint(Oc, Rc, th - k * am + 180 + k * (em.Lambda + em.Psi));
        p.Sec = PolarPoint(s.Centre, Rs, th + 180 + k * (sigma - w0));
        p.Sec2 = PolarPoint(Oc, Rc, th + 180 + k * (sigma - es.Psi));
        // SecT starts at the foot of the secondary centre on the tangent at the clothoid's origin;
        // an egg-shaped exit then moves it by x0 along that tangent to the origin itself.
        TRealPoint SecT = PolarPoint(s.Centre, Ws, th + 180 + k * sigma);
        if (isEgg) {
            SecT = PolarPoint(SecT, egg.x0, th + 180 + k * (sigma + 90));
            p.TapLength = egg.s0;
        }
        if (!Vertex(p.Main, PointBearing(m.Centre, p.Main) + 90, 23 * T1, SecT, th + 180 + k * (sigma - 90), 13 * T2,
                    p.Kor)) {
            reason = 7;
            return false;
        }
        p.Sec3T = SecT;
        if (!Good(p)) {
            reason = 7;
            return false;
        }
        // A jump still returns true with its placement, but reason 6 makes the next pass return to
        // an earlier one while the circles still overlap. A move of 10 is accepted in passes 0 and
        // 1, where the limit is 40, and marked from pass 2 on, where it is 6.
        const double moved = PointDistance(p.Sec, oldSec);
        reason = moved >= (pass <= 1 ? 40 : 6) ? 6 : 0;
        out = p;
        return true;
    }

    // Case 100: a main circle and a straight secondary line.
    bool CircleLine(const TLineModel& m, const TLineModel& s, TPlacement& out) const
    {
        const TRealPoint Sec = s.Point, B = PolarPoint(Sec, 13 * T2, s.Direction);
        const double Rm = m.Radius;
        const TRealPoint Cm = m.Centre;
        // Positive on the left of Sec -> B.
        const double d = -SignedDistToLineXY(Sec.xi, Sec.yi, B.xi, B.yi, Cm.xi, Cm.yi);
        const TElementValues ee = External(Entry, Rm, Rc);
        if (!ee.Ok)
            return false;
        const double e = ee.D, f = ee.Lambda;
        double c = Rc, x = 0;
        if (Exit.K == TElement::Arc) {
            // c is the distance of the arc's centre from the secondary line and x the distance
            // along the line from its foot to Sec. Rc 20, exit radius 60 and angle 30 give c = 60
            // - 40 * 0.866 = 25.36 and x = 20.
            c = Exit.Ra - (Exit.Ra - Rc) * Cosd(Exit.Phi);
            x = (Exit.Ra - Rc) * Sind(Exit.Phi);
        } else if (Exit.K == TElement::Clothoid) {
            const TKlothShift kl = KlothOf(Rc, Exit.Length);
            c = Rc + kl.p;
            x = kl.Xm;
        }
        const double psiS = Exit.K == TElement::Arc        ? Exit.Phi
                            : Exit.K == TElement::Clothoid ? KlothOf(Rc, Exit.Length).TauRad * DegPerRad
                                                           : 0;
        const double Lt = O.QuarterType == Taper ? O.TaperLT1 : 0;
        if (d > Rm - 0.05 || d < -(Rm + Rc))
            return false;
        TRealPoint foot;
        PerpFootOnLine(Sec, B, Cm, foot);
        double w = PointBearing(Cm, foot);
        if (w == NoDirection)
            w = s.Direction + 90;
        // From here w points to the side of the secondary line on which the corner lies, so that
        // the arc's centre stands c + k * d from Cm, measured along w.
        if (d * k < 0)
            w += 180;
        // With e 50, c 20 and k * d 10 the cosine is 0.6 and rho 53.13 degrees. A ratio beyond 1
        // gives NaN, which is refused: the arc cannot touch both.
        const double rho = std::acos((c + k * d) / e) * DegPerRad;
        if (!std::isfinite(rho))
            return false;
        TPlacement p;
        const TRealPoint Oc = PolarPoint(Cm, e, w - k * rho);
        p.Main = PolarPoint(Cm, Rm, w - k * (rho - f));
        const double mainDir = w - k * (rho - f + 90);
        const int t = O.QuarterType;
        if (t == RasSimple || t == Taper || t == Ras4 || t == Taper3) {
            p.Main2 = PolarPoint(p.Main, Lt, mainDir);
            p.Sec = PolarPoint(Oc, Rc, w + 180);
            p.Sec2 = p.Sec;
        } else {
            p.Main2 = PolarPoint(Oc, Rc, w + 180 + k * (f + ee.Psi - rho));
            p.Sec2 = PolarPoint(Oc, Rc, w + 180 - k * psiS);
            p.Sec = PolarPoint(PolarPoint(Oc, c, w + 180), x, w - 90 * k);
        }
        if (!LinesIntersection(p.Main, PolarPoint(p.Main, 13 * T1, mainDir), Sec, B, p.Kor) || !Finite(p.Kor))
            return false;
        p.Sec3T = p.Sec;
        if (!Good(p))
            return false;
        out = p;
        return true;
    }

    // Case 600: a straight main line and a secondary circle.
    bool LineCircle(const TLineModel& m, const TLineModel& s, TPlacement& out) const
    {
        double dm = m.Direction;
        if (std::abs(Code) == 240)
            dm = NormalizeAngle360(dm + 180);
        const TRealPoint Main = m.Point, A = PolarPoint(Main, 13 * T1, dm);
        const TRealPoint Cs = s.Centre;
        const double Rs = s.Radius;
        double sd = k * SignedDistToLineXY(Main.xi, Main.yi, A.xi, A.yi, Cs.xi, Cs.yi);
        double h = 1;
        // h is 1 for an arc outside the secondary circle and -1 for one inside it, and switches
        // sums of radii to differences: Rs 50 and Rc 12 give t 62 or 38.
        if (!Inner) {
            sd = -sd;
            h = -1;
        }
        const int type = O.QuarterType;
        // t, u and psiS do for the secondary circle what D, Lambda and Psi do in External; the
        // defaults hold for plain contact.
        double t = Rs + h * Rc, u = 0, psiS = 0, w0 = 0;
        TEgg egg;
        bool isEgg = false;
        switch (type) {
            case Taper2: {
                const double R2 = Exit.Ra, th = Exit.Phi;
                t = h > 0 ? TS(Rs + R2, R2 - Rc, th) : TS(Rs - R2, R2 - Rc, 180 - th);
                u = TA(t, Rs + h * R2, R2 - Rc);
                psiS = th;
                break;
            }
            case Ras3:
            case Aashto3: {
                const double R3 = Exit.Ra;
                double J = Rs + R3, ang = Exit.Phi;
                if (Rs > R3 && !Inner) {
                    J = Rs - R3;
                    ang = 180 - Exit.Phi;
                }
                t = TS(R3 - Rc, J, ang);
                u = TA(t, J, R3 - Rc);
                psiS = Exit.Phi;
                break;
            }
            case Cloth:
                if (h < 0) {
                    egg = EggOf(Rs, Rc, Exit.Length);
                    if (!egg.Ok)
                        return false;
                    isEgg = true;
                    t = egg.D;
                    u = egg.Lambda;
                    psiS = egg.Psi;
                    w0 = egg.w0 * DegPerRad;
                } else {
                    const TElementValues es = External(Exit, Rs, Rc);
                    if (!es.Ok)
                        return false;
                    t = es.D;
                    u = es.Lambda;
                    psiS = es.Psi;
                }
                break;
            default: break;
        }
        // E is the offset of the arc's centre from the main line, Lm the distance along the line
        // to the tangent point and psiM the turn of the entry element.
        double E = Rc, Lm = 0, psiM = 0;
        switch (type) {
            case Ras3:
            case Aashto3:
                E = Entry.Ra - (Entry.Ra - Rc) * Cosd(Entry.Phi);
                Lm = (Entry.Ra - Rc) * Sind(Entry.Phi);
                psiM = Entry.Phi;
                break;
            case Cloth: {
                const TKlothShift kl = KlothOf(Rc, Entry.Length);
                E = Rc + kl.p;
                Lm = kl.Xm;
                psiM = kl.TauRad * DegPerRad;
                break;
            }
            case Taper: Lm = O.TaperLT1; break;
            case Taper2: Lm = O.Taper2LT; break;
            default: break;
        }
        if (!std::isfinite(t) || !std::isfinite(u) || !(std::abs(sd) < Rs))
            return false;
        TRealPoint foot;
        PerpFootOnLine(Main, A, Cs, foot);
        double I = PointBearing(Cs, foot);
        if (I == NoDirection)
            I = dm + 90;
        if (sd < 0)
            I += 180;
        // Inner with sd 10, E 20 and t 60 gives 0.5 and so J 60 degrees; without Inner, sd 30, E
        // 12 and t 36 give 0.5 as well.
        const double arg = (sd + h * E) / t;
        if (!(arg >= -1 && arg <= 1))
            return false;
        const double J = std::acos(arg) * DegPerRad;
        const double M = I + k * J;
        const double sg = Sgn(sd);
        TPlacement p;
        const TRealPoint Oc = PolarPoint(Cs, t, M);
        p.Sec = PolarPoint(Cs, Rs, M + k * sg * (u - w0));
        double secDir = M + k * (sg * (u - w0) - 90 * h);
        if (type == RasSimple || type == Taper) {
            p.Main2 = PolarPoint(Oc, h * E, I + 180);
            p.Main = PolarPoint(p.Main2, Lm, dm + 180);
            p.Sec2 = p.Sec;
            p.Sec3T = p.Sec;
        } else {
            p.Main2 = type == Taper2 ? PolarPoint(Oc, Rc, I + (h + 1) * 90) : PolarPoint(Oc, Rc, I + (h + 1) * 90 + k * psiM);
            p.Sec2 = h > 0 ? PolarPoint(Oc, Rc, M + 180 - k * (u + psiS)) : PolarPoint(Oc, Rc, M + k * (u - psiS));
            p.Main = PolarPoint(type == Taper2 ? p.Main2 : PolarPoint(Oc, h * E, I + 180), Lm, dm + 180);
            p.Sec3T = PolarPoint(Cs, Rs, M + k * sg * u);
            if (isEgg) {
                const double dir = M + k * sg * (u + 90);
                p.Sec3T = PolarPoint(p.Sec, egg.x0, dir);
                secDir = dir;
                p.TapLength = egg.s0;
            }
        }
        if (!LinesIntersection(Main, A, p.Sec3T, PolarPoint(p.Sec3T, 23 * T2, secDir), p.Kor) || !Finite(p.Kor))
            return false;
        if (!Good(p))
            return false;
        out = p;
        return true;
    }

    // Case 700: both lines straight.
    bool BetweenLines(const TLineModel& m, const TLineModel& s, TPlacement& out) const
    {
        double dm = m.Direction;
        if (std::abs(Code) == 240)
            dm = NormalizeAngle360(dm + 180);
        const double ds = s.Direction;
        TPlacement p;
        if (!LinesIntersection(m.Point, PolarPoint(m.Point, 3 * T1, dm), s.Point, PolarPoint(s.Point, 3 * T2, ds),
                               p.Kor) ||
            !Finite(p.Kor))
            return false;
        // Bearings towards the vertex that differ by 60 give x = 120. An x of zero means the lines
        // run head-on into one another and leave no corner, so it is refused.
        const double x = 180 - AngleDifference(PointBearing(m.Point, p.Kor), PointBearing(s.Point, p.Kor));
        if (!(std::abs(x) >= 1e-9) || !std::isfinite(x))
            return false;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        const double t1 = O.TangentLengthAndOffsets(x, X1, Y1, true, false);
        const double t2 = O.TangentLengthAndOffsets(x, X2, Y2, false, false);
        if (t1 == NoValue || t2 == NoValue || !std::isfinite(t1) || !std::isfinite(t2))
            return false;
        p.Main = PolarPoint(p.Kor, t1, dm + 180);
        p.Main2 = p.Main;
        if (X1 > 0)
            p.Main2 = PolarPoint(p.Main2, X1, dm);
        if (Y1 > 0)
            p.Main2 = PolarPoint(p.Main2, Y1, dm + 90 * k);
        p.Sec = PolarPoint(p.Kor, t2, ds + 180);
        p.Sec2 = p.Sec;
        if (X2 > 0)
            p.Sec2 = PolarPoint(p.Sec2, X2, ds);
        // The sign of k is opposite to that on the main side, because the two lines approach the
        // vertex from different sides of the corner.
        if (Y2 > 0)
            p.Sec2 = PolarPoint(p.Sec2, Y2, ds - 90 * k);
        p.Sec3T = p.Sec;
        if (!Good(p))
            return false;
        out = p;
        return true;
    }
};

}  // namespace

namespace {

// The model of the line at a station; false when the road has no such line
// or its points there are missing.
bool FitLineCircle(const TIntersection& x, const TRoad* Road, int s, int LineId, double X, double Offset,
                   TLineModel& m)
{
    const TParLine* line = Road ? Road->ParLineByID(LineId) : nullptr;
    if (!line)
        return false;
    const auto at = [&](double st, TRealPoint& P) {
        double w = 0;
        return line->GetWidthXYAtXth(st, w, P) && Finite(P) && IsProjectCoordinate(P.xi) &&
               IsProjectCoordinate(P.yi);
    };
    TRealPoint Pp, P0, Pm;
    // The samples run against the direction sign: X 50 with s 1 reads 50.1, 50 and 49.9. Swapping
    // them would reverse Turn and with it the choice of Inner.
    if (!at(X + 0.1 * s, Pp) || !at(X, P0) || !at(X - 0.1 * s, Pm))
        return false;
    m = TLineModel{};
    m.Point = P0;
    m.Direction = PointBearing(P0, Pm);
    m.Turn = TurnDirectionAt(Pp, P0, Pm);
    TRealPoint c;
    double r = 0;
    if (CircleOf(Pp, P0, Pm, c, r)) {
        m.Centre = c;
        m.Radius = r;
        // The offset applies to the main road only. Radius and point move together so that the
        // point stays on the circle.
        if (Road == x.MainRoad() && Offset != 0) {
            m.Radius = r + Offset;
            m.Point = PolarPoint(P0, Offset, PointBearing(c, P0));
        }
        // The unshifted radius decides. Up to 200 the next sample on both sides must also lie on a
        // circle, because three samples astride the join of a straight and an arc would give a
        // false radius. With one side straight, the direction is taken from that side.
        if (r > 200) {
            m.IsArc = true;
            return true;
        }
        TRealPoint P2p, P2m, c2;
        double r2 = 0;
        if (!at(X + 0.2 * s, P2p)) {
            m.Direction = PointBearing(Pp, Pm);
            return true;
        }
        if (!CircleOf(P2p, Pp, P0, c2, r2)) {
            m.Direction = PointBearing(P2p, P0);
            return true;
        }
        if (!at(X - 0.2 * s, P2m)) {
            m.Direction = PointBearing(Pp, Pm);
            return true;
        }
        if (!CircleOf(P0, Pm, P2m, c2, r2)) {
            m.Direction = PointBearing(P0, P2m);
            return true;
        }
        m.IsArc = true;
        return true;
    }
    m.Direction = PointBearing(Pp, Pm);
    return true;
}

// Q is the point of the line at P's station, not the nearest point of the line itself. dir comes
// from a second sample 0.01 away, towards the lower direction-signed station.
bool ProjectOnParLine(const TRoad* Road, int s, int LineId, TRealPoint P, TRealPoint& Q, double& dir)
{
    const TParLine* line = Road ? Road->ParLineByID(LineId) : nullptr;
    if (!line)
        return false;
    const double X = Road->KmPosOfPoint(P);
    if (X == NoValue || !std::isfinite(X))
        return false;
    double w = 0;
    TRealPoint B;
    if (!line->GetWidthXYAtXth(X, w, Q) || !line->GetWidthXYAtXth(X - 0.01 * s, w, B) || !Finite(Q) || !Finite(B))
        return false;
    dir = PointBearing(Q, B);
    return true;
}

}  // namespace

// Kor goes in as the starting corner and comes out as the vertex. A true result means that a pass
// placed a corner, or that the radius is too small to need one; it does not promise that the
// iteration settled.
bool TIntersection::CalcK1toK3ofCurve(TRoad* Main_Road, TRoad* Sec_Road, int Code, int CodeAdj, int pM, int pS,
                                      int sM, int sS, int Quarter, double Offset, const TIntersectionOptions& Opts,
                                      TRealPoint& Main, TRealPoint& Main2, TRealPoint& Kor, TRealPoint& Sec,
                                      TRealPoint& Sec2, TRealPoint& Sec3T, double& TapLength) const
{
    if (!Main_Road || !Sec_Road)
        return false;
    TTrace trace;
    trace.On = Code == 240 && Quarter == 4;
    const TIntersectionOptions O = Opts;
    TCurveCorner cc(*this, O, Code, trace);

    // Set-up.
    const double t90 = O.TangentLength(90, true, true);
    // Half the tangent length at a right angle, but at least 6: a length of 20 gives 10, and 8
    // gives 6.
    cc.T1 = std::max(6.0, std::isfinite(t90) ? t90 / 2 : 0.0);
    cc.T2 = cc.T1;
    cc.k = Quarter == 1 || Quarter == 4 ? 1 : -1;
    // This start value follows the quarter even when k is reversed below; a curved secondary line
    // replaces it during the passes.
    cc.Inner = cc.k == -1;
    const int ac = std::abs(Code);
    if (Code == 240 || (ConnectedAndCorner(Quarter) && (ac == 51 || ac == 101 || ac == 245))) {
        cc.T2 = 10;
        // The main line is then taken on the other side and sampled the other way, so both signs
        // change together. This has to come before the ID lookup below, which uses pM.
        pM = -pM;
        sM = -sM;
        if (Code != 240)
            cc.k = -cc.k;
    }
    int cm = Code == 240 ? 245 : Code;
    if (cm == 245 && !Main_Road->ParLineByID(pM * 245))
        cm = 51;
    int cs = Code;
    if (cs == 245 && !Sec_Road->ParLineByID(pS * 245))
        cs = 51;
    if (!Finite(Kor))
        return false;
    Main = Kor;
    Sec = Kor;
    const TRealPoint K0 = Kor;
    // Such a small radius needs no rounding: Main and Sec stay on Kor, the other outputs keep the
    // caller's values and the call succeeds. The negated test treats NaN alike.
    if (!(O.RasRadius >= 0.001))
        return true;
    if (trace.On) {
        trace.Line("=============== Inter: " + Name + " debug ID, Quarter=(240,4)");
        trace.Real("CalcK1toK3ofCurve R", O.RasRadius);
        trace.Say(cc.Inner ? "Inner True" : "Inner False");
    }

    TPlacement cur{Main, Main2, Kor, Sec, Sec2, Sec3T, TapLength};
    TPlacement prev = cur, prev2 = cur;
    prev.Main = prev2.Main = {999, 999};
    int prevCode = 0, exitReason = 0;
    bool lastLooped = false, success = false;
    // Also runs on the failing exits inside the loop, so the outputs can change although false is
    // returned.
    const auto finish = [&]() {
        Main = cur.Main;
        Main2 = cur.Main2;
        Kor = cur.Kor;
        Sec = cur.Sec;
        Sec2 = cur.Sec2;
        Sec3T = cur.Sec3T;
        TapLength = cur.TapLength;
    };
    const double mainEnd = Main_Road->EndXth(), secEnd = Sec_Road->EndXth();
    int i = 0;
    for (;; ++i) {
        if (i > 1)
            prev2 = prev;
        if (i > 0)
            prev = cur;
        double F = Main_Road->KmPosOfPoint(cur.Main), G = Sec_Road->KmPosOfPoint(cur.Sec);
        if (F == NoValue || G == NoValue || !std::isfinite(F) || !std::isfinite(G)) {
            finish();
            trace.Flush();
            return false;
        }
        // Both points start on the same corner, so the first stations are moved out by the tangent
        // lengths; 120 with sS 1 and T2 10 becomes 130.
        if (i == 0) {
            G += sS * cc.T2;
            F += ac == 240 ? -sM * cc.T1 : sM * cc.T1;
        }
        // Keeps the samples up to 0.2 beyond the station on the road. On a road ending at 0.5 the
        // lower bound wins with 1, and the test after it refuses the station.
        F = std::max(1.0, std::min(F, mainEnd - 1));
        G = std::max(1.0, std::min(G, secEnd - 1));
        if (F < 0 || F > mainEnd || G < 0 || G > secEnd) {
            finish();
            trace.Flush();
            return false;
        }
        if (Code == 101 && CodeAdj == 51)
            cm = 51;
        TLineModel Mm, Ms;
        // After an earlier success, a pass that cannot model the lines ends the solve with the
        // last placement.
        if (!FitLineCircle(*this, Main_Road, sM, pM * cm, F, Offset, Mm) ||
            !FitLineCircle(*this, Sec_Road, sS, pS * cs, G, Offset, Ms)) {
            finish();
            trace.Flush();
            return success;
        }
        const TRealPoint modelSec = Ms.Point;
        cur.Main = Mm.Point;
        cur.Sec = Ms.Point;
        // A straight secondary line has no turn to judge by, so Inner keeps its last value.
        if (Ms.IsArc)
            cc.Inner = Ms.Turn * cc.k == 1;
        int c = 0;
        TPlacement p;
        // Every construction starts without an egg-shaped exit.
        cur.TapLength = 0;
        if (Mm.IsArc && Ms.IsArc) {
            const double L = PointDistance(Mm.Centre, Ms.Centre);
            if (AngleDifference(PointBearing(Mm.Centre, K0), PointBearing(Ms.Centre, K0)) == 0) {
                LogInt("NOT CCangle > 90", Code);
            } else if (cc.Inner) {
                if (cc.OuterInv(Mm, Ms, p))
                    c = 300;
                else
                    trace.Say("300 Failed (CalcCommonArcOuterInv)");
            } else if (Mm.Radius + Ms.Radius > L && exitReason == 6) {
                // The last placement jumped, so the one before it is restored; in pass 1 there is
                // none and the latest serves. T1 and T2 come from the same points, so the settling
                // test ends the loop when Sec3T equals Sec.
                const TPlacement& back = i <= 1 ? prev : prev2;
                cur.Main = back.Main;
                cur.Kor = back.Kor;
                cur.Sec = back.Sec;
                cur.Sec3T = back.Sec3T;
                cc.T1 = PointDistance(cur.Main, cur.Kor);
                cc.T2 = PointDistance(cur.Sec, cur.Kor);
                trace.Say("Skipped. Calctype will stay 0");
            } else if (Mm.Radius + Ms.Radius > L) {
                if (cc.InterCircles(Mm, Ms, i, modelSec, exitReason, p))
                    c = 200;
                else
                    trace.Int("200 Failed (CalcCommonArcInterCircles) ExitReason200", exitReason);
            } else {
                if (cc.Outer(Mm, Ms, p)) {
                    c = 300;
                    exitReason = 0;
                } else
                    trace.Say("300 Failed (CalcCommonArcOuter)");
            }
        } else {
            bool ok = false;
            const char* failText = "";
            if (Mm.IsArc) {
                ok = cc.CircleLine(Mm, Ms, p);
                c = 100;
                failText = "100 Failed. Exit.";
            } else if (Ms.IsArc) {
                ok = cc.LineCircle(Mm, Ms, p);
                c = 600;
                failText = "600 Failed. Exit.";
            } else {
                ok = cc.BetweenLines(Mm, Ms, p);
                c = 700;
                failText = "700 Failed. Exit.";
            }
            if (!ok) {
                trace.Say(failText);
                c = 0;
                // A failure with a straight line involved ends the solve before the first success;
                // two arcs may fail and still go on to the next pass.
                if (!success) {
                    finish();
                    trace.Flush();
                    return false;
                }
            }
        }
        if (c > 0) {
            cur = p;
            success = true;
        }
        trace.Int("CalcType", c);
        const double d1 = PointDistance(cur.Main, cur.Kor), d2 = PointDistance(cur.Sec3T, cur.Kor);
        if (std::abs(d1 - cc.T1) < 1e-6 && std::abs(d2 - cc.T2) < 1e-6)
            break;
        if (i >= 30)
            break;
        cc.T1 = d1;
        cc.T2 = d2;
        // Detects a swing between two solutions: the points are back within 0.1 of two passes ago
        // and farther from the last pass. Positions 10.00, 10.40 and 10.02 along a line would end
        // at the midpoint 10.21.
        if (i > 1 && c > 0 && PointDistance(cur.Main, prev2.Main) < 0.1 &&
            PointDistance(cur.Main, prev.Main) > PointDistance(cur.Main, prev2.Main) &&
            PointDistance(cur.Sec, prev2.Sec) < 0.1 &&
            PointDistance(cur.Sec, prev.Sec) > PointDistance(cur.Sec, prev2.Sec)) {
            // Averaging makes sense only between results of the same construction; after a change
            // of type the latest result stands. The loop ends either way.
            if (c == prevCode) {
                cur.Main = MidPoint(cur.Main, prev.Main);
                cur.Sec = MidPoint(cur.Sec, prev.Sec);
                cur.Sec3T = MidPoint(cur.Sec3T, prev.Sec3T);
            }
            lastLooped = true;
        }
        prevCode = c;
        if (trace.On) {
            if (Ms.IsArc)
                trace.Real("::Radius2", Ms.Radius);
            else
                trace.Say("::Line");
            trace.Pair("TangLength", cc.T1, cc.T2);
            trace.Say(" ");
        }
        if (lastLooped) {
            trace.Say("LastLooped!");
            break;
        }
    }
    // The model only approximates the line, so Sec is put back on the real one. Sec3T follows when
    // it coincided within 0.02; otherwise, as with an egg-shaped exit, it stays. If the projection
    // fails, Sec stays as placed.
    const TRealPoint old = cur.Sec;
    TRealPoint P;
    double dir = 0;
    if (ProjectOnParLine(Sec_Road, sS, pS * cs, cur.Sec, P, dir)) {
        cur.Sec = P;
        if (PointDistance(old, cur.Sec3T) <= 0.02)
            cur.Sec3T = cur.Sec;
    }
    trace.Int("i", i);
    finish();
    trace.Flush();
    return success;
}

}  // namespace vialtro
