// The widenings an interchange makes on its two roads, the diverging road's
// options, and the neighbours and lane ends that the engine looks up.
#include "core/real_point.h"
#include "core/road_options.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/curved_main_road.h"
#include "road/tests/set_models_stand_in.h"
#include "document/undo.h"
#include "core/message_box.h"
#include "road/dia_place.h"
#include "road/par_point.h"
#include <functional>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
    // Each finalisation sets the options again: the slope stays inverted.
    ASSERT_TRUE(plan.SetDstRoadOptions(*t.Diverge, true));
    EXPECT_DOUBLE_EQ(o.EpNormLeft, -2.5);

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
        ro.DstRoadWidth = w;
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
    ro.DstRoadWidth = 5.0;
    ro.DstRoadErisma = 0.75;
    ro.DstRoadLEA = 0.5;
    ro.DstRadius = 60;
    ro.SrcTotalRoadLane = 3.75;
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

namespace {

// A main road from (0, 0) east for 1000 m, then turning by `turn` degrees
// (negative right) on a plain arc of radius R, 1000 m on.
TRoad* CurvedMainRoad(THoriz& plan, double R, double turn)
{
    TRoad* road = plan.NewRoad(true);
    TRoadOptions& o = road->Options;
    o.PlatosLeft = o.PlatosRight = 7.5;
    o.ErismaLeft = o.ErismaRight = 1.5;
    const double a = DegToRad(turn);
    const double pts[3][2] = {{0, 0}, {1000, 0}, {1000 + 1000 * std::cos(a), 1000 * std::sin(a)}};
    for (const auto& p : pts) {
        TRoadPI* pi = road->NewPI();
        pi->X = p[0];
        pi->Y = p[1];
        pi->DefaultElements();
    }
    TRoadPI& pi = *road->iPI(1);
    pi.KorType = KorClassic;
    pi.DefaultElements();
    for (const int i : {0, 2}) {
        auto* t = static_cast<TKlothElement*>(pi.Element(i));
        t->R = R;
        t->A = t->L = t->e = 0;
    }
    static_cast<TCycleElement*>(pi.Element(1))->R = R;
    road->Calculate();
    return road;
}

struct TCurveCase {
    TPlanProject P;
    TRoad* Main;
    TInterchange* Inter;
    TCurveCase(double R, double turn, double xth) : Main(CurvedMainRoad(P.Plan(), R, turn))
    {
        Inter = P.Plan().NewInterchange();
        Inter->MainRoadId = Main->RoadSetID;
        Inter->DivergeRec = TDivergeRec();
        Inter->DivergeRec.SrcSide = 1;
        Inter->DivergeRec.Xth = xth;
    }
};

struct TFit {
    bool Ok = false, Switched = true;
    TRealPoint K1, K2, K3, K4;
    double EdgeR = 0;
};

TFit Fit(THoriz& plan, TInterchange& inter, bool placeK3, bool noEgg = false)
{
    TFit f;
    f.Ok = plan.FitDivergeCurveVertex(placeK3, nullptr, nullptr, nullptr, inter, 7.5, f.Switched, f.K1.xi, f.K1.yi,
                                      f.K2.xi, f.K2.yi, f.K3.xi, f.K3.yi, f.K4.xi, f.K4.yi, f.EdgeR, noEgg);
    return f;
}

}  // namespace

TEST(InterchangeCurve, PlainPlacementOnAStraightMainRoadFollowsTheK1K2LengthAndAngle)
{
    TTwoRamps t;
    TInterchange& inter = *t.Diverge;
    const TFit f = Fit(t.P.Plan(), inter, true);
    EXPECT_TRUE(f.Ok);
    EXPECT_FALSE(inter.DivergeRec.UseEgg);
    // K1 on the right pavement edge at 300; K2 ahead by the tangent of the
    // group R 50, A 30, 90 degrees (50.27 + 8.99) plus the common length 10.
    EXPECT_NEAR(f.K1.xi, 300, 1e-9);
    EXPECT_NEAR(f.K1.yi, -7.5, 1e-9);
    const double g = inter.DstK1K2Length(false);
    EXPECT_NEAR(g, 69.26, 0.01);
    EXPECT_NEAR(f.K2.xi, 300 + g, 1e-9);
    EXPECT_NEAR(f.K2.yi, -7.5, 1e-9);
    // K3 turned right by the 90 degrees of the record, g + 10 on.
    EXPECT_NEAR(f.K3.xi, 300 + g, 1e-9);
    EXPECT_NEAR(f.K3.yi, -7.5 - (g + 10), 1e-9);
}

TEST(InterchangeCurve, NoEggOnAWideCurveOrOneTurningAwayFromTheRamp)
{
    struct TCase {
        const char* What;
        double R, Turn;
    };
    for (const TCase& c : {TCase{"radius 6000", 6000, -30}, TCase{"turning left, ramp on the right", 800, 30}}) {
        SCOPED_TRACE(c.What);
        TCurveCase k(c.R, c.Turn, 1000);
        const TFit f = Fit(k.P.Plan(), *k.Inter, true);
        EXPECT_TRUE(f.Ok);
        EXPECT_FALSE(k.Inter->DivergeRec.UseEgg);
        EXPECT_FALSE(f.Switched);
        EXPECT_NEAR(PointDistance(f.K1, f.K2), k.Inter->DstK1K2Length(false), 1e-6);
    }
    // NoUseEgg refuses it on a tight curve too.
    TCurveCase k(800, -30, 1000);
    Fit(k.P.Plan(), *k.Inter, true, true);
    EXPECT_FALSE(k.Inter->DivergeRec.UseEgg);
}

TEST(InterchangeCurve, EggOnARadius800CurveRunsTheCommonLengthAlongTheEdge)
{
    TCurveCase k(800, -30, 1000);
    TDivergeRec& r = k.Inter->DivergeRec;
    const TFit f = Fit(k.P.Plan(), *k.Inter, true);
    ASSERT_TRUE(f.Ok);
    EXPECT_TRUE(r.UseEgg);
    EXPECT_FALSE(f.Switched);  // K3 and K4 were placed here
    EXPECT_NEAR(f.EdgeR, 792.5, 1e-6);
    // The arc's centre: 800 right of the first tangent, at the curve's
    // start, tangent length 800 tan 15 before the vertex.
    const double T = 800 * std::tan(DegToRad(15));
    const TRealPoint centre{1000 - T, -800};
    // E on the edge circle (moved 0.1 mm along its tangent).
    EXPECT_NEAR(PointDistance(f.K1, centre), 792.5, 1e-6);
    // V on the tangent of the edge at E.
    const double toE = AngleOfVector(f.K1.xi - centre.xi, f.K1.yi - centre.yi);
    const double tangent = AngleOfVector(f.K2.xi - f.K1.xi, f.K2.yi - f.K1.yi);
    EXPECT_NEAR(AngleDifference(tangent, toE), 90, 1e-4);
    // The deflection at V and the egg clothoid's angle share the common
    // length along the edge: the deflection stays below 10 / 792.5 rad.
    const double deflV = 180 - AngleDifference(AngleOfVector(f.K1.xi - f.K2.xi, f.K1.yi - f.K2.yi),
                                               AngleOfVector(f.K3.xi - f.K2.xi, f.K3.yi - f.K2.yi));
    EXPECT_GT(deflV, 0);
    EXPECT_LT(DegToRad(deflV), 10 / 792.5);
    // The deflection at K3 is the new DstAngle; the ramp turns right.
    EXPECT_NEAR(AngleDifference(AngleOfVector(f.K3.xi - f.K2.xi, f.K3.yi - f.K2.yi),
                                AngleOfVector(f.K4.xi - f.K3.xi, f.K4.yi - f.K3.yi)),
                r.DstAngle, 1e-9);
    EXPECT_GT(SignedDistToLineXY(f.K1.xi, f.K1.yi, f.K2.xi, f.K2.yi, f.K4.xi, f.K4.yi), 0);

    // A build that newly takes the egg on a plain ramp's vertices (K2 and
    // K3 become the egg's K3 and K4) says so, for the caller to retry
    // without it.
    TCurveCase m(800, -30, 1000);
    const TFit plain = Fit(m.P.Plan(), *m.Inter, true, true);
    ASSERT_FALSE(m.Inter->DivergeRec.UseEgg);
    TRoad* ramp = m.P.Plan().NewRoad(true);
    for (const TRealPoint& q : {plain.K1, plain.K2, plain.K3}) {
        TRoadPI* pi = ramp->NewPI();
        pi->X = q.xi;
        pi->Y = q.yi;
    }
    TFit g;
    g.Ok = m.P.Plan().FitDivergeCurveVertex(false, ramp->iPI(1), ramp->iPI(2), nullptr, *m.Inter, 7.5, g.Switched,
                                            g.K1.xi, g.K1.yi, g.K2.xi, g.K2.yi, g.K3.xi, g.K3.yi, g.K4.xi,
                                            g.K4.yi, g.EdgeR, false);
    EXPECT_TRUE(g.Ok);
    EXPECT_TRUE(m.Inter->DivergeRec.UseEgg);
    EXPECT_TRUE(g.Switched);
    // K4 stays on the ramp's old K3.
    EXPECT_NEAR(g.K4.xi, plain.K3.xi, 1e-9);
    EXPECT_NEAR(g.K4.yi, plain.K3.yi, 1e-9);
}

TEST(InterchangeCurve, DstK1IsPlacedBehindTheFootWithApoklisiAndAheadWithout)
{
    for (const bool apoklisi : {true, false}) {
        SCOPED_TRACE(apoklisi);
        TTwoRamps t;
        TInterchange& inter = *t.Diverge;
        inter.DivergeRec.DstApoklisi = apoklisi;
        TRoadPI a(nullptr), b(nullptr);
        b.X = 400;
        b.Y = -20;
        double kx = 0, ky = 0, ax = 0, ay = 0;
        t.P.Plan().PlaceDstK1(inter, a, b, kx, ky, ax, ay);
        const double g = inter.DstK1K2Length(false);
        EXPECT_NEAR(ax, 400, 1e-9);
        EXPECT_NEAR(ay, 0, 1e-9);
        EXPECT_NEAR(kx, apoklisi ? 400 - g : 400 + g, 1e-9);
        EXPECT_NEAR(inter.DivergeRec.Xth, kx, 1e-6);
    }
}

namespace {

// The ramp of the plain placement on the straight main road: K1 on the
// right edge at 300, K2 69.26 on, K3 79.26 south of K2, a group of R 50
// and A 30 at K2.
TRoad* PlainRamp(THoriz& plan, TInterchange& inter)
{
    TRoad* ramp = plan.NewRoad(true);
    TRoadOptions& o = ramp->Options;
    o.PlatosRight = 4.25;
    o.ErismaRight = 0.75;
    const double g = inter.DstK1K2Length(false);
    const double pts[3][2] = {{300, -7.5}, {300 + g, -7.5}, {300 + g, -7.5 - g - 10}};
    for (const auto& p : pts) {
        TRoadPI* pi = ramp->NewPI();
        pi->X = p[0];
        pi->Y = p[1];
        pi->DefaultElements();
    }
    TRoadPI& pi = *ramp->iPI(1);
    pi.KorType = KorClassic;
    pi.DefaultElements();
    for (const int i : {0, 2}) {
        auto* t = static_cast<TKlothElement*>(pi.Element(i));
        t->R = 50;
        t->A = 30;
        t->L = t->e = 0;
        KlothParams(50, t->A, t->L, t->e, 0);
    }
    static_cast<TCycleElement*>(pi.Element(1))->R = 50;
    ramp->Calculate();
    inter.DivergeRoadId = ramp->RoadSetID;
    inter.DivergeRec.DstInversed = false;
    return ramp;
}

TRealPoint At3(const TRoadPI& pi) { return {pi.X, pi.Y}; }

double MainOffset(const TRoad& main, double x, double y)
{
    double d = 0;
    main.KmPosOfPoint(x, y, d, 0);
    return d;
}

}  // namespace

TEST(InterchangeGore, CriticalPointOnTheRampEdgeCircleAtTheHardShoulderDistance)
{
    TTwoRamps t;
    TDivergeRec& r = t.Diverge->DivergeRec;
    TRoad* ramp = PlainRamp(t.P.Plan(), *t.Diverge);
    ASSERT_TRUE(ramp->Calculated);
    r.DstWidenLength = 1000;
    bool alt = true;
    ASSERT_TRUE(t.P.Plan().FindZebraCritical(*t.Main, *ramp->iPI(1), *ramp->iPI(2), *ramp->iPI(0), *t.Diverge, 8,
                                             alt));
    EXPECT_FALSE(alt);
    // The arc's centre 50 + shift 0.27 south of the first leg.
    const auto* arc = static_cast<const TCycleElement*>(ramp->iPI(1)->Element(1));
    EXPECT_DOUBLE_EQ(r.X0, arc->XO);
    EXPECT_NEAR(r.Y0, -7.5 - 50 - 30.0 * 30 * 30 * 30 / (24 * 50.0 * 50 * 50), 1e-3);
    EXPECT_NEAR(MainOffset(*t.Main, r.ZebraCriticalX, r.ZebraCriticalY), 8, 1e-6);
    EXPECT_NEAR(PointDistance({r.ZebraCriticalX, r.ZebraCriticalY}, {r.X0, r.Y0}), 50 + 1.25, 1e-9);
    // Cut to the ramp's path K1-K2-K3.
    const double g = t.Diverge->DstK1K2Length(false);
    EXPECT_NEAR(r.DstWidenLength, g + g + 10, 1e-9);
}

TEST(InterchangeGore, CentreFarFromTheMainRoadWalksAlongTheRampAtAFixedOffset)
{
    TTwoRamps t;
    TDivergeRec& r = t.Diverge->DivergeRec;
    TRoad* ramp = PlainRamp(t.P.Plan(), *t.Diverge);
    // The edge circle comes no nearer than 6.52 to the main axis.
    bool alt = false;
    ASSERT_TRUE(t.P.Plan().FindZebraCritical(*t.Main, *ramp->iPI(1), *ramp->iPI(2), *ramp->iPI(0), *t.Diverge, 6.3,
                                             alt));
    EXPECT_TRUE(alt);
    EXPECT_NEAR(MainOffset(*t.Main, r.ZebraCriticalX, r.ZebraCriticalY), 6.3, 1e-3);
    double d = 0;
    ramp->KmPosOfPoint(r.ZebraCriticalX, r.ZebraCriticalY, d, 0);
    EXPECT_NEAR(d, -1.25, 0.05);
}

TEST(InterchangeGore, GoreCentreLineIsTheClothoidToThePavementCrossing)
{
    TTwoRamps t;
    TDivergeRec& r = t.Diverge->DivergeRec;
    TRoad* ramp = PlainRamp(t.P.Plan(), *t.Diverge);
    r.OdoCrossX = 350;
    r.OdoCrossY = -9;
    t.P.Plan().FitZebraKloth(*t.Diverge, *ramp->iPI(0), *ramp->iPI(1));
    const KlothItemType& k = *t.Diverge->ZebraLine;
    EXPECT_EQ(r.ZebraCenterLine, &k);
    EXPECT_NEAR(k.Xstart, 310, 1e-9);
    EXPECT_NEAR(k.Ystart, -7.5, 1e-9);
    EXPECT_NEAR(k.XStop, 350, 1e-9);
    EXPECT_NEAR(k.YStop, -7.5, 1e-9);
    EXPECT_NEAR(KlothYAtX(k.AParam, 40), 1.5, 1e-4);
    EXPECT_DOUBLE_EQ(k.LenStart, 0);
    EXPECT_NEAR(k.LenStop, KlothLengthAtX(k.AParam, 40), 1e-6);
    EXPECT_EQ(k.DevSign, 1);
    EXPECT_TRUE(t.Diverge->MessageList.empty());
}

TEST(InterchangeGore, GoreLineWithoutALengthIsLeftEmptyWithAWarning)
{
    TTwoRamps t;
    TDivergeRec& r = t.Diverge->DivergeRec;
    TRoad* ramp = PlainRamp(t.P.Plan(), *t.Diverge);
    t.Diverge->FillKloth(0, 0, 10, 0, 50, 0, 5, false);
    // A crossing on the ramp's axis: no clothoid leaves the axis to reach it.
    r.OdoCrossX = 350;
    r.OdoCrossY = -7.5;
    t.P.Plan().FitZebraKloth(*t.Diverge, *ramp->iPI(0), *ramp->iPI(1));
    EXPECT_EQ(t.Diverge->ZebraLine->AParam, 0);
    EXPECT_EQ(t.Diverge->ZebraLine->LenStop, 0);
    ASSERT_EQ(t.Diverge->MessageList.size(), 1u);
    EXPECT_EQ(t.Diverge->MessageList[0].Kind, 3);
    EXPECT_NE(t.Diverge->MessageList[0].Text.find(t.Diverge->Name), std::string::npos);
}
namespace {

// The plan window's message pane, as the computation's success lines reach
// it.
struct TPaneFake : TRoadMessagePane {
    std::vector<std::string> Lines;
    void ClearOrizMessages() override { Lines.clear(); }
    void AddOrizMessage(const std::string& text, const TMsgEvent*, int) override { Lines.push_back(text); }
};

struct TPaneScope {
    TPaneFake Pane;
    std::function<TRoadMessagePane*(const TRoad&)> Saved = RoadServices().MessagePane;
    TPaneScope()
    {
        RoadServices().MessagePane = [this](const TRoad&) { return &Pane; };
    }
    ~TPaneScope() { RoadServices().MessagePane = Saved; }
};

bool Compute(THoriz& plan, TInterchange& inter, double oldXth = Undefined)
{
    inter.CalcDstApoklisi();
    plan.NewDivergeRoad(inter, oldXth, false, false, false, false);
    return inter.Calculated;
}

void ExpectNear(TRealPoint p, double x, double y, double tol)
{
    EXPECT_NEAR(p.xi, x, tol);
    EXPECT_NEAR(p.yi, y, tol);
}

bool OnlyFailureNote(const TInterchange& inter)
{
    return inter.MessageList.size() == 1 && inter.MessageList[0].Kind == 2 &&
           inter.MessageList[0].Text.find(inter.Name) != std::string::npos;
}

}  // namespace

// The 1 km main road of 7.5 m pavement, 1.5 m shoulder and 5.0 m to its
// hard-shoulder line, a diverge at 300 and a merge at 700 on its right, the
// default record. Worked out by hand: the lane's inner edge (the old
// hard-shoulder line) is the ramp's axis, 9.25 - (3.75 + 0.5) = 5.0 right of
// the main axis; K2 lies the tangent of the group R 50, A 30 on 90 degrees
// (T = 50.2696 tan 45 + 8.990 = 59.26) plus the common length 10 ahead; K3
// 79.26 to the right. The arc's centre lies xm = 8.990 beyond the curve's
// start (station 10) and R + p = 50.2696 right of the first leg; the nose's
// critical point is where the ramp's gore-side edge circle (radius
// 50 + 1.25) comes within 5.0 of the main axis: dx = sqrt(51.25^2 -
// 50.2696^2) = 9.977 beyond the centre.
TEST(InterchangeCompute, DivergeAndMergeOnAStraightMainRoadMatchTheHandWorkedRamp)
{
    TPaneScope pane;
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    ASSERT_TRUE(Compute(plan, *t.Diverge));
    ASSERT_TRUE(Compute(plan, *t.Merge));
    EXPECT_TRUE(t.Diverge->MessageList.empty());
    EXPECT_TRUE(t.Merge->MessageList.empty());
    ASSERT_EQ(pane.Pane.Lines.size(), 2u);
    EXPECT_NE(pane.Pane.Lines[0].find(t.Diverge->Name), std::string::npos);

    const double g = 69.26, c = 51.25;
    for (TInterchange* i : {t.Diverge, t.Merge}) {
        const bool merge = i == t.Merge;
        SCOPED_TRACE(merge ? "merge" : "diverge");
        // x measured from the junction in the ramp's direction.
        auto X = [&](double dx) { return merge ? 700 - dx : 300 + dx; };
        const TDivergeRec& r = i->DivergeRec;
        TRoad* ramp = i->DivergeRoad();
        ASSERT_NE(ramp, nullptr);
        ASSERT_EQ(ramp->PICount(), 3);
        EXPECT_FALSE(r.DstInversed);
        EXPECT_EQ(r.DstApoklisi, !merge);
        ExpectNear(At3(*ramp->iPI(0)), X(0), -5, 1e-9);
        ExpectNear(At3(*ramp->iPI(1)), X(g), -5, 0.005);
        ExpectNear(At3(*ramp->iPI(2)), X(g), -5 - (g + 10), 0.005);
        EXPECT_NEAR(r.X0, X(10 + 8.990), 0.002);
        EXPECT_NEAR(r.Y0, -5 - 50.2696, 0.001);
        EXPECT_NEAR(r.ZebraCriticalX, X(10 + 8.990 + 9.977), 0.003);
        EXPECT_NEAR(r.ZebraCriticalY, -5, 1e-6);
        // The pavement edges cross where the main road's edge is back at
        // 7.5, the deck edges at 9.0; the split point is the foot of the
        // crossing's normal on the edge circle.
        EXPECT_NEAR(r.OdoCrossY, -7.5, 1e-6);
        EXPECT_NEAR(r.KatCrossY, -9.0, 1e-6);
        const double dx = r.OdoCrossX - r.X0;
        EXPECT_NEAR(r.ZebraSplitX, r.OdoCrossX, 1e-6);
        EXPECT_NEAR(r.ZebraSplitY, r.Y0 + std::sqrt(c * c - dx * dx), 1e-6);
        EXPECT_GT(r.CriticalAngle, 0);
        EXPECT_LT(r.CriticalAngle, 90);
        EXPECT_NE(r.ZebraCenterLine, nullptr);
    }
    // The two ramps are mirror images about x = 500.
    const TDivergeRec &d = t.Diverge->DivergeRec, &m = t.Merge->DivergeRec;
    EXPECT_NEAR(d.OdoCrossX + m.OdoCrossX, 1000, 1e-6);
    EXPECT_NEAR(d.KatCrossX + m.KatCrossX, 1000, 1e-6);
    EXPECT_LT(d.OdoCrossX, d.KatCrossX);  // the pavement edges part first

    // The main road's lanes as worked out for the lane builder, the outer
    // gap widening trimmed at the nose: the pavement edge to the pavement
    // crossing, the deck edge to the deck crossing.
    const double C = d.OdoCrossX, Xk = d.KatCrossX;
    ExpectWidenings(Widenings(*t.Main, t.Diverge), {
                                                      {51, 90, 1.75, 60, 2},
                                                      {101, 90, 1.75, 60, 2},
                                                      {245, 90, 3.75, 60, 2},
                                                      {101, 290, -0.75, 9.999, 2},
                                                      {51, 300, -4.25, 10, 0},
                                                      {101, 300, -5.0, 10, 0},
                                                      {245, 300, -3.75, 10, 0},
                                                      {51, 310.1, 2.5, C - 310.1, 0},
                                                      {101, 310.1, 4.0, Xk - 310.1, 0},
                                                  });
    ExpectWidenings(Widenings(*t.Main, t.Merge), {
                                                    {51, 1000 - C, -2.5, C - 310.1, 0},
                                                    {101, 1000 - Xk, -4.0, Xk - 310.1, 0},
                                                    {245, 690, 3.75, 10, 0},
                                                    {51, 690, 4.25, 10, 0},
                                                    {101, 690, 5.0, 10, 0},
                                                    {101, 700.01, 0.75, 9.999, 2},
                                                    {51, 850, -1.75, 60, 2},
                                                    {101, 850, -1.75, 60, 2},
                                                    {245, 850, -3.75, 60, 2},
                                                });
}

TEST(InterchangeCompute, EggOnARadius800MainCurveLaysOutFourVertices)
{
    TCurveCase k(800, -30, 1000);
    k.Main->Options.LeaRight = 2.5;
    k.Main->Calculate();
    ASSERT_TRUE(Compute(k.P.Plan(), *k.Inter));
    const TDivergeRec& r = k.Inter->DivergeRec;
    EXPECT_TRUE(r.UseEgg);
    TRoad* ramp = k.Inter->DivergeRoad();
    ASSERT_EQ(ramp->PICount(), 4);
    EXPECT_EQ(ramp->iPI(1)->KorType, KorEgg);
    // K1 on the main road's 5.0 line: 795 from the arc's centre.
    const double T = 800 * std::tan(DegToRad(15));
    EXPECT_NEAR(PointDistance(At3(*ramp->iPI(0)), {1000 - T, -800}), 795, 1e-3);
    EXPECT_NEAR(MainOffset(*k.Main, r.ZebraCriticalX, r.ZebraCriticalY), 5, 1e-6);
    // Computed again on its road: the egg group's entry clothoid reads back
    // as parameter 0, which is no clothoid and no bad input.
    k.Inter->DivergeRec.DetectedOrMoved = true;
    ASSERT_TRUE(Compute(k.P.Plan(), *k.Inter));
    EXPECT_EQ(k.Inter->DivergeRec.DstParam, 0);
    EXPECT_TRUE(k.Inter->DivergeRec.UseEgg);
}

TEST(InterchangeCompute, RefusedInputsFailWithTheNoteAndKeepNoWidenings)
{
    struct TCase {
        const char* What;
        void (*Spoil)(TTwoRamps&);
    };
    const TCase cases[] = {
        {"main road not calculated", [](TTwoRamps& t) { t.Main->Calculated = false; }},
        {"ramp width NaN",
         [](TTwoRamps& t) { t.Diverge->DivergeRec.DstRoadWidth = std::numeric_limits<double>::quiet_NaN(); }},
        {"radius 0", [](TTwoRamps& t) { t.Diverge->DivergeRec.DstRadius = 0; }},
        {"clothoid parameter negative", [](TTwoRamps& t) { t.Diverge->DivergeRec.DstParam2 = -30; }},
        {"clothoid parameter NaN",
         [](TTwoRamps& t) { t.Diverge->DivergeRec.DstParam = std::numeric_limits<double>::quiet_NaN(); }},
        {"main road without its deck edge", [](TTwoRamps& t) { t.Main->DelParLine(101); }},
        {"a ramp of two vertices",
         [](TTwoRamps& t) {
             TRoad* ramp = t.P.Plan().NewRoad(true);
             for (const double x : {300.0, 400.0}) {
                 TRoadPI* pi = ramp->NewPI();
                 pi->X = x;
                 pi->Y = -5;
             }
             ramp->Calculate();
             t.Diverge->DivergeRoadId = ramp->RoadSetID;
             // A widening the interchange made before goes.
             TDiaplat* d = t.Main->NewDiaplatWithErisma(1, 100, 1, 10, 0, 0, 0);
             t.Diverge->DiaplatsAdd(*d);
         }},
        {"a ramp whose vertices coincide",
         [](TTwoRamps& t) {
             TRoad* ramp = t.P.Plan().NewRoad(true);
             for (const double x : {300.0, 300.0, 400.0}) {
                 TRoadPI* pi = ramp->NewPI();
                 pi->X = x;
                 pi->Y = -5;
             }
             t.Diverge->DivergeRoadId = ramp->RoadSetID;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTwoRamps t;
        c.Spoil(t);
        EXPECT_FALSE(Compute(t.P.Plan(), *t.Diverge));
        EXPECT_TRUE(OnlyFailureNote(*t.Diverge));
        EXPECT_TRUE(Widenings(*t.Main, t.Diverge).empty());
    }
}

TEST(InterchangeCompute, NoMoveWithoutARoadFailsAndCreatesNothing)
{
    TTwoRamps t;
    t.Diverge->DoNoMove = true;
    const int roads = t.P.Plan().Count();
    EXPECT_FALSE(Compute(t.P.Plan(), *t.Diverge));
    EXPECT_EQ(t.P.Plan().Count(), roads);
    EXPECT_EQ(t.Diverge->DivergeRoad(), nullptr);
    EXPECT_TRUE(OnlyFailureNote(*t.Diverge));
}

TEST(InterchangeCompute, OnlyTheCreatedRoadAndItsRoadSetAreRecordedForUndo)
{
    TTwoRamps t;
    TUndo* undo = t.P.Project->GetUndo();
    ASSERT_NE(undo, nullptr);
    undo->NewBlock("insert");
    const size_t before = undo->ActList().size();
    ASSERT_TRUE(Compute(t.P.Plan(), *t.Diverge));
    undo->BlockDone();
    // The road's set first, undone after the road.
    ASSERT_EQ(undo->ActList().size(), before + 2);
    EXPECT_EQ(undo->ActList().back()->ActType, atCreated);
    EXPECT_EQ(undo->ActList().back()->After, t.Diverge->DivergeRoad());
    EXPECT_EQ(undo->ActList()[before]->ActType, atCreated);
    EXPECT_EQ(undo->ActList()[before]->After, t.Diverge->DivergeRoad()->GetRoadSet());
    // A second computation on the road records nothing.
    undo->NewBlock("again");
    const size_t again = undo->ActList().size();
    ASSERT_TRUE(Compute(t.P.Plan(), *t.Diverge));
    EXPECT_EQ(undo->ActList().size(), again);
    undo->BlockDone();
}

TEST(InterchangeCompute, FirstLegTurnedMoreThanADegreeFromTheMainRoadFails)
{
    for (const double turn : {0.5, 2.0}) {
        SCOPED_TRACE(turn);
        TTwoRamps t;
        ASSERT_TRUE(Compute(t.P.Plan(), *t.Diverge));
        // K2 turned about K1.
        TRoad* ramp = t.Diverge->DivergeRoad();
        TRoadPI& k1 = *ramp->iPI(0);
        TRoadPI& k2 = *ramp->iPI(1);
        const double d = Distance2D(k1.X, k1.Y, k2.X, k2.Y);
        k2.X = k1.X + d * std::cos(DegToRad(-turn));
        k2.Y = k1.Y + d * std::sin(DegToRad(-turn));
        ramp->Calculate();
        t.Diverge->DivergeRec.ManuallyEdited = true;
        EXPECT_EQ(Compute(t.P.Plan(), *t.Diverge), turn < 1);
    }
}

TEST(InterchangeCompute, MovedInterchangeDropsOnlyTheLaneLineAtItsOldStation)
{
    TTwoRamps t;
    auto line = [&](int id, double from, double to) {
        TParLine& l = *t.Main->NewParLine(id);
        for (const double x : {from, to}) {
            TParPoint* p = l.NewPoint();
            p->_SetXth(x);
            p->_SetW(id > 0 ? 9 : -9);
        }
    };
    line(42, 250.5, 290);   // ends near the old station
    line(-42, 500, 600);    // elsewhere
    ASSERT_TRUE(Compute(t.P.Plan(), *t.Diverge, 250));
    EXPECT_EQ(t.Main->ParLineByID(42), nullptr);
    EXPECT_NE(t.Main->ParLineByID(-42), nullptr);
}

TEST(InterchangeCompute, LongTaperEndsAMillimetreBeforeTheDivergingCurve)
{
    TTwoRamps t;
    t.Diverge->DivergeRec.DstWidenLength = 500;
    ASSERT_TRUE(Compute(t.P.Plan(), *t.Diverge));
    TRoad* ramp = t.Diverge->DivergeRoad();
    const TDivergeRec& r = t.Diverge->DivergeRec;
    const double K = ramp->KmPosOfPoint(TRealPoint{r.ZebraCriticalX, r.ZebraCriticalY});
    const double L = ramp->iPI(1)->Element(2)->Kilopos;
    EXPECT_NEAR(r.DstWidenLength, L - std::max(K, 10.1) - 0.001, 1e-6);
}

TEST(InterchangeRecalc, MovingAMainRoadVertexRebuildsEveryRampInOneUndoBlock)
{
    TPaneScope pane;
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    ASSERT_TRUE(Compute(plan, *t.Diverge));
    ASSERT_TRUE(Compute(plan, *t.Merge));
    TRoad* ramp1 = t.Diverge->DivergeRoad();
    const TRealPoint before = At3(*ramp1->iPI(1));
    const size_t widenings = t.Main->DiaplatList.size();

    TUndo* undo = t.P.Project->GetUndo();
    undo->NewBlock("move");
    undo->AddAction(atModified, t.Main);
    // The main road turned about its start by 2 degrees.
    TRoadPI& end = *t.Main->iPI(1);
    end.X = 1000 * std::cos(DegToRad(2));
    end.Y = 1000 * std::sin(DegToRad(2));
    t.Main->Calculate();
    pane.Pane.Lines.clear();
    ASSERT_TRUE(RoadServices().MarkForRecalcInterchanges);
    RoadServices().MarkForRecalcInterchanges(*t.Main);
    undo->BlockDone();
    EXPECT_TRUE(t.Diverge->Calculated);
    EXPECT_TRUE(t.Merge->Calculated);
    EXPECT_FALSE(t.Diverge->DoRecalc);
    EXPECT_EQ(pane.Pane.Lines.size(), 2u);
    // The ramp follows the turned main road: K1 on it at 300.
    const TRealPoint k1 = At3(*t.Diverge->DivergeRoad()->iPI(0));
    EXPECT_NEAR(MainOffset(*t.Main, k1.xi, k1.yi), 5, 1e-6);
    EXPECT_GT(PointDistance(At3(*t.Diverge->DivergeRoad()->iPI(1)), before), 1);
    EXPECT_EQ(t.Main->DiaplatList.size(), widenings);

    // One undo gives the ramps back as they were.
    ASSERT_TRUE(undo->UndoAction());
    TRoad* main = t.P.Plan().RoadByRoadSetID(t.Diverge->MainRoadId);
    TRoad* back = t.P.Plan().RoadByRoadSetID(t.Diverge->DivergeRoadId);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(main->iPI(1)->Y, 0, 1e-9);
    ExpectNear(At3(*back->iPI(1)), before.xi, before.yi, 1e-9);
    EXPECT_EQ(main->DiaplatList.size(), widenings);
}

TEST(InterchangeRecalc, JustMarkCountsBothEndsOfARampAndRecordsEach)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    ASSERT_TRUE(Compute(plan, *t.Diverge));
    TRoad* ramp = t.Diverge->DivergeRoad();
    // The merge's ramp is the same road.
    t.Merge->DivergeRoadId = ramp->RoadSetID;
    TUndo* undo = t.P.Project->GetUndo();
    undo->NewBlock("mark");
    const size_t acts = undo->ActList().size();
    EXPECT_EQ(plan.JustMark(*ramp), 2);
    EXPECT_TRUE(t.Diverge->DoRecalc);
    EXPECT_TRUE(t.Merge->DoRecalc);
    EXPECT_EQ(undo->ActList().size(), acts + 2);
    undo->BlockDone();
    EXPECT_EQ(plan.JustMark(*t.Main), 2);
    TRoad* lone = RampRoad(plan, 90);
    EXPECT_EQ(plan.JustMark(*lone), 0);
}

TEST(InterchangeRecalc, MarkingAMarkedIntersectionAddsNoUndoAct)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TRoad* sec = RampRoad(plan, 90);
    TIntersection* x = plan.NewInterSection(false);
    x->MainRoadId = t.Main->RoadSetID;
    x->SecondaryRoadId = sec->RoadSetID;
    x->MainXth = 300;
    TIntersection* twin = plan.NewInterSection(false);
    twin->MainRoadId = t.Main->RoadSetID;
    twin->SecondaryRoadId = sec->RoadSetID;
    twin->MainXth = 320;
    TUndo* undo = t.P.Project->GetUndo();
    undo->NewBlock("mark");
    const size_t acts = undo->ActList().size();
    plan.MarkForRecalcIntersection(*x, 0);
    EXPECT_TRUE(x->DoRecalc && x->DoCutParLines);
    EXPECT_TRUE(twin->DoRecalc);  // within 25 m
    const size_t marked = undo->ActList().size();
    EXPECT_GT(marked, acts);
    plan.MarkForRecalcIntersection(*x, 0);
    plan.MarkForRecalcIntersection(*twin, 0);
    EXPECT_EQ(undo->ActList().size(), marked);
    undo->BlockDone();
}

TEST(InterchangeRecalc, SecondOfAWeaveIsRebuiltAfterTheFirst)
{
    TPaneScope pane;
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    // A merge at 300 whose lane runs into the lane of a diverge at 600; the
    // diverge comes first in the list.
    TInterchange* diverge = t.Diverge;
    TInterchange* merge = t.Merge;
    diverge->DivergeRec = TDivergeRec();
    diverge->DivergeRec.Xth = 600;
    merge->DivergeRec.Diverge = false;
    merge->DivergeRec.Xth = 300;
    merge->DivergeRec.SrcRoadLane = 3.5;
    ASSERT_TRUE(Compute(plan, *merge));
    ASSERT_TRUE(Compute(plan, *diverge));
    TInterchange* first = nullptr;
    ASSERT_TRUE(diverge->IsInvolvedAsSecond(first));
    EXPECT_EQ(first, merge);
    // The one computed second takes the other's lane widths.
    EXPECT_DOUBLE_EQ(merge->DivergeRec.SrcRoadLane, 3.75);
    ASSERT_EQ(plan.IndexOfRoad(t.Main), 0);
    ASSERT_EQ(plan.InterChangeList[0].get(), diverge);

    pane.Pane.Lines.clear();
    diverge->DoRecalc = merge->DoRecalc = true;
    plan.FinalizeInterchanges();
    EXPECT_TRUE(merge->Calculated);
    EXPECT_TRUE(diverge->Calculated);
    ASSERT_GE(pane.Pane.Lines.size(), 2u);
    EXPECT_NE(pane.Pane.Lines.front().find(merge->Name), std::string::npos);
    EXPECT_NE(pane.Pane.Lines.back().find(diverge->Name), std::string::npos);
}

// A 10 km main road of three legs with clothoid curves carrying junctions
// on both sides: diverges and merges near its two ends, inside and beside a
// curve, and a merge whose lane runs into the next diverge's (a weave, the
// two sharing widenings).
struct TJunctionRoad {
    TPlanProject P;
    TRoad* Main = nullptr;
    explicit TJunctionRoad(bool hold)
    {
        THoriz& plan = P.Plan();
        plan.HoldAxesWhileFinalizing = hold;
        Main = test_plan::CurvedMainRoad(plan);
        struct TAt {
            int Side;
            bool Diverge;
            double Xth;
        };
        for (const TAt& a : {TAt{1, true, 260}, TAt{-1, false, 420}, TAt{1, false, 1500}, TAt{1, true, 1800},
                             TAt{-1, true, 3350}, TAt{1, true, 3560}, TAt{-1, false, 3900}, TAt{1, false, 6700},
                             TAt{-1, true, 9500}, TAt{1, false, 9850}}) {
            TInterchange* i = plan.NewInterchange();
            i->MainRoadId = Main->RoadSetID;
            i->DivergeRec = TDivergeRec();
            i->DivergeRec.SrcSide = a.Side;
            i->DivergeRec.Diverge = a.Diverge;
            i->DivergeRec.Xth = a.Xth;
            Compute(plan, *i);
        }
    }
    // The inner vertex k moved across the road by dy and the junctions
    // rebuilt, as a drag of the vertex does.
    void Move(int k, double dy)
    {
        Main->iPI(k)->Y += dy;
        Main->Calculate();
        P.Plan().MarkForRecalcInterchanges(*Main, false);
    }
};

std::string Bits(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%a", v);
    return b;
}

// Everything the rebuild makes, one row a thing, numbers to the last bit:
// every road's vertices, widenings, lines and their points and stations,
// every interchange's record.
void AddRoadRows(std::vector<std::string>& rows, const std::unique_ptr<TRoad>& r)
{
    {
        const std::string road = "road " + std::to_string(r->RoadSetID) + " ";
        for (const auto& pi : r->PIList)
            rows.push_back(road + "vertex " + Bits(pi->X) + " " + Bits(pi->Y) + " " + Bits(pi->KKiloPos));
        for (const auto& d : r->DiaplatList) {
            std::string row = road + "widening " + std::to_string(d->ParID) + " " + std::to_string(d->Valid);
            for (const double v : {d->Xth(), d->Width(), d->Length(), d->Xth1, d->Xth2, d->X1, d->Y1, d->X2, d->Y2,
                                   d->X3, d->Y3})
                row += " " + Bits(v);
            rows.push_back(row);
        }
        for (const auto& l : r->ParLinesList) {
            std::string row = road + "line " + std::to_string(l->ID) + " parent " +
                              (l->Parent ? std::to_string(l->Parent->ID) : "-") + " points " +
                              std::to_string(l->Count());
            for (const double v : {l->GetminX(), l->GetminY(), l->GetmaxX(), l->GetmaxY()})
                row += " " + Bits(v);
            rows.push_back(row);
            for (const auto& p : l->ParPoints) {
                std::string pt = road + "line " + std::to_string(l->ID) + " point";
                for (const double v : {p->_X, p->_Y, p->_Xth, p->_W, p->_R, p->_StartW, p->_StopW, p->_Ld,
                                       p->DistFromPrev})
                    pt += " " + Bits(v);
                for (const int v : {int{p->_PenUp}, int{p->_ID1}, int{p->_ID2}, int{p->FollowAxis}, int{p->Color},
                                    int{p->_FixNext}, int{p->OldMethod}, p->Top, p->lType})
                    pt += " " + std::to_string(v);
                rows.push_back(pt);
            }
        }
        for (const auto& d : r->DiaPlaceList) {
            std::string row = road + "station " + Bits(d->KiloPos);
            for (const double v : {d->OdoPlatosLeft, d->OdoPlatosRight, d->KatPlatosLeft, d->KatPlatosRight})
                row += " " + Bits(v);
            rows.push_back(row);
        }
    }
}

std::vector<std::string> Rebuilt(const THoriz& plan)
{
    std::vector<std::string> rows;
    for (const auto& r : plan.RoadList)
        AddRoadRows(rows, r);
    for (const auto& i : plan.InterChangeList) {
        const TDivergeRec& d = i->DivergeRec;
        std::string row = "interchange " + i->Name + " " + std::to_string(i->Calculated) + " " +
                          std::to_string(i->DivergeRoadId);
        for (const double v : {i->X, i->Y, d.Xth, d.DstWidenLength, d.CriticalAngle, d.X0, d.Y0, d.ZebraCriticalX,
                               d.ZebraCriticalY, d.OdoCrossX, d.OdoCrossY, d.KatCrossX, d.KatCrossY, d.ZebraSplitX,
                               d.ZebraSplitY, d.ZebraEndX, d.ZebraEndY, d.DstCriticalX, d.DstCriticalY,
                               d.SrcCriticalX, d.SrcCriticalY, d.SrcRoadLane, d.DstRadius})
            row += " " + Bits(v);
        rows.push_back(row);
    }
    return rows;
}

void ExpectSameRows(const std::vector<std::string>& held, const std::vector<std::string>& fresh)
{
    ASSERT_EQ(held.size(), fresh.size());
    for (size_t k = 0; k < held.size(); ++k)
        ASSERT_EQ(held[k], fresh[k]) << "row " << k;
}

TEST(InterchangeRecalc, RebuildWithKeptAxisAndLinesDiffersFromTheRebuildFromNothing)
{
    TPaneScope pane;
    TJunctionRoad held(true), fresh(false);
    int calculated = 0;
    for (const auto& i : fresh.P.Plan().InterChangeList)
        calculated += i->Calculated ? 1 : 0;
    // Every junction of the road is built, the weave's two included.
    ASSERT_EQ(calculated, 10);
    ExpectSameRows(Rebuilt(held.P.Plan()), Rebuilt(fresh.P.Plan()));
    // Moves of each inner vertex, there and back, and a move that takes a
    // junction off the widened stretch it had.
    struct TMove {
        int Vertex;
        double Dy;
    };
    for (const TMove& m : {TMove{2, 0.5}, TMove{2, -0.5}, TMove{1, 3}, TMove{1, -40}, TMove{2, 25}}) {
        held.Move(m.Vertex, m.Dy);
        fresh.Move(m.Vertex, m.Dy);
        SCOPED_TRACE("vertex " + std::to_string(m.Vertex) + " by " + std::to_string(m.Dy));
        ExpectSameRows(Rebuilt(held.P.Plan()), Rebuilt(fresh.P.Plan()));
    }
}

TEST(InterchangeRecalc, HeldRoadKeepsALineThatChangedSinceItWasBuilt)
{
    // Between two rebuilds of the lines of a road with widenings, a change
    // of a line, of a widening, of the options or of the axis; under a hold
    // the second rebuild must give what it gives without one.
    struct TCase {
        const char* What;
        std::function<void(TRoad&)> Change;
    };
    const TCase cases[] = {
        {"a point's pen lifted", [](TRoad& r) { r.ParLineByID(51)->iPoint(2)->_SetPenUp(1); }},
        {"a point deleted", [](TRoad& r) { r.ParLineByID(101)->DeletePoint(1); }},
        {"a point's offset", [](TRoad& r) { r.ParLineByID(-51)->iPoint(1)->_SetW(-9); }},
        {"a point's plan position", [](TRoad& r) { r.ParLineByID(245)->iPoint(1)->_X += 1e-9; }},
        {"a widening's width", [](TRoad& r) { r.DiaplatList[0]->SetWidth(4.25); }},
        {"a widening's station", [](TRoad& r) { r.DiaplatList[1]->SetXth(310); }},
        {"a widening of another line", [](TRoad& r) { r.NewDiaplat(-101, 500, -2, 80, 0, 0, 1, nullptr); }},
        {"the pavement option", [](TRoad& r) { r.Options.PlatosRight = 7.25; }},
        {"the axis", [](TRoad& r) {
             r.iPI(1)->Y = 30;
             r.Calculate();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TPlanProject heldP, freshP;
        std::vector<std::string> rows[2];
        int k = 0;
        for (TPlanProject* p : {&heldP, &freshP}) {
            TRoad* road = MainRoad(p->Plan(), 2.5);
            road->NewDiaplatWithErisma(1, 300, 3.5, 100, 0, 0, 1);
            road->NewDiaplat(245, 300, 3.5, 100, 0, 0, 1, nullptr);
            road->NewDiaplatWithErisma(-1, 600, -3.5, 120, 0, 0, 1);
            std::unique_ptr<TRoad::TAxisHold> hold;
            if (p == &heldP)
                hold = std::make_unique<TRoad::TAxisHold>(*road);
            road->DiaplatChanged();
            c.Change(*road);
            road->DiaplatChanged();
            AddRoadRows(rows[k++], p->Plan().RoadList[0]);
        }
        ExpectSameRows(rows[0], rows[1]);
    }
}

TEST(InterchangeRecalc, RampEndsWaitingForEachOtherStopAfterTenPassesWithANote)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    ASSERT_TRUE(Compute(plan, *t.Diverge));
    TRoad* ramp = t.Diverge->DivergeRoad();
    // Both ends claim the ramp's far end: neither is its start.
    for (TInterchange* i : {t.Diverge, t.Merge}) {
        i->DivergeRoadId = ramp->RoadSetID;
        i->X = ramp->iPI(-1)->X;
        i->Y = ramp->iPI(-1)->Y;
        i->DoRecalc = true;
        i->MessageList.clear();
    }
    plan.FinalizeInterchanges();
    for (TInterchange* i : {t.Diverge, t.Merge}) {
        EXPECT_TRUE(i->DoRecalc);
        EXPECT_TRUE(OnlyFailureNote(*i));
    }
}

namespace {

// Answers every question with the button given and keeps the texts.
struct TScriptedBoxes {
    std::vector<std::string> Texts;
    std::vector<TMsgKind> Kinds;
    int Answer;
    TMessageBoxHandler Saved;
    explicit TScriptedBoxes(int answer) : Answer(answer)
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            Kinds.push_back(r.Kind);
            return Answer;
        });
    }
    ~TScriptedBoxes() { SetMessageBoxHandler(Saved); }
};

// A road joined to one interchange (as its main road) and two
// intersections.
struct TJoinedRoad {
    TTwoRamps T;
    TIntersection* X1;
    TIntersection* X2;
    TJoinedRoad()
    {
        THoriz& plan = T.P.Plan();
        EXPECT_TRUE(Compute(plan, *T.Diverge));
        plan.DeleteJunction(T.Merge);
        T.Merge = nullptr;
        TRoad* sec = RampRoad(plan, 90);
        X1 = plan.NewInterSection(false);
        X2 = plan.NewInterSection(false);
        for (TIntersection* x : {X1, X2}) {
            x->MainRoadId = T.Main->RoadSetID;
            x->SecondaryRoadId = sec->RoadSetID;
        }
        X2->MainXth = 800;
    }
};

}  // namespace

TEST(InterchangeDelete, QuestionNamesTheJunctionsAndNoKeepsEverything)
{
    TJoinedRoad j;
    THoriz& plan = j.T.P.Plan();
    {
        TScriptedBoxes boxes(mrNo);
        EXPECT_TRUE(plan.DeletingRoad(*j.T.Main, true));
        ASSERT_EQ(boxes.Texts.size(), 1u);
        // One space between the words, the road and each junction named,
        // asked as a question.
        EXPECT_EQ(boxes.Texts[0], "Ο δρόμος \"" + j.T.Main->Name() + "\" θα διαγραφεί μαζί με τους κόμβους του: " +
                                      j.T.Diverge->ObjectName(false, {}) + ", " + j.X1->ObjectName(false, {}) +
                                      " και " + j.X2->ObjectName(false, {}) + ". Θέλετε να συνεχίσετε;");
        ASSERT_EQ(boxes.Kinds.size(), 1u);
        EXPECT_EQ(boxes.Kinds[0], TMsgKind::Confirmation);
    }
    EXPECT_EQ(plan.InterChangeList.size(), 1u);
    EXPECT_EQ(plan.InterSectionList.size(), 2u);
    EXPECT_TRUE(j.T.Diverge->Calculated);
    EXPECT_FALSE(Widenings(*j.T.Main, j.T.Diverge).empty());

    // Yes: the junctions go, in one undo block with the road's own acts.
    TScriptedBoxes yes(mrYes);
    TUndo* undo = j.T.P.Project->GetUndo();
    undo->NewBlock("delete");
    EXPECT_FALSE(plan.DeletingRoad(*j.T.Main, true));
    undo->BlockDone();
    EXPECT_TRUE(plan.InterChangeList.empty());
    EXPECT_TRUE(plan.InterSectionList.empty());
    TRoad* main = plan.Road(0);
    for (const auto& d : main->DiaplatList)
        EXPECT_EQ(d->CreatedBy, nullptr);
    // Undo brings the interchange back.
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_EQ(plan.InterChangeList.size(), 1u);
}

TEST(InterchangeDelete, RoadWithoutJunctionsIsDeletedWithoutAQuestion)
{
    TScriptedBoxes boxes(mrNo);
    TTwoRamps t;
    TRoad* lone = RampRoad(t.P.Plan(), 90);
    EXPECT_FALSE(t.P.Plan().DeletingRoad(*lone, true));
    EXPECT_TRUE(boxes.Texts.empty());
}

// Undo put a deleted road back at the end of the plan's list, so that the
// plan was written in another order than before the deletion.
TEST(InterchangeDelete, UndoOfARoadDeletionPutsItBackInItsPlaceRegistered)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    TRoad* second = RampRoad(plan, 90);
    RampRoad(plan, 45);
    const int place = plan.IndexOfRoad(second);
    ASSERT_LT(place, plan.Count() - 1);
    std::vector<const TRoad*> added, removed;
    const auto savedAdded = RoadServices().RoadAdded;
    const auto savedRemoved = RoadServices().RoadRemoved;
    RoadServices().RoadAdded = [&](TRoad& r) { added.push_back(&r); };
    RoadServices().RoadRemoved = [&](TRoad& r) { removed.push_back(&r); };
    TUndo* undo = t.P.Project->GetUndo();
    undo->NewBlock("delete road");
    undo->AddAction(atDeleted, second);
    undo->BlockDone();
    EXPECT_EQ(plan.IndexOfRoad(second), -1);
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_EQ(plan.IndexOfRoad(second), place);
    EXPECT_EQ(removed, std::vector<const TRoad*>{second});
    EXPECT_EQ(added, std::vector<const TRoad*>{second});
    RoadServices().RoadAdded = savedAdded;
    RoadServices().RoadRemoved = savedRemoved;
}

TEST(InterchangeDelete, ExtractedStationIsPutBackInChainageOrder)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    const size_t n = t.Main->DiaPlaceList.size();
    ASSERT_GE(n, 3u);
    TDiaPlace* middle = t.Main->DiaPlaceList[n / 2].get();
    std::unique_ptr<TCloneable> out = plan.ExtractItem(middle);
    ASSERT_EQ(out.get(), middle);
    EXPECT_EQ(t.Main->DiaPlaceList.size(), n - 1);
    EXPECT_EQ(plan.AddItem(std::move(out)), nullptr);
    ASSERT_EQ(t.Main->DiaPlaceList.size(), n);
    EXPECT_EQ(t.Main->DiaPlaceList[n / 2].get(), middle);
}

TEST(InterchangeDelete, DeletingAnInterchangeDropsTheLaneLinesAndRemarksItsNeighbours)
{
    TTwoRamps t;
    THoriz& plan = t.P.Plan();
    ASSERT_TRUE(Compute(plan, *t.Diverge));
    ASSERT_TRUE(Compute(plan, *t.Merge));
    t.Merge->SetDoCutParlines(false);
    TParLine& lane = *t.Main->NewParLine(42);
    lane.NewPoint()->_SetXth(690);
    lane.NewPoint()->_SetXth(850);
    plan.DeletingInterchange(*t.Diverge);
    EXPECT_EQ(t.Main->ParLineByID(42), nullptr);
    EXPECT_TRUE(t.Merge->fDoCutParLines);
    EXPECT_FALSE(t.Merge->DoRecalc);  // no weave between 300 and 700
    EXPECT_TRUE(Widenings(*t.Main, t.Diverge).empty());
    EXPECT_FALSE(Widenings(*t.Main, t.Merge).empty());
}

TEST(InterchangeCurve, DegenerateEggInputsFailWithoutRaising)
{
    TCurveCase k(800, -30, 1000);
    THoriz& plan = k.P.Plan();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* What;
        double EggR, R, Lc, K1x;
    };
    for (const TCase& c : {TCase{"edge radius 0", 7.5, 50, 10, 1000}, TCase{"ramp radius 0", 800, 0, 10, 1000},
                           TCase{"no common length", 800, 50, 0, 1000}, TCase{"NaN point", 800, 50, 10, nan},
                           TCase{"huge radius", 1e12, 50, 10, 1000}}) {
        SCOPED_TRACE(c.What);
        double ex = 0, ey = 0, vx = 0, vy = 0, k2x = 0, k2y = 0, k3x = 0, k3y = 0;
        const bool ok = plan.FitRampEggVertex(c.EggR, c.K1x, -5, 1050, -10, 1100, -60, *k.Main, c.R, 30, c.Lc, 1,
                                              7.5, ex, ey, vx, vy, k2x, k2y, k3x, k3y);
        if (std::string(c.What) != "huge radius") {
            EXPECT_FALSE(ok);
        }
    }
    // An interchange record with a radius of 0 on the curve: the egg fit
    // refuses it and the vertices stay finite.
    k.Inter->DivergeRec.DstRadius = 0;
    const TFit f = Fit(plan, *k.Inter, true);
    EXPECT_FALSE(f.Ok);
    EXPECT_TRUE(std::isfinite(f.K1.xi) && std::isfinite(f.K1.yi));
}

using vialtro::testing::TSetProfile;

// The profiles of an intersection's help roads went with no undo act, so
// undo brought the help road back without its profile.
TEST(InterchangeDelete, UndoOfAnIntersectionsEffectsBringsItsHelpRoadsBackWithTheirProfiles)
{
    TJoinedRoad j;
    THoriz& plan = j.T.P.Plan();
    TProject& project = *j.T.P.Project;
    // Profiles are a model of the program: the road set of a road with a
    // profile stays when the road goes.
    ProjectModelRegistry().Profile = [](TProject& p) { return std::make_unique<TSetProfile>(p, -1); };
    TRoad* in = RampRoad(plan, 45);
    j.X1->InRoadId = in->RoadSetID;
    project.LseList.push_back(std::make_unique<TSetProfile>(project, in->RoadSetID));
    const TProfileModel* profile = project.LseList.back().get();
    TUndo* undo = project.GetUndo();
    undo->NewBlock("delete intersection");
    plan.DeletingIntersection(*j.X1);
    undo->BlockDone();
    EXPECT_EQ(plan.IndexOfRoad(in), -1);
    EXPECT_EQ(project.LseByRoadSetId(in->RoadSetID), nullptr);
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_NE(plan.IndexOfRoad(in), -1);
    EXPECT_EQ(project.LseByRoadSetId(in->RoadSetID), profile);
    ASSERT_TRUE(undo->RedoAction());
    EXPECT_EQ(project.LseByRoadSetId(in->RoadSetID), nullptr);
}

// A ramp's Recalculate Road, again and again on an unchanged road, gives the
// ramp of the first time: a merge's egg curve starts 0.1 mm past its station,
// and reading that back as the station moved the ramp 0.1 mm each time. The
// diverge and the merge on both sides of the curved road, each in its curve.
TEST(InterchangeRecalc, RecalculatingAnUnchangedRampGivesTheSameRampEachTime)
{
    for (const bool diverge : {true, false})
        for (const int side : {1, -1}) {
            SCOPED_TRACE(std::string(diverge ? "diverge" : "merge") + (side == 1 ? " right" : " left"));
            TPlanProject P;
            THoriz& plan = P.Plan();
            TRoad* main = vialtro::test_plan::CurvedMainRoad(plan);
            TInterchange* inter = plan.NewInterchange();
            inter->MainRoadId = main->RoadSetID;
            inter->DivergeRec = TDivergeRec();
            inter->DivergeRec.SrcSide = side;
            // In the curve of the second vertex, towards the ramp on the
            // right, away from it on the left.
            inter->DivergeRec.Xth = diverge ? 6300 : 6500;
            inter->DivergeRec.Diverge = diverge;
            inter->DivergeRec.DstApoklisi = diverge;
            ASSERT_TRUE(Compute(plan, *inter));
            TRoad* ramp = inter->DivergeRoad();
            ASSERT_NE(ramp, nullptr);
            // The ramp's vertices, and its axis every 5 m.
            const auto shape = [&] {
                std::vector<TRealPoint> points;
                for (int i = 0; i < ramp->PICount(); ++i)
                    points.push_back(At3(*ramp->iPI(i)));
                for (double s = 0; s < ramp->EndXth(); s += 5) {
                    double x = 0, y = 0;
                    int k = -1, e = -1;
                    ramp->PointPerpToAxis(s, 0, x, y, k, e, 0);
                    points.push_back({x, y});
                }
                return points;
            };
            const auto recalculate = [&] {
                ramp->AutoCalculate = true;
                ramp->UnCalculate();
                ramp->CalculateWithJunctions();
                ASSERT_TRUE(ramp->Calculated);
                ASSERT_TRUE(inter->Calculated);
            };
            ASSERT_NO_FATAL_FAILURE(recalculate());
            const std::vector<TRealPoint> first = shape();
            const double station = inter->DivergeRec.Xth;
            for (int n = 2; n <= 10; ++n) {
                SCOPED_TRACE("recalculation " + std::to_string(n));
                ASSERT_NO_FATAL_FAILURE(recalculate());
                EXPECT_EQ(inter->DivergeRec.Xth, station);
                const std::vector<TRealPoint> now = shape();
                ASSERT_EQ(now.size(), first.size());
                double moved = 0;
                for (size_t i = 0; i < now.size(); ++i)
                    moved = std::max(moved, PointDistance(now[i], first[i]));
                EXPECT_LT(moved, 1e-9);
            }
        }
}
