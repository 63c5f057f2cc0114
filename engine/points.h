#pragma once
// Points of the software rasteriser: an axis-aligned square of side
// PointSize pixels centred on the position (half side PointHalfSize of
// vcRasterFrame, in 28.4), every pixel it touches written through the
// surface combiner with the colour's alpha scaled by the exact share of the
// pixel the square covers, in 1/16-pixel steps. A pixel's centre is at
// 16c + 8. The square is clipped to vcRasterFrame.WriteRect, so points of any
// size write only inside the surface.
#include "engine/raster_frame.h"
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {

// A point square in 28.4, edges included: Left = x - r ... Right = x + r - 1.
struct vcTPointSquare {
    int64_t Left, Top, Right, Bottom;
};

// One point primitive through vcBegin / vcEnd.
void vcPoint(double X, double Y);
void vcPointV(const vcTVector2& V);

// A 2D point in the primitive colour (the assembler plots only points whose
// position lies inside the line clip rectangle).
void vcSWPlotPoint2(const vcTVector2i& P);
// A 3D point at XF, YF in the vertex's colour, dropped whole when ZF lies
// behind the depth stored at the first pixel of its (clipped) block.
void vcSWPlotPoint(const vcTScreenVertex& V);

// The pixel loop: every pixel of the block (already inside the write
// rectangle) gets the colour with alpha (overlap * Alpha) >> 8, the overlap
// of the square with the pixel in 1/256 pixel.
void vcSWPlotCoverageBlock(uint32_t Alpha, uint32_t Color, int32_t FirstColumn, int32_t FirstRow, int32_t Columns,
                           int32_t Rows, const vcTPointSquare& Square);
// The same after the depth test at the block's first pixel.
void vcSWPlotCoverageBlockZ(uint32_t Depth, uint32_t Alpha, uint32_t Color, int32_t FirstColumn, int32_t FirstRow,
                            int32_t Columns, int32_t Rows, const vcTPointSquare& Square);

}  // namespace polyra
