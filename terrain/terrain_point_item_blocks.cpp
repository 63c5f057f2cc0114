/*
 * Hands out raw memory for items in blocks of 4096 slots and turns an item's address back into its
 * point's index. Slot gives the place, the caller builds the item there, and Made records it;
 * until then PointOf answers -1 for that slot. Lookups search the blocks sorted by start address,
 * trying the block found last before the others.
 */
#include "terrain/terrain_point_item_blocks.h"

#include "terrain/terrain_items.h"

#include <algorithm>

namespace vialtro {

TTerrainPointItemBlocks::~TTerrainPointItemBlocks()
{
    // The blocks are plain bytes, so the items' destructors must be called by hand before the
    // memory goes.
    for (const auto& block : FBlocks)
        if (block)
            for (TTerrainElementItem* item : block->Items)
                if (item)
                    item->~TTerrainElementItem();
}

void* TTerrainPointItemBlocks::Slot(int32_t Index, size_t ItemSize)
{
    FItemSize = ItemSize;
    // Point 5000 falls in block 1, slot 904.
    const size_t b = static_cast<size_t>(Index / BlockPoints);
    if (FBlocks.size() <= b)
        FBlocks.resize(b + 1);
    if (!FBlocks[b]) {
        auto block = std::make_unique<TBlock>();
        block->Memory.reset(new std::byte[ItemSize * BlockPoints]);
        block->Items.assign(BlockPoints, nullptr);
        const auto begin = reinterpret_cast<uintptr_t>(block->Memory.get());
        FByAddress.insert(std::upper_bound(FByAddress.begin(), FByAddress.end(), std::pair{begin, int32_t{-1}}),
                          {begin, static_cast<int32_t>(b)});
        FBlocks[b] = std::move(block);
        // The insertion may have shifted the entries of FByAddress, so the remembered position is
        // dropped.
        FLastFound = 0;
    }
    return FBlocks[b]->Memory.get() + static_cast<size_t>(Index % BlockPoints) * ItemSize;
}

void TTerrainPointItemBlocks::Made(int32_t Index, TTerrainElementItem* Item)
{
    FBlocks[static_cast<size_t>(Index / BlockPoints)]->Items[static_cast<size_t>(Index % BlockPoints)] = Item;
}

int32_t TTerrainPointItemBlocks::PointOf(const void* Address) const
{
    if (FByAddress.empty())
        return -1;
    const auto a = reinterpret_cast<uintptr_t>(Address);
    const uintptr_t span = FItemSize * BlockPoints;
    // A big selection comes in point order: the block of the last answer first.
    size_t k = FLastFound < FByAddress.size() ? FLastFound : 0;
    if (a < FByAddress[k].first || a >= FByAddress[k].first + span) {
        // INT32_MAX sorts after the block numbers in use, so an address equal to a block's start
        // finds that block and not the one before.
        const auto it = std::upper_bound(FByAddress.begin(), FByAddress.end(), std::pair{a, INT32_MAX});
        if (it == FByAddress.begin())
            return -1;
        k = static_cast<size_t>(it - FByAddress.begin()) - 1;
        if (a >= FByAddress[k].first + span)
            return -1;
        FLastFound = k;
    }
    const uintptr_t offset = a - FByAddress[k].first;
    if (offset % FItemSize != 0)
        return -1;
    const int32_t block = FByAddress[k].second;
    const auto slot = static_cast<size_t>(offset / FItemSize);
    // A slot without an item holds no item to be told apart.
    if (!FBlocks[static_cast<size_t>(block)]->Items[slot])
        return -1;
    // Slot's division in reverse: block 1, slot 904 gives 4096 + 904 = 5000.
    return block * BlockPoints + static_cast<int32_t>(slot);
}

}  // namespace vialtro
