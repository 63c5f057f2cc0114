// The cells of a 4,000 x 4,000 node raster terrain drawn into a 1920 x 1080
// software off-screen context through a plan view, lit in the terrain's
// colour, beside Qt's raster QPainter filling the same quadrilaterals with
// the same colours into a QImage of that size. Two zooms: one pixel per
// cell (a 1920 x 1080 window of cells), and a quarter pixel per cell (every
// fourth cell of a window four times larger). The plan set is built before
// the timing.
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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

using namespace vialtro;

namespace {

// The raster has N nodes a side, so 16,000,000 heights and 3,999 cells a side. Width and Height
// size both the engine's off-screen target and the QImage, so the two drawings cover the same
// pixels.
constexpr int32_t Width = 1920, Height = 1080, N = 4000;

// The least view through which a terrain can be drawn. Draw hands the view itself to the terrain,
// which can ask it back for the context, settings and shading. Searching, selecting, loading and
// saving are stubs that find or do nothing.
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
    // Nothing is ever snapped to: the answer is Undefined and the two reference arguments are left
    // as they came.
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    TTerrainViewSettings& TerrainViewSettings(const TTerrain&) override { return Settings; }
    TTerrainSetShading& TerrainShading() override { return Shading; }

    // Neither pointer is owned. Both must be set before the first Draw, which goes straight
    // through Terrain.
    polyra::vcTContext* Target = nullptr;
    TTerrain* Terrain = nullptr;
    TTerrainViewSettings Settings;
    TTerrainSetShading Shading;
};

// The view is owned by Project but points at Terrain and Off, so all of them must live equally
// long; keeping them in one object ensures that.
struct TScene {
    TProject Project;
    TTerrain Terrain{nullptr};
    TPlanView* View = nullptr;
    polyra::vcTOffScreen Off{Width, Height};

    TScene()
    {
        Terrain.CurrentLayer = Terrain.NewLayer();
        Terrain.TerrainMode = 1;
        TTerrainDEM2& d = Terrain.DEM2;
        d.XPosition = 400000;
        d.YPosition = 4200000;
        d.XDistance = d.YDistance = 1;
        d.XCount = d.YCount = N;
        // Row by row: node (i, j) lies at j * N + i, so node (2, 1) is element 4,002. The heights
        // stay between 80 and 120.
        d.Heights.resize(size_t(N) * N);
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i)
                d.Heights[size_t(j) * N + i] = static_cast<float>(100 + 20 * std::sin(i * 0.005) * std::cos(j * 0.004));
        // The extents come after the heights are filled, the raster's own before the terrain's.
        d.CalcExtents();
        Terrain.CalculateExtents();
        auto view = std::make_unique<TPlanView>(&Project);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty.
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        View->Terrain = &Terrain;
        View->Target = &Off;
        View->Settings.Terrain = &Terrain;
        View->Settings.InsertLayer(Terrain.CurrentLayer);
        View->Settings.SetDefaults();
        // Switched off after SetDefaults, so that the defaults cannot bring them back; only the
        // cells are to be compared, since Paint draws nothing else.
        View->Settings.Contours = false;
        View->Settings.Points = false;
        View->Shading.Triangles.Source = TTerrainSetShadingColorSource::csTerrainColor;
        polyra::vcSetContext(&Off);
        // One window unit per pixel with the origin in the middle: -960 to 960 across and -540 to
        // 540 up.
        polyra::vcSetWindow(-Width / 2.0, Width / 2.0, -Height / 2.0, Height / 2.0);
    }
    // The body runs before the members are destroyed, so the engine lets go of Off while it still
    // exists.
    ~TScene() { polyra::vcSetContext(nullptr); }

    // Centres the view on the raster. The nodes are 1 apart, so the scale is also the pixels per
    // cell: at 1 the window spans 1,920 x 1,080 cells, at 0.25 it spans 7,680 x 4,320 and reaches
    // beyond the raster on all sides.
    void SetZoom(double PixelsPerCell)
    {
        View->ViewX = Terrain.DEM2.XPosition + N / 2.0;
        View->ViewY = Terrain.DEM2.YPosition + N / 2.0;
        View->ViewScaleX = View->ViewScaleY = PixelsPerCell;
    }
    void Render()
    {
        polyra::vcSetContext(&Off);
        // Run on each render, ahead of the drawing, so that a zoom set by SetZoom takes effect.
        View->ChangeWorld();
        View->RenderScene();
    }

    // The same cells at the same step, each filled in the same lit colour.
    void Paint(QPainter& p)
    {
        const TTerrainDEM2& d = Terrain.DEM2;
        const double sx = View->ViewScaleX, vx = View->ViewX, vy = View->ViewY;
        auto X = [&](double x) { return (x - vx) * sx + Width / 2.0; };
        // Image rows run downwards while y runs north, hence the subtraction: at scale 1 a point
        // 540 above the centre lands on row 0.
        auto Y = [&](double y) { return Height / 2.0 - (y - vy) * sx; };
        // The step in nodes comes from the terrain's own rule, so that both sides draw
        // quadrilaterals of the same size.
        const int64_t L = TTerrainDEM2::PlanQuadStep(d.XDistance, sx, false);
        const double halfW = Width / 2.0 / sx, halfH = Height / 2.0 / sx;
        // Offsets from the raster's origin serve directly as node indices, which holds only while
        // the spacing is 1. At scale 1 the columns are 1040 to 2960 and the rows 1460 to 2540; at
        // 0.25 both are clamped to 0 to 3999.
        const int64_t c0 = std::max<int64_t>(0, int64_t(std::floor(vx - halfW - d.XPosition)));
        const int64_t c1 = std::min<int64_t>(N - 1, int64_t(std::ceil(vx + halfW - d.XPosition)));
        const int64_t r0 = std::max<int64_t>(0, int64_t(std::floor(vy - halfH - d.YPosition)));
        const int64_t r1 = std::min<int64_t>(N - 1, int64_t(std::ceil(vy + halfH - d.YPosition)));
        const auto& light = View->Shading.Triangles.Lighting;
        const uint32_t base = (View->Settings.Color & 0xFFFFFFu) | 0xFF000000u;
        // Without antialiasing or a pen, neighbouring quadrilaterals meet without blended seams or
        // outlines, and only the fill is timed.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        QPolygonF quad(4);
        // The start is rounded up to a multiple of L (1041 with L = 4 gives 1044), and the end
        // leaves room for the far corner: with r1 = 3999 the last start is 3992 and its corner
        // 3996.
        for (int64_t j = (r0 + L - 1) / L * L; j <= r1 - L; j += L)
            for (int64_t i = (c0 + L - 1) / L * L; i <= c1 - L; i += L) {
                // Three corners settle the colour; the height at (i, j + L) has no part in it.
                const double h0 = d.Height(i, j), h1 = d.Height(i + L, j), h2 = d.Height(i + L, j + L);
                const double ux = L * d.XDistance, wz = h2 - h0, uz = h1 - h0, wy = L * d.YDistance;
                // (u x w) of u = (ux, 0, uz), w = (ux, wy, wz), turned down.
                double nx = -uz * wy, ny = uz * ux - ux * wz, nz = ux * wy;
                // Never zero, even on flat ground, because nz is the product of the two positive
                // side lengths.
                const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
                nx /= len, ny /= len, nz /= len;
                if (nz > 0)
                    nx = -nx, ny = -ny, nz = -nz;
                const double dot = nx * light.Direction.X + ny * light.Direction.Y + nz * light.Direction.Z;
                // Turned away from the light a cell keeps the ambient share; otherwise the rest is
                // added in proportion. With Ambient 0.25 and dot 0.5, e is 0.625.
                const double e = dot < 0 ? light.Ambient : light.Ambient + (1 - light.Ambient) * dot;
                p.setBrush(QColor::fromRgb(polyra::vcARGBScale(base, e) | 0xFF000000u));
                const double x0 = d.XPosition + i * d.XDistance, y0 = d.YPosition + j * d.YDistance;
                const double x1 = x0 + L * d.XDistance, y1 = y0 + L * d.YDistance;
                // The corners go round the quadrilateral in order, as drawConvexPolygon needs;
                // swapping two neighbours would make it cross itself.
                quad[0] = QPointF(X(x0), Y(y0));
                quad[1] = QPointF(X(x1), Y(y0));
                quad[2] = QPointF(X(x1), Y(y1));
                quad[3] = QPointF(X(x0), Y(y1));
                p.drawConvexPolygon(quad);
            }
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

void RasterDraw(benchmark::State& State)
{
    TScene& s = Scene();
    // Benchmark arguments are integers, so the zoom arrives in hundredths: 25 means 0.25.
    s.SetZoom(State.range(0) / 100.0);
    s.Render();  // the plan set, once
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    double engine = 0, qt = 0;
    // The time the benchmark library reports covers both drawings together; the separate figures
    // are in the counters.
    for (auto _ : State) {
        const auto t0 = std::chrono::steady_clock::now();
        s.Render();
        const auto t1 = std::chrono::steady_clock::now();
        image.fill(QColor(1, 1, 1));
        {
            // The inner block ends the painter before t2 is read, so any work left to its
            // destructor counts as Qt's. Clearing the image is counted too, but making it is not.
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
    // Above 1 the engine is the faster of the two.
    State.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
    State.counters["cells"] = s.View->StatsDrawCount;
}

}  // namespace

// Pixels per cell times 100: one pixel per cell, and a quarter pixel.
BENCHMARK(RasterDraw)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(3);
