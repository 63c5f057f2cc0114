#pragma once
// The session windows of local nodes: a console on a node of this process,
// run through a local session, beside the node's logs. The client window
// shows the node's main and network logs ("Application", "Client"), the
// server window its network log ("Server").
#include "grid/thread_log.h"
#include "grid/ui/console_frame.h"

#include <QWidget>

#include <functional>
#include <mutex>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vialtro {

class TGridNet;
class TGridNetClient;
class TGridNetServer;
class TGridNetSession;

// Makes the console of a session window.
using TGridConsoleFrameClass = std::function<TGridNetConsoleFrame*(QWidget* owner)>;

// What both local windows share: the console in the left panel, the log
// pages in the right one, the local session and the logs' delivery.
class TGridNodeForm : public QWidget, public TThreadLogWindow {
    Q_OBJECT
public:
    ~TGridNodeForm() override;
    // Runs on the writer's thread: the entry is shown on the window's thread.
    void Notify(TThreadLogEntry* entry) override;
    // Shows the entries that have arrived (the queued delivery calls it).
    void DeliverLogEntries();
    // The node the window steers; none once the services window has shut it
    // down.
    TGridNet* Node() const { return FNode; }
    // Forgets the node: closing the window leaves it alone then.
    void ReleaseNode() { FNode = nullptr; }

    TGridNetConsoleFrame* Console = nullptr;
    TGridNetSession* Session = nullptr;
    QWidget* pnControl = nullptr;
    QTabWidget* pcLog = nullptr;
    // Where "Save" writes the logs; the process's current folder when empty.
    std::string LogDirectory;

protected:
    TGridNodeForm(QWidget* owner, const TGridConsoleFrameClass& consoleClass, TGridNetQueryLitRawEvent rawLiterals,
                  TGridNet& node);
    struct TLogPage {
        TThreadLog* Log;
        QPlainTextEdit* Memo;
        QPushButton* Clear;
        QPushButton* Save;
        std::string FileName;
    };
    // A page for one of the node's logs: one reference taken, the window
    // registered with it.
    TLogPage& AddLogPage(const char* caption, const char* memoName, const char* clearName, const char* saveName,
                         TThreadLog* log, std::string fileName);
    // Every page's log saved under its file name; false when it cannot be.
    bool SaveLog(const TLogPage& page);
    void showEvent(QShowEvent* event) override;

    std::vector<TLogPage> FPages;
    bool LogsReleased = false;

private:
    TGridNet* FNode;
    std::mutex FPendingLock;
    std::vector<TThreadLogEntry*> FPending;
};

class TGridClientForm : public TGridNodeForm {
    Q_OBJECT
public:
    TGridClientForm(QWidget* owner, const TGridConsoleFrameClass& consoleClass, TGridNetQueryLitRawEvent rawLiterals,
                    TGridNetClient& node);
    TGridNetClient* NetClient() const;
    QPlainTextEdit* meLogMain = nullptr;
    QPlainTextEdit* meLogClient = nullptr;
};

class TGridServerForm : public TGridNodeForm {
    Q_OBJECT
public:
    TGridServerForm(QWidget* owner, const TGridConsoleFrameClass& consoleClass, TGridNetQueryLitRawEvent rawLiterals,
                    TGridNetServer& node);
    TGridNetServer* NetServer() const;
    QPlainTextEdit* meLogServer = nullptr;
};

}  // namespace vialtro
