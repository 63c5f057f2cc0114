/*
 * Collects 3D vertices in pooled buffers, transforms them to clip space and hands them to the
 * software rasteriser. Plain primitives go from Vertices to Clip; indexed ones go from Positions
 * to Transformed, while their index records carry colour and texture coordinate. vcEnd3 runs the
 * transform, then the outcodes that depend on it, fills vcSWPrimitive3 with pointers into the
 * buffers and picks the drawing routine by kind. All of this shares the single record Im, so one
 * primitive must be ended before the next is begun.
 */
#include "engine/immediate_3d.h"

#include "engine/current_state.h"
#include "engine/monk.h"
#include "engine/pipeline_3d.h"
#include "engine/transforms_3d.h"
#include "engine/write_spans.h"

#include <algorithm>

namespace polyra {

namespace {

constexpr int32_t Growth = 16384;

// A pool-backed array that only grows.
template <typename T>
struct TBuffer {
    T* Data = nullptr;
    int32_t Count = 0;
    int32_t Capacity = 0;
    // Changes the capacity only; callers set Count themselves. For example, the first append asks
    // for N = 1 and gets 1 + 16384 = 16385 entries. Growing may move the block, so pointers taken
    // from Data earlier are no longer valid afterwards.
    void Reserve(int32_t N)
    {
        if (N <= Capacity)
            return;
        // At least 16384 entries more, and at least half as many again: a
        // fixed step copied a million-vertex primitive hundreds of times.
        Capacity = N + std::max(Growth, Capacity / 2);
        // The size is widened to 64 bits before multiplying, so a large capacity cannot overflow
        // 32-bit arithmetic.
        Data = static_cast<T*>(MonkReallocMem(Data, uint64_t(Capacity) * sizeof(T)));
    }
    void Append(const T& Item)
    {
        if (Count >= Capacity)
            Reserve(Count + 1);
        Data[Count++] = Item;
    }
};

struct TPosition {
    double X, Y, Z, W;
};

struct TImmediate3 {
    TBuffer<TPosition> Positions;
    TBuffer<TPosition> Transformed;
    TBuffer<vcTClipVertex3> Vertices;
    TBuffer<vcTClipVertex3> Clip;
    TBuffer<vcTIndexRecord3> Indices;
    // Shared by both paths: one outcode per vertex of a plain primitive, or one per shared
    // position (not per index) of an indexed one.
    TBuffer<uint32_t> Outcodes;
    vcTPrimitive3 Kind = vcpmPoints3;
    bool Indexed = false;
};

TImmediate3 Im;

// Multiplies the matrix by P as a column vector, so a translation sits in m[i][3] and takes effect
// through W = 1. There is no division by W here; the result stays homogeneous for the outcodes.
TPosition Transform(const TPosition& P)
{
    const vcTMatrix4& m = vcTransforms3.Combined;
    TPosition r;
    double* out[4] = {&r.X, &r.Y, &r.Z, &r.W};
    for (int32_t i = 0; i < 4; ++i)
        *out[i] = m[i][0] * P.X + m[i][1] * P.Y + m[i][2] * P.Z + m[i][3] * P.W;
    return r;
}

}  // namespace

void vcBeginVertexArray3() { Im.Positions.Count = 0; }

void vcArrayVertex3(double X, double Y, double Z) { Im.Positions.Append({X, Y, Z, 1}); }

void vcEndVertexArray3() {}

// Leaves Positions alone, so several indexed primitives can draw from one vertex array.
void vcBegin3(vcTPrimitive3 Kind, bool Indexed)
{
    Im.Kind = Kind;
    Im.Indexed = Indexed;
    Im.Vertices.Count = 0;
    Im.Indices.Count = 0;
}

// Colour and texture coordinate are copied at this moment, so they must be set before the vertex
// they belong to.
void vcVertex3(double X, double Y, double Z)
{
    const vcTVector4& t = vcCurrentState.TexCoord3;
    Im.Vertices.Append({X, Y, Z, 1, vcCurrentState.Color, t.X, t.Y, t.Z, t.W});
}

void vcVertex3v(const vcTVector3& V) { vcVertex3(V.X, V.Y, V.Z); }

void vcIndex3(int32_t Index)
{
    const vcTVector4& t = vcCurrentState.TexCoord3;
    Im.Indices.Append({Index, vcCurrentState.Color, t.X, t.Y, t.Z, t.W});
}

void vcSetTexCoord3(double U, double V) { vcCurrentState.TexCoord3 = {{{U, V, 0, 1}}}; }

void vcSetTexCoord3v(const vcTVector2& V) { vcSetTexCoord3(V.X, V.Y); }

void vcSWTransformVertices3()
{
    int32_t n = Im.Vertices.Count;
    Im.Clip.Reserve(n);
    Im.Clip.Count = n;
    for (int32_t i = 0; i < n; ++i) {
        vcTClipVertex3 v = Im.Vertices.Data[i];
        TPosition p = Transform({v.X, v.Y, v.Z, v.W});
        v.X = p.X;
        v.Y = p.Y;
        v.Z = p.Z;
        v.W = p.W;
        Im.Clip.Data[i] = v;
    }
}

void vcSWTransformIndexedVertices3()
{
    int32_t n = Im.Positions.Count;
    Im.Transformed.Reserve(n);
    Im.Transformed.Count = n;
    for (int32_t i = 0; i < n; ++i)
        Im.Transformed.Data[i] = Transform(Im.Positions.Data[i]);
}

namespace {

template <typename T>
void ComputeOutcodes(const TBuffer<T>& Source)
{
    int32_t n = Source.Count;
    Im.Outcodes.Reserve(n);
    Im.Outcodes.Count = n;
    for (int32_t i = 0; i < n; ++i) {
        const T& v = Source.Data[i];
        Im.Outcodes.Data[i] = vcOutcode3(v.X, v.Y, v.Z, v.W);
    }
}

}  // namespace

// Needs vcSWTransformVertices3 first, since it reads the clip-space copies and their count.
void vcSWComputeOutcodes3() { ComputeOutcodes(Im.Clip); }

void vcSWComputeIndexedOutcodes3() { ComputeOutcodes(Im.Transformed); }

void vcEnd3()
{
    vcTPrimitiveInput3& p = vcSWPrimitive3;
    // Resets the fields that the branch below does not set, so nothing of the previous primitive's
    // other mode lingers.
    p = {};
    p.Indexed = Im.Indexed;
    if (Im.Indexed) {
        vcSWTransformIndexedVertices3();
        vcSWComputeIndexedOutcodes3();
        // Count is the number of indices, whereas PositionCount is the number of positions they
        // refer to; a quad drawn as two triangles has 6 and 4.
        p.Count = Im.Indices.Count;
        // Passed as a pointer to the first double of packed X, Y, Z, W groups. Data is null until
        // something has been stored, and no member address may be formed from it then.
        p.Positions = Im.Transformed.Data ? &Im.Transformed.Data->X : nullptr;
        p.PositionCount = Im.Transformed.Count;
        p.Indices = Im.Indices.Data;
    } else {
        vcSWTransformVertices3();
        vcSWComputeOutcodes3();
        p.Count = Im.Clip.Count;
        p.Vertices = Im.Clip.Data;
    }
    p.Outcodes = Im.Outcodes.Data;
    if (p.Count == 0)
        return;
    vcSWLoadTargetRegisters();
    // 3D batches note what they may write as a whole.
    if (vcSWNotingWrites())
        vcSWNoteWriteRect();
    switch (Im.Kind) {
    case vcpmPoints3: vcSWDrawPoints3(); break;
    case vcpmLines3: vcSWDrawLines3(); break;
    case vcpmLineStrip3: vcSWDrawLineStrip3(); break;
    case vcpmLineLoop3: vcSWDrawLineLoop3(); break;
    case vcpmTriangles3: vcSWDrawTriangles3(); break;
    case vcpmQuads3: vcSWDrawQuads3(); break;
    default: break;
    }
}

// Begins a primitive of its own, which discards vertices gathered for one still open.
void vcPoint3(double X, double Y, double Z)
{
    vcBegin3(vcpmPoints3, false);
    vcVertex3(X, Y, Z);
    vcEnd3();
}

void vcPoint3v(const vcTVector3& V) { vcPoint3(V.X, V.Y, V.Z); }

void vcLine3(double X1, double Y1, double Z1, double X2, double Y2, double Z2)
{
    vcBegin3(vcpmLineStrip3, false);
    vcVertex3(X1, Y1, Z1);
    vcVertex3(X2, Y2, Z2);
    vcEnd3();
}

void vcLine3v(const vcTVector3& A, const vcTVector3& B) { vcLine3(A.X, A.Y, A.Z, B.X, B.Y, B.Z); }

}  // namespace polyra
