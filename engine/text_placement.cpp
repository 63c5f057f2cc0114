/*
 * Measures text in font pixels or an image in its own pixels, turns the result into a world-unit
 * box and places that box round an anchor. Text goes from vcTextMetrics or LinesMetrics through
 * ToWorld to vcPlaceTextBox, and images from vcImageScale to vcImageQuad; both paths then meet in
 * Displacement, Adjust and PlaceBox, from which quads and bounds are derived. Settings are read
 * from vcCurrentState at the time of each call, so a box matches drawn output only while that
 * state stays the same. Viewport scales are used as divisors and must not be zero.
 */
#include "engine/text_placement.h"

#include "core/codepage.h"
#include "engine/application.h"
#include "engine/current_state.h"
#include "engine/font_manager.h"
#include "engine/image.h"
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>

namespace polyra {

double vcTextLineSpacing = 1.2;

namespace {

struct TDisplacement {
    double DX = 0, DY = 0;  // along the axes
    double EX = 0, EY = 0;  // at the corners
};

// The displacement D in world units: Units 0 in multiples of the item's
// size Item (pixels), 1 in pixels, any other in world units; S the viewport
// scale.
TDisplacement Displacement(double D, int32_t Mode, int32_t Units, const vcTVector2& Item, const vcTVector2& S)
{
    // Only magnitudes count here; the signs of the scale, which tell of mirroring, are left to
    // Adjust.
    const double sx = std::fabs(S.X), sy = std::fabs(S.Y);
    vcTVector2 unit{{{1, 1}}};
    if (Units == 0)
        unit = vcTVector2{{{Item.X / sx, Item.Y / sy}}};
    else if (Units == 1)
        unit = vcTVector2{{{1 / sx, 1 / sy}}};
    TDisplacement d;
    d.DX = unit.X * D;
    d.DY = unit.Y * D;
    if (Mode == 1) {
        // In mode 1 a corner lies as far from the anchor as an edge middle does: D = 10 gives
        // about 7.07 along each axis, whose diagonal is 10 again. In other modes the corner moves
        // by D on both axes.
        const double e = std::sqrt(D * D / 2);
        d.EX = unit.X * e;
        d.EY = unit.Y * e;
    } else {
        d.EX = d.DX;
        d.EY = d.DY;
    }
    return d;
}

// On a mirrored viewport the item still reads left to right and upright.
void Adjust(bool Adjustment, const vcTVector2& S, double& W, double& H, TDisplacement& D)
{
    if (!Adjustment)
        return;
    // Extent and displacement change sign together, so the displacement still pushes the box away
    // from the anchor. With the plain scale (1, 1), where y runs downward, S.Y > 0 turns a height
    // of 20 into -20 and the box rises towards smaller y.
    if (S.X < 0) {
        W = -W;
        D.DX = -D.DX;
        D.EX = -D.EX;
    }
    if (S.Y > 0) {
        H = -H;
        D.DY = -D.DY;
        D.EY = -D.EY;
    }
}

// The vector from the anchor to the box's bottom-left corner before turning. For top-right with W
// = 40, H = 10 and EX = EY = 2 it is (-42, -12), which puts the top-right corner at (-2, -2).
// Corners use EX and EY, edge middles DX or DY, and a centred box ignores the displacement.
vcTVector2 AlignmentShift(vcTRectAlignment Alignment, double W, double H, const TDisplacement& D)
{
    switch (Alignment) {
    case vcalTopLeft: return vcTVector2{{{D.EX, -D.EY - H}}};
    case vcalTopMiddle: return vcTVector2{{{-W / 2, -D.DY - H}}};
    case vcalTopRight: return vcTVector2{{{-D.EX - W, -D.EY - H}}};
    case vcalMiddleLeft: return vcTVector2{{{D.DX, -H / 2}}};
    case vcalMiddleRight: return vcTVector2{{{-D.DX - W, -H / 2}}};
    case vcalBottomLeft: return vcTVector2{{{D.EX, D.EY}}};
    case vcalBottomMiddle: return vcTVector2{{{-W / 2, D.DY}}};
    case vcalBottomRight: return vcTVector2{{{-D.EX - W, D.EY}}};
    case vcalCenter:
    default: return vcTVector2{{{-W / 2, -H / 2}}};
    }
}

// Turned by Angle about the anchor (X, Y) after the shift.
vcTVector2 Place(double X, double Y, double PX, double PY, const vcTVector2& Shift, double C, double S)
{
    // The shift is added before the rotation, so the displacement turns with the box. The angle is
    // in radians.
    const double x = PX + Shift.X, y = PY + Shift.Y;
    return vcTVector2{{{X + x * C - y * S, Y + x * S + y * C}}};
}

vcTReferencePoints PlaceBox(double X, double Y, double W, double H, const TDisplacement& D, vcTRectAlignment Alignment,
                            double Orientation)
{
    const vcTVector2 f = AlignmentShift(Alignment, W, H, D);
    // Entries 9 to 16 cancel the shift of their own alignment: for top-right, W + EX plus -EX - W
    // is 0. That point therefore lands on the anchor at every orientation, so a change to these
    // tables must be matched in AlignmentShift.
    const double px[17] = {0, W / 2, W, 0, W / 2, W, 0, W / 2, W, -D.EX, W / 2, W + D.EX, -D.DX, W + D.DX, -D.EX,
                           W / 2, W + D.EX};
    const double py[17] = {H, H, H, H / 2, H / 2, H / 2, 0, 0, 0, H + D.EY, H + D.DY, H + D.EY, H / 2, H / 2, -D.EY,
                           -D.DY, -D.EY};
    const double c = std::cos(Orientation), s = std::sin(Orientation);
    vcTReferencePoints points;
    for (size_t i = 0; i < 17; ++i)
        points[i] = Place(X, Y, px[i], py[i], f, c, s);
    return points;
}

vcTQuad QuadOf(const vcTReferencePoints& P)
{
    vcTQuad q;
    q.P1 = P[6];
    q.P2 = P[8];
    q.P3 = P[2];
    q.P4 = P[0];
    return q;
}

// A turned or mirrored box can have any corner leftmost or lowest, so all four are compared; X1 <=
// X2 and Y1 <= Y2 hold afterwards.
vcTRectangle BoundsOf(const vcTQuad& Q)
{
    vcTRectangle r;
    r.X1 = std::min({Q.X1, Q.X2, Q.X3, Q.X4});
    r.Y1 = std::min({Q.Y1, Q.Y2, Q.Y3, Q.Y4});
    r.X2 = std::max({Q.X1, Q.X2, Q.X3, Q.X4});
    r.Y2 = std::max({Q.Y1, Q.Y2, Q.Y3, Q.Y4});
    return r;
}

void SelectFont()
{
    if (vcCurrentState.TextChanged)
        vcSelectTextFont();
}

// Font pixels to world units at height H.
vcTVector2 ToWorld(const vcTVector2& M, double H)
{
    const vcTCurrentState& st = vcCurrentState;
    const vcTVector2 s = vcTextViewportScale();
    const double sx = std::fabs(s.X), sy = std::fabs(s.Y), fs = st.TextFontSize;
    double x = M.X, y = M.Y;
    // H is a factor on font pixels in case 0, a height in pixels in case 1 and a height in world
    // units otherwise. With font size 32, a measured width of 64, H = 16 and scale 2, the results
    // are 512, 16 and 32 world units; in the last case the scale cancels out.
    switch (st.TextHeightUnits) {
    case 0:
        x *= H;
        y *= H;
        break;
    case 1:
        x *= H / fs;
        y *= H / fs;
        break;
    default:
        x *= H * sx / fs;
        y *= H * sy / fs;
        break;
    }
    return vcTVector2{{{x / sx, y / sy}}};
}

vcTVector2 LinesMetrics(std::span<const std::string> Lines)
{
    // The widest line sets the width, while every line, the last included, adds a full line
    // spacing: 3 lines at font size 20 and spacing 1.2 are 72 high. No lines give (0, 0).
    double width = 0;
    for (const std::string& line : Lines)
        width = std::max(width, vcTextMetrics(vialtro::Utf8ToUtf16(line)).X);
    return vcTVector2{{{width, double(Lines.size()) * vcCurrentState.TextFontSize * vcTextLineSpacing}}};
}

}  // namespace

vcTVector2 vcTextViewportScale()
{
    // The signs of the scale are kept because Adjust reads mirroring from them; code that divides
    // by the scale takes its absolute value first.
    const vcTViewport* v = vcCurrentState.Viewport;
    if (vcCurrentState.Transformation && v)
        return vcTVector2{{{v->FScaleX, v->FScaleY}}};
    return vcTVector2{{{1, 1}}};
}

vcTVector2 vcTextMetrics(const std::u16string& Text)
{
    SelectFont();
    vcTFontManager& fonts = *vcGetApplication().FontManager;
    // Measured unrotated, since the orientation is applied to the finished box in Place.
    const vcTMatrix2 identity{{{1, 0}, {0, 1}}};
    double width = 0, height = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        vcTCharacter* c = fonts.RequestCharacter(Text[i], identity);
        if (!c)
            continue;
        // With advances of 10 and a last glyph whose ink starts at 1 and is 7 wide, three
        // characters measure 10 + 10 + 8 = 28. A trailing character without ink, such as a space,
        // counts its whole advance.
        if (i + 1 < Text.size())
            width += c->CellInc.X;
        else
            width += c->Printable ? c->Origin.X + c->BlackBox.X : c->CellInc.X;
        height = std::max(height, double(c->Origin.Y));
        // Each character obtained is handed back once its numbers are read; a null one was skipped
        // above and adds no width.
        fonts.DiscardCharacter(c);
    }
    return vcTVector2{{{width, height}}};
}

vcTVector2 vcTextSize(double Height, const std::string& Text)
{
    return ToWorld(vcTextMetrics(vialtro::Utf8ToUtf16(Text)), Height);
}

vcTVector2 vcTextLinesSize(double Height, std::span<const std::string> Lines)
{
    // Done here as well because an empty Lines never reaches vcTextMetrics, which otherwise
    // selects the font.
    SelectFont();
    return ToWorld(LinesMetrics(Lines), Height);
}

vcTVector2 vcTextExtent(const std::string& Text) { return vcTextSize(vcCurrentState.TextHeight, Text); }

vcTVector2 vcTextLinesExtent(std::span<const std::string> Lines)
{
    return vcTextLinesSize(vcCurrentState.TextHeight, Lines);
}

vcTReferencePoints vcPlaceTextBox(double X, double Y, const vcTVector2& Extent)
{
    const vcTCurrentState& st = vcCurrentState;
    const vcTVector2 s = vcTextViewportScale();
    const double fs = st.TextFontSize;
    // In units 0 the displacement is a multiple of the font size, not of the extent: 0.5 at font
    // size 20 is 10 pixels however high the text is drawn.
    TDisplacement d = Displacement(st.TextDisplacement, st.TextDisplacementMode, st.TextDisplacementUnits,
                                   vcTVector2{{{fs, fs}}}, s);
    double w = Extent.X, h = Extent.Y;
    Adjust(st.TextAdjustment, s, w, h, d);
    return PlaceBox(X, Y, w, h, d, st.TextAlignment, st.TextOrientation);
}

vcTReferencePoints vcTextReferencePoints(double X, double Y, double Height, const std::string& Text)
{
    return vcPlaceTextBox(X, Y, vcTextSize(Height, Text));
}

vcTReferencePoints vcTextLinesReferencePoints(double X, double Y, double Height, std::span<const std::string> Lines)
{
    return vcPlaceTextBox(X, Y, vcTextLinesSize(Height, Lines));
}

vcTQuad vcTextQuad(double X, double Y, double Height, const std::string& Text)
{
    return QuadOf(vcTextReferencePoints(X, Y, Height, Text));
}

vcTQuad vcTextLinesQuad(double X, double Y, double Height, std::span<const std::string> Lines)
{
    return QuadOf(vcTextLinesReferencePoints(X, Y, Height, Lines));
}

vcTRectangle vcTextBounds(double X, double Y, double Height, const std::string& Text)
{
    return BoundsOf(vcTextQuad(X, Y, Height, Text));
}

vcTQuad vcTextQuadAtCursor(const std::string& Text)
{
    return vcTextQuad(vcCurrentState.CursorX, vcCurrentState.CursorY, vcCurrentState.TextHeight, Text);
}

vcTQuad vcTextLinesQuadAtCursor(std::span<const std::string> Lines)
{
    return vcTextLinesQuad(vcCurrentState.CursorX, vcCurrentState.CursorY, vcCurrentState.TextHeight, Lines);
}

vcTRectangle vcTextBoundsAtCursor(const std::string& Text) { return BoundsOf(vcTextQuadAtCursor(Text)); }

vcTVector2 vcImageScale(const vcTImage& Image)
{
    const vcTCurrentState& st = vcCurrentState;
    const vcTVector2 s = vcTextViewportScale();
    const double sx = std::fabs(s.X), sy = std::fabs(s.Y), wi = Image.Width, hi = Image.Height;
    double a, b;
    // a and b are world units per image pixel. In case 1 an image 200 wide with ImageWidth 50 and
    // scale 2 gets a = 0.125, so it is 25 world units, or 50 pixels, wide.
    switch (st.ImageSizeUnits) {
    case 0:
        a = st.ImageWidth / sx;
        b = st.ImageHeight / sy;
        break;
    case 1:
        a = st.ImageWidth / (wi * sx);
        b = st.ImageHeight / (hi * sy);
        break;
    default:
        a = st.ImageWidth / wi;
        b = st.ImageHeight / hi;
        break;
    }
    // The requested sizes are compared, not the image's own. Mode 3 follows the smaller request
    // and mode 4 the larger: asking for 50 x 80 world units for a 200 x 100 image gives 50 x 25 in
    // mode 3 and 160 x 80 in mode 4.
    const bool taller = st.ImageHeight > st.ImageWidth;
    switch (st.ImageAspectMode) {
    case 1: b = a; break;
    case 2: a = b; break;
    case 3: taller ? (b = a) : (a = b); break;
    case 4: taller ? (a = b) : (b = a); break;
    default: break;
    }
    return vcTVector2{{{a * wi, b * hi}}};
}

vcTQuad vcImageQuad(const vcTImage& Image)
{
    const vcTCurrentState& st = vcCurrentState;
    const vcTVector2 s = vcTextViewportScale();
    // In units 0 the displacement follows the image's unscaled pixel size on each axis: 0.1 of a
    // 200 x 100 image is 20 pixels across and 10 up or down.
    TDisplacement d = Displacement(st.ImageDisplacement, st.ImageDisplacementMode, st.ImageDisplacementUnits,
                                   vcTVector2{{{double(Image.Width), double(Image.Height)}}}, s);
    const vcTVector2 size = vcImageScale(Image);
    double w = size.X, h = size.Y;
    Adjust(st.ImageAdjustment, s, w, h, d);
    return QuadOf(PlaceBox(st.CursorX, st.CursorY, w, h, d, st.ImageAlignment, st.ImageOrientation));
}

vcTRectangle vcImageBounds(const vcTImage& Image) { return BoundsOf(vcImageQuad(Image)); }

}  // namespace polyra
