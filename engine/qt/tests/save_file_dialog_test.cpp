// The question for a file to write settles the name the caller writes: a
// name typed without an extension of the filters gets the chosen filter's
// (Qt's own dialog wrote "profile" typed under "PDF (*.pdf)" as a file
// called profile, and callers then added or changed extensions after the
// question), and the question of a file written over is about that name.
#include "engine/qt/save_file_dialog.h"
#include "engine/qt/tests/save_question_answers.h"

#include "core/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
        // A dot in a name is no extension of the filter's: "road 1.2" was
        // written as "road 1.2" and "km 0.5" as "km 0.csv".
        {"NameWithADot", "DXF (*.dxf)", {}, "road 1.2", "road 1.2.dxf"},
        {"NameWithADotUnderCsv", excel + ";;" + csv, csv, "km 0.5", "km 0.5.csv"},
        {"AnotherExtension", "PDF (*.pdf)", {}, "plan.txt", "plan.txt.pdf"},
        // The extension of another of the dialog's filters chooses it.
        {"ExtensionOfTheOtherFilter", excel + ";;" + csv, {}, "table.CSV", "table.CSV"},
        {"ATrailingDot", "PDF (*.pdf)", {}, "plan.", "plan.pdf"},
        // The extension in the filter's own case.
        {"FilterInCapitals", "DXF (*.DXF)", {}, "plan", "plan.DXF"},
        {"AllFilesChosen", "Text (*.txt);;All files (*)", "All files (*)", "log.1", "log.1"},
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
        if (std::string(c.Name) == "ExtensionOfTheOtherFilter") {
            EXPECT_EQ(selected, csv);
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

// The question is about the name written: a file of the final name is
// there ("road 1.2" typed, "road 1.2.pdf" there; "ew" typed under
// "(*.xlsx)") or a folder has the final name ("prof" typed, "prof.pdf" a
// folder): asked, or said, and typed again; a name without a file is
// written without a question.
TEST(SaveFileDialog, TheQuestionIsAboutTheFinalNameAndAFolderOfThatNameIsSaid)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* existing : {"road 1.2.pdf", "ew.xlsx"}) {
        QFile old(folder.filePath(existing));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir("prof.pdf"));
    struct TCase {
        const char* Name;
        QString Filter;
        std::vector<testing::TTypedName> Typed;
        std::vector<int> Replies;
        QString Written;  // empty: cancelled
        std::vector<std::string> Said;
    };
    const QString pdf = "PDF (*.pdf)", excel = "Excel (*.xlsx);;CSV (*.csv)";
    const TCase cases[] = {
        {"ExistingFileAnsweredNo", pdf, {{"road 1.2"}}, {mrNo}, {}, {"road 1.2.pdf"}},
        {"ExistingFileAnsweredYes", pdf, {{"road 1.2"}}, {mrYes}, "road 1.2.pdf", {"road 1.2.pdf"}},
        {"ExistingWorkbook", excel, {{"ew"}, {"ew2"}}, {mrNo}, "ew2.xlsx", {"ew.xlsx"}},
        {"AFolderOfTheFinalName", pdf, {{"prof"}, {"prof2"}}, {}, "prof2.pdf", {"prof.pdf"}},
        {"NoFileThere", pdf, {{"road 1.3"}}, {}, "road 1.3.pdf", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        testing::TSaveQuestionAnswers user(c.Typed, c.Replies);
        const QString file = AskFileToWrite(nullptr, "Write", folder.path(), c.Filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(file.isEmpty() ? QString() : QDir(folder.path()).relativeFilePath(file), c.Written);
        ASSERT_EQ(user.Said.size(), c.Said.size()) << user.SaidText();
        for (size_t i = 0; i < c.Said.size(); ++i)
            EXPECT_NE(user.Said[i].find(folder.filePath(QString::fromStdString(c.Said[i])).toStdString()), std::string::npos)
                << user.Said[i];
    }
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
