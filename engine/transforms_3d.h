#pragma once
// The 3D matrices of the engine: the projection P (vcCurrentState's
// ProjectionMatrix3), the model-view MV and their product C = P * MV for the
// software 3D pipeline, the combined table (C's 16 elements, row by row,
// each in four equal singles, for four-wide transforms), two stacks of 32
// matrices, the projection of points to pixels and the frustum tests.
// Matrices are column-vector matrices (p' = M * p); every operation
// post-multiplies, so the operation called last acts first on model points.
//
// While the current context draws with OpenGL every change is mirrored into
// OpenGL (transposed, as OpenGL reads columns): the model-view operations act
// on OpenGL's current matrix, which they expect to be the model-view one;
// vcLoadProjectionMatrix3 alone switches mode and restores it.
//
// The matrices and stacks are engine-wide; only the drawing thread uses them.
// A full stack raises vialtro::EVialtroError "Matrix stack full", an empty
// one "Matrix stack empty", both leaving everything unchanged.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>

namespace polyra {

constexpr int32_t vcMatrixStackDepth3 = 32;

// The model-view and combined matrices and the depth-range flag (set when
// the projection gives depths -1..1, which the screen mapping then takes to
// 0..1).
struct vcTTransforms3 {
    vcTMatrix4 ModelView;
    vcTMatrix4 Combined;
    bool DepthRange = false;
    // 16 rows of four equal singles, 16-byte aligned (from the block pool).
    float* CombinedTable = nullptr;
    std::array<vcTMatrix4, vcMatrixStackDepth3> ProjectionStack;
    std::array<vcTMatrix4, vcMatrixStackDepth3> ModelViewStack;
    int32_t ProjectionDepth = 0, ModelViewDepth = 0;
};
extern vcTTransforms3 vcTransforms3;

// Identity matrices, empty stacks (engine start).
void vcResetTransforms3();
// C := P * MV and the combined table.
void vcUpdateTransforms3();

void vcLoadProjectionMatrix3(const vcTMatrix4& Matrix, bool DepthRange);
void vcLoadIdentity3();
void vcTranslate3(double DX, double DY, double DZ);
void vcTranslate3V(const vcTVector3& V);
void vcScale3(double SX, double SY, double SZ);
void vcRotateX3(double Angle);
void vcRotateY3(double Angle);
void vcLoadMatrix3(const vcTMatrix4& Matrix);
void vcMultMatrix3(const vcTMatrix4& Matrix);
// Which: 0 P, 1 MV, 2 C; any other value copies nothing.
void vcGetMatrix3(vcTMatrix4& Matrix, int32_t Which);
// Which: 0 the projection stack, 1 the model-view stack; others do nothing
// (a pop of another value still recomputes C).
void vcPushMatrix3(int32_t Which);
void vcPopMatrix3(int32_t Which);

// Projection of points through C and the current viewport.
vcTVector3 vcProjectNormalized3(const vcTVector3& P);
vcTVector2 vcNormalizedToViewport(const vcTVector3& P);
vcTVector2 vcViewportToWindow(const vcTVector2& P);
vcTVector2 vcProjectToViewport3(const vcTVector3& P);
vcTVector2 vcProjectToWindow3(const vcTVector3& P);

// The frustum of a camera looking along +z with the horizontal field of
// view Fov: near corners V0..V3, far corners V4..V7, counter-clockwise from
// the bottom left.
std::array<vcTVector3, 8> vcFrustumVertices(double Fov, double Aspect, double Near, double Far);
// Bottom, right, top, left, near, far; normals point into the frustum.
std::array<vcTPlane, 6> vcFrustumPlanes(const std::array<vcTVector3, 8>& V);
// -1 outside, 1 inside or crossing.
int32_t vcSphereInFrustum(const std::array<vcTPlane, 6>& Planes, const vcTVector3& Center, double Radius);
// -1 outside, 0 crossing, 1 inside.
int32_t vcBoxInFrustum(const std::array<vcTPlane, 6>& Planes, const vcTVector3& P1, const vcTVector3& P2);

}  // namespace polyra
