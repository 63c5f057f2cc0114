#include "profile/model/pooled_list.h"

#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define VIALTRO_KEPT_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIALTRO_KEPT_POISON 1
#endif
#endif
#ifdef VIALTRO_KEPT_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace vialtro {

namespace {

// A kept block is out of bounds while kept, so that the address sanitizer
// still reports a use of a list's items after the list gave them back.
void MarkKept(void* data, std::size_t bytes)
{
#ifdef VIALTRO_KEPT_POISON
    ASAN_POISON_MEMORY_REGION(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

void MarkInUse(void* data, std::size_t bytes)
{
#ifdef VIALTRO_KEPT_POISON
    ASAN_UNPOISON_MEMORY_REGION(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

struct TKeptBlock {
    void* Data = nullptr;
    std::size_t Bytes = 0;
};

void GiveBack(const TKeptBlock& block) noexcept
{
    MarkInUse(block.Data, block.Bytes);
    ::operator delete(block.Data, std::align_val_t{TProfileMemory::HugePage});
}

// The freed huge blocks, oldest first. The list lives as long as the
// program, so that a list destroyed late at its end still finds it; what it
// keeps stays reachable through it.
struct TKeptBlocks {
    std::mutex Lock;
    std::vector<TKeptBlock> Blocks;
    std::size_t Bytes = 0;
};

TKeptBlocks& Kept()
{
    static TKeptBlocks* const kept = new TKeptBlocks;
    return *kept;
}

}  // namespace

void* TProfileMemory::AllocateHuge(std::size_t rounded)
{
    TKeptBlocks& kept = Kept();
    {
        const std::lock_guard<std::mutex> guard(kept.Lock);
        for (size_t i = kept.Blocks.size(); i-- > 0;) {
            if (kept.Blocks[i].Bytes == rounded) {
                void* p = kept.Blocks[i].Data;
                kept.Blocks.erase(kept.Blocks.begin() + static_cast<std::ptrdiff_t>(i));
                kept.Bytes -= rounded;
                MarkInUse(p, rounded);
                return p;
            }
        }
    }
    void* p = ::operator new(rounded, std::align_val_t{HugePage});
    platform::AdviseHugePages(p, rounded);
    return p;
}

void TProfileMemory::FreeHuge(void* p, std::size_t rounded) noexcept
{
    if (!p)
        return;
    if (rounded > KeptLimit) {
        GiveBack({p, rounded});
        return;
    }
    TKeptBlocks& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.Lock);
    try {
        kept.Blocks.reserve(kept.Blocks.size() + 1);
    } catch (...) {
        GiveBack({p, rounded});  // no room to note it: back at once
        return;
    }
    // The oldest go to make room.
    size_t drop = 0;
    for (; kept.Bytes + rounded > KeptLimit && drop < kept.Blocks.size(); ++drop) {
        kept.Bytes -= kept.Blocks[drop].Bytes;
        GiveBack(kept.Blocks[drop]);
    }
    kept.Blocks.erase(kept.Blocks.begin(), kept.Blocks.begin() + static_cast<std::ptrdiff_t>(drop));
    kept.Blocks.push_back({p, rounded});
    kept.Bytes += rounded;
    MarkKept(p, rounded);
}

std::size_t TProfileMemory::KeptBytes()
{
    TKeptBlocks& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.Lock);
    return kept.Bytes;
}

void TProfileMemory::ReleaseKept()
{
    TKeptBlocks& kept = Kept();
    std::vector<TKeptBlock> out;
    {
        const std::lock_guard<std::mutex> guard(kept.Lock);
        out.swap(kept.Blocks);
        kept.Bytes = 0;
    }
    for (const TKeptBlock& block : out)
        GiveBack(block);
}

}  // namespace vialtro
