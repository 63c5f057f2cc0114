#pragma once
// The player page of the video window: opens an AVI file and plays it in its
// display at five speeds, with a position slider, full screen and an
// information dialog. Playing is a loop on the main thread that follows the
// wall clock: the shown frame is the one at the play head when the display
// paints, so slow decoding drops frames instead of slowing the video.
#include "view3d/video/ui/video_form_client.h"

#include <QDialog>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QSlider;
class QToolBar;

namespace vialtro {

class vcTVideoPlayer;
class vcTVideoPlayerAVI;

// The file's size in whole kilobytes, rounded half to even, and " KB".
std::string FormatFileSizeKB(int64_t Bytes);

// The information of an open video: name, size in KB, the codec (when
// given), resolution, rate, duration and frames.
struct TVideoInformation {
    std::string FileName;
    int64_t FileSize = 0;
    const std::string* CodecDescription = nullptr;  // none: no codec row
    int32_t Width = 0, Height = 0, Rate = 0, FrameCount = 0;
    int64_t CreationTime = -1;  // ms; below 0: no creation time row
};

class TVideoInformationForm : public QDialog {
    Q_OBJECT
public:
    TVideoInformationForm(const vcTVideoPlayer& Player, const char* Caption, const std::string* CodecDescription,
                          QWidget* Parent);
    TVideoInformationForm(const TVideoInformation& Info, const char* Caption, QWidget* Parent);
    QLabel *lbFileName = nullptr, *lbFileSize = nullptr, *lbCodec = nullptr, *lbResolution = nullptr,
           *lbRate = nullptr, *lbDuration = nullptr, *lbCreationTime = nullptr, *lbTotalFrames = nullptr;
};

// The player's: with the codec.
class TT3dVideoPlayInformationForm : public TVideoInformationForm {
    Q_OBJECT
public:
    TT3dVideoPlayInformationForm(const vcTVideoPlayerAVI& Player, QWidget* Parent = nullptr);
};

// The producer's: frames have no codec.
class TT3dVideoProduceInformationForm : public TVideoInformationForm {
    Q_OBJECT
public:
    TT3dVideoProduceInformationForm(const vcTVideoPlayer& Player, QWidget* Parent = nullptr);
};

class TT3dVideoFormPlayer : public TT3dVideoFormClient {
    Q_OBJECT
public:
    // Status codes.
    static constexpr int32_t psNoFile = 0, psOpen = 1, psPlaying = 2, psPaused = 3;

    explicit TT3dVideoFormPlayer(TVideoFormHost* AHost, QWidget* Parent = nullptr);
    ~TT3dVideoFormPlayer() override;

    bool CanAbort() override { return true; }
    bool QueryAbort() override;
    void DoControlAlignment() override;
    void UpdateDisplay() override;
    void UpdateControls() override;
    void TogglePlay() override { Play(); }
    bool HasSource() const override { return FVideoPlayer != nullptr; }
    // Closes an open file first; a video failure shows the page's message
    // and leaves the page without a file.
    void OpenFile(const std::string& FileName) override;
    void CloseFile();
    // Play from the slider's place, pause, or resume, by the status.
    void Play();
    void Stop();
    void ShowInformation();

    vcTVideoPlayerAVI* VideoPlayer() const { return FVideoPlayer.get(); }
    void SetPosition(int32_t Frame);

    QAction *miOpen, *miClose, *miPlay, *miStop, *miFullScreen, *miInformation;

private:
    void PlayLoop();
    void ShowVideoError(const std::exception& E, const std::string& FileName);
    void PaintDisplay();

    std::unique_ptr<vcTVideoPlayerAVI> FVideoPlayer;
    std::string FOpenFileName;
};

}  // namespace vialtro
