// Printing a profile: the print pages of a 20 km profile with 2,000
// stations are laid out (CreatePrintPages) and every page is printed with
// all its bands and page items (PrintWorld) by the bitmap driver into a
// QImage of the page at 100 dpi; in the same run Qt's QPainter draws the
// same lines and texts (recorded once from the same pages) straight on a
// QImage of that size. Each side is timed over all the pages per
// iteration.
// Counters: print_ms, qpainter_ms, pages, lines, texts and
// qpainter_per_print (peer time over ours: above 1, ours is faster).
#include "graphics/drivers/ui/print_canvas.h"
#include "graphics/line_type.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/tests/band_recorder.h"

#include "core/global_texts.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
using profileprint::TPrintingPage;

namespace {

constexpr int Stations = 2000;
constexpr double Spacing = 10;  // 20 km
constexpr double Dpi = 100;

QGuiApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_profile_print";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

// A rolling ground line and a grade line of a vertical curve every 500 m.
std::unique_ptr<TLse> LongProfile()
{
    RegisterProfilePrintJob();
    auto lse = std::make_unique<TLse>();
    lse->LseDescriptor = "Lse_3";
    TMhkoLine* ground = lse->NewMLine();
    for (int i = 0; i < Stations; ++i) {
        TSection* s = lse->NewSection(-1);
        s->x = Spacing * i;
        s->SetName("S" + std::to_string(i + 1));
        ground->Addpoint(-1, 100 + 6 * std::sin(i / 15.0) + 2 * std::sin(i / 3.7), true);
    }
    TPolyLine* grade = lse->NewPLine();
    const double length = Spacing * (Stations - 1);
    for (double x = 0; x <= length; x += 500) {
        const double z = 100 + 4 * std::sin(x / 1300);
        grade->Addpoint(-1, x, z)->_ArcRadius = x > 0 && x + 500 <= length ? 4000 : 0;
    }
    grade->CalcAllPIs();
    lse->SetCurrentPoly(0);
    lse->SetMode(1);
    return lse;
}

TLEktyp& Job(TLse& lse) { return dynamic_cast<TLEktyp&>(lse.Printing); }

QImage PageImage(const TPrintingPage& page)
{
    QImage image(int(std::lround(page.Width() / 2.54 * Dpi)), int(std::lround(page.Height() / 2.54 * Dpi)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// One page's recorded lines and texts in the page's pixels.
struct TPageScene {
    int Width = 0, Height = 0;
    std::vector<QLineF> Lines;
    struct TText {
        QString Text;
        QPointF At;
        double Angle, Pixels;
    };
    std::vector<TText> Texts;
};

std::vector<TPageScene> RecordPages(TLEktyp& job)
{
    std::vector<TPageScene> scenes;
    for (int32_t i = 0; i < job.Count(); ++i) {
        TPrintingPage& page = *job.PrintingPage(i);
        testing::TBandRecorder rec;
        job.Prn = &rec;
        job.PrintWorld(page, job.ShowsNames(i));
        job.Prn = nullptr;
        TPageScene s;
        const QImage image = PageImage(page);
        s.Width = image.width();
        s.Height = image.height();
        // The bitmap driver's page: the page's centre, its vertical scale the
        // horizontal one on exaggerated elevations.
        const double w = page.Width() / 100 * job.PrintScaleX, h = page.Height() / 100 * job.PrintScaleX;
        const double x0 = page.Xc() - w / 2, y1 = page.Yc() * job.PRatio + h / 2;
        const auto px = [&](double x, double y) { return QPointF((x - x0) / w * s.Width, (y1 - y) / h * s.Height); };
        for (const auto& l : rec.Lines)
            s.Lines.emplace_back(px(l.X1, l.Y1), px(l.X2, l.Y2));
        for (const auto& t : rec.Texts)
            s.Texts.push_back({QString::fromStdString(t.Text), px(t.X, t.Y), t.Angle, 0.2 / 2.54 * Dpi});
        scenes.push_back(std::move(s));
    }
    return scenes;
}

void ProfilePrintBesideQPainter(benchmark::State& state)
{
    Application();
    SetGlobalTexts();
    CreateLineTypes();
    std::unique_ptr<TLse> lse = LongProfile();
    TLEktyp& job = Job(*lse);
    job.PrnRec.W = 287000;
    job.PrnRec.H = 200000;
    if (!job.CreatePrintPages(true)) {
        state.SkipWithError(("no pages: " + job.Message).c_str());
        return;
    }
    const std::vector<TPageScene> scenes = RecordPages(job);
    size_t lines = 0, texts = 0;
    for (const TPageScene& s : scenes) {
        lines += s.Lines.size();
        texts += s.Texts.size();
    }
    double ours = 0, qt = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        job.CreatePrintPages(true);
        for (int32_t i = 0; i < job.Count(); ++i) {
            QImage image = PageImage(*job.PrintingPage(i));
            auto out = std::make_unique<TPrintOutputBitmap>(nullptr);
            out->Bitmap = &image;
            job.Preview(std::move(out), i, nullptr);
            job.Output.reset();
            benchmark::DoNotOptimize(image.constBits());
        }
        auto t1 = std::chrono::steady_clock::now();
        for (const TPageScene& s : scenes) {
            QImage image(s.Width, s.Height, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setPen(QPen(Qt::black, 1));
            p.drawLines(s.Lines.data(), int(s.Lines.size()));
            QFont font("Liberation Sans");
            for (const TPageScene::TText& t : s.Texts) {
                font.setPixelSize(std::max(1, int(std::lround(t.Pixels))));
                p.setFont(font);
                p.save();
                p.translate(t.At);
                p.rotate(-t.Angle);
                p.drawText(QPointF(0, 0), t.Text);
                p.restore();
            }
            p.end();
            benchmark::DoNotOptimize(image.constBits());
        }
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        qt += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++n;
    }
    state.counters["print_ms"] = ours / double(n);
    state.counters["qpainter_ms"] = qt / double(n);
    state.counters["pages"] = double(job.Count());
    state.counters["lines"] = double(lines);
    state.counters["texts"] = double(texts);
    state.counters["qpainter_per_print"] = ours > 0 ? qt / ours : 0;
    lse.reset();
    FreeLineTypes();
}

}  // namespace

BENCHMARK(ProfilePrintBesideQPainter)->Unit(benchmark::kMillisecond)->Iterations(3);
