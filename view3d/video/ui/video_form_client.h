#pragma once
// The common base of the pages of the video window: a borderless widget with
// its own menus and tool bars (lent to the window while the page is shown), a
// two-column log under a splitter, a status bar holding the progress bar, and
// the page's state code. The window reaches the page through the virtual
// operations; the page reaches the window through TVideoFormHost.
#include "view3d/video/video_state.h"

#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QBoxLayout;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QSlider;
class QSplitter;
class QStatusBar;
class QTableWidget;

namespace vialtro {

class TDisplayControl;
class vcTVideoPlayer;

// What a page asks of the window that shows it.
class TVideoFormHost {
public:
    virtual ~TVideoFormHost() = default;
    // Whether a close of the window is pending; with ReqConfirmation the
    // shown page's CanAbort is asked first and a refusal cancels the close.
    virtual bool QueryModalResult(bool ReqConfirmation) = 0;
    virtual void EnterFullScreen() = 0;
    virtual void LeaveFullScreen() = 0;
    // The page selector of the window (pages may not change while busy).
    virtual void SetPageSelectorEnabled(bool Enabled) = 0;
    // The widget the display moves onto in full screen.
    virtual QWidget* FullScreenParent() = 0;
    // Shows another page (by the window's page index) and opens a file in it.
    virtual void OpenInPage(int32_t Page, const std::string& FileName) = 0;
};

// The message (with "%s" for the file) for a failure to read a video.
const char* VideoReadErrorText(const std::exception& E);
// The message (with "%s" for the file where it names one) for a failure to
// write a video.
const char* VideoWriteErrorText(const std::exception& E);
// The translated text with the file put in for its "%s".
std::string VideoMessageWithPath(const char* Text, const std::string& Path);
// What the user is told of a failure to write the video into Path: the
// translated text of VideoWriteErrorText with the file, followed by the
// system's reason from the program's table when the failure has one.
std::string VideoWriteErrorMessage(const std::exception& E, const std::string& Path);
// What the user is told of a failure to read the video of Path: the
// translated text of VideoReadErrorText with the file, followed by the
// reason: the system's from the program's table when the file could not be
// read, else what is wrong with its content.
std::string VideoReadErrorMessage(const std::exception& E, const std::string& Path);

class TT3dVideoFormClient : public QWidget {
    Q_OBJECT
public:
    explicit TT3dVideoFormClient(TVideoFormHost* AHost, QWidget* Parent = nullptr);
    ~TT3dVideoFormClient() override;

    virtual void Initialize() {}
    virtual void Finalize() {}
    virtual bool CanAbort() = 0;
    virtual bool QueryAbort() = 0;
    virtual void DoControlAlignment() {}
    virtual void InvalidateDisplay();
    virtual void UpdateDisplay() {}
    virtual void UpdateControls() {}
    virtual void EnterFullScreen();
    virtual void LeaveFullScreen();
    virtual void OpenFile(const std::string& FileName) { (void)FileName; }
    // Play, pause or resume, by the page's status (Space in full screen).
    virtual void TogglePlay() {}
    // Whether the page has a video open (the display's double click).
    virtual bool HasSource() const { return false; }

    void SetFormStatus(int32_t Status);
    int32_t Status() const { return FormStatus; }
    bool InFullScreen() const;

    // The file dialogs ("|"-separated filters); false when cancelled, the
    // names then unchanged.
    bool ExecuteOpenDialog(std::string& FileName, std::string& Folder, const std::string& Filter,
                           const std::string& DefaultExt);
    bool ExecuteSaveDialog(std::string& FileName, std::string& Folder, const std::string& Filter,
                           const std::string& DefaultExt);
    bool ExecuteOpenFolder(std::string& Folder);
    // The folder frames are written into: chosen, and the frames and header
    // of a recording already in it asked about before any is replaced.
    bool ExecuteSaveFolder(std::string& Folder);
    // Chooses the folder instead of the folder dialog (a test's answer).
    std::function<bool(std::string& Folder)> ChooseSaveFolder;

    // The page's menus, merged into the window's menu bar while shown, and
    // its tool bar strip, moved onto the window while shown.
    std::vector<QMenu*> mmMenu;
    QWidget* clTools = nullptr;
    QTableWidget* sgLog = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QProgressBar* pbProgress = nullptr;
    QSplitter* spSplitter = nullptr;
    // The page's own area above the log.
    QWidget* Content = nullptr;
    TDisplayControl* DisplayControl = nullptr;

    TVideoFormHost* Host = nullptr;
    std::unique_ptr<TT3dVideoState> VideoCurrent;
    bool VideoSupported = true;

    int32_t VideoPlaySpeed = 2;  // 0..4, the factor 2^(VideoPlaySpeed - 2)

    // The media bar of the pages that play (made by CreateDisplayArea).
    QAction *tbMediaPlay = nullptr, *tbMediaStop = nullptr, *tbMediaSlower = nullptr, *tbMediaFaster = nullptr;
    QSlider* trMediaPosition = nullptr;
    int32_t Position() const;
    QString PanelText(int32_t Panel) const;

    // "W x H (aspect) / R fps" and "time / duration  (n / count)" of a video
    // at a frame.
    static QString VideoSizeText(const vcTVideoPlayer& Player);
    static QString VideoPositionText(const vcTVideoPlayer& Player, int32_t Frame);

protected:
    // Milliseconds from the first call: the clock of the pages' progress
    // and time estimates.
    static uint32_t PageTicks();
    void resizeEvent(QResizeEvent* Event) override;
    // In full screen Escape leaves it and Space plays or pauses; both are
    // taken, other keys pass. Nothing outside full screen.
    bool HandleKey(int Key);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The display panel holding DisplayControl (padding 32, 48) and the
    // media bar with play, stop, slower, faster and the position slider, all
    // on Parent; the slower and faster buttons change VideoPlaySpeed.
    void CreateDisplayArea(QWidget* Parent);
    // Status panels of those widths (0: the rest of the bar).
    void AddStatusPanels(std::initializer_list<int32_t> Widths);
    // Each non-empty text after two spaces.
    void SetPanelTexts(const std::vector<QString>& Texts);
    // The slider over the frames of a newly opened video, at its first.
    void ResetPosition(int32_t FrameCount);
    // The enabled state of the media buttons for a page that can play
    // (CanPlay), is playing (Playing) and can stop (CanStop).
    void UpdateMediaBar(bool CanPlay, bool Playing, bool CanStop);

    QFrame* pnDisplay = nullptr;
    QWidget* clMedia = nullptr;
    std::vector<QLabel*> FPanels;
    // Plays frames by the wall clock from the slider's place to the last
    // frame: while FormStatus is Playing the slider follows the clock scaled
    // by the speed, while Paused the clock follows the slider. Ends at the
    // last frame, when QueryAbort answers true, or when Valid turns false or
    // the status is neither (a failure closed the source).
    void PlayFrames(QSlider* Position, int32_t FrameCount, int32_t Rate, int32_t Playing, int32_t Paused,
                    const std::function<bool()>& Valid);
    // Lets pending window events run once; a nested call does nothing.
    void ProcessMessages();

    bool Initializing = false;
    bool ChangingDimension = false;
    bool VideoAborted = false;
    uint32_t VideoTimeStart = 0, VideoTimeCurrent = 0;
    int32_t FormStatus = 0;

private:
    bool FProcessing = false;
    // Where the display panel sits in the page while it is in full screen.
    QBoxLayout* FDisplayHome = nullptr;
    int FDisplayHomeIndex = 0;
};

}  // namespace vialtro
