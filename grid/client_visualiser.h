#pragma once
// The messages in which a client node reports its scheduler's events, and
// the client model that visualisers keep from them.
#include "grid/client_replies.h"
#include "grid/visualiser.h"

namespace vialtro {

class TGridMsgClientModel : public TGridMsgModel {
public:
    void CopyFrom(const TGridMsgModel& m) override;
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;

    // Each the index (the count when absent) or the object (nil when absent).
    int32_t GetServerIndex(int32_t id) const;
    TGridNetClientServerDesc* GetServer(int32_t id) const;
    int32_t GetGroupIndex(int32_t id) const;
    TGridNetGroupDesc* GetGroup(int32_t id) const;
    int32_t GetContextIndex(int32_t id) const;
    TGridNetClientContextDesc* GetContext(int32_t id) const;
    TGridNetTaskDesc* GetTask(int32_t groupId, int32_t id) const;
    TGridNetClientItemDesc* GetItem(int32_t groupId, int32_t taskId, int32_t id) const;
    void CalculateServerStatistics();

    TGridNetClientDesc Client;
    std::vector<std::unique_ptr<TGridNetClientServerDesc>> Servers;
    std::vector<std::unique_ptr<TGridNetGroupDesc>> Groups;
    std::vector<std::unique_ptr<TGridNetClientContextDesc>> Contexts;
    // Sums of the servers' counts as the servers report them: wide enough
    // for any number of servers at any count.
    int64_t TotalWorkers = 0;
    double TotalPerformance = 0, TotalCPUTime = 0, TotalCPUWork = 0;
    int64_t TotalItemCount = 0;
};

class TGridMsgClientState : public TGridMsg {
public:
    TGridMsgClientState() : TGridMsg(mtClientState) {}
    void Serialize(TNetStream& s) const override { Model.Serialize(s); }
    void Deserialize(TNetStream& s) override { Model.Deserialize(s); }
    TGridMsgClientModel Model;
};

enum class TGridMsgClientAction : uint8_t { caSuspended, caResumed };

class TGridMsgClient : public TGridMsg {
public:
    TGridMsgClient() : TGridMsg(mtClient) {}
    explicit TGridMsgClient(TGridMsgClientAction a) : TGridMsg(mtClient), Action(a) {}
    void Serialize(TNetStream& s) const override { s.WriteByte(static_cast<uint8_t>(Action)); }
    void Deserialize(TNetStream& s) override { Action = static_cast<TGridMsgClientAction>(s.ReadByte()); }
    TGridMsgClientAction Action = TGridMsgClientAction::caSuspended;
};

class TGridMsgClientServerUpdate : public TGridMsg {
public:
    TGridMsgClientServerUpdate() : TGridMsg(mtClientServerUpdate) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridNetDatagramId Id = TGridNetDatagramId::diServerOnline;
    bool Known = false;
    TNetAddress Peer;
    int32_t Size = 0;
    TGridNetClientServerDesc Server;
};

enum class TGridMsgClientServerAction : uint8_t { saSuspended, saResumed, saDisconnected, saConnected, saOffline };

class TGridMsgClientServer : public TGridMsg {
public:
    TGridMsgClientServer() : TGridMsg(mtClientServer) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgClientServerAction Action = TGridMsgClientServerAction::saSuspended;
    int32_t Id = 0;
    bool Known = false;
    TNetAddress Bound, Peer;
    int32_t Size = 0;
};

class TGridMsgClientGroupCreate : public TGridMsg {
public:
    TGridMsgClientGroupCreate() : TGridMsg(mtClientGroupCreate) {}
    void Serialize(TNetStream& s) const override { Group.Serialize(s); }
    void Deserialize(TNetStream& s) override { Group.Deserialize(s); }
    TGridNetGroupDesc Group;
};

enum class TGridMsgClientGroupAction : uint8_t { gaBindServers, gaPriority, gaResume, gaSuspend, gaComplete, gaAbort };

class TGridMsgClientGroup : public TGridMsg {
public:
    TGridMsgClientGroup() : TGridMsg(mtClientGroup) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgClientGroupAction Action = TGridMsgClientGroupAction::gaBindServers;
    int32_t Id = 0;
    double Priority = 0;
    std::vector<int32_t> BoundServers;
};

class TGridMsgClientTaskCreate : public TGridMsg {
public:
    TGridMsgClientTaskCreate() : TGridMsg(mtClientTaskCreate) {}
    void Serialize(TNetStream& s) const override { Task.Serialize(s); }
    void Deserialize(TNetStream& s) override { Task.Deserialize(s); }
    TGridNetTaskDesc Task;
};

enum class TGridMsgClientTaskAction : uint8_t { taBindServers, taPriority, taResume, taSuspend, taComplete, taAbort };

class TGridMsgClientTask : public TGridMsg {
public:
    TGridMsgClientTask() : TGridMsg(mtClientTask) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgClientTaskAction Action = TGridMsgClientTaskAction::taBindServers;
    int32_t Id = 0, GroupId = 0;
    double Priority = 0;
    std::vector<int32_t> BoundServers;
};

class TGridMsgClientItemCreate : public TGridMsg {
public:
    TGridMsgClientItemCreate() : TGridMsg(mtClientItemCreate) {}
    void Serialize(TNetStream& s) const override { Item.Serialize(s); }
    void Deserialize(TNetStream& s) override { Item.Deserialize(s); }
    TGridNetClientItemDesc Item;
};

enum class TGridMsgClientItemAction : uint8_t { iaFreeze, iaThaw, iaDispatch, iaComplete, iaAbort };

// One item's change of state. The body is the action byte, seven integers
// and eight doubles: 93 bytes whatever the action; what an action does not
// fill is 0.
class TGridMsgClientItem : public TGridMsg {
public:
    static constexpr int32_t BodyBytes = 1 + 7 * 4 + 8 * 8;
    TGridMsgClientItem() : TGridMsg(mtClientItem) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgClientItemAction Action = TGridMsgClientItemAction::iaFreeze;
    int32_t Id = 0, TaskId = 0, GroupId = 0, WorkerId = 0, ServerId = 0, ServerBytesSent = 0,
            ServerBytesReceived = 0;
    TDateTime TaskServiceTime = 0, GroupServiceTime = 0, ClientServiceTime = 0, ItemTime = 0;
    double ItemPerformance = 0;
    TDateTime ItemServiceTime = 0, ItemCPUTime = 0;
    double ItemCPUWork = 0;
};

class TGridMsgClientContextCreate : public TGridMsg {
public:
    TGridMsgClientContextCreate() : TGridMsg(mtClientContextCreate) {}
    void Serialize(TNetStream& s) const override { Context.Serialize(s); }
    void Deserialize(TNetStream& s) override { Context.Deserialize(s); }
    TGridNetClientContextDesc Context;
};

enum class TGridMsgClientContextAction : uint8_t { caSent };

class TGridMsgClientContext : public TGridMsg {
public:
    TGridMsgClientContext() : TGridMsg(mtClientContext) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    TGridMsgClientContextAction Action = TGridMsgClientContextAction::caSent;
    int32_t Id = 0;
};

// The message of a client tag (9 to 20); none for another tag.
std::unique_ptr<TGridMsg> GridClientMsgCreate(uint8_t tag);

}  // namespace vialtro
