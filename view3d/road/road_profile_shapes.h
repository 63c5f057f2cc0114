#pragma once
// Fixed 2D shapes of the 3D scene: the cross-section profile of a guard-rail
// beam (a double-wave rail) with the arc routine that approximates its bends
// by straight pieces within 1 mm.
//
// Profile points are in metres: the first coordinate runs across the rail's
// height (0 at one edge), the second across its depth (0 at its back).
#include "engine/vector_types.h"

#include <memory>
#include <vector>

namespace polyra {
class vcTLineMesh;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

// The signed angular step (radians) whose chord strays at most 1 mm from an
// arc of that radius: twice the span, halved at least once until it fits.
double ArcStepAngle(double Radius, double StartAngle, double EndAngle);
// The arc's points from StartAngle by that step, and its end point.
std::vector<polyra::vcTVector2> BuildArcPolyline(double CenterX, double CenterY, double Radius, double StartAngle,
                                                 double EndAngle);

struct TBeamProfile {
    std::vector<polyra::vcTVector2> Points;
    polyra::vcTVector2 Min{}, Max{};
};
// The beam's profile, made anew on every call: symmetric about half its
// length (about 0.304 m), about 0.068 m deep, its minimum at (0, 0).
TBeamProfile BuildBeamProfile();

}  // namespace vialtro
