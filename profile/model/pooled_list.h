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
#include <cstring>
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
            ::operator delete(P);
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
            FItems.insert(static_cast<size_t>(i), item);
        } catch (...) {
            item->~T();
            FFree.push_back(slot);
            throw;
        }
        return item;
    }
    // n new items made from args at the end, each handed to init(item, k)
    // (k from 0) as it is made; the first of them, nullptr for n 0. A
    // constructor or init that throws leaves the items made before it (and
    // the one whose init threw).
    template <class F, class... A>
    T* AddManyWith(int64_t n, F&& init, const A&... args)
    {
        if (n <= 0)
            return nullptr;
        if (const size_t want = FItems.size() + static_cast<size_t>(n); want > FItems.capacity())
            FItems.reserve(std::max(want, 2 * FItems.capacity()));
        const size_t first = FItems.size();
        int64_t k = 0;
        while (k < n) {
            if (!FFree.empty() || FBlocks.empty() || FBlocks.back().Used == FBlocks.back().Size) {
                // A freed place, or the first of a new block.
                T* slot = Slot();
                T* item = nullptr;
                try {
                    item = ::new (static_cast<void*>(slot)) T(args...);
                } catch (...) {
                    FFree.push_back(slot);
                    throw;
                }
                FItems.push_back(item);
                init(*item, k++);
                continue;
            }
            // A run of the last block's room, in order: what the loop
            // counts stays in registers, and the list takes the run's items
            // once it ends.
            TBlock& block = FBlocks.back();
            const size_t m = std::min<size_t>(block.Size - block.Used, static_cast<size_t>(n - k));
            T* const room = block.Items + block.Used;
            T** const order = FItems.Tail();
            size_t made = 0;
            const auto take = [&] {
                block.Used += made;
                FItems.Grew(made);
                k += static_cast<int64_t>(made);
            };
            try {
                while (made < m) {
                    // The places a few items on are asked for while this one is made.
                    __builtin_prefetch(reinterpret_cast<const char*>(room + made) + 8 * sizeof(T), 1);
                    T* item = ::new (static_cast<void*>(room + made)) T(args...);
                    order[made++] = item;
                    init(*item, k + static_cast<int64_t>(made) - 1);
                }
            } catch (...) {
                take();
                throw;
            }
            take();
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
        const size_t room = FFree.size() + (FBlocks.empty() ? 0 : FBlocks.back().Size - FBlocks.back().Used);
        const bool block = want > FItems.size() + room && want - FItems.size() - room > MaxBlock;
        const size_t items = block ? want - FItems.size() - FFree.size() : 0;
        // The order's room goes at the end of the items' block when that
        // takes no more huge pages than the two apart: a load then fills
        // one run of fresh memory instead of two, each rounded up.
        if (block && want > FItems.capacity()) {
            const size_t itemBytes = (items * sizeof(T) + alignof(T*) - 1) / alignof(T*) * alignof(T*);
            const size_t orderBytes = want * sizeof(T*);
            const auto pages = [](size_t bytes) {
                return bytes < TProfileMemory::HugeFrom ? 0 : TProfileMemory::Rounded(bytes) / TProfileMemory::HugePage;
            };
            if (itemBytes >= TProfileMemory::HugeFrom &&
                pages(itemBytes + orderBytes) <= pages(itemBytes) + pages(orderBytes)) {
                FBlocks.reserve(FBlocks.size() + 1);
                auto* base = static_cast<uint8_t*>(TProfileMemory::Allocate(itemBytes + orderBytes));
                FItems.Adopt(reinterpret_cast<T**>(base + itemBytes), want);
                FBlocks.push_back(TBlock{reinterpret_cast<T*>(base), items, 0, itemBytes + orderBytes});
                return;
            }
        }
        FItems.reserve(want);
        if (block)
            NewBlock(items);
    }
    void Delete(int64_t i)
    {
        T* item = FItems[static_cast<size_t>(i)];
        // Room for the freed place first, so that nothing can fail once the
        // item is gone; grown by half again, as a run of deletions goes.
        if (FFree.size() == FFree.capacity())
            FFree.reserve(FFree.size() + FFree.size() / 2 + 16);
        FItems.erase(static_cast<size_t>(i));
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
        // An empty order may still hold room in a block that goes now.
        FItems.ForgetRoomInBlocks();
        for (const TBlock& block : FBlocks)
            TProfileMemory::Free(block.Items, block.Asked);
        FBlocks.clear();
        FFree.clear();
    }

    static constexpr size_t MaxBlock = std::max<size_t>(16, 65536 / sizeof(T));

    // The items in order: an array of pointers, on huge pages when long, or
    // in room at the end of an item block that the block's owner frees.
    class TOrder {
    public:
        TOrder() = default;
        ~TOrder() { Release(); }
        TOrder(const TOrder&) = delete;
        TOrder& operator=(const TOrder&) = delete;

        size_t size() const { return FSize; }
        bool empty() const { return FSize == 0; }
        size_t capacity() const { return FCapacity; }
        T* operator[](size_t i) const { return FData[i]; }
        T* front() const { return FData[0]; }
        T* back() const { return FData[FSize - 1]; }
        T* const* begin() const { return FData; }
        T* const* end() const { return FData + FSize; }

        void reserve(size_t n)
        {
            if (n > FCapacity)
                MoveTo(static_cast<T**>(TProfileMemory::Allocate(n * sizeof(T*))), n, true);
        }
        void push_back(T* item)
        {
            if (FSize == FCapacity)
                reserve(std::max<size_t>(16, 2 * FCapacity));
            FData[FSize++] = item;
        }
        void insert(size_t i, T* item)
        {
            if (FSize == FCapacity)
                reserve(std::max<size_t>(16, 2 * FCapacity));
            std::memmove(FData + i + 1, FData + i, (FSize - i) * sizeof(T*));
            FData[i] = item;
            ++FSize;
        }
        void erase(size_t i)
        {
            std::memmove(FData + i, FData + i + 1, (FSize - i - 1) * sizeof(T*));
            --FSize;
        }
        void swap(TOrder& other) noexcept
        {
            std::swap(FData, other.FData);
            std::swap(FSize, other.FSize);
            std::swap(FCapacity, other.FCapacity);
            std::swap(FOwned, other.FOwned);
        }
        // The room past the last item, for up to capacity() - size() items
        // put there and then counted by Grew.
        T** Tail() { return FData + FSize; }
        void Grew(size_t n) { FSize += n; }
        // Moves into room for capacity pointers that someone else frees.
        void Adopt(T** room, size_t capacity) { MoveTo(room, capacity, false); }
        // Drops room that is not its own, while empty.
        void ForgetRoomInBlocks()
        {
            if (!FOwned && FSize == 0) {
                FData = nullptr;
                FCapacity = 0;
            }
        }

    private:
        void MoveTo(T** data, size_t capacity, bool owned) noexcept
        {
            if (FSize > 0)
                std::memcpy(data, FData, FSize * sizeof(T*));
            Release();
            FData = data;
            FCapacity = capacity;
            FOwned = owned;
        }
        void Release() noexcept
        {
            if (FOwned && FData)
                TProfileMemory::Free(FData, FCapacity * sizeof(T*));
            FData = nullptr;
            FCapacity = 0;
            FOwned = false;
        }

        T** FData = nullptr;
        size_t FSize = 0;
        size_t FCapacity = 0;
        bool FOwned = false;
    };

    TOrder FItems;  // the items in order
    std::vector<TBlock> FBlocks;
    std::vector<T*> FFree;  // places of deleted items
};

}  // namespace vialtro
