#include "profile/model/pooled_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TCounted {
    static inline int Alive = 0;
    explicit TCounted(int v, bool fail = false) : Value(v)
    {
        if (fail)
            throw std::runtime_error("refused");
        ++Alive;
    }
    ~TCounted() { --Alive; }
    int Value;
    std::string Text = std::string(40, 't');  // not in place: destroyed or leaked
};

std::vector<int> Values(const TPooledList<TCounted>& list)
{
    std::vector<int> out;
    for (const auto& item : list)
        out.push_back(item->Value);
    return out;
}

}  // namespace

// Items keep their addresses while others come and go, a deleted item's place
// is reused, and every item is destroyed once, whether deleted, cleared or
// left to the list's end; a constructor that throws leaves the list as it was.
TEST(PooledList, ItemsKeepTheirAddressesAndAreDestroyedOnce)
{
    {
        TPooledList<TCounted> list;
        std::vector<TCounted*> kept;
        for (int i = 0; i < 5000; ++i)
            kept.push_back(list.Add(i));
        TCounted* front = list.Insert(0, -1);
        EXPECT_EQ(list.First(), front);
        EXPECT_EQ(list.IndexOf(kept[4999]), 5000);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(kept[static_cast<size_t>(i)]->Value, i);
        list.Delete(1);  // the item of 0
        EXPECT_EQ(TCounted::Alive, 5000);
        TCounted* again = list.Add(7000);
        EXPECT_EQ(again, kept[0]);  // its place reused
        EXPECT_THROW(list.Insert(2, 1, true), std::runtime_error);
        EXPECT_EQ(list.Count(), 5001);
        EXPECT_EQ(list[1]->Value, 1);
        list.Clear();
        EXPECT_EQ(TCounted::Alive, 0);
        EXPECT_TRUE(list.Empty());
        list.Add(1);
        list.Add(2);
        list.Insert(1, 3);
        EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 2}));
        list.Delete(0);
        list.Delete(0);
        list.Delete(0);
        EXPECT_EQ(TCounted::Alive, 0);
        list.Add(4);
    }
    EXPECT_EQ(TCounted::Alive, 0);
}

namespace {

// Refuses to be made once ConstructLeft items have been.
struct TRationed {
    static inline int ConstructLeft = 1 << 30;
    static inline int Alive = 0;
    explicit TRationed(int v) : Value(v)
    {
        if (ConstructLeft-- <= 0)
            throw std::runtime_error("refused");
        ++Alive;
    }
    ~TRationed() { --Alive; }
    int Value;
    std::string Text = std::string(40, 't');
};

}  // namespace

// Items made many at once fill the freed places first, then runs of the
// blocks' room across new blocks, each handed to init in order; a
// constructor or an init that throws part way leaves exactly the items made
// so far in the list, each destroyed once later.
TEST(PooledList, ItemsMadeManyAtOnceComeInOrderAndAThrowKeepsThoseMade)
{
    {
        TPooledList<TRationed> list;
        for (int i = 0; i < 20; ++i)
            list.Add(i);
        std::vector<TRationed*> freed = {list[3], list[11], list[12]};
        list.Delete(12);
        list.Delete(11);
        list.Delete(3);
        const auto byIndex = [](TRationed& item, int64_t k) { item.Value = 1000 + static_cast<int>(k); };
        TRationed* first = list.AddManyWith(5000, byIndex, -1);
        ASSERT_EQ(list.Count(), 17 + 5000);
        EXPECT_EQ(first, list[17]);
        for (int64_t k = 0; k < 5000; ++k)
            ASSERT_EQ(list[17 + k]->Value, 1000 + k) << k;
        for (TRationed* place : freed)
            EXPECT_GE(list.IndexOf(place), 17);  // the freed places taken first
        EXPECT_EQ(TRationed::Alive, list.Count());

        TRationed::ConstructLeft = 100;
        EXPECT_THROW(list.AddManyWith(300, byIndex, -1), std::runtime_error);
        TRationed::ConstructLeft = 1 << 30;
        EXPECT_EQ(list.Count(), 5017 + 100);
        EXPECT_EQ(list.Last()->Value, 1099);
        const auto refuseAt50 = [](TRationed& item, int64_t k) {
            item.Value = static_cast<int>(k);
            if (k == 50)
                throw std::runtime_error("refused");
        };
        EXPECT_THROW(list.AddManyWith(300, refuseAt50, -1), std::runtime_error);
        EXPECT_EQ(list.Count(), 5117 + 51);
        EXPECT_EQ(list.Last()->Value, 50);
        EXPECT_EQ(TRationed::Alive, list.Count());
        list.Add(7);
        EXPECT_EQ(list.Last()->Value, 7);
        EXPECT_EQ(list.AddManyWith(0, byIndex, -1), nullptr);
    }
    EXPECT_EQ(TRationed::Alive, 0);
}

// A reserved list of a load lies in one run of memory that starts on a huge
// page, its later items still keep their addresses past the reserved room,
// and both the large and the small blocks are given back whole (the
// sanitizers check the sizes and alignments freed); a small reservation
// stays on the heap's ordinary memory.
TEST(PooledList, AReservedLoadFillsOneRunOfMemoryOnAHugePage)
{
    {
        TPooledList<TCounted> list;
        const int n = 50000;  // far above the rounding threshold
        ASSERT_GE(n * sizeof(TCounted), TProfileMemory::HugeFrom);
        list.Reserve(n);
        std::vector<TCounted*> kept;
        for (int i = 0; i < n; ++i)
            kept.push_back(list.Add(i));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(kept[0]) % TProfileMemory::HugePage, 0u);
        for (int i = 1; i < n; ++i)
            ASSERT_EQ(kept[static_cast<size_t>(i)], kept[0] + i) << i;
        // The whole pages' room goes on, then new blocks.
        const int extra = static_cast<int>(TProfileMemory::HugePage / sizeof(TCounted));
        for (int i = 0; i < extra; ++i)
            kept.push_back(list.Add(n + i));
        for (int i = 0; i < n + extra; ++i)
            ASSERT_EQ(kept[static_cast<size_t>(i)]->Value, i);
        list.Delete(10);
        EXPECT_EQ(list.Add(-5), kept[10]);
        EXPECT_EQ(TCounted::Alive, n + extra);
        list.Clear();
        EXPECT_EQ(TCounted::Alive, 0);
        list.Reserve(100);
        for (int i = 0; i < 100; ++i)
            list.Add(i);
        EXPECT_EQ(TCounted::Alive, 100);
    }
    EXPECT_EQ(TCounted::Alive, 0);
}

// A large block freed by one list is handed to the next request of its size
// instead of fresh pages; what is kept stays within its bound, the most
// recently freed kept first, a block beyond the bound is never kept, and
// everything kept can be given back (the sanitizers check that each block
// is freed once, with its own size and alignment).
TEST(PooledList, AFreedLargeBlockIsReusedAndWhatIsKeptStaysBounded)
{
    TProfileMemory::ReleaseKept();
    ASSERT_EQ(TProfileMemory::KeptBytes(), 0u);
    const int n = 50000;
    TCounted* first = nullptr;
    {
        TPooledList<TCounted> list;
        list.Reserve(n);
        for (int i = 0; i < n; ++i)
            list.Add(i);
        first = list.First();
    }
    EXPECT_GT(TProfileMemory::KeptBytes(), 0u);
    {
        TPooledList<TCounted> list;
        list.Reserve(n);
        for (int i = 0; i < n; ++i)
            list.Add(i);
        EXPECT_EQ(list.First(), first);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(list[i]->Value, i);
    }
    TProfileMemory::ReleaseKept();
    EXPECT_EQ(TProfileMemory::KeptBytes(), 0u);

    const size_t big = TProfileMemory::KeptLimit / 2 + TProfileMemory::HugePage;
    const size_t other = TProfileMemory::KeptLimit / 2;
    void* a = TProfileMemory::Allocate(big);
    void* b = TProfileMemory::Allocate(other);
    TProfileMemory::Free(a, big);
    TProfileMemory::Free(b, other);  // both would pass the bound: the older goes
    EXPECT_LE(TProfileMemory::KeptBytes(), TProfileMemory::KeptLimit);
    EXPECT_EQ(TProfileMemory::KeptBytes(), TProfileMemory::Rounded(other));
    EXPECT_EQ(TProfileMemory::Allocate(other), b);
    TProfileMemory::Free(b, other);
    void* huge = TProfileMemory::Allocate(TProfileMemory::KeptLimit + 1);
    TProfileMemory::Free(huge, TProfileMemory::KeptLimit + 1);
    EXPECT_EQ(TProfileMemory::KeptBytes(), TProfileMemory::Rounded(other));
    TProfileMemory::ReleaseKept();
    EXPECT_EQ(TProfileMemory::KeptBytes(), 0u);
}

// A reserved list filled in order is one run of its block and needs no
// order of its own. Whatever ends the run (an insertion before the end, a
// deletion before the last item, items past the block's room) must keep
// every item where it was and in its place in the order; deleting the run's
// last items and adding again takes their places; and an emptied list must
// not use the block it gave back (the sanitizers see a use after free).
TEST(PooledList, AListLeavingItsRunKeepsEveryItemInPlace)
{
    enum class TEnd { InsertFirst, DeleteMiddle, PastTheRoom, DeleteLastThenAdd };
    for (const TEnd end : {TEnd::InsertFirst, TEnd::DeleteMiddle, TEnd::PastTheRoom, TEnd::DeleteLastThenAdd}) {
        SCOPED_TRACE(static_cast<int>(end));
        TPooledList<TCounted> list;
        const int n = 100000;
        list.Reserve(n);
        std::vector<TCounted*> kept;
        for (int i = 0; i < n; ++i)
            kept.push_back(list.Add(i));
        std::vector<int> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = i;
        EXPECT_EQ(list.IndexOf(kept[777]), 777);
        EXPECT_EQ(list.IndexOf(reinterpret_cast<const char*>(kept[777]) + 1), -1);
        switch (end) {
        case TEnd::InsertFirst:
            list.Insert(0, -1);
            list.Insert(5, -2);
            values.insert(values.begin(), -1);
            values.insert(values.begin() + 5, -2);
            break;
        case TEnd::DeleteMiddle:
            list.Delete(500);
            values.erase(values.begin() + 500);
            EXPECT_EQ(list.Add(-3), kept[500]);  // the freed place reused
            values.push_back(-3);
            break;
        case TEnd::PastTheRoom: {
            const int extra = static_cast<int>(TProfileMemory::HugePage / sizeof(TCounted)) + 100;
            const auto byIndex = [&values, n](TCounted& item, int64_t k) {
                item.Value = n + static_cast<int>(k);
                values.push_back(item.Value);
            };
            list.AddManyWith(extra, byIndex, 0);
            break;
        }
        case TEnd::DeleteLastThenAdd:
            list.Delete(n - 1);
            list.Delete(n - 2);
            EXPECT_EQ(list.Add(-4), kept[static_cast<size_t>(n - 2)]);
            values.pop_back();
            values.pop_back();
            values.push_back(-4);
            break;
        }
        EXPECT_EQ(Values(list), values);
        EXPECT_EQ(TCounted::Alive, list.Count());
        for (int i = 0; i < n - 2; ++i)
            if (end != TEnd::DeleteMiddle || i != 500) {
                ASSERT_EQ(kept[static_cast<size_t>(i)]->Value, i) << i;
            }
        for (int64_t i = 0; i < list.Count(); i += 997)
            ASSERT_EQ(list.IndexOf(list[i]), i);
        for (int i = 0; i < 10; ++i)
            list.Delete(list.Count() / 2);
        while (!list.Empty())
            list.Delete(list.Count() - 1);
        EXPECT_EQ(TCounted::Alive, 0);
        TProfileMemory::ReleaseKept();  // the block back to the system, not kept for reuse
        list.Add(2);
        list.Insert(0, 1);
        list.Add(3);
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(TCounted::Alive, 0);
}

#if defined(__SANITIZE_ADDRESS__)
// A block kept for reuse is out of bounds while kept: an item used after
// its list gave it back is still reported.
TEST(PooledListDeathTest, AnItemUsedAfterItsListGaveItBackIsStillReported)
{
    EXPECT_DEATH(
        {
            TCounted* item = nullptr;
            {
                TPooledList<TCounted> list;
                list.Reserve(100000);
                item = list.Add(7);
            }
            volatile int value = item->Value;
            (void)value;
        },
        "use-after-poison");
}
#endif
