#pragma once
// What the editing managers of the road model's own lists (stripes, lines)
// do alike with their items: mark the current one, take one out of the
// list (which frees it), and leave the items to the model when the manager
// goes.
#include <algorithm>
#include <memory>
#include <vector>

namespace vialtro {

// Clears IsCurrent of the previous item and sets it on the new one.
template <class TItem>
void SetCurrentManagedItem(TItem*& Current, TItem* Value)
{
    if (Current)
        Current->SetIsCurrent(false);
    Current = Value;
    if (Current)
        Current->SetIsCurrent(true);
}

template <class TItem>
void RemoveManagedItem(std::vector<std::unique_ptr<TItem>>& List, const TItem* Item)
{
    if (Item)
        List.erase(std::remove_if(List.begin(), List.end(), [&](const auto& i) { return i.get() == Item; }),
                   List.end());
}

template <class TItem, class TOwner>
void ReleaseManagedItems(std::vector<std::unique_ptr<TItem>>& List, const TOwner* Owner)
{
    for (auto& i : List)
        if (i->Owner == Owner)
            i->Owner = nullptr;
}

}  // namespace vialtro
