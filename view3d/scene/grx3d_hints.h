#pragma once
// The hint colours and templates every 3D view gives its hints: a palette
// that a colour joins only when it is not there yet, and fourteen templates
// after the hints' own template 0, in two themes (the second with fainter
// backgrounds).
#include "engine/colors.h"
#include "visuals/hint_layout.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vialtro {

struct TGrx3dHintSetup {
    // Colour 0 black and 1 white, as the hints start with, then the view's.
    std::vector<polyra::vcTColor3> Colors;
    // Templates 0..14 of each theme (0 as the hints start with it).
    std::array<std::vector<THintLayoutTemplate>, 2> Themes;
    // The index of the colour, appended when it is new.
    int32_t AddColor(const polyra::vcTColor3& C);
};

TGrx3dHintSetup MakeGrx3dHintSetup();

}  // namespace vialtro
