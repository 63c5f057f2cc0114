#include "geometry/basket_curve.h"
#include "geometry/kor_element.h"

#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

using namespace vialtro;

namespace {

// A left turn of 60 degrees at the origin: in from the west, out at 60.
TKorAngles LeftTurn()
{
    TKorAngles v;
    v.Alpha = 180;
    v.Delta = 60;
    v.Beta = 120;
    v.Lamda = 120;
    return v;
}

// Walks the three arcs from the entering tangent point (-T1, 0), heading
// east and turning left, and returns the end point.
TRealPoint WalkBasket(double T1, const double (&radii)[3], const double (&angles)[3])
{
    double x = -T1, y = 0, heading = 0;
    for (int i = 0; i < 3; ++i) {
        const double cx = x - radii[i] * std::sin(DegToRad(heading)), cy = y + radii[i] * std::cos(DegToRad(heading));
        heading += angles[i];
        x = cx + radii[i] * std::sin(DegToRad(heading));
        y = cy - radii[i] * std::cos(DegToRad(heading));
    }
    return {x, y};
}

TEST(BasketCurve, TriangleAngleFromSides)
{
    EXPECT_NEAR(TriangleAngleFromSides(3, 4, 5), 90, 1e-12);
    EXPECT_NEAR(TriangleAngleFromSides(1, 1, 1), 60, 1e-12);
    EXPECT_EQ(TriangleAngleFromSides(1, 1, 3), -1);
    EXPECT_EQ(TriangleAngleFromSides(5, 1, 1), -1);
    EXPECT_EQ(TriangleAngleFromSides(0, 4, 4), -1);
    EXPECT_NEAR(TriangleAngleFromSides(1, 2, 3), 180, 1e-9);  // flat
}

TEST(BasketCurve, TangentLengthsCloseTheCurve)
{
    struct {
        double R1, Rm, R2, a1, a2;
    } cases[] = {
        {300, 150, 250, 15, 20},  // the middle arc sharpest
        {120, 300, 100, 10, 25},  // the middle arc flattest
        {400, 200, 80, 12, 8},
    };
    const TKorAngles v = LeftTurn();
    for (const auto& c : cases) {
        double a1 = c.a1, a2 = c.a2, s1 = 0, s2 = 0, T1 = 0, T2 = 0;
        ASSERT_TRUE(CalcKanistrCurve(c.R1, c.Rm, c.R2, {0, 0}, v, a1, a2, s1, s2, T1, T2, 0));
        EXPECT_NEAR(s1, (c.R1 - c.Rm) * (1 - std::cos(DegToRad(c.a1))), 1e-12);
        // The arcs walked from the first tangent point end on the outgoing leg at T2.
        const TRealPoint end = WalkBasket(T1, {c.R1, c.Rm, c.R2}, {c.a1, 60 - c.a1 - c.a2, c.a2});
        EXPECT_NEAR(end.xi, T2 * std::cos(DegToRad(60)), 1e-8) << c.R1 << " " << c.Rm << " " << c.R2;
        EXPECT_NEAR(end.yi, T2 * std::sin(DegToRad(60)), 1e-8) << c.R1 << " " << c.Rm << " " << c.R2;

        // From the shifts and from the tangent lengths back to the same curve.
        double b1 = 0, b2 = 0, q1 = s1, q2 = s2, t1 = 0, t2 = 0;
        ASSERT_TRUE(CalcKanistrCurve(c.R1, c.Rm, c.R2, {0, 0}, v, b1, b2, q1, q2, t1, t2, 1));
        EXPECT_NEAR(b1, c.a1, 1e-9);
        EXPECT_NEAR(b2, c.a2, 1e-9);
        EXPECT_NEAR(t1, T1, 1e-9);
        b1 = b2 = q1 = q2 = 0;
        t1 = T1;
        t2 = T2;
        ASSERT_TRUE(CalcKanistrCurve(c.R1, c.Rm, c.R2, {0, 0}, v, b1, b2, q1, q2, t1, t2, 2)) << c.R1;
        EXPECT_NEAR(b1, c.a1, 1e-6) << c.R1;
        EXPECT_NEAR(b2, c.a2, 1e-6) << c.R1;
        EXPECT_NEAR(q1, s1, 1e-6);
        EXPECT_EQ(t1, T1);  // given 2 leaves the tangent lengths
    }
}

TEST(BasketCurve, TangentLengthsGiveBackTheAnglesForEveryOrderOfRadii)
{
    // Curves made from their angles, for deflections from 20 to 140 degrees
    // and radii in any order (the middle arc sharpest, flattest or between),
    // must come back from their tangent lengths.
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> unit(0, 1);
    int checked = 0;
    for (int n = 0; n < 4000; ++n) {
        const double deflection = 20 + 120 * unit(rng);
        TKorAngles v;
        v.Alpha = 180;
        v.Delta = deflection;
        v.Beta = 180 - deflection;
        v.Lamda = (180 + deflection) / 2;
        const double R1 = 50 + 500 * unit(rng), Rm = 50 + 500 * unit(rng), R2 = 50 + 500 * unit(rng);
        double a1 = 0.5 + 0.45 * deflection * unit(rng), a2 = 0.5 + 0.45 * deflection * unit(rng);
        if (a1 > 89 || a2 > 89 || std::abs(R1 - Rm) < 1 || std::abs(R2 - Rm) < 1)
            continue;
        double s1 = 0, s2 = 0, T1 = 0, T2 = 0;
        ASSERT_TRUE(CalcKanistrCurve(R1, Rm, R2, {0, 0}, v, a1, a2, s1, s2, T1, T2, 0));
        const TRealPoint end = WalkBasket(T1, {R1, Rm, R2}, {a1, deflection - a1 - a2, a2});
        EXPECT_NEAR(end.xi, T2 * std::cos(DegToRad(deflection)), 1e-7) << R1 << " " << Rm << " " << R2;
        EXPECT_NEAR(end.yi, T2 * std::sin(DegToRad(deflection)), 1e-7) << R1 << " " << Rm << " " << R2;
        // The mirrored right turn, and the vertex turned and moved, have the
        // same tangent lengths.
        TKorAngles right = v;
        right.Delta = 360 - deflection;
        right.Lamda = 270 - deflection / 2;
        TKorAngles turned = v;
        turned.Alpha = NormalizeAngle360(v.Alpha + 77);
        turned.Delta = NormalizeAngle360(v.Delta + 77);
        turned.Lamda = NormalizeAngle360(v.Lamda + 77);
        const std::pair<TRealPoint, TKorAngles> others[] = {{{0, 0}, right}, {{1000, -500}, turned}};
        for (const auto& [otherPoint, other] : others) {
            double o1 = a1, o2 = a2, r1 = 0, r2 = 0, U1 = 0, U2 = 0;
            ASSERT_TRUE(CalcKanistrCurve(R1, Rm, R2, otherPoint, other, o1, o2, r1, r2, U1, U2, 0));
            EXPECT_NEAR(U1, T1, 1e-7);
            EXPECT_NEAR(U2, T2, 1e-7);
        }
        double b1 = 0, b2 = 0, q1 = 0, q2 = 0;
        ASSERT_TRUE(CalcKanistrCurve(R1, Rm, R2, {0, 0}, v, b1, b2, q1, q2, T1, T2, 2))
            << R1 << " " << Rm << " " << R2 << " " << a1 << " " << a2 << " " << deflection;
        EXPECT_NEAR(b1, a1, 1e-6) << R1 << " " << Rm << " " << R2;
        EXPECT_NEAR(b2, a2, 1e-6) << R1 << " " << Rm << " " << R2;
        ++checked;
    }
    EXPECT_GT(checked, 3000);
}

TEST(BasketCurve, RejectsWhatDoesNotFit)
{
    const TKorAngles v = LeftTurn();
    double a1 = 95, a2 = 10, s1 = 0, s2 = 0, T1 = 0, T2 = 0;
    EXPECT_FALSE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 0));
    a1 = -1;
    EXPECT_FALSE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 0));
    // Angles beyond the deflection: computed, but no fit.
    a1 = 40, a2 = 30;
    EXPECT_FALSE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 0));
    EXPECT_GT(s1, 0);
    // A zero shift where the radius changes is the wrong sign.
    s1 = 0, s2 = 2;
    EXPECT_FALSE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 1));
    // A shift beyond the radius difference, or of the wrong sign.
    s1 = 200, s2 = 2;
    EXPECT_FALSE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 1));
    s1 = -2, s2 = 2;
    EXPECT_FALSE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 1));
    // Equal radii: the shift is cleared and the side arc has no angle.
    s1 = 3, s2 = 2;
    EXPECT_TRUE(CalcKanistrCurve(150, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 1));
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(a1, 0);
    // Tangent lengths that no curve of these radii reaches.
    T1 = 5, T2 = 5000;
    EXPECT_FALSE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 2));
    // Any other given value changes nothing.
    a1 = 1, a2 = 2, s1 = 3, s2 = 4, T1 = 5, T2 = 6;
    EXPECT_TRUE(CalcKanistrCurve(300, 150, 250, {0, 0}, v, a1, a2, s1, s2, T1, T2, 3));
    EXPECT_EQ(a1 + a2 + s1 + s2 + T1 + T2, 21);
}

}  // namespace
