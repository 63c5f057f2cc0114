/*
 * Tests script bitmaps from both sides: scripts create, fill, save and load them, and the tests
 * then check the output, the error text, the stored bytes and the module's own list. A test that
 * inspects the module keeps the run time in a variable of its own, so the bitmaps are still there
 * after the script has ended. Files go to a folder in the system's temporary directory, which the
 * tests remove when they are done.
 */
#include "bindings_fixture.h"

#include "script/bindings/module_vialtro_graphics.h"

#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A file that cannot be opened gives an empty string, which the golden comparison below uses to
// tell that there is no golden file yet.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path TempFolder()
{
    // The process id keeps test processes running at the same time out of each other's files.
    auto folder = std::filesystem::temp_directory_path() / ("vialtro_bitmaps_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

// Pixels run row by row; element 5 of a 4 x 3 bitmap is column 1 of row 1,
// and reading an element reads the pixel.
TEST(ScriptGraphicsModule, BitmapPixelsRunRowByRowAndSaveAsPNG)
{
    TBindingsFixture f;
    const std::filesystem::path file = TempFolder() / "pixels.png";
    TVialtroRunTime runTime;
    // -16776961 is 0xFF0000FF read as a signed 32-bit number. The last statement reads one past
    // the end on purpose: 4 x 3 pixels have the indexes 0 to 11.
    const RBindingsRun run = f.Run(runTime, "import VialtroGraphics\nb = Bitmap(4, 3)\nwriteLn(sizeof b.pixels)\n"
                                            "b.pixels[5] = -16776961\nwriteLn(b.pixels[5] == -16776961)\n"
                                            "writeLn(b.pixels[4])\nb.saveToFile('" +
                                                file.string() + "')\nx = b.pixels[12]\n");
    // The three lines are the pixel count, the pixel read back and its untouched left neighbour.
    // The failing read comes last, so all of them are written before the error.
    EXPECT_EQ(run.Output, "12\r\ntrue\r\n0\r\n");
    EXPECT_EQ(run.Error, "List index out of bounds [0..11]: 12");
    auto* graphics = dynamic_cast<TModuleVialtroGraphics*>(runTime.ModuleGraphics);
    ASSERT_NE(graphics, nullptr);
    ASSERT_EQ(graphics->Bitmaps.size(), 1u);
    // Opaque blue: blue is the low byte, alpha the high one.
    const auto stored = [&](int32_t x, int32_t y) {
        uint32_t v = 0;
        // Copying the four bytes reads the pixel as one number whatever the alignment of its
        // address.
        std::memcpy(&v, graphics->Bitmaps[0]->GetPixelOffset(x, y), sizeof v);
        return v;
    };
    // Index 5 is 1 * 4 + 1, so the pixel is at x = 1, y = 1. Swapped axes or a wrong row length
    // would put it elsewhere.
    EXPECT_EQ(stored(1, 1), 0xFF0000FFu);
    EXPECT_EQ(stored(0, 1), 0u);
    const std::string golden = Bytes(std::string(VIALTRO_BINDINGS_DATA) + "bitmap_4x3.png");
    // Without a golden file the new picture is put beside its place for inspection, and the
    // comparison that follows still fails, so a missing golden file cannot pass unnoticed.
    if (golden.empty())
        std::filesystem::copy_file(file, std::string(VIALTRO_BINDINGS_DATA) + "bitmap_4x3.png.new",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(Bytes(file), golden);
    // pngcheck is an extra check of the file's format, made only where the tool is installed.
    if (std::system("command -v pngcheck > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("pngcheck -q '" + file.string() + "' > /dev/null").c_str()), 0);
    }
    // Loaded back, the pixels are the same.
    const RBindingsRun again = f.Run("import VialtroGraphics\nc = Bitmap(1, 1)\nc.loadFromFile('" + file.string() +
                                     "')\nwriteLn([c.width, c.height, c.pixels[5] == -16776961])\n");
    EXPECT_EQ(again.Error, "");
    // The bitmap was made as 1 x 1, so the width 4 and height 3 must come from the file.
    EXPECT_EQ(again.Output, "[4, 3, true]\r\n");
    std::filesystem::remove_all(file.parent_path());
}

TEST(ScriptGraphicsModule, BitmapSizesAreLimitedAndHostileFilesFailCleanly)
{
    TBindingsFixture f;
    struct RCase {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"b = Bitmap(0, 5)", "Bitmap size out of range: 0 x 5"},
        {"b = Bitmap(40000, 1)", "Bitmap size out of range: 40000 x 1"},
        // 2^30 pixels: more than a script bitmap may hold, though each side is allowed.
        {"b = Bitmap(32768, 32768)", "Bitmap size out of range: 32768 x 32768"},
        {"b = Bitmap(2, 2)\nb.width = -3", "Bitmap size out of range: -3 x 2"},
    };
    // The whole message is compared. In the width case it names the size that was asked for, -3,
    // with the height 2 the bitmap already had.
    for (const RCase& c : cases)
        EXPECT_EQ(f.Run(std::string("import VialtroGraphics\n") + c.Text + "\n").Error, c.Error) << c.Text;
    const std::filesystem::path folder = TempFolder();
    // A PNG signature and a header that claims 100000 x 100000 pixels.
    const unsigned char huge[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // PNG numbers have the high byte first: 0, 1, 0x86, 0xA0 is 65536 + 34464 = 100000. The file
    // ends after the header, and sizeof is needed because the bytes include zeros.
    std::ofstream(folder / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
    std::ofstream(folder / "junk.png", std::ios::binary) << "not an image at all";
    for (const char* name : {"huge.png", "junk.png", "missing.png"}) {
        const RBindingsRun run = f.Run("import VialtroGraphics\nb = Bitmap(2, 2)\nb.loadFromFile('" +
                                       (folder / name).string() + "')\nwriteLn('loaded')\n");
        // Only the presence of an error is checked, since its text may differ by file. The empty
        // output shows that the script stopped at the load and did not go on to writeLn.
        EXPECT_FALSE(run.Error.empty()) << name;
        EXPECT_EQ(run.Output, "") << name;
    }
    std::filesystem::remove_all(folder);
}

TEST(ScriptGraphicsModule, ADroppedBitmapLeavesTheModule)
{
    TBindingsFixture f;
    TVialtroRunTime runTime;
    const RBindingsRun run = f.Run(runTime, "import VialtroGraphics\ndef make()\n  b = Bitmap(3, 3)\n"
                                            "  return b.width\nfor i in 1..20 do\n  make()\nkeep = Bitmap(1, 1)\n"
                                            "for i in 1..40 do\n  n = i\n");
    EXPECT_EQ(run.Error, "");
    auto* graphics = dynamic_cast<TModuleVialtroGraphics*>(runTime.ModuleGraphics);
    ASSERT_NE(graphics, nullptr);
    // The 20 bitmaps made in the function are dropped as each call returns, so only the one held
    // by keep is left. If dropped bitmaps stayed listed, the count would be 21.
    EXPECT_EQ(graphics->Bitmaps.size(), 1u);
}
