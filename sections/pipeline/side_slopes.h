#pragma once
// The side slopes of a section computed from its typical section: the
// values of a slope step at the section's station and the fill slope that
// runs from the edge of the design line down to the ground.
#include <cstdint>

namespace vialtro {

class TDiatomh;
class TTypikh;
class TTypKlish;

// The value a step's slope or height takes from its settings when no
// diagram gives one.
inline constexpr double NoStepValue = -98765;

// The step's slope in percent: the fixed value (flag 0 or 4), the fixed
// value plus the value at the typical section's station of the diagram of
// its code (flag 2), NoStepValue for any other flag or a missing diagram.
double KlishValue(const TTypikh& typ, const TTypKlish& step);
// The step's height the same way.
double DValue(const TTypikh& typ, const TTypKlish& step);

// The fill slope of set aPranId on side aSide (1 left, 2 right): the
// design line either meets the ground or a wall of that side by itself, or
// the steps of the set are added from its edge down to the ground. On
// success the side is in fill and records the set; false (the section as
// it was, the side's state -1) when no slope reaches the ground, when the
// typical section lacks the set or a step of it has no value.
bool CalcPranhEpix(TDiatomh& section, TTypikh& typ, int32_t aSide, int32_t aPranId);
// The cut slope of set aPranId on side aSide: the slope is ended on the
// first step (neither berm nor required) whose line from the edge meets
// the ground in an acceptable shape; low cuts end in one segment of a width
// of their own; with the carriageway's automatic shoulder line the slope is
// moved to pass through it. On success the side is in cut and records the
// set; false (the design line as it was, the side's state -1) otherwise.
bool CalcPranhOryg(TDiatomh& section, TTypikh& typ, int32_t aSide, int32_t aPranId);
// A fill slope for a set of kind 1, else a cut slope.
bool CalcPranh(TDiatomh& section, TTypikh& typ, int32_t aSide, int32_t aPranId);

}  // namespace vialtro
