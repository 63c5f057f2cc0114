#pragma once
// 3D vertex streams of the software pipeline. A vcTVertexAttribute3 owns
// arrays of single-precision positions (with texture coordinates for
// vcvsPos3Tex2s) or packed colours that its owner appends once, and caches
// them transformed for one combined 3D matrix at a time: clip coordinates,
// outcodes and, by the elements asked for, the fixed-point screen position,
// depth, 1/w with u/w and v/w, and the single-precision screen position. A
// camera that has not moved (every matrix element within 1e-15) redraws
// from the caches without transforming anything.
//
// A vcTVertexStream3 binds a position attribute (slot 0) and a colour
// attribute (slot 1), directly or through index arrays, and draws ranges of
// points, lines or triangles: lines use vertices 2i and 2i + 1, triangles
// 3i, 3i + 1 and 3i + 2 of the position index array (or of the positions
// themselves when they are bound directly). Per-vertex colours number the
// corners of the primitives (corners per primitive * i + k), per-primitive
// colours the primitives (i); an indexed colour source looks these numbers
// up in its one-byte index array. Without a colour source every vertex
// takes the current Color.
//
// An entry whose clip w is 0 or whose values are not finite counts as
// outside every plane; the primitives using it are dropped.
//
// Draws run with the SIMD control of vcStreamFloatControl (rounding toward
// minus infinity, denormals flushed), restored on every exit. Indices
// beyond an attribute's entries, and a draw without a bound position source,
// are not followed: the primitives are left out and "Vertex index out of
// range" (or "Position source not bound") is reported once per draw.
//
// The arrays come from the block pool and belong to the attribute; index
// arrays belong to the caller and must outlive the draws.
#include "engine/colors.h"
#include "engine/immediate_3d.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>

namespace polyra {

enum vcTVertexSourceFormat3 : int32_t { vcvsPos3s, vcvsPos3d, vcvsPos3Tex2s, vcvsPos3Tex2d, vcvsColor };

// Element bits of a cache set.
enum : uint8_t { vcaeXY = 1, vcaeZ = 2, vcaeWUV = 4, vcaeXYZs = 8 };
using vcTVertexAttributeElementSet3 = uint8_t;

class vcTVertexAttribute3 {
public:
    vcTVertexSourceFormat3 Format;
    // X, Y, Z, U, V and the packed colours (as 32-bit words).
    std::array<float*, 6> DataOffset{};
    int32_t DataCount = 0;
    int32_t DataHigh = -1;
    uint8_t* Outcodes = nullptr;
    bool L1CacheValid = false;
    vcTMatrix4 L1CacheIdM;
    vcTVertexAttributeElementSet3 L1CacheIdR = 0;
    vcTVertexAttributeElementSet3 L1CacheIdW = 0;
    // Clip x, y, z, w; u/w, v/w; screen x, y, z (singles); and the 28.4 x, y
    // and 8.24 depth of the screen position.
    std::array<float*, 9> L1CacheOffset{};
    std::array<int32_t*, 3> L1CacheFixed{};

    explicit vcTVertexAttribute3(vcTVertexSourceFormat3 AFormat);
    ~vcTVertexAttribute3();
    vcTVertexAttribute3(const vcTVertexAttribute3&) = delete;
    vcTVertexAttribute3& operator=(const vcTVertexAttribute3&) = delete;

    void Pos3s(float X, float Y, float Z);
    void Pos3Tex2s(float X, float Y, float Z, float U, float V);
    void Color(uint32_t Packed);
    void Color(double R, double G, double B, double A);
    void Color(const vcTColor3& C);
    void Color(const vcTColor4& C);
    // Pads positions with zero entries to a multiple of four (at least one
    // entry) and allocates the caches.
    void Finalize();
    // Brings the caches up to date for the current combined matrix.
    void Process(vcTVertexAttributeElementSet3 ElementSet);
    // Copy cached entries into vcSWScreen3[0], [1], [2] by L1CacheIdR.
    void GetPos3Tex2a(int32_t I);
    void GetPos3Tex2b(int32_t I, int32_t J);
    void GetPos3Tex2c(int32_t I, int32_t J, int32_t K);

    uint32_t PackedColor(int32_t I) const;

private:
    void Grow(int32_t Arrays);
    void Allocate(float*& Array);
    void GetEntry(int32_t I, int32_t Slot);
};

struct vcTVertexSource3 {
    bool Bound = false;
    bool Indexed = false;
    bool PerVertex = false;
    const void* IndexBuffer = nullptr;
    int32_t IndexStride = 0;  // position indices: 2 or 4 bytes; colour indices are bytes
    vcTVertexAttribute3* Attribute = nullptr;  // not owned
};

class vcTVertexStream3 {
public:
    std::array<vcTVertexSource3, 2> Sources;
    vcTPrimitive3 Primitive;
    int32_t IndexF = 0, IndexL = -1;

    explicit vcTVertexStream3(vcTPrimitive3 APrimitive) : Primitive(APrimitive) {}

    // Slot 1 for a colour attribute, else slot 0.
    void SetPerVertex(vcTVertexAttribute3* Attribute);
    void SetPerVertex(const void* Buffer, int32_t Stride, vcTVertexAttribute3* Attribute);
    void SetPerPrimitive(vcTVertexAttribute3* Attribute);
    void SetPerPrimitive(const void* Buffer, int32_t Stride, vcTVertexAttribute3* Attribute);
    void Clear(int32_t SourceIndex);
    // Primitives Index .. Index + Count - 1 with the cache elements asked for.
    void Draw(vcTVertexAttributeElementSet3 ElementSet, int32_t Index, int32_t Count);

private:
    void Bind(const void* Buffer, int32_t Stride, vcTVertexAttribute3* Attribute, bool Indexed, bool PerVertex);
};

}  // namespace polyra
