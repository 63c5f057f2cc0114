#pragma once
// The recorder page of the video window: the walk along the road of the
// current 3D object set up (view layout, camera of each view, frame size
// and rate, the stretch of road and the speed), previewed in the page's
// display and recorded off screen into an AVI file or into frames.
//
// While the page lives the 3D view is in its recording set-up: the page's
// two cameras stand in the current object's view settings and the main
// window's own state is kept aside by the view, back when the page goes.
#include "view3d/video/ui/video_size_controls.h"
#include "view3d/video/grx3d_frame_renderer.h"
#include "view3d/video/ui/recording_view_tools.h"
#include "view3d/video/ui/video_form_client.h"
#include "view3d/video/ui/video_states_form.h"
#include "view3d/video/video_recording.h"
#include "visuals/input_manager.h"

#include <array>
#include <functional>
#include <memory>
#include <random>

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TCamera;
class TGrx3d;
class TProject;
class TT3dObject;
class TT3dObjectVideoStates;
class TT3dVideoStates;
class vcTVideoRecorder;
class vcTVideoRecorderAVI;

class TT3dVideoFormRecorder : public TT3dVideoFormClient, public TVideoSizeControls {
    Q_OBJECT
public:
    static constexpr int32_t rsWaiting = 0, rsPreviewing = 1, rsPaused = 2, rsRecording = 3;

    TT3dVideoFormRecorder(TVideoFormHost* AHost, TGrx3d& AGrx, QWidget* Parent = nullptr);
    ~TT3dVideoFormRecorder() override;

    // The view goes into its recording set-up and the current state is
    // made from the object's kept one; Finalize keeps it and leaves.
    void Initialize() override;
    void Finalize() override;
    // The view's recording set-up on its current object, and back.
    void EnterRecordingState();
    void LeaveRecordingState();
    // The current state from state 0 of the current object, in the view and
    // the controls; and freed, the view's set-up left.
    void CreateCurrentState();
    void FreeCurrentState();
    // A whole video state: the current object and the current state (with
    // the loose files in the video states folder). Loading puts the file's
    // object into the scene as its current object and its state into the
    // page; a file that cannot be read is reported and changes nothing.
    bool SaveCompleteState(const std::string& FileName);
    bool LoadCompleteState(const std::string& FileName);
    // The main window follows a change of the scene's objects.
    std::function<void()> SceneChanged;
    bool CanAbort() override;
    bool QueryAbort() override;
    void UpdateDisplay() override;
    void UpdateControls() override;
    void TogglePlay() override { Preview(); }
    bool HasSource() const override { return VideoCurrent != nullptr; }

    void InvalidateWorld();
    // The view's layout and cameras into the current state, and back.
    void ReadVideoStateGrx();
    void WriteVideoStateGrx();
    void ControlsToState();
    void StateToControls();
    // Plays the walk by the clock (or pauses and resumes it).
    void Preview();
    void Stop() { VideoAborted = CanAbort(); }
    // One recording from the first frame to the last; the codec is chosen
    // by ChooseCompression (the compression dialog unless a test replaces
    // it). A failure is reported and the page is ready again.
    void RecordToAVI(const std::string& FileName);
    void RenderToFrames(const std::string& FileName, bool SeparateFiles);
    // The layout steps single, side by side, one above the other, inset.
    void SetViewMode(int32_t Mode);
    void StepViewMode();
    // The focus camera's mode; the button steps through the modes the
    // object allows.
    void SetCameraMode(int32_t Mode);
    void StepCameraMode();
    void SwapCameras();
    // Start and finish change places and the cameras turn round.
    void FlipDirection();
    // The recording options of the current state, shown live in the
    // preview and undone on Cancel (RunRecordSettings replaces the modal
    // run in tests).
    void ShowRecordSettings();
    std::function<void(QDialog&)> RunRecordSettings;
    // The video states window on the object's states (the current state
    // kept first); on OK the list comes back and a loaded state becomes the
    // current one. RunStatesForm replaces the modal run in tests.
    // A state stored also goes as two loose files into the video states
    // folder, named after the state, for the render grid to render.
    void ShowStates(TT3dVideoStateManagerMode StatesMode);
    std::function<int(TT3dVideoStatesForm&)> RunStatesForm;
    // The main window's layout and cameras into the page, and the page's to it.
    void ImportFromMainWindow();
    void ExportToMainWindow();
    // The display's picture, at most 256 pixels a side, as the state's thumbnail.
    void StoreThumbnail();

    TGrx3d& Grx;
    // The project of the view, whose colour scales the visibility dialog lists.
    TProject* Project = nullptr;
    // Whether the current object has a road model, and its frame count.
    bool HasRoad() const;
    int32_t RoadFrameCount() const;
    TT3dObjectVideoStates* ObjectStates() const;
    // Shown after a finished recording (the completion dialog unless a
    // test replaces it).
    std::function<void(const vcTVideoRecorder&, bool Avi, uint32_t CreationTime)> ShowCompleted;
    std::function<bool(vcTVideoRecorderAVI&, QWidget*)> ChooseCompression;

    // The display's pointer reaches the window's cameras through it.
    TInputManager InputManager;
    std::array<int32_t, 6> ResolutionDefaults{};
    bool WorldInvalidated = true;
    double CurrentCustomRatio = 0;

    QAction *miRecord, *miRecordFile, *miRecordFolder, *miStop, *miFullScreen, *miRecordSettings, *miGeneralSettings;
    QAction *miLoadState, *miStoreState, *miManageStates, *miImportMain, *miExportMain;
    QAction *tbViewMode, *tbCameraMode, *tbCameraModeSwap;
    // "Περιβάλλοντος..." and "Ορατότητας...", and their tool buttons with the
    // sky state button.
    QAction *miSkySettings, *miVisibilitySettings;
    TViewEnvironmentTools* Environment;
    QToolBar* tlCompleteState;
    QAction *tbLoadCompleteState, *tbSaveCompleteState;
    std::array<QAction*, 4> miViewMode{}, miCameraMode{};
    QLineEdit *edStart, *edFinish, *edSpeed;
    QLabel *lbStart, *lbFinish, *lbSpeed;
    QPushButton* bnFlip;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Record(std::unique_ptr<vcTVideoRecorder> Recorder, bool Avi);
    void RenderWorld(double Position);
    void PaintDisplay();
    void AddRecordingState();
    // The custom ratio from the size, and the path held to the road.
    void SettleCurrentState();
    TCamera* FocusCamera() const;
    void LoadDefaults();
    void StoreDefaults();

    TGrx3dFrameRenderer FRenderer;
    std::unique_ptr<polyra::vcTSurface> FSurface;
    std::unique_ptr<TT3dVideoStates> FStates;
    // The page's cameras in the view while it lives.
    TGrx3dRecordingCameras FSetup;
    TT3dObject* FObject = nullptr;
    std::unique_ptr<vcTVideoRecorder> FRecorder;
    std::mt19937 FRandom{20070225u};
    bool FInRecordingState = false;
};

}  // namespace vialtro
