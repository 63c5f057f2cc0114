#pragma once
// TGrxInspectorView: a view object's selection as the inspector reads it.
// The view object lies below the property model, so it cannot derive from
// the inspector's view interface itself; a work window owns one of these
// over its view and binds its inspector to it.
#include "properties/inspector_view.h"

namespace vialtro {

class TGrx;

class TGrxInspectorView : public IInspectorView {
public:
    explicit TGrxInspectorView(TGrx& grx) : FGrx(grx) {}
    TGrx& Grx() const { return FGrx; }

    int SelectedCount() const override;
    TGrxItem* Selected(int i) const override;
    void DeselectItem(TGrxItem* item) override;
    void ClearSelected() override;
    int SubItemMode() const override;
    int SubItem() const override;
    void SetSubItem(int item) override;
    int SubItemCount() const override;
    bool SubItemWrap() const override;
    void SubItemChanged() override;
    void SelectionChanged() override;

private:
    TGrx& FGrx;
};

}  // namespace vialtro
