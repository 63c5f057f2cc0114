#include "core/block_pool.h"

#include "platform/memory_advice.h"

#include <mutex>
#include <vector>

namespace vialtro::block_pool {

namespace {

// Chains of at least this many blocks are kept as they are; shorter ones
// are joined into one, so that a thread taking from the shared lists gets a
// run of blocks and not one at a time.
constexpr int64_t WholeChain = 1 << 15;

struct TSizeLists {
    std::size_t Size = 0;
    std::vector<TChain> Whole;
    TChain Loose;
};

struct TPools {
    std::mutex Lock;
    std::vector<TSizeLists> Sizes;

    TSizeLists& Of(std::size_t size)
    {
        for (TSizeLists& s : Sizes)
            if (s.Size == size)
                return s;
        Sizes.push_back({});
        Sizes.back().Size = size;
        return Sizes.back();
    }
};

// Never destroyed: threads free blocks until the process is gone.
TPools& Pools()
{
    static TPools* pools = new TPools;
    return *pools;
}

}  // namespace

void TShared::Put(std::size_t size, TChain chain) noexcept
{
    if (!chain.First || chain.Count <= 0)
        return;
    TPools& pools = Pools();
    const std::lock_guard<std::mutex> lock(pools.Lock);
    try {
        TSizeLists& lists = pools.Of(size);
        if (chain.Count >= WholeChain) {
            lists.Whole.push_back(chain);
            return;
        }
        TBlock* last = chain.First;
        while (last->Next)
            last = last->Next;
        last->Next = lists.Loose.First;
        lists.Loose.First = chain.First;
        lists.Loose.Count += chain.Count;
        if (lists.Loose.Count >= WholeChain) {
            lists.Whole.push_back(lists.Loose);
            lists.Loose = {};
        }
    } catch (...) {
        // No memory for the list's entry: the blocks stay unused.
    }
}

TChain TShared::Get(std::size_t size) noexcept
{
    TPools& pools = Pools();
    const std::lock_guard<std::mutex> lock(pools.Lock);
    for (TSizeLists& lists : pools.Sizes) {
        if (lists.Size != size)
            continue;
        if (!lists.Whole.empty()) {
            const TChain chain = lists.Whole.back();
            lists.Whole.pop_back();
            return chain;
        }
        const TChain chain = lists.Loose;
        lists.Loose = {};
        return chain;
    }
    return {};
}

char* TShared::NewSlab()
{
    auto* slab = static_cast<char*>(::operator new(SlabBytes, std::align_val_t{SlabBytes}));
    platform::AdviseHugePages(slab, SlabBytes);
    return slab;
}

}  // namespace vialtro::block_pool
