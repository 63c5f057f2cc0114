#include "engine/primitive_assemblers.h"

#include "engine/current_state.h"
#include "engine/line_rasterizer.h"
#include "engine/pixel_combiners.h"
#include "engine/points.h"
#include "engine/raster_frame.h"
#include "engine/triangle_filling.h"
#include "engine/write_spans.h"

#include <cstring>

namespace polyra {

[[gnu::tls_model("initial-exec")]] thread_local constinit vcTAssemblerRegisters vcSWAssembler;

namespace {

enum TLineMode { ModeLines, ModeStrip, ModeLoop };
enum TKind { KindFlat, KindGradient, KindTextured };

// The outcode accumulators and the validity of one primitive.
struct TCodes {
    uint8_t And = 0xFF;
    uint8_t Or = 0;
    bool Bad = false;
};

inline vcTVector2i Read(const uint8_t* P)
{
    vcTVector2i v;
    std::memcpy(&v, P, sizeof v);
    return v;
}

// The outcode of a vertex, its position read only when its primitive is
// drawn: most of a zoomed-in view's primitives are not. The index of an
// indexed vertex (0 in place).
template <vcTFetch F>
inline uint32_t FetchCode(const uint8_t* Source, const uint8_t* Outcode, TCodes& C)
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    uint8_t code;
    uint32_t i = 0;
    if constexpr (F == vcTFetch::Direct) {
        code = *Outcode;
    } else {
        i = vcSWReadIndex<F>(Source);
        if (i >= a.PositionLimit) {
            C.Bad = true;
            return 0;
        }
        code = a.Outcodes[i];
    }
    C.And &= code;
    C.Or |= code;
    return i;
}

// The position of the vertex at Source (in place) or of index Index.
template <vcTFetch F>
inline vcTVector2i PositionOf(const uint8_t* Source, uint32_t Index)
{
    if constexpr (F == vcTFetch::Direct)
        return Read(Source);
    else
        return vcSWAssembler.PositionArray[Index];
}

// The primitive colour of primitive number Index; false for a bad index.
[[gnu::always_inline]] inline bool FetchColor(const uint8_t*& Source, int64_t Index)
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    vcTRasterFrame& f = vcRasterFrame;
    bool good = true;
    if (a.ColorFetch == vcTFetch::Direct) {
        if (a.ColorStep != 0 && Index >= a.ColorLimit)
            f.PrimitiveColor = vcCurrentState.Color;
        else
            std::memcpy(&f.PrimitiveColor, Source, 4);
    } else {
        uint32_t i = vcSWReadIndex(a.ColorFetch, Source);
        if (i < a.ColorLimit)
            std::memcpy(&f.PrimitiveColor, a.ColorArray + int64_t(i) * a.ColorArrayStride, 4);
        else
            good = false;
    }
    Source += a.ColorStep;
    return good;
}

// The colours of the primitives in turn. A primitive not drawn has only its
// colour index checked; the colour of the last good one is read by Finish
// all the same, so that the primitive colour is left as if every colour had
// been read.
class TColors {
public:
    explicit TColors(const uint8_t* Source) : First(Source), Source(Source) {}
    bool Fetch(int64_t Index)
    {
        const bool good = FetchColor(Source, Index);
        if (good)
            Pending = -1;
        return good;
    }
    bool Skip(int64_t Index)
    {
        const vcTAssemblerRegisters& a = vcSWAssembler;
        const bool good = a.ColorFetch == vcTFetch::Direct || vcSWReadIndex(a.ColorFetch, Source) < a.ColorLimit;
        if (good)
            Pending = Index;
        Source += a.ColorStep;
        return good;
    }
    void Finish()
    {
        if (Pending >= 0) {
            const uint8_t* at = First + Pending * vcSWAssembler.ColorStep;
            FetchColor(at, Pending);
        }
    }

private:
    const uint8_t* First;
    const uint8_t* Source;
    int64_t Pending = -1;  // the last good colour not read, if any
};

// One coordinate element (Size 4: U, 8: U and V) of the next vertex.
bool FetchCoord(const uint8_t*& Source, int32_t Size, vcTVector2i& T)
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    const uint8_t* p = Source;
    Source += a.CoordStep;
    if (a.CoordFetch != vcTFetch::Direct) {
        uint32_t i = vcSWReadIndex(a.CoordFetch, p);
        if (i >= a.CoordLimit)
            return false;
        p = a.CoordArray + int64_t(i) * Size;
    }
    T.Y = 0;
    std::memcpy(&T, p, size_t(Size));
    return true;
}

void Finish(bool Bad)
{
    if (Bad)
        vcSWAssembler.BadIndex = true;
    vcSWEndPixelOps();
}

template <vcTFetch F>
void Points()
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    const uint8_t* src = a.PositionSource + a.First * a.PositionStep;
    const uint8_t* oc = a.Outcodes + a.First * a.OutcodeStep;
    bool bad = false;
    TColors colors(a.ColorSource);
    const bool noting = vcSWNotingWrites();
    int64_t prim = 0;
    for (int64_t n = int64_t(a.Count) - 1; n >= 0; --n, ++prim) {
        TCodes c;
        const uint8_t* at = src;
        const uint32_t v = FetchCode<F>(src, oc, c);
        src += a.PositionStep;
        oc += a.OutcodeStep;
        if (c.Bad || c.Or != 0) {
            bad |= c.Bad | !colors.Skip(prim);
            continue;
        }
        if (!colors.Fetch(prim)) {
            bad = true;
            continue;
        }
        const vcTVector2i p = PositionOf<F>(at, v);
        if (noting)
            vcSWNotePoint(p);
        vcSWPlotPoint2(p);
    }
    colors.Finish();
    Finish(bad);
}

template <int Mode, bool Stippled, vcTFetch F>
void Lines()
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    const uint8_t* src = a.PositionSource + a.First * a.PositionStep;
    const uint8_t* oc = a.Outcodes + a.First * a.OutcodeStep;
    const uint8_t* const loopSrc = src;
    const uint8_t* const loopOc = oc;
    bool bad = false;
    TColors colors(a.ColorSource);
    const bool noting = vcSWNotingWrites();
    int64_t prim = 0;
    for (int64_t n = int64_t(a.Count) - (Mode == ModeLoop ? 1 : 2); n >= 0; n -= Mode == ModeLines ? 2 : 1, ++prim) {
        TCodes c;
        const uint8_t* const uAt = src;
        const uint32_t u = FetchCode<F>(src, oc, c);
        src += a.PositionStep;
        oc += a.OutcodeStep;
        const uint8_t* vAt = src;
        uint32_t v;
        if (Mode == ModeLoop && n == 0) {
            vAt = loopSrc;
            v = FetchCode<F>(loopSrc, loopOc, c);
        } else {
            v = FetchCode<F>(src, oc, c);
            if (Mode == ModeLines) {
                src += a.PositionStep;
                oc += a.OutcodeStep;
            }
        }
        // Lines wholly outside draw nothing, unless they carry the
        // pattern along, which needs no colour either.
        if (c.Bad || (!Stippled && c.And != 0)) {
            bad |= c.Bad | !colors.Skip(prim);
            continue;
        }
        if (!colors.Fetch(prim)) {
            bad = true;
            continue;
        }
        const vcTVector2i p = PositionOf<F>(uAt, u), q = PositionOf<F>(vAt, v);
        if (noting)
            vcSWNoteLine(p, q);
        if constexpr (Mode == ModeStrip && F == vcTFetch::Direct) {
            // The next segment's pixels are on their way while this one is drawn.
            if (n >= 1 && (*oc | *(oc + a.OutcodeStep)) == 0)
                vcSWPrefetchLine2(q, Read(src + a.PositionStep));
        }
        if constexpr (Stippled) {
            // Lines outside still carry the pattern along.
            if (c.And != 0 || c.Or != 0)
                vcSWRasterLine2StippledClipped(p, q, c.And != 0);
            else
                vcSWRasterLine2Stippled(p, q);
        } else if ((c.Or & vcSWClipBits) == 0) {
            vcSWRasterLine2Direct(p, q);
        } else {
            vcSWRasterLine2Clipped(p, q);
        }
    }
    colors.Finish();
    Finish(bad);
}

template <int N, int Kind>
void Draw(const vcTVector2i (&P)[4], const vcTVector2i (&T)[4], bool Clipped)
{
    if constexpr (N == 3 && Kind == KindFlat)
        (Clipped ? vcSWFillTriangleFlatClipped : vcSWFillTriangleFlat)(P[0], P[1], P[2]);
    else if constexpr (N == 4 && Kind == KindFlat)
        (Clipped ? vcSWFillQuadFlatClipped : vcSWFillQuadFlat)(P[0], P[1], P[2], P[3]);
    else if constexpr (N == 3 && Kind == KindGradient)
        (Clipped ? vcSWFillTriangleGradientClipped : vcSWFillTriangleGradient)(P[0], P[1], P[2], T[0].X, T[1].X,
                                                                               T[2].X);
    else if constexpr (N == 4 && Kind == KindGradient)
        (Clipped ? vcSWFillQuadGradientClipped : vcSWFillQuadGradient)(P[0], P[1], P[2], P[3], T[0].X, T[1].X,
                                                                       T[2].X, T[3].X);
    else if constexpr (N == 3)
        (Clipped ? vcSWFillTriangleTexturedClipped : vcSWFillTriangleTextured)(P[0], P[1], P[2], T[0], T[1], T[2]);
    else
        (Clipped ? vcSWFillQuadTexturedClipped : vcSWFillQuadTextured)(P[0], P[1], P[2], P[3], T[0], T[1], T[2],
                                                                       T[3]);
}

template <int N, int Kind, vcTFetch F>
void Polygons()
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    const uint8_t* src = a.PositionSource + a.First * a.PositionStep;
    const uint8_t* oc = a.Outcodes + a.First * a.OutcodeStep;
    const uint8_t* coord = Kind == KindFlat ? nullptr : a.CoordSource + a.First * a.CoordStep;
    constexpr int32_t size = Kind == KindGradient ? 4 : 8;
    bool bad = false;
    TColors colors(a.ColorSource);
    const bool noting = vcSWNotingWrites();
    int64_t prim = 0;
    for (int64_t n = int64_t(a.Count) - N; n >= 0; n -= N, ++prim) {
        TCodes c;
        const uint8_t* const first = src;
        uint32_t v[4];
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) {
            v[i] = FetchCode<F>(src, oc, c);
            src += a.PositionStep;
            oc += a.OutcodeStep;
        }
        if (c.Bad || c.And != 0) {
            if constexpr (Kind != KindFlat)
                coord += N * a.CoordStep;
            bad |= c.Bad | !colors.Skip(prim);
            continue;
        }
        if (!colors.Fetch(prim)) {
            if constexpr (Kind != KindFlat)
                coord += N * a.CoordStep;
            bad = true;
            continue;
        }
        vcTVector2i p[4], t[4] = {};
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i)
            p[i] = PositionOf<F>(first + i * a.PositionStep, v[i]);
        if constexpr (Kind != KindFlat) {
            bool good = true;
            for (int i = 0; i < N; ++i)
                good &= FetchCoord(coord, size, t[i]);
            if (!good) {
                bad = true;
                continue;
            }
        }
        if (noting)
            vcSWNotePolygon(p, N);
        Draw<N, Kind>(p, t, (c.Or & vcSWClipBits) != 0);
    }
    colors.Finish();
    Finish(bad);
}

// One assembler loop per index width.
template <template <vcTFetch> class A>
void ByFetch()
{
    switch (vcSWAssembler.PositionFetch) {
    case vcTFetch::Direct: A<vcTFetch::Direct>::Run(); break;
    case vcTFetch::Indexed8: A<vcTFetch::Indexed8>::Run(); break;
    case vcTFetch::Indexed16: A<vcTFetch::Indexed16>::Run(); break;
    case vcTFetch::Indexed32: A<vcTFetch::Indexed32>::Run(); break;
    }
}

template <vcTFetch F>
struct TPoints {
    static void Run() { Points<F>(); }
};

template <int Mode, bool Stippled>
struct TLines {
    template <vcTFetch F>
    struct With {
        static void Run() { Lines<Mode, Stippled, F>(); }
    };
};

template <int N, int Kind>
struct TPolygons {
    template <vcTFetch F>
    struct With {
        static void Run() { Polygons<N, Kind, F>(); }
    };
};

}  // namespace

void vcSWDrawPoints() { ByFetch<TPoints>(); }
void vcSWDrawLines() { ByFetch<TLines<ModeLines, false>::With>(); }
void vcSWDrawLineStrip() { ByFetch<TLines<ModeStrip, false>::With>(); }
void vcSWDrawLineLoop() { ByFetch<TLines<ModeLoop, false>::With>(); }
void vcSWDrawLinesStippled() { ByFetch<TLines<ModeLines, true>::With>(); }
void vcSWDrawLineStripStippled() { ByFetch<TLines<ModeStrip, true>::With>(); }
void vcSWDrawLineLoopStippled() { ByFetch<TLines<ModeLoop, true>::With>(); }
void vcSWDrawTriangles() { ByFetch<TPolygons<3, KindFlat>::With>(); }
void vcSWDrawTrianglesGradient() { ByFetch<TPolygons<3, KindGradient>::With>(); }
void vcSWDrawTrianglesTextured() { ByFetch<TPolygons<3, KindTextured>::With>(); }
void vcSWDrawQuads() { ByFetch<TPolygons<4, KindFlat>::With>(); }
void vcSWDrawQuadsGradient() { ByFetch<TPolygons<4, KindGradient>::With>(); }
void vcSWDrawQuadsTextured() { ByFetch<TPolygons<4, KindTextured>::With>(); }

void vcSWDrawPrimitives(int32_t Kind, int32_t Coordinates)
{
    const bool stippled = vcRasterFrame.LineStippling;
    switch (Kind) {
    case 1: vcSWDrawPoints(); break;
    case 2: stippled ? vcSWDrawLinesStippled() : vcSWDrawLines(); break;
    case 3: stippled ? vcSWDrawLineStripStippled() : vcSWDrawLineStrip(); break;
    case 4: stippled ? vcSWDrawLineLoopStippled() : vcSWDrawLineLoop(); break;
    case 5:
        Coordinates == 1 ? vcSWDrawTrianglesGradient()
                         : (Coordinates == 2 ? vcSWDrawTrianglesTextured() : vcSWDrawTriangles());
        break;
    case 6:
        Coordinates == 1 ? vcSWDrawQuadsGradient() : (Coordinates == 2 ? vcSWDrawQuadsTextured() : vcSWDrawQuads());
        break;
    default: break;
    }
}

}  // namespace polyra
