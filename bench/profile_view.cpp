// The profile view and the profile's storage at the sizes of a long road.
// A view of 5 ground lines of 10^4 stations 5 m apart and 3 grade lines of
// 300 PIs, every band row shown and interpolated every 5 m, drawn whole on a
// 1920 x 1080 software surface, beside Qt's raster QPainter drawing the
// same polylines (the ground lines' points and the grade lines' curve
// points, at the view's scale), the square the view marks every ground
// point with (outlined, then filled), and as many texts as the band rows
// hold (one at each 15-pixel step of each text row, turned upright as the
// rows write them). Then a profile of 10^5 stations with 3 ground lines saved
// to and loaded from a project container, beside a plain file of the same
// doubles written and read with stdio.
#include "profile/grx_lse.h"

#include "core/program_globals.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"

#include "profile_bench_profile.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// The thread's processor time: the machine is shared, and waiting for a
// processor would count against whichever side waited.
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int32_t Width = 1920, Height = 1080;

struct TViewScene {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TLse* Lse = nullptr;
    TGrxLse* View = nullptr;
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};
    std::vector<QPolygonF> Lines;
    std::vector<QPointF> Markers;
    std::vector<QPointF> TextAt;

    TViewScene()
    {
        // The painter's texts need the application's fonts.
        static int argc = 1;
        static char name[] = "bench_profile_view";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        RegisterProfile(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        TRoadSet* set = Project->Manager->AddRoadSet(-1);
        set->LseExists = true;
        auto model = ProjectModelRegistry().Profile(*Project);
        model->SetRoadSetId(set->Id);
        Lse = dynamic_cast<TLse*>(model.get());
        Project->LseList.push_back(std::move(model));
        FillProfile(*Lse, 10000, 5, 3, 300);
        Lse->Interpolate = true;
        Lse->Interp_Interval = 5;
        Lse->Stripes = std::make_unique<TLseStripes>(Lse);
        Lse->Stripes->SetState();
        for (int32_t i = 0; i < Lse->Stripes->CountStripes(); ++i)
            Lse->Stripes->iStripe(i)->Visible = true;
        View = dynamic_cast<TGrxLse*>(Project->FindOrCreateGrxLse(set->Id));
        Project->GrxInProject = View;
        View->CreateDemonstrationContext(Width, Height);
        polyra::vcSetContext(View->ContextD.get());
        View->InitData();
        View->ChangeWorld();
        View->RenderScene();

        // The same lines in pixels, and the text positions of the rows.
        const auto pixel = [this](double x, double y) {
            return QPointF(Width / 2.0 + (x - View->ViewX) * View->ViewScaleX,
                           Height / 2.0 - (y - View->ViewY) * View->ViewScaleY);
        };
        for (int64_t g = 0; g < Lse->MLines.Count(); ++g) {
            QPolygonF line;
            const TMhkoLine& m = *Lse->MLines[g];
            for (int64_t i = 0; i < m.Points.Count(); ++i)
                line << pixel(Lse->Sections[i]->x, m.Points[i]->y);
            Lines.push_back(line);
            Markers.insert(Markers.end(), line.begin(), line.end());
        }
        for (int64_t p = 0; p < Lse->PLines.Count(); ++p) {
            QPolygonF line;
            const TCurvePointList& c = Lse->PLines[p]->Curve;
            for (int64_t i = 0; i < c.Count(); ++i)
                line << pixel(c.GetItem(i)->x, c.GetItem(i)->y);
            Lines.push_back(line);
        }
        int rows = 0;
        for (int32_t i = 0; i < Lse->Stripes->CountStripes(); ++i)
            rows += Lse->Stripes->iStripe(i)->CanDraw() ? 1 : 0;
        const int32_t rowHeight = 18;
        for (int r = 0; r < rows; ++r)
            for (int x = 120; x < Width; x += 15)
                TextAt.push_back(QPointF(x, Height - 10 - r * rowHeight));
    }
    ~TViewScene()
    {
        polyra::vcSetContext(nullptr);
        Project.reset();
        ProjectModelRegistry() = Saved;
        FreeLineTypes();
        FreeMarkerImages();
    }

    void Render()
    {
        polyra::vcSetContext(View->ContextD.get());
        View->ChangeWorld();
        View->RenderScene();
    }

    void Paint()
    {
        Image.fill(Qt::white);
        QPainter p(&Image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(120, 80, 40), 0));
        for (const QPolygonF& line : Lines)
            p.drawPolyline(line);
        // The ground points' squares, 2 pixels about each point.
        const QColor marker(120, 80, 40);
        for (const QPointF& at : Markers) {
            const QRectF square(at.x() - 2, at.y() - 2, 4, 4);
            p.drawRect(square);
            p.fillRect(square, marker);
        }
        p.setFont(QFont("DejaVu Sans", 7));
        p.setPen(Qt::black);
        const QString text = QStringLiteral("102.345");
        for (const QPointF& at : TextAt) {
            p.save();
            p.translate(at);
            p.rotate(-90);
            p.drawText(QPointF(0, 0), text);
            p.restore();
        }
    }
};

void BM_ProfileViewFrame(benchmark::State& state)
{
    TViewScene scene;
    double engine = 0, qt = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        scene.Render();
        const auto t1 = TClock::now();
        scene.Paint();
        const auto t2 = TClock::now();
        engine += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        benchmark::DoNotOptimize(scene.Image.constBits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["qpainter_ms"] = qt / n;
    state.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
    state.counters["texts"] = static_cast<double>(scene.TextAt.size());
    state.counters["markers"] = static_cast<double>(scene.Markers.size());
}
BENCHMARK(BM_ProfileViewFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

struct TStoreScene {
    fs::path Folder;
    TProject Project;
    TLse Lse{&Project};
    TStoreScene()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-bench-profile-XXXXXX").string();
        Folder = ::mkdtemp(pattern.data());
        TRoadSet* set = Project.Manager->AddRoadSet(-1);
        Lse.SetRoadSetId(set->Id);
        FillProfile(Lse, 100000, 3, 1, 300);
    }
    ~TStoreScene() { fs::remove_all(Folder); }
};

void BM_ProfileSaveLoad(benchmark::State& state)
{
    TStoreScene scene;
    const fs::path container = scene.Folder / "profile.qzw";
    const fs::path plain = scene.Folder / "plain.bin";
    // The shortest of the runs, each side's: the machine's other load only
    // ever adds time.
    double profile = 1e100, stdio = 1e100, save = 1e100, load = 1e100;
    // The plain side's buffers are made once: fresh memory is slow to touch
    // on some machines, and that cost is not the file's.
    const size_t doubles = static_cast<size_t>(scene.Lse.Sections.Count() * (1 + scene.Lse.MLines.Count()));
    std::vector<double> values(doubles, 0.0), back(doubles, 0.0);
    for (auto _ : state) {
        const auto t0 = TClock::now();
        {
            auto file = TKesFile::Rewrite(container);
            scene.Lse.Save(*file);
            file->Close();
        }
        const auto saved = TClock::now();
        TLse loaded(&scene.Project);
        loaded.SetRoadSetId(scene.Lse.RoadSetId());
        {
            auto file = TKesFile::CreateRead(container);
            if (!loaded.Load(*file) || loaded.Sections.Count() != scene.Lse.Sections.Count())
                state.SkipWithError("the profile did not load");
        }
        const auto t1 = TClock::now();
        // The same doubles: each station and its three elevations, gathered
        // from the profile, written, and read back into a buffer.
        {
            double* at = values.data();
            for (int64_t i = 0; i < scene.Lse.Sections.Count(); ++i) {
                *at++ = scene.Lse.Sections[i]->x;
                for (int64_t g = 0; g < scene.Lse.MLines.Count(); ++g)
                    *at++ = scene.Lse.MLines[g]->Points[i]->y;
            }
            FILE* out = std::fopen(plain.c_str(), "wb");
            std::fwrite(values.data(), sizeof(double), values.size(), out);
            std::fclose(out);
            FILE* in = std::fopen(plain.c_str(), "rb");
            const size_t read = std::fread(back.data(), sizeof(double), back.size(), in);
            std::fclose(in);
            benchmark::DoNotOptimize(read);
            benchmark::DoNotOptimize(back.data());
        }
        const auto t2 = TClock::now();
        profile = std::min(profile, Ms(t1 - t0));
        save = std::min(save, Ms(saved - t0));
        load = std::min(load, Ms(t1 - saved));
        stdio = std::min(stdio, Ms(t2 - t1));
    }
    state.counters["profile_ms"] = profile;
    state.counters["save_ms"] = save;
    state.counters["load_ms"] = load;
    state.counters["plain_ms"] = stdio;
    state.counters["plain_per_profile"] = profile > 0 ? stdio / profile : 0;
}
BENCHMARK(BM_ProfileSaveLoad)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
