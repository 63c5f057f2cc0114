// The median's ends and the island between opposite left-turn lanes, on a
// main road with a 2 m median on each side of its axis.
#include "core/road_options.h"
#include "geometry/plane_geometry.h"
#include "road/intersection_islands.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/tests/island_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vialtro {
namespace {

using namespace test_junction;

struct TMedian {
    TJunctionPlan J{TKind::Crossing};
    TIntersection& X = *J.X;
    TQuarterArray<TIntersectionOptions> Opts;
    TMedian()
    {
        J.Main->Options.NisidaLeft = J.Main->Options.NisidaRight = 2;
        J.Main->Calculate();
        EXPECT_TRUE(X.FindCrossing());
        X.IslandList.clear();
        X.IslandHeadArc = 0.75;
        X.IslandMargin = 1;
        for (int q = 1; q <= 4; ++q) {
            Opts[q].Active = true;
            Opts[q].LeftTurn = true;
        }
    }
    int Count(int kind) const
    {
        int n = 0;
        for (const auto& i : X.IslandList)
            n += i->iType == kind && i->ParId == 250 && i->Segments;
        return n;
    }
    const TIsland* Last() const { return X.IslandList.empty() ? nullptr : X.IslandList.back().get(); }
};

TEST(MedianIsland, BuiltOnlyWithExactlyOneWaitingLaneOnQuarters2And3)
{
    struct TCase {
        bool Lane2, Lane3;
        int Kind;  // 0 none
    };
    const TCase cases[] = {{false, false, 0}, {true, true, 0}, {false, true, 7}, {true, false, 8}};
    for (const TCase& c : cases) {
        TMedian m;
        m.Opts[2].LeftWaitingLane = c.Lane2;
        m.Opts[3].LeftWaitingLane = c.Lane3;
        // Circles 40 m apart about the crossing, in the median's room.
        CalcMedianIsland(m.X, {985, 0}, {975, 0}, {1015, 0}, {1025, 0}, {980, 20}, {980, -20}, {1020, -20},
                         {1020, 20}, 25, 26, 25, 26, m.Opts);
        EXPECT_EQ(m.X.IslandList.size(), c.Kind ? 1u : 0u) << c.Lane2 << c.Lane3;
        if (c.Kind) {
            EXPECT_EQ(m.Count(c.Kind), 1) << c.Lane2 << c.Lane3;
        }
    }
    TMedian m;
    m.Opts[3].LeftWaitingLane = true;
    m.Opts[2].Active = false;
    CalcMedianIsland(m.X, {985, 0}, {975, 0}, {1015, 0}, {1025, 0}, {980, 20}, {980, -20}, {1020, -20}, {1020, 20},
                     25, 26, 25, 26, m.Opts);
    EXPECT_TRUE(m.X.IslandList.empty());
}

TEST(MedianIsland, HeadBetweenTheCentresShrinksToTheFirstValueNotAbove01)
{
    struct TCase {
        const char* What;
        TRealPoint Co1, Ci2;
        double Head;
        bool Message;
    };
    // Side by side the head's centre lies between the two stations; one
    // above the other it lies outside them from the start.
    const TCase cases[] = {{"between", {980, 20}, {1020, 20}, 0.05, true},
                           {"outside", {1000, 40}, {1000.5, 0}, 0.75, false}};
    for (const TCase& c : cases) {
        TMedian m;
        m.Opts[3].LeftWaitingLane = true;
        CalcMedianIsland(m.X, {}, {975, 0}, {1015, 0}, {}, c.Co1, {}, {}, c.Ci2, 25, 0, 0, 26, m.Opts);
        ASSERT_EQ(m.Count(7), 1) << c.What;
        const TIsland& island = *m.Last();
        ASSERT_EQ(island.Count(), 3) << c.What;
        const auto* head = dynamic_cast<const TIslandArc*>(island.Element(2));
        ASSERT_NE(head, nullptr);
        EXPECT_NEAR(head->R, c.Head, 1e-9) << c.What;
        bool message = false;
        for (const auto& msg : m.X.MessageList)
            message = message || msg.Text.find("Η ακτίνα κεφαλής της νησίδας έγινε 0.05.") != std::string::npos;
        EXPECT_EQ(message, c.Message) << c.What;
        EXPECT_NEAR(m.X.MedianClip.LeftStartXth, 1015, 1e-6) << c.What;
        EXPECT_NEAR(m.X.MedianClip.RightStartXth, 975, 1e-6) << c.What;
    }
}

TEST(MedianIsland, SecondFormKeepsItsHeadAndHasNoMargin)
{
    TMedian m;
    m.Opts[2].LeftWaitingLane = true;
    m.X.IslandMargin = 5;
    CalcMedianIsland(m.X, {1015, 0}, {}, {}, {975, 0}, {}, {1020, 20}, {980, 20}, {}, 0, 25, 25, 0, m.Opts);
    ASSERT_EQ(m.Count(8), 1);
    const TIsland& island = *m.Last();
    ASSERT_EQ(island.Count(), 3);
    const auto* entry = dynamic_cast<const TIslandArc*>(island.Element(1));
    const auto* head = dynamic_cast<const TIslandArc*>(island.Element(2));
    ASSERT_TRUE(entry && head);
    EXPECT_NEAR(entry->R, 25, 1e-9);
    EXPECT_NEAR(head->R, 0.75, 1e-9);
    EXPECT_TRUE(m.X.MessageList.empty());
    EXPECT_NEAR(m.X.MedianClip.LeftStopXth, 975, 1e-6);
    EXPECT_NEAR(m.X.MedianClip.RightStopXth, 1015, 1e-6);
}

TEST(MedianNoses, RoundEndNeedsTheWaitingLaneOfTheQuarterAcross)
{
    for (bool lane : {false, true}) {
        TMedian m;
        ASSERT_NE(m.J.Main->ParLineByID(250), nullptr);
        m.Opts[2].LeftWaitingLane = lane;
        TRealPoint median{-1, -1};
        // The exit circle of side 1 reaches the main road at station 990.
        EXPECT_EQ(MedianNoseRound(m.X, 1, {990, 30}, 30, 270, median, m.Opts), lane);
        // The median point is written either way: the line at station 990.
        EXPECT_NEAR(median.xi, 990, 1e-6);
        EXPECT_NEAR(std::abs(median.yi), 2, 1e-6);
        EXPECT_EQ(m.Count(7), lane ? 1 : 0);
        EXPECT_NEAR(m.X.MedianClip.LeftStartXth, lane ? 990 : -1, 1e-6);
        EXPECT_NEAR(m.X.MedianClip.RightStartXth, lane ? 990 : -1, 1e-6);
        if (lane) {
            const auto* arc = dynamic_cast<const TIslandArc*>(m.Last()->Element(0));
            ASSERT_NE(arc, nullptr);
            EXPECT_NEAR(arc->R, 2, 1e-6);
        }
    }
}

// A steep leg's exit circle may reach the main road past the crossing,
// where the median line steps across the other (the crossover of the
// carriageway, 996 to 998 here) and runs on together with it: the round
// nose there closed a median of a few metres and left the lines beyond it
// on the axis. On a median that goes on across the crossing the nose stays.
TEST(MedianNoses, NoRoundEndPastTheCrossoverOfASteepLeg)
{
    struct TCase {
        const char* What;
        bool Crossover;
        double Station;
        bool Built;
    };
    const TCase cases[] = {{"past the crossover", true, 1004, false},
                           {"past the crossover, further", true, 1012, false},
                           {"before the crossover, lines together", true, 990, false},
                           {"past the crossing, median goes on", false, 1004, true},
                           {"before the crossing, median goes on", false, 990, true}};
    for (const TCase& c : cases) {
        TMedian m;
        m.Opts[2].LeftWaitingLane = true;
        if (c.Crossover) {
            // Line 250 on the other line up to 996, over to its own side
            // at 998.
            TParLine& line = *m.J.Main->ParLineByID(250);
            double w = 0;
            TRealPoint p;
            ASSERT_TRUE(m.J.Main->ParLineByID(-250)->GetWidthXYAtXth(990, w, p));
            const double other = w;
            ASSERT_TRUE(line.GetWidthXYAtXth(990, w, p));
            const double own = w;
            ASSERT_GT(own - other, 1) << c.What;
            for (int i = 0; i < line.Count(); ++i)
                if (line.iPoint(i)->_Xth <= 996)
                    line.iPoint(i)->_SetW(line.iPoint(i)->_W - own + other);
            for (auto [xth, width] : {std::pair{996.0, other}, {998.0, own}}) {
                TParPoint* q = line.NewPoint();
                q->_SetID1(ParStraight);
                q->_SetID2(ParStraight);
                q->_SetXth(xth);
                q->_SetW(width - (line.Parent ? line.Parent->GetWidthAtXth(xth) : 0));
            }
            ASSERT_TRUE(line.GetWidthXYAtXth(990, w, p));
            ASSERT_NEAR(w, other, 1e-9) << c.What;
            ASSERT_TRUE(line.GetWidthXYAtXth(1004, w, p));
            ASSERT_NEAR(w, own, 1e-9) << c.What;
        }
        TRealPoint median{-1, -1};
        EXPECT_EQ(MedianNoseRound(m.X, 1, {c.Station, 30}, 30, 270, median, m.Opts), c.Built) << c.What;
        EXPECT_EQ(m.Count(7), c.Built ? 1 : 0) << c.What;
        EXPECT_NEAR(m.X.MedianClip.LeftStartXth, c.Built ? c.Station : -1, 1e-6) << c.What;
    }
}

TEST(MedianNoses, NoseAtTheEntryArcOnlyWithoutALeftTurnAcross)
{
    for (bool leftTurn : {true, false}) {
        TMedian m;
        m.X.Options[3].LeftTurn = leftTurn;
        TRealPoint median{-1, -1};
        const bool built = MedianNoseAtArc(m.X, 1, {1010, -2}, 30, 0.75, 1, {1010, 28}, median);
        EXPECT_EQ(built, !leftTurn);
        EXPECT_NEAR(median.xi, 1010, 1e-6);
        EXPECT_EQ(m.Count(8), leftTurn ? 0 : 1);
        if (built) {
            EXPECT_NEAR(m.X.MedianClip.RightStopXth, 1010, 1e-6);
            EXPECT_GT(m.X.MedianClip.LeftStopXth, 0);
            for (int e = 0; e < m.Last()->Count(); ++e)
                EXPECT_TRUE(std::isfinite(Ends(m.Last()->Element(e)).First.xi));
        }
    }
}

}  // namespace
}  // namespace vialtro
