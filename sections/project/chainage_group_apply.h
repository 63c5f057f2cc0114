#pragma once
// The chainage groups of a section set against its sections and typical
// sections: groups derived from the sections, checked against the typical
// sections, tested for overlapping ranges and applied to the sections in
// their ranges.
#include "sections/chainage_groups.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <optional>
#include <utility>

namespace vialtro {

class TDiatomh;
class TSecProjectModel;
class TTypikh;

// A section lies in a group when its chainage is within this of the range.
inline constexpr double GroupRangeTolerance = 0.0005;

// True when the group's typical section exists in the set and holds every
// one of its ids (the inner carriageways only with two branches). With
// reset each id not found becomes -1; with the typical section not found,
// its id and all twelve ids do.
bool CheckGroupTypIds(TXThGroupItem& group, const TSecProjectModel& set, bool reset);

// A group of the section's typical section, defaults, states and branch
// flag, the section's own choices taking the place of the defaults of the
// state each side is in. The chainages are left to the caller.
std::unique_ptr<TXThGroupItem> GroupFromSection(const TDiatomh& section, const TSecProjectModel& set);

// True when two neighbouring sections use the same typical section and
// differ at most in switching between its fill and cut choices; true too
// when either has no typical section.
bool HasCommonTyp(const TDiatomh& a, const TDiatomh& b, const TSecProjectModel& set);

// The list emptied and filled with one group per run of neighbouring
// sections sharing their typical choices, split at the mean of the two
// chainages. False, the list as it was, when the set has no sections.
bool CreateGroupsFromSec(const TSecProjectModel& set, TXThGroupList& list);

// The first pair (i, j, 0-based, in list order, i first) of groups whose
// ranges overlap or touch; none when every range stands apart.
std::optional<std::pair<int32_t, int32_t>> FindGroupOverlap(const TXThGroupList& list);

// The index positions of the first and one past the last section whose
// chainage lies in the group's range widened by the tolerance.
std::pair<int32_t, int32_t> SectionsOfGroup(TSecProjectModel& set, const TXThGroupItem& group);

// Every section in the group's range linked to the group's typical section
// with the group's choices standing as its defaults, made to follow it,
// its manual overrides cleared, then passed to computed. The typical
// section's defaults and branch flag are put back afterwards, also when
// computed throws. False, nothing changed, when the group's typical section
// is not in the set (an id of -1 among them).
bool ApplyChangesGroup(TSecProjectModel& set, const TXThGroupItem& group,
    const std::function<void(TDiatomh&)>& computed);
// The same, the sections passed to computeAll all at once, after every one
// took the group's settings and while the typical section (given) still
// holds the group's choices.
bool ApplyChangesGroupAll(TSecProjectModel& set, const TXThGroupItem& group,
    const std::function<void(const std::vector<TDiatomh*>&, TTypikh&)>& computeAll);

}  // namespace vialtro
