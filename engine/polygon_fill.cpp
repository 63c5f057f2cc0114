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

#include <algorithm>
#include <cmath>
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

// The column range of the pair (A, B) on row Y, cut to the write rectangle;
// false when nothing is left.
bool SpanColumns(const TEdge& A, const TEdge& B, int64_t Y, int64_t& First, int64_t& Last)
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    if (Y < w.Top || Y > w.Bottom)
        return false;
    First = std::max<int64_t>((A.X + 0xFFFF) >> 16, w.Left);
    Last = std::min<int64_t>(((B.X + 0xFFFF) >> 16) - 1, w.Right);
    return First <= Last;
}

template <class F>
void ForEachSpan(int64_t Y, F Span)
{
    for (size_t k = 0; k + 1 < Active.size(); k += 2) {
        int64_t a, b;
        if (SpanColumns(Active[k], Active[k + 1], Y, a, b))
            Span(a, b);
    }
}

void FillRowSolid(int64_t Y)
{
    ForEachSpan(Y, [&](int64_t A, int64_t B) { vcSWFillSpanSolid(PixelAt(A, Y), int32_t(B - A + 1)); });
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

// G0, G1: the gradient points in pixels.
void FillRowLinearGradient(int64_t Y, const vcTPolygonGradient& G, const vcTVector2& G0, const vcTVector2& G1)
{
    auto color = [&](int64_t X) {
        return vcColor4ToARGB(vcLinearGradientColor(G.ColorScale, vcLinearGradientParameter(G0, G1, double(X), double(Y))));
    };
    ForEachSpan(Y, [&](int64_t A, int64_t B) {
        vcSWFillSpanGradient(PixelAt(A, Y), int32_t(B - A + 1), color(A), color(B));
    });
}

// G0 the centre in pixels, R the radius (the distance to the second point).
void FillRowRadialGradient(int64_t Y, const vcTPolygonGradient& G, const vcTVector2& G0, double R, vcTSurface& Surface)
{
    ForEachSpan(Y, [&](int64_t A, int64_t B) {
        for (int64_t x = A; x <= B; ++x) {
            const double v = R == 0 ? 0 : vcClamp01(std::hypot(double(x) - G0.X, double(Y) - G0.Y) / R);
            Surface.SetPixel(int32_t(x), int32_t(Y), vcColor4ToARGB(G.ColorScale.GetColorFromValue(v, 0)));
        }
    });
}

void FillRowTextured(int64_t Y, const vcTMipMap& Level, vcTSurface& Surface)
{
    if (Level.Width <= 0 || Level.Height <= 0 || !Level.Offset)
        return;
    const bool bytes = Level.Owner && Level.Owner->BitsPerPixel == 8;
    const uint8_t* row = Level.Offset + int64_t(Y & (Level.Height - 1)) * Level.Pitch;
    const uint32_t color = vcCurrentState.Color;
    ForEachSpan(Y, [&](int64_t A, int64_t B) {
        for (int64_t x = A; x <= B; ++x) {
            const int64_t column = x & (Level.Width - 1);
            const uint32_t texel = bytes ? uint32_t(row[column]) * 0x01010101u
                                         : reinterpret_cast<const uint32_t*>(row)[column];
            Surface.SetPixel(int32_t(x), int32_t(Y), vcARGBModulate(texel, color));
        }
    });
}

// Moves the pending edges of row Y to the active list.
void ActivateEdges(size_t& Next, int64_t Y)
{
    while (Next < Pending.size() && Pending[Next].FirstRow == Y)
        Active.push_back(Pending[Next++]);
}

// Insertion sort by x: the list is nearly sorted from one row to the next.
void SortActiveEdges()
{
    for (size_t i = 1; i < Active.size(); ++i) {
        if (Active[i - 1].X <= Active[i].X)
            continue;
        const TEdge e = Active[i];
        size_t j = i;
        while (j > 0 && Active[j - 1].X > e.X) {
            Active[j] = Active[j - 1];
            --j;
        }
        Active[j] = e;
    }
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

}  // namespace

bool vcSWCollectingContours() { return Collecting; }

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
    int32_t value[4], step[4];
    for (int c = 0; c < 4; ++c) {
        const int32_t s = int32_t((Start >> (8 * c)) & 0xFF) * 256, e = int32_t((End >> (8 * c)) & 0xFF) * 256;
        value[c] = s;
        step[c] = Start == End ? 0 : (e - s) / Count;
    }
    if (SpanColors.size() < size_t(Count))
        SpanColors.resize(size_t(Count));
    for (int32_t k = 0; k < Count; ++k) {
        uint32_t color = 0;
        for (int c = 0; c < 4; ++c)
            color |= uint32_t(((value[c] + k * step[c]) & 0xFFFF) >> 8) << (8 * c);
        SpanColors[size_t(k)] = color;
    }
    vcRasterFrame.SurfaceCombinerRow(Pixel, SpanColors.data(), Count);
}

void vcSWAddPolygonEdge(const vcTFixedVertex& A, const vcTFixedVertex& B)
{
    const vcTFixedVertex& p = A.Y <= B.Y ? A : B;
    const vcTFixedVertex& q = A.Y <= B.Y ? B : A;
    const int64_t x0 = p.X, y0 = p.Y, x1 = q.X, y1 = q.Y;
    TEdge e;
    e.FirstRow = (y0 + 15) >> 4;
    e.LastRow = ((y1 + 15) >> 4) - 1;
    if (e.LastRow < e.FirstRow)
        return;
    e.X0 = x0;
    e.X1 = x1;
    e.DX = ((x1 - x0) << 16) / (y1 - y0);
    e.X = x0 * 4096 + (((-y0) & 15) * e.DX) / 16;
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
    std::sort(Pending.begin(), Pending.end(), [](const TEdge& A, const TEdge& B) {
        if (A.FirstRow != B.FirstRow)
            return A.FirstRow < B.FirstRow;
        if (A.X0 != B.X0)
            return A.X0 < B.X0;
        return A.X1 < B.X1;
    });
}

void vcSWScanPolygon()
{
    Active.clear();
    vcTSurface* surface = TargetSurface();
    if (Pending.empty() || !vcRasterFrame.PixelBase || !surface) {
        Pending.clear();
        return;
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
    size_t next = 0;
    int64_t y = Pending[0].FirstRow;
    while (next < Pending.size() || !Active.empty()) {
        // Rows without edges fill nothing: go on at the next edge's row.
        if (Active.empty())
            y = std::max(y, Pending[next].FirstRow);
        ActivateEdges(next, y);
        SortActiveEdges();
        if (textured)
            FillRowTextured(y, *s.Texture, *surface);
        else if (!gradient)
            FillRowSolid(y);
        else if (linear)
            FillRowLinearGradient(y, *gradient, g0, g1);
        else
            FillRowRadialGradient(y, *gradient, g0, radius, *surface);
        RetireAndStep(y);
        ++y;
    }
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
    uint8_t outside = 0;
    for (int32_t i = 0; i < a.Count; ++i) {
        const auto* p = reinterpret_cast<const vcTVector2i*>(a.PositionSource + int64_t(a.First + i) * a.PositionStep);
        vcTFixedVertex v{};
        v.X = p->X;
        v.Y = p->Y;
        vcSWAddPolygonVertex(v);
        outside |= a.Outcodes ? a.Outcodes[int64_t(a.First + i) * a.OutcodeStep] : 0xFF;
    }
    // A polygon wholly inside the clip rectangle keeps its edges as they are.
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
