#pragma once
// The elliptic arcs of the printer, bitmap and drawing drivers: a polar
// angle turned into the ellipse's parameter, the parameter step that keeps
// every chord within 0.1 world units of the arc, and the points of the arc.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace vialtro {

// The chord error of the drivers' arcs, world units.
inline constexpr double ArcChordTolerance = 0.1;
// No arc gets more points than this, whatever its radius.
inline constexpr int32_t MaxArcPoints = 1 << 20;

// The parameter t of the point at polar angle Angle of an ellipse whose
// semi-axes are in the ratio Ratio = |RX / RY|; π/2 and 2π stay as they are.
double PolarToEllipseParameter(double Ratio, double Angle);
// The parameter step from Start to End: the whole sweep halved until the
// chord error r − r·cos(step / 2) is at most the tolerance.
double DriverArcAngleStep(double Radius, double Start, double End);
// The points of the arc, as the drivers draw it: equal start and end angles
// give the whole ellipse; with RY ≠ 0 the angles are polar; an end below the
// start runs forward past 2π. Nothing for values that are not finite.
void EllipseArcPoints(double X, double Y, double RX, double RY, double Rotation, double A1, double A2,
                      std::vector<polyra::vcTVector2>& Points);

}  // namespace vialtro
