#pragma once
// The icons of the in-view panels: 38 vector line drawings shared by every
// panel of every view, built once per run (before any panel) and freed at
// the end. Each is drawn with the current colour by the 2D line-mesh
// routine, once as a shadow and once in the icon colour; in the overlay y
// runs downwards, so a point with the larger y lies lower on the screen.
//
// Design coordinates lie in a box of 10 units (20 for the shading corners);
// an icon of scale 1.6 spans 16 units, 1.2 spans 12, the title-bar
// triangles and the close cross 6, the numerals are 8 high and not centred.
#include "engine/line_mesh.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vialtro {

enum TGui2IconIndex : int32_t {
    giCube, giFrustum, giAngle30, giAngle45, giAngle60, giAngle90, giFreeMove, giTriangleUp, giCrossLarge,
    giGrid, giClose, giArrowUp, giArrowDown, giPlus, giMinus, giTriangleOnTrapezoid, giNumeral1, giNumeral2,
    giNumeral3, giNumeral4, giNumeral5, giPoint, giEdge, giTriangle, giBreakline, giBoundary, giContours,
    giSurface, giNoShading, giFlatShading, giSmoothShading, giTriangleOnWideTrapezoid, giArrowLeft,
    giArrowRight, giCheckInCircle, giCrossInCircle, giSmallCircle, giTriangleDown,
};
constexpr int32_t Gui2IconCount = 38;

// The table, read by index (Gui2Icons[giClose]); empty entries until built.
extern std::array<std::unique_ptr<polyra::vcTLineMesh>, Gui2IconCount> Gui2Icons;

// Sets the engine's mesh curve tolerance to 0.1 and fills all 38 entries.
void BuildGui2Icons();
void FreeGui2Icons();

}  // namespace vialtro
