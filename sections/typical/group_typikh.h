#pragma once
// A chainage group taking a typical section of its set.
#include "sections/chainage_groups.h"
#include "sections/typical/typ_typikh.h"

namespace vialtro {

// The group's typical becomes typ: its id and the twelve default
// carriageway and slope ids the typical keeps.
void ChangeTypikh(TXThGroupItem& group, const TTypikh& typ);

}  // namespace vialtro
