/*
 * Checks the binary form of the messages and models that the grid's visualisers exchange.
 * EntryRoundTrip wraps a message in an entry, writes it, reads it into a new entry and requires
 * that no byte is left over; most message tests go through it. Other tests build broken entries by
 * hand to see that reading fails without leaving a half-read message behind. The model tests fill
 * models, compute totals, copy them and send them through a state message, looking things up again
 * by id.
 */
#include "grid/client_visualiser.h"
#include "grid/server_visualiser.h"
#include "grid/common.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vialtro;

namespace {

// Writes an entry around the message and reads it back.
std::unique_ptr<TGridNetMsgEntry> EntryRoundTrip(std::unique_ptr<TGridMsg> msg, int updates, TNetStream* out = nullptr)
{
    TGridNetMsgEntry e;
    // The fractions .5 and .25 are exact in binary, so the times can be compared with plain
    // equality after the trip.
    e.Created = 46000.5;
    msg->Time = 46000.25;
    e.Content = std::move(msg);
    for (int i = 0; i < updates; ++i) {
        auto u = std::make_unique<TGridNetMsgEntryUpdate>();
        u->Address = {MakeIP(10, 0, 0, i + 1), static_cast<uint16_t>(95 + i)};
        u->TimeLast = 46000 + i;
        u->BytesSent = 100 * i;
        e.Updates.push_back(std::move(u));
    }
    TNetStream s;
    e.Serialize(s);
    if (out)
        out->WriteBuffer(s.Memory(), static_cast<int32_t>(s.DataSize()));
    s.SetPosition(0);
    auto back = std::make_unique<TGridNetMsgEntry>();
    back->Deserialize(s);
    // A reader that takes fewer bytes than were written would pass field checks but spoil whatever
    // follows in the same stream.
    EXPECT_EQ(s.Position(), s.Size());
    return back;
}

}  // namespace

TEST(GridVisualiserEntry, EveryBuiltTagReadsBackAsItsClassWithItsUpdates)
{
    for (int tag = 0; tag < GridMsgTagCount; ++tag) {
        auto msg = GridMsgCreate(static_cast<uint8_t>(tag));
        ASSERT_NE(msg, nullptr) << tag;
        EXPECT_EQ(msg->Tag, tag);
        // The remainder varies the updates between 0 and 3 over the tags: tag 7 gets 3 of them,
        // with ports 95, 96 and 97 and 0, 100 and 200 bytes sent.
        auto back = EntryRoundTrip(std::move(msg), tag % 4);
        ASSERT_NE(back->Content, nullptr);
        EXPECT_EQ(back->Content->Tag, tag);
        EXPECT_EQ(back->Content->Time, 46000.25);
        EXPECT_EQ(back->Created, 46000.5);
        ASSERT_EQ(back->Updates.size(), static_cast<size_t>(tag % 4));
        for (size_t i = 0; i < back->Updates.size(); ++i) {
            EXPECT_EQ(back->Updates[i]->Address.Port, 95 + i);
            EXPECT_EQ(back->Updates[i]->BytesSent, int32_t(100 * i));
        }
    }
}

TEST(GridVisualiserEntry, ThreeUpdatesEndWithTheirCountAndFiftyFourBytes)
{
    for (int updates : {0, 3}) {
        TNetStream written;
        // Without updates the entry has 22 bytes, with three it has 22 + 54 = 76.
        EntryRoundTrip(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caResumed), updates, &written);
        // Created, tag, time, one action byte, the count, the updates.
        EXPECT_EQ(written.DataSize(), 8 + 1 + 8 + 1 + 4 + 18 * updates);
        int32_t count;
        // The count follows 8 + 1 + 8 + 1 = 18 bytes. Offset 18 is not a multiple of 4, so the
        // value is copied out and not read through an int32_t pointer.
        std::memcpy(&count, written.Memory() + 18, 4);
        EXPECT_EQ(count, updates);
    }
}

TEST(GridVisualiserEntry, UnknownTagsAndCutEntriesAreRefusedWhole)
{
    // The bytes around the tag are well formed, so the tag alone causes the refusal. It raises
    // EGridException, while an entry that is too short raises EReadError.
    for (uint8_t tag : {uint8_t(28), uint8_t(100), uint8_t(255)}) {
        TNetStream s;
        s.WriteDouble(1);
        s.WriteByte(tag);
        s.WriteDouble(2);
        s.WriteInteger(0);
        s.SetPosition(0);
        TGridNetMsgEntry e;
        EXPECT_THROW(e.Deserialize(s), EGridException) << int(tag);
        EXPECT_EQ(e.Content, nullptr);
    }
    TNetStream written;
    auto msg = std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStarted, "main", 4000);
    EntryRoundTrip(std::move(msg), 2, &written);
    // A cut at 5 falls inside the creation time. A cut one byte before the end falls in the last
    // update, when the message itself has already been read, and Content must still be null then.
    // Deserialize may therefore not leave the message in the entry before the updates are
    // complete.
    for (int64_t cut : {int64_t(5), written.DataSize() - 1}) {
        TNetStream s;
        s.WriteBuffer(written.Memory(), static_cast<int32_t>(cut));
        s.SetPosition(0);
        TGridNetMsgEntry e;
        EXPECT_THROW(e.Deserialize(s), EReadError) << cut;
        EXPECT_EQ(e.Content, nullptr);
    }
    // An update count larger than the bytes left is refused before anything is made.
    TNetStream s;
    s.WriteDouble(1);
    s.WriteByte(mtClient);
    s.WriteDouble(2);
    s.WriteByte(0);
    // At 18 bytes each, 2^30 updates need 19327352832 bytes. In signed 32-bit arithmetic that
    // product would wrap to a negative number and look smaller than the bytes left, so the
    // comparison needs a wider type or a division.
    s.WriteInteger(1 << 30);
    s.SetPosition(0);
    TGridNetMsgEntry e;
    EXPECT_THROW(e.Deserialize(s), EReadError);
}

TEST(GridVisualiserMessages, FieldsReadBackAsWritten)
{
    auto stop = std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStopped, "broadcast", 0);
    auto back = EntryRoundTrip(std::move(stop), 0);
    // The cast tests the class that was created from the tag; a null result means that the tag led
    // to another type.
    auto* service = dynamic_cast<TGridMsgService*>(back->Content.get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->ServiceName, "broadcast");
    EXPECT_EQ(service->ServicePort, 0);
    EXPECT_EQ(service->Action, TGridMsgServiceAction::vaStopped);

    auto task = std::make_unique<TGridMsgClientTask>();
    task->Action = TGridMsgClientTaskAction::taBindServers;
    task->Id = 4;
    task->GroupId = 2;
    task->Priority = 1.5;
    task->BoundServers = {7, 8, 9};
    // Assigning to back destroys the previous entry, and with it the message that service points
    // to. Each typed pointer is good only until the next assignment.
    back = EntryRoundTrip(std::move(task), 0);
    auto* t = dynamic_cast<TGridMsgClientTask*>(back->Content.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->BoundServers, (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(t->Priority, 1.5);
    EXPECT_EQ(t->GroupId, 2);

    auto update = std::make_unique<TGridMsgClientServerUpdate>();
    update->Id = TGridNetDatagramId::diServerReply;
    update->Known = true;
    update->Peer = {MakeIP(10, 0, 0, 5), 90};
    update->Server.Name = "r1";
    TNetStream body;
    update->Serialize(body);
    // The datagram id is the first byte of the body, and diServerReply is written as 3.
    EXPECT_EQ(body.Memory()[0], 3);
    back = EntryRoundTrip(std::move(update), 0);
    auto* u = dynamic_cast<TGridMsgClientServerUpdate*>(back->Content.get());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Id, TGridNetDatagramId::diServerReply);
    EXPECT_EQ(u->Server.Name, "r1");
    EXPECT_EQ(u->Peer.Port, 90);

    auto query = std::make_unique<TGridMsgSessionQuery>();
    query->SessionId = 3;
    TNetStream q;
    query->Serialize(q);
    // With no query lines the body has its smallest size, 12 bytes. The lines are added after this
    // measurement.
    EXPECT_EQ(q.DataSize(), 4 + 4 + 4);
    query->QueryText = {"task create", "close"};
    back = EntryRoundTrip(std::move(query), 0);
    // The number of lines is part of the body, so both come back as separate strings.
    EXPECT_EQ(dynamic_cast<TGridMsgSessionQuery*>(back->Content.get())->QueryText.size(), 2u);
}

TEST(GridVisualiserMessages, ItemChangeBodyIsNinetyThreeBytesForEveryAction)
{
    for (int a = 0; a <= 4; ++a) {
        TGridMsgClientItem m;
        m.Action = static_cast<TGridMsgClientItemAction>(a);
        m.ServerId = 2;
        m.ItemCPUWork = 0.5;
        TNetStream s;
        m.Serialize(s);
        EXPECT_EQ(s.DataSize(), TGridMsgClientItem::BodyBytes);
        // The constant and the literal are both checked: the constant ties the size to the code,
        // and the literal fails if the constant and the written form change together.
        EXPECT_EQ(s.DataSize(), 93);
        s.SetPosition(0);
        TGridMsgClientItem r;
        r.Deserialize(s);
        EXPECT_EQ(r.ServerId, 2);
        EXPECT_EQ(r.ItemCPUWork, 0.5);
        EXPECT_EQ(static_cast<int>(r.Action), a);
    }
}

TEST(GridVisualiserModel, LookupsTotalsAndDeepCopy)
{
    TGridMsgClientModel m;
    // An empty model answers a lookup with null and gives totals of zero.
    EXPECT_EQ(m.GetItem(5, 0, 0), nullptr);
    m.CalculateServerStatistics();
    EXPECT_EQ(m.TotalWorkers, 0);
    EXPECT_EQ(m.TotalPerformance, 0);
    for (int i = 0; i < 2; ++i) {
        auto s = std::make_unique<TGridNetClientServerDesc>();
        s->Id = i;
        s->Workers = 2 + i;
        s->Performance = 10;
        s->ItemCount = 5;
        s->CPUWork = 1;
        m.Servers.push_back(std::move(s));
    }
    m.CalculateServerStatistics();
    EXPECT_EQ(m.TotalWorkers, 5);
    // Performance is weighted by the number of workers: 2 * 10 + 3 * 10 = 50. The item counts are
    // simply added, 5 + 5 = 10.
    EXPECT_EQ(m.TotalPerformance, 50);
    EXPECT_EQ(m.TotalItemCount, 10);
    auto g = std::make_unique<TGridNetGroupDesc>();
    g->Id = 1;
    auto t = std::make_unique<TGridNetTaskDesc>();
    t->Id = 3;
    auto item = std::make_unique<TGridNetClientItemDesc>();
    item->Id = 6;
    t->Items.push_back(std::move(item));
    g->Tasks.push_back(std::move(t));
    m.Groups.push_back(std::move(g));
    auto service = std::make_unique<TGridNetServiceDesc>();
    service->Name = "main";
    m.Services.push_back(std::move(service));
    // The arguments are the ids of group, task and item, not positions: group 1 is at index 0
    // here.
    EXPECT_NE(m.GetItem(1, 3, 6), nullptr);
    EXPECT_EQ(m.GetItem(1, 4, 6), nullptr);
    // An index lookup that finds nothing returns the size of the list, here 1, and not -1. A
    // caller has to compare with the size before using it.
    EXPECT_EQ(m.GetGroupIndex(9), 1);
    // Service names are compared with regard to case.
    EXPECT_EQ(m.GetService("Main"), nullptr);
    EXPECT_NE(m.GetService("main"), nullptr);

    TGridMsgClientModel copy;
    copy.CopyFrom(m);
    // Emptying the source destroys its groups, tasks and items, so the next lookup succeeds only
    // if the copy has objects of its own.
    m.Groups.clear();
    ASSERT_NE(copy.GetItem(1, 3, 6), nullptr);
    EXPECT_EQ(copy.TotalWorkers, 5);
    TGridMsgClientState state;
    state.Model.CopyFrom(copy);
    TNetStream s;
    state.Serialize(s);
    s.SetPosition(0);
    TGridMsgClientState read;
    read.Deserialize(s);
    EXPECT_NE(read.Model.GetItem(1, 3, 6), nullptr);
    EXPECT_NE(read.Model.GetService("main"), nullptr);
    EXPECT_EQ(read.Model.Servers.size(), 2u);
}

TEST(GridVisualiserModel, TotalsOfServersWithHugeReportedCountsDoNotOverflow)
{
    // The counts come from the servers' messages: two servers that report
    // the largest counts still sum.
    TGridMsgClientModel m;
    // After two servers the running sum is 4294967294, beyond 32 bits. The third brings it back to
    // 2147483646, so it is the sum on the way, and not the result, that needs 64 bits.
    for (int32_t count : {INT32_MAX, INT32_MAX, INT32_MIN}) {
        auto s = std::make_unique<TGridNetClientServerDesc>();
        s->Workers = count;
        s->ItemCount = count;
        s->Performance = 2;
        m.Servers.push_back(std::move(s));
    }
    m.CalculateServerStatistics();
    EXPECT_EQ(m.TotalWorkers, int64_t{INT32_MAX} * 2 + INT32_MIN);
    EXPECT_EQ(m.TotalItemCount, int64_t{INT32_MAX} * 2 + INT32_MIN);
    EXPECT_EQ(m.TotalPerformance, 2.0 * (2.0 * INT32_MAX + INT32_MIN));
}

TEST(GridVisualiserServerMessages, WorkerAndClientTransactionsHaveTheirSizes)
{
    TGridMsgServerWorkerTransaction idle;
    idle.Performance = 4;
    idle.ServiceTime = 0.5;
    TNetStream s;
    idle.Serialize(s);
    // Both item slots are written in full even when neither is valid, so the size is fixed: 20 + 2
    // * 33 = 86 bytes.
    EXPECT_EQ(s.DataSize(), 4 + 8 + 8 + 2 * TGridMsgServerWorkerItemDesc::Bytes);
    EXPECT_EQ(TGridMsgServerWorkerItemDesc::Bytes, 33);
    s.SetPosition(0);
    TGridMsgServerWorkerTransaction back;
    back.Deserialize(s);
    EXPECT_FALSE(back.Completed.Valid);
    EXPECT_FALSE(back.Dispatched.Valid);
    EXPECT_EQ(back.Performance, 4);
    // An empty slot comes back with client -1, which cannot be mistaken for a client with id 0.
    EXPECT_EQ(back.Completed.ClientId, -1);

    TGridMsgServerClientTransaction t;
    t.Id = 2;
    t.AddSentItem(9);
    TNetStream c;
    t.Serialize(c);
    int32_t counts[3];
    // Three counted lists follow the first 12 bytes. The first count is at 12 and its single entry
    // at 16, so the next counts are at 20 and 24, and the body ends at 28.
    std::memcpy(&counts[0], c.Memory() + 12, 4);
    std::memcpy(&counts[1], c.Memory() + 20, 4);
    std::memcpy(&counts[2], c.Memory() + 24, 4);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(c.DataSize(), 28);
}

TEST(GridVisualiserServerModel, CopyReplacesWorkersAndStateReadsBack)
{
    TGridMsgServerModel a, b;
    for (int i = 0; i < 3; ++i) {
        auto w = std::make_unique<TGridNetServerWorkerDesc>();
        w->Id = i;
        a.Workers.push_back(std::move(w));
    }
    auto c = std::make_unique<TGridNetServerClientDesc>();
    c->Id = 5;
    c->Name = "client";
    a.Clients.push_back(std::move(c));
    // b starts with a worker of its own and is copied into twice. A copy that added instead of
    // replacing would end with 1 + 3 + 3 = 7 workers.
    b.Workers.push_back(std::make_unique<TGridNetServerWorkerDesc>());
    b.CopyFrom(a);
    b.CopyFrom(a);
    EXPECT_EQ(b.Workers.size(), 3u);
    // As with groups, a missing worker gives the size of the list.
    EXPECT_EQ(b.GetWorkerIndex(7), 3);
    ASSERT_NE(b.GetClient(5), nullptr);
    TGridMsgServerState state;
    state.Model.CopyFrom(a);
    TNetStream s;
    state.Serialize(s);
    s.SetPosition(0);
    TGridMsgServerState back;
    back.Deserialize(s);
    EXPECT_EQ(back.Model.Workers.size(), 3u);
    EXPECT_EQ(back.Model.GetClient(5)->Name, "client");
    EXPECT_EQ(s.Position(), s.Size());
}
