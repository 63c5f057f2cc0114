// A cross-section set of 10^4 sections, each with a ground line of 60
// points and 25 more curves of 12 points, saved to and loaded from a
// project container, beside the same blocks' bytes written and read as raw
// blocks of the same container.
#include "core/translate.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "sections/sec_set.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace vialtro;

constexpr int Sections = 10000;

std::unique_ptr<TSec> MakeSet()
{
    auto set = std::make_unique<TSec>();
    set->SetRoadSetId(1);
    for (int i = 0; i < Sections; ++i) {
        TDiatomh* d = nullptr;
        set->NewDiatByKmAA("Δ" + std::to_string(i), 20.0 * i, DiaMode::dmIndexed, d);
        d->Curves.Clear();
        TCurve* ground = d->NewCurveByEKS(1, 3, 3);
        for (int k = 0; k < 60; ++k)
            ground->NewPoint(-1, spPoint, -30 + k, 100 + 0.01 * k, 0);
        for (int c = 0; c < 25; ++c) {
            TCurve* curve = d->NewCurveByEKS(4 + c % 20, 3, 3);
            for (int k = 0; k < 12; ++k)
                curve->NewPoint(-1, spPoint, -6 + k, 101 - 0.02 * c, 0);
        }
    }
    set->SecIndex.GetItem(0)->Diatomh->RemoveCurvesWith01Points();
    return set;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The calling thread's processor time in milliseconds: on a busy machine
// steadier than the wall clock.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_SectionSetFile(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("vialtro_bench_sections_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto ours = folder / "sections.qzw";
    const auto raw = folder / "raw.qzw";
    // The texts come back as they are, as in the program with its table
    // (without one every text looked up would be written to the log).
    SetTranslations({}, {true, false, false, false});
    const std::unique_ptr<TSec> set = MakeSet();
    double saveMs = 0, loadMs = 0, rawWriteMs = 0, rawReadMs = 0;
    double loadCpuMs = 0, rawReadCpuMs = 0;
    // The first load in the process takes all its memory fresh from the
    // system, as a project opened when the program starts; later ones
    // take much of it from the sets closed before.
    double firstLoadMs = 0;
    int runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            auto f = TKesFile::Rewrite(ours);
            set->Save(*f);
            f->Close();
        }
        auto t1 = std::chrono::steady_clock::now();
        const double c1 = ThreadCpuMs();
        TSec loaded;
        loaded.SetRoadSetId(1);
        {
            auto f = TKesFile::CreateRead(ours);
            loaded.Load(*f);
        }
        const double c2 = ThreadCpuMs();
        auto t2 = std::chrono::steady_clock::now();
        if (loaded.SecIndex.Count() != Sections + 1)
            state.SkipWithError("the set did not read back");
        // The same blocks as bytes.
        std::vector<std::pair<std::string, std::string>> blocks;
        {
            auto f = TKesFile::CreateRead(ours);
            for (int32_t i = 0; i < f->FileCount(); ++i) {
                TBlockStream b(*f, f->FileName(i));
                std::string bytes(static_cast<size_t>(b.Size()), '\0');
                b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
                blocks.emplace_back(f->FileName(i), std::move(bytes));
            }
        }
        auto t3 = std::chrono::steady_clock::now();
        {
            auto f = TKesFile::Rewrite(raw);
            for (const auto& [name, bytes] : blocks) {
                TBlockStream b = TBlockStream::CreateNew(*f, name);
                b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
                b.Close();
            }
            f->Close();
        }
        auto t4 = std::chrono::steady_clock::now();
        const double c4 = ThreadCpuMs();
        size_t total = 0;
        {
            auto f = TKesFile::CreateRead(raw);
            for (int32_t i = 0; i < f->FileCount(); ++i) {
                TBlockStream b(*f, f->FileName(i));
                std::string bytes(static_cast<size_t>(b.Size()), '\0');
                total += static_cast<size_t>(b.Read(bytes.data(), static_cast<int32_t>(bytes.size())));
            }
        }
        const double c5 = ThreadCpuMs();
        auto t5 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(total);
        loadCpuMs += c2 - c1;
        rawReadCpuMs += c5 - c4;
        saveMs += Ms(t1 - t0);
        loadMs += Ms(t2 - t1);
        if (runs == 0)
            firstLoadMs = Ms(t2 - t1);
        rawWriteMs += Ms(t4 - t3);
        rawReadMs += Ms(t5 - t4);
        ++runs;
    }
    state.counters["sections_save_ms"] = saveMs / runs;
    state.counters["raw_save_ms"] = rawWriteMs / runs;
    state.counters["raw_save_per_sections_save"] = rawWriteMs / saveMs;
    state.counters["sections_load_ms"] = loadMs / runs;
    state.counters["raw_load_ms"] = rawReadMs / runs;
    state.counters["raw_load_per_sections_load"] = rawReadMs / loadMs;
    state.counters["sections_first_load_ms"] = firstLoadMs;
    state.counters["raw_load_per_sections_first_load"] = rawReadMs / runs / firstLoadMs;
    state.counters["sections_load_cpu_ms"] = loadCpuMs / runs;
    state.counters["raw_load_cpu_ms"] = rawReadCpuMs / runs;
    state.counters["raw_load_cpu_per_sections_load_cpu"] = rawReadCpuMs / loadCpuMs;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SectionSetFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
