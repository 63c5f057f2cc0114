// The small teardrop island on the legs of the shared fixture's crossings.
#include "geometry/plane_geometry.h"
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/island_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using test_junction::Ends;
using test_junction::OutlineFault;
using test_junction::TEnds;
using test_junction::TJunctionPlan;
using test_junction::TKind;

// The three outlines of a side's teardrop: construction, island, hatch.
struct TTeardrop {
    // These pointers are borrowed from the intersection's IslandList and stay null for an outline
    // that was not produced; they must not be used after the list is cleared.
    const TIsland* Help = nullptr;
    const TIsland* Outline = nullptr;
    const TIsland* Hatch = nullptr;
};

// Picks out the islands with iType 4 + side (5 for side 1, 6 for side 2). The Helper flag tells
// the construction outline; the other two are told apart by list order alone, so the island must
// be added before its hatch.
TTeardrop Teardrop(const TIntersection& x, int side)
{
    TTeardrop t;
    for (const auto& i : x.IslandList) {
        if (i->iType != 4 + side)
            continue;
        // A later helper would replace an earlier one, while the first plain island keeps its
        // place as Outline.
        if (i->Helper)
            t.Help = i.get();
        else if (!t.Outline)
            t.Outline = i.get();
        else
            t.Hatch = i.get();
    }
    return t;
}

// A crossing ready for CalcSmallTeardrop on either side, with the outputs kept as members so that
// a test can look at them after Run.
struct TSmallCase {
    TJunctionPlan J{TKind::Crossing};
    // X refers into J, so J has to be declared first: members are initialised in the order of
    // their declaration.
    TIntersection& X = *J.X;
    TRealPoint CentreOut, TailOut, CentreIn, TailIn;
    // Both radii start at -1, which no turning circle has, so a run that hands nothing back shows.
    double ROut = -1, RIn = -1;
    TSmallCase()
    {
        EXPECT_TRUE(X.FindCrossing());
        // Islands left by the fixture would be taken for results of Run. Major is then cleared
        // before the defaults are filled, because the call with false leaves that flag as it finds
        // it.
        X.IslandList.clear();
        for (int side : {1, 2})
            X.StagonaOptions[side - 1].Major = false, X.DefaultStagonesOptions(side, false);
    }
    // The third argument is side + 2, so 3 for side 1 and 4 for side 2. The options are read from
    // X, so a test changes them before this call.
    bool Run(int side) { return CalcSmallTeardrop(X, side, side + 2, CentreOut, TailOut, CentreIn, TailIn, ROut, RIn); }
    bool HasMessage(const std::string& part) const
    {
        for (const auto& m : X.MessageList)
            if (m.Text.find(part) != std::string::npos)
                return true;
        return false;
    }
    int Messages() const { return static_cast<int>(X.MessageList.size()); }
};

TEST(SmallTeardrop, BothSidesOfTheRightAngleCrossingCloseTheirOutlines)
{
    // One case serves both sides: the islands of side 1 are still in the list when side 2 runs,
    // and Teardrop keeps them apart by type.
    TSmallCase c;
    for (int side : {1, 2}) {
        ASSERT_TRUE(c.Run(side)) << side;
        const TTeardrop t = Teardrop(c.X, side);
        ASSERT_TRUE(t.Help && t.Outline && t.Hatch) << side;
        EXPECT_TRUE(t.Help->Segments) << side;
        EXPECT_EQ(t.Outline->ParId, 250) << side;
        EXPECT_EQ(t.Hatch->ParId, 250) << side;
        EXPECT_EQ(OutlineFault(*t.Outline), "") << side;
        EXPECT_EQ(OutlineFault(*t.Hatch), "") << side << ": the hatched tail";
        // The tail's hatch follows the secondary road (azimuth 90, turned
        // on its left) less 45 degrees.
        EXPECT_NEAR(t.Hatch->PatternAngle, side == 1 ? 45 : 225, 1e-6) << side;
        // The island lies on its leg: side 1 left of the main road.
        for (int e = 0; e < t.Outline->Count(); ++e)
            EXPECT_GT(Ends(t.Outline->Element(e)).First.yi * (side == 1 ? 1 : -1), 0) << side;
        // The handed-back circles are the turning circles, 12 m, touching
        // the main axis.
        EXPECT_EQ(c.RIn, 12);
        EXPECT_EQ(c.ROut, 12);
        // A circle of radius 12 that touches the axis y = 0 has its centre 12 from it, on one side
        // or the other.
        EXPECT_NEAR(std::abs(c.CentreIn.yi), 12, 1e-6) << side;
        EXPECT_NEAR(std::abs(c.CentreOut.yi), 12, 1e-6) << side;
        // The two tail points lie about one tail diameter apart; the tolerance of 0.2 shows that
        // this is not an exact distance.
        EXPECT_NEAR(PointDistance(c.TailIn, c.TailOut), 2 * c.X.StagonaOptions[side - 1].RadiusTail, 0.2) << side;
    }
    // The default options need no correction and give no warning on either side.
    EXPECT_EQ(c.Messages(), 0);
}

TEST(SmallTeardrop, OptionCorrectionsAreKeptAndReportedOnce)
{
    struct TCase {
        const char* What;
        void (*Set)(TIslandOptions&);
        const char* Message;
        double (*Get)(const TIslandOptions&);
        double Expected;
    };
    // Traced with the defaults of width 3 and centre distance 10: an exit radius of 10 allows a
    // width of 5, so 5.5 becomes 5; a tail distance of 8 pulls 10 down to 8; half of 3 limits both
    // head radii to 1.5. The texts print two decimals, so 0.001 appears as 0.00.
    const TCase cases[] = {
        {"width above half the smaller radius", [](TIslandOptions& o) { o.RadiusOut = 10, o.MinWidth = 5.5; },
         "Η τιμή του πλάτους μειώθηκε από 5.5", [](const TIslandOptions& o) { return o.MinWidth; }, 5},
        {"tail distance below the centre distance", [](TIslandOptions& o) { o.SDistance = 8; },
         "Η απόσταση κέντρου μειώθηκε από 10", [](const TIslandOptions& o) { return o.MaxWidth; }, 8},
        {"head radius above half the width", [](TIslandOptions& o) { o.RadiusHead = 2; },
         "Η ακτίνα κεφαλής μειώθηκε από 2", [](const TIslandOptions& o) { return o.RadiusHead; }, 1.5},
        {"head radius of 0", [](TIslandOptions& o) { o.RadiusHead = 0; }, "Η ακτίνα κεφαλής αυξήθηκε από 0",
         [](const TIslandOptions& o) { return o.RadiusHead; }, 0.01},
        {"tail radius above half the width", [](TIslandOptions& o) { o.RadiusTail = 1.6; },
         "Η ακτίνα πίσω κεφαλής μειώθηκε από 1.6", [](const TIslandOptions& o) { return o.RadiusTail; }, 1.5},
        {"tail radius below 0.01", [](TIslandOptions& o) { o.RadiusTail = 0.001; },
         "Η ακτίνα πίσω κεφαλής αυξήθηκε από 0.00 σε 0.01.", [](const TIslandOptions& o) { return o.RadiusTail; }, 0.01},
    };
    for (const TCase& k : cases) {
        TSmallCase c;
        k.Set(c.X.StagonaOptions[0]);
        // The answer is not checked: a corrected value can still fail to give a teardrop, as a
        // tail radius of 1.5 does in the last test here.
        c.Run(1);
        EXPECT_TRUE(c.HasMessage(k.Message)) << k.What << (c.X.MessageList.empty() ? "" : ": " + c.X.MessageList[0].Text);
        EXPECT_NEAR(k.Get(c.X.StagonaOptions[0]), k.Expected, 1e-12) << k.What;
        // Correction texts contain the Greek word for "from", so counting it leaves out the other
        // warnings a failing run may add.
        int corrections = 0;
        for (const auto& m : c.X.MessageList)
            corrections += m.Text.find("από") != std::string::npos;
        EXPECT_EQ(corrections, 1) << k.What;
    }
}

// The order of the checks matters: the width is cut first, to half the radius of 6, and the head
// radius is then held to half of the resulting 3. Measured against the entered 5, a head radius of
// 2 would pass.
TEST(SmallTeardrop, CutWidthIsTheOneTheHeadAndTailChecksUse)
{
    TSmallCase c;
    TIslandOptions& o = c.X.StagonaOptions[0];
    o.RadiusIn = o.RadiusOut = 6;
    o.MinWidth = 5;
    o.RadiusHead = 2;
    c.Run(1);
    // 2 fits half of the entered width but not half of the cut one.
    EXPECT_EQ(o.MinWidth, 3);
    EXPECT_TRUE(c.HasMessage("Η τιμή του πλάτους μειώθηκε από 5.00 σε 3.00."));
    EXPECT_TRUE(c.HasMessage("Η ακτίνα κεφαλής μειώθηκε από 2.00 σε 1.50."));
    EXPECT_NEAR(o.RadiusHead, 1.5, 1e-12);
}

TEST(SmallTeardrop, LargeIslandOptionsAreReplacedByTheSmallDefaults)
{
    TSmallCase c;
    c.X.StagonaOptions[0].Major = true;
    c.X.DefaultStagonesOptions(1, false);
    // Guards the setup: if filling the defaults had cleared Major already, the checks after Run
    // would prove nothing about Run itself.
    ASSERT_TRUE(c.X.StagonaOptions[0].Major);
    EXPECT_TRUE(c.Run(1));
    EXPECT_FALSE(c.X.StagonaOptions[0].Major);
    EXPECT_EQ(c.X.StagonaOptions[0].RadiusIn, 12);
}

TEST(SmallTeardrop, HiddenHatchLeavesTheHatchedIslandEmpty)
{
    TSmallCase c;
    // The option array counts from 0 and the sides from 1, so this is side 2.
    c.X.StagonaOptions[1].HideZebra = true;
    EXPECT_TRUE(c.Run(2));
    const TTeardrop t = Teardrop(c.X, 2);
    ASSERT_TRUE(t.Hatch);
    EXPECT_EQ(t.Hatch->Count(), 0);
    // A hidden hatch still gets its island, but without elements and with an angle of 45, where
    // the visible hatch of this side has 225.
    EXPECT_EQ(t.Hatch->PatternAngle, 45);
}

// A NaN makes every ordering comparison false, so a range check of the form "too small or too
// large" lets it through. The function has to refuse it explicitly and leave no such value in the
// outlines.
TEST(SmallTeardrop, BadOptionsAnswerFalseWithoutANonNumberPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* What;
        void (*Set)(TIslandOptions&, double);
    };
    const TCase cases[] = {
        {"no entry radius", [](TIslandOptions& o, double v) { o.RadiusIn = v; }},
        {"no width", [](TIslandOptions& o, double v) { o.MinWidth = v; }},
        {"no tail distance", [](TIslandOptions& o, double v) { o.SDistance = v; }},
        {"zero radii", [](TIslandOptions& o, double) { o.RadiusIn = o.RadiusOut = 0; }},
        {"huge radii", [](TIslandOptions& o, double) { o.RadiusIn = o.RadiusOut = 5000; }},
        {"huge tail distance", [](TIslandOptions& o, double) { o.SDistance = o.MaxWidth = 1e6; }},
    };
    for (const TCase& k : cases) {
        TSmallCase c;
        k.Set(c.X.StagonaOptions[0], nan);
        EXPECT_FALSE(c.Run(1)) << k.What;
        // A failing run can already have added outlines, and these stay in the list, so they are
        // searched for non-finite coordinates as well.
        for (const auto& i : c.X.IslandList)
            for (int e = 0; e < i->Count(); ++e) {
                const TEnds ends = Ends(i->Element(e));
                EXPECT_TRUE(std::isfinite(ends.First.xi) && std::isfinite(ends.Last.yi)) << k.What;
            }
    }
}

TEST(SmallTeardrop, TurningCirclesThatDoNotCrossGiveTheCombinedWarning)
{
    struct TRadii {
        double In, Out;
        const char* Message;
    };
    // 12 and 60 m circles stay apart; a 12 m entry beside a 6 m exit has
    // no room for the head.
    const TRadii cases[] = {{12, 60, "Μεγάλη ακτίνα εισόδου ή εξόδου στη σταγόνα 1."},
                            {60, 12, "Μεγάλη ακτίνα εισόδου ή εξόδου στη σταγόνα 1."},
                            {12, 6, "Μεγάλη ακτίνα κεφαλής, εισόδου ή εξόδου στη σταγόνα 1."}};
    for (const TRadii& k : cases) {
        TSmallCase d;
        d.X.StagonaOptions[0].RadiusIn = k.In;
        d.X.StagonaOptions[0].RadiusOut = k.Out;
        EXPECT_FALSE(d.Run(1)) << k.In << " " << k.Out;
        // Exactly one message: the combined warning stands in place of separate ones for entry and
        // exit. The check also protects the index 0 below.
        ASSERT_EQ(d.Messages(), 1) << k.In << " " << k.Out;
        EXPECT_NE(d.X.MessageList[0].Text.find(k.Message), std::string::npos) << d.X.MessageList[0].Text;
        // Only the construction outline, with both turning arcs, is left.
        const TTeardrop t = Teardrop(d.X, 1);
        ASSERT_TRUE(t.Help);
        EXPECT_FALSE(t.Outline);
        // The radii are handed back even though the run failed.
        EXPECT_EQ(d.RIn, k.In);
        EXPECT_EQ(d.ROut, k.Out);
    }
}

TEST(SmallTeardrop, SideWithoutTouchingPointsStopsInsteadOfRunningAnArcFromNoValue)
{
    // A tail as wide as the island leaves no tangent from its circle to
    // the entry circle: the entry side has no touching points this run.
    TSmallCase c;
    // 1.5 is exactly half the default width of 3, so the correction step lets it pass and the
    // failure comes from the geometry.
    c.X.StagonaOptions[0].RadiusTail = 1.5;
    EXPECT_FALSE(c.Run(1));
    EXPECT_TRUE(c.HasMessage("Μεγάλη ακτίνα πίσω κεφαλής στη σταγόνα 1."));
    EXPECT_TRUE(c.HasMessage("Μεγάλη ακτίνα εξόδου στη σταγόνα 1."));
    const TTeardrop t = Teardrop(c.X, 1);
    // The outline island was created before the failure but stays empty, and the run stops before
    // it makes the hatch.
    ASSERT_TRUE(t.Outline);
    EXPECT_EQ(t.Outline->Count(), 0);
    EXPECT_FALSE(t.Hatch);
}

}  // namespace
}  // namespace vialtro
