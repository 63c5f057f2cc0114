// The check of a road's outline once its lines are computed: a point of a
// pavement, shoulder or emergency-lane line off the road (a width read
// before it was set, a widening that is not a number, an axis that turns
// back on itself) is reported with the road and the station and taken out
// of the line, which is cut there; no such point is drawn or kept.
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include "graphics/grx.h"

#include "geometry/space_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

// A road typed by its vertices, with the lines of a plain two-lane road:
// 3.5 m lanes and 1 m shoulders, so that no line lies farther than 4.5 m
// from the axis.
void Typed(TRoad& road, const std::vector<std::pair<double, double>>& points)
{
    test_road::PlainLineOptions(road);
    for (auto [x, y] : points) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
}
constexpr double PlainHalfWidth = 4.5;

int Faults(const TRoad& road, const std::string& part)
{
    int n = 0;
    for (const TRoadMessage& m : road.RoadMsg)
        n += m.Text.rfind("[Λάθος] ", 0) == 0 && m.Text.find(part) != std::string::npos;
    return n;
}

// The distance of a point from the polyline of the typed vertices.
double FromPolyline(double x, double y, const std::vector<std::pair<double, double>>& axis)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < axis.size(); ++i)
        best = std::min(best, DistanceToSegment(x, y, axis[i].first, axis[i].second, axis[i + 1].first,
                                                axis[i + 1].second));
    return best;
}

// The farthest any kept point (what the road's record saves) or drawn
// point of its pavement, shoulder and emergency-lane lines lies from the
// typed axis; infinity for a point that is not a number.
double Farthest(TRoad& road, const std::vector<std::pair<double, double>>& axis)
{
    double far = 0;
    for (int i = 0; i < road.ParLinesCount(); ++i) {
        TParLine& line = *road.ParLine(i);
        const int a = std::abs(line.ID);
        if (a != 51 && a != 101 && a != 245)
            continue;
        for (const auto& p : line.ParPoints)
            far = std::max(far, std::isfinite(p->_X) && std::isfinite(p->_Y) ? FromPolyline(p->_X, p->_Y, axis)
                                                                                : HUGE_VAL);
        TDrawPntArray drawn;
        line.MakePolyline(drawn, 1.0, false);
        for (const TDrawPnt& d : drawn)
            far = std::max(far, std::isfinite(d.X) && std::isfinite(d.Y) ? FromPolyline(d.X, d.Y, axis) : HUGE_VAL);
    }
    return far;
}

// A cut of the pavement that read the width where it began after its new
// point had joined the line, still without one, put the point at the
// undefined offset: 98.765 km beside the road, drawn and saved. The same
// for a point at a width 5 km out and one that is not a number. A point
// made at a station off the road, at the lane's own offset (3 km past the
// end of the 1000 m road, 3 km before its start, at 1e6), stood on the
// axis produced beyond the road's end and was kept, because it stood
// where its station and offset put it.
TEST(RoadOutlineCheck, APointOfTheOutlineOffTheRoadIsReportedAndTakenOutOfTheLine)
{
    struct TCase {
        const char* Name;
        double Station, Width;
        const char* Says;
        const char* At;
    };
    const TCase cases[] = {
        {"undefined width", 400, Undefined, "χωρίς αριθμητική θέση", "0+400.00"},
        {"a width 5 km out", 400, 5000, "σε απόσταση 5000.00 m από τον άξονα", "0+400.00"},
        {"a width that is not a number", 400, std::numeric_limits<double>::quiet_NaN(), "χωρίς αριθμητική θέση",
         "0+400.00"},
        {"a huge width", 400, 1e300, "χωρίς αριθμητική θέση", "0+400.00"},
        {"station 3 km past the end", 4000, 3.5, "σε απόσταση 3000.00 m από τον άξονα", "1+000"},
        {"station 3 km before the start", -3000, 3.5, "σε απόσταση 3000.00 m από τον άξονα", "0+000"},
        {"station 1e6", 1e6, 3.5, "σε απόσταση 999000.00 m από τον άξονα", "1+000"},
    };
    const std::vector<std::pair<double, double>> axis{{1000, 2000}, {2000, 2000}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRoad road;
        Typed(road, {{1000, 2000}, {2000, 2000}});
        road.Calculate();
        ASSERT_TRUE(road.Calculated);
        EXPECT_EQ(Faults(road, ""), 0);
        EXPECT_LE(Farthest(road, axis), PlainHalfWidth + 1e-6);
        TParLine* pavement = road.ParLineByID(51);
        ASSERT_NE(pavement, nullptr);
        const int points = pavement->Count();
        // The stand-in of the faulty cut at the station.
        TParPoint* p = pavement->NewPoint();
        p->_SetID1(ParStraight);
        p->_SetID2(ParStraight);
        p->_SetXth(c.Station);
        p->_SetW(c.Width);
        ASSERT_GT(Farthest(road, axis), 1000);

        EXPECT_EQ(road.DropRunawayOutlinePoints(), 1);
        EXPECT_EQ(Faults(road, ", Χ.Θ. " + std::string(c.At) + ": σημείο της γραμμής Οδόστρωμα δεξιά"), 1)
            << ::testing::PrintToString(road.RoadMsg.empty() ? std::string() : road.RoadMsg.back().Text);
        EXPECT_EQ(Faults(road, c.Says), 1);
        EXPECT_EQ(pavement->Count(), points);
        EXPECT_LE(Farthest(road, axis), PlainHalfWidth + 1e-6);
        // The line is cut there: the stretch through station 400 is hidden.
        if (c.Station == 400) {
            const TParPoint* before = pavement->iPoint(pavement->GetParallelPos(400, 0) - 1);
            ASSERT_NE(before, nullptr);
            EXPECT_TRUE(before->PenIsUp());
        }
        // The limits of the line no longer reach the point.
        EXPECT_LE(pavement->GetmaxY(), 2000 + PlainHalfWidth);
        EXPECT_GE(pavement->GetminY(), 2000 - PlainHalfWidth);
        // A second look finds nothing more.
        EXPECT_EQ(road.DropRunawayOutlinePoints(), 0);
    }
}

// Inputs that give no sane outline: a widening whose width is not a number
// or huge, and a corner without a curve where the axis turns back on itself
// by 178.85 degrees (its lines' corner points lie on the bisector,
// w / sin(beta / 2) out: 3.5 / sin(0.573 deg) = 350 m for the pavement,
// 450 m for the shoulder). None crashes; each is reported, and no point is kept or
// drawn off the road.
TEST(RoadOutlineCheck, DegenerateInputsLeaveNoOutlinePointOffTheRoad)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<double, double>> Axis;
        double Widening;  // 0 for none
        bool Corner;
    };
    const TCase cases[] = {
        {"widening not a number", {{0, 0}, {1000, 0}}, std::numeric_limits<double>::quiet_NaN(), false},
        {"huge widening", {{0, 0}, {1000, 0}}, 1e300, false},
        {"reversing corner", {{0, 0}, {1000, 0}, {0, 20}}, 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRoad road;
        Typed(road, c.Axis);
        if (c.Corner)
            test_road::CornerVertex(road, 1);
        if (c.Widening != 0) {
            TDiaplat* d = road.NewDiaplat(51, 300, c.Widening, 50, 0, 0, DiaplBlend, nullptr);
            ASSERT_NE(d, nullptr);
        }
        road.Calculate();
        ASSERT_TRUE(road.Calculated);
        const int faults = Faults(road, ", Χ.Θ. ");
        EXPECT_GE(faults, 1);
        EXPECT_LE(Farthest(road, c.Axis), PlainHalfWidth + TRoad::OutlineMargin);
        if (c.Corner) {
            // The outer corner points of the pavement and the shoulder,
            // each told once though the lines are built more than once.
            EXPECT_EQ(faults, 2);
            EXPECT_EQ(Faults(road, "Χ.Θ. 1+000: σημείο της γραμμής Οδόστρωμα δεξιά σε απόσταση 350.0"), 1);
            EXPECT_EQ(Faults(road, "Χ.Θ. 1+000: σημείο της γραμμής Κατάστρωμα δεξιά σε απόσταση 450.0"), 1);
        }
        // Calculated again, the same.
        road.Calculate();
        EXPECT_EQ(Faults(road, ", Χ.Θ. "), faults);
        EXPECT_LE(Farthest(road, c.Axis), PlainHalfWidth + TRoad::OutlineMargin);
    }
}

// Sound designs are never reported: a widening of 3.5 m over 60 m, and
// corners without a curve of 90 and 150 degrees (their outer points 1.41
// and 3.86 times the offset from the vertex).
TEST(RoadOutlineCheck, SoundDesignsAreNotReported)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<double, double>> Axis;
        bool Widening, Corner;
    };
    const double c150 = std::cos(150 * M_PI / 180), s150 = std::sin(150 * M_PI / 180);
    const TCase cases[] = {
        {"widening", {{0, 0}, {1000, 0}}, true, false},
        {"right-angle corner", {{0, 0}, {500, 0}, {500, 500}}, false, true},
        {"150 degree corner", {{0, 0}, {500, 0}, {500 + 500 * c150, 500 * s150}}, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRoad road;
        Typed(road, c.Axis);
        if (c.Corner)
            test_road::CornerVertex(road, 1);
        if (c.Widening) {
            ASSERT_NE(road.NewDiaplat(51, 300, 3.5, 60, 0, 0, DiaplBlend, nullptr), nullptr);
        }
        road.Calculate();
        ASSERT_TRUE(road.Calculated);
        EXPECT_EQ(Faults(road, ""), 0);
    }
}

}  // namespace
