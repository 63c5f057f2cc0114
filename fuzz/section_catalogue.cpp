// The earthwork catalogue of a section set read from the bytes of its block,
// completed as a load completes it, then written and read again. Reading
// believes a count only as far as records follow, takes only the class
// expected for each list and never keeps two items of one key; the second
// reading gives back the catalogue the first one made.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "fuzz_temp_file.h"
#include "sections/works_catalogue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        TErgasies catalogue;
        {
            auto container = fuzz::BlockFile("section_catalogue.qzw", "S_TypErgasies", data, size);
            catalogue.Load(*container, "S");
        }
        for (int32_t code = -8; code < 40; ++code) {
            (void)catalogue.GetTargetJoinWay(code);
            (void)catalogue.GeteName(code);
            (void)catalogue.GetSCount(code);
        }
        catalogue.FixErgasiesIntegrity();
        catalogue.SortFamiliesByName();
        catalogue.FixCalcOrder();

        const std::filesystem::path& file = fuzz::TempFilePath("section_catalogue_again.qzw");
        {
            auto container = TKesFile::Rewrite(file);
            catalogue.Save(*container, "S");
            container->Close();
        }
        TErgasies again;
        auto container = TKesFile::CreateRead(file);
        again.Load(*container, "S");
        if (again.Families.Count() != catalogue.Families.Count() ||
            again.Ergasies.Count() != catalogue.Ergasies.Count() || again.Sthles.Count() != catalogue.Sthles.Count())
            std::abort();
    } catch (const EVialtroError&) {
        // A damaged container is refused with a typed error.
    }
    return 0;
}
