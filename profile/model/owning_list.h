#pragma once
// TOwningList: the owning object list of the profile model: freeing the
// list frees its items; Extract gives an item up without freeing it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

template <class T>
class TOwningList {
public:
    int64_t Count() const { return static_cast<int64_t>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    T* GetItem(int64_t i) const { return FItems[static_cast<size_t>(i)].get(); }
    T* operator[](int64_t i) const { return GetItem(i); }
    T* First() const { return FItems.front().get(); }
    T* Last() const { return FItems.back().get(); }
    void SetItem(int64_t i, std::unique_ptr<T> item) { FItems[static_cast<size_t>(i)] = std::move(item); }
    T* Add(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    T* Insert(int64_t i, std::unique_ptr<T> item) { return FItems.insert(FItems.begin() + i, std::move(item))->get(); }
    void Delete(int64_t i) { FItems.erase(FItems.begin() + i); }
    void Clear() { FItems.clear(); }
    // -1 when the item is not in the list.
    int64_t IndexOf(const void* item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item)
                return static_cast<int64_t>(i);
        return -1;
    }
    std::unique_ptr<T> Extract(const void* item)
    {
        const int64_t i = IndexOf(item);
        if (i < 0)
            return nullptr;
        std::unique_ptr<T> taken = std::move(FItems[static_cast<size_t>(i)]);
        FItems.erase(FItems.begin() + i);
        return taken;
    }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

}  // namespace vialtro
