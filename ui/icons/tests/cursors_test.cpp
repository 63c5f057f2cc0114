#include "ui/icons/cursors32.h"

#include "core/tests/test_folders.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace vialtro;
using namespace polyra;

namespace {

using vialtro::testing::ReadFile;
using vialtro::testing::TempFolder;

uint32_t Alpha(uint32_t p) { return p >> 24; }
// The picture's pixel over an opaque ground.
uint32_t Over(uint32_t Top, uint32_t Ground)
{
    const uint32_t a = Alpha(Top);
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((Top >> shift & 0xFF) * a + (Ground >> shift & 0xFF) * (255 - a) + 127) / 255) << shift;
    return out;
}
uint32_t Grey(uint32_t p) { return ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3; }

TEST(ProgramCursors, EveryCursorIsBlackAroundWhiteWithItsHotSpotOnThePicture)
{
    TCursors32 cursors;
    for (const std::string& name : ProgramCursorNames()) {
        const TCursorPicture c = cursors.Draw(name);
        ASSERT_TRUE(c.Image) << name;
        EXPECT_EQ(c.Name, name);
        EXPECT_EQ(c.Image->Width, CursorSize);
        EXPECT_EQ(c.Image->Height, CursorSize);
        EXPECT_GE(c.HotX, 0);
        EXPECT_LT(c.HotX, CursorSize);
        EXPECT_GE(c.HotY, 0);
        EXPECT_LT(c.HotY, CursorSize);
        // Readable on a light and on a dark ground: opaque black and opaque
        // white pixels both, and a clear border of the picture (a cursor is
        // not a square block).
        int black = 0, white = 0, clear = 0;
        for (int y = 0; y < CursorSize; ++y)
            for (int x = 0; x < CursorSize; ++x) {
                const uint32_t p = c.Image->GetPixel(x, y);
                if (Alpha(p) == 255 && Grey(p) < 40)
                    ++black;
                if (Alpha(p) == 255 && Grey(p) > 215)
                    ++white;
                if (Alpha(p) == 0)
                    ++clear;
            }
        EXPECT_GT(black, 20) << name;
        EXPECT_GT(white, 10) << name;
        EXPECT_GT(clear, CursorSize * CursorSize / 3) << name;
        // The point the cursor acts at is on or near what is drawn (a cross hair leaves its middle open).
        int nearHot = 0;
        for (int y = std::max(0, c.HotY - 4); y <= std::min(CursorSize - 1, c.HotY + 4); ++y)
            for (int x = std::max(0, c.HotX - 4); x <= std::min(CursorSize - 1, c.HotX + 4); ++x)
                nearHot += Alpha(c.Image->GetPixel(x, y)) > 0;
        EXPECT_GT(nearHot, 0) << name;
    }
}

TEST(ProgramCursors, NamesIgnoreCaseAndAnUnknownNameGivesNoPicture)
{
    TCursors32 cursors;
    const TCursorPicture lower = cursors.Draw("res_pan");
    ASSERT_TRUE(lower.Image);
    EXPECT_EQ(lower.Name, "RES_PAN");
    EXPECT_FALSE(cursors.Draw("RES_NOSUCH").Image);
    EXPECT_FALSE(cursors.Draw("").Image);
    // The pointer acts at its tip, the others at their middle.
    EXPECT_EQ(cursors.Draw("RES_NORMAL").HotX, 1);
    EXPECT_EQ(cursors.Draw("RES_INSERT").HotX, 15);
}

TEST(ProgramCursors, TheSheetOfAllCursorsMatchesTheCommittedImage)
{
    // Each cursor twice, on white above and on a dark grey below, in 36 x 36
    // cells, with its hot pixel marked red on the white row.
    TCursors32 cursors;
    const auto& names = ProgramCursorNames();
    const int cell = 36, n = static_cast<int>(names.size());
    vcTSurface sheet(cell * n, cell * 2, 32, true);
    sheet.Fill(0xFFFFFFFFu, 1);
    for (int i = 0; i < n; ++i) {
        const TCursorPicture c = cursors.Draw(names[static_cast<size_t>(i)]);
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                sheet.SetPixel(i * cell + x, cell + y, 0xFF404040u);
        for (const int top : {2, cell + 2})
            for (int y = 0; y < CursorSize; ++y)
                for (int x = 0; x < CursorSize; ++x)
                    sheet.SetPixel(i * cell + 2 + x, top + y,
                                   Over(c.Image->GetPixel(x, y), sheet.GetPixel(i * cell + 2 + x, top + y)));
        sheet.SetPixel(i * cell + 2 + c.HotX, 2 + c.HotY, 0xFFFF0000u);
    }
    TempFolder folder;
    const auto drawn = folder.Path / "program_cursors.png";
    sheet.SaveToFilePNG(drawn.string());
    const std::string bytes = ReadFile(drawn);
    ASSERT_GT(bytes.size(), 500u);
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "program_cursors.png";
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::ofstream(golden, std::ios::binary) << bytes;
    if (bytes != ReadFile(golden)) {
        std::ofstream(vialtro::testing::OutputFolder() / "program_cursors.png", std::ios::binary) << bytes;
        FAIL() << "the cursor sheet differs from " << golden << "; the drawn one is in the build folder";
    }
}

}  // namespace
