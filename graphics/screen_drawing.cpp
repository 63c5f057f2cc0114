/*
 * Draws markers, flags, labels, arrows, arcs and hatched point lists through the polyra
 * immediate-mode calls. Marks of a fixed screen size are made in two ways: either ScreenOf gives
 * the pixel position and the transformation is switched off while drawing, or the drawing stays in
 * world coordinates and takes its lengths from PixelsX and PixelsY. Some arc helpers only emit
 * vertices, so their caller must open and close the primitive around them, while others append to
 * a point list that is drawn later. The DPI scale, screen font settings and DemonstrationRendering
 * are globals read at draw time.
 */
#include "graphics/screen_drawing.h"

#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "core/codepage.h"
#include "engine/colors.h"
#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/square_marks.h"
#include "engine/polygon_pattern.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/vector_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vialtro {

double CurrentDPIScale = 1.0;
bool DemonstrationRendering = false;
std::string ScreenFontName = "Arial";
int32_t ScreenFontHeight = 8;
int32_t DisplayedCoordinateDecimals = 2;

namespace {

constexpr double Rad = M_PI / 180;

// Slot Index - 1 belongs to marker image Index. A slot is null until LoadMarkerImages fills it and
// again after FreeMarkerImages, and Image then draws nothing.
std::array<std::unique_ptr<polyra::vcTImage>, 3> GMarkerImages;
// While this is empty, DrawVectorText takes its glyphs from the engine's vector font instead.
TVectorGlyphSource GVectorGlyphs;

// A length of n screen pixels in world units along x and along y.
double PixelsX(double n) { return polyra::vcInverseTransformDistance(n, 0); }
double PixelsY(double n) { return polyra::vcInverseTransformDistance(0, n); }

void SetYellow() { polyra::vcSetColor4f(1, 1, 0, 1); }

// The screen position of a world point.
void ScreenOf(double X, double Y, double& px, double& py)
{
    px = polyra::vcTransformX(X, Y);
    py = polyra::vcTransformY(X, Y);
}

// The marker shapes in screen pixels about (px, py).
void Square(double px, double py, double h) { polyra::vcSquareOutline(px, py, h); }

void Plus(double px, double py, double h)
{
    polyra::vcLine(px - h, py, px + h, py);
    polyra::vcLine(px, py - h, px, py + h);
}

void Vertices(int32_t kind, std::initializer_list<std::pair<double, double>> points, double px, double py)
{
    polyra::vcBegin(kind);
    for (const auto& [dx, dy] : points)
        polyra::vcVertex2(px + dx, py + dy);
    polyra::vcEnd();
}

void Image(int32_t index, double px, double py, double offset)
{
    if (const polyra::vcTImage* image = MarkerImage(index))
        polyra::vcDrawImage(px + offset, py + offset, *image);
}

// The screen text state shared by DrawScreenText and DrawTextAt.
void ScreenTextState(polyra::vcTFontStyles Styles)
{
    polyra::vcSetTextFont(ScreenFontName);
    polyra::vcSetTextFontStyles(Styles);
    polyra::vcSetTextHeightUnits(1);
    polyra::vcSetTextHeight(ScreenFontHeight);
}

// UTF-8 to code points, one for every byte that does not start a valid
// sequence.
std::u32string CodePoints(const std::string& text)
{
    std::u32string out;
    const std::u16string u16 = Utf8ToUtf16(ValidUtf8(text));
    for (size_t i = 0; i < u16.size(); ++i) {
        char32_t c = u16[i];
        // Joins a surrogate pair into one code point and skips its second half. For example D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The length test keeps the read of
        // u16[i + 1] inside the string.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u16.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u16[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

// a brought into [0, 2 pi) or raised by whole turns while negative, with a
// jump instead of a long loop; false for values that are not finite.
bool RaiseNonNegative(double& a)
{
    if (!std::isfinite(a))
        return false;
    // Adds the smallest number of whole turns that reaches zero: for -7, ceil(7 / 6.283) is 2,
    // giving about 5.566. Values that are already non-negative are left alone, even above one
    // turn.
    if (a < 0)
        a += 2 * M_PI * std::ceil(-a / (2 * M_PI));
    // Rounding in the product can leave a tiny negative remainder, which one more turn lifts above
    // zero.
    if (a < 0)
        a += 2 * M_PI;
    return true;
}

}  // namespace

// ---- marker images ----

void LoadMarkerImages()
{
    struct TSpec {
        int32_t Size;
        uint32_t Dark, Light;
        double Divisor;
    };
    // Each divisor is 2 * (Size - 1), the largest x + y in the image, so the blend runs from 0 in
    // one corner to exactly 1 in the opposite one: 8 + 8 = 16 for size 9, 6 + 6 = 12 for size 7. A
    // changed size needs a changed divisor.
    const TSpec specs[3] = {{9, 0x0C6AA4, 0x84C6EC, 16}, {9, 0xA40A6C, 0xEC86C4, 16}, {7, 0xFC6A04, 0xFCC214, 12}};
    for (size_t i = 0; i < 3; ++i) {
        const TSpec& s = specs[i];
        polyra::vcTSurface* surface = polyra::vcCreateImage(GMarkerImages[i], s.Size, s.Size);
        for (int32_t row = 0; row < s.Size; ++row) {
            const int32_t y = s.Size - 1 - row;  // from the bottom
            for (int32_t x = 0; x < s.Size; ++x) {
                // The 0xFF000000 part makes both end colours opaque. The pixel is written as four
                // bytes, so the surface must have 32-bit pixels.
                const uint32_t c = polyra::vcARGBLerp(0xFF000000u | s.Dark, 0xFF000000u | s.Light, (x + y) / s.Divisor);
                std::memcpy(surface->GetPixelOffset(x, row), &c, 4);
            }
        }
    }
}

void FreeMarkerImages()
{
    for (auto& image : GMarkerImages)
        image.reset();
}

const polyra::vcTImage* MarkerImage(int32_t Index)
{
    // Indices start at 1. Anything outside 1 to 3 gives null, as does a slot that is not loaded,
    // so callers have to test the result.
    return Index >= 1 && Index <= 3 ? GMarkerImages[static_cast<size_t>(Index - 1)].get() : nullptr;
}

void SetVectorGlyphSource(TVectorGlyphSource Source) { GVectorGlyphs = std::move(Source); }

// ---- markers ----

void DrawScreenSquare(double PX, double PY, double H) { Square(PX, PY, H); }

namespace {

// Draws a marker at the world point (X, Y) with Draw(px, py, s), given its
// screen position and the DPI scale, the transformation off and the point
// size of the markers set. Markers draw solid lines; the line state is kept
// and given back only when they change it, which a solid line already in
// place does not (a view draws thousands of markers a frame).
template <class F>
void MarkerAt(double X, double Y, F Draw)
{
    const double s = CurrentDPIScale;
    const polyra::vcTLinePattern& pattern = polyra::vcCurrentState.LinePattern;
    // Solid means a plain pattern with every bit set and no pattern count. The push below and the
    // pop at the end both depend on this one value, which keeps the state stack balanced; it must
    // not be computed again after the pattern was changed.
    const bool solid = !pattern.Composite && pattern.Pattern == 0xFFFFFFFFu && pattern.Count == 0;
    if (!solid) {
        polyra::vcPushState(polyra::vcsmLine);
        polyra::vcSetLinePatternIndex(0xFFFFFFFFu);
    }
    polyra::vcSetTransformation(false);
    double px, py;
    ScreenOf(X, Y, px, py);
    polyra::vcSetPointSize(2 * s);
    Draw(px, py, s);
    // The transformation is switched on here, not put back to an earlier value, so markers are
    // meant to be drawn while it is on.
    polyra::vcSetTransformation(true);
    if (!solid)
        polyra::vcPopState();
}

// The marker of Kind at the screen point (px, py).
void PointMarkerAt(double px, double py, double s, int32_t Kind)
{
    using namespace polyra;
    // Sizes multiplied by s follow the DPI scale, while the images keep their pixel size. Their
    // offsets centre them: -4 puts the middle pixel of a 9 pixel image on the point, and -3 does
    // so for the 7 pixel one. Kinds that set no colour use the caller's current colour, and a kind
    // without a case draws nothing.
    switch (Kind) {
    case 0:
    case 6:
    case 150: Image(2, px, py, -4); break;
    case 1: Vertices(vcpmPoints, {{0, 0}, {s, 0}, {s, s}, {0, s}}, px, py); break;
    case 2: Plus(px, py, 4 * s); break;
    case 3: Image(1, px, py, -4); break;
    case 4: Square(px, py, 2 * s); break;
    case 5: Vertices(vcpmLineStrip, {{-2 * s, 0}, {0, -2 * s}, {2 * s, 0}, {0, 2 * s}, {-2 * s, 0}}, px, py); break;
    case 7:
    case 8: Image(3, px, py, -3); break;
    case 9:
        vcSetColor4f(0, 1, 0, 1);
        Vertices(vcpmPoints, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, px, py);
        break;
    case 10: vcLine(px, py, px, py + 5 * s); break;
    case 11: Vertices(vcpmPolygon, {{-4 * s, 0}, {0, -4 * s}, {4 * s, 0}, {0, 4 * s}}, px, py); break;
    case 12:
        vcLine(px - 6 * s, py + 6 * s, px + 6 * s, py - 6 * s);
        vcLine(px - 6 * s, py - 6 * s, px + 6 * s, py + 6 * s);
        break;
    case 13: vcPoint(px, py); break;
    case 14: vcSquareFilled(px, py, 2 * s); break;
    case 16:
        SetYellow();
        Vertices(vcpmLines, {{-3 * s, -3 * s}, {3 * s, 3 * s}, {3 * s, -3 * s}, {-3 * s, 3 * s}}, px, py);
        break;
    case 17:
        SetYellow();
        Vertices(vcpmLineLoop, {{-5 * s, 5 * s}, {5 * s, 5 * s}, {0, -5 * s}}, px, py);
        break;
    case 18:
        vcSetColor4f(0.1f, 0.3f, 0.6f, 0.5f);
        vcRoundRectOutline(px - 10 * s, py - 10 * s, px + 10 * s, py + 10 * s, 3);
        vcRoundRectFilled(px - 10 * s, py - 10 * s, px + 10 * s, py + 10 * s, 3);
        vcSetColor4f(1, 1, 1, 1);
        Vertices(vcpmLines,
                 {{-7 * s, -5 * s}, {7 * s, -5 * s}, {-7 * s, 0}, {7 * s, 0}, {-7 * s, 5 * s}, {7 * s, 5 * s}}, px,
                 py);
        break;
    case 151:
    case 156:
    case 158:
    case 159:
    case 161:
        SetYellow();
        Plus(px, py, 4 * s);
        break;
    case 152:
    case 155:
    case 157:
    case 162:
        SetYellow();
        Square(px, py, 3 * s);
        break;
    case 153:
    case 500:
    case 501:
        SetYellow();
        Square(px, py, 2 * s);
        break;
    case 154:
        SetYellow();
        Square(px, py, 3 * s);
        Plus(px, py, 4 * s);
        break;
    case 502:
        SetYellow();
        Vertices(vcpmLineStrip, {{0, -5 * s}, {0, 0}, {5 * s, 0}}, px, py);
        break;
    default: break;
    }
}

}  // namespace

void DrawSquareMarker(double X, double Y)
{
    MarkerAt(X, Y, [](double px, double py, double s) { polyra::vcSquareMark(px, py, 2 * s); });
}

void DrawPointMarker(double X, double Y, int32_t Kind)
{
    MarkerAt(X, Y, [Kind](double px, double py, double s) { PointMarkerAt(px, py, s, Kind); });
}

void DrawCircleCrossMark(double X, double Y)
{
    // Everything is pushed because the transformation and drawing state change below. The sizes
    // here are plain pixels and do not follow CurrentDPIScale, unlike those of the point markers.
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetTransformation(false);
    double px, py;
    ScreenOf(X, Y, px, py);
    polyra::vcCircleOutline(px, py, 5);
    polyra::vcLine(px - 2, py - 2, px + 2, py + 2);
    polyra::vcLine(px - 2, py + 2, px + 2, py - 2);
    polyra::vcSetTransformation(true);
    polyra::vcPopState();
}

void DrawPlusMark(double X, double Y)
{
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetTransformation(false);
    double px, py;
    ScreenOf(X, Y, px, py);
    polyra::vcSetPointSize(2);
    Plus(px, py, 7);
    polyra::vcSetTransformation(true);
    polyra::vcPopState();
}

// ---- flags ----

namespace {

// Returns false and leaves color untouched for a kind that has no flag, which makes both callers
// draw nothing. Kind 7 has a different colour when stacked, and kind 8 exists only in the
// unstacked form.
bool KindFlagColor(int32_t Kind, bool stacked, uint32_t& color)
{
    static constexpr uint32_t colors[] = {0xA8A8A8, 0xA85400, 0x5454FC, 0x00A8A8, 0x54FCFC};
    if (Kind >= 1 && Kind <= 5)
        color = colors[Kind - 1];
    else if (Kind == 6)
        color = 0xFF0000;
    else if (Kind == 7)
        color = stacked ? 0x00A800 : 0xFF0000;
    else if (Kind == 8 && !stacked)
        color = 0xFC5454;
    else
        return false;
    return true;
}

}  // namespace

void DrawKindFlag(double X, double Y, int32_t Kind, int32_t Side)
{
    uint32_t color;
    if (!KindFlagColor(Kind, false, color))
        return;
    const double s = CurrentDPIScale;
    SetColorRGB(color, 1);
    // The lengths are converted to world units before drawing because the flag is drawn with the
    // transformation on. That keeps the staff 25 pixels high (times the DPI scale) at any zoom.
    const double x5 = PixelsX(5 * s), y15 = PixelsY(15 * s), y20 = PixelsY(20 * s), y25 = PixelsY(25 * s);
    polyra::vcMoveTo(X, Y);
    polyra::vcLineTo(X, Y + y25);
    // Kind 8 has a closed diamond between 15 and 25 pixels up the staff, reaching to both sides,
    // so Side plays no part in it.
    if (Kind == 8) {
        polyra::vcLineTo(X - x5, Y + y20);
        polyra::vcLineTo(X, Y + y15);
        polyra::vcLineTo(X + x5, Y + y20);
        polyra::vcLineTo(X, Y + y25);
        return;
    }
    int32_t side = Side;
    // Kind 6 carries its flag on the opposite side: 3 - 1 = 2 and 3 - 2 = 1. Other values of Side
    // pass unchanged and leave a bare staff.
    if (Kind == 6 && (side == 1 || side == 2))
        side = 3 - side;
    if (side == 1) {
        polyra::vcLineTo(X + x5, Y + y20);
        polyra::vcLineTo(X, Y + y15);
    } else if (side == 2) {
        polyra::vcLineTo(X - x5, Y + y20);
        polyra::vcLineTo(X, Y + y15);
    }
}

void DrawStackedKindFlag(double X, double Y, int32_t Kind, int32_t Index)
{
    uint32_t color;
    if (!KindFlagColor(Kind, true, color))
        return;
    const double s = CurrentDPIScale;
    SetColorRGB(color, 1);
    const double x5 = PixelsX(5 * s);
    double b;
    // Only the lowest flag draws the staff, 15 pixels high, with its diamond on top. Higher
    // indices draw just their diamond, so a stack needs its index 0 drawn as well.
    if (Index <= 0) {
        b = Y + PixelsY(15 * s);
        polyra::vcMoveTo(X, Y);
        polyra::vcLineTo(X, b);
    } else {
        // Each diamond is 10 pixels high and the bases are 10 apart, so they touch: index 0 covers
        // 15 to 25 pixels, index 1 covers 25 to 35 and index 2 covers 35 to 45, all times the DPI
        // scale.
        b = Y + PixelsY((15 + Index * 10) * s);
        polyra::vcMoveTo(X, b);
    }
    const double y5 = PixelsY(5 * s), y10 = PixelsY(10 * s);
    polyra::vcMoveTo(X, b);
    polyra::vcLineTo(X - x5, b + y5);
    polyra::vcLineTo(X, b + y10);
    polyra::vcLineTo(X + x5, b + y5);
    polyra::vcLineTo(X, b);
}

void DrawVertexFlag(double X, double Y, bool Right)
{
    const double s = CurrentDPIScale;
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcMoveTo(X, Y);
    polyra::vcLineTo(X, Y + PixelsY(30 * s));
    polyra::vcLineTo(X + (Right ? 1 : -1) * PixelsX(5 * s), Y + PixelsY(25 * s));
    polyra::vcLineTo(X, Y + PixelsY(20 * s));
    polyra::vcPopState();
}

void DrawStaffMark(double X, double Y, int32_t Flags)
{
    const double s = CurrentDPIScale;
    SetColorRGB(0xFCFC54, 1);
    const double x5 = PixelsX(5 * s);
    polyra::vcMoveTo(X, Y);
    polyra::vcLineTo(X, Y + PixelsY(40 * s));
    // The flag bits are independent: 1 adds a level bar across the staff at 35 pixels, 2 a slanted
    // stroke from 40 down to 30, and 3 adds both.
    if (Flags & 1) {
        polyra::vcMoveTo(X - x5, Y + PixelsY(35 * s));
        polyra::vcLineTo(X + x5, Y + PixelsY(35 * s));
    }
    if (Flags & 2) {
        polyra::vcMoveTo(X + x5, Y + PixelsY(40 * s));
        polyra::vcLineTo(X - x5, Y + PixelsY(30 * s));
    }
}

void DrawLevelMark(double X, double Y)
{
    polyra::vcPushState(polyra::vcsmLine | polyra::vcsmText);
    SetColorRGB(0xFF0000, 1);
    const double x4 = PixelsX(4), x8 = PixelsX(8), x16 = PixelsX(16), y8 = PixelsY(8), y15 = PixelsY(15);
    polyra::vcLine(X - x8, Y, X + x8, Y);
    polyra::vcMoveTo(X, Y);
    polyra::vcLineTo(X - x4, Y + y8);
    polyra::vcLineTo(X + x4, Y + y8);
    polyra::vcLineTo(X, Y);
    polyra::vcLineTo(X, Y + y15);
    polyra::vcLineTo(X + x16, Y + y15);
    char buf[64];
    // The clamp keeps a negative setting away from printf, which would treat it as no precision
    // and print six decimals. With two decimals a Y of 12.5 is labelled " 12.50m". A number too
    // long for the buffer is cut off, not written past its end.
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(DisplayedCoordinateDecimals, 0, 12), Y);
    DrawTextAt(X + x16, Y + y15, std::string(" ") + buf + "m", polyra::vcalMiddleLeft, 2, 0, polyra::vcTFontStyles{});
    polyra::vcPopState();
}

void DrawLeaderLabel(double X, double Y, const std::string& Text, double R, double G, double B, int32_t DirY,
                     int32_t DirX)
{
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetColor4f(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B), 1);
    const double dx = PixelsX(20), dy = PixelsY(20);
    // The leader runs diagonally for 20 pixels and then level for 10 more. With DirX -1 and DirY 1
    // it bends 20 pixels left and 20 up, and the text is attached 30 pixels left. With DirX 0 the
    // level part has no length.
    const double ex = X + DirX * dx, ey = Y + DirY * dy, tx = X + 1.5 * DirX * dx;
    polyra::vcLine(X, Y, ex, ey);
    polyra::vcLine(ex, ey, tx, ey);
    // The text is aligned by the side it lies on, so it runs away from the leader and does not
    // cover it.
    DrawTextAt(tx, ey, Text, DirX < 0 ? polyra::vcalMiddleRight : polyra::vcalMiddleLeft, 3, 0,
               polyra::vcTFontStyles{});
    polyra::vcPopState();
}

void DrawRotatedAxesMark(double CX, double CY, double X, double Y, double Angle)
{
    const double a = -Angle * Rad, ca = std::cos(a), sa = std::sin(a);
    // Rotates a point about (CX, CY), not about the mark's own position, by -Angle degrees. The
    // mark is laid out unrotated around (X, Y), and each of its points goes through P before being
    // drawn.
    auto P = [&](double px, double py, double& x, double& y) {
        x = CX + (px - CX) * ca - (py - CY) * sa;
        y = CY + (px - CX) * sa + (py - CY) * ca;
    };
    const double r = PixelsX(10);
    auto lx = [](double n) { return PixelsX(n); };
    auto ly = [](double n) { return PixelsY(n); };
    double x0, y0;
    P(X, Y, x0, y0);
    // A quarter circle of 10 pixels radius. Its angles are turned by the same -Angle as the
    // points, so its ends still meet the arrow heads drawn below.
    polyra::vcArc(x0, y0, r, -Angle * Rad, (90 - Angle) * Rad, true);
    // Draws one arrow head: two lines from the tip (hx, hy) to its barbs. The two calls put a head
    // at each end of the quarter arc, at 10 pixels up and 10 pixels along x.
    auto strokes = [&](double hx, double hy, double ax, double ay, double bx, double by) {
        double h1, h2, p1, p2, q1, q2;
        P(hx, hy, h1, h2);
        P(ax, ay, p1, p2);
        P(bx, by, q1, q2);
        polyra::vcLine(h1, h2, p1, p2);
        polyra::vcLine(h1, h2, q1, q2);
    };
    strokes(X, Y + ly(10), X + lx(5), Y + ly(13), X + lx(3), Y + ly(5));
    strokes(X + lx(10), Y, X + lx(13), Y + ly(5), X + lx(5), Y + ly(3));
}

void DrawArrowSymbol(double X, double Y, double Angle, double Length, double Width, int32_t Anchor)
{
    static constexpr std::array<std::pair<double, double>, 7> outline = {
        {{28, 7}, {13, 7}, {13, 12}, {0, 0}, {13, -12}, {13, -7}, {28, -7}}};
    polyra::vcPushMatrix();
    polyra::vcTranslate(X, Y);
    polyra::vcRotate(Angle * Rad);
    // The outline is 28 long and 24 wide (from -12 to 12), so these factors bring it to Length and
    // Width. A Length of 56 and a Width of 12 give the factors 2 and 0.5.
    polyra::vcScale(Length / 28, Width / 24);
    // Given after the scale, the shift counts in outline units: the whole 28 for anchor 1 puts the
    // tail end on the point, and half of it, 14, the middle. Any other anchor leaves the tip
    // there.
    if (Anchor == 1)
        polyra::vcTranslate(-28, 0);
    else if (Anchor == 2)
        polyra::vcTranslate(-14, 0);
    for (int32_t kind : {polyra::vcpmPolygonFilled, polyra::vcpmPolygonOutline}) {
        polyra::vcBegin(kind);
        for (const auto& [u, v] : outline)
            polyra::vcVertex2(u, v);
        polyra::vcEnd();
    }
    polyra::vcPopMatrix();
}

void DrawCurvedArrow(double X, double Y, double Angle, double Radius)
{
    static constexpr std::array<std::pair<double, double>, 19> outline = {
        {{0, 0},         {1.339, 0},     {2.679, 0},     {4.018, 0},     {5.357, 0},
         {5.357, -0.312}, {6.518, -0.125}, {7.679, 0.063}, {8.84, 0.25},   {10, 0.438},
         {8.84, 0.625},  {7.679, 0.813}, {6.518, 1},     {5.357, 1.188}, {5.357, 0.876},
         {4.018, 0.875}, {2.679, 0.875}, {1.34, 0.875},  {0, 0.875}}};
    const double r = std::fabs(Radius);
    std::array<std::pair<double, double>, 19> mapped{};
    // Bends the straight outline around a circle that passes through the origin. The outline is
    // first centred, x running from 5 to -5; x then sets the angle and the height is added to the
    // radius. With Radius 5 the tip (10, 0.438) becomes x = -5 at height 0, an angle of 135
    // degrees, and lands at about (-3.54, -1.46). A negative Radius puts the centre on the other
    // side, so the arrow bends the other way.
    for (size_t i = 0; i < outline.size(); ++i) {
        const double px = 5 - outline[i].first, py = 0.438 - outline[i].second;
        const double phi = std::atan2(Radius, px);
        mapped[i] = {(r + py) * std::cos(phi), -Radius + (r + py) * std::sin(phi)};
    }
    polyra::vcPushMatrix();
    polyra::vcTranslate(X, Y);
    polyra::vcRotate(Angle * Rad);
    for (int32_t kind : {polyra::vcpmPolygonFilled, polyra::vcpmPolygonOutline}) {
        polyra::vcBegin(kind);
        for (const auto& [u, v] : mapped)
            polyra::vcVertex2(u, v);
        polyra::vcEnd();
    }
    polyra::vcPopMatrix();
}

// ---- texts ----

void DrawVectorText(double X, double Y, double Size, const std::string& Text, bool FlipY)
{
    // A factor of -1 mirrors the glyphs about the baseline Y. DrawScreenText and DrawTextAt ask
    // for this because they draw with the transformation off.
    const double f = FlipY ? -1 : 1;
    double advance = 0;
    const auto outline = [&](const polyra::vcTVector2* V, size_t N) {
        polyra::vcBegin(polyra::vcpmLineLoop);
        for (size_t i = 0; i < N; ++i)
            polyra::vcVertex2(X + advance + Size * V[i].X, Y + Size * f * V[i].Y);
        polyra::vcEnd();
    };
    for (char32_t c : CodePoints(Text)) {
        if (GVectorGlyphs) {
            const TVectorGlyph* glyph = GVectorGlyphs(c);
            // A character the source does not know is dropped without advancing, so the next glyph
            // closes the gap.
            if (!glyph)
                continue;
            for (const auto& contour : glyph->Contours)
                outline(contour.data(), contour.size());
            advance += Size * glyph->CellIncrement;
            continue;
        }
        // The engine's vector font: a flattened contour ends on its start
        // again, which the loop closes by itself.
        const polyra::TVectorGlyph* glyph = polyra::vcGetVectorGlyph(int32_t(c));
        for (const polyra::TVectorGlyphContour& contour : glyph->Contours)
            outline(contour.Vertices.data(), contour.Vertices.size() > 1 ? contour.Vertices.size() - 1 : 0);
        advance += Size * glyph->CellIncX;
    }
}

void DrawScreenText(double X, double Y, const std::string& Text, polyra::vcTFontStyles Styles)
{
    polyra::vcSetTransformation(false);
    // The alignment is not set here, so the text uses whichever one is current, unlike in
    // DrawTextAt. The font settings made by this call also stay in place afterwards.
    ScreenTextState(Styles);
    polyra::vcSetTextDisplacement(0);
    polyra::vcSetTextOrientation(0);
    double px, py;
    ScreenOf(X, Y, px, py);
    if (DemonstrationRendering)
        DrawVectorText(px, py, ScreenFontHeight / 32.0, Text, true);
    else
        polyra::vcTextOut(px, py, Text);
    polyra::vcSetTransformation(true);
}

void DrawTextAt(double X, double Y, const std::string& Text, polyra::vcTRectAlignment Alignment, double Displacement,
                double Angle, polyra::vcTFontStyles Styles)
{
    polyra::vcSetTransformation(false);
    ScreenTextState(Styles);
    polyra::vcSetTextAlignment(Alignment);
    polyra::vcSetTextDisplacementUnits(1);
    polyra::vcSetTextDisplacement(Displacement);
    polyra::vcSetTextDisplacementMode(0);
    polyra::vcSetTextOrientation(Angle * M_PI / 180);
    double px, py;
    ScreenOf(X, Y, px, py);
    if (DemonstrationRendering) {
        // The alignment value is read as a cell of a 3 by 3 grid: the remainder is the column and
        // the quotient the row. Value 5 gives column 2 and row 1, so the text moves left by
        // Displacement and not vertically. The middle column and row cause no shift. Reordering
        // the engine's alignment values would break this.
        const int32_t a = static_cast<int32_t>(Alignment), column = a % 3, row = a / 3;
        if (column == 0)
            px += Displacement;
        else if (column == 2)
            px -= Displacement;
        if (row == 0)
            py += Displacement;
        else if (row == 2)
            py -= Displacement;
        DrawVectorText(px, py, ScreenFontHeight / 32.0, Text, true);
    } else {
        polyra::vcTextOut(px, py, Text);
    }
    polyra::vcSetTransformation(true);
}

void DrawWorldTextAt(double X, double Y, const std::string& Text, double Height, polyra::vcTRectAlignment Alignment,
                     double Displacement, double Angle, const std::string& FontName, polyra::vcTFontStyles Styles)
{
    // The transformation stays on and the world position goes directly to the text output. None of
    // the text settings is restored, so a caller that needs the old ones has to push the state
    // first.
    polyra::vcSetTextFont(FontName);
    polyra::vcSetTextFontStyles(Styles);
    polyra::vcSetTextHeightUnits(2);
    polyra::vcSetTextHeight(Height);
    polyra::vcSetTextAlignment(Alignment);
    polyra::vcSetTextDisplacementUnits(2);
    polyra::vcSetTextDisplacement(Displacement);
    polyra::vcSetTextDisplacementMode(0);
    polyra::vcSetTextOrientation(Angle * M_PI / 180);
    polyra::vcSetTextMode(1);
    polyra::vcTextOut(X, Y, Text);
}

void DrawWorldTextHeight(double X, double Y, const std::string& Text, double Height)
{
    // Font, styles and alignment are those already current; only the units and the height are
    // given here.
    polyra::vcSetTextHeightUnits(2);
    polyra::vcTextOutHeight(X, Y, Height, Text);
}

// ---- arcs ----

void DrawEllipticArcDeg(double CX, double CY, double RX, double RY, double Rotation, double Start, double End)
{
    polyra::vcEllipticArc(CX, CY, RX, RY, Rotation * Rad, Start * Rad, End * Rad, true);
}

void ArcVertices(double CX, double CY, double R, double Start, double End, int32_t Direction, double PixelRadius,
                 std::vector<TRealPoint>& Out)
{
    if (!std::isfinite(Start) || !std::isfinite(End) || !std::isfinite(R))
        return;
    if (Start < 0 || Start >= 360) {
        Start = std::fmod(Start, 360.0);
        if (Start < 0)
            Start += 360;
        // Adding 360 to a tiny negative remainder such as -1e-20 rounds to exactly 360, which has
        // to count as 0 to keep Start below 360.
        if (Start >= 360)
            Start = 0;
    }
    // Brings End to or above Start, so that 350 to 10 becomes 350 to 370. Usual angles need only a
    // few exact additions; the division after the loop handles values that are far off in one
    // jump.
    for (int i = 0; i < 8 && End < Start; ++i)
        End += 360;
    if (End < Start)
        End += 360 * std::ceil((Start - End) / 360);
    // The small tolerance keeps a full circle from 0 to 360 whole despite rounding, while 0 to 720
    // is reduced to 0 to 360.
    for (int i = 0; i < 8 && End - Start > 360.000001; ++i)
        End -= 360;
    if (End - Start > 360.000001)
        End -= 360 * std::ceil((End - Start - 360.000001) / 360);
    const double L = std::fabs(PixelRadius);
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(L <= 2147483647.0))
        return;
    // Segments for a full turn, growing with the radius in pixels up to 400. A radius of 100
    // pixels gives 100 / 5 + 10 = 30, and a quarter arc then gets 7.5, rounded to 8 segments and 9
    // points. At least two segments are made, even for an empty sweep.
    const double full = std::min(std::nearbyint(L / 5 + 10), 400.0);
    const int32_t n = std::max(2, static_cast<int32_t>(std::nearbyint(full * (End - Start) / 360)));
    const double step = Direction * (End - Start) * M_PI / (n * 180.0);
    // With a negative Direction the points run from End back to Start; the arc covered stays the
    // same.
    const double first = (step >= 0 ? Start : End) * Rad;
    for (int32_t i = 0; i <= n; ++i) {
        const double t = first + i * step;
        Out.push_back({CX + R * std::cos(t), CY + R * std::sin(t)});
    }
}

void AddArcVertices(double CX, double CY, double R, double Start, double End, int32_t Direction)
{
    // The buffer is kept between calls to save allocations. It must be cleared first because
    // ArcVertices appends. The vertices go into a primitive the caller has already begun.
    static thread_local std::vector<TRealPoint> points;
    points.clear();
    ArcVertices(CX, CY, R, Start, End, Direction, polyra::vcTransformDistance(R, 0), points);
    for (const TRealPoint& p : points)
        polyra::vcVertex2(p.xi, p.yi);
}

double ArcAngleStep(double R, double A1, double A2)
{
    double step = 2 * (A2 - A1);
    if (!std::isfinite(step) || !std::isfinite(R))
        return 0;
    // At most 1100 halvings take any finite step below the smallest double.
    for (int i = 0; i < 1100; ++i) {
        // The distance in pixels between the arc and its chord at the middle of one step; the step
        // is halved until this is at most half a pixel. For a quarter arc of 100 pixels radius the
        // step begins at pi, and the distances are 100, 29.3, 7.6, 1.9 and 0.48, so pi / 16 is
        // returned.
        const double chord = std::fabs(polyra::vcTransformDistance(R - R * std::cos(step / 2), 0));
        if (chord <= 0.5)
            return step;
        step /= 2;
    }
    // Zero means no usable step, and DrawArcBetweenAngles then emits nothing.
    return 0;
}

void DrawArcBetweenAngles(double CX, double CY, double R, double A1, double A2, bool CounterClockwise)
{
    // A clockwise arc from A1 to A2 is the counter-clockwise arc from A2 to A1, so the rest
    // handles one direction only. The vertices of a clockwise arc therefore come in reverse order.
    if (!CounterClockwise)
        std::swap(A1, A2);
    if (!RaiseNonNegative(A1) || !RaiseNonNegative(A2))
        return;
    for (int i = 0; i < 8 && A1 > A2; ++i)
        A2 += 2 * M_PI;
    if (A1 > A2)
        A2 += 2 * M_PI * std::ceil((A1 - A2) / (2 * M_PI));
    const double step = std::fabs(ArcAngleStep(R, A1, A2));
    // The step is zero for equal angles or values that are not finite. The second test bounds the
    // loops below to about a million vertices.
    if (!(step > 0) || (A2 - A1) / step > 1e6)
        return;
    if (R >= 0) {
        for (double t = A1; t < A2; t += step)
            polyra::vcVertex2(CX + R * std::cos(t), CY + R * std::sin(t));
        // The end is emitted on its own because the stepping stops short of A2, whose distance
        // from A1 is seldom a whole number of steps.
        polyra::vcVertex2(CX + R * std::cos(A2), CY + R * std::sin(A2));
    } else {
        // A negative radius puts the points on the opposite side of the centre, and the walk then
        // runs from A2 down to A1.
        for (double t = A2; t > A1; t -= step)
            polyra::vcVertex2(CX + R * std::cos(t), CY + R * std::sin(t));
        polyra::vcVertex2(CX + R * std::cos(A1), CY + R * std::sin(A1));
    }
}

// ---- vertex lists ----

void AddDrawPoint(double X, double Y, TDrawPntArray& Points, uint8_t Color, uint8_t PenUp)
{
    TDrawPnt p;
    p.X = X;
    p.Y = Y;
    p.Color = Color;
    p.PenUp = PenUp;
    Points.push_back(p);
}

void AddArcPoints(double CX, double CY, double R, double A1, double A2, double StepLength, TDrawPntArray& Points,
                  bool CounterClockwise, uint8_t Color, uint8_t PenUp)
{
    // The negated test also refuses NaN. Angles must lie within one turn from 0 to 2 pi; nothing
    // is normalised here, and input that fails the checks adds no points.
    auto bad = [](double a) { return !(a >= 0 && a <= 2 * M_PI); };
    if (bad(A1) || bad(A2) || (A1 < 1e-5 && A2 < 1e-5) || !(R >= 1e-5) || !std::isfinite(R) ||
        std::fabs(A1 - A2) < 1e-5)
        return;
    // An arc across the zero direction is continued past 2 pi so that the sweep is positive.
    if (A1 > A2)
        A2 += 2 * M_PI;
    double step = StepLength / R;
    const double sweep = A2 - A1;
    // Keeps the arc between 15 and 500 steps. With R 10 and StepLength 1 the step is 0.1, and a
    // quarter arc has about 15.7 steps and keeps it; StepLength 2 would give 7.9, so the sweep is
    // divided by 15 instead. A zero, negative or NaN step falls back to 500 steps.
    if (!(step > 0) || sweep / step > 500)
        step = sweep / 500;
    else if (sweep / step < 15)
        step = sweep / 15;
    // The swap comes after the sweep is fixed, so a clockwise call covers the same arc as a
    // counter-clockwise one, walked from A2 back to A1.
    if (!CounterClockwise) {
        std::swap(A1, A2);
        step = -step;
    }
    // At most 500 steps, and one more for rounding, then the end.
    for (int32_t i = 0; i <= 501; ++i) {
        const double t = A1 + i * step;
        if (step > 0 ? t > A2 : t < A2)
            break;
        AddDrawPoint(CX + R * std::cos(t), CY + R * std::sin(t), Points, Color, PenUp);
    }
    // Adds the exact end whatever the rounding of the steps did. When the last step already falls
    // on A2, the end appears twice.
    AddDrawPoint(CX + R * std::cos(A2), CY + R * std::sin(A2), Points, Color, PenUp);
}

namespace {

void SelectHatch(const TPolygonPattern* Pattern, double ExtraAngle)
{
    // Without a pattern the current polygon pattern is left as it is. The callers set it to null
    // after drawing, so a hatch chosen here does not reach later polygons.
    if (!Pattern || !Pattern->Pattern)
        return;
    polyra::vcSetPolygonPatternAngle((Pattern->Angle + ExtraAngle) * Rad);
    polyra::vcSetPolygonPatternOffset(Pattern->OffsetX, Pattern->OffsetY);
    polyra::vcSetPolygonPatternScale(Pattern->Scale);
    polyra::vcSetPolygonPattern(Pattern->Pattern.get());
}

}  // namespace

void FillDrawPoints(const TDrawPntArray& Points, bool Filled, const TPolygonPattern* Pattern, double ExtraAngle)
{
    if (Points.empty())
        return;
    SelectHatch(Pattern, ExtraAngle);
    polyra::vcBegin(Filled ? polyra::vcpmPolygon : polyra::vcpmLineStrip);
    for (const TDrawPnt& p : Points)
        polyra::vcVertex2(p.X, p.Y);
    polyra::vcEnd();
    polyra::vcSetPolygonPattern(nullptr);
}

void DrawDrawPoints(const TDrawPntArray& Points, bool Filled, const TPolygonPattern* Pattern, double ExtraAngle,
                    uint32_t Color2, uint32_t Color1)
{
    if (Points.empty())
        return;
    SelectHatch(Pattern, ExtraAngle);
    const int32_t kind = Filled ? polyra::vcpmPolygon : polyra::vcpmLineStrip;
    constexpr int32_t withColours = polyra::vcvfVertex2d | polyra::vcvfColor;
    // The colour is part of the vertex format because it can change between the points of one run.
    // A point whose Color is neither 1 nor 2 keeps the colour set before it.
    polyra::vcBeginFormat(kind, withColours);
    for (size_t i = 0; i < Points.size(); ++i) {
        const TDrawPnt& p = Points[i];
        if (p.Color == 1) {
            if (Color1 != 0)
                polyra::vcSetColor(Color1);
            else
                polyra::vcSetColor4f(0.2f, 1, 0, 0.8f);
        } else if (p.Color == 2) {
            if (Color1 != 0)
                polyra::vcSetColor(Color2);
            else
                polyra::vcSetColor4f(1, 0.5f, 0, 0.8f);
        }
        // A pen-up on the very first point drops that point, since there is no run yet for it to
        // end.
        if (!(i == 0 && p.PenUp))
            polyra::vcVertex2(p.X, p.Y);
        // A pen-up point still belongs to the run it ends, and the next point starts a new one.
        // With five points and pen-up on point 2, the runs are 0-1-2 and 3-4. After the last point
        // no new run is opened, as the closing call below ends the current one.
        if (p.PenUp && i != 0 && i + 1 != Points.size()) {
            polyra::vcEnd();
            polyra::vcBeginFormat(kind, withColours);
        }
    }
    polyra::vcEnd();
    polyra::vcSetPolygonPattern(nullptr);
}

void OutputDrawPoints(const TDrawPntArray& Points, TGenericOutput& Output, bool Filled)
{
    if (Points.empty())
        return;
    if (Filled) {
        Output.PrnPolygonBegin();
        for (const TDrawPnt& p : Points)
            Output.PrnPolyPoint(p.X, p.Y);
        Output.PrnPolygonEnd();
        return;
    }
    // An open line must not be filled, so the brush is set to the empty pattern first; the filled
    // branch above uses the brush the caller has set. Both branches write one continuous run and
    // ignore PenUp and Color.
    Output.PrnSetBrush(0xFFFFFF, &NonePolygonPattern());
    Output.PrnPolylineBegin(false);
    for (const TDrawPnt& p : Points)
        Output.PrnPolyPoint(p.X, p.Y);
    Output.PrnPolylineEnd(0);
}

void DrawDrawPointLabels(const TDrawPntArray& Points)
{
    // Labels every tenth point with its position in the list, with a "P" in front where the pen is
    // up: "0", "10", "P20".
    for (size_t i = 0; i < Points.size(); i += 10) {
        const std::string label = (Points[i].PenUp ? "P" : "") + std::to_string(i);
        DrawScreenText(Points[i].X, Points[i].Y, label, polyra::vcTFontStyles{});
    }
}

}  // namespace vialtro
