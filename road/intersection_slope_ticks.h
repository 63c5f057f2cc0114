#pragma once
// The spacing of an intersection's side-slope ticks
// (TIntersection::PrecalcPranh).

namespace vialtro {

// The most ticks one pair of corner outlines gets.
inline constexpr int MaxSlopeTicks = 10000;

// The tick spacing: on paper (printing to a driver other than DXF)
// max(5, the whole part of PrintScaleX / 200), else the road's
// PranhInterval, which falls back to the paper spacing when it is 0 (its
// stored default), negative or no number.
double SlopeTickSpacing(double PranhInterval, bool OnPaper, double PrintScaleX);

}  // namespace vialtro
