// The drawing's texts, pictures and rasters beside their peers in the same run:
// - 10,000 rotated texts of two or three lines, and 1,000 rotated pictures
//   (ten shared ones, every third translucent), drawn through the items into
//   a 1920 x 1080 software surface, beside Qt's QPainter drawing the same
//   lines at the same heights and the same pictures into a QImage;
// - a 20,000 x 20,000 GeoTIFF (tiled, sparse, with overviews, made by GDAL
//   before the run) drawn as an external raster over 100 panned frames,
//   beside GDAL's own GDALDatasetRasterIO of the same windows at the same
//   output sizes; then frames of a view that did not change, which read
//   nothing; then 100 frames zoomed a little further each time, each a read
//   of the whole window, beside GDAL's read of the same windows.
// The raster's times are the thread's processor time (the machine is shared).
#include "drawing_bench_view.h"
#include "painter_comparison.h"
#include "thread_clock.h"

#include "core/program_globals.h"
#include "engine/image.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/project_image_set.h"
#include "platform/gdal_library.h"

#include <gdal.h>

#include <QFont>
#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Timed on the calling thread's clock: all the work stays on it.
const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

constexpr int32_t Width = 1920, Height = 1080;

using TBenchView = bench::TDrawingBenchView;

// A project whose current view is the bench view, with an image set.
struct TBenchProject {
    TBenchProject()
    {
        auto v = std::make_unique<TBenchView>();
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        Project.GrxInProject = View;
        Project.ImageSet = std::make_unique<TProjectImageSet>();
        Drawing = std::make_unique<TDrawing>(&Project);
    }
    ~TBenchProject() { Drawing.reset(); }
    TProject Project;
    TBenchView* View;
    std::unique_ptr<TDrawing> Drawing;
};

// ---- texts and pictures ---------------------------------------------------------------------

struct TPicture {
    QImage Qt;
    std::unique_ptr<polyra::vcTSurface> Surface;
};

// Ten pictures of 256 x 192: bands of colour with a diagonal, the same
// pixels for both painters.
std::vector<TPicture> MakePictures()
{
    std::vector<TPicture> pictures;
    for (int k = 0; k < 10; ++k) {
        TPicture p;
        p.Qt = QImage(256, 192, QImage::Format_ARGB32);
        p.Surface = std::make_unique<polyra::vcTSurface>(256, 192, 32, true);
        for (int y = 0; y < 192; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(p.Surface->GetScanlineOffset(y));
            auto* qrow = reinterpret_cast<uint32_t*>(p.Qt.scanLine(y));
            for (int x = 0; x < 256; ++x) {
                const uint32_t r = uint32_t((x * 255 / 256 + k * 40) & 255), g = uint32_t(y * 255 / 192);
                const uint32_t b = std::abs(x - y - k * 10) < 6 ? 255u : uint32_t((k * 25) & 255);
                row[x] = qrow[x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

struct TScene {
    TBenchProject P;
    std::vector<TDrawingString*> Texts;
    std::vector<TDrawingImage*> Images;
    std::vector<int> ImagePicture;
    std::vector<TPicture> Pictures = MakePictures();
    TScene()
    {
        TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> x(0, Width), y(0, Height), angle(-180, 180);
        std::uniform_int_distribution<int> km(0, 99999), lines(2, 3);
        for (int i = 0; i < 10000; ++i) {
            auto t = std::make_unique<TDrawingString>(&layer);
            const int k = km(rng);
            std::string text = "Χ.Θ. " + std::to_string(k / 1000) + "+" + std::to_string(k % 1000) + "\\PR=" +
                               std::to_string(100 + k % 900) + ".00";
            if (lines(rng) == 3)
                text += "\\PA=" + std::to_string(50 + k % 300);
            t->SetText(text);
            t->SetX(x(rng));
            t->SetY(y(rng));
            t->SetAngle(angle(rng));
            t->SetSize(1);  // 10 units at 1:1000: 10 pixels
            t->SetAlignment(i % 9);
            t->SetColor(0x203080);
            Texts.push_back(t.get());
            layer.AddItem(std::move(t));
        }
        for (int i = 0; i < 1000; ++i) {
            auto img = std::make_unique<TDrawingImage>(&layer);
            TDrawingImage* p = img.get();
            layer.AddItem(std::move(img));
            const int k = i % 10;
            // The pictures are shared: the set keeps one entry of each.
            if (i < 10)
                p->SetFromSurface(*Pictures[size_t(k)].Surface);
            else
                p->SetImage(Images[size_t(k)]->Image);
            p->SetX(x(rng));
            p->SetY(y(rng));
            p->SetAngle(angle(rng));
            p->SetSize(6);  // 60 pixels high
            p->SetAlignment(4);
            if (i % 3 == 0)
                p->SetAlpha(0.6);
            Images.push_back(p);
            ImagePicture.push_back(k);
        }
        for (auto* t : Texts)
            t->ReCalcLimits();
        for (auto* p : Images)
            p->ReCalcLimits();
    }
};

TScene& Scene()
{
    static TScene scene;
    return scene;
}

// The painter's fonts need an application (off screen).
void Application()
{
    static int argc = 1;
    static char name[] = "bench_drawing_kinds";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

QString Lines(const std::string& text) { return QString::fromUtf8(text).replace("\\P", "\n"); }

// The painter's text: the same lines at the same pixel height, aligned and
// turned the same way about the anchor.
void TextsWithQt(QPainter& p, const TScene& s)
{
    QFont font("Arial");
    p.setPen(QColor(0x20, 0x30, 0x80));
    for (const TDrawingString* t : s.Texts) {
        const QString text = Lines(t->Text);
        const int lines = int(text.count('\n')) + 1;
        // The text height in pixels; the painter's pixel size is the em,
        // a third above it for glyphs of the same width.
        const double h = t->Size / 100 * s.P.View->PrintScale;
        font.setPixelSize(std::max(1, int(std::lround(h * 4 / 3))));
        p.setFont(font);
        p.save();
        p.translate(t->X, Height - t->Y);
        p.rotate(-t->Angle);
        // The block round the anchor by the alignment (rows top, middle,
        // bottom; the painter's y runs down).
        const double bw = 8 * h, bh = lines * h * 1.2;
        const int col = t->Alignment % 3, row = t->Alignment / 3;
        const QRectF box(-bw * col / 2, -bh * row / 2, bw, bh);
        const int flags = (col == 0 ? Qt::AlignLeft : col == 1 ? Qt::AlignHCenter : Qt::AlignRight) |
                          (row == 0 ? Qt::AlignTop : row == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
        p.drawText(box, flags, text);
        p.restore();
    }
}

void ImagesWithQt(QPainter& p, const TScene& s)
{
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (size_t i = 0; i < s.Images.size(); ++i) {
        const TDrawingImage* img = s.Images[i];
        const QImage& picture = s.Pictures[size_t(s.ImagePicture[i])].Qt;
        const double h = img->Size / 100 * s.P.View->PrintScale, w = h * picture.width() / picture.height();
        p.save();
        p.setOpacity(img->Alpha);
        p.translate(img->X, Height - img->Y);
        p.rotate(-img->Angle);
        p.drawImage(QRectF(-w / 2, -h / 2, w, h), picture);
        p.restore();
    }
}

// Every item of the list through the engine beside the painter's Qt(p, s).
template <class T, class Q>
void CompareItems(benchmark::State& state, const std::vector<T*>& items, Q Qt)
{
    Application();
    BuildGammaTable();
    TScene& s = Scene();
    bench::ComparePainters(
        state, Width, Height,
        [&] {
            s.P.View->Apply();
            for (T* item : items)
                item->Draw();
            polyra::vcSetTransformation(false);
        },
        [&](QPainter& p) { Qt(p, s); });
}

void BM_DrawingTexts(benchmark::State& state) { CompareItems(state, Scene().Texts, TextsWithQt); }
void BM_DrawingImages(benchmark::State& state) { CompareItems(state, Scene().Images, ImagesWithQt); }

// ---- the external raster --------------------------------------------------------------------

constexpr int32_t RasterSize = 20000, Tile = 512;
// One metre pixels from (100000, 500000) down and to the right.
constexpr double OriginX = 100000, OriginY = 500000;

// The GeoTIFF: three bands, tiled, sparse, compressed; a picture in every
// tile of the panned area, the other tiles never written; overviews down
// to 1:64.
std::string MakeGeoTiff(const std::filesystem::path& folder)
{
    const std::string file = (folder / "raster.tif").string();
    GDALAllRegister();
    const char* options[] = {"TILED=YES",        "BLOCKXSIZE=512", "BLOCKYSIZE=512", "SPARSE_OK=TRUE",
                             "INTERLEAVE=PIXEL", "COMPRESS=DEFLATE", nullptr};
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), file.c_str(), RasterSize, RasterSize, 3, GDT_Byte,
                                 const_cast<char**>(options));
    double gt[6] = {OriginX, 1, 0, OriginY, 0, -1};
    GDALSetGeoTransform(ds, gt);
    for (int b = 1; b <= 3; ++b)
        GDALSetRasterColorInterpretation(GDALGetRasterBand(ds, b), GDALColorInterp(GCI_RedBand + b - 1));
    std::vector<uint8_t> tile(size_t(Tile) * Tile * 3);
    const int tiles = (RasterSize + Tile - 1) / Tile;
    for (int ty = 0; ty < tiles; ++ty)
        for (int tx = 0; tx < tiles; ++tx) {
            if (tx >= 24 || ty >= 13)
                continue;  // beyond the panned area: never written
            for (int y = 0; y < Tile; ++y)
                for (int x = 0; x < Tile; ++x) {
                    uint8_t* px = &tile[(size_t(y) * Tile + x) * 3];
                    px[0] = uint8_t(x + tx * 37);
                    px[1] = uint8_t(y + ty * 53);
                    px[2] = uint8_t((x ^ y) + tx + ty);
                }
            const int w = std::min(Tile, RasterSize - tx * Tile), h = std::min(Tile, RasterSize - ty * Tile);
            int bands[3] = {1, 2, 3};
            if (GDALDatasetRasterIO(ds, GF_Write, tx * Tile, ty * Tile, w, h, tile.data(), w, h, GDT_Byte, 3, bands,
                                    3, Tile * 3, 1) != CE_None)
                throw std::runtime_error("the raster cannot be written");
        }
    int levels[6] = {2, 4, 8, 16, 32, 64};
    if (GDALBuildOverviews(ds, "NEAREST", 6, levels, 0, nullptr, nullptr, nullptr) != CE_None)
        throw std::runtime_error("the overviews cannot be built");
    GDALClose(ds);
    return file;
}

struct TRasterScene {
    std::filesystem::path Folder = std::filesystem::temp_directory_path() / "vialtro_bench_raster";
    std::string File;
    TBenchProject P;
    TDrawingImage* Image = nullptr;
    double MakeMs = 0;
    TRasterScene()
    {
        std::filesystem::create_directories(Folder);
        const auto t0 = std::chrono::steady_clock::now();
        File = MakeGeoTiff(Folder);
        MakeMs = bench::Milliseconds(std::chrono::steady_clock::now() - t0);
        if (!platform::LoadGdal())
            return;
        auto owned = std::make_unique<TDrawingImage>(P.Drawing->GetDefaultLayer());
        Image = owned.get();
        P.Drawing->GetDefaultLayer()->AddItem(std::move(owned));
        Image->ExternalFile = true;
        std::string error;
        Image->LoadImageFromGDAL(File, error);
        if (Image->LoadImageFailed)
            Image = nullptr;
    }
    ~TRasterScene() { std::filesystem::remove_all(Folder); }
};

// Frame k of the pan: a view of 1920 x 1080 pixels at four raster pixels a
// screen pixel, moved 10 pixels right and 5 down each frame.
constexpr double PanScale = 4;
void PanView(TBenchView& v, int k, double Scale = PanScale)
{
    v.Left = OriginX + 200 + k * 10 * PanScale;
    v.Right = v.Left + Width * Scale;
    v.Top = OriginY - 150 - k * 5 * PanScale;
    v.Bottom = v.Top - Height * Scale;
}

// Frame k of the zoom: the pan's place at a scale a little larger each
// frame, so that every frame reads its whole window.
void ZoomView(TBenchView& v, int k) { PanView(v, k, PanScale * (1 + 0.002 * (k + 1))); }

void BM_ExternalRaster(benchmark::State& state)
{
    BuildGammaTable();
    static TRasterScene scene;
    if (!scene.Image) {
        state.SkipWithError("GDAL cannot be loaded or the raster did not open");
        return;
    }
    TBenchView& view = *scene.P.View;
    GDALDatasetH peer = GDALOpen(scene.File.c_str(), GA_ReadOnly);
    const double det = 1;  // the geotransform above: one metre, north up
    bench::TEngineTarget target(Width, Height);
    std::vector<uint8_t> buffer(size_t(Width + 4) * (Height + 4) * 4);
    struct TSide {
        double Ms = 0;
        int64_t Reads = 0;
    };
    TSide pan, panPeer, zoom, zoomPeer;
    double sameMs = 0;
    int64_t sameReads = 0;
    // 100 frames of the view that Place(view, k) gives, ours and GDAL's.
    auto frames = [&](auto Place, TSide& Ours, TSide& Peer) {
        for (int k = 0; k < 100; ++k) {
            Place(view, k);
            view.Apply();
            // The same window and output size as the item's read.
            const int x0 = int(std::floor((view.Left - OriginX) / det)), x1 = int(std::ceil((view.Right - OriginX) / det));
            const int y0 = int(std::floor((OriginY - view.Top) / det)), y1 = int(std::ceil((OriginY - view.Bottom) / det));
            const double scale = (view.Right - view.Left) / Width;
            const int outW = std::min(Width + 2, int(std::lround((x1 - x0) / scale)));
            const int outH = std::min(Height + 2, int(std::lround((y1 - y0) / scale)));
            auto ours = [&] {
                const int64_t before = scene.Image->RasterReads();
                auto t0 = bench::TThreadClock::now();
                scene.Image->Draw();
                Ours.Ms += bench::ThreadMilliseconds(bench::TThreadClock::now() - t0);
                Ours.Reads += scene.Image->RasterReads() - before;
            };
            auto gdal = [&] {
                int bands[3] = {3, 2, 1};
                auto t0 = bench::TThreadClock::now();
                if (GDALDatasetRasterIO(peer, GF_Read, x0, y0, x1 - x0, y1 - y0, buffer.data(), outW, outH, GDT_Byte,
                                        3, bands, 4, outW * 4, 1) != CE_None)
                    state.SkipWithError("GDAL's read failed");
                Peer.Ms += bench::ThreadMilliseconds(bench::TThreadClock::now() - t0);
                ++Peer.Reads;
            };
            // Whichever reads a window first pays for the tiles that come
            // into it (GDAL's block cache is shared): each goes first on
            // every other frame.
            if (k % 2 == 0) {
                ours();
                gdal();
            } else {
                gdal();
                ours();
            }
        }
    };
    for (auto _ : state) {
        frames([](TBenchView& v, int k) { PanView(v, k); }, pan, panPeer);
        // The view did not change: the item draws what it read.
        const int64_t before = scene.Image->RasterReads();
        auto t0 = bench::TThreadClock::now();
        for (int k = 0; k < 10; ++k)
            scene.Image->Draw();
        sameMs += bench::ThreadMilliseconds(bench::TThreadClock::now() - t0) / 10;
        sameReads += scene.Image->RasterReads() - before;
        frames(ZoomView, zoom, zoomPeer);
        benchmark::DoNotOptimize(buffer.data());
    }
    polyra::vcSetTransformation(false);
    GDALClose(peer);
    const double n = double(state.iterations());
    state.counters["gdal_ms"] = panPeer.Ms / n / 100;
    state.counters["raster_ms"] = pan.Ms / n / 100;
    state.counters["gdal_per_raster"] = pan.Ms > 0 ? panPeer.Ms / pan.Ms : 0;
    state.counters["reads_per_frame"] = double(pan.Reads) / n / 100;
    state.counters["unchanged_ms"] = sameMs / n;
    state.counters["unchanged_reads"] = double(sameReads);
    state.counters["zoom_gdal_ms"] = zoomPeer.Ms / n / 100;
    state.counters["zoom_raster_ms"] = zoom.Ms / n / 100;
    state.counters["zoom_gdal_per_raster"] = zoom.Ms > 0 ? zoomPeer.Ms / zoom.Ms : 0;
    state.counters["make_ms"] = scene.MakeMs;
}

}  // namespace

BENCHMARK(BM_DrawingTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawingImages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExternalRaster)->Unit(benchmark::kMillisecond)->Iterations(2);
