// The inspector's refill (merge and rows) beside the peers named for it:
// - block path: 2,000 selected objects of 40 real properties each, one
//   block per object, against filling a QStandardItemModel shown in a
//   QTreeView with one row per registered property (group items holding
//   name and value cells);
// - bulk path: 100,000 points of a bulk kind, one proxied block, against a
//   plain loop that reads each point's value once.
// Each comparison runs ours and the peer by turns in one benchmark and
// reports qtreeview_ms / plain_ms, inspector_ms and the peer / ours ratio.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "properties/inspector_grid.h"
#include "properties/inspector_presenter.h"
#include "properties/tests/fake_inspector_view.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The presenter's refill and the peer by turns, one pass each per
// iteration; the counters inspector_ms, <peer>_ms, <peer>_per_inspector.
template <class Peer>
void RefillBeside(benchmark::State& state, TInspectorPresenter& presenter, const IInspectorGrid& grid,
                  const std::string& peer, Peer runPeer)
{
    double oursMs = 0, peerMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        presenter.Refill();
        benchmark::DoNotOptimize(grid.GetRowCount());
        const auto t1 = std::chrono::steady_clock::now();
        runPeer();
        const auto t2 = std::chrono::steady_clock::now();
        oursMs += Milliseconds(t1 - t0);
        peerMs += Milliseconds(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["inspector_ms"] = oursMs / n;
    state.counters[peer + "_ms"] = peerMs / n;
    state.counters[peer + "_per_inspector"] = oursMs > 0 ? peerMs / oursMs : 0;
}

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

// One row per registered property in a QStandardItemModel shown in a view.
void FillTreeView(QTreeView& view, const TBlockSetup& setup)
{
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

void BM_BlockRefillBesideQTreeView(benchmark::State& state)
{
    App();
    static TBlockSetup setup;
    TInspectorRowList grid;
    TInspectorPresenter presenter(grid);
    presenter.Options.Style = 0;
    presenter.Options.PageMode = pmMultiPage;
    test::TFakeInspectorView view;
    for (auto& o : setup.Objects)
        view.Selection.push_back(o.get());
    presenter.Reader.Grx = &view;
    QTreeView tree;
    RefillBeside(state, presenter, grid, "qtreeview", [&] { FillTreeView(tree, setup); });
}
BENCHMARK(BM_BlockRefillBesideQTreeView)->Unit(benchmark::kMillisecond);

struct TBulkSetup {
    std::vector<std::unique_ptr<TBenchPoint>> Points;
    TBulkSetup()
    {
        for (int i = 0; i < 100000; ++i)
            Points.push_back(std::make_unique<TBenchPoint>());
    }
};

// The selection as the inspector gets it, each value read once.
bool PlainLoop(const std::vector<TGrxItem*>& selection)
{
    double first = dynamic_cast<TBenchPoint&>(*selection.front()).GetZ();
    bool equal = true;
    for (TGrxItem* item : selection)
        equal = equal && dynamic_cast<TBenchPoint&>(*item).GetZ() == first;
    return equal;
}

void BM_BulkRefillBesidePlainLoop(benchmark::State& state)
{
    static TBulkSetup setup;
    TInspectorRowList grid;
    TInspectorPresenter presenter(grid);
    presenter.Options.Style = 0;
    presenter.Reader.MassInspectThreshold = 1000;
    test::TFakeInspectorView view;
    std::vector<TGrxItem*> selection;
    for (auto& p : setup.Points) {
        view.Selection.push_back(p.get());
        selection.push_back(p.get());
    }
    presenter.Reader.Grx = &view;
    RefillBeside(state, presenter, grid, "plain", [&] { benchmark::DoNotOptimize(PlainLoop(selection)); });
}
BENCHMARK(BM_BulkRefillBesidePlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
