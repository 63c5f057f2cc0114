#pragma once
// What the program modules of scripts need of the application: the open
// projects in the order they were made or opened, and the window-level
// services (a project in a main window, closing, processing pending
// messages). The main window registers its implementation at start-up;
// without one the plain list below serves (projects without windows only),
// and tests register their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TProject;

class IVialtroApplication {
public:
    virtual ~IVialtroApplication() = default;
    // The open projects: every main window's project, then the projects
    // scripts made without a window. Not owned by the caller.
    virtual const std::vector<TProject*>& Projects() = 0;
    // Takes a project made without a window into the open projects.
    virtual TProject* AdoptProject(std::unique_ptr<TProject> project) = 0;
    // Whether the project belongs to a main window.
    virtual bool HasWindow(const TProject& project) = 0;
    // A new plan project in the first main window (a new window when it
    // holds one); none when the program has no main window.
    virtual TProject* NewWindowProject() = 0;
    // A project file loaded in a main window; none when nothing was loaded.
    virtual TProject* LoadWindowProject(const std::string& fileName) = 0;
    // Closes a project: a window's through the window (with confirm the
    // user may cancel, false), one without a window is freed (true).
    virtual bool CloseProject(TProject& project, bool confirm) = 0;
    // The caption of the project's window follows its file name.
    virtual void ProjectRenamed(TProject& project) = 0;
    virtual int32_t MainWindowCount() = 0;
    // Whether the first main window shows a project.
    virtual bool FirstWindowHasProject() = 0;
    // Asks the only main window to close the program; false when refused.
    virtual bool CloseApplication(bool confirm) = 0;
    virtual void ProcessMessages() = 0;
};

// Projects without windows, owned by the list; no main window.
class TVialtroProjectList : public IVialtroApplication {
public:
    const std::vector<TProject*>& Projects() override { return FProjects; }
    TProject* AdoptProject(std::unique_ptr<TProject> project) override;
    bool HasWindow(const TProject&) override { return false; }
    TProject* NewWindowProject() override { return nullptr; }
    TProject* LoadWindowProject(const std::string&) override { return nullptr; }
    bool CloseProject(TProject& project, bool confirm) override;
    void ProjectRenamed(TProject&) override {}
    int32_t MainWindowCount() override { return 0; }
    bool FirstWindowHasProject() override { return false; }
    bool CloseApplication(bool) override { return false; }
    void ProcessMessages() override {}

    std::vector<std::unique_ptr<TProject>> Owned;

private:
    std::vector<TProject*> FProjects;
};

// The registered application (the plain list when none is registered).
IVialtroApplication& VialtroApplication();
// Returns the one registered before (none for the plain list).
IVialtroApplication* SetVialtroApplication(IVialtroApplication* application);

}  // namespace vialtro
