#include "road/sight/lse_available_visibility.h"

#include "core/error.h"
#include "core/real_point.h"
#include "document/project.h"
#include "geometry/line.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace vialtro::sight {
namespace {

using test::BuildRoad;
using test::PlainOptions;
using test::StationsEvery;

struct TVertex {
    double X, Y, R;
};

struct TProfileRun {
    TProject Project;
    TRoad Road{&Project};
    TPolyLine Grade;
    TLine V85;
    TCurve Left{128}, Right{128};
    TLseAvailableVisibilityFinder Finder;

    TProfileRun(double length, std::initializer_list<TVertex> vertices, double speed = 100)
    {
        PlainOptions(Road);
        BuildRoad(Road, {{0, 0}, {length, 0}});
        StationsEvery(Road, 50);
        for (const TVertex& v : vertices)
            Grade.Addpoint(-1, v.X, v.Y)->_ArcRadius = v.R;
        Grade.CalcAllPIs();
        V85.Add(0, speed);
        V85.Add(length, speed);
        Finder.fPLine = &Grade;
        Finder.fRoad = &Road;
        Finder.fV85Line = &V85;
        Finder.fAvailVisLengthL = &Left;
        Finder.fAvailVisLengthR = &Right;
    }
};

// The value of a result at a chainage and whether it is unlimited there.
double At(const TCurve& c, double x, bool& unlimited)
{
    for (pCurveNode n = c.First(); n && n->fNext; n = n->fNext)
        if (n->fPoint.X <= x && x <= n->fNext->fPoint.X) {
            unlimited = n->fInvalid || n->fNext->fInvalid;
            if (n->fPoint.X == x)
                unlimited = n->fInvalid;
            const double f = (x - n->fPoint.X) / (n->fNext->fPoint.X - n->fPoint.X);
            return n->fPoint.Y + (n->fNext->fPoint.Y - n->fPoint.Y) * f;
        }
    unlimited = true;
    return 0;
}

TEST(ProfileSight, GeometryHelpersAndTheObjectHeightBySpeed)
{
    double disc = 0, x1 = 0, x2 = 0;
    SolveQuadratic(1, -3, 2, disc, x1, x2);
    EXPECT_DOUBLE_EQ(disc, 1);
    EXPECT_DOUBLE_EQ(x1, 1);
    EXPECT_DOUBLE_EQ(x2, 2);
    SolveQuadratic(1, 2, 1, disc, x1, x2);
    EXPECT_EQ(disc, 0);
    EXPECT_DOUBLE_EQ(x1, -1);
    SolveQuadratic(1, 0, 1, disc, x1, x2);
    EXPECT_EQ(disc, Undefined);
    EXPECT_EQ(x1, -1);
    EXPECT_THROW(SolveQuadratic(1e-7, 1, 1, disc, x1, x2), EVialtroError);
    vcTVector2 p1{}, p2{};
    ASSERT_EQ(TangentPointsToCircle(vcTVector2{0, 10}, vcTVector2{0, 0}, 5, p1, p2), 2);
    EXPECT_NEAR(std::hypot(p1.X, p1.Y), 5, 1e-9);
    EXPECT_NEAR(p1.X * (p1.X - 0) + p1.Y * (p1.Y - 10), 0, 1e-9);  // the radius is normal to the tangent
    EXPECT_EQ(TangentPointsToCircle(vcTVector2{1, 1}, vcTVector2{0, 0}, 5, p1, p2), -1);
    EXPECT_EQ(CircleCircleIntersection(vcTVector2{0, 0}, 1, vcTVector2{5, 0}, 1, p1, p2), -1);

    const TXYLookup h = ObstacleHeightTable();
    EXPECT_NEAR(h.ValueAt(100), 0.225, 1e-12);
    EXPECT_DOUBLE_EQ(h.ValueAt(40), 0.05);
    EXPECT_DOUBLE_EQ(h.ValueAt(20), 0.05);
    EXPECT_DOUBLE_EQ(h.ValueAt(200), 0.49);
}

TEST(ProfileSight, SagsAndGradesNeverHideTheRoad)
{
    TProfileRun r(600, {{0, 100, 0}, {300, 90, 3000}, {600, 100, 0}});
    r.Finder.FindAvailVisLength();
    for (const TCurve* c : {&r.Left, &r.Right}) {
        ASSERT_GE(c->Count(), 2);
        EXPECT_LE(c->Count(), 4);
        for (pCurveNode n = c->First(); n; n = n->fNext)
            EXPECT_TRUE(n->fInvalid);
    }
}

// A crest without a vertical curve: the sight line grazes the PI, and the
// object of 0.225 m (100 km/h) shows on the falling grade just beyond it:
// from an eye 1 m above x = 100, 105.775 + 0.04 (x - 100) meets
// 110 - 0.05 (x - 200) at x = 202.5. Without a profile the eye is 1 m.
TEST(ProfileSight, CrestWithoutCurveHidesTheRoadBehindItsPI)
{
    TProfileRun r(400, {{0, 100, 0}, {200, 110, 0}, {400, 100, 0}});
    EXPECT_EQ(r.Finder.EyeHeight(), 1.0);
    r.Finder.FindAvailVisLength();
    bool unlimited = true;
    EXPECT_NEAR(At(r.Right, 100, unlimited), 102.5, 0.011);
    EXPECT_FALSE(unlimited);
    // Going back from x = 300, the mirror image.
    EXPECT_NEAR(At(r.Left, 300, unlimited), 102.5, 0.011);
    EXPECT_FALSE(unlimited);
    // Past the crest the road is seen to its end: unlimited.
    At(r.Right, 250, unlimited);
    EXPECT_TRUE(unlimited);
    EXPECT_TRUE(r.Right.Last()->fInvalid);
    EXPECT_TRUE(r.Left.First()->fInvalid);
}

// On a crest arc of radius 5000 with eye and object both on it the
// sight distance is sqrt(2 R h1) + sqrt(2 R h2): 100 + 47.43 m at
// 100 km/h, 100 + 22.36 at 40 km/h.
TEST(ProfileSight, CrestArcSeesOverTheTopAsTheCircleAllows)
{
    for (auto [speed, h2] : {std::pair{100.0, 0.225}, std::pair{40.0, 0.05}}) {
        SCOPED_TRACE(speed);
        TProfileRun r(1000, {{0, 100, 0}, {500, 120, 5000}, {1000, 100, 0}}, speed);
        r.Finder.FindAvailVisLength();
        const double want = std::sqrt(2 * 5000 * 1.0) + std::sqrt(2 * 5000 * h2);
        bool unlimited = true;
        EXPECT_NEAR(At(r.Right, 400, unlimited), want, 0.3);
        EXPECT_FALSE(unlimited);
        EXPECT_NEAR(At(r.Left, 600, unlimited), want, 0.3);
        EXPECT_FALSE(unlimited);
    }
}

// A sight end beyond the last station is cut to it: from x = 100 the
// object shows at 650 on the gentle grade after the crest, but the last
// station stands at 500.
TEST(ProfileSight, SightEndBeyondTheLastStationIsCutToIt)
{
    TProfileRun r(1000, {{0, 100, 0}, {200, 102, 0}, {1000, 101.6, 0}});
    while (r.Road.iDiaPlace(-1)->KiloPos > 500)
        r.Road.DeleteDiaplace(static_cast<int>(r.Road.DiaPlaceList.size()) - 1);
    r.Finder.FindAvailVisLength();
    bool unlimited = true;
    EXPECT_NEAR(At(r.Right, 100, unlimited), 400, 0.011);
    EXPECT_FALSE(unlimited);
    EXPECT_DOUBLE_EQ(r.Right.Last()->fPoint.X, 500);
}

}  // namespace
}  // namespace vialtro::sight
