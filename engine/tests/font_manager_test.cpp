// Glyph fonts: fonts found through fontconfig, glyphs rasterised through
// FreeType and compared with golden images, reuse within the tolerance, and
// glyph atlases. The rasters are pinned to DejaVu Sans of fonts-dejavu-core.
#include "engine/font_manager.h"

#include "engine/application.h"
#include "engine/current_state.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine_test_support.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace polyra {
namespace {

// Checks the font manager from the lookup of a font file through single glyphs to whole atlases.
// Each request names a code or a set of codes and a transform, and is answered from a cache when a
// stored result is near enough, otherwise by building a new one. A requested glyph or atlas is
// handed back with a discard, after which it can stay cached and be found again. The fixture gives
// each test its own texture manager and font manager, while the last test uses the application's
// shared one. Raster checks compare against golden images, so they depend on the pinned font.
const char* const PinnedFamily = "DejaVu Sans";
const char* const PinnedFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Scales both axes alike, with no turn or slant, so tests can vary the size of a request alone.
vcTMatrix2 Scale(double S) { return {{{S, 0}, {0, S}}}; }

// Compares a surface with a golden PNG of the test data; with
// VIALTRO_UPDATE_GOLDEN set, writes the golden file instead.
void ExpectGolden(const vcTSurface& S, const std::string& Name)
{
    const std::string path = std::string(VIALTRO_TEST_DATA) + "/" + Name;
    // Only the presence of the variable counts, whatever its value. In that mode nothing is
    // compared, so the check cannot fail on a difference.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(VIALTRO_TEST_DATA);
        S.SaveToFilePNG(path, vcSurfaceSaveOptionsPNG(24));
        return;
    }
    // A failed ASSERT leaves only this function; the calling test goes on and still discards its
    // glyph or atlas.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    auto golden = vcTSurface::LoadFromFile(path, 0);
    ASSERT_EQ(golden->Width, S.Width) << Name;
    ASSERT_EQ(golden->Height, S.Height) << Name;
    EXPECT_EQ(testing::PixelsOf(*golden), testing::PixelsOf(S)) << Name;
}

class FontManager : public ::testing::Test {
protected:
    void SetUp() override { Fonts.SetFont(PinnedFamily, {}, 12, vcfaSuperSampling4x4); }
    // Members are built in this order and destroyed in reverse. Debug comes first so that it also
    // hears messages from building and destroying the managers, and Textures must outlive Fonts,
    // which holds its address.
    testing::TDebugCapture Debug;
    vcTTextureManager Textures;
    vcTFontManager Fonts{&Textures};
};

TEST(FontHelpers, GammaRampLevelsAndGrid)
{
    const vcTFontManagerGammaRamp g = vcFontGammaRamp(2.2);
    // The ramp is 255 * (i / 255) ^ (1 / gamma): for 64, 0.251 ^ (1 / 2.2) is about 0.533, which
    // gives 136.
    EXPECT_EQ(g[64], 136);
    EXPECT_EQ(g[128], 186);
    EXPECT_EQ(g[192], 224);
    const vcTFontManagerGammaRamp identity = vcFontGammaRamp(1.0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(identity[size_t(i)], i);
    // A level is scaled by 256 over the number of samples, so 1 of 4 gives 64. Full coverage would
    // be 256, which does not fit a byte, and is held at 255.
    EXPECT_EQ(vcGrayLevelToCoverage(1, 4), 64);
    EXPECT_EQ(vcGrayLevelToCoverage(2, 4), 128);
    EXPECT_EQ(vcGrayLevelToCoverage(3, 4), 192);
    EXPECT_EQ(vcGrayLevelToCoverage(4, 4), 255);
    EXPECT_EQ(vcGrayLevelToCoverage(16, 16), 255);
    EXPECT_EQ(vcGrayLevelToCoverage(64, 64), 255);
    // Each row is a count of codes, then the expected columns and rows. The grid is the smallest
    // one with power-of-two sides that holds the count, the columns doubling before the rows: 5
    // codes need 4 x 2, 9 need 4 x 4, and 95 need 16 x 8.
    const int cases[][3] = {{1, 1, 1},  {2, 2, 1},  {3, 2, 2},    {4, 2, 2},    {5, 4, 2},  {8, 4, 2},
                            {9, 4, 4},  {17, 8, 4}, {33, 8, 8},   {95, 16, 8},  {129, 16, 16},
                            {8193, 128, 128}, {16384, 128, 128}};
    for (const auto& c : cases) {
        int32_t columns = 0, rows = 0;
        ASSERT_TRUE(vcCharacterCellGrid(c[0], columns, rows));
        EXPECT_EQ(columns, c[1]) << c[0];
        EXPECT_EQ(rows, c[2]) << c[0];
    }
    int32_t columns, rows;
    // 128 x 128 = 16384 cells is the largest grid, so one code more is refused. The outputs are
    // not read after a refusal.
    EXPECT_FALSE(vcCharacterCellGrid(16385, columns, rows));
}

TEST(CharacterSets, CountsEachCodeOnce)
{
    vcTCharacterSet s;
    // A range whose end lies before its start adds nothing.
    s.Insert(10, 5);
    EXPECT_EQ(s.Count, 0);
    s.Insert("AAB");
    EXPECT_EQ(s.Count, 2);
    s.Insert("\xCE\xB1");  // Greek alpha, one UTF-16 unit
    EXPECT_TRUE(s.Contains(0x3B1));
    s.Remove('A');
    // Removing a code that is already gone must not lower the count again: A, B and alpha make 3,
    // and one removal leaves 2.
    s.Remove('A');
    EXPECT_EQ(s.Count, 2);
    vcTCharacterSet empty, all;
    all.Insert(0, 65535);
    EXPECT_EQ(all.Count, 65536);
    EXPECT_TRUE(empty.IsSubsetOf(s));
    EXPECT_TRUE(s.IsSubsetOf(all));
    EXPECT_FALSE(all.IsSubsetOf(s));
    vcTCharacterSet other;
    other.Insert("XY");
    EXPECT_FALSE(s.IsSubsetOf(other));
}

TEST_F(FontManager, FamiliesResolveThroughFontconfigAndNamesIgnoreCase)
{
    vcTFont* pinned = Fonts.State.Font;
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->FileName, PinnedFile);
    EXPECT_NE(pinned->HandleFont, nullptr);
    // Size 12 becomes 16 pixels, the ratio of 96 to 72.
    EXPECT_EQ(pinned->PixelHeight, 16);

    Fonts.SetFont("Arial", {}, 10, vcfaNone);
    vcTFont* arial = Fonts.State.Font;
    // The substitute comes from the machine's fontconfig set-up, so this needs Liberation Sans
    // installed and chosen for Arial.
    EXPECT_EQ(arial->FamilyName, "Liberation Sans");
    Fonts.SetFont("arial", {}, 10, vcfaNone);
    EXPECT_EQ(Fonts.State.Font, arial);
    vcTFontStyles bold;
    bold.Include(vcfsBold);
    Fonts.SetFont("Arial", bold, 10, vcfaNone);
    EXPECT_NE(Fonts.State.Font, arial);
    // The pinned font, Arial and bold Arial; the lower-case request added no entry.
    EXPECT_EQ(Fonts.FontCache->Storage->Count(), 3);
}

TEST_F(FontManager, GlyphRastersMatchTheGoldenImages)
{
    struct TCase {
        int32_t Code;
        vcTFontAntialiasing Antialiasing;
        double Gamma;
        const char* File;
    };
    const TCase cases[] = {{'A', vcfaSuperSampling4x4, 1.0, "glyph_A_aa4.png"},
                           {'g', vcfaSuperSampling8x8, 1.0, "glyph_g_aa8.png"},
                           {'R', vcfaNone, 1.0, "glyph_R_mono.png"},
                           {0x3A9, vcfaSuperSampling2x2, 2.2, "glyph_omega_aa2_gamma.png"}};
    for (const TCase& c : cases) {
        Fonts.SetFont(PinnedFamily, {}, 12, c.Antialiasing);
        Fonts.SetCharacterGamma(c.Gamma);
        vcTCharacter* g = Fonts.RequestCharacter(c.Code, Scale(1));
        ASSERT_TRUE(g->HasAlphaMap) << c.File;
        EXPECT_EQ(g->Pitch % 4, 0);
        // Bytes counts whole rows with their padding, so it can exceed width times height.
        EXPECT_EQ(g->Bytes, g->Pitch * g->BlackBox.Y);
        ExpectGolden(*g->GetSurface(), c.File);
        Fonts.DiscardCharacter(g);
    }
    // Mono glyphs hold only 0 and 255; 2 x 2 ones only the five levels
    // (through the ramp).
    Fonts.SetFont(PinnedFamily, {}, 12, vcfaNone);
    // The last golden case left the gamma at 2.2, which would move the grey levels below to 136,
    // 186 and 224.
    Fonts.SetCharacterGamma(1.0);
    vcTCharacter* mono = Fonts.RequestCharacter('R', Scale(1));
    for (int32_t y = 0; y < mono->BlackBox.Y; ++y)
        for (int32_t x = 0; x < mono->BlackBox.X; ++x) {
            // Rows are stepped by Pitch, not by width, because each row is padded to a multiple of
            // four bytes.
            const uint8_t c = mono->Offset[y * mono->Pitch + x];
            EXPECT_TRUE(c == 0 || c == 255);
        }
    Fonts.DiscardCharacter(mono);
    Fonts.SetFont(PinnedFamily, {}, 12, vcfaSuperSampling2x2);
    vcTCharacter* grey = Fonts.RequestCharacter('R', Scale(1));
    for (int32_t y = 0; y < grey->BlackBox.Y; ++y)
        for (int32_t x = 0; x < grey->BlackBox.X; ++x) {
            const uint8_t c = grey->Offset[y * grey->Pitch + x];
            EXPECT_TRUE(c == 0 || c == 64 || c == 128 || c == 192 || c == 255) << int(c);
        }
    Fonts.DiscardCharacter(grey);
}

TEST_F(FontManager, ABlankHasNoInkButAnAdvance)
{
    vcTCharacter* blank = Fonts.RequestCharacter(' ', Scale(2));
    EXPECT_FALSE(blank->Printable);
    EXPECT_FALSE(blank->HasAlphaMap);
    EXPECT_EQ(blank->BlackBox.X, 0);
    EXPECT_EQ(blank->BlackBox.Y, 0);
    EXPECT_EQ(blank->Bytes, 0);
    EXPECT_GT(blank->CellInc.X, 0);
    vcTCharacter* unscaled = Fonts.RequestCharacter(' ', Scale(1));
    // The advance follows the transform exactly, even though a blank has no raster to measure.
    EXPECT_DOUBLE_EQ(blank->CellInc.X, 2 * unscaled->CellInc.X);
    Fonts.DiscardCharacter(blank);
    Fonts.DiscardCharacter(unscaled);
}

TEST_F(FontManager, TransformsWithinTheToleranceReuseTheGlyph)
{
    Fonts.SetFont(PinnedFamily, {}, 10, vcfaSuperSampling4x4);
    vcTCharacter* a = Fonts.RequestCharacter('x', Scale(1));
    // Discarding before the next request shows that a glyph nobody holds is still kept for reuse.
    Fonts.DiscardCharacter(a);
    // A scale 5 percent off is within the tolerance; the 9 percent below is not.
    vcTCharacter* near = Fonts.RequestCharacter('x', Scale(1.05));
    EXPECT_EQ(near, a);
    Fonts.DiscardCharacter(near);
    vcTCharacter* far = Fonts.RequestCharacter('x', Scale(1.09));
    EXPECT_NE(far, a);
    Fonts.DiscardCharacter(far);
    // Another gamma or format never reuses.
    Fonts.SetCharacterGamma(2.2);
    // The transform is exactly that of the first glyph, so only the gamma can prevent reuse.
    vcTCharacter* gamma = Fonts.RequestCharacter('x', Scale(1));
    EXPECT_NE(gamma, a);
    Fonts.DiscardCharacter(gamma);
}

TEST_F(FontManager, GlyphsTooLargeForAMapArePrintableWithout)
{
    // The limit of 4 is below the width of a W at this size, so the glyph keeps its measurements
    // but gets no bitmap.
    Fonts.SetCharacterMaxSize(4, 256);
    vcTCharacter* w = Fonts.RequestCharacter('W', Scale(1));
    EXPECT_TRUE(w->Printable);
    EXPECT_FALSE(w->HasAlphaMap);
    EXPECT_EQ(w->Bytes, 0);
    EXPECT_GE(w->BlackBox.X, 4);
    Fonts.DiscardCharacter(w);
}

TEST_F(FontManager, AGlyphFarBeyondTheMapSizeIsMeasuredNotRasterised)
{
    // "WM" at a zoom of some 28,800 pixels: each glyph would be a raster of
    // hundreds of megabytes, only to be dropped as too large for a map.
    const int64_t before = Fonts.GlyphsRendered;
    for (const char code : {'W', 'M'}) {
        vcTCharacter* g = Fonts.RequestCharacter(code, Scale(2000));
        EXPECT_TRUE(g->Printable) << code;
        EXPECT_FALSE(g->HasAlphaMap) << code;
        EXPECT_EQ(g->Bytes, 0) << code;
        EXPECT_GT(g->BlackBox.X, 10000) << code;
        EXPECT_GT(g->BlackBox.Y, 10000) << code;
        EXPECT_GT(g->CellInc.X, 10000) << code;
        Fonts.DiscardCharacter(g);
    }
    // The counter standing still shows that the sizes above were obtained without rasterising.
    EXPECT_EQ(Fonts.GlyphsRendered, before);
    // An ordinary glyph is rasterised as before.
    vcTCharacter* w = Fonts.RequestCharacter('W', Scale(1));
    EXPECT_EQ(Fonts.GlyphsRendered, before + 1);
    EXPECT_TRUE(w->HasAlphaMap);
    Fonts.DiscardCharacter(w);
}

TEST_F(FontManager, FormatsPackTheSameCoverage)
{
    vcTCharacter* a8 = Fonts.RequestCharacter('A', Scale(1));
    const std::vector<uint32_t> grey = testing::PixelsOf(*a8->GetSurface());
    Fonts.DiscardCharacter(a8);
    Fonts.SetCharacterFormat(vccfAlpha8Color24);
    vcTCharacter* c24 = Fonts.RequestCharacter('A', Scale(1));
    EXPECT_EQ(c24->Pitch, c24->BlackBox.X * 4);
    EXPECT_EQ(testing::PixelsOf(*c24->GetSurface()), grey);
    // The colour bits are white even in the first pixel, so the coverage is carried by the alpha
    // byte alone.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(c24->Offset)[0] & 0xFFFFFF, 0xFFFFFFu);
    Fonts.DiscardCharacter(c24);
    Fonts.SetCharacterFormat(vccfAlpha1);
    vcTCharacter* a1 = Fonts.RequestCharacter('A', Scale(1));
    // One bit per pixel, with rows padded to four bytes, so a glyph of up to 32 pixels takes a
    // pitch of 4.
    EXPECT_EQ(a1->Pitch, 4);
    const std::vector<uint32_t> bits = testing::PixelsOf(*a1->GetSurface());
    // A bit is set wherever the grey glyph has any coverage at all, not from half coverage
    // upwards.
    for (size_t i = 0; i < bits.size(); ++i)
        EXPECT_EQ(bits[i] == 0xFFFFFFFF, grey[i] != 0xFF000000) << i;
    Fonts.DiscardCharacter(a1);
}

TEST_F(FontManager, AnAtlasOfPrintableAsciiServesItsSubsets)
{
    vcTCharacterSet ascii;
    // Both ends are included, which makes 95 codes and hence the 16 x 8 grid checked below.
    ascii.Insert(32, 126);
    vcTCharacterSurface* atlas = Fonts.RequestCharacterSurface(ascii, Scale(1));
    ASSERT_NE(atlas, nullptr);
    const vcTCharacterCell* cellA = atlas->CharacterCells('A');
    ASSERT_NE(cellA, nullptr);
    EXPECT_EQ(atlas->Width, 16 * cellA->Size.X);
    EXPECT_EQ(atlas->Height, 8 * cellA->Size.Y);
    EXPECT_EQ(atlas->CharacterCells(31), nullptr);
    // Code 65 is the 34th included: row 2, column 1.
    EXPECT_EQ(cellA->Position.X, 1 * cellA->Size.X);
    EXPECT_EQ(cellA->Position.Y, 2 * cellA->Size.Y);
    // A blank inside the set still has a cell, marked as not printable, whereas a code outside the
    // set has none.
    EXPECT_FALSE(atlas->CharacterCells(' ')->Printable);
    EXPECT_EQ(atlas->Pitch % 4, 0);
    EXPECT_EQ(atlas->TextureId, 0);
    // Building the atlas stored and evicted no glyph.
    EXPECT_EQ(Fonts.CharacterCache->Storage->Profile->Size.Entities, 0);
    ExpectGolden(*atlas->GetSurface(), "atlas_ascii_aa4.png");
    Fonts.DiscardCharacterSurface(atlas);

    vcTCharacterSet hello;
    hello.Insert("Hello");
    // Two allowances meet here: the letters are a subset of the cached atlas's codes, and the
    // scale is within the tolerance.
    vcTCharacterSurface* again = Fonts.RequestCharacterSurface(hello, Scale(1.05));
    EXPECT_EQ(again, atlas);
    Fonts.DiscardCharacterSurface(again);
}

TEST_F(FontManager, AtlasesOfBlanksAndOfTooManyCodes)
{
    vcTCharacterSet blanks;
    blanks.Insert("  \xC2\xA0");  // blanks and a no-break space
    vcTCharacterSurface* atlas = Fonts.RequestCharacterSurface(blanks, Scale(1));
    EXPECT_EQ(atlas->Width, 0);
    EXPECT_EQ(atlas->Height, 0);
    // The atlas has no area, yet each blank keeps a cell.
    EXPECT_NE(atlas->CharacterCells(0xA0), nullptr);
    EXPECT_NE(atlas->CharacterCells(' '), nullptr);
    Fonts.DiscardCharacterSurface(atlas);
    vcTCharacterSet many;
    // The range includes its end, so it holds 16385 codes, one more than the largest grid.
    many.Insert(0x4E00, 0x4E00 + 16384);
    EXPECT_EQ(Fonts.RequestCharacterSurface(many, Scale(1)), nullptr);
    Fonts.SetCharacterFormat(vccfAlpha1);
    vcTCharacterSet ab;
    ab.Insert("ab");
    // Drops earlier messages so that the count covers this request only, which reports twice for
    // its two letters.
    Debug.Texts.clear();
    vcTCharacterSurface* bits = Fonts.RequestCharacterSurface(ab, Scale(1));
    EXPECT_EQ(std::count(Debug.Texts.begin(), Debug.Texts.end(), "Format not supported"), 2);
    Fonts.DiscardCharacterSurface(bits);
}

TEST_F(FontManager, AFreedAtlasDestroysItsTexture)
{
    vcTCharacterSet set;
    set.Insert("abc");
    vcTCharacterSurface* atlas = Fonts.RequestCharacterSurface(set, Scale(1));
    const int32_t id = Textures.CreateTexture(atlas->Width, atlas->Height, vcGLNearest, vcGLNearest, vcGLAlpha8,
                                              vcGLAlpha);
    // From here the atlas answers for the texture: freeing the atlas must destroy it through the
    // manager that Fonts was given.
    atlas->TextureId = id;
    Fonts.DiscardCharacterSurface(atlas);
    // Zero limits do not evict, so the discarded atlas and its texture survive this call.
    Fonts.CharacterSurfaceCache->SetCapacity(0, 0);
    EXPECT_NE(Textures.GetTexture(id), nullptr);
    Fonts.CharacterSurfaceCache->SetCapacity(1, 0);  // evicts the atlas
    EXPECT_EQ(Textures.Textures.count(id), 0u);
}

TEST_F(FontManager, StatesPushAndPopWithTheirRamp)
{
    Fonts.PushState();
    Fonts.SetCharacterGamma(2.2);
    EXPECT_EQ(Fonts.GammaRamp[64], 136);
    Fonts.PopState();
    // The ramp is back to the identity, so popping restores the table along with the gamma value.
    EXPECT_EQ(Fonts.GammaRamp[64], 64);
    // The only pushed state is already gone, so this pop must report the empty stack.
    Fonts.PopState();
    EXPECT_TRUE(Debug.Saw("State stack empty"));
    // No font has been selected in this manager, so a request returns null.
    vcTFontManager empty;
    EXPECT_EQ(empty.RequestCharacter('A', Scale(1)), nullptr);
}

TEST(SelectTextFont, TheApplicationsFontFollowsTheTextState)
{
    vcCurrentState.TextFont = PinnedFamily;
    vcCurrentState.TextFontSize = 20;
    vcCurrentState.TextSmoothing = true;
    vcCurrentState.TextSmoothingMode = vctsSuperSampling8x8;
    vcCurrentState.TextChanged = true;
    vcSelectTextFont();
    EXPECT_FALSE(vcCurrentState.TextChanged);
    const vcTFont* f = vcGetApplication().FontManager->State.Font;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Key.Size, 20);
    EXPECT_EQ(f->Key.Antialiasing, vcfaSuperSampling8x8);
    // The limit is 8 * 1024 * 1024 bytes.
    EXPECT_EQ(vcGetApplication().FontManager->CharacterCache->Capacity.Bytes, 8388608);
    // TextChanged stays false here, yet the next selection must still take up the new smoothing.
    vcCurrentState.TextSmoothing = false;
    vcSelectTextFont();
    EXPECT_EQ(vcGetApplication().FontManager->State.Font->Key.Antialiasing, vcfaNone);
}

}  // namespace
}  // namespace polyra
