#pragma once
// Immediate-mode 3D primitives of the software pipeline: vertices carry a
// position, the current Color and the current 3D texture coordinate, are
// transformed by the combined 3D matrix, clipped and drawn into the current
// viewport's surface and depth buffer. Indexed primitives reference a shared
// array of positions filled between vcBeginVertexArray3 and
// vcEndVertexArray3; their colours and texture coordinates come with each
// index.
//
// vcEnd3 transforms copies of the vertices, so the open primitive stays as
// it was given: a second vcEnd3 draws the same primitive again (under the
// matrices of that moment). Strips, fans and quad strips draw nothing.
//
// The buffers are engine-wide, come from the block pool, grow by 16384
// entries or half their size, whichever is more, and are never shrunk; one
// 3D primitive is open at a time.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {

enum vcTPrimitive3 : int32_t {
    vcpmPoints3,
    vcpmLines3,
    vcpmLineStrip3,
    vcpmLineLoop3,
    vcpmTriangles3,
    vcpmTriangleStrip3,
    vcpmTriangleFan3,
    vcpmQuads3,
    vcpmQuadStrip3,
};

void vcBeginVertexArray3();
void vcArrayVertex3(double X, double Y, double Z);
void vcEndVertexArray3();
void vcBegin3(vcTPrimitive3 Kind, bool Indexed);
void vcVertex3(double X, double Y, double Z);
void vcVertex3v(const vcTVector3& V);
void vcIndex3(int32_t Index);
// TexCoord3 := (U, V, 0, 1).
void vcSetTexCoord3(double U, double V);
void vcSetTexCoord3v(const vcTVector2& V);
void vcEnd3();
void vcPoint3(double X, double Y, double Z);
void vcPoint3v(const vcTVector3& V);
void vcLine3(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
void vcLine3v(const vcTVector3& A, const vcTVector3& B);

// The transforms and outcodes of the open primitive (the steps of vcEnd3).
void vcSWTransformVertices3();
void vcSWTransformIndexedVertices3();
void vcSWComputeOutcodes3();
void vcSWComputeIndexedOutcodes3();

}  // namespace polyra
