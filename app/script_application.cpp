/*
 * Gives scripts their access to the running program by turning project operations into calls on
 * the main windows, while projects without a window are left to the base class. FormOf makes that
 * choice for a given project. Registration publishes one object to the script side and installs a
 * runner that carries work from other threads to the application's thread.
 */
#include "app/script_application.h"

#include "app/main_form.h"

#include "core/main_thread_call.h"
#include "document/project.h"
#include "script/bindings/vialtro_application.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>

namespace vialtro {

namespace {

// Compares addresses, not file names; null means that no main window holds the project.
TMainForm* FormOf(const TProject& project)
{
    for (TMainForm* form : MainFormList)
        if (form->Project.get() == &project)
            return form;
    return nullptr;
}

// The focus goes back to the window that had it once a main window has
// opened or made a project.
class TKeepActiveWindow {
public:
    // The QPointer turns null if the window is destroyed meanwhile, and is null from the start
    // when none of the program's windows was active; nothing is activated then.
    TKeepActiveWindow() : FActive(QApplication::activeWindow()) {}
    ~TKeepActiveWindow()
    {
        if (FActive)
            FActive->activateWindow();
    }
    TKeepActiveWindow(const TKeepActiveWindow&) = delete;
    TKeepActiveWindow& operator=(const TKeepActiveWindow&) = delete;

private:
    QPointer<QWidget> FActive;
};

// The main windows' projects first, then those made without a window,
// which the list owns.
class TProgramScriptApplication : public TVialtroProjectList {
public:
    // Rebuilt on every call into the same member, so a reference from an earlier call shows the
    // new content and iterators into it become invalid.
    const std::vector<TProject*>& Projects() override
    {
        FProjects = ProjectList;
        const std::vector<TProject*>& windowless = TVialtroProjectList::Projects();
        FProjects.insert(FProjects.end(), windowless.begin(), windowless.end());
        return FProjects;
    }
    bool HasWindow(const TProject& project) override { return FormOf(project) != nullptr; }
    TProject* NewWindowProject() override
    {
        // A new project window is made through an existing one, so without any main window the
        // result is null.
        if (MainFormList.empty())
            return nullptr;
        // Being a local, it gives the focus back on every return, also when no form came back.
        TKeepActiveWindow keep;
        TMainForm* form = MainFormList.front()->NewFileOriz();
        return form ? form->Project.get() : nullptr;
    }
    TProject* LoadWindowProject(const std::string& fileName) override
    {
        if (MainFormList.empty())
            return nullptr;
        TKeepActiveWindow keep;
        TMainForm* form = MainFormList.front()->LoadFile(fileName);
        return form ? form->Project.get() : nullptr;
    }
    bool CloseProject(TProject& project, bool confirm) override
    {
        // A windowed project is closed through its form, which gets the confirm flag.
        if (TMainForm* form = FormOf(project))
            return form->CloseFile(confirm);
        return TVialtroProjectList::CloseProject(project, confirm);
    }
    void ProjectRenamed(TProject& project) override
    {
        if (TMainForm* form = FormOf(project))
            form->UpdateCaption();
    }
    int32_t MainWindowCount() override { return static_cast<int32_t>(MainFormList.size()); }
    bool FirstWindowHasProject() override { return !MainFormList.empty() && MainFormList.front()->Project; }
    bool CloseApplication(bool confirm) override
    {
        return !MainFormList.empty() && MainFormList.front()->CloseApplication(confirm);
    }
    void ProcessMessages() override { QCoreApplication::processEvents(); }

private:
    std::vector<TProject*> FProjects;
};

std::unique_ptr<TProgramScriptApplication>& Registered()
{
    static std::unique_ptr<TProgramScriptApplication> registered;
    return registered;
}

}  // namespace

void RegisterScriptApplication()
{
    Registered() = std::make_unique<TProgramScriptApplication>();
    SetVialtroApplication(Registered().get());
    // A run thread hands its module calls to the main thread and waits.
    SetMainThreadRunner([](const std::function<void()>& work) {
        QCoreApplication* application = QCoreApplication::instance();
        // Work already on the application's thread runs directly, since a blocking queued call to
        // one's own thread would deadlock. From another thread the caller waits until the work is
        // done, so capturing it by reference is enough.
        if (application == nullptr || QThread::currentThread() == application->thread())
            work();
        else
            QMetaObject::invokeMethod(application, [&work] { work(); }, Qt::BlockingQueuedConnection);
    });
}

void UnregisterScriptApplication()
{
    // The runner and the published pointer are withdrawn before the object is destroyed, so the
    // script side is not left with a pointer to it.
    SetMainThreadRunner(nullptr);
    SetVialtroApplication(nullptr);
    Registered().reset();
}

}  // namespace vialtro
