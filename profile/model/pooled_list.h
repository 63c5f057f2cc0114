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
#include <iterator>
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

    int64_t Count() const { return static_cast<int64_t>(Size()); }
    bool Empty() const { return Size() == 0; }
    T* GetItem(int64_t i) const { return FInRun ? FRun + i : FItems[static_cast<size_t>(i)]; }
    T* operator[](int64_t i) const { return GetItem(i); }
    T* First() const { return GetItem(0); }
    T* Last() const { return GetItem(Count() - 1); }

    // A new item made from args at the end, or before item i.
    template <class... A>
    T* Add(A&&... args)
    {
        return Insert(Count(), std::forward<A>(args)...);
    }
    template <class... A>
    T* Insert(int64_t i, A&&... args)
    {
        if (FInRun) {
            if (T* room = RunRoom(i)) {
                T* item = ::new (static_cast<void*>(room)) T(std::forward<A>(args)...);
                ++FRunCount;
                ++FBlocks.back().Used;
                return item;
            }
            LeaveRun();
        }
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
        const size_t first = Size();
        int64_t k = 0;
        if (FInRun) {
            if (FBlocks.empty())
                NewBlock(std::max<size_t>(16, static_cast<size_t>(n)));
            FRun = FBlocks.back().Items;
            // The run's room, in order: what the loop counts stays in
            // registers, and the run takes its items once it ends.
            TBlock& block = FBlocks.back();
            const size_t m = std::min<size_t>(block.Size - block.Used, static_cast<size_t>(n));
            T* const room = FRun + FRunCount;
            size_t made = 0;
            const auto take = [&] {
                block.Used += made;
                FRunCount += made;
                k += static_cast<int64_t>(made);
            };
            try {
                while (made < m) {
                    // The places a few items on are asked for while this one is made.
                    __builtin_prefetch(reinterpret_cast<const char*>(room + made) + 8 * sizeof(T), 1);
                    T* item = ::new (static_cast<void*>(room + made)) T(args...);
                    ++made;
                    init(*item, static_cast<int64_t>(made) - 1);
                }
            } catch (...) {
                take();
                throw;
            }
            take();
            if (k == n)
                return FRun + first;
            LeaveRun();
        }
        if (const size_t want = FItems.size() + static_cast<size_t>(n - k); want > FItems.capacity())
            FItems.reserve(std::max(want, 2 * FItems.capacity()));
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
            // A run of the last block's room, in order, as above; the order
            // takes the run's items once it ends.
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
    // Room for n items in all. An empty list takes one block for them, so
    // that a load fills one run of memory and needs no order of its own; a
    // large block is backed by huge pages where the system can, which takes
    // its fresh pages in a few faults instead of one for each 4 KB.
    void Reserve(int64_t n)
    {
        const size_t want = static_cast<size_t>(std::max<int64_t>(n, Count()));
        if (FInRun) {
            if (want <= (FBlocks.empty() ? 0 : FBlocks.back().Size))
                return;
            if (FRunCount == 0) {
                FreeBlocks();
                NewBlock(want);
                FRun = FBlocks.back().Items;
                return;
            }
            LeaveRun();
        }
        const size_t room = FFree.size() + (FBlocks.empty() ? 0 : FBlocks.back().Size - FBlocks.back().Used);
        const bool block = want > FItems.size() + room && want - FItems.size() - room > MaxBlock;
        FItems.reserve(want);
        if (block)
            NewBlock(want - FItems.size() - FFree.size());
    }
    void Delete(int64_t i)
    {
        if (FInRun) {
            if (static_cast<size_t>(i) + 1 == FRunCount) {
                // The run's last item: its place is the next one made.
                T* item = FRun + i;
                --FRunCount;
                --FBlocks.back().Used;
                item->~T();
                if (FRunCount == 0)
                    FreeBlocks();
                return;
            }
            LeaveRun();
        }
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
        if (FInRun) {
            T* const run = FRun;
            const size_t n = FRunCount;
            FRunCount = 0;
            for (size_t i = 0; i < n; ++i)
                run[i].~T();
        } else {
            TOrder items;
            items.swap(FItems);
            FInRun = true;
            for (T* item : items)
                item->~T();
        }
        FreeBlocks();
    }
    // -1 when the item is not in the list.
    int64_t IndexOf(const void* item) const
    {
        if (FInRun) {
            const auto at = reinterpret_cast<std::uintptr_t>(item);
            const auto run = reinterpret_cast<std::uintptr_t>(FRun);
            if (!FRun || at < run || (at - run) % sizeof(T) != 0 || (at - run) / sizeof(T) >= FRunCount)
                return -1;
            return static_cast<int64_t>((at - run) / sizeof(T));
        }
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return static_cast<int64_t>(i);
        return -1;
    }

    // The items in order, as pointers; the one at hand is held by the
    // iterator, so that a loop may name it by reference.
    class TIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;
        TIterator() = default;
        TIterator(const TPooledList* list, size_t i) : FList(list), FIndex(i) {}
        T* const& operator*() const
        {
            FItem = FList->GetItem(static_cast<int64_t>(FIndex));
            return FItem;
        }
        TIterator& operator++()
        {
            ++FIndex;
            return *this;
        }
        TIterator operator++(int)
        {
            TIterator was = *this;
            ++FIndex;
            return was;
        }
        bool operator==(const TIterator& other) const { return FIndex == other.FIndex; }

    private:
        const TPooledList* FList = nullptr;
        size_t FIndex = 0;
        mutable T* FItem = nullptr;
    };
    TIterator begin() const { return TIterator(this, 0); }
    TIterator end() const { return TIterator(this, Size()); }

private:
    struct TBlock {
        T* Items = nullptr;
        size_t Size = 0;
        size_t Used = 0;
        size_t Asked = 0;  // the bytes the block was allocated for
    };

    size_t Size() const { return FInRun ? FRunCount : FItems.size(); }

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

    // In a run, the room for an item made before item i: the place after
    // the run's last item when i is the end and its block has one (the first
    // block made for it when there is none); else nullptr.
    T* RunRoom(int64_t i)
    {
        if (static_cast<size_t>(i) != FRunCount)
            return nullptr;
        if (FBlocks.empty()) {
            NewBlock(16);
            FRun = FBlocks.back().Items;
        }
        const TBlock& block = FBlocks.back();
        return block.Used < block.Size ? FRun + FRunCount : nullptr;
    }

    // The run's items into an order of their own, with room to grow; the
    // list as it was when that room cannot be had.
    void LeaveRun()
    {
        FItems.reserve(std::max<size_t>(16, FRunCount + FRunCount / 2 + 1));
        T** const order = FItems.Tail();
        for (size_t i = 0; i < FRunCount; ++i)
            order[i] = FRun + i;
        FItems.Grew(FRunCount);
        FInRun = false;
        FRun = nullptr;
        FRunCount = 0;
    }

    // Every block back, the list an empty run again.
    void FreeBlocks()
    {
        FItems.Release();
        for (const TBlock& block : FBlocks)
            TProfileMemory::Free(block.Items, block.Asked);
        FBlocks.clear();
        FFree.clear();
        FInRun = true;
        FRun = nullptr;
        FRunCount = 0;
    }

    static constexpr size_t MaxBlock = std::max<size_t>(16, 65536 / sizeof(T));

    // The items in order: an array of pointers, on huge pages when long.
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
        T* const* begin() const { return FData; }
        T* const* end() const { return FData + FSize; }

        void reserve(size_t n)
        {
            if (n <= FCapacity)
                return;
            auto* data = static_cast<T**>(TProfileMemory::Allocate(n * sizeof(T*)));
            const size_t size = FSize;
            if (size > 0)
                std::memcpy(data, FData, size * sizeof(T*));
            Release();
            FData = data;
            FSize = size;
            FCapacity = n;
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
        }
        // The room past the last item, for up to capacity() - size() items
        // put there and then counted by Grew.
        T** Tail() { return FData + FSize; }
        void Grew(size_t n) { FSize += n; }
        void Release() noexcept
        {
            if (FData)
                TProfileMemory::Free(FData, FCapacity * sizeof(T*));
            FData = nullptr;
            FSize = 0;
            FCapacity = 0;
        }

    private:
        T** FData = nullptr;
        size_t FSize = 0;
        size_t FCapacity = 0;
    };

    // While the list is one run (FInRun), its items are the first FRunCount
    // places of its one block, in order, and nothing was freed among them:
    // item i is FRun[i], and FItems holds nothing. A list starts as one and
    // is one again once empty; an insertion before the end, a deletion
    // before the last item or the block's room running out give it an order
    // of pointers, FItems, with the places of deleted items in FFree.
    bool FInRun = true;
    T* FRun = nullptr;
    size_t FRunCount = 0;
    TOrder FItems;
    std::vector<TBlock> FBlocks;
    std::vector<T*> FFree;  // places of deleted items
};

}  // namespace vialtro
