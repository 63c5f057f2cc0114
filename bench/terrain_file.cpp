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

#include "thread_clock.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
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

// The part of Open that is the relinking every loaded terrain gets (vertex
// order, edges, point links, extents, normals), on the same network.
void BM_TerrainRelinkOfOpen(benchmark::State& state)
{
    TTerrain& t = *Set().GetTerrain(0);
    for (auto _ : state) {
        t.SetVertexOrder();
        t.LinkTriangles();
        t.LinkPointsToTriangles();
        t.LinkPointsToLines();
        t.CalculateExtents();
        t.GenerateNormals();
    }
}
BENCHMARK(BM_TerrainRelinkOfOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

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

bool ReadPlainFile(TPlain& plain)
{
    FILE* f = std::fopen(TempPath("bench_terrain.bin").c_str(), "rb");
    if (!f)
        return false;
    uint64_t counts[2] = {0, 0};
    const bool ok = std::fread(counts, sizeof counts, 1, f) == 1;
    if (ok) {
        plain.Points.resize(counts[0] * 3);
        plain.Triangles.resize(counts[1] * 3);
        benchmark::DoNotOptimize(std::fread(plain.Points.data(), sizeof(double), plain.Points.size(), f));
        benchmark::DoNotOptimize(std::fread(plain.Triangles.data(), sizeof(int32_t), plain.Triangles.size(), f));
    }
    std::fclose(f);
    benchmark::DoNotOptimize(plain.Points.data());
    return ok;
}

void BM_PlainFileRead(benchmark::State& state)
{
    for (auto _ : state) {
        TPlain plain;
        if (!ReadPlainFile(plain))
            state.SkipWithError("no plain file");
    }
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);


// Open and the plain read in turns, the heap trimmed before each side so that
// both fill fresh memory pages, as a program opening a file does. The
// counters are the medians of the rounds (processor time of the thread), and
// the first round's open, which also waits for the system to make room for
// its memory.
void BM_TerrainOpenBesidePlainRead(benchmark::State& state)
{
    {
        auto arc = TKesFile::Rewrite(TempPath("bench_terrain.qzw"));
        Set().Save(*arc);
        arc->Close();
        const TTerrain& t = *Set().GetTerrain(0);
        TPlain plain;
        for (const TTerrainPoint& p : t.PointList)
            plain.Points.insert(plain.Points.end(), {p.FX, p.FY, p.FZ});
        for (const TTerrainTriangle& x : t.TriangleList)
            plain.Triangles.insert(plain.Triangles.end(), x.Points.begin(), x.Points.end());
        FILE* f = std::fopen(TempPath("bench_terrain.bin").c_str(), "wb");
        const uint64_t counts[2] = {t.PointList.size(), t.TriangleList.size()};
        std::fwrite(counts, sizeof counts, 1, f);
        std::fwrite(plain.Points.data(), sizeof(double), plain.Points.size(), f);
        std::fwrite(plain.Triangles.data(), sizeof(int32_t), plain.Triangles.size(), f);
        std::fclose(f);
    }
    std::vector<double> ours, peer;
    for (auto _ : state) {
        malloc_trim(0);
        auto t0 = bench::TThreadClock::now();
        {
            TPlain plain;
            if (!ReadPlainFile(plain))
                state.SkipWithError("no plain file");
        }
        auto t1 = bench::TThreadClock::now();
        malloc_trim(0);
        t1 = bench::TThreadClock::now();
        {
            TTerrainSet set;
            auto arc = TKesFile::CreateRead(TempPath("bench_terrain.qzw"));
            set.Load(*arc);
            benchmark::DoNotOptimize(set.GetTerrain(0)->TriangleLineCount());
        }
        auto t2 = bench::TThreadClock::now();
        peer.push_back(bench::ThreadMilliseconds(t1 - t0));
        ours.push_back(bench::ThreadMilliseconds(t2 - t1));
    }
    const double first = ours.front();
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double o = median(ours), p = median(peer);
    state.counters["plain_ms"] = p;
    state.counters["open_ms"] = o;
    state.counters["plain_per_open"] = p / o;
    state.counters["first_open_ms"] = first;
}
BENCHMARK(BM_TerrainOpenBesidePlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
