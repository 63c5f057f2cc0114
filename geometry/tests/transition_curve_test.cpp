#include "geometry/transition_curve.h"

#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

double YAtX(double x, double A, int type)
{
    double y = -1;
    TransitionYAtX(x, A, type, y);
    return y;
}

double YAtXRL(double x, double L, double R, int type)
{
    double y = -1;
    TransitionYAtXRL(x, L, R, type, y);
    return y;
}

TEST(TransitionCurve, OrdinatesByType)
{
    const double R = 200, L = 60, A = std::sqrt(R * L);
    // The cubic at its end: L^3 / (6 R L) = L^2 / (6R).
    EXPECT_NEAR(YAtX(L, A, 0), L * L / (6 * R), 1e-12);
    EXPECT_NEAR(YAtXRL(L, L, R, 0), L * L / (6 * R), 1e-12);
    const double t = L / (2 * R), k1 = std::pow(1 + t * t, 1.5), kO = std::pow(1 + t * t * k1 * k1, 1.5);
    EXPECT_NEAR(YAtXRL(30, L, R, 1), 27000 / (6 * A * A) * kO, 1e-12);
    EXPECT_NEAR(YAtXRL(30, L, R, 3), 27000 / (6 * R * L) * k1, 1e-12);
    EXPECT_NEAR(YAtX(30, A, 3), 27000 / (6 * A * A) * std::pow(1 + std::pow(30, 4) / (4 * A * A * A * A), 1.5),
                1e-12);
    const double A4 = std::cbrt(L * L * R);
    EXPECT_NEAR(YAtX(30, A4, 4), std::pow(30, 4) / (12 * A4 * A4 * A4), 1e-12);
    EXPECT_NEAR(YAtXRL(30, L, R, 4), std::pow(30, 4) / (12 * R * L * L), 1e-12);
    // Types 5 and 6 cut the symmetric series after one and two further terms.
    const double e0 = 27000 / (2 * A * A), q = std::pow(900 / (A * A), 2) / 4;
    const double e1 = e0 * q / 2, e2 = e1 * q * 3 / 4;
    EXPECT_NEAR(YAtXRL(30, L, R, 5), e0 / 3 + e1 / 7, 1e-14);
    EXPECT_NEAR(YAtXRL(30, L, R, 6), e0 / 3 + e1 / 7 + e2 / 11, 1e-14);
    EXPECT_GT(YAtXRL(30, L, R, 2), YAtXRL(30, L, R, 6));
    // Types 5 and 6 are plain cubics for the parameter form.
    EXPECT_NEAR(YAtX(30, A, 5), 27000 / (6 * A * A), 1e-12);
    // Outside the family the end-value form leaves y alone; small values give 0.
    EXPECT_EQ(YAtXRL(30, L, R, 7), -1);
    EXPECT_EQ(YAtXRL(30, L, R, -1), -1);
    EXPECT_EQ(YAtX(5e-5, A, 0), 0);
    EXPECT_EQ(YAtX(30, 5e-5, 2), 0);
    EXPECT_EQ(YAtXRL(30, 0, R, 0), 0);
    EXPECT_NEAR(YAtX(30, A, 9), 27000 / (6 * A * A), 1e-12);
}

TEST(TransitionCurve, TangentAngleAndRadius)
{
    const double A = 100, R = 200;
    // Type 2 takes the asin of what type 0 passes to atan.
    const double s = 50.0 * 50 / (2 * A * A);
    EXPECT_NEAR(TransitionAngle(50, A, R, 2), std::asin(s) * DegPerRad, 1e-12);
    EXPECT_NEAR(TransitionAngle(50, A, R, 0), std::atan(s) * DegPerRad, 1e-12);
    EXPECT_NEAR(TransitionAngle(std::sqrt(2.0) * A, A, R, 2), 90, 1e-6);
    const double L4 = std::sqrt(A * A * A / R);
    EXPECT_NEAR(TransitionAngle(30, A, R, 4), std::atan(27000 / (3 * R * L4 * L4)) * DegPerRad, 1e-12);
    for (int type : {0, 1, 2, 3, 4})
        EXPECT_EQ(TransitionAngle(5e-8, A, R, type), 0);
    EXPECT_EQ(TransitionAngle(10, A, 0, 0), 0);

    const double L = 50;
    const double t = L / (2 * R);
    EXPECT_NEAR(TransitionRadiusAtX(L, R, L, 0), R * std::pow(1 + t * t, 1.5), 1e-9);
    EXPECT_GT(TransitionRadiusAtX(10, R, L, 0), TransitionRadiusAtX(L, R, L, 0));
    EXPECT_EQ(TransitionRadiusAtX(5e-7, R, L, 0), 0);
}

TEST(TransitionCurve, ArcLengthBranches)
{
    // Type 0 steep beyond x^2 > 5 R L: x + (11/160) x c.
    {
        const double R = 10, L = 10, x = 30, c = std::pow(x * x / (2 * R * L), 2);
        EXPECT_NEAR(TransitionLengthAtX(x, R, L, 0), x + 11.0 / 160 * x * c, 1e-12);
    }
    // Types 1 and 3 are steep from x > 2u.
    {
        const double R = 10, L = 10, x = 15;
        const double t = L / (2 * R), k1 = std::pow(1 + t * t, 1.5);
        const double c = std::pow(k1 * x * x / (2 * R * L), 2);
        EXPECT_NEAR(TransitionLengthAtX(x, R, L, 3), x + 11.0 / 160 * x * c, 1e-12);
    }
    // A diverging binomial series still gives a length above the chord.
    const double d = TransitionLengthAtX(18, 10, 10, 0);
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_GT(d, 18);
    // Type 2 with L > 2R keeps a single term; type 5 two.
    {
        const double R = 10, L = 30, x = 5, q = std::pow(x * x / (R * L), 2) / 4;
        EXPECT_NEAR(TransitionLengthAtX(x, R, L, 2), x + x * q / 2 / 5, 1e-14);
    }
    {
        const double R = 100, L = 50, x = 40, q = std::pow(x * x / (R * L), 2) / 4;
        const double t1 = x * q / 2, t2 = t1 * q * 3 / 4;
        EXPECT_NEAR(TransitionLengthAtX(x, R, L, 5), x + t1 / 5 + t2 / 9, 1e-14);
    }
    // Type 4 steep beyond 5R.
    EXPECT_NEAR(TransitionLengthAtX(60, 10, 100, 4), 66, 1e-12);
    EXPECT_EQ(TransitionLengthAtX(10, 1e-6, 10, 0), 0);
    EXPECT_EQ(TransitionLengthAtX(10, 100, 1e-9, 0), 0);
    EXPECT_EQ(TransitionLengthAtX(5e-6, 100, 10, 0), 0);
    EXPECT_EQ(TransitionLengthAtXR(80, 300, 2), TransitionLengthAtX(80, 300, 80, 2));
}

TEST(TransitionCurve, AbscissaAtLengthInvertsTheLength)
{
    for (int type : {0, 1, 2, 3, 4, 5, 6}) {
        const double R = 300, L = 120;
        for (double x : {10.0, 60.0, 120.0}) {
            const double s = TransitionLengthAtX(x, R, L, type);
            EXPECT_NEAR(TransitionXAtLength(s, R, L, type), x, 1e-5) << "type " << type << " x " << x;
        }
        const double s = TransitionLengthAtXR(L, R, type);
        EXPECT_NEAR(TransitionXAtLengthR(s, R, type, true), L, 1e-5) << "type " << type;
    }
    // The short form for the cubics, without iteration.
    EXPECT_DOUBLE_EQ(TransitionXAtLengthR(100, 200, 0, false), 100 - 1e6 / (40 * 40000.0));
    EXPECT_DOUBLE_EQ(TransitionXAtLengthR(100, 200, 3, false), 100 - 1e6 / (40 * 40000.0));
    EXPECT_NE(TransitionXAtLengthR(100, 200, 2, false), 100 - 1e6 / (40 * 40000.0));
}

TEST(TransitionCurve, ShiftsAndCompletion)
{
    const double R = 400;
    for (int type : {0, 1, 2, 3, 4, 5, 6}) {
        double A = 0, L = 100, p = 0;
        ASSERT_TRUE(TransitionParams(R, A, L, p, 1, type));
        EXPECT_GT(p, 0) << type;
        EXPECT_NEAR(p, TransitionShiftOf(A, R, type), 1e-15);
        // Back from the shift to the same length and parameter.
        double A2 = 0, L2 = 0, p2 = p;
        ASSERT_TRUE(TransitionParams(R, A2, L2, p2, 2, type));
        EXPECT_NEAR(L2, 100, 0.05) << type;
        EXPECT_NEAR(A2, A, 0.05) << type;
        double A3 = A, L3 = 0, p3 = 0;
        ASSERT_TRUE(TransitionParams(R, A3, L3, p3, 0, type));
        EXPECT_NEAR(L3, 100, 1e-9) << type;
        EXPECT_EQ(p3, p);
    }
    // Type 4: A = (L^2 R)^(1/3).
    double A = 0, L = 50, p = 0;
    ASSERT_TRUE(TransitionParams(200, A, L, p, 1, 4));
    EXPECT_NEAR(A, 79.37005259840998, 1e-9);
    // Out of range: false, the other values unchanged.
    A = 450, L = 7, p = 3;
    EXPECT_FALSE(TransitionParams(200, A, L, p, 0, 0));
    EXPECT_EQ(L, 7);
    EXPECT_EQ(p, 3);
    A = 9, L = 900, p = 3;
    EXPECT_FALSE(TransitionParams(200, A, L, p, 2 - 1, 0));
    EXPECT_EQ(A, 9);
    A = 9, L = 8, p = 150;
    EXPECT_FALSE(TransitionParams(200, A, L, p, 2, 0));
    EXPECT_EQ(A, 9);
    EXPECT_EQ(L, 8);
    A = 9, L = 8, p = 7;
    EXPECT_TRUE(TransitionParams(0, A, L, p, 2, 0));
    EXPECT_EQ(A, 0);
    EXPECT_EQ(L, 0);
    EXPECT_EQ(p, 7);
    // The shift itself: unchanged from A >= 2R, 0 for small radii or lengths.
    p = 5;
    TransitionShift(450, 200, p, 0);
    EXPECT_EQ(p, 5);
    TransitionShift(100, 1e-6, p, 0);
    EXPECT_EQ(p, 0);
    EXPECT_GT(TransitionShiftOf(450, 200, 0), 0);
    EXPECT_EQ(TransitionLengthFromShift(1e-8, 200, 0), 0);
}

TEST(TransitionCurve, ItemPoint)
{
    KlothItemType item;
    item.XstartL = 100;
    item.YstartL = 200;
    item.CAngle = 0;  // the local axis points north
    item.SAngle = 1;
    item.CRAngle = 1;  // right of north is east
    item.SRAngle = 0;
    item.DevSign = 1;
    item.AParam = std::sqrt(300.0 * 80);
    item.LenStop = 80;
    double X, Y;
    TransitionItemPointAt(40, item, X, Y, 0);
    EXPECT_NEAR(Y, 240, 1e-12);
    EXPECT_NEAR(X, 100 + YAtX(40, item.AParam, 0), 1e-12);
    TransitionItemPointAt(40, item, X, Y, 3);
    EXPECT_NEAR(X, 100 + YAtXRL(40, 80, 300, 3), 1e-12);
    item.LenStop = 0;  // a corrupt end: no ordinate rather than NaN
    TransitionItemPointAt(40, item, X, Y, 1);
    EXPECT_EQ(X, 100);
}

}  // namespace

// A symmetric transition longer than 2R (R 100, A 150 gives L 225) once
// answered true with p = NaN: the completion is refused and the values stay.
TEST(TransitionCurve, ParamsNeverAnswerTrueWithNaN)
{
    for (int type = 0; type <= 6; ++type)
        for (int given = 0; given <= 2; ++given)
            for (double R : {50.0, 100.0, 400.0})
                for (double v : {0.5, 1.0, 1.5, 1.9, 2.5, 3.0, 3.9, 4.5}) {
                    double A = given == 0 ? v * R : 30, L = given == 1 ? v * R : 40, p = given == 2 ? v * R / 8 : 1;
                    const double A0 = A, L0 = L, p0 = p;
                    if (TransitionParams(R, A, L, p, given, type)) {
                        EXPECT_TRUE(std::isfinite(A) && std::isfinite(L) && std::isfinite(p))
                            << "type " << type << " given " << given << " R " << R << " v " << v;
                    } else {
                        EXPECT_EQ(A, A0);
                        EXPECT_EQ(L, L0);
                        EXPECT_EQ(p, p0);
                    }
                }
    double A = 150, L = 0, p = 0;
    EXPECT_FALSE(TransitionParams(100, A, L, p, 0, 2));
    EXPECT_EQ(L, 0);
    EXPECT_EQ(p, 0);
}

// The exact inverse of the length once diverged from L >= 1.2R (L 120, R
// 100, type 1 gave -22615.9): the abscissa lies within 0 .. s and reaches
// s, or is NaN where no abscissa does.
TEST(TransitionCurve, ExactAbscissaAtLengthNeverDiverges)
{
    for (int type = 0; type <= 6; ++type)
        for (double R : {50.0, 100.0, 300.0})
            for (double f : {0.2, 0.8, 1.2, 1.5, 2.0, 3.0, 5.0, 10.0}) {
                const double s = f * R;
                const double x = TransitionXAtLengthR(s, R, type, true);
                if (std::isnan(x))
                    continue;
                EXPECT_GE(x, 0) << "type " << type << " R " << R << " s " << s;
                EXPECT_LE(x, s + 1e-6) << "type " << type << " R " << R << " s " << s;
                EXPECT_NEAR(TransitionLengthAtXR(x, R, type), s, 1e-3) << "type " << type << " R " << R << " s " << s;
            }
    const double x = TransitionXAtLengthR(120, 100, 1, true);
    EXPECT_TRUE(std::isnan(x) || (x > 0 && x <= 120)) << x;
}

// The short form of the abscissa at a curve length once went on past its
// use (s = 10R gave an abscissa of -15R), and the exact one past the range
// of the series: an abscissa that is given ends a transition that can be
// completed on the radius.
TEST(TransitionCurve, AbscissaAtLengthOnlyWithinTheRangeOfTheSeries)
{
    for (int type = 0; type <= 6; ++type)
        for (bool exact : {false, true})
            for (double R : {50.0, 100.0, 400.0})
                for (double f : {0.2, 0.8, 1.2, 1.5, 2.0, 3.0, 5.0, 10.0, 40.0}) {
                    const double s = f * R;
                    const double x = TransitionXAtLengthR(s, R, type, exact);
                    const auto where = ::testing::Message()
                                       << "type " << type << " exact " << exact << " R " << R << " s " << s;
                    if (f <= 0.8) {
                        EXPECT_FALSE(std::isnan(x)) << where;
                    }
                    if (f >= 10) {
                        EXPECT_TRUE(std::isnan(x)) << where << " x " << x;
                    }
                    if (std::isnan(x))
                        continue;
                    EXPECT_GE(x, 0) << where;
                    EXPECT_LE(x, s + 1e-6) << where;
                    double A = 0, L = x, p = 0;
                    EXPECT_TRUE(TransitionParams(R, A, L, p, 1, type)) << where << " x " << x;
                }
}
