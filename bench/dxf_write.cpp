// Saving a DXF document of 1,000,000 entities (60 % LINE, 30 % LWPOLYLINE of
// 8 vertices, 10 % TEXT) through TDXF to a file, beside a plain writer of
// the same entity records: a 64 KB buffer, std::to_chars for the numbers and
// fwrite, from plain arrays. Both write to a file in the temporary folder;
// the counters give each side's time and throughput (MB/s), the ratio
// plain / TDXF of their times for the same bytes (1 means as fast), and the
// heap bytes each entity holds before the save. The document's save goes
// to a temporary file that is flushed to the disk and renamed over the
// target; a second peer, the plain writer with a flush to the disk at its
// end, shows that cost apart. VIALTRO_BENCH_DIR names the folder to write
// in (for instance a memory file system).
#include "graphics/dxf/dxf.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t EntityCount = 1000000;

struct TSceneEntity {
    int Kind;  // 0 line, 1 polyline, 2 text
    double P[16];
};

std::vector<TSceneEntity> MakeScene()
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 10000);
    std::vector<TSceneEntity> scene(EntityCount);
    for (int32_t i = 0; i < EntityCount; ++i) {
        TSceneEntity& e = scene[static_cast<size_t>(i)];
        const int32_t r = i % 10;
        e.Kind = r < 6 ? 0 : r < 9 ? 1 : 2;
        for (double& p : e.P)
            p = std::round(u(rng) * 1000) / 1000;
    }
    return scene;
}

// The folder of the written files: VIALTRO_BENCH_DIR, else the temporary
// folder.
std::filesystem::path Target(const char* name)
{
    const char* dir = std::getenv("VIALTRO_BENCH_DIR");
    return (dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / name;
}

// The plain writer: the same records of the same entities.
class TPlainWriter {
public:
    TPlainWriter(const std::filesystem::path& p, bool sync) : F(std::fopen(p.c_str(), "wb")), Sync(sync) {}
    ~TPlainWriter()
    {
        Flush();
        std::fflush(F);
        if (Sync)
            ::fsync(::fileno(F));
        std::fclose(F);
    }
    void Line(std::string_view s)
    {
        if (N + s.size() + 2 > sizeof B)
            Flush();
        std::memcpy(B + N, s.data(), s.size());
        N += s.size();
        B[N++] = '\r';
        B[N++] = '\n';
    }
    void Real(std::string_view code, double v)
    {
        Line(code);
        char buf[32];
        Line(std::string_view(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)));
    }
    void Hex(uint32_t h)
    {
        Line(" 5");
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
        for (char* c = buf; c != r.ptr; ++c)
            if (*c >= 'a')
                *c = static_cast<char>(*c - 32);
        Line(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    }
    void Flush()
    {
        std::fwrite(B, 1, N, F);
        N = 0;
    }
    std::FILE* F;
    bool Sync;
    char B[1 << 16];
    size_t N = 0;
};

void WritePlain(const std::vector<TSceneEntity>& scene, const std::filesystem::path& p, uint32_t firstHandle,
                const std::string& owner, bool sync)
{
    auto w = std::make_unique<TPlainWriter>(p, sync);
    uint32_t h = firstHandle;
    const auto common = [&] {
        w->Hex(h++);
        w->Line(" 330");
        w->Line(owner);
        w->Line(" 100");
        w->Line("AcDbEntity");
        w->Line(" 8");
        w->Line("0");
        w->Line(" 48");
        w->Line("1");
    };
    for (const TSceneEntity& e : scene) {
        w->Line(" 0");
        if (e.Kind == 0) {
            w->Line("LINE");
            common();
            w->Line(" 100");
            w->Line("AcDbLine");
            const char* codes[] = {" 10", " 20", " 30", " 11", " 21", " 31"};
            const double v[] = {e.P[0], e.P[1], 0, e.P[2], e.P[3], 0};
            for (int k = 0; k < 6; ++k)
                w->Real(codes[k], v[k]);
        } else if (e.Kind == 1) {
            w->Line("LWPOLYLINE");
            common();
            w->Line(" 100");
            w->Line("AcDbPolyline");
            w->Line(" 90");
            w->Line("8");
            w->Line(" 70");
            w->Line("0");
            w->Line(" 38");
            w->Line("0");
            for (int k = 0; k < 8; ++k) {
                w->Real(" 10", e.P[2 * k]);
                w->Real(" 20", e.P[2 * k + 1]);
            }
        } else {
            w->Line("TEXT");
            common();
            w->Line(" 100");
            w->Line("AcDbText");
            const char* codes[] = {"10", "20", "30", "40", "11", "21", "31"};
            const double v[] = {e.P[0], e.P[1], 0, 2.5, e.P[0], e.P[1], 0};
            for (int k = 0; k < 7; ++k)
                w->Real(codes[k], v[k]);
            w->Line(" 1");
            w->Line("Station 1+234.56");
            w->Line(" 100");
            w->Line("AcDbText");
        }
    }
}

void Fill(TDXF& d, const std::vector<TSceneEntity>& scene)
{
    for (const TSceneEntity& e : scene) {
        if (e.Kind == 0) {
            d.Entities->AddLine(e.P[0], e.P[1], e.P[2], e.P[3]);
        } else if (e.Kind == 1) {
            TDXF_Entity_PolyLine& p = d.Entities->AddPolyLine();
            p.Points.reserve(8);
            for (int k = 0; k < 8; ++k)
                p.AddPoint(e.P[2 * k], e.P[2 * k + 1], 0);
        } else {
            d.Entities->AddText("Station 1+234.56", 2.5, e.P[0], e.P[1]);
        }
    }
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_DxfWrite(benchmark::State& state)
{
    const std::vector<TSceneEntity> scene = MakeScene();
    const auto ours = Target("vialtro_bench_dxf_tdxf.dxf"), plain = Target("vialtro_bench_dxf_plain.dxf");
    double oursMs = 0, plainMs = 0, syncedMs = 0, perEntity = 0;
    uintmax_t oursBytes = 0, plainBytes = 0;
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        auto d = std::make_unique<TDXF>(TAcadVersion::AutoCadv2007,
                                        std::filesystem::path(VIALTRO_DXF_TEMPLATES) / "DxfTemplate2007.dxf");
        if (!d->Ready) {
            state.SkipWithError(d->NotReadyReason.c_str());
            return;
        }
        const uint32_t first = d->NextHandle;
        Fill(*d, scene);
        perEntity = static_cast<double>(mallinfo2().uordblks - heapBefore) / EntityCount;
        const auto t0 = std::chrono::steady_clock::now();
        d->SaveToFile(ours);
        const auto t1 = std::chrono::steady_clock::now();
        WritePlain(scene, plain, first, DxfHandleText(d->Blocks[0]->BlockRecordHandle), false);
        const auto t2 = std::chrono::steady_clock::now();
        WritePlain(scene, plain, first, DxfHandleText(d->Blocks[0]->BlockRecordHandle), true);
        const auto t3 = std::chrono::steady_clock::now();
        oursMs += Ms(t0, t1);
        plainMs += Ms(t1, t2);
        syncedMs += Ms(t2, t3);
        oursBytes = std::filesystem::file_size(ours);
        plainBytes = std::filesystem::file_size(plain);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tdxf_ms"] = oursMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["plain_per_tdxf"] = oursMs > 0 ? plainMs / oursMs : 0;
    // The plain writer flushed to the disk at its end, as the atomic save is.
    state.counters["plainsynced_ms"] = syncedMs / n;
    state.counters["plainsynced_per_tdxf"] = oursMs > 0 ? syncedMs / oursMs : 0;
    state.counters["tdxf_MBps"] = static_cast<double>(oursBytes) / 1e6 / (oursMs / n / 1000);
    state.counters["plain_MBps"] = static_cast<double>(plainBytes) / 1e6 / (plainMs / n / 1000);
    state.counters["tdxf_MB"] = static_cast<double>(oursBytes) / 1e6;
    state.counters["plain_MB"] = static_cast<double>(plainBytes) / 1e6;
    state.counters["heap_bytes_per_entity"] = perEntity;
    std::filesystem::remove(ours);
    std::filesystem::remove(plain);
}

}  // namespace

BENCHMARK(BM_DxfWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
