#pragma once
// The few drawing steps the start page repeats, into the current engine
// context whose world window is its pixels with y down: filled and outlined
// rectangles, a linear gradient over a rectangle, texts anchored by a corner
// of their box and their widths, the fading orange underline of a heading.
#include "engine/state.h"

#include <cstdint>
#include <string>

namespace vialtro::welcome {

struct TRgba {
    float R = 0, G = 0, B = 0, A = 1;
};

inline constexpr TRgba StartPageTextColor{0, 0, 0, 0.5f};
inline constexpr TRgba StartPageOrange{1, 0.5f, 0, 1};

// The font of the start page's texts.
inline constexpr const char* StartPageFont = "DejaVu Sans";

void FillRect(double X1, double Y1, double X2, double Y2, const TRgba& Color);
void OutlineRect(double X1, double Y1, double X2, double Y2, const TRgba& Color);
// (X1, Y1)-(X2, Y2) filled by a linear gradient from C0 at G0 to C1 at G1.
void FillRectGradient(double X1, double Y1, double X2, double Y2, double G0X, double G0Y, double G1X, double G1Y,
                      const TRgba& C0, const TRgba& C1);

// A disc of radius R about (CX, CY) filled by a linear gradient.
void FillCircleGradient(double CX, double CY, double R, double G0X, double G0Y, double G1X, double G1Y,
                        const TRgba& C0, const TRgba& C1);

struct TTextStyle {
    double Height = 8;
    bool Bold = false, Italics = false;
    polyra::vcTRectAlignment Alignment = polyra::vcalBottomLeft;
    TRgba Color = StartPageTextColor;
};

void DrawText(double X, double Y, const std::string& Text, const TTextStyle& Style);
// The width of the text in pixels at that style.
double TextWidth(const std::string& Text, const TTextStyle& Style);

// LineWidth rows of Width pixels at (X, Y), pixel n orange with alpha
// 1 - (n + 1) / Width.
void DrawFadingUnderline(int32_t X, int32_t Y, int32_t Width, int32_t LineWidth);

// A text cut to MaxWidth: while it has more than one character and is wider,
// its last character goes, until it with "..." fits; then "..." follows.
std::string EllipsizeText(const std::string& Text, double MaxWidth, const TTextStyle& Style);

}  // namespace vialtro::welcome
