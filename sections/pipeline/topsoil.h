#pragma once
// The topsoil of a section: one line (work 3) that runs below the ground at
// the stripping depth where topsoil is stripped and on the ground where it
// is not, joined by vertical steps. Each point carries a topsoil flag: 1 on
// the ground and not stripped up to it, 2 at depth and stripped, 4 reached
// by a vertical step. The line is built by the section's topsoil mode (by
// segments, a zone from the axis, a zone beyond the slopes, free points),
// lifted to the ground under an existing road, tidied at its ends and
// toggled point by point by the user.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiagrammata;
class TDiatomh;
class TGrx;

// Builds or keeps the topsoil line by FytType and closes it against the
// ground outline (refilled from the ground first). diagrams: those of the
// section, for the existing-road limits (codes -5 and 5) when
// FytYfistamenosDel is set; a road with neither diagram has no existing
// road, and nothing is excluded. False when a closing fails or the limits
// cannot be found (then with its error).
bool AddFytika(TDiatomh& section, const TDiagrammata* diagrams);

// Whether the diagrams give an existing road: a diagram of its left (-5)
// or right (5) edge.
bool HasExistingRoad(const TDiagrammata* diagrams);

// The existing-road limits: offsets from the main axis by the diagrams -5
// (left) and 5 (right) at the station, times DxFactor. False, with the
// error naming the chainage, when a diagram is missing or undefined there;
// limits given the wrong way round are swapped after a warning.
bool FytExistingRoadLimits(TDiatomh& section, const TDiagrammata* diagrams, double& LeftX, double& RightX);

// The zone beyond the slopes: the topsoil line kept only from the left
// slope end less the left zone width to the right slope end plus the right
// one (the fill or cut widths by each side's earthwork state), closed to
// the ground at its ends; deleted when fewer than 3 points are left.
void FixFytikaApoPranh(TDiatomh& section);

// Curve c lifted to the ground between LeftX and RightX. True, nothing
// done, for limits closer than 1e-5, undefined or off the line; false for a
// line of fewer than 2 points.
bool SetFytikaUp(TDiatomh& section, TCurve* c, double LeftX, double RightX);

// The redundant end points of a topsoil line removed: three points on one
// vertical at an end, leading points not stripped up to the next, trailing
// points on the ground.
void TrimFytikaEnds(TCurve& c);

// Stripping toggled at point Index of the first topsoil line (nothing for
// the first point, a point outside the line or a step point); the view's
// current item (when given) follows, and the project is told of the change.
void ToggleFyt(TDiatomh& section, int32_t Index, TGrx* Grx);

}  // namespace vialtro
