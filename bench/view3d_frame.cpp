// One frame of a 3D view over a scene object with a 1M-triangle terrain
// (709 x 709 points, rolling heights), 1920 x 1080, in both back ends:
// - software: TGrx3d::Draw (faces only, with the ground grid and planar
//   shadows) into an off-screen context beside the bare immediate-mode draw
//   of the same triangles (vcBegin3 / vcVertex3 / vcEnd3) under the same
//   camera on the same context; counters view_ms, bare_ms, bare_per_view;
// - OpenGL (the view's EGL pbuffer, Mesa's llvmpipe here): TGrx3d::Draw
//   (sky, fog, ground plane, the terrain's texture passes) beside one
//   glDrawElements of the same triangles from buffer objects on the same
//   context, the back faces culled; counters view_ms, peer_ms,
//   peer_per_view;
// - the editing aids: the software frame with the gadgets and the editor
//   panels shown beside the same frame without them, drawn in turn;
//   counters aids_ms, bare_ms (without them), bare_per_aids.
#include "core/program_globals.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/off_screen.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/resources/common_resources.h"
#include "view3d/scene/grx3d.h"
#include "bare_triangles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

using namespace polyra;
using namespace vialtro;

namespace {

constexpr int32_t Side = 709;
constexpr double Spacing = 5;

class TBenchHost : public TVialtro3dHost {
public:
    TTerrainSet Terrains{nullptr};
    TTerrainSet& TerrainSet() override { return Terrains; }
    TTerrain* CurrentTerrain() override { return nullptr; }
    std::string RoadSetName(int32_t) override { return {}; }
    bool IsRoadReadyFor3D(int32_t, std::string&) override { return true; }
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t, const TT3dObject&) override { return nullptr; }
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain&, TT3dRoadModel&, const TProgressCallback&) override
    {
        return nullptr;
    }
    void RegisterT3dObject(TT3dObject&) override { }
    void UnregisterT3dObject(TT3dObject&) override { }
};

double Height(double X, double Z) { return 20 * std::sin(X / 300) * std::cos(Z / 250); }

double Milliseconds(std::chrono::steady_clock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

// The terrain and its scene, made once per benchmark.
struct TBenchScene {
    TBenchHost host;
    std::unique_ptr<TVialtro3d> scene;
    TTerrain* terrain = nullptr;
    TBenchScene()
    {
        BuildGammaTable();
        host.Terrains.Terrains.push_back(std::make_unique<TTerrain>(&host.Terrains));
        TTerrain& t = *host.Terrains.Terrains.back();
        terrain = &t;
        t.Id = 1;
        t.CurrentLayer = t.NewLayer();
        t.PointList.reserve(size_t(Side) * Side);
        for (int32_t j = 0; j < Side; ++j)
            for (int32_t i = 0; i < Side; ++i) {
                TTerrainPoint& p = t.NewPoint();
                p.FX = i * Spacing;
                p.FY = j * Spacing;
                p.FZ = 100 + Height(p.FX, p.FY);
            }
        for (int32_t j = 0; j + 1 < Side; ++j)
            for (int32_t i = 0; i + 1 < Side; ++i) {
                const int32_t a = j * Side + i;
                t.NewTriangle().Points = {a, a + Side, a + 1};
                t.NewTriangle().Points = {a + 1, a + Side, a + Side + 1};
            }
        t.SetVertexOrder();
        t.LinkTriangles();
        t.LinkPointsToTriangles();
        t.GenerateNormals();
        scene = std::make_unique<TVialtro3d>(host);
        scene->AddTerrain(t);
    }
};

// The view over the scene, its first camera looking at the terrain from
// the south, above.
std::unique_ptr<TGrx3d> BenchView(TBenchScene& B, bool Software)
{
    auto view = std::make_unique<TGrx3d>(nullptr, *B.scene);
    view->FUseSoftware = Software;
    view->ViewSettings->TerrainShading->Triangles.Source = TTerrainSetShadingColorSource::csColor;
    TTerrainViewSettings& ts = *view->ViewSettings->T3dObjectViewSettings[0]->Terrain;
    ts.Points = ts.Lines = ts.TriangleEdges = ts.Contours = false;
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(1920, 1080);
    vcSetContext(view->ContextD.get());
    view->GetViewPanelPlacement();
    TCamera& camera = *view->Cameras[0];
    camera.SetViewport(4, 4, 1912, 1072);
    camera.AsFree.Initialized = true;
    camera.AsFree.Position = vcVector3(view->WorldOffset.X + 1770, 900, view->WorldOffset.Z - 300);
    camera.AsFree.Normal = vcVector3Normalize(vcVector3(0, -0.6, 0.8));
    // The first frame builds the streams and the picking index.
    view->Changed = true;
    view->Draw();
    return view;
}

void SoftwareFrame(benchmark::State& State)
{
    TBenchScene b;
    TTerrain& t = *b.terrain;
    std::unique_ptr<TGrx3d> v3 = BenchView(b, true);
    TGrx3d& view = *v3;
    TCamera& camera = *view.Cameras[0];
    const auto& v = t.T3dVertices;
    double viewMs = 0, bareMs = 0;
    int64_t rounds = 0;
    for (auto _ : State) {
        const auto t0 = std::chrono::steady_clock::now();
        view.Changed = true;
        view.Draw();
        const auto t1 = std::chrono::steady_clock::now();
        vcPushState(vcsmViewport);
        vcPushState(vcsmAll);
        vcSetViewportBounds(4, 4, 1912, 1072);
        vcSetClearColor(0);
        vcClearBuffers(3);
        camera.ApplyTransform();
        vcTranslate3(0, view.ElevationSum(), 0);
        vcSetDepthBufferRead(true);
        vcSetDepthBufferWrite(true);
        vcSetColor4f(0.6f, 0.6f, 0.6f, 1);
        vcBegin3(vcpmTriangles3, false);
        for (const TTerrainTriangle& tri : t.TriangleList)
            for (int32_t k : tri.Points) {
                const double* p = v[size_t(k)].Pos;
                vcVertex3(p[0], p[1], p[2]);
            }
        vcEnd3();
        vcPopState();
        vcPopState();
        const auto t2 = std::chrono::steady_clock::now();
        viewMs += Milliseconds(t1 - t0);
        bareMs += Milliseconds(t2 - t1);
        ++rounds;
    }
    if (rounds > 0) {
        State.counters["view_ms"] = viewMs / rounds;
        State.counters["bare_ms"] = bareMs / rounds;
        State.counters["bare_per_view"] = viewMs > 0 ? bareMs / viewMs : 0;
    }
    vcSetContext(nullptr);
}

void OpenGLFrame(benchmark::State& State)
{
    TBenchScene b;
    TTerrain& t = *b.terrain;
    std::unique_ptr<TGrx3d> v3 = BenchView(b, false);
    TGrx3d& view = *v3;
    if (view.UseSoftwareOnly) {
        State.SkipWithError("no OpenGL off-screen context");
        return;
    }
    TCamera& camera = *view.Cameras[0];
    // The peer's buffers: the same vertices and triangles.
    std::vector<float> positions;
    positions.reserve(t.T3dVertices.size() * 3);
    for (const TT3dVertex& v : t.T3dVertices)
        for (int k = 0; k < 3; ++k)
            positions.push_back(float(v.Pos[k]));
    std::vector<uint32_t> indices;
    indices.reserve(t.TriangleList.size() * 3);
    for (const TTerrainTriangle& tri : t.TriangleList)
        for (int32_t k : tri.Points)
            indices.push_back(uint32_t(k));
    auto bare = std::make_unique<bench::TBareTriangles>(positions, indices);
    double viewMs = 0, peerMs = 0;
    int64_t rounds = 0;
    for (auto _ : State) {
        viewMs += bench::FinishedFrameMs(view);
        const auto t1 = std::chrono::steady_clock::now();
        vcGL.glViewport(4, 4, 1912, 1072);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glEnable(GL_DEPTH_TEST);
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glDisable(GL_FOG);
        // The terrain's triangles are clockwise on screen: with the view's
        // culling and the default winding every one of them would be culled
        // and the peer would draw nothing.
        vcGL.glFrontFace(GL_CW);
        camera.ApplyTransform();
        vcPushMatrix3(1);
        vcTranslate3(0, view.ElevationSum(), 0);
        vcGL.glColor4d(0.6, 0.6, 0.6, 1);
        bare->Draw();
        vcGL.glFrontFace(GL_CCW);
        vcPopMatrix3(1);
        vcGL.glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        peerMs += Milliseconds(t2 - t1);
        ++rounds;
    }
    bare.reset();
    // The rendering resources go before the engine does.
    FreeLoadedResources();
    if (rounds > 0) {
        State.counters["view_ms"] = viewMs / rounds;
        State.counters["peer_ms"] = peerMs / rounds;
        State.counters["peer_per_view"] = viewMs > 0 ? peerMs / viewMs : 0;
    }
    vcSetContext(nullptr);
}

}  // namespace

void SoftwareFrameEditorAids(benchmark::State& State)
{
    TBenchScene b;
    std::unique_ptr<TGrx3d> v3 = BenchView(b, true);
    TGrx3d& view = *v3;
    double aidsMs = 0, bareMs = 0;
    int64_t rounds = 0;
    for (auto _ : State) {
        view.ViewSettings->Gui = true;
        const auto t0 = std::chrono::steady_clock::now();
        view.Changed = true;
        view.Draw();
        const auto t1 = std::chrono::steady_clock::now();
        view.ViewSettings->Gui = false;
        view.Changed = true;
        view.Draw();
        const auto t2 = std::chrono::steady_clock::now();
        aidsMs += Milliseconds(t1 - t0);
        bareMs += Milliseconds(t2 - t1);
        ++rounds;
    }
    if (rounds > 0) {
        State.counters["aids_ms"] = aidsMs / rounds;
        State.counters["bare_ms"] = bareMs / rounds;
        State.counters["bare_per_aids"] = aidsMs > 0 ? bareMs / aidsMs : 0;
    }
    vcSetContext(nullptr);
}

BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SoftwareFrameEditorAids)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenGLFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
