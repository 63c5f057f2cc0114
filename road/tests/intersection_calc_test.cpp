// The intersection as a plan item and the steps of its calculation that
// work on its roads: the crossing of the axes, the handles and guide lines,
// the meeting with the main road's edge and the widenings it makes.
#include "core/translate.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "geometry/plane_geometry.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_hooks.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <utility>

using namespace vialtro;

namespace {

struct TPlan {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlan()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlan()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    // A calculated road through the points.
    TRoad* Road(std::initializer_list<std::pair<double, double>> points)
    {
        TRoad* road = Plan().NewRoad(true);
        for (auto [x, y] : points) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
};

// A main road along x from 0 to 600 and a secondary road across it at 300.
struct TCrossing : TPlan {
    TRoad* Main;
    TRoad* Sec;
    TIntersection* X;
    explicit TCrossing(std::initializer_list<std::pair<double, double>> sec = {{300, -200}, {300, 200}})
        : Main(Road({{0, 0}, {600, 0}})), Sec(Road(sec)), X(Plan().NewInterSection(false))
    {
        X->MainRoadId = Main->RoadSetID;
        X->SecondaryRoadId = Sec->RoadSetID;
    }
    // Only the widenings this intersection made on a road.
    int Own(const TRoad& road) const
    {
        int n = 0;
        for (const auto& d : road.DiaplatList)
            n += d->CreatedBy == X;
        return n;
    }
};

// The plan view's handles shown or hidden for as long as it lives.
struct THandles {
    std::function<bool(const TRoad&)> Kept = RoadServices().IntersectionsHandlesVisible;
    explicit THandles(bool shown)
    {
        RoadServices().IntersectionsHandlesVisible = [shown](const TRoad&) { return shown; };
    }
    ~THandles() { RoadServices().IntersectionsHandlesVisible = Kept; }
};

double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }

}  // namespace

TEST(IntersectionObject, NewObjectIsUndefinedWithFourActiveValidQuartersAndNumberedAfterTheLast)
{
    TPlan p;
    TIntersection* a = p.Plan().NewInterSection(false);
    EXPECT_EQ(a->InterX, -98765.0);
    EXPECT_EQ(a->InterY, -98765.0);
    EXPECT_EQ(a->MainRoadId, -1);
    EXPECT_EQ(a->InRoadId, -1);
    EXPECT_TRUE(a->HelpRoadPiknosiAllowed);
    for (int q = 1; q <= 4; ++q) {
        EXPECT_TRUE(a->Options[q].Active) << q;
        for (const TQuarterRec* r : {&a->ROdo, &a->RKat, &a->RLea, &a->RSAxis})
            EXPECT_TRUE(r->RValid[q]) << q;
    }
    EXPECT_EQ(a->Name, IntersectionPrefix() + "1");
    // After Κ7 comes 8; after a name without a number the list's count.
    a->Name = "Κ7";
    EXPECT_EQ(p.Plan().NewInterSection(false)->Name, IntersectionPrefix() + "8");
    p.Plan().iIntersection(1)->Name = "Κ7a";
    EXPECT_EQ(p.Plan().NewInterSection(true)->Name, ApproachPrefix() + "3");
}

TEST(IntersectionObject, MessagesTakeThePrefixOfTheirTypeAndOtherTypesNone)
{
    TPlan p;
    TIntersection x(&p.Plan());
    x.SaveMessage(4, "plain");
    x.SaveMessage(2, "bad");
    ASSERT_EQ(x.MessageList.size(), 2u);
    EXPECT_EQ(x.MessageList[0].Text, "plain");
    EXPECT_EQ(x.MessageList[0].Kind, 4);
    EXPECT_EQ(x.MessageList[1].Text, "[Λάθος] bad");
    x.ClearMessages();
    EXPECT_TRUE(x.MessageList.empty());
}

TEST(IntersectionObject, HitOnlyWithHandlesShownOnTheAccessRingOrInsideAQuarterHandle)
{
    TCrossing c;
    TIntersection& x = *c.X;
    x.MainXth = 300;
    x.SecXth = 200;
    x.InterX = 300;
    x.InterY = 0;
    x.FlippedRoad2 = false;
    x.CalculateHandles();
    // The middle of quarter 1's handle.
    TRealPoint m{0, 0};
    for (int j = 1; j <= 4; ++j) {
        m.xi += x.GetHandlePoints(1, j).xi / 4;
        m.yi += x.GetHandlePoints(1, j).yi / 4;
    }
    TFloatData f;
    {
        THandles hidden(false);
        EXPECT_EQ(x.DistFromItem(m.xi, m.yi, f), 1e100);
        EXPECT_EQ(x.DistFromItem(300, 0, f), 1e100);
    }
    THandles shown(true);
    EXPECT_EQ(x.DistFromItem(m.xi, m.yi, f), 0);
    EXPECT_EQ(x.DistFromItem(300, 50, f), 1e100);
    // With a twin only the active quarters answer.
    x.TwinExists = true;
    x.Options[1].Active = false;
    EXPECT_EQ(x.DistFromItem(m.xi, m.yi, f), 1e100);
    x.TwinExists = false;
    EXPECT_EQ(x.DistFromItem(m.xi, m.yi, f), 0);
    // An access: the ring strictly between 2 and 3 m.
    x.ConnectedRoad = true;
    for (auto [d, hit] : {std::pair{2.5, true}, std::pair{1.9, false}, std::pair{2.0, false}, std::pair{3.0, false},
                          std::pair{m.xi, false}})
        EXPECT_EQ(x.DistFromItem(300 + d, 0, f), hit ? 0 : 1e100) << d;
}

// The copy is what the history keeps of a junction before an edit: it
// holds what the junction's record in the file holds, the twin and the
// side-slope flags of its roads among them (Undo of an edit after the
// sections' slopes reached the main road left its flag off), but not the
// progress of a calculation under way.
TEST(IntersectionObject, CloneCopiesTheStateTheFileKeepsButNotTheProgressOfACalculation)
{
    TCrossing c;
    TIntersection& x = *c.X;
    x.MainXth = 123;
    x.ROdo.R[2] = 17;
    x.Options[3].RasRadius = 33;
    x.P42T = {4, 2};
    x.TwinExists = true;
    x.MainRoadParlines = true;
    x.PrecalcedPranh = true;
    x.InRoadParlines = true;
    x.HelpRoadPiknosiAllowed = false;
    x.SaveMessage(1, "m");
    TIsland& island = x.NewIsland(30);
    island.AddPoint({1, 2})->PenUp = true;
    island.AddArc({0, 0}, 5, 10, 80, true);
    island.ParId = -2;
    std::unique_ptr<TCloneable> made = x.CloneObject();
    auto* y = dynamic_cast<TIntersection*>(made.get());
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->MainXth, 123);
    EXPECT_EQ(y->ROdo, x.ROdo);
    EXPECT_EQ(y->Options[3].RasRadius, 33);
    EXPECT_EQ(y->P42T, x.P42T);
    EXPECT_EQ(y->Name, x.Name);
    EXPECT_TRUE(y->TwinExists);
    EXPECT_TRUE(y->MainRoadParlines);
    EXPECT_FALSE(y->SecRoadParlines);
    EXPECT_FALSE(y->PrecalcedPranh);
    EXPECT_FALSE(y->InRoadParlines);
    EXPECT_TRUE(y->HelpRoadPiknosiAllowed);
    ASSERT_EQ(y->MessageList.size(), 1u);
    ASSERT_EQ(y->IslandList.size(), 1u);
    const TIsland& copy = *y->IslandList[0];
    EXPECT_NE(&copy, &island);
    EXPECT_EQ(copy.iType, 30);
    EXPECT_EQ(copy.ParId, -2);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_TRUE(copy.Element(0)->PenUp);
    EXPECT_NEAR(copy.GetLength(), island.GetLength(), 1e-12);
}

TEST(IntersectionCrossing, AxesThatNeverMeetChangeNothing)
{
    TCrossing c({{300, 10}, {300, 200}});
    TIntersection& x = *c.X;
    x.MainXth = 7;
    EXPECT_FALSE(x.FindCrossing());
    EXPECT_EQ(x.MainXth, 7);
    EXPECT_EQ(x.InterX, -98765.0);
    // A missing road.
    x.SecondaryRoadId = -1;
    EXPECT_FALSE(x.FindCrossing());
}

TEST(IntersectionCrossing, StationsSideAndAngleOfAFullCrossing)
{
    for (bool up : {true, false}) {
        TCrossing c(up ? std::initializer_list<std::pair<double, double>>{{300, -200}, {300, 200}}
                       : std::initializer_list<std::pair<double, double>>{{300, 200}, {300, -200}});
        TIntersection& x = *c.X;
        ASSERT_TRUE(x.FindCrossing());
        EXPECT_NEAR(x.InterX, 300, 1e-6);
        EXPECT_NEAR(x.InterY, 0, 1e-6);
        EXPECT_NEAR(x.MainXth, 300, 1e-6);
        EXPECT_NEAR(x.SecXth, 200, 1e-6);
        // Lower stations on the right (below the main road going east) is
        // the plain case.
        EXPECT_EQ(x.FlippedRoad2, !up);
        EXPECT_NEAR(x.InterAngle, 90, 1e-6);
        EXPECT_EQ(x.MedianClip, TMedianClip());
        for (int q = 1; q <= 4; ++q)
            EXPECT_TRUE(x.Options[q].Active);
    }
}

TEST(IntersectionCrossing, ShortSecondaryRoadsMeetWithinTheExtensionAndKeepOneSide)
{
    // Starting 2 m before the main axis: the 3 m extension finds it, the
    // side is read 10 m after the crossing, only the quarters of that side
    // stay.
    {
        TCrossing c({{300, 2}, {300, 200}});
        TIntersection& x = *c.X;
        ASSERT_TRUE(x.FindCrossing());
        EXPECT_LT(x.SecXth, 10);
        EXPECT_FALSE(x.FlippedRoad2);  // its stations grow to the left
        EXPECT_TRUE(x.Options[1].Active && x.Options[3].Active);
        EXPECT_FALSE(x.Options[2].Active || x.Options[4].Active);
        for (int q = 1; q <= 4; ++q)
            EXPECT_EQ(x.QuarterValid(q), x.Options[q].Active) << q;
    }
    {
        TCrossing c({{300, 4}, {300, 200}});
        EXPECT_FALSE(c.X->FindCrossing());
    }
}

TEST(IntersectionHandles, LegOnTheLeftOnlyPutsTheRightHandlesBetweenTheMainOnes)
{
    TCrossing c({{300, 0}, {300, 200}});
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    ASSERT_FALSE(x.Options[2].Active);
    const TRealPoint P13 = [&] {
        TIntersection full(&c.Plan());
        full.MainRoadId = x.MainRoadId;
        full.SecondaryRoadId = x.SecondaryRoadId;
        full.MainXth = x.MainXth;
        full.SecXth = x.SecXth;
        full.FlippedRoad2 = x.FlippedRoad2;
        full.CalculateHandles();
        EXPECT_NEAR(Dist(full.P21, {295, 0}), 0, 1e-6);
        return full.P13;
    }();
    x.CalculateHandles();
    EXPECT_NEAR(Dist(x.P13, P13), 0, 1e-9);
    EXPECT_NEAR(Dist(x.P21, {295, 0}), 2, 1e-6);
    EXPECT_NEAR(Dist(x.P13, x.P21) - Dist(x.P13, {295, 0}), 2, 1e-6);
    EXPECT_NEAR(Dist(x.P13, x.P34) - Dist(x.P13, {305, 0}), 2, 1e-6);
    EXPECT_NEAR(Dist(x.P42, {(x.P21.xi + x.P34.xi) / 2, (x.P21.yi + x.P34.yi) / 2}), 0, 1e-9);
    EXPECT_NEAR(Dist(x.P42T, {300, 0}), 0, 1e-6);
    // A twin keeps the handles on the axes.
    x.TwinExists = true;
    x.CalculateHandles();
    EXPECT_NEAR(Dist(x.P21, {295, 0}), 0, 1e-6);
}

TEST(IntersectionGuideLines, LeftQuartersWithoutLanesGiveOnlyTheCornerLine)
{
    TCrossing c({{300, 0}, {300, 200}});
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    for (int q = 1; q <= 4; ++q) {
        x.Options[q].RightTurn = false;
        x.Options[q].LeftWaitingLane = false;
    }
    const double w = c.Main->ParLineByID(-51)->GetWidthAtXth(300);
    x.RLea.Main[1] = {280, -w};
    x.RLea.Main[3] = {320, -w};
    const int lines = c.Main->ParLinesCount();
    x.CreateGuideLines();
    EXPECT_EQ(c.Main->ParLinesCount(), lines);  // not calculated: nothing
    x.Calculated = true;
    x.CreateGuideLines();
    ASSERT_EQ(c.Main->ParLinesCount(), lines + 1);
    const TParLine* l = c.Main->ParLine(lines);
    EXPECT_EQ(l->ID, -42);
    EXPECT_NEAR(l->GetWidthAtXth(300), w, 1e-6);
}

TEST(IntersectionGuideLines, MedianLineThatWouldRunBackwardsIsLeftOut)
{
    TCrossing c;
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    x.Calculated = true;
    for (int q = 1; q <= 4; ++q) {
        x.Options[q].Active = false;
        x.Options[q].RightTurn = false;
        x.Options[q].LeftWaitingLane = false;
    }
    // Quarter 3's waiting lane from a clip station beyond its end.
    x.Options[3].LeftWaitingLane = true;
    x.Options[3].LeftTurnDecLength = 20;
    x.Options[3].LeftTurnDecTransLength = 30;
    x.MedianClip.LeftStartXth = 400;
    const int lines = c.Main->ParLinesCount();
    x.CreateGuideLines();
    EXPECT_EQ(c.Main->ParLinesCount(), lines);
    x.MedianClip.LeftStartXth = 290;
    x.CreateGuideLines();
    EXPECT_EQ(c.Main->ParLinesCount(), lines + 1);
}

TEST(IntersectionEdgeMeeting, CircleMeetsTheEdgeLineOfItsSideOutwardsAndInsideLanes)
{
    TCrossing c;
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    const int edge = c.Main->ParLineByID(-245) ? -245 : -51;
    const double w = c.Main->ParLineByID(edge)->GetWidthAtXth(280);
    TRealPoint base, ahead, hit;
    double width = 0;
    x.Options[3].RightTurn = false;
    // Quarter 1: left of the main road; a circle of radius 10 around a
    // point 6 m outside the edge line.
    const TRealPoint centre{290, -w + 6};
    ASSERT_NE(x.MeetMainEdgeLine(1, centre, 10, 0.5, base, ahead, hit, width), 0);
    EXPECT_NEAR(width, w - 0.5, 1e-9);
    EXPECT_NEAR(hit.yi, -(w - 0.5), 1e-6);
    EXPECT_NEAR(Dist(hit, centre), 10, 1e-6);
    EXPECT_NEAR(Dist(base, ahead), 40, 1e-6);
    // Quarter 1 reads the lanes of quarter 3: a deceleration lane moves
    // the line towards the axis by its width.
    x.Options[3].RightTurn = x.Options[3].RightWaitingLane = true;
    x.Options[3].RightTurnDecLaneWidth = 3;
    x.MeetMainEdgeLine(1, centre, 10, 0.5, base, ahead, hit, width);
    EXPECT_NEAR(width, w - 0.5 + 3, 1e-9);
    // A circle that misses.
    EXPECT_EQ(x.MeetMainEdgeLine(1, {290, 500}, 1, 0, base, ahead, hit, width), 0);
}

namespace {

// Quarters with no lanes at all, so that a test switches on only what it
// looks at.
void NoLanes(TIntersection& x)
{
    for (int q = 1; q <= 4; ++q) {
        TIntersectionOptions& o = x.Options[q];
        o.LeftTurn = o.LeftWaitingLane = o.LeftAccelerationLane = false;
        o.RightTurn = o.RightWaitingLane = o.RightAccelerationLane = false;
        o.RWWidening.Enabled = o.SACWidening.Enabled = false;
    }
}

const TDiaplat* OwnOn(const TCrossing& c, const TRoad& road, int id, int n)
{
    for (const auto& d : road.DiaplatList)
        if (d->CreatedBy == c.X && d->ParID == id && n-- == 0)
            return d.get();
    return nullptr;
}

}  // namespace

TEST(IntersectionWidenings, SecondaryLaneSidesFollowTheQuarterTable)
{
    TCrossing c;
    struct TRow {
        int Q, FlippedSide, FlippedDir;
    };
    for (TRow r : {TRow{1, 1, -1}, TRow{2, 1, 1}, TRow{3, -1, -1}, TRow{4, -1, 1}})
        for (bool flipped : {true, false}) {
            c.X->FlippedRoad2 = flipped;
            int side = 0, dir = 0;
            c.X->SecLaneSideAndDir(r.Q, side, dir);
            EXPECT_EQ(side, flipped ? r.FlippedSide : -r.FlippedSide) << r.Q;
            EXPECT_EQ(dir, flipped ? r.FlippedDir : -r.FlippedDir) << r.Q;
        }
}

TEST(IntersectionWidenings, TrialLaneIsAtLeastFiftyMetresAndReturnsJustBeforeTheCrossing)
{
    TCrossing c;
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    NoLanes(x);
    x.Options[2].RightTurn = x.Options[2].RightWaitingLane = true;
    x.Options[2].RightTurnDecLength = 30;
    x.Options[2].RightTurnDecTransLength = 20;
    x.Options[2].RightTurnDecLaneWidth = 3.5;
    x.Options[2].RightTurnDecAuxWidth = 0.5;
    bool fixed = true;
    double bl = 0, al = 0, br = 0, ar = 0;
    ASSERT_TRUE(x.CreateIntersectionWidenings(true, fixed, bl, al, br, ar, x, x));
    EXPECT_DOUBLE_EQ(br, 300 - 50 - 20);
    EXPECT_EQ(bl, -1);  // a trial does not merge the limits
    EXPECT_EQ(al, -1);
    // The lane: its taper from 300 - 50 - 20 over 20 m, and the 10 m return
    // that ends 0.05 m before the crossing, on the pavement (with its
    // shoulder) and on the hard-shoulder line.
    const TDiaplat* taper = OwnOn(c, *c.Main, 51, 0);
    const TDiaplat* back = OwnOn(c, *c.Main, 51, 1);
    ASSERT_TRUE(taper && back);
    EXPECT_DOUBLE_EQ(taper->Xth(), 230);
    EXPECT_DOUBLE_EQ(taper->Length(), 20);
    EXPECT_EQ(taper->DiaplType(), DiaplQuadratic);
    EXPECT_DOUBLE_EQ(back->Xth() + back->Length(), 300 - 0.05);
    EXPECT_DOUBLE_EQ(back->Width(), -taper->Width());
    ASSERT_NE(taper->Slave, nullptr);
    EXPECT_EQ(taper->Slave->CreatedBy, c.X);
    EXPECT_EQ(taper->Slave->OwnerKind, JunctionIntersection);
    const TDiaplat* lea = OwnOn(c, *c.Main, 245, 0);
    ASSERT_NE(lea, nullptr);
    EXPECT_DOUBLE_EQ(lea->Width(), 3.5);
    // The final pass keeps the entered 30 m.
    x.ClearDiaplats(c.Main);
    EXPECT_EQ(c.Own(*c.Main), 0);
    ASSERT_TRUE(x.CreateIntersectionWidenings(false, fixed, bl, al, br, ar, x, x));
    EXPECT_DOUBLE_EQ(br, 300 - 30 - 20);
    EXPECT_DOUBLE_EQ(bl, br);  // merged with the other side
}

TEST(IntersectionWidenings, SecondaryRoadLanesLieOnTheQuarterSideOfTheCrossing)
{
    TCrossing c;
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    ASSERT_FALSE(x.FlippedRoad2);
    NoLanes(x);
    // Quarter 1 decelerates on the secondary road: side -1, after its
    // crossing station.
    x.Options[1].RightTurn = x.Options[1].RightWaitingLane = true;
    x.Options[1].RightTurnDecLength = 40;
    x.Options[1].RightTurnDecTransLength = 15;
    x.Options[1].RightTurnDecLaneWidth = 3;
    bool fixed = true;
    double bl, al, br, ar;
    ASSERT_TRUE(x.CreateIntersectionWidenings(false, fixed, bl, al, br, ar, x, x));
    EXPECT_EQ(c.Own(*c.Main), 0);
    const TDiaplat* first = OwnOn(c, *c.Sec, -51, 0);
    const TDiaplat* last = OwnOn(c, *c.Sec, -51, 1);
    ASSERT_TRUE(first && last);
    EXPECT_DOUBLE_EQ(first->Xth(), 200 + 0.05);
    EXPECT_DOUBLE_EQ(first->Length(), 10);
    EXPECT_DOUBLE_EQ(last->Xth(), 240);
    EXPECT_DOUBLE_EQ(last->Length(), 15);
    x.ClearDiaplats(c.Sec);
    EXPECT_EQ(c.Own(*c.Sec), 0);
}

TEST(IntersectionWidenings, OverlapWithAnExistingWideningCreatesNothing)
{
    TCrossing c;
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    NoLanes(x);
    x.Options[2].LeftTurn = x.Options[2].LeftWaitingLane = true;
    x.Options[3].LeftTurn = x.Options[3].LeftWaitingLane = true;
    x.Options[2].RightTurn = x.Options[2].RightWaitingLane = true;
    c.Main->NewDiaplatWithErisma(1, 280, 1, 10, 0, 0, DiaplArcs);
    c.Main->NewDiaplatWithErisma(-1, 280, 1, 10, 0, 0, DiaplArcs);
    c.Main->DiaplatChanged();
    const size_t before = c.Main->DiaplatList.size();
    bool fixed = true;
    double bl, al, br, ar;
    EXPECT_FALSE(x.CreateIntersectionWidenings(false, fixed, bl, al, br, ar, x, x));
    EXPECT_EQ(c.Main->DiaplatList.size(), before);
    EXPECT_EQ(c.Own(*c.Sec), 0);
    // The trial pass does not look.
    EXPECT_TRUE(x.CreateIntersectionWidenings(true, fixed, bl, al, br, ar, x, x));
}

TEST(IntersectionWidenings, LeftTurnOnOneSideTakesTheIslandLengthAfterTheCrossing)
{
    TCrossing c;
    TIntersection& x = *c.X;
    ASSERT_TRUE(x.FindCrossing());
    NoLanes(x);
    x.Options[2].LeftTurn = x.Options[2].LeftWaitingLane = true;
    x.Options[2].LeftTurnDecLength = 50;
    x.Options[2].LeftTurnDecTransLength = 40;
    x.MainIncRight = 1.75;
    x.MainDecRight = 1.75;
    x.MainIncLeft = x.MainDecLeft = 0;
    for (double island : {60.0, 20.0}) {
        x.ClearDiaplats(c.Main);
        x.IslandLength2 = island;
        bool fixed = true;
        double bl, al, br, ar;
        ASSERT_TRUE(x.CreateIntersectionWidenings(false, fixed, bl, al, br, ar, x, x));
        // The shift of the right pavement: widened over 40 m ending 3 + 50
        // before the crossing, narrowed after it over max(island, 40).
        const TDiaplat* inc = OwnOn(c, *c.Main, 51, 0);
        const TDiaplat* dec = OwnOn(c, *c.Main, 51, 1);
        ASSERT_TRUE(inc && dec) << island;
        EXPECT_DOUBLE_EQ(inc->Xth(), 300 - 3 - 50 - 40);
        EXPECT_DOUBLE_EQ(inc->Length(), 40);
        EXPECT_DOUBLE_EQ(dec->Xth(), 303);
        EXPECT_DOUBLE_EQ(dec->Length(), std::max(island, 40.0)) << island;
        EXPECT_DOUBLE_EQ(dec->Width(), -1.75);
    }
}

TEST(IntersectionWidenings, AccessIslandWideningOnlyOnTwoWaySecondaryRoads)
{
    TCrossing c({{300, 0}, {300, 200}});
    TIntersection& x = *c.X;
    x.ConnectedRoad = true;
    ASSERT_TRUE(x.FindCrossing());
    NoLanes(x);
    TWideningOptions& w = x.Options[1].SACWidening;
    w.Enabled = true;
    w.StartDist = 30;
    w.Length = 20;
    w.Width = 1;
    c.Sec->Options.UniDirectional = true;
    ASSERT_TRUE(x.CreateAccessWidenings(false, x, x));
    EXPECT_EQ(c.Own(*c.Sec), 0);
    c.Sec->Options.UniDirectional = false;
    ASSERT_TRUE(x.CreateAccessWidenings(false, x, x));
    EXPECT_EQ(c.Own(*c.Sec), 2);  // the widening and its return
    for (const auto& d : c.Sec->DiaplatList)
        EXPECT_EQ(std::abs(d->ParID), 240);
}

#include "road/design_intersection.h"
#include "road/intersection_steps.h"

#include <string>
#include <vector>

namespace {

// Stand-ins for the island steps for as long as it lives, every call
// written down.
struct TSteps {
    TIntersectionSteps Kept = IntersectionSteps();
    std::vector<std::string> Calls;
    TSteps()
    {
        TIntersectionSteps& s = IntersectionSteps();
        s.CalcTeardrops = [this](TIntersection&) { Calls.push_back("teardrops"); };
        s.CalcMedianIsland = [this](TIntersection&) { Calls.push_back("median island"); };
    }
    ~TSteps() { IntersectionSteps() = Kept; }
    int Count(const std::string& call) const { return static_cast<int>(std::count(Calls.begin(), Calls.end(), call)); }
};

std::vector<std::string> Texts(const TIntersection& x)
{
    std::vector<std::string> out;
    for (const auto& m : x.MessageList)
        out.push_back(m.Text);
    return out;
}

TDesignIntersection& Design(TIntersection* x)
{
    auto* d = dynamic_cast<TDesignIntersection*>(x);
    EXPECT_NE(d, nullptr);
    return *d;
}

}  // namespace

TEST(IntersectionCalculate, PlanMakesIntersectionsThatCalculateAndTheFactoryCanReplaceThem)
{
    TPlan p;
    EXPECT_NE(dynamic_cast<TDesignIntersection*>(p.Plan().NewInterSection(false)), nullptr);
    TIntersectionFactory kept = IntersectionFactory();
    IntersectionFactory() = [](THoriz* h) { return std::make_unique<TIntersection>(h); };
    EXPECT_EQ(dynamic_cast<TDesignIntersection*>(p.Plan().NewInterSection(false)), nullptr);
    IntersectionFactory() = kept;
}

TEST(IntersectionCalculate, AxesThatNeverMeetFailWithOnlyTheFailureMessage)
{
    TSteps steps;
    TCrossing c({{300, 10}, {300, 200}});
    TDesignIntersection& x = Design(c.X);
    x.DoRecalc = true;
    x.SaveMessage(1, "old");
    EXPECT_FALSE(x.CalculateIntersection(true));
    EXPECT_FALSE(x.Calculated);
    EXPECT_FALSE(x.DoRecalc);
    EXPECT_EQ(Texts(x), std::vector<std::string>{"[Λάθος] Ο υπολογισμός του κόμβου " + x.Name + " απέτυχε."});
    EXPECT_TRUE(steps.Calls.empty());
    // A road that is gone, and an access.
    x.SecondaryRoadId = -1;
    x.ConnectedRoad = true;
    EXPECT_FALSE(x.CalculateIntersection(true));
    EXPECT_EQ(Texts(x), std::vector<std::string>{"[Λάθος] Ο υπολογισμός της πρόσβασης " + x.Name + " απέτυχε."});
}

// The at-grade junction and the interchange share their Greek message
// "Υπολογίστηκε ο κόμβος %s."; in English the intersection was reported as
// "The interchange K1 was calculated.".
TEST(IntersectionCalculate, InEnglishAnIntersectionIsReportedAsAnIntersection)
{
    const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." /
                                                       "resources" / "i18n" / "i18n.txt");
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    struct TGreekAgain {
        ~TGreekAgain() { FreeTranslations(); }
    } greekAgain;
    TSteps steps;
    TCrossing c;
    TDesignIntersection& x = Design(c.X);
    NoLanes(x);
    ASSERT_TRUE(x.CalculateIntersection(true));
    ASSERT_FALSE(Texts(x).empty());
    EXPECT_EQ(Texts(x).back(), "[Information] The intersection " + x.Name + " was calculated.");
    EXPECT_EQ(TranslateTextFmt("Υπολογίστηκε ο κόμβος %s.", {x.Name}), "The interchange " + x.Name + " was calculated.")
        << "the interchange keeps its word";
}

TEST(IntersectionCalculate, FullCrossingBuildsItsCornersAndEndsWithTheSuccessMessage)
{
    TSteps steps;
    TCrossing c;
    TDesignIntersection& x = Design(c.X);
    NoLanes(x);
    x.Options[2].RightTurn = x.Options[2].RightWaitingLane = true;
    x.Options[2].RightTurnDecLength = 40;
    x.Options[2].RightTurnDecTransLength = 20;
    x.Options[2].RightTurnDecLaneWidth = 3;
    EXPECT_TRUE(x.CalculateIntersection(true));
    EXPECT_TRUE(x.Calculated);
    const std::vector<std::string> texts = Texts(x);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front(), "[Πληροφορία] Υπολογισμός κόμβου " + x.Name);
    EXPECT_EQ(texts.back(), "[Πληροφορία] Υπολογίστηκε ο κόμβος " + x.Name + ".");
    EXPECT_EQ(steps.Calls, std::vector<std::string>{"teardrops"});
    for (int q = 1; q <= 4; ++q) {
        EXPECT_TRUE(x.Options[q].Active) << q;
        // The pavement corner leaves the main road's edge before (1, 2) or
        // after (3, 4) the crossing and the widths at its ends are read.
        EXPECT_EQ(x.ROdo.Main[q].xi < 300, q <= 2) << q;
        EXPECT_GT(x.Options[q].DeckWidthMain, 0) << q;
    }
    // The final lane only: the trial one was removed.
    EXPECT_EQ(c.Own(*c.Main), 6);
    EXPECT_NEAR(Dist(x.P21, {295, 0}), 0, 1e-6);
    EXPECT_LE(x.GetminX(), 295);
}

TEST(IntersectionCalculate, NoCornerOnASideOfTheCrossingExchangesTheRoadsOnce)
{
    TSteps steps;
    // The secondary road ends 5.1 m from the main axis on both sides,
    // inside the main road's pavement: no pavement corner anywhere, but it
    // crosses (no half), so the roads are exchanged; exchanged, the roads
    // give no corner either.
    TPlan p;
    TRoad* main = p.Road({{0, 0}, {600, 0}});
    TRoad* sec = p.Road({{300, -5.1}, {300, 5.1}});
    ASSERT_GT(main->ParLineByID(51)->GetWidthAtXth(300), 5.1);
    TDesignIntersection& x = Design(p.Plan().NewInterSection(false));
    x.MainRoadId = main->RoadSetID;
    x.SecondaryRoadId = sec->RoadSetID;
    EXPECT_FALSE(x.CalculateIntersection(true));
    EXPECT_EQ(x.MainRoadId, sec->RoadSetID);
    EXPECT_EQ(x.SecondaryRoadId, main->RoadSetID);
    // Exchanged once: a second exchange would have put them back.
    EXPECT_FALSE(x.Calculated);
    EXPECT_TRUE(steps.Calls.empty());
    EXPECT_EQ(Texts(x).back(), "[Λάθος] Ο υπολογισμός του κόμβου " + x.Name + " απέτυχε.");
    // Without the retry: the failure path at once.
    steps.Calls.clear();
    x.SwapRoads();
    EXPECT_FALSE(x.CalculateIntersection(false));
    EXPECT_EQ(x.MainRoadId, main->RoadSetID);
    EXPECT_EQ(Texts(x).back(), "[Λάθος] Ο υπολογισμός του κόμβου " + x.Name + " απέτυχε.");
    for (const auto& d : main->DiaplatList)
        EXPECT_NE(d->CreatedBy, &x);
}

TEST(IntersectionCalculate, SecondaryRoadStartingNearTheAxisKeepsItsSideWithoutRetry)
{
    TSteps steps;
    TCrossing c({{300, 3}, {300, 200}});
    TDesignIntersection& x = Design(c.X);
    EXPECT_TRUE(x.CalculateIntersection(true));
    EXPECT_EQ(x.MainRoadId, c.Main->RoadSetID);
    EXPECT_TRUE(x.Options[1].Active && x.Options[3].Active);
    EXPECT_FALSE(x.Options[2].Active || x.Options[4].Active);
    EXPECT_EQ(steps.Count("teardrops"), 1);
}

TEST(IntersectionCalculate, OverlapWithOlderWideningsWarnsFailsAndKeepsNoneOfItsOwn)
{
    TSteps steps;
    TCrossing c;
    TDesignIntersection& x = Design(c.X);
    NoLanes(x);
    x.Options[2].LeftTurn = x.Options[2].LeftWaitingLane = true;
    x.Options[3].LeftTurn = x.Options[3].LeftWaitingLane = true;
    x.Options[2].RightTurn = x.Options[2].RightWaitingLane = true;
    x.Options[1].RightTurn = x.Options[1].RightWaitingLane = true;
    c.Main->NewDiaplatWithErisma(1, 280, 1, 10, 0, 0, DiaplArcs);
    c.Main->NewDiaplatWithErisma(-1, 280, 1, 10, 0, 0, DiaplArcs);
    c.Main->DiaplatChanged();
    EXPECT_FALSE(x.CalculateIntersection(true));
    EXPECT_FALSE(x.Calculated);
    const std::vector<std::string> texts = Texts(x);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "[Προειδοποίηση] Επικάλυψη με προϋπάρχουσες διαπλατύνσεις στην περιοχή του κόμβου.");
    EXPECT_EQ(texts[2], "[Λάθος] Ο υπολογισμός του κόμβου " + x.Name + " απέτυχε.");
    EXPECT_EQ(c.Own(*c.Main), 0);
    EXPECT_EQ(c.Own(*c.Sec), 0);
    EXPECT_TRUE(steps.Calls.empty());
}


TEST(AccessZone, ConnectedQuartersAndTaperLengths)
{
    TPlan p;
    TIntersection x(&p.Plan());
    x.ConnectedRoad = true;
    int q1 = 0, q2 = 0;
    bool onStart = true;
    x.GetQ1Q2(q1, q2, onStart);
    EXPECT_EQ(q1, 2);
    EXPECT_EQ(q2, 4);
    x.Options[2].Active = x.Options[4].Active = false;
    x.GetQ1Q2(q1, q2, onStart);
    EXPECT_EQ(q1, 3);
    EXPECT_EQ(q2, 1);
    TIntersectionOptions& o = x.Options[1];
    o.Taper2LT = 7;
    o.TaperLT1 = 11;
    o.TaperLT2 = 12;
    struct TCase {
        int Type;
        double Expected;
    };
    const bool normal = x.isNormalOrder(1);
    for (TCase c : {TCase{0, 10}, TCase{1, 10}, TCase{4, 10}, TCase{5, 7}, TCase{3, normal ? 12.0 : 11.0}}) {
        o.QuarterType = c.Type;
        EXPECT_EQ(x.ProperTaperLength(1), c.Expected) << c.Type;
    }
}

TEST(AccessZone, LimitsBeyondTheCornerEndsAndWidthsOfTheSecondaryRoad)
{
    for (bool oneWay : {true, false}) {
        TCrossing c({{300, 0}, {300, 200}});
        c.Sec->Options.UniDirectional = oneWay;
        c.Sec->Calculate();
        TIntersection& x = *c.X;
        x.ConnectedRoad = true;
        ASSERT_TRUE(x.FindCrossing());
        ASSERT_FALSE(x.FlippedRoad2);
        // The secondary road begins at the main road: quarters 1 and 3.
        x.RLea.Sec[1] = {300, 20};
        x.RLea.Sec[3] = {300, 25};
        x.V_Connected[1].SetPointAt(TConnectedQuarterRec::fMid4, {300, 33});
        x.V_Connected[3].SetPointAt(TConnectedQuarterRec::fMid4, {300, 10});
        const bool corner1 = x.ConnectedAndCorner(1);
        x.SetSecLimits();
        const double limit1 = x.V_Connected[1].At(TConnectedQuarterRec::fSecLimitXth);
        const double limit3 = x.V_Connected[3].At(TConnectedQuarterRec::fSecLimitXth);
        EXPECT_DOUBLE_EQ(limit1, limit3) << oneWay;
        double wl = 0, wr = 0;
        x.SecWidthsBeforeIntersection(25, wl, wr);
        if (oneWay) {
            // 5 beyond the farther corner end; the middle point 33 lies 2
            // before the limit 30: the quarter keeps its one-way corner or
            // moves both limits to 36.
            EXPECT_DOUBLE_EQ(limit1, corner1 ? 30 : 36);
            // The full width between the edge lines.
            const auto edge = [&](int side) {
                const TParLine* l = c.Sec->ParLineByID(245 * side);
                return std::abs((l ? l : c.Sec->ParLineByID(51 * side))->GetWidthAtXth(25));
            };
            EXPECT_NEAR(wl + wr, edge(-1) + edge(1), 1e-9);
            EXPECT_GT(wl, 0);
            for (int q = 1; q <= 4; ++q)
                EXPECT_DOUBLE_EQ(x.V_Connected[q].At(TConnectedQuarterRec::fSecWidth), wl + wr) << q;
        } else {
            // 10 beyond: 35, within 3 of the middle point 33, so 36.
            EXPECT_DOUBLE_EQ(limit1, 36);
            EXPECT_DOUBLE_EQ(x.V_Connected[1].At(TConnectedQuarterRec::fSecWidth), wl);
            EXPECT_DOUBLE_EQ(x.V_Connected[3].At(TConnectedQuarterRec::fSecWidth), wr);
            EXPECT_EQ(x.V_Connected[2].At(TConnectedQuarterRec::fSecWidth), 0);
        }
    }
    // No corner ends: nothing written.
    TCrossing c({{300, 0}, {300, 200}});
    c.X->ConnectedRoad = true;
    ASSERT_TRUE(c.X->FindCrossing());
    c.X->RLea.Sec[1] = c.X->RLea.Sec[3] = {-98765, -98765};
    c.X->SetSecLimits();
    EXPECT_EQ(c.X->V_Connected[1], TConnectedQuarterRec());
}

TEST(HelperAxisPlacement, BasketRadiusOfNoDeflectionLongLegsAndASideArc)
{
    double angle = 5, side = 12.3456;
    // No deflection: no rounds, 0, the side radius as given but rounded.
    EXPECT_EQ(TIntersection::BasketRadius(1e-6, 2, 10, 10, angle, side), 0);
    EXPECT_EQ(angle, 0);
    EXPECT_DOUBLE_EQ(side, 12.35);
    angle = 5;
    side = 1;
    EXPECT_EQ(TIntersection::BasketRadius(0, 2, 10, 10, angle, side), 0);
    EXPECT_EQ(angle, 0);
    // Legs long for the offset: the radius whose tangent fits the shorter
    // leg, no side arc.
    EXPECT_DOUBLE_EQ(TIntersection::BasketRadius(60, 1, 50, 80, angle, side),
                     std::round(50 / std::tan(std::numbers::pi / 6) * 100) / 100);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(side, 0);
    // Short legs: a basket whose side arcs turn by at most half the
    // deflection.
    EXPECT_DOUBLE_EQ(TIntersection::BasketRadius(60, 2, 5, 7.5, angle, side), 15.51);
    EXPECT_NEAR(angle, 30, 1e-9);
    EXPECT_DOUBLE_EQ(side, 10.34);
    // Inputs that are no numbers.
    EXPECT_EQ(TIntersection::BasketRadius(std::nan(""), 2, 5, 7.5, angle, side), 0);
    EXPECT_EQ(TIntersection::BasketRadius(60, 2, INFINITY, 7.5, angle, side), 0);
}

TEST(HelperAxisPlacement, LaneMiddleOfAOneWayAndOfEachSideOfATwoWayRoad)
{
    TCrossing c({{300, 0}, {300, 200}});
    TIntersection& x = *c.X;
    const auto edge = [&](int side) {
        const TParLine* l = c.Sec->ParLineByID(245 * side);
        return (l ? l : c.Sec->ParLineByID(51 * side))->GetWidthAtXth(50);
    };
    const auto axis = [&](int side) {
        const TParLine* l = c.Sec->ParLineByID(240 * side);
        return l ? l->GetWidthAtXth(50) : 0.0;
    };
    // The road runs north: positive offsets lie east.
    const double right = (axis(1) + edge(1)) / 2, left = (axis(-1) + edge(-1)) / 2;
    TRealPoint m = x.LaneMiddlePoint(50, {303, 40});
    EXPECT_NEAR(m.xi, 300 + right, 1e-6);
    EXPECT_NEAR(m.yi, 50, 1e-6);
    m = x.LaneMiddlePoint(50, {297, 40});
    EXPECT_NEAR(m.xi, 300 + left, 1e-6);
    c.Sec->Options.UniDirectional = true;
    m = x.LaneMiddlePoint(50, {297, 40});
    EXPECT_NEAR(m.xi, 300 + (edge(-1) + edge(1)) / 2, 1e-6);
    x.SecondaryRoadId = -1;
    EXPECT_EQ(x.LaneMiddlePoint(50, {297, 40}).xi, -98765.0);
}

#include "road/dia_place.h"

TEST(AccessStations, EveryFiveMetresFromThePavementEdgeToTheZoneEndWithoutOneWithinTwoAndAHalf)
{
    for (bool oneWay : {false, true}) {
        TCrossing c({{300, 0}, {300, 200}});
        c.Sec->Options.UniDirectional = oneWay;
        c.Sec->Calculate();
        TIntersection& x = *c.X;
        x.ConnectedRoad = true;
        ASSERT_TRUE(x.FindCrossing());
        // Stations of an earlier calculation: one inside the zone, one
        // access station beyond it, one of the user's beyond it.
        c.Sec->AddDiaPlace(12)->Code = 0;
        c.Sec->AddDiaPlace(100)->Code = 11;
        c.Sec->AddDiaPlace(150)->Code = 0;
        int q1 = 0, q2 = 0;
        bool onStart = false;
        x.GetQ1Q2(q1, q2, onStart);
        ASSERT_TRUE(onStart);
        x.V_Connected[q2].At(TConnectedQuarterRec::fSecLimitXth) = 22;
        x.PiknosiOnSec();
        std::vector<double> at;
        std::vector<std::string> names;
        for (const auto& d : c.Sec->DiaPlaceList)
            if (d->KiloPos < 30) {
                at.push_back(d->KiloPos);
                names.push_back(d->Name);
            }
        const double edge = std::abs(c.Main->ParLineByID(-51)->GetWidthAtXth(300));
        const std::string C = "C#ConName#";
        if (oneWay) {
            // From the road's start; numbered from 0.
            EXPECT_EQ(at, (std::vector<double>{0, 5, 10, 15, 22}));
            EXPECT_EQ(names, (std::vector<std::string>{C + "0", C + "1", C + "2", C + "3", C + "4"}));
        } else {
            ASSERT_EQ(at.size(), 5u);
            EXPECT_EQ(at[0], 0);
            EXPECT_NEAR(at[1], edge, 1e-6);
            EXPECT_NEAR(at[3], edge + 10, 1e-6);  // edge + 15 lies within 2.5 of 22
            EXPECT_EQ(at[4], 22);
            EXPECT_EQ(names.front(), C + "1");
            EXPECT_EQ(names.back(), C + "5");
        }
        EXPECT_NE(c.Sec->DiaplaceOnXth(0)->Code, 11);
        EXPECT_EQ(c.Sec->DiaplaceOnXth(22)->Code, 11);
        EXPECT_NE(c.Sec->DiaplaceOnXth(150), nullptr);
        EXPECT_EQ(c.Sec->DiaplaceOnXth(100), nullptr);
    }
}

namespace {

// An access on a secondary road along x = 300 (northwards from the main
// road, or southwards onto it) with a computed axis for quarter 1.
struct TAccessAxis : TCrossing {
    explicit TAccessAxis(bool onStart)
        : TCrossing(onStart ? std::initializer_list<std::pair<double, double>>{{300, 0}, {300, 200}}
                            : std::initializer_list<std::pair<double, double>>{{300, 200}, {300, 0}})
    {
        X->ConnectedRoad = true;
        TConnectedQuarterRec& v = X->V_Connected[1];
        v.SetPointAt(TConnectedQuarterRec::fMainAxisPoint, {290, 0});
        v.SetPointAt(TConnectedQuarterRec::fMainEdgePoint, {280, -10});
        v.SetPointAt(TConnectedQuarterRec::fPI, {300, 10});
        v.SetPointAt(TConnectedQuarterRec::fSecTangent, {300, 20});
        v.At(TConnectedQuarterRec::fRadius) = 10;
    }
    TConnectedQuarterRec& V() { return X->V_Connected[1]; }
};

}  // namespace

TEST(HelperAxisPlacement, ThreeVerticesMoveTheCornerOntoTheLaneLineOnlyForSmallShifts)
{
    for (double centreX : {315.0, 320.0}) {
        TAccessAxis a(true);
        a.V().SetPointAt(TConnectedQuarterRec::fCenter, {centreX, 5});
        TIntersection::THelperAxisPlacement h;
        // S in the middle of the lane 3 m beside the axis's end tangent.
        a.X->HelperAxisVertices(1, {303, 40}, 90, h);
        ASSERT_EQ(h.Count, 3);
        EXPECT_NEAR(h.Shift2, std::abs(SignedDistToLineXY(290, 0, 300, 10, centreX, 5)) - 10, 1e-9);
        EXPECT_EQ(h.P[0], (TRealPoint{290, 0}));
        EXPECT_EQ(h.P[2], (TRealPoint{303, 40}));
        EXPECT_EQ(h.R1, 10);
        EXPECT_EQ(h.R2, 0);
        if (centreX == 315) {
            // Shift 2 m: the vertex where the first leg, 20 m longer, meets
            // the line from S against D.
            EXPECT_NEAR(h.Shift1, 2, 1e-9);
            EXPECT_NEAR(h.P[1].xi, 303, 1e-9);
            EXPECT_NEAR(h.P[1].yi, 13, 1e-9);
        } else {
            EXPECT_EQ(h.Shift1, 0);
            EXPECT_EQ(h.P[1], (TRealPoint{300, 10}));
        }
    }
}

TEST(HelperAxisPlacement, MainRoadVertexMovesOutWhenTheEdgeMeetingIsClose)
{
    TAccessAxis a(true);
    a.V().SetPointAt(TConnectedQuarterRec::fCenter, {320, 5});
    a.V().SetPointAt(TConnectedQuarterRec::fMainEdgePoint, {291.41421356, 1.41421356});
    TIntersection::THelperAxisPlacement h;
    a.X->HelperAxisVertices(1, {303, 40}, 90, h);
    EXPECT_NEAR(Dist(h.P[0], {290, 0}), 3, 1e-9);
    EXPECT_NEAR(Dist(h.P[0], h.P[1]), Dist({290, 0}, {300, 10}) + 3, 1e-9);
}

TEST(HelperAxisPlacement, FourVerticesWhenTheLaneLineCrossesTheEndTangentInTheRoadsOrder)
{
    for (bool onStart : {true, false}) {
        TAccessAxis a(onStart);
        TConnectedQuarterRec& v = a.V();
        v.SetPointAt(TConnectedQuarterRec::fPI, {310, 10});
        v.SetPointAt(TConnectedQuarterRec::fSecTangent, {306, 20});
        v.SetPointAt(TConnectedQuarterRec::fCenter, {290, 30});
        v.At(TConnectedQuarterRec::fAngle1) = 20;  // an entry arc: no transitions
        TIntersection::THelperAxisPlacement h;
        a.X->HelperAxisVertices(1, {303, 60}, onStart ? 90 : 270, h);
        ASSERT_EQ(h.Count, 4) << onStart;
        const TRealPoint P3{303, 27.5};
        const double d = 180 - AngleAtVertex({310, 10}, P3, {303, 60});
        const double R2 = Dist({306, 20}, P3) / std::tan(d * std::numbers::pi / 360);
        const TRealPoint order[4] = {{290, 0}, {310, 10}, P3, {303, 60}};
        for (int i = 0; i < 4; ++i) {
            const TRealPoint& p = h.P[onStart ? i : 3 - i];
            EXPECT_NEAR(Dist(p, order[i]), 0, 1e-9) << onStart << i;
        }
        EXPECT_NEAR(onStart ? h.R1 : h.R2, 10, 1e-9);
        EXPECT_NEAR(onStart ? h.R2 : h.R1, R2, 1e-9);
        EXPECT_FALSE(h.TwoVertexCurve);  // a straight secondary road has no arc there
    }
}

#include "road/tests/golden_text.h"
#include "road/tests/intersection_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TEST(IntersectionDumps, CrossingAndTJunctionWithTheDefaultOptionsMatchTheirGoldenText)
{
    using namespace test_junction;
    TSteps steps;
    for (auto [kind, name] : {std::pair{TKind::Crossing, "intersection_crossing.txt"},
                              std::pair{TKind::TJunction, "intersection_t_junction.txt"}}) {
        TJunctionPlan p(kind);
        p.X->Name = "K1";
        Design(p.X).CalculateIntersection(true);
        const std::string dump = DumpIntersection(*p.X);
        test_junction::CheckGoldenText(VIALTRO_TEST_DATA, dump, name);
        // A second calculation replaces the widenings, never adds to them.
        Design(p.X).CalculateIntersection(true);
        EXPECT_EQ(DumpIntersection(*p.X), dump) << name;
    }
}

TEST(IntersectionObject, DisplayNameWithBothRoadsAndEmptyNamesForMissingOnes)
{
    TCrossing c;
    c.X->Name = "K1";
    const std::string main = c.Main->Name(), sec = c.Sec->Name();
    EXPECT_EQ(c.X->InterName(), "Ισόπεδος Κόμβος K1 (" + main + " / " + sec + ")");
    c.X->ConnectedRoad = true;
    c.X->SecondaryRoadId = -1;
    EXPECT_EQ(c.X->InterName(), "Πρόσβαση K1 (" + main + " / )");
}

#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"

TEST(CurveGroupHelpers, PlainArcAndTransitionsFromOneValueWithTheParameterTruncated)
{
    TPlan p;
    TRoad* road = p.Road({{0, 0}, {300, 0}, {600, 200}});
    TRoadPI& pi = *road->iPI(1);
    pi.KorType = KorClassic;
    pi.DefaultElements();
    ASSERT_EQ(pi.ElementCount(), 3);
    pi.SetPlainArc(120);
    auto* in = dynamic_cast<TKlothElement*>(pi.Element(0));
    auto* out = dynamic_cast<TKlothElement*>(pi.Element(2));
    ASSERT_TRUE(in && out);
    EXPECT_EQ(dynamic_cast<TGeneralCycleElement*>(pi.Element(1))->R, 120);
    for (const TKlothElement* t : {in, out})
        EXPECT_TRUE(t->A == 0 && t->L == 0 && t->e == 0);
    struct TCase {
        double Value;
        int Given;
        double A;
    };
    for (TCase c : {TCase{45.678, 0, 45.67}, TCase{30, 1, std::trunc(std::sqrt(120.0 * 30) * 100) / 100},
                    TCase{0.5, 2, 0}}) {
        ASSERT_TRUE(pi.SetTransitionFrom(c.Value, c.Given, c.Given != 1)) << c.Given;
        const TKlothElement* t = c.Given != 1 ? in : out;
        if (c.Given == 2) {
            double A = 0, L = 0, e = 0.5;
            ASSERT_TRUE(KlothParams(120, A, L, e, 2));
            c.A = std::trunc(A * 100) / 100;
            EXPECT_NEAR(t->e, 0.5, 0.01);
        }
        EXPECT_DOUBLE_EQ(t->A, c.A) << c.Given;
        double L = 0, e = 0, A = c.A;
        KlothParams(120, A, L, e, 0);
        EXPECT_DOUBLE_EQ(t->L, L);
        EXPECT_DOUBLE_EQ(t->e, e);
    }
    road->Calculate();
    EXPECT_TRUE(road->Calculated);
    // A value no transition has, and a group of another layout.
    const double before = in->A;
    EXPECT_FALSE(pi.SetTransitionFrom(std::nan(""), 0, true));
    EXPECT_FALSE(pi.SetTransitionFrom(-5, 2, true));
    EXPECT_EQ(in->A, before);
    EXPECT_FALSE(road->iPI(0)->SetTransitionFrom(10, 0, true));
}

#include "document/road_set.h"

TEST(HelperAxisPlacement, HelperRoadsAreNamedAfterTheSecondaryRoadItsDirectionAndTheQuarter)
{
    for (bool fromMain : {true, false}) {
        TAccessAxis a(fromMain);
        ASSERT_NE(a.Sec->GetRoadSet(), nullptr);
        a.Sec->GetRoadSet()->Name = "Δ2";
        const std::string o = fromMain ? "Δ2_o" : "Δ2_i";
        EXPECT_EQ(a.X->HelperRoadName(1), o + "b");
        EXPECT_EQ(a.X->HelperRoadName(4), o + "b");
        EXPECT_EQ(a.X->HelperRoadName(2), o + "a");
        EXPECT_EQ(a.X->HelperRoadName(3), o + "a");
    }
}

namespace {

// The plan-to-profile updates asked for, written down.
struct TRecordingHub : TRoadUpdateHub {
    std::vector<std::pair<int32_t, int32_t>> Profiles;  // road set, flags
    bool UpdateProfileFromPlan(TProject*, int32_t roadSetId, int32_t flags, std::vector<std::string>&) override
    {
        Profiles.emplace_back(roadSetId, flags);
        return true;
    }
    bool UpdateSectionsFromPlan(TProject*, int32_t, int32_t, std::vector<std::string>&) override { return false; }
};

}  // namespace

TEST(AccessStations, SecondaryProfileFollowsWithoutAskingTheUser)
{
    TCrossing c({{300, 0}, {300, 200}});
    TIntersection& x = *c.X;
    x.ConnectedRoad = true;
    ASSERT_TRUE(x.FindCrossing());
    x.V_Connected[4].At(TConnectedQuarterRec::fSecLimitXth) = 22;
    x.V_Connected[1].At(TConnectedQuarterRec::fSecLimitXth) = 22;
    TRecordingHub hub;
    TRoadUpdateHub* kept = RoadServices().UpdateHub;
    RoadServices().UpdateHub = &hub;
    x.PiknosiOnSec();
    RoadServices().UpdateHub = kept;
    EXPECT_EQ(hub.Profiles, (std::vector<std::pair<int32_t, int32_t>>{{c.Sec->RoadSetID, 4100}}));
}

TEST(IntersectionObject, TwinsWithinTwentyFiveMetresInclusiveAndRoundTheStartOfAClosedRoadForAnAccess)
{
    TCrossing c;
    const double end = c.Main->EndXth();
    TIntersection* other = c.Plan().NewInterSection(false);
    other->MainRoadId = c.Main->RoadSetID;
    other->SecondaryRoadId = c.Sec->RoadSetID;
    struct TCase {
        double This, Other;
        bool OtherIsAccess, Twins;
    };
    for (const TCase& t : {TCase{300, 325.0, false, true}, TCase{300, 325.01, false, false},
                           TCase{300, 275.0, false, true}, TCase{300, 274.99, false, false},
                           // An access just across the start of the main road.
                           TCase{10, end - 15, true, true}, TCase{10, end - 15.01, true, false},
                           TCase{end - 15, 10, true, true},
                           // A full intersection is not measured round the start.
                           TCase{10, end - 15, false, false}}) {
        c.X->MainXth = t.This;
        other->MainXth = t.Other;
        other->ConnectedRoad = t.OtherIsAccess;
        EXPECT_EQ(c.X->TwinIntersection() == other, t.Twins) << t.This << " " << t.Other;
    }
    // Another main road never twins.
    c.X->MainXth = 300;
    other->MainXth = 300;
    other->ConnectedRoad = false;
    other->MainRoadId = c.Sec->RoadSetID;
    EXPECT_EQ(c.X->TwinIntersection(), nullptr);
}

TEST(HelperWidthSearch, FindsTheMiddleWidthAndStopsAfterAHundredStepsOrAtTheRoadsEnd)
{
    TPlan p;
    TRoad* helper = p.Road({{0, 0}, {100, 0}});
    TIntersection* x = p.Plan().NewInterSection(false);
    TConnectedQuarterRec& v = x->V_Connected[2];
    v.SetPointAt(TConnectedQuarterRec::fMid3, {30, 0});
    v.At(TConnectedQuarterRec::fStartWidth) = 8;
    v.At(TConnectedQuarterRec::fSecWidth) = 10;
    auto kept = RoadServices().IntersectionHelperWidths;
    // The helper road widens by 0.05 m a metre: 5 m at its start, 9 m at 80.
    RoadServices().IntersectionHelperWidths = [](const TIntersection&, int32_t, double at, double& l, double& r) {
        l = 2 + 0.05 * at;
        r = 3;
        return true;
    };
    bool exact = false;
    const double found = x->FindHelperWidthXth(*helper, +1, 2, exact);
    EXPECT_TRUE(exact);
    EXPECT_NEAR(found, 80, 0.01);
    // Searched the wrong way first: after turning back the finer steps do
    // not reach the width within a hundred steps.
    const double stopped = x->FindHelperWidthXth(*helper, -1, 2, exact);
    EXPECT_FALSE(exact);
    EXPECT_GT(stopped, 30);
    EXPECT_LT(stopped, 80);
    // A width the road reaches only past its end.
    v.At(TConnectedQuarterRec::fSecWidth) = 16;
    const double past = x->FindHelperWidthXth(*helper, +1, 2, exact);
    EXPECT_FALSE(exact);
    EXPECT_GE(past, helper->EndXth());
    EXPECT_LT(past, helper->EndXth() + 2.01);
    // No widths known, or a point off the road: never exact.
    RoadServices().IntersectionHelperWidths = nullptr;
    EXPECT_EQ(x->FindHelperWidthXth(*helper, +1, 2, exact), Undefined);
    EXPECT_FALSE(exact);
    RoadServices().IntersectionHelperWidths = kept;
    EXPECT_EQ(x->FindHelperWidthXth(*helper, +1, 5, exact), Undefined);
    EXPECT_FALSE(exact);
}

namespace {

// A main road whose point-to-station answer drifts further ahead on every
// call, so that a search that follows it never settles.
struct TDriftingRoad : TRoad {
    using TRoad::TRoad;
    using TRoad::KmPosOfPoint;
    mutable int Calls = 0;
    double Drift = 0;
    double KmPosOfPoint(TRealPoint P) const override
    {
        ++Calls;
        const double h = TRoad::KmPosOfPoint(P);
        return h == Undefined ? h : h + Drift * Calls;
    }
};

}  // namespace

TEST(IntersectionEdgeMeeting, StopsAfterTwentyRoundsWhileTheStationStillMoves)
{
    TCrossing c;
    auto owned = std::make_unique<TDriftingRoad>(&c.Plan());
    TDriftingRoad* main = owned.get();
    main->RoadSetID = 987654;
    c.Plan().RoadList.push_back(std::move(owned));
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{600.0, 0.0}}) {
        TRoadPI* pi = main->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    main->Calculate();
    ASSERT_TRUE(main->ParLineByID(-245) || main->ParLineByID(-51));
    TIntersection& x = *c.X;
    x.MainRoadId = main->RoadSetID;
    x.MainXth = 300;
    x.Options[3].RightTurn = false;
    const int edge = main->ParLineByID(-245) ? -245 : -51;
    const double w = main->ParLineByID(edge)->GetWidthAtXth(280);
    const TRealPoint centre{290, -w + 6};
    TRealPoint base, ahead, hit;
    double width = 0;
    struct TCase {
        double Drift;
        int Rounds;
    };
    // A true answer settles on the second round; a drifting one is followed
    // for twenty rounds and no more.
    for (const TCase& t : {TCase{0, 2}, TCase{0.02, 20}, TCase{1, 20}}) {
        main->Drift = t.Drift;
        main->Calls = 0;
        EXPECT_NE(x.MeetMainEdgeLine(1, centre, 10, 0.5, base, ahead, hit, width), 0) << t.Drift;
        EXPECT_EQ(main->Calls, t.Rounds) << t.Drift;
    }
}

namespace {

// An access whose secondary road leaves the main road at 300 southwards,
// with quarters 2 and 4 connected and an entry helper road 6 m east of the
// secondary road, from the main road along the leg.
struct TAccessHelper : TCrossing {
    TRoad* Helper;
    TAccessHelper() : TCrossing({{300, 0}, {300, -200}}), Helper(Road({{306, -2}, {306, -150}}))
    {
        X->ConnectedRoad = true;
        X->Options[1].Active = X->Options[3].Active = false;
        X->InRoadId = Helper->RoadSetID;
        TConnectedQuarterRec& v = X->V_Connected[4];
        v.SetPointAt(TConnectedQuarterRec::fStart, {306, -28});
        v.SetPointAt(TConnectedQuarterRec::fMainEdgePoint, {306, -8});
        v.SetPointAt(TConnectedQuarterRec::fMainAxisPoint, {306, -2.005});
        v.SetPointAt(TConnectedQuarterRec::fMid1, {306, -30});
        // A corner of two radii: the section line points from its first centre.
        X->Options[4].QuarterType = 2;
        X->ROdo.Center1[4] = {306, -50};
    }
    std::vector<const TDiaPlace*> Named(const std::string& name) const
    {
        std::vector<const TDiaPlace*> out;
        for (const auto& d : Helper->DiaPlaceList)
            if (d->Name == name)
                out.push_back(d.get());
        return out;
    }
};

}  // namespace

TEST(HelperRoadStations, GuideStationsAtTheQuarterPointsAndATiedStationAtTheLegEnd)
{
    TAccessHelper a;
    const std::string E = TranslateText("E#ConName#");
    const double end = a.Helper->EndXth();
    a.X->PiknosiOnHelperAndMore(a.X->InRoadId);
    // On a secondary road that starts at the main road the names run from
    // the leg: the start point is E3, the main-road axis point E1.
    const auto e3 = a.Named(E + "3"), e2 = a.Named(E + "2"), e1 = a.Named(E + "1");
    ASSERT_EQ(e3.size(), 1u);
    ASSERT_EQ(e2.size(), 1u);
    ASSERT_EQ(e1.size(), 1u);
    EXPECT_NEAR(e3[0]->KiloPos, 26, 1e-6);
    EXPECT_NEAR(e2[0]->KiloPos, 6, 1e-6);
    // The axis point within 0.01 of the main-road end is taken at the end.
    EXPECT_NEAR(e1[0]->KiloPos, 0, 1e-9);
    for (const TDiaPlace* d : {e1[0], e2[0], e3[0]})
        EXPECT_EQ(d->Code, 12);
    // E3 and E2: section lines across the helper axis, 2 m to its side.
    for (const TDiaPlace* d : {e2[0], e3[0]}) {
        EXPECT_NEAR(std::hypot(d->IntermedX - d->X, d->IntermedY - d->Y), 2, 1e-6);
        EXPECT_NEAR(d->IntermedY, d->Y, 1e-6);
    }
    // E1 points from the corner's centre through the main-road axis point.
    EXPECT_NEAR(e1[0]->IntermedX, 306, 1e-6);
    EXPECT_NEAR(e1[0]->IntermedY, -2.005 + 0.01, 1e-6);
    // The leg-side end: tied to the secondary road's section.
    const TDiaPlace* last = a.Helper->DiaPlaceList.back().get();
    EXPECT_NEAR(last->KiloPos, end, 1e-9);
    EXPECT_EQ(last->Code, 11);
    EXPECT_EQ(last->Dependence, 1);
    EXPECT_EQ(last->MainRoadId, a.X->SecondaryRoadId);
    EXPECT_NEAR(std::abs(last->DistFromMain), 6, 1e-6);
    // Again: no second E3 where one lies within 1 m, and the end station
    // is kept rather than doubled.
    a.X->PiknosiOnHelperAndMore(a.X->InRoadId);
    EXPECT_EQ(a.Named(E + "3").size(), 1u);
    EXPECT_EQ(std::count_if(a.Helper->DiaPlaceList.begin(), a.Helper->DiaPlaceList.end(),
                            [&](const auto& d) { return std::abs(d->KiloPos - end) < 0.1; }),
              1);
}

TEST(HelperRoadStations, NothingForNoRoadAMissingOneOrAnUncalculatedOne)
{
    TAccessHelper a;
    const size_t before = a.Helper->DiaPlaceList.size();
    a.X->PiknosiOnHelperAndMore(-1);
    a.X->PiknosiOnHelperAndMore(123456);
    a.Helper->Calculated = false;
    a.X->PiknosiOnHelperAndMore(a.X->InRoadId);
    EXPECT_EQ(a.Helper->DiaPlaceList.size(), before);
}

TEST(HelperRoadStations, RecalculatedHelperRoadIsDensifiedByItsAccessOnlyWhileItAllowsIt)
{
    const std::string E = TranslateText("E#ConName#");
    auto& epikl = RoadHooks().CalcDiaplacesEpikl;
    const auto kept = epikl;
    int superelevations = 0;
    epikl = [&](TRoad&) { ++superelevations; };
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        TAccessHelper a;
        a.X->HelpRoadPiknosiAllowed = allowed;
        // What a road's own calculation computes, on the secondary road,
        // which is no helper road.
        superelevations = 0;
        a.Sec->Calculate();
        const int own = superelevations;
        superelevations = 0;
        a.Helper->Calculate();
        EXPECT_EQ(a.Named(E + "2").size(), allowed ? 1u : 0u);
        EXPECT_EQ(superelevations, own + (allowed ? 1 : 0));
    }
    epikl = kept;
}
