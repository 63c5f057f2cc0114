/*
 * Turns stored window settings into a rectangle for the work area: fills unset values, clamps
 * them, then shifts the result inwards.
 */
#include "app/window_bounds.h"

#include <algorithm>

namespace vialtro {

namespace {

constexpr int MinimumSize = 256;

int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

}  // namespace

TWindowBounds RestoreWindowBounds(int& Left, int& Top, int& Width, int& Height, int AreaWidth, int AreaHeight,
                                  int CurrentWidth, int CurrentHeight)
{
    if (Width == -1)
        Width = CurrentWidth;
    if (Height == -1)
        Height = CurrentHeight;
    // Needs the width filled in above: an area of 1920 and a width of 1000 give 460.
    if (Left == -1)
        Left = (AreaWidth - Width) / 2;
    if (Top == -1)
        Top = (AreaHeight - Height) / 2;
    // A work area smaller than the least window size still gets one.
    const int maxWidth = std::max(AreaWidth, MinimumSize), maxHeight = std::max(AreaHeight, MinimumSize);
    Left = Clamp(Left, 0, std::max(AreaWidth, 0));
    Top = Clamp(Top, 0, std::max(AreaHeight, 0));
    Width = Clamp(Width, MinimumSize, maxWidth);
    Height = Clamp(Height, MinimumSize, maxHeight);
    TWindowBounds b{Left, Top, Width, Height};
    // Only the returned copy moves; the caller's Left keeps its clamped value. With an area of
    // 1920, Left 1500 and Width 800 return 1120.
    if (b.Left + b.Width > AreaWidth)
        b.Left = std::max(0, AreaWidth - b.Width);
    if (b.Top + b.Height > AreaHeight)
        b.Top = std::max(0, AreaHeight - b.Height);
    return b;
}

}  // namespace vialtro
