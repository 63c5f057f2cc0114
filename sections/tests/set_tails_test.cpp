// The two lists that end a section set's block: the chainage groups and
// the DXF layer table, their records byte for byte, their headers, and the
// set carrying them through a save and a load; and the definitions of
// sections made from a DXF drawing.
#include "sections/chainage_groups.h"
#include "sections/dxf_sections.h"
#include "sections/sec_set.h"

#include "block_files.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Taken as unsigned char because a plain char may be signed: the Greek byte c5 would then be
    // negative and c >> 4 would index before the table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::unique_ptr<TXThGroupItem> Group(double start, double end, int32_t typId)
{
    auto g = std::make_unique<TXThGroupItem>();
    g->XThStart = start;
    g->XThEnd = end;
    g->TypId = typId;
    return g;
}

std::unique_ptr<TDxfLayerItem> Layer(const std::string& name, int32_t task, bool join)
{
    auto l = std::make_unique<TDxfLayerItem>();
    l->LayerName = name;
    l->TaskId = task;
    l->JoinEndPoints = join;
    return l;
}

// One barrier definition as the project's set writes it: its record and an
// outline of two points.
void WriteBarrier(TStream& s, int32_t side)
{
    // Four records in all: two for the definition and one for each outline point. The 2 written
    // after the name must match the number of x values in the loop below.
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(side);
    w.Int32(17);
    StreamEndRecord(s);
    StreamBeginRecord(s);
    w.AnsiText("Στηθαίο");
    w.Int32(2);
    StreamEndRecord(s);
    for (double x : {0.0, 0.5}) {
        StreamBeginRecord(s);
        w.Double(x);
        w.Double(1);
        StreamEndRecord(s);
    }
}

// Opens and closes n records without reading a field, which leaves the stream at the record after
// them. A negative result means no record could be opened, so there is nothing to close.
bool SkipRecords(TStream& s, int n)
{
    for (int i = 0; i < n; ++i) {
        if (StreamReadRecord(s) < 0)
            return false;
        StreamEndRecord(s);
    }
    return true;
}

// A set whose owner holds the barrier definitions, as the project's does.
class TSetWithBarriers : public TSec {
protected:
    // Two barriers of four records each, as WriteBarrier writes them, make the 8. With another
    // number the loader would stand at the wrong record when it comes to the typical ground and
    // the lists behind it.
    bool ReadBarrierDefinitions(TStream& St) override { return SkipRecords(St, 8); }
    void WriteBarrierDefinitions(TStream& St) const override
    {
        WriteBarrier(St, 1);
        WriteBarrier(St, 2);
    }
    bool WritesBarrierDefinitions() const override { return true; }
};

void SaveSet(TSec& set, const TBlockFile& file)
{
    auto container = TKesFile::Rewrite(file.Path());
    set.Save(*container);
    container->Close();
}

void LoadSet(TSec& set, const TBlockFile& file)
{
    auto container = TKesFile::CreateRead(file.Path());
    ASSERT_TRUE(set.LoadSetBlock(*container));
}

}  // namespace

TEST(ChainageGroupRecord, StoresTheStatesAfterTheTwelveIdsAndTheBranchFlagAsOneByte)
{
    TXThGroupList list;
    auto g = Group(10.0, 60.0, 3);
    int32_t id = 11;
    // The order of this list is the order of the ids in the record. Each field gets its own
    // number, 11 to 22 (0b to 16 in hex), so two fields swapped by the writer show up in the
    // bytes.
    for (int32_t* f : {&g->DefOdosEL, &g->DefOdosER, &g->DefOdosOL, &g->DefOdosOR, &g->DefOdosELes, &g->DefOdosERes,
                       &g->DefOdosOLes, &g->DefOdosORes, &g->DefPranOrygL, &g->DefPranEpixL, &g->DefPranOrygR,
                       &g->DefPranEpixR})
        *f = id++;
    g->StateL = 1;
    g->StateR = 0;
    g->DyoKladoi = true;
    list.Add(std::move(g));
    TBlockFile file;
    file.Write("G", [&](TRecordStream& s) { list.SaveToStream(s); });
    // The header record is 16 bytes long (10 in hex): key kind 1, a tolerance of 0 as a double,
    // count 1. The group's record is 77 bytes (4d): two doubles, TypId, twelve ids and two states
    // make 76, and the flag adds one.
    EXPECT_EQ(Hex(file.Bytes("G")),
              "10000000010000000000000000000000010000004d00000000000000000024400000000000004e40030000000b0000000c00"
              "00000d0000000e0000000f00000010000000110000001200000013000000140000001500000016000000010000000000000001");

    TXThGroupList back;
    auto r = file.Read("G");
    ASSERT_TRUE(back.LoadFromStream(*r.Stream));
    ASSERT_EQ(back.Count(), 1);
    const TXThGroupItem& b = *back.Group(0);
    EXPECT_EQ(b.DefPranEpixR, 22);
    EXPECT_EQ(b.StateL, 1);
    EXPECT_EQ(b.StateR, 0);
    EXPECT_TRUE(b.DyoKladoi);
    EXPECT_TRUE(b.IsSame(*list.Group(0)));
}

TEST(DxfLayerRecord, StoresTheNameAsAnsiTextThenTheWorkAndTheJoinFlag)
{
    TDxfLayerList list;
    list.Add(Layer("ΕΔΑΦΟΣ", 2, true));
    TBlockFile file;
    file.Write("L", [&](TRecordStream& s) { list.SaveToStream(s); });
    // The name is its length and six code page bytes, where UTF-8 would take twelve, so the record
    // has 4 + 6 + 4 + 1 = 15 bytes (0f). The key kind is 0 here, while the chainage groups write
    // 1.
    EXPECT_EQ(Hex(file.Bytes("L")), "10000000000000000000000000000000010000000f00000006000000c5c4c1d6cfd30200000001");

    // A name outside the code page does not come back as it was.
    list.Add(Layer("層", 3, false));
    file.Write("L", [&](TRecordStream& s) { list.SaveToStream(s); });
    TDxfLayerList back;
    auto r = file.Read("L");
    ASSERT_TRUE(back.LoadFromStream(*r.Stream));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Layer(0)->LayerName, "ΕΔΑΦΟΣ");
    EXPECT_TRUE(back.Layer(0)->JoinEndPoints);
    EXPECT_NE(back.Layer(1)->LayerName, "層");
}

// A header that ends after the tolerance counts no groups, and a count of
// 0 leaves what the list held; the key kind and tolerance are taken.
TEST(SetTailHeaders, AShortHeaderOrACountOfZeroLeavesTheListAsItWas)
{
    for (bool shortHeader : {true, false}) {
        TBlockFile file;
        file.Write("G", [&](TRecordStream& s) {
            TFieldWriter w(s);
            s.BeginRecord();
            w.Int32(1);
            w.Double(0.25);
            if (!shortHeader)
                w.Int32(0);
            s.EndRecord();
            // A whole group follows the header in both cases. A loader that went by the records
            // present instead of the count would bring in this TypId 1.
            Group(5, 6, 1)->SaveToStream(s);
        });
        TXThGroupList groups;
        groups.Add(Group(100, 200, 7));
        {
            auto r = file.Read("G");
            ASSERT_TRUE(groups.LoadFromStream(*r.Stream));
        }
        ASSERT_EQ(groups.Count(), 1) << shortHeader;
        EXPECT_EQ(groups.Group(0)->TypId, 7);
        EXPECT_EQ(groups.myEpsilon, 0.25);

        TDxfLayerList layers;
        layers.Add(Layer("A", 4, false));
        {
            auto r = file.Read("G");
            ASSERT_TRUE(layers.LoadFromStream(*r.Stream));
        }
        ASSERT_EQ(layers.Count(), 1);
        EXPECT_EQ(layers.Layer(0)->LayerName, "A");
    }
}

// A damaged header is refused before anything is made: a key kind outside
// 0..2, or a count the bytes left cannot hold.
TEST(SetTailHeaders, AWrongKeyKindOrACountPastTheRecordsIsRefused)
{
    struct Case {
        int32_t kind;
        int32_t count;
    };
    // The first two cases pair a bad key kind with a count that fits, the last two a good kind
    // with a bad count. One group record of 81 bytes, its length included, follows, so 1000000
    // records cannot be there.
    for (Case c : {Case{3, 1}, Case{-1, 1}, Case{1, 1000000}, Case{1, -5}}) {
        TBlockFile file;
        file.Write("G", [&](TRecordStream& s) {
            WriteSortedListHeader(s, c.kind, 0, c.count);
            Group(5, 6, 1)->SaveToStream(s);
        });
        TXThGroupList groups;
        groups.Add(Group(100, 200, 7));
        auto r = file.Read("G");
        EXPECT_FALSE(groups.LoadFromStream(*r.Stream)) << c.kind << " " << c.count;
        // A refusal must not leave the list half changed: the group it held is still there, and
        // the key kind has not become the 3 or -1 of the first two cases.
        EXPECT_EQ(groups.Count(), 1);
        EXPECT_EQ(groups.KeyType(), ktReal);
    }
}

TEST(ChainageGroupList, KeysWithinTheInsertionToleranceGoAfterTheEarlierGroup)
{
    TXThGroupList list;
    list.Add(Group(20.0, 30.0, 1));
    list.Add(Group(10.0, 20.0, 2));
    list.Add(Group(10.000005, 20.0, 3));
    list.Add(Group(9.0, 10.0, 4));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Group(0)->TypId, 4);
    EXPECT_EQ(list.Group(1)->TypId, 2);
    EXPECT_EQ(list.Group(2)->TypId, 3);
    EXPECT_EQ(list.Group(3)->TypId, 1);

    // The list's own sort keeps equal keys in their order.
    list.Group(3)->XThStart = 10.0;
    list.Group(0)->XThStart = 50.0;
    // The starts are now 50, 10, 10.000005 and 10 for TypIds 4, 2, 3 and 1. The sort compares them
    // exactly: 2 and 1 tie and keep their order, and 3 follows both. With the insertion tolerance,
    // 3 would count as equal and stay ahead of 1.
    list.mySort();
    EXPECT_EQ(list.Group(0)->TypId, 2);
    EXPECT_EQ(list.Group(1)->TypId, 1);
    EXPECT_EQ(list.Group(2)->TypId, 3);
    EXPECT_EQ(list.Group(3)->TypId, 4);

    auto copy = list.Clone();
    ASSERT_EQ(copy->Count(), 4);
    copy->Group(0)->TypId = 99;
    EXPECT_EQ(list.Group(0)->TypId, 2);
}

TEST(ChainageGroupItem, IsSameLooksAtTheInnerCarriagewaysOnlyWithTwoBranches)
{
    auto a = Group(0, 50, 1);
    auto b = Group(0.0009, 50.0009, 1);
    b->StateL = 1;
    b->DefOdosELes = 5;
    // Starts and ends are 0.9 mm apart, which is within the tolerance. StateL differs but is not
    // compared, and DefOdosELes does not count while DyoKladoi is false.
    EXPECT_TRUE(a->IsSame(*b));
    a->DyoKladoi = b->DyoKladoi = true;
    EXPECT_FALSE(a->IsSame(*b));
    b->DefOdosELes = -1;
    b->XThEnd = 50.002;
    EXPECT_FALSE(a->IsSame(*b));
}

// Groups and layer mappings survive a save and a load of the set; a block
// written before the lists (it ends with the typical ground) still loads,
// its bytes kept, and gets the lists appended when saved.
TEST(SetBlockLists, GroupsAndLayersSurviveASaveAndALoad)
{
    for (bool composite : {false, true}) {
        TSetWithBarriers set;
        set.SetRoadSetId(4);
        set.SetComposite(composite);
        set.XThGroup->Add(Group(0, 50, 1));
        set.XThGroup->Add(Group(50.001, 60.001, 2));
        set.DxfToDia->Add(Layer("Έδαφος", 1, true));
        TBlockFile file;
        SaveSet(set, file);

        TSetWithBarriers back;
        // Set up like the saved set before loading, since the block is found under the name that
        // SecDescriptor gives.
        back.SetRoadSetId(4);
        back.SetComposite(composite);
        LoadSet(back, file);
        EXPECT_EQ(back.ListsPlace, TSec::lpAfterTail) << composite;
        ASSERT_EQ(back.XThGroup->Count(), 2) << composite;
        EXPECT_EQ(back.XThGroup->Group(1)->TypId, 2);
        ASSERT_EQ(back.DxfToDia->Count(), 1);
        EXPECT_EQ(back.DxfToDia->Layer(0)->LayerName, "Έδαφος");

        // Saved again, the block is the same.
        const std::string first = file.Bytes(set.SecDescriptor().c_str());
        TBlockFile again;
        SaveSet(back, again);
        EXPECT_TRUE(again.Bytes(set.SecDescriptor().c_str()) == first) << composite;
    }
}

TEST(SetBlockLists, ABlockWrittenBeforeTheListsLoadsAndGetsThemOnSave)
{
    TSetWithBarriers set;
    set.SetRoadSetId(4);
    TBlockFile file;
    const std::string name = set.SecDescriptor();
    // Built by hand in the order of a set's block: the set's record, two barriers, the typical
    // ground and nothing more. The lists belong right after the ground, so their place is known
    // even though they are absent.
    file.Write(name.c_str(), [&](TRecordStream& s) {
        set.SaveSetRecord(s);
        WriteBarrier(s, 1);
        WriteBarrier(s, 2);
        set.TypDiatomh->Fys()->SaveToStream(s);
    });
    const std::string old = file.Bytes(name.c_str());

    TSetWithBarriers back;
    back.SetRoadSetId(4);
    LoadSet(back, file);
    EXPECT_EQ(back.ListsPlace, TSec::lpAfterTail);
    EXPECT_EQ(back.XThGroup->Count(), 0);
    back.XThGroup->Add(Group(0, 10, 3));
    TBlockFile again;
    SaveSet(back, again);
    const std::string saved = again.Bytes(name.c_str());
    ASSERT_GT(saved.size(), old.size());
    // Only the first old.size() bytes are compared: the earlier block must be an unchanged prefix
    // of the new one, with the lists added behind it.
    EXPECT_TRUE(saved.compare(0, old.size(), old) == 0);

    TSetWithBarriers third;
    third.SetRoadSetId(4);
    LoadSet(third, again);
    ASSERT_EQ(third.XThGroup->Count(), 1);
    EXPECT_EQ(third.XThGroup->Group(0)->TypId, 3);
}

// Records after the barriers that are not a ground line stay as they were
// read, and no lists are written after them.
TEST(SetBlockLists, ATailThatCannotBeFollowedIsKeptAndGetsNoLists)
{
    TSetWithBarriers set;
    set.SetRoadSetId(4);
    TBlockFile file;
    const std::string name = set.SecDescriptor();
    file.Write(name.c_str(), [&](TRecordStream& s) {
        set.SaveSetRecord(s);
        WriteBarrier(s, 1);
        WriteBarrier(s, 2);
        set.TypDiatomh->Fys()->SaveToStream(s);
        // A record with the single number 99 stands where the group list's header would be. It is
        // no key kind from 0 to 2 and no tolerance follows it, so it cannot pass for that header.
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(99);
        s.EndRecord();
    });
    const std::string old = file.Bytes(name.c_str());
    TSetWithBarriers back;
    back.SetRoadSetId(4);
    LoadSet(back, file);
    EXPECT_EQ(back.ListsPlace, TSec::lpUnknown);
    back.XThGroup->Add(Group(0, 10, 3));
    TBlockFile again;
    SaveSet(back, again);
    // The group added after the load is not saved: keeping the block byte for byte goes before
    // storing the lists.
    EXPECT_TRUE(again.Bytes(name.c_str()) == old);
}

TEST(DxfDefinitions, AChainageWithinHalfAMillimetreOfAnotherRowIsRefused)
{
    TDiatFromDxf a, b;
    a.TargetKmPos = 100.0;
    b.TargetKmPos = 200.0;
    const std::vector<TDiatFromDxf*> defs{&a, &b};
    std::string message;
    // The second argument is the row being edited, which is left out of the comparison; that is
    // why b may keep its 200 below. Above a's 100, an offset of 0.5 mm is refused and 0.6 mm is
    // accepted.
    EXPECT_FALSE(DxfKmPosFree(defs, &b, 100.0005, message));
    EXPECT_EQ(message, "Η Χ.Θ. υπάρχει ήδη");
    EXPECT_FALSE(DxfKmPosFree(defs, &b, 99.9996, message));
    message.clear();
    EXPECT_TRUE(DxfKmPosFree(defs, &b, 100.0006, message));
    EXPECT_TRUE(DxfKmPosFree(defs, &b, 99.9994, message));
    // A row's own chainage is no clash.
    EXPECT_TRUE(DxfKmPosFree(defs, &b, 200.0, message));
    EXPECT_TRUE(message.empty());
}

TEST(DxfDefinitions, AZeroScaleIsRefusedInsteadOfDividing)
{
    TDiatFromDxf d;
    d.LayerP1X = 10;
    d.LayerP1Y = 20;
    d.DesiredP1X = -5;
    d.DesiredP1Y = 100;
    double sx = 0, sy = 0;
    // Both scales are still 1, so the offsets from the layer reference, 12 - 10 = 2 and 21 - 20 =
    // 1, are added to the desired point (-5, 100) as they are.
    ASSERT_TRUE(d.SectionPoint(12, 21, sx, sy));
    EXPECT_DOUBLE_EQ(sx, -3);
    EXPECT_DOUBLE_EQ(sy, 101);

    // The two references at one section point give no scale.
    d.LayerP2X = 30;
    d.LayerP2Y = 40;
    d.DesiredP2X = -5;
    d.DesiredP2Y = 110;
    std::string message;
    EXPECT_FALSE(d.ScalesFromReferences(message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(d.KlimakaX, 1.0);
    // A scale is the layer distance over the section distance: 30 - 10 = 20 over 5 - (-5) = 10 in
    // X and 20 over 10 in Y, both 2. With DesiredP2X at -5 the X divisor was 0, and the refused
    // call left KlimakaX at 1.
    d.DesiredP2X = 5;
    EXPECT_TRUE(d.ScalesFromReferences(message));
    EXPECT_DOUBLE_EQ(d.KlimakaX, 2.0);
    EXPECT_DOUBLE_EQ(d.KlimakaY, 2.0);
    EXPECT_TRUE(d.CheckScales().empty());

    // NaN is tried beside 0 because it compares unequal to everything, so a check for zero alone
    // would let it through. One bad scale is enough to refuse the point, and sx then keeps its 7.
    for (double k : {0.0, std::nan("")}) {
        d.KlimakaX = 2;
        d.KlimakaY = k;
        sx = sy = 7;
        EXPECT_FALSE(d.SectionPoint(12, 21, sx, sy));
        EXPECT_EQ(sx, 7);
        EXPECT_FALSE(d.CheckScales().empty());
    }
}

TEST(DxfDefinitions, TwoClonesHaveTheirOwnLines)
{
    TDiatFromDxf d;
    d.TargetName = "Δ1";
    d.LineList.push_back(std::make_unique<TDxfLine>());
    d.LineList[0]->LayerName = "GROUND";
    d.LineList[0]->AddPoint(1, 2);
    d.LineList[0]->AddPoint(3, 4);
    // Clone returns a plain pointer that the caller must own. The copy goes down to the points:
    // with shared lines, the changes to the first clone would show in the second and in d as x =
    // 99 and a third point.
    std::unique_ptr<TDiatFromDxf> one(d.Clone()), two(d.Clone());
    one->LineList[0]->Points[1]->x = 99;
    one->LineList[0]->AddPoint(5, 6);
    ASSERT_EQ(two->LineList[0]->Points.size(), 2u);
    EXPECT_EQ(two->LineList[0]->Points[1]->x, 3);
    EXPECT_EQ(two->LineList[0]->LayerName, "GROUND");
    EXPECT_EQ(two->TargetName, "Δ1");
    EXPECT_EQ(d.LineList[0]->Points[1]->x, 3);
}
