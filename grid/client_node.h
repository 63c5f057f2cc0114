#pragma once
// A client node: the node base around one client scheduler. Each user gets a
// task group and tasks; each task has a scratch folder where its results are
// assembled, and saved image files from which it can be started again.
#include "grid/client.h"
#include "grid/client_msg_sender.h"
#include "grid/client_replies.h"
#include "grid/node.h"

namespace vialtro {

class TGridNetClient;
class TGridNetClientUser;

class TGridNetClientTask {
public:
    explicit TGridNetClientTask(TGridNetClientUser& parent) : Parent(parent) {}
    virtual ~TGridNetClientTask() = default;
    // What rebuilds the task after a restart of the node; nothing here.
    virtual void Serialize(TNetStream&) {}
    virtual void Deserialize(TNetStream&) {}

    // "mmm dd yyyy hh-nn-ss (id)": the name of its folder and image files.
    std::string Stamp() const;
    std::string GetScratchDir() const;
    std::string GetResultsDir() const;
    TGridClientTaskItem* NewItem() { return Task->NewItem(); }
    void Abort() { Task->Abort(); }
    void Close() { Task->Close(); }
    void Resume() { Task->Resume(); }
    void Suspend() { Task->Suspend(); }
    void SaveImage();
    void SaveData();

    TGridNetClientUser& Parent;
    TGridClientTask* Task = nullptr;
    std::mutex ImageLock;
    // A completed task whose results could not be made keeps its scratch
    // folder and image files, so that it can be started again from them.
    bool KeepFiles = false;
};

class TGridNetClientUser : public TGridNetUser {
public:
    TGridNetClientUser(TGridNet& parent, TGridClient& client) : TGridNetUser(parent), Client(client) {}

    std::string GetDir() const;
    std::string GetScratchDir() const { return GetDir() + "Scratch/"; }
    std::string GetResultsDir() const { return GetDir() + "Results/"; }
    std::string GetImageDir() const { return GetDir() + "Images/"; }
    // Makes the user's group when it has none.
    void DoBeforeTaskCreation();
    // Makes the user's folders and the task's scratch folder; writes its data.
    void DoAfterTaskCreation(TGridNetClientTask& task);
    // Takes the wrapper and makes its scheduler task in the user's group.
    TGridNetClientTask* NewTask(std::unique_ptr<TGridNetClientTask> wrapper);
    TGridNetClientTask* GetTask(int32_t id);
    TGridNetClientTask* GetTask(int32_t id, TDateTime created);
    void GetTasks(std::vector<TGridNetClientTask*>& out);
    void RemoveTask(TGridNetClientTask* task);

    TGridClient& Client;
    TGridClientTaskGroup* Group = nullptr;
    std::vector<std::unique_ptr<TGridNetClientTask>> Tasks;
};

class TGridNetClientSession : public TGridNetSession {
public:
    TGridNetClientSession(TGridNetClient& parent, TNetTCPServerClient* connection);

    // The application's task commands; the base refuses with failure 2.
    virtual bool TaskValidate() { return true; }
    virtual TGridNetClientTask* TaskCreate();
    virtual TGridNetClientTask* TaskRestart(TNetStream& data, const std::string& frozenDir);

    // The user's saved images: every image file without a live task.
    void GetImages(std::vector<std::unique_ptr<TGridNetImageDesc>>& out);

    TGridClient& Client;

protected:
    void ParseQuery(TGridQuery& query, TGridNetCommandScript& script) override;
    bool HandleCommand(TGridNetCommand& command) override;
    TGridNetClient& Node();
    TGridNetClientUser& User();

private:
    void DoBroadcast();
    void DoServer(TGridNetCommand& command);
    void DoServers(TGridNetCommand& command);
    void DoGroup(TGridNetCommand& command);
    void DoTask(TGridNetCommand& command);
    void DoTaskCreate();
    void DoFiles(TGridNetCommand& command);
    void DoImages(TGridNetCommand& command);
    void DoMasq(TGridNetCommand& command);
    void DoUsers(TGridNetCommand& command);
    void DoServices();
    void DoServiceStart();
    void DoServiceStop();
    void DoServiceConnections();
    void WorkServers(const std::vector<TGridClientTask*>& tasks, TGridNetReplyWorkServers& reply);
    std::vector<int32_t> ServerIds(const TGridNetCommandArg& list);
};

class TGridNetClient : public TGridNet {
public:
    explicit TGridNetClient(int32_t id);
    ~TGridNetClient() override;
    void SetBindAddress(int32_t ip) override;

    TGridNetUser* NewUser(const std::string& name, const std::string& password, bool privileged) override;
    TGridNetSession* NewSession(TNetTCPServerClient* connection) override;
    const char* SessionSignature() const override { return "GridNetClientSession"; }
    std::string NodeName() const override { return "Client " + std::to_string(Id); }
    // The user whose group has that id; none when no user holds it.
    TGridNetClientUser* GetGroupUser(int32_t groupId);

    virtual void ServerRegister(TGridClientServer* s);
    virtual void ServerUnregister(TGridClientServer* s);
    virtual void ServerConnect(TGridClientServer* s);
    virtual void ServerDisconnect(TGridClientServer* s);
    virtual void ItemTerminate(TGridClientTaskItem* item);
    virtual void TaskInitialize(TGridClientTask* task);
    virtual void TaskTerminate(TGridClientTask* task);
    virtual void TaskGroupTerminate(TGridClientTaskGroup* group);
    // Moves a finished file from the task's scratch folder to the user's
    // results folder, replacing one of the same name. The name is bare.
    virtual void PublishFile(TGridNetClientTask& task, const std::string& fileName);

    TGridClient Client;
    TGridNetClientMsgSender* Sender = nullptr;
    std::function<TGridNetClientSession*(TGridNetClient&, TNetTCPServerClient*)> ClassSession;

private:
    void SelfItemTerminate(TGridClientTaskItem* item);
    void SelfTaskInitialize(TGridClientTask* task);
    void SelfTaskTerminate(TGridClientTask* task);
    void SelfTaskGroupTerminate(TGridClientTaskGroup* group);
};

}  // namespace vialtro
