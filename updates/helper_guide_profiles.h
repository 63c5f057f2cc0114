#pragma once
// The profiles of an access's helper roads: a guide ground line of the
// heights at which the helper road meets the secondary road and the main
// road (from their grade lines and cross falls), a first grade line
// proposed from it when the profile has none, the check of an existing one
// at the main road, the pavement-edge lines and the mandatory point at the
// main road's edge. Grade lines named "..._Round" or "..._Leg" are
// reference copies of the two roads' grade lines, not design grade lines.
#include <cstdint>

namespace vialtro {

class TIntersection;
class TProject;
class TPolyLine;

// Whether a grade line of a helper road's profile is a design grade line.
bool IsDesignGradeLine(const TPolyLine& line);

// Deletes every design grade line of the road set's profile, from the end
// of the list; whether it deleted any. False without a profile.
bool DeleteHelperGradeLines(TProject& project, int32_t roadSetId);

// For the helper road helpRoadId of access x: the guide line (the pavement
// name and "_Guide", colour 33023) rebuilt with one point per profile
// station: at a station tied to the secondary road that road's grade
// height across its cross fall, at the main-road edge and end stations the
// main road's edge height beside the station's point, at the axis's start
// the main road's edge height at the corner point carried across the
// helper road's cross fall; -100 and invalid elsewhere or where a cross
// fall is missing. Without a design grade line and with five stations or
// more, one of four vertices is made from the guide line (Created); an
// existing one whose vertex at the main road lies more than 0.1 from the
// guide line is Incompatible. Then the pavement-edge lines follow the last
// design grade line and the mandatory point "Άκρο δακτυλίου" marks the
// main road's edge height at the deck corner. Nothing without the helper
// road's profile, without both roads' grade-line diagrams or with fewer
// than two stations.
void CreateHelperGuideProfiles(TIntersection& x, int32_t helpRoadId, bool& Created, bool& Incompatible);

}  // namespace vialtro
