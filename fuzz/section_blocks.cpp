// The blocks of a cross-section set as they may be found in a project
// file: the input's first eight bytes give the lengths of the set block
// "Sec3_v0" and of its index block (each taken modulo what follows; the
// second's top bit makes the set a composite one, "ComSec3_v0", whose block
// also holds the default road order after two barrier definitions), then
// come those two blocks and the rest is the block of section 0. Reading
// never reads past a block and believes counts only as far as a block can
// hold them; the set keeps at least one section, stations that are numbers
// no lower than -1e10, curves with ids unique in their section and key
// tolerances inside (0, 1). Everything is written again.
#include "fuzz_temp_file.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "sections/sec_set.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20) || size < 8)
        return 0;
    uint32_t n1 = 0, n2 = 0;
    std::memcpy(&n1, data, 4);
    std::memcpy(&n2, data + 4, 4);
    const bool composite = (n2 >> 31) != 0;
    const std::string d = composite ? "ComSec3_v0" : "Sec3_v0";
    const size_t rest = size - 8;
    n1 %= static_cast<uint32_t>(rest + 1);
    n2 %= static_cast<uint32_t>(rest - n1 + 1);
    try {
        const auto& file = fuzz::TempFilePath("section_blocks.qzw");
        {
            auto out = TKesFile::Rewrite(file);
            const uint8_t* at = data + 8;
            for (auto [name, count] : {std::tuple{d, size_t{n1}}, std::tuple{d + "_Index", size_t{n2}},
                                       std::tuple{d + "_Diatomh0", rest - n1 - n2}}) {
                TBlockStream block = TBlockStream::CreateNew(*out, name);
                block.Write(at, static_cast<int32_t>(count));
                block.Close();
                at += count;
            }
            out->Close();
        }
        TSec set;
        set.SetRoadSetId(3);
        set.SetComposite(composite);
        {
            auto container = TKesFile::CreateRead(file);
            set.Load(*container);
        }
        if (set.SecIndex.Count() < 1 || !set.Diatomh)
            __builtin_trap();
        for (const TIndexItem* entry : set.SecIndex) {
            const TDiatomh* d = entry->Diatomh.get();
            if (!d || !(entry->KmAA >= -1e10) || !std::isfinite(entry->KmAA))
                __builtin_trap();
            std::set<int32_t> ids;
            for (const TCurve* c : d->Curves) {
                if (!ids.insert(c->id).second || c->id >= d->Curves.idMax)
                    __builtin_trap();
            }
            if (!(d->CalcedSthles.myEpsilon > 0 && d->CalcedSthles.myEpsilon < 1))
                __builtin_trap();
        }
        auto again = TKesFile::Rewrite(fuzz::TempFilePath("section_blocks_out.qzw"));
        set.Save(*again);
        again->Close();
    } catch (const std::exception&) {
        // A container the file system refused; nothing of the set is at stake.
    }
    return 0;
}
