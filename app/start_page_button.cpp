/*
 * Wraps a glossy panel whose pictures are generated on demand and kept. The size queries and
 * Render all go through Prepare first, so they can be called in any order. Position and state are
 * handed over on each Render and do not cause new pictures.
 */
#include "app/start_page_button.h"

#include <cmath>

namespace vialtro::welcome {

TStartPageButton::TStartPageButton(int32_t AWidth, int32_t AHeight, int32_t ARadius, double AScale, TPreset APreset,
                                   TContent AContent, int32_t AStyle)
    : Width(AWidth), Height(AHeight), FPanel(AWidth, AHeight, ARadius, ARadius, AScale)
{
    // The preset affects only the enabled and hot colours; a disabled button looks the same in
    // both.
    FPanel.Colors[psDisabled] = GlossyColorsGray;
    FPanel.Colors[psEnabled] = APreset == Blue ? GlossyColorsBlue : GlossyColorsOrange;
    FPanel.Colors[psHot] = APreset == Blue ? GlossyColorsBlueHot : GlossyColorsOrangeHot;
    FPanel.Style = AStyle;
    switch (AContent) {
    case Text: FPanel.Content = pcText; break;
    case ArrowRight: FPanel.Content = pcIcon, FPanel.Icon = piLargeArrowRight; break;
    case SmallArrowLeft: FPanel.Content = pcIcon, FPanel.Icon = piSmallArrowLeft; break;
    case SmallArrowRight: FPanel.Content = pcIcon, FPanel.Icon = piSmallArrowRight; break;
    }
}

void TStartPageButton::Prepare()
{
    if (FMade && FMadeCaption == Caption && FMadeWidth == Width)
        return;
    FPanel.Resizable = Resizable;
    FPanel.Text = Caption;
    // Only the text size is scaled here, since Width and Height are passed on as they are and must
    // already be in scaled pixels: TextSize 16 at a factor of 1.5 becomes 24.
    FPanel.TextSize = static_cast<int32_t>(std::lround(TextSize * FPanel.ScaleFactor));
    FPanel.Width = Width;
    FPanel.Height = Height;
    FPanel.Generate();
    FMade = true;
    FMadeCaption = Caption;
    FMadeWidth = Width;
}

int32_t TStartPageButton::TotalWidth()
{
    Prepare();
    return FPanel.TotalWidth;
}

int32_t TStartPageButton::TotalHeight()
{
    Prepare();
    return FPanel.TotalHeight;
}

void TStartPageButton::Render()
{
    Prepare();
    FPanel.X = X;
    FPanel.Y = Y;
    FPanel.State = State == Disabled ? psDisabled : State == Hot ? psHot : psEnabled;
    FPanel.Render();
}

}  // namespace vialtro::welcome
