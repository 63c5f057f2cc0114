// Saving and reopening the terrain blocks of a project beside the same
// numbers written and read as one plain file, in the same run.
//
// The network: 1,000 x 1,000 jittered grid points (1,000,000 points) and two
// triangles per cell (1,996,002 triangles); fixed seed. Save writes the
// terrain set into a new container (every terrain block); Open reads it back
// with the relinking a loaded terrain gets (vertex order, edges, point links,
// normals). The plain file holds X, Y, Z per point and three indexes per
// triangle, written and read with stdio in large pieces.
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include "document/kes_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Side = 1000;

std::filesystem::path TempPath(const char* name) { return std::filesystem::temp_directory_path() / name; }

TTerrainSet& Set()
{
    static std::unique_ptr<TTerrainSet> set = [] {
        auto s = std::make_unique<TTerrainSet>();
        TTerrain& t = *s->NewTerrain();
        t.Settings.PointNaming = false;
        std::mt19937_64 rng(20261217);
        std::uniform_real_distribution<double> jitter(-0.3, 0.3), height(100, 140);
        t.PointList.reserve(static_cast<size_t>(Side) * Side);
        for (int32_t j = 0; j < Side; ++j)
            for (int32_t i = 0; i < Side; ++i) {
                TTerrainPoint& p = t.NewPoint();
                p.FX = 476000.0 + i * 10.0 + jitter(rng);
                p.FY = 4205000.0 + j * 10.0 + jitter(rng);
                p.FZ = height(rng);
            }
        for (int32_t j = 0; j + 1 < Side; ++j)
            for (int32_t i = 0; i + 1 < Side; ++i) {
                const int32_t a = j * Side + i, b = a + 1, c = a + Side, d = c + 1;
                t.NewTriangle().Points = {a, c, d};
                t.NewTriangle().Points = {a, d, b};
            }
        t.SetVertexOrder();
        t.LinkTriangles();
        t.LinkPointsToTriangles();
        t.LinkPointsToLines();
        return s;
    }();
    return *set;
}

void BM_TerrainSave(benchmark::State& state)
{
    TTerrainSet& set = Set();
    for (auto _ : state) {
        auto arc = TKesFile::Rewrite(TempPath("bench_terrain.qzw"));
        set.Save(*arc);
        arc->Close();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(TempPath("bench_terrain.qzw")));
}
BENCHMARK(BM_TerrainSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TerrainOpen(benchmark::State& state)
{
    {
        auto arc = TKesFile::Rewrite(TempPath("bench_terrain.qzw"));
        Set().Save(*arc);
        arc->Close();
    }
    for (auto _ : state) {
        TTerrainSet set;
        auto arc = TKesFile::CreateRead(TempPath("bench_terrain.qzw"));
        set.Load(*arc);
        benchmark::DoNotOptimize(set.GetTerrain(0)->TriangleLineCount());
    }
}
BENCHMARK(BM_TerrainOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

struct TPlain {
    std::vector<double> Points;
    std::vector<int32_t> Triangles;
};

void BM_PlainFileWrite(benchmark::State& state)
{
    const TTerrain& t = *Set().GetTerrain(0);
    for (auto _ : state) {
        FILE* f = std::fopen(TempPath("bench_terrain.bin").c_str(), "wb");
        std::vector<double> xyz;
        xyz.reserve(t.PointList.size() * 3);
        for (const TTerrainPoint& p : t.PointList) {
            xyz.push_back(p.FX);
            xyz.push_back(p.FY);
            xyz.push_back(p.FZ);
        }
        std::vector<int32_t> tri;
        tri.reserve(t.TriangleList.size() * 3);
        for (const TTerrainTriangle& x : t.TriangleList)
            tri.insert(tri.end(), x.Points.begin(), x.Points.end());
        const uint64_t counts[2] = {t.PointList.size(), t.TriangleList.size()};
        std::fwrite(counts, sizeof counts, 1, f);
        std::fwrite(xyz.data(), sizeof(double), xyz.size(), f);
        std::fwrite(tri.data(), sizeof(int32_t), tri.size(), f);
        std::fflush(f);
        std::fclose(f);
    }
}
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainFileRead(benchmark::State& state)
{
    for (auto _ : state) {
        FILE* f = std::fopen(TempPath("bench_terrain.bin").c_str(), "rb");
        uint64_t counts[2] = {0, 0};
        if (std::fread(counts, sizeof counts, 1, f) != 1)
            state.SkipWithError("no plain file");
        TPlain plain;
        plain.Points.resize(counts[0] * 3);
        plain.Triangles.resize(counts[1] * 3);
        benchmark::DoNotOptimize(std::fread(plain.Points.data(), sizeof(double), plain.Points.size(), f));
        benchmark::DoNotOptimize(std::fread(plain.Triangles.data(), sizeof(int32_t), plain.Triangles.size(), f));
        std::fclose(f);
        benchmark::DoNotOptimize(plain.Points.data());
    }
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
