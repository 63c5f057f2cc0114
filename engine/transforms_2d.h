#pragma once
// The 2D transform pipeline. Everything drawn in 2D passes from world
// coordinates to 28.4 surface coordinates through one combined affine
// transform C: the world matrix (mode 1) applied first, then the viewport
// matrix (mode 0). Whenever a matrix changes, vcUpdateTransforms recomputes
// C, its inverse and the fixed-point tables of the bulk converters and
// chooses the cheapest converter (scale only, scale and offset, full affine).
// The texture matrix (mode 2) feeds texture coordinates, scale only.
//
// Matrices are vcTMatrix3x3 in the row-vector layout; the matrix operations
// act on the matrix of the current matrix mode and post-multiply, so the
// operation called last acts first on model coordinates.
//
// THE TRANSFORM STATE IS ENGINE-WIDE (vcTransforms2D below), unguarded, used
// on the drawing thread. The matrix stacks belong to the process, not to a
// viewport: they keep their contents across viewport changes.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>

namespace polyra {

// Six rows of four singles: 16*C0, 16*C3, 16*C6, 16*C1, 16*C4, 16*C7, each
// in the four lanes (texture tables: the texture matrix and 2^24).
struct alignas(16) vcTTransformTableS {
    float Row[6][4];
};
// The same six rows as two doubles each.
struct alignas(16) vcTTransformTableD {
    double Row[6][2];
};

constexpr int32_t vcMatrixStackDepth = 32;

struct vcTTransformState {
    vcTMatrix3x3 Combined{};  // C
    vcTMatrix3x3 Inverse{};   // C^-1
    vcTTransformTableS ForwardS{}, TextureS{}, IdentityS{};
    vcTTransformTableD ForwardD{}, TextureD{}, IdentityD{};
    uint32_t PositionGeneration = 1;  // counts the rebuilds of the forward tables
    uint32_t TextureGeneration = 1;   // counts the rebuilds of the texture tables
    int32_t PositionSelector = 0;     // 0 scale only, 1 scale and offset, 2 full affine
    int32_t TextureSelector = 0;      // always 0
    const vcTTransformTableS* PositionTableS = nullptr;
    const vcTTransformTableD* PositionTableD = nullptr;
    const vcTTransformTableS* TextureTableS = nullptr;
    const vcTTransformTableD* TextureTableD = nullptr;
    std::array<std::array<vcTMatrix3x3, vcMatrixStackDepth>, 3> Stack{};
    std::array<int32_t, 3> StackDepth{};

    vcTTransformState();
};

extern vcTTransformState vcTransforms2D;

// Recomputes what the modes in the mask affect (bit 0 viewport, bit 1 world,
// bit 2 texture).
void vcUpdateTransforms(uint32_t Mask);
// Re-chooses the converters and tables of the modes in the mask from the
// Transformation flag.
void vcSWSelectTransforms(uint32_t Mask);

void vcIdentityMatrix3x3(vcTMatrix3x3& M);
// B applied first: R[3i + j] = sum over k of B[3i + k] * A[3k + j].
vcTMatrix3x3 vcMultiplyMatrix3x3(const vcTMatrix3x3& A, const vcTMatrix3x3& B);
// The adjugate inverse; a zero determinant reports "Cannot invert matrix"
// and gives the identity.
vcTMatrix3x3 vcInvertMatrix3x3(const vcTMatrix3x3& M);
// 2 when m1 or m3 is not 0; else 1 when m0 != 1, m4 != 1, m6 != 0 or m7 != 0;
// else 0 (a not-a-number counts as unequal).
int32_t vcClassifyMatrix3x3(const vcTMatrix3x3& M);

// Points through C (world to pixels) and C^-1 (pixels to world). The
// Transformation flag does not affect them.
double vcTransformX(double X, double Y);
double vcTransformY(double X, double Y);
double vcTransformVectorX(const vcTVector2& V);
double vcTransformVectorY(const vcTVector2& V);
void vcTransformPoint(double& X, double& Y);
void vcTransformVector(vcTVector2& V);
// The pixel length of a world displacement (no translation).
double vcTransformDistance(double DX, double DY);
double vcInverseTransformX(double X, double Y);
double vcInverseTransformY(double X, double Y);
double vcInverseTransformVectorX(const vcTVector2& V);
double vcInverseTransformVectorY(const vcTVector2& V);
void vcInverseTransformPoint(double& X, double& Y);
// A pixel displacement as a world displacement (no translation).
void vcInverseTransformDelta(double& DX, double& DY);
double vcInverseTransformDistance(double DX, double DY);

// Operations on the current matrix; each but vcGetMatrix and vcPushMatrix
// ends with vcUpdateTransforms of its mode.
void vcLoadIdentity();
void vcLoadMatrix(const vcTMatrix3x3& M);
void vcGetMatrix(vcTMatrix3x3& M);
// 32 entries per mode; a push onto a full stack reports "Matrix stack full",
// a pop from an empty one "Matrix stack empty", and nothing changes.
void vcPushMatrix();
void vcPopMatrix();
void vcTranslate(double X, double Y);
// Radians, counter-clockwise in a y-up world.
void vcRotate(double Angle);
void vcScale(double SX, double SY);
void vcRotateAbout(double Angle, double X, double Y);
void vcScaleAbout(double SX, double SY, double X, double Y);
void vcScaleUniform(double S);

// Bulk converters into interleaved 32-bit (x, y) pairs, truncating toward
// zero: scale only x*row0, y*row4; scale and offset x*row0 + row2,
// y*row4 + row5; full affine x*row0 + row2 + y*row1, y*row4 + row5 + x*row3,
// added in that order. The single forms compute in single precision, four
// points a step; the double forms in double precision, two a step. Exactly
// Count points are read and written.
void vcSWFixScale(int32_t Count, const float* X, const float* Y, int32_t* Output, const vcTTransformTableS& Table);
void vcSWFixScaleOffset(int32_t Count, const float* X, const float* Y, int32_t* Output,
                        const vcTTransformTableS& Table);
void vcSWFixAffine(int32_t Count, const float* X, const float* Y, int32_t* Output, const vcTTransformTableS& Table);
void vcSWFixScaleD(int32_t Count, const double* X, const double* Y, int32_t* Output, const vcTTransformTableD& Table);
void vcSWFixScaleOffsetD(int32_t Count, const double* X, const double* Y, int32_t* Output,
                         const vcTTransformTableD& Table);
void vcSWFixAffineD(int32_t Count, const double* X, const double* Y, int32_t* Output,
                    const vcTTransformTableD& Table);
using vcTFixConverterS = void (*)(int32_t, const float*, const float*, int32_t*, const vcTTransformTableS&);
using vcTFixConverterD = void (*)(int32_t, const double*, const double*, int32_t*, const vcTTransformTableD&);
// The converters by selector.
extern const std::array<vcTFixConverterS, 3> vcSWFixConvertersS;
extern const std::array<vcTFixConverterD, 3> vcSWFixConvertersD;
// Value i becomes trunc(V[i] * row0 + row1), lane i mod 4 (mod 2 for doubles).
void vcSWFloatsToFixed(int32_t Count, const float* Values, int32_t* Output, const vcTTransformTableS& Table);
void vcSWDoublesToFixed(int32_t Count, const double* Values, int32_t* Output, const vcTTransformTableD& Table);
// Count 32-bit values from a source with a stride in bytes, packed.
void vcSWGatherInt32(int32_t Count, const void* Source, int64_t Stride, int32_t* Output);
// Count (x, y) 32-bit pairs from a strided source, split into two arrays.
void vcSWDeinterleavePairs(int32_t Count, const void* Source, int64_t Stride, int32_t* X, int32_t* Y);

}  // namespace polyra
