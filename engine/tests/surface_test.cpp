#include "engine/polyra_exception.h"
#include "engine/state_setters.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace polyra;
using polyra::testing::TEngineTest;
using polyra::testing::TTestContext;

namespace {

class Surfaces : public TEngineTest {
protected:
    void SetUp() override { vcSetSurfaceShaderOp(1); }
    void TearDown() override
    {
        vcSetSurfaceShaderOp(9);
        TEngineTest::TearDown();
    }
    // A scissor over a whole surface of that size (what a current viewport
    // covering it would give).
    void WholeScissor(int32_t W, int32_t H)
    {
        vcCurrentState.CurrentScissor.Left = 0;
        vcCurrentState.CurrentScissor.Top = 0;
        vcCurrentState.CurrentScissor.Right = W - 1;
        vcCurrentState.CurrentScissor.Bottom = H - 1;
    }
};

uint32_t At(int32_t X, int32_t Y) { return 0xFF000000u | (Y << 12) | X; }

// Fills a surface with pixel values that tell their position.
void Numbered(vcTSurface& S)
{
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x) {
            uint32_t v = At(x, y);
            std::memcpy(S.GetPixelOffset(x, y), &v, 4);
        }
}

int CountPixels(const vcTSurface& S, uint32_t Color)
{
    int n = 0;
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x)
            n += S.GetPixel(x, y) == Color;
    return n;
}

}  // namespace

TEST_F(Surfaces, SizesLengthsAndSpareRows)
{
    vcTSurface tiny(0, 0, 32, true);
    EXPECT_EQ(tiny.Width, 1);
    EXPECT_EQ(tiny.Height, 1);
    EXPECT_EQ(tiny.GetPixel(0, 0), 0u);
    EXPECT_EQ(tiny.PixelBuffer.Length, 4 * 1 * (1 + 256));
    vcTSurface a(100, 50, 32, false);
    EXPECT_EQ(a.PixelBuffer.Pitch, 400);
    EXPECT_EQ(a.PixelBuffer.Length, 400 * 53);
    vcTSurface b(640, 480, 32, false);
    EXPECT_EQ(b.PixelBuffer.Length, 2560 * 481);
    vcTSurface c(128, 1, 8, true);
    EXPECT_EQ(c.BytesPerPixel, 1);
    EXPECT_EQ(c.PixelBuffer.Length, 128 * 3);
    EXPECT_EQ(c.PixelBuffer.Owner, &c);
    EXPECT_TRUE(c.Linear);
}

TEST_F(Surfaces, BadDepthsAndHugeSizesAreRefusedWithAClearError)
{
    EXPECT_THROW(vcTSurface(4, 4, 24, true), EPolyraUnsupportedBitDepth);
    EXPECT_THROW(vcTSurface(2000000000, 2000000000, 32, false), EPolyraCreateSurfaceFailed);
    EXPECT_THROW(vcTSurface(70000, 70000, 32, false), EPolyraCreateSurfaceFailed);  // 19.6 GB
}

// Blocks from the system allocator until the given number of them have
// been handed out, then none: the allocation itself fails, as it does when
// memory runs out, not the size check before it.
int32_t BlocksLeft = 0;
void* RunsOut(size_t Alignment, size_t Bytes)
{
    if (BlocksLeft <= 0)
        return nullptr;
    --BlocksLeft;
    return std::aligned_alloc(Alignment, Bytes);
}

TEST_F(Surfaces, FailedResizeKeepsTheSurface)
{
    vcTSurface s(4, 4, 32, true);
    s.CreateDepthBuffer();
    vcTViewport* viewport = nullptr;
    vcCreateViewport(viewport, 0, 0, 4, 4);
    viewport->AttachSurface(&s);
    s.Fill(0xFF112233, 1);
    s.SetPixel(1, 2, 0xFF445566);
    s.DepthBuffer.Offset[5] = 0x12;
    const uint8_t* pixels = s.PixelBuffer.Offset;
    const uint8_t* depth = s.DepthBuffer.Offset;
    const auto unchanged = [&](const char* What) {
        EXPECT_EQ(s.Width, 4) << What;
        EXPECT_EQ(s.Height, 4) << What;
        EXPECT_EQ(s.PixelBuffer.Offset, pixels) << What;
        EXPECT_EQ(s.DepthBuffer.Offset, depth) << What;
        EXPECT_EQ(s.DepthBuffer.Offset[5], 0x12) << What;
        EXPECT_EQ(s.GetPixel(1, 2), 0xFF445566u) << What;
        EXPECT_EQ(s.GetPixel(3, 3), 0xFF112233u) << What;
        EXPECT_EQ(viewport->Surface, &s) << What;
        EXPECT_EQ(viewport->FWidth, 4) << What;
    };
    EXPECT_THROW(s.Resize(100000, 100000), EPolyraCreateSurfaceFailed);  // refused by its size
    unchanged("size check");
    // The pixel block fails; then the pixels are had and the depth fails.
    for (const int32_t granted : {0, 1}) {
        BlocksLeft = granted;
        const vcTSurfaceAllocator before = vcSetSurfaceAllocator(RunsOut);
        EXPECT_THROW(s.Resize(64, 32), EPolyraCreateSurfaceFailed) << granted;
        EXPECT_THROW(vcTSurface(8, 8, 32, true), EPolyraCreateSurfaceFailed) << granted;
        vcSetSurfaceAllocator(before);
        unchanged(granted == 0 ? "pixels failed" : "depth failed");
    }
    s.Resize(64, 32);
    EXPECT_EQ(s.Width, 64);
    EXPECT_NE(s.DepthBuffer.Offset, nullptr);
}

TEST_F(Surfaces, ResizeKeepsOrClearsByTheSize)
{
    vcTSurface s(8, 8, 32, true);
    s.CreateDepthBuffer();
    s.Fill(0xFFABCDEF, 3);
    s.SetCaching(true);
    s.Resize(8, 8);
    EXPECT_EQ(s.GetPixel(1, 1), 0xFFABCDEFu);
    EXPECT_TRUE(s.Caching);
    s.Resize(16, 4);
    EXPECT_EQ(s.Width, 16);
    EXPECT_EQ(CountPixels(s, 0), 64);
    EXPECT_NE(s.DepthBuffer.Offset, nullptr);
    EXPECT_EQ(s.DepthBuffer.Pitch, s.PixelBuffer.Pitch);
    EXPECT_FALSE(s.Caching);
    EXPECT_EQ(s.PixelBufferCache.Offset, nullptr);
    // Resize(0, 0) of a 1 x 1 surface allocates anew (the request differs).
    vcTSurface one(1, 1, 32, true);
    one.Fill(0xFFFFFFFF, 1);
    one.Resize(0, 0);
    EXPECT_EQ(one.GetPixel(0, 0), 0u);
}

TEST_F(Surfaces, BorrowedMemoryIsUsedInPlace)
{
    std::vector<uint32_t> memory(6, 0x11111111);
    vcTSurface s(vcMemorySurface(3, 2, memory.data(), 24, 12));
    EXPECT_FALSE(s.OwnsPixels);
    EXPECT_EQ(s.GetPixel(2, 1), 0x11111111u);
    s.SetPixel(1, 1, 0xFF000000);
    EXPECT_EQ(memory[4], 0xFF000000u);
    s.Resize(5, 5);  // the surface now owns new memory
    EXPECT_TRUE(s.OwnsPixels);
    EXPECT_EQ(memory[0], 0x11111111u);
}

TEST_F(Surfaces, PixelAccessOutsideDoesNothing)
{
    vcTSurface s(4, 4, 32, true);
    EXPECT_EQ(s.GetPixel(-1, 0), 0u);
    EXPECT_EQ(s.GetPixel(4, 0), 0u);
    s.SetPixel(-1, 0, 0xFFFFFFFF);
    s.SetPixel(4, 0, 0xFFFFFFFF);
    EXPECT_EQ(CountPixels(s, 0), 16);
}

TEST_F(Surfaces, SetPixelGoesThroughTheCombiner)
{
    vcTSurface s(2, 1, 32, true);
    vcSetSurfaceShaderOp(9);
    s.SetPixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(s.GetPixel(0, 0), 0xFEFEFEFEu);
}

TEST_F(Surfaces, FillClipsToTheSurface)
{
    vcTSurface s(10, 3, 32, true);
    s.Fill(0xFF0000FF, 1, s.Width - 2, 0, 10, 1);
    EXPECT_EQ(s.GetPixel(7, 0), 0u);
    EXPECT_EQ(s.GetPixel(8, 0), 0xFF0000FFu);
    EXPECT_EQ(s.GetPixel(9, 0), 0xFF0000FFu);
    EXPECT_EQ(s.GetPixel(9, 1), 0u);
    s.Fill(0xFFFFFFFF, 1, s.Width, 0, 5, 5);
    s.Fill(0xFFFFFFFF, 1, 0, 0, 0, 5);
    s.Fill(0xFFFFFFFF, 2, 0, 0, 5, 5);  // no depth buffer
    EXPECT_EQ(CountPixels(s, 0xFFFFFFFF), 0);
}

TEST_F(Surfaces, ClearOfBothBuffersAndRestoreFromTheCaches)
{
    vcTSurface s(6, 6, 32, true);
    s.CreateDepthBuffer();
    s.Clear(0xFF123456, 3);
    EXPECT_EQ(s.GetPixel(5, 5), 0xFF123456u);
    uint32_t depth;
    std::memcpy(&depth, s.DepthBuffer.Offset + 5 * s.DepthBuffer.Pitch + 5 * 4, 4);
    EXPECT_EQ(depth, 0xFFFFFFFFu);
    s.SetCaching(true);
    s.Fill(0, 3);
    s.Clear(0xFFFFFFFF, 3, 1, 1, 2, 2);
    EXPECT_EQ(s.GetPixel(1, 1), 0xFF123456u);  // restored, the colour unused
    EXPECT_EQ(s.GetPixel(3, 3), 0u);
    std::memcpy(&depth, s.DepthBuffer.Offset + 1 * s.DepthBuffer.Pitch + 2 * 4, 4);
    EXPECT_EQ(depth, 0xFFFFFFFFu);
}

TEST_F(Surfaces, CopyClipsTheSourceAndTheDestination)
{
    vcTSurface src(20, 20, 32, true), dst(10, 10, 32, true);
    Numbered(src);
    src.CopyTo(dst, 0, 0, 10, 10, -5, -5);
    EXPECT_EQ(dst.GetPixel(0, 0), At(5, 5));
    EXPECT_EQ(dst.GetPixel(4, 4), At(9, 9));
    EXPECT_EQ(dst.GetPixel(5, 5), 0u);
    vcTSurface other(10, 10, 32, true);
    // The visible source pixels 0..4 would land at x = 12..16.
    src.CopyTo(other, -5, 0, 10, 1, 7, 0);
    EXPECT_EQ(CountPixels(other, 0), 100);
    int32_t sx = 0, sy = 0, sw = 10, sh = 10, dx = 0, dy = 0;
    EXPECT_TRUE(vcTSurface::Clip(sx, sy, sw, sh, 20, 20, dx, dy, 20, 20));
    EXPECT_EQ(sw, 10);
    sw = 0;
    EXPECT_FALSE(vcTSurface::Clip(sx, sy, sw, sh, 20, 20, dx, dy, 20, 20));
}

TEST_F(Surfaces, CopiesOntoANonLinearSurfaceGoThroughTheGammaRamp)
{
    TTestContext context(4, 4);
    for (int i = 0; i < 256; ++i) {
        context.GammaRamp32.Red[i] = static_cast<uint32_t>(255 - i) << 16;
        context.GammaRamp32.Green[i] = static_cast<uint32_t>(i) << 8;
        context.GammaRamp32.Blue[i] = 0;
    }
    vcSetContext(&context);
    vcTSurface src(2, 2, 32, true), dst(2, 2, 32, true);
    src.Fill(0x80102030, 1);
    dst.Linear = false;
    src.CopyTo(dst);
    EXPECT_EQ(dst.GetPixel(1, 1), 0x00EF2000u);
    // CopyFrom is never converted.
    dst.CopyFrom(src);
    EXPECT_EQ(dst.GetPixel(1, 1), 0x80102030u);
    // The frame buffer is the current context's surface.
    src.CopyToFrameBuffer();
    EXPECT_EQ(context.Surface->GetPixel(1, 1), 0x80102030u);
    vcSetContext(nullptr);
}

TEST_F(Surfaces, BlendOnRoundsTheWeight)
{
    vcTSurface src(3, 3, 32, true), dst(3, 3, 32, true);
    src.Fill(0xC8C8C8C8, 1);
    dst.Fill(0x64646464, 1);
    vcTSurface keep(3, 3, 32, true);
    keep.CopyFrom(dst);
    src.BlendOn(dst, 0.0);
    EXPECT_EQ(dst.GetPixel(2, 2), 0x64646464u);
    src.BlendOn(dst, 0.5);
    EXPECT_EQ(dst.GetPixel(2, 2), 0x96969696u);
    keep.BlendOn(src, 0.5);  // 100 over 200
    EXPECT_EQ(src.GetPixel(0, 0), 0x96969696u);
    src.Fill(0x01020304, 1);
    src.BlendOn(dst, 1.0);
    EXPECT_EQ(dst.GetPixel(1, 1), 0x01020304u);
    src.Fill(0xFFFFFFFF, 1);
    dst.Fill(0, 1);
    src.BlendOn(dst, 128.0 / 255);
    EXPECT_EQ(dst.GetPixel(0, 0), 0x7F7F7F7Fu);
}

TEST_F(Surfaces, ApplyAndBlendFromEightBitSurfacesAreRefused)
{
    vcTSurface grey(4, 4, 8, true), dst(4, 4, 32, true);
    dst.Fill(0xFF445566, 1);
    grey.ApplyTo(dst);
    grey.BlendOn(dst, 0.5);
    EXPECT_EQ(CountPixels(dst, 0xFF445566), 16);
    EXPECT_TRUE(Debug.Saw("Unsupported pixel format"));
    // A 32-bit surface is not copied into an 8-bit one (it would write four
    // times the row).
    Debug.Texts.clear();
    dst.CopyTo(grey);
    EXPECT_TRUE(Debug.Saw("Unsupported pixel format"));
    vcTSurface grey2(4, 4, 8, true);
    std::memset(grey2.GetPixelOffset(0, 0), 7, 16);
    grey2.CopyTo(grey);
    EXPECT_EQ(*grey.GetPixelOffset(3, 3), 7);
}

TEST_F(Surfaces, ApplyUsesTheCurrentCombiner)
{
    vcTSurface src(5, 2, 32, true), dst(5, 2, 32, true);
    src.Fill(0xFFFFFFFF, 1);
    dst.Fill(0xFF808080, 1);
    vcSetSurfaceShaderOp(2);
    src.ApplyTo(dst, 2, 0);
    EXPECT_EQ(dst.GetPixel(1, 0), 0xFF808080u);
    EXPECT_EQ(dst.GetPixel(2, 0), 0xFE7F7F7Fu);
    EXPECT_EQ(dst.GetPixel(4, 1), 0xFE7F7F7Fu);
}

TEST_F(Surfaces, MemoryBufferTransfers)
{
    vcTSurface s(4, 3, 32, true);
    Numbered(s);
    std::vector<uint32_t> memory(6 * 5, 0);
    vcTMemorySurface m = vcMemorySurface(6, 5, memory.data(), memory.size() * 4, 24);
    s.CopyTo(m, 3, 2);
    EXPECT_EQ(memory[2 * 6 + 3], At(0, 0));
    EXPECT_EQ(memory[4 * 6 + 5], At(2, 2));
    EXPECT_EQ(memory[0], 0u);
    vcTSurface back(4, 3, 32, true);
    back.CopyFrom(m, 3, 2, 3, 3, 0, 0);
    EXPECT_EQ(back.GetPixel(2, 2), At(2, 2));
    EXPECT_EQ(back.GetPixel(3, 0), 0u);
}

TEST_F(Surfaces, PatternedLinesRestartAtTheFirstDrawnPixel)
{
    vcTSurface s(16, 4, 32, true);
    vcCurrentState.Color = 0xFFFFFFFF;
    WholeScissor(16, 4);
    s.DrawHorLine(10, 0, 1, 0x0000000F);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(s.GetPixel(x, 1), x < 4 ? 0xFFFFFFFFu : 0u) << x;
    vcCurrentState.CurrentScissor.Left = 2;
    s.DrawHorLine(10, 0, 2, 0x0000000F);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(s.GetPixel(x, 2), x >= 2 && x < 6 ? 0xFFFFFFFFu : 0u) << x;
    // A scissor larger than the surface does not let a line out of it.
    vcCurrentState.CurrentScissor = {{{0, 0, 1000, 1000}}};
    s.DrawHorLine(-50, 50, 3, 0xFFFFFFFF);
    s.DrawVerLine(15, -5, 50, 0x55555555);
    EXPECT_EQ(s.GetPixel(15, 3), 0xFFFFFFFFu);
    EXPECT_EQ(s.GetPixel(15, 0), 0xFFFFFFFFu);
}

TEST_F(Surfaces, RectangleDrawsEachBorderPixelOnce)
{
    vcTSurface s(8, 8, 32, true);
    WholeScissor(8, 8);
    vcSetSurfaceShaderOp(5);  // additive: a pixel drawn twice would show
    vcCurrentState.Color = 0x01010101;
    s.DrawRect(4, 4, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(CountPixels(s, 0x01010101), 16);
    EXPECT_EQ(CountPixels(s, 0x02020202), 0);
    EXPECT_EQ(s.GetPixel(2, 2), 0u);
}

TEST_F(Surfaces, FlipsAreTheirOwnInverse)
{
    vcTSurface s(5, 3, 32, true);
    Numbered(s);
    s.FlipHorizontal();
    EXPECT_EQ(s.GetPixel(0, 1), At(4, 1));
    EXPECT_EQ(s.GetPixel(2, 1), At(2, 1));
    s.FlipHorizontal();
    s.FlipVertical();
    EXPECT_EQ(s.GetPixel(3, 0), At(3, 2));
    s.FlipVertical();
    EXPECT_EQ(s.GetPixel(3, 0), At(3, 0));
    vcTSurface row(3, 1, 32, true), column(1, 3, 32, true);
    Numbered(row);
    Numbered(column);
    row.FlipVertical();
    column.FlipHorizontal();
    EXPECT_EQ(row.GetPixel(2, 0), At(2, 0));
    EXPECT_EQ(column.GetPixel(0, 2), At(0, 2));
}

TEST_F(Surfaces, FreeSurfaceFreesItsViewports)
{
    std::unique_ptr<vcTSurface> s;
    vcTViewport* first = nullptr;
    vcCreateSurfaceViewport(s, 32, 16, first);
    vcTViewport* second = nullptr;
    vcCreateViewport(second, 4, 4, 8, 8);
    second->AttachSurface(s.get());
    EXPECT_EQ(s->ViewportCount, 2);
    vcSetViewport(second);
    vcFreeSurface(s);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(vcGetViewport(), nullptr);
}

TEST_F(Surfaces, ClearingThroughTheCurrentViewport)
{
    std::unique_ptr<vcTSurface> s;
    vcTViewport* v = nullptr;
    vcCreateSurfaceViewport(s, 10, 10, v);
    v->Modify(2, 2, 3, 3);
    s->CreateDepthBuffer();
    vcSetViewport(v);
    vcCurrentState.ClearColor = 0xFF00FF00;
    vcClearBuffers(3);
    EXPECT_EQ(CountPixels(*s, 0xFF00FF00), 9);
    EXPECT_EQ(s->GetPixel(2, 2), 0xFF00FF00u);
    vcClearRect(0, 0, 2, 1);
    EXPECT_EQ(CountPixels(*s, 0xFF00FF00), 11);
    vcClear();
    EXPECT_EQ(CountPixels(*s, 0xFF00FF00), 100);
    vcSetViewport(nullptr);
}

TEST_F(Surfaces, CloneAndMipLevels)
{
    vcTSurface s(8, 4, 32, true);
    Numbered(s);
    std::unique_ptr<vcTSurface> copy = s.Clone();
    EXPECT_EQ(copy->GetPixel(7, 3), At(7, 3));
    vcTMipMap* level = s.AddMipMap(4, 2);
    EXPECT_EQ(s.PixelBuffer.Next, level);
    EXPECT_EQ(level->Length, 4 * 4 * 3);
    EXPECT_EQ(level->Pitch, 16);
    vcTMipMap* next = s.AddMipMap(2, 1);
    EXPECT_EQ(level->Next, next);
    vcSetTexture(&s, 5);
    EXPECT_EQ(vcCurrentState.Texture, next);
    vcSetTexture(nullptr, 0);
    s.FreeMipMaps();
    EXPECT_EQ(s.PixelBuffer.Next, nullptr);
}
