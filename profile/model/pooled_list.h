#pragma once
// TPooledList: an ordered list of objects held by value in blocks that the
// list owns, for the profile's long per-station lists (stations, ground
// points): a profile of 10^5 stations would otherwise be 10^5 separate heap
// objects per list. An item keeps its address while it is in the list, so
// pointers to items stay good across insertions and deletions of others;
// deleting an item destroys it and its place is reused.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vialtro {

template <class T>
class TPooledList {
public:
    TPooledList() = default;
    ~TPooledList() { Clear(); }
    TPooledList(const TPooledList&) = delete;
    TPooledList& operator=(const TPooledList&) = delete;

    int64_t Count() const { return static_cast<int64_t>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    T* GetItem(int64_t i) const { return FItems[static_cast<size_t>(i)]; }
    T* operator[](int64_t i) const { return GetItem(i); }
    T* First() const { return FItems.front(); }
    T* Last() const { return FItems.back(); }

    // A new item made from args at the end, or before item i.
    template <class... A>
    T* Add(A&&... args)
    {
        return Insert(Count(), std::forward<A>(args)...);
    }
    template <class... A>
    T* Insert(int64_t i, A&&... args)
    {
        T* slot = Slot();
        T* item = nullptr;
        try {
            item = ::new (static_cast<void*>(slot)) T(std::forward<A>(args)...);
        } catch (...) {
            FFree.push_back(slot);
            throw;
        }
        try {
            FItems.insert(FItems.begin() + i, item);
        } catch (...) {
            item->~T();
            FFree.push_back(slot);
            throw;
        }
        return item;
    }
    // Room in the order for n items in all.
    void Reserve(int64_t n) { FItems.reserve(static_cast<size_t>(std::max<int64_t>(n, Count()))); }
    void Delete(int64_t i)
    {
        T* item = FItems[static_cast<size_t>(i)];
        FFree.reserve(FFree.size() + 1);
        FItems.erase(FItems.begin() + i);
        item->~T();
        if (FItems.empty())
            FreeBlocks();
        else
            FFree.push_back(item);
    }
    void Clear()
    {
        // Emptied first, so that an item's destructor sees no half-freed list.
        std::vector<T*> items;
        items.swap(FItems);
        for (T* item : items)
            item->~T();
        FreeBlocks();
    }
    // -1 when the item is not in the list.
    int64_t IndexOf(const void* item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return static_cast<int64_t>(i);
        return -1;
    }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    struct TBlock {
        T* Items = nullptr;
        size_t Size = 0;
        size_t Used = 0;
    };

    void NewBlock(size_t size)
    {
        FBlocks.reserve(FBlocks.size() + 1);
        FBlocks.push_back(TBlock{std::allocator<T>().allocate(size), size, 0});
    }

    // Raw room for one item: a freed place, else the last block's next one,
    // else a new block as large as the items so far, from 16 items to 64 KB:
    // blocks that small come from the heap's free memory, where larger ones
    // would be fresh pages from the system each time.
    T* Slot()
    {
        if (!FFree.empty()) {
            T* slot = FFree.back();
            FFree.pop_back();
            return slot;
        }
        if (FBlocks.empty() || FBlocks.back().Used == FBlocks.back().Size)
            NewBlock(std::clamp<size_t>(FItems.size(), 16, MaxBlock));
        TBlock& block = FBlocks.back();
        return block.Items + block.Used++;
    }

    void FreeBlocks()
    {
        for (const TBlock& block : FBlocks)
            std::allocator<T>().deallocate(block.Items, block.Size);
        FBlocks.clear();
        FFree.clear();
    }

    static constexpr size_t MaxBlock = std::max<size_t>(16, 65536 / sizeof(T));

    std::vector<T*> FItems;  // the items in order
    std::vector<TBlock> FBlocks;
    std::vector<T*> FFree;  // places of deleted items
};

}  // namespace vialtro
