#pragma once
// The descriptors of a server's scheduler (the server, its workers, client
// records, task items and contexts) and the server replies that carry them.
#include "grid/replies.h"
#include "grid/utils.h"

namespace vialtro {

class TGridServer;
class TGridServerClient;
class TGridServerContext;
class TGridServerTaskItem;
class TGridServerWorker;

// The least bytes each descriptor takes on the wire, for bounding counts.
inline constexpr int32_t GridServerContextDescBytes = 12;
inline constexpr int32_t GridServerItemDescBytes = 1;
inline constexpr int32_t GridServerClientDescBytes = 4 + 6 + 4 + 16 + 1 + 40 + 24 + 8 + 8;
inline constexpr int32_t GridServerWorkerDescBytes = 4 + 1 + 24 + 4 + 1;

class TGridNetServerContextDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetServerContextDesc& o) { *this = o; }
    void CopyFrom(const TGridServerContext& c);

    int32_t Id = 0, RemoteId = -1, ClassId = 0;
};

class TGridNetServerItemDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetServerItemDesc& o);
    void CopyFrom(const TGridServerTaskItem& i);

    bool Valid = false;
    int32_t Id = 0, RemoteId = -1, RemoteTaskId = -1, RemoteGroupId = -1, ClientId = -1, WorkerId = -1;
    TDateTime Created = -1, Dispatched = -1, Retired = -1, Sent = -1;
    uint8_t State = 0;
    std::vector<std::unique_ptr<TGridNetServerContextDesc>> Contexts;
};

class TGridNetServerClientDesc : public TGridNetSerializable {
public:
    TGridNetServerClientDesc();
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetServerClientDesc& o);
    void CopyFrom2(const TGridNetServerClientDesc& o);
    void CopyFrom(TGridServerClient& c);
    int32_t GetItemIndex(int32_t itemId) const;
    TGridNetServerItemDesc* GetItem(int32_t itemId) const;

    int32_t Id = 0;
    TNetAddress Address;
    std::string Name;
    double Priority = 1, Index = -1;
    uint8_t State = 0;
    double CPUTime = 0, CPUWork = 0, ServiceTime = 0;
    TDateTime TimeEst = 0, TimeLast = 0;
    int32_t ItemsReceived = 0, ItemsCompleted = 0, ItemsAborted = 0, ItemsSent = 0, ContextsReceived = 0,
            ItemQueueSize = 4;
    std::vector<std::unique_ptr<TGridNetServerItemDesc>> Items;
    std::vector<std::unique_ptr<TGridNetServerContextDesc>> Contexts;
    int32_t BytesSent = 0, BytesReceived = 0;
    TGridNetLogReal Logs[3];
};

class TGridNetServerDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetServerDesc& o);
    void CopyFrom(TGridServer& server);

    std::string Name;
    int32_t Workers = 0;
    double Performance = 0;
    int32_t Clients = 0;
    double ServiceTime = 0;
    TDateTime TimeStarted = -1;
    double CPUTime = 0, CPUWork = 0;
    TGridNetLogReal Logs{256};
};

class TGridNetServerWorkerDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetServerWorkerDesc& o);
    void CopyFrom(TGridServerWorker& w);

    int32_t Id = 0;
    uint8_t State = 0;
    TDateTime TimeStarted = -1;
    double CPUTime = 0, CPUWork = 0;
    int32_t ItemsProcessed = 0;
    TGridNetServerItemDesc Item;
    TGridNetLogReal Logs[2];
};

class TGridNetReplyClients : public TGridNetReply {
public:
    TGridNetReplyClients() : TGridNetReply(200) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Clients"; }
    std::vector<std::unique_ptr<TGridNetServerClientDesc>> Clients;
};

class TGridNetReplyItemQuery : public TGridNetReply {
public:
    TGridNetReplyItemQuery() : TGridNetReply(201) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "ItemQuery"; }
    TGridNetServerItemDesc Item;
};

class TGridNetReplyItems : public TGridNetReply {
public:
    TGridNetReplyItems() : TGridNetReply(202) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Items"; }
    std::vector<std::unique_ptr<TGridNetServerItemDesc>> Items;
};

class TGridNetReplyServerQuery : public TGridNetReply {
public:
    TGridNetReplyServerQuery() : TGridNetReply(203) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "ServerQuery"; }
    TGridNetServerDesc Server;
};

class TGridNetReplyServerClientQuery : public TGridNetReply {
public:
    TGridNetReplyServerClientQuery() : TGridNetReply(204) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "ServerClientQuery"; }
    TGridNetServerClientDesc Client;
};

class TGridNetReplyWorkers : public TGridNetReply {
public:
    TGridNetReplyWorkers() : TGridNetReply(205) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Workers"; }
    std::vector<std::unique_ptr<TGridNetServerWorkerDesc>> Workers;
};

class TGridNetReplyWorkerCreate : public TGridNetReply {
public:
    TGridNetReplyWorkerCreate() : TGridNetReply(206) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "WorkerCreate"; }
    int32_t Id = 0;
};

class TGridNetReplyWorkerQuery : public TGridNetReply {
public:
    TGridNetReplyWorkerQuery() : TGridNetReply(207) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "WorkerQuery"; }
    TGridNetServerWorkerDesc Worker;
};

}  // namespace vialtro
