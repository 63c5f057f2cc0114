#pragma once
// A server node: the node base around one work host, and the session that
// runs the server node's commands.
#include "grid/node.h"
#include "grid/server.h"
#include "grid/server_msg_sender.h"

namespace vialtro {

class TGridNetServer;

class TGridNetServerSession : public TGridNetSession {
public:
    TGridNetServerSession(TGridNetServer& parent, TNetTCPServerClient* connection);
    // The benchmark of the application's worker class; none here.
    virtual bool Benchmark();

    TGridServer& Server;

protected:
    void ParseQuery(TGridQuery& query, TGridNetCommandScript& script) override;
    bool HandleCommand(TGridNetCommand& command) override;

private:
    TGridNetServer& Node();
    void DoBroadcast();
    void DoClient(TGridNetCommand& command);
    void DoServiceStart();
    void DoServiceStop();
    void DoServiceConnections();
    void DoServices();
    void DoWorker(TGridNetCommand& command);
    // The connections of a service, false for one the node does not have.
    bool Connections(const std::string& name, std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out,
                     bool bytes);
};

class TGridNetServer : public TGridNet {
public:
    explicit TGridNetServer(int32_t id);
    ~TGridNetServer() override;

    TGridNetSession* NewSession(TNetTCPServerClient* connection) override;
    const char* SessionSignature() const override { return "GridNetServerSession"; }
    std::string NodeName() const override { return "Server " + std::to_string(Id); }
    void SetBindAddress(int32_t ip) override;

    // The host's events; the application's node fills them in.
    virtual void ServerCreateContext(TGridServerContext*) {}
    virtual void ServerDestroyContext(TGridServerContext*) {}
    virtual void ServerCreateWorker(TGridServerWorker*) {}
    virtual void ServerDestroyWorker(TGridServerWorker*) {}

    TGridServer Server;
    TGridNetServerMsgSender* Sender = nullptr;
    // Makes the node's sessions; the application may set its own class.
    std::function<TGridNetServerSession*(TGridNetServer&, TNetTCPServerClient*)> ClassSession;
};

}  // namespace vialtro
