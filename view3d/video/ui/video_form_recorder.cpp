/*
 * Previews a drive along the current object's road and records it as an AVI or as frames. The
 * settings live in one working state, VideoCurrent: ControlsToState and ReadVideoStateGrx fill it
 * from the edits and from the view, StateToControls and WriteVideoStateGrx carry it back.
 * Initialize creates it; Finalize stores it and returns the window's own cameras. Drawing is lazy:
 * InvalidateWorld sets a flag, and the next paint renders into FSurface. FormStatus decides which
 * commands may run, and Initializing mutes the control signals while the code itself writes to the
 * controls.
 */
#include "view3d/video/ui/video_form_recorder.h"

#include "core/file_filters.h"
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "ui/cursors.h"
#include "view3d/sky/t3d_sky.h"
#include "core/memory_stream.h"
#include "engine/control.h"
#include "engine/surface.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/video_camera.h"
#include "view3d/video/accumulation_buffer.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/complete_state_file.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_production.h"
#include "view3d/video/video_states_file.h"
#include "view3d/video/video_tables.h"
#include "view3d/video/ui/compression_dialog.h"
#include "view3d/video/ui/display_control.h"
#include "view3d/video/ui/video_completed_form.h"
#include "view3d/video/ui/video_edits.h"
#include "view3d/video/ui/video_settings_forms.h"
#include "view3d/video/ui/video_states_form.h"
#include "view3d/video/display_texture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// nearbyint follows the current rounding mode, by default nearest with ties to even: 2.5 gives 2
// and 3.5 gives 4.
int64_t RoundEven(double X) { return static_cast<int64_t>(std::nearbyint(X)); }

// Limits of the custom size in pixels and of the custom rate in frames per second. ControlsToState
// refuses values outside them and UpdateControls validates the edits against the same ones, so
// both must keep using these constants.
constexpr int32_t MinSide = 128, MaxSide = 2048, MinRate = 10, MaxRate = 60;

// The default size of each aspect row when the stored one is none of it.
constexpr int32_t RowDefaults[3][2] = {{960, 768}, {1024, 768}, {1280, 720}};

// The complete-state dialogs take any file; the default extension is ".dat".
std::string AllFilesFilter() { return TranslateText("Όλα τα αρχεία") + " (*.*)|*.*"; }

// Twelve significant digits hide binary noise, so 0.1 + 0.2 shows as 0.3, and the 'g' format drops
// trailing zeros. The text uses a decimal point, which ParseNumber reads back.
QString NumberText(double V) { return QString::number(V, 'g', 12); }

bool ParseNumber(const QString& Text, double& Value)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

}  // namespace

// Builds the menus, tool bars, settings and status panels, then connects them, and creates the
// display last, once its handlers are set. Grx is held by reference and must outlive the page. No
// working state exists yet: until Initialize makes VideoCurrent, the state handlers return early.
TT3dVideoFormRecorder::TT3dVideoFormRecorder(TVideoFormHost* AHost, TGrx3d& AGrx, QWidget* Parent)
    : TT3dVideoFormClient(AHost, Parent), Grx(AGrx), FRenderer(AGrx)
{
    setObjectName("T3dVideoFormRecorder");
    QStyle* st = style();
    auto* recordMenu = new QMenu(Tr("Εγγραφή"), this);
    miRecord = recordMenu->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), Tr("Εγγραφή..."));
    QMenu* framesMenu = recordMenu->addMenu(Tr("Εξαγωγή καρέ"));
    miRecordFile = framesMenu->addAction(st->standardIcon(QStyle::SP_FileIcon), Tr("Σε αρχείο..."));
    miRecordFolder = framesMenu->addAction(st->standardIcon(QStyle::SP_DirOpenIcon), Tr("Σε φάκελο..."));
    miStop = recordMenu->addAction(st->standardIcon(QStyle::SP_MediaStop), Tr("Διακοπή"));
    recordMenu->addSeparator();
    miFullScreen =
        recordMenu->addAction(st->standardIcon(QStyle::SP_TitleBarMaxButton), Tr("Επισκόπηση πλήρους οθόνης"));
    auto* viewMenu = new QMenu(Tr("Διάταξη"), this);
    // The position in this list is the number given to SetViewMode and cast to TT3dViewMode there,
    // so the order must follow that enumeration. UpdateControls holds the same list for the button
    // text and has to change with it.
    const char* layouts[4] = {"Ενιαία απεικόνιση", "Κάθετη παράθεση", "Οριζόντια παράθεση", "Ένθετη απεικόνιση"};
    for (int32_t i = 0; i < 4; ++i) {
        miViewMode[size_t(i)] = viewMenu->addAction(Tr(layouts[i]));
        connect(miViewMode[size_t(i)], &QAction::triggered, this, [this, i] { SetViewMode(i); });
    }
    auto* cameraMenu = new QMenu(Tr("Προβολή#Camera#"), this);
    // Indexed by TCameraMode in the same way: SetCameraMode casts the position, and the button
    // text is looked up with the camera's mode.
    const char* cameras[4] = {"Ελεύθερη", "Επισκόπησης", "Οδοστρώματος", "Εδάφους"};
    for (int32_t i = 0; i < 4; ++i) {
        miCameraMode[size_t(i)] = cameraMenu->addAction(Tr(cameras[i]));
        connect(miCameraMode[size_t(i)], &QAction::triggered, this, [this, i] { SetCameraMode(i); });
    }
    auto* optionsMenu = new QMenu(Tr("Επιλογές"), this);
    miSkySettings = optionsMenu->addAction(Tr("Περιβάλλοντος..."));
    miVisibilitySettings = optionsMenu->addAction(Tr("Ορατότητας..."));
    optionsMenu->addSeparator();
    miRecordSettings = optionsMenu->addAction(Tr("Εγγραφής..."));
    miGeneralSettings = optionsMenu->addAction(Tr("Γενικές..."));
    auto* statesMenu = new QMenu(Tr("Παράμετροι"), this);
    miImportMain = statesMenu->addAction(Tr("Εισαγωγή#Import#"));
    miExportMain = statesMenu->addAction(Tr("Εξαγωγή"));
    statesMenu->addSeparator();
    miLoadState = statesMenu->addAction(Tr("Άναγνωση..."));
    miStoreState = statesMenu->addAction(Tr("Αποθήκευση..."));
    miManageStates = statesMenu->addAction(Tr("Διαχείριση..."));
    // The view and camera menus are left out here because they hang on their tool buttons below.
    mmMenu = {recordMenu, statesMenu, optionsMenu};
    // insertWidget belongs to the box layout, not to QLayout. The cast is unchecked, so clTools
    // must keep a horizontal box layout.
    auto* tools = static_cast<QHBoxLayout*>(clTools->layout());
    auto* bar = new QToolBar(clTools);
    bar->setIconSize(QSize(16, 16));
    // The same QAction objects serve the menu and the tool bar, so enabling one in UpdateControls
    // changes both places.
    for (QAction* a : {miRecord, miRecordFile, miRecordFolder, miStop, miFullScreen})
        bar->addAction(a);
    bar->addSeparator();
    tbViewMode = bar->addAction(Tr("Διάταξη"));
    tbViewMode->setMenu(viewMenu);
    tbCameraMode = bar->addAction(Tr("Προβολή#Camera#"));
    tbCameraMode->setMenu(cameraMenu);
    tbCameraModeSwap = bar->addAction(Tr("Αναδιάταξη προβολών"));
    bar->addSeparator();
    // The sky and the sight distances: every change is read back into the
    // current state and shown.
    Environment = new TViewEnvironmentTools(
        bar, this, [this] { return &Grx; }, [this] { return Project; },
        [this] {
            // The tools have already changed Grx, so the state is read from it before the redraw;
            // otherwise the state would keep the old sky and visibility.
            ReadVideoStateGrx();
            InvalidateWorld();
            UpdateControls();
        });
    tools->insertWidget(0, bar);
    // The complete states: a tool bar of their own, hidden and off.
    tlCompleteState = new QToolBar(clTools);
    tbLoadCompleteState = tlCompleteState->addAction(st->standardIcon(QStyle::SP_DialogOpenButton), "LoadCompleteState");
    tbSaveCompleteState = tlCompleteState->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), "SaveCompleteState");
    for (QAction* a : {tbLoadCompleteState, tbSaveCompleteState}) {
        a->setToolTip(a->text());
        a->setEnabled(false);
    }
    tools->insertWidget(1, tlCompleteState);
    tlCompleteState->setEnabled(false);
    tlCompleteState->hide();
    for (QAction* a : {miRecord, miRecordFile, miRecordFolder, miStop, miFullScreen})
        a->setToolTip(a->text());

    // Display and media bar on the left, the settings on the right.
    auto* page = new QHBoxLayout(Content);
    page->setContentsMargins(8, 0, 8, 8);
    auto* left = new QVBoxLayout;
    CreateDisplayArea(Content);
    left->addWidget(pnDisplay, 1);
    left->addWidget(clMedia);
    page->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* size = new QGroupBox(Tr("Ανάλυση"), Content);
    size->setFixedWidth(260);
    auto* grid = new QGridLayout(size);
    int row = 0;
    BuildSizeControls(size, grid, row, this);
    // Radio buttons with one parent are exclusive among themselves in Qt. A group of their own
    // makes these two switch just each other and not the aspect buttons.
    auto* choices = new QButtonGroup(this);
    choices->addButton(rbTypical);
    choices->addButton(rbCustom);
    right->addWidget(size);

    auto* path = new QGroupBox(Tr("Διαδρομή"), Content);
    path->setFixedWidth(260);
    auto* pathGrid = new QGridLayout(path);
    lbStart = new QLabel(Tr("Αρχή (m)"), path);
    lbFinish = new QLabel(Tr("Τέλος (m)"), path);
    lbSpeed = new QLabel(Tr("Ταχύτητα (km/h)"), path);
    edStart = new QLineEdit(path);
    edFinish = new QLineEdit(path);
    edSpeed = new QLineEdit(path);
    pathGrid->addWidget(lbStart, 0, 0);
    pathGrid->addWidget(edStart, 0, 1);
    pathGrid->addWidget(lbFinish, 1, 0);
    pathGrid->addWidget(edFinish, 1, 1);
    pathGrid->addWidget(lbSpeed, 2, 0);
    pathGrid->addWidget(edSpeed, 2, 1);
    bnFlip = new QPushButton(Tr("Αντιστροφή κατεύθυνσης"), path);
    // Enter in an edit of the window must never swap the walk's ends.
    bnFlip->setAutoDefault(false);
    pathGrid->addWidget(bnFlip, 3, 0, 1, 2);
    right->addWidget(path);
    right->addStretch(1);
    page->addLayout(right);

    // The size and time panels are wide enough for their texts in the program's font.
    AddStatusPanels({128, 176, 208, 144, 0});
    // removeWidget hides the progress bar without deleting it, and setParent hides it as well.
    // That is why show() is needed once it sits in the last panel.
    sbStatusBar->removeWidget(pbProgress);
    auto* progressLayout = new QHBoxLayout(FPanels[4]);
    progressLayout->setContentsMargins(8, 2, 16, 2);
    pbProgress->setParent(FPanels[4]);
    progressLayout->addWidget(pbProgress);
    pbProgress->show();

    // Replaceable hook: RecordToAVI calls it with the new recorder, and a false result drops the
    // recording before it starts.
    ChooseCompression = [](vcTVideoRecorderAVI& Recorder, QWidget* Owner) {
        Recorder.CompressionInitialize();
        return CompressionShowDialog(Recorder, Owner);
    };
    // Replaceable hook run by Record after a complete recording. CreationTime is the span in page
    // ticks from the start to the last recorded frame.
    ShowCompleted = [this](const vcTVideoRecorder& Recorder, bool Avi, uint32_t CreationTime) {
        TT3dVideoCreatedForm form(Recorder, Avi, CreationTime, this);
        form.exec();
    };

    connect(miRecord, &QAction::triggered, this, [this] {
        // The codec check comes before the file dialog, so a failed check ends the command without
        // asking for a name.
        if (!CheckX264Codec())
            return;
        std::string file, folder = VideoAviFolder.string();
        if (ExecuteSaveDialog(file, folder, FilterVideo, ".avi"))
            RecordToAVI(file);
    });
    connect(miRecordFile, &QAction::triggered, this, [this] {
        std::string file, folder = VideoRendersFolder.string();
        if (ExecuteSaveDialog(file, folder, FilterVideoFrames, ".avf"))
            RenderToFrames(file, false);
    });
    connect(miRecordFolder, &QAction::triggered, this, [this] {
        std::string folder = VideoRendersFolder.string();
        if (ExecuteSaveFolder(folder))
            RenderToFrames(folder, true);
    });
    connect(miStop, &QAction::triggered, this, [this] { Stop(); });
    connect(tbMediaStop, &QAction::triggered, this, [this] { Stop(); });
    connect(tbMediaPlay, &QAction::triggered, this, [this] { Preview(); });
    connect(miFullScreen, &QAction::triggered, this, [this] { EnterFullScreen(); });
    connect(tbViewMode, &QAction::triggered, this, [this] { StepViewMode(); });
    connect(tbCameraMode, &QAction::triggered, this, [this] { StepCameraMode(); });
    connect(tbCameraModeSwap, &QAction::triggered, this, [this] { SwapCameras(); });
    connect(bnFlip, &QPushButton::clicked, this, [this] { FlipDirection(); });
    connect(miRecordSettings, &QAction::triggered, this, [this] { ShowRecordSettings(); });
    connect(miSkySettings, &QAction::triggered, Environment, &TViewEnvironmentTools::ShowSkySettings);
    connect(miVisibilitySettings, &QAction::triggered, Environment, &TViewEnvironmentTools::ShowVisibilitySettings);
    connect(miLoadState, &QAction::triggered, this, [this] { ShowStates(vmLoad); });
    connect(miStoreState, &QAction::triggered, this, [this] { ShowStates(vmStore); });
    connect(miManageStates, &QAction::triggered, this, [this] { ShowStates(vmNone); });
    connect(miImportMain, &QAction::triggered, this, [this] { ImportFromMainWindow(); });
    connect(miExportMain, &QAction::triggered, this, [this] { ExportToMainWindow(); });
    connect(tbLoadCompleteState, &QAction::triggered, this, [this] {
        std::string file, folder = VideoStatesFolder.string();
        if (ExecuteOpenDialog(file, folder, AllFilesFilter(), ".dat"))
            LoadCompleteState(file);
    });
    connect(tbSaveCompleteState, &QAction::triggered, this, [this] {
        std::string file, folder = VideoStatesFolder.string();
        if (ExecuteSaveDialog(file, folder, AllFilesFilter(), ".dat"))
            SaveCompleteState(file);
    });
    // The form's values are taken over on acceptance alone; a cancelled form changes nothing here.
    connect(miGeneralSettings, &QAction::triggered, this, [this] {
        TT3dVideoSettingsForm form(this);
        if (form.exec() == QDialog::Accepted)
            form.ExportSettings();
    });

    // Shared by the size and rate controls. The guard matters because StateToControls sets them
    // one after another: without it the first signal would read half-filled controls back into the
    // state. A new size reaches the picture through UpdateControls, which ends in UpdateDisplay.
    const auto changed = [this] {
        if (Initializing)
            return;
        ControlsToState();
        UpdateControls();
    };
    connect(rbTypical, &QRadioButton::toggled, this, changed);
    connect(rbCustom, &QRadioButton::toggled, this, changed);
    connect(trResolution, &QSlider::valueChanged, this, changed);
    connect(trRate, &QSlider::valueChanged, this, changed);
    connect(edCustomRate, &QLineEdit::textChanged, this, changed);
    // The first callback runs on a size change, the second gives the remembered size of an aspect
    // row. ResolutionDefaults holds width and height side by side, so row 2 uses elements 4 and 5.
    ConnectSizeControls(
        this, Initializing, ChangingDimension, CurrentCustomRatio,
        [this] {
            ControlsToState();
            UpdateControls();
        },
        [this](int Row) {
            return std::pair{ResolutionDefaults[size_t(2 * Row)], ResolutionDefaults[size_t(2 * Row + 1)]};
        });
    // Unlike the size handler this one invalidates the world: the picture size stays the same, so
    // UpdateDisplay would not ask for a new rendering, yet the frame under the slider now lies
    // elsewhere on the path.
    const auto pathChanged = [this] {
        if (Initializing)
            return;
        ControlsToState();
        InvalidateWorld();
        UpdateControls();
    };
    for (QLineEdit* e : {edStart, edFinish, edSpeed})
        connect(e, &QLineEdit::textChanged, this, pathChanged);
    for (QLineEdit* e : {edCustomWidth, edCustomHeight, edCustomRate, edStart, edFinish, edSpeed})
        e->installEventFilter(this);
    // Preview moves the slider too, and this handler is what draws its frames. Record sets
    // Initializing around its own move because it shows the finished pictures itself. The state's
    // Editor.Frame is not updated here but at the next ControlsToState.
    connect(trMediaPosition, &QSlider::valueChanged, this, [this] {
        if (Initializing)
            return;
        InvalidateWorld();
        UpdateControls();
    });
    DisplayControl->OnPaint = [this](polyra::TPolyraControl*) { PaintDisplay(); };
    // Input on the display moves the cameras in Grx directly, so they are copied into the state
    // before the picture is redrawn.
    DisplayControl->RouteInput(InputManager, [this] {
        ReadVideoStateGrx();
        InvalidateWorld();
    });
    DisplayControl->OnResize = [this](polyra::TPolyraControl*) {
        // A resize can arrive while the display has no context, and before Initialize there is no
        // state to size the picture by.
        if (DisplayControl->Context)
            DisplayControl->Context->Resize();
        if (VideoCurrent)
            UpdateDisplay();
    };
    DisplayControl->CreateDisplay(Grx.UseSoftware() ? TDisplayMode::dmSoftware : TDisplayMode::dmOpenGL);
}

// Finalize comes first because it still reads the cameras and settings from Grx and hands the
// window's cameras back. The recording context and the display are torn down after that.
TT3dVideoFormRecorder::~TT3dVideoFormRecorder()
{
    if (FInRecordingState)
        Finalize();
    Grx.DestroyRecordingContext();
    DisplayControl->DestroyDisplay();
}

// ---------------------------------------------------------------- state

bool TT3dVideoFormRecorder::HasRoad() const { return FObject && FObject->HasRoads(); }

// Counts the frames of the first section list, or 0 without a road. Path positions run from 0 to
// this count less one: 501 frames give 0 to 500.
int32_t TT3dVideoFormRecorder::RoadFrameCount() const
{
    return HasRoad() ? FObject->CSectionListSet->GetCSectionList(0).FrameCount() : 0;
}

// Null until both the state set and the object are there. CreateCurrentState and LoadCompleteState
// use the result unchecked, so EnterRecordingState, which sets FObject, has to run before they
// ask.
TT3dObjectVideoStates* TT3dVideoFormRecorder::ObjectStates() const
{
    return FStates && FObject ? FStates->GetT3dObjectVideoStates(FObject) : nullptr;
}

// Falls back to the first camera when none has the focus. That one may be null as well, so callers
// test the result.
TCamera* TT3dVideoFormRecorder::FocusCamera() const
{
    TCamera* f = Grx.FocusCamera();
    return f ? f : Grx.Cameras[0];
}

// Builds the state set for the scene and opens the page's working state. It does nothing while the
// recording state is already entered, since a second entry would set the cameras aside twice. With
// no current object it stops after the defaults, and VideoCurrent stays null.
void TT3dVideoFormRecorder::Initialize()
{
    if (FInRecordingState)
        return;
    LoadDefaults();
    VideoPlaySpeed = 2;
    TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    if (!Grx.CurrentT3dObject() || !os)
        return;
    // The states of every object, as the view keeps them in the project.
    std::vector<const TT3dObject*> objects;
    for (int32_t i = 0; i < Grx.Scene.Count(); ++i)
        objects.push_back(Grx.Scene.GetT3dObject(i));
    FStates = std::make_unique<TT3dVideoStates>(objects, VideoCameraFactory(os));
    // An empty block means no states have been kept yet. A load that throws may already have
    // filled part of the set, so the handler builds a fresh one instead of going on with FStates.
    if (!Grx.VideoStatesBytes.empty()) {
        try {
            LoadVideoStatesRecordBytes(Grx.VideoStatesBytes, *FStates);
        } catch (const std::exception&) {
            // Unreadable states: the object starts from the defaults.
            FStates = std::make_unique<TT3dVideoStates>(objects, VideoCameraFactory(os));
        }
    }
    CreateCurrentState();
    SetFormStatus(rsWaiting);
}

// Counterpart of LeaveRecordingState; the two must stay paired. FObject is set first because
// ObjectStates and HasRoad depend on it, and the flag last, since Finalize and the destructor use
// it to tell whether there is anything to undo.
void TT3dVideoFormRecorder::EnterRecordingState()
{
    FObject = Grx.CurrentT3dObject();
    // The page's cameras stand in the object's view settings, the window's
    // own are kept aside.
    FSetup.Begin(Grx, [this] { InvalidateWorld(); }, &InputManager);
    // Keeps the camera button's text in step with the focused camera. The clamp keeps a mode
    // outside 0 to 3 from indexing past the four actions.
    FollowCameras(Grx, DisplayControl, [this] {
        if (const TCamera* f = Grx.FocusCamera())
            tbCameraMode->setText(miCameraMode[std::clamp(int32_t(f->Mode), 0, 3)]->text());
    });
    FInRecordingState = true;
}

void TT3dVideoFormRecorder::LeaveRecordingState()
{
    // The window's cameras back in their place, then its kept state.
    FSetup.End();
    FInRecordingState = false;
}

// Fits a copied state to the object at hand. A Start or Finish of -1 stands for "not set" and
// becomes the first or last position. On a road of 501 frames a Finish of 800, kept from a longer
// one, becomes 500.
void TT3dVideoFormRecorder::SettleCurrentState()
{
    TT3dVideoStateProperties& p = VideoCurrent->Properties;
    // The ratio for coupled width and height edits, 1280 x 720 giving about 1.78. The cast avoids
    // integer division, and the range test also rules out a zero height. 0 marks a size that gives
    // no usable ratio.
    CurrentCustomRatio = p.Width >= MinSide && p.Width <= MaxSide && p.Height >= MinSide && p.Height <= MaxSide
                             ? static_cast<double>(p.Width) / p.Height
                             : 0;
    TT3dVideoStatePath& path = VideoCurrent->Path;
    if (HasRoad()) {
        const double last = RoadFrameCount() - 1;
        if (path.Start == -1)
            path.Start = 0;
        if (path.Finish == -1 || path.Finish > last)
            path.Finish = last;
    } else {
        path.Start = path.Finish = 0;
    }
    // Derived values are computed last, after the ends of the path are settled.
    VideoCurrent->GetDerivedState();
}

// Works on a copy of state 0, the one that carries the page's settings from one session to the
// next; Finalize writes the copy back. The recording state is entered first so that ObjectStates
// knows the object.
void TT3dVideoFormRecorder::CreateCurrentState()
{
    EnterRecordingState();
    VideoCurrent = ObjectStates()->NewState();
    VideoCurrent->CopyFrom(ObjectStates()->GetState(0));
    SettleCurrentState();
    // A state kept from the window's own cameras the first time.
    if (ObjectStates()->GetState(0).Modified != 0)
        WriteVideoStateGrx();
    else
        ReadVideoStateGrx();
    StateToControls();
    InvalidateWorld();
    UpdateControls();
}

// The state goes before the cameras do: with VideoCurrent null, ReadVideoStateGrx returns at once,
// so the window's returning cameras cannot be read into the page's state.
void TT3dVideoFormRecorder::FreeCurrentState()
{
    VideoCurrent.reset();
    LeaveRecordingState();
}

// Closes the page's session: view to state, state to slot 0, the set to the project's bytes, then
// the defaults, and the cameras back at the end. StoreDefaults has to precede FreeCurrentState
// because it reads VideoCurrent. Calling it twice does nothing the second time.
void TT3dVideoFormRecorder::Finalize()
{
    if (!FInRecordingState)
        return;
    ReadVideoStateGrx();
    if (TT3dObjectVideoStates* states = ObjectStates()) {
        states->GetState(0).CopyStateFrom(*VideoCurrent);
        // Kept in the view's block of the project as a record stream holds them.
        try {
            // The bytes are built before the assignment takes place, so an exception leaves the
            // earlier block whole.
            Grx.VideoStatesBytes = VideoStatesRecordBytes(*FStates);
        } catch (const std::exception&) {
            // The view keeps the states it had.
        }
    }
    StoreDefaults();
    FreeCurrentState();
}

// Reads the view first so the file holds the cameras as they stand now. False means either that
// there was nothing to save, without a message, or that writing failed, with one.
bool TT3dVideoFormRecorder::SaveCompleteState(const std::string& FileName)
{
    if (!VideoCurrent || !FObject)
        return false;
    ReadVideoStateGrx();
    try {
        SaveCompleteStateFiles(FileName, VideoStatesFolder, *FObject, *VideoCurrent);
    } catch (const std::exception&) {
        ShowMessageBox(VideoMessageWithPath("Το αρχείο %s δεν σώθηκε.", FileName), TMsgKind::Error);
        return false;
    }
    return true;
}

// Adds the file's object to the scene and opens the page on it. Allowed while waiting alone,
// because previewing and recording use the very state and cameras that are replaced here.
bool TT3dVideoFormRecorder::LoadCompleteState(const std::string& FileName)
{
    TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    if (!VideoCurrent || !os || FormStatus != rsWaiting)
        return false;
    // Everything is read before anything changes: a refused file leaves
    // the scene, the view and the page as they were.
    TCompleteState read;
    try {
        read = ReadCompleteState(FileName, Grx.Scene, VideoCameraFactory(os));
    } catch (const std::exception&) {
        ShowMessageBox(VideoMessageWithPath("Το αρχείο %s δεν περιέχει πλήρη κατάσταση video.", FileName),
                       TMsgKind::Error);
        return false;
    }
    // The window's cameras must return to the object they came from, so the page leaves it before
    // the current object changes.
    FreeCurrentState();
    // The scene takes over the object; the reference points to the scene's own and is used to give
    // FStates an entry for it. Without that entry ObjectStates would have nothing for the new
    // object below.
    TT3dObject& object = Grx.Scene.InsertT3dObject(std::move(read.Object));
    object.Id = -1;
    FStates->InsertT3dObject(&object);
    Grx.SetCurrentT3dObjectIndex(Grx.Scene.Count() - 1);
    Grx.ChangeWorld();
    if (SceneChanged)
        SceneChanged();
    // Entered again now that the current object is the loaded one: FObject and the page's cameras
    // follow it, and the file's state is then copied, fitted and written to the view.
    EnterRecordingState();
    VideoCurrent = ObjectStates()->NewState();
    VideoCurrent->CopyFrom(*read.State);
    SettleCurrentState();
    WriteVideoStateGrx();
    StateToControls();
    InvalidateWorld();
    UpdateControls();
    return true;
}

void TT3dVideoFormRecorder::LoadDefaults()
{
    // A stored size counts only if it is listed in its own aspect row. If 1000 x 700 were stored
    // for row 2 and not listed there, the row would start from 1280 x 720.
    for (size_t r = 0; r < 3; ++r) {
        int32_t w = RecorderResolutions.Widths[r], h = RecorderResolutions.Heights[r];
        if (VideoResolutionIndex(int32_t(r), w, h) < 0)
            w = RowDefaults[r][0], h = RowDefaults[r][1];
        ResolutionDefaults[2 * r] = w;
        ResolutionDefaults[2 * r + 1] = h;
    }
    // Ticking the box emits signals, and the guard keeps them from being taken for user input.
    Initializing = true;
    cbPreserveRatio->setChecked(VideoPreserveRatio);
    Initializing = false;
}

// The remembered size of the aspect rows is kept even without a working state; the remaining
// settings come from VideoCurrent and keep their old values when it is null.
void TT3dVideoFormRecorder::StoreDefaults()
{
    for (size_t r = 0; r < 3; ++r) {
        RecorderResolutions.Widths[r] = ResolutionDefaults[2 * r];
        RecorderResolutions.Heights[r] = ResolutionDefaults[2 * r + 1];
    }
    if (!VideoCurrent)
        return;
    const TT3dVideoState& v = *VideoCurrent;
    VideoWidth = v.Properties.Width;
    VideoHeight = v.Properties.Height;
    VideoRate = v.Properties.Rate;
    VideoQuality = v.Encoding.Quality;
    VideoCameraSpeed = v.Path.Speed;
    VideoMotionBlur = v.MotionBlur.Density;
    VideoMotionBlurAdaptive = v.MotionBlur.Adaptive;
    VideoMotionBlurJittering = v.MotionBlur.Jittering;
    VideoCpuAntialiasing = v.Antialiasing.CPU;
    VideoGpuAntialiasing = v.Antialiasing.GPU;
    VideoOverlayVersion = v.Overlay.Version;
    VideoOverlayLogo = v.Overlay.Logo;
}

// Copies layout, cameras, sky and visibility from the view into the working state. Commands that
// change Grx call it before the state is saved or shown, otherwise the next WriteVideoStateGrx
// would bring back the old view.
void TT3dVideoFormRecorder::ReadVideoStateGrx()
{
    TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    if (!VideoCurrent || !os)
        return;
    VideoCurrent->View.Mode = TT3dVideoViewMode(os->ViewMode);
    // A camera is copied when both sides exist; the cast gives null for an empty slot or another
    // camera type, and that slot is skipped.
    for (size_t i = 0; i < 2; ++i)
        if (auto* c = dynamic_cast<TVideoCamera*>(VideoCurrent->View.Cameras[i].get()); c && Grx.Cameras[i])
            c->Camera.CopyFrom(*Grx.Cameras[i]);
    // With software rendering the sky and visibility are left alone in both directions, so the
    // values in the state survive a session without OpenGL.
    if (!Grx.UseSoftware()) {
        if (Grx.Sky)
            VideoCurrent->Sky.CopyFrom(Grx.Sky->ReqSettings);
        const TT3dVisibilityViewSettings& s = os->Road.Visibility;
        VideoCurrent->Visibility = {s.Graph, s.OnCamera, s.ColorScale, s.ColorScaleIndex, s.ColorScaleContinuous};
    }
}

// Mirror of ReadVideoStateGrx. The layout and cameras are in place before CamerasSet and
// CamerasSetPriorities run, since those arrange the cameras from them.
void TT3dVideoFormRecorder::WriteVideoStateGrx()
{
    TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    if (!VideoCurrent || !os)
        return;
    os->ViewMode = TT3dViewMode(VideoCurrent->View.Mode);
    for (size_t i = 0; i < 2; ++i)
        if (auto* c = dynamic_cast<TVideoCamera*>(VideoCurrent->View.Cameras[i].get()); c && Grx.Cameras[i])
            Grx.Cameras[i]->CopyFrom(c->Camera);
    Grx.CamerasSet();
    Grx.CamerasSetPriorities();
    if (!Grx.UseSoftware()) {
        WriteRequestedSky(Grx, VideoCurrent->Sky);
        const TT3dVideoStateVisibility& v = VideoCurrent->Visibility;
        WriteVisibility(Grx, {v.Graph, v.OnCamera, v.ColorScale, v.ColorScaleIndex, v.ColorScaleContinuous});
    }
}

// Takes over what is valid in the controls and leaves the rest of the state as it was, so a
// half-typed number never reaches the recording. It can therefore run on every keystroke.
void TT3dVideoFormRecorder::ControlsToState()
{
    if (!VideoCurrent)
        return;
    TT3dVideoState& v = *VideoCurrent;
    if (rbTypical->isChecked()) {
        const int32_t row = AspectRow();
        const auto& sizes = VideoResolutions()[size_t(row)];
        // The slider may still hold an index from an aspect row with more sizes, hence the clamp:
        // value 6 in a row of four sizes picks the last, index 3.
        const size_t index = size_t(std::clamp(trResolution->value(), 0, int(sizes.size()) - 1));
        v.Properties.Width = sizes[index].Width;
        v.Properties.Height = sizes[index].Height;
        v.Properties.Rate = VideoFrameRates[size_t(std::clamp(trRate->value(), 0, int(VideoFrameRates.size()) - 1))];
        // The choice is remembered for its aspect row, so returning to that row brings this size
        // back.
        ResolutionDefaults[size_t(2 * row)] = v.Properties.Width;
        ResolutionDefaults[size_t(2 * row + 1)] = v.Properties.Height;
    } else if (rbCustom->isChecked()) {
        bool okW = false, okH = false;
        const int w = edCustomWidth->text().toInt(&okW), h = edCustomHeight->text().toInt(&okH);
        // Width and height are accepted as a pair. With 1280 typed beside a height of 64, below
        // the minimum of 128, both old values stay.
        if (okW && okH && w >= MinSide && w <= MaxSide && h >= MinSide && h <= MaxSide) {
            v.Properties.Width = w;
            v.Properties.Height = h;
        }
        ReadIntegerEdit(*edCustomRate, MinRate, MaxRate, v.Properties.Rate);
    }
    if (HasRoad()) {
        const double last = RoadFrameCount() - 1;
        double d = 0;
        // ParseNumber leaves d alone on failure, and the test stops before looking at it, so a
        // value left from another edit is not used.
        if (ParseNumber(edStart->text(), d) && d >= 0 && d <= last)
            v.Path.Start = d;
        if (ParseNumber(edFinish->text(), d) && d >= 0 && d <= last)
            v.Path.Finish = d;
    } else {
        v.Path.Start = v.Path.Finish = 0;
    }
    double speed = 0;
    // An empty text, 0 or 1200 leaves the last valid speed in force.
    if (ParseNumber(edSpeed->text(), speed) && speed >= 1 && speed <= 1000)
        v.Path.Speed = speed;
    v.Editor.Frame = trMediaPosition->value();
    // Runs after all inputs are in, as the derived values, such as the frame count, depend on
    // them.
    v.GetDerivedState();
}

// Shows the state in the controls. Initializing stays set for the whole method; otherwise the
// first changed control would send ControlsToState back over the state being shown.
void TT3dVideoFormRecorder::StateToControls()
{
    if (!VideoCurrent)
        return;
    const TT3dVideoState& v = *VideoCurrent;
    Initializing = true;
    int32_t row = 2, index = 4;
    const int32_t rate = VideoFrameRateIndex(v.Properties.Rate);
    // A state is typical when both its size and its rate are listed. The search may already have
    // set row and index for a listed size whose rate is not listed, which is why they are reset
    // below.
    const bool typical = FindVideoResolution(v.Properties.Width, v.Properties.Height, row, index) && rate >= 0;
    if (!typical)
        row = 2, index = 4;
    (typical ? rbTypical : rbCustom)->setChecked(true);
    rbAspect[size_t(row)]->setChecked(true);
    // The range is set before the value because a slider clamps to its current range: index 5 set
    // while the maximum is 3 would end as 3.
    trResolution->setRange(0, int(VideoResolutions()[size_t(row)].size()) - 1);
    trResolution->setValue(index);
    trRate->setValue(typical ? rate : 4);
    // The custom edits are filled in the typical case too, so switching to custom starts from the
    // size in force.
    edCustomWidth->setText(QString::number(v.Properties.Width));
    edCustomHeight->setText(QString::number(v.Properties.Height));
    edCustomRate->setText(QString::number(v.Properties.Rate));
    edStart->setText(NumberText(v.Path.Start));
    edFinish->setText(NumberText(v.Path.Finish));
    edSpeed->setText(NumberText(v.Path.Speed));
    // The last frame is the count less one, so 250 frames give 0 to 249; an empty path gives 0 to
    // 0 rather than a negative maximum.
    trMediaPosition->setRange(0, std::max(0, v.Properties.FrameCount - 1));
    trMediaPosition->setValue(v.Editor.Frame);
    Initializing = false;
}

bool TT3dVideoFormRecorder::eventFilter(QObject* Watched, QEvent* Event)
{
    // Enter in an edit takes its value and shows the value in force, as
    // leaving it does; it goes no further, to no button of the window.
    const bool enter = Event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Enter);
    // The value is taken before the text is rewritten below. A refused one then shows what stayed
    // in force: 5000 typed as width turns back into the previous width.
    if (enter && VideoCurrent && !Initializing) {
        ControlsToState();
        InvalidateWorld();
    }
    // Leaving an edit shows the value in force again.
    if ((Event->type() == QEvent::FocusOut || enter) && VideoCurrent) {
        const TT3dVideoState& v = *VideoCurrent;
        // setText emits textChanged, which would start ControlsToState again for a text that comes
        // from the state.
        Initializing = true;
        if (Watched == edCustomWidth)
            edCustomWidth->setText(QString::number(v.Properties.Width));
        else if (Watched == edCustomHeight)
            edCustomHeight->setText(QString::number(v.Properties.Height));
        else if (Watched == edCustomRate)
            edCustomRate->setText(QString::number(v.Properties.Rate));
        else if (Watched == edStart)
            edStart->setText(NumberText(v.Path.Start));
        else if (Watched == edFinish)
            edFinish->setText(NumberText(v.Path.Finish));
        else if (Watched == edSpeed)
            edSpeed->setText(NumberText(v.Path.Speed));
        Initializing = false;
        UpdateControls();
        // Enter is swallowed here, but a focus-out goes on to the base class and the edit, which
        // needs the event to end its own editing.
        if (enter)
            return true;
    }
    return TT3dVideoFormClient::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- commands

void TT3dVideoFormRecorder::SetViewMode(int32_t Mode)
{
    // Sets the layout in the view first, lets Grx arrange its cameras for it, and then reads the
    // result into the state. Numbers outside 0 to 3 are ignored.
    TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    if (!os || Mode < 0 || Mode > 3)
        return;
    os->ViewMode = TT3dViewMode(Mode);
    Grx.CamerasSet();
    Grx.CamerasSetPriorities();
    // The single layout shows the first camera alone, so the focus moves there; commands on the
    // focused camera would otherwise act on one that is not seen.
    if (Mode == vmSingle && Grx.Cameras[0])
        Grx.Cameras[0]->SetFocus();
    Grx.ChangeWorld();
    ReadVideoStateGrx();
    InvalidateWorld();
    UpdateControls();
}

void TT3dVideoFormRecorder::StepViewMode()
{
    // Steps through the four layouts and wraps: from 3, (3 + 1) % 4 gives 0.
    if (const TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings())
        SetViewMode((int32_t(os->ViewMode) + 1) % 4);
}

void TT3dVideoFormRecorder::SetCameraMode(int32_t Mode)
{
    // Acts on the focused camera. The two road modes are refused without a road, the same
    // condition that disables their menu entries.
    TCamera* c = FocusCamera();
    if (!c || Mode < 0 || Mode > 3 || ((Mode == cmRoadSurvey || Mode == cmRoadSurface) && !HasRoad()))
        return;
    c->Mode = TCameraMode(Mode);
    Grx.ChangeWorld();
    ReadVideoStateGrx();
    InvalidateWorld();
    UpdateControls();
}

// With a road it cycles through all four modes. Without one it switches between free and roaming,
// because SetCameraMode would refuse a road mode and the button would stay stuck there.
void TT3dVideoFormRecorder::StepCameraMode()
{
    TCamera* c = FocusCamera();
    if (!c)
        return;
    int32_t next = cmFree;
    if (HasRoad())
        next = (int32_t(c->Mode) + 1) % 4;
    else
        next = c->Mode == cmFree ? cmRoaming : cmFree;
    // Stepping with the button also releases the view lock; choosing a mode in the menu calls
    // SetCameraMode directly and leaves it.
    if (TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings())
        os->ViewLocked = false;
    SetCameraMode(next);
}

void TT3dVideoFormRecorder::SwapCameras()
{
    // The cameras change places in Grx, so the state is read afterwards to store them in their new
    // slots.
    Grx.CamerasSwap();
    Grx.ChangeWorld();
    ReadVideoStateGrx();
    InvalidateWorld();
    UpdateControls();
}

void TT3dVideoFormRecorder::FlipDirection()
{
    const QString start = edStart->text();
    // The two texts change one after the other. Between them both edits hold the same value, and
    // the guard keeps that zero-length path out of the state; ControlsToState then reads the
    // finished pair once.
    Initializing = true;
    edStart->setText(edFinish->text());
    edFinish->setText(start);
    Initializing = false;
    // Turns the road cameras by half a circle, whatever mode they are in, so they look along the
    // new direction. The first coordinate of the surface position changes sign, 3 becoming -3, to
    // keep the same place seen from the other way. A second flip adds another pi and restores the
    // view.
    for (TCamera* c : Grx.Cameras) {
        if (!c)
            continue;
        polyra::vcTVector3 a = c->AsRoadSurvey.Angles;
        a.Coords[0] += std::numbers::pi;
        c->AsRoadSurvey.SetAngles(a);
        polyra::vcTVector3 p = c->AsRoadSurface.Position;
        p.Coords[0] = -p.Coords[0];
        c->AsRoadSurface.SetPosition(p);
        c->AsRoadSurface.SetAngle(c->AsRoadSurface.Angle + std::numbers::pi);
    }
    ControlsToState();
    // ControlsToState has taken the path; the turned cameras need this separate read.
    ReadVideoStateGrx();
    InvalidateWorld();
    UpdateControls();
}

void TT3dVideoFormRecorder::StoreThumbnail()
{
    TDisplayTexture* texture = DisplayControl->DisplayTexture.get();
    if (!VideoCurrent || !texture || texture->ImageWidth <= 0 || texture->ImageHeight <= 0)
        return;
    // Fits the picture into 256 x 256 without enlarging it: 1024 x 768 gives k = 0.25 and a 256 x
    // 192 thumbnail. The max with 1 keeps a very flat picture from losing a side altogether.
    const double k = std::min({256.0 / texture->ImageWidth, 256.0 / texture->ImageHeight, 1.0});
    polyra::vcTSurface thumbnail(std::max(1, int32_t(k * texture->ImageWidth)),
                                 std::max(1, int32_t(k * texture->ImageHeight)), 32, true);
    texture->CopyToSurface(thumbnail);
    // OpenGL pictures have their rows in the opposite order to the software renderer's, so they
    // are turned over before being stored.
    if (!FRenderer.Software())
        thumbnail.FlipVertical();
    VideoCurrent->SetThumbnail(thumbnail);
}

void TT3dVideoFormRecorder::ShowStates(TT3dVideoStateManagerMode StatesMode)
{
    // State 0 is brought up to date before the form copies the set, so the list shows the page as
    // it is now, with a fresh thumbnail. Cancelling the form drops the form's changes but not this
    // update.
    TT3dObjectVideoStates* states = ObjectStates();
    if (!VideoCurrent || !states)
        return;
    StoreThumbnail();
    ReadVideoStateGrx();
    states->GetState(0).CopyStateFrom(*VideoCurrent);
    TT3dVideoStatesForm form(this);
    form.Grx = &Grx;
    form.ImportVideoStates(StatesMode, *states);
    // RunStatesForm, when set, stands in for the modal dialog; its result is treated alike.
    const int result = RunStatesForm ? RunStatesForm(form) : form.exec();
    if (result != QDialog::Accepted)
        return;
    // The edited set goes back to the object before files are written, so a failed write costs the
    // file copy and not the state.
    form.ExportVideoStates(*states);
    if (StatesMode == vmStore && FObject)
        if (const TT3dVideoState* stored = form.StoredVideoState()) {
            try {
                SaveCompleteStateLooseFiles(stored->Name, VideoStatesFolder, *FObject, *stored);
            } catch (const std::exception&) {
                // The state stays with the object; only the grid's copy is missing.
                const std::string file = (VideoStatesFolder / (stored->Name + " (msState).dat")).string();
                ShowMessageBox(VideoMessageWithPath("Το αρχείο %s δεν σώθηκε.", file), TMsgKind::Error);
            }
        }
    // Loading copies the chosen state into the working one, then pushes it to the view and the
    // controls; both are needed, as neither reads VideoCurrent by itself.
    if (StatesMode == vmLoad && form.VideoState) {
        VideoCurrent->CopyStateFrom(*form.VideoState);
        WriteVideoStateGrx();
        StateToControls();
    }
    InvalidateWorld();
    UpdateControls();
}

void TT3dVideoFormRecorder::ImportFromMainWindow()
{
    if (!VideoCurrent)
        return;
    // The main window's layout and cameras, read while they stand in the view.
    Grx.RecordingSwitch();
    // RecordingSwitch exchanges the page's cameras for the main window's, and the second call
    // exchanges them back, so the calls must stay paired. What is read in between is then written
    // to the page's own cameras.
    ReadVideoStateGrx();
    Grx.RecordingSwitch();
    WriteVideoStateGrx();
    InvalidateWorld();
    UpdateControls();
}

void TT3dVideoFormRecorder::ExportToMainWindow()
{
    if (!VideoCurrent)
        return;
    // The page's layout and cameras become what the main window gets back.
    ReadVideoStateGrx();
    Grx.RecordingSwitch();
    WriteVideoStateGrx();
    Grx.ChangeWorld();
    Grx.RecordingSwitch();
    InvalidateWorld();
    UpdateControls();
}

void TT3dVideoFormRecorder::ShowRecordSettings()
{
    if (!VideoCurrent)
        return;
    TT3dVideoRecordSettingsForm form(this);
    // The form gets these two callbacks to have the picture redrawn while it is open. Its result
    // is not examined, so the redraw after it runs in either case.
    form.InvalidateWorld = [this] { InvalidateWorld(); };
    form.UpdateDisplay = [this] { UpdateDisplay(); };
    form.ImportSettings(*VideoCurrent);
    if (RunRecordSettings)
        RunRecordSettings(form);
    else
        form.exec();
    InvalidateWorld();
    UpdateControls();
}

// ---------------------------------------------------------------- display

void TT3dVideoFormRecorder::InvalidateWorld()
{
    // Asks for a new rendering. InvalidateDisplay alone would just repaint the picture already in
    // the display texture.
    WorldInvalidated = true;
    InvalidateDisplay();
}

void TT3dVideoFormRecorder::UpdateDisplay()
{
    if (!VideoCurrent)
        return;
    // Frames are rendered off screen, which needs the software renderer or OpenGL with pixel
    // buffers. Without either the display is marked invalid, and PaintDisplay renders nothing.
    const bool valid = Grx.UseSoftware() || (GLCapabilities().GLAvailable && GLCapabilities().GLPBuffers);
    DisplayControl->Valid = valid;
    if (!valid) {
        InvalidateDisplay();
        return;
    }
    const TT3dVideoStateProperties& p = VideoCurrent->Properties;
    DisplayControl->SetImageSize(p.Width, p.Height);
    DisplayControl->Disabled = !VideoSupported;
    const int32_t gpu = VideoCurrent->Antialiasing.GPU;
    // The setting counts from 1, with 0 for no antialiasing: 2 takes the second entry of
    // VideoSamplesGPU. A number beyond the table gives 0 samples.
    const int32_t samples = gpu > 0 && gpu <= int32_t(VideoSamplesGPU.size()) ? VideoSamplesGPU[size_t(gpu - 1)] : 0;
    // PrepareContext stands first in the condition so that it runs on each call; behind the size
    // tests, short-circuiting could skip it. A new surface has no picture yet, hence the flag.
    if (FRenderer.PrepareContext(p.Width, p.Height, samples) || !FSurface || FSurface->Width != p.Width ||
        FSurface->Height != p.Height) {
        FSurface = std::make_unique<polyra::vcTSurface>(p.Width, p.Height, 32, true);
        WorldInvalidated = true;
    }
    DisplayControl->TopDown = !FRenderer.Software();
    InvalidateDisplay();
}

// Position may be fractional, as the sub-frames of motion blur lie between whole frames. Needs
// VideoCurrent and FSurface, which PaintDisplay checks. Clearing the flag stops further paints
// from rendering the same picture again.
void TT3dVideoFormRecorder::RenderWorld(double Position)
{
    FRenderer.RenderFrame(FrameChainage(*VideoCurrent, Position), *FSurface);
    WorldInvalidated = false;
}

void TT3dVideoFormRecorder::PaintDisplay()
{
    // During a recording the pictures come from Record's frame callback, so a paint then just
    // draws the texture and leaves the renderer alone.
    if (VideoCurrent && FSurface && DisplayControl->Valid && DisplayControl->DisplayTexture &&
        FormStatus != rsRecording && WorldInvalidated) {
        // The flag is cleared on failure as well; otherwise each repaint would try the same
        // failing frame again.
        try {
            const int32_t samples = VideoCurrent->MotionBlur.SampleCount;
            if (VideoQualityPreview && samples > 1) {
                // The preview with the recording's motion blur: the
                // sub-frames averaged as a recorded frame is.
                TAccumulationBuffer buffer(FSurface->Width, FSurface->Height);
                buffer.Clear();
                // FSurface serves as the target of each sub-frame and finally receives their
                // average, so it must be stored in the buffer before the next rendering overwrites
                // it.
                for (int32_t k = 0; k < samples; ++k) {
                    RenderWorld(Position() + SubFrameOffset(k, samples, VideoCurrent->MotionBlur.Jittering, FRandom));
                    buffer.StoreSSE(*FSurface);
                }
                buffer.ReadSSE(*FSurface, uint32_t(samples));
            } else {
                RenderWorld(Position());
            }
            DisplayControl->ShowImage(*FSurface);
        } catch (const std::exception&) {
            // A frame that cannot be drawn leaves the last picture.
            WorldInvalidated = false;
        }
    }
    DisplayControl->Draw();
}

// ---------------------------------------------------------------- loops

bool TT3dVideoFormRecorder::CanAbort()
{
    // Recording alone asks for confirmation; a running or paused preview may be stopped without a
    // question.
    if (FormStatus != rsRecording)
        return true;
    return ShowMessageBoxEx(TranslateText("Να διακοπεί η διαδικασία εγγραφής;"), TMsgKind::Confirmation,
                            MsgButtons({TMsgButton::Yes, TMsgButton::No})) == ButtonResult(TMsgButton::Yes);
}

bool TT3dVideoFormRecorder::QueryAbort()
{
    // Once set, the abort flag stays until Record clears it for a new recording, and the host is
    // not asked again.
    if (!VideoAborted && Host)
        VideoAborted = Host->QueryModalResult(FormStatus == rsRecording);
    return VideoAborted;
}

void TT3dVideoFormRecorder::Preview()
{
    // One command for play, pause and resume. PlayFrames stays in its loop until playback ends, so
    // a second press arrives from within that loop, changes the status and returns; the first call
    // does the tidying up afterwards.
    if (!VideoCurrent)
        return;
    if (FormStatus == rsPreviewing) {
        SetFormStatus(rsPaused);
    } else if (FormStatus == rsPaused) {
        SetFormStatus(rsPreviewing);
    } else if (FormStatus == rsWaiting && VideoSupported) {
        SetFormStatus(rsPreviewing);
        // The last argument lets the loop stop when the working state has been freed during
        // playback.
        PlayFrames(trMediaPosition, VideoCurrent->Properties.FrameCount, VideoCurrent->Properties.Rate, rsPreviewing,
                   rsPaused, [this] { return VideoCurrent != nullptr; });
        LeaveFullScreen();
        if (VideoAutoRewind)
            trMediaPosition->setValue(0);
        SetFormStatus(rsWaiting);
    }
}

void TT3dVideoFormRecorder::RecordToAVI(const std::string& FileName)
{
    if (!VideoCurrent || FormStatus != rsWaiting)
        return;
    const TT3dVideoStateProperties& p = VideoCurrent->Properties;
    std::unique_ptr<vcTVideoRecorderAVI> recorder;
    // Opening the output may fail, for instance on a path that cannot be written. It is reported
    // here, before the page enters the recording status.
    try {
        recorder = std::make_unique<vcTVideoRecorderAVI>(FileName, p.Width, p.Height, p.Rate);
    } catch (const EVideoException& e) {
        ShowMessageBox(VideoWriteErrorMessage(e, FileName), TMsgKind::Error);
        return;
    }
    // Tells the recorder the row order of the renderer's pictures, which differs between OpenGL
    // and software; a wrong value would turn the video upside down.
    recorder->InputTopDown = !FRenderer.Software();
    if (!ChooseCompression(*recorder, this))
        return;
    Record(std::move(recorder), true);
}

void TT3dVideoFormRecorder::RenderToFrames(const std::string& FileName, bool SeparateFiles)
{
    if (!VideoCurrent || FormStatus != rsWaiting)
        return;
    const TT3dVideoStateProperties& p = VideoCurrent->Properties;
    // An empty path has no frames to write, so it is refused before a recorder is made.
    if (p.FrameCount <= 0) {
        ShowMessageBox(VideoWriteErrorMessage(EVideoFailedToCreateStream(""), FileName),
                       TMsgKind::Error);
        return;
    }
    auto recorder = std::make_unique<vcTVideoRecorderFrames>(FileName, p.Width, p.Height, p.Rate);
    recorder->InputTopDown = !FRenderer.Software();
    recorder->SeparateFiles = SeparateFiles;
    // The number of digits follows from the frame count, so that the indexes of one recording
    // share a width.
    recorder->FrameIndexDigits = FrameIndexDigitsFor(p.FrameCount);
    recorder->FrameFormat = 3;
    recorder->FrameJPEGQuality = 100;
    Record(std::move(recorder), false);
}

void TT3dVideoFormRecorder::Record(std::unique_ptr<vcTVideoRecorder> Recorder, bool Avi)
{
    // A copy, because the name is still needed for deleting, messages and opening after the
    // recorder is gone.
    const std::string fileName = Recorder->FileName;
    VideoAborted = false;
    VideoTimeStart = VideoTimeCurrent = PageTicks();
    // The status changes before UpdateDisplay, so that paints from here on leave the renderer and
    // FSurface to the recording.
    SetFormStatus(rsRecording);
    FRecorder = std::move(Recorder);
    bool completed = false;
    try {
        UpdateDisplay();
        TRecordingProgress progress;
        progress.OnFrame = [this](int32_t Frame, const polyra::vcTSurface& Picture) {
            DisplayControl->ShowImage(Picture);
            // Without the guard the slider's handler would invalidate the world and update the
            // controls a second time for each frame.
            Initializing = true;
            trMediaPosition->setValue(Frame);
            Initializing = false;
            VideoTimeCurrent = PageTicks();
            UpdateControls();
            ProcessMessages();
        };
        // Waiting messages are handled before the question, so that a press on Stop already counts
        // for this check.
        progress.QueryAbort = [this] {
            ProcessMessages();
            return QueryAbort();
        };
        FRecorder->RecordingBegin();
        completed = RecordFrames(*VideoCurrent, FRenderer, *FRecorder, progress, FRandom);
        // Reached after an abort as well, since RecordFrames then returns false instead of
        // throwing; the output is closed before it is kept or deleted.
        FRecorder->RecordingEnd();
    } catch (const EVideoException& e) {
        // The output of a failed recording goes; the page is ready again.
        if (auto* frames = dynamic_cast<vcTVideoRecorderFrames*>(FRecorder.get()))
            frames->Written().Undo();
        // The recorder is freed after Undo, which needs its list of written files, and before the
        // AVI is removed, as an open file may refuse deletion. The error_code form of remove does
        // not throw if there is nothing to delete.
        FRecorder.reset();
        if (Avi) {
            std::error_code ec;
            fs::remove(fileName, ec);
        }
        SetFormStatus(rsWaiting);
        if (VideoAutoRewind)
            trMediaPosition->setValue(0);
        WorldInvalidated = true;
        ShowMessageBox(VideoWriteErrorMessage(e, fileName), TMsgKind::Error);
        return;
    }
    SetFormStatus(rsWaiting);
    WorldInvalidated = true;
    if (completed) {
        if (VideoNotificationSound)
            QApplication::beep();
        if (ShowCompleted)
            ShowCompleted(*FRecorder, Avi, VideoTimeCurrent - VideoTimeStart);
    } else if (!VideoKeepInterruptedRecordings) {
        // Only what this recording wrote goes, never the user's own files.
        if (auto* frames = dynamic_cast<vcTVideoRecorderFrames*>(FRecorder.get())) {
            frames->Written().Undo();
        } else {
            std::error_code ec;
            fs::remove(fileName, ec);
        }
    } else {
        // Kept, as the settings ask: the user is told what and where.
        ShowMessageBox(TranslateTextFmt("Η εγγραφή διακόπηκε. Τα %d καρέ που γράφτηκαν κρατήθηκαν στο#13%s",
                                        {FRecorder->FrameIndex, fileName}),
                       TMsgKind::Information);
    }
    // Kept until here because the completion form, Undo and the frame count in the message all
    // read from it.
    FRecorder.reset();
    if (completed) {
        // The state is added before the host may switch pages, while the display still shows this
        // recording.
        AddRecordingState();
        if (VideoAutoFileOpen && Host)
            Host->OpenInPage(Avi ? 2 : 1, fileName);
    }
    // Rewinding comes last, so the thumbnail of the added state shows the last recorded frame and
    // not the first.
    if (VideoAutoRewind)
        trMediaPosition->setValue(0);
}

void TT3dVideoFormRecorder::AddRecordingState()
{
    TT3dObjectVideoStates* states = ObjectStates();
    if (!states || !VideoCurrent)
        return;
    // Both calls write into VideoCurrent, so they come before the copy; the new state then carries
    // the picture and cameras of this recording.
    StoreThumbnail();
    ReadVideoStateGrx();
    auto state = states->NewState();
    state->CopyFrom(*VideoCurrent);
    state->Name = states->GetUniqueName(TranslateText("Αυτόματη εγγραφή"));
    state->Tag = vtRecording;
    // The set takes ownership, and state is null afterwards; name and tag are therefore set
    // before.
    states->States.push_back(std::move(state));
}

// ---------------------------------------------------------------- controls

void TT3dVideoFormRecorder::UpdateControls()
{
    // Derives what is enabled, and the texts, from FormStatus, the view and the state. It also
    // computes VideoSupported, which Preview and UpdateDisplay rely on, so a change of layout or
    // camera mode has to be followed by this call.
    const int32_t s = FormStatus;
    const TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    const TT3dViewMode mode = os ? os->ViewMode : vmSingle;
    const auto roadCamera = [](const TCamera* c) { return c && (c->Mode == cmRoadSurvey || c->Mode == cmRoadSurface); };
    // A video needs a road camera in each view shown: the first alone in the single layout, both
    // in the others. Two views with one free camera cannot be recorded.
    VideoSupported = mode == vmSingle ? roadCamera(Grx.Cameras[0])
                                      : roadCamera(Grx.Cameras[0]) && roadCamera(Grx.Cameras[1]);
    const bool road = HasRoad(), software = Grx.UseSoftware();
    // The same condition as in UpdateDisplay; the two have to agree, or recording would be offered
    // where no frame can be rendered.
    const bool offScreen = software || (GLCapabilities().GLAvailable && GLCapabilities().GLPBuffers);
    if (Host)
        Host->SetPageSelectorEnabled(s == rsWaiting);
    const bool canRecord = VideoCurrent && VideoSupported && s == rsWaiting && offScreen;
    for (QAction* a : {miRecord, miRecordFile, miRecordFolder})
        a->setEnabled(canRecord);
    miStop->setEnabled(s != rsWaiting);
    miFullScreen->setEnabled(s != rsRecording && VideoCurrent);
    tbViewMode->setEnabled(s == rsWaiting);
    tbCameraMode->setEnabled(s == rsWaiting);
    tbCameraModeSwap->setEnabled(s == rsWaiting && mode != vmSingle);
    miRecordSettings->setEnabled(s == rsWaiting);
    for (QAction* a : {miLoadState, miStoreState, miManageStates, miImportMain, miExportMain})
        a->setEnabled(s == rsWaiting && VideoCurrent);
    miGeneralSettings->setEnabled(s == rsWaiting);
    const bool visibility = road && !software && RoadVisibilityValid(Grx);
    miSkySettings->setEnabled(s == rsWaiting && ViewHasSky(Grx));
    miVisibilitySettings->setEnabled(s == rsWaiting && visibility);
    Environment->Update(s == rsWaiting, s == rsWaiting && visibility);
    for (QAction* a : miViewMode)
        a->setEnabled(s == rsWaiting);
    miCameraMode[cmRoadSurvey]->setEnabled(road);
    miCameraMode[cmRoadSurface]->setEnabled(road);
    const char* layouts[4] = {"Ενιαία απεικόνιση", "Κάθετη παράθεση", "Οριζόντια παράθεση", "Ένθετη απεικόνιση"};
    tbViewMode->setText(Tr(layouts[std::clamp(int32_t(mode), 0, 3)]));
    if (const TCamera* f = FocusCamera())
        tbCameraMode->setText(miCameraMode[std::clamp(int32_t(f->Mode), 0, 3)]->text());
    // Closes the display to input while frames are played or recorded, so the cameras cannot be
    // dragged in the middle of it.
    pnDisplay->setEnabled(s == rsWaiting || s == rsPaused);
    UpdateMediaBar(VideoSupported && s != rsRecording, s == rsPreviewing, s != rsWaiting);
    trMediaPosition->setEnabled(VideoSupported && (s == rsWaiting || s == rsPaused));

    const bool typical = rbTypical->isChecked(), idle = s == rsWaiting;
    for (QWidget* w : std::initializer_list<QWidget*>{rbAspect[0], rbAspect[1], rbAspect[2], trResolution, trRate,
                                                      lbResolution, lbRate})
        w->setEnabled(typical && idle);
    for (QWidget* w : std::initializer_list<QWidget*>{edCustomWidth, edCustomHeight, edCustomRate, cbPreserveRatio})
        w->setEnabled(!typical && idle);
    rbTypical->setEnabled(idle);
    rbCustom->setEnabled(idle);
    for (QWidget* w : std::initializer_list<QWidget*>{lbStart, lbFinish, lbSpeed, edStart, edFinish, edSpeed, bnFlip})
        w->setEnabled(road && idle);
    // The limits match those ControlsToState accepts, so the marking agrees with what is taken
    // over.
    ValidateIntegerEdit(*edCustomWidth, MinSide, MaxSide);
    ValidateIntegerEdit(*edCustomHeight, MinSide, MaxSide);
    ValidateIntegerEdit(*edCustomRate, MinRate, MaxRate);
    if (road) {
        ValidateFloatEdit(*edStart, 0, RoadFrameCount() - 1);
        ValidateFloatEdit(*edFinish, 0, RoadFrameCount() - 1);
    }
    ValidateIntegerEdit(*edSpeed, 1, 1000);
    DisplayControl->setCursor(ScreenCursor(1));

    std::vector<QString> panels(5);
    if (VideoCurrent) {
        const TT3dVideoState& v = *VideoCurrent;
        const TT3dVideoStateProperties& p = v.Properties;
        const int32_t row = AspectRow();
        const auto& sizes = VideoResolutions()[size_t(row)];
        const auto& entry = sizes[size_t(std::clamp(trResolution->value(), 0, int(sizes.size()) - 1))];
        lbResolution->setText(QString::asprintf("%d x %d", entry.Width, entry.Height));
        lbRate->setText(QString::asprintf(
            "%d fps", VideoFrameRates[size_t(std::clamp(trRate->value(), 0, int(VideoFrameRates.size()) - 1))]));
        // A shorter path can push the slider back: at frame 300, a count falling to 200 moves it
        // to 199. That emits valueChanged, whose handler would call this method again without the
        // guard.
        Initializing = true;
        trMediaPosition->setRange(0, std::max(0, p.FrameCount - 1));
        Initializing = false;
        static const char* const StatusTexts[4] = {"Αναμονή", "Προεπισκόπηση", "Παύση", "Εγγραφή"};
        // The texts follow the order of the rs constants; the clamp guards the lookup.
        panels[0] = Tr(StatusTexts[std::clamp(s, 0, 3)]);
        if (s == rsPreviewing)
            panels[0] += " " + QString::fromStdString(FormatSpeedFactor(VideoPlaySpeed));
        panels[1] = QString::asprintf("%d x %d (%s) / %d fps", p.Width, p.Height,
                                      AspectRatioName(p.Width, p.Height).c_str(), p.Rate);
        // Counted from 0 and shown from 1. Frame 75 at 30 fps stands at 2500 ms, and a rate of 0
        // gives 0 instead of a division by zero.
        const int32_t at = Position();
        const int64_t time = p.Rate > 0 ? RoundEven(at * 1000.0 / p.Rate) : 0;
        const int64_t total = p.Rate > 0 ? RoundEven(p.FrameCount * 1000.0 / p.Rate) : 0;
        panels[2] = QString::asprintf("%s / %s  (%d / %d)", FormatDurationHMS(time).c_str(),
                                      FormatDurationHMS(total).c_str(), at + 1, p.FrameCount);
        if (s == rsRecording) {
            const int64_t elapsed = int64_t(VideoTimeCurrent) - int64_t(VideoTimeStart);
            // The average time per finished frame times the frames left. With 100 frames, at = 24
            // and 50 s gone, 75 * 50 / 25 gives 150 s. The divisor at + 1 is at least 1, even on
            // the first frame.
            const int64_t remaining =
                RoundEven(double(p.FrameCount - at - 1) * double(int64_t(PageTicks()) - VideoTimeStart) / (at + 1));
            panels[3] = QString::fromStdString(FormatDurationHMS(elapsed) + " / " + FormatDurationHMS(remaining));
            pbProgress->setEnabled(true);
            pbProgress->setValue(RecordingProgressPercent(at, p.FrameCount));
        } else {
            pbProgress->setEnabled(false);
            pbProgress->setValue(0);
        }
    }
    SetPanelTexts(panels);
    // Comes last so that a changed size or antialiasing gets its context and surface with the same
    // call that updates the controls.
    UpdateDisplay();
}

}  // namespace vialtro
