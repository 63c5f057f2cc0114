#include "core/thread_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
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

namespace {

// A block of 24 bytes aligned to 8: blocks cut from a slab lie 24 bytes
// apart.
struct TTight {
    static void* operator new(size_t n) { return TThreadBlocks<sizeof(TTight), alignof(TTight)>::Take(n); }
    static void operator delete(void* p, size_t n) noexcept { TThreadBlocks<sizeof(TTight), alignof(TTight)>::Give(p, n); }
    explicit TTight(int64_t v) : A(v), B(v + 1), C(v + 2) {}
    int64_t A, B, C;
};
static_assert(sizeof(TTight) == 24 && alignof(TTight) == 8);

}  // namespace

// Blocks cut from slabs: a slab that went back to the system while one of
// its blocks still held an object, or that never went back, would be
// memory freed under a live object or memory lost. Each slab counts the
// blocks not given back to it: those of live objects and those kept on a
// thread's list.
TEST(ThreadBlocks, SlabOutlivesItsThreadWhileABlockHoldsAnObject)
{
#if VIALTRO_THREAD_BLOCKS
    using Blocks = TThreadBlocks<sizeof(TTight), alignof(TTight)>;
    static_assert(Blocks::Stride == 24, "no padding between blocks of an 8-aligned size");
    std::vector<TTight*> made;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            made.push_back(new TTight(10 * i));
    });
    worker.join();
    ASSERT_EQ(made.size(), 3u);
    const TBlockSlab* slab = TBlockSlab::Of(made[0]);
    EXPECT_EQ(TBlockSlab::Of(made[2]), slab) << "a thread cuts its blocks from one slab";
    EXPECT_EQ(reinterpret_cast<const char*>(made[1]) - reinterpret_cast<const char*>(made[0]), 24);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(made[0]) % alignof(TTight), 0u);
    // The ended thread's uncut part went back; its three blocks hold.
    EXPECT_EQ(slab->Held(), 3);
    delete made[0];  // kept on this thread's list: still held
    EXPECT_EQ(slab->Held(), 3);
    EXPECT_EQ(made[2]->C, 22) << "an object made on an ended thread lives on";
    // Given back from a thread whose list then ends: the slab's count falls.
    std::thread freer([&] { delete made[1]; });
    freer.join();
    EXPECT_EQ(slab->Held(), 2);
    auto* again = new TTight(7);
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(made[0])) << "this thread's list hands its block out again";
    delete again;
    delete made[2];
#else
    GTEST_SKIP() << "the sanitizers' builds take every block from the allocator";
#endif
}

// Threads that make objects for one another and free the other's: a count
// of a slab changed by two threads at once without being atomic, or a list
// shared between threads, would free a slab under live objects or hand one
// block to two objects.
TEST(ThreadBlocks, ObjectsPassedBetweenThreadsKeepTheirValues)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 200000;  // a few slabs each
    std::vector<std::vector<TTight*>> made(Threads);
    std::vector<std::thread> makers;
    for (int t = 0; t < Threads; ++t)
        makers.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                made[static_cast<size_t>(t)].push_back(new TTight(int64_t{t} * PerThread + i));
        });
    for (auto& m : makers)
        m.join();
    // Each thread checks and frees the next thread's objects and makes new
    // ones at once, from the blocks it freed.
    std::vector<int> wrong(Threads, 0);
    std::vector<std::thread> freers;
    for (int t = 0; t < Threads; ++t)
        freers.emplace_back([&, t] {
            const int from = (t + 1) % Threads;
            std::vector<TTight*> own;
            for (int i = 0; i < PerThread; ++i) {
                TTight* p = made[static_cast<size_t>(from)][static_cast<size_t>(i)];
                const int64_t v = int64_t{from} * PerThread + i;
                if (p->A != v || p->B != v + 1 || p->C != v + 2)
                    ++wrong[static_cast<size_t>(t)];
                delete p;
                if (i % 2 == 0)
                    own.push_back(new TTight(-i));
            }
            for (size_t k = 0; k < own.size(); ++k)
                if (own[k]->A != -2 * static_cast<int64_t>(k))
                    ++wrong[static_cast<size_t>(t)];
            for (TTight* p : own)
                delete p;
        });
    for (auto& f : freers)
        f.join();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << "thread " << t;
}
