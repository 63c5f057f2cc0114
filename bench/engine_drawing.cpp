// 2D drawing at the sizes of a full-HD plan view: 100,000 lines of widths 1
// to 4, 100,000 filled triangles (opaque, and translucent) and 10,000 arcs,
// each drawn by the engine
// through the immediate mode and, as near as the two can, by Qt's raster
// QPainter into a QImage of the same size (antialiased where the engine
// smooths: the lines of widths 2 to 4 and the arcs). Each benchmark reports
// both times per scene and the ratio QPainter / engine.
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include "painter_comparison.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

using namespace polyra;

namespace {

constexpr int32_t Width = 1920, Height = 1080;
constexpr int32_t LineCount = 100000, TriangleCount = 100000, ArcCount = 10000;

struct TLine {
    double X1, Y1, X2, Y2;
};
struct TTriangle {
    double X[3], Y[3];
    uint32_t Color;
};
struct TArc {
    double X, Y, R, A1, A2;
};

// Segments of 10 to 100 pixels, triangles of up to 40 pixels and arcs of
// radius 5 to 60 pixels, scattered over the surface.
struct TScene {
    std::vector<TLine> Lines;
    std::vector<TTriangle> Triangles;
    std::vector<TArc> Arcs;
    TScene()
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0, Width), y(0, Height), unit(0, 1);
        const double pi = std::numbers::pi;
        for (int32_t i = 0; i < LineCount; ++i) {
            double a = 2 * pi * unit(random), l = 10 + 90 * unit(random), x0 = x(random), y0 = y(random);
            Lines.push_back({x0, y0, x0 + l * std::cos(a), y0 + l * std::sin(a)});
        }
        for (int32_t i = 0; i < TriangleCount; ++i) {
            TTriangle t;
            double cx = x(random), cy = y(random);
            for (int k = 0; k < 3; ++k) {
                t.X[k] = cx + 40 * (unit(random) - 0.5);
                t.Y[k] = cy + 40 * (unit(random) - 0.5);
            }
            t.Color = 0xFF000000u | uint32_t(random() & 0xFFFFFF);
            Triangles.push_back(t);
        }
        for (int32_t i = 0; i < ArcCount; ++i) {
            double a1 = 2 * pi * unit(random);
            Arcs.push_back({x(random), y(random), 5 + 55 * unit(random), a1, a1 + 2 * pi * unit(random)});
        }
    }
};

const TScene& Scene()
{
    static const TScene scene;
    return scene;
}

// Width w: 1 unsmoothed, 2 to 4 the smoothing filters 0 to 2.
void EngineLineWidth(int32_t W)
{
    vcSetLineSmoothing(W > 1);
    if (W > 1)
        vcSetLineFilter(W - 2);
}

void EngineLines()
{
    const std::vector<TLine>& lines = Scene().Lines;
    for (int32_t w = 1; w <= 4; ++w) {
        EngineLineWidth(w);
        vcBegin(vcpmLines);
        for (size_t i = size_t(w - 1); i < lines.size(); i += 4) {
            vcVertex2(lines[i].X1, lines[i].Y1);
            vcVertex2(lines[i].X2, lines[i].Y2);
        }
        vcEnd();
    }
}

// Opaque fills store their colour: the pass-through surface shader, as
// QPainter fills an opaque brush. Translucent fills blend on both sides.
void EngineTriangles(uint32_t Alpha)
{
    vcSetSurfaceShaderOp(Alpha == 0xFF ? 1 : 9);
    vcBeginFormat(vcpmTriangles, vcvfVertex2d | vcvfColor);
    for (const TTriangle& t : Scene().Triangles) {
        vcSetColor((t.Color & 0x00FFFFFFu) | Alpha << 24);
        for (int k = 0; k < 3; ++k)
            vcVertex2(t.X[k], t.Y[k]);
    }
    vcEnd();
    vcSetSurfaceShaderOp(9);
}

void EngineArcs()
{
    EngineLineWidth(3);
    for (const TArc& a : Scene().Arcs)
        vcArc(a.X, a.Y, a.R, a.A1, a.A2, true);
}

void QtLines(QPainter& P)
{
    const std::vector<TLine>& lines = Scene().Lines;
    std::vector<QLineF> group;
    for (int32_t w = 1; w <= 4; ++w) {
        group.clear();
        for (size_t i = size_t(w - 1); i < lines.size(); i += 4)
            group.emplace_back(lines[i].X1, lines[i].Y1, lines[i].X2, lines[i].Y2);
        P.setRenderHint(QPainter::Antialiasing, w > 1);
        P.setPen(QPen(QColor(0x30, 0x40, 0x20), w == 1 ? 0 : w - 1));
        P.drawLines(group.data(), int(group.size()));
    }
}

void QtTriangles(QPainter& P, uint32_t Alpha)
{
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(Qt::NoPen);
    QPointF points[3];
    for (const TTriangle& t : Scene().Triangles) {
        for (int k = 0; k < 3; ++k)
            points[k] = QPointF(t.X[k], t.Y[k]);
        P.setBrush(QColor::fromRgba((t.Color & 0x00FFFFFFu) | Alpha << 24));
        P.drawConvexPolygon(points, 3);
    }
}

void QtArcs(QPainter& P)
{
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(QPen(QColor(0x30, 0x40, 0x20), 1));
    P.setBrush(Qt::NoBrush);
    const double degrees16 = 180.0 / std::numbers::pi * 16;
    for (const TArc& a : Scene().Arcs)
        // Qt counts angles counter-clockwise with y down; the engine too, in
        // pixels with the transformation off, so the arc is mirrored.
        P.drawArc(QRectF(a.X - a.R, a.Y - a.R, 2 * a.R, 2 * a.R), int(-a.A1 * degrees16),
                  int(-(a.A2 - a.A1) * degrees16));
}

template <class E, class Q>
void Compare(benchmark::State& State, E Engine, Q Qt)
{
    Scene();
    vialtro::bench::ComparePainters(State, Width, Height, Engine, Qt);
}

void BM_Lines(benchmark::State& State) { Compare(State, EngineLines, QtLines); }
void BM_Triangles(benchmark::State& State)
{
    Compare(State, [] { EngineTriangles(0xFF); }, [](QPainter& P) { QtTriangles(P, 0xFF); });
}

void BM_TrianglesTranslucent(benchmark::State& State)
{
    Compare(State, [] { EngineTriangles(0x80); }, [](QPainter& P) { QtTriangles(P, 0x80); });
}
void BM_Arcs(benchmark::State& State) { Compare(State, EngineArcs, QtArcs); }

}  // namespace

BENCHMARK(BM_Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrianglesTranslucent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arcs)->Unit(benchmark::kMillisecond);
