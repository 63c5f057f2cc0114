#pragma once
// The spacing of an intersection's side-slope ticks
// (TIntersection::PrecalcPranh).

#include <cstdint>

namespace vialtro {

// The output driver id of DXF files, whose ticks keep the road's spacing.
inline constexpr int32_t DxfDriver = 3;

// The most ticks one pair of corner outlines gets.
inline constexpr int MaxSlopeTicks = 10000;

// The tick spacing: on paper (printing to a driver other than DXF)
// max(5, the whole part of PrintScaleX / 200), else the road's
// PranhInterval, which falls back to the paper spacing when it is 0 (its
// stored default), negative or no number.
double SlopeTickSpacing(double PranhInterval, bool OnPaper, double PrintScaleX);

}  // namespace vialtro
