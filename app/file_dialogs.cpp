#include "app/file_dialogs.h"

#include <QFileDialog>

namespace vialtro {

std::string QtFilterText(const std::string& filter)
{
    std::string out;
    size_t pos = 0;
    while (pos < filter.size()) {
        size_t bar = filter.find('|', pos);
        if (bar == std::string::npos)
            break;
        std::string name = filter.substr(pos, bar - pos);
        size_t end = filter.find('|', bar + 1);
        std::string masks = filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        for (char& c : masks)
            if (c == ';')
                c = ' ';
        if (!out.empty())
            out += ";;";
        // A description that shows its masks gets them in Qt's form.
        if (const size_t open = name.rfind(" ("); open != std::string::npos && !name.empty() && name.back() == ')')
            name.resize(open);
        out += name + " (" + masks + ")";
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return out;
}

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
