// One thumbnail as a file manager asks for it: the project file opened, its
// thumbnail block read and decoded, and the 256-pixel square drawn; also the
// placeholder of a file without a thumbnail.
#include "thumbnail/thumbnail_square.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace vialtro;

namespace {

// QZW_THUMBNAIL_FILE names a project with a thumbnail (for example one
// written by vialtro_make_sample --thumbnail); the repository's sample has none.
void BM_ThumbnailSquare(benchmark::State& state, const char* variable, const char* fallback)
{
    const char* file = std::getenv(variable);
    const std::filesystem::path path = file && *file ? file : fallback;
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderThumbnailSquare(path, static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK_CAPTURE(BM_ThumbnailSquare, project, "QZW_THUMBNAIL_FILE", "samples/Sample.qzw")
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThumbnailSquare, placeholder, "QZW_PLACEHOLDER_FILE", "/nonexistent/Sample.qzw")
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);
