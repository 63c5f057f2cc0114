#include "grid/common.h"
#include "grid/thread_log.h"
#include "grid/utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace vialtro;

TEST(GridTicks, HoursMinutesSecondsAndFourDigitsOfFraction)
{
    const int64_t f = PerformanceFrequency;
    EXPECT_EQ(FormatTicks(3661 * f + f / 2, 4), "1:01:01.5000");
    EXPECT_EQ(FormatTicks(7 * f + 42 * (f / 1000), 4), "0:00:07.0420");
    EXPECT_EQ(FormatTicks(59 * f, 0), "0:00:59");
}

namespace {

struct Window : TThreadLogWindow {
    std::vector<TThreadLogEntry*> Got;
    void Notify(TThreadLogEntry* e) override { Got.push_back(e); }
    void ReleaseAll()
    {
        for (auto* e : Got)
            e->Release();
        Got.clear();
    }
};

}  // namespace

TEST(GridThreadLog, EachWindowHoldsItsOwnReferenceUntilItHasShownTheLine)
{
    auto* log = new TThreadLog;
    log->AddRef();
    Window w1, w2, never;
    log->AddHandle(&w1);
    log->AddHandle(&w2);
    log->RemoveHandle(&never);  // not registered: nothing changes
    log->Add("first");
    ASSERT_EQ(w1.Got.size(), 1u);
    ASSERT_EQ(w2.Got.size(), 1u);
    TThreadLogEntry* e = log->GetEntry(0);
    EXPECT_EQ(e->RefCount(), 3);
    EXPECT_NE(e->Text.find(" first"), std::string::npos);
    EXPECT_EQ(e->Text.rfind("0:00:0", 0), 0u);
    log->RemoveHandle(&w1);
    log->Add("second");
    EXPECT_EQ(w1.Got.size(), 1u);
    EXPECT_EQ(w2.Got.size(), 2u);
    w1.ReleaseAll();
    EXPECT_EQ(e->RefCount(), 2);

    auto file = std::filesystem::temp_directory_path() / "grid_thread_log_test.txt";
    ASSERT_TRUE(log->SaveToFile(file.string()));
    std::ifstream in(file);
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    EXPECT_NE(l1.find("first"), std::string::npos);
    EXPECT_NE(l2.find("second"), std::string::npos);
    std::filesystem::remove(file);
    log->Release();  // the entries live on in the window's hands
    EXPECT_EQ(e->RefCount(), 1);
    w2.ReleaseAll();
}

TEST(GridUtils, ByteSizesDurationsAndDatedNames)
{
    struct {
        int64_t N;
        const char* Text;
    } sizes[] = {{0, "0 bytes"}, {1, "1 byte"}, {1023, "1023 bytes"}, {1024, "1.0 KB"},
                 {1048575, "1024.0 KB"}, {1048576, "1.0 MB"}};
    for (const auto& c : sizes)
        EXPECT_EQ(FormatByteSize(c.N), c.Text);
    EXPECT_EQ(FormatDuration(0, 0, 5, 42), "5s 042ms");
    EXPECT_EQ(FormatDuration(1, 2, 0, 0), "1h 02m");
    EXPECT_EQ(FormatDuration(0, 3, 7, 0), "3m 07s");
    // 2 days, 1 h 2 min: the days are not shown.
    EXPECT_EQ(FormatDuration(2.0 + (62.0 / 1440.0)), "1h 02m");
    TDateTime t = 45291.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;  // 2023-12-31 13:05:09
    EXPECT_EQ(FormatLogTime(t), "Dec 31 13:05:09");
    EXPECT_EQ(FormatDatedName(17, t), "Dec 31 2023 13-05-09 (17)");
}

TEST(GridValueLog, KeepsTheNewestCapacityValuesAndRangesOutsideTheEntriesAreEmpty)
{
    TGridNetLogReal log(256);
    for (int i = 0; i < 257; ++i)
        log.AddAt(1000 + i, i);
    ASSERT_EQ(log.Entries.size(), 256u);
    EXPECT_EQ(log.Entries.front().Value, 1);
    int32_t a, b;
    EXPECT_FALSE(log.GetRange(0, 500, a, b));        // before all entries
    EXPECT_FALSE(log.GetRange(5000, 6000, a, b));    // after all entries
    ASSERT_TRUE(log.GetRange(1010, 1020, a, b));
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 19);
    double lo, hi;
    ASSERT_TRUE(log.GetExtremes(lo, hi));
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 256);
    log.GetExtremes(5, 4, lo, hi);
    EXPECT_GT(lo, hi);
    TGridNetLogReal empty(4);
    EXPECT_FALSE(empty.GetExtremes(lo, hi));
    TGridNetLogReal spaced(8);
    spaced.MinInterval = 100;
    spaced.AddAt(0, 1);
    spaced.AddAt(50, 2);
    spaced.AddAt(150, 3);
    EXPECT_EQ(spaced.Entries.size(), 2u);
}

TEST(GridCommand, TheThirtyThirdArgumentIsRefusedAndTheEarlierOnesStay)
{
    TGridNetCommandScript script;  // no parser: no positions
    TGridNetCommand* c = script.Add(cmWorkerCreate);
    for (int i = 0; i < 32; ++i)
        c->AddInteger(i);
    try {
        c->AddString("x");
        FAIL();
    } catch (const EGridException& e) {
        EXPECT_STREQ(e.what(), "Cannot add any more arguments");
    }
    EXPECT_EQ(c->ArgCount, 32);
    EXPECT_EQ(c->Args[31].AsInteger, 31);
    EXPECT_EQ(c->Args[0].LineCol, -1);
    EXPECT_EQ(c->Args[0].LineIndex, -1);
    EXPECT_STREQ(GridNetCommandArgTagName(TGridNetCommandArgTag::atRaw), "raw");
    EXPECT_FALSE(GridNetCommandPermission(cmHelp).NeedsLogin);
    EXPECT_TRUE(GridNetCommandPermission(cmTaskCreate).NeedsLogin);
    EXPECT_FALSE(GridNetCommandPermission(cmTaskCreate).NeedsPrivilege);
    EXPECT_TRUE(GridNetCommandPermission(cmWorkerCreate).NeedsPrivilege);
    EXPECT_EQ(int(cmWorkerQuery), 69);
}

TEST(GridIdBroker, TwoThreadsAskingAtOnceGetEveryIdOnce)
{
    TGridIdBroker broker;
    std::vector<int32_t> a, b;
    std::thread t1([&] { for (int i = 0; i < 5000; ++i) a.push_back(broker.NextId()); });
    std::thread t2([&] { for (int i = 0; i < 5000; ++i) b.push_back(broker.NextId()); });
    t1.join();
    t2.join();
    std::set<int32_t> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(all.size(), 10000u);
    EXPECT_EQ(*all.begin(), 0);
    EXPECT_EQ(*all.rbegin(), 9999);
}

namespace {

struct SelfRemoving : TRefCounted {
    TGridThreadList<SelfRemoving>* List;
    int* Destroyed;
    ~SelfRemoving() override
    {
        List->Remove(this);
        ++*Destroyed;
    }
};

}  // namespace

TEST(GridThreadList, ReleasingItemsThatRemoveThemselvesNeitherDeadlocksNorLeaves)
{
    int destroyed = 0;
    {
        TGridThreadList<SelfRemoving> list(TGridThreadListDestroy::ldReleaseObjects);
        for (int i = 0; i < 10; ++i) {
            auto* s = new SelfRemoving;
            s->List = &list;
            s->Destroyed = &destroyed;
            s->AddRef();
            list.Add(s);
        }
    }
    EXPECT_EQ(destroyed, 10);
    TGridThreadQueue<int> q(TGridThreadListDestroy::ldDoNothing);
    int x = 1, y = 2;
    q.Push(&x);
    q.Push(&y);
    EXPECT_EQ(q.Pop(), &x);
    EXPECT_EQ(q.Pop(), &y);
    EXPECT_EQ(q.Pop(), nullptr);
}
