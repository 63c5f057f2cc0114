#include "road/sight/available_visibility.h"

#include "core/error.h"
#include "core/real_point.h"
#include "document/project.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro::sight {
namespace {

using test::BuildRoad;
using test::PlainOptions;
using test::StationsEvery;

struct TPlanRun {
    TProject Project;
    TRoad Road{&Project};
    TCurve Left{128}, Right{128};
    TAvailableVisibilityFinder Finder;

    void FreeSpace(double left, double right)
    {
        for (auto& d : Road.DiaPlaceList) {
            d->FreeSpaceL = left;
            d->FreeSpaceR = right;
        }
    }
    void Run()
    {
        Finder.fRoad = &Road;
        Finder.fAvailableLengthL = &Left;
        Finder.fAvailableLengthR = &Right;
        Finder.FindAvailableVisibility();
    }
};

bool Increasing(const TCurve& c)
{
    for (pCurveNode n = c.First(); n && n->fNext; n = n->fNext)
        if (!(n->fNext->fPoint.X > n->fPoint.X))
            return false;
    return true;
}

// Constant free space on a straight road, or none anywhere: nothing ever
// blocks the sight, and each result keeps only unlimited (invalid) nodes,
// in increasing chainage from the first to the last station.
TEST(PlanSight, StraightRoadOrNoFreeSpaceSeesWithoutLimit)
{
    for (double space : {6.0, Undefined}) {
        SCOPED_TRACE(space);
        TPlanRun r;
        PlainOptions(r.Road);
        BuildRoad(r.Road, {{0, 0}, {800, 0}});
        StationsEvery(r.Road, 25);
        r.FreeSpace(space == Undefined ? space : -space, space);
        r.Run();
        for (const TCurve* c : {&r.Left, &r.Right}) {
            ASSERT_GE(c->Count(), 2);
            EXPECT_TRUE(Increasing(*c));
            EXPECT_DOUBLE_EQ(c->First()->fPoint.X, 0);
            EXPECT_DOUBLE_EQ(c->Last()->fPoint.X, 800);
            for (pCurveNode n = c->First(); n; n = n->fNext)
                EXPECT_TRUE(n->fInvalid);
        }
    }
}

// On a left-hand arc of radius 150 with an obstacle line 6 m left of the
// axis, the outer (right) lane at radius 151.75 sees along the chord that
// touches the circle of radius 144: an angle 2 acos(144 / 151.75), that is
// 96.6 m of axis chainage. The inner lane (left, radius 148.25) sees
// 2 acos(144 / 148.25) of it.
TEST(PlanSight, ArcWithAnInnerObstacleLineLimitsBothLanesToTheTangentChord)
{
    TPlanRun r;
    PlainOptions(r.Road);
    BuildRoad(r.Road, {{0, 0}, {500, 0, 150, 80}, {500, 500}});
    ASSERT_TRUE(r.Road.Calculated);
    StationsEvery(r.Road, 5);
    r.FreeSpace(-6, 30);
    r.Run();
    const TRoadPI& pi = *r.Road.iPI(1);
    const double mid = (pi.CurveStart() + pi.CurveEnd()) * 0.5;
    const auto at = [](const TCurve& c, double x, bool& invalid) {
        for (pCurveNode n = c.First(); n && n->fNext; n = n->fNext)
            if (n->fPoint.X <= x && x <= n->fNext->fPoint.X) {
                invalid = n->fInvalid || n->fNext->fInvalid;
                const double f = (x - n->fPoint.X) / (n->fNext->fPoint.X - n->fPoint.X);
                return n->fPoint.Y + (n->fNext->fPoint.Y - n->fPoint.Y) * f;
            }
        invalid = true;
        return 0.0;
    };
    bool invalid = false;
    const double right = at(r.Right, mid - 48, invalid);
    EXPECT_FALSE(invalid);
    EXPECT_NEAR(right, 2 * std::acos(144 / 151.75) * 150, 1.5);
    const double left = at(r.Left, mid + 35, invalid);
    EXPECT_FALSE(invalid);
    EXPECT_NEAR(left, 2 * std::acos(144 / 148.25) * 150, 1.5);
    // Far before the bend the obstacle hides the road beyond the bend only.
    EXPECT_GT(at(r.Right, 20, invalid), pi.CurveStart() - 20);
    EXPECT_TRUE(Increasing(r.Left));
    // No undefined distance is left to be read as a number.
    for (const TCurve* c : {&r.Left, &r.Right})
        for (pCurveNode n = c->First(); n; n = n->fNext)
            if (n->fPoint.Y == Undefined) {
                EXPECT_TRUE(n->fInvalid);
            }
    EXPECT_TRUE(r.Right.Last()->fInvalid);
    EXPECT_TRUE(r.Left.First()->fInvalid);
}

TEST(PlanSight, RoadWithoutStationsIsRefused)
{
    TPlanRun r;
    PlainOptions(r.Road);
    BuildRoad(r.Road, {{0, 0}, {100, 0}});
    EXPECT_THROW(r.Run(), EVialtroError);
}

}  // namespace
}  // namespace vialtro::sight
