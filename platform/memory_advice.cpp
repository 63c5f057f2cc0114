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

void* MapAlignedPages(std::size_t Bytes, bool Huge)
{
    // Twice the size mapped, then the parts before the first multiple of
    // Bytes and after the run that follows it given back.
    void* m = mmap(nullptr, 2 * Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t first = (begin + Bytes - 1) & ~(std::uintptr_t{Bytes} - 1);
    const std::uintptr_t end = begin + 2 * Bytes;
    if (first > begin)
        munmap(m, first - begin);
    if (end > first + Bytes)
        munmap(reinterpret_cast<void*>(first + Bytes), end - (first + Bytes));
    void* data = reinterpret_cast<void*>(first);
    if (Huge)
        AdviseHugePages(data, Bytes);
    return data;
}

void UnmapAlignedPages(void* Data, std::size_t Bytes)
{
    if (Data)
        munmap(Data, Bytes);
}

}  // namespace vialtro::platform
