// The parcels work's block of a project file: the input is the bytes of a
// "KTHMATOLOGIO" block. Reading refuses counts the records cannot hold and
// marks a damaged block; the work read is then repaired and listed as after
// a project load.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "parcels/ergo/kthm_ergo.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    using namespace vialtro::parcels;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("parcels_block.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, TKthmErgo::BlockName);
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(file);
        TKthmErgo work;
        work.Load(*container);
        work.FixIntegrity();
        std::vector<TGrxItem*> items;
        work.FillGrxList(items, false, true);
        for (TGrxItem* i : items)
            i->ReCalcLimits();
        for (int32_t i = 0; i < work.KthmaCount(); ++i) {
            TKthma* k = work.Kthma(i);
            (void)k->CalcTotalApalSurface();
            (void)k->CalcTotalTrigonaToOthers(work.Kthmata(), 1);
            (void)work.KthmaByID(k->ID());
        }
        (void)work.VertexLabelByName("1000");
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
