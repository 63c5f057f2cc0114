#pragma once
// The nine-patch pieces of the title frames of resizable panels: two rounded
// ends and a middle tile, for horizontal and vertical titles, in four button
// states (hot wins over down here; disabled looks like normal).
#include "ui/icons/icons32.h"

namespace vialtro {

class TIconsDockResizablePanels232 : public TIconsNonUniform32 {
public:
    using TIconsNonUniform32::TIconsNonUniform32;
    using TSurfacePtr = std::unique_ptr<polyra::vcTSurface>;

    TSurfacePtr CreateHCorner1(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateHCorner2(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateHMiddle(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateVCorner1(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateVCorner2(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateVMiddle(int32_t State, int32_t Width, int32_t Height);

    // Which end of the frame (X1, Y1)-(X2, Y2) is rounded.
    enum class TRoundedEnd { Left, Right, Bottom, Top };
    void RenderCorner(int32_t State, double X1, double Y1, double X2, double Y2, TRoundedEnd End);
    void RenderMiddle(int32_t State, double X1, double Y1, double X2, double Y2, bool Horizontal);

private:
};

}  // namespace vialtro
