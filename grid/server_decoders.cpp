/*
 * Turns a server node's stream of messages into two views, a live model and a readable log.
 * DecodeMessage stamps MsgTime and passes the message to the handler for its tag, which the two
 * derived classes supply. The model side adds, edits and erases records that it looks up by id, so
 * messages must be applied in the order they were sent: a client or worker has to be created
 * before its later messages take effect. The log side needs no records and builds its text from
 * the message alone.
 */
#include "grid/server_decoders.h"

#include "grid/server.h"

namespace vialtro {

// MsgTime is set before the dispatch because the handlers read the time from it, not from a
// parameter. The casts are not checked at run time, so a message must carry the tag of its real
// type.
void TGridNetMsgServerDecoder::DecodeMessage(const TGridMsg& msg)
{
    MsgTime = msg.Time;
    switch (msg.Tag) {
    case mtServerState: return DecodeServerState(static_cast<const TGridMsgServerState&>(msg));
    case mtBroadcast: return DecodeBroadcast(static_cast<const TGridMsgBroadcast&>(msg));
    case mtService: return DecodeService(static_cast<const TGridMsgService&>(msg));
    case mtServiceClient: return DecodeServiceClient(static_cast<const TGridMsgServiceClient&>(msg));
    case mtSession: return DecodeSession(static_cast<const TGridMsgSession&>(msg));
    case mtSessionQuery: return DecodeSessionQuery(static_cast<const TGridMsgSessionQuery&>(msg));
    case mtSessionReply: return DecodeSessionReply(static_cast<const TGridMsgSessionReply&>(msg));
    case mtSessionUser: return DecodeSessionUser(static_cast<const TGridMsgSessionUser&>(msg));
    case mtTransfer: return DecodeTransfer(static_cast<const TGridMsgTransfer&>(msg));
    case mtTransferProgress: return DecodeTransferProgress(static_cast<const TGridMsgTransferProgress&>(msg));
    case mtServerBenchContext:
        return DecodeServerBenchContext(static_cast<const TGridMsgServerBenchContext&>(msg));
    case mtServerBenchItem: return DecodeServerBenchItem(static_cast<const TGridMsgServerBenchItem&>(msg));
    case mtServerClient: return DecodeServerClient(static_cast<const TGridMsgServerClient&>(msg));
    case mtServerClientTransaction:
        return DecodeServerClientTransaction(static_cast<const TGridMsgServerClientTransaction&>(msg));
    case mtServerWorker: return DecodeServerWorker(static_cast<const TGridMsgServerWorker&>(msg));
    case mtServerWorkerTransaction:
        return DecodeServerWorkerTransaction(static_cast<const TGridMsgServerWorkerTransaction&>(msg));
    default: return;  // a client node's message, or one of a later kind
    }
}

// ---- the model ----

namespace {

// The model's records hold states as plain bytes; this puts the narrowing in one place. Only the
// low eight bits survive, so state values must stay within 0 to 255.
template <class S>
uint8_t Byte(S state)
{
    return static_cast<uint8_t>(state);
}

}  // namespace

void TGridNetMsgServerDecoderModel::DecodeServerBenchContext(const TGridMsgServerBenchContext& m)
{
    // The model owns a copy of its own, since the message is only borrowed for the length of the
    // call.
    auto c = std::make_unique<TGridNetServerContextDesc>();
    c->CopyFrom(m.Context);
    Model.BenchContexts.push_back(std::move(c));
}

void TGridNetMsgServerDecoderModel::DecodeServerBenchItem(const TGridMsgServerBenchItem& m)
{
    // Benchmark items are kept apart from the clients' items. CompleteItem and DispatchItem look
    // here when a record's ClientId is -1.
    auto i = std::make_unique<TGridNetServerItemDesc>();
    i->CopyFrom(m.Item);
    Model.BenchItems.push_back(std::move(i));
}

void TGridNetMsgServerDecoderModel::DecodeServerClient(const TGridMsgServerClient& m)
{
    using A = TGridMsgServerClientAction;
    using S = TGridServerClientState;
    if (m.Action == A::caConnected) {
        auto c = std::make_unique<TGridNetServerClientDesc>();
        c->Id = m.Id;
        c->Address = m.Address;
        c->Name = m.Name;
        c->Priority = 1.0;
        c->State = Byte(S::scsRunning);
        // Nothing has been exchanged yet, so the last activity starts out equal to the time of
        // connection.
        c->TimeEst = c->TimeLast = m.TimeEst;
        // -1 stands until DispatchItem stores the first real service time.
        c->ServiceTime = -1;
        Model.Clients.push_back(std::move(c));
        return;
    }
    if (m.Action == A::caDisconnected) {
        gridmodel::EraseById(Model.Clients, m.Id);
        return;
    }
    TGridNetServerClientDesc* c = Model.GetClient(m.Id);
    if (!c)
        return;
    // Connecting and disconnecting have returned above, so apart from a priority change only the
    // run state is left; an action other than suspended sets the client running.
    if (m.Action == A::caPriority)
        c->Priority = m.Priority;
    else
        c->State = Byte(m.Action == A::caSuspended ? S::scsSuspended : S::scsRunning);
}

void TGridNetMsgServerDecoderModel::DecodeServerClientTransaction(const TGridMsgServerClientTransaction& m)
{
    TGridNetServerClientDesc* c = Model.GetClient(m.Id);
    if (!c)
        return;
    c->TimeLast = MsgTime;
    // Byte counts arrive as totals and replace the old values, while items and contexts are
    // counted per message and added up. ItemsSent at 10 with 3 sent items listed becomes 13;
    // BytesSent of 500 followed by 700 becomes 700, not 1200.
    c->BytesSent = m.BytesSent;
    c->BytesReceived = m.BytesReceived;
    c->ItemsSent += static_cast<int32_t>(m.SentItems.size());
    c->ItemsReceived += static_cast<int32_t>(m.ReceivedItems.size());
    c->ContextsReceived += static_cast<int32_t>(m.ReceivedContexts.size());
    // Sent items are results going back to the client, so they leave its list; received ones join
    // at the end. A client holding 4, 5 and 6 that is sent 5 and hands in 7 ends up with 4, 6 and
    // 7.
    for (int32_t id : m.SentItems)
        gridmodel::EraseById(c->Items, id);
    for (const auto& i : m.ReceivedItems) {
        auto d = std::make_unique<TGridNetServerItemDesc>();
        d->CopyFrom(*i);
        c->Items.push_back(std::move(d));
    }
    for (const auto& x : m.ReceivedContexts) {
        auto d = std::make_unique<TGridNetServerContextDesc>();
        d->CopyFrom(*x);
        c->Contexts.push_back(std::move(d));
    }
    // The same traffic is mirrored in the main service's connection, matched by the client's
    // address. This comes after the client's update because it copies the new totals from there.
    if (TGridNetConnectionDesc* conn = gridmodel::ConnectionByPeer(Model.GetService("main"), c->Address)) {
        conn->TimeLast = MsgTime;
        conn->BytesSent = c->BytesSent;
        conn->BytesReceived = c->BytesReceived;
    }
}

void TGridNetMsgServerDecoderModel::DecodeServerWorker(const TGridMsgServerWorker& m)
{
    using A = TGridMsgServerWorkerAction;
    using S = TGridServerWorkerState;
    // A new worker is suspended and has no start time. The started message fills in TimeStarted
    // alone, so the state stays suspended until a resumed message arrives.
    if (m.Action == A::waCreated) {
        auto w = std::make_unique<TGridNetServerWorkerDesc>();
        w->Id = m.Id;
        w->State = Byte(S::swsSuspended);
        w->TimeStarted = -1;
        Model.Workers.push_back(std::move(w));
        return;
    }
    if (m.Action == A::waDeleted) {
        gridmodel::EraseById(Model.Workers, m.Id);
        return;
    }
    TGridNetServerWorkerDesc* w = Model.GetWorker(m.Id);
    if (!w)
        return;
    switch (m.Action) {
    case A::waStarted: w->TimeStarted = MsgTime; break;
    case A::waSuspended: w->State = Byte(S::swsSuspended); break;
    case A::waResumed: w->State = Byte(S::swsRunning); break;
    case A::waTerminating: w->State = Byte(S::swsTerminating); break;
    case A::waTerminated: w->State = Byte(S::swsTerminated); break;
    default: break;
    }
}

// Marks an item finished and books its cost to the worker, the server and, if a client owns the
// item, that client. An item with a CPUTime of 2.0 raises each of those totals by 2.0. The lookups
// come before the changes, so a throw or a false return leaves these totals as they were.
bool TGridNetMsgServerDecoderModel::CompleteItem(TGridNetServerWorkerDesc& worker,
                                                 const TGridMsgServerWorkerItemDesc& done)
{
    using S = TGridServerTaskItemState;
    // -1 means that no client owns the item, so there are no client totals to raise.
    if (done.ClientId == -1) {
        TGridNetServerItemDesc* item = Model.GetBenchItem(done.Id);
        if (!item)
            throw EGridException("Benchmarking item not found");
        item->State = Byte(S::sisCompleted);
        item->Retired = MsgTime;
    } else {
        TGridNetServerClientDesc* client = Model.GetClient(done.ClientId);
        if (!client)
            throw EGridException("Client not found");
        TGridNetServerItemDesc* item = client->GetItem(done.Id);
        // The client already took its result back: nothing to finish.
        if (!item)
            return false;
        item->State = Byte(S::sisCompleted);
        item->Retired = MsgTime;
        ++client->ItemsCompleted;
        client->CPUTime += done.CPUTime;
        client->CPUWork += done.CPUWork;
        // Log slots differ by owner: a client has service time in 0, CPU time in 1 and CPU work in
        // 2, while a worker has CPU time in 0 and CPU work in 1.
        client->Logs[1].Add(done.CPUTime);
        client->Logs[2].Add(done.CPUWork);
    }
    worker.Item.Valid = false;
    worker.CPUTime += done.CPUTime;
    worker.CPUWork += done.CPUWork;
    worker.Logs[0].Add(done.CPUTime);
    worker.Logs[1].Add(done.CPUWork);
    ++worker.ItemsProcessed;
    Model.Server.CPUTime += done.CPUTime;
    Model.Server.CPUWork += done.CPUWork;
    return true;
}

// Marks an item as taken by the worker and keeps a copy in the worker's record. If the client no
// longer holds the item, neither its service time nor the worker's item changes.
void TGridNetMsgServerDecoderModel::DispatchItem(TGridNetServerWorkerDesc& worker,
                                                 const TGridMsgServerWorkerItemDesc& taken)
{
    using S = TGridServerTaskItemState;
    TGridNetServerItemDesc* item = nullptr;
    if (taken.ClientId == -1) {
        item = Model.GetBenchItem(taken.Id);
        if (!item)
            throw EGridException("Benchmarking item not found");
    } else {
        TGridNetServerClientDesc* client = Model.GetClient(taken.ClientId);
        if (!client)
            throw EGridException("Client not found");
        item = client->GetItem(taken.Id);
        if (!item)
            return;
        client->ServiceTime = taken.ClientServiceTime;
        client->Logs[0].Add(taken.ClientServiceTime);
    }
    item->State = Byte(S::sisDispatched);
    item->Dispatched = MsgTime;
    item->WorkerId = worker.Id;
    // Copied last, so that the worker's copy carries the new state, time and worker id.
    worker.Item.CopyFrom(*item);
}

void TGridNetMsgServerDecoderModel::DecodeServerWorkerTransaction(const TGridMsgServerWorkerTransaction& m)
{
    TGridNetServerWorkerDesc* w = Model.GetWorker(m.Id);
    if (!w)
        return;
    Model.Server.Performance = m.Performance;
    Model.Server.ServiceTime = m.ServiceTime;
    Model.Server.Logs.Add(m.ServiceTime);
    // Completion must come before dispatch: CompleteItem clears worker.Item.Valid, which would
    // wipe out the item just issued if the two were swapped. Either part may be absent, as when a
    // worker takes its first item or finds no further work.
    if (m.Completed.Valid)
        CompleteItem(*w, m.Completed);
    if (m.Dispatched.Valid)
        DispatchItem(*w, m.Dispatched);
}

// ---- the log ----

void TGridNetMsgServerDecoderLog::DecodeServerBenchContext(const TGridMsgServerBenchContext& m)
{
    AddEntry(NetFormat("Benchmarking context %d created", m.Context.Id));
}

void TGridNetMsgServerDecoderLog::DecodeServerBenchItem(const TGridMsgServerBenchItem& m)
{
    AddEntry(NetFormat("Benchmarking item %d created", m.Item.Id));
}

void TGridNetMsgServerDecoderLog::DecodeServerClient(const TGridMsgServerClient& m)
{
    using A = TGridMsgServerClientAction;
    switch (m.Action) {
    case A::caConnected: return AddEntry(NetFormat("Client %d connected", m.Id));
    case A::caDisconnected: return AddEntry(NetFormat("Client %d disconnected", m.Id));
    case A::caPriority: return AddEntry(NetFormat("Client %d priority set to %.2f", m.Id, m.Priority));
    case A::caSuspended: return AddEntry(NetFormat("Client %d suspended", m.Id));
    case A::caResumed: return AddEntry(NetFormat("Client %d resumed", m.Id));
    }
}

void TGridNetMsgServerDecoderLog::DecodeServerClientTransaction(const TGridMsgServerClientTransaction& m)
{
    // One line is written per item or context, so two sent items and one received context give
    // three lines, and an empty transaction gives none.
    for (int32_t id : m.SentItems)
        AddEntry(NetFormat("Client %d sent item %d", m.Id, id));
    for (const auto& i : m.ReceivedItems)
        AddEntry(NetFormat("Client %d received item %d", m.Id, i->Id));
    for (const auto& c : m.ReceivedContexts)
        AddEntry(NetFormat("Client %d received context %d", m.Id, c->Id));
}

void TGridNetMsgServerDecoderLog::DecodeServerWorker(const TGridMsgServerWorker& m)
{
    // The action's numeric value is the index, so the words must stay in the order of the enum. A
    // value past the end, or a negative one turned huge by the cast to size_t, reads as "changed".
    static const char* const words[] = {"created",     "started",    "suspended", "resumed",
                                        "terminating", "terminated", "deleted"};
    const auto a = static_cast<size_t>(m.Action);
    AddEntry(NetFormat("Worker %d %s", m.Id, a < std::size(words) ? words[a] : "changed"));
}

void TGridNetMsgServerDecoderLog::DecodeServerWorkerTransaction(const TGridMsgServerWorkerTransaction& m)
{
    auto part = [](const TGridMsgServerWorkerItemDesc& d) {
        return d.Valid ? NetFormat("item %d", d.Id) : std::string("nothing");
    };
    // The strings returned by part live until the end of this full expression, which keeps the
    // c_str pointers valid during the formatting. A typical line is "Worker 3 completed item 12,
    // was issued nothing".
    AddEntry(NetFormat("Worker %d completed %s, was issued %s", m.Id, part(m.Completed).c_str(),
                       part(m.Dispatched).c_str()));
}

}  // namespace vialtro
