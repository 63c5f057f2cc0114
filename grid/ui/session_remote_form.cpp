#include "grid/ui/session_remote_form.h"

#include "grid/ui/client_console.h"
#include "grid/ui/server_console.h"
#include "grid/ui/session_address.h"
#include "grid/ui/session_link.h"
#include "grid/utils.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* ConnectFailure(TGridSessionClientStateCode code)
{
    using C = TGridSessionClientStateCode;
    switch (code) {
    case C::scProtocolUnsupported: return "Protocol unsupported";
    case C::scDisconnectedByPeer: return "Disconnected by peer";
    case C::scTimeOut: return "Timeout";
    case C::scConnectionRefused: return "Connection refused";
    case C::scHostUnreachable: return "Host unreachable";
    case C::scConnectionAborted: return "Connection aborted";
    case C::scUnexpectedException: return "Unexpected exception";
    default: return "";
    }
}

std::string TransferText(TNetTCPTransferState state, bool sending, int32_t count)
{
    using S = TNetTCPTransferState;
    switch (state) {
    case S::tsHandshaking: return sending ? "Handshaking..." : "Waiting for reply...";
    case S::tsInProgress: return (sending ? "Sent " : "Received ") + FormatByteSize(count);
    case S::tsCancelled: return sending ? "Query cancelled" : "Reply cancelled";
    case S::tsCancelledByPeer: return sending ? "Query cancelled by peer" : "Reply cancelled by peer";
    case S::tsCompleted: return sending ? "Waiting for reply..." : "Decoding reply...";
    default: return {};
    }
}

}  // namespace

void TGridSessionEntry::QueryBegin()
{
    QueryState = 0;
    Parent->PostUpdateControls();
}

void TGridSessionEntry::QueryEnd(TGridNetQueryStatus status)
{
    SetQueryEnd(status);
    Parent->PostUpdateControls();
}

TGridNetSesRemoteForm::TGridNetSesRemoteForm(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("GridNetSesRemoteForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Session Remote"));
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(this);
    ToolBar->setIconSize(QSize(24, 24));
    const auto action = [this](const char* name, const char* text, QStyle::StandardPixmap icon) {
        QAction* a = ToolBar->addAction(style()->standardIcon(icon), QString::fromLatin1(text));
        a->setObjectName(name);
        return a;
    };
    tbConnect = action("tbConnect", "Connect", QStyle::SP_DialogApplyButton);
    tbDisconnect = action("tbDisconnect", "Disconnect", QStyle::SP_DialogCancelButton);
    tbStop = action("tbStop", "Stop", QStyle::SP_BrowserStop);
    tbHome = action("tbHome", "Home", QStyle::SP_DirHomeIcon);
    edAddress = new QLineEdit(ToolBar);
    edAddress->setObjectName("edAddress");
    edAddress->setFrame(false);
    ToolBar->addWidget(edAddress);
    layout->addWidget(ToolBar);
    pcSessions = new QTabWidget(this);
    pcSessions->setObjectName("pcSessions");
    layout->addWidget(pcSessions, 1);
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName("sbStatus");
    sbStatus->setSizeGripEnabled(false);
    const int widths[4] = {192, 128, 160, 160};
    for (int i = 0; i < 4; ++i) {
        Panels[i] = new QLabel(sbStatus);
        Panels[i]->setFixedWidth(widths[i]);
        sbStatus->addWidget(Panels[i]);
    }
    pbProgress = new QProgressBar(sbStatus);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setTextVisible(false);
    pbProgress->setFixedWidth(50 - 24);
    pbProgress->setRange(0, 100);
    sbStatus->addWidget(pbProgress);
    layout->addWidget(sbStatus);

    ClientConsoleFrameClass = [](QWidget* o) -> TGridNetConsoleFrame* { return new TGridNetClientConsoleFrame(o); };
    ServerConsoleFrameClass = [](QWidget* o) -> TGridNetConsoleFrame* { return new TGridNetServerConsoleFrame(o); };
    connect(tbConnect, &QAction::triggered, this, [this] { tbConnectClick(); });
    connect(tbDisconnect, &QAction::triggered, this, [this] { tbDisconnectClick(); });
    connect(tbStop, &QAction::triggered, this, [this] { tbStopClick(); });
    connect(tbHome, &QAction::triggered, this, [this] { tbHomeClick(); });
    connect(pcSessions, &QTabWidget::currentChanged, this, [this] { pcSessionsChange(); });
    edAddress->installEventFilter(this);
    UpdateControls();
}

TGridNetSesRemoteForm::~TGridNetSesRemoteForm()
{
    // Every session's query thread ends and its link disconnects before the
    // tabs and consoles go.
    while (!FSessions.empty())
        CloseSessionEntry(FSessions.back().get());
}

bool TGridNetSesRemoteForm::eventFilter(QObject* watched, QEvent* event)
{
    if (GridEnterPressed(watched, event, edAddress)) {
        tbConnectClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TGridNetSesRemoteForm::ShowStatus(const std::string& text)
{
    Panels[0]->setText(Q(text));
    Panels[0]->repaint();
}

void TGridNetSesRemoteForm::PostUpdateControls()
{
    QMetaObject::invokeMethod(this, [this] { UpdateControls(); }, Qt::QueuedConnection);
}

bool TGridNetSesRemoteForm::ParseSessionAddress(const std::string& text, int32_t& protocol, std::string& hostName,
                                                TNetAddress& address)
{
    static const TGridAddressTexts texts{"Unknown protocol", "Invalid port number", "Looking up %s...", "Look up failed",
                                         "Not a valid IP"};
    return GridParseSessionAddress(text, texts, [this](const std::string& s) { ShowStatus(s); }, protocol, hostName,
                                   address);
}

void TGridNetSesRemoteForm::tbConnectClick()
{
    int32_t protocol = 0;
    std::string host;
    TNetAddress address;
    if (ParseSessionAddress(edAddress->text().toStdString(), protocol, host, address))
        OpenSession(protocol, host, address);
}

void TGridNetSesRemoteForm::tbHomeClick() { OpenSession(0, "localhost", MakeNetAddress(NetLoopbackIP, HomePort)); }

TGridSessionEntry* TGridNetSesRemoteForm::OpenSession(int32_t protocol, const std::string& hostName,
                                                      const TNetAddress& address)
{
    ShowStatus("Contacting " + hostName + "...");
    auto receiver = std::make_unique<TGridSessionReceiver>();
    receiver->Connect(protocol, address);
    if (receiver->State != TGridSessionClientState::csConnected) {
        // The place too: the status line no longer shows what was contacted.
        ShowStatus(std::string("Failed: ") + ConnectFailure(receiver->StateCode) + " (" + hostName + ":" +
                   std::to_string(address.Port) + ")");
        return nullptr;
    }
    auto entry = std::make_unique<TGridSessionEntry>();
    TGridSessionEntry* e = entry.get();
    e->Parent = this;
    TGridSessionReceiver* link = receiver.get();
    e->Open(std::move(receiver), protocol, hostName, address, *pcSessions);
    TGridNetConsoleFrame* console = (protocol == 1 ? ServerConsoleFrameClass : ClientConsoleFrameClass)(e->TabSheet);
    e->SetContent(console);
    console->Threaded = true;
    console->OnQueryBegin = [e](QObject*) { e->QueryBegin(); };
    console->OnQueryEnd = [e](QObject*, TGridNetQueryStatus s) { e->QueryEnd(s); };
    console->OnQueryReply = [link](QObject*, TGridQuery& q, std::unique_ptr<TGridNetReply>& reply) {
        return link->QueryReply(q, reply);
    };
    console->OnCancel = [link] { link->Cancel(); };
    console->Initialize();
    console->WriteLn("Remote session on " + NetAddressToStr(address) + " established.");
    console->WriteLn("");
    console->WriteLn("Type 'help' for a list of available commands.");
    console->WriteLn("");
    console->Prompt();
    e->Console = console;
    e->BindTransfers([this] { PostUpdateControls(); }, [this] { PostUpdateControls(); });
    FSessions.push_back(std::move(entry));
    pcSessions->setCurrentIndex(pcSessions->addTab(e->TabSheet, Q(link->Name)));
    pcSessionsChange();
    console->SetFocus();
    return e;
}

void TGridNetSesRemoteForm::CloseSessionEntry(TGridSessionEntry* entry)
{
    if (!entry)
        return;
    // The query thread ends first (cancelled), then the link disconnects.
    entry->Console->Shutdown();
    entry->Receiver->Disconnect();
    GridRemoveSessionEntry(FSessions, entry, *pcSessions, ActiveSession);
}

void TGridNetSesRemoteForm::tbDisconnectClick()
{
    CloseSessionEntry(ActiveSession);
    pcSessionsChange();
    ShowStatus("Disconnected");
    UpdateControls();
    edAddress->setFocus();
}

void TGridNetSesRemoteForm::tbStopClick()
{
    if (ActiveSession)
        ActiveSession->Receiver->Cancel();
}

TGridSessionEntry* TGridNetSesRemoteForm::FindSessionEntry(QWidget* tab) const
{
    return GridFindSessionEntry(FSessions, tab);
}

void TGridNetSesRemoteForm::pcSessionsChange()
{
    ActiveSession = FindSessionEntry(pcSessions->currentWidget());
    if (ActiveSession)
        ActiveSession->Console->SetFocus();
    UpdateControls();
}

void TGridNetSesRemoteForm::UpdateControls()
{
    TGridSessionEntry* e = ActiveSession;
    tbDisconnect->setEnabled(e);
    tbStop->setEnabled(e);
    if (!e) {
        edAddress->clear();
        Panels[0]->setText(QStringLiteral("Not connected"));
        for (int i = 1; i < 4; ++i)
            Panels[i]->clear();
        pbProgress->hide();
        return;
    }
    edAddress->setText(Q(e->FullPath));
    Panels[0]->setText(Q("Connected to " + e->HostName + ":" + std::to_string(e->HostPort)));
    const TGridNetConsoleFrame& c = *e->Console;
    Panels[1]->setText(c.UserName.empty() ? QStringLiteral("Not logged in")
                                          : Q(c.MasqName.empty() ? c.UserName : c.UserName + " / " + c.MasqName));
    const TGridSessionReceiver& r = *e->Receiver;
    std::string state;
    switch (e->QueryState.load()) {
    case 1: state = "Done"; break;
    case 2: state = "Local error"; break;
    case 3: state = "Remote error"; break;
    default: state = TransferText(r.TransferState, r.TransferSending, r.TransferCount); break;
    }
    Panels[2]->setText(Q(state));
    Panels[3]->setText(Q("Sent " + FormatByteSize(e->BytesSent) + "  Received " + FormatByteSize(e->BytesReceived)));
    pbProgress->setValue(GridTransferPercent(r));
    pbProgress->show();
    sbStatus->update();
}

}  // namespace vialtro
