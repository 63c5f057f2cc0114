// The profile view and the profile's storage at the sizes of a long road.
// A view of 5 ground lines of 10^4 stations 5 m apart and 3 grade lines of
// 300 PIs, every band row shown and interpolated every 5 m, drawn whole on a
// 1920 x 1080 software surface, beside Qt's raster QPainter drawing the
// same polylines (the ground lines' points and the grade lines' curve
// points, at the view's scale), the square the view marks every ground
// point with (outlined, then filled), and as many texts as the band rows
// hold (one at each 15-pixel step of each text row, turned upright as the
// rows write them). Then a profile of 10^5 stations with 3 ground lines saved
// to and loaded from a project container, beside a plain file of as many
// bytes holding the same values, written with stdio and read back into
// fresh memory as the load fills fresh model memory. The save and the load
// are timed on the wall clock with every work thread, and again on the
// calling thread alone (profile_one_thread_ms).
#include "profile/grx_lse.h"

#include "core/program_globals.h"
#include "core/translate.h"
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
#include "profile/model/pooled_list.h"
#include "platform/memory_advice.h"
#include "platform/work_pieces.h"

#include "profile_bench_profile.h"
#include "program_translations.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <malloc.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// The view is timed on the calling thread's clock: all its work stays on it.
const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

// The thread's processor time: the machine is shared, and waiting for a
// processor would count against whichever side waited.
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

// The save and the load split their work between the work threads: they are
// timed on the wall clock, with the threads let loose for them alone.
using TWallClock = std::chrono::steady_clock;
double WallMs(TWallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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
        // The band rows translate their units and names as in the program.
        if (!bench::StartTranslatedAsTheProgram())
            throw std::runtime_error("the benchmark needs the program's translation table");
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

// The running program has its translation table loaded before any model is
// made; without one every text a new profile translates would be logged as
// untranslated, a file opened and closed for each line.
struct TLoadedTranslations {
    TLoadedTranslations()
    {
        if (TranslationsLoaded())
            return;
        std::array<bool, TranslationLanguageCount> present{};
        present[GreekLanguageIndex] = true;
        SetTranslations({}, present);
    }
};

struct TStoreScene {
    TLoadedTranslations Translations;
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

// Fresh memory from the system for a plain read, advised for huge pages as
// the profile's large blocks are: the load of a file fills memory it has
// not touched yet, on both sides.
struct TFreshBuffer {
    explicit TFreshBuffer(size_t bytes) : Bytes(bytes)
    {
        if (Bytes == 0)
            return;
        void* p = ::mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        Data = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
        if (Data)
            platform::AdviseHugePages(Data, Bytes);
    }
    ~TFreshBuffer()
    {
        if (Data)
            ::munmap(Data, Bytes);
    }
    size_t Bytes;
    uint8_t* Data = nullptr;
};

// The file gone, untimed, before the next run, so that each side writes a
// new file: emptying one written just before costs what the disk and the
// file system's mount take (here a discard the truncation waits for), as
// much for either side, only more or less of it by chance.
void RemoveFile(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// The page faults the process has taken so far.
int64_t MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_ProfileSaveLoad(benchmark::State& state)
{
    TStoreScene scene;
    const fs::path container = scene.Folder / "profile.qzw";
    const fs::path plain = scene.Folder / "plain.bin";
    {
        auto file = TKesFile::Rewrite(container);
        scene.Lse.Save(*file);
        file->Close();
    }
    // The plain side writes and reads as many bytes as the project file
    // holds: each station's values (its station, drawing offset, flags, name
    // and each ground line's elevation and flag) gathered into one buffer,
    // the rest of it as the container's own bookkeeping would be, written
    // with stdio and read back into fresh memory.
    const size_t bytes = static_cast<size_t>(fs::file_size(container));
    RemoveFile(container);
    std::vector<uint8_t> values(bytes, 0);
    // Fresh memory on both sides (argument 1): the heap and the profile's
    // kept large blocks give their free memory back to the system before
    // each side runs, so the load fills pages it has not touched, as a
    // project's first open does, and the plain read goes into a fresh
    // mapping. Else (0) both reuse memory: the load the memory the profile
    // of the run before freed, the plain read one buffer made once.
    const bool fresh = state.range(0) != 0;
    std::vector<uint8_t> reused(bytes, 0);
    // The shortest of the runs, each side's: the machine's other load only
    // ever adds time.
    double profile = 1e100, stdio = 1e100, save = 1e100, load = 1e100, oneThread = 1e100;
    int64_t n = 0, profileFaults = 0, plainFaults = 0;
    const auto releaseMemory = [&] {
        if (fresh) {
            TProfileMemory::ReleaseKept();
            malloc_trim(0);
        }
    };
    const auto runPlain = [&] {
        releaseMemory();
        const int64_t faults = MinorFaults();
        const auto t0 = TWallClock::now();
        uint8_t* at = values.data();
        uint8_t* const end = at + bytes;
        const auto put = [&](const void* v, size_t size) {
            if (at + size <= end) {
                std::memcpy(at, v, size);
                at += size;
            }
        };
        for (int64_t i = 0; i < scene.Lse.Sections.Count(); ++i) {
            const TSection& section = *scene.Lse.Sections[i];
            put(&section.x, sizeof section.x);
            put(&section.dy, sizeof section.dy);
            const uint8_t flags[2] = {section.BreakPoint, section.Frozen};
            put(flags, 2);
            put(section.Name.data(), section.Name.size());
            for (int64_t g = 0; g < scene.Lse.MLines.Count(); ++g) {
                const TMhkoPoint& p = *scene.Lse.MLines[g]->Points[i];
                put(&p.y, sizeof p.y);
                const uint8_t valid = p.Valid;
                put(&valid, 1);
            }
        }
        FILE* out = std::fopen(plain.c_str(), "wb");
        std::fwrite(values.data(), 1, bytes, out);
        std::fclose(out);
        TFreshBuffer back(fresh ? bytes : 0);
        uint8_t* into = fresh ? back.Data : reused.data();
        FILE* in = std::fopen(plain.c_str(), "rb");
        const size_t read = into ? std::fread(into, 1, bytes, in) : 0;
        std::fclose(in);
        if (read != bytes)
            state.SkipWithError("the plain file did not read back");
        benchmark::DoNotOptimize(into);
        const auto t1 = TWallClock::now();
        stdio = std::min(stdio, WallMs(t1 - t0));
        plainFaults = MinorFaults() - faults;
        RemoveFile(plain);
    };
    // The save and the load with the work threads (all of them, or the
    // calling thread alone).
    const auto runProfile = [&](bool alone) {
        platform::SetWorkThreadLimit(alone ? 1 : 0);
        releaseMemory();
        const int64_t faults = MinorFaults();
        const auto t0 = TWallClock::now();
        {
            auto file = TKesFile::Rewrite(container);
            scene.Lse.Save(*file);
            file->Close();
        }
        const auto saved = TWallClock::now();
        {
            TLse loaded(&scene.Project);
            loaded.SetRoadSetId(scene.Lse.RoadSetId());
            {
                auto file = TKesFile::CreateRead(container);
                if (!loaded.Load(*file) || loaded.Sections.Count() != scene.Lse.Sections.Count())
                    state.SkipWithError("the profile did not load");
            }
            const auto t1 = TWallClock::now();
            if (alone) {
                oneThread = std::min(oneThread, WallMs(t1 - t0));
            } else {
                profile = std::min(profile, WallMs(t1 - t0));
                save = std::min(save, WallMs(saved - t0));
                load = std::min(load, WallMs(t1 - saved));
                profileFaults = MinorFaults() - faults;
            }
        }
        platform::SetWorkThreadLimit(1);
        RemoveFile(container);
    };
    for (auto _ : state) {
        // Which side runs first alternates, so that neither always finds the
        // caches and the page cache warmed by the other.
        if (n++ % 2 == 1) {
            runPlain();
            runProfile(false);
            runProfile(true);
        } else {
            runProfile(true);
            runProfile(false);
            runPlain();
        }
    }
    state.counters["profile_ms"] = profile;
    state.counters["save_ms"] = save;
    state.counters["load_ms"] = load;
    state.counters["profile_one_thread_ms"] = oneThread;
    state.counters["plain_ms"] = stdio;
    state.counters["plain_per_profile"] = profile > 0 ? stdio / profile : 0;
    state.counters["file_bytes"] = static_cast<double>(bytes);
    // The page faults of the last run of each side.
    state.counters["profile_faults"] = static_cast<double>(profileFaults);
    state.counters["plain_faults"] = static_cast<double>(plainFaults);
}
BENCHMARK(BM_ProfileSaveLoad)->Arg(0)->Arg(1)->ArgName("fresh")->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
