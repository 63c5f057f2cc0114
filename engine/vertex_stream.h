#pragma once
// vcTVertexStream draws ranges of points, lines, strips, loops, triangles
// and quads from up to seven vertex attributes (one per source number),
// each bound directly or through a caller-owned index array of 8-, 16- or
// 32-bit unsigned indices, with the same assemblers as vcEnd. Positions come
// from source 0 or 1, one colour per primitive from source 2, and, while
// texturing is active, coordinates from source 5 (gradients) or 4
// (textures). Indices outside their attribute are not followed: the
// primitives using them are left out and "Vertex index out of range" is
// reported.
#include "engine/vertex_attribute.h"

#include <array>
#include <cstdint>

namespace polyra {

struct vcTVertexSource {
    int32_t Binding = 0;      // 0 unbound, 1 direct, 2 through an index array
    int32_t IndexFormat = 0;  // 0 8-bit, 1 16-bit, 2 32-bit
    const void* IndexBuffer = nullptr;
    int32_t IndexDisp = 0;
    int32_t IndexStride = 0;
    vcTVertexAttribute* Attribute = nullptr;  // not owned
};

class vcTVertexStream {
public:
    std::array<vcTVertexSource, 7> VertexSource;

    void SetPerVertex(vcTVertexAttribute* Attribute);
    void SetPerVertex(int32_t IndexFormat, const void* IndexBuffer, int32_t IndexDisp, int32_t IndexStride,
                      vcTVertexAttribute* Attribute);
    void SetPerPrimitive(vcTVertexAttribute* Attribute);
    void SetPerPrimitive(int32_t IndexFormat, const void* IndexBuffer, int32_t IndexDisp, int32_t IndexStride,
                         vcTVertexAttribute* Attribute);
    // Count vertices from Index as primitive kind 1 to 6 (the kinds of vcBegin).
    void Draw(int32_t Primitive, int32_t Index, int32_t Count);
};

}  // namespace polyra
