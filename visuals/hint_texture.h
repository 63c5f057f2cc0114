#pragma once
// THintCustomDrawTexture: the one texture a view's hints share for the
// custom-drawn cells that are shown through an image (the cell draws into
// an off-screen surface, which the OpenGL hint shows as a textured quad).
// Its size is the smallest powers of two holding the image, at most 2048
// a side; the image lies at the texture's origin and keeps its own size.
// In software the texture is a surface, in OpenGL a texture object of the
// current context.
#include <cstdint>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

enum THintCustomDrawTextureMode : int32_t { tmSoftware, tmOpenGL };

class THintCustomDrawTexture {
public:
    THintCustomDrawTexture();
    ~THintCustomDrawTexture();
    THintCustomDrawTexture(const THintCustomDrawTexture&) = delete;
    THintCustomDrawTexture& operator=(const THintCustomDrawTexture&) = delete;

    THintCustomDrawTextureMode Mode = tmSoftware;
    bool Filtering = false;
    uint32_t TexId = 0;  // 0: none
    std::unique_ptr<polyra::vcTSurface> TexSurface;
    int32_t Width = -1, Height = -1;  // powers of two; -1 before first use
    int32_t ImageWidth = 0, ImageHeight = 0;

    // A mode change lets the texture of the other mode go.
    void SetMode(THintCustomDrawTextureMode AMode);
    // Sizes the texture for an image of W x H; "Texture too large" beyond
    // 2048 either way (the texture is left as it was).
    void Fit(int32_t W, int32_t H);
    void CopyFromSurface(const polyra::vcTSurface& Surface);
    // 32-bit pixels, rows of 4 x W bytes, the first row at the origin.
    void CopyFromPixels(int32_t W, int32_t H, const uint32_t* Pixels);
    // The lower-left W x H of the current OpenGL frame buffer; software has
    // no frame buffer to copy ("Not implemented").
    void CopyFromFrameBuffer(int32_t W, int32_t H);

private:
    void FreeTexture();
};

// The smallest power of two not below N (1 for N below 1).
int32_t HintTextureSide(int32_t N);

}  // namespace vialtro
