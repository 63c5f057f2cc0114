// A diagrams window's frame at the size of a long road: 2,000 cross-section
// stations and four diagrams of 4,000 points (both superelevation sides,
// the cant and the radius; a road shows all but the cant) drawn whole on a
// 1920 x 1080 software surface, beside Qt's raster QPainter drawing what the
// frame shows: the superelevation sides as thick segments with a dot at
// every point, the radius as a polyline with its dots, the segment texts
// that fit in their boxes, the level lines, and the table's caption and
// accepted columns with their cells and texts; the painter's lines and
// dots with antialiasing and without.
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "diagrams/ui/diagrams_view_form.h"

#include "core/program_globals.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "engine/control.h"
#include "engine/qt/polyra_control.h"
#include "graphics/polygon_pattern_library.h"
#include "road/dia_place.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include "bench_application.h"
#include "thread_clock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Timed on the calling thread's clock: all the work stays on it.
const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int32_t Width = 1920, Height = 1080, Points = 4000, Stations = 2000;
constexpr double Length = 20000;

class TBenchDiagrams : public TRoadSetDiagrams, public IRoadSetDiagramsRead {
public:
    std::map<int32_t, std::vector<TRealPoint>> Diagrams;
    void SetRoadSetId(int32_t) override {}
    void Clear() override {}
    void Load(TKesFile&, const std::string&) override {}
    void Save(TKesFile&, const std::string&) override {}
    bool HasDiagram(int32_t Code) const override { return Diagrams.count(Code) != 0; }
    std::vector<TRealPoint> DiagramPoints(int32_t Code) const override { return Diagrams.at(Code); }
    double ValueAt(int32_t Code, double Station) const override
    {
        const std::vector<TRealPoint>& p = Diagrams.at(Code);
        const auto it = std::lower_bound(p.begin(), p.end(), Station,
                                         [](const TRealPoint& a, double x) { return a.xi < x; });
        if (it == p.end() || it == p.begin())
            return it == p.begin() && it->xi == Station ? it->yi : Undefined;
        const TRealPoint& a = *(it - 1);
        return a.yi + (it->yi - a.yi) * (Station - a.xi) / (it->xi - a.xi);
    }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TBenchDiagrams>(); }
    void AssignTo(TCloneable&) const override {}
};

struct TScene {
    fs::path Icons;
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TDiagramsViewForm> Form;
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};

    TScene()
    {
        bench::BenchApplication();
        std::string pattern = (fs::temp_directory_path() / "vialtro-bench-diagrams-XXXXXX").string();
        Icons = ::mkdtemp(pattern.data());
        RegisterProgramIcons(Icons);
        InitializeDockCommon(96);
        BuildGammaTable();
        CreateDockSitePattern();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        TRoad* road = plan.NewRoad(true);
        road->AutoDiaPlace = false;
        for (double x : {0.0, Length}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        road->Calculate();
        road->DiaPlaceList.clear();
        for (int i = 0; i < Stations; ++i)
            road->AddDiaPlace(i * Length / (Stations - 1))->Name = std::to_string(i + 1);
        TRoadSet* set = Project->Manager->RoadSetById(road->RoadSetID);
        set->Name = "Α1";
        auto diagrams = std::make_unique<TBenchDiagrams>();
        for (int i = 0; i < Points; ++i) {
            const double x = i * Length / (Points - 1);
            const double v = (i / 4) % 2 ? 6.0 - (i % 4) : -2.5 + (i % 4);
            diagrams->Diagrams[-4].push_back({x, v});
            diagrams->Diagrams[4].push_back({x, i % 8 < 4 ? v : -v});
            diagrams->Diagrams[16].push_back({x, v / 5});
            diagrams->Diagrams[15].push_back({x, (i / 4) % 3 == 0 ? 0.0 : (i % 2 ? 300.0 : -450.0)});
        }
        set->Diagrammata = std::move(diagrams);
        Form = std::make_unique<TDiagramsViewForm>();
        Form->PolyraControl->setFixedSize(Width, Height);
        Form->adjustSize();
        Form->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        Form->Project = Project.get();
        Form->Initialize();
        Form->ZoomExtents();
        Form->RenderFrame();
    }
    ~TScene()
    {
        Form->Finalize();
        Form.reset();
        Project.reset();
        ProjectModelRegistry() = TProjectModelRegistry{};
        FreeDockSitePattern();
        FinalizeDockCommon();
        FreeProgramIcons();
        std::error_code ec;
        fs::remove_all(Icons, ec);
    }

    QPointF At(double Station, double Value) const
    {
        const TDiagramsViewForm& f = *Form;
        return QPointF(Width / 2.0 + f.Camera.Scale * (Station - f.Camera.Position.X),
                       Height / 2.0 - f.Camera.Scale * (f.YToXRatio * Value - f.Camera.Position.Y));
    }

    // What the frame shows, through the painter.
    int64_t Paint(bool Antialiased)
    {
        const TDiagramsViewForm& f = *Form;
        const TRoadSet& set = *f.RoadSet;
        const auto& d = static_cast<const TBenchDiagrams&>(*set.Diagrammata).Diagrams;
        int64_t texts = 0;
        Image.fill(Qt::black);
        QPainter p(&Image);
        p.setRenderHint(QPainter::Antialiasing, Antialiased);
        const double a = std::clamp(f.Camera.Scale + 0.25, 0.5, 2.0);
        QFont font("DejaVu Sans");
        font.setPixelSize(8);
        p.setFont(font);
        // The level lines.
        p.setPen(QPen(QColor(51, 51, 51), 1, Qt::DotLine));
        for (double v : f.DiagramValues) {
            const double y = At(0, v).y();
            p.drawLine(QPointF(40, y), QPointF(Width - 20, y));
        }
        for (int32_t code : {-4, 4}) {
            const std::vector<TRealPoint>& pts = d.at(code);
            const QColor c = code < 0 ? QColor(255, 0, 0) : QColor(255, 128, 0);
            p.setPen(QPen(c, 2 * a, Qt::SolidLine, Qt::FlatCap));
            for (size_t i = 1; i < pts.size(); ++i)
                p.drawLine(At(pts[i - 1].xi, pts[i - 1].yi), At(pts[i].xi, pts[i].yi));
            p.setPen(QPen(c, 1));
            p.setBrush(c);
            for (const TRealPoint& q : pts)
                p.drawEllipse(At(q.xi, q.yi), 4 * a, 4 * a);
            // The segment texts that fit, turned along their segments.
            p.setBrush(Qt::black);
            for (size_t i = 1; i < pts.size(); ++i) {
                const double ds = pts[i].xi - pts[i - 1].xi, de = pts[i].yi - pts[i - 1].yi;
                const QString text = QString::number(ds, 'f', 2);
                const double length = f.Camera.Scale * std::hypot(ds, f.YToXRatio * de);
                if (length < p.fontMetrics().horizontalAdvance(text) * 14 / 8.0 + 8)
                    continue;
                const QPointF m = (At(pts[i - 1].xi, pts[i - 1].yi) + At(pts[i].xi, pts[i].yi)) / 2;
                p.save();
                p.translate(m);
                p.rotate(-std::atan(f.YToXRatio * de / ds) * 180 / M_PI);
                p.setPen(c);
                p.drawRect(QRectF(-20, -9, 40, 18));
                p.drawText(QPointF(-14, 4), text);
                p.restore();
                ++texts;
            }
        }
        {
            const std::vector<TRealPoint>& pts = d.at(15);
            QPolygonF line;
            for (const TRealPoint& q : pts)
                line << QPointF(At(q.xi, 0).x(), f.RoadAxisY - f.YToXRatio * f.DiagramPlotValue(15, q.yi));
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::white);
            p.drawPolyline(line);
            for (const QPointF& q : line)
                p.drawEllipse(q, 2, 2);
        }
        // The table: captions, then every accepted column's cells.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& row : f.TableRows) {
            if (!f.RowShown(*row))
                continue;
            const QRect r(0, row->Rect.Top, f.TableCaptionWidth, row->Rect.Bottom - row->Rect.Top);
            p.fillRect(r, QColor(51, 51, 51));
            p.setPen(Qt::white);
            p.drawText(QPointF(8, r.bottom() - 4), QString::fromStdString(row->Caption));
            for (size_t j = 0; j < f.SecMarkerData.size(); ++j) {
                const TSecMarkerData& m = f.SecMarkerData[j];
                if (!m.Accepted || !m.Visible)
                    continue;
                const QRect cell(m.PositionL, row->Rect.Top, m.PositionR - m.PositionL, r.height());
                p.fillRect(cell, QColor(26, 26, 26));
                p.setPen(Qt::black);
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
                p.drawLine(cell.topRight(), cell.bottomRight());
                p.setPen(Qt::white);
                p.drawText(cell, Qt::AlignCenter, QString::fromStdString(f.GetCellText(static_cast<int32_t>(j), *row)));
                ++texts;
            }
        }
        return texts;
    }
};

void BM_DiagramsViewFrame(benchmark::State& state)
{
    TScene scene;
    double engine = 0, qt = 0;
    int64_t texts = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        scene.Form->RenderFrame();
        const auto t1 = TClock::now();
        texts = scene.Paint(state.range(0) != 0);
        const auto t2 = TClock::now();
        engine += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        benchmark::DoNotOptimize(scene.Image.constBits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["qpainter_ms"] = qt / n;
    state.counters["diagrams_ms"] = engine / n;
    state.counters["qpainter_per_diagrams"] = engine > 0 ? qt / engine : 0;
    state.counters["painter_texts"] = static_cast<double>(texts);
    state.counters["columns"] = static_cast<double>(std::count_if(
        scene.Form->SecMarkerData.begin(), scene.Form->SecMarkerData.end(), [](const TSecMarkerData& m) { return m.Accepted; }));
}
// The painter's diagrams with antialiasing (1) and without (0).
BENCHMARK(BM_DiagramsViewFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
