// Fill slopes from the edge of a design line at height 100 (edges at
// -3.5 and 3.5) down to a level ground.
#include "sections/diatomh.h"
#include "sections/pipeline/side_slopes.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A typical section with one fill set and a section whose design line is level at 100. The station
// set is declared before typ, which holds its address, so it is destroyed after it.
struct SlopeFixture {
    TStationSet set;
    TDiatomh dia{nullptr};
    std::unique_ptr<TTypikh> typ;
    TTypPranes* fill = nullptr;

    explicit SlopeFixture(double groundY = 95)
    {
        // A diagram with code 50 and value 10, used by the test of a step that takes its slope
        // from a diagram.
        set.SetDiagram(50, 10);
        dia.Set_KmAA(500);
        dia.Axes[2] = {0, 100};
        typ = std::make_unique<TTypikh>(&set);
        typ->KmAA = 500;
        fill = &typ->NewPranes(-1, "fill");
        fill->Kind = 1;
        fill->CalcMode = 0;
        SetGround({{-100, groundY}, {100, groundY}});
        for (double x : {-3.5, 0.0, 3.5})
            dia.Tex()->NewPoint(-1, spPoint, x, 100, 0);
    }
    void SetGround(std::vector<std::pair<double, double>> pts)
    {
        TCurve* g = dia.FysPer();
        g->ClearPoints();
        for (auto [x, y] : pts)
            g->NewPoint(-1, spPoint, x, y, 0);
    }
    // Sets step i, with klish in percent and d as its height, and raises Count to take it in. In a
    // fill, step 0 is the toe and the highest index starts at the edge. That top step takes
    // whatever height the others leave, so its own d doesn't bound it.
    void Step(int32_t i, double klish, double d)
    {
        fill->KliseisDy[i].Klish = klish;
        fill->KliseisDy[i].D = d;
        fill->Count = std::max(fill->Count, i + 1);
    }
    std::vector<std::pair<double, double>> Tex() const
    {
        std::vector<std::pair<double, double>> pts;
        TCurve* t = const_cast<TDiatomh&>(dia).Tex();
        for (int32_t i = 0; i < t->Count(); ++i)
            pts.emplace_back(t->Point(i).X(), t->Point(i).Y());
        return pts;
    }
};

// Crossings with an unbounded step (1e9 long) are found to about 1e-7.
void ExpectPoints(const std::vector<std::pair<double, double>>& got, const std::vector<std::pair<double, double>>& want)
{
    // A different count ends this helper before the loop can index past the shorter list. The
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << i;
    }
}

}  // namespace

TEST(FillSlopes, OneUnboundedStepEndsOnTheGround)
{
    // Side 1 is the left and 2 the right. A fall of 5 m at 50 % goes 10 m out, from 3.5 to 13.5.
    for (int32_t side : {1, 2}) {
        SlopeFixture f;
        f.Step(0, 50, 1);
        ASSERT_TRUE(CalcPranhEpix(f.dia, *f.typ, side, f.fill->id)) << side;
        if (side == 2) {
            ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {13.5, 95}});
            // The state is 1 for a fill and 0 for a cut; a side that fails gets -1. A fill's set
            // id goes into both PranhRid and PranhERid, while a cut's goes into PranhORid.
            EXPECT_EQ(f.dia.XomStateR, 1);
            EXPECT_EQ(f.dia.PranhRid, f.fill->id);
            EXPECT_EQ(f.dia.PranhERid, f.fill->id);
        } else {
            ExpectPoints(f.Tex(), {{-13.5, 95}, {-3.5, 100}, {0, 100}, {3.5, 100}});
            EXPECT_EQ(f.dia.XomStateL, 1);
            EXPECT_EQ(f.dia.PranhLid, f.fill->id);
            EXPECT_EQ(f.dia.PranhELid, f.fill->id);
        }
        TCurve* tex = f.dia.Tex();
        // A left slope is put in front of the design line's points, so its toe is point 0; a right
        // slope is added at the end.
        const TSecPoint& toe = tex->Point(side == 2 ? tex->Count() - 1 : 0);
        EXPECT_EQ(toe.IsWhat, 1);
        EXPECT_EQ(toe.IsWhatSide, side);
        EXPECT_EQ(toe.Side, side);
        EXPECT_TRUE(DimSetHas(toe.DimSet, dfTexEnd));
        // The point remembers where it came from: ModId holds the id of the slope set and PntId
        // the index of the step that ends there.
        EXPECT_EQ(toe.TypPointRec.ModId, f.fill->id);
        EXPECT_EQ(toe.TypPointRec.PntId, 0);
    }
}

TEST(FillSlopes, TheTopStepEndsWhereTheStepsBelowItReachTheGround)
{
    // Step 0 (the toe) 50 % over 2 m, step 1 (the top) 100 %: the top step
    // takes 3 m, the toe step its own 2 m down to the ground.
    SlopeFixture f;
    f.Step(0, 50, 2);
    f.Step(1, 100, 1);
    ASSERT_TRUE(CalcPranhEpix(f.dia, *f.typ, 2, f.fill->id));
    // Of the 5 m down to the ground the toe step keeps 2, which leaves 3 for the top: at 100 % it
    // ends at (6.5, 97). The toe then goes 2 / 0.5 = 4 m out to (10.5, 95).
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {6.5, 97}, {10.5, 95}});
    EXPECT_EQ(f.dia.Tex()->Point(3).TypPointRec.PntId, 1);
    EXPECT_EQ(f.dia.Tex()->Point(4).TypPointRec.PntId, 0);
    // The end mark belongs to the point on the ground, not to a break between steps.
    EXPECT_FALSE(DimSetHas(f.dia.Tex()->Point(3).DimSet, dfTexEnd));
}

TEST(FillSlopes, ALowFillEndsInOneSegmentOfItsOwnWidth)
{
    // 50 %, Bfac 1, Bmax 5: one segment 2 m wide, on the ground.
    SlopeFixture f(99);
    f.Step(0, 50, 1);
    // CalcMode 1 brings in Hlim, Bfac and Bmax, which the tests with mode 0 leave alone. The fill
    // is 1 m high, under the limit of 2.
    f.fill->CalcMode = 1;
    f.fill->Hlim = 2;
    f.fill->Bfac = 1;
    f.fill->Bmax = 5;
    ASSERT_TRUE(CalcPranhEpix(f.dia, *f.typ, 2, f.fill->id));
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {5.5, 99}});
}

TEST(FillSlopes, ADesignLineOnTheGroundAtItsEdgeGetsNoSlope)
{
    SlopeFixture f;
    f.SetGround({{-100, 90}, {3.5, 100}, {100, 110}});
    f.Step(0, 50, 1);
    // The ground passes exactly through the edge at (3.5, 100). That counts as success: no point
    // is added, the side is still marked as a fill and the edge itself takes the end mark.
    ASSERT_TRUE(CalcPranhEpix(f.dia, *f.typ, 2, f.fill->id));
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}});
    EXPECT_EQ(f.dia.XomStateR, 1);
    EXPECT_TRUE(DimSetHas(f.dia.Tex()->Point(2).DimSet, dfTexEnd));
}

TEST(FillSlopes, AStepFromADiagramAddsTheDiagramsValue)
{
    // 40 % plus the diagram's 10 %: 50 %.
    SlopeFixture f;
    f.Step(0, 40, 1);
    f.fill->KliseisDy[0].KlishF = 2;
    // This 50 is the diagram's code from the fixture, not a slope. Flag 2 adds that diagram's
    // value of 10 to the step's own 40.
    f.fill->KliseisDy[0].KlishCalcCode = 50;
    EXPECT_DOUBLE_EQ(KlishValue(*f.typ, f.fill->KliseisDy[0]), 50);
    ASSERT_TRUE(CalcPranhEpix(f.dia, *f.typ, 2, f.fill->id));
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {13.5, 95}});
}

TEST(FillSlopes, AStepWithoutValueOrAMissingSetFailsTheSideUntouched)
{
    struct Case {
        const char* what;
        int32_t klishF, dF, calcCode;
        bool missingSet;
    };
    const std::vector<Case> cases = {
        {"slope flag without a value", 1, 0, 0, false},
        {"height flag without a value", 0, 3, 0, false},
        {"diagram that does not exist", 2, 0, 77, false},
        {"set the typical section lacks", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SlopeFixture f;
        f.Step(0, 50, 1);
        f.fill->KliseisDy[0].KlishF = c.klishF;
        f.fill->KliseisDy[0].DF = c.dF;
        f.fill->KliseisDy[0].KlishCalcCode = c.calcCode;
        // Set to a state other than -1 first, so the -1 checked below must come from the call.
        f.dia.XomStateR = 0;
        EXPECT_FALSE(CalcPranhEpix(f.dia, *f.typ, 2, c.missingSet ? 4242 : f.fill->id)) << c.what;
        ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}});
        EXPECT_EQ(f.dia.XomStateR, -1) << c.what;
        EXPECT_EQ(f.dia.PranhRid, -1) << c.what;
    }
    SlopeFixture f;
    TTypKlish k;
    k.Klish = 5;
    k.KlishF = 1;
    // Flag 1 gives NoStepValue even though Klish holds 5, so the step's own number isn't used as a
    // fallback. Flag 4 takes that number as it is.
    EXPECT_DOUBLE_EQ(KlishValue(*f.typ, k), NoStepValue);
    k.KlishF = 4;
    EXPECT_DOUBLE_EQ(KlishValue(*f.typ, k), 5);
}

TEST(FillSlopes, AGroundAboveTheEdgeOrTooShortGivesNoSlope)
{
    // Ground above the edge, ground that stops at x = 5 where the slope has only come down to
    // 99.25, and a single point. None gives the slope a place to end, and the design line keeps
    // its three points.
    for (auto ground : {std::vector<std::pair<double, double>>{{-100, 120}, {100, 120}},
                        std::vector<std::pair<double, double>>{{-5, 95}, {5, 95}},
                        std::vector<std::pair<double, double>>{{1, 95}}}) {
        SlopeFixture f;
        f.SetGround(ground);
        f.Step(0, 50, 1);
        EXPECT_FALSE(CalcPranhEpix(f.dia, *f.typ, 2, f.fill->id));
        ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}});
    }
}

namespace {

// A cut: the ground lies above the design line's edge.
struct CutFixture : SlopeFixture {
    TTypPranes* cut = nullptr;
    explicit CutFixture(double groundY = 104) : SlopeFixture(groundY)
    {
        cut = &typ->NewPranes(-1, "cut");
        cut->Kind = 0;
        cut->CalcMode = 0;
    }
    // In a cut step 0 starts at the edge and higher indexes follow outward, the reverse of a fill.
    // A required step is built to its full d.
    void CutStep(int32_t i, double klish, double d, bool req = false)
    {
        cut->KliseisDy[i].Klish = klish;
        cut->KliseisDy[i].D = d;
        cut->KliseisDy[i].Required = req;
        cut->Count = std::max(cut->Count, i + 1);
    }
};

}  // namespace

TEST(CutSlopes, AnUnboundedStepRisesToTheGround)
{
    for (int32_t side : {1, 2}) {
        CutFixture f;
        f.CutStep(0, 50, 1);
        ASSERT_TRUE(CalcPranh(f.dia, *f.typ, side, f.cut->id)) << side;
        if (side == 2) {
            // The ground is 4 m above the edge, so at 50 % the slope goes 8 m out, from 3.5 to
            // 11.5. The single step isn't held to its height of 1.
            ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {11.5, 104}});
            EXPECT_EQ(f.dia.XomStateR, 0);
            EXPECT_EQ(f.dia.PranhORid, f.cut->id);
        } else {
            ExpectPoints(f.Tex(), {{-11.5, 104}, {-3.5, 100}, {0, 100}, {3.5, 100}});
            EXPECT_EQ(f.dia.XomStateL, 0);
            EXPECT_EQ(f.dia.PranhOLid, f.cut->id);
        }
    }
}

TEST(CutSlopes, ABermFirstStepNeverEndsTheCut)
{
    // Step 0 is a berm (0 %, 2 m) the ground would meet at once; step 1
    // (100 %) ends the cut; the ditch points take their kinds.
    CutFixture f(100.5);
    f.SetGround({{-100, 100.5}, {4.5, 100.5}, {100, 100.5}});
    f.CutStep(0, 0, 2);
    f.CutStep(1, 100, 1);
    f.CutStep(2, 50, 1);
    ASSERT_TRUE(CalcPranhOryg(f.dia, *f.typ, 2, f.cut->id));
    // With a slope of 0 % the 2 is taken as a width, which puts the berm's end at x = 5.5. Step 1
    // then rises 0.5 m at 100 % and meets the ground at (6, 100.5), so step 2 adds no point.
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {5.5, 100}, {6, 100.5}});
    TCurve* tex = f.dia.Tex();
    EXPECT_EQ(tex->Point(3).IsWhat, 6);
    EXPECT_EQ(tex->Point(4).IsWhat, 1);
    // CutStep doesn't set Pagina, so these values come from the call, which writes into the
    // typical section's own steps.
    EXPECT_TRUE(f.cut->KliseisDy[0].Pagina);
    EXPECT_FALSE(f.cut->KliseisDy[1].Pagina);
}

TEST(CutSlopes, ARequiredDitchIsBuiltInFull)
{
    // A required ditch of -50 % over 0.5 m, then 50 % up to the ground.
    CutFixture f;
    f.CutStep(0, -50, 0.5, true);
    f.CutStep(1, 50, 1);
    ASSERT_TRUE(CalcPranhOryg(f.dia, *f.typ, 2, f.cut->id));
    // The ditch falls 0.5 m over 1 m to (4.5, 99.5). From there the ground is 4.5 m up, so the 50
    // % step needs 9 m and ends at x = 13.5.
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {4.5, 99.5}, {13.5, 104}});
    EXPECT_EQ(f.dia.Tex()->Point(3).IsWhat, 5);
}

TEST(CutSlopes, NoGroundToMeetFailsTheSideUntouched)
{
    // The first ground lies below the edge. The second is high enough but stops at x = 5, where
    // the slope has risen only to 100.75.
    for (auto ground : {std::vector<std::pair<double, double>>{{-100, 90}, {100, 90}},
                        std::vector<std::pair<double, double>>{{-5, 104}, {5, 104}}}) {
        CutFixture f;
        f.SetGround(ground);
        f.CutStep(0, 50, 1);
        EXPECT_FALSE(CalcPranhOryg(f.dia, *f.typ, 2, f.cut->id));
        ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}});
        EXPECT_EQ(f.dia.XomStateR, -1);
    }
    CutFixture f;
    f.CutStep(0, 50, 1);
    // A height flag without a value makes CalcPranh fail as well, and so does an id that no slope
    // set has.
    f.cut->KliseisDy[0].DF = 1;
    EXPECT_FALSE(CalcPranh(f.dia, *f.typ, 2, f.cut->id));
    EXPECT_FALSE(CalcPranh(f.dia, *f.typ, 2, 4242));
}

TEST(CutSlopes, ALowCutEndsInOneSegmentOfItsOwnWidth)
{
    CutFixture f(101);
    f.CutStep(0, 50, 1);
    // The counterpart of the low fill: the ground is 1 m above the edge, within Hlim, and the cut
    // ends in a single segment 2 m wide.
    f.cut->CalcMode = 1;
    f.cut->Hlim = 2;
    f.cut->Bfac = 1;
    f.cut->Bmax = 5;
    ASSERT_TRUE(CalcPranhOryg(f.dia, *f.typ, 2, f.cut->id));
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {5.5, 101}});
}

TEST(CutSlopes, TheAutomaticShoulderLineMovesTheSlopeThroughItsPoint)
{
    // The right carriageway's shoulder point at (3.5, 100) with 0.5 m: the
    // slope passes through (4, 100), the design line is carried to it.
    CutFixture f;
    f.typ->Default3Str();
    TTypOdostrosia& right = *f.typ->OdostrosiaById(f.typ->DefOdosER);
    TTypPoint* shoulder = right.Level(0)->Module(0)->Point(1);
    shoulder->X = 3.5;
    shoulder->Y = 100;
    right.AutoZAK = true;
    right.AutoZAKDx = 0.5;
    right.SetAutoZAKPoint(shoulder);
    ASSERT_EQ(right.AutoZAKPoint(), shoulder);
    // Ties the section's right side to the carriageway whose shoulder point was just set.
    f.dia.OdoRid = right.id;
    // From here cut points at a new set made after Default3Str, and CutStep fills that one.
    f.cut = &f.typ->NewPranes(-1, "cut");
    f.cut->Kind = 0;
    f.cut->Count = 0;
    f.CutStep(0, 50, 1);
    ASSERT_TRUE(CalcPranhOryg(f.dia, *f.typ, 2, f.cut->id));
    const auto pts = f.Tex();
    ASSERT_GE(pts.size(), 4u);
    // From (4, 100) a rise of 4 m at 50 % goes 8 m out to x = 12. A slope starting at the edge
    // would end at 11.5. The points are read from the back, so the check doesn't depend on how
    // many lie before the shoulder.
    EXPECT_NEAR(pts.back().first, 12, 1e-9);
    EXPECT_NEAR(pts.back().second, 104, 1e-9);
    EXPECT_NEAR(pts[pts.size() - 2].first, 4, 1e-9);
    EXPECT_NEAR(pts[pts.size() - 2].second, 100, 1e-9);
    EXPECT_NEAR(pts.front().first, -3.5, 1e-9);
}

TEST(FillSlopes, ATopStepCloserThanTheLimitToTheEdgeGivesWayToTheStepBelow)
{
    // With both steps the top one would end 5 cm below the edge: the toe
    // step alone, unbounded, reaches the ground instead.
    SlopeFixture f(97.95);
    f.Step(0, 50, 2);
    f.Step(1, 100, 1);
    // The ground is 2.05 m below the edge. The toe's 2 m would leave the top step 0.05 m, less
    // than this limit, so the toe step runs alone: 2.05 / 0.5 = 4.1 m out, to x = 7.6.
    f.fill->DyLimmit = 0.1;
    ASSERT_TRUE(CalcPranhEpix(f.dia, *f.typ, 2, f.fill->id));
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}, {7.6, 97.95}});
}

TEST(FillSlopes, ADesignLineThatMeetsAWallOfItsSideEndsThere)
{
    SlopeFixture f;
    f.SetGround({{-100, 95}, {2, 95}, {2, 101}, {100, 101}});
    // Points 1 and 2 are the foot and the top of the upright piece of ground at x = 2. Both carry
    // the wall's code and side. The design line at 100 meets it between them, so it is cut back
    // from 3.5 to 2 and the side counts as done without a slope.
    for (int32_t i : {1, 2}) {
        f.dia.FysPer()->Point(i).fCode = 12;
        f.dia.FysPer()->Point(i).Side = 2;
    }
    f.Step(0, 50, 1);
    ASSERT_TRUE(CalcPranhEpix(f.dia, *f.typ, 2, f.fill->id));
    ExpectPoints(f.Tex(), {{-3.5, 100}, {0, 100}, {2, 100}});
    EXPECT_EQ(f.dia.XomStateR, 1);
    // A wall of the other side does not stop it: the slope is built
    // (here the ground above the edge leaves no fill slope at all).
    SlopeFixture g;
    g.SetGround({{-100, 95}, {2, 95}, {2, 101}, {100, 101}});
    for (int32_t i : {1, 2}) {
        g.dia.FysPer()->Point(i).fCode = 12;
        g.dia.FysPer()->Point(i).Side = 1;
    }
    g.Step(0, 50, 1);
    EXPECT_FALSE(CalcPranhEpix(g.dia, *g.typ, 2, g.fill->id));
    ExpectPoints(g.Tex(), {{-3.5, 100}, {0, 100}, {3.5, 100}});
}
