#pragma once
// TTerrainPlanStreams: the prepared plan-view render data of one terrain,
// built by TTerrain::CreateStreams2 with the settings of the first plan view
// to draw after an invalidation and reused by every plan view until the
// next. Positions are single floats relative to (StreamX, StreamY), the
// centre of the terrain's extents, so that map coordinates keep their
// precision. Only one index family is filled: 16-bit while the terrain has
// fewer than 65536 points, else 32-bit. The attributes and streams point
// into the arrays here: the arrays are not touched between builds.
#include "engine/vertex_attribute.h"
#include "engine/vertex_stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

struct tnTTex1f {
    float U;
};

// The unit's intensity ramps: grey 0xFF000000 + i * 0x010101, blue 0xFF000000 + i.
const std::array<uint32_t, 256>& TerrainGreyRamp();
const std::array<uint32_t, 256>& TerrainBlueRamp();

// Intensity x 255 to the nearest integer (halves to even), within 0 .. 255.
uint8_t TerrainIntensityIndex(double Intensity);

struct TTerrainPlanStreams {
    std::vector<uint8_t> ColorIndicesL;
    std::vector<uint32_t> ColorsBreaklines, ColorsBoundaries;
    std::vector<uint32_t> ColorsC, ColorsCL, ColorsS, ColorsSL;
    std::unique_ptr<polyra::vcTVertexAttribute> ColorIndexAttributeL;
    std::unique_ptr<polyra::vcTVertexAttribute> ColorAttributeBreakLines, ColorAttributeBoundaries;
    std::unique_ptr<polyra::vcTVertexAttribute> ColorAttributeC, ColorAttributeCL, ColorAttributeS,
        ColorAttributeSL;
    std::vector<std::array<float, 2>> VertexPos2f;
    std::vector<tnTTex1f> VertexTex1f;
    std::vector<uint8_t> PointVisible;  // 1 for a point on a shown layer
    std::vector<uint32_t> PointColors;
    std::unique_ptr<polyra::vcTVertexAttribute> PosAttribute, TexAttribute;
    std::vector<uint16_t> EdgeIndexW, TriangleIndexW, BreaklineIndexW, BoundaryIndexW;
    std::vector<int32_t> EdgeIndexL, TriangleIndexL, BreaklineIndexL, BoundaryIndexL;
    int32_t BreaklineCount = 0, BoundaryCount = 0;
    std::unique_ptr<polyra::vcTVertexStream> EdgeStream, TriangleStream, BreaklineStream, BoundaryStream;
    double StreamX = 0, StreamY = 0;
    // Whether the 32-bit family is in use.
    bool LongIndexes = false;
};

}  // namespace vialtro
