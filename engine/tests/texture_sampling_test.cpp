#include "drawing_test_support.h"

#include "engine/raster_frame.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/texture_sampling.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace polyra {
namespace {

using testing::TEngineTest;

constexpr int32_t One = 1 << 24;  // 1.0 in the 0.24 form

// A level over exactly its texels, with no spare row after it, so that a
// read past the level is a read past the buffer.
struct TTightLevel {
    TTightLevel(int32_t W, int32_t H, uint32_t Value) : Texels(size_t(W) * H, Value)
    {
        Level.Width = W;
        Level.Height = H;
        Level.Offset = reinterpret_cast<uint8_t*>(Texels.data());
        Level.Length = int64_t(Texels.size()) * 4;
        Level.Pitch = int64_t(W) * 4;
        vcSWSetTextureSampler(Level);
    }
    std::vector<uint32_t> Texels;
    vcTMipMap Level;
};

using SamplerTest = TEngineTest;

TEST_F(SamplerTest, BilinearSamplingOfUniformWhiteGives254)
{
    TTightLevel level(4, 4, 0xFFFFFFFFu);
    for (int32_t u : {0, One / 8 + 12345, One - 1})
        EXPECT_EQ(vcSWSample(vcTSampler::SampleBilinearWrap, u, One / 3), 0xFEFEFEFEu);
    TTightLevel other(3, 5, 0xFFFFFFFFu);
    EXPECT_EQ(vcSWSample(vcTSampler::SampleBilinearClamp, 65536 + 30000, 3 * 65536 + 9000), 0xFEFEFEFEu);
}

// The bilinear and linear samplers read the neighbour right of and below
// the sampled texel; at the last texel of a level that lay past its buffer.
TEST_F(SamplerTest, SamplersNeverReadPastTheirLevel)
{
    TTightLevel wrap(4, 4, 0xFF102030u);
    EXPECT_EQ(vcSWSample(vcTSampler::SampleBilinearWrap, One - 1, One - 1), 0xFE0F1F2Fu);
    TTightLevel row(8, 1, 0xFF102030u);
    EXPECT_EQ(vcSWSample(vcTSampler::Sample1DLinear, One - 1, 0), 0xFE0F1F2Fu);
    TTightLevel clamp(3, 3, 0xFF102030u);
    EXPECT_EQ(vcSWSample(vcTSampler::SampleBilinearClamp, 100 * 65536, 100 * 65536), 0xFE0F1F2Fu);
}

TEST_F(SamplerTest, PowerOfTwoLevelsWrapOtherLevelsClamp)
{
    TTightLevel level(4, 2, 0);
    for (int32_t i = 0; i < 8; ++i)
        level.Texels[size_t(i)] = uint32_t(i + 1);
    vcSWSetTextureSampler(level.Level);
    EXPECT_EQ(vcSWSample(vcTSampler::SampleNearestWrap, One, 0), 1u);  // U = 1.0 wraps to column 0
    EXPECT_EQ(vcSWSample(vcTSampler::SampleNearestWrap, One / 4, One / 2), 6u);
    EXPECT_EQ(vcSWSample(vcTSampler::SampleNearestWrap, -1, 0), 4u);

    TTightLevel other(3, 2, 0);
    for (int32_t i = 0; i < 6; ++i)
        other.Texels[size_t(i)] = uint32_t(i + 1);
    vcSWSetTextureSampler(other.Level);
    EXPECT_EQ(vcSWSample(vcTSampler::SampleNearestClamp, 7 * 65536, 9 * 65536), 6u);
    EXPECT_EQ(vcSWSample(vcTSampler::SampleNearestClamp, -65536, -1), 1u);
}

TEST_F(SamplerTest, OneDimensionalBorderLookupGivesTheBorderColours)
{
    vcSetTextureBorderLoColor(0xFF0000FFu);
    vcSetTextureBorderHiColor(0xFFFF0000u);
    TTightLevel level(8, 1, 0x12345678u);
    EXPECT_EQ(vcSWSample(vcTSampler::Sample1DNearestBorder, -1, 99), 0xFF0000FFu);
    EXPECT_EQ(vcSWSample(vcTSampler::Sample1DNearestBorder, One, 0), 0xFFFF0000u);
    EXPECT_EQ(vcSWSample(vcTSampler::Sample1DNearestBorder, One - 1, -One), 0x12345678u);
}

class LevelChoiceTest : public TEngineTest {
protected:
    void Texture(int32_t Size)
    {
        vcCreateSurface(Tex, Size, Size);
        vcSetTextureShaderColorArg1(1);
        vcSetTextureShaderColorOp(0);
        vcSetTexture(Tex.get(), 0);
        vcSetTextureMagFilter(1);
        vcSetTextureMinFilter(2);
        vcSetTextureMipFilter(0, 0);
    }
    void TearDown() override
    {
        vcSetTexture(nullptr, 0);
        TEngineTest::TearDown();
    }
    // A right triangle of Pixels x Pixels pixels showing Texels x Texels
    // texels.
    void Choose(double Texels, int32_t Pixels = 16)
    {
        int32_t side = int32_t(std::lround(Texels / Tex->Width * One));
        int32_t p = 16 * Pixels;
        vcSWChooseTextureLevel({{{0, 0}}}, {{{p, 0}}}, {{{0, p}}}, {{{0, 0}}}, {{{side, 0}}}, {{{0, side}}});
    }
    std::unique_ptr<vcTSurface> Tex;
};

TEST_F(LevelChoiceTest, LevelFollowsTheTexelSizeOnScreen)
{
    Texture(64);
    const vcTRasterFrame& f = vcRasterFrame;
    Choose(8);  // B = 4: magnified
    EXPECT_EQ(f.Sampler2Current, vcTSampler::SampleBilinearWrap);
    EXPECT_EQ(f.Sampler.Width, 64);
    Choose(32);  // B = 1/4
    EXPECT_EQ(f.Sampler2Current, vcTSampler::SampleNearestWrap);
    EXPECT_EQ(f.Sampler.Width, 32);
    Choose(64);  // B = 1/16
    EXPECT_EQ(f.Sampler.Width, 16);
    // Zero screen or texel area keeps what was chosen.
    vcSWChooseTextureLevel({{{0, 0}}}, {{{256, 0}}}, {{{512, 0}}}, {{{0, 0}}}, {{{One, 0}}}, {{{0, One}}});
    vcSWChooseTextureLevel({{{0, 0}}}, {{{256, 0}}}, {{{0, 256}}}, {{{0, 0}}}, {{{0, 0}}}, {{{0, 0}}});
    EXPECT_EQ(f.Sampler.Width, 16);
}

// The screen and texel areas were 32-bit products.
TEST_F(LevelChoiceTest, AreasOfLargeTrianglesKeepTheirSize)
{
    Texture(64);
    const int32_t p = 1 << 30;
    vcSWChooseTextureLevel({{{-p, -p}}}, {{{p, -p}}}, {{{-p, p}}}, {{{0, 0}}}, {{{One, 0}}}, {{{0, One}}});
    EXPECT_EQ(vcRasterFrame.Sampler2Current, vcTSampler::SampleBilinearWrap);
    vcSWChooseTextureLevel({{{0, 0}}}, {{{16, 0}}}, {{{0, 16}}}, {{{0, 0}}}, {{{INT32_MAX, 0}}}, {{{0, INT32_MAX}}});
    EXPECT_EQ(vcRasterFrame.Sampler2Current, vcTSampler::SampleNearestWrap);
    EXPECT_EQ(vcRasterFrame.Sampler.Width, 1);
}

// The 3D choice copies the first texel after the last row: only into room
// the level has.
TEST_F(LevelChoiceTest, FirstTexelCopyStaysInsideTheLevel)
{
    Texture(4);
    TTightLevel tight(4, 4, 0xFF00FF00u);
    vcCurrentState.Texture = &tight.Level;
    const float uv0[2] = {0, 0}, uv1[2] = {8, 0}, uv2[2] = {0, 8};
    vcSWChooseTextureLevel3({{{0, 0}}}, {{{16, 0}}}, {{{0, 16}}}, uv0, uv1, uv2, 1.0f);
    EXPECT_EQ(vcRasterFrame.Sampler2Current, vcTSampler::SampleNearestWrap);
    // A level with a spare row gets the copy.
    vcSetTexture(Tex.get(), 0);
    vcBuildMipMaps(*Tex);
    vcTMipMap* one = Tex->PixelBuffer.Next;
    std::memcpy(one->Offset, &tight.Texels[0], 4);
    const float quarter1[2] = {1, 0}, quarter2[2] = {0, 1};  // B = 1/4: level 1
    vcSWChooseTextureLevel3({{{0, 0}}}, {{{32, 0}}}, {{{0, 32}}}, uv0, quarter1, quarter2, 1.0f);
    ASSERT_EQ(vcRasterFrame.Sampler.Width, 2);
    uint32_t copy;
    std::memcpy(&copy, one->Offset + one->Pitch * one->Height, 4);
    EXPECT_EQ(copy, 0xFF00FF00u);
}

TEST_F(LevelChoiceTest, ShortChainEndsAtTheSmallestLevel)
{
    Texture(4);
    Choose(32, 1);  // B = 1/1024, n = 5; the chain has 2 more levels
    EXPECT_EQ(vcRasterFrame.Sampler.Width, 1);
}

}  // namespace
}  // namespace polyra
