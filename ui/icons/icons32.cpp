/*
 * Draws small icons by rendering them at a multiple of their size and scaling the result down, and
 * supplies the colour helpers, blur and polygon builders for it. Drawing goes to ColorS between
 * BeginDraw and EndDraw, in icon units that a transform enlarges by Samples. GetIconSurface then
 * derives a mask in AlphaS, lays an optional shadow under the shapes and shrinks the whole to icon
 * size. The buffers must be allocated before BeginDraw, and the shape methods rely on the engine
 * state it sets up.
 */
#include "ui/icons/icons32.h"

#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/styled_thick_line.h"
#include "engine/surface.h"
#include "engine/thick_line.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "engine/vector_font_outlines.h"
#include "engine/vector_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr int32_t clBtnFace = static_cast<int32_t>(0xFF00000Fu);
constexpr uint32_t SaveViewportMask = 16777216u;

uint32_t Argb(const vcTColor3& C) { return vcColor3ToARGB(C, 1.0); }

// The cast treats a pixel as one 32-bit value, so the surface must have 32 bits per pixel.
uint32_t* Row(vcTSurface& S, int32_t Y) { return reinterpret_cast<uint32_t*>(S.GetScanlineOffset(Y)); }

}  // namespace

vcTColor3 MixColor(const vcTColor3& A, const vcTColor3& B, double T) { return vcColor3Lerp(A, B, T); }

vcTColor3 FaceColor() { return vcColor3FromTColor(clBtnFace); }

void LightenColor(const vcTColor3& C, double& R, double& G, double& B)
{
    double h = 0, s = 0, l = 0;
    vcRGBToHSL(C.R, C.G, C.B, h, s, l);
    // Only the lightness moves, capped at 1: 0.5 becomes 0.6, while 0.95 becomes 1. After a capped
    // step DarkenColor does not lead back to the starting colour.
    vcHSLToRGB(h, s, std::min(1.0, l + 0.1), R, G, B);
}

vcTColor3 LightenColor(const vcTColor3& C)
{
    vcTColor3 out{};
    LightenColor(C, out.R, out.G, out.B);
    return out;
}

vcTColor3 DarkenColor(const vcTColor3& C)
{
    double h = 0, s = 0, l = 0;
    vcRGBToHSL(C.R, C.G, C.B, h, s, l);
    vcTColor3 out{};
    vcHSLToRGB(h, s, std::max(0.0, l - 0.1), out.R, out.G, out.B);
    return out;
}

vcTColor3 DisabledGrey(const vcTColor3& C)
{
    const int32_t r = vcRoundToInt32(C.R * 255), g = vcRoundToInt32(C.G * 255), b = vcRoundToInt32(C.B * 255);
    // Integer arithmetic with equal weights of 85/256, slightly under a third: white gives 65025 /
    // 256 = 254, so it comes out a shade below full white.
    const double grey = std::min(255, (85 * r + 85 * g + 85 * b) / 256) / 255.0;
    return {grey, grey, grey};
}

// The order of the tests is the precedence: disabled beats pressed, and pressed beats hot. A
// pressed button takes the lightened Hot colour whether or not the hot bit is set.
vcTColor3 ButtonStateColors(int32_t State, const vcTColor3& Normal, const vcTColor3& Hot)
{
    if (State & bsfDisabled)
        return DisabledGrey(Normal);
    if (State & bsfDown)
        return LightenColor(Hot);
    if (State & bsfHot)
        return Hot;
    return Normal;
}

// Each pass is a box blur split into row sums and column sums, so its cost does not grow with
// Size. An odd Size gives a window of exactly that width: 9 gives r = 4. Pixels beyond the border
// count as zero while the divisor stays Size squared, so the result fades at the edges: in an even
// area of 128 a corner sees 25 of 81 pixels and becomes 40.
void BlurRepeatedly(vcTSurface& Surface, int32_t Size, int32_t Iterations)
{
    if (Size < 1)
        return;
    const int32_t w = Surface.Width, h = Surface.Height, r = (Size - 1) / 2;
    const double divisor = double(Size) * Size;
    // Three planes of w by h sums, one per colour channel. They hold everything the vertical step
    // needs, which lets the surface be both source and target.
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h * 3);
    // One entry more than the height: entry n holds the sum of the first n rows, so a window
    // starting at the top row needs no special case.
    std::vector<uint32_t> column(static_cast<size_t>(h) + 1);
    for (int32_t pass = 0; pass < Iterations; ++pass) {
        // Horizontal window sums of each channel, by running sums along the row.
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t* p = Row(Surface, y);
            for (int c = 0; c < 3; ++c) {
                uint32_t* out = rows.data() + (static_cast<size_t>(c) * h + y) * w;
                uint32_t sum = 0;
                for (int32_t x = 0; x <= std::min(w - 1, r); ++x)
                    sum += (p[x] >> (8 * c)) & 0xFF;
                for (int32_t x = 0; x < w; ++x) {
                    // The sum is stored before the window slides; at x = 0 it covers pixels 0 to
                    // r, as loaded above. Then pixel x + r + 1 enters and x - r leaves, each only
                    // if it lies in the row.
                    out[x] = sum;
                    if (x + r + 1 < w)
                        sum += (p[x + r + 1] >> (8 * c)) & 0xFF;
                    if (x - r >= 0)
                        sum -= (p[x - r] >> (8 * c)) & 0xFF;
                }
            }
        }
        // Vertical sums of those, by prefix sums down each column.
        for (int32_t y = 0; y < h; ++y) {
            uint32_t* p = Row(Surface, y);
            // Colours must start at zero because the channels are OR-ed in below. The alpha the
            // surface had is lost; every pixel ends opaque.
            for (int32_t x = 0; x < w; ++x)
                p[x] = 0xFF000000u;
        }
        for (int c = 0; c < 3; ++c) {
            const uint32_t* plane = rows.data() + static_cast<size_t>(c) * h * w;
            for (int32_t x = 0; x < w; ++x) {
                column[0] = 0;
                for (int32_t y = 0; y < h; ++y)
                    column[static_cast<size_t>(y) + 1] = column[static_cast<size_t>(y)] + plane[static_cast<size_t>(y) * w + x];
                for (int32_t y = 0; y < h; ++y) {
                    // With r = 4, row 0 takes rows 0 to 4, that is column[5] - column[0].
                    const int32_t y0 = std::max(0, y - r), y1 = std::min(h - 1, y + r);
                    const uint32_t sum = column[static_cast<size_t>(y1) + 1] - column[static_cast<size_t>(y0)];
                    Row(Surface, y)[x] |= static_cast<uint32_t>(vcRoundToInt32(sum / divisor)) << (8 * c);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Shapes

TPointList ArcPolygon(double CX, double CY, double RX, double RY, double A1, double A2, int32_t Segments)
{
    // Both ends are included, so 8 segments give 9 points. Segments divides the angle and must be
    // at least 1.
    TPointList p;
    for (int32_t i = 0; i <= Segments; ++i) {
        const double a = A1 + (A2 - A1) * i / Segments;
        p.push_back({{{CX + RX * std::cos(a), CY + RY * std::sin(a)}}});
    }
    return p;
}

TPointList EllipsePolygon(double CX, double CY, double RX, double RY, int32_t Segments)
{
    TPointList p = ArcPolygon(CX, CY, RX, RY, 0, 2 * std::numbers::pi, Segments);
    // The point at the full turn coincides with the first one; without it 48 segments give 48
    // distinct points.
    p.pop_back();
    return p;
}

TPointList CirclePolygon(double CX, double CY, double R, int32_t Segments)
{
    return EllipsePolygon(CX, CY, R, R, Segments);
}

TPointList RectanglePolygon(double X1, double Y1, double X2, double Y2)
{
    return {{{{X1, Y1}}}, {{{X2, Y1}}}, {{{X2, Y2}}}, {{{X1, Y2}}}};
}

TPointList RoundedRectanglePolygon(double X1, double Y1, double X2, double Y2, double RX, double RY)
{
    // The corner centres are inset from each side by the radii, which points inward only when the
    // coordinates are in ascending order.
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const double pi = std::numbers::pi;
    TPointList p;
    auto corner = [&](double cx, double cy, double a) {
        const TPointList arc = ArcPolygon(cx, cy, RX, RY, a, a + pi / 2, 8);
        p.insert(p.end(), arc.begin(), arc.end());
    };
    // The corners run counter-clockwise with y upward, each arc beginning at the angle where the
    // last one ended. The straight sides are simply the joins between arcs, so another order would
    // make them cross.
    corner(X2 - RX, Y1 + RY, -pi / 2);
    corner(X2 - RX, Y2 - RY, 0);
    corner(X1 + RX, Y2 - RY, pi / 2);
    corner(X1 + RX, Y1 + RY, pi);
    return p;
}

TPointList Closed(TPointList Points)
{
    // A contour that is to be stroked needs its first point again at the end for the line to come
    // back to its start; three points become four. An empty list stays empty.
    if (!Points.empty())
        Points.push_back(Points.front());
    return Points;
}

// ---------------------------------------------------------------------------
// The kit

TIcons32::TIcons32(int32_t ASamples) : Samples(ASamples) {}

TIcons32::~TIcons32()
{
    // State pushed by an unfinished BeginDraw is popped before the surfaces go, as that state has
    // ColorV as its viewport.
    if (FDrawing)
        EndDraw();
    ReleaseBuffers();
}

void TIcons32::AllocateBuffersOf(int32_t Width, int32_t Height)
{
    ReleaseBuffers();
    IconWidth = Width;
    IconHeight = Height;
    // A 32 x 32 icon with 8 samples is drawn on 256 x 256 pixels.
    vcCreateSurfaceViewport(ColorS, Width * Samples, Height * Samples, ColorV);
    vcCreateSurfaceViewport(AlphaS, Width * Samples, Height * Samples, AlphaV);
}

void TIcons32::ReleaseBuffers()
{
    vcFreeSurface(ColorS);
    vcFreeSurface(AlphaS);
    ColorV = AlphaV = nullptr;
}

void TIcons32::BeginDraw(bool Centred)
{
    // The mask clears the top byte, giving the background alpha 0, whereas Argb gives shapes full
    // alpha. GetIconSurface tells drawn from undrawn pixels by this difference.
    const uint32_t background = vcSwapRedBlue(BackgroundColor) & 0x00FFFFFFu;
    ColorS->Fill(background, 1);
    // Pushed before the viewport changes, so that EndDraw can bring back the caller's.
    vcPushState(SaveViewportMask);
    vcSetViewport(ColorV);
    FDrawing = true;
    const double w = ColorS->Width, h = ColorS->Height;
    vcSetWindow(0, w, 0, h);
    vcSetTransformation(true);
    vcSetSurfaceShaderOp(1);
    vcSetCurveQuality(0.1);
    vcPushMatrix();
    vcLoadIdentity();
    if (Centred)
        vcTranslate(w / 2, h / 2);
    // Scaling comes after the move, which is therefore in surface pixels, while shapes are given
    // in icon pixels. With 32 pixels and 8 samples, x = 16 lands on 256 / 2 = 128; when centred, x
    // = 0 does.
    vcScale(Samples, Samples);
}

void TIcons32::EndDraw()
{
    // Makes a repeated call harmless, so the pops match the pushes of BeginDraw one to one. They
    // run in reverse order, matrix first.
    if (!FDrawing)
        return;
    FDrawing = false;
    vcPopMatrix();
    vcPopState();
}

void TIcons32::FillSamples(const TPointList& Points, uint32_t Color)
{
    if (Points.size() < 3)
        return;
    vcSetColor(Color);
    vcBegin(vcpmPolygonFilled);
    for (const vcTVector2& p : Points)
        vcVertex2(p.X, p.Y);
    vcEnd();
}

void TIcons32::DrawPolygon(const TPointList& Points, const vcTColor3& Color) { FillSamples(Points, Argb(Color)); }

void TIcons32::Disc(double X, double Y, double Radius, uint32_t Color, int32_t Segments)
{
    FillSamples(CirclePolygon(X, Y, Radius, Segments), Color);
}

void TIcons32::DrawDot(double X, double Y, double Radius, const vcTColor3& Color, int32_t Segments)
{
    Disc(X, Y, Radius, Argb(Color), Segments);
}

void TIcons32::DrawContours(const std::vector<TPointList>& Contours, const vcTColor3& Fill, double OutlineWidth,
                            const vcTColor3& Outline)
{
    vcSetColor(Argb(Fill));
    // All contours form one complex polygon, as a glyph with inner contours needs; filled one by
    // one, the inner ones would be painted solid.
    vcBeginComplexPolygon();
    for (const TPointList& c : Contours) {
        vcBegin(vcpmPolygonFilled);
        for (const vcTVector2& p : c)
            vcVertex2(p.X, p.Y);
        vcEnd();
    }
    vcEndComplexPolygon();
    // The outline comes after the fill, which would otherwise cover the inner half of the line.
    // Points are stroked as given, so a caller wanting a closed outline passes closed contours.
    if (OutlineWidth > 0)
        for (const TPointList& c : Contours)
            StrokePolyline(c, OutlineWidth, polyra::csButt, Outline);
}

void TIcons32::StrokeSegment(double X1, double Y1, double X2, double Y2, double Width, TThickLineCapStyle Cap,
                             const vcTColor3& Color)
{
    vcSetColor(Argb(Color));
    DrawThickSegment(Width, Cap, X1, Y1, X2, Y2, false);
}

void TIcons32::StrokePolyline(const TPointList& Points, double Width, TThickLineCapStyle Cap, const vcTColor3& Color)
{
    TListOfVector2 list;
    for (const vcTVector2& p : Points)
        list.Add(p.X, p.Y);
    vcSetColor(Argb(Color));
    DrawThickPolyline(Width, false, jsRound, Cap, list, false);
}

void TIcons32::StrokeDashed(double X1, double Y1, double X2, double Y2, double Width, double Dash, double Gap,
                            const vcTColor3& Color)
{
    vcSetColor(Argb(Color));
    DrawStyledThickSegment(Width, lsContinuous, StyledThickLinePattern({Dash, Gap}), csButt, X1, Y1, X2, Y2, false);
}

double TIcons32::DrawText(double X, double Y, double Scale, const std::string& Text, const vcTColor3& Fill,
                          double OutlineWidth, const vcTColor3& Outline)
{
    vcPushState(0xFFFFu);
    double advance = 0;
    std::vector<TListOfVector2> lists;
    for (const int32_t c : vcVectorTextCharacters(Text)) {
        const TVectorGlyph* glyph = VectorGlyphContours(c, lists);
        // Places the glyph at the advance gathered so far, before its own width is added below.
        PlaceContours(X, Y, Scale, advance, lists);
        std::vector<TPointList> contours;
        contours.reserve(lists.size());
        for (const TListOfVector2& l : lists)
            contours.emplace_back(l.Data(), l.Data() + l.Count());
        DrawContours(contours, Fill, OutlineWidth, Outline);
        // A character without a glyph adds no width. The sum leaves out X: two glyphs of CellIncX
        // 0.6 at scale 10 return 12.
        advance += Scale * (glyph ? glyph->CellIncX : 0);
    }
    vcPopState();
    return advance;
}

void TIcons32::DrawLabel(double X, double Y, double Height, const std::string& Text, const vcTColor3& Color)
{
    // The text's contours at the font's own size give its box; it is scaled
    // to the height and centred on Y.
    double minY = HUGE_VAL, maxY = -HUGE_VAL;
    std::vector<TListOfVector2> lists;
    for (const int32_t c : vcVectorTextCharacters(Text)) {
        VectorGlyphContours(c, lists);
        for (const TListOfVector2& l : lists)
            for (int32_t k = 0; k < l.Count(); ++k) {
                minY = std::min(minY, l[k].Y);
                maxY = std::max(maxY, l[k].Y);
            }
    }
    // Empty text, or text without contours, leaves the bounds at their infinities and stops here,
    // as does a box of no height, which would divide by zero.
    if (!(maxY > minY))
        return;
    const double scale = Height / (maxY - minY);
    // Shifts the baseline so that the middle of the box falls on Y. For a box from -2 to 8 and
    // Height 5 the scale is 0.5 and the baseline Y - 1.5, so the text reaches from Y - 2.5 to Y +
    // 2.5.
    DrawText(X, Y - scale * (minY + maxY) / 2, scale, Text, Color, 0, Color);
}

std::unique_ptr<vcTSurface> TIcons32::GetIconSurface()
{
    const int32_t w = ColorS->Width, h = ColorS->Height;
    // The mask: white where anything was drawn.
    AlphaS->CopyFrom(*ColorS);
    AlphaS->ApplyThreshold(3, 1, 0, 255);
    // Puts the mask into the colour channels too, where the loops below read it from the low byte.
    AlphaS->SetColorFromAlpha();

    auto target = std::make_unique<vcTSurface>(w, h, 32, true);
    if (CastShadow) {
        vcTSurface shadow(w, h, 32, true);
        // The copied area is shortened by the offset, so the shifted mask ends at the surface's
        // edge: for an offset of 2, 32 pixels and 8 samples, 240 pixels are placed from 16 on.
        shadow.CopyFrom(*AlphaS, 0, 0, (IconWidth - ShadowOffsetX) * Samples, (IconHeight - ShadowOffsetY) * Samples,
                        ShadowOffsetX * Samples, ShadowOffsetY * Samples);
        shadow.ApplyThreshold(0, 1, 0, 128);
        // With 8 samples the window is 9 wide, reaching half an icon pixel to each side per pass.
        BlurRepeatedly(shadow, Samples + 1, ShadowIterations);
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t* s = Row(shadow, y);
            uint32_t* t = Row(*target, y);
            // The blurred value becomes the alpha of a black pixel; the colour bits stay zero.
            for (int32_t x = 0; x < w; ++x)
                if (const uint32_t d = s[x] & 0xFF)
                    t[x] = d << 24;
        }
    }
    // Must follow the shadow: where the mask is set, the shape replaces the shadow pixel instead
    // of blending with it.
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* m = Row(*AlphaS, y);
        const uint32_t* c = Row(*ColorS, y);
        uint32_t* t = Row(*target, y);
        for (int32_t x = 0; x < w; ++x)
            if (const uint32_t a = m[x] & 0xFF)
                t[x] = (c[x] & 0x00FFFFFFu) | a << 24;
    }
    auto icon = std::make_unique<vcTSurface>(IconWidth, IconHeight, 32, true);
    // Shrinking comes last, so shape and shadow are smoothed together.
    target->DownsampleTo(*icon);
    if (Monochrome)
        icon->ConvertToGrayScale(0.299, 0.587, 0.114);
    return icon;
}

TIconsUniform32::TIconsUniform32(int32_t AWidth, int32_t AHeight, int32_t ASamples) : TIcons32(ASamples)
{
    // The base constructor has already set Samples, which the buffer sizes depend on. The buffers
    // then serve every icon of this one size.
    AllocateBuffersOf(AWidth, AHeight);
}

}  // namespace vialtro
