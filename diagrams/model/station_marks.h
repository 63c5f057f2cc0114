#pragma once
// Marks a cross-section station leaves in the plan drawing from the
// designed surface of its road: the slope arrow (a fall line across the
// pavement with an arrow head), and the user mandatory point that the
// station tool places in the road set's profile from a plan point.
#include "core/real_point.h"

namespace vialtro {

class TDiaPlace;
class TDrawingLayer;
class TDrawingLine;
class TRoad;

// The fall line from the station's axis point across the pavement, in
// steps of at most 0.5 m, starting on the right side (the left with Inv).
// Where the two normal cross slopes fall to opposite sides the heading is
// turned by 180 for Inv and by 180 more for left-hand traffic. The line
// stops at the axis, at the pavement edges (lines -51, 51; 50 m without
// them), where the surface has no fall, where its direction turns by 5°
// or more, or after 100 steps; near an edge the steps halve and only the
// last midpoint is kept. A line of more than two vertices gets its arrow
// head in ArrowLayer: two 0.5 m strokes at ±30° about the bearing back
// along the line at its middle vertex, all at the design height there.
// The fall line made (nullptr when none was started).
TDrawingLine* CreateDrawingSlopeOnDiaplace(TDiaPlace& Station, TDrawingLayer& Layer, TDrawingLayer& ArrowLayer,
                                           bool Inv);

// Adds, or renews under the same caption, the mandatory point of the road
// set's profile for the plan point P: captioned "Από άξονα: " and the signed
// axis distance with two decimals, at P's station, at the ground height
// there (0 without a terrain that gives one). Nothing without a profile or
// when P does not project on the axis; true when a point was placed.
bool AddUserMandatory(TRoad& Road, TRealPoint P);

}  // namespace vialtro
