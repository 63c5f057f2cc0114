// The wind-turbine platform: corners from the dimensions and slopes, the
// parameter file's values, and the terrain made from the corners.
#include "terrain/platform_ground.h"

#include "core/error.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

struct TCorner {
    double X, Y, Z;
};

// Want[0] is compared with entry 1, since entry 0 holds the rotation point and is no corner. The
// trace prints the corner's own number, 1 to 6.
void ExpectCorners(const TPlatformGround& P, const std::array<TCorner, 6>& Want)
{
    for (size_t i = 0; i < Want.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(P.p[i + 1].X, Want[i].X, 1e-12);
        EXPECT_NEAR(P.p[i + 1].Y, Want[i].Y, 1e-12);
        EXPECT_NEAR(P.p[i + 1].Z, Want[i].Z, 1e-12);
    }
}

TEST(PlatformGround, DefaultCornersRunClockwiseFromTheTopLeft)
{
    TPlatformGround p;
    p.Calculate();
    // Corners 1 to 3 run left to right along y 5, and 4 to 6 right to left along y -35.
    ExpectCorners(p, {{{-5, 5, 0}, {10, 5, 0}, {25, 5, 0}, {25, -35, 0}, {10, -35, 0}, {-5, -35, 0}}});
    EXPECT_EQ(p.p[0].X, 0);
    EXPECT_EQ(p.p[0].Z, 0);
}

TEST(PlatformGround, AxisAndCrossSlopesLowerTheOuterAndLowerEnds)
{
    // Axis slope 2%: point 2 lies 0.1 above the rotation point, point 5 0.7 below.
    TPlatformGround a;
    a.k = 2;
    a.Calculate();
    // Points 2 and 5 lie 5 above and 35 below the rotation point in y, so 2% gives 5 * 0.02 = 0.1
    // and -35 * 0.02 = -0.7.
    EXPECT_NEAR(a.p[2].Z, 0.1, 1e-12);
    EXPECT_NEAR(a.p[5].Z, -0.7, 1e-12);
    // Left cross slope 2%: points 1 and 6 lie 0.3 below points 2 and 5.
    TPlatformGround c;
    c.kl = 2;
    c.Calculate();
    // Point 1 is 15 to the left of point 2, and 15 * 0.02 = 0.3.
    EXPECT_NEAR(c.p[2].Z - c.p[1].Z, 0.3, 1e-12);
    EXPECT_NEAR(c.p[5].Z - c.p[6].Z, 0.3, 1e-12);
    // Right cross slope on its own: 3 and 4 lower by wr·kr, the axis untouched.
    TPlatformGround r;
    r.kr = 4;
    r.wr = 10;
    r.Calculate();
    // 10 * 0.04 = 0.4, and point 3 moves to x 10 + 10 = 20.
    EXPECT_NEAR(r.p[2].Z - r.p[3].Z, 0.4, 1e-12);
    EXPECT_NEAR(r.p[5].Z - r.p[4].Z, 0.4, 1e-12);
    EXPECT_NEAR(r.p[2].Z, 0, 1e-12);
    EXPECT_NEAR(r.p[3].X, 20, 1e-12);
}

TEST(PlatformGround, TheRotationPointMovesEveryCornerAndTheAngleMovesNone)
{
    TPlatformGround base;
    base.Calculate();
    TPlatformGround p;
    p.xx = 1000.5;
    p.yy = -2000.25;
    p.zz = 101;
    // The expected corners are plain shifts of the base, so a Calculate that turned them by this
    // angle would fail here.
    p.ang = 30;
    p.Calculate();
    for (size_t i = 1; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(p.p[i].X, base.p[i].X + 1000.5);
        EXPECT_DOUBLE_EQ(p.p[i].Y, base.p[i].Y - 2000.25);
        EXPECT_DOUBLE_EQ(p.p[i].Z, base.p[i].Z + 101);
    }
    EXPECT_EQ(p.p[0].X, 1000.5);
    EXPECT_EQ(p.p[0].Y, -2000.25);
    EXPECT_EQ(p.p[0].Z, 101);
}

TEST(PlatformGround, ParameterFileValuesInFileOrder)
{
    TPlatformGround p;
    std::array<double*, 12> fields = PlatformParameters(p);
    // Addresses are compared instead of values, because parameters with equal defaults could be
    // swapped unnoticed.
    double* want[12] = {&p.xx, &p.yy, &p.zz, &p.xo, &p.yo, &p.ang, &p.wl, &p.h, &p.wr, &p.kr, &p.k, &p.kl};
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(fields[i], want[i]) << i;
    std::array<double, 12> v{};
    // Blanks around a number are accepted, and lines after the twelfth are ignored.
    ReadPlatformParameterLines({"1.5", " -2 ", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "extra"}, "a.txt", v);
    EXPECT_EQ(v[0], 1.5);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[11], 12);
}

TEST(PlatformGround, AShortOrBadParameterFileNamesTheLineAndChangesNothing)
{
    struct TCase {
        std::vector<std::string> Lines;
        // The number, counted from 1, of the line the error has to name.
        const char* Line;
    };
    const std::vector<std::string> good = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    // Short inputs fail at the first missing line: 4 after three lines, 1 for none. The three good
    // copies are each spoilt in one line below.
    std::vector<TCase> cases = {{{"1", "2", "3"}, "4"}, {{}, "1"}, {good, ""}, {good, ""}, {good, ""}};
    cases[2].Lines[6] = "7,5";
    cases[2].Line = "7";
    // The last line is the bad one here, so eleven good values have been read before the error and
    // still must not reach the output.
    cases[3].Lines[11] = "nan";
    cases[3].Line = "12";
    // Beyond the range of a double.
    cases[4].Lines[0] = "1e999";
    cases[4].Line = "1";
    for (const TCase& c : cases) {
        std::array<double, 12> v;
        // No line holds -1, so a value written before the error would show.
        v.fill(-1);
        try {
            ReadPlatformParameterLines(c.Lines, "plat.txt", v);
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "no error for line " << c.Line;
        } catch (const EVialtroError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("plat.txt"), std::string::npos) << what;
            EXPECT_NE(what.find(std::string(" ") + c.Line), std::string::npos) << what;
        }
        for (double x : v)
            EXPECT_EQ(x, -1);
    }
}

TEST(PlatformGround, EachCreatedTerrainHasSevenPointsTheFirstDisabled)
{
    TTerrainSet set{nullptr};
    TPlatformGround p;
    p.xx = 100;
    p.zz = 50;
    p.Calculate();
    TTerrain& a = CreatePlatformTerrain(set, p);
    // The first terrain is still read through its reference after this call, so adding a terrain
    // to the set must not move the earlier ones.
    TTerrain& b = CreatePlatformTerrain(set, p);
    ASSERT_EQ(set.Terrains.size(), 2u);
    for (TTerrain* t : {&a, &b}) {
        ASSERT_EQ(t->PointCount(), 7);
        EXPECT_FALSE(t->PointList[0].GetEnabled());
        for (int i = 1; i < 7; ++i)
            EXPECT_TRUE(t->PointList[static_cast<size_t>(i)].GetEnabled()) << i;
        EXPECT_EQ(t->PointList[0].FX, 100);
        EXPECT_EQ(t->PointList[0].FZ, 50);
        // Corner 4 is (25, -35, 0) by default; shifted by 100 in x and 50 in z it becomes (125,
        // -35, 50).
        EXPECT_EQ(t->PointList[4].FX, 125);
        EXPECT_EQ(t->PointList[4].FY, -35);
        EXPECT_EQ(t->PointList[4].FZ, 50);
    }
    EXPECT_NE(&a, &b);
}

}  // namespace
}  // namespace vialtro
