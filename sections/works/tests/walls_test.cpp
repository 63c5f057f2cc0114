// Walls, fillings, foundations, barriers, drawings and the roadway outline
// in the computation; the automatic wall of a wall table; the parameters
// of imported curves.
#include "sections/works/walls.h"

#include "core/program_settings.h"
#include "sections/land_take.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/libraries/toixio_matrix.h"
#include "sections/works/join_by_ends.h"
#include "sections/works/tests/works_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// Work code given to the wall curves built by hand here and to those added from a table.
constexpr int32_t WallWork = 11;

void ExpectXY(const TXY& got, const TXY& want)
{
    // A failed ASSERT leaves this helper and not the calling test, but it does keep the loop from
    // indexing past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << "point " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << "point " << i;
    }
}

TXY RecXY(const TAutoToixioRec& r)
{
    TXY pts;
    for (size_t i = 0; i < r.X.size(); ++i)
        pts.emplace_back(r.X[i], r.Y[i]);
    return pts;
}

// The program-wide reversal switched for one test.
struct Reversed {
    // The member initialiser runs before the constructor's body, so the previous setting is saved
    // before it is overwritten.
    bool old = WallsReversed;
    explicit Reversed(bool on) { WallsReversed = on; }
    ~Reversed() { WallsReversed = old; }
};

// A design line at 10 over a ground at groundY (fill below it, cut above),
// not computed, and a table of one wall type.
struct WallFixture : TWorksSection {
    TToixioMatrix table;
    explicit WallFixture(double groundY)
    {
        SetXY(dia->Fys(), {{-30, groundY}, {30, groundY}});
        SetXY(dia->Tex(), {{-10, 10}, {10, 10}});
        // In order: total height 3, stem height 2.5, stem width 0.3 at the top and 0.6 at the
        // base, toe 0.5, heel 1.5, footing edge 0.4 and the footing's rise to the stem 0.1. The
        // heights add up: 0.4 + 0.1 + 2.5 = 3.
        table.NewToixioItem(3, 2.5, 0.3, 0.6, 0.5, 1.5, 0.4, 0.1);
    }
    // Computes the wall's outline without adding a curve to the section. The kind (1 fill, 0 cut)
    // and the side of the layout (1 left, 2 right) come back through the references.
    TAutoToixioRec Wall(double xpos, int32_t& kind, int32_t& side, double margin = 0)
    {
        TAutoToixioRec r;
        EXPECT_TRUE(CalcAutoToixio(*dia, &table, r, kind, side, xpos, margin));
        return r;
    }
};

}  // namespace

TEST(AutoWalls, FillWallRightOfTheAxisIsBuiltHeelFirstThroughTheDesignOutline)
{
    Reversed r(false);
    WallFixture f(6);
    int32_t kind, side;
    const TAutoToixioRec w = f.Wall(8, kind, side);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(side, 2);
    EXPECT_EQ(w.Hact, 3);
    EXPECT_EQ(w.H, 3);
    // The top lies on the design line at 10 and the foot at 10 - 3 = 7, whatever the ground's 6.
    // From the clicked 8 the stem's top reaches 8.3; the base starts at 8.3 - 0.6 = 7.7, the heel
    // at 7.7 - 1.5 = 6.2, and the toe ends at 8.3 + 0.5 = 8.8.
    ExpectXY(RecXY(w), {{6.2, 7}, {6.2, 7.4}, {7.7, 7.5}, {8, 10}, {8.3, 10}, {8.3, 7.5}, {8.8, 7.4}, {8.8, 7},
                        {6.2, 7}});
}

TEST(AutoWalls, FillWallLeftOfTheAxisIsBuiltToeFirstWithWidthsScaled)
{
    Reversed r(false);
    WallFixture f(6);
    // The factor stretches widths but not heights, so the stem is still 2.5 high while its top
    // grows from 0.3 to 0.6.
    f.dia->DxFactor = 2;
    int32_t kind, side;
    const TAutoToixioRec w = f.Wall(-8, kind, side);
    EXPECT_EQ(side, 1);
    // Toe 1, top 0.6, base 1.2 and heel 3 wide; heights as they are.
    ExpectXY(RecXY(w), {{-9.6, 7}, {-9.6, 7.4}, {-8.6, 7.5}, {-8.6, 10}, {-8, 10}, {-7.4, 7.5}, {-4.4, 7.4},
                        {-4.4, 7}, {-9.6, 7}});
}

TEST(AutoWalls, ReversedFillWallRightOfTheAxisTakesTheLeftLayoutAndKeepsSideTwo)
{
    Reversed r(true);
    WallFixture f(6);
    int32_t kind, side;
    const TAutoToixioRec w = f.Wall(8, kind, side);
    // The computation reports the side of the layout it used, here the left one, although the wall
    // stands right of the axis. The curve added below must still carry side 2, so the two values
    // are not interchangeable.
    EXPECT_EQ(side, 1);
    // Toe first: 7.5 to 8, stem base 8 to 8.6, heel out to 10.1. The vertical face is at the
    // clicked 8.
    ExpectXY(RecXY(w), {{7.5, 7}, {7.5, 7.4}, {8, 7.5}, {8, 10}, {8.3, 10}, {8.6, 7.5}, {10.1, 7.4}, {10.1, 7},
                        {7.5, 7}});
    // Unlike CalcAutoToixio, this call puts the wall into the section as a curve. The last
    // argument, 150, comes back as the curve's KlishToixioy.
    ASSERT_TRUE(AddAutoToixio(*f.dia, &f.table, WallWork, 8, 0, 150));
    const std::vector<TCurve*> walls = f.dia->CurvesOfFamily(WallFamily);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->Side(), 2);
    EXPECT_EQ(walls[0]->OrygEpix, 1);
    EXPECT_EQ(walls[0]->KlishToixioy, 150);
    EXPECT_EQ(walls[0]->ToixioH, 3);
    EXPECT_FALSE(walls[0]->ToixioAutoMark);
    // Eight corners and the first one repeated to close the outline.
    EXPECT_EQ(walls[0]->Count(), 9);
}

TEST(AutoWalls, CutWallStandsWithItsVerticalFaceAtTheClickedOffset)
{
    Reversed r(false);
    // The ground at 12 lies above the design line at 10, which makes this a cut, kind 0.
    WallFixture f(12);
    int32_t kind, side;
    const TAutoToixioRec right = f.Wall(8, kind, side);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(side, 2);
    // Toe first from 7.5: the vertical face at 8 looks towards the axis.
    EXPECT_NEAR(right.X[0], 7.5, 1e-9);
    // Corners 2 and 3 are the bottom and top of the stem's face. Equal offsets make it vertical,
    // and their heights differ by the stem's 2.5.
    EXPECT_NEAR(right.X[2], 8, 1e-9);
    EXPECT_NEAR(right.X[3], 8, 1e-9);
    EXPECT_NEAR(right.Y[3] - right.Y[2], 2.5, 1e-9);
    const TAutoToixioRec left = f.Wall(-8, kind, side);
    EXPECT_EQ(side, 1);
    // Heel first: the vertical face is the stem's right side.
    EXPECT_NEAR(left.X[4], -8, 1e-9);
    EXPECT_NEAR(left.X[5], -8, 1e-9);
}

TEST(AutoWalls, NoTableOrATypeWithoutStemMakesNoWall)
{
    WallFixture f(6);
    // A missing table is refused and leaves one message in the set's error list.
    EXPECT_FALSE(AddAutoToixio(*f.dia, nullptr, WallWork, 8, 0, 100));
    EXPECT_EQ(f.Texts().size(), 1u);
    // The second number of the type is the stem's height; zero and negative values must both be
    // refused.
    for (double h1 : {0.0, -1.0}) {
        TToixioMatrix bad;
        bad.NewToixioItem(3, h1, 0.3, 0.6, 0.5, 1.5, 0.4, 0.1);
        EXPECT_FALSE(AddAutoToixio(*f.dia, &bad, WallWork, 8, 0, 100)) << h1;
        TAutoToixioRec rec;
        int32_t kind, side;
        EXPECT_FALSE(CalcAutoToixio(*f.dia, &bad, rec, kind, side, 8, 0));
        // The record must not keep the type's height of 3 when no wall could be made.
        EXPECT_EQ(rec.H, 0);
    }
    EXPECT_TRUE(f.dia->CurvesOfFamily(WallFamily).empty());
    // The wall library's current table is used when it has one.
    TToixiaLib lib;
    // A freshly made library has no current table, so this ends without a wall too.
    EXPECT_FALSE(AddAutoToixio(*f.dia, lib, 8));
}

TEST(WallClosing, FillWallIsJoinedIntoTheGroundOutlineOnceBetweenItsEnds)
{
    TWorksSection f;
    TWorksSection::SetXY(f.dia->FysPer(), {{-20, 0}, {20, 0}});
    TCurve* wall = f.Curve(WallWork, {{2, -1}, {2, 3}, {4, 3}, {4, -1}, {2, -1}});
    wall->OrygEpix = 1;
    // A wall marked as used is passed over. The call still returns true, and the ground outline
    // keeps its two points.
    wall->UsedState = 1;
    EXPECT_TRUE(AddToixiaEpix(*f.dia));
    EXPECT_EQ(TWorksSection::XY(*f.dia->FysPer()).size(), 2u);
    wall->UsedState = 0;
    EXPECT_TRUE(AddToixiaEpix(*f.dia));
    // The ground is left at x = 2 and met again at x = 4. The wall's corners at y = -1 lie below
    // the outline and are dropped; the crossings at y = 0 take their place.
    ExpectXY(TWorksSection::XY(*f.dia->FysPer()), {{-20, 0}, {2, 0}, {2, 3}, {4, 3}, {4, 0}, {20, 0}});
    // Joining marks the wall as used, which keeps a later run from joining it again.
    EXPECT_EQ(wall->UsedState, 1);
}

TEST(WallClosing, JoinByEndsFollowsTheTargetWhenTheLineRunsBackwards)
{
    TWorksSection f;
    TCurve* b = f.Curve(1, {{-20, 0}, {20, 0}});
    // This line runs from x = 4 back to x = 2, yet the result must list 2 before 4, because the
    // target runs from -20 to 20.
    TCurve* a = f.Curve(WallWork, {{4, -1}, {4, 3}, {2, 3}, {2, -1}});
    TCurve* n = f.dia->NewCurve();
    ASSERT_TRUE(JoinAtoBinNByEnds(*a, *b, *n));
    ExpectXY(TWorksSection::XY(*n), {{-20, 0}, {2, 0}, {2, 3}, {4, 3}, {4, 0}, {20, 0}});
    // One crossing only: nothing written.
    TCurve* once = f.Curve(WallWork, {{4, -1}, {4, 3}});
    EXPECT_FALSE(JoinAtoBinNByEnds(*once, *b, *n));
    EXPECT_EQ(n->Count(), 6);
}

TEST(WallClosing, CutWallsWaitForADesignOutline)
{
    TWorksSection f;
    TCurve* wall = f.Curve(WallWork, {{2, -1}, {2, 3}, {4, 3}, {4, -1}, {2, -1}});
    wall->OrygEpix = 0;
    f.Curve(31, {{0, 0}, {1, 1}});
    // The recorder answers true by default, so the false comes from CalcPlirToixOryg itself. No
    // curve was handed over for closing, and the wall keeps its five points.
    EXPECT_FALSE(CalcPlirToixOryg(*f.dia, f.closing));
    EXPECT_TRUE(f.closing.Closed.empty());
    EXPECT_EQ(wall->Count(), 5);
}

TEST(WallClosing, FillingsCloseInIdOrderAndStopAtTheFirstFailure)
{
    TWorksSection f;
    TCurve* second = f.Curve(20, {{0, 0}, {1, 1}});
    TCurve* first = f.Curve(20, {{0, 0}, {1, 1}});
    // Swapping the ids makes their order the opposite of the order of creation, so closing in list
    // order would fail the check.
    std::swap(first->id, second->id);
    TCurve* used = f.Curve(20, {{0, 0}, {1, 1}});
    used->UsedState = 1;
    // This switch is what reaches CloseCurve as withArea for both fillings.
    f.dia->CalcWithEmbado = true;
    EXPECT_TRUE(CalcPlhroseis(*f.dia, f.closing));
    EXPECT_EQ(f.closing.Closed, (std::vector<TCurve*>{first, second}));
    EXPECT_EQ(f.closing.WithArea, (std::vector<bool>{true, true}));
    f.closing.Closed.clear();
    // The recorder leaves UsedState alone, so both fillings are still open for this second run. It
    // notes the first, answers false, and the second must not be reached.
    f.closing.Answer = false;
    EXPECT_FALSE(CalcPlhroseis(*f.dia, f.closing));
    EXPECT_EQ(f.closing.Closed, std::vector<TCurve*>{first});
}

TEST(WallClosing, CutFoundationsLoseTheirAreasAndCloseAsAFamily)
{
    TWorksSection f;
    TCurve* c = f.Curve(29, {{0, 0}, {1, 1}});
    // Leftovers of an earlier computation: a used mark and an area of work 29. Both have to be
    // cleared before the family is closed again, or the old area would remain beside the new one.
    c->UsedState = 1;
    f.dia->NewEmbado(ekComputed)->SeteCode(29);
    EXPECT_TRUE(CalcThemOryg(*f.dia, f.closing));
    EXPECT_EQ(c->UsedState, 0);
    EXPECT_EQ(f.dia->Embada.Count(), 0);
    // Foundations are closed through CalcGenCurves with the family code, not curve by curve.
    EXPECT_EQ(f.closing.Families, std::vector<int32_t>{CutFoundationFamily});
}

TEST(WallClosing, DrawingThatCrossesItselfGetsItsAreaWithAWarning)
{
    TWorksSection f;
    // A bow tie: the edge from (0,0) to (2,2) meets the edge from (2,0) to (0,2) at (1,1). This
    // calls for a message but does not prevent the area.
    TCurve* d = f.Curve(16, {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}});
    EXPECT_TRUE(CalcSxedia(*f.dia));
    EXPECT_EQ(f.dia->Embada.Count(), 1);
    EXPECT_EQ(d->UsedState, 1);
    EXPECT_FALSE(f.Texts().empty());
    // Used: no second area.
    EXPECT_TRUE(CalcSxedia(*f.dia));
    EXPECT_EQ(f.dia->Embada.Count(), 1);
}

TEST(WallClosing, BarriersAndWallsGetTheirAreas)
{
    TWorksSection f;
    // A section without barriers counts as success and gains no area.
    EXPECT_TRUE(CalcMSO(*f.dia));
    EXPECT_EQ(f.dia->Embada.Count(), 0);
    TCurve* m = f.Curve(17, {{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}, {0, 0}});
    EXPECT_TRUE(CalcMSO(*f.dia));
    EXPECT_EQ(m->UsedState, 1);
    EXPECT_EQ(f.dia->Embada.Count(), 1);
    TCurve* w = f.Curve(WallWork, {{2, -1}, {2, 3}, {4, 3}, {4, -1}, {2, -1}});
    // The used mark does not keep a wall from getting its area here, unlike in the joining of fill
    // walls.
    w->UsedState = 1;
    CalcToixiaEmb(*f.dia);
    EXPECT_EQ(f.dia->Embada.Count(), 2);
}

TEST(WallClosing, RoadwayOutlineTakesTheMarkedPointsSortedByX)
{
    TWorksSection f;
    TWorksSection::SetXY(f.dia->TexPer(), {{5, 0}, {-5, 0}, {0, 0.1}, {2, 0.05}});
    // No point carries a mark yet, so the roadway outline stays empty.
    FillKatastroma(*f.dia);
    EXPECT_EQ(f.dia->Kat()->Count(), 0);
    f.dia->TexPer()->Point(0).DimSet = DimFlagBit(dfDx);
    f.dia->TexPer()->Point(1).DimSet = DimFlagBit(dfKliseis);
    f.dia->TexPer()->Point(2).DimSet = DimFlagBit(dfDx) | DimFlagBit(dfKliseis);
    // This point, marked with dfOdo alone, must stay out. Either dfDx or dfKliseis is enough, and
    // the point with both is taken once, so three of the four remain.
    f.dia->TexPer()->Point(3).DimSet = DimFlagBit(dfOdo);
    FillKatastroma(*f.dia);
    ExpectXY(TWorksSection::XY(*f.dia->Kat()), {{-5, 0}, {0, 0.1}, {5, 0}});
}

TEST(ImportParameters, PavementOrderFollowsTheChosenCurveOfAWork)
{
    TWorksSection f;
    f.dia->Tex()->SetCalcOrder(1);
    std::vector<TCurve*> refs;
    for (int32_t order : {3, 4, 7}) {
        refs.push_back(f.Curve(5, {{0, 0}, {1, 0}}));
        refs.back()->_CalcOrder = order;
    }
    TCurve* tc = f.Curve(4, {{0, 0}, {1, 0}});
    TDCurveParams p;
    p.Klados = 2;
    p.Side = 2;
    p.eCodeCalcOrder = 5;
    // The number counts the curves of work 5 from one. A number beyond the last takes the last:
    // its order is 7, so the new curve gets 7 + 1 = 8.
    p.NoCalcOrder = 9;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->CalcOrder(), 8);
    EXPECT_EQ(tc->Klados, 2);
    EXPECT_EQ(tc->Side(), 2);
    // The second curve of work 5 has order 4, which gives 4 + 1 = 5.
    p.NoCalcOrder = 2;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->CalcOrder(), 5);
    // With work 2 the order follows the design line: 1 + 1 = 2.
    p.eCodeCalcOrder = 2;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->CalcOrder(), f.dia->Tex()->CalcOrder() + 1);
}

TEST(ImportParameters, DitchRestsOnTheChosenLineOrOnNothing)
{
    TWorksSection f;
    TCurve* tc = f.Curve(7, {{0, 0}, {1, 0}});
    TDCurveParams p;
    p.SnapTo = 1;
    p.eCode2SnapTo = 2;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->SnapTo(), 1);
    EXPECT_EQ(tc->id2SnapTo(), f.dia->Tex()->id);
    // The section has no curve of work 8 yet. The snap asked for in SnapTo is then dropped to 0,
    // so the ditch does not keep resting on the design line from the call before.
    p.eCode2SnapTo = 8;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->SnapTo(), 0);
    TCurve* a = f.Curve(8, {{0, 0}, {1, 0}});
    TCurve* b = f.Curve(8, {{0, 0}, {1, 0}});
    // Counted from one, 1 is the earlier of the two curves; 0 below gives the later one.
    p.No2SnapTo = 1;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->id2SnapTo(), a->id);
    p.No2SnapTo = 0;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->id2SnapTo(), b->id);
}

TEST(ImportParameters, WallTakesSideSlopeAndKind)
{
    TWorksSection f;
    TCurve* tc = f.Curve(WallWork, {{0, 0}, {0, 1}, {1, 1}});
    TDCurveParams p;
    p.Side = 1;
    // 0 is the cut kind, as for the walls above, and must arrive as a value of its own and not be
    // taken for unset.
    p.OrygEpix = 0;
    p.ToixioKlish = 66;
    FixCurveParams(*f.dia, p, *tc);
    EXPECT_EQ(tc->Side(), 1);
    EXPECT_EQ(tc->OrygEpix, 0);
    EXPECT_EQ(tc->KlishToixioy, 66);
}

#include "sections/typical/tests/typ_test_support.h"
#include "sections/typical/typ_point.h"

TEST(TypicalPoints, CurveFromTypPointFindsTheFirstCurveOfTheModuleWorkWithThatPoint)
{
    TWorksSection f;
    test::TTypikhStandIn typ;
    TTypOdostrosia& o = typ.NewOdostrosia(1);
    TTypLevel* lvl = o.NewLevel(-1);
    TTypModule* mod = lvl->NewModule(-1);
    // The module's work decides which curves are searched, here those of work 5.
    mod->eCode = 5;
    TTypPoint* p = mod->NewPoint(-1);
    ASSERT_EQ(p->Module(), mod);
    EXPECT_EQ(CurveFromTypPoint(*f.dia, nullptr), nullptr);
    EXPECT_EQ(CurveFromTypPoint(*f.dia, p), nullptr);

    // A curve's point is matched to the typical's point by all four ids: odostrosia, level, module
    // and point.
    TTypPointRec rec;
    rec.OdoId = p->OdostrId;
    rec.LvlId = p->LevelId;
    rec.ModId = p->ModuleId;
    rec.PntId = p->id;
    TCurve* otherWork = f.Curve(6, {{0, 0}, {1, 0}});
    // Carries the right record on a curve of work 6, so it must be passed over although it was
    // created first.
    otherWork->Point(1).TypPointRec = rec;
    TCurve* plain = f.Curve(5, {{0, 0}, {1, 0}});
    TCurve* first = f.Curve(5, {{0, 0}, {1, 0}});
    first->Point(1).TypPointRec = rec;
    TCurve* second = f.Curve(5, {{0, 0}, {1, 0}});
    // The record sits at point 0 here but at point 1 of the curve before it. The order of the
    // curves decides, not the position of the point within them.
    second->Point(0).TypPointRec = rec;
    (void)plain;
    EXPECT_EQ(CurveFromTypPoint(*f.dia, p), first);
}
