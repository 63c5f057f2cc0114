// The file dialog of a work window's command starts in the folder the
// command gives, else where the program's other file dialogs start: the
// project's folder, unless the user keeps the folder used last.
#include "ui/workwindow/test_work_form.h"

#include "core/program_settings.h"
#include "document/project.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <stdlib.h>

namespace vialtro {
namespace {

// The folder the dialog opened in; the dialog is closed as soon as it shows.
std::string OpeningFolder(TTestWorkForm& Form, bool Save, const std::string& Folder)
{
    std::string seen;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                seen = std::filesystem::path(d->directory().absolutePath().toStdString()).string();
                d->reject();
            }
    });
    EXPECT_EQ(Form.ChooseCommandFile(Save, "Text (*.txt)|*.txt", "txt", "test", Folder), "");
    return seen;
}

TEST(CommandFileDialog, FileAndFolderDialogsStartInTheProjectsFolderNotTheWorkingDirectory)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-dialog-XXXXXX").string();
    const std::filesystem::path root = std::filesystem::canonical(::mkdtemp(pattern.data()));
    std::filesystem::create_directories(root / "project");
    std::filesystem::create_directories(root / "given");
    const bool saved = RememberLastExportDir;
    RememberLastExportDir = false;
    TProject project;
    project.FName = root / "project" / "road.qzw";
    TTestWorkForm form;
    form.Project = &project;
    EXPECT_EQ(OpeningFolder(form, true, ""), (root / "project").string());
    EXPECT_EQ(OpeningFolder(form, false, ""), (root / "project").string());
    EXPECT_EQ(OpeningFolder(form, true, (root / "given").string()), (root / "given").string());
    // The folder of an export of several files starts there too.
    std::string seen;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                seen = d->directory().absolutePath().toStdString();
                d->reject();
            }
    });
    EXPECT_EQ(form.ChooseCommandFolder("test"), "");
    EXPECT_EQ(seen, (root / "project").string());
    form.Project = nullptr;
    RememberLastExportDir = saved;
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vialtro
