// The island pass inside the full calculation of an at-grade intersection,
// and the golden text of its islands.
#include "road/intersection_islands.h"
#include "road/design_intersection.h"
#include "road/diaplat.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/golden_text.h"
#include "road/tests/island_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vialtro {
namespace {

using namespace test_junction;

// ParId separates the records of one island kind: in these tests a teardrop or triangle gives two
// under 250, and a triangle one more under -2. Both values must match, so a kind that is present
// with another ParId counts as 0.
int CountIslands(const TIntersection& x, int kind, int parId)
{
    int n = 0;
    for (const auto& i : x.IslandList)
        n += i->iType == kind && i->ParId == parId;
    return n;
}

TEST(IslandPass, CrossingsMatchTheirGoldenIslandsAndEveryOutlineCloses)
{
    // The golden file name doubles as the failure label, so a mismatch in the loop says which of
    // the three plans broke.
    for (auto [kind, name] : {std::pair{TIslandKind::Crossing90, "junction_islands_crossing90.txt"},
                              std::pair{TIslandKind::Curved60, "junction_islands_curved60.txt"},
                              std::pair{TIslandKind::Median, "junction_islands_median.txt"}}) {
        TIslandPlan p(kind);
        ASSERT_TRUE(p.Calculate()) << name;
        const std::string dump = DumpIslands(*p.X);
        // The text is built once and kept, because the same string is the reference for the
        // repeated calculation at the end of the loop.
        test_junction::CheckGoldenText(VIALTRO_TEST_DATA, dump, name);
        // Every outline closes, the hatched ones piece to piece.
        for (const auto& i : p.X->IslandList)
            if (i->ParId == 250 && !i->Segments && i->Count() > 0) {
                // OutlineFault returns its finding as text, and the empty string means the outline
                // closes. Records made of segments and records without elements are left out
                // above, as they have no outline to follow.
                EXPECT_EQ(OutlineFault(*i), "") << name << " island " << int(i->iType) << " hatched "
                                                << (i->PatternAngle >= 0);
                // A pattern angle of zero or more marks a hatched record; a negative one means no
                // hatch. Hatched records get the extra, tighter test that no gap between
                // neighbouring pieces reaches 1e-6.
                if (i->PatternAngle >= 0) {
                    EXPECT_LT(i->LargestGap(), 1e-6) << name << " hatched island " << int(i->iType);
                }
            }
        // A second calculation builds the same islands, never more.
        ASSERT_TRUE(p.Calculate());
        // Guards against islands piling up: if the second run appended to IslandList instead of
        // rebuilding it, the dump would differ from the first.
        EXPECT_EQ(DumpIslands(*p.X), dump) << name;
    }
}

TEST(IslandPass, RightAngleCrossingHasBothTeardropsAndATriangleInEveryQuarter)
{
    TIslandPlan p(TIslandKind::Crossing90);
    ASSERT_TRUE(p.Calculate());
    for (int side : {5, 6})
        EXPECT_EQ(CountIslands(*p.X, side, 250), 2) << side;  // outline and hatch
    // Quarters count from 1 and serve directly as the island kind of their triangle, while 5 and 6
    // are the teardrops of sides 1 and 2.
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(CountIslands(*p.X, q, -2), 1) << q;
        EXPECT_EQ(CountIslands(*p.X, q, 250), 2) << q;  // the triangle and the corridor outline
    }
    // The large-island defaults were replaced by the small ones.
    for (const TIslandOptions& o : p.X->StagonaOptions)
        EXPECT_FALSE(o.Major);
}

// Quarters 1 and 3 depend on the teardrop of side 1, quarters 2 and 4 on that of side 2. A
// triangle also needs the right turn and the corridor of its own quarter, and losing either leaves
// the other three triangles alone.
TEST(IslandPass, TrianglesNeedTheirSidesTeardropAndTheirOwnRightTurnCorridor)
{
    struct TCase {
        const char* What;
        void (*Set)(TIntersection&);
        int Teardrops[2];
        bool Triangles[5];
    };
    // Triangles is indexed by quarter, so entry 0 is a filler. In the first case side 1 has no
    // teardrop, giving {0, 2}; triangles 1 and 3 go with it although their own right turns are
    // untouched, and 2 and 4 stay.
    const TCase cases[] = {
        {"no left turn on side 1's leg",
         [](TIntersection& x) { x.Options[1].LeftTurn = x.Options[2].LeftTurn = false; }, {0, 2},
         {false, false, true, false, true}},
        {"a failing teardrop on side 2",
         [](TIntersection& x) {
             // Only StagonaOptions[1], the options of side 2, is changed. Side 1 must still build
             // its teardrop and the triangles in quarters 1 and 3, which shows that one side's
             // failure does not stop the other.
             x.StagonaOptions[1].Major = false;
             x.StagonaOptions[1].RadiusIn = 12;
             x.StagonaOptions[1].RadiusOut = 60;
             x.StagonaOptions[1].MinWidth = 3;
             x.StagonaOptions[1].RadiusHead = x.StagonaOptions[1].RadiusTail = 0.75;
             x.StagonaOptions[1].MaxWidth = 10;
             x.StagonaOptions[1].SDistance = 20;
         },
         {2, 0}, {false, true, false, true, false}},
        {"no corridor in quarter 3", [](TIntersection& x) { x.Options[3].RightCorridor = false; }, {2, 2},
         {false, true, true, false, true}},
        {"no right turn in quarter 2", [](TIntersection& x) { x.Options[2].RightTurn = false; }, {2, 2},
         {false, true, false, true, true}},
    };
    for (const TCase& c : cases) {
        TIslandPlan p(TIslandKind::Crossing90);
        c.Set(*p.X);
        // The result is not asserted, since one case makes a teardrop fail on purpose. What counts
        // is which islands are left in the list.
        p.Calculate();
        EXPECT_EQ(CountIslands(*p.X, 5, 250), c.Teardrops[0]) << c.What;
        EXPECT_EQ(CountIslands(*p.X, 6, 250), c.Teardrops[1]) << c.What;
        for (int q = 1; q <= 4; ++q)
            EXPECT_EQ(CountIslands(*p.X, q, -2) == 1, c.Triangles[q]) << c.What << " quarter " << q;
    }
}

// Calls the island pass directly instead of the full calculation, so the loop must first prepare
// both junctions: find the crossing, empty the island list and load the small-island options.
TEST(IslandPass, EachOfAPairBuildsOnlyTheSideItOwns)
{
    TIslandPlan a(TIslandKind::Crossing90), b(TIslandKind::Crossing90);
    for (TIntersection* x : {a.X, b.X}) {
        x->FindCrossing();
        x->IslandList.clear();
        // DefaultStagonesOptions wants a side number, not an element. Comparing the address with
        // that of the first element yields it: entry 0 gives 1, the other gives 2.
        for (TIslandOptions& o : x->StagonaOptions)
            o.Major = false, x->DefaultStagonesOptions(&o == &x->StagonaOptions[0] ? 1 : 2, false);
    }
    // One output object goes through both calls, as the two halves belong to one pair.
    TTeardropOutputs out;
    CalculateIslands(*a.X, *a.X, *b.X, out, a.X->Options);
    EXPECT_EQ(CountIslands(*a.X, 5, 250), 2);
    EXPECT_EQ(CountIslands(*a.X, 6, 250), 0);
    // Side 1 owns the odd quarters, so islands must exist in 1 and 3 and be absent from 2 and 4.
    for (int q = 1; q <= 4; ++q)
        EXPECT_EQ(CountIslands(*a.X, q, 250) > 0, q == 1 || q == 3) << q;
    // The pair is still passed as a, then b. Only the first argument and the options change, and
    // they select the junction whose half is built.
    CalculateIslands(*b.X, *a.X, *b.X, out, b.X->Options);
    EXPECT_EQ(CountIslands(*b.X, 5, 250), 0);
    EXPECT_EQ(CountIslands(*b.X, 6, 250), 2);
}

TEST(IslandPass, MedianCaseFollowsTheLeftTurnWaitingLanes)
{
    struct TCase {
        int LaneQuarter;
        bool Actives[5];
        bool Median;
    };
    // With all quarters active, only a waiting lane in quarter 2 or 3 gives the median case; the
    // same lane in 1 or 4 does not. For those two quarters the other rows switch quarters off, and
    // the answer turns false.
    const TCase cases[] = {
        {2, {false, true, true, true, true}, true},   {2, {false, true, true, false, true}, false},
        {2, {false, false, true, true, true}, false}, {3, {false, true, true, true, true}, true},
        {3, {false, true, false, true, false}, false}, {1, {false, true, true, true, true}, false},
        {4, {false, true, true, true, true}, false},
    };
    for (const TCase& c : cases) {
        TQuarterArray<TIntersectionOptions> o;
        for (int q = 1; q <= 4; ++q)
            o[q].Active = c.Actives[q];
        o[c.LaneQuarter].LeftTurn = o[c.LaneQuarter].LeftWaitingLane = true;
        EXPECT_EQ(IslandMedianCase(o), c.Median) << c.LaneQuarter;
        // LeftTurn stays set here, which proves that the waiting lane decides and a plain left
        // turn is not enough.
        o[c.LaneQuarter].LeftWaitingLane = false;
        EXPECT_FALSE(IslandMedianCase(o)) << c.LaneQuarter;
    }
}

// ---- the large teardrop ----

bool Said(const TIntersection& x, const std::string& part)
{
    // Matches any part of a message, so a test can look for the fixed opening words and leave out
    // computed numbers.
    for (const auto& m : x.MessageList)
        if (m.Text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(LargeTeardrop, MedianCaseBuildsLargeTeardropsNosesAndTheMedianIsland)
{
    TIslandPlan p(TIslandKind::Median);
    ASSERT_TRUE(p.Calculate());
    for (int side : {5, 6})
        EXPECT_EQ(CountIslands(*p.X, side, 250), 2) << side;
    // The round nose beside side 1 and the island between the left turns.
    EXPECT_EQ(CountIslands(*p.X, 7, 250), 1);
    EXPECT_EQ(CountIslands(*p.X, 8, 250), 1);
    // The construction keeps the entry circle and the one 2 m larger.
    bool r2 = false;
    for (const auto& i : p.X->IslandList)
        if (i->iType == 5 && i->Helper)
            for (int e = 0; e < i->Count(); ++e)
                if (const auto* a = dynamic_cast<const TIslandArc*>(i->Element(e)))
                    r2 = r2 || std::abs(a->R - (p.X->StagonaOptions[0].RadiusIn + 2)) < 1e-9;
    EXPECT_TRUE(r2);
    // The head grew away from the main road's edge; the stored radius did not.
    EXPECT_TRUE(Said(*p.X, "Η ακτίνα κεφαλής της σταγόνας 1 έγινε"));
    // Exact comparison is intended: 0.75 has an exact binary form, and the enlarged radius must
    // not be written back to the options.
    EXPECT_EQ(p.X->StagonaOptions[0].RadiusHead, 0.75);
}

TEST(LargeTeardrop, EndWidthIsCutTwiceUnlessTheIslandIsForcedSmall)
{
    for (bool forced : {false, true}) {
        TIslandPlan p(TIslandKind::Median);
        TIslandOptions& o = p.X->StagonaOptions[0];
        o.ForceSmall = forced;
        o.EndWidth = 10;
        o.EndWidthDec = 5;
        p.Calculate();
        // One message spans the whole reduction, from the entered 10.00 to the final 2.50. With
        // ForceSmall set the message must be missing, hence the comparison with !forced. The two
        // decimals are part of the matched text.
        EXPECT_EQ(Said(*p.X, "Το πλάτος τέλους της σταγόνας 1 άλλαξε από 10.00 σε 2.50."), !forced);
        EXPECT_EQ(Said(*p.X, "Η μείωση πλάτους τέλους της σταγόνας 1 άλλαξε από 5.00 σε 2.50."), !forced);
        // The stored options keep what was entered.
        EXPECT_EQ(o.EndWidth, 10);
        EXPECT_EQ(o.EndWidthDec, 5);
    }
}

TEST(LargeTeardrop, WidthSearchThatNeverFitsStopsWithTheLimitsMessage)
{
    struct TCase {
        double Min, Max;
        const char* Message;
    };
    // The limits fail from opposite ends: a minimum of 20 is too wide to fit, and a maximum of
    // 0.01 leaves almost no width. Each must produce its own message, so the user learns which
    // limit to change.
    const TCase cases[] = {{20, 30, "Απαιτείται μικρότερο ελάχιστο πλάτος στη σταγόνα 1."},
                           {0, 0.01, "Απαιτείται μεγαλύτερο μέγιστο πλάτος στη σταγόνα 1."}};
    for (const TCase& c : cases) {
        TIslandPlan p(TIslandKind::Median);
        TIslandOptions& o = p.X->StagonaOptions[0];
        o.MinWidth = c.Min;
        o.MaxWidth = c.Max;
        o.EndWidth = o.EndWidthDec = 0;
        p.Calculate();
        EXPECT_TRUE(Said(*p.X, c.Message)) << c.Message;
        EXPECT_EQ(CountIslands(*p.X, 5, 250), 0) << c.Message;
        // The test never sets RadiusOut, so this checks that the failed search left no trial
        // radius in the stored options.
        EXPECT_EQ(o.RadiusOut, 15) << c.Message;
        // No triangular island beside a teardrop that failed.
        EXPECT_EQ(CountIslands(*p.X, 1, -2), 0) << c.Message;
        EXPECT_EQ(CountIslands(*p.X, 3, -2), 0) << c.Message;
    }
}

TEST(LargeTeardrop, ExitCircleThatCannotBeFittedStopsInsteadOfUsingAWidthWithoutValue)
{
    // A 0.5 m exit circle cannot reach the entry circle's point: no width
    // comes from this run.
    TIslandPlan p(TIslandKind::Median);
    p.X->StagonaOptions[0].RadiusOut = 0.5;
    p.Calculate();
    EXPECT_TRUE(Said(*p.X, "Δεν υπολογίστηκε η σταγόνα 1."));
    // Both width-limit messages begin with this word. Neither may appear, because no width was
    // found that could be compared with a limit.
    EXPECT_FALSE(Said(*p.X, "Απαιτείται"));
    EXPECT_EQ(CountIslands(*p.X, 5, 250), 0);
    for (const auto& i : p.X->IslandList)
        for (int e = 0; e < i->Count(); ++e) {
            const TEnds ends = Ends(i->Element(e));
            // A NaN from the failed fit could slip through ordinary comparisons, which are simply
            // false for it; isfinite catches NaN and infinity alike.
            EXPECT_TRUE(std::isfinite(ends.First.xi) && std::isfinite(ends.Last.yi)) << int(i->iType);
        }
    // Side 2 is built all the same.
    EXPECT_EQ(CountIslands(*p.X, 6, 250), 2);
}

// ---- twin T-junctions ----

bool HasText(const TIntersection& x, const std::string& part)
{
    for (const auto& m : x.MessageList)
        if (m.Text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(TwinPair, PairMatchesItsGoldenIslandsAndEachBuildsItsOwnSide)
{
    TTwinPlan t;
    ASSERT_TRUE(t.Calculate());
    EXPECT_TRUE(t.X->TwinExists && t.Y->TwinExists);
    EXPECT_TRUE(t.Y->Calculated);
    EXPECT_FALSE(t.Y->DoRecalc);
    // The separator keeps the two lists apart, so an island that moves from one junction to the
    // other changes the golden text.
    const std::string dump = DumpIslands(*t.X) + "---\n" + DumpIslands(*t.Y);
    test_junction::CheckGoldenText(VIALTRO_TEST_DATA, dump, "junction_islands_twins.txt");
    EXPECT_TRUE(HasText(*t.X, "Υπολογίστηκαν οι κόμβοι K1 και K2."));
    for (const TIntersection* x : {t.X, t.Y})
        for (const auto& i : x->IslandList) {
            // K1 holds quarters 1 and 3 (side 1), K2 quarters 2 and 4.
            const bool side1 = i->iType == 5 || i->iType == 1 || i->iType == 3;
            // Works in both directions: a side 1 island on K2 fails, and so does any other kind on
            // K1.
            EXPECT_EQ(side1, x == t.X) << int(i->iType);
            if (i->ParId == 250 && !i->Segments && i->Count() > 0) {
                EXPECT_EQ(OutlineFault(*i), "") << int(i->iType) << " hatched " << (i->PatternAngle >= 0);
                if (i->PatternAngle >= 0) {
                    EXPECT_LT(i->LargestGap(), 1e-6) << "hatched island " << int(i->iType);
                }
            }
        }
    EXPECT_EQ(CountIslands(*t.X, 5, 250), 2);
    EXPECT_EQ(CountIslands(*t.Y, 6, 250), 2);
}

TEST(TwinPair, PairStartedFromTheSecondExchangesTheRoles)
{
    TTwinPlan t;
    t.X->DoRecalc = true;
    auto* d = dynamic_cast<TDesignIntersection*>(t.Y);
    // Stops the test before the pointer is used if the twin is not a design intersection.
    ASSERT_NE(d, nullptr);
    d->CalculateIntersection(true);
    EXPECT_TRUE(t.X->Calculated && t.Y->Calculated);
    // The junction that starts the run is named first, so the order is K2, K1 here. Ownership of
    // the sides does not follow that order, as the counts below show.
    EXPECT_TRUE(HasText(*t.Y, "Υπολογίστηκαν οι κόμβοι K2 και K1."));
    // K1 still holds quarter 1, so it builds side 1.
    EXPECT_EQ(CountIslands(*t.X, 5, 250), 2);
    EXPECT_EQ(CountIslands(*t.Y, 6, 250), 2);
    EXPECT_EQ(CountIslands(*t.Y, 5, 250), 0);
}

TEST(TwinPair, OverlappingQuartersAreCalculatedAlone)
{
    TTwinPlan t;
    // The second road leaves to the left as well: both hold quarters 1 and 3.
    t.Sec2->iPI(1)->Y = 600;
    // Order matters: the road is recalculated from the moved point first, and only then does
    // FindCrossing read its new course. Without both steps the twin would be judged by its old
    // quarters.
    t.Sec2->Calculate();
    t.Y->FindCrossing();
    t.Calculate();
    EXPECT_FALSE(t.X->TwinExists);
    EXPECT_FALSE(t.Y->TwinExists);
    EXPECT_TRUE(t.X->Calculated);
    // Only the opening words shared by the pair message are searched, so its absence holds
    // whichever junction would be named first.
    EXPECT_FALSE(HasText(*t.X, "Υπολογίστηκαν οι κόμβοι"));
}

TEST(TwinPair, FailedPairMarksTheTwinNotCalculatedInsteadOfKeepingItsOldState)
{
    TTwinPlan t;
    ASSERT_TRUE(t.Calculate());
    // The twin must start out calculated; otherwise the checks for a cleared state below would
    // pass without proving anything.
    ASSERT_TRUE(t.Y->Calculated);
    // The twin's road loses its calculation: the pair cannot be built.
    t.Sec2->Calculated = false;
    t.Calculate();
    EXPECT_FALSE(t.X->Calculated);
    EXPECT_FALSE(t.Y->Calculated);
    // Clearing the flag alone is not enough: the islands of the earlier successful run must go
    // too, or the plan would keep showing them.
    EXPECT_TRUE(t.Y->IslandList.empty());
    EXPECT_TRUE(HasText(*t.X, "Ο υπολογισμός του κόμβου K1 απέτυχε."));
    EXPECT_TRUE(HasText(*t.Y, "Ο υπολογισμός του κόμβου K2 απέτυχε."));
    // Self's widenings are gone from the main road.
    for (const auto& w : t.J.Main->DiaplatList)
        EXPECT_NE(w->CreatedBy, t.X);
}

}  // namespace
}  // namespace vialtro
