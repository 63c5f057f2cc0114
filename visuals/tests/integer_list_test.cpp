#include "visuals/integer_list.h"

#include "core/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vialtro {
namespace {

using ::testing::ElementsAre;

TEST(IntegerList, InsertMovesTheTailRemoveReturnsTheItemReverseFlips)
{
    TIntegerList list;
    list.Append(1);
    list.Append(2);
    list.Append(3);
    list.Insert(1, 9);
    EXPECT_THAT(list.ToVector(), ElementsAre(1, 9, 2, 3));
    EXPECT_EQ(list.Remove(0), 1);
    list.Reverse();
    EXPECT_THAT(list.ToVector(), ElementsAre(3, 2, 9));
    list.SetItem(1, 7);
    EXPECT_EQ(list.GetItem(1), 7);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Reverse();
    EXPECT_EQ(list.Count(), 0);
}

TEST(IntegerList, InsertingAListIntoItselfCopiesItsItemsBeforeTheyMove)
{
    // Growing the storage while reading from it would read freed memory.
    TIntegerList list{1, 2, 3};
    list.Insert(1, list);
    EXPECT_THAT(list.ToVector(), ElementsAre(1, 1, 2, 3, 2, 3));
    list.Insert(0, list, 4, 2);
    EXPECT_THAT(list.ToVector(), ElementsAre(2, 3, 1, 1, 2, 3, 2, 3));
    list.Append(list.Items());
    EXPECT_EQ(list.Count(), 16);
    EXPECT_EQ(list[15], 3);
}

TEST(IntegerList, AnIndexOutsideTheListIsRefusedAndTheListKept)
{
    TIntegerList list{4, 5};
    EXPECT_THROW(list.GetItem(2), EVialtroError);
    EXPECT_THROW(list.SetItem(-1, 0), EVialtroError);
    EXPECT_THROW(list.Insert(3, 1), EVialtroError);
    EXPECT_THROW(list.Remove(2), EVialtroError);
    EXPECT_THROW(list.Insert(0, list, 1, 2), EVialtroError);
    EXPECT_THROW(list.Insert(0, list, -1, 1), EVialtroError);
    EXPECT_THAT(list.ToVector(), ElementsAre(4, 5));
    list.Insert(2, 6);  // at Count is an append
    EXPECT_THAT(list.ToVector(), ElementsAre(4, 5, 6));
}

}  // namespace
}  // namespace vialtro
