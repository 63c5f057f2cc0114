/*
 * Turns a caller's vertex array into cached, transformed positions or coordinates in two steps,
 * refilling a cache only when its state asks for it. Transform packs the data into separate
 * arrays, or points at the caller's own, and then converts these with the tables of the shared 2D
 * transform; Clip derives outcodes from the converted positions, so it must come after Transform.
 * States 0, 1 and 2 carry the control: a step runs when its own state is not 2 and its input is
 * ready. Unsupported or invalid data ends with states below 2, which callers test instead of a
 * return value.
 */
#include "engine/vertex_attribute.h"

#include "engine/current_state.h"
#include "engine/monk.h"
#include "engine/outcodes.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"

#include <cstring>

namespace polyra {

namespace {

struct TFormat {
    // ElementSize is the bytes of one coordinate, L1Words the 32-bit words of one level-1 entry,
    // and DefaultStride the bytes of a tightly packed element. Format 2, for example, has two
    // 8-byte coordinates, so 16.
    int32_t Format, Source, ElementSize, L1Words, DefaultStride;
};

constexpr TFormat Formats[] = {
    {1, 0, 4, 2, 8}, {2, 1, 8, 2, 16}, {16, 2, 0, 0, 4}, {128, 3, 4, 2, 8},
    {256, 4, 8, 2, 16}, {32, 5, 4, 1, 4}, {64, 6, 8, 1, 8},
};

// Matches the whole value, so several flags combined find nothing and give nullptr.
const TFormat* FindFormat(int32_t Format)
{
    for (const TFormat& f : Formats)
        if (f.Format == Format)
            return &f;
    return nullptr;
}

bool TwoCoordinates(int32_t Source) { return Source == 0 || Source == 1 || Source == 3 || Source == 4; }
bool IsPosition(int32_t Source) { return Source == 0 || Source == 1; }
bool Aligned16(const void* P) { return (reinterpret_cast<uintptr_t>(P) & 15) == 0; }

// Asks for at least one byte, so a zero size is still a valid request.
uint8_t* Block(int64_t Bytes) { return static_cast<uint8_t*>(MonkGetMem(uint64_t(Bytes > 0 ? Bytes : 1))); }

// Clears the caller's pointer as well, because the build steps take a null pointer as the sign to
// allocate.
void Free(uint8_t*& P)
{
    MonkFreeMem(P);
    P = nullptr;
}

}  // namespace

// A new attribute has no caches yet, so each constructor is a Reset.
vcTVertexAttribute::vcTVertexAttribute(int32_t AFormat, const void* ABuffer, int32_t ALength)
{
    Init(AFormat);
    Reset(ABuffer, ALength);
}

vcTVertexAttribute::vcTVertexAttribute(int32_t AFormat, const void* ABuffer, int32_t ADisp, int32_t AStride,
                                       int32_t ALength)
{
    Init(AFormat);
    Reset(ABuffer, ADisp, AStride, ALength);
}

vcTVertexAttribute::vcTVertexAttribute(int32_t AFormat, const void* ABuffer1, const void* ABuffer2, int32_t ALength)
{
    Init(AFormat);
    Reset(ABuffer1, ABuffer2, ALength);
}

vcTVertexAttribute::~vcTVertexAttribute() { FreeCaches(); }

// Source stays -1 for an unknown format, and this makes Transform and Clip return at once.
void vcTVertexAttribute::Init(int32_t AFormat)
{
    Format = AFormat;
    const TFormat* f = FindFormat(AFormat);
    Source = f ? f->Source : -1;
    if (!f)
        vcDebugOutput("Not supported");
}

int32_t vcTVertexAttribute::ElementSize() const
{
    const TFormat* f = FindFormat(Format);
    return f ? f->ElementSize : 0;
}

// Takes over the description of the data but leaves the caches alone. FreeCaches has to run first,
// since the old buffers were sized for the old Length.
void vcTVertexAttribute::Take(const void* ABuffer1, const void* ABuffer2, int32_t ADisp, int32_t AStride,
                              int32_t ALength, bool ASoA)
{
    SoA = ASoA;
    // Each Reset turns this off, so in-place use has to be requested again before the next
    // Transform.
    Discard = false;
    Clipped = false;
    Transformed = false;
    Buffer1 = static_cast<const uint8_t*>(ABuffer1);
    Buffer2 = static_cast<const uint8_t*>(ABuffer2);
    Disp1 = ADisp;
    Disp2 = 0;
    Stride = AStride;
    Length = ALength;
    // Separate arrays need the second pointer only for two-coordinate sources. Invalid data gets
    // Length 0, and with that no cache is built.
    if (Length < 0 || (Length > 0 && (!Buffer1 || (SoA && TwoCoordinates(Source) && !Buffer2)))) {
        vcDebugOutput("Invalid vertex attribute");
        Length = 0;
    }
}

void vcTVertexAttribute::FreeCaches()
{
    Free(OutcodeOffset);
    Free(L1CacheOffset);
    Free(OwnCopy1);
    Free(OwnCopy2);
    OutcodeState = L1CacheState = L2CacheState = 0;
    OutcodeSize = L1CacheSize = L2CacheSize = 0;
    L1CacheId = 0;
    L2CacheType = 0;
    L2CacheOffset1 = L2CacheOffset2 = nullptr;
}

void vcTVertexAttribute::Reset(const void* ABuffer, int32_t ALength)
{
    FreeCaches();
    const TFormat* f = FindFormat(Format);
    Take(ABuffer, nullptr, 0, f ? f->DefaultStride : 0, ALength, false);
}

void vcTVertexAttribute::Reset(const void* ABuffer, int32_t ADisp, int32_t AStride, int32_t ALength)
{
    FreeCaches();
    Take(ABuffer, nullptr, ADisp, AStride, ALength, false);
}

void vcTVertexAttribute::Reset(const void* ABuffer1, const void* ABuffer2, int32_t ALength)
{
    FreeCaches();
    // For separate arrays the stride is that of one coordinate; colours, with element size 0, get
    // 4.
    Take(ABuffer1, ABuffer2, 0, ElementSize() == 8 ? 8 : 4, ALength, true);
}

// Fills the packed arrays, or points at the caller's, and sets state 2 only at the end. An early
// return therefore leaves the state as it was, and BuildLevel1 then does nothing.
void vcTVertexAttribute::BuildLevel2()
{
    const int32_t size = ElementSize();
    const bool two = TwoCoordinates(Source);
    if (Source < 0 || size == 0 || Length == 0)
        return;
    // The product is taken in 64 bits: 300,000,000 doubles need 2,400,000,000 bytes, more than an
    // int32_t holds. Only the reported size is capped, not the allocation.
    const int64_t bytes = int64_t(size) * Length;
    L2CacheStride = size;
    L2CacheSize = int32_t(std::min<int64_t>(bytes, INT32_MAX));
    if (SoA) {
        const uint8_t* a = Buffer1 + Disp1;
        const uint8_t* b = two ? Buffer2 + Disp2 : nullptr;
        // Both arrays must be aligned when two are used; a single unaligned one sends both to the
        // copying branch.
        if (Discard && Aligned16(a) && (!two || Aligned16(b))) {
            L2CacheType = 2;
            L2CacheOffset1 = a;
            L2CacheOffset2 = b;
        } else {
            // A refill reuses the block from the first build, which still fits because Length
            // changes only through Reset.
            if (!OwnCopy1)
                OwnCopy1 = Block(bytes);
            std::memcpy(OwnCopy1, a, size_t(bytes));
            if (two) {
                if (!OwnCopy2)
                    OwnCopy2 = Block(bytes);
                std::memcpy(OwnCopy2, b, size_t(bytes));
            }
            L2CacheType = 1;
            L2CacheOffset1 = OwnCopy1;
            L2CacheOffset2 = two ? OwnCopy2 : nullptr;
        }
    } else {
        if (size == 8) {
            vcDebugOutput("Not supported");
            return;
        }
        if (!OwnCopy1)
            OwnCopy1 = Block(bytes);
        if (two && !OwnCopy2)
            OwnCopy2 = Block(bytes);
        const uint8_t* s = Buffer1 + Disp1;
        // With stride 8, element 3 has x at byte 24 and y at byte 28, and both land at byte 12 of
        // their own arrays. Copying through memcpy puts no alignment demand on the caller's data.
        for (int32_t i = 0; i < Length; ++i, s += Stride) {
            std::memcpy(OwnCopy1 + 4 * int64_t(i), s, 4);
            if (two)
                std::memcpy(OwnCopy2 + 4 * int64_t(i), s + 4, 4);
        }
        L2CacheType = 1;
        L2CacheOffset1 = OwnCopy1;
        L2CacheOffset2 = two ? OwnCopy2 : nullptr;
    }
    L2CacheState = 2;
}

// Converts level 2 with the current tables, but only if the buffer is new, the data was
// invalidated or the transform changed since the last run.
void vcTVertexAttribute::BuildLevel1()
{
    if (Source == 2 || Source == 3 || Source == 6) {
        vcDebugOutput("Not supported");
        return;
    }
    if (L2CacheState != 2 || Length == 0)
        return;
    const TFormat* f = FindFormat(Format);
    if (!L1CacheOffset) {
        L1CacheStride = 4 * f->L1Words;
        // One entry more: the outcodes are coded two positions at a time.
        int64_t bytes = int64_t(L1CacheStride) * (int64_t(Length) + 1);
        L1CacheOffset = Block(bytes);
        L1CacheSize = int32_t(std::min<int64_t>(bytes, INT32_MAX));
        L1CacheState = 1;
    }
    const vcTTransformState& t = vcTransforms2D;
    const bool transformation = vcCurrentState.Transformation;
    // Positions and texture coordinates follow separate generations, so a change of the texture
    // transform does not recompute positions.
    const int32_t generation = int32_t(IsPosition(Source) ? t.PositionGeneration : t.TextureGeneration);
    // The switch of the transformation changes the position tables but not
    // the generation, so it is part of what positions were computed with.
    if (L1CacheId != generation || (IsPosition(Source) && L1Transformation != transformation)) {
        L1CacheId = generation;
        L1Transformation = transformation;
        L1CacheState = 1;
    }
    if (L1CacheState != 1)
        return;
    int32_t* out = reinterpret_cast<int32_t*>(L1CacheOffset);
    const float* s1 = reinterpret_cast<const float*>(L2CacheOffset1);
    const float* s2 = reinterpret_cast<const float*>(L2CacheOffset2);
    const double* d1 = reinterpret_cast<const double*>(L2CacheOffset1);
    const double* d2 = reinterpret_cast<const double*>(L2CacheOffset2);
    switch (Source) {
    // The selector picks the converter and the table supplies its factors; single and double
    // sources have their own sets of both.
    case 0: vcSWFixConvertersS[t.PositionSelector](Length, s1, s2, out, *t.PositionTableS); break;
    case 1: vcSWFixConvertersD[t.PositionSelector](Length, d1, d2, out, *t.PositionTableD); break;
    case 4: vcSWFixConvertersD[t.TextureSelector](Length, d1, d2, out, *t.TextureTableD); break;
    default: vcSWFloatsToFixed(Length, s1, out, *t.TextureTableS); break;
    }
    // The outcodes were computed from the old positions, so Clip must run again even for the same
    // rectangle.
    if (OutcodeState == 2)
        OutcodeState = 1;
    L1CacheState = 2;
    Transformed = true;
}

void vcTVertexAttribute::Transform()
{
    if (Source < 0)
        return;
    if (L2CacheState != 2)
        BuildLevel2();
    BuildLevel1();
}

void vcTVertexAttribute::Clip(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    // State 2 also guarantees Length above 0, so the first outcode read below exists.
    if (!IsPosition(Source) || L1CacheState != 2)
        return;
    if (!OutcodeOffset) {
        // Spare bytes leave room for the entry at Length and for coding in pairs when Length is
        // odd.
        int64_t bytes = int64_t(Length) + 2;
        OutcodeOffset = Block(bytes);
        OutcodeSize = int32_t(std::min<int64_t>(bytes, INT32_MAX));
        OutcodeState = 1;
    }
    bool same = ClipRect.Left == X1 && ClipRect.Top == Y1 && ClipRect.Right == X2 && ClipRect.Bottom == Y2;
    if (OutcodeState == 2 && same)
        return;
    vcSWOutcodeRect = {X1, Y1, X2, Y2};
    vcSWComputeOutcodes2(Length, reinterpret_cast<const vcTVector2i*>(L1CacheOffset), OutcodeOffset);
    // Repeats the first outcode behind the last one. It must follow the computation, which may
    // write this byte itself when Length is odd.
    OutcodeOffset[Length] = OutcodeOffset[0];
    ClipRect = {{{X1, Y1, X2, Y2}}};
    OutcodeState = 2;
    Clipped = true;
}

// Lowers states from 2 to 1 only, so that 0 keeps meaning no buffer. Arrays used in place need no
// refill, as level 2 points at the changed data itself.
void vcTVertexAttribute::InvalidateL1Cache()
{
    if (OutcodeState == 2)
        OutcodeState = 1;
    if (L1CacheState == 2)
        L1CacheState = 1;
    // Own copies hold the old values: they are read again too.
    if (L2CacheType == 1 && L2CacheState == 2)
        L2CacheState = 1;
}

// Here arrays used in place are marked too, so the next Transform checks Discard and the alignment
// afresh.
void vcTVertexAttribute::InvalidateL2Cache()
{
    if (OutcodeState == 2)
        OutcodeState = 1;
    if (L1CacheState == 2)
        L1CacheState = 1;
    if (L2CacheState == 2)
        L2CacheState = 1;
}

}  // namespace polyra
