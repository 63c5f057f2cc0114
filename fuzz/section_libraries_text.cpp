// The drawings and wall text files read from any bytes: the lines are taken
// by byte-order mark or code page, a line over the length limit refuses the
// file, numbers are read strictly (no NaN, no infinity), and what was read
// is exported and imported again to the same drawings and tables.
#include "core/error.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/library_text.h"
#include "sections/libraries/toixia_lib.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    try {
        lines = LibraryTextLines(bytes, "fuzz");
    } catch (const EVialtroError&) {
        return 0;  // a line over the limit
    }
    TLibGfx gfx;
    const int32_t drawings = gfx.ImportLines(lines);
    if (drawings != gfx.Count())
        std::abort();
    for (const auto& c : gfx.CList)
        for (const auto& p : c->PList)
            if (!std::isfinite(p->X) || !std::isfinite(p->Y))
                std::abort();
    TToixiaLib walls;
    const int32_t added = walls.ImportLines(lines);
    int32_t held = 0;
    for (const auto& m : walls.Matrixes) {
        if (m->Toixia.Count() == 0 || !std::isfinite(m->yota) || !std::isfinite(m->sigma))
            std::abort();
        held += m->Toixia.Count();
        for (int32_t k = 1; k < m->Toixia.Count(); ++k)
            if (m->Toixia.GetItem(k)->Hact < m->Toixia.GetItem(k - 1)->Hact - 0.00001)
                std::abort();
    }
    if (held != added)
        std::abort();

    // Exported and read again: as many drawings with as many points.
    TLibGfx gfx2;
    gfx2.ImportLines(gfx.ExportLines(true));
    TToixiaLib walls2;
    walls2.ImportLines(walls.ExportLines(false));
    if (gfx2.Count() != gfx.Count())
        std::abort();
    for (int32_t i = 0; i < gfx.Count(); ++i)
        if (gfx2.iCurve(i)->Count() != gfx.iCurve(i)->Count())
            std::abort();
    // Rounding may turn a wall into zeros or a slope into the unread mark:
    // never more comes back than went out.
    if (walls2.Count() > walls.Count())
        std::abort();
    return 0;
}
