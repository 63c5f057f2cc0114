#pragma once
// Big batches of 2D primitives drawn in horizontal bands of rows on the work
// threads (platform/work_pieces.h).
//
// A batch of flat points, lines, triangles or quads with many vertices on a
// tall write rectangle is cut into bands of rows, about as many primitives
// in each, two bands to a thread. The rows that each chunk of 128 primitives
// (in the batch's order) can reach are found first; each band then walks
// the runs of chunks that reach it, with its own copy of the raster
// registers and the write rectangle cut to its rows. Where many of those
// primitives lie in chunks that also reach past the band, the band's
// outcodes also mark the vertices too far above or below it, so that the
// assembler passes over the primitives of other bands as it passes over
// those outside the clip rectangle. The clip rectangles stay the batch's, so
// every primitive is cut and walked as it would be alone. Every pixel is
// written by one band only, by the same primitives in the same order, so the
// picture is the same whatever the number of threads.
//
// Stippled lines (whose pattern runs on from line to line), line loops,
// shaded and textured primitives, batches while writes are being noted, and
// small batches are drawn on the calling thread as vcSWDrawPrimitives draws
// them.
#include <cstdint>

namespace polyra {

// Draws the batch loaded in the assembler registers as vcSWDrawPrimitives
// does, leaving BadIndex and the primitive colour as it leaves them.
void vcSWDrawPrimitivesBanded(int32_t Kind, int32_t Coordinates);

// The least vertices of a batch and rows of a write rectangle drawn in bands.
constexpr int32_t vcSWBandedMinVertices = 8192;
constexpr int32_t vcSWBandedMinRows = 128;

}  // namespace polyra
