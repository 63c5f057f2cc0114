/*
 * Checks the picture pack's loader and the drawing of slides. The loader keeps its pictures,
 * overlays and loaded flag in globals, so the fixture frees them before and after each test and
 * gives the pack a folder of its own that can be damaged at will. The slide tests need no pack:
 * they draw their pictures directly, fill a background and a mask, and compose them. Expected
 * values come from corner colours, from the two single slides a blend lies between, and from
 * goldens.
 */
#include "visuals/static_images.h"

#include "core/error.h"
#include "drawing_test_support.h"
#include "engine/surface.h"
#include "visuals/static_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using polyra::vcTSurface;
using polyra::testing::MatchesGolden;
using polyra::testing::SurfacePixels;
using polyra::testing::TEngineTest;

// The about window's picture area and slide offset.
constexpr int32_t AreaWidth = 145, AreaHeight = 281, SlideOffset = 88;

// Owns a temporary folder for copies of the pack. The process id in its name keeps test processes
// that run at the same time out of each other's files.
class StaticImagesTest : public TEngineTest {
protected:
    void SetUp() override
    {
        Folder = fs::temp_directory_path() / ("vialtro_static_images_" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        // The set is global and a load is skipped once it is there, so a test has to start from
        // the unloaded state.
        FreeStaticImages();
    }
    void TearDown() override
    {
        FreeStaticImages();
        fs::remove_all(Folder);
        TEngineTest::TearDown();
    }
    // Puts a fresh copy of the built pack into the folder. Overwriting is allowed because the
    // damage test calls this again to repair its copy.
    fs::path CopyOfBuiltPack()
    {
        const fs::path copy = Folder / StaticImagesPackName;
        fs::copy_file(VIALTRO_STATIC_IMAGES_PACK, copy, fs::copy_options::overwrite_existing);
        return copy;
    }
    fs::path Folder;
};

TEST_F(StaticImagesTest, TheBuiltPackLoadsOnceInTheDisplayOrder)
{
    const fs::path pack = CopyOfBuiltPack();
    EXPECT_FALSE(StaticImagesLoaded);
    LoadStaticImages(pack);
    ASSERT_TRUE(StaticImagesLoaded);
    // Only the order of showing is shuffled, not the storage: StaticImageOrder[4] is 10, yet
    // StaticImages[4] still holds picture 4, as the comparison with DrawStaticImage(4) below
    // shows.
    const std::array<int32_t, StaticImageCount> order = {7, 9, 3, 6, 10, 4, 0, 8, 5, 11, 1, 12, 2};
    EXPECT_EQ(StaticImageOrder, order);
    for (const auto& image : StaticImages) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, StaticImageWidth);
        EXPECT_EQ(image->Height, StaticImageHeight);
    }
    for (const auto& overlay : StaticOverlays) {
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->Height, StaticOverlayHeight);
    }
    // The pack's pictures are the drawn ones, the overlays with their alpha.
    EXPECT_EQ(SurfacePixels(*StaticImages[4]), SurfacePixels(*DrawStaticImage(4)));
    EXPECT_EQ(SurfacePixels(*StaticOverlays[1]), SurfacePixels(*DrawStaticOverlay(1)));
    // A second call reads nothing: the pack may be gone by then.
    const vcTSurface* first = StaticImages[0].get();
    // With the file gone, a second load that tried to read would throw; the unchanged pointer
    // shows that the surfaces were not made anew either.
    fs::remove(pack);
    EXPECT_NO_THROW(LoadStaticImages(pack));
    EXPECT_EQ(StaticImages[0].get(), first);
    FreeStaticImages();
    EXPECT_FALSE(StaticImagesLoaded);
    EXPECT_FALSE(StaticImages[0]);
}

TEST_F(StaticImagesTest, MissingOrDamagedPackRaisesAndLeavesTheSetUnloaded)
{
    EXPECT_THROW(LoadStaticImages(Folder / "none.dat"), EVialtroError);
    EXPECT_FALSE(StaticImagesLoaded);

    const fs::path pack = CopyOfBuiltPack();
    const auto size = fs::file_size(pack);
    // The cuts leave 10 bytes, half of the pack, and all but its last 100 bytes, so reading fails
    // at different depths. Even the late failure must leave no picture behind.
    for (uintmax_t cut : {uintmax_t(10), size / 2, size - 100}) {
        fs::resize_file(pack, cut);
        EXPECT_ANY_THROW(LoadStaticImages(pack)) << cut;
        EXPECT_FALSE(StaticImagesLoaded) << cut;
        EXPECT_FALSE(StaticImages[0]) << cut;
        // Restores the full length before the next cut. Otherwise resize_file would lengthen the
        // 10 byte file to size / 2 and pad it instead of cutting a good pack.
        CopyOfBuiltPack();
    }
    // A picture whose bytes are not an image.
    {
        // Opening for both reading and writing keeps the contents, so the junk replaces bytes in
        // place: 3000 of them from 4000 before the end, leaving the last 1000 and the file's
        // length as they were. The block closes the file before the load reads it.
        std::fstream f(pack, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-4000, std::ios::end);
        const std::string junk(3000, '\x5a');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    // The load may throw or succeed here; what is required is that an unloaded set is also an
    // empty one.
    try {
        LoadStaticImages(pack);
    } catch (const std::exception&) {
    }
    if (!StaticImagesLoaded) {
        EXPECT_FALSE(StaticImages[0]);
    }
}

TEST_F(StaticImagesTest, BackgroundsAndMasksRunFromTheirFirstColourToTheirSecond)
{
    vcTSurface s(40, 30, 32, true);
    struct TCase {
        int32_t Kind, Swap;
        uint32_t First, Last;
    };
    // Colours are ARGB, read at the two opposite corners. Kind 0 is the same black at both ends.
    for (const TCase& c : {TCase{0, 0, 0xFF000000u, 0xFF000000u}, TCase{1, 0, 0xFF0000FFu, 0xFF000040u},
                           TCase{2, 0, 0xFFFF991Au, 0xFF402606u}, TCase{3, 1, 0xFF000040u, 0xFF0080FFu},
                           TCase{4, 0, 0xFF1A99FFu, 0xFF062640u}, TCase{5, 0, 0xFF00CC00u, 0xFF003300u}}) {
        FillSlideBackground(s, c.Kind, c.Swap);
        EXPECT_EQ(s.GetPixel(0, 0), c.First) << c.Kind;
        EXPECT_EQ(s.GetPixel(39, 29), c.Last) << c.Kind;
    }
    struct TMask {
        bool Dim;
        int32_t Kind, Swap;
        uint32_t First, Last;
    };
    for (const TMask& m : {TMask{false, 4, 0, 255, 64}, TMask{false, 0, 1, 64, 255}, TMask{true, 0, 0, 128, 128},
                           TMask{true, 1, 0, 128, 64}, TMask{true, 2, 0, 128, 32}, TMask{true, 3, 0, 0, 0}}) {
        // A mask carries its value in alpha with the colour at zero: 64 is expected as 0x40000000.
        // All cases share one surface, so each fill has to replace the earlier pixels, alpha
        // included.
        FillSlideMask(s, m.Dim, m.Kind, m.Swap);
        EXPECT_EQ(s.GetPixel(0, 0), m.First << 24) << m.Dim << m.Kind;
        EXPECT_EQ(s.GetPixel(39, 29), m.Last << 24) << m.Dim << m.Kind;
    }
}

// The inputs of a composed slide: two different pictures, one overlay, and a background and mask
// of the area's size. The members are created first, then the constructor fills the background and
// the mask.
struct TSlideSet {
    vcTSurface Background{AreaWidth, AreaHeight, 32, true};
    vcTSurface Mask{AreaWidth, AreaHeight, 32, true};
    std::unique_ptr<vcTSurface> First = DrawStaticImage(7), Second = DrawStaticImage(3);
    std::unique_ptr<vcTSurface> Overlay = DrawStaticOverlay(0);
    TSlideSet()
    {
        FillSlideBackground(Background, 3, 0);
        FillSlideMask(Mask, true, 2, 0);
    }
};

TEST_F(StaticImagesTest, BlendAtHalfMixesTwoSlidesHalfAndHalf)
{
    TSlideSet set;
    // The targets start as 1 x 1 on purpose: composing has to give them the background's size,
    // which is asserted before the pixels are read.
    vcTSurface a(1, 1, 32, true), b(1, 1, 32, true), half(1, 1, 32, true), edge(1, 1, 32, true);
    ComposeSlide(a, set.Background, set.Mask, *set.First, *set.Overlay, SlideOffset);
    ComposeSlide(b, set.Background, set.Mask, *set.Second, *set.Overlay, SlideOffset);
    ComposeSlideBlend(half, set.Background, set.Mask, *set.First, *set.Second, *set.Overlay, SlideOffset, 0.5);
    ASSERT_EQ(half.Width, AreaWidth);
    ASSERT_EQ(half.Height, AreaHeight);
    for (int32_t y = 0; y < AreaHeight; ++y)
        for (int32_t x = 0; x < AreaWidth; ++x)
            for (int32_t shift : {0, 8, 16}) {
                const int32_t pa = (a.GetPixel(x, y) >> shift) & 255, pb = (b.GetPixel(x, y) >> shift) & 255;
                const int32_t ph = (half.GetPixel(x, y) >> shift) & 255;
                // Doubling avoids halves: ph may be at most 1 away from the mean. For pa = 10 and
                // pb = 13 both 11 and 12 pass, so either rounding is accepted.
                ASSERT_LE(std::abs(2 * ph - (pa + pb)), 2) << x << ", " << y;
            }
    // The slide keeps the background's opacity.
    EXPECT_EQ(half.GetPixel(70, 140) >> 24, 255u);
    // At 0 and 1 the blend has to equal the single slides exactly, without the tolerance used at
    // half.
    ComposeSlideBlend(edge, set.Background, set.Mask, *set.First, *set.Second, *set.Overlay, SlideOffset, 0);
    EXPECT_EQ(SurfacePixels(edge), SurfacePixels(a));
    ComposeSlideBlend(edge, set.Background, set.Mask, *set.First, *set.Second, *set.Overlay, SlideOffset, 1);
    EXPECT_EQ(SurfacePixels(edge), SurfacePixels(b));
    EXPECT_TRUE(MatchesGolden(half, "slide_blend_half"));
}

// Every picture and both overlays, side by side, over a checker board.
TEST_F(StaticImagesTest, DrawnPicturesMatchTheirGolden)
{
    constexpr int32_t Columns = 8;
    vcTSurface sheet(Columns * StaticImageWidth, 2 * StaticImageHeight, 32, true);
    for (int32_t y = 0; y < sheet.Height; y += 8)
        for (int32_t x = 0; x < sheet.Width; x += 8)
            sheet.Fill(((x / 8 + y / 8) & 1) ? 0xFFC0C0C0u : 0xFF808080u, 1, x, y, 8, 8);
    // Pictures 0 to 7 fill the first row and 8 to 12 the first five cells of the second; the
    // overlays follow from column 5.
    for (int32_t i = 0; i < StaticImageCount; ++i)
        DrawStaticImage(i)->CopyTo(sheet, (i % Columns) * StaticImageWidth, (i / Columns) * StaticImageHeight);
    polyra::vcPushState(polyra::vcsmSurfaceShader);
    polyra::vcSetSurfaceShaderOp(9);
    for (int32_t i = 0; i < StaticOverlayCount; ++i)
        DrawStaticOverlay(i)->ApplyTo(sheet, (5 + i) * StaticImageWidth, StaticImageHeight);
    polyra::vcPopState();
    EXPECT_TRUE(MatchesGolden(sheet, "static_pictures"));
}

}  // namespace
}  // namespace vialtro
