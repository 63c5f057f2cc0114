// The spreadsheet grid at the size of the mass-haul table and more: a sheet
// of 10,000 and of 100,000 rows by 30 columns with one cell in ten filled (texts and
// numbers, mixed sizes, bold and italics, borders, a merged range every 50
// rows), painted at 1920x1080 and scrolled by one row and painted again,
// beside a QTableView over a QStandardItemModel holding the same texts and
// fonts in the same run. Only the painting is timed, not the filling.
// Counters: sheet_ms, qtableview_ms and qtableview_per_sheet (above 1: ours
// is faster).
#include "ui/kesgrid/work_grid.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

using namespace vialtro;
using namespace vialtro::kesgrid;

namespace {

constexpr int Cols = 30;
constexpr int Width = 1920, Height = 1080;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_kesgrid_paint";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct TSetup {
    int Rows;
    TWorkGrid Grid;
    QStandardItemModel Model;
    QTableView View;
    explicit TSetup(int rows) : Rows(rows), Model(rows, Cols)
    {
        Grid.SetOptions(wgoDrawCells | wgoRangeSelect);  // a table filled by the program, no undo
        Grid.SetScrollBars(TScrollStyle::Both);
        Grid.SetColCount(Cols);
        Grid.SetRowCount(Rows);
        Grid.resize(Width, Height);
        View.resize(Width, Height);
        uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                if (next() % 10 != 0)
                    continue;
                const uint32_t k = next();
                const std::string text = k % 2 ? std::to_string(k % 100000) + "." + std::to_string(k % 100)
                                               : "Χ.Θ. " + std::to_string(k % 1000);
                TCellData* cell = Grid.GetCellData(c, r);
                cell->SetText(text);
                const int size = 8 + static_cast<int>(k % 3);
                cell->SetTextSize(size);
                cell->SetTextBold(k % 5 == 0);
                cell->SetTextItalics(k % 7 == 0);
                if (k % 4 == 0) {
                    cell->SetBottomBorder(BorderThin);
                    cell->SetRightBorder(k % 8 == 0 ? BorderThick : BorderThin);
                }
                auto* item = new QStandardItem(QString::fromStdString(text));
                QFont font(QStringLiteral("Arial"));
                font.setPointSize(size);
                font.setBold(k % 5 == 0);
                font.setItalic(k % 7 == 0);
                item->setFont(font);
                Model.setItem(r, c, item);
            }
        for (int r = 0; r + 1 < Rows; r += 50)
            Grid.MergeCells(0, r, 2, r + 1);
        View.setModel(&Model);
        for (int r = 0; r + 1 < Rows; r += 50)
            View.setSpan(r, 0, 2, 3);
    }
};

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The sheet of a size, made once.
TSetup& Setup(int rows)
{
    App();
    static std::map<int, std::unique_ptr<TSetup>> setups;
    auto& s = setups[rows];
    if (!s)
        s = std::make_unique<TSetup>(rows);
    return *s;
}

// Times ours (a step, then a paint) beside the peer doing the same.
void Measure(benchmark::State& state, const std::function<void(TSetup&)>& ourStep,
             const std::function<void(TSetup&)>& peerStep)
{
    TSetup& s = Setup(static_cast<int>(state.range(0)));
    QImage ours(Width, Height, QImage::Format_RGB32), theirs(Width, Height, QImage::Format_RGB32);
    double sheet = 0, table = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ourStep(s);
        s.Grid.render(&ours);
        const auto t1 = std::chrono::steady_clock::now();
        peerStep(s);
        s.View.render(&theirs);
        const auto t2 = std::chrono::steady_clock::now();
        sheet += Milliseconds(t1 - t0);
        table += Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(ours.constBits());
        benchmark::DoNotOptimize(theirs.constBits());
    }
    const double n = double(state.iterations());
    state.counters["sheet_ms"] = sheet / n;
    state.counters["qtableview_ms"] = table / n;
    state.counters["qtableview_per_sheet"] = sheet > 0 ? table / sheet : 0;
}

void FullPaint(benchmark::State& state)
{
    Measure(state, [](TSetup&) {}, [](TSetup&) {});
}

void ScrollStep(benchmark::State& state)
{
    Measure(
        state, [](TSetup& s) { s.Grid.Scroll(Qt::Vertical, scLineDown, 0); },
        [](TSetup& s) { s.View.verticalScrollBar()->setValue(s.View.verticalScrollBar()->value() + 1); });
}

}  // namespace

// The same viewport over a tenth of the rows and over all of them: the cost
// of a paint must not grow with the sheet.
BENCHMARK(FullPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ScrollStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
