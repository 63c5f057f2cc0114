#pragma once
// The storage of a terrain's point items: blocks of consecutive points,
// each item in the slot of its point, so that the point of an item can be
// told from the item's address alone, without reading the item. A big
// selection is cleared that way beside the points' own marks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TTerrainElementItem;

class TTerrainPointItemBlocks {
public:
    static constexpr int32_t BlockPoints = 4096;

    TTerrainPointItemBlocks() = default;
    TTerrainPointItemBlocks(const TTerrainPointItemBlocks&) = delete;
    TTerrainPointItemBlocks& operator=(const TTerrainPointItemBlocks&) = delete;
    // Destroys the items made.
    ~TTerrainPointItemBlocks();

    // The free slot of point Index for an item of ItemSize bytes (the same
    // for every call), its block made when needed; Made records the item
    // built there.
    void* Slot(int32_t Index, size_t ItemSize);
    void Made(int32_t Index, TTerrainElementItem* Item);
    // The point whose slot starts at Address, -1 for any other address.
    int32_t PointOf(const void* Address) const;

private:
    struct TBlock {
        std::unique_ptr<std::byte[]> Memory;
        std::vector<TTerrainElementItem*> Items;  // made items by slot
    };
    size_t FItemSize = 0;
    std::vector<std::unique_ptr<TBlock>> FBlocks;  // by block number
    // The blocks by address: start and block number, ascending.
    std::vector<std::pair<uintptr_t, int32_t>> FByAddress;
    mutable size_t FLastFound = 0;
};

}  // namespace vialtro
