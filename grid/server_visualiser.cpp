#include "grid/server_visualiser.h"

#include "grid/client_replies.h"

namespace vialtro {

void TGridMsgServerModel::CopyFrom(const TGridMsgModel& m)
{
    TGridMsgModel::CopyFrom(m);
    const auto* o = dynamic_cast<const TGridMsgServerModel*>(&m);
    if (!o)
        return;
    Server.CopyFrom(o->Server);
    CopyList(Workers, o->Workers);
    Clients.clear();
    for (const auto& c : o->Clients) {
        auto d = std::make_unique<TGridNetServerClientDesc>();
        d->CopyFrom2(*c);
        Clients.push_back(std::move(d));
    }
    CopyList(BenchContexts, o->BenchContexts);
    CopyList(BenchItems, o->BenchItems);
}

void TGridMsgServerModel::Serialize(TNetStream& s) const
{
    TGridMsgModel::Serialize(s);
    Server.Serialize(s);
    WriteList(s, Workers);
    WriteList(s, Clients);
    WriteList(s, BenchContexts);
    WriteList(s, BenchItems);
}

void TGridMsgServerModel::Deserialize(TNetStream& s)
{
    TGridMsgModel::Deserialize(s);
    Server.Deserialize(s);
    ReadList(s, Workers, GridServerWorkerDescBytes);
    ReadList(s, Clients, GridServerClientDescBytes);
    ReadList(s, BenchContexts, GridServerContextDescBytes);
    ReadList(s, BenchItems, GridServerItemDescBytes);
}

int32_t TGridMsgServerModel::GetWorkerIndex(int32_t id) const { return IndexOfId(Workers, id); }
TGridNetServerWorkerDesc* TGridMsgServerModel::GetWorker(int32_t id) const { return ObjectOfId(Workers, id); }
int32_t TGridMsgServerModel::GetClientIndex(int32_t id) const { return IndexOfId(Clients, id); }
TGridNetServerClientDesc* TGridMsgServerModel::GetClient(int32_t id) const { return ObjectOfId(Clients, id); }
int32_t TGridMsgServerModel::GetBenchContextIndex(int32_t id) const { return IndexOfId(BenchContexts, id); }
TGridNetServerContextDesc* TGridMsgServerModel::GetBenchContext(int32_t id) const
{
    return ObjectOfId(BenchContexts, id);
}
int32_t TGridMsgServerModel::GetBenchItemIndex(int32_t id) const { return IndexOfId(BenchItems, id); }
TGridNetServerItemDesc* TGridMsgServerModel::GetBenchItem(int32_t id) const { return ObjectOfId(BenchItems, id); }

void TGridMsgServerWorkerItemDesc::Serialize(TNetStream& s) const
{
    s.WriteBoolean(Valid);
    s.WriteInteger(Id);
    s.WriteInteger(ClientId);
    s.WriteDouble(ClientServiceTime);
    s.WriteDouble(CPUTime);
    s.WriteDouble(CPUWork);
}

void TGridMsgServerWorkerItemDesc::Deserialize(TNetStream& s)
{
    Valid = s.ReadBoolean();
    Id = s.ReadInteger();
    ClientId = s.ReadInteger();
    ClientServiceTime = s.ReadDouble();
    CPUTime = s.ReadDouble();
    CPUWork = s.ReadDouble();
}

void TGridMsgServerClient::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteInteger(Id);
    s.WriteReal(Priority);
    WriteNetAddress(s, Address);
    s.WriteString(Name);
    s.WriteReal(TimeEst);
}

void TGridMsgServerClient::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgServerClientAction>(s.ReadByte());
    Id = s.ReadInteger();
    Priority = s.ReadReal();
    Address = ReadNetAddress(s);
    Name = s.ReadString();
    TimeEst = s.ReadReal();
}

void TGridMsgServerClientTransaction::AddReceivedItem(const TGridServerTaskItem& item)
{
    auto d = std::make_unique<TGridNetServerItemDesc>();
    d->CopyFrom(item);
    ReceivedItems.push_back(std::move(d));
}

void TGridMsgServerClientTransaction::AddReceivedContext(const TGridServerContext& context)
{
    auto d = std::make_unique<TGridNetServerContextDesc>();
    d->CopyFrom(context);
    ReceivedContexts.push_back(std::move(d));
}

void TGridMsgServerClientTransaction::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteInteger(BytesSent);
    s.WriteInteger(BytesReceived);
    WriteIds(s, SentItems);
    WriteList(s, ReceivedItems);
    WriteList(s, ReceivedContexts);
}

void TGridMsgServerClientTransaction::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    BytesSent = s.ReadInteger();
    BytesReceived = s.ReadInteger();
    ReadIds(s, SentItems);
    ReadList(s, ReceivedItems, GridServerItemDescBytes);
    ReadList(s, ReceivedContexts, GridServerContextDescBytes);
}

void TGridMsgServerWorker::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteInteger(Id);
}

void TGridMsgServerWorker::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgServerWorkerAction>(s.ReadByte());
    Id = s.ReadInteger();
}

void TGridMsgServerWorkerTransaction::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteReal(Performance);
    s.WriteReal(ServiceTime);
    Completed.Serialize(s);
    Dispatched.Serialize(s);
}

void TGridMsgServerWorkerTransaction::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    Performance = s.ReadReal();
    ServiceTime = s.ReadReal();
    Completed.Deserialize(s);
    Dispatched.Deserialize(s);
}

namespace {

template <class T>
std::unique_ptr<TGridMsg> Make()
{
    return std::make_unique<T>();
}

}  // namespace

std::unique_ptr<TGridMsg> GridServerMsgCreate(uint8_t tag)
{
    switch (tag) {
    case mtServerState: return Make<TGridMsgServerState>();
    case mtServerBenchContext: return Make<TGridMsgServerBenchContext>();
    case mtServerBenchItem: return Make<TGridMsgServerBenchItem>();
    case mtServerClient: return Make<TGridMsgServerClient>();
    case mtServerClientTransaction: return Make<TGridMsgServerClientTransaction>();
    case mtServerWorker: return Make<TGridMsgServerWorker>();
    case mtServerWorkerTransaction: return Make<TGridMsgServerWorkerTransaction>();
    default: return nullptr;
    }
}

}  // namespace vialtro
