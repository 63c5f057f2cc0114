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

struct TTight {
    static void* operator new(size_t n) { return TThreadBlocks<sizeof(TTight)>::Take(n); }
    static void operator delete(void* p, size_t n) noexcept { TThreadBlocks<sizeof(TTight)>::Give(p, n); }
    explicit TTight(int64_t v) : A(v), B(v + 1), C(v + 2) {}
    int64_t A, B, C;
};

}  // namespace

// Threads that make objects for one another and free the other's: a list
// shared between threads, or one not emptied when its thread ends, would
// hand one block to two objects.
TEST(ThreadBlocks, ObjectsPassedBetweenThreadsKeepTheirValues)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 100000;  // more than a list keeps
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
