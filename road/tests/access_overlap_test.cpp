// Neighbouring accesses: which accesses on a main road overlap one another,
// and the trimming of the facing corner arcs of two accesses that share a
// secondary road.
#include "core/real_point.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

// A straight road along y = 0 from x0 to x1 (its stations are x - x0).
TRoad* Straight(THoriz& plan, double x0, double x1)
{
    TRoad* road = plan.NewRoad(true);
    for (const double x : {x0, x1}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = 0;
    }
    road->Calculate();
    return road;
}

// A calculated access on the left of the main road at station xth whose
// pavement corners reach back to xth - before (quarter 1) and on to
// xth + after (quarter 3).
TIntersection* Access(THoriz& plan, const TRoad& main, const TRoad& sec, double xth, double before, double after)
{
    TIntersection* x = plan.NewInterSection(true);
    x->ConnectedRoad = true;
    x->MainRoadId = main.RoadSetID;
    x->SecondaryRoadId = sec.RoadSetID;
    x->MainXth = xth;
    x->Calculated = true;
    x->Options[1].Active = x->Options[3].Active = true;
    x->Options[2].Active = x->Options[4].Active = false;
    x->ROdo.MainOrig[1] = x->ROdo.Main[1] = {xth - before, 5};
    x->ROdo.MainOrig[3] = x->ROdo.Main[3] = {xth + after, 5};
    x->ROdo.Main[2] = x->ROdo.Main[4] = {xth, -5};
    return x;
}

struct TMainWithAccesses {
    TPlanProject P;
    THoriz& Plan = P.Plan();
    TRoad* Main = Straight(Plan, 0, 1000);
    TRoad* Sec = Straight(Plan, 0, 50);
};

bool Has(const std::vector<TIntersection*>& v, const TIntersection* x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

TEST(AccessOverlap, OnlyNeighboursWhoseCornersReachPastEachOtherOverlap)
{
    TMainWithAccesses m;
    // A's corner after it ends at 330, B's before it starts at 320: 10 m
    // of overlap. C lies far on; D's corners just touch C's.
    TIntersection* A = Access(m.Plan, *m.Main, *m.Sec, 300, 20, 30);
    TIntersection* B = Access(m.Plan, *m.Main, *m.Sec, 340, 20, 20);
    TIntersection* C = Access(m.Plan, *m.Main, *m.Sec, 600, 20, 20);
    TIntersection* D = Access(m.Plan, *m.Main, *m.Sec, 660, 40, 20);
    const auto ofA = m.Plan.GetOverlappedIntersections_Connected(*A);
    EXPECT_EQ(ofA.size(), 1u);
    EXPECT_TRUE(Has(ofA, B));
    const auto ofB = m.Plan.GetOverlappedIntersections_Connected(*B);
    EXPECT_EQ(ofB.size(), 1u);
    EXPECT_TRUE(Has(ofB, A));
    // Corners that just touch (overlap 0) are no overlap.
    EXPECT_DOUBLE_EQ(m.Plan.AccessCornerOverlap(*C, *D, C->ROdo, D->ROdo, 3, 1), 0.0);
    EXPECT_TRUE(m.Plan.GetOverlappedIntersections_Connected(*C).empty());
    EXPECT_TRUE(m.Plan.GetOverlappedIntersections_Connected(*D).empty());
    // An access not calculated overlaps nothing, and is nobody's neighbour.
    B->Calculated = false;
    EXPECT_TRUE(m.Plan.GetOverlappedIntersections_Connected(*B).empty());
    EXPECT_TRUE(m.Plan.GetOverlappedIntersections_Connected(*A).empty());
}

TEST(AccessOverlap, SingleAccessIsNeverPairedWithItself)
{
    TMainWithAccesses m;
    // Its corner after it lies past its corner before it, which would
    // count as an overlap against itself.
    TIntersection* A = Access(m.Plan, *m.Main, *m.Sec, 300, 20, 30);
    EXPECT_GT(m.Plan.AccessCornerOverlap(*A, *A, A->ROdo, A->ROdo, 3, 1), 0.0);
    EXPECT_TRUE(m.Plan.GetOverlappedIntersections_Connected(*A).empty());
}

TEST(AccessOverlap, StationsFarApartAreComparedTheShortWayRoundTheRoad)
{
    TMainWithAccesses m;
    // The last access's corner at 995 and the first's at 5 on a road of
    // 1000: 10 m apart across the road's end, not 990.
    TIntersection* last = Access(m.Plan, *m.Main, *m.Sec, 990, 10, 5);
    TIntersection* first = Access(m.Plan, *m.Main, *m.Sec, 15, 10, 10);
    EXPECT_NEAR(m.Plan.AccessCornerOverlap(*last, *first, last->ROdo, first->ROdo, 3, 1), -10.0, 1e-6);
    EXPECT_NEAR(m.Plan.AccessCornerOverlap(*first, *last, first->ROdo, last->ROdo, 1, 3), 10.0, 1e-6);
    // The far-corner measure: the first access's corner after it (25)
    // against the last one's corner opposite quarter 3 (980), across the
    // road's end.
    EXPECT_NEAR(m.Plan.AccessCornerReachesFar(*first, *last, first->ROdo, last->ROdo, 3, 3), 1025.0 - 980.0, 1e-6);
}

TEST(AccessOverlap, MarkingAnAccessBringsTheOverlappingNeighbourOnly)
{
    TMainWithAccesses m;
    TIntersection* A = Access(m.Plan, *m.Main, *m.Sec, 300, 20, 30);
    TIntersection* B = Access(m.Plan, *m.Main, *m.Sec, 340, 20, 20);
    TIntersection* C = Access(m.Plan, *m.Main, *m.Sec, 600, 20, 20);
    TUndo* undo = m.P.Project->GetUndo();
    undo->NewBlock("mark");
    m.Plan.MarkForRecalcIntersection(*A, 0);
    undo->BlockDone();
    EXPECT_TRUE(A->DoRecalc && A->DoCutParLines);
    EXPECT_TRUE(B->DoRecalc && B->DoCutParLines);
    EXPECT_FALSE(C->DoRecalc);
}

namespace {

// Two accesses on one secondary road along y = 0 whose facing corners on
// the pavement line overlap: quarter 3 of the first about (80, 30), quarter
// 4 of the second about (120, 30), both of radius 30; the circles meet at
// (100, 30 -+ sqrt(500)).
struct TSharedSecondary {
    TPlanProject P;
    THoriz& Plan = P.Plan();
    TRoad* Main1 = Straight(Plan, -500, 500);
    TRoad* Sec = Straight(Plan, 0, 200);
    TIntersection* I1 = Access(Plan, *Main1, *Sec, 100, 10, 10);
    TIntersection* I2 = Access(Plan, *Main1, *Sec, 200, 10, 10);
    TSharedSecondary()
    {
        I1->SecXth = 10;
        I2->SecXth = 190;
        I1->DoCutParLines = true;
        TQuarterRec& r1 = I1->ROdo;
        r1.Center[3] = {80, 30};
        r1.R[3] = 30;
        r1.Main[3] = {80, 60};
        r1.Sec[3] = {110, 10};
        r1.A1[3] = 270;
        r1.A2[3] = 90;
        TQuarterRec& r2 = I2->ROdo;
        r2.Center[4] = {120, 30};
        r2.R[4] = 30;
        r2.Main[4] = {120, 60};
        r2.Sec[4] = {90, 10};
        r2.A1[4] = 90;
        r2.A2[4] = 270;
    }
};

const double PAngle1 = std::atan2(-std::sqrt(500.0), 20.0) * 180 / M_PI + 360;   // 311.8
const double PAngle2 = std::atan2(-std::sqrt(500.0), -20.0) * 180 / M_PI + 360;  // 228.2

}  // namespace

TEST(AccessOverlap, FacingCornerArcsOnASharedSecondaryRoadEndWhereTheirCirclesMeet)
{
    TSharedSecondary s;
    s.Plan.SmoothSecondaryOverlap_Connected(*s.Sec, *s.I1, *s.I2, 1, s.I1->ROdo, s.I2->ROdo);
    EXPECT_NEAR(s.I1->ROdo.A1[3], PAngle1, 1e-6);
    EXPECT_DOUBLE_EQ(s.I1->ROdo.A2[3], 90);
    EXPECT_DOUBLE_EQ(s.I2->ROdo.A1[4], 90);
    EXPECT_NEAR(s.I2->ROdo.A2[4], PAngle2, 1e-6);
}

TEST(AccessOverlap, CornersThatDoNotReachPastEachOtherOrWouldGrowAreLeftAlone)
{
    {
        // The first corner ends before the second begins along the road.
        TSharedSecondary s;
        s.I1->ROdo.Sec[3] = {85, 10};
        const TQuarterRec r1 = s.I1->ROdo, r2 = s.I2->ROdo;
        s.Plan.SmoothSecondaryOverlap_Connected(*s.Sec, *s.I1, *s.I2, 1, s.I1->ROdo, s.I2->ROdo);
        EXPECT_EQ(s.I1->ROdo, r1);
        EXPECT_EQ(s.I2->ROdo, r2);
    }
    {
        // The meeting point lies outside both arcs: an end only moves inwards.
        TSharedSecondary s;
        s.I1->ROdo.A1[3] = 330;
        s.I2->ROdo.A2[4] = 200;
        s.Plan.SmoothSecondaryOverlap_Connected(*s.Sec, *s.I1, *s.I2, 1, s.I1->ROdo, s.I2->ROdo);
        EXPECT_DOUBLE_EQ(s.I1->ROdo.A1[3], 330);
        EXPECT_DOUBLE_EQ(s.I2->ROdo.A2[4], 200);
    }
    {
        // Circles that do not meet (a radius of zero, a centre undefined).
        TSharedSecondary s;
        s.I1->ROdo.R[3] = 0;
        const TQuarterRec r1 = s.I1->ROdo;
        s.Plan.SmoothSecondaryOverlap_Connected(*s.Sec, *s.I1, *s.I2, 1, s.I1->ROdo, s.I2->ROdo);
        EXPECT_EQ(s.I1->ROdo, r1);
        s.I1->ROdo.R[3] = 30;
        s.I1->ROdo.Center[3] = {std::nan(""), 30};
        s.Plan.SmoothSecondaryOverlap_Connected(*s.Sec, *s.I1, *s.I2, 1, s.I1->ROdo, s.I2->ROdo);
        EXPECT_DOUBLE_EQ(s.I1->ROdo.A1[3], 270);
    }
}

TEST(AccessOverlap, ExactlyTwoAccessesOnASecondaryRoadAreSmoothedInStationOrder)
{
    {
        // Listed second-first: the one with the smaller station leads.
        TSharedSecondary s;
        std::swap(s.Plan.InterSectionList[0], s.Plan.InterSectionList[1]);
        s.Plan.FixOverlaps_OnSec_Connected();
        EXPECT_NEAR(s.I1->ROdo.A1[3], PAngle1, 1e-6);
        EXPECT_NEAR(s.I2->ROdo.A2[4], PAngle2, 1e-6);
    }
    {
        // Neither has its cuts to redo.
        TSharedSecondary s;
        s.I1->DoCutParLines = false;
        s.Plan.FixOverlaps_OnSec_Connected();
        EXPECT_DOUBLE_EQ(s.I1->ROdo.A1[3], 270);
    }
    {
        // A third access on the same road: none is smoothed.
        TSharedSecondary s;
        Access(s.Plan, *s.Main1, *s.Sec, 300, 10, 10);
        s.Plan.FixOverlaps_OnSec_Connected();
        EXPECT_DOUBLE_EQ(s.I1->ROdo.A1[3], 270);
        EXPECT_DOUBLE_EQ(s.I2->ROdo.A2[4], 270);
    }
}

TEST(AccessOverlap, FinalisationEndsWithTheSharedSecondaryRoadSmoothing)
{
    TSharedSecondary s;
    s.Plan.FinalizeInterchanges();
    EXPECT_NEAR(s.I1->ROdo.A1[3], PAngle1, 1e-6);
    EXPECT_NEAR(s.I2->ROdo.A2[4], PAngle2, 1e-6);
}

TEST(AccessOverlap, OnAnOpenRoadTheLastAccessIsNoNeighbourOfTheFirst)
{
    TMainWithAccesses m;
    // The last access's corner (330) lies 250 m past the first one's
    // corner before it (80), well within half the road: only a closed road
    // joins its ends.
    TIntersection* A = Access(m.Plan, *m.Main, *m.Sec, 100, 20, 30);
    TIntersection* B = Access(m.Plan, *m.Main, *m.Sec, 300, 20, 30);
    EXPECT_GT(m.Plan.AccessCornerOverlap(*B, *A, B->ROdo, A->ROdo, 3, 1), 0.0);
    EXPECT_TRUE(m.Plan.GetOverlappedIntersections_Connected(*A).empty());
    EXPECT_TRUE(m.Plan.GetOverlappedIntersections_Connected(*B).empty());
}

TEST(AccessOverlap, OnAClosedRoadTheLastAccessNeighboursTheFirst)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* ring = plan.NewRoad(true);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}, {0.0, 0.0}}) {
        TRoadPI* pi = ring->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    ring->Calculate();
    ASSERT_TRUE(ring->IsRoadClosed());
    const double L = ring->EndXth();
    ASSERT_GT(L, 3000);
    TRoad* sec = Straight(plan, 0, 50);
    // The first access near the ring's start on its first leg, the last
    // one on its last leg (along x = 0 back to the start) whose corner
    // after it runs 10 m across the start, past the first one's corner.
    TIntersection* first = Access(plan, *ring, *sec, 100, 80, 10);  // corner before it at station 20
    TIntersection* last = Access(plan, *ring, *sec, L - 40, 10, 10);
    last->ROdo.MainOrig[3] = last->ROdo.Main[3] = {30, 5};  // station 30, across the start
    EXPECT_NEAR(ring->KmPosOfPoint({30, 5}), 30, 1e-6);
    EXPECT_GT(plan.AccessCornerOverlap(*last, *first, last->ROdo, first->ROdo, 3, 1), 0.0);
    const auto ofFirst = plan.GetOverlappedIntersections_Connected(*first);
    EXPECT_EQ(ofFirst.size(), 1u);
    EXPECT_TRUE(Has(ofFirst, last));
}
