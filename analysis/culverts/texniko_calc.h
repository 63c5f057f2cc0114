#pragma once
// The automatic calculation of a culvert's geometry from its road, the
// road's parallel lines and diagrams, and the ground: placing on the road,
// the ground and embankment sections along the culvert axis, the invert
// and top ends, the heads and the wings. Each step runs only while the
// ones before it succeeded; the calculation level tells how far it got
// (1 placed, 2 invert known, 3 complete).
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

struct TOrzTexnikoData;
class TRoad;
class TTerrain;

struct TTexnikoSizes {
    double HeightCalc = 0;  // invert to top line
    double WidthCalc = 0;   // clear width in plan
    // The triangle of the ground network that held the centre last time.
    int32_t GroundSeed = -1;
};

// Runs the steps on a calculated road; Errors receives each failing step's
// message, opened by the culvert's label. The embankment section comes from
// the road's parallel lines and diagrams, else from its cross slopes alone. False, with nothing changed, on a
// road that is not calculated; otherwise whether level 3 was reached.
// FromSection, asked for only by the explicit command that resets a culvert
// to its cross section, takes the embankment from the cross section at the
// culvert first.
bool CalcTexnikoGeometry(TOrzTexnikoData& Data, const TRoad& Road, TTerrain* Terrain, TTexnikoSizes& Sizes,
                         std::vector<std::string>& Errors, bool FromSection = false);

}  // namespace vialtro
