// A server node and a client node on 127.0.0.1 find each other; a console
// creates a task through a remote session of the client node and reads the
// result that the node publishes.
#include "grid/client_node.h"
#include "grid/server_node.h"
#include "grid/session_receiver.h"
#include "bytes_task_session.h"
#include "grid_session_support.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace vialtro;
using namespace vialtro::gridtest;
namespace fs = std::filesystem;

namespace {

template <class F>
bool WaitUntil(F done, int ms = 60000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

fs::path Scratch(const char* what)
{
    static int n = 0;
    fs::path p = fs::temp_directory_path() /
                 ("vialtro-grid-loopback-" + std::to_string(::getpid()) + "-" + what + std::to_string(n++));
    fs::create_directories(p / "System" / "Help");
    std::ofstream(p / "System" / "Users.txt", std::ios::binary)
        << GridUserLine("anna", "pw", true, 1000) << "\r\n"
        << GridUserLine("bob", "pw", false, 1000) << "\r\n";
    return p;
}

// The test's application: "task create N" makes a task of N items whose
// inputs are their numbers; the node collects the digests the servers send
// back and publishes them as one file when the task completes.
class TDigestClient : public TGridNetClient {
public:
    using TGridNetClient::TGridNetClient;
    void ItemTerminate(TGridClientTaskItem* item) override
    {
        TGridNetClient::ItemTerminate(item);
        auto* w = static_cast<TGridNetClientTask*>(item->Parent->Data);
        if (!w || item->GetState() != TGridClientTaskItemState::cisCompleted)
            return;
        const auto& in = static_cast<TBytes*>(item->Input.get())->Bytes;
        const auto& out = static_cast<TBytes*>(item->Output.get())->Bytes;
        uint64_t d = 0;
        std::memcpy(&d, out.data(), std::min<size_t>(8, out.size()));
        std::lock_guard l(FLock);
        std::ofstream(w->GetScratchDir() + "digests.txt", std::ios::app)
            << int(in[0]) << " " << (d == Digest(in, {}) ? "ok" : "wrong") << "\n";
    }
    void TaskTerminate(TGridClientTask* task) override
    {
        TGridNetClient::TaskTerminate(task);
        if (auto* w = static_cast<TGridNetClientTask*>(task->Data))
            if (task->GetState() == TGridClientTaskState::ctsCompleted)
                PublishFile(*w, "digests.txt");
    }

private:
    std::mutex FLock;
};

}  // namespace

TEST(GridNodesLoopback, AConsoleCreatesATaskOnAClientNodeAndReadsItsPublishedResult)
{
    const fs::path serverDir = Scratch("server"), clientDir = Scratch("client");
    {
        TGridNetServer server(1);
        server.SystemDir = serverDir.string() + "/System/";
        server.LoadUsers();
        UseBytes(server.Server);
        TGridNetSession* local = server.NewSession(nullptr);
        for (const char* q : {"login 'anna' 'pw'", "service 'main' start 0", "service 'broadcast' start 0",
                              "worker create", "worker create", "worker 0 start", "worker 1 start",
                              "worker 0 resume", "worker 1 resume", "start"}) {
            auto r = local->DoLocalQuery(q);
            ASSERT_EQ(dynamic_cast<TGridNetReplyFailure*>(r.get()), nullptr) << q;
        }

        TDigestClient client(3);
        EXPECT_EQ(client.SystemDir, "Client 3/System/");
        EXPECT_EQ(client.UserDir, "Client 3/User/");
        client.SystemDir = clientDir.string() + "/System/";
        client.UserDir = clientDir.string() + "/User/";
        client.LoadUsers();
        UseBytesTasks(client);
        // Discovery goes to the server's reader on this computer.
        client.Client.BroadcastTargets.push_back({NetLoopbackIP, server.Server.BroadcastPort()});
        client.ServiceRemoteStart(0);

        TGridSessionReceiver console;
        console.Connect(0, {NetLoopbackIP, client.RemotePort()});
        ASSERT_EQ(console.State, TGridSessionClientState::csConnected);
        EXPECT_EQ(console.Name, "Client 3");
        EXPECT_EQ(Ask(console, "login 'anna' 'pw'"), -1);
        EXPECT_EQ(Ask(console, "broadcast"), 9);
        EXPECT_EQ(Ask(console, "service 'broadcast' start 0"), -1);
        EXPECT_EQ(Ask(console, "broadcast 70000"), 14);
        EXPECT_EQ(Ask(console, "broadcast"), -1);
        ASSERT_TRUE(WaitUntil([&] { return client.Client.Servers.Count() == 1; }));
        std::unique_ptr<TGridNetReply> reply;
        ASSERT_EQ(Ask(console, "servers", &reply), -1);
        ASSERT_EQ(static_cast<TGridNetReplyServers&>(*reply).List.size(), 1u);
        const int32_t serverId = static_cast<TGridNetReplyServers&>(*reply).List[0]->Id;
        EXPECT_EQ(Ask(console, "server " + std::to_string(serverId) + " connect"), -1);

        EXPECT_EQ(Ask(console, "task create 6", &reply), -1);
        const int32_t task = static_cast<TGridNetReplyTaskCreate&>(*reply).Id;
        const fs::path anna = clientDir / "User" / "anna";
        for (const char* sub : {"Scratch", "Results", "Images"})
            EXPECT_TRUE(fs::is_directory(anna / sub)) << sub;
        ASSERT_EQ(Ask(console, "users", &reply), -1);
        const auto& users = static_cast<TGridNetReplyUsers&>(*reply).List;
        ASSERT_EQ(users.size(), 2u);
        EXPECT_TRUE(users[0]->Group);
        EXPECT_EQ(users[0]->GroupState, uint8_t(TGridClientTaskGroupState::cgsRunning));
        EXPECT_EQ(Ask(console, "task " + std::to_string(task) + " priority 0"), 7);
        EXPECT_EQ(Ask(console, "task " + std::to_string(task) + " freeze"), 2);
        EXPECT_EQ(Ask(console, "task 99 freeze"), 18);
        EXPECT_EQ(Ask(console, "file '../anna/x' get"), 19);

        ASSERT_TRUE(WaitUntil([&] { return fs::exists(anna / "Results" / "digests.txt"); }));
        ASSERT_EQ(Ask(console, "file 'digests.txt' get", &reply), -1);
        auto& file = static_cast<TGridNetReplyFileGet&>(*reply);
        std::string text(reinterpret_cast<const char*>(file.FileData->Memory()),
                         static_cast<size_t>(file.FileData->DataSize()));
        int ok = 0;
        for (size_t at = text.find("ok"); at != std::string::npos; at = text.find("ok", at + 1))
            ++ok;
        EXPECT_EQ(ok, 6) << text;
        EXPECT_EQ(text.find("wrong"), std::string::npos);
        // The completed task leaves no scratch folder and no image.
        ASSERT_TRUE(WaitUntil([&] { return fs::is_empty(anna / "Scratch") && fs::is_empty(anna / "Images"); }));
        EXPECT_EQ(Ask(console, "images", &reply), -1);
        EXPECT_TRUE(static_cast<TGridNetReplyImages&>(*reply).List.empty());
        EXPECT_EQ(Ask(console, "image 0 delete"), 27);
        EXPECT_EQ(Ask(console, "masq 'bob'", &reply), -1);
        EXPECT_EQ(static_cast<TGridNetReplyIdentityState&>(*reply).MasqName, "bob");
        EXPECT_EQ(Ask(console, "files", &reply), -1);
        EXPECT_TRUE(static_cast<TGridNetReplyFiles&>(*reply).List.empty());
        EXPECT_EQ(Ask(console, "unmasq"), -1);
        EXPECT_EQ(Ask(console, "unmasq"), 25);
        EXPECT_EQ(Ask(console, "service 'Visualizer' start 0"), -1);
        EXPECT_TRUE(client.Sender->ServiceRemote);
        console.Disconnect();
        server.CloseSession(local);
    }
    fs::remove_all(serverDir);
    fs::remove_all(clientDir);
}

TEST(GridClientNode, AnAbortedTaskKeepsItsFilesAndIsListedAsAnImageAndAGroupAbortStartsANewGroup)
{
    const fs::path dir = Scratch("images");
    {
        TDigestClient client(5);
        client.SystemDir = dir.string() + "/System/";
        client.UserDir = dir.string() + "/User/";
        client.LoadUsers();
        UseBytesTasks(client);
        TGridNetSession* s = client.NewSession(nullptr);
        auto ask = [&](const std::string& q) { return s->DoLocalQuery(q); };
        auto code = [](const std::unique_ptr<TGridNetReply>& r) {
            auto* f = dynamic_cast<TGridNetReplyFailure*>(r.get());
            return f ? f->ErrorCode : -1;
        };
        ASSERT_EQ(code(ask("login 'anna' 'pw'")), -1);
        auto created = ask("task create 2");
        ASSERT_EQ(code(created), -1);
        const int32_t task = static_cast<TGridNetReplyTaskCreate&>(*created).Id;
        auto* user = static_cast<TGridNetClientUser*>(client.GetUser("anna"));
        TGridNetClientTask* w = user->GetTask(task);
        ASSERT_NE(w, nullptr);
        const int32_t group = user->Group->Id;
        EXPECT_EQ(user->Group->Name, "anna");
        // Publishing over a file of the same name replaces it.
        std::ofstream(w->GetResultsDir() + "out.txt") << "old";
        std::ofstream(w->GetScratchDir() + "out.txt") << "new";
        client.PublishFile(*w, "out.txt");
        std::string text;
        std::getline(std::ifstream(w->GetResultsDir() + "out.txt"), text);
        EXPECT_EQ(text, "new");
        EXPECT_THROW(client.PublishFile(*w, "../out.txt"), EGridException);
        // An image is written once an item has completed; here by hand.
        w->SaveImage();
        const std::string scratch = w->GetScratchDir(), image = user->GetImageDir() + w->Stamp();
        ASSERT_EQ(code(ask("task " + std::to_string(task) + " abort")), -1);
        EXPECT_EQ(user->GetTask(task), nullptr);
        EXPECT_TRUE(fs::is_directory(scratch));
        EXPECT_TRUE(fs::exists(image + ".img"));
        EXPECT_TRUE(fs::exists(image + ".dat"));
        auto images = ask("images");
        ASSERT_EQ(code(images), -1);
        ASSERT_EQ(static_cast<TGridNetReplyImages&>(*images).List.size(), 1u);
        EXPECT_EQ(static_cast<TGridNetReplyImages&>(*images).List[0]->TaskId, task);
        // The base session cannot rebuild a task.
        EXPECT_EQ(code(ask("image 0 restart")), 2);
        // The grammar takes no sign there; a command made otherwise is refused.
        EXPECT_EQ(code(ask("image -1 delete")), 0);
        TGridNetCommandScript direct;
        direct.Add(cmImageDelete)->AddInteger(-1);
        s->ExecuteScript(direct);
        EXPECT_EQ(code(s->Reply), 27);
        EXPECT_EQ(code(ask("image 1 delete")), 27);
        EXPECT_EQ(code(ask("image 0 delete")), -1);
        EXPECT_FALSE(fs::exists(scratch));
        EXPECT_FALSE(fs::exists(image + ".img"));
        // Aborting the group ends it; the next task makes a new group.
        ASSERT_EQ(code(ask("task create 1")), -1);
        ASSERT_EQ(code(ask("group " + std::to_string(user->Group->Id) + " abort")), -1);
        EXPECT_EQ(user->Group, nullptr);
        ASSERT_EQ(code(ask("task create 1")), -1);
        ASSERT_NE(user->Group, nullptr);
        EXPECT_NE(user->Group->Id, group);
        EXPECT_EQ(code(ask("group 999 query")), 29);
        client.CloseSession(s);
    }
    fs::remove_all(dir);
}
