// The visualiser windows off screen: the remote window's address texts and
// statuses, a live client node followed over loopback, its empty scene and
// status bar against a golden image, coalesced repaints, the callbacks of
// receivers at closing, and the local window filled from the state its node
// sends on registration.
#include "grid/ui/grid_net_vis_form.h"
#include "grid/ui/grid_net_vis_forms.h"
#include "grid/ui/grid_net_vis_local_form.h"
#include "grid/ui/grid_net_vis_remote_form.h"

#include "grid/client_msg_sender.h"
#include "grid/client_node.h"
#include "grid/client_visualiser.h"
#include "grid/msg_receiver.h"
#include "grid/server_node.h"
#include "engine/qt/polyra_control.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStyleFactory>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <thread>

namespace vialtro {
namespace {

// Runs the event loop until the condition holds, for at most ten seconds.
template <class F>
bool WaitFor(F condition)
{
    // Uses the steady clock, so a change of the system time cannot shorten or stretch the wait.
    // The condition is asked before the deadline: if it already holds, no event is processed at
    // all.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Work that other threads queue for the window is done here. With the sleep alone, a
        // condition that depends on it would not come true.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Sets a fixed style and font for the whole application, so the picture does not follow the
// desktop's settings. Call it before the widget is built and drawn.
void Look()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));
}

TEST(GridNetVisRemoteForm, AddressTextsNameTheNodeKindHostAndPort)
{
    struct TCase {
        const char* Text;
        bool Ok;
        int32_t Protocol;
        uint16_t Port;
        const char* Status;
    };
    const TCase cases[] = {
        {"mugs://", true, 1, 95, ""},
        {"MUGS://", true, 1, 95, ""},
        {"mugc://", true, 0, 85, ""},
        {"localhost:8085", true, 0, 8085, ""},
        {"127.0.0.1", true, 0, 85, ""},
        {"mugs://127.0.0.1:65535", true, 1, 65535, ""},
        {"http://localhost", false, 0, 0, "Unknown protocol"},
        {"mugc://localhost:8x", false, 0, 0, "Invalid port number"},
        {"mugc://localhost:", false, 0, 0, "Invalid port number"},
        {"localhost:0", false, 0, 0, "Invalid port number"},
        {"localhost:65536", false, 0, 0, "Invalid port number"},
        {"localhost:-5", false, 0, 0, "Invalid port number"},
        {"300.1.2.3", false, 0, 0, "Not a valid IP"},
    };
    for (const TCase& c : cases) {
        const TGridVisAddress a = TGridNetVisRemoteForm::ParseAddress(c.Text);
        EXPECT_EQ(a.Ok, c.Ok) << c.Text;
        // A refused text is judged by its status alone. The zeros in those rows of the table are
        // fillers and are not compared.
        if (!c.Ok) {
            EXPECT_EQ(a.Status, c.Status) << c.Text;
            continue;
        }
        EXPECT_EQ(a.Protocol, c.Protocol) << c.Text;
        EXPECT_EQ(a.Address.Port, c.Port) << c.Text;
        EXPECT_EQ(a.Address.IP, NetLoopbackIP) << c.Text;
        EXPECT_FALSE(a.HostName.empty()) << c.Text;
    }
}

TEST(GridNetVisRemoteForm, EmptySceneAndStatusBarMatchTheirGolden)
{
    Look();
    // Static, so it has to be set before the window is built, and it stays set for later tests.
    // Drawing in software keeps the picture independent of the graphics driver.
    TGridNetVisForm::SoftwareOnly = true;
    // The window deletes itself some time after close. The QPointer turns null at that moment,
    // which the wait at the end looks for.
    QPointer<TGridNetVisRemoteForm> form = new TGridNetVisRemoteForm;
    form->resize(640, 400);
    form->show();
    form->SetStatus("Ready");
    // No blinking caret in the picture.
    form->VisForm->PaintBox1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle().toStdString(), "Visualizer Remote");
    EXPECT_FALSE(form->VisForm->UsesOpenGL());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*form, "grid_net_vis_remote_empty"));
    form->close();
    QApplication::processEvents();
    EXPECT_TRUE(WaitFor([&] { return form.isNull(); }));
}

// A client node whose visualiser service listens on loopback.
struct TLiveClient {
    TLiveClient()
    {
        // Port 0 lets the system choose a free one, so two clients can listen side by side. The
        // real number can be read only after the start.
        Node.Sender->ServiceRemoteStart(0);
        Port = Node.Sender->RemotePort();
    }
    // The service stops while Node still exists, since members are destroyed after the
    // destructor's body.
    ~TLiveClient() { Node.Sender->ServiceRemoteStop(); }
    std::string Address() const { return "mugc://127.0.0.1:" + std::to_string(Port); }
    TGridNetClient Node{3};
    uint16_t Port = 0;
};

TEST(GridNetVisRemoteForm, FollowsALiveClientOnceAndReportsWhatItCannotFind)
{
    TGridNetVisForm::SoftwareOnly = true;
    TLiveClient live;
    auto* form = new TGridNetVisRemoteForm;
    form->show();
    form->edAddress->setText(QString::fromStdString(live.Address()));
    form->tbConnectClick();
    EXPECT_EQ(form->Status().rfind("Connected to ", 0), 0u) << form->Status();
    ASSERT_EQ(form->Entries.size(), 1u);
    // The same address again has to be recognised as an existing link, so neither the window's
    // list nor the scene's gets a second entry.
    form->tbConnectClick();
    EXPECT_EQ(form->Status().rfind("Already connected to ", 0), 0u) << form->Status();
    EXPECT_EQ(form->Entries.size(), 1u);
    EXPECT_EQ(form->VisForm->Scene.Entries.size(), 1u);
    // The node's news reach the scene, the model copied at the next frame.
    live.Node.Sender->SendMessage(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caSuspended));
    // Refresh brings the news into the model that is read here, so it is called again on each
    // round. The model is read under the scene's lock.
    ASSERT_TRUE(WaitFor([&] {
        form->VisForm->Scene.Refresh();
        std::lock_guard lock(form->VisForm->Scene.Critical);
        return static_cast<TGridMsgClientModel&>(*form->VisForm->Scene.Entries[0]->Model).Client.Suspended;
    }));
    EXPECT_TRUE(WaitFor([&] { return form->BytesText() != "0 bytes"; }));
    // There is no link to this address, so disconnecting reports "Not found". The live link has to
    // survive it, because the next disconnect still finds it and ends with "Ready".
    form->edAddress->setText("mugc://127.0.0.1:1");
    form->tbDisconnectClick();
    EXPECT_EQ(form->Status(), "Not found");
    form->edAddress->setText(QString::fromStdString(live.Address()));
    form->tbDisconnectClick();
    EXPECT_EQ(form->Status(), "Ready");
    EXPECT_TRUE(form->Entries.empty());
    EXPECT_TRUE(form->VisForm->Scene.Entries.empty());
    // Nothing listens on port 1: the window stays usable.
    form->edAddress->setText("mugc://127.0.0.1:1");
    form->tbConnectClick();
    // It says where and why.
    const std::string status = form->Status();
    // The beginning and the reason are checked separately, which leaves the way the host is
    // written between them open.
    EXPECT_EQ(status.rfind("Failed to connect to ", 0), 0u) << status;
    EXPECT_NE(status.find(":1: Connection refused"), std::string::npos) << status;
    delete form;
}

TEST(GridNetVisRemoteForm, ClosingWhileANodeKeepsSendingJoinsEveryReceiverFirst)
{
    TGridNetVisForm::SoftwareOnly = true;
    TLiveClient live, second;
    QPointer<TGridNetVisRemoteForm> form = new TGridNetVisRemoteForm;
    form->show();
    // Two links, of which just the first gets a steady stream of messages. Closing therefore has
    // to end a busy receiver and a quiet one.
    for (const TLiveClient* l : {&live, &second}) {
        form->edAddress->setText(QString::fromStdString(l->Address()));
        form->tbConnectClick();
    }
    ASSERT_EQ(form->Entries.size(), 2u);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop)
            live.Node.Sender->SendMessage(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caResumed));
    });
    // The node's messages reach the window while it closes.
    const int64_t received = form->VisForm->Scene.BytesReceived;
    // Waits until more bytes have come in than before, so messages are known to be arriving when
    // the window closes.
    ASSERT_TRUE(WaitFor([&] { return form->VisForm->Scene.BytesReceived > received; }));
    // The references keep the receivers alive after the window has let go of its own, so their
    // state can still be read.
    std::vector<TRef<TGridNetMsgReceiver>> receivers;
    for (const auto& e : form->Entries)
        receivers.push_back(e.Receiver);
    form->close();
    // Closed: every link is down and no callback is left.
    for (const auto& r : receivers) {
        EXPECT_EQ(r->GetState(), TGridNetMsgState::msReady);
        EXPECT_FALSE(r->OnMessage);
    }
    // Stopped only after the checks, so the node went on sending throughout the closing. The join
    // has to come before live is destroyed, as the thread uses its sender.
    stop = true;
    sender.join();
    EXPECT_TRUE(WaitFor([&] { return form.isNull(); }));
}

TEST(GridNetVisForm, ABurstOfRepaintRequestsGivesOneFrame)
{
    TGridNetVisForm::SoftwareOnly = true;
    TGridNetVisForm form;
    form.resize(300, 200);
    form.show();
    // Every frame due drawn: none is asked for, none waits to be painted.
    const auto served = [&] {
        // A frame can wait in two places: as a request of the form and as a posted update event.
        // The second is delivered here, and RepaintDue is asked again because painting may request
        // another frame.
        if (form.RepaintDue())
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return !form.RepaintDue();
    };
    // Lets the frames caused by showing the window finish first; otherwise one of them would be
    // counted with the burst.
    ASSERT_TRUE(WaitFor([&] { return form.Frames > 0 && served(); }));
    const int32_t before = form.Frames;
    // 100 requests from another thread meet 100 from this one. No events are processed in between,
    // so all 200 are expected to end in a single frame.
    std::thread other([&] {
        for (int i = 0; i < 100; ++i)
            form.RequestRepaint();
    });
    for (int i = 0; i < 100; ++i)
        form.RequestRepaint();
    // Joined before events run again. A request arriving after the frame was drawn would rightly
    // ask for a second one.
    other.join();
    ASSERT_TRUE(WaitFor([&] { return form.Frames > before && served(); }));
    EXPECT_EQ(form.Frames, before + 1);
}

TEST(GridNetVisForm, KeysAndTheWheelReachTheSceneCamera)
{
    TGridNetVisForm::SoftwareOnly = true;
    TGridNetVisForm form;
    form.resize(400, 300);
    form.show();
    QApplication::processEvents();
    QTest::keyClick(form.PaintBox1, Qt::Key_C);
    EXPECT_TRUE(form.Scene.Compact);
    // Both values are moved away from their defaults so that the reset by F4 can be seen. Compact
    // was switched on before and has to stay on.
    form.Scene.Camera.Scale = 0.25;
    form.Scene.Camera.Rotation = 1;
    QTest::keyClick(form.PaintBox1, Qt::Key_F4);
    EXPECT_EQ(form.Scene.Camera.Scale, 1);
    EXPECT_EQ(form.Scene.Camera.Rotation, 0);
    EXPECT_TRUE(form.Scene.Compact);
    const QPointF at(100, 80);
    // 1200 is ten wheel steps of 120. Starting from the scale of 1 that F4 left, they have to end
    // at 2.
    QWheelEvent wheel(at, form.PaintBox1->mapToGlobal(at), QPoint(), QPoint(0, 1200), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.PaintBox1, &wheel);
    EXPECT_EQ(form.Scene.Camera.Scale, 2);
}

TEST(GridNetVisLocalForm, FillsFromTheStateItsNodeSendsOnRegistration)
{
    TGridNetVisForm::SoftwareOnly = true;
    TGridNetClient node(3);
    // Before the window: the sender's model knows, and its state says so.
    node.Sender->SendMessage(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caSuspended));
    {
        auto* form = static_cast<TGridNetVisLocalForm*>(ShowGridNetVisLocal(nullptr, &node));
        EXPECT_EQ(form->windowTitle().toStdString(), "Client 3");
        // Nothing decoded before the queue turns; then the state.
        TGridNetVisScene& scene = form->VisForm->Scene;
        // The scene has its one entry at once, but the state is still queued. No events have run,
        // so the model shows the default, not suspended.
        EXPECT_EQ(scene.Refresh(), 1);
        EXPECT_FALSE(static_cast<TGridMsgClientModel&>(*scene.Entries[0]->Model).Client.Suspended);
        ASSERT_TRUE(WaitFor([&] {
            scene.Refresh();
            return static_cast<TGridMsgClientModel&>(*scene.Entries[0]->Model).Client.Suspended;
        }));
        // The state has to arrive as the latest entry in the log, before the two further messages
        // are sent.
        EXPECT_EQ(form->MsgReceiver->Log().back().Text, "State updated");
        // Further messages follow; those still queued at closing are released.
        node.Sender->SendMessage(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caResumed));
        node.Sender->SendMessage(std::make_unique<TGridMsgClient>(TGridMsgClientAction::caSuspended));
        // Deleted without processing events, so the two messages just sent can still be waiting.
        // The inner block also ends the window before its node.
        delete form;
    }
    // The same call opens a window for a server node, with the title following the node's kind and
    // number.
    TGridNetServer server(1);
    auto* form = ShowGridNetVisLocal(nullptr, &server);
    EXPECT_EQ(form->windowTitle().toStdString(), "Server 1");
    delete form;
}

}  // namespace
}  // namespace vialtro
