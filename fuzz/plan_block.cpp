// The plan's block "Χάραξη" with its roads, interchanges and merges: the
// input is the bytes of the block, read into the plan of a project. The
// plan read is saved, the saved block read into a second plan and saved
// again: both saves must be equal. Reading never allocates by a stored
// count, keeps what it could read of a damaged block and never runs on.
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "fuzz_temp_file.h"
#include "road/horiz.h"
#include "road/road.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vialtro;

std::string SaveBlock(const std::filesystem::path& file, THoriz& plan)
{
    {
        auto container = TKesFile::Rewrite(file);
        plan.Save(*container);
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, PlanBlockName);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void LoadBlock(const std::filesystem::path& file, const uint8_t* data, size_t size, THoriz& plan)
{
    {
        auto container = TKesFile::Rewrite(file);
        TBlockStream block = TBlockStream::CreateNew(*container, PlanBlockName);
        block.Write(data, static_cast<int32_t>(size));
        block.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    plan.Load(*container);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const bool registered = [] {
        RegisterPlanNetwork(ProjectModelRegistry());
        return true;
    }();
    (void)registered;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("plan_block.qzw");
    try {
        TProject project;
        auto& plan = static_cast<THoriz&>(*project.Horiz);
        LoadBlock(file, data, size, plan);
        const std::string first = SaveBlock(file, plan);
        // The second plan finds the first one's road sets, so that the start
        // stations travel the same way.
        TProject project2;
        for (const auto& set : project.Manager->RoadSets)
            project2.Manager->AddRoadSet(set->Id);
        auto& again = static_cast<THoriz&>(*project2.Horiz);
        LoadBlock(file, reinterpret_cast<const uint8_t*>(first.data()), first.size(), again);
        if (SaveBlock(file, again) != first)
            std::abort();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
