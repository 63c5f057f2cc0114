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
// A text's length in the style's band font, cm of paper (the same at any
// angle).
double AxisTextLengthCm(const std::string& text, const TLineHeader& style);

}  // namespace profileprint
}  // namespace vialtro
