#include "core/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace vialtro;

namespace {

// The pool itself, in every build (the sanitizers' builds give the objects
// of the program the allocator's blocks instead); each test a size of its
// own, so that each has a pool of its own.
template <std::size_t Bytes>
struct TPooled {
    using Pool = TBlockPool<Bytes, true>;
    static void* operator new(size_t n) { return Pool::Take(n); }
    static void operator delete(void* p, size_t n) noexcept { Pool::Give(p, n); }
    explicit TPooled(int64_t v) { Values[0] = v, Values[Count - 1] = -v; }
    static constexpr std::size_t Count = Bytes / sizeof(int64_t);
    int64_t Values[Count] = {};
};
static_assert(sizeof(TPooled<56>) == 56);

template <class T>
std::set<const void*> Addresses(const std::vector<std::unique_ptr<T>>& objects)
{
    std::set<const void*> a;
    for (const auto& o : objects)
        a.insert(o.get());
    return a;
}

}  // namespace

// Objects cut from the slabs: more than one slab's worth, each aligned for
// any object and none sharing a byte with another, and each keeps what was
// written to it while the others are written.
TEST(BlockPool, ObjectsCutFromSlabsNeverShareMemoryAndKeepTheirValues)
{
    using T = TPooled<56>;
    const int64_t n = 3 * static_cast<int64_t>(block_pool::SlabBytes / 64) + 17;
    std::vector<std::unique_ptr<T>> made;
    for (int64_t i = 0; i < n; ++i)
        made.push_back(std::make_unique<T>(i));
    std::vector<uintptr_t> at;
    for (const auto& m : made)
        at.push_back(reinterpret_cast<uintptr_t>(m.get()));
    for (uintptr_t a : at)
        EXPECT_EQ(a % alignof(std::max_align_t), 0u);
    std::sort(at.begin(), at.end());
    for (size_t i = 1; i < at.size(); ++i)
        ASSERT_GE(at[i] - at[i - 1], sizeof(T)) << i;
    for (int64_t i = 0; i < n; ++i) {
        ASSERT_EQ(made[static_cast<size_t>(i)]->Values[0], i);
        ASSERT_EQ(made[static_cast<size_t>(i)]->Values[T::Count - 1], -i);
    }
    // Freed and made again: the same blocks, from this thread's list.
    const std::set<const void*> before = Addresses(made);
    made.resize(100);
    for (int64_t i = 100; i < 1100; ++i)
        made.push_back(std::make_unique<T>(i));
    for (size_t i = 100; i < made.size(); ++i)
        EXPECT_TRUE(before.count(made[i].get())) << i;
}

// Points made on the work threads and freed on another thread when a
// project closes: the blocks go on to the shared lists (a long list, and
// the list of a thread that ends) and the next threads' objects take them
// instead of fresh memory. A block kept on a list while it was given out,
// or given out twice, would be two objects in one place.
TEST(BlockPool, BlocksFreedOnOneThreadServeTheObjectsOfOthers)
{
    using T = TPooled<72>;
    constexpr int64_t Made = 3 * T::Pool::Most;
    std::vector<std::unique_ptr<T>> made;
    std::thread maker([&] {
        for (int64_t i = 0; i < Made; ++i)
            made.push_back(std::make_unique<T>(i));
    });
    maker.join();
    const std::set<const void*> first = Addresses(made);
    // Freed here: beyond Most the list goes to the shared lists.
    made.clear();
    EXPECT_LT(T::Pool::Kept(), T::Pool::Most);

    // Two threads at once take them; what this thread still keeps is its own.
    std::vector<std::unique_ptr<T>> a, b;
    auto take = [](std::vector<std::unique_ptr<T>>& into, int64_t from) {
        for (int64_t i = 0; i < T::Pool::Most; ++i)
            into.push_back(std::make_unique<T>(from + i));
    };
    std::thread ta(take, std::ref(a), 0), tb(take, std::ref(b), 1000000);
    ta.join();
    tb.join();
    int64_t reused = 0;
    for (const auto* list : {&a, &b})
        for (const auto& o : *list)
            reused += first.count(o.get());
    EXPECT_EQ(reused, 2 * T::Pool::Most) << "the freed blocks served both threads";
    std::set<const void*> all = Addresses(a);
    for (const auto& o : b)
        EXPECT_TRUE(all.insert(o.get()).second) << "a block given to two objects";
    for (int64_t i = 0; i < T::Pool::Most; ++i) {
        ASSERT_EQ(a[static_cast<size_t>(i)]->Values[0], i);
        ASSERT_EQ(b[static_cast<size_t>(i)]->Values[0], 1000000 + i);
    }

    // The list of a thread that ends goes on too.
    std::vector<std::unique_ptr<T>> few;
    std::set<const void*> freedThere;
    std::thread ender([&] {
        for (int64_t i = 0; i < 10; ++i)
            few.push_back(std::make_unique<T>(i));
        freedThere = Addresses(few);
        few.clear();
    });
    ender.join();
    a.clear();
    b.clear();
    std::thread later([&] {
        // As many as the shared lists hold: the ten are among them.
        std::vector<std::unique_ptr<T>> got;
        for (int64_t i = 0; i < 3 * T::Pool::Most + 10; ++i)
            got.push_back(std::make_unique<T>(i));
        int64_t back = 0;
        for (const auto& o : got)
            back += freedThere.count(o.get());
        EXPECT_EQ(back, 10);
    });
    later.join();
}

// Objects of another size (a derived class) take the allocator's blocks,
// and their blocks go back to it, never onto a list.
TEST(BlockPool, ObjectsOfAnotherSizeUseTheAllocator)
{
    using T = TPooled<88>;
    const int64_t kept = T::Pool::Kept();
    void* p = T::Pool::Take(200);
    ASSERT_NE(p, nullptr);
    static_cast<char*>(p)[199] = 1;
    T::Pool::Give(p, 200);
    EXPECT_EQ(T::Pool::Kept(), kept);
}
