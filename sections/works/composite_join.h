#pragma once
// A composite section rebuilt from its sub-sections: every curve but the
// ground taken over from the sections of the roads it joins, each road's
// works converted to the composite set's; and the conversion of a
// section's work codes.
#include <cstdint>
#include <functional>
#include <vector>

namespace vialtro {

class TDiatomh;

using TWorkConversion = std::vector<int32_t>;
// The work conversion of a road set to the composite set's works; nullptr
// when the set's conversion list has no entry for that road.
using TConversionLookup = std::function<const TWorkConversion*(int32_t roadSetId)>;

// Every curve but the ground lines, the areas, the computed columns and the
// splitters that are not locked ground splitters removed, then each valid
// sub-section's curves (except the guides and initial slopes) copied in, in
// join order, with their works converted and their snaps relinked to the
// copies. Nothing changes, and false is answered, when a sub-section came
// from a split (a warning in the set's messages) or when a road has no
// conversion (an error box).
bool SyncComp_AllCurves(TDiatomh& comp, const TConversionLookup& conversion);

// Every curve's work codes through eConv, every area's work code through
// eConv and every computed column's code through sConv; codes outside a
// table stay.
void ConvertErgasies(TDiatomh& section, const TWorkConversion& eConv, const TWorkConversion& sConv);

// The point sides of the pavement, ditch and drain curves against the axis
// of road aRoad's sub-section in the composite section's offsets.
void CompFixOdostrosiesSide(TDiatomh& comp, int32_t aRoad);

}  // namespace vialtro
