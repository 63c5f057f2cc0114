#include "grid/client.h"
#include "grid/client_msg_sender.h"
#include "grid/msg_receiver.h"
#include "grid/server_msg_sender.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace vialtro;

namespace {

// Waits for a condition, at most 20 s; false when it never held.
template <class F>
bool WaitFor(F done)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A window of this process: it keeps what it was sent.
class TWindow : public TGridNetMsgListener {
public:
    void Deliver(TGridNetMsgEntry* entry) override
    {
        std::lock_guard l(Lock);
        if (auto* m = dynamic_cast<TGridMsgServiceClient*>(entry->Content.get()))
            Links.push_back({m->Action, m->Connection.TimeIdle, m->Connection.TimeDuration});
        if (auto* m = dynamic_cast<TGridMsgService*>(entry->Content.get()))
            Ports.push_back(m->ServicePort);
        ++Count;
        entry->Release();
    }
    struct TLink {
        TGridMsgServiceClientAction Action;
        double Idle, Duration;
    };
    std::mutex Lock;
    std::vector<TLink> Links;
    std::vector<uint16_t> Ports;
    int Count = 0;
};

struct TNode {
    TNode()
    {
        Log->AddRef();
        Sender->SetLog(Log);
        Sender->AddHandle(&Window);
    }
    ~TNode()
    {
        Sender->RemoveHandle(&Window);
        Sender->ServiceRemoteStop();
        Log->Release();
    }
    bool Logged(const std::string& text)
    {
        for (int32_t i = 0; i < Log->Count(); ++i)
            if (Log->GetEntry(i)->Text.find(text) != std::string::npos)
                return true;
        return false;
    }
    TGridClient Client;
    TThreadLog* Log = new TThreadLog;
    TRef<TGridNetClientMsgSender> Sender{new TGridNetClientMsgSender(Client)};
    TWindow Window;
};

// What a receiver has decoded so far, read under its lock.
int32_t SentTo(TGridNetMsgReceiver& r, size_t connection)
{
    std::lock_guard l(r.Critical);
    TGridNetServiceDesc* s = r.Model().GetService("visualizer");
    return s && connection < s->Connections.size() ? s->Connections[connection]->BytesSent : -1;
}

size_t Links(TGridNetMsgReceiver& r)
{
    std::lock_guard l(r.Critical);
    TGridNetServiceDesc* s = r.Model().GetService("visualizer");
    return s ? s->Connections.size() : 0;
}

}  // namespace

TEST(GridVisualiserService, TwoRemoteVisualisersEachGetTheEntryPlusThirtySixBytes)
{
    TNode node;
    node.Sender->ServiceRemoteStart(0);
    const TNetAddress at{NetLoopbackIP, node.Sender->RemotePort()};
    TRef<TGridNetMsgReceiver> a(new TGridNetMsgReceiver(0)), b(new TGridNetMsgReceiver(0));
    std::atomic<int> aCount{0};
    a->OnMessage = [&](TGridNetMsgReceiver*) { ++aCount; };
    a->Connect(at);
    b->Connect(at);
    ASSERT_EQ(a->GetState(), TGridNetMsgState::msConnected);
    ASSERT_EQ(b->GetState(), TGridNetMsgState::msConnected);
    // a saw its own connection and then b's.
    ASSERT_TRUE(WaitFor([&] { return Links(*a.get()) == 2; }));
    const int32_t before0 = SentTo(*a.get(), 0), before1 = SentTo(*a.get(), 1);
    const int seen = aCount;

    auto msg = std::make_unique<TGridMsgBroadcast>();
    msg->Peer = {0x0A000005, 90};
    TGridNetMsgEntry plain;
    plain.Content = std::make_unique<TGridMsgBroadcast>();
    TNetStream measure;
    plain.Serialize(measure);
    const int32_t size = static_cast<int32_t>(measure.DataSize());
    const int32_t total = node.Sender->BytesSent;
    node.Sender->SendMessage(std::move(msg));
    ASSERT_TRUE(WaitFor([&] { return aCount > seen; }));
    EXPECT_EQ(SentTo(*a.get(), 0), before0 + size + 36);
    EXPECT_EQ(SentTo(*a.get(), 1), before1 + size + 36);
    EXPECT_EQ(node.Sender->BytesSent, total + 2 * (size + 36));
    {
        // The receiver's model follows the node: the datagram is in its history.
        std::lock_guard l(a->Critical);
        EXPECT_EQ(a->Model().GetService("broadcast")->Datagrams.size(), 1u);
        EXPECT_EQ(a->Log().back().Text, "Sent ServerOnline to 10.0.0.5:90");
    }
    a->Disconnect();
    EXPECT_EQ(a->GetState(), TGridNetMsgState::msReady);
    b->Disconnect();
    EXPECT_EQ(b->GetState(), TGridNetMsgState::msReady);
    ASSERT_TRUE(WaitFor([&] { return node.Sender->RemoteCount() == 0; }));
    std::lock_guard l(node.Window.Lock);
    ASSERT_EQ(node.Window.Links.size(), 4u);
    // a had entries after it attached: idle for less than it was attached.
    EXPECT_EQ(node.Window.Links[2].Action, TGridMsgServiceClientAction::scDisconnected);
    EXPECT_LT(node.Window.Links[2].Idle, node.Window.Links[2].Duration);
}

TEST(GridVisualiserService, WrongSignatureGetsNoAnswerAndWrongVersionGetsOneAndFails)
{
    TNode node;
    node.Sender->ServiceRemoteStart(0);
    const TNetAddress at{NetLoopbackIP, node.Sender->RemotePort()};
    TRef<TGridNetMsgReceiver> wrong(new TGridNetMsgReceiver(0));
    // A client node's visualiser speaking to a server node, as it were.
    wrong->Signature = GridVisualiserSignature(1);
    wrong->Connect(at);
    EXPECT_EQ(wrong->GetState(), TGridNetMsgState::msFailed);
    EXPECT_TRUE(node.Logged("failed (signature not recognized)"));

    TRef<TGridNetMsgReceiver> later(new TGridNetMsgReceiver(0));
    later->Version = 2;
    later->Connect(at);
    EXPECT_EQ(later->GetState(), TGridNetMsgState::msFailed);
    EXPECT_TRUE(node.Logged("failed (version unsupported)"));
    EXPECT_EQ(node.Sender->RemoteCount(), 0);
    std::lock_guard l(node.Window.Lock);
    EXPECT_TRUE(node.Window.Links.empty());
}

TEST(GridVisualiserService, TakenPortMovesToTheNextAndStoppingReportsPortZero)
{
    TNode first, second;
    first.Sender->ServiceRemoteStart(0);
    const uint16_t taken = first.Sender->RemotePort();
    second.Sender->ServiceRemoteStart(taken);
    const uint16_t moved = second.Sender->RemotePort();
    EXPECT_GT(moved, taken);
    second.Sender->ServiceRemoteStop();
    std::lock_guard l(second.Window.Lock);
    ASSERT_EQ(second.Window.Ports.size(), 2u);
    EXPECT_EQ(second.Window.Ports[0], moved);
    EXPECT_EQ(second.Window.Ports[1], 0);
    std::lock_guard m(second.Sender->Critical);
    EXPECT_FALSE(second.Sender->Model().GetService("visualizer")->Running);
    EXPECT_EQ(second.Sender->Model().GetService("visualizer")->Port, 0);
}

TEST(GridVisualiserService, AVisualiserThatStopsReadingIsDroppedWithoutHoldingUpTheNode)
{
    TNode node;
    node.Sender->RemoteQueueLimit = 4;
    node.Sender->RemoteTimeoutMs = 500;
    node.Sender->ServiceRemoteStart(0);
    // Hands over its handshake, then never reads.
    TNetTCPClient stuck;
    stuck.Peer = {NetLoopbackIP, node.Sender->RemotePort()};
    // The test's thread talks on it: no reading step of its own.
    stuck.OnConnect = [](TNetTCPBase* b) { b->RejectConnection = true; };
    stuck.Connect();
    stuck.Connection.SendString(GridVisualiserSignature(0));
    stuck.Connection.SendInteger(1);
    ASSERT_EQ(stuck.Connection.ReceiveInteger(), 0);
    ASSERT_TRUE(WaitFor([&] { return node.Sender->RemoteCount() == 1; }));
    for (int i = 0; i < 64; ++i) {
        auto m = std::make_unique<TGridMsgSessionReply>();
        m->ReplyText.assign(256 * 1024, 'x');
        node.Sender->SendMessage(std::move(m));
    }
    ASSERT_TRUE(WaitFor([&] { return node.Sender->RemoteCount() == 0; }));
    std::lock_guard l(node.Window.Lock);
    EXPECT_GE(node.Window.Count, 64);
    ASSERT_EQ(node.Window.Links.size(), 2u);
    EXPECT_EQ(node.Window.Links[1].Action, TGridMsgServiceClientAction::scDisconnected);
}

TEST(GridVisualiserService, NothingListeningFailsTheConnect)
{
    // A port that was free a moment ago.
    uint16_t port;
    {
        TNode node;
        node.Sender->ServiceRemoteStart(0);
        port = node.Sender->RemotePort();
    }
    TRef<TGridNetMsgReceiver> r(new TGridNetMsgReceiver(0));
    EXPECT_THROW(r->Connect({NetLoopbackIP, port}), ENetException);
    EXPECT_EQ(r->GetState(), TGridNetMsgState::msFailed);
}

// A server host at work reports every step: its own model and a remote
// visualiser's both end with the workers having done every item.
TEST(GridVisualiserService, AServerHostsWorkIsFollowedByItsModelAndARemoteVisualiser)
{
    constexpr int Items = 12;
    TGridServer host;
    host.Name = "seen";
    TRef<TGridNetServerMsgSender> sender(new TGridNetServerMsgSender(host));
    host.SetMsgSender(sender.get());
    sender->ServiceRemoteStart(0);
    TRef<TGridNetMsgReceiver> visualiser(new TGridNetMsgReceiver(1));
    visualiser->Connect({NetLoopbackIP, sender->RemotePort()});
    ASSERT_EQ(visualiser->GetState(), TGridNetMsgState::msConnected);
    gridtest::StartHost(host, 2);
    {
        TGridClient client;
        client.ClassInput = [] { return new gridtest::TBytes; };
        client.ClassOutput = [] { return new gridtest::TBytes; };
        TGridClientTaskGroup* g = client.NewTaskGroup();
        TGridClientTask* t = g->NewTask();
        for (int i = 0; i < Items; ++i) {
            TGridClientTaskItem* item = t->NewItem();
            static_cast<gridtest::TBytes*>(item->Input.get())->Bytes = {static_cast<uint8_t>(i)};
            item->Thaw();
        }
        t->Close();
        t->Resume();
        g->Resume();
        TGridClientServer* s = client.NewServer();
        s->Peer = {NetLoopbackIP, host.MainPort()};
        s->Connect();
        ASSERT_TRUE(WaitFor([&] { return t->GetState() == TGridClientTaskState::ctsCompleted; }));
        auto processed = [](const TGridMsgServerModel& m) {
            int32_t n = 0;
            for (const auto& w : m.Workers)
                n += w->ItemsProcessed;
            return n;
        };
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard l(sender->Critical);
            return processed(sender->Model()) == Items;
        }));
        {
            std::lock_guard l(sender->Critical);
            const TGridMsgServerModel& m = sender->Model();
            EXPECT_EQ(m.Workers.size(), 2u);
            ASSERT_EQ(m.Clients.size(), 1u);
            EXPECT_EQ(m.Clients[0]->ItemsReceived, Items);
            EXPECT_EQ(m.Clients[0]->ItemsCompleted, Items);
            EXPECT_TRUE(m.GetService("main")->Running);
            EXPECT_EQ(m.GetService("main")->Connections.size(), 1u);
        }
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard l(visualiser->Critical);
            return processed(static_cast<TGridMsgServerModel&>(visualiser->Model())) == Items;
        }));
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard l(sender->Critical);
            return sender->Model().Clients[0]->ItemsSent == Items;
        }));
        client.Shutdown();
    }
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard l(sender->Critical);
        return sender->Model().Clients.empty() && sender->Model().GetService("main")->Connections.empty();
    }));
    host.Shutdown();
    visualiser->Disconnect();
    std::lock_guard l(sender->Critical);
    EXPECT_TRUE(sender->Model().Workers.empty());
}
