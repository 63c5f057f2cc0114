#pragma once
// A main window: one per open project, or the first one without a project.
#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <vector>

namespace vialtro {

class TProject;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm();
    ~TMainForm() override;

    // The open project, or none.
    std::unique_ptr<TProject> Project;

    // An empty project for this window, which holds none.
    void CreateProject();
    // Drops the half-built project of a failed load.
    void FailLoad();
    // Opens a project file: the window that already shows it comes to the
    // front; otherwise this window, when it holds no project, or a new one
    // loads it. The window that shows the file (or tried to load it).
    TMainForm* LoadFile(const std::filesystem::path& file);
    // Loads a file into this window, which holds no project; false when the
    // load failed (the project has told the user why).
    bool DoLoadFile(const std::filesystem::path& file);
    // The caption: the project's file name (or "[Νέο έργο]"), " - " and the
    // program title; the program title alone without a project.
    void UpdateCaption();

    // A file handed over by another start of the program. Brings the window
    // to the front and opens the file once the request has been answered;
    // returns whether the request was taken.
    bool OpenRequestedFile(const std::filesystem::path& file);

    // The project of any main window whose file name equals the given one,
    // letter case ignored, the path not normalised.
    static TProject* FindFile(const std::filesystem::path& file);
    static bool IsFileLoaded(const std::filesystem::path& file) { return FindFile(file) != nullptr; }
};

// The open main windows, in creation order, and the open projects. The lists
// do not own them.
extern std::vector<TMainForm*> MainFormList;
extern std::vector<TProject*> ProjectList;

}  // namespace vialtro
