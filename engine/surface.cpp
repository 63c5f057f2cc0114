#include "engine/surface.h"

#include "engine/colors.h"
#include "engine/context.h"
#include "engine/current_state.h"
#include "engine/pixel_rows.h"
#include "engine/polyra_exception.h"
#include "engine/raster_frame.h"
#include "engine/rounding.h"
#include "engine/utils.h"
#include "engine/viewport.h"
#include "engine/write_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace polyra {

void vcTAlignedFree::operator()(uint8_t* Block) const noexcept { std::free(Block); }

namespace {

constexpr int64_t BlockAlignment = 64;

void* DefaultAllocator(size_t Alignment, size_t Bytes) { return std::aligned_alloc(Alignment, Bytes); }

vcTSurfaceAllocator BlockAllocator = DefaultAllocator;

vcTPixelBlock AllocateBlock(int64_t Bytes)
{
    if (Bytes <= 0 || Bytes > vcMaxSurfaceBytes)
        throw EPolyraCreateSurfaceFailed();
    int64_t rounded = (Bytes + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
    void* p = BlockAllocator(BlockAlignment, static_cast<size_t>(rounded));
    if (!p)
        throw EPolyraCreateSurfaceFailed();
    return vcTPixelBlock(static_cast<uint8_t*>(p));
}

int32_t BytesOf(int32_t BitsPerPixel)
{
    if (BitsPerPixel == 32)
        return 4;
    if (BitsPerPixel == 8)
        return 1;
    throw EPolyraUnsupportedBitDepth();
}

const vcTGammaRamp32& CurrentGammaRamp()
{
    vcTContext* c = vcCurrentState.Context;
    return c ? c->GammaRamp32 : vcIdentityGammaRamp32();
}

vcTSurface* FrameBuffer()
{
    vcTContext* c = vcCurrentState.Context;
    return c ? c->Surface.get() : nullptr;
}

int32_t Clamp32(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

void UnsupportedFormat() { vcDebugOutput("Unsupported pixel format"); }

// Pixels X1..X2 of rows Y1..Y2 of a colour buffer written, for a recording
// of what was drawn.
void NoteWrite(const vcTSurface& S, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2)
{
    if (!vcWriteSpans.On || S.BytesPerPixel != 4)
        return;
    // The rows of a surface with a border lie off the rasteriser's: all of it.
    if (S.Border != 0)
        vcSWNoteSurfaceBox(S.PixelBuffer.Offset, S.Width, S.Height, 0, 0, S.Width - 1, S.Height - 1);
    else
        vcSWNoteSurfaceBox(S.PixelBuffer.Offset, S.Width, S.Height, X1, Y1, X2, Y2);
}

}  // namespace

vcTSurfaceAllocator vcSetSurfaceAllocator(vcTSurfaceAllocator Allocator)
{
    return std::exchange(BlockAllocator, Allocator ? Allocator : DefaultAllocator);
}

struct vcTSurface::TBuffers {
    vcTPixelBlock Pixels;
    vcTPixelBlock Depth;
    int64_t Length = 0;
    int64_t Pitch = 0;
    int32_t Width = 1, Height = 1, BytesPerPixel = 4;

    TBuffers(int32_t AWidth, int32_t AHeight, int32_t ABitsPerPixel, bool WithDepth)
    {
        Width = std::max(AWidth, 1);
        Height = std::max(AHeight, 1);
        BytesPerPixel = BytesOf(ABitsPerPixel);
        if (WithDepth && BytesPerPixel != 4)
            WithDepth = false;
        int64_t spare = static_cast<int64_t>(std::ceil(256.0 / Width));
        Pitch = int64_t(BytesPerPixel) * Width;
        if (int64_t(Height) + spare > vcMaxSurfaceBytes / Pitch)
            throw EPolyraCreateSurfaceFailed();
        Length = Pitch * (Height + spare);
        Pixels = AllocateBlock(Length);
        if (WithDepth)
            Depth = AllocateBlock(Length);
    }
};

vcTSurface::vcTSurface(int32_t AWidth, int32_t AHeight, int32_t ABitsPerPixel, bool AClear)
{
    Install(TBuffers(AWidth, AHeight, ABitsPerPixel, false), ABitsPerPixel);
    if (AClear)
        std::memset(PixelBuffer.Offset, 0, static_cast<size_t>(PixelBuffer.Length));
}

vcTSurface::vcTSurface(const vcTMemorySurface& M)
{
    OwnsPixels = false;
    Width = M.Width;
    Height = M.Height;
    BitsPerPixel = 32;
    BytesPerPixel = 4;
    PixelBuffer = {this, M.Width, M.Height, M.Offset, M.Length, M.Pitch, nullptr};
}

vcTSurface::~vcTSurface()
{
    for (int32_t i = 0; i < ViewportCount; ++i) {
        vcTViewport* v = Viewport[i];
        Viewport[i] = nullptr;
        if (v) {
            v->Surface = nullptr;
            vcFreeViewport(v);
        }
    }
    ViewportCount = 0;
}

void vcTSurface::Install(TBuffers&& B, int32_t ABitsPerPixel)
{
    ReleaseCaches();
    FreeMipMaps();
    Pixels = std::move(B.Pixels);
    Depth = std::move(B.Depth);
    BytesPerPixel = B.BytesPerPixel;
    OwnsPixels = true;
    Width = B.Width;
    Height = B.Height;
    BitsPerPixel = ABitsPerPixel;
    Border = 0;
    Discard = false;
    Caching = false;
    Linear = true;
    PixelBuffer = {this, Width, Height, Pixels.get(), B.Length, B.Pitch, nullptr};
    DepthBuffer = Depth ? vcTMemorySurface{Width, Height, Depth.get(), B.Length, B.Pitch} : vcTMemorySurface{};
}

void vcTSurface::Resize(int32_t AWidth, int32_t AHeight)
{
    if (AWidth == Width && AHeight == Height)
        return;
    bool hadDepth = DepthBuffer.Offset != nullptr;
    TBuffers buffers(AWidth, AHeight, BitsPerPixel, hadDepth);
    Install(std::move(buffers), BitsPerPixel);
    std::memset(PixelBuffer.Offset, 0, static_cast<size_t>(PixelBuffer.Length));
    for (int32_t i = 0; i < ViewportCount; ++i)
        if (Viewport[i])
            Viewport[i]->SurfaceResized();
}

void vcTSurface::CreateDepthBuffer()
{
    if (BytesPerPixel != 4) {
        UnsupportedFormat();
        return;
    }
    if (DepthBuffer.Offset)
        return;
    Depth = AllocateBlock(PixelBuffer.Length);
    DepthBuffer = {Width, Height, Depth.get(), PixelBuffer.Length, PixelBuffer.Pitch};
}

std::unique_ptr<vcTSurface> vcTSurface::Clone() const
{
    auto copy = std::make_unique<vcTSurface>(Width, Height, BitsPerPixel, true);
    copy->CopyFrom(*this);
    return copy;
}

uint8_t* vcTSurface::GetPixelOffset(int32_t X, int32_t Y) const
{
    return PixelBuffer.Offset + (int64_t(Y) + Border) * PixelBuffer.Pitch + (int64_t(X) + Border) * BytesPerPixel;
}

uint8_t* vcTSurface::GetScanlineOffset(int32_t Y) const
{
    return PixelBuffer.Offset + (int64_t(Y) + Border) * PixelBuffer.Pitch + int64_t(Border) * BytesPerPixel;
}

void vcTSurface::SetPixel(int32_t X, int32_t Y, uint32_t Color)
{
    if (BytesPerPixel != 4 || X < 0 || X >= Width || Y < 0 || Y >= Height)
        return;
    NoteWrite(*this, X, Y, X, Y);
    vcRasterFrame.SurfaceCombiner(reinterpret_cast<uint32_t*>(GetPixelOffset(X, Y)), Color, 255);
}

uint32_t vcTSurface::GetPixel(int32_t X, int32_t Y) const
{
    if (BytesPerPixel != 4 || X < 0 || X >= Width || Y < 0 || Y >= Height)
        return 0;
    uint32_t v;
    std::memcpy(&v, GetPixelOffset(X, Y), 4);
    return v;
}

void vcTSurface::Fill(uint32_t Color, int32_t Buffers) { Fill(Color, Buffers, 0, 0, Width, Height); }

void vcTSurface::Fill(uint32_t Color, int32_t Buffers, int32_t DstX, int32_t DstY, int32_t DstWidth,
                      int32_t DstHeight)
{
    if (DstWidth <= 0 || DstHeight <= 0)
        return;
    int64_t x1 = DstX, y1 = DstY, x2 = x1 + DstWidth - 1, y2 = y1 + DstHeight - 1;
    if (x1 >= Width || x2 < 0 || y1 >= Height || y2 < 0)
        return;
    x1 = std::max<int64_t>(x1, 0);
    y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, Width - 1);
    y2 = std::min<int64_t>(y2, Height - 1);
    int32_t w = static_cast<int32_t>(x2 - x1 + 1), h = static_cast<int32_t>(y2 - y1 + 1);
    int32_t x = static_cast<int32_t>(x1), y = static_cast<int32_t>(y1);
    if (Buffers & 1) {
        NoteWrite(*this, x, y, x + w - 1, y + h - 1);
        if (BytesPerPixel == 4) {
            vcFillPixelRows(Color, w, h, GetPixelOffset(x, y), PixelBuffer.Pitch);
        } else {
            for (int32_t r = 0; r < h; ++r)
                std::memset(GetPixelOffset(x, y + r), static_cast<int>(Color & 0xFF), static_cast<size_t>(w));
        }
    }
    if ((Buffers & 2) && DepthBuffer.Offset) {
        uint8_t* d = DepthBuffer.Offset + (int64_t(y) + Border) * DepthBuffer.Pitch + (int64_t(x) + Border) * 4;
        vcFillPixelRows(0xFFFFFFFFu, w, h, d, DepthBuffer.Pitch);
    }
}

void vcTSurface::Clear(uint32_t Color, int32_t Buffers) { Clear(Color, Buffers, 0, 0, Width, Height); }

void vcTSurface::Clear(uint32_t Color, int32_t Buffers, int32_t DstX, int32_t DstY, int32_t DstWidth,
                       int32_t DstHeight)
{
    if (!Caching) {
        Fill(Color, Buffers, DstX, DstY, DstWidth, DstHeight);
        return;
    }
    int32_t sx = DstX, sy = DstY, sw = DstWidth, sh = DstHeight, dx = DstX, dy = DstY;
    if (PixelBufferCache.Offset
        && ClipFrom(sx, sy, sw, sh, dx, dy, PixelBufferCache.Width, PixelBufferCache.Height)) {
        NoteWrite(*this, dx, dy, dx + sw - 1, dy + sh - 1);
        vcCopyByteRows(sw * BytesPerPixel, sh, PixelBufferCache.Offset + sy * PixelBufferCache.Pitch + int64_t(sx) * BytesPerPixel,
                       PixelBufferCache.Pitch, GetPixelOffset(dx, dy), PixelBuffer.Pitch);
    }
    if (DepthBuffer.Offset && DepthBufferCache.Offset
        && ClipFrom(sx, sy, sw, sh, dx, dy, DepthBufferCache.Width, DepthBufferCache.Height))
        vcCopyPixelRows(sw, sh, DepthBufferCache.Offset + sy * DepthBufferCache.Pitch + int64_t(sx) * 4,
                        DepthBufferCache.Pitch, DepthBuffer.Offset + dy * DepthBuffer.Pitch + int64_t(dx) * 4,
                        DepthBuffer.Pitch);
}

bool vcTSurface::Clip(int32_t& SrcX, int32_t& SrcY, int32_t& SrcWidth, int32_t& SrcHeight, int32_t SrcClipWidth,
                      int32_t SrcClipHeight, int32_t& DstX, int32_t& DstY, int32_t DstClipWidth, int32_t DstClipHeight)
{
    if (SrcWidth <= 0 || SrcHeight <= 0)
        return false;
    int64_t sx1 = SrcX, sy1 = SrcY, sx2 = sx1 + SrcWidth - 1, sy2 = sy1 + SrcHeight - 1;
    int64_t dx1 = DstX, dy1 = DstY, dx2 = dx1 + SrcWidth - 1, dy2 = dy1 + SrcHeight - 1;
    const int64_t scw = SrcClipWidth, sch = SrcClipHeight, dcw = DstClipWidth, dch = DstClipHeight;
    if (sx1 >= 0 && sy1 >= 0 && sx2 <= scw - 1 && sy2 <= sch - 1 && dx1 >= 0 && dy1 >= 0 && dx2 <= dcw - 1
        && dy2 <= dch - 1)
        return true;
    if (sx2 < 0 || sx1 >= scw || sy2 < 0 || sy1 >= sch || dx2 < 0 || dx1 >= dcw || dy2 < 0 || dy1 >= dch)
        return false;
    if (sx1 < 0) {
        dx1 -= sx1;
        sx1 = 0;
    }
    if (sy1 < 0) {
        dy1 -= sy1;
        sy1 = 0;
    }
    if (sx2 > scw - 1) {
        dx2 -= sx2 - (scw - 1);
        sx2 = scw - 1;
    }
    if (sy2 > sch - 1) {
        dy2 -= sy2 - (sch - 1);
        sy2 = sch - 1;
    }
    if (dx1 < 0) {
        sx1 -= dx1;
        dx1 = 0;
    }
    if (dy1 < 0) {
        sy1 -= dy1;
        dy1 = 0;
    }
    if (dx2 > dcw - 1) {
        sx2 -= dx2 - (dcw - 1);
        dx2 = dcw - 1;
    }
    if (dy2 > dch - 1) {
        sy2 -= dy2 - (dch - 1);
        dy2 = dch - 1;
    }
    if (sx2 < sx1 || sy2 < sy1)
        return false;
    SrcX = static_cast<int32_t>(sx1);
    SrcY = static_cast<int32_t>(sy1);
    SrcWidth = static_cast<int32_t>(sx2 - sx1 + 1);
    SrcHeight = static_cast<int32_t>(sy2 - sy1 + 1);
    DstX = static_cast<int32_t>(dx1);
    DstY = static_cast<int32_t>(dy1);
    return true;
}

bool vcTSurface::ClipTo(int32_t& SrcX, int32_t& SrcY, int32_t& SrcWidth, int32_t& SrcHeight, int32_t& DstX,
                        int32_t& DstY, int32_t DstClipWidth, int32_t DstClipHeight) const
{
    return Clip(SrcX, SrcY, SrcWidth, SrcHeight, Width, Height, DstX, DstY, DstClipWidth, DstClipHeight);
}

bool vcTSurface::ClipFrom(int32_t& SrcX, int32_t& SrcY, int32_t& SrcWidth, int32_t& SrcHeight, int32_t& DstX,
                          int32_t& DstY, int32_t SrcClipWidth, int32_t SrcClipHeight) const
{
    return Clip(SrcX, SrcY, SrcWidth, SrcHeight, SrcClipWidth, SrcClipHeight, DstX, DstY, Width, Height);
}

void vcTSurface::CopyRows(const vcTSurface& Src, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                          int32_t DstX, int32_t DstY, bool Gamma)
{
    const uint8_t* s = Src.GetPixelOffset(SrcX, SrcY);
    uint8_t* d = GetPixelOffset(DstX, DstY);
    if (BytesPerPixel == 1)
        vcCopyByteRows(SrcWidth, SrcHeight, s, Src.PixelBuffer.Pitch, d, PixelBuffer.Pitch);
    else if (Gamma && !Linear)
        vcCopyPixelRowsMapped(SrcWidth, SrcHeight, s, Src.PixelBuffer.Pitch, d, PixelBuffer.Pitch, CurrentGammaRamp());
    else
        vcCopyPixelRows(SrcWidth, SrcHeight, s, Src.PixelBuffer.Pitch, d, PixelBuffer.Pitch);
}

void vcTSurface::ApplyRows(const vcTSurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                           int32_t DstX, int32_t DstY) const
{
    const uint8_t* s = GetPixelOffset(SrcX, SrcY);
    uint8_t* d = Dst.GetPixelOffset(DstX, DstY);
    if (Dst.Linear)
        vcCombinePixelRows(SrcWidth, SrcHeight, s, PixelBuffer.Pitch, d, Dst.PixelBuffer.Pitch);
    else
        vcCombinePixelRowsMapped(SrcWidth, SrcHeight, s, PixelBuffer.Pitch, d, Dst.PixelBuffer.Pitch,
                                 CurrentGammaRamp());
}

void vcTSurface::CopyTo(vcTSurface& Dst) const { CopyTo(Dst, 0, 0, Width, Height, 0, 0); }

void vcTSurface::CopyTo(vcTSurface& Dst, int32_t DstX, int32_t DstY) const
{
    CopyTo(Dst, 0, 0, Width, Height, DstX, DstY);
}

void vcTSurface::CopyTo(vcTSurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                        int32_t DstX, int32_t DstY) const
{
    if (Dst.BytesPerPixel != BytesPerPixel) {
        UnsupportedFormat();
        return;
    }
    if (ClipTo(SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, Dst.Width, Dst.Height))
        Dst.CopyRows(*this, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, true);
}

void vcTSurface::CopyToFrameBuffer() const { CopyToFrameBuffer(0, 0, Width, Height, 0, 0); }

void vcTSurface::CopyToFrameBuffer(int32_t DstX, int32_t DstY) const
{
    CopyToFrameBuffer(0, 0, Width, Height, DstX, DstY);
}

void vcTSurface::CopyToFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                                   int32_t DstY) const
{
    if (vcTSurface* fb = FrameBuffer())
        CopyTo(*fb, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
}

void vcTSurface::ApplyTo(vcTSurface& Dst) const { ApplyTo(Dst, 0, 0, Width, Height, 0, 0); }

void vcTSurface::ApplyTo(vcTSurface& Dst, int32_t DstX, int32_t DstY) const
{
    ApplyTo(Dst, 0, 0, Width, Height, DstX, DstY);
}

void vcTSurface::ApplyTo(vcTSurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                         int32_t DstX, int32_t DstY) const
{
    if (BytesPerPixel != 4 || Dst.BytesPerPixel != 4) {
        UnsupportedFormat();
        return;
    }
    if (ClipTo(SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, Dst.Width, Dst.Height))
        ApplyRows(Dst, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
}

void vcTSurface::ApplyToFrameBuffer() const { ApplyToFrameBuffer(0, 0, Width, Height, 0, 0); }

void vcTSurface::ApplyToFrameBuffer(int32_t DstX, int32_t DstY) const
{
    ApplyToFrameBuffer(0, 0, Width, Height, DstX, DstY);
}

void vcTSurface::ApplyToFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                                    int32_t DstY) const
{
    if (vcTSurface* fb = FrameBuffer())
        ApplyTo(*fb, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
}

void vcTSurface::BlendOn(vcTSurface& Dst, double Alpha) const { BlendOn(Dst, 0, 0, Width, Height, 0, 0, Alpha); }

void vcTSurface::BlendOn(vcTSurface& Dst, int32_t DstX, int32_t DstY, double Alpha) const
{
    BlendOn(Dst, 0, 0, Width, Height, DstX, DstY, Alpha);
}

void vcTSurface::BlendOn(vcTSurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                         int32_t DstX, int32_t DstY, double Alpha) const
{
    int32_t a = vcRoundToInt32(vcClamp01(Alpha) * 255);
    if (BytesPerPixel != 4 || Dst.BytesPerPixel != 4) {
        UnsupportedFormat();
        return;
    }
    if (a == 255) {
        CopyTo(Dst, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
        return;
    }
    if (ClipTo(SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, Dst.Width, Dst.Height))
        vcBlendPixelRows(SrcWidth, SrcHeight, GetPixelOffset(SrcX, SrcY), PixelBuffer.Pitch,
                         Dst.GetPixelOffset(DstX, DstY), Dst.PixelBuffer.Pitch, a);
}

void vcTSurface::BlendOnFrameBuffer(double Alpha) const { BlendOnFrameBuffer(0, 0, Width, Height, 0, 0, Alpha); }

void vcTSurface::BlendOnFrameBuffer(int32_t DstX, int32_t DstY, double Alpha) const
{
    BlendOnFrameBuffer(0, 0, Width, Height, DstX, DstY, Alpha);
}

void vcTSurface::BlendOnFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                                    int32_t DstY, double Alpha) const
{
    if (vcTSurface* fb = FrameBuffer())
        BlendOn(*fb, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, Alpha);
}

void vcTSurface::CopyTo(const vcTMemorySurface& Dst) const { CopyTo(Dst, 0, 0, Width, Height, 0, 0); }

void vcTSurface::CopyTo(const vcTMemorySurface& Dst, int32_t DstX, int32_t DstY) const
{
    CopyTo(Dst, 0, 0, Width, Height, DstX, DstY);
}

void vcTSurface::CopyTo(const vcTMemorySurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                        int32_t DstX, int32_t DstY) const
{
    if (BytesPerPixel != 4) {
        UnsupportedFormat();
        return;
    }
    if (Dst.Offset && ClipTo(SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, Dst.Width, Dst.Height))
        vcCopyPixelRows(SrcWidth, SrcHeight, GetPixelOffset(SrcX, SrcY), PixelBuffer.Pitch,
                        Dst.Offset + DstY * Dst.Pitch + int64_t(DstX) * 4, Dst.Pitch);
}

void vcTSurface::CopyFrom(const vcTSurface& Src) { CopyFrom(Src, 0, 0, Width, Height, 0, 0); }

void vcTSurface::CopyFrom(const vcTSurface& Src, int32_t DstX, int32_t DstY)
{
    CopyFrom(Src, 0, 0, Width, Height, DstX, DstY);
}

void vcTSurface::CopyFrom(const vcTSurface& Src, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                          int32_t DstX, int32_t DstY)
{
    if (Src.BytesPerPixel != BytesPerPixel) {
        UnsupportedFormat();
        return;
    }
    if (ClipFrom(SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, Src.Width, Src.Height)) {
        NoteWrite(*this, DstX, DstY, DstX + SrcWidth - 1, DstY + SrcHeight - 1);
        CopyRows(Src, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, false);
    }
}

void vcTSurface::CopyFromFrameBuffer() { CopyFromFrameBuffer(0, 0, Width, Height, 0, 0); }

void vcTSurface::CopyFromFrameBuffer(int32_t DstX, int32_t DstY) { CopyFromFrameBuffer(0, 0, Width, Height, DstX, DstY); }

void vcTSurface::CopyFromFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                                     int32_t DstY)
{
    if (vcTSurface* fb = FrameBuffer())
        CopyFrom(*fb, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
}

void vcTSurface::CopyFrom(const vcTMemorySurface& Src) { CopyFrom(Src, 0, 0, Width, Height, 0, 0); }

void vcTSurface::CopyFrom(const vcTMemorySurface& Src, int32_t DstX, int32_t DstY)
{
    CopyFrom(Src, 0, 0, Width, Height, DstX, DstY);
}

void vcTSurface::CopyFrom(const vcTMemorySurface& Src, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                          int32_t SrcHeight, int32_t DstX, int32_t DstY)
{
    if (BytesPerPixel != 4) {
        UnsupportedFormat();
        return;
    }
    if (Src.Offset && ClipFrom(SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY, Src.Width, Src.Height)) {
        NoteWrite(*this, DstX, DstY, DstX + SrcWidth - 1, DstY + SrcHeight - 1);
        vcCopyPixelRows(SrcWidth, SrcHeight, Src.Offset + SrcY * Src.Pitch + int64_t(SrcX) * 4, Src.Pitch,
                        GetPixelOffset(DstX, DstY), PixelBuffer.Pitch);
    }
}

namespace {

// The current scissor limited to a surface of W x H pixels.
vcTRectanglei ScissorOn(int32_t W, int32_t H)
{
    const vcTRectanglei& s = vcCurrentState.CurrentScissor;
    vcTRectanglei r;
    r.Left = std::max(s.Left, 0);
    r.Top = std::max(s.Top, 0);
    r.Right = std::min(s.Right, W - 1);
    r.Bottom = std::min(s.Bottom, H - 1);
    return r;
}

}  // namespace

void vcTSurface::DrawHorLine(int32_t X1, int32_t X2, int32_t Y, uint32_t Pattern)
{
    if (BytesPerPixel != 4)
        return;
    if (X2 < X1)
        std::swap(X1, X2);
    vcTRectanglei s = ScissorOn(Width, Height);
    if (X1 > s.Right || X2 < s.Left || Y < s.Top || Y > s.Bottom)
        return;
    X1 = std::max(X1, s.Left);
    X2 = std::min(X2, s.Right);
    if (X1 > X2)
        return;
    NoteWrite(*this, X1, Y, X2, Y);
    uint32_t* p = reinterpret_cast<uint32_t*>(GetPixelOffset(X1, Y));
    uint32_t color = vcCurrentState.Color;
    int32_t n = X2 - X1 + 1;
    if (Pattern == 0xFFFFFFFFu) {
        vcRasterFrame.SurfaceCombinerSpan(p, color, n);
        return;
    }
    vcTSurfaceCombiner combine = vcRasterFrame.SurfaceCombiner;
    for (int32_t i = 0; i < n; ++i) {
        if (Pattern & 1)
            combine(p + i, color, 255);
        Pattern = (Pattern >> 1) | (Pattern << 31);
    }
}

void vcTSurface::DrawVerLine(int32_t X, int32_t Y1, int32_t Y2, uint32_t Pattern)
{
    if (BytesPerPixel != 4)
        return;
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    vcTRectanglei s = ScissorOn(Width, Height);
    if (Y1 > s.Bottom || Y2 < s.Top || X < s.Left || X > s.Right)
        return;
    Y1 = std::max(Y1, s.Top);
    Y2 = std::min(Y2, s.Bottom);
    if (Y1 > Y2)
        return;
    NoteWrite(*this, X, Y1, X, Y2);
    uint32_t color = vcCurrentState.Color;
    vcTSurfaceCombiner combine = vcRasterFrame.SurfaceCombiner;
    for (int32_t y = Y1; y <= Y2; ++y) {
        if (Pattern & 1)
            combine(reinterpret_cast<uint32_t*>(GetPixelOffset(X, y)), color, 255);
        Pattern = (Pattern >> 1) | (Pattern << 31);
    }
}

void vcTSurface::DrawRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Pattern)
{
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    DrawHorLine(X1, Clamp32(int64_t(X2) - 1), Y1, Pattern);
    DrawVerLine(X2, Y1, Clamp32(int64_t(Y2) - 1), Pattern);
    DrawHorLine(Clamp32(int64_t(X1) + 1), X2, Y2, Pattern);
    DrawVerLine(X1, Clamp32(int64_t(Y1) + 1), Y2, Pattern);
}

void vcTSurface::FlipHorizontal()
{
    int32_t b = BytesPerPixel;
    uint8_t t[4];
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = PixelBuffer.Offset + y * PixelBuffer.Pitch;
        for (int32_t i = 0, j = Width - 1; i < j; ++i, --j) {
            std::memcpy(t, row + int64_t(i) * b, b);
            std::memcpy(row + int64_t(i) * b, row + int64_t(j) * b, b);
            std::memcpy(row + int64_t(j) * b, t, b);
        }
    }
}

void vcTSurface::FlipVertical()
{
    size_t bytes = static_cast<size_t>(Width) * BytesPerPixel;
    for (int32_t i = 0, j = Height - 1; i < j; ++i, --j)
        std::swap_ranges(PixelBuffer.Offset + i * PixelBuffer.Pitch, PixelBuffer.Offset + i * PixelBuffer.Pitch + bytes,
                         PixelBuffer.Offset + j * PixelBuffer.Pitch);
}

void vcTSurface::ReleaseCaches()
{
    PixelCache.reset();
    DepthCache.reset();
    PixelBufferCache = {};
    DepthBufferCache = {};
}

void vcTSurface::SetCaching(bool On)
{
    if (!On) {
        ReleaseCaches();
        Caching = false;
        return;
    }
    size_t rowBytes = static_cast<size_t>(Width) * BytesPerPixel;
    if (!PixelBufferCache.Offset) {
        PixelCache = AllocateBlock(PixelBuffer.Length);
        PixelBufferCache = {PixelBuffer.Width, PixelBuffer.Height, PixelCache.get(), PixelBuffer.Length, PixelBuffer.Pitch};
    }
    vcCopyByteRows(static_cast<int32_t>(rowBytes), Height, PixelBuffer.Offset, PixelBuffer.Pitch,
                   PixelBufferCache.Offset, PixelBufferCache.Pitch);
    if (DepthBuffer.Offset) {
        if (!DepthBufferCache.Offset) {
            DepthCache = AllocateBlock(DepthBuffer.Length);
            DepthBufferCache = {DepthBuffer.Width, DepthBuffer.Height, DepthCache.get(), DepthBuffer.Length,
                                DepthBuffer.Pitch};
        }
        vcCopyPixelRows(Width, Height, DepthBuffer.Offset, DepthBuffer.Pitch, DepthBufferCache.Offset,
                        DepthBufferCache.Pitch);
    }
    Caching = true;
}

void vcTSurface::FreeMipMaps()
{
    MipLevels.clear();
    MipBlocks.clear();
    PixelBuffer.Next = nullptr;
}

vcTMipMap* vcTSurface::AddMipMap(int32_t AWidth, int32_t AHeight)
{
    int32_t w = std::max(AWidth, 1), h = std::max(AHeight, 1);
    int64_t pitch = int64_t(w) * BytesPerPixel;
    int64_t length = pitch * (int64_t(h) + 1);
    vcTPixelBlock block = AllocateBlock(length);
    auto level = std::make_unique<vcTMipMap>(vcTMipMap{this, w, h, block.get(), length, pitch, nullptr});
    vcTMipMap* last = MipLevels.empty() ? &PixelBuffer : MipLevels.back().get();
    MipBlocks.push_back(std::move(block));
    MipLevels.push_back(std::move(level));
    last->Next = MipLevels.back().get();
    return last->Next;
}

void vcCreateSurface(std::unique_ptr<vcTSurface>& Surface, int32_t Width, int32_t Height)
{
    Surface = std::make_unique<vcTSurface>(Width, Height, 32, true);
}

void vcCreateSurfaceViewport(std::unique_ptr<vcTSurface>& Surface, int32_t Width, int32_t Height,
                             vcTViewport*& Viewport)
{
    vcCreateSurface(Surface, Width, Height);
    vcCreateViewport(Viewport, 0, 0, Width, Height);
    std::unique_ptr<vcTViewport> guard(Viewport);
    Viewport->AttachSurface(Surface.get());
    guard.release();
}

void vcResizeSurface(vcTSurface& Surface, int32_t Width, int32_t Height) { Surface.Resize(Width, Height); }

void vcFreeSurface(std::unique_ptr<vcTSurface>& Surface) { Surface.reset(); }

namespace {

vcTSurface* CurrentSurface()
{
    vcTViewport* v = vcCurrentState.Viewport;
    return v ? v->Surface : nullptr;
}

}  // namespace

void vcClear()
{
    if (vcTSurface* s = CurrentSurface())
        s->Clear(vcCurrentState.ClearColor, 1);
}

void vcClearRect(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (vcTSurface* s = CurrentSurface())
        s->Clear(vcCurrentState.ClearColor, 1, X, Y, Width, Height);
}

void vcClearBuffers(int32_t Buffers)
{
    vcTViewport* v = vcCurrentState.Viewport;
    if (v && v->Surface)
        v->Surface->Clear(vcCurrentState.ClearColor, Buffers, v->FX, v->FY, v->FWidth, v->FHeight);
}

}  // namespace polyra
