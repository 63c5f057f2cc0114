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

}  // namespace vialtro::platform
