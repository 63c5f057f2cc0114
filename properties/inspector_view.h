#pragma once
// IInspectorView: what the inspector reads and changes of the view whose
// selection it shows: the selected objects in order, the current sub-item
// of a single selected object, and the selection edits of the object
// selector and the object filter. The view object implements it.
namespace vialtro {

class TGrxItem;

class IInspectorView {
public:
    virtual ~IInspectorView() = default;
    virtual int SelectedCount() const = 0;
    virtual TGrxItem* Selected(int i) const = 0;
    // Removes the object from the selection.
    virtual void DeselectItem(TGrxItem* item) = 0;
    virtual void ClearSelected() = 0;

    // The current sub-item of a single selected object: mode (0 or not),
    // index, count and whether stepping wraps.
    virtual int SubItemMode() const = 0;
    virtual int SubItem() const = 0;
    virtual void SetSubItem(int item) = 0;
    virtual int SubItemCount() const = 0;
    virtual bool SubItemWrap() const = 0;
    // The sub-item changed: bring it into the screen and redraw.
    virtual void SubItemChanged() = 0;
    // The selection changed (the project is told).
    virtual void SelectionChanged() = 0;
};

}  // namespace vialtro
