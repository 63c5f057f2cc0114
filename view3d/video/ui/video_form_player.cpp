/*
 * Plays AVI files on a page of the video window and shows the details of a video in small dialogs.
 * The page is a state machine over FormStatus: no file, open, then playing and paused in turn, and
 * back to open. Menu and media bar actions share the same handlers, which either change the status
 * or set VideoAborted, while PlayLoop stays on the stack inside PlayFrames and reacts to both. The
 * slider decides which frame is shown, since painting fetches the frame at Position().
 * FVideoPlayer may be dropped during playback when a frame cannot be read, so code that runs after
 * PlayFrames must test it again.
 */
#include "view3d/video/ui/video_form_player.h"

#include "core/file_filters.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/control.h"
#include "engine/surface.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_tables.h"
#include "view3d/video/ui/display_control.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Rounded to the nearest integer, halves to the even neighbour.
int64_t RoundEven(double X) { return static_cast<int64_t>(std::nearbyint(X)); }

QString FileNameOnly(const std::string& Path)
{
    return QString::fromStdString(std::filesystem::path(Path).filename().string());
}

QToolBar* MakeToolBar(QWidget* Parent, const char* Name)
{
    auto* bar = new QToolBar(Parent);
    bar->setObjectName(Name);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

}  // namespace

// Gives whole kilobytes of 1024 bytes, with halves going to the even neighbour: 1536 bytes (1.5)
// and 2560 bytes (2.5) both give "2 KB", and 500 bytes gives "0 KB".
std::string FormatFileSizeKB(int64_t Bytes)
{
    return std::to_string(RoundEven(static_cast<double>(Bytes) / 1024)) + " KB";
}

namespace {

// Gathers the player's values for the dialog. CodecDescription is kept as a pointer, so the string
// must outlive the result; null means that the dialog has no codec row. CreationTime is left at
// its default.
TVideoInformation InformationOf(const vcTVideoPlayer& Player, const std::string* CodecDescription)
{
    TVideoInformation i;
    i.FileName = Player.FileName;
    i.FileSize = Player.FileSize;
    i.CodecDescription = CodecDescription;
    i.Width = Player.Width, i.Height = Player.Height, i.Rate = Player.Rate, i.FrameCount = Player.FrameCount;
    return i;
}

}  // namespace

// The temporary made by InformationOf lasts until the delegated constructor returns, which is long
// enough because the labels take their own text.
TVideoInformationForm::TVideoInformationForm(const vcTVideoPlayer& Player, const char* Caption,
                                             const std::string* CodecDescription, QWidget* Parent)
    : TVideoInformationForm(InformationOf(Player, CodecDescription), Caption, Parent)
{
}

TVideoInformationForm::TVideoInformationForm(const TVideoInformation& Info, const char* Caption, QWidget* Parent)
    : QDialog(Parent)
{
    setWindowTitle(Tr(Caption));
    setFixedWidth(385);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Tr("Πληροφορίες"), this);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight);
    // Adds a row to the form at once, so the order of the calls below is the order of the rows.
    // The text can be selected with the mouse for copying.
    auto value = [&](const char* Name, const QString& Text) {
        auto* label = new QLabel(Text, group);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(Tr(Name), label);
        return label;
    };
    // Duration in milliseconds: 250 frames at rate 25 give 10000, and 100 frames at 30 give 3333.
    // The factor 1000.0 makes the arithmetic floating point, so the division keeps its fraction
    // until the rounding. A rate of zero or less gives 0 instead of a division by zero.
    const int64_t duration = Info.Rate > 0 ? RoundEven(Info.FrameCount * 1000.0 / Info.Rate) : 0;
    lbFileName = value("Όνομα", FileNameOnly(Info.FileName));
    lbFileSize = value("Μέγεθος", QString::fromStdString(FormatFileSizeKB(Info.FileSize)));
    // Null and empty differ here: null leaves the row out and lbCodec unassigned, while an empty
    // description still gets a row with a placeholder text.
    if (Info.CodecDescription)
        lbCodec = value("Κωδικοποιητής", Info.CodecDescription->empty()
                                             ? Tr("Άγνωστος")
                                             : QString::fromStdString(*Info.CodecDescription));
    lbResolution = value("Ανάλυση", QString::asprintf("%d x %d", Info.Width, Info.Height));
    lbRate = value("Καρέ / δευτερόλεπτο", QString::number(Info.Rate));
    lbDuration = value("Διάρκεια", QString::fromStdString(FormatDurationHMS(duration)));
    // A negative CreationTime means there is none, and the row is left out; 0 is a valid time and
    // is shown.
    if (Info.CreationTime >= 0)
        lbCreationTime = value("Χρόνος δημιουργίας", QString::fromStdString(FormatDurationHMS(Info.CreationTime)));
    lbTotalFrames = value("Συνολικά καρέ", QString::number(Info.FrameCount));
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromStdString(ButtonCaption(TMsgButton::OK)),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName("bnOk");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

TT3dVideoPlayInformationForm::TT3dVideoPlayInformationForm(const vcTVideoPlayerAVI& Player, QWidget* Parent)
    : TVideoInformationForm(Player, "Αναπαραγωγή#Player#", &Player.Codec.Description, Parent)
{
}

TT3dVideoProduceInformationForm::TT3dVideoProduceInformationForm(const vcTVideoPlayer& Player, QWidget* Parent)
    : TVideoInformationForm(Player, "Κωδικοποίηση#Producer#", nullptr, Parent)
{
}

TT3dVideoFormPlayer::TT3dVideoFormPlayer(TVideoFormHost* AHost, QWidget* Parent) : TT3dVideoFormClient(AHost, Parent)
{
    setObjectName("T3dVideoFormPlayer");
    QStyle* st = style();
    // Menus.
    auto* fileMenu = new QMenu(Tr("Αρχείο"), this);
    miOpen = fileMenu->addAction(st->standardIcon(QStyle::SP_DialogOpenButton), Tr("Άνοιγμα..."));
    miClose = fileMenu->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), Tr("Κλείσιμο"));
    auto* functionMenu = new QMenu(Tr("Αναπαραγωγή"), this);
    miPlay = functionMenu->addAction(st->standardIcon(QStyle::SP_MediaPlay), Tr("Εκκίνηση"));
    miStop = functionMenu->addAction(st->standardIcon(QStyle::SP_MediaStop), Tr("Διακοπή"));
    functionMenu->addSeparator();
    miFullScreen = functionMenu->addAction(st->standardIcon(QStyle::SP_TitleBarMaxButton),
                                           Tr("Επισκόπηση πλήρους οθόνης"));
    miInformation = functionMenu->addAction(st->standardIcon(QStyle::SP_MessageBoxInformation), Tr("Πληροφορίες"));
    mmMenu = {fileMenu, functionMenu};
    // The tool bars of the strip lent to the window.
    auto* tools = static_cast<QHBoxLayout*>(clTools->layout());
    auto* tlFile = MakeToolBar(clTools, "tlFile");
    tlFile->addAction(miOpen);
    tlFile->addAction(miClose);
    auto* tlFunction = MakeToolBar(clTools, "tlFunction");
    tlFunction->addAction(miPlay);
    tlFunction->addAction(miStop);
    auto* tlMisc = MakeToolBar(clTools, "tlMisc");
    tlMisc->addAction(miFullScreen);
    tlMisc->addAction(miInformation);
    // Inserted at fixed indexes rather than appended, so these bars come in this order ahead of
    // whatever the strip already holds.
    tools->insertWidget(0, tlFile);
    tools->insertWidget(1, tlFunction);
    tools->insertWidget(2, tlMisc);
    miOpen->setToolTip(Tr("Άνοιγμα αρχείου video"));
    miClose->setToolTip(Tr("Κλείσιμο αρχείου video"));
    miStop->setToolTip(Tr("Διακοπή αναπαραγωγής"));
    miFullScreen->setToolTip(Tr("Επισκόπηση πλήρους οθόνης"));
    miInformation->setToolTip(Tr("Πληροφορίες"));
    // The display and the media bar; four status panels of 128, 160, 176 and the rest.
    CreateDisplayArea(Content);
    AddStatusPanels({128, 160, 176, 0});
    pbProgress->hide();
    DoControlAlignment();

    connect(miOpen, &QAction::triggered, this, [this] {
        // The dialog starts in the remembered folder. The new folder is stored before the file is
        // opened, so it is remembered even when opening fails; a cancelled dialog changes nothing.
        std::string file, folder = VideoAviFolder.string();
        if (ExecuteOpenDialog(file, folder, FilterVideo, ".avi")) {
            VideoAviFolder = folder;
            OpenFile(file);
        }
    });
    connect(miClose, &QAction::triggered, this, [this] { CloseFile(); });
    connect(miPlay, &QAction::triggered, this, [this] { Play(); });
    connect(tbMediaPlay, &QAction::triggered, this, [this] { Play(); });
    connect(miStop, &QAction::triggered, this, [this] { Stop(); });
    connect(tbMediaStop, &QAction::triggered, this, [this] { Stop(); });
    connect(miFullScreen, &QAction::triggered, this, [this] { EnterFullScreen(); });
    connect(miInformation, &QAction::triggered, this, [this] { ShowInformation(); });
    DisplayControl->OnPaint = [this](polyra::TPolyraControl*) { PaintDisplay(); };
    DisplayControl->OnResize = [this](polyra::TPolyraControl*) {
        // A resize can arrive while there is no drawing context; the image size and the validity
        // flag are refreshed either way.
        if (DisplayControl->Context)
            DisplayControl->Context->Resize();
        UpdateDisplay();
    };
    DisplayControl->CreateDisplay(TDisplayMode::dmSoftware);
    VideoPlaySpeed = 2;
    SetFormStatus(psNoFile);
}

TT3dVideoFormPlayer::~TT3dVideoFormPlayer()
{
    if (FVideoPlayer)
        FVideoPlayer->Close();
    FVideoPlayer.reset();
    DisplayControl->DestroyDisplay();
}

// Once true, the answer stays true for as long as VideoAborted is set, and the host is no longer
// asked. Passing false asks whether a close is pending without consulting CanAbort, so polling
// during playback does not put the question to the page. Without a host, VideoAborted alone
// decides.
bool TT3dVideoFormPlayer::QueryAbort()
{
    if (!VideoAborted && Host)
        VideoAborted = Host->QueryModalResult(false);
    return VideoAborted;
}

// Builds the layout on the first call; later calls find it in place and do nothing.
void TT3dVideoFormPlayer::DoControlAlignment()
{
    // The display fills the page above the media bar, 8 pixels in from the
    // sides, with the media bar 8 pixels above the log.
    if (!Content->layout()) {
        auto* layout = new QVBoxLayout(Content);
        layout->setContentsMargins(8, 0, 7, 8);
        layout->setSpacing(7);
        layout->addWidget(pnDisplay, 1);
        layout->addWidget(clMedia);
    }
}

void TT3dVideoFormPlayer::UpdateDisplay()
{
    DisplayControl->Valid = FVideoPlayer != nullptr;
    if (FVideoPlayer) {
        DisplayControl->SetImageSize(FVideoPlayer->Width, FVideoPlayer->Height);
        DisplayControl->TopDown = true;  // AVI frames come bottom row first
    }
    InvalidateDisplay();
}

// Qt clamps the value to the slider's range, so a frame beyond the video's end lands on the
// nearest valid one.
void TT3dVideoFormPlayer::SetPosition(int32_t Frame) { trMediaPosition->setValue(Frame); }

// An earlier video is closed first, so a failed open leaves the page with no file rather than with
// the old one.
void TT3dVideoFormPlayer::OpenFile(const std::string& FileName)
{
    if (FVideoPlayer)
        CloseFile();
    // Kept apart from the player because PaintDisplay needs the name when it reports a frame that
    // cannot be read.
    FOpenFileName = FileName;
    try {
        // The player is held locally until Open succeeds, so FVideoPlayer never holds one whose
        // Open threw; on an exception the local one is destroyed.
        auto player = std::make_unique<vcTVideoPlayerAVI>(FileName);
        player->Open();
        FVideoPlayer = std::move(player);
    } catch (const EVideoException& e) {
        ShowVideoError(e, FileName);
        return;
    }
    // The slider gets its range before the status becomes open, because the controls of an open
    // video read the position from it.
    ResetPosition(FVideoPlayer->FrameCount);
    SetFormStatus(psOpen);
}

void TT3dVideoFormPlayer::CloseFile()
{
    if (FVideoPlayer)
        FVideoPlayer->Close();
    FVideoPlayer.reset();
    SetFormStatus(psNoFile);
}

// Does not end playback by itself: it sets the flag that PlayFrames reads through QueryAbort. If
// CanAbort answers false, playback goes on.
void TT3dVideoFormPlayer::Stop() { VideoAborted = CanAbort(); }

// One command for start, pause and resume. Only an open video enters PlayLoop; the other two cases
// run while that loop is still active and just change the status it watches, so no second loop is
// started.
void TT3dVideoFormPlayer::Play()
{
    switch (FormStatus) {
    case psOpen:
        PlayLoop();
        break;
    case psPlaying:
        SetFormStatus(psPaused);
        break;
    case psPaused:
        SetFormStatus(psPlaying);
        break;
    default:
        break;
    }
}

void TT3dVideoFormPlayer::PlayLoop()
{
    // Must come before PlayFrames, which ends as soon as the status is neither playing nor paused.
    SetFormStatus(psPlaying);
    PlayFrames(trMediaPosition, FVideoPlayer->FrameCount, FVideoPlayer->Rate, psPlaying, psPaused,
               [this] { return FVideoPlayer != nullptr; });
    // A read failure during playback has already dropped the player and set the status to no file;
    // going on would mark the page as open without a video.
    if (!FVideoPlayer)
        return;
    if (InFullScreen())
        LeaveFullScreen();
    // Applies both when the last frame is reached and when playback was stopped.
    if (VideoAutoRewind)
        SetPosition(0);
    SetFormStatus(psOpen);
}

void TT3dVideoFormPlayer::UpdateControls()
{
    const int32_t s = FormStatus;
    if (Host)
        Host->SetPageSelectorEnabled(s == psNoFile || s == psOpen);
    miOpen->setEnabled(s == psNoFile || s == psOpen);
    miClose->setEnabled(s == psOpen);
    miPlay->setEnabled(s != psNoFile);
    miPlay->setText(s == psPlaying ? Tr("Παύση") : Tr("Εκκίνηση"));
    miStop->setEnabled(s == psPlaying || s == psPaused);
    miFullScreen->setEnabled(s != psNoFile);
    miInformation->setEnabled(s == psOpen);
    const QIcon playIcon = style()->standardIcon(s == psPlaying ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay);
    miPlay->setIcon(playIcon);
    miPlay->setToolTip(s == psPlaying ? Tr("Παύση") : Tr("Αναπαραγωγή"));
    // The media bar copies the enabled state of the menu actions, so those must be set before this
    // call.
    UpdateMediaBar(miPlay->isEnabled(), s == psPlaying, miStop->isEnabled());
    DisplayControl->setCursor(Qt::ArrowCursor);
    // While playing, the slider follows the clock, so the user may move it only when the video is
    // open or paused.
    trMediaPosition->setEnabled(s == psOpen || s == psPaused);
    // Shrinking the range can change the value and make Qt emit valueChanged; Initializing is true
    // for just that span, marking the change as the program's own.
    Initializing = true;
    if (!FVideoPlayer)
        trMediaPosition->setRange(0, 0);
    Initializing = false;
    // One text for each of the four panels made in the constructor: state, size, position and file
    // name. Without a video they stay empty, which clears what was shown before.
    std::vector<QString> panels(4);
    if (s != psNoFile && FVideoPlayer) {
        if (s == psOpen)
            panels[0] = Tr("Αναμονή");
        else if (s == psPlaying)
            panels[0] = Tr("Αναπαραγωγή#Playing#") + " " + QString::fromStdString(FormatSpeedFactor(VideoPlaySpeed));
        else
            panels[0] = Tr("Παύση#Paused#");
        panels[1] = VideoSizeText(*FVideoPlayer);
        panels[2] = VideoPositionText(*FVideoPlayer, Position());
        panels[3] = FileNameOnly(FVideoPlayer->FileName);
    }
    SetPanelTexts(panels);
    UpdateDisplay();
}

void TT3dVideoFormPlayer::ShowInformation()
{
    if (!FVideoPlayer)
        return;
    TT3dVideoPlayInformationForm form(*FVideoPlayer, this);
    form.exec();
}

// Fetches the frame at the slider's position on each paint. When the player returns no surface,
// ShowImage is skipped; Draw runs in every case, also without a video or after an error.
void TT3dVideoFormPlayer::PaintDisplay()
{
    if (FVideoPlayer && DisplayControl->DisplayTexture) {
        try {
            if (polyra::vcTSurface* frame = FVideoPlayer->GetSurfaceFromIndex(Position()))
                DisplayControl->ShowImage(*frame);
        } catch (const EVideoException& e) {
            ShowVideoError(e, FOpenFileName);
        }
    }
    DisplayControl->Draw();
}

// Shared by failures to open and failures to read a frame. The player is dropped and the status
// set before the message box appears, because the box runs its own event loop: a repaint beneath
// it would otherwise read the same bad frame and report it again.
void TT3dVideoFormPlayer::ShowVideoError(const std::exception& E, const std::string& FileName)
{
    if (InFullScreen())
        LeaveFullScreen();
    const std::string message = VideoReadErrorMessage(E, FileName);
    if (FVideoPlayer)
        FVideoPlayer->Close();
    FVideoPlayer.reset();
    SetFormStatus(psNoFile);
    ShowMessageBox(message, TMsgKind::Error);
}

}  // namespace vialtro
