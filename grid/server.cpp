/*
 * Clients connect over TCP, name themselves and are asked for items and the contexts these need;
 * worker threads process the items and the results go back on the same connection. One dispatch
 * loop joins the two sides: a worker reports through EventFinished, ServeWorker settles its item,
 * picks another and releases it through EventStart. Clients, items, contexts and workers are
 * reference counted, and a list holds one reference to what it contains, dropped by whoever takes
 * the entry out. Bench items take the same path without a client, and their timing gives the
 * performance figure used in the statistics. A UDP service answers queries and announces the
 * server. Shutdown has to stop the services, end workers and clients and abort the benchmark
 * before it joins the dispatch loop.
 */
#include "grid/server.h"

#include "grid/server_visualiser.h"

#include <chrono>
#include <thread>

namespace vialtro {

// Visualiser messages of the server's events.
namespace {

std::unique_ptr<TGridMsg> BroadcastNotice(TGridNetDatagramId id, bool incoming, const TNetAddress& peer, int64_t size)
{
    auto m = std::make_unique<TGridMsgBroadcast>();
    m->Id = id;
    m->Incoming = incoming;
    m->Peer = peer;
    m->Size = static_cast<int32_t>(size);
    return m;
}

std::unique_ptr<TGridMsg> ClientNotice(TGridMsgServerClientAction action, const TGridServerClient& c)
{
    auto m = std::make_unique<TGridMsgServerClient>();
    m->Action = action;
    m->Id = c.Id;
    m->Priority = c.Priority;
    m->Address = c.Address;
    m->Name = c.Name;
    m->TimeEst = c.TimeEst;
    return m;
}

// The caller supplies the time, so idle time and duration are measured from one instant.
// OnMainConnect passes TimeEst, which equals TimeLast at that moment, and so reports zero for
// both.
std::unique_ptr<TGridMsg> ConnectionNotice(TGridMsgServiceClientAction action, const TGridServerClient& c,
                                          TDateTime now)
{
    auto m = std::make_unique<TGridMsgServiceClient>();
    m->Action = action;
    m->ServiceName = "main";
    m->Connection.Bound = c.Bound;
    m->Connection.Peer = c.Address;
    m->Connection.TimeEst = c.TimeEst;
    m->Connection.TimeIdle = now - c.TimeLast;
    m->Connection.TimeDuration = now - c.TimeEst;
    return m;
}

// Returned as the concrete type, unlike the other notices, because callers still add the sent or
// received entries before handing it over. The byte counts are the client's running totals, not
// the size of one transfer.
std::unique_ptr<TGridMsgServerClientTransaction> TransactionNotice(const TGridServerClient& c)
{
    auto m = std::make_unique<TGridMsgServerClientTransaction>();
    m->Id = c.Id;
    m->BytesSent = c.BytesSent;
    m->BytesReceived = c.BytesReceived;
    return m;
}

std::unique_ptr<TGridMsg> WorkerNotice(TGridMsgServerWorkerAction action, int32_t id)
{
    auto m = std::make_unique<TGridMsgServerWorker>();
    m->Action = action;
    m->Id = id;
    return m;
}

}  // namespace

namespace {

// Times are kept in days, so a difference times this is minutes: 0.01 day is 14.4 minutes.
constexpr double MinutesPerDay = 1440.0;

}  // namespace

// --- TGridEvent ----------------------------------------------------------------

TGridEvent::TGridEvent(std::shared_ptr<Signal> signal)
    : FSignal(signal ? std::move(signal) : std::make_shared<Signal>())
{
}

// The flag changes under the signal's lock, so a waiter that has just found it clear is already
// asleep when the notification comes. Events may share one signal, as the workers' EventFinished
// do, hence notify_all: the waiters test their own flags.
void TGridEvent::Set()
{
    {
        std::lock_guard lock(FSignal->Lock);
        FSet = true;
    }
    FSignal->Changed.notify_all();
}

// Wait leaves the flag set, so whoever consumes the event must reset it before the other side can
// set it for the next round.
void TGridEvent::Reset()
{
    std::lock_guard lock(FSignal->Lock);
    FSet = false;
}

// Takes the signal's lock itself; the dispatch loop, which already holds that lock while waiting,
// asks IsSetLocked instead.
bool TGridEvent::IsSet() const
{
    std::lock_guard lock(FSignal->Lock);
    return FSet;
}

void TGridEvent::Wait()
{
    std::unique_lock lock(FSignal->Lock);
    FSignal->Changed.wait(lock, [this] { return FSet; });
}

const char* GridServerTaskItemStateName(TGridServerTaskItemState s)
{
    // The state's numeric value is the index, so the names must stay in the order of the enum.
    static const char* const names[] = {"Frozen", "Waiting", "Dispatched", "Completed", "Sent", "Aborted"};
    return names[static_cast<int>(s)];
}

const char* GridServerWorkerStateName(TGridServerWorkerState s)
{
    static const char* const names[] = {"Suspended", "Running", "Terminating", "Terminated"};
    return names[static_cast<int>(s)];
}

// --- TGridServerContext --------------------------------------------------------

TGridServerContext::TGridServerContext(TGridServer* server, TGridServerClient* parent)
    : Parent(parent), Server(server)
{
    // The reference keeps the client alive as long as this context, whose destructor still needs
    // the client's list.
    if (Parent)
        Parent->AddRef();
}

// The callback comes first, while Data and Parent are still in place. The parent is released last
// because that may delete the client, and with it the list used one step earlier.
TGridServerContext::~TGridServerContext()
{
    if (Server->OnDestroyContext)
        Server->OnDestroyContext(Server, this);
    if (Parent) {
        Parent->Contexts.Remove(this);
        Parent->Release();
    } else {
        Server->BenchContexts.Remove(this);
    }
}

// Context 7 of class 2, which client 4 knows as 3, reads "7/2 (4.3)"; a bench context has no
// client and reads just "7/2".
std::string TGridServerContext::ToString() const
{
    if (!Parent)
        return NetFormat("%d/%d", Id, ClassId);
    return NetFormat("%d/%d (%d.%d)", Id, ClassId, Parent->Id, RemoteId);
}

// --- TGridServerTaskItem -------------------------------------------------------

TGridServerTaskItem::TGridServerTaskItem(TGridServer* server, TGridServerClient* parent)
    : Parent(parent), Server(server)
{
    if (Parent)
        Parent->AddRef();
}

// Gives back the context references taken by Requires. Logging goes first because the text is
// built from the parent, and the parent's release goes last because it may delete the client.
TGridServerTaskItem::~TGridServerTaskItem()
{
    LogMessage("Destroyed");
    for (TGridServerContext* c : Contexts)
        c->Release();
    if (Parent) {
        Parent->Items.Remove(this);
        Parent->Release();
    } else {
        Server->BenchItems.Remove(this);
    }
}

std::string TGridServerTaskItem::ToString() const
{
    if (!Parent)
        return std::to_string(Id);
    return NetFormat("%d (%d.%d.%d.%d)", Id, Parent->Id, RemoteGroupId, RemoteTaskId, RemoteId);
}

void TGridServerTaskItem::LogMessage(const std::string& text)
{
    std::string line = "Item " + ToString() + ": " + text;
    if (Parent)
        Parent->LogMessage(line);
    else
        Server->LogMessage(line);
}

// The item takes a reference of its own, released in its destructor, so a context outlives
// ReleaseContexts while an item still needs it. A context named twice is held twice and released
// twice.
void TGridServerTaskItem::Requires(TGridServerContext* context)
{
    std::lock_guard lock(Critical);
    context->AddRef();
    Contexts.push_back(context);
}

// The copy takes no references: the pointers are good as long as the caller holds the item.
std::vector<TGridServerContext*> TGridServerTaskItem::ContextsSnapshot() const
{
    std::lock_guard lock(Critical);
    return Contexts;
}

TGridServerTaskItemState TGridServerTaskItem::GetState() const
{
    std::lock_guard lock(Critical);
    return State;
}

// The state has to change before the notification. A worker woken earlier could find nothing
// waiting and go back to sleep for up to a second.
void TGridServerTaskItem::Thaw()
{
    SetState(TGridServerTaskItemState::sisWaiting);
    Server->NotifyWork();
}

// Stamps the times, feeds the statistics and finally drops the list's reference once the item is
// done with. That release may delete the item, so the caller needs a reference of its own if it
// touches the item afterwards.
void TGridServerTaskItem::SetState(TGridServerTaskItemState state)
{
    using S = TGridServerTaskItemState;
    {
        // This lock is held while ItemDispatched, ItemRetired and BenchItemRetired take the
        // client's or the server's, so code holding one of those must not ask an item for its
        // state.
        std::lock_guard lock(Critical);
        if (Server->Log)
            LogMessage(NetFormat("State changed from %s to %s", GridServerTaskItemStateName(State),
                                 GridServerTaskItemStateName(state)));
        State = state;
        switch (state) {
        case S::sisDispatched:
            Times.Dispatched = DateTimeNow();
            if (Parent)
                Parent->ItemDispatched(this);
            break;
        case S::sisCompleted:
        case S::sisAborted:
            Times.Retired = DateTimeNow();
            if (Parent)
                Parent->ItemRetired(this, state == S::sisCompleted);
            else
                Server->BenchItemRetired(this);
            break;
        case S::sisSent:
            Times.Sent = DateTimeNow();
            break;
        default:
            break;
        }
    }
    // A client's item stays listed after completion, since SendItems still has to find it; a bench
    // item has nowhere to go and leaves at once. This runs outside the item's lock because
    // NextClientItem and NextBenchItem take the list's lock first and then the item's, and the
    // opposite order could deadlock.
    bool release = Parent ? (state == S::sisSent || state == S::sisAborted)
                          : (state == S::sisCompleted || state == S::sisAborted);
    if (release) {
        // Remove tells whether this call took the item out. AbortItems may have done so already,
        // and the list's reference may be dropped just once.
        bool listed = Parent ? Parent->Items.Remove(this) : Server->BenchItems.Remove(this);
        if (listed)
            Release();
    }
}

// --- TGridServerClient ---------------------------------------------------------

TGridServerClient::TGridServerClient(TGridServer* parent) : Parent(parent) {}

TGridServerClient::~TGridServerClient()
{
    Parent->Clients.Remove(this);
    Parent->ClientQueue.Remove(this);
}

void TGridServerClient::LogMessage(const std::string& text)
{
    if (Parent->Log)
        Parent->LogMessage("Client " + std::to_string(Id) + ": " + text);
}

TNetTCPConnection& TGridServerClient::Connection() { return TCPServerClient->Connection; }

// Sleeps for the given time, but returns early once the state is disconnected, so a long pause
// does not hold up a shutdown.
void TGridServerClient::Pause(int ms)
{
    std::unique_lock lock(FPauseLock);
    FPauseWake.wait_for(lock, std::chrono::milliseconds(ms),
                        [this] { return GetState() == TGridServerClientState::scsDisconnected; });
}

// Outside the queue the client is not seen by NextClientItem, so its waiting items stay where they
// are. The connection goes on, and Execute still sends results and requests items.
void TGridServerClient::Suspend()
{
    State = TGridServerClientState::scsSuspended;
    {
        auto lock = Parent->ClientQueue.Lock();
        Parent->ClientQueue.Remove(this);
        Index = -1.0;
    }
    Parent->SendMessage(ClientNotice(TGridMsgServerClientAction::caSuspended, *this));
    LogMessage("Suspended");
}

void TGridServerClient::Resume()
{
    {
        // Test, index and insertion share one lock, so a client cannot be queued twice.
        auto lock = Parent->ClientQueue.Lock();
        if (!Parent->ClientQueue.Contains(this)) {
            // A client that joins starts at the lowest index in the queue. With others at 3.0 and
            // 3.5 it gets 3.0: it is served soon, but gains no run of turns for the time it was
            // away. One already queued keeps its index.
            Index = Parent->GetInitialIndex();
            Parent->ClientQueue.Add(this);
        }
        State = TGridServerClientState::scsRunning;
    }
    Parent->NotifyWork();
    Parent->SendMessage(ClientNotice(TGridMsgServerClientAction::caResumed, *this));
    LogMessage("Resumed");
}

// Just asks for the end: Execute sees the state at its next check and exchanges goodbyes with the
// client.
void TGridServerClient::Disconnect()
{
    LogMessage("Disconnecting...");
    {
        // Pause tests the state under this lock, so the change cannot fall between its test and
        // its sleep and be missed.
        std::lock_guard lock(FPauseLock);
        State = TGridServerClientState::scsDisconnected;
    }
    FPauseWake.notify_all();
}

// Goes further than Disconnect by shutting down the socket as well, so the connection's thread
// does not sit in a conversation with a silent client.
void TGridServerClient::Shutdown()
{
    LogMessage("Shutting down...");
    {
        // OnMainDisconnect clears the pointer under the same lock, so the connection cannot go
        // away between the test and the use.
        std::lock_guard lock(Critical);
        if (TCPServerClient) {
            TCPServerClient->State = TNetTCPBaseState::bsShutdown;
            TCPServerClient->Sock.Shutdown(1);
        }
    }
    {
        std::lock_guard lock(FPauseLock);
        State = TGridServerClientState::scsDisconnected;
    }
    FPauseWake.notify_all();
}

void TGridServerClient::SetPriority(double p)
{
    // Written as a negation so that a NaN is refused too. Zero must not pass either, because
    // NextClientItem divides by the priority.
    if (!(p > 0))
        throw EGridException("Priority must be a real number greater than zero");
    {
        // NextClientItem reads the priority under the queue's lock, so it is changed under that
        // lock.
        auto lock = Parent->ClientQueue.Lock();
        Priority = p;
    }
    Parent->SendMessage(ClientNotice(TGridMsgServerClientAction::caPriority, *this));
}

// The one reference taken here belongs to the list; the returned pointer is borrowed. An unknown
// class throws before an object is made or an id used up.
TGridServerContext* TGridServerClient::NewContext(int32_t remoteId, int32_t classId)
{
    TGridClassContext cls = Parent->GetClassContext(classId);
    if (!cls)
        throw EGridException("Unknown context class id");
    auto* c = new TGridServerContext(Parent, this);
    c->Id = Parent->IdBrokerContexts.NextId();
    c->RemoteId = remoteId;
    c->ClassId = classId;
    c->Data.reset(cls());
    c->AddRef();
    Contexts.Add(c);
    if (Parent->OnCreateContext)
        Parent->OnCreateContext(Parent, c);
    return c;
}

namespace {

// The first context of the list whose Field is Value, with a reference
// taken under the list's lock; nothing when none.
TGridServerContext* ReferencedContext(TGridThreadList<TGridServerContext>& Contexts,
                                      int32_t TGridServerContext::*Field, int32_t Value)
{
    auto lock = Contexts.Lock();
    for (TGridServerContext* c : Contexts.Items())
        if (c->*Field == Value) {
            c->AddRef();
            return c;
        }
    return nullptr;
}

}  // namespace

// The caller has to release what it gets.
TGridServerContext* TGridServerClient::UserGetContext(int32_t id)
{
    return ReferencedContext(Contexts, &TGridServerContext::Id, id);
}

// Looks up by the number the client gave, which need not be unique on the server; ReceiveItem uses
// it and releases the reference once the item holds its own.
TGridServerContext* TGridServerClient::GetContextRemote(int32_t remoteId)
{
    return ReferencedContext(Contexts, &TGridServerContext::RemoteId, remoteId);
}

// Appends to out without clearing it; the caller must release what was added.
void TGridServerClient::GetContexts(std::vector<TGridServerContext*>& out)
{
    auto lock = Contexts.Lock();
    for (TGridServerContext* c : Contexts.Items()) {
        c->AddRef();
        out.push_back(c);
    }
}

// The item is listed at once, though its input and contexts may still be on their way; dispatching
// passes over it until Thaw makes it waiting. The reference taken is the list's, so the pointer
// returned is borrowed.
TGridServerTaskItem* TGridServerClient::DoNewItem(int32_t group, int32_t task, int32_t remote)
{
    auto* item = new TGridServerTaskItem(Parent, this);
    item->Id = Parent->IdBrokerItems.NextId();
    item->RemoteGroupId = group;
    item->RemoteTaskId = task;
    item->RemoteId = remote;
    item->Times.Created = DateTimeNow();
    if (Parent->ClassInput)
        item->Input.reset(Parent->ClassInput());
    item->AddRef();
    Items.Add(item);
    LogMessage(NetFormat("Item %s created", item->ToString().c_str()));
    return item;
}

// The reference is taken under the list's lock, so the item cannot be deleted between being found
// and being held. The caller releases it.
TGridServerTaskItem* TGridServerClient::UserGetItem(int32_t id)
{
    auto lock = Items.Lock();
    for (TGridServerTaskItem* i : Items.Items())
        if (i->Id == id) {
            i->AddRef();
            return i;
        }
    return nullptr;
}

// Unlike UserGetItem this gives no reference, so the result can be used just as long as the item
// is known to stay listed.
TGridServerTaskItem* TGridServerClient::GetItemRemote(int32_t group, int32_t task, int32_t remote)
{
    auto lock = Items.Lock();
    for (TGridServerTaskItem* i : Items.Items())
        if (i->RemoteGroupId == group && i->RemoteTaskId == task && i->RemoteId == remote)
            return i;
    return nullptr;
}

// Appending matters here: the server's GetItems passes the same vector from client to client to
// gather their items.
void TGridServerClient::GetItems(std::vector<TGridServerTaskItem*>& out)
{
    auto lock = Items.Lock();
    for (TGridServerTaskItem* i : Items.Items()) {
        i->AddRef();
        out.push_back(i);
    }
}

// The mean of up to the last four gaps between dispatches, in days; zero until a second item has
// been dispatched.
double TGridServerClient::GetAverageServiceTime() const
{
    std::lock_guard lock(Critical);
    return ServiceTimeCount == 0 ? 0.0 : ServiceTime / ServiceTimeCount;
}

// Keeps the last four gaps in a ring with their running sum. Gaps of 1, 2, 3 and 4 sum to 10; a
// fifth gap of 6 replaces the 1, giving 15 and a mean of 3.75. SetState calls this after stamping
// the dispatch time.
void TGridServerClient::ItemDispatched(TGridServerTaskItem* item)
{
    std::lock_guard lock(Critical);
    // The first dispatch has no predecessor, marked by -1, and just sets the starting point.
    if (PrevTimeDispatched != -1) {
        double v = item->Times.Dispatched - PrevTimeDispatched;
        if (ServiceTimeCount == 4)
            ServiceTime -= ServiceTimes[ServiceTimePointer];
        else
            ++ServiceTimeCount;
        ServiceTimes[ServiceTimePointer] = v;
        ServiceTime += v;
        ServiceTimePointer = (ServiceTimePointer + 1) % 4;
    }
    PrevTimeDispatched = item->Times.Dispatched;
}

// Books the finished item with its client and then with the server. Work is the time in minutes
// times the performance: 0.01 day at 50 bench items a minute counts as 14.4 * 50 = 720.
void TGridServerClient::ItemRetired(TGridServerTaskItem* item, bool completed)
{
    // Stays -1 for an item aborted before its dispatch, which is then counted as aborted but adds
    // no time.
    double processing = -1;
    // The server's lock is taken before a client's elsewhere (disconnecting
    // its clients): never while this client's lock is held.
    const double performance = Parent->GetPerformance();
    {
        std::lock_guard lock(Critical);
        if (item->Times.Dispatched != -1) {
            processing = item->Times.Retired - item->Times.Dispatched;
            CPUTime += processing;
            CPUWork += processing * MinutesPerDay * performance;
        }
        if (completed)
            ++ItemsCompleted;
        else
            ++ItemsAborted;
    }
    std::lock_guard lock(Parent->Critical);
    if (processing >= 0) {
        Parent->CPUTime += processing;
        // GetPerformance takes the server's lock again on the same thread, so that lock has to be
        // recursive.
        Parent->CPUWork += processing * MinutesPerDay * Parent->GetPerformance();
    }
    if (completed)
        ++Parent->ItemsCompleted;
    else
        ++Parent->ItemsAborted;
}

// Runs on the connection's thread for a completed item, whose two times are both stamped. The
// order of the fields is the wire format and must match what the client reads.
void TGridServerClient::SendItem(TGridServerTaskItem* item)
{
    TNetTCPConnection& c = Connection();
    TMemoryStream out;
    // Without an output the stream stays empty but is still sent, so the message keeps its shape.
    if (item->Output)
        item->Output->Serialize(out);
    c.SendByte(gtItemResult);
    c.SendInteger(item->RemoteGroupId);
    c.SendInteger(item->RemoteTaskId);
    c.SendInteger(item->RemoteId);
    c.SendInteger(item->WorkerId);
    c.SendReal(item->Times.Retired - item->Times.Dispatched);
    c.SendReal(Parent->GetPerformance());
    c.SendReal(Parent->GetAverageServiceTime());
    c.SendStream(out);
    // The fixed part is 41 bytes: one token, four integers of 4 and three reals of 8. An output of
    // 100 bytes adds 141 in total.
    BytesSent += 13 + 28 + static_cast<int32_t>(out.DataSize());
    {
        std::lock_guard lock(Critical);
        ++ItemsSent;
    }
    auto notice = TransactionNotice(*this);
    notice->AddSentItem(item->Id);
    Parent->SendMessage(std::move(notice));
    LogMessage(NetFormat("Sent item %s", item->ToString().c_str()));
}

// Sends what is completed and reports how many items were listed before and after. With five
// listed and two of them completed, and no other change, that is 5 and 3; Execute fills the queue
// up from the second figure.
void TGridServerClient::SendItems(int32_t& before, int32_t& after)
{
    std::vector<TGridServerTaskItem*> snapshot;
    GetItems(snapshot);
    before = static_cast<int32_t>(snapshot.size());
    try {
        for (TGridServerTaskItem* i : snapshot)
            if (i->GetState() == TGridServerTaskItemState::sisCompleted) {
                // The state changes after the send, so an item whose send throws stays completed
                // and listed until AbortItems drops it. The snapshot's reference keeps the item
                // alive when SetState drops the list's.
                SendItem(i);
                i->SetState(TGridServerTaskItemState::sisSent);
            }
    } catch (...) {
        ReleaseAll(snapshot);
        throw;
    }
    ReleaseAll(snapshot);
    after = Items.Count();
}

// The gtContext token has already been read by ReceiveItem. The context is listed before its data
// arrive, so one whose stream fails stays with the client until ReleaseContexts.
void TGridServerClient::ReceiveContext()
{
    TNetTCPConnection& c = Connection();
    int32_t id = c.ReceiveInteger();
    int32_t classId = c.ReceiveInteger();
    TGridServerContext* ctx = NewContext(id, classId);
    TMemoryStream data;
    c.ReceiveStream(data);
    ctx->Data->Deserialize(data);
    // The two ids make the 8 bytes; the token is counted by the caller.
    BytesReceived += 8 + static_cast<int32_t>(data.DataSize());
    {
        std::lock_guard lock(Critical);
        ++ContextsReceived;
    }
    auto notice = TransactionNotice(*this);
    notice->AddReceivedContext(*ctx);
    Parent->SendMessage(std::move(notice));
    LogMessage(NetFormat("Received context %s", ctx->ToString().c_str()));
}

// Execute has read the gtItem token. The whole item is taken off the connection before a missing
// context is requested, because request and answer travel over the same stream and would otherwise
// land in the middle of the item.
void TGridServerClient::ReceiveItem()
{
    TNetTCPConnection& c = Connection();
    int32_t group = c.ReceiveInteger();
    int32_t task = c.ReceiveInteger();
    int32_t remote = c.ReceiveInteger();
    TGridServerTaskItem* item = DoNewItem(group, task, remote);
    int32_t k = c.ReceiveInteger();
    // At four bytes an id the list must fit in MaxStream: a limit of 1024 allows 256 ids. The
    // product is formed in 64 bits because a large count would overflow 32.
    if (k < 0 || int64_t(k) * 4 > Parent->MaxStream)
        throw EGridException("Too many contexts in an item");
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < k; ++i)
        ids.push_back(c.ReceiveInteger());
    TMemoryStream input;
    c.ReceiveStream(input);
    if (item->Input)
        item->Input->Deserialize(input);
    // Three ids, the count and the list, then the input: two contexts and 100 bytes of input make
    // 12 + 8 + 4 + 100 = 124.
    BytesReceived += 12 + 4 * k + 4 + static_cast<int32_t>(input.DataSize());
    for (int32_t id : ids) {
        TGridServerContext* ctx = GetContextRemote(id);
        // Contexts are sent on demand, so a later item that needs the same one finds it here
        // without a request.
        if (!ctx) {
            c.SendByte(gtContextRequest);
            c.SendInteger(id);
            BytesSent += 5;
            uint8_t t = c.ReceiveByte();
            BytesReceived += 1;
            if (t != gtContext)
                throw EGridException("Unexcepted response from client");
            ReceiveContext();
            // Searched again because the client chooses the id it sends: an answer with a
            // different context leaves this one missing and ends the exchange.
            ctx = GetContextRemote(id);
            if (!ctx)
                throw EGridException("Unexcepted response from client");
        }
        item->Requires(ctx);
        // The lookup's reference is given back now that Requires has taken the item's own.
        ctx->Release();
    }
    // Told before it can be dispatched, so that a visualiser knows the item
    // when a worker takes it.
    auto notice = TransactionNotice(*this);
    notice->AddReceivedItem(*item);
    // The item is still frozen here; the notice already carries the state that Thaw is about to
    // give it.
    notice->ReceivedItems.back()->State = static_cast<uint8_t>(TGridServerTaskItemState::sisWaiting);
    Parent->SendMessage(std::move(notice));
    item->Thaw();
    {
        std::lock_guard lock(Critical);
        ++ItemsReceived;
    }
    LogMessage(NetFormat("Received item %s", item->ToString().c_str()));
}

// Unfinished items are aborted, and SetState unlists them. Completed ones are taken out by hand,
// since the change to sent that would unlist them cannot happen any more. The snapshot's
// references hold the items until the loop is through.
void TGridServerClient::AbortItems()
{
    std::vector<TGridServerTaskItem*> snapshot;
    GetItems(snapshot);
    for (TGridServerTaskItem* i : snapshot) {
        auto s = i->GetState();
        if (s != TGridServerTaskItemState::sisCompleted && s != TGridServerTaskItemState::sisSent &&
            s != TGridServerTaskItemState::sisAborted)
            i->Abort();
        else if (s == TGridServerTaskItemState::sisCompleted && Items.Remove(i))
            i->Release();  // a result that can no longer go back
    }
    ReleaseAll(snapshot);
}

// Drops the list's references; contexts still required by an item that a worker holds live on
// until that item goes.
void TGridServerClient::ReleaseContexts() { ReleaseAll(Contexts.TakeAll()); }

// The conversation with one client, on its connection's thread. A round returns finished results,
// pauses and then requests items. It ends when the client says goodbye, when the state is changed
// from outside, or by an exception.
void TGridServerClient::Execute()
{
    using CS = TGridServerClientState;
    TNetTCPConnection& c = Connection();
    while (GetState() != CS::scsDisconnected) {
        int32_t before, n;
        SendItems(before, n);
        Pause(Parent->TurnPauseMs);
        // n starts from the items left after sending and grows with what arrives. With a queue
        // size of 10 and 7 left, up to three are requested. Items retired meanwhile are noticed in
        // the next round.
        while (n < ItemQueueSize && GetState() != CS::scsDisconnected) {
            c.SendByte(gtItemRequest);
            BytesSent += 1;
            uint8_t t = c.ReceiveByte();
            BytesReceived += 1;
            TimeLast = DateTimeNow();
            if (t == gtItem) {
                ReceiveItem();
                ++n;
            } else if (t == gtNoItem) {
                // The client has nothing now, so leave the filling loop after the pause; the outer
                // loop can then return results before asking again.
                Pause(Parent->SleepPauseMs);
                break;
            } else if (t == gtClientGoodbye) {
                c.SendByte(gtServerGoodbye);
                BytesSent += 1;
                State = CS::scsDisconnected;
                return;
            } else {
                // The exchange is out of step: what follows cannot be read.
                LogMessage(NetFormat("Unknown response (%d)", t));
                throw EGridException(NetFormat("Unknown response (%d)", t));
            }
        }
    }
    LogMessage("Saying goodbye...");
    c.SendByte(gtServerGoodbye);
    BytesSent += 1;
    // Whatever the client had under way may precede its goodbye, so other bytes are skipped. The
    // limit keeps a client that goes on sending from holding this thread for ever: it gives up
    // after 65537 bytes.
    for (int drained = 0;; ++drained) {
        if (drained > 65536)
            throw EGridException("Client does not wave back");
        uint8_t t = c.ReceiveByte();
        BytesReceived += 1;
        if (t == gtClientGoodbye)
            break;
        if (t == gtItem)
            LogMessage("Ignored ClientItem");
        else if (t == gtNoItem)
            LogMessage("Ignored ClientSleep");
        else
            LogMessage("Ignored unknown token");
    }
    LogMessage("Client waved back");
}

// --- TGridServerWorker ---------------------------------------------------------

TGridServerWorker::TGridServerWorker(TGridServer* parent)
    : EventFinished(parent->DispatchSignal), Parent(parent)
{
}

// ServeWorker has waited for the thread before it drops the list's reference, so the thread object
// can be deleted here. The callback runs while the worker is still complete.
TGridServerWorker::~TGridServerWorker()
{
    LogMessage("Destroyed");
    if (Parent->OnDestroyWorker)
        Parent->OnDestroyWorker(Parent, this);
    Parent->Workers.Remove(this);
    delete Thread;
}

void TGridServerWorker::LogMessage(const std::string& text)
{
    if (Parent->Log)
        Parent->LogMessage("Worker " + ToString() + ": " + text);
}

TGridServerWorkerState TGridServerWorker::GetState() const
{
    std::lock_guard lock(Critical);
    return State;
}

// Also the way a visualiser learns of the change; that message goes out after the lock has been
// released.
void TGridServerWorker::SetState(TGridServerWorkerState state)
{
    {
        std::lock_guard lock(Critical);
        LogMessage(NetFormat("State changed from %s to %s", GridServerWorkerStateName(State),
                             GridServerWorkerStateName(state)));
        State = state;
        // An idle worker may be asleep in IdleWait; the new work generation wakes it, so it
        // reports again and can be ended.
        if (state == TGridServerWorkerState::swsTerminating)
            Parent->NotifyWork();
    }
    using S = TGridServerWorkerState;
    using A = TGridMsgServerWorkerAction;
    const A action = state == S::swsSuspended ? A::waSuspended
                     : state == S::swsRunning ? A::waResumed
                     : state == S::swsTerminating ? A::waTerminating
                                                 : A::waTerminated;
    Parent->SendMessage(WorkerNotice(action, Id));
}

// A worker can be started once. The notice goes out before the thread runs, so it precedes what
// the loop causes.
void TGridServerWorker::Start()
{
    if (Thread)
        throw EGridException("Worker already started");
    Thread = new TNetThread([this] { Loop(); });
    TimeStarted = DateTimeNow();
    Parent->SendMessage(WorkerNotice(TGridMsgServerWorkerAction::waStarted, Id));
    Thread->Start();
}

// Item changes hands through the two events: from EventFinished.Set until EventStart.Wait returns
// it belongs to the dispatcher, after that to this thread. The first pass reports ready with no
// item done.
void TGridServerWorker::Loop()
{
    while (GetState() != TGridServerWorkerState::swsTerminated) {
        // Read before reporting. Work that arrives after the dispatcher found none, but before
        // this thread goes to sleep, has then already changed the generation, and IdleWait returns
        // at once.
        uint64_t idleSince = Parent->WorkGeneration();
        EventFinished.Set();
        EventStart.Wait();
        // Cleared before the work starts; the dispatcher does not set it again until EventFinished
        // has been set once more.
        EventStart.Reset();
        if (Item) {
            TDateTime t0 = DateTimeNow();
            try {
                Process();
            } catch (const std::exception& e) {
                // A failing item is aborted; the worker stays.
                LogMessage(std::string("Item failed: ") + e.what());
                // ServeWorker finds the item aborted when this worker reports, and drops it
                // instead of completing it.
                Item->Abort();
            }
            double d = DateTimeNow() - t0;
            // Fetched before this worker's lock is taken, so the server's lock is not acquired
            // inside it. A failed item counts as processed too, with its time.
            const double performance = Parent->GetPerformance();
            std::lock_guard lock(Critical);
            CPUTime += d;
            CPUWork += d * MinutesPerDay * performance;
            ++ItemsProcessed;
        } else if (GetState() != TGridServerWorkerState::swsTerminated) {
            // Without an item, whether suspended or out of work, the worker sleeps until there is
            // news or a second has passed, and then reports again. That is how it finds out that
            // it has been resumed.
            Parent->IdleWait(idleSince);
        }
    }
}

// --- TGridServer ---------------------------------------------------------------

TGridServer::TGridServer()
    : ClassInput(nullptr), ClassOutput(nullptr)
{
    Name = LocalComputerName();
}

TGridServer::~TGridServer()
{
    if (State == TGridServerState::sssRunning || State == TGridServerState::sssSuspended)
        Shutdown();
    // A connection that was already leaving when the shutdown counted the
    // live ones may still be releasing its record, which unlists itself here.
    while (FDisconnecting > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Closing messages of the records released below are dropped from here on, whereas the message
    // sender stays until the end and still gets their notices.
    SetLog(nullptr);
    // Records without a connection (made by commands or left by a failed
    // connect) go with their items and contexts.
    for (TGridServerClient* c : Clients.Snapshot()) {
        c->AbortItems();
        c->ReleaseContexts();
    }
    ReleaseAll(Clients.TakeAll());
    ReleaseAll(Workers.TakeAll());
    SetMsgSender(nullptr);
}

// The new log is referenced before the old one is released; setting the same log again would
// otherwise drop its last reference.
void TGridServer::SetLog(TThreadLog* log)
{
    if (log)
        log->AddRef();
    if (Log)
        Log->Release();
    Log = log;
}

void TGridServer::LogMessage(const std::string& text)
{
    if (Log)
        Log->Add(text);
}

// Referenced before released, for the same reason as in SetLog.
void TGridServer::SetMsgSender(TGridMsgSender* sender)
{
    if (sender)
        sender->AddRef();
    if (MsgSender)
        MsgSender->Release();
    MsgSender = sender;
}

// Without a sender the message is simply destroyed.
void TGridServer::SendMessage(std::unique_ptr<TGridMsg> msg)
{
    if (MsgSender)
        MsgSender->SendMessage(std::move(msg));
}


uint64_t TGridServer::WorkGeneration() const { return FWorkGeneration.load(); }

// The count moves under the lock that IdleWait tests it under, so a worker about to sleep cannot
// miss it.
void TGridServer::NotifyWork()
{
    {
        std::lock_guard lock(WorkSignal->Lock);
        ++FWorkGeneration;
    }
    WorkSignal->Changed.notify_all();
}

// Returns at once if the generation has already moved past the value read before the worker
// reported. The limit of one second makes an idle worker report now and then even without news.
void TGridServer::IdleWait(uint64_t since)
{
    std::unique_lock lock(WorkSignal->Lock);
    WorkSignal->Changed.wait_for(lock, std::chrono::milliseconds(1000),
                                 [&] { return FWorkGeneration.load() != since; });
}

void TGridServer::Start()
{
    if (Thread)
        throw EGridException("Server already started");
    Thread = new TNetThread([this] { DispatchLoop(); });
    State = TGridServerState::sssRunning;
    TimeStarted = DateTimeNow();
    Thread->Start();
    LogMessage("Started");
}

// Services go first so that no new work comes in. The dispatch loop is still needed after
// TerminateWorkers, because it ends the workers, and it leaves by itself once none is left;
// joining it therefore comes last.
void TGridServer::Shutdown()
{
    LogMessage("Shutdown started");
    State = TGridServerState::sssTerminating;
    if (ServiceBroadcast)
        ServiceBroadcastStop();
    if (ServiceMain)
        ServiceMainStop();
    TerminateWorkers();
    DisconnectClients();
    AbortBenchmark();
    {
        // Passing through the lock means that a dispatcher holding it has reached its wait by now
        // and hears the notification.
        std::lock_guard lock(DispatchSignal->Lock);
    }
    DispatchSignal->Changed.notify_all();
    if (Thread) {
        Thread->WaitFor();
        delete Thread;
        Thread = nullptr;
    } else {
        // Without a dispatch loop the workers are ended here.
        for (TGridServerWorker* w : Workers.Snapshot())
            ServeWorker(w);
    }
    State = TGridServerState::sssTerminated;
    LogMessage("Shutdown complete");
}

int32_t TGridServer::BroadcastDestination() const
{
    if (BroadcastTarget != 0)
        return BroadcastTarget;
    if ((uint32_t(BindAddress) >> 24) == 127)
        return BindAddress;
    return NetBroadcastIP;
}

// FMainPort keeps its last value after a stop, so the flag decides.
uint16_t TGridServer::MainPort() const { return ServiceMain ? FMainPort : 0; }

uint16_t TGridServer::BroadcastPort() const { return ServiceBroadcast && UDPServer ? UDPServer->Bound.Port : 0; }

// Uses two sockets: a threaded reader on the known port, and a sender on a port of the system's
// choice that may broadcast. Both are started before either is stored, so a failed start leaves
// the members as they were.
void TGridServer::ServiceBroadcastStart(uint16_t port)
{
    LogMessage("Starting broadcast service...");
    auto reader = std::make_unique<TNetUDPBase>();
    reader->Threaded = true;
    reader->SetReuseAddress(true);
    reader->Local = {BindAddress, port};
    reader->HearsBroadcasts = true;
    reader->OnExecute = [this](TNetUDPBase* u) { ReadingLoop(u); };
    auto sender = std::make_unique<TNetUDPBase>();
    sender->SetBroadcastEnabled(true);
    sender->Local = {BindAddress, 0};
    reader->Start(Log);
    sender->Start(Log);
    UDPServer = std::move(reader);
    UDPClient = std::move(sender);
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStarted, "broadcast", BroadcastPort()));
    ServiceBroadcast = true;
}

void TGridServer::ServiceBroadcastStop()
{
    // The reader is stopped before the sender, because its loop replies through UDPClient.
    ServiceBroadcast = false;
    if (UDPServer)
        UDPServer->Stop();
    UDPServer.reset();
    if (UDPClient)
        UDPClient->Stop();
    UDPClient.reset();
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStopped, "broadcast", 0));
    LogMessage("Stopped broadcast service");
}

// Runs on the reader's thread. A negative count ends it and an empty datagram is skipped; an
// exception costs just the datagram that caused it.
void TGridServer::ReadingLoop(TNetUDPBase* udp)
{
    TNetStream s;
    for (;;) {
        int32_t ip = 0;
        uint16_t port = 0;
        int32_t n;
        try {
            n = udp->Connection.Receive(ip, port, s);
        } catch (const ENetException& e) {
            // An oversized or failed datagram is dropped; the loop goes on.
            LogMessage(std::string("Datagram dropped: ") + e.what());
            continue;
        }
        if (n < 0)
            return;
        if (n == 0)
            continue;
        try {
            HandleDatagram(ip, port, s);
        } catch (const std::exception& e) {
            LogMessage(std::string("Datagram dropped: ") + e.what());
        }
    }
}

// Shared by the reply and the online announcement, which differ in the first byte. The order of
// the fields is what the receivers read.
void TGridServer::WriteServerInfo(TNetStream& s, uint8_t id)
{
    s.WriteByte(id);
    s.WriteWord(FMainPort);
    s.WriteString(Name);
    s.WriteInteger(Workers.Count());
    s.WriteReal(GetPerformance());
    s.WriteReal(GetAverageServiceTime());
}

// The answer goes to the broadcast destination, at the port named inside the query; the sender's
// own port is ignored. An exception from a read is caught in ReadingLoop, which drops the
// datagram.
void TGridServer::HandleDatagram(int32_t ip, uint16_t, TNetStream& s)
{
    s.SetPosition(0);
    uint8_t id = s.ReadByte();
    if (id != diServerQuery) {
        LogMessage("Unknown command");
        return;
    }
    uint16_t replyPort = s.ReadWord();
    SendMessage(BroadcastNotice(TGridNetDatagramId::diServerQuery, true, {ip, replyPort}, s.DataSize()));
    TNetStream reply;
    WriteServerInfo(reply, diServerReply);
    // The reader starts before UDPClient is stored, so the sender can still be absent here.
    if (UDPClient)
        UDPClient->Connection.Send(BroadcastDestination(), replyPort, reply);
    LogMessage("Sent back ServerReply to broadcast from client " + NetAddressToStr({ip, replyPort}));
}

// Needs the broadcast service to send with and the main service for a port worth announcing.
void TGridServer::BroadcastServerOnline(uint16_t port)
{
    if (!UDPClient)
        throw EGridException("Broadcast service is not running");
    if (!ServiceMain)
        throw EGridException("Main service must be started first");
    TNetStream s;
    WriteServerInfo(s, diServerOnline);
    UDPClient->Connection.Send(BroadcastDestination(), port, s);
    SendMessage(BroadcastNotice(TGridNetDatagramId::diServerOnline, false, {NetBroadcastIP, port}, s.DataSize()));
    LogMessage("Broadcasted ServerOnline");
}

// Must come before ServiceMainStop, since it refuses to run once the main service is down.
void TGridServer::BroadcastServerOffline(uint16_t port)
{
    if (!UDPClient)
        throw EGridException("Broadcast service is not running");
    if (!ServiceMain)
        throw EGridException("Main service must be started first");
    TNetStream s;
    s.WriteByte(diServerOffline);
    s.WriteWord(FMainPort);
    UDPClient->Connection.Send(BroadcastDestination(), port, s);
    SendMessage(BroadcastNotice(TGridNetDatagramId::diServerOffline, false, {NetBroadcastIP, port}, s.DataSize()));
    LogMessage("Broadcasted ServerOffline");
}

void TGridServer::ServiceMainStart(uint16_t port)
{
    LogMessage("Starting main service...");
    // The three handlers carry a connection through its life: connect makes the client record,
    // execute holds the conversation, disconnect takes the record apart.
    TNetTCPServer* s = StartTCPServiceFrom(BindAddress, port, [this](TNetTCPServer& l) {
        l.ClientTimeoutMs = ClientTimeoutMs;
        l.MaxStream = MaxStream;
        l.OnClientConnect = [this](TNetTCPBase* c) { OnMainConnect(c); };
        l.OnClientExecute = [this](TNetTCPBase* c) { OnMainExecute(c); };
        l.OnClientDisconnect = [this](TNetTCPBase* c) { OnMainDisconnect(c); };
    }, Log);
    TCPServer = s;
    // Read back from the listener, as the port bound may differ from the one asked for, for
    // example when that was zero.
    FMainPort = s->Bound.Port;
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStarted, "main", FMainPort));
    ServiceMain = true;
}

void TGridServer::ServiceMainStop()
{
    ServiceMain = false;
    if (TCPServer) {
        TCPServer->Free();
        TCPServer = nullptr;
    }
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStopped, "main", 0));
    LogMessage("Stopped main service");
}

// Gives an already open socket the same handlers and limits as a connection of the main service.
// The local listener just serves as the owner the connection object asks for, and outlives it.
void TGridServer::ServeMainConnection(int fd)
{
    TNetTCPServer listener;
    auto* c = new TNetTCPServerClient(&listener);
    if (c->Sock.Adopt(fd) < 0) {
        delete c;
        return;
    }
    c->TimeoutMs = ClientTimeoutMs;
    c->MaxStream = MaxStream;
    c->OnConnect = [this](TNetTCPBase* b) { OnMainConnect(b); };
    c->OnExecute = [this](TNetTCPBase* b) { OnMainExecute(b); };
    c->OnDisconnect = [this](TNetTCPBase* b) { OnMainDisconnect(b); };
    try {
        c->Start(Log);
    } catch (const std::exception& e) {
        LogMessage(std::string("Connection failed: ") + e.what());
    }
    if (c->GetState() != TNetTCPBaseState::bsDisconnected)
        c->DoAbort();
    delete c;
}

void TGridServer::OnMainConnect(TNetTCPBase* sender)
{
    auto* conn = static_cast<TNetTCPServerClient*>(sender);
    // Read before the record is made, so a peer that fails here leaves nothing to clean up.
    std::string name = conn->Connection.ReceiveString();
    TGridServerClient* rec = NewClient();
    {
        // UserGetClient and DisconnectClients read this pointer from other threads under the same
        // lock.
        std::lock_guard lock(rec->Critical);
        rec->TCPServerClient = conn;
    }
    rec->Bound = conn->Bound;
    rec->Address = conn->Peer;
    rec->Name = name;
    rec->TimeEst = rec->TimeLast = DateTimeNow();
    SendMessage(ClientNotice(TGridMsgServerClientAction::caConnected, *rec));
    SendMessage(ConnectionNotice(TGridMsgServiceClientAction::scConnected, *rec, rec->TimeEst));
    rec->Resume();
    // From here on OnMainDisconnect finds the record and takes care of it; while Data is empty it
    // does nothing.
    conn->Data = rec;
    LogMessage(NetFormat("Connected to client %d", rec->Id));
}

void TGridServer::OnMainExecute(TNetTCPBase* sender)
{
    auto* rec = static_cast<TGridServerClient*>(sender->Data);
    if (rec)
        rec->Execute();
}

// Takes the record apart in a fixed order: off the connection, out of the queue so that no more
// items are dispatched, then its items and contexts, and last the list's reference.
void TGridServer::OnMainDisconnect(TNetTCPBase* sender)
{
    auto* rec = static_cast<TGridServerClient*>(sender->Data);
    if (!rec)
        return;
    // Tells the destructor that this thread is still using the server. It is lowered as the very
    // last step, after which the server may be gone.
    ++FDisconnecting;
    sender->Data = nullptr;
    LogMessage(NetFormat("Disconnected from client %d", rec->Id));
    SendMessage(ClientNotice(TGridMsgServerClientAction::caDisconnected, *rec));
    SendMessage(ConnectionNotice(TGridMsgServiceClientAction::scDisconnected, *rec, DateTimeNow()));
    {
        std::lock_guard lock(rec->Critical);
        // After this Shutdown can no longer reach the connection, which goes away once this
        // handler is done.
        rec->TCPServerClient = nullptr;
    }
    // Set before the items are aborted, so that ServeWorker throws away what a worker brings back
    // for this client.
    rec->State = TGridServerClientState::scsDisconnected;
    ClientQueue.Remove(rec);
    rec->AbortItems();
    rec->ReleaseContexts();
    // True just for a client that DisconnectClients is waiting for, and the exchange makes it
    // count once. With three such clients the third brings the countdown to zero and wakes the
    // waiter.
    bool counted = rec->FCounted.exchange(false);
    bool listed = Clients.Remove(rec);
    if (counted) {
        std::lock_guard lock(Critical);
        if (--Countdown == 0)
            EventClientsDisconnected.Set();
    }
    if (listed)
        rec->Release();
    --FDisconnecting;
}

// The list has no lock, so classes have to be registered before clients or commands can look them
// up.
void TGridServer::NewClassContext(int32_t classId, TGridClassContext cls)
{
    ClassContexts.push_back({classId, std::move(cls)});
}

// The first entry wins if an id was registered twice; an unknown id gives an empty function, which
// the callers test for.
TGridClassContext TGridServer::GetClassContext(int32_t classId) const
{
    for (const TGridClassContextEntry& e : ClassContexts)
        if (e.ClassId == classId)
            return e.ClassContext;
    return nullptr;
}

// The reference is the list's; the caller gets a borrowed pointer.
TGridServerClient* TGridServer::NewClient()
{
    auto* rec = new TGridServerClient(this);
    rec->Id = IdBrokerClients.NextId();
    rec->AddRef();
    Clients.Add(rec);
    return rec;
}

TGridServerClient* TGridServer::UserGetClient(int32_t id)
{
    auto lock = Clients.Lock();
    for (TGridServerClient* c : Clients.Items())
        if (c->Id == id) {
            c->AddRef();
            return c;
        }
    return nullptr;
}

// Matches live connections, not the address kept in the record, so a client whose connection has
// ended is not found. The list's lock is taken before the client's.
TGridServerClient* TGridServer::UserGetClient(const TNetAddress& address)
{
    auto lock = Clients.Lock();
    for (TGridServerClient* c : Clients.Items()) {
        std::lock_guard l(c->Critical);
        if (c->TCPServerClient && c->TCPServerClient->Peer == address) {
            c->AddRef();
            return c;
        }
    }
    return nullptr;
}

void TGridServer::GetClients(std::vector<TGridServerClient*>& out)
{
    auto lock = Clients.Lock();
    for (TGridServerClient* c : Clients.Items()) {
        c->AddRef();
        out.push_back(c);
    }
}

// Searches the clients' items but not the bench items. The reference comes from the client's
// UserGetItem and is the caller's to release.
TGridServerTaskItem* TGridServer::UserGetItem(int32_t id)
{
    auto lock = Clients.Lock();
    for (TGridServerClient* c : Clients.Items())
        if (TGridServerTaskItem* i = c->UserGetItem(id))
            return i;
    return nullptr;
}

void TGridServer::GetItems(std::vector<TGridServerTaskItem*>& out)
{
    auto lock = Clients.Lock();
    for (TGridServerClient* c : Clients.Items())
        c->GetItems(out);
}

// The mean of the clients' own averages. One without a measured gap counts as zero, so averages of
// 0.004 and none give 0.002.
double TGridServer::GetAverageServiceTime()
{
    std::vector<TGridServerClient*> clients;
    GetClients(clients);
    double sum = 0;
    for (TGridServerClient* c : clients) {
        sum += c->GetAverageServiceTime();
        c->Release();
    }
    return clients.empty() ? 0.0 : sum / double(clients.size());
}

// Bench items per minute of processing: 36 items over a summed 0.0125 day, which is 18 minutes,
// give 2. The time is added up over the workers, so this is the rate of one worker, not of the
// server. Zero until a bench item has been timed.
double TGridServer::GetPerformance()
{
    std::lock_guard lock(Critical);
    return BenchTime == 0 ? 0.0 : BenchCount / (BenchTime * MinutesPerDay);
}

// Resume calls this with the queue's lock already held, so that lock has to allow the same thread
// in again.
double TGridServer::GetInitialIndex()
{
    auto lock = ClientQueue.Lock();
    if (ClientQueue.Items().empty())
        return 0.0;
    double m = ClientQueue.Items().front()->Index;
    for (TGridServerClient* c : ClientQueue.Items())
        m = std::min(m, c->Index);
    return m;
}

TGridServerWorker* TGridServer::NewWorker()
{
    {
        // Terminated workers that are still listed do not count towards the limit.
        auto lock = Workers.Lock();
        int alive = 0;
        for (TGridServerWorker* w : Workers.Items())
            if (w->GetState() != TGridServerWorkerState::swsTerminated)
                ++alive;
        if (alive >= MaxWorkers)
            throw EGridException(NetFormat("A server has at most %d workers", MaxWorkers));
    }
    TGridServerWorker* w = ClassWorker ? ClassWorker(this) : new TGridServerWorker(this);
    w->Id = IdBrokerWorkers.NextId();
    w->AddRef();
    Workers.Add(w);
    if (OnCreateWorker)
        OnCreateWorker(this, w);
    SendMessage(WorkerNotice(TGridMsgServerWorkerAction::waCreated, w->Id));
    // The dispatch loop may be sleeping with no workers at all. The new worker still has to be
    // started by the caller, who gets a borrowed pointer.
    DispatchSignal->Changed.notify_all();
    return w;
}

TGridServerWorker* TGridServer::GetWorker(int32_t id)
{
    auto lock = Workers.Lock();
    for (TGridServerWorker* w : Workers.Items())
        if (w->Id == id)
            return w;
    return nullptr;
}

void TGridServer::GetWorkers(std::vector<TGridServerWorker*>& out)
{
    auto lock = Workers.Lock();
    for (TGridServerWorker* w : Workers.Items()) {
        w->AddRef();
        out.push_back(w);
    }
}

// Just marks the workers and wakes the dispatch loop; ServeWorker ends them when they next report,
// so an item in progress is finished first.
void TGridServer::TerminateWorkers()
{
    LogMessage("Terminating workers...");
    std::vector<TGridServerWorker*> ws;
    GetWorkers(ws);
    for (TGridServerWorker* w : ws) {
        if (w->GetState() != TGridServerWorkerState::swsTerminated)
            w->Terminate();
        w->Release();
    }
    DispatchSignal->Changed.notify_all();
    LogMessage("Workers notified...");
}

// Shuts down the connected clients and waits until OnMainDisconnect has run for them. It must not
// be called from the thread of such a connection, which would wait for itself.
void TGridServer::DisconnectClients()
{
    LogMessage("Disconnecting clients...");
    std::vector<TGridServerClient*> clients;
    GetClients(clients);
    std::vector<TGridServerClient*> live;
    {
        // The countdown is complete before a disconnecting thread can lower it, as that takes the
        // same lock. The order is server first, then client.
        std::lock_guard lock(Critical);
        for (TGridServerClient* c : clients) {
            std::lock_guard l(c->Critical);
            if (c->GetState() != TGridServerClientState::scsDisconnected || c->TCPServerClient) {
                if (c->TCPServerClient) {
                    c->FCounted = true;
                    live.push_back(c);
                }
            }
        }
        Countdown = static_cast<int32_t>(live.size());
        if (Countdown > 0)
            EventClientsDisconnected.Reset();
    }
    // Done after the server's lock is released, because OnMainDisconnect needs it to count down.
    for (TGridServerClient* c : live)
        c->Shutdown();
    if (!live.empty())
        EventClientsDisconnected.Wait();
    ReleaseAll(clients);
    LogMessage("Clients disconnected");
}

void TGridServer::AbortBenchmark()
{
    LogMessage("Aborting benchmark...");
    for (TGridServerTaskItem* i : BenchItems.Snapshot()) {
        // Abort drops the list's reference, so this one keeps the item for the rest of the step.
        i->AddRef();
        auto s = i->GetState();
        if (s != TGridServerTaskItemState::sisCompleted && s != TGridServerTaskItemState::sisAborted)
            i->Abort();
        i->Release();
    }
    ReleaseAll(BenchContexts.TakeAll());
    LogMessage("Benchmark aborted");
}

TGridServerContext* TGridServer::NewBenchContext(int32_t classId)
{
    TGridClassContext cls = GetClassContext(classId);
    if (!cls)
        throw EGridException("Unknown context class id");
    auto* c = new TGridServerContext(this, nullptr);
    c->Id = IdBrokerContexts.NextId();
    // No client has numbered this context.
    c->RemoteId = -1;
    c->ClassId = classId;
    c->Data.reset(cls());
    c->AddRef();
    BenchContexts.Add(c);
    // A second reference for the caller, who must release it; the first is the list's.
    c->AddRef();
    if (OnCreateContext)
        OnCreateContext(this, c);
    auto notice = std::make_unique<TGridMsgServerBenchContext>();
    notice->Context.CopyFrom(*c);
    SendMessage(std::move(notice));
    LogMessage(NetFormat("Benchmark context %s created", c->ToString().c_str()));
    return c;
}

// Like NewBenchContext it returns a reference that the caller must release. The item is not
// dispatched until it has been thawed, which leaves time to fill its input.
TGridServerTaskItem* TGridServer::NewBenchItem()
{
    auto* i = new TGridServerTaskItem(this, nullptr);
    i->Id = IdBrokerItems.NextId();
    i->Times.Created = DateTimeNow();
    if (ClassInput)
        i->Input.reset(ClassInput());
    i->AddRef();
    BenchItems.Add(i);
    i->AddRef();
    auto notice = std::make_unique<TGridMsgServerBenchItem>();
    notice->Item.CopyFrom(*i);
    SendMessage(std::move(notice));
    LogMessage(NetFormat("Benchmark item %s created", i->ToString().c_str()));
    return i;
}

void TGridServer::BenchItemRetired(TGridServerTaskItem* item)
{
    // An item aborted before its dispatch has no duration and must not enter the rate.
    if (item->Times.Dispatched == -1)
        return;
    std::lock_guard lock(Critical);
    BenchTime += item->Times.Retired - item->Times.Dispatched;
    BenchCount += 1;
}

// Takes the waiting item with the lowest id. It is marked dispatched under the list's lock, so it
// cannot be picked twice, and the reference taken here passes to the worker.
TGridServerTaskItem* TGridServer::NextBenchItem()
{
    auto lock = BenchItems.Lock();
    TGridServerTaskItem* best = nullptr;
    for (TGridServerTaskItem* i : BenchItems.Items())
        if (i->GetState() == TGridServerTaskItemState::sisWaiting && (!best || i->Id < best->Id))
            best = i;
    if (best) {
        best->AddRef();
        best->SetState(TGridServerTaskItemState::sisDispatched);
    }
    return best;
}

// Shares the workers among clients by priority. The queue is ordered by index, and the first
// client with a waiting item is served; clients without one keep their index and place.
TGridServerTaskItem* TGridServer::NextClientItem()
{
    auto lock = ClientQueue.Lock();
    std::vector<TGridServerClient*>& q = ClientQueue.Items();
    for (size_t k = 0; k < q.size(); ++k) {
        TGridServerClient* rec = q[k];
        TGridServerTaskItem* best = nullptr;
        {
            auto il = rec->Items.Lock();
            for (TGridServerTaskItem* i : rec->Items.Items())
                if (i->GetState() == TGridServerTaskItemState::sisWaiting && (!best || i->Id < best->Id))
                    best = i;
            if (best) {
                // This reference becomes the worker's and is given back in ServeWorker.
                best->AddRef();
                best->SetState(TGridServerTaskItemState::sisDispatched);
            }
        }
        if (!best)
            continue;
        // A turn costs less at a higher priority. With A at priority 2 and B at 1, both starting
        // at 0, the turns go A, B, A, B, A, A: both then stand at 2.0, after four turns against
        // two.
        rec->Index += 1.0 / rec->Priority;
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(k));
        size_t at = k;
        // The index has only grown, so the new place is at or behind the old one. Clients with an
        // equal index are passed too, which makes equals take turns.
        while (at < q.size() && !(q[at]->Index > rec->Index))
            ++at;
        q.insert(q.begin() + static_cast<std::ptrdiff_t>(at), rec);
        return best;
    }
    return nullptr;
}

// Serves one reporting worker a round, on a single thread, and ends when the server is terminating
// and no worker is left. The collected pointers need no references, since while it runs workers
// are unlisted in ServeWorker, on this same thread.
void TGridServer::DispatchLoop()
{
    for (;;) {
        std::vector<TGridServerWorker*> ws;
        {
            auto lock = Workers.Lock();
            for (TGridServerWorker* w : Workers.Items())
                if (w->GetState() != TGridServerWorkerState::swsTerminated) {
                    // A worker that never started has no loop to signal.
                    if (!w->Thread && w->GetState() == TGridServerWorkerState::swsTerminating)
                        w->EventFinished.Set();
                    ws.push_back(w);
                }
        }
        if (ws.empty()) {
            if (GetState() == TGridServerState::sssTerminating)
                break;
            std::unique_lock lock(DispatchSignal->Lock);
            DispatchSignal->Changed.wait_for(lock, std::chrono::milliseconds(1000));
            continue;
        }
        TGridServerWorker* ready = nullptr;
        {
            std::unique_lock lock(DispatchSignal->Lock);
            // Also wakes for new workers and for a shutdown, to collect again.
            DispatchSignal->Changed.wait_for(lock, std::chrono::milliseconds(1000), [&] {
                for (TGridServerWorker* w : ws)
                    if (w->EventFinished.IsSetLocked())
                        return true;
                return false;
            });
            // The first in list order is served; others that are ready keep their event set and
            // get their turn in the following rounds.
            for (TGridServerWorker* w : ws)
                if (w->EventFinished.IsSetLocked()) {
                    ready = w;
                    break;
                }
        }
        if (ready)
            ServeWorker(ready);
    }
    LogMessage("Workers terminated");
}

// Settles the item a worker brings back and gives it the next one. The worker must be waiting for
// EventStart or never have been started, since its Item is changed here without a lock.
void TGridServer::ServeWorker(TGridServerWorker* w)
{
    using IS = TGridServerTaskItemState;
    w->EventFinished.Reset();
    LogMessage("Worker " + w->ToString());
    auto notice = std::make_unique<TGridMsgServerWorkerTransaction>();
    // Kept aside because the worker may be deleted before the last notice is sent.
    const int32_t workerId = w->Id;
    notice->Id = workerId;
    notice->Performance = GetPerformance();
    notice->ServiceTime = GetAverageServiceTime();
    auto completed = [&](TGridServerTaskItem* item) {
        TGridMsgServerWorkerItemDesc& d = notice->Completed;
        d.Valid = true;
        d.Id = item->Id;
        d.ClientId = item->Parent ? item->Parent->Id : -1;
        // Its completion is stamped once the notice has gone.
        d.CPUTime = DateTimeNow() - item->Times.Dispatched;
        d.CPUWork = d.CPUTime * MinutesPerDay * notice->Performance;
    };
    auto dispatched = [&](TGridServerTaskItem* item) {
        TGridMsgServerWorkerItemDesc& d = notice->Dispatched;
        d.Valid = true;
        d.Id = item->Id;
        d.ClientId = item->Parent ? item->Parent->Id : -1;
        d.ClientServiceTime = item->Parent ? item->Parent->GetAverageServiceTime() : 0;
    };
    bool deleted = false;
    // A finished item is marked completed only after the notice has gone, so
    // that a visualiser hears of its completion before of its return.
    TGridServerTaskItem* finished = nullptr;
    // Completes the item if an exception leaves this method early. It refers to the variable
    // itself, so it sees an item found later, and does nothing once the normal path has cleared
    // it.
    struct TComplete {
        TGridServerTaskItem*& Item;
        ~TComplete()
        {
            if (Item) {
                Item->SetState(TGridServerTaskItemState::sisCompleted);
                Item->Release();
            }
        }
    } complete{finished};
    // Processing leaves the state alone, so an item still dispatched was worked through, while a
    // failed or cancelled one comes back aborted.
    if (TGridServerTaskItem* item = w->Item) {
        IS s = item->GetState();
        if (!item->Parent) {
            if (s == IS::sisDispatched) {
                finished = item;
                completed(item);
                LogMessage(NetFormat("  Bench item %s completed", item->ToString().c_str()));
            } else if (s == IS::sisAborted) {
                LogMessage(NetFormat("  Item %s thrown away, has been cancelled by peer", item->ToString().c_str()));
            } else {
                w->Item = nullptr;
                item->Release();
                throw EGridException("Item in the wrong state");
            }
        } else if (item->Parent->GetState() == TGridServerClientState::scsDisconnected) {
            LogMessage(NetFormat("  Item %s thrown away, client has been terminated", item->ToString().c_str()));
            if (s == IS::sisDispatched)
                item->Abort();
        } else if (s == IS::sisDispatched) {
            LogMessage(NetFormat("  Item %s completed", item->ToString().c_str()));
            finished = item;
            completed(item);
        } else if (s == IS::sisAborted) {
            LogMessage(NetFormat("  Item %s thrown away, has been cancelled by peer", item->ToString().c_str()));
        } else {
            w->Item = nullptr;
            item->Release();
            throw EGridException("Item in the wrong state");
        }
        w->Item = nullptr;
        // The worker's reference goes over to finished, or is dropped here when the item was
        // thrown away.
        if (!finished)
            item->Release();
    } else {
        LogMessage("  Idle");
    }
    // Looked at after the old item is settled, so a worker suspended or terminating in mid-item
    // still delivers its result.
    switch (w->GetState()) {
    case TGridServerWorkerState::swsSuspended:
        w->Item = nullptr;
        // Woken without an item, the worker waits in IdleWait and reports again later.
        w->EventStart.Set();
        LogMessage("  Will not dispatch work");
        break;
    case TGridServerWorkerState::swsRunning: {
        // Bench items go before those of clients.
        if (TGridServerTaskItem* b = NextBenchItem()) {
            if (ClassOutput)
                b->Output.reset(ClassOutput());
            b->WorkerId = w->Id;
            w->Item = b;
            dispatched(b);
            LogMessage(NetFormat("  Benchmark item %s dispatched", b->ToString().c_str()));
        } else if (TGridServerTaskItem* i = NextClientItem()) {
            if (ClassOutput)
                i->Output.reset(ClassOutput());
            i->WorkerId = w->Id;
            w->Item = i;
            dispatched(i);
            LogMessage(NetFormat("  Item %s dispatched", i->ToString().c_str()));
        } else {
            w->Item = nullptr;
            LogMessage("  No work to dispatch");
        }
        // Set last: from here the worker reads Item, so the item, its output and its worker id
        // must be in place.
        w->EventStart.Set();
        break;
    }
    case TGridServerWorkerState::swsTerminating:
    case TGridServerWorkerState::swsTerminated:
        w->Item = nullptr;
        // Must precede EventStart: the loop leaves when it wakes and finds this state, and the
        // wait for the thread below depends on that.
        w->SetState(TGridServerWorkerState::swsTerminated);
        w->EventStart.Set();
        if (w->Thread)
            w->Thread->WaitFor();
        LogMessage("  Will not dispatch work (terminating)");
        // May delete the worker, so it is not touched after this.
        if (Workers.Remove(w))
            w->Release();
        deleted = true;
        break;
    }
    SendMessage(std::move(notice));
    if (finished) {
        // From now on SendItems can return the result to the client.
        finished->SetState(IS::sisCompleted);
        finished->Release();
        finished = nullptr;
    }
    if (deleted)
        SendMessage(WorkerNotice(TGridMsgServerWorkerAction::waDeleted, workerId));
}

}  // namespace vialtro
