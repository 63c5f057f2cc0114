#pragma once
// Small axis-aligned squares, the point marks of the work windows, which
// draw thousands of them a frame (a ground line marks every one of its
// points). vcSquareOutline draws the line strip through the corners
// (X - H, Y - H), (X + H, Y - H), (X + H, Y + H), (X - H, Y + H) and back to
// the first, vcSquareFilled the polygon of the same four corners, each with
// the bytes that vcBegin, vcVertex2 and vcEnd give in the current state
// (transform, colour, clipping, line and fill settings).
//
// Most squares take a direct path. A square whose corners the transform
// gives as an axis-aligned rectangle of at most vcSquareMarkMaxSide pixels,
// inside the clip rectangle with every pixel it writes inside the write
// rectangle, is drawn
// - outlined: by the writes the line walker makes for its four sides at the
//   same position within the pixel. What a side writes depends on that
//   position, the sides' lengths, the line filter and intensity and the
//   colour's alpha, not on where the square lies nor on the colour's other
//   channels, so the walker's own writes are recorded once for each such
//   kind of square (its weights read back from a scratch surface) and
//   replayed, pixel by pixel in the same order, with the mixing writer;
// - filled: as the rows and columns the polygon scan fills of a rectangle
//   (the top-left rule), through the same span writer.
// A square wholly beyond one side of the clip rectangle draws nothing, as it
// does there. Every other square, and every state the direct path does not
// cover (a composite line pattern, stippling, a blending line writer other
// than the mixing one, a hatch, a gradient, a texture, noted writes, a
// polygon filler other than the engine's own, an open primitive), goes
// through vcBegin ... vcEnd.
//
// The recorded squares are engine-wide, used on the drawing thread.
#include <cstdint>

namespace polyra {

constexpr int32_t vcSquareMarkMaxSide = 16;

void vcSquareOutline(double X, double Y, double H);
void vcSquareFilled(double X, double Y, double H);
// vcSquareOutline, then vcSquareFilled: a direct square's fill, where the
// fill's span writer replaces or blends by the colour's alpha, joins the
// outline's last writes to each pixel.
void vcSquareMark(double X, double Y, double H);

// Off, every square goes through vcBegin ... vcEnd (on by default): for the
// comparisons of the two paths.
void vcSetDirectSquareMarks(bool On);
// On (the default where the processor has AVX2), the direct outline mixes
// four pixels' channels in one register, off in two, the same bytes either
// way: for the tests of both. Gives whether the wide form is on.
bool vcSetWideSquareMarkLanes(bool On);
// The squares drawn so far on the direct path, each outline, fill or
// outlined and filled square once (a work counter for tests).
int64_t vcDirectSquareMarks();

}  // namespace polyra
