#pragma once
// The messages in which a grid node reports its events to visualisers: the
// message base and its kinds, the messages both node kinds send, the model
// part both share, and the reference-counted entry that carries one message.
#include "grid/replies.h"
#include "grid/thread_log.h"

#include <memory>

namespace vialtro {

enum TGridMsgTag : uint8_t {
    mtBroadcast, mtService, mtServiceClient, mtSession, mtSessionQuery, mtSessionReply, mtSessionUser,
    mtTransfer, mtTransferProgress, mtClientState, mtClient, mtClientServerUpdate, mtClientServer,
    mtClientGroupCreate, mtClientGroup, mtClientTaskCreate, mtClientTask, mtClientItemCreate, mtClientItem,
    mtClientContextCreate, mtClientContext, mtServerState, mtServerBenchContext, mtServerBenchItem,
    mtServerClient, mtServerClientTransaction, mtServerWorker, mtServerWorkerTransaction,
    GridMsgTagCount
};

class TGridMsg {
public:
    explicit TGridMsg(TGridMsgTag tag) : Tag(tag) {}
    virtual ~TGridMsg() = default;
    virtual void Serialize(TNetStream& s) const = 0;
    virtual void Deserialize(TNetStream& s) = 0;

    TGridMsgTag Tag;
    TDateTime Time = 0;
};

// A new message of a tag's class; none for a tag that has no class here.
std::unique_ptr<TGridMsg> GridMsgCreate(uint8_t tag);

class TGridMsgBroadcast : public TGridMsg {
public:
    TGridMsgBroadcast() : TGridMsg(mtBroadcast) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridNetDatagramId Id = TGridNetDatagramId::diServerOnline;
    bool Incoming = false;
    TNetAddress Peer;
    int32_t Size = 0;
};

enum class TGridMsgServiceAction : uint8_t { vaStarted, vaStopped };

class TGridMsgService : public TGridMsg {
public:
    TGridMsgService() : TGridMsg(mtService) {}
    TGridMsgService(TGridMsgServiceAction action, std::string name, uint16_t port)
        : TGridMsg(mtService), Action(action), ServiceName(std::move(name)), ServicePort(port) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgServiceAction Action = TGridMsgServiceAction::vaStarted;
    std::string ServiceName;
    uint16_t ServicePort = 0;
};

enum class TGridMsgServiceClientAction : uint8_t { scConnected, scDisconnected };

class TGridMsgServiceClient : public TGridMsg {
public:
    TGridMsgServiceClient() : TGridMsg(mtServiceClient) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgServiceClientAction Action = TGridMsgServiceClientAction::scConnected;
    std::string ServiceName;
    TGridNetConnectionDesc Connection;
};

enum class TGridMsgSessionAction : uint8_t { saCreated, saTerminated };

class TGridMsgSession : public TGridMsg {
public:
    TGridMsgSession() : TGridMsg(mtSession) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgSessionAction Action = TGridMsgSessionAction::saCreated;
    TGridNetSessionDesc Session;
};

class TGridMsgSessionQuery : public TGridMsg {
public:
    TGridMsgSessionQuery() : TGridMsg(mtSessionQuery) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    int32_t SessionId = 0;
    std::vector<std::string> QueryText;
    int32_t BytesReceived = 0;
};

class TGridMsgSessionReply : public TGridMsg {
public:
    TGridMsgSessionReply() : TGridMsg(mtSessionReply) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    int32_t SessionId = 0;
    std::string ReplyText;
    int32_t BytesSent = 0;
};

class TGridMsgSessionUser : public TGridMsg {
public:
    TGridMsgSessionUser() : TGridMsg(mtSessionUser) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    int32_t SessionId = 0;
    bool Login = false;
    std::string UserName;
};

enum class TGridMsgTransferAction : uint8_t { taStart, taFinish };

class TGridMsgTransfer : public TGridMsg {
public:
    TGridMsgTransfer() : TGridMsg(mtTransfer) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgTransferAction Action = TGridMsgTransferAction::taStart;
    int32_t SessionId = 0;
    bool Sending = false;
    int64_t Size = 0;
    int32_t BlockSize = 0;
};

class TGridMsgTransferProgress : public TGridMsg {
public:
    TGridMsgTransferProgress() : TGridMsg(mtTransferProgress) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    int32_t SessionId = 0;
    bool Sending = false;
    int32_t Count = 0;
    int64_t Total = 0;
    int32_t Last = 0;
};

// The position of the element with an id, the count when none has it; and
// the element itself, nil when none has it.
template <class T>
int32_t IndexOfId(const std::vector<std::unique_ptr<T>>& list, int32_t id)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Id == id)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(list.size());
}

template <class T>
T* ObjectOfId(const std::vector<std::unique_ptr<T>>& list, int32_t id)
{
    size_t i = static_cast<size_t>(IndexOfId(list, id));
    return i < list.size() ? list[i].get() : nullptr;
}

// What the client and server models share: the node's services and sessions.
class TGridMsgModel {
public:
    virtual ~TGridMsgModel() = default;
    virtual void CopyFrom(const TGridMsgModel& m);
    virtual void Serialize(TNetStream& s) const;
    virtual void Deserialize(TNetStream& s);
    // The index of the first service of exactly that name, the count when none.
    int32_t GetServiceIndex(const std::string& name) const;
    TGridNetServiceDesc* GetService(const std::string& name) const;
    int32_t GetSessionIndex(int32_t id) const;
    TGridNetSessionDesc* GetSession(int32_t id) const;

    std::vector<std::unique_ptr<TGridNetServiceDesc>> Services;
    std::vector<std::unique_ptr<TGridNetSessionDesc>> Sessions;
};

// Where a node hands its visualiser messages; from then on the sender owns
// each one.
class TGridMsgSender : public TRefCounted {
public:
    virtual void SendMessage(std::unique_ptr<TGridMsg> msg) = 0;
};

struct TGridNetMsgEntryUpdate {
    void Serialize(TNetStream& s) const;
    void Deserialize(TNetStream& s);
    TNetAddress Address;
    TDateTime TimeLast = 0;
    int32_t BytesSent = 0;
};

// One message on its way to visualisers.
class TGridNetMsgEntry : public TRefCounted {
public:
    void Serialize(TNetStream& s) const;
    // Raises EGridException for a tag without a class and EReadError for an
    // entry cut short; nothing of such an entry is kept.
    void Deserialize(TNetStream& s);

    TDateTime Created = 0;
    std::unique_ptr<TGridMsg> Content;
    std::vector<std::unique_ptr<TGridNetMsgEntryUpdate>> Updates;
};

}  // namespace vialtro
