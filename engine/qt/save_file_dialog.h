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

// Asks with a dialog the caller prepared (folder, filters, name, widgets of
// its own) until a name is settled, FileToWrite of what the user typed;
// empty when cancelled. The dialog's selected filter is the final name's.
// Unless the dialog has DontConfirmOverwrite, a file of the final name is
// written over only after its question is answered Yes.
QString AskFileToWrite(QFileDialog& Dialog);

QString AskFileToWrite(QWidget* Parent, const QString& Caption = QString(), const QString& Folder = QString(),
                        const QString& Filter = QString(), QString* SelectedFilter = nullptr,
                        QFileDialog::Options Options = {});

}  // namespace vialtro
