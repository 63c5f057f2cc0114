#pragma once
// The question for a file to write. The name it settles is the name the
// caller writes: a name typed without one of the filters' extensions gets
// the chosen filter's (its first pattern, in the filter's own case: "plan"
// or "road 1.2" under "PDF (*.pdf)" are plan.pdf and road 1.2.pdf), a name
// with the extension of another of the dialog's filters chooses that
// filter, and the question of writing over a file, or the word that a
// folder has that name, is about that final name. A filter of every file
// ("*", "*.*") keeps the name as typed.
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace vialtro {

// The extension a filter text names first, without the dot; empty for a
// filter of every file.
QString FilterExtension(const QString& Filter);

// Every extension a filter text names, in its order, without the dots.
QStringList FilterExtensions(const QString& Filter);

// The file a name typed under a save question writes. Filters are the
// dialog's filters; Chosen the one chosen, which becomes the filter whose
// extension the typed name has when that is another of Filters.
QString FileToWrite(const QString& Typed, const QStringList& Filters, QString& Chosen);

// The files of the open projects, which only their own Save writes; the
// program tells the question where to learn them. The way given before.
std::function<QStringList()> SetOpenProjectFiles(std::function<QStringList()> Files);

// The files a written file brings beside it (an OBJ's materials and
// textures, a terrain's triangles and breaklines), by the written file's
// final name.
using TCompanionFiles = std::function<QStringList(const QString& File)>;

// Whether Files may be written, each said when not: a folder of that name,
// an open project's own file (except Own, the project that is saving
// itself), a folder that is not there or cannot be written. Those that
// exist and are not in Asked (names whose question was answered already)
// are written over only after one question naming them all is answered
// Yes.
bool MayWriteFiles(const QStringList& Files, const QStringList& Asked = {}, const QString& Own = QString());

// Asks with a dialog the caller prepared (folder, filters, name, widgets of
// its own) until a name is settled, FileToWrite of what the user typed;
// empty when cancelled. The dialog's selected filter is the final name's.
// The name and its companions must pass MayWriteFiles (an existing file
// asked about unless the dialog has DontConfirmOverwrite); else the dialog
// shows again.
QString AskFileToWrite(QFileDialog& Dialog, const TCompanionFiles& Companions = {}, const QString& Own = QString());

QString AskFileToWrite(QWidget* Parent, const QString& Caption = QString(), const QString& Folder = QString(),
                        const QString& Filter = QString(), QString* SelectedFilter = nullptr,
                        QFileDialog::Options Options = {});

}  // namespace vialtro
