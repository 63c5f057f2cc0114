// A text file of a profile's line as the imports read it: the first byte
// chooses the reader (stations or PIs), the kind (table, CSV, ".S02"), the
// target line and whether tables are read in the OEM code page; the rest is
// the file. A profile of four stations with two ground lines and a grade
// line takes it. An import either changes its one line as a whole or leaves
// the profile as it was: stations and their ground points stay in step,
// every number finite; the lines are then written again in every form.
#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size < 1 || size > (1u << 20))
        return 0;
    static const bool quiet = [] {
        SetMessageBoxHandler([](const TMessageRequest&) { return 0; });
        return true;
    }();
    (void)quiet;
    const uint8_t options = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    OemCharacterSet = (options & 0x40) ? 2 : 0;

    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    set->Options.StartKilometer = 1000;
    TLse lse(&project);
    lse.SetRoadSetId(set->Id);
    TMhkoLine* ground = lse.NewMLine();
    TMhkoLine* rock = lse.NewMLine();
    for (int i = 0; i < 4; ++i) {
        lse.NewSection(-1)->x = 50.0 * i;
        ground->Addpoint(-1, 100 + i, true);
        rock->Addpoint(-1, 98 + i, true);
    }
    lse.CurrentMhko = 0;
    TPolyLine* grade = lse.NewPLine();
    grade->Addpoint(-1, 0, 101);
    grade->Addpoint(-1, 80, 104);
    grade->Addpoint(-1, 150, 102);
    grade->CalcAllPIs();

    const int target = static_cast<int>((options >> 3) & 3) - 1;  // -1 .. 2
    const auto kind = static_cast<TLse::TLineFileKind>(((options >> 1) & 3) % 3);
    if (options & 1) {
        lse.LoadPolyFromBytes(bytes, kind, target);
    } else if (kind != TLse::lfS02) {
        lse.LoadMhkoFromBytes(bytes, kind, target);
    }

    for (int64_t i = 0; i < lse.MLines.Count(); ++i) {
        const TMhkoLine& line = *lse.MLines[i];
        if (line.Points.Count() != lse.Sections.Count())
            __builtin_trap();  // every line keeps one point per station
        for (int64_t j = 0; j < line.Points.Count(); ++j)
            if (!std::isfinite(line.Points[j]->y))
                __builtin_trap();
    }
    for (int64_t i = 0; i < lse.Sections.Count(); ++i)
        if (!std::isfinite(lse.Sections[i]->x))
            __builtin_trap();
    for (int64_t i = 0; i < lse.PLines.Count(); ++i) {
        const TPolyLine& line = *lse.PLines[i];
        if (line.PIList.Count() == 0)
            __builtin_trap();  // an import never leaves an empty grade line
        for (int64_t j = 0; j < line.PIList.Count(); ++j)
            if (!std::isfinite(line.PIList[j]->x) || !std::isfinite(line.PIList[j]->y))
                __builtin_trap();
    }
    if (!std::isfinite(set->Options.StartKilometer))
        __builtin_trap();
    for (int32_t i = 0; i < lse.MLines.Count(); ++i) {
        lse.MhkoFileBytes(i, TLse::lfTable);
        lse.MhkoFileBytes(i, TLse::lfCsv);
    }
    for (int32_t i = 0; i < lse.PLines.Count(); ++i) {
        lse.PolyFileBytes(i, TLse::lfTable);
        lse.PolyFileBytes(i, TLse::lfCsv);
        lse.PolyFileBytes(i, TLse::lfS02);
    }
    OemCharacterSet = 0;
    return 0;
}
