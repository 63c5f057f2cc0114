/*
 * Builds the block arrow and the curved arrow from small tables of outline points, each as a line
 * mesh and a triangle mesh. Both forms of an arrow use the same points and the same placement, so
 * outline and filling share a shape. The builders add vertices first, then lines or faces, then
 * place the mesh, and call Finalize last. The caller owns the mesh returned.
 */
#include "view3d/resources/resource_arrows.h"

#include "engine/generator_path.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;

// The arrow's seven outline points.
constexpr double ArrowPoints[7][2] = {{0, 5}, {2, 5}, {2, 2}, {8, 2}, {8, 5}, {10, 5}, {5, 10}};
// Points 0 to 4 form the head, with its tip at (8.75, 3); points 5 and 6 are the ring's tail. For
// a ring centred on (5, 5), points 3 and 2 are where the arcs of radius 3 and 4.5 start, and
// points 6 and 5 are where they end after 270 degrees.
constexpr double CurvedArrowPoints[7][2] = {{8.75, 3}, {10, 5}, {9.5, 5}, {8, 5}, {7.5, 5}, {5, 0.5}, {5, 2}};

// A filled sector of the circle: its centre and the arc's points, as a fan.
std::unique_ptr<vcTTriangleMesh> SectorMesh(double Radius, double StartAngle, double EndAngle)
{
    // The arc is built in the engine's shared path, so its points are copied out before another
    // path replaces them. The centre is vertex 0, which puts the arc's points at 1 to vcPathCount
    // and lets the faces below run one short of the count.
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
    // The box has to be computed from the present vertices before it is read. The curved arrow
    // spans about 0.5 to 10 in x and 0.5 to 9.5 in y, so it moves by about (-5.25, -5).
    M.CalculateBoundingBox();
    const vcTAxisAlignedBox3& box = M.BoundingBox;
    M.Transform(vcMatrix4Translation(-(box.P1.X + box.P2.X) / 2, -(box.P1.Y + box.P2.Y) / 2,
                                     -(box.P1.Z + box.P2.Z) / 2));
}

// Moves the tip from (5, 10) to the origin, then turns by half a circle: the shaft corner (2, 2)
// goes to (-3, -8) and ends at (3, 8). In the other order the tip would miss the origin.
vcTMatrix4 ArrowPlacement()
{
    return vcMatrix4Multiply(vcMatrix4RotationZ(Pi), vcMatrix4Translation(-5, -10, 0));
}

}  // namespace

std::unique_ptr<vcTLineMesh> BuildArrowLineMesh()
{
    auto m = std::make_unique<vcTLineMesh>();
    for (const auto& q : ArrowPoints)
        m->AddVertex(q[0], q[1], 0);
    // The remainder closes the loop with a line from point 6 to point 0.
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
    // The outline is concave, so a simple fan would not do: its first triangle (0, 5), (2, 5), (2,
    // 2) lies outside the arrow.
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
    // No line joins 2 and 3, which leaves the head open where the ring enters it. The pair 5 and 6
    // closes the tail.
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
    // Scaled after centring, so the centre stays at the origin.
    m->Transform(vcMatrix4Scaling(3.2, 3.2, 3.2));
    m->Finalize();
    return m;
}

}  // namespace vialtro
