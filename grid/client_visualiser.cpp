#include "grid/client_visualiser.h"

namespace vialtro {

void TGridMsgClientModel::CopyFrom(const TGridMsgModel& m)
{
    TGridMsgModel::CopyFrom(m);
    const auto* o = dynamic_cast<const TGridMsgClientModel*>(&m);
    if (!o)
        return;
    Client.CopyFrom(o->Client);
    CopyList(Servers, o->Servers);
    Groups.clear();
    for (const auto& g : o->Groups) {
        auto c = std::make_unique<TGridNetGroupDesc>();
        c->CopyFrom2(*g);
        Groups.push_back(std::move(c));
    }
    CopyList(Contexts, o->Contexts);
    TotalWorkers = o->TotalWorkers;
    TotalPerformance = o->TotalPerformance;
    TotalCPUTime = o->TotalCPUTime;
    TotalCPUWork = o->TotalCPUWork;
    TotalItemCount = o->TotalItemCount;
}

void TGridMsgClientModel::Serialize(TNetStream& s) const
{
    TGridMsgModel::Serialize(s);
    Client.Serialize(s);
    WriteList(s, Servers);
    WriteList(s, Groups);
    WriteList(s, Contexts);
}

void TGridMsgClientModel::Deserialize(TNetStream& s)
{
    TGridMsgModel::Deserialize(s);
    Client.Deserialize(s);
    ReadList(s, Servers, GridClientServerDescBytes);
    ReadList(s, Groups, GridGroupDescBytes);
    ReadList(s, Contexts, GridClientContextDescBytes);
}

int32_t TGridMsgClientModel::GetServerIndex(int32_t id) const { return IndexOfId(Servers, id); }
TGridNetClientServerDesc* TGridMsgClientModel::GetServer(int32_t id) const { return ObjectOfId(Servers, id); }
int32_t TGridMsgClientModel::GetGroupIndex(int32_t id) const { return IndexOfId(Groups, id); }
TGridNetGroupDesc* TGridMsgClientModel::GetGroup(int32_t id) const { return ObjectOfId(Groups, id); }
int32_t TGridMsgClientModel::GetContextIndex(int32_t id) const { return IndexOfId(Contexts, id); }
TGridNetClientContextDesc* TGridMsgClientModel::GetContext(int32_t id) const { return ObjectOfId(Contexts, id); }

TGridNetTaskDesc* TGridMsgClientModel::GetTask(int32_t groupId, int32_t id) const
{
    TGridNetGroupDesc* g = GetGroup(groupId);
    return g ? g->GetTask(id) : nullptr;
}

TGridNetClientItemDesc* TGridMsgClientModel::GetItem(int32_t groupId, int32_t taskId, int32_t id) const
{
    TGridNetTaskDesc* t = GetTask(groupId, taskId);
    return t ? t->GetItem(id) : nullptr;
}

void TGridMsgClientModel::CalculateServerStatistics()
{
    TotalWorkers = 0;
    TotalPerformance = TotalCPUTime = TotalCPUWork = 0;
    TotalItemCount = 0;
    for (const auto& s : Servers) {
        TotalWorkers += s->Workers;
        TotalPerformance += static_cast<double>(s->Workers) * s->Performance;
        TotalCPUTime += s->CPUTime;
        TotalCPUWork += s->CPUWork;
        TotalItemCount += s->ItemCount;
    }
}

void TGridMsgClientServerUpdate::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Id));
    s.WriteBoolean(Known);
    WriteNetAddress(s, Peer);
    s.WriteInteger(Size);
    Server.Serialize(s);
}

void TGridMsgClientServerUpdate::Deserialize(TNetStream& s)
{
    Id = static_cast<TGridNetDatagramId>(s.ReadByte());
    Known = s.ReadBoolean();
    Peer = ReadNetAddress(s);
    Size = s.ReadInteger();
    Server.Deserialize(s);
}

void TGridMsgClientServer::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteInteger(Id);
    s.WriteBoolean(Known);
    WriteNetAddress(s, Bound);
    WriteNetAddress(s, Peer);
    s.WriteInteger(Size);
}

void TGridMsgClientServer::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgClientServerAction>(s.ReadByte());
    Id = s.ReadInteger();
    Known = s.ReadBoolean();
    Bound = ReadNetAddress(s);
    Peer = ReadNetAddress(s);
    Size = s.ReadInteger();
}

void TGridMsgClientGroup::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteInteger(Id);
    s.WriteReal(Priority);
    WriteIds(s, BoundServers);
}

void TGridMsgClientGroup::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgClientGroupAction>(s.ReadByte());
    Id = s.ReadInteger();
    Priority = s.ReadReal();
    ReadIds(s, BoundServers);
}

void TGridMsgClientTask::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteInteger(Id);
    s.WriteInteger(GroupId);
    s.WriteReal(Priority);
    WriteIds(s, BoundServers);
}

void TGridMsgClientTask::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgClientTaskAction>(s.ReadByte());
    Id = s.ReadInteger();
    GroupId = s.ReadInteger();
    Priority = s.ReadReal();
    ReadIds(s, BoundServers);
}

void TGridMsgClientItem::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    for (int32_t v : {Id, TaskId, GroupId, WorkerId, ServerId, ServerBytesSent, ServerBytesReceived})
        s.WriteInteger(v);
    for (double v : {TaskServiceTime, GroupServiceTime, ClientServiceTime, ItemTime, ItemPerformance,
                     ItemServiceTime, ItemCPUTime, ItemCPUWork})
        s.WriteDouble(v);
}

void TGridMsgClientItem::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgClientItemAction>(s.ReadByte());
    for (int32_t* v : {&Id, &TaskId, &GroupId, &WorkerId, &ServerId, &ServerBytesSent, &ServerBytesReceived})
        *v = s.ReadInteger();
    for (double* v : {&TaskServiceTime, &GroupServiceTime, &ClientServiceTime, &ItemTime, &ItemPerformance,
                      &ItemServiceTime, &ItemCPUTime, &ItemCPUWork})
        *v = s.ReadDouble();
}

void TGridMsgClientContext::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteInteger(Id);
}

void TGridMsgClientContext::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgClientContextAction>(s.ReadByte());
    Id = s.ReadInteger();
}

namespace {

template <class T>
std::unique_ptr<TGridMsg> Make()
{
    return std::make_unique<T>();
}

}  // namespace

std::unique_ptr<TGridMsg> GridClientMsgCreate(uint8_t tag)
{
    switch (tag) {
    case mtClientState: return Make<TGridMsgClientState>();
    case mtClient: return Make<TGridMsgClient>();
    case mtClientServerUpdate: return Make<TGridMsgClientServerUpdate>();
    case mtClientServer: return Make<TGridMsgClientServer>();
    case mtClientGroupCreate: return Make<TGridMsgClientGroupCreate>();
    case mtClientGroup: return Make<TGridMsgClientGroup>();
    case mtClientTaskCreate: return Make<TGridMsgClientTaskCreate>();
    case mtClientTask: return Make<TGridMsgClientTask>();
    case mtClientItemCreate: return Make<TGridMsgClientItemCreate>();
    case mtClientItem: return Make<TGridMsgClientItem>();
    case mtClientContextCreate: return Make<TGridMsgClientContextCreate>();
    case mtClientContext: return Make<TGridMsgClientContext>();
    default: return nullptr;
    }
}

}  // namespace vialtro
