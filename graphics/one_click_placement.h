#pragma once
// The one-click placement that texts and points share: PreCreate keeps the
// grip offset of a move, PreInsert the cursor, PreDone puts the anchor at
// cursor plus offset, or deletes a new item that was never placed.
#include <cstdint>

namespace vialtro {

class TDrawingItem;

namespace one_click {
// PreCreate's answer after the base one: 1 for a new item (mode 0), -4
// for a move, with the grip offset from the anchor (x, y).
int32_t Create(TDrawingItem& Item, int32_t Mode, double x, double y);
int32_t Insert(TDrawingItem& Item, double px, double py, bool pfinal);
// -1 / -2 when never placed (moved item kept / new item deleted), else
// the new anchor in (x, y) and -4 (move) or -3 (created).
int32_t Done(TDrawingItem& Item, double& x, double& y, bool& placed);
// The anchor of the preview: cursor plus grip offset; false while the
// creation has not started.
bool PreviewAt(TDrawingItem& Item, double& x, double& y);
}  // namespace one_click

}  // namespace vialtro
