// A profile's record as it may be found in a project file: the input is the
// bytes of the block "Lse3_v0" of road set 3. Reading never reads past the
// block, believes counts only as far as the block can hold them, and either
// gives a whole profile with finite, non-negative stations or refuses it and
// leaves the profile as it was created; the profile read is written again.
#include "fuzz_block_file.h"

#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = fuzz::BlockFile("profile_record.qzw", "Lse3_v0", data, size);
        TProject project;
        TRoadSet* set = project.Manager->AddRoadSet(3);
        TLse lse(&project);
        lse.SetRoadSetId(set->Id);
        const bool loaded = lse.Load(*container);
        if (!loaded && (!lse.Sections.Empty() || !lse.MLines.Empty() || !lse.PLines.Empty() ||
                        !lse.MandatoryPoints.Empty()))
            __builtin_trap();  // a refused profile is left whole as created
        if (lse.LseMode != 0)
            __builtin_trap();
        for (const auto& s : lse.Sections)
            if (!std::isfinite(s->x) || s->x < 0)
                __builtin_trap();
        if (!std::isfinite(lse.Interp_Interval) || lse.Interp_Interval < 0)
            __builtin_trap();
        lse.FixIntegrity();
        for (const auto& line : lse.PLines)
            if (line->PIList.Count() < 2000)
                line->CalcAllPIs();
        container->Close();
        auto out = TKesFile::Rewrite(fuzz::TempFilePath("profile_record.qzw"));
        lse.Save(*out);
        out->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
