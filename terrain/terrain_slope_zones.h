#pragma once
// Plan areas of a terrain by slope zone: each triangle's plan area counts
// in the zone of a colour scale that holds its slope in percent, over the
// whole terrain or over the part of it inside a closed boundary (of a
// triangle the boundary crosses, the plan area of its part inside). And the
// text table of such a result as it is written to a file.
#include "terrain/terrain_volume_outline.h"

#include <string>
#include <vector>

namespace vialtro {

class TTerrain;
struct TColorScale;

// Areas sized to the scale's zones. An empty Boundary takes the whole
// terrain; otherwise the boundary must be one that ProcessVolumeOutline
// accepts (state 0 or 4): its points in order, closed, in either
// direction. Sides along triangle edges and corners on terrain points are
// counted exactly.
void CalculateZoneSlopeAreas(const TTerrain& Terrain, const TVolumeOutline& Boundary, const TColorScale& Scale,
                             std::vector<double>& Areas);

// The table in UTF-8, CR LF after every line: a title with the time and
// date, the terrain and scale names, a header, 36 dashes and one line per
// zone, "%9.2f - %9.2f  " (the last zone "   " + "Άπειρο" + "  ") and the
// area as "%13.2f". Infinite limits show as "INF" with their sign; a zone
// without an area shows 0.
std::string SlopeAreaTableText(const std::string& Time, const std::string& Date, const std::string& GroundName,
                               const TColorScale& Scale, const std::vector<double>& Areas);

// Fixed notation with two decimals right-aligned in Width, "." whatever
// the locale; infinities as "INF" and "-INF".
std::string FixedWidthTwoDecimals(double Value, int Width);

}  // namespace vialtro
