#include "app/screencasts_form.h"

#include "core/folders.h"
#include "core/translate.h"
#include "platform/system_open.h"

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
    for (unsigned char c : Name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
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
        const size_t comma = line.find(',');
        TScreencast item;
        item.Title = Trim(line.substr(0, comma));
        const std::string name = comma == std::string::npos ? std::string() : Trim(line.substr(comma + 1));
        if (IsBareVideoFileName(name))
            item.FileName = name;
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
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    FList = new QVBoxLayout(inner);
    FList->setSpacing(3);
    FList->addStretch();
    scroll->setWidget(inner);
    all->addWidget(scroll, 1);
    auto* bottom = new QGroupBox(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addStretch();
    auto* close = new QPushButton(Q(TranslateText("Κλείσιμο")), bottom);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottomLayout->addWidget(close);
    all->addWidget(bottom);
    resize(480, 360);
    OpenVideo = [](const std::string& path) { return platform::SystemOpen(path); };
    RefreshList();
}

void TScreencastsForm::RefreshList()
{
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
        const bool present = !FItems[a].FileName.empty() && fs::is_regular_file(Folder() / FItems[a].FileName, ec);
        if (present) {
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
        } else {
            label->setStyleSheet("color: silver;");
            label->setEnabled(false);
        }
        FList->insertWidget(static_cast<int>(a), label);
        Labels.push_back(label);
    }
}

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
        if (Event->type() == QEvent::Enter) {
            label->setStyleSheet("color: blue; text-decoration: underline;");
        } else if (Event->type() == QEvent::Leave) {
            label->setStyleSheet("");
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            LabelClick(label->property("tag").toInt());
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void ShowScreencasts(QWidget* Parent)
{
    TScreencastsForm form(Parent);
    form.exec();
}

}  // namespace vialtro
