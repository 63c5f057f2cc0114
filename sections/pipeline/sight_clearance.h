#pragma once
// The sight distance across the design line of a section: the free
// horizontal space an observer has on one side at a height above the
// design outline, and the widening of the cut so that a needed sight
// distance is free.
#include <cstdint>

namespace vialtro {

class TDiatomh;

// The space free at height h (the design outline's height at the observer's
// offset AxisDist plus dh) walking outward along the design line on side
// aSide (1 left, 2 right): the offset where the line rises through h or
// the end of the first run of points at that height. FreeSpace and h stay
// -98765 until found; InfiniteFreeSpace when nothing closes the view.
// False when the outline has no height at AxisDist or a rising segment
// could not be crossed.
bool FindFreeSpace(TDiatomh& dia, int32_t aSide, double AxisDist, double dh, double& FreeSpace, double& h,
                   bool& InfiniteFreeSpace);

// The design line on side aSide widened at height dh above the outline at
// the observer (at the distance AxisDist from the axis) so that nothing
// closes the view nearer than NeededDist: 0 when nothing was needed, 1 when
// the design line was changed (the points beyond the face moved outward,
// the face kept as a curve of work eCode with KeepOld), -1 or -2 on
// failure.
int32_t FixNeededVisibility(TDiatomh& dia, int32_t aSide, double AxisDist, double dh, double NeededDist, bool KeepOld,
                            int32_t eCode);

}  // namespace vialtro
