/*
 * Carries scheduler state between two ends of a connection in two layers. The descriptions hold
 * copies of the figures and own their nested lists, so they can outlive the objects they were
 * taken from; the replies wrap one description, a list of them or a few fields, and add a tag. The
 * sender fills the descriptions and serializes the reply; the receiver turns the tag into a blank
 * reply through GridClientReplyClass and lets Deserialize fill it. A tag, its reply type and its
 * case in that function must change together, as must a description's fields and its least size on
 * the wire.
 */
#pragma once
// The descriptions of a client's scheduler (the client, its server records,
// groups, tasks, items, contexts, users, result files and saved task images),
// the client replies that carry them, and a task's progress estimate.
#include "grid/replies.h"
#include "grid/utils.h"

namespace vialtro {

// Declarations are enough here, because the descriptions take these types only by reference in
// CopyFrom. Code that just reads replies therefore does not need the scheduler's own header.
class TGridClient;
class TGridClientContext;
class TGridClientServer;
class TGridClientTask;
class TGridClientTaskGroup;
class TGridClientTaskItem;

// A list of server ids: the count, then each id; reading appends.
void WriteIds(TNetStream& s, const std::vector<int32_t>& ids);
void ReadIds(TNetStream& s, std::vector<int32_t>& ids);

class TGridNetFileDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    // Assignment is enough because the members are plain values; a description that owns others
    // through unique_ptr needs a written-out copy.
    void CopyFrom(const TGridNetFileDesc& o) { *this = o; }

    std::string Name;
    int64_t Size = 0;
    TDateTime Time = 0;
};

class TGridNetClientContextDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetClientContextDesc& o) { *this = o; }
    void CopyFrom(const TGridClientContext& c);

    int32_t Id = 0, ClassId = 0;
};

class TGridNetClientItemDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetClientItemDesc& o);
    void CopyFrom(const TGridClientTaskItem& i);

    // The worker and server ids, like the three times below, are -1 until they are set, read or
    // copied.
    int32_t Id = 0, TaskId = 0, GroupId = 0, WorkerId = -1, ServerId = -1;
    TDateTime Created = -1, Dispatched = -1, Retired = -1;
    double CPUTime = 0, CPUWork = 0;
    uint8_t State = 0;
    // Owned by the item: a pointer taken from this list ends with the item or with the next
    // refill.
    std::vector<std::unique_ptr<TGridNetClientContextDesc>> Contexts;
};

// A task can be copied to three depths. CopyFrom from another description takes the figures only,
// CopyFrom from a live task takes its bound servers too, and CopyFrom2 takes the items, servers
// and logs as well.
class TGridNetTaskDesc : public TGridNetSerializable {
public:
    TGridNetTaskDesc();
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetTaskDesc& o);
    void CopyFrom2(const TGridNetTaskDesc& o);
    void CopyFrom(TGridClientTask& t);
    // Null when no item has the id; otherwise the item still belongs to Items.
    TGridNetClientItemDesc* GetItem(int32_t id) const;

    int32_t Id = 0, GroupId = 0;
    uint8_t State = 0;
    double Priority = 1, Index = -1;
    TDateTime Created = -1, Retired = -1, LastDispatched = -1, LastRetired = -1;
    double ServiceTime = 0, CPUTime = 0, CPUWork = 0;
    int32_t ItemCountCompleted = 0, ItemCountTotal = 0;
    std::vector<std::unique_ptr<TGridNetClientItemDesc>> Items;
    std::vector<int32_t> BoundServers;
    // Local to whoever holds the description: neither written nor read, and left alone by
    // CopyFrom, so their contents survive a refresh of the figures.
    TGridNetLogReal Logs[3];
};

// The root of a tree: the group owns its tasks, they own their items, and those own their
// contexts, and all of it is freed with the group. Copying a live group does not fill Tasks; a
// sender adds the descriptions it wants to send.
class TGridNetGroupDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetGroupDesc& o);
    void CopyFrom2(const TGridNetGroupDesc& o);
    void CopyFrom(TGridClientTaskGroup& g);
    // Gives -1 when no task has the id, so test the result before using it as an index. It holds
    // only until Tasks changes.
    int32_t GetTaskIndex(int32_t id) const;
    TGridNetTaskDesc* GetTask(int32_t id) const;
    // Removes and frees the task's description; its former position, or -1.
    int32_t RemoveTask(int32_t id);

    int32_t Id = 0;
    uint8_t State = 0;
    double Priority = 1, Index = -1;
    TDateTime Created = -1, Retired = -1, LastDispatched = -1, LastRetired = -1;
    double ServiceTime = 0, CPUTime = 0, CPUWork = 0;
    // Copied, never written: a description read from a stream has both 0.
    int32_t ItemCountCompleted = 0, ItemCountTotal = 0;
    std::string Name;
    std::vector<std::unique_ptr<TGridNetTaskDesc>> Tasks;
    std::vector<int32_t> BoundServers;
    TGridNetLogReal Logs{256};
};

class TGridNetClientServerDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetClientServerDesc& o);
    void CopyFrom(TGridClientServer& s);

    int32_t Id = 0;
    // Starts false and becomes true when the description is filled from a live server record; the
    // stream and the copy between descriptions pass the value on.
    bool Known = false;
    uint8_t State = 0;
    bool Suspended = false;
    TNetAddress Bound, Peer;
    std::string Name;
    int32_t Workers = 0;
    double Performance = 0, ServiceTime = 0;
    int32_t ItemCount = 0;
    double CPUTime = 0, CPUWork = 0;
    int32_t BytesSent = 0, BytesReceived = 0;
    double LastTransaction = 0;
    TGridNetLogReal Logs[3];
};

// There is no CopyFrom for a live user, so the sender sets the members one by one. Group tells
// whether the group fields after it apply; they are present on the wire either way.
class TGridNetUserDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetUserDesc& o) { *this = o; }

    std::string Name;
    bool LoggedIn = false, Group = false;
    int32_t GroupId = 0;
    uint8_t GroupState = 0;
    double GroupPriority = 0, GroupIndex = 0;
};

class TGridNetClientDesc : public TGridNetSerializable {
public:
    TGridNetClientDesc() { Logs.MinInterval = 500; }
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetClientDesc& o);
    // Refreshes the scheduler's totals and leaves Logs as they are.
    void CopyFrom(TGridClient& c);

    std::string Name;
    bool Suspended = false;
    double Performance = 0, ServiceTime = 0;
    TDateTime LastDispatched = -1, LastRetired = -1;
    double CPUTime = 0, CPUWork = 0;
    TGridNetLogReal Logs{256};
};

class TGridNetImageDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetImageDesc& o) { *this = o; }

    // The id and the creation time together name a task, the same pair by which the client node's
    // user class can look one up.
    int32_t TaskId = 0;
    TDateTime TaskCreated = 0;
    bool TaskClosed = false;
    int32_t TaskItemCountCompleted = 0, TaskItemCountTotal = 0;
};

// A task's progress and what its remaining items should cost, from the
// items done so far. Times in days.
struct TGridTaskEstimates {
    // The CPU figures add up work wherever it was done, while TimePerItem and TimeRemaining are
    // elapsed time. With several servers at work TimeRemaining can therefore be far below
    // CPUTimeRemaining.
    double Progress = 0, CPUTimePerItem = 0, CPUTimeTotal = 0, CPUTimeRemaining = 0, CPUWorkPerItem = 0,
           CPUWorkTotal = 0, CPUWorkRemaining = 0, TimePerItem = 0, TimeRemaining = 0;
};
void CalcGridTaskEstimates(TGridTaskEstimates& e, const TGridNetTaskDesc& task);

// A reply whose body is one description.
template <class D, int TagValue>
class TGridNetReplyOne : public TGridNetReply {
public:
    TGridNetReplyOne() : TGridNetReply(TagValue) {}
    void Serialize(TNetStream& s) const override
    {
        // The base part goes first, ahead of the body, because the receiver needs the tag before
        // it can choose a class for the rest.
        TGridNetReply::Serialize(s);
        Body.Serialize(s);
    }
    // Reads the body alone: what the base wrote must already have been consumed, since the tag was
    // needed to create this object. The other replies here follow the same rule.
    void Deserialize(TNetStream& s) override { Body.Deserialize(s); }
    D Body;
};

// A reply whose body is a list of descriptions.
template <class D, int TagValue, int MinBytesEach>
class TGridNetReplyList : public TGridNetReply {
public:
    TGridNetReplyList() : TGridNetReply(TagValue) {}
    void Serialize(TNetStream& s) const override
    {
        TGridNetReply::Serialize(s);
        WriteList(s, List);
    }
    // MinBytesEach is there to bound the count before entries are made. At 21 bytes for an image,
    // 100 remaining bytes can hold 4 at most, whatever count the stream gives.
    void Deserialize(TNetStream& s) override { ReadList(s, List, MinBytesEach); }
    std::vector<std::unique_ptr<D>> List;
};

// The least bytes each description takes on the wire, for bounding counts.
inline constexpr int GridClientContextDescBytes = 8, GridClientItemDescBytes = 65, GridTaskDescBytes = 97,
                     GridGroupDescBytes = 89, GridClientServerDescBytes = 83, GridFileDescBytes = 20,
                     GridUserDescBytes = 27, GridImageDescBytes = 21;

class TGridNetReplyClientQuery : public TGridNetReplyOne<TGridNetClientDesc, 100> {
public:
    std::string ToText() const override { return "ClientQuery"; }
    // A second name for the inherited Body, bound when the reply is built, so filling Client fills
    // what Serialize sends. A reference member rules out assigning one such reply to another;
    // handle them through pointers.
    TGridNetClientDesc& Client = Body;
};
class TGridNetReplyClientServerQuery : public TGridNetReplyOne<TGridNetClientServerDesc, 101> {
public:
    std::string ToText() const override { return "ClientServerQuery"; }
    TGridNetClientServerDesc& Server = Body;
};

// A result file: its name, then its bytes to the end of the message.
class TGridNetReplyFileGet : public TGridNetReply {
public:
    // Starts with an empty stream, so a sender can write the file's bytes into it at once.
    TGridNetReplyFileGet() : TGridNetReply(102), FileData(std::make_unique<TNetStream>()) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "FileGet"; }
    std::string FileName;
    std::unique_ptr<TNetStream> FileData;
};

class TGridNetReplyFiles : public TGridNetReplyList<TGridNetFileDesc, 103, GridFileDescBytes> {
public:
    std::string ToText() const override { return "Files"; }
    // The inherited List under another name, as in the other list replies; entries added here are
    // the ones that Serialize writes.
    std::vector<std::unique_ptr<TGridNetFileDesc>>& Files = List;
};
class TGridNetReplyGroupQuery : public TGridNetReplyOne<TGridNetGroupDesc, 104> {
public:
    std::string ToText() const override { return "GroupQuery"; }
    TGridNetGroupDesc& Group = Body;
};
class TGridNetReplyGroups : public TGridNetReplyList<TGridNetGroupDesc, 105, GridGroupDescBytes> {
public:
    std::string ToText() const override { return "Groups"; }
    std::vector<std::unique_ptr<TGridNetGroupDesc>>& Groups = List;
};
class TGridNetReplyImages : public TGridNetReplyList<TGridNetImageDesc, 106, GridImageDescBytes> {
public:
    std::string ToText() const override { return "Images"; }
    std::vector<std::unique_ptr<TGridNetImageDesc>>& Images = List;
};
class TGridNetReplyServers : public TGridNetReplyList<TGridNetClientServerDesc, 107, GridClientServerDescBytes> {
public:
    std::string ToText() const override { return "Servers"; }
    std::vector<std::unique_ptr<TGridNetClientServerDesc>>& Servers = List;
};
class TGridNetReplyTaskItems : public TGridNetReplyList<TGridNetClientItemDesc, 108, GridClientItemDescBytes> {
public:
    std::string ToText() const override { return "TaskItems"; }
    std::vector<std::unique_ptr<TGridNetClientItemDesc>>& Items = List;
};
// The body is a single integer, so it needs no description class. Id is 0 until it is set or read.
class TGridNetReplyTaskCreate : public TGridNetReply {
public:
    TGridNetReplyTaskCreate() : TGridNetReply(109) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override { Id = s.ReadInteger(); }
    std::string ToText() const override { return "TaskCreate"; }
    int32_t Id = 0;
};
class TGridNetReplyTaskQuery : public TGridNetReplyOne<TGridNetTaskDesc, 110> {
public:
    std::string ToText() const override { return "TaskQuery"; }
    TGridNetTaskDesc& Task = Body;
};
class TGridNetReplyTasks : public TGridNetReplyList<TGridNetTaskDesc, 111, GridTaskDescBytes> {
public:
    std::string ToText() const override { return "Tasks"; }
    std::vector<std::unique_ptr<TGridNetTaskDesc>>& Tasks = List;
};
class TGridNetReplyUsers : public TGridNetReplyList<TGridNetUserDesc, 112, GridUserDescBytes> {
public:
    std::string ToText() const override { return "Users"; }
    std::vector<std::unique_ptr<TGridNetUserDesc>>& Users = List;
};
class TGridNetReplyUserQuery : public TGridNetReplyOne<TGridNetUserDesc, 113> {
public:
    std::string ToText() const override { return "UserQuery"; }
    TGridNetUserDesc& User = Body;
};
// Written out by hand because it carries two lists, which neither template covers. The server
// descriptions and the ids are counted separately and need not be equal in number.
class TGridNetReplyWorkServers : public TGridNetReply {
public:
    TGridNetReplyWorkServers() : TGridNetReply(114) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "WorkServers"; }
    std::vector<std::unique_ptr<TGridNetClientServerDesc>> WorkServers;
    std::vector<int32_t> BoundServers;
};

// The client reply class of a tag from 100 to 114; none for another tag.
TGridNetReply::Class GridClientReplyClass(uint8_t tag);

}  // namespace vialtro
