// A mass-haul curve's record and its band list as a profile's block holds
// them: the input is the bytes of a block, read as a curve record followed
// by a band list. A record is either refused, the curve left as it was
// made, or read whole: the lines of areas and names then agree station by
// station (within 1e-4), every value is finite, every balancing line lies on its
// crossings, and the curve saved and read again saves the same bytes.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "profile/masshaul/bruckner_line.h"

#include <cmath>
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

std::string Save(const std::filesystem::path& file, const TBrucknerLine& c)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "M");
        c.SaveToStream(s);
        c.Stripes.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    return BlockBytes(*container, "M");
}

bool Read(const std::filesystem::path& file, const void* data, size_t size, TBrucknerLine& c)
{
    {
        auto container = TKesFile::Rewrite(file);
        TBlockStream block = TBlockStream::CreateNew(*container, "M");
        block.Write(data, static_cast<int32_t>(size));
        block.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "M");
    try {
        c.LoadFromStream(s);
    } catch (const EVialtroError&) {
        return false;
    }
    // A band list refused leaves the default one.
    try {
        c.Stripes.LoadFromStream(s);
    } catch (const EVialtroError&) {
    }
    return true;
}

void Check(const TBrucknerLine& c)
{
    const TLine& cut = *c.Origmata;
    if (cut.Count() != c.Epixomata->Count() || cut.Count() != c.Names->Count())
        std::abort();
    for (int32_t i = 0; i < cut.Count(); ++i)
        if (CompareReal1e4(cut.getpoint(i)->X, c.Epixomata->getpoint(i)->X) != 0 || !std::isfinite(cut.getpoint(i)->Y))
            std::abort();
    for (int32_t i = 0; i < c.Bruckner->Count(); ++i)
        if (!std::isfinite(c.Bruckner->getpoint(i)->Y))
            std::abort();
    for (int32_t n = 0; n < c.DistrLines.Count(); ++n)
        if (!c.DistrLines.getitem(n)->HasSpan())
            std::abort();
    if (c.Stripes.Bands.size() < 10)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("mass_haul_record.qzw");
    TBrucknerLine c;
    if (!Read(file, data, size, c)) {
        // Refused: the curve is as it was made.
        if (c.Bruckner->Count() != 0 || c.DistrLines.Count() != 0)
            std::abort();
        return 0;
    }
    Check(c);
    const std::string first = Save(file, c);
    TBrucknerLine again;
    if (!Read(file, first.data(), first.size(), again))
        std::abort();
    if (Save(file, again) != first)
        std::abort();
    return 0;
}
