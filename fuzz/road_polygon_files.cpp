// A road's polygon files read on a fresh road of a plan and written back:
// the first byte picks the reader (bit 0: the S01 file, else bit 2: the
// version-3 file, else the road polygon file) and the layout (bit 1: the
// CSV one). A refused text changes nothing, the start chainage and the
// transition edit type included; a read one is written again in both
// layouts and in the version-3 one, and each text reads back into as many
// vertices.
#include "core/error.h"
#include "document/prefs.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_plan_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size < 1 || size > (1u << 16))
        return 0;
    fuzz::TFuzzPlanRoad fixture;
    TProject& project = fixture.Project;
    THoriz& plan = fixture.Plan;
    TRoad& road = fixture.Road;
    project.Prefs->KlothEditType = 1;
    const bool s01 = data[0] & 1;
    const bool csv = data[0] & 2;
    const bool v3 = data[0] & 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const double start = road.StartKilometer();
    try {
        if (s01)
            road.LoadFromS01PolyText(text, "fuzz.s01");
        else if (v3)
            road.LoadFromASCIIPolyV3Text(text, "fuzz.xyv");
        else
            road.LoadFromASCIIPolyText(text, csv, "fuzz.xyv");
    } catch (const EVialtroError&) {
        if (road.PICount() != 0 || road.StartKilometer() != start)
            std::abort();  // a refused text changes nothing
    }
    if (project.Prefs->KlothEditType != 1)
        std::abort();
    for (const bool layout : {false, true}) {
        try {
            const std::string written = road.ASCIIPolyText(layout);
            TRoad& back = *plan.NewRoad(true);
            back.LoadFromASCIIPolyText(written, layout, "back.xyv");
            if (back.PICount() != road.PICount())
                std::abort();  // what was written reads back
        } catch (const EVialtroError&) {
            // a name that holds the separator
        }
    }
    try {
        const std::string written = road.ASCIIPolyV3Text();
        TRoad& back = *plan.NewRoad(true);
        back.LoadFromASCIIPolyV3Text(written, "back.xyv");
        if (back.PICount() != road.PICount() || (road.PICount() > 0 && !TRoad::IsASCIIPolyV3Text(written)))
            std::abort();  // what was written reads back, and is known for what it is
    } catch (const EVialtroError&) {
        // a name with a blank
    }
    try {
        (void)road.S01PolyText();
    } catch (const EVialtroError&) {
        // another curve between the ends
    }
    return 0;
}
