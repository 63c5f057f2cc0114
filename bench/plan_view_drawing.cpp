// Frames of the plan view of the sample project (samples/Sample_EN.qzw) on a
// 1920 x 1080 software off-screen context, opened as the program opens it
// (its folders, translation table, colour scales and hatch library, the
// file read and its views initialised) with its extents in view, panned
// and zoomed, with Qt's raster QPainter drawing the same primitives in the
// same run: the terrains' faces (one colour each), their edges and points,
// then each road's vertex polygon and its axis through the points the road
// draws, all computed before the pass as the terrain's render streams are.
// Each engine frame is the whole plan view frame: limits, item lists,
// z-order sort, items (terrain shading, legends, junctions, section marks
// and all) and overlay. The first frame after the file is opened is timed
// apart, beside the steady frames that follow it. A further case times
// FindItemNear at random points of the plan. Frames are timed on the wall
// clock: the engine draws its big batches in row bands on several threads,
// so the processor time of the calling thread would leave out the work of
// the others. The one-thread case draws the same pan frames with the work
// pieces limited to the calling thread. A last case redraws the hatched
// gores of 20 interchanges, kept between frames, beside QPainter drawing
// the same strokes.
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"

#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/scale_libraries.h"
#include "terrain/terrain_start.h"

#include "painter_comparison.h"
#include "program_translations.h"
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/resource_files.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/translation_file.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/graphics_start.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_dimensions.h"
#include "platform/process_info.h"
#include "platform/work_pieces.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QVector>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1920, Height = 1080;

// What the program does before it opens a file: its folders, the English
// interface's translation and global texts, the models of every project,
// the built-in numerical and colour scales with the library's files merged
// into them, and the drawing resources (hatch patterns, line types); the
// settings at their defaults. Once for the process.
void StartAsTheProgram()
{
    static const bool started = [] {
        bench::StartTranslatedAsTheProgram();
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        CreateBuiltInNumericalScales();
        CreateBuiltInColorScales();
        LoadNumericalScaleLibrary();
        LoadColorScaleLibrary();
        StartGraphics();
        return true;
    }();
    (void)started;
}

// The sample opened, its views initialised, and its plan view drawing into
// an off-screen context of the benchmark's size with the extents in view.
struct TSampleView {
    std::unique_ptr<TProject> Project;
    TGrxOriz* View = nullptr;
    polyra::vcTOffScreen* Off = nullptr;

    TSampleView()
    {
        StartAsTheProgram();
        Project = std::make_unique<TProject>();
        if (!Project->LoadFromFile(VIALTRO_SAMPLE_PROJECT)) {
            std::fprintf(stderr, "cannot open %s\n", VIALTRO_SAMPLE_PROJECT);
            std::exit(1);
        }
        Project->InitializeGrxObjects(false);
        for (const auto& v : Project->ListOfGrx)
            if (!View)
                View = dynamic_cast<TGrxOriz*>(v.get());
        if (!View) {
            std::fprintf(stderr, "the sample project has no plan view\n");
            std::exit(1);
        }
        Project->GrxInProject = View;
        View->CreateDemonstrationContext(Width, Height);
        Off = View->ContextD.get();
        polyra::vcSetContext(Off);
        View->ZoomExtents();
    }
    ~TSampleView() { polyra::vcSetContext(nullptr); }

    void Render()
    {
        polyra::vcSetContext(Off);
        View->ChangeWorld();
        View->RenderScene();
    }
};

struct TScene {
    TSampleView Sample;
    TGrxOriz* View = nullptr;
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};
    double MinX = 1e100, MinY = 1e100, MaxX = -1e100, MaxY = -1e100;

    TScene() : View(Sample.View)
    {
        for (const TRoad* road : View->Contents().Roads()) {
            MinX = std::min(MinX, road->minX());
            MaxX = std::max(MaxX, road->maxX());
            MinY = std::min(MinY, road->minY());
            MaxY = std::max(MaxY, road->maxY());
        }
    }

    void Render() { Sample.Render(); }
    const polyra::vcTSurface& Surface() const { return *Sample.Off->Surface; }

    std::vector<const TTerrain*> Terrains() const
    {
        std::vector<const TTerrain*> out;
        if (const TTerrainSet* set = View->Contents().TerrainSet())
            for (int32_t i = 0; i < set->Count(); ++i)
                out.push_back(set->GetTerrain(i));
        return out;
    }

    // The same primitives through QPainter: the terrains' faces, edges and
    // points, each road's vertex polygon and its axis through the points it
    // is drawn through.
    void Paint(std::vector<QPolygonF>& axes, std::vector<QPolygonF>& polygons)
    {
        Image.fill(QColor(1, 1, 1));
        QPainter p(&Image);
        p.setRenderHint(QPainter::Antialiasing, false);
        QTransform t(View->ViewScaleX, 0, 0, -View->ViewScaleY, Width / 2.0 - View->ViewX * View->ViewScaleX,
                     Height / 2.0 + View->ViewY * View->ViewScaleY);
        p.setTransform(t);
        const QRectF window = t.inverted().mapRect(QRectF(0, 0, Width, Height));
        p.setPen(Qt::NoPen);
        for (size_t k = 0; k < Faces.size(); ++k) {
            p.setBrush(FaceColors[k]);
            p.drawConvexPolygon(Faces[k].data(), 3);
        }
        p.setPen(QPen(QColor(0, 0, 0), 0));
        p.drawLines(Edges);
        p.setPen(QPen(QColor(255, 255, 255), 0));
        p.drawPoints(Points.data(), static_cast<int>(Points.size()));
        const std::vector<TRoad*> roads = View->Contents().Roads();
        for (size_t r = 0; r < roads.size() && r < axes.size(); ++r) {
            const TRoad& road = *roads[r];
            if (!window.intersects(QRectF(QPointF(road.minX(), road.minY()), QPointF(road.maxX(), road.maxY()))))
                continue;
            p.setPen(QPen(QColor(140, 140, 140), 0));
            p.drawPolyline(polygons[r]);
            p.setPen(QPen(QColor(255, 255, 64), 0));
            p.drawPolyline(axes[r]);
        }
    }

    std::vector<std::array<QPointF, 3>> Faces;
    std::vector<QColor> FaceColors;
    QVector<QLineF> Edges;
    std::vector<QPointF> Points;

    // The primitives the terrains and the roads draw at the view's present scale.
    void Primitives(std::vector<QPolygonF>& axes, std::vector<QPolygonF>& polygons)
    {
        Faces.clear();
        FaceColors.clear();
        Edges.clear();
        Points.clear();
        for (const TTerrain* terrain : Terrains()) {
            for (const TTerrainTriangle& tri : terrain->TriangleList) {
                std::array<QPointF, 3> f;
                for (int k = 0; k < 3; ++k) {
                    const TTerrainPoint& q =
                        terrain->PointList[static_cast<size_t>(tri.Points[static_cast<size_t>(k)])];
                    f[static_cast<size_t>(k)] = QPointF(q.FX, q.FY);
                }
                Faces.push_back(f);
                FaceColors.push_back(QColor(128 + static_cast<int>(Faces.size() % 64), 128, 128));
            }
            for (const TTerrainTriangleEdge& e : terrain->TriangleEdges()) {
                const TTerrainPoint& a = terrain->PointList[static_cast<size_t>(e.Points[0])];
                const TTerrainPoint& b = terrain->PointList[static_cast<size_t>(e.Points[1])];
                Edges.push_back(QLineF(a.FX, a.FY, b.FX, b.FY));
            }
            for (const TTerrainPoint& q : terrain->PointList)
                Points.push_back(QPointF(q.FX, q.FY));
        }
        const std::vector<TRoad*> roads = View->Contents().Roads();
        axes.assign(roads.size(), {});
        polygons.assign(roads.size(), {});
        for (size_t r = 0; r < roads.size(); ++r) {
            const TRoad& road = *roads[r];
            for (const auto& pi : road.PIList)
                polygons[r] << QPointF(pi->X, pi->Y);
            for (const TRoad::TAxisSample& a : road.AxisSamples(3 / View->ViewScaleX))
                axes[r] << QPointF(a.X, a.Y);
        }
    }
};

// Made once and left to the end of the process: the engine's memory pool,
// a static of its own, may be gone before a static scene would free its
// terrain's streams into it.
TScene& Scene()
{
    static TScene* scene = new TScene;
    return *scene;
}

// Frames moved by `step` pixels each (a pan) at `zoom` times the extents.
void Frames(benchmark::State& state, double zoom, double step)
{
    TScene& scene = Scene();
    scene.View->ZoomExtents();
    if (zoom != 1)
        scene.View->ZoomWorld(zoom);
    std::vector<QPolygonF> axes, polygons;
    scene.Primitives(axes, polygons);
    // The first frame at this place is not one of the steady ones.
    scene.Render();
    double engine = 0, qt = 0;
    int frame = 0;
    for (auto _ : state) {
        scene.View->MoveWorldPixels((frame++ % 20 < 10 ? 1 : -1) * step, 0);
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        scene.Render();
        const auto t1 = clock::now();
        scene.Paint(axes, polygons);
        const auto t2 = clock::now();
        engine += std::chrono::duration<double, std::milli>(t1 - t0).count();
        qt += std::chrono::duration<double, std::milli>(t2 - t1).count();
        benchmark::DoNotOptimize(scene.Surface().PixelBuffer.Offset);
        benchmark::DoNotOptimize(scene.Image.constBits());
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["qpainter_ms"] = qt / n;
    state.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
}

void BM_PlanViewPanFrame(benchmark::State& state) { Frames(state, 1, 40); }
void BM_PlanViewZoomedPanFrame(benchmark::State& state) { Frames(state, 8, 40); }
void BM_PlanViewPanFrameOneThread(benchmark::State& state)
{
    platform::SetWorkThreadLimit(1);
    Frames(state, 1, 40);
    platform::SetWorkThreadLimit(0);
}

// The sample opened anew for each iteration (not timed), then its first
// frame (timed), then 10 pan frames whose median is the steady frame.
void BM_PlanViewFirstFrame(benchmark::State& state)
{
    StartAsTheProgram();
    double first = 0, steady = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sample = std::make_unique<TSampleView>();
        state.ResumeTiming();
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        sample->Render();
        const auto t1 = clock::now();
        state.PauseTiming();
        first += std::chrono::duration<double, std::milli>(t1 - t0).count();
        std::vector<double> frames;
        for (int k = 0; k < 10; ++k) {
            sample->View->MoveWorldPixels(k < 5 ? 40 : -40, 0);
            const auto a = clock::now();
            sample->Render();
            frames.push_back(std::chrono::duration<double, std::milli>(clock::now() - a).count());
        }
        std::nth_element(frames.begin(), frames.begin() + 5, frames.end());
        steady += frames[5];
        sample.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first / n;
    state.counters["steady_ms"] = steady / n;
    state.counters["first_per_steady"] = steady > 0 ? first / steady : 0;
}

// One pick at a random point of the plan, roads and terrain listed for it.
void BM_PlanViewFindItemNear(benchmark::State& state)
{
    TScene& scene = Scene();
    scene.View->ZoomExtents();
    scene.View->ZoomWorld(8);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(scene.MinX, scene.MaxX), y(scene.MinY, scene.MaxY);
    const double near = 6 / scene.View->ViewScaleX;
    for (auto _ : state) {
        TFloatData fd;
        benchmark::DoNotOptimize(scene.View->FindItemNear(x(random), y(random), near, fd));
    }
    state.counters["us_per_pick"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 20 interchanges, each a diverge from a straight main road to a straight
// ramp 20 m beside it with a 120 m gore centre line, in pixel units.
struct TInterchangePlan {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    std::vector<TInterchange*> Interchanges;
    QVector<QLineF> Lines;

    static void SetLine(TRoad& road, int id, double offset)
    {
        road.DelParLine(id);
        TParLine& line = *road.NewParLine(id);
        for (int k = 0; k <= 19; ++k) {
            TParPoint* p = line.NewPoint();
            p->_SetXth(100.0 * k);
            p->_SetW(offset);
        }
    }
    TInterchangePlan()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        RoadServices().IntersectionsZebrasVisible = [](const TRoad&) { return true; };
        for (int k = 0; k < 20; ++k) {
            const double y = 40 + 50.0 * k;
            TRoad* roads[2] = {plan.NewRoad(true), plan.NewRoad(true)};
            for (int r = 0; r < 2; ++r) {
                for (const double x : {0.0, 1900.0}) {
                    TRoadPI* pi = roads[r]->NewPI();
                    pi->X = x;
                    pi->Y = r == 0 ? y : y - 20;
                }
                roads[r]->Calculate();
            }
            SetLine(*roads[0], 245, 4);
            SetLine(*roads[0], 51, 3);
            SetLine(*roads[1], 245, 4);
            SetLine(*roads[1], -245, -4);
            TInterchange& i = *plan.NewInterchange();
            i.MainRoadId = roads[0]->RoadSetID;
            i.DivergeRoadId = roads[1]->RoadSetID;
            i.Calculated = true;
            TDivergeRec& r = i.DivergeRec;
            r.Xth = 100 + 80.0 * k;
            r.SrcSide = r.DstSide = 1;
            r.DstApoklisi = r.Diverge = true;
            r.DstInversed = false;
            r.DstWidenLength = 30;
            r.DstRoadWidth = r.SrcTotalRoadLane;
            r.OdoCrossX = r.ZebraSplitX = r.Xth + 121;
            r.OdoCrossY = y - 3;
            r.ZebraSplitY = y - 10;
            i.FillKloth(r.Xth, y - 10, r.Xth + 200, y - 10, 400, 0, 120, true);
            Interchanges.push_back(&i);
        }
        for (const TInterchange* i : Interchanges)
            for (const TInterchange::TZebraStroke& s : i->ZebraStrokes())
                Lines.push_back(QLineF(s.A.xi, s.A.yi, s.B.xi, s.B.yi));
    }
    ~TInterchangePlan()
    {
        RoadServices().IntersectionsZebrasVisible = nullptr;
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
};

void BM_InterchangeHatchingRedraw(benchmark::State& state)
{
    TInterchangePlan plan;
    bench::ComparePainters(
        state, Width, Height,
        [&] {
            for (TInterchange* i : plan.Interchanges)
                i->Draw();
        },
        [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(QColor(255, 255, 255), 0));
            p.drawLines(plan.Lines);
        });
    state.counters["strokes"] = double(plan.Lines.size());
    const double qt = state.counters["qpainter_ms"], engine = state.counters["engine_ms"];
    state.counters["engine_per_qpainter"] = qt > 0 ? engine / qt : 0;
}

}  // namespace

BENCHMARK(BM_InterchangeHatchingRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanViewFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlanViewPanFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanViewPanFrameOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanViewZoomedPanFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanViewFindItemNear)->Unit(benchmark::kMicrosecond);
