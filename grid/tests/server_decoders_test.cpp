#include "grid/client_visualiser.h"
#include "grid/server.h"
#include "grid/server_decoders.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

struct TDecoders {
    struct TLog : TGridNetMsgServerDecoderLog {
        using TGridNetMsgServerDecoderLog::Entries;
    };
    void Decode(TGridMsg& m, double time = 1)
    {
        m.Time = time;
        Model.DecodeMessage(m);
        Log.DecodeMessage(m);
    }
    TGridMsgServerModel& M() { return Model.Model; }
    std::string Last() const { return Log.Entries.empty() ? "" : Log.Entries.back().Text; }
    TGridNetMsgServerDecoderModel Model;
    TLog Log;
};

std::unique_ptr<TGridMsgServerClient> ClientMsg(TGridMsgServerClientAction a, int32_t id)
{
    auto m = std::make_unique<TGridMsgServerClient>();
    m->Action = a;
    m->Id = id;
    m->Address = {NetLoopbackIP, 4000};
    m->Name = "c";
    m->TimeEst = 5;
    return m;
}

std::unique_ptr<TGridMsgServerWorker> WorkerMsg(TGridMsgServerWorkerAction a, int32_t id)
{
    auto m = std::make_unique<TGridMsgServerWorker>();
    m->Action = a;
    m->Id = id;
    return m;
}

}  // namespace

TEST(GridServerDecoders, ClientsAndWorkersComeAndGoWithTheirLogLines)
{
    TDecoders d;
    using CA = TGridMsgServerClientAction;
    using WA = TGridMsgServerWorkerAction;
    d.Decode(*ClientMsg(CA::caConnected, 3));
    ASSERT_NE(d.M().GetClient(3), nullptr);
    EXPECT_EQ(d.M().GetClient(3)->Priority, 1.0);
    EXPECT_EQ(d.M().GetClient(3)->TimeLast, 5);
    EXPECT_EQ(d.M().GetClient(3)->ServiceTime, -1);
    EXPECT_EQ(d.Last(), "Client 3 connected");
    auto p = ClientMsg(CA::caPriority, 3);
    p->Priority = 2.5;
    d.Decode(*p);
    EXPECT_EQ(d.M().GetClient(3)->Priority, 2.5);
    EXPECT_EQ(d.Last(), "Client 3 priority set to 2.50");
    d.Decode(*ClientMsg(CA::caSuspended, 3));
    EXPECT_EQ(d.M().GetClient(3)->State, static_cast<uint8_t>(TGridServerClientState::scsSuspended));
    // Unknown ids change nothing and delete nothing.
    d.Decode(*ClientMsg(CA::caDisconnected, 9));
    d.Decode(*ClientMsg(CA::caResumed, 9));
    EXPECT_EQ(d.M().Clients.size(), 1u);
    d.Decode(*ClientMsg(CA::caDisconnected, 3));
    EXPECT_TRUE(d.M().Clients.empty());

    struct {
        WA Action;
        const char* Line;
    } const steps[] = {{WA::waCreated, "Worker 1 created"},         {WA::waStarted, "Worker 1 started"},
                       {WA::waResumed, "Worker 1 resumed"},         {WA::waSuspended, "Worker 1 suspended"},
                       {WA::waTerminating, "Worker 1 terminating"}, {WA::waTerminated, "Worker 1 terminated"}};
    for (const auto& s : steps) {
        d.Decode(*WorkerMsg(s.Action, 1), 7);
        EXPECT_EQ(d.Last(), s.Line);
    }
    EXPECT_EQ(d.M().GetWorker(1)->TimeStarted, 7);
    EXPECT_EQ(d.M().GetWorker(1)->State, static_cast<uint8_t>(TGridServerWorkerState::swsTerminated));
    d.Decode(*WorkerMsg(WA::waDeleted, 1));
    EXPECT_EQ(d.Last(), "Worker 1 deleted");
    EXPECT_TRUE(d.M().Workers.empty());

    // A client node's message is passed over by both.
    TGridMsgClientContext foreign;
    const size_t lines = d.Log.Entries.size();
    EXPECT_NO_THROW(d.Decode(foreign));
    EXPECT_EQ(d.Log.Entries.size(), lines);
}

TEST(GridServerDecoders, AWorkerWhoseFinishedItemTheClientNoLongerHoldsStillTakesItsNextItem)
{
    TDecoders d;
    d.Decode(*ClientMsg(TGridMsgServerClientAction::caConnected, 0));
    d.Decode(*WorkerMsg(TGridMsgServerWorkerAction::waCreated, 4));
    // The client hands over items 10 and 11 and a context.
    TGridMsgServerClientTransaction in;
    in.Id = 0;
    in.BytesSent = 1, in.BytesReceived = 200;
    for (int32_t id : {10, 11}) {
        auto i = std::make_unique<TGridNetServerItemDesc>();
        i->Id = id;
        i->ClientId = 0;
        i->Valid = true;
        in.ReceivedItems.push_back(std::move(i));
    }
    in.ReceivedContexts.push_back(std::make_unique<TGridNetServerContextDesc>());
    d.Decode(in, 2);
    EXPECT_EQ(d.Log.Entries.size(), 3u + 2u);
    EXPECT_EQ(d.Last(), "Client 0 received context 0");
    TGridNetServerClientDesc* c = d.M().GetClient(0);
    EXPECT_EQ(c->Items.size(), 2u);
    EXPECT_EQ(c->ItemsReceived, 2);
    EXPECT_EQ(c->ContextsReceived, 1);
    EXPECT_EQ(c->BytesReceived, 200);
    EXPECT_EQ(c->TimeLast, 2);

    // Worker 4 takes item 10.
    TGridMsgServerWorkerTransaction take;
    take.Id = 4;
    take.Performance = 60;
    take.ServiceTime = 0.5;
    take.Dispatched = {true, 10, 0, 0.25, 0, 0};
    d.Decode(take, 3);
    EXPECT_EQ(d.Last(), "Worker 4 completed nothing, was issued item 10");
    EXPECT_EQ(c->GetItem(10)->State, static_cast<uint8_t>(TGridServerTaskItemState::sisDispatched));
    EXPECT_EQ(c->GetItem(10)->WorkerId, 4);
    EXPECT_EQ(c->ServiceTime, 0.25);
    EXPECT_EQ(c->Logs[0].Entries.size(), 1u);
    EXPECT_EQ(d.M().Server.Performance, 60);
    EXPECT_TRUE(d.M().GetWorker(4)->Item.Valid == c->GetItem(10)->Valid);

    // The result of item 10 went back to the client before the worker's
    // report arrived: the worker's counters stay, its next item still counts.
    TGridMsgServerClientTransaction out;
    out.Id = 0;
    out.SentItems = {10};
    d.Decode(out, 4);
    EXPECT_EQ(d.Last(), "Client 0 sent item 10");
    EXPECT_EQ(c->ItemsSent, 1);
    EXPECT_EQ(c->GetItem(10), nullptr);
    TGridMsgServerWorkerTransaction next;
    next.Id = 4;
    next.Completed = {true, 10, 0, 0, 0.01, 0.6};
    next.Dispatched = {true, 11, 0, 0.3, 0, 0};
    d.Decode(next, 5);
    TGridNetServerWorkerDesc* w = d.M().GetWorker(4);
    EXPECT_EQ(w->ItemsProcessed, 0);
    EXPECT_EQ(w->CPUTime, 0);
    EXPECT_EQ(d.M().Server.CPUTime, 0);
    EXPECT_EQ(w->Item.Id, 11);
    EXPECT_EQ(c->GetItem(11)->State, static_cast<uint8_t>(TGridServerTaskItemState::sisDispatched));
    EXPECT_EQ(d.Last(), "Worker 4 completed item 10, was issued item 11");

    // Item 11 completes while the client still holds it.
    TGridMsgServerWorkerTransaction done;
    done.Id = 4;
    done.Completed = {true, 11, 0, 0, 0.02, 1.2};
    d.Decode(done, 6);
    EXPECT_EQ(w->ItemsProcessed, 1);
    EXPECT_DOUBLE_EQ(w->CPUWork, 1.2);
    EXPECT_EQ(c->ItemsCompleted, 1);
    EXPECT_EQ(c->GetItem(11)->Retired, 6);
    EXPECT_FALSE(w->Item.Valid);
    EXPECT_DOUBLE_EQ(d.M().Server.CPUTime, 0.02);

    // A record naming a benchmark item or client the model lacks is an error.
    TGridMsgServerWorkerTransaction bad;
    bad.Id = 4;
    bad.Completed = {true, 99, -1, 0, 0, 0};
    EXPECT_THROW(d.Model.DecodeMessage(bad), EGridException);
    bad.Completed = {true, 1, 77, 0, 0, 0};
    EXPECT_THROW(d.Model.DecodeMessage(bad), EGridException);
}

TEST(GridServerDecoders, BenchmarkItemsRunOnWorkersAndTheLogKeepsSixteenLines)
{
    TDecoders d;
    TGridMsgServerBenchContext ctx;
    ctx.Context.Id = 2;
    d.Decode(ctx);
    EXPECT_EQ(d.Last(), "Benchmarking context 2 created");
    TGridMsgServerBenchItem item;
    item.Item.Id = 8;
    item.Item.ClientId = -1;
    item.Item.Valid = true;
    d.Decode(item);
    EXPECT_EQ(d.Last(), "Benchmarking item 8 created");
    d.Decode(*WorkerMsg(TGridMsgServerWorkerAction::waCreated, 0));
    TGridMsgServerWorkerTransaction t;
    t.Dispatched = {true, 8, -1, 0, 0, 0};
    d.Decode(t, 3);
    EXPECT_EQ(d.M().GetBenchItem(8)->WorkerId, 0);
    EXPECT_EQ(d.M().GetBenchItem(8)->Dispatched, 3);
    t.Dispatched = {};
    t.Completed = {true, 8, -1, 0, 0.5, 1};
    d.Decode(t, 4);
    EXPECT_EQ(d.M().GetBenchItem(8)->State, static_cast<uint8_t>(TGridServerTaskItemState::sisCompleted));
    EXPECT_EQ(d.M().GetWorker(0)->ItemsProcessed, 1);
    // Transfer progress writes no line on a server node.
    TGridMsgTransferProgress progress;
    const size_t lines = d.Log.Entries.size();
    d.Decode(progress);
    EXPECT_EQ(d.Log.Entries.size(), lines);
    for (int i = 0; i < 20; ++i)
        d.Decode(*WorkerMsg(TGridMsgServerWorkerAction::waCreated, 100 + i), 10 + i);
    ASSERT_EQ(d.Log.Entries.size(), 16u);
    EXPECT_EQ(d.Log.Entries.front().Text, "Worker 104 created");
    EXPECT_EQ(d.Log.Entries.front().Time, 14);
}
