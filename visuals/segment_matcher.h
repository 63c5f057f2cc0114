#pragma once
// The segment pattern matcher of the 3D road model: which segments of one
// cross section continue as which segments of the next. Each row of
// segments is read as a string of its segments' task indices; the longest
// common run (among runs of that length the one that starts first in the
// second row, at its first place in the first row) splits both rows into
// the parts before and after it, which are matched the same way, until a
// part pair has nothing in common.
//
// A result lists group lengths: Groups1 and Groups2 have the same length
// 2k + 1, the even entries the lengths of unmatched stretches of the two
// rows (they may differ and may be 0), the odd entries the lengths of the
// common runs (equal in both lists); each list adds up to its row's length.
// Families is left empty for the road model to fill.
//
// Only the first correspondence (the first place pair at every split) is
// built: listing every combination of places grows exponentially with
// repeated task indices, and the road model uses the first alone. The
// matcher takes time of the order of the rows' lengths cubed at worst and
// memory linear in them.
#include "visuals/integer_list.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vialtro {

struct TMatchResult {
    TIntegerList Groups1, Groups2, Families;
};
using TMatchResults = std::vector<TMatchResult>;

// The rows are the task indices of the two sections' segments in order.
// Always one result.
TMatchResults MatchSegments(std::span<const int32_t> Row1, std::span<const int32_t> Row2);

// Turns every result into unit steps: entry i of the two lists is one step
// (a, b), a segments of the first row against b of the second: (1, 1) a
// segment continues, (1, 0) one ends, (0, n) n begin, (1, n) one becomes n.
TMatchResults ExpandMatchResults(const TMatchResults& Results);

}  // namespace vialtro
