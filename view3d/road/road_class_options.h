#pragma once
// The 3D road class options: how the road models of each road class
// (0 ordinary road, 1 highway) are furnished in the 3D view: the stripe
// kinds and colours of the axis and the other stripes, the direction
// arrows, the barrier posts and the lamps. One process-wide table of two
// entries, stored in the program settings file in the section
// "Vialtro3d Road Settings" and edited by the 3D road options dialog.
//
// Reading clamps every field to the range its control offers (colours 0..1,
// stripe kinds 0..6, post types 0..3, the steps 0..10): a hand-edited file
// with a negative step would otherwise make a spacing of 0 m and the
// generators would never end.
#include "engine/colors.h"

#include <array>
#include <cstdint>

namespace vialtro {

class TMyIniFile;

struct TT3dRoadClassOptions {
    int32_t AxisColor = 0;
    int32_t AxisType = 3;
    bool AxisWide = false;
    int32_t StripeColor = 0;
    int32_t StripeType = 3;
    bool StripeWide = false;
    bool InsertArrows = true;
    int32_t ArrowColor = 0;
    int32_t ArrowSpacing = 5;
    int32_t BarrierPostType = 3;
    int32_t BarrierPostSpacing = 2;
    bool InsertLights = false;
    int32_t LightSpacing = 5;
};

inline constexpr const char* T3dRoadSettingsSection = "Vialtro3d Road Settings";
inline constexpr int32_t T3dRoadStepMax = 10;

// The table, start values road / highway.
std::array<TT3dRoadClassOptions, 2>& T3dRoadClassOptions();
// The entry of a road class; a class outside 0..1 takes the ordinary road's.
const TT3dRoadClassOptions& T3dRoadClassOptionsOf(int32_t RoadClass);
// The start values of an entry.
TT3dRoadClassOptions DefaultT3dRoadClassOptions(int32_t RoadClass);
// Every field into its control's range.
void ClampT3dRoadClassOptions(TT3dRoadClassOptions& Options);

void ReadT3dRoadClassOptions(const TMyIniFile& Ini);
void WriteT3dRoadClassOptions(TMyIniFile& Ini);

// The paint colour of a colour index: 0 white, 1 yellow, both alpha 0.6.
polyra::vcTColor4 T3dRoadPaintColor(int32_t Index);

}  // namespace vialtro
