// An intersection's record as the plan block holds it: the input is the bytes
// of a block, read as one intersection, saved, read again and saved again
// with equal bytes. Reading never passes a record, bounds every count and
// text by the record's bytes and never runs on.
#include "fuzz_record_round_trip.h"
#include "road/plan_junctions.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vialtro::fuzz::RecordRoundTrip(
        "intersection_record", data, size, [] { return std::make_unique<vialtro::TIntersection>(nullptr); },
        [](const vialtro::TIntersection& x) {
            // Every outline read can be measured and walked.
            for (const auto& island : x.IslandList)
                island->GetPointAtLength(island->GetLength() / 2);
        });
    return 0;
}
