#pragma once
// The stream forms of the records an intersection stores in the plan's
// block: one nested record each. Readers never pass the end of a record: a
// field beyond a short record keeps its value, a real that is not finite
// reads as undefined (-98765), and whatever a record holds beyond what is
// read is skipped when it is closed.
#include "junctions/intersection_options.h"
#include "junctions/island.h"

#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

class TStream;

// The options of one quarter, always in the newer form (mark -1). Reading
// takes a first int32 of 0 or more as the corner type of the older form
// (13 reals and the Active byte, not nested); Entered becomes the corner
// parameters read.
void SaveQuarterOptions(TStream& St, const TIntersectionOptions& o);
bool LoadQuarterOptions(TStream& St, TIntersectionOptions& o);

void SaveWideningOptions(TStream& St, const TWideningOptions& w);
bool LoadWideningOptions(TStream& St, TWideningOptions& w);

void SaveIslandOptions(TStream& St, const TIslandOptions& o);
bool LoadIslandOptions(TStream& St, TIslandOptions& o);

// The island list: the count, then one record per island with its elements
// (kind 1 line, 2 arc, 3 point, each a nested record) and its own fields.
// Reading makes every island with newIsland() and reads its fields over
// the new island's; an element of another kind has no record and is
// skipped.
void SaveIslandList(TStream& St, const std::vector<std::unique_ptr<TIsland>>& islands);
bool LoadIslandList(TStream& St, const std::function<TIsland&()>& newIsland);

}  // namespace vialtro
