// Session addresses and the remote session window: schemes, ports and
// hosts as typed, dotted addresses connected by number, refused and wrong
// kind connections as status lines, and sessions on a node's remote service
// whose consoles query on their own threads and end before their links.
#include "grid/ui/session_remote_form.h"

#include "grid/client_node.h"
#include "grid/server_node.h"
#include "grid/ui/session_address.h"

#include "grid/ui/tests/grid_ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vialtro {
namespace {

using gridtest::FreePort;
using gridtest::NullHost;

TEST(GridSessionAddressTest, SchemesPortsAndHostsAsTyped)
{
    struct Case {
        const char* Text;
        bool Ok;
        TGridAddressError Error;
        int32_t Protocol;
        const char* Host;
        uint16_t Port;
    };
    using E = TGridAddressError;
    for (const Case& c : {Case{"", true, E::aeNone, 0, "localhost", 80},
                          Case{"mugs://10.0.0.5", true, E::aeNone, 1, "10.0.0.5", 90},
                          Case{"MUGS://Host:95", true, E::aeNone, 1, "Host", 95},
                          Case{"mugc://box:0", true, E::aeNone, 0, "box", 0},
                          Case{"box:65535", true, E::aeNone, 0, "box", 65535},
                          Case{"mugx://h", false, E::aeProtocol, 0, "", 0},
                          Case{"h:70000", false, E::aePort, 0, "", 0},
                          Case{"h:8a", false, E::aePort, 0, "", 0},
                          Case{"h:", false, E::aePort, 0, "", 0},
                          Case{"h:-1", false, E::aePort, 0, "", 0}}) {
        TGridSessionAddress a;
        TGridAddressError e;
        EXPECT_EQ(GridSplitSessionAddress(c.Text, a, e), c.Ok) << c.Text;
        EXPECT_EQ(e, c.Error) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(a.Protocol, c.Protocol) << c.Text;
            EXPECT_EQ(a.Host, c.Host) << c.Text;
            EXPECT_EQ(a.Port, c.Port) << c.Text;
        }
    }
}

TEST(GridSessionAddressTest, DottedAddressConnectsByNumberEvenWithoutAReverseName)
{
    TGridSessionAddress a;
    a.Host = "192.0.2.77";  // a documentation address: no reverse name
    a.Port = 90;
    std::string name;
    TNetAddress resolved;
    TGridAddressError e;
    ASSERT_TRUE(GridResolveSessionAddress(a, name, resolved, e));
    EXPECT_EQ(resolved.IP, MakeIP(192, 0, 2, 77));
    EXPECT_EQ(resolved.Port, 90);
    EXPECT_FALSE(name.empty());
    for (const char* bad : {"1.2.3", "1.2.3.4.5", "300.1.1.1", "1.2.3.x"}) {
        a.Host = bad;
        EXPECT_FALSE(GridResolveSessionAddress(a, name, resolved, e)) << bad;
        EXPECT_EQ(e, TGridAddressError::aeInvalidIP) << bad;
    }
    a.Host = "localhost";
    ASSERT_TRUE(GridResolveSessionAddress(a, name, resolved, e));
    EXPECT_EQ(resolved.IP, NetLoopbackIP);
    EXPECT_EQ(GridSessionFullPath(1, "box", 95), "mugs://box:95");
}


// The name the window shows for 127.0.0.1: its reverse name, else itself.
std::string ReverseName127()
{
    TGridSessionAddress a;
    a.Host = "127.0.0.1";
    std::string name;
    TNetAddress resolved;
    TGridAddressError e;
    return GridResolveSessionAddress(a, name, resolved, e) ? name : a.Host;
}

bool ConsoleHas(const TGridNetConsoleFrame& c, const QString& text) { return c.meConsole->toPlainText().contains(text); }

TEST(GridSessionRemoteFormTest, RefusedAndWrongKindConnectionsAreStatusLines)
{
    TGridNetSesRemoteForm form;
    EXPECT_EQ(form.windowTitle(), "Session Remote");
    EXPECT_EQ(form.Panels[0]->text(), "Not connected");
    EXPECT_FALSE(form.tbDisconnect->isEnabled());
    // The failure names the place, which the status line showed before it.
    const uint16_t refusing = FreePort();
    form.edAddress->setText(QString("localhost:%1").arg(refusing));
    form.tbConnect->trigger();
    EXPECT_EQ(form.Panels[0]->text(), QString("Failed: Connection refused (localhost:%1)").arg(refusing));
    EXPECT_TRUE(form.Sessions().empty());
    form.edAddress->setText("mugx://localhost");
    QTest::keyClick(form.edAddress, Qt::Key_Return);
    EXPECT_EQ(form.Panels[0]->text(), "Unknown protocol");
    form.edAddress->setText("localhost:8a");
    form.tbConnect->trigger();
    EXPECT_EQ(form.Panels[0]->text(), "Invalid port number");
    form.edAddress->setText("1.2.3");
    form.tbConnect->trigger();
    EXPECT_EQ(form.Panels[0]->text(), "Not a valid IP");
    // A server node reached with the client scheme closes after refusing.
    TGridNetServer server(1);
    server.ServiceRemoteStart(FreePort());
    form.edAddress->setText(QString("mugc://127.0.0.1:%1").arg(server.RemotePort()));
    form.tbConnect->trigger();
    EXPECT_EQ(form.Panels[0]->text().toStdString(),
              "Failed: Disconnected by peer (" + ReverseName127() + ":" + std::to_string(server.RemotePort()) + ")");
    EXPECT_TRUE(form.Sessions().empty());
}

TEST(GridSessionRemoteFormTest, HomeOpensAThreadedConsoleOnTheLocalClientNodeAndClosingEndsEverySession)
{
    TGridNetClient node(1);
    node.ServiceRemoteStart(FreePort());
    auto* form = new TGridNetSesRemoteForm;
    form->HomePort = node.RemotePort();
    form->tbHome->trigger();
    ASSERT_EQ(form->Sessions().size(), 1u);
    TGridSessionEntry* e = form->ActiveSession;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->FullPath, "mugc://localhost:" + std::to_string(node.RemotePort()));
    EXPECT_EQ(form->pcSessions->tabText(0), "Client 1");
    EXPECT_TRUE(ConsoleHas(*e->Console, "Type 'help' for a list of available commands."));
    EXPECT_EQ(form->Panels[1]->text(), "Not logged in");
    EXPECT_EQ(form->edAddress->text().toStdString(), e->FullPath);
    e->Console->Enter("services");
    QTRY_VERIFY_WITH_TIMEOUT(!e->Console->QueryRunning() && ConsoleHas(*e->Console, "Not logged in."), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(form->Panels[2]->text(), QString("Done"), 5000);
    EXPECT_GT(e->BytesReceived.load(), 0);
    e->Console->Enter("login 'x");
    QTRY_COMPARE_WITH_TIMEOUT(form->Panels[2]->text(), QString("Local error"), 5000);
    // A second session to the same node, then the window closes with both.
    form->tbHome->trigger();
    ASSERT_EQ(form->Sessions().size(), 2u);
    QTRY_COMPARE_WITH_TIMEOUT(node.SessionCount(), 2, 5000);
    delete form;
    QTRY_COMPARE_WITH_TIMEOUT(node.SessionCount(), 0, 5000);
}

TEST(GridSessionRemoteFormTest, DisconnectClosesTheActiveSessionOnly)
{
    TGridNetClient node(2);
    node.ServiceRemoteStart(FreePort());
    TGridNetSesRemoteForm form;
    form.HomePort = node.RemotePort();
    form.tbHome->trigger();
    form.tbHome->trigger();
    ASSERT_EQ(form.Sessions().size(), 2u);
    form.tbDisconnect->trigger();
    EXPECT_EQ(form.Sessions().size(), 1u);
    EXPECT_EQ(form.pcSessions->count(), 1);
    EXPECT_EQ(form.ActiveSession, form.Sessions()[0].get());
    form.tbDisconnect->trigger();
    EXPECT_TRUE(form.Sessions().empty());
    EXPECT_EQ(form.Panels[0]->text(), "Not connected");
    EXPECT_FALSE(form.tbDisconnect->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(node.SessionCount(), 0, 5000);
}

}  // namespace
}  // namespace vialtro
