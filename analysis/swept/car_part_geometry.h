#pragma once
// The steering geometry of a vehicle unit whose rear wheels steer: the point
// of the unit that moves along its heading lies the effective wheelbase
// behind the front axle.
#include "analysis/swept/car.h"

namespace vialtro {

// The effective wheelbase of Part from its front angle a, its rear angle b
// and a correction c (degrees), by its BackWheelTurn mode.
double EffectiveWheelbase(const TPartFrame& Part, double a, double b, double c = 0);

// The effective wheelbase of a rear-steered trailer of wheelbase a behind
// the towing unit Tow, from the towing unit's steering angle b, the
// articulation c and the rear angle e (degrees); Radius gets its turning
// radius (0 when it drives straight) and Angle the angle it turns by.
double TrailerSteerWheelbase(const TPartFrame& Tow, double a, double b, double c, double e, double& Radius,
                             double& Angle);

}  // namespace vialtro
