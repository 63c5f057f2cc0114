#include "grid/server.h"
#include "grid/server_replies.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

using namespace vialtro;
using namespace vialtro::gridtest;

namespace {

bool WaitUntil(const std::function<bool()>& done, int ms = 10000)
{
    for (int i = 0; i < ms / 5; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// A waiting item; with `keep` returned with a reference for the caller.
TGridServerTaskItem* WaitingItem(TGridServerClient* rec, uint8_t byte = 1, bool keep = false)
{
    TGridServerTaskItem* i = rec->DoNewItem(0, 0, 0);
    if (keep)
        i->AddRef();
    static_cast<TBytes*>(i->Input.get())->Bytes = {byte};
    i->Thaw();
    return i;
}

// Records the order in which items are processed; an input byte 0xEE fails.
std::mutex OrderLock;
std::vector<int32_t> Order;

class TRecordingWorker : public TDigestWorker {
public:
    using TDigestWorker::TDigestWorker;
    void Process() override
    {
        {
            std::lock_guard lock(OrderLock);
            Order.push_back(Item->Id);
        }
        if (!static_cast<TBytes*>(Item->Input.get())->Bytes.empty() &&
            static_cast<TBytes*>(Item->Input.get())->Bytes[0] == 0xEE)
            throw std::runtime_error("failing item");
        TDigestWorker::Process();
    }
};

}  // namespace

TEST(GridDispatch, PriorityThreeGetsAboutThreeDispatchesForEachOfPriorityOne)
{
    TGridServer server;
    UseBytes(server);
    TGridServerClient* a = server.NewClient();
    TGridServerClient* b = server.NewClient();
    a->Resume();
    b->Resume();
    for (int i = 0; i < 400; ++i) {
        WaitingItem(a);
        WaitingItem(b);
    }
    // Equal priorities take turns.
    std::vector<TGridServerClient*> turns;
    for (int i = 0; i < 4; ++i) {
        TGridServerTaskItem* it = server.NextClientItem();
        turns.push_back(it->Parent);
        it->Release();
    }
    EXPECT_EQ(turns, (std::vector<TGridServerClient*>{a, b, a, b}));
    a->SetPriority(3);
    int na = 0, nb = 0;
    for (int i = 0; i < 400; ++i) {
        TGridServerTaskItem* it = server.NextClientItem();
        (it->Parent == a ? na : nb)++;
        it->Release();
    }
    EXPECT_NEAR(double(na) / nb, 3.0, 0.1);
    // A resumed client joins at the smallest index, behind the others.
    TGridServerClient* c = server.NewClient();
    double smallest = std::min(a->Index, b->Index);
    c->Resume();
    EXPECT_EQ(c->Index, smallest);
    EXPECT_EQ(server.ClientQueue.Snapshot().back(), c);
    EXPECT_THROW(a->SetPriority(0), EGridException);
}

TEST(GridDispatch, BenchmarkItemsRunFirstAndSetThePerformance)
{
    Order.clear();
    TGridServer server;
    UseBytes(server);
    server.ClassWorker = [](TGridServer* p) { return new TRecordingWorker(p); };
    server.NewClassContext(1, [] { return new TBytes; });
    TGridServerClient* rec = server.NewClient();
    rec->Resume();
    TGridServerTaskItem* clientItem = WaitingItem(rec, 1, true);
    TGridServerContext* ctx = server.NewBenchContext(1);
    TGridServerTaskItem* bench = server.NewBenchItem();
    bench->Requires(ctx);
    static_cast<TBytes*>(bench->Input.get())->Bytes = {2};
    bench->Thaw();
    int32_t clientId = clientItem->Id, benchId = bench->Id;
    bench->Release();
    ctx->Release();
    EXPECT_THROW(server.NewBenchContext(2), EGridException);

    TGridServerWorker* w = server.NewWorker();
    server.Start();
    w->Start();
    w->Resume();
    ASSERT_TRUE(WaitUntil([&] { return clientItem->GetState() == TGridServerTaskItemState::sisCompleted; }));
    {
        std::lock_guard lock(OrderLock);
        EXPECT_EQ(Order, (std::vector<int32_t>{benchId, clientId}));
    }
    EXPECT_EQ(server.BenchCount, 1);
    EXPECT_GT(server.BenchTime, 0);
    EXPECT_DOUBLE_EQ(server.GetPerformance(), 1.0 / (server.BenchTime * 1440.0));
    clientItem->Release();
    server.Shutdown();
    EXPECT_EQ(server.Workers.Count(), 0);
}

TEST(GridDispatch, BenchmarkItemAbortedBeforeDispatchLeavesThePerformanceUnchanged)
{
    TGridServer server;
    UseBytes(server);
    TGridServerTaskItem* bench = server.NewBenchItem();
    bench->Thaw();
    bench->Release();
    server.AbortBenchmark();
    EXPECT_EQ(server.BenchCount, 0);
    EXPECT_EQ(server.BenchTime, 0);
    EXPECT_EQ(server.GetPerformance(), 0);
    EXPECT_EQ(server.BenchItems.Count(), 0);
}

TEST(GridWorkers, TheSixtyFifthLiveWorkerIsRefused)
{
    TGridServer server;
    for (int i = 0; i < 64; ++i)
        server.NewWorker();
    EXPECT_THROW(server.NewWorker(), EGridException);
    server.Shutdown();
    EXPECT_EQ(server.Workers.Count(), 0);
}

TEST(GridWorkers, AnItemWhoseProcessingFailsIsAbortedAndTheWorkerGoesOn)
{
    Order.clear();
    TGridServer server;
    UseBytes(server);
    server.ClassWorker = [](TGridServer* p) { return new TRecordingWorker(p); };
    TGridServerClient* rec = server.NewClient();
    rec->Resume();
    TGridServerTaskItem* bad = WaitingItem(rec, 0xEE, true);
    TGridServerTaskItem* good = WaitingItem(rec, 3, true);
    TGridServerWorker* w = server.NewWorker();
    server.Start();
    w->Start();
    w->Resume();
    ASSERT_TRUE(WaitUntil([&] { return good->GetState() == TGridServerTaskItemState::sisCompleted; }));
    EXPECT_EQ(bad->GetState(), TGridServerTaskItemState::sisAborted);
    EXPECT_EQ(rec->ItemsAborted, 1);
    EXPECT_EQ(rec->ItemsCompleted, 1);
    TGridNetServerWorkerDesc desc;
    desc.CopyFrom(*w);
    EXPECT_EQ(desc.ItemsProcessed, 2);
    bad->Release();
    good->Release();
    server.Shutdown();
}

namespace {

struct Host {
    TGridServer Server;
    explicit Host(int workers, int timeoutMs = 5000)
    {
        Server.ClientTimeoutMs = timeoutMs;
        StartHost(Server, workers);
    }
};

std::vector<uint8_t> Expected(const TItemPlan& it, TTestClient& c)
{
    std::vector<std::vector<uint8_t>> ctx;
    for (int32_t id : it.Contexts)
        ctx.push_back(c.ContextData[id].second);
    uint64_t d = Digest(it.Input, ctx);
    std::vector<uint8_t> out(8);
    std::memcpy(out.data(), &d, 8);
    return out;
}

}  // namespace

TEST(GridMainService, MissingContextsAreRequestedInTheItemsOrderAndGoodbyeIsAnswered)
{
    Host host(2);
    TTestClient client;
    client.ContextData[5] = {1, {5, 5}};
    client.ContextData[6] = {1, {6}};
    client.ContextData[7] = {1, {7, 7, 7}};
    client.Items.push_back({1, 2, 10, {5}, {1, 2, 3}});
    client.Items.push_back({1, 2, 11, {7, 5, 6}, {4}});
    client.SleepAnswers = 1;  // keeps the connection open while the record is taken
    std::thread t([&] { client.Run(host.Server.MainPort()); });
    std::vector<TGridServerClient*> records;
    ASSERT_TRUE(WaitUntil([&] { return host.Server.Clients.Count() == 1; }));
    host.Server.GetClients(records);
    t.join();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return host.Server.Clients.Count() == 0; }));
    EXPECT_EQ(records[0]->BytesReceived.load(), client.BytesSent);
    EXPECT_EQ(records[0]->BytesSent.load(), client.BytesReceived);
    EXPECT_EQ(records[0]->ItemsSent, 2);
    EXPECT_EQ(records[0]->ContextsReceived, 3);
    EXPECT_EQ(records[0]->Name, "test");
    records[0]->Release();
    EXPECT_EQ(client.ContextRequests, (std::vector<int32_t>{5, 7, 6}));
    ASSERT_EQ(client.Results.size(), 2u);
    for (const TResult& r : client.Results) {
        const TItemPlan& it = client.Items[r.Id == 10 ? 0 : 1];
        EXPECT_EQ(r.Output, Expected(it, client)) << r.Id;
        EXPECT_EQ(r.Group, 1);
        EXPECT_EQ(r.Task, 2);
    }
    EXPECT_TRUE(client.GotGoodbye);
    ASSERT_TRUE(WaitUntil([&] { return host.Server.Clients.Count() == 0; }));
    EXPECT_EQ(host.Server.ItemsCompleted, 2);
    EXPECT_EQ(host.Server.ItemsAborted, 0);
}

TEST(GridMainService, BadContextAnswersCloseTheConnectionAndAbortTheItems)
{
    struct Case {
        const char* What;
        int WrongAnswer;
        int32_t ClassId;
    } cases[] = {{"answer other than a context", 202, 1}, {"unknown context class", -1, 99}};
    for (const Case& c : cases) {
        Host host(1);
        TTestClient client;
        client.WrongContextAnswer = c.WrongAnswer;
        client.ContextData[5] = {c.ClassId, {1}};
        client.Items.push_back({0, 0, 1, {5}, {9}});
        client.Run(host.Server.MainPort());  // ends when the server closes
        EXPECT_TRUE(client.Results.empty()) << c.What;
        ASSERT_TRUE(WaitUntil([&] { return host.Server.Clients.Count() == 0; })) << c.What;
        EXPECT_EQ(host.Server.ItemsAborted, 1) << c.What;
        // The service still takes the next client.
        TTestClient next;
        next.ContextData[5] = {1, {1}};
        next.Items.push_back({0, 0, 2, {5}, {9}});
        next.Run(host.Server.MainPort());
        EXPECT_EQ(next.Results.size(), 1u) << c.What;
    }
}

TEST(GridMainService, PortInUseMovesToTheNextAndTheNextIsWhatDiscoveryReports)
{
    TNetTCPServer* holder = new TNetTCPServer;
    holder->Local = {NetLoopbackIP, 0};
    holder->Threaded = true;
    holder->Start();
    uint16_t taken = holder->Bound.Port;
    ASSERT_LT(taken, 65535);
    TGridServer server;
    server.ServiceMainStart(taken);
    EXPECT_GT(server.MainPort(), taken);
    server.ServiceBroadcastStart(0);
    uint16_t discovery = server.BroadcastPort();
    ASSERT_NE(discovery, 0);
    EXPECT_EQ(server.BroadcastDestination(), NetLoopbackIP);

    TNetUDPBase probe;
    probe.Local = {NetLoopbackIP, 0};
    probe.Bind();
    std::vector<uint8_t> big(1500, 2);
    probe.Connection.Send(NetLoopbackIP, discovery, big.data(), 1500);  // dropped, loop goes on
    TNetStream q;
    q.WriteByte(diServerQuery);
    q.WriteWord(probe.Bound.Port);
    probe.Connection.Send(NetLoopbackIP, discovery, q);
    TNetStream reply;
    int32_t ip;
    uint16_t port;
    probe.Sock.ClearWake();
    ASSERT_GT(probe.Connection.Receive(ip, port, reply), 0);
    EXPECT_EQ(reply.ReadByte(), diServerReply);
    EXPECT_EQ(reply.ReadWord(), server.MainPort());
    EXPECT_EQ(reply.ReadString(), server.Name);
    EXPECT_EQ(reply.ReadInteger(), 0);
    server.Shutdown();
    holder->Free();
}

TEST(GridMainService, ShutdownClosesConnectedClientsAndWaitsForThem)
{
    auto host = std::make_unique<Host>(1, 20000);
    std::atomic<int> ended{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&] {
            TTestClient c;
            c.SleepAnswers = 1 << 30;
            c.Run(host->Server.MainPort());
            ++ended;
        });
    ASSERT_TRUE(WaitUntil([&] { return host->Server.Clients.Count() == 2; }));
    host->Server.Shutdown();
    EXPECT_EQ(host->Server.Clients.Count(), 0);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ended.load(), 2);
    EXPECT_EQ(host->Server.GetState(), TGridServerState::sssTerminated);
}

TEST(GridMainService, AClientWithFourItemsInHandIsNotAskedForMore)
{
    auto host = std::make_unique<Host>(0, 20000);  // no workers: nothing comes back
    TTestClient client;
    client.ContextData[1] = {1, {1}};
    for (int i = 0; i < 10; ++i)
        client.Items.push_back({0, 0, i, {1}, {uint8_t(i)}});
    std::thread t([&] { client.Run(host->Server.MainPort()); });
    TGridServerClient* rec = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (rec = host->Server.UserGetClient(0)) != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { std::lock_guard l(rec->Critical); return rec->ItemsReceived == 4; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // several turns of the loop
    EXPECT_EQ(rec->Items.Count(), 4);
    {
        std::lock_guard l(rec->Critical);
        EXPECT_EQ(rec->ItemsReceived, 4);
    }
    rec->Release();
    host->Server.Shutdown();  // closes the connection; the client ends
    t.join();
    EXPECT_EQ(client.ItemRequests, 4);
    EXPECT_EQ(host->Server.ItemsAborted, 4);
}

namespace {

std::atomic<bool> HoldItem{false};
std::atomic<bool> ItemStarted{false};

class THoldingWorker : public TDigestWorker {
public:
    using TDigestWorker::TDigestWorker;
    void Process() override
    {
        ItemStarted = true;
        while (HoldItem)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TDigestWorker::Process();
    }
};

}  // namespace

TEST(GridWorkers, TerminatingAWorkerMidItemLetsTheItemFinishBeforeTheWorkerGoes)
{
    TGridServer server;
    UseBytes(server);
    server.ClassWorker = [](TGridServer* p) { return new THoldingWorker(p); };
    TGridServerClient* rec = server.NewClient();
    rec->Resume();
    HoldItem = true;
    ItemStarted = false;
    TGridServerTaskItem* item = WaitingItem(rec, 5, true);
    TGridServerWorker* w = server.NewWorker();
    server.Start();
    w->Start();
    w->Resume();
    ASSERT_TRUE(WaitUntil([&] { return ItemStarted.load(); }));
    w->Terminate();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server.Workers.Count(), 1);  // still running its item
    HoldItem = false;
    ASSERT_TRUE(WaitUntil([&] { return server.Workers.Count() == 0; }));
    EXPECT_EQ(item->GetState(), TGridServerTaskItemState::sisCompleted);
    EXPECT_EQ(rec->ItemsCompleted, 1);
    item->Release();
    server.Shutdown();
}
