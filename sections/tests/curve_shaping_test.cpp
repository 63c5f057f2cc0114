// The shaping steps of a work line: trim and shape, closed snap shapes
// between and against a line, the snapping look-ups, the cut at a wall, and
// the joins by X range and at a corner.
#include "sections/curve_shaping.h"

#include "curve_fixture.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

using TXY = std::vector<std::pair<double, double>>;

// Corners of lines extended by 1e9 are exact to some 1e-7.
void ExpectNear(const TXY& got, const TXY& expected, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, tol) << i;
        EXPECT_NEAR(got[i].second, expected[i].second, tol) << i;
    }
}

struct TShapeSection : TCurveTestSection {
    TErgasies works;
    TShapeSection()
    {
        works.Defaults();
        TFamilyItem& f = works.Family(6);
        f.TSSide = 4;
        f.FTSOrder = f.LTSOrder = 0;
        f.FTScope = f.LTScope = 0;
        f.TargetJoinWay = 2;
        f.InValidTomes.Clear();
        set.Catalogue = &works;
    }
};

}  // namespace

TEST(TrimAndShape, TrimsTheLineToTheTargetJoinsItAndMakesItsArea)
{
    TShapeSection s;
    TCurve* ground = s.Curve({{0, 0}, {10, 0}}, 0, 1);
    TCurve* work = s.Curve({{3, 1}, {5, -2}, {7, 1}}, 6, 2);
    EXPECT_TRUE(TrimAndShape(*work, *ground, ground, true));
    const double a = 3 + 2.0 / 3, b = 5 + 4.0 / 3;
    ExpectNear(XYs(*ground), {{0, 0}, {a, 0}, {5, -2}, {b, 0}, {10, 0}});
    ExpectNear(XYs(*work), {{a, 0}, {5, -2}, {b, 0}});
    EXPECT_EQ(work->UsedState, 1);
    ASSERT_EQ(s.section.Embada.Count(), 1);
    EXPECT_NEAR(s.section.Embada.GetItem(0)->Embado(), (b - a) * 2 / 2, 1e-9);  // the triangle below

    // A line that does not reach the target is not shaped.
    TCurve* away = s.Curve({{3, 5}, {5, 4}, {7, 5}}, 6, 2);
    EXPECT_FALSE(TrimAndShape(*away, *ground, ground, false));
    EXPECT_EQ(away->UsedState, 0);
}

TEST(ShapeClosed, BetweenTakesTheUpperPartAndAgainstTheLower)
{
    TShapeSection s;
    TCurve* ground = s.Curve({{0, 0}, {10, 0}});
    TCurve* box = s.Curve({{2, -2}, {2, 1}, {6, 1}, {6, -2}});  // open: closed for the join
    EXPECT_TRUE(ShapeClosedBetween(*box, *ground, ground, true));
    EXPECT_EQ(XYs(*ground), (TXY{{0, 0}, {2, 0}, {2, 1}, {6, 1}, {6, 0}, {10, 0}}));
    EXPECT_EQ(XYs(*box), (TXY{{2, -2}, {2, 1}, {6, 1}, {6, -2}}));
    EXPECT_EQ(box->UsedState, 1);
    // Its area item: the box's own outline.
    ASSERT_EQ(s.section.Embada.Count(), 1);
    EXPECT_DOUBLE_EQ(std::fabs(s.section.Embada.GetItem(0)->Embado()), 12);
    EXPECT_EQ(s.section.Embada.GetItem(0)->CurveId, box->id);

    TCurve* ground2 = s.Curve({{0, 0}, {10, 0}});
    TCurve* box2 = s.Curve({{2, -2}, {2, 1}, {6, 1}, {6, -2}});
    EXPECT_TRUE(ShapeClosedAgainst(*box2, *ground2));
    EXPECT_EQ(XYs(*ground2), (TXY{{0, 0}, {2, 0}, {2, -2}, {6, -2}, {6, 0}, {10, 0}}));
    EXPECT_EQ(XYs(*box2), (TXY{{2, -2}, {2, 1}, {6, 1}, {6, -2}}));
}

TEST(Snapping, NextSnappedCurveAndTheClosedShapeThatCrosses)
{
    TShapeSection s;
    TCurve* line = s.Curve({{0, 0}, {10, 0}}, 6, 2);
    TCurve* a = s.Curve({{1, 1}, {2, 2}}, 8, 8);
    TCurve* b = s.Curve({{1, 1}, {2, 2}}, 8, 8);
    TCurve* c = s.Curve({{1, 1}, {2, 2}}, 8, 8);
    for (TCurve* k : {a, b, c}) {
        k->SetSnapTo(1);
        k->Setid2SnapTo(line->id);
    }
    b->UsedState = 1;
    int32_t pos = 0;
    TCurve* found = nullptr;
    ASSERT_TRUE(NextSnappedCurve(s.section, line->id, pos, found));
    EXPECT_EQ(found, a);
    ASSERT_TRUE(NextSnappedCurve(s.section, line->id, pos, found));
    EXPECT_EQ(found, c);
    EXPECT_FALSE(NextSnappedCurve(s.section, line->id, pos, found));

    // Closed shapes of a family: one apart, one crossing (open, closed for
    // the test).
    TCurve* apart = s.Curve({{1, 3}, {1, 4}, {2, 4}, {2, 3}}, 9, 9);
    TCurve* crossing = s.Curve({{4, -1}, {4, 1}, {5, 1}, {5, -1}}, 9, 9);
    apart->SetSnapTo(2);
    crossing->SetSnapTo(2);
    pos = 0;
    ASSERT_TRUE(FindSnapCurveCrossing(s.section, *line, pos, found, 9));
    EXPECT_EQ(found, crossing);
    EXPECT_EQ(crossing->Count(), 4);
    EXPECT_FALSE(FindSnapCurveCrossing(s.section, *line, pos, found, 9));
}

TEST(CutAtWall, CutsOnTheWallsSideWithAStepAlongItsSlope)
{
    TShapeSection s;
    TCurve* wall = s.Curve({{5, -3}, {5, 3}, {6, 3}}, 12, 12);
    wall->SetSide(2);
    wall->OrygEpix = 0;
    wall->KlishToixioy = 300;
    TCurve* line = s.Curve({{0, 0}, {10, 0}});
    EXPECT_TRUE(CutAtWall(*line, *wall));
    ASSERT_EQ(line->Count(), 3);
    EXPECT_EQ(line->GetX(1), 5);
    EXPECT_EQ(line->PList.Last()->IsWhat, 1);
    EXPECT_EQ(line->PList.Last()->IsWhatSide, 2);
    EXPECT_NEAR(std::fabs(line->PList.Last()->Y()), 0.1, 1e-12);
    EXPECT_EQ(wall->UsedState, 1);

    TCurve* other = s.Curve({{0, 0}, {10, 0}});
    wall->OrygEpix = 1;
    EXPECT_FALSE(CutAtWall(*other, *wall));
    EXPECT_EQ(XYs(*other), (TXY{{0, 0}, {10, 0}}));
}

TEST(JoinTwoCurves, SideBySideConcatenatesLeftLineFirst)
{
    TShapeSection s;
    TCurve* left = s.Curve({{0, 0}, {4, 1}});
    TCurve* right = s.Curve({{5, 1}, {9, 0}});
    TCurve* N = s.Curve({});
    EXPECT_TRUE(JoinTwoCurves(*right, *left, *N, false, 1));
    EXPECT_EQ(XYs(*N), (TXY{{0, 0}, {4, 1}, {5, 1}, {9, 0}}));
    TCurve* M = s.Curve({});
    EXPECT_TRUE(JoinTwoCurves(*left, *right, *M, false, 1));
    EXPECT_EQ(XYs(*M), (TXY{{0, 0}, {4, 1}, {5, 1}, {9, 0}}));
    // Within the other's range: joined into it.
    TCurve* ground = s.Curve({{0, 0}, {10, 0}});
    TCurve* bump = s.Curve({{3, 0}, {5, 2}, {7, 0}});
    TCurve* K = s.Curve({});
    EXPECT_TRUE(JoinTwoCurves(*bump, *ground, *K, false, 1));
    EXPECT_EQ(XYs(*K), (TXY{{0, 0}, {3, 0}, {5, 2}, {7, 0}, {10, 0}}));
}

TEST(JoinAtCorner, EndSegmentsMeetAtTheCorner)
{
    TShapeSection s;
    TCurve* A = s.Curve({{0, 0}, {4, 0}, {5, -0.5}});
    TCurve* B = s.Curve({{7, -0.5}, {8, 1}, {12, 5}});
    B->Ref.Norm.OdoId = 7;
    EXPECT_TRUE(JoinAtCorner(*A, *B, 7));
    ExpectNear(XYs(*A), {{0, 0}, {4, 0}, {7, 0}, {8, 1}, {12, 5}}, 1e-6);
    EXPECT_EQ(A->Point(2).IsWhat, 2);
    EXPECT_EQ(A->Point(2).IsWhatSide, 3);
    EXPECT_EQ(A->Ref.NormSK.OdoId, 7);
    // Asked at another X the first corner is refused and the end segments
    // are tried instead.
    TCurve* C = s.Curve({{0, 0}, {4, 0}, {5, -0.5}});
    TCurve* D = s.Curve({{7, -0.5}, {8, 1}, {12, 5}});
    JoinAtCorner(*C, *D, 3);
    EXPECT_EQ(C->PList.Last()->X(), 12);
    EXPECT_EQ(XYs(*D), (TXY{{7, -0.5}, {8, 1}, {12, 5}}));
}

TEST(JoinBranchesAtCorner, BuildsTheJoinedLineLeavingTheBranches)
{
    TShapeSection s;
    TCurve* A = s.Curve({{0, 0}, {4, 0}, {5, -0.5}});
    TCurve* B = s.Curve({{7, -0.5}, {8, 1}, {12, 5}});
    TCurve* C = s.Curve({{99, 99}});
    JoinBranchesAtCorner(*A, *B, *C, 7, false);
    ExpectNear(XYs(*C), {{0, 0}, {4, 0}, {7, 0}, {8, 1}, {12, 5}}, 1e-6);
    EXPECT_EQ(C->Klados, klSingle);
    EXPECT_EQ(A->Count(), 3);
    EXPECT_EQ(B->Count(), 3);
    // With the flag the end segments themselves: (4,0)-(5,-0.5) and
    // (7,-0.5)-(8,1) meet near X 5.6.
    JoinBranchesAtCorner(*A, *B, *C, 7, true);
    EXPECT_EQ(C->Count(), 6);  // no corner at X 7: both lines whole
}
