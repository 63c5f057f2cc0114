/*
 * Provides what the video pages share: the frame with its log and status bar, the display with its
 * media bar, full screen, the playing loop, the file dialogs and the error messages. The position
 * slider holds the current frame; the loop moves it, and each move repaints the display and
 * refreshes the controls. The loop runs inside an ordinary call and handles events itself, so
 * clicks and keys change FormStatus while it works and steer it that way. CreateDisplayArea must
 * have built the slider and buttons before the position or the media bar is set.
 */
#include "view3d/video/ui/video_form_client.h"

#include "core/file_error_text.h"
#include "core/translate.h"
#include "engine/control.h"
#include "engine/qt/save_file_dialog.h"
#include "engine/vectors.h"
#include "ui/dialogs/shared_dialogs.h"
#include "view3d/video/ui/display_control.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_tables.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QElapsedTimer>
#include <QSlider>
#include <QThread>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vialtro {

// Milliseconds since the first call, from one clock shared by all pages. The 32 bits wrap after
// about 49.7 days; unsigned differences stay right across the wrap.
uint32_t TT3dVideoFormClient::PageTicks()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return static_cast<uint32_t>(clock.elapsed());
}

// Gives the Greek key text, still untranslated and with its %s. The first matching type decides,
// and an exception of another kind gets the general sentence.
const char* VideoReadErrorText(const std::exception& E)
{
    if (dynamic_cast<const EVideoFailedToOpenStream*>(&E))
        return "Το αρχείο %s δεν μπορεί να αποκωδικοποιηθεί.";
    if (dynamic_cast<const EVideoFailedToOpenFile*>(&E) || dynamic_cast<const EVideoFailedToGetFileInfo*>(&E) ||
        dynamic_cast<const EVideoFailedToGetStream*>(&E) || dynamic_cast<const EVideoFailedToGetStreamInfo*>(&E))
        return "Εμφανίστηκε κάποιο πρόβλημα στην ανάγνωση του αρχείου %s.";
    if (dynamic_cast<const EVideoFailedToGetFrame*>(&E))
        return "Εμφανίστηκε κάποιο πρόβλημα στην αποκωδικοποίηση του αρχείου %s.";
    return "Εμφανίστηκε κάποιο άγνωστο πρόβλημα κατά την αναπαραγωγή του αρχείου %s.";
}

const char* VideoWriteErrorText(const std::exception& E)
{
    if (dynamic_cast<const EVideoFailedToCreateFile*>(&E) || dynamic_cast<const EVideoFailedToCreateStream*>(&E))
        return "Εμφανίστηκε κάποιο πρόβλημα στην δημιουργία του αρχείου %s.";
    // This sentence has no %s, so the path does not appear in the message.
    if (dynamic_cast<const EVideoFailedToFindCodec*>(&E))
        return "Δεν βρέθηκε ο επιλεγμένος κωδικοποιητής.";
    if (dynamic_cast<const EVideoFailedToMakeCompressedStream*>(&E) ||
        dynamic_cast<const EVideoFailedToSetStreamFormat*>(&E))
        return "Εμφανίστηκε κάποιο πρόβλημα κατά την αρχικοποίηση της διαδικασίας εγγραφής.";
    if (dynamic_cast<const EVideoFailedToWriteKeyFrame*>(&E))
        return "Εμφανίστηκε κάποιο πρόβλημα στην κωδικοποίηση του αρχείου %s.";
    return "Εμφανίστηκε κάποιο άγνωστο πρόβλημα κατά την εγγραφή του αρχείου %s.";
}

std::string VideoMessageWithPath(const char* Text, const std::string& Path)
{
    std::string message = TranslateText(Text);
    // The path goes in after the translation, by plain replacement of the first %s. A percent sign
    // in the path is therefore harmless, and a text without %s stays as it is.
    if (const size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, Path);
    return message;
}

std::string VideoWriteErrorMessage(const std::exception& E, const std::string& Path)
{
    std::string message = VideoMessageWithPath(VideoWriteErrorText(E), Path);
    // The system's reason is added only when the exception carries a code other than 0; other
    // exceptions leave the sentence alone.
    if (const auto* video = dynamic_cast<const EVideoException*>(&E); video && video->SystemError() != 0)
        message += " " + FileErrorReason(video->SystemError()) + ".";
    return message;
}

std::string VideoReadErrorMessage(const std::exception& E, const std::string& Path)
{
    std::string message = VideoMessageWithPath(VideoReadErrorText(E), Path);
    const auto* video = dynamic_cast<const EVideoException*>(&E);
    // A system error explains the failure best and wins. Only without one is a reason chosen from
    // the exception's type, and a stream that failed to open gets none.
    if (video && video->SystemError() != 0)
        message += " " + FileErrorReason(video->SystemError()) + ".";
    else if (dynamic_cast<const EVideoFailedToOpenFile*>(&E) || dynamic_cast<const EVideoFailedToGetFileInfo*>(&E) ||
             dynamic_cast<const EVideoFailedToGetStream*>(&E) || dynamic_cast<const EVideoFailedToGetStreamInfo*>(&E))
        message += " " + TranslateText("Δεν είναι βίντεο που διαβάζει το πρόγραμμα ή είναι κατεστραμμένο.");
    else if (dynamic_cast<const EVideoFailedToGetFrame*>(&E))
        message += " " + TranslateText("Ένα καρέ του λείπει ή είναι κατεστραμμένο.");
    return message;
}

TT3dVideoFormClient::TT3dVideoFormClient(TVideoFormHost* AHost, QWidget* Parent) : QWidget(Parent), Host(AHost)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    clTools = new QWidget(this);
    clTools->setObjectName("clTools");
    auto* tools = new QHBoxLayout(clTools);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(4);
    tools->addStretch(1);
    clTools->hide();  // shown on the window while the page is
    spSplitter = new QSplitter(Qt::Vertical, this);
    spSplitter->setHandleWidth(8);
    spSplitter->setChildrenCollapsible(false);
    Content = new QWidget(spSplitter);
    sgLog = new QTableWidget(0, 2, spSplitter);
    sgLog->setObjectName("sgLog");
    sgLog->horizontalHeader()->hide();
    sgLog->verticalHeader()->hide();
    sgLog->verticalHeader()->setDefaultSectionSize(16);
    sgLog->horizontalHeader()->setStretchLastSection(true);
    sgLog->setShowGrid(false);
    sgLog->setFrameShape(QFrame::NoFrame);
    sgLog->setFocusPolicy(Qt::NoFocus);
    sgLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgLog->setMinimumHeight(40);
    // Adding the two in this order makes the content pane index 0, which the stretch factor and
    // the sizes below rely on.
    spSplitter->addWidget(Content);
    spSplitter->addWidget(sgLog);
    // Only the content grows with the window, so the log keeps the height the user gave it.
    spSplitter->setStretchFactor(0, 1);
    spSplitter->setSizes({600, 70});
    layout->addWidget(spSplitter, 1);
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setSizeGripEnabled(false);
    pbProgress = new QProgressBar(sbStatusBar);
    pbProgress->setRange(0, 100);
    pbProgress->setTextVisible(false);
    sbStatusBar->addPermanentWidget(pbProgress);
    layout->addWidget(sbStatusBar);
    // Dragging the splitter changes the room for the content without resizing the page, so
    // resizeEvent alone would miss it.
    connect(spSplitter, &QSplitter::splitterMoved, this, [this] { DoControlAlignment(); });
}

TT3dVideoFormClient::~TT3dVideoFormClient() = default;

void TT3dVideoFormClient::InvalidateDisplay()
{
    // A page has no display until CreateDisplayArea has run, and asking for a repaint before that
    // does nothing.
    if (DisplayControl)
        DisplayControl->update();
}

namespace {

// The box layout under Root that holds W, and W's place in it.
QBoxLayout* LayoutHolding(QLayout* Root, QWidget* W, int& Index)
{
    if (!Root)
        return nullptr;
    // A search that fails leaves Index at -1, so it means something only when a layout is
    // returned.
    if (auto* box = qobject_cast<QBoxLayout*>(Root); box && (Index = box->indexOf(W)) >= 0)
        return box;
    // Only nested layouts are followed; an item that is a widget has no layout here and is passed
    // over.
    for (int i = 0; i < Root->count(); ++i)
        if (QLayout* child = Root->itemAt(i)->layout())
            if (QBoxLayout* found = LayoutHolding(child, W, Index))
                return found;
    return nullptr;
}

}  // namespace

void TT3dVideoFormClient::EnterFullScreen()
{
    if (InFullScreen())
        return;
    // The window goes first: it takes the full size and hides its own parts, so the rectangle read
    // below is already that of the whole screen.
    if (Host)
        Host->EnterFullScreen();
    if (!DisplayControl)
        return;
    DisplayControl->FullScreen = true;
    // The display fills the window.
    if (pnDisplay && Host && Host->FullScreenParent()) {
        // The place must be noted before the panel changes its parent, because that takes it out
        // of its layout.
        FDisplayHome = LayoutHolding(Content->layout(), pnDisplay, FDisplayHomeIndex);
        QWidget* target = Host->FullScreenParent();
        pnDisplay->setParent(target);
        pnDisplay->setGeometry(target->rect());
        pnDisplay->show();
        // Puts the panel above the other children of the window.
        pnDisplay->raise();
    }
    // With the focus here, Escape and Space reach the display's key handler.
    DisplayControl->setFocus();
    UpdateDisplay();
}

void TT3dVideoFormClient::LeaveFullScreen()
{
    if (!InFullScreen())
        return;
    // Runs only if the panel was really moved out and its old layout is known. It goes back to the
    // same index, so the media bar keeps its place relative to it.
    if (pnDisplay && FDisplayHome && pnDisplay->parentWidget() != Content) {
        pnDisplay->setParent(Content);
        FDisplayHome->insertWidget(FDisplayHomeIndex, pnDisplay, 1);
        pnDisplay->show();
    }
    DisplayControl->FullScreen = false;
    if (Host)
        Host->LeaveFullScreen();
    DoControlAlignment();
    UpdateDisplay();
}

bool TT3dVideoFormClient::HandleKey(int Key)
{
    // Outside full screen both keys are left to the widgets that would normally get them.
    if (!InFullScreen())
        return false;
    if (Key == Qt::Key_Escape) {
        LeaveFullScreen();
        return true;
    }
    if (Key == Qt::Key_Space) {
        TogglePlay();
        return true;
    }
    return false;
}

bool TT3dVideoFormClient::eventFilter(QObject* Watched, QEvent* Event)
{
    // The page filters its own events, and returning true keeps a handled key from being used a
    // second time.
    if (Watched == this && Event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(Event)->key()))
        return true;
    return QWidget::eventFilter(Watched, Event);
}

bool TT3dVideoFormClient::InFullScreen() const { return DisplayControl && DisplayControl->FullScreen; }

void TT3dVideoFormClient::SetFormStatus(int32_t Status)
{
    // The status is set before the repaint and the update of the controls, since pages may read it
    // there; PlayFrames also looks at it on each turn.
    FormStatus = Status;
    InvalidateDisplay();
    UpdateControls();
}

void TT3dVideoFormClient::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    DoControlAlignment();
}

void TT3dVideoFormClient::ProcessMessages()
{
    // An event handled here may lead to another call. The flag makes that inner call return at
    // once, so event handling does not nest.
    if (FProcessing)
        return;
    FProcessing = true;
    QCoreApplication::processEvents();
    FProcessing = false;
}

// Builds the display panel and the media bar as children of Parent but puts neither in Parent's
// layout; that is left to the page.
void TT3dVideoFormClient::CreateDisplayArea(QWidget* Parent)
{
    const auto tr = [](const char* Text) { return QString::fromStdString(TranslateText(Text)); };
    QStyle* st = style();
    pnDisplay = new QFrame(Parent);
    pnDisplay->setObjectName("pnDisplay");
    pnDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* displayLayout = new QVBoxLayout(pnDisplay);
    displayLayout->setContentsMargins(2, 2, 2, 2);
    DisplayControl = new TDisplayControl(pnDisplay);
    DisplayControl->setObjectName("DisplayControl");
    DisplayControl->Padding = polyra::vcVector2i(32, 48);
    displayLayout->addWidget(DisplayControl);
    clMedia = new QWidget(Parent);
    clMedia->setObjectName("clMedia");
    auto* media = new QHBoxLayout(clMedia);
    media->setContentsMargins(0, 0, 0, 0);
    auto* tlMedia = new QToolBar(clMedia);
    tlMedia->setObjectName("tlMedia");
    tlMedia->setIconSize(QSize(16, 16));
    tbMediaPlay = tlMedia->addAction(st->standardIcon(QStyle::SP_MediaPlay), tr("Αναπαραγωγή"));
    tbMediaStop = tlMedia->addAction(st->standardIcon(QStyle::SP_MediaStop), tr("Διακοπή"));
    tbMediaSlower = tlMedia->addAction(st->standardIcon(QStyle::SP_MediaSeekBackward), tr("Μείωση ταχύτητας"));
    tbMediaFaster = tlMedia->addAction(st->standardIcon(QStyle::SP_MediaSeekForward), tr("Αύξηση ταχύτητας"));
    media->addWidget(tlMedia);
    trMediaPosition = new QSlider(Qt::Horizontal, clMedia);
    trMediaPosition->setObjectName("trMediaPosition");
    trMediaPosition->setToolTip(tr("Δείκτης θέσης"));
    trMediaPosition->setTickPosition(QSlider::NoTicks);
    media->addWidget(trMediaPosition, 1);
    clMedia->setFixedHeight(30);
    connect(tbMediaSlower, &QAction::triggered, this, [this] {
        // The speed runs from 0 to 4. PlayFrames turns it into a factor of 2 to the power speed
        // minus 2, so 0 is a quarter, 2 is normal and 4 is four times as fast.
        VideoPlaySpeed = std::max(0, VideoPlaySpeed - 1);
        UpdateControls();
    });
    connect(tbMediaFaster, &QAction::triggered, this, [this] {
        VideoPlaySpeed = std::min(4, VideoPlaySpeed + 1);
        UpdateControls();
    });
    connect(trMediaPosition, &QSlider::valueChanged, this, [this] {
        // The signal also comes when the code moves the slider, so ResetPosition uses this flag to
        // set up a new video without repaints halfway.
        if (Initializing)
            return;
        InvalidateDisplay();
        UpdateControls();
    });
    DisplayControl->OnDblClick = [this](polyra::TPolyraControl*) {
        // Without a video there is nothing to enlarge, so the double click is ignored.
        if (!HasSource())
            return;
        if (InFullScreen())
            LeaveFullScreen();
        else
            EnterFullScreen();
    };
    DisplayControl->OnKeyDown = [this](polyra::TPolyraControl*, QKeyEvent* E) {
        // Only a key that was used is accepted.
        if (HandleKey(E->key()))
            E->accept();
    };
    installEventFilter(this);
}

void TT3dVideoFormClient::AddStatusPanels(std::initializer_list<int32_t> Widths)
{
    for (int32_t width : Widths) {
        auto* panel = new QLabel(sbStatusBar);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (width > 0)
            panel->setFixedWidth(width);
        // A width of 0 or less means a panel that takes the free room: {120, 0} gives one of 120
        // pixels and one that fills the rest.
        sbStatusBar->addWidget(panel, width > 0 ? 0 : 1);
        FPanels.push_back(panel);
    }
}

void TT3dVideoFormClient::SetPanelTexts(const std::vector<QString>& Texts)
{
    for (size_t i = 0; i < FPanels.size(); ++i) {
        // Panels beyond the given texts are cleared, so no old text stays behind; texts beyond the
        // panels are dropped.
        const QString text = i < Texts.size() ? Texts[i] : QString();
        FPanels[i]->setText(text.isEmpty() ? QString() : "  " + text);
    }
}

int32_t TT3dVideoFormClient::Position() const { return trMediaPosition ? trMediaPosition->value() : 0; }

// The text comes with the two leading spaces added by SetPanelTexts, and a panel number that does
// not exist throws.
QString TT3dVideoFormClient::PanelText(int32_t Panel) const { return FPanels.at(size_t(Panel))->text(); }

void TT3dVideoFormClient::ResetPosition(int32_t FrameCount)
{
    Initializing = true;
    // Frames count from 0, so 300 of them give 0 to 299. An empty video gives 0 to 0 and not a
    // negative end.
    trMediaPosition->setRange(0, std::max(0, FrameCount - 1));
    trMediaPosition->setValue(0);
    Initializing = false;
}

void TT3dVideoFormClient::UpdateMediaBar(bool CanPlay, bool Playing, bool CanStop)
{
    // The button shows what a click will do, so it carries the pause sign while the video plays.
    const QIcon icon = style()->standardIcon(Playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay);
    tbMediaPlay->setIcon(icon);
    tbMediaPlay->setToolTip(QString::fromStdString(TranslateText(Playing ? "Παύση" : "Αναπαραγωγή")));
    tbMediaPlay->setEnabled(CanPlay);
    tbMediaStop->setEnabled(CanStop);
    // These bounds match the limits of the two speed actions, so at 0 or 4 the button that would
    // have no effect is off.
    tbMediaSlower->setEnabled(CanPlay && VideoPlaySpeed > 0);
    tbMediaFaster->setEnabled(CanPlay && VideoPlaySpeed < 4);
}

QString TT3dVideoFormClient::VideoSizeText(const vcTVideoPlayer& Player)
{
    return QString::asprintf("%d x %d (%s) / %d fps", Player.Width, Player.Height,
                             AspectRatioName(Player.Width, Player.Height).c_str(), Player.Rate);
}

QString TT3dVideoFormClient::VideoPositionText(const vcTVideoPlayer& Player, int32_t Frame)
{
    const auto ms = [&](int64_t Frames) {
        // At 25 frames per second frame 75 lies at 3000 ms. A rate of 0 gives 0 and avoids the
        // division.
        return Player.Rate > 0 ? static_cast<int64_t>(std::nearbyint(Frames * 1000.0 / Player.Rate)) : 0;
    };
    // The frame is counted from 0 inside and from 1 on screen: the first of 100 reads (1 / 100).
    return QString::asprintf("%s / %s  (%d / %d)", FormatDurationHMS(ms(Frame)).c_str(),
                             FormatDurationHMS(ms(Player.FrameCount)).c_str(), Frame + 1, Player.FrameCount);
}

// Plays by the clock and not by counting frames: t is the time within the video, and the slider
// goes to the frame that belongs to it. When drawing is slow, frames are skipped and the speed is
// kept.
void TT3dVideoFormClient::PlayFrames(QSlider* Position, int32_t FrameCount, int32_t Rate, int32_t Playing,
                                     int32_t Paused, const std::function<bool()>& Valid)
{
    VideoAborted = false;
    // Without a rate no time can be turned into a frame; the abort flag has been cleared by then.
    if (Rate <= 0)
        return;
    const auto roundEven = [](double X) { return static_cast<int64_t>(std::nearbyint(X)); };
    // Playing starts from where the slider stands: frame 50 at 25 frames per second gives 2000 ms.
    int64_t t = roundEven(Position->value() * 1000.0 / Rate);
    QElapsedTimer clock;
    clock.start();
    int64_t tick = clock.elapsed();
    // Valid is asked again on every turn, before the slider is read, because the events handled
    // below can change the page's video. The loop ends on the last frame.
    while (Valid() && Position->value() < FrameCount - 1) {
        if (FormStatus == Playing) {
            // At 25 frames per second t = 1000 gives frame 25. The limit holds t on the last frame
            // when a slow turn carries it past the end.
            Position->setValue(static_cast<int32_t>(std::min<int64_t>(roundEven(t * double(Rate) / 1000), FrameCount - 1)));
            UpdateControls();
            ProcessMessages();
            if (QueryAbort())
                break;
            QThread::yieldCurrentThread();
            const int64_t now = clock.elapsed();
            // Only the real time since the last turn is added, scaled by the speed: at speed 3, 40
            // ms count as 80. A change of speed therefore acts from now on and causes no jump.
            t += roundEven(std::pow(2.0, VideoPlaySpeed - 2) * static_cast<double>(now - tick));
            tick = now;
        } else if (FormStatus == Paused) {
            ProcessMessages();
            if (QueryAbort())
                break;
            QThread::yieldCurrentThread();
            // While paused the time follows the slider, so playing resumes where the user has
            // moved it. Renewing the tick keeps the length of the pause out of the playing time.
            t = roundEven(Position->value() * 1000.0 / Rate);
            tick = clock.elapsed();
        } else {
            // Any other status, such as one set by the stop button, ends the loop.
            break;
        }
    }
}

namespace {

bool RunFileDialog(QWidget* Parent, bool Save, std::string& FileName, std::string& Folder,
                   const std::string& Filter, const std::string& DefaultExt)
{
    QFileDialog dialog(Parent);
    dialog.setDirectory(QString::fromStdString(Folder));
    dialog.setNameFilters(QtNameFilters(Filter));
    if (!FileName.empty())
        dialog.selectFile(QString::fromStdString(FileName));
    QString file;
    if (Save) {
        file = AskFileToWrite(dialog);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The suffix is passed on without its leading dot, so ".avs" becomes "avs"; a lone "." is
        // left as it is.
        dialog.setDefaultSuffix(QString::fromStdString(DefaultExt.size() > 1 && DefaultExt[0] == '.'
                                                           ? DefaultExt.substr(1)
                                                           : DefaultExt));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().front();
    }
    // An empty name stands for a cancelled dialog, and the caller's FileName and Folder keep their
    // values.
    if (file.isEmpty())
        return false;
    const std::filesystem::path chosen = file.toStdString();
    FileName = chosen.string();
    Folder = chosen.parent_path().string();
    return true;
}

// The files of a frame folder a recording into it writes that are there
// already: its frames (FrameNNN of every frame kind) and its header.
QStringList FrameFolderFiles(const std::string& Folder)
{
    QStringList extensions;
    // The extensions are taken from the function that names the frames, so this list follows its
    // naming. A format without a path adds nothing.
    for (int32_t format = 1; format <= 4; ++format)
        if (const std::filesystem::path p = FrameFilePath(Folder, 0, 0, format); !p.empty())
            extensions << QString::fromStdString(p.extension().string()).toLower();
    // The captured extension includes its dot, like those collected above. Only digits may follow
    // the word and only one extension may follow them, so "Frame12.old.bmp" is not counted.
    const QRegularExpression frame(QStringLiteral("^Frame[0-9]+(\\.[^.]+)$"), QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    // With the error code a folder that cannot be read ends the loop without an exception, and one
    // that does not exist gives an empty list.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(std::filesystem::u8path(Folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const QString name = QString::fromStdString(it->path().filename().string());
        const QRegularExpressionMatch m = frame.match(name);
        if ((m.hasMatch() && extensions.contains(m.captured(1).toLower())) ||
            name.compare(QStringLiteral("Header.txt"), Qt::CaseInsensitive) == 0)
            files << QString::fromStdString(it->path().string());
    }
    // A folder is read in no particular order, so sorting gives the caller a steady list.
    files.sort();
    return files;
}

bool RunFolderDialog(QWidget* Parent, const char* Title, std::string& Folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        Parent, QString::fromStdString(TranslateText(Title)), QString::fromStdString(Folder));
    if (chosen.isEmpty())
        return false;
    Folder = chosen.toStdString();
    return true;
}

}  // namespace

bool TT3dVideoFormClient::ExecuteOpenDialog(std::string& FileName, std::string& Folder, const std::string& Filter,
                                            const std::string& DefaultExt)
{
    return RunFileDialog(this, false, FileName, Folder, Filter, DefaultExt);
}

bool TT3dVideoFormClient::ExecuteSaveDialog(std::string& FileName, std::string& Folder, const std::string& Filter,
                                            const std::string& DefaultExt)
{
    return RunFileDialog(this, true, FileName, Folder, Filter, DefaultExt);
}

bool TT3dVideoFormClient::ExecuteOpenFolder(std::string& Folder)
{
    return RunFolderDialog(this, "Άνοιγμα φακέλου", Folder);
}

bool TT3dVideoFormClient::ExecuteSaveFolder(std::string& Folder)
{
    // Works on a copy, so that cancelling the dialog or refusing to replace files leaves the
    // caller's folder as it was.
    std::string chosen = Folder;
    // When ChooseSaveFolder is set it answers in place of the dialog; the check for existing
    // frames applies to both.
    if (!(ChooseSaveFolder ? ChooseSaveFolder(chosen) : RunFolderDialog(this, "Αποθήκευση φακέλου", chosen)))
        return false;
    // The frames of a recording there already are replaced only when asked.
    if (!MayWriteFiles(FrameFolderFiles(chosen)))
        return false;
    Folder = chosen;
    return true;
}

}  // namespace vialtro
