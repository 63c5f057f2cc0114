#pragma once
// The columns the writers may have written on one surface, row by row,
// noted while a recording is on. A caller that keeps a picture of the
// surface puts back only what was drawn over it, without comparing pixels.
//
// Each primitive notes, for every row it can reach, the columns between
// its leftmost and rightmost possible pixel: a line the columns of its
// centre line over the row widened by the reach of its filter and its ends,
// a triangle, a quad or a filled polygon the columns between its edges, a
// point, a glyph or a run of a surface its box, a 3D batch its whole write
// rectangle. Every note is cut to the write rectangle of the moment. What
// a row's span holds is a superset of the pixels written there: every
// pixel a noted writer writes lies inside its row's span.
//
// Only the surface whose pixels were current when the recording began is
// noted; the rows are that surface's rows. Off, each writer tests one flag
// per primitive (or per batch) and notes nothing.
//
// The recording is engine-wide (vcWriteSpans below) and belongs to the
// drawing thread.
#include "engine/raster_frame.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace polyra {

struct vcTWriteSpans {
    bool On = false;
    const uint8_t* PixelBase = nullptr;  // the first pixel of the surface noted
    // Per row: the first and last column that may have been written
    // (First > Last: none).
    std::vector<int32_t> First, Last;
};

extern vcTWriteSpans vcWriteSpans;

// Begins a recording for the surface of the current viewport, every row
// empty; false (and nothing noted) without a 32-bit surface.
bool vcBeginWriteSpans();
// Ends the recording; the spans stay readable until the next begins.
void vcEndWriteSpans();

// True while the current target is the surface being noted.
inline bool vcSWNotingWrites()
{
    return vcWriteSpans.On && vcRasterFrame.PixelBase && vcRasterFrame.PixelBase == vcWriteSpans.PixelBase;
}

// Columns Left..Right of row Y (surface pixels) of the edge of a filled
// primitive, moved into the write rectangle where they lie outside it: the
// fill between the edges reaches its edge there.
void vcSWNoteEdgeRow(int64_t Y, int64_t Left, int64_t Right);
// Rows Top..Bottom, columns Left..Right (inclusive, surface pixels), cut to
// the write rectangle.
void vcSWNoteBox(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);
// The same box on the surface whose first pixel is Base, cut to that
// surface's Width x Height: for writers that write on a surface directly.
void vcSWNoteSurfaceBox(const uint8_t* Base, int32_t Width, int32_t Height, int64_t Left, int64_t Top,
                        int64_t Right, int64_t Bottom);
// A segment between two 28.4 points and every pixel within Reach pixels of
// it (along and across); as the edge of a filled primitive (Edge), with its
// columns outside the write rectangle moved into it as vcSWNoteEdgeRow does.
void vcSWNoteSegment(const vcTVector2i& P, const vcTVector2i& Q, int32_t Reach, bool Edge);
// A 2D line of the line rasteriser between two 28.4 points.
void vcSWNoteLine(const vcTVector2i& P, const vcTVector2i& Q);
// A triangle (N = 3) or quad (N = 4) of the triangle filler.
void vcSWNotePolygon(const vcTVector2i* P, int32_t N);
// A point of the point plotter at a 28.4 position.
void vcSWNotePoint(const vcTVector2i& P);
// The whole write rectangle.
void vcSWNoteWriteRect();

}  // namespace polyra
