#pragma once
// The plan drawing of one unit of a design vehicle: its body, cab, axles and
// tyres, the front wheels steered towards the turning centre and the rear
// wheels by the unit's rear-wheel mode. Drawn with the engine directly, or
// added as items to a drawing layer, each recorded in the undo history.
#include "core/real_point.h"

#include <cstdint>

namespace vialtro {

class TCar;
class TDrawingLayer;

// The colour of a unit beyond its limits, packed R * 65536 + G * 256 + B.
inline constexpr int32_t OverLimitColor = 255 * 65536 + 26 * 256 + 26;

// Part k (1-based) of Car at the reference point P (the front axle, or the
// coupling of a unit without one) with heading Theta; Phi is the direction
// of the front wheels for part 1, the heading of the unit or drawbar in
// front for the others; Psi the direction of motion of the rear axle.
// Colour is packed RGB; a unit beyond its limits is drawn red. Without
// Layer the engine draws it.
void DrawCarPart(const TCar& Car, TRealPoint P, double Theta, double Phi, double Psi, int k, int32_t Colour,
                 bool WithinLimit, TDrawingLayer* Layer, bool ShowHelpers);

// A segment and a circle of the vehicle drawing: into Layer (recorded as
// created in its undo history) with Colour (-1 by layer), or by the engine.
void AddDrawingSegment(TDrawingLayer* Layer, TRealPoint A, TRealPoint B, int32_t Colour);
void AddDrawingCircle(TDrawingLayer* Layer, TRealPoint C, double Radius, int32_t Colour);

}  // namespace vialtro
