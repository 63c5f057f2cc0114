#include "core/thread_blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace vialtro;

namespace {

struct TSmall {
    static void* operator new(size_t n) { return TThreadBlocks<sizeof(TSmall)>::Take(n); }
    static void operator delete(void* p, size_t n) noexcept { TThreadBlocks<sizeof(TSmall)>::Give(p, n); }
    virtual ~TSmall() = default;
    double Value[3] = {1, 2, 3};
};

// Larger than the list's blocks: never on it.
struct TLarger : TSmall {
    double More[8] = {};
};

}  // namespace

// Objects made on workers outlive them and are freed elsewhere; objects
// of a derived, larger class share the operators. A block handed to the
// wrong list, kept past its thread or given out to a larger object would
// be memory two objects share.
TEST(ThreadBlocks, ObjectsMadeOnEndedThreadsAndLargerOnesFreeSoundly)
{
    std::vector<std::unique_ptr<TSmall>> made;
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            made.push_back(i % 3 ? std::make_unique<TSmall>() : std::make_unique<TLarger>());
        // Freed on the worker: its list keeps them until it ends.
        for (int i = 0; i < 100; ++i)
            made.pop_back();
    });
    worker.join();
    ASSERT_EQ(made.size(), 900u);
    for (const auto& m : made)
        EXPECT_EQ(m->Value[2], 3);
    made.clear();  // freed on this thread, made on the ended one

    auto a = std::make_unique<TSmall>();
    TSmall* first = a.get();
    a.reset();
#if VIALTRO_THREAD_BLOCKS
    EXPECT_GE(TThreadBlocks<sizeof(TSmall)>::Kept(), 1);
    auto b = std::make_unique<TSmall>();
    EXPECT_EQ(b.get(), first) << "the freed block is taken again";
    auto larger = std::make_unique<TLarger>();
    EXPECT_NE(static_cast<TSmall*>(larger.get()), b.get());
    larger->More[7] = 5;
    EXPECT_EQ(b->Value[0], 1) << "a larger object never gets a small block";
    const int32_t kept = TThreadBlocks<sizeof(TSmall)>::Kept();
    larger.reset();
    EXPECT_EQ(TThreadBlocks<sizeof(TSmall)>::Kept(), kept) << "a larger object's block goes to the allocator";
#else
    (void)first;
    EXPECT_EQ(TThreadBlocks<sizeof(TSmall)>::Kept(), 0) << "the sanitizers see every block";
#endif
    // At most Most blocks stay on a list.
    std::vector<std::unique_ptr<TSmall>> many;
    for (int32_t i = 0; i < TThreadBlocks<sizeof(TSmall)>::Most + 50; ++i)
        many.push_back(std::make_unique<TSmall>());
    many.clear();
    EXPECT_LE(TThreadBlocks<sizeof(TSmall)>::Kept(), TThreadBlocks<sizeof(TSmall)>::Most);
}
