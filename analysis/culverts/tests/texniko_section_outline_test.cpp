/*
 * Checks the section outline derived from a culvert: top line, slabs, coping marks, ground and
 * embankment pieces. Culvert() builds one structure whose plan X doubles as section X, and the
 * tests vary its level, type and curves, because SectionOutline() takes the stored top ends at
 * level 3 but derives them from the invert at levels 0 to 2.
 */
#include "analysis/culverts/texniko_section_outline.h"

#include "analysis/culverts/texniko_record.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TOrzTexnikoData Culvert(int level)
{
    TOrzTexnikoData d;
    d.fState.fCenter = {0, 0};
    d.fState.fBottomL = {-10, 0, 50};
    d.fState.fBottomR = {12, 0, 49};
    d.fState.fTopL = {-8, 0, 52.3};
    d.fState.fTopR = {9, 0, 51.4};
    d.fState.fCalcLevel = level;
    d.fState.fRightSideType = 1;
    d.fPranes = {{-30, 0}, {-10, 51}, {0, 60}, {10, 51}, {30, 0}};
    d.fGround = {{-70, 49.5}, {70, 48.5}};
    return d;
}

TEST(TexnikoSectionOutline, BelowLevelThreeTheTopLineStandsTheDesignHeightAboveTheInvert)
{
    // This is 2.195: clear height 2, slab 0.07 and coping 0.25, less the 0.125 margin. The left
    // top then stands at 52.195, distinct from the stored 52.3.
    const double t = 2 + 0.07 + 0.25 - 0.125;
    for (int level : {0, 1, 2}) {
        const TTexnikoSectionOutline o = SectionOutline(Culvert(level));
        EXPECT_DOUBLE_EQ(o.TL.X, -10);
        EXPECT_DOUBLE_EQ(o.TL.Y, 50 + t);
        EXPECT_DOUBLE_EQ(o.TR.X, 12);
        EXPECT_DOUBLE_EQ(o.TR.Y, 49 + t);
    }
    const TTexnikoSectionOutline o = SectionOutline(Culvert(3));
    EXPECT_DOUBLE_EQ(o.TL.X, -8);
    EXPECT_DOUBLE_EQ(o.TL.Y, 52.3);
    EXPECT_DOUBLE_EQ(o.TR.Y, 51.4);
    // A pipe stands its diameter high.
    TOrzTexnikoData pipe = Culvert(1);
    pipe.fTexType = 1;
    pipe.fDiameter = 1;
    EXPECT_DOUBLE_EQ(SectionOutline(pipe).TL.Y, 50 + 1 + 0.07 + 0.25 - 0.125);
}

TEST(TexnikoSectionOutline, SlabsCopingMarksGroundAndEmbankmentPieces)
{
    const TTexnikoSectionOutline o = SectionOutline(Culvert(3));
    EXPECT_DOUBLE_EQ(o.BottomSlab[2].Y, 49 - 0.07);
    // The coping's top is at 52.425. Going down 0.25 gives the slab's upper side at 52.175, and
    // 0.07 more its lower side at 52.105.
    EXPECT_DOUBLE_EQ(o.TopSlab[0].Y, 52.3 + 0.125 - 0.25 - 0.07);
    EXPECT_DOUBLE_EQ(o.TopSlab[3].Y, 52.3 + 0.125 - 0.25);
    EXPECT_DOUBLE_EQ(o.H0Line[1].Y, 49 + 0.25);
    // The right head lies in cut: no coping mark there.
    EXPECT_TRUE(o.LeftCoping);
    EXPECT_FALSE(o.RightCoping);
    EXPECT_DOUBLE_EQ(o.LeftCopingMark[1].Y, 52.3 + 0.125);
    ASSERT_EQ(o.Terrain.size(), 2u);
    EXPECT_DOUBLE_EQ(o.Terrain[0].Y, 49.5 + 0.3);
    EXPECT_DOUBLE_EQ(o.Ground[0].Y, 49.5);
    // Neighbouring pieces share their joints, so five embankment points fill pieces of 2, 3 and at
    // least 2.
    EXPECT_EQ(o.PranesFirst.size(), 2u);
    EXPECT_EQ(o.PranesMiddle.size(), 3u);
    EXPECT_DOUBLE_EQ(o.PranesLast[1].X, 30);
    // Without curves those parts are empty; the structure is there.
    TOrzTexnikoData bare = Culvert(3);
    bare.fPranes.clear();
    bare.fGround.clear();
    const TTexnikoSectionOutline b = SectionOutline(bare);
    EXPECT_TRUE(b.PranesMiddle.empty() && b.Ground.empty());
    EXPECT_DOUBLE_EQ(b.TopLine[1].Y, 51.4);
}

}  // namespace
}  // namespace vialtro
