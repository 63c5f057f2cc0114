#include "properties/grx_inspector_view.h"

#include "graphics/grx.h"

namespace vialtro {

int TGrxInspectorView::SelectedCount() const { return FGrx.SelectedCount(); }

TGrxItem* TGrxInspectorView::Selected(int i) const
{
    return i >= 0 && i < FGrx.SelectedCount() ? FGrx.SelectedAt(i) : nullptr;
}

void TGrxInspectorView::DeselectItem(TGrxItem* item) { FGrx.DeselectItem(item); }
void TGrxInspectorView::ClearSelected() { FGrx.ClearSelected(); }
int TGrxInspectorView::SubItemMode() const { return FGrx.SubItemMode(); }
int TGrxInspectorView::SubItem() const { return FGrx.SubItem(); }
void TGrxInspectorView::SetSubItem(int item) { FGrx.SetSubItem(item); }
int TGrxInspectorView::SubItemCount() const { return FGrx.SubItemCount(); }
bool TGrxInspectorView::SubItemWrap() const { return FGrx.SubItemWrap(); }
void TGrxInspectorView::SubItemChanged() { FGrx.SubItemChanged(); }
void TGrxInspectorView::SelectionChanged() { FGrx.SelectionChanged(); }

}  // namespace vialtro
