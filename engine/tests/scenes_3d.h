#pragma once
// The geometry of the 3D golden scenes, shared by the software goldens and
// their OpenGL counterparts.
#include "engine/colors.h"
#include "engine/matrices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace polyra::testing {

struct TSceneTriangle {
    vcTVector3 A, B, C;
    uint32_t Color;
};

// Triangles through the near and far planes, off a side, one facing away
// (culled under cull mode 1) and one cutting through the others; seen from
// (0, 0, -4) towards the origin, near 1, far 12.
inline std::vector<TSceneTriangle> ClippedTrianglesScene()
{
    auto v = [](double X, double Y, double Z) { return vcTVector3{{{X, Y, Z}}}; };
    return {
        {v(-3, -2, -5), v(0, 2.5, 3), v(2, -1.5, 2), 0xFFE05050u},
        {v(-6, -1, 2), v(-2, -3, 0), v(-1, 1, 1), 0xFF50E050u},
        {v(1, 1, 20), v(3, 3, 4), v(4, 0, 4), 0xFF5070F0u},
        {v(-1, 2, 1), v(0, 0, 1), v(1, 2, 1), 0xFFF0F050u},
        {v(-2, -2.5, 0.5), v(0, 3.5, 0.5), v(2.5, -2.5, 6), 0xFFC050E0u},
    };
}

// A small hilly terrain of N x N cells: heights and their colours.
constexpr int32_t TerrainCells = 24;

inline double TerrainHeight(int32_t I, int32_t J)
{
    return 1.6 * std::sin(I * 0.35) * std::cos(J * 0.28) + 0.05 * ((I * 7 + J * 3) % 5);
}

inline uint32_t TerrainColor(double H)
{
    double t = std::clamp((H + 1.8) / 3.6, 0.0, 1.0);
    return vcPackARGBf(0.2 + 0.6 * t, 0.55 - 0.2 * t, 0.15 + 0.1 * (1 - t), 1.0);
}

// The grid point of vertex number K.
inline vcTVector3 TerrainPoint(uint32_t K)
{
    int32_t i = int32_t(K % (TerrainCells + 1)), j = int32_t(K / (TerrainCells + 1));
    return vcTVector3{{{double(i - TerrainCells / 2), TerrainHeight(i, j), double(j - TerrainCells / 2)}}};
}

// Two triangles per cell, as vertex numbers.
inline std::vector<uint32_t> TerrainIndices()
{
    std::vector<uint32_t> index;
    const uint32_t n = TerrainCells;
    for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d})
                index.push_back(k);
        }
    return index;
}

// The perspective camera of the scenes on a 160 x 120 viewport.
inline vcTMatrix4 SceneProjection(double Near, double Far, bool MinusOneToOne)
{
    double a = 160.0 / 120.0, t = 0.4 * Near;
    return vcMatrix4Frustum(-t * a, t * a, -t, t, Near, Far, MinusOneToOne);
}

}  // namespace polyra::testing
