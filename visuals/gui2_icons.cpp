/*
 * Builds the panel icons as line meshes and keeps them in the shared array Gui2Icons, indexed by
 * icon number. BuildGui2Icons has Build assemble each shape from vertices and lines, then passes
 * it to FinishMesh. Within a shape the order of steps matters, since each centring, turn or
 * scaling acts on the vertices present at that moment. Buttons hold plain pointers to these
 * meshes, so none may be drawn with its icon after FreeGui2Icons.
 */
#include "visuals/gui2_icons.h"

#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "visuals/icon_mesh_steps.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

// The entries are null until BuildGui2Icons has run and again after FreeGui2Icons.
std::array<std::unique_ptr<vcTLineMesh>, Gui2IconCount> Gui2Icons;

namespace {

constexpr double Pi = std::numbers::pi;

std::unique_ptr<vcTLineMesh> NewMesh() { return std::make_unique<vcTLineMesh>(); }

// The 3D icons: turned a quarter about y, then about x, and centred.
std::unique_ptr<vcTLineMesh> Tilted(std::unique_ptr<vcTLineMesh> Mesh)
{
    // The two turns do not commute; swapping them would show the solid from another side.
    Mesh->Transform(vcMatrix4RotationY(Pi / 4));
    Mesh->Transform(vcMatrix4RotationX(Pi / 4));
    CenterMesh(*Mesh);
    return Mesh;
}

// The arrow turned by A away from a ground line under it.
std::unique_ptr<vcTLineMesh> AngleIcon(double A)
{
    auto m = NewMesh();
    AddArrowOutline(*m);
    CenterMesh(*m);
    RotateMesh(*m, A);
    CenterMesh(*m);
    // The ground line joins after the turn, so it stays level whatever A is. Negative indices
    // count back from the newest vertex, so -2 and -1 are these two points. The line shifts the
    // middle of the shape, hence another centring.
    m->AddVertex(-5, 7, 0);
    m->AddVertex(5, 7, 0);
    m->AddLine(-2, -1);
    CenterMesh(*m);
    ScaleMesh(*m, 1.6, 1.6, 1.6);
    return m;
}

// A grid of Rows x Columns vertices seen in perspective: turned an eighth
// about z, centred in x, tipped back about x and projected.
void PerspectiveGrid(vcTLineMesh& Mesh, double Scale)
{
    RotateMesh(Mesh, Pi / 4);
    Mesh.CalculateBoundingBox();
    // The projection below shrinks towards x = 0, so the grid must be centred there first to come
    // out symmetrical. The bounding box is recalculated because the turn has moved the vertices.
    TranslateMesh(Mesh, -(Mesh.BoundingBox.P1.X + Mesh.BoundingBox.P2.X) / 2, 0, 0);
    Mesh.Transform(vcMatrix4RotationX(Pi / 32));
    for (int32_t i = 0; i < Mesh.VertexCount; ++i) {
        vcTVector3& v = Mesh.Vertices[size_t(i)];
        // Perspective division: a vertex at Z = 0 is enlarged by 2, one at Z = 2 keeps its size. Z
        // must stay above -2, where the divisor reaches zero.
        const double k = 4 / (v.Z + 2);
        v.X *= k;
        v.Y *= k;
    }
    CenterMesh(Mesh);
    // Negative factors in both x and y turn the picture by half a turn as it is scaled.
    ScaleMesh(Mesh, -Scale, -Scale, Scale);
}

void GridLines(vcTLineMesh& Mesh, int32_t N)
{
    // Expects the N * N vertices to be the first in the mesh, stored row by row, so that row r,
    // column c is N * r + c. For N = 5 this makes 20 lines along the rows and 20 along the
    // columns.
    for (int32_t r = 0; r < N; ++r)
        for (int32_t c = 0; c + 1 < N; ++c)
            Mesh.AddLine(N * r + c, N * r + c + 1);
    for (int32_t c = 0; c < N; ++c)
        for (int32_t r = 0; r + 1 < N; ++r)
            Mesh.AddLine(N * r + c, N * r + c + N);
}

std::unique_ptr<vcTLineMesh> TriangleOnTrapezoid(double X5, double Y5, double X6, double Y6)
{
    auto m = NewMesh();
    // Points 0 to 2 are the triangle and 3 to 6 the trapezoid. The fifth and sixth arguments must
    // be the lower right corner and the last two the lower left, or the sides would cross.
    // Repeating the first index closes each outline.
    for (const auto& [x, y] : {std::pair{5.0, 0.0}, {3.0, 4.0}, {7.0, 4.0}, {2.5, 5.0}, {7.5, 5.0}, {X5, Y5}, {X6, Y6}})
        m->AddVertex(x, y, 0);
    m->AddLine({0, 1, 2, 0});
    m->AddLine({3, 4, 5, 6, 3});
    TranslateMesh(*m, -5, 0, 0);
    ScaleMesh(*m, 3.2, 3.2, 3.2);
    return m;
}

// Vertical strokes 10 high at the given x, mirrored and scaled to 8.
void Strokes(vcTLineMesh& Mesh, std::initializer_list<double> Xs)
{
    // The strokes are left 10 high; the callers do the scaling by 0.8 and the mirroring. The
    // relative indices let strokes follow other shapes in the same mesh.
    for (double x : Xs) {
        Mesh.AddVertex(x, 0, 0);
        Mesh.AddVertex(x, 10, 0);
        Mesh.AddLine(-2, -1);
    }
}

void AddV(vcTLineMesh& Mesh)
{
    Mesh.AddVertex(0, 0, 0);
    Mesh.AddVertex(4, 10, 0);
    Mesh.AddVertex(8, 0, 0);
    Mesh.AddLine({-3, -2, -1});
}

// The corner of the shading icons.
void AddCorner(vcTLineMesh& Mesh)
{
    Mesh.AddVertex(0, -20, 0);
    Mesh.AddVertex(0, 0, 0);
    Mesh.AddVertex(20, 0, 0);
    Mesh.AddLine({-3, -2, -1});
}

// The arrow falling onto the shading corner from the upper right.
std::unique_ptr<vcTLineMesh> ShadingArrow()
{
    auto m = NewMesh();
    AddArrowOutline(*m);
    // Shifting before the turn makes the arrow swing around the origin, where the corner has its
    // bend, instead of spinning in place.
    TranslateMesh(*m, -5, -25, 0);
    RotateMesh(*m, Pi / 4);
    return m;
}

std::unique_ptr<vcTLineMesh> Build(int32_t Index)
{
    // An index without a case gets this mesh back empty, not null, so FinishMesh can still be
    // given it.
    auto m = NewMesh();
    switch (Index) {
    case giCube: return Tilted(vcCreateCubeLineMesh(40));
    case giFrustum: return Tilted(vcCreateFrustumLineMesh(10, 10, 10, 50));
    // The angles stored in single precision.
    case giAngle30: return AngleIcon(1.0471975803375244);
    // The turn is the complement of the angle in the name: giAngle30 turns by about 1.0472, which
    // is 60 degrees, giAngle60 by 0.5236, which is 30, and giAngle90 not at all.
    case giAngle45: return AngleIcon(0.7853981852531433);
    case giAngle60: return AngleIcon(0.5235987901687622);
    case giAngle90: return AngleIcon(0);
    case giFreeMove:
        for (const auto& [x, y] : {std::pair{4.0, 0.0}, {3.0, 0.0}, {5.0, -2.0}, {7.0, 0.0}, {6.0, 0.0}})
            m->AddVertex(x, y, 0);
        m->AddLine({0, 1, 2, 3, 4});
        for (const auto& [x, y] : {std::pair{0.0, 4.0}, {0.0, 3.0}, {-2.0, 5.0}, {0.0, 7.0}, {0.0, 6.0}})
            m->AddVertex(x, y, 0);
        m->AddLine({5, 6, 7, 8, 9});
        // Quarter arcs of radius 4 and 6 join the open ends of the two arrowheads, at (4, 0) and
        // (6, 0) and at (0, 4) and (0, 6).
        m->MergeWith(*ArcMesh(4, 0, Pi / 2));
        m->MergeWith(*ArcMesh(6, 0, Pi / 2));
        CenterMesh(*m);
        ScaleMesh(*m, -1.6, -1.6, 1.6);
        return m;
    case giTriangleUp:
    case giTriangleDown:
        AddClosedOutline(*m, {{2, 2}, {8, 2}, {5, 8}});
        CenterMesh(*m);
        // Both triangles share one outline; the upward one is flipped in y, after centring so that
        // it flips about its own middle.
        ScaleMesh(*m, 1, Index == giTriangleUp ? -1 : 1, 1);
        return m;
    case giCrossLarge:
        AddPlusOutline(*m);
        CenterMesh(*m);
        ScaleMesh(*m, 1, 1, 1);
        // Turning the centred plus by 45 degrees makes the cross.
        RotateMesh(*m, -Pi / 4);
        return m;
    case giGrid:
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 5; ++c)
                m->AddVertex(8 * c, 8 * r, 0);
        GridLines(*m, 5);
        PerspectiveGrid(*m, 1.2);
        return m;
    case giClose:
        for (const auto& [x, y] : {std::pair{2.0, 2.0}, {8.0, 2.0}, {8.0, 8.0}, {2.0, 8.0}})
            m->AddVertex(x, y, 0);
        // The four points are the corners of a square, and just its diagonals are drawn.
        m->AddLine(0, 2);
        m->AddLine(1, 3);
        CenterMesh(*m);
        ScaleMesh(*m, 1, 1, 1);
        return m;
    case giArrowUp: return TurnedArrow(Pi, 1.6, false);
    case giArrowDown: return TurnedArrow(0, 1.6, false);
    case giPlus:
        AddPlusOutline(*m);
        CenterMesh(*m);
        ScaleMesh(*m, 1.6, 1.6, 1.6);
        return m;
    case giMinus:
        AddClosedOutline(*m, {{0, 4}, {10, 4}, {10, 6}, {0, 6}});
        CenterMesh(*m);
        ScaleMesh(*m, 1.6, 1.6, 1.6);
        return m;
    case giTriangleOnTrapezoid: return TriangleOnTrapezoid(8.5, 7, 1.5, 7);
    case giNumeral1:
        Strokes(*m, {0});
        ScaleMesh(*m, 0.8, 0.8, 0.8);
        return m;
    case giNumeral2:
        Strokes(*m, {0, 4});
        ScaleMesh(*m, -0.8, 0.8, 0.8);
        return m;
    case giNumeral3:
        Strokes(*m, {0, 4, 8});
        ScaleMesh(*m, -0.8, 0.8, 0.8);
        return m;
    case giNumeral4:
        // The later mirroring in x puts the stroke on the left: it moves from 12 to -9.6, while
        // the V spans -6.4 to 0, so the icon reads IV.
        AddV(*m);
        Strokes(*m, {12});
        ScaleMesh(*m, -0.8, 0.8, 0.8);
        return m;
    case giNumeral5:
        AddV(*m);
        ScaleMesh(*m, -0.8, 0.8, 0.8);
        return m;
    case giPoint:
    case giSmallCircle: return vcCreateCircleLineMesh(3);
    case giEdge:
        m->AddVertex(0, 10, 0);
        m->AddVertex(5, 5, 0);
        m->AddLine(0, 1);
        CenterMesh(*m);
        ScaleMesh(*m, 1.6, 1.6, 1.6);
        return m;
    case giTriangle:
        m->AddVertex(0, 10, 0);
        m->AddVertex(5, 5, 0);
        m->AddVertex(10, 10, 0);
        m->AddLine({0, 1, 2, 0});
        CenterMesh(*m);
        ScaleMesh(*m, 1.6, 1.6, 1.6);
        return m;
    case giBreakline:
        AddArrowOutline(*m);
        // Unlike in AngleIcon, the line is added before the turn and tilts together with the
        // arrow.
        m->AddVertex(-5, 15, 0);
        m->AddVertex(15, 15, 0);
        m->AddLine(-2, -1);
        CenterMesh(*m);
        RotateMesh(*m, Pi / 4);
        CenterMesh(*m);
        ScaleMesh(*m, 0.8, 0.8, 0.8);
        return m;
    case giBoundary: return vcCreateCircleLineMesh(8);
    case giContours:
        for (double r : {4.0, 6.0, 8.0})
            m->MergeWith(*ArcMesh(r, Pi / 4, 3 * Pi / 4));
        CenterMesh(*m);
        ScaleMesh(*m, -1.6, -1.6, 1.6);
        return m;
    case giSurface:
        // Nine vertices at a spacing of 4 span 32 units, the same as the flat grid's five at 8.
        // The height waves between 0 and 2: row 4 has 2 at column 0 and 0 at column 8, while row 0
        // is level at 1.
        for (int32_t r = 0; r < 9; ++r)
            for (int32_t c = 0; c < 9; ++c)
                m->AddVertex(4 * c, 4 * r, 1 - std::cos(r * Pi / 8 + Pi / 2) * std::sin(c * Pi / 8 + Pi / 2));
        GridLines(*m, 9);
        PerspectiveGrid(*m, 1.6);
        return m;
    case giNoShading:
        AddCorner(*m);
        CenterMesh(*m);
        ScaleMesh(*m, 0.8, 0.8, 0.8);
        return m;
    case giFlatShading:
        m = ShadingArrow();
        // The corner is added after ShadingArrow has turned the arrow, so it stays upright.
        AddCorner(*m);
        CenterMesh(*m);
        ScaleMesh(*m, 0.8, 0.8, 0.8);
        return m;
    case giSmoothShading:
        m = ShadingArrow();
        // The arc replaces the sharp corner: moved by (20, -20), it runs from (20, 0) to (0, -20),
        // the corner's two end points.
        m->MergeWith(*ArcMesh(20, Pi / 2, Pi), vcMatrix4Translation(20, -20, 0));
        CenterMesh(*m);
        ScaleMesh(*m, 0.8, 0.8, 0.8);
        return m;
    case giTriangleOnWideTrapezoid: return TriangleOnTrapezoid(10, 10, 0, 10);
    case giArrowLeft: return TurnedArrow(Pi / 2, 1.2, false);
    case giArrowRight: return TurnedArrow(-Pi / 2, 1.2, false);
    case giCheckInCircle:
        m->AddVertex(2.5, 5, 0);
        m->AddVertex(5, 10, 0);
        m->AddVertex(10, 0, 0);
        m->AddLine({0, 1, 2});
        CenterMesh(*m);
        ScaleMesh(*m, 1.2, 1.2, 1.2);
        // The circle is merged after the check mark is centred and scaled, so it keeps its own
        // size and surrounds the mark's middle.
        m->MergeWith(*vcCreateCircleLineMesh(8));
        return m;
    case giCrossInCircle:
        for (const auto& [x, y] : {std::pair{0.0, 5.0}, {10.0, 5.0}, {5.0, 0.0}, {5.0, 10.0}})
            m->AddVertex(x, y, 0);
        m->AddLine(0, 1);
        m->AddLine(2, 3);
        CenterMesh(*m);
        ScaleMesh(*m, 1.2, 1.2, 1.2);
        RotateMesh(*m, -Pi / 4);
        m->MergeWith(*vcCreateCircleLineMesh(8));
        return m;
    default: return m;
    }
}

}  // namespace

void BuildGui2Icons()
{
    // Set ahead of the loop because the arcs and circles are generated inside it.
    vcSetMeshCurveQuality(0.1);
    for (int32_t i = 0; i < Gui2IconCount; ++i) {
        // Building again destroys the previous mesh, so icon pointers taken earlier must be
        // fetched anew.
        Gui2Icons[size_t(i)] = Build(i);
        FinishMesh(*Gui2Icons[size_t(i)]);
    }
}

void FreeGui2Icons()
{
    for (auto& icon : Gui2Icons)
        icon.reset();
}

}  // namespace vialtro
