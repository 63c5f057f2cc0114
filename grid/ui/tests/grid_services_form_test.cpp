// The grid services window and the local session windows: the node list and
// its buttons, node ids, the scripted client start with and without its
// login settings, shutting a node down with exactly its windows, the logs
// and their files, and the looks of the window and of a client session.
#include "grid/ui/grid_services_form.h"

#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "grid/client_node.h"
#include "grid/server_node.h"
#include "engine/qt/polyra_control.h"
#include "grid/ui/grid_net_vis_form.h"
#include "grid/ui/grid_net_vis_forms.h"
#include "grid/ui/grid_net_vis_local_form.h"
#include "grid/ui/grid_visualizer_launch.h"
#include "grid/ui/session_remote_form.h"
#include "platform/process_info.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <fstream>

namespace vialtro {
namespace {

// A fresh portable installation: no user lists and no login settings, the
// two start scripts; the login settings restored afterwards.
struct FreshFixture {
    // Install is a member, so it is already constructed when this body runs. The folders and
    // scripts written here therefore come after its setup.
    FreshFixture()
    {
        // Both settings are program-wide, so a login left by an earlier test would otherwise be
        // used in place of a made-up one.
        GridServicesLoginUser.clear();
        GridServicesLoginPassword.clear();
        std::filesystem::create_directories(VideoGridScriptsFolder);
        std::ofstream(VideoGridScriptsFolder / "clientinit.txt", std::ios::binary) << "identity\r\n";
        std::ofstream(VideoGridScriptsFolder / "server1.txt", std::ios::binary) << "services\r\n";
    }
    // Runs before Install is destroyed. A login made up during a test ends here and does not reach
    // the next one.
    ~FreshFixture()
    {
        GridServicesLoginUser = SavedUser;
        GridServicesLoginPassword = SavedPassword;
    }
    // Member initialisers run before the constructor body, so these hold the values from before
    // the body clears them.
    std::string SavedUser = GridServicesLoginUser, SavedPassword = GridServicesLoginPassword;
    testing::PortableInstallation Install;
};

// The same with users for clients 1 and 2 and the servers; the visualiser
// hooks restored too.
struct ServicesFixture : FreshFixture {
    // The base constructor has finished by now, so the login settings are empty and the scripts
    // exist. Since the user lists are there before a node starts, no login is made up, and a test
    // that wants to log in has to fill the two settings itself.
    ServicesFixture()
    {
        GridLocalVisualizerLaunch() = nullptr;
        GridRemoteVisualizerLaunch() = nullptr;
        // One line serves all three lists, so the same name and password work on either client and
        // on a server.
        const std::string users = GridUserLine("anna", "s3cret", true, 1000) + "\r\n";
        for (const TPath& dir : {VideoGridFolder / "Client 1" / "System", VideoGridFolder / "Client 2" / "System",
                                 VideoGridServerFolder / "System"}) {
            std::filesystem::create_directories(dir);
            std::ofstream(dir / "Users.txt", std::ios::binary) << users;
        }
    }
    ~ServicesFixture()
    {
        GridLocalVisualizerLaunch() = SavedLocal;
        GridRemoteVisualizerLaunch() = SavedRemote;
    }
    // Copied before the constructor body sets the hooks to null; a test may then put in lambdas
    // that capture its own locals, and they are gone once the fixture ends.
    std::function<void(QWidget*, TGridNet*)> SavedLocal = GridLocalVisualizerLaunch();
    std::function<void(QWidget*)> SavedRemote = GridRemoteVisualizerLaunch();
};

// Each client has a folder of its own: id 1 gives "Client 1/System/Users.txt" under
// VideoGridFolder.
std::filesystem::path ClientUsers(int id)
{
    return VideoGridFolder / ("Client " + std::to_string(id)) / "System" / "Users.txt";
}
// Takes no id, because all servers share one folder and so one user list.
std::filesystem::path ServerUsers() { return VideoGridServerFolder / "System" / "Users.txt"; }

std::vector<std::string> ListRows(const TGridServicesForm& f)
{
    std::vector<std::string> rows;
    for (int i = 0; i < f.sgServices->count(); ++i)
        rows.push_back(f.sgServices->item(i)->text().toStdString());
    return rows;
}

// True only if all three are enabled. A false result does not show that all are disabled, so the
// test for that state checks each button by itself.
bool LocalButtonsEnabled(const TGridServicesForm& f)
{
    return f.bnLocalSession->isEnabled() && f.bnLocalVisualization->isEnabled() && f.bnShutdown->isEnabled();
}

// Compares whole lines, not parts of them. An echoed command has to be asked for with its prompt:
// "> identity" is found, while "identity" alone does not match that line.
bool ConsoleHasLine(const TGridNodeForm& form, const std::string& wanted)
{
    for (const QString& l : form.Console->meConsole->toPlainText().split('\n'))
        if (l.toStdString() == wanted)
            return true;
    return false;
}

TEST(GridServicesFormTest, NoNodeShowsNoneRunningWithTheLocalButtonsDisabled)
{
    // Declared before the form so that it is destroyed after it: the form's nodes end while the
    // installation and the settings are still in place.
    ServicesFixture fx;
    TGridServicesForm form;
    EXPECT_EQ(form.windowTitle(), "Grid");
    EXPECT_EQ(ListRows(form), (std::vector<std::string>{"<none running>"}));
    EXPECT_EQ(form.CurrentService, nullptr);
    EXPECT_FALSE(form.bnLocalSession->isEnabled());
    EXPECT_FALSE(form.bnLocalVisualization->isEnabled());
    EXPECT_FALSE(form.bnShutdown->isEnabled());
    // The remote buttons need no local node, so they are usable with an empty list.
    EXPECT_TRUE(form.bnRemoteSession->isEnabled());
    EXPECT_TRUE(form.bnRemoteVisualization->isEnabled());
    EXPECT_FALSE(form.cbLocalSession->isChecked());
}

// The local visualiser opened from the window showed one uniform colour: its
// camera started at the scene's origin, between the rows of servers and
// clients, where no diagram is. Opened as the program opens it (the services
// window's button and the program's launch), it shows its node's diagram.
TEST(GridServicesFormTest, TheLocalVisualizationOpenedFromTheWindowDrawsItsNode)
{
    ServicesFixture fx;
    // Replaces the null hook the fixture set; the fixture's destructor puts the former one back.
    GridLocalVisualizerLaunch() = [](QWidget* parent, TGridNet* node) { ShowGridNetVisLocal(parent, node); };
    for (const char* kind : {"server", "client"}) {
        SCOPED_TRACE(kind);
        TGridServicesForm form;
        form.show();
        QApplication::processEvents();
        (std::string(kind) == "server" ? form.bnLaunchServer : form.bnLaunchClient)->click();
        // The node just launched is the selected one, so the button acts on it without a row being
        // chosen.
        form.bnLocalVisualization->click();
        auto* local = form.findChild<TGridNetVisLocalForm*>();
        ASSERT_NE(local, nullptr);
        TGridNetVisForm& vis = *local->VisForm;
        // Frames come through the event loop, so the loop below keeps handling events until the
        // first is counted. The deadline turns a visualiser that never draws into a failed
        // assertion instead of a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (vis.Frames == 0 && std::chrono::steady_clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GT(vis.Frames, 0);
        // repaint() paints at once, whereas update() would only queue a paint event, so the
        // picture grabbed next is current.
        vis.PaintBox1->repaint();
        const QImage image = vis.PaintBox1->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The top left pixel stands for the background, and each pixel that differs from it counts
        // as drawn. More than a fiftieth must differ: in a 400 by 300 picture, over 2400 of
        // 120000.
        const QRgb background = image.pixel(0, 0);
        int64_t other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                other += image.pixel(x, y) != background;
        // The node's panels, not a blank window.
        EXPECT_GT(other, int64_t(image.width()) * image.height() / 50) << other;
        // Deleted while the form and the node it draws still exist. Qt takes a deleted child off
        // its parent, so the form does not delete it again.
        delete local;
    }
}

// The nodes bound every service to 127.0.0.1 whatever the settings said:
// GridBindAddress now chooses the address, and one that is not this
// computer's is refused with the reason and leaves the node on loopback.
TEST(GridServicesFormTest, NodesBindToTheGridBindAddressSettingAndRefuseOneNotOnThisComputer)
{
    ServicesFixture fx;
    // The fixture saves only the login settings and the hooks, so this test keeps and restores the
    // bind address itself.
    const std::string saved = GridBindAddress;
    // One setting, the address the nodes must end up with, and what the status line must say about
    // it.
    struct TCase {
        const char* Setting;
        int32_t Bound;
        const char* Status;  // a part of the status line (the texts' Greek source); empty for none
    };
    // An empty setting means loopback without a message. The fourth case is a well-formed address
    // that this computer does not have ("does not belong to this computer"). The last two are "not
    // an IPv4 address": 300 is above the 255 a part can hold, and a host name is not looked up.
    // All three refusals fall back to NetLoopbackIP.
    const TCase cases[] = {
        {"127.0.0.1", NetLoopbackIP, ""},
        {"127.0.0.2", MakeIP(127, 0, 0, 2), ""},
        {"", NetLoopbackIP, ""},
        {"203.0.113.7", NetLoopbackIP, "δεν ανήκει σε αυτόν τον υπολογιστή"},
        {"10.300.0.1", NetLoopbackIP, "δεν είναι διεύθυνση IPv4"},
        {"localhost", NetLoopbackIP, "δεν είναι διεύθυνση IPv4"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        // Set before the nodes are started, and with a new form each round, so neither a node nor
        // a status text is carried over from the previous case.
        GridBindAddress = c.Setting;
        TGridServicesForm form;
        TGridNetServer* server = form.StartServer();
        TGridNetClient* client = form.StartClient();
        // The address is held in several places: the node, its MsgSender, and the inner Server or
        // Client checked after this loop. Each must agree, or one service would listen somewhere
        // other than the rest.
        for (TGridNet* node : {static_cast<TGridNet*>(server), static_cast<TGridNet*>(client)}) {
            EXPECT_EQ(node->BindAddress, c.Bound);
            ASSERT_NE(node->MsgSender, nullptr);
            EXPECT_EQ(node->MsgSender->BindAddress, c.Bound);
        }
        EXPECT_EQ(server->Server.BindAddress, c.Bound);
        EXPECT_EQ(client->Client.BindAddress, c.Bound);
        // Read after both starts, so a refusal reported for the nodes must still be showing once
        // the second one is up.
        const std::string status = form.lbStatus->text().toStdString();
        if (*c.Status) {
            EXPECT_NE(status.find(c.Status), std::string::npos) << status;
            // The message quotes the refused value next to the setting's name, for example
            // "localhost" (GridBindAddress), so the user knows what to change.
            EXPECT_NE(status.find("\"" + std::string(c.Setting) + "\" (GridBindAddress)"), std::string::npos) << status;
            EXPECT_NE(status.find("127.0.0.1."), std::string::npos) << status;
        } else {
            EXPECT_EQ(status.find("GridBindAddress"), std::string::npos) << status;
        }
    }
    // A bound service listens on the chosen address.
    GridBindAddress = "127.0.0.2";
    {
        TGridServicesForm form;
        TGridNetServer* server = form.StartServer();
        // Port 0 asks for any free port, which avoids a clash with one in use; RemotePort() then
        // gives the number actually bound.
        server->ServiceRemoteStart(0);
        ASSERT_NE(server->RemotePort(), 0);
        ASSERT_NE(server->TCPServer, nullptr);
        EXPECT_EQ(server->TCPServer->Bound.IP, MakeIP(127, 0, 0, 2));
        server->ServiceRemoteStop();
    }
    GridBindAddress = saved;
}

TEST(GridServicesFormTest, ClientAndServerIdsCountFromOneSeparatelyAndTheNewestIsSelected)
{
    ServicesFixture fx;
    TGridServicesForm form;
    form.bnLaunchClient->click();
    form.bnLaunchClient->click();
    form.bnLaunchServer->click();
    EXPECT_EQ(ListRows(form), (std::vector<std::string>{"Client 1", "Client 2", "Server 1"}));
    // Services() is in start order, the same as the rows. The third node started is at index 2,
    // although its own id is 1.
    EXPECT_EQ(form.CurrentService, form.Services()[2].get());
    EXPECT_TRUE(LocalButtonsEnabled(form));
    // "Local Session" unchecked: no window.
    EXPECT_TRUE(form.SessionForms().empty());
    // Changing the row in code has the same effect as a click by the user: CurrentService follows
    // the selection.
    form.sgServices->setCurrentRow(0);
    EXPECT_EQ(form.CurrentService, form.Services()[0].get());
    // SystemDir ends in a slash. A client's holds its id, a server's does not.
    EXPECT_EQ(form.Services()[0]->SystemDir, (VideoGridFolder / "Client 1" / "System").string() + "/");
    EXPECT_EQ(form.Services()[2]->SystemDir, (VideoGridServerFolder / "System").string() + "/");
    // The box matters only when a node starts. The three nodes already running get no window, so
    // the count below is one.
    form.cbLocalSession->setChecked(true);
    form.bnLaunchServer->click();
    ASSERT_EQ(form.SessionForms().size(), 1u);
    EXPECT_EQ(form.SessionForms()[0]->windowTitle(), "Server 2");
}

TEST(GridServicesFormTest, ShutdownClosesExactlyThatNodesWindowsAndTheLastBringsBackNoneRunning)
{
    ServicesFixture fx;
    TGridServicesForm form;
    form.cbLocalSession->setChecked(true);
    form.bnLaunchClient->click();
    form.bnLaunchServer->click();
    // Opens a second window on the selected node, which is the server as the newest. The list then
    // holds the client's window, followed by two of the server's.
    form.bnLocalSession->click();
    ASSERT_EQ(form.SessionForms().size(), 3u);
    // A QPointer turns null when its object is destroyed, so it can be asked about a window that
    // may be gone; a plain pointer would dangle.
    QPointer<TGridNodeForm> client = form.SessionForms()[0];
    QPointer<TGridNodeForm> server1 = form.SessionForms()[1], server2 = form.SessionForms()[2];
    form.bnShutdown->click();
    // Closed windows are deleted through a deferred event, which processEvents() does not deliver
    // here. Sending such events explicitly makes the deletion happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(server1.isNull());
    EXPECT_TRUE(server2.isNull());
    ASSERT_FALSE(client.isNull());
    EXPECT_EQ(form.SessionForms().size(), 1u);
    EXPECT_EQ(ListRows(form), (std::vector<std::string>{"Client 1"}));
    // With the server gone the selection moves to the node that is left, so CurrentService does
    // not point at a destroyed one.
    EXPECT_EQ(form.CurrentService, form.Services()[0].get());
    // A session window closed by the user leaves the list and its node.
    client->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.SessionForms().empty());
    // The window has signed off from its node, but the node runs on until it is shut down in the
    // next step.
    EXPECT_EQ(form.Services()[0]->SessionCount(), 0);
    form.bnShutdown->click();
    EXPECT_EQ(ListRows(form), (std::vector<std::string>{"<none running>"}));
    EXPECT_FALSE(form.bnShutdown->isEnabled());
}

TEST(GridServicesFormTest, ScriptedClientWithoutLoginSettingsFailsTheLoginAndRunsNoScript)
{
    ServicesFixture fx;
    GridServicesLoginUser.clear();
    GridServicesLoginPassword.clear();
    TGridServicesForm form;
    // Unlike bnLaunchClient, this button opens a session window although "Local Session" is
    // unchecked, then enters the login and, if that succeeds, runs the script.
    form.bnClient->click();
    ASSERT_EQ(form.SessionForms().size(), 1u);
    TGridNodeForm& f = *form.SessionForms()[0];
    // The failed login is visible in the console, and the script's echo must be missing: its
    // commands would have no user to run as.
    EXPECT_TRUE(ConsoleHasLine(f, "Bad username or password."));
    EXPECT_FALSE(ConsoleHasLine(f, "> #script clientinit"));
    EXPECT_EQ(f.Session->CurrentUser, nullptr);
}

TEST(GridServicesFormTest, ScriptedClientLogsInWithTheSettingsAndRunsClientInit)
{
    ServicesFixture fx;
    GridServicesLoginUser = "anna";
    GridServicesLoginPassword = "s3cret";
    TGridServicesForm form;
    form.bnClient->click();
    ASSERT_EQ(form.SessionForms().size(), 1u);
    TGridNodeForm& f = *form.SessionForms()[0];
    EXPECT_TRUE(ConsoleHasLine(f, "> #script clientinit"));
    // The line comes from the clientinit.txt the fixture wrote. Its echo is followed by its
    // answer, the name of the logged-in user.
    EXPECT_TRUE(ConsoleHasLine(f, "> identity"));
    EXPECT_TRUE(ConsoleHasLine(f, "anna"));
    EXPECT_EQ(f.Console->UserName, "anna");
    // A wrong password runs no script either.
    GridServicesLoginPassword = "wrong";
    // This is client 2, which has a valid list from the fixture. The login therefore fails because
    // of the password and not for want of a list.
    form.bnClient->click();
    TGridNodeForm& g = *form.SessionForms()[1];
    EXPECT_TRUE(ConsoleHasLine(g, "Bad username or password."));
    EXPECT_FALSE(ConsoleHasLine(g, "> #script clientinit"));
}

TEST(GridServicesFormTest, WithoutUserListsEveryNodeGetsThePrivateListOfOneRandomLoginThatTheScriptedClientEnters)
{
    // The plain fixture, without any Users.txt: a missing list is what makes a node create one.
    FreshFixture fx;
    TGridServicesForm form;
    // The server starts first and makes up the login; the client must then reuse it instead of
    // making another.
    form.bnServer->click();
    form.bnClient->click();
    // One user for both nodes: the system's login name, privileged, its
    // password a long random one kept only in the settings and hashed in
    // the lists, which only their owner may read.
    const std::string user = GridServicesLoginUser, password = GridServicesLoginPassword;
    const std::string login = platform::LoginName();
    // The login command puts the name between apostrophes, so a name that contains one cannot be
    // used. An empty name or one such as o'x gives "user"; any other is taken as it is.
    EXPECT_EQ(user, login.empty() || login.find('\'') != std::string::npos ? "user" : login);
    EXPECT_GE(password.size(), 16u);
    // Letters and digits only, so the password holds no apostrophe or space that could break the
    // quoted login command.
    EXPECT_EQ(password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
    for (const std::filesystem::path& file : {ServerUsers(), ClientUsers(1)}) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        // Masking with perms::all leaves the nine read, write and execute bits, which must be
        // exactly 0600.
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const std::string text = testing::ReadFile(file);
        EXPECT_EQ(text.find(password), std::string::npos);
        // Lines end in "\r\n", so cutting at the first '\r' gives the first line without its
        // ending. It splits into the name, the hashed password and the privilege flag, "1" here.
        const std::vector<std::string> fields = GridSplitUserLine(text.substr(0, text.find('\r')));
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields[0], user);
        // Starts as true so that the false expected below must have been written by
        // GridCheckPassword: the stored field was recognised as a hash and not as plain text.
        bool plain = true;
        EXPECT_TRUE(GridCheckPassword(fields[1], password, plain));
        EXPECT_FALSE(plain);
        EXPECT_EQ(fields[2], "1");
    }
    // The scripted client logged in with them and ran its script.
    ASSERT_EQ(form.SessionForms().size(), 2u);
    TGridNodeForm& client = *form.SessionForms()[1];
    EXPECT_NE(client.Session->CurrentUser, nullptr);
    EXPECT_TRUE(ConsoleHasLine(client, "> #script clientinit"));
    EXPECT_TRUE(ConsoleHasLine(client, user));
    // The status line tells where the list is, and where the password is
    // kept, which the settings file holds at once.
    const std::string status = form.lbStatus->text().toStdString();
    // The status line speaks of the node started last, so the path is that of client 1 and not the
    // server's.
    EXPECT_NE(status.find(ClientUsers(1).string()), std::string::npos) << status;
    EXPECT_NE(status.find((SettingsFolder / "Vialtro.ini").string()), std::string::npos) << status;
    EXPECT_EQ(status.find(password), std::string::npos) << status;
    // The long status line wraps, and the window grows to keep the list
    // and the buttons above it whole.
    ASSERT_NE(form.layout(), nullptr);
    // A wrapped label needs more height the narrower the window is, so the height is compared with
    // what the layout needs at the present width.
    EXPECT_GE(form.height(), form.layout()->totalHeightForWidth(form.width()));
    EXPECT_GE(form.sgServices->height(), form.sgServices->minimumHeight());
    // Read from the file through a new object, which shows that the login was written out while
    // the form is still open and not merely kept in memory.
    TMyIniFile ini(SettingsFolder / "Vialtro.ini");
    EXPECT_EQ(ini.ReadString("Grid Services", "GridServicesLoginUser", ""), user);
    EXPECT_EQ(ini.ReadString("Grid Services", "GridServicesLoginPassword", ""), password);
    // The settings file that now holds the password is private too.
    EXPECT_EQ(std::filesystem::status(SettingsFolder / "Vialtro.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A second client gets its own list with the same login.
    form.bnClient->click();
    EXPECT_EQ(GridServicesLoginPassword, password);
    EXPECT_NE(form.SessionForms()[2]->Session->CurrentUser, nullptr);
}

TEST(GridServicesFormTest, AnExistingUserListIsNeverRewrittenAndNoLoginIsMadeUpForIt)
{
    FreshFixture fx;
    const std::string users = GridUserLine("anna", "s3cret", true, 1000) + "\r\n";
    std::filesystem::create_directories(ClientUsers(1).parent_path());
    std::ofstream(ClientUsers(1), std::ios::binary) << users;
    // Even an empty list stays as it is.
    std::filesystem::create_directories(ServerUsers().parent_path());
    // Opening the stream creates the file with zero bytes. It is the file's presence that counts,
    // not whether it has users in it.
    std::ofstream(ServerUsers(), std::ios::binary).close();
    TGridServicesForm form;
    form.bnLaunchClient->click();
    form.bnLaunchServer->click();
    EXPECT_EQ(testing::ReadFile(ClientUsers(1)), users);
    EXPECT_EQ(std::filesystem::file_size(ServerUsers()), 0u);
    EXPECT_TRUE(GridServicesLoginUser.empty());
    EXPECT_TRUE(GridServicesLoginPassword.empty());
    // The existing list was also loaded: the node knows its user.
    EXPECT_NE(form.Services()[0]->GetUser("anna"), nullptr);
}

TEST(GridServicesFormTest, TwoFreshInstallationsGetDifferentPasswords)
{
    std::string first, second;
    for (std::string* password : {&first, &second}) {
        // Made anew in each round, so the settings are cleared and the second round cannot reuse
        // the first login. The password is copied out before the fixture's destructor restores the
        // old settings.
        FreshFixture fx;
        TGridServicesForm form;
        form.bnLaunchClient->click();
        ASSERT_TRUE(std::filesystem::exists(ClientUsers(1)));
        *password = GridServicesLoginPassword;
    }
    EXPECT_GE(first.size(), 16u);
    EXPECT_NE(first, second);
}

TEST(GridServicesFormTest, RemoteSessionOpensARemoteSessionWindowOutsideTheSessionList)
{
    ServicesFixture fx;
    TGridServicesForm form;
    form.bnRemoteSession->click();
    // The remote window is a child of the form, which is how it is found here. It belongs to no
    // local node, so SessionForms() does not hold it.
    auto* remote = form.findChild<TGridNetSesRemoteForm*>();
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->isVisible());
    EXPECT_TRUE(form.SessionForms().empty());
}

TEST(GridServicesFormTest, ScriptedServerRunsServerOne)
{
    ServicesFixture fx;
    GridServicesLoginUser = "anna";
    GridServicesLoginPassword = "s3cret";
    TGridServicesForm form;
    form.bnServer->click();
    ASSERT_EQ(form.SessionForms().size(), 1u);
    EXPECT_TRUE(ConsoleHasLine(*form.SessionForms()[0], "> #script server1"));
    // The script's only line, as the fixture wrote it; its echo shows that the script's content
    // ran and not just the command that starts it.
    EXPECT_TRUE(ConsoleHasLine(*form.SessionForms()[0], "> services"));
}

TEST(GridServicesFormTest, ScriptedServerWithoutALoginRunsNoScriptInsteadOfFailingEveryCommand)
{
    ServicesFixture fx;
    GridServicesLoginUser.clear();
    GridServicesLoginPassword.clear();
    TGridServicesForm form;
    form.bnServer->click();
    ASSERT_EQ(form.SessionForms().size(), 1u);
    TGridNodeForm& f = *form.SessionForms()[0];
    EXPECT_TRUE(ConsoleHasLine(f, "Bad username or password."));
    EXPECT_FALSE(ConsoleHasLine(f, "> #script server1"));
    // This is what a command answers without a login. Its absence confirms that no line of the
    // script was tried.
    EXPECT_FALSE(ConsoleHasLine(f, "Not logged in."));
}

// The texts a session window holds: its console, its log pages, and the
// files its log pages save.
std::string SessionTexts(TGridNodeForm& f, const std::filesystem::path& folder)
{
    std::string all;
    for (QPlainTextEdit* m : f.findChildren<QPlainTextEdit*>())
        all += m->toPlainText().toStdString() + "\n";
    // Set before the save buttons are clicked, and with a closing slash as in the other uses of
    // LogDirectory, so the files land inside the folder.
    f.LogDirectory = folder.string() + "/";
    // The save buttons are found by the start of their object names, so a further log page named
    // the same way is included without a change here.
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->objectName().startsWith("bnSaveLog"))
            b->click();
    for (const auto& e : std::filesystem::directory_iterator(folder))
        all += testing::ReadFile(e.path()) + "\n";
    return all;
}

TEST(GridServicesFormTest, ServerThenClientWithTheShippedScriptsGiveAConnectedPairAndShowNoPassword)
{
    FreshFixture fx;
    // The scripts as the build ships them beside the program.
    for (const char* script : {"clientinit.txt", "server1.txt"})
        std::filesystem::copy_file(std::filesystem::path(VIALTRO_GRID_SCRIPTS) / script, VideoGridScriptsFolder / script,
                                   std::filesystem::copy_options::overwrite_existing);
    TGridServicesForm form;
    // The click order fixes the types for the casts below: Services()[0] is the server and
    // Services()[1] the client.
    form.bnServer->click();
    form.bnClient->click();
    ASSERT_EQ(form.Services().size(), 2u);
    auto& server = static_cast<TGridNetServer&>(*form.Services()[0]);
    auto& client = static_cast<TGridNetClient&>(*form.Services()[1]);
    const std::string password = GridServicesLoginPassword;
    ASSERT_GE(password.size(), 16u);
    // The server runs with one worker, and the client knows it by the
    // broadcast and is connected to it.
    EXPECT_EQ(server.Server.GetState(), TGridServerState::sssRunning);
    EXPECT_EQ(server.Server.Workers.Count(), 1);
    // Asks afresh at each call, because the client learns of the server and connects while events
    // are being handled. Exactly one server with one worker, already connected, is required.
    const auto connected = [&] {
        std::vector<TGridClientServer*> servers;
        client.Client.GetServers(servers);
        return servers.size() == 1 && servers[0]->Workers == 1 &&
               servers[0]->GetState() == TGridClientServerState::cssConnected;
    };
    QTRY_VERIFY_WITH_TIMEOUT(connected(), 10000);
    // The clients handed out have to be released by the caller. Afterwards only the vector's size
    // is used, not the pointers in it.
    const auto served = [&] {
        std::vector<TGridServerClient*> clients;
        server.Server.GetClients(clients);
        for (TGridServerClient* c : clients)
            c->Release();
        return clients.size() == 1;
    };
    // The two ends reach their state separately, so the server's view is waited for as well as the
    // client's.
    QTRY_VERIFY_WITH_TIMEOUT(served(), 10000);
    ASSERT_EQ(form.SessionForms().size(), 2u);
    TGridNodeForm& serverForm = *form.SessionForms()[0];
    TGridNodeForm& clientForm = *form.SessionForms()[1];
    EXPECT_NE(clientForm.Session->CurrentUser, nullptr);
    EXPECT_NE(serverForm.Session->CurrentUser, nullptr);
    // Every line of both scripts ran without a failure.
    for (TGridNodeForm* f : {&serverForm, &clientForm}) {
        const std::string console = f->Console->meConsole->toPlainText().toStdString();
        EXPECT_EQ(console.find("File not found."), std::string::npos) << console;
        EXPECT_EQ(console.find("Not logged in."), std::string::npos) << console;
        EXPECT_EQ(console.find("Failed"), std::string::npos) << console;
        EXPECT_EQ(console.find("Unknown"), std::string::npos) << console;
    }
    // The echo shows a fixed row of asterisks in place of the password, which would otherwise
    // stand in the console and in what is saved from it.
    EXPECT_TRUE(ConsoleHasLine(clientForm, "> login '" + GridServicesLoginUser + "' '********'"));
    EXPECT_TRUE(ConsoleHasLine(serverForm, "> login '" + GridServicesLoginUser + "' '********'"));
    // The made-up password is nowhere on the screen or in a log.
    testing::TempFolder logs;
    for (TGridNodeForm* f : {&serverForm, &clientForm}) {
        // A folder for each window, named by its title, keeps the saved logs of the two apart.
        const std::filesystem::path folder = logs.Path / f->windowTitle().toStdString();
        std::filesystem::create_directories(folder);
        const std::string texts = SessionTexts(*f, folder);
        // Guards the next check: with no text collected, the password would be missing for the
        // wrong reason.
        EXPECT_NE(texts.find("> #script"), std::string::npos);
        EXPECT_EQ(texts.find(password), std::string::npos) << texts;
    }
    for (const std::string& line : fx.Install.LogLines())
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_EQ(form.lbStatus->text().toStdString().find(password), std::string::npos);
}

TEST(GridServicesFormTest, VisualizationButtonsCallTheirHooksOrSaySoInTheStatusLine)
{
    ServicesFixture fx;
    TGridServicesForm form;
    // The fixture has set both hooks to null, so the first clicks must leave an explanation in the
    // status line and not call an empty function.
    form.bnRemoteVisualization->click();
    EXPECT_FALSE(form.lbStatus->text().isEmpty());
    form.bnLaunchServer->click();
    form.bnLocalVisualization->click();
    EXPECT_FALSE(form.lbStatus->text().isEmpty());
    TGridNet* local = nullptr;
    QWidget* remoteParent = nullptr;
    // The hooks are looked up at the click, so replacing them takes effect on a form that is
    // already open.
    GridLocalVisualizerLaunch() = [&](QWidget*, TGridNet* node) { local = node; };
    GridRemoteVisualizerLaunch() = [&](QWidget* parent) { remoteParent = parent; };
    form.bnLocalVisualization->click();
    form.bnRemoteVisualization->click();
    EXPECT_EQ(local, form.Services()[0].get());
    EXPECT_EQ(remoteParent, &form);
    // A launch that works also clears the earlier message.
    EXPECT_TRUE(form.lbStatus->text().isEmpty());
}

TEST(GridServicesFormTest, ClosingTheWindowStopsEveryNodeItStarted)
{
    ServicesFixture fx;
    // Outside the block, because it is needed after the form and its nodes are gone.
    uint16_t port = 0;
    {
        TGridServicesForm form;
        form.cbLocalSession->setChecked(true);
        form.bnLaunchClient->click();
        auto& f = *form.SessionForms()[0];
        // Without a login the service command would be refused, so this has to come first.
        f.Console->Enter("login 'anna' 's3cret'");
        f.Console->Enter("service 'remote' start 47311");
        port = static_cast<TGridNetClient*>(form.Services()[0].get())->RemotePort();
        ASSERT_NE(port, 0);
    }
    // The port is free again: a new node can bind it.
    TGridNetClient probe(9);
    probe.ServiceRemoteStart(port);
    EXPECT_EQ(probe.RemotePort(), port);
}

TEST(GridSessionFormTest, ClientLogSavesAsLogClientIdTxtAndEntriesArriveOnTheMainThread)
{
    ServicesFixture fx;
    testing::TempFolder out;
    TGridNetClient node(3);
    // Added before the window exists, to show that the window starts with the entries the log
    // already has.
    node.LogNet->Add("before the window");
    // The window refers to the node and does not own it, so the node must outlive it. The first
    // lambda makes the console frame for the owner it is given.
    auto* form = new TGridClientForm(nullptr, [](QWidget* o) -> TGridNetConsoleFrame* { return new TGridNetConsoleFrame(o); },
                                     {}, node);
    form->LogDirectory = out.Path.string() + "/";
    EXPECT_EQ(form->windowTitle(), "Client 3");
    EXPECT_EQ(form->pcLog->currentIndex(), 1);
    EXPECT_TRUE(form->meLogClient->toPlainText().contains("before the window"));
    // After join() the entry has been added, but the text box belongs to the main thread and gets
    // it only through the event loop, hence the wait below.
    std::thread([&node] { node.LogNet->Add("from a node thread"); }).join();
    QTRY_VERIFY_WITH_TIMEOUT(form->meLogClient->toPlainText().contains("from a node thread"), 2000);
    EXPECT_TRUE(form->meLogMain->toPlainText().isEmpty() || !form->meLogMain->toPlainText().contains("from a node"));
    form->findChild<QPushButton*>("bnSaveLogClient")->click();
    // The file name carries the window's title, so logs of different nodes saved to one folder do
    // not overwrite each other.
    const std::string saved = testing::ReadFile(out.Path / "Log (Client 3).txt");
    EXPECT_NE(saved.find("from a node thread"), std::string::npos);
    form->findChild<QPushButton*>("bnClearLogClient")->click();
    EXPECT_TRUE(form->meLogClient->toPlainText().isEmpty());
    EXPECT_EQ(node.SessionCount(), 1);
    // Deleted directly, not closed, so the session count can be checked at once without sending
    // deferred events.
    delete form;
    EXPECT_EQ(node.SessionCount(), 0);
    // Lines after the window went are not delivered anywhere.
    node.LogNet->Add("later");
    QCoreApplication::processEvents();
}

TEST(GridSessionFormTest, ClosingAWindowAfterItsNodeWasShutDownLeavesTheNodeAlone)
{
    ServicesFixture fx;
    auto node = std::make_unique<TGridNetServer>(4);
    QPointer<TGridServerForm> form = new TGridServerForm(
        nullptr, [](QWidget* o) -> TGridNetConsoleFrame* { return new TGridNetConsoleFrame(o); }, {}, *node);
    // Must come before the node is destroyed. It cuts the window's tie to the node, so that
    // closing the window later does not reach into freed memory to end its session.
    form->ReleaseNode();
    node.reset();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(GridServicesFormTest, LooksOfTheWindowAndOfAClientSessionWithAFilledConsole)
{
    ServicesFixture fx;
    GridServicesLoginUser = "anna";
    GridServicesLoginPassword = "s3cret";
    TGridServicesForm form;
    form.bnLaunchClient->click();
    form.bnLaunchServer->click();
    // Selecting a fixed row and size keeps the picture the same from run to run.
    form.sgServices->setCurrentRow(0);
    form.resize(520, 330);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "grid_services_window"));
    // Starts client 2, whose list the fixture made, so the login succeeds and the console already
    // holds the script's output before the commands below.
    form.bnClient->click();
    TGridNodeForm& session = *form.SessionForms().back();
    session.Console->Enter("users");
    session.Console->Enter("services");
    session.Console->Enter("#frobnicate");
    // The logs carry times; the picture shows the console beside empty logs.
    for (QPlainTextEdit* m : session.findChildren<QPlainTextEdit*>())
        if (m != session.Console->meConsole)
            m->clear();
    session.resize(1000, 560);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(session, "grid_client_session_window"));
}

}  // namespace
}  // namespace vialtro
