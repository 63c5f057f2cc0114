#pragma once
// Immediate-mode 2D drawing, how the whole program draws: open a primitive
// of a kind with vcBegin, append vertices (and, with vcBeginFormat, colours
// per primitive and texture coordinates per vertex), close it with vcEnd.
// vcEnd transforms the vertices by the current 2D transform into 28.4
// surface coordinates, gives them outcodes against the clip rectangle and
// hands them to a primitive assembler, which writes into the current
// viewport's surface. Nothing here calls OpenGL.
//
// Buffers: one engine-wide set, from the aligned block pool, growing by
// 65536 elements when an append finds them full and never shrunk; vertex x
// and y lie in separate arrays so that the transforms take several at a
// time. Kind 0 means no primitive is open.
//
// Filled polygons (kind 9, and complex polygons) and lines with a composite
// pattern are drawn by the polygon filler (polygon_fill.h) and the composite
// pattern module (composite_line.h), whose routines vcImmediateHandlers
// holds from the start; a handler set to null draws nothing.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace polyra {

// Primitive kinds.
constexpr int32_t vcpmPoints = 1;
constexpr int32_t vcpmLines = 2;
constexpr int32_t vcpmLineStrip = 3;
constexpr int32_t vcpmLineLoop = 4;
constexpr int32_t vcpmTriangles = 5;
constexpr int32_t vcpmQuads = 6;
constexpr int32_t vcpmPolygon = 7;  // outline or filled by PolygonFillMode 1 or 2, else nothing
constexpr int32_t vcpmPolygonOutline = 8;
constexpr int32_t vcpmPolygonFilled = 9;
constexpr int32_t vcpmSmoothCurve = 11;  // kind 10 is accepted and draws nothing

// Vertex format flags (vcBegin uses vcvfVertex2d).
constexpr int32_t vcvfVertex2f = 0x1;
constexpr int32_t vcvfVertex2d = 0x2;
constexpr int32_t vcvfColor = 0x10;
constexpr int32_t vcvfTexCoord1f = 0x20;
constexpr int32_t vcvfTexCoord1d = 0x40;
constexpr int32_t vcvfTexCoord2f = 0x80;
constexpr int32_t vcvfTexCoord2d = 0x100;

// A growable array of pool memory with its count; Capacity -1 until the
// first append. Count alone is authoritative.
template <class T>
struct vcTPoolArray {
    T* Data = nullptr;
    int32_t Count = 0;
    int32_t Capacity = -1;
};

// Two arrays growing together (x and y, or u and v).
template <class T>
struct vcTPoolPairs {
    T* X = nullptr;
    T* Y = nullptr;
    int32_t Count = 0;
    int32_t Capacity = -1;
};

struct vcTImmediateBuffers {
    int32_t Kind = 0;    // the open primitive, 0 when none
    int32_t Format = 0;  // its format flags
    vcTPoolPairs<float> SinglePositions;  // read by vcEnd; no operation appends to it
    vcTPoolPairs<double> DoublePositions;
    vcTPoolArray<uint32_t> Colors;
    vcTPoolArray<float> SingleCoords;
    vcTPoolArray<double> DoubleCoords;
    vcTPoolPairs<float> SinglePairs;  // read by vcEnd; no operation appends to it
    vcTPoolPairs<double> DoublePairs;
    // The outputs of vcEnd: one outcode per position and one more, the
    // transformed positions (28.4 X, Y) and texture coordinates (one or two
    // 32-bit values per vertex); grown to the largest count seen.
    uint8_t* Outcodes = nullptr;
    vcTVector2i* Positions = nullptr;
    int32_t* Coords = nullptr;
    int32_t OutputCapacity = 0;
    // The polyline of the composite and smooth-curve paths (world points; a
    // loop repeats its first point at the end).
    std::vector<double> PolylineX, PolylineY;
    int32_t PolylineCount = 0;
};

extern vcTImmediateBuffers vcImmediateBuffers;

// The routines of the modules drawn on top of the immediate mode.
struct vcTImmediateHandlers {
    // vcEnd of a filled polygon: fills the primitive, or adds it as one more
    // contour between vcBeginComplexPolygon and vcEndComplexPolygon. The
    // assembler registers hold its transformed positions (First 0, Count).
    void (*FlushPolygon)() = nullptr;
    // vcBeginComplexPolygon: empties the contour store and starts collecting.
    void (*ResetPolygon)() = nullptr;
    // vcEndComplexPolygon: fills the collected contours and stops collecting.
    void (*FillComplexPolygon)() = nullptr;
    // vcEnd of lines, a strip or a loop (Kind 2, 3 or 4) with a composite
    // line pattern: draws the polyline buffer.
    void (*DrawCompositeLine)(int32_t Kind) = nullptr;
};

extern vcTImmediateHandlers vcImmediateHandlers;

void vcBeginFormat(int32_t Kind, int32_t Format);
void vcBegin(int32_t Kind);
void vcEnd();

void vcVertex2(double X, double Y);
void vcAddVertex2(double X, double Y);
void vcVertex2v(const vcTVector2& V);
void vcAddVertex2v(const vcTVector2& V);
void vcTexCoord1f(float U);
void vcTexCoord1d(double U);
void vcTexCoord2d(double U, double V);

// The current Color; while a primitive is open each form also appends the
// packed colour to the colour buffer. Channels are rounded from x * 255
// (ties to even) and limited to 0..255; the three-channel forms give alpha 255.
void vcSetColor(uint32_t Color);
void vcSetColor3f(float R, float G, float B);
void vcSetColor4f(float R, float G, float B, float A);
void vcSetColor3(const vcTColor3& Color);
void vcSetColor4(const vcTColor4& Color);
void vcSetSecondaryColor(uint32_t Color);
void vcSetClearColor(uint32_t Color);
void vcSetClearColor4f(float R, float G, float B, float A);

void vcBeginComplexPolygon();
void vcEndComplexPolygon();

}  // namespace polyra
