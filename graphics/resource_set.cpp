/*
 * Keeps a list of reference-counted entries found by a linear search on the resource pointer.
 * GetIndex is the lookup that AddRef, RemoveRef, Mark and the pointer form of GetResourceObject
 * build on, each handling its -1 differently. Clear, also run by the destructor, ends entries
 * whatever their RefCount.
 */
#include "graphics/resource_set.h"

#include <string>

namespace vialtro {

TResourceSet::TResourceSet(TFactory AResourceObjectClass) : FResourceObjectClass(std::move(AResourceObjectClass)) {}

TResourceSet::~TResourceSet() { Clear(); }

void TResourceSet::Clear()
{
    for (auto& item : FItems)
        item->OnDestroy();
    FItems.clear();
}

int32_t TResourceSet::GetIndex(const void* AResource) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Resource == AResource)
            return static_cast<int32_t>(i);
    return -1;
}

TResourceObject* TResourceSet::GetResourceObject(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EResourceSetError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)].get();
}

TResourceObject* TResourceSet::GetResourceObject(const void* AResource) const
{
    // An unknown resource arrives as -1, so the index form raises the out of bounds error.
    return GetResourceObject(GetIndex(AResource));
}

TResourceObject* TResourceSet::AddRef(void* AResource)
{
    const int32_t i = GetIndex(AResource);
    if (i >= 0) {
        TResourceObject* item = FItems[static_cast<size_t>(i)].get();
        ++item->RefCount;
        return item;
    }
    std::unique_ptr<TResourceObject> item = FResourceObjectClass();
    item->RefCount = 1;
    item->Resource = AResource;
    // OnCreate can read RefCount and Resource; if it throws, the entry was not yet listed.
    item->OnCreate();
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void TResourceSet::RemoveRef(const void* AResource)
{
    const int32_t i = GetIndex(AResource);
    if (i < 0)
        return;
    TResourceObject* item = FItems[static_cast<size_t>(i)].get();
    if (--item->RefCount > 0)
        return;
    // Later entries move down one position, so indices held from GetIndex become stale.
    item->OnDestroy();
    FItems.erase(FItems.begin() + i);
}

void TResourceSet::Mark(const void* AResource)
{
    const int32_t i = GetIndex(AResource);
    if (i < 0)
        throw EResourceSetError("Resource not found in resource set");
    FItems[static_cast<size_t>(i)]->Used = true;
}

void TResourceSet::UnmarkAll()
{
    for (auto& item : FItems)
        item->Used = false;
}

void TResourceSet::GetNewIndices()
{
    int32_t counter = 0;
    // With entries marked, unmarked, marked, the first gets 0 and the third 1.
    for (auto& item : FItems)
        if (item->Used)
            item->Index = counter++;
}

}  // namespace vialtro
