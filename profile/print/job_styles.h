#pragma once
// Helpers of the profile-type print jobs that keep their own styles: the
// printed bands of a job, a style record read from a job's record, and a
// text's length in a style's font.
#include "profile/model/line_header.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TStream;

namespace profileprint {

// The smallest record a style can be: five empty texts and its fields.
inline constexpr int64_t StyleRecordBytes = 4 + 5 * 4 + 4 + 1 + 4 * 4 + 8 + 1 + 1 + 8 + 4 * 3 + 8 + 1;

// Every band of DefAxes that prints, sorted by AxisOrder (equal orders
// keep their places).
std::vector<TLineHeader*> PrintedBands(const TLineAxesList& DefAxes);
// Reads one style record into h; false when none is left whole.
bool ReadStyleRecord(TStream& st, TLineHeader& h);
// Whether a job's stored counts of bands and print items fit in the bytes
// left of the stream; a log line naming Job when they do not.
bool StyleCountsFit(TStream& st, const char* Job, int32_t nAxes, int32_t nPrints);
// Appends a job's stored bands and print items (owned by Owner) to the
// lists: an item whose code came before is dropped, and so is such a band
// with UniqueBands. False when a record is cut short; what was read whole
// is in the lists.
bool ReadStyleLists(TStream& st, TCloneable* Owner, int32_t nAxes, int32_t nPrints, bool UniqueBands,
                    TLineAxesList& Axes, TLineAxesList& Prints);
// A text's length in the style's band font, cm of paper (the same at any
// angle).
double AxisTextLengthCm(const std::string& text, const TLineHeader& style);

}  // namespace profileprint
}  // namespace vialtro
