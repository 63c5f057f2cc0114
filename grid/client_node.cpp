#include "grid/client_node.h"

#include "core/bare_file_name.h"
#include "core/date_time.h"
#include "grid/client_visualiser.h"
#include "grid/utils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vialtro {

namespace {

void SaveStream(TNetStream& s, const std::string& path)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw EGridException("Cannot create file \"" + path + "\"");
    f.write(reinterpret_cast<const char*>(s.Memory()), static_cast<std::streamsize>(s.DataSize()));
}

// A file read whole, at most `limit` bytes; false when it cannot be read or
// is larger.
bool LoadStream(const std::string& path, TNetStream& s, int64_t limit)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || static_cast<int64_t>(size) > limit)
        return false;
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::vector<char> bytes(static_cast<size_t>(size));
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    s.SetSize(0);
    if (!bytes.empty())
        s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.SetPosition(0);
    return true;
}

void RemoveTaskFiles(const std::string& scratch, const std::string& imageBase)
{
    std::error_code ec;
    if (fs::is_directory(scratch, ec)) {
        DeleteFolderFiles(scratch);
        fs::remove_all(scratch, ec);
    }
    fs::remove(imageBase + ".img", ec);
    fs::remove(imageBase + ".dat", ec);
}

constexpr int64_t MaxImageFile = 1 << 20;

}  // namespace

// ---- tasks and users ----

std::string TGridNetClientTask::Stamp() const { return FormatDatedName(Task->Id, Task->Times.Created); }
std::string TGridNetClientTask::GetScratchDir() const { return Parent.GetScratchDir() + Stamp() + "/"; }
std::string TGridNetClientTask::GetResultsDir() const { return Parent.GetResultsDir(); }

void TGridNetClientTask::SaveImage()
{
    std::lock_guard lock(ImageLock);
    TGridNetImageDesc d;
    d.TaskId = Task->Id;
    d.TaskCreated = Task->Times.Created;
    d.TaskClosed = Task->Closed;
    d.TaskItemCountCompleted = Task->ItemCountCompleted;
    d.TaskItemCountTotal = Task->ItemCountTotal;
    TNetStream s;
    d.Serialize(s);
    SaveStream(s, Parent.GetImageDir() + Stamp() + ".img");
}

void TGridNetClientTask::SaveData()
{
    TNetStream s;
    Serialize(s);
    SaveStream(s, Parent.GetImageDir() + Stamp() + ".dat");
}

std::string TGridNetClientUser::GetDir() const { return Parent.UserDir + Name + "/"; }

void TGridNetClientUser::DoBeforeTaskCreation()
{
    std::lock_guard lock(Lock);
    if (Group)
        return;
    Group = Client.NewTaskGroup();
    Group->Name = Name;
    Group->Data = this;
    auto* node = static_cast<TGridNetClient*>(&Parent);
    Group->OnTerminate = [node](TGridClientTaskGroup* g) { node->TaskGroupTerminate(g); };
    auto m = std::make_unique<TGridMsgClientGroupCreate>();
    m->Group.CopyFrom(*Group);
    Client.SendMessage(std::move(m));
    Group->Resume();
}

void TGridNetClientUser::DoAfterTaskCreation(TGridNetClientTask& task)
{
    for (const std::string& dir : {GetScratchDir(), GetResultsDir(), GetImageDir(), task.GetScratchDir()})
        fs::create_directories(dir);
    task.SaveData();
}

TGridNetClientTask* TGridNetClientUser::NewTask(std::unique_ptr<TGridNetClientTask> wrapper)
{
    std::lock_guard lock(Lock);
    if (!Group)
        throw EGridException("The user has no task group");
    wrapper->Task = Group->NewTask();
    wrapper->Task->Data = wrapper.get();
    Tasks.push_back(std::move(wrapper));
    return Tasks.back().get();
}

TGridNetClientTask* TGridNetClientUser::GetTask(int32_t id)
{
    std::lock_guard lock(Lock);
    for (auto& t : Tasks)
        if (t->Task->Id == id)
            return t.get();
    return nullptr;
}

TGridNetClientTask* TGridNetClientUser::GetTask(int32_t id, TDateTime created)
{
    std::lock_guard lock(Lock);
    for (auto& t : Tasks)
        if (t->Task->Id == id && t->Task->Times.Created == created)
            return t.get();
    return nullptr;
}

void TGridNetClientUser::GetTasks(std::vector<TGridNetClientTask*>& out)
{
    std::lock_guard lock(Lock);
    for (auto& t : Tasks)
        out.push_back(t.get());
}

void TGridNetClientUser::RemoveTask(TGridNetClientTask* task)
{
    std::lock_guard lock(Lock);
    auto it = std::find_if(Tasks.begin(), Tasks.end(), [task](const auto& t) { return t.get() == task; });
    if (it != Tasks.end())
        Tasks.erase(it);
}

// ---- the node ----

TGridNetClient::TGridNetClient(int32_t id) : TGridNet(id)
{
    Client.FOnServerRegister = [this](TGridClient*, TGridClientServer* s) { ServerRegister(s); };
    Client.FOnServerUnregister = [this](TGridClient*, TGridClientServer* s) { ServerUnregister(s); };
    Client.FOnServerConnect = [this](TGridClient*, TGridClientServer* s) { ServerConnect(s); };
    Client.FOnServerDisconnect = [this](TGridClient*, TGridClientServer* s) { ServerDisconnect(s); };
    Client.FOnItemTerminate = [this](TGridClientTaskItem* i) { SelfItemTerminate(i); };
    Client.FOnTaskInitialize = [this](TGridClientTask* t) { SelfTaskInitialize(t); };
    Client.FOnTaskTerminate = [this](TGridClientTask* t) { SelfTaskTerminate(t); };
    Sender = new TGridNetClientMsgSender(Client);
    SetMsgSender(Sender);
    Sender->SetLog(LogMain);
    Client.SetMsgSender(Sender);
    SystemDir = "Client " + std::to_string(id) + "/System/";
    UserDir = "Client " + std::to_string(id) + "/User/";
    ClassSession = [](TGridNetClient& node, TNetTCPServerClient* c) { return new TGridNetClientSession(node, c); };
}

void TGridNetClient::SetBindAddress(int32_t ip)
{
    TGridNet::SetBindAddress(ip);
    Client.BindAddress = ip;
}

TGridNetClient::~TGridNetClient()
{
    CloseAll();
    if (Client.Active)
        Client.Shutdown();
    Sender->ServiceRemoteStop();
    for (auto& u : Users) {
        auto& cu = static_cast<TGridNetClientUser&>(*u);
        std::lock_guard lock(cu.Lock);
        for (auto& t : cu.Tasks)
            t->Task->Release();
        cu.Tasks.clear();
    }
}

TGridNetUser* TGridNetClient::NewUser(const std::string& name, const std::string& password, bool privileged)
{
    return AddUser(std::make_unique<TGridNetClientUser>(*this, Client), name, password, privileged);
}

TGridNetSession* TGridNetClient::NewSession(TNetTCPServerClient* connection)
{
    return AddSession(std::unique_ptr<TGridNetSession>(ClassSession(*this, connection)));
}

TGridNetClientUser* TGridNetClient::GetGroupUser(int32_t groupId)
{
    std::lock_guard lock(Critical);
    for (auto& u : Users) {
        auto* cu = static_cast<TGridNetClientUser*>(u.get());
        std::lock_guard l(cu->Lock);
        if (cu->Group && cu->Group->Id == groupId)
            return cu;
    }
    return nullptr;
}

void TGridNetClient::ServerRegister(TGridClientServer* s) { LogMessage("Server " + s->ToString() + " registered"); }
void TGridNetClient::ServerUnregister(TGridClientServer* s) { LogMessage("Server " + s->ToString() + " unregistered"); }
void TGridNetClient::ServerConnect(TGridClientServer* s) { LogMessage("Server " + s->ToString() + " connected"); }
void TGridNetClient::ServerDisconnect(TGridClientServer* s) { LogMessage("Server " + s->ToString() + " disconnected"); }

void TGridNetClient::ItemTerminate(TGridClientTaskItem* item)
{
    const bool done = item->GetState() == TGridClientTaskItemState::cisCompleted;
    LogMessage(NetFormat("Task %s, item %s %s", item->Parent->ToString().c_str(), item->ToString().c_str(),
                         done ? "completed" : "aborted"));
}

void TGridNetClient::TaskInitialize(TGridClientTask* task) { LogMessage("Task " + task->ToString() + " started"); }

void TGridNetClient::TaskTerminate(TGridClientTask* task)
{
    LogMessage("Task " + task->ToString() +
               (task->GetState() == TGridClientTaskState::ctsCompleted ? " completed" : " aborted"));
}

void TGridNetClient::TaskGroupTerminate(TGridClientTaskGroup* group)
{
    LogMessage("Taskgroup " + group->ToString() + " completed");
    if (auto* u = static_cast<TGridNetClientUser*>(group->Data)) {
        std::lock_guard lock(u->Lock);
        if (u->Group == group)
            u->Group = nullptr;
    }
}

void TGridNetClient::PublishFile(TGridNetClientTask& task, const std::string& fileName)
{
    if (!IsBareFileName(fileName))
        throw EGridException("Not a bare file name: " + fileName);
    const std::string from = task.GetScratchDir() + fileName, to = task.GetResultsDir() + fileName;
    std::error_code ec;
    fs::remove(to, ec);
    fs::rename(from, to, ec);
    LogMessage("Task " + task.Task->ToString() + " results published");
}

void TGridNetClient::SelfItemTerminate(TGridClientTaskItem* item)
{
    ItemTerminate(item);
    if (item->GetState() != TGridClientTaskItemState::cisCompleted)
        return;
    if (auto* w = static_cast<TGridNetClientTask*>(item->Parent->Data)) {
        try {
            w->SaveImage();
        } catch (const std::exception& e) {
            LogMessage(std::string("Task image not saved: ") + e.what());
        }
    }
}

void TGridNetClient::SelfTaskInitialize(TGridClientTask* task)
{
    // The wrapper holds the task until it terminates.
    task->AddRef();
    TaskInitialize(task);
}

void TGridNetClient::SelfTaskTerminate(TGridClientTask* task)
{
    TaskTerminate(task);
    auto* w = static_cast<TGridNetClientTask*>(task->Data);
    if (!w)
        return;
    if (task->GetState() == TGridClientTaskState::ctsCompleted && !w->KeepFiles)
        RemoveTaskFiles(w->GetScratchDir(), w->Parent.GetImageDir() + w->Stamp());
    task->Data = nullptr;
    w->Parent.RemoveTask(w);
    task->Release();
}

// ---- the session ----

TGridNetClientSession::TGridNetClientSession(TGridNetClient& parent, TNetTCPServerClient* connection)
    : TGridNetSession(parent, connection), Client(parent.Client)
{
}

TGridNetClient& TGridNetClientSession::Node() { return static_cast<TGridNetClient&>(Parent); }
TGridNetClientUser& TGridNetClientSession::User() { return static_cast<TGridNetClientUser&>(*GetCurrentUser()); }

void TGridNetClientSession::ParseQuery(TGridQuery& query, TGridNetCommandScript& script)
{
    script.Parser = &query.ParserClient;
    script.Parse();
}

TGridNetClientTask* TGridNetClientSession::TaskCreate()
{
    Error(2);
    return nullptr;
}

TGridNetClientTask* TGridNetClientSession::TaskRestart(TNetStream&, const std::string&)
{
    Error(2);
    return nullptr;
}

std::vector<int32_t> TGridNetClientSession::ServerIds(const TGridNetCommandArg& list)
{
    std::vector<int32_t> ids;
    if (!list.AsRaw)
        return ids;
    TNetStream& s = *list.AsRaw;
    s.SetPosition(0);
    for (int64_t n = s.DataSize() / 4; n > 0; --n)
        ids.push_back(s.ReadInteger());
    return ids;
}

void TGridNetClientSession::DoBroadcast()
{
    if (!Client.ServiceBroadcast)
        return Error(9);
    uint16_t port;
    if (!PortArgument(0, 6001, port))
        return;
    Client.BroadcastServerQuery(port);
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetClientSession::DoServer(TGridNetCommand& command)
{
    TGridClientServer* s = Client.UserGetServer(command.Args[0].AsInteger);
    if (!s)
        return Error(21);
    TRef<TGridClientServer> hold(s);
    s->Release();
    switch (command.Id) {
    case cmServerConnect: s->Connect(); break;
    case cmServerDisconnect: s->Disconnect(); break;
    case cmServerResume: s->Resume(); break;
    case cmServerSuspend: s->Suspend(); break;
    default: {
        auto r = std::make_unique<TGridNetReplyClientServerQuery>();
        r->Body.CopyFrom(*s);
        Reply = std::move(r);
        return;
    }
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetClientSession::DoServers(TGridNetCommand& command)
{
    std::vector<TGridClientServer*> servers;
    Client.GetServers(servers);
    if (command.Id == cmServersBind) {
        std::vector<int32_t> old;
        Client.GetBoundServers(old);
        for (int32_t id : old)
            Client.UnbindServer(id);
        for (int32_t id : ServerIds(command.Args[0]))
            Client.BindServer(id);
        Reply = std::make_unique<TGridNetReplySuccess>();
        return;
    }
    if (command.Id == cmServers) {
        auto r = std::make_unique<TGridNetReplyServers>();
        for (TGridClientServer* s : servers) {
            r->List.push_back(std::make_unique<TGridNetClientServerDesc>());
            r->List.back()->CopyFrom(*s);
        }
        Reply = std::move(r);
        return;
    }
    auto r = std::make_unique<TGridNetReplyWorkServers>();
    for (TGridClientServer* s : servers) {
        auto d = std::make_unique<TGridNetClientServerDesc>();
        d->CopyFrom(*s);
        if (d->ItemCount > 0)
            r->WorkServers.push_back(std::move(d));
    }
    Client.GetBoundServers(r->BoundServers);
    Reply = std::move(r);
}

void TGridNetClientSession::WorkServers(const std::vector<TGridClientTask*>& tasks, TGridNetReplyWorkServers& reply)
{
    std::vector<TGridClientServer*> servers;
    Client.GetServers(servers);
    for (TGridClientTask* t : tasks) {
        std::vector<TGridClientTaskItem*> items;
        t->GetItems(items);
        for (TGridClientTaskItem* i : items) {
            if (i->GetState() == TGridClientTaskItemState::cisCompleted) {
                auto& list = reply.WorkServers;
                auto it = std::find_if(list.begin(), list.end(), [i](const auto& d) { return d->Id == i->ServerId; });
                if (it == list.end()) {
                    auto d = std::make_unique<TGridNetClientServerDesc>();
                    d->Id = i->ServerId;
                    for (TGridClientServer* s : servers)
                        if (s->Id == i->ServerId) {
                            d->CopyFrom(*s);
                            d->Known = true;
                            d->ItemCount = 0;
                            d->CPUTime = d->CPUWork = 0;
                        }
                    auto at = std::upper_bound(list.begin(), list.end(), d->Id,
                                               [](int32_t id, const auto& e) { return id < e->Id; });
                    it = list.insert(at, std::move(d));
                }
                ++(*it)->ItemCount;
                (*it)->CPUTime += i->CPUTime;
                (*it)->CPUWork += i->CPUWork;
            }
            i->Release();
        }
    }
}

void TGridNetClientSession::DoGroup(TGridNetCommand& command)
{
    if (command.Id == cmGroups) {
        auto r = std::make_unique<TGridNetReplyGroups>();
        std::vector<TGridClientTaskGroup*> groups;
        Client.GetTaskGroups(groups);
        for (TGridClientTaskGroup* g : groups) {
            r->List.push_back(std::make_unique<TGridNetGroupDesc>());
            r->List.back()->CopyFrom(*g);
        }
        Reply = std::move(r);
        return;
    }
    const int32_t id = command.Args[0].AsInteger;
    if (command.Id == cmGroupTasks || command.Id == cmGroupServersBind || command.Id == cmGroupServersQuery) {
        TGridNetClientUser* u = Node().GetGroupUser(id);
        if (!u)
            return Error(29);
        std::vector<TGridNetClientTask*> tasks;
        u->GetTasks(tasks);
        if (command.Id == cmGroupTasks) {
            auto r = std::make_unique<TGridNetReplyTasks>();
            for (TGridNetClientTask* t : tasks) {
                r->List.push_back(std::make_unique<TGridNetTaskDesc>());
                r->List.back()->CopyFrom(*t->Task);
            }
            Reply = std::move(r);
        } else if (command.Id == cmGroupServersBind) {
            std::lock_guard lock(u->Lock);
            if (!u->Group)
                return Error(29);
            std::vector<int32_t> old;
            u->Group->GetBoundServers(old);
            for (int32_t s : old)
                u->Group->UnbindServer(s);
            auto m = std::make_unique<TGridMsgClientGroup>();
            m->Action = TGridMsgClientGroupAction::gaBindServers;
            m->Id = id;
            m->BoundServers = ServerIds(command.Args[1]);
            for (int32_t s : m->BoundServers)
                u->Group->BindServer(s);
            Client.SendMessage(std::move(m));
            Reply = std::make_unique<TGridNetReplySuccess>();
        } else {
            auto r = std::make_unique<TGridNetReplyWorkServers>();
            std::vector<TGridClientTask*> ts;
            for (TGridNetClientTask* t : tasks)
                ts.push_back(t->Task);
            WorkServers(ts, *r);
            std::lock_guard lock(u->Lock);
            if (u->Group)
                u->Group->GetBoundServers(r->BoundServers);
            Reply = std::move(r);
        }
        return;
    }
    TGridClientTaskGroup* g = Client.UserGetTaskGroup(id);
    if (!g)
        return Error(29);
    TRef<TGridClientTaskGroup> hold(g);
    g->Release();
    switch (command.Id) {
    case cmGroupAbort: g->Abort(); break;
    case cmGroupResume: g->Resume(); break;
    case cmGroupSuspend: g->Suspend(); break;
    case cmGroupPriority:
        if (!(command.Args[1].AsReal > 0))
            return Error(7);
        g->SetPriority(command.Args[1].AsReal);
        break;
    default: {
        auto r = std::make_unique<TGridNetReplyGroupQuery>();
        r->Body.CopyFrom(*g);
        Reply = std::move(r);
        return;
    }
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetClientSession::DoTaskCreate()
{
    if (!TaskValidate())
        return;
    User().DoBeforeTaskCreation();
    TGridNetClientTask* t = TaskCreate();
    if (!t)
        return;
    User().DoAfterTaskCreation(*t);
    auto r = std::make_unique<TGridNetReplyTaskCreate>();
    r->Id = t->Task->Id;
    Reply = std::move(r);
}

void TGridNetClientSession::DoTask(TGridNetCommand& command)
{
    TGridNetClientUser& u = User();
    if (command.Id == cmTasks) {
        auto r = std::make_unique<TGridNetReplyTasks>();
        std::vector<TGridNetClientTask*> tasks;
        u.GetTasks(tasks);
        for (TGridNetClientTask* t : tasks) {
            r->List.push_back(std::make_unique<TGridNetTaskDesc>());
            r->List.back()->CopyFrom(*t->Task);
        }
        Reply = std::move(r);
        return;
    }
    // The user's lock keeps the task from leaving while it is worked on.
    std::lock_guard lock(u.Lock);
    TGridNetClientTask* w = u.GetTask(command.Args[0].AsInteger);
    if (!w)
        return Error(18);
    TRef<TGridClientTask> hold(w->Task);
    TGridClientTask& t = *w->Task;
    switch (command.Id) {
    case cmTaskAbort: t.Abort(); break;
    case cmTaskResume: t.Resume(); break;
    case cmTaskSuspend: t.Suspend(); break;
    case cmTaskFreeze: return Error(2);
    case cmTaskPriority:
        if (!(command.Args[1].AsReal > 0))
            return Error(7);
        t.SetPriority(command.Args[1].AsReal);
        break;
    case cmTaskQuery: {
        auto r = std::make_unique<TGridNetReplyTaskQuery>();
        r->Body.CopyFrom(t);
        Reply = std::move(r);
        return;
    }
    case cmTaskItems: {
        auto r = std::make_unique<TGridNetReplyTaskItems>();
        std::vector<TGridClientTaskItem*> items;
        t.GetItems(items);
        for (TGridClientTaskItem* i : items) {
            r->List.push_back(std::make_unique<TGridNetClientItemDesc>());
            r->List.back()->CopyFrom(*i);
            i->Release();
        }
        Reply = std::move(r);
        return;
    }
    case cmTaskServersBind: {
        std::vector<int32_t> old;
        t.GetBoundServers(old);
        for (int32_t s : old)
            t.UnbindServer(s);
        auto m = std::make_unique<TGridMsgClientTask>();
        m->Action = TGridMsgClientTaskAction::taBindServers;
        m->Id = t.Id;
        m->GroupId = t.Parent->Id;
        m->BoundServers = ServerIds(command.Args[1]);
        for (int32_t s : m->BoundServers)
            t.BindServer(s);
        Client.SendMessage(std::move(m));
        break;
    }
    default: {
        auto r = std::make_unique<TGridNetReplyWorkServers>();
        WorkServers({&t}, *r);
        t.GetBoundServers(r->BoundServers);
        Reply = std::move(r);
        return;
    }
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetClientSession::DoFiles(TGridNetCommand& command)
{
    const std::string dir = User().GetResultsDir();
    std::error_code ec;
    if (command.Id == cmFiles) {
        auto r = std::make_unique<TGridNetReplyFiles>();
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            auto d = std::make_unique<TGridNetFileDesc>();
            d->Name = it->path().filename().string();
            d->Size = static_cast<int64_t>(it->file_size(ec));
            const auto t = fs::last_write_time(it->path(), ec);
            // The file clock measured from now onto the local date-time.
            const double ago = std::chrono::duration<double>(fs::file_time_type::clock::now() - t).count();
            d->Time = DateTimeNow() - ago / 86400.0;
            r->List.push_back(std::move(d));
        }
        Reply = std::move(r);
        return;
    }
    const std::string& name = command.Args[0].AsString;
    // A name from the console becomes part of a path: bare names only.
    if (!IsBareFileName(name) || !fs::is_regular_file(dir + name, ec))
        return Error(19);
    if (command.Id == cmFileDelete) {
        fs::remove(dir + name, ec);
        Reply = std::make_unique<TGridNetReplySuccess>();
        return;
    }
    auto r = std::make_unique<TGridNetReplyFileGet>();
    r->FileName = name;
    r->FileData = std::make_unique<TNetStream>();
    if (!LoadStream(dir + name, *r->FileData, Parent.MaxQuery * 4))
        return Error(19);
    Reply = std::move(r);
}

void TGridNetClientSession::GetImages(std::vector<std::unique_ptr<TGridNetImageDesc>>& out)
{
    TGridNetClientUser& u = User();
    std::error_code ec;
    for (fs::directory_iterator it(u.GetImageDir(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".img")
            continue;
        TNetStream s;
        if (!LoadStream(it->path().string(), s, MaxImageFile))
            continue;
        auto d = std::make_unique<TGridNetImageDesc>();
        try {
            d->Deserialize(s);
        } catch (const EStreamError&) {
            continue;  // a damaged image is not listed
        }
        // A creation time no calendar date has names no task folder.
        if (!std::isfinite(d->TaskCreated) || d->TaskCreated < -693593 || d->TaskCreated > 2958466)
            continue;
        if (!u.GetTask(d->TaskId, d->TaskCreated))
            out.push_back(std::move(d));
    }
}

void TGridNetClientSession::DoImages(TGridNetCommand& command)
{
    std::vector<std::unique_ptr<TGridNetImageDesc>> images;
    GetImages(images);
    if (command.Id == cmImages) {
        auto r = std::make_unique<TGridNetReplyImages>();
        r->List = std::move(images);
        Reply = std::move(r);
        return;
    }
    const int32_t index = command.Args[0].AsInteger;
    if (index < 0 || index >= static_cast<int32_t>(images.size()))
        return Error(27);
    TGridNetClientUser& u = User();
    const TGridNetImageDesc& image = *images[static_cast<size_t>(index)];
    const std::string stamp = FormatDatedName(image.TaskId, image.TaskCreated);
    const std::string frozen = u.GetScratchDir() + stamp + "/";
    if (command.Id == cmImageDelete) {
        RemoveTaskFiles(frozen, u.GetImageDir() + stamp);
        Reply = std::make_unique<TGridNetReplySuccess>();
        return;
    }
    u.DoBeforeTaskCreation();
    TNetStream data;
    // The data record holds what the task was created from, as large as the
    // queries that brought it.
    LoadStream(u.GetImageDir() + stamp + ".dat", data, 2 * Parent.MaxQuery + MaxImageFile);
    TGridNetClientTask* t = TaskRestart(data, frozen);
    if (!t)
        return;
    // The old scratch folder becomes the new one's; the copy makes the
    // folder itself.
    std::error_code ec;
    if (fs::is_directory(frozen, ec))
        CopyFolder(frozen, t->GetScratchDir());
    else
        fs::create_directories(t->GetScratchDir());
    t->SaveData();
    Reply = std::make_unique<TGridNetReplySuccess>();
    // A task that had every item done before it stopped has nothing left to
    // dispatch: it completes now that its results are in its folder.
    TGridClientTask* task = t->Task;
    if (task->Closed && task->Items.Count() == 0 && task->ItemCountTotal > 0)
        task->CheckCompletion();
}

void TGridNetClientSession::DoMasq(TGridNetCommand& command)
{
    std::lock_guard lock(Parent.Critical);
    auto r = std::make_unique<TGridNetReplyIdentityState>();
    if (command.Id == cmMasq) {
        TGridNetUser* other = Parent.GetUser(command.Args[0].AsString);
        if (!other)
            return Error(23);
        if (other->Privileged)
            return Error(26);
        CurrentUser->AsUser = other;
        r->MasqName = other->Name;
    } else {
        if (!CurrentUser->AsUser)
            return Error(25);
        CurrentUser->AsUser = nullptr;
    }
    r->UserName = CurrentUser->Name;
    Reply = std::move(r);
}

void TGridNetClientSession::DoUsers(TGridNetCommand& command)
{
    if (command.Id == cmUserQuery)
        return Error(Parent.GetUser(command.Args[0].AsString) ? 2 : 23);
    auto r = std::make_unique<TGridNetReplyUsers>();
    std::vector<TGridNetUser*> users;
    Parent.GetUsers(users);
    for (TGridNetUser* u : users) {
        auto& cu = static_cast<TGridNetClientUser&>(*u);
        auto d = std::make_unique<TGridNetUserDesc>();
        d->Name = cu.Name;
        d->LoggedIn = cu.LoggedIn;
        std::lock_guard lock(cu.Lock);
        if (cu.Group) {
            d->Group = true;
            d->GroupId = cu.Group->Id;
            d->GroupState = static_cast<uint8_t>(cu.Group->GetState());
            d->GroupPriority = cu.Group->Priority;
            d->GroupIndex = cu.Group->Index;
        }
        r->List.push_back(std::move(d));
    }
    Reply = std::move(r);
}

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

void TGridNetClientSession::DoServices()
{
    ServicesReply({{"broadcast", 1, Client.ServiceBroadcast, Client.BroadcastPort()},
                   {"remote", 0, Parent.ServiceRemote, Parent.RemotePort()},
                   {"visualizer", 0, Node().Sender->ServiceRemote, Node().Sender->RemotePort()}},
                  [this](const std::string& name, std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out) {
                      if (name == "remote")
                          RemoteConnections(out, false);
                      else
                          VisualiserConnections(out, false);
                  });
}

void TGridNetClientSession::DoServiceStart()
{
    const std::string name = Lower(Command->Args[0].AsString);
    const uint16_t fallback = name == "broadcast" ? 6000 : name == "remote" ? 80 : 85;
    uint16_t port;
    if (!PortArgument(1, fallback, port))
        return;
    if (name == "broadcast") {
        if (Client.ServiceBroadcast)
            return Error(8);
        Client.ServiceBroadcastStart(port);
    } else {
        if (!StartNodeService(name, port))
            Error(10);
        return;
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetClientSession::DoServiceStop()
{
    const std::string name = Lower(Command->Args[0].AsString);
    if (name == "broadcast") {
        if (!Client.ServiceBroadcast)
            return Error(9);
        Client.ServiceBroadcastStop();
    } else {
        if (!StopNodeService(name))
            Error(10);
        return;
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
}

void TGridNetClientSession::DoServiceConnections()
{
    const std::string name = Lower(Command->Args[0].AsString);
    if (name == "broadcast")
        return Error(11);
    if (name != "remote" && name != "visualizer")
        return Error(10);
    auto r = std::make_unique<TGridNetReplyConnections>();
    if (name == "remote")
        RemoteConnections(r->Connections, true);
    else
        VisualiserConnections(r->Connections, true);
    Reply = std::move(r);
}

bool TGridNetClientSession::HandleCommand(TGridNetCommand& command)
{
    switch (command.Id) {
    case cmQuery: {
        auto r = std::make_unique<TGridNetReplyClientQuery>();
        r->Body.CopyFrom(Client);
        Reply = std::move(r);
        return true;
    }
    case cmSuspend: Client.Suspend(); break;
    case cmResume: Client.Resume(); break;
    case cmShutdown: Client.Shutdown(); break;
    case cmServices: DoServices(); return true;
    case cmServiceConnections: DoServiceConnections(); return true;
    case cmServiceStart: DoServiceStart(); return true;
    case cmServiceStop: DoServiceStop(); return true;
    case cmBroadcast: DoBroadcast(); return true;
    case cmServerConnect:
    case cmServerDisconnect:
    case cmServerResume:
    case cmServerSuspend:
    case cmServerQuery: DoServer(command); return true;
    case cmServers:
    case cmServersBind:
    case cmServersQuery: DoServers(command); return true;
    case cmGroups:
    case cmGroupAbort:
    case cmGroupResume:
    case cmGroupSuspend:
    case cmGroupPriority:
    case cmGroupQuery:
    case cmGroupTasks:
    case cmGroupServersBind:
    case cmGroupServersQuery: DoGroup(command); return true;
    case cmTaskCreate: DoTaskCreate(); return true;
    case cmTasks:
    case cmTaskAbort:
    case cmTaskResume:
    case cmTaskSuspend:
    case cmTaskFreeze:
    case cmTaskPriority:
    case cmTaskQuery:
    case cmTaskItems:
    case cmTaskServersBind:
    case cmTaskServersQuery: DoTask(command); return true;
    case cmTaskHelp: {
        auto r = std::make_unique<TGridNetReplyText>();
        r->Strings = {"Task help:", ""};
        AppendHelpFile("HelpClientTask.txt", r->Strings);
        Reply = std::move(r);
        return true;
    }
    case cmHelp: HelpReply("HelpClient.txt", "HelpClientP.txt", "HelpClientNP.txt"); return true;
    case cmFiles:
    case cmFileGet:
    case cmFileDelete: DoFiles(command); return true;
    case cmImages:
    case cmImageDelete:
    case cmImageRestart: DoImages(command); return true;
    case cmMasq:
    case cmUnmasq: DoMasq(command); return true;
    case cmUsers:
    case cmUserQuery: DoUsers(command); return true;
    default: return false;
    }
    Reply = std::make_unique<TGridNetReplySuccess>();
    return true;
}

}  // namespace vialtro
