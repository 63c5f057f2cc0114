/*
 * Builds and frees the icon table of the gadgets in the 3D scene. BuildGui3Icons walks the icon
 * numbers, BuildOutline picks the recipe for each, and small helpers turn point lists in a 10-unit
 * box into line meshes, which Scaled centres and enlarges. The block arrows also get a fill made
 * from their outline's vertices, so the order of those vertices matters.
 */
#include "visuals/gui3_icons.h"

#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/vector_text.h"
#include "visuals/icon_mesh_steps.h"

#include <numbers>

namespace vialtro {

using namespace polyra;

std::array<TIconImageMesh, IconImageCount> Gui3Icons;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double IconScale = 3.2;

void Scaled(vcTLineMesh& Mesh)
{
    // Centring comes first so that the scaling, and the later turn of icClose, work about the
    // icon's middle.
    CenterMesh(Mesh);
    ScaleMesh(Mesh, IconScale, IconScale, IconScale);
}

// A triangle (three lines) and a small circle left of it.
std::unique_ptr<vcTLineMesh> Ruler(std::initializer_list<std::pair<double, double>> Triangle)
{
    auto m = std::make_unique<vcTLineMesh>();
    AddClosedOutline(*m, Triangle);
    m->MergeWith(*vcCreateCircleLineMesh(1.5), vcMatrix4Translation(3, 5, 0));
    Scaled(*m);
    return m;
}

// An arrowhead and a tick over a ring of three quarters.
std::unique_ptr<vcTLineMesh> Turn(std::initializer_list<std::pair<double, double>> Head, double A1, double A2)
{
    auto m = std::make_unique<vcTLineMesh>();
    for (const auto& [x, y] : Head)
        m->AddVertex(x, y, 0);
    for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {3, 4}, {4, 0}, {5, 6}})
        m->AddLine(a, b);
    const vcTMatrix4 centre = vcMatrix4Translation(5, 5, 0);
    m->MergeWith(*ArcMesh(3, A1, A2), centre);
    m->MergeWith(*ArcMesh(4.5, A1, A2), centre);
    Scaled(*m);
    return m;
}

std::unique_ptr<vcTLineMesh> Lines(std::initializer_list<std::pair<double, double>> Vertices,
                                   std::initializer_list<std::pair<int32_t, int32_t>> Pairs)
{
    auto m = std::make_unique<vcTLineMesh>();
    for (const auto& [x, y] : Vertices)
        m->AddVertex(x, y, 0);
    for (const auto& [a, b] : Pairs)
        m->AddLine(a, b);
    Scaled(*m);
    return m;
}

std::unique_ptr<vcTLineMesh> Closed(std::initializer_list<std::pair<double, double>> Vertices)
{
    auto m = std::make_unique<vcTLineMesh>();
    AddClosedOutline(*m, Vertices);
    Scaled(*m);
    return m;
}

std::unique_ptr<vcTLineMesh> Letter()
{
    // The pushed state keeps the font choice from outlasting this function.
    vcPushState(vcsmRaster);
    vcSetVectorTextFont("Arial", 1, 32);
    auto m = vcVectorTextMeshHeight(1, "A");
    vcPopState();
    // The shift reads Size, so the box has to be computed first. The letter does not go through
    // Scaled, so IconScale has no effect on it.
    m->CalculateBoundingBox();
    TranslateMesh(*m, -m->Size.X / 2, -m->Size.Y / 2, 0);
    return m;
}

std::unique_ptr<vcTLineMesh> BuildOutline(int32_t Image)
{
    switch (Image) {
    // Angle 0 points up and positive angles turn anticlockwise, so Pi / 2 gives left.
    case icArrowLeft: return TurnedArrow(Pi / 2, IconScale, false);
    case icArrowRight: return TurnedArrow(-Pi / 2, IconScale, false);
    case icArrowDown: return TurnedArrow(Pi, IconScale, false);
    case icArrowUp: return TurnedArrow(0, IconScale, false);
    case icArrowLeftThin: return TurnedArrow(Pi / 2, IconScale, true);
    case icArrowRightThin: return TurnedArrow(-Pi / 2, IconScale, true);
    case icArrowDownThin: return TurnedArrow(Pi, IconScale, true);
    case icArrowUpThin: return TurnedArrow(0, IconScale, true);
    case icAlpha: return Letter();
    case icPlus: {
        auto m = std::make_unique<vcTLineMesh>();
        AddPlusOutline(*m);
        Scaled(*m);
        return m;
    }
    case icMinus: return Closed({{0, 4}, {10, 4}, {10, 6}, {0, 6}});
    case icRulerExpand: return Ruler({{6, 1}, {10, 5}, {6, 9}});
    case icRulerContract: return Ruler({{10, 1}, {10, 9}, {6, 5}});
    case icTurnCw:
        return Turn({{8.75, 3}, {10, 5}, {9.5, 5}, {8, 5}, {7.5, 5}, {5, 0.5}, {5, 2}}, 0, 3 * Pi / 2);
    case icTurnCcw:
        return Turn({{1.25, 3}, {2.5, 5}, {2, 5}, {0.5, 5}, {0, 5}, {5, 0.5}, {5, 2}}, 3 * Pi / 2, Pi);
    case icTriangle: return Closed({{1, 2}, {9, 2}, {5, 8}});
    case icMove:
        return Lines({{2, 6}, {6, 2}, {6, 6}, {4, 10}, {10, 4}, {10, 10}}, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}});
    case icRestore: return Closed({{2, 2}, {8, 2}, {8, 8}, {2, 8}});
    // Two overlapping squares share the corner at vertex 5; edges 2-5 and 5-3 belong to both and
    // are drawn once.
    case icResize:
        return Lines({{2, 2}, {6, 2}, {6, 4}, {4, 6}, {2, 6}, {4, 4}, {10, 4}, {10, 10}, {4, 10}},
                     {{0, 1}, {1, 2}, {2, 5}, {5, 3}, {3, 4}, {4, 0}, {2, 6}, {6, 7}, {7, 8}, {8, 3}});
    case icClose: {
        auto m = std::make_unique<vcTLineMesh>();
        AddPlusOutline(*m);
        Scaled(*m);
        RotateMesh(*m, -Pi / 4);
        return m;
    }
    default: return std::make_unique<vcTLineMesh>();
    }
}

// The outline's vertices, in order, triangulated in the x-y plane.
std::unique_ptr<vcTTriangleMesh> FillOf(const vcTLineMesh& Outline)
{
    // The vertices are taken as one polygon and the lines are not consulted, so the outline must
    // be a single loop with its vertices in order.
    auto fill = std::make_unique<vcTTriangleMesh>();
    for (int32_t i = 0; i < Outline.VertexCount; ++i)
        fill->AddVertex(Outline.Vertices[size_t(i)]);
    fill->Tesselate(-1);
    fill->Finalize();
    return fill;
}

}  // namespace

void BuildGui3Icons()
{
    vcSetMeshCurveQuality(0.1);
    for (int32_t i = 0; i < IconImageCount; ++i) {
        TIconImageMesh& entry = Gui3Icons[size_t(i)];
        entry.Outline = BuildOutline(i);
        FinishMesh(*entry.Outline);
        // Read after FinishMesh, when the outline has had its last change.
        entry.Size = entry.Outline->Size;
        // The block arrows are numbers 0 to 3, so this test depends on their staying first in
        // TIconImage. The other entries get a null Fill.
        entry.Fill = i <= icArrowUp ? FillOf(*entry.Outline) : nullptr;
    }
}

void FreeGui3Icons()
{
    for (TIconImageMesh& entry : Gui3Icons) {
        // Only the meshes are released; the entries and their Size remain, and BuildGui3Icons can
        // fill the table again.
        entry.Outline.reset();
        entry.Fill.reset();
    }
}

}  // namespace vialtro
