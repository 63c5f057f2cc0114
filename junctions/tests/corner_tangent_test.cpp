// Tangent lengths of the corner types.
#include "geometry/clothoid.h"
#include "junctions/intersection_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vialtro {
namespace {

double Rad(double d) { return d * std::numbers::pi / 180; }

// The type is set after the corner parameters are copied, so the requested type holds whatever the
// copy brought with it. The other corner values are the built-in defaults until a test changes
// them.
TIntersectionOptions Defaulted(int type)
{
    TIntersectionDefaults d;
    d.SetDefaults();
    TIntersectionOptions o;
    o.CornerParams() = d.CornerParams();
    o.QuarterType = type;
    return o;
}

TEST(CornerTangent, OneArcAtRightAngleIsTheRadius)
{
    TIntersectionOptions o = Defaulted(RasSimple);
    // Both offsets start at 5 so that the zeros checked below prove the call writes them for a
    // plain arc. The length is R * tan(angle / 2): at 90 degrees that is R itself, and at 60
    // degrees a radius of 10 gives 5.77.
    double X = 5, Y = 5;
    EXPECT_NEAR(o.TangentLengthAndOffsets(90, X, Y, true, false), o.RasRadius, 1e-12);
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, 0);
    EXPECT_NEAR(o.TangentLength(60, false, false), o.RasRadius * std::tan(Rad(30)), 1e-12);
}

TEST(CornerTangent, EqualClothoidsHaveNoAsymmetry)
{
    TIntersectionOptions o = Defaulted(Cloth);
    o.ClothRadius = 30;
    o.ClothParam1 = o.ClothParam2 = 12;
    double A = 0, L = 12, p = 0;
    ASSERT_TRUE(KlothParams(30, A, L, p, 1));
    double x = 0, y = 0, xm = 0, rs = 0, tau = 0;
    KlothElements(30, L, A, p, x, y, xm, rs, tau);
    // Half of the 70 degree turn enters the tangent. With R = 30 and L = 12 the shift p is about
    // 0.2 and xm about 6, so the length is about 30.2 * 0.700 + 6 = 27.1.
    const double expected = (30 + p) * std::tan(Rad(35)) + xm;
    double X = 0, Y = 0;
    EXPECT_NEAR(o.TangentLengthAndOffsets(70, X, Y, true, false), expected, 1e-12);
    EXPECT_NEAR(X, x, 1e-12);
    EXPECT_NEAR(Y, y, 1e-12);
    EXPECT_NEAR(o.TangentLength(70, false, false), expected, 1e-12);
    // Unequal clothoids shift the two sides by the same term, opposite ways.
    o.ClothParam2 = 20;
    // The asymmetry term cancels in the sum of the two sides, so the sum must not change with the
    // last argument, although one side alone does.
    const double sum = o.TangentLength(70, true, false) + o.TangentLength(70, false, false);
    EXPECT_NEAR(sum, o.TangentLength(70, true, true) + o.TangentLength(70, false, true), 1e-12);
    EXPECT_GT(o.TangentLength(70, true, false), o.TangentLength(70, true, true));
}

TEST(CornerTangent, TaperFirstSideExceedsTheSecondByItsLength)
{
    TIntersectionOptions o = Defaulted(Taper);
    for (double x : {20.0, 45.0, 90.0, 150.0})
        EXPECT_NEAR(o.TangentLength(x, true, false) - o.TangentLength(x, false, false), o.TaperLT1, 1e-12) << x;
}

TEST(CornerTangent, TaperTwoRadiiAddsTheExitShiftToTheEntrySide)
{
    TIntersectionOptions o = Defaulted(Taper2);
    // Taper2Offset2 is used as an arc length, so dividing by the radius gives radians and needs no
    // Rad(). For radii 20 and 60 and a length of 18, theta is 0.3 and d2 = 40 * (1 - cos 0.3) =
    // 1.79.
    const double theta = o.Taper2Offset2 / o.Taper2Radius2;
    const double d2 = (o.Taper2Radius2 - o.Taper2Radius1) * (1 - std::cos(theta));
    EXPECT_NEAR(o.TangentLength(90, true, false), o.Taper2Radius1 + o.Taper2LT + d2, 1e-12);
    EXPECT_NEAR(o.TangentLength(90, true, true), o.Taper2Radius1 + o.Taper2LT, 1e-12);
}

// The three-arc corner walked out arc by arc from its entry tangent point:
// the vertex of the two lines gives both tangent lengths.
TEST(CornerTangent, ThreeArcsCloseOnTheirVertex)
{
    for (double x : {45.0, 60.0, 90.0, 120.0}) {
        TIntersectionOptions o = Defaulted(Ras3);
        const double R1 = o.RasRadius1, R2 = o.RasRadius2, R3 = o.RasRadius3;
        // The middle arc takes the turn left over by the outer two, so the exit heading is x.
        const double f1 = Rad(o.RasRadiusAngle1), f3 = Rad(o.RasRadiusAngle3), a = Rad(x) - f1 - f3;
        // Arc 1 from the origin heading +x, turning left.
        const double p1x = R1 * std::sin(f1), p1y = R1 * (1 - std::cos(f1));
        // The next centre lies on the normal through the joint, which makes neighbouring arcs
        // share a tangent there. A point at heading h is its centre + R * (sin h, -cos h).
        const double c2x = p1x - R2 * std::sin(f1), c2y = p1y + R2 * std::cos(f1);
        const double p2x = c2x + R2 * std::sin(f1 + a), p2y = c2y - R2 * std::cos(f1 + a);
        const double c3x = p2x - R3 * std::sin(f1 + a), c3y = p2y + R3 * std::cos(f1 + a);
        const double h = Rad(x);
        const double p3x = c3x + R3 * std::sin(h), p3y = c3y - R3 * std::cos(h);
        // The exit line is followed back to the entry line y = 0. At 90 degrees with all radii 10,
        // p3 is (10, 10) and both lengths are 10.
        const double vx = p3x - p3y / std::tan(h);
        const double t2 = p3y / std::sin(h);
        EXPECT_NEAR(o.TangentLength(x, true, false), vx, 1e-9) << x;
        EXPECT_NEAR(o.TangentLength(x, false, false), t2, 1e-9) << x;
    }
}

TEST(CornerTangent, FourArcsWithoutLastAngleDropTheFourthRadiusAndTaper)
{
    TIntersectionOptions o = Defaulted(Ras4);
    o.Ras4RadiusAngle4 = 0;
    // Copied after the angle is zeroed, so o and p differ just in the fourth radius and the taper.
    TIntersectionOptions p = o;
    p.Ras4Radius4 = 0;
    p.Ras4TaperLength = 0;
    for (bool first : {true, false})
        EXPECT_NEAR(o.TangentLength(75, first, false), p.TangentLength(75, first, false), 1e-12) << first;
    // A negative last angle must act like the zero that p still holds.
    o.Ras4RadiusAngle4 = -3;
    EXPECT_NEAR(o.TangentLength(75, true, false), p.TangentLength(75, true, false), 1e-12);
}

TEST(CornerTangent, StraightLinesGiveNoTangentForFourArcsAndTaperThree)
{
    for (int type : {Ras4, Taper3}) {
        TIntersectionOptions o = Defaulted(type);
        // The 1e-12 case needs a tolerance: a plain comparison with 0 would let it through.
        for (double x : {0.0, 1e-12, 180.0}) {
            EXPECT_EQ(o.TangentLength(x, true, false), Undefined) << type << " " << x;
            EXPECT_EQ(o.TangentLength(x, false, false), Undefined) << type << " " << x;
        }
        EXPECT_TRUE(std::isfinite(o.TangentLength(90, true, false)));
    }
    TIntersectionOptions o = Defaulted(RasSimple);
    EXPECT_EQ(o.TangentLength(0, true, false), 0);
    o.QuarterType = 8;
    EXPECT_EQ(o.TangentLength(90, true, false), Undefined);
    // A clothoid that cannot end on its radius counts as none.
    o = Defaulted(Cloth);
    // As a length, 4 * R turns the clothoid by L / (2 * R) = 2 rad, about 115 degrees. With both
    // clothoids dropped, the arc alone leaves R * tan 45 degrees = R.
    o.ClothParam1 = 4 * o.ClothRadius;
    o.ClothParam2 = -1;
    EXPECT_NEAR(o.TangentLength(90, true, false), o.ClothRadius, 1e-12);
}

}  // namespace
}  // namespace vialtro
