// A road's record as a plan block holds it: the input is the bytes of a
// block, read as a road under block versions 0 and 1. The road read is
// saved, the saved bytes read into a second road and saved again: both
// saves must be equal. The first road then calculates. Reading never reads
// past a record, bounds every count by the record's bytes and never runs on.
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vialtro;

std::string BlockBytes(TKesFile& container, const char* name)
{
    TBlockStream b(container, name);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The road saved into a fresh container's block "R"; its bytes.
std::string Save(const std::filesystem::path& file, const TRoad& road)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        road.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    return BlockBytes(*container, "R");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("road_record.qzw");
    const std::filesystem::path& copy = vialtro::fuzz::TempFilePath("road_record_copy.qzw");
    try {
        for (const int version : {0, 1}) {
            {
                auto container = TKesFile::Rewrite(file);
                TBlockStream block = TBlockStream::CreateNew(*container, "R");
                block.Write(data, static_cast<int32_t>(size));
                block.Close();
                if (version != 1)
                    container->SetBlockVersions(container->FindEntry("R"), KesFileVersion, version);
                container->Close();
            }
            TProject project;
            TRoad road(&project);
            {
                auto container = TKesFile::CreateRead(file);
                TRecordStream s(*container, "R");
                road.LoadFromStream(s);
            }
            // A record that cannot be read leaves the road as it was made,
            // in no road set, and marks the container corrupt; saved, its
            // set -1 reads back as a new set. Only roads read compare.
            if (road.RoadSetID < 0)
                continue;
            const std::string first = Save(copy, road);
            // The second road finds the first one's road set, so that the
            // start station travels the same way.
            TProject project2;
            if (road.GetRoadSet())
                project2.Manager->AddRoadSet(road.RoadSetID);
            TRoad again(&project2);
            {
                auto container = TKesFile::CreateRead(copy);
                TRecordStream s(*container, "R");
                again.LoadFromStream(s);
            }
            if (Save(copy, again) != first)
                std::abort();
            if (road.PICount() <= 12) {
                road.Calculate(true);
                double d = 0;
                road.KmPosOfPoint(1, 1, d, 0);
            }
        }
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove(copy, ec);
    return 0;
}
