#pragma once
// The two tables behind the style pickers: the named drawing colours (42
// rows with Greek names; row 0 black/white answers both 0x000000 and
// 0xFFFFFF, so true black and white are 0x000001 and 0xFFFFFE) and the
// standard line widths (0.1 to 2.5 mm). Filled at start-up, emptied at exit.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

void InitDrawingColors();
void ClearDrawingColors();
// Appends a row; its index.
int32_t AddDrawingColor(uint32_t RGB, const std::string& Name);
// 0 for 0x000000 and 0xFFFFFF (lower 24 bits), else the first row from 1 on
// of that colour; -1 when none.
int32_t IndexOfDrawingColor(uint32_t RGB);
// "[r, g, b]".
std::string RGBText(uint32_t RGB);

// The standard widths in millimetres.
extern std::vector<double> LineWidths;
void InitLineWidths();
void ClearLineWidths();
int32_t AddLineWidth(double Width);
// The first width exactly equal, -1 when none.
int32_t IndexOfLineWidth(double Width);

}  // namespace vialtro
