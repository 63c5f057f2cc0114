/*
 * Ties a task server to its network node and answers the commands that sessions receive. The
 * node's constructor wires the server's events and message sender together, and NewSession builds
 * sessions through ClassSession. A session parses a query with the server's parser, then
 * HandleCommand checks the arguments, acts on the shared Server and leaves either an error or a
 * reply object in Reply. Objects looked up in the server are reference counted, so much of the
 * code is about giving those references back once their data has been copied.
 */
#include "grid/server_node.h"

#include "core/date_time.h"
#include "grid/server_replies.h"


namespace vialtro {

// ---- the node ----

TGridNetServer::TGridNetServer(int32_t id) : TGridNet(id)
{
    // The handlers capture this, so the node must outlive any event the server can still raise.
    Server.OnCreateContext = [this](TGridServer*, TGridServerContext* c) { ServerCreateContext(c); };
    Server.OnDestroyContext = [this](TGridServer*, TGridServerContext* c) { ServerDestroyContext(c); };
    Server.OnCreateWorker = [this](TGridServer*, TGridServerWorker* w) { ServerCreateWorker(w); };
    Server.OnDestroyWorker = [this](TGridServer*, TGridServerWorker* w) { ServerDestroyWorker(w); };
    // The sender copies the server's state as it is built, and is then given to both the node and
    // the server, so that the two report through the same one.
    Sender = new TGridNetServerMsgSender(Server);
    SetMsgSender(Sender);
    Sender->SetLog(LogMain);
    Server.SetMsgSender(Sender);
    SystemDir = "Grid/Server/System/";
    UserDir = "Grid/Server/User/";
    // NewSession creates sessions through this function, so assigning another one changes the
    // session type without touching NewSession.
    ClassSession = [](TGridNetServer& node, TNetTCPServerClient* c) { return new TGridNetServerSession(node, c); };
}

// The server keeps a bind address of its own, so the node's setting has to be passed on to it as
// well.
void TGridNetServer::SetBindAddress(int32_t ip)
{
    TGridNet::SetBindAddress(ip);
    Server.BindAddress = ip;
}

// The order matters: sessions reach Server through a reference, so they are closed before it shuts
// down, and the visualiser service is stopped last because Sender is still the server's message
// sender during the shutdown. A server that is not running is not shut down.
TGridNetServer::~TGridNetServer()
{
    CloseAll();
    if (Server.GetState() == TGridServerState::sssRunning)
        Server.Shutdown();
    Sender->ServiceRemoteStop();
}

TGridNetSession* TGridNetServer::NewSession(TNetTCPServerClient* connection)
{
    return AddSession(std::unique_ptr<TGridNetSession>(ClassSession(*this, connection)));
}

// ---- the session ----

TGridNetServerSession::TGridNetServerSession(TGridNetServer& parent, TNetTCPServerClient* connection)
    : TGridNetSession(parent, connection), Server(parent.Server)
{
}

// The cast is valid because the constructor accepts only a TGridNetServer as parent.
TGridNetServer& TGridNetServerSession::Node() { return static_cast<TGridNetServer&>(Parent); }

// The parser has to be set before Parse, as it decides which command set the script is read with.
void TGridNetServerSession::ParseQuery(TGridQuery& query, TGridNetCommandScript& script)
{
    script.Parser = &query.ParserServer;
    script.Parse();
}

// Answers with error 2. Returning false keeps HandleCommand from putting a success reply in place
// of the error.
bool TGridNetServerSession::Benchmark()
{
    Error(2);
    return false;
}

void TGridNetServerSession::DoBroadcast()
{
    if (!Server.ServiceBroadcast)
        return Error(9);
    uint16_t port;
    // 6000 is the fallback for a missing argument; port may be read only once PortArgument has
    // returned true.
    if (!PortArgument(0, 6000, port))
        return;
    Server.BroadcastServerOnline(port);
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetServerSession::DoClient(TGridNetCommand& command)
{
    if (!ValidateArgType(0, TGridNetCommandArgTag::atInteger))
        return;
    TGridServerClient* c = Server.UserGetClient(command.Args[0].AsInteger);
    if (!c)
        return Error(31);
    // The lookup returns a counted reference. hold takes its own before the lookup's is released,
    // so the client stays alive on every path out of this method; releasing first could destroy
    // it.
    TRef<TGridServerClient> hold(c);
    c->Release();
    switch (command.Id) {
    case cmClientDisconnect: c->Disconnect(); break;
    case cmClientResume: c->Resume(); break;
    case cmClientSuspend: c->Suspend(); break;
    case cmClientPriority:
        if (!ValidateArgType(1, TGridNetCommandArgTag::atReal))
            return;
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values; a test for <= 0 would let NaN through.
        if (!(command.Args[1].AsReal > 0))
            return Error(7);
        c->SetPriority(command.Args[1].AsReal);
        break;
    // The remaining command is the query, which answers with a copy of the client's data and
    // returns so that the success reply below does not replace it.
    default: {
        auto r = std::make_unique<TGridNetReplyServerClientQuery>();
        r->Client.CopyFrom(*c);
        Reply = std::move(r);
        return;
    }
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetServerSession::DoServiceStart()
{
    if (!ValidateArgType(0, TGridNetCommandArgTag::atString))
        return;
    const std::string& name = Command->Args[0].AsString;
    uint16_t port;
    // The fallback port depends on the service: "remote" gets 90 and "visualizer" 95, while "main"
    // and unknown names get 0.
    const uint16_t fallback = name == "broadcast" ? 6001 : name == "remote" ? 90 : name == "visualizer" ? 95 : 0;
    if (!PortArgument(1, fallback, port))
        return;
    // Broadcast may start only while the main service is up, and DoServiceStop refuses to stop
    // main while broadcast runs. The sequence is therefore main then broadcast when starting, and
    // the reverse when stopping.
    if (name == "broadcast") {
        if (!Server.ServiceMain)
            return Error(12);
        if (Server.ServiceBroadcast)
            return Error(8);
        Server.ServiceBroadcastStart(port);
    } else if (name == "main") {
        if (Server.ServiceMain)
            return Error(8);
        Server.ServiceMainStart(port);
    } else {
        // Names other than broadcast and main are the node's own services. False means the name
        // was not accepted and gives error 10; on true this method leaves Reply as
        // StartNodeService left it.
        if (!StartNodeService(name, port))
            Error(10);
        return;
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetServerSession::DoServiceStop()
{
    if (!ValidateArgType(0, TGridNetCommandArgTag::atString))
        return;
    const std::string& name = Command->Args[0].AsString;
    if (name == "broadcast") {
        if (!Server.ServiceBroadcast)
            return Error(9);
        Server.ServiceBroadcastStop();
    } else if (name == "main") {
        if (!Server.ServiceMain)
            return Error(9);
        // Error 13 makes the caller stop broadcast first, as it depends on the main service.
        if (Server.ServiceBroadcast)
            return Error(13);
        Server.ServiceMainStop();
    } else {
        if (!StopNodeService(name))
            Error(10);
        return;
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

// Appends the named service's connections to out and returns false, with out unchanged, for a name
// it does not list. Byte counts are filled in only when bytes is true.
bool TGridNetServerSession::Connections(const std::string& name,
                                        std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out, bool bytes)
{
    if (name == "main") {
        // The time is taken once, so that the connections in one reply are measured against the
        // same moment.
        const TDateTime now = DateTimeNow();
        std::vector<TGridServerClient*> clients;
        Server.GetClients(clients);
        for (TGridServerClient* c : clients) {
            if (c->TCPServerClient) {
                out.push_back(TGridNetConnectionDesc::Make(c->Bound, c->Address, c->TimeEst, c->TimeLast, now));
                if (bytes) {
                    out.back()->BytesSent = c->BytesSent;
                    out.back()->BytesReceived = c->BytesReceived;
                }
            }
            // Released outside the test, because GetClients hands out a reference for clients
            // without a connection too.
            c->Release();
        }
        return true;
    }
    if (name == "remote") {
        RemoteConnections(out, bytes);
        return true;
    }
    if (name == "visualizer") {
        VisualiserConnections(out, bytes);
        return true;
    }
    return false;
}

void TGridNetServerSession::DoServiceConnections()
{
    if (!ValidateArgType(0, TGridNetCommandArgTag::atString))
        return;
    const std::string& name = Command->Args[0].AsString;
    // Connections would also refuse "broadcast", but with the general error 10; this check gives
    // it a code of its own.
    if (name == "broadcast")
        return Error(11);
    auto r = std::make_unique<TGridNetReplyConnections>();
    if (!Connections(name, r->Connections, true))
        return Error(10);
    Reply = std::move(r);
}

void TGridNetServerSession::DoServices()
{
    // Connections are listed here without byte counts. The callback ignores the result, so
    // broadcast simply ends up with an empty list.
    ServicesReply({{"broadcast", 1, Server.ServiceBroadcast, Server.BroadcastPort()},
                   {"main", 0, Server.ServiceMain, Server.MainPort()},
                   {"remote", 0, Parent.ServiceRemote, Parent.RemotePort()},
                   {"visualizer", 0, Node().Sender->ServiceRemote, Node().Sender->RemotePort()}},
                  [this](const std::string& name, std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out) {
                      Connections(name, out, false);
                  });
}

void TGridNetServerSession::DoWorker(TGridNetCommand& command)
{
    if (!ValidateArgType(0, TGridNetCommandArgTag::atInteger))
        return;
    TGridServerWorker* w = Server.GetWorker(command.Args[0].AsInteger);
    if (!w)
        return Error(32);
    TRef<TGridServerWorker> hold(w);
    switch (command.Id) {
    case cmWorkerStart:
        // A worker that already has a thread cannot be started again and gets error 35.
        if (w->Thread)
            return Error(35);
        w->Start();
        break;
    case cmWorkerResume: w->Resume(); break;
    case cmWorkerSuspend: w->Suspend(); break;
    case cmWorkerTerminate: w->Terminate(); break;
    default: {
        auto r = std::make_unique<TGridNetReplyWorkerQuery>();
        r->Worker.CopyFrom(*w);
        Reply = std::move(r);
        return;
    }
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

// Returns true when the command is one of those listed here, even if the answer is an error. False
// means only that the id was not recognised, so the caller can deal with it.
bool TGridNetServerSession::HandleCommand(TGridNetCommand& command)
{
    switch (command.Id) {
    case cmBenchmark:
        if (Benchmark())
            Reply = std::make_unique<TGridNetReplySuccess>();
        return true;
    case cmBroadcast: DoBroadcast(); return true;
    case cmClientDisconnect:
    case cmClientResume:
    case cmClientSuspend:
    case cmClientPriority:
    case cmClientQuery: DoClient(command); return true;
    case cmClients: {
        auto r = std::make_unique<TGridNetReplyClients>();
        std::vector<TGridServerClient*> clients;
        Server.GetClients(clients);
        // The reply holds copies, so each client's reference can be released as soon as its data
        // is taken. Items and workers below follow the same pattern.
        for (TGridServerClient* c : clients) {
            auto d = std::make_unique<TGridNetServerClientDesc>();
            d->CopyFrom(*c);
            r->Clients.push_back(std::move(d));
            c->Release();
        }
        Reply = std::move(r);
        return true;
    }
    case cmHelp: HelpReply("HelpServer.txt", "HelpServerP.txt", "HelpServerNP.txt"); return true;
    case cmItemQuery: {
        if (!ValidateArgType(0, TGridNetCommandArgTag::atInteger))
            return true;
        TGridServerTaskItem* i = Server.UserGetItem(command.Args[0].AsInteger);
        if (!i) {
            Error(15);
            return true;
        }
        auto r = std::make_unique<TGridNetReplyItemQuery>();
        r->Item.CopyFrom(*i);
        // Gives back the reference from UserGetItem, after the copy because the item may not
        // outlive it.
        i->Release();
        Reply = std::move(r);
        return true;
    }
    case cmItems: {
        auto r = std::make_unique<TGridNetReplyItems>();
        std::vector<TGridServerTaskItem*> items;
        Server.GetItems(items);
        for (TGridServerTaskItem* i : items) {
            auto d = std::make_unique<TGridNetServerItemDesc>();
            d->CopyFrom(*i);
            r->Items.push_back(std::move(d));
            i->Release();
        }
        Reply = std::move(r);
        return true;
    }
    case cmQuery: {
        auto r = std::make_unique<TGridNetReplyServerQuery>();
        r->Server.CopyFrom(Server);
        Reply = std::move(r);
        return true;
    }
    case cmServices: DoServices(); return true;
    case cmServiceConnections: DoServiceConnections(); return true;
    case cmServiceStart: DoServiceStart(); return true;
    case cmServiceStop: DoServiceStop(); return true;
    case cmStart:
        // Start is accepted only from the suspended state and shutdown only from the running one,
        // so repeating either command gives error 33 or 34 instead of acting twice.
        if (Server.GetState() != TGridServerState::sssSuspended) {
            Error(33);
            return true;
        }
        Server.Start();
        Reply = std::make_unique<TGridNetReplySuccess>();
        return true;
    case cmShutdown:
        if (Server.GetState() != TGridServerState::sssRunning) {
            Error(34);
            return true;
        }
        Server.Shutdown();
        Reply = std::make_unique<TGridNetReplySuccess>();
        return true;
    case cmWorkerCreate: {
        auto r = std::make_unique<TGridNetReplyWorkerCreate>();
        // The caller needs this id, as the other worker commands take it as their first argument.
        r->Id = Server.NewWorker()->Id;
        Reply = std::move(r);
        return true;
    }
    case cmWorkerStart:
    case cmWorkerResume:
    case cmWorkerSuspend:
    case cmWorkerTerminate:
    case cmWorkerQuery: DoWorker(command); return true;
    case cmWorkers: {
        auto r = std::make_unique<TGridNetReplyWorkers>();
        std::vector<TGridServerWorker*> workers;
        Server.GetWorkers(workers);
        for (TGridServerWorker* w : workers) {
            auto d = std::make_unique<TGridNetServerWorkerDesc>();
            d->CopyFrom(*w);
            r->Workers.push_back(std::move(d));
            w->Release();
        }
        Reply = std::move(r);
        return true;
    }
    default: return false;
    }
}

}  // namespace vialtro
