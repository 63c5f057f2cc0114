// Lists unique by key: insertion in place, lookup by an integer key,
// deletion and a stable sort.
#include "geometry/unique_list.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

struct TIntItem : TKeyItem {
    int32_t V;
    int32_t Rank;
    TIntItem(int32_t v, int32_t rank = 0) : V(v), Rank(rank) { Key = &V; }
};

int32_t ValueAt(const TUniqueList& list, int32_t i) { return static_cast<TIntItem*>(list.GetItem(i))->V; }

}  // namespace

TEST(UniqueList, InsertFindDeleteSort)
{
    TUniqueList list(ktInteger);
    EXPECT_EQ(list.Insert(-1, std::make_unique<TIntItem>(5, 2)), 0);
    EXPECT_EQ(list.Insert(0, std::make_unique<TIntItem>(7, 1)), 0);
    EXPECT_EQ(list.Insert(9, std::make_unique<TIntItem>(3, 2)), 2);
    EXPECT_EQ(list.Insert(1, std::make_unique<TIntItem>(5)), -1);
    EXPECT_EQ(list.IndexOfKey(5), 1);
    EXPECT_EQ(list.IndexOfKey(4), -1);
    list.Sort([](const TKeyItem& a, const TKeyItem& b) {
        return static_cast<const TIntItem&>(a).Rank < static_cast<const TIntItem&>(b).Rank;
    });
    // Equal ranks keep their order.
    EXPECT_EQ(ValueAt(list, 0), 7);
    EXPECT_EQ(ValueAt(list, 1), 5);
    EXPECT_EQ(ValueAt(list, 2), 3);
    list.Delete(1);
    list.Delete(5);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOfKey(3), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.KeyType(), ktInteger);
}
