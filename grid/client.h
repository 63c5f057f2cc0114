#pragma once
// The scheduler of a client node: the work the node wants done as task
// groups, tasks and items, the contexts that items share, the servers it knows
// of, and the weighted fair choice of the next waiting item for a server that
// asks for work.
#include "core/date_time.h"
#include "grid/common.h"
#include "grid/net.h"
#include "grid/server.h"
#include "grid/thread_log.h"
#include "grid/udp.h"
#include "grid/client_visualiser.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace vialtro {

enum class TGridClientTaskItemState : uint8_t { cisFrozen, cisWaiting, cisDispatched, cisCompleted, cisAborted };
enum class TGridClientTaskState : uint8_t { ctsSuspended, ctsRunning, ctsCompleted, ctsAborted };
enum class TGridClientTaskGroupState : uint8_t { cgsSuspended, cgsRunning, cgsCompleted, cgsAborted };
enum class TGridClientServerState : uint8_t { cssDisconnected, cssConnected };

const char* GridClientTaskItemStateName(TGridClientTaskItemState state);
const char* GridClientTaskStateName(TGridClientTaskState state);
const char* GridClientTaskGroupStateName(TGridClientTaskGroupState state);
const char* GridClientServerStateName(TGridClientServerState state);

class TGridClient;
class TGridClientServer;
class TGridClientTask;
class TGridClientTaskGroup;
class TGridClientTaskItem;

// The waiting items of a task by id, the smallest first. Item ids are
// handed out from 0 up, so that a slot per id and a bit per slot find, put
// and take an item without an allocation; an id outside that range (none
// the client makes) is kept in an ordered map beside them.
class TGridWaitingItems {
public:
    bool Empty() const { return FCount == 0 && FOutside.empty(); }
    void Put(int32_t Id, TGridClientTaskItem* Item);
    void Erase(int32_t Id);
    // The waiting item of the smallest id, nil when none waits.
    TGridClientTaskItem* First();
    // The same, taken out of the set.
    TGridClientTaskItem* TakeFirst();

private:
    static constexpr int32_t DenseLimit = 1 << 24;
    // The smallest filled slot, or -1.
    int32_t FirstSlot();
    std::vector<TGridClientTaskItem*> FSlots;
    std::vector<uint64_t> FBits;
    size_t FLow = 0;  // no bit is set in the words before this one
    size_t FCount = 0;
    std::map<int32_t, TGridClientTaskItem*> FOutside;
};

using TGridServerEvent = std::function<void(TGridClient*, TGridClientServer*)>;
using TGridItemTerminateEvent = std::function<void(TGridClientTaskItem*)>;
using TGridTaskIdleEvent = std::function<void(TGridClientTask*, TGridClientServer*, bool& skip)>;
using TGridTaskInitializeEvent = std::function<void(TGridClientTask*)>;
using TGridTaskTerminateEvent = std::function<void(TGridClientTask*)>;
using TGridTaskGroupTerminateEvent = std::function<void(TGridClientTaskGroup*)>;

struct TGridClientTaskItemTimes {
    TDateTime Created = -1, Dispatched = -1, Retired = -1;
};
struct TGridClientTaskTimes {
    TDateTime Created = -1, Retired = -1, LastDispatched = -1, LastRetired = -1;
};
using TGridClientTaskGroupTimes = TGridClientTaskTimes;
struct TGridClientTimes {
    TDateTime LastDispatched = -1, LastRetired = -1;
};

// The mean of the last four intervals between dispatches, in days.
struct TGridServiceTimeRing {
    double ServiceTime = 0;
    double ServiceTimes[4] = {0, 0, 0, 0};
    int32_t ServiceTimeCount = 0;
    int32_t ServiceTimePointer = 0;
    void Update(double interval);
    double Average() const { return ServiceTimeCount ? ServiceTime / ServiceTimeCount : 0; }
};

// A list of server ids; empty admits every server.
class TGridBoundServers {
public:
    bool ServerBound(int32_t id) const { return !FAny.load(std::memory_order_acquire) || InList(id); }
    void BindServer(int32_t id);
    void UnbindServer(int32_t id);
    void GetBoundServers(std::vector<int32_t>& out) const;

private:
    bool InList(int32_t id) const;
    std::vector<int32_t> FList;
    mutable std::mutex FLock;
    // Whether FList holds anything: an unbound object (the usual case)
    // answers without the lock.
    std::atomic<bool> FAny{false};
};

class TGridClientContext : public TRefCounted {
public:
    explicit TGridClientContext(TGridClient* parent);
    ~TGridClientContext() override;
    std::string ToString() const;

    TGridClient* Parent;
    int32_t Id = 0;
    int32_t ClassId = 0;
    std::unique_ptr<TGridSerializable> Data;
};

// The client's record of one server that it has heard of, and its side of
// the server's main service while connected.
class TGridClientServer : public TRefCounted {
public:
    explicit TGridClientServer(TGridClient* parent);
    ~TGridClientServer() override;
    std::string ToString() const;
    void LogMessage(const std::string& text);
    void SetState(TGridClientServerState state);
    TGridClientServerState GetState() const { return State.load(); }
    void Suspend();
    void Resume();
    // The retire of an item that this server returned.
    void ItemRetired(TGridClientTaskItem* item);

    // Opens the connection to Peer and starts its thread; a socket error
    // raises ENetException and leaves the record Disconnected.
    void Connect();
    // Asks the connection to end; its thread says goodbye at the next token.
    void Disconnect();
    // Waits until the connection's thread has ended.
    void WaitForLink();
    // Runs a connection on the calling thread over a descriptor already
    // connected to the server, as a connected record does on its thread.
    void ServeLink(int fd);
    // Name, workers, performance and service time of an announcement.
    void ReadInfo(TNetStream& s);

    // The main service's exchanges, on the connection's thread.
    void ServiceLoop(TNetTCPConnection& c);
    void SendContext(TNetTCPConnection& c);
    void SendItem(TNetTCPConnection& c);
    void ReceiveResult(TNetTCPConnection& c);

    TGridClient* Parent;
    int32_t Id = 0;
    TNetAddress Bound;
    TNetAddress Peer;
    std::string Name;
    int32_t Workers = 0;
    double Performance = 0, ServiceTime = 0;
    int32_t ItemCount = 0;
    double CPUTime = 0, CPUWork = 0;
    std::atomic<TGridClientServerState> State{TGridClientServerState::cssDisconnected};
    std::atomic<bool> Suspended{false};
    std::atomic<int32_t> BytesSent{0}, BytesReceived{0};
    std::unique_ptr<TNetTCPClient> TCPClient;

private:
    friend class TGridClient;
    std::unique_ptr<TNetTCPClient> NewLink();
    void SendServerMessage(TGridMsgClientServerAction action);
    void ServerConnected(TNetTCPConnection& c);
    void ServerDisconnected();
    std::mutex FLinkLock;
    std::thread FLink;
    // A connection thread runs; counted by a shutdown that waits for it.
    bool FLinkLive = false, FCounted = false;
};

// What tasks and groups share: server binding, the service-time ring, the
// retire counters and the place in their parent's scheduling queue.
class TGridClientWork : public TRefCounted {
public:
    bool ServerBound(int32_t id) const { return BoundServers.ServerBound(id); }
    void BindServer(int32_t id) { BoundServers.BindServer(id); }
    void UnbindServer(int32_t id) { BoundServers.UnbindServer(id); }
    void GetBoundServers(std::vector<int32_t>& out) const { BoundServers.GetBoundServers(out); }
    void UpdateServiceTime(double interval) { Ring.Update(interval); }
    double GetAverageServiceTime() const { return Ring.Average(); }

    TGridServiceTimeRing Ring;
    TGridClientTaskTimes Times;
    TGridBoundServers BoundServers;
    double CPUTime = 0, CPUWork = 0;
    int32_t ItemCountCompleted = 0, ItemCountTotal = 0;
    std::atomic<bool> Closed{false};
    double Priority = 1, Index = -1;
    void* Data = nullptr;

protected:
    // The interval since the last dispatch goes into the ring (none for the
    // first); the retire counters are taken under the object's lock.
    void NoteDispatched(TDateTime at);
    void NoteRetired(const TGridClientTaskItem* item, bool completed);
};

class TGridClientTaskItem : public TRefCounted {
public:
    explicit TGridClientTaskItem(TGridClientTask* parent);
    ~TGridClientTaskItem() override;
    virtual std::string ToString() const;
    void LogMessage(const std::string& text);

    void Requires(TGridClientContext* context);
    void Freeze() { SetState(TGridClientTaskItemState::cisFrozen); }
    void Thaw() { SetState(TGridClientTaskItemState::cisWaiting); }
    void Abort() { SetState(TGridClientTaskItemState::cisAborted); }
    void SetState(TGridClientTaskItemState state);
    // The change only when the item is still in `expected`; false when
    // another thread moved it first (an abort during a dispatch).
    bool SetStateFrom(TGridClientTaskItemState expected, TGridClientTaskItemState state,
                      int32_t serverId = -1);
    TGridClientTaskItemState GetState() const { return State.load(); }
    std::vector<TGridClientContext*> ContextsSnapshot() const;

    TGridItemTerminateEvent OnTerminate;
    TGridClientTask* Parent;
    int32_t Id = 0, TaskId = 0, GroupId = 0;
    std::atomic<int32_t> WorkerId{-1}, ServerId{-1};
    TGridClientTaskItemTimes Times;
    double Performance = 0, ServiceTime = 0, CPUTime = 0, CPUWork = 0;
    std::unique_ptr<TGridSerializable> Input;
    std::unique_ptr<TGridSerializable> Output;
    void* Data = nullptr;

private:
    void StateChanged(TGridClientTaskItemState old, TGridClientTaskItemState state);
    void SendStateMessage(TGridClientTaskItemState state);
    std::atomic<TGridClientTaskItemState> State{TGridClientTaskItemState::cisFrozen};
    std::vector<TGridClientContext*> Contexts;
};

class TGridClientTask : public TGridClientWork {
public:
    explicit TGridClientTask(TGridClientTaskGroup* parent);
    ~TGridClientTask() override;
    std::string ToString() const;
    void LogMessage(const std::string& text);

    TGridClientTaskItem* NewItem();
    TGridClientTaskItem* DoGetItem(int32_t id);
    TGridClientTaskItem* UserGetItem(int32_t id);
    void GetItems(std::vector<TGridClientTaskItem*>& out);
    bool GetItemCount(TGridClientTaskItemState state, int32_t& count, int32_t& total);

    void Close();
    void Suspend();
    void Resume();
    void Abort();
    void SetPriority(double priority);
    void SetState(TGridClientTaskState state);
    TGridClientTaskState GetState() const { return State.load(); }

    // The first waiting item in creation order that no other server has been
    // given yet, when the server is bound for the task.
    virtual TGridClientTaskItem* NextItemForServer(TGridClientServer* server);
    // Takes a chosen item out of the waiting queue until it is dispatched or
    // waiting again; called under the scheduler's locks.
    void Reserve(TGridClientTaskItem* item);
    // NextItemForServer and Reserve of what it gives, in one step under one
    // lock (the scheduler's path).
    virtual TGridClientTaskItem* TakeItemForServer(TGridClientServer* server);

    int32_t ReissueItems(int32_t serverId);
    void ItemDispatched(TGridClientTaskItem* item);
    void ItemRetired(TGridClientTaskItem* item);
    // After a result: a closed task whose items are all completed completes,
    // then its group the same way.
    void CheckCompletion();

    TGridIdBroker IdBroker;
    TGridTaskIdleEvent OnIdle;
    TGridTaskInitializeEvent OnInitialize;
    TGridTaskTerminateEvent OnTerminate;
    TGridClientTaskGroup* Parent;
    int32_t Id = 0, GroupId = 0;
    TGridThreadList<TGridClientTaskItem> Items{TGridThreadListDestroy::ldReleaseObjects};

private:
    friend class TGridClientTaskItem;
    std::atomic<TGridClientTaskState> State{TGridClientTaskState::ctsSuspended};
    // The items that a server may be given, by id (creation order), guarded
    // by their own lock, taken inside the lock of Items where a state
    // changes, so that a scheduler never sees a waiting item outside it or
    // a stale one in it without taking the lock of Items.
    TGridWaitingItems FWaiting;
    TGridSpinLock FWaitingLock;
};

class TGridClientTaskGroup : public TGridClientWork {
public:
    explicit TGridClientTaskGroup(TGridClient* parent);
    ~TGridClientTaskGroup() override;
    std::string ToString() const { return std::to_string(Id); }
    void LogMessage(const std::string& text);

    TGridClientTask* NewTask();
    TGridClientTask* DoGetTask(int32_t id);
    TGridClientTask* UserGetTask(int32_t id);
    void GetTasks(std::vector<TGridClientTask*>& out);
    bool GetTaskCount(TGridClientTaskState state, int32_t& count, int32_t& total);

    void Close();
    void Suspend();
    void Resume();
    void Abort();
    void SetPriority(double priority);
    void SetState(TGridClientTaskGroupState state);
    TGridClientTaskGroupState GetState() const { return State.load(); }

    TGridClientTaskItem* Schedule(TGridClientServer* server);
    // The same with the queue's lock held (the client's scheduler holds it).
    TGridClientTaskItem* ScheduleLocked(TGridClientServer* server);
    double GetInitialIndex();
    void ReissueItems(int32_t serverId, int32_t& taskCount, int32_t& itemCount);
    void TerminateTasks();
    void UpdateServiceTime(double interval) { Ring.Update(interval); }
    double GetAverageServiceTime() const { return Ring.Average(); }
    void ItemCreated(TGridClientTaskItem* item);
    void ItemDispatched(TGridClientTaskItem* item);
    void ItemRetired(TGridClientTaskItem* item);

    TGridIdBroker IdBroker;
    TGridClient* Parent;
    int32_t Id = 0;
    TGridThreadList<TGridClientTask> Tasks{TGridThreadListDestroy::ldReleaseObjects};
    // Shares the lock of the client's queue of groups, so that a scheduler
    // walks both under one lock.
    TGridThreadList<TGridClientTask> TaskQueue;
    std::string Name;
    TGridTaskGroupTerminateEvent OnTerminate;

private:
    std::atomic<TGridClientTaskGroupState> State{TGridClientTaskGroupState::cgsSuspended};
};

class TGridClient {
public:
    TGridClient();
    ~TGridClient();
    TGridClient(const TGridClient&) = delete;
    TGridClient& operator=(const TGridClient&) = delete;

    void SetLog(TThreadLog* log);
    void LogMessage(const std::string& text);
    void SetMsgSender(TGridMsgSender* sender);
    // Hands a visualiser message to the sender; without one it is dropped.
    void SendMessage(std::unique_ptr<TGridMsg> msg);

    void NewClassContext(int32_t classId, TGridClassContext cls);
    TGridClassContext GetClassContext(int32_t classId) const;
    TGridClientContext* NewContext(int32_t classId);
    void DeleteContext(TGridClientContext* context) { context->Release(); }
    TGridClientContext* GetContext(int32_t id);

    TGridClientTaskGroup* NewTaskGroup();
    TGridClientTaskGroup* DoGetTaskGroup(int32_t id);
    TGridClientTaskGroup* UserGetTaskGroup(int32_t id);
    void GetTaskGroups(std::vector<TGridClientTaskGroup*>& out);

    TGridClientServer* NewServer();
    TGridClientServer* DoGetServer(int32_t id);
    TGridClientServer* DoGetServer(const TNetAddress& address);
    TGridClientServer* UserGetServer(int32_t id);
    TGridClientServer* UserGetServer(const TNetAddress& address);
    void GetServers(std::vector<TGridClientServer*>& out);

    // The next item for a server that asks for work, or nil. The item is still
    // Waiting but reserved for this server: no other server is given it until
    // it is waiting again.
    TGridClientTaskItem* Schedule(TGridClientServer* server);
    bool ServerBound(int32_t id) const { return BoundServers.ServerBound(id); }
    void BindServer(int32_t id) { BoundServers.BindServer(id); }
    void UnbindServer(int32_t id) { BoundServers.UnbindServer(id); }
    void GetBoundServers(std::vector<int32_t>& out) const { BoundServers.GetBoundServers(out); }
    double GetInitialIndex();
    double GetPerformance();
    double GetAverageServiceTime();
    void ItemDispatched(TGridClientTaskItem* item);
    void ItemRetired(TGridClientTaskItem* item);
    // Every item out on a lost server waits again; logs what was returned.
    void ReissueItems(int32_t serverId);

    void Suspend();
    void Resume();
    void TerminateTaskGroups();
    // Stops discovery, waits for every connection to end, aborts all work.
    void Shutdown();

    // Discovery: a reader of server announcements on `port` and a sender of
    // queries, both on BindAddress (the reader hears the broadcasts that
    // reach BindAddress's interface).
    void ServiceBroadcastStart(uint16_t port);
    void ServiceBroadcastStop();
    void BroadcastServerQuery(uint16_t port);
    // One announcement datagram from `ip`, as the reader handles it.
    void HandleDatagram(int32_t ip, TNetStream& s);
    // Disconnects every connected server and waits until all have ended.
    void DisconnectServers();
    // The reader's bound port, 0 while discovery is stopped.
    uint16_t BroadcastPort() const;

    TGridIdBroker IdBrokerContexts, IdBrokerTaskGroups, IdBrokerServers;
    TGridServerEvent FOnServerRegister, FOnServerUpdate, FOnServerUnregister, FOnServerConnect,
        FOnServerDisconnect;
    TGridItemTerminateEvent FOnItemTerminate;
    TGridTaskIdleEvent FOnTaskIdle;
    TGridTaskInitializeEvent FOnTaskInitialize;
    TGridTaskTerminateEvent FOnTaskTerminate;
    TGridTaskGroupTerminateEvent FOnTaskGroupTerminate;
    std::recursive_mutex Critical;
    int32_t Countdown = 0;
    std::string Name;
    TThreadLog* Log = nullptr;
    TGridMsgSender* MsgSender = nullptr;
    TGridThreadList<TGridClientContext> Contexts{TGridThreadListDestroy::ldReleaseObjects};
    TGridThreadList<TGridClientTaskGroup> TaskGroups{TGridThreadListDestroy::ldReleaseObjects};
    TGridThreadList<TGridClientServer> Servers{TGridThreadListDestroy::ldReleaseObjects};
    TGridBoundServers BoundServers;
    TGridThreadList<TGridClientTaskGroup> TaskGroupQueue{TGridThreadListDestroy::ldDoNothing};
    TGridClassSerializable ClassInput, ClassOutput;
    std::vector<TGridClassContextEntry> ClassContexts;
    std::atomic<bool> Active{true}, Terminated{false}, Suspended{false}, ServiceBroadcast{false};
    TGridClientTimes Times;
    double CPUTime = 0, CPUWork = 0;
    TGridEvent EventServersDisconnected;
    std::unique_ptr<TNetUDPBase> UDPClient, UDPServer;

    // Where discovery binds: 127.0.0.1 unless a LAN grid is configured.
    int32_t BindAddress = NetLoopbackIP;
    // When not empty, queries go to these addresses instead of the broadcast
    // address at the given port (several hosts on one computer).
    std::vector<TNetAddress> BroadcastTargets;
    // The most bytes a payload from a server may announce, and how long one
    // read of a connection may wait before the server counts as lost.
    int64_t MaxStream = GridMaxStreamDefault;
    int LinkTimeoutMs = 120000;

private:
    void ReceiveDatagrams(TNetUDPBase* udp);
    mutable std::mutex FClassLock;
};

}  // namespace vialtro
