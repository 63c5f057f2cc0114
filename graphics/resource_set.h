#pragma once
// Shared resources counted by reference: TResourceSet keeps one entry per
// resource (compared by identity) with the number of its users, made on the
// first AddRef and destroyed with the last RemoveRef. Before a project
// writes the resources, it unmarks them all, marks the ones still used and
// numbers those afresh in list order, so that only used resources are
// stored, densely.
#include "core/error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

// "Resource not found in resource set", or an index outside the list.
class EResourceSetError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

class TResourceObject {
public:
    virtual ~TResourceObject() = default;
    // Once when the entry is made, and when the last reference goes.
    virtual void OnCreate() = 0;
    virtual void OnDestroy() = 0;

    int32_t RefCount = 0;
    void* Resource = nullptr;
    bool Used = false;
    int32_t Index = 0;
};

class TResourceSet {
public:
    using TFactory = std::function<std::unique_ptr<TResourceObject>()>;
    // An empty set that makes its entries with the factory.
    explicit TResourceSet(TFactory AResourceObjectClass);
    virtual ~TResourceSet();
    TResourceSet(const TResourceSet&) = delete;
    TResourceSet& operator=(const TResourceSet&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // The position of the entry of the resource, -1 when none.
    int32_t GetIndex(const void* AResource) const;
    // Raise EResourceSetError for an index or a resource outside the set.
    TResourceObject* GetResourceObject(int32_t Index) const;
    TResourceObject* GetResourceObject(const void* AResource) const;
    // A new entry with RefCount 1 (OnCreate called), or one more reference.
    TResourceObject* AddRef(void* AResource);
    // One reference less; the last calls OnDestroy and removes the entry.
    // Nothing for a resource outside the set.
    void RemoveRef(const void* AResource);
    // Raises "Resource not found in resource set" for a resource outside it.
    void Mark(const void* AResource);
    void UnmarkAll();
    // Index 0, 1, ... to the marked entries in list order; the others keep
    // their old index.
    void GetNewIndices();
    // Every entry destroyed (OnDestroy called).
    void Clear();

private:
    TFactory FResourceObjectClass;
    std::vector<std::unique_ptr<TResourceObject>> FItems;
};

}  // namespace vialtro
