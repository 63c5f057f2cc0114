/*
 * Maps aligned pages for a slab and builds its header object at their start.
 */
#include "core/thread_blocks.h"

#include "platform/memory_advice.h"

#include <new>

namespace vialtro {

TBlockSlab* TBlockSlab::New(int64_t held, bool huge)
{
    void* m = platform::MapAlignedPages(SlabBytes, huge);
    if (!m)
        throw std::bad_alloc();
    static_assert(sizeof(TBlockSlab) <= HeaderBytes);
    return new (m) TBlockSlab(held);
}

void TBlockSlab::Free()
{
    // The header lies in these pages, so it is destroyed before they go.
    this->~TBlockSlab();
    platform::UnmapAlignedPages(this, SlabBytes);
}

}  // namespace vialtro
