// The road model's render frame: the rebuild of the software and the
// OpenGL rendering data, the fixed order of the OpenGL passes, the software
// pass and the primitive counters.
#include "view3d/road/road_furniture.h"
#include "view3d/road/road_marking_manager.h"
#include "view3d/road/road_render_view.h"
#include "view3d/tuning/tuning_switches.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/model_3ds.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Surface triangles per leaf of the culling tree.
constexpr int32_t SurfaceTreeLeaf = 64;

}  // namespace

TRoadRenderPasses& RoadRenderPasses()
{
    static TRoadRenderPasses passes = BuiltRoadRenderPasses();
    return passes;
}

// ------------------------------------------------------ rendering data

void TCSectionList::CreateStreamsC() { UpdateStreamsC = false; }

void TCSectionList::CreateStreamsE(TRoadModelView& AGrx)
{
    const TT3dRoadViewSettings& vs = AGrx.RoadViewSettings();
    ProjectPointsDistance();
    GenerateNormalsE(vs.LightingMode == rlSmooth);
    if (vs.Lighting)
        LightE(AGrx.TerrainLightDirection(), AGrx.TerrainLightAmbient());
    UpdateStreamsE = false;
}

void TCSectionList::CreateStreamsR(TRoadModelView& AGrx)
{
    const TRoadRenderPasses& p = RoadRenderPasses();
    GenerateTexCoordsR();
    GenerateStripes();
    if (p.GenerateLines)
        p.GenerateLines(*this);
    GenerateMarkings();
    GenerateGraphs(AGrx);
    if (p.GenerateBarrierRuns)
        p.GenerateBarrierRuns(*this);
    if (p.GenerateTagRuns)
        p.GenerateTagRuns(*this);
    GenerateModels();
    if (p.GenerateCrossSections)
        p.GenerateCrossSections(*this);
    GenerateNormalsR();
    const TRoadModelSkyLight sky = AGrx.SkyLight();
    LightR(sky.Direction, sky.Ambient, sky.Diffuse1, sky.Diffuse2);
    if (p.LightRuns)
        p.LightRuns(*this, sky);
    ProjectPointsDistance();
    // The arrows were clipped against the road coordinates the vertices had
    // before the projection above: they regenerate at their next draw.
    InvalidateMarkings();
    UpdateStreamsR = false;
}

// ----------------------------------------------------------- drawing

void TCSectionList::RenderH(TRoadModelView& AGrx)
{
    const T3dTuningSwitches& sw = T3dSwitches();
    const TRoadRenderPasses& p = RoadRenderPasses();
    const TT3dRoadViewSettings& vs = AGrx.RoadViewSettings();
    CurrentView = &AGrx;
    TT3dDebugPrimitives& counters = T3dDebug().Primitives;
    counters.CrossSectionTriangles = 0;
    counters.BarrierTriangles = 0;
    counters.ModelTriangles = 0;

    if (sw.CrossSectionsCurves)
        RenderCrossSectionCurvesH();
    else
        RenderCrossSectionsH();
    if (sw.StripesVisible && p.Stripes)
        p.Stripes(*this, AGrx);
    if (p.Lines)
        p.Lines(*this, AGrx, sw.LinesVisible, sw.CrossSectionsVisible);
    vcGL.glEnable(GL_TEXTURE_2D);
    const auto pass = [&](bool On, const TRoadRenderPasses::TPass& Pass) {
        if (On && Pass)
            Pass(*this, AGrx);
    };
    pass(sw.MarkingsVisible, p.Markings);
    pass(sw.BarriersVisible, p.Barriers);
    pass(sw.TagsVisible, p.Tags);
    pass(sw.ModelsVisible, p.Models);
    pass(sw.CarVisible, p.Car);
    pass(vs.Visibility.Graph, p.Graphs);
    pass(true, p.VisibilityMarkers);
    pass(vs.Visibility.OnCamera, p.CameraVisibilityMarkers);
    pass(sw.SlopeGraphVisible, p.SlopeGraph);
    GetPrimitiveCounts();
    CurrentView = nullptr;
}

void TCSectionList::RenderS(TRoadModelView& AGrx)
{
    vcPushState(vcsmColor | vcsmPoint);
    RenderCrossSectionsS(AGrx);
    RenderVisibilityMarkersS();
    vcPopState();
}

void TCSectionList::GetPrimitiveCounts()
{
    TT3dDebugPrimitives& counters = T3dDebug().Primitives;
    int32_t stripes = 0;
    for (const auto& s : Stripes)
        stripes += s->TriangleCount;
    counters.StripeTriangles = stripes;
    if (RoadRenderPasses().CountLines) {
        RoadRenderPasses().CountLines(*this);
    } else {
        // No lines are made without the line generation.
        counters.Line2dVertices = counters.Line2dLines = counters.Line2dTriangles = counters.Line3dTriangles = 0;
    }
    int32_t markings = 0;
    for (const auto& m : Markings)
        markings += m->TotalTriangles;
    for (const auto& m : ManagedMarkings)
        if (m->CSectionMarkingNode)
            markings += m->CSectionMarkingNode->TotalTriangles;
    counters.MarkingTriangles = markings;
}

// ------------------------------------------------------------ culling

void TCSectionList::GetVisibility(const std::array<vcTPlane, 6>& Frustum)
{
    if (RoadRenderPasses().RunVisibility)
        RoadRenderPasses().RunVisibility(*this, Frustum);
    for (auto& m : Models) {
        // The finest node's outer sphere, its centimetres in metres; a model
        // without its node is never culled.
        const TNode3ds* node = m->Node3ds[0];
        if (!node) {
            m->Visible = true;
            continue;
        }
        const TBoundingSphere3ds& s = node->BoundingSphere[1];
        const vcTVector3 c = vcMatrix4TransformPoint(m->Transform, s.C);
        m->Visible = vcSphereInFrustum(Frustum, c, s.R * 0.01) != -1;
    }
}

void TCSectionList::BuildSurfaceTree() const
{
    TCSectionSurfaceTree& t = SurfaceTree;
    t.Nodes.clear();
    const int32_t n = int32_t(CSectionTriangles.size());
    const auto sphere = [](TCSectionSurfaceTree::TNode& Node, const vcTVector3& Lo, const vcTVector3& Hi) {
        Node.Center = vcVector3((Lo.X + Hi.X) / 2, (Lo.Y + Hi.Y) / 2, (Lo.Z + Hi.Z) / 2);
        Node.Radius = vcVector3Length(vcVector3Subtract(Hi, Node.Center));
    };
    // Leaves: runs of consecutive triangles; the triangles of one strip of
    // the surface are made together, so a run lies close together.
    std::vector<int32_t> level;
    std::vector<std::pair<vcTVector3, vcTVector3>> boxes;
    for (int32_t first = 0; first < n; first += SurfaceTreeLeaf) {
        const int32_t last = std::min(n, first + SurfaceTreeLeaf);
        vcTVector3 lo = vcVector3(HUGE_VAL, HUGE_VAL, HUGE_VAL), hi = vcVector3(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
        bool finite = true;
        for (int32_t k = first; k < last; ++k)
            for (int32_t v : CSectionTriangles[size_t(k)].V) {
                const vcTVector3& p = T3dVertices[size_t(v)].Pos;
                finite = finite && std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
                for (int c = 0; c < 3; ++c) {
                    lo.Coords[c] = std::min(lo.Coords[c], p.Coords[c]);
                    hi.Coords[c] = std::max(hi.Coords[c], p.Coords[c]);
                }
            }
        TCSectionSurfaceTree::TNode node;
        node.First = first;
        node.Last = last;
        sphere(node, lo, hi);
        // A run with a point that is not finite is never culled.
        if (!finite || !std::isfinite(node.Radius))
            node.Radius = HUGE_VAL;
        level.push_back(int32_t(t.Nodes.size()));
        boxes.emplace_back(lo, hi);
        t.Nodes.push_back(node);
    }
    // Pairs of neighbours up to one root.
    while (level.size() > 1) {
        std::vector<int32_t> up;
        std::vector<std::pair<vcTVector3, vcTVector3>> upBoxes;
        for (size_t i = 0; i < level.size(); i += 2) {
            if (i + 1 == level.size()) {
                up.push_back(level[i]);
                upBoxes.push_back(boxes[i]);
                continue;
            }
            TCSectionSurfaceTree::TNode node;
            const auto& a = t.Nodes[size_t(level[i])];
            const auto& b = t.Nodes[size_t(level[i + 1])];
            node.First = a.First;
            node.Last = b.Last;
            node.Children[0] = level[i];
            node.Children[1] = level[i + 1];
            vcTVector3 lo = boxes[i].first, hi = boxes[i].second;
            for (int c = 0; c < 3; ++c) {
                lo.Coords[c] = std::min(lo.Coords[c], boxes[i + 1].first.Coords[c]);
                hi.Coords[c] = std::max(hi.Coords[c], boxes[i + 1].second.Coords[c]);
            }
            sphere(node, lo, hi);
            if (!std::isfinite(a.Radius) || !std::isfinite(b.Radius) || !std::isfinite(node.Radius))
                node.Radius = HUGE_VAL;
            up.push_back(int32_t(t.Nodes.size()));
            upBoxes.emplace_back(lo, hi);
            t.Nodes.push_back(node);
        }
        level.swap(up);
        boxes.swap(upBoxes);
    }
    t.Valid = true;
}

void TCSectionList::GetVisibleTriangles(std::vector<int32_t>& Result) const
{
    Result.clear();
    if (!CurrentView || CSectionTriangles.empty())
        return;
    if (!SurfaceTree.Valid)
        BuildSurfaceTree();
    const std::array<vcTPlane, 6> planes = CurrentView->FrustumPlanes();
    std::vector<int32_t> stack{int32_t(SurfaceTree.Nodes.size()) - 1};
    // Depth first, the first child first: the triangles come in list order.
    while (!stack.empty()) {
        const auto& node = SurfaceTree.Nodes[size_t(stack.back())];
        stack.pop_back();
        if (std::isfinite(node.Radius) && vcSphereInFrustum(planes, node.Center, node.Radius) == -1)
            continue;
        if (node.Children[0] >= 0) {
            stack.push_back(node.Children[1]);
            stack.push_back(node.Children[0]);
            continue;
        }
        for (int32_t k = node.First; k < node.Last; ++k)
            if (CurrentView->RoadTriangleVisible(k))
                Result.push_back(k);
    }
}

}  // namespace vialtro
