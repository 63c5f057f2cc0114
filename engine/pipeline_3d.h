#pragma once
// The software 3D pipeline: the vertices of a 3D primitive, already in clip
// space with their outcodes, are grouped into points, lines and triangles;
// primitives wholly outside one clip plane are dropped, crossing ones are
// clipped (clipping_3d.h), the rest are mapped to the current viewport,
// triangles culled by winding (PolygonCullMode 1 drops clockwise-on-screen
// ones with negative area, 2 those with area >= 0) and given their depth
// offset, and everything goes to the point, line and depth-buffered triangle
// routines.
//
// Vertices whose W is 0 or whose values are not finite would reach integer
// conversions with no defined result: primitives with such a vertex are
// dropped. Indices outside the position array are not followed: the
// primitive is dropped and "Vertex index out of range" reported once per
// draw.
//
// THE PIPELINE'S REGISTERS ARE ENGINE-WIDE (vcSWPrimitive3, vcSWScreen3).
#include "engine/clipping_3d.h"
#include "engine/raster_frame.h"

#include <cstdint>

namespace polyra {

// An index record of an indexed 3D primitive.
struct vcTIndexRecord3 {
    int32_t Index;
    uint32_t Color;
    double S, T, R, Q;
};

// The open primitive as the assemblers read it.
struct vcTPrimitiveInput3 {
    bool Indexed = false;
    int32_t Count = 0;                        // vertices, or index records
    const vcTClipVertex3* Vertices = nullptr;  // not indexed: transformed in place
    const double* Positions = nullptr;        // indexed: X, Y, Z, W per position
    int32_t PositionCount = 0;
    const vcTIndexRecord3* Indices = nullptr;
    const uint32_t* Outcodes = nullptr;  // per vertex, or per position
    bool IndexReported = false;
};
extern vcTPrimitiveInput3 vcSWPrimitive3;

// The three screen vertices the triangle routines work on.
extern vcTScreenVertex vcSWScreen3[3];

// Maps a clip vertex to the current viewport; false (nothing written) when
// W is 0 or a value is not finite or beyond the fixed-point range.
bool vcSWToScreen3(const vcTClipVertex3& V, vcTScreenVertex& S);
// The depth offset of the current triangle, from its steepest depth slope m
// per pixel: Factor * 2^24 * m + Units rounded (halves to even); 0 unless
// both DepthOffsetFactor and DepthOffsetUnits are non-zero.
double vcSWDepthOffset3(double M);

void vcSWRasterPoint3();
void vcSWRasterLine3();
void vcSWRasterTriangle3(int32_t A, int32_t B, int32_t C);
// Culls, sets the depth offset and fills vcSWScreen3 (filled by the caller).
void vcSWRasterTriangleCulled3();

void vcSWDrawPoints3();
void vcSWDrawLines3();
void vcSWDrawLineStrip3();
void vcSWDrawLineLoop3();
void vcSWDrawTriangles3();
void vcSWDrawQuads3();
void vcSWDrawLine3(int32_t I, int32_t J);
void vcSWDrawTriangle3(int32_t I, int32_t J, int32_t K);

// The SIMD control and status word: save it and load Control, or load the
// saved one again. They do not nest; vcTFloatControlScope restores on every
// exit of a scope.
void vcSWSetFloatControl(uint32_t Control);
void vcSWRestoreFloatControl();
// Flush to zero, denormals are zero, all exceptions masked, rounding toward
// minus infinity: the control of the 3D vertex-stream draws.
constexpr uint32_t vcStreamFloatControl = 0xBFC0;
class vcTFloatControlScope {
public:
    explicit vcTFloatControlScope(uint32_t Control) { vcSWSetFloatControl(Control); }
    ~vcTFloatControlScope() { vcSWRestoreFloatControl(); }
    vcTFloatControlScope(const vcTFloatControlScope&) = delete;
    vcTFloatControlScope& operator=(const vcTFloatControlScope&) = delete;
};

}  // namespace polyra
