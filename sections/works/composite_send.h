#pragma once
// Curves sent between the sections of one composite group (a composite
// section and its sub-sections): the ground line, the locked ground
// splitters, guide lines of the other roads and chosen curves, each copy
// moved into the receiving section's offsets.
#include "geometry/unique_list.h"

#include <cstdint>
#include <functional>

namespace vialtro {

class TCurve;
class TDiatomh;
class TSplitterItem;

inline constexpr int32_t GuideWork = 27;

// master (a curve of section self) copied into tAux: over tAux's curve of
// the same work when that work is unique in a section, else as a new curve.
void SendCurveTo(TDiatomh& self, const TCurve& master, TDiatomh* tAux);
// master copied into the composite section of self's group and into every
// other sub-section of it.
void SendCurveToOthers(TDiatomh& self, const TCurve& master);
// The same to those sections of the group that isTarget accepts.
void SendCurveToOthers(TDiatomh& self, const TCurve& master, const std::function<bool(const TDiatomh&)>& isTarget);
// self's ground line copied into tAux when it differs there; tAux is then
// no longer computed.
void SendFysikoTo(TDiatomh& self, TDiatomh* tAux);
// The ground line to the whole group; every sub-section's locked ground
// splitters replaced by the composite section's locked ones.
void SendFysikoToOthers(TDiatomh& self);
// A sub-section's stretch of the design outline sent as a guide line of
// its road to the other sub-sections of its composite section.
void SendGuideToOthers(TDiatomh& self);

// A new splitter of the section in one of its three lists (kind 0, 1 or 2
// by the list) at offset x, before index (appended for -1 or an empty
// list).
TSplitterItem* NewSplitter(TDiatomh& section, int32_t Roadid, TObjectListOf<TSplitterItem>& KatList, double x,
                           int32_t index);

}  // namespace vialtro
