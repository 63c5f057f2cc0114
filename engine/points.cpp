#include "engine/points.h"

#include "engine/immediate_2d.h"
#include "engine/pixel_combiners.h"

#include <algorithm>

namespace polyra {

namespace {

struct TBlock {
    int32_t FirstColumn, FirstRow, Columns, Rows;
};

vcTPointSquare Square(int64_t X, int64_t Y)
{
    int64_t r = vcRasterFrame.PointHalfSize;
    return {X - r, Y - r, X + r - 1, Y + r - 1};
}

// The pixels the square touches, cut to the write rectangle; false when none.
inline bool Block(const vcTPointSquare& S, TBlock& B)
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    int64_t c0 = std::max<int64_t>(S.Left >> 4, w.Left);
    int64_t r0 = std::max<int64_t>(S.Top >> 4, w.Top);
    int64_t c1 = std::min<int64_t>(((S.Right + 15) >> 4) - 1, w.Right);
    int64_t r1 = std::min<int64_t>(((S.Bottom + 15) >> 4) - 1, w.Bottom);
    if (!vcRasterFrame.PixelBase || c0 > c1 || r0 > r1)
        return false;
    B = {int32_t(c0), int32_t(r0), int32_t(c1 - c0 + 1), int32_t(r1 - r0 + 1)};
    return true;
}

}  // namespace

void vcPoint(double X, double Y)
{
    vcBegin(vcpmPoints);
    vcVertex2(X, Y);
    vcEnd();
}

void vcPointV(const vcTVector2& V) { vcPoint(V.X, V.Y); }

namespace {

// The sixteenths of the cell of pixel Cell (in its column or row) that the
// square's span First..Last covers, 0 to 16.
inline int64_t CellCover(int64_t First, int64_t Last, int64_t Cell)
{
    return std::max<int64_t>(std::min(Last, Cell * 16 + 15) - std::max(First, Cell * 16) + 1, 0);
}

// vcSWPlotCoverageBlock, inline for the plotters. Each pixel's alpha is
// the covered part of its 256 sixteenths squared times Alpha, over 256.
template <bool Blend>
inline void CoverageBlockWith(uint32_t Alpha, uint32_t Color, int32_t FirstColumn, int32_t FirstRow,
                              int32_t Columns, int32_t Rows, const vcTPointSquare& S)
{
    const vcTRasterFrame& f = vcRasterFrame;
    // The combiner and the rows stay as they are through the block.
    const vcTSurfaceCombiner combine = f.SurfaceCombiner;
    const int64_t pitch = f.Pitch;
    uint8_t* line = f.PixelBase + int64_t(FirstRow) * pitch;
    const uint32_t rgb = Color & 0x00FFFFFFu;
    for (int32_t j = 0; j < Rows; ++j, line += pitch) {
        const uint64_t h = uint64_t(CellCover(S.Top, S.Bottom, int64_t(FirstRow) + j));
        uint32_t* d = reinterpret_cast<uint32_t*>(line) + FirstColumn;
        for (int32_t i = 0; i < Columns; ++i) {
            const uint64_t w = uint64_t(CellCover(S.Left, S.Right, int64_t(FirstColumn) + i));
            const uint32_t a = uint32_t((w * h * Alpha) >> 8) & 255;
            if constexpr (Blend) {
                // The blend of a source of alpha 0 leaves the pixel as it is.
                if (a != 0)
                    d[i] = vcSWBlendPixel(rgb | (a << 24), d[i]);
            } else {
                combine(d + i, rgb | (a << 24), 255);
            }
        }
    }
}

inline void CoverageBlock(uint32_t Alpha, uint32_t Color, int32_t FirstColumn, int32_t FirstRow, int32_t Columns,
                          int32_t Rows, const vcTPointSquare& S)
{
    if (vcRasterFrame.SurfaceCombiner == vcSWSurfaceCombiners[9].Pixel)
        CoverageBlockWith<true>(Alpha, Color, FirstColumn, FirstRow, Columns, Rows, S);
    else
        CoverageBlockWith<false>(Alpha, Color, FirstColumn, FirstRow, Columns, Rows, S);
}

}  // namespace

void vcSWPlotCoverageBlock(uint32_t Alpha, uint32_t Color, int32_t FirstColumn, int32_t FirstRow, int32_t Columns,
                           int32_t Rows, const vcTPointSquare& S)
{
    CoverageBlock(Alpha, Color, FirstColumn, FirstRow, Columns, Rows, S);
}

void vcSWPlotCoverageBlockZ(uint32_t Depth, uint32_t Alpha, uint32_t Color, int32_t FirstColumn, int32_t FirstRow,
                            int32_t Columns, int32_t Rows, const vcTPointSquare& S)
{
    const vcTRasterFrame& f = vcRasterFrame;
    if (f.DepthDelta != 0) {
        const uint8_t* first = f.PixelBase + int64_t(FirstRow) * f.Pitch + int64_t(FirstColumn) * 4 + f.DepthDelta;
        if (Depth > *reinterpret_cast<const uint32_t*>(first))
            return;
    }
    vcSWPlotCoverageBlock(Alpha, Color, FirstColumn, FirstRow, Columns, Rows, S);
}

namespace {

// A point at most one pixel wide (half size R of 1 to 8 sixteenths) blended
// by its alpha, the points of a terrain: the square's block by the rules of
// Block and its covers by CellCover, worked out for a side of 2R up to 16.
// A square starting f sixteenths into column c covers min(2R, 16 - f) of c
// and, when it reaches 2 or more into the next, f + 2R - 16 of that one
// (Block leaves out a column the square reaches by one sixteenth only);
// rows the same.
inline void BlendSmallPoint(const vcTVector2i& P, int64_t R)
{
    const vcTRasterFrame& f = vcRasterFrame;
    const vcTRectanglei& w = f.WriteRect;
    const int64_t left = int64_t(P.X) - R, top = int64_t(P.Y) - R;
    const int64_t column = left >> 4, row = top >> 4;
    const uint32_t side = uint32_t(2 * R), fx = uint32_t(left & 15), fy = uint32_t(top & 15);
    const uint32_t widths[2] = {std::min(side, 16 - fx), fx + side >= 18 ? fx + side - 16 : 0};
    const uint32_t heights[2] = {std::min(side, 16 - fy), fy + side >= 18 ? fy + side - 16 : 0};
    const uint32_t color = f.PrimitiveColor, alpha = color >> 24, rgb = color & 0x00FFFFFFu;
    if (column >= w.Left && column < w.Right && row >= w.Top && row < w.Bottom) {
        // The whole block inside: both rows two pixels at a time, a cover of
        // 0 blending nothing in.
        uint32_t* d = reinterpret_cast<uint32_t*>(f.PixelBase + row * f.Pitch) + column;
        for (int j = 0; j < 2; ++j, d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + f.Pitch))
            vcSWBlendPixelPair(d, rgb, ((widths[0] * heights[j] * alpha) >> 8) & 255,
                               ((widths[1] * heights[j] * alpha) >> 8) & 255);
        return;
    }
    for (int j = 0; j < 2; ++j) {
        const int64_t y = row + j;
        if (heights[j] == 0 || y < w.Top || y > w.Bottom)
            continue;
        uint32_t* d = reinterpret_cast<uint32_t*>(f.PixelBase + y * f.Pitch);
        for (int i = 0; i < 2; ++i) {
            const int64_t x = column + i;
            if (widths[i] == 0 || x < w.Left || x > w.Right)
                continue;
            const uint32_t a = ((widths[i] * heights[j] * alpha) >> 8) & 255;
            if (a != 0)
                d[x] = vcSWBlendPixel(rgb | (a << 24), d[x]);
        }
    }
}

}  // namespace

void vcSWPlotPoint2(const vcTVector2i& P)
{
    const vcTRasterFrame& f = vcRasterFrame;
    const int64_t r = f.PointHalfSize;
    if (r >= 1 && r <= 8 && f.PixelBase && f.SurfaceCombiner == vcSWSurfaceCombiners[9].Pixel) {
        BlendSmallPoint(P, r);
        return;
    }
    vcTPointSquare s = Square(P.X, P.Y);
    TBlock b;
    if (Block(s, b)) {
        uint32_t c = vcRasterFrame.PrimitiveColor;
        CoverageBlock(c >> 24, c, b.FirstColumn, b.FirstRow, b.Columns, b.Rows, s);
    }
}

void vcSWPlotPoint(const vcTScreenVertex& V)
{
    vcTPointSquare s = Square(V.XF, V.YF);
    TBlock b;
    if (Block(s, b))
        vcSWPlotCoverageBlockZ(uint32_t(V.ZF), V.Color >> 24, V.Color, b.FirstColumn, b.FirstRow, b.Columns, b.Rows, s);
}

}  // namespace polyra
