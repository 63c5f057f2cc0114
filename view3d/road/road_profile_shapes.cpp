#include "view3d/road/road_profile_shapes.h"

#include "engine/generator_path.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Sagitta = 0.001;
constexpr double Degree = Pi / 180;

}  // namespace

double ArcStepAngle(double Radius, double StartAngle, double EndAngle)
{
    double step = 2 * (EndAngle - StartAngle);
    // A span that is not a number, or a radius so large that no step fits,
    // ends after as many halvings as a double allows.
    for (int32_t i = 0; i < 1100; ++i) {
        step /= 2;
        if (Radius - std::fabs(Radius * std::cos(step / 2)) <= Sagitta)
            break;
    }
    return step;
}

std::vector<vcTVector2> BuildArcPolyline(double CenterX, double CenterY, double Radius, double StartAngle,
                                         double EndAngle)
{
    std::vector<vcTVector2> points;
    const double step = ArcStepAngle(Radius, StartAngle, EndAngle);
    const bool increasing = EndAngle > StartAngle;
    // The last step may fall a rounding short of the end: that point is the
    // end point, added once below.
    const double slack = 1e-9 * std::fabs(step);
    if (step != 0 && std::isfinite(step))
        for (double a = StartAngle; increasing ? a < EndAngle - slack : a > EndAngle + slack; a += step)
            points.push_back(vcVector2(CenterX + Radius * std::cos(a), CenterY + Radius * std::sin(a)));
    points.push_back(vcVector2(CenterX + Radius * std::cos(EndAngle), CenterY + Radius * std::sin(EndAngle)));
    return points;
}

TBeamProfile BuildBeamProfile()
{
    TBeamProfile b;
    std::vector<vcTVector2>& p = b.Points;
    p.push_back(vcVector2(0, 0));
    const auto move = [&p](double AngleDegrees, double Length) {
        const vcTVector2 l = p.back();
        p.push_back(vcVector2(l.X + Length * std::cos(AngleDegrees * Degree), l.Y + Length * std::sin(AngleDegrees * Degree)));
    };
    // A bend of radius 0.024 starting at the last point.
    const auto bend = [&p](double From, double To) {
        const vcTVector2 l = p.back();
        const double r = 0.024;
        const double cx = l.X - r * std::cos(From * Degree), cy = l.Y - r * std::sin(From * Degree);
        const std::vector<vcTVector2> arc = BuildArcPolyline(cx, cy, r, From * Degree, To * Degree);
        p.insert(p.end(), arc.begin(), arc.end());
    };
    move(80, 0.027);
    move(50, 0.054);
    bend(140, 40);
    move(-50, 0.0675);
    bend(220, 270);
    p.push_back(vcVector2(p.back().X + 0.014, p.back().Y));
    const double x = p.back().X;
    for (int64_t k = int64_t(p.size()) - 2; k >= 0; --k)
        p.push_back(vcVector2(2 * x - p[size_t(k)].X, p[size_t(k)].Y));
    b.Min = vcVector2(DBL_MAX, DBL_MAX);
    b.Max = vcVector2(-DBL_MAX, -DBL_MAX);
    for (const vcTVector2& q : p) {
        b.Min = vcVector2(std::min(b.Min.X, q.X), std::min(b.Min.Y, q.Y));
        b.Max = vcVector2(std::max(b.Max.X, q.X), std::max(b.Max.Y, q.Y));
    }
    return b;
}

}  // namespace vialtro
