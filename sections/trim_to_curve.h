#pragma once
// The trimming of a section's work line to the line it must meet before it
// is joined into it: at each end to be trimmed the crossing kept is chosen
// by the walls of the target, by end marks, or by the family's search order
// and depth, and the line is cut there; a failed end gets its former end
// back. Also the removal of the ends that merely run along the target, and
// the cropping of lines at two vertical lines.
#include <cstdint>

namespace vialtro {

class TCurve;

// C's ends given by side (1 first, 2 last, 4 both; other values none) cut
// at their crossings with L; with useMarks the crossings are bounded by the
// points of C that carry the end marks. True when every end to be trimmed
// was trimmed; the section is told about each end that was not.
bool TrimCurveToCurve(TCurve& C, TCurve& L, int32_t side, bool useMarks);
// The end points of C that lie on L together with their neighbours are
// removed; a line lying along L becomes empty.
void TrimCurveOverlap(TCurve& C, const TCurve& L);
// The line cut at X = left and X = right (none at -1e9 or less, 1e9 or
// more), with a 1 cm vertical step at each cut, up for direction 1.
void CropCurveToX(TCurve& line, int32_t direction, double left, double right);
// The same with the step towards the reference line's height at the cut;
// false when the reference had no height there.
bool CropCurveToXFollowing(TCurve& line, TCurve& reference, double left, double right);

}  // namespace vialtro
