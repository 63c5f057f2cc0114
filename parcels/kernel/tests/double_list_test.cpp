// The intrusive lists and their pools: links and counts after every edit,
// ranges detached or given back, the pools' bounds, a stable sort.
#include "parcels/kernel/double_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

// Shared by the tests below, so one that counts destructions sets it to 0 first.
int Destroyed = 0;

struct TKeyNode : TDoubleListNode {
    static constexpr int32_t PoolCapacity = 4;
    ~TKeyNode() override { ++Destroyed; }
    void Init() override
    {
        TDoubleListNode::Init();
        // Construction leaves Key at 0 and Init sets -1, so a test can tell that a node went
        // through Init.
        Key = -1;
        Tag = 0;
    }
    int32_t Key = 0;
    int32_t Tag = 0;
};

struct TKeyList : TDoubleListOf<TKeyNode> {
    // Tag stays out of the comparison, so nodes with equal Keys are ties and their Tags show
    // whether Sort kept their order.
    int32_t Compare(const TDoubleListNode* A, const TDoubleListNode* B) const override
    {
        const int32_t a = static_cast<const TKeyNode*>(A)->Key, b = static_cast<const TKeyNode*>(B)->Key;
        return a < b ? -1 : a > b ? 1 : 0;
    }
    TKeyNode* Add(int32_t Key, int32_t Tag = 0)
    {
        TKeyNode* n = AddAfterLastT();
        n->Key = Key;
        n->Tag = Tag;
        return n;
    }
    std::vector<int32_t> Keys() const
    {
        std::vector<int32_t> k;
        for (auto* p = First(); p; p = p->Next())
            k.push_back(static_cast<const TKeyNode*>(p)->Key);
        return k;
    }
};

// The links both ways, the owner and the count agree.
void ExpectSound(const TKeyList& l)
{
    // Going forward, each node must point back to the one just left, and the one left at the end
    // must be Last. An empty list gives null and 0.
    int32_t n = 0;
    const TDoubleListNode* prev = nullptr;
    for (const TDoubleListNode* p = l.First(); p; p = p->Next(), ++n) {
        EXPECT_EQ(p->Prev(), prev);
        EXPECT_EQ(p->OwnerList(), &l);
        prev = p;
    }
    EXPECT_EQ(l.Last(), prev);
    EXPECT_EQ(l.Count(), n);
}

}  // namespace

TEST(DoubleList, AddsAndMovesKeepLinksAndCount)
{
    TKeyList l;
    TKeyNode* b = l.Add(2);
    auto* a = static_cast<TKeyNode*>(l.AddBefore(b));
    a->Key = 1;
    auto* d = static_cast<TKeyNode*>(l.AddAfter(b));
    d->Key = 4;
    auto* c = static_cast<TKeyNode*>(l.AddBefore(d));
    c->Key = 3;
    static_cast<TKeyNode*>(l.AddBeforeFirst())->Key = 0;
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    ExpectSound(l);
    EXPECT_EQ(static_cast<TKeyNode*>(l.Item(2))->Key, 2) << "a fresh node is not the pool's old one";
    // From here on the keys tell the nodes apart: a is 1, b is 2, c is 3 and d is 4.
    l.MoveAfter(a, d);
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{0, 2, 3, 4, 1}));
    l.MoveBeforeFirst(d);
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{4, 0, 2, 3, 1}));
    l.MoveBefore(a, b);
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{4, 0, 1, 2, 3}));
    ExpectSound(l);
    l.Reverse();
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{3, 2, 1, 0, 4}));
    ExpectSound(l);
    l.CircularTransform(l.First());
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{3, 2, 1, 0, 4}));
    // Turns the list until a is first: 3 and 2, which were ahead of it, move behind 4 in the same
    // order. Turning to the node that is already first, as above, changes nothing.
    l.CircularTransform(a);
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{1, 0, 4, 3, 2}));
    ExpectSound(l);
    EXPECT_EQ(l.IndexOf(b), 4);
    EXPECT_EQ(l.Item(5), nullptr);
    EXPECT_EQ(l.Item(-1), nullptr);
    TKeyList other;
    TKeyNode* stranger = other.Add(9);
    EXPECT_EQ(l.IndexOf(stranger), -1);
    // A node of another list is refused, both as the one to move and as the end of a range, and
    // neither list may be changed by the attempt.
    EXPECT_THROW(l.MoveAfter(stranger, a), EVialtroError);
    EXPECT_THROW(l.DeleteRange(a, stranger, true), EVialtroError);
    ExpectSound(l);
    ExpectSound(other);
}

TEST(DoubleList, RangesAreDetachedOrGivenBack)
{
    TKeyList l;
    for (int32_t k = 0; k < 6; ++k)
        l.Add(k);
    TKeyNode* n = l.ItemT(2);
    // With false the node leaves the list without going back to the pool, so the test holds it
    // until AttachAfterLast takes it in again.
    EXPECT_EQ(l.DeleteRange(n, n, false), 1);
    EXPECT_EQ(n->OwnerList(), nullptr);
    EXPECT_EQ(n->Prev(), nullptr);
    EXPECT_EQ(n->Next(), nullptr);
    EXPECT_EQ(n->Key, 2) << "alive";
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{0, 1, 3, 4, 5}));
    ExpectSound(l);
    // A range whose end lies before its start changes nothing.
    EXPECT_THROW(l.DeleteRange(l.ItemT(3), l.ItemT(1), true), EVialtroError);
    EXPECT_EQ(l.Count(), 5);
    // Both ends belong to the range: positions 1 to 3 hold the keys 1, 3 and 4.
    EXPECT_EQ(l.DeleteRange(l.ItemT(1), l.ItemT(3), true), 3);
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{0, 5}));
    ExpectSound(l);
    l.AttachAfterLast(n);
    EXPECT_EQ(l.Keys(), (std::vector<int32_t>{0, 5, 2}));
    EXPECT_THROW(l.AttachAfterLast(n), EVialtroError) << "already in a list";
    EXPECT_EQ(l.Clear(), 3);
    EXPECT_EQ(l.Clear(), 0);
    EXPECT_EQ(l.First(), nullptr);
    EXPECT_EQ(l.Last(), nullptr);
}

TEST(ObjectPool, KeepsAtMostItsCapacityAndReusesInstances)
{
    TObjectPool<TKeyNode> pool(2);
    Destroyed = 0;
    TKeyNode* a = pool.Allocate();
    TKeyNode* b = pool.Allocate();
    TKeyNode* c = pool.Allocate();
    pool.Dispose(a);
    pool.Dispose(b);
    EXPECT_EQ(Destroyed, 0);
    pool.Dispose(c);
    EXPECT_EQ(Destroyed, 1) << "the surplus is freed";
    EXPECT_EQ(pool.Avail(), 2);
    // Last in, first out: b went in after a.
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_EQ(pool.Avail(), 0);
    TKeyNode* fresh = pool.Allocate();
    EXPECT_NE(fresh, nullptr);
    // Instances taken out of the pool are the caller's to delete; c was already destroyed when it
    // found the pool full.
    delete a;
    delete b;
    delete fresh;
}

TEST(ObjectPool, ListNodesComeBackInitialised)
{
    TKeyList l;
    l.Clear();
    TKeyNode* n = l.Add(7, 3);
    l.DeleteRange(n, n, true);
    TKeyNode* again = l.AddAfterLastT();
    EXPECT_EQ(again, n) << "taken from the pool";
    EXPECT_EQ(again->Key, -1);
    EXPECT_EQ(again->Tag, 0);
    // The class pool holds its capacity, no more.
    Destroyed = 0;
    // Ten nodes join the one already in the list. That is more than the pool can hold, so it is
    // empty by now, whatever earlier tests left in it. Clear then returns 11 nodes, of which 4 are
    // kept and 7 destroyed.
    for (int i = 0; i < 10; ++i)
        l.Add(i);
    l.Clear();
    EXPECT_EQ(PoolOf<TKeyNode>().Avail(), TKeyNode::PoolCapacity);
    EXPECT_EQ(Destroyed, 11 - TKeyNode::PoolCapacity);
}

// Equal keys keep their insertion order, on sizes that split unevenly.
TEST(DoubleList, SortIsStable)
{
    // The fixed seed gives the same keys on every run.
    std::mt19937 rng(5);
    for (int32_t n : {0, 1, 2, 3, 7, 64, 1000}) {
        TKeyList l;
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (int32_t i = 0; i < n; ++i) {
            // With only five different keys the longer lists are full of ties, and the insertion
            // index in Tag shows any that changed places.
            const int32_t key = static_cast<int32_t>(rng() % 5);
            l.Add(key, i);
            expected.emplace_back(key, i);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        l.Sort();
        ExpectSound(l);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (auto* p = l.FirstT(); p; p = static_cast<TKeyNode*>(p->Next()))
            got.emplace_back(p->Key, p->Tag);
        EXPECT_EQ(got, expected) << n;
    }
}
