// Huge-page advice changes neither a buffer's contents nor its use, also for
// buffers too small or too oddly placed to hold a whole huge page.
#include "platform/memory_advice.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdint>
#include <numeric>
#include <vector>

using namespace vialtro::platform;

TEST(MemoryAdvice, AdviceKeepsContentsOfLargeSmallAndOddBuffers)
{
    std::vector<uint32_t> large(3u << 20);
    std::iota(large.begin(), large.end(), 7u);
    AdviseHugePages(large.data(), large.size() * sizeof(uint32_t));
    AdviseHugePages(reinterpret_cast<char*>(large.data()) + 3, 4097);  // no whole huge page inside
    AdviseHugePages(nullptr, 1u << 22);
    for (size_t i = 0; i < large.size(); i += 4099)
        ASSERT_EQ(large[i], static_cast<uint32_t>(i + 7));

    std::vector<double> v{1.5, 2.5};
    ReserveAdvised(v, 1u << 20);
    EXPECT_GE(v.capacity(), 1u << 20);
    EXPECT_EQ(v, (std::vector<double>{1.5, 2.5})) << "reserving keeps the elements";
    const double* kept = v.data();
    ReserveAdvised(v, 16);
    EXPECT_EQ(v.data(), kept) << "room already there is not reallocated";
    v.resize(1u << 20, 4.0);
    EXPECT_EQ(v[(1u << 20) - 1], 4.0);
}

TEST(MemoryAdvice, PrefaultingKeepsContentsAndLeavesTheMemoryWritable)
{
    // Whole pages, parts of pages at both ends, and nothing at all.
    std::vector<uint64_t> v(1u << 20);
    std::iota(v.begin(), v.end(), uint64_t{3});
    PrefaultForWrite(v.data(), v.size() * sizeof(uint64_t));
    PrefaultForWrite(reinterpret_cast<char*>(v.data()) + 5, 3 * 4096 + 11);
    PrefaultForWrite(v.data(), 0);
    PrefaultForWrite(nullptr, 4096);
    for (size_t i = 0; i < v.size(); i += 1021)
        ASSERT_EQ(v[i], i + 3);
}

// The point of prefaulting: the writes that fill fresh memory afterwards
// take (almost) no page faults of their own.
TEST(MemoryAdvice, WritesAfterPrefaultingTakeNoPageFaults)
{
    constexpr size_t bytes = size_t{32} << 20;
    void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    if (!PrefaultForWrite(m, bytes)) {
        munmap(m, bytes);
        GTEST_SKIP() << "the kernel does not prefault";
    }
    auto faults = [] {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return u.ru_minflt;
    };
    const long before = faults();
    auto* b = static_cast<volatile char*>(m);
    for (size_t i = 0; i < bytes; i += 4096)
        b[i] = 1;
    const long taken = faults() - before;
    EXPECT_EQ(b[bytes - 4096], 1);
    munmap(m, bytes);
    // A checked build touches its shadow of the memory too (an eighth).
    EXPECT_LT(taken, static_cast<long>(bytes / 4096 / 4)) << "of " << bytes / 4096 << " pages";
}
