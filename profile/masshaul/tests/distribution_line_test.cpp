#include "profile/masshaul/tests/mass_haul_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using test::FixtureSections;
using test::SetCurve;
using test::TMessageRecorder;

const char* const FewCrossings =
    "Η γραμμή διανομής πρέπει να έχει τουλάχιστον δύο σημεία τομής με το διάγραμμα Bruckner";
const char* const Overlap = "Δεν επιτρέπεται η επικάλυψη των γραμμών διανομής";

struct FixtureWithLine : ::testing::Test {
    TBrucknerLine c;
    void SetUp() override
    {
        ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
        ASSERT_EQ(c.InsertDistributionLine(100, 0, 1), 0);
    }
};

TEST_F(FixtureWithLine, CrossingsAndTheForwardDistribution)
{
    ASSERT_EQ(c.DistrLines.Count(), 1);
    const TDistributionLine& d = *c.DistrLines.getitem(0);
    ASSERT_EQ(d.Line->Count(), 2);
    EXPECT_NEAR(d.LeftX(), 11.667, 5e-4);
    EXPECT_NEAR(d.RightX(), 50.435, 5e-4);
    EXPECT_EQ(d.Level(), 100);
    ASSERT_EQ(d.Distributions->Count(), 1);
    const TLine& r = *d.Distributions->getline(0);
    EXPECT_LT(r.fArea(), 0);  // forward
    EXPECT_NEAR(std::fabs(r.fArea()), 1671.38, 0.005);
    double tx1, tx2, ty, bx1, bx2, by;
    ASSERT_TRUE(r.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by));
    EXPECT_NEAR(std::fabs(ty - by), 70, 1e-9);
    const std::string name = d.ObjectName();
    EXPECT_EQ(name.rfind("Γραμμή διανομής  V", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 9), "= 100.000");
}

TEST_F(FixtureWithLine, TableOfTheFixture)
{
    const TMovementTable& t = c.MovementTable;
    ASSERT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.Item(0).Index, 0);
    EXPECT_EQ(t.Item(0).Col(1), 0);
    EXPECT_NEAR(t.Item(0).Col(2), 11.667, 5e-4);
    EXPECT_EQ(t.Item(0).Col(8), 100);
    EXPECT_EQ(t.Item(0).Col(9), 0);
    EXPECT_EQ(t.Item(1).Index, -1);
    EXPECT_EQ(t.Item(1).Col(3), 70);
    EXPECT_EQ(t.Item(1).Col(4), 0);
    EXPECT_EQ(t.Item(1).Col(1), 11.67);  // forward: from the smaller station
    EXPECT_EQ(t.Item(1).Col(2), 50.43);
    EXPECT_EQ(t.Item(1).Distribution, c.DistrLines.getitem(0)->Distributions->getline(0));
    EXPECT_EQ(t.Item(2).Index, 2);
    EXPECT_EQ(t.Item(2).Col(9), 85);
    EXPECT_EQ(t.Item(2).Col(2), 80);
    EXPECT_EQ(t.Sum3(), 70);
    EXPECT_EQ(t.Sum8(), 100);
    EXPECT_EQ(t.Sum9(), 85);
    EXPECT_DOUBLE_EQ(t.Sum8() - t.Sum9(), 15);
}

TEST_F(FixtureWithLine, KeyPointsOfTheLine)
{
    // The crossings rounded and as they are, the help line of the peak.
    const TLine& s = *c.SingleLine;
    ASSERT_GE(s.Count(), 4);
    EXPECT_NEAR(s.getpoint(0)->X, 11.6667, 1e-4);
    EXPECT_EQ(s.getpoint(1)->X, 11.67);
}

TEST_F(FixtureWithLine, RefusedPlacements)
{
    TMessageRecorder m;
    EXPECT_EQ(c.InsertDistributionLine(200, 0, 1), -1);  // above the curve
    EXPECT_EQ(c.InsertDistributionLine(90, 0, 1), -1);   // overlaps the first
    ASSERT_EQ(m.Texts.size(), 2u);
    EXPECT_EQ(m.Texts[0], FewCrossings);
    EXPECT_EQ(m.Texts[1], Overlap);
    EXPECT_EQ(c.DistrLines.Count(), 1);
    // The same crossing twice asks again for the second, no message.
    EXPECT_EQ(c.InsertDistributionLine(20, 1, 1), 1);
    EXPECT_EQ(m.Texts.size(), 2u);
    EXPECT_EQ(c.DistrLines.Count(), 1);
}

TEST_F(FixtureWithLine, SpansAreFoundStrictlyAndTouchingEndsOverlap)
{
    const TDistributionLine& d = *c.DistrLines.getitem(0);
    EXPECT_EQ(c.DistrLines.FindLineThatContains(30), 0);
    EXPECT_EQ(c.DistrLines.FindLineThatContains(d.LeftX()), -1);
    EXPECT_EQ(c.DistrLines.FindLineThatContains(d.RightX()), -1);
    EXPECT_EQ(c.DistrLines.FindOverlapingLine(d.RightX(), 70, nullptr), 0);
    EXPECT_EQ(c.DistrLines.FindOverlapingLine(0, d.LeftX(), nullptr), 0);
    EXPECT_EQ(c.DistrLines.FindOverlapingLine(d.RightX() + 0.01, 70, nullptr), -1);
    EXPECT_EQ(c.DistrLines.FindOverlapingLine(0, 80, &d), -1);
    EXPECT_DOUBLE_EQ(d.DistFromItem(30, 130), 30);
    EXPECT_EQ(d.DistFromItem(d.LeftX(), 100), LineInfinity);
}

TEST_F(FixtureWithLine, DeletingTheLineEmptiesTheTable)
{
    c.DeleteDistributionLine(0);
    EXPECT_EQ(c.DistrLines.Count(), 0);
    EXPECT_EQ(c.MovementTable.RowCount(), 0);
    EXPECT_EQ(c.SingleLine->Count(), 0);
}

TEST(DistributionLine, SecondCrossingToTheLeftSwaps)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    ASSERT_EQ(c.InsertDistributionLine(100, 1, 0), 0);
    const TDistributionLine& d = *c.DistrLines.getitem(0);
    EXPECT_EQ(d.Left, 0);
    EXPECT_EQ(d.Right, 1);
}

// A hump 1000 m³ high with an area of 300000 m·m³, both sides at least Lf.
void HumpCurve(TBrucknerLine& c)
{
    SetCurve(c, {{-10, -10}, {0, 0}, {100, 1000}, {300, 1000}, {400, 0}, {410, -10}});
}

TEST(MovementTable, OverhaulOfAWideDistribution)
{
    TBrucknerLine c;
    HumpCurve(c);
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 1), 0);
    const TMovementTable& t = c.MovementTable;
    ASSERT_EQ(t.RowCount(), 3);
    const TMovementTableRec& r = t.Item(1);
    EXPECT_EQ(r.Col(3), 0);
    EXPECT_EQ(r.Col(4), 1000);
    EXPECT_DOUBLE_EQ(r.Col(5), 0.3);
    EXPECT_DOUBLE_EQ(r.Col(6), 0.2);
    EXPECT_DOUBLE_EQ(r.Col(7), 200);
    EXPECT_EQ(t.Item(0).Col(8), 10);
    EXPECT_EQ(t.Item(2).Col(9), 10);
    EXPECT_EQ(t.Sum4(), 1000);
    EXPECT_EQ(t.Sum7(), 200);
}

TEST(MovementTable, BackwardDistributionRunsFromItsLargerStation)
{
    TBrucknerLine c;
    c.StartKilometer = 2000;
    SetCurve(c, {{400, 100}, {500, 0}, {600, -100}, {700, -100}, {800, 0}, {900, 100}});
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 1), 0);
    const TMovementTable& t = c.MovementTable;
    ASSERT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.Item(0).Col(1), 2400);
    EXPECT_EQ(t.Item(0).Col(9), 100);
    EXPECT_EQ(t.Item(1).Col(1), 2800);
    EXPECT_EQ(t.Item(1).Col(2), 2500);
    EXPECT_EQ(t.Item(1).Col(4), 100);
    EXPECT_EQ(t.Item(2).Col(8), 100);
}

TEST(MovementTable, LineOverTheWholeCurveHasNoIntervalRows)
{
    TBrucknerLine c;
    SetCurve(c, {{0, 0}, {100, 1000}, {300, 1000}, {400, 0}});
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 1), 0);
    ASSERT_EQ(c.MovementTable.RowCount(), 1);
    EXPECT_EQ(c.MovementTable.Item(0).Index, -1);
}

TEST(VerticalStep, InsideALineIsRefusedEndsIncluded)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    ASSERT_EQ(c.InsertDistributionLine(100, 0, 1), 0);
    const double left = c.DistrLines.getitem(0)->LeftX();
    TMessageRecorder m;
    for (double x : {30.0, left}) {
        EXPECT_FALSE(c.InsertStep(x, 10, dirFront));
        EXPECT_EQ(c.Bruckner->Count(), 9);
    }
    ASSERT_EQ(m.Texts.size(), 2u);
    EXPECT_EQ(m.Texts[0].substr(0, 30), std::string("Δεν είναι δυνατή η εισαγωγή ασυνέχειας").substr(0, 30));
}

TEST(VerticalStep, FrontStepAtTheFirstStationShiftsAll)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    ASSERT_TRUE(c.InsertStep(0, 10, dirFront));
    ASSERT_EQ(c.Bruckner->Count(), 9);
    const double expected[] = {10, 100, 160, 180, 160, 112.5, 55, 25, 25};
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(c.Bruckner->getpoint(i)->Y, expected[i]);
}

TEST(VerticalStep, LineOnTheMovedSideRisesAndKeepsItsVolumes)
{
    TBrucknerLine c;
    HumpCurve(c);
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 1), 0);
    ASSERT_TRUE(c.InsertStep(-5, 500, dirFront));
    EXPECT_EQ(c.Bruckner->Count(), 8);  // two points at the step's station
    const TDistributionLine& d = *c.DistrLines.getitem(0);
    EXPECT_DOUBLE_EQ(d.Level(), 500);
    ASSERT_EQ(d.Distributions->Count(), 1);
    EXPECT_NEAR(std::fabs(d.Distributions->getline(0)->fArea()), 300000, 1e-6);
    // The table is made anew: its row names the region the step rebuilt.
    const TMovementTable& t = c.MovementTable;
    ASSERT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.Item(1).Distribution, d.Distributions->getline(0));
    EXPECT_EQ(t.Item(1).Col(4), 1000);
    EXPECT_DOUBLE_EQ(t.Item(1).Col(7), 200);
}

// A hump and a valley under one line of two segments: balanced where the
// hump's chord is as wide as the valley's, by hand at y = 46.667 / 0.17333.
void HumpAndValley(TBrucknerLine& c)
{
    SetCurve(c, {{0, -500}, {100, 2000}, {200, -1000}, {300, 500}});
}

TEST(DistributionLine, ChordNearTheLevelDoesNotCloseARegionTwice)
{
    // The valley's free-haul chord lies within 1e-3 of the level 0.
    TBrucknerLine c;
    HumpAndValley(c);
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 2), 0);
    const TLineList& d = *c.DistrLines.getitem(0)->Distributions;
    int32_t top = 0;
    for (int32_t k = 0; k < d.Count(); ++k)
        top += d.getline(k)->Parent == nullptr;
    EXPECT_EQ(top, 2);
}

TEST(Optimize, BalancesTheChordsOfHumpAndValley)
{
    TBrucknerLine c;
    HumpAndValley(c);
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 2), 0);
    TDistributionLine& d = *c.DistrLines.getitem(0);
    TMessageRecorder m;
    EXPECT_EQ(d.Optimize(), 0);
    EXPECT_TRUE(m.Texts.empty());
    EXPECT_NEAR(d.Level(), 46.6667 / 0.173333, 0.01);
    EXPECT_NEAR(d.LeftX(), 100 * (d.Level() + 500) / 2500, 1e-3);
    EXPECT_LE(d.OptimizeEvaluations, 102);
    EXPECT_EQ(c.MovementTable.RowCount(), 2 + d.Distributions->Count());
    EXPECT_EQ(d.Pre, nullptr);
    EXPECT_EQ(c.DistrLines.Count(), 1);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// The valley's far side runs flat at the level where the two sides would
// balance: the difference of the haul lengths jumps across zero there and
// never meets it, and the bisection stops after its bound at the best level.
TEST(Optimize, JumpAcrossTheBalanceStopsAfterTheBound)
{
    TBrucknerLine c;
    test::SetCurve(c, {{0, -500}, {100, 2000}, {200, -1000}, {230, 269.23}, {300, 269.23}, {320, 500}});
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 2), 0);
    TDistributionLine& d = *c.DistrLines.getitem(0);
    test::TMessageRecorder m;
    d.Optimize();
    EXPECT_EQ(d.OptimizeEvaluations, 102);
    EXPECT_EQ(d.Pre, nullptr);
    EXPECT_NEAR(d.Level(), 269.23, 0.01);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// A distribution 0.004 m³ high, both sides wider than Lf: its height rounds
// to 0, and it goes to the column of the free haul instead of dividing by 0.
TEST(MovementTable, DistributionOfNoRoundedHeightHasNoMeanHaulDistance)
{
    TBrucknerLine c;
    test::SetCurve(c, {{0, 0}, {100, 0.004}, {300, 0.004}, {400, 0}});
    ASSERT_EQ(c.InsertDistributionLine(0, 0, 1), 0);
    ASSERT_EQ(c.MovementTable.RowCount(), 1);
    const TMovementTableRec& r = c.MovementTable.Item(0);
    for (int col = 3; col <= 9; ++col) {
        EXPECT_TRUE(std::isfinite(r.Col(col))) << col;
        EXPECT_EQ(r.Col(col), 0) << col;
    }
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(VerticalStep, BackStepRaisesTheLineBeforeAndOutsideTheCurveNothingChanges)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    ASSERT_EQ(c.InsertDistributionLine(100, 0, 1), 0);
    // Behind the line's span: the curve up to 60 and the line rise by 30.
    ASSERT_TRUE(c.InsertStep(60, 30, dirBack));
    ASSERT_EQ(c.Bruckner->Count(), 10);
    EXPECT_EQ(c.Bruckner->getpoint(6)->X, 60);
    EXPECT_EQ(c.Bruckner->getpoint(6)->Y, 75);
    EXPECT_EQ(c.Bruckner->getpoint(7)->Y, 45);
    const TDistributionLine& d = *c.DistrLines.getitem(0);
    EXPECT_EQ(d.Level(), 130);
    ASSERT_EQ(d.Distributions->Count(), 1);
    EXPECT_NEAR(std::fabs(d.Distributions->getline(0)->fArea()), 1671.38, 0.005);
    EXPECT_EQ(c.MovementTable.Item(1).Col(3), 70);

    EXPECT_FALSE(c.InsertStep(200, 30, dirFront));
    EXPECT_EQ(c.Bruckner->Count(), 10);
    EXPECT_EQ(c.MovementTable.RowCount(), 3);
}

TEST(DistributionLine, MovedLineMayKeepItsOwnSpanButNotTakeAnother)
{
    TBrucknerLine c;
    SetCurve(c, {{0, 0}, {100, 1000}, {200, 0}, {300, 1000}, {400, 0}});
    ASSERT_EQ(c.InsertDistributionLine(500, 0, 1), 0);  // the first hump
    ASSERT_EQ(c.InsertDistributionLine(500, 2, 3), 0);  // the second
    ASSERT_EQ(c.DistrLines.Count(), 2);
    EXPECT_LT(c.DistrLines.getitem(0)->LeftX(), c.DistrLines.getitem(1)->LeftX());
    TMessageRecorder m;
    // Lower, over the same hump: allowed, the line overlaps only itself.
    EXPECT_EQ(c.MoveDistributionLine(0, 200, 0, 1), 0);
    EXPECT_EQ(c.DistrLines.getitem(0)->Level(), 200);
    // Over both humps: refused, the line stays.
    EXPECT_EQ(c.MoveDistributionLine(0, 200, 0, 3), -1);
    ASSERT_EQ(m.Texts.size(), 1u);
    EXPECT_EQ(m.Texts[0], Overlap);
    EXPECT_EQ(c.DistrLines.getitem(0)->Right, 1);
    EXPECT_EQ(c.MovementTable.RowCount(), 3 + c.DistrLines.getitem(0)->Distributions->Count() +
                                              c.DistrLines.getitem(1)->Distributions->Count());
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// A hump whose band from the balancing line at 0 to the free-haul chord at
// 3,000 m³ is 300 m wide at the line and 100 m (the free haul) at the
// chord: 600,000 m³·m, a mean haul of 200 m, so 3,000 m³ hauled beyond
// the free haul with 300 m³·km of overhaul, whether the chord ends on
// stations, between them or on two steps of the curve.
TEST(MovementTable, ABandWhoseFreeHaulChordEndsOnAStationKeepsItsOverhaul)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<double, double>> Curve;
    };
    const Case cases[] = {
        {"on stations",
         {{0, 0}, {20, 600}, {40, 1200}, {60, 1800}, {80, 2400}, {100, 3000}, {120, 3200}, {140, 3400}, {160, 3400},
          {180, 3200}, {200, 3000}, {220, 2400}, {240, 1800}, {260, 1200}, {280, 600}, {300, 0}}},
        {"between stations", {{0, 0}, {110, 3300}, {150, 3500}, {190, 3300}, {300, 0}}},
        {"at steps", {{0, 0}, {100, 2900}, {100, 3100}, {150, 3300}, {200, 3100}, {200, 2900}, {300, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TBrucknerLine c;
        SetCurve(c, k.Curve);
        ASSERT_EQ(c.Option_Lf, 100);
        ASSERT_EQ(c.FreeDistances->Count(), 1);
        const TLine& chord = *c.FreeDistances->getline(0);
        const double level = chord.getpoint(0)->Y;
        EXPECT_NEAR(chord.fMaxX - chord.fMinX, 100, 1e-4);
        ASSERT_EQ(c.InsertDistributionLine(0, 0, 1), 0);
        const TMovementTable& t = c.MovementTable;
        // By hand, with the chord where the search put it: the band's
        // height and area (its sides below 2,900 m³ are those of the
        // 300 m wide base in every case; above, 100 m wide or narrowing).
        double area = 0;
        if (std::string(k.Name) == "at steps")
            area = 580000 + 100 * (level - 2900);
        else
            area = (300 + 100) / 2.0 * 3000 + (level - 3000) * 100;
        const double volume = Round2(level);
        const double mean = Round3(area / 1000 / volume);
        const double overhaul = Round2((mean - Round3(0.1)) * volume);
        EXPECT_NEAR(overhaul, 300, 10);
        EXPECT_EQ(t.Sum4(), volume);
        EXPECT_NEAR(t.Sum7(), overhaul, 0.011);
        bool band = false;
        for (int32_t i = 0; i < t.RowCount(); ++i)
            if (t.Item(i).Col(4) > 0) {
                band = true;
                EXPECT_EQ(t.Item(i).Col(4), volume);
                EXPECT_DOUBLE_EQ(t.Item(i).Col(5), mean);
                EXPECT_NEAR(t.Item(i).Col(7), overhaul, 0.011);
            }
        EXPECT_TRUE(band);
    }
}

}  // namespace
}  // namespace vialtro
