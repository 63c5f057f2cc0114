// Surface filters, resampling and mip maps.
#include "engine/surface.h"

#include "engine/colors.h"
#include "engine/polyra_exception.h"
#include "engine/state_setters.h"
#include "engine_test_support.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

namespace polyra {
namespace {

using testing::MakeSurface;
using testing::PixelsOf;

class SurfaceFilters : public testing::TEngineTest {
protected:
    // The replace operation: SetPixel stores the value as computed.
    void UseReplace() { vcSetSurfaceShaderOp(1); }
};

TEST_F(SurfaceFilters, ColorRampSegmentsEndOnTheirTargets)
{
    const uint32_t targets[] = {0xFFFFFF, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x000000};
    EXPECT_EQ(vcColorRamp[0].Color, 0u);
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(vcColorRamp[256 * (s + 1)].Color, targets[s]) << s;
}

TEST_F(SurfaceFilters, AlphaSettersAndThresholds)
{
    auto s = MakeSurface(3, 1, {0x12FF00FF, 0x34FF00FE, 0x56000000});
    s->SetAlphaFromColorKey(0x00FF00FF, 200);
    EXPECT_EQ(PixelsOf(*s), (std::vector<uint32_t>{0x00FF00FF, 0xC8FF00FE, 0xC8000000}));

    auto t = MakeSurface(2, 1, {0x00869664, 0x00869663});  // sums 384 and 383
    t->SetAlphaFromThreshold(128, 0, 255);
    EXPECT_EQ(PixelsOf(*t), (std::vector<uint32_t>{0xFF869664, 0x00869663}));

    auto u = MakeSurface(2, 1, {0x00123456, 0x01123456});
    u->ApplyThreshold(3, 1, 0, 255);
    EXPECT_EQ(PixelsOf(*u), (std::vector<uint32_t>{0x00123456, 0xFF123456}));

    auto v = MakeSurface(1, 1, {0x00FFFFFF});
    v->SetAlphaFromIntensity();
    EXPECT_EQ(v->GetPixel(0, 0), 0xFFFFFFFFu);
    vcSetSurfaceAlpha(*v, 0.5);
    EXPECT_EQ(v->GetPixel(0, 0) >> 24, 128u);
    v->SetColorFromAlpha();
    EXPECT_EQ(v->GetPixel(0, 0), 0x80808080u);
    v->SetColorFromColor(0xAA123456);
    EXPECT_EQ(v->GetPixel(0, 0), 0x80123456u);
}

TEST_F(SurfaceFilters, GreyGammaAndPremultiply)
{
    auto s = MakeSurface(1, 1, {0xFFFFFFFF});
    s->ConvertToGrayScale(0.299, 0.587, 0.114);
    EXPECT_EQ(s->GetPixel(0, 0), 0xFFFEFEFEu);

    auto g = MakeSurface(3, 1, {0x11808080, 0x22000000, 0x33FFFFFF});
    g->ApplyGamma(1.0);
    EXPECT_EQ(PixelsOf(*g), (std::vector<uint32_t>{0x11808080, 0x22000000, 0x33FFFFFF}));
    g->ApplyGamma(2.0);
    EXPECT_EQ(PixelsOf(*g), (std::vector<uint32_t>{0x11404040, 0x22000000, 0x33FFFFFF}));
    g->ConvertToLinearRGB(2.0);
    EXPECT_EQ(g->GetPixel(0, 0), 0x11808080u);

    auto p = MakeSurface(2, 1, {0x00FFFFFF, 0x80C80000});
    p->PremultiplyAlpha();
    EXPECT_EQ(PixelsOf(*p), (std::vector<uint32_t>{0x00000000, 0x80640000}));
}

TEST_F(SurfaceFilters, CombineWithLaysThisImageOverTheOther)
{
    auto a = MakeSurface(3, 1, {0x00112233, 0x00445566, 0xFF778899});
    auto b = MakeSurface(3, 1, {0x5AABCDEF, 0x00000000, 0x10FFFFFF});
    a->CombineWith(*b);
    EXPECT_EQ(PixelsOf(*a), (std::vector<uint32_t>{0x5AABCDEF, 0x00445566, 0xFF778899}));
}

TEST_F(SurfaceFilters, BlursWithTheReplaceOperation)
{
    UseReplace();
    auto one = MakeSurface(1, 1, {0x00102030});
    one->ApplyGaussianBlur();
    EXPECT_EQ(one->GetPixel(0, 0), 0xFF102030u);

    auto white = MakeSurface(3, 3, std::vector<uint32_t>(9, 0xFFFFFFFF));
    white->ApplyBlurFilter(3);
    EXPECT_EQ(white->GetPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(white->GetPixel(0, 0), 0xFF717171u);  // 255 * 4 / 9 rounded = 113

    auto src = MakeSurface(4, 4, std::vector<uint32_t>(16, 0xFEFEFEFE));
    auto dst = MakeSurface(4, 4, std::vector<uint32_t>(16, 0));
    dst->Blur3x3From(*src);
    EXPECT_EQ(dst->GetPixel(1, 1), 0xFEFEFEFEu);
    EXPECT_EQ(dst->GetPixel(0, 0), 0u);
    auto nxn = MakeSurface(3, 3, std::vector<uint32_t>(9, 0));
    nxn->BlurNxNFrom(*src, 2);
    EXPECT_EQ(nxn->GetPixel(2, 2), 0xFEFEFEFEu);
    // A source too small for the window writes nothing out of it.
    auto small = MakeSurface(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    nxn->BlurNxNFrom(*small, 3);
    EXPECT_EQ(nxn->GetPixel(0, 0), 0xFEFEFEFEu);
}

TEST_F(SurfaceFilters, GradientsFillTheWholeSurface)
{
    auto s = MakeSurface(4, 2, std::vector<uint32_t>(8, 0));
    s->FillGradient(1, 1, 1, 1, vcColor4(1, 0, 0, 1), vcColor4(0, 0, 1, 1));
    EXPECT_EQ(PixelsOf(*s), std::vector<uint32_t>(8, 0xFFFF0000));
    s->FillGradient(0, 0, 2, 0, vcColor4(0, 0, 0, 1), vcColor4(1, 1, 1, 1));
    EXPECT_EQ(s->GetPixel(0, 1), 0xFF000000u);
    EXPECT_EQ(s->GetPixel(1, 0), 0xFF808080u);
    EXPECT_EQ(s->GetPixel(3, 0), 0xFFFFFFFFu);
}

TEST_F(SurfaceFilters, GradientRectsDrawLinesInTheCurrentOperation)
{
    testing::TTestContext context(4, 4);
    vcSetContext(&context);
    UseReplace();
    vcTSurface& s = *context.Surface;
    s.DrawHorGradientRect(0, 0, 2, 4, 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(s.GetPixel(0, 3), 0xFF000000u);
    EXPECT_EQ(s.GetPixel(1, 0), 0xFF808080u);
    EXPECT_EQ(s.GetPixel(2, 0), 0u);
    s.DrawVerGradientRect(2, 0, 4, 2, 0xFF0000FF, 0xFF0000FF);
    EXPECT_EQ(s.GetPixel(3, 1), 0xFF0000FFu);
    EXPECT_EQ(s.GetPixel(3, 2), 0u);
}

TEST_F(SurfaceFilters, ResizeAveragesByAreaAndEnlarges)
{
    auto src = MakeSurface(2, 1, {0xFF000000, 0xFFFFFFFF});
    auto one = MakeSurface(1, 1, {0});
    src->ResizeTo(*one);
    EXPECT_EQ(one->GetPixel(0, 0), 0xFF808080u);
    auto four = MakeSurface(4, 1, std::vector<uint32_t>(4, 0));
    src->ResizeTo(*four);
    EXPECT_EQ(PixelsOf(*four), (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}));
    auto three = MakeSurface(3, 1, std::vector<uint32_t>(3, 0));
    src->ResizeTo(*three);
    EXPECT_NEAR(double(three->GetPixel(1, 0) & 255), 127.5, 0.5);  // a third of each, within rounding
}

TEST_F(SurfaceFilters, DownsampleWeightsColourByAlpha)
{
    std::vector<uint32_t> p(25, 0xFFFFFFFF);
    p[0] = 0x00000000, p[1] = 0x00000000, p[5] = 0x00000000, p[6] = 0x00000000;  // top-left block clear
    p[2] = 0x80FF0000, p[3] = 0x00000000, p[7] = 0x00000000, p[8] = 0x00000000;
    auto src = MakeSurface(5, 5, p);
    auto dst = MakeSurface(2, 2, std::vector<uint32_t>(4, 1));
    src->DownsampleTo(*dst);
    EXPECT_EQ(PixelsOf(*dst), (std::vector<uint32_t>{0x00000000, 0x20FF0000, 0xFFFFFFFF, 0xFFFFFFFF}));
    auto wide = MakeSurface(6, 1, std::vector<uint32_t>(6, 1));
    src->DownsampleTo(*wide);
    EXPECT_EQ(PixelsOf(*wide), std::vector<uint32_t>(6, 0));
}

TEST_F(SurfaceFilters, ReduceHalvesAndRefusesOddSizes)
{
    auto odd = MakeSurface(5, 4, std::vector<uint32_t>(20, 0));
    auto dst = MakeSurface(2, 2, std::vector<uint32_t>(4, 7));
    try {
        odd->ReduceTo(*dst, 2, 2);
        FAIL();
    } catch (const EPolyraException& e) {
        EXPECT_STREQ(e.what(), "Size must be even");
    }
    EXPECT_EQ(PixelsOf(*dst), std::vector<uint32_t>(4, 7));
    std::vector<uint32_t> p(16);
    for (int i = 0; i < 16; ++i)
        p[i] = uint32_t(i) * 0x01010101u;
    auto s = MakeSurface(4, 4, p);
    s->ReduceTo(*dst, 2, 2);
    // Block (0,0) holds 0, 1, 4, 5: (10) >> 2 = 2 in every byte.
    EXPECT_EQ(PixelsOf(*dst), (std::vector<uint32_t>{0x02020202, 0x04040404, 0x0A0A0A0A, 0x0C0C0C0C}));
    s->ReduceTo(*s, 2, 2);
    EXPECT_EQ(s->GetPixel(1, 1), 0x0C0C0C0Cu);
}

TEST_F(SurfaceFilters, MipMapsHalveDownToASideOfOne)
{
    vcTSurface s(300, 200, 32, true);
    vcBuildMipMaps(s);
    EXPECT_TRUE(Debug.Saw("Surface width not a power of two"));
    EXPECT_TRUE(Debug.Saw("Surface height not a power of two"));
    std::vector<std::pair<int, int>> sizes;
    for (const vcTMipMap* m = s.PixelBuffer.Next; m; m = m->Next) {
        sizes.emplace_back(m->Width, m->Height);
        EXPECT_EQ(m->Pitch, m->Width * 4);
        EXPECT_EQ(m->Length, m->Width * 4 * (m->Height + 1));
        EXPECT_EQ(m->Owner, &s);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{150, 100}, {75, 50}, {37, 25}, {18, 12}, {9, 6}, {4, 3}, {2, 1}}));

    auto flat = MakeSurface(256, 64, std::vector<uint32_t>(256 * 64, 0x80402010));
    Debug.Texts.clear();
    vcBuildMipMaps(*flat);
    EXPECT_TRUE(Debug.Texts.empty());
    int levels = 0;
    for (const vcTMipMap* m = flat->PixelBuffer.Next; m; m = m->Next, ++levels)
        EXPECT_EQ(*reinterpret_cast<const uint32_t*>(m->Offset + (m->Height - 1) * m->Pitch), 0x80402010u);
    EXPECT_EQ(levels, 6);  // 128 x 32 .. 4 x 1

    vcTSurface grey(4, 4, 8, true);
    grey.GetScanlineOffset(0)[0] = 4;
    vcBuildMipMaps(grey);
    EXPECT_EQ(grey.PixelBuffer.Next->Offset[0], 1);
}

TEST_F(SurfaceFilters, DepthShowsAsColourOrThroughTheRamp)
{
    vcTSurface s(2, 1, 32, true);
    s.SetColorFromDepth(false);  // no depth buffer: nothing happens
    EXPECT_EQ(s.GetPixel(0, 0), 0u);
    s.CreateDepthBuffer();
    auto* d = reinterpret_cast<uint32_t*>(s.DepthBuffer.Offset);
    d[0] = 0xAB123456, d[1] = 0x00002000 * 256;
    s.SetColorFromDepth(false);
    EXPECT_EQ(s.GetPixel(0, 0), 0x00123456u);
    s.SetColorFromDepth(true);
    EXPECT_EQ(s.GetPixel(1, 0), vcColorRamp[256].Color);
}

TEST_F(SurfaceFilters, EightBitSurfacesAreLeftAlone)
{
    vcTSurface s(4, 4, 8, true);
    s.ApplyGamma(2.0);
    s.SetAlphaFromValue(1.0);
    EXPECT_TRUE(Debug.Saw("Unsupported pixel format"));
    EXPECT_EQ(s.GetScanlineOffset(0)[0], 0);
}

}  // namespace
}  // namespace polyra
