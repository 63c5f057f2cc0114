// TIntersection: the geometric placement of the helper axis of an access
// quarter: the middle of the secondary road's carriageway and the radius of
// a basket curve at the connection.
#include "geometry/cycle_element.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vialtro {

namespace {

// Places the axis that links the main road to a point S in the middle of the secondary road's
// carriageway. LaneMiddlePoint finds such points from line offsets; HelperAxisVertices sets three
// or four vertices with radii and shifts, and asks BasketRadius for a curve when the secondary
// road is itself curved at the joint. The quarter's record in V_Connected supplies the input, and
// its third angle may be reduced on the way. Work runs from the main road to S and is put into
// road direction last.
double Round2(double v) { return std::round(v * 100) / 100; }

// The offset of a line at a station, 0 without the line.
double Offset(const TRoad& road, int id, double xth)
{
    const TParLine* l = road.ParLineByID(id);
    return l ? l->ExtGetWidthAtXtH(xth) : 0;
}

// The edge line of a side: the hard-shoulder line, else the pavement edge.
int EdgeId(const TRoad& road, int side) { return road.ParLineByID(245 * side) ? 245 * side : 51 * side; }

}  // namespace

// A secondary road K1 gives K1_ob for quarter 1 on its start half and K1_ia for quarter 2
// otherwise. CreateConnectedAxis finds road sets again by this text and searches it for _o and _i,
// so the marks must change in both places.
std::string TIntersection::HelperRoadName(int q) const
{
    const TRoad* sec = SecRoad();
    bool onStart = false;
    HalfSecond(onStart);
    return (sec ? sec->Name() : std::string()) + (onStart ? "_o" : "_i") + (q == 1 || q == 4 ? "b" : "a");
}

// P only chooses the side of a two-way road, by the sign of its offset from the axis; the station
// is Xth alone. Without a secondary road or a perpendicular point both coordinates are Undefined,
// which a caller has to test.
TRealPoint TIntersection::LaneMiddlePoint(double Xth, TRealPoint P) const
{
    const TRoad* sec = SecRoad();
    if (!sec)
        return {Undefined, Undefined};
    double middle = 0;
    if (sec->Options.UniDirectional) {
        middle = (Offset(*sec, EdgeId(*sec, -1), Xth) + Offset(*sec, EdgeId(*sec, 1), Xth)) / 2;
    } else {
        double d = 0;
        sec->KmPosOfPoint(P, d);
        const int side = d < 0 ? -1 : 1;
        middle = (Offset(*sec, 240 * side, Xth) + Offset(*sec, EdgeId(*sec, side), Xth)) / 2;
    }
    TRealPoint M{Undefined, Undefined};
    int koryfi = -1, element = -1;
    sec->PointPerpToAxis(Xth, middle, M.xi, M.yi, koryfi, element, 0);
    if (koryfi < 0)
        return {Undefined, Undefined};
    return M;
}

// Fits a curve into a corner that turns by a degrees and lies b from its vertex, with tangents
// limited to c and e. The result is the main radius; p and q receive the angle in degrees and the
// radius of a tighter side arc, both 0 when a plain arc is enough.
double TIntersection::BasketRadius(double a, double b, double c, double e, double& p, double& q)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(e)) {
        p = 0;
        return 0;
    }
    const double rad = std::numbers::pi / 180;
    const double half = a / 2 * rad;
    p = 0;
    double Rt = std::min(c, e) / std::tan(half);
    double g = 0;
    double R = 0;
    int rounds = 0;
    if (!(a < 1e-5)) {
        double h = b;
        double previous = 0;
        for (rounds = 1; rounds <= 10; ++rounds) {
            // Solves the arc's external distance for R. With a = 90, b = 4.142, c = 12 and e = 15,
            // R is about 10, the excess m is 10 - 12 = -2, and the plain radius min(12, 15) / tan
            // 45 = 12 is returned.
            R = h / (1 / std::cos(half) - 1);
            q = 2 * R / 3;
            const double m = R * std::tan(half) - c + g / std::tan(a * rad);
            if (m < 0.001) {
                p = q = 0;
                return Round2(Rt);
            }
            // A side arc that cannot take the whole rest turns by at most
            // half the deflection.
            p = std::min(std::asin(std::clamp(m / (R - q), -1.0, 1.0)), half);
            g = (R - q) * (1 - std::cos(p));
            // The side arc's shift g feeds back into h and m, so R is repeated until it moves by
            // less than 0.05; the first round has no earlier R to compare with.
            if (rounds > 1 && std::abs(R - previous) < 0.05)
                break;
            previous = R;
            h = b + 0.5 * g / std::cos(half);
        }
    }
    if (rounds < 10) {
        const double s = std::sin(a * rad);
        const double e2 = (e + (s != 0 ? g / s : 0)) / std::tan(half);
        if (e2 < 2 * Rt && std::abs(g) < 10)
            Rt = e2;
    }
    p /= rad;
    if (R < 1.1 * Rt) {
        q = Round2(q);
        return Round2(R);
    }
    p = q = 0;
    return Round2(Rt);
}

}  // namespace vialtro

namespace vialtro {

namespace {

using F = TConnectedQuarterRec;

TRealPoint Along(TRealPoint from, double azimuth, double d)
{
    return {from.xi + d * std::cos(DegToRad(azimuth)), from.yi + d * std::sin(DegToRad(azimuth))};
}

double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }

// b moved d further along a -> b.
TRealPoint Beyond(TRealPoint a, TRealPoint b, double d) { return Along(b, PointBearing(a, b), d); }

// The transition shift of a line against an arc: the arc centre's distance
// from the line less the radius, 0 below the threshold.
double ShiftOf(TRealPoint a, TRealPoint b, TRealPoint centre, double radius, double below)
{
    const double s = std::abs(SignedDistToLineXY(a.xi, a.yi, b.xi, b.yi, centre.xi, centre.yi)) - radius;
    return s < below ? 0 : s;
}

bool Meet(TRealPoint a, TRealPoint b, TRealPoint c, TRealPoint d, TRealPoint& X)
{
    bool onFirst = false, onSecond = false;
    return SegmentsIntersection(a, b, c, d, X, onFirst, onSecond) && onFirst && onSecond;
}

double TanHalf(double deg) { return std::tan(DegToRad(deg) / 2); }

}  // namespace

void TIntersection::HelperAxisVertices(int q, TRealPoint S, double D, THelperAxisPlacement& H)
{
    H = THelperAxisPlacement();
    TConnectedQuarterRec& v = V_Connected[q];
    const TRoad* sec = SecRoad();
    bool onStart = false;
    HalfSecond(onStart);
    const double Radius = v.At(F::fRadius);
    const TRealPoint Center = v.PointAt(F::fCenter), PI = v.PointAt(F::fPI), Mid4 = v.PointAt(F::fMid4);
    const TRealPoint SecTangent = v.PointAt(F::fSecTangent);
    // Built from the main road towards S; turned round at the end when the
    // helper road runs from S.
    TRealPoint P1 = v.PointAt(F::fMainAxisPoint), P2 = PI, P3, P4 = S;
    const TRealPoint E = Beyond(PI, SecTangent, 100);
    double R1 = Radius, R2 = 0;
    const TRealPoint Fp = Along(S, onStart ? D + 180 : D, 1000);
    TRealPoint X;
    // Where the line from S crosses the tangent prolonged past SecTangent, a second corner arises
    // and four vertices are needed. Otherwise one corner has to join both lines.
    if (Meet(S, Fp, SecTangent, E, X)) {
        H.Count = 4;
        P3 = X;
        H.Shift2 = ShiftOf(P1, P2, Center, Radius, 0.005);
        H.Shift1 = ShiftOf(P3, P2, Center, Radius, 0.001);
        const bool transitions = H.Shift1 > 0 && v.At(F::fAngle1) == 0 && v.At(F::fAngle3) == 0;
        const double c = 180 - AngleAtVertex(P1, P2, P3);
        double Hdeg = 0;
        if (transitions) {
            // A clothoid's length follows from its shift as sqrt(24 R s): R = 50 and s = 0.12 give
            // 12, of which half lengthens the tangent. Below, the half length that fits up to Mid4
            // is doubled into k and turned back into a shift, so k = 12 gives 0.12 again.
            const double T = (R1 + H.Shift1) * TanHalf(c) + std::sqrt(24 * R1 * H.Shift1) / 2;
            const double B = Dist(P2, Mid4);
            Hdeg = (T - B) * (T - B) / (2 * T * R1) * 180 / std::numbers::pi;
            const double k = 2 * (B - R1 * TanHalf(c));
            H.Shift1 = k * k / (24 * R1);
        }
        const double d = 180 - AngleAtVertex(P2, P3, P4);
        const double m = transitions ? Dist(P3, Mid4) : Dist(SecTangent, P3);
        R2 = std::min(m, Dist(P3, P4) - 0.05) / TanHalf(d);
        // An arc of the secondary road where the axis joins it.
        const TGeneralCycleElement* arc = nullptr;
        if (sec) {
            double ax = 0, ay = 0;
            int koryfi = -1, element = -1;
            const double x3 = sec->KmPosOfPoint(P3);
            if (x3 != Undefined) {
                sec->ItemsofAxis(x3, ax, ay, koryfi, element, 0);
                if (koryfi > 0)
                    if (const TRoadPI* pi = sec->iPI(koryfi))
                        arc = dynamic_cast<const TGeneralCycleElement*>(pi->GetCircleElement());
            }
        }
        if (arc) {
            const bool exitArc = v.At(F::fAngle3) > 0;
            const double t = exitArc ? v.At(F::fRadius3) : R1;
            const TRealPoint ref = exitArc ? v.PointAt(F::fCenter3) : Center;
            double offS = 0;
            sec->KmPosOfPoint(S, offS);
            const double vr = arc->R + std::abs(offS);
            const TRealPoint K{arc->XO, arc->YO};
            const double g = Dist(ref, K) - (t + vr);
            if (g > 0) {
                // W divides the gap in the ratio of the radii: t = 20, vr = 60 and g = 8 put it 22
                // from ref and 66 from K, where a common tangent crosses the line of centres. The
                // turn a is acos(80 / 88), about 24.6 degrees.
                TRealPoint W = Along(ref, PointBearing(ref, K), t + g * t / (t + vr));
                const double a = std::acos(std::clamp((t + vr) / Dist(ref, K), -1.0, 1.0)) * 180 / std::numbers::pi;
                const double s = ((q == 1 || q == 4) ? 1 : -1) * (onStart ? -1 : 1);
                double bearing = PointBearing(W, ref) + s * a + 90;
                if (transitions) {
                    W = Mid4;
                    bearing = PointBearing(P3, P2) + s * Hdeg;
                }
                const TRealPoint T1 = Along(W, bearing, 100), T2 = Along(W, bearing, -100);
                // The tangent takes over a degrees of the third arc. The smaller angle is kept in
                // the quarter's record, where CreateConnectedAxis reads it afterwards, and the
                // shift is measured again from the new line.
                if (a < v.At(F::fAngle3)) {
                    v.At(F::fAngle3) -= a;
                    H.Shift1 = ShiftOf(T1, T2, Center, Radius, 0.001);
                }
                TRealPoint M2, M3;
                const bool meet2 = g < 0.1 && Meet(P1, Beyond(P1, P2, 100), T1, T2, M2);
                const bool meet3 = g < 0.1 && Meet(P4, Beyond(P4, P3, 100), T1, T2, M3);
                if (meet2)
                    P2 = M2;
                if (meet3) {
                    P3 = M3;
                    const double d2 = 180 - AngleAtVertex(P2, P3, P4);
                    R2 = std::min(vr, std::min(Dist(W, P3), Dist(P3, P4)) / TanHalf(d2));
                    // The deflection at P2 has changed with the moved vertices, so R1 is scaled by
                    // old over new: 50 at 40 degrees becomes 40 at 50 degrees.
                    if (transitions)
                        R1 = R1 * c / (180 - AngleAtVertex(P1, P2, P3));
                } else {
                    R2 = BasketRadius(d, Dist(LaneMiddlePoint(sec->KmPosOfPoint(P3), S), P3), m - 0.5,
                                      Dist(P3, P4) - 0.05, H.SideAngle, H.SideRadius);
                }
            } else {
                // Arcs that touch or overlap leave no straight between them, so with transitions
                // both vertices share one curve, which CreateConnectedAxis builds as an egg curve.
                H.TwoVertexCurve = transitions;
            }
        }
    } else {
        H.Count = 3;
        H.Shift2 = ShiftOf(P1, P2, Center, Radius, 0.005);
        H.Shift1 = ShiftOf(S, Fp, Center, Radius, 0.001);
        // Below 5 the corner moves to where the main tangent, prolonged by 20, meets the line
        // through S, or to its prolonged end. From 5 up it stays at PI, without a transition on
        // that side.
        if (H.Shift1 < 5) {
            const TRealPoint far = Beyond(P1, P2, 20);
            if (Meet(P1, far, S, Fp, X))
                P2 = X;
            else
                P2 = far;
        } else {
            H.Shift1 = 0;
        }
        P3 = S;
        R2 = 0;
    }
    if (Dist(v.PointAt(F::fMainEdgePoint), v.PointAt(F::fMainAxisPoint)) < 3)
        P1 = Beyond(P2, P1, 3);
    TRealPoint* out = H.P;
    const TRealPoint pts[4] = {P1, P2, P3, P4};
    if (onStart) {
        for (int i = 0; i < H.Count; ++i)
            out[i] = pts[i];
        H.R1 = R1;
        H.R2 = R2;
    } else {
        // Only points and radii are reversed. Shift1 still belongs to the secondary road's side
        // and Shift2 to the main road's, so the caller picks the transition ends by direction
        // itself.
        for (int i = 0; i < H.Count; ++i)
            out[i] = pts[H.Count - 1 - i];
        // The vertex at S's side now comes second.
        H.R1 = H.Count == 4 ? R2 : R1;
        H.R2 = H.Count == 4 ? R1 : 0;
    }
}

}  // namespace vialtro
