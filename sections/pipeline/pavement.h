#pragma once
// The pavement layers of a section built from the carriageways of its
// typical section: each level's central lines joined across the axis into
// one layer (the last level's into the design line), the further lines of
// each side as curves of their own.
#include "sections/sec_messages.h"

#include <cstdint>

namespace vialtro {

class TDiatomh;
class TTypikh;

// The curves of every level of the carriageways OdostrosiaL (left) and
// OdostrosiaR (right) of typ for branch aKlados (1 left, 2 right, 3 the
// only road), at the section's station. A side whose lines could not be
// built gets the id -1. The curves made have their ids reversed among
// themselves, deeper levels first, and take them as their order of
// calculation. The answer's text is empty on success, else the reason; a
// warning follows it (or stands alone) after two blanks.
TSecMsg AddOdostrosia(TDiatomh& section, TTypikh& typ, int32_t& OdostrosiaL, int32_t& OdostrosiaR, int32_t aKlados);

}  // namespace vialtro
