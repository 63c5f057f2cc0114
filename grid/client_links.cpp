// The client's side of a render server's two services: discovery of servers
// by datagram, and one main-service connection per server over which the
// server asks for items, fetches contexts and returns results.
#include "grid/client.h"

namespace vialtro {

// ---- server records and their connections ----

void TGridClientServer::SendServerMessage(TGridMsgClientServerAction action)
{
    auto msg = std::make_unique<TGridMsgClientServer>();
    msg->Action = action;
    msg->Id = Id;
    // A message sent from a record is by nature about a known server. HandleDatagram builds its
    // own message for the offline case, where the server may be unknown.
    msg->Known = true;
    msg->Bound = Bound;
    msg->Peer = Peer;
    Parent->SendMessage(std::move(msg));
}

void TGridClientServer::Suspend()
{
    // Only the flag changes, and it is reported. The connection stays open and items already sent
    // out are left alone.
    Suspended = true;
    SendServerMessage(TGridMsgClientServerAction::saSuspended);
    LogMessage("Suspended");
}

void TGridClientServer::Resume()
{
    Suspended = false;
    SendServerMessage(TGridMsgClientServerAction::saResumed);
    LogMessage("Resumed");
}

// Reads the fields in their wire order into locals and stores them under the lock afterwards. A
// datagram that ends early throws before anything is stored, so the record keeps its old values as
// a whole.
void TGridClientServer::ReadInfo(TNetStream& s)
{
    std::string name = s.ReadString();
    int32_t workers = s.ReadInteger();
    double performance = s.ReadReal();
    double serviceTime = s.ReadReal();
    std::lock_guard lock(Critical);
    Name = std::move(name);
    Workers = workers;
    Performance = performance;
    ServiceTime = serviceTime;
}

// Takes the thread handle out under the lock and waits outside it, so FLinkLock is not held while
// the link winds down. With no thread to wait for, it returns at once.
void TGridClientServer::WaitForLink()
{
    std::thread link;
    {
        std::lock_guard lock(FLinkLock);
        link.swap(FLink);
    }
    if (!link.joinable())
        return;
    // A thread cannot join itself. When the call comes from the link's own thread, the handle is
    // let go instead.
    if (link.get_id() == std::this_thread::get_id())
        link.detach();
    else
        link.join();
}

// Prepares a transport that is not yet connected. Its callbacks hold a plain pointer to this
// record, so the record must outlive the transport.
std::unique_ptr<TNetTCPClient> TGridClientServer::NewLink()
{
    auto tcp = std::make_unique<TNetTCPClient>();
    tcp->Data = this;
    tcp->Local = {0, 0};
    tcp->Peer = Peer;
    tcp->TimeoutMs = Parent->LinkTimeoutMs;
    tcp->MaxStream = Parent->MaxStream;
    tcp->OnConnect = [this](TNetTCPBase* b) { ServerConnected(static_cast<TNetTCPClient*>(b)->Connection); };
    tcp->OnExecute = [this](TNetTCPBase* b) { ServiceLoop(static_cast<TNetTCPClient*>(b)->Connection); };
    tcp->OnDisconnect = [this](TNetTCPBase*) { ServerDisconnected(); };
    return tcp;
}

// Serves a socket that is already open. Unlike Connect, it starts no thread here and keeps the
// transport as a local, so the transport ends with this call.
void TGridClientServer::ServeLink(int fd)
{
    WaitForLink();
    std::unique_ptr<TNetTCPClient> tcp = NewLink();
    if (tcp->Sock.Adopt(fd) < 0)
        return;
    {
        std::lock_guard lock(Parent->Critical);
        // Set under the parent's lock because DisconnectServers reads it under the same lock to
        // decide which links to count.
        FLinkLive = true;
    }
    // Has to come before the exchange starts: ServiceLoop serves requests only while the state is
    // cssConnected and would otherwise go straight to its goodbye.
    SetState(TGridClientServerState::cssConnected);
    try {
        tcp->SetLog(Parent->Log);
        tcp->DoConnect();
    } catch (const std::exception& e) {
        LogMessage(std::string("Connection failed: ") + e.what());
    }
    // A failure may leave the transport short of disconnected, so it is aborted before the local
    // is destroyed.
    if (tcp->GetState() != TNetTCPBaseState::bsDisconnected)
        tcp->DoAbort();
}

void TGridClientServer::Connect()
{
    // A previous connection's thread ends before the new one starts.
    WaitForLink();
    LogMessage("Connecting...");
    Bound.IP = LocalIP();
    std::unique_ptr<TNetTCPClient> tcp = NewLink();
    // The connection runs on a thread of this record's own, so that it can
    // be waited for; the transport only connects and sends the name.
    tcp->RejectConnection = true;
    // If this throws, the new transport is dropped while TCPClient, FLinkLive and the state are
    // still as they were.
    tcp->Connect(Parent->Log);
    Bound.Port = tcp->Bound.Port;
    TNetTCPClient* raw = tcp.get();
    {
        std::lock_guard lock(Parent->Critical);
        FLinkLive = true;
    }
    // Assigning destroys any previous transport, which is why the previous thread is waited for at
    // the top.
    TCPClient = std::move(tcp);
    SetState(TGridClientServerState::cssConnected);
    std::lock_guard lock(FLinkLock);
    // The thread uses a raw pointer, since TCPClient keeps the ownership. FLinkLock is held
    // because WaitForLink swaps the same handle.
    FLink = std::thread([raw] { raw->DoExecute(); });
}

void TGridClientServer::ServerConnected(TNetTCPConnection& c)
{
    // The client's name is the first thing sent on a new connection, ahead of any token.
    c.SendString(Parent->Name);
    LogMessage(NetFormat("Connected to server %s", NetAddressToStr(Peer).c_str()));
}

// Only asks for the end: ServiceLoop notices the new state after the token it is waiting for and
// then says goodbye. A caller that needs the link finished must still wait for it.
void TGridClientServer::Disconnect()
{
    LogMessage("Disconnecting...");
    SetState(TGridClientServerState::cssDisconnected);
    Bound = {};
}

void TGridClientServer::ServerDisconnected()
{
    if (GetState() != TGridClientServerState::cssDisconnected)
        SetState(TGridClientServerState::cssDisconnected);
    LogMessage(NetFormat("Disconnected from server %s", NetAddressToStr(Peer).c_str()));
    // Done before the countdown below, so that whoever waits in DisconnectServers finds this
    // server's items already reissued.
    Parent->ReissueItems(Id);
    std::lock_guard lock(Parent->Critical);
    FLinkLive = false;
    // True only for a link that DisconnectServers counted, and cleared so that it counts down
    // once. With two such links Countdown goes 2, 1, 0, and the last one sets the event.
    if (FCounted) {
        FCounted = false;
        if (--Parent->Countdown == 0)
            Parent->EventServersDisconnected.Set();
    }
}

// Runs in two phases. While connected it answers one token at a time; once the state changes it
// sends a goodbye and reads on until the server's goodbye arrives. If the server says goodbye
// first, one reply ends the exchange and the second phase is skipped.
void TGridClientServer::ServiceLoop(TNetTCPConnection& c)
{
    while (GetState() == TGridClientServerState::cssConnected) {
        uint8_t t = c.ReceiveByte();
        BytesReceived += 1;
        if (t == gtItemResult) {
            ReceiveResult(c);
        } else if (t == gtContextRequest) {
            SendContext(c);
        } else if (t == gtItemRequest) {
            // Tested again because the state may have changed while ReceiveByte was waiting. The
            // server still gets an answer to its request, and the loop then ends.
            if (GetState() == TGridClientServerState::cssConnected) {
                SendItem(c);
            } else {
                c.SendByte(gtNoItem);
                BytesSent += 1;
            }
        } else if (t == gtServerGoodbye) {
            c.SendByte(gtClientGoodbye);
            BytesSent += 1;
            SetState(TGridClientServerState::cssDisconnected);
            return;
        } else {
            // Whatever follows an unknown token cannot be read in step: the
            // connection ends and the server's items go to others.
            throw EGridException(NetFormat("Unknown token (%d)", t));
        }
    }
    LogMessage("Saying goodbye...");
    c.SendByte(gtClientGoodbye);
    BytesSent += 1;
    // The server may have sent tokens before it saw the goodbye. They are read and dropped without
    // a reply.
    for (;;) {
        uint8_t t = c.ReceiveByte();
        BytesReceived += 1;
        if (t == gtServerGoodbye)
            break;
        if (t == gtItemResult) {
            // Read in full to stay in step; the item is reissued.
            for (int i = 0; i < 4; ++i)
                c.ReceiveInteger();
            for (int i = 0; i < 3; ++i)
                c.ReceiveReal();
            TNetStream payload;
            c.ReceiveStream(payload);
            LogMessage("Ignored ServerItem");
        } else if (t == gtItemRequest) {
            LogMessage("Ignored ServerItemRequest");
        } else if (t == gtContextRequest) {
            // The id belongs to the request and must be consumed, or its first byte would be taken
            // for the next token.
            c.ReceiveInteger();
            LogMessage("Ignored ServerContextRequest");
        } else {
            throw EGridException(NetFormat("Unknown token (%d)", t));
        }
    }
    LogMessage("Server waved back");
}

// Holds the list lock only for the lookup. The counted reference keeps the context alive while it
// is serialized and sent.
void TGridClientServer::SendContext(TNetTCPConnection& c)
{
    int32_t id = c.ReceiveInteger();
    BytesReceived += 4;
    TRef<TGridClientContext> context;
    {
        auto lock = Parent->Contexts.Lock();
        context = TRef<TGridClientContext>(Parent->GetContext(id));
    }
    // No reply is sent for an unknown id: the exception leaves ServiceLoop and the exchange stops
    // there.
    if (!context)
        throw EGridException("Unknown context");
    // Serialized in full before the first byte goes out, so a failure here cannot leave half a
    // message on the wire. A context without Data sends an empty payload.
    TMemoryStream payload;
    if (context->Data)
        context->Data->Serialize(payload);
    c.SendByte(gtContext);
    c.SendInteger(context->Id);
    c.SendInteger(context->ClassId);
    c.SendStream(payload);
    // The 9 is one token byte and two four-byte integers: a payload of 100 bytes adds 109.
    BytesSent += 9 + static_cast<int32_t>(payload.DataSize());
    auto msg = std::make_unique<TGridMsgClientContext>();
    msg->Id = context->Id;
    Parent->SendMessage(std::move(msg));
    LogMessage(NetFormat("Context %s sent", context->ToString().c_str()));
}

void TGridClientServer::SendItem(TNetTCPConnection& c)
{
    TGridClientTaskItem* item = Parent->Schedule(this);
    // Null means the scheduler has nothing for this server now. The request is still answered,
    // since the server waits for a reply.
    if (!item) {
        c.SendByte(gtNoItem);
        BytesSent += 1;
        return;
    }
    TRef<TGridClientTaskItem> hold(item);
    std::vector<TGridClientContext*> contexts = item->ContextsSnapshot();
    try {
        TMemoryStream payload;
        if (item->Input)
            item->Input->Serialize(payload);
        c.SendByte(gtItem);
        c.SendInteger(item->GroupId);
        c.SendInteger(item->TaskId);
        c.SendInteger(item->Id);
        c.SendInteger(static_cast<int32_t>(contexts.size()));
        for (TGridClientContext* ctx : contexts)
            c.SendInteger(ctx->Id);
        c.SendStream(payload);
        // The 17 is the token byte and four integers. Two contexts and a payload of 100 bytes add
        // 17 + 8 + 100 = 125.
        BytesSent += 17 + 4 * static_cast<int32_t>(contexts.size()) + static_cast<int32_t>(payload.DataSize());
    } catch (...) {
        // The item was reserved for this server: it waits again for others.
        item->SetStateFrom(TGridClientTaskItemState::cisWaiting, TGridClientTaskItemState::cisWaiting);
        throw;
    }
    // Marked as dispatched only after the whole message was sent. The server's result is read by
    // this same loop, so it cannot be handled before this line has run.
    if (item->SetStateFrom(TGridClientTaskItemState::cisWaiting, TGridClientTaskItemState::cisDispatched, Id))
        LogMessage(NetFormat("Item %s dispatched", item->ToString().c_str()));
}

void TGridClientServer::ReceiveResult(TNetTCPConnection& c)
{
    // Everything is read before anything is looked up, so that the stream
    // stays in step whatever is found.
    int32_t groupId = c.ReceiveInteger();
    int32_t taskId = c.ReceiveInteger();
    int32_t itemId = c.ReceiveInteger();
    int32_t workerId = c.ReceiveInteger();
    double cpuTime = c.ReceiveReal();
    double performance = c.ReceiveReal();
    double serviceTime = c.ReceiveReal();
    TNetStream payload;
    c.ReceiveStream(payload);
    // Four integers and three eight-byte reals make 40. ServiceLoop has already counted the token
    // byte.
    BytesReceived += 40 + static_cast<int32_t>(payload.DataSize());
    Performance = performance;
    ServiceTime = serviceTime;

    // The references to group, task and item last until the method returns, so none of them can
    // vanish while its result is being stored.
    TRef<TGridClientTaskGroup> group = TRef<TGridClientTaskGroup>::Adopt(Parent->UserGetTaskGroup(groupId));
    if (!group) {
        LogMessage(NetFormat("Group %d not found", groupId));
        return;
    }
    TRef<TGridClientTask> task = TRef<TGridClientTask>::Adopt(group->UserGetTask(taskId));
    if (!task) {
        LogMessage(NetFormat("Task %d not found in group %s", taskId, group->ToString().c_str()));
        return;
    }
    TRef<TGridClientTaskItem> item = TRef<TGridClientTaskItem>::Adopt(task->UserGetItem(itemId));
    if (!item) {
        LogMessage(NetFormat("Item %d not found in task %s", itemId, task->ToString().c_str()));
        return;
    }
    item->WorkerId = workerId;
    item->Performance = performance;
    item->ServiceTime = serviceTime;
    item->CPUTime = cpuTime;
    // A CPU time of 0.01 at performance 2 gives 0.01 * 1440 * 2 = 28.8.
    item->CPUWork = cpuTime * 1440 * performance;
    ItemRetired(item.get());
    if (task->GetState() == TGridClientTaskState::ctsAborted) {
        LogMessage(NetFormat("Item %s ignored, task %s has been aborted", item->ToString().c_str(),
                             task->ToString().c_str()));
        return;
    }
    // A result for an item that is not out on this server (it came back
    // after the item was given to another, or twice) changes nothing.
    if (item->GetState() != TGridClientTaskItemState::cisDispatched || item->ServerId != Id) {
        LogMessage(NetFormat("Item %s ignored, not dispatched to this server", item->ToString().c_str()));
        return;
    }
    LogMessage(NetFormat("Item %s retired", item->ToString().c_str()));
    // Without a ClassOutput factory the payload is not decoded and the item completes with no new
    // Output.
    if (Parent->ClassOutput) {
        std::unique_ptr<TGridSerializable> output(Parent->ClassOutput());
        payload.SetPosition(0);
        output->Deserialize(payload);
        item->Output = std::move(output);
    }
    // Output is in place before the state changes, so code that sees a completed item can read it.
    // Only a successful change triggers the check whether the task is finished.
    if (item->SetStateFrom(TGridClientTaskItemState::cisDispatched, TGridClientTaskItemState::cisCompleted))
        task->CheckCompletion();
}

// ---- the client's discovery and connections ----

void TGridClient::ServiceBroadcastStart(uint16_t port)
{
    LogMessage("Starting broadcast service...");
    // Two sockets are used: the reader listens on the given port, and the sender has port 0 and so
    // gets a free one.
    auto reader = std::make_unique<TNetUDPBase>();
    reader->Threaded = true;
    reader->SetReuseAddress(true);
    reader->Local = {BindAddress, port};
    reader->HearsBroadcasts = true;
    reader->OnExecute = [this](TNetUDPBase* u) { ReceiveDatagrams(u); };
    auto sender = std::make_unique<TNetUDPBase>();
    sender->SetBroadcastEnabled(true);
    sender->Local = {BindAddress, 0};
    // Both are still locals while they start. If either throws, UDPServer, UDPClient and
    // ServiceBroadcast are not touched.
    reader->Start(Log);
    sender->Start(Log);
    // Read back from the socket because a requested port of 0 lets the system choose, and read
    // before the reader is moved away.
    const uint16_t bound = reader->Bound.Port;
    UDPServer = std::move(reader);
    UDPClient = std::move(sender);
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStarted, "broadcast", bound));
    ServiceBroadcast = true;
}

void TGridClient::ServiceBroadcastStop()
{
    // Cleared first, so BroadcastPort gives 0 from here on. The null checks allow a call when
    // nothing was started; the stop message is sent even then.
    ServiceBroadcast = false;
    if (UDPClient)
        UDPClient->Stop();
    UDPClient.reset();
    if (UDPServer)
        UDPServer->Stop();
    UDPServer.reset();
    SendMessage(std::make_unique<TGridMsgService>(TGridMsgServiceAction::vaStopped, "broadcast", 0));
    LogMessage("Stopped broadcast service...");
}

uint16_t TGridClient::BroadcastPort() const
{
    return ServiceBroadcast && UDPServer ? UDPServer->Bound.Port : 0;
}

void TGridClient::BroadcastServerQuery(uint16_t port)
{
    if (!UDPClient || !UDPServer)
        throw EGridException("Broadcast service is not running");
    TNetStream s;
    s.WriteByte(diServerQuery);
    // The query leaves through the sender's socket, so the reader's port travels in the datagram
    // to tell servers where replies are heard.
    s.WriteWord(UDPServer->Bound.Port);
    // Listed targets bring their own ports, and the port argument addresses the datagram only when
    // the list is empty. A BindAddress whose top byte is 127 is loopback.
    if (BroadcastTargets.empty()) {
        // On loopback the servers listen on the bound address itself.
        int32_t to = (uint32_t(BindAddress) >> 24) == 127 ? BindAddress : NetBroadcastIP;
        UDPClient->Connection.Send(to, port, s);
    } else {
        for (const TNetAddress& a : BroadcastTargets)
            UDPClient->Connection.Send(a.IP, a.Port, s);
    }
    auto msg = std::make_unique<TGridMsgBroadcast>();
    msg->Id = TGridNetDatagramId::diServerQuery;
    msg->Incoming = false;
    msg->Peer = {NetBroadcastIP, port};
    msg->Size = static_cast<int32_t>(s.DataSize());
    SendMessage(std::move(msg));
    LogMessage("Broadcasted ServerQuery");
}

// Handles datagrams one after another until Receive gives a negative count. An empty one is
// skipped, and a datagram that fails to parse is logged and dropped without ending the loop.
void TGridClient::ReceiveDatagrams(TNetUDPBase* udp)
{
    TNetStream s;
    for (;;) {
        int32_t ip = 0;
        uint16_t port = 0;
        int32_t n;
        try {
            n = udp->Connection.Receive(ip, port, s);
        } catch (const ENetException& e) {
            LogMessage(std::string("Datagram dropped: ") + e.what());
            continue;
        }
        if (n < 0)
            return;
        if (n == 0)
            continue;
        try {
            HandleDatagram(ip, s);
        } catch (const std::exception& e) {
            LogMessage(std::string("Datagram dropped: ") + e.what());
        }
    }
}

void TGridClient::HandleDatagram(int32_t ip, TNetStream& s)
{
    s.SetPosition(0);
    if (s.Size() == 0)
        return;
    uint8_t id = s.ReadByte();
    if (id == diServerOnline || id == diServerReply) {
        // A server is identified by the sender's IP and the port written in the datagram, not by
        // the port it was sent from.
        TNetAddress address{ip, s.ReadWord()};
        TRef<TGridClientServer> known = TRef<TGridClientServer>::Adopt(UserGetServer(address));
        auto update = [&](TGridClientServer* server, bool wasKnown) {
            auto msg = std::make_unique<TGridMsgClientServerUpdate>();
            msg->Id = static_cast<TGridNetDatagramId>(id);
            msg->Known = wasKnown;
            msg->Peer = address;
            msg->Size = static_cast<int32_t>(s.Size());
            msg->Server.CopyFrom(*server);
            SendMessage(std::move(msg));
        };
        if (known) {
            // The fields are read before update copies the record, so both the message and the
            // callback see the new values.
            known->ReadInfo(s);
            update(known.get(), true);
            if (FOnServerUpdate)
                FOnServerUpdate(this, known.get());
            LogMessage("Updated server " + NetAddressToStr(address));
            return;
        }
        // The announcement is read in full before the server is registered,
        // so that a short datagram registers nothing.
        auto* server = new TGridClientServer(this);
        server->Peer = address;
        try {
            server->ReadInfo(s);
        } catch (...) {
            delete server;
            throw;
        }
        {
            // Looked up again under the lock, because the server may have been added since the
            // first lookup. The later copy is then deleted without a message, and no id is drawn
            // for it.
            auto lock = Servers.Lock();
            if (DoGetServer(address)) {
                delete server;
                return;
            }
            server->Id = IdBrokerServers.NextId();
            // This reference is kept for as long as the server is registered; the offline branch
            // releases it.
            server->AddRef();
            Servers.Add(server);
        }
        update(server, false);
        if (FOnServerRegister)
            FOnServerRegister(this, server);
        LogMessage("Registered server " + NetAddressToStr(address));
    } else if (id == diServerOffline) {
        TNetAddress address{ip, s.ReadWord()};
        TGridClientServer* server = nullptr;
        {
            // Finding and removing under one lock means that two offline datagrams cannot both
            // take the same server.
            auto lock = Servers.Lock();
            server = DoGetServer(address);
            if (server)
                Servers.Remove(server);
        }
        auto msg = std::make_unique<TGridMsgClientServer>();
        msg->Action = TGridMsgClientServerAction::saOffline;
        // An unknown server is reported with id -1 and Known false, which the model decoder
        // ignores.
        msg->Id = server ? server->Id : -1;
        msg->Known = server != nullptr;
        msg->Peer = address;
        msg->Size = static_cast<int32_t>(s.Size());
        if (!server) {
            LogMessage("Server " + NetAddressToStr(address) + " unknown");
            SendMessage(std::move(msg));
            return;
        }
        if (FOnServerUnregister)
            FOnServerUnregister(this, server);
        SendMessage(std::move(msg));
        // Released only after the callback and the message, since the callback still receives the
        // server.
        server->Release();
        LogMessage("Unregistered server " + NetAddressToStr(address));
    } else {
        LogMessage("Unknown command");
    }
}

void TGridClient::DisconnectServers()
{
    LogMessage("Disconnecting servers...");
    // Works on a copied list of counted references, so the list lock is free during the wait and
    // the records outlive it.
    std::vector<TRef<TGridClientServer>> servers;
    {
        auto lock = Servers.Lock();
        for (TGridClientServer* s : Servers.Items())
            servers.emplace_back(s);
    }
    int32_t live = 0;
    {
        // Counting under the lock that ServerDisconnected also takes means that a link either
        // ended earlier and is not counted, or is counted and will count itself down. Of three
        // servers with two live links, Countdown starts at 2.
        std::lock_guard lock(Critical);
        Countdown = 0;
        EventServersDisconnected.Reset();
        for (auto& s : servers)
            if (s->FLinkLive) {
                s->FCounted = true;
                ++Countdown;
            }
        live = Countdown;
    }
    // With nothing counted no link would set the event just reset, so the wait is skipped.
    if (live > 0) {
        for (auto& s : servers)
            if (s->GetState() != TGridClientServerState::cssDisconnected)
                s->Disconnect();
        EventServersDisconnected.Wait();
    }
    // The event is set from inside ServerDisconnected, when the link's thread may still be
    // running. This waits for the threads themselves.
    for (auto& s : servers)
        s->WaitForLink();
    LogMessage("Servers disconnected");
}

}  // namespace vialtro
