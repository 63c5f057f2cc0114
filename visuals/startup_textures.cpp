/*
 * Draws each tile on a larger scratch surface and cuts the finished part out of its middle, so the
 * margin takes up strokes that run over the tile's edge. Drawing happens inside a block whose
 * TCurrentViewport selects the scratch viewport, and the cut follows after that block.
 * InitializeStartupTextures makes the plain textures first, because the gamma copies are cloned
 * from them, and FreeStartupTextures empties all the globals.
 */
#include "visuals/startup_textures.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "visuals/texture_random.h"
#include "visuals/current_viewport.h"

namespace vialtro {

using namespace polyra;

std::unique_ptr<vcTSurface> PaperTexture;
std::array<std::unique_ptr<vcTSurface>, 2> HatchTextures;
std::unique_ptr<vcTSurface> PaperTextureGamma;
std::array<std::unique_ptr<vcTSurface>, 2> HatchTexturesGamma;

namespace {

constexpr int32_t BlendOp = 9;

// The square of Side pixels at (X, Y) of the surface.
std::unique_ptr<vcTSurface> CutOut(const vcTSurface& Source, int32_t X, int32_t Y, int32_t Side)
{
    auto result = std::make_unique<vcTSurface>(Side, Side, 32, true);
    result->CopyFrom(Source, X, Y, Side, Side, 0, 0);
    return result;
}

}  // namespace

std::unique_ptr<vcTSurface> CreatePaperTexture()
{
    std::unique_ptr<vcTSurface> surface;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(surface, 256, 256, viewport);
    surface->Fill(0xFFFFFFFFu, 1);
    {
        TCurrentViewport current(viewport);
        // Viewport pixels as world units, origin top left.
        vcSetViewportBounds(60, 60, 136, 136);
        // The viewport starts at surface pixel 60 and the cut below at 64, so window coordinate 4
        // becomes tile pixel 0 and 132 lies just past the last one.
        vcSetWindow(0, 136, 136, 0);
        vcSetTransformation(true);
        vcSetSurfaceShaderOp(BlendOp);
        TTextureRandom random(0);
        vcSetColor4(vcColor4(0, 0, 0, 0.03));
        vcSetLineSmoothing(true);
        for (int32_t i = 0; i < 1140; ++i) {
            // The order x, dx, y, dy is part of the picture: the numbers come from one seeded
            // sequence, so moving or adding a draw changes the strokes after it.
            const int32_t x = random.Next(136);
            const int32_t dx = random.Next(16);
            const int32_t y = random.Next(136);
            const int32_t dy = random.Next(16);
            vcLine(x, y, x + dx, y + dy);
        }
        vcSetLineSmoothing(false);
        vcSetLinePatternOffset(0);
        auto gridLine = [](int32_t I, double X1, double Y1, double X2, double Y2) {
            // With i from 0 to 7 this holds for the first line alone, giving one solid line per
            // 128-pixel tile each way.
            const bool major = I % 8 == 0;
            vcSetColor4(vcColor4(0, 0, 0, major ? 0.1 : 0.2));
            vcSetLinePatternIndex(major ? 0xFFFFFFFFu : 0x11111111u);
            vcSetLineStippling(!major);
            // Starts every line at the same phase of the pattern.
            vcSetLinePatternOffset(0);
            vcLine(X1, Y1, X2, Y2);
        };
        const int32_t w = viewport->FWidth, h = viewport->FHeight;
        // The lines at 12, 28 up to 124 land on tile pixels 8, 24 up to 120; from 120 to the next
        // tile's 8 is again 16.
        for (int32_t i = 0; 12 + 16 * i < 128; ++i)
            gridLine(i, 12 + 16 * i, 0, 12 + 16 * i, h);
        for (int32_t i = 0; 12 + 16 * i < 128; ++i)
            gridLine(i, 0, 12 + 16 * i, w, 12 + 16 * i);
    }
    auto paper = CutOut(*surface, 64, 64, 128);
    paper->SetAlphaFromValue(1);
    return paper;
}

std::unique_ptr<vcTSurface> CreateHatchTexture(int32_t Count, int32_t Direction)
{
    std::unique_ptr<vcTSurface> surface;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(surface, 768, 768, viewport);
    surface->Fill(0, 1);
    {
        TCurrentViewport current(viewport);
        vcSetWindow(0, 768, 768, 0);
        vcSetTransformation(true);
        vcSetSurfaceShaderOp(BlendOp);
        vcSetColor4(vcColor4(0.5, 0.5, 0.5, 0.2));
        vcPushMatrix();
        vcLoadIdentity();
        vcTranslate(256, 256);
        TTextureRandom random(0);
        // The eight neighbours of the tile and the tile itself: a stroke
        // leaving one side comes back on the other.
        static constexpr int32_t Shifts[9][2] = {{0, 0},    {256, 0},  {256, 256}, {0, 256},  {-256, 256},
                                                 {-256, 0}, {-256, -256}, {0, -256}, {256, -256}};
        for (int32_t i = 0; i < Count; ++i) {
            const int32_t a = random.Next(16);
            const int32_t e = random.Next(16);
            const int32_t x = random.Next(256);
            // The extent along both axes, so strokes run at 45 degrees; a = 5 and e = 9 give 12. A
            // stroke from x = 250 with c = 20 ends at 270, and its copy shifted by -256 covers -6
            // to 14, which fills in the left edge.
            const int32_t c = a + 16 - e;
            const int32_t endX = Direction == 0 ? x + c : x - c;
            const int32_t y = random.Next(256);
            for (const auto& s : Shifts)
                vcLine(x + s[0], y + s[1], endX + s[0], y + c + s[1]);
        }
        vcPopMatrix();
    }
    auto hatch = CutOut(*surface, 256, 256, 256);
    // The alpha must be taken from the grey strokes before the next call overwrites their colour
    // with white.
    hatch->SetAlphaFromIntensity();
    hatch->SetColorFromColor(0xFFFFFFu);
    return hatch;
}

void InitializeStartupTextures(double Gamma)
{
    PaperTexture = CreatePaperTexture();
    for (int32_t d = 0; d < 2; ++d)
        HatchTextures[d] = CreateHatchTexture(StartupHatchCount, d);
    // ApplyGamma works on the surface itself, hence the clone, which leaves the plain texture as
    // drawn.
    PaperTextureGamma = PaperTexture->Clone();
    PaperTextureGamma->ApplyGamma(Gamma);
    for (int32_t d = 0; d < 2; ++d) {
        HatchTexturesGamma[d] = HatchTextures[d]->Clone();
        HatchTexturesGamma[d]->ApplyGamma(Gamma);
    }
}

void FreeStartupTextures()
{
    PaperTexture.reset();
    PaperTextureGamma.reset();
    for (auto& t : HatchTextures)
        t.reset();
    for (auto& t : HatchTexturesGamma)
        t.reset();
}

}  // namespace vialtro
