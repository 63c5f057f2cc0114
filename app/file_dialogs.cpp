#include "app/file_dialogs.h"

#include <QFileDialog>

namespace vialtro {

TFileDialogs QtFileDialogs()
{
    TFileDialogs d;
    d.Open = [](QWidget* parent, const TFileDialogRequest& r) -> std::optional<std::filesystem::path> {
        const QString file = QFileDialog::getOpenFileName(parent, QString::fromStdString(r.Title),
                                                          QString::fromStdString(r.InitialFolder.string()),
                                                          QString::fromStdString(QtFilterText(r.Filter)));
        if (file.isEmpty())
            return std::nullopt;
        return std::filesystem::path(file.toStdString());
    };
    d.Save = [](QWidget* parent, const TFileDialogRequest& r) -> std::optional<std::filesystem::path> {
        QFileDialog dialog(parent, QString::fromStdString(r.Title), QString::fromStdString(r.InitialFolder.string()),
                           QString::fromStdString(QtFilterText(r.Filter)));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromStdString(r.DefaultExtension));
        if (!r.FileName.empty())
            dialog.selectFile(QString::fromStdString(r.FileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return std::filesystem::path(dialog.selectedFiles().front().toStdString());
    };
    return d;
}

TFileDialogs& FileDialogs()
{
    static TFileDialogs dialogs = QtFileDialogs();
    return dialogs;
}

}  // namespace vialtro
