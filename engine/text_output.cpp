/*
 * Draws strings glyph by glyph into the surface of the current target. Each public call ends in
 * TextOutMode or vcTextOutLines, which select a changed font, find the start of the baseline,
 * build a glyph matrix and hand both to DrawString. That walks the pen along the text and sends
 * each glyph either to BlitGlyph, when it has a coverage map, or to FillGlyphOutline. Both read
 * the shared raster frame, so StartPosition, which loads it, has to run before any glyph is drawn.
 */
#include "engine/text_output.h"

#include "core/codepage.h"
#include "engine/application.h"
#include "engine/current_state.h"
#include "engine/font_manager.h"
#include "engine/immediate_2d.h"
#include "engine/pixel_combiners.h"
#include "engine/polygon_clip_2d.h"
#include "engine/raster_frame.h"
#include "engine/state_setters.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"
#include "engine/write_spans.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace polyra {

namespace {

int32_t Sign(double V) { return V > 0 ? 1 : (V < 0 ? -1 : 0); }

// The coverage byte of glyph pixel (X, Y) in the glyph's map format.
uint32_t Coverage(const vcTCharacter& C, int64_t X, int64_t Y)
{
    const uint8_t* row = C.Offset + Y * C.Pitch;
    switch (C.Key.Format) {
    // The leftmost pixel is the highest bit: X = 10 reads byte 1 and shifts it by 7 - 2 = 5.
    case vccfAlpha1: return (row[X >> 3] >> (7 - (X & 7))) & 1 ? 255 : 0;
    case vccfAlpha8Color24: return row[X * 4 + 3];
    case vccfAlpha8:
    default: return row[X];
    }
}

// The glyph's coverage at pen (PenX, PenY) rounded to whole pixels, clipped
// to the write rectangle (the current scissor within the surface).
void BlitGlyph(const vcTCharacter& C, double PenX, double PenY)
{
    const vcTRasterFrame& f = vcRasterFrame;
    // Written as a negated "less than" so that NaN is refused as well. The bound keeps the
    // conversions to int64_t below in range.
    if (!C.Offset || !f.SurfaceCombiner || !(std::fabs(PenX) < 1e15) || !(std::fabs(PenY) < 1e15))
        return;
    const int64_t px = int64_t(std::floor(PenX + 0.5)), py = int64_t(std::floor(PenY + 0.5));
    // Origin.Y is measured upwards from the baseline while surface rows count downwards, hence the
    // minus. The right and bottom edges are inclusive, so an empty black box ends before it starts
    // and leaves at the test below.
    const int64_t left = px + C.Origin.X, top = py - C.Origin.Y;
    const int64_t right = left + C.BlackBox.X - 1, bottom = top + C.BlackBox.Y - 1;
    const vcTRectanglei& w = f.WriteRect;
    const int64_t x0 = std::max<int64_t>(left, w.Left), x1 = std::min<int64_t>(right, w.Right);
    const int64_t y0 = std::max<int64_t>(top, w.Top), y1 = std::min<int64_t>(bottom, w.Bottom);
    if (x0 > x1 || y0 > y1)
        return;
    if (vcSWNotingWrites())
        vcSWNoteBox(x0, y0, x1, y1);
    const uint32_t color = vcCurrentState.Color, rgb = color & 0x00FFFFFFu, alpha = color >> 24;
    // Byte coverage blended by the source alpha, the usual case, goes row by
    // row through the combiner's coverage form.
    if (C.Key.Format == vccfAlpha8 && f.SurfaceCombiner == vcSWSurfaceCombiners[9].Pixel) {
        for (int64_t y = y0; y <= y1; ++y)
            vcSWBlendCoverage(reinterpret_cast<uint32_t*>(f.PixelBase + y * f.Pitch) + x0,
                              C.Offset + (y - top) * C.Pitch + (x0 - left), color, int32_t(x1 - x0 + 1));
        return;
    }
    for (int64_t y = y0; y <= y1; ++y) {
        auto* pixel = reinterpret_cast<uint32_t*>(f.PixelBase + y * f.Pitch) + x0;
        for (int64_t x = x0; x <= x1; ++x, ++pixel) {
            const uint32_t c = Coverage(C, x - left, y - top);
            // Zero coverage is skipped, leaving the pixel untouched whatever the combiner does.
            // Otherwise coverage scales the colour's alpha: c = 128 with alpha 255 gives 32640 >>
            // 8 = 127 in the top byte.
            if (c != 0)
                f.SurfaceCombiner(pixel, rgb | (((c * alpha) >> 8) << 24), c);
        }
    }
}

// A glyph too large for a coverage map, filled from its outline in the
// current colour at pen (PenX, PenY) rounded as for a map. Its contours are
// clipped to the write rectangle first, so a glyph of any size costs only
// its outline and the pixels it covers on the surface.
void FillGlyphOutline(vcTFontManager& Fonts, int32_t Code, const vcTMatrix2& M, double PenX, double PenY)
{
    const vcTRasterFrame& f = vcRasterFrame;
    if (!f.PixelBase || !(std::fabs(PenX) < 1e15) || !(std::fabs(PenY) < 1e15))
        return;
    std::vector<std::vector<vcTVector2>> contours;
    if (!Fonts.CharacterOutline(Code, M, 0.25, contours))
        return;
    const double px = std::floor(PenX + 0.5), py = std::floor(PenY + 0.5);
    const vcTRectanglei& w = f.WriteRect;
    // Pixels by which the clip rectangle exceeds the write rectangle, so that edges created by the
    // clipping run outside the visible area.
    constexpr double Margin = 2;
    const bool transformation = vcCurrentState.Transformation;
    vcTPolygonPattern* pattern = vcCurrentState.PolygonPattern;
    // The contour points are already surface pixels and would be transformed a second time. The
    // pattern goes as well, so that the glyph is filled in the plain colour; both settings are put
    // back after the polygon ends.
    if (transformation)
        vcSetTransformation(false);
    if (pattern)
        vcSetPolygonPattern(nullptr);
    // All contours of the glyph go into one complex polygon instead of being filled one by one, so
    // they are resolved together.
    vcBeginComplexPolygon();
    std::vector<vcTVector2> placed;
    for (const std::vector<vcTVector2>& contour : contours) {
        placed.clear();
        for (const vcTVector2& p : contour)
            placed.push_back(vcVector2(px + p.X, py - p.Y));
        const std::vector<vcTVector2> inside = vcClipPolygonToRect(placed, w.Left - Margin, w.Top - Margin,
                                                                   w.Right + 1 + Margin, w.Bottom + 1 + Margin);
        if (inside.empty())
            continue;
        vcBegin(vcpmPolygonFilled);
        for (const vcTVector2& p : inside)
            vcVertex2(p.X, p.Y);
        vcEnd();
    }
    vcEndComplexPolygon();
    if (pattern)
        vcSetPolygonPattern(pattern);
    if (transformation)
        vcSetTransformation(true);
}

// One string from the pen (PenX, PenY) in surface pixels.
void DrawString(const std::u16string& Text, double PenX, double PenY, const vcTMatrix2& M)
{
    vcTFontManager& fonts = *vcGetApplication().FontManager;
    for (char16_t code : Text) {
        vcTCharacter* c = fonts.RequestCharacter(code, M);
        // A code without a glyph is left out and takes no room.
        if (!c)
            continue;
        if (c->HasAlphaMap)
            BlitGlyph(*c, PenX, PenY);
        else if (c->Printable)
            FillGlyphOutline(fonts, code, M, PenX, PenY);
        // The pen keeps its fraction and each glyph rounds for itself, so rounding errors do not
        // add up: steps of 6.4 from 0 place glyphs at 0, 6 and 13. A glyph with neither map nor
        // outline to print still moves the pen.
        PenX += c->CellInc.X;
        PenY -= c->CellInc.Y;
        // Gives back the glyph requested above, after the last read of its fields.
        fonts.DiscardCharacter(c);
    }
}

// The box's bottom-left point in whole surface pixels; false when it is not
// a finite position or nothing can be drawn.
bool StartPosition(const vcTQuad& Quad, double& X, double& Y)
{
    X = Quad.P1.X;
    Y = Quad.P1.Y;
    if (vcCurrentState.Transformation)
        vcTransformPoint(X, Y);
    X = std::floor(X + 0.5);
    Y = std::floor(Y + 0.5);
    if (!std::isfinite(X) || !std::isfinite(Y) || std::fabs(X) > 1e9 || std::fabs(Y) > 1e9)
        return false;
    // Loads the raster frame that the test below and the glyph routines read; checking PixelBase
    // earlier would look at an older target.
    vcSWLoadTargetRegisters();
    return vcRasterFrame.PixelBase != nullptr;
}

void TextOutMode(double X, double Y, double Height, const std::string& Text, int32_t Mode)
{
    // Has to come before the box is measured and the matrix built, as both depend on the font.
    if (vcCurrentState.TextChanged)
        vcSelectTextFont();
    double px, py;
    if (!StartPosition(vcTextQuad(X, Y, Height, Text), px, py))
        return;
    DrawString(vialtro::Utf8ToUtf16(Text), px, py, vcTextGlyphMatrix(Height, Mode));
}

// The arguments are viewed, not copied. Their array lives until the caller's full expression ends,
// which covers this call.
std::optional<std::string> Formatted(std::string_view Format, std::initializer_list<vialtro::TFormatArg> Args)
{
    std::optional<std::string> text = vialtro::FormatText(Format, std::span(Args.begin(), Args.size()));
    if (!text)
        vcDebugOutput("Invalid text format");
    return text;
}

}  // namespace

vcTMatrix2 vcTextGlyphMatrix(double Height, int32_t Mode)
{
    const vcTCurrentState& st = vcCurrentState;
    const vcTVector2 s = vcTextViewportScale();
    const double fs = st.TextFontSize;
    double a, b;
    // With Height 8, font size 16 and viewport scale (2, -2), a and b are both 8 in unit 0, 0.5 in
    // unit 1 and 1 otherwise. The first two take just the direction of the axes from the viewport,
    // the last its scale too.
    switch (st.TextHeightUnits) {
    case 0:
        a = Sign(s.X) * Height;
        b = -Sign(s.Y) * Height;
        break;
    case 1:
        a = Sign(s.X) * Height / fs;
        b = -Sign(s.Y) * Height / fs;
        break;
    default:
        a = s.X * Height / fs;
        b = -s.Y * Height / fs;
        break;
    }
    const double c = std::cos(st.TextOrientation), sn = std::sin(st.TextOrientation);
    // Applied to column vectors: at a quarter turn with a = b = 1, the font's x direction (1, 0)
    // becomes (0, 1), so the text runs upwards.
    vcTMatrix2 m{{{a * c, -a * sn}, {b * sn, b * c}}};
    if (st.Transformation && Mode == 1) {
        // Times the transpose of the world matrix's upper-left 2 x 2 part.
        const vcTMatrix3x3& w = st.Matrix[1];
        const double t[2][2] = {{w[0], w[3]}, {w[1], w[4]}};
        // A separate result is needed because both entries of a row of m go into each new entry.
        // The world matrix's translation is left out here, since StartPosition has already applied
        // it to the anchor.
        vcTMatrix2 r;
        for (size_t i = 0; i < 2; ++i)
            for (size_t j = 0; j < 2; ++j)
                r[i][j] = m[i][0] * t[0][j] + m[i][1] * t[1][j];
        m = r;
    }
    // Undoes mirroring by the viewport's axes. With s = (1, 1), unit 0 and Height 10, b is -10 and
    // the glyphs would stand upside down; negating the second column makes it 10 again.
    if (st.TextAdjustment) {
        if (s.X < 0) {
            m[0][0] = -m[0][0];
            m[1][0] = -m[1][0];
        }
        if (s.Y > 0) {
            m[0][1] = -m[0][1];
            m[1][1] = -m[1][1];
        }
    }
    return m;
}

void vcTextOut(double X, double Y, const std::string& Text)
{
    TextOutMode(X, Y, vcCurrentState.TextHeight, Text, vcCurrentState.TextMode);
}

void vcTextOutAtCursor(const std::string& Text) { vcTextOut(vcCurrentState.CursorX, vcCurrentState.CursorY, Text); }

void vcTextOutHeight(double X, double Y, double Height, const std::string& Text)
{
    TextOutMode(X, Y, Height, Text, vcCurrentState.TextMode);
}

void vcTextOutF(double X, double Y, std::string_view Format, std::initializer_list<vialtro::TFormatArg> Args)
{
    if (auto text = Formatted(Format, Args))
        vcTextOut(X, Y, *text);
}

void vcTextOutAtCursorF(std::string_view Format, std::initializer_list<vialtro::TFormatArg> Args)
{
    if (auto text = Formatted(Format, Args))
        vcTextOutAtCursor(*text);
}

void vcTextOutHeightF(double X, double Y, double Height, std::string_view Format,
                      std::initializer_list<vialtro::TFormatArg> Args)
{
    if (auto text = Formatted(Format, Args))
        vcTextOutHeight(X, Y, Height, *text);
}

void vcFixedTextOutAtCursor(const std::string& Text)
{
    // Mode 0 keeps the world matrix out of the glyph matrix, while the cursor position is still
    // transformed.
    TextOutMode(vcCurrentState.CursorX, vcCurrentState.CursorY, vcCurrentState.TextHeight, Text, 0);
}

void vcFixedTextOutHeight(double X, double Y, double Height, const std::string& Text)
{
    TextOutMode(X, Y, Height, Text, 0);
}

void vcFixedTextOutHeightF(double X, double Y, double Height, std::string_view Format,
                           std::initializer_list<vialtro::TFormatArg> Args)
{
    if (auto text = Formatted(Format, Args))
        vcFixedTextOutHeight(X, Y, Height, *text);
}

void vcTextOutLines(double X, double Y, std::span<const std::string> Lines)
{
    if (vcCurrentState.TextChanged)
        vcSelectTextFont();
    const double h = vcCurrentState.TextHeight;
    double px, py;
    if (Lines.empty() || !StartPosition(vcTextLinesQuad(X, Y, h, Lines), px, py))
        return;
    const vcTMatrix2 m = vcTextGlyphMatrix(h, vcCurrentState.TextMode);
    const size_t n = Lines.size();
    for (size_t k = 0; k < n; ++k) {
        // Distance above the last baseline in font pixels: of three lines the first is 2 spacings
        // up, the last 0. Passing it through the second column of m scales it and turns it with
        // the text.
        const double d = vcTextLineSpacing * vcCurrentState.TextFontSize * double(n - 1 - k);
        DrawString(vialtro::Utf8ToUtf16(Lines[k]), px + m[0][1] * d, py - m[1][1] * d, m);
    }
}

}  // namespace polyra
