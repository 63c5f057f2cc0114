/*
 * Collects 3D vertices and colours in growing arrays, transforms them to clip and screen space,
 * and draws points, lines and triangles from the result. Process caches the transformed arrays
 * with one outcode per vertex and repeats the work only for another matrix or for elements not yet
 * computed. Draw sorts primitives by these outcodes: those wholly inside copy cached entries into
 * the shared vcSWScreen3 slots, those wholly beyond one plane are dropped, and other lines and
 * triangles go through the clipper in vcClip3. Data must be appended before Finalize, which sizes
 * the caches to the vertex count.
 */
#include "engine/vertex_stream_3d.h"

#include "engine/current_state.h"
#include "engine/line_rasterizer.h"
#include "engine/matrices.h"
#include "engine/monk.h"
#include "engine/pipeline_3d.h"
#include "engine/points.h"
#include "engine/transforms_3d.h"
#include "engine/utils.h"
#include "engine/viewport.h"
#include "engine/write_spans.h"

#include <cmath>
#include <cstring>

namespace polyra {

namespace {

// Entries added per growth step, so that most appends need no reallocation.
constexpr int32_t AppendGrowth = 65536;
// Process finishes its passes over one block of this many entries before it starts the next, which
// keeps the data it rereads close at hand.
constexpr int32_t Chunk = 4096;

// The position of a name is also its bit in the mask passed to Grow: 7 stands for X, Y and Z, 31
// adds U and V, and 32 is the colour array.
enum { ArrayX, ArrayY, ArrayZ, ArrayU, ArrayV, ArrayColor };
// The order matters, because Finalize loops from CacheX to CacheW and Process from CacheSX to
// CacheSZ.
enum { CacheX, CacheY, CacheZ, CacheW, CacheUW, CacheVW, CacheSX, CacheSY, CacheSZ };

}  // namespace

vcTVertexAttribute3::vcTVertexAttribute3(vcTVertexSourceFormat3 AFormat)
    : Format(AFormat), L1CacheIdM(vcMatrix4Identity())
{
}

vcTVertexAttribute3::~vcTVertexAttribute3()
{
    for (float* a : DataOffset)
        MonkFreeMem(a);
    for (float* a : L1CacheOffset)
        MonkFreeMem(a);
    for (int32_t* a : L1CacheFixed)
        MonkFreeMem(a);
    MonkFreeMem(Outcodes);
}

// Makes room for one more entry in the arrays named by the mask. DataHigh, the last usable index,
// is shared by all arrays, so one attribute must name the same arrays on each append; otherwise an
// array left out would count as grown.
void vcTVertexAttribute3::Grow(int32_t Arrays)
{
    if (DataCount <= DataHigh)
        return;
    // With DataCount 65536 and DataHigh 65535 the capacity becomes 131072 and DataHigh 131071. The
    // arrays may move, so pointers into them do not survive an append.
    int32_t capacity = DataCount + AppendGrowth;
    for (int32_t k = 0; k < 6; ++k)
        if (Arrays & (1 << k))
            DataOffset[k] = static_cast<float*>(MonkReallocMem(DataOffset[k], uint64_t(capacity) * sizeof(float)));
    DataHigh = capacity - 1;
}

void vcTVertexAttribute3::Pos3s(float X, float Y, float Z)
{
    Grow(Format == vcvsPos3Tex2s ? 31 : 7);
    DataOffset[ArrayX][DataCount] = X;
    DataOffset[ArrayY][DataCount] = Y;
    DataOffset[ArrayZ][DataCount] = Z;
    // Keeps the texture arrays in step with the positions when a vertex comes without coordinates.
    if (Format == vcvsPos3Tex2s)
        DataOffset[ArrayU][DataCount] = DataOffset[ArrayV][DataCount] = 0;
    ++DataCount;
}

void vcTVertexAttribute3::Pos3Tex2s(float X, float Y, float Z, float U, float V)
{
    Grow(31);
    DataOffset[ArrayX][DataCount] = X;
    DataOffset[ArrayY][DataCount] = Y;
    DataOffset[ArrayZ][DataCount] = Z;
    DataOffset[ArrayU][DataCount] = U;
    DataOffset[ArrayV][DataCount] = V;
    ++DataCount;
}

void vcTVertexAttribute3::Color(uint32_t Packed)
{
    Grow(1 << ArrayColor);
    // The packed colour is kept bit for bit in a float array. Assigning it would convert the
    // number and lose low bits; PackedColor reads it back the same way.
    std::memcpy(&DataOffset[ArrayColor][DataCount], &Packed, sizeof Packed);
    ++DataCount;
}

void vcTVertexAttribute3::Color(double R, double G, double B, double A) { Color(vcPackARGBf(R, G, B, A)); }

// A colour without alpha is stored as opaque.
void vcTVertexAttribute3::Color(const vcTColor3& C) { Color(C.R, C.G, C.B, 1.0); }

void vcTVertexAttribute3::Color(const vcTColor4& C) { Color(C.R, C.G, C.B, C.A); }

uint32_t vcTVertexAttribute3::PackedColor(int32_t I) const
{
    uint32_t c;
    std::memcpy(&c, &DataOffset[ArrayColor][I], sizeof c);
    return c;
}

// Sizes a cache array to exactly DataCount entries, so the count must be final by then.
void vcTVertexAttribute3::Allocate(float*& Array)
{
    Array = static_cast<float*>(MonkReallocMem(Array, uint64_t(DataCount) * sizeof(float)));
}

// Pads the positions and allocates the outcodes and clip-space arrays. Process calls it only when
// these are missing, so after a later append it has to be called again.
void vcTVertexAttribute3::Finalize()
{
    if (Format == vcvsColor)
        return;
    if (DataCount == 0)
        Pos3s(0, 0, 0);
    // Rounds the count up to a multiple of 4 with vertices at the origin: 5 become 8, and an empty
    // attribute ends with 4. The padding counts in DataCount, so its indices pass the range check,
    // and later appends go behind it.
    while (DataCount % 4 != 0)
        Pos3s(0, 0, 0);
    Outcodes = static_cast<uint8_t*>(MonkReallocMem(Outcodes, uint64_t(DataCount)));
    for (int32_t k = CacheX; k <= CacheW; ++k)
        Allocate(L1CacheOffset[k]);
    L1CacheValid = false;
}

// Fills the caches for the current combined matrix in three passes per block: clip coordinates,
// outcodes, then screen values.
void vcTVertexAttribute3::Process(vcTVertexAttributeElementSet3 ElementSet)
{
    const vcTMatrix4& m = vcTransforms3.Combined;
    if (!Outcodes || !L1CacheOffset[CacheX])
        Finalize();
    // A cache computed for more elements also serves a smaller request. If XY and Z were computed,
    // XY alone is a hit, while adding WUV computes everything again.
    if (L1CacheValid && vcMatrix4Same(m, L1CacheIdM, 1e-15) && (ElementSet & ~L1CacheIdW) == 0)
        return;
    L1CacheValid = true;
    L1CacheIdM = m;
    L1CacheIdW = ElementSet;
    if (ElementSet & vcaeWUV) {
        Allocate(L1CacheOffset[CacheUW]);
        Allocate(L1CacheOffset[CacheVW]);
    }
    for (int32_t k = CacheSX; k <= CacheSZ; ++k)
        Allocate(L1CacheOffset[k]);
    for (int32_t*& a : L1CacheFixed)
        a = static_cast<int32_t*>(MonkReallocMem(a, uint64_t(DataCount) * sizeof(int32_t)));

    if (!vcTransforms3.CombinedTable)
        vcUpdateTransforms3();
    const float* t = vcTransforms3.CombinedTable;
    float e[16];
    // The table holds each matrix element in four consecutive floats; one of each is enough here.
    // Afterwards e[0] to e[3] are the first row, with the translation in e[3].
    for (int32_t k = 0; k < 16; ++k)
        e[k] = t[4 * k];
    const vcTViewport* v = vcCurrentState.Viewport;
    // Without a viewport these are all 0, and finite vertices end up at screen position 0, 0.
    const float fx = v ? float(v->FX) : 0, fy = v ? float(v->FY) : 0;
    const float hw = v ? float(v->HalfWidth) : 0, hh = v ? float(v->HalfHeight) : 0;
    const bool wuv = ElementSet & vcaeWUV, tex = Format == vcvsPos3Tex2s;
    float *cx = L1CacheOffset[CacheX], *cy = L1CacheOffset[CacheY], *cz = L1CacheOffset[CacheZ],
          *cw = L1CacheOffset[CacheW];
    float *sx = L1CacheOffset[CacheSX], *sy = L1CacheOffset[CacheSY], *sz = L1CacheOffset[CacheSZ];
    float *uw = L1CacheOffset[CacheUW], *vw = L1CacheOffset[CacheVW];
    int32_t *xf = L1CacheFixed[0], *yf = L1CacheFixed[1], *zf = L1CacheFixed[2];
    const float *px = DataOffset[ArrayX], *py = DataOffset[ArrayY], *pz = DataOffset[ArrayZ];
    const bool xy = ElementSet & vcaeXY, z = ElementSet & vcaeZ;
    for (int32_t c0 = 0; c0 < DataCount; c0 += Chunk) {
        int32_t c1 = std::min(DataCount, c0 + Chunk);
        for (int32_t i = c0; i < c1; ++i) {
            float x = px[i], y = py[i], w = pz[i];
            cx[i] = e[0] * x + e[1] * y + e[2] * w + e[3];
            cy[i] = e[4] * x + e[5] * y + e[6] * w + e[7];
            cz[i] = e[8] * x + e[9] * y + e[10] * w + e[11];
            cw[i] = e[12] * x + e[13] * y + e[14] * w + e[15];
        }
        for (int32_t i = c0; i < c1; ++i) {
            float w = cw[i];
            // Reads cw while it still holds W; the screen pass below may replace it.
            Outcodes[i] = uint8_t(vcOutcode3(cx[i], cy[i], cz[i], w));
            // W = 0 or a value that is not finite: outside every plane, so
            // that no primitive takes it to the fixed-point conversions
            // unclipped (the clipped path drops it).
            if (!(w != 0) || !std::isfinite(cx[i] + cy[i] + cz[i] + w))
                Outcodes[i] = 0x3F;
        }
        // Without XY the block ends with clip coordinates and outcodes, so Z and WUV results are
        // produced only together with XY.
        if (!xy)
            continue;
        for (int32_t i = c0; i < c1; ++i) {
            // The value 1 merely avoids a division by zero: such an entry already has outcode 0x3F
            // and is not drawn from the cache.
            float rw = cw[i] != 0 ? 1.0f / cw[i] : 1.0f;
            // Maps -1 to 1 onto the viewport, with Y turned to point down. With FX and FY 0,
            // HalfWidth 320 and HalfHeight 240, the point 0.5, 0.5 lands at 480, 120.
            float X = fx + hw + cx[i] * rw * hw, Y = fy + hh - cy[i] * rw * hh;
            sx[i] = X;
            sy[i] = Y;
            // Entries outside the clip volume are clipped from clip space
            // again; their fixed-point forms are never read.
            bool inside = Outcodes[i] == 0;
            // Fixed point with 4 fraction bits, truncated towards zero: 10.5 becomes 168.
            xf[i] = inside ? static_cast<int32_t>(X * 16.0f) : 0;
            yf[i] = inside ? static_cast<int32_t>(Y * 16.0f) : 0;
            if (z) {
                float Z = cz[i] * rw;
                sz[i] = Z;
                // Depth has 24 fraction bits, so 0.5 becomes 8388608.
                zf[i] = inside ? static_cast<int32_t>(Z * 16777216.0f) : 0;
            }
            if (wuv) {
                // Coordinates are divided by W here so that they can be interpolated linearly on
                // the screen; attributes without texture coordinates supply zeros.
                uw[i] = tex ? DataOffset[ArrayU][i] * rw : 0.0f;
                vw[i] = tex ? DataOffset[ArrayV][i] * rw : 0.0f;
                // From here on the W array holds 1/W, which GetEntry hands out as RHW. This has to
                // come after the outcode pass, which needs W itself.
                cw[i] = rw;
            }
        }
    }
}

// Copies one cached vertex into a screen slot, limited to the elements in L1CacheIdR. Draw sets
// that field and runs Process first, so the arrays read here are filled. The slot's colour is left
// to the caller.
void vcTVertexAttribute3::GetEntry(int32_t I, int32_t Slot)
{
    vcTScreenVertex& s = vcSWScreen3[Slot];
    vcTVertexAttributeElementSet3 r = L1CacheIdR;
    if (r & vcaeXY) {
        s.XF = L1CacheFixed[0][I];
        s.YF = L1CacheFixed[1][I];
    }
    if (r & vcaeZ)
        s.ZF = L1CacheFixed[2][I];
    if (r & vcaeWUV) {
        s.RHW = L1CacheOffset[CacheW][I];
        s.UW = L1CacheOffset[CacheUW][I];
        s.VW = L1CacheOffset[CacheVW][I];
        s.RW = 0;
    }
    if (r & vcaeXYZs) {
        s.X = L1CacheOffset[CacheSX][I];
        s.Y = L1CacheOffset[CacheSY][I];
        s.Z = L1CacheOffset[CacheSZ][I];
    }
}

void vcTVertexAttribute3::GetPos3Tex2a(int32_t I) { GetEntry(I, 0); }

void vcTVertexAttribute3::GetPos3Tex2b(int32_t I, int32_t J)
{
    GetEntry(I, 0);
    GetEntry(J, 1);
}

void vcTVertexAttribute3::GetPos3Tex2c(int32_t I, int32_t J, int32_t K)
{
    GetEntry(I, 0);
    GetEntry(J, 1);
    GetEntry(K, 2);
}

// The attribute's format picks the slot, 1 for colours and 0 for positions, and replaces what was
// bound there. A null attribute changes nothing.
void vcTVertexStream3::Bind(const void* Buffer, int32_t Stride, vcTVertexAttribute3* Attribute, bool Indexed,
                            bool PerVertex)
{
    if (!Attribute)
        return;
    vcTVertexSource3& s = Sources[Attribute->Format == vcvsColor ? 1 : 0];
    s = {true, Indexed, PerVertex, Indexed ? Buffer : nullptr, Indexed ? Stride : 0, Attribute};
}

void vcTVertexStream3::SetPerVertex(vcTVertexAttribute3* Attribute) { Bind(nullptr, 0, Attribute, false, true); }

void vcTVertexStream3::SetPerVertex(const void* Buffer, int32_t Stride, vcTVertexAttribute3* Attribute)
{
    Bind(Buffer, Stride, Attribute, true, true);
}

// The per-primitive flag is read only for colours; positions are fetched the same way with either
// kind of binding.
void vcTVertexStream3::SetPerPrimitive(vcTVertexAttribute3* Attribute) { Bind(nullptr, 0, Attribute, false, false); }

void vcTVertexStream3::SetPerPrimitive(const void* Buffer, int32_t Stride, vcTVertexAttribute3* Attribute)
{
    Bind(Buffer, Stride, Attribute, true, false);
}

void vcTVertexStream3::Clear(int32_t SourceIndex)
{
    // The other fields stay, but Draw tests Bound before it looks at them.
    if (SourceIndex >= 0 && SourceIndex < 2)
        Sources[SourceIndex].Bound = false;
}

namespace {

// One draw's view of the stream.
struct TDraw {
    const vcTVertexSource3* Position;
    const vcTVertexSource3* ColorSource;
    vcTVertexAttribute3* Pos;
    // Limits the message to one per draw, however many indices are out of range.
    bool Reported = false;

    void Report()
    {
        if (!Reported)
            vcDebugOutput("Vertex index out of range");
        Reported = true;
    }

    // The position entry of vertex number N (-1 when out of range).
    int64_t PositionIndex(int64_t N)
    {
        int64_t i = N;
        if (Position->Indexed && Position->IndexBuffer) {
            // Stride 2 means 16-bit indices, and other strides mean 32-bit ones. The array's
            // length is not known here, so it must cover every vertex number of the draw. Widening
            // to 64 bits keeps a large unsigned index positive, and the range check then rejects
            // it.
            i = Position->IndexStride == 2 ? int64_t(static_cast<const uint16_t*>(Position->IndexBuffer)[N])
                                           : int64_t(static_cast<const uint32_t*>(Position->IndexBuffer)[N]);
        }
        if (i < 0 || i >= Pos->DataCount) {
            Report();
            return -1;
        }
        return i;
    }

    // The colour of corner K of primitive I with Corners corners.
    bool Color(int64_t I, int32_t K, int32_t Corners, uint32_t& Out)
    {
        if (!ColorSource->Bound || !ColorSource->Attribute) {
            Out = vcCurrentState.Color;
            return true;
        }
        // For corner 1 of triangle 2, a per-vertex binding takes entry 3 * 2 + 1 = 7, a
        // per-primitive one entry 2.
        int64_t n = ColorSource->PerVertex ? Corners * I + K : I;
        if (ColorSource->Indexed && ColorSource->IndexBuffer)
            n = static_cast<const uint8_t*>(ColorSource->IndexBuffer)[n];
        if (n < 0 || n >= ColorSource->Attribute->DataCount) {
            Report();
            return false;
        }
        Out = ColorSource->Attribute->PackedColor(int32_t(n));
        return true;
    }

    // The clip vertex of position entry P, transformed again in double
    // precision.
    vcTClipVertex3 ClipVertex(int64_t P, uint32_t Color, bool Texture)
    {
        const vcTMatrix4& m = vcTransforms3.Combined;
        // Starts from the source data because the cached W array may already hold 1/W.
        double x = Pos->DataOffset[ArrayX][P], y = Pos->DataOffset[ArrayY][P], z = Pos->DataOffset[ArrayZ][P];
        vcTClipVertex3 v;
        v.X = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
        v.Y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
        v.Z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
        v.W = m[3][0] * x + m[3][1] * y + m[3][2] * z + m[3][3];
        v.Color = Color;
        // Lines pass Texture as false and so get zero coordinates.
        bool uv = Texture && Pos->Format == vcvsPos3Tex2s;
        v.S = uv ? Pos->DataOffset[ArrayU][P] : 0;
        v.T = uv ? Pos->DataOffset[ArrayV][P] : 0;
        v.R = 0;
        v.Q = 1;
        return v;
    }
};

}  // namespace

void vcTVertexStream3::Draw(vcTVertexAttributeElementSet3 ElementSet, int32_t Index, int32_t Count)
{
    // Lives until the end of Draw, so it spans both the transformation and the rasterizing.
    vcTFloatControlScope control(vcStreamFloatControl);
    const vcTVertexSource3& position = Sources[0];
    if (!position.Bound || !position.Attribute) {
        vcDebugOutput("Position source not bound");
        return;
    }
    vcSWLoadTargetRegisters();
    // 3D batches note what they may write as a whole.
    if (vcSWNotingWrites())
        vcSWNoteWriteRect();
    vcTVertexAttribute3* pos = position.Attribute;
    // Must be set before the first GetPos3Tex2 call, as it tells GetEntry what to copy.
    pos->L1CacheIdR = ElementSet;
    pos->Process(ElementSet);
    IndexF = Index;
    // Index and Count are in primitives, and the range includes both ends. Index 10 with Count 5
    // runs from 10 to 14, which for triangles means vertices 30 to 44. A Count of 0 puts IndexL
    // below IndexF, and no loop runs.
    IndexL = Index + Count - 1;
    TDraw d{&position, &Sources[1], pos};
    const uint8_t* outcodes = pos->Outcodes;
    const bool texture = ElementSet & vcaeWUV;
    if (Primitive == vcpmPoints3) {
        for (int64_t i = IndexF; i <= IndexL; ++i) {
            int64_t p = d.PositionIndex(i);
            uint32_t color;
            // A point is either wholly inside or dropped, so it never needs the clipper. The test
            // for -1 comes first because p is then used as an array index.
            if (p < 0 || outcodes[p] != 0 || !d.Color(i, 0, 1, color))
                continue;
            pos->GetPos3Tex2a(int32_t(p));
            vcSWScreen3[0].Color = color;
            vcSWPlotPoint(vcSWScreen3[0]);
        }
    } else if (Primitive == vcpmLines3) {
        for (int64_t i = IndexF; i <= IndexL; ++i) {
            int64_t a = d.PositionIndex(2 * i), b = d.PositionIndex(2 * i + 1);
            uint32_t ca, cb;
            // A common bit means both ends lie beyond the same plane. Codes 1 and 3 share bit 1
            // and the line is dropped; codes 1 and 2 share none and go on to the clipper.
            if (a < 0 || b < 0 || (outcodes[a] & outcodes[b]) != 0 || !d.Color(i, 0, 2, ca) || !d.Color(i, 1, 2, cb))
                continue;
            if ((outcodes[a] | outcodes[b]) == 0) {
                // Both ends are inside, so the cached screen values can be used as they are.
                pos->GetPos3Tex2b(int32_t(a), int32_t(b));
                vcSWScreen3[0].Color = ca;
                vcSWScreen3[1].Color = cb;
                if (vcRasterFrame.LineStippling)
                    vcSWRasterLineStippled(vcSWScreen3[0], vcSWScreen3[1]);
                else
                    vcSWRasterLine(vcSWScreen3[0], vcSWScreen3[1]);
                continue;
            }
            vcTClipVertex3* p = vcClip3.Polygon();
            p[0] = d.ClipVertex(a, ca, false);
            p[1] = d.ClipVertex(b, cb, false);
            if (vcSWClipLine3())
                vcSWRasterLine3();
        }
    } else if (Primitive == vcpmTriangles3) {
        for (int64_t i = IndexF; i <= IndexL; ++i) {
            int64_t a = d.PositionIndex(3 * i), b = d.PositionIndex(3 * i + 1), c = d.PositionIndex(3 * i + 2);
            // Has to precede the outcode lookup, since -1 is no valid array index.
            if (a < 0 || b < 0 || c < 0)
                continue;
            uint8_t oa = outcodes[a], ob = outcodes[b], oc = outcodes[c];
            if ((oa & ob & oc) != 0)
                continue;
            uint32_t ca, cb, cc;
            // Colours are looked up only for triangles that may be visible, so a bad colour index
            // of a dropped triangle is not reported.
            if (!d.Color(i, 0, 3, ca) || !d.Color(i, 1, 3, cb) || !d.Color(i, 2, 3, cc))
                continue;
            if ((oa | ob | oc) == 0) {
                pos->GetPos3Tex2c(int32_t(a), int32_t(b), int32_t(c));
                vcSWScreen3[0].Color = ca;
                vcSWScreen3[1].Color = cb;
                vcSWScreen3[2].Color = cc;
                // Takes its corners from slots 0 to 2, so coordinates and colours must both be in
                // place.
                vcSWRasterTriangleCulled3();
                continue;
            }
            vcClip3.Current = 0;
            vcTClipVertex3* p = vcClip3.Polygon();
            p[0] = d.ClipVertex(a, ca, texture);
            p[1] = d.ClipVertex(b, cb, texture);
            p[2] = d.ClipVertex(c, cc, texture);
            // The clipper changes this count, so it is set again for every triangle.
            vcClip3.Count = 3;
            if (!vcSWClipPolygon3())
                continue;
            // Splits the clipped polygon into a fan around vertex 0: five vertices give the
            // triangles 0 1 2, 0 2 3 and 0 3 4.
            for (int32_t g = 1; g + 1 < vcClip3.Count; ++g)
                vcSWRasterTriangle3(0, g, g + 1);
        }
    }
}

}  // namespace polyra
