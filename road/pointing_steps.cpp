/*
 * Both helpers run the item's base step first, then adjust the state of its view, and both cope
 * with an item that has no view.
 */
#include "road/pointing_steps.h"

#include "graphics/grx.h"
#include "graphics/grx_item.h"

namespace vialtro {

int PreCreateByClicks(TBoundedGrxItem& item, int mode)
{
    const int base = item.TBoundedGrxItem::PreCreate(mode);
    if (base != 0)
        return base;
    TGrx* grx = item.GetGrx();
    if (!grx)
        return -1;
    grx->CurrentData.PrePhase = 0;
    return mode == 0 || mode == 2 ? 1 : 0;
}

bool SelectAsWhole(TBoundedGrxItem& item, double xi, double yi)
{
    item.TBoundedGrxItem::SelectItemAt(xi, yi);
    TGrx* grx = item.GetGrx();
    if (!grx)
        return false;
    // Read before the next line overwrites it; a negative index means no current sub-item.
    const bool had = grx->CurrentData.Item >= 0;
    grx->CurrentData.Item = 0;
    grx->CurrentData.Count = 1;
    return had;
}

}  // namespace vialtro
