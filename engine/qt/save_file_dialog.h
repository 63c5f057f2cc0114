#pragma once
// The question for a file to write. As QFileDialog::getSaveFileName, but a
// name typed without an extension gets the one of the chosen filter (the
// first pattern of the filter, "*.pdf" gives "pdf"; none for "*" or "*.*"),
// as the desktop's own save dialogs do: "plan" typed under "PDF (*.pdf)"
// writes plan.pdf, not a file called plan.
#include <QFileDialog>
#include <QString>

namespace vialtro {

// The extension a filter text names first, without the dot; empty for a
// filter of every file.
QString FilterExtension(const QString& Filter);

QString AskFileToWrite(QWidget* Parent, const QString& Caption = QString(), const QString& Folder = QString(),
                        const QString& Filter = QString(), QString* SelectedFilter = nullptr,
                        QFileDialog::Options Options = {});

}  // namespace vialtro
