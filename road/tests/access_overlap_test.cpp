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

namespace {

// An access that counts the cuts of its lines.
struct TCuttingAccess : TIntersection {
    using TIntersection::TIntersection;
    std::vector<int> Cuts;
    void CutParlines(int Mode) override { Cuts.push_back(Mode); }
};

// One arc corner (type 0) in quarter q of R: centre C, radius r, running
// counter-clockwise from a1 to a2, from the main-road point M to the
// secondary-road point S.
void ArcCorner(TQuarterRec& R, int q, TRealPoint C, double r, double a1, double a2, TRealPoint M, TRealPoint S)
{
    R.Center[q] = C;
    R.R[q] = r;
    R.A1[q] = a1;
    R.A2[q] = a2;
    R.Main[q] = R.MainOrig[q] = M;
    R.Sec[q] = S;
}

// Two accesses on the left of a straight 1 km main road (y = 0, its left
// pavement edge taken at y = 5): "Π1" at 300 with its corner after it
// centred (320, 25), R 20, from its secondary road (300, 25) to the main
// road (320, 5); "Π2" at 335 with its corner before it centred (315, 25),
// R 20, from the main road (315, 5) to (335, 25). The corners overlap by
// 5 m along the road; the circles meet at (317.5, 25 -+ sqrt(393.75)).
struct TNeighbourAccesses {
    TPlanProject P;
    THoriz& Plan = P.Plan();
    TRoad* Main = Straight(Plan, 0, 1000);
    TRoad* Sec = Straight(Plan, 0, 50);
    TCuttingAccess* A = Add("Π1", 300);
    TCuttingAccess* B = Add("Π2", 335);
    TNeighbourAccesses()
    {
        FillCorners(A->ROdo, B->ROdo);
    }
    TCuttingAccess* Add(const char* name, double xth)
    {
        Plan.InterSectionList.push_back(std::make_unique<TCuttingAccess>(&Plan));
        auto* x = static_cast<TCuttingAccess*>(Plan.InterSectionList.back().get());
        x->Name = name;
        x->ConnectedRoad = true;
        x->MainRoadId = Main->RoadSetID;
        x->SecondaryRoadId = Sec->RoadSetID;
        x->MainXth = xth;
        x->Calculated = true;
        for (int q = 1; q <= 4; ++q) {
            x->Options[q].Active = q == 1 || q == 3;
            x->Options[q].QuarterType = 0;
        }
        return x;
    }
    // The facing corners on one line's records, and each access's far
    // corner 20 m beyond its crossing.
    void FillCorners(TQuarterRec& RA, TQuarterRec& RB) const
    {
        ArcCorner(RA, 3, {320, 25}, 20, 180, 270, {320, 5}, {300, 25});
        RA.Main[1] = RA.MainOrig[1] = {280, 5};
        ArcCorner(RB, 1, {315, 25}, 20, 270, 360, {315, 5}, {335, 25});
        RB.Main[3] = RB.MainOrig[3] = {355, 5};
    }
};

const double CrossY = 25 - std::sqrt(393.75);
const double CrossAngleA = std::atan2(CrossY - 25, -2.5) * 180 / M_PI + 360;  // 262.8
const double CrossAngleB = std::atan2(CrossY - 25, 2.5) * 180 / M_PI + 360;   // 277.2

std::vector<std::string> Texts(const TIntersection& x)
{
    std::vector<std::string> out;
    for (const auto& m : x.MessageList)
        out.push_back(m.Text);
    return out;
}

}  // namespace

TEST(AccessOverlap, NeighbourCornerArcsThatCrossEndAtTheCrossing)
{
    TNeighbourAccesses n;
    const TQuarterRec ra = n.A->ROdo, rb = n.B->ROdo;
    // Neither has its cuts to redo: the corners stay, the lines are cut
    // again all the same.
    n.Plan.FixOverlaps_OnMain_Connected();
    EXPECT_EQ(n.A->ROdo, ra);
    EXPECT_EQ(n.B->ROdo, rb);
    EXPECT_EQ(n.A->Cuts, std::vector<int>{0});
    EXPECT_EQ(n.B->Cuts, std::vector<int>{0});

    n.A->DoCutParLines = true;
    n.Plan.FixOverlaps_OnMain_Connected();
    // A's arc ends (its main-road side) and B's begins at the crossing.
    EXPECT_NEAR(n.A->ROdo.A2[3], CrossAngleA, 1e-6);
    EXPECT_DOUBLE_EQ(n.A->ROdo.A1[3], 180);
    EXPECT_NEAR(n.B->ROdo.A1[1], CrossAngleB, 1e-6);
    EXPECT_DOUBLE_EQ(n.B->ROdo.A2[1], 360);
    EXPECT_EQ(n.A->ROdo.Main[3], ra.Main[3]);
    EXPECT_EQ(n.B->ROdo.Main[1], rb.Main[1]);
    // On an open road the last access is no neighbour of the first: paired
    // the other way round, B's far corner would read as reaching past A's.
    EXPECT_TRUE(n.A->MessageList.empty());
    EXPECT_TRUE(n.B->MessageList.empty());
    EXPECT_EQ(n.A->Cuts, (std::vector<int>{0, 0}));
}

TEST(AccessOverlap, AccessesTooCloseOrTooDeepGetTheirWarningOnTheLineAndKeepTheirCorners)
{
    struct TCase {
        int Line;
        const char* Name;
    };
    for (const TCase c : {TCase{51, "Οδόστρωμα"}, TCase{101, "Κατάστρωμα"}, TCase{245, "ΛΕΑ"}}) {
        {
            // B's far corner (at 318) lies before A's corner point (320).
            TNeighbourAccesses n;
            TQuarterRec RA, RB;
            n.FillCorners(RA, RB);
            RB.Main[3] = {318, 5};
            const TQuarterRec ra = RA, rb = RB;
            n.Plan.FixNeighbourAccessOverlap(3, 1, true, *n.A, *n.B, c.Line, false, RA, RB);
            EXPECT_EQ(RA, ra);
            EXPECT_EQ(RB, rb);
            EXPECT_EQ(Texts(*n.A), std::vector<std::string>{std::string("[Προειδοποίηση] Υπερκάλυψη γειτονικών "
                                                                        "προσβάσεων: Π1 Π2 στην γραμμή ") +
                                                            c.Name + "."});
            EXPECT_TRUE(n.B->MessageList.empty());
        }
        {
            // A's arc stops short of B's circle while the corners' chords
            // cross.
            TNeighbourAccesses n;
            TQuarterRec RA, RB;
            n.FillCorners(RA, RB);
            RA.A2[3] = 250;
            const TQuarterRec ra = RA, rb = RB;
            EXPECT_FALSE(n.Plan.FindCornerCrossing(*n.A, *n.B, RA, RB, 3, 1).Found);
            n.Plan.FixNeighbourAccessOverlap(3, 1, true, *n.A, *n.B, c.Line, false, RA, RB);
            EXPECT_EQ(RA, ra);
            EXPECT_EQ(RB, rb);
            EXPECT_EQ(Texts(*n.A), std::vector<std::string>{std::string("[Προειδοποίηση] Υπερβολική επικάλυψη "
                                                                        "γειτονικών προσβάσεων: Π1 Π2 στην γραμμή ") +
                                                            c.Name + "."});
        }
    }
}

TEST(AccessOverlap, TheWrapPairOfAClosedRoadGetsNoFarCornerWarning)
{
    TNeighbourAccesses n;
    TQuarterRec RA, RB;
    n.FillCorners(RA, RB);
    RB.Main[3] = {318, 5};
    n.Plan.FixNeighbourAccessOverlap(3, 1, true, *n.A, *n.B, 51, true, RA, RB);
    EXPECT_TRUE(n.A->MessageList.empty());
    EXPECT_NEAR(RA.A2[3], CrossAngleA, 1e-6);
    EXPECT_NEAR(RB.A1[1], CrossAngleB, 1e-6);
}

TEST(AccessOverlap, CornersThatDoNotMeetAreNotTrimmed)
{
    // B's corner point before it (at 321) lies past A's (320): no overlap.
    TNeighbourAccesses n;
    TQuarterRec RA, RB;
    n.FillCorners(RA, RB);
    RB.Main[1] = RB.MainOrig[1] = {321, 5};
    EXPECT_LT(n.Plan.AccessCornerOverlap(*n.A, *n.B, RA, RB, 3, 1), 0);
    const TQuarterRec ra = RA, rb = RB;
    n.Plan.FixNeighbourAccessOverlap(3, 1, true, *n.A, *n.B, 51, false, RA, RB);
    EXPECT_EQ(RA, ra);
    EXPECT_EQ(RB, rb);
    // Corners of an access not calculated hold nothing to trim.
    n.A->DoCutParLines = true;
    n.B->Calculated = false;
    const TQuarterRec a = n.A->ROdo;
    n.Plan.FixOverlaps_OnMain_Connected();
    EXPECT_EQ(n.A->ROdo, a);
}

TEST(AccessOverlap, ACornerHitOnItsStraightLegStartsAtTheCrossing)
{
    // A's corner: a straight from (325, 5) to (310, 20), then an arc (type
    // 3); B's arc crosses the straight where x + y = 330.
    TNeighbourAccesses n;
    TQuarterRec RA, RB;
    n.FillCorners(RA, RB);
    n.A->Options[3].QuarterType = 3;
    RA.Main[3] = RA.MainOrig[3] = {325, 5};
    RA.Main2[3] = {310, 20};
    const THoriz::TCornerCrossing x = n.Plan.FindCornerCrossing(*n.A, *n.B, RA, RB, 3, 1);
    ASSERT_TRUE(x.Found);
    EXPECT_EQ(x.ItemA, 1);
    EXPECT_EQ(x.KindA, 2);
    EXPECT_EQ(x.KindB, 0);
    EXPECT_NEAR(x.P.xi + x.P.yi, 330, 1e-9);
    EXPECT_NEAR(std::hypot(x.P.xi - 315, x.P.yi - 25), 20, 1e-9);
    EXPECT_EQ(x.SegA, 1);
    EXPECT_EQ(x.SegB, 1);
    n.Plan.FixNeighbourAccessOverlap(3, 1, true, *n.A, *n.B, 51, false, RA, RB);
    EXPECT_EQ(RA.Main[3], x.P);
    EXPECT_NEAR(RB.A1[1], std::atan2(x.P.yi - 25, x.P.xi - 315) * 180 / M_PI + 360, 1e-9);
    EXPECT_TRUE(n.A->MessageList.empty());
}

TEST(AccessOverlap, ACornerArcReachingAcrossTheNeighbourSecondaryLineEndsThereUnlessItsRadiusIsTwoOrLess)
{
    for (const double r : {20.0, 2.0}) {
        // A's secondary road runs north along x = 300 with its right
        // pavement edge at x = 303.5; B's corner, centred (295, 25), from
        // (295, 5) to (315, 25), crosses it at angle 295.2. A's own corner
        // has no arc, and its points lie outside B's circle.
        TNeighbourAccesses n;
        TRoad* sec = n.Plan.NewRoad(true);
        sec->Options.PlatosLeft = sec->Options.PlatosRight = 3.5;
        for (const double y : {0.0, 100.0}) {
            TRoadPI* pi = sec->NewPI();
            pi->X = 300;
            pi->Y = y;
        }
        sec->Calculate();
        n.A->SecondaryRoadId = sec->RoadSetID;
        ASSERT_NE(sec->ParLineByID(51 * n.A->SecRoadSign(3)), nullptr);
        TQuarterRec RA, RB;
        n.FillCorners(RA, RB);
        RA.R[3] = 0;
        RA.Main[3] = RA.MainOrig[3] = {325, 5};
        RA.Sec[3] = {303.5, 60};
        RA.A1[3] = 100;
        ArcCorner(RB, 1, {295, 25}, 20, 270, 360, {295, 5}, {315, 25});
        if (r <= 2) {
            RB.R[1] = r;
            const TQuarterRec ra = RA, rb = RB;
            n.Plan.FixNeighbourAccessOverlap(3, 1, true, *n.A, *n.B, 51, false, RA, RB);
            EXPECT_EQ(RA, ra);
            EXPECT_EQ(RB, rb);
            continue;
        }
        n.Plan.FixNeighbourAccessOverlap(3, 1, true, *n.A, *n.B, 51, false, RA, RB);
        // B's arc, its centre left of the chord from the crossing to its
        // secondary point, keeps its end there; A's secondary point moves
        // to the crossing and its arc closes.
        const double yP = 25 - std::sqrt(400 - 8.5 * 8.5);
        EXPECT_NEAR(RA.Sec[3].xi, 303.5, 1e-4);
        EXPECT_NEAR(RA.Sec[3].yi, yP, 1e-4);
        EXPECT_DOUBLE_EQ(RA.A2[3], 100);
        EXPECT_NEAR(std::remainder(RB.A2[1], 360.0), 0, 1e-6);
        EXPECT_DOUBLE_EQ(RB.A1[1], 270);
        EXPECT_TRUE(n.A->MessageList.empty());
    }
}
