// The paint of a 10 km road in the plan at its extents on a 1920 x 1080
// software context: the filled pavement, shoulders and slopes, the
// side-slope ticks, the vertex polygon, the axis through its curves and 500
// section stations with their lines. The paint runs with its caches kept
// (as between two frames of an unchanged road) and after a recalculation
// of the road (axis vertices, line points and ticks made again), beside
// Qt's raster QPainter drawing the same axis vertices, area outlines and
// ticks through the same transform.
//
// The slope colouring of a 10 km road with 20 m of pavement (200000 root
// cells of 1 m, four levels, a slope that changes its zone every 40 m): the whole build, and its merge of equal neighbours into
// outlines beside GEOS's union of the same sampled cells by colour zone.
#include "bench/thread_clock.h"
#include "engine/state_stack.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "document/project.h"
#include "graphics/layer_view_vars.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/slope_tesselation.h"
#include "document/color_scale.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

using namespace vialtro;

namespace {

using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int Width = 1920, Height = 1080;

// A 10 km road (100 vertices of clothoid groups) with the standard lines,
// a station every 20 m and fill and cut slopes on both sides.
void Build(TRoad& road)
{
    test_road::BuildAccuracyRoad(road, 20261217, 100);
    test_road::PlainLineOptions(road);
    road.Calculate(true);
    const double end = road.EndXth();
    for (int i = 0; i < 500; ++i) {
        TDiaPlace* d = road.AddDiaPlace(std::min(end, i * end / 499));
        d->OdoPlatosLeft = d->OdoPlatosRight = d->OdoUserLeft = d->OdoUserRight = 3.5;
        d->KatPlatosLeft = d->KatPlatosRight = d->KatUserLeft = d->KatUserRight = 4.5;
        d->PranType = (i / 25) % 2 ? 4 : 1;
        d->TexBeginLeft = d->TexBeginRight = 4.5;
        d->TexEndLeft = d->TexEndRight = 8 + (i % 7);
    }
    for (int id : {111, -111})
        road.CalcBegPranesFromSec(id);
    for (int id : {121, -121})
        road.CalcKatalipsiFromSec(id);
    road.PrintOptions.PranhInterval = 2;
    road.ResetPranh();
}

struct TView {
    polyra::vcTOffScreen Off{Width, Height};
    double Scale = 1, Cx = 0, Cy = 0;
    explicit TView(const TRoad& road)
    {
        polyra::vcSetContext(&Off);
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        for (const auto& pi : road.PIList) {
            x1 = std::min(x1, pi->X);
            x2 = std::max(x2, pi->X);
            y1 = std::min(y1, pi->Y);
            y2 = std::max(y2, pi->Y);
        }
        Cx = (x1 + x2) / 2;
        Cy = (y1 + y2) / 2;
        Scale = std::min(Width / (x2 - x1 + 100), Height / (y2 - y1 + 100));
        const double hw = Width / Scale / 2, hh = Height / Scale / 2;
        polyra::vcSetWindow(Cx - hw, Cx + hw, Cy - hh, Cy + hh);
    }
    ~TView() { polyra::vcSetContext(nullptr); }
    QTransform Transform() const
    {
        return QTransform(Scale, 0, 0, -Scale, Width / 2.0 - Cx * Scale, Height / 2.0 + Cy * Scale);
    }
};

// What the painter draws: the same axis vertices, area outlines and ticks.
struct TPeerScene {
    std::vector<QPolygonF> Areas, Axis;
    std::vector<QLineF> Ticks, Sections;
    QPolygonF Polygon;
    int64_t Vertices = 0;
};

TPeerScene PeerScene(TRoad& road)
{
    TPeerScene s;
    const auto area = [&](int a, int b) {
        TDrawPntArray points;
        road.ParLinesToPolygon(false, road.ParLineByID(a), road.ParLineByID(b), points);
        QPolygonF p;
        for (const TDrawPnt& q : points)
            p << QPointF(q.X, q.Y);
        s.Areas.push_back(p);
    };
    area(-51, 51);
    area(-101, -51);
    area(51, 101);
    area(-121, -111);
    area(111, 121);
    for (const auto& run : road.AxisDrawRuns()) {
        QPolygonF p;
        for (const auto& piece : run.Pieces)
            for (const TRealPoint& v : piece.Points)
                p << QPointF(v.xi, v.yi);
        s.Axis.push_back(p);
    }
    for (bool left : {true, false})
        for (size_t i = 0; i < road.PranhTicks(left).size(); i += 3) {
            const auto& t = road.PranhTicks(left)[i];
            s.Ticks.emplace_back(t.X1, t.Y1, t.X2, t.Y2);
        }
    for (const auto& d : road.DiaPlaceList) {
        const double c = d->Azimuth(0, 0) * M_PI / 180;
        s.Sections.emplace_back(d->X + 10 * std::cos(c), d->Y + 10 * std::sin(c), d->X - 10 * std::cos(c),
                                d->Y - 10 * std::sin(c));
    }
    for (const auto& pi : road.PIList)
        s.Polygon << QPointF(pi->X, pi->Y);
    for (const auto& p : s.Areas)
        s.Vertices += p.size();
    for (const auto& p : s.Axis)
        s.Vertices += p.size();
    s.Vertices += static_cast<int64_t>(2 * (s.Ticks.size() + s.Sections.size())) + s.Polygon.size();
    return s;
}

void PeerPaint(QImage& image, const QTransform& t, const TPeerScene& s)
{
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setTransform(t);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(13, 13, 13));
    for (const QPolygonF& a : s.Areas)
        p.drawPolygon(a);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(51, 255, 0, 51), 0));
    p.drawLines(s.Ticks.data(), static_cast<int>(s.Ticks.size()));
    p.setPen(QPen(QColor(255, 153, 0), 0, Qt::DashLine));
    p.drawPolyline(s.Polygon);
    p.setPen(QPen(QColor(255, 255, 255), 0, Qt::DashDotLine));
    for (const QPolygonF& a : s.Axis)
        p.drawPolyline(a);
    p.setPen(QPen(QColor(0, 255, 0, 51), 0));
    p.drawLines(s.Sections.data(), static_cast<int>(s.Sections.size()));
}

// The display switches of a road with its stations' section lines shown.
struct TSwitches {
    TRoadLayerViewVars Vars{nullptr};
    std::function<const TRoadLayerViewVars*(const TRoad&)> Saved = RoadServices().RoadViewSettings;
    TSwitches()
    {
        Vars.SecLinesVisible = true;
        RoadServices().RoadViewSettings = [this](const TRoad&) { return &Vars; };
    }
    ~TSwitches() { RoadServices().RoadViewSettings = Saved; }
};

void Report(benchmark::State& state, double ours, double peer, const TRoad& road, const TPeerScene& scene)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = ours / n;
    state.counters["qpainter_ms"] = peer / n;
    state.counters["engine_per_qpainter"] = peer > 0 ? ours / peer : 0;
    state.counters["stations"] = static_cast<double>(road.DiaPlaceList.size());
    state.counters["ticks"] = static_cast<double>(road.PranhTicks(true).size() + road.PranhTicks(false).size());
    state.counters["peer_vertices"] = static_cast<double>(scene.Vertices);
    if (!road.Calculated)
        state.SkipWithError("the road does not calculate");
}

// The road's paint beside the painter's drawing of the same scene; with
// Recalculated, each paint is the first after the road was recalculated: the
// axis vertices, the lines' drawing points and the ticks are made again (the
// recalculation itself is not timed).
void PaintBesideQPainter(benchmark::State& state, bool Recalculated)
{
    TSwitches switches;
    // A project of its own: its preferences (sampling zones off, as in a
    // new project) and its print scale.
    TProject project;
    TRoad road(&project);
    Build(road);
    TView view(road);
    road.Draw();
    const TPeerScene scene = PeerScene(road);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const QTransform t = view.Transform();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (Recalculated) {
            road.ForgetStationIndex();
            road.ResetPranh();
            for (int i = 0; i < road.ParLinesCount(); ++i)
                road.ParLine(i)->ResetDrawing();
        }
        view.Off.Surface->Fill(0xFF000000u, 1);
        state.ResumeTiming();
        const auto t0 = TClock::now();
        road.Draw();
        const auto t1 = TClock::now();
        PeerPaint(image, t, scene);
        const auto t2 = TClock::now();
        ours += Ms(t1 - t0);
        peer += Ms(t2 - t1);
        benchmark::DoNotOptimize(image.constBits());
    }
    Report(state, ours, peer, road, scene);
}

// The whole paint with every cache kept.
void BM_PaintCachedBesideQPainter(benchmark::State& state) { PaintBesideQPainter(state, false); }
BENCHMARK(BM_PaintCachedBesideQPainter)->Unit(benchmark::kMillisecond);

void BM_PaintAfterRecalculationBesideQPainter(benchmark::State& state) { PaintBesideQPainter(state, true); }
BENCHMARK(BM_PaintAfterRecalculationBesideQPainter)->Unit(benchmark::kMillisecond);

// A slope that changes its zone every 40 m along the road (at a slant, so
// that the borders cross the cells); at the zones' borders the cells split.
double BenchSlope(const TRoad&, double s, double d) { return std::fmod(std::floor((s + 0.3 * d) / 40), 6); }

struct TSlopeRoad {
    TProject Project;
    TRoad Road{&Project};
    std::function<double(const TRoad&, double, double)> Saved = RoadServices().SlopeAtXth;
    TSlopeRoad()
    {
        Project.ColorScales = DefaultColorScales();
        test_road::BuildAccuracyRoad(Road, 20261217, 100);
        test_road::PlainLineOptions(Road);
        Road.Options.PlatosLeft = Road.Options.PlatosRight = 10;
        Road.Options.SlopeMaxSamplingStep = 1;
        Road.Options.SlopeMinSamplingStep = 0.05;
        Road.Options.SlopeColorScaleIndex = 4;
        Road.Calculate(true);
        RoadServices().SlopeAtXth = BenchSlope;
    }
    ~TSlopeRoad() { RoadServices().SlopeAtXth = Saved; }
};

void BM_SlopeColouringBuild(benchmark::State& state)
{
    TSlopeRoad r;
    int64_t cells = 0, roots = 0;
    for (auto _ : state) {
        r.Road.CalcSlopeTesselation();
        cells = r.Road.SlopeTesselation->ValidCellCount();
        roots = r.Road.SlopeTesselation->RootCellCount();
    }
    state.counters["root_cells"] = static_cast<double>(roots);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["levels"] = r.Road.SlopeTesselation ? r.Road.SlopeTesselation->MaxSubdivisionLevel() : 0;
}
BENCHMARK(BM_SlopeColouringBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SlopeMergeBesideGeosUnion(benchmark::State& state)
{
    TSlopeRoad r;
    GEOSContextHandle_t geos = GEOS_init_r();
    double ours = 0, peer = 0;
    int64_t oursCells = 0, peerParts = 0;
    for (auto _ : state) {
        TSlopeTesselation t;
        t.Road = &r.Road;
        t.ColorScale = &r.Project.ColorScales[4];
        t.ChooseSteps();
        t.GetSamplePoints();
        t.Sample(TCellSamplePattern::sp5x, t.MaxSubdivisionLevel());
        // The sampled cells as GEOS polygons, a list per zone.
        std::map<double, std::vector<GEOSGeometry*>> zones;
        for (const auto& cell : t.Cells) {
            if (!cell->Valid)
                continue;
            int32_t v[4];
            cell->GetVertices(v[0], v[1], v[2], v[3]);
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, 5, 2);
            for (unsigned k = 0; k < 5; ++k) {
                const auto& p = t.Vertices[static_cast<size_t>(v[k % 4])].PosT;
                GEOSCoordSeq_setXY_r(geos, seq, k, p.X, p.Y);
            }
            zones[cell->Value].push_back(GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, seq),
                                                                  nullptr, 0));
        }
        const auto t0 = TClock::now();
        t.Merge();
        t.GetBoundaries();
        const auto t1 = TClock::now();
        int64_t parts = 0;
        for (auto& [value, list] : zones) {
            GEOSGeometry* all = GEOSGeom_createCollection_r(geos, GEOS_MULTIPOLYGON, list.data(),
                                                            static_cast<unsigned>(list.size()));
            GEOSGeometry* merged = GEOSUnaryUnion_r(geos, all);
            parts += GEOSGetNumGeometries_r(geos, merged);
            GEOSGeom_destroy_r(geos, merged);
            GEOSGeom_destroy_r(geos, all);
        }
        const auto t2 = TClock::now();
        ours += Ms(t1 - t0);
        peer += Ms(t2 - t1);
        oursCells = t.ValidCellCount();
        peerParts = parts;
    }
    GEOS_finish_r(geos);
    const double n = static_cast<double>(state.iterations());
    state.counters["merge_ms"] = ours / n;
    state.counters["geos_ms"] = peer / n;
    state.counters["merge_per_geos"] = peer > 0 ? ours / peer : 0;
    state.counters["merged_cells"] = static_cast<double>(oursCells);
    state.counters["geos_polygons"] = static_cast<double>(peerParts);
}
BENCHMARK(BM_SlopeMergeBesideGeosUnion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
