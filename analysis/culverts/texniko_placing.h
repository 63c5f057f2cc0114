#pragma once
// The steps of a culvert's calculation that read its road and the ground:
// placing it on the road at its station and skew, the ground section along
// its axis, and storing the invert ends found in its section.
#include "engine/vector_types.h"

#include <cstdint>

namespace vialtro {

struct TOrzTexnikoData;
class TRoad;
class TTerrain;
class TParLine;

using polyra::vcTVector2;

// The user edge line when the road has it, else the computed one.
const TParLine* EdgeLine(const TRoad& Road, int User, int Computed);

// The centre on the road axis at the station (the axis prolonged beyond its
// ends), the top points on the deck edges (the user edge lines 102, else the
// computed 101, of both sides) turned about the centre by minus the skew,
// their levels undefined, and the provisional rectangle of width WidthCalc.
// Calculation level 0 and false when a side has no deck edge there, else 1.
bool PlaceOnRoad(TOrzTexnikoData& Data, const TRoad& Road, double WidthCalc);

// The ground section along the culvert axis, 70 m either side of the road
// axis, lowered by the topsoil depth, from the left end to the right end;
// false when the terrain gives no point (or there is no terrain). Seed,
// when given, is the triangle of the network that held the centre the last
// time: tried first, and replaced by the one that holds it now (-1 none).
bool CalcGround(TOrzTexnikoData& Data, const TRoad& Road, TTerrain* Terrain, int32_t* Seed = nullptr);

// The embankment section from the cross section of the road's road set at
// the culvert's station and skew (within 0.001 m and 0.001 rad): its
// design line with drops of 1000 m at both ends; the side kinds stay.
// False, with the section as it was, when there is no such cross section
// or its design line is empty.
bool PranesFromSection(TOrzTexnikoData& Data, const TRoad& Road);

// How far from the culvert a computed cross section of the road may lie
// and still give it its embankment.
constexpr double MaxComputedSectionDistance = 30;

// The embankment the road's computed cross sections define, where the
// plan has no land-take lines for PranesFromParLines: the design
// line of the one square to the road nearest the culvert's station
// (within MaxComputedSectionDistance), its offsets carried along the
// culvert's skewed line (over cos of the skew), its levels along the grade
// line to the culvert's station, with drops of 1000 m at both ends; a side
// whose outer end stands above the axis is in cut (1), else in fill (0).
// False, with the section as it was, where there is no such section.
bool PranesFromComputedSections(TOrzTexnikoData& Data, const TRoad& Road);

// The embankment section along the culvert axis from the road's parallel
// lines (land take 121, deck edge 102 else 101, pavement edge 52 else 51,
// both sides) and its diagrams (0 the grade line, -4 and 4 the cross
// slopes), and the side kinds: a side whose ground at the land take stands
// above the deck edge is in cut (1), else in fill (0). False, with the
// section and the side kinds as they were, when a line or diagram is
// missing or the top line does not cross a line within 100 m of the
// station.
bool PranesFromParLines(TOrzTexnikoData& Data, const TRoad& Road, TTerrain* Terrain);

// The embankment section from the cross slopes alone (diagrams -4 and 4):
// the deck at the grade line (diagram 0; without it the terrain at the
// centre plus HeightCalc and 0.7 m), falling from the top points at 2:3
// across the road over a kilometre; both sides in fill. False, with the
// section as it was, without the cross slopes.
bool PranesFromDiagrams(TOrzTexnikoData& Data, const TRoad& Road, TTerrain* Terrain, double HeightCalc);

// Stores the invert ends given in section coordinates: their plan points
// along the culvert axis, the slope, the level at the axis and the road
// stations of both ends; calculation level 2. False when an end is not
// defined.
bool StoreBottom(TOrzTexnikoData& Data, const TRoad& Road, const vcTVector2& L, const vcTVector2& R);

}  // namespace vialtro
