#pragma once
// The geometry of the ramp roads that join two crossing roads in a quarter
// of their crossing: the quarter's directions and sides, the corners of a
// loop and the test that its curves fit between its vertices, and the point
// of a ramp end on a road's edge line.
#include "core/real_point.h"

#include <functional>

namespace vialtro {

class THoriz;
class TRoad;
class TRoadPI;
struct TRampOptions;

// What a quarter (1 to 4) of a crossing means for a ramp: the direction
// along each road from the crossing towards the ramp, the side of each road
// it lies on (-1 left, +1 right), and whether the ramp starts on road 1.
// flipped tells that road 2 runs the other way round; any other quarter
// decodes as if none were named.
struct TRampQuarter {
    int SgnFwd1 = -1, SgnFwd2 = -1;
    int Side1 = 1, Side2 = 1;
    bool FirstSide = false;
};
TRampQuarter DecodeRampQuarter(int quarter, bool flipped, bool loop);

// Whether a ramp end takes the correction of its line's width by the lane:
// the ramp's start on the right side, or its end on the left.
bool IsLaneSide(bool firstSide, int side);

// The point at station s on a ramp's end line: at the fixed offset inWidth
// from the axis when that is defined, else on the road's line id; false
// when the line is missing or has no point there.
bool RampEndLinePoint(const TRoad& road, int id, double inWidth, double s, double& x, double& y);

// The middle vertices of a loop in the quarter whose corner is C: K2 on
// road 1's side and K4 on road 2's at twice the working radius from C along
// each road, K3 the fourth corner of the parallelogram C K2 K3 K4; the
// working radius (from R) grows until the two curves at K2, K3 and at K3, K4
// fit, three passes at most. Whether the last pass still changed it.
bool InitLoopCorners(const TRoad& road1, const TRoad& road2, int id1, int id2, int sgnFwd1, int sgnFwd2,
                     TRealPoint C, double R, double A1, double A2, TRealPoint& K2, TRealPoint& K4, TRealPoint& K3,
                     double inWidth1, double inWidth2);
// K3 pushed outwards, away from K2 and from K4, until both curve pairs
// around it take the radius R with the margin m; ten passes at most.
void PushLoopMiddleVertex(double m, TRealPoint K1, TRealPoint K2, TRealPoint K4, TRealPoint K5, double R,
                          double A1, double A2, TRealPoint& K3);
// Whether the curves at K2, K3 and at K3, K4 take the radius R plus the
// margin m between their vertices (the clothoid A1 entering K2, A2 leaving
// K4).
bool LoopCurvesFit(double m, TRealPoint K1, TRealPoint K2, TRealPoint K3, TRealPoint K4, TRealPoint K5, double R,
                   double A1, double A2);

// The five vertices of a loop in the quarter q whose hard-shoulder lines
// cross at C: the margin of the fit starts at 0 and rises by 0.1 each pass
// until the curves fit, or past 10 (101 passes); the last vertices are kept
// either way. The search runs with the clothoids exchanged when the loop
// starts on road 2; the vertices come in the order of road 1 to road 2. How
// many passes were made.
int SearchLoopVertices(const THoriz& plan, const TRoad& road1, const TRoad& road2, const TRampQuarter& q,
                       const TRampOptions& options, TRealPoint C, double inWidth1, double inWidth2,
                       TRealPoint (&K)[5]);

// The ends of two roads tried on the other, in the order of the plan's
// conversions: road 1 as main with road 2's first and last vertex, then
// road 2 as main with road 1's; each end is looked up again after the
// conversion before it changed the roads. Whether any conversion was made.
bool ConvertRoadEnds(TRoad& Road1, TRoad& Road2, const std::function<bool(TRoad& Main, TRoadPI& K)>& convert);

}  // namespace vialtro
