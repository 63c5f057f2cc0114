/*
 * Holds the state that the drawing routines share and gets it ready for a batch: the target, the
 * rectangle that may be written, the clip rectangles derived from the scissor, and lookup tables
 * built on first use. The registers are reached through vcRasterFrame, so a thread drawing a band
 * works on its own copy. A polygon is gathered in Input and clipped by passing it between Input
 * and Output; adding only appends, so Input.Count must be zeroed before the next polygon. Line
 * clipping does not use the lists.
 */
#include "engine/raster_frame.h"

#include "engine/current_state.h"
#include "engine/rounding.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace polyra {

vcTRasterFrame::vcTRasterFrame()
{
    const vcTSurfaceCombinerSet& blend = vcSWSurfaceCombiner(9);
    SurfaceCombiner = blend.Pixel;
    SurfaceCombinerRow = blend.Row;
    SurfaceCombinerSpan = blend.Span;
    // The table pointers set next aim into this very object, so a plain copy of the registers goes
    // on reading this frame's tables, not its own.
    TextureCombiner = vcSWTextureCombiner(0);
    ActiveFilterTable = FilterTable3.data();
    ActivePatternWeights = PatternWeights[0].data();
}

vcTRasterFrame vcEngineRasterFrame;
[[gnu::tls_model("initial-exec")]] thread_local constinit vcTRasterFrame* vcThreadRasterFrame = &vcEngineRasterFrame;

uint64_t vcNewFilterTableVersion()
{
    // The first version handed out is 1, so the 0 that a fresh frame holds never matches one.
    static uint64_t last = 0;
    return ++last;
}

void vcSWLoadTargetRegisters()
{
    vcTRasterFrame& f = vcRasterFrame;
    vcTViewport* viewport = vcCurrentState.Viewport;
    vcTSurface* surface = viewport ? viewport->Surface : nullptr;
    if (!surface || surface->BitsPerPixel != 32 || !surface->PixelBuffer.Offset) {
        f.PixelBase = nullptr;
        f.Pitch = 0;
        f.DepthDelta = 0;
        f.WriteRect = {{{0, 0, -1, -1}}};
        return;
    }
    f.PixelBase = surface->PixelBuffer.Offset;
    f.Pitch = surface->PixelBuffer.Pitch;
    f.DepthDelta = surface->DepthBuffer.Offset ? surface->DepthBuffer.Offset - surface->PixelBuffer.Offset : 0;
    const vcTRectanglei& s = vcCurrentState.CurrentScissor;
    vcTRectanglei w{{{std::max(s.Left, 0), std::max(s.Top, 0), std::min(s.Right, surface->Width - 1),
                      std::min(s.Bottom, surface->Height - 1)}}};
    if (w.Left > w.Right || w.Top > w.Bottom)
        w = {{{0, 0, -1, -1}}};
    // The clip rectangles are reloaded only if the surface cut a scissor that was not empty.
    // Columns 0 to 1999 on a surface 1920 wide become 0 to 1919, and primitives are then clipped
    // there too.
    bool inside = s.Left > s.Right || s.Top > s.Bottom
        || (w.Left == s.Left && w.Top == s.Top && w.Right == s.Right && w.Bottom == s.Bottom);
    f.WriteRect = w;
    if (!inside)
        vcSWSetClipRectangles(w);
}

void vcSWSetClipRectangles(const vcTRectanglei& S)
{
    vcTRasterFrame& f = vcRasterFrame;
    f.ScissorRect = {{{16 * S.Left, 16 * S.Top, 16 * S.Right, 16 * S.Bottom}}};
    f.LineClipRect = {{{16 * S.Left + 32, 16 * S.Top + 32, 16 * S.Right - 32, 16 * S.Bottom - 32}}};
    // The usual + 16 would turn the empty scissor 0, 0, -1, -1 into a rectangle from 0 to 0, which
    // still keeps a vertex at 0; here its right and bottom become -16.
    if (S.Left > S.Right || S.Top > S.Bottom)
        f.PolygonClipRect = {{{16 * S.Left, 16 * S.Top, 16 * S.Left - 16, 16 * S.Top - 16}}};
    else
        f.PolygonClipRect = {{{16 * S.Left, 16 * S.Top, 16 * S.Right + 16, 16 * S.Bottom + 16}}};
}

const int32_t* vcSWReciprocalTable()
{
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> t(vcSWReciprocalTableSize);
        t[0] = 0;
        for (int32_t i = 1; i < vcSWReciprocalTableSize; ++i)
            t[i] = static_cast<int32_t>((int64_t(1) << 30) / i);
        return t;
    }();
    return table.data();
}

const std::array<std::array<uint64_t, 4>, 256>& vcSWBilinearWeights()
{
    static const std::array<std::array<uint64_t, 4>, 256> table = [] {
        std::array<std::array<uint64_t, 4>, 256> t{};
        for (int fy = 0; fy < 16; ++fy)
            for (int fx = 0; fx < 16; ++fx) {
                int w[4] = {(15 - fx) * (15 - fy), fx * (15 - fy), (15 - fx) * fy, fx * fy};
                for (int k = 0; k < 4; ++k) {
                    // The four products add up to 15 * 15 = 225, which 17/15 brings to 255. For fx
                    // = 7, fy = 0 they are 120, 105, 0, 0 and give 136, 119, 0, 0.
                    uint64_t v = static_cast<uint64_t>(vcRoundHalfEven(w[k] * 17.0 / 15.0));
                    t[fy * 16 + fx][k] = v | (v << 16) | (v << 32) | (v << 48);
                }
            }
        return t;
    }();
    return table;
}

const int32_t* vcSWSlopeLengthTable()
{
    static const std::array<int32_t, 257> table = [] {
        std::array<int32_t, 257> t{};
        for (int i = 0; i <= 256; ++i) {
            double r = i / 256.0;
            t[i] = static_cast<int32_t>(std::floor(std::sqrt(1 + r * r) * 32768));
        }
        return t;
    }();
    return table.data();
}

namespace {

void Append(vcTFixedVertexList& List, const vcTFixedVertex& Vertex)
{
    // The size is made signed first, so that an empty list gives -1 < 0 and grows. Vertex must not
    // lie in List itself, because growing moves the entries.
    if (static_cast<int32_t>(List.Vertex.size()) - 1 < List.Count)
        List.Vertex.resize(static_cast<size_t>(List.Count) + 4096);
    List.Vertex[List.Count++] = Vertex;
}

// T runs from 0 to 65536, and 65536 gives B exactly. The quotient is cut towards zero, so
// direction matters: halfway from 0 to 5 is 2, but halfway from 5 to 0 is 3.
int32_t Lerp32(int32_t A, int32_t B, int64_t T) { return static_cast<int32_t>(A + (T * (int64_t(B) - A)) / 65536); }

uint32_t LerpColor(uint32_t A, uint32_t B, int64_t T)
{
    uint32_t r = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int32_t a = (A >> shift) & 255, b = (B >> shift) & 255;
        int32_t c = a + static_cast<int32_t>((T * (b - a)) / 65536);
        r |= static_cast<uint32_t>(c & 255) << shift;
    }
    return r;
}

// The order of two vertices by X, then Y: the same as comparing X * 2^32 + Y,
// without its overflow when a vertex converted to INT32_MIN (a coordinate
// not a number or beyond the fixed range).
bool OrderedBefore(const vcTFixedVertex& A, const vcTFixedVertex& B)
{
    return A.X != B.X ? A.X < B.X : A.Y < B.Y;
}

}  // namespace

void vcSWAddPolygonVertex(const vcTFixedVertex& Vertex) { Append(vcRasterFrame.Input, Vertex); }

void vcSWAddClipOutputVertex(const vcTFixedVertex& Vertex) { Append(vcRasterFrame.Output, Vertex); }

bool vcSWInsideClipSide(int32_t Index, int32_t Side)
{
    const vcTFixedVertex& v = vcRasterFrame.Input.Vertex[Index];
    const vcTRectanglei& r = vcRasterFrame.PolygonClipRect;
    switch (Side) {
    case 0: return v.X >= r.Left;
    case 1: return v.Y >= r.Top;
    case 2: return v.X <= r.Right;
    default: return v.Y <= r.Bottom;
    }
}

vcTFixedVertex vcSWIntersectClipSide(int32_t Index1, int32_t Index2, int32_t Side)
{
    const vcTFixedVertex* p0 = &vcRasterFrame.Input.Vertex[Index1];
    const vcTFixedVertex* p1 = &vcRasterFrame.Input.Vertex[Index2];
    // A fixed order of the ends makes the cut towards zero in Lerp32 fall alike for two polygons
    // that walk a shared edge in opposite directions.
    if (OrderedBefore(*p1, *p0))
        std::swap(p0, p1);
    const vcTRectanglei& r = vcRasterFrame.PolygonClipRect;
    vcTFixedVertex v;
    int64_t t;
    if (Side == 0 || Side == 2) {
        int32_t side = Side == 0 ? r.Left : r.Right;
        // The ends must lie on different sides of the line, which keeps the divisor from being
        // zero. With X from 0 to 100, Y from 0 to 50 and the side at 32, t is 20971 and Y becomes
        // 15.
        t = ((int64_t(side) - p0->X) * 65536) / (int64_t(p1->X) - p0->X);
        v.X = side;
        v.Y = Lerp32(p0->Y, p1->Y, t);
    } else {
        int32_t side = Side == 1 ? r.Top : r.Bottom;
        t = ((int64_t(side) - p0->Y) * 65536) / (int64_t(p1->Y) - p0->Y);
        v.Y = side;
        v.X = Lerp32(p0->X, p1->X, t);
    }
    v.Color = LerpColor(p0->Color, p1->Color, t);
    v.U = Lerp32(p0->U, p1->U, t);
    v.V = Lerp32(p0->V, p1->V, t);
    return v;
}

void vcSWClipPolygon()
{
    vcTRasterFrame& f = vcRasterFrame;
    for (int32_t side = 0; side < 4; ++side) {
        f.Output.Count = 0;
        int32_t count = f.Input.Count;
        // An edge adds its crossing, if it has one, then its second end if that is inside. A
        // triangle wholly inside thus leaves the pass as vertices 1, 2, 0: the same way round from
        // another start. With no vertices the loop, and its division by count, is skipped.
        for (int32_t k = 0; k < count; ++k) {
            int32_t n = (k + 1) % count;
            bool e = vcSWInsideClipSide(k, side), g = vcSWInsideClipSide(n, side);
            if (e && !g) {
                vcSWAddClipOutputVertex(vcSWIntersectClipSide(k, n, side));
            } else if (!e && g) {
                vcSWAddClipOutputVertex(vcSWIntersectClipSide(k, n, side));
                vcSWAddClipOutputVertex(f.Input.Vertex[n]);
            } else if (e && g) {
                vcSWAddClipOutputVertex(f.Input.Vertex[n]);
            }
        }
        // The result becomes the next side's input, and after the fourth swap it lies in Input.
        std::swap(f.Input, f.Output);
    }
}

bool vcSWClipLine(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, int32_t& OX0, int32_t& OY0, int32_t& OX1,
                  int32_t& OY1)
{
    const vcTRectanglei& r = vcRasterFrame.LineClipRect;
    double dx = double(X1) - X0, dy = double(Y1) - Y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(X0) - r.Left, double(r.Right) - X0, double(Y0) - r.Top, double(r.Bottom) - Y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return true;
            continue;
        }
        // A negative p means the line enters across this side, a positive one that it leaves. From
        // X = 0 to 320 with the left side at 32, the ratio is -32 / -320 = 0.1 and the start moves
        // to X = 32.
        double ratio = q[i] / p[i];
        if (p[i] < 0) {
            if (ratio > t1)
                return true;
            if (ratio > t0)
                t0 = ratio;
        } else {
            if (ratio < t0)
                return true;
            if (ratio < t1)
                t1 = ratio;
        }
    }
    OX0 = X0;
    OY0 = Y0;
    OX1 = X1;
    OY1 = Y1;
    if (t0 > 0) {
        OX0 = vcRoundToInt32(X0 + t0 * dx);
        OY0 = vcRoundToInt32(Y0 + t0 * dy);
    }
    if (t1 < 1) {
        OX1 = vcRoundToInt32(X0 + t1 * dx);
        OY1 = vcRoundToInt32(Y0 + t1 * dy);
    }
    return false;
}

}  // namespace polyra
