#include "ui/icons/icons32.h"
#include "ui/icons/icons_dock_manager32.h"
#include "ui/icons/image_manager.h"

#include "core/log.h"
#include "core/tests/test_folders.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/colors.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace vialtro;
using namespace polyra;

namespace {

using vialtro::testing::ReadFile;
using vialtro::testing::TempFolder;

// A set that draws what the test asks for.
class TTestIcons : public TIconsUniform32 {
public:
    TTestIcons(int32_t W, int32_t H) : TIconsUniform32(W, H, 8) {}
    template <class F>
    std::unique_ptr<vcTSurface> Draw(F&& f)
    {
        BeginDraw(false);
        f(*this);
        EndDraw();
        return GetIconSurface();
    }
    using TIcons32::DrawPolygon;
};

uint32_t A(uint32_t p) { return p >> 24; }

// FNV-1a over the names, sizes and pixels of the image manager's icons.
uint64_t IconsFingerprint(const TImageManager& Icons)
{
    uint64_t h = 14695981039346656037ull;
    auto add = [&h](uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (int i = 0; i < Icons.Count(); ++i) {
        const TImageManagerObject& o = Icons.Item(i);
        for (const char c : o.Name)
            add(static_cast<uint8_t>(c));
        add(static_cast<uint32_t>(o.Surface->Width));
        add(static_cast<uint32_t>(o.Surface->Height));
        for (int y = 0; y < o.Surface->Height; ++y)
            for (int x = 0; x < o.Surface->Width; ++x)
                add(o.Surface->GetPixel(x, y));
    }
    return h;
}

// The icons drawn once for all tests of this program.
class ProgramIcons : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Folder = new TempFolder;
        const auto start = std::chrono::steady_clock::now();
        Drawn = RegisterProgramIcons(Folder->Path);
        BuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("first-start icon build: %.2f s\n", BuildSeconds);
    }
    static void TearDownTestSuite()
    {
        FreeProgramIcons();
        delete Folder;
    }
    static inline TempFolder* Folder = nullptr;
    static inline bool Drawn = false;
    static inline double BuildSeconds = 0;
};

}  // namespace

TEST(IconKit, AHalfCoveredPixelHasHalfAlphaAndItsFullColour)
{
    TTestIcons icons(4, 4);
    icons.CastShadow = false;
    // Pixel (1, y) half covered: samples x 8..11 of its 8 columns.
    auto icon = icons.Draw([](TTestIcons& k) { k.DrawPolygon(RectanglePolygon(0, 0, 1.5, 4), {1, 0, 0}); });
    EXPECT_EQ(icon->GetPixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(icon->GetPixel(1, 1), 0x7FFF0000u);
    EXPECT_EQ(icon->GetPixel(2, 1), 0u);
}

TEST(IconKit, TheShadowStaysAtMost128AndLiesOnePixelOffset)
{
    TTestIcons icons(12, 12);
    auto nothing = icons.Draw([](TTestIcons&) {});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(nothing->GetPixel(x, y), 0u);

    auto icon = icons.Draw([](TTestIcons& k) { k.DrawPolygon(RectanglePolygon(3, 3, 6, 6), {0, 0, 1}); });
    // World y grows upward: the square covers columns 3..5 and rows 6..8.
    EXPECT_EQ(icon->GetPixel(4, 7), 0xFF0000FFu);
    uint32_t shadowMax = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const uint32_t p = icon->GetPixel(x, y);
            if ((p & 0xFFFFFF) == 0)
                shadowMax = std::max(shadowMax, A(p));
        }
    EXPECT_LE(shadowMax, 128u);
    EXPECT_GT(shadowMax, 64u);
    // Right and below the shape there is shadow; left and above much less.
    EXPECT_GT(A(icon->GetPixel(6, 7)), A(icon->GetPixel(2, 7)));
    EXPECT_GT(A(icon->GetPixel(4, 9)), A(icon->GetPixel(4, 5)));
}

TEST(IconKit, TheGreyVariantKeepsTheAlphaAndWeighsTheChannels)
{
    TTestIcons icons(4, 4);
    icons.CastShadow = false;
    auto draw = [](TTestIcons& k) { k.DrawPolygon(RectanglePolygon(0, 0, 1.5, 4), vcColor3FromRGB(0x00C86432)); };
    auto colour = icons.Draw(draw);
    icons.Monochrome = true;
    auto grey = icons.Draw(draw);
    const uint32_t g = (76 * 0xC8 + 150 * 0x64 + 29 * 0x32) / 256;
    EXPECT_EQ(grey->GetPixel(0, 0), 0xFF000000u | g << 16 | g << 8 | g);
    EXPECT_EQ(A(grey->GetPixel(1, 0)), A(colour->GetPixel(1, 0)));
}

TEST(IconKit, TheSeparableBlurGivesTheBoxFiltersResults)
{
    // The engine's filter writes through the current surface combiner: make it a plain copy.
    std::unique_ptr<vcTSurface> target;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(target, 1, 1, viewport);
    vcSetViewport(viewport);
    vcSetSurfaceShaderOp(1);
    std::mt19937 random(7);
    for (const auto& [w, h, size] : std::vector<std::tuple<int, int, int>>{{37, 23, 9}, {5, 40, 9}, {16, 16, 3}, {3, 2, 9}}) {
        vcTSurface a(w, h, 32, true), b(w, h, 32, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = random();
                std::memcpy(a.GetPixelOffset(x, y), &p, 4);
                std::memcpy(b.GetPixelOffset(x, y), &p, 4);
            }
        for (int pass = 0; pass < 2; ++pass)
            a.ApplyBlurFilter(size);
        BlurRepeatedly(b, size, 2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << w << "x" << h << " at " << x << "," << y;
    }
    vcSetViewport(nullptr);
}

TEST(IconKit, ButtonStateSuffixRanksDisabledOverHotOverDown)
{
    EXPECT_EQ(ButtonStateSuffix(0), "[]");
    EXPECT_EQ(ButtonStateSuffix(bsfDisabled | bsfHot | bsfDown), "[Disabled]");
    EXPECT_EQ(ButtonStateSuffix(bsfHot | bsfDown), "[Hot]");
    EXPECT_EQ(ButtonStateSuffix(bsfDown), "[Down]");
    const vcTColor3 n{0.2, 0.4, 0.6}, h{0.9, 0.5, 0.1};
    EXPECT_EQ(ButtonStateColors(bsfDisabled | bsfDown, n, h).R, (85 * 51 + 85 * 102 + 85 * 153) / 256 / 255.0);
    EXPECT_EQ(ButtonStateColors(bsfDown | bsfHot, n, h).G, LightenColor(h).G);
    EXPECT_EQ(ButtonStateColors(bsfHot, n, h).B, h.B);
}

TEST_F(ProgramIcons, AFirstStartDrawsAndWritesThePackAndASecondLoadsIt)
{
    ASSERT_TRUE(Drawn);
    ASSERT_EQ(ImageManager->Count(), 146);
    EXPECT_EQ(ImageManager->Item(0).Name, "IconDash[]");
    EXPECT_EQ(ImageManager->Item(145).Name, "IconWorkspaceT3d[Disabled]");
    std::vector<std::string> names;
    for (int i = 0; i < 146; ++i)
        names.push_back(ImageManager->Item(i).Name);
    {
        TResourceStream pack(Folder->Path / "ResourcesR2.dat", TFileMode::fmRead);
        EXPECT_EQ(pack.Version, ProgramIconsVersion);
        const auto files = pack.GetFiles();
        ASSERT_EQ(files.size(), 146u);
        EXPECT_EQ(files[10].Name, names[10] + ".tga");
    }
    const std::string packBytes = ReadFile(Folder->Path / "ResourcesR2.dat");

    // A second start loads the same names in the same order with the same pixels.
    std::unique_ptr<TImageManager> first = std::move(ImageManager);
    EXPECT_FALSE(RegisterProgramIcons(Folder->Path));
    ASSERT_EQ(ImageManager->Count(), 146);
    for (int i = 0; i < 146; ++i) {
        ASSERT_EQ(ImageManager->Item(i).Name, names[static_cast<size_t>(i)]);
        const vcTSurface& a = *first->Item(i).Surface;
        const vcTSurface& b = *ImageManager->Item(i).Surface;
        ASSERT_EQ(a.Width, b.Width);
        ASSERT_EQ(a.Height, b.Height);
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x)
                ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << names[static_cast<size_t>(i)];
    }
    EXPECT_EQ(ReadFile(Folder->Path / "ResourcesR2.dat"), packBytes);
    ImageManager = std::move(first);
}

TEST_F(ProgramIcons, LookupIgnoresAsciiCaseAndMissingOrDoubledNamesFail)
{
    EXPECT_EQ(&ImageManager->Get("icondash[hot]"), &ImageManager->Get("IconDash[Hot]"));
    EXPECT_EQ(&ImageManager->Get("ICONDASH[HOT]"), &ImageManager->Get("IconDash[Hot]"));
    try {
        ImageManager->Get("NoSuchIcon[]");
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "TImageManager.Get: NoSuchIcon[] not found");
    }
    try {
        ImageManager->Add("icondash[]", std::make_unique<vcTSurface>(1, 1, 32, true));
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "TImageManager.Add: icondash[] already exists");
    }
    EXPECT_EQ(ImageManager->Count(), 146);
}

TEST_F(ProgramIcons, PanelButtonsLookAlikeAndTheSplitterFillFollowsTheState)
{
    const vcTSurface& max = ImageManager->Get("IconMaximizePanel[Hot]");
    const vcTSurface& restore = ImageManager->Get("IconRestorePanel[Hot]");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(max.GetPixel(x, y), restore.GetPixel(x, y));
    // A point inside the grip, away from the arrow and the outline.
    const uint32_t hot = ImageManager->Get("IconSplitterVTop[Hot]").GetPixel(10, 5);
    const uint32_t disabled = ImageManager->Get("IconSplitterVTop[Disabled]").GetPixel(10, 5);
    const vcTColor3 face = FaceColor(), green{0, 0.5, 0};
    EXPECT_EQ(hot, vcColor3ToARGB(MixColor(face, green, 0.5), 1.0));
    EXPECT_EQ(disabled, vcColor3ToARGB(DisabledGrey(MixColor(face, green, 0.25)), 1.0));
    // Every grey twin keeps its colour icon's alpha.
    for (int i = 0; i < ImageManager->Count(); ++i) {
        const std::string& name = ImageManager->Item(i).Name;
        if (name.find("[Disabled]") == std::string::npos || name.rfind("IconNew", 0) != 0)
            continue;
        const vcTSurface& grey = *ImageManager->Item(i).Surface;
        const vcTSurface& colour = ImageManager->Get(name.substr(0, name.size() - 10) + "[]");
        for (int y = 0; y < grey.Height; ++y)
            for (int x = 0; x < grey.Width; ++x)
                ASSERT_EQ(A(grey.GetPixel(x, y)), A(colour.GetPixel(x, y))) << name;
    }
}

TEST_F(ProgramIcons, TheSheetOfAllIconsMatchesTheCommittedImage)
{
    // Eight icons a row, each in a 68 x 36 cell on a light grey ground.
    const int cellW = 68, cellH = 36, perRow = 8;
    const int rows = (ImageManager->Count() + perRow - 1) / perRow;
    vcTSurface sheet(cellW * perRow, cellH * rows, 32, true);
    sheet.Fill(0xFFD8D8D8u, 1);
    for (int i = 0; i < ImageManager->Count(); ++i) {
        const vcTSurface& icon = *ImageManager->Item(i).Surface;
        icon.ApplyTo(sheet, (i % perRow) * cellW + 2, (i / perRow) * cellH + 2);
    }
    const auto drawn = Folder->Path / "program_icons.png";
    sheet.SaveToFilePNG(drawn.string());
    const std::string bytes = ReadFile(drawn);
    ASSERT_GT(bytes.size(), 1000u);
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "program_icons.png";
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::ofstream(golden, std::ios::binary) << bytes;
    if (bytes != ReadFile(golden)) {
        std::ofstream(vialtro::testing::OutputFolder() / "program_icons.png", std::ios::binary) << bytes;
        FAIL() << "the icon sheet differs from " << golden << "; the drawn one is in the build folder";
    }
}

TEST_F(ProgramIcons, ADamagedOrOlderPackIsDrawnAgain)
{
    TempFolder other;
    const auto pack = other.Path / "ResourcesR2.dat";
    std::unique_ptr<TImageManager> kept = std::move(ImageManager);
    {
        TResourceStream old(pack, TFileMode::fmWrite);
        old.Version = 20200101;
        old.Close();
    }
    EXPECT_TRUE(RegisterProgramIcons(other.Path));
    EXPECT_EQ(ImageManager->Count(), 146);
    {
        TResourceStream again(pack, TFileMode::fmRead);
        EXPECT_EQ(again.Version, ProgramIconsVersion);
    }
    // A pack cut short: the right version, its entries past the end.
    std::string bytes = ReadFile(pack);
    std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    EXPECT_TRUE(RegisterProgramIcons(other.Path));
    EXPECT_EQ(ImageManager->Count(), 146);
    EXPECT_EQ(ReadFile(pack), bytes);
    ImageManager = std::move(kept);
}

TEST_F(ProgramIcons, APackOfAnEarlierDrawingIsDrawnAgain)
{
    // A pack as the earlier drawing wrote it: every name, other pixels.
    TempFolder other;
    const auto packPath = other.Path / "ResourcesR2.dat";
    {
        TResourceStream old(packPath, TFileMode::fmWrite);
        old.Version = 20211021;
        for (int i = 0; i < ImageManager->Count(); ++i) {
            const vcTSurface& icon = *ImageManager->Item(i).Surface;
            vcTSurface stale(icon.Width, icon.Height, 32, true);
            stale.Fill(0x80FF00FFu, 1);
            SaveSurfaceToPack(old, ImageManager->Item(i).Name + ".tga", stale);
        }
        old.Close();
    }
    std::unique_ptr<TImageManager> kept = std::move(ImageManager);
    EXPECT_TRUE(RegisterProgramIcons(other.Path));
    ASSERT_EQ(ImageManager->Count(), kept->Count());
    EXPECT_EQ(IconsFingerprint(*ImageManager), IconsFingerprint(*kept));
    {
        TResourceStream again(packPath, TFileMode::fmRead);
        EXPECT_EQ(again.Version, ProgramIconsVersion);
    }
    // The pack written anew is then loaded with the new icons.
    EXPECT_FALSE(RegisterProgramIcons(other.Path));
    EXPECT_EQ(IconsFingerprint(*ImageManager), IconsFingerprint(*kept));
    ImageManager = std::move(kept);
}

TEST_F(ProgramIcons, AChangedDrawingRaisesThePackVersion)
{
    // A pack keeps icons while its version matches, so a drawing that
    // changes without a new version leaves every existing pack with the
    // old icons. Each version is pinned to the fingerprint of its drawing.
    constexpr uint64_t Fingerprint20261217 = 0x8f62b65b748cdfcdull;
    ASSERT_EQ(ProgramIconsVersion, 20261217)
        << "a new version: pin its drawing's fingerprint here in place of the last one";
    EXPECT_EQ(IconsFingerprint(*ImageManager), Fingerprint20261217)
        << std::hex << IconsFingerprint(*ImageManager)
        << ": the icons changed; raise ProgramIconsVersion so that existing packs are drawn again";
}
