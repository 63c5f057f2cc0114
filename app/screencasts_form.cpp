/*
 * Shows one label for each line of the local list file and turns a click into playing or
 * downloading that video. RefreshList builds FItems and Labels in step; the label's "tag" property
 * holds the common index and "present" tells eventFilter which action to take. A download runs
 * inside DownloadClick, whose progress callback processes events, so other handlers can run before
 * it returns. The Downloading flag keeps them from starting a second transfer or closing the
 * window.
 */
#include "app/screencasts_form.h"

#include "core/folders.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "online/get_inet_file.h"
#include "online/version_check.h"
#include "core/outside_programs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Strips spaces, tabs, CR and LF at both ends; a text of blanks alone becomes empty.
std::string Trim(std::string s)
{
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

}  // namespace

bool IsBareVideoFileName(const std::string& Name)
{
    if (Name.empty() || Name == "." || Name == ".." || Name.front() == '-' || Name.size() > 255)
        return false;
    // The bytes are read as unsigned, since a UTF-8 byte such as 0xCE could otherwise be negative
    // and count as a control character. Without separators or a colon the name stays directly
    // inside the folder it is joined to.
    for (unsigned char c : Name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    // Only the last extension counts, in any case: "Intro.MP4" passes, "Intro.mp4.exe" does not,
    // and ".mp4" alone has no extension and is refused.
    std::string ext = fs::path(Name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* video : {".mp4", ".m4v", ".avi", ".wmv", ".mkv", ".webm", ".mov", ".ogv", ".mpg", ".mpeg", ".flv"})
        if (ext == video)
            return true;
    return false;
}

std::vector<TScreencast> ParseScreencastList(const std::string& Text)
{
    std::vector<TScreencast> items;
    std::istringstream in(Text);
    std::string line;
    while (std::getline(in, line)) {
        // The first comma divides the line, so a file name may hold commas but a title may not:
        // "Intro, part 2, a.mp4" gives the title "Intro" and the file "part 2, a.mp4". Without a
        // comma the whole line is the title.
        const size_t comma = line.find(',');
        TScreencast item;
        item.Title = Trim(line.substr(0, comma));
        const std::string name = comma == std::string::npos ? std::string() : Trim(line.substr(comma + 1));
        if (IsBareVideoFileName(name))
            item.FileName = name;
        // A line with a refused name, or an empty one, still gives an item, so item indexes follow
        // the lines of the file.
        items.push_back(std::move(item));
    }
    return items;
}

fs::path TScreencastsForm::Folder() { return DocumentationFolder / "Screencasts"; }

TScreencastsForm::TScreencastsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("ScreencastsForm");
    setWindowTitle(Q(TranslateText("Εκπαιδευτικά video")));
    auto* all = new QVBoxLayout(this);
    auto* top = new QGroupBox(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->addWidget(new QLabel(Q(TranslateText("Επιλέξτε το video που θέλετε να δείτε:")), top));
    all->addWidget(top);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ScrollBox1");
    ScrollBox1 = scroll;
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    FList = new QVBoxLayout(inner);
    FList->setSpacing(3);
    // The stretch stays last and pushes the labels to the top; RefreshList inserts them in front
    // of it.
    FList->addStretch();
    scroll->setWidget(inner);
    all->addWidget(scroll, 1);
    auto* bottom = new QGroupBox(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    btnUpdate = new QPushButton(Q(TranslateText("Ενημέρωση από το Internet")), bottom);
    btnUpdate->setObjectName("btnUpdate");
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
    bottomLayout->addWidget(btnUpdate);
    ProgressBar1 = new QProgressBar(bottom);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    bottomLayout->addWidget(ProgressBar1, 1);
    btnClose = new QPushButton(Q(TranslateText("Κλείσιμο")), bottom);
    btnClose->setObjectName("btnClose");
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    bottomLayout->addWidget(btnClose);
    all->addWidget(bottom);
    resize(480, 360);
    OpenVideo = [](const std::string& path) { return OpenWithSystem(path); };
    RefreshList();
}

void TScreencastsForm::RefreshList()
{
    // Deleting a label also takes it out of the layout, leaving only the stretch, so the insertion
    // below can count from 0 again. Label pointers taken before this call are invalid after it.
    for (QLabel* l : Labels)
        delete l;
    Labels.clear();
    FItems.clear();
    std::ifstream in(Folder() / "Screencasts.cfg", std::ios::binary);
    if (in) {
        std::stringstream text;
        // A list file is a few lines; more than 1 MB is no list of ours.
        std::string buffer(1 << 20, '\0');
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.resize(static_cast<size_t>(in.gcount()));
        FItems = ParseScreencastList(buffer);
    }
    for (size_t a = 0; a < FItems.size(); ++a) {
        auto* label = new QLabel(Q(FItems[a].Title));
        label->setObjectName(QString("lbl%1").arg(a));
        label->setProperty("tag", static_cast<int>(a));
        std::error_code ec;
        // A check that fails counts as a missing file, and the label then offers the download.
        const bool present = !FItems[a].FileName.empty() && fs::is_regular_file(Folder() / FItems[a].FileName, ec);
        // A plain QLabel has no clicked signal, so the form watches the label's events itself.
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
        label->setProperty("present", present);
        if (!present && !FItems[a].FileName.empty()) {
            label->setStyleSheet("color: silver;");
            label->setText(Q(FItems[a].Title + " (" + TranslateText("λήψη από το Internet") + ")"));
        } else if (!present) {
            // A line naming no acceptable file offers nothing.
            label->setStyleSheet("color: silver;");
            label->setEnabled(false);
        }
        // The layout makes the scrolled widget the label's parent, which then owns it.
        FList->insertWidget(static_cast<int>(a), label);
        Labels.push_back(label);
    }
}

// Looks for the file again, because it may have gone since the list was drawn; then nothing opens.
void TScreencastsForm::LabelClick(int Index)
{
    if (Index < 0 || static_cast<size_t>(Index) >= FItems.size() || FItems[Index].FileName.empty())
        return;
    const fs::path file = Folder() / FItems[Index].FileName;
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && OpenVideo)
        OpenVideo(file.string());
}

bool TScreencastsForm::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* label = qobject_cast<QLabel*>(Watched);
    if (label) {
        const bool present = label->property("present").toBool();
        if (Event->type() == QEvent::Enter && label->isEnabled()) {
            if (present)
                label->setStyleSheet("color: blue; text-decoration: underline;");
        } else if (Event->type() == QEvent::Leave) {
            // Only labels of present videos change their style, so the silver of a missing one
            // survives the mouse passing over it.
            if (present)
                label->setStyleSheet("");
        } else if (Event->type() == QEvent::MouseButtonRelease && label->isEnabled()) {
            const int index = label->property("tag").toInt();
            if (present)
                LabelClick(index);
            else
                DownloadClick(index);
            // After a successful download RefreshList has already deleted this label, so the event
            // must end here: passing it on would deliver it to a destroyed object. For the same
            // reason label is not used after DownloadClick.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

std::string TScreencastsForm::ListAddress()
{
    return VersionCheckServer + "/download/Screencasts/" + CurrentLanguage + "/Screencasts.cfg";
}

std::string TScreencastsForm::VideoAddress(const std::string& FileName)
{
    return VersionCheckServer + "/download/Screencasts/" + CurrentLanguage + "/" + FileName;
}

void TScreencastsForm::btnUpdateClick()
{
    if (Downloading ||
        ShowMessageBoxEx(TranslateText("Θέλετε να γίνει ενημέρωση της λίστας από το Internet;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    TGetInetFile download;
    download.DoBackup = true;
    // The same 1 MiB that RefreshList reads at most, so a list within this limit is read whole.
    download.MaxBytes = 1 << 20;
    if (download.DownloadToFile(ListAddress(), Folder() / "Screencasts.cfg") != 0) {
        ShowMessageBox(TranslateText("Δεν είναι δυνατή η σύνδεση στη διεύθυνση") + " " + std::string(MakerWebSite),
                       TMsgKind::Error);
        return;
    }
    ShowMessageBox(TranslateText("Η λίστα ενημερώθηκε."), TMsgKind::Information);
    RefreshList();
}

void TScreencastsForm::DownloadClick(int Index)
{
    if (Downloading || Index < 0 || static_cast<size_t>(Index) >= FItems.size() || FItems[Index].FileName.empty())
        return;
    if (ShowMessageBoxEx(TranslateTextFmt("Θέλετε να κατεβάσετε το video από το site %s;", {std::string(MakerWebSite)}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    Downloading = true;
    // The progress callback processes events, so the list and the update button are locked; a
    // refresh in between would delete the label that the callback writes to. The close button
    // stays usable as the cancel button.
    ScrollBox1->setEnabled(false);
    btnUpdate->setEnabled(false);
    const QString closeCaption = btnClose->text();
    btnClose->setText(Q(TranslateText("Ακύρωση")));
    QLabel* label = Labels[static_cast<size_t>(Index)];
    const QString caption = label->text();
    auto download = std::make_unique<TGetInetFile>();
    // Lets btnCloseClick reach the running transfer; the unique_ptr remains the owner.
    GetInetFile = download.get();
    download->DoBackup = true;
    // 2 GiB, or 2147483648 bytes; the value is widened before the shift because a signed 32-bit
    // integer cannot hold it.
    download->MaxBytes = int64_t(2) << 30;
    // Captures locals by reference, which holds because the download object is destroyed before
    // they go out of scope.
    download->OnProgress = [&](int64_t received, int64_t total) {
        // A total of 0 or less shows 0 and avoids the division; 50 of 200 bytes shows 25, and the
        // bar never goes above 100.
        ProgressBar1->setValue(total > 0 ? static_cast<int>(std::min<int64_t>(100, received * 100 / total)) : 0);
        label->setText(caption + QString(" %1 / %2").arg(received).arg(total));
        // The window stays responsive, and its cancel button works.
        QApplication::processEvents();
    };
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    const int32_t result = download->DownloadToFile(VideoAddress(FItems[Index].FileName), Folder() / FItems[Index].FileName);
    // The controls are restored whatever the result, before any message box opens.
    ScrollBox1->setEnabled(true);
    btnUpdate->setEnabled(true);
    btnClose->setText(closeCaption);
    Downloading = false;
    // Cleared before the object is destroyed, so the close button never finds a dangling pointer.
    GetInetFile = nullptr;
    download.reset();
    ProgressBar1->setValue(0);
    label->setText(caption);
    switch (result) {
    case 0:
        ShowMessageBox(TranslateText("Η λήψη του αρχείου έγινε με επιτυχία."), TMsgKind::Information);
        // Rebuilds the list so that the new file's label becomes playable. This must come after
        // the last use of label above.
        RefreshList();
        break;
    case 1:
        ShowMessageBox(TranslateText("Δεν είναι δυνατή η σύνδεση στη διεύθυνση") + " " + std::string(MakerWebSite),
                       TMsgKind::Error);
        break;
    case 2: ShowMessageBox(TranslateText("Δεν βρέθηκε το αρχείο."), TMsgKind::Error); break;
    default: ShowMessageBox(TranslateText("Η λήψη ακυρώθηκε από το χρήστη."), TMsgKind::Information); break;
    }
}

void TScreencastsForm::btnCloseClick()
{
    if (Downloading) {
        // Runs from within the progress callback's event processing. The window stays open, and
        // DownloadClick restores the controls once DownloadToFile has returned.
        if (GetInetFile)
            GetInetFile->Cancel();
        return;
    }
    QDialog::reject();
}

void TScreencastsForm::reject()
{
    // Esc and the window's close button: not while a download runs.
    if (!Downloading)
        QDialog::reject();
}

void TScreencastsForm::closeEvent(QCloseEvent* Event)
{
    // The form must outlive DownloadClick, which is still running further down the stack and will
    // use its widgets.
    if (Downloading)
        Event->ignore();
    else
        QDialog::closeEvent(Event);
}

void ShowScreencasts(QWidget* Parent)
{
    // A new form each time, so the list file is read afresh at each opening.
    TScreencastsForm form(Parent);
    form.exec();
}

}  // namespace vialtro
