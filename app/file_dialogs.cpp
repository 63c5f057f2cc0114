/*
 * Asks the user for a file to open or save through a replaceable pair of functions.
 * SelectFileDialog fills a request, picks the function from FileDialogs() and writes the answer
 * back only when there is one. The Qt versions turn the request into a QFileDialog and report an
 * empty name as a cancelled dialog.
 */
#include "app/file_dialogs.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/save_file_dialog.h"

#include <QFileDialog>

namespace vialtro {

TFileDialogs QtFileDialogs()
{
    TFileDialogs d;
    d.Open = [](QWidget* parent, const TFileDialogRequest& r) -> std::optional<std::filesystem::path> {
        const QString file = QFileDialog::getOpenFileName(parent, QString::fromStdString(r.Title),
                                                          QString::fromStdString(r.InitialFolder.string()),
                                                          QString::fromStdString(QtFilterText(r.Filter)), nullptr,
                                                          QFileDialog::Options(static_cast<int>(r.Options)));
        if (file.isEmpty())
            return std::nullopt;
        return std::filesystem::path(file.toStdString());
    };
    d.Save = [](QWidget* parent, const TFileDialogRequest& r) -> std::optional<std::filesystem::path> {
        // A dialog object is needed here, not the static call used for opening, because
        // AskFileToWrite runs on the dialog and settles the final name.
        QFileDialog dialog(parent, QString::fromStdString(r.Title), QString::fromStdString(r.InitialFolder.string()),
                           QString::fromStdString(QtFilterText(r.Filter)));
        dialog.setOptions(dialog.options() | QFileDialog::Options(static_cast<int>(r.Options)));
        if (!r.FileName.empty())
            dialog.selectFile(QString::fromStdString(r.FileName));
        // The name the question settles (the filter's extension added) and
        // asked about is the one returned.
        const QString file = AskFileToWrite(dialog, {}, QString::fromStdString(r.OwnProject.string()));
        if (file.isEmpty())
            return std::nullopt;
        return std::filesystem::path(file.toStdString());
    };
    return d;
}

bool SelectFileDialog(std::string& FileName, const std::string& Filter, const std::string& DefaultExtension,
                      const std::string& Title, const std::string& InitialFolder, bool Save, uint32_t Options,
                      const TProject* Project, QWidget* Parent)
{
    // OwnProject stays empty, so a caller of this function never gets the exception made for a
    // project writing its own file.
    TFileDialogRequest r;
    r.Title = Title;
    r.Filter = Filter.empty() ? TranslateText("Όλα τα αρχεία") + " (*.*)|*.*" : Filter;
    r.DefaultExtension = DefaultExtension;
    r.FileName = FileName;
    r.Options = Options;
    // When neither branch applies the folder stays empty and the choice is left to the dialog.
    if (!InitialFolder.empty())
        r.InitialFolder = InitialFolder;
    else if (!RememberLastExportDir && Project && !Project->FName.empty())
        r.InitialFolder = Project->FName.parent_path();
    const auto& ask = Save ? FileDialogs().Save : FileDialogs().Open;
    // A service without a function counts as a cancelled dialog; calling an empty std::function
    // would throw.
    if (!ask)
        return false;
    const std::optional<std::filesystem::path> chosen = ask(Parent, r);
    if (!chosen)
        return false;
    FileName = chosen->string();
    return true;
}

TFileDialogs& FileDialogs()
{
    // Built on the first call and shared from then on, so a function replaced through the returned
    // reference serves later calls too.
    static TFileDialogs dialogs = QtFileDialogs();
    return dialogs;
}

}  // namespace vialtro
