#pragma once
// A colour scale of a project: a name and stops of (value, colour), the
// colour components in 0..1, the first stop at value 0. Terrain and road
// views colour slopes and visibility by these scales.
#include <string>
#include <vector>

namespace vialtro {

struct TColorScaleStop {
    double Value = 0;
    double R = 0, G = 0, B = 0;
};

struct TColorScale {
    std::string Name;
    std::vector<TColorScaleStop> Stops;
};

// The ten scales of a new project, with translated names.
std::vector<TColorScale> DefaultColorScales();

// A stop's colour as the file stores it, 0x00RRGGBB with each component
// times 255, rounded; and back, each byte divided by 255.
unsigned PackScaleColor(const TColorScaleStop& stop);
void UnpackScaleColor(unsigned rgb, TColorScaleStop& stop);

}  // namespace vialtro
