// Huge-page advice changes neither a buffer's contents nor its use, also for
// buffers too small or too oddly placed to hold a whole huge page.
#include "platform/memory_advice.h"

#include <gtest/gtest.h>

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
