// The parallel lines of the two roads interrupted at the corners of a
// calculated intersection.
#include "road/design_intersection.h"
#include "road/intersection_cuts.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/tests/island_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

using namespace test_junction;

using TStretches = std::vector<std::pair<double, double>>;

// The hidden stretches of a line, in stations.
TStretches Hidden(const TRoad& road, int id)
{
    TStretches out;
    const TParLine* line = road.ParLineByID(id);
    if (!line)
        return out;
    for (int i = 0; i + 1 < line->Count(); ++i) {
        if (!line->iPoint(i)->PenIsUp())
            continue;
        const double a = line->iPoint(i)->_Xth, b = line->iPoint(i + 1)->_Xth;
        if (!out.empty() && std::abs(out.back().second - a) < 1e-9)
            out.back().second = b;
        else
            out.emplace_back(a, b);
    }
    return out;
}

struct TCut {
    TIslandPlan P{TIslandKind::Crossing90};
    TIntersection& X = *P.X;
    TRoad& Main = *P.J.Main;
    TRoad& Sec = *P.J.Sec;
    TCut() { EXPECT_TRUE(P.Calculate()); }
    // Lines rebuilt without cuts, then cut in Mode.
    void Cut(int Mode)
    {
        Main.CalculateParlines();
        Sec.CalculateParlines();
        X.DoCutParLines = true;
        X.CutParlines(Mode);
    }
    double SecStation(TRealPoint p) const { return Sec.KmPosOfPoint(p); }
    double MainStation(TRealPoint p) const { return Main.KmPosOfPoint(p); }
};

const int MainLines[] = {-51, -101, -245, 51, 101, 245};

TEST(IntersectionCuts, ModeChoosesTheRoadsAndAlwaysClearsTheMark)
{
    struct TCase {
        int Mode;
        bool MainCut, SecCut;
    };
    const TCase cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}, {-1, false, false}};
    for (const TCase& c : cases) {
        TCut t;
        t.Cut(c.Mode);
        EXPECT_FALSE(t.X.DoCutParLines) << c.Mode;
        for (int id : MainLines) {
            EXPECT_EQ(Hidden(t.Main, id).size(), c.MainCut ? 1u : 0u) << c.Mode << " main " << id;
            EXPECT_EQ(Hidden(t.Sec, id).size(), c.SecCut ? 1u : 0u) << c.Mode << " secondary " << id;
        }
    }
}

TEST(IntersectionCuts, MainLinesStopAtTheCornersOfNeighbouringQuarters)
{
    TCut t;
    t.Cut(1);
    const TStretches left = Hidden(t.Main, -51), right = Hidden(t.Main, 51);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NEAR(left[0].first, t.MainStation(t.X.ROdo.Main[1]), 1e-6);
    EXPECT_NEAR(left[0].second, t.MainStation(t.X.ROdo.Main[3]), 1e-6);
    EXPECT_NEAR(right[0].first, t.MainStation(t.X.ROdo.Main[2]), 1e-6);
    EXPECT_NEAR(right[0].second, t.MainStation(t.X.ROdo.Main[4]), 1e-6);
    // The mouth lies about the crossing at 1000.
    EXPECT_LT(left[0].first, 1000);
    EXPECT_GT(left[0].second, 1000);
}

// The fixture's crossing: the main road along x, the secondary road
// northwards through it at the main road's station 1000, its own station
// 600; each road's pavement edges lie 3.5 m either side of its axis.
// Quarter 1 lies north-west, 2 south-west, 3 north-east, 4 south-east.
constexpr double Pavement = 3.5;

// The offset of a road's line from its axis at a station.
double Offset(const TRoad& road, int id, double station)
{
    return std::abs(road.ParLineByID(id)->GetWidthAtXth(station));
}

// A quarter without a corner hid nothing of the main road on its side
// (only a T-junction was thought of): the secondary road's pavement then
// ran into an unbroken edge line.
TEST(IntersectionCuts, AQuarterWithoutACornerCutsItsSidesMainLinesUpToTheSharpCorner)
{
    TCut t;
    t.X.Options[3].Active = false;
    t.Cut(0);
    const struct {
        int Id;
        const TQuarterRec& R;
    } rows[] = {{-51, t.X.ROdo}, {-101, t.X.RKat}, {-245, t.X.RLea}};
    for (const auto& r : rows) {
        const TStretches s = Hidden(t.Main, r.Id);
        ASSERT_EQ(s.size(), 1u) << r.Id;
        EXPECT_NEAR(s[0].first, t.MainStation(r.R.Main[1]), 1e-6) << r.Id;
        // Where the secondary road's line on quarter 3's side meets it.
        EXPECT_NEAR(s[0].second, 1000 + Offset(t.Sec, -r.Id, 600), 1e-3) << r.Id;
    }
    EXPECT_NEAR(Hidden(t.Main, -51)[0].second, 1000 + Pavement, 1e-3);
    for (int id : {51, 101, 245})
        EXPECT_EQ(Hidden(t.Main, id).size(), 1u) << id;
}

// A secondary road that ends at the main road (a T-junction): its lines
// are hidden from their corners to the road's end there, and the main
// road's far side stays whole.
TEST(IntersectionCuts, TheLinesOfASecondaryRoadEndingAtTheMainRoadAreHiddenFromTheirCornersToItsEnd)
{
    TJunctionPlan j(TKind::TJunction);
    ASSERT_TRUE(j.X->FindCrossing());
    auto* d = dynamic_cast<TDesignIntersection*>(j.X);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->CalculateIntersection(true));
    // The secondary road leaves the main road northwards from its start.
    ASSERT_FALSE(j.X->QuarterValid(2));
    ASSERT_FALSE(j.X->QuarterValid(4));
    j.Main->CalculateParlines();
    j.Sec->CalculateParlines();
    j.X->DoCutParLines = true;
    j.X->CutParlines(0);
    for (auto [id, q] : {std::pair{-51, 1}, std::pair{51, 3}}) {
        const TStretches s = Hidden(*j.Sec, id);
        ASSERT_EQ(s.size(), 1u) << id;
        EXPECT_NEAR(s[0].first, 0, 1e-6) << id;
        EXPECT_NEAR(s[0].second, j.Sec->KmPosOfPoint(j.X->ROdo.Sec[q]), 1e-6) << id;
    }
    for (int id : {51, 101, 245})
        EXPECT_TRUE(Hidden(*j.Main, id).empty()) << id;
}

// A secondary road that goes on past the main road, where no corner could
// be fitted on one side, had its lines hidden from the other side's
// corners to its end: the road vanished beyond the junction.
TEST(IntersectionCuts, ARoadGoingOnPastCornersThatCouldNotBeFittedIsHiddenOnlyUntilItLeavesTheMainRoad)
{
    TCut t;
    ASSERT_FALSE(t.X.FlippedRoad2);
    t.X.Options[1].Active = t.X.Options[3].Active = false;
    t.Cut(0);
    // Quarters 2 and 4 active: each secondary line from its corner south
    // of the main road to the main road's northern pavement edge.
    for (auto [id, q] : {std::pair{-51, 2}, std::pair{51, 4}}) {
        const TStretches s = Hidden(t.Sec, id);
        ASSERT_EQ(s.size(), 1u) << id;
        EXPECT_NEAR(s[0].first, t.SecStation(t.X.ROdo.Sec[q]), 1e-6) << id;
        EXPECT_NEAR(s[0].second, 600 + Pavement, 1e-3) << id;
    }
    // The main road's northern edge is open between the secondary road's
    // edges; its southern side between the corners.
    const TStretches north = Hidden(t.Main, -51);
    ASSERT_EQ(north.size(), 1u);
    EXPECT_NEAR(north[0].first, 1000 - Pavement, 1e-3);
    EXPECT_NEAR(north[0].second, 1000 + Pavement, 1e-3);
    for (int id : {-101, -245, 51, 101, 245})
        EXPECT_EQ(Hidden(t.Main, id).size(), 1u) << id;
}

// Neither corner of a secondary line built, on a road that goes on: it was
// hidden from the road's start to the second corner, which was not built.
TEST(IntersectionCuts, NeitherQuarterActiveHidesOnlyBetweenTheSharpCorners)
{
    TCut t;
    TQuarterRec R = t.X.ROdo;
    t.X.Options[1].Active = t.X.Options[2].Active = false;
    t.P.J.Sec->CalculateParlines();
    CutParLineSec(t.X, -51, 2, 1, R);
    const TStretches s = Hidden(t.Sec, -51);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].first, 600 - Pavement, 1e-3);
    EXPECT_NEAR(s[0].second, 600 + Pavement, 1e-3);
}

TEST(IntersectionCuts, UncalculatedIntersectionCutsNothing)
{
    TCut t;
    t.X.Calculated = false;
    t.Cut(0);
    for (int id : MainLines) {
        EXPECT_TRUE(Hidden(t.Main, id).empty()) << id;
        EXPECT_TRUE(Hidden(t.Sec, id).empty()) << id;
    }
    EXPECT_FALSE(t.X.DoCutParLines);
}

TEST(IntersectionCuts, AccessStretchBackwardsIsCutOnlyOverTheRoadsEnd)
{
    // An access's corner points given directly on the 2000 m main road.
    TCut t;
    t.X.ConnectedRoad = true;
    struct TCase {
        double X1, X2;
        bool Found;
        size_t Stretches;
    };
    // Forwards; backwards by less than half the road; backwards by more,
    // which runs over the road's end.
    const TCase cases[] = {{990, 1010, true, 1}, {1010, 990, false, 0}, {1900, 100, true, 2}};
    for (const TCase& c : cases) {
        TQuarterRec R;
        R.MainOrig[1] = {c.X1, 4};
        R.MainOrig[3] = {c.X2, 4};
        t.Main.CalculateParlines();
        double k1 = -7, k2 = -7;
        EXPECT_EQ(GetCutParLineMain_Connected(t.X, -101, 1, 3, R, k1, k2), c.Found) << c.X1;
        EXPECT_NEAR(k1, c.Found ? c.X1 : -7, 1e-6) << c.X1;
        EXPECT_NEAR(k2, c.Found ? c.X2 : -7, 1e-6) << c.X1;
        CutParLineMain_Connected(t.X, -101, 1, 3, R);
        const TStretches s = Hidden(t.Main, -101);
        ASSERT_EQ(s.size(), c.Stretches) << c.X1;
        if (c.Stretches == 2) {
            EXPECT_NEAR(s[0].second, 100, 1e-6);
            EXPECT_NEAR(s[1].first, 1900, 1e-6);
        }
    }
}

TEST(IntersectionCuts, MedianLinesAreCutOnlyOnTheSidesWithBothClipStations)
{
    struct TCase {
        const char* What;
        TMedianClip Clip;
        bool Left, Right;
    };
    const TCase cases[] = {
        {"none set", {-1, -1, -1, -1}, false, false},
        {"left only", {980, 1020, -1, -1}, true, false},
        {"right only", {-1, -1, 985, 1015}, false, true},
        {"right missing its stop", {980, 1020, 985, -1}, true, false},
        {"both", {980, 1020, 985, 1015}, true, true},
    };
    for (const TCase& c : cases) {
        TIslandPlan p(TIslandKind::Median);
        ASSERT_TRUE(p.Calculate());
        TRoad& main = *p.J.Main;
        ASSERT_NE(main.ParLineByID(250), nullptr);
        main.CalculateParlines();
        p.X->MedianClip = c.Clip;
        p.X->CutParlines(1);
        EXPECT_EQ(Hidden(main, -250).size(), c.Left ? 1u : 0u) << c.What;
        EXPECT_EQ(Hidden(main, 250).size(), c.Right ? 1u : 0u) << c.What;
        if (c.Left) {
            EXPECT_NEAR(Hidden(main, -250)[0].first, 980, 1e-6) << c.What;
            EXPECT_NEAR(Hidden(main, -250)[0].second, 1020, 1e-6) << c.What;
        }
    }
}

}  // namespace
}  // namespace vialtro
