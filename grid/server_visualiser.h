#pragma once
// The messages in which a server node reports its clients, workers and
// benchmark, and the server model that visualisers keep from them.
#include "grid/server_replies.h"
#include "grid/visualiser.h"

namespace vialtro {

class TGridMsgServerModel : public TGridMsgModel {
public:
    void CopyFrom(const TGridMsgModel& m) override;
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;

    // Each the index (the count when absent) or the object (nil when absent).
    int32_t GetWorkerIndex(int32_t id) const;
    TGridNetServerWorkerDesc* GetWorker(int32_t id) const;
    int32_t GetClientIndex(int32_t id) const;
    TGridNetServerClientDesc* GetClient(int32_t id) const;
    int32_t GetBenchContextIndex(int32_t id) const;
    TGridNetServerContextDesc* GetBenchContext(int32_t id) const;
    int32_t GetBenchItemIndex(int32_t id) const;
    TGridNetServerItemDesc* GetBenchItem(int32_t id) const;

    TGridNetServerDesc Server;
    std::vector<std::unique_ptr<TGridNetServerWorkerDesc>> Workers;
    std::vector<std::unique_ptr<TGridNetServerClientDesc>> Clients;
    std::vector<std::unique_ptr<TGridNetServerContextDesc>> BenchContexts;
    std::vector<std::unique_ptr<TGridNetServerItemDesc>> BenchItems;
};

// One item a worker finished or took: 33 bytes on the wire.
struct TGridMsgServerWorkerItemDesc {
    static constexpr int32_t Bytes = 1 + 4 + 4 + 3 * 8;
    void Serialize(TNetStream& s) const;
    void Deserialize(TNetStream& s);
    bool Valid = false;
    int32_t Id = 0, ClientId = -1;
    double ClientServiceTime = 0, CPUTime = 0, CPUWork = 0;
};

class TGridMsgServerState : public TGridMsg {
public:
    TGridMsgServerState() : TGridMsg(mtServerState) {}
    void Serialize(TNetStream& s) const override { Model.Serialize(s); }
    void Deserialize(TNetStream& s) override { Model.Deserialize(s); }
    TGridMsgServerModel Model;
};

class TGridMsgServerBenchContext : public TGridMsg {
public:
    TGridMsgServerBenchContext() : TGridMsg(mtServerBenchContext) {}
    void Serialize(TNetStream& s) const override { Context.Serialize(s); }
    void Deserialize(TNetStream& s) override { Context.Deserialize(s); }
    TGridNetServerContextDesc Context;
};

class TGridMsgServerBenchItem : public TGridMsg {
public:
    TGridMsgServerBenchItem() : TGridMsg(mtServerBenchItem) {}
    void Serialize(TNetStream& s) const override { Item.Serialize(s); }
    void Deserialize(TNetStream& s) override { Item.Deserialize(s); }
    TGridNetServerItemDesc Item;
};

enum class TGridMsgServerClientAction : uint8_t { caConnected, caDisconnected, caPriority, caSuspended, caResumed };

class TGridMsgServerClient : public TGridMsg {
public:
    TGridMsgServerClient() : TGridMsg(mtServerClient) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgServerClientAction Action = TGridMsgServerClientAction::caConnected;
    int32_t Id = 0;
    double Priority = 0;
    TNetAddress Address;
    std::string Name;
    double TimeEst = 0;
};

class TGridMsgServerClientTransaction : public TGridMsg {
public:
    TGridMsgServerClientTransaction() : TGridMsg(mtServerClientTransaction) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void AddSentItem(int32_t itemId) { SentItems.push_back(itemId); }
    void AddReceivedItem(const TGridServerTaskItem& item);
    void AddReceivedContext(const TGridServerContext& context);
    int32_t Id = 0, BytesSent = 0, BytesReceived = 0;
    std::vector<int32_t> SentItems;
    std::vector<std::unique_ptr<TGridNetServerItemDesc>> ReceivedItems;
    std::vector<std::unique_ptr<TGridNetServerContextDesc>> ReceivedContexts;
};

enum class TGridMsgServerWorkerAction : uint8_t {
    waCreated, waStarted, waSuspended, waResumed, waTerminating, waTerminated, waDeleted
};

class TGridMsgServerWorker : public TGridMsg {
public:
    TGridMsgServerWorker() : TGridMsg(mtServerWorker) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgServerWorkerAction Action = TGridMsgServerWorkerAction::waCreated;
    int32_t Id = 0;
};

class TGridMsgServerWorkerTransaction : public TGridMsg {
public:
    TGridMsgServerWorkerTransaction() : TGridMsg(mtServerWorkerTransaction) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    int32_t Id = 0;
    double Performance = 0, ServiceTime = 0;
    TGridMsgServerWorkerItemDesc Completed, Dispatched;
};

// The message of a server tag (21 to 27); none for another tag.
std::unique_ptr<TGridMsg> GridServerMsgCreate(uint8_t tag);

}  // namespace vialtro
