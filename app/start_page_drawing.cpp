/*
 * Draws shapes and text through the engine's current context, and the heading underline by writing
 * pixels straight into that context's surface. Shapes share one corner routine, with or without a
 * gradient set around it. Drawing and measuring text share one style setup, so the width that
 * EllipsizeText compares belongs to the same font settings that DrawText uses.
 */
#include "app/start_page_drawing.h"

#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/polygon_gradient.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro::welcome {

using namespace polyra;

namespace {

void SetColor(const TRgba& C) { vcSetColor4f(C.R, C.G, C.B, C.A); }

// The corners run around the rectangle, so the same order serves a filled polygon and a closed
// outline; swapping two neighbours would make the sides cross.
void Rect(int32_t Kind, double X1, double Y1, double X2, double Y2)
{
    vcBegin(Kind);
    vcVertex2(X1, Y1);
    vcVertex2(X2, Y1);
    vcVertex2(X2, Y2);
    vcVertex2(X1, Y2);
    vcEnd();
}

// These settings go into the engine and are not put back, so measuring a text also changes the
// current text style.
void ApplyTextStyle(const TTextStyle& Style)
{
    vcSetTextFont(StartPageFont);
    vcTFontStyles styles;
    if (Style.Bold)
        styles.Include(vcfsBold);
    if (Style.Italics)
        styles.Include(vcfsItalics);
    vcSetTextFontStyles(styles);
    vcSetTextHeight(Style.Height);
    vcSetTextFontSize(static_cast<int32_t>(std::lround(Style.Height)));
    vcSetTextAlignment(Style.Alignment);
}

// UTF-8 text without its last character.
void DropLastCharacter(std::string& Text)
{
    if (Text.empty())
        return;
    size_t n = Text.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so that no partial
    // character stays behind. For a text of two 2-byte characters n goes from 3 to 2, and the
    // first two bytes remain.
    while (n > 0 && (static_cast<unsigned char>(Text[n]) & 0xC0) == 0x80)
        --n;
    Text.erase(n);
}

size_t CharacterCount(const std::string& Text)
{
    // Counts the bytes that start a character, so two 2-byte characters give 2, not 4.
    return static_cast<size_t>(
        std::count_if(Text.begin(), Text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void FillRect(double X1, double Y1, double X2, double Y2, const TRgba& Color)
{
    SetColor(Color);
    Rect(vcpmPolygonFilled, X1, Y1, X2, Y2);
}

void OutlineRect(double X1, double Y1, double X2, double Y2, const TRgba& Color)
{
    SetColor(Color);
    Rect(vcpmLineLoop, X1, Y1, X2, Y2);
}

namespace {

// Shape must finish its drawing inside the call: the gradient is a local passed by address, and it
// is unset again before the function returns.
template <class TShape>
void FillGradient(double G0X, double G0Y, double G1X, double G1Y, const TRgba& C0, const TRgba& C1, TShape Shape)
{
    vcTPolygonGradientLinear gradient;
    gradient.Points = {vcVector2(G0X, G0Y), vcVector2(G1X, G1Y)};
    gradient.ColorScale.Add(0, vcTColor4{C0.R, C0.G, C0.B, C0.A});
    gradient.ColorScale.Add(1, vcTColor4{C1.R, C1.G, C1.B, C1.A});
    vcPushState(vcsmPolygon);
    vcSetPolygonGradient(&gradient);
    vcSetColor4f(1, 1, 1, 1);
    Shape();
    vcSetPolygonGradient(nullptr);
    vcPopState();
}

}  // namespace

void FillCircleGradient(double CX, double CY, double R, double G0X, double G0Y, double G1X, double G1Y,
                        const TRgba& C0, const TRgba& C1)
{
    FillGradient(G0X, G0Y, G1X, G1Y, C0, C1, [&] {
        vcBegin(vcpmPolygonFilled);
        // The disc is a polygon of 128 corners. The loop ends at 127 because corner 128 would
        // repeat the first one.
        for (int i = 0; i < 128; ++i) {
            const double a = 2 * std::numbers::pi * i / 128;
            vcVertex2(CX + R * std::cos(a), CY + R * std::sin(a));
        }
        vcEnd();
    });
}

void FillRectGradient(double X1, double Y1, double X2, double Y2, double G0X, double G0Y, double G1X, double G1Y,
                      const TRgba& C0, const TRgba& C1)
{
    FillGradient(G0X, G0Y, G1X, G1Y, C0, C1, [&] { Rect(vcpmPolygonFilled, X1, Y1, X2, Y2); });
}

void DrawText(double X, double Y, const std::string& Text, const TTextStyle& Style)
{
    if (Text.empty())
        return;
    ApplyTextStyle(Style);
    SetColor(Style.Color);
    vcTextOut(X, Y, Text);
}

double TextWidth(const std::string& Text, const TTextStyle& Style)
{
    if (Text.empty())
        return 0;
    ApplyTextStyle(Style);
    return std::fabs(vcTextExtent(Text).X);
}

void DrawFadingUnderline(int32_t X, int32_t Y, int32_t Width, int32_t LineWidth)
{
    if (Width <= 0)
        return;
    vcTContext* context = vcGetContext();
    if (!context || !context->Surface)
        return;
    vcTSurface& s = *context->Surface;
    for (int32_t row = 0; row < LineWidth; ++row) {
        const int32_t y = Y + row;
        if (y < 0 || y >= s.Height)
            continue;
        // Clipping is done pixel by pixel, so a line that starts left of the surface keeps the
        // fade of its full width.
        for (int32_t n = 0; n < Width; ++n) {
            const int32_t x = X + n;
            if (x < 0 || x >= s.Width)
                continue;
            // The last pixel is fully transparent: a Width of 4 gives alphas of 191, 128, 64 and
            // 0.
            const double a = 1 - static_cast<double>(n + 1) / Width;
            const auto alpha = static_cast<uint32_t>(std::lround(a * 255));
            // Orange (1, 0.5, 0) over the pixel by the alpha.
            const uint32_t d = s.GetPixel(x, y);
            // The channels are mixed as signed numbers because the difference is negative where
            // the pixel is brighter than the orange. With alpha 128 a blue of 255 becomes 255 +
            // (-32640 >> 8) = 127.
            auto mix = [alpha](uint32_t dst, int src) {
                const int d0 = static_cast<int>(dst);
                return static_cast<uint32_t>(d0 + (((src - d0) * static_cast<int>(alpha)) >> 8));
            };
            const uint32_t r = mix((d >> 16) & 0xFF, 255), g = mix((d >> 8) & 0xFF, 128), b = mix(d & 0xFF, 0);
            // The top byte of the pixel is kept as it was.
            s.SetPixel(x, y, (d & 0xFF000000u) | (r << 16) | (g << 8) | b);
        }
    }
}

std::string EllipsizeText(const std::string& Text, double MaxWidth, const TTextStyle& Style)
{
    if (CharacterCount(Text) <= 1 || TextWidth(Text, Style) <= MaxWidth)
        return Text;
    std::string t = Text;
    // The dots are measured together with the text. If every character and dot were 10 wide, eight
    // characters at a MaxWidth of 50 would be cut to two plus the dots. At least one character
    // stays, so the result can still be wider than a very small MaxWidth.
    while (CharacterCount(t) > 1 && TextWidth(t + "...", Style) > MaxWidth)
        DropLastCharacter(t);
    return t + "...";
}

}  // namespace vialtro::welcome
