#pragma once
// A panel of the start page: a section heading, an arrow button of a link
// row, a scroll button of a file list, the version check button. It keeps
// its place, size, state and content and draws itself into the current
// engine context.
#include <cstdint>
#include <memory>
#include <string>

namespace vialtro::welcome {

class TStartPageButton {
public:
    enum TState { Disabled, Enabled, Hot };
    enum TPreset { Grey, Orange, Blue };
    enum TContent { Text, ArrowRight, SmallArrowLeft, SmallArrowRight };

    TStartPageButton(int32_t AWidth, int32_t AHeight, int32_t ARadius, double AScale, TPreset AEnabledPreset,
                     TContent AContent);
    ~TStartPageButton();

    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    TState State = Enabled;
    std::string Caption;
    int32_t TextSize = 12;
    bool Resizable = false;

    // The drawn extent with its shadow.
    int32_t TotalWidth() const;
    int32_t TotalHeight() const;
    void Render();

private:
    int32_t FRadius;
    double FScale;
    TPreset FEnabled;
    TContent FContent;
};

}  // namespace vialtro::welcome
