#pragma once
// Comparison of texts in natural order, as the section lists sort their
// names: runs of digits compare as numbers ("Δ2" before "Δ10"), letters
// without regard to case.
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// Negative, 0 or positive.
int LogicalStringCompare(std::string_view a, std::string_view b);
// The comparison of two items of a list, by index.
int LogicalStringListCompare(const std::vector<std::string>& list, size_t index1, size_t index2);

}  // namespace vialtro
