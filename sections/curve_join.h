#pragma once
// The joining of a section's work line into the line it must meet: the
// walk along both lines that takes the work's shape into the target (open
// lines by the left-most or right-most continuation at every crossing,
// closed shapes such as a trench or a culvert between their first and last
// crossing), the turn rule it decides by, and the joins of the wall tops
// and of two lines at a corner. A join works on copies and writes only its
// result line, whose points leave it with Tomh -1.
#include <cstdint>

namespace vialtro {

class TCurve;

// The continuation at a crossing from four directions in degrees (-98765
// when absent): back where the walk came from, onward on the current line,
// backward and forward on the other line. 1 stay, 2 switch to the other
// line reversing it, 3 switch in its direction, 0 none.
int32_t PickLeftmostContinuation(double a, double b, double c, double e);
int32_t PickRightmostContinuation(double a, double b, double c, double e);

// A joined into B with the result in N (which may be B): modes 1 (upper
// outline) and 2 (lower outline) walk open lines, 3 and 4 take a closed
// shape's upper or lower part between its first and last crossing along B.
// False, N left as it was, for a missing line, a mode other than 1-4, a
// line of fewer than 2 points or a point that is not finite (the section is
// told); false with N given B's points when fewer than two crossings were
// found or the walk broke off (the section is told); true when N holds the
// joined line.
bool JoinAtoBinN(TCurve* A, TCurve* B, TCurve* N, int32_t mode);
// The wall tops A joined into the line B above them, with the result in N:
// the upper outline between A's first and last crossing along B, every
// crossing met on A leading back onto B. Results as JoinAtoBinN.
bool JoinToixioUpper(TCurve* A, TCurve* B, TCurve* N);

}  // namespace vialtro
