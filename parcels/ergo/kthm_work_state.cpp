/*
 * Moves the work's level, vertex labels and extra burden points between the live work and a stored
 * copy; which of the two holds a work pointer decides the direction of the copying.
 */
#include "parcels/ergo/kthm_work_state.h"

#include "parcels/ergo/kthm_ergo.h"

namespace vialtro::parcels {

TKthmWorkState::TKthmWorkState(TKthmErgo* Work) : TCloneable(Work), fWork(Work) {}

std::unique_ptr<vialtro::TCloneable> TKthmWorkState::NewClone(vialtro::TCloneable*) const
{
    // The clone gets no work, which marks it as the stored side when AssignTo later compares the
    // two pointers.
    return std::make_unique<TKthmWorkState>();
}

void TKthmWorkState::AssignTo(vialtro::TCloneable& Clone) const
{
    auto& c = dynamic_cast<TKthmWorkState&>(Clone);
    if (fWork && !c.fWork) {
        c.fLevel = fWork->ApalLevel();
        c.fVertexLabels.clear();
        for (const TTextGridItem* l = fWork->VertexLabels().Items.First(); l;
             l = static_cast<const TTextGridItem*>(l->Next()))
            c.fVertexLabels.emplace_back(TVector2{l->Point.X, l->Point.Y}, l->Text());
        fWork->EpivExtraPoints().CopyTo(c.fEpivExtraPoints);
        return;
    }
    // Two live objects or two stored copies leave the target untouched; past this point the values
    // go back into the work.
    if (fWork || !c.fWork)
        return;
    TKthmErgo& work = *c.fWork;
    work.SetApalLevel(fLevel);
    TTextGridItemList& labels = work.VertexLabels().Items;
    labels.Clear();
    for (const auto& [at, text] : fVertexLabels)
        labels.AddAfterLast(text, polyra::vcVector2(at.X, at.Y));
    work.VertexLabelsView().SetLimitsInvalidated(true);
    fEpivExtraPoints.CopyTo(work.EpivExtraPoints());
}

}  // namespace vialtro::parcels
