// The free sight space beside a road at height 100 between -5 and 5, and
// the widening of its cut faces.
#include "sections/diatomh.h"
#include "sections/pipeline/sight_clearance.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace vialtro;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

struct SightFixture {
    TDiatomh dia{nullptr};
    explicit SightFixture(const TPoints& tex)
    {
        for (auto [x, y] : tex) {
            dia.Tex()->NewPoint(-1, spPoint, x, y, 0);
            dia.TexPer()->NewPoint(-1, spPoint, x, y, 0);
        }
    }
    TPoints Tex() const
    {
        TPoints p;
        TCurve* t = const_cast<TDiatomh&>(dia).Tex();
        for (int32_t i = 0; i < t->Count(); ++i)
            p.emplace_back(t->Point(i).X(), t->Point(i).Y());
        return p;
    }
};

// A cut: faces of 1:1 rising from the road's edges to 104 at 9, then flat.
const TPoints Cut{{-20, 104}, {-9, 104}, {-5, 100}, {5, 100}, {9, 104}, {20, 104}};

void ExpectPoints(const TPoints& got, const TPoints& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
}

}  // namespace

TEST(SightClearance, FreeSpaceEndsWhereTheFaceRisesThroughTheEyeHeight)
{
    SightFixture f(Cut);
    double free = 0, h = 0;
    bool infinite = true;
    ASSERT_TRUE(FindFreeSpace(f.dia, 2, 1, 1, free, h, infinite));
    EXPECT_DOUBLE_EQ(h, 101);
    EXPECT_NEAR(free, 6, 1e-9);
    EXPECT_FALSE(infinite);
    ASSERT_TRUE(FindFreeSpace(f.dia, 1, -1, 1, free, h, infinite));
    EXPECT_NEAR(free, -6, 1e-9);
}

TEST(SightClearance, ALineThatStaysAtTheEyeHeightLeavesTheSpaceUnlimited)
{
    SightFixture f({{-20, 100}, {0, 100}, {20, 100}});
    double free = 0, h = 0;
    bool infinite = false;
    ASSERT_TRUE(FindFreeSpace(f.dia, 2, 1, 0, free, h, infinite));
    EXPECT_TRUE(infinite);
    EXPECT_EQ(free, -98765);
    // No outline at the observer.
    EXPECT_FALSE(FindFreeSpace(f.dia, 2, 50, 0, free, h, infinite));
    EXPECT_EQ(h, -98765);
}

TEST(SightClearance, AFaceBeyondTheNeededDistanceIsLeftAlone)
{
    SightFixture f(Cut);
    EXPECT_EQ(FixNeededVisibility(f.dia, 2, 1, 1, 5.5, false, 50), 0);
    ExpectPoints(f.Tex(), Cut);
    EXPECT_EQ(FixNeededVisibility(f.dia, 1, 100, 1, 5.5, false, 50), -1);
    EXPECT_EQ(FixNeededVisibility(f.dia, 2, 100, 1, 5.5, false, 50), -2);
}

TEST(SightClearance, TheFaceMovesOutToTheNeededDistanceAndTheOldOneIsKept)
{
    for (int32_t side : {1, 2}) {
        SightFixture f(Cut);
        const int32_t before = f.dia.Curves.Count();
        ASSERT_EQ(FixNeededVisibility(f.dia, side, 1, 1, 8, true, 22), 1) << side;
        // The crossing at 6, a berm at the eye height to 8, the face moved
        // out by 2.
        if (side == 2)
            ExpectPoints(f.Tex(), {{-20, 104}, {-9, 104}, {-5, 100}, {5, 100}, {6, 101}, {8, 101}, {11, 104}, {22, 104}});
        else
            ExpectPoints(f.Tex(),
                         {{-22, 104}, {-11, 104}, {-8, 101}, {-6, 101}, {-5, 100}, {5, 100}, {9, 104}, {20, 104}});
        ASSERT_EQ(f.dia.Curves.Count(), before + 1);
        const TCurve* old = f.dia.Curves[f.dia.Curves.Count() - 1];
        EXPECT_EQ(old->eCode(), 22);
        EXPECT_EQ(old->Count(), 3);
    }
}

TEST(SightClearance, AFaceRisingFromARoadAtTheEyeHeightIsNotMissed)
{
    // Eye on the road itself (dh 0): the walk starts at the road's edge, at
    // the eye height, and the cut face rises straight from it.
    SightFixture f(Cut);
    double free = 0, h = 0;
    bool infinite = true;
    ASSERT_TRUE(FindFreeSpace(f.dia, 2, 1, 0, free, h, infinite));
    EXPECT_DOUBLE_EQ(h, 100);
    EXPECT_NEAR(free, 5, 1e-9);
    EXPECT_FALSE(infinite);
    ASSERT_TRUE(FindFreeSpace(f.dia, 1, -1, 0, free, h, infinite));
    EXPECT_NEAR(free, -5, 1e-9);
    EXPECT_FALSE(infinite);

    for (int32_t side : {1, 2}) {
        SightFixture g(Cut);
        const int32_t before = g.dia.Curves.Count();
        ASSERT_EQ(FixNeededVisibility(g.dia, side, 1, 0, 8, true, 22), 1) << side;
        // A berm on the road's level from its edge to 8, the face moved out
        // by 3, no point doubled at the edge.
        if (side == 2)
            ExpectPoints(g.Tex(), {{-20, 104}, {-9, 104}, {-5, 100}, {5, 100}, {8, 100}, {12, 104}, {23, 104}});
        else
            ExpectPoints(g.Tex(), {{-23, 104}, {-12, 104}, {-8, 100}, {-5, 100}, {5, 100}, {9, 104}, {20, 104}});
        ASSERT_EQ(g.dia.Curves.Count(), before + 1);
        EXPECT_EQ(g.dia.Curves[g.dia.Curves.Count() - 1]->Count(), 3) << side;
    }
}
