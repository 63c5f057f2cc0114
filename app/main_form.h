#pragma once
// A main window: one per open project, or the first one without a project.
#include <QMainWindow>

#include <filesystem>
#include <vector>

namespace vialtro {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm();
    ~TMainForm() override;

    // A file handed over by another start of the program. Brings the window
    // to the front; returns whether the request was taken.
    bool OpenRequestedFile(const std::filesystem::path& file);
};

// The open main windows, in creation order. The list does not own them.
extern std::vector<TMainForm*> MainFormList;

}  // namespace vialtro
