#pragma once
// The working platform of a wind turbine: six corners around a rotation
// point, from the offset of the rotation point from the top-left corner,
// the widths and cross slopes of the two halves and the length and slope of
// the axis. Corners are numbered clockwise from the top-left one: 1
// top-left, 2 top of the axis, 3 top-right, 4 bottom-right, 5 bottom of the
// axis, 6 bottom-left. Slopes are in percent, positive when the outer edge
// (the cross slopes) or the lower end of the axis lies lower.
#include "engine/vector_types.h"

#include <array>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainSet;

struct TPlatformGround {
    double xx = 0, yy = 0, zz = 0;  // rotation point
    double xo = 5, yo = 5;          // offset of the rotation point from corner 1 (right, down)
    double wl = 15, wr = 15;        // widths of the left and right half
    double kl = 0, kr = 0;          // cross slopes (%)
    double h = 40;                  // axis length (Y distance of corners 2 and 5)
    double k = 0;                   // axis slope (%)
    double ang = 0;                 // kept with the values; the corners do not use it
    // [0] the rotation point, [1]..[6] the corners.
    std::array<polyra::vcTVector3, 7> p{};

    // The corners from the values.
    void Calculate();
};

// The twelve values in the order of the parameter file: X, Y, Z of the
// rotation point, right and down offset, angle, left width, axis length,
// right width, right cross slope, axis slope, left cross slope.
std::array<double*, 12> PlatformParameters(TPlatformGround& P);

// The first twelve lines of a parameter file as numbers ('.' decimals,
// blanks around allowed). EVialtroError naming the file and the line when a
// line is missing or is not a finite number; Values is then left as it was.
void ReadPlatformParameterLines(const std::vector<std::string>& Lines, const std::string& FileName,
                                std::array<double, 12>& Values);

// A new terrain of the set with the rotation point (disabled, so that it
// stays out of the triangulation but is the first point) and the six
// corners (enabled); not yet triangulated.
TTerrain& CreatePlatformTerrain(TTerrainSet& Set, const TPlatformGround& P);

}  // namespace vialtro
