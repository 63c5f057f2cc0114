#pragma once
// The file dialogs of the main window, behind a service that tests replace
// with scripted answers.
#include "core/file_filters.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vialtro {

struct TFileDialogRequest {
    std::string Title;
    std::string Filter;                  // the program's filter text ("Name|*.ext|...")
    std::filesystem::path InitialFolder;
    std::string FileName;                // preset name (save)
    std::string DefaultExtension;        // without the dot (save)
    uint32_t Options = 0;                // QFileDialog::Option bits added to the dialog's
    std::filesystem::path OwnProject;    // the project saving itself, which may write its own file
};

struct TFileDialogs {
    // The chosen file, nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const TFileDialogRequest&)> Open;
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const TFileDialogRequest&)> Save;
};

// The dialogs in use: Qt's, unless replaced.
TFileDialogs& FileDialogs();
// Qt's own dialogs.
TFileDialogs QtFileDialogs();

class TProject;

// The open (or, with Save, the save) dialog of FileDialogs() with its title,
// default extension, filter ("All files (*.*)|*.*" when empty) and option
// bits, starting with FileName in InitialFolder, or without one in the
// folder of the project's file (the folder used last when the program
// remembers it or there is no project file). True when confirmed, FileName
// then the chosen file; otherwise FileName stays.
bool SelectFileDialog(std::string& FileName, const std::string& Filter, const std::string& DefaultExtension,
                      const std::string& Title, const std::string& InitialFolder, bool Save, uint32_t Options,
                      const TProject* Project, QWidget* Parent = nullptr);


}  // namespace vialtro
