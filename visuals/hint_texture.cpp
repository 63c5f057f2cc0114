#include "visuals/hint_texture.h"

#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/surface.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

constexpr int32_t MaxSide = 2048;

}  // namespace

int32_t HintTextureSide(int32_t N)
{
    int32_t side = 1;
    while (side < N && side <= MaxSide)
        side *= 2;
    return side;
}

THintCustomDrawTexture::THintCustomDrawTexture() = default;

THintCustomDrawTexture::~THintCustomDrawTexture() { FreeTexture(); }

void THintCustomDrawTexture::FreeTexture()
{
    if (TexId != 0 && vcGL.glDeleteTextures)
        vcGL.glDeleteTextures(1, &TexId);
    TexId = 0;
}

void THintCustomDrawTexture::SetMode(THintCustomDrawTextureMode AMode)
{
    if (AMode == Mode)
        return;
    Mode = AMode;
    FreeTexture();
    TexSurface.reset();
    Width = Height = -1;
}

void THintCustomDrawTexture::Fit(int32_t W, int32_t H)
{
    W = std::max(W, 1);
    H = std::max(H, 1);
    if (W > MaxSide || H > MaxSide)
        throw std::runtime_error("Texture too large");
    const int32_t tw = HintTextureSide(W), th = HintTextureSide(H);
    ImageWidth = W;
    ImageHeight = H;
    const bool kept = tw == Width && th == Height && (Mode == tmSoftware ? TexSurface != nullptr : TexId != 0);
    if (kept)
        return;
    Width = tw;
    Height = th;
    if (Mode == tmSoftware) {
        if (TexSurface)
            TexSurface->Resize(tw, th);
        else
            TexSurface = std::make_unique<vcTSurface>(tw, th, 32, true);
        return;
    }
    FreeTexture();
    if (!vcGL.glGenTextures)
        return;
    vcGL.glGenTextures(1, &TexId);
    vcGL.glBindTexture(GL_TEXTURE_2D, TexId);
    vcGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (Filtering && (vcGLVersion.Version1_4 || vcGLExtensions.SGIS_generate_mipmap)) {
        vcGL.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        const GLint filter = Filtering ? GL_LINEAR : GL_NEAREST;
        vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    vcGL.glBindTexture(GL_TEXTURE_2D, 0);
}

void THintCustomDrawTexture::CopyFromPixels(int32_t W, int32_t H, const uint32_t* Pixels)
{
    Fit(W, H);
    W = ImageWidth;
    H = ImageHeight;
    if (!Pixels)
        return;
    if (Mode == tmSoftware) {
        for (int32_t y = 0; y < H; ++y)
            std::memcpy(TexSurface->GetScanlineOffset(y), Pixels + int64_t(y) * W, size_t(W) * 4);
        if (Filtering)
            vcBuildMipMaps(*TexSurface);
        return;
    }
    if (TexId == 0)
        return;
    vcGL.glBindTexture(GL_TEXTURE_2D, TexId);
    vcGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    vcGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, W, H, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
    vcGL.glBindTexture(GL_TEXTURE_2D, 0);
}

void THintCustomDrawTexture::CopyFromSurface(const vcTSurface& Surface)
{
    const int32_t w = Surface.PixelBuffer.Width, h = Surface.PixelBuffer.Height;
    std::vector<uint32_t> rows(size_t(std::max(w, 0)) * size_t(std::max(h, 0)));
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(rows.data() + int64_t(y) * w, Surface.GetScanlineOffset(y), size_t(w) * 4);
    CopyFromPixels(w, h, rows.data());
}

void THintCustomDrawTexture::CopyFromFrameBuffer(int32_t W, int32_t H)
{
    if (Mode == tmSoftware)
        throw std::runtime_error("Not implemented");
    Fit(W, H);
    if (TexId == 0 || !vcGL.glCopyTexSubImage2D)
        return;
    vcGL.glBindTexture(GL_TEXTURE_2D, TexId);
    vcGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, ImageWidth, ImageHeight);
    vcGL.glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace vialtro
