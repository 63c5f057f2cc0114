/*
 * Settles the name a save question writes and checks that it may be written. The dialog's raw name
 * goes through FileToWrite, which completes its extension and may switch the filter; the result
 * and its companions then go to MayWriteFiles. A refusal loops back to the dialog, so a name is
 * returned only after it has passed. The source of open project files is one program-wide
 * function, shared by all questions and asked afresh at each check.
 */
#include "engine/qt/save_file_dialog.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <string>
#include <utility>
#include <vector>

namespace vialtro {

QStringList FilterExtensions(const QString& Filter)
{
    // Only letters, digits and underscores after "*." count, so "Images (*.png *.jpg)" gives png
    // and jpg, while "*" and "*.*" give nothing.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9_]+))"));
    QStringList found;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(Filter); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

QString FilterExtension(const QString& Filter)
{
    const QStringList all = FilterExtensions(Filter);
    return all.isEmpty() ? QString() : all.front();
}

namespace {

bool IsOfFilter(const QString& Extension, const QString& Filter)
{
    return FilterExtensions(Filter).contains(Extension, Qt::CaseInsensitive);
}

}  // namespace

// Takes the typed name through three cases: its extension belongs to Chosen, it belongs to another
// filter, or neither. Only the second changes Chosen.
QString FileToWrite(const QString& Typed, const QStringList& Filters, QString& Chosen)
{
    if (Typed.isEmpty())
        return Typed;
    const QString name = QFileInfo(Typed).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts a hidden file's name, not an extension: ".plan" under a PDF
    // filter becomes ".plan.pdf".
    const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
    const QString own = FilterExtension(Chosen);
    if (!extension.isEmpty()) {
        // Chosen is tried before the others so that an extension shared by several filters doesn't
        // move the user's choice. For "road 1.2" the extension is "2", which a PDF filter lacks,
        // so the name falls through and gains ".pdf".
        if (IsOfFilter(extension, Chosen))
            return Typed;
        for (const QString& other : Filters)
            if (IsOfFilter(extension, other)) {
                Chosen = other;
                return Typed;
            }
    }
    if (own.isEmpty())
        return Typed;
    // "plan." is plan.pdf, as the desktop's dialogs drop a name's last dot.
    return (Typed.endsWith(u'.') ? Typed : Typed + u'.') + own;
}

namespace {

std::function<QStringList()>& OpenProjectFiles()
{
    static std::function<QStringList()> files;
    return files;
}

// A file's name for comparing: its links and dots resolved where it is.
QString SameFileKey(const QString& File)
{
    const QFileInfo info(File);
    // The canonical path is empty for a file that does not exist yet; the cleaned absolute path
    // stands in, with links left unresolved.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool FolderWritable(const QString& File)
{
    const QFileInfo folder(QFileInfo(File).absolutePath());
    return folder.isDir() && folder.isWritable();
}

}  // namespace

// Returns the function that was set before, so a caller can put it back later.
std::function<QStringList()> SetOpenProjectFiles(std::function<QStringList()> Files)
{
    return std::exchange(OpenProjectFiles(), std::move(Files));
}

// The first file that fails ends the check with its message. The question about replacing comes
// after the loop, so nobody is asked about overwriting when another file of the set is refused.
bool MayWriteFiles(const QStringList& Files, const QStringList& Asked, const QString& Own)
{
    QStringList projects;
    if (OpenProjectFiles())
        for (const QString& p : OpenProjectFiles()())
            if (!p.isEmpty())
                projects << SameFileKey(p);
    const QString own = Own.isEmpty() ? QString() : SameFileKey(Own);
    QStringList asked;
    for (const QString& a : Asked)
        asked << SameFileKey(a);
    QStringList replaced;
    for (const QString& file : Files) {
        const QFileInfo info(file);
        const QString key = SameFileKey(file);
        if (info.isDir()) {
            ShowMessageBox(QString::fromStdString(TranslateText("Το %1 είναι φάκελος.#13Επιλέξτε άλλο όνομα αρχείου."))
                               .arg(file)
                               .toStdString(),
                           TMsgKind::Error);
            return false;
        }
        if (key != own && projects.contains(key)) {
            ShowMessageBox(TranslateTextFmt("Το αρχείο %s είναι το αρχείο του ανοιχτού έργου· μόνο η Αποθήκευσή "
                                            "του το γράφει.#13Επιλέξτε άλλο όνομα αρχείου.",
                                            {file.toStdString()}),
                           TMsgKind::Error);
            return false;
        }
        if (!FolderWritable(file)) {
            ShowMessageBox(TranslateTextFmt("Ο φάκελος %s δεν υπάρχει ή δεν γράφεται.#13Επιλέξτε άλλο φάκελο.",
                                            {info.absolutePath().toStdString()}),
                           TMsgKind::Error);
            return false;
        }
        // Asked is matched by resolved key, so another spelling of an existing file's path still
        // counts as answered.
        if (info.exists() && !asked.contains(key) && !replaced.contains(file))
            replaced << file;
    }
    std::vector<std::string> names;
    for (const QString& file : replaced)
        names.push_back(file.toStdString());
    return MayReplaceFiles(names);
}

QString AskFileToWrite(QFileDialog& Dialog, const TCompanionFiles& Companions, const QString& Own)
{
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    // Read before the option is forced on below; afterwards the caller's wish could no longer be
    // told.
    const bool confirm = !Dialog.testOption(QFileDialog::DontConfirmOverwrite);
    // The dialog adds and asks nothing itself: it would ask about the name
    // typed, and its suffix would follow rules other than the final name's.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    Dialog.setDefaultSuffix(QString());
    for (;;) {
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return QString();
        // A local copy: a refused name leaves the dialog's own filter as the user set it.
        QString chosen = Dialog.selectedNameFilter();
        const QString file = FileToWrite(Dialog.selectedFiles().front(), Dialog.nameFilters(), chosen);
        QStringList files{file};
        if (Companions)
            files << Companions(file);
        // With confirmation off only the main file counts as answered; existing companions are
        // still asked about, as the user never typed their names.
        if (!MayWriteFiles(files, confirm ? QStringList() : QStringList{file}, Own))
            continue;
        if (chosen != Dialog.selectedNameFilter())
            Dialog.selectNameFilter(chosen);
        return file;
    }
}

QString AskFileToWrite(QWidget* Parent, const QString& Caption, const QString& Folder, const QString& Filter,
                        QString* SelectedFilter, QFileDialog::Options Options)
{
    QFileDialog dialog(Parent, Caption, Folder, Filter);
    // DontConfirmOverwrite given here is read back by the other overload and turns off the
    // question for the main file.
    dialog.setOptions(Options);
    if (SelectedFilter && !SelectedFilter->isEmpty())
        dialog.selectNameFilter(*SelectedFilter);
    const QString file = AskFileToWrite(dialog);
    // On cancel the caller's filter text stays unchanged.
    if (!file.isEmpty() && SelectedFilter)
        *SelectedFilter = dialog.selectedNameFilter();
    return file;
}

}  // namespace vialtro
