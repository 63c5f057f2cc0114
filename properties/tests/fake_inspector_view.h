#pragma once
// A view for the inspector tests: a list of selected objects and a current
// sub-item, counting its changes.
#include "properties/inspector_view.h"

#include <vector>

namespace vialtro::test {

class TFakeInspectorView : public IInspectorView {
public:
    int SelectedCount() const override { return static_cast<int>(Selection.size()); }
    TGrxItem* Selected(int i) const override { return Selection[static_cast<size_t>(i)]; }
    void DeselectItem(TGrxItem* item) override { std::erase(Selection, item); }
    void ClearSelected() override { Selection.clear(); }
    int SubItemMode() const override { return Mode; }
    int SubItem() const override { return Item; }
    void SetSubItem(int item) override { Item = item; }
    int SubItemCount() const override { return Count; }
    bool SubItemWrap() const override { return Wrap; }
    void SubItemChanged() override { ++Changes; }
    void SelectionChanged() override {}

    std::vector<TGrxItem*> Selection;
    int Mode = 0, Item = -1, Count = 0, Changes = 0;
    bool Wrap = false;
};

}  // namespace vialtro::test
