#include "grid/client.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace vialtro {

const char* GridClientTaskItemStateName(TGridClientTaskItemState state)
{
    static const char* const names[] = {"Frozen", "Waiting", "Dispatched", "Completed", "Aborted"};
    return names[static_cast<int>(state)];
}

const char* GridClientTaskStateName(TGridClientTaskState state)
{
    static const char* const names[] = {"Suspended", "Running", "Completed", "Aborted"};
    return names[static_cast<int>(state)];
}

const char* GridClientTaskGroupStateName(TGridClientTaskGroupState state)
{
    return GridClientTaskStateName(static_cast<TGridClientTaskState>(state));
}

const char* GridClientServerStateName(TGridClientServerState state)
{
    return state == TGridClientServerState::cssConnected ? "Connected" : "Disconnected";
}

namespace {

// The smallest index of a scheduling queue, 0 when it is empty.
template <class T>
double QueueMinimum(TGridThreadList<T>& queue)
{
    auto lock = queue.Lock();
    if (queue.Items().empty())
        return 0;
    double m = std::numeric_limits<double>::infinity();
    for (T* o : queue.Items())
        m = std::min(m, o->Index);
    return m;
}

// After a pick: the object's virtual time advances by 1/priority and it moves
// before the first later entry whose index is strictly greater (to the end
// when there is none, so it goes last among equals). The queue is locked.
template <class T>
void Advance(std::vector<T*>& queue, size_t at)
{
    T* o = queue[at];
    o->Index += 1.0 / o->Priority;
    size_t to = at + 1;
    while (to < queue.size() && !(queue[to]->Index > o->Index))
        ++to;
    // Moved behind the members it passed, the others keeping their order;
    // one that passed none stays where it is.
    std::rotate(queue.begin() + static_cast<std::ptrdiff_t>(at), queue.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                queue.begin() + static_cast<std::ptrdiff_t>(to));
}

// Appends to a queue unless it is there already.
template <class T>
void Enqueue(TGridThreadList<T>& queue, T* o)
{
    auto lock = queue.Lock();
    if (!queue.Contains(o))
        queue.Add(o);
}

// How many members of a list are in a state, and how many there are.
template <class T, class S>
bool CountInState(TGridThreadList<T>& list, S state, int32_t& count, int32_t& total)
{
    auto lock = list.Lock();
    count = 0;
    total = static_cast<int32_t>(list.Items().size());
    for (T* o : list.Items())
        if (o->GetState() == state)
            ++count;
    return count == total;
}

// The object of an id in a list, or nil; with `reference` one reference is
// added for the caller.
template <class T>
T* FindById(TGridThreadList<T>& list, int32_t id, bool reference)
{
    auto lock = list.Lock();
    for (T* o : list.Items())
        if (o->Id == id) {
            if (reference)
                o->AddRef();
            return o;
        }
    return nullptr;
}

}  // namespace

void TGridClientWork::NoteDispatched(TDateTime at)
{
    if (Times.LastDispatched != -1)
        UpdateServiceTime(at - Times.LastDispatched);
    Times.LastDispatched = at;
}

void TGridClientWork::NoteRetired(const TGridClientTaskItem* item, bool completed)
{
    std::lock_guard lock(Critical);
    Times.LastRetired = item->Times.Retired;
    CPUTime += item->CPUTime;
    CPUWork += item->CPUWork;
    if (completed)
        ++ItemCountCompleted;
}

void TGridServiceTimeRing::Update(double interval)
{
    if (ServiceTimeCount == 4)
        ServiceTime -= ServiceTimes[ServiceTimePointer];
    ServiceTimes[ServiceTimePointer] = interval;
    ServiceTime += interval;
    ServiceTimePointer = (ServiceTimePointer + 1) % 4;
    if (ServiceTimeCount < 4)
        ++ServiceTimeCount;
}

bool TGridBoundServers::InList(int32_t id) const
{
    std::lock_guard lock(FLock);
    return FList.empty() || std::find(FList.begin(), FList.end(), id) != FList.end();
}

void TGridBoundServers::BindServer(int32_t id)
{
    std::lock_guard lock(FLock);
    if (std::find(FList.begin(), FList.end(), id) == FList.end())
        FList.push_back(id);
    FAny.store(true, std::memory_order_release);
}

void TGridBoundServers::UnbindServer(int32_t id)
{
    std::lock_guard lock(FLock);
    FList.erase(std::remove(FList.begin(), FList.end(), id), FList.end());
    FAny.store(!FList.empty(), std::memory_order_release);
}

void TGridBoundServers::GetBoundServers(std::vector<int32_t>& out) const
{
    std::lock_guard lock(FLock);
    out.insert(out.end(), FList.begin(), FList.end());
}

// ---- contexts ----

TGridClientContext::TGridClientContext(TGridClient* parent) : Parent(parent) {}

TGridClientContext::~TGridClientContext()
{
    Parent->Contexts.Remove(this);
}

std::string TGridClientContext::ToString() const
{
    return NetFormat("%d/%d", Id, ClassId);
}

// ---- servers ----

TGridClientServer::TGridClientServer(TGridClient* parent) : Parent(parent) {}

TGridClientServer::~TGridClientServer()
{
    WaitForLink();
    Parent->Servers.Remove(this);
}

std::string TGridClientServer::ToString() const
{
    return NetFormat("%d (%s)", Id, NetAddressToStr(Peer).c_str());
}

void TGridClientServer::LogMessage(const std::string& text)
{
    Parent->LogMessage("Server " + ToString() + ": " + text);
}

void TGridClientServer::SetState(TGridClientServerState state)
{
    TGridClientServerState old = State.exchange(state);
    if (old != state) {
        const bool connected = state == TGridClientServerState::cssConnected;
        TGridServerEvent& handler = connected ? Parent->FOnServerConnect : Parent->FOnServerDisconnect;
        if (handler)
            handler(Parent, this);
        SendServerMessage(connected ? TGridMsgClientServerAction::saConnected
                                    : TGridMsgClientServerAction::saDisconnected);
    }
    LogMessage(NetFormat("State changed from %s to %s", GridClientServerStateName(old),
                         GridClientServerStateName(state)));
}

void TGridClientServer::ItemRetired(TGridClientTaskItem* item)
{
    std::lock_guard lock(Critical);
    ++ItemCount;
    CPUTime += item->CPUTime;
    CPUWork += item->CPUWork;
}

// ---- items ----

// ---- the waiting items of a task ----

void TGridWaitingItems::Put(int32_t Id, TGridClientTaskItem* Item)
{
    if (Id < 0 || Id >= DenseLimit) {
        FOutside[Id] = Item;
        return;
    }
    const auto slot = static_cast<size_t>(Id);
    if (slot >= FSlots.size()) {
        FSlots.resize(std::max(slot + 1, FSlots.size() * 2), nullptr);
        FBits.resize((FSlots.size() + 63) / 64, 0);
    }
    if (!FSlots[slot])
        ++FCount;
    FSlots[slot] = Item;
    FBits[slot / 64] |= uint64_t(1) << (slot % 64);
    FLow = std::min(FLow, slot / 64);
}

void TGridWaitingItems::Erase(int32_t Id)
{
    if (Id < 0 || Id >= DenseLimit) {
        FOutside.erase(Id);
        return;
    }
    const auto slot = static_cast<size_t>(Id);
    if (slot >= FSlots.size() || !FSlots[slot])
        return;
    FSlots[slot] = nullptr;
    FBits[slot / 64] &= ~(uint64_t(1) << (slot % 64));
    --FCount;
}

int32_t TGridWaitingItems::FirstSlot()
{
    if (FCount == 0)
        return -1;
    while (FLow < FBits.size() && FBits[FLow] == 0)
        ++FLow;
    if (FLow == FBits.size())
        return -1;
    return static_cast<int32_t>(FLow * 64 + static_cast<size_t>(std::countr_zero(FBits[FLow])));
}

TGridClientTaskItem* TGridWaitingItems::First()
{
    // Negative ids come before the slots, the large ones after them.
    if (!FOutside.empty() && FOutside.begin()->first < 0)
        return FOutside.begin()->second;
    const int32_t slot = FirstSlot();
    if (slot >= 0)
        return FSlots[static_cast<size_t>(slot)];
    return FOutside.empty() ? nullptr : FOutside.begin()->second;
}

TGridClientTaskItem* TGridWaitingItems::TakeFirst()
{
    if (!FOutside.empty() && FOutside.begin()->first < 0) {
        TGridClientTaskItem* item = FOutside.begin()->second;
        FOutside.erase(FOutside.begin());
        return item;
    }
    const int32_t slot = FirstSlot();
    if (slot >= 0) {
        const auto at = static_cast<size_t>(slot);
        TGridClientTaskItem* item = FSlots[at];
        FSlots[at] = nullptr;
        FBits[at / 64] &= ~(uint64_t(1) << (at % 64));
        --FCount;
        return item;
    }
    if (FOutside.empty())
        return nullptr;
    TGridClientTaskItem* item = FOutside.begin()->second;
    FOutside.erase(FOutside.begin());
    return item;
}

TGridClientTaskItem::TGridClientTaskItem(TGridClientTask* parent) : Parent(parent)
{
    Parent->AddRef();
}

TGridClientTaskItem::~TGridClientTaskItem()
{
    LogMessage("Destroyed");
    ReleaseAll(Contexts);
    Contexts.clear();
    {
        auto lock = Parent->Items.Lock();
        {
            std::lock_guard waiting(Parent->FWaitingLock);
            Parent->FWaiting.Erase(Id);
        }
        Parent->Items.Remove(this);
    }
    Parent->Release();
}

std::string TGridClientTaskItem::ToString() const
{
    return NetFormat("%d.%d.%d", GroupId, TaskId, Id);
}

void TGridClientTaskItem::LogMessage(const std::string& text)
{
    Parent->LogMessage("Item " + ToString() + ": " + text);
}

void TGridClientTaskItem::Requires(TGridClientContext* context)
{
    context->AddRef();
    std::lock_guard lock(Critical);
    Contexts.push_back(context);
}

std::vector<TGridClientContext*> TGridClientTaskItem::ContextsSnapshot() const
{
    std::lock_guard lock(Critical);
    return Contexts;
}

void TGridClientTaskItem::SetState(TGridClientTaskItemState state)
{
    TGridClientTaskItemState old;
    {
        // The waiting queue follows the state under the list's lock, so that a
        // scheduler never sees a waiting item outside it or a stale one in it.
        auto lock = Parent->Items.Lock();
        std::lock_guard waiting(Parent->FWaitingLock);
        old = State.exchange(state);
        if (state == TGridClientTaskItemState::cisWaiting)
            Parent->FWaiting.Put(Id, this);
        else
            Parent->FWaiting.Erase(Id);
    }
    StateChanged(old, state);
}

bool TGridClientTaskItem::SetStateFrom(TGridClientTaskItemState expected, TGridClientTaskItemState state,
                                       int32_t serverId)
{
    {
        auto lock = Parent->Items.Lock();
        std::lock_guard waiting(Parent->FWaitingLock);
        if (State.load() != expected)
            return false;
        if (serverId >= 0)
            ServerId = serverId;
        State = state;
        if (state == TGridClientTaskItemState::cisWaiting)
            Parent->FWaiting.Put(Id, this);
        else
            Parent->FWaiting.Erase(Id);
    }
    StateChanged(expected, state);
    return true;
}

void TGridClientTaskItem::SendStateMessage(TGridClientTaskItemState state)
{
    TGridClient* client = Parent->Parent->Parent;
    if (!client->MsgSender)
        return;
    using A = TGridMsgClientItemAction;
    auto msg = std::make_unique<TGridMsgClientItem>();
    static const A actions[] = {A::iaFreeze, A::iaThaw, A::iaDispatch, A::iaComplete, A::iaAbort};
    msg->Action = actions[static_cast<int>(state)];
    msg->Id = Id;
    msg->TaskId = TaskId;
    msg->GroupId = GroupId;
    auto serverBytes = [&] {
        msg->ServerId = ServerId;
        if (TGridClientServer* s = client->DoGetServer(ServerId)) {
            msg->ServerBytesSent = s->BytesSent;
            msg->ServerBytesReceived = s->BytesReceived;
        }
    };
    if (msg->Action == A::iaDispatch) {
        serverBytes();
        msg->TaskServiceTime = Parent->GetAverageServiceTime();
        msg->GroupServiceTime = Parent->Parent->GetAverageServiceTime();
        msg->ClientServiceTime = client->GetAverageServiceTime();
        msg->ItemTime = Times.Dispatched;
    } else if (msg->Action == A::iaComplete) {
        msg->WorkerId = WorkerId;
        serverBytes();
        msg->ItemTime = Times.Retired;
        msg->ItemPerformance = Performance;
        msg->ItemServiceTime = ServiceTime;
        msg->ItemCPUTime = CPUTime;
        msg->ItemCPUWork = CPUWork;
    } else if (msg->Action == A::iaAbort) {
        msg->ItemTime = Times.Retired;
    }
    client->SendMessage(std::move(msg));
}

void TGridClientTaskItem::StateChanged(TGridClientTaskItemState old, TGridClientTaskItemState state)
{
    LogMessage(NetFormat("State changed from %s to %s", GridClientTaskItemStateName(old),
                         GridClientTaskItemStateName(state)));
    const bool terminal =
        state == TGridClientTaskItemState::cisCompleted || state == TGridClientTaskItemState::cisAborted;
    const bool wasTerminal =
        old == TGridClientTaskItemState::cisCompleted || old == TGridClientTaskItemState::cisAborted;
    if (state == TGridClientTaskItemState::cisDispatched) {
        Times.Dispatched = DateTimeNow();
        Parent->ItemDispatched(this);
    } else if (terminal && !wasTerminal) {
        Times.Retired = DateTimeNow();
        Parent->ItemRetired(this);
        if (OnTerminate)
            OnTerminate(this);
    }
    SendStateMessage(state);
    // The working reference goes once, when the item first reaches an end.
    if (terminal && !wasTerminal)
        Release();
}

// ---- tasks ----

TGridClientTask::TGridClientTask(TGridClientTaskGroup* parent) : Parent(parent)
{
    Parent->AddRef();
    Times.Created = DateTimeNow();
}

TGridClientTask::~TGridClientTask()
{
    // Items hold a reference on their task, so none is left here.
    Parent->TaskQueue.Remove(this);
    Parent->Tasks.Remove(this);
    Parent->Release();
}

std::string TGridClientTask::ToString() const
{
    return NetFormat("%d.%d", GroupId, Id);
}

void TGridClientTask::LogMessage(const std::string& text)
{
    Parent->LogMessage("Task " + ToString() + ": " + text);
}

TGridClientTaskItem* TGridClientTask::NewItem()
{
    TGridClient* client = Parent->Parent;
    auto* item = new TGridClientTaskItem(this);
    item->Times.Created = DateTimeNow();
    item->Id = IdBroker.NextId();
    item->TaskId = Id;
    item->GroupId = GroupId;
    item->OnTerminate = client->FOnItemTerminate;
    if (client->ClassInput)
        item->Input.reset(client->ClassInput());
    item->AddRef();
    item->AddRef();
    Items.Add(item);
    {
        std::lock_guard lock(Critical);
        ++ItemCountTotal;
    }
    Parent->ItemCreated(item);
    auto msg = std::make_unique<TGridMsgClientItemCreate>();
    msg->Item.CopyFrom(*item);
    client->SendMessage(std::move(msg));
    LogMessage(NetFormat("Item %s created", item->ToString().c_str()));
    return item;
}

TGridClientTaskItem* TGridClientTask::DoGetItem(int32_t id)
{
    return FindById(Items, id, false);
}

TGridClientTaskItem* TGridClientTask::UserGetItem(int32_t id)
{
    return FindById(Items, id, true);
}

void TGridClientTask::GetItems(std::vector<TGridClientTaskItem*>& out)
{
    auto lock = Items.Lock();
    for (TGridClientTaskItem* i : Items.Items()) {
        i->AddRef();
        out.push_back(i);
    }
}

bool TGridClientTask::GetItemCount(TGridClientTaskItemState state, int32_t& count, int32_t& total)
{
    return CountInState(Items, state, count, total);
}

void TGridClientTask::Close()
{
    Closed = true;
    LogMessage("Closed");
}

void TGridClientTask::Suspend()
{
    Parent->TaskQueue.Remove(this);
    Index = -1;
    SetState(TGridClientTaskState::ctsSuspended);
}

void TGridClientTask::Resume()
{
    {
        auto lock = Parent->TaskQueue.Lock();
        Index = Parent->GetInitialIndex();
        Enqueue(Parent->TaskQueue, this);
    }
    SetState(TGridClientTaskState::ctsRunning);
}

void TGridClientTask::Abort()
{
    Parent->TaskQueue.Remove(this);
    Index = -1;
    for (TGridClientTaskItem* i : Items.Snapshot()) {
        TGridClientTaskItemState s = i->GetState();
        if (s != TGridClientTaskItemState::cisCompleted && s != TGridClientTaskItemState::cisAborted)
            i->Abort();
    }
    SetState(TGridClientTaskState::ctsAborted);
}

void TGridClientTask::SetPriority(double priority)
{
    Priority = priority;
    LogMessage(NetFormat("Priority %g", priority));
    auto msg = std::make_unique<TGridMsgClientTask>();
    msg->Action = TGridMsgClientTaskAction::taPriority;
    msg->Id = Id;
    msg->GroupId = GroupId;
    msg->Priority = priority;
    Parent->Parent->SendMessage(std::move(msg));
}

void TGridClientTask::SetState(TGridClientTaskState state)
{
    TGridClientTaskState old = State.load();
    if (old == state)
        return;
    // Only one caller moves a task out of a final state's way.
    if (!State.compare_exchange_strong(old, state))
        return;
    LogMessage(NetFormat("State changed from %s to %s", GridClientTaskStateName(old), GridClientTaskStateName(state)));
    {
        using A = TGridMsgClientTaskAction;
        static const A actions[] = {A::taSuspend, A::taResume, A::taComplete, A::taAbort};
        auto msg = std::make_unique<TGridMsgClientTask>();
        msg->Action = actions[static_cast<int>(state)];
        msg->Id = Id;
        msg->GroupId = GroupId;
        Parent->Parent->SendMessage(std::move(msg));
    }
    if (state == TGridClientTaskState::ctsCompleted)
        Parent->TaskQueue.Remove(this);
    if (state == TGridClientTaskState::ctsCompleted || state == TGridClientTaskState::ctsAborted) {
        Times.Retired = DateTimeNow();
        if (OnTerminate)
            OnTerminate(this);
        Release();
    }
}

TGridClientTaskItem* TGridClientTask::NextItemForServer(TGridClientServer* server)
{
    if (!ServerBound(server->Id))
        return nullptr;
    std::lock_guard lock(FWaitingLock);
    return FWaiting.First();
}

void TGridClientTask::Reserve(TGridClientTaskItem* item)
{
    std::lock_guard lock(FWaitingLock);
    FWaiting.Erase(item->Id);
}

TGridClientTaskItem* TGridClientTask::TakeItemForServer(TGridClientServer* server)
{
    if (!ServerBound(server->Id))
        return nullptr;
    std::lock_guard lock(FWaitingLock);
    return FWaiting.TakeFirst();
}

int32_t TGridClientTask::ReissueItems(int32_t serverId)
{
    std::vector<TGridClientTaskItem*> lost;
    {
        auto lock = Items.Lock();
        for (TGridClientTaskItem* i : Items.Items())
            if (i->GetState() == TGridClientTaskItemState::cisDispatched && i->ServerId == serverId)
                lost.push_back(i);
        for (TGridClientTaskItem* i : lost) {
            i->WorkerId = -1;
            i->ServerId = -1;
            i->Thaw();
        }
    }
    return static_cast<int32_t>(lost.size());
}

void TGridClientTask::ItemDispatched(TGridClientTaskItem* item)
{
    NoteDispatched(item->Times.Dispatched);
    Parent->ItemDispatched(item);
}

void TGridClientTask::ItemRetired(TGridClientTaskItem* item)
{
    NoteRetired(item, item->GetState() == TGridClientTaskItemState::cisCompleted);
    Parent->ItemRetired(item);
}

void TGridClientTask::CheckCompletion()
{
    int32_t count = 0, total = 0;
    if (Closed && GetItemCount(TGridClientTaskItemState::cisCompleted, count, total)) {
        TGridClientTaskGroup* group = Parent;
        group->AddRef();
        SetState(TGridClientTaskState::ctsCompleted);
        if (group->Closed && group->GetTaskCount(TGridClientTaskState::ctsCompleted, count, total))
            group->SetState(TGridClientTaskGroupState::cgsCompleted);
        group->Release();
    }
}

// ---- groups ----

TGridClientTaskGroup::TGridClientTaskGroup(TGridClient* parent)
    : Parent(parent), TaskQueue(TGridThreadListDestroy::ldDoNothing, parent->TaskGroupQueue.Mutex())
{
    Times.Created = DateTimeNow();
}

TGridClientTaskGroup::~TGridClientTaskGroup()
{
    Parent->TaskGroupQueue.Remove(this);
    Parent->TaskGroups.Remove(this);
}

void TGridClientTaskGroup::LogMessage(const std::string& text)
{
    Parent->LogMessage("TaskGroup " + ToString() + ": " + text);
}

TGridClientTask* TGridClientTaskGroup::NewTask()
{
    auto* task = new TGridClientTask(this);
    task->Id = IdBroker.NextId();
    task->GroupId = Id;
    task->OnIdle = Parent->FOnTaskIdle;
    task->OnInitialize = Parent->FOnTaskInitialize;
    task->OnTerminate = Parent->FOnTaskTerminate;
    task->AddRef();
    task->AddRef();
    Tasks.Add(task);
    auto msg = std::make_unique<TGridMsgClientTaskCreate>();
    msg->Task.CopyFrom(*task);
    Parent->SendMessage(std::move(msg));
    LogMessage(NetFormat("Task %s created", task->ToString().c_str()));
    if (Parent->FOnTaskInitialize)
        Parent->FOnTaskInitialize(task);
    return task;
}

TGridClientTask* TGridClientTaskGroup::DoGetTask(int32_t id)
{
    return FindById(Tasks, id, false);
}

TGridClientTask* TGridClientTaskGroup::UserGetTask(int32_t id)
{
    return FindById(Tasks, id, true);
}

void TGridClientTaskGroup::GetTasks(std::vector<TGridClientTask*>& out)
{
    auto lock = Tasks.Lock();
    for (TGridClientTask* t : Tasks.Items()) {
        t->AddRef();
        out.push_back(t);
    }
}

bool TGridClientTaskGroup::GetTaskCount(TGridClientTaskState state, int32_t& count, int32_t& total)
{
    return CountInState(Tasks, state, count, total);
}

void TGridClientTaskGroup::Close()
{
    Closed = true;
    LogMessage("Closed");
}

void TGridClientTaskGroup::Suspend()
{
    Parent->TaskGroupQueue.Remove(this);
    Index = -1;
    SetState(TGridClientTaskGroupState::cgsSuspended);
}

void TGridClientTaskGroup::Resume()
{
    {
        auto lock = Parent->TaskGroupQueue.Lock();
        Index = Parent->GetInitialIndex();
        Enqueue(Parent->TaskGroupQueue, this);
    }
    SetState(TGridClientTaskGroupState::cgsRunning);
}

void TGridClientTaskGroup::Abort()
{
    Parent->TaskGroupQueue.Remove(this);
    Index = -1;
    for (TGridClientTask* t : Tasks.Snapshot())
        if (t->GetState() != TGridClientTaskState::ctsCompleted)
            t->Abort();
    SetState(TGridClientTaskGroupState::cgsAborted);
}

void TGridClientTaskGroup::SetPriority(double priority)
{
    Priority = priority;
    LogMessage(NetFormat("Priority %g", priority));
    auto msg = std::make_unique<TGridMsgClientGroup>();
    msg->Action = TGridMsgClientGroupAction::gaPriority;
    msg->Id = Id;
    msg->Priority = priority;
    Parent->SendMessage(std::move(msg));
}

void TGridClientTaskGroup::SetState(TGridClientTaskGroupState state)
{
    TGridClientTaskGroupState old = State.load();
    if (old == state || !State.compare_exchange_strong(old, state))
        return;
    LogMessage(NetFormat("State changed from %s to %s", GridClientTaskGroupStateName(old),
                         GridClientTaskGroupStateName(state)));
    {
        using A = TGridMsgClientGroupAction;
        static const A actions[] = {A::gaSuspend, A::gaResume, A::gaComplete, A::gaAbort};
        auto msg = std::make_unique<TGridMsgClientGroup>();
        msg->Action = actions[static_cast<int>(state)];
        msg->Id = Id;
        Parent->SendMessage(std::move(msg));
    }
    if (state == TGridClientTaskGroupState::cgsCompleted)
        Parent->TaskGroupQueue.Remove(this);
    if (state == TGridClientTaskGroupState::cgsCompleted || state == TGridClientTaskGroupState::cgsAborted) {
        Times.Retired = DateTimeNow();
        if (OnTerminate)
            OnTerminate(this);
        Release();
    }
}

TGridClientTaskItem* TGridClientTaskGroup::Schedule(TGridClientServer* server)
{
    auto lock = TaskQueue.Lock();
    return ScheduleLocked(server);
}

TGridClientTaskItem* TGridClientTaskGroup::ScheduleLocked(TGridClientServer* server)
{
    if (!ServerBound(server->Id))
        return nullptr;
    std::vector<TGridClientTask*>& queue = TaskQueue.Items();
    for (size_t at = 0; at < queue.size(); ++at) {
        TGridClientTask* task = queue[at];
        TGridClientTaskItem* item = task->TakeItemForServer(server);
        if (!item && !task->Closed && task->OnIdle) {
            bool skip = false;
            task->OnIdle(task, server, skip);
            if (!skip)
                item = task->TakeItemForServer(server);
        }
        if (item) {
            Advance(queue, at);
            return item;
        }
    }
    return nullptr;
}

double TGridClientTaskGroup::GetInitialIndex()
{
    return QueueMinimum(TaskQueue);
}

void TGridClientTaskGroup::ReissueItems(int32_t serverId, int32_t& taskCount, int32_t& itemCount)
{
    auto lock = Tasks.Lock();
    for (TGridClientTask* t : Tasks.Items()) {
        int32_t n = t->ReissueItems(serverId);
        if (n > 0) {
            ++taskCount;
            itemCount += n;
        }
    }
}

void TGridClientTaskGroup::TerminateTasks()
{
    LogMessage("Terminating tasks...");
    for (TGridClientTask* t : Tasks.Snapshot())
        t->Abort();
    LogMessage("Tasks notified...");
}

void TGridClientTaskGroup::ItemCreated(TGridClientTaskItem*)
{
    std::lock_guard lock(Critical);
    ++ItemCountTotal;
}

void TGridClientTaskGroup::ItemDispatched(TGridClientTaskItem* item)
{
    NoteDispatched(item->Times.Dispatched);
    Parent->ItemDispatched(item);
}

void TGridClientTaskGroup::ItemRetired(TGridClientTaskItem* item)
{
    NoteRetired(item, item->GetState() == TGridClientTaskItemState::cisCompleted);
    Parent->ItemRetired(item);
}

// ---- the client ----

TGridClient::TGridClient() : Name(LocalComputerName()) {}

TGridClient::~TGridClient()
{
    // Work still open is aborted, which gives back the working references.
    // Items hold their task and tasks their group, so the lists are emptied
    // from the bottom up; the contexts the items held go after them.
    if (!Terminated)
        Shutdown();
    for (TGridClientTaskGroup* g : TaskGroups.Snapshot()) {
        for (TGridClientTask* t : g->Tasks.Snapshot())
            ReleaseAll(t->Items.TakeAll());
        ReleaseAll(g->Tasks.TakeAll());
    }
    ReleaseAll(TaskGroups.TakeAll());
    for (TGridClientContext* c : Contexts.TakeAll())
        c->Release();
    for (TGridClientServer* s : Servers.TakeAll())
        s->Release();
    if (Log)
        Log->Release();
    if (MsgSender)
        MsgSender->Release();
}

void TGridClient::SetLog(TThreadLog* log)
{
    if (log)
        log->AddRef();
    if (Log)
        Log->Release();
    Log = log;
}

void TGridClient::LogMessage(const std::string& text)
{
    if (Log)
        Log->Add(text);
}

void TGridClient::SetMsgSender(TGridMsgSender* sender)
{
    if (sender)
        sender->AddRef();
    if (MsgSender)
        MsgSender->Release();
    MsgSender = sender;
}

void TGridClient::SendMessage(std::unique_ptr<TGridMsg> msg)
{
    if (MsgSender)
        MsgSender->SendMessage(std::move(msg));
}

void TGridClient::NewClassContext(int32_t classId, TGridClassContext cls)
{
    std::lock_guard lock(FClassLock);
    ClassContexts.push_back({classId, std::move(cls)});
}

TGridClassContext TGridClient::GetClassContext(int32_t classId) const
{
    std::lock_guard lock(FClassLock);
    for (const TGridClassContextEntry& e : ClassContexts)
        if (e.ClassId == classId)
            return e.ClassContext;
    return nullptr;
}

TGridClientContext* TGridClient::NewContext(int32_t classId)
{
    TGridClassContext cls = GetClassContext(classId);
    if (!cls)
        throw EGridException("Unknown context class id");
    auto* c = new TGridClientContext(this);
    c->Id = IdBrokerContexts.NextId();
    c->ClassId = classId;
    c->Data.reset(cls());
    c->AddRef();
    c->AddRef();
    Contexts.Add(c);
    auto msg = std::make_unique<TGridMsgClientContextCreate>();
    msg->Context.CopyFrom(*c);
    SendMessage(std::move(msg));
    return c;
}

TGridClientContext* TGridClient::GetContext(int32_t id)
{
    return FindById(Contexts, id, false);
}

TGridClientTaskGroup* TGridClient::NewTaskGroup()
{
    auto* g = new TGridClientTaskGroup(this);
    g->Id = IdBrokerTaskGroups.NextId();
    g->OnTerminate = FOnTaskGroupTerminate;
    g->AddRef();
    g->AddRef();
    TaskGroups.Add(g);
    LogMessage(NetFormat("TaskGroup %s created", g->ToString().c_str()));
    return g;
}

TGridClientTaskGroup* TGridClient::DoGetTaskGroup(int32_t id)
{
    return FindById(TaskGroups, id, false);
}

TGridClientTaskGroup* TGridClient::UserGetTaskGroup(int32_t id)
{
    return FindById(TaskGroups, id, true);
}

void TGridClient::GetTaskGroups(std::vector<TGridClientTaskGroup*>& out)
{
    auto lock = TaskGroups.Lock();
    out.insert(out.end(), TaskGroups.Items().begin(), TaskGroups.Items().end());
}

TGridClientServer* TGridClient::NewServer()
{
    auto* s = new TGridClientServer(this);
    s->Id = IdBrokerServers.NextId();
    s->AddRef();
    Servers.Add(s);
    return s;
}

TGridClientServer* TGridClient::DoGetServer(int32_t id)
{
    return FindById(Servers, id, false);
}

TGridClientServer* TGridClient::DoGetServer(const TNetAddress& address)
{
    auto lock = Servers.Lock();
    for (TGridClientServer* s : Servers.Items())
        if (s->Peer == address)
            return s;
    return nullptr;
}

TGridClientServer* TGridClient::UserGetServer(int32_t id)
{
    return FindById(Servers, id, true);
}

TGridClientServer* TGridClient::UserGetServer(const TNetAddress& address)
{
    auto lock = Servers.Lock();
    TGridClientServer* s = DoGetServer(address);
    if (s)
        s->AddRef();
    return s;
}

void TGridClient::GetServers(std::vector<TGridClientServer*>& out)
{
    auto lock = Servers.Lock();
    out.insert(out.end(), Servers.Items().begin(), Servers.Items().end());
}

TGridClientTaskItem* TGridClient::Schedule(TGridClientServer* server)
{
    if (Suspended || server->Suspended || !ServerBound(server->Id))
        return nullptr;
    auto lock = TaskGroupQueue.Lock();
    std::vector<TGridClientTaskGroup*>& queue = TaskGroupQueue.Items();
    for (size_t at = 0; at < queue.size(); ++at) {
        // The groups' queues share this queue's lock.
        if (TGridClientTaskItem* item = queue[at]->ScheduleLocked(server)) {
            Advance(queue, at);
            return item;
        }
    }
    return nullptr;
}

double TGridClient::GetInitialIndex()
{
    return QueueMinimum(TaskGroupQueue);
}

double TGridClient::GetPerformance()
{
    auto lock = Servers.Lock();
    double p = 0;
    for (TGridClientServer* s : Servers.Items())
        p += s->Workers * s->Performance;
    return p;
}

double TGridClient::GetAverageServiceTime()
{
    auto lock = TaskGroups.Lock();
    if (TaskGroups.Items().empty())
        return 0;
    double sum = 0;
    for (TGridClientTaskGroup* g : TaskGroups.Items())
        sum += g->GetAverageServiceTime();
    return sum / static_cast<double>(TaskGroups.Items().size());
}

void TGridClient::ItemDispatched(TGridClientTaskItem* item)
{
    Times.LastDispatched = item->Times.Dispatched;
}

void TGridClient::ItemRetired(TGridClientTaskItem* item)
{
    std::lock_guard lock(Critical);
    Times.LastRetired = item->Times.Retired;
    CPUTime += item->CPUTime;
    CPUWork += item->CPUWork;
}

void TGridClient::ReissueItems(int32_t serverId)
{
    int32_t tasks = 0, items = 0;
    {
        auto lock = TaskGroups.Lock();
        for (TGridClientTaskGroup* g : TaskGroups.Items())
            g->ReissueItems(serverId, tasks, items);
    }
    LogMessage(NetFormat("Reissued %d tasks, %d items", tasks, items));
}

void TGridClient::Shutdown()
{
    LogMessage("Shutdown started");
    Active = false;
    if (ServiceBroadcast)
        ServiceBroadcastStop();
    DisconnectServers();
    TerminateTaskGroups();
    Terminated = true;
    LogMessage("Shutdown complete");
}

void TGridClient::Suspend()
{
    Suspended = true;
    SendMessage(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caSuspended));
    LogMessage("Suspended");
}

void TGridClient::Resume()
{
    Suspended = false;
    SendMessage(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caResumed));
    LogMessage("Resumed");
}

void TGridClient::TerminateTaskGroups()
{
    LogMessage("Terminating taskgroups...");
    for (TGridClientTaskGroup* g : TaskGroups.Snapshot())
        g->Abort();
    LogMessage("TaskGroups notified...");
}

}  // namespace vialtro
