// Runs a server node with three workers and a client node on 127.0.0.1,
// gives the client a task of slow items, and opens the local visualiser of
// each node and the remote visualiser following both; after the given
// seconds (default 8) it saves each window as a PNG into the given folder
// (default the current one) and quits. For looking at the windows under
// Xvfb: grid_vis_look [SECONDS [FOLDER]].
#include "grid/client_node.h"
#include "grid/server_node.h"
#include "grid/tests/bytes_task_session.h"
#include "grid/ui/grid_net_vis_form.h"
#include "grid/ui/grid_net_vis_forms.h"
#include "grid/ui/grid_net_vis_remote_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace vialtro;
using namespace vialtro::gridtest;
namespace fs = std::filesystem;

namespace {

// A digest that takes its time, so that items are seen dispatched.
class TSlowWorker : public TDigestWorker {
public:
    using TDigestWorker::TDigestWorker;
    void Process() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        TDigestWorker::Process();
    }
};

fs::path Folder(const char* what)
{
    fs::path p = fs::temp_directory_path() / ("vialtro-grid-look-" + std::to_string(::getpid()) + "-" + what);
    fs::create_directories(p / "System" / "Help");
    std::ofstream(p / "System" / "Users.txt", std::ios::binary) << GridUserLine("anna", "pw", true, 1000) << "\r\n";
    return p;
}

void Ask(TGridNetSession* s, const std::string& q)
{
    auto r = s->DoLocalQuery(q);
    if (auto* f = dynamic_cast<TGridNetReplyFailure*>(r.get()))
        std::fprintf(stderr, "%s: %s\n", q.c_str(), f->ErrorMessage.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
    const fs::path out = argc > 2 ? fs::path(argv[2]) : fs::current_path();
    const fs::path serverDir = Folder("server"), clientDir = Folder("client");
    {
        TGridNetServer server(1);
        server.SystemDir = serverDir.string() + "/System/";
        server.LoadUsers();
        UseBytes(server.Server);
        server.Server.ClassWorker = [](TGridServer* p) { return new TSlowWorker(p); };
        TGridNetSession* serverSession = server.NewSession(nullptr);
        for (const char* q : {"login 'anna' 'pw'", "service 'main' start 0", "service 'broadcast' start 0",
                              "worker create", "worker create", "worker create", "worker 0 start", "worker 1 start",
                              "worker 2 start", "worker 0 resume", "worker 1 resume", "start"})
            Ask(serverSession, q);
        server.MsgSender->ServiceRemoteStart(0);

        TGridNetClient client(3);
        client.SystemDir = clientDir.string() + "/System/";
        client.UserDir = clientDir.string() + "/User/";
        client.LoadUsers();
        UseBytesTasks(client);
        client.Client.BroadcastTargets.push_back({NetLoopbackIP, server.Server.BroadcastPort()});
        client.Sender->ServiceRemoteStart(0);
        TGridNetSession* clientSession = client.NewSession(nullptr);
        Ask(clientSession, "login 'anna' 'pw'");
        Ask(clientSession, "service 'broadcast' start 0");
        Ask(clientSession, "broadcast");
        for (int i = 0; i < 200 && client.Client.Servers.Count() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Ask(clientSession, "server 0 connect");
        Ask(clientSession, "task create 60");

        QWidget* local = ShowGridNetVisLocal(nullptr, &client);
        QWidget* localServer = ShowGridNetVisLocal(nullptr, &server);
        auto* remote = static_cast<TGridNetVisRemoteForm*>(ShowGridNetVisRemote(nullptr));
        for (const std::string& a : {"mugs://127.0.0.1:" + std::to_string(server.MsgSender->RemotePort()),
                                     "mugc://127.0.0.1:" + std::to_string(client.Sender->RemotePort())}) {
            remote->edAddress->setText(QString::fromStdString(a));
            remote->tbConnectClick();
            std::printf("%s: %s\n", a.c_str(), remote->Status().c_str());
        }
        for (QWidget* w : {local, localServer, static_cast<QWidget*>(remote)})
            w->resize(1280, 800);
        for (auto* f : {local->findChild<TGridNetVisForm*>(), localServer->findChild<TGridNetVisForm*>(),
                        remote->VisForm}) {
            f->Scene.Camera.Scale = 0.08;
            std::printf("OpenGL: %s\n", f->UsesOpenGL() ? "yes" : "no");
        }
        QTimer::singleShot(seconds * 1000, [&] {
            local->grab().save(QString::fromStdString((out / "grid_vis_local_client.png").string()));
            localServer->grab().save(QString::fromStdString((out / "grid_vis_local_server.png").string()));
            remote->grab().save(QString::fromStdString((out / "grid_vis_remote.png").string()));
            // Closer: the client's row and its first task.
            TGridNetVisScene& scene = local->findChild<TGridNetVisForm*>()->Scene;
            scene.Camera.Position = gridvis::V2(-4096, 3072 + 200);
            scene.Camera.Scale = 0.3;
            local->grab().save(QString::fromStdString((out / "grid_vis_local_client_near.png").string()));
            std::printf("frames: %d %d %d\n", local->findChild<TGridNetVisForm*>()->Frames,
                        localServer->findChild<TGridNetVisForm*>()->Frames, remote->VisForm->Frames);
            delete remote;
            delete local;
            delete localServer;
            app.quit();
        });
        app.exec();
        client.CloseSession(clientSession);
        server.CloseSession(serverSession);
        client.Sender->ServiceRemoteStop();
        server.MsgSender->ServiceRemoteStop();
    }
    fs::remove_all(serverDir);
    fs::remove_all(clientDir);
    return 0;
}
