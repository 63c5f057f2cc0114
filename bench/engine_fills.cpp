// Fills and text at the sizes of a full-HD plan view: 10,000 polygons of 50
// vertices hatched, filled solid and filled with a linear gradient, and
// 100,000 characters of text (10,000 labels of ten characters), each drawn
// by the engine and, as near as the two can, by Qt's raster QPainter into a
// QImage of the same size in the same run (Qt hatches with its 8 x 8 pixel
// diagonal brush, the engine with the DIAGONAL pattern of its library at
// 4.5 pixels; both fill even-odd without antialiasing, Qt also by its
// non-zero winding rule, and both draw antialiased
// DejaVu Sans of the same pixel size). Each benchmark reports both times per
// scene and the ratio QPainter / engine.
#include "engine/immediate_2d.h"
#include "engine/polygon_gradient.h"
#include "engine/polygon_pattern.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/viewport.h"

#include "painter_comparison.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace polyra;

namespace {

constexpr int32_t Width = 1920, Height = 1080;
constexpr int32_t PolygonCount = 10000, VertexCount = 50, LabelCount = 10000;
constexpr double TextPixels = 16;

struct TLabel {
    double X, Y;
    std::string Text;
};

// Star-shaped polygons of radius 8 to 40 pixels and labels of ten
// characters, scattered over the surface.
struct TScene {
    std::vector<std::vector<QPointF>> Polygons;
    std::vector<TLabel> Labels;
    TScene()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(0, Width), y(0, Height), unit(0, 1);
        const double pi = std::numbers::pi;
        for (int32_t i = 0; i < PolygonCount; ++i) {
            const double cx = x(random), cy = y(random), r = 8 + 32 * unit(random);
            std::vector<QPointF> p;
            for (int32_t k = 0; k < VertexCount; ++k) {
                const double a = 2 * pi * k / VertexCount, d = r * (0.6 + 0.4 * unit(random));
                p.emplace_back(cx + d * std::cos(a), cy + d * std::sin(a));
            }
            Polygons.push_back(std::move(p));
        }
        for (int32_t i = 0; i < LabelCount; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "KM %03d+%03d", i % 1000, (i * 7) % 1000);
            Labels.push_back({x(random), y(random), text});
        }
    }
};

const TScene& Scene()
{
    static const TScene scene;
    return scene;
}

QGuiApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_engine_fills";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

void EnginePolygons()
{
    for (const std::vector<QPointF>& p : Scene().Polygons) {
        vcBegin(vcpmPolygonFilled);
        for (const QPointF& q : p)
            vcVertex2(q.x(), q.y());
        vcEnd();
    }
}

void EngineHatched()
{
    static vcTPolygonPattern diagonal = [] {
        vcTPolygonPattern p;
        p.AddLine(std::numbers::pi / 4, 0, 0, 0, 3);
        return p;
    }();
    vcSetLineSmoothing(false);
    vcSetPolygonPattern(&diagonal);
    vcSetPolygonPatternScale(1.5);
    EnginePolygons();
    vcSetPolygonPattern(nullptr);
}

void EngineSolid()
{
    vcSetSurfaceShaderOp(1);
    EnginePolygons();
    vcSetSurfaceShaderOp(9);
}

void EngineGradient()
{
    static vcTPolygonGradientLinear gradient = [] {
        vcTPolygonGradientLinear g;
        g.Points = {vcTVector2{{{0, 0}}}, vcTVector2{{{Width, Height}}}};
        g.ColorScale.Add(0, vcColor4(0.1, 0.2, 0.8, 1));
        g.ColorScale.Add(1, vcColor4(1, 0.6, 0.1, 1));
        return g;
    }();
    vcSetSurfaceShaderOp(1);
    vcSetPolygonGradient(&gradient);
    EnginePolygons();
    vcSetPolygonGradient(nullptr);
    vcSetSurfaceShaderOp(9);
}

void EngineText()
{
    vcSetTextFont("DejaVu Sans");
    vcSetTextHeightUnits(1);
    // The engine's font size is in points at 96 pixels per inch.
    vcSetTextHeight(TextPixels * 32 * 72 / 96 / 32);
    for (const TLabel& l : Scene().Labels)
        vcTextOut(l.X, l.Y, l.Text);
}

void QtPolygons(QPainter& P, const QBrush& Brush, Qt::FillRule Rule = Qt::OddEvenFill)
{
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(Qt::NoPen);
    P.setBrush(Brush);
    for (const std::vector<QPointF>& p : Scene().Polygons)
        P.drawPolygon(p.data(), int(p.size()), Rule);
}

void QtText(QPainter& P)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(int(TextPixels));
    P.setFont(font);
    P.setPen(QColor(0x20, 0x30, 0x40));
    for (const TLabel& l : Scene().Labels)
        P.drawText(QPointF(l.X, l.Y), QString::fromStdString(l.Text));
}

template <class E, class Q>
void Compare(benchmark::State& State, E Engine, Q Qt)
{
    Application();
    Scene();
    vialtro::bench::ComparePainters(State, Width, Height, Engine, Qt);
}

const QColor Fill(0x20, 0x30, 0x40);

void BM_HatchedPolygons(benchmark::State& State)
{
    Compare(State, EngineHatched, [](QPainter& P) { QtPolygons(P, QBrush(Fill, Qt::BDiagPattern)); });
}

void BM_SolidPolygons(benchmark::State& State)
{
    Compare(State, EngineSolid, [](QPainter& P) { QtPolygons(P, QBrush(Fill)); });
}

// The star polygons do not cross themselves, so Qt's non-zero winding rule
// fills the pixels of the engine's even-odd rule.
void BM_SolidPolygonsWinding(benchmark::State& State)
{
    Compare(State, EngineSolid, [](QPainter& P) { QtPolygons(P, QBrush(Fill), Qt::WindingFill); });
}

void BM_GradientPolygons(benchmark::State& State)
{
    Compare(State, EngineGradient, [](QPainter& P) {
        QLinearGradient g(0, 0, Width, Height);
        g.setColorAt(0, QColor::fromRgbF(0.1f, 0.2f, 0.8f));
        g.setColorAt(1, QColor::fromRgbF(1, 0.6f, 0.1f));
        QtPolygons(P, QBrush(g));
    });
}

void BM_Text(benchmark::State& State) { Compare(State, EngineText, QtText); }

// One star of 10,000 vertices over the whole surface (its points at the
// edges, its inner corners near the centre): many edges start on the same
// rows, the case of the edge-list scan's activation (over a million
// crossings). Qt's fill takes seconds here, so the star is kept at this size.
const std::vector<QPointF>& Star()
{
    static const std::vector<QPointF> star = [] {
        std::vector<QPointF> p;
        const int32_t n = 10000;
        for (int32_t k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n, r = k % 2 ? 1 : 0.01;
            p.emplace_back(Width / 2.0 + (Width / 2.0 - 1) * r * std::cos(a),
                           Height / 2.0 + (Height / 2.0 - 1) * r * std::sin(a));
        }
        return p;
    }();
    return star;
}

void BM_Star10k(benchmark::State& State)
{
    Compare(
        State,
        [] {
            vcSetSurfaceShaderOp(1);
            vcBegin(vcpmPolygonFilled);
            for (const QPointF& q : Star())
                vcVertex2(q.x(), q.y());
            vcEnd();
            vcSetSurfaceShaderOp(9);
        },
        [](QPainter& P) {
            P.setRenderHint(QPainter::Antialiasing, false);
            P.setPen(Qt::NoPen);
            P.setBrush(QBrush(Fill));
            P.drawPolygon(Star().data(), int(Star().size()), Qt::OddEvenFill);
        });
}

}  // namespace

BENCHMARK(BM_HatchedPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidPolygonsWinding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradientPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Star10k)->Unit(benchmark::kMillisecond);
