#pragma once
// A cloud layer drawn from fractal noise: Generate fills a square grid of
// cloud half-thicknesses, RayTrace marches a ray from every cloud texel
// towards a light point through the cloud heights to find how much light
// reaches it, and Shade turns both into a 32-bit surface coloured by a
// colour scale of the light, its alpha the cloud opacity. Each step reads
// only the results of the earlier ones, so a caller redoes only the steps
// whose inputs changed.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace polyra {
class vcTSurface;
class vcTColorScale3;
}  // namespace polyra

namespace vialtro {

class TCloudTexture {
public:
    using TCloudTextureCallBack = std::function<void(double Progress)>;

    // A 1 x 1 surface; the permutation and random tables drawn from the
    // shared generator seeded with 0 (which is not restored).
    TCloudTexture();
    ~TCloudTexture();
    TCloudTexture(const TCloudTexture&) = delete;
    TCloudTexture& operator=(const TCloudTexture&) = delete;

    double MaxValue = -2147483647.0;
    int32_t TextureSize = 0;
    int32_t SamplingStep = 1;
    polyra::vcTVector2i ValueOffset{};
    double Density = 0;
    int32_t Steps = 0;
    double Extinction = 0;
    double Extinction2 = 0;
    double Sharpness = 0;
    double Brightness = 0, Contrast = 0, Gamma = 0;
    bool Animation = false;
    double Time = 0;
    int32_t Octaves = 0;
    uint32_t OctaveMask = 0;
    int32_t Tiling = 0;
    int32_t Period = 0;
    // Light point: texel x, texel y, height as a fraction of TextureSize.
    polyra::vcTVector3 Sun{};
    // TextureSize x TextureSize, row by row: the cloud half-thickness.
    std::vector<float> Values;
    // (TextureSize / SamplingStep)^2: light reaching each sample, 0..1.
    std::vector<float> Intensities;
    std::unique_ptr<polyra::vcTSurface> Texture;
    const polyra::vcTColorScale3* ColorScale = nullptr;  // not owned
    polyra::vcTColor3 SkyColor{0, 0, 0};
    TCloudTextureCallBack CallBack;
    std::array<int32_t, 2048> pnPermutation{};
    std::array<double, 256> pnRandom{};

    void CopyFrom(const TCloudTexture& Other);
    void Generate();
    void RayTrace();
    // The light reaching the cloud texel at column X, row Y.
    double TraceRay(int32_t X, int32_t Y) const;
    void Shade();

    // Not used by the sky itself: the values of a rectangle of columns X1..X2
    // and rows Y1..Y2 computed again as Generate does them (no progress).
    void Update(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    // Value noise from the texture's own tables: octaves of Period / 2^k
    // texels eased with 3t^2 - 2t^3 (Generate2), or linear (Generate3b over
    // the rectangle, Generate3 over the whole grid).
    void Generate2();
    void Generate3();
    void Generate3b(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    static double Lerp(double X1, double X2, double T) { return X1 + T * (X2 - X1); }
    static double EaseTo1(double X) { return 3 * X * X - 2 * X * X * X; }
    static double EaseTo2(double X) { return X * X * X * (X * (6 * X - 15) + 10); }
    double Gradient2(int32_t X, int32_t Y) const
    {
        return pnRandom[size_t(pnPermutation[size_t((Y + pnPermutation[size_t(X & 255)]) & 255)])];
    }

    float Value(int32_t Row, int32_t Column) const { return Values[size_t(Row) * size_t(TextureSize) + size_t(Column)]; }

private:
    void Report(int32_t Row, int32_t Rows) const;
    void RunRows(int32_t Rows, int32_t Step, const std::function<void(int32_t)>& Row) const;
    double NoiseValue(int32_t Row, int32_t Column) const;
    // Octaves of lattice values from the tables added into the rectangle.
    void AddValueNoise(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool Eased);
    int32_t SampleCount() const;
};

}  // namespace vialtro
