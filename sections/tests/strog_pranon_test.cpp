// Slope rounding on small sections: which slopes get a line, the two
// constructions, the arc across the 0° direction, straight corners, and the
// height of a curve at an offset that method 1 reads.
#include "sections/strog_pranon.h"

#include "core/real_point.h"
#include "geometry/plane_geometry.h"
#include "geometry/space_helpers.h"
#include "sections/curve.h"
#include "sections/diatomh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

using namespace vialtro;

namespace {

void SetPoints(TCurve& c, std::initializer_list<std::pair<double, double>> points)
{
    c.ClearPoints();
    for (auto [x, y] : points)
        c.NewPoint(-1, 1, x, y, 0);
    c.ReCalcLimits();
}

// A flat ground at 0 and an embankment 5 high: fill on both sides, the catch
// points at -20 and 20.
struct TRoundingFixture : ::testing::Test {
    TDiatomh Dia{nullptr};
    TStrogPranon R;
    void SetUp() override
    {
        SetPoints(*Dia.FysPer(), {{-50, 0}, {50, 0}});
        SetPoints(*Dia.Tex(), {{-20, 0}, {-10, 5}, {10, 5}, {20, 0}});
        R.mDiatomh = &Dia;
        R.a = 2;
        R.b = 2;
        R.InRad = 2;
        R.Proportion = 0.5;
    }
    // A cutting: the design line falls from its ends inwards.
    void MakeCut() { SetPoints(*Dia.Tex(), {{-20, 0}, {-10, -5}, {10, -5}, {20, 0}}); }
};

void ExpectIncreasingX(const TCurve& c)
{
    for (int32_t i = 1; i < c.Count(); ++i)
        EXPECT_LT(c.GetX(i - 1), c.GetX(i)) << i;
}

TEST_F(TRoundingFixture, BothMethodsGiveFourPointsFromLeftToRightOnBothSides)
{
    for (bool method1 : {true, false}) {
        R.useMethod1 = method1;
        for (int32_t side : {1, 2}) {
            TCurve* line = R.DoAdd(side, 0);
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->Count(), 4) << method1 << " " << side;
            ExpectIncreasingX(*line);
            const double s = side == 1 ? -1 : 1;
            // The ends: on the ground 2 outside the catch point and on the
            // slope inside it.
            const TSecPoint& outer = line->Point(side == 1 ? 0 : 3);
            const TSecPoint& inner = line->Point(side == 1 ? 3 : 0);
            EXPECT_NEAR(outer.X(), s * 22, 1e-9);
            EXPECT_NEAR(outer.Y(), 0, 1e-9);
            if (method1) {
                EXPECT_NEAR(inner.X(), s * 18, 1e-9);
                EXPECT_NEAR(inner.Y(), 1, 1e-9);
            } else {
                EXPECT_NEAR(std::hypot(inner.X() - s * 20, inner.Y()), 2, 1e-9);
            }
            // The four points lie on one circle.
            double cx = 0, cy = 0, r = 0;
            ASSERT_TRUE(CircleFrom3Points(line->GetX(0), line->GetY(0), line->GetX(1), line->GetY(1), line->GetX(3),
                                          line->GetY(3), cx, cy, r));
            EXPECT_NEAR(std::hypot(line->GetX(2) - cx, line->GetY(2) - cy), r, 1e-9);
        }
    }
}

TEST_F(TRoundingFixture, TheWhichArgumentChoosesCutsOrFills)
{
    const int32_t before = Dia.Curves.Count();
    EXPECT_EQ(R.DoAdd(1, 1), nullptr);  // cut slopes only: the fill is skipped
    EXPECT_EQ(R.DoAdd(2, 1), nullptr);
    EXPECT_EQ(Dia.Curves.Count(), before);
    EXPECT_NE(R.DoAdd(1, 2), nullptr);
    MakeCut();
    EXPECT_EQ(R.DoAdd(1, 2), nullptr);
    EXPECT_NE(R.DoAdd(1, 1), nullptr);
    EXPECT_NE(R.DoAdd(2, 0), nullptr);
}

TEST_F(TRoundingFixture, TheProportionPutsTheArcThroughTheCatchPoint)
{
    // Method 1 with proportion 1 and method 2 with proportion 0.
    for (bool method1 : {true, false}) {
        R.useMethod1 = method1;
        R.Proportion = method1 ? 1 : 0;
        TCurve* line = R.DoAdd(1, 0);
        ASSERT_EQ(line->Count(), 4);
        double cx = 0, cy = 0, r = 0;
        ASSERT_TRUE(CircleFrom3Points(line->GetX(0), line->GetY(0), line->GetX(1), line->GetY(1), line->GetX(3),
                                      line->GetY(3), cx, cy, r));
        EXPECT_NEAR(std::hypot(-20 - cx, 0 - cy), r, 1e-9) << method1;
    }
}

// Three points on one line make no circle: the line keeps its chord.
TEST_F(TRoundingFixture, CollinearPointsKeepTheChord)
{
    for (bool method1 : {true, false}) {
        R.useMethod1 = method1;
        R.Proportion = method1 ? 0 : 1;
        TCurve* line = R.DoAdd(2, 0);
        ASSERT_EQ(line->Count(), 2) << method1;
        ExpectIncreasingX(*line);
    }
    // A straight corner: the slope runs on along the ground.
    SetPoints(*Dia.Tex(), {{-20, 0}, {-10, 0}, {10, 5}, {20, 0}});
    R.useMethod1 = true;
    R.Proportion = 0.5;
    TCurve* line = R.DoAdd(1, 1);  // not rising inwards: a cut
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Count(), 2);
}

TEST_F(TRoundingFixture, WithoutACrossingOrAHeightTheLineKeepsWhatItFound)
{
    R.useMethod1 = false;
    R.InRad = 500;  // the circle misses both lines
    TCurve* line = R.DoAdd(1, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Count(), 0);

    // Method 1 with its inner point beyond the design line's end.
    R.useMethod1 = true;
    R.a = 100;
    line = R.DoAdd(1, 0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Count(), 1);
    EXPECT_DOUBLE_EQ(line->GetX(0), -22);

    // A design line of one point adds nothing.
    SetPoints(*Dia.Tex(), {{-20, 0}});
    const int32_t before = Dia.Curves.Count();
    EXPECT_EQ(R.DoAdd(1, 0), nullptr);
    EXPECT_EQ(Dia.Curves.Count(), before);
}

TEST_F(TRoundingFixture, ADesignLineWithPointsThatAreNotFiniteGetsNoPointThatIsNot)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    for (auto [x, y] : {std::pair{nan, 0.0}, std::pair{-20.0, inf}, std::pair{-inf, -inf}}) {
        SetPoints(*Dia.Tex(), {{x, y}, {-10, 5}, {10, 5}, {20, 0}});
        for (bool method1 : {true, false}) {
            R.useMethod1 = method1;
            TCurve* line = R.DoAdd(1, 0);
            ASSERT_NE(line, nullptr);
            for (int32_t i = 0; i < line->Count(); ++i)
                EXPECT_TRUE(std::isfinite(line->GetX(i)) && std::isfinite(line->GetY(i))) << x << " " << y;
        }
    }
}

TEST(SlopeRoundingArc, EndsEitherSideOfZeroDegreesTakeTheShortArc)
{
    TCurve line;
    const auto at = [](double deg, double& x, double& y) {
        x = 10 * std::cos(DegToRad(deg));
        y = 10 * std::sin(DegToRad(deg));
    };
    double x0, y0, x1, y1, mx, my;
    at(300, x0, y0);
    at(5, x1, y1);
    at(330, mx, my);
    SetPoints(line, {{x0, y0}, {x1, y1}});
    RoundChordThrough(line, mx, my);
    ASSERT_EQ(line.Count(), 4);
    EXPECT_NEAR(AngleOfVector(line.GetX(1), line.GetY(1)), 300 + 65 / 3.0, 1e-9);
    EXPECT_NEAR(AngleOfVector(line.GetX(2), line.GetY(2)), 300 + 130 / 3.0, 1e-9);
    ExpectIncreasingX(line);

    // Through a third point on the other side the long way round.
    at(150, mx, my);
    SetPoints(line, {{x0, y0}, {x1, y1}});
    RoundChordThrough(line, mx, my);
    ASSERT_EQ(line.Count(), 4);
    EXPECT_NEAR(AngleOfVector(line.GetX(1), line.GetY(1)), 300 - 295 / 3.0, 1e-9);
}

}  // namespace
