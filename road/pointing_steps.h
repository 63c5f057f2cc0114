#pragma once
// Steps the plan's junctions and widenings share while the user places or
// picks them with the mouse.
namespace vialtro {

class TBoundedGrxItem;

// The start of a placing by clicks: the item's base start first (a refusal
// is its answer); then the view's creation phase 0, and 1 (wait for
// clicks) for the creation modes 0 and 2, 0 (finish at once) for the
// others; -1 without a view.
int PreCreateByClicks(TBoundedGrxItem& item, int mode);

// Selects the item as a whole (its base selection, then sub-item 0 of 1);
// whether a sub-item was current before.
bool SelectAsWhole(TBoundedGrxItem& item, double xi, double yi);

}  // namespace vialtro
