// The road model's rendering data and surface on a 10 km road (a section
// every 10 m with 60 points each, about 1.2e5 surface triangles, all of
// asphalt):
//   (a) the whole rebuild of the OpenGL rendering data;
//   (b) 2,000 road markings clipped against the asphalt triangles, beside
//       GEOS intersecting each marking's rectangle with the triangles its
//       STR tree finds under the rectangle;
//   (c) the OpenGL surface pass under Mesa's llvmpipe (EGL pbuffer), beside
//       one glDrawArrays of the same coloured, textured triangles from
//       buffer objects.
// Ratios: geos_per_clip = GEOS time / ours (goal >= 2), vbo_per_pass =
// buffer draw time / ours (goal >= 0.5). OpenGL times are wall times with
// glFinish (llvmpipe renders on threads of its own).
#include "bench/geos_asphalt_tree.h"
#include "bench/thread_clock.h"
#include "engine/state_stack.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/tests/egl_engine_context.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "view3d/road/road_furniture.h"
#include "view3d/road/road_render_view.h"
#include "view3d/road/tests/road_model_test_support.h"
#include "view3d/tuning/tuning_switches.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace vialtro;
using namespace polyra;
using TClock = bench::TThreadClock;
// Converts time from the thread clock, which suits the rebuild and clipping cases; the OpenGL case
// uses WallMs instead, since a clock of this thread would miss the work of the renderer's own
// threads.
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }
double WallMs(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// 1001 sections leave 1000 gaps of 10 m, and 60 points leave 59 strips across, so the surface has
// 1000 * 59 * 2 = 118,000 triangles.
constexpr int Sections = 1001;
constexpr int Points = 60;
constexpr int Markings = 2000;

struct TYUpSpace : TRoadModelObjectSpace {
    // Swaps the last two axes so that height becomes Y, and lowers it by 90: (3, 500, 100) becomes
    // (3, 10, 500). The eye position, the light direction and the up vector in this benchmark are
    // all given in this swapped space.
    vcTVector3 TransformVector(const vcTVector3& V) const override { return vcVector3(V.X, V.Z - 90, V.Y); }
};

testing_road::TTestRoad MakeRoad()
{
    testing_road::TTestRoad road;
    for (int i = 0; i < Sections; ++i) {
        std::vector<std::tuple<double, double, int32_t>> p;
        for (int k = 0; k < Points; ++k) {
            // Offsets run from -15 (k = 0) to exactly 15 (k = 59) in steps of about 0.51 m, hence
            // the division by Points - 1.
            const double dx = -15 + 30.0 * k / (Points - 1);
            // The road climbs 1 cm per section, and its crossfall swings with the sine: near i =
            // 157 the edges stand 0.3 m above the middle, near i = 471 as much below it. The last
            // value alternates between 6 and 8, the two catalogue keys filled in below, so
            // neighbouring points carry different surfaces.
            p.emplace_back(dx, 100 + 0.01 * i + 0.02 * std::fabs(dx) * std::sin(0.01 * i), 6 + 2 * (k % 2));
        }
        road.AddSection(10.0 * i, p, Points / 2);
    }
    // Both works asphalt.
    road.Catalogue[6] = {6, "asphalt", 0x404040};
    // Key 8 carries 6 as its first value, just as key 6 does; the two entries differ only in name
    // and colour.
    road.Catalogue[8] = {6, "asphalt 2", 0x505050};
    return road;
}

class TBenchView : public TRoadModelView {
public:
    TT3dRoadViewSettings Settings;
    // The direction points downwards in the Y-up space and is 0.995 long, close to a unit vector.
    TRoadModelSkyLight Sky{{1, 0.95, 0.85}, vcVector3(0.3, -0.9, 0.3), 0.35, 0.55, 0.1};
    // The OpenGL case builds its modelview matrix from this same point, so the view the model asks
    // and the matrices agree on where the eye is.
    vcTVector3 Eye = vcVector3(-20, 30, -40);
    const TT3dRoadViewSettings& RoadViewSettings() const override { return Settings; }
    TGrxRenderingMode RenderingMode() const override { return TGrxRenderingMode::rmDefault; }
    TRoadModelSkyLight SkyLight() const override { return Sky; }
    vcTVector3 EyePosition() const override { return Eye; }
    std::array<vcTPlane, 6> FrustumPlanes() const override { return {}; }  // everything inside
    bool RoadTriangleVisible(int32_t) const override { return true; }
    // Gives the same answer for every texture name, but still has to set Scale, which the caller
    // receives by reference.
    int32_t TextureId(const std::string&, double& Scale) const override
    {
        Scale = 1;
        return -1;
    }
    vcTVector3 TerrainLightDirection() const override { return Sky.Direction; }
    double TerrainLightAmbient() const override { return 0.4; }
    const TColorScale* VisibilityColorScale() const override { return nullptr; }
};

// Model holds the addresses of Road and Space, so both must be declared before it: members are
// constructed in this order and destroyed in reverse. A copied or moved object would still point
// into the old one, so each benchmark keeps its own in place as a local.
struct TBuiltModel {
    testing_road::TTestRoad Road = MakeRoad();
    TYUpSpace Space;
    TCSectionList Model{&Road, &Space};
    TBuiltModel()
    {
        testing_road::Build(Model);
        Model.ProjectPointsDistance();
    }
};

void BM_RoadCreateStreamsR(benchmark::State& state)
{
    // Building the road and its model stays outside the loop; each round calls only
    // CreateStreamsR, again on the same model.
    TBuiltModel m;
    TBenchView view;
    TClock::duration total{};
    int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        m.Model.CreateStreamsR(view);
        total += TClock::now() - t0;
        ++runs;
    }
    // The mean per round; the lower bound of 1 keeps the division defined when no round ran.
    state.counters["rebuild_ms"] = Ms(total) / double(std::max<int64_t>(runs, 1));
    state.counters["triangles"] = double(m.Model.CSectionTriangles.size());
    state.counters["stripes"] = double(m.Model.Stripes.size());
    state.counters["arrows"] = double(m.Model.Markings.size());
}
BENCHMARK(BM_RoadCreateStreamsR)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RoadMarkingClipping(benchmark::State& state)
{
    TBuiltModel m;
    // Both switches have to be set before the first GenerateArrowSign call below, whose path they
    // select.
    T3dSwitches().MarkingsClipping = true;
    T3dSwitches().MarkingsTextureBased = false;
    // The fixed seed repeats the same placements from run to run, and both sides work through the
    // one list. Lateral offsets within 12 m keep each marking's position on the road, which
    // reaches 15 m to either side.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> lateral(-12, 12), station(5, 9990), angle(-3.2, 3.2);
    struct TPlaced {
        vcTVector2 Position;
        double Angle;
    };
    std::vector<TPlaced> placed;
    for (int i = 0; i < Markings; ++i)
        placed.push_back({vcVector2(lateral(rng), station(rng)), angle(rng)});

    // GEOS: the asphalt triangles in the road plane, in an STR tree.
    const bench::TGeosAsphaltTree tree(m.Model);

    // The tree is already built here, so the GEOS total covers queries and intersections but not
    // indexing.
    TClock::duration ours{}, peer{};
    int64_t runs = 0;
    int64_t ourTriangles = 0, peerPieces = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        // Restarted each round, so the reported count is that of one pass over the markings and
        // not a sum over the rounds.
        ourTriangles = 0;
        for (const TPlaced& p : placed) {
            auto node = m.Model.GenerateArrowSign(p.Position, p.Angle, vcTColor4{1, 1, 1, 0.6});
            ourTriangles += node->TotalTriangles;
        }
        auto t1 = TClock::now();
        peerPieces = 0;
        for (const TPlaced& p : placed) {
            // The same rectangle: origin (0.25, 1.8), size (0.5, 3.6).
            const vcTMatrix3 t = vcMatrix3Multiply(
                vcMatrix3Multiply(vcMatrix3TranslationV(p.Position), vcMatrix3Rotation(p.Angle)),
                vcMatrix3Translation(0.25, 1.8));
            // The first corner is repeated at the end because GEOS accepts a polygon ring only
            // when it is closed. The matrix product above applies its rightmost factor first:
            // offset, then rotation, then the move to the marking's position.
            const vcTVector2 c[5] = {vcVector2(0, 0), vcVector2(0.5, 0), vcVector2(0.5, 3.6), vcVector2(0, 3.6),
                                     vcVector2(0, 0)};
            vcTVector2 ring[5];
            for (unsigned k = 0; k < 5; ++k)
                ring[k] = vcMatrix3TransformPoint2(t, c[k]);
            peerPieces += tree.Pieces(ring, 5);
        }
        auto t2 = TClock::now();
        ours += t1 - t0;
        peer += t2 - t1;
        ++runs;
    }
    const double k = double(std::max<int64_t>(runs, 1));
    state.counters["clip_ms"] = Ms(ours) / k;
    state.counters["geos_ms"] = Ms(peer) / k;
    // Both totals cover the same rounds, so their quotient needs no averaging: 30 ms for ours and
    // 75 ms for GEOS give 2.5, which meets the goal of 2.
    state.counters["geos_per_clip"] = Ms(ours) > 0 ? Ms(peer) / Ms(ours) : 0;
    state.counters["marking_triangles"] = double(ourTriangles);
    state.counters["geos_pieces"] = double(peerPieces);
}
BENCHMARK(BM_RoadMarkingClipping)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RoadSurfacePassOpenGL(benchmark::State& state)
{
    TBuiltModel m;
    TBenchView view;
    // Texture coordinates and light intensities must be in the triangles before the loop below
    // copies them; otherwise the buffers would not hold what the model's own pass draws.
    m.Model.GenerateTexCoordsR();
    m.Model.GenerateNormalsR();
    m.Model.LightR(view.Sky.Direction, view.Sky.Ambient, view.Sky.Diffuse1, view.Sky.Diffuse2);
    T3dSwitches().CrossSectionsVariation = 0;
    constexpr int32_t W = 320, H = 240;
    // The context has to exist and be set before the first vcGL call.
    testing::TEGLEngineContext context(W, H);
    vcSetContext(&context);
    // The same triangles, colours and texture coordinates in buffers.
    std::vector<float> positions, colours, tex;
    for (const TCSectionTriangle& t : m.Model.CSectionTriangles)
        for (int j = 0; j < 3; ++j) {
            // Corners are written out per triangle without sharing, because colour and texture
            // coordinates belong to the triangle's corner and not to the vertex. This makes three
            // vertices a triangle, about 354,000 in all.
            const vcTVector3& p = m.Model.T3dVertices[size_t(t.V[j])].Pos;
            positions.insert(positions.end(), {float(p.X), float(p.Y), float(p.Z)});
            const float i = float(t.IntensitiesR[j]);
            colours.insert(colours.end(), {i, i, i, 1});
            tex.insert(tex.end(), {float(t.TexCoords[j].X), float(t.TexCoords[j].Y)});
        }
    GLuint buffers[3];
    vcGL.glGenBuffers(3, buffers);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Sizes are in bytes, four to a float.
    vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * 4), positions.data(), GL_STATIC_DRAW);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colours.size() * 4), colours.data(), GL_STATIC_DRAW);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tex.size() * 4), tex.data(), GL_STATIC_DRAW);
    // With a buffer still bound, later pointer calls would read client memory addresses as offsets
    // into it.
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    vcGL.glViewport(0, 0, W, H);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glEnable(GL_BLEND);
    vcGL.glMatrixMode(GL_PROJECTION);
    const double a = double(W) / H;
    // OpenGL reads matrices column by column, hence the transpose; the temporary lives until the
    // call returns. With a = 1.33 the near plane spans 1.33 by 1, and the far plane at 12,000 lies
    // beyond the road's end, some 10,040 from the eye.
    vcGL.glLoadMatrixd(&vcTranspose4(vcMatrix4Frustum(-0.5 * a, 0.5 * a, -0.5, 0.5, 1, 12000, true))[0][0]);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glLoadMatrixd(
        &vcTranspose4(vcMatrix4LookAt(view.Eye, vcVector3(0, 0, 300), vcVector3(0, 1, 0)))[0][0]);
    // Waits for the uploads to complete, so that the first timed pass does not pay for them.
    vcGL.glFinish();
    double pass = 0, draw = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m.Model.CurrentView = &view;
        m.Model.RenderCrossSectionsH();
        // Without this wait the clock would stop once the commands were submitted, before the
        // pixels were drawn.
        vcGL.glFinish();
        pass += WallMs(t0);
        auto t1 = std::chrono::steady_clock::now();
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Each pointer call records the buffer bound at that moment, so every bind must come just
        // before its pointer; nullptr then means offset 0.
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        vcGL.glVertexPointer(3, GL_FLOAT, 0, nullptr);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        vcGL.glColorPointer(4, GL_FLOAT, 0, nullptr);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
        vcGL.glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        vcGL.glEnableClientState(GL_VERTEX_ARRAY);
        vcGL.glEnableClientState(GL_COLOR_ARRAY);
        vcGL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        vcGL.glDrawArrays(GL_TRIANGLES, 0, GLsizei(positions.size() / 3));
        // Arrays and binding are put back so that the model's pass in the next round does not
        // start with this draw's state.
        vcGL.glDisableClientState(GL_VERTEX_ARRAY);
        vcGL.glDisableClientState(GL_COLOR_ARRAY);
        vcGL.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        vcGL.glFinish();
        draw += WallMs(t1);
        ++runs;
    }
    // Deleting the buffers needs the context still set; it is unset afterwards, before the local
    // object is destroyed.
    vcGL.glDeleteBuffers(3, buffers);
    vcSetContext(nullptr);
    const double k = double(std::max<int64_t>(runs, 1));
    state.counters["pass_ms"] = pass / k;
    state.counters["vbo_ms"] = draw / k;
    // Above 1 our pass is the faster: 40 ms for the pass and 30 ms for the buffer draw give 0.75,
    // within the goal of 0.5.
    state.counters["vbo_per_pass"] = pass > 0 ? draw / pass : 0;
    state.counters["triangles"] = double(m.Model.CSectionTriangles.size());
}
BENCHMARK(BM_RoadSurfacePassOpenGL)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
