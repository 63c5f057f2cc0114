/*
 * Drives the completion list and the function assist as a user would, by typing into an editor
 * that holds a small script, and reads back the rows or the message of the popup. Typing a dot or
 * an opening bracket starts a timer, and the tests call its handler themselves instead of waiting.
 * A popup in mode 0 shows its list or signature, and a completion popup in mode 1 shows the reason
 * why there is none. Some tests build the list or the form without an editor, to check paging,
 * placement and the listing of given types.
 */
#include "script/editor/assist_function.h"
#include "script/editor/code_completion.h"
#include "script/editor/editor_options.h"
#include "script/editor/syntax_edit.h"
#include "script/interpreter/symbol.h"
#include "editor_test_support.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>

using namespace vialtro;

namespace {

const QString kScript = QStringLiteral(
    "class Point\n"
    "  x: Integer\n"
    "  Fa: Integer\n"
    "  def f(): Integer\n"
    "    return 1\n"
    "  def move(dx, dy: Integer; s: String): Point\n"
    "    return self\n"
    "p = Point()\n"
    "q = 1\n");

// An editor over kScript with the caret on the empty last row, so that what a test types begins a
// row of its own and can use p and q from above. The file name is set because error texts name the
// file.
struct RCompletion {
    RCompletion()
    {
        Options = DefaultEditorPageOptions();
        Edit.Options = &Options;
        Edit.FFilename = "/scripts/Main.txt";
        Edit.resize(400, 300);
        Edit.EditorOptionsChange();
        Edit.setPlainText(kScript);
        Edit.SetCharacter(static_cast<int>(kScript.size()));
    }
    TIDECodeCompletionListBox& List() { return *Edit.FCodeCompletionForm->lxInformation; }
    // One string per row, its columns joined without a blank between them, so the kind and the
    // name run together as in "varx: Integer". A leading # marks a header, that is, a row that
    // cannot be selected.
    std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        for (const TCodeCompletionRow& row : List().Rows) {
            std::string text;
            for (const TCodeCompletionColumn& column : row.Columns)
                text += column.Text;
            texts.push_back((row.Selectable ? "" : "#") + text);
        }
        return texts;
    }
    // Types the text and lets the half-second wait after a dot pass.
    void TypeAndWait(const QString& text)
    {
        QTest::keyClicks(&Edit, text);
        // The timer runs after a dot but need not run after other text, so its handler is called
        // just when a wait is pending.
        if (Edit.CodeCompletionTimer->isActive())
            Edit.CodeCompletionTimerTimer();
        QApplication::processEvents();
    }
    // Members are destroyed in reverse order: the editor goes first, while the options it points
    // to and the library scope still exist. Keep the editor last.
    test::TScriptLibraryScope Library;
    TEditorPageOptions Options;
    TSyntaxEditFull Edit;
};

}  // namespace

TEST(CodeCompletion, ADotAfterAStructureListsItsOwnMembersUnderHeaders)
{
    RCompletion c;
    c.TypeAndWait("p.");
    ASSERT_TRUE(c.Edit.CodeCompletionVisible());
    EXPECT_EQ(c.Edit.FCodeCompletionForm->Mode, 0);
    // The list spells out the type of each argument, dx and dy alike, where the function assist
    // groups them.
    const std::vector<std::string> expected = {
        "#Point", "#Point", "varx: Integer", "varFa: Integer", "deff(): Integer",
        "defmove(dx: Integer; dy: Integer; s: String): Point",
    };
    EXPECT_EQ(c.RowTexts(), expected);
    const TCodeCompletionRow& header = c.List().Rows[0];
    EXPECT_EQ(header.Columns[1].TextColor, QColor(0, 128, 0));
    EXPECT_EQ(header.Columns[1].TextStyle, fsBold);
    EXPECT_EQ(c.List().Rows[1].Columns[1].TextColor, QColor(128, 128, 128));
    // The first selectable row is selected, never a header.
    EXPECT_EQ(c.List().Selected(), 2);
    // Row 2 is the first entry, with nothing but headers above it, so moving up has nowhere to go
    // and keeps the selection.
    c.List().DoUp();
    EXPECT_EQ(c.List().Selected(), 2);
    // A click on a header selects nothing, a click on an entry selects it.
    const auto click = [&](int row) {
        const QRect r = c.List().visualRect(c.List().model()->index(row, 0));
        QTest::mouseClick(c.List().viewport(), Qt::LeftButton, {}, r.center());
    };
    click(1);
    EXPECT_EQ(c.List().Selected(), 2);
    click(4);
    EXPECT_EQ(c.List().Selected(), 4);
}

TEST(CodeCompletion, TheFilterIsCaseSensitiveAndChoosingAFunctionPutsTheCaretInItsParentheses)
{
    RCompletion c;
    c.TypeAndWait("p.");
    c.TypeAndWait("f");
    // The lower-case f keeps the method f and drops the field Fa. The headers stay although they
    // do not match the filter.
    const std::vector<std::string> expected = {"#Point", "#Point", "deff(): Integer"};
    EXPECT_EQ(c.RowTexts(), expected);
    QTest::keyClick(&c.Edit, Qt::Key_Return);
    EXPECT_FALSE(c.Edit.CodeCompletionVisible());
    EXPECT_TRUE(c.Edit.toPlainText().endsWith("p.f()"));
    // One before the end of the text is the place between the two parentheses, even though f takes
    // no arguments.
    EXPECT_EQ(c.Edit.Character(), c.Edit.toPlainText().size() - 1);
}

TEST(CodeCompletion, EnterOnAListWithoutEntriesIsConsumedAndInsertsNothing)
{
    RCompletion c;
    c.TypeAndWait("p.");
    c.TypeAndWait("zz");
    ASSERT_TRUE(c.Edit.CodeCompletionVisible());
    EXPECT_EQ(c.List().Selected(), -1);
    const QString before = c.Edit.toPlainText();
    QTest::keyClick(&c.Edit, Qt::Key_Return);
    // An unchanged text shows that the key did not reach the editor either, where it would have
    // started a new row.
    EXPECT_EQ(c.Edit.toPlainText(), before);
}

TEST(CodeCompletion, ExpressionsThatAreNoStructureShowTheReason)
{
    struct RCase {
        QString Typed;
        std::string Message;
    } cases[] = {
        {"q.", "Type Integer not a structure"},
        {"a[1]", "Could not parse text section: a[1]"},
        {"zz.", "[Runtime error] (1): Unknown identifier: 'zz'\n\n>zz"},
    };
    for (const RCase& k : cases) {
        // A fresh editor for each case, so that the text of one case is not part of the script the
        // next one is judged by.
        RCompletion c;
        QTest::keyClicks(&c.Edit, k.Typed);
        // Started directly, since a[1] ends in no dot that would start the timer. Its closing
        // bracket is what keeps the section from being split.
        c.Edit.CodeCompletionStart(false);
        ASSERT_TRUE(c.Edit.CodeCompletionVisible()) << k.Message;
        EXPECT_EQ(c.Edit.FCodeCompletionForm->Mode, 1);
        EXPECT_EQ(c.Edit.FCodeCompletionForm->meErrorMessage->toPlainText().toStdString(), k.Message);
        c.Edit.CodeCompletionStop();
    }
}

TEST(CodeCompletion, PageDownSkipsHeadersAndMovesAtLeastEightRows)
{
    TIDECodeCompletionListBox list(nullptr);
    // Rows 0, 4, 8 and so on up to 28 are headers. A page down from row 1 therefore lands on 9 and
    // then on 17, both of them entries, and needs no further step to pass a header.
    for (int i = 0; i < 30; ++i)
        list.AddRow(1, i % 4 != 0, 16, Qt::white);
    list.FillControl();
    EXPECT_EQ(list.Selected(), 1);
    list.DoPageDown();
    EXPECT_EQ(list.Selected(), 9);
    list.DoPageDown();
    EXPECT_EQ(list.Selected(), 17);
    list.DoPageUp();
    EXPECT_EQ(list.Selected(), 9);
    list.DoDown();
    EXPECT_EQ(list.Selected(), 10);
    list.DoDown();
    list.DoDown();
    EXPECT_EQ(list.Selected(), 13);  // 12 is a header
    // Leaving a level on a list where none was entered is a mistake of the caller and is reported
    // by an exception.
    EXPECT_THROW(
        {
            TIDECodeCompletionListBox empty(nullptr);
            empty.LeaveLevel();
        },
        std::logic_error);
}

TEST(CodeCompletion, TheListStaysOnTheDesktopAndIsAtMost512PixelsHigh)
{
    TType integer("Integer", tgInteger);
    TType big("Big", nullptr);
    // A hundred members need more height than the limit allows, so the height below is the limit
    // itself and not that of the rows.
    for (int i = 0; i < 100; ++i)
        big.Add("field" + std::to_string(i), &integer, {});
    QWidget owner;
    TIDECodeCompletionForm form(&owner);
    form.lxInformation->FillAsTypes({&big}, "");
    form.SetMode(0);
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    form.Position = QPoint(desktop.right() - 10, desktop.bottom() - 10);
    form.AdjustPlacement();
    EXPECT_EQ(form.height(), MaxCompletionHeight);
    // Ten pixels from the right and bottom edges the form does not fit, so it flips to the other
    // side of the point in both directions, rather than sliding along the edge. Near the top left
    // corner it stays at the point.
    EXPECT_EQ(form.x(), form.Position.x() - form.width());
    EXPECT_EQ(form.y(), form.Position.y() - form.height());
    form.Position = QPoint(desktop.left() + 10, desktop.top() + 10);
    form.AdjustPlacement();
    EXPECT_EQ(form.pos(), form.Position);
}

TEST(FunctionAssist, ASignatureGroupsArgumentsOfOneTypeAndAClickElsewhereClosesIt)
{
    RCompletion c;
    QTest::keyClicks(&c.Edit, "p.move(");
    ASSERT_TRUE(c.Edit.AssistFunctionTimer->isActive());
    c.Edit.AssistFunctionTimerTimer();
    ASSERT_TRUE(c.Edit.AssistFunctionVisible());
    EXPECT_EQ(c.Edit.FAssistFunctionForm->Mode, 0);
    EXPECT_EQ(c.Edit.FAssistFunctionForm->meSignature->toPlainText(), "(dx, dy: Integer; s: String): Point");
    // The click in the editor closes the popup and does not move the caret.
    const int caret = c.Edit.Character();
    // The place clicked is near the top left of the text, far from the caret at its end, so an
    // unmoved caret shows that the click was used up by closing the popup.
    QTest::mouseClick(c.Edit.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(c.Edit.AssistFunctionVisible());
    EXPECT_EQ(c.Edit.Character(), caret);
}

TEST(FunctionAssist, AFaultAboveTheCaretShowsTheFileTheRowAndTheMark)
{
    RCompletion c;
    // The string opened in row 2 is never closed, so the scan fails there, above the call in row 3
    // on which the caret stands.
    c.Edit.setPlainText("a = 1\nb = 'open\nf(");
    c.Edit.SetCharacter(c.Edit.toPlainText().size());
    c.Edit.AssistFunctionStart();
    ASSERT_TRUE(c.Edit.AssistFunctionVisible());
    const std::string message = c.Edit.FAssistFunctionForm->meErrorMessage->toPlainText().toStdString();
    // Searching backwards from position 0 can match at the start alone, which makes this a test of
    // how the message begins; its wording after that is left open.
    EXPECT_EQ(message.rfind("[Lexical error] Main.txt (2): ", 0), 0u) << message;
    EXPECT_NE(message.find("\n\nb = "), std::string::npos) << message;
    EXPECT_NE(message.find(">"), std::string::npos) << message;
    c.Edit.AssistFunctionStop();
}

TEST(CodeCompletion, TheListOverAStructureLooksAsItsGolden)
{
    RCompletion c;
    c.TypeAndWait("p.");
    ASSERT_TRUE(c.Edit.CodeCompletionVisible());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*c.Edit.FCodeCompletionForm, "completion_list"));
}

TEST(CodeCompletion, CtrlSpaceOnAnEmptyRowListsTheScopeThenTheImportsLastFirst)
{
    RCompletion c;
    c.Edit.setPlainText("import Math\nimport Strings\nv = 1\n");
    c.Edit.SetCharacter(c.Edit.toPlainText().size());
    QTest::keyClick(&c.Edit, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(c.Edit.CodeCompletionVisible());
    std::vector<std::string> headers;
    bool sawV = false;
    for (const TCodeCompletionRow& row : c.List().Rows) {
        if (!row.Selectable)
            headers.push_back(row.Columns[1].Text);
        else if (row.FillText == "v")
            sawV = headers.size() == 1;
    }
    ASSERT_GE(headers.size(), 3u);
    EXPECT_TRUE(sawV) << "the file's own names come first";
    const auto at = [&](const std::string& name) { return std::find(headers.begin(), headers.end(), name); };
    // The later import comes first. A missing Strings would fail here, since the end is not before
    // anything, but a missing Math would pass, hence the check that follows.
    EXPECT_LT(at("Strings"), at("Math"));
    EXPECT_NE(at("Math"), headers.end());
    c.Edit.CodeCompletionStop();
}

TEST(CodeCompletion, WhileOpenTheCaretStaysOnItsRowAndLosingTheFocusClosesIt)
{
    RCompletion c;
    c.TypeAndWait("p.");
    ASSERT_TRUE(c.Edit.CodeCompletionVisible());
    // Right before the end of the text, Left at a row start: no move.
    const int end = c.Edit.Character();
    QTest::keyClick(&c.Edit, Qt::Key_Right);
    EXPECT_EQ(c.Edit.Character(), end);
    c.Edit.SetCharacter(c.Edit.textCursor().block().position());
    const int start = c.Edit.Character();
    QTest::keyClick(&c.Edit, Qt::Key_Left);
    EXPECT_EQ(c.Edit.Character(), start);
    // From here Right would step over the line break into the next row, which would take the caret
    // away from the row being completed.
    c.Edit.SetCharacter(start - 1);  // the end of the row above
    QTest::keyClick(&c.Edit, Qt::Key_Right);
    EXPECT_EQ(c.Edit.Character(), start - 1);
    // Backspace at a row start deletes nothing while the list is open.
    c.Edit.SetCharacter(start);
    const QString text = c.Edit.toPlainText();
    QTest::keyClick(&c.Edit, Qt::Key_Backspace);
    EXPECT_EQ(c.Edit.toPlainText(), text);
    // The event is sent by hand, so the test does not depend on the window system giving or taking
    // the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&c.Edit, &out);
    EXPECT_FALSE(c.Edit.CodeCompletionVisible());
}

TEST(CodeCompletion, TheTypesModeListsTheMembersOfTheGivenTypes)
{
    test::TScriptLibraryScope library;
    TType integer("Integer", tgInteger);
    TType road("Road", nullptr), terrain("Terrain", nullptr);
    road.Add("Name", &integer, {});
    road.Add("Length", &integer, {});
    terrain.Add("Levels", &integer, {});
    QWidget owner;
    TIDECodeCompletionForm form(&owner);
    form.CodeCompletionTypes = true;
    form.Types = {&road, &terrain};
    form.CreateRunTime(nullptr);
    // The prefix is matched against the members of both types: Name is dropped, Length comes from
    // the first type and Levels from the second, in the order the types were given.
    ASSERT_TRUE(form.Change("L", true));
    std::vector<std::string> names;
    for (const TCodeCompletionRow& row : form.lxInformation->Rows)
        if (row.Selectable)
            names.push_back(row.FillText);
    EXPECT_EQ(names, (std::vector<std::string>{"Length", "Levels"}));
    // Choosing inserts the rest of the name after the typed prefix.
    std::string inserted;
    int offset = 0;
    form.OnInsertText = [&](const std::string& text, int at) {
        inserted = text;
        offset = at;
    };
    form.DoInsertText();
    EXPECT_EQ(inserted, "ength");
    // The offset equals the five characters of the inserted text.
    EXPECT_EQ(offset, 5);
    EXPECT_FALSE(form.Change("", false));  // an emptied section closes the list
}
