/*
 * Passes a view's drawing and printing on to the text grid it points to, and reports the box of
 * the label anchors as its limits. Without a grid nothing is drawn or printed.
 */
#include "parcels/items/text_grid_view.h"

#include "graphics/grx.h"
#include "parcels/items/kthm_ergo_state.h"
#include "parcels/items/kthm_print_options.h"
#include "parcels/items/text_grid.h"

#include <cmath>

namespace vialtro::parcels {

void TTextGridView::Draw()
{
    vialtro::TGrx* grx = GetGrx();
    // The negated comparison also turns away a NaN scale; a scale of exactly 0.2 draws nothing
    // either.
    if (!grx || !Grid || !(grx->ViewScaleX > MinViewScale))
        return;
    Grid->Draw(*grx, 1, 1, 1, 1, DrawEllipses);
}

void TTextGridView::Print()
{
    vialtro::TGrx* grx = GetGrx();
    if (!PrintLabels || !Grid || !grx || !grx->Prn)
        return;
    static const TKthmPrintOptions defaults;
    const IKthmErgoState* work = ParcelsWorkOf(*this);
    Grid->Print(*grx->Prn, work ? work->PrintOptions() : defaults, DrawEllipses);
}

void TTextGridView::ReCalcLimits()
{
    // With no grid or no finite anchor the limits stay as cleared here.
    ClearLimits();
    if (Grid)
        for (auto* n = Grid->Items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
            if (std::isfinite(n->Point.X) && std::isfinite(n->Point.Y))
                ExpandLimits(n->Point.X, n->Point.Y);
    SetLimitsInvalidated(false);
}

}  // namespace vialtro::parcels
