// What telling a project from its file costs, on the sample and on a large
// project of about 50 MB (bench/large_project.h: the sample with a detailed
// survey of its corridor, triangulated, and the central road built in 3D on
// it), each opened from its file through the project's own load with the
// sample generator's models:
// - BM_CloseComparison: what Close does for a project without a mark, the
//   blocks Save would write compared with the file's digests (compare_ms),
//   beside, in the same run, the save of the same project to a file as a
//   copy (save_ms) and a plain SHA-256 over as many bytes as the saved
//   blocks hold, in one buffer (sha_ms); compare_one_thread_ms is the
//   comparison with the work threads limited to the calling one.
// - BM_OpenWithFileState: the open (read_ms, the load alone) and what the
//   digests taken after it add (state_ms; open_ms the two together).
// - BM_SaveWithFileState: the save to the project's own file with its
//   backup (save_ms), of which the digests taken after it are state_ms and
//   the rest write_ms.
// Wall-clock times, the least of the rounds.
#include "large_project.h"
#include "program_folders.h"

#include "core/digest.h"
#include "platform/work_pieces.h"
#include "profile/model/lse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The benchmark's own folders, the models registered, the sample copied
// and the large project made and saved once.
struct TProjects {
    fs::path Root;
    fs::path Sample, Large;
    std::string Failure;

    TProjects() : Root(bench::MakeProgramFolders("vialtro-bench-file-state"))
    {
        if (!RegisterSampleModels("EN")) {
            Failure = "the sample's models are not registered";
            return;
        }
        Sample = Root / "Sample_EN.qzw";
        fs::copy_file(VIALTRO_SAMPLE_PROJECT, Sample);
        Large = Root / "Large.qzw";
        TProject project;
        Failure = bench::MakeLargeProject(project, Sample);
        if (Failure.empty() && !project.SaveToFile(Large, false, nullptr))
            Failure = "the large project is not saved";
    }
    ~TProjects() { fs::remove_all(Root); }
    const fs::path& File(int64_t large) const { return large ? Large : Sample; }
};

TProjects& Projects()
{
    static TProjects projects;
    return projects;
}

// The digests as the main window takes them after an open: the profiles'
// flags laid out first.
void TakeFileState(TProject& project)
{
    for (const auto& profile : project.LseList)
        if (auto* lse = dynamic_cast<TLse*>(profile.get()))
            lse->UpdateFlags();
    project.TakeFileState();
}

// The project of the case opened from its file, its digests taken; null
// (the benchmark skipped) when it does not open.
std::unique_ptr<TProject> Opened(benchmark::State& state)
{
    if (!Projects().Failure.empty()) {
        state.SkipWithError(Projects().Failure.c_str());
        return nullptr;
    }
    auto project = std::make_unique<TProject>();
    if (!project->LoadFromFile(Projects().File(state.range(0)))) {
        state.SkipWithError("the project does not open");
        return nullptr;
    }
    TakeFileState(*project);
    return project;
}

int64_t SavedBytes(const TProject& project)
{
    int64_t bytes = 0;
    for (const auto& b : project.FileState())
        bytes += b.Size;
    return bytes;
}

void Label(benchmark::State& state, const TProject& project)
{
    state.SetLabel(state.range(0) ? "large" : "sample");
    state.counters["file_mb"] = static_cast<double>(fs::file_size(Projects().File(state.range(0)))) / 1e6;
    state.counters["blocks"] = static_cast<double>(project.FileState().size());
}

void BM_CloseComparison(benchmark::State& state)
{
    auto project = Opened(state);
    if (!project)
        return;
    const fs::path copy = Projects().Root / "Copy.qzw";
    std::vector<uint8_t> bytes(static_cast<size_t>(SavedBytes(*project)), 0x5A);
    std::vector<double> compare, alone, save, sha;
    TSha256 digest;
    for (auto _ : state) {
        auto start = TClock::now();
        const bool differs = project->DiffersFromFile();
        compare.push_back(MillisecondsSince(start));
        if (differs) {
            state.SkipWithError("the project differs from the file it was opened from");
            return;
        }
        // The same on the calling thread alone, as on a machine of one core.
        platform::SetWorkThreadLimit(1);
        start = TClock::now();
        benchmark::DoNotOptimize(project->DiffersFromFile());
        alone.push_back(MillisecondsSince(start));
        platform::SetWorkThreadLimit(0);
        start = TClock::now();
        project->SaveToFile(copy, true, nullptr);
        save.push_back(MillisecondsSince(start));
        start = TClock::now();
        digest.Add(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(digest.Finish());
        sha.push_back(MillisecondsSince(start));
    }
    Label(state, *project);
    const double c = *std::min_element(compare.begin(), compare.end());
    const double s = *std::min_element(save.begin(), save.end());
    const double h = *std::min_element(sha.begin(), sha.end());
    state.counters["compare_ms"] = c;
    state.counters["compare_one_thread_ms"] = *std::min_element(alone.begin(), alone.end());
    state.counters["save_ms"] = s;
    state.counters["sha_ms"] = h;
    state.counters["save_per_compare"] = s / c;
    state.counters["sha_per_compare"] = h / c;
    state.counters["compared_mb"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_CloseComparison)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenWithFileState(benchmark::State& state)
{
    auto first = Opened(state);
    if (!first)
        return;
    Label(state, *first);
    first.reset();
    std::vector<double> read, taken, open;
    for (auto _ : state) {
        TProject project;
        auto start = TClock::now();
        if (!project.LoadFromFile(Projects().File(state.range(0)))) {
            state.SkipWithError("the project does not open");
            return;
        }
        read.push_back(MillisecondsSince(start));
        const auto loaded = TClock::now();
        TakeFileState(project);
        taken.push_back(MillisecondsSince(loaded));
        open.push_back(MillisecondsSince(start));
    }
    const double r = *std::min_element(read.begin(), read.end());
    const double o = *std::min_element(open.begin(), open.end());
    state.counters["read_ms"] = r;
    state.counters["state_ms"] = *std::min_element(taken.begin(), taken.end());
    state.counters["open_ms"] = o;
    state.counters["read_per_open"] = r / o;
}
BENCHMARK(BM_OpenWithFileState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveWithFileState(benchmark::State& state)
{
    auto project = Opened(state);
    if (!project)
        return;
    Label(state, *project);
    const fs::path file = Projects().Root / (state.range(0) ? "SavedLarge.qzw" : "SavedSample.qzw");
    std::vector<double> save, taken;
    for (auto _ : state) {
        auto start = TClock::now();
        if (!project->SaveToFile(file, false, nullptr)) {
            state.SkipWithError("the project is not saved");
            return;
        }
        save.push_back(MillisecondsSince(start));
        start = TClock::now();
        project->TakeFileState();
        taken.push_back(MillisecondsSince(start));
    }
    const double s = *std::min_element(save.begin(), save.end());
    const double t = *std::min_element(taken.begin(), taken.end());
    state.counters["save_ms"] = s;
    state.counters["state_ms"] = t;
    state.counters["write_ms"] = s - t;
    state.counters["write_per_save"] = (s - t) / s;
}
BENCHMARK(BM_SaveWithFileState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
