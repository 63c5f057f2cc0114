#pragma once
// A user at the save questions of a route, through the real dialog: each
// time a file dialog shows, the next name is typed (its filter chosen first
// when given) and Save pressed; past the last name the dialog is
// cancelled. The program's message boxes meanwhile are seen (their texts
// kept) and answered with the next reply (Yes, No...; OK past the last).
#include "core/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

struct TTypedName {
    TTypedName(QString Typed, QString Chosen = QString(), QString Otherwise = QString())
        : Name(std::move(Typed)), Filter(std::move(Chosen)), Fallback(std::move(Otherwise))
    {
    }
    QString Name;
    // The filter chosen in the dialog; empty: the one it shows; AllFiles:
    // the dialog's filter of every file, when it has one, else Fallback.
    QString Filter;
    QString Fallback;
    static inline const QString AllFiles = QStringLiteral("<all files>");
};

class TSaveQuestionAnswers {
public:
    std::vector<TTypedName> Names;
    std::vector<int> Replies;
    std::vector<std::string> Said;  // the message boxes' texts, in turn
    int Shown = 0;                  // the times a file dialog showed
    bool ChoseAllFiles = false;     // a filter of every file was there to choose

    TSaveQuestionAnswers(std::vector<TTypedName> Typed, std::vector<int> Answers)
        : Names(std::move(Typed)), Replies(std::move(Answers))
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Said.push_back(r.Text);
            return Replied < Replies.size() ? Replies[Replied++] : int(mrOk);
        });
        QObject::connect(&Timer, &QTimer::timeout, [this] { Answer(); });
        Timer.start(5);
    }
    ~TSaveQuestionAnswers()
    {
        Timer.stop();
        SetMessageBoxHandler(Saved);
    }
    TSaveQuestionAnswers(const TSaveQuestionAnswers&) = delete;
    TSaveQuestionAnswers& operator=(const TSaveQuestionAnswers&) = delete;

    // The message boxes' texts joined, for a failure's words.
    std::string SaidText() const
    {
        std::string all;
        for (const std::string& s : Said)
            all += "[" + s + "]";
        return all;
    }

private:
    void Answer()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const size_t at = size_t(Shown++);
        if (at >= Names.size()) {
            dialog->reject();
            return;
        }
        QString filter = Names[at].Filter;
        if (filter == TTypedName::AllFiles) {
            filter.clear();
            for (const QString& f : dialog->nameFilters())
                if (f.endsWith(QStringLiteral("(*)")) || f.endsWith(QStringLiteral("(*.*)")))
                    filter = f;
            ChoseAllFiles = ChoseAllFiles || !filter.isEmpty();
            if (filter.isEmpty())
                filter = Names[at].Fallback;
        }
        if (!filter.isEmpty()) {
            dialog->selectNameFilter(filter);
            // What a user's choice in the filter box tells the dialog.
            emit dialog->filterSelected(filter);
        }
        // Typed into the name box, as a user does (selectFile leaves the box
        // of a dialog shown again with the name typed before); a name in a
        // folder that is not there is typed from the nearest that is.
        const QFileInfo typed(Names[at].Name);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (edit) {
            QString folder = typed.absolutePath(), name = typed.fileName();
            while (typed.isAbsolute() && !QFileInfo(folder).isDir() && folder.contains(u'/')) {
                name = folder.mid(folder.lastIndexOf(u'/') + 1) + u'/' + name;
                folder = folder.left(folder.lastIndexOf(u'/'));
            }
            if (typed.isAbsolute())
                dialog->setDirectory(folder);
            edit->setText(typed.isAbsolute() ? name : Names[at].Name);
        } else {
            dialog->selectFile(Names[at].Name);
        }
        static_cast<QDialog*>(dialog)->accept();
    }

    QTimer Timer;
    TMessageBoxHandler Saved;
    size_t Replied = 0;
};

}  // namespace vialtro::testing
