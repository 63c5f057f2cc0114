// The software 3D pipeline on the scene of a 3D view: a terrain grid of
// about a million Gouraud-shaded triangles at 1920 x 1080 with a depth
// buffer, drawn as a 3D vertex stream with a still camera (the clip-space
// caches are reused) and with a moving one, and as indexed vcEnd3; beside
// Mesa's llvmpipe (one thread) drawing the same triangles with
// glDrawElements from buffer objects into a pbuffer, timed to glFinish.
#include "engine/current_state.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_3d.h"
#include "engine/immediate_2d.h"
#include "engine/matrices.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"
#include "engine/vertex_stream_3d.h"
#include "engine/viewport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace polyra;

namespace {

constexpr int32_t FrameWidth = 1920, FrameHeight = 1080;
constexpr int32_t Cells = 708;  // 708 x 708 cells, two triangles each: 1,002,528 triangles
constexpr uint32_t Background = 0xFF203040u;

struct TTerrain {
    std::vector<float> X, Y, Z;
    std::vector<uint32_t> Color;  // per grid point
    std::vector<uint32_t> Index;  // three per triangle
};

const TTerrain& Terrain()
{
    static TTerrain t = [] {
        TTerrain r;
        const int32_t n = Cells + 1;
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i) {
                double x = (i - Cells / 2.0) / Cells * 200, z = (j - Cells / 2.0) / Cells * 200;
                double h = 6 * std::sin(x * 0.07) * std::cos(z * 0.05) + 2 * std::sin(x * 0.31 + z * 0.23);
                r.X.push_back(float(x));
                r.Y.push_back(float(h));
                r.Z.push_back(float(z));
                double t = std::clamp((h + 8) / 16, 0.0, 1.0);
                r.Color.push_back(vcPackARGBf(0.25 + 0.6 * t, 0.6 - 0.3 * t, 0.2, 1));
            }
        for (int32_t j = 0; j < Cells; ++j)
            for (int32_t i = 0; i < Cells; ++i) {
                uint32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
                for (uint32_t k : {a, c, b, b, c, d})
                    r.Index.push_back(k);
            }
        return r;
    }();
    return t;
}

int64_t TriangleCount() { return int64_t(Terrain().Index.size() / 3); }

vcTMatrix4 Projection(bool MinusOneToOne)
{
    double a = double(FrameWidth) / FrameHeight, t = 0.45;
    return vcMatrix4Frustum(-t * a, t * a, -t, t, 1, 400, MinusOneToOne);
}

// The camera above the terrain, turned by Angle about its centre.
vcTMatrix4 View(double Angle)
{
    vcTVector3 eye{{{140 * std::sin(Angle), 70, -140 * std::cos(Angle)}}};
    return vcMatrix4LookAt(eye, vcTVector3{{{0, 0, 0}}}, vcTVector3{{{0, 1, 0}}});
}

// A surface of the frame's size with a depth buffer, its viewport current.
struct TSoftwareFrame {
    std::unique_ptr<vcTSurface> Surface;
    TSoftwareFrame()
    {
        vcTViewport* viewport = nullptr;
        vcCreateSurfaceViewport(Surface, FrameWidth, FrameHeight, viewport);
        Surface->CreateDepthBuffer();
        vcSetViewport(viewport);
        vcSetSurfaceShaderOp(1);
        vcSetPolygonShading(true);
        vcResetTransforms3();
        vcLoadProjectionMatrix3(Projection(false), false);
    }
    ~TSoftwareFrame()
    {
        vcSetViewport(nullptr);
        vcResetTransforms3();
    }
};

struct TStreamTerrain {
    vcTVertexAttribute3 Positions{vcvsPos3s};
    vcTVertexAttribute3 Colors{vcvsColor};
    vcTVertexStream3 Stream{vcpmTriangles3};
    TStreamTerrain()
    {
        const TTerrain& t = Terrain();
        for (size_t i = 0; i < t.X.size(); ++i)
            Positions.Pos3s(t.X[i], t.Y[i], t.Z[i]);
        Positions.Finalize();
        for (uint32_t k : t.Index)
            Colors.Color(t.Color[k]);
        Stream.SetPerVertex(t.Index.data(), 4, &Positions);
        Stream.SetPerVertex(&Colors);
    }
};

void StreamFrames(benchmark::State& state, bool Moving)
{
    TSoftwareFrame frame;
    TStreamTerrain terrain;
    double angle = 0.4;
    vcLoadMatrix3(View(angle));
    for (auto _ : state) {
        if (Moving)
            vcLoadMatrix3(View(angle += 0.002));
        frame.Surface->Fill(Background, 3);
        terrain.Stream.Draw(vcaeXY | vcaeZ, 0, int32_t(TriangleCount()));
        benchmark::DoNotOptimize(frame.Surface->PixelBuffer.Offset);
    }
    state.SetItemsProcessed(state.iterations() * TriangleCount());
}

void BM_StreamStillCamera(benchmark::State& state) { StreamFrames(state, false); }
void BM_StreamMovingCamera(benchmark::State& state) { StreamFrames(state, true); }

void BM_IndexedEnd3(benchmark::State& state)
{
    TSoftwareFrame frame;
    const TTerrain& t = Terrain();
    vcBeginVertexArray3();
    for (size_t i = 0; i < t.X.size(); ++i)
        vcArrayVertex3(t.X[i], t.Y[i], t.Z[i]);
    vcEndVertexArray3();
    vcBegin3(vcpmTriangles3, true);
    for (uint32_t k : t.Index) {
        vcSetColor(t.Color[k]);
        vcIndex3(int32_t(k));
    }
    vcLoadMatrix3(View(0.4));
    for (auto _ : state) {
        frame.Surface->Fill(Background, 3);
        vcEnd3();  // the open primitive draws again each time
        benchmark::DoNotOptimize(frame.Surface->PixelBuffer.Offset);
    }
    state.SetItemsProcessed(state.iterations() * TriangleCount());
}

// The same triangles through OpenGL: positions and colours in buffer
// objects, one glDrawElements of 32-bit indices.
void BM_LlvmpipeDrawElements(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "1", 1);
    vcTEGLContext context(FrameWidth, FrameHeight);
    if (!context.MakeCurrent()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const TTerrain& t = Terrain();
    std::vector<float> positions;
    for (size_t i = 0; i < t.X.size(); ++i)
        positions.insert(positions.end(), {t.X[i], t.Y[i], t.Z[i]});
    std::vector<uint8_t> colors;
    for (uint32_t c : t.Color)
        colors.insert(colors.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
    GLuint buffers[3];
    vcGL.glGenBuffers(3, buffers);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * 4), positions.data(), GL_STATIC_DRAW);
    vcGL.glVertexPointer(3, GL_FLOAT, 0, nullptr);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colors.size()), colors.data(), GL_STATIC_DRAW);
    vcGL.glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    vcGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(t.Index.size() * 4), t.Index.data(), GL_STATIC_DRAW);
    vcGL.glEnableClientState(GL_VERTEX_ARRAY);
    vcGL.glEnableClientState(GL_COLOR_ARRAY);
    vcGL.glViewport(0, 0, FrameWidth, FrameHeight);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glShadeModel(GL_SMOOTH);
    vcGL.glClearColor(0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1);
    vcGL.glMatrixMode(GL_PROJECTION);
    vcGL.glLoadMatrixd(&vcTranspose4(Projection(true))[0][0]);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glLoadMatrixd(&vcTranspose4(View(0.4))[0][0]);
    vcGL.glFinish();
    for (auto _ : state) {
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glDrawElements(GL_TRIANGLES, GLsizei(t.Index.size()), GL_UNSIGNED_INT, nullptr);
        vcGL.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * TriangleCount());
    vcGL.glDisableClientState(GL_VERTEX_ARRAY);
    vcGL.glDisableClientState(GL_COLOR_ARRAY);
    vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    vcGL.glDeleteBuffers(3, buffers);
    vcTEGLContext::ReleaseCurrent();
}

}  // namespace

BENCHMARK(BM_LlvmpipeDrawElements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamStillCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamMovingCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexedEnd3)->Unit(benchmark::kMillisecond)->UseRealTime();
