#include "geometry/clothoid.h"

#include "geometry/curve_iteration.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace vialtro {

namespace {

const double SqrtPi = std::sqrt(Pi);

// ---- The Fresnel integrals of the clothoid ----
//
// With tau = L^2 / (2 A^2), the clothoid point is (L X(tau), L Y(tau)) where
//   X(tau) = sum (-1)^i tau^(2i)   / ((4i + 1) (2i)!)
//   Y(tau) = sum (-1)^i tau^(2i+1) / ((4i + 3) (2i + 1)!)
// the power series of the Fresnel integrals; its first terms are 1 - tau^2/10
// and tau/3 - tau^3/42. Up to tau = 4 (229 degrees) the series is summed until
// its terms no longer count. Beyond, where the alternating terms grow large
// enough to eat the digits, the tails of the integrals are taken from the
// continued fraction of the incomplete gamma function:
//   X = sqrt(pi/2) / (2 sqrt(tau)) - Re(e^(i tau) h) / 2
//   Y = sqrt(pi/2) / (2 sqrt(tau)) - Im(e^(i tau) h) / 2
// with h the continued fraction of Gamma(1/2, -i tau) e^(-i tau) / sqrt(tau).

constexpr int SeriesTerms = 64;
constexpr double SeriesLimit = 4.0;

struct TSeriesTables {
    std::array<double, SeriesTerms> InvK{};         // 1 / k
    std::array<double, SeriesTerms> InvTwoKPlus1{};  // 1 / (2k + 1)
};

constexpr TSeriesTables MakeSeriesTables()
{
    TSeriesTables t;
    for (int k = 1; k < SeriesTerms; ++k) {
        t.InvK[k] = 1.0 / k;
        t.InvTwoKPlus1[k] = 1.0 / (2 * k + 1);
    }
    return t;
}

constexpr TSeriesTables Tables = MakeSeriesTables();

void FresnelSeries(double tau, double& X, double& Y)
{
    double x = 1.0, y = 0.0, p = 1.0;
    // Four terms a round: +y, -x, -y, +x.
    for (int k = 1; k + 3 < SeriesTerms; k += 4) {
        p *= tau * Tables.InvK[k];
        y += p * Tables.InvTwoKPlus1[k];
        p *= tau * Tables.InvK[k + 1];
        x -= p * Tables.InvTwoKPlus1[k + 1];
        p *= tau * Tables.InvK[k + 2];
        y -= p * Tables.InvTwoKPlus1[k + 2];
        p *= tau * Tables.InvK[k + 3];
        x += p * Tables.InvTwoKPlus1[k + 3];
        if (p < 1e-17)
            break;
    }
    X = x;
    Y = y;
}

void FresnelTail(double tau, double& X, double& Y)
{
    using C = std::complex<double>;
    constexpr double tiny = 1e-300;
    constexpr double a = 0.5;
    const C z(0.0, -tau);
    // Modified Lentz evaluation of 1 / (z + 1 - a - 1(1 - a) / (z + 3 - a - ...)).
    C b = z + (1.0 - a);
    C c = 1.0 / tiny;
    C d = 1.0 / b;
    C h = d;
    for (int i = 1; i < 500; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::abs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const C del = d * c;
        h *= del;
        if (std::abs(del - 1.0) < 1e-16)
            break;
    }
    const C e = C(std::cos(tau), std::sin(tau)) * h;
    const double s = std::sqrt(Pi / 2) / (2 * std::sqrt(tau));
    X = s - e.real() / 2;
    Y = s - e.imag() / 2;
}

// X and Y for a signed tau: X is even in tau, Y odd.
void Fresnel(double tau, double& X, double& Y)
{
    const double t = std::abs(tau);
    if (t <= SeriesLimit)
        FresnelSeries(t, X, Y);
    else
        FresnelTail(t, X, Y);
    if (tau < 0)
        Y = -Y;
}

double ClampUnit(double v) { return std::clamp(v, -1.0, 1.0); }

void Elements(double R, double L, double A, double p, bool limited, double& x, double& y, double& xm,
              double& rSinTau, double& tau)
{
    if (R <= 0) {
        x = y = xm = rSinTau = tau = 0.0;
        return;
    }
    if (limited)
        KlothXYLimited(R, L, A, x, y);
    else
        KlothXY(L, A, x, y);
    if (x <= 0) {
        xm = rSinTau = tau = 0.0;
        return;
    }
    const double c = R + p - y;
    const double e = R * R - c * c;
    if (e >= 0 && A < R * SqrtPi) {
        // R cos tau = R + p - y.
        rSinTau = std::sqrt(e);
        tau = std::asin(ClampUnit(rSinTau / R)) * DegPerRad;
    } else {
        rSinTau = R * std::sin(L / (2 * R));
        tau = limited ? std::asin(ClampUnit(rSinTau / R)) * DegPerRad : L / (2 * R) * DegPerRad;
    }
    xm = x - rSinTau;
}

double ShiftFormula(double A, double R, double L)
{
    double x, y;
    KlothXY(L, A, x, y);
    return y + R * (std::cos(A * A / (2 * R * R)) - 1);
}

// The radius of a clothoid-arc-clothoid curve with tangent length T, with the
// two clothoids kept by their parameters or by their lengths.
double RadiusFromTangent(double D, double T, double v1, double v2, bool byLengths)
{
    if (D <= 0.001 || T <= 0.005)
        return 0.0;
    const double tanHalf = std::tan(DegToRad(D / 2)), sinD = std::sin(DegToRad(D));
    double R = T / tanHalf, previous = 0.0;
    double A1 = v1, A2 = v2, L1 = 0.0, L2 = 0.0, p1 = 0.0, p2 = 0.0;
    for (int pass = 0; pass < 10 && std::abs(R - previous) > 2e-4; ++pass) {
        if (byLengths) {
            L1 = v1;
            L2 = v2;
            KlothParams(R, A1, L1, p1, 1);
            KlothParams(R, A2, L2, p2, 1);
        } else {
            A1 = v1;
            A2 = v2;
            KlothParams(R, A1, L1, p1, 0);
            KlothParams(R, A2, L2, p2, 0);
        }
        previous = R;
        R = (T - L1 / 2 + (p1 - p2) / sinD) / tanHalf - p1;
    }
    return R;
}

}  // namespace

// ---- Points ----

void KlothXY(double L, double A, double& x, double& y)
{
    if (L < 1e-5 || A < 1e-5) {
        x = y = 0.0;
        return;
    }
    double X, Y;
    Fresnel(L * L / (2 * A * A), X, Y);
    x = L * X;
    y = L * Y;
}

void KlothXYLimited(double R, double L, double A, double& x, double& y)
{
    if (A > R * SqrtPi)
        KlothXY(Pi * R, R * SqrtPi, x, y);
    else
        KlothXY(L, A, x, y);
}

void KlothElements(double R, double L, double A, double p, double& x, double& y, double& xm, double& rSinTau,
                   double& tau)
{
    Elements(R, L, A, p, true, x, y, xm, rSinTau, tau);
}

void KlothElementsUnlimited(double R, double L, double A, double p, double& x, double& y, double& xm,
                            double& rSinTau, double& tau)
{
    Elements(R, L, A, p, false, x, y, xm, rSinTau, tau);
}

namespace {

// The point at arc length L of the clothoid with A^2 = R Lt, signed as R Lt.
void PointOfSignedClothoid(double R, double Lt, double L, double& x, double& y)
{
    if (R == 0.0 || Lt == 0.0) {
        x = y = 0.0;
        return;
    }
    double X, Y;
    Fresnel(L * L / (2 * R * Lt), X, Y);
    x = L * X;
    y = L * Y;
}

}  // namespace

double ClothoidXAtLength(double R, double Lt, double L)
{
    double x, y;
    PointOfSignedClothoid(R, Lt, L, x, y);
    return x;
}

double ClothoidYAtLength(double R, double Lt, double L)
{
    double x, y;
    PointOfSignedClothoid(R, Lt, L, x, y);
    return y;
}

double ClothoidLengthAtX(double x, double R, double Lt)
{
    // Without a clothoid no length reaches any abscissa.
    if (R == 0.0 || Lt == 0.0)
        return 0.0;
    double L = x;
    for (int n = 0; n < 1000; ++n) {
        const double e = x - ClothoidXAtLength(R, Lt, L);
        L += e;
        if (!(e > 1e-6))
            break;
    }
    return L;
}

double ClothoidYAtX(double R, double Lt, double x)
{
    if (R == 0.0 || Lt == 0.0)
        return 0.0;
    return ClothoidYAtLength(R, Lt, ClothoidLengthAtX(x, R, Lt));
}

// ---- Inverse problems ----

double KlothLengthAtX(double A, double x)
{
    if (A < 1e-5 || x < 1e-5)
        return 0.0;
    double L = x;
    for (int n = 0; n < 1001; ++n) {
        double u, v;
        KlothXY(L, A, u, v);
        const double e = x - u;
        L += e;
        if (!(e > 1e-6))
            break;
    }
    return L;
}

double KlothLengthAtXLimited(double A, double x, bool& reached, double& largestX)
{
    reached = false;
    largestX = Undefined;
    if (A < 1e-5 || x < 1e-5)
        return 0.0;
    const double maxL = A * SqrtPi;
    const auto largest = [&] {
        double u, v;
        KlothXY(maxL, A, u, v);
        return u;
    };
    double L = x;
    for (int n = 0; n < 1000; ++n) {
        if (L >= maxL) {
            largestX = largest();
            return maxL;
        }
        double u, v;
        KlothXY(L, A, u, v);
        const double e = x - u;
        L += e;
        if (!(e > 1e-6)) {
            largestX = largest();
            if (L >= maxL)
                return maxL;
            reached = true;
            return L;
        }
    }
    return L;
}

double KlothYAtX(double A, double x)
{
    if (A == 0.0)
        return 0.0;
    double u, v;
    KlothXY(KlothLengthAtX(A, x), A, u, v);
    return v;
}

double KlothLengthAtY(double A, double y)
{
    double L = std::cbrt(6 * A * A * y), step = 0.5, previous = 0.0;
    for (int n = 0; n < 100; ++n) {
        double u, v;
        KlothXY(L, A, u, v);
        const double d = v - y;
        if (std::abs(d) < 1e-8)
            break;
        if (d * previous < 0)
            step /= 2;
        L += d < 0 ? step : -step;
        previous = d;
    }
    return L;
}

double KlothXAtY(double A, double y)
{
    double u, v;
    KlothXY(KlothLengthAtY(A, y), A, u, v);
    return u;
}

double KlothParamThroughPoint(double x, double y)
{
    if (!(x > 0) || !(y > 0))
        return 0.0;
    double A = std::sqrt(x * x * x / (6 * y)), step = 1.0, previous = 0.0;
    for (int n = 0; n < 100; ++n) {
        const double d = KlothYAtX(A, x) - y;
        if (std::abs(d) < 1e-4)
            break;
        if (d * previous < 0)
            step *= -0.25;
        A += step;
        previous = d;
    }
    return A;
}

double KlothParamForOrdinates(double A, double dx, double y1, double y2)
{
    double f = KlothXAtY(A, y1), h = 1.0, g = 0.0;
    int counted = 0;
    // The rescaling passes do not count towards the 100 steps; they are
    // bounded all the same, as rounding can keep the abscissa just beyond
    // the largest one.
    for (int pass = 0; counted < 100 && pass < 1000; ++pass) {
        const double t = f + dx;
        bool reached;
        double largest;
        const double L = KlothLengthAtXLimited(A, t, reached, largest);
        if (!reached && t > largest && largest > 0) {
            A = A * t / largest;
            continue;
        }
        double u, v;
        KlothXY(L, A, u, v);
        const double d = v - y2;
        if (std::abs(d) < 1e-5)
            break;
        if (d * g < 0)
            h /= 2;
        A += d > 0 ? h : -h;
        f = KlothXAtY(A, y1);
        ++counted;
        g = d;
    }
    return A;
}

// ---- Shift and completion ----

void KlothShift(double A, double R, double& p)
{
    if (R < 1e-5) {
        p = 0.0;
        return;
    }
    const double L = A * A / R;
    if (L < 1e-5) {
        p = 0.0;
        return;
    }
    if (A >= 2 * R)
        return;
    p = ShiftFormula(A, R, L);
}

double KlothShiftOf(double A, double R)
{
    if (R < 1e-5)
        return 0.0;
    const double L = A * A / R;
    if (L < 1e-5)
        return 0.0;
    return ShiftFormula(A, R, L);
}

double KlothLengthFromShift(double p, double R)
{
    if (R < 1e-5 || p < 1e-7)
        return 0.0;
    return LengthFromShift(p, R, [R](double L) { return KlothShiftOf(std::sqrt(L * R), R); });
}

double KlothParamFromAngle(double R, double tau) { return R * std::sqrt(tau * Pi / 90); }

bool KlothParamFits(double R, double A, double tau) { return A <= KlothParamFromAngle(R, tau); }

bool KlothsFitAngle(double R, double A1, double A2, double deflection)
{
    if (A1 <= 0 && A2 <= 0)
        return true;
    if (R == 0.0)
        return false;
    return DegToRad(deflection) >= A1 * A1 / (2 * R * R) + A2 * A2 / (2 * R * R);
}

bool KlothParams(double R, double& A, double& L, double& p, int given)
{
    switch (given) {
    case 0:
        if (R <= 0) {
            L = p = 0.0;
            return true;
        }
        if (!(A < 2 * R))
            return false;
        L = A * A / R;
        KlothShift(A, R, p);
        return true;
    case 1:
        if (R <= 0) {
            A = p = 0.0;
            return true;
        }
        if (!(L < 4 * R))
            return false;
        A = std::sqrt(L * R);
        KlothShift(A, R, p);
        return true;
    case 2:
        if (R <= 0) {
            L = A = 0.0;
            return true;
        }
        if (!(p < R / 2))
            return false;
        L = KlothLengthFromShift(p, R);
        A = std::sqrt(L * R);
        return true;
    default:
        return true;
    }
}

// ---- Radius from a tangent length ----

double KlothRadiusFromTangentByParams(double D, double T, double A1, double A2)
{
    return RadiusFromTangent(D, T, A1, A2, false);
}

double KlothRadiusFromTangentByLengths(double D, double T, double L1, double L2)
{
    return RadiusFromTangent(D, T, L1, L2, true);
}

void KlothRadiusFromTangentKeepLengths(double D, double T, double& R, double& A1, double& A2)
{
    double a1 = A1, a2 = A2, L1 = 0.0, L2 = 0.0, p1 = 0.0, p2 = 0.0;
    KlothParams(R, a1, L1, p1, 0);
    KlothParams(R, a2, L2, p2, 0);
    R = KlothRadiusFromTangentByLengths(D, T, L1, L2);
    KlothParams(R, A1, L1, p1, 1);
    KlothParams(R, A2, L2, p2, 1);
}

// ---- Clothoid items ----

void ClearKlothItem(KlothItemType& item) { item = KlothItemType{}; }

void KlothItemPointAt(double s, const KlothItemType& item, double& x, double& y)
{
    double u, v;
    KlothXY(s, item.AParam, u, v);
    x = item.XstartL + u * item.CAngle + item.DevSign * v * item.CRAngle;
    y = item.YstartL + u * item.SAngle + item.DevSign * v * item.SRAngle;
}

TRealPoint KlothItemType::GetPoint(double L) const
{
    if (L < 0)
        return {Xstart, Ystart};
    if (L > std::abs(LenStart - LenStop))
        return {XStop, YStop};
    TRealPoint r;
    KlothItemPointAt(L, *this, r.xi, r.yi);
    return r;
}

long long kloth_internal::ItemStepCount(double b, double spacing)
{
    // A million steps is far beyond any real item; the bound keeps a corrupt
    // length from filling memory.
    constexpr double maxSteps = 1e6;
    if (!(b > 0) || !std::isfinite(b) || !(spacing > 0))
        return 0;
    const double count = std::nearbyint(b / spacing);
    return static_cast<long long>(std::clamp(count, 2.0, maxSteps));
}

void KlothItemToDrawPnts(TDrawPntArray& points, const KlothItemType& item, bool includeStart)
{
    ForEachKlothItemPoint(item, 0.25, includeStart, [&points](double x, double y) {
        TDrawPnt p;
        p.X = x;
        p.Y = y;
        points.push_back(p);
    });
}

}  // namespace vialtro
