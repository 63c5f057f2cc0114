// The ids the lists of a typical section's parts give, keep and recompute,
// and the walk along a list.
#include "sections/typ_root.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vialtro;

namespace {

// The two classes form a chain, so a search for TPartA can match either the exact class or a class
// derived from it.
class TPartA : public TTypRoot {};
class TPartB : public TPartA {};

TTypRoot* WithId(int32_t id)
{
    // An owning list deletes the part, so the pointer has to be added to one.
    auto* p = new TTypRoot;
    p->id = id;
    return p;
}

}  // namespace

TEST(TypRootList, GivesKeepsAndRaisesIds)
{
    TTypRootList list;
    EXPECT_EQ(list.idMax, 1);
    TTypRoot* a = new TTypRoot;
    TTypRoot* b = new TTypRoot;
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    // An id of -1 counts as unset: the part takes 3 and the next free id becomes 4.
    list.Add(WithId(-1));
    EXPECT_EQ(list.idMax, 4);
    list.idMax = 3;
    // An id at or above the counter is kept and pushes it on: 7 makes idMax 8.
    TTypRoot* seven = WithId(7);
    list.Add(seven);
    EXPECT_EQ(seven->id, 7);
    EXPECT_EQ(list.idMax, 8);
    TTypRoot* next = new TTypRoot;
    list.Add(next);
    EXPECT_EQ(next->id, 8);
    list.idMax = 5;
    // Id 2 is already held by b. Add keeps the duplicate, and being below idMax it leaves the
    // counter at 5.
    TTypRoot* two = WithId(2);
    list.Add(two);
    EXPECT_EQ(two->id, 2);
    EXPECT_EQ(list.idMax, 5);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    TTypRoot* again = new TTypRoot;
    list.Add(again);
    EXPECT_EQ(again->id, 1);
}

TEST(TypRootList, InsertOutsideAppends)
{
    TTypRootList list;
    list.Add(new TTypRoot);
    list.Add(new TTypRoot);
    TTypRoot* front = new TTypRoot;
    EXPECT_EQ(list.Insert(0, front), 0);
    TTypRoot* minus = new TTypRoot;
    EXPECT_EQ(list.Insert(-1, minus), 3);
    TTypRoot* atCount = new TTypRoot;
    EXPECT_EQ(list.Insert(list.Count(), atCount), 4);
    EXPECT_EQ(list.Last(), atCount);
    EXPECT_EQ(list.First(), front);
    EXPECT_EQ(list.Remove(minus), 3);
    EXPECT_EQ(list.Remove(minus), -1);
    // Extract hands ownership back, so the test deletes the part itself.
    TTypRoot* out = list.Extract(front);
    ASSERT_EQ(out, front);
    EXPECT_EQ(list.IndexOf(front), -1);
    delete out;
}

TEST(TypRootList, FixIdAfterLoadAndReAssign)
{
    TTypRootList list;
    for (int32_t id : {4, 2, 9})
        list.Add(WithId(id));
    // Setting the counter back to 1 makes the fix derive it from the ids: highest 9, so next 10.
    list.idMax = 1;
    list.FixIdAfterLoad();
    EXPECT_EQ(list.idMax, 10);
    list.ReAssignIds();
    EXPECT_EQ(list[2]->id, 3);
    EXPECT_EQ(list.idMax, 4);
    TTypRootList fixed;
    // Neither id is positive, and the counter still starts at 1.
    fixed.Add(WithId(0));
    fixed.Add(WithId(-5));
    fixed.FixIdAfterLoad();
    EXPECT_EQ(fixed.idMax, 1);
}

TEST(TypRootList, WalkAndFind)
{
    TTypRootList list;
    list.Add(new TTypRoot);
    list.Add(new TPartB);
    list.Add(new TPartA);
    // Next steps before it returns, so the walk starts at -1. At the end it answers null and
    // leaves index on the last part.
    int32_t index = -1;
    int32_t visited = 0;
    while (list.Next(index))
        ++visited;
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.Next(index), nullptr);
    EXPECT_EQ(index, 2);
    index = 0;
    EXPECT_EQ(list.Prev(index), nullptr);
    EXPECT_EQ(index, 0);
    // False also accepts derived classes and finds the TPartB at 1; true wants the exact class, at
    // 2.
    EXPECT_EQ(list.FindInstanceOf<TPartA>(false), 1);
    EXPECT_EQ(list.FindInstanceOf<TPartA>(true), 2);
    EXPECT_EQ(list.FindInstanceOf<TPartA>(true, 3), -1);
    EXPECT_EQ(list.FindInstanceOf<TPartB>(false, list.Count()), -1);
    TTypRootList empty;
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Last(), nullptr);
    // A list that does not own its parts leaves them alone.
    TPartA kept;
    {
        // The part lives on the stack, so an owning list would delete memory that was not
        // allocated with new.
        TTypRootList view(false);
        view.Add(&kept);
    }
    EXPECT_EQ(kept.id, 1);
}

TEST(TypRootList, LargestStoredIdDoesNotOverflowTheNextOne)
{
    TTypRootList list;
    list.Add(WithId(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(list.idMax, std::numeric_limits<int32_t>::max());
    list.FixIdAfterLoad();
    EXPECT_EQ(list.idMax, std::numeric_limits<int32_t>::max());
    TTypRoot* fresh = new TTypRoot;
    list.Add(fresh);
    // The counter stays at the maximum, so this part shares its id with the stored one.
    EXPECT_EQ(fresh->id, std::numeric_limits<int32_t>::max());
}
