/*
 * Builds flat icon outlines as line meshes at z = 0 and transforms them in place. The outline
 * functions append points on a 10-unit grid without centring them, TurnedArrow chains outline,
 * centring, turn and scale, and FinishMesh belongs last, once the vertices are final.
 */
#include "visuals/icon_mesh_steps.h"

#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/vectors.h"

namespace vialtro {

using namespace polyra;

void AddClosedOutline(vcTLineMesh& Mesh, std::initializer_list<std::pair<double, double>> Points)
{
    const int32_t first = Mesh.VertexCount;
    for (const auto& [x, y] : Points)
        Mesh.AddVertex(x, y, 0);
    const int32_t n = Mesh.VertexCount - first;
    for (int32_t i = 0; i < n; ++i)
        Mesh.AddLine(first + i, first + (i + 1) % n);
}

void AddArrowOutline(vcTLineMesh& Mesh)
{
    AddClosedOutline(Mesh, {{0, 5}, {2, 5}, {2, 2}, {8, 2}, {8, 5}, {10, 5}, {5, 10}});
}

std::unique_ptr<vcTLineMesh> TurnedArrow(double Angle, double Scale, bool Thin)
{
    auto m = std::make_unique<vcTLineMesh>();
    if (Thin)
        AddClosedOutline(*m, {{0, 5}, {4, 5}, {4, 0}, {6, 0}, {6, 5}, {10, 5}, {5, 10}});
    else
        AddArrowOutline(*m);
    // Centred first, so that turn and scale work about the arrow's middle: the block arrow spans
    // (0, 2) to (10, 10), moves by (-5, -6), and its tip lands at (0, 4).
    CenterMesh(*m);
    if (Angle != 0)
        RotateMesh(*m, Angle);
    ScaleMesh(*m, Scale, Scale, Scale);
    return m;
}

void AddPlusOutline(vcTLineMesh& Mesh)
{
    AddClosedOutline(Mesh,
                     {{0, 4}, {4, 4}, {4, 0}, {6, 0}, {6, 4}, {10, 4}, {10, 6}, {6, 6}, {6, 10}, {4, 10}, {4, 6}, {0, 6}});
}

void CenterMesh(vcTLineMesh& Mesh)
{
    Mesh.CalculateBoundingBox();
    const vcTVector3 c = vcVector3Scale(vcVector3Add(Mesh.BoundingBox.P1, Mesh.BoundingBox.P2), 0.5);
    Mesh.Transform(vcMatrix4Translation(-c.X, -c.Y, -c.Z));
}

void RotateMesh(vcTLineMesh& Mesh, double Angle) { Mesh.Transform(vcMatrix4RotationZ(Angle)); }

// Scales about the origin, so a mesh that is off centre also shifts.
void ScaleMesh(vcTLineMesh& Mesh, double SX, double SY, double SZ) { Mesh.Transform(vcMatrix4Scaling(SX, SY, SZ)); }

void TranslateMesh(vcTLineMesh& Mesh, double DX, double DY, double DZ)
{
    Mesh.Transform(vcMatrix4Translation(DX, DY, DZ));
}

std::unique_ptr<vcTLineMesh> ArcMesh(double R, double A1, double A2) { return vcCreateArcLineMesh(R, A1, A2, true); }

void FinishMesh(vcTLineMesh& Mesh)
{
    Mesh.CalculateBoundingBox();
    Mesh.Finalize();
}

}  // namespace vialtro
