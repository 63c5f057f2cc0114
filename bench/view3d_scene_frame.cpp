// One OpenGL frame of the 3D view over the sample's road object (the
// terrain, the road model with its stripes, lines, guard rails, tags and
// lamps, the sky), 1920 x 1080 in the view's EGL pbuffer (Mesa's llvmpipe
// here), from the road survey camera over the road, beside the bare draw
// of the same triangles: the terrain's, the road surface's and the
// stripes' triangles from buffer objects made once, one glDrawElements of
// them all on the same context under the same camera, untextured and
// unlit. Counters view_ms, peer_ms, view_per_peer (the frame's cost in
// bare draws), triangles (of the bare draw).
//
// VIALTRO_BENCH_PICTURE=FILE.bmp writes the view's last frame, to see what
// was drawn; VIALTRO_BENCH_FRAMES asks for another number of frames (a
// count of instructions under callgrind needs only a few).
#include "core/program_settings.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"
#include "terrain/terrain.h"
#include "view3d/resources/common_resources.h"
#include "view3d/road/road_model.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_road_model.h"
#include "visuals/section_stripe.h"
#include "bare_triangles.h"
#include "sample_3d_view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace vialtro;
using namespace polyra;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int32_t Width = 1920, Height = 1080;

// The triangles of the bare draw, in the object's frame as the view keeps
// them (the view raises them by its elevation sum).
struct TBareMesh {
    std::vector<float> Positions;
    std::vector<uint32_t> Indices;
    void Add(const std::vector<float>& P, const std::vector<uint32_t>& I)
    {
        const auto base = uint32_t(Positions.size() / 3);
        Positions.insert(Positions.end(), P.begin(), P.end());
        for (uint32_t i : I)
            Indices.push_back(base + i);
    }
};

TBareMesh SceneTriangles(TT3dObject& Object)
{
    TBareMesh m;
    if (const TTerrain* t = Object.Terrain) {
        std::vector<float> p;
        std::vector<uint32_t> i;
        for (const TT3dVertex& v : t->T3dVertices)
            p.insert(p.end(), {float(v.Pos[0]), float(v.Pos[1]), float(v.Pos[2])});
        for (const TTerrainTriangle& tri : t->TriangleList)
            for (int32_t k : tri.Points)
                i.push_back(uint32_t(k));
        m.Add(p, i);
    }
    if (!Object.HasRoads())
        return m;
    for (int32_t r = 0; r < Object.CSectionListSet->Count(); ++r) {
        auto* road = dynamic_cast<TProjectRoadModel*>(&Object.CSectionListSet->GetCSectionList(r));
        if (!road)
            continue;
        const TCSectionList& L = road->Model();
        std::vector<float> p;
        std::vector<uint32_t> i;
        for (const TT3dRoadVertex& v : L.T3dVertices)
            p.insert(p.end(), {float(v.Pos.X), float(v.Pos.Y), float(v.Pos.Z)});
        for (const TCSectionTriangle& tri : L.CSectionTriangles)
            for (int32_t k : tri.V)
                i.push_back(uint32_t(k));
        m.Add(p, i);
        for (const auto& s : L.Stripes) {
            p.clear();
            i.clear();
            const size_t n = std::min(size_t(std::max(s->VertexCount, 0)), s->Vertices.size());
            for (size_t k = 0; k < n; ++k) {
                const auto& w = s->Vertices[k].World;
                p.insert(p.end(), {float(w.X), float(w.Y), float(w.Z)});
            }
            const size_t live = std::min(size_t(std::max(s->TriangleCount, 0)), s->Triangles.size());
            for (size_t k = 0; k < live; ++k)
                for (int32_t c : s->Triangles[k].Indices)
                    i.push_back(uint32_t(c));
            m.Add(p, i);
        }
    }
    return m;
}

int64_t Frames()
{
    const char* frames = std::getenv("VIALTRO_BENCH_FRAMES");
    const int64_t n = frames ? std::atoll(frames) : 0;
    return n > 0 ? n : 20;
}

void SampleSceneFrame(benchmark::State& State)
{
    const bench::TSampleRoadView sample = bench::OpenSampleRoadView();
    TGrx3d* grx = sample.View;
    if (!grx) {
        State.SkipWithError(sample.Error);
        return;
    }
    TGrx3d& view = *grx;
    view.FUseSoftware = false;
    view.CreateDemonstrationContext(Width, Height);
    if (view.UseSoftwareOnly) {
        State.SkipWithError("no OpenGL off-screen context");
        return;
    }
    view.FUseSoftware = false;
    vcSetContext(view.ContextD.get());
    view.GetViewPanelPlacement();
    TCamera& camera = *view.Cameras[0];
    camera.Mode = cmRoadSurvey;
    camera.AsRoadSurvey.ZoomExtents();
    camera.AsRoadSurvey.SetPosition(150);
    // The first frame builds the streams, the buffers and the picking index.
    view.Changed = true;
    view.Draw();
    vcGL.glFinish();
    if (view.ContextD->GraphicsMode != 1) {
        State.SkipWithError("the view did not draw with OpenGL");
        return;
    }

    TT3dObject& object = *view.CurrentT3dObject();
    const TBareMesh mesh = SceneTriangles(object);
    auto bare = std::make_unique<bench::TBareTriangles>(mesh.Positions, mesh.Indices);
    double viewMs = 0, peerMs = 0;
    int64_t rounds = 0;
    for (auto _ : State) {
        viewMs += bench::FinishedFrameMs(view);
        const auto t1 = std::chrono::steady_clock::now();
        vcPushState(vcsmViewport);
        vcPushState(vcsmMatrix);
        vcGL.glPushAttrib(GL_ALL_ATTRIB_BITS);
        vcGL.glDisable(GL_SCISSOR_TEST);
        vcGL.glViewport(0, 0, Width, Height);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glEnable(GL_DEPTH_TEST);
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glDisable(GL_FOG);
        vcGL.glDisable(GL_BLEND);
        vcGL.glDisable(GL_LIGHTING);
        // The view draws the terrain and the road both ways round.
        vcGL.glDisable(GL_CULL_FACE);
        camera.ApplyTransform();
        vcPushMatrix3(1);
        vcTranslate3(0, view.ElevationSum(), 0);
        vcGL.glColor4d(0.6, 0.6, 0.6, 1);
        bare->Draw();
        vcPopMatrix3(1);
        vcGL.glPopAttrib();
        vcPopState();
        vcPopState();
        vcGL.glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        peerMs += Ms(t2 - t1);
        ++rounds;
    }
    if (const char* file = std::getenv("VIALTRO_BENCH_PICTURE")) {
        view.Changed = true;
        view.Draw();
        if (std::unique_ptr<vcTSurface> picture = view.ReadPicture())
            picture->SaveToFile(file);
    }
    bare.reset();
    // The rendering resources go before the engine that keeps their
    // textures does.
    FreeLoadedResources();
    if (rounds > 0) {
        State.counters["view_ms"] = viewMs / double(rounds);
        State.counters["peer_ms"] = peerMs / double(rounds);
        State.counters["view_per_peer"] = peerMs > 0 ? viewMs / peerMs : 0;
        State.counters["triangles"] = double(mesh.Indices.size() / 3);
    }
    vcSetContext(nullptr);
}
BENCHMARK(SampleSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(Frames());

}  // namespace
