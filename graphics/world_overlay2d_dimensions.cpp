/*
 * Draws the width and height of the project extent as dimension lines along the bottom and right
 * edges. Draw picks the edges and gets each strip from the owner, DrawDimension turns the two
 * world values into pixels and tests that they fit, and the horizontal and vertical variants lay
 * out bars, arrowheads, line and label. The owner's ProjectRect and world transform and the
 * Surface here have to be set before Draw.
 */
#include "graphics/world_overlay2d_dimensions.h"

#include "graphics/world_overlay2d.h"

#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

void TWorldOverlay2dOptionsDimensions::SetDefaults()
{
    Visible = true;
    Size = 36;
    Placement = 0;
    Extend = false;
    CornerSize = 36;
    CornerDimensionSpacing = 1;
    LineColor = OverlayColor(1, 1, 1, 0.02);
    LinePattern = 0xFFFFFFFFu;
    TextSize = 12;
    TextStyle = {};
    TextStyle.Include(vcfsBold);
    TextColor = OverlayColor(1, 1, 1, 0.05);
    BarSize = 12;
    BarArrowSpacing = 1;
    ArrowSize = 6;
    ArrowTextSpacing = 8;
}

TWorldOverlay2dDimensions::TWorldOverlay2dDimensions(TWorldOverlay2d* AOwner) : Owner(AOwner)
{
    Options.SetDefaults();
}

void TWorldOverlay2dDimensions::Draw()
{
    const TOverlayRealRect& p = Owner->ProjectRect;
    if (!Surface || p.Left > p.Right)
        return;
    // Top is the larger y, so Bottom goes in as the low value and the length ValueHi - ValueLo
    // comes out positive.
    if (InSet(Options.Placement, oeRight))
        DrawDimension(Owner->GetElementRect(oeDimension, oeRight, Options.Size, Options.CornerDimensionSpacing),
                      p.Bottom, p.Top, false);
    if (InSet(Options.Placement, oeBottom))
        DrawDimension(Owner->GetElementRect(oeDimension, oeBottom, Options.Size, Options.CornerDimensionSpacing),
                      p.Left, p.Right, true);
}

namespace {
bool ToPixel(double v, int32_t& out)
{
    // Doubles beyond the int32_t range must not be cast; 1e9 stays well below its limit of about
    // 2.1e9. On failure out keeps its old value.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return false;
    out = static_cast<int32_t>(std::nearbyint(v));
    return true;
}
}  // namespace

void TWorldOverlay2dDimensions::DrawDimension(const TOverlayRect& ARect, double ValueLo, double ValueHi,
                                              bool Horizontal)
{
    // The font is set before the variants run because they measure the label with it; the push and
    // pop keep these settings from the caller.
    vcPushState(vcsmText | vcsmColor);
    vcSetTextFontSize(Options.TextSize);
    vcSetTextHeight(Options.TextSize);
    vcSetTextFontStyles(Options.TextStyle);
    vcSetColor(Options.LineColor);
    const double value = ValueHi - ValueLo;
    int32_t a = 0, b = 0;
    if (Horizontal) {
        if (ToPixel(Owner->ScreenX(ValueLo), a) && ToPixel(Owner->ScreenX(ValueHi), b) && ARect.Left <= a &&
            b <= ARect.Right)
            DrawHorDimension(a, b, (ARect.Top + ARect.Bottom) / 2, value);
    } else {
        // Pixel y grows downwards while world y grows upwards, so the high value gives the upper
        // pixel a and the low value the lower pixel b.
        if (ToPixel(Owner->ScreenY(ValueHi), a) && ToPixel(Owner->ScreenY(ValueLo), b) && ARect.Top <= a &&
            b <= ARect.Bottom)
            DrawVerDimension((ARect.Left + ARect.Right) / 2, a, b, value);
    }
    vcPopState();
}

void TWorldOverlay2dDimensions::DrawHorDimension(int32_t X1, int32_t X2, int32_t Y, double Value)
{
    const int32_t k = Options.BarArrowSpacing + Options.ArrowSize, g = k + 1;
    // With the default options k is 1 + 6 = 7, so an extent of fewer than 2 * 7 + 12 = 26 pixels
    // gets no dimension.
    if (X2 - X1 + 1 < 2 * k + 12)
        return;
    const std::string text = Owner->GetUnitString(0, Value, 3);
    const int32_t e = static_cast<int32_t>(std::nearbyint(vcTextExtent(text).X));
    const uint32_t color = Options.LineColor, solid = 0xFFFFFFFFu;
    DrawOverlayVerLine(*Surface, X1, Y - Options.BarSize / 2, Y + Options.BarSize / 2, color, color, solid, false,
                       false);
    DrawArrow(X1 + g, Y, drLeft, Options.ArrowSize);
    // A label 40 pixels wide needs 14 + 40 + 16 + 12 = 82 pixels by default; a shorter dimension
    // gets an unbroken line and no label.
    if (X2 - X1 + 1 < 2 * k + e + 2 * Options.ArrowTextSpacing + 12) {
        DrawOverlayHorLine(*Surface, X1 + g + 1, X2 - g - 1, Y, color, color, Options.LinePattern, false, false);
    } else {
        // h is the left end of the centred label. With X1 100, X2 300 and e 40 it is 180: the line
        // runs from 109 to 172 and from 228 to 291, leaving 8 pixels on both sides of the label.
        const int32_t h = (X1 + X2 - e) / 2;
        DrawOverlayHorLine(*Surface, X1 + g + 1, h - Options.ArrowTextSpacing, Y, color, color, Options.LinePattern,
                           false, false);
        vcPushState(vcsmColor);
        vcSetTextOrientation(0);
        vcSetColor(Options.TextColor);
        vcTextOut(h, Y + Options.TextSize / 2, text);
        vcPopState();
        DrawOverlayHorLine(*Surface, h + e + Options.ArrowTextSpacing, X2 - g - 1, Y, color, color,
                           Options.LinePattern, false, false);
    }
    // DrawArrow takes no colour and paints with the current one, so the line colour is set again
    // before the second arrowhead.
    vcSetColor(color);
    DrawArrow(X2 - g, Y, drRight, Options.ArrowSize);
    DrawOverlayVerLine(*Surface, X2, Y - Options.BarSize / 2, Y + Options.BarSize / 2, color, color, solid, false,
                       false);
}

void TWorldOverlay2dDimensions::DrawVerDimension(int32_t X, int32_t Y1, int32_t Y2, double Value)
{
    const int32_t k = Options.BarArrowSpacing + Options.ArrowSize, g = k + 1;
    if (Y2 - Y1 + 1 < 2 * k + 12)
        return;
    const std::string text = Owner->GetUnitString(1, Value, 3);
    const int32_t e = static_cast<int32_t>(std::nearbyint(vcTextExtent(text).X));
    const uint32_t color = Options.LineColor, solid = 0xFFFFFFFFu;
    DrawOverlayHorLine(*Surface, X - Options.BarSize / 2, X + Options.BarSize / 2, Y1, color, color, solid, false,
                       false);
    DrawArrow(X, Y1 + g, drUp, Options.ArrowSize);
    if (Y2 - Y1 + 1 < 2 * k + e + 2 * Options.ArrowTextSpacing + 12) {
        DrawOverlayVerLine(*Surface, X, Y1 + g + 1, Y2 - g - 1, color, color, Options.LinePattern, false, false);
    } else {
        const int32_t h = (Y1 + Y2 - e) / 2;
        DrawOverlayVerLine(*Surface, X, Y1 + g + 1, h - Options.ArrowTextSpacing, color, color, Options.LinePattern,
                           false, false);
        // Text state is pushed too, so that the quarter turn ends with the label.
        vcPushState(vcsmColor | vcsmText);
        vcSetTextOrientation(std::numbers::pi / 2);
        vcSetColor(Options.TextColor);
        vcTextOut(X - Options.TextSize / 2, h, text);
        vcPopState();
        DrawOverlayVerLine(*Surface, X, h + e + Options.ArrowTextSpacing, Y2 - g - 1, color, color,
                           Options.LinePattern, false, false);
    }
    vcSetColor(color);
    DrawArrow(X, Y2 - g, drDown, Options.ArrowSize);
    DrawOverlayHorLine(*Surface, X - Options.BarSize / 2, X + Options.BarSize / 2, Y2, color, color, solid, false,
                       false);
}

void TWorldOverlay2dDimensions::DrawArrow(int32_t X, int32_t Y, TOverlayDirection Direction, int32_t Size)
{
    // X, Y is the middle of the base and the apex lies Size - 1 pixels away: for drUp and Size 6
    // the rows go from Y - 5, one pixel wide, to Y, 11 pixels wide. Size 0 draws nothing.
    for (int32_t i = 0; i < Size; ++i)
        switch (Direction) {
        case drUp: Surface->DrawHorLine(X - i, X + i, Y - Size + 1 + i, 0xFFFFFFFFu); break;
        case drDown: Surface->DrawHorLine(X - i, X + i, Y + Size - 1 - i, 0xFFFFFFFFu); break;
        case drLeft: Surface->DrawVerLine(X - Size + 1 + i, Y - i, Y + i, 0xFFFFFFFFu); break;
        case drRight: Surface->DrawVerLine(X + Size - 1 - i, Y - i, Y + i, 0xFFFFFFFFu); break;
        }
}

}  // namespace vialtro
