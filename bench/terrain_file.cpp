// Saving and reopening the terrain blocks of a project beside the same
// numbers written and read as one plain file, in the same run. The open
// beside the plain read is timed on the wall clock, with all the threads the
// open may use and with one.
//
// The network: 1,000 x 1,000 jittered grid points (1,000,000 points) and two
// triangles per cell (1,996,002 triangles); fixed seed. Save writes the
// terrain set into a new container (every terrain block); Open reads it back
// with the relinking a loaded terrain gets (vertex order, point links,
// normals; the edges are made when first asked for, timed on their own by
// BM_TerrainFirstEdgesAfterOpen). The plain file holds X, Y, Z per point and three indexes per
// triangle, written and read with stdio in large pieces.
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include "document/kes_file.h"
#include "platform/memory_advice.h"
#include "platform/work_pieces.h"

#include "terrain_digest.h"
#include "thread_clock.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

void SaveTerrainFile()
{
    auto arc = TKesFile::Rewrite(TempPath("bench_terrain.qzw"));
    Set().Save(*arc);
    arc->Close();
}

void BM_TerrainSave(benchmark::State& state)
{
    Set();
    for (auto _ : state)
        SaveTerrainFile();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(TempPath("bench_terrain.qzw")));
}
BENCHMARK(BM_TerrainSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// The memory the process holds resident, in MB.
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// resident_mb: what an open adds to the memory held resident (its lists and
// what it still holds when it is done), the least of the rounds.
void BM_TerrainOpen(benchmark::State& state)
{
    SaveTerrainFile();
    std::vector<double> added;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = ResidentMegabytes();
        TTerrainSet set;
        auto arc = TKesFile::CreateRead(TempPath("bench_terrain.qzw"));
        set.Load(*arc);
        benchmark::DoNotOptimize(set.GetTerrain(0)->TriangleCount());
        added.push_back(ResidentMegabytes() - before);
    }
    state.counters["resident_mb"] = *std::min_element(added.begin(), added.end());
}
BENCHMARK(BM_TerrainOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the first question for the edges of an opened terrain costs: the
// edges and the triangles' links to them, made then (processor time of the
// thread).
void BM_TerrainFirstEdgesAfterOpen(benchmark::State& state)
{
    SaveTerrainFile();
    std::vector<double> made;
    for (auto _ : state) {
        TTerrainSet set;
        auto arc = TKesFile::CreateRead(TempPath("bench_terrain.qzw"));
        set.Load(*arc);
        const TTerrain& t = *set.GetTerrain(0);
        const auto t0 = bench::TThreadClock::now();
        t.EnsureTriangleEdges();
        made.push_back(bench::ThreadMilliseconds(bench::TThreadClock::now() - t0));
        benchmark::DoNotOptimize(t.TriangleLineCount());
    }
    state.counters["edges_ms"] = *std::min_element(made.begin(), made.end());
}
BENCHMARK(BM_TerrainFirstEdgesAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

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

// The plain file's buffers are made from the terrain as part of the write,
// as the container's records are.
void WritePlainFile()
{
    const TTerrain& t = *Set().GetTerrain(0);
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

void BM_PlainFileWrite(benchmark::State& state)
{
    Set();
    for (auto _ : state)
        WritePlainFile();
}
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// advised: the plain read's buffers get the huge page advice the terrain's
// lists get, so that both pay the same for their first touch of memory.
bool ReadPlainFile(TPlain& plain, bool advised = false)
{
    FILE* f = std::fopen(TempPath("bench_terrain.bin").c_str(), "rb");
    if (!f)
        return false;
    uint64_t counts[2] = {0, 0};
    const bool ok = std::fread(counts, sizeof counts, 1, f) == 1;
    if (ok) {
        if (advised) {
            platform::ReserveAdvised(plain.Points, counts[0] * 3);
            platform::ReserveAdvised(plain.Triangles, counts[1] * 3);
        }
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
    std::vector<double> added;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = ResidentMegabytes();
        TPlain plain;
        if (!ReadPlainFile(plain))
            state.SkipWithError("no plain file");
        added.push_back(ResidentMegabytes() - before);
    }
    state.counters["resident_mb"] = *std::min_element(added.begin(), added.end());
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void WriteBothFiles()
{
    SaveTerrainFile();
    WritePlainFile();
}

// On a virtual machine that gives freed memory back to its host, the first
// touch of a page the host must back anew costs far more than of one the
// system had in use a moment ago, and how much of each a side gets depends
// on when the other side freed its own. Before each side the heap is trimmed
// and the memory is brought to one state for both:
//   warm: a buffer larger than either side needs is touched and given back,
//         so that both draw on memory just in use;
//   cold: a pause, in which the system gives what was freed to its host.
enum class TMemoryState { Warm, Cold };

void PrepareMemory(TMemoryState state)
{
    malloc_trim(0);
    if (state == TMemoryState::Cold) {
        sleep(5);
        return;
    }
    constexpr size_t bytes = size_t{640} << 20;
    void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return;
    platform::AdviseHugePages(m, bytes);
    auto* b = static_cast<volatile char*>(m);
    for (size_t i = 0; i < bytes; i += 4096)
        b[i] = 1;
    munmap(m, bytes);
}

// Open and the plain read in turns, each round in the other order, both
// from the same memory state. The counters are the least of the rounds in
// wall time: the open splits its work between threads (platform::RunPieces),
// the plain read is one thread's. open_one_thread_ms is the open on the
// calling thread alone (platform::SetWorkThreadLimit(1)); plain_advised_ms
// is the plain read into buffers given the huge page advice.
void OpenBesidePlainRead(benchmark::State& state, TMemoryState memory)
{
    WriteBothFiles();
    std::vector<double> ours, oursOneThread, peer, peerAdvised;
    bool oursFirst = false;
    auto timed = [&](auto&& f) {
        PrepareMemory(memory);
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    auto open = [&](std::vector<double>& into) {
        into.push_back(timed([&] {
            TTerrainSet set;
            auto arc = TKesFile::CreateRead(TempPath("bench_terrain.qzw"));
            set.Load(*arc);
            benchmark::DoNotOptimize(set.GetTerrain(0)->TriangleCount());
        }));
    };
    auto openOneThread = [&] {
        platform::SetWorkThreadLimit(1);
        open(oursOneThread);
        platform::SetWorkThreadLimit(0);
    };
    auto plain = [&](bool advised, std::vector<double>& into) {
        into.push_back(timed([&] {
            TPlain p;
            if (!ReadPlainFile(p, advised))
                state.SkipWithError("no plain file");
        }));
    };
    for (auto _ : state) {
        if (oursFirst) {
            open(ours);
            openOneThread();
        }
        plain(false, peer);
        plain(true, peerAdvised);
        if (!oursFirst) {
            openOneThread();
            open(ours);
        }
        oursFirst = !oursFirst;
    }
    const double o = *std::min_element(ours.begin(), ours.end());
    const double p = *std::min_element(peer.begin(), peer.end());
    state.counters["plain_ms"] = p;
    state.counters["open_ms"] = o;
    state.counters["plain_per_open"] = p / o;
    state.counters["open_one_thread_ms"] = *std::min_element(oursOneThread.begin(), oursOneThread.end());
    state.counters["plain_advised_ms"] = *std::min_element(peerAdvised.begin(), peerAdvised.end());
}

void BM_TerrainOpenBesidePlainRead(benchmark::State& state) { OpenBesidePlainRead(state, TMemoryState::Warm); }
BENCHMARK(BM_TerrainOpenBesidePlainRead)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_TerrainOpenBesidePlainReadCold(benchmark::State& state) { OpenBesidePlainRead(state, TMemoryState::Cold); }
BENCHMARK(BM_TerrainOpenBesidePlainReadCold)->Unit(benchmark::kMillisecond)->Iterations(4);

// Save and the plain write in turns, each round in the other order, both
// from the same memory state (warm, as for Open); the counters are the
// least of the rounds in processor time of the thread. Both replace a file
// of the size they write, so that both give the system's cache back the
// pages of the file before.
void BM_TerrainSaveBesidePlainWrite(benchmark::State& state)
{
    WriteBothFiles();
    std::vector<double> ours, peer;
    bool oursFirst = false;
    auto timed = [&](auto&& f, std::vector<double>& into) {
        PrepareMemory(TMemoryState::Warm);
        const auto t0 = bench::TThreadClock::now();
        f();
        into.push_back(bench::ThreadMilliseconds(bench::TThreadClock::now() - t0));
    };
    for (auto _ : state) {
        if (oursFirst)
            timed(SaveTerrainFile, ours);
        timed(WritePlainFile, peer);
        if (!oursFirst)
            timed(SaveTerrainFile, ours);
        oursFirst = !oursFirst;
    }
    const double o = *std::min_element(ours.begin(), ours.end());
    const double p = *std::min_element(peer.begin(), peer.end());
    state.counters["plain_ms"] = p;
    state.counters["save_ms"] = o;
    state.counters["plain_per_save"] = p / o;
}
BENCHMARK(BM_TerrainSaveBesidePlainWrite)->Unit(benchmark::kMillisecond)->Iterations(8);

// With TERRAIN_DIGEST set: the digests of the saved file's bytes and of the
// terrain opened from it, so that a change meant for speed can be checked
// to leave both bit for bit.
void BM_TerrainFileDigest(benchmark::State& state)
{
    static const bool wanted = std::getenv("TERRAIN_DIGEST") != nullptr;
    for (auto _ : state) {
        if (!wanted)
            continue;
        WriteBothFiles();
        bench::TDigest file;
        {
            FILE* f = std::fopen(TempPath("bench_terrain.qzw").c_str(), "rb");
            std::vector<unsigned char> buffer(1 << 20);
            size_t n;
            while (f && (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
                file.Bytes(buffer.data(), n);
            if (f)
                std::fclose(f);
        }
        std::fprintf(stderr, "digest saved file: %016llx\n", static_cast<unsigned long long>(file.H));
        TTerrainSet set;
        auto arc = TKesFile::CreateRead(TempPath("bench_terrain.qzw"));
        set.Load(*arc);
        const TTerrain& t = *set.GetTerrain(0);
        bench::ReportTerrainDigest("opened terrain", t);
        bench::TDigest rest;
        for (const TTerrainPoint& p : t.PointList) {
            rest.Value(p.FColor);
            rest.Value(p.Index);
            rest.Value(t.LayerIndex(p.FLayer));
        }
        for (double v : {t.MinimumX, t.MinimumY, t.MinimumZ, t.MaximumX, t.MaximumY, t.MaximumZ, t.MinimumSlope,
                         t.MaximumSlope})
            rest.Value(v);
        std::fprintf(stderr, "digest opened points' layers and colours, extents: %016llx\n",
                     static_cast<unsigned long long>(rest.H));
    }
}
BENCHMARK(BM_TerrainFileDigest)->Iterations(1);

}  // namespace
