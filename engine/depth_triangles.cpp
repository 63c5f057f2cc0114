#include "engine/depth_triangles.h"

#include "engine/current_state.h"
#include "engine/pixel_combiners.h"
#include "engine/texture_sampling.h"
#include "engine/triangle_filling.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace polyra {

namespace {

enum class TKind { Flat, Shaded, Textured, ShadedTextured };

constexpr int32_t ChannelMax = 65280;

struct TEdge {
    int64_t X;
    int32_t Z;
    int32_t C[4];  // A, R, G, B in 8.8
    float F[4];    // RHW, UW, VW, RW
    int64_t DX;
    int32_t DZ;
    int32_t DC[4];
    float DF[4];
};

struct TSide {
    int64_t X;
    int32_t Z;
    int32_t C[4];
    float F[4];
};

struct TSpanRow {
    TSide Side[2];
};

// Indexed by the row's distance from the triangle's first row.
std::vector<TSpanRow> SpanTable;

int32_t Channel(uint32_t Color, int32_t K) { return int32_t((Color >> (24 - 8 * K)) & 255); }

void Attributes(const vcTScreenVertex& V, float (&F)[4])
{
    F[0] = V.RHW;
    F[1] = V.UW;
    F[2] = V.VW;
    F[3] = V.RW;
}

template <TKind Kind>
void SetUpEdge(TEdge& E, const vcTScreenVertex& A, const vcTScreenVertex& B)
{
    constexpr bool shaded = Kind == TKind::Shaded || Kind == TKind::ShadedTextured;
    constexpr bool textured = Kind == TKind::Textured || Kind == TKind::ShadedTextured;
    int64_t dy = int64_t(B.YF) - A.YF;
    int64_t p = (-int64_t(A.YF)) & 15;
    E.DX = dy ? (int64_t(B.XF - int64_t(A.XF)) << 16) / dy : 0;
    E.DZ = dy ? int32_t(((int64_t(B.ZF) - A.ZF) << 4) / dy) : 0;
    E.X = int64_t(A.XF) * 4096 + (p * E.DX) / 16;
    E.Z = int32_t(A.ZF + (p * E.DZ) / 16);
    if constexpr (shaded) {
        for (int32_t k = 0; k < 4; ++k) {
            int32_t c1 = Channel(A.Color, k), c2 = Channel(B.Color, k);
            E.DC[k] = dy ? int32_t(int64_t(c2 - c1) * 4096 / dy) : 0;
            E.C[k] = int32_t(c1 * 256 + (p * E.DC[k]) / 16);
        }
    }
    if constexpr (textured) {
        float fa[4], fb[4];
        Attributes(A, fa);
        Attributes(B, fb);
        float factor = dy ? static_cast<float>(16.0 / double(dy)) : 0.0f;
        for (int32_t k = 0; k < 4; ++k) {
            E.DF[k] = dy ? (fb[k] - fa[k]) * factor : 0.0f;
            E.F[k] = fa[k] + E.DF[k] * (static_cast<float>(p) / 16.0f);
        }
    }
}

template <TKind Kind>
void Walk(TEdge& E, int32_t Side, int32_t First, int32_t Last, int32_t Top)
{
    constexpr bool shaded = Kind == TKind::Shaded || Kind == TKind::ShadedTextured;
    constexpr bool textured = Kind == TKind::Textured || Kind == TKind::ShadedTextured;
    for (int32_t y = First; y < Last; ++y) {
        TSide& s = SpanTable[size_t(y - Top)].Side[Side];
        s.X = E.X;
        s.Z = E.Z;
        E.X += E.DX;
        E.Z += E.DZ;
        if constexpr (shaded) {
            for (int32_t k = 0; k < 4; ++k) {
                s.C[k] = E.C[k];
                E.C[k] = std::clamp(E.C[k] + E.DC[k], 0, ChannelMax);
            }
        }
        if constexpr (textured) {
            for (int32_t k = 0; k < 4; ++k) {
                s.F[k] = E.F[k];
                E.F[k] += E.DF[k];
            }
        }
    }
}

uint32_t Pack(const int32_t (&C)[4])
{
    return (uint32_t(C[0] & 0xFF00) << 16) | (uint32_t(C[1] & 0xFF00) << 8) | uint32_t(C[2] & 0xFF00) |
           (uint32_t(C[3]) >> 8);
}

uint32_t Modulate(uint32_t S, uint32_t C)
{
    uint32_t r = 0;
    for (int32_t k = 0; k < 32; k += 8)
        r |= ((((S >> k) & 255) * ((C >> k) & 255)) >> 8) << k;
    return r;
}

// The texel at flat index K of the level, K + 1 past the last texel being
// the first (the copy the spare row holds).
uint32_t TexelAt(const vcTSamplerRegisters& T, int64_t K)
{
    int64_t n = int64_t(T.Width) * T.Height;
    if (K >= n)
        K -= n;
    int64_t row = K / T.Width, column = K - row * T.Width;
    return reinterpret_cast<const uint32_t*>(T.Texels + row * T.RowBytes)[column];
}

uint32_t TexelRC(const vcTSamplerRegisters& T, int64_t Row, int64_t Column)
{
    return reinterpret_cast<const uint32_t*>(T.Texels + Row * T.RowBytes)[Column];
}

uint32_t WeightedTexels(uint32_t T00, uint32_t T10, uint32_t T01, uint32_t T11, int32_t Fu, int32_t Fv)
{
    const std::array<uint64_t, 4>& w = vcSWBilinearWeights()[size_t(Fv * 16 + Fu)];
    const uint32_t texels[4] = {T00, T10, T01, T11};
    const uint32_t weights[4] = {uint32_t(w[0] & 0xFFFF), uint32_t(w[1] & 0xFFFF), uint32_t(w[2] & 0xFFFF),
                                 uint32_t(w[3] & 0xFFFF)};
    return sampling::Weighted(texels, weights);
}

// The textured filler's sample: nearest with border colours, or bilinear
// with wrapping; conversions by the current rounding mode.
uint32_t SampleTextured(const vcTSamplerRegisters& T, float U, float V)
{
    const vcTCurrentState& s = vcCurrentState;
    if (s.TextureMagFilter == 0) {
        int64_t i = std::lrint(U * float(T.Width - 1)), j = std::lrint(V * float(T.Height - 1));
        if (i < 0 || j < 0)
            return s.TextureBorderLoColor;
        if (i > T.Width - 1 || j > T.Height - 1)
            return s.TextureBorderHiColor;
        return TexelRC(T, j, i);
    }
    int64_t u = std::lrint(U * 16.0f * float(T.Width - 1)), v = std::lrint(V * 16.0f * float(T.Height - 1));
    int32_t fu = int32_t(u & 15), fv = int32_t(v & 15);
    int64_t i = int64_t(uint64_t(u) >> 4) & (T.Width - 1), j = int64_t(uint64_t(v) >> 4) & (T.Height - 1);
    int64_t mask = int64_t(T.Width) * T.Height - 1;
    int64_t k = j * T.Width + i, k2 = (k + T.Width) & mask;
    return WeightedTexels(TexelAt(T, k), TexelAt(T, k + 1), TexelAt(T, k2), TexelAt(T, k2 + 1), fu, fv);
}

// The shaded-textured filler's sample: white outside 0..1, else nearest or
// bilinear, both wrapping.
uint32_t SampleShadedTextured(const vcTSamplerRegisters& T, float U, float V)
{
    if (U < 0 || U > 1 || V < 0 || V > 1)
        return 0xFFFFFFFFu;
    int64_t wm = T.Width - 1, hm = T.Height - 1;
    if (vcCurrentState.TextureMagFilter == 0) {
        int64_t i = int64_t(std::floor(U * float(wm))) & wm, j = int64_t(std::floor(V * float(hm))) & hm;
        return TexelRC(T, j, i);
    }
    int64_t u = int64_t(std::floor(U * 16.0f * float(wm))), v = int64_t(std::floor(V * 16.0f * float(hm)));
    int32_t fu = int32_t(u & 15), fv = int32_t(v & 15);
    int64_t i = u >> 4, j = v >> 4;
    int64_t i0 = i & wm, i1 = (i + 1) & wm, j0 = j & hm, j1 = (j + 1) & hm;
    return WeightedTexels(TexelRC(T, j0, i0), TexelRC(T, j0, i1), TexelRC(T, j1, i0), TexelRC(T, j1, i1), fu, fv);
}

template <TKind Kind, bool Direct>
void FillSpans(int32_t RT, int32_t RB, int32_t RM, uint32_t FlatColor)
{
    constexpr bool shaded = Kind == TKind::Shaded || Kind == TKind::ShadedTextured;
    constexpr bool textured = Kind == TKind::Textured || Kind == TKind::ShadedTextured;
    const vcTRasterFrame& f = vcRasterFrame;
    const vcTCurrentState& st = vcCurrentState;
    const bool hasDepth = f.DepthDelta != 0;
    const bool depthRead = hasDepth && st.DepthBufferRead, depthWrite = hasDepth && st.DepthBufferWrite;
    const bool alphaTest = st.AlphaTest;
    const int32_t offset = static_cast<int32_t>(f.DepthOffset);
    const vcTSamplerRegisters& tex = f.Sampler;
    if (textured && (!tex.Texels || tex.Width <= 0 || tex.Height <= 0))
        return;

    // Horizontal gradients from one row.
    const TSpanRow& g = SpanTable[size_t(std::min(RM, RB - 1) - RT)];
    int64_t dx = (g.Side[1].X >> 12) - (g.Side[0].X >> 12);
    int32_t dzdx = 0, dcdx[4] = {0, 0, 0, 0};
    float dfdx[4] = {0, 0, 0, 0};
    if (dx != 0) {
        dzdx = int32_t((int64_t(g.Side[1].Z - int64_t(g.Side[0].Z)) << 4) / dx);
        if constexpr (shaded)
            for (int32_t k = 0; k < 4; ++k)
                dcdx[k] = int32_t((int64_t(g.Side[1].C[k] - g.Side[0].C[k]) << 4) / dx);
        if constexpr (textured)
            for (int32_t k = 0; k < 4; ++k)
                dfdx[k] = static_cast<float>(double(g.Side[1].F[k] - g.Side[0].F[k]) * 16 / double(dx));
    }

    const vcTRectanglei& w = f.WriteRect;
    int32_t first = std::max(RT, w.Top), last = std::min(RB - 1, w.Bottom);
    for (int32_t y = first; y <= last; ++y) {
        const TSpanRow& row = SpanTable[size_t(y - RT)];
        int64_t xl = row.Side[0].X >> 12, xr = row.Side[1].X >> 12;
        int64_t c0 = (xl + 15) >> 4, c1 = ((xr + 15) >> 4) - 1;
        int64_t a = std::max<int64_t>(c0, w.Left), b = std::min<int64_t>(c1, w.Right);
        if (a > b)
            continue;
        int64_t q = (-xl) & 15, skip = a - c0;
        int64_t z = row.Side[0].Z + (q * dzdx) / 16 + offset + skip * dzdx;
        int32_t c[4];
        float fv[4];
        if constexpr (shaded)
            for (int32_t k = 0; k < 4; ++k)
                c[k] = int32_t(row.Side[0].C[k] + (q * dcdx[k]) / 16 + skip * dcdx[k]);
        if constexpr (textured)
            for (int32_t k = 0; k < 4; ++k)
                fv[k] = row.Side[0].F[k] + dfdx[k] * (static_cast<float>(q) / 16.0f) + dfdx[k] * float(skip);
        uint32_t* pixel = reinterpret_cast<uint32_t*>(f.PixelBase + y * f.Pitch + 4 * a);
        for (int64_t x = a; x <= b; ++x, ++pixel) {
            bool draw = true;
            uint32_t color = FlatColor;
            if constexpr (Kind == TKind::Shaded) {
                if (alphaTest && !vcSWAlphaTestPasses(uint32_t((c[0] >> 8) & 255) << 24)) {
                    draw = false;
                } else {
                    for (int32_t k = 0; k < 4; ++k)
                        c[k] = std::clamp(c[k], 0, ChannelMax);
                    color = Pack(c);
                }
            } else if constexpr (Kind == TKind::Textured) {
                float r = 1.0f / fv[0];
                color = Modulate(SampleTextured(tex, fv[1] * r, fv[2] * r), FlatColor);
                draw = !alphaTest || vcSWAlphaTestPasses(color);
            } else if constexpr (Kind == TKind::ShadedTextured) {
                for (int32_t k = 0; k < 4; ++k)
                    c[k] = std::clamp(c[k], 0, ChannelMax);
                float r = 1.0f / fv[0];
                color = Modulate(SampleShadedTextured(tex, fv[1] * r, fv[2] * r), Pack(c));
                draw = !alphaTest || vcSWAlphaTestPasses(color);
            }
            if (draw) {
                uint32_t* depth = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixel) + f.DepthDelta);
                int64_t stored = depthRead ? int64_t(*depth) : 0x7FFFFFFF;
                if (int64_t(int32_t(z)) <= stored) {
                    if constexpr (Direct)
                        *pixel = color;
                    else
                        f.SurfaceCombiner(pixel, color, 255);
                    if (depthWrite)
                        *depth = uint32_t(int32_t(z));
                }
            }
            z += dzdx;
            if constexpr (shaded)
                for (int32_t k = 0; k < 4; ++k)
                    c[k] += dcdx[k];
            if constexpr (textured)
                for (int32_t k = 0; k < 4; ++k)
                    fv[k] += dfdx[k];
        }
    }
    vcSWEndPixelOps();
}

template <TKind Kind>
void FillTriangle(const vcTScreenVertex& V0, const vcTScreenVertex& V1, const vcTScreenVertex& V2)
{
    constexpr bool textured = Kind == TKind::Textured || Kind == TKind::ShadedTextured;
    const vcTRasterFrame& f = vcRasterFrame;
    if (!f.PixelBase || !f.SurfaceCombiner)
        return;
    uint32_t flat = V0.Color;
    if (Kind == TKind::Flat && vcCurrentState.AlphaTest && !vcSWAlphaTestPasses(flat))
        return;
    if (textured && f.Texturing && vcCurrentState.TextureMagFilter != vcCurrentState.TextureMinFilter) {
        const float uv0[2] = {V0.UW, V0.VW}, uv1[2] = {V1.UW, V1.VW}, uv2[2] = {V2.UW, V2.VW};
        vcSWChooseTextureLevel3(vcVector2i(V0.XF, V0.YF), vcVector2i(V1.XF, V1.YF), vcVector2i(V2.XF, V2.YF), uv0,
                                uv1, uv2, V0.RHW);
    }
    // Top, Mid, Bot and the side of Mid.
    const vcTScreenVertex *top, *mid, *bot;
    int32_t s;
    int32_t y0 = V0.YF, y1 = V1.YF, y2 = V2.YF;
    if (y1 < y0) {
        if (y2 < y1) {
            top = &V2, mid = &V1, bot = &V0, s = 1;
        } else if (y2 < y0) {
            top = &V1, mid = &V2, bot = &V0, s = 0;
        } else {
            top = &V1, mid = &V0, bot = &V2, s = 1;
        }
    } else if (y2 >= y1) {
        top = &V0, mid = &V1, bot = &V2, s = 0;
    } else if (y2 < y0) {
        top = &V2, mid = &V0, bot = &V1, s = 0;
    } else {
        top = &V0, mid = &V2, bot = &V1, s = 1;
    }
    int32_t rT = (top->YF + 15) >> 4, rM = (mid->YF + 15) >> 4, rB = (bot->YF + 15) >> 4;
    if (rT >= rB)
        return;
    if (SpanTable.size() < size_t(rB - rT))
        SpanTable.resize(size_t(rB - rT));
    TEdge e0, e1, e2;
    SetUpEdge<Kind>(e0, *top, *mid);
    SetUpEdge<Kind>(e1, *mid, *bot);
    SetUpEdge<Kind>(e2, *top, *bot);
    Walk<Kind>(e0, s, rT, rM, rT);
    Walk<Kind>(e1, s, rM, rB, rT);
    Walk<Kind>(e2, 1 - s, rT, rB, rT);
    if (f.SurfaceCombiner == vcSWSurfaceCombiners[1].Pixel)
        FillSpans<Kind, true>(rT, rB, rM, flat);
    else
        FillSpans<Kind, false>(rT, rB, rM, flat);
}

}  // namespace

void vcSWFillTriangleFlatZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1, const vcTScreenVertex& V2)
{
    FillTriangle<TKind::Flat>(V0, V1, V2);
}

void vcSWFillTriangleShadedZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1, const vcTScreenVertex& V2)
{
    FillTriangle<TKind::Shaded>(V0, V1, V2);
}

void vcSWFillTriangleTexturedZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1, const vcTScreenVertex& V2)
{
    FillTriangle<TKind::Textured>(V0, V1, V2);
}

void vcSWFillTriangleShadedTexturedZ(const vcTScreenVertex& V0, const vcTScreenVertex& V1,
                                     const vcTScreenVertex& V2)
{
    FillTriangle<TKind::ShadedTextured>(V0, V1, V2);
}

int32_t vcSWDepthSpanRows() { return int32_t(SpanTable.size()); }

}  // namespace polyra
