#include "graphics/clip_list.h"

#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"

#include <algorithm>

namespace vialtro {

TClipList::TClipList() = default;

TClipList::~TClipList()
{
    // Items go before the layers they point at.
    ItemList.clear();
    LayerList.clear();
}

void TClipList::Clear()
{
    ItemList.clear();
    LayerList.clear();
}

void TClipList::AddObject(const TGrxItem& Item)
{
    std::unique_ptr<TCloneable> clone = Item.CloneObject(nullptr);
    if (!clone)
        return;
    clone->Owner = nullptr;
    if (const auto* drawingItem = dynamic_cast<const TDrawingItem*>(&Item))
        if (const TDrawingLayer* layer = drawingItem->Layer()) {
            TDrawingLayer* target = nullptr;
            for (const auto& l : LayerList)
                if (l->Name == layer->Name)
                    target = l.get();
            if (!target) {
                std::unique_ptr<TCloneable> layerClone = layer->CloneObject(nullptr);
                auto* made = dynamic_cast<TDrawingLayer*>(layerClone.get());
                if (made) {
                    layerClone.release();
                    made->Owner = nullptr;
                    // The layer clone carries the style only, never the items.
                    made->List.clear();
                    LayerList.emplace_back(made);
                    target = made;
                }
            }
            clone->Owner = target;
        }
    ItemList.push_back(std::move(clone));
}

TDrawingLayer* TClipList::LayerOf(const TCloneable& Item) const
{
    for (const auto& l : LayerList)
        if (Item.Owner == l.get())
            return l.get();
    return nullptr;
}

TClipList& ClipList()
{
    static TClipList list;
    return list;
}

}  // namespace vialtro
