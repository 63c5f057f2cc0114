#pragma once
// The producer page of the video window: opens recorded frames (a single
// frame file or a frame folder), plays them, and produces from them a video
// file at the frame size and rate of the user's choice, or the other kind of
// frame container.
#include "view3d/video/ui/video_size_controls.h"
#include "view3d/video/ui/video_form_client.h"
#include "view3d/video/video_production.h"

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace vialtro {

class vcTVideoPlayerFrames;
class vcTVideoRecorderAVI;

class TT3dVideoFormProducer : public TT3dVideoFormClient, public TVideoSizeControls {
    Q_OBJECT
public:
    static constexpr int32_t psNoSource = 0, psOpen = 1, psPlaying = 2, psPaused = 3, psEncoding = 4,
                             psConverting = 5;

    explicit TT3dVideoFormProducer(TVideoFormHost* AHost, QWidget* Parent = nullptr);
    ~TT3dVideoFormProducer() override;

    bool CanAbort() override;
    bool QueryAbort() override;
    void UpdateDisplay() override;
    void UpdateControls() override;
    // A frame file or folder; a reading failure shows the page's message.
    void OpenFile(const std::string& FileName) override;
    void CloseSource();
    void Play();
    void TogglePlay() override { Play(); }
    bool HasSource() const override { return FVideoPlayer != nullptr; }
    void Stop() { VideoAborted = CanAbort(); }
    // Encodes the source into FileName at the output size and rate; the
    // codec is chosen by ChooseCompression (the compression dialog unless a
    // test replaces it). A video failure is reported and leaves the source open.
    void EncodeTo(const std::string& FileName);
    // Writes the source into the other frame container; a failure is
    // reported, its frames removed, and the page goes back to waiting.
    void ConvertTo(const std::string& Target);
    // Controls to state: the output size and rate of the checked choice.
    void ReadControls();

    vcTVideoPlayerFrames* VideoPlayer() const { return FVideoPlayer.get(); }
    bool SourceIsFolder() const;

    TProductionSettings Settings;
    double CurrentCustomRatio = 1280.0 / 720.0;
    std::function<bool(vcTVideoRecorderAVI&, QWidget*)> ChooseCompression;
    // Shown after a finished encoding (the completion dialog unless a test
    // replaces it).
    std::function<void(const vcTVideoRecorderAVI&, uint32_t CreationTime)> ShowCompleted;

    QAction *miOpenFile, *miOpenFolder, *miClose, *miEncode, *miStop, *miExportFile, *miExportFolder,
        *miInformation, *miFullScreen, *miEncodingSettings, *miGeneralSettings;
    QRadioButton* rbNative;
    QLineEdit *edNativeWidth, *edNativeHeight, *edNativeRate;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void InitializeControls();
    void ShowReadError(const std::exception& E, const std::string& FileName);
    void ShowWriteError(const std::exception& E, const std::string& FileName);
    void PaintDisplay();
    void AfterFrame(int32_t Position);

    std::unique_ptr<vcTVideoPlayerFrames> FVideoPlayer;
    std::string FSourceName;
};

}  // namespace vialtro
