#pragma once
// IInspectable: what a selectable object offers the inspector beside its
// drawable-item interface. It registers its properties; a kind whose
// objects come in very large selections (terrain points) asks to be
// inspected in bulk, through one proxied registration; an object with
// sub-items (a road's vertices and stations, a section curve's points)
// stands for its current sub-item when it is selected alone.
namespace vialtro {

class TGrxItem;
class TObjectInspector;

class IInspectable {
public:
    virtual ~IInspectable() = default;
    virtual void RegisterProperties(TObjectInspector& oi) = 0;
    // True for kinds read in bulk from the mass-inspection threshold on.
    virtual bool InspectInBulk() const { return false; }
    // The object the inspector reads when this one is selected alone, with
    // the view's sub-item mode and index; nothing for the object itself.
    virtual TGrxItem* InspectedSubItem(int selMode, int item) { return nullptr; }
};

}  // namespace vialtro
