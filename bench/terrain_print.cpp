// A 1M-triangle terrain (a 708 x 708 point grid, heights over 60 m)
// coloured by elevation with a contour every metre, printed by the terrain
// printer onto an A1 bitmap page at 300 dpi, beside Qt's raster QPainter
// filling the same triangles in the same colours and drawing the same
// contour polylines into a QImage of that size. Also the same terrain
// written into a DXF file: the time and the size of the file.
#include "bench_application.h"

#include "plan/printing.h"
#include "plan/terrain_printer.h"
#include "plan/terrain_set_view_settings.h"

#include "graphics/drivers/dxf_output.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "terrain/color_scale2.h"
#include "terrain/scale_lists.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/export/terrain_exporter_dxf.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_contouring.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_scale_colors.h"
#include "terrain/terrain_triangle.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

using namespace vialtro;

namespace {

// 708 points a side make 707 x 707 cells of two triangles each, 999,698 in all.
constexpr int32_t N = 708;
// The grid is 707 m on a side, which at 1:1200 is 58.9 cm on paper, just inside the 59.4 cm height
// of the page. A larger N or Spacing needs a larger Scale to stay in sight.
constexpr double Spacing = 1.0;
// A1 landscape, 84.1 x 59.4 cm, at 300 dpi; the terrain fills the page at 1:1200.
constexpr double PageW = 84.1, PageH = 59.4, Scale = 1200;
constexpr int32_t Dpi = 300;

struct TScene {
    TTerrain T{nullptr};
    std::shared_ptr<TColorScale2> ScaleOfHeights;
    TScene()
    {
        T.Name = "Bench";
        TTerrainLayer* layer = T.GetOrCreateLayer("0");
        T.PointList.reserve(static_cast<size_t>(N) * N);
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                TTerrainPoint& p = T.NewPoint();
                p.FX = i * Spacing, p.FY = j * Spacing;
                // The two waves add at most 20 and 10 to the base of 30, so heights stay within 0
                // to 60, the range that the colour limits below cover.
                p.FZ = 30 + 20 * std::sin(i * 0.013) * std::cos(j * 0.011) + 10 * std::sin((i + j) * 0.004);
                p.FixLayer(layer);
            }
        for (int j = 0; j + 1 < N; ++j)
            for (int i = 0; i + 1 < N; ++i) {
                // In the first cell a, b, c, d are 0, 1, 709, 708, giving triangles (0, 708, 709)
                // and (0, 709, 1). Both hold the diagonal a-c and run the same way round. The
                // loops stop one short of N so that c and d exist.
                const int32_t a = j * N + i, b = a + 1, c = a + N + 1, d = a + N;
                T.NewTriangle().Points = {a, d, c};
                T.NewTriangle().Points = {a, c, b};
            }
        T.SetVertexOrder();
        T.LinkTriangles();
        // Both steps are set before the contouring is prepared from T. The contours end up in
        // T.ContourList, so the contouring object can go out of scope here.
        T.Settings.ContourStep = 1;
        T.Settings.MajorContourStep = 5;
        TTerrainContouring contouring;
        contouring.PrepareTinContouring(T);
        contouring.ComputeTinContourCrossings();
        contouring.BuildContours();
        ScaleOfHeights = std::make_shared<TColorScale2>();
        TListOfReals limits;
        // 13 limits from 0 to 60, bounding 12 bands of 5 m.
        for (int k = 0; k <= 12; ++k)
            limits.Append(k * 5.0);
        TListOfColors ramp;
        ramp.Append({0, 0.4, 0});
        ramp.Append({0.9, 0.8, 0.3});
        ramp.Append({0.5, 0.2, 0});
        ScaleOfHeights->SetValues(limits);
        ScaleOfHeights->SetColors(ramp);
    }
};

TScene& Scene()
{
    // Built at the first call and shared by both benchmarks. Each calls it ahead of its timed
    // loop, so the triangulation and contouring are not measured.
    static TScene scene;
    return scene;
}

void BM_TerrainPrintA1(benchmark::State& state)
{
    bench::BenchApplication();
    TScene& scene = Scene();
    TPrinting printing(nullptr);
    TTerrainViewSettings& vs = printing.TerrainSetPrintSettings->Terrain.InsertTerrain(&scene.T);
    // Only faces and contours are left on, the two things the QPainter side draws; without splines
    // the contours stay polylines there too.
    vs.TriangleEdges = false;
    vs.Lines = false;
    vs.Points = false;
    vs.ContourSplines = false;
    TTerrainSetShading& shading = printing.TerrainSetPrintSettings->Terrain.Shading;
    shading.Triangles.Source = TTerrainSetShadingColorSource::csElevation;
    // Without lighting the colour depends on height alone, as it does in the painter's loop.
    shading.Triangles.Lighting.Enabled = false;
    shading.ColorMapping.Elevation.ColorScale = scene.ScaleOfHeights;
    shading.ColorMapping.Elevation.Boundaries = false;
    shading.Contours.Source = TTerrainSetShadingColorSource::csColor;
    // The cast drops the fraction: 9933 x 7015 pixels.
    const int32_t w = static_cast<int32_t>(PageW / 2.54 * Dpi), h = static_cast<int32_t>(PageH / 2.54 * Dpi);
    const double cx = (N - 1) * Spacing / 2, cy = cx;
    double ours = 0, qt = 0, prepare = 0;
    for (auto _ : state) {
        // The preparation alone (no driver: nothing is drawn).
        auto p0 = std::chrono::steady_clock::now();
        printing.TerrainPrinter->PrintTerrain(scene.T);
        prepare += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count();
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        auto t0 = std::chrono::steady_clock::now();
        {
            // The driver gets a plain pointer to the image, so the image has to outlive it. It is
            // set up before the move, after which out is null and is reached through
            // printing.Output.
            auto out = std::make_unique<TPrintOutputBitmap>(nullptr);
            out->Bitmap = &image;
            out->BeginOut("bench");
            out->SetWorld(cx, cy, PageW, PageH, 0, Scale, Scale, TPageMargins{});
            printing.Output = std::move(out);
            printing.TerrainPrinter->PrintTerrain(scene.T);
            printing.Output->EndOut();
            // Dropping the driver inside the timed block also leaves the next iteration's
            // preparation pass without one.
            printing.Output.reset();
        }
        auto t1 = std::chrono::steady_clock::now();
        {
            QImage peer(w, h, QImage::Format_RGB32);
            peer.fill(Qt::white);
            QPainter painter(&peer);
            // 300 / 2.54 * 100 / 1200 gives 9.84 pixels per metre, so the 707 m side takes about
            // 6959 of the 7015 rows.
            const double devicePerMetre = Dpi / 2.54 * 100 / Scale;
            // Qt applies the last transform first: a point is taken relative to the terrain's
            // centre, scaled with y turned upwards, then moved to the middle of the page. The
            // corner (0, 0) lands near pixel (1487, 6987), at the lower left.
            painter.translate(w / 2.0, h / 2.0);
            painter.scale(devicePerMetre, -devicePerMetre);
            painter.translate(-cx, -cy);
            painter.setPen(Qt::NoPen);
            TScaleColors colors(shading.ColorMapping.Elevation);
            for (const TTerrainTriangle& t : scene.T.TriangleList) {
                const TTerrainPoint& a = scene.T.GetPoint(t.Points[0]);
                const TTerrainPoint& b = scene.T.GetPoint(t.Points[1]);
                const TTerrainPoint& c = scene.T.GetPoint(t.Points[2]);
                // One flat colour per triangle, from its mean height: corners at 30, 33 and 36
                // take the colour of 33.
                painter.setBrush(QColor::fromRgb(colors.Packed((a.Z() + b.Z() + c.Z()) / 3)));
                const QPointF pts[3] = {{a.X(), a.Y()}, {b.X(), b.Y()}, {c.X(), c.Y()}};
                painter.drawConvexPolygon(pts, 3);
            }
            for (const auto& c : scene.T.ContourList) {
                // The painter works in metres, so the paper width is converted: 0.4 mm * 1200 /
                // 1000 is 0.48 m, or about 4.7 pixels; minor contours get half. They come after
                // the faces, which would otherwise cover them.
                painter.setPen(QPen(QColor::fromRgb(c->Color), (c->Major ? 0.4 : 0.2) * Scale / 1000));
                QPolygonF line;
                for (const TTerrainContourPoint& p : c->PointList)
                    line << QPointF(p.X, p.Y);
                painter.drawPolyline(line);
            }
        }
        // Read after the block closes, so the end of painting is counted. The painter is declared
        // after its image and so is destroyed before it.
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        qt += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    // Means over the iterations. The preparation time is not subtracted from printer_ms, and a
    // ratio below 1 means the printer was the faster.
    const double n = static_cast<double>(state.iterations());
    state.counters["printer_ms"] = ours / n;
    state.counters["prepare_ms"] = prepare / n;
    state.counters["qpainter_ms"] = qt / n;
    state.counters["printer_per_qpainter"] = qt > 0 ? ours / qt : 0;
    state.counters["triangles"] = static_cast<double>(scene.T.TriangleCount());
    state.counters["contours"] = static_cast<double>(scene.T.ContourCount());
}

void BM_TerrainDxfWrite(benchmark::State& state)
{
    TScene& scene = Scene();
    TTerrainSetDxfExportSettings set(nullptr);
    TTerrainDxfExportSettings& s = set.InsertTerrain(&scene.T);
    const auto file = std::filesystem::temp_directory_path() / "vialtro_bench_terrain.dxf";
    double size = 0;
    for (auto _ : state) {
        TDxfOutput out(nullptr, "0", file, TAcadVersion::AutoCadv2000);
        out.BeginOut("");
        out.SetWorld(0, 0, PageW, PageH, 0, Scale, Scale, TPageMargins{});
        // The layers go out ahead of the terrain, as a DXF file keeps its layer table before the
        // entities that refer to it.
        set.ExportLayers(out);
        TTerrainExporterDxf e;
        e.ExportTerrain(out, Scale, s, scene.T);
        out.EndOut();
        size = static_cast<double>(std::filesystem::file_size(file));
    }
    // Removed only after the loop, since file_size throws when the file does not exist.
    std::filesystem::remove(file);
    state.counters["dxf_mb"] = size / 1e6;
}

}  // namespace

BENCHMARK(BM_TerrainPrintA1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TerrainDxfWrite)->Unit(benchmark::kMillisecond)->Iterations(1);
// Defines main, so the program this is linked into can have no other.
BENCHMARK_MAIN();
