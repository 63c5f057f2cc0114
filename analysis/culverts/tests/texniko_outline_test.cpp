#include "analysis/culverts/texniko_outline.h"

#include "analysis/culverts/texniko_record.h"
#include "document/project.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

void ExpectAt(const vcTVector2& p, double x, double y)
{
    EXPECT_NEAR(p.X, x, 1e-9);
    EXPECT_NEAR(p.Y, y, 1e-9);
}

// A culvert along the X axis, centred at the origin, 2 m wide: top ends
// at ±21.61, invert ends at ±25.5, both heads in fill.
TOrzTexnikoData AlongX()
{
    TOrzTexnikoData d;
    d.fState.fCenter = {0, 0};
    d.fState.fTopL = {-21.61, 0, 94.2};
    d.fState.fTopR = {21.61, 0, 94.2};
    d.fState.fBottomL = {-25.5, 0, 92};
    d.fState.fBottomR = {25.5, 0, 92};
    return d;
}

TEST(TexnikoOutline, HeadsInFillGetWingsFlaredDownToTheToeLineWithEndReturns)
{
    TOrzTexnikoData d = AlongX();
    ASSERT_TRUE(CalcHeads(d, 2, nullptr, nullptr));
    const TOrzTexnikoState& s = d.fState;
    ExpectAt(s.fFront[2], -21.61, 1);
    ExpectAt(s.fBack[2], -21.61, -1);
    ExpectAt(s.fFront[3], 21.61, 1);
    ExpectAt(s.fBack[3], 21.61, -1);
    ASSERT_TRUE(CalcWings(d));
    // 45 degree wings run 3.89 m outwards and as far sideways.
    ExpectAt(s.fBack[4], 25.5, -4.89);
    ExpectAt(s.fFront[4], 25.5, 4.89);
    ExpectAt(s.fBack[5], 25.5, -6.39);
    ExpectAt(s.fFront[5], 25.5, 6.39);
    ExpectAt(s.fBack[1], -25.5, -4.89);
    ExpectAt(s.fFront[1], -25.5, 4.89);
    ExpectAt(s.fBack[0], -25.5, -6.39);
    ExpectAt(s.fFront[0], -25.5, 6.39);
}

TEST(TexnikoOutline, ASkewedHeadLineCutsTheBodySides)
{
    TOrzTexnikoData d = AlongX();
    d.fPhiR = 30;
    ASSERT_TRUE(CalcHeads(d, 2, nullptr, nullptr));
    // The head line through the right top end turned by -30 degrees.
    const double t = std::tan(30 * M_PI / 180);
    ExpectAt(d.fState.fFront[3], 21.61 + t, 1);
    ExpectAt(d.fState.fBack[3], 21.61 - t, -1);
    // A head line along the body is parallel to its sides: no corner.
    TOrzTexnikoData p = AlongX();
    p.fPhiL = 90;
    EXPECT_FALSE(CalcHeads(p, 2, nullptr, nullptr));
    TOrzTexnikoData k = AlongX();
    k.fState.fRightSideType = 2;
    EXPECT_FALSE(CalcHeads(k, 2, nullptr, nullptr));
}

TEST(TexnikoOutline, HeadsInCutEndOnTheDeckEdgesWithGratings)
{
    TProject project;
    TRoad road(&project);
    sight::test::PlainOptions(road);
    sight::test::BuildRoad(road, {{0, 0}, {500, 0}});  // deck edges 4.5 m either side
    const TParLine* left = road.ParLineByID(-101);
    const TParLine* right = road.ParLineByID(101);
    ASSERT_TRUE(left && right);
    TOrzTexnikoData d;
    d.fKmPos = 250;
    d.fState.fCenter = {250, 0};
    d.fState.fTopL = {250, 3, 100};  // across the road from its left to its right
    d.fState.fTopR = {250, -3, 100};
    d.fState.fLeftSideType = d.fState.fRightSideType = 1;
    ASSERT_TRUE(CalcHeads(d, 2, left, right));
    const TOrzTexnikoState& s = d.fState;
    ExpectAt(s.fFront[3], 251, -4.5);
    ExpectAt(s.fBack[3], 249, -4.5);
    ExpectAt(s.fFront[2], 251, 4.5);
    ExpectAt(s.fBack[2], 249, 4.5);
    ASSERT_TRUE(CalcWings(d));
    ExpectAt(s.fFront[4], 251, -6);
    ExpectAt(s.fFront[5], 251, -6);
    ExpectAt(s.fBack[5], 249, -6);
    ExpectAt(s.fFront[0], 251, 6);
    ExpectAt(s.fBack[1], 249, 6);
    // Without the deck edge line a head in cut fails.
    EXPECT_FALSE(CalcHeads(d, 2, left, nullptr));
}

TEST(TexnikoOutline, TheProvisionalRectangleAndTheStoredTopEnds)
{
    TOrzTexnikoData d;
    d.fState.fCenter = {10, 10};
    d.fState.fTopL = {10, 15, NAN};
    d.fState.fTopR = {10, 5, NAN};
    ProvisionalOutline(d, 3);
    for (int i = 0; i < 3; ++i) {
        ExpectAt(d.fState.fFront[i], 11.5, 15);
        ExpectAt(d.fState.fBack[i], 8.5, 15);
        ExpectAt(d.fState.fFront[i + 3], 11.5, 5);
        ExpectAt(d.fState.fBack[i + 3], 8.5, 5);
    }
    StoreTop(d, {-4, 101}, {6, 102});
    EXPECT_NEAR(d.fState.fTopL.X, 10, 1e-12);
    EXPECT_NEAR(d.fState.fTopL.Y, 14, 1e-12);
    EXPECT_EQ(d.fState.fTopL.Z, 101);
    EXPECT_NEAR(d.fState.fTopR.Y, 4, 1e-12);
    EXPECT_EQ(d.fState.fTopR.Z, 102);
}

}  // namespace
}  // namespace vialtro
