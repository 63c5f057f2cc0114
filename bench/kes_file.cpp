// The container against a plain file: 256 MB written as 4096 blocks of 64 KiB
// through record streams into a new container, which is closed, opened again
// read-only and read back block by block; then the same bytes written and
// read as one plain file in 64 KiB pieces. Reports both throughputs (bytes
// written plus bytes read, per second) and the ratio of the times. Nothing is
// synced to the disk inside the timed runs: both measure the page cache.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

using namespace vialtro;

namespace {

constexpr int BlockCount = 4096;
constexpr int32_t BlockSize = 64 * 1024;
constexpr double TotalBytes = double(BlockCount) * BlockSize;

std::string BlockName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Block %04d (2024-01-01)", i);
    return name;
}

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void ContainerRoundTrip(const std::filesystem::path& path, std::vector<char>& data, std::vector<char>& back)
{
    {
        auto arc = TKesFile::Rewrite(path);
        for (int i = 0; i < BlockCount; ++i) {
            std::memcpy(data.data(), &i, sizeof i);
            TRecordStream s = TRecordStream::CreateNew(*arc, BlockName(i));
            StreamBeginRecord(s);
            s.WriteBuffer(data.data(), BlockSize);
            Check(StreamEndRecord(s) == BlockSize, "record not written");
        }
        arc->Close();
    }
    auto arc = TKesFile::CreateRead(path);
    for (int i = 0; i < BlockCount; ++i) {
        TRecordStream s(*arc, BlockName(i));
        Check(StreamReadRecord(s) == BlockSize, "record not read");
        s.ReadBuffer(back.data(), BlockSize);
        StreamEndRecord(s);
        int stored = -1;
        std::memcpy(&stored, back.data(), sizeof stored);
        Check(stored == i, "wrong block read back");
    }
    Check(!arc->Corrupt(), "container marked corrupt");
}

void PlainRoundTrip(const std::filesystem::path& path, std::vector<char>& data, std::vector<char>& back)
{
    int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    Check(fd >= 0, "cannot create the plain file");
    for (int i = 0; i < BlockCount; ++i) {
        std::memcpy(data.data(), &i, sizeof i);
        Check(::write(fd, data.data(), BlockSize) == BlockSize, "plain write");
    }
    ::close(fd);
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "cannot open the plain file");
    for (int i = 0; i < BlockCount; ++i) {
        Check(::read(fd, back.data(), BlockSize) == BlockSize, "plain read");
        int stored = -1;
        std::memcpy(&stored, back.data(), sizeof stored);
        Check(stored == i, "wrong piece read back");
    }
    ::close(fd);
}

void BM_ContainerAgainstPlainFile(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path();
    const auto container = dir / ("vialtro-bench-" + std::to_string(::getpid()) + ".qzw");
    const auto plain = dir / ("vialtro-bench-" + std::to_string(::getpid()) + ".bin");
    std::vector<char> data(BlockSize);
    for (int32_t i = 0; i < BlockSize; ++i)
        data[i] = static_cast<char>(i * 31 + i / 977);
    std::vector<char> back(BlockSize);
    double containerTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        // Each run starts with no dirty pages waiting, so that neither pays
        // for the other's write-back.
        ::sync();
        auto start = std::chrono::steady_clock::now();
        ContainerRoundTrip(container, data, back);
        containerTime += Seconds(start);
        ::sync();
        start = std::chrono::steady_clock::now();
        PlainRoundTrip(plain, data, back);
        plainTime += Seconds(start);
        benchmark::DoNotOptimize(back.data());
    }
    std::filesystem::remove(container);
    std::filesystem::remove(plain);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["container_MBps"] = 2 * TotalBytes * iterations / containerTime / 1e6;
    state.counters["plain_MBps"] = 2 * TotalBytes * iterations / plainTime / 1e6;
    state.counters["ratio"] = containerTime / plainTime;
}

}  // namespace

BENCHMARK(BM_ContainerAgainstPlainFile)->Unit(benchmark::kMillisecond)->Iterations(3);
