#include "grid/ui/video_form_remote.h"

#include "core/translate.h"
#include "document/project.h"
#include "grid/ui/session_address.h"
#include "grid/utils.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/video/ui/video_form_recorder.h"

#include <QAction>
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
#include <filesystem>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }
std::string TrS(const char* text) { return TranslateText(text); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* ConnectFailure(TGridSessionClientStateCode code)
{
    using C = TGridSessionClientStateCode;
    switch (code) {
    case C::scProtocolUnsupported: return "Μη υποστηριζόμενο πρωτόκολλο";
    case C::scDisconnectedByPeer: return "Αποσύνδεση διακομιστή";
    case C::scTimeOut: return "Πέρας χρόνου";
    case C::scConnectionRefused: return "Σύνδεση αδύνατη";
    case C::scHostUnreachable: return "Διακομιστής μή προσβάσιμος";
    case C::scConnectionAborted: return "Σύνδεση ακυρώθηκε";
    case C::scUnexpectedException: return "Άγνωστο λάθος";
    default: return "";
    }
}

std::string TransferText(TNetTCPTransferState state, bool sending, int32_t count)
{
    using S = TNetTCPTransferState;
    switch (state) {
    case S::tsHandshaking: return TrS(sending ? "Συντονισμός μεταφοράς..." : "Αναμονή απάντησης...");
    case S::tsInProgress:
        return TranslateTextFmt(sending ? "Στάλθηκαν %s" : "Λήφθηκαν %s", {FormatByteSize(count)});
    case S::tsCancelled: return TrS(sending ? "Αποστολή αίτησης ακυρώθηκε" : "Λήψη απάντησης ακυρώθηκε");
    case S::tsCancelledByPeer:
        return TrS(sending ? "Λήψη αίτησης ακυρώθηκε απο τον διακομιστή"
                           : "Αποστολή απάντησης ακυρώθηκε από τον διακομιστή");
    case S::tsCompleted: return TrS(sending ? "Αναμονή απάντησης..." : "Αποκωδικοποίηση απάντησης...");
    default: return {};
    }
}

}  // namespace

void TT3dVideoRemoteSession::QueryBatchBegin()
{
    QueryRunning = true;
    Parent->PostUpdateControls();
}

void TT3dVideoRemoteSession::QueryBatchEnd()
{
    QueryRunning = false;
    Parent->PostUpdateControls();
}

void TT3dVideoRemoteSession::QueryBegin()
{
    QueryState = 0;
    Parent->PostUpdateControls();
}

void TT3dVideoRemoteSession::QueryEnd(TGridNetQueryStatus status)
{
    SetQueryEnd(status);
    Parent->PostUpdateControls();
}

TT3dVideoFormRemote::TT3dVideoFormRemote(TVideoFormHost* host, TT3dVideoFormRecorder* recorder, QWidget* parent)
    : TT3dVideoFormClient(host, parent), RecorderForm(recorder)
{
    setObjectName("T3dVideoFormRemote");
    QStyle* st = style();
    tlControls = new QToolBar(clTools);
    tlControls->setObjectName("tlControls");
    tlControls->setIconSize(QSize(24, 24));
    const auto action = [this, st](const char* name, QStyle::StandardPixmap icon, const char* text) {
        QAction* a = tlControls->addAction(st->standardIcon(icon), Tr(text));
        a->setObjectName(name);
        a->setToolTip(Tr(text));
        return a;
    };
    tbConnect = action("tbConnect", QStyle::SP_DialogApplyButton, "Σύνδεση");
    tbDisconnect = action("tbDisconnect", QStyle::SP_DialogCancelButton, "Αποσύνδεση");
    tbStop = action("tbStop", QStyle::SP_BrowserStop, "Διακοπή");
    tbRefresh = action("tbRefresh", QStyle::SP_BrowserReload, "Ανανέωση");
    auto* tools = static_cast<QBoxLayout*>(clTools->layout());
    tools->insertWidget(0, tlControls);
    edAddress = new QLineEdit(clTools);
    edAddress->setObjectName("edAddress");
    edAddress->setFrame(false);
    edAddress->setMinimumWidth(320);
    tools->insertWidget(1, edAddress, 1);
    pcSessions = new QTabWidget(Content);
    pcSessions->setObjectName("pcSessions");
    auto* layout = Content->layout() ? static_cast<QBoxLayout*>(Content->layout()) : new QVBoxLayout(Content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcSessions);
    AddStatusPanels({256, 128, 128, 128, 160, 0});
    sbStatusBar->addWidget(pbProgress);
    tmSpinningWait.setInterval(100);
    connect(&tmSpinningWait, &QTimer::timeout, this, [this] { tmSpinningWaitTimer(); });
    tmSpinningWait.start();
    connect(tbConnect, &QAction::triggered, this, [this] { tbConnectClick(); });
    connect(tbDisconnect, &QAction::triggered, this, [this] { tbDisconnectClick(); });
    connect(tbStop, &QAction::triggered, this, [this] { tbStopClick(); });
    connect(tbRefresh, &QAction::triggered, this, [this] { tbRefreshClick(); });
    connect(pcSessions, &QTabWidget::currentChanged, this, [this] { pcSessionsChange(); });
    edAddress->installEventFilter(this);
    UpdateControls();
}

TT3dVideoFormRemote::~TT3dVideoFormRemote()
{
    while (!FSessions.empty())
        CloseSessionEntry(FSessions.back().get());
}

void TT3dVideoFormRemote::Finalize()
{
    while (!FSessions.empty())
        CloseSessionEntry(FSessions.back().get());
}

bool TT3dVideoFormRemote::eventFilter(QObject* watched, QEvent* event)
{
    if (GridEnterPressed(watched, event, edAddress)) {
        tbConnectClick();
        return true;
    }
    return TT3dVideoFormClient::eventFilter(watched, event);
}

void TT3dVideoFormRemote::ShowStatus(const std::string& text)
{
    FPanels[0]->setText(Q(text));
    FPanels[0]->repaint();
}

void TT3dVideoFormRemote::PostUpdateControls()
{
    QMetaObject::invokeMethod(this, [this] { UpdateControls(); }, Qt::QueuedConnection);
}

bool TT3dVideoFormRemote::ParseSessionAddress(const std::string& text, int32_t& protocol, std::string& hostName,
                                              TNetAddress& address)
{
    const TGridAddressTexts texts{TrS("Άγνωστο πρωτόκολλο"), TrS("Μη έγκυρος αριθμός θύρας"),
                                  TrS("Αναζήτηση διακομιστή %s..."), TrS("Αναζήτηση απέτυχε"),
                                  TrS("Μη έγκυρη διεύθυνση IP")};
    return GridParseSessionAddress(text, texts, [this](const std::string& s) { ShowStatus(s); }, protocol, hostName,
                                   address);
}

void TT3dVideoFormRemote::tbConnectClick()
{
    int32_t protocol = 0;
    std::string host;
    TNetAddress address;
    if (ParseSessionAddress(edAddress->text().toStdString(), protocol, host, address))
        OpenSession(protocol, host, address);
}

void TT3dVideoFormRemote::BindRecorder(TT3dVideoRemoteFrame& frame)
{
    TT3dVideoFormRecorder* r = RecorderForm;
    if (!r)
        return;
    frame.WriteObject = [r](TNetStream& s) {
        TT3dObject* o = r->Grx.CurrentT3dObject();
        if (!o)
            return false;
        o->UsingMemoryStream = true;
        o->SaveToStream(s);
        return true;
    };
    frame.WriteState = [r](TNetStream& s) {
        if (!r->VideoCurrent)
            return false;
        r->VideoCurrent->SaveToStream(s);
        return true;
    };
    frame.TaskName = [r] {
        const std::string project = r->Project ? r->Project->FName.stem().string() : std::string();
        const TT3dObject* o = r->Grx.CurrentT3dObject();
        return project + " - " + (o ? o->Name : std::string());
    };
    frame.CanRecord = [r] { return r->VideoCurrent != nullptr && r->VideoSupported; };
}

TT3dVideoRemoteSession* TT3dVideoFormRemote::OpenSession(int32_t protocol, const std::string& hostName,
                                                         const TNetAddress& address)
{
    ShowStatus(TranslateTextFmt("Απόπειρα σύνδεσης με τον διακομιστή %s...", {hostName}));
    auto receiver = std::make_unique<TGridSessionReceiver>();
    receiver->Connect(protocol, address);
    if (receiver->State != TGridSessionClientState::csConnected) {
        // The place too: the status line no longer shows what was contacted.
        ShowStatus(TrS("Πρόβλημα") + ": " + TrS(ConnectFailure(receiver->StateCode)) + " (" + hostName + ":" +
                   std::to_string(address.Port) + ")");
        return nullptr;
    }
    auto entry = std::make_unique<TT3dVideoRemoteSession>();
    TT3dVideoRemoteSession* e = entry.get();
    e->Parent = this;
    TGridSessionReceiver* link = receiver.get();
    e->Open(std::move(receiver), protocol, hostName, address, *pcSessions);
    e->Frame = new TT3dVideoRemoteFrame(e->TabSheet);
    e->SetContent(e->Frame);
    TT3dVideoRemoteFrame& f = *e->Frame;
    f.Threaded = true;
    f.Receiver = link;
    f.OnQueryBatchBegin = [e] { e->QueryBatchBegin(); };
    f.OnQueryBatchEnd = [e] { e->QueryBatchEnd(); };
    f.OnQueryBegin = [e] { e->QueryBegin(); };
    f.OnQueryEnd = [e](TGridNetQueryStatus s) { e->QueryEnd(s); };
    f.OnQueryReply = [link](QObject*, TGridQuery& q, std::unique_ptr<TGridNetReply>& reply) {
        return link->QueryReply(q, reply);
    };
    BindRecorder(f);
    // Progress refreshes the controls at most once a second.
    e->BindTransfers([this] { PostUpdateControls(); },
                     [this] {
                         const uint32_t now = static_cast<uint32_t>(GridTickCount());
                         if (!Updating && now - LastUpdate > 1000) {
                             LastUpdate = now;
                             PostUpdateControls();
                         }
                     });
    FSessions.push_back(std::move(entry));
    pcSessions->setCurrentIndex(pcSessions->addTab(e->TabSheet, Q(link->Name)));
    pcSessionsChange();
    return e;
}

void TT3dVideoFormRemote::CloseSessionEntry(TT3dVideoRemoteSession* entry)
{
    if (!entry)
        return;
    // The batch threads end before the link goes, and the link before the
    // frame.
    entry->Frame->Shutdown();
    entry->Receiver->Disconnect();
    GridRemoveSessionEntry(FSessions, entry, *pcSessions, ActiveSession);
    pcSessionsChange();
    ShowStatus(TrS("Αποσύνδεση"));
    UpdateControls();
    edAddress->setFocus();
}

void TT3dVideoFormRemote::tbDisconnectClick() { CloseSessionEntry(ActiveSession); }

void TT3dVideoFormRemote::tbStopClick()
{
    if (ActiveSession)
        ActiveSession->Receiver->Cancel();
}

void TT3dVideoFormRemote::tbRefreshClick()
{
    if (!ActiveSession)
        return;
    std::vector<std::string> lines;
    TT3dVideoRemoteFrame::AddQueryRefresh(lines);
    ActiveSession->Frame->Execute(std::move(lines));
}

TT3dVideoRemoteSession* TT3dVideoFormRemote::FindSessionEntry(QWidget* tab) const
{
    return GridFindSessionEntry(FSessions, tab);
}

void TT3dVideoFormRemote::pcSessionsChange()
{
    ActiveSession = FindSessionEntry(pcSessions->currentWidget());
    if (ActiveSession)
        ActiveSession->Frame->setFocus();
    UpdateControls();
}

void TT3dVideoFormRemote::tmSpinningWaitTimer()
{
    for (const auto& e : FSessions)
        if (e->QueryRunning) {
            e->ImageIndex = (e->ImageIndex + 1) % 8;
            const int index = pcSessions->indexOf(e->TabSheet);
            if (index >= 0)
                pcSessions->setTabIcon(index, style()->standardIcon(e->ImageIndex % 2 ? QStyle::SP_BrowserReload
                                                                                      : QStyle::SP_ArrowRight));
        }
}

void TT3dVideoFormRemote::UpdateControls()
{
    Updating = true;
    TT3dVideoRemoteSession* e = ActiveSession;
    tbDisconnect->setEnabled(e);
    tbStop->setEnabled(e);
    if (!e) {
        tbRefresh->setEnabled(false);
        edAddress->clear();
        SetPanelTexts({Tr("Σύνδεση κλειστή")});
        pbProgress->hide();
        Updating = false;
        return;
    }
    TT3dVideoRemoteFrame& f = *e->Frame;
    f.UpdateControls();
    tbRefresh->setEnabled(f.LoggedIn());
    edAddress->setText(Q(e->FullPath));
    std::vector<QString> panels(6);
    panels[0] = Q(TranslateTextFmt("Διακομιστής %s:%d", {e->HostName, e->HostPort}));
    panels[1] = f.LoggedIn() ? Q(f.MasqName.empty() ? f.UserName : f.UserName + " / " + f.MasqName)
                             : Tr("Εκτός συστήματος");
    const int index = pcSessions->indexOf(e->TabSheet);
    if (index >= 0)
        pcSessions->setTabText(index, Q(e->Receiver->Name + (f.LoggedIn() ? " / " + f.UserName : std::string())));
    panels[2] = f.LastReply < 0 ? QString() : Q(FormatLogTime(f.LastReply));
    if (!e->QueryRunning && index >= 0) {
        e->ImageIndex = 8;
        pcSessions->setTabIcon(index, QIcon());
    }
    const TGridSessionReceiver& r = *e->Receiver;
    panels[3] = e->QueryState == 0 ? Q(TransferText(r.TransferState, r.TransferSending, r.TransferCount))
                                   : Tr("Αναμονή");
    panels[4] = Q(FormatByteSize(e->BytesSent) + " / " + FormatByteSize(e->BytesReceived));
    SetPanelTexts(panels);
    pbProgress->setValue(GridTransferPercent(r));
    pbProgress->show();
    sbStatusBar->update();
    Updating = false;
}

}  // namespace vialtro
