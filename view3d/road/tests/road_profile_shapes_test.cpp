#include "view3d/road/road_profile_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/line_mesh.h"
#include "engine/triangle_mesh.h"

namespace vialtro {
namespace {

using polyra::vcTVector2;
constexpr double Degree = std::numbers::pi / 180;

double AngleOf(const vcTVector2& P, double CX, double CY) { return std::atan2(P.Y - CY, P.X - CX) / Degree; }

TEST(RoadProfileShapes, BeamBendsInMillimetreChordsSymmetricAndRebuiltNotAppended)
{
    // The bends of radius 0.024: a 1 mm sagitta halves the span down to 25
    // degrees.
    EXPECT_NEAR(ArcStepAngle(0.024, 140 * Degree, 40 * Degree), -25 * Degree, 1e-12);
    EXPECT_NEAR(ArcStepAngle(0.024, 220 * Degree, 270 * Degree), 25 * Degree, 1e-12);
    const std::vector<vcTVector2> arc = BuildArcPolyline(0, 0, 0.024, 140 * Degree, 40 * Degree);
    ASSERT_EQ(arc.size(), 5u);
    const double expected[5] = {140, 115, 90, 65, 40};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(AngleOf(arc[i], 0, 0), expected[i], 1e-9);
    // A zero span gives its end point only; a tiny chord is taken whole.
    EXPECT_EQ(BuildArcPolyline(1, 2, 3, 0.5, 0.5).size(), 1u);
    EXPECT_EQ(BuildArcPolyline(0, 0, 1, 0, 0.01).size(), 2u);
    EXPECT_EQ(BuildArcPolyline(0, 0, 1, 0, double(NAN)).size(), 1u);

    const TBeamProfile a = BuildBeamProfile();
    const TBeamProfile b = BuildBeamProfile();
    ASSERT_EQ(a.Points.size(), b.Points.size());
    for (size_t i = 0; i < a.Points.size(); ++i) {
        EXPECT_EQ(a.Points[i].X, b.Points[i].X);
        EXPECT_EQ(a.Points[i].Y, b.Points[i].Y);
    }
    EXPECT_DOUBLE_EQ(a.Min.X, 0);
    EXPECT_DOUBLE_EQ(a.Min.Y, 0);
    EXPECT_NEAR(a.Max.X, 0.304, 0.001);
    // The two straight moves rise to 0.068; the first bend's crown lies a
    // radius above its centre, which the bend's start puts at 0.0525.
    const double rise = 0.027 * std::sin(80 * Degree) + 0.054 * std::sin(50 * Degree);
    EXPECT_NEAR(rise, 0.068, 0.0005);
    EXPECT_NEAR(a.Max.Y, rise - 0.024 * std::sin(140 * Degree) + 0.024, 1e-12);
    const double half = a.Points.back().X / 2;
    EXPECT_NEAR(a.Points.back().Y, 0, 1e-15);
    const size_t n = a.Points.size();
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(a.Points[i].X + a.Points[n - 1 - i].X, 2 * half, 1e-12);
        EXPECT_NEAR(a.Points[i].Y, a.Points[n - 1 - i].Y, 1e-12);
    }
    // (0,0), two moves, the first bend (5 points, the first on the last
    // move's end), a move, the second bend (3), the last move: 13 points
    // up to the mirror, 12 more after it.
    EXPECT_EQ(n, 25u);
}

}  // namespace
}  // namespace vialtro
