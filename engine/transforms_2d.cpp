/*
 * Holds the 2D matrix state and turns float or double coordinates into 32-bit integers scaled by
 * that state. The matrix calls edit the matrix selected by CurrentMatrix, then go through
 * MatrixChanged to vcUpdateTransforms, which refreshes the derived data: the product of matrices 0
 * and 1, its inverse and the coefficient tables. vcSWSelectTransforms then points at either the
 * built tables or the identity ones, according to the Transformation flag. The SSE2 converters
 * further down take a table as an argument and touch no shared state, so a table must be up to
 * date before a batch is run.
 */
#include "engine/transforms_2d.h"

#include "engine/current_state.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <cstring>
#include <emmintrin.h>

namespace polyra {

namespace {

// Repeats each coefficient across a whole SIMD register, four floats or two doubles, so that the
// kernels can load a row directly instead of broadcasting a scalar for each group.
void FillTables(vcTTransformTableS& S, vcTTransformTableD& D, const double (&Rows)[6])
{
    for (int r = 0; r < 6; ++r) {
        for (int l = 0; l < 4; ++l)
            S.Row[r][l] = static_cast<float>(Rows[r]);
        for (int l = 0; l < 2; ++l)
            D.Row[r][l] = Rows[r];
    }
}

// Matrices are stored by column: x' = M[0]*x + M[3]*y + M[6] and y' = M[1]*x + M[4]*y + M[7]. Rows
// 0 to 2 receive the x' terms and rows 3 to 5 the y' terms, all times Factor. With Factor 16, a
// translation of 3 in x puts 48 in row 2. M[2], M[5] and M[8] are left out, so the tables describe
// affine maps only.
void BuildTables(vcTTransformTableS& S, vcTTransformTableD& D, const vcTMatrix3x3& M, double Factor)
{
    const double rows[6] = {Factor * M[0], Factor * M[3], Factor * M[6], Factor * M[1], Factor * M[4], Factor * M[7]};
    FillTables(S, D, rows);
}

vcTMatrix3x3& CurrentMatrix() { return vcCurrentState.Matrix[vcCurrentState.CurrentMatrix]; }

// Must follow every write to the current matrix, otherwise the product, inverse and tables keep
// their old values. Modes 0 and 1 give mask bits 1 and 2, the position side; mode 2 gives bit 4,
// the texture side.
void MatrixChanged() { vcUpdateTransforms(1u << vcCurrentState.CurrentMatrix); }

}  // namespace

vcTTransformState::vcTTransformState()
{
    // Only rows 0 and 4, the x and y scales, are non-zero, so a coordinate of 1.5 converts to 24.
    static const double identity[6] = {16, 0, 0, 0, 16, 0};
    FillTables(IdentityS, IdentityD, identity);
    vcIdentityMatrix3x3(Combined);
    vcIdentityMatrix3x3(Inverse);
    // The table pointers refer to members of this same object, which therefore has to stay at its
    // address while they are in use.
    PositionTableS = &IdentityS;
    PositionTableD = &IdentityD;
    TextureTableS = &IdentityS;
    TextureTableD = &IdentityD;
}

vcTTransformState vcTransforms2D;

// Bits 1 and 2 of Mask share one branch because either matrix alters the product. Combined has to
// be computed first: the inverse, the tables and the classification in vcSWSelectTransforms all
// read it. The generation counters rise once per rebuild, whether or not the values differ.
void vcUpdateTransforms(uint32_t Mask)
{
    vcTTransformState& t = vcTransforms2D;
    if (Mask & 3) {
        // Matrix 1 acts on a point first, then matrix 0.
        t.Combined = vcMultiplyMatrix3x3(vcCurrentState.Matrix[0], vcCurrentState.Matrix[1]);
        t.Inverse = vcInvertMatrix3x3(t.Combined);
        BuildTables(t.ForwardS, t.ForwardD, t.Combined, 16);
        vcSWSelectTransforms(Mask);
        ++t.PositionGeneration;
    }
    if (Mask & 4) {
        BuildTables(t.TextureS, t.TextureD, vcCurrentState.Matrix[2], 16777216.0);
        vcSWSelectTransforms(Mask);
        ++t.TextureGeneration;
    }
}

// Rebuilds nothing and leaves the generations alone; it only switches pointers and selectors, so
// it is enough when just the Transformation flag has changed. The position selector follows the
// numbering of vcClassifyMatrix3x3.
void vcSWSelectTransforms(uint32_t Mask)
{
    vcTTransformState& t = vcTransforms2D;
    bool on = vcCurrentState.Transformation;
    if (Mask & 3) {
        t.PositionSelector = on ? vcClassifyMatrix3x3(t.Combined) : 0;
        t.PositionTableS = on ? &t.ForwardS : &t.IdentityS;
        t.PositionTableD = on ? &t.ForwardD : &t.IdentityD;
    }
    if (Mask & 4) {
        t.TextureSelector = 0;
        t.TextureTableS = on ? &t.TextureS : &t.IdentityS;
        t.TextureTableD = on ? &t.TextureD : &t.IdentityD;
    }
}

void vcIdentityMatrix3x3(vcTMatrix3x3& M) { M = {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

// Returns A*B for column vectors, so B is applied to a point before A. The result is built in a
// separate matrix, which lets a caller assign it over either operand.
vcTMatrix3x3 vcMultiplyMatrix3x3(const vcTMatrix3x3& A, const vcTMatrix3x3& B)
{
    vcTMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = B[3 * i] * A[j] + B[3 * i + 1] * A[3 + j] + B[3 * i + 2] * A[6 + j];
    return r;
}

// Divides the cofactors by the determinant. Scale x by 2 and move by 3 sends 5 to 13; the inverse
// has r[0] = 0.5 and r[6] = -1.5, which sends 13 back to 5.
vcTMatrix3x3 vcInvertMatrix3x3(const vcTMatrix3x3& m)
{
    double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[3] * (m[1] * m[8] - m[2] * m[7])
        + m[6] * (m[1] * m[5] - m[2] * m[4]);
    vcTMatrix3x3 r;
    // Only an exact zero counts as singular; the caller then gets the identity and a debug
    // message, not an error result. A tiny determinant still divides and can give huge entries.
    if (det == 0) {
        vcDebugOutput("Cannot invert matrix");
        vcIdentityMatrix3x3(r);
        return r;
    }
    r[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    r[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    r[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    r[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    r[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    r[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    r[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    r[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    r[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    return r;
}

// Picks the cheapest sufficient kernel: 0 for no change, 1 for scale and offset, 2 when x and y
// mix. A pure scale by 2 is class 1, since class 0 demands unit scales.
int32_t vcClassifyMatrix3x3(const vcTMatrix3x3& M)
{
    // Written as negated equalities so that a not-a-number entry fails the test and lands in a
    // more general class.
    if (!(M[3] == 0) || !(M[1] == 0))
        return 2;
    if (!(M[0] == 1) || !(M[6] == 0) || !(M[4] == 1) || !(M[7] == 0))
        return 1;
    return 0;
}

namespace {

inline double MapX(const vcTMatrix3x3& C, double X, double Y) { return C[0] * X + C[3] * Y + C[6]; }
inline double MapY(const vcTMatrix3x3& C, double X, double Y) { return C[1] * X + C[4] * Y + C[7]; }

// A point through a matrix, in place.
void MapPoint(const vcTMatrix3x3& C, double& X, double& Y)
{
    // Y still needs the old X, so the new x waits in a local until Y is done.
    double x = MapX(C, X, Y);
    Y = MapY(C, X, Y);
    X = x;
}

// A displacement through a matrix without its translation, in place.
void MapDelta(const vcTMatrix3x3& C, double& DX, double& DY)
{
    double x = C[0] * DX + C[3] * DY;
    DY = C[1] * DX + C[4] * DY;
    DX = x;
}

}  // namespace

// The scalar transforms read Combined directly and so apply it even while the Transformation flag
// is off.
double vcTransformX(double X, double Y) { return MapX(vcTransforms2D.Combined, X, Y); }
double vcTransformY(double X, double Y) { return MapY(vcTransforms2D.Combined, X, Y); }
double vcTransformVectorX(const vcTVector2& V) { return vcTransformX(V.X, V.Y); }
double vcTransformVectorY(const vcTVector2& V) { return vcTransformY(V.X, V.Y); }
void vcTransformPoint(double& X, double& Y) { MapPoint(vcTransforms2D.Combined, X, Y); }
void vcTransformVector(vcTVector2& V) { vcTransformPoint(V.X, V.Y); }

// The parameters are copies, so mapping them in place leaves the caller's values alone.
// Translation plays no part in a length.
double vcTransformDistance(double DX, double DY)
{
    MapDelta(vcTransforms2D.Combined, DX, DY);
    return vcHypot(DX, DY);
}

double vcInverseTransformX(double X, double Y) { return MapX(vcTransforms2D.Inverse, X, Y); }
double vcInverseTransformY(double X, double Y) { return MapY(vcTransforms2D.Inverse, X, Y); }
double vcInverseTransformVectorX(const vcTVector2& V) { return vcInverseTransformX(V.X, V.Y); }
double vcInverseTransformVectorY(const vcTVector2& V) { return vcInverseTransformY(V.X, V.Y); }
void vcInverseTransformPoint(double& X, double& Y) { MapPoint(vcTransforms2D.Inverse, X, Y); }
void vcInverseTransformDelta(double& DX, double& DY) { MapDelta(vcTransforms2D.Inverse, DX, DY); }

double vcInverseTransformDistance(double DX, double DY)
{
    vcInverseTransformDelta(DX, DY);
    return vcHypot(DX, DY);
}

void vcLoadIdentity()
{
    vcIdentityMatrix3x3(CurrentMatrix());
    MatrixChanged();
}

void vcLoadMatrix(const vcTMatrix3x3& M)
{
    CurrentMatrix() = M;
    MatrixChanged();
}

void vcGetMatrix(vcTMatrix3x3& M) { M = CurrentMatrix(); }

// Each matrix mode has its own stack and depth. The current matrix stays as it is, so nothing
// needs rebuilding. A push on a full stack saves nothing, and the next pop then returns the entry
// below.
void vcPushMatrix()
{
    vcTTransformState& t = vcTransforms2D;
    int32_t mode = vcCurrentState.CurrentMatrix;
    if (t.StackDepth[mode] >= vcMatrixStackDepth) {
        vcDebugOutput("Matrix stack full");
        return;
    }
    t.Stack[mode][t.StackDepth[mode]++] = CurrentMatrix();
}

void vcPopMatrix()
{
    vcTTransformState& t = vcTransforms2D;
    int32_t mode = vcCurrentState.CurrentMatrix;
    if (t.StackDepth[mode] <= 0) {
        vcDebugOutput("Matrix stack empty");
        return;
    }
    CurrentMatrix() = t.Stack[mode][--t.StackDepth[mode]];
    MatrixChanged();
}

// Multiplies on the right, so the move happens in the coordinates set up by earlier calls: after a
// scale by 2, moving by 3 adds 6 to m[6].
void vcTranslate(double X, double Y)
{
    vcTMatrix3x3& m = CurrentMatrix();
    m[6] = m[6] + m[0] * X + m[3] * Y;
    m[7] = m[7] + m[1] * X + m[4] * Y;
    MatrixChanged();
}

void vcRotate(double Angle)
{
    vcTMatrix3x3& m = CurrentMatrix();
    double c = std::cos(Angle), s = std::sin(Angle);
    // Each new column mixes both old ones, so the four entries are saved before any is
    // overwritten. Angle is in radians, and a quarter turn on an identity matrix sends (1, 0) to
    // (0, 1).
    double m0 = m[0], m1 = m[1], m3 = m[3], m4 = m[4];
    m[0] = m0 * c + m3 * s;
    m[3] = -m0 * s + m3 * c;
    m[1] = m1 * c + m4 * s;
    m[4] = -m1 * s + m4 * c;
    MatrixChanged();
}

void vcScale(double SX, double SY)
{
    // Scales the two columns and leaves m[6] and m[7] alone, so the current origin stays fixed.
    vcTMatrix3x3& m = CurrentMatrix();
    m[0] *= SX;
    m[1] *= SX;
    m[3] *= SY;
    m[4] *= SY;
    MatrixChanged();
}

// The call made last acts on a point first: the centre moves to the origin, the turn is made
// there, and the centre moves back. Each of the three steps triggers its own rebuild.
void vcRotateAbout(double Angle, double X, double Y)
{
    vcTranslate(X, Y);
    vcRotate(Angle);
    vcTranslate(-X, -Y);
}

void vcScaleAbout(double SX, double SY, double X, double Y)
{
    // For a scale by 2 about x = 5 on an identity matrix, m[6] becomes 5, then 5 - 10 = -5, and x
    // = 5 maps to 10 - 5 = 5.
    vcTranslate(X, Y);
    vcScale(SX, SY);
    vcTranslate(-X, -Y);
}

void vcScaleUniform(double S) { vcScale(S, S); }

namespace {

// The three single-precision converters share one kernel; Kind 0 scale only,
// 1 scale and offset, 2 full affine.
template <int Kind>
inline void FixGroupS(__m128 x, __m128 y, int32_t* Out, const vcTTransformTableS& T)
{
    // The aligned loads below fault unless each row starts on a 16-byte boundary.
    const float(&r)[6][4] = T.Row;
    __m128 ox = _mm_mul_ps(x, _mm_load_ps(r[0]));
    __m128 oy = _mm_mul_ps(y, _mm_load_ps(r[4]));
    if constexpr (Kind >= 1) {
        ox = _mm_add_ps(ox, _mm_load_ps(r[2]));
        oy = _mm_add_ps(oy, _mm_load_ps(r[5]));
    }
    if constexpr (Kind == 2) {
        ox = _mm_add_ps(ox, _mm_mul_ps(y, _mm_load_ps(r[1])));
        oy = _mm_add_ps(oy, _mm_mul_ps(x, _mm_load_ps(r[3])));
    }
    // Conversion truncates toward zero: at scale 16, 1.99 gives 31 and -0.1 gives -1. Not-a-number
    // or a value outside the int32 range gives the minimum int32.
    __m128i ix = _mm_cvttps_epi32(ox), iy = _mm_cvttps_epi32(oy);
    // Interleaves to x0 y0 x1 y1, then x2 y2 x3 y3, so Out needs room for eight integers.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_unpacklo_epi32(ix, iy));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 4), _mm_unpackhi_epi32(ix, iy));
}

template <int Kind>
void FixS(int32_t Count, const float* X, const float* Y, int32_t* Output, const vcTTransformTableS& Table)
{
    int32_t i = 0;
    for (; i + 4 <= Count; i += 4)
        FixGroupS<Kind>(_mm_loadu_ps(X + i), _mm_loadu_ps(Y + i), Output + 2 * i, Table);
    // The last one to three points go through zero-filled buffers, so the kernel neither reads
    // past the inputs nor writes past 2 * Count outputs. With Count 7, one full group is followed
    // by three points and a discarded lane.
    if (i < Count) {
        alignas(16) float x[4] = {}, y[4] = {};
        alignas(16) int32_t out[8];
        std::memcpy(x, X + i, (Count - i) * sizeof(float));
        std::memcpy(y, Y + i, (Count - i) * sizeof(float));
        FixGroupS<Kind>(_mm_load_ps(x), _mm_load_ps(y), out, Table);
        std::memcpy(Output + 2 * i, out, (Count - i) * 2 * sizeof(int32_t));
    }
}

template <int Kind>
inline void FixGroupD(__m128d x, __m128d y, int32_t* Out, const vcTTransformTableD& T)
{
    const double(&r)[6][2] = T.Row;
    __m128d ox = _mm_mul_pd(x, _mm_load_pd(r[0]));
    __m128d oy = _mm_mul_pd(y, _mm_load_pd(r[4]));
    if constexpr (Kind >= 1) {
        ox = _mm_add_pd(ox, _mm_load_pd(r[2]));
        oy = _mm_add_pd(oy, _mm_load_pd(r[5]));
    }
    if constexpr (Kind == 2) {
        ox = _mm_add_pd(ox, _mm_mul_pd(y, _mm_load_pd(r[1])));
        oy = _mm_add_pd(oy, _mm_mul_pd(x, _mm_load_pd(r[3])));
    }
    // Two doubles convert to two integers in the low half of the register, so a single low unpack
    // yields both pairs.
    __m128i ix = _mm_cvttpd_epi32(ox), iy = _mm_cvttpd_epi32(oy);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_unpacklo_epi32(ix, iy));
}

template <int Kind>
void FixD(int32_t Count, const double* X, const double* Y, int32_t* Output, const vcTTransformTableD& Table)
{
    int32_t i = 0;
    for (; i + 2 <= Count; i += 2)
        FixGroupD<Kind>(_mm_loadu_pd(X + i), _mm_loadu_pd(Y + i), Output + 2 * i, Table);
    if (i < Count) {
        alignas(16) int32_t out[4];
        // _mm_set_pd takes the high lane first, so the real point sits in the low lane and comes
        // out in out[0] and out[1].
        FixGroupD<Kind>(_mm_set_pd(0, X[i]), _mm_set_pd(0, Y[i]), out, Table);
        Output[2 * i] = out[0];
        Output[2 * i + 1] = out[1];
    }
}

}  // namespace

void vcSWFixScale(int32_t Count, const float* X, const float* Y, int32_t* Output, const vcTTransformTableS& Table)
{
    FixS<0>(Count, X, Y, Output, Table);
}

void vcSWFixScaleOffset(int32_t Count, const float* X, const float* Y, int32_t* Output,
                        const vcTTransformTableS& Table)
{
    FixS<1>(Count, X, Y, Output, Table);
}

void vcSWFixAffine(int32_t Count, const float* X, const float* Y, int32_t* Output, const vcTTransformTableS& Table)
{
    FixS<2>(Count, X, Y, Output, Table);
}

void vcSWFixScaleD(int32_t Count, const double* X, const double* Y, int32_t* Output, const vcTTransformTableD& Table)
{
    FixD<0>(Count, X, Y, Output, Table);
}

void vcSWFixScaleOffsetD(int32_t Count, const double* X, const double* Y, int32_t* Output,
                         const vcTTransformTableD& Table)
{
    FixD<1>(Count, X, Y, Output, Table);
}

void vcSWFixAffineD(int32_t Count, const double* X, const double* Y, int32_t* Output,
                    const vcTTransformTableD& Table)
{
    FixD<2>(Count, X, Y, Output, Table);
}

// Indexed by the class from vcClassifyMatrix3x3; the order of both arrays has to match its return
// values.
const std::array<vcTFixConverterS, 3> vcSWFixConvertersS = {&vcSWFixScale, &vcSWFixScaleOffset, &vcSWFixAffine};
const std::array<vcTFixConverterD, 3> vcSWFixConvertersD = {&vcSWFixScaleD, &vcSWFixScaleOffsetD, &vcSWFixAffineD};

// Converts single values, not pairs, and reads row 1 as the offset. In tables from BuildTables
// that row holds the y-to-x coefficient, so this needs a table laid out for it or one whose row 1
// is zero.
void vcSWFloatsToFixed(int32_t Count, const float* Values, int32_t* Output, const vcTTransformTableS& Table)
{
    __m128 scale = _mm_load_ps(Table.Row[0]), offset = _mm_load_ps(Table.Row[1]);
    int32_t i = 0;
    for (; i + 4 <= Count; i += 4) {
        __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(Values + i), scale), offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Output + i), _mm_cvttps_epi32(v));
    }
    if (i < Count) {
        alignas(16) float v[4] = {};
        alignas(16) int32_t out[4];
        std::memcpy(v, Values + i, (Count - i) * sizeof(float));
        _mm_store_si128(reinterpret_cast<__m128i*>(out), _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_load_ps(v), scale), offset)));
        std::memcpy(Output + i, out, (Count - i) * sizeof(int32_t));
    }
}

void vcSWDoublesToFixed(int32_t Count, const double* Values, int32_t* Output, const vcTTransformTableD& Table)
{
    __m128d scale = _mm_load_pd(Table.Row[0]), offset = _mm_load_pd(Table.Row[1]);
    int32_t i = 0;
    for (; i + 2 <= Count; i += 2) {
        __m128d v = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(Values + i), scale), offset);
        // Stores only the low eight bytes, the two converted integers; a full store would overrun
        // the output on the last pair.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Output + i), _mm_cvttpd_epi32(v));
    }
    if (i < Count) {
        __m128d v = _mm_add_pd(_mm_mul_pd(_mm_set_pd(0, Values[i]), scale), offset);
        Output[i] = _mm_cvtsi128_si32(_mm_cvttpd_epi32(v));
    }
}

// Stride is in bytes. Copying through memcpy allows unaligned sources and keeps the four bytes as
// they are, whatever type they hold.
void vcSWGatherInt32(int32_t Count, const void* Source, int64_t Stride, int32_t* Output)
{
    const uint8_t* s = static_cast<const uint8_t*>(Source);
    for (int32_t i = 0; i < Count; ++i)
        std::memcpy(Output + i, s + i * Stride, sizeof(int32_t));
}

// Expects y directly after x in each record, four bytes on; Stride is the byte distance between
// records and may exceed eight to skip other fields.
void vcSWDeinterleavePairs(int32_t Count, const void* Source, int64_t Stride, int32_t* X, int32_t* Y)
{
    const uint8_t* s = static_cast<const uint8_t*>(Source);
    for (int32_t i = 0; i < Count; ++i) {
        std::memcpy(X + i, s + i * Stride, sizeof(int32_t));
        std::memcpy(Y + i, s + i * Stride + 4, sizeof(int32_t));
    }
}

}  // namespace polyra
