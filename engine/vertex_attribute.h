#pragma once
// vcTVertexAttribute wraps one caller-owned array of positions, colours or
// texture coordinates for the 2D vertex streams and keeps two caches of it:
// level 2, the values packed into separate x and y (or u and v) arrays, and
// level 1, the transformed 28.4 (or texture) form with the outcodes of the
// positions. Level 1 and the outcodes are refreshed only when the transform
// (its generation, or the Transformation switch) or the clip rectangle
// changed; after changing the data in place call InvalidateL1Cache, after a
// new array or length call Reset.
//
// Formats (the vertex format flags) and their source numbers: 1 single
// positions (0), 2 double positions (1), 16 packed colours (2), 128 single
// pairs (3), 256 double pairs (4), 32 single coordinates (5), 64 double
// coordinates (6). Interleaved data of 8-byte elements has no level 2, and
// only positions, double pairs and single coordinates have a level 1: those
// report "Not supported" and their caches stay unfilled (drawing them draws
// nothing).
//
// The caches come from the aligned block pool and belong to the attribute;
// the caller's arrays never do and must outlive their use.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {

class vcTVertexAttribute {
public:
    int32_t Format = 0;
    int32_t Source = -1;  // -1 for a format outside the table
    bool SoA = false;
    bool Discard = false;  // use 16-byte aligned separate arrays in place
    bool Clipped = false;
    bool Transformed = false;
    const uint8_t* Buffer1 = nullptr;
    const uint8_t* Buffer2 = nullptr;
    int32_t Disp1 = 0;
    int32_t Disp2 = 0;
    int32_t Stride = 0;
    int32_t Length = 0;
    int32_t OutcodeState = 0;  // 0 no buffer, 1 to be computed, 2 valid
    uint8_t* OutcodeOffset = nullptr;
    int32_t OutcodeStride = 1;
    int32_t OutcodeSize = 0;
    int32_t L1CacheState = 0;  // 0 no buffer, 1 to be filled, 2 valid
    int32_t L1CacheId = 0;
    uint8_t* L1CacheOffset = nullptr;
    int32_t L1CacheStride = 0;
    int32_t L1CacheSize = 0;
    int32_t L2CacheState = 0;  // 0 not built, 1 to be refilled, 2 built
    int32_t L2CacheType = 0;   // 1 own copies, 2 the caller's arrays in place
    const uint8_t* L2CacheOffset1 = nullptr;
    const uint8_t* L2CacheOffset2 = nullptr;
    int32_t L2CacheStride = 0;
    int32_t L2CacheSize = 0;

    // Interleaved data with the format's default stride from offset 0.
    vcTVertexAttribute(int32_t AFormat, const void* ABuffer, int32_t ALength);
    vcTVertexAttribute(int32_t AFormat, const void* ABuffer, int32_t ADisp, int32_t AStride, int32_t ALength);
    // Separate arrays (stride 4 for single, 8 for double formats).
    vcTVertexAttribute(int32_t AFormat, const void* ABuffer1, const void* ABuffer2, int32_t ALength);
    vcTVertexAttribute(const vcTVertexAttribute&) = delete;
    vcTVertexAttribute& operator=(const vcTVertexAttribute&) = delete;
    ~vcTVertexAttribute();

    // Frees the caches and takes new data as the matching constructor.
    void Reset(const void* ABuffer, int32_t ALength);
    void Reset(const void* ABuffer, int32_t ADisp, int32_t AStride, int32_t ALength);
    void Reset(const void* ABuffer1, const void* ABuffer2, int32_t ALength);

    // Brings level 2 and level 1 up to date.
    void Transform();
    // Brings the outcodes up to date for the rectangle (28.4).
    void Clip(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    // The data changed in place: level 1 and the outcodes are computed again
    // (and own level-2 copies refilled) before the next draw.
    void InvalidateL1Cache();
    // The same, and level 2 is refilled.
    void InvalidateL2Cache();

    // The element size of level 2 (0 for colours).
    int32_t ElementSize() const;

private:
    void Init(int32_t AFormat);
    void Take(const void* ABuffer1, const void* ABuffer2, int32_t ADisp, int32_t AStride, int32_t ALength, bool ASoA);
    void FreeCaches();
    void BuildLevel2();
    void BuildLevel1();

    uint8_t* OwnCopy1 = nullptr;
    uint8_t* OwnCopy2 = nullptr;
    vcTRectanglei ClipRect{};
    bool L1Transformation = false;
};

}  // namespace polyra
