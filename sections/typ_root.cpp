#include "sections/typ_root.h"

#include <algorithm>
#include <limits>

namespace vialtro {

namespace {

// The id after id; the largest id stays the last (a stored id of the
// largest value must not overflow the next one).
int32_t IdAfter(int32_t id) { return id < std::numeric_limits<int32_t>::max() ? id + 1 : id; }

}  // namespace

int32_t TTypRootList::Insert(int32_t Index, TTypRoot* AObject)
{
    if (!AObject)
        return -1;
    if (Index < 0 || Index >= Count())
        Index = Count();
    FItems.insert(FItems.begin() + Index, AObject);
    if (AObject->id == -1) {
        AObject->id = idMax;
        idMax = IdAfter(idMax);
    } else if (AObject->id >= idMax) {
        idMax = IdAfter(AObject->id);
    }
    return Index;
}

TTypRoot* TTypRootList::Extract(TTypRoot* Item)
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end())
        return nullptr;
    FItems.erase(it);
    return Item;
}

int32_t TTypRootList::Remove(TTypRoot* AObject)
{
    const int32_t index = IndexOf(AObject);
    if (index < 0)
        return -1;
    FItems.erase(FItems.begin() + index);
    if (FOwnsObjects)
        delete AObject;
    return index;
}

int32_t TTypRootList::IndexOf(const TTypRoot* AObject) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), AObject);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

TTypRoot* TTypRootList::Prev(int32_t& index) const
{
    --index;
    if (index >= 0 && index < Count())
        return FItems[static_cast<size_t>(index)];
    index = 0;
    return nullptr;
}

TTypRoot* TTypRootList::Next(int32_t& index) const
{
    ++index;
    if (index >= 0 && index <= Count() - 1)
        return FItems[static_cast<size_t>(index)];
    index = Count() - 1;
    return nullptr;
}

void TTypRootList::Clear()
{
    std::vector<TTypRoot*> items;
    items.swap(FItems);
    if (FOwnsObjects)
        for (TTypRoot* item : items)
            delete item;
    idMax = 1;
}

void TTypRootList::ReAssignIds()
{
    int32_t id = 1;
    for (TTypRoot* item : FItems)
        item->id = id++;
    idMax = id;
}

void TTypRootList::FixIdAfterLoad()
{
    idMax = 1;
    for (const TTypRoot* item : FItems)
        if (item->id >= idMax)
            idMax = IdAfter(item->id);
}

}  // namespace vialtro
