#pragma once
// TTerrainSoftware3dStreams: the prepared render data of one terrain for
// the software 3D pipeline, built by TTerrain::CreateStreamsE from the
// common 3D set. One index family is filled: 16-bit while the terrain has
// at most 65535 3D vertices, else 32-bit.
#include "engine/vertex_stream_3d.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

struct TTerrainSoftware3dStreams {
    // Positions (with the elevation texture coordinate when the faces are
    // textured); 256 greys; 256 blues (0xFF0000ii); per-triangle slope
    // colours, plain and lit.
    std::unique_ptr<polyra::vcTVertexAttribute3> PosAttribute3, ColAttributeTL, ColAttributeNPR, ColAttributeTS,
        ColAttributeTLS;
    std::vector<uint32_t> PointColors3;
    std::vector<uint16_t> EdgePosW, TrianglePosW;
    std::vector<uint32_t> EdgePosL, TrianglePosL;
    // Per triangle: IntensityE x 255, rounded.
    std::vector<uint8_t> TriangleColB;
    std::unique_ptr<polyra::vcTVertexStream3> PointStream3, EdgeStream3, TriangleStream3;
    bool LongIndexes = false;
    bool Textured = false;
};

// The step of the raster nodes the software renderer draws as points: about
// 500,000 at most (every step-th node in each direction, at least 1).
int32_t TerrainDEMPointStep(int64_t Cells);

}  // namespace vialtro
