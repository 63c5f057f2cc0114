// The remote video session frame and the remote video page: the lines each
// action sends, the login echo without its password, the buttons by the
// selected task, discarded downloads, scan errors inside a batch, logging
// out; the page's addresses, refused connections, a session on a client
// node over loopback, and closing with sessions open.
#include "grid/ui/video_form_remote.h"

#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "grid/client_node.h"
#include "ui/tests/widget_golden.h"

#include "grid/ui/tests/grid_ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace vialtro {
namespace {

using gridtest::FreePort;
using gridtest::NullHost;

// A frame without threads whose node is a stand-in: it records the first
// line of every query and answers with what the test gives.
struct FrameFixture {
    FrameFixture()
    {
        Frame.OnQueryReply = [this](QObject*, TGridQuery& q, std::unique_ptr<TGridNetReply>& reply) {
            const std::vector<std::string> text = q.ToText();
            Sent.push_back(text.empty() ? std::string() : text[0]);
            reply = Answer ? Answer(Sent.back()) : std::make_unique<TGridNetReplySuccess>();
            return true;
        };
    }
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        for (const QString& l : Frame.meStream->toPlainText().split('\n'))
            lines.push_back(l.toStdString());
        return lines;
    }
    void LogIn(std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks = {})
    {
        auto shared = std::make_shared<std::vector<std::unique_ptr<TGridNetTaskDesc>>>(std::move(tasks));
        Answer = [shared](const std::string& line) -> std::unique_ptr<TGridNetReply> {
            if (line.rfind("login", 0) == 0) {
                auto r = std::make_unique<TGridNetReplyIdentityState>();
                r->UserName = "anna";
                return r;
            }
            if (line == "tasks") {
                auto r = std::make_unique<TGridNetReplyTasks>();
                CopyList(r->Tasks, *shared);
                return r;
            }
            if (line == "query") {
                auto r = std::make_unique<TGridNetReplyClientQuery>();
                r->Client.Name = "Client 1";
                r->Client.Performance = 12.5;
                return r;
            }
            return std::make_unique<TGridNetReplySuccess>();
        };
        Frame.edUserName->setText("anna");
        Frame.edPassword->setText("s3cret");
        Frame.bnLogin->click();
        Frame.UpdateControls();
    }
    TT3dVideoRemoteFrame Frame;
    std::vector<std::string> Sent;
    std::function<std::unique_ptr<TGridNetReply>(const std::string&)> Answer;
};

std::unique_ptr<TGridNetTaskDesc> Task(int32_t id, uint8_t state, double priority)
{
    auto t = std::make_unique<TGridNetTaskDesc>();
    t->Id = id;
    t->State = state;
    t->Priority = priority;
    t->ItemCountTotal = 8;
    t->ItemCountCompleted = 3;
    return t;
}

TEST(GridVideoRemoteFrameTest, LoginSendsFourLinesAndItsEchoHidesThePassword)
{
    FrameFixture f;
    f.LogIn();
    ASSERT_EQ(f.Sent.size(), 4u);
    EXPECT_EQ(f.Sent[1], "query");
    EXPECT_EQ(f.Sent[2], "tasks");
    EXPECT_EQ(f.Sent[3], "files");
    const std::vector<std::string> log = f.Log();
    EXPECT_EQ(log[0], "> login 'anna' '********'");
    EXPECT_EQ(log[1], "Identity received.");
    EXPECT_EQ(log[2], "> query");
    EXPECT_EQ(log[3], "Client information received.");
    EXPECT_EQ(log[5], "Tasks received.");
    for (const std::string& l : log)
        EXPECT_EQ(l.find("s3cret"), std::string::npos);
    EXPECT_TRUE(f.Frame.LoggedIn());
    EXPECT_EQ(f.Frame.lbHostName->text(), "Client 1");
    EXPECT_EQ(f.Frame.lbHostPerformance->text(), "12.5 cu");
    EXPECT_FALSE(f.Frame.bnLogin->isEnabled());
}

TEST(GridVideoRemoteFrameTest, TaskButtonsFollowTheSelectedTaskAndSendItsLines)
{
    FrameFixture f;
    std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks;
    tasks.push_back(Task(4, 0, 1));
    for (QAction* a : {f.Frame.tbPriorityRaise, f.Frame.tbPriorityLower, f.Frame.tbSuspendResume, f.Frame.tbAbort})
        EXPECT_FALSE(a->isEnabled());
    f.LogIn(std::move(tasks));
    ASSERT_EQ(f.Frame.sgTasks->TaskId, 4);
    EXPECT_TRUE(f.Frame.tbAbort->isEnabled());
    EXPECT_EQ(f.Frame.tbSuspendResume->toolTip().toStdString(), TranslateText("Επανέναρξη εργασίας"));
    f.Sent.clear();
    f.Frame.tbSuspendResume->trigger();
    f.Frame.tbPriorityRaise->trigger();
    f.Frame.tbPriorityLower->trigger();
    f.Frame.tbAbort->trigger();
    std::vector<std::string> actions;
    for (const std::string& s : f.Sent)
        if (s.rfind("task ", 0) == 0)
            actions.push_back(s);
    EXPECT_EQ(actions, (std::vector<std::string>{"task 4 resume", "task 4 priority 2", "task 4 priority 0.5",
                                                 "task 4 abort"}));
}

TEST(GridVideoRemoteFrameTest, CancelledDownloadIsDiscardedAndWritesNoFile)
{
    testing::TempFolder dir;
    FrameFixture f;
    auto file = std::make_unique<TGridNetFileDesc>();
    file->Name = "Road.avi";
    f.Frame.Files.push_back(std::move(file));
    f.Frame.sgFiles->FileName = "Road.avi";
    f.Answer = [](const std::string&) -> std::unique_ptr<TGridNetReply> {
        auto r = std::make_unique<TGridNetReplyFileGet>();
        r->FileName = "Road.avi";
        r->FileData->WriteBuffer("RIFF", 4);
        return r;
    };
    f.Frame.AskSaveFileName = [](std::string&) { return false; };
    f.Frame.tbDownloadClick();
    EXPECT_EQ(f.Log().back(), "File discarded.");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path));
    const std::string target = (dir.Path / "saved.avi").string();
    f.Frame.AskSaveFileName = [&target](std::string& name) {
        name = target;
        return true;
    };
    f.Frame.tbDownloadClick();
    EXPECT_EQ(f.Log().back(), "File transferred.");
    EXPECT_EQ(testing::ReadFile(target), "RIFF");
    EXPECT_EQ(f.Sent.back(), "file 'Road.avi' get");
}

TEST(GridVideoRemoteFrameTest, ScanErrorInABatchLineDoesNotStopTheNextLines)
{
    FrameFixture f;
    f.Frame.DoQuery(nullptr, {"login 'x", "tasks"});
    EXPECT_EQ(f.Sent, (std::vector<std::string>{"tasks"}));
    EXPECT_EQ(f.Log().back(), "Ok.");
    // An unknown raw literal is a scan error too.
    f.Frame.DoQuery(nullptr, {"task create <thing> <state> 'a'"});
    EXPECT_EQ(f.Frame.Status, TGridNetQueryStatus::qsErrorLocal);
}

TEST(GridVideoRemoteFrameTest, LogoutEmptiesTheGridsAndTheNodeLabels)
{
    FrameFixture f;
    std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks;
    tasks.push_back(Task(1, 1, 1));
    f.LogIn(std::move(tasks));
    EXPECT_EQ(f.Frame.Tasks.size(), 1u);
    f.Answer = [](const std::string&) -> std::unique_ptr<TGridNetReply> {
        return std::make_unique<TGridNetReplyIdentityState>();
    };
    f.Frame.bnLogout->click();
    f.Frame.UpdateControls();
    EXPECT_FALSE(f.Frame.LoggedIn());
    EXPECT_TRUE(f.Frame.Tasks.empty());
    EXPECT_EQ(f.Frame.lbHostName->text(), "-");
    EXPECT_EQ(f.Frame.sgTasks->TaskId, -1);
    EXPECT_FALSE(f.Frame.tbRecordVideo->isEnabled());
}



TEST(GridVideoRemotePageTest, AddressesAndRefusedConnectionsAreStatusLines)
{
    NullHost host;
    TT3dVideoFormRemote page(&host, nullptr);
    EXPECT_EQ(page.PanelText(0).trimmed().toStdString(), TranslateText("Σύνδεση κλειστή"));
    EXPECT_FALSE(page.tbDisconnect->isEnabled());
    struct Case {
        std::string Address;
        const char* Shown;
    };
    const uint16_t refusing = FreePort();
    for (const Case& c : {Case{"mugx://h", "Άγνωστο πρωτόκολλο"}, Case{"h:70000", "Μη έγκυρος αριθμός θύρας"},
                          Case{"h:8a", "Μη έγκυρος αριθμός θύρας"}, Case{"1.2.3", "Μη έγκυρη διεύθυνση IP"},
                          Case{"localhost:" + std::to_string(refusing), nullptr}}) {
        page.edAddress->setText(QString::fromStdString(c.Address));
        QTest::keyClick(page.edAddress, Qt::Key_Return);
        const std::string shown = page.PanelText(0).trimmed().toStdString();
        if (c.Shown)
            EXPECT_EQ(shown, TranslateText(c.Shown)) << c.Address;
        else
            EXPECT_EQ(shown, TranslateText("Πρόβλημα") + ": " + TranslateText("Σύνδεση αδύνατη") + " (localhost:" +
                                 std::to_string(refusing) + ")")
                << c.Address;
        EXPECT_TRUE(page.Sessions().empty());
    }
}

TEST(GridVideoRemotePageTest, SessionOnAClientNodeLogsInAndClosingThePageEndsEverySession)
{
    testing::TempFolder dir;
    TGridNetClient node(1);
    node.SystemDir = dir.Path.string() + "/";
    std::ofstream(dir.Path / "Users.txt", std::ios::binary) << GridUserLine("anna", "s3cret", false, 1000) << "\r\n";
    node.LoadUsers();
    node.ServiceRemoteStart(FreePort());
    NullHost host;
    auto* page = new TT3dVideoFormRemote(&host, nullptr);
    page->resize(1000, 600);
    page->edAddress->setText(QString("127.0.0.1:%1").arg(node.RemotePort()));
    page->tbConnect->trigger();
    ASSERT_EQ(page->Sessions().size(), 1u);
    TT3dVideoRemoteSession* e = page->ActiveSession;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->FullPath.rfind("mugc://", 0), 0u);
    EXPECT_EQ(page->PanelText(1).trimmed().toStdString(), TranslateText("Εκτός συστήματος"));
    e->Frame->edUserName->setText("anna");
    e->Frame->edPassword->setText("s3cret");
    e->Frame->bnLogin->click();
    QTRY_VERIFY_WITH_TIMEOUT(!e->Frame->BatchRunning() && e->Frame->LoggedIn(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(page->PanelText(1).trimmed() == "anna", 5000);
    EXPECT_TRUE(page->tbRefresh->isEnabled());
    EXPECT_EQ(page->pcSessions->tabText(0), "Client 1 / anna");
    EXPECT_NE(e->Frame->lbHostName->text(), "-");
    page->edAddress->setText(QString("127.0.0.1:%1").arg(node.RemotePort()));
    page->tbConnect->trigger();
    page->edAddress->setText(QString("127.0.0.1:%1").arg(node.RemotePort()));
    page->tbConnect->trigger();
    ASSERT_EQ(page->Sessions().size(), 3u);
    QTRY_COMPARE_WITH_TIMEOUT(node.SessionCount(), 3, 5000);
    // Progress reports refresh the controls at most once a second; every
    // block counts.
    TGridSessionReceiver& link = *page->Sessions()[2]->Receiver;
    const int32_t received = page->Sessions()[2]->BytesReceived;
    page->LastUpdate = 0;
    link.TransferSending = false;
    link.OnTransferProgress(&link, 10, 100, 10);
    const uint32_t first = page->LastUpdate;
    EXPECT_NE(first, 0u);
    link.OnTransferProgress(&link, 30, 100, 20);
    EXPECT_EQ(page->LastUpdate, first);
    EXPECT_EQ(page->Sessions()[2]->BytesReceived, received + 30);
    page->pcSessions->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // The reply time, the port and the names of this computer change from
    // run to run.
    e->Frame->LastReply = -1;
    e->HostName = "box";
    e->HostPort = 80;
    e->FullPath = "mugc://box:80";
    e->Frame->Client.Name = "box";
    page->UpdateControls();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*page, "grid_video_remote_page"));
    delete page;
    QTRY_COMPARE_WITH_TIMEOUT(node.SessionCount(), 0, 5000);
}

}  // namespace
}  // namespace vialtro
