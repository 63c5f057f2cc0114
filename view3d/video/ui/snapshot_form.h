#pragma once
// The picture window ("Εξαγωγή εικόνας"): a still picture of the 3D view at
// a size of its own, rendered off screen, shown in the window's display and
// saved as a 24-bit bitmap or printed. While it is open the view is in its
// recording set-up with the window's own cameras.
#include "view3d/video/grx3d_frame_renderer.h"
#include "view3d/video/snapshot_state.h"
#include "view3d/video/ui/recording_view_tools.h"

#include "visuals/input_manager.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QImage;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TDisplayControl;
class TGrx3d;
class TProject;

// Prints Copies pages, one a copy, each with the picture scaled to the page
// at its top-left (the smaller of the two ratios of page to picture, whole
// printer pixels). False when the printer could not start the job or a new
// page; the job then ends and Why says what went wrong, for the user.
bool PrintPicturePages(QPrinter& Printer, const QImage& Picture, int32_t Copies, std::string& Why);

// Whether a picture may be written under the name: one whose extension is
// a format the program writes; else the user is told the formats it does.
bool PictureNameWritable(const std::string& FileName);
// The message of a picture print that failed for the reason Why.
std::string PicturePrintFailed(const std::string& Why);

class TT3dSnapshotForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dSnapshotForm(QWidget* Parent = nullptr);
    ~TT3dSnapshotForm() override;

    // Binds the window to the view: the state takes the program's settings
    // and the view's layout and cameras; MainWidth x MainHeight is the 3D
    // window's drawing size.
    void ImportT3dObject(TGrx3d& AGrx, int32_t MainWidth, int32_t MainHeight);

    // The picture as it will be saved: rendered anew at the state's size,
    // first row at the top.
    std::unique_ptr<polyra::vcTSurface> Picture();
    // Writes the picture as a 24-bit bitmap; a failure is shown. True when written.
    bool SaveImage(const std::string& FileName);
    // The automatic name, or the save dialog's; empty when cancelled.
    std::string ChooseFileName();
    // Where the question for a picture's name starts: the project's folder,
    // the export folder's pictures for a project never saved.
    std::string QuestionFolder() const;
    // One page a copy, the picture scaled to the page at its top-left; the
    // page landscape when the picture is wider than high. A printer that
    // cannot start is reported. True when printed.
    bool PrintTo(QPrinter& Printer, int32_t Copies);
    void tbSaveImageClick();
    void tbPrintClick();

    void SetViewMode(int32_t Mode);
    void SetCameraMode(int32_t Mode);
    void ControlsToState();
    void StateToControls();
    void UpdateControls();
    void WorldChange();

    TGrx3d* Grx = nullptr;
    std::unique_ptr<TT3dSnapshotState> SnapshotState;
    TSnapshotCustomSize CustomSize;
    // The display's pointer reaches the window's cameras through it.
    TInputManager InputManager;
    std::array<polyra::vcTVector2i, 3> ResolutionDefaults{};
    // The project's file, for the automatic names.
    std::string ProjectFileName;
    // The project of the view, whose colour scales the visibility dialog lists.
    TProject* Project = nullptr;
    // Replaces the save dialog in tests: the chosen name, or empty.
    std::function<std::string()> AskFileName;

    TDisplayControl* DisplayControl = nullptr;
    QAction *tbViewMode, *tbCameraMode, *tbCameraModeSwap, *tbSaveImage, *tbPrint;
    std::array<QAction*, 4> miViewMode{}, miCameraMode{};
    // The sky ("tlSky") and sight-distance ("tlVisibility") buttons.
    TViewEnvironmentTools* Environment;
    QTabWidget* pcSettings;
    QRadioButton *rbPredefined, *rbMainWindow, *rbCustom;
    std::array<QRadioButton*, 3> rbAspect{};
    QSlider* trResolution;
    QLabel* lbResolution;
    QLineEdit *edWidthMain, *edHeightMain, *edWidthCustom, *edHeightCustom;
    QCheckBox* cbPreserveRatio;
    QSlider *trAntialiasingCPU, *trAntialiasingGPU;
    QCheckBox *cbOverlayLogo, *cbOverlayVersion, *cbAutoFileName;
    QPushButton* bnExit;

protected:
    void done(int Result) override;
    // F4, when the cameras did not take it, frames the scene with the
    // focused camera; Enter presses no button.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void UpdateDisplay();
    void PaintDisplay();
    int32_t AspectClass() const;
    void StoreSettings();
    void Release();

    TGrx3dRecordingCameras FSetup;
    std::unique_ptr<TGrx3dFrameRenderer> FRenderer;
    std::unique_ptr<polyra::vcTSurface> FSurface;
    bool Initializing = false;
    bool ChangingDimension = false;
    bool WorldChanged = true;
    bool FContextSaved = false;
};

}  // namespace vialtro
