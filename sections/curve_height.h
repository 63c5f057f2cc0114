#pragma once
// The height of a section curve at an offset, from its straight segments.
#include <cstdint>

namespace vialtro {

class TCurve;

// The X range of the curve's points (a circle and an arc widen it by their
// whole circle); false for a curve without points.
bool CurveXRange(const TCurve& curve, double& minX, double& maxX);

// The height of the curve at offset x, searched from the first point
// (start 1) or from the last (any other start): the first straight segment
// met that reaches the vertical through x gives the height, and index is
// the segment's far end in the direction of the search. False, y -98765 and
// index -1 when x lies outside the curve's X range or no segment reaches it.
bool CurveHeightAt(const TCurve& curve, double x, double& y, int32_t& index, int32_t start);

}  // namespace vialtro
