#include "engine/write_spans.h"

#include "engine/current_state.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace polyra {

vcTWriteSpans vcWriteSpans;

namespace {

// The pixels a line may write beyond its centre line: half the widest
// filter across, the end steps along, and a pixel for rounding.
constexpr int32_t LineReach = 3;
// The pixels a filled primitive may write beyond its edges.
constexpr int32_t FillReach = 1;

// Rows Top..Bottom, columns Left..Right, already cut to the recorded
// surface and inside its rows.
inline void Note(int64_t Y, int64_t Left, int64_t Right)
{
    vcTWriteSpans& s = vcWriteSpans;
    const size_t y = static_cast<size_t>(Y);
    s.First[y] = std::min(s.First[y], static_cast<int32_t>(Left));
    s.Last[y] = std::max(s.Last[y], static_cast<int32_t>(Right));
}

// Columns C1..C2 of a row cut to the write rectangle; false when none is
// left. The edge of a filled primitive that lies outside the rectangle
// bounds its inside there: its columns move to the nearest column inside.
inline bool Columns(int64_t& C1, int64_t& C2, bool Edge)
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    if (Edge) {
        if (w.Left > w.Right)
            return false;
        C1 = std::clamp<int64_t>(C1, w.Left, w.Right);
        C2 = std::clamp<int64_t>(C2, w.Left, w.Right);
        return true;
    }
    C1 = std::max<int64_t>(C1, w.Left);
    C2 = std::min<int64_t>(C2, w.Right);
    return C1 <= C2;
}

}  // namespace

bool vcBeginWriteSpans()
{
    vcTWriteSpans& s = vcWriteSpans;
    s.On = false;
    s.PixelBase = nullptr;
    s.First.clear();
    s.Last.clear();
    const vcTViewport* viewport = vcCurrentState.Viewport;
    const vcTSurface* surface = viewport ? viewport->Surface : nullptr;
    if (!surface || surface->BitsPerPixel != 32 || !surface->PixelBuffer.Offset || surface->Height <= 0)
        return false;
    s.PixelBase = surface->PixelBuffer.Offset;
    s.First.assign(static_cast<size_t>(surface->Height), std::numeric_limits<int32_t>::max());
    s.Last.assign(static_cast<size_t>(surface->Height), std::numeric_limits<int32_t>::min());
    s.On = true;
    return true;
}

void vcEndWriteSpans() { vcWriteSpans.On = false; }

void vcSWNoteEdgeRow(int64_t Y, int64_t Left, int64_t Right)
{
    if (!vcSWNotingWrites())
        return;
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    if (Y < w.Top || Y > w.Bottom || Y >= static_cast<int64_t>(vcWriteSpans.First.size()) || w.Left > w.Right)
        return;
    Note(Y, std::clamp<int64_t>(Left, w.Left, w.Right), std::clamp<int64_t>(Right, w.Left, w.Right));
}

void vcSWNoteBox(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom)
{
    if (!vcSWNotingWrites())
        return;
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    Left = std::max<int64_t>(Left, w.Left);
    Right = std::min<int64_t>(Right, w.Right);
    Top = std::max<int64_t>(Top, w.Top);
    Bottom = std::min<int64_t>({Bottom, w.Bottom, static_cast<int64_t>(vcWriteSpans.First.size()) - 1});
    if (Left > Right)
        return;
    for (int64_t y = Top; y <= Bottom; ++y)
        Note(y, Left, Right);
}

void vcSWNoteSurfaceBox(const uint8_t* Base, int32_t Width, int32_t Height, int64_t Left, int64_t Top,
                        int64_t Right, int64_t Bottom)
{
    const vcTWriteSpans& s = vcWriteSpans;
    if (!s.On || !Base || Base != s.PixelBase)
        return;
    Left = std::max<int64_t>(Left, 0);
    Right = std::min<int64_t>(Right, int64_t(Width) - 1);
    Top = std::max<int64_t>(Top, 0);
    Bottom = std::min<int64_t>({Bottom, int64_t(Height) - 1, static_cast<int64_t>(s.First.size()) - 1});
    if (Left > Right)
        return;
    for (int64_t y = Top; y <= Bottom; ++y)
        Note(y, Left, Right);
}

void vcSWNoteSegment(const vcTVector2i& P, const vcTVector2i& Q, int32_t Reach, bool Edge)
{
    if (!vcSWNotingWrites())
        return;
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    vcTWriteSpans& s = vcWriteSpans;
    const int64_t left = std::min(P.X, Q.X), right = std::max(P.X, Q.X);
    const int64_t top = std::min(P.Y, Q.Y), bottom = std::max(P.Y, Q.Y);
    const int64_t y1 = std::max<int64_t>((top >> 4) - Reach, w.Top);
    const int64_t y2 = std::min<int64_t>({(bottom >> 4) + Reach, w.Bottom, static_cast<int64_t>(s.First.size()) - 1});
    if (y1 > y2)
        return;
    // A segment that runs along the rows or the columns, or a short one:
    // its box, a few columns at most wider than its pixels in any row.
    constexpr int64_t BoxExtent = 8 * 16;
    if (right - left <= BoxExtent || bottom - top <= BoxExtent) {
        int64_t c1 = (left >> 4) - Reach, c2 = (right >> 4) + Reach;
        if (!Columns(c1, c2, Edge))
            return;
        for (int64_t y = y1; y <= y2; ++y)
            Note(y, c1, c2);
        return;
    }
    // Otherwise the columns of the centre line over the rows Reach around
    // the row, within its ends.
    const double px = P.X / 16.0, py = P.Y / 16.0, k = double(int64_t(Q.X) - P.X) / double(int64_t(Q.Y) - P.Y);
    const double ft = top / 16.0, fb = bottom / 16.0, fl = left / 16.0, fr = right / 16.0;
    for (int64_t y = y1; y <= y2; ++y) {
        const double a = std::clamp(double(y - Reach), ft, fb), b = std::clamp(double(y + 1 + Reach), ft, fb);
        const double xa = px + (a - py) * k, xb = px + (b - py) * k;
        const double l = std::max(std::min(xa, xb), fl), r = std::min(std::max(xa, xb), fr);
        int64_t c1 = int64_t(std::floor(l)) - Reach, c2 = int64_t(std::floor(r)) + Reach;
        if (Columns(c1, c2, Edge))
            Note(y, c1, c2);
    }
}

void vcSWNoteLine(const vcTVector2i& P, const vcTVector2i& Q) { vcSWNoteSegment(P, Q, LineReach, false); }

void vcSWNotePolygon(const vcTVector2i* P, int32_t N)
{
    for (int32_t i = 0; i < N; ++i)
        vcSWNoteSegment(P[i], P[(i + 1) % N], FillReach, true);
    // The quad's second triangle shares the diagonal.
    if (N == 4)
        vcSWNoteSegment(P[0], P[2], FillReach, true);
}

void vcSWNotePoint(const vcTVector2i& P)
{
    const int64_t h = vcRasterFrame.PointHalfSize;
    vcSWNoteBox(((int64_t(P.X) - h) >> 4) - 1, ((int64_t(P.Y) - h) >> 4) - 1, ((int64_t(P.X) + h) >> 4) + 1,
                ((int64_t(P.Y) + h) >> 4) + 1);
}

void vcSWNoteWriteRect()
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    vcSWNoteBox(w.Left, w.Top, w.Right, w.Bottom);
}

}  // namespace polyra
