#pragma once
// The splitters that divide a composite section between its roads, as the
// design line is computed: a new splitter of a road in one of the three
// lists, the rebuilding of the splitters above the design line from the
// design outline's end marks, and the cleaning of the splitters below it.
// Every list is left sorted by offset, two offsets within 1e-5 counting as
// equal.
#include <cstdint>

namespace vialtro {

class TDiatomh;
class TSplitterItem;

// A splitter of the road at x appended to the list of that kind (ground,
// below or above the design line), taking the list's kind; its neighbour
// roads follow from its own road.
TSplitterItem* NewSplitter(TDiatomh& section, int32_t Roadid, int32_t kind, double x);
// The list of that kind sorted by offset; splitters at equal offsets keep
// their order.
void SortSplitters(TDiatomh& section, int32_t kind);
// The splitters above the design line made again: copies of those below
// when the roads share one design line, otherwise one at every end mark of
// the design outline, neighbours with the same roads merged at their mean,
// the open ends dropped and the ground splitters' positions taken over.
void AddAboveTexSplitters(TDiatomh& section);
// The splitters below the design line without open ends, neighbours with
// the same roads merged or dropped by the roads' distance from the main
// road and their join order, aligned with the ground splitters.
void FixBelowTexSplitters(TDiatomh& section);

}  // namespace vialtro
