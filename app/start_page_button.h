#pragma once
// A glossy panel of the start page with its colour presets: a section
// heading (blue), an arrow button of a link row, a scroll button of a file
// list and the version check button (orange); grey while disabled. Its
// pictures are made again when its caption or size changes.
#include "visuals/glossy_panel.h"

#include <cstdint>
#include <string>

namespace vialtro::welcome {

class TStartPageButton {
public:
    enum TState { Disabled, Enabled, Hot };
    enum TPreset { Orange, Blue };
    enum TContent { Text, ArrowRight, SmallArrowLeft, SmallArrowRight };

    TStartPageButton(int32_t AWidth, int32_t AHeight, int32_t ARadius, double AScale, TPreset APreset,
                     TContent AContent, int32_t AStyle = 0);

    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    TState State = Enabled;
    std::string Caption;
    int32_t TextSize = 12;
    bool Resizable = false;

    // The drawn extent with its shadow.
    int32_t TotalWidth();
    int32_t TotalHeight();
    void Render();

private:
    void Prepare();
    TGlossyPanel FPanel;
    std::string FMadeCaption;
    int32_t FMadeWidth = -1;
    bool FMade = false;
};

}  // namespace vialtro::welcome
