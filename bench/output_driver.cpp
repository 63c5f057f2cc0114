// Printing through the output driver base: 100,000 polyline vertices with a
// dashed and with a shape line type, 10,000 circular arcs and 1,000 hatched
// polygons of 40 vertices on a 1:1000 A1 page, handed to a driver that only
// counts what it receives, and in the same run the same scene drawn by Qt's
// QPainter on a QPdfWriter page of the same size (the PDF kept in memory;
// Qt dashes with its pen pattern, has no shapes along lines and hatches with
// its diagonal brush). Each benchmark reports both times per scene and the
// ratio driver base / QPainter.
//
// The bitmap driver draws the same scene with 2,000 texts and 200 images on
// an A3 page at 150 and at 75 dpi into a QImage, beside QPainter drawing
// the same primitives (dashed pen, arcs, diagonal brush, texts, turned
// images) on a QImage of that size directly.
//
// The PDF driver writes the A1 scene with 2,000 texts in three fonts and
// 5,000 shaded terrain triangles (each a raster of 2 pixels per point with
// a soft mask) into a PDF file, beside QPainter on a QPdfWriter drawing the
// same: dashed pen, arcs, diagonal brush, texts in the three fonts, and each
// triangle as a shaded raster of the same size clipped to the triangle.
#include "graphics/drivers/pdf_output.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "graphics/generic_output.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"

#include "core/global_texts.h"
#include "core/outside_programs.h"
#include "engine/image.h"
#include "engine/vectors.h"
#include "engine/polygon_pattern.h"
#include "engine/surface.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

// Each polygon gets 40 vertices, so the hatch scene hands over 40,000 points in 1,000 separate
// outlines.
constexpr int32_t VertexCount = 100000, ArcCount = 10000, PolygonCount = 1000, PolygonVertices = 40;
// An A1 sheet (84.1 x 59.4 cm) at 1:1000: 841 x 594 m of world.
constexpr double PageWidthCm = 84.1, PageHeightCm = 59.4, Scale = 1000;

QGuiApplication& Application()
{
    // Qt holds references to these for the life of the application, so they cannot be locals on
    // the stack.
    static int argc = 1;
    static char name[] = "bench_output_driver";
    static char* argv[] = {name, nullptr};
    // Created on the first call and not deleted; the platform variable has to be in place before
    // the constructor reads it.
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

// Counts the driver calls and sums their coordinates, so that nothing is
// optimised away.
class TCountingOutput : public TGenericOutput {
public:
    TCountingOutput() : TGenericOutput(nullptr) {}
    // The state calls do nothing, so what is timed is the work of the base class plus a few
    // additions per call received.
    void DriverStoreSettings() override {}
    void DriverRestoreSettings() override {}
    void DriverPen() override {}
    void DriverBrush() override {}
    void DriverPoint(double X, double Y) override { Sum += X + Y; }
    void DriverLine(double X1, double Y1, double X2, double Y2) override
    {
        ++Lines;
        // One coordinate from each end is enough to make the sum depend on both points.
        Sum += X1 + Y2;
    }
    // Reads the first point without a check, so Count must be at least 1.
    void DriverPolygon(const TPrnPoint* Points, int32_t Count) override { Sum += Points[0].X + Count; }
    void DriverEllipseArc(double X, double Y, double RX, double, double, double, double) override
    {
        ++Ellipses;
        Sum += X + Y + RX;
    }
    // Turns the page size from centimetres into device dots: 84.1 / 2.54 * 600 gives about 19,866
    // dots across and 59.4 cm about 14,031 down.
    void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override
    {
        // A 600 dpi device.
        SetWorldMapping(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, aWidth / 2.54 * 600,
                        aHeight / 2.54 * 600, 0, 0);
    }
    int64_t Lines = 0, Ellipses = 0;
    double Sum = 0;
};

// The input shared by all the benchmarks here. It is filled once in the constructor and handed out
// const, so both sides of a comparison read the same points, arcs and outlines.
struct TScene {
    std::vector<TPrnPoint> Polyline;
    struct TArc {
        double X, Y, R, A1, A2;
    };
    std::vector<TArc> Arcs;
    std::vector<std::vector<TPrnPoint>> Polygons;
    std::unique_ptr<TPolygonPattern> Hatch;
    int32_t Dashed = 0, Shapes = 0;

    TScene()
    {
        // The fixed seed repeats the same scene on every run with the same standard library.
        // Adding or reordering draws changes everything generated after them, and with it the
        // comparability of older timings.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(-400, 400), y(-280, 280), r(1, 40), a(0, 360), u(0, 1);
        // A wandering line of 1 m steps: 100 km along the page.
        double px = 0, py = 0, heading = 0;
        for (int32_t i = 0; i < VertexCount; ++i) {
            // The heading turns by at most 0.15 radians per step, which gives long smooth bends
            // instead of a jagged scribble.
            heading += (u(random) - 0.5) * 0.3;
            // Clamping keeps the line inside the page, whose half size is 420.5 x 297 m. At a
            // border the point slides along the edge, so a step there can be shorter than 1 m, and
            // in a corner a point may repeat.
            px = std::clamp(px + std::cos(heading), -400.0, 400.0);
            py = std::clamp(py + std::sin(heading), -280.0, 280.0);
            Polyline.push_back({px, py, 0, 0});
        }
        for (int32_t i = 0; i < ArcCount; ++i) {
            // Drawn into a variable because the end angle builds on it. The sweep lies between 30
            // and 330 degrees, so no arc closes, and the end may pass 360: start 350 with a draw
            // of 0.5 ends at 530.
            const double start = a(random);
            Arcs.push_back({x(random), y(random), r(random), start, start + 30 + 300 * u(random)});
        }
        for (int32_t i = 0; i < PolygonCount; ++i) {
            const double cx = x(random), cy = y(random), radius = r(random);
            std::vector<TPrnPoint> p;
            for (int32_t k = 0; k < PolygonVertices; ++k) {
                // The angle advances by an even 9 degrees while the radius varies between 0.7 and
                // 1.0 of the full one. The outline is therefore uneven but does not cross itself.
                const double t = 2 * M_PI * k / PolygonVertices, rr = radius * (0.7 + 0.3 * u(random));
                p.push_back({cx + rr * std::cos(t), cy + rr * std::sin(t), 0, 0});
            }
            Polygons.push_back(std::move(p));
        }
        auto def = std::make_unique<polyra::vcTPolygonPattern>();
        def->AddLine(M_PI / 4, 0, 0, 0, 3);
        // The pattern takes over the definition, and def is empty afterwards. Scene owns the
        // pattern; the drivers get a plain pointer to it.
        Hatch = std::make_unique<TPolygonPattern>(ppGeometric, "bench", "diagonal", std::move(def));
        SetGlobalTexts();
        // The line type numbers below refer to what this call creates, so a scene has to be built
        // before a polyline is drawn with them. Scene() sees to that on its first call.
        CreateLineTypes();
        Dashed = 2;   // dashes and gaps of 2 mm
        Shapes = 9;   // continuous with a tick every 4 mm
    }
};

const TScene& Scene()
{
    // Built on first use. The benchmarks call this before they start their clocks, so generating
    // the scene is not part of a measurement.
    static const TScene scene;
    return scene;
}

// The page as the print jobs set it: world centre (0, 0).
void Page(TGenericOutput& out)
{
    // 84.1 x 59.4 cm at 1:1000 spans 841 x 594 m around the origin, so x runs to about 420 m and y
    // to 297 m on either side.
    out.SetWorld(0, 0, PageWidthCm, PageHeightCm, 0, Scale, Scale, TPageMargins{});
}

// The same page on a PDF writer: world metres to points.
struct TPdfPage {
    // The order of the members matters: the writer keeps a pointer to the buffer, and the painter
    // draws on the writer. They are built from the top down and destroyed in reverse.
    QBuffer Buffer;
    QPdfWriter Writer{&Buffer};
    QPainter Painter;
    TPdfPage()
    {
        Application();
        Buffer.open(QIODevice::WriteOnly);
        // Centimetres times 10 are the millimetres that the page size is given in.
        Writer.setPageSize(QPageSize(QSizeF(PageWidthCm * 10, PageHeightCm * 10), QPageSize::Millimeter));
        Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Set before the painter begins and before width() and height() are read, since both are
        // counted in dots of this resolution.
        Writer.setResolution(600);
        Painter.begin(&Writer);
        // A metre of world is 0.1 cm of paper at 1:1000, which is 600 / 2.54 * 0.1 = 23.6 dots.
        const double devicePerMetre = 600 / 2.54 * 100 / Scale;
        // Moves the origin to the middle of the page; the negative y scale after it makes y grow
        // upwards, as in the world.
        Painter.translate(Writer.width() / 2.0, Writer.height() / 2.0);
        Painter.scale(devicePerMetre, -devicePerMetre);
    }
    // Ends the painter while writer and buffer still exist. The PDF is completed here, inside the
    // timed block of the callers.
    ~TPdfPage() { Painter.end(); }
};

// Converts at each call, and the callers do so within their timed Qt pass, so the copying counts
// towards Qt's time.
QPolygonF QtPolygon(const std::vector<TPrnPoint>& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPrnPoint& p : points)
        polygon << QPointF(p.X, p.Y);
    return polygon;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Times driver(out, scene) and painter(QPainter, scene) one after the other in each iteration.
// Qt's share includes opening and finishing its PDF page, while the counting driver is built and
// given its page before the clock starts.
template <class D, class Q>
void Compare(benchmark::State& state, D driver, Q painter)
{
    const TScene& scene = Scene();
    double base = 0, qt = 0;
    for (auto _ : state) {
        // A new driver per iteration starts its counters at zero, so driver_lines reports the
        // calls of one pass and not a running total.
        TCountingOutput out;
        Page(out);
        auto t0 = std::chrono::steady_clock::now();
        driver(out, scene);
        auto t1 = std::chrono::steady_clock::now();
        {
            TPdfPage pdf;
            painter(pdf.Painter, scene);
        }
        auto t2 = std::chrono::steady_clock::now();
        base += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        // Sum depends on the coordinates received, so the compiler has to keep the calls that
        // produced it.
        benchmark::DoNotOptimize(out.Sum);
        state.counters["driver_lines"] = static_cast<double>(out.Lines);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["base_ms"] = base / n;
    state.counters["qpainter_ms"] = qt / n;
    // Below 1 the driver base was faster. The bitmap and PDF benchmarks divide the other way
    // round, so their ratios read in reverse.
    state.counters["base_per_qpainter"] = qt > 0 ? base / qt : 0;
}

// The pen is set before the polyline is opened, and the points are then handed over one at a time
// between begin and end. Only the line type differs between the callers.
void Polyline(TGenericOutput& out, const std::vector<TPrnPoint>& points, int32_t lineType)
{
    out.PrnSetPen(0x000000, 25, lineType, 1, false);
    out.PrnPolylineBegin(false);
    for (const TPrnPoint& p : points)
        out.PrnPolyPoint(p.X, p.Y);
    out.PrnPolylineEnd(0);
}

// Takes the whole scene so that it fits the painter argument of Compare. The painter works in
// metres, and at 1:1000 a millimetre of paper is a metre of world, so width 0.25 draws a 0.25 mm
// line.
void QtDashedPolyline(QPainter& painter, const TScene& scene)
{
    QPen pen(Qt::black, 0.25);
    // Dashes and gaps of 2 mm of paper, in pen widths.
    pen.setDashPattern({2 / 0.25, 2 / 0.25});
    // The pen must scale with the page: 0.25 m becomes about 5.9 dots. A cosmetic pen would take
    // the width as 0.25 of a dot.
    pen.setCosmetic(false);
    painter.setPen(pen);
    painter.drawPolyline(QtPolygon(scene.Polyline));
}

void BM_DashedPolyline(benchmark::State& state)
{
    Compare(
        state, [](TGenericOutput& out, const TScene& s) { Polyline(out, s.Polyline, s.Dashed); }, QtDashedPolyline);
}

void BM_ShapePolyline(benchmark::State& state)
{
    // Qt draws the dashed line here too, so this ratio sets a shape line type against plain
    // dashing.
    Compare(
        state, [](TGenericOutput& out, const TScene& s) { Polyline(out, s.Polyline, s.Shapes); }, QtDashedPolyline);
}

void BM_Arcs(benchmark::State& state)
{
    Compare(
        state,
        [](TGenericOutput& out, const TScene& s) {
            out.PrnSetPen(0x000000, 25, 1, 1, false);
            for (const TScene::TArc& a : s.Arcs)
                out.PrnCircleArc(a.X, a.Y, a.R, a.A1, a.A2, false, 0);
        },
        [](QPainter& painter, const TScene& s) {
            painter.setPen(QPen(Qt::black, 0.25));
            // Qt wants the box around the full circle, then start and sweep instead of start and
            // end, in sixteenths of a degree. An arc from 90 to 150 degrees is passed as 1440 and
            // 960.
            for (const TScene::TArc& a : s.Arcs)
                painter.drawArc(QRectF(a.X - a.R, a.Y - a.R, 2 * a.R, 2 * a.R), static_cast<int>(a.A1 * 16),
                                static_cast<int>((a.A2 - a.A1) * 16));
        });
}

void BM_HatchedPolygons(benchmark::State& state)
{
    Compare(
        state,
        [](TGenericOutput& out, const TScene& s) {
            // Set once for all polygons. The pointer stays valid because the scene is static.
            out.PrnSetBrush(0x000000, s.Hatch.get());
            for (const auto& polygon : s.Polygons) {
                out.PrnPolygonBegin();
                for (const TPrnPoint& p : polygon)
                    out.PrnPolyPoint(p.X, p.Y);
                out.PrnPolygonEnd();
            }
        },
        [](QPainter& painter, const TScene& s) {
            // Without a pen the outlines are left out and the time goes into filling.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
            for (const auto& polygon : s.Polygons)
                painter.drawPolygon(QtPolygon(polygon), Qt::OddEvenFill);
        });
}

// ---- the bitmap driver beside QPainter on a QImage ----

constexpr double A3WidthCm = 42, A3HeightCm = 29.7, A3Scale = 2000;
constexpr int32_t TextCount = 2000, ImageCount = 200;

// The extra input for the page benchmarks: one picture held in both image types, and the insertion
// points of texts and pictures. The PDF benchmark uses just the text points.
struct TRasterScene {
    std::unique_ptr<polyra::vcTImage> Image;
    QImage QtImage;
    std::vector<polyra::vcTVector2> Texts, Images;
    TRasterScene()
    {
        polyra::vcTSurface* s = polyra::vcCreateImage(Image, 64, 48);
        QtImage = QImage(64, 48, QImage::Format_RGB32);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                // Red rises with x to 63 * 4 = 252 and green with y to 47 * 5 = 235, so neither
                // spills into the neighbouring channel. Both images get the identical value.
                const uint32_t c = 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x80;
                s->SetPixel(x, y, c);
                QtImage.setPixel(x, y, c);
            }
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(-400, 400), y(-280, 280);
        for (int32_t i = 0; i < TextCount; ++i)
            Texts.push_back(polyra::vcVector2(x(random), y(random)));
        for (int32_t i = 0; i < ImageCount; ++i)
            Images.push_back(polyra::vcVector2(x(random), y(random)));
    }
};

const TRasterScene& RasterScene()
{
    static const TRasterScene scene;
    return scene;
}

void BM_BitmapDriverPage(benchmark::State& state)
{
    // Drawing text with QPainter needs a running application object, so it is created before the
    // first iteration.
    Application();
    const TScene& scene = Scene();
    const TRasterScene& raster = RasterScene();
    const int32_t dpi = static_cast<int32_t>(state.range(0));
    // The cast drops the fraction: 42 / 2.54 * 150 = 2480.3 gives 2480 pixels, and 29.7 cm gives
    // 1753. At 75 dpi the image is 1240 x 876.
    const int32_t w = static_cast<int32_t>(A3WidthCm / 2.54 * dpi), h = static_cast<int32_t>(A3HeightCm / 2.54 * dpi);
    double ours = 0, qt = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        auto t0 = std::chrono::steady_clock::now();
        {
            // The inner block destroys the driver before t1 is taken, so its clean-up is timed as
            // well. The image lies outside the block and outlives the pointer given to the driver.
            TPrintOutputBitmap out(nullptr);
            out.Bitmap = &image;
            out.BeginOut("bench");
            // 42 x 29.7 cm at 1:2000 covers 840 x 594 m, nearly the same ground as the A1 sheet at
            // 1:1000, so the same scene fits.
            out.SetWorld(0, 0, A3WidthCm, A3HeightCm, 0, A3Scale, A3Scale, TPageMargins{});
            Polyline(out, scene.Polyline, scene.Dashed);
            out.PrnSetPen(0x000000, 25, 1, 1, false);
            for (const TScene::TArc& a : scene.Arcs)
                out.PrnCircleArc(a.X, a.Y, a.R, a.A1, a.A2, false, 0);
            out.PrnSetBrush(0x000000, scene.Hatch.get());
            for (const auto& polygon : scene.Polygons) {
                out.PrnPolygonBegin();
                for (const TPrnPoint& p : polygon)
                    out.PrnPolyPoint(p.X, p.Y);
                out.PrnPolygonEnd();
            }
            for (const polyra::vcTVector2& p : raster.Texts)
                out.PrnString("Km 12+345.67", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 0.25,
                              30, p.X, p.Y, 0);
            for (const polyra::vcTVector2& p : raster.Images)
                out.PrnImage(raster.Image.get(), polyra::vcalCenter, 8, 20, p.X, p.Y, 0);
            out.EndOut();
        }
        auto t1 = std::chrono::steady_clock::now();
        {
            // Created and cleared after t1, so this counts in Qt's time; the driver's image is
            // prepared before t0.
            QImage peer(w, h, QImage::Format_RGB32);
            peer.fill(Qt::white);
            QPainter painter(&peer);
            // Pixels per metre at 1:2000: about 2.95 at 150 dpi and 1.48 at 75 dpi.
            const double devicePerMetre = dpi / 2.54 * 100 / A3Scale;
            painter.translate(w / 2.0, h / 2.0);
            painter.scale(devicePerMetre, -devicePerMetre);
            const double pen = 0.25 * A3Scale / 1000;  // 0.25 mm of paper in metres
            QPen dashed(Qt::black, pen);
            // Dash lengths are in pen widths: 8 * 0.5 m is 4 m of world, or 2 mm of paper at this
            // scale.
            dashed.setDashPattern({8, 8});
            painter.setPen(dashed);
            painter.drawPolyline(QtPolygon(scene.Polyline));
            painter.setPen(QPen(Qt::black, pen));
            for (const TScene::TArc& a : scene.Arcs)
                painter.drawArc(QRectF(a.X - a.R, a.Y - a.R, 2 * a.R, 2 * a.R), static_cast<int>(a.A1 * 16),
                                static_cast<int>((a.A2 - a.A1) * 16));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
            for (const auto& polygon : scene.Polygons)
                painter.drawPolygon(QtPolygon(polygon), Qt::OddEvenFill);
            QFont font("DejaVu Sans");
            // Truncated to 14 pixels at 150 dpi and 7 at 75 dpi. The lower bound of 1 is there
            // because Qt rejects a pixel size of zero.
            font.setPixelSize(std::max(1, static_cast<int>(0.25 / 2.54 * dpi)));
            painter.setPen(Qt::black);
            for (const polyra::vcTVector2& p : raster.Texts) {
                painter.save();
                painter.translate(p.X, p.Y);
                // Undoes the page scale and the y flip at the insertion point, so the font size
                // counts in device pixels and the letters are not mirrored. With y pointing down
                // again, -30 turns the text counterclockwise.
                painter.scale(1 / devicePerMetre, -1 / devicePerMetre);
                painter.rotate(-30);
                painter.setFont(font);
                painter.drawText(QPointF(0, 0), QStringLiteral("Km 12+345.67"));
                painter.restore();
            }
            // The height is 8 m and the width follows the 64 x 48 picture: 8 * 64 / 48 = 10.67 m,
            // so it is not distorted.
            const double ih = 8, iw = 8 * 64 / 48.0;
            for (const polyra::vcTVector2& p : raster.Images) {
                painter.save();
                painter.translate(p.X, p.Y);
                painter.rotate(20);
                // Flips y after the turn, so the picture stands upright in the y-up world while
                // the 20 degrees keep their direction.
                painter.scale(1, -1);
                painter.drawImage(QRectF(-iw / 2, -ih / 2, iw, ih), raster.QtImage);
                painter.restore();
            }
            painter.end();
            // Read after the painter has ended. Using a pixel of each image makes both drawings
            // count as needed results.
            pixels += peer.pixel(w / 2, h / 2) & 1;
        }
        auto t2 = std::chrono::steady_clock::now();
        ours += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        pixels += image.pixel(w / 2, h / 2) & 1;
    }
    benchmark::DoNotOptimize(pixels);
    const double n = static_cast<double>(state.iterations());
    state.counters["bitmap_ms"] = ours / n;
    state.counters["qpainter_ms"] = qt / n;
    state.counters["qpainter_per_bitmap"] = ours > 0 ? qt / ours : 0;
}

// ---- the PDF driver beside QPainter on a QPdfWriter ----

constexpr int32_t TerrainColumns = 50, TerrainRows = 50;  // 5,000 triangles of 4 m cells
// Both sides choose the font by text index modulo 3, so each text has the same font in both PDFs.
const char* const TextFonts[3] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};

// The shade of a terrain triangle: its index on a colour ramp, dark to light.
uint32_t TriangleShade(int32_t Index)
{
    // t lies in 0 to 199, which keeps every channel within a byte. Index 10 gives 370 % 200 = 170,
    // so red is 210, green 180 - 85 = 95 and blue 60 + 56 = 116.
    const uint32_t t = uint32_t(Index * 37) % 200;
    return (t + 40) << 16 | (180 - t / 2) << 8 | (60 + t / 3);
}

struct TTerrainScene {
    std::vector<std::array<double, 6>> Triangles;  // x1, y1, x2, y2, x3, y3
    TTerrainScene()
    {
        for (int32_t r = 0; r < TerrainRows; ++r)
            for (int32_t c = 0; c < TerrainColumns; ++c) {
                // 50 cells of 4 m span -100 to 100 m in both directions, centred on the page.
                const double x = -100 + 4.0 * c, y = -100 + 4.0 * r;
                // The two triangles of a cell share the diagonal from (x, y) to (x + 4, y + 4) and
                // leave no gap between them.
                Triangles.push_back({x, y, x + 4, y, x + 4, y + 4});
                Triangles.push_back({x, y, x + 4, y + 4, x, y + 4});
            }
    }
};

// Supplies the rasters for both sides: the PDF driver gets it through TerrainShading, and the Qt
// pass calls GetImageData itself.
class TBenchShading : public TTerrainPrintShading {
public:
    bool GetImageData(int32_t Index, double, double, double, double, double, double, int32_t, int32_t, int32_t W,
                      int32_t H, std::vector<uint32_t>& Pixels) override
    {
        // A shade that darkens along the rows, as a hill-shading does.
        Pixels.resize(size_t(W) * size_t(H));
        // The colour depends on the index alone; the coordinates and the two integers after them
        // are ignored, which is why the Qt pass can hand in zeros.
        const uint32_t c = TriangleShade(Index);
        for (int32_t y = 0; y < H; ++y) {
            // The factor falls from 255 in the first row to 128 in row 127 and stays there for
            // taller rasters. A channel of 210 with factor 200 becomes 210 * 200 / 255 = 164.
            const uint32_t k = uint32_t(255 - std::min(y, 127));
            const uint32_t v = ((((c >> 16) & 0xFF) * k / 255) << 16) | ((((c >> 8) & 0xFF) * k / 255) << 8) |
                               ((c & 0xFF) * k / 255);
            std::fill_n(Pixels.begin() + ptrdiff_t(y) * W, W, v);
        }
        return true;
    }
};

void BM_PdfDriverPage(benchmark::State& state)
{
    Application();
    HaruLoadLibrary();
    // While the benchmark runs, a request to open a file just reports success. The previous
    // handler is kept and put back after the loop.
    const TOpenHandler oldOpen = SetOpenHandler([](const std::string&) { return true; });
    const TScene& scene = Scene();
    const TRasterScene& raster = RasterScene();
    static const TTerrainScene terrain;
    // Every iteration writes to this one path, so the file left at the end is the last one, and
    // one removal suffices.
    const std::string file = (std::filesystem::temp_directory_path() / "bench_output_driver.pdf").string();
    double ours = 0, qt = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            // Declared before the driver so that it is destroyed after it; the driver holds a
            // pointer to it.
            TBenchShading shading;
            TPrintOutputPdf out(nullptr);
            out.BeginOut(file);
            // The page size is set before the page is started, and the world mapping follows on
            // the new page.
            out.SetPage(PageWidthCm, PageHeightCm);
            out.NextPage();
            out.SetWorld(0, 0, PageWidthCm, PageHeightCm, 0, Scale, Scale, TPageMargins{});
            out.TerrainShading = &shading;
            Polyline(out, scene.Polyline, scene.Dashed);
            out.PrnSetPen(0x000000, 25, 1, 1, false);
            for (const TScene::TArc& a : scene.Arcs)
                out.PrnCircleArc(a.X, a.Y, a.R, a.A1, a.A2, false, 0);
            out.PrnSetBrush(0x000000, scene.Hatch.get());
            for (const auto& polygon : scene.Polygons) {
                out.PrnPolygonBegin();
                for (const TPrnPoint& p : polygon)
                    out.PrnPolyPoint(p.X, p.Y);
                out.PrnPolygonEnd();
            }
            for (size_t i = 0; i < raster.Texts.size(); ++i)
                out.PrnString("Km 12+345.67", polyra::vcalBottomLeft, TextFonts[i % 3], polyra::vcTFontStyles{}, 0,
                              0.25, 30, raster.Texts[i].X, raster.Texts[i].Y, 0);
            for (size_t i = 0; i < terrain.Triangles.size(); ++i) {
                const auto& t = terrain.Triangles[i];
                // Splits the stored x, y pairs into the separate coordinate arrays that the driver
                // call takes.
                const double x[3] = {t[0], t[2], t[4]}, y[3] = {t[1], t[3], t[5]};
                out.PrnTerrainTriangle(int32_t(i), x, y);
            }
            out.EndOut();
        }
        auto t1 = std::chrono::steady_clock::now();
        {
            TPdfPage pdf;
            QPainter& painter = pdf.Painter;
            const double pen = 0.25 * Scale / 1000;
            QPen dashed(Qt::black, pen);
            dashed.setDashPattern({8, 8});
            painter.setPen(dashed);
            painter.drawPolyline(QtPolygon(scene.Polyline));
            painter.setPen(QPen(Qt::black, pen));
            for (const TScene::TArc& a : scene.Arcs)
                painter.drawArc(QRectF(a.X - a.R, a.Y - a.R, 2 * a.R, 2 * a.R), static_cast<int>(a.A1 * 16),
                                static_cast<int>((a.A2 - a.A1) * 16));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
            for (const auto& polygon : scene.Polygons)
                painter.drawPolygon(QtPolygon(polygon), Qt::OddEvenFill);
            // Must equal the factor in the TPdfPage constructor, because the text below divides by
            // it to cancel that scale.
            const double devicePerMetre = 600 / 2.54 * 100 / Scale;
            QFont fonts[3];
            for (int k = 0; k < 3; ++k) {
                fonts[k] = QFont(TextFonts[k]);
                // 0.25 cm at 600 dpi is 59.06 dots, truncated to 59.
                fonts[k].setPixelSize(std::max(1, static_cast<int>(0.25 / 2.54 * 600)));
            }
            painter.setPen(Qt::black);
            for (size_t i = 0; i < raster.Texts.size(); ++i) {
                painter.save();
                painter.translate(raster.Texts[i].X, raster.Texts[i].Y);
                painter.scale(1 / devicePerMetre, -1 / devicePerMetre);
                painter.rotate(-30);
                painter.setFont(fonts[i % 3]);
                painter.drawText(QPointF(0, 0), QStringLiteral("Km 12+345.67"));
                painter.restore();
            }
            // Each triangle a shaded raster of 2 pixels per point, clipped to it.
            const double pixelsPerMetre = 2 * 72 / 2.54 * 100 / Scale;
            TBenchShading shading;
            // Kept outside the loop so that its memory is reused from one triangle to the next.
            std::vector<uint32_t> pixels;
            for (size_t i = 0; i < terrain.Triangles.size(); ++i) {
                const auto& t = terrain.Triangles[i];
                const double minX = std::min({t[0], t[2], t[4]}), maxX = std::max({t[0], t[2], t[4]});
                const double minY = std::min({t[1], t[3], t[5]}), maxY = std::max({t[1], t[3], t[5]});
                // A 4 m side at 5.67 pixels per metre is 22.7 pixels, rounded up to 23. The lower
                // bound keeps the image from being empty.
                const int32_t W = std::max(1, int32_t(std::ceil((maxX - minX) * pixelsPerMetre)));
                const int32_t H = std::max(1, int32_t(std::ceil((maxY - minY) * pixelsPerMetre)));
                shading.GetImageData(int32_t(i), 0, 0, 0, 0, 0, 0, 0, 0, W, H, pixels);
                QImage image(W, H, QImage::Format_RGB32);
                // Copies row by row through scanLine, so the code does not rely on how QImage lays
                // out its rows.
                for (int32_t y = 0; y < H; ++y)
                    std::memcpy(image.scanLine(y), pixels.data() + size_t(y) * W, size_t(W) * 4);
                QPainterPath clip;
                clip.addPolygon(QPolygonF({QPointF(t[0], t[1]), QPointF(t[2], t[3]), QPointF(t[4], t[5])}));
                clip.closeSubpath();
                // Saving and restoring confines the clip to this triangle; otherwise it would
                // still be in force for the next one.
                painter.save();
                painter.setClipPath(clip);
                painter.drawImage(QRectF(minX, maxY, maxX - minX, minY - maxY), image);
                painter.restore();
            }
        }
        auto t2 = std::chrono::steady_clock::now();
        ours += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        // The size is read after t2, so the file access is not timed.
        bytes += static_cast<int64_t>(std::filesystem::file_size(file));
    }
    SetOpenHandler(oldOpen);
    std::filesystem::remove(file);
    benchmark::DoNotOptimize(bytes);
    const double n = static_cast<double>(state.iterations());
    state.counters["pdf_driver_ms"] = ours / n;
    state.counters["qpdfwriter_ms"] = qt / n;
    state.counters["qpdfwriter_per_pdf_driver"] = ours > 0 ? qt / ours : 0;
}

}  // namespace

BENCHMARK(BM_DashedPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapePolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchedPolygons)->Unit(benchmark::kMillisecond);
// Runs once for each resolution, 75 and 150 dpi, which the function reads through range(0).
BENCHMARK(BM_BitmapDriverPage)->Arg(75)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PdfDriverPage)->Unit(benchmark::kMillisecond)->Iterations(2);
