#pragma once
// The star texture that the star plane tiles across the night sky: sixteen
// point stars on a cleared surface, drawn from the shared generator seeded
// with 0 and restored afterwards, so that every generation is the same.
#include <cstdint>
#include <memory>

namespace polyra {
class vcTSurface;
class vcTViewport;
}  // namespace polyra

namespace vialtro {

class TStarTexture {
public:
    // A 1 x 1 surface with a viewport attached.
    TStarTexture();
    ~TStarTexture();
    TStarTexture(const TStarTexture&) = delete;
    TStarTexture& operator=(const TStarTexture&) = delete;

    int32_t TextureSize = 0;
    double Density = 0;  // kept and copied; the stars do not depend on it
    double Intensity = 0;
    std::unique_ptr<polyra::vcTSurface> Texture;
    polyra::vcTViewport* Viewport = nullptr;  // owned by Texture

    void CopyFrom(const TStarTexture& Other);
    void Generate();
};

}  // namespace vialtro
