#pragma once
// The 3D road at one station, as the road model gives it to everything that
// is laid along the road (stripes, lines, markings, graphs): the axis point
// in the scene (X and Z horizontal, Y up), the direction of travel, the
// lateral limits, the grade and the two crossfalls. Lateral distances are
// signed, positive to the right of the axis (the direction Angle - 90
// degrees). Within 1 m of the axis the two crossfalls blend linearly, so
// the surface has no kink on the axis.
#include "engine/vector_types.h"

namespace vialtro {

struct TT3dRoadFrame {
    polyra::vcTVector3 PositionHal{};  // the station's point on the plan alignment
    polyra::vcTVector3 Position{};     // the axis point in the scene
    double Angle = 0;                  // radians; forward is (cos Angle, 0, sin Angle)
    double LimitL = 0, LimitR = 0;
    double Slope = 0;                  // rise per metre along the road
    double SlopeL = 0, SlopeR = 0;     // rise per metre outward from the axis
    double V85Speed = 0;
    double VisibilityL = 0, VisibilityR = 0;

    // The unit lateral, up and forward vectors of the road surface at that
    // lateral distance: tilted by the grade about the lateral axis, then by
    // the crossfall there about the tilted forward axis.
    void GetBasis(double Distance, polyra::vcTVector3& Lateral, polyra::vcTVector3& Up,
                  polyra::vcTVector3& Forward) const;
    // The point of the road surface at that lateral distance.
    polyra::vcTVector3 GetPointAtDistance(double Distance) const;
};

}  // namespace vialtro
