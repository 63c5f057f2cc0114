#pragma once
// A module of a typical section copied in mirror image onto the matching
// carriageway on the other side or branch of a section, picked through one
// of the section's points.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;
class TTypikh;

// The module behind point PntIndex of tc (its typical point) mirrored into
// the carriageway DstKlados names: 3 the other side's outer one, 1 the right
// outer (from a left one) or the right inner, 2 the left outer (from a
// right one) or the left inner. DstModIdx -1 inserts a new module at the
// source module's position in the same level; another index overwrites that
// module of the level, whose surplus points are deleted with every
// reference to them. Nothing for a point without a module, another
// DstKlados or a missing carriageway, level or module.
void MirrorModule(TDiatomh& section, TTypikh& typ, TCurve& tc, int32_t PntIndex, int32_t DstModIdx,
                  int32_t DstKlados);

}  // namespace vialtro
