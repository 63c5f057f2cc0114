// A road's text files read on a fresh road of a plan: the first byte picks
// the reader (bit 3: the ground-by-section file, bit 4: the superelevation
// file of both diagrams, bit 2: the section-station table, bit 1: the
// widening file, else the road polygon file) and the layout (bit 0: the CSV
// one). A refused text adds nothing.
#include "core/error.h"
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
    TRoad& road = fixture.Road;
    const bool csv = data[0] & 1;
    const bool ground = data[0] & 8;
    const bool epikl = !ground && (data[0] & 16);
    const bool stations = ground || epikl || (data[0] & 4);
    const bool widenings = !stations && (data[0] & 2);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (widenings || stations) {
        for (double x : {0.0, 500.0, 900.0}) {
            TRoadPI* pi = road.NewPI();
            pi->X = x;
            pi->Y = x / 3;
        }
        road.Calculate();
    }
    const size_t widenings0 = road.DiaplatList.size(), stations0 = road.DiaPlaceList.size();
    try {
        if (ground)
            road.LoadFromAsciiGrdText(text, csv, true, "fuzz.grd");
        else if (epikl)
            road.LoadFromAsciiEpiklText(text, csv, csv, 0, "fuzz.icl");
        else if (stations)
            road.LoadFromAsciiDiaplacesText(text, csv, "fuzz.axs");
        else if (widenings)
            road.LoadFromAsciiDiaplatText(text, csv, "fuzz.wid");
        else
            road.LoadFromASCIIPolyText(text, csv);
    } catch (const EVialtroError&) {
        if (road.DiaplatList.size() != widenings0 || road.DiaPlaceList.size() != stations0 ||
            (!widenings && !stations && road.PICount() != 0))
            std::abort();  // a refused text adds nothing
    }
    return 0;
}
