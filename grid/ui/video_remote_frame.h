#pragma once
// TT3dVideoRemoteFrame: one session of the remote video page. The user logs
// in to a video client node, sends the recorder's video state as a new
// rendering task, steers the user's tasks and downloads or deletes the
// finished videos. Every action is a batch of command lines sent one at a
// time through the session link on a thread of its own; batches run one
// after the other, and the lists the replies bring are taken over on the
// main thread.
#include "grid/client_replies.h"
#include "grid/query.h"
#include "grid/session_receiver.h"
#include "grid/ui/console_frame.h"
#include "grid/ui/task_grids.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace vialtro {

// A batch's hand-over of a download: the main thread sets the file name
// (empty: discard), then marks it valid.
struct TT3dVideoRemoteDownload {
    std::atomic<bool> FileNameValid{false};
    std::string FileName;
};

class TT3dVideoRemoteFrame : public QWidget {
    Q_OBJECT
public:
    explicit TT3dVideoRemoteFrame(QWidget* owner = nullptr);
    ~TT3dVideoRemoteFrame() override;

    // Runs the lines as one batch; on a thread of its own when threaded.
    std::shared_ptr<TT3dVideoRemoteDownload> Execute(std::vector<std::string> lines);
    static void AddQueryRefresh(std::vector<std::string>& lines);
    void DoQuery(TT3dVideoRemoteDownload* sender, const std::vector<std::string>& lines);
    void DoReply(TT3dVideoRemoteDownload* sender, const TGridNetReply& reply);
    void AddText(const std::string& text);
    const TGridNetTaskDesc* GetTask(int32_t id) const;
    const TGridNetFileDesc* GetFile(const std::string& name) const;
    void UpdateControls();
    bool LoggedIn() const { return !UserName.empty(); }
    // Waits for every batch thread (cancelling the link's transfer first).
    void Shutdown();
    bool BatchRunning() const { return FRunning > 0; }

    void bnLoginClick();
    void bnLogoutClick();
    void tbRecordVideoClick();
    void tbSuspendResumeClick();
    void tbAbortClick();
    void tbPriorityRaiseClick();
    void tbPriorityLowerClick();
    void tbDownloadClick();
    void tbDeleteClick();

    TTaskGrid* sgTasks = nullptr;
    TFileGrid* sgFiles = nullptr;
    bool ClientValid = false;
    TGridNetClientDesc Client;
    std::vector<std::unique_ptr<TGridNetTaskDesc>> Tasks;
    std::vector<std::unique_ptr<TGridNetFileDesc>> Files;
    bool Threaded = false;
    TGridNetQueryStatus Status = TGridNetQueryStatus::qsSuccess;
    int32_t ErrorPos = 0;
    std::string ErrorMessage;
    std::function<void()> OnQueryBatchBegin, OnQueryBatchEnd, OnQueryBegin;
    std::function<void(TGridNetQueryStatus)> OnQueryEnd;
    TGridNetQueryReplyEvent OnQueryReply;
    std::string UserName, MasqName;
    TDateTime LastReply = -1;
    TGridSessionReceiver* Receiver = nullptr;

    // What the recorder page gives: the current 3D object and video state as
    // the node's "task create" reads them, the task's name, and whether a
    // state can be sent.
    std::function<bool(TNetStream&)> WriteObject, WriteState;
    std::function<std::string()> TaskName;
    std::function<bool()> CanRecord;
    // Asks where a download goes (the proposed name in, the chosen out);
    // false when cancelled.
    std::function<bool(std::string&)> AskSaveFileName;

    QGroupBox *gbAccount = nullptr, *gbNode = nullptr, *gbStream = nullptr, *gbTasks = nullptr;
    QLineEdit *edUserName = nullptr, *edPassword = nullptr;
    QPushButton *bnLogin = nullptr, *bnLogout = nullptr;
    QLabel *lbHostName = nullptr, *lbHostPerformance = nullptr, *lbHostServiceTime = nullptr;
    QPlainTextEdit* meStream = nullptr;
    QAction *tbRecordVideo = nullptr, *tbPriorityRaise = nullptr, *tbPriorityLower = nullptr, *tbSuspendResume = nullptr,
            *tbAbort = nullptr, *tbResizeColumnsTasks = nullptr, *tbDownload = nullptr, *tbDelete = nullptr,
            *tbResizeColumnsFiles = nullptr;

private:
    bool LitRaw(const std::string& name, TNetStream& stream);
    void TaskLine(const char* action, const std::string& argument = {});
    std::mutex Critical;
    std::atomic<int> FRunning{0};
    std::atomic<bool> FClosing{false};
    std::vector<std::thread> FThreads;
    std::vector<std::shared_ptr<TT3dVideoRemoteDownload>> FDownloads;
};

// A number in the general format with a full stop: at most 15 significant
// digits.
std::string GridGeneralNumber(double value);

}  // namespace vialtro
