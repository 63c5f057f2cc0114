// 25 work lines (trenches and slopes a dozen points long) trimmed to a
// 400-point ground line, the areas between each and the ground made and
// each joined into it as a closed shape, beside GEOS noding the same two
// lines, polygonizing them and measuring the faces, in the same run.
#include "bench/thread_clock.h"
#include "sections/curve.h"
#include "sections/curve_areas.h"
#include "sections/curve_join.h"
#include "sections/diatomh.h"
#include "sections/trim_to_curve.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace vialtro;
using vialtro::bench::ThreadMilliseconds;
using vialtro::bench::TThreadClock;

namespace {

constexpr int GroundPoints = 400;
constexpr int WorkLines = 25;

double GroundY(double x) { return 2 * std::sin(x / 13) + 0.5 * std::sin(x / 3.1) + 100; }

struct TFixture {
    TDiatomh Section{nullptr};
    TCurve* Ground = nullptr;
    std::vector<TCurve*> Works;

    TFixture()
    {
        Ground = Section.NewCurve();
        Ground->SeteCode(1);
        for (int i = 0; i < GroundPoints; ++i) {
            const double x = -200 + i;
            Ground->NewPoint(-1, spPoint, x, GroundY(x), 0);
        }
        Ground->ReCalcLimits();
        for (int k = 0; k < WorkLines; ++k) {
            TCurve* w = Section.NewCurve();
            w->SeteCode(2);
            w->fCode = 0;
            const double c = -180 + 15 * k;
            const double top = GroundY(c) + 2;
            // A trench: walls down from above the ground, a bottom of ten
            // points.
            w->NewPoint(-1, spPoint, c - 5, top, 0);
            for (int j = 0; j <= 9; ++j)
                w->NewPoint(-1, spPoint, c - 4.5 + j, top - 5 - 0.1 * std::sin(j), 0);
            w->NewPoint(-1, spPoint, c + 5, top, 0);
            w->ReCalcLimits();
            Works.push_back(w);
        }
    }
};

std::unique_ptr<TCurve> Copy(const TCurve& c)
{
    std::unique_ptr<TCloneable> clone = c.CloneObject();
    return std::unique_ptr<TCurve>(dynamic_cast<TCurve*>(clone.release()));
}

// Ours: every work line extended, trimmed, its areas made and joined into
// the ground in turn.
double Ours(TFixture& f, double& area, int& items)
{
    const auto t0 = TThreadClock::now();
    std::unique_ptr<TCurve> ground = Copy(*f.Ground);
    area = 0;
    for (const TCurve* w : f.Works) {
        std::unique_ptr<TCurve> work = Copy(*w);
        work->ExtentCurve(1e9, esBoth);
        if (!TrimCurveToCurve(*work, *ground, esBoth, false))
            continue;
        CreateAreasBetween(work.get(), ground.get(), 2);
        JoinAtoBinN(work.get(), ground.get(), ground.get(), 3);
    }
    const double ms = ThreadMilliseconds(TThreadClock::now() - t0);
    items = f.Section.Embada.Count();
    for (const TEmbado* e : f.Section.Embada)
        area += e->Embado();
    f.Section.Embada.Clear();
    return ms;
}

void Quiet(const char*, ...) {}

GEOSGeometry* LineOf(GEOSContextHandle_t h, const TCurve& c)
{
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(c.Count()), 2);
    for (int32_t i = 0; i < c.Count(); ++i)
        GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), c.GetX(i), c.GetY(i));
    return GEOSGeom_createLineString_r(h, s);
}

// GEOS: each work line noded with the ground, the faces polygonized and
// measured.
double Geos(GEOSContextHandle_t h, const TFixture& f, double& area, int& faces)
{
    const auto t0 = TThreadClock::now();
    area = 0;
    faces = 0;
    for (const TCurve* w : f.Works) {
        GEOSGeometry* parts[2] = {LineOf(h, *f.Ground), LineOf(h, *w)};
        GEOSGeometry* both = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts, 2);
        GEOSGeometry* noded = GEOSNode_r(h, both);
        const GEOSGeometry* edges[1] = {noded};
        GEOSGeometry* polys = GEOSPolygonize_r(h, edges, 1);
        const int n = GEOSGetNumGeometries_r(h, polys);
        for (int i = 0; i < n; ++i) {
            double a = 0;
            GEOSArea_r(h, GEOSGetGeometryN_r(h, polys, i), &a);
            area += a;
        }
        faces += n;
        for (GEOSGeometry* g : {both, noded, polys})
            GEOSGeom_destroy_r(h, g);
    }
    return ThreadMilliseconds(TThreadClock::now() - t0);
}

void BM_TrimJoinAndAreasBesideGeos(benchmark::State& state)
{
    TFixture f;
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSContext_setNoticeHandler_r(h, Quiet);
    GEOSContext_setErrorHandler_r(h, Quiet);
    double ours = 0, geos = 0, ourArea = 0, geosArea = 0;
    int items = 0, faces = 0;
    for (auto _ : state) {
        ours += Ours(f, ourArea, items);
        geos += Geos(h, f, geosArea, faces);
    }
    GEOS_finish_r(h);
    const double n = static_cast<double>(state.iterations());
    state.counters["joins_ms"] = ours / n;
    state.counters["geos_ms"] = geos / n;
    state.counters["geos_per_joins"] = ours > 0 ? geos / ours : 0;
    state.counters["areas"] = items;
    state.counters["faces"] = faces;
    state.counters["area_m2"] = ourArea;
    state.counters["geos_area_m2"] = geosArea;
}

}  // namespace

BENCHMARK(BM_TrimJoinAndAreasBesideGeos)->Unit(benchmark::kMillisecond);
