/*
 * Sends reply messages through a stream and back to check their byte layout, the class chosen for
 * a tag, and which fields survive. RoundTrip serializes a reply, rewinds, lets TGridNetReply::Read
 * build a new object from the bytes, and insists that none are left over. The other tests cover
 * the estimate arithmetic with its zero cases, a refused list count, and descriptions that
 * CopyFrom fills from live client objects.
 */
#include "grid/client.h"
#include "grid/client_replies.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

std::unique_ptr<TGridNetReply> RoundTrip(const TGridNetReply& r, TNetStream* written = nullptr)
{
    TNetStream s;
    r.Serialize(s);
    // The copy into written is taken before the rewind and lets a test check the exact length of
    // the message.
    if (written)
        written->WriteBuffer(s.Memory(), static_cast<int32_t>(s.DataSize()));
    s.SetPosition(0);
    auto back = TGridNetReply::Read(s);
    EXPECT_EQ(s.Position(), s.Size()) << r.ToText() << " left bytes unread";
    return back;
}

}  // namespace

TEST(GridClientEstimates, FourOfTenDoneGivesRatesAndRemainders)
{
    // Four items took 0.004 of CPU time, so one takes 0.001, all ten 0.01 and the six left 0.006.
    // Work goes the same way: 8 / 4 = 2 per item and 6 * 2 = 12 to go.
    TGridNetTaskDesc t;
    t.ItemCountCompleted = 4;
    t.ItemCountTotal = 10;
    t.CPUTime = 0.004;
    t.CPUWork = 8;
    t.Created = 100;
    t.LastRetired = 100.002;
    TGridTaskEstimates e;
    CalcGridTaskEstimates(e, t);
    EXPECT_DOUBLE_EQ(e.Progress, 0.4);
    EXPECT_DOUBLE_EQ(e.CPUTimePerItem, 0.001);
    EXPECT_DOUBLE_EQ(e.CPUTimeTotal, 0.01);
    EXPECT_DOUBLE_EQ(e.CPUTimeRemaining, 0.006);
    EXPECT_DOUBLE_EQ(e.CPUWorkPerItem, 2);
    EXPECT_DOUBLE_EQ(e.CPUWorkRemaining, 12);
    // Elapsed time is (100.002 - 100) / 4 = 0.0005 per item; the subtraction loses digits in a
    // double, hence the tolerance.
    EXPECT_NEAR(e.TimePerItem, 0.0005, 1e-9);
    EXPECT_NEAR(e.TimeRemaining, 0.003, 1e-9);
    // Nothing done, and nothing at all: every value 0, no division by 0.
    for (int32_t total : {10, 0}) {
        // e still holds the first results, so the zeros also show that a call overwrites these
        // nine values.
        t.ItemCountCompleted = 0;
        t.ItemCountTotal = total;
        CalcGridTaskEstimates(e, t);
        for (double v : {e.Progress, e.CPUTimePerItem, e.CPUTimeTotal, e.CPUTimeRemaining, e.CPUWorkPerItem,
                         e.CPUWorkTotal, e.CPUWorkRemaining, e.TimePerItem, e.TimeRemaining})
            EXPECT_EQ(v, 0) << "total " << total;
    }
}

TEST(GridClientReplies, GroupReadBackKeepsTasksNameAndBindingButNotItsCounts)
{
    TGridNetReplyGroupQuery r;
    r.Group.Id = 3;
    r.Group.Name = "anna";
    r.Group.ItemCountCompleted = 5;
    r.Group.ItemCountTotal = 9;
    r.Group.BoundServers = {1, 4};
    auto task = std::make_unique<TGridNetTaskDesc>();
    task->Id = 2;
    task->ItemCountTotal = 9;
    auto item = std::make_unique<TGridNetClientItemDesc>();
    item->Id = 7;
    item->Contexts.push_back(std::make_unique<TGridNetClientContextDesc>());
    item->Contexts.back()->Id = 11;
    task->Items.push_back(std::move(item));
    r.Group.Tasks.push_back(std::move(task));
    auto back = RoundTrip(r);
    auto* g = dynamic_cast<TGridNetReplyGroupQuery*>(back.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Group.Name, "anna");
    EXPECT_EQ(g->Group.BoundServers, (std::vector<int32_t>{1, 4}));
    // The group's 5 and 9 do not come back, so the reader sees 0, while the task's own total of 9
    // does arrive.
    EXPECT_EQ(g->Group.ItemCountCompleted, 0);
    EXPECT_EQ(g->Group.ItemCountTotal, 0);
    ASSERT_NE(g->Group.GetTask(2), nullptr);
    EXPECT_EQ(g->Group.GetTask(2)->ItemCountTotal, 9);
    ASSERT_NE(g->Group.GetTask(2)->GetItem(7), nullptr);
    EXPECT_EQ(g->Group.GetTask(2)->GetItem(7)->Contexts.at(0)->Id, 11);
    // RemoveTask returns -1 for an id no task has; task 2 stood first, and its removal returns 0.
    EXPECT_EQ(g->Group.RemoveTask(9), -1);
    EXPECT_EQ(g->Group.RemoveTask(2), 0);
    EXPECT_TRUE(g->Group.Tasks.empty());
}

TEST(GridClientReplies, FileReplyCarriesItsBytesToTheEndAndAWideName)
{
    TGridNetReplyFileGet r;
    // Twelve characters, one UTF-16 unit each, which makes 1 + 4 + 24 = 29 bytes with the tag and
    // the count.
    r.FileName = "Βίντεο_€.avi";
    TNetStream written;
    auto back = RoundTrip(r, &written);
    auto* f = dynamic_cast<TGridNetReplyFileGet*>(back.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FileName, r.FileName);
    // An empty file adds no bytes, not even a length, as the data simply runs to the end of the
    // message.
    EXPECT_EQ(f->FileData->DataSize(), 0);
    // Tag, then only the name: a count and UTF-16 units.
    EXPECT_EQ(written.DataSize(), 1 + 4 + 2 * 12);
    const uint8_t bytes[] = {0, 1, 2, 255};
    r.FileData->WriteBuffer(bytes, 4);
    // This frees the earlier reply, so f must be taken again from the new one.
    back = RoundTrip(r);
    f = dynamic_cast<TGridNetReplyFileGet*>(back.get());
    ASSERT_EQ(f->FileData->DataSize(), 4);
    EXPECT_EQ(f->FileData->Memory()[3], 255);
}

TEST(GridClientReplies, EveryClientTagReadsBackAsItsClass)
{
    TNetStream empty;
    TGridNetReplyWorkServers ws;
    ws.BoundServers = {2, 5};
    TNetStream written;
    auto back = RoundTrip(ws, &written);
    // The last 8 bytes are the two server ids, 2 and 5, at four bytes each.
    EXPECT_EQ(written.DataSize(), 1 + 4 + 4 + 8);
    EXPECT_EQ(dynamic_cast<TGridNetReplyWorkServers*>(back.get())->BoundServers, ws.BoundServers);
    // Indexed by tag - 100, so the order must follow the tags: 111 is Tasks, 114 is WorkServers.
    const char* texts[] = {"ClientQuery", "ClientServerQuery", "FileGet", "Files", "GroupQuery", "Groups",
                           "Images", "Servers", "TaskItems", "TaskCreate", "TaskQuery", "Tasks", "Users",
                           "UserQuery", "WorkServers"};
    for (int tag = 100; tag <= 114; ++tag) {
        TGridNetReplyClass cls = GridClientReplyClass(static_cast<uint8_t>(tag));
        ASSERT_NE(cls, nullptr) << tag;
        auto r = cls();
        EXPECT_EQ(r->Tag, tag);
        EXPECT_EQ(r->ToText(), texts[tag - 100]);
        auto again = RoundTrip(*r);
        ASSERT_NE(again, nullptr) << tag;
        EXPECT_EQ(again->Tag, tag);
    }
    EXPECT_EQ(GridClientReplyClass(115), nullptr);
}

TEST(GridClientReplies, ListCountsBeyondTheMessageAreRefused)
{
    TNetStream s;
    // Tag 111 is the Tasks list; the message claims 2^30 entries and ends right after the count.
    s.WriteByte(111);
    s.WriteInteger(1 << 30);
    s.SetPosition(0);
    EXPECT_THROW(TGridNetReply::Read(s), EStreamError);
}

TEST(GridClientReplies, DescriptionsCopyTheLiveObjects)
{
    TGridClient client;
    client.NewClassContext(1, [] { return nullptr; });
    TGridClientTaskGroup* g = client.NewTaskGroup();
    g->Name = "nikos";
    g->BindServer(3);
    TGridClientTask* t = g->NewTask();
    TGridClientTaskItem* i = t->NewItem();
    TGridClientContext* c = client.NewContext(1);
    i->Requires(c);
    i->Thaw();
    t->Resume();
    g->Resume();
    TGridClientServer* s = client.NewServer();
    s->Peer = {MakeIP(10, 0, 0, 5), 90};
    s->Workers = 2;
    s->Performance = 3;

    TGridNetGroupDesc gd;
    gd.CopyFrom(*g);
    EXPECT_EQ(gd.Name, "nikos");
    EXPECT_EQ(gd.State, static_cast<uint8_t>(TGridClientTaskGroupState::cgsRunning));
    EXPECT_EQ(gd.BoundServers, (std::vector<int32_t>{3}));
    EXPECT_EQ(gd.ItemCountTotal, 1);
    TGridNetTaskDesc td;
    td.CopyFrom(*t);
    EXPECT_EQ(td.Index, 0);
    EXPECT_EQ(td.ItemCountTotal, 1);
    TGridNetClientItemDesc id;
    id.CopyFrom(*i);
    EXPECT_EQ(id.State, static_cast<uint8_t>(TGridClientTaskItemState::cisWaiting));
    ASSERT_EQ(id.Contexts.size(), 1u);
    EXPECT_EQ(id.Contexts[0]->ClassId, 1);
    TGridNetClientServerDesc sd;
    sd.CopyFrom(*s);
    EXPECT_TRUE(sd.Known);
    EXPECT_EQ(sd.Peer.Port, 90);
    TGridNetClientDesc cd;
    cd.CopyFrom(client);
    // Two workers of performance 3 make 2 * 3 = 6.
    EXPECT_EQ(cd.Performance, 6);
    EXPECT_EQ(cd.Logs.MinInterval, 500);
    client.DeleteContext(c);
}
