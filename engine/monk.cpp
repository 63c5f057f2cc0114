/*
 * Hands out memory blocks from a table that records, for the pointer given to the caller, what
 * malloc returned and how many bytes are usable. The table, the settings and their masks sit in
 * one static pool reached through Pool(), and the first Count entries are the live ones. Getting
 * memory appends an entry; freeing or resizing finds the pointer by linear search. Removal closes
 * the gap, so an index holds only until the next removal.
 */
#include "engine/monk.h"

#include "engine/polyra_exception.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace polyra {

namespace {

struct TMonkPool {
    uint64_t Alignment = 16;
    uint64_t AlignmentMask = 15;
    uint64_t Granularity = 32;
    uint64_t GranularityMask = 31;
    std::vector<MonkTBlock> Blocks;  // capacity grows by 256 entries
    int32_t Count = 0;

    ~TMonkPool()
    {
        for (int32_t i = 0; i < Count; ++i)
            std::free(Blocks[i].Memory);
    }
};

TMonkPool& Pool()
{
    static TMonkPool pool;
    return pool;
}

[[noreturn]] void MonkFatalError(const char* Text) { throw EPolyraPoolError(Text); }

int32_t MonkAddBlock(uint64_t Size)
{
    TMonkPool& p = Pool();
    if (Size == 0)
        MonkFatalError("Cannot allocate a block of size zero");
    if (Size > UINT64_MAX / 2)
        throw std::bad_alloc();
    // With the starting mask of 31, a size of 32 becomes 95, and clearing the low five bits leaves
    // 64.
    uint64_t usable = (Size + p.GranularityMask + 32) & ~p.GranularityMask;
    uint64_t allocated = usable + p.AlignmentMask;
    void* memory = std::malloc(allocated);
    if (!memory)
        throw std::bad_alloc();
    if (p.Count == static_cast<int32_t>(p.Blocks.size())) {
        try {
            p.Blocks.resize(p.Blocks.size() + 256);
        } catch (...) {
            // The block is not in the table yet, so nothing else would free it.
            std::free(memory);
            throw;
        }
    }
    // Adding the mask before clearing the low bits rounds up: with mask 15, 0x1008 becomes 0x1010.
    // The extra mask bytes in allocated make room for this shift.
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(memory) + p.AlignmentMask) & ~static_cast<uintptr_t>(p.AlignmentMask);
    p.Blocks[p.Count] = {memory, allocated, reinterpret_cast<void*>(aligned), usable};
    return p.Count++;
}

void MonkRemoveBlock(int32_t Index)
{
    TMonkPool& p = Pool();
    std::free(p.Blocks[Index].Memory);
    // Later entries move down by one, which keeps the live entries dense for the search and for
    // the next append at Count.
    std::move(p.Blocks.begin() + Index + 1, p.Blocks.begin() + p.Count, p.Blocks.begin() + Index);
    --p.Count;
    p.Blocks[p.Count] = MonkTBlock{};
}

bool IsPowerOfTwo(uint64_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

int32_t MonkIndexOf(const void* Pointer)
{
    const TMonkPool& p = Pool();
    for (int32_t i = 0; i < p.Count; ++i)
        if (p.Blocks[i].Aligned == Pointer)
            return i;
    return -1;
}

int32_t MonkBlockCount() { return Pool().Count; }

const MonkTBlock& MonkBlock(int32_t Index) { return Pool().Blocks.at(Index); }

void* MonkGetMem(uint64_t Size) { return Pool().Blocks[MonkAddBlock(Size)].Aligned; }

void* MonkReallocMem(void* Pointer, uint64_t Size)
{
    if (!Pointer)
        return MonkGetMem(Size == 0 ? 32 : Size);
    int32_t old = MonkIndexOf(Pointer);
    if (old < 0)
        MonkFatalError("Pointer not found");
    if (Size == 0) {
        MonkRemoveBlock(old);
        return nullptr;
    }
    int32_t added = MonkAddBlock(Size);
    TMonkPool& p = Pool();
    std::memcpy(p.Blocks[added].Aligned, p.Blocks[old].Aligned, std::min(p.Blocks[old].Size, p.Blocks[added].Size));
    // Read before the old block is removed, since the removal shifts the new entry to a lower
    // index.
    void* result = p.Blocks[added].Aligned;
    MonkRemoveBlock(old);
    return result;
}

void MonkFreeMem(void* Pointer)
{
    if (!Pointer)
        return;
    int32_t index = MonkIndexOf(Pointer);
    if (index < 0)
        MonkFatalError("Pointer not found");
    MonkRemoveBlock(index);
}

namespace {

// Sets a power-of-two setting with its mask; returns the previous value.
uint64_t SetPowerOfTwo(uint64_t& Setting, uint64_t& Mask, uint64_t Value)
{
    uint64_t previous = Setting;
    if (IsPowerOfTwo(Value)) {
        Setting = Value;
        Mask = Value - 1;
    }
    return previous;
}

}  // namespace

uint64_t MonkSetAlignment(uint64_t Alignment)
{
    return SetPowerOfTwo(Pool().Alignment, Pool().AlignmentMask, Alignment);
}

uint64_t MonkSetGranularity(uint64_t Granularity)
{
    return SetPowerOfTwo(Pool().Granularity, Pool().GranularityMask, Granularity);
}

}  // namespace polyra
