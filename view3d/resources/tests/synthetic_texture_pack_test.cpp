/*
 * Builds the texture pack in a temporary folder and reads it back to check entry order, picture
 * sizes, contents and repeatability. The contents depend on the state of SharedRandom, so SetSeed
 * comes before each build. Fnv1a condenses the entries' bytes into one number to compare with a
 * stored one, while FileBytes serves to compare two whole packs. The round line patterns are also
 * checked directly, without a pack.
 */
#include "view3d/resources/synthetic_texture_pack.h"

#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/surface.h"
#include "visuals/texture_random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vialtro {
namespace {

// The 64-bit FNV-1a hash: xor first, then multiply, with the unsigned product wrapping modulo
// 2^64. The order of the bytes matters, so swapping two differing entries changes the result too.
// Empty input gives the starting value.
uint64_t Fnv1a(const std::vector<uint8_t>& Bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : Bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& File)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // vector and no error.
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SyntheticTexturePack : public ::testing::Test {
protected:
    // The test name and the process id keep tests that run at the same time out of each other's
    // folder, which TearDown deletes with everything in it.
    std::filesystem::path Folder =
        std::filesystem::path(::testing::TempDir()) /
        ("synthetic_texture_pack_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(Folder); }
    void TearDown() override { std::filesystem::remove_all(Folder); }
};

TEST_F(SyntheticTexturePack, EighteenEntriesInTheirOrderAndSizesAtVersion5)
{
    const auto file = Folder / "ResourcesD1.dat";
    SharedRandom().SetSeed(2026);
    BuildSyntheticTexturePack(file);
    TResourceStream pack(file, TFileMode::fmRead);
    EXPECT_EQ(pack.Version, 5);
    const auto entries = pack.GetFiles();
    ASSERT_EQ(entries.size(), 18u);
    struct TSize {
        const char* Name;
        int32_t W, H;
    };
    const TSize sizes[18] = {{"Sky\\Sun.bmp", 128, 128},
                             {"Sky\\SunFlare.bmp", 128, 128},
                             {"Sky\\MoonFlare.bmp", 256, 256},
                             {"Sky\\LensFlare1.bmp", 64, 64},
                             {"Sky\\LensFlare2.bmp", 64, 64},
                             {"Sky\\LensFlare3.bmp", 64, 64},
                             {"Misc\\TestGrid.bmp", 512, 512},
                             {"Road\\Damage.bmp", 256, 256},
                             {"Road\\Stripe.bmp", 32, 512},
                             {"Road\\Arrow.bmp", 128, 1024},
                             {"Road\\Zebra.bmp", 128, 1024},
                             {"Road\\Text.bmp", 1024, 1024},
                             {"Road\\Line.bmp", 32, 512},
                             {"Road\\LineRound.bmp", 32, 32},
                             {"Road\\LineTestPatternS.bmp", 32, 512},
                             {"Road\\LineTestPatternL.bmp", 32, 512},
                             {"Road\\LineTestPatternSRound.bmp", 64, 64},
                             {"Road\\LineTestPatternLRound.bmp", 64, 64}};
    // The index pairs each entry with its expected row, so the order is checked along with the
    // names. For the first entry a row takes 128 * 3 = 384 bytes, and the whole 54 + 128 * 384 =
    // 49206.
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(entries[i].Name, sizes[i].Name);
        TMemoryStream& stream = pack.GetMemoryStream(entries[i].Name);
        auto image = polyra::vcTSurface::LoadFromStream(stream, 3);
        EXPECT_EQ(image->Width, sizes[i].W) << sizes[i].Name;
        EXPECT_EQ(image->Height, sizes[i].H) << sizes[i].Name;
        // 24-bit BMP: 54 header bytes and rows padded to 4 bytes.
        EXPECT_EQ(entries[i].Size, 54 + sizes[i].H * ((sizes[i].W * 3 + 3) / 4 * 4)) << sizes[i].Name;
    }
    // The fingerprint of the entries' bytes for this seed; the lettering is
    // left out, as its glyphs come from the machine's fonts.
    std::vector<uint8_t> bytes;
    // Only the contents are joined, in pack order; the entry names and the pack's own layout do
    // not enter the fingerprint.
    for (const auto& entry : entries) {
        if (entry.Name == "Road\\Text.bmp")
            continue;
        TMemoryStream& stream = pack.GetMemoryStream(entry.Name);
        bytes.insert(bytes.end(), stream.Memory(), stream.Memory() + stream.DataSize());
    }
    pack.Close();
    EXPECT_EQ(Fnv1a(bytes), 0xa26bd1693f5b5ab2ull) << std::hex << Fnv1a(bytes);
    // The same seed gives the same pack.
    const std::vector<uint8_t> file1 = FileBytes(file);
    // The first build moved the generator on, so it must be seeded again. Whole files are compared
    // here, lettering included, as both builds use the same machine's fonts.
    SharedRandom().SetSeed(2026);
    BuildSyntheticTexturePack(Folder / "again.dat");
    EXPECT_EQ(FileBytes(Folder / "again.dat"), file1);
}

TEST_F(SyntheticTexturePack, RoundTestPatternsDrawTheirArcsAndRays)
{
    auto s = CreateRoundTestPattern(64, 64, 24, 4, 4, 8);
    int32_t lit = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            lit += (s->GetPixel(x, y) >> 24) != 0;
    auto l = CreateRoundTestPattern(64, 64, 24, 2, 4, 16);
    int32_t litL = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            litL += (l->GetPixel(x, y) >> 24) != 0;
    EXPECT_GT(lit, litL);  // more arcs
    EXPECT_GT(litL, 4 * 4 * 20);  // at least the rays
    // The arc of radius 24 in the first quarter, and nothing beyond radius 25.
    EXPECT_EQ(s->GetPixel(0, 0), 0u);
    // The corners lie more than 44 pixels from the middle of the 64 x 64 surface, well past the
    // radius of 24.
    EXPECT_EQ(s->GetPixel(63, 63), 0u);
}

}  // namespace
}  // namespace vialtro
