// Writes the large project of the benchmarks (bench/large_project.h) to a
// file through the project's own save, opens it again and checks that the
// opened project holds what was written, block for block:
//   vialtro_make_large_project <sample.qzw> <file.qzw> [--step METRES]
#include "large_project.h"

#include "plan/printing.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Returns 0 when the reopened file matches, 1 when a stage fails and 2 for wrong arguments.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <sample.qzw> <file.qzw> [--step METRES]\n", argv[0]);
        return 2;
    }
    double step = bench::LargeSurveyStep;
    for (int i = 3; i < argc; ++i) {
        // The value must exist and exceed 0.5. Text that is no number reads as 0, so "--step abc"
        // drops to the branch below and is reported as an unknown argument, as "--step 0.5" is. On
        // success the increment skips the value.
        if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc && std::atof(argv[i + 1]) > 0.5)
            step = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    const std::filesystem::path file = argv[2];
    try {
        // The models have to be registered before the sample that uses them is opened.
        if (!RegisterSampleModels("EN"))
            return 1;
        auto start = std::chrono::steady_clock::now();
        TProject project;
        // An empty string means success; any other text is the reason, printed as it stands.
        if (const std::string failure = bench::MakeLargeProject(project, argv[1], step); !failure.empty()) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            return 1;
        }
        const auto& terrains = dynamic_cast<const TTerrainSet&>(*project.TerrainSet);
        // The survey is the terrain added last, so it is taken from the end of the list, here and
        // in the reopened project.
        const TTerrain& survey = *terrains.Terrains.back();
        std::printf("made in %.1f s: %zu points, %zu triangles in the survey\n", SecondsSince(start),
                    survey.PointList.size(), survey.TriangleList.size());
        // An older file of that name goes first, so the size and the reopening below can only
        // concern what this run wrote. A missing file is no error here; other failures throw and
        // end in the handler below.
        std::filesystem::remove(file);
        start = std::chrono::steady_clock::now();
        if (!project.SaveToFile(file, false, nullptr)) {
            std::fprintf(stderr, "%s was not written\n", file.c_str());
            return 1;
        }
        std::printf("saved in %.2f s: %s, %ju bytes\n", SecondsSince(start), file.c_str(),
                    static_cast<uintmax_t>(std::filesystem::file_size(file)));
        // A second project object, so the comparison sees what came from the file and not what the
        // first one still holds in memory.
        TProject opened;
        start = std::chrono::steady_clock::now();
        if (!opened.LoadFromFile(file)) {
            std::fprintf(stderr, "%s does not open\n", file.c_str());
            return 1;
        }
        std::printf("opened in %.2f s\n", SecondsSince(start));
        // Every block as written, but the print settings of the terrains:
        // a terrain made after the settings were loaded has no entry there
        // until it is printed, and an open gives it the default one.
        opened.TakeFileState();
        // Lists the blocks of one state that have no equal in the other, as name and index. It
        // looks one way only, hence the two calls below, and it ignores the order of the blocks.
        const auto differing = [](const auto& from, const auto& in) {
            std::vector<std::string> names;
            for (const auto& b : from)
                if (std::find(in.begin(), in.end(), b) == in.end() && b.Name != TerrainPrintSettingsBlockName)
                    names.push_back(b.Name + " " + std::to_string(b.Index));
            return names;
        };
        const auto& reopened = dynamic_cast<const TTerrainSet&>(*opened.TerrainSet);
        const auto lost = differing(project.FileState(), opened.FileState());
        const auto gained = differing(opened.FileState(), project.FileState());
        // The sizes catch what the two lists cannot: with blocks A, A on one side and A on the
        // other, both lists are empty but the sizes are 2 and 1. The exempted print settings still
        // count in the sizes. When only a count differs, the message below is printed with no
        // names under it.
        if (!lost.empty() || !gained.empty() || opened.FileState().size() != project.FileState().size() ||
            reopened.Count() != terrains.Count() ||
            reopened.Terrains.back()->PointCount() != survey.PointCount() ||
            reopened.Terrains.back()->TriangleCount() != survey.TriangleCount()) {
            std::fprintf(stderr, "%s opens with other data than were written:\n", file.c_str());
            for (const auto& name : lost)
                std::fprintf(stderr, "  written: %s\n", name.c_str());
            for (const auto& name : gained)
                std::fprintf(stderr, "  opened: %s\n", name.c_str());
            return 1;
        }
        int64_t bytes = 0;
        for (const auto& b : opened.FileState())
            bytes += b.Size;
        std::printf("reopened whole: %zu saved blocks, %jd bytes, as written\n", opened.FileState().size(),
                    static_cast<intmax_t>(bytes));
    } catch (const std::exception& e) {
        // Also reached when a terrain set is not of the expected type, since a dynamic_cast to a
        // reference throws instead of giving null.
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}
