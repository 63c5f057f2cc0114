#pragma once
// TClipList: the program's clipboard of copied drawing items, one for the
// whole process and shared by every project (ClipList). It owns clones of
// the items and clones of the layers they belong to: every item clone's
// owner is the layer clone of its layer's name, one clone per name; layer
// clones have no owner of their own. BaseX, BaseY is the base point the
// items are placed from.
#include <memory>
#include <vector>

namespace vialtro {

class TCloneable;
class TDrawingLayer;
class TGrxItem;

class TClipList {
public:
    TClipList();
    ~TClipList();
    std::vector<std::unique_ptr<TCloneable>> ItemList;
    std::vector<std::unique_ptr<TDrawingLayer>> LayerList;
    double BaseX = 0, BaseY = 0;

    // Empties both lists (the base point stays).
    void Clear();
    bool Empty() const { return ItemList.empty(); }
    // Puts a clone of the item on the list; a drawing item's clone gets the
    // layer clone of its layer's name, made when missing (the last clone of
    // that name when several exist).
    void AddObject(const TGrxItem& Item);
    // The layer clone an item clone belongs to, none for an item without.
    TDrawingLayer* LayerOf(const TCloneable& Item) const;
};

TClipList& ClipList();

}  // namespace vialtro
