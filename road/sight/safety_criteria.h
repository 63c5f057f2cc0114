#pragma once
// How a cell of the operating-speed table is shown to the engineer: the
// three safety criteria coloured by the quality of the design (good, fair,
// not acceptable) with the hint that names it, and the tangent-length
// column coloured by the kind of tangent.
#include <cstdint>
#include <string>

namespace vialtro::sight {

// Colours are packed BGR (red in the low byte).
inline constexpr uint32_t CriterionGood = 0x008000;
inline constexpr uint32_t CriterionFair = 0x0077FF;
inline constexpr uint32_t CriterionBad = 0x0000FF;

struct TSafetyCellLook {
    bool Coloured = false;  // false: the cell keeps its own colour and text as its hint
    uint32_t Color = 0;
    std::string Hint;  // untranslated
};

// The look of the cell of column Column holding Value (-98765: undefined,
// never coloured). Criteria I and II (columns 13, 14) apply only to a road
// of category 1; their colour compares the value rounded to the nearest
// integer with 10 and 20, their hint the value itself. Criterion III
// (column 17): at least 0 good, from -0.04 fair, below bad. The tangent
// length (column 3) follows TangentKind (1 dependent, 2 independent,
// 3 partially independent, else unknown). Other columns are not coloured.
TSafetyCellLook SafetyCellLook(int Column, double Value, int RoadType, int TangentKind);

}  // namespace vialtro::sight
