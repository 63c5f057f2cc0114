#include "geometry/junction_corners.h"

#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vialtro {

namespace {

// The directions shared by every corner (see the header).
struct TCornerFrame {
    double s, d1, d2, N1, N2, D;
    TCornerFrame(TRealPoint A, TRealPoint V, TRealPoint B, bool side)
        : s(side ? 1.0 : -1.0),
          d1(PointBearing(A, V)),
          d2(PointBearing(B, V)),
          N1(NormalizeAngle360(d1 + 90.0 * s)),
          N2(NormalizeAngle360(d2 - 90.0 * s)),
          D(180.0 - AngleDifference(d1, d2))
    {
    }
    bool Fits(double angles) const { return D - angles >= 0; }
};

TRealPoint Along(TRealPoint p, double d, double a) { return PolarPoint(p, d, a); }

// The taper angle of a taper ratio 1:m, 0 for m <= 0.1, and the length from
// the taper's start to the tangent point of an arc of radius r at offset l.
double TaperAngle(double m) { return m > 0.1 ? std::atan(1 / m) * DegPerRad : 0.0; }

double TaperLength(double r, double l, double g)
{
    double H = r * std::tan(DegToRad(g / 2));
    // Without a taper angle the offset is never reached along the taper.
    const double sinG = std::sin(DegToRad(g));
    if (std::abs(std::cos(DegToRad(g))) > 1e-4 && std::abs(sinG) > 1e-4)
        H += l / sinG;
    return H;
}

// The centre of the arc r reached from the leg start P in direction d with
// the taper g at offset l, N the direction towards the centre.
TRealPoint TaperedCentre(TRealPoint P, double d, double N, double r, double l, double g)
{
    const double gr = DegToRad(g);
    return Along(Along(P, TaperLength(r, l, g) * std::cos(gr) - r * std::sin(gr), d), r + l, N);
}

// The clothoid on R from its parameter (given 0) or its length (given 1),
// with the elements the corner needs.
struct TCornerKloth {
    double A = 0.0, L = 0.0, p = 0.0, Xm = 0.0, Tau = 0.0;
    void Elements(double R)
    {
        double x, y, rSinTau;
        KlothElements(R, L, A, p, x, y, Xm, rSinTau, Tau);
    }
};

// The clothoid of parameter A completed on R with its elements.
TCornerKloth CompletedKloth(double R, double A)
{
    TCornerKloth k;
    k.A = A;
    KlothParams(R, k.A, k.L, k.p, 0);
    k.Elements(R);
    return k;
}

TRealPoint KlothCentre(TRealPoint P, double d, double N, double R, const TCornerKloth& k)
{
    return Along(Along(P, k.Xm, d), R + k.p, N);
}

}  // namespace

double CornerArcAngle(double a, double b, double c) { return std::acos((b - c - a) / (b - a)) * DegPerRad; }

bool CornerTwoArcs(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double a1, double a2,
                   bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2, TRealPoint& J1, TRealPoint& J2)
{
    const TCornerFrame f(A, V, B, side);
    C1 = Along(A, R1, f.N1);
    const double f1 = NormalizeAngle360(f.N1 + 180.0 + f.s * a1);
    J1 = Along(Along(C1, R1 - Rm, f1), Rm, f1);
    C2 = Along(B, R2, f.N2);
    const double f2 = NormalizeAngle360(f.N2 + 180.0 - f.s * a2);
    Cm = Along(C2, R2 - Rm, f2);
    J2 = Along(Cm, Rm, f2);
    return f.Fits(a1 + a2);
}

bool CornerTwoArcsPts(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double a1,
                      double a2, bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2, TRealPoint& J1,
                      TRealPoint& J2)
{
    const TCornerFrame f(A, V, B, side);
    C1 = Along(A, R1, f.N1);
    C2 = Along(B, R2, f.N2);
    const double f1 = NormalizeAngle360(f.N1 + 180.0 + f.s * a1);
    const double f2 = NormalizeAngle360(f.N2 + 180.0 - f.s * a2);
    const TRealPoint P1 = Along(C1, R1 - Rm, f1), P2 = Along(C2, R2 - Rm, f2);
    if (PointDistance(P1, P2) < 0.1) {
        Cm = MidPoint(P1, P2);
        J1 = Along(Cm, Rm, f1);
        J2 = Along(Cm, Rm, f2);
    } else {
        const double at = TriangleAngle(PointDistance(C1, C2), R1 - Rm, R2 - Rm) * DegPerRad;
        const TRealPoint c1 = C1, c2 = C2;
        Cm = Along(c1, R1 - Rm, PointBearing(c1, c2) + f.s * at);
        J1 = PointOnLineAtDist(2, Rm, c1, Cm);
        J2 = PointOnLineAtDist(2, Rm, c2, Cm);
    }
    return f.Fits(a1 + a2);
}

bool CornerArcWithTwoTapers(TRealPoint A, TRealPoint V, TRealPoint B, double R, double l1, double l2, double m1,
                            double m2, bool side, TRealPoint& C, TRealPoint& T1, TRealPoint& T2, double& start,
                            double& end)
{
    const TCornerFrame f(A, V, B, side);
    const double g1 = TaperAngle(m1), g2 = TaperAngle(m2);
    const TRealPoint fromFirst = TaperedCentre(A, f.d1, f.N1, R, l1, g1);
    T1 = Along(fromFirst, R, NormalizeAngle360(f.N1 + 180.0 + f.s * g1));
    C = TaperedCentre(B, f.d2, f.N2, R, l2, g2);
    T2 = Along(C, R, NormalizeAngle360(f.N2 + 180.0 - f.s * g2));
    start = PointBearing(C, side ? T1 : T2);
    end = PointBearing(C, side ? T2 : T1);
    return f.Fits(g1 + g2);
}

bool CornerArcWithTaper(TRealPoint A, TRealPoint V, TRealPoint B, double R, double l, double m, double R2, double a,
                        bool side, TRealPoint& C, TRealPoint& C2, TRealPoint& T, TRealPoint& J, double& direction)
{
    const TCornerFrame f(A, V, B, side);
    const double g = TaperAngle(m);
    const TRealPoint fromFirst = TaperedCentre(A, f.d1, f.N1, R, l, g);
    T = Along(fromFirst, R, NormalizeAngle360(f.N1 + 180.0 + f.s * g));
    C2 = Along(B, R2, f.N2);
    const double toJ = NormalizeAngle360(f.N2 + 180.0 - f.s * a);
    C = Along(C2, R2 - R, toJ);
    J = Along(C, R, toJ);
    // The start of the counter-clockwise arc: the taper end for a left turn,
    // the junction with R2 (seen from the returned centre) for a right turn.
    direction = side ? PointBearing(fromFirst, T) : toJ;
    return f.Fits(g + a);
}

bool CornerThreeArcs(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double R3, double a1,
                     double a2, double a3, double w, bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2,
                     TRealPoint& C3, TRealPoint& J1, TRealPoint& J2, TRealPoint& E, TRealPoint& J3)
{
    const TCornerFrame f(A, V, B, side);
    C1 = Along(A, R1, f.N1);
    const double f1 = f.N1 + 180.0 + f.s * a1;
    J1 = Along(Along(C1, R1 - Rm, f1), Rm, f1);
    C3 = Along(B, R3, f.N2);
    const double k = f.N2 + 180.0;
    const double f3 = NormalizeAngle360(k - f.s * a3);
    const double f23 = NormalizeAngle360(k - f.s * (a2 + a3));
    J3 = Along(C3, R3, f3);
    if (w > 0) {
        E = Along(J3, w, NormalizeAngle360(f3 - 90.0 * f.s));
        C2 = Along(E, -R2, f3);
    } else {
        C2 = Along(C3, R3 - R2, f3);
        E = J3;
    }
    Cm = Along(C2, R2 - Rm, f23);
    J2 = Along(Cm, Rm, f23);
    return f.Fits(a1 + a2 + a3);
}

bool CornerTwoRadiiThreeAngles(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double a1,
                               double a2, double a3, bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2,
                               TRealPoint& J1, TRealPoint& J2, TRealPoint& E)
{
    const TCornerFrame f(A, V, B, side);
    C1 = Along(A, R1, f.N1);
    const double h = NormalizeAngle360(f.N1 + 180.0 + f.s * a1);
    Cm = Along(C1, R1 - Rm, h);
    J1 = Along(Cm, Rm, h);
    const double i = NormalizeAngle360(f.N2 + 180.0 - f.s * (a2 + a3));
    J2 = Along(Cm, Rm, i);
    C2 = Along(J2, -R2, i);
    E = Along(C2, R2, NormalizeAngle360(f.N2 + 180.0 - f.s * a3));
    return f.Fits(a1 + a2 + a3);
}

bool CornerSingleArcPts(TRealPoint A, TRealPoint V, TRealPoint B, double t, bool side, double& R, TRealPoint& C,
                        TRealPoint& T1, double& start, double& end)
{
    if (R < 1e-5)
        return false;
    const TCornerFrame f(A, V, B, side);
    T1 = Along(A, t, f.d1);
    const TRealPoint P1 = Along(T1, R, NormalizeAngle360(f.d1 + 90.0 * f.s));
    const TRealPoint P2 = Along(B, R, f.N2);
    if (PointDistance(P1, P2) < 0.01) {
        C = MidPoint(P1, P2);
    } else {
        // The arc that touches both legs at the distance |VB| from the vertex.
        const double i = AngleDifference(PointBearing(V, A), PointBearing(V, B));
        const double vb = PointDistance(V, B);
        R = vb / std::tan(DegToRad((180.0 - i) / 2));
        C = Along(B, R, f.N2);
        T1 = Along(V, vb, PointBearing(V, A));
    }
    start = PointBearing(C, T1);
    end = PointBearing(C, B);
    if (!side)
        std::swap(start, end);
    return true;
}

bool CornerArcWithTaperPts(TRealPoint A, TRealPoint V, TRealPoint B, double R, double t, double R2, double a,
                           bool side, TRealPoint& C, TRealPoint& C2, TRealPoint& T, TRealPoint& J)
{
    const TCornerFrame f(A, V, B, side);
    T = Along(A, t, f.d1);
    const TRealPoint P1 = Along(T, R, f.N1);
    C2 = Along(B, R2, f.N2);
    const TRealPoint P2 = Along(C2, R2 - R, NormalizeAngle360(f.N2 + 180.0 - f.s * a));
    const bool fits = f.Fits(a);
    if (PointDistance(P1, P2) < 0.1) {
        C = MidPoint(P1, P2);
    } else {
        // The distance of C2 from the first leg, counted on the side of the
        // centres so that right turns mirror left ones.
        double e;
        TRealPoint foot;
        ProjectOnSegment(V, A, C2, e, foot);
        const double k = (f.s * e - R) / (R2 - R);
        if (!(std::abs(k) <= 1))
            return false;
        C = Along(C2, R2 - R, f.N1 + 180.0 + f.s * std::acos(k) * DegPerRad);
    }
    T = Along(C, R, f.N1 + 180.0);
    J = PointOnLineAtDist(2, R, C2, C);
    return fits;
}

bool CornerKlothArcsXY(TRealPoint A, TRealPoint V, TRealPoint B, double R, double A1, double A2, bool side,
                       TRealPoint& C, TRealPoint& J1, TRealPoint& J2, double& start, double& end)
{
    const TCornerFrame f(A, V, B, side);
    TCornerKloth k1 = CompletedKloth(R, A1), k2 = CompletedKloth(R, A2);
    const TRealPoint C1 = KlothCentre(A, f.d1, f.N1, R, k1);
    C = C1;
    J1 = Along(C, R, NormalizeAngle360(f.N1 + 180.0 + f.s * k1.Tau));
    C = KlothCentre(B, f.d2, f.N2, R, k2);
    J2 = Along(C, R, NormalizeAngle360(f.N2 + 180.0 - f.s * k2.Tau));
    start = PointBearing(C, side ? J1 : J2);
    end = PointBearing(C, side ? J2 : J1);
    // The tangent points come from a fit that settles the tangent lengths
    // to 1e-6 m; on curved legs that leaves a few 1e-6 m between the two
    // centres.
    const double gap = PointDistance(C1, C);
    return R > 0 && std::isfinite(gap) && gap <= 1e-5 && std::isfinite(J1.xi) && std::isfinite(J2.xi);
}

bool CornerKlothArcs(TRealPoint A, TRealPoint V, TRealPoint B, double& R, double& A1, double& A2, bool side,
                     TRealPoint& C, TRealPoint& J1, TRealPoint& J2, double& start, double& end)
{
    constexpr double Closure = 1e-6;  // the largest distance between the two legs' centres
    const TCornerFrame f(A, V, B, side);
    const double h = std::min(PointDistance(V, A), PointDistance(V, B));
    const double tanHalf = std::tan(DegToRad(f.D / 2));
    if (h < R * tanHalf)
        R = std::trunc(h / tanHalf);

    TCornerKloth k1 = CompletedKloth(R, A1), k2 = CompletedKloth(R, A2);
    const double requestedL1 = k1.L;
    TRealPoint C1 = KlothCentre(A, f.d1, f.N1, R, k1);
    TRealPoint C2 = KlothCentre(B, f.d2, f.N2, R, k2);

    // Each leg's clothoid is stretched until the foot of the common centre
    // lies where its own centre abscissa says.
    const auto refine = [&R](TCornerKloth& k, TRealPoint start, TRealPoint vertex, TRealPoint centre) {
        if (!(k.Xm > 0))
            return;
        double dist;
        TRealPoint foot;
        ProjectOnSegment(vertex, start, centre, dist, foot);
        double L = k.L * PointDistance(start, foot) / k.Xm;
        if (KlothParams(R, k.A, L, k.p, 1))
            k.L = L;
        k.Elements(R);
    };
    for (int i = 0; i < 30; ++i) {
        if (PointDistance(C1, C2) < Closure)
            break;
        refine(k1, A, V, MidPoint(C1, C2));
        refine(k2, B, V, MidPoint(C1, C2));
        C1 = KlothCentre(A, f.d1, f.N1, R, k1);
        C2 = KlothCentre(B, f.d2, f.N2, R, k2);
    }

    // Where the passes do not close, a bracketed solve over the first
    // clothoid's length: each length places the centre from the first leg,
    // its distance from the second leg gives the second clothoid's shift,
    // and the residual is how far that clothoid's centre abscissa misses
    // the centre's foot on the second leg.
    bool closed = std::isfinite(C1.xi) && std::isfinite(C1.yi) && PointDistance(C1, C2) < Closure;
    if (!closed && R > 0) {
        const TRealPoint u2 = Along({0, 0}, 1, f.d2), n2 = Along({0, 0}, 1, f.N2);
        struct TSample {
            bool Ok = false;
            double Residual = 0.0;
            TCornerKloth K1, K2;
        };
        const auto sample = [&](double L1) {
            TSample s;
            double a = 0, l = L1, p = 0;
            if (!KlothParams(R, a, l, p, 1))
                return s;
            s.K1.A = a;
            s.K1.L = l;
            s.K1.p = p;
            s.K1.Elements(R);
            const TRealPoint c = KlothCentre(A, f.d1, f.N1, R, s.K1);
            const double dx = c.xi - B.xi, dy = c.yi - B.yi;
            double p2 = dx * n2.xi + dy * n2.yi - R, a2 = 0, l2 = 0;
            if (!(p2 > 0) || !KlothParams(R, a2, l2, p2, 2))
                return s;
            s.K2.A = a2;
            s.K2.L = l2;
            s.K2.p = p2;
            s.K2.Elements(R);
            s.Residual = dx * u2.xi + dy * u2.yi - s.K2.Xm;
            // Both clothoids must fit into the deflection.
            s.Ok = std::isfinite(s.Residual) && s.K1.Tau + s.K2.Tau <= f.D;
            return s;
        };
        constexpr int Samples = 256;
        const double longest = 2 * R * DegToRad(f.D);
        double bestLow = -1, bestHigh = -1;
        TSample previous = sample(longest / Samples);
        double previousL = longest / Samples;
        for (int i = 2; i <= Samples; ++i) {
            const double L = longest * i / Samples;
            const TSample s = sample(L);
            if (s.Ok && previous.Ok && (s.Residual < 0) != (previous.Residual < 0) &&
                (bestLow < 0 || std::abs(L - requestedL1) < std::abs(bestHigh - requestedL1))) {
                bestLow = previousL;
                bestHigh = L;
            }
            previous = s;
            previousL = L;
        }
        if (bestLow > 0) {
            TSample low = sample(bestLow);
            for (int i = 0; i < 100 && bestHigh - bestLow > 1e-10; ++i) {
                const double mid = (bestLow + bestHigh) / 2;
                const TSample s = sample(mid);
                if (s.Ok && (s.Residual < 0) == (low.Residual < 0)) {
                    bestLow = mid;
                    low = s;
                } else {
                    bestHigh = mid;
                }
            }
            const TCornerKloth t1 = low.K1, t2 = low.K2;
            const TRealPoint c1 = KlothCentre(A, f.d1, f.N1, R, t1), c2 = KlothCentre(B, f.d2, f.N2, R, t2);
            if (low.Ok && PointDistance(c1, c2) < Closure) {
                k1 = t1;
                k2 = t2;
                C1 = c1;
                C2 = c2;
                closed = true;
            }
        }
    }
    C = MidPoint(C1, C2);
    A1 = k1.A;
    A2 = k2.A;
    // The junctions follow the refined clothoids' end tangents.
    J1 = Along(C, R, NormalizeAngle360(f.N1 + 180.0 + f.s * k1.Tau));
    J2 = Along(C, R, NormalizeAngle360(f.N2 + 180.0 - f.s * k2.Tau));
    start = PointBearing(C, J1);
    end = PointBearing(C, J2);
    if (!side)
        std::swap(start, end);
    return closed;
}

}  // namespace vialtro
