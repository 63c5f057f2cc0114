#include "engine/polygon_fill.h"

#include "engine/color_scale.h"
#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/polygon_gradient.h"
#include "engine/polygon_pattern.h"
#include "engine/primitive_assemblers.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "engine/write_spans.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <emmintrin.h>
#include <limits>
#include <optional>
#include <vector>

namespace polyra {

namespace {

struct TEdge {
    int64_t X0;        // 28.4 x of the upper end
    int64_t FirstRow;  // ceil(y0 / 16)
    int64_t X1;        // 28.4 x of the lower end
    int64_t LastRow;   // ceil(y1 / 16) - 1
    int64_t X;         // 16.16 x at the current row
    int64_t DX;        // 16.16 change of x per row
};

struct TPoint {
    double X, Y;
};

struct TFixedPoint {
    int32_t X, Y;
};

constexpr size_t StoreGrowth = 16384;

// The edges not yet reached (sorted once by first row, then x of the upper
// and of the lower end) and those crossing the current row (sorted by x).
std::vector<TEdge> Pending;
std::vector<TEdge> Active;

std::vector<TFixedPoint> FixedStore;
std::vector<TPoint> SingleStore;
std::vector<TPoint> DoubleStore;
bool Collecting = false;

// A colour row of gradient spans.
std::vector<uint32_t> SpanColors;

template <class T>
void Append(std::vector<T>& Store, const T& Value)
{
    if (Store.size() == Store.capacity())
        Store.reserve(Store.size() + StoreGrowth);
    Store.push_back(Value);
}

// The contour through Count points appended to a store as a detour from
// the store's first point (the first contour closed on itself).
template <class T, class F>
void AppendBridged(std::vector<T>& Store, int32_t Count, F Point)
{
    const size_t c = Store.size();
    if (c > 0)
        Append(Store, Store[0]);
    const size_t s = Store.size();
    for (int32_t i = 0; i < Count; ++i)
        Append(Store, Point(i));
    if (Count > 0)
        Append(Store, T(Store[s]));
    if (c > 0)
        Append(Store, T(Store[c]));
}

vcTSurface* TargetSurface()
{
    vcTViewport* v = vcCurrentState.Viewport;
    return v ? v->Surface : nullptr;
}

uint32_t* PixelAt(int64_t X, int64_t Y)
{
    return reinterpret_cast<uint32_t*>(vcRasterFrame.PixelBase + Y * vcRasterFrame.Pitch + X * 4);
}

// The spans of row Y between the crossings X (16.16, ascending) taken in
// pairs, first with second, third with fourth: columns from
// (A + $FFFF) >> 16 to ((B + $FFFF) >> 16) - 1, cut to the write rectangle.
template <class F>
void ForEachSpan(int64_t Y, const int64_t* X, size_t Count, F Span)
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    if (Y < w.Top || Y > w.Bottom)
        return;
    for (size_t k = 0; k + 1 < Count; k += 2) {
        const int64_t first = std::max<int64_t>((X[k] + 0xFFFF) >> 16, w.Left);
        const int64_t last = std::min<int64_t>(((X[k + 1] + 0xFFFF) >> 16) - 1, w.Right);
        if (first <= last)
            Span(first, last);
    }
}

void FillRowSolid(int64_t Y, const int64_t* X, size_t Count)
{
    ForEachSpan(Y, X, Count, [&](int64_t A, int64_t B) { vcSWFillSpanSolid(PixelAt(A, Y), int32_t(B - A + 1)); });
}

// The two gradient points in pixels.
void GradientPoints(const vcTPolygonGradient& G, vcTVector2& G0, vcTVector2& G1)
{
    G0 = G.Points[0];
    G1 = G.Points[1];
    if (vcCurrentState.Transformation) {
        vcTransformPoint(G0.X, G0.Y);
        vcTransformPoint(G1.X, G1.Y);
    }
}

void FillRowLinearGradient(int64_t Y, const int64_t* X, size_t Count, vcTLinearGradientRows& G)
{
    G.SetRow(double(Y));
    ForEachSpan(Y, X, Count, [&](int64_t A, int64_t B) {
        vcSWFillSpanGradient(PixelAt(A, Y), int32_t(B - A + 1), G.Color(double(A)), G.Color(double(B)));
    });
}

// G0 the centre in pixels, R the radius (the distance to the second point).
void FillRowRadialGradient(int64_t Y, const int64_t* X, size_t Count, const vcTPolygonGradient& G,
                           const vcTVector2& G0, double R, vcTSurface& Surface)
{
    ForEachSpan(Y, X, Count, [&](int64_t A, int64_t B) {
        for (int64_t x = A; x <= B; ++x) {
            const double v = R == 0 ? 0 : vcClamp01(std::hypot(double(x) - G0.X, double(Y) - G0.Y) / R);
            Surface.SetPixel(int32_t(x), int32_t(Y), vcColor4ToARGB(G.ColorScale.GetColorFromValue(v, 0)));
        }
    });
}

void FillRowTextured(int64_t Y, const int64_t* X, size_t Count, const vcTMipMap& Level, vcTSurface& Surface)
{
    if (Level.Width <= 0 || Level.Height <= 0 || !Level.Offset)
        return;
    const bool bytes = Level.Owner && Level.Owner->BitsPerPixel == 8;
    const uint8_t* row = Level.Offset + int64_t(Y & (Level.Height - 1)) * Level.Pitch;
    const uint32_t color = vcCurrentState.Color;
    ForEachSpan(Y, X, Count, [&](int64_t A, int64_t B) {
        for (int64_t x = A; x <= B; ++x) {
            const int64_t column = x & (Level.Width - 1);
            const uint32_t texel = bytes ? uint32_t(row[column]) * 0x01010101u
                                         : reinterpret_cast<const uint32_t*>(row)[column];
            Surface.SetPixel(int32_t(x), int32_t(Y), vcARGBModulate(texel, color));
        }
    });
}

// The edge between two 28.4 points, false when it crosses no row: rows
// from ceil(y0 / 16) to ceil(y1 / 16) - 1 of the upper end (x0, y0) and the
// lower (x1, y1), x at the first row and its change per row in 16.16.
inline bool MakeEdge(int64_t XA, int64_t YA, int64_t XB, int64_t YB, TEdge& E)
{
    const bool down = YA <= YB;
    const int64_t x0 = down ? XA : XB, y0 = down ? YA : YB, x1 = down ? XB : XA, y1 = down ? YB : YA;
    E.FirstRow = (y0 + 15) >> 4;
    E.LastRow = ((y1 + 15) >> 4) - 1;
    if (E.LastRow < E.FirstRow)
        return false;
    E.X0 = x0;
    E.X1 = x1;
    E.DX = ((x1 - x0) << 16) / (y1 - y0);
    E.X = x0 * 4096 + (((-y0) & 15) * E.DX) / 16;
    return true;
}

// The edges moved by the activation and the re-sorting (a work counter).
int64_t ActiveEdgeMoves = 0;

// Insertion sort by x: the list is nearly sorted from one row to the next.
// A row where many edges cross each other (a polygon of thousands of random
// vertices) gives way to a stable merge sort once the moves pass a few per
// edge, so that no row costs more than n log n.
void SortActiveEdges()
{
    const int64_t budget = 8 * int64_t(Active.size()) + 64;
    int64_t moved = 0;
    for (size_t i = 1; i < Active.size(); ++i) {
        if (Active[i - 1].X <= Active[i].X)
            continue;
        const TEdge e = Active[i];
        size_t j = i;
        while (j > 0 && Active[j - 1].X > e.X) {
            Active[j] = Active[j - 1];
            --j;
        }
        ActiveEdgeMoves += int64_t(i - j);
        moved += int64_t(i - j);
        Active[j] = e;
        if (moved > budget) {
            std::stable_sort(Active.begin(), Active.end(), [](const TEdge& A, const TEdge& B) { return A.X < B.X; });
            ActiveEdgeMoves += int64_t(Active.size());
            return;
        }
    }
}

// Brings the edges carried over from the last row back into x order, then
// merges the pending edges of row Y into them in one pass: the new edges
// are sorted among themselves and not moved one by one through the list
// (which made a row where thousands of edges start quadratic).
std::vector<TEdge> Merged;
void ActivateEdges(size_t& Next, int64_t Y)
{
    SortActiveEdges();
    const size_t first = Next;
    while (Next < Pending.size() && Pending[Next].FirstRow == Y)
        ++Next;
    if (Next == first)
        return;
    const auto byX = [](const TEdge& A, const TEdge& B) { return A.X < B.X; };
    std::sort(Pending.begin() + std::ptrdiff_t(first), Pending.begin() + std::ptrdiff_t(Next), byX);
    Merged.resize(Active.size() + (Next - first));
    std::merge(Active.begin(), Active.end(), Pending.begin() + std::ptrdiff_t(first),
               Pending.begin() + std::ptrdiff_t(Next), Merged.begin(), byX);
    ActiveEdgeMoves += int64_t(Merged.size());
    Active.swap(Merged);
}

void RetireAndStep(int64_t Y)
{
    size_t kept = 0;
    for (size_t i = 0; i < Active.size(); ++i) {
        if (Active[i].LastRow == Y)
            continue;
        Active[kept] = Active[i];
        Active[kept].X += Active[kept].DX;
        ++kept;
    }
    Active.resize(kept);
}

// The hatch boundary: the collected world contours of the current vertex
// format, or the primitive's own world positions.
void CollectBoundary(std::vector<vcTVector2>& Boundary)
{
    Boundary.clear();
    const vcTImmediateBuffers& b = vcImmediateBuffers;
    const bool single = b.Format & vcvfVertex2f;
    auto add = [&](double X, double Y) { Boundary.push_back(vcTVector2{{{X, Y}}}); };
    if (Collecting) {
        for (const TPoint& p : single ? SingleStore : DoubleStore)
            add(p.X, p.Y);
    } else if (single) {
        for (int32_t i = 0; i < b.SinglePositions.Count; ++i)
            add(b.SinglePositions.X[i], b.SinglePositions.Y[i]);
    } else if (b.Format & vcvfVertex2d) {
        for (int32_t i = 0; i < b.DoublePositions.Count; ++i)
            add(b.DoublePositions.X[i], b.DoublePositions.Y[i]);
    }
}

void DrawHatch(const std::vector<vcTVector2>& Dots, int32_t DotCount, const std::vector<hpTDash>& Dashes,
               int32_t DashCount)
{
    DotCount = std::min<int32_t>(DotCount, int32_t(Dots.size()));
    DashCount = std::min<int32_t>(DashCount, int32_t(Dashes.size()));
    if (DotCount > 0) {
        vcBegin(vcpmPoints);
        for (int32_t i = 0; i < DotCount; ++i)
            vcVertex2(Dots[size_t(i)].X, Dots[size_t(i)].Y);
        vcEnd();
    }
    if (DashCount > 0) {
        vcBegin(vcpmLines);
        for (int32_t i = 0; i < DashCount; ++i) {
            vcVertex2(Dashes[size_t(i)].P1.X, Dashes[size_t(i)].P1.Y);
            vcVertex2(Dashes[size_t(i)].P2.X, Dashes[size_t(i)].P2.Y);
        }
        vcEnd();
    }
}

// A hatch too dense to draw: the boundary filled plainly instead.
void FillHatchBoundarySolid(const std::vector<vcTVector2>& Boundary)
{
    vcTPolygonPattern* pattern = vcCurrentState.PolygonPattern;
    const bool collecting = Collecting;
    vcCurrentState.PolygonPattern = nullptr;
    Collecting = false;
    vcBegin(vcpmPolygonFilled);
    for (const vcTVector2& p : Boundary)
        vcVertex2(p.X, p.Y);
    vcEnd();
    vcCurrentState.PolygonPattern = pattern;
    Collecting = collecting;
}

// The crossings of the rows a polygon covers, row by row: every edge puts
// its x at each row it crosses into that row's slots (the same x the
// stepping of an active edge list reaches: X + k DX), then each row's
// crossings are sorted and filled in pairs. This gives the spans of the
// active-edge scan, without keeping a list sorted from row to row; rows
// outside the write rectangle are not visited.
std::vector<int64_t> Crossings;
std::vector<int64_t> RowStart;
std::vector<int64_t> RowNext;

// Beyond this many crossings (8 MB) the active-edge scan takes over.
constexpr int64_t MaxCrossings = int64_t(1) << 20;

void SortCrossings(int64_t* X, size_t Count)
{
    if (Count > 24) {
        std::sort(X, X + Count);
        return;
    }
    for (size_t i = 1; i < Count; ++i) {
        const int64_t v = X[i];
        size_t j = i;
        for (; j > 0 && X[j - 1] > v; --j)
            X[j] = X[j - 1];
        X[j] = v;
    }
}

// A polygon no wider than a few hundred pixels: each crossing flips the
// bit of its column, (X + $FFFF) >> 16, in its row's bitmap, columns cut to
// the write rectangle and one past it. The set bits of a row, left to
// right, are then where the even-odd rule turns on and off (two crossings
// at one column cancel, as their empty span would): the spans of the
// sorted crossings, without counting or sorting them.
std::vector<uint64_t> RowBits;
constexpr int64_t MaxBitColumns = 512;

// False, having drawn nothing, when the polygon is too wide.
// Low and High: the least and greatest x (28.4) of the edges' ends.
template <class F>
bool ScanByRowBits(F FillRow, int64_t Top, size_t Rows, int64_t Low, int64_t High)
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    const int64_t low = Low, high = High;
    // Every crossing lies between its edge's ends.
    const int64_t left = std::max<int64_t>(w.Left, (low + 15) >> 4);
    const int64_t end = std::min<int64_t>(int64_t(w.Right) + 1, (high + 15) >> 4);
    if (end < left || end - left >= MaxBitColumns)
        return end < left;
    const size_t stride = size_t((end - left) >> 6) + 1;
    RowBits.assign(Rows * stride, 0);
    uint64_t* const bits = RowBits.data();
    auto flip = [&](int64_t Row, int64_t X) {
        const int64_t c = std::clamp<int64_t>((X + 0xFFFF) >> 16, left, end) - left;
        bits[size_t(Row - Top) * stride + size_t(c >> 6)] ^= uint64_t(1) << (c & 63);
    };
    const int64_t bottom = Top + int64_t(Rows) - 1;
    uint64_t spare[2] = {};
    for (const TEdge& e : Pending) {
        const int64_t r0 = std::max(e.FirstRow, Top), r1 = std::min(e.LastRow, bottom), dx = e.DX;
        if (r0 > r1)
            continue;
        int64_t x = e.X + (r0 - e.FirstRow) * dx;
        flip(r0, x);
        // The second row without a branch: a spare word takes the flip of an
        // edge of one row.
        const bool second = r1 > r0;
        const int64_t c = std::clamp<int64_t>((x + dx + 0xFFFF) >> 16, left, end) - left;
        uint64_t* word = second ? &bits[size_t(r0 + 1 - Top) * stride + size_t(c >> 6)] : &spare[0];
        *word ^= uint64_t(1) << (c & 63);
        x += 2 * dx;
        for (int64_t r = r0 + 2; r <= r1; ++r, x += dx)
            flip(r, x);
    }
    // The crossings of a row as whole columns in 16.16, left to right. The
    // pixels a few rows on lie a pitch apart each, past what the processor
    // fetches ahead by itself: the first pixels of their spans are asked for
    // while this row is filled.
    constexpr size_t Ahead = 8;
    const uint8_t* const base = vcRasterFrame.PixelBase;
    const int64_t pitch = vcRasterFrame.Pitch;
    auto prefetch = [&](size_t R) {
        const uint64_t* words = bits + R * stride;
        const uint8_t* row = base + (Top + int64_t(R)) * pitch + left * 4;
        size_t k = 0;
        while (k < stride && words[k] == 0)
            ++k;
        if (k == stride)
            return;
        size_t j = stride - 1;
        while (words[j] == 0)
            --j;
        // The first pixel of the first span and the last of the last.
        __builtin_prefetch(row + (int64_t(k * 64) + std::countr_zero(words[k])) * 4, 1);
        __builtin_prefetch(row + (int64_t(j * 64) + 63 - std::countl_zero(words[j])) * 4 - 4, 1);
    };
    for (size_t r = 0; r < std::min(Rows, Ahead); ++r)
        prefetch(r);
    int64_t row[2 * MaxBitColumns + 2];
    for (size_t r = 0; r < Rows; ++r) {
        if (r + Ahead < Rows)
            prefetch(r + Ahead);
        size_t n = 0;
        const uint64_t* words = bits + r * stride;
        for (size_t k = 0; k < stride; ++k)
            for (uint64_t m = words[k]; m != 0; m &= m - 1)
                row[n++] = (left + int64_t(k * 64) + std::countr_zero(m)) << 16;
        if (n >= 2)
            FillRow(Top + int64_t(r), row, n);
    }
    return true;
}

// False, having drawn nothing, when the polygon has too many crossings.
template <class F>
bool ScanByRows(F FillRow)
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    int64_t top = std::numeric_limits<int64_t>::max(), bottom = std::numeric_limits<int64_t>::min();
    int64_t low = top, high = bottom;
    for (const TEdge& e : Pending) {
        top = std::min(top, e.FirstRow);
        bottom = std::max(bottom, e.LastRow);
        low = std::min({low, e.X0, e.X1});
        high = std::max({high, e.X0, e.X1});
    }
    top = std::max<int64_t>(top, w.Top);
    bottom = std::min<int64_t>(bottom, w.Bottom);
    if (top > bottom)
        return true;
    const size_t rows = size_t(bottom - top + 1);
    if (ScanByRowBits(FillRow, top, rows, low, high))
        return true;
    // The number of crossings per row, as differences first.
    RowNext.assign(rows + 1, 0);
    int64_t total = 0;
    for (const TEdge& e : Pending) {
        const int64_t r0 = std::max(e.FirstRow, top), r1 = std::min(e.LastRow, bottom);
        if (r0 > r1)
            continue;
        RowNext[size_t(r0 - top)] += 1;
        RowNext[size_t(r1 - top) + 1] -= 1;
        total += r1 - r0 + 1;
    }
    if (total > MaxCrossings)
        return false;
    if (RowStart.size() < rows + 1)
        RowStart.resize(rows + 1);
    int64_t crossing = 0, offset = 0;
    for (size_t r = 0; r < rows; ++r) {
        crossing += RowNext[r];
        RowStart[r] = RowNext[r] = offset;
        offset += crossing;
    }
    RowStart[rows] = offset;
    if (Crossings.size() < size_t(offset))
        Crossings.resize(size_t(offset));
    int64_t* const crossings = Crossings.data();
    int64_t* const next = RowNext.data();
    // Most edges of a small polygon cross one or two rows: those two go in
    // without a branch (the second into a spare slot when there is none),
    // and a loop takes any further rows.
    int64_t spare = 0;
    for (const TEdge& e : Pending) {
        const int64_t r0 = std::max(e.FirstRow, top), r1 = std::min(e.LastRow, bottom), dx = e.DX;
        if (r0 > r1)
            continue;
        int64_t x = e.X + (r0 - e.FirstRow) * dx;
        crossings[next[r0 - top]++] = x;
        const bool second = r1 > r0;
        int64_t& slot = next[r0 + 1 - top];
        *(second ? &crossings[slot] : &spare) = x + dx;
        slot += second;
        x += 2 * dx;
        for (int64_t r = r0 + 2; r <= r1; ++r, x += dx)
            crossings[next[r - top]++] = x;
    }
    // The pixels a few rows on lie a pitch apart each, past what the
    // processor fetches ahead by itself: their lines are asked for while
    // this row is filled.
    constexpr size_t Ahead = 8;
    const uint8_t* const base = vcRasterFrame.PixelBase;
    const int64_t pitch = vcRasterFrame.Pitch, left = w.Left, right = w.Right;
    auto prefetch = [&](size_t R) {
        const int64_t* x = crossings + RowStart[R];
        const size_t count = size_t(RowStart[R + 1] - RowStart[R]);
        const uint8_t* row = base + (top + int64_t(R)) * pitch;
        for (size_t k = 0; k < count; ++k)
            __builtin_prefetch(row + std::clamp<int64_t>(x[k] >> 16, left, right) * 4, 1);
    };
    for (size_t r = 0; r < std::min(rows, Ahead); ++r)
        prefetch(r);
    for (size_t r = 0; r < rows; ++r) {
        if (r + Ahead < rows)
            prefetch(r + Ahead);
        const size_t count = size_t(RowStart[r + 1] - RowStart[r]);
        if (count < 2)
            continue;
        int64_t* x = crossings + RowStart[r];
        if (count == 2) {
            const int64_t a = std::min(x[0], x[1]), b = std::max(x[0], x[1]);
            x[0] = a;
            x[1] = b;
        } else {
            SortCrossings(x, count);
        }
        FillRow(top + int64_t(r), x, count);
    }
    return true;
}

// The edge-list scan: the pending edges sorted by first row, then x of the
// upper and of the lower end; each row activates the edges starting there,
// re-sorts the active ones by insertion, fills, retires and steps.
template <class F>
void ScanByActiveEdges(F FillRow)
{
    std::sort(Pending.begin(), Pending.end(), [](const TEdge& A, const TEdge& B) {
        if (A.FirstRow != B.FirstRow)
            return A.FirstRow < B.FirstRow;
        if (A.X0 != B.X0)
            return A.X0 < B.X0;
        return A.X1 < B.X1;
    });
    std::vector<int64_t>& x = Crossings;
    size_t next = 0;
    int64_t y = Pending[0].FirstRow;
    while (next < Pending.size() || !Active.empty()) {
        // Rows without edges fill nothing: go on at the next edge's row.
        if (Active.empty())
            y = std::max(y, Pending[next].FirstRow);
        ActivateEdges(next, y);
        x.resize(Active.size());
        for (size_t i = 0; i < Active.size(); ++i)
            x[i] = Active[i].X;
        FillRow(y, x.data(), x.size());
        RetireAndStep(y);
        ++y;
    }
}

}  // namespace

bool vcSWCollectingContours() { return Collecting; }

int64_t vcSWActiveEdgeMoves() { return ActiveEdgeMoves; }

void vcSWAddContourFixed(int32_t X, int32_t Y) { Append(FixedStore, TFixedPoint{X, Y}); }
void vcSWAddContourSingle(double X, double Y) { Append(SingleStore, TPoint{X, Y}); }
void vcSWAddContourDouble(double X, double Y) { Append(DoubleStore, TPoint{X, Y}); }

void vcSWFillSpanSolid(uint32_t* Pixel, int32_t Count)
{
    if (Count > 0 && vcRasterFrame.SurfaceCombinerSpan)
        vcRasterFrame.SurfaceCombinerSpan(Pixel, vcCurrentState.Color, Count);
}

void vcSWFillSpanGradient(uint32_t* Pixel, int32_t Count, uint32_t Start, uint32_t End)
{
    if (Count <= 0 || !vcRasterFrame.SurfaceCombinerRow)
        return;
    // The channels of four pixels at a time in 16-bit lanes, whose additions
    // wrap around at 65536 as the steps do; the first four pixels start at
    // 0, 1, 2 and 3 steps, and every pass adds four steps. A quotient of
    // two integers below 2^17 is never so near a whole number that its
    // double would truncate otherwise.
    uint64_t steps = 0;
    if (Start != End)
        for (int c = 0; c < 4; ++c) {
            const int32_t s = int32_t((Start >> (8 * c)) & 0xFF) * 256, e = int32_t((End >> (8 * c)) & 0xFF) * 256;
            const auto step = int32_t(double(e - s) / double(Count));
            steps |= uint64_t(uint16_t(step)) << (16 * c);
        }
    const __m128i zero = _mm_setzero_si128();
    const __m128i start = _mm_slli_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(Start)), zero), 8);
    const __m128i step = _mm_set1_epi64x(int64_t(steps)), twoSteps = _mm_add_epi16(step, step);
    __m128i lo = _mm_add_epi16(_mm_unpacklo_epi64(start, start), _mm_slli_si128(step, 8));
    __m128i hi = _mm_add_epi16(lo, twoSteps);
    const __m128i add = _mm_add_epi16(twoSteps, twoSteps);
    // Stored colours are written straight into the surface.
    const bool replace = vcRasterFrame.SurfaceCombinerRow == vcSWSurfaceCombiners[1].Row;
    if (!replace && SpanColors.size() < size_t(Count) + 3)
        SpanColors.resize(size_t(Count) + 3);
    uint32_t* out = replace ? Pixel : SpanColors.data();
    int32_t k = 0;
    for (; k + 4 <= Count; k += 4) {
        const __m128i colors = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), colors);
        lo = _mm_add_epi16(lo, add);
        hi = _mm_add_epi16(hi, add);
    }
    if (k < Count) {
        alignas(16) uint32_t last[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(last),
                        _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
        for (int32_t i = 0; k + i < Count; ++i)
            out[k + i] = last[i];
    }
    if (!replace)
        vcRasterFrame.SurfaceCombinerRow(Pixel, SpanColors.data(), Count);
}

void vcSWAddPolygonEdge(const vcTFixedVertex& A, const vcTFixedVertex& B)
{
    TEdge e;
    if (MakeEdge(A.X, A.Y, B.X, B.Y, e))
        Append(Pending, e);
}

void vcSWBuildEdgeTable()
{
    Pending.clear();
    const vcTFixedVertexList& list = vcRasterFrame.Input;
    const int32_t n = std::min<int32_t>(list.Count, int32_t(list.Vertex.size()));
    if (n < 2)
        return;
    for (int32_t i = 0; i + 1 < n; ++i)
        vcSWAddPolygonEdge(list.Vertex[size_t(i)], list.Vertex[size_t(i) + 1]);
    vcSWAddPolygonEdge(list.Vertex[size_t(n) - 1], list.Vertex[0]);
}

void vcSWScanPolygon()
{
    Active.clear();
    vcTSurface* surface = TargetSurface();
    if (Pending.empty() || !vcRasterFrame.PixelBase || !surface) {
        Pending.clear();
        return;
    }
    // Each row is filled between its crossings: a pixel either side of
    // every crossing bounds what it fills.
    if (vcSWNotingWrites()) {
        const vcTRectanglei& w = vcRasterFrame.WriteRect;
        for (const TEdge& e : Pending) {
            const int64_t first = std::max<int64_t>(e.FirstRow, w.Top), last = std::min<int64_t>(e.LastRow, w.Bottom);
            for (int64_t y = first, x = e.X + (first - e.FirstRow) * e.DX; y <= last; ++y, x += e.DX)
                vcSWNoteEdgeRow(y, (x >> 16) - 1, (x >> 16) + 1);
        }
    }
    const vcTCurrentState& s = vcCurrentState;
    const vcTPolygonGradient* gradient = s.PolygonGradient;
    const bool linear = dynamic_cast<const vcTPolygonGradientLinear*>(gradient) != nullptr;
    const bool textured = vcRasterFrame.Texturing && s.Texture;
    // The gradient points in pixels and the radial gradient's radius, the
    // same for every row.
    vcTVector2 g0{}, g1{};
    if (gradient)
        GradientPoints(*gradient, g0, g1);
    const double dx = g1.X - g0.X, dy = g1.Y - g0.Y, radius = std::sqrt(dx * dx + dy * dy);
    std::optional<vcTLinearGradientRows> rows;
    if (linear)
        rows.emplace(gradient->ColorScale, g0, g1);
    auto fillRow = [&](int64_t Y, const int64_t* X, size_t Count) {
        if (textured)
            FillRowTextured(Y, X, Count, *s.Texture, *surface);
        else if (!gradient)
            FillRowSolid(Y, X, Count);
        else if (linear)
            FillRowLinearGradient(Y, X, Count, *rows);
        else
            FillRowRadialGradient(Y, X, Count, *gradient, g0, radius, *surface);
    };
    if (!ScanByRows(fillRow))
        ScanByActiveEdges(fillRow);
    Pending.clear();
    vcSWEndPixelOps();
}

void vcSWFillPolygonPattern()
{
    vcTRasterFrame& f = vcRasterFrame;
    vcTCurrentState& s = vcCurrentState;
    const int32_t pointSize = f.PointHalfSize;
    const bool composite = s.LinePattern.Composite;
    const bool stippling = s.LineStippling;
    f.PointHalfSize = 8;
    s.LinePattern.Composite = false;
    s.LineStippling = false;
    if (stippling)
        vcUpdateLineRasterizer();

    static std::vector<vcTVector2> boundary;
    CollectBoundary(boundary);
    auto compute = [&] {
        vcHatchReset();
        for (const vcTVector2& p : boundary)
            vcHatchVertex(p.X, p.Y);
        return vcHatchGenerate();
    };

    vcTPolygonPatternCache* cache = s.PolygonPatternCache;
    if (s.PolygonPatternCaching && cache) {
        if (!cache->Valid || cache->Pattern != s.PolygonPattern || cache->Angle != s.PolygonPatternAngle ||
            cache->Offset.X != s.PolygonPatternOffset.X || cache->Offset.Y != s.PolygonPatternOffset.Y ||
            cache->Scale != s.PolygonPatternScale) {
            cache->Solid = !compute();
            cache->Valid = true;
            cache->Pattern = s.PolygonPattern;
            cache->Angle = s.PolygonPatternAngle;
            cache->Offset = s.PolygonPatternOffset;
            cache->Scale = s.PolygonPatternScale;
            cache->Dot.assign(vcHatchDots.begin(), vcHatchDots.end());
            cache->DotCount = vcHatchDotCount;
            cache->Dash.assign(vcHatchDashes.begin(), vcHatchDashes.end());
            cache->DashCount = vcHatchDashCount;
        }
        if (cache->Solid) {
            FillHatchBoundarySolid(boundary);
        } else {
            DrawHatch(cache->Dot, cache->DotCount, cache->Dash, cache->DashCount);
        }
    } else if (compute()) {
        DrawHatch(vcHatchDots, vcHatchDotCount, vcHatchDashes, vcHatchDashCount);
    } else {
        FillHatchBoundarySolid(boundary);
    }

    f.PointHalfSize = pointSize;
    s.LinePattern.Composite = composite;
    s.LineStippling = stippling;
    if (stippling)
        vcUpdateLineRasterizer();
}

void vcSWFlushPolygon()
{
    vcTImmediateBuffers& b = vcImmediateBuffers;
    if (vcCurrentState.PolygonPattern) {
        if (!Collecting) {
            vcSWFillPolygonPattern();
            return;
        }
        if (b.Format & vcvfVertex2f)
            AppendBridged(SingleStore, b.SinglePositions.Count,
                          [&](int32_t i) { return TPoint{b.SinglePositions.X[i], b.SinglePositions.Y[i]}; });
        else if (b.Format & vcvfVertex2d)
            AppendBridged(DoubleStore, b.DoublePositions.Count,
                          [&](int32_t i) { return TPoint{b.DoublePositions.X[i], b.DoublePositions.Y[i]}; });
        return;
    }

    vcTRasterFrame& f = vcRasterFrame;
    const vcTAssemblerRegisters& a = vcSWAssembler;
    f.Input.Count = 0;
    if (a.PositionFetch != vcTFetch::Direct || !a.PositionSource)
        return;
    auto position = [&](int32_t i) {
        return reinterpret_cast<const vcTVector2i*>(a.PositionSource + int64_t(a.First + i) * a.PositionStep);
    };
    uint8_t outside = a.Outcodes ? 0 : 0xFF;
    if (a.Outcodes)
        for (int32_t i = 0; i < a.Count; ++i)
            outside |= a.Outcodes[int64_t(a.First + i) * a.OutcodeStep];
    // A polygon wholly inside the clip rectangle keeps its edges as they
    // are: filled, they come straight from the positions.
    if (outside == 0 && !Collecting) {
        if (a.Count < 3)
            return;
        Pending.resize(size_t(a.Count));
        size_t edges = 0;
        for (int32_t i = 0; i < a.Count; ++i) {
            const vcTVector2i* p = position(i);
            const vcTVector2i* q = position(i + 1 < a.Count ? i + 1 : 0);
            edges += MakeEdge(p->X, p->Y, q->X, q->Y, Pending[edges]);
        }
        Pending.resize(edges);
        vcSWScanPolygon();
        return;
    }
    for (int32_t i = 0; i < a.Count; ++i) {
        vcTFixedVertex v{};
        v.X = position(i)->X;
        v.Y = position(i)->Y;
        vcSWAddPolygonVertex(v);
    }
    if (outside != 0)
        vcSWClipPolygon();
    if (f.Input.Count < 3)
        return;
    if (Collecting) {
        AppendBridged(FixedStore, f.Input.Count, [&](int32_t i) {
            return TFixedPoint{f.Input.Vertex[size_t(i)].X, f.Input.Vertex[size_t(i)].Y};
        });
        return;
    }
    vcSWBuildEdgeTable();
    vcSWScanPolygon();
}

void vcSWResetPolygon()
{
    FixedStore.clear();
    SingleStore.clear();
    DoubleStore.clear();
    Collecting = true;
}

void vcSWFillComplexPolygon()
{
    if (vcCurrentState.PolygonPattern) {
        vcSWFillPolygonPattern();
    } else if (FixedStore.size() > 2) {
        vcTRasterFrame& f = vcRasterFrame;
        f.Input.Count = 0;
        for (const TFixedPoint& p : FixedStore) {
            vcTFixedVertex v{};
            v.X = p.X;
            v.Y = p.Y;
            vcSWAddPolygonVertex(v);
        }
        vcSWLoadTargetRegisters();
        vcSWBuildEdgeTable();
        vcSWScanPolygon();
    }
    Collecting = false;
}

}  // namespace polyra
