// Selecting the points of a 1,000,000-point terrain by a height condition,
// the way the multi-select dialog does (the old selection replaced in the
// same pass that finds the points, each point's item selected in the view),
// beside a plain
// scan that tests the same condition on the same points and keeps their
// indexes, in the same run.
#include "terrain/terrain_point_selection.h"

#include "document/project.h"
#include "graphics/grx2d.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

using namespace vialtro;

namespace {

constexpr int32_t PointCount = 1000000;

// A plan view that counts the times it draws its world.
class TCountingView : public TGrx2d {
public:
    explicit TCountingView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override { ++Draws; }
    void DrawDemonstration() override { ++Draws; }
    void FillGrxList(int) override { GrxList.clear(); }
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    int Draws = 0;
};

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SelectTerrainPointsByHeight(benchmark::State& state)
{
    TProject project;
    auto view = std::make_unique<TCountingView>(&project);
    TCountingView* grx = view.get();
    project.ListOfGrx.push_back(std::move(view));
    project.GrxInProject = grx;
    TTerrain terrain(nullptr);
    terrain.Owner = &project;
    terrain.CurrentLayer = terrain.NewLayer();
    std::mt19937 rng(122);
    std::uniform_real_distribution<double> xy(0, 5000), z(100, 300);
    for (int32_t i = 0; i < PointCount; ++i) {
        TTerrainPoint& p = terrain.NewPoint();
        p.FX = xy(rng);
        p.FY = xy(rng);
        p.FZ = z(rng);
        p.FName = "P" + std::to_string(i);
    }
    const std::vector<TPointCondition> conditions = {{TPointProperty::Z, TPointComparison::Greater, 200}};
    double oursMs = 0, plainMs = 0, firstMs = 0, separateMs = 0;
    int64_t selected = 0, scanned = 0, n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SelectOnlyTerrainPointsWhere(*grx, terrain, "", conditions);
        const auto t1 = std::chrono::steady_clock::now();
        std::vector<int32_t> plain;
        for (int32_t i = 0; i < terrain.PointCount(); ++i)
            if (terrain.PointList[static_cast<size_t>(i)].FZ > 200)
                plain.push_back(i);
        benchmark::DoNotOptimize(plain.data());
        const auto t2 = std::chrono::steady_clock::now();
        // The way before: the old selection cleared item by item, then the
        // points selected.
        grx->ClearSelected();
        SelectTerrainPointsWhere(terrain, "", conditions, false);
        const auto t3 = std::chrono::steady_clock::now();
        // The first run also makes the points' view items, which later runs
        // find again: it is reported apart.
        if (n == 0)
            firstMs = Ms(t1 - t0);
        else {
            oursMs += Ms(t1 - t0);
            plainMs += Ms(t2 - t1);
            separateMs += Ms(t3 - t2);
        }
        selected = grx->SelectedCount();
        scanned = static_cast<int64_t>(plain.size());
        ++n;
    }
    state.counters["points"] = PointCount;
    state.counters["selected"] = static_cast<double>(selected);
    state.counters["scanned"] = static_cast<double>(scanned);
    state.counters["redraws"] = static_cast<double>(grx->Draws);
    const double runs = n > 1 ? static_cast<double>(n - 1) : 1.0;
    state.counters["first_multiselect_ms"] = firstMs;
    state.counters["multiselect_ms"] = oursMs / runs;
    state.counters["scan_ms"] = plainMs / runs;
    state.counters["clear_then_select_ms"] = separateMs / runs;
    state.counters["scan_per_multiselect"] = oursMs > 0 ? plainMs / oursMs : 0;
}

}  // namespace

BENCHMARK(BM_SelectTerrainPointsByHeight)->Unit(benchmark::kMillisecond)->Iterations(11);
