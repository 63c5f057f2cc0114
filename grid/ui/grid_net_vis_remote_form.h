#pragma once
// TGridNetVisRemoteForm ("Visualizer Remote"): follows any number of grid
// nodes, clients and servers, over their visualiser services, by addresses
// the user types ("mugc://host:port" for a client node, "mugs://..." for a
// server node), in one scene. Each receiver reads on its own thread; its
// news reach the scene under the window's lock, and every receiver is
// disconnected and joined before the window goes.
#include "grid/net.h"
#include "grid/thread_log.h"

#include <QMainWindow>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;

namespace vialtro {

class TGridNetMsgReceiver;
class TGridNetVisForm;

struct TGridVisReceiverEntry {
    TNetAddress Address;
    TRef<TGridNetMsgReceiver> Receiver;
};

// What an address text names: the node kind (0 client, 1 server), the host
// name to show and the address to connect to; or why it names nothing.
struct TGridVisAddress {
    bool Ok = false;
    int32_t Protocol = 0;
    std::string HostName;
    TNetAddress Address;
    std::string Status;
};

class TGridNetVisRemoteForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TGridNetVisRemoteForm(QWidget* parent = nullptr);
    ~TGridNetVisRemoteForm() override;

    // An optional scheme and "://", an optional host ("localhost" when
    // empty), an optional ":" and port (85 for a client node, 95 for a
    // server node). A dotted address is connected to as it stands, its name
    // looked up for display only; a name is looked up.
    static TGridVisAddress ParseAddress(const std::string& text);

    void tbConnectClick();
    void tbDisconnectClick();
    void tbHomeClick();
    void ConnectReceiver(int32_t protocol, const std::string& hostName, const TNetAddress& address);
    void DisconnectReceiver(const TNetAddress& address);
    void SetStatus(const std::string& text);
    std::string Status() const;
    std::string BytesText() const;

    TGridNetVisForm* VisForm = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QAction* tbConnect = nullptr;
    QAction* tbDisconnect = nullptr;
    QAction* tbHome = nullptr;
    QLineEdit* edAddress = nullptr;
    QLabel* sbStatus0 = nullptr;
    QLabel* sbStatus1 = nullptr;
    std::vector<TGridVisReceiverEntry> Entries;
    // Orders the receivers' callbacks against closing.
    std::mutex Critical;
    bool Terminated = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ReceiverMessage(TGridNetMsgReceiver* receiver);
    void Terminate();
};

}  // namespace vialtro
