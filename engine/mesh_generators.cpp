#include "engine/mesh_generators.h"

#include "engine/arc_angles.h"
#include "engine/generator_path.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/triangle_mesh.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace polyra {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

vcTColor4 GeneratorColor{1, 1, 1, 1};
int32_t CurveMode = 0;
double CurveQuality = 0.1;

template <class TMesh>
std::unique_ptr<TMesh> NewMesh()
{
    auto m = std::make_unique<TMesh>();
    m->SetMaterialColor(GeneratorColor);
    return m;
}

uint32_t Group(bool Smooth) { return Smooth ? 1u : 0u; }

// The eight corners of the box ±1, scaled to the sizes.
template <class TMesh>
void BoxVertices(TMesh& M, double SizeX, double SizeY, double SizeZ)
{
    for (const double z : {-1.0, 1.0}) {
        M.AddVertex(-1, -1, z);
        M.AddVertex(1, -1, z);
        M.AddVertex(1, 1, z);
        M.AddVertex(-1, 1, z);
    }
    M.Transform(vcMatrix4Scaling(SizeX / 2, SizeY / 2, SizeZ / 2));
}

// The lines of a box or frustum over its eight corners.
void BoxLines(vcTLineMesh& M)
{
    M.AddLine({0, 1, 2, 3, 0});
    M.AddLine({4, 5, 6, 7, 4});
    for (int32_t i = 0; i < 4; ++i)
        M.AddLine(i, i + 4);
}

template <class TMesh>
void PathVertices(TMesh& M)
{
    for (int32_t k = 0; k < vcPathCount; ++k)
        M.AddVertex(vcPathPoints[size_t(k)].X, vcPathPoints[size_t(k)].Y, 0);
}

// A fan from the path's first point: faces (m + 1, m, 0).
std::unique_ptr<vcTTriangleMesh> PathFan()
{
    auto m = NewMesh<vcTTriangleMesh>();
    PathVertices(*m);
    for (int32_t k = 1; k + 1 < vcPathCount; ++k)
        m->AddFace(k + 1, k, 0, 0);
    m->Finalize();
    return m;
}

std::unique_ptr<vcTLineMesh> PathLines(bool Closed)
{
    auto m = NewMesh<vcTLineMesh>();
    PathVertices(*m);
    for (int32_t k = 0; k + 1 < vcPathCount; ++k)
        m->AddLine(k, k + 1);
    if (Closed && vcPathCount > 1)
        m->AddLine(vcPathCount - 1, 0);
    m->Finalize();
    return m;
}

// The points of a from A0 while below A1, at most vcMaxArcPathPoints of
// them: a step below half the spacing of the doubles at A0 (a span of a few
// of them, or of a subnormal, divided into the most points) no longer moves
// the angle on.
void AddArcPoints(double CX, double CY, double RX, double RY, double A0, double A1, double Step)
{
    int32_t count = 0;
    for (double a = A0; a < A1 && count < vcMaxArcPathPoints; a += Step, ++count)
        vcPathAdd(CX + std::cos(a) * RX, CY + std::sin(a) * RY);
}

// The inner and outer paths of a corner band; Inner the count of the inner.
void CornerBandPath(double InnerRadius, double OuterRadius, double Length, int32_t& Inner)
{
    vcPathClear();
    vcPathAdd(-InnerRadius, Length);
    vcPathQuarterArc(2, 0, 0, InnerRadius, InnerRadius);
    vcPathAdd(Length, -InnerRadius);
    Inner = vcPathCount;
    vcPathAdd(-OuterRadius, Length);
    vcPathQuarterArc(2, 0, 0, OuterRadius, OuterRadius);
    vcPathAdd(Length, -OuterRadius);
}

}  // namespace

void vcSetMeshColor(const vcTColor4& Color) { GeneratorColor = Color; }

void vcSetMeshCurveMode(int32_t Mode)
{
    if (Mode != 0 && Mode != 1) {
        vcDebugOutput("Mesh generators: unknown curve mode");
        return;
    }
    CurveMode = Mode;
}

void vcSetMeshCurveQuality(double Quality) { CurveQuality = Quality; }

vcTColor4 vcMeshColor() { return GeneratorColor; }
int32_t vcMeshCurveMode() { return CurveMode; }
double vcMeshCurveQuality() { return CurveQuality; }

double vcPathArcStep(double R, double A0, double A1)
{
    const double least = (A1 - A0) / vcMaxArcPathPoints;
    double step;
    if (CurveMode == 0) {
        step = CurveQuality;
    } else {
        step = 2 * (A1 - A0);
        do
            step /= 2;
        while (R - R * std::cos(step / 2) > CurveQuality && step > least);
    }
    return step >= least ? step : least;  // a quality of 0, below or not a number
}

void vcPathArc(int32_t Mode, double CX, double CY, double R, double A0, double A1, bool CounterClockwise)
{
    vcPathClear();
    if (!vcNormaliseArcAngles(A0, A1, CounterClockwise))
        return;
    AddArcPoints(CX, CY, R, R, A0, A1, vcPathArcStep(R, A0, A1));
    if (Mode != 0)
        vcPathAdd(CX + std::cos(A1) * R, CY + std::sin(A1) * R);
    if (Mode == 3)
        vcPathAdd(CX, CY);
}

void vcPathQuarterArc(int32_t Quadrant, double CX, double CY, double RX, double RY)
{
    const double a0 = Quadrant * (Pi / 2), a1 = (Quadrant + 1) * (Pi / 2);
    AddArcPoints(CX, CY, RX, RY, a0, a1, vcPathArcStep(std::max(std::fabs(RX), std::fabs(RY)), a0, a1));
    vcPathAdd(CX + std::cos(a1) * RX, CY + std::sin(a1) * RY);
}

void vcPathRoundRect(double X1, double Y1, double X2, double Y2, double RX, double RY)
{
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    vcPathClear();
    vcPathQuarterArc(2, X1 + RX, Y1 + RY, RX, RY);
    vcPathQuarterArc(3, X2 - RX, Y1 + RY, RX, RY);
    vcPathQuarterArc(0, X2 - RX, Y2 - RY, RX, RY);
    vcPathQuarterArc(1, X1 + RX, Y2 - RY, RX, RY);
}

std::unique_ptr<vcTLineMesh> vcCreateBoxLineMesh(double SizeX, double SizeY, double SizeZ)
{
    auto m = NewMesh<vcTLineMesh>();
    BoxVertices(*m, SizeX, SizeY, SizeZ);
    BoxLines(*m);
    m->Finalize();
    return m;
}

std::unique_ptr<vcTLineMesh> vcCreateCubeLineMesh(double Size) { return vcCreateBoxLineMesh(Size, Size, Size); }

std::unique_ptr<vcTTriangleMesh> vcCreateBoxMesh(double SizeX, double SizeY, double SizeZ)
{
    auto m = NewMesh<vcTTriangleMesh>();
    BoxVertices(*m, SizeX, SizeY, SizeZ);
    const std::vector<vcTVector2> t = {vcVector2(0, 0), vcVector2(1, 0), vcVector2(1, 1), vcVector2(0, 1)};
    for (const std::vector<int32_t>& quad : std::vector<std::vector<int32_t>>{
             {3, 2, 1, 0}, {2, 6, 5, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {0, 1, 5, 4}, {7, 6, 2, 3}})
        m->AddFace(quad, t, 0);
    m->Finalize();
    return m;
}

std::unique_ptr<vcTLineMesh> vcCreateFrustumLineMesh(double Width, double Height, double Near, double Far)
{
    auto m = NewMesh<vcTLineMesh>();
    const double w = Width / 2, h = Height / 2, f = Far / Near;
    for (const auto& [sx, sy, z] : {std::array<double, 3>{w, h, Near}, std::array<double, 3>{w * f, h * f, Far}}) {
        m->AddVertex(-sx, -sy, z);
        m->AddVertex(sx, -sy, z);
        m->AddVertex(sx, sy, z);
        m->AddVertex(-sx, sy, z);
    }
    BoxLines(*m);
    m->Finalize();
    return m;
}

std::unique_ptr<vcTTriangleMesh> vcCreateGeosphereMesh(double Radius, int32_t Levels, bool Smooth)
{
    Levels = std::clamp(Levels, 1, 10);  // 10: two million faces
    const double s = 1 / std::sqrt(2.0);
    const vcTVector3 n = vcVector3(0, 0, 1), so = vcVector3(0, 0, -1), a = vcVector3(-s, -s, 0),
                     b = vcVector3(s, -s, 0), c = vcVector3(s, s, 0), d = vcVector3(-s, s, 0);
    std::vector<std::array<vcTVector3, 3>> t = {{n, b, c}, {n, c, d}, {n, d, a}, {n, a, b},
                                                {so, c, b}, {so, d, c}, {so, a, d}, {so, b, a}};
    t.reserve(size_t(8) << (2 * (Levels - 1)));
    const auto mid = [](const vcTVector3& P, const vcTVector3& Q) {
        return vcVector3Normalize(vcVector3Scale(vcVector3Add(P, Q), 0.5));
    };
    for (int32_t level = 1; level < Levels; ++level) {
        const size_t count = t.size();
        for (size_t i = 0; i < count; ++i) {
            const auto [p0, p1, p2] = t[i];
            const vcTVector3 m01 = mid(p0, p1), m12 = mid(p1, p2), m20 = mid(p2, p0);
            t.push_back({p0, m01, m20});
            t.push_back({m01, p1, m12});
            t.push_back({m20, m12, p2});
            t[i] = {m01, m12, m20};
        }
    }
    auto m = NewMesh<vcTTriangleMesh>();
    for (const auto& tri : t)
        for (const vcTVector3& p : tri)
            m->AddVertex(p);
    m->Transform(vcMatrix4Scaling(Radius, Radius, Radius));
    for (int32_t k = 0; k < int32_t(t.size()); ++k)
        m->AddFace(3 * k, 3 * k + 1, 3 * k + 2, Group(Smooth));
    m->Finalize();
    return m;
}

std::unique_ptr<vcTTriangleMesh> vcCreateSphereMesh(double Radius, bool Smooth)
{
    auto m = NewMesh<vcTTriangleMesh>();
    m->AddVertex(0, 1, 0);
    for (int32_t i = 1; i <= 31; ++i)
        for (int32_t j = 0; j < 36; ++j)
            m->AddVertex(vcSphericalToVector3(1, i * Pi / 32, j * TwoPi / 36));
    m->AddVertex(0, -1, 0);
    m->Transform(vcMatrix4Scaling(Radius, Radius, Radius));
    const uint32_t g = Group(Smooth);
    for (int32_t j = 1; j <= 36; ++j)
        m->AddFace(j % 36 + 1, j, 0, g);
    for (int32_t i = 0; i <= 29; ++i)
        for (int32_t j = 0; j < 36; ++j) {
            const int32_t next = (j + 1) % 36, base = i * 36 + 1;
            const vcTVector2 t0 = vcVector2(j / 36.0, (i - 15) / 16.0), t1 = vcVector2((j + 1) / 36.0, (i - 15) / 16.0),
                             t2 = vcVector2((j + 1) / 36.0, (i - 14) / 16.0), t3 = vcVector2(j / 36.0, (i - 14) / 16.0);
            m->AddFace(base + j, base + next, base + 36 + next, t0, t1, t2, g);
            m->AddFace(base + j, base + 36 + next, base + 36 + j, t0, t2, t3, g);
        }
    for (int32_t j = 0; j < 36; ++j)
        m->AddFace(1117, 1081 + j, 1081 + (j + 1) % 36, g);
    m->Finalize();
    return m;
}

std::unique_ptr<vcTTriangleMesh> vcCreateDomeMesh(double Radius, int32_t Rings, int32_t Segments, bool Smooth)
{
    auto m = NewMesh<vcTTriangleMesh>();
    if (Rings < 1 || Segments < 1 || int64_t(Rings) * Segments > (1 << 24)) {
        m->Finalize();
        return m;
    }
    const int32_t s = Segments, n = Rings;
    m->AddVertex(0, 1, 0);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t k = 0; k < s; ++k)
            m->AddVertex(vcSphericalToVector3(1, i * (Pi / 2) / n, k * TwoPi / s));
    m->Transform(vcMatrix4Scaling(Radius, Radius, Radius));
    const uint32_t g = Group(Smooth);
    for (int32_t k = 1; k <= s; ++k)
        m->AddFace(k % s + 1, k, 0, g);
    for (int32_t l = 0; l <= n - 2; ++l)
        for (int32_t k = 0; k < s; ++k) {
            const int32_t next = (k + 1) % s;
            const vcTVector2 t0 = vcVector2(double(k) / s, double(l + 1) / n),
                             t1 = vcVector2(double(k + 1) / s, double(l + 1) / n),
                             t2 = vcVector2(double(k + 1) / s, double(l + 2) / n),
                             t3 = vcVector2(double(k) / s, double(l + 2) / n);
            m->AddFace(s * l + k + 1, s * l + next + 1, s * (l + 1) + next + 1, t0, t1, t2, g);
            m->AddFace(s * l + k + 1, s * (l + 1) + next + 1, s * (l + 1) + k + 1, t0, t2, t3, g);
        }
    m->Finalize();
    return m;
}

std::unique_ptr<vcTTriangleMesh> vcCreateCylinderMesh(double Height, double TopRadius, double BottomRadius,
                                                      int32_t Segments, bool TopCap, bool BottomCap, bool Smooth)
{
    auto m = NewMesh<vcTTriangleMesh>();
    if (Segments < 1 || Segments > (1 << 24)) {
        m->Finalize();
        return m;
    }
    const int32_t n = Segments;
    const double delta = TwoPi / n;
    for (const auto& [radius, y] : {std::array<double, 2>{TopRadius, Height / 2},
                                    std::array<double, 2>{BottomRadius, -Height / 2}}) {
        double phi = 0;
        for (int32_t k = 0; k < n; ++k, phi += delta)
            m->AddVertex(std::cos(phi) * radius, y, std::sin(phi) * radius);
    }
    const uint32_t g = Group(Smooth);
    const double step = TopRadius * delta;
    double h = 0;
    for (int32_t k = 0; k < n; ++k, h += step) {
        const int32_t next = (k + 1) % n;
        m->AddFace({k, next, n + next, n + k},
                   {vcVector2(h, 0), vcVector2(h + step, 0), vcVector2(h + step, Height), vcVector2(h, Height)}, g);
    }
    for (int32_t k = 1; k <= n - 2; ++k) {
        if (TopCap)
            m->AddFace(k + 1, k, 0, 0);
        if (BottomCap)
            m->AddFace(n, n + k, n + k + 1, 0);
    }
    m->Finalize();
    return m;
}

std::unique_ptr<vcTLineMesh> vcCreateCircleLineMesh(double Radius)
{
    vcPathArc(0, 0, 0, Radius, 0, TwoPi, true);
    return PathLines(true);
}

std::unique_ptr<vcTTriangleMesh> vcCreateDiscMesh(double Radius)
{
    vcPathArc(0, 0, 0, Radius, 0, TwoPi, true);
    return PathFan();
}

std::unique_ptr<vcTLineMesh> vcCreateArcLineMesh(double Radius, double StartAngle, double EndAngle,
                                                 bool CounterClockwise)
{
    vcPathArc(1, 0, 0, Radius, StartAngle, EndAngle, CounterClockwise);
    return PathLines(false);
}

std::unique_ptr<vcTTriangleMesh> vcCreateArcSegmentMesh(double Radius, double StartAngle, double EndAngle,
                                                        bool CounterClockwise)
{
    vcPathArc(1, 0, 0, Radius, StartAngle, EndAngle, CounterClockwise);
    return PathFan();
}

std::unique_ptr<vcTLineMesh> vcCreateRoundRectLineMesh(double X1, double Y1, double X2, double Y2, double Radius)
{
    vcPathRoundRect(X1, Y1, X2, Y2, Radius, Radius);
    return PathLines(true);
}

std::unique_ptr<vcTTriangleMesh> vcCreateRoundRectMesh(double X1, double Y1, double X2, double Y2, double Radius)
{
    vcPathRoundRect(X1, Y1, X2, Y2, Radius, Radius);
    return PathFan();
}

std::unique_ptr<vcTLineMesh> vcCreateCornerBandLineMesh(double Angle, double InnerRadius, double OuterRadius,
                                                        double Length)
{
    int32_t inner;
    CornerBandPath(InnerRadius, OuterRadius, Length, inner);
    auto m = NewMesh<vcTLineMesh>();
    PathVertices(*m);
    const int32_t count = vcPathCount;
    for (int32_t k = 0; k + 1 < inner; ++k)
        m->AddLine(k, k + 1);
    for (int32_t k = inner; k + 1 < count; ++k)
        m->AddLine(k, k + 1);
    m->AddLine(0, inner);
    m->AddLine(inner - 1, count - 1);
    m->Transform(vcMatrix4RotationZ(Angle));
    m->Finalize();
    return m;
}

std::unique_ptr<vcTTriangleMesh> vcCreateCornerBandMesh(double Angle, double InnerRadius, double OuterRadius,
                                                        double Length)
{
    int32_t inner;
    CornerBandPath(InnerRadius, OuterRadius, Length, inner);
    auto m = NewMesh<vcTTriangleMesh>();
    for (int32_t k = 0; k < inner; ++k)
        m->AddVertex(vcPathPoints[size_t(k)].X, vcPathPoints[size_t(k)].Y, 0);
    for (int32_t k = vcPathCount - 1; k >= inner; --k)
        m->AddVertex(vcPathPoints[size_t(k)].X, vcPathPoints[size_t(k)].Y, 0);
    m->Tesselate(1);
    m->Transform(vcMatrix4RotationZ(Angle));
    m->Finalize();
    return m;
}

}  // namespace polyra
