// The sight-distance print record of a road from any bytes, as the block
// holds it: reading never crashes, never keeps more band rows or page items
// than the bytes can hold, and what it read, written and read again, comes
// back as the same bytes. The same bytes as a whole road record: a damaged
// print leaves the road readable.
#include "fuzz_block_file.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/sight/visibility_print.h"

#include "document/project.h"
#include "document/record_stream.h"

#include <cstdint>
#include <string>

namespace {

std::string Written(const vialtro::sight::TVisibilityPrint& print, const char* fileName)
{
    using namespace vialtro;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath(fileName);
    {
        auto out = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*out, "P");
        print.SaveToStream(s);
        s.Close();
        out->Close();
    }
    auto in = TKesFile::CreateRead(file);
    TBlockStream b(*in, "P");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        {
            auto container = vialtro::fuzz::BlockFile("visibility_print.qzw", "P", data, size);
            TRecordStream s(*container, "P");
            sight::TVisibilityPrint print(nullptr);
            print.LoadFromStream(s);
            // Every row beyond the defaults came from a record of the bytes.
            if (print.DefAxes.Count() > size / 8 + 11 || print.DefPrints.Count() > size / 8 + 2)
                __builtin_trap();
            if (print.PrintScaleX <= 0)
                __builtin_trap();
            container->Close();
            const std::string first = Written(print, "visibility_print_1.qzw");
            auto again = TKesFile::CreateRead(vialtro::fuzz::TempFilePath("visibility_print_1.qzw"));
            TRecordStream s2(*again, "P");
            sight::TVisibilityPrint back(nullptr);
            if (!back.LoadFromStream(s2) || again->Corrupt())
                __builtin_trap();
            again->Close();
            if (Written(back, "visibility_print_2.qzw") != first)
                __builtin_trap();
        }
        {
            const TRoadServices saved = RoadServices();
            sight::RegisterVisibilityPrint();
            auto container = vialtro::fuzz::BlockFile("visibility_road.qzw", "R", data, size);
            TProject project;
            TRoad road(&project);
            TRecordStream s(*container, "R");
            road.LoadFromStream(s);
            RoadServices() = saved;
        }
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
