// The road's answers to interactive creation and editing, the circular road
// drawn with the mouse and the removal of a straight next to a vertex.
#include "core/message_box.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

TEST(RoadInsertion, PreCreateAnswersEditOrCreationAndEmptiesTheFormData)
{
    for (int mode = 0; mode <= 5; ++mode) {
        TRoadEditState s;
        s.ExtraData = {1, 2};
        const int expected = mode >= 1 && mode <= 4 ? -4 : -3;
        EXPECT_EQ(RoadPreCreate(s, mode, 0), expected) << mode;
        EXPECT_TRUE(s.ExtraData.empty());
    }
    TRoadEditState s;
    s.ExtraData = {1};
    EXPECT_EQ(RoadPreCreate(s, 0, -1), -1);
    EXPECT_TRUE(s.ExtraData.empty());
}

TEST(RoadInsertion, AppendingVerticesThenDone)
{
    TRoad road;
    TRoadEditState s;
    ASSERT_EQ(RoadPreCreate(s, RoadAppend, 0), -3);
    std::string status;
    // Done before any click cancels.
    EXPECT_EQ(RoadPreDone(road, s, 0), -2);
    EXPECT_EQ(RoadPreInsert(road, s, 0, 0, true, status), 2);
    EXPECT_EQ(RoadPreInsert(road, s, 100, 0, true, status), 2);
    EXPECT_EQ(s.Item, 1);
    EXPECT_EQ(s.Count, 2);
    EXPECT_EQ(RoadPreInsert(road, s, 130, 40, false, status), 2);
    EXPECT_EQ(status, "L1=50.000");
    EXPECT_EQ(RoadPrePrompt(s), "Δώστε συντεταγμένες κορυφής.");
    EXPECT_EQ(RoadPreDone(road, s, 0), -3);
    EXPECT_EQ(road.PICount(), 2);
    EXPECT_EQ(road.iPI(1)->X, 100);
}

TEST(RoadInsertion, InsertBeforeShowsBothDistancesAndAfterTheLastRenumbersNothing)
{
    TRoad road;
    for (double x : {0.0, 100.0, 200.0})
        road.NewPI()->X = x;
    TRoadEditState s;
    RoadPreCreate(s, RoadInsertBefore, 0);
    s.Item = 1;
    std::string status;
    RoadPreInsert(road, s, 50, 30, false, status);
    EXPECT_EQ(status, "L1=" + FixedText(std::hypot(50, 30), 3) + " L2=" + FixedText(std::hypot(50, 30), 3));

    // Mode 2 on the last vertex: appended after it, no renumbering asked.
    int asked = 0;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&asked](const TMessageRequest&) {
        ++asked;
        return mrYes;
    });
    TRoadEditState t;
    RoadPreCreate(t, RoadInsertAfter, 0);
    t.Item = 2;
    EXPECT_EQ(RoadPreInsert(road, t, 300, 0, true, status), 2);
    EXPECT_EQ(t.Item, 3);
    EXPECT_EQ(RoadPreDone(road, t, 0), -4);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(road.PICount(), 4);
    EXPECT_EQ(road.iPI(3)->KorType, KorClassic);
    SetMessageBoxHandler(previous);
}

// A ring drawn by two clicks started on the clicked radius while its
// square's corners stood 0.4 mm further out: its first and last tangents
// were as long as their straights, and at some radii and places the
// calculation found the curves overlapping by a rounding ("Curves overlap
// between PIs P1, P2: 267.52 + 0.00 = 267.52 > 267.516"). Every ring of the
// table is calculated, its axis a whole circle of the clicked radius.
TEST(RoadInsertion, ARingDrawnByTwoClicksIsCalculatedAtEveryRadiusAndPlace)
{
    const struct {
        double X, Y, R, Bearing;
    } rows[] = {
        {478401.911, 4205470.382, 267.5, 0},   {478401.911, 4205470.382, 267.516, 0},
        {478401.911, 4205470.382, 267.5, 90},  {478401.911, 4205470.382, 12.75, 30},
        {478401.911, 4205470.382, 1000, 200},  {0, 0, 10, 0},
        {350000.25, 4500000.5, 333.3, 271},  {478401.911, 4205470.382, 1400.9, 123.4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("R " + std::to_string(row.R) + " at " + std::to_string(row.Bearing));
        for (double step = 0; step < 1; step += 0.125) {
            const double r = row.R + step * 1e-3, a = (row.Bearing + step) * std::numbers::pi / 180;
            TRoad road;
            TRoadEditState s;
            std::string status;
            ASSERT_EQ(RoadPreCreate(s, RoadCircle, 0), -3);
            RoadPreInsert(road, s, row.X, row.Y, true, status);
            RoadPreInsert(road, s, row.X + r * std::cos(a), row.Y + r * std::sin(a), true, status);
            ASSERT_EQ(RoadPreDone(road, s, 0), -3);
            road.Calculate();
            std::string said;
            for (const TRoadMessage& m : road.RoadMsg)
                said += m.Text + "\n";
            EXPECT_TRUE(road.Calculated) << r << " " << said;
            if (road.Calculated) {
                EXPECT_NEAR(road.EndXth(), 2 * std::numbers::pi * r, 1e-2 + r * 1e-6);
            }
        }
    }
}

TEST(RoadInsertion, CircleDrawnWithTheMouseHasSixVerticesAroundTheCentre)
{
    TRoad road;
    TRoadEditState s;
    ASSERT_EQ(RoadPreCreate(s, RoadCircle, 0), -3);
    EXPECT_EQ(RoadPrePrompt(s), "Δώστε το κέντρο.");
    std::string status;
    EXPECT_EQ(RoadPreInsert(road, s, 0, 0, true, status), 1);
    EXPECT_EQ(RoadPrePrompt(s), "Δώστε ένα σημείο στην περιφέρεια.");
    EXPECT_EQ(RoadPreInsert(road, s, 10, 0, true, status), 0);
    EXPECT_EQ(RoadPreDone(road, s, 0), -3);
    ASSERT_EQ(road.PICount(), 6);
    // The start on the clicked bearing, at the middle of the square's side
    // 0.4 mm outside the radius, as the typed ring starts.
    EXPECT_DOUBLE_EQ(road.iPI(0)->X, 10.0004);
    EXPECT_EQ(road.iPI(0)->Y, 0);
    EXPECT_DOUBLE_EQ(road.iPI(5)->X, 10.0004);
    EXPECT_EQ(road.iPI(5)->Y, 0);
    const double corners[] = {45, 135, 225, 315};
    for (int i = 1; i <= 4; ++i) {
        const TRoadPI& pi = *road.iPI(i);
        EXPECT_NEAR(std::hypot(pi.X, pi.Y), 14.1427, 5e-5) << i;
        EXPECT_NEAR(AngleOfVector(pi.X, pi.Y), corners[i - 1], 1e-9) << i;
        EXPECT_EQ(static_cast<const TCycleElement*>(pi.Element(1))->R, 10) << i;
        EXPECT_EQ(static_cast<const TKlothElement*>(pi.Element(0))->L, 0) << i;
    }
    road.Calculate();
    EXPECT_TRUE(road.Calculated);
    EXPECT_TRUE(road.IsRoadClosed());
    // A second click missing: cancel.
    TRoad other;
    TRoadEditState t;
    RoadPreCreate(t, RoadCircle, 0);
    RoadPreInsert(other, t, 0, 0, true, status);
    EXPECT_EQ(RoadPreDone(other, t, 0), -2);
}

// The ring's construction refuses, before the road changes, a diameter (or
// width) no ring can have, whether the roundabout form or a script's data
// hand it over, and a circle drawn or typed with a radius of thousands of km.
TEST(RoadInsertion, ARingOutOfItsBoundsIsRefusedAndTheRoadKeepsItsData)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct TCase {
        double TGradeOptions::*Field;
        double Value;
        bool Built;
    };
    const TCase cases[] = {
        {&TGradeOptions::ICD, 4205417.1, false}, {&TGradeOptions::ICD, 1e300, false},
        {&TGradeOptions::ICD, -60, false},       {&TGradeOptions::ICD, 0, false},
        {&TGradeOptions::ICD, nan, false},       {&TGradeOptions::ICD, inf, false},
        {&TGradeOptions::ICD, -inf, false},      {&TGradeOptions::Apron, nan, false},
        {&TGradeOptions::Apron, -1, false},      {&TGradeOptions::RingWidth, 478600, false},
        {&TGradeOptions::Margin, inf, false},    {&TGradeOptions::StationStep, 0, false},
        {&TGradeOptions::ICD, 60, true},         {&TGradeOptions::ICD, 10, true},
        {&TGradeOptions::ICD, 3000, true},       {&TGradeOptions::RingWidth, 12, true},
    };
    for (const TCase& c : cases) {
        TRoad road;
        road.Options.RightTrafficDirection = true;
        TGradeOptions& g = road.GradeOptions;
        g.ICD = 60;
        g.Center = {478600, 4205417.1};
        g.*c.Field = c.Value;
        const double step = road.Options.DiaLineStep;
        TRoadEditState s;
        std::string why;
        EXPECT_EQ(CreateCircularPIs(road, s, true, 0, false, &why), c.Built) << c.Value;
        if (!c.Built) {
            EXPECT_EQ(road.PICount(), 0) << c.Value;
            EXPECT_EQ(road.Options.DiaLineStep, step) << c.Value;
            EXPECT_NE(why.find("δόθηκε"), std::string::npos) << why;
            continue;
        }
        EXPECT_TRUE(why.empty());
        ASSERT_EQ(road.PICount(), 6) << c.Value;
        // The axis in the middle of the lanes, by hand.
        const double axis = g.ICD / 2 - g.Margin - g.RingWidth / 2;
        EXPECT_NEAR(std::hypot(road.iPI(0)->X - 478600, road.iPI(0)->Y - 4205417.1), axis + 0.0004, 1e-6);
    }
    // Drawn: a point on the circle 4205 km from the centre, a centre that is
    // no number.
    for (const TRealPoint& centre : {TRealPoint{478600, 0}, TRealPoint{nan, 0}}) {
        TRoad road;
        TRoadEditState s;
        s.PrePnt = {centre, {478600, 4205417.1}};
        const double icd = road.GradeOptions.ICD;
        EXPECT_FALSE(CreateCircularPIs(road, s, false, Undefined, false));
        EXPECT_EQ(road.PICount(), 0);
        EXPECT_EQ(road.GradeOptions.ICD, icd);
    }
}

TEST(RoadInsertion, ACircleTooLargeEndsTheCommandWithItsReason)
{
    std::vector<std::string> said;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        said.push_back(r.Text);
        return mrOk;
    });
    TRoad road;
    TRoadEditState s;
    RoadPreCreate(s, RoadCircle, 0);
    std::string status;
    RoadPreInsert(road, s, 478600, 0, true, status);
    RoadPreInsert(road, s, 478600, 4205417.1, true, status);
    EXPECT_EQ(RoadPreDone(road, s, 0), -2);
    EXPECT_EQ(road.PICount(), 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("«Διάμετρος εγγεγραμμένου κύκλου (m)»: η τιμή πρέπει να είναι από 10 έως 3000", 0), 0u)
        << said[0];
    SetMessageBoxHandler(previous);
}

// A road whose vertex 1 has straights of about 40 before and 60 after.
void TwoCurves(TRoad& road)
{
    const double pts[][2] = {{0, 0}, {92, 0}, {92 + 170 * std::cos(DegToRad(20)), 170 * std::sin(DegToRad(20))},
                             {0, 0}};
    for (int k = 0; k < 3; ++k) {
        TRoadPI* pi = road.NewPI();
        pi->X = pts[k][0];
        pi->Y = pts[k][1];
    }
    TRoadPI* last = road.NewPI();
    last->X = road.iPI(2)->X + 200;
    last->Y = road.iPI(2)->Y;
    for (int i : {1, 2}) {
        TRoadPI* pi = road.iPI(i);
        pi->KorType = KorClassic;
        pi->DefaultElements();
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        arc->R = 300;
        for (int k : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi->Element(k));
            t->R = 300;
            t->A = 120;
            KlothParams(300, t->A, t->L, t->e, 0);
        }
        arc->e1 = static_cast<TKlothElement*>(pi->Element(0))->e;
        arc->e2 = static_cast<TKlothElement*>(pi->Element(2))->e;
    }
    road.Calculate();
}

TEST(RoadStraights, HalvingTheShorterStraightLeavesHalfItAndATenthOfAMillimetre)
{
    TRoad road;
    TwoCurves(road);
    ASSERT_TRUE(road.Calculated);
    const TRoadPI* pi = road.iPI(1);
    const double before = pi->CurveStart();
    const double after = road.iPI(2)->CurveStart() - pi->CurveEnd();
    ASSERT_LT(before, after);
    EXPECT_EQ(ZeroTangentTest(road, 1), 1);
    EXPECT_EQ(ZeroTangentTest(road, 0), 0);
    EXPECT_EQ(ZeroTangentTest(road, 3), 0);
    ZeroTangent(road, 1, 0.5);
    ASSERT_TRUE(road.Calculated);
    // The radius for a tangent length comes from the kernel's solver, which
    // takes the centre's abscissa as L/2 and stops at 2e-4 m of radius: the
    // straight is right to a few millimetres.
    EXPECT_NEAR(road.iPI(1)->CurveStart(), before * 0.5 + 0.0001, 5e-3);
    std::printf("halved straight: %.6f m for %.6f m\n", road.iPI(1)->CurveStart(), before * 0.5 + 0.0001);
    // The larger radius lengthens the tangent after the vertex too.
    EXPECT_LT(road.iPI(2)->CurveStart() - road.iPI(1)->CurveEnd(), after);

    // Removed: the straight keeps about a tenth of a millimetre.
    TRoad other;
    TwoCurves(other);
    ZeroTangent(other, 1, 0);
    ASSERT_TRUE(other.Calculated);
    EXPECT_NEAR(other.iPI(1)->CurveStart(), 0.0001, 5e-3);
}

TEST(RoadStraights, RadiusByAPointAndMovingAVertexRecalculateInPreview)
{
    TRoad road;
    TwoCurves(road);
    TRoadEditState s;
    RoadPreCreate(s, RoadSetRadius, 0);
    s.Item = 1;
    std::string status;
    // A typed value: py undefined.
    EXPECT_EQ(RoadPreInsert(road, s, 250, Undefined, true, status), 0);
    const auto* arc = static_cast<const TCycleElement*>(road.iPI(1)->Element(1));
    EXPECT_EQ(arc->R, 250);
    const auto* in = static_cast<const TKlothElement*>(road.iPI(1)->Element(0));
    EXPECT_EQ(in->A, 120);
    EXPECT_NEAR(in->L, 120.0 * 120 / 250, 1e-12);
    EXPECT_TRUE(road.Calculated);
    // A mouse move in mode 3 reports both straights.
    TRoadEditState m;
    RoadPreCreate(m, RoadMoveVertex, 0);
    m.Item = 1;
    RoadPreInsert(road, m, 92, 2, false, status);
    EXPECT_EQ(status.rfind("L1=", 0), 0u);
    EXPECT_NE(status.find(" L2="), std::string::npos);
    EXPECT_EQ(road.iPI(1)->Y, 2);
}

}  // namespace
