// The records of a section set's libraries read from any bytes of their
// blocks: the drawings library, the wall library and the two barrier
// definitions. Counts are believed only as far as records follow, the
// current wall table only when it was read, and an empty barrier outline
// is reset to the standard one; what was read is written and read again
// and must come back the same.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "fuzz_temp_file.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/mso.h"
#include "sections/libraries/toixia_lib.h"

#include <array>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        TLibGfx gfx;
        TToixiaLib walls;
        std::array<TMso, 2> mso;
        {
            auto container = fuzz::BlockFile("section_libraries_gfx.qzw", "S_LibSxedia", data, size);
            gfx.Load(*container, "S");
        }
        {
            auto container = fuzz::BlockFile("section_libraries_walls.qzw", "S_ToixiaLib", data, size);
            walls.Load(*container, "S");
        }
        {
            auto container = fuzz::BlockFile("section_libraries_mso.qzw", "S", data, size);
            TRecordStream s(*container, "S");
            LoadMsoPair(mso, s);
        }
        if (walls.CurMatrix && walls.IndexOf(walls.CurMatrix) < 0)
            std::abort();
        for (const TMso& m : mso)
            if (m.C.Count() == 0)
                std::abort();
        for (const auto& c : gfx.CList)
            c->MakeAntiClockWise(0.01);

        const std::filesystem::path& file = fuzz::TempFilePath("section_libraries_again.qzw");
        {
            auto container = TKesFile::Rewrite(file);
            gfx.Save(*container, "S");
            walls.Save(*container, "S");
            TRecordStream s = TRecordStream::CreateNew(*container, "S");
            SaveMsoPair(mso, s);
            s.Close();
            container->Close();
        }
        TLibGfx gfx2;
        TToixiaLib walls2;
        std::array<TMso, 2> mso2;
        auto container = TKesFile::CreateRead(file);
        gfx2.Load(*container, "S");
        walls2.Load(*container, "S");
        {
            TRecordStream s(*container, "S");
            LoadMsoPair(mso2, s);
        }
        if (gfx2.Count() != gfx.Count() || walls2.Count() != walls.Count() ||
            walls2.IndexOf(walls2.CurMatrix) != walls.IndexOf(walls.CurMatrix))
            std::abort();
        for (int32_t i = 0; i < gfx.Count(); ++i)
            if (gfx2.iCurve(i)->Count() != gfx.iCurve(i)->Count())
                std::abort();
        for (int32_t i = 0; i < walls.Count(); ++i)
            if (walls2.GetItem(i)->Toixia.Count() != walls.GetItem(i)->Toixia.Count())
                std::abort();
        for (size_t i = 0; i < mso.size(); ++i)
            if (mso2[i].C.Count() != mso[i].C.Count() || mso2[i].eCode != mso[i].eCode)
                std::abort();
    } catch (const EVialtroError&) {
        // A damaged container is refused with a typed error.
    }
    return 0;
}
