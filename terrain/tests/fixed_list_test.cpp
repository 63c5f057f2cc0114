/*
 * Drives TFixedList, which keeps its records in blocks of 4096, through growing, shrinking,
 * filling and access outside the list. The tests share only TRecord: each makes its own lists,
 * changes them, and reads the result back through Items, Count, Capacity or BlockCount. Records
 * mostly carry a number derived from their index in Triangle, so that a lost, moved or wrongly
 * cleared one shows as a wrong number.
 */
#include "terrain/fixed_list.h"
#include "terrain/terrain_point.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

// A record of the size and kind the terrain's point tables hold.
struct TRecord {
    // The default -1 differs from the 0 of a cleared entry, which lets a test tell records zeroed
    // by SetCount from default-constructed ones.
    int32_t Triangle = -1;
    float IntensityE = 0;
    TVector3pack NormalE;
};

}  // namespace

TEST(FixedList, GrowsAndShrinksByWholeBlocksKeepingAddresses)
{
    TFixedList<TRecord> list;
    // Exactly one block's worth, so the capacity still equals the count and the next Add has to
    // open a block.
    for (int i = 0; i < 4096; ++i)
        list.Add(TRecord{i, 0, {}});
    EXPECT_EQ(list.Capacity(), 4096);
    const TRecord* first = list.Items(0);
    list.Add(TRecord{4096, 0, {}});
    EXPECT_EQ(list.Capacity(), 8192) << "the 4097th record opens a second block";
    EXPECT_EQ(list.Items(0), first) << "growing never moves a record";
    EXPECT_EQ(list.Items(4096)->Triangle, 4096);
}

TEST(FixedList, CountWriteIgnoresZeroAndClearsNewRecords)
{
    TFixedList<TRecord> list;
    list.Add(TRecord{7, 1, {}});
    list.SetCount(0);
    EXPECT_EQ(list.Count(), 1) << "writing 0 is ignored";
    list.SetCount(-3);
    EXPECT_EQ(list.Count(), 1);

    TFixedList<TRecord> empty;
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

// Counts and fills that start and end inside blocks: every record from the
// old count on is cleared, the ones before are kept, and a fill reaches every
// record of every block, no further.
TEST(FixedList, CountWriteAndFillAcrossBlocksTouchExactlyTheirRecords)
{
    TFixedList<TRecord> list;
    for (int i = 0; i < 4000; ++i)
        list.Add(TRecord{i + 1, 2, {}});
    list.SetCapacity(3 * 4096);
    for (int32_t i = 4000; i < 3 * 4096; ++i)
        list.Add(TRecord{-5, 9, {}});  // leaves old bytes in the blocks
    // The count falls to 4000 and rises to 8292: the cleared range takes the end of the first
    // block (4000 to 4095), the whole second block and the first 100 records of the third.
    list.SetCount(4000);
    list.SetCount(2 * 4096 + 100);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TRecord& r = *list.Items(i);
        ASSERT_EQ(r.Triangle, i < 4000 ? i + 1 : 0) << "record " << i;
        ASSERT_EQ(r.IntensityE, i < 4000 ? 2.0f : 0.0f) << "record " << i;
    }
    list.Fill(TRecord{-1, 3, {}});
    for (int32_t i = 0; i < list.Count(); ++i)
        ASSERT_EQ(list.Items(i)->Triangle, -1) << "record " << i;
    list.SetCount(3 * 4096);
    EXPECT_EQ(list.Items(2 * 4096 + 100)->Triangle, 0) << "past the count the fill did not reach";
}

TEST(FixedList, ExtractLastKeepsOneEmptyBlockInReserve)
{
    TFixedList<TRecord> list;
    // 8193 is 2 * 4096 + 1, so the third block holds a single record.
    for (int i = 0; i < 8193; ++i)
        list.Add(TRecord{i, 0, {}});
    ASSERT_EQ(list.BlockCount(), 3);
    TRecord v{};
    ASSERT_TRUE(list.ExtractLast(v));
    EXPECT_EQ(v.Triangle, 8192);
    EXPECT_EQ(list.Count(), 8192);
    EXPECT_EQ(list.BlockCount(), 3);
    // The third block is already empty here and stays, so a record added at this point would find
    // its block waiting.
    ASSERT_TRUE(list.ExtractLast(v));
    EXPECT_EQ(list.Count(), 8191);
    EXPECT_EQ(list.BlockCount(), 3);
    // Stops with one record in the second block. The next extraction empties that block, which
    // becomes the reserve, and only then is the third one freed.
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
    TFixedList<TRecord> list;
    list.Add(TRecord{1, 0, {}});
    list.Add(TRecord{2, 0, {}});
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(2), nullptr);
    const TRecord v{9, 0, {}};
    // Caught by hand because the message text is checked as well as the type.
    try {
        list.SetItems(-1, &v);
        FAIL() << "no error";
    } catch (const EArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Index out of range");
    }
    // Index 2 equals the count, the first place past the end.
    EXPECT_THROW(list.SetItems(2, &v), EArgumentOutOfRangeException);
    list.SetItems(1, &v);
    EXPECT_EQ(list.Items(1)->Triangle, 9);
    TRecord out{};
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
    TFixedList<TRecord> list;
    // 10000 / 4096 is 2.44, rounded up to 3 blocks; 4097 needs 2.
    list.SetCapacity(10000);
    EXPECT_EQ(list.BlockCount(), 3);
    list.SetCapacity(4097);
    EXPECT_EQ(list.BlockCount(), 2);
    list.SetCount(5000);
    list.SetCapacity(100);  // below the count: ignored
    EXPECT_EQ(list.BlockCount(), 2);
}

TEST(FixedList, CountGrownAcrossBlocksClearsEveryRecordItAddsAndNoOther)
{
    // From a count to a larger one over records written before: inside a
    // block, up to a block's end, over a block's end, over several blocks.
    const std::vector<std::pair<int32_t, int32_t>> counts = {
        {1, 10}, {10, 4096}, {4095, 4097}, {4096, 12289}, {5000, 5001}, {1, 12300}};
    // The pair 4096 to 12289, for example, starts on a block's end, clears two whole blocks and
    // ends with the first record of the fourth.
    for (const auto& [from, to] : counts) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        TFixedList<TRecord> list;
        // Stale values fill the places first. Triangle is i + 1, so that record 0 also differs
        // from a cleared one.
        for (int32_t i = 0; i < 12300; ++i)
            list.Add(TRecord{i + 1, 1.5f, {}});
        list.SetCount(from);
        list.SetCount(to);
        ASSERT_EQ(list.Count(), to);
        for (int32_t i = 0; i < to; ++i) {
            const TRecord& r = *list.Items(i);
            ASSERT_EQ(r.Triangle, i < from ? i + 1 : 0) << "record " << i;
            ASSERT_EQ(r.IntensityE, i < from ? 1.5f : 0.0f) << "record " << i;
        }
    }
}
