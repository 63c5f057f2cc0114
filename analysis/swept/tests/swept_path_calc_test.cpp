#include "analysis/swept/swept_path_calc.h"

#include "analysis/swept/car_library.h"
#include "core/program_settings.h"
#include "core/road_options.h"
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

// A road bending left by 90 degrees at one plain corner: east along y = 0
// to (100, 0), then north to (100, 100); pavement 3.5 m a side, the
// path 1.5 m left and 2 m right of the axis.
class SweptPathGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        Road.Options.PlatosLeft = Road.Options.PlatosRight = 3.5;
        Road.Options.SweptPathDistLeft = 1.5;
        Road.Options.SweptPathDistRight = 2;
        for (const TRealPoint p : {TRealPoint{0, 0}, TRealPoint{100, 0}, TRealPoint{100, 100}}) {
            TRoadPI* pi = Road.NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        Road.Calculate(true);
        ASSERT_NEAR(Road.EndXth(), 200, 1e-9);
    }
    void AddPathLines()
    {
        for (int id : {260, -260, 51, -51})
            ASSERT_NE(Road.UpdateParLine(id, nullptr, true), nullptr) << id;
    }
    TRealPoint Axis(double station, double dist) const
    {
        TRealPoint P;
        Road.ExtPointPerpToAxis(station, dist, P.xi, P.yi);
        return P;
    }
    TProject Project;
    TRoad Road{&Project};
    TSweptPathCalc Calc{Road};
};

#define ExpectPoint(got, ...) \
    do {                         \
        SCOPED_TRACE(#got);      \
        ExpectPointAt(got, __VA_ARGS__); \
    } while (0)

void ExpectPointAt(TRealPoint got, TRealPoint want)
{
    EXPECT_NEAR(got.xi, want.xi, 1e-9);
    EXPECT_NEAR(got.yi, want.yi, 1e-9);
}

TEST_F(SweptPathGeometry, PathDistancesTakeTheLeftValuesForASideSignOfZero)
{
    EXPECT_EQ(Calc.PathDist(1), 2);
    EXPECT_EQ(Calc.PathDist(-1), 1.5);
    EXPECT_EQ(Calc.PathDist(0), 1.5);
    EXPECT_EQ(Calc.PathDistLeft(), 1.5);
    EXPECT_EQ(Calc.PathDistRight(), 2);
    EXPECT_EQ(Calc.PathOdostromaDist(1), 1.5);
    EXPECT_EQ(Calc.PathOdostromaDist(0), 2);
}

TEST_F(SweptPathGeometry, TheVehicleStartsItsLengthBeforeTheStartOrAfterTheEndAgainstTheStationing)
{
    CarLibrary.Clear();
    CreateBuiltInCars();
    SweptPathCar = "WB-19_InterstateSemitrailer";
    const TCar& car = *CurrentCar();
    const double ahead = car.CalcTotalLength() - car.Part[0].Front;
    EXPECT_NEAR(ahead, 21.03 - 1.22, 1e-9);
    EXPECT_EQ(Calc.GetFirstCurveXth(55, 1, 1), -ahead);
    EXPECT_EQ(Calc.GetFirstCurveXth(55, -1, -1), -ahead);
    EXPECT_EQ(Calc.GetFirstCurveXth(55, 1, 0), -ahead);
    EXPECT_EQ(Calc.GetFirstCurveXth(55, -1, 1), 200 + ahead);
    EXPECT_EQ(Calc.GetFirstCurveXth(55, 1, -1), 200 + ahead);
    CarLibrary.Clear();
    SweptPathCar = "PassengerCar";
}

TEST_F(SweptPathGeometry, WithoutThePathLineTheAxisOffsetAndAzimuthAreUsed)
{
    ExpectPoint(Calc.GetPathXY(1, 50, 2, -1), {50, -2});
    ExpectPoint(Calc.GetPathXY(-1, 50, 1.5, -1), {50, 1.5});
    // Before the start, on the prolonged first tangent.
    ExpectPoint(Calc.GetPathXY(1, -10, 2, -1), {-10, -2});
    ExpectPoint(Calc.GetPathXYCorridor(1, 50, 2, 0.5), {50, -2.5});
    double x = 0, y = 0;
    int k = 0, e = 0;
    EXPECT_EQ(Calc.GetPathAngle(1, 50, -1), Road.ExtItemsofAxis(50, x, y, k, e, 0));
    EXPECT_EQ(Calc.GetPathAngle(-1, 150, 51), Road.ExtItemsofAxis(150, x, y, k, e, 0));
}

TEST_F(SweptPathGeometry, PathPointsFollowTheLinesOfTheSide)
{
    AddPathLines();
    for (double s : {1.0, -1.0}) {
        SCOPED_TRACE(s);
        const double w = s > 0 ? 2 : -1.5;
        // The path line itself; its own width is used, not the offset.
        ExpectPoint(Calc.GetPathXY(s, 50, 99, -1), Axis(50, w));
        ExpectPoint(Calc.GetPathXY(s, 150, 99, -1), Axis(150, w));
        // Before the start: the width at station 0 on the prolonged tangent.
        ExpectPoint(Calc.GetPathXY(s, -10, 99, -1), Axis(-10, w));
        // The pavement edge, moved the path's distance from it towards the axis.
        const double d = Calc.PathOdostromaDist(s);
        ExpectPoint(Calc.GetPathXY(s, 50, d, 51), Axis(50, w));
        ExpectPoint(Calc.GetPathXY(s, -10, d, 51), Axis(-10, w));
        // Beside the path, away from the axis, but not before the start.
        ExpectPoint(Calc.GetPathXYCorridor(s, 50, 0, 0.5), Axis(50, w + s * 0.5));
        ExpectPoint(Calc.GetPathXYCorridor(s, -10, 0, 0.5), Axis(-10, w));
        // A line the road does not have: the offset from the axis.
        ExpectPoint(Calc.GetPathXY(s, 50, 3, 77), Axis(50, s * 3));
    }
}

TEST_F(SweptPathGeometry, APathLineWithoutWidthFallsBackToTheAxisOffset)
{
    ASSERT_NE(Road.NewParLine(-260), nullptr);
    ExpectPoint(Calc.GetPathXY(-1, 50, 1.5, -1), Axis(50, -1.5));
    ExpectPoint(Calc.GetPathXY(-1, -10, 1.5, -1), Axis(-10, -1.5));
    ExpectPoint(Calc.GetPathXYCorridor(-1, 50, 1.5, 0.5), Axis(50, -2));
    double x = 0, y = 0;
    int k = 0, e = 0;
    EXPECT_EQ(Calc.GetPathAngle(-1, 150, -1), Road.ExtItemsofAxis(150, x, y, k, e, 0));
}

TEST_F(SweptPathGeometry, PathAngleRunsWithTheStationsAndIsTheAxisAzimuthBelowAMillimetre)
{
    AddPathLines();
    double x = 0, y = 0;
    int k = 0, e = 0;
    const double axisAt0 = Road.ExtItemsofAxis(0.0005, x, y, k, e, 0);
    EXPECT_EQ(Calc.GetPathAngle(1, 0.0005, -1), axisAt0);
    EXPECT_EQ(Calc.GetPathAngle(1, -5, -1), Road.ExtItemsofAxis(-5, x, y, k, e, 0));
    // East on the first leg, north on the second, for either side.
    for (double s : {1.0, -1.0}) {
        EXPECT_NEAR(Calc.GetPathAngle(s, 50, -1), PointBearing({0, 0}, {1, 0}), 1e-6);
        EXPECT_NEAR(Calc.GetPathAngle(s, 150, -1), PointBearing({0, 0}, {0, 1}), 1e-6);
        EXPECT_NEAR(Calc.GetPathAngle(s, 150, 51), PointBearing({0, 0}, {0, 1}), 1e-6);
    }
}

TEST_F(SweptPathGeometry, NewRoadsOwnACalculatorOnceRegistered)
{
    RegisterSweptPathCalc();
    TRoad road(&Project);
    EXPECT_NE(dynamic_cast<TSweptPathCalc*>(road.SweptPath.get()), nullptr);
    RoadServices().NewSweptPath = nullptr;
}

}  // namespace
}  // namespace vialtro
