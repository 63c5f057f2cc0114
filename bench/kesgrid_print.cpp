// Printing a sheet of 2,000 and of 20,000 rows by 12 columns (texts and numbers, borders
// on every cell, a merged range every 40 rows) to a PDF printer: the sheet
// is prepared (paged) and every page printed, beside a QTextDocument holding
// the same table (an HTML table with the same texts, borders and spans)
// printed to the same printer in the same run. Each side is timed once per
// iteration, preparation included; the documents are written to /tmp and
// removed after.
// Counters: sheet_ms, qtextdocument_ms, pages, and qtextdocument_per_sheet
// (above 1: ours is faster).
#include "ui/kesgrid/grid_print.h"
#include "ui/kesgrid/work_grid.h"

#include <QApplication>
#include <QPrinter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace vialtro;
using namespace vialtro::kesgrid;

namespace {

constexpr int Cols = 12;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_kesgrid_print";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

std::string CellText(int r, int c)
{
    return c == 0 ? std::to_string(r * 20) : c % 3 == 0 ? "Χ.Θ. " + std::to_string(r % 997) : std::to_string((r * 7 + c) % 1000) + ".25";
}

struct TSetup {
    int Rows;
    TWorkGrid Grid;
    QTextDocument Document;
    // Without the peer the HTML table is not built (at 20,000 rows building
    // it alone takes the peer over ten minutes).
    TSetup(int rows, bool peer) : Rows(rows)
    {
        Grid.SetOptions(wgoDrawCells | wgoRangeSelect);
        Grid.SetColCount(Cols);
        Grid.SetRowCount(Rows);
        Grid.SetFixedRows(1);
        QString html = "<table border=1 cellspacing=0 cellpadding=1 style='border-collapse:collapse;font-family:Arial;font-size:8pt'>";
        for (int r = 0; r < Rows; ++r) {
            html += "<tr>";
            const bool merged = r % 40 == 1 && r + 1 < Rows;
            const bool covered = r % 40 == 2;
            for (int c = 0; c < Cols; ++c) {
                TCellData* cell = Grid.GetCellData(c, r);
                if (!(covered && c < 3)) {
                    cell->SetText(CellText(r, c));
                    cell->SetRightBorder(BorderThin);
                    cell->SetBottomBorder(r % 10 == 0 ? BorderThick : BorderThin);
                }
                if (r == 0)
                    cell->SetTextBold(true);
                if (covered && c < 3)
                    continue;
                const QString text = QString::fromStdString(CellText(r, c)).toHtmlEscaped();
                if (merged && c == 0)
                    html += "<td colspan=3 rowspan=2>" + text + "</td>";
                else if (!(merged && c < 3))
                    html += (r == 0 ? "<th>" : "<td>") + text + (r == 0 ? "</th>" : "</td>");
            }
            html += "</tr>";
        }
        html += "</table>";
        for (int r = 1; r + 1 < Rows; r += 40)
            Grid.MergeCells(0, r, 2, r + 1);
        if (peer)
            Document.setHtml(html);
    }
};

void Printer(QPrinter& printer, const char* file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setResolution(600);
}

TSetup& Setup(int rows, bool peer)
{
    App();
    static std::map<std::pair<int, bool>, std::unique_ptr<TSetup>> setups;
    auto& s = setups[{rows, peer}];
    if (!s)
        s = std::make_unique<TSetup>(rows, peer);
    return *s;
}

// Prepares and prints the sheet into a PDF file; the number of pages.
int PrintOurs(TSetup& s, const char* file)
{
    QPrinter printer(QPrinter::HighResolution);
    Printer(printer, file);
    TPrinterSpace space(printer);
    TKesgrid_PageFinder finder;
    TKesgrid_print engine;
    engine.Prepare(space, finder, s.Grid, true);
    engine.Print(printer);
    return engine.PageCount();
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void PrintSheet(benchmark::State& state)
{
    TSetup& s = Setup(static_cast<int>(state.range(0)), true);
    double sheet = 0, doc = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pages = PrintOurs(s, "/tmp/bench_kesgrid_sheet.pdf");
        const auto t1 = std::chrono::steady_clock::now();
        {
            QPrinter printer(QPrinter::HighResolution);
            Printer(printer, "/tmp/bench_kesgrid_document.pdf");
            s.Document.print(&printer);
        }
        const auto t2 = std::chrono::steady_clock::now();
        sheet += Milliseconds(t1 - t0);
        doc += Milliseconds(t2 - t1);
    }
    std::remove("/tmp/bench_kesgrid_sheet.pdf");
    std::remove("/tmp/bench_kesgrid_document.pdf");
    const double n = double(state.iterations());
    state.counters["sheet_ms"] = sheet / n;
    state.counters["qtextdocument_ms"] = doc / n;
    state.counters["pages"] = pages;
    state.counters["qtextdocument_per_sheet"] = sheet > 0 ? doc / sheet : 0;
}

// Ours at 2,000 and at 20,000 rows: the time grows with the pages.
void SheetGrowth(benchmark::State& state)
{
    double small = 0, large = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        PrintOurs(Setup(2000, false), "/tmp/bench_kesgrid_sheet.pdf");
        const auto t1 = std::chrono::steady_clock::now();
        PrintOurs(Setup(20000, false), "/tmp/bench_kesgrid_sheet.pdf");
        const auto t2 = std::chrono::steady_clock::now();
        small += Milliseconds(t1 - t0);
        large += Milliseconds(t2 - t1);
    }
    std::remove("/tmp/bench_kesgrid_sheet.pdf");
    const double n = double(state.iterations());
    state.counters["rows20000_ms"] = large / n;
    state.counters["rows2000_ms"] = small / n;
    state.counters["rows20000_over_rows2000"] = small > 0 ? large / small : 0;
    state.counters["rows20000_over_rows2000_limit"] = 15;
}

}  // namespace

// Beside the peer at 2,000 rows (the peer's table layout grows faster than
// the rows: at 20,000 it does not finish in a useful time), and ours alone
// at both sizes.
BENCHMARK(PrintSheet)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SheetGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
