// A LandXML TIN into a terrain beside a plain pugixml walk that parses the
// same numbers (every point's three coordinates, every face's three ids) and
// does nothing else, in the same run: a grid of 1415 x 1415 points (2.0 M)
// and its 4.0 M faces, and a tenth of it to show the import grows linearly
// (the larger file's tables outgrow the caches: up to 15 times for 10 times
// the points).
// Last, a 3000 x 3000 GeoTIFF read as points, every node (the thinning
// question answered no), in milliseconds per million points. Files are made
// once per run in the temporary folder.
#include "document/project.h"
#include "platform/gdal_library.h"
#include "exchange/land_xml_import.h"
#include "terrain/gdal/dem_exchange.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Writes a square TIN of side x side points and returns its path. A file of the same name already
// in the temporary folder is used as it is, so after a change to the contents below the old file
// has to be deleted first.
fs::path MakeTinFile(int side)
{
    const fs::path file = fs::temp_directory_path() / ("vialtro_bench_landxml_" + std::to_string(side) + ".xml");
    if (fs::exists(file))
        return file;
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<LandXML><Surfaces><Surface name=\"Bench\"><Definition surfType=\"TIN\">\n<Pnts>\n";
    // The longest line, a point of the 1415 grid, takes 46 characters. The buffer must stay larger
    // than any line, because snprintf returns the full length even when it cuts the text, and that
    // length is what gets written.
    char b[96];
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            // Ids start at 1 and run row by row: with side 1415 the point j = 1, i = 0 has id 1416
            // and the last has 2,002,225. The faces below compute the same numbers.
            const int id = j * side + i + 1;
            // Heights cycle from 100.00 to 109.99; i = 1, j = 1 gives 100 + 0.01 * 20 = 100.20.
            const int n = std::snprintf(b, sizeof b, "<P id=\"%d\">%.3f %.3f %.3f</P>\n", id, 5000.0 + 2.5 * j,
                                        3000.0 + 2.5 * i, 100 + 0.01 * ((i * 7 + j * 13) % 1000));
            out.write(b, n);
        }
    out << "</Pnts>\n<Faces>\n";
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            // The corner a and its neighbour c one row on span a cell, split along the diagonal
            // from a to c + 1. With side 3 the first cell has a = 1 and c = 4 and gives the faces
            // 1 2 5 and 1 5 4. Side 1415 has 1414 x 1414 cells, so 3,998,792 faces.
            const int a = j * side + i + 1, c = a + side;
            int n = std::snprintf(b, sizeof b, "<F>%d %d %d</F>\n", a, a + 1, c + 1);
            out.write(b, n);
            n = std::snprintf(b, sizeof b, "<F>%d %d %d</F>\n", a, c + 1, c);
            out.write(b, n);
        }
    out << "</Faces>\n</Definition></Surface></Surfaces></LandXML>\n";
    return file;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Our import into a fresh project's empty current terrain.
double OursOnce(const fs::path& file, size_t& triangles)
{
    // Made before the clock starts and destroyed after it has stopped, so only the import is
    // timed. A new project for each call keeps one run's points out of the next.
    TProject project;
    // The project must hold a TTerrainSet here, so the benchmarks call Register before they make a
    // project.
    auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
    if (!set->CurrentTerrain)
        set->CurrentTerrain = set->NewTerrain();
    const auto t0 = std::chrono::steady_clock::now();
    TLandXmlImport import(&project);
    import.ImportLandXML(file.string());
    const auto t1 = std::chrono::steady_clock::now();
    triangles = set->CurrentTerrain->TriangleList.size();
    return Seconds(t1 - t0);
}

// The peer: the document loaded and every number of it converted.
double PeerOnce(const fs::path& file, double& sum)
{
    // The clock covers loading and walking, but not freeing the document, which happens after the
    // return value is computed.
    const auto t0 = std::chrono::steady_clock::now();
    pugi::xml_document doc;
    doc.load_file(file.c_str());
    const pugi::xml_node def = doc.document_element().child("Surfaces").child("Surface").child("Definition");
    for (pugi::xml_node p = def.child("Pnts").first_child(); p; p = p.next_sibling()) {
        // The text lies in the document's own memory and is not copied. A node without text gives
        // an empty string, and the loop below then does nothing.
        const char* s = p.text().get();
        const char* end = s + std::char_traits<char>::length(s);
        for (int k = 0; k < 3 && s < end; ++k) {
            double v = 0;
            // from_chars stops at the first character after the number and does not skip blanks
            // itself, so the + 1 steps over the single space: in "5000.000 3000.000 100.000" the
            // second number starts at 9. After the third number s lies beyond end, and k ends the
            // loop.
            s = std::from_chars(s, end, v).ptr + 1;
            // The sum gives the conversions a visible result; the benchmark passes it to
            // DoNotOptimize so that they cannot be dropped as unused.
            sum += v;
        }
        sum += p.attribute("id").as_int();
    }
    for (pugi::xml_node f = def.child("Faces").first_child(); f; f = f.next_sibling()) {
        const char* s = f.text().get();
        const char* end = s + std::char_traits<char>::length(s);
        for (int k = 0; k < 3 && s < end; ++k) {
            int v = 0;
            s = std::from_chars(s, end, v).ptr + 1;
            sum += v;
        }
    }
    return Seconds(std::chrono::steady_clock::now() - t0);
}

void Register()
{
    // Every benchmark here calls Register, and the static makes the registration run once per
    // process.
    static const bool done = [] {
        RegisterTerrainModels(ProjectModelRegistry());
        return true;
    }();
    (void)done;
}

void BM_LandXmlTinBesidePugixmlWalk(benchmark::State& state)
{
    Register();
    const fs::path file = MakeTinFile(1415);
    double ours = 0, peer = 0, sum = 0;
    size_t triangles = 0;
    int runs = 0;
    for (auto _ : state) {
        // The first of the two pays for memory fresh from the system: the
        // order alternates.
        if (runs % 2 == 0) {
            ours += OursOnce(file, triangles);
            peer += PeerOnce(file, sum);
        } else {
            peer += PeerOnce(file, sum);
            ours += OursOnce(file, triangles);
        }
        ++runs;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ours_ms"] = 1000 * ours / runs;
    state.counters["pugixml_ms"] = 1000 * peer / runs;
    // Both are sums over the same number of runs, so the count cancels out. Above 1 means that the
    // whole import took less time than the bare walk.
    state.counters["pugixml_per_ours"] = peer / ours;
    state.counters["triangles"] = static_cast<double>(triangles);
}
// An even count, so that each side goes first equally often, here twice.
BENCHMARK(BM_LandXmlTinBesidePugixmlWalk)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_LandXmlTinGrowth(benchmark::State& state)
{
    Register();
    // 447 x 447 is 199,809 points and 1415 x 1415 is 2,002,225, a ratio of 10.02.
    const fs::path small = MakeTinFile(447), large = MakeTinFile(1415);
    double s = 0, l = 0;
    size_t triangles = 0;
    int runs = 0;
    for (auto _ : state) {
        s += OursOnce(small, triangles);
        l += OursOnce(large, triangles);
        ++runs;
    }
    state.counters["p2m_ms"] = 1000 * l / runs;
    state.counters["p200k_ms"] = 1000 * s / runs;
    state.counters["p2m_over_p200k"] = l / s;
    // Reported beside the measured ratio for whoever reads the counters; this function does not
    // compare the two.
    state.counters["p2m_over_p200k_limit"] = 15;
}
BENCHMARK(BM_LandXmlTinGrowth)->Iterations(2)->Unit(benchmark::kMillisecond);

// Needs GDAL to be started already, which BM_DemAsPoints does before calling it. As with the TIN,
// an existing file is reused.
fs::path MakeDemFile(int side)
{
    const fs::path file = fs::temp_directory_path() / ("vialtro_bench_dem_" + std::to_string(side) + ".tif");
    if (fs::exists(file))
        return file;
    const platform::TGdalApi& api = platform::Gdal();
    void* ds = api.GDALCreate(api.GDALGetDriverByName("GTiff"), file.string().c_str(), side, side, 1,
                              platform::GdalFloat32, nullptr);
    // GDAL's order: left edge, pixel width, rotation, top edge, rotation, pixel height. The
    // negative height makes rows run south, so the corner of column 1, row 1 lies at (400002,
    // 4199998).
    double gt[6] = {400000, 2, 0, 4200000, 0, -2};
    api.GDALSetGeoTransform(ds, gt);
    std::vector<float> h(static_cast<size_t>(side) * side);
    // The cycle of 997 does not divide the side of 3000, so neighbouring rows differ: the second
    // row starts at 3000 % 997 = 9, a height of 100.09.
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = static_cast<float>(100 + (i % 997) * 0.01);
    api.GDALRasterIO(api.GDALGetRasterBand(ds, 1), platform::GdalWrite, 0, 0, side, side, h.data(), side, side,
                     platform::GdalFloat32, 0, 0);
    // Closing is what completes the file on disk, so it must come before the path is handed out
    // for reading.
    api.GDALClose(ds);
    return file;
}

void BM_DemAsPoints(benchmark::State& state)
{
    Register();
    // Started once per process, as the library may enter this function more than once. Without
    // GDAL the benchmark is marked as failed and the others still run.
    static const bool gdal = platform::StartProgramGdal([](const std::string&) {});
    if (!gdal) {
        state.SkipWithError("GDAL not loaded");
        return;
    }
    const fs::path file = MakeDemFile(3000);
    double total = 0;
    size_t points = 0;
    int runs = 0;
    for (auto _ : state) {
        TProject project;
        auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
        if (!set->CurrentTerrain)
            set->CurrentTerrain = set->NewTerrain();
        const auto t0 = std::chrono::steady_clock::now();
        ImportDEM(project, file.string(), false, TDemImportHost{});
        total += Seconds(std::chrono::steady_clock::now() - t0);
        // Read after the time is taken, and overwritten by each run. The runs import the same file
        // into new projects.
        points = set->CurrentTerrain->PointList.size();
        ++runs;
    }
    state.counters["import_ms"] = 1000 * total / runs;
    state.counters["points"] = static_cast<double>(points);
    // The mean time of a run over its points in millions: 900 ms for 9,000,000 points gives 100.
    state.counters["ms_per_million_points"] = 1000 * total / runs / (static_cast<double>(points) / 1e6);
}
BENCHMARK(BM_DemAsPoints)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
