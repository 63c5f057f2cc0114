// The clothoid and transition routines against an independent evaluation:
// the defining integrals computed by composite Gauss-Legendre quadrature in
// long double, with panels short enough that the integrand never turns by
// more than a quarter radian across one.
#include "geometry/clothoid.h"
#include "geometry/tests/gauss_reference.h"
#include "geometry/transition_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace vialtro;

namespace {

using vialtro::reference::Real;
using vialtro::reference::ReferenceClothoid;
const vialtro::reference::TGauss& Gauss = vialtro::reference::Gauss();

TEST(CurveAccuracy, ClothoidPointsMatchTheFresnelIntegrals)
{
    // Road clothoids: A from 10 to 2000 m, lengths up to 1000 m, every
    // combination, including windings far past the 90-degree point.
    const double params[] = {10, 20, 35, 50, 75, 100, 150, 200, 300, 500, 750, 1000, 1500, 2000};
    const double lengths[] = {0.01, 0.5, 1, 5, 10, 25, 50, 75, 100, 150, 200, 300, 500, 750, 1000};
    double worst = 0, worstA = 0, worstL = 0;
    for (double A : params) {
        for (double L : lengths) {
            Real rx, ry;
            ReferenceClothoid(L, A, rx, ry);
            double x, y;
            KlothXY(L, A, x, y);
            const double err = static_cast<double>(std::max(std::abs(x - rx), std::abs(y - ry)));
            EXPECT_LT(err, 1e-9) << "A " << A << " L " << L;
            if (err > worst) {
                worst = err;
                worstA = A;
                worstL = L;
            }
        }
    }
    std::printf("clothoid points: worst error %.3g m at A %g, L %g\n", worst, worstA, worstL);
}

TEST(CurveAccuracy, ClothoidShiftAndInversesMatchTheIntegrals)
{
    double worstShift = 0, worstLength = 0;
    for (double R : {30.0, 100.0, 250.0, 600.0, 1500.0, 4000.0}) {
        for (double f : {0.05, 0.2, 0.5, 0.9, 1.3, 1.7}) {
            const double A = f * R;  // A < 2R: every clothoid KlothParams accepts
            const double L = A * A / R;
            Real rx, ry;
            ReferenceClothoid(L, A, rx, ry);
            const Real tau = Real(L) / (2 * R);
            const Real p = ry - R * (1 - std::cos(tau));
            worstShift = std::max(worstShift, static_cast<double>(std::abs(KlothShiftOf(A, R) - p)));
            if (f <= 1.7) {
                // Up to 83 degrees the abscissa still grows with the length.
                worstLength =
                    std::max(worstLength, std::abs(KlothLengthAtX(A, static_cast<double>(rx)) - L) / L);
            }
        }
    }
    EXPECT_LT(worstShift, 1e-9);
    EXPECT_LT(worstLength, 1e-3);
    std::printf("clothoid shift: worst error %.3g m; length at abscissa: worst relative error %.3g\n", worstShift,
                worstLength);
}

// The derivative y'(x) of each transition type from its defining shape.
Real TransitionSlope(int type, Real x, Real R, Real L)
{
    const Real t = L / (2 * R);
    const Real k1 = std::pow(1 + t * t, Real(1.5));
    const Real tk = t * k1;
    const Real kO = std::pow(1 + tk * tk, Real(1.5));
    const Real base = x * x / (2 * R * L);
    switch (type) {
    case 1:
        return base * kO;
    case 2: {
        const Real s = base;  // sin(theta)
        return s / std::sqrt(1 - s * s);
    }
    case 3:
        return base * k1;
    case 4:
        return x * x * x / (3 * R * L * L);
    default:
        return base;
    }
}

TEST(CurveAccuracy, TransitionLengthsAndOrdinatesMatchTheIntegrals)
{
    // Transitions as roads use them: end slopes up to L / (2R) = 0.5.
    const double radii[] = {50, 100, 200, 500, 1000, 2000};
    const double ratios[] = {0.05, 0.1, 0.25, 0.5, 0.75, 1.0};
    std::array<double, 5> worstLength{}, worstOrdinate{};
    for (int type : {0, 1, 2, 3, 4}) {
        for (double R : radii) {
            for (double q : ratios) {
                const double L = q * R;
                const auto slope = [&](Real x) { return TransitionSlope(type, x, R, L); };
                const Real s =
                    Gauss.Integrate([&](Real x) { return std::sqrt(1 + slope(x) * slope(x)); }, 0, L, 64);
                const double length = TransitionLengthAtX(L, R, L, type);
                worstLength[type] = std::max(worstLength[type], static_cast<double>(std::abs(length - s)));
                if (type == 2 || type == 4) {
                    const Real y = Gauss.Integrate(slope, 0, L, 64);
                    double yy = 0;
                    TransitionYAtXRL(L, L, R, type, yy);
                    worstOrdinate[type] = std::max(worstOrdinate[type], static_cast<double>(std::abs(yy - y)));
                }
            }
        }
    }
    for (int type : {0, 1, 2, 3, 4}) {
        EXPECT_LT(worstLength[type], 1e-3) << "type " << type;
        std::printf("transition type %d: worst arc-length error %.3g m", type, worstLength[type]);
        if (type == 2 || type == 4)
            std::printf(", worst ordinate error %.3g m", worstOrdinate[type]);
        std::printf("\n");
    }
    EXPECT_LT(worstOrdinate[2], 1e-6);
    EXPECT_LT(worstOrdinate[4], 1e-9);
}

// The shift of a transition against its shape's: the ordinate at the end
// by quadrature of the slope and the tangent angle from the slope there.
Real ExactTransitionShift(int type, Real R, Real L)
{
    const auto slope = [&](Real x) { return TransitionSlope(type, x, R, L); };
    const Real y = Gauss.Integrate(slope, 0, L, 256);
    return y - R * (1 - std::cos(std::atan(slope(L))));
}

// Transitions once answered true with nonsense far past the range where
// their series hold (R 100, A 150: p = 5159.6 for type 1, 213.0 for type
// 3). The series of the arc length converges while the slope at the end
// stays below 1 (the symmetric transition: while the sine of its end angle
// does): past it each type answers false with its values unchanged; within
// it, clear of the bound, true, and every true answer gives its shape's
// shift within 1e-6 m, from whichever value is given.
TEST(CurveAccuracy, TransitionParamsAnswerOnlyWhereTheirSeriesHold)
{
    const double ratios[] = {0.05, 0.25, 0.5, 0.8, 0.9, 1.0, 1.03, 1.04, 1.1, 1.2, 1.23,
                             1.24, 1.5, 1.6, 1.9, 1.99, 2.01, 2.25, 2.9, 2.99, 3.01, 3.5};
    for (int type = 0; type <= 6; ++type) {
        // Types 5 and 6 cut the symmetric series of the arc length short;
        // their shift is the cubic's.
        const int shape = type == 5 || type == 6 ? 0 : type;
        for (double R : {50.0, 100.0, 400.0, 2000.0}) {
            for (double r : ratios) {
                const double L = r * R;
                const Real endSlope = TransitionSlope(shape, L, R, L);
                // The series' own variable at the end: the slope, or for the
                // symmetric transition the sine of the angle.
                const double u = static_cast<double>(shape == 2 ? endSlope / std::sqrt(1 + endSlope * endSlope)
                                                                : endSlope);
                const double limit = shape == 2 ? L / (2 * R) : u;
                const bool past = !(limit < 1);
                const bool clear = shape == 2 ? limit < 0.6 : limit < 0.98;
                const double A = type == 4 ? std::cbrt(L * L * R) : std::sqrt(L * R);
                const Real exact = past ? 0 : ExactTransitionShift(shape, R, L);
                for (int given = 0; given <= 2; ++given) {
                    double a = given == 0 ? A : -1, l = given == 1 ? L : -1;
                    double p = given == 2 ? (past ? TransitionShiftOf(A, R, type) : static_cast<double>(exact)) : -1;
                    const double a0 = a, l0 = l, p0 = p;
                    const bool ok = TransitionParams(R, a, l, p, given, type);
                    // Out of range for the value given: A >= 2R (for the
                    // fourth-degree parabola L from 2.83R), L >= 4R, p >= R/2.
                    const bool outOfRange = given == 0 ? !(A < 2 * R) : (given == 2 ? !(p0 < R / 2) : false);
                    const auto where = ::testing::Message()
                                       << "type " << type << " R " << R << " L/R " << r << " given " << given;
                    if (past || outOfRange) {
                        EXPECT_FALSE(ok) << where << " p " << p;
                    } else if (clear) {
                        EXPECT_TRUE(ok) << where;
                    }
                    if (!ok) {
                        EXPECT_EQ(a, a0) << where;
                        EXPECT_EQ(l, l0) << where;
                        EXPECT_TRUE(p == p0 || (std::isnan(p) && std::isnan(p0))) << where;
                        continue;
                    }
                    EXPECT_NEAR(p, static_cast<double>(exact), 1e-6) << where;
                    EXPECT_NEAR(l, L, 1e-6 * std::max(1.0, L)) << where;
                }
            }
        }
    }
    // The figures once answered.
    for (int type : {1, 3}) {
        double A = 150, L = 7, p = 3;
        EXPECT_FALSE(TransitionParams(100, A, L, p, 0, type)) << type;
        EXPECT_EQ(L, 7);
        EXPECT_EQ(p, 3);
    }
}

}  // namespace
