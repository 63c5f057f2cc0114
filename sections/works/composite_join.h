#pragma once
// A composite section rebuilt from its sub-sections: every curve but the
// ground taken over from the sections of the roads it joins, each road's
// works converted to the composite set's; and the conversion of a
// section's work codes.
#include <cstdint>
#include <functional>
#include <vector>

namespace vialtro {

class TCurve;
class TDiatomh;
class TSecProjectModel;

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

// The set's works catalogue given the settings of composite sets, then
// every composite section of the set rebuilt from its sub-sections; false
// when one of them could not be.
bool Comp_JoinDiatsInComposite(TSecProjectModel& set, const TConversionLookup& conversion);

// Every curve's work codes through eConv, every area's work code through
// eConv and every computed column's code through sConv; codes outside a
// table stay.
void ConvertErgasies(TDiatomh& section, const TWorkConversion& eConv, const TWorkConversion& sConv);

// The sides of the wall points of tp and of the section's wall curves
// against the axis of road aRoadId's sub-section in the composite
// section's offsets.
void CompFixToixiaInTexPer(TDiatomh& comp, TCurve& tp, int32_t aRoadId);

// The design lines of every valid road of a composite section shaped into
// a copy of the design outline (each road's line removed once shaped in),
// and the copy cut into design curves, one per stretch of design-line
// points; a curve whose points past its second lie on other roads is
// marked joined from several roads. Nothing when no road had a design
// line.
void JoinStepseis(TDiatomh& comp);

// The point sides of the pavement, ditch and drain curves against the axis
// of road aRoad's sub-section in the composite section's offsets.
void CompFixOdostrosiesSide(TDiatomh& comp, int32_t aRoad);

}  // namespace vialtro
