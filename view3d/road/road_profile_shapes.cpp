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

// The arrow's seven outline points.
constexpr double ArrowPoints[7][2] = {{0, 5}, {2, 5}, {2, 2}, {8, 2}, {8, 5}, {10, 5}, {5, 10}};
constexpr double CurvedArrowPoints[7][2] = {{8.75, 3}, {10, 5}, {9.5, 5}, {8, 5}, {7.5, 5}, {5, 0.5}, {5, 2}};

// A filled sector of the circle: its centre and the arc's points, as a fan.
std::unique_ptr<vcTTriangleMesh> SectorMesh(double Radius, double StartAngle, double EndAngle)
{
    auto m = std::make_unique<vcTTriangleMesh>();
    vcPathArc(1, 0, 0, Radius, StartAngle, EndAngle, true);
    m->AddVertex(0, 0, 0);
    for (int32_t i = 0; i < vcPathCount; ++i)
        m->AddVertex(vcPathPoints[size_t(i)].X, vcPathPoints[size_t(i)].Y, 0);
    for (int32_t i = 1; i < vcPathCount; ++i)
        m->AddFace(0, i, i + 1, 0u);
    return m;
}

// Moves the mesh so that its box is centred on the origin.
template <class TMesh>
void CentreOnBox(TMesh& M)
{
    M.CalculateBoundingBox();
    const vcTAxisAlignedBox3& box = M.BoundingBox;
    M.Transform(vcMatrix4Translation(-(box.P1.X + box.P2.X) / 2, -(box.P1.Y + box.P2.Y) / 2,
                                     -(box.P1.Z + box.P2.Z) / 2));
}

vcTMatrix4 ArrowPlacement()
{
    return vcMatrix4Multiply(vcMatrix4RotationZ(Pi), vcMatrix4Translation(-5, -10, 0));
}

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

std::unique_ptr<vcTLineMesh> BuildArrowLineMesh()
{
    auto m = std::make_unique<vcTLineMesh>();
    for (const auto& q : ArrowPoints)
        m->AddVertex(q[0], q[1], 0);
    for (int32_t i = 0; i < 7; ++i)
        m->AddLine(i, (i + 1) % 7);
    m->Transform(ArrowPlacement());
    m->Finalize();
    return m;
}

std::unique_ptr<vcTTriangleMesh> BuildArrowTriangleMesh()
{
    auto m = std::make_unique<vcTTriangleMesh>();
    for (const auto& q : ArrowPoints)
        m->AddVertex(q[0], q[1], 0);
    m->Tesselate(-1);
    m->Transform(ArrowPlacement());
    m->Finalize();
    return m;
}

std::unique_ptr<vcTLineMesh> BuildCurvedArrowLineMesh()
{
    auto m = std::make_unique<vcTLineMesh>();
    for (const auto& q : CurvedArrowPoints)
        m->AddVertex(q[0], q[1], 0);
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {3, 4}, {4, 0}, {5, 6}})
        m->AddLine(a, b);
    const vcTMatrix4 at = vcMatrix4Translation(5, 5, 0);
    for (double r : {3.0, 4.5})
        m->MergeWith(*vcCreateArcLineMesh(r, 0, 1.5 * Pi, true), at);
    CentreOnBox(*m);
    m->Finalize();
    return m;
}

std::unique_ptr<vcTTriangleMesh> BuildCurvedArrowTriangleMesh()
{
    auto m = std::make_unique<vcTTriangleMesh>();
    for (const auto& q : CurvedArrowPoints)
        m->AddVertex(q[0], q[1], 0);
    const vcTMatrix4 at = vcMatrix4Translation(5, 5, 0);
    for (double r : {3.0, 4.5})
        m->MergeWith(*SectorMesh(r, 0, 1.5 * Pi), at);
    CentreOnBox(*m);
    m->Transform(vcMatrix4Scaling(3.2, 3.2, 3.2));
    m->Finalize();
    return m;
}

}  // namespace vialtro
