/*
 * Runs a placement through the view's current data, where PrePhase records the progress: -2 after
 * Create, 0 after the first Insert and 1 after a final one. Done gives an anchor only above 0,
 * while PreviewAt works from the first Insert on. Without a view, nothing is placed.
 */
#include "graphics/one_click_placement.h"

#include "graphics/drawing_item.h"
#include "graphics/drawing_view.h"

namespace vialtro::one_click {

int32_t Create(TDrawingItem& Item, int32_t Mode, double x, double y)
{
    IDrawingView* view = Item.View();
    if (!view)
        return -1;
    TDrawingCurrentData& cd = view->CurrentData();
    cd.PrePhase = -2;
    if (Mode == 0) {
        cd.PreOfsX = cd.PreOfsY = 0;
        return 1;
    }
    // With the anchor at 10 and the stored cursor at 12 the offset is -2, so a later cursor at 20
    // puts the anchor at 18.
    cd.PreOfsX = x - cd.PreX;
    cd.PreOfsY = y - cd.PreY;
    return -4;
}

int32_t Insert(TDrawingItem& Item, double px, double py, bool pfinal)
{
    IDrawingView* view = Item.View();
    if (!view)
        return -1;
    const int32_t r = view->PreInsert(Item, px, py, pfinal);
    TDrawingCurrentData& cd = view->CurrentData();
    cd.PreX = px;
    cd.PreY = py;
    // Only a negative phase is raised, so a later preview can't undo a final click.
    if (cd.PrePhase < 0)
        cd.PrePhase = 0;
    if (pfinal) {
        cd.PrePhase = 1;
        return 0;
    }
    return r;
}

int32_t Done(TDrawingItem& Item, double& x, double& y, bool& placed)
{
    IDrawingView* view = Item.View();
    placed = false;
    if (!view)
        return -1;
    view->PreDone(Item);
    const TDrawingCurrentData& cd = view->CurrentData();
    const bool move = cd.PreMode != 0;
    if (cd.PrePhase <= 0)
        return move ? -1 : -2;
    x = cd.PreX + cd.PreOfsX;
    y = cd.PreY + cd.PreOfsY;
    placed = true;
    return move ? -4 : -3;
}

bool PreviewAt(TDrawingItem& Item, double& x, double& y)
{
    IDrawingView* view = Item.View();
    if (!view)
        return false;
    const TDrawingCurrentData& cd = view->CurrentData();
    if (cd.PrePhase == -2)
        return false;
    x = cd.PreX + cd.PreOfsX;
    y = cd.PreY + cd.PreOfsY;
    return true;
}

}  // namespace vialtro::one_click
