/*
 * Runs a dialog that sets up a 3D view for a still picture, previews it, and saves or prints it at
 * a chosen resolution. ImportT3dObject attaches the dialog to a view and fills the state; changes
 * of resolution and antialiasing then go through ControlsToState into the state and through
 * UpdateControls back to the widgets and the display. WorldChange only marks the preview stale,
 * and PaintDisplay renders it at the next paint. Picture renders afresh for saving and printing.
 * The Initializing flag keeps handlers quiet while code sets the widgets, and Release stores the
 * settings and lets the view go.
 */
#include "view3d/video/ui/snapshot_form.h"

#include "graphics/drivers/ui/print_canvas.h"
#include "core/file_filters.h"
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/control.h"
#include "engine/image_files.h"
#include "engine/qt/save_file_dialog.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/qt/bitmap_bridge.h"
#include "engine/vectors.h"
#include "view3d/scene/grx3d.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/video/ui/display_control.h"
#include "view3d/video/ui/video_edits.h"
#include "ui/dialogs/shared_dialogs.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <sstream>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The program's [Snapshot Settings] as the state reads them.
std::string SnapshotSettingsText()
{
    // Built as ini text so that ImportT3dObject can hand it to TMyIniFile without a file on disk.
    // StoreSettings writes the same variables back, so a value added here needs its counterpart
    // there.
    std::ostringstream s;
    s << "[" << SnapshotSettingsSection << "]\n"
      << "Resolution Tag=" << SnapshotResolutionTag << "\n"
      << "Predefined Width=" << SnapshotPredefinedWidth << "\nPredefined Height=" << SnapshotPredefinedHeight << "\n"
      << "Custom Width=" << SnapshotCustomWidth << "\nCustom Height=" << SnapshotCustomHeight << "\n"
      << "CPU Antialiasing=" << SnapshotCpuAntialiasing << "\nGPU Antialiasing=" << SnapshotGpuAntialiasing << "\n"
      << "Overlay Version=" << (SnapshotOverlayVersion ? 1 : 0) << "\nOverlay Logo=" << (SnapshotOverlayLogo ? 1 : 0)
      << "\n";
    return s.str();
}

// The position in the table is the view mode: SetViewMode casts the menu index to TT3dViewMode,
// and UpdateControls picks the caption by the mode. The order must follow the enumeration.
const char* const Layouts[4] = {"Ενιαία απεικόνιση", "Κάθετη παράθεση", "Οριζόντια παράθεση", "Ένθετη απεικόνιση"};
// Indexed by TCameraMode in the same way, so this order is tied to that enumeration too.
const char* const CameraModes[4] = {"Ελεύθερη", "Επισκόπησης", "Οδοστρώματος", "Εδάφους"};

}  // namespace

// Builds the widgets and connects them once; no view is attached yet. Handlers can therefore run
// with a null Grx or SnapshotState, and the methods they call check for that.
TT3dSnapshotForm::TT3dSnapshotForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("T3dSnapshotForm");
    setWindowTitle(Tr("Εξαγωγή εικόνας"));
    setMinimumSize(793, 419);
    resize(785, 385);
    QStyle* st = style();
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    auto* viewMenu = new QMenu(this);
    for (int32_t i = 0; i < 4; ++i) {
        miViewMode[size_t(i)] = viewMenu->addAction(Tr(Layouts[i]));
        connect(miViewMode[size_t(i)], &QAction::triggered, this, [this, i] { SetViewMode(i); });
    }
    auto* cameraMenu = new QMenu(this);
    for (int32_t i = 0; i < 4; ++i) {
        miCameraMode[size_t(i)] = cameraMenu->addAction(Tr(CameraModes[i]));
        connect(miCameraMode[size_t(i)], &QAction::triggered, this, [this, i] { SetCameraMode(i); });
    }
    tbViewMode = bar->addAction(Tr("Διάταξη"));
    tbViewMode->setMenu(viewMenu);
    tbCameraMode = bar->addAction(Tr("Προβολή#Camera#"));
    tbCameraMode->setMenu(cameraMenu);
    tbCameraModeSwap = bar->addAction(Tr("Αναδιάταξη προβολών"));
    bar->addSeparator();
    // The getters read Grx and Project at the time of the call, so the tools can be made before a
    // view is imported and follow a later import.
    Environment = new TViewEnvironmentTools(
        bar, this, [this] { return Grx; }, [this] { return Project; },
        [this] {
            UpdateControls();
            WorldChange();
        });
    bar->addSeparator();
    tbSaveImage = bar->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), Tr("Αποθήκευση εικόνας"));
    tbPrint = bar->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView), Tr("Εκτύπωση εικόνας"));
    for (QAction* a : {tbViewMode, tbCameraMode, tbCameraModeSwap, tbSaveImage, tbPrint})
        a->setToolTip(a->text());

    auto* body = new QHBoxLayout;
    DisplayControl = new TDisplayControl(this);
    DisplayControl->Padding = polyra::vcVector2i(32, 48);
    DisplayControl->setMinimumSize(320, 240);
    body->addWidget(DisplayControl, 1);
    pcSettings = new QTabWidget(this);
    pcSettings->setFixedWidth(280);
    body->addWidget(pcSettings);
    layout->addLayout(body, 1);

    auto* image = new QWidget(pcSettings);
    auto* imageLayout = new QVBoxLayout(image);
    auto* resolution = new QGroupBox(Tr("Ανάλυση"), image);
    auto* grid = new QGridLayout(resolution);
    int row = 0;
    rbPredefined = new QRadioButton(Tr("Προκαθορισμένη"), resolution);
    grid->addWidget(rbPredefined, row++, 0, 1, 3);
    const char* aspects[3] = {"5:4", "4:3", "16:9"};
    // The aspect and kind buttons share one parent, where Qt would make all six exclude each
    // other. Two button groups keep the choices apart, so picking 4:3 does not clear the chosen
    // kind. The ids 0 to 2 serve as TSnapshotAspect values.
    auto* aspectGroup = new QButtonGroup(this);
    for (int32_t i = 0; i < 3; ++i) {
        rbAspect[size_t(i)] = new QRadioButton(aspects[i], resolution);
        aspectGroup->addButton(rbAspect[size_t(i)], i);
        grid->addWidget(rbAspect[size_t(i)], row, i);
    }
    ++row;
    trResolution = new QSlider(Qt::Horizontal, resolution);
    trResolution->setToolTip(Tr("Ανάλυση"));
    lbResolution = new QLabel(resolution);
    grid->addWidget(trResolution, row, 0, 1, 2);
    grid->addWidget(lbResolution, row++, 2);
    rbMainWindow = new QRadioButton(Tr("Κεντρικού παραθύρου"), resolution);
    grid->addWidget(rbMainWindow, row++, 0, 1, 3);
    edWidthMain = new QLineEdit(resolution);
    edHeightMain = new QLineEdit(resolution);
    edWidthMain->setReadOnly(true);
    edHeightMain->setReadOnly(true);
    grid->addWidget(edWidthMain, row, 0);
    grid->addWidget(edHeightMain, row++, 1);
    rbCustom = new QRadioButton(Tr("Συγκεκριμένη"), resolution);
    grid->addWidget(rbCustom, row++, 0, 1, 3);
    edWidthCustom = new QLineEdit(resolution);
    edHeightCustom = new QLineEdit(resolution);
    grid->addWidget(edWidthCustom, row, 0);
    grid->addWidget(edHeightCustom, row++, 1);
    cbPreserveRatio = new QCheckBox(Tr("Διατήρηση λόγου"), resolution);
    grid->addWidget(cbPreserveRatio, row++, 0, 1, 3);
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* b : {rbPredefined, rbMainWindow, rbCustom})
        kinds->addButton(b);
    imageLayout->addWidget(resolution);
    imageLayout->addStretch(1);
    pcSettings->addTab(image, Tr("Εικόνα"));

    auto* options = new QWidget(pcSettings);
    auto* optionsLayout = new QVBoxLayout(options);
    auto* aa = new QGroupBox(Tr("Εξομάλυνση σχημάτων"), options);
    auto* aaGrid = new QGridLayout(aa);
    aaGrid->addWidget(new QLabel(Tr("Επεξεργαστής"), aa), 0, 0);
    trAntialiasingCPU = new QSlider(Qt::Horizontal, aa);
    trAntialiasingCPU->setRange(0, 3);
    aaGrid->addWidget(trAntialiasingCPU, 0, 1);
    aaGrid->addWidget(new QLabel(Tr("Κάρτα γραφικών#GPU#"), aa), 1, 0);
    trAntialiasingGPU = new QSlider(Qt::Horizontal, aa);
    // The slider holds a level from 0 to 4, not a sample count; SnapshotSamplesGPU turns the level
    // into samples where they are needed.
    trAntialiasingGPU->setRange(0, 4);
    aaGrid->addWidget(trAntialiasingGPU, 1, 1);
    optionsLayout->addWidget(aa);
    auto* overlay = new QGroupBox(Tr("Υπέρθεση"), options);
    auto* overlayLayout = new QVBoxLayout(overlay);
    cbOverlayLogo = new QCheckBox(Tr("Λογότυπο Kestomar Software"), overlay);
    cbOverlayVersion = new QCheckBox(Tr("Έκδοση Vialtro"), overlay);
    overlayLayout->addWidget(cbOverlayLogo);
    overlayLayout->addWidget(cbOverlayVersion);
    optionsLayout->addWidget(overlay);
    // No picture draws a logo or a version stamp: the choices are kept with
    // the settings but not offered.
    overlay->setVisible(false);
    auto* file = new QGroupBox(Tr("Αρχείο"), options);
    auto* fileLayout = new QVBoxLayout(file);
    cbAutoFileName = new QCheckBox(Tr("Αυτόματη επιλογή ονόματος"), file);
    fileLayout->addWidget(cbAutoFileName);
    optionsLayout->addWidget(file);
    optionsLayout->addStretch(1);
    pcSettings->addTab(options, Tr("Επιλογές"));

    auto* bottom = new QHBoxLayout;
    bottom->insertWidget(0, bar, 1);
    bnExit = new QPushButton(Tr("Έξοδος"), this);
    // Enter in a size field must not close the window.
    bnExit->setAutoDefault(false);
    bottom->addWidget(bnExit);
    layout->addLayout(bottom);
    connect(bnExit, &QPushButton::clicked, this, &QDialog::accept);

    // A click on the button steps through the four layouts, from 3 back to 0; its menu goes
    // straight to one.
    connect(tbViewMode, &QAction::triggered, this, [this] {
        if (const TT3dObjectViewSettings* os = Grx ? Grx->GetT3dObjectViewSettings() : nullptr)
            SetViewMode((int32_t(os->ViewMode) + 1) % 4);
    });
    connect(tbCameraMode, &QAction::triggered, this, [this] {
        TCamera* c = Grx ? Grx->FocusCamera() : nullptr;
        if (!c)
            return;
        // With roads the button steps through all four modes. Without them it only switches
        // between cmFree and cmRoaming, because SetCameraMode refuses the two road modes and a
        // plain step would get stuck there. A camera in another mode is then left as it is.
        const bool road = FSetup.Object() && FSetup.Object()->HasRoads();
        if (road)
            SetCameraMode((int32_t(c->Mode) + 1) % 4);
        else if (c->Mode == cmFree || c->Mode == cmRoaming)
            SetCameraMode(c->Mode == cmFree ? cmRoaming : cmFree);
    });
    connect(tbCameraModeSwap, &QAction::triggered, this, [this] {
        if (!Grx)
            return;
        Grx->CamerasSwap();
        UpdateControls();
        WorldChange();
    });
    connect(tbSaveImage, &QAction::triggered, this, [this] { tbSaveImageClick(); });
    connect(tbPrint, &QAction::triggered, this, [this] { tbPrintClick(); });

    // Shared by the kind buttons and the sliders. Changing the kind toggles two buttons, the one
    // left and the one taken, so this runs twice for one choice; it only reads the controls again,
    // so the second run does no harm to the state.
    const auto changed = [this] {
        if (Initializing)
            return;
        ControlsToState();
        UpdateControls();
    };
    for (QRadioButton* b : {rbPredefined, rbMainWindow, rbCustom})
        connect(b, &QRadioButton::toggled, this, changed);
    connect(trResolution, &QSlider::valueChanged, this, changed);
    connect(trAntialiasingCPU, &QSlider::valueChanged, this, changed);
    connect(trAntialiasingGPU, &QSlider::valueChanged, this, changed);
    // Returns to the resolution last used with this aspect, or to the first in the list when that
    // one is not listed. idClicked comes from the user's clicks only, so the setChecked in
    // StateToControls does not end up here.
    connect(aspectGroup, &QButtonGroup::idClicked, this, [this](int Class) {
        if (Initializing)
            return;
        const auto& sizes = SnapshotResolutionList(TSnapshotAspect(Class));
        int position = 0;
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i].X == ResolutionDefaults[size_t(Class)].X && sizes[i].Y == ResolutionDefaults[size_t(Class)].Y)
                position = int(i);
        // setRange clamps the slider's old value, for example 5 to 3 in a list of four, and
        // signals the change. The flag keeps that passing value out of the state; ControlsToState
        // runs once the final position is set.
        Initializing = true;
        trResolution->setRange(0, int(sizes.size()) - 1);
        trResolution->setValue(position);
        Initializing = false;
        ControlsToState();
        UpdateControls();
    });
    // A custom side is taken only as a whole number from 32 to 2048; the
    // other side follows through the kept ratio.
    const auto side = [this](bool Width) {
        // ChangingDimension is true while this handler writes the opposite field, whose own
        // textChanged would otherwise come back here and recompute the side being typed.
        if (Initializing || ChangingDimension)
            return;
        QLineEdit* edited = Width ? edWidthCustom : edHeightCustom;
        QLineEdit* other = Width ? edHeightCustom : edWidthCustom;
        const std::string text = edited->text().toStdString();
        // CustomSize holds both sides and decides whether the text is accepted. A refused text
        // changes neither the other field nor the state, so half-typed numbers cause no rendering.
        const bool valid = Width ? CustomSize.SetWidthText(text) : CustomSize.SetHeightText(text);
        if (valid) {
            ChangingDimension = true;
            other->setText(QString::fromStdString(Width ? CustomSize.HeightText : CustomSize.WidthText));
            ChangingDimension = false;
            ControlsToState();
            UpdateControls();
            WorldChange();
        }
        // Both fields are checked even when the text was refused, as an edit of one can alter the
        // other.
        ValidateIntegerEdit(*edWidthCustom, SnapshotMinSide, SnapshotMaxSide);
        ValidateIntegerEdit(*edHeightCustom, SnapshotMinSide, SnapshotMaxSide);
    };
    connect(edWidthCustom, &QLineEdit::textChanged, this, [side] { side(true); });
    connect(edHeightCustom, &QLineEdit::textChanged, this, [side] { side(false); });
    connect(cbPreserveRatio, &QCheckBox::toggled, this, [this](bool On) { CustomSize.SetPreserveRatio(On); });
    for (QCheckBox* c : {cbOverlayLogo, cbOverlayVersion, cbAutoFileName})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (Initializing)
                return;
            ControlsToState();
            WorldChange();
        });

    DisplayControl->OnPaint = [this](polyra::TPolyraControl*) { PaintDisplay(); };
    DisplayControl->RouteInput(InputManager, [this] { WorldChange(); });
    DisplayControl->OnResize = [this](polyra::TPolyraControl*) {
        // The context takes the control's new size before the image is fitted again. A resize can
        // arrive before any import, when neither the context nor the state exists.
        if (DisplayControl->Context)
            DisplayControl->Context->Resize();
        if (SnapshotState)
            UpdateDisplay();
    };
    // One remembered resolution for each aspect, indexed by aspect. ControlsToState keeps them
    // current and StoreSettings writes them back.
    for (size_t r = 0; r < 3; ++r)
        ResolutionDefaults[r] = {{{SnapshotResolutions.Widths[r], SnapshotResolutions.Heights[r]}}};
    Initializing = true;
    cbPreserveRatio->setChecked(SnapshotPreserveRatio);
    cbAutoFileName->setChecked(SnapshotAutoFileName);
    Initializing = false;
    pcSettings->setCurrentIndex(0);
    // Saves the engine's context state for as long as the dialog lives; the destructor pops it.
    // FContextSaved ties the pop to this push.
    polyra::vcPushState(polyra::vcsmContext);
    FContextSaved = true;
}

// The order matters: Release still needs the view and the widgets, the saved context state is
// popped next, and the display's own context is destroyed last.
TT3dSnapshotForm::~TT3dSnapshotForm()
{
    Release();
    if (FContextSaved)
        polyra::vcPopState();
    DisplayControl->DestroyDisplay();
}

// Detaches the view and may be called again, since a null Grx ends it at once. The settings are
// stored while the state is current, and Grx is cleared last because the steps before it use it.
// The state and the surface stay, but with Grx null UpdateControls and UpdateDisplay do nothing,
// and with no renderer PaintDisplay only draws the picture already in the texture.
void TT3dSnapshotForm::Release()
{
    if (!Grx)
        return;
    StoreSettings();
    FSetup.End();
    Grx->DestroyRecordingContext();
    FRenderer.reset();
    Grx = nullptr;
}

// Closing releases nothing here: the view stays attached until Release runs from the destructor or
// from the next ImportT3dObject.
void TT3dSnapshotForm::done(int Result)
{
    QDialog::done(Result);
}

void TT3dSnapshotForm::keyPressEvent(QKeyEvent* Event)
{
    // Enter has taken the value of the field it was typed in (the fields
    // apply as they change); it presses no button.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        Event->accept();
        return;
    }
    // F4 fits the focus camera to the extents. Without a view or a focus camera the key goes on to
    // QDialog, as do the rest, including Escape, which closes the dialog.
    if (Event->key() == Qt::Key_F4 && Grx && Grx->FocusCamera()) {
        Grx->FocusCamera()->ZoomExtents();
        WorldChange();
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// Attaches the dialog to a view, letting any earlier one go first. The state is built from the
// stored settings, then overlaid with the view's live values, then written back into the view once
// the recording set-up has begun. A view without object settings or a current object leaves the
// dialog detached.
void TT3dSnapshotForm::ImportT3dObject(TGrx3d& AGrx, int32_t MainWidth, int32_t MainHeight)
{
    Release();
    TT3dObjectViewSettings* os = AGrx.GetT3dObjectViewSettings();
    if (!os || !AGrx.CurrentT3dObject())
        return;
    Grx = &AGrx;
    // The display uses the same back end as the view, so the renderer's surface and the display
    // texture belong to matching modes.
    DisplayControl->CreateDisplay(AGrx.UseSoftware() ? TDisplayMode::dmSoftware : TDisplayMode::dmOpenGL);
    FRenderer = std::make_unique<TGrx3dFrameRenderer>(AGrx);
    SnapshotState = std::make_unique<TT3dSnapshotState>(os);
    const TMyIniFile settings(fs::path(), SnapshotSettingsText());
    // The stored defaults come first; the layout, cameras, sky and visibility copied below replace
    // whatever they put there.
    SnapshotState->SetDefaultSettings(settings);
    // The live view: its layout and cameras.
    SnapshotState->View.Mode = os->ViewMode;
    // A camera may be missing on either side, and such a pair is skipped.
    for (size_t i = 0; i < 2; ++i)
        if (AGrx.Cameras[i] && SnapshotState->View.Cameras[i])
            SnapshotState->View.Cameras[i]->CopyFrom(*AGrx.Cameras[i]);
    if (!AGrx.UseSoftware()) {
        // The requested sky is copied, not the applied one, so a choice the view has yet to apply
        // is kept.
        if (AGrx.Sky)
            SnapshotState->Sky.CopyFrom(AGrx.Sky->ReqSettings);
        SnapshotState->Visibility = os->Road.Visibility;
    }
    // Each side is clamped on its own, so a main window of 2560 x 1440 becomes 2048 x 1440 and its
    // proportions change.
    SnapshotState->Resolution.MainWindow = {{{std::clamp(MainWidth, SnapshotMinSide, SnapshotMaxSide),
                                              std::clamp(MainHeight, SnapshotMinSide, SnapshotMaxSide)}}};
    // Must follow the resolution above: UpdateDisplay and Picture work with the resulting Width
    // and Height, not with the three stored sizes.
    SnapshotState->GetDerivedState();
    CustomSize.Load(SnapshotState->Resolution.Custom);
    // Passed on explicitly, because the check box signals only when its value changes and may have
    // been set long before this load.
    CustomSize.SetPreserveRatio(cbPreserveRatio->isChecked());
    // Begun after the live values were copied, so the state holds the layout and cameras as they
    // were before the set-up touched the view.
    FSetup.Begin(AGrx, [this] { WorldChange(); }, &InputManager);
    // A change of focus only renames the camera button after the new camera's mode. Grx is checked
    // because the procedure stays on the cameras and can outlast the attachment.
    FollowCameras(AGrx, DisplayControl, [this] {
        if (const TCamera* f = Grx ? Grx->FocusCamera() : nullptr)
            tbCameraMode->setText(miCameraMode[std::clamp(int32_t(f->Mode), 0, 3)]->text());
    });
    // The state into the view: layout and cameras.
    os->ViewMode = SnapshotState->View.Mode;
    for (size_t i = 0; i < 2; ++i)
        if (AGrx.Cameras[i] && SnapshotState->View.Cameras[i])
            AGrx.Cameras[i]->CopyFrom(*SnapshotState->View.Cameras[i]);
    // The cameras are arranged after the layout is written, since the arrangement depends on it;
    // SetViewMode keeps the same order.
    AGrx.CamerasSet();
    AGrx.CamerasSetPriorities();
    if (!AGrx.UseSoftware()) {
        WriteRequestedSky(AGrx, SnapshotState->Sky);
        WriteVisibility(AGrx, SnapshotState->Visibility);
    }
    // The widgets take the state first, as UpdateControls reads several of them to decide what is
    // enabled.
    StateToControls();
    UpdateControls();
    WorldChange();
}

// Writes the choices into the program's settings variables, not to a file. The resolutions by
// aspect and the two check boxes are kept even when no state was ever made.
void TT3dSnapshotForm::StoreSettings()
{
    for (size_t r = 0; r < 3; ++r) {
        SnapshotResolutions.Widths[r] = ResolutionDefaults[r].X;
        SnapshotResolutions.Heights[r] = ResolutionDefaults[r].Y;
    }
    SnapshotPreserveRatio = cbPreserveRatio->isChecked();
    SnapshotAutoFileName = cbAutoFileName->isChecked();
    if (!SnapshotState)
        return;
    const TT3dSnapshotState& s = *SnapshotState;
    SnapshotResolutionTag = s.Resolution.Tag;
    SnapshotPredefinedWidth = s.Resolution.Predefined.X, SnapshotPredefinedHeight = s.Resolution.Predefined.Y;
    SnapshotCustomWidth = s.Resolution.Custom.X, SnapshotCustomHeight = s.Resolution.Custom.Y;
    SnapshotCpuAntialiasing = s.Antialiasing.CPU, SnapshotGpuAntialiasing = s.Antialiasing.GPU;
    SnapshotOverlayVersion = s.Overlay.Version, SnapshotOverlayLogo = s.Overlay.Logo;
}

// Gives 2 for the last button and also when none is checked, so the result is always a usable
// index.
int32_t TT3dSnapshotForm::AspectClass() const
{
    return rbAspect[0]->isChecked() ? 0 : rbAspect[1]->isChecked() ? 1 : 2;
}

// Reads the widgets into the state and derives the output size from them. The predefined and
// custom sizes are both taken whatever the kind, so switching the kind does not lose the other
// choice. The tag is 0 for predefined, 1 for the main window and 2 for custom.
void TT3dSnapshotForm::ControlsToState()
{
    if (!SnapshotState)
        return;
    TT3dSnapshotStateResolution& r = SnapshotState->Resolution;
    r.Tag = rbMainWindow->isChecked() ? 1 : rbCustom->isChecked() ? 2 : 0;
    const int32_t aspect = AspectClass();
    const auto& sizes = SnapshotResolutionList(TSnapshotAspect(aspect));
    // The slider is clamped to the list of the checked aspect because the lists can differ in
    // length.
    r.Predefined = sizes[size_t(std::clamp(trResolution->value(), 0, int(sizes.size()) - 1))];
    // Only whole numbers from 32 to 2048 reach the state.
    if (const auto custom = CustomSize.Size())
        r.Custom = *custom;
    SnapshotState->Antialiasing.CPU = trAntialiasingCPU->value();
    SnapshotState->Antialiasing.GPU = trAntialiasingGPU->value();
    SnapshotState->Overlay.Version = cbOverlayVersion->isChecked();
    SnapshotState->Overlay.Logo = cbOverlayLogo->isChecked();
    SnapshotState->GetDerivedState();
    // Remembered so that coming back to this aspect restores the size last used with it.
    ResolutionDefaults[size_t(aspect)] = r.Predefined;
}

// The reverse of ControlsToState. The handlers are kept quiet until every widget is set; otherwise
// the first one would write the still unset widgets over the state being shown.
void TT3dSnapshotForm::StateToControls()
{
    if (!SnapshotState)
        return;
    const TT3dSnapshotState& s = *SnapshotState;
    Initializing = true;
    (s.Resolution.Tag == 1 ? rbMainWindow : s.Resolution.Tag == 2 ? rbCustom : rbPredefined)->setChecked(true);
    const TSnapshotResolutionPlace place = FindSnapshotResolution(s.Resolution.Predefined);
    rbAspect[size_t(place.Aspect)]->setChecked(true);
    // The range must come before the value, which would otherwise be clamped to the previous
    // range.
    trResolution->setRange(0, int(SnapshotResolutionList(place.Aspect).size()) - 1);
    trResolution->setValue(place.Position);
    edWidthMain->setText(QString::number(s.Resolution.MainWindow.X));
    edHeightMain->setText(QString::number(s.Resolution.MainWindow.Y));
    edWidthCustom->setText(QString::fromStdString(CustomSize.WidthText));
    edHeightCustom->setText(QString::fromStdString(CustomSize.HeightText));
    trAntialiasingCPU->setValue(s.Antialiasing.CPU);
    trAntialiasingGPU->setValue(s.Antialiasing.GPU);
    cbOverlayVersion->setChecked(s.Overlay.Version);
    cbOverlayLogo->setChecked(s.Overlay.Logo);
    Initializing = false;
    // Run after the flag is cleared, so that the state ends up with exactly what the widgets show,
    // such as the listed size at the slider's position, and the derived size is up to date.
    ControlsToState();
}

// Modes outside 0 to 3 are ignored. The mode is set before the cameras are arranged for it, and
// the view is told of the change before the preview is marked stale.
void TT3dSnapshotForm::SetViewMode(int32_t Mode)
{
    TT3dObjectViewSettings* os = Grx ? Grx->GetT3dObjectViewSettings() : nullptr;
    if (!os || Mode < 0 || Mode > 3)
        return;
    os->ViewMode = TT3dViewMode(Mode);
    Grx->CamerasSet();
    Grx->CamerasSetPriorities();
    // The single layout works with the first camera, so focus moves to it in case the second one
    // had it.
    if (Mode == vmSingle && Grx->Cameras[0])
        Grx->Cameras[0]->SetFocus();
    Grx->ChangeWorld();
    UpdateControls();
    WorldChange();
}

// Both the menu and the stepping button arrive here, so the road condition is checked again rather
// than left to the disabled menu items.
void TT3dSnapshotForm::SetCameraMode(int32_t Mode)
{
    TCamera* c = Grx ? Grx->FocusCamera() : nullptr;
    const bool road = FSetup.Object() && FSetup.Object()->HasRoads();
    if (!c || Mode < 0 || Mode > 3 || ((Mode == cmRoadSurvey || Mode == cmRoadSurface) && !road))
        return;
    c->Mode = TCameraMode(Mode);
    // A mode chosen by hand also releases the view lock.
    if (TT3dObjectViewSettings* os = Grx->GetT3dObjectViewSettings())
        os->ViewLocked = false;
    Grx->ChangeWorld();
    UpdateControls();
    WorldChange();
}

// Brings captions, tooltips and enabled states into line with the view and the state, then refits
// the display. It writes nothing to the state and marks the preview stale only through
// UpdateDisplay, so callers that changed the scene also call WorldChange.
void TT3dSnapshotForm::UpdateControls()
{
    if (!Grx || !SnapshotState)
        return;
    const TT3dObjectViewSettings* os = Grx->GetT3dObjectViewSettings();
    const TT3dViewMode mode = os ? os->ViewMode : vmSingle;
    const bool road = FSetup.Object() && FSetup.Object()->HasRoads();
    tbCameraModeSwap->setEnabled(mode != vmSingle);
    miCameraMode[cmRoadSurvey]->setEnabled(road);
    miCameraMode[cmRoadSurface]->setEnabled(road);
    Environment->Update(true, road);
    const TT3dSnapshotStateResolution& r = SnapshotState->Resolution;
    lbResolution->setText(QString::asprintf("%d x %d", r.Predefined.X, r.Predefined.Y));
    edWidthMain->setText(QString::number(r.MainWindow.X));
    edHeightMain->setText(QString::number(r.MainWindow.Y));
    const int32_t gpu = trAntialiasingGPU->value();
    // The tooltip shows samples rather than the slider's level; the number is put in place of %d
    // after translation.
    trAntialiasingGPU->setToolTip(gpu == 0 ? Tr("Καθόλου antialiasing από την κάρτα γραφικών")
                                           : Tr("%d δείγματα / pixel").replace("%d", QString::number(SnapshotSamplesGPU(gpu))));
    if (trAntialiasingCPU->value() == 0)
        trAntialiasingCPU->setToolTip(Tr("Καθόλου antialiasing από τον επεξεργαστή"));
    // The clamp keeps the index within the four captions, whatever number the mode holds.
    tbViewMode->setText(Tr(Layouts[std::clamp(int32_t(mode), 0, 3)]));
    if (const TCamera* f = Grx->FocusCamera())
        tbCameraMode->setText(miCameraMode[std::clamp(int32_t(f->Mode), 0, 3)]->text());
    // Only the fields of the chosen kind can be edited. The main window's fields are read-only and
    // need no switching.
    for (QWidget* w : std::initializer_list<QWidget*>{rbAspect[0], rbAspect[1], rbAspect[2], trResolution, lbResolution})
        w->setEnabled(rbPredefined->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{edWidthCustom, edHeightCustom, cbPreserveRatio})
        w->setEnabled(rbCustom->isChecked());
    ValidateIntegerEdit(*edWidthCustom, SnapshotMinSide, SnapshotMaxSide);
    ValidateIntegerEdit(*edHeightCustom, SnapshotMinSide, SnapshotMaxSide);
    UpdateDisplay();
}

// Renders nothing itself. Qt merges update requests that arrive before the next paint, so several
// changes in a row cost one rendering.
void TT3dSnapshotForm::WorldChange()
{
    WorldChanged = true;
    DisplayControl->update();
}

// Fits the preview to the output size and makes sure that the recording context and the surface
// have that size.
void TT3dSnapshotForm::UpdateDisplay()
{
    if (!Grx || !SnapshotState || !FRenderer)
        return;
    const int32_t w = SnapshotState->Resolution.Width, h = SnapshotState->Resolution.Height;
    DisplayControl->SetImageSize(w, h);
    // PrepareContext stands first in the condition so that it is called each time; the tests after
    // it are skipped when it returns true. The surface is replaced after a context change, when
    // there is none yet, or when its size differs.
    if (FRenderer->PrepareContext(w, h, SnapshotSamplesGPU(SnapshotState->Antialiasing.GPU)) || !FSurface ||
        FSurface->Width != w || FSurface->Height != h) {
        FSurface = std::make_unique<polyra::vcTSurface>(w, h, 32, true);
        // The new surface holds no picture yet, so the next paint has to render.
        WorldChanged = true;
    }
    // Asked after PrepareContext, which may settle which back end is used. OpenGL delivers the
    // bottom row first and the software back end the top row.
    DisplayControl->TopDown = !FRenderer->Software();
    DisplayControl->update();
}

// Renders only when something changed and there is a texture to receive the result; an ordinary
// repaint just draws the texture again.
void TT3dSnapshotForm::PaintDisplay()
{
    if (FRenderer && FSurface && WorldChanged && DisplayControl->DisplayTexture) {
        try {
            FRenderer->RenderStill(*FSurface);
            DisplayControl->ShowImage(*FSurface);
        } catch (const std::exception&) {
            // The preview keeps its last picture; saving renders anew.
        }
        // Cleared after a failure too, so that a failing scene is not rendered again at each
        // repaint but only after the next change.
        WorldChanged = false;
    }
    DisplayControl->Draw();
}

// Gives a new surface that the caller owns, or null when no view is attached or no state was made.
// Rendering errors pass through as exceptions, which SaveImage and PrintTo turn into messages.
std::unique_ptr<polyra::vcTSurface> TT3dSnapshotForm::Picture()
{
    if (!FRenderer || !SnapshotState)
        return nullptr;
    // Brings the recording context to the current size and sample count before the rendering below
    // relies on it.
    UpdateDisplay();
    // Rendered now, whatever the preview last showed; the software back end
    // takes over where no off-screen OpenGL context could be made.
    auto picture =
        std::make_unique<polyra::vcTSurface>(SnapshotState->Resolution.Width, SnapshotState->Resolution.Height, 32, true);
    FRenderer->RenderStill(*picture);
    // The preview handles bottom-first rows through TopDown, but a file or a printed page needs
    // the top row first, so the OpenGL picture is turned over here.
    if (!FRenderer->Software())
        picture->FlipVertical();
    return picture;
}

// False means that nothing was written. An exception is shown to the user here, while a missing
// picture returns silently.
bool TT3dSnapshotForm::SaveImage(const std::string& FileName)
{
    try {
        std::unique_ptr<polyra::vcTSurface> picture = Picture();
        if (!picture)
            return false;
        // The format of the name settled: a bitmap unless it says another.
        picture->SaveToFile(FileName, polyra::vcPictureSaveOptions(FileName));
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    return true;
}

// Takes the name from the automatic scheme, from the AskFileName hook when one is set, or from the
// file dialog, in that order. An empty result means that nothing is to be saved.
std::string TT3dSnapshotForm::ChooseFileName()
{
    const fs::path folder = ExportFolder / "Images";
    if (cbAutoFileName->isChecked()) {
        const TT3dObject* o = FSetup.Object();
        return SnapshotAutomaticFileName(folder.string(), ProjectFileName, o ? o->Name : std::string());
    }
    // The hook is asked once: a name with an unwritable format gives an empty result after the
    // message, where the dialog below would ask again.
    if (AskFileName) {
        const std::string file = AskFileName();
        return file.empty() || PictureNameWritable(file) ? file : std::string();
    }
    // The question starts in the project's folder (the export folder for a
    // project never saved) and asks again after a name of a format the
    // program does not write.
    QFileDialog dialog(this);
    dialog.setDirectory(QString::fromStdString(QuestionFolder()));
    dialog.setNameFilters(QtNameFilters(FilterBitmap));
    for (;;) {
        // An empty answer is a cancel and ends the loop. PictureNameWritable has already told the
        // user why a refused name comes back to the question.
        const std::string file = AskFileToWrite(dialog).toStdString();
        if (file.empty() || PictureNameWritable(file))
            return file;
    }
}

std::string TT3dSnapshotForm::QuestionFolder() const
{
    // A project file /jobs/north/plan gives /jobs/north. The name is read as UTF-8, so folders
    // with Greek letters are found.
    return ProjectFileName.empty() ? (ExportFolder / "Images").string()
                                   : fs::u8path(ProjectFileName).parent_path().string();
}

// Shows the message itself when the format is refused, so callers only act on the result.
bool PictureNameWritable(const std::string& FileName)
{
    if (polyra::vcPictureFormatWritable(FileName))
        return true;
    ShowMessageBox(TranslateTextFmt("Η εικόνα δεν γράφεται στη μορφή του ονόματος %s. Μορφές που γράφονται: %s",
                                    {FileName, polyra::vcPictureFormats}),
                   TMsgKind::Error);
    return false;
}

void TT3dSnapshotForm::tbSaveImageClick()
{
    // The result of SaveImage is not needed, since it has already shown its own error.
    const std::string file = ChooseFileName();
    if (!file.empty())
        SaveImage(file);
}

// Draws the picture once on each of Copies pages, which should be at least 1. On failure it
// returns false with the reason in Why, and leaves showing it to the caller.
bool PrintPicturePages(QPrinter& Printer, const QImage& Picture, int32_t Copies, std::string& Why)
{
    Why.clear();
    const auto failed = [&Why](std::string Text) {
        Why = std::move(Text);
        return false;
    };
    // Checked before the painter starts, so no job is opened for an empty picture and the
    // divisions below have nonzero sides.
    if (Picture.isNull())
        return failed(TranslateText("Η εκτύπωση απέτυχε."));
    QPainter painter;
    // A job into a file fails on the file: named with the reason.
    if (!painter.begin(&Printer))
        return failed(PrinterStartFailure(Printer));
    const QRect page = painter.viewport();
    // The smaller ratio makes the whole picture fit without distortion. On a page of 2000 x 3000 a
    // picture of 1000 x 500 has ratios 2 and 6, so it is drawn at 2000 x 1000 from the top left
    // corner.
    const double k = std::min(double(page.width()) / Picture.width(), double(page.height()) / Picture.height());
    const QRect target(0, 0, int(k * Picture.width()), int(k * Picture.height()));
    for (int32_t copy = 0; copy < Copies; ++copy) {
        // A new page is begun only between copies, so 3 copies make 3 pages with no blank one at
        // the end.
        if (copy > 0 && !Printer.newPage())
            return failed(TranslateText("Η εκτύπωση απέτυχε."));
        painter.drawImage(target, Picture);
    }
    // Ended explicitly because finishing the job can fail as well, and the painter's destructor
    // could not report that.
    if (!painter.end())
        return failed(TranslateText("Η εκτύπωση απέτυχε."));
    return true;
}

std::string PicturePrintFailed(const std::string& Why)
{
    // The reason goes on a second line; without one there is no trailing line break.
    return TranslateText("Η εκτύπωση δεν ήταν δυνατή.") + (Why.empty() ? std::string() : "\n" + Why);
}

// Renders the picture and prints it, showing any error itself. A false result therefore needs no
// further message.
bool TT3dSnapshotForm::PrintTo(QPrinter& Printer, int32_t Copies)
{
    std::unique_ptr<polyra::vcTSurface> picture;
    try {
        picture = Picture();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    if (!picture)
        return false;
    const QImage image = polyra::SurfaceToBitmap(*picture);
    // Set from the rendered picture before the painter begins, so the page size used for scaling
    // already has this orientation. A square picture goes on a portrait page.
    Printer.setPageOrientation(image.height() < image.width() ? QPageLayout::Landscape : QPageLayout::Portrait);
    std::string why;
    if (!PrintPicturePages(Printer, image, Copies, why)) {
        ShowMessageBox(PicturePrintFailed(why), TMsgKind::Error);
        return false;
    }
    return true;
}

void TT3dSnapshotForm::tbPrintClick()
{
    if (!SnapshotState)
        return;
    QPrinter printer;
    // Set before the dialog opens so that it starts with the orientation that suits the picture;
    // PrintTo settles it again afterwards.
    printer.setPageOrientation(SnapshotState->Resolution.Height < SnapshotState->Resolution.Width
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int copies = std::max(1, printer.copyCount());
    // The copies are drawn as separate pages by PrintPicturePages, so the printer's own count goes
    // back to 1. Left at 3, it would turn 3 copies into 9 pages.
    printer.setCopyCount(1);
    PrintTo(printer, copies);
}

}  // namespace vialtro
