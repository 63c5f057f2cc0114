// The recalculation of a road with what hangs on its axis, on the 20 km
// test road of 200 vertices (every fifth a basket group): its standard
// lines, 20 user widenings on the carriageway axes and automatic widenings
// on every curve. The preview (lines rebuilt and widenings re-stationed, on
// every mouse move) and the full calculation (automatic widenings
// re-created, stations densified every 20 m) run beside the axis alone
// (every vertex's curve group, the part the core calculation has always
// done), so that the ratios say what the lines and stations add.
//
// The drawing of the lines on the same road: the walk of every line into
// drawing points (reported per km of road), their simplification at the
// print tolerance beside GEOS's Douglas-Peucker simplification of the same
// points at the same tolerance, and the redraw of all lines at the road's
// extents on a 1920 x 1080 software context beside Qt's raster QPainter
// drawing the same simplified points.
#include "bench/geos_simplify_comparison.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/par_line.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace vialtro;

namespace {

void Build(TRoad& road)
{
    test_road::BuildAccuracyRoad(road, 20261217, 200, 5);
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1.5;
    o.SecAxisLeft = o.SecAxisRight = 0.5;
    o.CircLane = 3.5;
    o.VehicleType = 2;
    o.DiaLineStep = o.DiaCurveStep = 20;
    road.AutoDiaPlace = false;
    // The automatic widenings of every curve, made by a full calculation.
    for (int i = 1; i < road.PICount() - 1; ++i)
        road.iPI(i)->AutoDiaplat = true;
    road.Calculate(false);
    for (int k = 0; k < 20; ++k) {
        TDiaplat* d = road.NewDiaplat(k % 2 ? 240 : -240, 500.0 + 1000.0 * k, 0.5, 30, 5, 5, k % 5, nullptr);
        d->CalcDiaplatRest();
    }
    road.DiaplatChanged();
}

void Counters(benchmark::State& state, const TRoad& road)
{
    state.counters["vertices"] = road.PICount();
    state.counters["widenings"] = static_cast<double>(road.DiaplatList.size());
    state.counters["invalid"] = road.InvalidDiaplatsCount();
    state.counters["lines"] = road.ParLinesCount();
    state.counters["stations"] = static_cast<double>(road.DiaPlaceList.size());
    if (!road.Calculated)
        state.SkipWithError("the road does not calculate");
}

void BM_AxisAlone(benchmark::State& state)
{
    TRoad road;
    Build(road);
    for (auto _ : state) {
        road.CheckSlavery();
        for (int i = 0; i < road.PICount(); ++i) {
            road.CalculateKorGeneral(i);
            TRoadPI* pi = road.iPI(i);
            if (pi->KorType == KorClassic)
                road.CalculateKorClassic(i);
            else if (pi->KorType == KorKanistr)
                road.CalculateKorKanistr(i);
        }
        benchmark::DoNotOptimize(road.iPI(-1)->KKiloPos);
    }
    Counters(state, road);
}
BENCHMARK(BM_AxisAlone)->Unit(benchmark::kMicrosecond);

void BM_CalculatePreviewWithLinesAndWidenings(benchmark::State& state)
{
    TRoad road;
    Build(road);
    TRoadPI& pi = *road.iPI(100);
    double step = 0.05;
    for (auto _ : state) {
        pi.X += step;
        step = -step;
        road.Calculate(true);
        benchmark::DoNotOptimize(road.Calculated);
    }
    Counters(state, road);
}
BENCHMARK(BM_CalculatePreviewWithLinesAndWidenings)->Unit(benchmark::kMicrosecond);

void BM_CalculateFullDensifiedEvery20m(benchmark::State& state)
{
    TRoad road;
    Build(road);
    road.AutoDiaPlace = true;
    for (auto _ : state) {
        road.Calculate(false);
        benchmark::DoNotOptimize(road.Calculated);
    }
    Counters(state, road);
}
BENCHMARK(BM_CalculateFullDensifiedEvery20m)->Unit(benchmark::kMicrosecond);

void BM_CalculateParlines(benchmark::State& state)
{
    TRoad road;
    Build(road);
    for (auto _ : state) {
        road.CalculateParlines();
        benchmark::DoNotOptimize(road.ParLinesCount());
    }
    Counters(state, road);
}
BENCHMARK(BM_CalculateParlines)->Unit(benchmark::kMicrosecond);


double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every line of the road walked into drawing points again.
void BM_FillForDrawAllLines(benchmark::State& state)
{
    TRoad road;
    Build(road);
    int64_t points = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        points = 0;
        for (int i = 0; i < road.ParLinesCount(); ++i) {
            TParLine& line = *road.ParLine(i);
            line.ResetDrawing();
            line.PrnLod = true;
            line.FillForDraw();
            points += line.DrawPntCount;
        }
        total += Ms(std::chrono::steady_clock::now() - t0);
        benchmark::DoNotOptimize(points);
    }
    const double km = road.EndXth() / 1000;
    state.counters["km"] = km;
    state.counters["draw_points"] = static_cast<double>(points);
    state.counters["ms_per_km"] = total / static_cast<double>(state.iterations()) / km;
    Counters(state, road);
}
BENCHMARK(BM_FillForDrawAllLines)->Unit(benchmark::kMillisecond);

// The simplification of every line's drawing points at the print tolerance
// (0.125 m at 1:1000) beside GEOS simplifying the same points (as line
// strings made before the timing) at the same tolerance.
void BM_BuildLodPointsBesideGeosDouglasPeucker(benchmark::State& state)
{
    TRoad road;
    Build(road);
    const double tolerance = 1000.0 / 100 * 0.5 / 40;
    GEOSContextHandle_t geos = GEOS_init_r();
    std::vector<TParLine*> lines;
    std::vector<GEOSGeometry*> strings;
    for (int i = 0; i < road.ParLinesCount(); ++i) {
        TParLine& line = *road.ParLine(i);
        line.PrnLod = true;
        line.FillForDraw();
        if (line.DrawPntCount < 2)
            continue;
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(line.DrawPntCount), 2);
        for (int k = 0; k < line.DrawPntCount; ++k) {
            const TDrawPnt& p = line.DrawPnt[static_cast<size_t>(k)];
            GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(k), p.X, p.Y);
        }
        lines.push_back(&line);
        strings.push_back(GEOSGeom_createLineString_r(geos, seq));
    }
    double ours = 0, peer = 0;
    int64_t oursPoints = 0, peerPoints = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        oursPoints = 0;
        for (TParLine* line : lines) {
            line->BuildLodPoints();
            oursPoints += line->LodPntCount;
        }
        const auto t1 = std::chrono::steady_clock::now();
        peerPoints = GeosSimplifiedPoints(geos, strings, tolerance);
        const auto t2 = std::chrono::steady_clock::now();
        ours += Ms(t1 - t0);
        peer += Ms(t2 - t1);
        benchmark::DoNotOptimize(oursPoints);
    }
    FinishGeosLines(geos, strings);
    CountBesideGeos(state, ours, peer, oursPoints, peerPoints);
}
BENCHMARK(BM_BuildLodPointsBesideGeosDouglasPeucker)->Unit(benchmark::kMillisecond);

// Every line drawn at the road's extents (the drawing points made and
// simplified once, as between two frames of an unchanged road) beside
// QPainter drawing the same simplified runs through the same transform.
void BM_RedrawAtExtentsBesideQPainter(benchmark::State& state)
{
    TRoad road;
    Build(road);
    constexpr int Width = 1920, Height = 1080;
    polyra::vcTOffScreen off(Width, Height);
    polyra::vcSetContext(&off);
    // The road's extents, widened to the picture's proportions.
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const auto& pi : road.PIList) {
        x1 = std::min(x1, pi->X);
        x2 = std::max(x2, pi->X);
        y1 = std::min(y1, pi->Y);
        y2 = std::max(y2, pi->Y);
    }
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const double scale = std::min(Width / (x2 - x1 + 100), Height / (y2 - y1 + 100));
    const double hw = Width / scale / 2, hh = Height / scale / 2;
    polyra::vcSetWindow(cx - hw, cx + hw, cy - hh, cy + hh);
    for (int i = 0; i < road.ParLinesCount(); ++i)
        road.ParLine(i)->Draw();
    // The runs the lines drew, for the painter.
    std::vector<QPolygonF> runs;
    int64_t vertices = 0;
    for (int i = 0; i < road.ParLinesCount(); ++i) {
        const TParLine& line = *road.ParLine(i);
        if (line.ID == 0 || std::abs(line.ID) == 200 || line.HiddenByUserEdge() || line.DrawPntCount < 2)
            continue;
        QPolygonF run;
        for (int k = 0; k < line.LodPntCount; ++k) {
            const TDrawPnt& p = line.LodPnt[static_cast<size_t>(k)];
            if (!p.PenUp || !run.isEmpty())
                run << QPointF(p.X, p.Y);
            if (p.PenUp && !run.isEmpty()) {
                runs.push_back(run);
                run.clear();
            }
        }
        if (run.size() > 1)
            runs.push_back(run);
    }
    for (const QPolygonF& r : runs)
        vertices += r.size();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const QTransform t(scale, 0, 0, -scale, Width / 2.0 - cx * scale, Height / 2.0 + cy * scale);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        off.Surface->Fill(0xFF000000u, 1);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < road.ParLinesCount(); ++i)
            road.ParLine(i)->Draw();
        const auto t1 = std::chrono::steady_clock::now();
        image.fill(Qt::black);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setTransform(t);
            p.setPen(QPen(QColor(255, 255, 255), 0));
            for (const QPolygonF& r : runs)
                p.drawPolyline(r);
        }
        const auto t2 = std::chrono::steady_clock::now();
        ours += Ms(t1 - t0);
        peer += Ms(t2 - t1);
        benchmark::DoNotOptimize(image.constBits());
    }
    polyra::vcSetContext(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = ours / n;
    state.counters["qpainter_ms"] = peer / n;
    state.counters["engine_per_qpainter"] = peer > 0 ? ours / peer : 0;
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_RedrawAtExtentsBesideQPainter)->Unit(benchmark::kMillisecond);

}  // namespace
