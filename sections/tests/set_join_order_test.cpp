// A composite set's block: after the set record come the two barrier
// definitions, the default road order and the records no reader takes yet;
// the order is read and written as an object, everything around it stays as
// it was read.
#include "sections/sec_set.h"

#include "block_files.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

// One barrier definition: its record and an outline of two points.
void WriteBarrier(TRecordStream& s, int32_t side)
{
    TFieldWriter w(s);
    s.BeginRecord();
    w.Int32(side);
    w.Int32(17);
    w.Int32(14);
    w.Double(0);
    w.Int32(0);
    w.Bool(true);
    w.Byte(0);
    s.EndRecord();
    s.BeginRecord();
    w.AnsiText("Στηθαίο");
    w.Int32(2);
    s.EndRecord();
    for (double x : {0.0, 0.5}) {
        s.BeginRecord();
        w.Double(x);
        w.Double(1);
        s.EndRecord();
    }
}

void WriteCompositeBlock(TRecordStream& s, const TDiatJoinOrder& order)
{
    TSec set;
    set.SetRoadSetId(4);
    set.SetComposite(true);
    set.SaveSetRecord(s);
    WriteBarrier(s, 1);
    WriteBarrier(s, 2);
    order.SaveToStream(s);
    // What comes after: the typical ground and the rest, kept as read.
    TFieldWriter w(s);
    s.BeginRecord();
    w.Int32(123456);
    s.EndRecord();
}

}  // namespace

TEST(CompositeSetBlock, TheDefaultRoadOrderIsReadAndWrittenBetweenTheRecordsKeptAsRead)
{
    TDiatJoinOrder order;
    order.AddRoad(5, 5);
    order.AddRoad(3, 3);
    TBlockFile file;
    file.Write("ComSec4_v0", [&](TRecordStream& s) { WriteCompositeBlock(s, order); });
    const std::string written = file.Bytes("ComSec4_v0");

    TSec set;
    set.SetRoadSetId(4);
    set.SetComposite(true);
    {
        auto container = TKesFile::CreateRead(file.Path());
        ASSERT_TRUE(set.LoadSetBlock(*container));
    }
    EXPECT_TRUE(set.TailHoldsOrder);
    ASSERT_NE(set.DefRoadOrder, nullptr);
    ASSERT_EQ(set.DefRoadOrder->Diat->Count(), 2);

    TBlockFile again;
    {
        auto container = TKesFile::Rewrite(again.Path());
        set.Save(*container);
        container->Close();
    }
    EXPECT_TRUE(again.Bytes("ComSec4_v0") == written);

    // A changed order is written in its place, the rest unchanged.
    set.DefRoadOrder->DelDiat(set.DefRoadOrder->DiatRec(0));
    {
        auto container = TKesFile::Rewrite(again.Path());
        set.Save(*container);
        container->Close();
    }
    TSec back;
    back.SetRoadSetId(4);
    back.SetComposite(true);
    {
        auto container = TKesFile::CreateRead(again.Path());
        ASSERT_TRUE(back.LoadSetBlock(*container));
    }
    ASSERT_EQ(back.DefRoadOrder->Diat->Count(), 1);
    EXPECT_EQ(back.SetBlockTail, set.SetBlockTail);
    EXPECT_EQ(back.SetBlockTailAfterOrder, set.SetBlockTailAfterOrder);
    EXPECT_FALSE(back.SetBlockTailAfterOrder.empty());
}

// Barrier records that cannot be followed leave the whole tail as read and
// the order empty: nothing is lost, nothing is made up.
TEST(CompositeSetBlock, ATailThatCannotBeFollowedIsKeptWhole)
{
    TBlockFile file;
    file.Write("ComSec4_v0", [&](TRecordStream& s) {
        TSec set;
        set.SetRoadSetId(4);
        set.SetComposite(true);
        set.SaveSetRecord(s);
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(1);
        s.EndRecord();
        // An outline record claiming more points than the block holds.
        s.BeginRecord();
        w.AnsiText("x");
        w.Int32(1000000);
        s.EndRecord();
    });
    TSec set;
    set.SetRoadSetId(4);
    set.SetComposite(true);
    {
        auto container = TKesFile::CreateRead(file.Path());
        ASSERT_TRUE(set.LoadSetBlock(*container));
    }
    EXPECT_FALSE(set.TailHoldsOrder);
    ASSERT_NE(set.DefRoadOrder, nullptr);
    EXPECT_EQ(set.DefRoadOrder->Diat->Count(), 0);
    TBlockFile again;
    {
        auto container = TKesFile::Rewrite(again.Path());
        set.Save(*container);
        container->Close();
    }
    EXPECT_TRUE(again.Bytes("ComSec4_v0") == file.Bytes("ComSec4_v0"));
}
