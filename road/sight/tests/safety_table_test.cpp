#include "road/sight/safety_table.h"

#include "core/error.h"
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/road_set.h"
#include "document/project.h"
#include "profile/model/poly_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vialtro::sight {
namespace {

using test::BuildRoad;
using test::PlainOptions;

void Speeds(TRoad& road, double design, double allowed)
{
    for (int i = 0; i < road.PICount(); ++i) {
        road.iPI(i)->DesignSpeed = design;
        road.iPI(i)->AllowedSpeed = allowed;
    }
}

TEST(SafetyTable, OnlyARoadOwnsATable)
{
    TPolyLine notARoad;
    try {
        TSafetyTable t(&notARoad);
        FAIL() << "accepted";
    } catch (const EVialtroError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid class for owner");
    }
    // A road of no length: no distances, the extremes as they started.
    TProject project;
    TRoad road(&project);
    TSafetyTable t(&road);
    t.Calculate();
    double a = 0, b = 0, c = 0, d = 0;
    t.FindMinMaxSh(a, b, c, d);
    EXPECT_EQ(a, -1e100);
    EXPECT_EQ(b, 1e100);
    EXPECT_EQ(c, -1e100);
    EXPECT_EQ(d, 1e100);
}

// 100 km/h on a level road without a profile: 2 * 27.78 + 27.78^2 / 6.8 on
// both sides; the deceleration follows the table and its ends.
TEST(SafetyTable, StoppingDistanceAtTheOperatingSpeedOfALevelRoad)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    road.Options.RoadType = 0;
    BuildRoad(road, {{0, 0}, {1000, 0}});
    Speeds(road, 70, 60);
    TSafetyTable t(&road);
    double r = 0, l = 0;
    EXPECT_THROW(t.FindShAtXth(100, r, l), EVialtroError);
    t.Calculate();
    ASSERT_TRUE(t.V85Line);
    EXPECT_DOUBLE_EQ(t.Table[colV85][1], 100);
    t.FindShAtXth(100, r, l);
    const double v = 100 / 3.6;
    EXPECT_NEAR(r, 2 * v + v * v / 6.8, 1e-9);
    EXPECT_NEAR(r, 169.0, 0.05);
    EXPECT_NEAR(l, r, 1e-12);
    // Beyond the road there is no operating speed.
    try {
        t.FindShAtXth(1500, r, l);
        FAIL() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("1500"), std::string::npos);
    }
    struct {
        double V, A;
    } cases[] = {{30, 4.4}, {50, 4.4}, {55, 4.3}, {100, 3.4}, {105, 3.35}, {130, 3.0}, {150, 3.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(t.DecelerationAt(c.V), c.A, 1e-9) << c.V;
    double mx = 0, mn = 0;
    t.FindMinMaxSh(mx, mn);
    EXPECT_NEAR(mx, r, 1e-9);
    EXPECT_NEAR(mn, r, 1e-9);
}

// On a steady 5 % climb (the road set's profile diagram) the driver going
// up brakes with the grade's help and the one coming down against it; the
// rays run along each side's driver's path.
TEST(SafetyTable, TheProfileGradeShortensTheClimbAndLengthensTheDescent)
{
    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    auto diags = std::make_unique<TDiagrammata>(&project);
    TDiagramma& grade = diags->ReNewDiagramma(0, "grade");
    grade.NewPoint(0, 100);
    grade.NewPoint(1000, 150);
    set->Diagrammata = std::move(diags);
    TRoad road(&project);
    road.RoadSetID = set->Id;
    PlainOptions(road);
    road.Options.RoadType = 0;
    road.Options.LeaRight = 1.0;
    BuildRoad(road, {{0, 0}, {1000, 0}});
    Speeds(road, 70, 60);
    TSafetyTable t(&road);
    t.Calculate();
    ASSERT_NE(t.LsePoly(), nullptr);
    EXPECT_NEAR(t.CalcAverageSAtXth(100, 300), 5, 1e-9);
    double r = 0, l = 0;
    t.FindShAtXth(500, r, l);
    const double v = 100 / 3.6;
    EXPECT_NEAR(r, 2 * v + v * v / 2 / (3.4 + 5 * 0.0981), 1e-6);
    EXPECT_NEAR(l, 2 * v + v * v / 2 / (3.4 - 5 * 0.0981), 1e-6);
    vcTVector2 r1{}, r2{}, l1{}, l2{};
    t.LoadRayAtXth(500, r1, r2, l1, l2, r, l);
    EXPECT_NEAR(r1.X, 500, 1e-9);
    EXPECT_NEAR(r1.Y, -(3.5 - 1.0 - 1.75), 1e-9);
    EXPECT_NEAR(r2.X, 500 + r, 1e-9);
    EXPECT_NEAR(r2.Y, r1.Y, 1e-9);
    EXPECT_NEAR(l1.Y, 3.5 - 1.75, 1e-9);
    EXPECT_NEAR(l2.X, 500 - l, 1e-9);
}

TEST(SafetyTable, OperatingSpeedOfCategoryOneByGradeAndLength)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    road.Options.RoadType = 1;
    road.Options.CircLane = 3.75;
    TSafetyTable t(&road);
    const double ke = 200;
    const double first = 1000000 / (8.529 * ke + 10150.1) + 0.25 * 20;
    EXPECT_NEAR(t.CalcV85Side(80, 80, 300, 6, ke), 73.26 - 0.015 * ke, 1e-12);
    EXPECT_NEAR(t.CalcV85Side(80, 80, 300, -6, ke), first, 1e-12);
    EXPECT_NEAR(t.CalcV85Side(80, 80, 300, 8, ke), 69.456 - 0.014 * ke, 1e-12);
    EXPECT_NEAR(t.CalcV85(80, 80, 300, 6, ke), (73.26 - 0.015 * ke + first) / 2, 1e-12);
    EXPECT_NEAR(t.CalcV85(80, 80, 200, 6, ke), first, 1e-12);
    EXPECT_EQ(t.CalcV85(80, 80, 300, Undefined, ke), Undefined);
    project.Prefs->OMOEAbsS = true;
    EXPECT_NEAR(t.CalcV85(80, 80, 300, -8, ke), 69.456 - 0.014 * ke, 1e-12);
    // The other categories.
    road.Options.RoadType = 0;
    EXPECT_EQ(t.CalcV85(100, 0, 0, Undefined, 0), 120);
    EXPECT_EQ(t.CalcV85(90, 0, 0, Undefined, 0), 120);
    road.Options.RoadType = 3;
    EXPECT_EQ(t.CalcV85(0, 70, 0, Undefined, 0), 90);
    road.Options.RoadType = 4;
    EXPECT_EQ(t.CalcV85(0, 70, 0, Undefined, 0), 80);
    road.Options.RoadType = 7;
    EXPECT_EQ(t.CalcV85(0, 70, 0, Undefined, 0), Undefined);
}

// Without an inner vertex the curve rows hold only their V85, and none in
// category 1, whose model needs a grade; the one tangent is the first and
// the last (independent), and the V85 line still covers the road.
TEST(SafetyTable, RoadOfTwoVerticesHasOnlySpeedsInItsCurveRows)
{
    for (int category : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(category);
        TProject project;
        TRoad road(&project);
        PlainOptions(road);
        road.Options.RoadType = category;
        road.Options.DesignSpeed = 60;
        BuildRoad(road, {{0, 0}, {500, 0}});
        Speeds(road, 70, 60);
        TSafetyTable t(&road);
        t.Calculate();
        ASSERT_EQ(t.RowCount(), 4);
        for (int row : {1, 3}) {
            EXPECT_EQ(t.Table[colR][row], Undefined);
            EXPECT_EQ(t.Table[colSumL][row], Undefined);
            EXPECT_EQ(t.Table[colV85][row] == Undefined, category == 1);
        }
        EXPECT_EQ(t.CheckExarthsh(2), 2);
        ASSERT_TRUE(t.V85Line);
        double r = 0, l = 0;
        EXPECT_NO_THROW(t.FindShAtXth(250, r, l));
        EXPECT_GT(r, 0);
    }
}

// A tangent between curves of V85 78 and 92 (category 2: the allowed speed
// plus 20): V = 78, c = 80, TLmin = (100^2 - 80^2) / 22.03, TLmax =
// (100^2 - 78^2) / 22.03. The curve rows hold their groups and the
// deflection in gon; the V85 line steps between tangents and curves.
TEST(SafetyTable, TangentBetweenTwoCurvesGetsItsLengthLimitsAndCurveRowsTheirGroups)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    road.Options.RoadType = 2;
    BuildRoad(road, {{0, 0}, {400, 0, 300, 150}, {900, 150, 250, 120}, {1300, 0}});
    ASSERT_TRUE(road.Calculated);
    road.iPI(1)->AllowedSpeed = 58;
    road.iPI(2)->AllowedSpeed = 72;
    TSafetyTable t(&road);
    t.Calculate();
    ASSERT_EQ(t.RowCount(), 8);
    EXPECT_DOUBLE_EQ(t.Table[colV85][3], 78);
    EXPECT_DOUBLE_EQ(t.Table[colV85][5], 92);
    EXPECT_NEAR(t.Table[colTLmin][4], 163.41, 0.005);
    EXPECT_NEAR(t.Table[colTLmax][4], 177.76, 0.005);
    const TRoadPI& pi = *road.iPI(1);
    EXPECT_DOUBLE_EQ(t.Table[colR][3], 300);
    EXPECT_NEAR(t.Table[colL1][3], 150.0 * 150 / 300, 1e-6);
    EXPECT_NEAR(t.Table[colSumL][3], pi.CurveEnd() - pi.CurveStart(), 1e-9);
    EXPECT_NEAR(t.Table[colL1][3] + t.Table[colLc][3] + t.Table[colL2][3], t.Table[colSumL][3], 1e-6);
    EXPECT_DOUBLE_EQ(t.Table[colAngle][3], (180 - pi.Beta) * 1.1111111111153325);
    EXPECT_NEAR(t.Table[colTL][4], road.iPI(2)->CurveStart() - pi.CurveEnd(), 1e-9);
    EXPECT_NEAR(t.CalcKe(1), (180 - pi.Beta) * 0.017453292519943295 * 63661.97723675813 / t.Table[colSumL][3],
                1e-9);
    EXPECT_EQ(t.Table[colKe][4], 0);
    // Criterion II against the next defined speed.
    EXPECT_NEAR(t.Table[colCrit2][3], std::fabs(78 - t.Table[colV85][4]), 1e-9);
    double v = 0;
    ASSERT_GE(t.V85Line->YAtX((pi.CurveStart() + pi.CurveEnd()) / 2, v), 0);
    EXPECT_DOUBLE_EQ(v, 78);
    // Side friction: required V85^2 / (127 R) - q / 100; none without a
    // radius rather than a number.
    const double q = t.Table[colQmax][3];
    EXPECT_NEAR(t.CalcfRA(3), 78.0 * 78 / (127 * 300) - q / 100, 1e-12);
    t.Table[colR][3] = Undefined;
    EXPECT_EQ(t.CalcfRA(3), Undefined);
    t.Table[colR][3] = 0;
    EXPECT_EQ(t.CalcfRA(3), Undefined);
    // Allowed side friction, q undefined reads as q <= 3.
    t.Table[colQmax][3] = Undefined;
    EXPECT_NEAR(t.CalcfR(3, 80), 0.7 * (0.164 - 0.001348 * 80 + 0.0000042 * 6400), 1e-12);
    t.Table[colQmax][3] = 7;
    EXPECT_NEAR(t.CalcfR(3, 80), 0.7 * (0.327 - 0.002692 * 80 + 0.00000838 * 6400), 1e-12);
}

}  // namespace
}  // namespace vialtro::sight
