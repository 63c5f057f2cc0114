#include "geometry/transition_curve.h"

#include "geometry/curve_iteration.h"
#include "geometry/plane_geometry.h"

#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// The end slope t = L / (2R) of the plain cubic, k1 = (1 + t^2)^(3/2) and
// kO = 1 / cos^3(atan(t k1)) = (1 + (t k1)^2)^(3/2).
double K1(double L, double R)
{
    const double t = L / (2 * R);
    return std::pow(1 + t * t, 1.5);
}

double KO(double L, double R)
{
    const double tk = L / (2 * R) * K1(L, R);
    return std::pow(1 + tk * tk, 1.5);
}

// The ordinate of the curve with sin(theta) = x^2 / (2 A^2): the integral of
// tan(theta) as a binomial series with n terms after the first.
double SymmetricOrdinate(double x, double A2, int n)
{
    const double e0 = x * x * x / (2 * A2);
    const double r = x * x / A2;
    const double q = r * r / 4;
    double e = e0, y = e0 / 3;
    for (int i = 1; i <= n; ++i) {
        e = e * q * (2 * i - 1) / (2 * i);
        y += e / (4 * i + 3);
    }
    return y;
}

// A bound of what the series of SymmetricOrdinate leaves out after its n
// terms: its terms are positive and each is less than q times the one
// before, so that they add up to less than the next one over 1 - q.
double SymmetricOrdinateTail(double x, double A2, int n)
{
    const double r = x * x / A2;
    const double q = r * r / 4;
    if (!(q < 1))
        return std::numeric_limits<double>::infinity();
    double e = x * x * x / (2 * A2);
    for (int i = 1; i <= n + 1; ++i)
        e = e * q * (2 * i - 1) / (2 * i);
    return e / (4 * (n + 1) + 3) / (1 - q);
}

// The parameter of a transition of end abscissa L on R.
double ParamOfLength(double L, double R, int type) { return type == 4 ? std::cbrt(L * L * R) : std::sqrt(L * R); }

// The end abscissa of a transition of parameter A on R.
double LengthOfParam(double A, double R, int type) { return type == 4 ? std::sqrt(A * A * A / R) : A * A / R; }

double ShiftAtEnd(double A, double R, double L, int type)
{
    double y = 0.0;
    if (type == 1 || type == 3)
        TransitionYAtXRL(L, L, R, type, y);
    else
        TransitionYAtX(L, A, type, y);
    return y + R * (std::cos(DegToRad(TransitionAngle(L, A, R, type))) - 1);
}

// The arc length of a cubic-family curve: the integral of sqrt(1 + slope^2)
// with the squared end slope c, as a binomial series.
double CubicArcLength(double x, double c)
{
    double s = x, b = 1.0, previous = x;
    for (int i = 1; i <= 150; ++i) {
        b = -b * c * (2 * i - 3) / (2 * i);
        const double term = b * x / (4 * i + 1);
        s += term;
        if (std::abs(term) < 5e-4)
            return s;
        // A diverging series: half the last convergent term instead.
        if (std::abs(term) > std::abs(previous))
            return s - term - previous / 2;
        previous = term;
    }
    return s;
}

// The abscissa at arc length s: the fixed-point steps x += s - length(x),
// at most 100 evaluations. Where they leave 0 .. s or do not settle (the
// series of a long transition no longer holds and the length is no longer
// increasing), a bisection over 0 .. s takes their place; NaN when no
// abscissa within 0 .. s reaches s.
template <class LengthAtX>
double AbscissaAtLength(double s, LengthAtX lengthAtX)
{
    constexpr double Tolerance = 1e-6;
    double x = s;
    bool settled = false;
    for (int n = 0; n < 100 && std::isfinite(x); ++n) {
        const double d = s - lengthAtX(x);
        x += d;
        if (std::abs(d) <= Tolerance) {
            settled = true;
            break;
        }
    }
    if (settled && std::isfinite(x) && x >= -Tolerance && x <= s + Tolerance)
        return x;
    if (!(s > 0))
        return s == 0 ? 0.0 : std::nan("");
    double low = 0, high = s;
    const double atHigh = lengthAtX(high);
    if (!std::isfinite(atHigh) || atHigh < s - Tolerance)
        return std::nan("");
    for (int n = 0; n < 200 && high - low > Tolerance * 1e-3; ++n) {
        const double mid = (low + high) / 2;
        if (lengthAtX(mid) < s)
            low = mid;
        else
            high = mid;
    }
    const double result = (low + high) / 2;
    return std::abs(lengthAtX(result) - s) <= 1e-3 ? result : std::nan("");
}

// Whether the transition of parameter A and end abscissa L on R > 0 lies
// where its series hold: the binomial series of its arc length converges,
// which needs a slope below 1 at its end (for the symmetric transition a
// sine of its tangent angle below 1), and the shift it gives is its shape's
// within 1e-6 m (for the symmetric transition, whose ordinate is a series
// cut after 25 terms, the terms left out add up to no more). The cubics,
// their corrected forms and the fourth-degree parabola have their ordinates
// and angles in closed form.
bool TransitionHolds(double A, double L, double R, int type)
{
    if (!std::isfinite(A) || !std::isfinite(L) || L < 0)
        return false;
    if (L < 1e-5)
        return true;  // no transition: shift 0
    const double t = L / (2 * R);  // the end slope of the plain cubic
    switch (type) {
    case 1:
        return t * KO(L, R) < 1;
    case 2:
        return t < 1 && SymmetricOrdinateTail(L, A * A, 25) <= 1e-6;
    case 3:
        return t * K1(L, R) < 1;
    case 4:
        return L / (3 * R) < 1;
    default:
        return t < 1;  // the cubic (the shift of types 5 and 6 is the cubic's)
    }
}

}  // namespace

void TransitionYAtX(double x, double A, int type, double& y)
{
    if (x < 1e-4 || A < 1e-4) {
        y = 0.0;
        return;
    }
    const double A2 = A * A;
    switch (type) {
    case 2:
        y = SymmetricOrdinate(x, A2, 25);
        break;
    case 3: {
        const double x4 = x * x * x * x;
        y = x * x * x / (6 * A2) * std::pow(1 + x4 / (4 * A2 * A2), 1.5);
        break;
    }
    case 4:
        y = x * x * x * x / (12 * A2 * A);
        break;
    default:
        y = x * x * x / (6 * A2);
        break;
    }
}

void TransitionYAtXRL(double x, double L, double R, int type, double& y)
{
    if (type < 0 || type > 6)
        return;
    const double A2 = L * R;
    const double A = std::sqrt(A2);
    if (x < 1e-4 || A < 1e-4) {
        y = 0.0;
        return;
    }
    const double x3 = x * x * x;
    switch (type) {
    case 0:
        y = x3 / (6 * A2);
        break;
    case 1:
        y = x3 / (6 * A2) * KO(L, R);
        break;
    case 2:
        y = SymmetricOrdinate(x, A2, 25);
        break;
    case 3:
        y = x3 / (6 * R * L) * K1(L, R);
        break;
    case 4:
        y = x3 * x / (12 * R * L * L);
        break;
    case 5:
        y = SymmetricOrdinate(x, A2, 1);
        break;
    case 6:
        y = SymmetricOrdinate(x, A2, 2);
        break;
    }
}

double TransitionAngle(double x, double A, double R, int type)
{
    if (x < 1e-7 || A < 1e-7 || R < 1e-7)
        return 0.0;
    const double s = x * x / (2 * A * A);
    double a;
    switch (type) {
    case 2:
        a = std::asin(s);
        break;
    case 1:
        a = std::atan(s * KO(A * A / R, R));
        break;
    case 3:
        a = std::atan(s * K1(A * A / R, R));
        break;
    case 4: {
        const double L = std::sqrt(A * A * A / R);
        a = std::atan(x * x * x / (3 * R * L * L));
        break;
    }
    default:
        a = std::atan(s);
        break;
    }
    return a * DegPerRad;
}

double TransitionRadiusAtX(double x, double R, double L, int type)
{
    if (x < 1e-6)
        return 0.0;
    const double k = type == 3 ? K1(L, R) : (type == 1 ? KO(L, R) : 1.0);
    const double slope = k * x * x / (2 * R * L);
    return R * L * std::pow(1 + slope * slope, 1.5) / (k * x);
}

double TransitionLengthAtX(double x, double R, double L, int type)
{
    if (R < 1e-5 || L < 1e-8 || x < 1e-5)
        return 0.0;
    if (type == 2 || type == 5 || type == 6) {
        int n = type == 2 ? 10 : (type == 5 ? 2 : 3);
        if (L > 2 * R)
            n = 1;
        const double r = x * x / (R * L);
        const double q = r * r / 4;
        double s = x, t = x;
        for (int i = 1; i <= n; ++i) {
            t = t * q * (2 * i - 1) / (2 * i);
            s += t / (4 * i + 1);
        }
        return s;
    }
    if (type == 4) {
        if (x > 5 * R)
            return x + x / 10;
        const double w = x * x * x / (3 * R * L * L);
        const double w2 = w * w, w4 = w2 * w2, w6 = w4 * w2, w8 = w4 * w4, w10 = w8 * w2, w12 = w6 * w6;
        return x + x * w2 / 14 - x * w4 / 104 + x * w6 / 304 - x * w8 / 640 + 7 * x * w10 / 7936 -
               21 * x * w12 / 37888;
    }
    const double u = R * L / x;
    const double k = type == 3 ? K1(L, R) : (type == 1 ? KO(L, R) : 1.0);
    const double slope = k * x * x / (2 * R * L);
    const double c = slope * slope;
    const bool steep = (type == 1 || type == 3) ? x > 2 * u : x > 5 * u;
    if (steep)
        return x + 11.0 / 160.0 * x * c;
    return CubicArcLength(x, c);
}

double TransitionLengthAtXR(double x, double R, int type) { return TransitionLengthAtX(x, R, x, type); }

double TransitionXAtLength(double s, double R, double L, int type)
{
    return AbscissaAtLength(s, [&](double x) { return TransitionLengthAtX(x, R, L, type); });
}

double TransitionXAtLengthR(double s, double R, int type, bool exact)
{
    const double x = !exact && (type == 0 || type == 1 || type == 3)
                         ? s - s * s * s / (40 * R * R)
                         : AbscissaAtLength(s, [&](double x) { return TransitionLengthAtXR(x, R, type); });
    // An abscissa past the range of the type's series ends no transition of
    // that curve length.
    if (R > 0 && !std::isnan(x) && !TransitionHolds(ParamOfLength(x, R, type), x, R, type))
        return std::nan("");
    return x;
}

void TransitionShift(double A, double R, double& p, int type)
{
    if (R < 1e-5) {
        p = 0.0;
        return;
    }
    const double L = LengthOfParam(A, R, type);
    if (L < 1e-5) {
        p = 0.0;
        return;
    }
    if (A >= 2 * R)
        return;
    p = ShiftAtEnd(A, R, L, type);
}

double TransitionShiftOf(double A, double R, int type)
{
    if (R < 1e-5)
        return 0.0;
    const double L = LengthOfParam(A, R, type);
    if (L < 1e-5)
        return 0.0;
    return ShiftAtEnd(A, R, L, type);
}

double TransitionLengthFromShift(double p, double R, int type)
{
    if (R < 1e-5 || p < 1e-7)
        return 0.0;
    return LengthFromShift(p, R, [R, type](double L) { return TransitionShiftOf(ParamOfLength(L, R, type), R, type); });
}

namespace {

// The completion of TransitionParams into a, l and q: false where the given
// value is out of range or the transition leaves the range of its series.
bool CompleteTransition(double R, double& a, double& l, double& q, int given, int type)
{
    switch (given) {
    case 0:
        if (R <= 0) {
            l = q = 0.0;
            return true;
        }
        if (!(a < 2 * R))
            return false;
        l = LengthOfParam(a, R, type);
        if (!TransitionHolds(a, l, R, type))
            return false;
        q = TransitionShiftOf(a, R, type);
        return true;
    case 1:
        if (R <= 0) {
            a = q = 0.0;
            return true;
        }
        if (!(l < 4 * R))
            return false;
        a = ParamOfLength(l, R, type);
        if (!TransitionHolds(a, l, R, type))
            return false;
        q = TransitionShiftOf(a, R, type);
        return true;
    case 2:
        if (R <= 0) {
            l = a = 0.0;
            return true;
        }
        if (!(q < R / 2))
            return false;
        l = TransitionLengthFromShift(q, R, type);
        a = ParamOfLength(l, R, type);
        // The search for the length stops after its corrections: it must
        // have reached the shift.
        return TransitionHolds(a, l, R, type) && std::abs(TransitionShiftOf(a, R, type) - q) <= 1e-6;
    default:
        return true;
    }
}

}  // namespace

bool TransitionParams(double R, double& A, double& L, double& p, int given, int type)
{
    double a = A, l = L, q = p;
    if (!CompleteTransition(R, a, l, q, given, type))
        return false;
    if (!std::isfinite(a) || !std::isfinite(l) || !std::isfinite(q))
        return false;
    A = a;
    L = l;
    p = q;
    return true;
}

void TransitionItemPointAt(double x, const KlothItemType& item, double& X, double& Y, int type)
{
    double a = 0.0;
    if (type == 1 || type == 3) {
        if (item.LenStop > 0)
            TransitionYAtXRL(x, item.LenStop, item.AParam * item.AParam / item.LenStop, type, a);
    } else {
        TransitionYAtX(x, item.AParam, type, a);
    }
    X = item.XstartL + x * item.CAngle + item.DevSign * a * item.CRAngle;
    Y = item.YstartL + x * item.SAngle + item.DevSign * a * item.SRAngle;
}

}  // namespace vialtro
