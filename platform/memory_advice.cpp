#include "platform/memory_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace vialtro::platform {

void AdviseHugePages(void* Data, std::size_t Bytes)
{
    constexpr std::uintptr_t Huge = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(Data);
    const std::uintptr_t first = (begin + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t last = (begin + Bytes) & ~(Huge - 1);
    if (!Data || last <= first)
        return;
#ifdef MADV_HUGEPAGE
    // A refusal (a kernel without huge pages) leaves the buffer as it was.
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

bool PrefaultForWrite(void* Data, std::size_t Bytes)
{
    constexpr std::uintptr_t Page = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(Data);
    const std::uintptr_t first = begin & ~(Page - 1);
    const std::uintptr_t last = (begin + Bytes + Page - 1) & ~(Page - 1);
    if (!Data || Bytes == 0)
        return false;
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    // Refused by kernels before 5.14 (EINVAL), and for memory that cannot
    // be written: the buffer then fills as it would have.
    return madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
}

}  // namespace vialtro::platform
