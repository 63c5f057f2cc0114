/*
 * Turns an entry name into an image and writes the images as a pack. CreateSyntheticTexture picks
 * the maker: a radial formula, a drawing on a surface's viewport, or RoadTexture, which drives a
 * marking generator. The caller owns the surface it gets. BuildSyntheticTexturePack walks
 * SyntheticTextureNames and stores each image under its name, so the list and the chain of names
 * must agree. Flare rays and damage scratches draw from one shared random generator, so what ran
 * before changes those images.
 */
#include "view3d/resources/synthetic_texture_pack.h"

#include "core/error.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/image_files.h"
#include "engine/immediate_2d.h"
#include "engine/noise.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "view3d/resources/procedural_texture.h"
#include "view3d/resources/synthetic_textures.h"
#include "visuals/current_viewport.h"
#include "visuals/texture_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;

// White laid over the surface with the alpha interpolated across the
// triangle (corners in surface pixels).
void BlendShadedTriangle(vcTSurface& S, const double (&X)[3], const double (&Y)[3], const double (&A)[3])
{
    // Twice the signed area. Its sign cancels in the weights below, so the corners may run either
    // way round.
    const double area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    // A zero area would divide by zero below, and a corner that is not finite must not reach the
    // conversions to int32_t.
    if (area == 0 || !std::isfinite(area))
        return;
    // The bounding box is cut to the surface, as rays may end outside it. A triangle wholly
    // outside leaves an empty range.
    const int32_t x1 = std::max(0, int32_t(std::floor(std::min({X[0], X[1], X[2]}))));
    const int32_t x2 = std::min(S.Width - 1, int32_t(std::ceil(std::max({X[0], X[1], X[2]}))));
    const int32_t y1 = std::max(0, int32_t(std::floor(std::min({Y[0], Y[1], Y[2]}))));
    const int32_t y2 = std::min(S.Height - 1, int32_t(std::ceil(std::max({Y[0], Y[1], Y[2]}))));
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            // The test point is the pixel's centre.
            const double px = x + 0.5, py = y + 0.5;
            // Each weight is the area opposite its corner over the whole area. The three sum to 1,
            // and a negative one means the point is outside; points on an edge count as inside.
            const double w0 = ((X[1] - px) * (Y[2] - py) - (X[2] - px) * (Y[1] - py)) / area;
            const double w1 = ((X[2] - px) * (Y[0] - py) - (X[0] - px) * (Y[2] - py)) / area;
            const double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            const double a = std::clamp(w0 * A[0] + w1 * A[1] + w2 * A[2], 0.0, 1.0);
            // Moves each channel towards white by the share a, so it never darkens: 0.25 at a =
            // 0.5 becomes 0.625.
            const vcTColor4 c = vcColor4FromARGB(S.GetPixel(x, y));
            *reinterpret_cast<uint32_t*>(S.GetPixelOffset(x, y)) =
                vcPackARGBf(c.R + (1 - c.R) * a, c.G + (1 - c.G) * a, c.B + (1 - c.B) * a, 1);
        }
}

// A procedural road marking as the pack makes it: composed, painted,
// scratched, blurred and updated; its texture taken over.
template <class T>
std::unique_ptr<vcTSurface> RoadTexture(double W, double H, int32_t BX, int32_t BY, int32_t OX,
                                        void (TProceduralTexture::*Scratches)(double), const char* Text = nullptr)
{
    T generator;
    generator.Dimensions = {{{W, H}}};
    generator.Resolution = 256;
    generator.Border = {{{BX, BY}}};
    generator.Offset = {{{OX, 0}}};
    // Decided at compile time, so the other generator types need no Text member.
    if constexpr (std::is_same_v<T, TRoadMarkingText>)
        generator.Text = Text ? Text : "";
    generator.Compose();
    generator.ApplyPaint(5, 64, 8, 1);
    (generator.*Scratches)(1);
    generator.ApplyGaussianBlur();
    generator.UpdateTexture();
    // A member is not moved implicitly on return, and the generator dies here, so the texture is
    // moved out explicitly.
    return std::move(generator.Texture);
}

}  // namespace

// Built on first use and kept, so the reference stays valid. A new name also needs a branch in
// CreateSyntheticTexture, and a new pack version to get existing packs rebuilt.
const std::vector<std::string>& SyntheticTextureNames()
{
    static const std::vector<std::string> names = {
        "Sky\\Sun.bmp",           "Sky\\SunFlare.bmp",          "Sky\\MoonFlare.bmp",
        "Sky\\LensFlare1.bmp",    "Sky\\LensFlare2.bmp",        "Sky\\LensFlare3.bmp",
        "Misc\\TestGrid.bmp",     "Road\\Damage.bmp",           "Road\\Stripe.bmp",
        "Road\\Arrow.bmp",        "Road\\Zebra.bmp",            "Road\\Text.bmp",
        "Road\\Line.bmp",         "Road\\LineRound.bmp",        "Road\\LineTestPatternS.bmp",
        "Road\\LineTestPatternL.bmp", "Road\\LineTestPatternSRound.bmp", "Road\\LineTestPatternLRound.bmp"};
    return names;
}

std::unique_ptr<vcTSurface> CreateSunFlareTexture()
{
    auto s = CreateSunTexture();
    TTextureRandom& random = SharedRandom();
    // The rays as seen through a projection of -64..64 at depth 1 onto the
    // 128 pixels, y upwards.
    auto px = [](double X) { return X + 64; };
    auto py = [](double Y) { return 64 - Y; };
    for (int32_t i = 0; i < 8; ++i) {
        // Steps of 45 degrees starting at 22.5, so no ray lies on an axis.
        const double a = 2 * Pi * i / 8 + Pi / 8;
        const bool odd = i % 2 == 1;
        // Odd rays are 4 pixels wide at the base, even ones 1. With a random value of 0.5 their
        // lengths are 64 + 48 = 112 and 64 + 24 = 88.
        const double w = odd ? 2 : 0.5;
        const double length = 64 + (odd ? 96 : 48) * random.NextReal();
        const double a0 = 0.3 * random.NextReal(), a1 = 0.3 * random.NextReal();
        // Corners 0 and 1 lie across the ray at the image's centre, corner 2 is the tip. Alpha 0
        // at the tip fades the ray out.
        const double x[3] = {px(w * std::cos(a - Pi / 2)), px(w * std::cos(a + Pi / 2)), px(length * std::cos(a))};
        const double y[3] = {py(w * std::sin(a - Pi / 2)), py(w * std::sin(a + Pi / 2)), py(length * std::sin(a))};
        const double alpha[3] = {a0, a1, 0};
        BlendShadedTriangle(*s, x, y, alpha);
    }
    // Each pass carries a pixel one further, so four soften the rays over up to 4 pixels, across
    // the wrapped edges too.
    for (int32_t k = 0; k < 4; ++k)
        ApplyWrappedBlur3x3(*s);
    return s;
}

std::unique_ptr<vcTSurface> CreateRoadDamageTexture()
{
    std::unique_ptr<vcTSurface> s;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(s, 256, 256, viewport);
    // These settings belong to the engine, not to an object here, so they must be made before the
    // first noise sample.
    vcInitNoise(0);
    vcSetNoiseOctaves(5);
    vcSetNoisePeriod(32);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const double n = vcFractalNoise2(x / 32.0, y / 32.0);
            // Noise up to 0.5 stays black. Above that the grey rises ever more slowly: 0.75 gives
            // 1 - exp(-1) = 0.63, and 1 gives 0.86.
            const double v = std::clamp(1 - std::exp(-4 * std::max(n - 0.5, 0.0)), 0.0, 1.0);
            *reinterpret_cast<uint32_t*>(s->GetPixelOffset(x, y)) = vcPackARGBf(v, v, v, 1);
        }
    {
        TCurrentViewport current(viewport);
        vcSetViewportBounds(4, 4, 248, 248);
        vcSetTransformation(false);
        vcSetColor4(vcColor4(1, 1, 1, 0.4));
        TTextureRandom& random = SharedRandom();
        for (int32_t i = 0; i < 2048; ++i) {
            const double u = 256 * random.NextReal(), w = 256 * random.NextReal();
            const double r3 = random.NextReal(), r4 = random.NextReal();
            vcLine(u, w, u + 32 * r3, w + 8 * r4);
        }
    }
    // Comes last so that noise and scratches get the same correction.
    s->ApplyGamma(1 / 2.4);
    return s;
}

std::unique_ptr<vcTSurface> CreateRoundTestPattern(int32_t Width, int32_t Height, double Radius, int32_t Arcs,
                                                   int32_t Rays, double Spacing)
{
    std::unique_ptr<vcTSurface> s;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(s, Width, Height, viewport);
    TCurrentViewport current(viewport);
    // Entries 0 to 32 become 1; any beyond them keep the 0 of the initialisation.
    vcTLineIntensityCurve curve{};
    std::fill(curve.begin(), curve.begin() + 32, 1.0);
    curve[32] = 1.0;
    vcSetLineIntensityCurve(curve);
    vcSetWindow(0, Width, Height, 0);
    vcSetTransformation(true);
    vcClear();
    vcSetColor4(vcColor4(1, 1, 1, 1));
    // Keeps the shift to the middle local to this drawing; vcPopMatrix below must match it.
    vcPushMatrix();
    vcTranslate(Width / 2.0, Height / 2.0);
    struct TFan {
        double CX, CY, A1, A2;
    };
    // The fans together cover the full circle, but those pointing to negative x or y have their
    // centre moved by -2 on that axis, which leaves a gap between the quarters.
    const TFan fans[4] = {{0, 0, 0, Pi / 2}, {-2, 0, Pi / 2, Pi}, {-2, -2, Pi, 3 * Pi / 2}, {0, -2, 3 * Pi / 2, 2 * Pi}};
    for (const TFan& f : fans) {
        // The first arc has radius 0. Four arcs 8 apart have the radii 0, 8, 16 and 24.
        for (int32_t l = 0; l < Arcs; ++l)
            vcArc(f.CX, f.CY, Spacing * l, f.A1, f.A2, true);
        for (int32_t j = 0; j < Rays; ++j) {
            // The first and last rays lie on the fan's edges: four rays stand at 0, 30, 60 and 90
            // degrees of the quarter. A single ray would divide by zero, so it takes the first
            // edge.
            const double a = Rays > 1 ? f.A1 + j * (f.A2 - f.A1) / (Rays - 1) : f.A1;
            vcLine(f.CX, f.CY, f.CX + Radius * std::cos(a), f.CY + Radius * std::sin(a));
        }
    }
    vcPopMatrix();
    return s;
}

// Names are compared exactly, with case and backslashes. Each call makes a new image.
std::unique_ptr<vcTSurface> CreateSyntheticTexture(const std::string& Name)
{
    using P = TProceduralTexture;
    if (Name == "Sky\\Sun.bmp")
        return CreateSunTexture();
    if (Name == "Sky\\SunFlare.bmp")
        return CreateSunFlareTexture();
    if (Name == "Sky\\MoonFlare.bmp")
        return CreateMoonFlareTexture();
    if (Name == "Sky\\LensFlare1.bmp")
        return CreateLensFlareTexture(0);
    if (Name == "Sky\\LensFlare2.bmp")
        return CreateLensFlareTexture(1);
    if (Name == "Sky\\LensFlare3.bmp")
        return CreateLensFlareTexture(2);
    if (Name == "Misc\\TestGrid.bmp")
        return CreateTestGridTexture();
    if (Name == "Road\\Damage.bmp")
        return CreateRoadDamageTexture();
    // The numbers are width, height, border in x and y, and offset in x; the last argument is the
    // scratch method to call.
    if (Name == "Road\\Stripe.bmp")
        return RoadTexture<TRoadStripe>(0.1, 2, 2, 0, 1, &P::ApplyScratchesHeavy);
    if (Name == "Road\\Arrow.bmp")
        return RoadTexture<TRoadMarkingArrow>(0.5, 3.6, 0, 2, 0, &P::ApplyScratchesMedium);
    if (Name == "Road\\Zebra.bmp")
        return RoadTexture<TRoadMarkingZebra>(0.48, 3, 2, 2, 0, &P::ApplyScratchesMedium);
    if (Name == "Road\\Text.bmp")
        return RoadTexture<TRoadMarkingText>(3.2, 4, 0, 0, 0, &P::ApplyScratchesMedium, "EXIT");
    if (Name == "Road\\Line.bmp")
        return RoadTexture<TRoadLine>(0.1, 2, 2, 0, 1, &P::ApplyScratchesRiMedium);
    if (Name == "Road\\LineRound.bmp")
        return RoadTexture<TRoadLineRound>(0.1, 0.1, 2, 2, 0, &P::ApplyScratchesRiMedium);
    // 128 rows 4 apart fill the height of 512, as do 64 rows 8 apart in the next pattern.
    if (Name == "Road\\LineTestPatternS.bmp")
        return CreateLineTestPattern(32, 512, 4, 128, 4);
    if (Name == "Road\\LineTestPatternL.bmp")
        return CreateLineTestPattern(32, 512, 2, 64, 8);
    if (Name == "Road\\LineTestPatternSRound.bmp")
        return CreateRoundTestPattern(64, 64, 24, 4, 4, 8);
    if (Name == "Road\\LineTestPatternLRound.bmp")
        return CreateRoundTestPattern(64, 64, 24, 2, 4, 16);
    throw EVialtroError("File " + Name + " not found");
}

void BuildSyntheticTexturePack(const std::filesystem::path& File)
{
    TResourceStream pack(File, TFileMode::fmWrite);
    // Start-up compares this number with the one it expects and rebuilds the pack when they
    // differ.
    pack.Version = SyntheticTexturePackVersion;
    for (const std::string& name : SyntheticTextureNames()) {
        auto surface = CreateSyntheticTexture(name);
        TMemoryStream stream;
        // By the name's extension: BMP of 24 bits, so any alpha is dropped.
        surface->SaveToStream(stream, vcSurfaceSaveOptionsFromFileName(name));
        pack.Store(stream, name);
    }
    // An exception in the loop skips this call, and the older file stays in place.
    pack.Close();
}

}  // namespace vialtro
