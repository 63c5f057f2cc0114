// The file dialog of a work window's command starts in the folder the
// command gives, else where the program's other file dialogs start: the
// project's folder, unless the user keeps the folder used last.
#include "ui/workwindow/test_work_form.h"

#include "core/program_settings.h"
#include "document/project.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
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

// Choosing "CSV files" in the save dialog of a command whose own extension
// is another and typing a name without one wrote the command's extension
// (a sections' lines export chosen as CSV came as "lines.ACS"): the name
// takes the extension of the type chosen, and the command's own for a type
// of any extension.
TEST(CommandFileDialog, ANameTypedWithoutExtensionTakesTheOneOfTheTypeChosen)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-dialog-XXXXXX").string();
    const std::filesystem::path root = std::filesystem::canonical(::mkdtemp(pattern.data()));
    TTestWorkForm form;
    const std::string filter = "Lines (*.acs)|*.acs|CSV files (*.csv)|*.csv|All files (*.*)|*.*";
    for (const auto& [type, written] : {std::pair{1, "lines.csv"}, std::pair{0, "lines.acs"}, std::pair{2, "lines.ACS"}}) {
        QTimer::singleShot(0, [&, type = type] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    // As the user does: the type from its list, then the name.
                    auto* types = d->findChild<QComboBox*>("fileTypeCombo");
                    ASSERT_NE(types, nullptr);
                    types->setCurrentIndex(type);
                    emit types->activated(type);
                    emit types->textActivated(types->currentText());
                    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(name, nullptr);
                    name->setText("lines");
                    QTest::keyClick(name, Qt::Key_Return);
                }
        });
        EXPECT_EQ(form.ChooseCommandFile(true, filter, "ACS", "test", root.string()), (root / written).string())
            << type;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vialtro
