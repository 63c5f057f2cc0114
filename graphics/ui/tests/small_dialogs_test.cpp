// The information report and the multi-line text input, by their visible
// texts, their keys and golden pictures.
#include "graphics/ui/inp_multiline_text_form.h"
#include "core/tests/test_folders.h"
#include "graphics/ui/user_info_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

using namespace vialtro;

namespace {

// The widget's picture against tests/data/golden/<name>.png, pixel for
// pixel; with VIALTRO_UPDATE_GOLDEN=1 the picture becomes the golden one.
::testing::AssertionResult MatchesGolden(QWidget& widget, const std::string& name)
{
    // Both pictures are brought to ARGB32 because QImage counts images of different formats as
    // unequal, whatever their pixels.
    const QImage actual = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const std::string golden = std::string(VIALTRO_TEST_DATA) + "/golden/" + name + ".png";
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        // The file just written is read back below, so an updating run still passes through the
        // comparison.
        actual.save(QString::fromStdString(golden), "PNG");
    }
    // A golden file that is missing or unreadable gives a null image, which differs from the
    // grabbed one, so the test fails and its picture is still drawn for inspection.
    const QImage expected = QImage(QString::fromStdString(golden)).convertToFormat(QImage::Format_ARGB32);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    const std::string drawn = vialtro::testing::OutputFolder().string() + "/golden/" + name + ".png";
    std::filesystem::create_directories(std::filesystem::path(drawn).parent_path());
    actual.save(QString::fromStdString(drawn), "PNG");
    return ::testing::AssertionFailure() << "differs from " << golden << "; drawn: " << drawn;
}

}  // namespace

TEST(UserInfoForm, EachEntryIsThreeLinesEndingEmpty)
{
    TUserInfoForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Πληροφορίες");
    EXPECT_EQ(form.OKButton->text().toStdString(), "Εντάξει");
    EXPECT_TRUE(form.OKButton->isDefault());
    EXPECT_TRUE(form.Memo1->isReadOnly());
    form.AddInfo("Εισαγωγή DXF", "12 γραμμές");
    form.AddInfo("Export", "done");
    // Two entries of three lines make six blocks, numbered 0 to 5. The second entry therefore
    // starts at block 3, and both 2 and 5 are empty.
    ASSERT_EQ(form.Memo1->blockCount(), 6);
    const QString first = form.Memo1->document()->findBlockByNumber(0).text();
    EXPECT_TRUE(first.endsWith(" : Εισαγωγή DXF")) << first.toStdString();
    // The clock can't be predicted, so only the ending and the length are checked. The zeros stand
    // for any eight characters of time.
    EXPECT_EQ(first.size(), QString("00:00:00 : Εισαγωγή DXF").size());
    EXPECT_EQ(form.Memo1->document()->findBlockByNumber(1).text().toStdString(), "  12 γραμμές");
    EXPECT_EQ(form.Memo1->document()->findBlockByNumber(2).text(), QString());
    EXPECT_EQ(form.Memo1->document()->findBlockByNumber(5).text(), QString());
}

TEST(UserInfoForm, Picture)
{
    TUserInfoForm form;
    // The text is set directly rather than through AddInfo, whose current time would make each
    // picture different.
    form.Memo1->setPlainText("12:00:00 : Εισαγωγή DXF\n  12 γραμμές\n");
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(MatchesGolden(form, "user_info_form"));
}

TEST(InpMultilineTextForm, EscapeLeavesTheTextAsItWas)
{
    std::string text = "πρώτη\nδεύτερη";
    // InputMultilineText returns only once the dialog has closed, so the keys are sent by a timer
    // set beforehand, which fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TInpMultilineTextForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        QTest::keyClicks(form->edText, "xyz");
        QTest::keyClick(form->edText, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputMultilineText(nullptr, text));
    // The typed "xyz" must not reach the caller's string after Escape.
    EXPECT_EQ(text, "πρώτη\nδεύτερη");
}

TEST(InpMultilineTextForm, EnterBreaksTheLineAndOkTakesTheText)
{
    std::string text = "α";
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TInpMultilineTextForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle().toStdString(), "Εισαγωγή κειμένου");
        EXPECT_EQ(form->btnCancel->text().toStdString(), "Άκυρο");
        const QTextCursor cursor = form->edText->textCursor();
        EXPECT_FALSE(cursor.hasSelection());
        // Qt counts UTF-16 units, not UTF-8 bytes: "α" is two bytes in the std::string but one
        // position here.
        EXPECT_EQ(cursor.position(), 1) << "the caret after the last character";
        QTest::keyClick(form->edText, Qt::Key_Return);
        QTest::keyClicks(form->edText, "b");
        EXPECT_TRUE(form->isVisible()) << "Enter does not close the dialog";
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(InputMultilineText(nullptr, text));
    // Return and "b" typed at the caret behind "α" give this text; a caret at the start would give
    // "\nbα".
    EXPECT_EQ(text, "α\nb");
}

TEST(InpMultilineTextForm, Picture)
{
    QApplication::setCursorFlashTime(0);  // a steady caret in the picture
    TInpMultilineTextForm form;
    form.edText->setPlainText("Κείμενο σε\nδύο γραμμές");
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(MatchesGolden(form, "inp_multiline_text_form"));
}
