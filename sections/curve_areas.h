#pragma once
// The areas between two section lines: every region enclosed between a
// work line and its target between their crossings becomes an area item of
// the work line's section, with the work code its sign and the work's join
// way choose; and the removal of crossings where two lines only touch.
#include <cstdint>

namespace vialtro {

class TCurve;
class TTomes;

// Join ways 1 and 5 walk by the left-most continuation, 2 and 6 by the
// right-most, 3 (left-most) and 4 (right-most) walk A between its first and
// last crossing along B. Nothing for a missing line, another way, lines
// with points that are not finite or fewer than two crossings.
void CreateAreasBetween(TCurve* A, TCurve* B, int32_t way);

// Of the crossings T of C1 (first curve) with C2, those that enclose no
// area on either side are removed; when none encloses any, all but the
// first and the last in the order given.
void DropZeroAreaCrossings(const TCurve& C1, const TCurve& C2, TTomes& T, int32_t order);

}  // namespace vialtro
