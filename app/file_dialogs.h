#pragma once
// The file dialogs of the main window, behind a service that tests replace
// with scripted answers.
#include "core/file_filters.h"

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


}  // namespace vialtro
