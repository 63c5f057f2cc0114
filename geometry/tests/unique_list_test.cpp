#include "geometry/unique_list.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using namespace vialtro;

namespace {

struct IntItem : TKeyItem {
    int32_t V;
    explicit IntItem(int32_t v) : V(v) { Key = &V; }
};
struct RealItem : TKeyItem {
    double V;
    explicit RealItem(double v) : V(v) { Key = &V; }
};
struct TextItem : TKeyItem {
    std::string V;
    explicit TextItem(std::string v) : V(std::move(v)) { Key = &V; }
};
struct RootItem : TRootKeyId {
    double V;
    explicit RootItem(double v) : V(v) { Key = &V; }
};
struct SUItem : TSUKeyItem {
    int32_t U;
    double S;
    SUItem(int32_t u, double s) : U(u), S(s)
    {
        uKey = &U;
        sKey = &S;
    }
};

double RealAt(const TObjectListOf<TKeyItem>& list, int32_t i) { return KeyReal(list.GetItem(i)->Key); }

// A stored item class of the catalogue, with an id and a name as its
// record.
struct FamilyItem : TKeyItem {
    int32_t Code = 0;
    std::string Name;
    explicit FamilyItem(const void* owner) : TKeyItem(owner) { Key = &Code; }
    std::string_view ClassName() const override { return "TFamilyItem"; }
    bool LoadFromStream(TStream& St) override
    {
        const int32_t length = StreamReadRecord(St);
        if (length < 0)
            return false;
        TFieldReader r(St, length);
        Code = r.Int32();
        Name = r.AnsiText();
        StreamEndRecord(St);
        return true;
    }
    void SaveToStream(TStream& St) const override
    {
        TFieldWriter w(St);
        StreamBeginRecord(St);
        w.Int32(Code);
        w.AnsiText(Name);
        StreamEndRecord(St);
    }
};

struct JoinItem : TSUKeyItem {
    int32_t Road = 0;
    double Order = 0;
    JoinItem()
    {
        uKey = &Road;
        sKey = &Order;
    }
    std::string_view ClassName() const override { return "TDiatJoinOrderItem"; }
    bool LoadFromStream(TStream& St) override
    {
        const int32_t length = StreamReadRecord(St);
        if (length < 0)
            return false;
        TFieldReader r(St, length);
        Road = r.Int32();
        Order = r.Double();
        StreamEndRecord(St);
        return true;
    }
    void SaveToStream(TStream& St) const override
    {
        TFieldWriter w(St);
        StreamBeginRecord(St);
        w.Int32(Road);
        w.Double(Order);
        StreamEndRecord(St);
    }
};

std::string BlockBytes(const std::filesystem::path& path, const char* name)
{
    auto container = TKesFile::CreateRead(path);
    TBlockStream b(*container, name);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

template <class Write>
std::filesystem::path WriteBlock(const std::filesystem::path& folder, const char* name, Write&& write)
{
    const auto path = folder / (std::string(name) + ".qzw");
    auto container = TKesFile::Rewrite(path);
    TRecordStream s = TRecordStream::CreateNew(*container, name);
    write(s);
    s.Close();
    container->Close();
    return path;
}

}  // namespace

TEST(KeyedLists, RealSortedListPutsAnEqualKeyAfterTheOnesItEquals)
{
    TSortedList list(ktReal);
    list.Add(std::make_unique<RealItem>(2.0));
    list.Add(std::make_unique<RealItem>(1.0));
    EXPECT_EQ(list.Add(std::make_unique<RealItem>(1.000004)), 1);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(RealAt(list, 0), 1.0);
    EXPECT_EQ(RealAt(list, 1), 1.000004);
    EXPECT_EQ(RealAt(list, 2), 2.0);
    // The index argument is not looked at.
    EXPECT_EQ(list.Insert(0, new RealItem(5.0)), 3);
    // Replacing past the end does nothing; inside it replaces, unsorted.
    TKeyItem* past = new RealItem(0.5);
    list.SetItem(list.Count(), past);
    EXPECT_EQ(list.Count(), 4);
    delete past;
    list.SetItem(0, new RealItem(9.0));
    EXPECT_EQ(RealAt(list, 0), 9.0);
}

TEST(KeyedLists, UniqueRealListRefusesKeysWithinItsTolerance)
{
    TUniqueList list(ktReal);
    EXPECT_EQ(list.Add(std::make_unique<RealItem>(3.0)), 0);
    auto near = std::make_unique<RealItem>(3.000009);
    EXPECT_EQ(list.Insert(-1, near.get()), -1);  // the caller keeps it
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Add(std::make_unique<RealItem>(3.00002)), 1);
    EXPECT_EQ(list.Insert(0, new RealItem(7.0)), 0);
    EXPECT_EQ(list.Insert(10, new RealItem(8.0)), 3);
    EXPECT_EQ(list.KeyExist(3.000005), 1);
    EXPECT_EQ(list.KeyExist(4.0), -1);
    EXPECT_EQ(list.GetItem(4), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_THROW(list.Delete(4), EListIndexError);
    list.Delete(0);
    EXPECT_EQ(list.KeyExist(3.0), 0);
}

TEST(KeyedLists, IntegerAndTextKeys)
{
    TUniqueList ints(ktInteger);
    EXPECT_EQ(ints.Add(std::make_unique<IntItem>(4)), 0);
    EXPECT_EQ(ints.Add(std::make_unique<IntItem>(4)), -1);
    EXPECT_EQ(ints.Add(std::make_unique<IntItem>(-4)), 1);
    EXPECT_EQ(ints.KeyExist(-4), 1);

    TUniqueList texts(ktString);
    EXPECT_EQ(texts.Add(std::make_unique<TextItem>("Άξονας")), 0);
    EXPECT_EQ(texts.Add(std::make_unique<TextItem>("άξονας")), 1);  // case counts
    EXPECT_EQ(texts.Add(std::make_unique<TextItem>("Άξονας")), -1);
    EXPECT_EQ(texts.KeyExist("άξονας"), 1);
    EXPECT_EQ(texts.KeyExist("ΑΞΟΝΑΣ"), -1);

    // Texts sort in the collation, not by their bytes: "b" before "Γ" and
    // "a" before "B" whatever the process locale.
    TSortedList sorted(ktString);
    for (const char* t : {"Γ", "b", "B", "a"})
        sorted.Add(std::make_unique<TextItem>(t));
    std::vector<std::string> order;
    for (const TKeyItem* item : sorted)
        order.emplace_back(KeyString(item->Key));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "B", "Γ"}));
    EXPECT_LT(CompareKeyText("Α", "Β"), 0);
    EXPECT_NE(CompareKeyText("a", "A"), 0);
}

TEST(KeyedLists, RootUniqueListNumbersItsItems)
{
    TRootUniqueList none(ktNone);
    auto* a = new RootItem(1.0);
    auto* b = new RootItem(1.0);
    EXPECT_EQ(none.Add(a), 0);
    EXPECT_EQ(none.Add(b), 1);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(none.KeyExist(1.0), -1);

    TRootUniqueList reals(ktReal);
    EXPECT_EQ(reals.Add(std::make_unique<RootItem>(1.0)), 0);
    EXPECT_EQ(reals.Add(std::make_unique<RootItem>(1.0)), -1);
    EXPECT_EQ(reals.Insert(0, new RootItem(2.0)), 0);
    EXPECT_EQ(reals.GetItem(0)->id, 1);
    EXPECT_EQ(reals.KeyExist(1.0), 1);
    reals.Clear();
    EXPECT_EQ(reals.IdMax(), 0);

    // Loaded with stored ids 4, 9 and 2; then 3, 9 and 4.
    for (const auto& ids : {std::vector<int32_t>{4, 9, 2}, std::vector<int32_t>{3, 9, 4}}) {
        TRootUniqueList loaded(ktNone);
        for (int32_t id : ids) {
            auto* item = new RootItem(0);
            loaded.Add(item);
            item->id = id;
        }
        loaded.FixIdMaxAfterLoad();
        EXPECT_EQ(loaded.IdMax(), 10);
    }
    TRootUniqueList empty(ktNone);
    empty.FixIdMaxAfterLoad();
    EXPECT_EQ(empty.IdMax(), 0);
}

TEST(KeyedLists, RootSortedListSortsUnsortedInsertionsStably)
{
    TRootSortedList list(ktReal);
    RootItem* first = nullptr;
    for (double v : {5.0, 1.0, 3.0, 1.000001, 2.0}) {
        auto* item = new RootItem(v);
        if (!first && v == 1.0)
            first = item;
        list.UnsortedInsert(-1, item);
    }
    EXPECT_EQ(KeyReal(list.GetItem(0)->Key), 5.0);
    list.myBubbleSort();
    std::vector<double> keys;
    for (const TRootKeyId* item : list)
        keys.push_back(KeyReal(item->Key));
    EXPECT_EQ(keys, (std::vector<double>{1.0, 1.000001, 2.0, 3.0, 5.0}));
    EXPECT_EQ(list.GetItem(0), first);
    EXPECT_EQ(list.Insert(-1, new RootItem(2.5)), 3);
    EXPECT_EQ(list.UnsortedInsert(0, new RootItem(9.0)), 0);
}

TEST(KeyedLists, SUListUniqueAndSortedByDifferentKeys)
{
    TSUList list;
    list.UniqueKey = suKey::kInteger;
    list.SortKey = suKey::kReal;
    EXPECT_EQ(list.Add(std::make_unique<SUItem>(1, 3.0)), 0);
    EXPECT_EQ(list.Add(std::make_unique<SUItem>(2, 1.0)), 0);
    EXPECT_EQ(list.Add(std::make_unique<SUItem>(1, 2.0)), -1);
    EXPECT_EQ(list.Add(std::make_unique<SUItem>(3, 2.0)), 1);
    EXPECT_EQ(list.sKeyExist(3.0), 2);
    EXPECT_EQ(list.uKeyExist(2), 0);
    EXPECT_EQ(list.uKeyExist(2.0), -1);  // not the list's kind
    EXPECT_EQ(list.sKeyExist(3), -1);

    // Without a sort key, Insert at an index takes a taken unique key, and
    // uKeyExist answers the highest position.
    TSUList plain;
    plain.UniqueKey = suKey::kInteger;
    plain.Add(std::make_unique<SUItem>(7, 0));
    plain.Add(std::make_unique<SUItem>(8, 0));
    EXPECT_EQ(plain.Insert(1, new SUItem(7, 0)), 1);
    EXPECT_EQ(plain.uKeyExist(7), 1);
    SUItem refused(7, 0);
    EXPECT_EQ(plain.Insert(5, &refused), -1);  // out of range: as Add
    EXPECT_EQ(plain.Extract(-1), nullptr);
}

TEST(KeyedLists, SUListWithoutToleranceComparesRealsRelatively)
{
    struct RealSU : TSUKeyItem {
        double V;
        explicit RealSU(double v) : V(v) { uKey = &V; }
    };
    TSUList list(true);
    EXPECT_EQ(list.myEpsilon, 0);
    list.UniqueKey = suKey::kReal;
    list.Add(std::make_unique<RealSU>(1e6));
    EXPECT_EQ(list.uKeyExist(1e6 + 1e-7), 0);
    EXPECT_EQ(list.uKeyExist(1e6 + 1e-5), -1);
    EXPECT_EQ(list.Add(std::make_unique<RealSU>(1e6 + 1e-7)), -1);
}

TEST(KeyedLists, NotOwningListsLeaveTheirItems)
{
    RealItem kept(1.0);
    {
        TUniqueList list(false, ktReal);
        list.Add(&kept);
        list.Delete(0);
        list.Add(&kept);
    }
    EXPECT_EQ(kept.V, 1.0);
}

TEST(KeyedLists, EmptyListsWriteTheirClassNames)
{
    vialtro::testing::TempFolder folder;
    const auto unique = WriteBlock(folder.Path, "Unique", [](TRecordStream& s) { TUniqueList(ktReal).SaveToStream(s, "TFamilyItem"); });
    const auto su = WriteBlock(folder.Path, "SU", [](TRecordStream& s) { TSUList().SaveToStream(s); });
    // A record of 4 + 8 + 4 + 4 bytes and no name; one of 4 + 4 + 8 + 4 + 4
    // and one blank.
    std::string expectUnique = BlockBytes(unique, "Unique");
    ASSERT_EQ(expectUnique.size(), 4u + 20u);
    EXPECT_EQ(expectUnique.substr(20), std::string(4, '\0'));
    std::string expectSU = BlockBytes(su, "SU");
    ASSERT_EQ(expectSU.size(), 4u + 25u);
    EXPECT_EQ(expectSU.substr(24), std::string("\x01\0\0\0 ", 5));
}

TEST(KeyedLists, StoredListsReadBackTheirItems)
{
    RegisterKeyItemClass("TFamilyItem", [](const void* owner) { return std::make_unique<FamilyItem>(owner); });
    RegisterSUKeyItemClass("TDiatJoinOrderItem", [] { return std::make_unique<JoinItem>(); });
    vialtro::testing::TempFolder folder;
    const auto path = WriteBlock(folder.Path, "Lists", [](TRecordStream& s) {
        TUniqueList families(ktInteger);
        for (int32_t code : {3, 1, 2}) {
            auto f = std::make_unique<FamilyItem>(nullptr);
            f->Code = code;
            f->Name = "Εκσκαφή " + std::to_string(code);
            families.Add(std::move(f));
        }
        families.SaveToStream(s, "");
        TSUList joins;
        joins.UniqueKey = suKey::kInteger;
        joins.SortKey = suKey::kReal;
        for (int32_t road : {5, 6}) {
            auto j = std::make_unique<JoinItem>();
            j->Road = road;
            j->Order = 10 - road;
            joins.Add(std::move(j));
        }
        joins.SaveToStream(s);
        // A list of a class nobody reads, then an integer after it.
        struct Other : TKeyItem {
            std::string_view ClassName() const override { return "TSomethingElse"; }
        };
        TUniqueList other(ktInteger);
        other.Add(std::make_unique<Other>());
        other.SaveToStream(s, "");
        const int32_t tail = 77;
        s.Write(&tail, 4);
    });
    auto container = TKesFile::CreateRead(path);
    TRecordStream s(*container, "Lists");
    int owner = 0;
    TUniqueList families(ktReal);
    families.Add(std::make_unique<FamilyItem>(nullptr));  // a stored code 0 would meet it
    ASSERT_TRUE(families.LoadFromStream(s, "TFamilyItem", &owner));
    EXPECT_EQ(families.KeyType(), ktInteger);
    ASSERT_EQ(families.Count(), 4);
    const auto* f = static_cast<const FamilyItem*>(families.GetItem(1));
    EXPECT_EQ(f->Code, 3);
    EXPECT_EQ(f->Name, "Εκσκαφή 3");
    EXPECT_EQ(f->Owner, &owner);

    TSUList joins;
    ASSERT_TRUE(joins.LoadFromStream(s));
    EXPECT_EQ(joins.UniqueKey, suKey::kInteger);
    EXPECT_EQ(joins.SortKey, suKey::kReal);
    ASSERT_EQ(joins.Count(), 2);
    EXPECT_EQ(static_cast<const JoinItem*>(joins.GetItem(0))->Road, 6);

    TUniqueList other(ktInteger);
    ASSERT_TRUE(other.LoadFromStream(s, "", nullptr));
    EXPECT_EQ(other.Count(), 0);
}

TEST(KeyedLists, DamagedListRecordsKeepTheListSound)
{
    RegisterKeyItemClass("TFamilyItem", [](const void* owner) { return std::make_unique<FamilyItem>(owner); });
    vialtro::testing::TempFolder folder;
    // A tolerance that is not a number and a count far past the records
    // that follow; then a record cut to its key type.
    const auto path = WriteBlock(folder.Path, "Bad", [](TRecordStream& s) {
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(ktInteger);
        w.Double(std::numeric_limits<double>::quiet_NaN());
        w.Int32(1000000);
        w.AnsiText("TFamilyItem");
        s.EndRecord();
        FamilyItem one(nullptr);
        one.Code = 4;
        one.SaveToStream(s);
    });
    auto container = TKesFile::CreateRead(path);
    TRecordStream s(*container, "Bad");
    TUniqueList list(ktInteger);
    EXPECT_FALSE(list.LoadFromStream(s, "", nullptr));
    EXPECT_EQ(list.myEpsilon, DefaultKeyEpsilon);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(KeyInteger(list.GetItem(0)->Key), 4);
}

TEST(KeyedLists, UniqueListInsertFindDeleteAndStableSort)
{
    struct RankedItem : TKeyItem {
        int32_t V;
        int32_t Rank;
        RankedItem(int32_t v, int32_t rank) : V(v), Rank(rank) { Key = &V; }
    };
    const auto valueAt = [](const TUniqueList& list, int32_t i) {
        return static_cast<RankedItem*>(list.GetItem(i))->V;
    };
    TUniqueList list(ktInteger);
    EXPECT_EQ(list.Add(std::make_unique<RankedItem>(5, 2)), 0);
    auto seven = std::make_unique<RankedItem>(7, 1);
    EXPECT_EQ(list.Insert(0, seven.get()), 0);
    (void)seven.release();
    auto three = std::make_unique<RankedItem>(3, 2);
    EXPECT_EQ(list.Insert(9, three.get()), 2);
    (void)three.release();
    RankedItem again(5, 0);
    EXPECT_EQ(list.Insert(1, &again), -1);
    EXPECT_EQ(list.KeyExist(5), 1);
    EXPECT_EQ(list.KeyExist(4), -1);
    list.Sort([](const TKeyItem& a, const TKeyItem& b) {
        return static_cast<const RankedItem&>(a).Rank < static_cast<const RankedItem&>(b).Rank;
    });
    // Equal ranks keep their order.
    EXPECT_EQ(valueAt(list, 0), 7);
    EXPECT_EQ(valueAt(list, 1), 5);
    EXPECT_EQ(valueAt(list, 2), 3);
    list.Delete(1);
    EXPECT_THROW(list.Delete(5), EListIndexError);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.KeyExist(3), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.KeyType(), ktInteger);
}

TEST(KeyedLists, ListHeaderReadsBackAndMendsItsCountAndTolerance)
{
    vialtro::testing::TempFolder folder;
    const auto path = WriteBlock(folder.Path, "Header", [](TRecordStream& s) {
        WriteKeyListHeader(s, ktReal, 0.25, 3, "TFamilyItem");
        WriteKeyListHeader(s, ktInteger, std::numeric_limits<double>::quiet_NaN(), -4, "");
    });
    auto container = TKesFile::CreateRead(path);
    TRecordStream s(*container, "Header");
    RKeyListHeader h;
    ASSERT_TRUE(ReadKeyListHeader(s, h));
    EXPECT_EQ(h.KeyType, ktReal);
    EXPECT_EQ(h.Epsilon, 0.25);
    EXPECT_EQ(h.Count, 3);
    EXPECT_EQ(h.ClassName, "TFamilyItem");
    EXPECT_TRUE(h.Complete);
    ASSERT_TRUE(ReadKeyListHeader(s, h));
    EXPECT_EQ(h.Epsilon, DefaultKeyEpsilon);
    EXPECT_EQ(h.Count, 0);
    EXPECT_EQ(h.ClassName, "");
    EXPECT_FALSE(ReadKeyListHeader(s, h));
}
