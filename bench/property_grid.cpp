// The inspector's list form at its size of use: 20,000 selected objects of
// 12 properties each (4 texts, 4 reals, 4 integers), filled, sorted by its
// first column and painted at 1920x1080, beside a QTableView over a
// QStandardItemModel doing the same (the same cell texts, a sort of the
// first column, one paint) in the same run. Counters: propertygrid_ms,
// qtableview_ms and qtableview_per_propertygrid (above 1: ours is faster).
#include "document/cloneable.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"
#include "ui/propgrid/inspector_list_form.h"
#include "ui/propgrid/property_grid2.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Renders the same merged properties through two widgets into images of equal size and times each
// side separately. TSetup starts Qt, fills the objects, registers them with the inspector and
// flattens the merged groups into a list of columns. ListForm gives that list to the form and, in
// each pass, copies its values into a new item model for the table. The setup is static, so the
// objects and properties outlive the widgets that use them.
constexpr int ObjectCount = 20000;
constexpr int Width = 1920, Height = 1080;

class TBenchObject : public TCloneable {
public:
    std::string Texts[4];
    double Reals[4] = {};
    int32_t Integers[4] = {};
    void SetText(std::string v) { Texts[0] = std::move(v); }
    void SetReal(double v) { Reals[0] = v; }
    void SetInteger(int32_t v) { Integers[0] = v; }
    void Register(TObjectInspector& oi)
    {
        // Block, owner and group are closed in the reverse of the order they were opened. Every
        // object registers the same twelve names.
        oi.NewBlock("Αντικείμενο");
        oi.PushOwnerObject(this);
        oi.Open("Στοιχεία");
        for (int k = 0; k < 4; ++k) {
            oi.AddString("Κείμενο " + std::to_string(k), &Texts[k], MakeSetter<&TBenchObject::SetText>(this));
            oi.AddReal("Μήκος " + std::to_string(k), &Reals[k], MakeSetter<&TBenchObject::SetReal>(this));
            oi.AddInteger("Πλήθος " + std::to_string(k), &Integers[k], MakeSetter<&TBenchObject::SetInteger>(this));
        }
        oi.Close();
        oi.PopOwnerObject();
        oi.EndBlock();
    }
};

QApplication& App()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "bench_property_grid";
    static char* argv[] = {name, nullptr};
    // Has to precede the construction of QApplication, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct TSetup {
    // Held by pointer because Register hands out addresses of fields: when the vector grows, the
    // objects stay where they are. Declared before Inspector, so they are destroyed after it.
    std::vector<std::unique_ptr<TBenchObject>> Objects;
    TObjectInspector Inspector;
    std::vector<TGeneralProperty*> Properties;
    TSetup()
    {
        App();
        uint32_t seed = 12345;
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same data in every
        // run.
        auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < ObjectCount; ++i) {
            auto o = std::make_unique<TBenchObject>();
            for (int k = 0; k < 4; ++k) {
                o->Texts[k] = "Αντικείμενο " + std::to_string(next() % 100000);
                // Reals run from 0 to 9999.999: a draw of 21234567 leaves 1234567, which becomes
                // 1234.567.
                o->Reals[k] = (next() % 10000000) / 1000.0;
                o->Integers[k] = static_cast<int32_t>(next() % 1000);
            }
            Objects.push_back(std::move(o));
        }
        Inspector.AllProperties = true;
        Inspector.DisplayMode = dmShowAll;
        Inspector.NewMerge();
        for (auto& o : Objects)
            o->Register(Inspector);
        Inspector.EndMerge();
        // A std::function, since the lambda calls itself for nested groups. Columns follow the
        // order of the groups' lists, and an item of neither type is passed over.
        std::function<void(const TPropertyGroup&)> add = [&](const TPropertyGroup& g) {
            for (TObjectProperty* item : g.Properties) {
                if (auto* p = dynamic_cast<TGeneralProperty*>(item))
                    Properties.push_back(p);
                else if (auto* sub = dynamic_cast<TPropertyGroup*>(item))
                    add(*sub);
            }
        };
        add(*Inspector.CurrentMix);
    }
};

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void ListForm(benchmark::State& state)
{
    // Built once, outside the timed loop, and before the widgets, which need the QApplication it
    // starts.
    static TSetup setup;
    TInspectorListForm form;
    form.Properties = setup.Properties;
    form.resize(Width, Height);
    QTableView view;
    view.resize(Width, Height);
    QImage ours(Width, Height, QImage::Format_RGB32), theirs(Width, Height, QImage::Format_RGB32);
    double grid = 0, table = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        form.Fill();  // the rows sorted by the first column
        form.render(&ours);
        const auto t1 = std::chrono::steady_clock::now();
        auto* model = new QStandardItemModel(ObjectCount, static_cast<int>(setup.Properties.size()));
        for (size_t c = 0; c < setup.Properties.size(); ++c) {
            TGeneralProperty& p = *setup.Properties[c];
            model->setHorizontalHeaderItem(static_cast<int>(c), new QStandardItem(QString::fromStdString(p.Name)));
            // Each merged property is one column, and entry r of its editor's list fills row r.
            const auto& cells = p.PropertyEditor->Properties;
            for (size_t r = 0; r < cells.size(); ++r)
                model->setItem(static_cast<int>(r), static_cast<int>(c),
                               new QStandardItem(QString::fromStdString(cells[r]->GetValue(-1))));
        }
        // The peer at its best: sorted before the view sees the model.
        model->sort(0);
        view.setModel(model);
        view.render(&theirs);
        const auto t2 = std::chrono::steady_clock::now();
        // The view does not own its model, so it is detached and the model deleted here. This
        // comes after t2, which keeps the destruction of the items out of the table's time.
        view.setModel(nullptr);
        delete model;
        grid += Milliseconds(t1 - t0);
        table += Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(ours.constBits());
        benchmark::DoNotOptimize(theirs.constBits());
    }
    const double n = double(state.iterations());
    state.counters["propertygrid_ms"] = grid / n;
    state.counters["qtableview_ms"] = table / n;
    // With 40 ms for the form and 120 ms for the table this gives 3.
    state.counters["qtableview_per_propertygrid"] = grid > 0 ? table / grid : 0;
    state.counters["rows"] = form.Grid().RowCount() - 1;
}

}  // namespace

BENCHMARK(ListForm)->Unit(benchmark::kMillisecond)->Iterations(3);
