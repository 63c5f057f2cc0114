/*
 * Turns drawn frames, read from a single file or from a folder, into an AVI video or into the
 * other kind of frame storage, and previews them beside the output settings. ReadControls carries
 * the edits and sliders into Settings.State, from which EncodeTo takes the size and rate;
 * UpdateControls goes the other way and derives what is enabled and shown from FormStatus and the
 * source. Playing, encoding and converting start from psOpen and run on the main thread, with
 * events handled in between so that pause and stop get through. FVideoPlayer owns the source and
 * is null while none is open.
 */
#include "view3d/video/ui/video_form_producer.h"

#include "core/file_filters.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/control.h"
#include "engine/surface.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_tables.h"
#include "view3d/video/ui/compression_dialog.h"
#include "view3d/video/ui/display_control.h"
#include "view3d/video/ui/video_completed_form.h"
#include "view3d/video/ui/video_edits.h"
#include "view3d/video/ui/video_settings_forms.h"
#include "view3d/video/ui/video_form_player.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// QString::fromStdString decodes UTF-8, so the translated text has to be UTF-8 too.
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Under the default rounding mode nearbyint sends ties to the even neighbour: 12.5 gives 12 and
// 13.5 gives 14.
int64_t RoundEven(double X) { return static_cast<int64_t>(std::nearbyint(X)); }

// Bounds of the custom sides and rate, both ends included. ReadControls accepts values by them and
// UpdateControls marks the edits by them, so the two must keep using the same constants.
constexpr int32_t MinSide = 128, MaxSide = 2048, MinRate = 10, MaxRate = 60;

}  // namespace

// Builds the menus, the page and the status bar, then wires the actions, and only at the end loads
// the settings. InitializeControls and SetFormStatus need the widgets to exist, so they stay last.
TT3dVideoFormProducer::TT3dVideoFormProducer(TVideoFormHost* AHost, QWidget* Parent)
    : TT3dVideoFormClient(AHost, Parent)
{
    setObjectName("T3dVideoFormProducer");
    QStyle* st = style();
    auto* fileMenu = new QMenu(Tr("Αρχείο"), this);
    QMenu* openMenu = fileMenu->addMenu(st->standardIcon(QStyle::SP_DialogOpenButton), Tr("Άνοιγμα"));
    miOpenFile = openMenu->addAction(Tr("Από αρχείο..."));
    miOpenFolder = openMenu->addAction(Tr("Από φάκελο..."));
    miClose = fileMenu->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), Tr("Κλείσιμο"));
    auto* workMenu = new QMenu(Tr("Κωδικοποίηση"), this);
    miEncode = workMenu->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), Tr("Εκκίνηση"));
    miStop = workMenu->addAction(st->standardIcon(QStyle::SP_MediaStop), Tr("Διακοπή"));
    workMenu->addSeparator();
    QMenu* exportMenu = workMenu->addMenu(Tr("Εξαγωγή καρέ"));
    miExportFile = exportMenu->addAction(Tr("Σε αρχείο..."));
    miExportFolder = exportMenu->addAction(Tr("Σε φάκελο..."));
    workMenu->addSeparator();
    miFullScreen = workMenu->addAction(st->standardIcon(QStyle::SP_TitleBarMaxButton), Tr("Επισκόπηση πλήρους οθόνης"));
    miInformation = workMenu->addAction(st->standardIcon(QStyle::SP_MessageBoxInformation), Tr("Πληροφορίες"));
    auto* optionsMenu = new QMenu(Tr("Επιλογές"), this);
    miEncodingSettings = optionsMenu->addAction(Tr("Κωδικοποίησης..."));
    miGeneralSettings = optionsMenu->addAction(Tr("Γενικές..."));
    mmMenu = {fileMenu, workMenu, optionsMenu};
    // The cast is unchecked: clTools must already have a QHBoxLayout when this runs.
    auto* tools = static_cast<QHBoxLayout*>(clTools->layout());
    auto* bar = new QToolBar(clTools);
    bar->setIconSize(QSize(16, 16));
    for (QAction* a : {miOpenFile, miOpenFolder, miClose, miEncode, miStop, miFullScreen, miInformation})
        bar->addAction(a);
    miOpenFile->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    miOpenFolder->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    tools->insertWidget(0, bar);

    // Display and media bar on the left, output settings on the right.
    auto* page = new QHBoxLayout(Content);
    page->setContentsMargins(8, 0, 8, 8);
    auto* left = new QVBoxLayout;
    CreateDisplayArea(Content);
    left->addWidget(pnDisplay, 1);
    left->addWidget(clMedia);
    page->addLayout(left, 1);

    auto* settings = new QGroupBox(Tr("Παράμετροι παραγωγής"), Content);
    settings->setFixedWidth(260);
    auto* grid = new QGridLayout(settings);
    // An explicit group makes the three choices exclusive among themselves; without it Qt would
    // also pair them with other auto-exclusive buttons that share their parent.
    auto* choices = new QButtonGroup(this);
    int row = 0;
    rbNative = new QRadioButton(Tr("Σχεδιασμένων καρέ"), settings);
    grid->addWidget(rbNative, row++, 0, 1, 3);
    edNativeWidth = new QLineEdit(settings);
    edNativeHeight = new QLineEdit(settings);
    edNativeRate = new QLineEdit(settings);
    for (QLineEdit* e : {edNativeWidth, edNativeHeight, edNativeRate})
        e->setReadOnly(true);
    grid->addWidget(edNativeWidth, row, 0);
    grid->addWidget(edNativeHeight, row, 1);
    grid->addWidget(edNativeRate, row++, 2);
    BuildSizeControls(settings, grid, row, this);
    grid->setRowStretch(row, 1);
    for (QRadioButton* b : {rbNative, rbTypical, rbCustom})
        choices->addButton(b);
    page->addWidget(settings);

    // Six panels; the second is wide enough for its size text in the program's font.
    AddStatusPanels({128, 176, 176, 144, 176, 0});
    // The progress bar sits in the fifth panel.
    sbStatusBar->removeWidget(pbProgress);
    auto* progressLayout = new QHBoxLayout(FPanels[4]);
    progressLayout->setContentsMargins(8, 2, 16, 2);
    pbProgress->setParent(FPanels[4]);
    progressLayout->addWidget(pbProgress);
    // Qt hides a widget when it is removed from a status bar and again when it gets a new parent,
    // so it has to be shown explicitly.
    pbProgress->show();

    // Held as a callable so that the choice of codec can be replaced without touching EncodeTo. A
    // false result cancels the encoding before the page leaves psOpen.
    ChooseCompression = [](vcTVideoRecorderAVI& Recorder, QWidget* Owner) {
        Recorder.CompressionInitialize();
        return CompressionShowDialog(Recorder, Owner);
    };
    connect(miOpenFile, &QAction::triggered, this, [this] {
        std::string file, folder = VideoRendersFolder.string();
        if (ExecuteOpenDialog(file, folder, FilterVideoFrames, ".avf"))
            OpenFile(file);
    });
    connect(miOpenFolder, &QAction::triggered, this, [this] {
        std::string folder = VideoRendersFolder.string();
        if (ExecuteOpenFolder(folder))
            OpenFile(folder);
    });
    connect(miClose, &QAction::triggered, this, [this] { CloseSource(); });
    // The dialog works on its own copy of the state; cancelling leaves Settings.State as it was.
    connect(miEncodingSettings, &QAction::triggered, this, [this] {
        TT3dVideoProduceSettingsForm form(this);
        form.ImportSettings(Settings.State);
        if (form.exec() == QDialog::Accepted)
            Settings.State = form.ExportSettings();
    });
    connect(miGeneralSettings, &QAction::triggered, this, [this] {
        TT3dVideoSettingsForm form(this);
        if (form.exec() == QDialog::Accepted)
            form.ExportSettings();
    });
    // Runs modally while EncodeTo still holds the recorder, so the reference stays valid for as
    // long as the form is open.
    ShowCompleted = [this](const vcTVideoRecorderAVI& Recorder, uint32_t CreationTime) {
        TT3dVideoCreatedForm form(Recorder, true, CreationTime, this);
        form.exec();
    };
    // The codec is checked before a file name is asked for, so a failed check ends the command
    // without a save dialog.
    connect(miEncode, &QAction::triggered, this, [this] {
        if (!CheckX264Codec())
            return;
        std::string file, folder = VideoAviFolder.string();
        if (ExecuteSaveDialog(file, folder, FilterVideo, ".avi"))
            EncodeTo(file);
    });
    connect(miStop, &QAction::triggered, this, [this] { Stop(); });
    connect(miFullScreen, &QAction::triggered, this, [this] { EnterFullScreen(); });
    connect(tbMediaStop, &QAction::triggered, this, [this] { Stop(); });
    connect(tbMediaPlay, &QAction::triggered, this, [this] { Play(); });
    connect(miExportFile, &QAction::triggered, this, [this] {
        std::string file, folder = VideoRendersFolder.string();
        if (ExecuteSaveDialog(file, folder, FilterVideoFrames, ".avf"))
            ConvertTo(file);
    });
    connect(miExportFolder, &QAction::triggered, this, [this] {
        std::string folder = VideoRendersFolder.string();
        if (ExecuteSaveFolder(folder))
            ConvertTo(folder);
    });
    connect(miInformation, &QAction::triggered, this, [this] {
        if (!FVideoPlayer)
            return;
        TT3dVideoProduceInformationForm form(*FVideoPlayer, this);
        form.exec();
    });
    // Common handler for the choices, sliders and custom rate. Initializing mutes it while code,
    // not the user, fills the controls; otherwise a half-filled page would be read back into
    // Settings.
    const auto changed = [this] {
        if (Initializing)
            return;
        ReadControls();
        UpdateControls();
    };
    // Switching the choice toggles two buttons, the old one off and the new one on, so the handler
    // runs twice for one click.
    for (QRadioButton* b : {rbNative, rbTypical, rbCustom})
        connect(b, &QRadioButton::toggled, this, changed);
    connect(trResolution, &QSlider::valueChanged, this, changed);
    connect(trRate, &QSlider::valueChanged, this, changed);
    connect(edCustomRate, &QLineEdit::textChanged, this, changed);
    // An aspect row starts at its last typical size; the custom sides keep
    // their ratio when asked to.
    ConnectSizeControls(
        this, Initializing, ChangingDimension, CurrentCustomRatio,
        [this] {
            ReadControls();
            UpdateControls();
        },
        [this](int Row) {
            return std::pair{Settings.DefaultWidths[size_t(Row)], Settings.DefaultHeights[size_t(Row)]};
        });
    // Routes the focus events of these edits to eventFilter, which puts back the value in force.
    for (QLineEdit* e : {edCustomWidth, edCustomHeight, edCustomRate})
        e->installEventFilter(this);
    DisplayControl->OnPaint = [this](polyra::TPolyraControl*) { PaintDisplay(); };
    DisplayControl->OnResize = [this](polyra::TPolyraControl*) {
        // A resize can arrive before CreateDisplay has made the context, hence the test.
        if (DisplayControl->Context)
            DisplayControl->Context->Resize();
        UpdateDisplay();
    };
    // The paint and resize handlers are in place before the display is created, so its first
    // events already reach them.
    DisplayControl->CreateDisplay(TDisplayMode::dmSoftware);
    Settings = LoadProductionSettings();
    InitializeControls();
    VideoPlaySpeed = 2;
    SetFormStatus(psNoSource);
}

// The settings are stored from the state of the buttons, so this must happen while the widgets
// still exist; Qt deletes the child widgets later, in the base destructor.
TT3dVideoFormProducer::~TT3dVideoFormProducer()
{
    if (FVideoPlayer)
        FVideoPlayer->Close();
    FVideoPlayer.reset();
    Settings.Tag = rbTypical->isChecked() ? pcTypical : rbCustom->isChecked() ? pcCustom : pcNative;
    StoreProductionSettings(Settings);
    DisplayControl->DestroyDisplay();
}

// Fills the controls from Settings with the change handler muted, then reads them back once, so
// that State and the controls agree and the output choice is applied.
void TT3dVideoFormProducer::InitializeControls()
{
    Initializing = true;
    (Settings.Tag == pcTypical ? rbTypical : Settings.Tag == pcCustom ? rbCustom : rbNative)->setChecked(true);
    const TT3dVideoProductionState& st = Settings.State;
    int32_t row = 2, index = 4;
    FindVideoResolution(st.TypicalWidth, st.TypicalHeight, row, index);
    rbAspect[size_t(row)]->setChecked(true);
    // The range comes before the value because QSlider clamps to its current range: index 4 set
    // while the range was still 0 to 2 would become 2.
    trResolution->setRange(0, int(VideoResolutions()[size_t(row)].size()) - 1);
    trResolution->setValue(index);
    // A negative index, for a rate that is not in the table, selects the first entry.
    trRate->setValue(std::max(0, VideoFrameRateIndex(st.TypicalRate)));
    edCustomWidth->setText(QString::number(st.CustomWidth));
    edCustomHeight->setText(QString::number(st.CustomHeight));
    edCustomRate->setText(QString::number(st.CustomRate));
    cbPreserveRatio->setChecked(Settings.PreserveRatio);
    Initializing = false;
    ReadControls();
    // Taken after ReadControls, through the same reference, so it matches the sides in force: 1280
    // by 720 gives about 1.78.
    CurrentCustomRatio = static_cast<double>(st.CustomWidth) / st.CustomHeight;
}

// Copies the controls into Settings and then lets ApplyProductionChoice settle the output for the
// chosen tag. Invalid custom text leaves the last good value standing. Besides user edits, opening
// and closing a source must call this, because the native choice depends on the source.
void TT3dVideoFormProducer::ReadControls()
{
    TT3dVideoProductionState& st = Settings.State;
    const int32_t row = AspectRow();
    const auto& sizes = VideoResolutions()[size_t(row)];
    // Clamped because the aspect row may just have changed to a shorter list than the slider's old
    // position allows for.
    const size_t index = size_t(std::clamp(trResolution->value(), 0, int(sizes.size()) - 1));
    st.TypicalWidth = sizes[index].Width;
    st.TypicalHeight = sizes[index].Height;
    // Remembered per aspect row, so that returning to a row starts at the size last used there.
    Settings.DefaultWidths[size_t(row)] = st.TypicalWidth;
    Settings.DefaultHeights[size_t(row)] = st.TypicalHeight;
    st.TypicalRate = VideoFrameRates[size_t(std::clamp(trRate->value(), 0, int(VideoFrameRates.size()) - 1))];
    // Scratch copies: the sides are accepted as a pair or not at all. With 640 x 480 in force,
    // typing 1920 x 64 changes neither, since 64 is below MinSide.
    int32_t w = st.CustomWidth, h = st.CustomHeight;
    ReadIntegerEdit(*edCustomWidth, MinSide, MaxSide, w);
    ReadIntegerEdit(*edCustomHeight, MinSide, MaxSide, h);
    bool okW = false, okH = false;
    const int tw = edCustomWidth->text().toInt(&okW), th = edCustomHeight->text().toInt(&okH);
    if (okW && okH && tw >= MinSide && tw <= MaxSide && th >= MinSide && th <= MaxSide) {
        st.CustomWidth = w;
        st.CustomHeight = h;
    }
    // The rate does not depend on the sides and is taken even when they are rejected.
    ReadIntegerEdit(*edCustomRate, MinRate, MaxRate, st.CustomRate);
    Settings.Tag = rbTypical->isChecked() ? pcTypical : rbCustom->isChecked() ? pcCustom : pcNative;
    if (FVideoPlayer)
        ApplyProductionChoice(st, Settings.Tag, FVideoPlayer->Width, FVideoPlayer->Height, FVideoPlayer->Rate);
    else
        ApplyProductionChoice(st, Settings.Tag, 0, 0, 0);
}

bool TT3dVideoFormProducer::eventFilter(QObject* Watched, QEvent* Event)
{
    // Leaving a custom edit shows the value in force again.
    if (Event->type() == QEvent::FocusOut) {
        const TT3dVideoProductionState& st = Settings.State;
        // Muted so that the restored text is not handled as a user edit. If 50 was typed as the
        // width while 640 is in force, ReadControls rejected it and 640 comes back here.
        Initializing = true;
        if (Watched == edCustomWidth)
            edCustomWidth->setText(QString::number(st.CustomWidth));
        else if (Watched == edCustomHeight)
            edCustomHeight->setText(QString::number(st.CustomHeight));
        else if (Watched == edCustomRate)
            edCustomRate->setText(QString::number(st.CustomRate));
        // Lowered before UpdateControls, which leaves the flag false itself.
        Initializing = false;
        UpdateControls();
    }
    // The event goes on to the base class in any case, so the edit still handles its own loss of
    // focus.
    return TT3dVideoFormClient::eventFilter(Watched, Event);
}

bool TT3dVideoFormProducer::SourceIsFolder() const { return FVideoPlayer && FVideoPlayer->SeparateFiles; }

// Asks the user only while encoding or converting; in the other statuses it agrees at once,
// without a dialog.
bool TT3dVideoFormProducer::CanAbort()
{
    const char* question = FormStatus == psEncoding     ? "Να διακοπεί η διαδικασία κωδικοποίησης;"
                           : FormStatus == psConverting ? "Να διακοπεί η διαδικασία αποθήκευσης;"
                                                        : nullptr;
    if (!question)
        return true;
    return ShowMessageBoxEx(TranslateText(question), TMsgKind::Confirmation,
                            MsgButtons({TMsgButton::Yes, TMsgButton::No})) == ButtonResult(TMsgButton::Yes);
}

// Polled by the production loops. The answer sticks: once VideoAborted is true the host is not
// asked again until EncodeTo or ConvertTo clears the flag for a new run.
bool TT3dVideoFormProducer::QueryAbort()
{
    if (!VideoAborted && Host)
        VideoAborted = Host->QueryModalResult(FormStatus >= psEncoding);
    return VideoAborted;
}

void TT3dVideoFormProducer::UpdateDisplay()
{
    DisplayControl->Valid = FVideoPlayer != nullptr;
    if (FVideoPlayer) {
        DisplayControl->SetImageSize(FVideoPlayer->Width, FVideoPlayer->Height);
        DisplayControl->Disabled = false;
    }
    InvalidateDisplay();
}

// Replaces any open source. On failure the page ends in psNoSource with the error shown.
void TT3dVideoFormProducer::OpenFile(const std::string& FileName)
{
    if (FVideoPlayer)
        CloseSource();
    // Kept for PaintDisplay, which names the source when a frame fails to read later.
    FSourceName = FileName;
    try {
        auto player = std::make_unique<vcTVideoPlayerFrames>(FileName);
        player->Open();
        // Handed over only after Open has succeeded, so an exception leaves FVideoPlayer null
        // rather than half open.
        FVideoPlayer = std::move(player);
    } catch (const EVideoException& e) {
        ShowReadError(e, FileName);
        return;
    }
    ResetPosition(FVideoPlayer->FrameCount);
    SetFormStatus(psOpen);
    // The native choice can now take the size and rate of the new source.
    ReadControls();
    UpdateControls();
}

void TT3dVideoFormProducer::CloseSource()
{
    if (FVideoPlayer)
        FVideoPlayer->Close();
    FVideoPlayer.reset();
    // Read after the player is gone, so that the native choice falls back to zeros instead of
    // keeping the closed source's size.
    ReadControls();
    SetFormStatus(psNoSource);
}

// Starts, pauses or resumes. The call that finds psOpen stays inside PlayFrames until playing
// ends; later clicks arrive as nested calls that just switch the status the loop works by.
void TT3dVideoFormProducer::Play()
{
    if (FormStatus == psPlaying) {
        SetFormStatus(psPaused);
    } else if (FormStatus == psPaused) {
        SetFormStatus(psPlaying);
    } else if (FormStatus == psOpen) {
        SetFormStatus(psPlaying);
        PlayFrames(trMediaPosition, FVideoPlayer->FrameCount, FVideoPlayer->Rate, psPlaying, psPaused,
                   [this] { return FVideoPlayer != nullptr; });
        // A read error while painting may have closed the source during the loop. ShowReadError
        // has then set psNoSource, which must not be overwritten with psOpen.
        if (!FVideoPlayer)
            return;
        LeaveFullScreen();
        if (VideoAutoRewind)
            trMediaPosition->setValue(0);
        SetFormStatus(psOpen);
    }
}

// Runs after each produced frame. The clock is read before UpdateControls, which computes the
// elapsed and remaining time from it, and the pending events are handled last so that a stop
// request gets in before the next frame.
void TT3dVideoFormProducer::AfterFrame(int32_t Frame)
{
    trMediaPosition->setValue(Frame);
    VideoTimeCurrent = PageTicks();
    UpdateControls();
    ProcessMessages();
}

// Encodes the source at the size and rate in Settings.State. It ends in one of four ways:
// cancelled at the codec choice, failed with a message, interrupted, or completed; the source
// stays open in all of them.
void TT3dVideoFormProducer::EncodeTo(const std::string& FileName)
{
    if (!FVideoPlayer || FormStatus != psOpen)
        return;
    const TT3dVideoProductionState& st = Settings.State;
    std::unique_ptr<vcTVideoRecorderAVI> recorder;
    bool completed = false;
    try {
        recorder = std::make_unique<vcTVideoRecorderAVI>(FileName, st.Width, st.Height, st.Rate);
        if (!ChooseCompression(*recorder, this))
            return;
        VideoAborted = false;
        VideoTimeStart = VideoTimeCurrent = PageTicks();
        SetFormStatus(psEncoding);
        TProductionProgress progress;
        // Shows the picture handed over by the encoder, because PaintDisplay does not fetch frames
        // in psEncoding.
        progress.OnFrame = [this](int32_t Frame, const polyra::vcTSurface& Picture) {
            DisplayControl->ShowImage(Picture);
            AfterFrame(Frame);
        };
        progress.QueryAbort = [this] { return QueryAbort(); };
        completed = EncodeFrames(*FVideoPlayer, *recorder, progress);
    } catch (const EVideoException& e) {
        // The recorder is destroyed before the modal message, so it does not outlive the failed
        // run while the user reads.
        recorder.reset();
        if (VideoAutoRewind)
            trMediaPosition->setValue(0);
        SetFormStatus(psOpen);
        ShowWriteError(e, FileName);
        return;
    }
    SetFormStatus(psOpen);
    if (completed) {
        if (VideoNotificationSound)
            QApplication::beep();
        if (ShowCompleted)
            ShowCompleted(*recorder, VideoTimeCurrent - VideoTimeStart);
    }
    // Read now, because the recorder is destroyed on the next line; any handle it owns on the file
    // must be gone before the file is removed or opened in the player page.
    const int32_t written = recorder->FrameIndex;
    recorder.reset();
    if (!completed && !VideoKeepInterruptedRecordings) {
        std::error_code ec;
        // The error_code overload reports a failed removal in ec instead of throwing.
        fs::remove(FileName, ec);
    } else if (!completed) {
        // Kept, as the settings ask: the user is told what and where.
        ShowMessageBox(TranslateTextFmt("Η εγγραφή διακόπηκε. Τα %d καρέ που γράφτηκαν κρατήθηκαν στο#13%s",
                                        {written, FileName}),
                       TMsgKind::Information);
    }
    if (VideoAutoRewind)
        trMediaPosition->setValue(0);
    // The new video plays on the player page.
    if (completed && VideoAutoFileOpen && Host)
        Host->OpenInPage(2, FileName);
}

// Writes the source in the other storage form: a folder of frames goes to a single file, a single
// file to a folder. An interrupted run ends like a finished one, and the slider returns to 0
// whatever VideoAutoRewind says.
void TT3dVideoFormProducer::ConvertTo(const std::string& Target)
{
    if (!FVideoPlayer || FormStatus != psOpen)
        return;
    VideoAborted = false;
    VideoTimeStart = VideoTimeCurrent = PageTicks();
    SetFormStatus(psConverting);
    TProductionProgress progress;
    progress.OnFrame = [this](int32_t Frame, const polyra::vcTSurface&) { AfterFrame(Frame); };
    progress.QueryAbort = [this] { return QueryAbort(); };
    try {
        ConvertFrames(*FVideoPlayer, Target, !SourceIsFolder(), progress);
    } catch (const EVideoException& e) {
        // The page goes back to waiting with its source; the frames written are gone.
        SetFormStatus(psOpen);
        trMediaPosition->setValue(0);
        ShowWriteError(e, Target);
        return;
    }
    SetFormStatus(psOpen);
    trMediaPosition->setValue(0);
}

// Brings the whole page in line with FormStatus, Settings and the source. It leaves Initializing
// false whatever it was before, so a caller that raised the flag must finish its own edits first.
// It ends by invalidating the display, so each call also leads to a repaint.
void TT3dVideoFormProducer::UpdateControls()
{
    const int32_t s = FormStatus;
    const bool idle = s == psNoSource || s == psOpen;
    if (Host)
        Host->SetPageSelectorEnabled(idle);
    miOpenFile->setEnabled(idle);
    miOpenFolder->setEnabled(idle);
    // Exporting goes to the opposite form of the source, so at most one of the two actions is
    // enabled.
    miExportFile->setEnabled(s == psOpen && SourceIsFolder());
    miExportFolder->setEnabled(s == psOpen && FVideoPlayer && !SourceIsFolder());
    miClose->setEnabled(s == psOpen);
    miEncode->setEnabled(s == psOpen);
    miInformation->setEnabled(s == psOpen);
    miEncodingSettings->setEnabled(idle);
    miGeneralSettings->setEnabled(idle);
    miStop->setEnabled(!idle);
    miFullScreen->setEnabled(s != psNoSource);
    // Reads the enabled state of miStop, so it must come after that action has been set above.
    UpdateMediaBar(s == psOpen || s == psPlaying || s == psPaused, s == psPlaying, miStop->isEnabled());
    trMediaPosition->setEnabled(s == psOpen || s == psPaused);
    Initializing = true;
    if (!FVideoPlayer)
        trMediaPosition->setRange(0, 0);
    Initializing = false;
    const bool native = rbNative->isChecked(), typical = rbTypical->isChecked(), custom = rbCustom->isChecked();
    for (QLineEdit* e : {edNativeWidth, edNativeHeight, edNativeRate})
        e->setEnabled(native && idle);
    for (QWidget* w : std::initializer_list<QWidget*>{rbAspect[0], rbAspect[1], rbAspect[2], trResolution, trRate,
                                                      lbResolution, lbRate})
        w->setEnabled(typical && idle);
    for (QWidget* w : std::initializer_list<QWidget*>{edCustomWidth, edCustomHeight, edCustomRate, cbPreserveRatio})
        w->setEnabled(custom && idle);
    for (QRadioButton* b : {rbNative, rbTypical, rbCustom})
        b->setEnabled(idle);
    const TT3dVideoProductionState& st = Settings.State;
    lbResolution->setText(QString::asprintf("%d x %d", st.TypicalWidth, st.TypicalHeight));
    lbRate->setText(QString::asprintf("%d fps", st.TypicalRate));
    ValidateIntegerEdit(*edCustomWidth, MinSide, MaxSide);
    ValidateIntegerEdit(*edCustomHeight, MinSide, MaxSide);
    ValidateIntegerEdit(*edCustomRate, MinRate, MaxRate);
    DisplayControl->setCursor(Qt::ArrowCursor);
    std::vector<QString> panels(6);
    if (FVideoPlayer) {
        edNativeWidth->setText(QString::number(FVideoPlayer->Width));
        edNativeHeight->setText(QString::number(FVideoPlayer->Height));
        edNativeRate->setText(QString::number(FVideoPlayer->Rate));
        const vcTVideoPlayerFrames& p = *FVideoPlayer;
        static const char* const StatusTexts[6] = {"", "Αναμονή", "Αναπαραγωγή#Playing#", "Παύση#Paused#",
                                                   "Κωδικοποίηση", "Αποθήκευση#Converting#"};
        // FormStatus is the index into the table, so the order of the texts must follow the status
        // codes.
        panels[0] = Tr(StatusTexts[std::clamp(s, 0, 5)]);
        if (s == psPlaying)
            panels[0] += " " + QString::fromStdString(FormatSpeedFactor(VideoPlaySpeed));
        panels[1] = VideoSizeText(p);
        panels[2] = VideoPositionText(p, Position());
        if (s >= psEncoding) {
            const int64_t elapsed = int64_t(VideoTimeCurrent) - int64_t(VideoTimeStart);
            // Assumes the remaining frames take as long on average as those done. At position 24
            // of 100 after 5000 ms: 75 * 5000 / 25 = 15000 ms. The + 1 counts the current frame
            // and keeps the divisor above zero at position 0.
            const int64_t remaining = (p.FrameCount - Position() - 1) * elapsed / (Position() + 1);
            panels[3] = QString::fromStdString(FormatDurationHMS(elapsed) + " / " + FormatDurationHMS(remaining));
            pbProgress->setEnabled(true);
            // Divides by the last index, so the last frame gives exactly 100; position 24 of 100
            // frames gives 24.24, shown as 24. A single frame would divide by zero and is shown as
            // 100.
            pbProgress->setValue(p.FrameCount > 1 ? int(RoundEven(Position() * 100.0 / (p.FrameCount - 1))) : 100);
        } else {
            pbProgress->setEnabled(false);
            pbProgress->setValue(0);
        }
        panels[5] = QString::fromStdString(fs::path(p.FileName).filename().string());
    } else {
        for (QLineEdit* e : {edNativeWidth, edNativeHeight, edNativeRate})
            e->clear();
        pbProgress->setEnabled(false);
        pbProgress->setValue(0);
    }
    SetPanelTexts(panels);
    UpdateDisplay();
}

// Fetches the frame at the current position at paint time, so moving the position and invalidating
// is enough to show another frame. When no frame is returned the former picture stays, and Draw
// runs even after a read error.
void TT3dVideoFormProducer::PaintDisplay()
{
    if (FVideoPlayer && DisplayControl->DisplayTexture && FormStatus != psEncoding) {
        try {
            if (polyra::vcTSurface* frame = FVideoPlayer->GetSurfaceFromIndex(Position()))
                DisplayControl->ShowImage(*frame);
        } catch (const EVideoException& e) {
            ShowReadError(e, FSourceName);
        }
    }
    DisplayControl->Draw();
}

// Drops the source before the message box opens: the box runs its own event loop, and a repaint
// with the player still present would read the same bad frame again.
void TT3dVideoFormProducer::ShowReadError(const std::exception& E, const std::string& FileName)
{
    LeaveFullScreen();
    const std::string message = VideoReadErrorMessage(E, FileName);
    if (FVideoPlayer)
        FVideoPlayer->Close();
    FVideoPlayer.reset();
    SetFormStatus(psNoSource);
    ShowMessageBox(message, TMsgKind::Error);
}

// Leaves the source and the status alone; both callers have already returned the page to psOpen.
void TT3dVideoFormProducer::ShowWriteError(const std::exception& E, const std::string& FileName)
{
    ShowMessageBox(VideoWriteErrorMessage(E, FileName), TMsgKind::Error);
}

}  // namespace vialtro
