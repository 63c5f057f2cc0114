#pragma once
// What the grid's server and client schedulers share: payloads and their
// class registry, id sources, lock-guarded lists with a destroy policy, the
// grid's exceptions and the parsed form of a remote command.
#include "core/error.h"
#include "grid/net.h"
#include "grid/thread_log.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace vialtro {

// A payload that travels between nodes as an opaque stream.
class TGridSerializable {
public:
    virtual ~TGridSerializable() = default;
    virtual void Serialize(TMemoryStream& stream) = 0;
    virtual void Deserialize(TMemoryStream& stream) = 0;
};

// The class of a payload: makes a new object of it.
using TGridClassSerializable = std::function<TGridSerializable*()>;
using TGridClassTaskInput = TGridClassSerializable;
using TGridClassTaskOutput = TGridClassSerializable;
using TGridClassContext = TGridClassSerializable;

struct TGridClassContextEntry {
    int32_t ClassId = 0;
    TGridClassContext ClassContext;
};

class TGridIdBroker {
public:
    int32_t NextId()
    {
        std::lock_guard lock(FLock);
        return FNextId++;
    }

private:
    std::mutex FLock;
    int32_t FNextId = 0;
};

enum class TGridThreadListDestroy { ldDoNothing, ldFreeObjects, ldReleaseObjects };

// A lock-guarded list. The lock is re-entrant so that an item's destruction
// may remove it from the list it is being released from. A list may share
// the lock of another (which must outlive it), so that a walk over both
// takes one lock.
template <class T>
class TGridThreadList {
public:
    explicit TGridThreadList(TGridThreadListDestroy onDestroy) : OnDestroy(onDestroy) {}
    TGridThreadList(TGridThreadListDestroy onDestroy, std::recursive_mutex& shared)
        : OnDestroy(onDestroy), FLock(shared)
    {
    }
    TGridThreadList(const TGridThreadList&) = delete;
    TGridThreadList& operator=(const TGridThreadList&) = delete;
    ~TGridThreadList()
    {
        if (OnDestroy == TGridThreadListDestroy::ldFreeObjects) {
            std::lock_guard lock(FLock);
            for (T* item : FItems)
                delete item;
            FItems.clear();
        } else if (OnDestroy == TGridThreadListDestroy::ldReleaseObjects) {
            if constexpr (std::is_base_of_v<TRefCounted, T>) {
                std::vector<T*> copy;
                {
                    std::lock_guard lock(FLock);
                    copy = FItems;
                }
                for (T* item : copy)
                    item->Release();
            }
        }
    }

    int32_t Count() const
    {
        std::lock_guard lock(FLock);
        return static_cast<int32_t>(FItems.size());
    }
    void Add(T* item)
    {
        std::lock_guard lock(FLock);
        FItems.push_back(item);
    }
    bool Remove(T* item)
    {
        std::lock_guard lock(FLock);
        auto it = std::find(FItems.begin(), FItems.end(), item);
        if (it == FItems.end())
            return false;
        FItems.erase(it);
        return true;
    }
    bool Contains(T* item) const
    {
        std::lock_guard lock(FLock);
        return std::find(FItems.begin(), FItems.end(), item) != FItems.end();
    }
    std::vector<T*> Snapshot() const
    {
        std::lock_guard lock(FLock);
        return FItems;
    }
    // Empties the list and hands over what it held.
    std::vector<T*> TakeAll()
    {
        std::lock_guard lock(FLock);
        std::vector<T*> out;
        out.swap(FItems);
        return out;
    }
    // The list under its lock, for locked iteration and edits.
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(FLock); }
    // The lock, for a list that shares it.
    std::recursive_mutex& Mutex() const { return FLock; }
    std::vector<T*>& Items() { return FItems; }
    const std::vector<T*>& Items() const { return FItems; }

    const TGridThreadListDestroy OnDestroy;

protected:
    mutable std::recursive_mutex FOwnLock;
    std::recursive_mutex& FLock = FOwnLock;
    std::vector<T*> FItems;
};

// A lock for a few instructions under which nothing else is locked: it
// spins, yielding the processor after a while.
class TGridSpinLock {
public:
    void lock()
    {
        for (int tries = 0; FFlag.test_and_set(std::memory_order_acquire); ++tries)
            if (tries >= 64)
                std::this_thread::yield();
    }
    void unlock() { FFlag.clear(std::memory_order_release); }

private:
    std::atomic_flag FFlag = ATOMIC_FLAG_INIT;
};

template <class T>
class TGridThreadQueue : public TGridThreadList<T> {
public:
    using TGridThreadList<T>::TGridThreadList;
    void Push(T* item) { this->Add(item); }
    T* Pop()
    {
        std::lock_guard lock(this->FLock);
        if (this->FItems.empty())
            return nullptr;
        T* item = this->FItems.front();
        this->FItems.erase(this->FItems.begin());
        return item;
    }
};

// Gives back one reference on each object.
template <class T>
void ReleaseAll(const std::vector<T*>& objects)
{
    for (T* o : objects)
        o->Release();
}

class EGridException : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};
class EGridWaitFailed : public EGridException {
public:
    using EGridException::EGridException;
};

// Starts a threaded listener with threaded connections on bindIP, from port
// upward past ports in use and privileged ones; setup configures each try
// (handlers, limits). Raises EGridException "Failed to start service" when no
// port up to 65535 is free; other listener errors reach the caller.
TNetTCPServer* StartTCPServiceFrom(int32_t bindIP, uint16_t port,
                                   const std::function<void(TNetTCPServer&)>& setup, TThreadLog* log);

enum class TGridNetCommandArgTag { atBoolean, atInteger, atReal, atString, atRaw };
const char* GridNetCommandArgTagName(TGridNetCommandArgTag tag);

struct TGridNetCommandArg {
    TGridNetCommandArgTag Tag = TGridNetCommandArgTag::atBoolean;
    bool AsBoolean = false;
    int32_t AsInteger = 0;
    double AsReal = 0;
    std::string AsString;
    std::shared_ptr<TNetStream> AsRaw;
    int32_t LineCol = -1;
    int32_t LineIndex = -1;
};

enum TGridNetCommandId : int32_t {
    cmBenchmark, cmBroadcast, cmClientDisconnect, cmClientResume, cmClients, cmClientSuspend,
    cmClientPriority, cmClientQuery, cmFileDelete, cmFileGet, cmFiles, cmGroupAbort, cmGroupPriority,
    cmGroupResume, cmGroups, cmGroupServersBind, cmGroupServersQuery, cmGroupSuspend, cmGroupTasks,
    cmGroupQuery, cmHelp, cmIdentity, cmImageDelete, cmImageRestart, cmImages, cmItemQuery, cmItems,
    cmLogin, cmLogout, cmMasq, cmQuery, cmServerConnect, cmServerDisconnect, cmServerQuery,
    cmServerResume, cmServerSuspend, cmServers, cmServersBind, cmServersQuery, cmServices,
    cmServiceConnections, cmServiceStart, cmServiceStop, cmSessions, cmShutdown, cmStart, cmSuspend,
    cmResume, cmTaskAbort, cmTaskCreate, cmTaskFreeze, cmTaskHelp, cmTaskItems, cmTaskPriority,
    cmTaskResume, cmTasks, cmTaskServersBind, cmTaskServersQuery, cmTaskSuspend, cmTaskQuery, cmUnmasq,
    cmUsers, cmUserQuery, cmWorkerCreate, cmWorkerResume, cmWorkers, cmWorkerStart, cmWorkerSuspend,
    cmWorkerTerminate, cmWorkerQuery,
    GridNetCommandCount
};

struct TGridNetCommandPermission {
    bool NeedsLogin;
    bool NeedsPrivilege;
};
TGridNetCommandPermission GridNetCommandPermission(TGridNetCommandId id);

// Where the query parser stands, for the positions of new arguments.
class TGridNetCommandParser {
public:
    virtual ~TGridNetCommandParser() = default;
    virtual void TokenPosition(int32_t& lineCol, int32_t& lineIndex) const = 0;
    virtual void Parse(class TGridNetCommandScript& script) = 0;
};

class TGridNetCommandScript;

class TGridNetCommand {
public:
    static constexpr int32_t MaxArgs = 32;
    TGridNetCommandScript* Parent = nullptr;
    TGridNetCommandId Id = cmHelp;
    TGridNetCommandArg Args[MaxArgs];
    int32_t ArgCount = 0;

    TGridNetCommandArg& AddBoolean(bool v);
    TGridNetCommandArg& AddInteger(int32_t v);
    TGridNetCommandArg& AddReal(double v);
    TGridNetCommandArg& AddString(const std::string& v);
    TGridNetCommandArg& AddRaw(std::shared_ptr<TNetStream> v);

private:
    TGridNetCommandArg& Append(TGridNetCommandArgTag tag);
};

class TGridNetCommandScript {
public:
    TGridNetCommand* Add(TGridNetCommandId id);
    void Parse();

    TGridNetCommandParser* Parser = nullptr;
    std::vector<std::unique_ptr<TGridNetCommand>> Commands;
};

}  // namespace vialtro
