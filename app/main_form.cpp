#include "app/main_form.h"

#include "app/window_bounds.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/thumbnail_cache.h"
#include "core/translate.h"
#include "document/backups.h"
#include "document/project.h"
#include "ui/form_translation.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace vialtro {

std::vector<TMainForm*> MainFormList;
std::vector<TProject*> ProjectList;

TMainForm::TMainForm()
{
    LogLine("Creating main form");
    setObjectName("MainForm");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1024, 720);
    // The stored window size and place against the screen's work area, and
    // maximised when it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const TWindowBounds b = RestoreWindowBounds(MainFormLeft, MainFormTop, MainFormWidth, MainFormHeight,
                                                    area.width(), area.height(), width(), height());
        setGeometry(area.left() + b.Left, area.top() + b.Top, b.Width, b.Height);
    }
    if (MainFormMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    MainFormList.push_back(this);
    UpdateCaption();
    // The window's texts in the language of the run, once its parts exist.
    TranslateForm(this);
    // The thumbnail cache is kept small; a file that cannot be deleted ends
    // the clean-up and is left for the next window.
    try {
        CleanupThumbnailCache(ThumbnailCacheFolder(), 5, 262144000);
    } catch (const std::exception& e) {
        LogLine(std::string("Thumbnail cache not cleaned: ") + e.what());
    }
    LogLine("Creating main form done");
}

TMainForm::~TMainForm()
{
    if (Project)
        ProjectList.erase(std::remove(ProjectList.begin(), ProjectList.end(), Project.get()), ProjectList.end());
    Project.reset();
    MainFormList.erase(std::remove(MainFormList.begin(), MainFormList.end(), this), MainFormList.end());
}

void TMainForm::CreateProject()
{
    Project = std::make_unique<TProject>();
    ProjectList.push_back(Project.get());
}

void TMainForm::FailLoad()
{
    ProjectList.erase(std::remove(ProjectList.begin(), ProjectList.end(), Project.get()), ProjectList.end());
    Project.reset();
}

void TMainForm::UpdateCaption()
{
    std::string caption = ProgramTitle;
    if (Project) {
        const std::string name =
            Project->FName.empty() ? "[" + TranslateText("Νέο έργο") + "]" : Project->FName.string();
        caption = name + " - " + ProgramTitle;
    }
    setWindowTitle(QString::fromStdString(caption));
}

namespace {

// The main window whose project has the file name, letter case ignored.
TMainForm* WindowOfFile(const std::filesystem::path& file)
{
    for (TMainForm* form : MainFormList)
        if (form->Project && SameTextIgnoringCase(form->Project->FName.string(), file.string()))
            return form;
    return nullptr;
}

void BringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace

TProject* TMainForm::FindFile(const std::filesystem::path& file)
{
    TMainForm* form = WindowOfFile(file);
    return form ? form->Project.get() : nullptr;
}

TMainForm* TMainForm::LoadFile(const std::filesystem::path& file)
{
    if (TMainForm* form = WindowOfFile(file)) {
        form->show();
        BringToFront(form);
        return form;
    }
    TMainForm* target = this;
    if (Project)
        target = new TMainForm();  // deletes itself when closed
    target->show();
    target->DoLoadFile(file);
    return target;
}

bool TMainForm::DoLoadFile(const std::filesystem::path& file)
{
    LogLine("Loading " + file.string());
    CreateProject();
    if (!Project->LoadFromFile(file)) {
        FailLoad();
        UpdateCaption();
        return false;
    }
    UpdateCaption();
    // The opened file also goes to the last-opened copy; a copy that cannot
    // be made is only logged.
    if (!CopyToLastOpened(file))
        LogLine("Last opened copy not made: " + file.string());
    LogLine("Loaded " + file.string());
    return true;
}

bool TMainForm::OpenRequestedFile(const std::filesystem::path& file)
{
    LogLine("Open request: " + file.string());
    BringToFront(this);
    // The request is answered at once; the load, which may ask the user
    // something, runs from the event loop afterwards.
    QMetaObject::invokeMethod(this, [this, file] { LoadFile(file); }, Qt::QueuedConnection);
    return true;
}

}  // namespace vialtro
