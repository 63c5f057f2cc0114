// The parcels work's two calculations on a 10 km road with 2,000 parcels of
// 10 vertices (1,000 on each side, 10 m wide, reaching across the zone's
// boundary) and 40 expropriation zone rings along it: the burden zones and
// axis (CalcEpiv) and the parts with trigona (CalcKthmParts). Beside the
// parts, in the same run, GEOS computes for every parcel its intersection
// with and its difference from the final expropriation zone, and of that
// intersection the intersection with and the difference from the final
// burden zone.
#include "core/translate.h"
#include "document/project.h"
#include "document/project_models.h"
#include "parcels/ergo/kthm_ergo.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <benchmark/benchmark.h>
#include "parcels/ergo/tests/geos_poly_sets.h"

#include <geos_c.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void Ring(TPolySet& Set, const std::vector<TVector2>& Points)
{
    TVertexList* l = Set.NewLine(true);
    for (const TVector2& p : Points)
        l->AddAfterLast(p);
}

struct TFixture {
    std::unique_ptr<TProject> Project;
    TKthmErgo* Work = nullptr;
    TFixture()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterParcelsWork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Work = dynamic_cast<TKthmErgo*>(Project->KthmErgo.get());
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        TRoad* road = plan.NewRoad(true);
        for (double x : {0.0, 10000.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        road->Calculate();
        for (int k = 0; k < 40; ++k) {
            TApal* z = Work->NewApal(TApalLevel::apalUser);
            const double x0 = 250.0 * k, x1 = x0 + 250;
            Ring(*z->PolySet(), {{x0, -20}, {x0 + 125, -20}, {x1, -20}, {x1, 20}, {x0 + 125, 20}, {x0, 20}});
            z->SetRoads({road->RoadSetID});
        }
        for (int side : {1, -1})
            for (int i = 0; i < 1000; ++i) {
                const double x = 10.0 * i;
                const double a = 3 * side, b = 60 * side;
                std::vector<TVector2> p{{x, a},           {x + 5, a},      {x + 10, a},     {x + 10, 30.0 * side},
                                        {x + 10, b},      {x + 5, b},      {x, b},          {x, 45.0 * side},
                                        {x, 30.0 * side},   {x, 15.0 * side}};
                if (side < 0)
                    std::reverse(p.begin(), p.end());
                Ring(*Work->NewKthma(true)->PolySet(), p);
            }
    }
};

using vialtro::parcels::geos_check::GeosArea;
using vialtro::parcels::geos_check::GeosOf;

void BM_ParcelsWorkCalculations(benchmark::State& state)
{
    // The texts come back as they are, as in the program with its table
    // (without one every text looked up would be written to the log).
    SetTranslations({}, {true, false, false, false});
    TFixture f;
    GEOSContextHandle_t ctx = GEOS_init_r();
    double epivMs = 0, partsMs = 0, geosMs = 0, oursArea = 0, geosArea = 0;
    int runs = 0;
    for (auto _ : state) {
        f.Work->UnCalcKthmParts();
        auto t0 = std::chrono::steady_clock::now();
        f.Work->CalcEpiv();
        auto t1 = std::chrono::steady_clock::now();
        f.Work->CalcKthmParts();
        auto t2 = std::chrono::steady_clock::now();
        // GEOS on the same parcels and final zones.
        f.Work->FindFinalApal();
        f.Work->FindFinalEpiv();
        GEOSGeometry* apal = GeosOf(ctx, *f.Work->FinalApal().PolySet());
        GEOSGeometry* epiv = GeosOf(ctx, *f.Work->FinalEpiv().PolySet());
        f.Work->FinalApal().Clear();
        f.Work->FinalEpiv().Clear();
        std::vector<GEOSGeometry*> parcels;
        for (TKthma* k : f.Work->Kthmata())
            parcels.push_back(GeosOf(ctx, *k->PolySet()));
        auto t3 = std::chrono::steady_clock::now();
        double area = 0;
        for (GEOSGeometry* p : parcels) {
            GEOSGeometry* in = GEOSIntersection_r(ctx, p, apal);
            area += GeosArea(ctx, GEOSDifference_r(ctx, p, apal));
            area += GeosArea(ctx, GEOSIntersection_r(ctx, in, epiv));
            area += GeosArea(ctx, GEOSDifference_r(ctx, in, epiv));
            GEOSGeom_destroy_r(ctx, in);
        }
        auto t4 = std::chrono::steady_clock::now();
        double ours = 0;
        for (TKthma* k : f.Work->Kthmata())
            ours += k->CalcTotalRemSurface() + k->CalcTotalEpivSurface() + k->CalcTotalApalEpivSurface() +
                    k->CalcTotalTrigonoSurface();
        for (GEOSGeometry* p : parcels)
            GEOSGeom_destroy_r(ctx, p);
        GEOSGeom_destroy_r(ctx, apal);
        GEOSGeom_destroy_r(ctx, epiv);
        epivMs += Milliseconds(t1 - t0);
        partsMs += Milliseconds(t2 - t1);
        geosMs += Milliseconds(t4 - t3);
        oursArea = ours;
        geosArea = area;
        ++runs;
    }
    GEOS_finish_r(ctx);
    state.counters["calcepiv_ms"] = epivMs / runs;
    state.counters["calckthmparts_ms"] = partsMs / runs;
    state.counters["geos_ms"] = geosMs / runs;
    state.counters["geos_per_calckthmparts"] = partsMs > 0 ? geosMs / partsMs : 0;
    state.counters["area_ours"] = oursArea;
    state.counters["area_geos"] = geosArea;
}
BENCHMARK(BM_ParcelsWorkCalculations)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
