/*
 * Moves the state of a client's scheduler into plain descriptions, and those descriptions to and
 * from a stream. On the sending side a CopyFrom that takes a live scheduler object fills a
 * description and Serialize writes it as a bare run of fields; on the other side Deserialize reads
 * the same run back. The stream does not name the fields, so each pair must keep the same order
 * and types. The logs in a description are not written, so they exist only where they are kept.
 * GridClientReplyClass picks the reply to build for an arriving tag.
 */
#include "grid/client_replies.h"

#include "grid/client.h"

#include <algorithm>

namespace vialtro {

namespace {

// The nine reals that tasks and groups share, in their written order.
template <class D>
void WriteWorkReals(TNetStream& s, const D& d)
{
    // The braced list compiles only while the nine members share one type, so the times have to be
    // plain doubles like the rest. ReadWorkReals must name them in the same order: swapping two
    // here alone would silently exchange, say, Created and Retired at the receiver.
    for (double v : {d.Priority, d.Index, d.Created, d.Retired, d.LastDispatched, d.LastRetired, d.ServiceTime,
                     d.CPUTime, d.CPUWork})
        s.WriteReal(v);
}

// The counterpart of WriteWorkReals; its list holds addresses, so that each real read lands in its
// member.
template <class D>
void ReadWorkReals(TNetStream& s, D& d)
{
    for (double* v : {&d.Priority, &d.Index, &d.Created, &d.Retired, &d.LastDispatched, &d.LastRetired,
                      &d.ServiceTime, &d.CPUTime, &d.CPUWork})
        *v = s.ReadReal();
}

// Copies the figures that two descriptions of a task or a group have in common. Nested lists,
// bound servers and logs are left alone, so a kept description can be refreshed without losing
// them; the CopyFrom2 methods add them.
template <class D, class O>
void CopyWorkFields(D& d, const O& o)
{
    d.Id = o.Id;
    d.State = o.State;
    d.Priority = o.Priority;
    d.Index = o.Index;
    d.Created = o.Created;
    d.Retired = o.Retired;
    d.LastDispatched = o.LastDispatched;
    d.LastRetired = o.LastRetired;
    d.ServiceTime = o.ServiceTime;
    d.CPUTime = o.CPUTime;
    d.CPUWork = o.CPUWork;
    d.ItemCountCompleted = o.ItemCountCompleted;
    d.ItemCountTotal = o.ItemCountTotal;
}

// From a live task or group, under its lock for the retire counters.
template <class D>
void CopyWorkFrom(D& d, TGridClientWork& w, uint8_t state, int32_t id)
{
    // Held to the end so that counts, times and CPU sums belong to one moment. Without it a
    // retiring item could already show in ItemCountCompleted but not yet in CPUTime, and the
    // averages per item would be off. The state was fetched by the caller before this lock, so it
    // may be a moment older.
    std::lock_guard lock(w.Critical);
    d.Id = id;
    d.State = state;
    d.Priority = w.Priority;
    d.Index = w.Index;
    d.Created = w.Times.Created;
    d.Retired = w.Times.Retired;
    d.LastDispatched = w.Times.LastDispatched;
    d.LastRetired = w.Times.LastRetired;
    d.ServiceTime = w.GetAverageServiceTime();
    d.CPUTime = w.CPUTime;
    d.CPUWork = w.CPUWork;
    d.ItemCountCompleted = w.ItemCountCompleted;
    d.ItemCountTotal = w.ItemCountTotal;
    // Emptied first, so that ids from an earlier copy cannot remain.
    d.BoundServers.clear();
    w.GetBoundServers(d.BoundServers);
}

}  // namespace

// For the ids 7 and 9 the stream gets 2, 7, 9; for an empty list it gets a single 0.
void WriteIds(TNetStream& s, const std::vector<int32_t>& ids)
{
    s.WriteInteger(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        s.WriteInteger(id);
}

void ReadIds(TNetStream& s, std::vector<int32_t>& ids)
{
    // The 4 is the size of one id on the wire, given for bounding the count like the least sizes
    // in the header. A caller that wants a fresh list has to clear it before the call.
    int32_t n = s.ReadCount(4);
    for (int32_t i = 0; i < n; ++i)
        ids.push_back(s.ReadInteger());
}

// Size and Time take 8 bytes each, which leaves 4 for an empty name in the 20 of
// GridFileDescBytes.
void TGridNetFileDesc::Serialize(TNetStream& s) const
{
    s.WriteString(Name);
    s.WriteInt64(Size);
    s.WriteDouble(Time);
}

void TGridNetFileDesc::Deserialize(TNetStream& s)
{
    Name = s.ReadString();
    Size = s.ReadInt64();
    Time = s.ReadDouble();
}

void TGridNetClientContextDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteInteger(ClassId);
}

void TGridNetClientContextDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    ClassId = s.ReadInteger();
}

void TGridNetClientContextDesc::CopyFrom(const TGridClientContext& c)
{
    Id = c.Id;
    ClassId = c.ClassId;
}

// Five integers, five reals, the state byte and the count of contexts come to 20 + 40 + 1 + 4 = 65
// bytes, the value of GridClientItemDescBytes. A new field has to go into both methods at the same
// place and into that sum.
void TGridNetClientItemDesc::Serialize(TNetStream& s) const
{
    for (int32_t v : {Id, TaskId, GroupId, WorkerId, ServerId})
        s.WriteInteger(v);
    for (double v : {Created, Dispatched, Retired, CPUTime, CPUWork})
        s.WriteReal(v);
    s.WriteByte(State);
    WriteList(s, Contexts);
}

void TGridNetClientItemDesc::Deserialize(TNetStream& s)
{
    for (int32_t* v : {&Id, &TaskId, &GroupId, &WorkerId, &ServerId})
        *v = s.ReadInteger();
    for (double* v : {&Created, &Dispatched, &Retired, &CPUTime, &CPUWork})
        *v = s.ReadReal();
    State = s.ReadByte();
    ReadList(s, Contexts, GridClientContextDescBytes);
}

// Copies member by member because a vector of unique_ptr rules out plain assignment. The contexts
// are copied too, so each description owns its own.
void TGridNetClientItemDesc::CopyFrom(const TGridNetClientItemDesc& o)
{
    Id = o.Id;
    TaskId = o.TaskId;
    GroupId = o.GroupId;
    WorkerId = o.WorkerId;
    ServerId = o.ServerId;
    Created = o.Created;
    Dispatched = o.Dispatched;
    Retired = o.Retired;
    CPUTime = o.CPUTime;
    CPUWork = o.CPUWork;
    State = o.State;
    CopyList(Contexts, o.Contexts);
}

void TGridNetClientItemDesc::CopyFrom(const TGridClientTaskItem& i)
{
    Id = i.Id;
    TaskId = i.TaskId;
    GroupId = i.GroupId;
    WorkerId = i.WorkerId;
    ServerId = i.ServerId;
    Created = i.Times.Created;
    Dispatched = i.Times.Dispatched;
    Retired = i.Times.Retired;
    CPUTime = i.CPUTime;
    CPUWork = i.CPUWork;
    // The state travels as one byte, so each value GetState can return has to fit in 0 to 255.
    State = static_cast<uint8_t>(i.GetState());
    Contexts.clear();
    // The snapshot is a list of plain pointers, so the contexts themselves must live until the
    // loop has copied them. Each gets a description owned here, and nothing in the result points
    // back into the scheduler.
    for (TGridClientContext* c : i.ContextsSnapshot()) {
        auto d = std::make_unique<TGridNetClientContextDesc>();
        d->CopyFrom(*c);
        Contexts.push_back(std::move(d));
    }
}

TGridNetTaskDesc::TGridNetTaskDesc() = default;

// Writes the items with their contexts nested inside, but the servers by id only. Copying a live
// task does not fill Items, so that list goes out empty unless the sender adds to it.
void TGridNetTaskDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteInteger(GroupId);
    s.WriteByte(State);
    WriteWorkReals(s, *this);
    s.WriteInteger(ItemCountCompleted);
    s.WriteInteger(ItemCountTotal);
    WriteList(s, Items);
    WriteIds(s, BoundServers);
}

void TGridNetTaskDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    GroupId = s.ReadInteger();
    State = s.ReadByte();
    ReadWorkReals(s, *this);
    ItemCountCompleted = s.ReadInteger();
    ItemCountTotal = s.ReadInteger();
    ReadList(s, Items, GridClientItemDescBytes);
    // ReadIds appends, so without this a description that is read twice would hold both lists.
    BoundServers.clear();
    ReadIds(s, BoundServers);
}

void TGridNetTaskDesc::CopyFrom(const TGridNetTaskDesc& o)
{
    CopyWorkFields(*this, o);
    GroupId = o.GroupId;
}

void TGridNetTaskDesc::CopyFrom2(const TGridNetTaskDesc& o)
{
    CopyFrom(o);
    CopyList(Items, o.Items);
    BoundServers = o.BoundServers;
    for (int i = 0; i < 3; ++i)
        Logs[i].CopyFrom(o.Logs[i]);
}

// Fills the figures and the bound servers, but neither Items nor Logs. GroupId is set here because
// CopyWorkFrom also serves groups, which have no such field.
void TGridNetTaskDesc::CopyFrom(TGridClientTask& t)
{
    CopyWorkFrom(*this, t, static_cast<uint8_t>(t.GetState()), t.Id);
    GroupId = t.GroupId;
}

// A linear search in which the first match wins. The pointer stays owned by Items and ends with
// its entry.
TGridNetClientItemDesc* TGridNetTaskDesc::GetItem(int32_t id) const
{
    for (const auto& i : Items)
        if (i->Id == id)
            return i.get();
    return nullptr;
}

// The smallest group takes 4 + 1 + 72 + 4 + 4 + 4 = 89 bytes: the id, the state, nine reals, an
// empty name and two empty lists. That is GridGroupDescBytes.
void TGridNetGroupDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteByte(State);
    WriteWorkReals(s, *this);
    s.WriteString(Name);
    WriteList(s, Tasks);
    WriteIds(s, BoundServers);
}

void TGridNetGroupDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    State = s.ReadByte();
    ReadWorkReals(s, *this);
    // Reset because the stream does not carry them; a reused description would otherwise show
    // counts from an earlier copy beside fresh figures.
    ItemCountCompleted = 0;
    ItemCountTotal = 0;
    Name = s.ReadString();
    ReadList(s, Tasks, GridTaskDescBytes);
    BoundServers.clear();
    ReadIds(s, BoundServers);
}

void TGridNetGroupDesc::CopyFrom(const TGridNetGroupDesc& o)
{
    CopyWorkFields(*this, o);
    Name = o.Name;
}

// Each task goes through CopyFrom2 as well, since CopyFrom would drop its items, servers and logs.
// Tasks is emptied before the tasks of o are read, so o must be a different description.
void TGridNetGroupDesc::CopyFrom2(const TGridNetGroupDesc& o)
{
    CopyFrom(o);
    Tasks.clear();
    for (const auto& t : o.Tasks) {
        auto c = std::make_unique<TGridNetTaskDesc>();
        c->CopyFrom2(*t);
        Tasks.push_back(std::move(c));
    }
    BoundServers = o.BoundServers;
    Logs.CopyFrom(o.Logs);
}

void TGridNetGroupDesc::CopyFrom(TGridClientTaskGroup& g)
{
    CopyWorkFrom(*this, g, static_cast<uint8_t>(g.GetState()), g.Id);
    Name = g.Name;
}

int32_t TGridNetGroupDesc::GetTaskIndex(int32_t id) const
{
    for (size_t i = 0; i < Tasks.size(); ++i)
        if (Tasks[i]->Id == id)
            return static_cast<int32_t>(i);
    return -1;
}

TGridNetTaskDesc* TGridNetGroupDesc::GetTask(int32_t id) const
{
    int32_t i = GetTaskIndex(id);
    return i < 0 ? nullptr : Tasks[static_cast<size_t>(i)].get();
}

// With tasks 5, 8 and 9, removing 8 returns 1 and moves 9 to position 1. Positions found earlier,
// and a pointer got for task 8, no longer hold after that. An unknown id changes nothing.
int32_t TGridNetGroupDesc::RemoveTask(int32_t id)
{
    int32_t i = GetTaskIndex(id);
    if (i >= 0)
        Tasks.erase(Tasks.begin() + i);
    return i;
}

// The two addresses take 8 bytes each and the other fields, with an empty name, 67; together they
// make the 83 of GridClientServerDescBytes.
void TGridNetClientServerDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteBoolean(Known);
    s.WriteByte(State);
    s.WriteBoolean(Suspended);
    WriteNetAddress(s, Bound);
    WriteNetAddress(s, Peer);
    s.WriteString(Name);
    s.WriteInteger(Workers);
    s.WriteReal(Performance);
    s.WriteReal(ServiceTime);
    s.WriteInteger(ItemCount);
    s.WriteReal(CPUTime);
    s.WriteReal(CPUWork);
    s.WriteInteger(BytesSent);
    s.WriteInteger(BytesReceived);
    s.WriteReal(LastTransaction);
}

void TGridNetClientServerDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    Known = s.ReadBoolean();
    State = s.ReadByte();
    Suspended = s.ReadBoolean();
    Bound = ReadNetAddress(s);
    Peer = ReadNetAddress(s);
    Name = s.ReadString();
    Workers = s.ReadInteger();
    Performance = s.ReadReal();
    ServiceTime = s.ReadReal();
    ItemCount = s.ReadInteger();
    CPUTime = s.ReadReal();
    CPUWork = s.ReadReal();
    BytesSent = s.ReadInteger();
    BytesReceived = s.ReadInteger();
    LastTransaction = s.ReadReal();
}

void TGridNetClientServerDesc::CopyFrom(const TGridNetClientServerDesc& o)
{
    Id = o.Id;
    Known = o.Known;
    State = o.State;
    Suspended = o.Suspended;
    Bound = o.Bound;
    Peer = o.Peer;
    Name = o.Name;
    Workers = o.Workers;
    Performance = o.Performance;
    ServiceTime = o.ServiceTime;
    ItemCount = o.ItemCount;
    CPUTime = o.CPUTime;
    CPUWork = o.CPUWork;
    BytesSent = o.BytesSent;
    BytesReceived = o.BytesReceived;
    LastTransaction = o.LastTransaction;
    for (int i = 0; i < 3; ++i)
        Logs[i].CopyFrom(o.Logs[i]);
}

void TGridNetClientServerDesc::CopyFrom(TGridClientServer& s)
{
    // Held through the whole copy, so that the state, the counts and the sums describe one moment
    // of the record.
    std::lock_guard lock(s.Critical);
    Known = true;
    Id = s.Id;
    State = static_cast<uint8_t>(s.GetState());
    Suspended = s.Suspended;
    Bound = s.Bound;
    Peer = s.Peer;
    Name = s.Name;
    Workers = s.Workers;
    Performance = s.Performance;
    ServiceTime = s.ServiceTime;
    ItemCount = s.ItemCount;
    CPUTime = s.CPUTime;
    CPUWork = s.CPUWork;
    BytesSent = s.BytesSent;
    BytesReceived = s.BytesReceived;
}

// The group fields are written also when Group is false, so the layout is the same for each user
// and the reader need not branch.
void TGridNetUserDesc::Serialize(TNetStream& s) const
{
    s.WriteString(Name);
    s.WriteBoolean(LoggedIn);
    s.WriteBoolean(Group);
    s.WriteInteger(GroupId);
    s.WriteByte(GroupState);
    s.WriteReal(GroupPriority);
    s.WriteReal(GroupIndex);
}

void TGridNetUserDesc::Deserialize(TNetStream& s)
{
    Name = s.ReadString();
    LoggedIn = s.ReadBoolean();
    Group = s.ReadBoolean();
    GroupId = s.ReadInteger();
    GroupState = s.ReadByte();
    GroupPriority = s.ReadReal();
    GroupIndex = s.ReadReal();
}

void TGridNetClientDesc::Serialize(TNetStream& s) const
{
    s.WriteString(Name);
    s.WriteBoolean(Suspended);
    for (double v : {Performance, ServiceTime, LastDispatched, LastRetired, CPUTime, CPUWork})
        s.WriteReal(v);
}

void TGridNetClientDesc::Deserialize(TNetStream& s)
{
    Name = s.ReadString();
    Suspended = s.ReadBoolean();
    for (double* v : {&Performance, &ServiceTime, &LastDispatched, &LastRetired, &CPUTime, &CPUWork})
        *v = s.ReadReal();
}

void TGridNetClientDesc::CopyFrom(const TGridNetClientDesc& o)
{
    Name = o.Name;
    Suspended = o.Suspended;
    Performance = o.Performance;
    ServiceTime = o.ServiceTime;
    LastDispatched = o.LastDispatched;
    LastRetired = o.LastRetired;
    CPUTime = o.CPUTime;
    CPUWork = o.CPUWork;
    Logs.CopyFrom(o.Logs);
}

void TGridNetClientDesc::CopyFrom(TGridClient& c)
{
    Name = c.Name;
    Suspended = c.Suspended;
    Performance = c.GetPerformance();
    ServiceTime = c.GetAverageServiceTime();
    // The two averages above are fetched before this lock is taken, so neither call runs with
    // Critical held by this method. The times and CPU sums below are read under it as one set.
    std::lock_guard lock(c.Critical);
    LastDispatched = c.Times.LastDispatched;
    LastRetired = c.Times.LastRetired;
    CPUTime = c.CPUTime;
    CPUWork = c.CPUWork;
}

void TGridNetImageDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(TaskId);
    s.WriteReal(TaskCreated);
    s.WriteBoolean(TaskClosed);
    s.WriteInteger(TaskItemCountCompleted);
    s.WriteInteger(TaskItemCountTotal);
}

void TGridNetImageDesc::Deserialize(TNetStream& s)
{
    TaskId = s.ReadInteger();
    TaskCreated = s.ReadReal();
    TaskClosed = s.ReadBoolean();
    TaskItemCountCompleted = s.ReadInteger();
    TaskItemCountTotal = s.ReadInteger();
}

void CalcGridTaskEstimates(TGridTaskEstimates& e, const TGridNetTaskDesc& task)
{
    e = {};
    const int32_t c = task.ItemCountCompleted, t = task.ItemCountTotal;
    e.Progress = t > 0 ? double(c) / t : 0;
    // Before the first completed item there is nothing to average: the steps below would divide by
    // zero, and LastRetired may still be -1. The estimates then stay 0, so a remaining time of 0
    // can mean that none is known yet.
    if (c <= 0)
        return;
    e.CPUTimePerItem = task.CPUTime / c;
    e.CPUTimeTotal = e.CPUTimePerItem * t;
    e.CPUTimeRemaining = e.CPUTimeTotal - task.CPUTime;
    e.CPUWorkPerItem = task.CPUWork / c;
    e.CPUWorkTotal = e.CPUWorkPerItem * t;
    e.CPUWorkRemaining = e.CPUWorkTotal - task.CPUWork;
    // Elapsed time, not CPU time: the span from creation to the last retired item, spread over the
    // items done, so items worked on side by side already shorten it. If 2 items took 0.5 days,
    // the other 6 of 8 are put at 1.5.
    e.TimePerItem = (task.LastRetired - task.Created) / c;
    e.TimeRemaining = e.TimePerItem * (t - c);
}

void TGridNetReplyFileGet::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    s.WriteString(FileName);
    // A null or empty FileData is allowed and sends the name alone. The length of the data is not
    // written, so a field added to this reply has to come before the data.
    const int64_t size = FileData ? FileData->DataSize() : 0;
    if (size > 0)
        s.WriteBuffer(FileData->Memory(), static_cast<int32_t>(size));
}

void TGridNetReplyFileGet::Deserialize(TNetStream& s)
{
    FileName = s.ReadString();
    FileData = std::make_unique<TNetStream>();
    const int64_t rest = s.Remaining();
    if (rest > 0) {
        FileData->WriteBuffer(s.Memory() + s.Position(), static_cast<int32_t>(rest));
        // The bytes were taken straight from the stream's memory, which does not move its
        // position; without this step they would still count as unread.
        s.SetPosition(s.Size());
    }
    // Writing left the position at the end, so it is put back for the receiver to read from the
    // first byte. An empty file gives an empty stream, not a null one.
    FileData->SetPosition(0);
}

void TGridNetReplyTaskCreate::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    s.WriteInteger(Id);
}

// Each of the two lists carries its own count, so either can be empty without upsetting the other.
void TGridNetReplyWorkServers::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteList(s, WorkServers);
    WriteIds(s, BoundServers);
}

void TGridNetReplyWorkServers::Deserialize(TNetStream& s)
{
    ReadList(s, WorkServers, GridClientServerDescBytes);
    BoundServers.clear();
    ReadIds(s, BoundServers);
}

namespace {

// One builder for each reply type, all with the same signature, so that an address can stand for
// the type. The reply comes out blank, and its Deserialize fills it.
template <class T>
std::unique_ptr<TGridNetReply> Make()
{
    return std::make_unique<T>();
}

}  // namespace

TGridNetReply::Class GridClientReplyClass(uint8_t tag)
{
    // Each number has to equal the tag that the type hands to its base in the header; if they
    // differed, a body would be read in the layout of another type. Tag 106 gives the builder of
    // TGridNetReplyImages, while 99 and 115 give null, which the caller must test for before
    // building.
    switch (tag) {
    case 100: return &Make<TGridNetReplyClientQuery>;
    case 101: return &Make<TGridNetReplyClientServerQuery>;
    case 102: return &Make<TGridNetReplyFileGet>;
    case 103: return &Make<TGridNetReplyFiles>;
    case 104: return &Make<TGridNetReplyGroupQuery>;
    case 105: return &Make<TGridNetReplyGroups>;
    case 106: return &Make<TGridNetReplyImages>;
    case 107: return &Make<TGridNetReplyServers>;
    case 108: return &Make<TGridNetReplyTaskItems>;
    case 109: return &Make<TGridNetReplyTaskCreate>;
    case 110: return &Make<TGridNetReplyTaskQuery>;
    case 111: return &Make<TGridNetReplyTasks>;
    case 112: return &Make<TGridNetReplyUsers>;
    case 113: return &Make<TGridNetReplyUserQuery>;
    case 114: return &Make<TGridNetReplyWorkServers>;
    default: return nullptr;
    }
}

}  // namespace vialtro
