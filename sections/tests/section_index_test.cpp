#include "sections/section_index.h"

#include "block_files.h"
#include "document/kes_file.h"
#include "document/field_stream.h"
#include "sections/diatomh.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cmath>
#include <random>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

std::vector<double> Stations(const TSecIndexList& index)
{
    std::vector<double> km;
    for (const TIndexItem* item : index)
        km.push_back(item->KmAA);
    return km;
}

// The answer of a scan from the first entry.
int32_t ScanKmAA(const TSecIndexList& index, double aval, double eps)
{
    for (int32_t i = 0; i < index.Count(); ++i)
        if (std::fabs(index.GetItem(i)->KmAA - aval) <= eps)
            return i;
    return -1;
}

}  // namespace

TEST(StationIndex, NewItemsGoToTheirStation)
{
    TSecIndexList index;
    ASSERT_NE(index.NewItem("0", 0), nullptr);
    ASSERT_NE(index.NewItem("100", 100), nullptr);
    TIndexItem* a = index.NewItem("A", 50);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 2);
    EXPECT_EQ(index.IndexOf(a), 1);
    EXPECT_EQ(index.NewItem("B", 100.0004), nullptr);
    EXPECT_EQ(index.idMax, 3);
    EXPECT_EQ(index.FindKmPos(1000), 3);
    EXPECT_EQ(index.FindKmPos(50), 1);
    EXPECT_EQ(TSecIndexList().FindKmPos(5), 0);
    EXPECT_EQ(index.IndexOfName("A"), 1);
    index.GetItem(0)->Name = "A1";
    EXPECT_EQ(index.IndexOfName("a1"), -1);
    EXPECT_EQ(index.idExist(2), 1);
    EXPECT_EQ(index.idExist(9), -1);

    auto* near = new TIndexItem;
    near->KmAA = 50.0003;
    EXPECT_EQ(index.Add(near), -1);
    near->KmAA = 75;
    EXPECT_EQ(index.Add(near), 2);
    EXPECT_EQ(near->id, 3);
    EXPECT_EQ(Stations(index), (std::vector<double>{0, 50, 75, 100}));
}

TEST(StationIndex, EntriesLoadSortedWithTheNextId)
{
    TBlockFile file;
    file.Write("Sec1_v0_Index", [](TRecordStream& s) {
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(4);
        s.EndRecord();
        const std::pair<double, int32_t> entries[] = {{300, 7}, {100, 2}, {200, 4}, {-5e11, 1}};
        for (const auto& [km, id] : entries) {
            s.BeginRecord();
            w.AnsiText("Δ" + std::to_string(id));
            w.Double(km);
            w.Int32(id);
            s.EndRecord();
        }
    });
    auto r = file.Read("Sec1_v0_Index");
    TSecIndexList index;
    EXPECT_EQ(index.LoadEntries(*r.Stream), 4);
    index.SortByKmPos();
    EXPECT_EQ(Stations(index), (std::vector<double>{-1e10, 100, 200, 300}));
    EXPECT_EQ(index.idMax, 8);
    EXPECT_EQ(index.GetItem(1)->Name, "Δ2");

    TBlockFile again;
    again.Write("Index", [&](TRecordStream& s) { index.SaveEntries(s); });
    auto back = again.Read("Index");
    TSecIndexList copy;
    EXPECT_EQ(copy.LoadEntries(*back.Stream), 4);
    EXPECT_EQ(Stations(copy), Stations(index));
}

// A damaged index that stored the largest id: a new entry would take an id
// that wraps round (undefined, and onto another section's block name), so
// none is made; what was read stays.
TEST(StationIndex, AnIndexThatStoredTheLargestIdMakesNoNewEntry)
{
    TBlockFile file;
    file.Write("Sec1_v0_Index", [](TRecordStream& s) {
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(1);
        s.EndRecord();
        s.BeginRecord();
        w.AnsiText("Δ");
        w.Double(100);
        w.Int32(INT32_MAX);
        s.EndRecord();
    });
    auto r = file.Read("Sec1_v0_Index");
    TSecIndexList index;
    ASSERT_EQ(index.LoadEntries(*r.Stream), 1);
    EXPECT_EQ(index.idMax, INT32_MAX);
    EXPECT_EQ(index.NewItem("Ν", 200), nullptr);
    auto* other = new TIndexItem(nullptr);
    other->KmAA = 300;
    EXPECT_EQ(index.Add(other), -1);
    delete other;
    EXPECT_EQ(index.Count(), 1);
    EXPECT_EQ(index.idMax, INT32_MAX);
}

TEST(StationIndex, BisectedLookupsAnswerAsAScan)
{
    TSecIndexList index;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> gap(0.0006, 40);
    double km = -500;
    for (int i = 0; i < 10000; ++i) {
        km += gap(random);
        index.InsertLast(new TIndexItem);
        index.GetItem(i)->KmAA = km;
    }
    std::uniform_real_distribution<double> probe(-600, km + 100);
    for (int i = 0; i < 1500; ++i) {
        const double at = i % 3 == 0 ? index.GetItem((i * 7) % 10000)->KmAA + (i % 7) * 0.0001 : probe(random);
        const double eps = i % 2 ? 0.0005 : 3.0;
        ASSERT_EQ(index.KmAAExist(at, eps), ScanKmAA(index, at, eps)) << at << " " << eps;
        int32_t first = index.Count();
        for (int32_t k = 0; k < index.Count(); ++k)
            if (index.GetItem(k)->KmAA >= at) {
                first = k;
                break;
            }
        ASSERT_EQ(index.FindKmPos(at), first);
    }
    EXPECT_EQ(index.KmAAExist(std::nan(""), 1), -1);
}

TEST(JoinOrders, LinksByRoadSortedByOrder)
{
    TDiatJoinOrder join;
    ASSERT_NE(join.AddDiat(5, 1, nullptr, 2), nullptr);
    ASSERT_NE(join.AddDiat(6, 2, nullptr, 1), nullptr);
    EXPECT_EQ(join.AddDiat(5, 9, nullptr, 0), nullptr);
    EXPECT_EQ(join.Diat->Count(), 2);
    EXPECT_EQ(join.xDiat.Count(), 2);
    EXPECT_EQ(join.DiatRec(0)->RoadId, 6);
    join.AddRoad(7, 0);
    EXPECT_EQ(join.xDiat.Count(), 2);
    EXPECT_EQ(join.DiatRec(0)->RoadId, 7);

    TDiatJoinOrder reference;
    reference.AddRoad(6, 3);
    reference.AddRoad(5, 4);
    join.SortSameAs(reference);
    EXPECT_EQ(join.DiatRec(2)->RoadId, 7);
    EXPECT_EQ(join.DiatRec(2)->Order, 1000);
    EXPECT_EQ(join.DiatRec(0)->RoadId, 6);

    TDiatJoinOrder copy;
    join.CopyTo(copy);
    EXPECT_EQ(copy.Diat->Count(), 3);
    EXPECT_EQ(copy.xDiat.Count(), 2);
    EXPECT_NE(copy.DiatRec(0), join.DiatRec(0));
    join.DelDiat(join.DiatRec(0));
    EXPECT_EQ(join.Diat->Count(), 2);
    EXPECT_EQ(join.xDiat.Count(), 1);
}

TEST(JoinOrders, StoredWithAndWithoutLinks)
{
    TBlockFile file;
    file.Write("Join", [](TRecordStream& s) {
        TDiatJoinOrder empty;
        empty.OneTex = false;
        empty.SaveToStream(s);
        TDiatJoinOrder links;
        links.AddDiat(5, 1, nullptr, 2);
        links.AddDiat(6, 2, nullptr, 1);
        links.DiatRec(0)->Valid = false;
        links.SaveToStream(s);
    });
    auto r = file.Read("Join");
    TDiatJoinOrder a, b;
    a.AddRoad(1, 1);
    ASSERT_TRUE(a.LoadFromStream(*r.Stream));
    EXPECT_FALSE(a.OneTex);
    EXPECT_TRUE(a.WithOrder);
    EXPECT_EQ(a.Diat->Count(), 0);
    ASSERT_TRUE(b.LoadFromStream(*r.Stream));
    ASSERT_EQ(b.Diat->Count(), 2);
    EXPECT_EQ(b.DiatRec(0)->RoadId, 6);
    EXPECT_FALSE(b.DiatRec(0)->Valid);
    EXPECT_EQ(b.xDiat.Count(), 2);
}

TEST(StationIndex, DamagedEntriesMarkTheContainerAndKeepWhatWasRead)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "bad.qzw";
    {
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Index");
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(3);
        s.EndRecord();
        s.BeginRecord();
        w.AnsiText("ok");
        w.Double(5);
        w.Int32(0);
        s.EndRecord();
        s.BeginRecord();
        w.AnsiText("nan");
        w.Double(std::nan(""));
        w.Int32(1);
        s.EndRecord();
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TRecordStream s(*f, "Index");
    TSecIndexList index;
    EXPECT_EQ(index.LoadEntries(s), 2);  // the third record is not there
    EXPECT_TRUE(f->Corrupt());
    EXPECT_EQ(Stations(index), (std::vector<double>{5, -1e10}));
    EXPECT_EQ(index.idMax, 2);
}
