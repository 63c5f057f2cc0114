// Turning a road round: vertex order and curve elements, two-vertex
// groups, mirrored width options and widenings, the junctions on the road,
// and a second turn that gives the road back.
#include "document/project.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TInterchangeHooks SavedHooks = InterchangeHooks();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        // The junctions here are records only: their rebuilding is not what
        // is tested.
        InterchangeHooks().FinalizeInterchanges = [](THoriz&) {};
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        Project.reset();
        InterchangeHooks() = SavedHooks;
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

std::string Num(double v)
{
    std::ostringstream s;
    s.precision(6);
    s << std::fixed << (std::fabs(v) < 5e-7 ? 0.0 : v);
    return s.str();
}

// The road's design as text: vertices with kind and elements, widenings
// with their chain links.
std::string Dump(const TRoad& road)
{
    std::string out;
    for (int i = 0; i < road.PICount(); ++i) {
        const TRoadPI& pi = *road.iPI(i);
        out += "pi " + Num(pi.X) + " " + Num(pi.Y) + " kind " + std::to_string(pi.KorType) + "\n";
        for (int k = 0; k < pi.ElementCount(); ++k) {
            const TKorElement* e = pi.Element(k);
            out += "  element " + std::to_string(e->ElementType);
            if (const auto* arc = dynamic_cast<const TCycleElement*>(e))
                out += " R " + Num(arc->R) + " e1 " + Num(arc->e1) + " e2 " + Num(arc->e2);
            if (const auto* k2 = dynamic_cast<const TKlothElement*>(e))
                out += " A " + Num(k2->A);
            if (e->Koryfi != &pi)
                out += " FOREIGN VERTEX";
            out += "\n";
        }
    }
    for (const auto& d : road.DiaplatList)
        out += "widening " + std::to_string(d->ParID) + " at " + Num(d->Xth()) + " width " + Num(d->Width()) +
               " length " + Num(d->Length()) + " radii " + Num(d->R1()) + " " + Num(d->R2()) + " type " +
               std::to_string(d->DiaplType()) + (d->Master ? " slave of " + std::to_string(d->Master->ParID) : "") +
               "\n";
    return out;
}

struct TInvertPlan {
    TPlanProject pp;
    TRoad* Road = nullptr;
    TInterchange* OnMain = nullptr;
    TInterchange* Ramp = nullptr;
    TIntersection* Cross = nullptr;
    TInvertPlan()
    {
        THoriz& plan = pp.Plan();
        Road = plan.NewRoad(true);
        test_road::BuildAccuracyRoad(*Road, 20261230, 8);
        test_road::TwoVertexGroup(*Road, 3, KorTwoClassic, 80, 60, 40, 35);
        Road->Options.PlatosLeft = 3.0;
        Road->Options.PlatosRight = 4.0;
        Road->Options.ErismaLeft = 0.5;
        Road->Options.ErismaRight = 1.5;
        Road->Options.EpNormLeft = -2.5;
        Road->Options.EpNormRight = -3.0;
        Road->Calculate();
        // A pavement widening with its deck edge following it, and one on
        // the left pavement edge.
        Road->NewDiaplatWithErisma(1, 200, 2.5, 60, 20, 30, 0);
        Road->NewDiaplat(-51, 400, -1.5, 40, 10, 15, 2, nullptr);
        TRoad* other = plan.NewRoad(true);
        other->NewPI()->X = 0;
        other->NewPI()->X = 100;
        OnMain = plan.NewInterchange();
        OnMain->MainRoadId = Road->RoadSetID;
        OnMain->DivergeRoadId = other->RoadSetID;
        OnMain->DivergeRec.Xth = 250;
        OnMain->DivergeRec.SrcSide = 1;
        OnMain->DivergeRec.DstApoklisi = true;
        Ramp = plan.NewInterchange();
        Ramp->MainRoadId = other->RoadSetID;
        Ramp->DivergeRoadId = Road->RoadSetID;
        Ramp->DivergeRec.DstSign = 1;
        Ramp->DivergeRec.DstInversed = false;
        // The lane that the ramp's interchange made on this road.
        TDiaplat* lane = Road->NewDiaplat(51, 600, 3.5, 80, 0, 0, 0, nullptr);
        lane->CreatedBy = Ramp;
        Cross = plan.NewInterSection(false);
        Cross->MainRoadId = Road->RoadSetID;
        Cross->SecondaryRoadId = other->RoadSetID;
        Cross->MainXth = 500;
        for (int q = 1; q <= 4; ++q)
            Cross->Options[q].QuarterType = q;
        Cross->StagonaOptions[0].Major = true;
        Cross->StagonaOptions[1].Major = false;
        Road->DiaplatChanged();
    }
};

}  // namespace

TEST(RoadInvert, TurningTwiceGivesBackVerticesElementsWideningsAndJunctionSides)
{
    TInvertPlan p;
    TRoad& road = *p.Road;
    ASSERT_TRUE(road.Calculated);
    for (const auto& d : road.DiaplatList)
        ASSERT_TRUE(d->Valid) << d->ParID;
    const double length = road.iPI(-1)->KKiloPos;
    // The ramp's lane is not the road's own: it does not come back.
    const TDiaplat* lane = road.DiaplatList.back().get();
    ASSERT_EQ(lane->CreatedBy, p.Ramp);
    road.DeleteDiaplat(lane);
    road.DiaplatChanged();
    const std::string before = Dump(road);

    p.pp.Plan().InvertRoad(road);
    EXPECT_NE(Dump(road), before);
    EXPECT_NEAR(road.iPI(-1)->KKiloPos, length, 1e-6);
    p.pp.Plan().InvertRoad(road);
    EXPECT_EQ(Dump(road), before);
    EXPECT_EQ(p.OnMain->DivergeRec.SrcSide, 1);
    EXPECT_TRUE(p.OnMain->DivergeRec.DstApoklisi);
    EXPECT_NEAR(p.OnMain->DivergeRec.Xth, 250, 1e-6);
    EXPECT_EQ(p.Ramp->DivergeRec.DstSign, 1);
    EXPECT_FALSE(p.Ramp->DivergeRec.DstInversed);
    EXPECT_NEAR(p.Cross->MainXth, 500, 1e-6);
    for (int q = 1; q <= 4; ++q)
        EXPECT_EQ(p.Cross->Options[q].QuarterType, q);
    EXPECT_DOUBLE_EQ(road.Options.PlatosLeft, 3.0);
    EXPECT_DOUBLE_EQ(road.Options.ErismaRight, 1.5);
}

TEST(RoadInvert, OneTurnMirrorsSidesStationsAndKeepsTwoVertexGroupOnItsFirstVertex)
{
    TInvertPlan p;
    TRoad& road = *p.Road;
    const int n = road.PICount();
    const double length = road.iPI(-1)->KKiloPos;
    const double firstX = road.iPI(0)->X, firstY = road.iPI(0)->Y;
    const int arcsBefore = road.iPI(3)->ElementCount();
    p.pp.Plan().InvertRoad(road);

    EXPECT_NEAR(road.iPI(-1)->X, firstX, 1e-9);
    EXPECT_NEAR(road.iPI(-1)->Y, firstY, 1e-9);
    // The group of vertices 3 and 4 is now that of n-5 and n-4.
    EXPECT_EQ(road.iPI(n - 5)->KorType, KorTwoClassic);
    EXPECT_EQ(road.iPI(n - 4)->KorType, KorAuxiliary);
    EXPECT_EQ(road.iPI(n - 5)->ElementCount(), arcsBefore);
    for (int i = 0; i < n; ++i)
        EXPECT_NE(road.iPI(i)->KorType, 98765) << i;
    // Its entering transition is the one that left it before.
    EXPECT_DOUBLE_EQ(static_cast<TKlothElement*>(road.iPI(n - 5)->Element(0))->A, 35);
    EXPECT_EQ(road.iPI(n - 5)->Element(0)->ElementType, ElementKlothIn);

    // The right side at the old end, with the widenings it has there, is
    // now the left one: pavement 4 + 2.5 + 3.5 (the ramp's lane), and the
    // left one 3 - 1.5 the right one with its deck edge at 3.5.
    EXPECT_NEAR(road.Options.PlatosLeft, 10.0, 1e-9);
    EXPECT_NEAR(road.Options.PlatosRight, 1.5, 1e-9);
    EXPECT_NEAR(road.Options.ErismaRight, 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(road.Options.EpNormLeft, -3.0);

    // Widenings: mirrored onto the other side and measured from the end;
    // the ramp's lane is not copied.
    std::string got;
    for (const auto& d : road.DiaplatList) {
        EXPECT_EQ(d->CreatedBy, nullptr);
        got += std::to_string(d->ParID) + " " + Num(d->Xth()) + " " + Num(d->Width()) + " " + Num(d->R1()) + " " +
               Num(d->R2()) + (d->Master ? " slave" : "") + "\n";
    }
    EXPECT_EQ(got, "51 " + Num(length - 440) + " 1.500000 15.000000 10.000000\n" + "-101 " + Num(length - 260) +
                       " -2.500000 30.000000 20.000000 slave\n" + "-51 " + Num(length - 260) +
                       " -2.500000 30.000000 20.000000\n");

    EXPECT_EQ(p.OnMain->DivergeRec.SrcSide, -1);
    EXPECT_FALSE(p.OnMain->DivergeRec.DstApoklisi);
    EXPECT_NEAR(p.OnMain->DivergeRec.Xth, length - 250, 1e-6);
    EXPECT_EQ(p.Ramp->DivergeRec.DstSign, -1);
    EXPECT_TRUE(p.Ramp->DivergeRec.DstInversed);
    EXPECT_NEAR(p.Cross->MainXth, length - 500, 1e-6);
    EXPECT_EQ(p.Cross->Options[1].QuarterType, 4);
    EXPECT_EQ(p.Cross->Options[2].QuarterType, 3);
    EXPECT_FALSE(p.Cross->StagonaOptions[0].Major);
}

TEST(RoadInvert, OneWayRoadTurnsItsDirectionFlag)
{
    struct TCase {
        bool OneWay, Closed;
        bool SameDirection, RightTraffic;
    } cases[] = {
        {true, false, false, true},   // open: the direction of travel turns
        {true, true, true, false},    // closed: the driving side turns
        {false, false, true, true},   // two-way: nothing
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.OneWay) + std::to_string(c.Closed));
        TPlanProject pp;
        TRoad& road = *pp.Plan().NewRoad(true);
        const std::pair<double, double> open[] = {{0, 0}, {300, 50}, {600, 0}};
        const std::pair<double, double> ring[] = {{0, 0}, {100, 100}, {0, 200}, {-100, 100}, {0, 0}};
        if (c.Closed)
            for (auto [x, y] : ring) {
                TRoadPI* pi = road.NewPI();
                pi->X = x;
                pi->Y = y;
            }
        else
            for (auto [x, y] : open) {
                TRoadPI* pi = road.NewPI();
                pi->X = x;
                pi->Y = y;
            }
        road.Options.UniDirectional = c.OneWay;
        road.Options.SameDirection = true;
        road.Options.RightTrafficDirection = true;
        road.Calculate();
        pp.Plan().InvertRoad(road);
        EXPECT_EQ(road.Options.SameDirection, c.SameDirection);
        EXPECT_EQ(road.Options.RightTrafficDirection, c.RightTraffic);
    }
}

