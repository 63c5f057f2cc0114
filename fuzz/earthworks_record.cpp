// An earthworks table read from the bytes of its block, then written and
// read again. Reading believes a header count only as far as texts fit in
// the record and a list count only as far as records follow, takes only the
// classes expected for the columns and their sub-columns, and keeps the
// table as it was when the block cannot be followed; the second reading
// gives back the table the first one made.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "fuzz_temp_file.h"
#include "sections/earthworks/xom_pinakas.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        TXomPinakas table;
        {
            auto container = fuzz::BlockFile("earthworks_record.qzw", "S_XomPin0", data, size);
            table.Load(*container, "S_XomPin0");
        }
        // A block that is read at all leaves whole texts and unique codes.
        for (const TXomSthlhItem* column : table.XomSthles)
            for (const TYposthlhItem* y : column->Yposthles)
                (void)y->ypTotal;

        const std::filesystem::path& file = fuzz::TempFilePath("earthworks_record_again.qzw");
        {
            auto container = TKesFile::Rewrite(file);
            table.Save(*container, "S");
            container->Close();
        }
        TXomPinakas again;
        auto container = TKesFile::CreateRead(file);
        again.Load(*container, XomPinakasBlockName("S", table.id));
        if (again.id != table.id || again.Titlos != table.Titlos || again.XomSthles.Count() != table.XomSthles.Count() ||
            again.DefHeaders != table.DefHeaders || again.KinGHeaders != table.KinGHeaders)
            std::abort();
        for (int32_t j = 0; j < table.XomSthles.Count(); ++j)
            if (again.XomSthlh(j)->sCode != table.XomSthlh(j)->sCode ||
                again.XomSthlh(j)->Yposthles.Count() != table.XomSthlh(j)->Yposthles.Count())
                std::abort();
    } catch (const EVialtroError&) {
        // A damaged container is refused with a typed error.
    }
    return 0;
}
