// The raster content of the printer and bitmap drivers: texts glyph by
// glyph and placed images in tiles, each as a mask and colour pair.
#include "graphics/drivers/print_output.h"
#include "geometry/plane_geometry.h"
#include "graphics/drivers/engine_raster.h"

#include "graphics/drivers/text_extent.h"
#include "graphics/grx.h"
#include "graphics/text_line_codes.h"

#include "core/codepage.h"
#include "core/log.h"
#include "document/project.h"
#include "engine/application.h"
#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/font_manager.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_placement.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Device boxes beyond this size are not drawn.
constexpr double FarBox = 1 << 28;

// The screen DPI scale of the project's view, by which the printed text
// heights are divided; 1 without a view.
double ViewDPIScale(const TProject* Project)
{
    // A null project, a view of another class, or a zero, negative or non-finite DPIScale all end
    // in 1, so PrnString can divide by the result unconditionally.
    const TGrx* grx = Project ? dynamic_cast<const TGrx*>(Project->GrxInProject) : nullptr;
    return grx && grx->DPIScale > 0 && std::isfinite(grx->DPIScale) ? grx->DPIScale : 1;
}

}  // namespace

TPrintOutput::TPrintOutput(TProject* AProject) : TGenericOutput(AProject) {}

TPrintOutput::~TPrintOutput() = default;

polyra::vcTVector2 TPrintOutput::PrnStringSize(const std::string& Text, const std::string& FontType,
                                               polyra::vcTFontStyles FontStyle, double Size, double Angle)
{
    TEngineScope scope(FScratch);
    return PrintedTextExtent(Text, FontType, FontStyle, Size, Angle, ScaleY);
}

// Arguments pass through unchanged, so text sent here is placed and rasterised exactly as by
// PrnString.
void TPrintOutput::PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                              polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX,
                              double tY, double Displacement)
{
    PrnString(Text, TextAlign, FontType, FontStyle, Color, Size, Angle, tX, tY, Displacement);
}

// The engine's text state serves to measure and place the box of all lines in world units. Its
// first corner, mapped to the device, then starts a pen that walks the glyphs in device pixels,
// and each glyph is composited on its own.
void TPrintOutput::PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                             polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX,
                             double tY, double Displacement)
{
    if (!PageReady || !Canvas || Text.empty())
        return;
    // Non-finite input is refused before any state is pushed, so this return has nothing to undo.
    for (double v : {Size, Angle, tX, tY, Displacement})
        if (!std::isfinite(v))
            return;
    TEngineScope scope(FScratch);
    polyra::vcTFontManager& fonts = *polyra::vcGetApplication().FontManager;
    // Both pushes are undone at the end of the method. No return may be put in between, or the
    // engine and the font manager would keep the print settings.
    polyra::vcPushState(polyra::vcsmText | polyra::vcsmMatrix);
    fonts.PushState();
    fonts.SetCharacterFormat(polyra::vccfAlpha8);
    fonts.SetCharacterMaxSize(2048, 2048);
    // A printed glyph is rasterised for its own size and turn: a glyph kept
    // from an earlier page or view at a size within the screen's tolerance
    // would make a page print differently after what was drawn before it.
    fonts.SetTolerance(0);
    // The top byte is cleared before and after the translation, since canvas pixels are $00RRGGBB.
    const uint32_t color = TranslateColor(static_cast<uint32_t>(Color) & 0xFFFFFF) & 0xFFFFFF;
    // Centimetres of paper to world units: Size 0.5 at ScaleY 100 gives 0.5, and 0.25 when the
    // view's DPI scale is 2.
    const double H = Size * ScaleY / 100 / ViewDPIScale(Project);
    polyra::vcSetTransformation(false);
    // World y runs upward here: the box is not turned over as on a screen.
    polyra::vcSetTextAdjustment(false);
    // The height is in world units, so that the measured box is too.
    polyra::vcSetTextHeightUnits(2);
    // With unequal scales the box is measured in the X scale, and in world space PlacedTextQuad
    // receives ScaleY / ScaleX as well. For Size 0.5, ScaleX 100 and ScaleY 200 that is a height
    // of 0.5 and a ratio of 2.
    polyra::vcSetTextHeight(ScaleX != ScaleY ? Size * ScaleX / 100 : H);
    polyra::vcSetTextAlignment(TextAlign);
    polyra::vcSetTextDisplacement(Displacement);
    polyra::vcSetTextFont(FontType);
    polyra::vcSetTextFontStyles(FontStyle);
    polyra::vcSetTextOrientation(Angle * RadPerDeg);
    polyra::vcSetTextSmoothing(false);
    const std::vector<std::string> lines = SplitTextLines(Text);
    // Page and device y run downward.
    const polyra::vcTQuad q = PlacedTextQuad(lines, tX, tY, PrintSpace != psWorld,
                                             PrintSpace == psWorld && ScaleX != ScaleY ? ScaleY / ScaleX : 1);
    const polyra::vcTVector2 corners[4] = {q.P1, q.P2, q.P3, q.P4};
    double dx[4], dy[4];
    bool finite = true;
    // DevicePoint stands before "&& finite" so that it runs for all four corners; the other way
    // round, one failure would skip the corners after it.
    for (int i = 0; i < 4; ++i)
        finite = DevicePoint(corners[i].X, corners[i].Y, dx[i], dy[i]) && finite;
    const double left = std::min({dx[0], dx[1], dx[2], dx[3]}), right = std::max({dx[0], dx[1], dx[2], dx[3]});
    const double top = std::min({dy[0], dy[1], dy[2], dy[3]}), bottom = std::max({dy[0], dy[1], dy[2], dy[3]});
    // Testing the whole box first spares the glyph requests for text off the device. The size
    // limit also keeps pixel positions well within int32_t.
    const bool visible = finite && left < ClipRect.Right && right >= ClipRect.Left && top < ClipRect.Bottom &&
                         bottom >= ClipRect.Top && right - left < FarBox && bottom - top < FarBox;
    const double f = polyra::vcGetTextFontSize();
    if (visible && f > 0) {
        polyra::vcSelectTextFont();
        // World height over world units per pixel gives pixels, and dividing by the font size
        // gives the glyph scale: H 0.5, DevScaleY 0.01 and f 50 make s = 1.
        const double s = H / DevScaleY / f, r = (Angle + Strofi) * RadPerDeg;
        // Glyph space (y up) to device pixels (y up): scaling, then the turn.
        const polyra::vcTMatrix2 M{{{s * std::cos(r), -s * std::sin(r)}, {s * std::sin(r), s * std::cos(r)}}};
        const size_t n = lines.size();
        for (size_t p = 0; p < n; ++p) {
            // The first corner belongs to the last line, so earlier lines are raised from it: with
            // three lines the factors are 2, 1 and 0. M turns the offset along with the text, and
            // its y part is subtracted because device y runs down.
            const double up = polyra::vcTextLineSpacing * f * double(n - p - 1);
            double penX = dx[0] + M[0][1] * up, penY = dy[0] - M[1][1] * up;
            for (char16_t code : Utf8ToUtf16(lines[p])) {
                polyra::vcTCharacter* c = fonts.RequestCharacter(code, M);
                if (!c)
                    continue;
                const int32_t bw = c->BlackBox.X, bh = c->BlackBox.Y;
                // Only the drawn position is rounded; the pen keeps its fraction, so errors do not
                // add up. Advances of 7.4 put glyphs at 0, 7 and 15, where rounding each advance
                // would give 14.
                const double ox = std::nearbyint(penX) + c->Origin.X, oy = std::nearbyint(penY) - c->Origin.Y;
                // A glyph without pixels, or one outside the clip rectangle, is not drawn but
                // still advances the pen below.
                if (c->HasAlphaMap && bw > 0 && bh > 0 && ox < ClipRect.Right && ox + bw > ClipRect.Left &&
                    oy < ClipRect.Bottom && oy + bh > ClipRect.Top) {
                    const size_t count = size_t(bw) * size_t(bh);
                    // White in the mask and black in the colours leave the canvas as it is under
                    // AND and OR, so only covered pixels need writing.
                    FMask.assign(count, 0xFFFFFF);
                    FColors.assign(count, 0);
                    for (int32_t row = 0; row < bh; ++row) {
                        const uint8_t* cov = c->Offset + row * c->Pitch;
                        // Coverage counts as yes or no: any non-zero value gives a pixel of full
                        // colour, with no blending at the edges.
                        for (int32_t i = 0; i < bw; ++i)
                            if (cov[i] != 0) {
                                FMask[size_t(row) * bw + i] = 0;
                                FColors[size_t(row) * bw + i] = color;
                            }
                    }
                    DrawMaskedBitmap(int32_t(ox), int32_t(oy), bw, bh, FMask.data(), FColors.data());
                }
                penX += c->CellInc.X;
                penY -= c->CellInc.Y;
                // Each character obtained is handed back, drawn or not, and only after its last
                // field has been read.
                fonts.DiscardCharacter(c);
            }
        }
    }
    fonts.PopState();
    polyra::vcPopState();
}

bool TPrintOutput::RenderImageTile(int32_t Kind, const polyra::vcTImage& Image, double PixelScaleX,
                                   double PixelScaleY, double Angle, int32_t W, int32_t H, const TRasterTile& Tile,
                                   std::vector<uint32_t>& Pixels)
{
    // Device rows run downwards: a turn to the left on paper is negative here.
    return RenderPlacedImageTile(Kind, Image, PixelScaleX, PixelScaleY, -(Angle + Strofi) * RadPerDeg, W, H, Tile,
                                 Pixels);
}

// The image is measured twice: at its real place, to find the device point of corner P4, and at
// the origin with Strofi added to its angle, to get its bounds along the device axes. Offsets from
// P4 in the second measurement, added to the first point, place the bitmap.
void TPrintOutput::PrnImage(const polyra::vcTImage* Image, polyra::vcTRectAlignment Alignment, double Size,
                            double Angle, double X, double Y, double Displacement)
{
    if (!PageReady || !Canvas || !Image || !Image->Surface || Image->Width <= 0 || Image->Height <= 0)
        return;
    for (double v : {Size, Angle, X, Y, Displacement})
        if (!std::isfinite(v))
            return;
    TEngineScope scope(FScratch);
    PushImagePlacement(Alignment, Size, Angle * RadPerDeg, X, Y, Displacement);
    const polyra::vcTQuad q = polyra::vcImageQuad(*Image);
    double ax, ay;
    // The result is kept and tested later, because the placement state has to be popped before
    // returning.
    const bool anchored = DevicePoint(q.P4.X, q.P4.Y, ax, ay);
    polyra::vcSetImageOrientation((Angle + Strofi) * RadPerDeg);
    polyra::vcMoveTo(0, 0);
    const polyra::vcTVector2 scale = polyra::vcImageScale(*Image);
    const polyra::vcTRectangle b = polyra::vcImageBounds(*Image);
    const polyra::vcTQuad q2 = polyra::vcImageQuad(*Image);
    polyra::vcPopState();
    if (!anchored)
        return;
    // Bounds (X1, Y1)–(X2, Y2), world y upward.
    const double left = ax + std::nearbyint((b.X1 - q2.P4.X) / DevScaleX);
    // Y2 is the upper edge in world terms and device y runs down, hence the minus: an edge 2 units
    // above P4 at DevScaleY 0.01 lies 200 pixels higher, so ay 500 gives top 300.
    const double top = ay - std::nearbyint((b.Y2 - q2.P4.Y) / DevScaleY);
    // Rounded up so that a partly covered last column or row keeps its pixel: 10.2 becomes 11.
    const double w = std::ceil((b.X2 - b.X1) / DevScaleX), h = std::ceil((b.Y2 - b.Y1) / DevScaleY);
    // Written as !(w > 0) so that NaN is refused too. The FarBox limits make the int32_t
    // conversions below fit.
    if (!std::isfinite(left) || !std::isfinite(top) || !(w > 0) || !(h > 0) || w > FarBox || h > FarBox ||
        std::fabs(left) > FarBox || std::fabs(top) > FarBox)
        return;
    const double psx = scale.X / DevScaleX, psy = scale.Y / DevScaleY;
    double pcx[4], pcy[4];
    for (int i = 0; i < 4; ++i)
        if (!DevicePoint(PageCorners[i].X, PageCorners[i].Y, pcx[i], pcy[i]))
            return;
    const int32_t W = int32_t(w), H = int32_t(h);
    // Only the rows and columns of tiles that reach the device are walked.
    for (const TRasterTile& tile : RasterTiles(W, H)) {
        // Tile offsets count from the image's bottom edge upward. With top 100, H 5000, OffsetY 0
        // and a tile 2000 high, bottom is 5100 and the first row 3100.
        const double tx = left + tile.OffsetX, bottom = top + H - tile.OffsetY;
        // First the page window, from its mapped corners, then the device's clip rectangle; a tile
        // has to reach both before the engine renders it.
        if (tx > pcx[1] || tx + tile.Width < pcx[0] || bottom - tile.Height > pcy[0] || bottom < pcy[2])
            continue;
        if (tx >= ClipRect.Right || tx + tile.Width <= ClipRect.Left || bottom - tile.Height >= ClipRect.Bottom ||
            bottom <= ClipRect.Top)
            continue;
        // The colours are rendered only once the mask has succeeded. A failed tile is left out
        // whole, and the remaining tiles are still drawn.
        if (!RenderImageTile(0, *Image, psx, psy, Angle, W, H, tile, FMask) ||
            !RenderImageTile(1, *Image, psx, psy, Angle, W, H, tile, FColors))
            continue;
        DrawMaskedBitmap(int32_t(tx), int32_t(bottom - tile.Height), tile.Width, tile.Height, FMask.data(),
                         FColors.data());
    }
}

}  // namespace vialtro
