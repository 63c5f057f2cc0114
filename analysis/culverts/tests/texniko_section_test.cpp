/*
 * Tests the geometry that places a culvert under the road: the two invert ends, the top line and
 * points at a given level. Expected values come from one simple embankment whose crossings can be
 * worked out by hand, with LoweredAt() as a closed formula for the same shape. The solvers get the
 * curve by non-const reference, so ExpectEmbankmentUnchanged() confirms that its levels are as
 * before, after success and after failure.
 */
#include "analysis/culverts/texniko_section.h"

#include "analysis/culverts/texniko_record.h"
#include "road/sight/sight_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace vialtro {
namespace {

using sight::TCurve;

// An embankment 20 m wide at the top with a crown of 0.2 m and 1:2 side
// slopes, over level ground at 92: by hand, the embankment lowered by
// H0 = 0.25 meets the ground at X = ±25.5.
std::unique_ptr<TCurve> Embankment()
{
    auto c = std::make_unique<TCurve>(8);
    for (const auto& p : {vcTVector2{-30, 90}, vcTVector2{-10, 100}, vcTVector2{0, 100.2}, vcTVector2{10, 100},
                          vcTVector2{30, 90}})
        c->AddAfterLast(p);
    return c;
}

std::unique_ptr<TCurve> LevelGround(double z)
{
    auto c = std::make_unique<TCurve>(8);
    c->AddAfterLast(vcTVector2{-70, z});
    c->AddAfterLast(vcTVector2{70, z});
    return c;
}

// The embankment's level at X, lowered by H0.
double LoweredAt(double x, double H0)
{
    // The crown falls 0.2 over 10 m, hence 0.02, and the sides fall 1:2. At x = 25.5 this gives
    // 100 - 7.75 - 0.25 = 92. The formula holds up to 30 m from the axis, where the embankment
    // ends.
    const double a = std::fabs(x);
    const double y = a <= 10 ? 100.2 - 0.02 * a : 100 - 0.5 * (a - 10);
    return y - H0;
}

constexpr double H0 = 0.25;

void ExpectEmbankmentUnchanged(const TCurve& c)
{
    // One level for each of the five nodes of Embankment(), so a curve passed here must not have
    // more nodes than that.
    const double ys[] = {90, 100, 100.2, 100, 90};
    int k = 0;
    for (auto* n = c.First(); n; n = n->fNext)
        EXPECT_DOUBLE_EQ(n->fPoint.Y, ys[k++]);
}

TEST(TexnikoSection, TheInvertEndsLieWhereTheGroundMeetsTheLoweredEmbankment)
{
    auto p = Embankment();
    auto g = LevelGround(92);
    vcTVector2 L{}, R{};
    ASSERT_TRUE(BottomFromGround(*p, *g, H0, 0, 0, L, R));
    EXPECT_NEAR(L.X, -25.5, 1e-9);
    EXPECT_NEAR(L.Y, 92, 1e-9);
    EXPECT_NEAR(R.X, 25.5, 1e-9);
    EXPECT_NEAR(R.Y, 92, 1e-9);
    EXPECT_NEAR(InvertSlope(L, R), 0, 1e-12);
    EXPECT_NEAR(InvertAxisLevel(L, R), 92, 1e-9);
    ExpectEmbankmentUnchanged(*p);

    // A head in cut takes the embankment's end on its side, level with the
    // other end.
    ASSERT_TRUE(BottomFromGround(*p, *g, H0, 1, 0, L, R));
    EXPECT_EQ(L.X, -30);
    EXPECT_NEAR(L.Y, 92, 1e-9);
    ASSERT_TRUE(BottomFromGround(*p, *g, H0, 0, 1, L, R));
    EXPECT_EQ(R.X, 30);
    EXPECT_NEAR(R.Y, 92, 1e-9);
}

TEST(TexnikoSection, BothHeadsInCutOrNoGroundCrossingFail)
{
    auto p = Embankment();
    struct Case {
        double ground;
        int left, right;
    };
    // Two heads in cut leave no ground crossing to take a level from. Ground at 120 lies above the
    // lowered crown at 99.95, and ground at 50 below the lowered foot at 89.75. Failure sets both
    // ends to NaN.
    for (const Case c : {Case{92, 1, 1}, Case{120, 0, 0}, Case{50, 0, 0}}) {
        auto g = LevelGround(c.ground);
        vcTVector2 L{}, R{};
        EXPECT_FALSE(BottomFromGround(*p, *g, H0, c.left, c.right, L, R)) << c.ground;
        EXPECT_TRUE(std::isnan(L.X) && std::isnan(L.Y) && std::isnan(R.X) && std::isnan(R.Y));
        ExpectEmbankmentUnchanged(*p);
    }
}

TEST(TexnikoSection, TheTopLineStandsTheDesignHeightAboveTheInvertAndMustCrossTwice)
{
    TOrzTexnikoData box;  // 2 m clear, slab 0.07, coping 0.25, margin 0.125
    double h = 0, w = 0;
    ASSERT_TRUE(TexnikoSizes(box, h, w));
    EXPECT_DOUBLE_EQ(h, 2 + 0.07 + 0.25 - 0.125);
    EXPECT_EQ(w, 2);
    TOrzTexnikoData pipe;
    pipe.fTexType = 1;
    pipe.fDiameter = 1.2;
    ASSERT_TRUE(TexnikoSizes(pipe, h, w));
    EXPECT_DOUBLE_EQ(h, 1.2 + 0.07 + 0.25 - 0.125);
    EXPECT_EQ(w, 1.2);
    TOrzTexnikoData other;
    other.fTexType = -1;
    // Type -1 yields no sizes, and the 7 put in beforehand shows that the height is left alone.
    h = w = 7;
    EXPECT_FALSE(TexnikoSizes(other, h, w));
    EXPECT_EQ(h, 7);

    auto p = Embankment();
    const vcTVector2 L{-25.5, 92}, R{25.5, 92};
    vcTVector2 TL{}, TR{};
    ASSERT_TRUE(CalcTop(*p, 2.195, L, R, TL, TR));
    // The top line is sought on the embankment itself, not on the lowered one: 92 + 2.195 = 94.195
    // is met at 30 - 8.39 = 21.61 on either side.
    EXPECT_NEAR(TL.X, -(30 - (94.195 - 90) / 0.5), 1e-9);
    EXPECT_NEAR(TL.Y, 94.195, 1e-9);
    EXPECT_NEAR(TR.X, 30 - (94.195 - 90) / 0.5, 1e-9);
    // Above the embankment, or crossing it beside the axis node, fails.
    for (double tooHigh : {20.0, 8.1}) {
        EXPECT_FALSE(CalcTop(*p, tooHigh, L, R, TL, TR)) << tooHigh;
        EXPECT_TRUE(std::isnan(TL.X) && std::isnan(TR.Y));
    }
}

TEST(TexnikoSection, LevelsAreFoundNearestTheAxisOnTheirSide)
{
    auto p = Embankment();
    vcTVector2 P{};
    ASSERT_TRUE(PranesAtLevel(*p, 95, -1, P));
    EXPECT_NEAR(P.X, -20, 1e-9);
    ASSERT_TRUE(PranesAtLevel(*p, 95, 1, P));
    EXPECT_NEAR(P.X, 20, 1e-9);
    EXPECT_FALSE(PranesAtLevel(*p, 95, 0, P));
    EXPECT_FALSE(PranesAtLevel(*p, 101, -1, P));
    // A level crossed only beside the axis node is refused.
    EXPECT_FALSE(PranesAtLevel(*p, 100.1, 1, P));
}

// Each solver keeps the two quantities it is given and puts both ends on the
// embankment lowered by H0.
TEST(TexnikoSection, EverySolverKeepsItsTwoQuantitiesWithBothEndsOnTheLoweredEmbankment)
{
    struct Case {
        const char* name;
        std::function<bool(TCurve&, vcTVector2&, vcTVector2&)> solve;
        std::function<void(const vcTVector2&, const vcTVector2&)> check;
    };
    // The four values do not quite fit one another: ends at 92.5 and 93.5 lie at X = -24.5 and
    // 22.5, which gives an axis level of about 93.02 and a slope of about 2.13 %. Each pair
    // therefore has its own solution, and the six cases cover the pairs that four quantities
    // allow. The slope goes in as 0.02, while InvertSlope() returns percent, hence the 2 in the
    // checks.
    const double zL = 92.5, zR = 93.5, zA = 93, s = 0.02;
    const Case cases[] = {
        {"left, axis", [&](TCurve& c, vcTVector2& L, vcTVector2& R) { return BottomFromLeftAxis(c, H0, zL, zA, L, R); },
         [&](const vcTVector2& L, const vcTVector2& R) {
             EXPECT_NEAR(L.Y, zL, 1e-9);
             EXPECT_NEAR(InvertAxisLevel(L, R), zA, 1e-9);
         }},
        {"left, right", [&](TCurve& c, vcTVector2& L, vcTVector2& R) { return BottomFromLeftRight(c, H0, zL, zR, L, R); },
         [&](const vcTVector2& L, const vcTVector2& R) {
             EXPECT_NEAR(L.Y, zL, 1e-9);
             EXPECT_NEAR(R.Y, zR, 1e-9);
         }},
        {"left, slope", [&](TCurve& c, vcTVector2& L, vcTVector2& R) { return BottomFromLeftSlope(c, H0, zL, s, L, R); },
         [&](const vcTVector2& L, const vcTVector2& R) {
             EXPECT_NEAR(L.Y, zL, 1e-9);
             EXPECT_NEAR(InvertSlope(L, R), 2, 1e-9);
         }},
        {"axis, right", [&](TCurve& c, vcTVector2& L, vcTVector2& R) { return BottomFromAxisRight(c, H0, zA, zR, L, R); },
         [&](const vcTVector2& L, const vcTVector2& R) {
             EXPECT_NEAR(R.Y, zR, 1e-9);
             EXPECT_NEAR(InvertAxisLevel(L, R), zA, 1e-9);
         }},
        {"axis, slope", [&](TCurve& c, vcTVector2& L, vcTVector2& R) { return BottomFromAxisSlope(c, H0, zA, s, L, R); },
         [&](const vcTVector2& L, const vcTVector2& R) {
             EXPECT_NEAR(InvertAxisLevel(L, R), zA, 1e-9);
             EXPECT_NEAR(InvertSlope(L, R), 2, 1e-9);
         }},
        {"right, slope",
         [&](TCurve& c, vcTVector2& L, vcTVector2& R) { return BottomFromRightSlope(c, H0, zR, s, L, R); },
         [&](const vcTVector2& L, const vcTVector2& R) {
             EXPECT_NEAR(R.Y, zR, 1e-9);
             EXPECT_NEAR(InvertSlope(L, R), 2, 1e-9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Embankment();
        vcTVector2 L{}, R{};
        ASSERT_TRUE(c.solve(*p, L, R));
        EXPECT_LT(L.X, -10);
        EXPECT_GT(R.X, 10);
        // Ties each level to the X found with it, which the two kept quantities alone would not
        // prove.
        EXPECT_NEAR(L.Y, LoweredAt(L.X, H0), 1e-9);
        EXPECT_NEAR(R.Y, LoweredAt(R.X, H0), 1e-9);
        c.check(L, R);
        ExpectEmbankmentUnchanged(*p);
    }
}

TEST(TexnikoSection, SolversThatFindNoCrossingFail)
{
    auto p = Embankment();
    // Recognisable start values, because the failures differ: the two solvers given one end and
    // the axis leave these values alone, while the other two set NaN. A caller must therefore go
    // by the return value. The checks for untouched values have to come before
    // BottomFromLeftRight() overwrites them.
    vcTVector2 L{1, 1}, R{2, 2};
    // The left level lies above the embankment: left and right untouched.
    EXPECT_FALSE(BottomFromLeftAxis(*p, H0, 150, 93, L, R));
    EXPECT_EQ(L.X, 1);
    EXPECT_EQ(R.X, 2);
    EXPECT_FALSE(BottomFromAxisRight(*p, H0, 93, 150, L, R));
    EXPECT_EQ(L.X, 1);
    // Both levels must be found.
    EXPECT_FALSE(BottomFromLeftRight(*p, H0, 92, 150, L, R));
    EXPECT_TRUE(std::isnan(L.X) && std::isnan(R.X));
    // An axis level above the embankment gives no crossing either way.
    EXPECT_FALSE(BottomFromAxisSlope(*p, H0, 150, 0, L, R));
    EXPECT_TRUE(std::isnan(L.Y) && std::isnan(R.Y));
    ExpectEmbankmentUnchanged(*p);
}

}  // namespace
}  // namespace vialtro
