#include "grid/ui/grid_net_vis_remote_form.h"

#include "grid/msg_receiver.h"
#include "grid/ui/grid_net_vis_form.h"
#include "grid/utils.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vialtro {

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The official name of an IPv4 address, empty when it has none.
std::string ReverseName(int32_t ip)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(uint32_t(ip));
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<sockaddr*>(&a), sizeof a, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
        return {};
    return host;
}

// The first IPv4 address of a name and its official name.
bool LookUp(const std::string& name, int32_t& ip, std::string& official)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* res = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res)
        return false;
    ip = static_cast<int32_t>(ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr));
    official = res->ai_canonname ? res->ai_canonname : name;
    freeaddrinfo(res);
    return true;
}

}  // namespace

TGridNetVisRemoteForm::TGridNetVisRemoteForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Visualizer Remote");
    setAttribute(Qt::WA_DeleteOnClose);
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setMovable(false);
    tbConnect = ToolBar1->addAction("Connect");
    tbDisconnect = ToolBar1->addAction("Disconnect");
    tbHome = ToolBar1->addAction("Home");
    ToolBar2 = addToolBar("ToolBar2");
    ToolBar2->setMovable(false);
    edAddress = new QLineEdit(ToolBar2);
    edAddress->setObjectName("edAddress");
    edAddress->setPlaceholderText("mugc://host:port");
    ToolBar2->addWidget(edAddress);
    VisForm = new TGridNetVisForm(this);
    setCentralWidget(VisForm);
    sbStatus0 = new QLabel(this);
    sbStatus1 = new QLabel(this);
    statusBar()->addWidget(sbStatus0, 1);
    statusBar()->addPermanentWidget(sbStatus1);
    sbStatus1->setText(QString::fromStdString(FormatByteSize(0)));
    connect(tbConnect, &QAction::triggered, this, &TGridNetVisRemoteForm::tbConnectClick);
    connect(tbDisconnect, &QAction::triggered, this, &TGridNetVisRemoteForm::tbDisconnectClick);
    connect(tbHome, &QAction::triggered, this, &TGridNetVisRemoteForm::tbHomeClick);
    connect(edAddress, &QLineEdit::returnPressed, this, &TGridNetVisRemoteForm::tbConnectClick);
    resize(900, 640);
}

TGridNetVisRemoteForm::~TGridNetVisRemoteForm() { Terminate(); }

void TGridNetVisRemoteForm::closeEvent(QCloseEvent* event)
{
    Terminate();
    QMainWindow::closeEvent(event);
}

void TGridNetVisRemoteForm::Terminate()
{
    {
        std::lock_guard lock(Critical);
        if (Terminated && Entries.empty())
            return;
        Terminated = true;
    }
    // No callback starts its work from here on; each link is closed and its
    // reading thread joined before its receiver goes.
    for (TGridVisReceiverEntry& e : Entries) {
        e.Receiver->Disconnect();
        e.Receiver->OnMessage = nullptr;
        VisForm->Scene.DeleteEntry(e.Receiver.get());
    }
    Entries.clear();
}

TGridVisAddress TGridNetVisRemoteForm::ParseAddress(const std::string& text)
{
    TGridVisAddress r;
    std::string rest = text;
    if (const size_t p = text.find("://"); p != std::string::npos) {
        const std::string scheme = Lower(text.substr(0, p));
        rest = text.substr(p + 3);
        if (scheme == "mugc")
            r.Protocol = 0;
        else if (scheme == "mugs")
            r.Protocol = 1;
        else {
            r.Status = "Unknown protocol";
            return r;
        }
    }
    std::string host = rest;
    int32_t port = r.Protocol == 0 ? 85 : 95;
    if (const size_t p = rest.find(':'); p != std::string::npos) {
        host = rest.substr(0, p);
        const std::string digits = rest.substr(p + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) {
            r.Status = "Invalid port number";
            return r;
        }
    }
    if (host.empty())
        host = "localhost";
    int32_t ip = 0;
    std::string name;
    if (std::isdigit(static_cast<unsigned char>(host[0]))) {
        try {
            ip = StrToIP(host);
        } catch (const std::exception& e) {
            r.Status = e.what();
            return r;
        }
        // Connected to by number; the name only for the status line.
        name = ReverseName(ip);
        if (name.empty())
            name = host;
    } else if (!LookUp(host, ip, name)) {
        r.Status = "Look up failed";
        return r;
    }
    r.Ok = true;
    r.HostName = name;
    r.Address = {ip, uint16_t(port)};
    r.Status = "Looking up " + host + "...";
    return r;
}

void TGridNetVisRemoteForm::SetStatus(const std::string& text) { sbStatus0->setText(QString::fromStdString(text)); }

std::string TGridNetVisRemoteForm::Status() const { return sbStatus0->text().toStdString(); }

std::string TGridNetVisRemoteForm::BytesText() const { return sbStatus1->text().toStdString(); }

void TGridNetVisRemoteForm::tbConnectClick()
{
    const TGridVisAddress a = ParseAddress(edAddress->text().toStdString());
    SetStatus(a.Status);
    if (!a.Ok)
        return;
    for (const TGridVisReceiverEntry& e : Entries)
        if (e.Address == a.Address) {
            SetStatus("Already connected to " + a.HostName);
            return;
        }
    ConnectReceiver(a.Protocol, a.HostName, a.Address);
}

void TGridNetVisRemoteForm::ConnectReceiver(int32_t protocol, const std::string& hostName, const TNetAddress& address)
{
    SetStatus("Connecting to " + hostName + "...");
    TRef<TGridNetMsgReceiver> receiver(new TGridNetMsgReceiver(protocol));
    receiver->State = TGridNetMsgState::msConnecting;
    // The callback is set before the link opens and does nothing until
    // the entry is in the scene.
    receiver->OnMessage = [this](TGridNetMsgReceiver* r) { ReceiverMessage(r); };
    // A failure names the place and the reason.
    const std::string failed = "Failed to connect to " + hostName + ":" + std::to_string(address.Port) + ": ";
    try {
        receiver->Connect(address);
    } catch (const ENetException& e) {
        receiver->OnMessage = nullptr;
        SetStatus(failed + NetErrorReason(e.Code));
        return;
    } catch (const std::exception& e) {
        receiver->OnMessage = nullptr;
        SetStatus(failed + e.what());
        return;
    }
    if (receiver->GetState() != TGridNetMsgState::msConnected) {
        receiver->Disconnect();
        receiver->OnMessage = nullptr;
        SetStatus(failed + "the visualiser service refused the handshake");
        return;
    }
    {
        std::lock_guard lock(Critical);
        Entries.push_back({address, receiver});
        VisForm->Scene.NewEntry(receiver.get());
        VisForm->Scene.UpdateEntry(receiver.get());
    }
    VisForm->RequestRepaint();
    SetStatus("Connected to " + hostName);
}

void TGridNetVisRemoteForm::tbDisconnectClick()
{
    const TGridVisAddress a = ParseAddress(edAddress->text().toStdString());
    SetStatus(a.Status);
    if (a.Ok)
        DisconnectReceiver(a.Address);
    edAddress->setFocus();
}

void TGridNetVisRemoteForm::DisconnectReceiver(const TNetAddress& address)
{
    SetStatus("Disconnecting...");
    auto it = std::find_if(Entries.begin(), Entries.end(),
                           [&](const TGridVisReceiverEntry& e) { return e.Address == address; });
    if (it == Entries.end()) {
        SetStatus("Not found");
        return;
    }
    TRef<TGridNetMsgReceiver> receiver = it->Receiver;
    receiver->Disconnect();
    receiver->OnMessage = nullptr;
    {
        std::lock_guard lock(Critical);
        VisForm->Scene.DeleteEntry(receiver.get());
        Entries.erase(it);
    }
    VisForm->RequestRepaint();
    SetStatus("Ready");
}

void TGridNetVisRemoteForm::tbHomeClick() { ConnectReceiver(1, "localhost", {NetLoopbackIP, 95}); }

void TGridNetVisRemoteForm::ReceiverMessage(TGridNetMsgReceiver* receiver)
{
    std::lock_guard lock(Critical);
    if (Terminated)
        return;
    VisForm->Scene.UpdateEntry(receiver);
    VisForm->RequestRepaint();
    const int64_t bytes = VisForm->Scene.BytesReceived.load();
    QMetaObject::invokeMethod(
        this, [this, bytes] { sbStatus1->setText(QString::fromStdString(FormatByteSize(bytes))); },
        Qt::QueuedConnection);
}

}  // namespace vialtro
