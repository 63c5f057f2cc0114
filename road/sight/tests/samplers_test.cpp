#include "road/sight/samplers.h"

#include "core/real_point.h"
#include "document/project.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vialtro::sight {
namespace {

using test::BuildRoad;
using test::PlainOptions;
using test::StationsEvery;

std::vector<double> Chainages(const TCurve& c)
{
    std::vector<double> x;
    for (pCurveNode n = c.First(); n; n = n->fNext)
        x.push_back(n->fXth);
    return x;
}

TEST(DromosSampler, StraightRoadGivesTheTwoEndStationsOnly)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    BuildRoad(road, {{0, 0}, {500, 0}});
    ASSERT_TRUE(road.Calculated);
    road.AddDiaPlace(20);
    road.AddDiaPlace(480);
    TCurve path(64);
    TDromosSampler s;
    s.fRoad = &road;
    s.fOdostromaR = road.ParLineByID(51);
    s.fOdostromaL = road.ParLineByID(-51);
    s.fCurve = &path;
    s.LoadSamplesR();
    ASSERT_EQ(Chainages(path), (std::vector<double>{20, 480}));
    // In the middle of the right lane: 3.5 - 0 - 3.5 / 2 right of the axis.
    EXPECT_NEAR(path.First()->fPoint.X, 20, 1e-9);
    EXPECT_NEAR(path.First()->fPoint.Y, -1.75, 1e-9);
    s.LoadSamplesL();
    ASSERT_EQ(path.Count(), 2);
    EXPECT_NEAR(path.Last()->fPoint.Y, 1.75, 1e-9);
}

// Each side's path keeps inside its own hard shoulder; on a bend the nodes
// stay on the path and no chord between them strays from it by more than
// a little over the tolerance.
TEST(DromosSampler, UnequalShouldersAndABendKeepEachSidesLaneMiddle)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    road.Options.LeaRight = 1.0;
    road.Options.LeaLeft = 0.5;
    BuildRoad(road, {{0, 0}, {300, 0, 150, 80}, {300, 300}});
    ASSERT_TRUE(road.Calculated);
    StationsEvery(road, 50);
    TCurve path(64);
    TDromosSampler s;
    s.fRoad = &road;
    s.fOdostromaR = road.ParLineByID(51);
    s.fOdostromaL = road.ParLineByID(-51);
    s.fCurve = &path;
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        right ? s.LoadSamplesR() : s.LoadSamplesL();
        const double want = right ? 3.5 - 1.0 - 1.75 : -3.5 + 0.5 + 1.75;
        ASSERT_GT(path.Count(), 10);
        EXPECT_DOUBLE_EQ(path.First()->fXth, 0);
        EXPECT_NEAR(path.Last()->fXth, road.iPI(-1)->KKiloPos, 1e-9);
        for (pCurveNode n = path.First(); n; n = n->fNext) {
            double d = 0;
            const double k = road.KmPosOfPoint(TRealPoint{n->fPoint.X, n->fPoint.Y}, d);
            EXPECT_NEAR(k, n->fXth, 1e-6);
            EXPECT_NEAR(d, want, 1e-6);
            if (n->fNext) {
                EXPECT_LT(n->fXth, n->fNext->fXth);
            }
        }
        // Midway between nodes the path is within the tolerance of the chord
        // (a bisection can miss a bend only by a little more).
        for (pCurveNode n = path.First(); n->fNext; n = n->fNext) {
            TPathHint hint;
            vcTVector2 m{};
            ASSERT_TRUE(DriversPathPoint(road, *(right ? s.fOdostromaR : s.fOdostromaL), right,
                                         (n->fXth + n->fNext->fXth) * 0.5, m, hint));
            TCurveNode q;
            q.fPoint = m;
            EXPECT_LT(std::fabs(ChordDistanceOfNode(*n, *n->fNext, q)), 0.05);
        }
    }
}

TEST(ParLineSampler, StraightLineSplitsEveryHalfOfTheMaximumStepOrMore)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    BuildRoad(road, {{0, 0}, {500, 0}});
    TCurve c(64);
    TParLineSampler s;
    s.ACurve = &c;
    s.ParLine = road.ParLineByID(101);
    ASSERT_NE(s.ParLine, nullptr);
    struct {
        double From, To;
        std::vector<double> Want;
    } cases[] = {
        {0, 35, {0, 17.5, 35}},
        {0, 20, {0, 10, 20}},
        {-5, 12, {0, 12}},
        {100, 100, {100, 100}},
        {490, 900, {490, 500}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.From);
        s.LoadSamples(t.From, t.To);
        EXPECT_EQ(Chainages(c), t.Want);
    }
    // The whole line: 0 to its last point, in 32 intervals of 15.625 m.
    s.LoadSamples(Undefined, Undefined);
    const std::vector<double> x = Chainages(c);
    ASSERT_EQ(x.size(), 33u);
    EXPECT_EQ(x.front(), 0);
    EXPECT_EQ(x.back(), 500);
    EXPECT_EQ(x[1], 15.625);
    // On the deck edge, 4.5 m right of the axis.
    for (pCurveNode n = c.First(); n; n = n->fNext) {
        EXPECT_FALSE(n->fInvalid);
        EXPECT_NEAR(n->fPoint.Y, -4.5, 1e-9);
        EXPECT_NEAR(n->fPoint.X, n->fXth, 1e-9);
    }
}

// A width step (a deck widened abruptly) never straightens out under
// bisection; the sampler still ends, the step resolved finely. Non-finite
// chainages give a defined curve.
TEST(ParLineSampler, AnAbruptWidthStepOrNonFiniteChainagesEndTheBisection)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    BuildRoad(road, {{0, 0}, {500, 0}});
    TParLine& line = *road.ParLineByID(101);
    line.iPoint(-1)->_SetW(8);
    for (double w : {4.5, 8.0}) {
        TParPoint* p = line.NewPoint();
        p->_SetXth(200);
        p->_SetW(w);
        line.FixItemXth(p);
    }
    ASSERT_EQ(line.GetWidthAtXth(199.9), 4.5);
    ASSERT_EQ(line.GetWidthAtXth(200.1), 8);
    TCurve c(64);
    TParLineSampler s;
    s.ACurve = &c;
    s.ParLine = &line;
    s.LoadSamples(0, 300);
    ASSERT_LT(c.Count(), 200);
    double widest = 0;
    for (pCurveNode n = c.First(); n->fNext; n = n->fNext)
        if (n->fXth < 200 && n->fNext->fXth > 200)
            widest = n->fNext->fXth - n->fXth;
    EXPECT_GT(widest, 0);
    EXPECT_LT(widest, 0.1);

    s.LoadSamples(std::nan(""), 100);
    EXPECT_GE(c.Count(), 2);
    s.LoadSamples(0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(c.Last()->fXth, 500);
}

}  // namespace
}  // namespace vialtro::sight
