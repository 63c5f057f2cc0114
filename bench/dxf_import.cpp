// The DXF reader beside GDAL's DXF driver on the same file, in the same run:
// - a generated drawing of 1,000,000 entities (55 % LINE, 30 % LWPOLYLINE of
//   8 vertices, 10 % TEXT, 5 % INSERT of a block of 10 lines) read into a
//   drawing, beside OGR reading every feature of the file to the end;
// - 200,000 POINTs each with a height text beside it, read into a terrain
//   with nearest-text matching (the goal is 0.2 s for the whole import).
// Files are made once per run in the temporary folder.
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/line_type.h"
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

fs::path MakeDrawingFile()
{
    const fs::path file = fs::temp_directory_path() / "vialtro_bench_dxf_import_1m.dxf";
    if (fs::exists(file))
        return file;
    std::ofstream out(file, std::ios::binary);
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n";
    out << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n";
    for (int l = 0; l < 20; ++l)
        out << "  0\nLAYER\n  2\nL" << l << "\n 70\n0\n 62\n" << (l % 255 + 1) << "\n  6\nCONTINUOUS\n";
    out << "  0\nENDTAB\n  0\nENDSEC\n";
    out << "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nBLK\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n";
    for (int i = 0; i < 10; ++i)
        out << "  0\nLINE\n  8\nL1\n 10\n" << i << "\n 20\n0\n 30\n0\n 11\n" << i << "\n 21\n1\n 31\n0\n";
    out << "  0\nENDBLK\n  0\nENDSEC\n";
    out << "  0\nSECTION\n  2\nENTITIES\n";
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> xy(0, 10000);
    for (int n = 0; n < 1000000; ++n) {
        const int kind = n % 20;  // 11 lines, 6 polylines, 2 texts, 1 insert
        const std::string layer = "L" + std::to_string(n % 20);
        const double x = xy(rng), y = xy(rng);
        if (kind < 11) {
            out << "  0\nLINE\n  8\n" << layer << "\n 10\n" << Num(x) << "\n 20\n" << Num(y) << "\n 30\n0.0\n 11\n"
                << Num(x + 5) << "\n 21\n" << Num(y + 3) << "\n 31\n0.0\n";
        } else if (kind < 17) {
            out << "  0\nLWPOLYLINE\n  8\n" << layer << "\n 90\n8\n 70\n0\n";
            for (int v = 0; v < 8; ++v)
                out << " 10\n" << Num(x + v) << "\n 20\n" << Num(y + (v % 2)) << "\n";
        } else if (kind < 19) {
            out << "  0\nTEXT\n  8\n" << layer << "\n 10\n" << Num(x) << "\n 20\n" << Num(y) << "\n 30\n0.0\n 40\n2.5\n  1\nT"
                << n << "\n";
        } else {
            out << "  0\nINSERT\n  8\n" << layer << "\n  2\nBLK\n 10\n" << Num(x) << "\n 20\n" << Num(y)
                << "\n 30\n0.0\n";
        }
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
    return file;
}

fs::path MakePointsFile()
{
    const fs::path file = fs::temp_directory_path() / "vialtro_bench_dxf_import_points.dxf";
    if (fs::exists(file))
        return file;
    std::ofstream out(file, std::ios::binary);
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> xy(0, 20000), z(100, 200);
    for (int n = 0; n < 200000; ++n) {
        const double x = xy(rng), y = xy(rng);
        out << "  0\nPOINT\n  8\nPTS\n 10\n" << Num(x) << "\n 20\n" << Num(y) << "\n 30\n0.0\n";
        out << "  0\nTEXT\n  8\nH\n 10\n" << Num(x + 0.5) << "\n 20\n" << Num(y) << "\n 40\n1\n  1\n" << Num(z(rng))
            << "\n";
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
    return file;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void BM_DrawingBesideGdal(benchmark::State& state)
{
    CreateLineTypes();
    const fs::path file = MakeDrawingFile();
    GDALAllRegister();
    double ours = 0, gdal = 0;
    int runs = 0;
    int64_t items = 0, features = 0;
    for (auto _ : state) {
        {
            TProject project;
            TDrawing drawing(&project);
            TDXFin reader(&project, nullptr);
            reader.Drawing = &drawing;
            reader.SetFileName(file.string());
            const auto t0 = std::chrono::steady_clock::now();
            reader.ImportDXF();
            ours += Seconds(t0, std::chrono::steady_clock::now());
            items = reader.ItemsCreated;
        }
        {
            const auto t0 = std::chrono::steady_clock::now();
            GDALDatasetH ds = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
            features = 0;
            if (ds) {
                for (int l = 0; l < GDALDatasetGetLayerCount(ds); ++l) {
                    OGRLayerH layer = GDALDatasetGetLayer(ds, l);
                    OGR_L_ResetReading(layer);
                    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
                        ++features;
                        OGR_F_Destroy(f);
                    }
                }
                GDALClose(ds);
            }
            gdal += Seconds(t0, std::chrono::steady_clock::now());
        }
        ++runs;
    }
    FreeLineTypes();
    state.counters["ours_ms"] = 1000 * ours / runs;
    state.counters["gdal_ms"] = 1000 * gdal / runs;
    state.counters["gdal_per_ours"] = gdal / ours;
    state.counters["items"] = static_cast<double>(items);
    state.counters["features"] = static_cast<double>(features);
}
BENCHMARK(BM_DrawingBesideGdal)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PointsWithNearestHeights(benchmark::State& state)
{
    const fs::path file = MakePointsFile();
    double total = 0;
    int runs = 0;
    int32_t points = 0;
    for (auto _ : state) {
        TProject project;
        project.TerrainSet = std::make_unique<TTerrainSet>(&project);
        auto* set = static_cast<TTerrainSet*>(project.TerrainSet.get());
        set->CurrentTerrain = set->NewTerrain();
        TDrawing drawing(&project);
        TDXFin reader(&project, nullptr);
        reader.Drawing = &drawing;
        reader.ImportDrawing = false;
        reader.ImportClass = {true, true, false, false, false, false};
        reader.ImportClassLayer = {"PTS", "H", "", "", "", ""};
        reader.PointTextMatching = 1;
        reader.MaxTextDistanceUsed = true;
        reader.MaxTextDistance = 3;
        reader.SetFileName(file.string());
        const auto t0 = std::chrono::steady_clock::now();
        reader.ImportDXF();
        total += Seconds(t0, std::chrono::steady_clock::now());
        points = set->CurrentTerrain->PointCount();
        ++runs;
    }
    state.counters["import_ms"] = 1000 * total / runs;
    state.counters["points"] = points;
}
BENCHMARK(BM_PointsWithNearestHeights)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
