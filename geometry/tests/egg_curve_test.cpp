#include "geometry/egg_curve.h"

#include "core/tests/test_folders.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vialtro;
using vialtro::testing::PortableInstallation;

namespace {

double TanD(double a) { return std::tan(DegToRad(a)); }
double SinD(double a) { return std::sin(DegToRad(a)); }

bool Logged(const PortableInstallation& inst, const std::string& line)
{
    const auto lines = inst.LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(EggCurve, RadiusOfTwoCurvesWithoutAStraight)
{
    EXPECT_NEAR(RadiusForConsecutiveCurves(300, 30, 40, 0, 0), 300 / (TanD(15) + TanD(20)), 1e-9);
    EXPECT_NEAR(RadiusForConsecutiveCurves(300, 30, 40, 1, 2), (300 - 1 / SinD(30) - 2 / SinD(40)) / (TanD(15) + TanD(20)),
                1e-9);
    // The same from the points: in at 330 degrees, K1K2 east, out at 40 degrees.
    const TRealPoint K1{0, 0}, K2{300, 0};
    const TRealPoint P1 = PolarPoint(K1, -100, 330), P2 = PolarPoint(K2, 100, 40);
    EXPECT_NEAR(RadiusForConsecutiveCurvesXY(P1.xi, P1.yi, K1.xi, K1.yi, K2.xi, K2.yi, P2.xi, P2.yi, 1, 2),
                RadiusForConsecutiveCurves(300, 30, 40, 1, 2), 1e-9);
}

TEST(EggCurve, DoubleCurveRadiiFillTheDistance)
{
    struct {
        double g1, g2;
    } cases[] = {{30, 50}, {50, 30}, {40, 40}};
    const double d = 400, e1 = 0.5, e2 = 0.8;
    for (const auto& c : cases) {
        double R1, R2, E;
        SelectRadiiOfDoubleCurve(d, c.g1, c.g2, e1, e2, R1, R2, E);
        // The two tangent lengths and the shifts make up the distance.
        EXPECT_NEAR(R1 * TanD(c.g1 / 2) + R2 * TanD(c.g2 / 2) + e1 / SinD(c.g1) + e2 / SinD(c.g2), d, 1e-9)
            << c.g1 << " " << c.g2;
        double E2;
        const double f = CompoundRadiusFromCommonRadius(RadiusForConsecutiveCurves(d, c.g1, c.g2, e1, e2), c.g1,
                                                        c.g2, E2);
        EXPECT_EQ(E, E2);
        // The smaller deflection gets the compound radius; equal ones the second branch.
        EXPECT_EQ(c.g1 < c.g2 ? R1 : R2, f);
    }
}

TEST(EggCurve, RelationsOutOfOrderLogAndSayInvalid)
{
    PortableInstallation inst;
    struct {
        const char* message;
        double (*call)(bool*);
    } cases[] = {
        {"RlessFromRgrdeAngle must be g1<g2",
         [](bool* v) { return RlessFromRgrdeAngle(500, 0, 10, 400, 50, 30, 0.5, 0.5, v); }},
        {"RgrFromRlessdeAngle must be g1<g2",
         [](bool* v) { return RgrFromRlessdeAngle(300, 0, 10, 400, 50, 30, 0.5, 0.5, v); }},
        {"MaxEFromGreaterRadiusofEgg must be g1<g2",
         [](bool* v) { return MaxEFromGreaterRadiusofEgg(400, 500, 40, 40, 0.5, 0.5, v); }},
        {"EFromR1R2ofEgg must be g1<g2 and R1>R2",
         [](bool* v) { return EFromR1R2ofEgg(400, 300, 500, 30, 50, 0.5, 0.5, v); }},
    };
    for (const auto& c : cases) {
        bool valid = true;
        const double value = c.call(&valid);
        EXPECT_FALSE(valid) << c.message;
        EXPECT_TRUE(std::isfinite(value)) << c.message;  // computed all the same
        EXPECT_TRUE(Logged(inst, c.message)) << c.message;
    }
    // In order: valid and silent.
    const auto before = inst.LogLines().size();
    bool valid = false;
    RlessFromRgrdeAngle(500, 0, 10, 400, 30, 50, 0.5, 0.5, &valid);
    EXPECT_TRUE(valid);
    // Without the flag the call reads as before.
    RgrFromRlessdeAngle(300, 0, 10, 400, 30, 50, 0.5, 0.5);
    EXPECT_EQ(inst.LogLines().size(), before);
}

TEST(EggCurve, EggRelations)
{
    const double d = 400, g1 = 30, g2 = 50, e1 = 0.5, e2 = 0.5;
    // Equal radii: E = 180 - (180 - g2) = g2.
    EXPECT_NEAR(EFromR1R2ofEgg(d, 300, 300, g1, g2, e1, e2), g2, 1e-12);
    EXPECT_EQ(MaxEFromGreaterRadiusofEgg(d, 0, g1, g2, e1, e2), 0);
    // The relations invert each other.
    const double Rgr = 600, E = 10;
    const double Rless = RlessFromRgrdeAngle(Rgr, 0, E, d, g1, g2, e1, e2);
    EXPECT_GT(Rless, 0);
    EXPECT_LT(Rless, Rgr);
    EXPECT_NEAR(RgrFromRlessdeAngle(Rless, 0, E, d, g1, g2, e1, e2), Rgr, 1e-6);
    EXPECT_NEAR(EFromR1R2ofEgg(d, Rgr, Rless, g1, g2, e1, e2), E, 1e-6);
    EXPECT_GE(MaxEFromGreaterRadiusofEgg(d, Rgr, g1, g2, e1, e2), E);
    // Dispatch on the order of the deflections, swapping the vertex values.
    bool valid = false;
    EXPECT_EQ(EggR2FromR1(Rgr, 0, E, d, g1, g2, e1, e2), Rless);
    EXPECT_EQ(EggR1FromR2(Rless, 0, E, d, g1, g2, e1, e2), RgrFromRlessdeAngle(Rless, 0, E, d, g1, g2, e1, e2));
    EXPECT_EQ(EggR2FromR1(Rless, 0, E, d, g2, g1, e2, e1, &valid), RgrFromRlessdeAngle(Rless, 0, E, d, g1, g2, e1, e2));
    EXPECT_TRUE(valid);
    EXPECT_EQ(EggR1FromR2(Rgr, 0, E, d, g2, g1, e2, e1, &valid), Rless);
    EXPECT_TRUE(valid);

    double R1, R2, EE;
    EXPECT_TRUE(SelectRadiiOfEggCurve(d, g1, g2, e1, e2, R1, R2, EE));
    EXPECT_GT(R1, R2);
    EXPECT_NEAR(R2, RlessFromRgrdeAngle(R1, 0, EE / 2, d, g1, g2, e1, e2), 1e-9);
    EXPECT_TRUE(SelectRadiiOfEggCurve(d, g2, g1, e2, e1, R1, R2, EE));
    EXPECT_GT(R2, R1);
    PortableInstallation inst;
    EXPECT_FALSE(SelectRadiiOfEggCurve(d, 40, 40, e1, e2, R1, R2, EE));

    EXPECT_NEAR(EggClothoidAngle(400, 600, 300, 30, 50, 0, 0),
                std::atan((400 - 600 * TanD(15) - 300 * TanD(25)) / 300) * DegPerRad, 1e-12);
    EXPECT_EQ(EggClothoidAngle(400, 300, 300, 30, 50, 0, 0), 0);
    EXPECT_EQ(EggClothoidAngle(100, 600, 300, 30, 50, 0, 0), 0);
}

TEST(EggCurve, FitTransitionStatuses)
{
    int status = -1;
    EXPECT_EQ(FitTransitionBetween(400, 30, 50, 600, 0, 150, 120, 10, status), 0);
    EXPECT_EQ(status, EggFitZeroRadius);
    FitTransitionBetween(400, 30, 50, 1e-6, 300, 150, 120, 10, status);
    EXPECT_EQ(status, EggFitZeroRadius);
    // Equal radii leave no difference for the middle clothoid.
    FitTransitionBetween(400, 30, 50, 300, 300, 90, 90, 10, status);
    EXPECT_EQ(status, EggFitRadiiEqual);
    // Arcs too large for the distance: the free length stays negative and worsens.
    FitTransitionBetween(300, 20, 80, 800, 300, 240, 90, 15, status);
    EXPECT_EQ(status, EggFitFreeNegative);
    // A middle clothoid steeper than half a deflection.
    FitTransitionBetween(400, 30, 50, 600, 300, 150, 120, 10, status);
    EXPECT_EQ(status, EggFitAngleTooLarge);
}

TEST(EggCurve, SolvedMiddleClothoidFitsBetweenTheArcs)
{
    const double d = 100, g1 = 10, g2 = 15, R1 = 800, R2 = 150, A1 = 240, A2 = 45;
    int status = -1;
    const double A = FitTransitionBetween(d, g1, g2, R1, R2, A1, A2, 1, status);
    ASSERT_EQ(status, EggFitSolved);
    // The free length between the arcs shifted by the middle clothoid equals
    // the distance of the two circle centres along that clothoid.
    const auto shift = [](double a, double r) { return KlothShiftOf(a, r); };
    const double t1 = shift(A, R1), t2 = shift(A, R2);
    const double free = d - ((R1 + t1) * TanD(g1 / 2) + (shift(A1, R1) - t1) / SinD(g1) + (R2 + t2) * TanD(g2 / 2) +
                             (shift(A2, R2) - t2) / SinD(g2));
    double x1, y1, x2, y2;
    KlothXY(A * A / R1, A, x1, y1);
    KlothXY(A * A / R2, A, x2, y2);
    const double m1 = x1 - R1 * std::sin(A * A / (2 * R1 * R1)), m2 = x2 - R2 * std::sin(A * A / (2 * R2 * R2));
    EXPECT_NEAR(free, m2 - m1, 1e-6);
}

TEST(EggCurve, FitTransitionAlwaysEndsWithAStatus)
{
    // A sweep of plausible and implausible vertex pairs: every call ends, and
    // a solved one gives a real parameter.
    for (double d : {50.0, 200.0, 800.0})
        for (double g1 : {5.0, 40.0, 120.0})
            for (double g2 : {10.0, 60.0, 170.0})
                for (double R1 : {60.0, 900.0})
                    for (double R2 : {50.0, 700.0})
                        for (double E : {-5.0, 0.0, 3.0, 45.0}) {
                            int status = -1;
                            const double A = FitTransitionBetween(d, g1, g2, R1, R2, 0.4 * R1, 0.4 * R2, E, status);
                            EXPECT_GE(status, 0);
                            EXPECT_LE(status, 5);
                            if (status == EggFitSolved) {
                                EXPECT_TRUE(std::isfinite(A));
                            }
                        }
}

}  // namespace
