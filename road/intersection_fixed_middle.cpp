// TIntersection: the fixed-middle axes of an access, the centre lines of its
// turning lanes: three cross segments across each lane from the quarter's
// corner to the secondary road's opposite lane line, the arc through their
// middles and its continuation to the main road. The construction is drawn
// into the access's first island.
#include "core/beep.h"
#include "core/log.h"
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

using F = TConnectedQuarterRec;

// Turns the spiral angle in Finish from radians into degrees, the unit of the azimuths here.
constexpr double DegreesPerRadian = 57.29577951308232;

// One bad coordinate is enough to reject the point, whether it is NaN, infinite or the Undefined
// mark.
bool Defined(TRealPoint P) { return std::isfinite(P.xi) && std::isfinite(P.yi) && P.xi != Undefined && P.yi != Undefined; }
double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }
// Azimuth 0 runs along xi and 90 along yi.
TRealPoint Along(TRealPoint from, double azimuth, double d)
{
    return {from.xi + d * std::cos(DegToRad(azimuth)), from.yi + d * std::sin(DegToRad(azimuth))};
}

// The working state of one quarter's axis.
class TFixedMiddle {
public:
    // The flags below start false and are not all reset by Quarter, so one object serves one
    // quarter only.
    TFixedMiddle(TIntersection& x, TRoad& sec, TRoad& main) : X(x), Sec(sec), Main(main) {}

    // The axis of quarter q; false for a quarter that does not qualify.
    bool Quarter(int q);

private:
    // ---- the corner geometry taken last ----
    void Geometry(const TQuarterRec& R, int q)
    {
        // Replaces the radii, angles and centres as a set. Whoever needs another record or quarter
        // must call this again first; Quarter does so repeatedly, because on a one-way road it
        // alternates between q and its paired quarter.
        X.GetCornerGeometry(R, q, Rm, R1, R3, As, Ae, As2, Ae2, Amid, C, C1, C3);
    }
    int Type(int q) const { return X.Options[q].QuarterType; }
    void StartTransitionKind(int q)
    {
        // Type 5 has a taper at both ends, type 3 at the start only. Type 0 clears all three
        // flags.
        const int t = Type(q);
        StartTaper = t == 3 || t == 5;
        StartCloth = t == 4;
        StartCompound = t == 1 || t == 2;
    }
    void EndTransitionKind(int q)
    {
        const int t = Type(q);
        EndTaper = t == 5;
        EndCloth = t == 4;
        EndCompound = t == 1 || t == 2;
    }
    bool AnyStartKind() const { return StartTaper || StartCloth || StartCompound; }
    bool AnyEndKind() const { return EndTaper || EndCloth || EndCompound; }

    double Station(TRealPoint P) const { return Defined(P) ? Sec.KmPosOfPoint(P) : Undefined; }
    // The point of the secondary road's line at a station (the station's
    // point stays where the line is missing or ends).
    TRealPoint LinePoint(int id, double xth, TRealPoint fallback) const
    {
        // SecLineId may be applied twice to the same ID, here and by the caller; the second time
        // it changes nothing, since only 245 is replaced.
        const TParLine* line = Sec.ParLineByID(X.SecLineId(id));
        double w = 0;
        TRealPoint P = fallback;
        // The fallback is returned explicitly because the failed lookup was given P to write to.
        if (!line || !line->GetWidthXYAtXth(xth, w, P))
            return fallback;
        return P;
    }
    // The crossing of the secondary road's line with the straight line
    // through a and b: the point the search gives, and its station.
    double LineCross(int id, TRealPoint a, TRealPoint b, TRealPoint& P) const
    {
        const TParLine* line = Sec.ParLineByID(X.SecLineId(id));
        if (!line)
            return Undefined;
        return FindParlineCrossLine(*line, a, b, P);
    }
    void Line(TRealPoint a, TRealPoint b)
    {
        if (Defined(a) && Defined(b))
            Island().AddLine(a, b);
    }
    void Marker(TRealPoint P, double r)
    {
        if (Defined(P))
            Island().AddArc(P, r, 0, 360, true);
    }
    // Needs a non-empty list, which CalcFixedMiddleAxes provides before the first quarter.
    TIsland& Island() { return *X.IslandList.front(); }

    // ---- the cross-segment operations ----
    // The distance from P to the circle (Q, r) and the point there, a
    // segment longer than 25 being drawn 5 long (clipped).
    static bool CrossToCircle(TRealPoint P, TRealPoint Q, double r, double& D, TRealPoint& Xp)
    {
        const double d = Dist(P, Q);
        // D is negative for a P inside the circle. With r = 10, a P 30 from Q gives 20 and a point
        // on the circle; a P 40 from Q would give 30, so D becomes 5 and the point falls short of
        // the circle.
        D = d - r;
        bool clipped = false;
        if (d - r > 25) {
            D = 5;
            clipped = true;
        }
        Xp = PointOnLineAtDist(1, D, P, Q);
        return clipped;
    }
    TRealPoint TransitionMidPoint(int q, double x, double a, double c, double e, bool OnSAxis, bool Far)
    {
        const int t = Type(q);
        const TQuarterRec& R = OnSAxis ? X.RSAxis : X.RLea;
        // These types have a circle of radius R3 at the secondary road, so the point is the middle
        // of its sector. Quarter passes As2, As, Ae, Ae2, so normal order takes the sector from Ae
        // to Ae2 and the other order that from As2 to As.
        if (t == 1 || t == 2 || t == 5)
            return Along(C3, X.isNormalOrder(q) ? MidAngle(c, e) : MidAngle(x, a), R3);
        TRealPoint A = MidPoint(R.Sec[q], R.Sec2[q]);
        if (t == 4) {
            // Far moves the point from the half to three quarters of the way to Sec2: on a chord
            // of 8 it lies 6 from Sec instead of 4.
            if (Far)
                A = MidPoint(A, R.Sec2[q]);
            X.FillParams(R, q, !X.isNormalOrder(q));
            TRealPoint P;
            // A spiral chord of 0.1 or less, absent parameters or a failed projection leave the
            // point on the chord.
            if (Dist(R.Sec[q], R.Sec2[q]) > 0.1 && X.Params && ProjectPointOnCloth(A, *X.Params, P))
                A = P;
        }
        return A;
    }
    bool CrossToMainArc(int q, TRealPoint P, TRealPoint& Xp)
    {
        const int t = Type(q);
        // Only a P seen from C within the main arc's sector counts. Otherwise Xp keeps the
        // caller's value and the result is false.
        if ((t != 0 && t != 4) || !AngleBetween(Ae, As, PointBearing(C, P)))
            return false;
        double d = 0;
        Clipped = CrossToCircle(P, C, Rm, d, Xp);
        return true;
    }
    double CrossToEndElement(bool AtStart, int q, TRealPoint P, TRealPoint& Xp)
    {
        const int t = Type(q);
        // The element is that of the RLea record, so the radii, angles and centres must have been
        // taken from RLea too before this is called.
        const TQuarterRec& R = X.RLea;
        double result = Undefined;
        if (t == 4) {
            // Opposite the main arc the spiral has no say: Undefined sends CrossToCorner on to the
            // circle it was given.
            if (AngleBetween(Ae, As, PointBearing(C, P)))
                return Undefined;
            // The flag is true at the start of quarters 1 and 4 and at the end of 2 and 3, false
            // in the other four cases.
            X.FillParams(R, q, (!AtStart) != (q == 1 || q == 4));
            if (X.Params && ProjectPointOnCloth(P, *X.Params, Xp))
                result = Dist(P, Xp);
        }
        if (AtStart && (t == 3 || t == 5)) {
            double d = 0;
            // Xp is handed on even when the projection gives Undefined; Quarter then looks how
            // near Xp lies to the taper's end.
            result = ProjectOnSegment(R.Main2[q], R.Main[q], P, d, Xp);
        }
        if (t == 1 || t == 2 || (t == 5 && !AtStart)) {
            const double g = AtStart ? R1 : R3;
            const TRealPoint K = AtStart ? C1 : C3;
            double first = Ae, second = Ae2;
            // The same pairing of end and quarter chooses the sector: As2 to As at the start of 1
            // and 4 and the end of 2 and 3, otherwise Ae to Ae2.
            if ((AtStart && (q == 1 || q == 4)) || (!AtStart && (q == 2 || q == 3))) {
                first = As2;
                second = As;
            }
            if (!AngleBetween(second, first, PointBearing(K, P)))
                return Undefined;
            double d = 0;
            Clipped = CrossToCircle(P, K, g, d, Xp);
            // For a clipped segment this is 5, not the real distance; callers only compare it with
            // Undefined.
            return d;
        }
        return result;
    }
    double CrossToCorner(bool AtStart, int q, TRealPoint P, TRealPoint K, double r, TRealPoint& Xp)
    {
        // The transition element comes first, and the circle (K, r) is the fallback, so a result
        // is always defined here.
        const double d = CrossToEndElement(AtStart, q, P, Xp);
        if (d != Undefined)
            return d;
        double D = 0;
        Clipped = CrossToCircle(P, K, r, D, Xp);
        return D;
    }

    // ---- the axis through the middles ----
    bool FitTransitionArc(int q, const TIslandArc& Arc, double x, TRealPoint P, TRealPoint& Q, TRealPoint& N) const;
    void Finish(int q, TConnectedQuarterRec& v);

    TIntersection& X;
    TRoad& Sec;
    TRoad& Main;
    double Rm = 0, R1 = 0, R3 = 0, As = 0, Ae = 0, As2 = 0, Ae2 = 0, Amid = 0;
    TRealPoint C, C1, C3;
    bool StartTaper = false, StartCloth = false, StartCompound = false;
    bool EndTaper = false, EndCloth = false, EndCompound = false;
    bool StartShift = false, EndShift = false, Straight = false, Clipped = false;
    TRealPoint S0, S1, E0, E1;
    // The start cross segment, from the corner end P1.
    TRealPoint P1, P2;
};

// Finds an arc that leaves the main arc at P without a kink and runs to Q. N receives a point
// between the two for AddArc, and Q itself may be moved. False leaves both as they were.
bool TFixedMiddle::FitTransitionArc(int q, const TIslandArc& Arc, double x, TRealPoint P, TRealPoint& Q,
                                    TRealPoint& N) const
{
    const double t = q == 1 || q == 4 ? 1 : -1;
    const double a = t < 0 ? Arc.A2 : Arc.A1;
    if (Dist(P, Q) < 2) {
        // For points less than 2 apart the end is made up. The centre is set back by x behind K,
        // so radius R + x touches the main arc at azimuth a. With R = 20 and x = 30 the radius is
        // 50, and the 2 degrees to Q make about 1.75.
        const TRealPoint O = Along(Arc.K, a + 180, x);
        Q = Along(O, a - 2 * t, Arc.R + x);
        N = Along(O, a - t, Arc.R + x);
        return true;
    }
    const TRealPoint M = MidPoint(P, Q);
    TRealPoint O;
    // The perpendicular bisector of P and Q gives equal distances to both, and the line from P
    // through K keeps the centre on the main arc's normal. Their crossing is the centre of an arc
    // tangent at P.
    if (!LinesIntersection(M, Along(M, PointBearing(P, Q) - 90 * t, 1000), P, Arc.K, O))
        return false;
    const double f = Dist(O, P), g = Dist(Arc.K, O);
    // Tells inner from outer contact by the distance of the centres. With R = 20 and f = 50 it is
    // 30 when both arcs bend the same way, which is accepted, and 70 when they bend opposite ways,
    // which is not.
    if (std::max(Arc.R, f) > g) {
        N = Along(O, PointBearing(O, M), f);
        return true;
    }
    // The arc through Q would bend the wrong way, so the radius R + x is imposed and Q is carried
    // radially onto it.
    const TRealPoint O2 = Along(Arc.K, a + 180, x);
    const double f2 = Arc.R + x;
    Q = Along(O2, PointBearing(O2, Q), f2);
    N = Along(O2, PointBearing(O2, M), f2);
    return true;
}

// Builds three cross segments: P1 to P2 at the start, h to l in the middle and m to o at the end.
// S0 to S1 and E0 to E1 are added where a transition lies outside them. Their middles go into the
// record, which Finish reads back.
bool TFixedMiddle::Quarter(int q)
{
    TConnectedQuarterRec& v = X.V_Connected[q];
    const bool oneWay = Sec.Options.UniDirectional;
    const int qs = q == 1 || q == 4 ? 1 : -1;
    // Multiplying a station difference by this sign makes it positive for points farther along the
    // lane, whichever way the stations run.
    const int sxs = X.SecRoadXthSign(q);
    const int ss = X.SecRoadSign(q);
    const int opp = TIntersection::PairedQuarter(q);
    const TQuarterRec& L = X.RLea;
    const TQuarterRec& A = X.RSAxis;

    TRealPoint h, l, m, o;
    double b = 0, g = 0;
    int L1 = 0;
    // The rules of an end transition at the secondary road (record R,
    // quarter k).
    const auto endShift = [&](const TQuarterRec& R, int k, bool onAxis) {
        m = R.Sec[k];
        // A corner without transition, or with one of 2 or less at the secondary road, keeps m at
        // Sec.
        if (Type(k) == 0 || !(Dist(R.Sec[k], R.Sec2[k]) > 2))
            return;
        if (Dist(R.Main2[k], R.Sec2[k]) > 1) {
            EndShift = true;
            // The segment at the transition's outer end is kept apart as E0, while m moves to
            // where the main arc ends.
            E0 = m;
            m = R.Sec2[k];
            EndTransitionKind(k);
        } else if (Type(k) == 4 && Dist(R.Main2[k], R.Sec2[k]) < 1) {
            EndShift = true;
            E0 = m;
            // With no main arc left between two spirals the old middle becomes the end of the arc
            // part. It must be saved in m before h is replaced by the farther point.
            m = h;
            h = TransitionMidPoint(k, As2, As, Ae, Ae2, onAxis, true);
            EndTransitionKind(k);
        }
    };
    // A middle behind the corner's start: a point of the main arc beyond
    // its end instead, carried onto the line at its station.
    const auto behind = [&](int line, const char* log) {
        // Goes half the arc's opening past its end: As = 10 and Ae = 50 give 70 for qs = 1 and -10
        // for qs = -1.
        const double a = qs > 0 ? (3 * Ae - As) / 2 : (3 * As - Ae) / 2;
        SystemBeep();
        LogLine(log);
        h = Along(C, a, Rm);
        h = LinePoint(line, Station(h), h);
    };

    if (oneWay) {
        if (X.ConnectedAndCorner(q))
            return false;
        // On a one-way road the lane is bounded by the paired quarter's corner, so that corner
        // must be an access corner with a valid RLea record.
        if (!(X.ConnectedAndCorner(opp) && L.RValid[opp]))
            return false;
        P1 = L.Main[opp];
        b = Station(P1);
        v.SetPointAt(F::fCornerPoint, P1);
        if (Type(opp) != 0 && Dist(L.Main[opp], L.Main2[opp]) > 1) {
            StartShift = true;
            S0 = P1;
            // The start moves in to the beginning of the main arc; S0 remembers the outer end of
            // the transition.
            P1 = L.Main2[opp];
            StartTransitionKind(opp);
        }
        m = L.Sec[opp];
        o = L.Sec[q];
        const double xo = Station(o);
        // Start and end of the paired corner coincide and o lies less than 1 beyond the start.
        // With b = 100, xo = 100.4 and sxs = 1 the product is -0.6, so the lane is treated as
        // straight.
        if (Dist(P1, m) < 0.1 && (xo - b - sxs) * sxs < 0) {
            Straight = true;
            const int Ls = X.SecRoadSign(opp) * 245, Lq = ss * 245;
            // Without a corner to follow, the three segments are laid across the lane at stations
            // b, b + 3 and b + 6, counted in the lane's direction.
            h = LinePoint(Ls, b + 3 * sxs, h);
            m = LinePoint(Ls, b + 6 * sxs, m);
            P2 = LinePoint(Lq, b, P2);
            l = LinePoint(Lq, b + 3 * sxs, l);
            o = LinePoint(Lq, b + 6 * sxs, o);
            Line(P1, P2);
            Line(h, l);
            Line(m, o);
        } else {
            Geometry(L, opp);
            if (Type(opp) != 0 && !(Dist(L.Main2[opp], L.Sec2[opp]) > 1))
                h = TransitionMidPoint(opp, As2, As, Ae, Ae2, false, false);
            else if (Dist(P1, m) > 0.1 && Rm > 0)
                h = Along(C, Amid, Rm);
            else
                h = P1;
            g = Station(h);
            // A middle before the start would fold the axis back, so it is replaced and its
            // station taken anew.
            if ((g - b) * sxs < 0) {
                behind(ss * 245, "FixedMiddle A2_UNI!");
                g = Station(h);
            }
            // Comes after h is settled, since a spiral corner hands h over to m.
            endShift(L, opp, false);
            L1 = X.SecLineId(-ss * 245);
        }
    } else {
        P1 = A.Main[q];
        b = Station(P1);
        v.SetPointAt(F::fCornerPoint, P1);
        if (Type(q) != 0 && Dist(A.Main[q], A.Main2[q]) > 1) {
            StartShift = true;
            S0 = P1;
            P1 = A.Main2[q];
            StartTransitionKind(q);
        }
        Geometry(A, q);
        if (Type(q) == 0 || Dist(A.Main2[q], A.Sec2[q]) > 1)
            h = Along(C, Amid, Rm);
        else
            h = TransitionMidPoint(q, As2, As, Ae, Ae2, true, false);
        g = Station(h);
        // L1 is the line h is carried onto if it falls behind the start; the segments below set it
        // again to the line across the lane.
        L1 = X.SecLineId(ss * 240);
        if ((g - b) * sxs < 0) {
            behind(L1, "FixedMiddle A2!");
            g = Station(h);
        }
        endShift(A, q, true);
    }

    if (!Straight) {
        // ---- the cross segments, from the quarter's own hard-shoulder corner ----
        P2 = P1;
        const double xL = Station(L.Sec[q]);
        Geometry(L, q);
        const int t = Type(q);
        TRealPoint Xp = P1;
        // Only the quarter's own corner has a transition here, so P1 itself is measured against it
        // and also serves as the outer start point.
        if (t != 0 && !StartShift && Dist(L.Main[q], L.Main2[q]) > 1) {
            if (CrossToEndElement(true, q, P1, Xp) != Undefined) {
                P2 = Xp;
                Line(P1, P2);
                StartTransitionKind(q);
                S0 = P1;
                S1 = P2;
            } else if ((t == 3 || t == 5) && Dist(Xp, L.Main2[q]) < 1) {
                StartTransitionKind(q);
            }
        } else if (t != 0 && StartShift) {
            S1 = S0;
            // Both corners have a transition. If S0 finds no partner the shift is dropped, and the
            // axis starts at the middle of P1 and P2 instead.
            if (CrossToEndElement(true, q, S0, Xp) != Undefined) {
                S1 = Xp;
                Line(S0, S1);
            } else {
                StartShift = false;
            }
        } else if (t == 0 && StartShift) {
            S1 = S0;
            // The own corner is a plain arc, so the outer point S0 is measured against that arc.
            if (CrossToMainArc(q, S0, Xp)) {
                S1 = Xp;
                Line(S0, S1);
            } else {
                StartShift = false;
            }
        }
        // No branch above has set P2. With a shifted start the own transition is tried before the
        // main circle, otherwise the circle is taken at once.
        if (Dist(P1, P2) < 0.1) {
            if (StartShift) {
                CrossToCorner(true, q, P1, C, Rm, P2);
            } else {
                double d = 0;
                Clipped = CrossToCircle(P1, C, Rm, d, P2);
            }
            Line(P1, P2);
        }

        if ((g - b) * sxs >= 0) {
            if (Dist(P1, h) > 0.1) {
                L1 = X.SecLineId(-ss * 245);
                l = C;
                // Beyond the own corner's end there is no arc left to meet, so the segment runs
                // from h towards the centre until it crosses the secondary road's line. On a
                // one-way road that centre is the paired corner's.
                if ((g - xL) * sxs > 0) {
                    if (oneWay) {
                        Geometry(L, opp);
                        l = C;
                    }
                    TRealPoint cross = l;
                    const double s = LineCross(-L1, h, l, cross);
                    l = cross;
                    if (s != Undefined && s > 0)
                        Line(h, l);
                } else {
                    CrossToCorner(false, q, h, C, Rm, l);
                    Line(h, l);
                }
            } else {
                // Here h coincides with the start and gives no middle, so the segment is built
                // from the other side, beginning at the middle of the own arc.
                l = Along(C, MidAngle(As, Ae), Rm);
                bool done = false;
                if ((Station(l) - b - sxs) * sxs < 0) {
                    // That middle is less than 1 beyond the start, so the part of the arc between
                    // P2's direction and its far end is halved instead.
                    const double a2 = PointBearing(C, P2);
                    l = Along(C, qs < 0 ? MidAngle(As, a2) : MidAngle(a2, Ae), Rm);
                    if ((Station(l) - b - sxs) * sxs < 0) {
                        // Still too near: both ends are taken at one station, which makes the
                        // segment a plain cut across the road.
                        const double s = Station(l);
                        l = LinePoint(-L1, s, l);
                        h = LinePoint(L1, s, h);
                        Line(h, l);
                        SystemBeep();
                        LogLine("FixedMiddle B2!");
                        done = true;
                    }
                }
                if (!done) {
                    TRealPoint cross = h;
                    // Carries the line from C through l on to the opposite lane line, so the
                    // segment stays radial to the own arc.
                    const double s = LineCross(L1, C, l, cross);
                    h = cross;
                    if (s != Undefined && s > 0)
                        Line(h, l);
                }
            }
        }

        // The one-way branch above may have left the paired corner's geometry behind.
        Geometry(L, q);
        if (Dist(P1, m) > 0.1) {
            L1 = X.SecLineId(-ss * 245);
            const double gm = Station(m);
            if ((gm - xL) * sxs > 0) {
                if (oneWay)
                    Geometry(L, opp);
                TRealPoint cross = o;
                const double s = LineCross(-L1, m, C3, cross);
                o = cross;
                if (s != Undefined && s > 0)
                    Line(m, o);
            } else {
                // Past Sec2 the corner has left its main arc, so m is measured against the end
                // element or, failing that, the circle of radius R3.
                if (Dist(L.Sec[q], L.Sec2[q]) > 0.1 && (gm - Station(L.Sec2[q])) * sxs > 0) {
                    CrossToCorner(false, q, m, C3, R3, o);
                } else {
                    double d = 0;
                    Clipped = CrossToCircle(m, C, Rm, d, o);
                }
                Line(m, o);
            }
        }
        if (EndShift && t != 0) {
            E1 = E0;
            // The outer end segment follows the own transition first, then the line beyond the
            // corner. If neither applies the shift is dropped and the axis ends at the middle of m
            // and o.
            if (CrossToEndElement(false, q, E0, Xp) != Undefined) {
                E1 = Xp;
                Line(E0, E1);
            } else if ((Station(E0) - xL) * sxs > 0) {
                if (oneWay)
                    Geometry(L, opp);
                TRealPoint cross = E1;
                const double s = LineCross(-L1, E0, C3, cross);
                E1 = cross;
                if (s != Undefined && s > 0)
                    Line(E0, E1);
            } else {
                EndShift = false;
            }
        } else if (EndShift && t == 0) {
            E1 = E0;
            if (CrossToMainArc(q, E0, Xp)) {
                E1 = Xp;
                Line(E0, E1);
            } else {
                EndShift = false;
            }
        }
        if (!(Dist(P1, m) > 0.1)) {
            o = L.Sec[q];
            L1 = X.SecLineId(-ss * 245);
            if ((Station(o) - b) * sxs < 0) {
                const double xl = Station(l);
                // Places the end segment as far beyond l as l is beyond the start: b = 100 and l
                // at 104 give 108.
                const double at = xl + (xl - b);
                o = LinePoint(-L1, at, o);
                m = LinePoint(L1, at, m);
                Line(m, o);
            } else {
                TRealPoint cross = m;
                const double s = LineCross(L1, C, o, cross);
                m = cross;
                if (s != Undefined && s > 0)
                    Line(m, o);
            }
        }
    }

    // ---- the middles ----
    TRealPoint Mid1 = MidPoint(P1, P2), Mid2 = MidPoint(h, l), Mid3 = MidPoint(m, o), Mid4 = Mid3;
    TRealPoint Start = Mid1;
    double width = Dist(P1, P2);
    if (StartShift) {
        Start = MidPoint(S0, S1);
        width = Dist(S0, S1);
    }
    if (EndShift)
        Mid4 = MidPoint(E0, E1);
    // A clipped segment stops 5 from its near end instead of at the far edge, so its middle is not
    // the lane's. The axis then runs through the near ends P1, h and m, but the stored width
    // remains the one measured above.
    if (Clipped) {
        Start = Mid1 = P1;
        Mid2 = h;
        Mid3 = m;
        if (AnyStartKind())
            Start = S0;
        if (AnyEndKind())
            Mid4 = E0;
    }
    v.At(F::fStartWidth) = width;
    v.At(F::fStartXth) = b;
    v.SetPointAt(F::fStart, Start);
    v.SetPointAt(F::fMid1, Mid1);
    v.SetPointAt(F::fMid2, Mid2);
    v.SetPointAt(F::fMid3, Mid3);
    v.SetPointAt(F::fMid4, Mid4);
    Finish(q, v);
    return true;
}

// Joins the recorded middles by an arc or a line, continues the axis to the main road and
// completes the record. The points are working copies: several are moved on the way and written
// back at the end.
void TFixedMiddle::Finish(int q, TConnectedQuarterRec& v)
{
    const int qs = q == 1 || q == 4 ? 1 : -1;
    TRealPoint Start = v.PointAt(F::fStart), Mid1 = v.PointAt(F::fMid1), Mid2 = v.PointAt(F::fMid2);
    TRealPoint Mid3 = v.PointAt(F::fMid3), Mid4 = v.PointAt(F::fMid4);
    // What the record keeps when the end stays undefined.
    const double startWidth = v.At(F::fStartWidth), startXth = v.At(F::fStartXth);
    const TRealPoint corner = v.PointAt(F::fCornerPoint);

    // ---- the main arc ----
    TIslandArc* mainArc = nullptr;
    // The middle point must lie strictly between the other two both in station and in the second
    // value of KmPosOfPoint. Stations 100, 104 and 109 give -4 * 5 and pass; equal stations give 0
    // and do not. The arc pointer is used to the end of the method, so the island must keep it
    // valid while more arcs are added.
    if (Defined(Mid1) && Defined(Mid2) && Defined(Mid3)) {
        double dF = 0, dM = 0, dG = 0;
        const double sF = Sec.KmPosOfPoint(Mid1, dF), sM = Sec.KmPosOfPoint(Mid2, dM), sG = Sec.KmPosOfPoint(Mid3, dG);
        if (sF != Undefined && sM != Undefined && sG != Undefined && (sF - sM) * (sG - sM) < 0 &&
            (dF - dM) * (dG - dM) < 0)
            mainArc = Island().AddArc(Mid1, Mid3, Mid2);
    }
    if (!mainArc && Defined(Mid1) && Defined(Mid3))
        Line(Mid1, Mid3);
    const int side = X.QuarterSign(q);
    // The line may be absent even as 51, so mainCross and the arc crossings allow for null.
    const int LM = Main.ParLineByID(side * 245) ? 245 : 51;
    const TParLine* mainLine = Main.ParLineByID(side * LM);
    const TParLine* mainAxis = Main.ParLineByID(0);
    const auto mainCross = [&](TRealPoint a, TRealPoint b, TRealPoint& P) {
        return mainLine ? FindParlineCrossLine(*mainLine, a, b, P) : Undefined;
    };
    // Where the axis's end meets the main road's axis (or, missing that,
    // 3 m beyond its line, seen from From); the station that counts.
    const auto axisPoint = [&](TRealPoint Pc, TRealPoint J, TRealPoint From) {
        TRealPoint P = Pc;
        double s = mainAxis ? FindParlineCrossLine(*mainAxis, Pc, J, P) : Undefined;
        if (s == Undefined) {
            TRealPoint Xc = Pc;
            s = mainCross(Pc, J, Xc);
            P = PointOnLineAtDist(2, 3, From, Xc);
        }
        v.SetPointAt(F::fMainAxisPoint, P);
        return s;
    };
    const auto mainAzimuth = [&](double s) {
        TRealPoint axis;
        return Main.ItemsofAxis(s, axis);
    };

    if (!mainArc) {
        TRealPoint Pc = Mid1;
        const bool found = mainCross(Mid3, Mid1, Pc) != Undefined;
        const TRealPoint edge = found ? Pc : Mid1;
        v.SetPointAt(F::fMainEdgePoint, edge);
        // A straight axis is recorded with radius 0 and with Mid3 as both centre and intersection
        // point.
        v.SetPointAt(F::fCenter, Mid3);
        v.At(F::fRadius) = 0;
        v.SetPointAt(F::fPI, Mid3);
        const TRealPoint J = PointOnLineAtDist(2, 10, Mid3, Pc);
        Line(J, Mid1);
        const double s = axisPoint(Pc, J, edge);
        if (s != Undefined && s >= 0 && mainAzimuth(s) != Undefined) {
            v.SetCrossed(true);
            double a = AngleDifference(mainAzimuth(s), PointBearing(Pc, J) - 90 * qs);
            // In quarters 2 and 3 the angle is counted from the other direction of the main road:
            // 70 becomes 110.
            if (q == 2 || q == 3)
                a = 180 - a;
            v.At(F::fMainAngle) = a;
        }
        return;
    }

    // ---- the start of an axis with a main arc ----
    Geometry(X.RLea, q);
    // Direction of the axis where it reaches the main road's line. Each way of starting must set
    // it; if it stays Undefined the record is emptied below.
    double e = Undefined;
    TRealPoint Pc = Mid1, N1 = Mid1, N3 = Mid3;
    TIslandArc* entryArc = nullptr;
    TIslandArc* exitArc = nullptr;
    const double taper = X.ProperTaperLength(q);
    const auto compoundStart = [&](double small) {
        if (!FitTransitionArc(q, *mainArc, R1 - Rm, Mid1, Start, N1))
            return;
        Marker(Mid1, 0.1);
        Marker(Mid1, small);
        entryArc = Island().AddArc(Mid1, Start, N1);
        if (!entryArc || !mainLine)
            return;
        const double a = FindParlineCrossArc(mainLine, entryArc->R, entryArc->A1, entryArc->A2, entryArc->K, Pc);
        // The tangent stands at a right angle to the radius at the crossing: a = 30 with qs = 1
        // gives -60, normalised to 300.
        if (a != Undefined)
            e = NormalizeAngle360(a - 90 * qs);
    };
    if (StartShift) {
        if (StartCompound) {
            compoundStart(0.2);
        } else if (StartTaper) {
            const double a = PointBearing(Mid1, Start);
            // Moves Mid1 to the place on the main arc where its tangent has the taper's direction,
            // so arc and taper join without a kink.
            Mid1 = Along(mainArc->K, a + 90 * qs, mainArc->R);
            const TRealPoint Xt = Along(Mid1, a, taper);
            if (mainCross(Mid1, Xt, Pc) != Undefined)
                e = a;
        } else if (StartCloth) {
            if (FitTransitionArc(q, *mainArc, Rm, Mid1, Start, N1)) {
                Marker(Mid1, 0.1);
                Marker(Mid1, 0.2);
                entryArc = Island().AddArc(Mid1, Start, N1);
                // The spiral's end direction is taken square to the outer cross segment from S1 to
                // S0.
                const double a = PointBearing(S1, S0);
                const TRealPoint Xt = Along(Start, a - 90 * qs, taper);
                if (mainCross(Start, Xt, Pc) != Undefined)
                    e = a - 90 * qs;
            }
        }
    } else if (StartCompound) {
        compoundStart(0.05);
    } else if (StartTaper || StartCloth) {
        const double a = PointBearing(P2, P1);
        e = NormalizeAngle360(a - 90 * qs);
        // The radius in the direction of the cross segment gives the point where the arc's tangent
        // is square to that segment.
        Mid1 = Along(mainArc->K, a, mainArc->R);
        const TRealPoint Xt = Along(Mid1, e, taper);
        if (mainCross(Mid1, Xt, Pc) == Undefined)
            e = a;
    } else if (mainLine) {
        const double a = FindParlineCrossArc(mainLine, mainArc->R, mainArc->A1, mainArc->A2, mainArc->K, Pc);
        const int t = Type(q);
        if (a != Undefined) {
            e = NormalizeAngle360(a - 90 * qs);
            double d = 0;
            TRealPoint foot;
            // The arc's crossing lies alongside a real taper, so the axis should leave in the
            // taper's direction. Pc and the flag change only if that new tangent also meets the
            // main road's line.
            if ((t == 3 || t == 5) && Dist(X.RLea.Main2[q], X.RLea.Main[q]) > 1 &&
                ProjectOnSegment(X.RLea.Main2[q], X.RLea.Main[q], Pc, d, foot) != Undefined) {
                e = PointBearing(X.RLea.Main2[q], X.RLea.Main[q]);
                Mid1 = Along(mainArc->K, NormalizeAngle360(e + 90 * qs), mainArc->R);
                const TRealPoint Xt = Along(Mid1, e, taper);
                TRealPoint cross = Pc;
                if (mainCross(Mid1, Xt, cross) != Undefined) {
                    Pc = cross;
                    StartTaper = true;
                }
            }
        } else {
            // The arc ends before the main road's line, so it is continued by the tangent at its
            // end on that side.
            e = NormalizeAngle360(qs > 0 ? mainArc->A1 - 90 : mainArc->A2 + 90);
            const TRealPoint J = Along(Mid1, e, 10);
            TRealPoint cross = Pc;
            if (mainCross(Pc, J, cross) != Undefined) {
                Pc = cross;
                if (t == 3 || t == 5)
                    StartTaper = true;
            } else {
                e = Undefined;
            }
        }
    }

    // ---- the exit arc ----
    if (EndShift && (EndCompound || EndTaper) && FitTransitionArc(q, *mainArc, R3 - Rm, Mid3, Mid4, N3)) {
        Marker(Mid3, 0.1);
        Marker(Mid3, 0.2);
        exitArc = Island().AddArc(Mid3, Mid4, N3);
    }

    if (e == Undefined) {
        // Nothing more is recorded: the check decides on the warning.
        v = TConnectedQuarterRec();
        v.At(F::fStartWidth) = startWidth;
        v.At(F::fStartXth) = startXth;
        v.SetPointAt(F::fCornerPoint, corner);
        return;
    }

    // ---- an axis with a main arc and a defined end direction ----
    v.SetPointAt(F::fMainEdgePoint, Pc);
    // Recomputes an arc through new ends. If no circle fits, centre and radius stay and the angles
    // are merely normalised.
    const auto refit = [](TIslandArc& arc, TRealPoint a, TRealPoint b, TRealPoint mid) {
        double cx = 0, cy = 0, r = 0, s = 0, t = 0;
        if (ArcThrough3PointsXY(a.xi, a.yi, b.xi, b.yi, mid.xi, mid.yi, cx, cy, r, s, t)) {
            arc.K = {cx, cy};
            arc.R = r;
            arc.A1 = s;
            arc.A2 = t;
        }
        arc.A1 = NormalizeAngle360(arc.A1);
        arc.A2 = NormalizeAngle360(arc.A2);
    };
    // The element next to the main road is stretched to its edge point: the entry arc for a
    // compound start, the main arc for a plain one. With a taper the main arc begins at the moved
    // Mid1, and with a spiral it stays as it was.
    if (StartTaper)
        refit(*mainArc, Mid1, Mid3, Mid2);
    else if (StartCompound && entryArc)
        refit(*entryArc, Pc, Mid1, N1);
    else if (!StartCloth)
        refit(*mainArc, Pc, Mid3, Mid2);
    mainArc->A1 = NormalizeAngle360(mainArc->A1);
    mainArc->A2 = NormalizeAngle360(mainArc->A2);
    const TRealPoint J = Along(Pc, e, 10);
    if (StartTaper) {
        Line(Pc, Mid1);
    } else if (StartCloth) {
        Line(Pc, Start);
        Line(Pc, J);
    } else {
        Line(J, Along(Pc, e, 0.1));
    }
    // Read only now because the refit above may have changed both.
    const TRealPoint Center = mainArc->K;
    const double Radius = mainArc->R;
    v.SetPointAt(F::fCenter, Center);
    v.SetPointAt(F::fStart, StartCloth ? MidPoint(S0, S1) : Start);
    v.SetPointAt(F::fMid1, Mid1);
    v.SetPointAt(F::fMid2, Mid2);
    v.SetPointAt(F::fMid3, Mid3);
    v.SetPointAt(F::fMid4, Mid4);
    v.At(F::fRadius) = Radius;
    v.SetCrossed(true);
    // Without an entry or exit arc the first and third elements repeat the main arc with angle 0,
    // so a reader finds defined values in every case.
    v.SetPointAt(F::fCenter1, Center);
    v.At(F::fRadius1) = Radius;
    v.At(F::fAngle1) = 0;
    if (entryArc && !StartCloth) {
        v.SetPointAt(F::fCenter1, entryArc->K);
        v.At(F::fRadius1) = entryArc->R;
        v.At(F::fAngle1) = AngleDifference(entryArc->A1, entryArc->A2);
    }
    v.SetPointAt(F::fCenter3, Center);
    v.At(F::fRadius3) = Radius;
    v.At(F::fAngle3) = 0;
    if (exitArc) {
        v.SetPointAt(F::fCenter3, exitArc->K);
        v.At(F::fRadius3) = exitArc->R;
        v.At(F::fAngle3) = AngleDifference(exitArc->A1, exitArc->A2);
    }

    // The end tangent point towards the secondary road.
    const TRealPoint Center3 = v.PointAt(F::fCenter3);
    const double Radius3 = v.At(F::fRadius3);
    TRealPoint SecTangent = Mid4;
    TRealPoint T = Center3;
    // A centre farther than 400 is replaced by a point 400 from the end towards it. The direction
    // is the same, but the projection onto the road starts nearer to it.
    if (Radius3 > 400)
        T = PointOnLineAtDist(1, 400, SecTangent, Center3);
    bool mainUsed = false;
    double s = Station(T);
    if (s == Undefined && (EndCompound || EndTaper)) {
        // The exit arc's centre has no station, so the main arc's centre takes over; mainUsed
        // makes the point and the direction below follow the same circle.
        s = Station(Center);
        mainUsed = true;
    }
    if (s != Undefined) {
        TRealPoint axis;
        // The radius through the foot on the road's axis is square to the road, so the arc runs
        // parallel to the road at that point.
        if (Sec.ItemsofAxis(s, axis) != Undefined)
            SecTangent = mainUsed ? Along(Center, PointBearing(Center, axis), Radius)
                              : Along(Center3, PointBearing(Center3, axis), Radius3);
    }
    if (EndCloth) {
        const double Lc = Dist(Mid3, Mid4);
        // First terms of the spiral's shift and angle. A length of 12 with radius 20 gives p = 144
        // / 480 = 0.3 and tau = 0.3 radians, about 17.19 degrees; a radius of 0 gives 0 for both.
        const double p = Radius > 0 ? Lc * Lc / (24 * Radius) : 0;
        const double tau = Radius > 0 ? Lc / (2 * Radius) * DegreesPerRadian : 0;
        SecTangent = Along(Center, PointBearing(Center, Mid3) + qs * tau, Radius + p);
    } else if (Dist(Mid4, SecTangent) > Dist(Mid2, Mid4)) {
        SecTangent = Mid4;
    }
    double c = (mainUsed ? PointBearing(Center, SecTangent) : PointBearing(Center3, SecTangent)) - 90 * qs;
    // The point computed from the spiral served only to find a direction. The road's own azimuth
    // at Mid4 replaces that direction where there is one, and the stored point is Mid4.
    if (EndCloth) {
        const double x4 = Station(Mid4);
        if (x4 != Undefined) {
            TRealPoint axis;
            if (const double az = Sec.ItemsofAxis(x4, axis); az != Undefined)
                c = az;
        }
        SecTangent = Mid4;
    }
    v.SetPointAt(F::fSecTangent, SecTangent);
    // The end tangent is met by the main road's tangent run backwards, hence the half turn on e.
    const TRealPoint PI = IntersectRays(SecTangent, Pc, c, e + 180);
    v.SetPointAt(F::fPI, PI);
    Marker(SecTangent, 0.15);
    Marker(PI, 0.1);
    const double sm = axisPoint(Pc, J, PI);
    if (sm != Undefined && sm >= 0 && mainAzimuth(sm) != Undefined) {
        Marker(Pc, 0.1);
        double a = AngleDifference(NormalizeAngle360(mainAzimuth(sm)), NormalizeAngle360(e));
        // Records the acute angle between the two directions: 120 becomes 60.
        if (a > 90)
            a = 180 - a;
        v.At(F::fMainAngle) = a;
    }
}

}  // namespace

// Keeps the sign, so -245 becomes -51 on a side without that line. Other IDs, and any ID when
// there is no secondary road, pass unchanged.
int TIntersection::SecLineId(int Id) const
{
    const TRoad* sec = SecRoad();
    if (std::abs(Id) == 245 && sec && !sec->ParLineByID(Id))
        return Id < 0 ? -51 : 51;
    return Id;
}

void TIntersection::CalcFixedMiddleAxes()
{
    TRoad* sec = SecRoad();
    TRoad* main = MainRoad();
    if (!sec || !main)
        return;
    // The axes are drawn into the first island of the list, so one has to exist before a quarter
    // is worked on.
    if (IslandList.empty()) {
        TIsland& island = NewIsland(30);
        island.ParId = -1;
        island.Segments = island.Helper = true;
    }
    for (int q = 1; q <= 4; ++q) {
        if (!Options[q].Active || !RSAxis.RValid[q])
            continue;
        TFixedMiddle axis(*this, *sec, *main);
        // A quarter that does not qualify is passed over without a warning.
        if (!axis.Quarter(q))
            continue;
        const TConnectedQuarterRec& v = V_Connected[q];
        // The warning needs a station for both the third middle and the intersection point. An
        // axis that fails is reported but its record and drawing stay.
        if (sec->KmPosOfPoint(v.PointAt(F::fMid3)) == Undefined || sec->KmPosOfPoint(v.PointAt(F::fPI)) == Undefined)
            SaveMessage(3, TranslateTextFmt("Δεν είναι σωστός ο βοηθητικός άξονας στο τεταρτημόριο %d", {q}));
    }
}

}  // namespace vialtro
