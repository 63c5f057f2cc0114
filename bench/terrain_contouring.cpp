// Contouring a 1,000 x 1,000-node surface of rolling hills (heights 40 to
// 160 m, one node per metre) at 1 m: as a triangulated terrain (2 million
// triangles) and as a raster terrain, each prepared, crossed and chained
// into contours, beside GDAL's GDALContourGenerate on the same heights as
// an in-memory raster writing its lines to an in-memory vector layer, in
// the same run.
#include "terrain/terrain_contouring.h"

#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"

#include <benchmark/benchmark.h>

#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace vialtro;

namespace {

// Nodes per side; cells per side are N - 1 = 999. The largest node index, 999,999, fits easily in
// an int32_t.
constexpr int32_t N = 1000;

// The three amplitudes add up to 54, so heights stay within 46 to 154.
double Height(int32_t i, int32_t j)
{
    const double x = i, y = j;
    return 100 + 35 * std::sin(x / 97.0) * std::cos(y / 131.0) + 15 * std::sin((x + 2 * y) / 53.0) +
           4 * std::cos((3 * x - y) / 17.0);
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int64_t Vertices(const TTerrain& t)
{
    int64_t n = 0;
    for (const auto& c : t.ContourList)
        n += c->Count();
    return n;
}

// The set-up runs once, untimed. Each pass then takes its own clock readings around the three
// contourings, because the benchmark's own time also covers making GDAL's layer and counting its
// vertices.
void BM_ContourTerrainBesideGdal(benchmark::State& state)
{
    // The triangulated terrain: two triangles per cell, linked once.
    TTerrain tin(nullptr);
    tin.Settings.ContourStep = 1;
    tin.Settings.MajorContourStep = 5;
    for (int32_t j = 0; j < N; ++j)
        for (int32_t i = 0; i < N; ++i) {
            TTerrainPoint& p = tin.NewPoint();
            // Points are appended row by row, so node (i, j) has index j * N + i, which the
            // triangle loop relies on.
            p.FX = i, p.FY = j, p.FZ = Height(i, j);
        }
    for (int32_t j = 0; j + 1 < N; ++j)
        for (int32_t i = 0; i + 1 < N; ++i) {
            // The first cell has a = 0, b = 1, c = 1000, d = 1001, giving triangles (0, 1, 1000)
            // and (1, 1001, 1000). Both run counter-clockwise and share the diagonal b-c.
            const int32_t a = j * N + i, b = a + 1, c = a + N, d = c + 1;
            tin.NewTriangle().Points = {a, b, c};
            tin.NewTriangle().Points = {b, d, c};
        }
    tin.SetVertexOrder();
    tin.LinkTriangles();
    // The raster terrain of the same heights.
    TTerrain dem(nullptr);
    dem.Settings = tin.Settings;
    dem.TerrainMode = 1;
    dem.DEM2.XDistance = dem.DEM2.YDistance = 1;
    dem.DEM2.XCount = dem.DEM2.YCount = N;
    dem.DEM2.Heights.resize(static_cast<size_t>(N) * N);
    for (int32_t j = 0; j < N; ++j)
        for (int32_t i = 0; i < N; ++i)
            dem.DEM2.Heights[static_cast<size_t>(j) * N + i] = static_cast<float>(Height(i, j));
    dem.CalculateExtentsPosition();
    // GDAL's raster of the same heights and its vector layer.
    GDALAllRegister();
    GDALDatasetH raster = GDALCreate(GDALGetDriverByName("MEM"), "", N, N, 1, GDT_Float32, nullptr);
    // GDAL takes a pixel's value at its centre, so the origin is moved back half a pixel: the
    // centre of pixel (0, 0) lies at -0.5 + 0.5 = 0, on node (0, 0). The positive row step makes y
    // grow with j, as in the terrains.
    double gt[6] = {-0.5, 1, 0, -0.5, 0, 1};
    GDALSetGeoTransform(raster, gt);
    GDALRasterBandH band = GDALGetRasterBand(raster, 1);
    // GDAL gets the raster terrain's own float buffer, so both contour identical values; the
    // triangulated terrain keeps the unrounded doubles.
    if (GDALRasterIO(band, GF_Write, 0, 0, N, N, dem.DEM2.Heights.data(), N, N, GDT_Float32, 0, 0) != CE_None) {
        state.SkipWithError("GDAL raster write failed");
        return;
    }
    GDALDriverH memory = GDALGetDriverByName("Memory");
    double tinMs = 0, demMs = 0, gdalMs = 0;
    int64_t tinContours = 0, demContours = 0, gdalLines = 0, tinVertices = 0, demVertices = 0, gdalVertices = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            // The inner block ends before the next clock reading, so destroying the contouring
            // object is timed too.
            TTerrainContouring c;
            c.PrepareTinContouring(tin);
            c.ComputeTinContourCrossings();
            c.BuildContours();
        }
        const auto t1 = std::chrono::steady_clock::now();
        {
            TTerrainContouring c;
            c.PrepareDemContouring(dem, false, 1);
            c.ComputeDemContourCrossings();
            c.BuildContours();
        }
        const auto t2 = std::chrono::steady_clock::now();
        // A fresh dataset for each pass keeps earlier lines out of the counts; it is made before
        // t3 and so not timed.
        GDALDatasetH vectors = GDALCreate(memory, "contours", 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(vectors, "contour", nullptr, wkbLineString, nullptr);
        OGRFieldDefnH id = OGR_Fld_Create("ID", OFTInteger);
        OGRFieldDefnH elev = OGR_Fld_Create("ELEV", OFTReal);
        // The order of creation matters: ID becomes field 0 and ELEV field 1, the indexes passed
        // to GDALContourGenerate.
        OGR_L_CreateField(layer, id, 0);
        OGR_L_CreateField(layer, elev, 0);
        // The layer keeps its own copy of each definition, so these can go.
        OGR_Fld_Destroy(id);
        OGR_Fld_Destroy(elev);
        const auto t3 = std::chrono::steady_clock::now();
        // Interval 1.0 from base 0 matches ContourStep; no fixed levels and no no-data value are
        // used.
        GDALContourGenerate(band, 1.0, 0.0, 0, nullptr, FALSE, 0, layer, 0, 1, nullptr, nullptr);
        const auto t4 = std::chrono::steady_clock::now();
        tinMs += Ms(t1 - t0);
        demMs += Ms(t2 - t1);
        gdalMs += Ms(t4 - t3);
        // Counts are overwritten, so they describe the last pass, while the times add up over all
        // passes.
        tinContours = tin.ContourCount();
        demContours = dem.ContourCount();
        tinVertices = Vertices(tin);
        demVertices = Vertices(dem);
        gdalLines = OGR_L_GetFeatureCount(layer, TRUE);
        gdalVertices = 0;
        OGR_L_ResetReading(layer);
        // The caller owns each feature returned, but its geometry is only borrowed, so the points
        // are counted before the destroy.
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            gdalVertices += OGR_G_GetPointCount(OGR_F_GetGeometryRef(f));
            OGR_F_Destroy(f);
        }
        GDALClose(vectors);
        ++runs;
    }
    GDALClose(raster);
    // Keeps the averages from dividing by zero when no pass ran.
    const double n = runs > 0 ? static_cast<double>(runs) : 1.0;
    state.counters["nodes"] = static_cast<double>(N) * N;
    state.counters["triangles"] = tin.TriangleCount();
    state.counters["tin_contours"] = static_cast<double>(tinContours);
    state.counters["dem_contours"] = static_cast<double>(demContours);
    state.counters["gdal_lines"] = static_cast<double>(gdalLines);
    state.counters["tin_vertices"] = static_cast<double>(tinVertices);
    state.counters["dem_vertices"] = static_cast<double>(demVertices);
    state.counters["gdal_vertices"] = static_cast<double>(gdalVertices);
    state.counters["gdal_ms"] = gdalMs / n;
    state.counters["tin_contouring_ms"] = tinMs / n;
    state.counters["dem_contouring_ms"] = demMs / n;
    // The number of passes cancels out in a ratio of sums. Above 1 the terrain is faster: 300 ms
    // against 100 ms gives 3.
    state.counters["gdal_per_tin_contouring"] = tinMs > 0 ? gdalMs / tinMs : 0;
    state.counters["gdal_per_dem_contouring"] = demMs > 0 ? gdalMs / demMs : 0;
}

}  // namespace

BENCHMARK(BM_ContourTerrainBesideGdal)->Unit(benchmark::kMillisecond)->Iterations(5);
