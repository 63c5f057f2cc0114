#include "curve_fixture.h"
#include "sections/curve.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TCurveTestSection;
using vialtro::testing::HasText;
using vialtro::testing::ExpectXYNear;
using vialtro::testing::XYs;

using XY = std::vector<std::pair<double, double>>;

namespace {

// The layer at level 0 from 0 to 30 under an outline that dips below it
// twice: above the outline on [2.5, 10.5] and [18.5, 26.5].
struct TTwoDips {
    TCurveTestSection s;
    TCurve* outline;
    TCurve* layer;
    TTwoDips()
    {
        outline = s.Curve({{-5, 1}, {2, 1}, {3, -1}, {10, -1}, {11, 1}, {18, 1}, {19, -1}, {26, -1}, {27, 1}, {35, 1}},
                          -1, -1);
        layer = s.Curve({{0, 0}, {30, 0}}, 6, 5);
    }
};

}  // namespace

TEST(CurveSplit, PiecesAboveTheLimitKeepTheCurvesIdAndUseUpNoId)
{
    TTwoDips k;
    const int32_t idMax = k.s.section.Curves.idMax;
    const int32_t count = k.s.section.Curves.Count();
    TCurveList pieces(false);
    ASSERT_TRUE(k.layer->SplitInMany(k.outline, pieces, 1));
    ASSERT_EQ(pieces.Count(), 2);
    EXPECT_EQ(pieces.GetItem(0), k.layer);
    ExpectXYNear(*pieces.GetItem(0), {{2.5, 0}, {10.5, 0}});
    ExpectXYNear(*pieces.GetItem(1), {{18.5, 0}, {26.5, 0}});
    EXPECT_EQ(pieces.GetItem(1)->id, k.layer->id);
    EXPECT_EQ(pieces.GetItem(1)->fCode, 6);
    EXPECT_EQ(pieces.GetItem(1)->eCode(), 5);
    EXPECT_EQ(k.s.section.Curves.idMax, idMax);
    EXPECT_EQ(k.s.section.Curves.Count(), count + 1);
    EXPECT_TRUE(k.s.set.Texts().empty());
}

TEST(CurveSplit, PiecesBelowTheLimit)
{
    TTwoDips k;
    TCurveList pieces(false);
    ASSERT_TRUE(k.layer->SplitInMany(k.outline, pieces, 2));
    ASSERT_EQ(pieces.Count(), 1);
    ExpectXYNear(*k.layer, {{10.5, 0}, {18.5, 0}});
}

TEST(CurveSplit, CurveWhollyBelowGivesNoPieceAboveAndSaysSo)
{
    TCurveTestSection s;
    TCurve* b = s.Curve({{-1, 1}, {0, 0}, {5, 2}, {10, 0}, {11, 1}}, -1, -1);
    TCurve* a = s.Curve({{0, 0}, {10, 0}}, 6, 5);
    TCurveList pieces(false);
    EXPECT_FALSE(a->SplitInMany(b, pieces, 1));
    EXPECT_EQ(pieces.Count(), 0);
    EXPECT_TRUE(HasText(s, "Η γραμμή \"" + a->GetNameId() + "\" δεν έχει αποδεκτές τομές. Δεν είναι από επάνω από την \"" +
                               b->GetNameId() + "\""));
    TCurveTestSection t;
    TCurve* b2 = t.Curve({{-1, 1}, {0, 0}, {5, 2}, {10, 0}, {11, 1}}, -1, -1);
    TCurve* a2 = t.Curve({{0, 0}, {10, 0}}, 6, 5);
    EXPECT_TRUE(a2->SplitInMany(b2, pieces, 2));
    ExpectXYNear(*a2, {{0, 0}, {10, 0}});
}

TEST(CurveSplit, RefusedWaysAndMissingLimit)
{
    TTwoDips k;
    TCurveList pieces(false);
    EXPECT_FALSE(k.layer->SplitInMany(nullptr, pieces, 1));
    EXPECT_FALSE(k.layer->SplitInMany(k.outline, pieces, 0));
    EXPECT_FALSE(k.layer->SplitInMany(k.outline, pieces, 5));
    EXPECT_EQ(k.layer->Count(), 2);
}

TEST(CurveSplitTrim, CutToTheFirstAndLastCrossing)
{
    TTwoDips k;
    k.layer->ExtentCurve(1e9, 4);
    ASSERT_TRUE(k.layer->TrimToCurveForSplit(*k.outline));
    ExpectXYNear(*k.layer, {{2.5, 0}, {26.5, 0}});
    EXPECT_TRUE(k.layer->FirstTomhOK);
    EXPECT_TRUE(k.layer->LastTomhOK);
    for (const TSecPoint* p : k.layer->PList)
        EXPECT_EQ(p->InOut, 0);
}

TEST(CurveSplitTrim, TooFewPointsOrCrossings)
{
    TCurveTestSection s;
    TCurve* far = s.Curve({{100, 100}, {101, 100}});
    TCurve* one = s.Curve({{0, 0}}, 6, 5);
    EXPECT_FALSE(one->TrimToCurveForSplit(*far));
    EXPECT_TRUE(HasText(s, "Η γραμμή \"" + one->GetNameId() + "\" έχει λιγότερα από 2 σημεία"));
    TCurve* c = s.Curve({{0, 0}, {10, 0}}, 6, 5);
    c->ExtentCurve(1e9, 4);
    EXPECT_FALSE(c->TrimToCurveForSplit(*far));
    EXPECT_TRUE(HasText(s, "Η γραμμή \"" + c->GetNameId() + "\" δεν έχει αρκετές τομές με την"));
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}}));
}

TEST(CurveSplitTrim, RunOfThreeCrossingsWithOneSplittingElementKeepsItsFirstAndLast)
{
    // The outline runs along a wall (curve id 77, family 12) that the layer
    // crosses three times in a row in the middle; the family splits at walls.
    TErgasies catalogue;
    catalogue.Defaults();
    TFamilyItem& f = catalogue.Family(6);
    f.SplitTomes.AddCode(12);
    f.BoundaryfCode = 0;
    TCurveTestSection s;
    s.set.Catalogue = &catalogue;
    TCurve* outline = s.Curve(
        {{-5, -1}, {2, -1}, {3, 1}, {4, -1}, {5, 1}, {6, -1}, {7, 1}, {20, 1}, {21, -1}, {30, -1}}, -1, -1);
    for (int32_t i = 3; i <= 5; ++i) {
        outline->Point(i).fCode = 12;
        outline->Point(i).eId = 77;
    }
    TCurve* layer = s.Curve({{0, 0}, {25, 0}}, 6, 5);
    TCurveList pieces(false);
    ASSERT_TRUE(layer->SplitInMany(outline, pieces, 2));
    // Below the outline: [2.5, 3.5] up to the wall's first crossing and
    // [6.5, 20.5]; the layer lies below the wall's top at 4.5 to 5.5 too, but
    // the run's middle crossing at 4.5 no longer counts, so no piece starts
    // there.
    ASSERT_EQ(pieces.Count(), 2);
    ExpectXYNear(*pieces.GetItem(0), {{2.5, 0}, {3.5, 0}});
    ExpectXYNear(*pieces.GetItem(1), {{6.5, 0}, {20.5, 0}});
}

TEST(CurveSplit, ClosedCurveIsWalkedInACircleWithoutItsClosingPoint)
{
    // The ring starts and ends on the limit at (0, 0). Above the limit the
    // piece runs from its start over the top to (4, 0); below it the walk
    // turns back at the start and runs round past where the closing point
    // was to (4, 0), holding (0, 0) once.
    for (int32_t way : {1, 2}) {
        TCurveTestSection s;
        TCurve* b = s.Curve({{-5, 0}, {10, 0}}, -1, -1);
        TCurve* ring = s.Curve({{0, 0}, {0, 1}, {4, 1}, {4, -1}, {0, -1}, {0, 0}}, 6, 5);
        TCurveList pieces(false);
        ASSERT_TRUE(ring->SplitInMany(b, pieces, way)) << way;
        ASSERT_EQ(pieces.Count(), 1) << way;
        if (way == 1)
            ExpectXYNear(*ring, {{0, 0}, {0, 1}, {4, 1}, {4, 0}});
        else
            ExpectXYNear(*ring, {{0, 0}, {0, -1}, {4, -1}, {4, 0}});
    }
}

TEST(CurveSplit, CircleWalkThatNeverLeavesTheRingStopsWithNoPiece)
{
    // The ring's crossing at (4, 0) is with a splitting element at the end
    // of the limit and is dropped, so the walk enters the ring at (0, 0) and
    // would go round it for ever: it stops where it has been.
    TErgasies catalogue;
    catalogue.Defaults();
    catalogue.Family(6).SplitTomes.AddCode(12);
    catalogue.Family(6).BoundaryfCode = 0;
    for (int32_t way : {1, 2}) {
        TCurveTestSection s;
        s.set.Catalogue = &catalogue;
        TCurve* b = s.Curve({{-5, 0}, {2, 0}, {10, 0}}, -1, -1);
        b->Point(2).fCode = 12;
        b->Point(2).eId = 40;
        TCurve* ring = s.Curve({{0, 0}, {0, 1}, {4, 1}, {4, -1}, {0, -1}, {0, 0}}, 6, 5);
        TCurveList pieces(false);
        EXPECT_FALSE(ring->SplitInMany(b, pieces, way)) << way;
        EXPECT_EQ(pieces.Count(), 0);
        EXPECT_TRUE(HasText(s, "δεν έχει αποδεκτές τομές")) << way;
    }
}
