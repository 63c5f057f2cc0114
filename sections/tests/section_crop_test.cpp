#include "curve_fixture.h"
#include "sections/diatomh.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::HasText;
using vialtro::testing::TCurveTestSection;
using vialtro::testing::ExpectXYNear;
using vialtro::testing::XYs;

using XY = std::vector<std::pair<double, double>>;

namespace {

bool Holds(const TDiatomh& d, const TCurve* c) { return d.Curves.IndexOf(c) >= 0; }

}  // namespace

TEST(SectionCrop, RightSideAtTheAxisEndsEachWorkCurveWithAStubAndRemovesWhatLiesBeyond)
{
    TCurveTestSection s;
    TCurve* ground = s.Curve({{-20, 1}, {20, 1}}, 2, 1);
    TCurve* outline = s.section.FysPer();
    outline->NewPoint(-1, spPoint, -20, 1, 0);
    outline->NewPoint(-1, spPoint, 20, 1, 0);
    TCurve* pavement = s.Curve({{-5, 0}, {5, 0}}, 6, 5);   // above the design line: stub down
    TCurve* below = s.Curve({{-5, -1}, {5, -1}}, 4, 7);    // below it: stub up
    TCurve* drawingRight = s.Curve({{2, 0}, {4, 1}}, 5, 9);
    TCurve* drawingAcross = s.Curve({{-2, 0}, {4, 1}}, 5, 9);
    TCurve* leftOnly = s.Curve({{-8, -2}, {-3, -2}}, 4, 7);
    const XY groundBefore = XYs(*ground), outlineBefore = XYs(*outline);
    s.section.CropDiatomh(2, 0);
    ExpectXYNear(*pavement, {{-5, 0}, {0, 0}, {0, -0.01}});
    ExpectXYNear(*below, {{-5, -1}, {0, -1}, {0, -0.99}});
    EXPECT_FALSE(Holds(s.section, drawingRight));
    ASSERT_TRUE(Holds(s.section, drawingAcross));
    EXPECT_EQ(XYs(*drawingAcross), (XY{{-2, 0}, {4, 1}}));
    EXPECT_EQ(XYs(*leftOnly), (XY{{-8, -2}, {-3, -2}}));
    EXPECT_EQ(XYs(*ground), groundBefore);
    EXPECT_EQ(XYs(*outline), outlineBefore);
    EXPECT_EQ(s.section.CurveByEKSCount(2, 0, 0), 1);  // the empty design line stays
    EXPECT_TRUE(s.set.Texts().empty());
}

TEST(SectionCrop, LeftSideRemovesWhatLiesLeftAndCutsTheFirstEnd)
{
    TCurveTestSection s;
    TCurve* pavement = s.Curve({{-5, 0}, {5, 0}}, 6, 5);
    TCurve* leftOnly = s.Curve({{-8, -2}, {-3, -2}}, 4, 7);
    s.section.CropDiatomh(1, 1);
    ExpectXYNear(*pavement, {{1, -0.01}, {1, 0}, {5, 0}});
    EXPECT_FALSE(Holds(s.section, leftOnly));
}

TEST(SectionCrop, DesignLineStubFollowsTheGroundOutline)
{
    TCurveTestSection s;
    // The ground outline, above the line at the cut.
    s.section.FysPer()->NewPoint(-1, spPoint, -20, 3, 0);
    s.section.FysPer()->NewPoint(-1, spPoint, 20, 3, 0);
    TCurve* design = s.Curve({{-5, 0}, {5, 0}}, 1, 2);
    s.section.CropDiatomh(2, 2);
    ExpectXYNear(*design, {{-5, 0}, {2, 0}, {2, 0.01}});
    EXPECT_TRUE(s.set.Texts().empty());
}

TEST(SectionCrop, DesignLineWithoutAGroundHeightAtTheCutIsReported)
{
    TCurveTestSection s;
    // The ground outline ends before the cut.
    s.section.FysPer()->NewPoint(-1, spPoint, -20, 3, 0);
    s.section.FysPer()->NewPoint(-1, spPoint, 1, 3, 0);
    TCurve* design = s.Curve({{-5, 0}, {5, 0}}, 1, 2);
    s.section.CropDiatomh(2, 2);
    EXPECT_DOUBLE_EQ(design->GetX(design->Count() - 1), 2);
    EXPECT_TRUE(HasText(s, "Error in Tex"));
    EXPECT_EQ(s.set.Errors.Item(0)->Msg.Owner, &s.section);
}

TEST(SectionCrop, DesignLineOverLowerGroundGetsItsStubDown)
{
    TCurveTestSection s;
    s.section.FysPer()->NewPoint(-1, spPoint, -20, -3, 0);
    s.section.FysPer()->NewPoint(-1, spPoint, 20, -3, 0);
    TCurve* design = s.Curve({{-5, 0}, {5, 0}}, 1, 2);
    s.section.CropDiatomh(1, -2);
    ExpectXYNear(*design, {{-2, -0.01}, {-2, 0}, {5, 0}});
}
