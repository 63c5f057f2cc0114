#include "geometry/unique_list.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

bool TUniqueList::SameKey(const TKeyItem& a, const TKeyItem& b) const
{
    switch (FKeyType) {
    case ktInteger: {
        const auto* x = std::get_if<const int32_t*>(&a.Key);
        const auto* y = std::get_if<const int32_t*>(&b.Key);
        return x && y && **x == **y;
    }
    case ktReal: {
        const auto* x = std::get_if<const double*>(&a.Key);
        const auto* y = std::get_if<const double*>(&b.Key);
        return x && y && std::fabs(**x - **y) <= FTolerance;
    }
    case ktString: {
        const auto* x = std::get_if<const std::string*>(&a.Key);
        const auto* y = std::get_if<const std::string*>(&b.Key);
        return x && y && **x == **y;
    }
    default: return false;
    }
}

int32_t TUniqueList::Add(std::unique_ptr<TKeyItem> item) { return Insert(-1, std::move(item)); }

int32_t TUniqueList::Insert(int32_t index, std::unique_ptr<TKeyItem> item)
{
    if (!item)
        return -1;
    for (const auto& held : FItems)
        if (SameKey(*held, *item))
            return -1;
    if (index < 0 || index > Count())
        index = Count();
    FItems.insert(FItems.begin() + index, std::move(item));
    return index;
}

int32_t TUniqueList::IndexOfKey(int32_t key) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        const auto* k = std::get_if<const int32_t*>(&FItems[i]->Key);
        if (k && **k == key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TUniqueList::Delete(int32_t index)
{
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

void TUniqueList::Sort(const std::function<bool(const TKeyItem&, const TKeyItem&)>& less)
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](const std::unique_ptr<TKeyItem>& a, const std::unique_ptr<TKeyItem>& b) { return less(*a, *b); });
}

TKeyItem* TUniqueList::GetItem(int32_t index) const
{
    return index < 0 || index >= Count() ? nullptr : FItems[static_cast<size_t>(index)].get();
}

}  // namespace vialtro
