#pragma once
// vcTSurface, the engine's image: a rectangle of 32-bit ($AARRGGBB, in memory
// blue, green, red, alpha) or 8-bit pixels, rows top-down without gaps, with
// an optional depth buffer (one 32-bit value per pixel, cleared to
// $FFFFFFFF, the farthest), an optional chain of reduced copies (mip-map
// levels) and optional saved copies of both buffers that make clearing a
// restore (caching). Every view, off-screen image, snapshot, texture, glyph
// sheet and icon is held in one. The user interface shows a surface by
// wrapping its pixel rows as they are (32-bit non-premultiplied ARGB on a
// little-endian machine).
//
// The pixel block carries S = ceil(256 / Width) spare rows after the last row
// (Length = BytesPerPixel * Width * (Height + S)); sizes are 64-bit and
// limited to vcMaxSurfaceBytes. A surface made by size owns its memory; one
// made over a vcTMemorySurface borrows it. Attached viewports belong to the
// surface and are freed with it.
//
// Transfers clip their rectangles (Clip) and do nothing when nothing is left.
// Pixel access, lines, flips, applies and blends are for 32-bit surfaces.
#include "engine/image_files.h"
#include "engine/memory_surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TStream;
}

namespace polyra {

class vcTViewport;
class vcTColorScale4;
struct vcTColor4;

// The largest pixel block of one surface (4 GiB).
constexpr int64_t vcMaxSurfaceBytes = int64_t(1) << 32;

struct vcTAlignedFree {
    void operator()(uint8_t* Block) const noexcept;
};
using vcTPixelBlock = std::unique_ptr<uint8_t[], vcTAlignedFree>;

// Where the pixel, depth, cache and mip-level blocks come from:
// std::aligned_alloc unless replaced. A replacement returns memory that
// std::free releases, or null, which fails the allocation as running out of
// memory does (EPolyraCreateSurfaceFailed). vcSetSurfaceAllocator installs
// one (null: the default again) and returns the one it replaces.
using vcTSurfaceAllocator = void* (*)(size_t Alignment, size_t Bytes);
vcTSurfaceAllocator vcSetSurfaceAllocator(vcTSurfaceAllocator Allocator);

class vcTSurface {
public:
    int32_t BytesPerPixel = 4;
    bool OwnsPixels = true;
    int32_t Width = 1, Height = 1;
    int32_t BitsPerPixel = 32;
    int32_t Border = 0;
    bool Discard = false;
    bool Caching = false;
    // True as created: transfers store pixels unchanged. False: copies onto
    // the surface convert red, green and blue through the current context's
    // gamma ramp (which drops alpha).
    bool Linear = true;
    // The attached viewports; the first ViewportCount entries are in use,
    // entry 0 is the one a context makes current with itself.
    std::vector<vcTViewport*> Viewport;
    int32_t ViewportCount = 0;
    vcTMipMap PixelBuffer;
    vcTMemorySurface DepthBuffer;
    vcTMemorySurface PixelBufferCache;
    vcTMemorySurface DepthBufferCache;

    // A surface owning its pixels, at least 1 x 1, 32 or 8 bits per pixel
    // (another depth raises EPolyraUnsupportedBitDepth; memory beyond the
    // limit or unavailable raises EPolyraCreateSurfaceFailed); cleared to 0
    // when AClear.
    vcTSurface(int32_t AWidth, int32_t AHeight, int32_t ABitsPerPixel, bool AClear);
    // A 32-bit surface over borrowed memory, neither cleared nor copied.
    explicit vcTSurface(const vcTMemorySurface& Pixels);
    vcTSurface(const vcTSurface&) = delete;
    vcTSurface& operator=(const vcTSurface&) = delete;
    // Frees the attached viewports, then the buffers.
    ~vcTSurface();

    // A new size (nothing when it is the current one): the pixels become 0,
    // a depth buffer is made again (uninitialised), caching ends, mip levels
    // go, the surface owns its pixels, and every attached viewport follows.
    // The new memory is had before the old is let go, so a failure leaves
    // the surface as it was.
    void Resize(int32_t AWidth, int32_t AHeight);
    // A depth buffer with the pixel buffer's sizes, not initialised (32-bit
    // surfaces; an existing one is kept).
    void CreateDepthBuffer();
    // A cleared surface of the same size and depth holding a copy.
    std::unique_ptr<vcTSurface> Clone() const;

    uint8_t* GetPixelOffset(int32_t X, int32_t Y) const;
    uint8_t* GetScanlineOffset(int32_t Y) const;
    // Through the current surface combiner; nothing outside the surface.
    void SetPixel(int32_t X, int32_t Y, uint32_t Color);
    // 0 outside the surface.
    uint32_t GetPixel(int32_t X, int32_t Y) const;

    // Buffers: 1 the pixels, 2 the depth buffer ($FFFFFFFF).
    void Fill(uint32_t Color, int32_t Buffers);
    void Fill(uint32_t Color, int32_t Buffers, int32_t DstX, int32_t DstY, int32_t DstWidth, int32_t DstHeight);
    // Fill, or with caching on a restore of the rectangle from the caches.
    void Clear(uint32_t Color, int32_t Buffers);
    void Clear(uint32_t Color, int32_t Buffers, int32_t DstX, int32_t DstY, int32_t DstWidth, int32_t DstHeight);

    // The clipping rule of every transfer: the source rectangle against
    // 0..SrcClipWidth-1 x 0..SrcClipHeight-1, its image at (DstX, DstY)
    // against the destination area; false when nothing is left.
    static bool Clip(int32_t& SrcX, int32_t& SrcY, int32_t& SrcWidth, int32_t& SrcHeight, int32_t SrcClipWidth,
                     int32_t SrcClipHeight, int32_t& DstX, int32_t& DstY, int32_t DstClipWidth, int32_t DstClipHeight);
    bool ClipTo(int32_t& SrcX, int32_t& SrcY, int32_t& SrcWidth, int32_t& SrcHeight, int32_t& DstX, int32_t& DstY,
                int32_t DstClipWidth, int32_t DstClipHeight) const;
    bool ClipFrom(int32_t& SrcX, int32_t& SrcY, int32_t& SrcWidth, int32_t& SrcHeight, int32_t& DstX, int32_t& DstY,
                  int32_t SrcClipWidth, int32_t SrcClipHeight) const;

    // Transfers. The short forms take the whole of this surface to (0, 0).
    // Surfaces of different depths are refused ("Unsupported pixel format").
    void CopyTo(vcTSurface& Dst) const;
    void CopyTo(vcTSurface& Dst, int32_t DstX, int32_t DstY) const;
    void CopyTo(vcTSurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                int32_t DstY) const;
    // Onto the surface of the current context.
    void CopyToFrameBuffer() const;
    void CopyToFrameBuffer(int32_t DstX, int32_t DstY) const;
    void CopyToFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                           int32_t DstY) const;
    // Every source pixel through the current surface combiner.
    void ApplyTo(vcTSurface& Dst) const;
    void ApplyTo(vcTSurface& Dst, int32_t DstX, int32_t DstY) const;
    void ApplyTo(vcTSurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                 int32_t DstY) const;
    void ApplyToFrameBuffer() const;
    void ApplyToFrameBuffer(int32_t DstX, int32_t DstY) const;
    void ApplyToFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                            int32_t DstY) const;
    // A constant-alpha blend: a = Alpha * 255 rounded (Alpha limited to
    // 0..1); every byte d + floor((s - d) * a / 256); a = 255 copies.
    void BlendOn(vcTSurface& Dst, double Alpha) const;
    void BlendOn(vcTSurface& Dst, int32_t DstX, int32_t DstY, double Alpha) const;
    void BlendOn(vcTSurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                 int32_t DstY, double Alpha) const;
    void BlendOnFrameBuffer(double Alpha) const;
    void BlendOnFrameBuffer(int32_t DstX, int32_t DstY, double Alpha) const;
    void BlendOnFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                            int32_t DstY, double Alpha) const;
    // Unchanged 32-bit copies to and from a plain pixel buffer (how the user
    // interface hands images in and out).
    void CopyTo(const vcTMemorySurface& Dst) const;
    void CopyTo(const vcTMemorySurface& Dst, int32_t DstX, int32_t DstY) const;
    void CopyTo(const vcTMemorySurface& Dst, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                int32_t DstX, int32_t DstY) const;
    // Copies from another surface, never gamma-converted; the short forms
    // take this surface's size from (0, 0) of the source.
    void CopyFrom(const vcTSurface& Src);
    void CopyFrom(const vcTSurface& Src, int32_t DstX, int32_t DstY);
    void CopyFrom(const vcTSurface& Src, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                  int32_t DstY);
    void CopyFromFrameBuffer();
    void CopyFromFrameBuffer(int32_t DstX, int32_t DstY);
    void CopyFromFrameBuffer(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                             int32_t DstY);
    void CopyFrom(const vcTMemorySurface& Src);
    void CopyFrom(const vcTMemorySurface& Src, int32_t DstX, int32_t DstY);
    void CopyFrom(const vcTMemorySurface& Src, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                  int32_t DstX, int32_t DstY);

    // One-pixel lines in the current colour through the current surface
    // combiner, clipped to the current scissor (and to the surface): a pixel
    // is drawn where bit 0 of the pattern is set, the pattern rotating right
    // by one bit per pixel from the first pixel drawn.
    void DrawHorLine(int32_t X1, int32_t X2, int32_t Y, uint32_t Pattern);
    void DrawVerLine(int32_t X, int32_t Y1, int32_t Y2, uint32_t Pattern);
    // The border, each corner pixel once.
    void DrawRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Pattern);
    void FlipHorizontal();
    void FlipVertical();

    // The surface side of vcSetSurfaceCaching: on makes (or refreshes) the
    // saved copies, off releases them.
    void SetCaching(bool On);
    // The mip chain below PixelBuffer: releases every level after level 0;
    // appends a level of that size (one spare row) after the last one.
    void FreeMipMaps();
    vcTMipMap* AddMipMap(int32_t AWidth, int32_t AHeight);

    // Image files (surface_files.cpp). The loading constructors make a
    // cleared 32-bit 1 x 1 surface and load into it: FileType 0 lets the
    // name decide (vcResolveImageFileName), 1..5 name the format, another
    // value reports "Unknown file format" and leaves it 1 x 1. The loading
    // methods resize the surface to the image and keep its depth. BMP and
    // JPEG load opaque; PNG keeps its alpha; 24-bit raw files give alpha 0.
    // Damaged files raise and leave the surface as it was.
    static std::unique_ptr<vcTSurface> LoadFromFile(const std::string& FileName, int32_t FileType);
    static std::unique_ptr<vcTSurface> LoadFromStream(vialtro::TStream& Stream, int32_t FileType);
    // A bitmap resource of the program: the file NAME.bmp in
    // vcResourceFolder. Only FileType 3 (BMP) is read; another reports
    // "Unknown file format" and leaves the surface 1 x 1. A name that holds a
    // folder separator, or a resource that is missing, raises as a missing
    // file does.
    static std::unique_ptr<vcTSurface> LoadFromResourceName(const std::string& ResourceName, int32_t FileType);
    void LoadFromResourceNameBitmap(const std::string& ResourceName);
    void LoadFromFileRaw(const std::string& FileName);
    void LoadFromStreamRaw(vialtro::TStream& Stream);
    void LoadFromFileTGA(const std::string& FileName);
    void LoadFromStreamTGA(vialtro::TStream& Stream);
    void LoadFromFileBitmap(const std::string& FileName);
    void LoadFromStreamBitmap(vialtro::TStream& Stream);
    void LoadFromFileJPEG(const std::string& FileName);
    void LoadFromStreamJPEG(vialtro::TStream& Stream);
    void LoadFromFilePNG(const std::string& FileName);
    void LoadFromStreamPNG(vialtro::TStream& Stream);
    // Saving: the format and options by the extension, or by Options.Tag
    // (another Tag reports "Unknown file format" and writes nothing). Files
    // are written safely: a failure leaves an earlier file as it was.
    void SaveToFile(const std::string& FileName) const;
    void SaveToFile(const std::string& FileName, const vcTSurfaceSaveOptions& Options) const;
    // Raw, TGA, BMP and JPEG only.
    void SaveToStream(vialtro::TStream& Stream, const vcTSurfaceSaveOptions& Options) const;
    void SaveToFileRaw(const std::string& FileName) const;
    void SaveToFileRaw(const std::string& FileName, const vcTSurfaceSaveOptionsRaw& Options) const;
    void SaveToStreamRaw(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsRaw& Options) const;
    void SaveToFileTGA(const std::string& FileName) const;
    void SaveToFileTGA(const std::string& FileName, const vcTSurfaceSaveOptionsTGA& Options) const;
    void SaveToStreamTGA(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsTGA& Options) const;
    // Creates the missing folders of the name first.
    void SaveToFileBitmap(const std::string& FileName) const;
    void SaveToFileBitmap(const std::string& FileName, const vcTSurfaceSaveOptionsBitmap& Options) const;
    void SaveToStreamBitmap(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsBitmap& Options) const;
    void SaveToFileJPEG(const std::string& FileName) const;
    void SaveToFileJPEG(const std::string& FileName, const vcTSurfaceSaveOptionsJPEG& Options) const;
    void SaveToStreamJPEG(vialtro::TStream& Stream, const vcTSurfaceSaveOptionsJPEG& Options) const;
    // 32 bits per pixel (colour and alpha) unless the options say 24.
    void SaveToFilePNG(const std::string& FileName) const;
    void SaveToFilePNG(const std::string& FileName, const vcTSurfaceSaveOptionsPNG& Options) const;

    // Filters and resampling (surface_filters.cpp), for 32-bit surfaces (an
    // 8-bit one reports "Unsupported pixel format" and is left alone).
    // ByteIndex numbers the bytes of a pixel: 0 blue, 1 green, 2 red, 3
    // alpha. The whole-block forms run over the pixel block with its spare
    // rows, the others over the image.
    void SetAlphaFromColorKey(uint32_t ColorKey, uint8_t Alpha);
    // Over the pixels that both surfaces have.
    void SetAlphaFromSurface(const vcTSurface& SrcSurface, int32_t ByteIndex);
    void SetAlphaFromIntensity();
    void SetAlphaFromValue(double Value);
    void SetAlphaFromThreshold(uint8_t Threshold, uint8_t ValueBelow, uint8_t ValueAboveOrEqual);
    void SetColorFromAlpha();
    void SetColorFromColor(uint32_t Color);
    // The depth as colour, or (PseudoColor) through vcColorRamp; needs a
    // depth buffer (nothing without one).
    void SetColorFromDepth(bool PseudoColor);
    void ApplyThreshold(int32_t ByteIndex, uint8_t Threshold, uint8_t ValueBelow, uint8_t ValueAboveOrEqual);
    // Weights 0..1; grey = (b*wb + g*wg, saturated, + r*wr, saturated) >> 8.
    void ConvertToGrayScale(double R, double G, double B);
    void ConvertToLinearRGB(double Gamma);
    void ApplyGamma(double Gamma);
    void PremultiplyAlpha();
    // This image laid over Surface's image by this image's alpha.
    void CombineWith(const vcTSurface& Surface);
    // Written through SetPixel, so through the current pixel operation.
    void ApplyGaussianBlur();
    void ApplyBlurFilter(int32_t Size);
    // From a source at least as large (Blur3x3From) or N - 1 pixels larger
    // (BlurNxNFrom, N 2..11); a smaller source limits what is written.
    void Blur3x3From(const vcTSurface& Surface);
    void BlurNxNFrom(const vcTSurface& Surface, int32_t FilterSize);
    void FillGradient(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const vcTColor4& C1, const vcTColor4& C2);
    // The same ramp through the colour scale: the colour for t blended
    // between the scale's zones (GetColorFromValue with no steps).
    void FillGradient(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const vcTColorScale4& ColorScale);
    // Lines in the current pixel operation and scissor.
    void DrawHorGradientRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t C1, uint32_t C2);
    void DrawVerGradientRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t C1, uint32_t C2);
    // Area-weighted resampling to the destination's size (a copy when equal).
    void ResizeTo(vcTSurface& DstSurface) const;
    // Means of whole blocks weighted by alpha.
    void DownsampleTo(vcTSurface& DstSurface) const;
    // Halving by 2 x 2 means into the top-left DstWidth x DstHeight of the
    // destination, which may be this surface; an odd source side raises
    // EPolyraException "Size must be even".
    void ReduceTo(vcTSurface& DstSurface, int32_t DstWidth, int32_t DstHeight) const;

private:
    struct TBuffers;
    void Install(TBuffers&& Buffers, int32_t ABitsPerPixel);
    void ReleaseCaches();
    void CopyRows(const vcTSurface& Src, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                  int32_t DstY, bool Gamma);
    void ApplyRows(const vcTSurface& Src, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                   int32_t DstX, int32_t DstY) const;

    vcTPixelBlock Pixels;
    vcTPixelBlock Depth;
    vcTPixelBlock PixelCache;
    vcTPixelBlock DepthCache;
    std::vector<std::unique_ptr<vcTMipMap>> MipLevels;
    std::vector<vcTPixelBlock> MipBlocks;
};

// Surface := a cleared 32-bit surface of that size.
void vcCreateSurface(std::unique_ptr<vcTSurface>& Surface, int32_t Width, int32_t Height);
// A cleared 32-bit surface and a viewport covering it, attached (the surface
// owns the viewport).
void vcCreateSurfaceViewport(std::unique_ptr<vcTSurface>& Surface, int32_t Width, int32_t Height,
                             vcTViewport*& Viewport);
void vcResizeSurface(vcTSurface& Surface, int32_t Width, int32_t Height);
// Frees the surface with its viewports and empties the variable.
void vcFreeSurface(std::unique_ptr<vcTSurface>& Surface);
// The alpha byte of every pixel := Value * 255 rounded.
void vcSetSurfaceAlpha(vcTSurface& Surface, double Value);
// Releases the surface's mip levels and builds the chain anew below level 0,
// each level half the one above (integer halves) by 2 x 2 means, down to the
// first level with a side of 1 (8 or 32 bits per pixel). Sides that are not
// powers of two are reported ("Surface width not a power of two", "Surface
// height not a power of two") and the chain is built all the same.
void vcBuildMipMaps(vcTSurface& Surface);

// The depth colour ramp of SetColorFromDepth: 2049 entries, entry 0 black,
// segment s (0..7) the entries 256 s + 1 .. 256 s + 256 running from entry
// 256 s to its target; filled at start with the targets white, cyan, blue,
// magenta, red, yellow, green and black.
struct vcTColorRampEntry {
    double Red, Green, Blue;
    uint32_t Color;  // $00RRGGBB
};
extern vcTColorRampEntry vcColorRamp[2049];
void vcFillColorRamp(int32_t Segment, double Red, double Green, double Blue);
// Clear the current viewport's surface with the current ClearColor: the
// whole surface, a rectangle of it, or the viewport's rectangle (Buffers as
// in Fill).
void vcClear();
void vcClearRect(int32_t X, int32_t Y, int32_t Width, int32_t Height);
void vcClearBuffers(int32_t Buffers);

}  // namespace polyra
