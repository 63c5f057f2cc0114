/*
 * Feeds client messages to two decoders, one that rebuilds a model of groups, tasks, items and
 * servers and one that keeps a text log, and checks what each holds afterwards. Most tests build
 * messages by hand. The last one installs a sender in a live client, which stamps each message and
 * passes it to both decoders within the same call, so the model can be compared right after a
 * state change. Group and server announcements are decoded by hand there, ahead of the tasks and
 * items that refer to them.
 */
#include "grid/client.h"
#include "grid/client_decoders.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

class TModelDecoder : public TGridNetMsgClientDecoderModel {
public:
    TModelDecoder()
    {
        // Received datagrams are recorded under this service, and Datagrams() dereferences the
        // lookup unchecked, so the entry has to exist before either is used.
        auto b = std::make_unique<TGridNetServiceDesc>();
        b->Name = "broadcast";
        Model.Services.push_back(std::move(b));
    }
    size_t Datagrams() { return Model.GetService("broadcast")->Datagrams.size(); }
};

// Carries a server-side tag, which a client decoder has no case for. The empty bodies suffice
// because the message is handed over as an object and never streamed.
class TForeign : public TGridMsg {
public:
    TForeign() : TGridMsg(mtServerState) {}
    void Serialize(TNetStream&) const override {}
    void Deserialize(TNetStream&) override {}
};

std::unique_ptr<TGridMsgClientServerUpdate> Update(int32_t id, bool known)
{
    auto m = std::make_unique<TGridMsgClientServerUpdate>();
    m->Known = known;
    m->Peer = {MakeIP(10, 0, 0, 5), 90};
    m->Server.Id = id;
    m->Server.Name = "r" + std::to_string(id);
    m->Server.Peer = m->Peer;
    return m;
}

// Feeds a live client's messages to both decoders.
class TDecodingSender : public TGridMsgSender {
public:
    void SendMessage(std::unique_ptr<TGridMsg> msg) override
    {
        // The first message gets time 1. The message dies with this call, so the decoders must
        // copy whatever they keep.
        msg->Time = ++Clock;
        Model.DecodeMessage(*msg);
        Log.DecodeMessage(*msg);
    }
    double Clock = 0;
    TModelDecoder Model;
    class : public TGridNetMsgClientDecoderLog {
    public:
        using TGridNetMsgClientDecoderLog::Entries;
    } Log;
};

}  // namespace

TEST(GridClientDecoder, DatagramHistoryAndLogKeepSixteen)
{
    TModelDecoder d;
    // One more than the history holds: ports 6000 to 6016 go in, 6000 is dropped, and 6001 is then
    // the oldest.
    for (int i = 0; i < 17; ++i) {
        TGridMsgBroadcast b;
        b.Id = TGridNetDatagramId::diServerQuery;
        b.Peer = {NetBroadcastIP, static_cast<uint16_t>(6000 + i)};
        b.Time = i;
        d.DecodeMessage(b);
    }
    EXPECT_EQ(d.Datagrams(), 16u);
    EXPECT_EQ(d.Model.GetService("broadcast")->Datagrams.front()->Address.Port, 6001);

    TDecodingSender s;
    for (int i = 0; i < 17; ++i)
        s.SendMessage(std::make_unique<TGridMsgClientContextCreate>());
    ASSERT_EQ(s.Log.Entries.size(), 16u);
    // Times 1 to 17 were stamped and the entry of time 1 was dropped.
    EXPECT_EQ(s.Log.Entries.front().Time, 2);
    EXPECT_EQ(s.Log.Entries.back().Text, "Context 0 created");
}

TEST(GridClientDecoder, UpdateThenOfflineLeavesTwoDatagramsAndNoServer)
{
    TModelDecoder d;
    d.DecodeMessage(*Update(4, false));
    ASSERT_NE(d.Model.GetServer(4), nullptr);
    // The same id again updates the record in place, so there is still one server, yet the
    // datagram is recorded as well.
    d.DecodeMessage(*Update(4, true));
    EXPECT_EQ(d.Model.Servers.size(), 1u);
    TGridMsgClientServer off;
    off.Action = TGridMsgClientServerAction::saOffline;
    off.Id = 4;
    off.Known = true;
    d.DecodeMessage(off);
    EXPECT_EQ(d.Model.GetServer(4), nullptr);
    EXPECT_EQ(d.Datagrams(), 3u);
    // The offline message was given only an id, so the name and address in this text come from the
    // model's record, which must be read before it is removed.
    EXPECT_EQ(d.Model.GetService("broadcast")->Datagrams.back()->Text, "Server 4: r4 at 10.0.0.5:90 unregistered");
    // An offline for a server never registered, or an unknown one, removes nothing.
    d.DecodeMessage(*Update(5, false));
    off.Id = 9;
    d.DecodeMessage(off);
    off.Id = -1;
    off.Known = false;
    d.DecodeMessage(off);
    EXPECT_EQ(d.Model.Servers.size(), 1u);
}

TEST(GridClientDecoder, ForeignTagsAreRefusedAndUnknownObjectsChangeNothing)
{
    TModelDecoder d;
    try {
        d.DecodeMessage(TForeign());
        FAIL();
    } catch (const EGridException& e) {
        EXPECT_STREQ(e.what(), "Unknown message");
    }
    // Group 3, group 7 and server 12 were never announced; messages about them must neither throw
    // nor create an empty record.
    TGridMsgClientTask t;
    t.Action = TGridMsgClientTaskAction::taComplete;
    t.GroupId = 3;
    d.DecodeMessage(t);
    TGridMsgClientItem i;
    i.Action = TGridMsgClientItemAction::iaComplete;
    i.GroupId = 7;
    d.DecodeMessage(i);
    TGridMsgClientServer s;
    s.Action = TGridMsgClientServerAction::saConnected;
    s.Id = 12;
    d.DecodeMessage(s);
    EXPECT_TRUE(d.Model.Groups.empty());
    EXPECT_TRUE(d.Model.Servers.empty());
}

TEST(GridClientDecoder, LiveClientRunRebuildsItsModel)
{
    auto* sender = new TDecodingSender;
    // The test's own reference keeps the sender readable through the client's destruction at the
    // end of the inner block; the last line gives it back.
    sender->AddRef();
    {
        TGridClient client;
        client.SetMsgSender(sender);
        TGridClientTaskGroup* g = client.NewTaskGroup();
        // The node announces its groups; here the test does.
        TGridMsgClientGroupCreate create;
        create.Group.CopyFrom(*g);
        sender->Model.DecodeMessage(create);
        TGridClientTask* t = g->NewTask();
        TGridClientTask* other = g->NewTask();
        for (int n = 0; n < 3; ++n)
            t->NewItem()->Thaw();
        t->Close();
        t->Resume();
        g->Resume();
        TGridClientServer* s = client.NewServer();
        TGridMsgClientServerUpdate found;
        found.Server.CopyFrom(*s);
        sender->Model.DecodeMessage(found);

        TGridClientTaskItem* item = client.Schedule(s);
        // Schedule only picks the item; this transition marks it dispatched and sends the message
        // that puts it into the model.
        item->SetStateFrom(TGridClientTaskItemState::cisWaiting, TGridClientTaskItemState::cisDispatched, s->Id);
        const TGridMsgClientModel& m = sender->Model.Model;
        ASSERT_NE(m.GetItem(g->Id, t->Id, item->Id), nullptr);
        EXPECT_EQ(m.GetItem(g->Id, t->Id, item->Id)->State, uint8_t(TGridClientTaskItemState::cisDispatched));
        EXPECT_EQ(m.GetTask(g->Id, t->Id)->ItemCountTotal, 3);
        EXPECT_EQ(m.GetTask(g->Id, t->Id)->Logs[0].Entries.size(), 1u);
        EXPECT_EQ(m.Client.Logs.Entries.size(), 1u);
        EXPECT_EQ(m.GetGroup(g->Id)->Logs.Entries.size(), 1u);
        // Set before the transition, because the completion message carries the time that the
        // model adds to the client's total.
        item->CPUTime = 0.25;
        item->SetStateFrom(TGridClientTaskItemState::cisDispatched, TGridClientTaskItemState::cisCompleted);
        EXPECT_EQ(m.GetServer(s->Id)->ItemCount, 1);
        EXPECT_EQ(m.GetTask(g->Id, t->Id)->ItemCountCompleted, 1);
        EXPECT_EQ(m.Client.CPUTime, 0.25);
        EXPECT_EQ(sender->Log.Entries.back().Text, "Item 0.0.0 completed");
        // A completed or aborted task leaves its group; the group only changes state.
        other->Abort();
        EXPECT_EQ(m.GetTask(g->Id, other->Id), nullptr);
        EXPECT_NE(m.GetTask(g->Id, t->Id), nullptr);
        g->Abort();
        EXPECT_EQ(m.GetGroup(g->Id)->State, uint8_t(TGridClientTaskGroupState::cgsAborted));
        EXPECT_EQ(sender->Log.Entries.back().Text, "Group 0 aborted");
    }
    sender->Release();
}
