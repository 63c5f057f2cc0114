/*
 * Routes a client node's messages by tag to typed handlers and supplies two sets of them: one
 * edits a tree of groups, tasks and items beside lists of servers and contexts, the other turns a
 * message into a line of text. DecodeMessage stamps MsgTime first, so handlers take the time from
 * the object and not from their argument. Model handlers that change a group, task or item find it
 * by id and leave when it is missing, so its creation message has to come first. Log handlers look
 * nothing up and report a message even where the model ignores it.
 */
#include "grid/client_decoders.h"

#include "grid/client.h"

#include <algorithm>

namespace vialtro {

void TGridNetMsgClientDecoder::DecodeMessage(const TGridMsg& msg)
{
    // Set before the dispatch because handlers receive only the message: the model stamps
    // datagrams and LastTransaction with it, the log its entries. It changes even when the tag
    // then proves unknown.
    MsgTime = msg.Time;
    switch (msg.Tag) {
    // The casts here are unchecked and rely on Tag matching the real type of the message. A new
    // kind needs its tag, type and case kept in agreement, or the handler reads the wrong layout.
    case mtClientState: return DecodeClientState(static_cast<const TGridMsgClientState&>(msg));
    case mtBroadcast: return DecodeBroadcast(static_cast<const TGridMsgBroadcast&>(msg));
    case mtClient: return DecodeClient(static_cast<const TGridMsgClient&>(msg));
    case mtService: return DecodeService(static_cast<const TGridMsgService&>(msg));
    case mtServiceClient: return DecodeServiceClient(static_cast<const TGridMsgServiceClient&>(msg));
    case mtSession: return DecodeSession(static_cast<const TGridMsgSession&>(msg));
    case mtSessionQuery: return DecodeSessionQuery(static_cast<const TGridMsgSessionQuery&>(msg));
    case mtSessionReply: return DecodeSessionReply(static_cast<const TGridMsgSessionReply&>(msg));
    case mtSessionUser: return DecodeSessionUser(static_cast<const TGridMsgSessionUser&>(msg));
    case mtTransfer: return DecodeTransfer(static_cast<const TGridMsgTransfer&>(msg));
    case mtTransferProgress: return DecodeTransferProgress(static_cast<const TGridMsgTransferProgress&>(msg));
    case mtClientServerUpdate:
        return DecodeClientServerUpdate(static_cast<const TGridMsgClientServerUpdate&>(msg));
    case mtClientServer: return DecodeClientServer(static_cast<const TGridMsgClientServer&>(msg));
    case mtClientGroupCreate: return DecodeClientGroupCreate(static_cast<const TGridMsgClientGroupCreate&>(msg));
    case mtClientGroup: return DecodeClientGroup(static_cast<const TGridMsgClientGroup&>(msg));
    case mtClientTaskCreate: return DecodeClientTaskCreate(static_cast<const TGridMsgClientTaskCreate&>(msg));
    case mtClientTask: return DecodeClientTask(static_cast<const TGridMsgClientTask&>(msg));
    case mtClientItemCreate: return DecodeClientItemCreate(static_cast<const TGridMsgClientItemCreate&>(msg));
    case mtClientItem: return DecodeClientItem(static_cast<const TGridMsgClientItem&>(msg));
    case mtClientContextCreate:
        return DecodeClientContextCreate(static_cast<const TGridMsgClientContextCreate&>(msg));
    case mtClientContext: return DecodeClientContext(static_cast<const TGridMsgClientContext&>(msg));
    default: throw EGridException("Unknown message");
    }
}

// ---- the model ----

void TGridNetMsgClientDecoderModel::DecodeClientState(const TGridMsgClientState& m) { Model.CopyFrom(m.Model); }

void TGridNetMsgClientDecoderModel::DecodeClient(const TGridMsgClient& m)
{
    // Any action other than caSuspended clears the flag, so a resume needs no case of its own.
    Model.Client.Suspended = m.Action == TGridMsgClientAction::caSuspended;
}

// Updates or inserts: a server whose id the model holds is overwritten in place, another gets a
// new record at the end of the list. Known only picks the word in the text; what Model holds
// decides, so a server registered before this model began is still added.
void TGridNetMsgClientDecoderModel::DecodeClientServerUpdate(const TGridMsgClientServerUpdate& m)
{
    gridmodel::AddDatagram(Model, MsgTime, m.Id, true, m.Peer, m.Size,
                NetFormat("Server %d: %s at %s %s", m.Server.Id, m.Server.Name.c_str(),
                          NetAddressToStr(m.Server.Peer).c_str(), m.Known ? "updated" : "registered"));
    TGridNetClientServerDesc* s = Model.GetServer(m.Server.Id);
    if (!s) {
        Model.Servers.push_back(std::make_unique<TGridNetClientServerDesc>());
        // The raw pointer survives later growth of the list, because the vector moves only the
        // owning pointers and not the records.
        s = Model.Servers.back().get();
    }
    s->CopyFrom(m.Server);
}

// Covers three kinds of change: removal, the suspended flag, and the connection state with its
// bound address.
void TGridNetMsgClientDecoderModel::DecodeClientServer(const TGridMsgClientServer& m)
{
    TGridNetClientServerDesc* s = Model.GetServer(m.Id);
    using A = TGridMsgClientServerAction;
    if (m.Action == A::saOffline) {
        // An offline announcement of a server this client never registered
        // carries no id of its own: nothing is removed.
        if (!m.Known || !s)
            return;
        // Written before the erase because the text reads the id, name and address through s,
        // which must not be used once its record is gone.
        gridmodel::AddDatagram(Model, MsgTime, TGridNetDatagramId::diServerOffline, true, m.Peer, m.Size,
                    NetFormat("Server %d: %s at %s unregistered", s->Id, s->Name.c_str(),
                              NetAddressToStr(s->Peer).c_str()));
        gridmodel::EraseById(Model.Servers, m.Id);
        return;
    }
    if (!s)
        return;
    if (m.Action == A::saSuspended || m.Action == A::saResumed) {
        s->Suspended = m.Action == A::saSuspended;
    } else {
        // Only saConnected gives cssConnected; whatever else reaches this branch is stored as
        // disconnected. Bound is replaced in both cases.
        s->State = static_cast<uint8_t>(m.Action == A::saConnected ? TGridClientServerState::cssConnected
                                                                   : TGridClientServerState::cssDisconnected);
        s->Bound = m.Bound;
    }
}

// Appends without looking for the id first, so one creation message makes one record.
void TGridNetMsgClientDecoderModel::DecodeClientGroupCreate(const TGridMsgClientGroupCreate& m)
{
    auto g = std::make_unique<TGridNetGroupDesc>();
    g->CopyFrom2(m.Group);
    Model.Groups.push_back(std::move(g));
}

// A group that completes or aborts stays in the model with its final state, unlike a task, which
// DecodeClientTask removes.
void TGridNetMsgClientDecoderModel::DecodeClientGroup(const TGridMsgClientGroup& m)
{
    TGridNetGroupDesc* g = Model.GetGroup(m.Id);
    if (!g)
        return;
    using A = TGridMsgClientGroupAction;
    using S = TGridClientTaskGroupState;
    switch (m.Action) {
    case A::gaBindServers: g->BoundServers = m.BoundServers; break;
    case A::gaPriority: g->Priority = m.Priority; break;
    case A::gaResume: g->State = static_cast<uint8_t>(S::cgsRunning); break;
    case A::gaSuspend: g->State = static_cast<uint8_t>(S::cgsSuspended); break;
    case A::gaComplete: g->State = static_cast<uint8_t>(S::cgsCompleted); break;
    case A::gaAbort: g->State = static_cast<uint8_t>(S::cgsAborted); break;
    }
}

void TGridNetMsgClientDecoderModel::DecodeClientTaskCreate(const TGridMsgClientTaskCreate& m)
{
    TGridNetGroupDesc* g = Model.GetGroup(m.Task.GroupId);
    if (!g)
        return;
    auto t = std::make_unique<TGridNetTaskDesc>();
    t->CopyFrom2(m.Task);
    g->Tasks.push_back(std::move(t));
}

// A task is found through its group, so the pair of ids is what counts: group 1, task 2 and group
// 3, task 2 are different records.
void TGridNetMsgClientDecoderModel::DecodeClientTask(const TGridMsgClientTask& m)
{
    TGridNetGroupDesc* g = Model.GetGroup(m.GroupId);
    if (!g)
        return;
    TGridNetTaskDesc* t = g->GetTask(m.Id);
    if (!t)
        return;
    using A = TGridMsgClientTaskAction;
    using S = TGridClientTaskState;
    switch (m.Action) {
    case A::taBindServers: t->BoundServers = m.BoundServers; break;
    case A::taPriority: t->Priority = m.Priority; break;
    case A::taResume: t->State = static_cast<uint8_t>(S::ctsRunning); break;
    case A::taSuspend: t->State = static_cast<uint8_t>(S::ctsSuspended); break;
    // Both endings drop the task together with the items it owns, and t must not be used
    // afterwards. Later item messages for it find no task and change nothing.
    case A::taComplete:
    case A::taAbort: g->RemoveTask(m.Id); break;
    }
}

void TGridNetMsgClientDecoderModel::DecodeClientItemCreate(const TGridMsgClientItemCreate& m)
{
    TGridNetTaskDesc* t = Model.GetTask(m.Item.GroupId, m.Item.TaskId);
    if (!t)
        return;
    auto i = std::make_unique<TGridNetClientItemDesc>();
    i->CopyFrom(m.Item);
    t->Items.push_back(std::move(i));
    // Raised together with the insertion so that it can be read against ItemCountCompleted: five
    // creations and two completions give 5 and 2.
    ++t->ItemCountTotal;
}

void TGridNetMsgClientDecoderModel::DecodeClientItem(const TGridMsgClientItem& m)
{
    TGridNetGroupDesc* g = Model.GetGroup(m.GroupId);
    TGridNetTaskDesc* t = g ? g->GetTask(m.TaskId) : nullptr;
    // Each lookup gives null when the one above did, so a non-null item proves that g and t are
    // non-null too. The switch relies on this and tests only server.
    TGridNetClientItemDesc* i = t ? t->GetItem(m.Id) : nullptr;
    if (!i)
        return;
    using A = TGridMsgClientItemAction;
    using S = TGridClientTaskItemState;
    // May be null when the model does not hold that server. The item, task, group and client
    // records are still brought up to date then; only the server's figures are left out.
    TGridNetClientServerDesc* server = Model.GetServer(m.ServerId);
    switch (m.Action) {
    case A::iaFreeze: i->State = static_cast<uint8_t>(S::cisFrozen); break;
    case A::iaThaw: i->State = static_cast<uint8_t>(S::cisWaiting); break;
    // Service times and byte counts arrive as totals and are assigned, not added: a task at 2.0
    // that receives 2.5 ends at 2.5.
    case A::iaDispatch:
        i->State = static_cast<uint8_t>(S::cisDispatched);
        i->ServerId = m.ServerId;
        i->Dispatched = m.ItemTime;
        if (server) {
            server->BytesSent = m.ServerBytesSent;
            server->BytesReceived = m.ServerBytesReceived;
            server->LastTransaction = MsgTime;
        }
        t->ServiceTime = m.TaskServiceTime;
        t->LastDispatched = m.ItemTime;
        // In tasks and servers alike, Logs holds service time at index 0, CPU time at 1 and CPU
        // work at 2. Index 0 grows on dispatch for a task but on completion for a server.
        t->Logs[0].Add(m.TaskServiceTime);
        g->ServiceTime = m.GroupServiceTime;
        g->LastDispatched = m.ItemTime;
        g->Logs.Add(m.GroupServiceTime);
        Model.Client.ServiceTime = m.ClientServiceTime;
        Model.Client.LastDispatched = m.ItemTime;
        Model.Client.Logs.Add(m.ClientServiceTime);
        break;
    // Adds the item's own cost at every level: with a CPU time of 0.25, a task total of 1.0
    // becomes 1.25, and the group's, the client's and a known server's totals grow by the same
    // 0.25. The item's earlier state is not tested, so a completion must be applied once.
    case A::iaComplete:
        i->State = static_cast<uint8_t>(S::cisCompleted);
        i->WorkerId = m.WorkerId;
        i->Retired = m.ItemTime;
        i->CPUTime = m.ItemCPUTime;
        i->CPUWork = m.ItemCPUWork;
        if (server) {
            // Performance, service time and byte counts are the latest figures and replace the old
            // ones, while CPUTime, CPUWork and ItemCount accumulate.
            server->Performance = m.ItemPerformance;
            server->ServiceTime = m.ItemServiceTime;
            server->CPUTime += m.ItemCPUTime;
            server->CPUWork += m.ItemCPUWork;
            server->BytesSent = m.ServerBytesSent;
            server->BytesReceived = m.ServerBytesReceived;
            server->LastTransaction = MsgTime;
            server->Logs[0].Add(m.ItemServiceTime);
            server->Logs[1].Add(m.ItemCPUTime);
            server->Logs[2].Add(m.ItemCPUWork);
            ++server->ItemCount;
        }
        t->LastRetired = m.ItemTime;
        t->CPUTime += m.ItemCPUTime;
        t->CPUWork += m.ItemCPUWork;
        t->Logs[1].Add(m.ItemCPUTime);
        t->Logs[2].Add(m.ItemCPUWork);
        ++t->ItemCountCompleted;
        g->LastRetired = m.ItemTime;
        g->CPUTime += m.ItemCPUTime;
        g->CPUWork += m.ItemCPUWork;
        Model.Client.LastRetired = m.ItemTime;
        Model.Client.CPUTime += m.ItemCPUTime;
        Model.Client.CPUWork += m.ItemCPUWork;
        break;
    // An abort records when the item ended but adds no cost and does not raise ItemCountCompleted.
    // The server and client records stay as they were.
    case A::iaAbort:
        i->State = static_cast<uint8_t>(S::cisAborted);
        t->LastRetired = m.ItemTime;
        g->LastRetired = m.ItemTime;
        break;
    }
}

void TGridNetMsgClientDecoderModel::DecodeClientContextCreate(const TGridMsgClientContextCreate& m)
{
    auto c = std::make_unique<TGridNetClientContextDesc>();
    c->CopyFrom(m.Context);
    Model.Contexts.push_back(std::move(c));
}

// ---- the log ----

void TGridNetMsgClientDecoderLog::DecodeClient(const TGridMsgClient& m)
{
    AddEntry(m.Action == TGridMsgClientAction::caSuspended ? "Suspended" : "Resumed");
}

void TGridNetMsgClientDecoderLog::DecodeClientServerUpdate(const TGridMsgClientServerUpdate& m)
{
    AddEntry(NetFormat("Received %s, server %d: %s at %s %s", GridDatagramName(m.Id), m.Server.Id,
                       m.Server.Name.c_str(), NetAddressToStr(m.Peer).c_str(), m.Known ? "updated" : "registered"));
}

void TGridNetMsgClientDecoderLog::DecodeClientServer(const TGridMsgClientServer& m)
{
    // Indexed by the action's numeric value, so the order must follow that enum. The mask keeps
    // the index within 0 to 3; saOffline has a branch of its own and does not use the table.
    static const char* const words[] = {"suspended", "resumed", "disconnected", "connected"};
    if (m.Action == TGridMsgClientServerAction::saOffline)
        AddEntry(NetFormat("Received ServerOffline, server %d unregistered", m.Id));
    else
        AddEntry(NetFormat("Server %d %s", m.Id, words[static_cast<int>(m.Action) & 3]));
}

void TGridNetMsgClientDecoderLog::DecodeClientGroupCreate(const TGridMsgClientGroupCreate& m)
{
    AddEntry(NetFormat("Group %d created", m.Group.Id));
}

namespace {

// Ids 3 and 7 give "[3 7]", and an empty list gives "[]".
std::string IdsText(const std::vector<int32_t>& ids)
{
    std::string s = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        s += (i ? " " : "") + std::to_string(ids[i]);
    return s + "]";
}

// What a group or task message says after its name.
template <class A>
std::string WorkActionText(A action, double priority, const std::vector<int32_t>& ids)
{
    // Works on plain numbers so that one template serves both the group and the task enum. Both
    // must number their actions in this order, or the log would name the wrong change. A priority
    // of 1.5 reads "priority set to 1.50".
    switch (static_cast<int>(action)) {
    case 0: return "bound servers set to " + IdsText(ids);
    case 1: return NetFormat("priority set to %.2f", priority);
    case 2: return "resumed";
    case 3: return "suspended";
    case 4: return "completed";
    case 5: return "aborted";
    }
    return "changed";
}

}  // namespace

void TGridNetMsgClientDecoderLog::DecodeClientGroup(const TGridMsgClientGroup& m)
{
    // Group 4 with action code 2 becomes "Group 4 resumed".
    AddEntry(NetFormat("Group %d ", m.Id) + WorkActionText(m.Action, m.Priority, m.BoundServers));
}

void TGridNetMsgClientDecoderLog::DecodeClientTaskCreate(const TGridMsgClientTaskCreate& m)
{
    AddEntry(NetFormat("Task %d.%d created", m.Task.GroupId, m.Task.Id));
}

void TGridNetMsgClientDecoderLog::DecodeClientTask(const TGridMsgClientTask& m)
{
    AddEntry(NetFormat("Task %d.%d ", m.GroupId, m.Id) + WorkActionText(m.Action, m.Priority, m.BoundServers));
}

void TGridNetMsgClientDecoderLog::DecodeClientItemCreate(const TGridMsgClientItemCreate& m)
{
    AddEntry(NetFormat("Item %d.%d.%d created", m.Item.GroupId, m.Item.TaskId, m.Item.Id));
}

void TGridNetMsgClientDecoderLog::DecodeClientItem(const TGridMsgClientItem& m)
{
    static const char* const words[] = {"frozen", "thawed", "dispatched", "completed", "aborted"};
    const int a = static_cast<int>(m.Action);
    // The table follows the numeric order of the item actions. A value outside 0 to 4 is tested
    // before indexing and reads "changed".
    AddEntry(NetFormat("Item %d.%d.%d %s", m.GroupId, m.TaskId, m.Id, a >= 0 && a < 5 ? words[a] : "changed"));
}

void TGridNetMsgClientDecoderLog::DecodeClientContextCreate(const TGridMsgClientContextCreate& m)
{
    AddEntry(NetFormat("Context %d created", m.Context.Id));
}

void TGridNetMsgClientDecoderLog::DecodeClientContext(const TGridMsgClientContext& m)
{
    AddEntry(NetFormat("Context %d sent", m.Id));
}

}  // namespace vialtro
