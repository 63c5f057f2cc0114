#include "geometry/unique_list.h"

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

int32_t TUniqueList::Add(std::unique_ptr<TKeyItem> item)
{
    if (!item)
        return -1;
    for (const auto& held : FItems)
        if (SameKey(*held, *item))
            return -1;
    FItems.push_back(std::move(item));
    return Count() - 1;
}

TKeyItem* TUniqueList::GetItem(int32_t index) const
{
    return index < 0 || index >= Count() ? nullptr : FItems[static_cast<size_t>(index)].get();
}

}  // namespace vialtro
