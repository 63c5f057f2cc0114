#pragma once
// Road markings drawn by the program itself: a generator lays out an image of
// a size in metres at a number of pixels per metre (with an empty border),
// lets a subclass draw the marking in metres with the engine's 2D drawing,
// wears it with filters (blurs, a wet-paint wobble, noise fading, scratches)
// and copies the image into a texture surface whose sides are powers of two.
// Markings come out white on a transparent ground.
#include "engine/vector_types.h"

#include <memory>
#include <string>

namespace polyra {
class vcTSurface;
class vcTViewport;
}  // namespace polyra

namespace vialtro {

class TProceduralTexture {
public:
    TProceduralTexture() = default;
    virtual ~TProceduralTexture();
    TProceduralTexture(const TProceduralTexture&) = delete;
    TProceduralTexture& operator=(const TProceduralTexture&) = delete;

    // Width and height of the marking in metres; snapped to whole pixels by
    // CreateImage.
    polyra::vcTVector2 Dimensions{};
    int32_t Resolution = 0;  // pixels per metre
    // Empty margin in pixels: X left and right, Y bottom and top.
    polyra::vcTVector2i Border{};
    // Pixel position of the image inside the texture.
    polyra::vcTVector2i Offset{};
    // (0, 0) and the share of the texture that the image covers.
    polyra::vcTVector2 TexCoords[2]{};
    polyra::vcTViewport* Viewport = nullptr;  // owned by Image
    std::unique_ptr<polyra::vcTSurface> Image;
    std::unique_ptr<polyra::vcTSurface> Texture;

    // Draws the marking while the image's viewport is current, in metres:
    // x from 0 to Dimensions.X, y from 0 (bottom) to Dimensions.Y (top).
    virtual void Draw() = 0;

    // CreateImage, DrawImage, CreateTexture, UpdateTexture.
    void Compose();
    void CreateImage();
    void DrawImage();
    // Raises "Texture too large" for a side above 2048 (nothing changes).
    void CreateTexture();
    void UpdateTexture();

    // Filters of Image. Neighbours and samples wrap around the edges.
    void ApplyAverageBlur();
    void ApplyGaussianBlur();
    void ApplyPaint(int32_t Octaves, int32_t Tiling, double Scale, double Radius);
    void ApplyFade(int32_t Octaves, int32_t Tiling, double Scale);
    // Lines and dots drawn with draws of the shared generator, their number
    // proportional to the marking's area times Density.
    void ApplyScratchesLight(double Density);
    void ApplyScratchesMedium(double Density);
    void ApplyScratchesHeavy(double Density);
    void ApplyScratchesRiLight(double Density);
    void ApplyScratchesRiMedium(double Density);
    void ApplyScratchesRiHeavy(double Density);

private:
    struct TLineGroup {
        double Count, DX, DY;
    };
    void ApplyScratches(const TLineGroup& First, const TLineGroup* Second, double DotCount, double Density);
    uint32_t SampleWrapped(double X, double Y) const;
};

class TRoadStripe : public TProceduralTexture {
public:
    void Draw() override;
};

class TRoadLine : public TProceduralTexture {
public:
    void Draw() override;
};

class TRoadMarkingZebra : public TProceduralTexture {
public:
    void Draw() override;
};

class TRoadLineRound : public TProceduralTexture {
public:
    void Draw() override;
};

class TRoadMarkingArrow : public TProceduralTexture {
public:
    void Draw() override;
};

// The text stretched five times in height between two dark bars.
class TRoadMarkingText : public TProceduralTexture {
public:
    std::string Text;
    void Draw() override;
    // Dimensions.X := the width of Text at a text height of Dimensions.Y.
    void CalculateDimensions();
};

}  // namespace vialtro
