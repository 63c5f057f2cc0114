#pragma once
// What client and server nodes share: the node with its users, its remote
// command service and its sessions; the session, which runs the queries of
// one console and answers each with one reply; the user with its login.
#include "grid/msg_sender.h"
#include "grid/query.h"
#include "grid/replies.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vialtro {

class TGridNet;

// The password field of the user list: "pbkdf2-sha256$ITER$SALT$HASH" with
// salt and hash in hex. A field of another form is a password in the clear.
std::string GridHashPassword(const std::string& password, int32_t iterations = 100000);
// Whether the given password matches the stored field; `plain` tells that
// the field held the password in the clear.
bool GridCheckPassword(const std::string& stored, const std::string& given, bool& plain);

// The fields of one user line: commas separate them, a field may be quoted
// with double quotes (a doubled one inside stands for one), and outside
// quotes blanks and control characters separate fields too.
std::vector<std::string> GridSplitUserLine(const std::string& line);
// A user line with the password's hash, quoting the name where it needs it.
// An empty password raises EGridException.
std::string GridUserLine(const std::string& name, const std::string& password, bool privileged,
                         int32_t iterations = 100000);

// A password of Length letters and digits from the system's random source
// (at least 16).
std::string GridRandomPassword(size_t length = 20);
// Makes the user list `path` (its folder too) with the one user given,
// privileged, the password stored as its hash; the file is readable by its
// owner only. An existing file is kept as it is and gives false; a file that
// cannot be made raises EGridException.
bool GridCreateUsersFile(const std::string& path, const std::string& name, const std::string& password);

class TGridNetUser {
public:
    explicit TGridNetUser(TGridNet& parent) : Parent(parent) {}
    virtual ~TGridNetUser() = default;

    TGridNet& Parent;
    std::string Name, Password;
    bool Privileged = false;
    bool LoggedIn = false;
    TGridNetUser* AsUser = nullptr;
    // Guards what the user owns against several sessions and node threads.
    std::recursive_mutex Lock;
};

class TGridNetSession {
public:
    TGridNetSession(TGridNet& parent, TNetTCPServerClient* connection);
    virtual ~TGridNetSession() = default;

    // Checks the command's permissions, then runs its handler.
    virtual void ExecuteCommand(TGridNetCommand& command);

    void Error(int32_t code);
    void Error(int32_t lineCol, int32_t lineIndex, int32_t code, const std::string& message);
    void ValidationError(int32_t argIndex, const std::string& message);
    bool ValidateArgCount(int32_t count);
    bool ValidateArgType(int32_t argIndex, TGridNetCommandArgTag tag);
    std::string GetHelpDir() const;
    // The user the handlers act for: the one the logged-in user masquerades
    // as, else the logged-in user.
    TGridNetUser* GetCurrentUser() const;

    void DoIdentity();
    void DoLogin();
    void DoLogout();
    void DoSessions();
    // Parses and runs every command of the query; the reply is the last
    // command's. A command that raises answers with failure 0 and its text.
    void ExecuteQuery(TGridQuery& query);
    void ExecuteScript(TGridNetCommandScript& script);
    // A remote session's loop: one query, one reply, until the connection ends.
    void Execute();
    std::unique_ptr<TGridNetReply> DoLocalQuery(const std::string& text, TGridNetQueryLitRawEvent rawLiterals = {});
    // Logs the user out.
    void Close();
    void Describe(TGridNetSessionDesc& d) const;

    TGridNet& Parent;
    int32_t Id = 0;
    bool Remote = false;
    TNetTCPServerClient* TCPOut = nullptr;
    TNetAddress Bound, Peer;
    TDateTime TimeEst = 0, TimeLast = 0;
    TGridNetUser* CurrentUser = nullptr;
    TGridNetCommand* Command = nullptr;
    std::unique_ptr<TGridNetReply> Reply;
    int32_t BytesSent = 0, BytesReceived = 0;

protected:
    // The port argument at `index` when the command has exactly index + 1
    // arguments, else `fallback`; failure 14 outside 0 to 65535.
    bool PortArgument(int32_t index, uint16_t fallback, uint16_t& port);
    // The connections of the node's remote sessions or of its visualisers,
    // with their byte counts when asked.
    void RemoteConnections(std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out, bool bytes);
    void VisualiserConnections(std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out, bool bytes);
    struct TServiceState {
        const char* Name;
        int32_t Protocol;
        bool Running;
        uint16_t Port;
    };
    // A services reply; each running connection service lists its
    // connections through `connections`.
    void ServicesReply(std::initializer_list<TServiceState> services,
                       const std::function<void(const std::string&, std::vector<std::unique_ptr<TGridNetConnectionDesc>>&)>& connections);
    // A text reply from the help folder by who is logged in: `none` before a
    // login; else the privileged and the plain texts, or the plain alone.
    void HelpReply(const char* none, const char* privileged, const char* plain);
    void AppendHelpFile(const char* file, std::vector<std::string>& lines);
    // Starts or stops the services every node has, "remote" and
    // "visualizer", and answers; false for another name.
    bool StartNodeService(const std::string& name, uint16_t port);
    bool StopNodeService(const std::string& name);
    virtual void ParseQuery(TGridQuery& query, TGridNetCommandScript& script) = 0;
    // Runs the handler of a command of the node's kind; false when there is
    // none.
    virtual bool HandleCommand(TGridNetCommand& command) = 0;
    void SendMessage(std::unique_ptr<TGridMsg> msg);

private:
    void ReceiveAndAnswer(TNetTCPConnection& connection);
};

class TGridNet {
public:
    explicit TGridNet(int32_t id);
    virtual ~TGridNet();
    TGridNet(const TGridNet&) = delete;
    TGridNet& operator=(const TGridNet&) = delete;

    virtual TGridNetUser* NewUser(const std::string& name, const std::string& password, bool privileged);
    // The node's side of the session handshake.
    virtual bool PerformHandshake(TNetTCPServerClient& connection);
    // A session of the node's kind for a connection, or local with none.
    virtual TGridNetSession* NewSession(TNetTCPServerClient* connection) = 0;
    // "GridNetClientSession" or "GridNetServerSession".
    virtual const char* SessionSignature() const = 0;
    // "Client 3", "Server 3".
    virtual std::string NodeName() const = 0;

    void LogMessage(const std::string& text);
    // Every service of the node binds to ip from now on (the remote
    // service, the visualiser's, and the scheduler's main and discovery
    // services); those running keep their address until restarted.
    virtual void SetBindAddress(int32_t ip);
    // Reads Users.txt of SystemDir; a file that cannot be read, or a line of
    // fewer than three fields, raises EGridException, keeping the users read
    // before it.
    void LoadUsers();
    // The first user of that name, compared without letter case.
    TGridNetUser* GetUser(const std::string& name);
    void GetUsers(std::vector<TGridNetUser*>& out);
    // The remote service on BindAddress, from port upward.
    void ServiceRemoteStart(uint16_t port);
    void ServiceRemoteStop();
    uint16_t RemotePort() const { return FRemotePort; }
    void CloseSession(TGridNetSession* session);
    // One remote connection already open on a descriptor, served on the
    // calling thread from its handshake to its end (as the remote service
    // serves each of its connections).
    void ServeSessionConnection(int fd);
    void SendMessage(std::unique_ptr<TGridMsg> msg);
    void SetMsgSender(TGridNetMsgSender* sender);
    int32_t SessionCount();

    TGridIdBroker IdBrokerSessions;
    TNetTCPServer* TCPServer = nullptr;
    std::recursive_mutex Critical;
    TThreadLog* LogMain = nullptr;
    TThreadLog* LogNet = nullptr;
    TGridNetMsgSender* MsgSender = nullptr;
    const int32_t Id;
    std::vector<std::unique_ptr<TGridNetUser>> Users;
    std::string SystemDir, UserDir;
    bool ServiceRemote = false;
    std::vector<std::unique_ptr<TGridNetSession>> Sessions;
    // Where the remote service binds: 127.0.0.1 unless a LAN grid is set up.
    int32_t BindAddress = NetLoopbackIP;
    // The largest query a console may send.
    int64_t MaxQuery = 64 << 20;
    // The largest user list read.
    static constexpr int64_t MaxUsersFile = 1 << 20;

protected:
    // Appends a new session and reports it (the common steps of NewSession).
    TGridNetSession* AddSession(std::unique_ptr<TGridNetSession> session);
    // Fills in and appends a user of the node's user class.
    TGridNetUser* AddUser(std::unique_ptr<TGridNetUser> user, const std::string& name, const std::string& password,
                          bool privileged);
    // Stops the remote service and closes every session; derived nodes call
    // it first in their destructors.
    void CloseAll();

private:
    void RemoteConnect(TNetTCPBase* b);
    void RemoteDisconnect(TNetTCPBase* b);
    static void RemoteExecute(TNetTCPBase* b);
    uint16_t FRemotePort = 0;
};

}  // namespace vialtro
