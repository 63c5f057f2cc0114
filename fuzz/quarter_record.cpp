// The corner solutions of one road line of an intersection as the plan block
// holds them: the input is the bytes of a block, read as one record, saved,
// read again and saved again with equal bytes. Reading never passes its
// record and never runs on, whatever the nested records claim.
#include "fuzz_record_round_trip.h"
#include "junctions/quarter_rec.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vialtro::fuzz::RecordRoundTrip(
        "quarter_record", data, size, [] { return std::make_unique<vialtro::TQuarterRec>(); },
        [](const vialtro::TQuarterRec&) {});
    return 0;
}
