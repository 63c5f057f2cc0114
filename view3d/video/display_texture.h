#pragma once
// The image a video or snapshot display shows, kept in the top-left part of
// a texture whose sides are powers of two (at most 2048), and the geometry
// of the display: the image shrunk to fit the control (never enlarged) and
// centred, and client points mapped back to image pixels.
#include <cstdint>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

inline constexpr int32_t MaxDisplayTextureSide = 2048;

enum class TDisplayMode { dmSoftware, dmOpenGL };

// The texture of a display: a 32-bit surface in software mode, an OpenGL
// texture of the current context in OpenGL mode (every OpenGL operation
// needs the context that owns the texture current).
class TDisplayTexture {
public:
    explicit TDisplayTexture(TDisplayMode AMode = TDisplayMode::dmSoftware);
    ~TDisplayTexture();
    TDisplayTexture(const TDisplayTexture&) = delete;
    TDisplayTexture& operator=(const TDisplayTexture&) = delete;

    const TDisplayMode Mode;
    uint32_t TexId = 0;                              // OpenGL mode, 0 while none exists
    std::unique_ptr<polyra::vcTSurface> TexSurface;  // software mode, null until the first image
    int32_t Width = -1, Height = -1;                 // the texture, powers of two
    int32_t ImageWidth = 0, ImageHeight = 0;

    // Each raises std::runtime_error "Texture too large" for a side above
    // 2048 (the texture keeps its size and content; ImageWidth and
    // ImageHeight hold the refused size).
    void CopyFromSurface(const polyra::vcTSurface& Surface);
    // The image of the current engine context: its surface when Software,
    // else the OpenGL read buffer from (0, 0).
    void CopyFromFrameBuffer(int32_t AImageWidth, int32_t AImageHeight, bool Software);
    // 32-bit pixels, blue, green, red, alpha, rows of 4 x width bytes.
    void CopyFromPixels(int32_t AImageWidth, int32_t AImageHeight, const void* Pixels);
    // The image into the surface, resampled by area averaging when the
    // sizes differ.
    void CopyToSurface(polyra::vcTSurface& Surface) const;

private:
    void Allocate(int32_t AImageWidth, int32_t AImageHeight);
    void UploadImage(const void* Pixels, int32_t RowLength);
};

// The power of two that holds n (n >= 1).
int32_t TextureSideFor(int32_t n);

struct TDisplayGeometry {
    int32_t ImageWidth = 0, ImageHeight = 0;
    int32_t DisplayX = 0, DisplayY = 0;          // client position of the image's top-left corner
    int32_t DisplayWidth = 0, DisplayHeight = 0; // client size of the image shown

    // Fits the image into the client area less the padding.
    void SetImageSize(int32_t Width, int32_t Height, int32_t ClientWidth, int32_t ClientHeight, int32_t PaddingX,
                      int32_t PaddingY);
    // Image coordinates of a client point (an empty display gives 0, 0).
    void ClientToImage(int32_t X, int32_t Y, double& IX, double& IY) const;
};

}  // namespace vialtro
