#include "terrain/fixed_list.h"
#include "terrain/terrain_point.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(FixedList, GrowsAndShrinksByWholeBlocksKeepingAddresses)
{
    TFixedList<TTerrainPointTriangleData> list;
    for (int i = 0; i < 4096; ++i)
        list.Add(TTerrainPointTriangleData{i, 0, {}});
    EXPECT_EQ(list.Capacity(), 4096);
    const TTerrainPointTriangleData* first = list.Items(0);
    list.Add(TTerrainPointTriangleData{4096, 0, {}});
    EXPECT_EQ(list.Capacity(), 8192) << "the 4097th record opens a second block";
    EXPECT_EQ(list.Items(0), first) << "growing never moves a record";
    EXPECT_EQ(list.Items(4096)->Triangle, 4096);
}

TEST(FixedList, CountWriteIgnoresZeroAndClearsNewRecords)
{
    TFixedList<TTerrainPointTriangleData> list;
    list.Add(TTerrainPointTriangleData{7, 1, {}});
    list.SetCount(0);
    EXPECT_EQ(list.Count(), 1) << "writing 0 is ignored";
    list.SetCount(-3);
    EXPECT_EQ(list.Count(), 1);

    TFixedList<TTerrainPointTriangleData> empty;
    empty.SetCount(5);
    EXPECT_EQ(empty.Count(), 5);
    EXPECT_EQ(empty.BlockCount(), 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(empty.Items(i)->Triangle, 0) << "new entries read triangle 0 until linked";
        EXPECT_EQ(empty.Items(i)->IntensityE, 0.0f);
    }
    empty.SetCount(2);
    EXPECT_EQ(empty.Count(), 2) << "a smaller count drops records";
    EXPECT_EQ(empty.BlockCount(), 1);
}

TEST(FixedList, ExtractLastKeepsOneEmptyBlockInReserve)
{
    TFixedList<TTerrainPointTriangleData> list;
    for (int i = 0; i < 8193; ++i)
        list.Add(TTerrainPointTriangleData{i, 0, {}});
    ASSERT_EQ(list.BlockCount(), 3);
    TTerrainPointTriangleData v{};
    ASSERT_TRUE(list.ExtractLast(v));
    EXPECT_EQ(v.Triangle, 8192);
    EXPECT_EQ(list.Count(), 8192);
    EXPECT_EQ(list.BlockCount(), 3);
    ASSERT_TRUE(list.ExtractLast(v));
    EXPECT_EQ(list.Count(), 8191);
    EXPECT_EQ(list.BlockCount(), 3);
    while (list.Count() > 4097)
        list.ExtractLast(v);
    EXPECT_EQ(list.BlockCount(), 3);
    list.ExtractLast(v);
    EXPECT_EQ(list.Count(), 4096);
    EXPECT_EQ(list.BlockCount(), 2) << "the third block goes when the count falls to 4096";
    while (list.ExtractLast(v)) {
    }
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.BlockCount(), 1) << "the only block is never freed this way";
    EXPECT_FALSE(list.ExtractLast(v));
}

TEST(FixedList, AccessOutsideTheListIsNullOrRaises)
{
    TFixedList<TTerrainPointTriangleData> list;
    list.Add(TTerrainPointTriangleData{1, 0, {}});
    list.Add(TTerrainPointTriangleData{2, 0, {}});
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(2), nullptr);
    const TTerrainPointTriangleData v{9, 0, {}};
    try {
        list.SetItems(-1, &v);
        FAIL() << "no error";
    } catch (const EArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Index out of range");
    }
    EXPECT_THROW(list.SetItems(2, &v), EArgumentOutOfRangeException);
    list.SetItems(1, &v);
    EXPECT_EQ(list.Items(1)->Triangle, 9);
    TTerrainPointTriangleData out{};
    EXPECT_FALSE(list.TryGet(2, out));
    EXPECT_TRUE(list.TryGet(0, out));
    EXPECT_EQ(out.Triangle, 1);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Items(0)->Triangle, 9);
    list.Exchange(0, 5);  // outside: nothing
    EXPECT_EQ(list.Items(0)->Triangle, 9);
}

TEST(FixedList, CapacityWriteTakesTheFewestBlocks)
{
    TFixedList<TTerrainPointTriangleData> list;
    list.SetCapacity(10000);
    EXPECT_EQ(list.BlockCount(), 3);
    list.SetCapacity(4097);
    EXPECT_EQ(list.BlockCount(), 2);
    list.SetCount(5000);
    list.SetCapacity(100);  // below the count: ignored
    EXPECT_EQ(list.BlockCount(), 2);
}
