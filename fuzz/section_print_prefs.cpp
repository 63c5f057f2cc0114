// A section set's print preferences record as it may be found in a project
// file. Reading never reads past the block and always ends with one layer
// for every code and sane scales, spacings and margins; what was read,
// written again and read back, writes the same bytes.
#include "fuzz_temp_file.h"

#include "core/translate.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "sections/print/print_prefs.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

std::string Bytes(const vialtro::TPrintPrefs& p, const std::string& file)
{
    using namespace vialtro;
    {
        auto out = TKesFile::Rewrite(file);
        p.Save(*out, "SEC");
        out->Close();
    }
    auto in = TKesFile::CreateRead(file);
    TBlockStream b(*in, "SEC_PrintPrefs");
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
    static const bool ready = [] {
        SetTranslations({}, {});
        return true;
    }();
    (void)ready;
    try {
        const auto& file = fuzz::TempFilePath("section_print_prefs.qzw");
        {
            auto out = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*out, "SEC_PrintPrefs");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            out->Close();
        }
        TPrintPrefs p;
        {
            auto in = TKesFile::CreateRead(file);
            p.Load(*in, "SEC");
        }
        if (p.LayerCount() != SecLayerCount)
            __builtin_trap();
        for (int32_t code = 0; code < SecLayerCount; ++code)
            if (!p.Layer(code) || !(p.Layer(code)->FontSize > 0))
                __builtin_trap();
        for (int32_t s : p.Scale)
            if (s <= 0)
                __builtin_trap();
        if (!(p.BetweenXcm > 0) || !(p.BetweenYcm > 0) || !(p.PageMarginsCm.Left >= 0) ||
            !(p.PageMarginsCm.Top >= 0) || !std::isfinite(p.PageMarginsCm.Right) || !std::isfinite(p.PageMarginsCm.Bottom))
            __builtin_trap();
        const std::string first = Bytes(p, file);
        TPrintPrefs again;
        {
            auto in = TKesFile::CreateRead(file);
            again.Load(*in, "SEC");
        }
        if (Bytes(again, file) != first)
            __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
