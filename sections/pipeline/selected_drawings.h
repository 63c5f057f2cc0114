#pragma once
// The typical section's selected drawings of one branch placed in a section
// computed from it: each module of the drawing's level becomes an automatic
// curve at the branch's axis, snapped as its module is to the curves of the
// section's carriageway.
#include <cstdint>
#include <string>

namespace vialtro {

class TDiatomh;
class TTypikh;

// Branch aKlados (1 left, 2 right, 3 the only road). Empty on success (and
// when the section does not apply the drawings of its branch count), else
// the message to report: no drawing for the branch, or the reason a point
// of a drawing could not be placed.
std::string AddEpilSxedia(TDiatomh& dia, TTypikh& typ, int32_t aKlados);

}  // namespace vialtro
