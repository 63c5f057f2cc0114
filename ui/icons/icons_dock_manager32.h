#pragma once
// The docking manager's icons: title buttons on an orange disc or rounded
// rectangle, the panel buttons and the splitter grips, in four button states.
#include "ui/icons/icons32.h"

namespace vialtro {

class TIconsDockManager32 : public TIconsNonUniform32 {
public:
    using TIconsNonUniform32::TIconsNonUniform32;
    using TSurfacePtr = std::unique_ptr<polyra::vcTSurface>;

    TSurfacePtr CreateIconClose(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconDash(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconCarets(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconArrowUp(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconArrowDown(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconCircleLarge(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconCircleSmall(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconMaximizePanel(int32_t State, int32_t Width, int32_t Height);
    TSurfacePtr CreateIconRestorePanel(int32_t State, int32_t Width, int32_t Height);
    // FirstSide: the arrow points left (tall grip) or up (wide grip).
    TSurfacePtr CreateIconSplitter(int32_t State, int32_t Width, int32_t Height, bool FirstSide);

private:
    void DrawButtonDisc(int32_t State);
    void DrawChevronSymbol(bool Up);
    void DrawDotSymbol(double Radius);
    TSurfacePtr CreatePanelDisc(int32_t State, int32_t Width, int32_t Height);
};

}  // namespace vialtro
