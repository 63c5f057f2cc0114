#pragma once
// The closed outlines a set of drawing lines encloses: the lines are cut into
// straight segments, duplicate and overlapping segments merged, crossing
// segments split where they cross, dangling branches dropped, and every
// bounded region traced once. The segments that belong to no region are
// handed back one by one so that the user sees where the outlines are open.
#include "core/real_point.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class IDrawingView;
class TUndo;

// One input line: its vertices in order and whether it closes on itself.
// `Parent` is the caller's index of the line, handed back with the outlines
// made from its segments.
struct TMergeLine {
    std::vector<TRealPoint> Points;
    bool Closed = false;
    int32_t Parent = 0;
};

// One result: an outline (its last vertex repeats its first) or, when `Open`,
// a segment of no region, from its first to its second point.
struct TMergeOutline {
    int32_t Parent = 0;
    std::vector<TRealPoint> Points;
    bool Open = false;
};

// The outlines of the lines, in the order they are found.
std::vector<TMergeOutline> MergeIntoClosedOutlines(const std::vector<TMergeLine>& Lines);

// The colour of the segments that close no region.
inline constexpr int32_t OpenSegmentColor = 0x0000FF;

// The command on the view's selection: the selected drawing lines are
// replaced by the outlines they enclose (each in its line's layer with its
// line's look) and the open segments by short blue lines, in one undo block
// of `Undo` (none when null).
void MergeLinesIntoClosedLines(IDrawingView& View, TUndo* Undo);

}  // namespace vialtro
