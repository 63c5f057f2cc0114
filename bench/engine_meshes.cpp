// Meshes and strokes beside their peers, each pair in the same run, in the
// thread's processor time (the machine may be shared while it runs; the
// drawing in wall time, llvmpipe drawing on threads of its own):
//   Stroke: TThickLine.Compose of a 100,000-point polyline (width 3, miter
//     joins, round caps) beside QPainterPathStroker::createStroke of the
//     same path, medians over the runs; StrokeFreshPages the same with
//     every side writing pages fresh from the system.
//   Finalize: a terrain of 999,698 triangles given as an unwelded soup (three
//     vertices of its own per triangle): Finalize with smoothed normals, then
//     GetEdges(π/4), beside meshoptimizer's vertex remap of the same soup
//     and a plain sum of face normals per vertex; medians over the runs.
// The allocator keeps the memory freed by either side (the process's own
// settings, below): on the shared virtual machine the first touch of a page
// fresh from the system costs some 20 µs, which would otherwise decide the
// comparison by whose blocks the allocator happens to hand back.
//   Draw: that terrain, finalized and lit, drawn at 1920 x 1080 by Render1
//     through the software pipeline, and by Render and through its display
//     list on Mesa's llvmpipe (one thread), beside one glDrawElements of the
//     same welded triangles from buffer objects.
#include "engine/current_state.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/tests/egl_engine_context.h"
#include "engine/thick_line.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "engine/viewport.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

using namespace polyra;

namespace {

constexpr int PointCount = 100000;
constexpr int Cells = 707;  // 707 x 707 squares, two triangles each: 999,698
constexpr int32_t FrameWidth = 1920, FrameHeight = 1080;

using TClock = vialtro::bench::TThreadClock;
using vialtro::bench::ThreadMilliseconds;

// A wandering plan-view polyline: steps of 2 to 10 units turning by up to
// 60 degrees either way.
const std::vector<vcTVector2>& Points()
{
    static const std::vector<vcTVector2> points = [] {
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> step(2, 10), turn(-1.05, 1.05);
        std::vector<vcTVector2> p;
        double x = 0, y = 0, a = 0;
        for (int i = 0; i < PointCount; ++i) {
            p.push_back(vcVector2(x, y));
            a += turn(rng);
            const double s = step(rng);
            x += s * std::cos(a);
            y += s * std::sin(a);
        }
        return p;
    }();
    return points;
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    const size_t n = V.size();
    return n == 0 ? 0 : n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

// Each run strokes with a fresh line, as DrawThickPolyline does, and the
// peer makes a fresh path; what either frees is freed outside the timing.
// FreshPages: before each side the allocator gives its free memory back to
// the system, so that both write pages fresh from it (a long line drawn
// once), instead of memory the process keeps.
template <bool FreshPages>
void Stroke(benchmark::State& State)
{
    QPainterPath path;
    const auto& p = Points();
    path.moveTo(p[0].X, p[0].Y);
    for (size_t i = 1; i < p.size(); ++i)
        path.lineTo(p[i].X, p[i].Y);
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(2);
    stroker.setCapStyle(Qt::RoundCap);
    std::vector<double> engine, qt;
    int32_t triangles = 0;
    for (auto _ : State) {
        if (FreshPages)
            malloc_trim(0);
        auto line = std::make_unique<TThickLine>();
        const auto t0 = TClock::now();
        line->SetWidth(3);
        line->SetJoinStyle(jsMiter);
        line->SetCapStyle(csRound);
        line->Vertices = Points();
        line->Compose();
        benchmark::DoNotOptimize(line->Triangles.data());
        engine.push_back(ThreadMilliseconds(TClock::now() - t0));
        triangles = line->TriangleCount();
        line.reset();
        if (FreshPages)
            malloc_trim(0);
        const auto t1 = TClock::now();
        QPainterPath stroke = stroker.createStroke(path);
        benchmark::DoNotOptimize(stroke.elementCount());
        qt.push_back(ThreadMilliseconds(TClock::now() - t1));
    }
    State.counters["triangles"] = triangles;
    State.counters["engine_ms"] = Median(engine);
    State.counters["qpainter_ms"] = Median(qt);
    State.counters["qpainter_per_engine"] = Median(qt) / Median(engine);
}

// The terrain over 200 x 200 units in x-z, y up, as a soup.
struct TSoup {
    std::vector<vcTVector3> Vertices;  // three per triangle
    std::vector<vcTFace3> Faces;
};

const TSoup& Soup()
{
    static const TSoup soup = [] {
        TSoup s;
        const auto point = [](int I, int J) {
            const double x = (I - Cells / 2.0) / Cells * 200, z = (J - Cells / 2.0) / Cells * 200;
            return vcVector3(x, 6 * std::sin(x * 0.07) * std::cos(z * 0.05) + 2 * std::sin(x * 0.31 + z * 0.23), z);
        };
        vcTFace3 f;
        f.MaterialColor = vcColor4(0.5, 0.6, 0.3, 1);
        f.SmoothingGroups = 1;
        for (int j = 0; j < Cells; ++j)
            for (int i = 0; i < Cells; ++i) {
                const vcTVector3 a = point(i, j), b = point(i + 1, j), c = point(i, j + 1), d = point(i + 1, j + 1);
                for (const auto& t : {std::array{a, c, b}, std::array{b, c, d}}) {
                    const int32_t base = int32_t(s.Vertices.size());
                    s.Vertices.insert(s.Vertices.end(), t.begin(), t.end());
                    f.V[0] = base;
                    f.V[1] = base + 1;
                    f.V[2] = base + 2;
                    for (auto& c4 : f.Colors)
                        c4 = f.MaterialColor;
                    s.Faces.push_back(f);
                }
            }
        return s;
    }();
    return soup;
}

void Fill(vcTTriangleMesh& M)
{
    const TSoup& s = Soup();
    M.Vertices = s.Vertices;
    M.VertexCount = int32_t(s.Vertices.size());
    M.Faces = s.Faces;
    M.FaceCount = int32_t(s.Faces.size());
    M.SmoothNormals = true;
}

void Finalize(benchmark::State& State)
{
    const TSoup& s = Soup();
    std::vector<double> engine, peer;
    int32_t vertices = 0, edges = 0;
    size_t peerVertices = 0;
    for (auto _ : State) {
        vcTTriangleMesh m;
        Fill(m);
        const auto t0 = TClock::now();
        m.Finalize();
        m.GetEdges(std::numbers::pi / 4);
        const auto t1 = TClock::now();
        engine.push_back(ThreadMilliseconds(t1 - t0));
        vertices = m.VertexCount;
        edges = m.EdgeCount;
        // The peer: exact welding by meshoptimizer and normals summed per vertex.
        const size_t n = s.Vertices.size();
        const auto t2 = TClock::now();
        std::vector<unsigned int> remap(n);
        peerVertices = meshopt_generateVertexRemap(remap.data(), nullptr, n, s.Vertices.data(), n, sizeof(vcTVector3));
        std::vector<vcTVector3> welded(peerVertices);
        meshopt_remapVertexBuffer(welded.data(), s.Vertices.data(), n, sizeof(vcTVector3), remap.data());
        std::vector<unsigned int> indices(n);
        meshopt_remapIndexBuffer(indices.data(), nullptr, n, remap.data());
        std::vector<vcTVector3> normals(peerVertices, vcVector3(0, 0, 0));
        for (size_t f = 0; f < n; f += 3) {
            const vcTVector3 &p0 = welded[indices[f]], &p1 = welded[indices[f + 1]], &p2 = welded[indices[f + 2]];
            const vcTVector3 normal =
                vcVector3Normalize(vcVector3Cross(vcVector3Subtract(p1, p0), vcVector3Subtract(p2, p0)));
            for (int k = 0; k < 3; ++k)
                normals[indices[f + size_t(k)]] = vcVector3Add(normals[indices[f + size_t(k)]], normal);
        }
        for (vcTVector3& normal : normals)
            normal = vcVector3SafeNormalize(normal);
        benchmark::DoNotOptimize(normals.data());
        peer.push_back(ThreadMilliseconds(TClock::now() - t2));
    }
    State.counters["vertices"] = vertices;
    State.counters["edges"] = edges;
    State.counters["meshoptimizer_vertices"] = double(peerVertices);
    State.counters["engine_ms"] = Median(engine);
    State.counters["meshoptimizer_ms"] = Median(peer);
    State.counters["meshoptimizer_per_engine"] = Median(peer) / Median(engine);
}

vcTMatrix4 Projection(bool MinusOneToOne)
{
    const double a = double(FrameWidth) / FrameHeight, t = 0.45;
    return vcMatrix4Frustum(-t * a, t * a, -t, t, 1, 400, MinusOneToOne);
}

vcTMatrix4 View() { return vcMatrix4LookAt(vcVector3(56, 70, -130), vcVector3(0, 0, 0), vcVector3(0, 1, 0)); }

// Wall time: llvmpipe draws on threads of its own.
double WallMilliseconds(std::chrono::steady_clock::time_point T0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
}

void Draw(benchmark::State& State)
{
    setenv("LP_NUM_THREADS", "1", 1);
    vcTTriangleMesh m;
    Fill(m);
    m.Finalize();
    m.SetColorsToBlack();
    m.LightAmbient(vcColor4(1, 1, 1, 1), 0.4);
    m.LightDirectional(vcVector3Normalize(vcVector3(0.4, -0.8, 0.4)), vcColor4(1, 1, 1, 1), 0.7);

    // Software: a frame with a depth buffer.
    std::unique_ptr<vcTSurface> surface;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(surface, FrameWidth, FrameHeight, viewport);
    surface->CreateDepthBuffer();

    testing::TEGLEngineContext context(FrameWidth, FrameHeight);
    vcSetContext(&context);
    std::vector<float> positions;
    std::vector<uint8_t> colors(size_t(m.VertexCount) * 4);
    for (int32_t i = 0; i < m.VertexCount; ++i)
        positions.insert(positions.end(), {float(m.Vertices[size_t(i)].X), float(m.Vertices[size_t(i)].Y),
                                           float(m.Vertices[size_t(i)].Z)});
    std::vector<uint32_t> indices;
    for (int32_t f = 0; f < m.FaceCount; ++f)
        for (int k = 0; k < 3; ++k) {
            const vcTFace3& face = m.Faces[size_t(f)];
            indices.push_back(uint32_t(face.V[k]));
            uint8_t* c = &colors[size_t(face.V[k]) * 4];
            c[0] = uint8_t(face.Colors[k].R * 255);
            c[1] = uint8_t(face.Colors[k].G * 255);
            c[2] = uint8_t(face.Colors[k].B * 255);
            c[3] = 255;
        }
    GLuint buffers[3];
    vcGL.glGenBuffers(3, buffers);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * 4), positions.data(), GL_STATIC_DRAW);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colors.size()), colors.data(), GL_STATIC_DRAW);
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    vcGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    vcGL.glViewport(0, 0, FrameWidth, FrameHeight);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glShadeModel(GL_SMOOTH);
    vcGL.glClearColor(0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1);
    vcGL.glMatrixMode(GL_PROJECTION);
    vcGL.glLoadMatrixd(&vcTranspose4(Projection(true))[0][0]);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glLoadMatrixd(&vcTranspose4(View())[0][0]);
    m.GenerateDisplayList();
    vcGL.glFinish();

    double software = 0, render = 0, list = 0, elements = 0;
    for (auto _ : State) {
        // OpenGL: buffer objects, the display list, immediate calls.
        auto t0 = std::chrono::steady_clock::now();
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        vcGL.glVertexPointer(3, GL_FLOAT, 0, nullptr);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        vcGL.glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
        vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
        vcGL.glEnableClientState(GL_VERTEX_ARRAY);
        vcGL.glEnableClientState(GL_COLOR_ARRAY);
        vcGL.glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
        vcGL.glDisableClientState(GL_VERTEX_ARRAY);
        vcGL.glDisableClientState(GL_COLOR_ARRAY);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        vcGL.glFinish();
        elements += WallMilliseconds(t0);
        auto t1 = std::chrono::steady_clock::now();
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glCallList(m.OpenGLListId);
        vcGL.glFinish();
        list += WallMilliseconds(t1);
        auto t2 = std::chrono::steady_clock::now();
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m.Render(vcMeshRenderFlag(vcrfColors) | vcMeshRenderFlag(vcrfNormals));
        vcGL.glFinish();
        render += WallMilliseconds(t2);

        // Software.
        vcTContext* gl = vcCurrentState.Context;
        vcCurrentState.Context = nullptr;
        vcSetViewport(viewport);
        vcSetSurfaceShaderOp(1);
        vcSetPolygonCullMode(0);
        vcResetTransforms3();
        vcLoadProjectionMatrix3(Projection(false), false);
        vcLoadMatrix3(View());
        auto t4 = std::chrono::steady_clock::now();
        surface->Fill(0xFF203040u, 3);
        m.Render1(false);
        benchmark::DoNotOptimize(surface->PixelBuffer.Offset);
        software += WallMilliseconds(t4);
        vcSetViewport(nullptr);
        vcResetTransforms3();
        vcCurrentState.Context = gl;
    }
    m.ReleaseDisplayList();
    vcGL.glDeleteBuffers(3, buffers);
    vcCurrentState.Context = nullptr;
    const double n = double(State.iterations());
    State.counters["triangles"] = m.FaceCount;
    State.counters["gl_elements_ms"] = elements / n;
    State.counters["display_list_ms"] = list / n;
    State.counters["render_ms"] = render / n;
    State.counters["software_ms"] = software / n;
    State.counters["gl_elements_per_display_list"] = elements / list;
    State.counters["gl_elements_per_render"] = elements / render;
    State.counters["gl_elements_per_software"] = elements / software;
}

}  // namespace

BENCHMARK(Stroke<false>)->Name("Stroke")->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(Stroke<true>)->Name("StrokeFreshPages")->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(Finalize)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Draw)->Unit(benchmark::kMillisecond)->Iterations(3);
int main(int argc, char** argv)
{
    // Freed memory stays with the process (see the top).
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
