#pragma once
// TGridNetSesRemoteForm ("Session Remote"): consoles on nodes anywhere, one
// tab per session, each running its queries on a thread of its own through
// the session link; the tool bar connects to a typed address, to the local
// client node ("Home"), disconnects and stops a running transfer; the status
// bar follows the active session.
#include "grid/session_receiver.h"
#include "grid/ui/session_forms.h"
#include "grid/ui/session_link.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace vialtro {

class TGridNetSesRemoteForm;

// One open session of the window.
class TGridSessionEntry : public TGridSessionLinkEntry {
public:
    void QueryBegin();
    void QueryEnd(TGridNetQueryStatus status);

    TGridNetSesRemoteForm* Parent = nullptr;
    TGridNetConsoleFrame* Console = nullptr;
};

class TGridNetSesRemoteForm : public QWidget {
    Q_OBJECT
public:
    explicit TGridNetSesRemoteForm(QWidget* owner = nullptr);
    ~TGridNetSesRemoteForm() override;

    void tbConnectClick();
    void tbHomeClick();
    void tbDisconnectClick();
    void tbStopClick();
    void pcSessionsChange();
    void UpdateControls();
    // The typed address: false with the reason in the status bar.
    bool ParseSessionAddress(const std::string& text, int32_t& protocol, std::string& hostName, TNetAddress& address);
    TGridSessionEntry* OpenSession(int32_t protocol, const std::string& hostName, const TNetAddress& address);
    void CloseSessionEntry(TGridSessionEntry* entry);
    TGridSessionEntry* FindSessionEntry(QWidget* tab) const;
    void ShowStatus(const std::string& text);
    // Asks for UpdateControls on the main thread (any thread may).
    void PostUpdateControls();

    const std::vector<std::unique_ptr<TGridSessionEntry>>& Sessions() const { return FSessions; }
    TGridSessionEntry* ActiveSession = nullptr;
    TGridConsoleFrameClass ClientConsoleFrameClass, ServerConsoleFrameClass;
    // The port "Home" reaches on this computer.
    uint16_t HomePort = 80;

    QToolBar* ToolBar = nullptr;
    QAction *tbConnect = nullptr, *tbDisconnect = nullptr, *tbStop = nullptr, *tbHome = nullptr;
    QLineEdit* edAddress = nullptr;
    QTabWidget* pcSessions = nullptr;
    QStatusBar* sbStatus = nullptr;
    QLabel* Panels[4] = {};
    QProgressBar* pbProgress = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::unique_ptr<TGridSessionEntry>> FSessions;
};

}  // namespace vialtro
