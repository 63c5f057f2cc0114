// The road model's frames, sight distances, position queries, lanes and
// road class.
#include "view3d/road/road_model.h"

#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

using namespace vialtro;
using namespace vialtro::testing_road;
using polyra::vcTVector3;

namespace {

// Builds a straight, level road with two sections at stations 0 and Last and the axis at point
// index 1, plan X = 0. Keep owns the list and the returned pointer only borrows it. Keep is filled
// before Build runs, so a build that throws still leaves the list to be freed. Callers declare the
// road and the space ahead of Keep, so both outlive the list that was given their addresses.
TCSectionList* Straight(TTestRoad& Road, TIdentitySpace& Space, std::unique_ptr<TCSectionList>& Keep, double Last)
{
    Road.AddSection(0, {{-3, 100, 6}, {0, 100, 6}, {3, 100, 6}}, 1);
    Road.AddSection(Last, {{-3, 100, 6}, {0, 100, 6}, {3, 100, 6}}, 1);
    Keep = std::make_unique<TCSectionList>(&Road, &Space);
    Build(*Keep);
    return Keep.get();
}

}  // namespace

TEST(RoadModelFrames, OneFramePerWholeMetreClampedLookups)
{
    TTestRoad road;
    TIdentitySpace space;
    std::unique_ptr<TCSectionList> keep;
    TCSectionList& L = *Straight(road, space, keep, 20.5);
    // Frames stand at stations 0, 1, ... 20. The last half metre of the 20.5 gets none, so the
    // count is the whole metres plus one.
    ASSERT_EQ(L.T3dFrames.size(), 21u);
    EXPECT_EQ(L.GetFrame(-4).PositionHal.Y, 0.0);
    // Clamping goes to the last frame, at 20, and not to the road's end at 20.5.
    EXPECT_EQ(L.GetFrame(99).PositionHal.Y, 20.0);
    const TT3dRoadFrame f = L.GetFrame(12.0);
    EXPECT_EQ(f.PositionHal.Y, 12.0);
    // The road runs along plan +Y, and an azimuth counted from +X is then a quarter turn.
    EXPECT_DOUBLE_EQ(f.Angle, std::numbers::pi / 2);
    // This road was given no sight curves, and -1 marks a frame without a sight distance.
    EXPECT_EQ(f.VisibilityL, -1);
    EXPECT_DOUBLE_EQ(f.SlopeL, -0.025);
    // Station 12.5 falls midway between frames 12 and 13, so the speed is a blend of the two.
    EXPECT_DOUBLE_EQ(L.GetFrame(12.5).V85Speed, 80.125);

    TTestRoad shortRoad;
    shortRoad.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    shortRoad.AddSection(0.5, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    TCSectionList S(&shortRoad, &space);
    Build(S);
    // A road shorter than a metre still gets the frame at station 0.
    EXPECT_EQ(S.T3dFrames.size(), 1u);
}

TEST(RoadModelFrames, AzimuthsInterpolateThroughTwoPi)
{
    // GetFrame reads just the frames, so the list needs neither a road nor a space here.
    TCSectionList L(nullptr, nullptr);
    L.T3dFrames.resize(2);
    // From 6.2 to 0.1 is a small turn through zero. The second angle is raised to 0.1 + 6.2832 =
    // 6.3832 before blending, which gives 6.2916. A plain mean, 3.15, would face backwards. The
    // result may exceed two pi and is not wrapped back.
    L.T3dFrames[0].Angle = 6.2;
    L.T3dFrames[1].Angle = 0.1;
    const double a = L.GetFrame(0.5).Angle;
    EXPECT_NEAR(a, (6.2 + 0.1 + 2 * std::numbers::pi) / 2, 1e-12);
    EXPECT_GT(a, 6.2);
}

TEST(RoadModelFrames, UndefinedSightNodeAndStationsPastTheCurveAreUnlimited)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An undefined node spoils the intervals on both sides of it: station 2 lies in 0 to 4 and
    // station 6 in 4 to 8, and both read as unlimited.
    TRoadSightCurveNodes c{{0, 100}, {4, RoadModelUndefined}, {8, 200}};
    size_t cur = 0;
    EXPECT_DOUBLE_EQ(TCSectionList::SampleCurveR(c, 2, cur), inf);
    EXPECT_DOUBLE_EQ(TCSectionList::SampleCurveR(c, 6, cur), inf);
    // Past the last node the build used to stop; the sight is unlimited.
    EXPECT_DOUBLE_EQ(TCSectionList::SampleCurveR(c, 9, cur), inf);
    TRoadSightCurveNodes d{{0, 100}, {10, 200}};
    // The cursor carries over from one call to the next, so it goes back to the first node before
    // another curve is sampled.
    cur = 0;
    // The curve climbs 10 per metre: 100 + 5 * 10 = 150, and at -5 the same line gives 50.
    EXPECT_DOUBLE_EQ(TCSectionList::SampleCurveR(d, 5, cur), 150);
    EXPECT_DOUBLE_EQ(TCSectionList::SampleCurveR(d, -5, cur), 50);  // before the first node: extrapolated
    // The left sampler is handed its cursor at the last node, index 1 of two, where the right one
    // began at 0.
    size_t back = 1;
    EXPECT_DOUBLE_EQ(TCSectionList::SampleCurveL(d, 5, back), 150);

    TTestRoad road;
    road.Sight = std::make_pair(TRoadSightCurveNodes{{0, 100}, {10, 120}}, TRoadSightCurveNodes{{0, 90}, {5, 95}});
    TIdentitySpace space;
    std::unique_ptr<TCSectionList> keep;
    TCSectionList& L = *Straight(road, space, keep, 20);
    EXPECT_TRUE(L.VisibilityValid);
    // Left at station 5: 100 + 20 * 5 / 10 = 110. The right curve ends exactly there, and its last
    // node still counts with its own value, 95.
    EXPECT_DOUBLE_EQ(L.T3dFrames[5].VisibilityL, 110);
    EXPECT_DOUBLE_EQ(L.T3dFrames[5].VisibilityR, 95);
    EXPECT_EQ(L.T3dFrames[20].VisibilityR, inf);

    TTestRoad empty;
    // One side without nodes is enough to fail the build, even though the other side has one.
    empty.Sight = std::make_pair(TRoadSightCurveNodes{}, TRoadSightCurveNodes{{0, 1}});
    std::unique_ptr<TCSectionList> keep2;
    EXPECT_EQ(ThrownText([&] { Straight(empty, space, keep2, 10); }), "Visibility curve contains no nodes");
}

TEST(RoadModelFrames, SectionsAroundAPositionAndOutOfBounds)
{
    TTestRoad road;
    TIdentitySpace space;
    road.AddSection(10, {{-3, 100, 6}, {0, 100, 6}, {3, 100, 6}}, 1);
    std::unique_ptr<TCSectionList> keep;
    road.AddSection(0, {{-3, 100, 6}, {0, 100, 6}, {3, 100, 6}}, 1);
    // The swap puts station 0 ahead of station 10, so the sections stand in ascending order once
    // 20 is added.
    std::swap(road.Sections[0], road.Sections[1]);
    road.AddSection(20, {{-3, 100, 6}, {0, 100, 6}, {3, 100, 6}}, 1);
    TCSectionList L(&road, &space);
    Build(L);
    TCSection *a = nullptr, *b = nullptr;
    // A position on a section picks the interval that starts there. The last section starts none,
    // so 20 gets the same pair as 10.
    L.GetCSectionsFromPosition(10, a, b);
    EXPECT_EQ(a->Position, 10);
    EXPECT_EQ(b->Position, 20);
    L.GetCSectionsFromPosition(20, a, b);
    EXPECT_EQ(a->Position, 10);
    EXPECT_EQ(b->Position, 20);
    EXPECT_EQ(ThrownText([&] { L.GetCSectionsFromPosition(-1, a, b); }), "Position out of bounds");
    EXPECT_EQ(ThrownText([&] { L.GetCSectionsFromPosition(20.5, a, b); }), "Position out of bounds");
    vcTVector3 p{};
    // The pair must be fetched for the same position that GetPointFromDistance is then given.
    L.GetCSectionsFromPosition(15, a, b);
    ASSERT_TRUE(L.GetPointFromDistance(15, 1.5, a, b, p));
    EXPECT_NEAR(p.Y, 15, 1e-12);
    EXPECT_NEAR(p.X, 1.5, 1e-12);
    // The deck ends 3 m from the axis, so an offset of 4 has no point.
    EXPECT_FALSE(L.GetPointFromDistance(15, 4, a, b, p));
}

TEST(RoadModelFrames, PickRayAtFiftyMetresHitsAndJustBeyondMisses)
{
    TTestRoad road;
    TIdentitySpace space;
    std::unique_ptr<TCSectionList> keep;
    TCSectionList& L = *Straight(road, space, keep, 20);
    // The axis runs along plan Y at X = 0, height 100; a ray parallel to Z
    // (elevation axis of this identity space) passing X = 50.
    for (auto [x, hit] : {std::pair{50.0, true}, std::pair{50.01, false}, std::pair{-50.0, true}}) {
        double position = -1;
        vcTVector3 r{}, a{};
        int32_t side = -1;
        // The ray's distance from the axis decides: exactly 50 m still counts, on either side.
        const bool got = L.GetPositionOfPoint(vcTVector3{{{x, 7.25, 0}}}, vcTVector3{{{0, 0, 1}}}, position, r, a, side);
        EXPECT_EQ(got, hit) << x;
        if (got) {
            EXPECT_NEAR(position, 7.25, 1e-9);
        }
    }
    polyra::vcTVector2 q{};
    vcTVector3 r{};
    int32_t side = -1;
    // On this road plan X is the offset and plan Y the station, so the point's own X and Y come
    // back. The same fifty metre limit holds for this overload.
    ASSERT_TRUE(L.GetPositionOfPoint(vcTVector3{{{3, 4.5, 100}}}, q, r, side));
    EXPECT_NEAR(q.X, 3, 1e-12);
    EXPECT_NEAR(q.Y, 4.5, 1e-12);
    EXPECT_FALSE(L.GetPositionOfPoint(vcTVector3{{{50.5, 4.5, 100}}}, q, r, side));
}

TEST(RoadModelLanes, LanesFromTheDeckWidthsAndTheRoadClass)
{
    TCSectionList L(nullptr, nullptr);
    L.LaneSettings.Left = {7.0, 0, true};
    // The 2.5 takes room from the right side: 4.5 / 3.5 leaves one whole lane, while the left fits
    // 7.0 / 3.5 = 2.
    L.LaneSettings.Right = {7.0, 2.5, true};
    L.LaneSettings.Circulation = 3.5;
    L.CreateLanes();
    EXPECT_EQ(L.LaneSettings.LaneCountL, 2);
    EXPECT_EQ(L.LaneSettings.LaneCountR, 1);
    ASSERT_EQ(L.Lanes[0].size(), 2u);
    // Left positions are negative and run from the outer lane inwards.
    EXPECT_DOUBLE_EQ(L.Lanes[0][0]->Position, -6.75);
    EXPECT_DOUBLE_EQ(L.Lanes[0][1]->Position, -3.5);
    ASSERT_EQ(L.Lanes[1].size(), 1u);
    EXPECT_DOUBLE_EQ(L.Lanes[1][0]->Position, 1.0);
    EXPECT_EQ(L.Lanes[1][0]->Side, TCSectionLaneSide::lsRight);
    L.ClassifyRoad();
    EXPECT_EQ(L.RoadClass, 1);  // two lanes on the left
    L.LaneSettings.Left = {3.5, 0, true};
    // The class follows the lane counts, so the lanes are made again before the road is
    // classified.
    L.CreateLanes();
    L.ClassifyRoad();
    EXPECT_EQ(L.RoadClass, 0);
    L.TwoBranches = true;
    L.ClassifyRoad();
    EXPECT_EQ(L.RoadClass, 1);

    TTestRoad road;
    // The flag on the first section alone marks the whole road as having two branches.
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1, true);
    road.AddSection(10, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    road.Lanes = {3.5, 0, 3.5, 0, 3.5};
    TIdentitySpace space;
    TCSectionList M(&road, &space);
    M.Update1();
    EXPECT_TRUE(M.TwoBranches);
    EXPECT_EQ(M.RoadClass, 1);
}

TEST(RoadModelLanes, AdjustPointsSeparatesAKerbAndSkipsAnAxisAtTheEdge)
{
    TTestRoad road;
    // A kerb on the left: two points at -3 (one 0.15 above), and two
    // points 1e-8 apart on the right.
    road.AddSection(0, {{-4, 0, 6}, {-3, 0, 6}, {-3, 0.15, 6}, {0, 0, 6}, {3, 0, 6}, {3 + 1e-8, 0, 6}, {4, 0, 6}}, 3);
    TCSectionList L(&road, nullptr);
    L.GetCrossSections();
    L.AdjustPoints(0.01);
    const TCSection& s = *L.CSections[0];
    auto x = [&](size_t i) { return s.Vertices[size_t(s.Points[0][i].Index)].Pos.X; };
    // The profile runs right to left: 4, 3+1e-8, 3, 0, -3 (0.15), -3, -4.
    EXPECT_NEAR(x(1), 3 + 1e-8, 1e-12);
    // Of two points closer than 0.01 the one nearer the axis moves, here to about 2.99. On the
    // left the kerb's upper point goes to -2.99 and its foot stays at -3.
    EXPECT_NEAR(x(2), 3 + 1e-8 - 0.01, 1e-9);  // moved towards the axis
    EXPECT_NEAR(x(4), -3 + 0.01, 1e-12);
    EXPECT_EQ(x(5), -3);
    EXPECT_EQ(x(3), 0);

    TTestRoad edge;
    edge.AddSection(0, {{-3, 0, 6}, {-3, 0.2, 6}, {0, 0, 6}, {3, 0, 6}}, 3);  // axis on the right edge
    TCSectionList E(&edge, nullptr);
    E.GetCrossSections();
    EXPECT_NO_THROW(E.AdjustPoints(0.01));
    const TCSection& es = *E.CSections[0];
    EXPECT_NEAR(es.Vertices[size_t(es.Points[0][2].Index)].Pos.X, -3 + 0.01, 1e-12);
    // The axis is the first point of this profile and has no neighbour further right to measure
    // against; its offset must stay finite.
    EXPECT_TRUE(std::isfinite(es.Vertices[size_t(es.Points[0][0].Index)].Pos.X));
}

TEST(RoadModelLanes, DisplacementSlopeOfZeroMovesNothing)
{
    TTestRoad road;
    AddFixtureSections(road, 3, 10, 5);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    Build(L);
    // A copy, because displacing changes the vertices in place.
    const std::vector<TCSectionVertex> before = L.CSectionVertices;
    L.DisplacePoints(0);
    L.DisplaceSidePoints(0);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].Pos.X, L.CSectionVertices[i].Pos.X);
        EXPECT_EQ(before[i].Pos.Y, L.CSectionVertices[i].Pos.Y);
    }
    L.DisplaceSidePoints(1);
    // The cut points 0.5 above the edge move about 0.5 m further out (the
    // edge height is read at their plan distance, one metre off the edge).
    const TCSection& s = *L.CSections[0];
    const double x = L.CSectionVertices[size_t(s.SidePoints[0][0].Index)].Pos.X;
    EXPECT_NEAR(x, before[size_t(s.SidePoints[0][0].Index)].Pos.X + 0.5, 1e-2);
    EXPECT_EQ(L.GetDebugList1().size(), 3u);
}
