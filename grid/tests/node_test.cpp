#include "grid/server_node.h"
#include "grid/session_receiver.h"
#include "grid_session_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace vialtro;
using vialtro::gridtest::Ask;

namespace {

// A node folder of its own under the system's temporary folder.
struct TFolder {
    explicit TFolder(const std::string& users)
    {
        static int n = 0;
        Path = std::filesystem::temp_directory_path() /
               ("vialtro-grid-node-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(Path / "Help");
        std::ofstream(Path / "Users.txt", std::ios::binary) << users;
        for (const char* f : {"HelpServer.txt", "HelpServerP.txt", "HelpServerNP.txt"})
            std::ofstream(Path / "Help" / f, std::ios::binary) << f << "\r\n";
    }
    ~TFolder() { std::filesystem::remove_all(Path); }
    std::string Dir() const { return Path.string() + "/"; }
    std::filesystem::path Path;
};

std::string UsersFile()
{
    return "anna, " + GridHashPassword("s3cret", 1000) + ", 1\r\n" + "bob," + GridHashPassword("pw", 1000) +
           ",0\r\n" + "\"carl\",\"" + GridHashPassword("x y", 1000) + "\",yes\r\n";
}

struct TServerNode {
    TServerNode() : Folder(UsersFile()), Node(3)
    {
        Node.SystemDir = Folder.Dir();
        Node.LoadUsers();
        Node.ServiceRemoteStart(0);
    }
    TNetAddress At() const { return {NetLoopbackIP, Node.RemotePort()}; }
    TFolder Folder;
    TGridNetServer Node;
};

class TWindow : public TGridNetMsgListener {
public:
    void Deliver(TGridNetMsgEntry* entry) override
    {
        if (auto* q = dynamic_cast<TGridMsgSessionQuery*>(entry->Content.get()))
            for (const auto& line : q->QueryText)
                Lines.push_back(line);
        entry->Release();
    }
    std::vector<std::string> Lines;
};

}  // namespace

TEST(GridUsers, LinesSplitAsCommaTextAndOnlyExactlyOneIsPrivileged)
{
    struct {
        const char* Line;
        std::vector<std::string> Fields;
    } const cases[] = {
        {"anna,pw,1", {"anna", "pw", "1"}},
        {"  anna ,  pw  , 1  ", {"anna", "pw", "1"}},
        {"\"an na\",\"p\"\"w\",0,extra", {"an na", "p\"w", "0", "extra"}},
        {"anna pw 1", {"anna", "pw", "1"}},
        {"anna,,1", {"anna", "", "1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridSplitUserLine(c.Line), c.Fields) << c.Line;

    TFolder folder(UsersFile() + "dora,pw\r\nerik,pw,1\r\n");
    TGridNetServer node(1);
    node.SystemDir = folder.Dir();
    EXPECT_THROW(node.LoadUsers(), EGridException);
    // The users before the short line stay; the ones after it are not read.
    ASSERT_EQ(node.Users.size(), 3u);
    EXPECT_TRUE(node.GetUser("ANNA")->Privileged);
    EXPECT_FALSE(node.GetUser("bob")->Privileged);
    EXPECT_FALSE(node.GetUser("Carl")->Privileged);
    EXPECT_EQ(node.GetUser("erik"), nullptr);

    bool plain = false;
    EXPECT_TRUE(GridCheckPassword(node.GetUser("carl")->Password, "x y", plain));
    EXPECT_FALSE(plain);
    EXPECT_FALSE(GridCheckPassword(node.GetUser("anna")->Password, "S3CRET", plain));
    EXPECT_TRUE(GridCheckPassword("clear", "clear", plain));
    EXPECT_TRUE(plain);
    EXPECT_FALSE(GridCheckPassword("pbkdf2-sha256$1000$zz$00", "x", plain));

    TFolder cleartext("frank,open,1\r\n");
    TGridNetServer other(2);
    other.SystemDir = cleartext.Dir();
    other.LoadUsers();
    bool warned = false;
    for (int32_t i = 0; i < other.LogMain->Count(); ++i) {
        const std::string& t = other.LogMain->GetEntry(i)->Text;
        warned |= t.find("frank") != std::string::npos && t.find("open") == std::string::npos;
    }
    EXPECT_TRUE(warned);

    // The line the password tool prints reads back as the same user.
    const std::string line = GridUserLine("Eve \"E\", Smith", "a b", true, 1000);
    const auto fields = GridSplitUserLine(line);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], "Eve \"E\", Smith");
    EXPECT_TRUE(GridCheckPassword(fields[1], "a b", plain));
    EXPECT_EQ(fields[2], "1");

    TGridNetServer missing(4);
    missing.SystemDir = "/nonexistent/";
    EXPECT_THROW(missing.LoadUsers(), EGridException);
}

// The password tool and the user-list line it prints never hash an empty
// or blank password (a single blank was taken): a user with one could be
// logged in by anyone knowing the name. Nor do they make a user of an
// empty or blank name.
TEST(GridPasswordTool, RefusesABlankPasswordAndAnEmptyName)
{
    for (const char* password : {"", " ", " \t "})
        EXPECT_THROW(GridUserLine("anna", password, true, 1000), EGridException) << '"' << password << '"';
    for (const char* name : {"", " "})
        EXPECT_THROW(GridUserLine(name, "s3cret", true, 1000), EGridException) << '"' << name << '"';
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("vialtro-empty-pw-" + std::to_string(::getpid())))
                                .string();
    EXPECT_THROW(GridCreateUsersFile(dir + "/Users.txt", "anna", ""), EGridException);
    EXPECT_FALSE(std::filesystem::exists(dir + "/Users.txt"));
    std::filesystem::remove_all(dir);
#ifdef VIALTRO_GRID_PASSWD
    struct TCase {
        const char* Input;
        const char* Name;
        int Status;
        const char* Said;
    };
    for (const TCase& c : {TCase{"\n", "anna", 1, "password"}, TCase{"\r\n", "anna", 1, "password"},
                           TCase{"", "anna", 1, "password"}, TCase{" \n", "anna", 1, "password"},
                           TCase{"\t \r\n", "anna", 1, "password"}, TCase{"s3cret\n", "", 1, "name"},
                           TCase{"s3cret\n", " ", 1, "name"}, TCase{"s3cret\n", "anna", 0, "anna,"}}) {
        SCOPED_TRACE(std::string(c.Input) + " / " + c.Name);
        const std::string command =
            std::string("printf '") + c.Input + "' | '" + VIALTRO_GRID_PASSWD + "' '" + c.Name + "' 1 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        const int status = ::pclose(p);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.Status) << out;
        EXPECT_NE(out.find(c.Said), std::string::npos) << out;
        EXPECT_EQ(out.rfind("anna,", 0) == 0, c.Status == 0) << out;
    }
#endif
}

TEST(GridServerNode, HandshakesRefuseTheOtherKindAndOtherVersions)
{
    TServerNode s;
    TGridSessionReceiver wrongKind;
    wrongKind.Connect(0, s.At());
    EXPECT_EQ(wrongKind.State, TGridSessionClientState::csDisconnected);
    EXPECT_EQ(wrongKind.StateCode, TGridSessionClientStateCode::scDisconnectedByPeer);

    TNetTCPClient raw;
    raw.Peer = s.At();
    raw.OnConnect = [](TNetTCPBase* b) { b->RejectConnection = true; };
    raw.Connect();
    raw.Connection.SendString("GridNetServerSession");
    raw.Connection.SendInteger(2);
    EXPECT_EQ(raw.Connection.ReceiveInteger(), 1);
    raw.DoAbort();

    TGridSessionReceiver good;
    good.Connect(1, s.At());
    EXPECT_EQ(good.State, TGridSessionClientState::csConnected);
    EXPECT_EQ(good.Name, "Server 3");
    good.Disconnect();

    const uint16_t port = s.Node.RemotePort();
    s.Node.ServiceRemoteStop();
    TGridSessionReceiver nobody;
    nobody.Connect(1, {NetLoopbackIP, port});
    EXPECT_EQ(nobody.StateCode, TGridSessionClientStateCode::scConnectionRefused);
}

TEST(GridServerNode, LoginsPermissionsAndTheCommandsRefusals)
{
    TServerNode s;
    TWindow window;
    s.Node.Sender->AddHandle(&window);
    TGridSessionReceiver a, b;
    a.Connect(1, s.At());
    b.Connect(1, s.At());
    ASSERT_EQ(a.State, TGridSessionClientState::csConnected);
    EXPECT_EQ(Ask(a, "query"), 3);
    EXPECT_EQ(Ask(a, "login 'nobody' 'pw'"), 6);
    EXPECT_EQ(Ask(a, "login 'anna' 'wrong'"), 6);
    std::unique_ptr<TGridNetReply> reply;
    EXPECT_EQ(Ask(a, "login 'ANNA' 's3cret'", &reply), -1);
    EXPECT_EQ(static_cast<TGridNetReplyIdentityState&>(*reply).UserName, "anna");
    EXPECT_EQ(Ask(a, "login 'anna' 's3cret'"), 4);
    EXPECT_EQ(Ask(b, "login 'anna' 's3cret'"), 5);
    EXPECT_EQ(Ask(b, "login 'bob' 'pw'"), -1);
    EXPECT_EQ(Ask(b, "workers"), 22);
    EXPECT_EQ(Ask(b, "query"), -1);

    // The visualiser never sees a password.
    bool masked = false;
    for (const auto& l : window.Lines) {
        EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
        masked |= l == "login 'anna' '********'";
    }
    EXPECT_TRUE(masked);

    struct {
        const char* Text;
        int32_t Code;
    } const refusals[] = {
        {"service 'broadcast' start", 12},
        {"service 'main' start 70000", 14},
        {"service 'nothing' start", 10},
        {"service 'broadcast' connections", 11},
        {"shutdown", 34},
        {"worker 7 start", 32},
        {"client 9 priority 1.5", 31},
        {"item 4 query", 15},
        {"benchmark", 2},
        {"service 'main' stop", 9},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(Ask(a, r.Text), r.Code) << r.Text;
    EXPECT_EQ(Ask(a, "service 'main' start 0"), -1);
    EXPECT_EQ(Ask(a, "service 'broadcast' start 0"), -1);
    EXPECT_EQ(Ask(a, "service 'main' stop"), 13);
    EXPECT_EQ(Ask(a, "broadcast 70000"), 14);
    EXPECT_EQ(Ask(a, "services", &reply), -1);
    const auto& services = static_cast<TGridNetReplyServices&>(*reply).Services;
    ASSERT_EQ(services.size(), 4u);
    EXPECT_EQ(services[1]->Port, s.Node.Server.MainPort());
    EXPECT_EQ(services[2]->Connections.size(), 2u);
    EXPECT_EQ(Ask(a, "start"), -1);
    EXPECT_EQ(Ask(a, "start"), 33);
    EXPECT_EQ(Ask(a, "worker create", &reply), -1);
    const int32_t worker = static_cast<TGridNetReplyWorkerCreate&>(*reply).Id;
    EXPECT_EQ(Ask(a, "worker " + std::to_string(worker) + " start"), -1);
    EXPECT_EQ(Ask(a, "worker " + std::to_string(worker) + " start"), 35);
    // Two lines run both and answer with the second.
    EXPECT_EQ(Ask(a, "worker " + std::to_string(worker) + " resume\r\nworkers", &reply), -1);
    ASSERT_EQ(static_cast<TGridNetReplyWorkers&>(*reply).Workers.size(), 1u);
    // A parse error answers 0 with its message, and the session goes on.
    EXPECT_EQ(Ask(a, "tasks", &reply), 0);
    EXPECT_EQ(static_cast<TGridNetReplyFailure&>(*reply).ParseErrorMessage,
              "[Error] (1): A command was expected (Tasks was found instead)");
    EXPECT_EQ(Ask(a, "shutdown"), -1);

    // Once a's session ends, anna may log in again elsewhere.
    a.Disconnect();
    EXPECT_EQ(Ask(b, "logout"), -1);
    // Until a's session has ended, however long the machine takes (the bound
    // only ends a session that never ends).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (s.Node.SessionCount() > 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Ask(b, "login 'anna' 's3cret'"), -1);
    b.Disconnect();
    s.Node.Sender->RemoveHandle(&window);
}

TEST(GridServerNode, ACancelledQueryLeavesTheSessionReadyForTheNext)
{
    TServerNode s;
    TGridSessionReceiver r;
    r.Connect(1, s.At());
    ASSERT_EQ(r.State, TGridSessionClientState::csConnected);
    // A query long enough for several blocks, cancelled once under way.
    std::string text = "help";
    text += " ";
    text += std::string(300000, 'x');
    bool cancel = true;
    r.OnTransferProgress = [&](TGridSessionReceiver* self, int32_t, int64_t, int32_t) {
        if (cancel && self->TransferSending)
            self->Cancel();
    };
    TGridQuery q;
    q.Scanner.Scan(text);
    std::unique_ptr<TGridNetReply> reply;
    EXPECT_FALSE(r.QueryReply(q, reply));
    EXPECT_EQ(r.StateCode, TGridSessionClientStateCode::scCancelled);
    cancel = false;
    std::unique_ptr<TGridNetReply> help;
    EXPECT_EQ(Ask(r, "help", &help), -1);
    EXPECT_EQ(static_cast<TGridNetReplyText&>(*help).Strings[0], "Not logged in:");
    r.Disconnect();
}

TEST(GridServerNode, ALocalSessionRunsQueriesDirectly)
{
    TServerNode s;
    TGridNetSession* local = s.Node.NewSession(nullptr);
    auto reply = local->DoLocalQuery("login 'bob' 'pw'\r\nidentity");
    ASSERT_NE(dynamic_cast<TGridNetReplyIdentity*>(reply.get()), nullptr);
    EXPECT_EQ(static_cast<TGridNetReplyIdentity&>(*reply).UserName, "bob");
    EXPECT_THROW(local->DoLocalQuery("login 'bob"), EGridQueryScanError);
    // The privilege check looks at the logged-in user.
    reply = local->DoLocalQuery("sessions");
    ASSERT_NE(dynamic_cast<TGridNetReplyFailure*>(reply.get()), nullptr);
    EXPECT_EQ(static_cast<TGridNetReplyFailure&>(*reply).ErrorCode, 22);
    reply = local->DoLocalQuery("logout\r\nlogin 'anna' 's3cret'\r\nsessions");
    ASSERT_NE(dynamic_cast<TGridNetReplySessions*>(reply.get()), nullptr);
    EXPECT_EQ(static_cast<TGridNetReplySessions&>(*reply).Sessions.size(), 1u);
    // A command whose handler raises answers with failure 0 and the text;
    // the session goes on.
    std::filesystem::remove(s.Folder.Path / "Help" / "HelpServerP.txt");
    reply = local->DoLocalQuery("help");
    ASSERT_NE(dynamic_cast<TGridNetReplyFailure*>(reply.get()), nullptr);
    EXPECT_EQ(static_cast<TGridNetReplyFailure&>(*reply).ErrorCode, 0);
    EXPECT_NE(static_cast<TGridNetReplyFailure&>(*reply).ErrorMessage.find("HelpServerP.txt"), std::string::npos);
    reply = local->DoLocalQuery("identity");
    EXPECT_EQ(static_cast<TGridNetReplyIdentity&>(*reply).UserName, "anna");
    s.Node.CloseSession(local);
    EXPECT_FALSE(s.Node.GetUser("bob")->LoggedIn);
}
