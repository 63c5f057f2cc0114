#pragma once
// The icons of the gadgets that float in the 3D scene (axis systems,
// compass, lighting, legend): for every TIconImage an outline line mesh, a
// filled triangle mesh for the four block arrows, and the outline's extent,
// with which the gadgets lay out their icon areas. In the icons' own
// coordinates x runs to the right and y up; the 10-unit designs are scaled
// to 32 units. Built once per run after the panel icons and freed before
// them.
#include "engine/triangle_mesh.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vialtro {

enum TIconImage : int32_t {
    icArrowLeft, icArrowRight, icArrowDown, icArrowUp, icArrowLeftThin, icArrowRightThin, icArrowDownThin,
    icArrowUpThin, icAlpha, icPlus, icMinus, icRulerExpand, icRulerContract, icTurnCw, icTurnCcw, icTriangle,
    icMove, icRestore, icResize, icClose,
};
constexpr int32_t IconImageCount = 20;

struct TIconImageMesh {
    std::unique_ptr<polyra::vcTLineMesh> Outline;
    std::unique_ptr<polyra::vcTTriangleMesh> Fill;  // none but for the block arrows
    polyra::vcTVector3 Size{};  // the outline's extent after its last transform
};

extern std::array<TIconImageMesh, IconImageCount> Gui3Icons;

// Sets the engine's mesh curve tolerance to 0.1 and fills the 20 entries.
// The letter of icAlpha comes from the vector-text face of "Arial" (a
// metric-compatible face where that one is missing).
void BuildGui3Icons();
void FreeGui3Icons();

}  // namespace vialtro
