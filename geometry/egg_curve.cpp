/*
 * Solves radii, dividing angles and the middle clothoid's parameter from the distance between two
 * vertices and their deflections. Closed formulas give the radii and angles: the tangent lengths
 * and shift terms have to fit into d, and a common radius is the start for two unequal ones. The
 * egg relations want the smaller deflection first, so the functions here that call them swap
 * deflections and shifts together when the order is reversed. FitTransitionBetween iterates on A
 * instead, with EggFitStatus deciding at the head of each pass whether to go on, and then refines
 * A against the clothoid coordinates.
 */
#include "geometry/egg_curve.h"

#include "core/log.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

double SinD(double a) { return std::sin(DegToRad(a)); }
double CosD(double a) { return std::cos(DegToRad(a)); }
double TanD(double a) { return std::tan(DegToRad(a)); }

// What the shifts take off the distance between the two vertices.
double ShiftTerms(double g1, double g2, double e1, double e2) { return e1 / SinD(g1) + e2 / SinD(g2); }

// Writes the message when the relation's precondition does not hold.
void CheckOrder(bool ordered, const char* message)
{
    if (!ordered)
        LogLine(message);
}

// The value passes through even when it is flagged, so a caller that gives no valid pointer sees
// at most the log line.
double Report(double value, bool ordered, bool* valid)
{
    if (valid)
        *valid = ordered && std::isfinite(value);
    return value;
}

}  // namespace

double RadiusForConsecutiveCurves(double d, double g1, double g2, double e1, double e2)
{
    // Each arc takes R * tan(g / 2) from d: with d = 100, two deflections of 90 and no shifts the
    // radius is 100 / 2 = 50. A deflection must not be 0, as the shift term divides by its sine.
    return (d - ShiftTerms(g1, g2, e1, e2)) / (TanD(g1 / 2) + TanD(g2 / 2));
}

double RadiusForConsecutiveCurvesXY(double x1, double y1, double k1x, double k1y, double k2x, double k2y, double x2,
                                    double y2, double e1, double e2)
{
    const double d = Distance2D(k1x, k1y, k2x, k2y);
    const double g1 = NormalizeAngle360(180.0 - AngleAtVertexXY(x1, y1, k1x, k1y, k2x, k2y));
    const double g2 = NormalizeAngle360(180.0 - AngleAtVertexXY(k1x, k1y, k2x, k2y, x2, y2));
    return RadiusForConsecutiveCurves(d, g1, g2, e1, e2);
}

double SecondRadiusForConsecutiveCurves(double R1, double d, double g1, double g2, double e1, double e2)
{
    return (d - R1 * TanD(g1 / 2) - ShiftTerms(g1, g2, e1, e2)) / TanD(g2 / 2);
}

// Only the larger and the smaller deflection count, not which vertex has them. Inside, e, h, b and
// e2 are degrees while m and c are radians, hence the conversion in E.
double CompoundRadiusFromCommonRadius(double R, double g1, double g2, double& E)
{
    const double e = 180.0 - std::max(g1, g2);
    const double f = TanD(e / 2);
    const double g = std::sqrt(R * R + (R / (2 * f)) * (R / (2 * f)));
    const double h = std::atan(2 * f) * DegPerRad;
    const double b = (180.0 - std::min(g1, g2)) / 2;
    const double e2 = b + e - h;
    const double m = std::atan((R / SinD(b) + g * CosD(e2)) / (g * SinD(e2)));
    const double c = m - std::asin(std::cos(m) / SinD(b));
    E = c * DegPerRad + b;
    return g * SinD(e2) / std::cos(c);
}

void SelectRadiiOfDoubleCurve(double d, double g1, double g2, double e1, double e2, double& R1, double& R2,
                              double& E)
{
    const double R = RadiusForConsecutiveCurves(d, g1, g2, e1, e2);
    const double f = CompoundRadiusFromCommonRadius(R, g1, g2, E);
    // The compound radius goes to the vertex with the smaller deflection, and the other radius
    // takes up the rest of d. Equal deflections take the else branch: d = 100 and 90 twice,
    // without shifts, give R2 of about 54.3 and R1 of about 45.7.
    if (g1 < g2) {
        R1 = f;
        R2 = SecondRadiusForConsecutiveCurves(f, d, g1, g2, e1, e2);
    } else {
        R2 = f;
        R1 = SecondRadiusForConsecutiveCurves(f, d, g2, g1, e2, e1);
    }
}

double RlessFromRgrdeAngle(double Rgr, double offset, double E, double d, double g1, double g2, double e1, double e2,
                           bool* valid)
{
    const bool ordered = g1 < g2;
    CheckOrder(ordered, "RlessFromRgrdeAngle must be g1<g2");
    // With d = 132.735, g1 = 60, g2 = 90, Rgr = 100, E = 30, no shifts and no offset, m is 75 and
    // the result is 50.
    const double m = d - Rgr * TanD(g1 / 2) - ShiftTerms(g1, g2, e1, e2);
    const double o = std::sqrt(Rgr * Rgr + m * m);
    const double r = std::asin(Rgr / o);
    const double t = DegToRad(180.0 - g2);
    const double v = DegToRad(E) + t;
    // The term o * sin(t - r) is the distance of the greater arc's centre from the second tangent;
    // tan(v / 2) / sin(v) equals 1 / (1 + cos(v)).
    return Report((o * std::sin(t - r) + (Rgr - offset) * std::cos(v)) / std::sin(v) * std::tan(v / 2), ordered,
                  valid);
}

double RgrFromRlessdeAngle(double Rless, double offset, double E, double d, double g1, double g2, double e1,
                           double e2, bool* valid)
{
    const bool ordered = g1 < g2;
    CheckOrder(ordered, "RgrFromRlessdeAngle must be g1<g2");
    const double m = d - ShiftTerms(g1, g2, e1, e2);
    const double h = 180.0 - g2;
    const double o = E + h - 90.0;
    const double r = m * SinD(h) - Rless;
    const double t = g1 / 2 - h + 90.0;
    // The relation of RlessFromRgrdeAngle solved for the greater radius; its example with Rless =
    // 50 leads back to 100.
    return Report((r + (Rless + offset) * SinD(o)) / (SinD(o) + SinD(t) / CosD(g1 / 2)), ordered, valid);
}

double MaxEFromGreaterRadiusofEgg(double d, double Rgr, double g1, double g2, double e1, double e2, bool* valid)
{
    const bool ordered = g1 < g2;
    CheckOrder(ordered, "MaxEFromGreaterRadiusofEgg must be g1<g2");
    if (Rgr < 1e-8)
        return Report(0.0, ordered, valid);
    const double h = d - Rgr * TanD(g1 / 2) - ShiftTerms(g1, g2, e1, e2);
    const double l = std::sqrt(Rgr * Rgr + h * h);
    const double m = std::asin(Rgr / l) * DegPerRad;
    const double o = 180.0 - g2;
    const double q = l * SinD(o - m) / Rgr;
    // The limit is the angle at which the smaller radius would shrink to 0. A q above 1 has no arc
    // sine, so the whole deflection g2, which is 180 - o, is the answer.
    return Report(q > 1 ? 180.0 - o : std::asin(q) * DegPerRad + 90.0 - o, ordered, valid);
}

double EFromR1R2ofEgg(double d, double R1, double R2, double g1, double g2, double e1, double e2, bool* valid)
{
    const bool ordered = !(g1 > g2 || R1 < R2);
    CheckOrder(ordered, "EFromR1R2ofEgg must be g1<g2 and R1>R2");
    const double o = d - R1 * TanD(g1 / 2) - ShiftTerms(g1, g2, e1, e2);
    const double r = std::sqrt(R1 * R1 + o * o);
    const double t = std::asin(R1 / r) * DegPerRad;
    const double u = 180.0 - g2;
    // Inverts RlessFromRgrdeAngle at offset 0: radii 100 and 50 from its example give 180 - 60 -
    // 90 = 30. Nearly equal radii would divide by almost 0 and get g2 instead.
    if (std::abs(R1 - R2) > 1e-5)
        return Report(180.0 - std::acos((r * SinD(u - t) - R2) / (R1 - R2)) * DegPerRad - u, ordered, valid);
    return Report(180.0 - u, ordered, valid);
}

double EggR2FromR1(double R1, double offset, double E, double d, double g1, double g2, double e1, double e2,
                   bool* valid)
{
    // Swapping deflections and shifts together mirrors the curve. Equal deflections also take the
    // second call and come back with valid false.
    if (g1 < g2)
        return RlessFromRgrdeAngle(R1, offset, E, d, g1, g2, e1, e2, valid);
    return RgrFromRlessdeAngle(R1, offset, E, d, g2, g1, e2, e1, valid);
}

double EggR1FromR2(double R2, double offset, double E, double d, double g1, double g2, double e1, double e2,
                   bool* valid)
{
    if (g1 < g2)
        return RgrFromRlessdeAngle(R2, offset, E, d, g1, g2, e1, e2, valid);
    return RlessFromRgrdeAngle(R2, offset, E, d, g2, g1, e2, e1, valid);
}

bool SelectRadiiOfEggCurve(double d, double g1, double g2, double e1, double e2, double& R1, double& R2,
                           double& E)
{
    const double R = RadiusForConsecutiveCurves(d, g1, g2, e1, e2);
    const double f = CompoundRadiusFromCommonRadius(R, g1, g2, E);
    bool valid = false;
    if (g1 < g2) {
        R1 = f;
        // The smaller radius is solved for half the compound angle, while E itself goes back
        // whole.
        R2 = RlessFromRgrdeAngle(f, 0.0, E / 2, d, g1, g2, e1, e2, &valid);
    } else {
        R2 = f;
        R1 = RlessFromRgrdeAngle(f, 0.0, E / 2, d, g2, g1, e2, e1, &valid);
    }
    return valid;
}

double EggClothoidAngle(double d, double R1, double R2, double g1, double g2, double e1, double e2)
{
    const double free = d - (R1 * TanD(g1 / 2) + e1 / SinD(g1) + R2 * TanD(g2 / 2) + e2 / SinD(g2));
    if (free > 0 && R1 != R2)
        return std::atan(free / std::abs(R1 - R2)) * DegPerRad;
    return 0.0;
}

int EggFitStatus(TEggFitState& s)
{
    // Later tests override earlier ones, so equal radii win over an angle that is too large.
    int status = s.Count >= 30 ? EggFitNoConvergence : EggFitSolved;
    if ((s.R1 > s.R2 && s.Theta > DegToRad(s.G2) / 2) || (s.R2 > s.R1 && s.Theta > DegToRad(s.G1) / 2))
        status = EggFitAngleTooLarge;
    if (s.Diff <= 0)
        status = EggFitRadiiEqual;
    if (s.Free <= 0) {
        // A free length of 0 or less is tolerated while it gets no worse. An A of 0 needs a seed
        // here, since the caller's growth by a tenth would leave it at 0.
        if (s.PreviousFree > s.Free)
            status = EggFitFreeNegative;
        else if (s.A <= 0)
            s.A = std::min(s.R1, s.R2) / 3;
        s.PreviousFree = s.Free;
    }
    return status;
}

double FitTransitionBetween(double d, double g1, double g2, double R1, double R2, double A1, double A2, double E,
                            int& status)
{
    if (std::abs(R1) < 1e-5 || std::abs(R2) < 1e-5) {
        status = EggFitZeroRadius;
        return 0.0;
    }
    const double p1 = KlothShiftOf(A1, R1), p2 = KlothShiftOf(A2, R2);
    const double sin1 = SinD(g1), sin2 = SinD(g2), tan1 = TanD(g1 / 2), tan2 = TanD(g2 / 2);
    // The length left between the two arcs when the middle clothoid shifts
    // them by t1 and t2.
    const auto freeLength = [&](double t1, double t2) {
        const double q1 = (p1 - t1) / sin1, q2 = (p2 - t2) / sin2;
        // Taken together, a shift t adds t * cot(g) to the free length: at a deflection of 45, one
        // metre of shift gains one metre.
        return d - ((R1 + t1) * tan1 + q1 + (R2 + t2) * tan2 + q2);
    };

    TEggFitState s;
    s.R1 = R1;
    s.R2 = R2;
    s.G1 = g1;
    s.G2 = g2;
    s.Theta = std::max(DegToRad(E), 0.0);
    s.A = std::sqrt(2 * s.Theta * R1 * R2);
    double gap = 99999.0, previousA = 99999.0;
    status = EggFitSolved;
    // The start values force a first pass. A gap below 0 means the centres lie farther apart than
    // the radii differ, so the search goes on. If A starts as NaN, the test fails at once with
    // status still 0, and the finite check at the end catches it.
    while (std::abs(s.A - previousA) > 0.001 || gap < 0) {
        status = EggFitStatus(s);
        if (status > 0)
            break;
        ++s.Count;
        const double t1 = KlothShiftOf(s.A, R1), t2 = KlothShiftOf(s.A, R2);
        s.Free = freeLength(t1, t2);
        if (s.Free > 0) {
            s.Diff = R1 > R2 ? (R1 + t1) - (R2 + t2) : (R2 + t2) - (R1 + t1);
            // Nothing the loop condition reads has changed, so another pass starts and its status
            // step ends the search with EggFitRadiiEqual.
            if (s.Diff <= 0)
                continue;
            s.Theta = std::atan(s.Free / s.Diff);
            gap = std::abs(R1 - R2) - std::sqrt(s.Free * s.Free + s.Diff * s.Diff);
            previousA = s.A;
            s.A = std::sqrt(2 * s.Theta * R1 * R2);
        } else {
            s.A *= 1.1;
            previousA = 99999.0;
        }
    }

    double A = s.A;
    if (status == EggFitSolved) {
        // The free length must equal the abscissa difference of the two
        // circle centres in the middle clothoid's frame.
        double free = s.Free;
        const auto correction = [&](double a, bool refreshFree) {
            const double L1 = a * a / R1, L2 = a * a / R2;
            double x1, y1, x2, y2;
            KlothXY(L1, a, x1, y1);
            KlothXY(L2, a, x2, y2);
            const double u1 = a * a / (2 * R1 * R1), u2 = a * a / (2 * R2 * R2);
            if (refreshFree)
                free = freeLength(y1 + R1 * (std::cos(u1) - 1), y2 + R2 * (std::cos(u2) - 1));
            // These are the abscissas of the circle centres, each the clothoid's end point moved
            // back by R * sin(u).
            const double m1 = x1 - R1 * std::sin(u1), m2 = x2 - R2 * std::sin(u2);
            return free - (R2 < R1 ? m2 - m1 : m1 - m2);
        };
        double c = correction(A, false);
        if (std::abs(c) > A / 10) {
            status = EggFitNoConvergence;
        } else {
            for (int count = 0; std::abs(c) > 1e-7; ++count) {
                // At most 100 corrections are made, and one larger than a tenth of A counts as
                // diverging.
                if (count > 99 || std::abs(c) > A / 10) {
                    status = EggFitNoConvergence;
                    break;
                }
                A += 2 * c;
                c = correction(A, true);
            }
        }
    }
    // A search that ran into a number that is none has not solved anything.
    if (!std::isfinite(A))
        status = EggFitNoConvergence;
    return A;
}

}  // namespace vialtro
