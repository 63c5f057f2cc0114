#include "grid/msg_sender.h"

#include "core/date_time.h"

#include <poll.h>

#include <algorithm>

namespace vialtro {

const char* GridVisualiserSignature(int32_t protocol)
{
    return protocol == 0 ? "GridNetClientVisualizer" : "GridNetServerVisualizer";
}

TGridNetMsgSender::TGridNetMsgSender(int32_t protocol) : Protocol(protocol) {}

TGridNetMsgSender::~TGridNetMsgSender()
{
    if (FTCPServer)
        FTCPServer->Free();
    if (FLog)
        FLog->Release();
}

void TGridNetMsgSender::AddServices(std::vector<std::unique_ptr<TGridNetServiceDesc>>& services) const
{
    std::vector<std::pair<const char*, int32_t>> names = {{"broadcast", 1}};
    if (Protocol == 1)
        names.push_back({"main", 0});
    names.push_back({"remote", 0});
    names.push_back({"visualizer", 0});
    for (auto [name, protocol] : names) {
        auto s = std::make_unique<TGridNetServiceDesc>();
        s->Name = name;
        s->Protocol = protocol;
        services.push_back(std::move(s));
    }
}

void TGridNetMsgSender::Close()
{
    ServiceRemoteStop();
    std::lock_guard lock(Critical);
    FClients.clear();
}

void TGridNetMsgSender::SetLog(TThreadLog* log)
{
    std::lock_guard lock(Critical);
    if (log)
        log->AddRef();
    if (FLog)
        FLog->Release();
    FLog = log;
}

void TGridNetMsgSender::LogMessage(const std::string& text)
{
    if (FLog)
        FLog->Add(text);
}

int32_t TGridNetMsgSender::RemoteCount() const
{
    std::lock_guard lock(Critical);
    return static_cast<int32_t>(
        std::count_if(FClients.begin(), FClients.end(), [](const auto& c) { return c->Remote; }));
}

void TGridNetMsgSender::GetConnections(std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out) const
{
    std::lock_guard lock(Critical);
    const TDateTime now = DateTimeNow();
    for (const auto& c : FClients)
        if (c->Remote) {
            out.push_back(TGridNetConnectionDesc::Make(c->Bound, c->Peer, c->TimeEst, c->TimeLast, now));
            out.back()->BytesSent = c->BytesSent;
        }
}

void TGridNetMsgSender::AddShare(TGridNetMsgSenderClient& client, TGridNetMsgEntry& entry, int32_t share)
{
    client.BytesSent += share;
    BytesSent += share;
    client.TimeLast = entry.Created;
    auto u = std::make_unique<TGridNetMsgEntryUpdate>();
    u->Address = client.Peer;
    u->TimeLast = client.TimeLast;
    u->BytesSent = client.BytesSent;
    entry.Updates.push_back(std::move(u));
}

void TGridNetMsgSender::Enqueue(TGridNetMsgSenderClient& client, std::shared_ptr<TNetStream> stream)
{
    std::lock_guard lock(client.QueueLock);
    if (client.Closing)
        return;
    if (client.Queue.size() >= RemoteQueueLimit) {
        // It stopped reading: drop it rather than hold up the node.
        client.Overflowed = true;
        client.Closing = true;
        client.Queue.clear();
    } else {
        client.Queue.push_back(std::move(stream));
    }
    client.QueueChanged.notify_one();
}

void TGridNetMsgSender::SendStateMessage(TGridNetMsgSenderClient& client)
{
    std::unique_ptr<TGridMsg> state = MakeStateMessage();
    state->Time = DateTimeNow();
    TRef<TGridNetMsgEntry> entry(new TGridNetMsgEntry);
    entry->Created = state->Time;
    entry->Content = std::move(state);
    if (client.Remote) {
        TNetStream measure;
        entry->Serialize(measure);
        AddShare(client, *entry.get(), static_cast<int32_t>(measure.DataSize()) + 18);
        auto out = std::make_shared<TNetStream>();
        entry->Serialize(*out);
        Enqueue(client, std::move(out));
    } else {
        entry->AddRef();
        client.Handle->Deliver(entry.get());
    }
}

std::shared_ptr<TNetStream> TGridNetMsgSender::SerializeEntry(TGridNetMsgEntry& entry)
{
    std::vector<TGridNetMsgSenderClient*> remote;
    for (auto& c : FClients)
        if (c->Remote)
            remote.push_back(c.get());
    if (remote.empty())
        return nullptr;
    TNetStream measure;
    entry.Serialize(measure);
    const auto share = static_cast<int32_t>(measure.DataSize() + 18 * remote.size());
    for (TGridNetMsgSenderClient* c : remote)
        AddShare(*c, entry, share);
    auto out = std::make_shared<TNetStream>();
    entry.Serialize(*out);
    return out;
}

void TGridNetMsgSender::AddHandle(TGridNetMsgListener* listener)
{
    std::lock_guard lock(Critical);
    for (auto& c : FClients)
        if (!c->Remote && c->Handle == listener)
            return;
    auto c = std::make_unique<TGridNetMsgSenderClient>();
    c->Handle = listener;
    c->TimeEst = c->TimeLast = DateTimeNow();
    FClients.push_back(std::move(c));
    SendStateMessage(*FClients.back());
}

void TGridNetMsgSender::RemoveHandle(TGridNetMsgListener* listener)
{
    std::lock_guard lock(Critical);
    auto it = std::find_if(FClients.begin(), FClients.end(),
                           [&](const auto& c) { return !c->Remote && c->Handle == listener; });
    if (it == FClients.end())
        throw EGridException("Handle not found");
    FClients.erase(it);
}

void TGridNetMsgSender::SendMessage(std::unique_ptr<TGridMsg> msg)
{
    std::lock_guard lock(Critical);
    msg->Time = DateTimeNow();
    // The node's own thread handed the message over: a fault in the picture
    // of the node must not reach it.
    try {
        DecodeOwn(*msg);
    } catch (const std::exception& e) {
        LogMessage(std::string("Visualiser message not applied: ") + e.what());
    }
    TRef<TGridNetMsgEntry> entry(new TGridNetMsgEntry);
    entry->Created = msg->Time;
    entry->Content = std::move(msg);
    std::shared_ptr<TNetStream> stream = SerializeEntry(*entry.get());
    std::vector<TGridNetMsgSenderClient*> targets;
    for (auto& c : FClients)
        targets.push_back(c.get());
    for (TGridNetMsgSenderClient* c : targets) {
        // A window may leave while an earlier one is served.
        if (std::none_of(FClients.begin(), FClients.end(), [c](const auto& x) { return x.get() == c; }))
            continue;
        if (c->Remote) {
            if (stream)
                Enqueue(*c, stream);
        } else {
            entry->AddRef();
            c->Handle->Deliver(entry.get());
        }
    }
}

// ---- the TCP service ----

void TGridNetMsgSender::ServiceRemoteStart(uint16_t port)
{
    LogMessage("Starting visualizer service...");
    if (FTCPServer)
        throw EGridException("Service already running");
    FTCPServer = StartTCPServiceFrom(BindAddress, port, [this](TNetTCPServer& l) {
        l.ClientTimeoutMs = RemoteTimeoutMs;
        // Nothing but the handshake comes from a visualiser.
        l.MaxStream = 4096;
        l.OnClientConnect = [this](TNetTCPBase* c) { TCPServerClientConnect(c); };
        l.OnClientExecute = [this](TNetTCPBase* c) { TCPServerClientExecute(c); };
        l.OnClientDisconnect = [this](TNetTCPBase* c) { TCPServerClientDisconnect(c); };
    }, FLog);
    FRemotePort = FTCPServer->Bound.Port;
    ServiceRemote = true;
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStarted, "visualizer", FRemotePort));
}

void TGridNetMsgSender::ServiceRemoteStop()
{
    if (!FTCPServer)
        return;
    ServiceRemote = false;
    FTCPServer->Stop();
    {
        std::unique_lock lock(Critical);
        for (auto& c : FClients)
            if (c->Remote) {
                std::lock_guard q(c->QueueLock);
                c->Closing = true;
                c->QueueChanged.notify_one();
            }
        FClientsChanged.wait(lock, [this] {
            return std::none_of(FClients.begin(), FClients.end(), [](const auto& c) { return c->Remote; });
        });
    }
    FTCPServer->Free();
    FTCPServer = nullptr;
    FRemotePort = 0;
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStopped, "visualizer", 0));
    LogMessage("Stopped visualizer service");
}

bool TGridNetMsgSender::PerformHandshake(TNetTCPServerClient& conn)
{
    const std::string address = NetAddressToStr(conn.Peer);
    std::string signature = conn.Connection.ReceiveString();
    if (signature != GridVisualiserSignature(Protocol)) {
        LogMessage("Handshaking with " + address + " failed (signature not recognized)");
        return false;
    }
    if (conn.Connection.ReceiveInteger() != GridVisualiserVersion) {
        LogMessage("Handshaking with " + address + " failed (version unsupported)");
        conn.Connection.SendInteger(1);
        return false;
    }
    conn.Connection.SendInteger(0);
    return true;
}

void TGridNetMsgSender::TCPServerClientConnect(TNetTCPBase* sender)
{
    auto* conn = static_cast<TNetTCPServerClient*>(sender);
    // Outside the service lock: a visualiser that never answers holds up
    // only further visualisers.
    if (!PerformHandshake(*conn)) {
        conn->RejectConnection = true;
        return;
    }
    LogMessage("Connected to " + NetAddressToStr(conn->Peer));
    auto m = std::make_unique<TGridMsgServiceClient>();
    {
        std::lock_guard lock(Critical);
        auto c = std::make_unique<TGridNetMsgSenderClient>();
        c->Remote = true;
        c->TCPOut = conn;
        c->Bound = conn->Bound;
        c->Peer = conn->Peer;
        c->TimeEst = c->TimeLast = DateTimeNow();
        conn->Data = c.get();
        FClients.push_back(std::move(c));
        SendStateMessage(*FClients.back());
        m->Connection.TimeEst = FClients.back()->TimeEst;
    }
    m->Action = TGridMsgServiceClientAction::scConnected;
    m->ServiceName = "visualizer";
    m->Connection.Bound = conn->Bound;
    m->Connection.Peer = conn->Peer;
    SendMessage(std::move(m));
}

void TGridNetMsgSender::TCPServerClientExecute(TNetTCPBase* sender)
{
    auto* conn = static_cast<TNetTCPServerClient*>(sender);
    auto* c = static_cast<TGridNetMsgSenderClient*>(conn->Data);
    for (;;) {
        std::shared_ptr<TNetStream> next;
        {
            std::unique_lock lock(c->QueueLock);
            c->QueueChanged.wait_for(lock, std::chrono::milliseconds(200),
                                     [c] { return c->Closing || !c->Queue.empty(); });
            if (c->Overflowed)
                throw EGridException("Visualizer " + NetAddressToStr(c->Peer) + " fell behind and was dropped");
            if (c->Closing)
                return;
            if (!c->Queue.empty()) {
                next = std::move(c->Queue.front());
                c->Queue.pop_front();
            }
        }
        if (next) {
            conn->Connection.SendStream(*next);
            continue;
        }
        // A visualiser sends nothing after its handshake: anything readable
        // is its end.
        pollfd p{conn->Socket(), POLLIN | POLLRDHUP, 0};
        if (::poll(&p, 1, 0) > 0)
            return;
    }
}

void TGridNetMsgSender::TCPServerClientDisconnect(TNetTCPBase* sender)
{
    auto* conn = static_cast<TNetTCPServerClient*>(sender);
    auto* c = static_cast<TGridNetMsgSenderClient*>(conn->Data);
    if (!c)
        return;  // rejected in the handshake: never reported
    const TDateTime t = DateTimeNow();
    auto m = std::make_unique<TGridMsgServiceClient>();
    m->Action = TGridMsgServiceClientAction::scDisconnected;
    m->ServiceName = "visualizer";
    std::lock_guard lock(Critical);
    m->Connection.Bound = c->Bound;
    m->Connection.Peer = c->Peer;
    m->Connection.TimeEst = c->TimeEst;
    m->Connection.TimeIdle = t - c->TimeLast;
    m->Connection.TimeDuration = t - c->TimeEst;
    {
        std::lock_guard q(c->QueueLock);
        c->Closing = true;
    }
    // Reported before the record goes: a stopping service waits for the
    // records alone, and may free this object as soon as the last is gone.
    SendMessage(std::move(m));
    LogMessage("Disconnected from " + NetAddressToStr(c->Peer));
    conn->Data = nullptr;
    FClients.erase(std::find_if(FClients.begin(), FClients.end(), [c](const auto& x) { return x.get() == c; }));
    FClientsChanged.notify_all();
}

}  // namespace vialtro
