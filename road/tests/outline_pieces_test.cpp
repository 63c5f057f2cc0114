// The pieces the access segments are made of: arcs or straight pieces
// between points, joins to targets, slope-change points and the radius
// taken from three samples.
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/intersection_outline_pieces.h"
#include "road/road.h"
#include "road/tests/corner_outline_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

TEST(OutlinePieces, CombineRadiiPicksOneRadiusOutOfThreeSamples)
{
    const struct {
        double R1, Rm, R2;
        bool T1, Tm, T2;
        double R;
        bool Turn;
    } cases[] = {
        // The middle between the ends, the ends further apart than the
        // first from the middle: the first.
        {20, 30, 40, true, true, true, 20, true},
        // No middle: the mean of the ends.
        {20, -1, 40, false, false, false, 30, false},
        // Ends on different sides, or both missing: none.
        {20, 30, 40, true, true, false, 0, true},
        {-1, 30, -1, true, true, true, 0, true},
        // One end missing: the other end, or its mean with a larger middle,
        // when the middle turns the same way.
        {-1, 50, 40, true, false, false, 45, false},
        {-1, 30, 40, true, false, false, 40, false},
        {-1, 30, 40, true, true, false, 0, false},
        {20, 10, -1, true, true, false, 20, true},
        {20, 30, -1, true, false, false, 0, true},
        // A middle turning the other way: the mean of the ends.
        {20, 30, 60, true, false, true, 40, true},
        // A middle outside the ends: its mean with the nearer end.
        {20, 70, 60, true, true, true, 65, true},
        {20, 10, 60, true, true, true, 15, true},
    };
    for (const auto& c : cases) {
        bool turn = !c.Turn;
        EXPECT_DOUBLE_EQ(CombineRadii(c.R1, c.Rm, c.R2, c.T1, c.Tm, c.T2, turn), c.R)
            << c.R1 << " " << c.Rm << " " << c.R2;
        if (c.R > 0) {
            EXPECT_EQ(turn, c.Turn) << c.R1 << " " << c.Rm << " " << c.R2;
        }
    }
}

TEST(OutlinePieces, PointsLeftOfTheSlopeReferenceOrJustRightOfItAreMovedOntoIt)
{
    // The reference line runs from A southwards; its right is the west.
    const TRealPoint A{0, 0}, B{0, -15};
    const struct {
        TRealPoint P, Expected;
    } cases[] = {
        {{3, -5}, {0, -5}},     // 3 m left: moved
        {{-3, -5}, {-3, -5}},   // 3 m right: kept
        {{-0.5, -5}, {0, -5}},  // within 1 m on the right: moved
        {{-1, -20}, {-1, -20}}, // 1 m right: kept
    };
    for (const auto& c : cases) {
        TRealPoint p = c.P;
        SnapToSlopeReference(A, B, p);
        EXPECT_LT(PointDistance(p, c.Expected), 1e-9) << c.P.xi << " " << c.P.yi;
    }
}

TEST(OutlinePieces, SlopeChangeAtTheRoadsStartUsesTheFirstTwentyCentimetres)
{
    using namespace test_junction;
    TJunctionPlan j(TKind::Crossing);
    FillSectionResults(*j.Main, {});
    for (int id : {121, -121, 111}) {
        SCOPED_TRACE(id);
        const TSlopeChange raw = SlopeChangePoints(99, *j.Main, id, 0.05);
        const TSlopeChange t = SlopeChangePoints(12, *j.Main, id, 0.05);
        // The reference line lies square to the road at its start: the
        // points move by no more than their few millimetres along it.
        for (auto [a, b] : {std::pair{raw.T1, t.T1}, std::pair{raw.T2, t.T2}, std::pair{raw.T3, t.T3},
                            std::pair{raw.T4, t.T4}})
            EXPECT_LT(PointDistance(a, b), 0.005);
        EXPECT_GT(PointDistance(t.T1, TRealPoint{0.05, 0}), 4);
    }
}

TEST(OutlinePieces, ArcsThatCannotJoinTheirPointsBecomeStraightPieces)
{
    const TRealPoint P{0, 0}, Q{5, 0};
    {
        // Further apart than twice the radius.
        TIsland island;
        TRealPoint prev = P;
        int count = 1;
        JoinToPoint(52, true, true, 2, prev, Q, count, island);
        ASSERT_EQ(island.Count(), 2);
        EXPECT_EQ(island.Element(0)->Kind, TIslandElement::TKind::Point);
        EXPECT_EQ(island.Element(1)->Kind, TIslandElement::TKind::Point);
        EXPECT_EQ(count, 2);
        EXPECT_LT(PointDistance(prev, Q), 1e-12);
    }
    {
        // Within reach: one arc from P to Q.
        TIsland island;
        TRealPoint prev = P;
        int count = 1;
        JoinToPoint(52, true, true, 3, prev, Q, count, island);
        ASSERT_EQ(island.Count(), 1);
        const auto* arc = static_cast<const TIslandArc*>(island.Element(0));
        ASSERT_EQ(arc->Kind, TIslandElement::TKind::Arc);
        EXPECT_LT(PointDistance(arc->FirstPoint(), P), 1e-9);
        EXPECT_LT(PointDistance(arc->LastPoint(), Q), 1e-9);
    }
    {
        // A first join adds nothing and only moves to the target.
        TIsland island;
        TRealPoint prev = P;
        int count = 0;
        JoinToPoint(52, true, true, 3, prev, Q, count, island);
        EXPECT_EQ(island.Count(), 0);
        EXPECT_EQ(count, 1);
        EXPECT_LT(PointDistance(prev, Q), 1e-12);
    }
    {
        // AddArcOrPoints with a radius too small appends both points even
        // without AddFirst.
        TIsland island;
        EXPECT_EQ(AddArcOrPoints(island, 102, P, Q, 1, true, true, false), nullptr);
        EXPECT_EQ(island.Count(), 2);
    }
    {
        // Counter-clockwise and clockwise arcs both run from P to Q.
        for (bool ccw : {true, false}) {
            TIsland island;
            const TIslandArc* arc = AddArcBetween(island, 121, P, Q, 4, ccw, true);
            ASSERT_NE(arc, nullptr);
            EXPECT_LT(PointDistance(arc->FirstPoint(), P), 1e-9);
            EXPECT_LT(PointDistance(arc->LastPoint(), Q), 1e-9);
            // The centre lies left of P->Q for a counter-clockwise arc.
            EXPECT_EQ(arc->K.yi > 0, ccw);
        }
    }
}

TEST(OutlinePieces, DitchPiecesWithoutTheirDitchEndPenUp)
{
    const TRealPoint P{0, 0}, Q{5, 0};
    for (int id : {141, 142, 143, 121}) {
        SCOPED_TRACE(id);
        const bool ditch = id != 121;
        TIsland points;
        AddArcOrPoints(points, id, P, Q, 0, true, false, true);
        ASSERT_EQ(points.Count(), 2);
        EXPECT_EQ(points.Element(0)->PenUp, ditch);
        EXPECT_FALSE(points.Element(1)->PenUp);
        TIsland arc;
        ASSERT_NE(AddArcBetween(arc, id, P, Q, 4, true, false), nullptr);
        EXPECT_EQ(arc.Element(0)->PenUp, ditch);
        TIsland used;
        AddArcBetween(used, id, P, Q, 4, true, true);
        EXPECT_FALSE(used.Element(0)->PenUp);
    }
}

}  // namespace
}  // namespace vialtro
