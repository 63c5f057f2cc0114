// A plan of 100,000 items (polylines of 2 to 50 vertices, circles, arcs and
// filled polygons) rendered through the 2D view object with its overlay
// (rulers, grid, scroll bars) into a 1920 x 1080 software off-screen
// context, and in the same run the same primitives drawn by Qt's QPainter
// into a QImage of that size (both without antialiasing, the engine's
// default). Three cases: a full redraw with the whole plan in sight, a
// frame zoomed in tenfold (items outside the window skipped by their
// limits), and a preview frame during a creation, which restores the cached
// world and draws only the preview.
#include "graphics/grx2d.h"
#include "graphics/grx_item.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_dimensions.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

// Builds one seeded plan of items and draws it through two renderers that share its geometry,
// colours and view mapping, so that their times can be compared. TScene owns the plan, the
// engine's off-screen context, the view and the QImage; Render goes through the view into the
// first target, Paint reads the view's scale and centre and fills the second. Both skip an item by
// the limits that ReCalcLimits stored, so these must be right before any frame. The benchmark
// functions time the passes with their own clock and report averages as counters, except the
// overlay case, which relies on the framework's time.
constexpr int32_t Width = 1920, Height = 1080, ItemCount = 100000;
// The same 16:9 shape as the picture: 20000 / 1920 and 11250 / 1080 both give about 10.4 world
// units to a pixel, so neither direction leaves a wide empty margin.
constexpr double WorldWidth = 20000, WorldHeight = 11250;

struct TPoint {
    double X, Y;
};

// 0 polyline, 1 circle, 2 arc, 3 filled polygon.
class TPlanItem : public TBoundedGrxItem {
public:
    std::string ObjectIdentifier() const override { return "PlanItem"; }
    // A circle and an arc both take the box of the whole circle, so an arc's limits can be larger
    // than what it draws, never smaller. These two kinds need Points[0]; the others may have no
    // points, and their limits then stay as ClearLimits left them.
    void ReCalcLimits() override
    {
        ClearLimits();
        if (Kind == 1 || Kind == 2) {
            ExpandLimits(Points[0].X - Radius, Points[0].Y - Radius);
            ExpandLimits(Points[0].X + Radius, Points[0].Y + Radius);
        } else
            for (const TPoint& p : Points)
                ExpandLimits(p.X, p.Y);
    }
    void Draw() override
    {
        polyra::vcSetColor(Color);
        switch (Kind) {
        case 0:
            polyra::vcBegin(polyra::vcpmLineStrip);
            for (const TPoint& p : Points)
                polyra::vcVertex2(p.X, p.Y);
            polyra::vcEnd();
            break;
        case 1: polyra::vcCircleOutline(Points[0].X, Points[0].Y, Radius); break;
        case 2: polyra::vcArc(Points[0].X, Points[0].Y, Radius, A1, A2, true); break;
        default:
            polyra::vcBegin(polyra::vcpmPolygonFilled);
            for (const TPoint& p : Points)
                polyra::vcVertex2(p.X, p.Y);
            polyra::vcEnd();
            break;
        }
    }
    // Decides how the other fields are read: kinds 1 and 2 keep only their centre in Points and
    // use Radius, kinds 0 and 3 keep all their vertices there.
    int Kind = 0;
    uint32_t Color = 0;
    std::vector<TPoint> Points;
    // The angles are in radians, with A2 at or after A1; only kind 2 draws with them.
    double Radius = 0, A1 = 0, A2 = 0;
};

// The fixed seed gives every scene in a run the same plan. Items share one generator, so one more
// or one fewer random number drawn for an item changes all the items after it.
std::vector<std::unique_ptr<TPlanItem>> MakePlan()
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> x(0, WorldWidth), y(0, WorldHeight), unit(0, 1);
    std::vector<std::unique_ptr<TPlanItem>> items;
    items.reserve(ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
        auto item = std::make_unique<TPlanItem>();
        // The kinds take turns, 25,000 items of each, so their mix is even throughout the drawing
        // order.
        item->Kind = i % 4;
        // The top byte is full alpha: every item is opaque and neither renderer has to blend.
        item->Color = 0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFF);
        const double cx = x(random), cy = y(random), size = 5 + 60 * unit(random);
        if (item->Kind == 0 || item->Kind == 3) {
            // The remainders 0 to 48 and 0 to 7 give polylines of 2 to 50 vertices and polygons of
            // 3 to 10.
            const int n = item->Kind == 0 ? 2 + static_cast<int>(random() % 49) : 3 + static_cast<int>(random() % 8);
            for (int k = 0; k < n; ++k) {
                if (item->Kind == 0)
                    item->Points.push_back({cx + size * unit(random), cy + size * unit(random)});
                else {
                    // Equal steps round a circle make a regular, convex polygon; with n = 4 the
                    // corners stand at 0, 90, 180 and 270 degrees. No corner repeats the first, as
                    // k stops at n - 1.
                    const double a = 2 * std::numbers::pi * k / n;
                    item->Points.push_back({cx + size * std::cos(a), cy + size * std::sin(a)});
                }
            }
        } else {
            item->Points.push_back({cx, cy});
            item->Radius = size / 2;
            item->A1 = 2 * std::numbers::pi * unit(random);
            // The sweep is at most half a turn, so A2 can pass a full turn, up to 3 pi.
            item->A2 = item->A1 + std::numbers::pi * unit(random);
        }
        // Has to follow the filling of the points and the radius, since nothing later in this
        // benchmark computes an item's own limits again.
        item->ReCalcLimits();
        items.push_back(std::move(item));
    }
    return items;
}

class TPlanView : public TGrx2d {
public:
    TPlanView() : TGrx2d(nullptr) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    polyra::vcTContext* GetContext() override { return Target; }
    // Items come first, in list order, then the selection, then the overlay, so that each covers
    // what was drawn before it.
    void Draw() override
    {
        for (TPlanItem* item : Items)
            if (AbsBoxInWorld(item->minX(), item->minY(), item->maxX(), item->maxY()))
                item->Draw();
        DrawSelected();
        DrawOverlay();
    }
    void DrawDemonstration() override { Draw(); }
    // Replaces the list instead of adding to it, so repeated calls leave no duplicates.
    void FillGrxList(int) override { GrxList.assign(Items.begin(), Items.end()); }
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    // Borrowed from TScene, which sets it before it uses the view.
    polyra::vcTContext* Target = nullptr;
    std::vector<TPlanItem*> Items;
};

// The preview item: a rubber-band rectangle.
class TRubber : public TPlanItem {
public:
    void PreDraw() override
    {
        polyra::vcSetColor(0xFFFF4040u);
        polyra::vcRectangleOutline(5000, 3000, 12000, 8000);
    }
};

// The order of the members matters: they are destroyed in reverse, so the view goes before the
// context and the items it points to.
struct TScene {
    std::vector<std::unique_ptr<TPlanItem>> Items = MakePlan();
    polyra::vcTOffScreen Off{Width, Height};
    TPlanView View;
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};
    TScene()
    {
        View.Target = &Off;
        for (auto& item : Items)
            View.Items.push_back(item.get());
        // The context is made current before the window is set. The window then runs from -960 to
        // 960 and from -540 to 540, one unit to a pixel with the origin in the middle.
        polyra::vcSetContext(&Off);
        polyra::vcSetWindow(-Width / 2.0, Width / 2.0, -Height / 2.0, Height / 2.0);
        View.ForceReCalcLimits();
        View.WorldOverlayOptions.Corners = SetOf({coTopLeft});
        View.WorldOverlay->Dimensions->Options.Visible = false;
        View.SetExtents(0, WorldWidth, 0, WorldHeight);
    }
    // Runs before the members are destroyed, so the engine does not keep a current context that is
    // gone.
    ~TScene() { polyra::vcSetContext(nullptr); }
    void Render()
    {
        polyra::vcSetContext(&Off);
        View.RenderScene();
    }
    // The same primitives through QPainter, with the view's mapping.
    void Paint()
    {
        // Integer components run from 0 to 255, so this is almost black, not white. The fill also
        // wipes the frame before.
        Image.fill(QColor(1, 1, 1));
        QPainter p(&Image);
        p.setRenderHint(QPainter::Antialiasing, false);
        // World y grows upwards and image y downwards, hence the negative scale. The view's centre
        // lands in the middle of the image: for x, ViewX * ViewScaleX + 960 - ViewX * ViewScaleX =
        // 960, and for y likewise 540.
        QTransform t(View.ViewScaleX, 0, 0, -View.ViewScaleY, Width / 2.0 - View.ViewX * View.ViewScaleX,
                     Height / 2.0 + View.ViewY * View.ViewScaleY);
        p.setTransform(t);
        // The image's rectangle taken back to world units, so that items are tested without
        // transforming each one.
        const QRectF window = t.inverted().mapRect(QRectF(0, 0, Width, Height));
        QPolygonF poly;
        for (const auto& item : Items) {
            if (!window.intersects(QRectF(QPointF(item->minX(), item->minY()), QPointF(item->maxX(), item->maxY()))))
                continue;
            const QColor c = QColor::fromRgba(item->Color);
            switch (item->Kind) {
            case 0:
                poly.clear();
                for (const TPoint& q : item->Points)
                    poly << QPointF(q.X, q.Y);
                // A pen of width 0 is cosmetic: it stays one pixel wide at any zoom, where a width
                // of 1 would be scaled with the world.
                p.setPen(QPen(c, 0));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(poly);
                break;
            case 1:
                p.setPen(QPen(c, 0));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(item->Points[0].X, item->Points[0].Y), item->Radius, item->Radius);
                break;
            case 2: {
                p.setPen(QPen(c, 0));
                p.setBrush(Qt::NoBrush);
                const double r = item->Radius;
                // Qt takes the start and the sweep in sixteenths of a degree, and measures them
                // for a y axis that points down. The signs are turned because this y axis points
                // up: A1 = pi / 2 becomes -1440, which is the top of the circle in the world.
                p.drawArc(QRectF(item->Points[0].X - r, item->Points[0].Y - r, 2 * r, 2 * r),
                          static_cast<int>(-item->A1 * 180 / std::numbers::pi * 16),
                          static_cast<int>(-(item->A2 - item->A1) * 180 / std::numbers::pi * 16));
                break;
            }
            default:
                poly.clear();
                for (const TPoint& q : item->Points)
                    poly << QPointF(q.X, q.Y);
                // Without a pen only the inside is painted, as in the engine's filled polygon.
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawPolygon(poly);
                break;
            }
        }
    }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The framework's own time covers both renderers together, so the comparison is read from the
// counters. Building the scene and zooming happen before the loop and are in neither figure.
void Compare(benchmark::State& state, double zoom)
{
    TScene scene;
    if (zoom != 1)
        scene.View.ZoomWorld(zoom);
    double engine = 0, qt = 0;
    for (auto _ : state) {
        // Called ahead of the first clock reading, so that each round measures a redraw of the
        // world and not the return of a cached one.
        scene.View.ChangeWorld();
        auto t0 = std::chrono::steady_clock::now();
        scene.Render();
        auto t1 = std::chrono::steady_clock::now();
        scene.Paint();
        auto t2 = std::chrono::steady_clock::now();
        engine += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        benchmark::DoNotOptimize(scene.Off.Surface->PixelBuffer.Offset);
        benchmark::DoNotOptimize(scene.Image.constBits());
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["qpainter_ms"] = qt / n;
    // Above 1 the engine is the faster: 20 ms against QPainter's 60 ms gives 3.
    state.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
}

void BM_ViewFullRedraw(benchmark::State& state) { Compare(state, 1); }
// At ten times the scale about a hundredth of the area is in sight, so the limits test, still made
// for all 100,000 items, takes a larger share of the frame.
void BM_ViewZoomedTenfold(benchmark::State& state) { Compare(state, 10); }

// A preview frame over the cached world beside a full redraw.
void BM_ViewPreviewOverCache(benchmark::State& state)
{
    TScene scene;
    TRubber rubber;
    scene.View.SelectedItems.clear();
    double redraw = 0, preview = 0;
    for (auto _ : state) {
        // This redraw is both the figure the preview is compared with and the world over which the
        // preview frames are then drawn.
        scene.View.ChangeWorld();
        auto t0 = std::chrono::steady_clock::now();
        scene.Render();
        auto t1 = std::chrono::steady_clock::now();
        redraw += Ms(t1 - t0);
        state.PauseTiming();
        // The creation starts over the world just drawn.
        scene.View.SetCurrentItem(&rubber);
        // The view gets the address of a local item, so the pointer is cleared at the end of each
        // round.
        scene.View.PreItem = &rubber;
        scene.View.PreviewMode = true;
        scene.View.CachingOn();
        state.ResumeTiming();
        auto t2 = std::chrono::steady_clock::now();
        // Averaging over 20 frames steadies a short time, and spreads over them whatever the first
        // frame alone has to do.
        constexpr int Frames = 20;
        for (int i = 0; i < Frames; ++i) {
            // Only the preview is announced as changed; ChangeWorld here would make each frame a
            // full redraw.
            scene.View.ChangePreview();
            scene.Render();
        }
        auto t3 = std::chrono::steady_clock::now();
        preview += Ms(t3 - t2) / Frames;
        state.PauseTiming();
        // Puts the view back to plain drawing, or the next round's redraw would be timed with the
        // preview and caching still on.
        scene.View.PreviewMode = false;
        scene.View.PreItem = nullptr;
        scene.View.CachingOff();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["redraw_ms"] = redraw / n;
    state.counters["preview_ms"] = preview / n;
    state.counters["redraw_per_preview"] = preview > 0 ? redraw / preview : 0;
}

// The overlay alone (rulers, grid, scroll bars) over the zoomed frame.
void BM_ViewOverlayOnly(benchmark::State& state)
{
    TScene scene;
    scene.View.ZoomWorld(10);
    scene.View.ChangeWorld();
    // One whole frame before the loop, so that the overlay is drawn over a finished picture of the
    // zoomed world. Later rounds draw it over itself.
    scene.Render();
    for (auto _ : state) {
        polyra::vcSetContext(&scene.Off);
        scene.View.DrawOverlay();
        benchmark::DoNotOptimize(scene.Off.Surface->PixelBuffer.Offset);
    }
}

}  // namespace

// Fixed counts keep the framework from calling the function again and again to find a suitable
// one, which would build the whole plan anew each time.
BENCHMARK(BM_ViewOverlayOnly)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ViewFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ViewZoomedTenfold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ViewPreviewOverCache)->Unit(benchmark::kMillisecond)->Iterations(5);


