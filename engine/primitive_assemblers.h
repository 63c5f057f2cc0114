#pragma once
// The 2D primitive assemblers: after vcEnd or a 2D vertex stream has turned
// its positions into 28.4 surface coordinates with outcodes, an assembler
// walks the vertices, groups them into points, lines, triangles or quads,
// rejects a group whose vertices all lie beyond one side of the clip
// rectangle (AND of the outcodes), draws one that lies inside (OR = 0) with
// the unclipped routine and any other with the clipped one. Outcodes may
// also carry the band bits below: a group whose vertices share one is not
// drawn, but they do not count as outside the clip rectangle. Each primitive
// takes one colour from the colour source (a step of 0 repeats one colour);
// the gradient and textured assemblers take one texture coordinate (U) or
// pair (U, V) per vertex.
//
// The sources are read in place or through index arrays of 8-, 16- or
// 32-bit unsigned indices. Every index is checked against the length of the
// array it selects from: a primitive with an index outside it is not drawn
// and BadIndex is set, so a damaged index buffer never reads outside the
// caller's data.
//
// THE ASSEMBLER REGISTERS BELONG TO THE CALLING THREAD (vcSWAssembler
// below): the caller loads them, then calls one assembler; one batch at a
// time, on the drawing thread or on a thread drawing one band of a batch.
#include "engine/vector_types.h"

#include <cstdint>
#include <cstring>

namespace polyra {

// The outcode bits of the clip rectangle, and those of vertices too far above
// or below a band of rows to reach it (raster_bands.h).
constexpr uint8_t vcSWClipBits = 0x0F;
constexpr uint8_t vcSWAboveBand = 0x10;
constexpr uint8_t vcSWBelowBand = 0x20;

// How a source is read: in place, or through indices of a width.
enum class vcTFetch : uint8_t { Direct, Indexed8, Indexed16, Indexed32 };

// The index at P of an indexed fetch's width.
template <vcTFetch F>
inline uint32_t vcSWReadIndex(const uint8_t* P)
{
    if constexpr (F == vcTFetch::Indexed8) {
        return *P;
    } else if constexpr (F == vcTFetch::Indexed16) {
        uint16_t v;
        std::memcpy(&v, P, 2);
        return v;
    } else {
        uint32_t v;
        std::memcpy(&v, P, 4);
        return v;
    }
}

inline uint32_t vcSWReadIndex(vcTFetch F, const uint8_t* P)
{
    switch (F) {
    case vcTFetch::Indexed8: return vcSWReadIndex<vcTFetch::Indexed8>(P);
    case vcTFetch::Indexed16: return vcSWReadIndex<vcTFetch::Indexed16>(P);
    default: return vcSWReadIndex<vcTFetch::Indexed32>(P);
    }
}

struct vcTAssemblerRegisters {
    int32_t First = 0;  // the first vertex to draw
    int32_t Count = 0;  // the number of vertices
    // Positions: in place, the first position (two 32-bit values, X and Y)
    // and its outcode byte with their steps; indexed, the first index and
    // its step, the outcodes and positions looked up by index (outcode step
    // 0), and Limit entries in the position array.
    vcTFetch PositionFetch = vcTFetch::Direct;
    const uint8_t* PositionSource = nullptr;
    int64_t PositionStep = 8;
    const uint8_t* Outcodes = nullptr;
    int64_t OutcodeStep = 1;
    const vcTVector2i* PositionArray = nullptr;
    int64_t PositionLimit = 0;
    // Colours, one per primitive: in place (a step of 0 repeats the first;
    // with a step, primitives past Limit take the current Color) or through
    // indices into ColorArray (entries ColorArrayStride bytes apart, Limit
    // of them).
    vcTFetch ColorFetch = vcTFetch::Direct;
    const uint8_t* ColorSource = nullptr;
    int64_t ColorStep = 0;
    const uint8_t* ColorArray = nullptr;
    int64_t ColorArrayStride = 4;
    int64_t ColorLimit = 0;
    // Texture coordinates, one U (gradient) or one pair (textured) per
    // vertex: in place, or through indices into CoordArray (Limit entries).
    vcTFetch CoordFetch = vcTFetch::Direct;
    const uint8_t* CoordSource = nullptr;
    int64_t CoordStep = 0;
    const uint8_t* CoordArray = nullptr;
    int64_t CoordLimit = 0;
    // Set by an assembler that met an index outside its array.
    bool BadIndex = false;
};

[[gnu::tls_model("initial-exec")]] extern thread_local constinit vcTAssemblerRegisters vcSWAssembler;

void vcSWDrawPoints();
void vcSWDrawLines();
void vcSWDrawLineStrip();
void vcSWDrawLineLoop();
void vcSWDrawLinesStippled();
void vcSWDrawLineStripStippled();
void vcSWDrawLineLoopStippled();
void vcSWDrawTriangles();
void vcSWDrawTrianglesGradient();
void vcSWDrawTrianglesTextured();
void vcSWDrawQuads();
void vcSWDrawQuadsGradient();
void vcSWDrawQuadsTextured();

// The assembler of a primitive kind (1 points, 2 lines, 3 strip, 4 loop,
// 5 triangles, 6 quads; stippled lines while stippling is active) with
// Coordinates 0 none, 1 one value per vertex (gradient), 2 pairs (textured);
// other kinds draw nothing.
void vcSWDrawPrimitives(int32_t Kind, int32_t Coordinates);

}  // namespace polyra
