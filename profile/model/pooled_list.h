#pragma once
// TPooledList: an ordered list of objects held by value in blocks that the
// list owns, for the profile's long per-station lists (stations, ground
// points): a profile of 10^5 stations would otherwise be 10^5 separate heap
// objects per list. An item keeps its address while it is in the list, so
// pointers to items stay good across insertions and deletions of others;
// deleting an item destroys it and its place is reused.
#include "platform/memory_advice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vialtro {

// Memory for the long lists of a profile. A request of HugeFrom bytes or
// more takes whole 2 MiB pages, aligned, and asks the kernel to back them
// with huge pages: a load fills such memory fresh, and each 4 KB page would
// otherwise cost a fault of its own. What is rounded up stays unused room.
//
// Such blocks, once freed, are kept (up to KeptLimit bytes in all, the most
// recently freed first) and given to the next request of the same rounded
// size: a profile loaded again, or loaded after another was closed, then
// fills memory it already holds instead of pages the kernel must clear
// first, which costs a load of a long road more than reading its file.
struct TProfileMemory {
    static constexpr std::size_t HugePage = std::size_t{1} << 21;
    static constexpr std::size_t HugeFrom = std::size_t{1} << 19;
    static constexpr std::size_t KeptLimit = std::size_t{64} << 20;
    static std::size_t Rounded(std::size_t Bytes)
    {
        return Bytes < HugeFrom ? Bytes : (Bytes + HugePage - 1) / HugePage * HugePage;
    }
    static void* Allocate(std::size_t Bytes)
    {
        if (Bytes < HugeFrom)
            return ::operator new(Bytes);
        return AllocateHuge(Rounded(Bytes));
    }
    static void Free(void* P, std::size_t Bytes) noexcept
    {
        if (Bytes < HugeFrom)
            ::operator delete(P, Bytes);
        else
            FreeHuge(P, Rounded(Bytes));
    }
    // The bytes of the freed blocks kept for reuse.
    static std::size_t KeptBytes();
    // Gives every kept block back to the system.
    static void ReleaseKept();

private:
    static void* AllocateHuge(std::size_t Rounded);
    static void FreeHuge(void* P, std::size_t Rounded) noexcept;
};

// The allocator of a list's order: a long one on huge pages.
template <class T>
struct TProfileAllocator {
    using value_type = T;
    TProfileAllocator() = default;
    template <class U>
    TProfileAllocator(const TProfileAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(TProfileMemory::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { TProfileMemory::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TProfileAllocator<U>&) const noexcept
    {
        return true;
    }
};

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
            if (i == Count())
                FItems.push_back(item);
            else
                FItems.insert(FItems.begin() + i, item);
        } catch (...) {
            item->~T();
            FFree.push_back(slot);
            throw;
        }
        return item;
    }
    // n new items made from args at the end; the first of them, nullptr for
    // n 0. A constructor that throws leaves the items made before it.
    template <class... A>
    T* AddMany(int64_t n, const A&... args)
    {
        if (n <= 0)
            return nullptr;
        if (const size_t want = FItems.size() + static_cast<size_t>(n); want > FItems.capacity())
            FItems.reserve(std::max(want, 2 * FItems.capacity()));
        const size_t first = FItems.size();
        for (int64_t k = 0; k < n; ++k) {
            T* slot = Slot();
            try {
                FItems.push_back(::new (static_cast<void*>(slot)) T(args...));
            } catch (...) {
                FFree.push_back(slot);
                throw;
            }
        }
        return FItems[first];
    }
    // Room for n items in all: in the order, and for the items still to
    // come one block, so that a load fills one run of memory; a large block
    // is backed by huge pages where the system can, which takes its fresh
    // pages in a few faults instead of one for each 4 KB.
    void Reserve(int64_t n)
    {
        const size_t want = static_cast<size_t>(std::max<int64_t>(n, Count()));
        FItems.reserve(want);
        const size_t room = FFree.size() + (FBlocks.empty() ? 0 : FBlocks.back().Size - FBlocks.back().Used);
        if (want > FItems.size() + room && want - FItems.size() - room > MaxBlock)
            NewBlock(want - FItems.size() - FFree.size());
    }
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
        TOrder items;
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
        size_t Asked = 0;  // the bytes the block was allocated for
    };

    // A block of at least size items; one on huge pages holds as many as
    // its whole pages can.
    void NewBlock(size_t size)
    {
        FBlocks.reserve(FBlocks.size() + 1);
        const size_t bytes = TProfileMemory::Rounded(size * sizeof(T));
        auto* items = static_cast<T*>(TProfileMemory::Allocate(size * sizeof(T)));
        FBlocks.push_back(TBlock{items, bytes / sizeof(T), 0, size * sizeof(T)});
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
            TProfileMemory::Free(block.Items, block.Asked);
        FBlocks.clear();
        FFree.clear();
    }

    static constexpr size_t MaxBlock = std::max<size_t>(16, 65536 / sizeof(T));

    using TOrder = std::vector<T*, TProfileAllocator<T*>>;
    TOrder FItems;  // the items in order
    std::vector<TBlock> FBlocks;
    std::vector<T*> FFree;  // places of deleted items
};

}  // namespace vialtro
