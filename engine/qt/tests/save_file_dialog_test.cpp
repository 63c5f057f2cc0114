// The question for a file to write gives a name typed without an extension
// the extension of the filter chosen; Qt's own dialog wrote "profile" typed
// under "PDF (*.pdf)" as a file called profile.
#include "engine/qt/save_file_dialog.h"

#include "core/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vialtro {
namespace {

struct TTyped {
    const char* Name;
    QString Filter;
    QString Chosen;  // the filter picked in the dialog; empty: the first
    QString Typed;
    QString Written;
};

TEST(SaveFileDialog, ANameTypedWithoutExtensionGetsTheChosenFiltersOne)
{
    QTemporaryDir folder, working;
    ASSERT_TRUE(folder.isValid() && working.isValid());
    ASSERT_TRUE(QDir(working.path()).mkdir("working-folder-child") && QDir(working.path()).mkdir("profile"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const QString excel = "Excel (*.xls *.xlsx)", csv = "CSV (*.csv)";
    const TTyped cases[] = {
        {"Pdf", "PDF (*.pdf)", {}, "profile", "profile.pdf"},
        {"PdfTypedWithItsExtension", "PDF (*.pdf)", {}, "profile.pdf", "profile.pdf"},
        {"PdfTypedInCapitals", "PDF (*.pdf)", {}, "PROFILE.PDF", "PROFILE.PDF"},
        {"FirstOfTwoPatterns", excel + ";;" + csv, {}, "table", "table.xls"},
        {"SecondFilterChosen", excel + ";;" + csv, csv, "table", "table.csv"},
        {"AnyFile", "All files (*.*)", {}, "notes", "notes"},
        {"NoFilter", {}, {}, "notes", "notes"},
        // A dot names an extension, as in the desktop's dialogs.
        {"NameWithADot", "DXF (*.dxf)", {}, "road 1.2", "road 1.2"},
        // A name that is a folder's beside the working folder (the dialog
        // took it for that folder and added nothing).
        {"NameOfAFolderInTheWorkingFolder", "PDF (*.pdf)", {}, "working-folder-child", "working-folder-child.pdf"},
    };
    for (const TTyped& c : cases) {
        SCOPED_TRACE(c.Name);
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answered = true;
            if (!c.Chosen.isEmpty()) {
                dialog->selectNameFilter(c.Chosen);
                // What a user's choice in the filter box tells the dialog.
                emit dialog->filterSelected(c.Chosen);
            }
            dialog->selectFile(c.Typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        QString selected;
        const QString file = AskFileToWrite(nullptr, "Write", folder.path(), c.Filter, &selected,
                                            QFileDialog::DontUseNativeDialog);
        ASSERT_TRUE(answered);
        EXPECT_EQ(QDir(folder.path()).relativeFilePath(file), c.Written);
        if (!c.Chosen.isEmpty()) {
            EXPECT_EQ(selected, c.Chosen);
        }
    }
    QDir::setCurrent(before);
}

// A file of the name with its extension is there already: the question of
// writing over it, and a No asks for another name.
TEST(SaveFileDialog, AnExtensionAddedToANameAsksBeforeWritingOverItsFile)
{
    QTemporaryDir folder, working;
    ASSERT_TRUE(folder.isValid() && working.isValid());
    ASSERT_TRUE(QDir(working.path()).mkdir("plan"));
    QFile old(folder.filePath("plan.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    int asked = 0, named = 0;
    // The question is answered No, then Yes; each name is typed again.
    const TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& r) {
        ++asked;
        EXPECT_NE(r.Text.find("plan.pdf"), std::string::npos) << r.Text;
        return asked == 1 ? int(mrNo) : int(mrYes);
    });
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++named;
        if (named < 2)
            QTimer::singleShot(0, answer);
        dialog->selectFile("plan");
        static_cast<QDialog*>(dialog)->accept();
    };
    QTimer::singleShot(0, answer);
    const QString file = AskFileToWrite(nullptr, "Write", folder.path(), "PDF (*.pdf)", nullptr,
                                        QFileDialog::DontUseNativeDialog);
    QDir::setCurrent(before);
    SetMessageBoxHandler(saved);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(named, 2);
    EXPECT_EQ(QDir(folder.path()).relativeFilePath(file), "plan.pdf");
}

TEST(SaveFileDialog, ACancelGivesNoName)
{
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_TRUE(AskFileToWrite(nullptr, "Write", QDir::tempPath(), "PDF (*.pdf)").isEmpty());
}

TEST(SaveFileDialog, TheExtensionIsTheFiltersFirstPattern)
{
    EXPECT_EQ(FilterExtension("PDF (*.pdf)"), "pdf");
    EXPECT_EQ(FilterExtension("Excel (*.xls *.xlsx)"), "xls");
    EXPECT_EQ(FilterExtension("Αρχεία video (*.avi)"), "avi");
    EXPECT_EQ(FilterExtension("All files (*.*)"), "");
    EXPECT_EQ(FilterExtension("All (*)"), "");
    EXPECT_EQ(FilterExtension(""), "");
}

}  // namespace
}  // namespace vialtro
