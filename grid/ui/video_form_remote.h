#pragma once
// TT3dVideoFormRemote: the network page of the video window. It opens
// sessions to video client nodes by typed address, one tab per session with
// its session frame, and keeps the tool bar, the tabs and the status bar in
// step with the active session while the frames' batches run on their own
// threads.
#include "grid/session_receiver.h"
#include "grid/ui/session_link.h"
#include "grid/ui/video_remote_frame.h"
#include "view3d/video/ui/video_form_client.h"

#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

class QLineEdit;
class QTabWidget;
class QToolBar;

namespace vialtro {

class TT3dVideoFormRecorder;
class TT3dVideoFormRemote;

// One open session of the page.
class TT3dVideoRemoteSession : public TGridSessionLinkEntry {
public:
    void QueryBatchBegin();
    void QueryBatchEnd();
    void QueryBegin();
    void QueryEnd(TGridNetQueryStatus status);

    TT3dVideoFormRemote* Parent = nullptr;
    TT3dVideoRemoteFrame* Frame = nullptr;
    std::atomic<bool> QueryRunning{false};
    int32_t ImageIndex = 8;
};

class TT3dVideoFormRemote : public TT3dVideoFormClient {
    Q_OBJECT
public:
    TT3dVideoFormRemote(TVideoFormHost* host, TT3dVideoFormRecorder* recorder, QWidget* parent = nullptr);
    ~TT3dVideoFormRemote() override;

    bool CanAbort() override { return true; }
    bool QueryAbort() override { return false; }
    void UpdateControls() override;
    void Finalize() override;

    void tbConnectClick();
    void tbDisconnectClick();
    void tbStopClick();
    void tbRefreshClick();
    void pcSessionsChange();
    void tmSpinningWaitTimer();
    bool ParseSessionAddress(const std::string& text, int32_t& protocol, std::string& hostName, TNetAddress& address);
    TT3dVideoRemoteSession* OpenSession(int32_t protocol, const std::string& hostName, const TNetAddress& address);
    void CloseSessionEntry(TT3dVideoRemoteSession* entry);
    TT3dVideoRemoteSession* FindSessionEntry(QWidget* tab) const;
    void ShowStatus(const std::string& text);
    void PostUpdateControls();
    // Gives a frame what the recorder page holds: the object, the state,
    // the task's name.
    void BindRecorder(TT3dVideoRemoteFrame& frame);

    const std::vector<std::unique_ptr<TT3dVideoRemoteSession>>& Sessions() const { return FSessions; }
    TT3dVideoRemoteSession* ActiveSession = nullptr;
    bool Updating = false;
    uint32_t LastUpdate = 0;
    TT3dVideoFormRecorder* RecorderForm = nullptr;

    QToolBar* tlControls = nullptr;
    QAction *tbConnect = nullptr, *tbDisconnect = nullptr, *tbStop = nullptr, *tbRefresh = nullptr;
    QLineEdit* edAddress = nullptr;
    QTabWidget* pcSessions = nullptr;
    QTimer tmSpinningWait;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::unique_ptr<TT3dVideoRemoteSession>> FSessions;
};

}  // namespace vialtro
