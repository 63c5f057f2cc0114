#pragma once
// TFixedList<T>: a list of fixed-size records kept in blocks of 4096 records.
// It grows and shrinks a block at a time and never moves a record that stays
// in the list, so growing never copies the list and a record's address is
// stable while the record is in the list.
//
// Record i lives in block i / 4096 at position i % 4096. Only records below
// Count are meaningful; a new block is taken from the heap uncleared, and
// writing Count clears the records it adds. Blocks added together (a
// capacity or count written at once) share one allocation, advised for huge
// pages, which is freed when its last block goes; until then a block dropped
// from it stays as room for the next one.
// Invariant: Count <= Capacity = blocks * 4096.
#include "terrain/terrain_exception.h"

#include "platform/memory_advice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace vialtro {

template <class T>
class TFixedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "records of a block list are plain data");

public:
    static constexpr int32_t BlockSize = 4096;

    TFixedList() = default;
    TFixedList(const TFixedList&) = delete;
    TFixedList& operator=(const TFixedList&) = delete;

    int32_t Count() const { return FCount; }
    // Ignored for a value of 0 or less. Otherwise the capacity reaches the
    // value, the records from the old count up to value - 1 are cleared to
    // zero bytes and the count becomes the value; a smaller value drops the
    // count and keeps the blocks.
    void SetCount(int32_t value)
    {
        if (value <= 0)
            return;
        SetCapacity(value);
        // A block's part at a time.
        for (int32_t i = FCount; i < value;) {
            const int32_t end = std::min(value, (i / BlockSize + 1) * BlockSize);
            std::memset(static_cast<void*>(Slot(i)), 0, sizeof(T) * static_cast<size_t>(end - i));
            i = end;
        }
        FCount = value;
    }
    // Every record of the list becomes the value.
    void Fill(const T& value)
    {
        for (int32_t i = 0; i < FCount;) {
            const int32_t n = std::min(FCount - i, BlockSize);
            std::fill_n(Slot(i), n, value);
            i += n;
        }
    }

    int32_t Capacity() const { return static_cast<int32_t>(FItems.size()) * BlockSize; }
    // Ignored below the count. Otherwise the smallest number of blocks whose
    // capacity reaches the value.
    void SetCapacity(int32_t value)
    {
        if (value < FCount)
            return;
        if (Capacity() < value)
            AddBlocks(static_cast<int32_t>((static_cast<int64_t>(value) - Capacity() + BlockSize - 1) / BlockSize));
        while (!FItems.empty() && (static_cast<int64_t>(FItems.size()) - 1) * BlockSize >= value)
            DropBlock();
    }

    void Add(const T& value)
    {
        if (FCount == Capacity())
            AddBlocks(1);
        *Slot(FCount) = value;
        ++FCount;
    }

    bool TryGet(int32_t index, T& value) const
    {
        if (index < 0 || index >= FCount)
            return false;
        value = *Slot(index);
        return true;
    }

    // Drops the last record and returns it; false on an empty list. A block
    // is freed when the count falls to (blocks - 2) * 4096, so one empty block
    // stays in reserve and the only block is never freed this way.
    bool ExtractLast(T& value)
    {
        if (FCount <= 0)
            return false;
        --FCount;
        value = *Slot(FCount);
        if (static_cast<int64_t>(FCount) <= (static_cast<int64_t>(FItems.size()) - 2) * BlockSize)
            DropBlock();
        return true;
    }

    // Nothing when either index lies outside the list.
    void Exchange(int32_t index1, int32_t index2)
    {
        if (index1 < 0 || index1 >= FCount || index2 < 0 || index2 >= FCount)
            return;
        std::swap(*Slot(index1), *Slot(index2));
    }

    void Clear()
    {
        FItems.clear();
        FChunks.clear();
        FCount = 0;
    }

    // The record, or null outside the list.
    T* Items(int32_t index) { return index < 0 || index >= FCount ? nullptr : Slot(index); }
    const T* Items(int32_t index) const { return index < 0 || index >= FCount ? nullptr : Slot(index); }
    // Copies the record in; "Index out of range" outside the list.
    void SetItems(int32_t index, const T* value)
    {
        if (index < 0 || index >= FCount)
            throw EArgumentOutOfRangeException("Index out of range");
        *Slot(index) = *value;
    }

    int32_t BlockCount() const { return static_cast<int32_t>(FItems.size()); }

private:
    T* Slot(int32_t index) const
    {
        return &FItems[static_cast<size_t>(index / BlockSize)][static_cast<size_t>(index % BlockSize)];
    }

    // Count blocks at the end: first the room left in the last allocation,
    // then one new allocation for the rest.
    void AddBlocks(int32_t count)
    {
        while (count > 0 && !FChunks.empty() &&
               static_cast<int32_t>(FItems.size()) < FChunks.back().FirstBlock + FChunks.back().Blocks) {
            const auto& chunk = FChunks.back();
            FItems.push_back(chunk.Data.get() +
                             static_cast<size_t>(static_cast<int32_t>(FItems.size()) - chunk.FirstBlock) * BlockSize);
            --count;
        }
        if (count <= 0)
            return;
        // Plain memory, untouched until records are written: the advice
        // comes before the first page is.
        const size_t records = static_cast<size_t>(count) * BlockSize;
        TChunk chunk{std::unique_ptr<T, TRelease>(static_cast<T*>(::operator new(records * sizeof(T)))),
                     static_cast<int32_t>(FItems.size()), count};
        if (count > 1)
            platform::AdviseHugePages(chunk.Data.get(), records * sizeof(T));
        for (int32_t k = 0; k < count; ++k)
            FItems.push_back(chunk.Data.get() + static_cast<size_t>(k) * BlockSize);
        FChunks.push_back(std::move(chunk));
    }
    void DropBlock()
    {
        FItems.pop_back();
        while (!FChunks.empty() && FChunks.back().FirstBlock >= static_cast<int32_t>(FItems.size()))
            FChunks.pop_back();
    }

    // An allocation of Blocks whole blocks, the first of them FirstBlock.
    struct TRelease {
        void operator()(T* p) const { ::operator delete(p); }
    };
    struct TChunk {
        std::unique_ptr<T, TRelease> Data;
        int32_t FirstBlock = 0;
        int32_t Blocks = 0;
    };
    std::vector<T*> FItems;  // the blocks, each inside an allocation below
    std::vector<TChunk> FChunks;
    int32_t FCount = 0;
};

}  // namespace vialtro
