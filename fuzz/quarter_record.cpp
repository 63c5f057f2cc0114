// The corner solutions of one road line of an intersection as the plan block
// holds them: the input is the bytes of a block, read as one record. The
// record read is saved, the saved bytes read into a second record and saved
// again: both saves must be equal. Reading never passes its record and never
// runs on, whatever the nested records claim.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "junctions/quarter_rec.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vialtro;

std::string Save(const std::filesystem::path& file, const TQuarterRec& rec)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        rec.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void Load(const std::filesystem::path& file, TQuarterRec& rec)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    rec.LoadFromStream(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("quarter_record.qzw");
    const std::filesystem::path& copy = vialtro::fuzz::TempFilePath("quarter_record_copy.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "R");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        TQuarterRec first;
        Load(file, first);
        const std::string saved = Save(copy, first);
        TQuarterRec second;
        Load(copy, second);
        if (Save(file, second) != saved)
            std::abort();
    } catch (const vialtro::EVialtroError&) {
        // A container the bytes make unreadable is refused as a whole.
    }
    return 0;
}
