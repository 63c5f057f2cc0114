// Buffers kept by a thread go to its next user that asks for no more bytes,
// the smallest that will do; a thread keeps a few and none too large, and
// another thread never gets them.
#include "platform/kept_buffers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vialtro::platform;

namespace {

// Empties what the calling thread keeps.
void TakeAll()
{
    size_t size = 0;
    while (TakeKeptBuffer(0, size)) {
    }
}

std::unique_ptr<uint8_t[]> Buffer(size_t size) { return std::make_unique<uint8_t[]>(size); }

}  // namespace

TEST(KeptBuffers, ABufferGivenBackGoesToTheNextAskingForNoMoreTheSmallestFirst)
{
    TakeAll();
    auto small = Buffer(1000);
    auto large = Buffer(5000);
    const uint8_t* smallAt = small.get();
    const uint8_t* largeAt = large.get();
    KeepBuffer(std::move(large), 5000);
    KeepBuffer(std::move(small), 1000);
    EXPECT_EQ(KeptBufferBytes(), 6000u);
    size_t size = 0;
    EXPECT_EQ(TakeKeptBuffer(6000, size), nullptr) << "none is that large";
    EXPECT_EQ(size, 0u);
    auto first = TakeKeptBuffer(800, size);
    EXPECT_EQ(first.get(), smallAt);
    EXPECT_EQ(size, 1000u);
    auto second = TakeKeptBuffer(800, size);
    EXPECT_EQ(second.get(), largeAt);
    EXPECT_EQ(size, 5000u);
    EXPECT_EQ(TakeKeptBuffer(1, size), nullptr);
    EXPECT_EQ(KeptBufferBytes(), 0u);
}

TEST(KeptBuffers, AThreadKeepsAFewTheLargestAndNoneBeyondTheLimitNorAnothersThreads)
{
    TakeAll();
    for (size_t size : {100u, 200u, 300u, 400u, 500u, 50u})
        KeepBuffer(Buffer(size), size);
    // The smallest gave its place to 500; 50 found no place.
    EXPECT_EQ(KeptBufferBytes(), 200u + 300u + 400u + 500u);
    KeepBuffer(Buffer(KeptBufferLimit + 1), KeptBufferLimit + 1);
    EXPECT_EQ(KeptBufferBytes(), 1400u);
    std::thread other([] {
        size_t size = 0;
        EXPECT_EQ(TakeKeptBuffer(1, size), nullptr);
        KeepBuffer(Buffer(64), 64);
        EXPECT_EQ(KeptBufferBytes(), 64u);
    });
    other.join();
    EXPECT_EQ(KeptBufferBytes(), 1400u);
    TakeAll();
}
