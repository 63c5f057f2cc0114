#include "grid/server_replies.h"

#include "grid/client_replies.h"
#include "grid/server.h"

namespace vialtro {

// Smallest wire sizes, to bound list counts by the bytes that remain.
namespace {
}  // namespace

void TGridNetServerContextDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteInteger(RemoteId);
    s.WriteInteger(ClassId);
}

void TGridNetServerContextDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    RemoteId = s.ReadInteger();
    ClassId = s.ReadInteger();
}

void TGridNetServerContextDesc::CopyFrom(const TGridServerContext& c)
{
    Id = c.Id;
    RemoteId = c.RemoteId;
    ClassId = c.ClassId;
}

void TGridNetServerItemDesc::Serialize(TNetStream& s) const
{
    s.WriteBoolean(Valid);
    if (!Valid)
        return;
    s.WriteInteger(Id);
    s.WriteInteger(RemoteId);
    s.WriteInteger(RemoteTaskId);
    s.WriteInteger(RemoteGroupId);
    s.WriteInteger(ClientId);
    s.WriteInteger(WorkerId);
    s.WriteReal(Created);
    s.WriteReal(Dispatched);
    s.WriteReal(Retired);
    s.WriteReal(Sent);
    s.WriteByte(State);
    WriteList(s, Contexts);
}

void TGridNetServerItemDesc::Deserialize(TNetStream& s)
{
    Valid = s.ReadBoolean();
    if (!Valid)
        return;
    Id = s.ReadInteger();
    RemoteId = s.ReadInteger();
    RemoteTaskId = s.ReadInteger();
    RemoteGroupId = s.ReadInteger();
    ClientId = s.ReadInteger();
    WorkerId = s.ReadInteger();
    Created = s.ReadReal();
    Dispatched = s.ReadReal();
    Retired = s.ReadReal();
    Sent = s.ReadReal();
    State = s.ReadByte();
    ReadList(s, Contexts, GridServerContextDescBytes);
}

void TGridNetServerItemDesc::CopyFrom(const TGridNetServerItemDesc& o)
{
    Valid = o.Valid;
    if (!Valid)
        return;
    Id = o.Id;
    RemoteId = o.RemoteId;
    RemoteTaskId = o.RemoteTaskId;
    RemoteGroupId = o.RemoteGroupId;
    ClientId = o.ClientId;
    WorkerId = o.WorkerId;
    Created = o.Created;
    Dispatched = o.Dispatched;
    Retired = o.Retired;
    Sent = o.Sent;
    State = o.State;
    CopyList(Contexts, o.Contexts);
}

void TGridNetServerItemDesc::CopyFrom(const TGridServerTaskItem& i)
{
    Valid = true;
    Id = i.Id;
    RemoteId = i.RemoteId;
    RemoteTaskId = i.RemoteTaskId;
    RemoteGroupId = i.RemoteGroupId;
    ClientId = i.Parent ? i.Parent->Id : -1;
    WorkerId = i.WorkerId;
    Created = i.Times.Created;
    Dispatched = i.Times.Dispatched;
    Retired = i.Times.Retired;
    Sent = i.Times.Sent;
    State = static_cast<uint8_t>(i.GetState());
    Contexts.clear();
    for (TGridServerContext* c : i.ContextsSnapshot()) {
        auto d = std::make_unique<TGridNetServerContextDesc>();
        d->CopyFrom(*c);
        Contexts.push_back(std::move(d));
    }
}

TGridNetServerClientDesc::TGridNetServerClientDesc() = default;

void TGridNetServerClientDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    WriteNetAddress(s, Address);
    s.WriteString(Name);
    s.WriteReal(Priority);
    s.WriteReal(Index);
    s.WriteByte(State);
    s.WriteReal(CPUTime);
    s.WriteReal(CPUWork);
    s.WriteReal(ServiceTime);
    s.WriteReal(TimeEst);
    s.WriteReal(TimeLast);
    s.WriteInteger(ItemsReceived);
    s.WriteInteger(ItemsCompleted);
    s.WriteInteger(ItemsAborted);
    s.WriteInteger(ItemsSent);
    s.WriteInteger(ContextsReceived);
    s.WriteInteger(ItemQueueSize);
    WriteList(s, Items);
    WriteList(s, Contexts);
    s.WriteInteger(BytesSent);
    s.WriteInteger(BytesReceived);
}

void TGridNetServerClientDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    Address = ReadNetAddress(s);
    Name = s.ReadString();
    Priority = s.ReadReal();
    Index = s.ReadReal();
    State = s.ReadByte();
    CPUTime = s.ReadReal();
    CPUWork = s.ReadReal();
    ServiceTime = s.ReadReal();
    TimeEst = s.ReadReal();
    TimeLast = s.ReadReal();
    ItemsReceived = s.ReadInteger();
    ItemsCompleted = s.ReadInteger();
    ItemsAborted = s.ReadInteger();
    ItemsSent = s.ReadInteger();
    ContextsReceived = s.ReadInteger();
    ItemQueueSize = s.ReadInteger();
    ReadList(s, Items, GridServerItemDescBytes);
    ReadList(s, Contexts, GridServerContextDescBytes);
    BytesSent = s.ReadInteger();
    BytesReceived = s.ReadInteger();
}

void TGridNetServerClientDesc::CopyFrom(const TGridNetServerClientDesc& o)
{
    Id = o.Id;
    Address = o.Address;
    Name = o.Name;
    Priority = o.Priority;
    Index = o.Index;
    State = o.State;
    CPUTime = o.CPUTime;
    CPUWork = o.CPUWork;
    ServiceTime = o.ServiceTime;
    TimeEst = o.TimeEst;
    TimeLast = o.TimeLast;
    ItemsReceived = o.ItemsReceived;
    ItemsCompleted = o.ItemsCompleted;
    ItemsAborted = o.ItemsAborted;
    ItemsSent = o.ItemsSent;
    ContextsReceived = o.ContextsReceived;
    ItemQueueSize = o.ItemQueueSize;
    BytesSent = o.BytesSent;
    BytesReceived = o.BytesReceived;
}

void TGridNetServerClientDesc::CopyFrom2(const TGridNetServerClientDesc& o)
{
    CopyFrom(o);
    CopyList(Items, o.Items);
    CopyList(Contexts, o.Contexts);
    for (int k = 0; k < 3; ++k)
        Logs[k].CopyFrom(o.Logs[k]);
}

void TGridNetServerClientDesc::CopyFrom(TGridServerClient& c)
{
    Id = c.Id;
    Address = c.Address;
    Name = c.Name;
    Priority = c.Priority;
    Index = c.Index;
    State = static_cast<uint8_t>(c.GetState());
    ServiceTime = c.GetAverageServiceTime();
    {
        std::lock_guard lock(c.Critical);
        CPUTime = c.CPUTime;
        CPUWork = c.CPUWork;
        ItemsReceived = c.ItemsReceived;
        ItemsCompleted = c.ItemsCompleted;
        ItemsAborted = c.ItemsAborted;
        ItemsSent = c.ItemsSent;
        ContextsReceived = c.ContextsReceived;
    }
    TimeEst = c.TimeEst;
    TimeLast = c.TimeLast;
    ItemQueueSize = c.ItemQueueSize;
    std::vector<TGridServerTaskItem*> items;
    c.GetItems(items);
    Items.clear();
    for (TGridServerTaskItem* i : items) {
        auto d = std::make_unique<TGridNetServerItemDesc>();
        d->CopyFrom(*i);
        Items.push_back(std::move(d));
        i->Release();
    }
    std::vector<TGridServerContext*> contexts;
    c.GetContexts(contexts);
    Contexts.clear();
    for (TGridServerContext* x : contexts) {
        auto d = std::make_unique<TGridNetServerContextDesc>();
        d->CopyFrom(*x);
        Contexts.push_back(std::move(d));
        x->Release();
    }
    BytesSent = c.BytesSent;
    BytesReceived = c.BytesReceived;
}

int32_t TGridNetServerClientDesc::GetItemIndex(int32_t itemId) const
{
    for (size_t k = 0; k < Items.size(); ++k)
        if (Items[k]->Valid && Items[k]->Id == itemId)
            return static_cast<int32_t>(k);
    return -1;
}

TGridNetServerItemDesc* TGridNetServerClientDesc::GetItem(int32_t itemId) const
{
    int32_t k = GetItemIndex(itemId);
    return k < 0 ? nullptr : Items[static_cast<size_t>(k)].get();
}

void TGridNetServerDesc::Serialize(TNetStream& s) const
{
    s.WriteString(Name);
    s.WriteInteger(Workers);
    s.WriteReal(Performance);
    s.WriteInteger(Clients);
    s.WriteReal(ServiceTime);
    s.WriteReal(TimeStarted);
    s.WriteReal(CPUTime);
    s.WriteReal(CPUWork);
}

void TGridNetServerDesc::Deserialize(TNetStream& s)
{
    Name = s.ReadString();
    Workers = s.ReadInteger();
    Performance = s.ReadReal();
    Clients = s.ReadInteger();
    ServiceTime = s.ReadReal();
    TimeStarted = s.ReadReal();
    CPUTime = s.ReadReal();
    CPUWork = s.ReadReal();
}

void TGridNetServerDesc::CopyFrom(const TGridNetServerDesc& o)
{
    Name = o.Name;
    Workers = o.Workers;
    Performance = o.Performance;
    Clients = o.Clients;
    ServiceTime = o.ServiceTime;
    TimeStarted = o.TimeStarted;
    CPUTime = o.CPUTime;
    CPUWork = o.CPUWork;
    Logs.CopyFrom(o.Logs);
}

void TGridNetServerDesc::CopyFrom(TGridServer& server)
{
    Name = server.Name;
    Workers = server.Workers.Count();
    Clients = server.Clients.Count();
    Performance = server.GetPerformance();
    ServiceTime = server.GetAverageServiceTime();
    TimeStarted = server.TimeStarted;
    std::lock_guard lock(server.Critical);
    CPUTime = server.CPUTime;
    CPUWork = server.CPUWork;
}

void TGridNetServerWorkerDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteByte(State);
    s.WriteReal(TimeStarted);
    s.WriteReal(CPUTime);
    s.WriteReal(CPUWork);
    s.WriteInteger(ItemsProcessed);
    Item.Serialize(s);
}

void TGridNetServerWorkerDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    State = s.ReadByte();
    TimeStarted = s.ReadReal();
    CPUTime = s.ReadReal();
    CPUWork = s.ReadReal();
    ItemsProcessed = s.ReadInteger();
    Item.Deserialize(s);
}

void TGridNetServerWorkerDesc::CopyFrom(const TGridNetServerWorkerDesc& o)
{
    Id = o.Id;
    State = o.State;
    TimeStarted = o.TimeStarted;
    CPUTime = o.CPUTime;
    CPUWork = o.CPUWork;
    ItemsProcessed = o.ItemsProcessed;
    Item.CopyFrom(o.Item);
    for (int k = 0; k < 2; ++k)
        Logs[k].CopyFrom(o.Logs[k]);
}

void TGridNetServerWorkerDesc::CopyFrom(TGridServerWorker& w)
{
    Id = w.Id;
    State = static_cast<uint8_t>(w.GetState());
    TimeStarted = w.TimeStarted;
    std::lock_guard lock(w.Critical);
    CPUTime = w.CPUTime;
    CPUWork = w.CPUWork;
    ItemsProcessed = w.ItemsProcessed;
    if (TGridServerTaskItem* i = w.Item) {
        i->AddRef();
        Item.CopyFrom(*i);
        i->Release();
    }
}

void TGridNetReplyClients::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteList(s, Clients);
}
void TGridNetReplyClients::Deserialize(TNetStream& s) { ReadList(s, Clients, GridServerClientDescBytes); }

void TGridNetReplyItemQuery::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    Item.Serialize(s);
}
void TGridNetReplyItemQuery::Deserialize(TNetStream& s) { Item.Deserialize(s); }

void TGridNetReplyItems::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteList(s, Items);
}
void TGridNetReplyItems::Deserialize(TNetStream& s) { ReadList(s, Items, GridServerItemDescBytes); }

void TGridNetReplyServerQuery::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    Server.Serialize(s);
}
void TGridNetReplyServerQuery::Deserialize(TNetStream& s) { Server.Deserialize(s); }

void TGridNetReplyServerClientQuery::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    Client.Serialize(s);
}
void TGridNetReplyServerClientQuery::Deserialize(TNetStream& s) { Client.Deserialize(s); }

void TGridNetReplyWorkers::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteList(s, Workers);
}
void TGridNetReplyWorkers::Deserialize(TNetStream& s) { ReadList(s, Workers, GridServerWorkerDescBytes); }

void TGridNetReplyWorkerCreate::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    s.WriteInteger(Id);
}
void TGridNetReplyWorkerCreate::Deserialize(TNetStream& s) { Id = s.ReadInteger(); }

void TGridNetReplyWorkerQuery::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    Worker.Serialize(s);
}
void TGridNetReplyWorkerQuery::Deserialize(TNetStream& s) { Worker.Deserialize(s); }

namespace {

template <class T>
std::unique_ptr<TGridNetReply> Make()
{
    return std::make_unique<T>();
}

}  // namespace

// The reply classes by tag; the client node's replies (100 to 114) have a
// table of their own.
TGridNetReply::Class TGridNetReply::DeserializeClass(TNetStream& s)
{
    const uint8_t tag = s.ReadByte();
    switch (tag) {
    case 0: return &Make<TGridNetReplySuccess>;
    case 1: return &Make<TGridNetReplyFailure>;
    case 2: return &Make<TGridNetReplyConnections>;
    case 3: return &Make<TGridNetReplyIdentity>;
    case 4: return &Make<TGridNetReplyIdentityState>;
    case 5: return &Make<TGridNetReplyServices>;
    case 6: return &Make<TGridNetReplySessions>;
    case 7: return &Make<TGridNetReplyText>;
    case 200: return &Make<TGridNetReplyClients>;
    case 201: return &Make<TGridNetReplyItemQuery>;
    case 202: return &Make<TGridNetReplyItems>;
    case 203: return &Make<TGridNetReplyServerQuery>;
    case 204: return &Make<TGridNetReplyServerClientQuery>;
    case 205: return &Make<TGridNetReplyWorkers>;
    case 206: return &Make<TGridNetReplyWorkerCreate>;
    case 207: return &Make<TGridNetReplyWorkerQuery>;
    default: return GridClientReplyClass(tag);
    }
}

}  // namespace vialtro
