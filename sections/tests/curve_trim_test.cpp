#include "curve_fixture.h"
#include "sections/curve.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TCurveTestSection;
using vialtro::testing::HasText;
using vialtro::testing::XYs;

using XY = std::vector<std::pair<double, double>>;

TEST(CurveTrim, SearchOrdersByTheirPlaceOnTheCurveProperOrTheExtension)
{
    // The line meets the limit only on its extensions: at -3 before its
    // first point and at 12 after its last.
    struct Case {
        int32_t order;
        bool found;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}};
    for (const Case& k : cases) {
        TCurveTestSection s;
        TCurve* lim = s.Curve({{-3, -1}, {-3, 1}, {12, 1}, {12, -1}});
        TCurve* c = s.Curve({{0, 0}, {10, 0}});
        c->ExtentCurve(5, 1);
        EXPECT_EQ(c->TrimCurve(*lim, 1, k.order, 0, -1, -1, false), k.found) << k.order;
        if (k.found)
            EXPECT_EQ(XYs(*c), (XY{{-3, 0}, {10, 0}})) << k.order;
        else
            EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}})) << k.order;  // the extension removed
    }
}

TEST(CurveTrim, InwardSearchStopsAtTheFirstCrossingMetEvenOnTheExtension)
{
    TCurveTestSection s;
    TCurve* lim = s.Curve({{12, -1}, {12, 1}});
    TCurve* c = s.Curve({{0, 0}, {10, 0}});
    c->ExtentCurve(5, 4);
    EXPECT_FALSE(c->TrimCurve(*lim, 1, 0, 0, -1, -1, true));
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}, {15, 0}}));  // the first end's extension removed
    EXPECT_TRUE(HasText(s, "Το πρώτο τμήμα της \"" + c->GetNameId() + "\" δεν τέμνει την"));
}

TEST(CurveTrim, DepthOneRefusesACrossingBeyondTheSecondOwnPoint)
{
    for (int32_t depth : {1, 0, 2}) {
        TCurveTestSection s;
        TCurve* lim = s.Curve({{15, -1}, {15, 1}});
        TCurve* c = s.Curve({{0, 0}, {10, 0}, {20, 0}});
        const bool ok = c->TrimCurve(*lim, 1, 0, 0, depth, -1, false);
        EXPECT_EQ(ok, depth != 1) << depth;
        if (ok)
            EXPECT_EQ(XYs(*c), (XY{{15, 0}, {20, 0}})) << depth;
        else
            EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}, {20, 0}})) << depth;
    }
    // A crossing at the second own point itself is within depth 1.
    TCurveTestSection s;
    TCurve* lim = s.Curve({{10, -1}, {10, 1}});
    TCurve* c = s.Curve({{0, 0}, {10, 0}, {20, 0}});
    EXPECT_TRUE(c->TrimCurve(*lim, 1, 0, 0, 1, -1, false));
    EXPECT_EQ(XYs(*c), (XY{{10, 0}, {20, 0}}));
}

TEST(CurveTrim, OnceCrossedCurveNeedsTwoCrossingsForBothEndsButOneForTheLast)
{
    TCurveTestSection s;
    TCurve* lim = s.Curve({{8, -1}, {8, 1}});
    lim->SeteCode(1);
    TCurve* c = s.Curve({{0, 0}, {10, 0}});
    c->ExtentCurve(1e9, 4);
    EXPECT_FALSE(c->TrimCurve(*lim, 4, 4, 4, -1, -1, true));
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}}));
    EXPECT_TRUE(HasText(s, "Η γραμμή \"" + c->GetNameId() + "\" δεν έχει αρκετές τομές με την \"" + lim->GetName() +
                               "\"."));
    c->ExtentCurve(1e9, 4);
    EXPECT_TRUE(c->TrimCurve(*lim, 2, 4, 4, -1, -1, true));
    ASSERT_EQ(c->Count(), 3);  // the first end keeps its extension
    EXPECT_LT(c->GetX(0), -1e8);
    EXPECT_EQ(c->Point(1).X(), 0);
    EXPECT_DOUBLE_EQ(c->GetX(2), 8);
    EXPECT_TRUE(c->FirstTomhOK);
    EXPECT_TRUE(c->LastTomhOK);
}

TEST(CurveTrim, FirstEndOnlyLeavesTheLastEndAndItsExtension)
{
    TCurveTestSection s;
    TCurve* lim = s.Curve({{-4, -1}, {-4, 1}, {14, 1}, {14, -1}});
    TCurve* c = s.Curve({{0, 0}, {10, 0}});
    c->ExtentCurve(10, 4);
    EXPECT_TRUE(c->TrimCurve(*lim, 1, 4, 4, -1, -1, false));
    EXPECT_TRUE(c->LastTomhOK);
    EXPECT_EQ(XYs(*c), (XY{{-4, 0}, {10, 0}, {20, 0}}));
}

TEST(CurveTrim, CutInsideASegmentMovesItsEndAndAtAPointKeepsIt)
{
    TCurveTestSection s;
    TCurve* inside = s.Curve({{5, -1}, {5, 1}});
    TCurve* c = s.Curve({{0, 0}, {4, 0}, {10, 0}});
    EXPECT_TRUE(c->TrimCurve(*inside, 2, 0, 0, -1, -1, false));
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {4, 0}, {5, 0}}));
    TCurve* at = s.Curve({{4, -1}, {4, 1}});
    TCurve* d = s.Curve({{0, 0}, {4, 0}, {10, 0}});
    EXPECT_TRUE(d->TrimCurve(*at, 2, 0, 0, -1, -1, false));
    EXPECT_EQ(XYs(*d), (XY{{0, 0}, {4, 0}}));
}

TEST(CurveTrim, OnePointCurveIsReportedAndSilentWithoutErrors)
{
    TCurveTestSection s;
    TCurve* lim = s.Curve({{5, -1}, {5, 1}});
    TCurve* c = s.Curve({{0, 0}});
    EXPECT_FALSE(c->TrimCurve(*lim, 4, 4, 4, -1, -1, false));
    EXPECT_TRUE(s.set.Texts().empty());
    EXPECT_FALSE(c->TrimCurve(*lim, 4, 4, 4, -1, -1, true));
    EXPECT_TRUE(HasText(s, "Η γραμμή \"" + c->GetNameId() + "\" έχει λιγότερα από 2 σημεία."));
    EXPECT_FALSE(c->TrimCurve(*lim, 4));
    EXPECT_EQ(s.set.Texts().size(), 2u);
}

TEST(CurveTrimByFamily, DesignLineCutAtTheGroundOnItsExtensions)
{
    TCurveTestSection s;
    TCurve* ground = s.Curve({{-10, 5}, {0, -5}, {10, -5}, {20, 5}}, 2, 1);
    TCurve* line = s.Curve({{0, 0}, {10, 0}}, 1, 2);
    line->ExtentCurve(1e9, 4);
    ASSERT_TRUE(line->TrimCurve(*ground, 4));
    const XY got = XYs(*line);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].first, -5, 1e-9);
    EXPECT_NEAR(got[1].first, 15, 1e-9);
    for (const TSecPoint* p : line->PList) {
        EXPECT_EQ(p->InOut, 0);
        EXPECT_EQ(p->Tomh, -1);
    }
}

TEST(CurveTrimByFamily, FamilyRulesAndRefusedCrossingKindsSteerTheCut)
{
    TErgasies catalogue;
    catalogue.Defaults();
    TFamilyItem& f = catalogue.Family(6);
    f.FTSOrder = 0;
    f.LTSOrder = 0;
    f.FTScope = 0;
    f.LTScope = 0;
    f.TSSide = 4;
    f.InValidTomes.AddCode(12);
    TCurveTestSection s;
    s.set.Catalogue = &catalogue;
    TCurve* outline = s.Curve({{2, -1}, {2, 1}, {3, 1}, {3, -1}, {8, -1}, {8, 1}}, -1, -1);
    outline->Point(1).fCode = 12;  // the crossing at 2 lies on a wall's part of the outline
    TCurve* layer = s.Curve({{0, 0}, {10, 0}}, 6, 5);
    EXPECT_EQ(layer->GetFirstTOrder(), 0);
    ASSERT_TRUE(layer->TrimCurve(*outline, 4));
    const XY got = XYs(*layer);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].first, 3, 1e-9);
    EXPECT_NEAR(got[1].first, 8, 1e-9);
}

TEST(CurveTrimByFamily, EveryFailureRemovesTheExtensionOnTheTrimSide)
{
    TCurveTestSection s;
    TCurve* far = s.Curve({{100, 100}, {101, 100}});
    TCurve* c = s.Curve({{0, 0}, {10, 0}}, 6, 5);
    c->ExtentCurve(1e9, 4);
    EXPECT_FALSE(c->TrimCurve(*far, 4));
    EXPECT_EQ(XYs(*c), (XY{{0, 0}, {10, 0}}));
    EXPECT_TRUE(HasText(s, "δεν έχει αρκετές τομές με την"));
}
