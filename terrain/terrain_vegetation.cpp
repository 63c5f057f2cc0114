// The grass blocks of a terrain.
#include "terrain/terrain_vegetation.h"

#include "terrain/terrain.h"

#include "engine/matrices.h"
#include "engine/noise.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using polyra::vcTVector3;

double GrassBladeAlpha(double Distance)
{
    const double f = Distance / GrassFadeDistance;
    // The negated test also sends a NaN distance to 0. Half the fade distance gives 0.5 cubed,
    // which is 0.125.
    if (!(f < 1))
        return 0;
    const double r = 1 - std::max(f, 0.0);
    return r * r * r;
}

double TT3dVegetationBlock::NextReal()
{
    // From 0 the seed becomes 1 and then 134775814, giving about 2.3e-10 and 0.0314. A value
    // depends on how many draws came before it.
    FSeed = FSeed * 0x08088405u + 1;
    return FSeed * (1.0 / 4294967296.0);
}

void TT3dVegetationBlock::Populate(const std::vector<TVegetationTriangle>& Leaf)
{
    // Fixed noise settings and a seed of 0 let the same leaf on the same terrain grow the same
    // grass again.
    polyra::vcInitNoise(0);
    polyra::vcSetNoiseOctaves(1);
    polyra::vcSetNoisePeriod(16);
    FSeed = 0;
    Objects.clear();
    for (const TVegetationTriangle& r : Leaf) {
        if (r.ItemClass != 1 || r.ItemId < 0 || r.ItemId >= Ground.TriangleCount())
            continue;
        const TTerrainTriangle& t = Ground.TriangleList[static_cast<size_t>(r.ItemId)];
        if (!t.Flags.Get(TTerrainFlags::Flat))
            continue;
        const vcTVector3 &a = r.V[0], &b = r.V[1], &c = r.V[2];
        const double ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
        const double vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
        const double area =
            0.5 * std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) + std::pow(ux * vy - uy * vx, 2));
        // One object for each started unit of area, measured along the slope: 2.3 gives 3, and a
        // triangle without area gives none.
        const int64_t n = static_cast<int64_t>(std::ceil(area));
        std::array<double, 3> w{};
        for (size_t k = 0; k < 3; ++k)
            w[k] = std::min(1.0, 2.0 * Ground.ShadingOf(static_cast<size_t>(r.ItemId)).IntensitiesR[k]);
        for (int64_t i = 0; i < n; ++i) {
            double p = NextReal(), q = NextReal();
            // Folds the pair back into the triangle: 0.8 and 0.7 would leave s at -0.5, outside
            // it, while 0.2 and 0.3 leave 0.5.
            if (p + q > 1) {
                p = 1 - p;
                q = 1 - q;
            }
            const double s = 1 - p - q;
            const vcTVector3 pos{{{p * a.X + q * b.X + s * c.X, p * a.Y + q * b.Y + s * c.Y, p * a.Z + q * b.Z + s * c.Z}}};
            AddObject(p * w[0] + q * w[1] + s * w[2], pos);
        }
    }
}

void TT3dVegetationBlock::AddObject(double Intensity, const vcTVector3& Position)
{
    TT3dGrassObject& o = Objects.emplace_back();
    o.Intensity = Intensity;
    o.Position = Position;
    // The noise varies smoothly over X and Z, so neighbours tend to share a shade, while the draw
    // below varies single objects.
    const bool dark = polyra::vcFractalNoise2(Position.X / 10, Position.Z / 10) > 0.5;
    const bool plain = NextReal() < 0.8;
    o.Texture = dark ? (plain ? TGrassTexture::DarkBlurred : TGrassTexture::DarkBlurredF)
                     : (plain ? TGrassTexture::LightBlurred : TGrassTexture::LightBlurredF);
    o.Anchor = {{{Position.X, Position.Y + 1, Position.Z}}};
    o.Height = 1.0;
}

TT3dVegetationBlock& TTerrain::GetVegetationBlock(const void* Node, const std::vector<TVegetationTriangle>& Leaf)
{
    // A block is filled once per Node. On a hit Leaf is not read, so a changed leaf has no effect
    // while the entry stays cached.
    for (const auto& b : T3dVegetationCache)
        if (b->Node == Node)
            return *b;
    auto block = std::make_unique<TT3dVegetationBlock>(*this, Node);
    block->Populate(Leaf);
    T3dVegetationCache.push_back(std::move(block));
    return *T3dVegetationCache.back();
}

void TT3dVegetationBlock::SortForEye(const polyra::vcTMatrix4& M)
{
    for (TT3dGrassObject& o : Objects) {
        const vcTVector3 p = polyra::vcMatrix4TransformPoint(M, o.Position);
        o.Distance = std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z);
    }
    // Farthest first, the order blending needs; the stable sort keeps objects at equal distance in
    // their previous order.
    std::stable_sort(Objects.begin(), Objects.end(),
                     [](const TT3dGrassObject& a, const TT3dGrassObject& b) { return a.Distance > b.Distance; });
}

}  // namespace vialtro
