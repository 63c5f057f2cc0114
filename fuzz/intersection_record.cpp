// An intersection's record as the plan block holds it: the input is the bytes
// of a block, read as one intersection. The intersection read is saved, the
// saved bytes read into a second one and saved again: both saves must be
// equal. Reading never passes a record, bounds every count and text by the
// record's bytes and never runs on.
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "road/plan_junctions.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vialtro;

std::string Save(const std::filesystem::path& file, const TIntersection& x)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        x.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void Load(const std::filesystem::path& file, TIntersection& x)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    x.LoadFromStream(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("intersection_record.qzw");
    const std::filesystem::path& copy = vialtro::fuzz::TempFilePath("intersection_record_copy.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "R");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        TIntersection first(nullptr);
        Load(file, first);
        // Every outline read can be measured and walked.
        for (const auto& island : first.IslandList)
            island->GetPointAtLength(island->GetLength() / 2);
        const std::string saved = Save(copy, first);
        TIntersection second(nullptr);
        Load(copy, second);
        if (Save(file, second) != saved)
            std::abort();
    } catch (const vialtro::EVialtroError&) {
        // A container the bytes make unreadable is refused as a whole.
    }
    return 0;
}
