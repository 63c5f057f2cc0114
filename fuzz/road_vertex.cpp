// Road vertices as a road's stream holds them: the input is the bytes of a
// block, read once as vertices of the current layout with their element
// records and once as vertices of the older layout. Reading never reads
// past a record, stops at a stream that ends early, and the loaded road then
// calculates and answers its queries without running on.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cstdint>
#include <filesystem>

namespace {

void Exercise(vialtro::TRoad& road)
{
    for (const auto& pi : road.PIList)
        (void)pi->ElementsFitKorType();
    if (road.PICount() > 8)
        return;
    road.Calculate(true);
    double d = 0;
    road.KmPosOfPoint(1, 1, d, 0);
    double x = 0, y = 0;
    road.ExtPointPerpToAxis(road.EndXth() / 2, 1, x, y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("road_vertex.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "Road");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        for (const bool old : {false, true}) {
            auto container = TKesFile::CreateRead(file);
            TRecordStream s(*container, "Road");
            TRoad road;
            road.Calculated = true;
            for (int n = 0; n < 64 && !container->Corrupt() && s.Position() < s.Size(); ++n) {
                TRoadPI* pi = road.NewPI();
                if (old)
                    pi->LoadFromOldStream(s);
                else
                    pi->LoadFromStream(s);
            }
            road.Calculated = false;
            Exercise(road);
        }
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
