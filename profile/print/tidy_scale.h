#pragma once
// The tidy vertical scale of a diagram print: the smallest scale of the
// form 10^k times 1, 0.5, 0.4, 0.3, 0.25, 0.2 or 0.15 (tried in this order,
// stopping at the first that no longer fits) at which a range of values
// fits strictly in a height of paper.
#include <cstdint>
#include <optional>

namespace vialtro {

// Range: world units (m3, m2) the diagram spans; Height: metres of paper.
// The scale in world units per metre of paper, at least 1; a flat diagram
// (no range) takes 1. Nothing when there is no height to draw in or a
// value is not a number.
std::optional<int32_t> TidyVerticalScale(double Range, double Height);

}  // namespace vialtro
