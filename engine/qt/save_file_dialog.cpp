#include "engine/qt/save_file_dialog.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace vialtro {

QString FilterExtension(const QString& Filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9_]+))"));
    const QRegularExpressionMatch m = pattern.match(Filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString AskFileToWrite(QWidget* Parent, const QString& Caption, const QString& Folder, const QString& Filter,
                        QString* SelectedFilter, QFileDialog::Options Options)
{
    QFileDialog dialog(Parent, Caption, Folder, Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(Options);
    if (SelectedFilter && !SelectedFilter->isEmpty())
        dialog.selectNameFilter(*SelectedFilter);
    const QStringList filters = dialog.nameFilters();
    dialog.setDefaultSuffix(FilterExtension(SelectedFilter && !SelectedFilter->isEmpty()
                                                ? *SelectedFilter
                                                : (filters.isEmpty() ? QString() : filters.front())));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(FilterExtension(chosen)); });
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        QString file = dialog.selectedFiles().front();
        // The dialog leaves the extension off a typed name that is also a
        // folder's beside the program's working folder: the name is the
        // dialog's folder's, so it gets its extension all the same, and the
        // question of a file written over that the dialog did not ask.
        const QString extension = FilterExtension(dialog.selectedNameFilter());
        if (!extension.isEmpty() && !QFileInfo(file).fileName().contains(u'.') && !QFileInfo(file).isDir()) {
            file += u'.' + extension;
            if (QFileInfo::exists(file) && !(Options & QFileDialog::DontConfirmOverwrite) &&
                ShowMessageBoxEx(TranslateTextFmt("Το αρχείο %s υπάρχει ήδη. Να αντικατασταθεί;", {file.toStdString()}),
                                 TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
                continue;
        }
        if (SelectedFilter)
            *SelectedFilter = dialog.selectedNameFilter();
        return file;
    }
}

}  // namespace vialtro
