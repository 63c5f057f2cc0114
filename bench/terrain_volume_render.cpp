// A plan frame of a calculated volume of 100,352 prisms (a 227 x 227 column
// grid cut into eight chunks by empty rows and columns): the lit prisms,
// the chunks' white outlines and their labels, drawn by the plan's volume
// renderer on a 1366 x 768 software surface, beside Qt's raster QPainter
// filling the same triangles in the same colours and stroking the same
// loops with the same labels. The prisms' shading is prepared before the
// timed frames, as the renderer keeps it between frames.
#include "plan/terrain_volume_renderer.h"

#include "plan/terrain_set_view_settings.h"
#include "terrain/terrain_volume.h"

#include "engine/colors.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"

#include "painter_comparison.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1366, Height = 768, Columns = 227;
// Pixels per metre: the 226 m grid across the frame's height.
constexpr double Scale = Height / 230.0;

struct TScene {
    TTerrainVolume Volume;
    TTerrainSetViewSettingsVolume Settings;
    TTerrainSetShadingTriangleLighting Lighting;
    TTerrainVolumeRenderer2d Renderer;
    TScene()
    {
        std::vector<TTerrainVolumeColumn>& cols = Volume.Columns;
        for (int32_t j = 0; j < Columns; ++j)
            for (int32_t i = 0; i < Columns; ++i)
                cols.push_back({double(i), double(j), 1 + std::sin(i / 9.0) * std::cos(j / 13.0), 0});
        // Rows and columns 75 and 150 left empty part the grid into chunks.
        const auto gap = [](int32_t k) { return k == 75 || k == 150; };
        TTerrainVolumeClass& c = Volume.Fillings;
        for (int32_t j = 0; j + 1 < Columns; ++j)
            for (int32_t i = 0; i + 1 < Columns; ++i) {
                if (gap(i) || gap(j))
                    continue;
                const int32_t a = j * Columns + i, b = a + 1, d = a + Columns, e = d + 1;
                for (const auto& t : {std::array<int32_t, 3>{a, d, e}, std::array<int32_t, 3>{a, e, b}}) {
                    const TTerrainVolumeColumn &p = cols[size_t(t[0])], &q = cols[size_t(t[1])], &r = cols[size_t(t[2])];
                    TTerrainVolumeTriangle& tr = c.AddTriangle(p.X, p.Y, q.X, q.Y, r.X, r.Y, 0, 0, 0, p.Za, q.Za, r.Za);
                    tr.P1 = t[0], tr.P2 = t[1], tr.P3 = t[2];
                }
            }
        c.PostProcess(cols);
        Volume.Signature.Valid = true;
        Settings.Bind(&Volume);
        Settings.Legend = false;
        Settings.Centroids = false;
    }
    size_t Prisms() const
    {
        size_t n = 0;
        for (const TTerrainVolumeChunk& k : Volume.Fillings.Chunks) n += k.Triangles.size();
        return n;
    }
};

TScene& Scene()
{
    static TScene scene;
    return scene;
}

void EngineFrame()
{
    using namespace polyra;
    TScene& s = Scene();
    vcPushState(vcsmMatrix | vcsmColor);
    vcLoadIdentity();
    vcTranslate(Width / 2.0 - 113 * Scale, Height / 2.0 + 113 * Scale);
    vcScale(Scale, -Scale);
    vcSetTransformation(true);
    s.Renderer.RenderVolume(s.Volume, s.Settings, s.Lighting);
    vcPopState();
}

QPointF Pixel(double X, double Y) { return {Width / 2.0 + (X - 113) * Scale, Height / 2.0 - (Y - 113) * Scale}; }

void QtFrame(QPainter& P)
{
    TScene& s = Scene();
    P.setPen(Qt::NoPen);
    for (int32_t i = 0; i < s.Renderer.TriangleCount(); ++i) {
        const TTerrainVolumeRenderer2dTriangle& t = s.Renderer.GetTriangle(i);
        const QPointF q[3] = {Pixel(t.V[0].X, t.V[0].Y), Pixel(t.V[1].X, t.V[1].Y), Pixel(t.V[2].X, t.V[2].Y)};
        P.setBrush(QColor::fromRgb(t.Color | 0xFF000000u));
        P.drawConvexPolygon(q, 3);
    }
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Qt::white, 1));
    const std::vector<TTerrainVolumeColumn>& cols = s.Volume.Columns;
    QFont font("DejaVu Sans");
    font.setPixelSize(8);
    P.setFont(font);
    for (const TTerrainVolumeChunk& k : s.Volume.Fillings.Chunks) {
        for (const TTerrainVolumeBoundary& b : k.Boundaries) {
            QPolygonF loop;
            for (int32_t p : b.Points) loop << Pixel(cols[size_t(p)].X, cols[size_t(p)].Y);
            P.drawPolygon(loop);
        }
        char text[128];
        std::snprintf(text, sizeof text, "(%s) %.2f m3 (%.2f m2 / %.2f m2)", k.Name.c_str(), k.Volume, k.Surface,
                      k.Area);
        P.drawText(Pixel(k.PositionX, k.PositionY), QString::fromUtf8(text));
    }
}

void BM_TerrainVolumeFrame(benchmark::State& State)
{
    // The painter's text needs the application's fonts; headless without a
    // display.
    static QGuiApplication* app = [] {
        const char* display = std::getenv("DISPLAY");
        if (!std::getenv("QT_QPA_PLATFORM") && !(display && *display))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_terrain_volume_render";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    TScene& s = Scene();
    // The shading prepared once, as the renderer keeps it between frames.
    {
        bench::TEngineTarget prepare(16, 16);
        s.Renderer.RenderVolume(s.Volume, s.Settings, s.Lighting);
    }
    State.counters["prisms"] = double(s.Prisms());
    bench::ComparePainters(State, Width, Height, EngineFrame, QtFrame);
    State.counters["engine_us_per_frame"] = State.counters["engine_ms"] * 1000;
}
BENCHMARK(BM_TerrainVolumeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
