// The typed editors' drop-downs and the hatch dialog's page beside QPainter
// drawing the same: 60 line-type entries (a dashed line and the name) and
// 60 colour entries (a swatch and the name) at 256 x 24 pixels, and one
// page of nine pattern cells (a patterned fill and an outline) at 441 x 490.
#include "bench_application.h"
#include "painter_comparison.h"
#include "core/global_texts.h"
#include "core/shared_tools.h"
#include "engine/engine_startup.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "properties/engine_sample.h"
#include "properties/hatch_form_model.h"
#include "properties/typed_editors.h"
#include "ui/controls/drawing_tables.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

using namespace vialtro;

namespace {

constexpr int Entries = 60, W = 256, H = 24;

QApplication& App() { return bench::BenchApplication(); }

std::filesystem::path PatternFolder()
{
    static const std::filesystem::path folder = [] {
        const auto f = std::filesystem::temp_directory_path() / "vialtro-bench-patterns";
        std::filesystem::create_directories(f);
        std::filesystem::copy_file(std::filesystem::path(VIALTRO_SOURCE_DIR) / "resources" / "patterns" / "vialtro.pat",
                                   f / "Kestomar.pat", std::filesystem::copy_options::overwrite_existing);
        return f;
    }();
    return folder;
}

void BM_EditorLists(benchmark::State& State)
{
    App();
    SetGlobalTexts();
    polyra::vcStartEngine();
    CreateLineTypes();
    InitDrawingColors();
    while (DrawingColors.size() < Entries)
        ColorToText(static_cast<int32_t>(DrawingColors.size() * 0x030507));
    InitPolygonPatterns(PatternFolder());
    THatchFormModel hatch;
    hatch.ImportPattern(nullptr, "Basic", "Κενή");
    hatch.Next();  // a page of library patterns

    TLineTypeProperty lineType;
    TColorProperty colour;
    std::vector<std::string> typeNames, colourNames;
    for (int i = 0; i < Entries; ++i) {
        typeNames.push_back(lineType.GetListValue(1 + i % LineTypeCount()));
        colourNames.push_back(colour.GetListValue(i));
    }
    QImage list(W, H * Entries, QImage::Format_RGB32), page(441, 490, QImage::Format_RGB32);
    const QFont font("DejaVu Sans", 8);
    const Qt::BrushStyle brushes[] = {Qt::BDiagPattern, Qt::DiagCrossPattern, Qt::HorPattern, Qt::Dense6Pattern,
                                      Qt::CrossPattern, Qt::Dense5Pattern, Qt::FDiagPattern, Qt::VerPattern,
                                      Qt::Dense4Pattern};
    const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};

    double ours = 0, peer = 0;
    for (auto _ : State) {
        auto t0 = std::chrono::steady_clock::now();
        for (auto [editor, names] : {std::pair<TGeneralProperty*, std::vector<std::string>*>{&lineType, &typeNames},
                                     {&colour, &colourNames}}) {
            list.fill(Qt::white);
            QPainter p(&list);
            p.setFont(font);
            TQtPropCanvas canvas(p);
            for (int i = 0; i < Entries; ++i)
                editor->ListDrawValue((*names)[static_cast<size_t>(i)], canvas, TPropRect{0, i * H, W, (i + 1) * H},
                                      false, true);
        }
        {
            page.fill(QColor(240, 240, 240));
            QPainter p(&page);
            TQtPropCanvas canvas(p);
            DrawEngineSample(canvas, TPropRect{0, 0, 441, 490},
                             [&hatch](int32_t w, int32_t h, polyra::vcTViewport&) { hatch.DrawCells(w, h); });
        }
        auto t1 = std::chrono::steady_clock::now();
        {
            list.fill(Qt::white);
            QPainter p(&list);
            p.setFont(font);
            for (int i = 0; i < Entries; ++i) {
                const int top = i * H;
                p.setPen(QPen(Qt::black, 1, pens[i % 5]));
                p.drawLine(8, top + H / 2, W / 2 - 4, top + H / 2);
                p.setPen(Qt::black);
                p.drawText(QRect(W / 2 + 4, top, W / 2 - 4, H), Qt::AlignVCenter,
                           QString::fromStdString(typeNames[static_cast<size_t>(i)]));
            }
        }
        {
            list.fill(Qt::white);
            QPainter p(&list);
            p.setFont(font);
            for (int i = 0; i < Entries; ++i) {
                const int top = i * H;
                const uint32_t rgb = DrawingColors[static_cast<size_t>(i)].RGB;
                p.setPen(Qt::black);
                p.setBrush(QColor::fromRgb(rgb));
                p.drawRect(8, top + 4, 15, 15);
                p.drawText(QRect(32, top, W - 32, H), Qt::AlignVCenter,
                           QString::fromStdString(colourNames[static_cast<size_t>(i)]));
            }
        }
        {
            page.fill(QColor(240, 240, 240));
            QPainter p(&page);
            for (int k = 0; k < 9; ++k) {
                const int x = THatchFormModel::CellX(k), y = 490 - THatchFormModel::CellY(k) - 123;
                p.setPen(Qt::black);
                p.setBrush(QBrush(QColor(0, 0, 0, 128), brushes[k]));
                p.drawRect(x, y, 122, 122);
            }
        }
        auto t2 = std::chrono::steady_clock::now();
        ours += bench::Milliseconds(t1 - t0);
        peer += bench::Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(list.constBits());
        benchmark::DoNotOptimize(page.constBits());
    }
    const double n = double(State.iterations());
    State.counters["editors_ms"] = ours / n;
    State.counters["qpainter_ms"] = peer / n;
    State.counters["qpainter_per_editors"] = ours > 0 ? peer / ours : 0;
    FreePolygonPatterns();
    ClearDrawingColors();
    FreeLineTypes();
    polyra::vcStopEngine();
}

}  // namespace

BENCHMARK(BM_EditorLists)->Unit(benchmark::kMillisecond);
