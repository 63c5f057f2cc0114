#pragma once
// Filled polygons of the software rasteriser. vcEnd of a filled polygon
// (kind 9) hands its primitive to vcSWFlushPolygon, and vcEndComplexPolygon
// the contours collected since vcBeginComplexPolygon to
// vcSWFillComplexPolygon. A polygon is filled in one of five ways, chosen
// from the render state in this order: with the current hatch pattern
// (PolygonPattern: its dots and dashes drawn as points and lines in world
// coordinates), with the current texture tiled in surface pixels (texturing
// active), with a linear gradient (a vcTPolygonGradientLinear), with a
// radial gradient (any other gradient), or in the current colour.
//
// Everything but the hatch is drawn by edge-list scan conversion with the
// even-odd rule after the polygon has been clipped to the polygon clip
// rectangle: pixel (x, y) is filled when its integer position lies on or
// right of a left edge and left of the right edge of a pair (top-left rule).
// Several contours are joined into one boundary by zero-width bridges, so a
// contour inside another becomes a hole.
//
// Each edge finds its x at every row it crosses (x at its first row plus k
// times its row step). In a polygon up to 512 pixels wide each crossing
// flips the bit of its pixel column in its row's bitmap, and the set bits
// of a row, left to right, are where the fill turns on and off; in a wider
// one the crossings go into per-row slots, and each row's are sorted and
// filled in pairs. Either gives the spans of an active-edge-list scan,
// with no list to keep sorted from row to row and no visit to rows outside
// the write rectangle. A wider polygon of more than a million row
// crossings is scanned with a sorted active edge list instead, in bounded
// memory. Edge x and its row step are 16.16 in 64 bits, so even a
// near-horizontal edge across the widest surface steps exactly.
//
// The edge lists, contour stores and the collecting flag are engine-wide,
// used on the drawing thread, and keep their capacity.
#include "engine/raster_frame.h"

#include <cstdint>

namespace polyra {

// The routines vcEnd and the complex-polygon procedures call.
void vcSWFlushPolygon();
void vcSWResetPolygon();
void vcSWFillComplexPolygon();
// True between vcBeginComplexPolygon and vcEndComplexPolygon.
bool vcSWCollectingContours();

// Scan conversion of the rasteriser's polygon vertex list (Input): the edge
// table from its closed outline, then the rows the edges cross.
void vcSWBuildEdgeTable();
void vcSWAddPolygonEdge(const vcTFixedVertex& A, const vcTFixedVertex& B);
void vcSWScanPolygon();
// The edges moved so far by the edge-list scan's activation and sorting (a
// work counter for tests).
int64_t vcSWActiveEdgeMoves();

// Span writers through the surface combiner, left to right. The gradient
// span steps each channel in 8.8 from the first colour by (end - start)
// div Count, so its last pixel stops one step short of the end colour.
void vcSWFillSpanSolid(uint32_t* Pixel, int32_t Count);
void vcSWFillSpanGradient(uint32_t* Pixel, int32_t Count, uint32_t Start, uint32_t End);

// The hatch fill of the current primitive, or while collecting of the
// collected world contours of the current vertex format.
void vcSWFillPolygonPattern();

// Appends to the contour stores (screen 28.4, and world points of single
// and double precision primitives).
void vcSWAddContourFixed(int32_t X, int32_t Y);
void vcSWAddContourSingle(double X, double Y);
void vcSWAddContourDouble(double X, double Y);

}  // namespace polyra
