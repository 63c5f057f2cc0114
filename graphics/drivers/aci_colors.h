#pragma once
// AutoCAD colour indexes of RGB colours, for the DXF driver and every other
// DXF exporter. Index 1 to 9 are the named colours, 10 to 249 hue steps of
// 15 degrees at five values and two saturations, 250 to 255 greys; black and
// white both map to 7 (drawn in the contrasting colour of the background).
#include <array>
#include <cstdint>

namespace vialtro {

// $00RRGGBB of each index 1 to 255 (element 0 unused).
const std::array<uint32_t, 256>& AciPalette();
// The eight grey indexes by brightness.
inline constexpr std::array<int32_t, 8> AciGreys = {250, 251, 252, 8, 253, 9, 254, 255};

// Colour $00RRGGBB to an index.
int32_t RgbToAciColor(uint32_t Color);
// Channels in 0..1.
int32_t RgbfToAciColor(double R, double G, double B);
// By hue, saturation and value.
int32_t AciColorFromRgbf(double R, double G, double B);
// The grey of AciGreys nearest to a brightness 0..255.
int32_t NearestAciGrey(int32_t Brightness);

}  // namespace vialtro
