// Frames of the plan view on a 1920 x 1080 software off-screen context: a
// plan of 17 calculated roads of 200 vertices (about 10,000 alignment
// elements) over a terrain of about 100,000 triangles, panned and zoomed,
// with Qt's raster QPainter drawing the same primitives in the same run:
// the terrain's faces (one colour each), its edges and points, then each
// road's vertex polygon and its axis through the points the road draws,
// all computed before the pass as the terrain's render streams are. Each
// engine frame is the whole plan view frame: limits, item lists (the
// triangles listed for the limits pass), z-order sort, items and overlay.
// A third case times FindItemNear at random points of the plan. Frames are
// timed on the wall clock: the engine draws its big batches in row bands on
// several threads, so the processor time of the calling thread would leave
// out the work of the others. The one-thread case draws the same pan frames
// with the work pieces limited to the calling thread. A last case redraws
// the hatched gores of 20 interchanges, kept between frames, beside
// QPainter drawing the same strokes.
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"

#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include "painter_comparison.h"
#include "document/manager.h"
#include "document/project.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_dimensions.h"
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
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1920, Height = 1080;
constexpr int RoadCount = 17, Vertices = 200, TerrainSide = 225;

class TBenchContents : public TPlanContents {
public:
    std::vector<TRoad*> Roads() const override { return RoadList; }
    TDrawing* Drawing() const override { return nullptr; }
    TTerrainSet* TerrainSet() const override { return Set; }
    std::vector<TRoad*> RoadList;
    TTerrainSet* Set = nullptr;
};

class TBenchView : public TGrxOriz {
public:
    using TGrxOriz::TGrxOriz;
    polyra::vcTContext* GetContext() override { return Target; }
    polyra::vcTContext* Target = nullptr;
};

struct TScene {
    TProject Project;
    TTerrainSet Terrains{&Project};
    std::vector<std::unique_ptr<TRoad>> Roads;
    TBenchView* View = nullptr;
    polyra::vcTOffScreen Off{Width, Height};
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};
    double MinX = 1e100, MinY = 1e100, MaxX = -1e100, MaxY = -1e100;

    TScene()
    {
        for (int r = 0; r < RoadCount; ++r) {
            auto road = std::make_unique<TRoad>(&Project);
            test_road::BuildAccuracyRoad(*road, 20261217 + r, Vertices);
            for (const auto& pi : road->PIList) {
                pi->Y += 1200.0 * r;
                MinX = std::min(MinX, pi->X);
                MaxX = std::max(MaxX, pi->X);
                MinY = std::min(MinY, pi->Y);
                MaxY = std::max(MaxY, pi->Y);
            }
            road->Calculate();
            road->ReCalcLimits();
            Roads.push_back(std::move(road));
        }
        // The terrain under the roads: a grid of two triangles per cell.
        TTerrain* t = Terrains.NewTerrain();
        Terrains.CurrentTerrain = t;
        const double sx = (MaxX - MinX) / (TerrainSide - 1), sy = (MaxY - MinY + 2000) / (TerrainSide - 1);
        for (int j = 0; j < TerrainSide; ++j)
            for (int i = 0; i < TerrainSide; ++i) {
                TTerrainPoint& p = t->NewPoint();
                p.FX = MinX + i * sx;
                p.FY = MinY - 1000 + j * sy;
                p.FZ = 100 + 0.01 * i * j;
            }
        for (int j = 0; j + 1 < TerrainSide; ++j)
            for (int i = 0; i + 1 < TerrainSide; ++i) {
                const int32_t a = j * TerrainSide + i, b = a + 1, c = a + TerrainSide, d = c + 1;
                t->NewTriangle().Points = {a, c, d};
                t->NewTriangle().Points = {a, d, b};
            }
        t->SetVertexOrder();
        t->LinkTriangles();
        t->LinkPointsToTriangles();
        t->CalculateExtents();

        auto contents = std::make_unique<TBenchContents>();
        contents->Set = &Terrains;
        for (auto& r : Roads)
            contents->RoadList.push_back(r.get());
        auto view = std::make_unique<TBenchView>(&Project, std::move(contents));
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        View->Target = &Off;
        polyra::vcSetContext(&Off);
        polyra::vcSetWindow(-Width / 2.0, Width / 2.0, -Height / 2.0, Height / 2.0);
        View->ZoomExtents();
    }
    ~TScene() { polyra::vcSetContext(nullptr); }

    void Render()
    {
        polyra::vcSetContext(&Off);
        View->ChangeWorld();
        View->RenderScene();
    }

    // The same polylines through QPainter: each road's vertex polygon and
    // its axis through the points it is drawn through.
    void Paint(std::vector<QPolygonF>& axes, std::vector<QPolygonF>& polygons)
    {
        const TTerrain& terrain = *Terrains.CurrentTerrain;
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
        (void)terrain;
        for (size_t r = 0; r < Roads.size(); ++r) {
            const TRoad& road = *Roads[r];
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

    // The primitives the terrain and the roads draw at the view's present scale.
    void Primitives(std::vector<QPolygonF>& axes, std::vector<QPolygonF>& polygons)
    {
        const TTerrain& terrain = *Terrains.CurrentTerrain;
        Faces.clear();
        FaceColors.clear();
        Edges.clear();
        Points.clear();
        for (const TTerrainTriangle& tri : terrain.TriangleList) {
            std::array<QPointF, 3> f;
            for (int k = 0; k < 3; ++k) {
                const TTerrainPoint& q = terrain.PointList[static_cast<size_t>(tri.Points[static_cast<size_t>(k)])];
                f[static_cast<size_t>(k)] = QPointF(q.FX, q.FY);
            }
            Faces.push_back(f);
            FaceColors.push_back(QColor(128 + static_cast<int>(Faces.size() % 64), 128, 128));
        }
        for (const TTerrainTriangleEdge& e : terrain.TriangleEdges()) {
            const TTerrainPoint& a = terrain.PointList[static_cast<size_t>(e.Points[0])];
            const TTerrainPoint& b = terrain.PointList[static_cast<size_t>(e.Points[1])];
            Edges.push_back(QLineF(a.FX, a.FY, b.FX, b.FY));
        }
        for (const TTerrainPoint& q : terrain.PointList)
            Points.push_back(QPointF(q.FX, q.FY));
        axes.assign(Roads.size(), {});
        polygons.assign(Roads.size(), {});
        for (size_t r = 0; r < Roads.size(); ++r) {
            const TRoad& road = *Roads[r];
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
        benchmark::DoNotOptimize(scene.Off.Surface->PixelBuffer.Offset);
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
BENCHMARK(BM_PlanViewPanFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanViewPanFrameOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanViewZoomedPanFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanViewFindItemNear)->Unit(benchmark::kMicrosecond);
