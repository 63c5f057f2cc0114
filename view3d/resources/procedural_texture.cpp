/*
 * Builds road-marking textures in stages: a surface with a metre-scaled viewport is made, a
 * subclass's Draw fills it, filters may alter it, and the result is copied into a surface with
 * power-of-two sides. The stages share Image, Texture, Viewport and Dimensions, so each relies on
 * the one before it. The filters read and rewrite Image alone, so their effect reaches Texture
 * only through a later UpdateTexture. The scratch filters all feed one routine with different line
 * lengths and amounts, and draw through Viewport like the markings themselves.
 */
#include "view3d/resources/procedural_texture.h"

#include "engine/application.h"
#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/font_manager.h"
#include "engine/immediate_2d.h"
#include "engine/noise.h"
#include "engine/points.h"
#include "engine/polyra_exception.h"
#include "engine/rounding.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "view3d/resources/synthetic_textures.h"
#include "visuals/current_viewport.h"
#include "visuals/texture_random.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// The power of two at or above the side (1 for a side of 1).
int64_t PowerOfTwoAtLeast(int64_t Side)
{
    // 64-bit, so the doubling cannot overflow for a 32-bit side. A side of 300 gives 512, and 512
    // stays 512.
    int64_t p = 1;
    while (p < Side)
        p *= 2;
    return p;
}

// Maps an index of either sign into 0..N-1; N must be positive.
int32_t Wrap(int64_t V, int32_t N)
{
    // The C++ remainder takes the sign of V: with N = 8, -1 % 8 is -1, and adding N gives 7.
    const int64_t r = V % N;
    return int32_t(r < 0 ? r + N : r);
}

// Halves go to the even neighbour (2.5 gives 2), and saturating keeps a huge amount from
// overflowing the conversion to int32_t.
int32_t RoundCount(double V) { return vcSaturateToInt32(vcRoundHalfEven(V)); }

}  // namespace

TProceduralTexture::~TProceduralTexture()
{
    vcFreeSurface(Image);
    vcFreeSurface(Texture);
}

// The order is fixed: drawing needs the viewport, the texture's size comes from the image, and the
// copy needs both surfaces. No filter runs here, so a worn marking takes either the separate steps
// with filters before UpdateTexture, or another UpdateTexture after filtering.
void TProceduralTexture::Compose()
{
    CreateImage();
    DrawImage();
    CreateTexture();
    UpdateTexture();
}

void TProceduralTexture::CreateImage()
{
    // Rounded up, so a partly covered pixel still gets its place. With 100 pixels per metre, a
    // width of 0.333 m gives 34 pixels, and a border of 2 makes the surface 38 wide.
    const double w = std::ceil(double(Resolution) * Dimensions.X);
    const double h = std::ceil(double(Resolution) * Dimensions.Y);
    const double fullW = w + 2.0 * Border.X, fullH = h + 2.0 * Border.Y;
    // Tested as doubles, before the conversions to int32_t below and before anything is changed,
    // so a failed call leaves the old image and Dimensions in place. The isfinite tests also catch
    // NaN, which would pass the comparisons of w and h.
    if (!(Resolution > 0) || !std::isfinite(fullW) || !std::isfinite(fullH) || w < 1 || h < 1 || fullW > 65536 ||
        fullH > 65536)
        throw EPolyraException("Texture too large");
    // Snapped back to whole pixels (34 pixels give 0.34 m), so that the window set below has the
    // same scale in both directions and a metre is Resolution pixels.
    Dimensions.X = w / Resolution;
    Dimensions.Y = h / Resolution;
    vcFreeSurface(Image);
    // The old viewport belonged to the surface just freed, so the pointer must not outlive it.
    Viewport = nullptr;
    vcCreateSurfaceViewport(Image, int32_t(fullW), int32_t(fullH), Viewport);
    TCurrentViewport current(Viewport);
    // The viewport leaves out the border and the window spans the marking in metres. Draw can
    // therefore work from (0, 0) to Dimensions without knowing about pixels or margins.
    vcSetViewportBounds(Border.X, Border.Y, int32_t(w), int32_t(h));
    vcSetWindow(0, Dimensions.X, 0, Dimensions.Y);
}

void TProceduralTexture::DrawImage()
{
    TCurrentViewport current(Viewport);
    vcSetTransformation(true);
    vcClear();
    Draw();
}

void TProceduralTexture::CreateTexture()
{
    const int64_t w = PowerOfTwoAtLeast(Image->Width), h = PowerOfTwoAtLeast(Image->Height);
    // The image may be far larger than this limit, so a marking that passed CreateImage can still
    // fail here. The test precedes the release of the old texture.
    if (w > 2048 || h > 2048)
        throw EPolyraException("Texture too large");
    vcFreeSurface(Texture);
    vcCreateSurface(Texture, int32_t(w), int32_t(h));
}

void TProceduralTexture::UpdateTexture()
{
    TexCoords[0] = vcTVector2{{{0, 0}}};
    // The cast comes before the division, which would otherwise be an integer one and give 0 for a
    // partly filled side. An image 300 wide in a texture 512 wide gives about 0.586.
    TexCoords[1] = vcTVector2{{{double(Image->Width) / Texture->Width, double(Image->Height) / Texture->Height}}};
    Texture->CopyFrom(*Image, 0, 0, Image->Width, Image->Height, Offset.X, Offset.Y);
}

void TProceduralTexture::ApplyAverageBlur()
{
    static constexpr int32_t weights[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    ApplyWrappedKernel3x3(*Image, weights, 9);
}

void TProceduralTexture::ApplyGaussianBlur()
{
    ApplyWrappedBlur3x3(*Image);
}

// Bilinear sample of Image at a fractional pixel position, with the image repeating in both
// directions. For a width of 8, X = -0.25 becomes 7.75, which mixes a quarter of column 7 with
// three quarters of column 0.
uint32_t TProceduralTexture::SampleWrapped(double X, double Y) const
{
    const int32_t w = Image->Width, h = Image->Height;
    if (!std::isfinite(X) || !std::isfinite(Y))
        X = Y = 0;
    // Brought into the image's range while still a double, so that a far-off position does not
    // overflow the integer conversion.
    X -= w * std::floor(X / w);
    Y -= h * std::floor(Y / h);
    const double fx = X - std::floor(X), fy = Y - std::floor(Y);
    // Wrap is needed for the first column too: for a tiny negative X the step above can round to
    // exactly w, which must become 0.
    const int32_t x0 = Wrap(int64_t(std::floor(X)), w), x1 = Wrap(int64_t(x0) + 1, w);
    const int32_t y0 = Wrap(int64_t(std::floor(Y)), h), y1 = Wrap(int64_t(y0) + 1, h);
    const vcTColor4 c00 = vcColor4FromARGB(Image->GetPixel(x0, y0));
    const vcTColor4 c10 = vcColor4FromARGB(Image->GetPixel(x1, y0));
    const vcTColor4 c11 = vcColor4FromARGB(Image->GetPixel(x1, y1));
    const vcTColor4 c01 = vcColor4FromARGB(Image->GetPixel(x0, y1));
    // Each weight is the area opposite its corner; together they make 1, so a flat colour is kept.
    const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w11 = fx * fy, w01 = (1 - fx) * fy;
    const vcTColor4 c{c00.R * w00 + c10.R * w10 + c11.R * w11 + c01.R * w01,
                      c00.G * w00 + c10.G * w10 + c11.G * w11 + c01.G * w01,
                      c00.B * w00 + c10.B * w10 + c11.B * w11 + c01.B * w01,
                      c00.A * w00 + c10.A * w10 + c11.A * w11 + c01.A * w01};
    return vcColor4ToARGB(c);
}

// Shifts each pixel's source along the diagonal by a noise-driven distance of at most Radius
// pixels. Scale is the number of pixels per noise unit, so the pattern joins at the edges when the
// side divided by Scale is a multiple of Tiling.
void TProceduralTexture::ApplyPaint(int32_t Octaves, int32_t Tiling, double Scale, double Radius)
{
    // The noise settings are shared by all users of the noise functions, so they are set again on
    // each call. The fixed seed repeats the pattern for equal arguments.
    vcInitNoise(0);
    vcSetNoiseOctaves(Octaves);
    vcSetNoisePeriod(Tiling);
    const int32_t w = Image->Width, h = Image->Height;
    // A separate surface, because SampleWrapped reads neighbouring pixels of Image that must still
    // be unfiltered.
    auto result = std::make_unique<vcTSurface>(w, h, 32, true);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Noise 0.5 gives angle 0 and no shift; 0.75 gives a quarter turn and the full Radius.
            const double a = (vcFractalNoise2(x / Scale, y / Scale) - 0.5) * 2 * std::numbers::pi;
            const double d = Radius * std::sin(a);
            *reinterpret_cast<uint32_t*>(result->GetPixelOffset(x, y)) = SampleWrapped(x + d, y + d);
        }
    Image->CopyFrom(*result);
}

// Multiplies each pixel's colour by the noise at its place. The seed is the same as in ApplyPaint,
// so equal octaves, tiling and scale make the fading follow the same noise as the wobble.
void TProceduralTexture::ApplyFade(int32_t Octaves, int32_t Tiling, double Scale)
{
    vcInitNoise(0);
    vcSetNoiseOctaves(Octaves);
    vcSetNoisePeriod(Tiling);
    const int32_t w = Image->Width, h = Image->Height;
    auto result = std::make_unique<vcTSurface>(w, h, 32, true);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const double n = vcFractalNoise2(x / Scale, y / Scale);
            const vcTColor4 c = vcColor4FromARGB(Image->GetPixel(x, y));
            *reinterpret_cast<uint32_t*>(result->GetPixelOffset(x, y)) = vcColor4ToARGB(vcColor4Scale(c, n));
        }
    Image->CopyFrom(*result);
}

// Needs the Viewport made by CreateImage, and draws over what Image already holds. The generator
// is shared, so the number and order of draws here also decide what its later users get.
void TProceduralTexture::ApplyScratches(const TLineGroup& First, const TLineGroup* Second, double DotCount,
                                        double Density)
{
    TTextureRandom& random = SharedRandom();
    // In square metres times Density: a marking of 0.2 m by 10 m at density 1 gives 2, so a group
    // with Count 64 yields 128 lines.
    const double area = Dimensions.X * Dimensions.Y * Density;
    TCurrentViewport current(Viewport);
    vcSetColor4(vcColor4(0, 0, 0, 0.5));
    for (const TLineGroup* group : {&First, Second}) {
        if (!group)
            continue;
        const int32_t n = RoundCount(area * group->Count);
        for (int32_t i = 0; i < n; ++i) {
            const double r1 = random.NextReal(), r2 = random.NextReal();
            const double r3 = random.NextReal(), r4 = random.NextReal();
            const vcTVector2 a{{{Dimensions.X * r1, Dimensions.Y * r2}}};
            // The offsets are never negative for the groups used here, so lines run right and up
            // from their start by up to DX and DY metres, and may pass the marking's edge.
            const vcTVector2 b{{{a.X + group->DX * r3, a.Y + group->DY * r4}}};
            vcLine2v(a, b);
        }
    }
    vcSetColor4(vcColor4(0, 0, 0, 0.2));
    const int32_t dots = RoundCount(area * DotCount);
    for (int32_t i = 0; i < dots; ++i) {
        // Sizes from 1 to 3.
        vcSetPointSize(2 * random.NextReal() + 1);
        const double x = Dimensions.X * random.NextReal();
        const double y = Dimensions.Y * random.NextReal();
        vcPointV(vcTVector2{{{x, y}}});
    }
}

void TProceduralTexture::ApplyScratchesLight(double Density)
{
    ApplyScratches({64, 0.02, 0.08}, nullptr, 1024, Density);
}

void TProceduralTexture::ApplyScratchesMedium(double Density)
{
    const TLineGroup second{64, 0.05, 0.5};
    ApplyScratches({64, 0.1, 0.025}, &second, 1024, Density);
}

// Per square metre at density 1: 384 lines in two groups, the first mostly short strokes across,
// the second up to 0.5 m along the marking, and 2048 dots.
void TProceduralTexture::ApplyScratchesHeavy(double Density)
{
    const TLineGroup second{128, 0.05, 0.5};
    ApplyScratches({256, 0.1, 0.025}, &second, 2048, Density);
}

void TProceduralTexture::ApplyScratchesRiLight(double Density)
{
    ApplyScratches({128, 0.02, 0.02}, nullptr, 1024, Density);
}

// Both groups have equal reach in x and y, so no direction is favoured, unlike the plain variants
// with their long strokes.
void TProceduralTexture::ApplyScratchesRiMedium(double Density)
{
    const TLineGroup second{128, 0.05, 0.05};
    ApplyScratches({128, 0.025, 0.025}, &second, 1024, Density);
}

// The same amounts as the medium ones.
void TProceduralTexture::ApplyScratchesRiHeavy(double Density) { ApplyScratchesRiMedium(Density); }

void TRoadStripe::Draw() { vcRectangleFilled(0, 0, Dimensions.X, Dimensions.Y); }

void TRoadLine::Draw() { vcRectangleFilled(0, 0, Dimensions.X, Dimensions.Y); }

void TRoadMarkingZebra::Draw() { vcRectangleFilled(0, 0, Dimensions.X, Dimensions.Y); }

// The circle is as wide as the marking, so the height must be at least the width for it to show
// whole.
void TRoadLineRound::Draw()
{
    vcSetCurveQuality(1);
    vcCircleFilled(Dimensions.X / 2, Dimensions.Y / 2, Dimensions.X / 2);
}

void TRoadMarkingArrow::Draw()
{
    // Metres, with x measured from the middle: 0.5 wide and 3.6 long whatever Dimensions says, so
    // a smaller marking cuts the arrow off.
    static constexpr double outline[8][2] = {{0, 0},      {-0.15, 0}, {-0.05, 2.1}, {-0.25, 2.1},
                                             {0, 3.6},    {0.25, 2.1}, {0.05, 2.1}, {0.15, 0}};
    vcPushMatrix();
    vcTranslate(Dimensions.X / 2, 0);
    vcBegin(7);
    for (const auto& p : outline)
        vcVertex2(p[0], p[1]);
    vcEnd();
    vcPopMatrix();
}

void TRoadMarkingText::Draw()
{
    const double p = std::ceil(Resolution * Dimensions.Y);
    vcTFontManager& fonts = *vcGetApplication().FontManager;
    fonts.PushState();
    // Character size in pixels, from the marking's pixel height, because the stretch below
    // enlarges the letters. PopState gives the font manager its former size back.
    const int32_t side = vcSaturateToInt32(2 * p);
    fonts.SetCharacterMaxSize(side, side);
    vcPushMatrix();
    // Stretching about the centre keeps the text in the middle. The height of 0.2 times
    // Dimensions.Y set below becomes the full Dimensions.Y after the factor 5.
    vcScaleAbout(1, 5, Dimensions.X / 2, Dimensions.Y / 2);
    vcTranslate(Dimensions.X / 2, Dimensions.Y / 2);
    vcSetTextAlignment(vcalCenter);
    vcSetTextHeight(0.2 * Dimensions.Y);
    vcMoveTo(0, 0);
    vcTextOutAtCursor(Text);
    vcPopMatrix();
    fonts.PopState();

    vcPushState(vcsmColor);
    // Drawn after the text, so the bars lie over it. They are 0.1 m thick: for a height of 4 m
    // they cover 0.95 to 1.05 and 2.95 to 3.05.
    vcSetColor4(vcColor4(0, 0, 0, 1));
    const double x = Dimensions.X, y = Dimensions.Y;
    vcRectangleFilled(0, y / 4 - 0.05, x, y / 4 + 0.05);
    vcRectangleFilled(0, 3 * y / 4 - 0.05, x, 3 * y / 4 + 0.05);
    vcPopState();
}

// Text and Dimensions.Y must be set first, and the call belongs before CreateImage, which sizes
// the surface from Dimensions.X. The pushed state keeps the caller's text height.
void TRoadMarkingText::CalculateDimensions()
{
    vcPushState(vcsmText);
    vcSetTextHeight(Dimensions.Y);
    Dimensions.X = vcTextExtent(Text).X;
    vcPopState();
}

}  // namespace vialtro
