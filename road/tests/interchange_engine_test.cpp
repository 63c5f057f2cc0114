// The widenings an interchange makes on its two roads, the diverging road's
// options, and the neighbours and lane ends that the engine looks up.
#include "core/real_point.h"
#include "core/road_options.h"
#include "document/manager.h"
#include "document/project.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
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

// A straight road of 1 km along y = 0 (from x = 0), 7.5 m of pavement and
// 1.5 m of shoulder either side, a hard-shoulder lane of lea.
TRoad* MainRoad(THoriz& plan, double lea)
{
    TRoad* road = plan.NewRoad(true);
    TRoadOptions& o = road->Options;
    o.PlatosLeft = o.PlatosRight = 7.5;
    o.ErismaLeft = o.ErismaRight = 1.5;
    o.LeaLeft = o.LeaRight = lea;
    for (const double x : {0.0, 1000.0}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = 0;
    }
    road->Calculate();
    return road;
}

double WidthAt(const TRoad& road, int id, double x)
{
    const TParLine* line = road.ParLineByID(id);
    return line ? line->GetWidthAtXth(x) : std::numeric_limits<double>::quiet_NaN();
}

struct TWidening {
    int ParID;
    double Xth, Width, Length;
    int Type;
};

// The widenings of the road that the junction made, in station order.
std::vector<TWidening> Widenings(const TRoad& road, const TPlanJunction* by)
{
    std::vector<TWidening> out;
    for (const auto& d : road.DiaplatList)
        if (d->CreatedBy == by)
            out.push_back({d->ParID, d->Xth(), d->Width(), d->Length(), d->DiaplType()});
    return out;
}

void ExpectWidenings(const std::vector<TWidening>& got, std::vector<TWidening> want)
{
    ASSERT_EQ(got.size(), want.size());
    // Equal stations keep no fixed order between lines: match by line and
    // station.
    for (const TWidening& w : want) {
        bool found = false;
        for (const TWidening& g : got)
            if (g.ParID == w.ParID && std::abs(g.Xth - w.Xth) < 1e-9 && std::abs(g.Width - w.Width) < 1e-9 &&
                std::abs(g.Length - w.Length) < 1e-9 && g.Type == w.Type)
                found = true;
        EXPECT_TRUE(found) << "line " << w.ParID << " at " << w.Xth << " width " << w.Width << " length "
                           << w.Length << " type " << w.Type;
    }
}

// A 1 km main road with a diverge at 300 on its right and a merge at 700
// on the same side, both with the default diverge record.
struct TTwoRamps {
    TPlanProject P;
    TRoad* Main;
    TInterchange* Diverge;
    TInterchange* Merge;
    explicit TTwoRamps(double lea = 2.5) : Main(MainRoad(P.Plan(), lea))
    {
        Diverge = P.Plan().NewInterchange();
        Merge = P.Plan().NewInterchange();
        for (TInterchange* i : {Diverge, Merge}) {
            i->MainRoadId = Main->RoadSetID;
            i->DivergeRec = TDivergeRec();
            i->DivergeRec.SrcSide = 1;
        }
        Diverge->DivergeRec.Xth = 300;
        Merge->DivergeRec.Xth = 700;
        Merge->DivergeRec.Diverge = false;
        Merge->DivergeRec.DstApoklisi = false;
    }
};

}  // namespace

// Worked out by hand from the default record: lane 3.75 + hard shoulder 0.5
// taken (aW 4.25), a main road with 7.5 m pavement, 5.0 m to its hard
// shoulder line (gap 2.5) and a 1.5 m shoulder; the ramp's shoulder 0.75.
TEST(InterchangeLanes, DivergeAndMergeLanesFollowTheHandWorkedWidenings)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    ASSERT_NE(t.Main->ParLineByID(245), nullptr);
    TDiaplat *w1 = nullptr, *w2 = nullptr, *w3 = nullptr;
    ASSERT_TRUE(plan.AddDivergeLaneWidenings(*t.Diverge, true, false, Undefined, w1, w2, w3));
    ExpectWidenings(Widenings(*t.Main, t.Diverge), {
                                                      {51, 90, 1.75, 60, 2},      // the opening taper, f = 1.75
                                                      {101, 90, 1.75, 60, 2},     // its slave
                                                      {245, 90, 3.75, 60, 2},     // the lane
                                                      {101, 290, -0.75, 9.999, 2},  // shoulder to 0.75
                                                      {51, 300, -4.25, 10, 0},    // W2, -aW
                                                      {101, 300, -5.0, 10, 0},    // its slave less 0.75
                                                      {245, 300, -3.75, 10, 0},   // W3
                                                      {51, 310.1, 2.5, 1, 0},     // W1, the gap back
                                                      {101, 310.1, 4.0, 1, 0},    // its slave and the shoulder
                                                  });
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(w1->ParID, 51);
    EXPECT_DOUBLE_EQ(w1->Xth(), 310.1);
    EXPECT_EQ(w2->ParID, 51);
    EXPECT_DOUBLE_EQ(w2->Xth(), 300);
    EXPECT_EQ(w3->ParID, 245);

    TDiaplat *m1 = nullptr, *m2 = nullptr, *m3 = nullptr;
    ASSERT_TRUE(plan.AddMergeLaneWidenings(*t.Merge, true, false, m1, m2, m3));
    ExpectWidenings(Widenings(*t.Main, t.Merge), {
                                                    {51, 688.9, -2.5, 1, 0},
                                                    {101, 688.9, -4.0, 1, 0},
                                                    {245, 690, 3.75, 10, 0},
                                                    {51, 690, 4.25, 10, 0},
                                                    {101, 690, 5.0, 10, 0},
                                                    {101, 700.01, 0.75, 9.999, 2},
                                                    {51, 850, -1.75, 60, 2},
                                                    {101, 850, -1.75, 60, 2},
                                                    {245, 850, -3.75, 60, 2},
                                                });
    EXPECT_DOUBLE_EQ(m1->Xth(), 688.9);
    EXPECT_DOUBLE_EQ(m2->Xth(), 690);
    EXPECT_EQ(m3->ParID, 245);

    // The lines: the lane at full width beside both, back to the road's own
    // widths before, between and after.
    struct TAt {
        double X, W51, W101, W245;
    };
    for (const TAt& a : std::vector<TAt>{{50, 7.5, 9.0, 5.0},
                                         {200, 9.25, 10.75, 8.75},
                                         {500, 7.5, 9.0, 5.0},
                                         {800, 9.25, 10.75, 8.75},
                                         {950, 7.5, 9.0, 5.0}}) {
        SCOPED_TRACE(a.X);
        EXPECT_NEAR(WidthAt(*t.Main, 51, a.X), a.W51, 1e-9);
        EXPECT_NEAR(WidthAt(*t.Main, 101, a.X), a.W101, 1e-9);
        EXPECT_NEAR(WidthAt(*t.Main, 245, a.X), a.W245, 1e-9);
    }
    EXPECT_TRUE(t.Diverge->MessageList.empty());
}

TEST(InterchangeLanes, WithoutHardShoulderLineTheOneMetreWideningsAreOnTheDeckEdgeOnly)
{
    TTwoRamps t(0);
    ASSERT_EQ(t.Main->ParLineByID(245), nullptr);
    THoriz& plan = t.P.Plan();
    TDiaplat *w1 = nullptr, *w2 = nullptr, *w3 = nullptr;
    ASSERT_TRUE(plan.AddDivergeLaneWidenings(*t.Diverge, false, false, Undefined, w1, w2, w3));
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(w1->ParID, 101);
    EXPECT_DOUBLE_EQ(w1->Width(), 1.5);
    EXPECT_EQ(w1->Slave, nullptr);
    TTwoRamps u(0);
    TDiaplat *m1 = nullptr, *m2 = nullptr, *m3 = nullptr;
    ASSERT_TRUE(u.P.Plan().AddMergeLaneWidenings(*u.Merge, false, false, m1, m2, m3));
    EXPECT_EQ(m1->ParID, 101);
    EXPECT_DOUBLE_EQ(m1->Width(), -1.5);
    // No widening of the pavement edge at either outer end.
    for (const TWidening& w : Widenings(*t.Main, t.Diverge))
        EXPECT_FALSE(w.ParID == 51 && w.Length == 1);
    for (const TWidening& w : Widenings(*u.Main, u.Merge))
        EXPECT_FALSE(w.ParID == 51 && w.Length == 1);
}

TEST(InterchangeLanes, DifferentHardShouldersAddTheTransitionBesideTheCommonLength)
{
    TTwoRamps t;
    t.Diverge->DivergeRec.SrcRoadTransLEA = 1.0;  // the lane's hard shoulder is 1.0, the ramp's 0.5
    THoriz& plan = t.P.Plan();
    TDiaplat *w1 = nullptr, *w2 = nullptr, *w3 = nullptr;
    plan.AddDivergeLaneWidenings(*t.Diverge, true, true, Undefined, w1, w2, w3);
    EXPECT_EQ(w1, nullptr);  // the stretch from the junction on is not made
    ExpectWidenings(Widenings(*t.Main, t.Diverge), {
                                                      {51, 90, 2.25, 60, 2},
                                                      {101, 90, 2.25, 60, 2},
                                                      {245, 90, 3.75, 60, 2},
                                                      {51, 290, -0.5, 9.999, 2},
                                                      {101, 290, -1.25, 9.999, 2},  // and the shoulder to 0.75
                                                  });
    // The lane end alone is measured at the merge's first widening; with
    // none yet, at its station (a road of its own, unchanged by the diverge).
    TTwoRamps u;
    u.Merge->DivergeRec.SrcRoadTransLEA = 1.0;
    u.P.Plan().AddMergeLaneWidenings(*u.Merge, true, true, w1, w2, w3);
    ExpectWidenings(Widenings(*u.Main, u.Merge), {
                                                    {51, 700.001, 0.5, 9.999, 2},
                                                    {101, 700.001, 1.25, 9.999, 2},
                                                    {51, 850, -2.25, 60, 2},
                                                    {101, 850, -2.25, 60, 2},
                                                    {245, 850, -3.75, 60, 2},
                                                });
}

TEST(InterchangeLanes, MainRoadWithoutEdgesFailsWithItsNoteAndMakesNothing)
{
    TTwoRamps t;
    t.Main->DelParLine(101);
    TDiaplat *w1 = nullptr, *w2 = nullptr, *w3 = nullptr;
    EXPECT_FALSE(t.P.Plan().AddDivergeLaneWidenings(*t.Diverge, true, false, Undefined, w1, w2, w3));
    EXPECT_FALSE(t.P.Plan().AddMergeLaneWidenings(*t.Diverge, true, false, w1, w2, w3));
    EXPECT_EQ(w1, nullptr);
    EXPECT_TRUE(Widenings(*t.Main, t.Diverge).empty());
    ASSERT_EQ(t.Diverge->MessageList.size(), 2u);
    EXPECT_EQ(t.Diverge->MessageList[0].Kind, 2);
    EXPECT_NE(t.Diverge->MessageList[0].Text.find(t.Diverge->Name), std::string::npos);
}

TEST(InterchangeLanes, NeighbourAfterSkipsMarkedInterchangesAndBeforeDoesNot)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TInterchange* third = plan.NewInterchange();
    third->MainRoadId = t.Main->RoadSetID;
    third->DivergeRec.SrcSide = 1;
    third->DivergeRec.Xth = 500;
    third->DoRecalc = true;
    // From 300 the next not marked is the merge at 700; from 700 back the
    // marked one at 500 counts.
    EXPECT_EQ(plan.iInterchange(plan.InterChangeAfterXth(300, 1, t.Diverge)), t.Merge);
    EXPECT_EQ(plan.iInterchange(plan.InterChangeBeforeXth(700, 1, t.Merge)), third);
    third->DoRecalc = false;
    EXPECT_EQ(plan.iInterchange(plan.InterChangeAfterXth(300, 1, t.Diverge)), third);
}

TEST(InterchangeLanes, DeInvolveGivesBackTheShortenedLaneEndOfTheNeighbour)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TDiaplat *w1 = nullptr, *w2 = nullptr, *w3 = nullptr;
    // The merge at 700 made only its stretch up to the junction: its lane
    // end is missing, so its widenings stop short of the typical end.
    plan.AddMergeLaneWidenings(*t.Merge, false, false, w1, w2, w3);
    const size_t before = Widenings(*t.Main, t.Merge).size();
    // A diverge after it on the same side gives the lane end back.
    TInterchange* later = plan.NewInterchange();
    later->MainRoadId = t.Main->RoadSetID;
    later->DivergeRec.SrcSide = 1;
    later->DivergeRec.Xth = 900;
    later->DivergeRec.DstApoklisi = true;
    ASSERT_NE(t.Merge->EndXth(), t.Merge->TypicalEndXth());
    plan.DeInvolve(Undefined, *later);
    EXPECT_EQ(Widenings(*t.Main, t.Merge).size(), before + 4);
    EXPECT_NEAR(t.Merge->EndXth(), 910, 1e-9);
}

TEST(InterchangeOptions, DivergingRoadOptionsFollowTheRecord)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TRoad* ramp = plan.NewRoad(true);
    ramp->Options.DsCycle = 20;
    ramp->Options.DsMin = 5;
    ramp->Options.EpNormLeft = 2.5;
    t.Diverge->DivergeRoadId = ramp->RoadSetID;
    TDivergeRec& r = t.Diverge->DivergeRec;
    r.DstInversed = false;
    r.DstApoklisi = true;
    r.DstSign = 1;
    t.Main->Options.UniDirectional = false;
    t.Main->Options.RightTrafficDirection = true;
    ASSERT_TRUE(plan.SetDstRoadOptions(*t.Diverge, true));
    const TRoadOptions& o = ramp->Options;
    EXPECT_EQ(r.DstSide, 1);
    EXPECT_TRUE(o.UniDirectional);
    EXPECT_TRUE(o.SameDirection);
    EXPECT_TRUE(o.RightTrafficDirection);
    EXPECT_DOUBLE_EQ(o.Classic_R, 50);
    EXPECT_DOUBLE_EQ(o.DsCycle, 5);  // 20 x 1.25 / 5 = 5, not below DsMin 5
    EXPECT_DOUBLE_EQ(o.PlatosCircLeft, 1.25);
    EXPECT_DOUBLE_EQ(o.PlatosCircRight, 3.75);
    EXPECT_DOUBLE_EQ(o.EpNormLeft, -2.5);
    EXPECT_DOUBLE_EQ(o.PlatosLeft, 0);
    EXPECT_DOUBLE_EQ(o.PlatosRight, 4.25);
    EXPECT_DOUBLE_EQ(o.LeaRight, 0.5);
    EXPECT_DOUBLE_EQ(o.ErismaRight, 0.75);

    // A left-side merge: the mirror image.
    r.SrcSide = -1;
    r.DstApoklisi = false;
    ASSERT_TRUE(plan.SetDstRoadOptions(*t.Diverge, false));
    EXPECT_EQ(r.DstSide, 1);
    // SameDirection false, negated once for the left side.
    EXPECT_TRUE(o.SameDirection);
}

TEST(InterchangeOptions, ZeroOrNonFiniteRampWidthIsRefusedWithTheFailureNote)
{
    for (const double w : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        TTwoRamps t;
        THoriz& plan = t.P.Plan();
        TRoad* ramp = plan.NewRoad(true);
        ramp->Options.DsCycle = 20;
        t.Diverge->DivergeRoadId = ramp->RoadSetID;
        t.Diverge->DivergeRec.DstRoadWidth = w;
        EXPECT_FALSE(plan.SetDstRoadOptions(*t.Diverge, false));
        EXPECT_DOUBLE_EQ(ramp->Options.DsCycle, 20);
        EXPECT_EQ(t.Diverge->MessageList.size(), 1u);
        TRampOptions ro;
        ro[5] = w;
        EXPECT_FALSE(plan.SetRampRoadOptions(*ramp, ro));
        EXPECT_DOUBLE_EQ(ramp->Options.DsCycle, 20);
    }
}

TEST(InterchangeOptions, RampRoadOptionsFromTheRampRecord)
{
    TPlanProject p;
    TRoad* ramp = p.Plan().NewRoad(true);
    ramp->Options.DsCycle = 20;
    ramp->Options.DsMin = 2;
    TRampOptions ro;
    ro[5] = 5.0;   // ramp width
    ro[6] = 0.75;  // its shoulder
    ro[7] = 0.5;   // its hard shoulder
    ro[9] = 60;    // its radius
    ro[12] = 3.75;
    ASSERT_TRUE(p.Plan().SetRampRoadOptions(*ramp, ro));
    const TRoadOptions& o = ramp->Options;
    EXPECT_DOUBLE_EQ(o.Classic_R, 60);
    EXPECT_DOUBLE_EQ(o.DsCycle, 5);
    EXPECT_DOUBLE_EQ(o.PlatosCircLeft, 3.75);
    EXPECT_DOUBLE_EQ(o.PlatosRight, 4.25);
    EXPECT_DOUBLE_EQ(o.LeaLeft, 0.5);
    EXPECT_DOUBLE_EQ(o.ErismaRight, 0.75);
}

namespace {

// A diverging road from the main road's right pavement edge at 300,
// leaving it at `degrees` to the right, with the options a diverging road
// on the right gets (nothing left of its axis, lane and hard shoulder to
// its right).
TRoad* RampRoad(THoriz& plan, double degrees, double startY = -7.5)
{
    TRoad* road = plan.NewRoad(true);
    TRoadOptions& o = road->Options;
    o.PlatosLeft = 0;
    o.PlatosRight = 4.25;
    o.ErismaRight = 0.75;
    o.LeaRight = 0.5;
    const double a = degrees * M_PI / 180;
    for (const double s : {0.0, 400.0}) {
        TRoadPI* pi = road->NewPI();
        pi->X = 300 + s * std::cos(a);
        pi->Y = startY - s * std::sin(a);
    }
    road->Calculate();
    return road;
}

}  // namespace

TEST(InterchangeGore, CrossingBeyondTheTaperLengthensItToEndPastTheCrossing)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TRoad* ramp = RampRoad(plan, 2);
    t.Diverge->DivergeRoadId = ramp->RoadSetID;
    TDivergeRec& r = t.Diverge->DivergeRec;
    r.DstInversed = false;
    r.DstSide = 1;
    // The critical point before the common length's end: the gore widening
    // starts 0.1 past it, at no distance from the axis.
    r.ZebraCriticalX = 300;
    r.ZebraCriticalY = -7.5;
    TDiaplat* W = nullptr;
    double cross = 0, axisDist = 99;
    ASSERT_TRUE(plan.AddDstStartWidenings(*t.Diverge, W, cross, axisDist));
    EXPECT_EQ(axisDist, 0);
    // The ramp's left edge, 1.75 left of its axis, meets the main road's
    // edge where s tan 2° = 1.75.
    const double s = 1.75 / std::tan(2 * M_PI / 180);
    EXPECT_NEAR(cross, s, 0.01);
    EXPECT_NEAR(r.DstWidenLength, s - 10.1 + 0.2, 0.01);
    EXPECT_NEAR(r.OdoCrossX, 300 + s * std::cos(2 * M_PI / 180) + 1.75 * std::sin(2 * M_PI / 180), 0.02);
    EXPECT_NEAR(r.OdoCrossY, -7.5, 0.01);
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->ParID, -51);
    EXPECT_DOUBLE_EQ(W->Xth(), 10);
    EXPECT_NEAR(W->Length(), cross - 10, 1e-9);
    EXPECT_DOUBLE_EQ(W->Width(), 1.75);
    ASSERT_NE(W->Slave, nullptr);
    EXPECT_DOUBLE_EQ(W->Slave->Width(), 1.75 + 0.75);
    ExpectWidenings(Widenings(*ramp, t.Diverge), {{-51, 10, 1.75, cross - 10, 0},
                                                  {-101, 10, 2.5, cross - 10, 0},
                                                  {-245, 10.1, 1.25, r.DstWidenLength, 2}});
}

TEST(InterchangeGore, TaperOfARampBarelyWiderThanItsLaneIsHeldAtOneMillimetre)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TRoad* ramp = RampRoad(plan, 2);
    t.Diverge->DivergeRoadId = ramp->RoadSetID;
    TDivergeRec& r = t.Diverge->DivergeRec;
    r.DstInversed = false;
    r.DstSide = 1;
    r.DstRoadWidth = r.SrcTotalRoadLane + 0.0005;
    TDiaplat* W = nullptr;
    double cross = 0, axisDist = 0;
    ASSERT_TRUE(plan.AddDstStartWidenings(*t.Diverge, W, cross, axisDist));
    bool taper = false;
    for (const TWidening& w : Widenings(*ramp, t.Diverge))
        if (w.ParID == -245) {
            taper = true;
            EXPECT_DOUBLE_EQ(w.Width, 0.001);
        }
    EXPECT_TRUE(taper);
}

TEST(InterchangeGore, EdgesThatNeverCrossFailAndLeaveTheGoreWideningRegistered)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TRoad* ramp = RampRoad(plan, 0, -40);  // parallel, 40 m off the axis
    t.Diverge->DivergeRoadId = ramp->RoadSetID;
    TDivergeRec& r = t.Diverge->DivergeRec;
    r.DstInversed = false;
    r.DstSide = 1;
    const double before = r.DstWidenLength;
    TDiaplat* W = nullptr;
    double cross = 0, axisDist = 0;
    EXPECT_FALSE(plan.AddDstStartWidenings(*t.Diverge, W, cross, axisDist));
    EXPECT_EQ(Widenings(*ramp, t.Diverge).size(), 2u);
    EXPECT_EQ(r.DstWidenLength, before);
    r.DstInversed = true;
    r.DstSign = 1;
    EXPECT_FALSE(plan.AddDstEndWidenings(*t.Diverge, W, cross, axisDist));
    EXPECT_EQ(Widenings(*ramp, t.Diverge).size(), 2u);  // nothing made before the crossing
}
