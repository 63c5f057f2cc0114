// The plan drawing of a 1,000 x 1,000 point terrain (1M points, 2M lit
// triangles, 3M edges) into a 1920 x 1080 software off-screen context
// through a plan view, beside Qt's raster QPainter drawing the same faces,
// edges and points into a QImage of that size. Two zooms: the whole
// terrain in sight, and a window ten times closer (the painter is given
// only the elements whose boxes meet the window, as a plan program would
// cull them). The plan set is built before the timing: it is built once
// after a change and serves every frame after it.
#include "terrain/terrain.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"

#include "document/project.h"
#include "engine/colors.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "graphics/grx2d.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <memory>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1920, Height = 1080, N = 1000;
constexpr double Spacing = 2.0;

class TPlanView : public TGrx2d, public ITerrainView {
public:
    explicit TPlanView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    polyra::vcTContext* GetContext() override { return Target; }
    void Draw() override { Terrain->Draw(*this); }
    void DrawDemonstration() override { Draw(); }
    void FillGrxList(int) override {}
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    TTerrainViewSettings& TerrainViewSettings(const TTerrain&) override { return Settings; }
    TTerrainSetShading& TerrainShading() override { return Shading; }

    polyra::vcTContext* Target = nullptr;
    TTerrain* Terrain = nullptr;
    TTerrainViewSettings Settings;
    TTerrainSetShading Shading;
};

struct TScene {
    TProject Project;
    TTerrain Terrain{nullptr};
    TPlanView* View = nullptr;
    polyra::vcTOffScreen Off{Width, Height};

    TScene()
    {
        Terrain.CurrentLayer = Terrain.NewLayer();
        Terrain.PointList.reserve(size_t(N) * N);
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                TTerrainPoint& p = Terrain.NewPoint();
                p.FX = 400000 + i * Spacing;
                p.FY = 4200000 + j * Spacing;
                p.FZ = 100 + 20 * std::sin(i * 0.02) * std::cos(j * 0.015);
            }
        Terrain.TriangleList.reserve(2 * size_t(N - 1) * (N - 1));
        for (int j = 0; j + 1 < N; ++j)
            for (int i = 0; i + 1 < N; ++i) {
                const int32_t a = j * N + i, b = a + 1, c = a + N, d = c + 1;
                Terrain.NewTriangle().Points = {a, c, d};
                Terrain.NewTriangle().Points = {a, d, b};
            }
        Terrain.SetVertexOrder();
        Terrain.LinkTriangles();
        Terrain.LinkPointsToTriangles();
        Terrain.GenerateNormals();
        auto view = std::make_unique<TPlanView>(&Project);
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        View->Terrain = &Terrain;
        View->Target = &Off;
        View->Settings.Terrain = &Terrain;
        View->Settings.InsertLayer(Terrain.CurrentLayer);
        View->Settings.Contours = false;
        View->Shading.Triangles.Source = TTerrainSetShadingColorSource::csTerrainColor;
        View->Shading.Points.Source = TTerrainSetShadingColorSource::csTerrainColor;
        polyra::vcSetContext(&Off);
        polyra::vcSetWindow(-Width / 2.0, Width / 2.0, -Height / 2.0, Height / 2.0);
    }
    ~TScene() { polyra::vcSetContext(nullptr); }

    void SetZoom(double Zoom)
    {
        View->ViewX = 400000 + (N - 1) * Spacing / 2;
        View->ViewY = 4200000 + (N - 1) * Spacing / 2;
        View->ViewScaleX = View->ViewScaleY = Zoom * Height / ((N - 1) * Spacing);
    }
    void Render()
    {
        polyra::vcSetContext(&Off);
        View->ChangeWorld();
        View->RenderScene();
    }

    // The same faces (the lit colours the plan set holds), edges and points.
    void Paint(QPainter& p)
    {
        const double sx = View->ViewScaleX, vx = View->ViewX, vy = View->ViewY;
        auto X = [&](double x) { return (x - vx) * sx + Width / 2.0; };
        auto Y = [&](double y) { return Height / 2.0 - (y - vy) * sx; };
        auto in = [&](double x0, double y0, double x1, double y1) {
            return X(x1) >= 0 && X(x0) < Width && Y(y0) >= 0 && Y(y1) < Height;
        };
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        const uint32_t base = View->Settings.Color;
        QPolygonF tri(3);
        for (const TTerrainTriangle& t : Terrain.TriangleList) {
            const TTerrainPoint& a = Terrain.PointList[size_t(t.Points[0])];
            const TTerrainPoint& b = Terrain.PointList[size_t(t.Points[1])];
            const TTerrainPoint& c = Terrain.PointList[size_t(t.Points[2])];
            if (!in(std::min({a.FX, b.FX, c.FX}), std::min({a.FY, b.FY, c.FY}), std::max({a.FX, b.FX, c.FX}),
                    std::max({a.FY, b.FY, c.FY})))
                continue;
            p.setBrush(QColor::fromRgb(polyra::vcARGBScale(base | 0xFF000000u, Terrain.IntensityOf(size_t(t.Index))) | 0xFF000000u));
            tri[0] = QPointF(X(a.FX), Y(a.FY));
            tri[1] = QPointF(X(b.FX), Y(b.FY));
            tri[2] = QPointF(X(c.FX), Y(c.FY));
            p.drawConvexPolygon(tri);
        }
        p.setPen(QColor(0, 0, 0, 51));
        for (const TTerrainTriangleEdge& e : Terrain.TriangleEdges()) {
            const TTerrainPoint& a = Terrain.PointList[size_t(e.Points[0])];
            const TTerrainPoint& b = Terrain.PointList[size_t(e.Points[1])];
            if (!in(std::min(a.FX, b.FX), std::min(a.FY, b.FY), std::max(a.FX, b.FX), std::max(a.FY, b.FY)))
                continue;
            p.drawLine(QPointF(X(a.FX), Y(a.FY)), QPointF(X(b.FX), Y(b.FY)));
        }
        p.setPen(QColor::fromRgb(base | 0xFF000000u));
        for (const TTerrainPoint& q : Terrain.PointList)
            if (in(q.FX, q.FY, q.FX, q.FY))
                p.drawPoint(QPointF(X(q.FX), Y(q.FY)));
    }
};

// Made once and never destroyed: the engine's block pool, which owns the
// plan set's caches, may be gone before static objects are.
TScene& Scene()
{
    static TScene* scene = new TScene;
    return *scene;
}

double Milliseconds(std::chrono::steady_clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

void PlanDraw(benchmark::State& State)
{
    TScene& s = Scene();
    s.SetZoom(State.range(0));
    s.Render();  // the plan set, once
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    double engine = 0, qt = 0;
    for (auto _ : State) {
        const auto t0 = std::chrono::steady_clock::now();
        s.Render();
        const auto t1 = std::chrono::steady_clock::now();
        image.fill(QColor(1, 1, 1));
        {
            QPainter painter(&image);
            s.Paint(painter);
        }
        const auto t2 = std::chrono::steady_clock::now();
        engine += Milliseconds(t1 - t0);
        qt += Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double n = double(State.iterations());
    State.counters["engine_ms"] = engine / n;
    State.counters["qpainter_ms"] = qt / n;
    State.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
}

}  // namespace

// Zoom 1: the whole terrain; zoom 10: a tenth of its height in sight.
BENCHMARK(PlanDraw)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
