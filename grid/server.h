#pragma once
// The work host of a server node: discovery over UDP, the main service over
// TCP that takes contexts and items from client nodes and returns results,
// workers on threads of their own, the fair dispatch between clients and the
// benchmark that measures the server's speed.
#include "core/date_time.h"
#include "grid/common.h"
#include "grid/net.h"
#include "grid/udp.h"

#include <condition_variable>
#include <memory>

namespace vialtro {

// A manual-reset event. Events made with a shared signal also wake whoever
// waits on that signal, so that one thread can wait on many of them at once.
class TGridEvent {
public:
    struct Signal {
        std::mutex Lock;
        std::condition_variable Changed;
    };
    explicit TGridEvent(std::shared_ptr<Signal> signal = nullptr);
    void Set();
    void Reset();
    bool IsSet() const;
    // IsSet for a caller that holds the signal's lock.
    bool IsSetLocked() const { return FSet; }
    void Wait();

private:
    std::shared_ptr<Signal> FSignal;
    bool FSet = false;
};

enum class TGridServerState { sssSuspended, sssRunning, sssTerminating, sssTerminated };
enum class TGridServerClientState { scsSuspended, scsRunning, scsDisconnected };
enum class TGridServerTaskItemState { sisFrozen, sisWaiting, sisDispatched, sisCompleted, sisSent, sisAborted };
enum class TGridServerWorkerState { swsSuspended, swsRunning, swsTerminating, swsTerminated };

const char* GridServerTaskItemStateName(TGridServerTaskItemState state);
const char* GridServerWorkerStateName(TGridServerWorkerState state);

// Main-service tokens.
enum : uint8_t {
    gtItemResult = 101,
    gtContextRequest = 104,
    gtItemRequest = 105,
    gtServerGoodbye = 106,
    gtContext = 200,
    gtItem = 201,
    gtNoItem = 202,
    gtClientGoodbye = 203,
};

// Discovery datagram ids.
enum : uint8_t { diServerOnline = 0, diServerOffline = 1, diServerQuery = 2, diServerReply = 3 };

class TGridServer;
class TGridServerClient;

struct TGridServerTaskItemTimes {
    TDateTime Created = -1, Dispatched = -1, Retired = -1, Sent = -1;
};

class TGridServerContext : public TRefCounted {
public:
    TGridServerContext(TGridServer* server, TGridServerClient* parent);
    ~TGridServerContext() override;
    virtual std::string ToString() const;

    TGridServerClient* Parent;
    TGridServer* Server;
    int32_t Id = 0;
    int32_t RemoteId = -1;
    int32_t ClassId = 0;
    std::unique_ptr<TGridSerializable> Data;
};

class TGridServerTaskItem : public TRefCounted {
public:
    TGridServerTaskItem(TGridServer* server, TGridServerClient* parent);
    ~TGridServerTaskItem() override;
    virtual std::string ToString() const;

    void Requires(TGridServerContext* context);
    void Freeze() { SetState(TGridServerTaskItemState::sisFrozen); }
    void Thaw();
    void Abort() { SetState(TGridServerTaskItemState::sisAborted); }
    void SetState(TGridServerTaskItemState state);
    TGridServerTaskItemState GetState() const;
    std::vector<TGridServerContext*> ContextsSnapshot() const;
    void LogMessage(const std::string& text);

    TGridServerClient* Parent;
    TGridServer* Server;
    int32_t Id = 0;
    int32_t RemoteId = -1, RemoteTaskId = -1, RemoteGroupId = -1;
    int32_t WorkerId = -1;
    TGridServerTaskItemTimes Times;
    std::unique_ptr<TGridSerializable> Input;
    std::unique_ptr<TGridSerializable> Output;

private:
    TGridServerTaskItemState State = TGridServerTaskItemState::sisFrozen;
    std::vector<TGridServerContext*> Contexts;
};

class TGridServerClient : public TRefCounted {
public:
    explicit TGridServerClient(TGridServer* parent);
    ~TGridServerClient() override;

    void Suspend();
    void Resume();
    void Disconnect();
    void Shutdown();
    void SetPriority(double p);
    TGridServerContext* NewContext(int32_t remoteId, int32_t classId);
    TGridServerContext* UserGetContext(int32_t id);
    TGridServerContext* GetContextRemote(int32_t remoteId);
    void GetContexts(std::vector<TGridServerContext*>& out);
    TGridServerTaskItem* DoNewItem(int32_t remoteGroupId, int32_t remoteTaskId, int32_t remoteId);
    TGridServerTaskItem* UserGetItem(int32_t id);
    TGridServerTaskItem* GetItemRemote(int32_t remoteGroupId, int32_t remoteTaskId, int32_t remoteId);
    void GetItems(std::vector<TGridServerTaskItem*>& out);
    void SendItem(TGridServerTaskItem* item);
    void SendItems(int32_t& before, int32_t& after);
    void ReceiveContext();
    void ReceiveItem();
    void AbortItems();
    void ReleaseContexts();
    double GetAverageServiceTime() const;
    void Execute();
    void LogMessage(const std::string& text);
    TGridServerClientState GetState() const { return State.load(); }

    // The dispatch of one of its items: service time; the retire of one.
    void ItemDispatched(TGridServerTaskItem* item);
    void ItemRetired(TGridServerTaskItem* item, bool completed);

    TDateTime PrevTimeDispatched = -1;
    double ServiceTime = 0;
    double ServiceTimes[4] = {0, 0, 0, 0};
    int32_t ServiceTimeCount = 0;
    int32_t ServiceTimePointer = 0;
    TNetTCPServerClient* TCPServerClient = nullptr;
    TGridServer* Parent;
    int32_t Id = 0;
    // The connection's own end and the client's.
    TNetAddress Bound, Address;
    std::string Name;
    double Priority = 1.0;
    double Index = -1.0;
    std::atomic<TGridServerClientState> State{TGridServerClientState::scsSuspended};
    TGridThreadList<TGridServerContext> Contexts{TGridThreadListDestroy::ldDoNothing};
    TDateTime TimeEst = 0, TimeLast = 0;
    double CPUTime = 0, CPUWork = 0;
    int32_t ItemsReceived = 0, ItemsCompleted = 0, ItemsAborted = 0, ItemsSent = 0, ContextsReceived = 0;
    int32_t ItemQueueSize = 4;
    TGridThreadList<TGridServerTaskItem> Items{TGridThreadListDestroy::ldDoNothing};
    std::atomic<int32_t> BytesSent{0}, BytesReceived{0};

private:
    friend class TGridServer;
    std::atomic<bool> FCounted{false};
    // Pauses the loop; Disconnect and Shutdown end the pause at once.
    void Pause(int ms);
    TNetTCPConnection& Connection();
    std::mutex FPauseLock;
    std::condition_variable FPauseWake;
};

class TGridServerWorker : public TRefCounted {
public:
    explicit TGridServerWorker(TGridServer* parent);
    ~TGridServerWorker() override;
    void Start();
    void Suspend() { SetState(TGridServerWorkerState::swsSuspended); }
    void Resume() { SetState(TGridServerWorkerState::swsRunning); }
    void Terminate() { SetState(TGridServerWorkerState::swsTerminating); }
    std::string ToString() const { return std::to_string(Id); }
    // Runs Item; the application's worker class does the work.
    virtual void Process() {}
    TGridServerWorkerState GetState() const;
    void SetState(TGridServerWorkerState state);
    void LogMessage(const std::string& text);

    TGridEvent EventStart;
    TGridEvent EventFinished;
    TGridServer* Parent;
    int32_t Id = 0;
    TDateTime TimeStarted = -1;
    double CPUTime = 0, CPUWork = 0;
    int32_t ItemsProcessed = 0;
    TGridServerTaskItem* Item = nullptr;
    TNetThread* Thread = nullptr;

private:
    void Loop();
    TGridServerWorkerState State = TGridServerWorkerState::swsSuspended;
};

using TGridClassWorker = std::function<TGridServerWorker*(TGridServer*)>;
class TGridMsg;
class TGridMsgSender;

using TGridServerContextEvent = std::function<void(TGridServer*, TGridServerContext*)>;
using TGridServerWorkerEvent = std::function<void(TGridServer*, TGridServerWorker*)>;

class TGridServer {
public:
    static constexpr int32_t MaxWorkers = 64;

    TGridServer();
    ~TGridServer();
    TGridServer(const TGridServer&) = delete;
    TGridServer& operator=(const TGridServer&) = delete;

    void Start();
    void Shutdown();
    void SetLog(TThreadLog* log);
    void LogMessage(const std::string& text);
    // Where the server's visualiser messages go (one reference held); without
    // a sender they are dropped.
    void SetMsgSender(TGridMsgSender* sender);
    void SendMessage(std::unique_ptr<TGridMsg> msg);

    void ServiceBroadcastStart(uint16_t port);
    void ServiceBroadcastStop();
    void ServiceMainStart(uint16_t port);
    void ServiceMainStop();
    void BroadcastServerOnline(uint16_t port);
    void BroadcastServerOffline(uint16_t port);
    // The main service's bound port, 0 while it does not run.
    uint16_t MainPort() const;
    // The discovery reader's bound port, 0 while it does not run.
    uint16_t BroadcastPort() const;
    // Where discovery datagrams go: the broadcast address, or on loopback the
    // bound address.
    int32_t BroadcastDestination() const;

    void NewClassContext(int32_t classId, TGridClassContext cls);
    TGridClassContext GetClassContext(int32_t classId) const;

    TGridServerClient* NewClient();
    TGridServerClient* UserGetClient(int32_t id);
    TGridServerClient* UserGetClient(const TNetAddress& address);
    void GetClients(std::vector<TGridServerClient*>& out);
    TGridServerTaskItem* UserGetItem(int32_t id);
    void GetItems(std::vector<TGridServerTaskItem*>& out);

    double GetAverageServiceTime();
    double GetPerformance();
    TGridServerWorker* NewWorker();
    TGridServerWorker* GetWorker(int32_t id);
    void GetWorkers(std::vector<TGridServerWorker*>& out);
    void TerminateWorkers();
    void DisconnectClients();
    void AbortBenchmark();
    TGridServerContext* NewBenchContext(int32_t classId);
    TGridServerTaskItem* NewBenchItem();
    double GetInitialIndex();
    TGridServerState GetState() const { return State.load(); }

    // The datagram of a ServerOnline or ServerReply.
    void WriteServerInfo(TNetStream& s, uint8_t id);
    // One discovery datagram, as the reading loop handles it.
    void HandleDatagram(int32_t ip, uint16_t port, TNetStream& s);

    // Retire steps on the server's totals.
    void ClientItemRetired(double processing);
    void BenchItemRetired(TGridServerTaskItem* item);

    TGridIdBroker IdBrokerWorkers, IdBrokerContexts, IdBrokerClients, IdBrokerItems;
    TNetThread* Thread = nullptr;
    std::recursive_mutex Critical;
    int32_t Countdown = 0;
    double BenchTime = 0;
    int32_t BenchCount = 0;
    TGridEvent EventClientsDisconnected;
    TGridServerContextEvent OnCreateContext, OnDestroyContext;
    TGridServerWorkerEvent OnCreateWorker, OnDestroyWorker;
    std::unique_ptr<TNetUDPBase> UDPServer, UDPClient;
    TNetTCPServer* TCPServer = nullptr;
    std::string Name;
    bool ServiceBroadcast = false, ServiceMain = false;
    TThreadLog* Log = nullptr;
    TGridMsgSender* MsgSender = nullptr;
    std::atomic<TGridServerState> State{TGridServerState::sssSuspended};
    TGridThreadList<TGridServerWorker> Workers{TGridThreadListDestroy::ldReleaseObjects};
    TGridThreadList<TGridServerClient> Clients{TGridThreadListDestroy::ldReleaseObjects};
    TDateTime TimeStarted = -1;
    double CPUTime = 0, CPUWork = 0;
    int32_t ItemsCompleted = 0, ItemsAborted = 0;
    TGridThreadList<TGridServerContext> BenchContexts{TGridThreadListDestroy::ldDoNothing};
    TGridThreadList<TGridServerTaskItem> BenchItems{TGridThreadListDestroy::ldDoNothing};
    TGridThreadList<TGridServerClient> ClientQueue{TGridThreadListDestroy::ldDoNothing};
    TGridClassSerializable ClassInput, ClassOutput;
    TGridClassWorker ClassWorker;
    std::vector<TGridClassContextEntry> ClassContexts;

    // Where the services bind: 127.0.0.1 unless a LAN grid is configured.
    int32_t BindAddress = NetLoopbackIP;
    // Overrides the destination of discovery datagrams when not 0.
    int32_t BroadcastTarget = 0;
    int64_t MaxStream = GridMaxStreamDefault;
    int ClientTimeoutMs = GridMessageTimeoutMs;
    // The main service's pauses: per turn, and after a client had no item.
    int TurnPauseMs = 10;
    int SleepPauseMs = 1000;

    // Runs the main service's side of one connection on the calling thread,
    // over a descriptor already connected to a client.
    void ServeMainConnection(int fd);

    // Wakes idle workers when an item becomes waiting.
    std::shared_ptr<TGridEvent::Signal> WorkSignal = std::make_shared<TGridEvent::Signal>();
    std::shared_ptr<TGridEvent::Signal> DispatchSignal = std::make_shared<TGridEvent::Signal>();
    void NotifyWork();
    uint64_t WorkGeneration() const;
    // An idle worker's pause: a second, or until work arrives.
    void IdleWait(uint64_t since);

    // The next waiting benchmark item, and the fair choice of the next client
    // item; each is set dispatched and returned with a reference.
    TGridServerTaskItem* NextBenchItem();
    TGridServerTaskItem* NextClientItem();

private:
    std::atomic<uint64_t> FWorkGeneration{0};
    // Connections inside their disconnect handler; the server is not
    // destroyed while one still releases its client record.
    std::atomic<int32_t> FDisconnecting{0};
    void DispatchLoop();
    void ServeWorker(TGridServerWorker* w);
    void ReadingLoop(TNetUDPBase* udp);
    void OnMainConnect(TNetTCPBase* sender);
    void OnMainExecute(TNetTCPBase* sender);
    void OnMainDisconnect(TNetTCPBase* sender);
    uint16_t FMainPort = 0;
};

}  // namespace vialtro
