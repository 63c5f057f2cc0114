#pragma once
// What the tests of the commands compare before and after a command: the
// blocks Save would write, and the OK a user gives a dialog.
#include "core/command_guard.h"
#include "document/project.h"
#include "ui/tests/dialog_watch.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vialtro::testing {

// The blocks in which two sets of saved data differ.
inline std::string ChangedBlocks(const std::map<std::string, std::string>& Before,
                                 const std::map<std::string, std::string>& After)
{
    std::string changed;
    for (const auto& [name, bytes] : After)
        if (!Before.count(name) || Before.at(name) != bytes)
            changed += " " + name;
    for (const auto& [name, bytes] : Before)
        if (!After.count(name))
            changed += " " + name + " (gone)";
    return changed;
}

// The blocks as Close compares them, each block's digest under its name
// and index: what Save would write, less the fields that record no data of
// the project (the works window's open tree nodes, a background update's
// cursor).
inline std::map<std::string, std::string> BlockDigests(TProject& Project)
{
    std::map<std::string, std::string> out;
    for (const TProject::TSavedBlock& b : Project.SavedBlocks())
        out[b.Name + " " + std::to_string(b.Index)] = std::string(b.Digest.begin(), b.Digest.end());
    return out;
}

// A dialog's OK: its button box's, or its button named so.
inline QAbstractButton* OkOf(QDialog& D)
{
    QAbstractButton* ok = nullptr;
    for (auto* box : D.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* b = box->button(QDialogButtonBox::Ok))
            ok = b;
    for (QPushButton* b : D.findChildren<QPushButton*>()) {
        const QString n = b->objectName().toLower();
        if (!ok && b->isVisible() && (n.startsWith("bnok") || n.startsWith("bok") || n.startsWith("btok") ||
                                      n.startsWith("btnok") || n.startsWith("ok")))
            ok = b;
    }
    return ok;
}

// The entry of that name in a work window, an enabled one when there are
// several (a menu's and a tool bar's); none when it has none.
inline QAction* EntryOf(QWidget& Work, const char* Name)
{
    QAction* entry = nullptr;
    for (QAction* a : Work.findChildren<QAction*>(Name))
        if (!entry || a->isEnabled())
            entry = a;
    return entry;
}

// The OK of every dialog the command opens, as the user accepts what it
// offers; a dialog without one is closed.
struct TAcceptDialogs {
    TEachDialogShown Accept{[](QDialog& d) {
        QAbstractButton* ok = OkOf(d);
        QPointer<QDialog> open(&d);
        if (ok && ok->isEnabled())
            ok->click();
        if (open && open->isVisible())
            open->reject();
    }};
};

// The names of the commands that go through the history guard while it
// lives, in order (each runs through the guard as before).
struct TCommandsSeen {
    std::vector<std::string> Names;
    TCommandGuard Kept = CommandGuard();
    TCommandsSeen()
    {
        CommandGuard() = [this](const std::string& Command, const TGuardedCommand& Run) {
            Names.push_back(Command);
            if (Kept)
                Kept(Command, Run);
            else
                Run();
        };
    }
    ~TCommandsSeen() { CommandGuard() = Kept; }
    TCommandsSeen(const TCommandsSeen&) = delete;
    TCommandsSeen& operator=(const TCommandsSeen&) = delete;
    // The name the guard gives a menu or tool bar entry.
    static std::string Of(const QAction& Entry)
    {
        return QString(Entry.text()).remove('&').toStdString() + " (" + Entry.objectName().toStdString() + ")";
    }
    bool Saw(const std::string& Name) const { return std::find(Names.begin(), Names.end(), Name) != Names.end(); }
};

}  // namespace vialtro::testing
