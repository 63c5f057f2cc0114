// The end of a view item tells every live view (TGrx::ItemEnds), which
// compares the item's address with what each view holds. Measured: an item
// made and freed with no view alive; with one view that holds 10,000 other
// items listed for a paint and 1,000 selected (the item in neither, the
// longest search); and the views' part alone (TGrx::ItemEnds on an address
// no view holds), beside the bare cost of making and freeing the item; and
// the same with the project holding the attributes of 10,000 other items (an
// import's fields), which every item's end erases its own from.
#include "graphics/grx2d.h"
#include "graphics/grx_item.h"

#include "document/project.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

class TBenchItem : public TBoundedGrxItem {
public:
    using TBoundedGrxItem::TBoundedGrxItem;
    std::string ObjectIdentifier() const override { return "BenchItem"; }
};

class TBenchView : public TGrx2d {
public:
    using TGrx2d::TGrx2d;
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override {}
    void DrawDemonstration() override {}
    void FillGrxList(int) override {}
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
};

void BM_ItemMadeAndFreedWithoutViews(benchmark::State& state)
{
    TProject project;
    for (auto _ : state) {
        auto item = std::make_unique<TBenchItem>(&project);
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_ItemMadeAndFreedWithoutViews);

void BM_ItemMadeAndFreedBesideAttributedItems(benchmark::State& state)
{
    TProject project;
    std::vector<std::unique_ptr<TBenchItem>> others;
    for (int i = 0; i < 10000; ++i) {
        others.push_back(std::make_unique<TBenchItem>(&project));
        project.AddStringAttribute(others.back().get(), "NAME", "Plot " + std::to_string(i));
    }
    for (auto _ : state) {
        auto item = std::make_unique<TBenchItem>(&project);
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_ItemMadeAndFreedBesideAttributedItems);

struct TBusyView {
    TProject Project;
    TBenchView* View = nullptr;
    std::vector<std::unique_ptr<TBenchItem>> Others;
    TBusyView()
    {
        auto view = std::make_unique<TBenchView>(&Project);
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        for (int i = 0; i < 10000; ++i)
            Others.push_back(std::make_unique<TBenchItem>(&Project));
        for (const auto& o : Others)
            View->GrxList.push_back(o.get());
        for (int i = 0; i < 1000; ++i)
            View->SelectedItems.push_back(Others[static_cast<size_t>(i)].get());
    }
};

void BM_ItemMadeAndFreedBesideABusyView(benchmark::State& state)
{
    TBusyView busy;
    for (auto _ : state) {
        auto item = std::make_unique<TBenchItem>(&busy.Project);
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_ItemMadeAndFreedBesideABusyView);

void BM_ViewsToldOfAnEndBesideABusyView(benchmark::State& state)
{
    TBusyView busy;
    TBenchItem never(&busy.Project);
    for (auto _ : state)
        TGrx::ItemEnds(&never);
}
BENCHMARK(BM_ViewsToldOfAnEndBesideABusyView);

}  // namespace

BENCHMARK_MAIN();
