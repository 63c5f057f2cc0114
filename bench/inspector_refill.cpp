// The inspector's refill (merge and rows) beside the peers named for it:
// - block path: 2,000 selected objects of 40 real properties each, one
//   block per object, against filling a QStandardItemModel shown in a
//   QTreeView with one row per registered property (group items holding
//   name and value cells);
// - bulk path: 100,000 points of a bulk kind, one proxied block, against a
//   plain loop that reads each point's value once.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "properties/inspector_grid.h"
#include "properties/inspector_presenter.h"
#include "properties/tests/fake_inspector_view.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

constexpr int PropertyCount = 40;
constexpr int GroupSize = 8;

const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < PropertyCount; ++i)
            n.push_back("Ιδιότητα " + std::to_string(i));
        return n;
    }();
    return names;
}

class TBenchObject : public TBoundedGrxItem, public IInspectable {
public:
    std::string ObjectIdentifier() const override { return "Object"; }
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        for (int g = 0; g < PropertyCount / GroupSize; ++g) {
            oi.Open("Ομάδα " + std::to_string(g));
            for (int i = g * GroupSize; i < (g + 1) * GroupSize; ++i)
                oi.AddReal(Names()[static_cast<size_t>(i)], &Values[i], MakeSetter<&TBenchObject::SetFirst>(this));
            oi.Close();
        }
        oi.ClosePage();
    }
    void SetFirst(double v) { Values[0] = v; }
    double Values[PropertyCount] = {};
};

class TBenchPoint : public TBoundedGrxItem, public IInspectable {
public:
    std::string ObjectIdentifier() const override { return "Point"; }
    bool InspectInBulk() const override { return true; }
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        oi.Open("Σημείο");
        oi.AddReal("Z", MakeGetter<&TBenchPoint::GetZ>(this), MakeSetter<&TBenchPoint::SetZ>(this));
        oi.Close();
        oi.ClosePage();
    }
    double GetZ() const { return Z; }
    void SetZ(double v) { Z = v; }
    double Z = 1;
};

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_inspector_refill";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct TBlockSetup {
    std::vector<std::unique_ptr<TBenchObject>> Objects;
    TBlockSetup()
    {
        for (int i = 0; i < 2000; ++i) {
            Objects.push_back(std::make_unique<TBenchObject>());
            for (int k = 0; k < PropertyCount; ++k)
                Objects.back()->Values[k] = k + (k % 3 == 0 ? i * 0.5 : 0.0);  // some values differ
        }
    }
};

void BM_InspectorRefill_Blocks(benchmark::State& state)
{
    static TBlockSetup setup;
    TInspectorRowList grid;
    TInspectorPresenter presenter(grid);
    presenter.Options.Style = 0;
    presenter.Options.PageMode = pmMultiPage;
    test::TFakeInspectorView view;
    for (auto& o : setup.Objects)
        view.Selection.push_back(o.get());
    presenter.Reader.Grx = &view;
    for (auto _ : state) {
        presenter.Refill();
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    state.counters["rows"] = grid.GetRowCount();
}
BENCHMARK(BM_InspectorRefill_Blocks)->Unit(benchmark::kMillisecond);

void BM_QStandardItemModel_Blocks(benchmark::State& state)
{
    App();
    static TBlockSetup setup;
    QTreeView view;
    for (auto _ : state) {
        auto* model = new QStandardItemModel(0, 2);
        QStandardItem* root = model->invisibleRootItem();
        for (auto& o : setup.Objects) {
            for (int g = 0; g < PropertyCount / GroupSize; ++g) {
                auto* group = new QStandardItem(QString::fromStdString("Ομάδα " + std::to_string(g)));
                for (int i = g * GroupSize; i < (g + 1) * GroupSize; ++i)
                    group->appendRow({new QStandardItem(QString::fromStdString(Names()[static_cast<size_t>(i)])),
                                      new QStandardItem(QString::number(o->Values[i], 'f', 3))});
                root->appendRow(group);
            }
        }
        view.setModel(model);
        benchmark::DoNotOptimize(model->rowCount());
        view.setModel(nullptr);
        delete model;
    }
}
BENCHMARK(BM_QStandardItemModel_Blocks)->Unit(benchmark::kMillisecond);

struct TBulkSetup {
    std::vector<std::unique_ptr<TBenchPoint>> Points;
    TBulkSetup()
    {
        for (int i = 0; i < 100000; ++i)
            Points.push_back(std::make_unique<TBenchPoint>());
    }
};

void BM_InspectorRefill_Bulk(benchmark::State& state)
{
    static TBulkSetup setup;
    TInspectorRowList grid;
    TInspectorPresenter presenter(grid);
    presenter.Options.Style = 0;
    presenter.Reader.MassInspectThreshold = 1000;
    test::TFakeInspectorView view;
    for (auto& p : setup.Points)
        view.Selection.push_back(p.get());
    presenter.Reader.Grx = &view;
    for (auto _ : state) {
        presenter.Refill();
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_InspectorRefill_Bulk)->Unit(benchmark::kMillisecond);

void BM_PlainLoop_Bulk(benchmark::State& state)
{
    static TBulkSetup setup;
    std::vector<TGrxItem*> selection;
    for (auto& p : setup.Points)
        selection.push_back(p.get());
    for (auto _ : state) {
        // The selection as the inspector gets it, each value read once.
        double first = dynamic_cast<TBenchPoint&>(*selection.front()).GetZ();
        bool equal = true;
        for (TGrxItem* item : selection)
            equal = equal && dynamic_cast<TBenchPoint&>(*item).GetZ() == first;
        benchmark::DoNotOptimize(equal);
    }
}
BENCHMARK(BM_PlainLoop_Bulk)->Unit(benchmark::kMillisecond);

}  // namespace
