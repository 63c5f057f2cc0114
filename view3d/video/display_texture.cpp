/*
 * Keeps a display's image in a power-of-two texture, as a software surface or an OpenGL texture,
 * and works out where the image is drawn. The CopyFrom methods first call Allocate, which records
 * the image size and makes or reuses the texture, and then fill its top-left part. CopyToSurface
 * reads that part back and resamples it if the target has another size. OpenGL work is bracketed
 * by attribute pushes and pops, so the caller's texture binding and pixel store settings come back
 * unchanged. TDisplayGeometry holds no texture and only does the fitting arithmetic.
 */
#include "view3d/video/display_texture.h"

#include "engine/context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "visuals/image_resampler.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vialtro {

using polyra::vcTSurface;

// Doubles from 1 until n fits: 300 gives 512, and 2048 stays 2048. For larger n the loop stops at
// 4096, which is past the limit and lets Allocate refuse the size without the doubling ever
// overflowing.
int32_t TextureSideFor(int32_t n)
{
    int32_t side = 1;
    while (side < n && side <= MaxDisplayTextureSide)
        side *= 2;
    return side;
}

using polyra::vcGL;

namespace {

// Bytes between the starts of two rows of a 32-bit surface, in pixels.
int32_t RowLengthOf(const vcTSurface& Surface)
{
    // With fewer than two rows there is no second row to measure the distance to.
    if (Surface.Height < 2)
        return Surface.Width;
    // Four bytes make a pixel, so rows 1280 bytes apart give a row length of 320.
    return static_cast<int32_t>((Surface.GetScanlineOffset(1) - Surface.GetScanlineOffset(0)) / 4);
}

// Both the context and its surface are needed by the caller, so the lack of either one raises the
// error.
polyra::vcTContext& CurrentContext()
{
    polyra::vcTContext* context = polyra::vcGetContext();
    if (!context || !context->Surface)
        throw std::runtime_error("No current context");
    return *context;
}

}  // namespace

TDisplayTexture::TDisplayTexture(TDisplayMode AMode) : Mode(AMode) {}

TDisplayTexture::~TDisplayTexture()
{
    // The entry point is tested because a null function pointer cannot be called. A software
    // surface is freed by its unique_ptr.
    if (Mode == TDisplayMode::dmOpenGL && TexId != 0 && vcGL.glDeleteTextures)
        vcGL.glDeleteTextures(1, &TexId);
}

void TDisplayTexture::Allocate(int32_t AImageWidth, int32_t AImageHeight)
{
    ImageWidth = AImageWidth;
    ImageHeight = AImageHeight;
    if (AImageWidth < 1 || AImageHeight < 1)
        throw std::runtime_error("Texture too small");
    const int32_t w = TextureSideFor(AImageWidth), h = TextureSideFor(AImageHeight);
    // Thrown before the texture, Width or Height is touched, so the earlier texture stays usable.
    if (w > MaxDisplayTextureSide || h > MaxDisplayTextureSide)
        throw std::runtime_error("Texture too large");
    if (Mode == TDisplayMode::dmOpenGL) {
        // A 300 x 200 image followed by one of 500 x 250 needs 512 x 256 both times, so the
        // texture is kept and only the image size changes.
        if (TexId != 0 && w == Width && h == Height)
            return;
        vcGL.glPushAttrib(GL_TEXTURE_BIT);
        if (TexId != 0)
            vcGL.glDeleteTextures(1, &TexId);
        TexId = 0;
        vcGL.glGenTextures(1, &TexId);
        vcGL.glBindTexture(GL_TEXTURE_2D, TexId);
        // The null pointer reserves storage without filling it; the copy methods then write the
        // image part only.
        vcGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        if (polyra::vcGLExtensions.SGIS_generate_mipmap) {
            vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Set before any image is copied in, so that each later change of level 0 rebuilds the
            // smaller levels.
            vcGL.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
        } else {
            // Without generated levels a mipmap filter, which is also OpenGL's default for
            // minifying, would leave the texture incomplete.
            vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        vcGL.glPopAttrib();
    } else {
        if (TexSurface && w == Width && h == Height)
            return;
        if (TexSurface)
            TexSurface->Resize(w, h);
        else
            TexSurface = std::make_unique<vcTSurface>(w, h, 32, true);
    }
    Width = w;
    Height = h;
}

void TDisplayTexture::UploadImage(const void* Pixels, int32_t RowLength)
{
    vcGL.glPushAttrib(GL_TEXTURE_BIT);
    vcGL.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    vcGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is in pixels. A 300 pixel wide image in a 320 pixel wide surface needs 320
    // here, so that the 20 spare pixels of each row are skipped.
    vcGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, RowLength);
    vcGL.glBindTexture(GL_TEXTURE_2D, TexId);
    vcGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ImageWidth, ImageHeight, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
    vcGL.glPopClientAttrib();
    vcGL.glPopAttrib();
}

void TDisplayTexture::CopyFromFrameBuffer(int32_t AImageWidth, int32_t AImageHeight, bool Software)
{
    polyra::vcTContext& context = CurrentContext();
    // Tested before Allocate, so a refused copy leaves the image size alone. The OpenGL read
    // buffer is not measured here.
    if (Software && (context.Surface->Width < AImageWidth || context.Surface->Height < AImageHeight))
        throw std::runtime_error("Image larger than the context");
    Allocate(AImageWidth, AImageHeight);
    if (Mode == TDisplayMode::dmOpenGL) {
        if (Software) {
            UploadImage(context.Surface->GetScanlineOffset(0), RowLengthOf(*context.Surface));
        } else {
            vcGL.glPushAttrib(GL_TEXTURE_BIT);
            vcGL.glBindTexture(GL_TEXTURE_2D, TexId);
            vcGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, ImageWidth, ImageHeight);
            vcGL.glPopAttrib();
        }
        return;
    }
    if (Software) {
        TexSurface->CopyFrom(*context.Surface, 0, 0, ImageWidth, ImageHeight, 0, 0);
    } else {
        vcGL.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Rows must land at the texture's own row distance, which is wider than the image unless
        // its width is a power of two.
        vcGL.glPixelStorei(GL_PACK_ROW_LENGTH, RowLengthOf(*TexSurface));
        vcGL.glReadPixels(0, 0, ImageWidth, ImageHeight, GL_BGRA, GL_UNSIGNED_BYTE, TexSurface->GetScanlineOffset(0));
        vcGL.glPopClientAttrib();
    }
    // A software surface gets its smaller levels here after every copy; in OpenGL mode the driver
    // makes them where the extension exists.
    polyra::vcBuildMipMaps(*TexSurface);
}

void TDisplayTexture::CopyFromSurface(const vcTSurface& Surface)
{
    Allocate(Surface.Width, Surface.Height);
    if (Mode == TDisplayMode::dmOpenGL) {
        UploadImage(Surface.GetScanlineOffset(0), RowLengthOf(Surface));
        return;
    }
    TexSurface->CopyFrom(Surface);
    polyra::vcBuildMipMaps(*TexSurface);
}

void TDisplayTexture::CopyFromPixels(int32_t AImageWidth, int32_t AImageHeight, const void* Pixels)
{
    Allocate(AImageWidth, AImageHeight);
    if (Mode == TDisplayMode::dmOpenGL) {
        // The caller's rows are packed without gaps, so the row length is the image width.
        UploadImage(Pixels, AImageWidth);
        return;
    }
    const auto* src = static_cast<const uint8_t*>(Pixels);
    // Copied row by row because the texture's rows are usually longer than the source's. The
    // source offset is computed in 64 bits.
    for (int32_t y = 0; y < AImageHeight; ++y)
        std::memcpy(TexSurface->GetScanlineOffset(y), src + int64_t{4} * AImageWidth * y,
                    static_cast<size_t>(4) * static_cast<size_t>(AImageWidth));
    polyra::vcBuildMipMaps(*TexSurface);
}

void TDisplayTexture::CopyToSurface(vcTSurface& Surface) const
{
    const vcTSurface* texture = TexSurface.get();
    std::unique_ptr<vcTSurface> readBack;
    if (Mode == TDisplayMode::dmOpenGL) {
        // With no image taken yet, the target surface is left untouched.
        if (TexId == 0)
            return;
        // glGetTexImage returns the whole level, so the buffer has the texture's size and not the
        // image's.
        readBack = std::make_unique<vcTSurface>(Width, Height, 32, false);
        vcGL.glPushAttrib(GL_TEXTURE_BIT);
        vcGL.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        vcGL.glPixelStorei(GL_PACK_ROW_LENGTH, RowLengthOf(*readBack));
        vcGL.glBindTexture(GL_TEXTURE_2D, TexId);
        vcGL.glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, readBack->GetScanlineOffset(0));
        vcGL.glPopClientAttrib();
        vcGL.glPopAttrib();
        texture = readBack.get();
    }
    if (!texture)
        return;
    // Equal sizes need no filtering, so the pixels are copied exactly.
    if (Surface.Width == ImageWidth && Surface.Height == ImageHeight) {
        for (int32_t y = 0; y < ImageHeight; ++y)
            std::memcpy(Surface.GetScanlineOffset(y), texture->GetScanlineOffset(y),
                        static_cast<size_t>(4) * static_cast<size_t>(ImageWidth));
        return;
    }
    // The table spans the whole texture at 12 bytes a pixel, so a width of 512 gives 6144 bytes a
    // row; the resampler is then given only the image rectangle.
    const int64_t pitch = int64_t{12} * Width;
    std::vector<uint8_t> table(static_cast<size_t>(pitch) * static_cast<size_t>(Height));
    SurfaceToChannels(*texture, table.data(), pitch);
    ResampleChannelsToPixels(0, 0, ImageWidth, ImageHeight, table.data(), pitch, Surface.Width, Surface.Height,
                             Surface.GetScanlineOffset(0), int64_t{4} * Surface.Width);
}

// The smaller of the two ratios is used so that both sides fit. A 1000 x 500 image in a 520 x 420
// client area with padding 20 has ratios 0.5 and 0.8, so it is shown as 500 x 250 at (10, 85).
void TDisplayGeometry::SetImageSize(int32_t Width, int32_t Height, int32_t ClientWidth, int32_t ClientHeight,
                                    int32_t PaddingX, int32_t PaddingY)
{
    ImageWidth = Width;
    ImageHeight = Height;
    double k = 1;
    if (Width > 0 && Height > 0)
        k = std::min(static_cast<double>(ClientWidth - PaddingX) / Width,
                     static_cast<double>(ClientHeight - PaddingY) / Height);
    // The lower bound matters when the padding exceeds the client area: the negative ratio becomes
    // 0 and the display is empty.
    k = std::clamp(k, 0.0, 1.0);  // shrunk only, never enlarged
    DisplayWidth = static_cast<int32_t>(k * Width);
    DisplayHeight = static_cast<int32_t>(k * Height);
    DisplayX = (ClientWidth - DisplayWidth) / 2;
    DisplayY = (ClientHeight - DisplayHeight) / 2;
}

// Undoes the shift and then the shrinking. With 1000 x 500 shown as 500 x 250 at (10, 85), client
// point (260, 210) gives (500, 250). Points beside the image are not clamped, so X = 0 gives -20.
// The product is taken in 64 bits.
void TDisplayGeometry::ClientToImage(int32_t X, int32_t Y, double& IX, double& IY) const
{
    IX = DisplayWidth > 0 ? static_cast<double>(int64_t{X - DisplayX} * ImageWidth) / DisplayWidth : 0;
    IY = DisplayHeight > 0 ? static_cast<double>(int64_t{Y - DisplayY} * ImageHeight) / DisplayHeight : 0;
}

}  // namespace vialtro
