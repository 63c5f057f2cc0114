/*
 * Tests the console in two layers. The first tests use the text control alone, with a callback in
 * place of a run time, and check its rows, its history and the caret. The others type into a
 * console page of a whole editor, where Return runs the input, the output is written below it and
 * a new prompt follows. LineStart, the place where the current input begins after its prompt, is
 * the border they keep coming back to: what stands before it must survive editing. LineList has to
 * keep one entry for each row of the text, so several tests compare their counts.
 */
#include "script/editor/code_completion.h"
#include "script/editor/editor_pages.h"
#include "script/editor/syntax_edit_line.h"
#include "script/interpreter/run_time.h"
#include "core/folders.h"
#include "editor_test_support.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QTextBlock>

#include <functional>
#include <vector>

using namespace vialtro;

namespace {

// An editor with one console page that already shows its prompt, ready for typing. The library
// scope is declared before the editor and so outlasts it.
struct RConsole {
    RConsole()
    {
        Editor.resize(520, 360);
        Page = Editor.NewSession();
        Page->Prompt("> ");
        Editor.OptionsChange();
    }
    TSyntaxEditLine& Edit() { return Page->Editor(); }
    QString Text() { return Edit().toPlainText(); }
    test::TScriptLibraryScope Library;
    TEditor Editor;
    TEditorPageLine* Page = nullptr;
};

}  // namespace

TEST(ScriptConsole, AContinuedInputReachesExecuteAsRowsJoinedByCrLf)
{
    TEditorPageOptions options = DefaultEditorPageOptions();
    TSyntaxEditLine edit;
    edit.Options = &options;
    std::vector<QString> executed;
    edit.OnExecute = [&](const QString& text) { executed.push_back(text); };
    edit.Prompt("> ");
    QTest::keyClicks(&edit, "a = 1");
    edit.Execute(true);
    // The continuation row starts with two blanks, as wide as the prompt, so that its input lines
    // up with the row above. They are not part of the input and are missing from the text that is
    // run.
    EXPECT_TRUE(edit.toPlainText().endsWith("\n  "));
    QTest::keyClicks(&edit, "b = 2");
    edit.Execute(false);
    // One call for two rows: ending the first row as a continuation ran nothing yet.
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0], "a = 1\r\nb = 2");
    // Both rows are input rows numbered 1 and 2; every row is listed once.
    ASSERT_EQ(static_cast<int>(edit.LineList.size()), edit.LineCount());
    EXPECT_TRUE(edit.LineList[0].Input);
    EXPECT_EQ(edit.LineList[0].Index, 1);
    EXPECT_TRUE(edit.LineList[1].Input);
    EXPECT_EQ(edit.LineList[1].Index, 2);
    // An empty input runs an empty text and stays in the history.
    edit.Prompt("> ");
    edit.Execute(false);
    ASSERT_EQ(executed.size(), 2u);
    EXPECT_EQ(executed[1], "");
    // The history keeps rows, not runs: the two rows of the first input count apart, and the empty
    // input is the third.
    EXPECT_EQ(edit.HistoryCount(), 3);
}

TEST(ScriptConsole, HistoryBrowsingBringsBackTheTypedInput)
{
    TEditorPageOptions options = DefaultEditorPageOptions();
    TSyntaxEditLine edit;
    edit.Options = &options;
    edit.Prompt("> ");
    edit.Enter("first", false);
    edit.Prompt("> ");
    QTest::keyClicks(&edit, "x");
    // Going back replaces the x that was typed but not entered. The control has to put it aside
    // first, or going forward again could not bring it back.
    edit.HistoryPrev();
    EXPECT_TRUE(edit.toPlainText().endsWith("> first"));
    edit.HistoryPrev();  // already at the first entry
    EXPECT_TRUE(edit.toPlainText().endsWith("> first"));
    edit.HistoryNext();
    EXPECT_TRUE(edit.toPlainText().endsWith("> x"));
    edit.HistoryNext();  // not browsing
    EXPECT_TRUE(edit.toPlainText().endsWith("> x"));
}

TEST(ScriptConsole, OutputNeverCountsAsAnEditAndPromptRedoPutsTheCaretAtTheError)
{
    TEditorPageOptions options = DefaultEditorPageOptions();
    TSyntaxEditLine edit;
    edit.Options = &options;
    int changes = 0;
    // Counts the reports of an edit. It is compared before PromptRedo is called, so the zero
    // speaks for the two ways of writing output alone.
    edit.OnChange = [&] { ++changes; };
    edit.Write("out\nmore\n");
    edit.WriteLn("x");
    EXPECT_EQ(changes, 0);
    edit.PromptRedo("> ", "abcdef", 3);
    // The error position counts from 1, so 3 means the c of abcdef, and the caret before it is two
    // characters into the input.
    EXPECT_EQ(edit.Character() - edit.LineStart, 2);
    EXPECT_EQ(edit.LineStart, edit.document()->lastBlock().position() + 2);
    EXPECT_EQ(static_cast<int>(edit.LineList.size()), edit.LineCount());
}

TEST(ConsolePage, AnInputRunsAndItsOutputStandsBeforeTheNextPrompt)
{
    RConsole c;
    QTest::keyClicks(&c.Edit(), "writeLn(1 + 2)");
    // The input has run by the time the key press returns, so the text can be read at once without
    // waiting for events.
    QTest::keyClick(&c.Edit(), Qt::Key_Return);
    EXPECT_TRUE(c.Text().startsWith("> writeLn(1 + 2)\n3\n")) << c.Text().toStdString();
    EXPECT_TRUE(c.Text().endsWith("\n> ")) << c.Text().toStdString();
    // Declarations stay for later inputs.
    QTest::keyClicks(&c.Edit(), "v = 5");
    QTest::keyClick(&c.Edit(), Qt::Key_Return);
    QTest::keyClicks(&c.Edit(), "writeLn(v)");
    QTest::keyClick(&c.Edit(), Qt::Key_Return);
    EXPECT_NE(c.Text().indexOf("> writeLn(v)\n5\n"), -1) << c.Text().toStdString();
    EXPECT_TRUE(c.Text().endsWith("\n> "));
}

// A failed one-row input stayed in the input with the caret at its error,
// so that the next command was typed into its middle: the input is now a
// new row, the failed one in the history.
TEST(ConsolePage, AOneRowErrorLeavesANewInputRowAndTheFailedOneInTheHistory)
{
    RConsole c;
    QTest::keyClicks(&c.Edit(), "x = 1 +");
    QTest::keyClick(&c.Edit(), Qt::Key_Return);
    QStringList rows = c.Text().split('\n');
    ASSERT_EQ(rows.size(), 3) << c.Text().toStdString();
    EXPECT_EQ(rows[0], "> x = 1 +");
    // The column and the wording are left open; a one-row input gets this short form, without a
    // line number or a listing.
    EXPECT_TRUE(rows[1].startsWith("Error in col ")) << rows[1].toStdString();
    EXPECT_EQ(rows[2], "> ");
    // The caret at the start of the input, on a row that holds just the prompt, means that the
    // next command is typed into an empty input.
    EXPECT_EQ(c.Edit().Character(), c.Edit().LineStart);
    // The next command runs as typed.
    QTest::keyClicks(&c.Edit(), "writeLn(4)");
    QTest::keyClick(&c.Edit(), Qt::Key_Return);
    EXPECT_NE(c.Text().indexOf("\n> writeLn(4)\n4\n"), -1) << c.Text().toStdString();
    EXPECT_TRUE(c.Text().endsWith("\n> ")) << c.Text().toStdString();
    // Up brings back the inputs, the failed one among them.
    QTest::keyClick(&c.Edit(), Qt::Key_Up);
    EXPECT_TRUE(c.Text().endsWith("\n> writeLn(4)")) << c.Text().toStdString();
    QTest::keyClick(&c.Edit(), Qt::Key_Up);
    EXPECT_TRUE(c.Text().endsWith("\n> x = 1 +")) << c.Text().toStdString();
}

// Ctrl+A then Backspace wiped the whole console, prompt and output
// included: a key that edits works on the input row only, whatever the
// selection reaches.
TEST(ConsolePage, AnEditOverASelectionOfTheWholeConsoleChangesOnlyTheInput)
{
    // Keys presses the keys of the case on the console, and Input is what has to be left after the
    // prompt once they are done.
    struct TCase {
        const char* Name;
        std::function<void(QWidget&)> Keys;
        const char* Input;  // what the input row holds after
    };
    const std::vector<TCase> cases = {
        {"Ctrl+A, Backspace", [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(&w, Qt::Key_Backspace);
         }, ""},
        {"Ctrl+A, Delete", [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(&w, Qt::Key_Delete);
         }, ""},
        {"Ctrl+A, a letter", [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(&w, "z");
         }, "z"},
        {"Ctrl+A, Ctrl+X", [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
         }, ""},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        RConsole c;
        QTest::keyClicks(&c.Edit(), "writeLn(7)");
        QTest::keyClick(&c.Edit(), Qt::Key_Return);
        QTest::keyClicks(&c.Edit(), "ab");
        // The part that must not change: the first input, its output and the new prompt, up to
        // where ab begins. It is taken before the keys of the case, while LineStart still belongs
        // to this row.
        const QString before = c.Text().left(c.Edit().LineStart);
        ASSERT_TRUE(before.startsWith("> writeLn(7)\n7\n") && before.endsWith("\n> ")) << before.toStdString();
        k.Keys(c.Edit());
        // The selection covers ab too, so the input goes as a whole: the three deleting cases
        // leave nothing, and the letter leaves just itself.
        EXPECT_EQ(c.Text(), before + k.Input);
        // The console goes on as before.
        QTest::keyClick(&c.Edit(), Qt::Key_End);
        // Clears what the case left in the input, such as the z, so that the next command runs as
        // typed. With an empty input it has to leave the prompt alone.
        QTest::keyClick(&c.Edit(), Qt::Key_Backspace, Qt::ControlModifier);
        QTest::keyClicks(&c.Edit(), "writeLn(8)");
        QTest::keyClick(&c.Edit(), Qt::Key_Return);
        EXPECT_TRUE(c.Text().startsWith(before + "writeLn(8)\n8\n")) << c.Text().toStdString();
        EXPECT_TRUE(c.Text().endsWith("\n> "));
    }
}

TEST(ConsolePage, AThreeRowErrorPrintsTheNumberedRowsWithTheMark)
{
    RConsole c;
    QTest::keyClicks(&c.Edit(), "a = 1");
    // Return with Shift continues the input on a new row, and nothing runs until the plain Return
    // after the third row.
    QTest::keyClick(&c.Edit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&c.Edit(), "b = nope");
    QTest::keyClick(&c.Edit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&c.Edit(), "c = 3");
    QTest::keyClick(&c.Edit(), Qt::Key_Return);
    const QStringList rows = c.Text().split('\n');
    // Three input rows, the message, the three rows listed again and the new prompt make eight.
    // The rows are read by number below, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 8) << c.Text().toStdString();
    // The column is that of the input without its two leading blanks: in b = nope the name starts
    // at 5, and the mark in the listing stands before the same character.
    EXPECT_EQ(rows[3].toStdString(), "Error in line 2, col 5: Unknown identifier: 'nope'");
    EXPECT_EQ(rows[4], "   1:  a = 1");
    EXPECT_EQ(rows[5], "   2:  b = >nope");
    EXPECT_EQ(rows[6], "   3:  c = 3");
    EXPECT_EQ(rows[7], "> ");
}

TEST(ConsolePage, HomeLeftBackspaceAndClicksNeverEnterEarlierOutput)
{
    RConsole c;
    c.Page->Write("output\n");
    c.Page->Prompt("> ");
    QTest::keyClicks(&c.Edit(), "ab");
    // The first place the caret may take in this row. Home goes there and not to the start of the
    // row, Left does not pass it and Backspace there deletes nothing.
    const int start = c.Edit().LineStart;
    QTest::keyClick(&c.Edit(), Qt::Key_Home);
    EXPECT_EQ(c.Edit().Character(), start);
    QTest::keyClick(&c.Edit(), Qt::Key_Left);
    EXPECT_EQ(c.Edit().Character(), start);
    QTest::keyClick(&c.Edit(), Qt::Key_Backspace);
    EXPECT_TRUE(c.Text().endsWith("> ab"));
    QTest::keyClick(&c.Edit(), Qt::Key_End);
    QTest::keyClick(&c.Edit(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(c.Text().endsWith("> ")) << c.Text().toStdString();
    // The click falls at the top of the text, on earlier rows. The input is empty by now, so its
    // start is the one place left for the caret.
    QTest::mouseClick(c.Edit().viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(c.Edit().Character(), start);
}

TEST(ConsolePage, TheConsoleLooksAsItsGolden)
{
    // Declared before the console, so that the English texts are in force while the editor and its
    // tab are built.
    test::TEnglishScope english;
    RConsole c;
    c.Page->Enter("writeLn('Hello')", false);
    c.Page->Enter("a = 1", true);
    // The second of three rows holds an unknown name, so the picture also shows the message with
    // its numbered listing.
    c.Page->Enter("b = nope", true);
    c.Page->Enter("c = 3", false);
    QTest::keyClicks(&c.Edit(), "x = 2");
    c.Editor.show();
    EXPECT_FALSE(test::HasGreek(c.Editor.tabText(0)));
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(c.Editor, "console_page"));
}

TEST(ConsolePage, CompletionInTheConsoleSeesWhatEarlierInputsDeclared)
{
    RConsole c;
    c.Page->Enter("class Pair", true);
    c.Page->Enter("  first: Integer", true);
    // The empty row closes the class and ends the input; only then does the declaration run.
    c.Page->Enter("", false);
    c.Page->Enter("pair = Pair()", false);
    c.Page->Enter("n = 1", false);
    QTest::keyClicks(&c.Edit(), "pair.");
    c.Edit().CodeCompletionStart(false);
    ASSERT_TRUE(c.Edit().CodeCompletionVisible());
    TIDECodeCompletionForm& form = *c.Edit().FCodeCompletionForm;
    ASSERT_EQ(form.Mode, 0) << form.meErrorMessage->toPlainText().toStdString();
    bool first = false;
    for (const TCodeCompletionRow& row : form.lxInformation->Rows)
        first = first || row.FillText == "first";
    EXPECT_TRUE(first);
    c.Edit().CodeCompletionStop();
    // Removes the dot and types on, so that an unfinished input, pairx, stands in the row while
    // the program runs something of its own.
    QTest::keyClick(&c.Edit(), Qt::Key_Backspace);
    QTest::keyClick(&c.Edit(), Qt::Key_Home);
    QTest::keyClick(&c.Edit(), Qt::Key_End);
    QTest::keyClicks(&c.Edit(), "x");
    c.Page->Run("n = n + 1");  // no echo, no prompt
    EXPECT_TRUE(c.Text().endsWith("> pairx"));
    // Ends the unfinished row, so that the next command starts after a new prompt.
    c.Page->Enter("", false);
    QTest::keyClicks(&c.Edit(), "writeLn(n)");
    QTest::keyClick(&c.Edit(), Qt::Key_Return);
    // The 2 is the 1 from the earlier input plus the 1 added by Run, which shows that Run works on
    // the same variables as the typed inputs.
    EXPECT_NE(c.Text().indexOf("writeLn(n)\n2\n"), -1) << c.Text().toStdString();
}

TEST(ConsolePage, AMonitorConsoleWorksOnItsSiblingAndCompletesFromItsState)
{
    test::TScriptLibraryScope library;
    // Declared before the editor, so that it still exists when the page that was attached to it is
    // destroyed.
    TRunTime sibling;
    sibling.SearchPath = ScriptLibraryPath;
    std::string siblingOutput;
    sibling.OnStdOut = [&](TRunTime&, const std::string& text) { siblingOutput += text; };
    // The interactive session has to be open before the first run; the variables declared then
    // stay for the runs after it.
    sibling.InteractiveBegin();
    sibling.InteractiveRun("class Pair\r\n  first: Integer\r\n\r\npair = Pair()\r\nn = 5\r\n");
    ASSERT_EQ(sibling.RunResults.ErrorClass, ecNone) << sibling.RunResults.ErrorMsg;

    TEditor editor;
    editor.resize(520, 360);
    TEditorPageLine* page = editor.NewSession(true);
    ASSERT_TRUE(page->RunTime->Monitor);
    page->Prompt("> ");
    page->SetSibling(&sibling);
    page->Enter("n = n + 1", false);
    page->Enter("pair.first = n", false);
    // Completion reads from the run time of the page, which in turn has to find the names of the
    // sibling, since pair was never declared in this console.
    EXPECT_EQ(page->Editor().FRunTime, page->RunTime.get());
    QTest::keyClicks(&page->Editor(), "pair.");
    page->Editor().CodeCompletionStart(false);
    ASSERT_TRUE(page->Editor().CodeCompletionVisible());
    TIDECodeCompletionForm& form = *page->Editor().FCodeCompletionForm;
    ASSERT_EQ(form.Mode, 0) << form.meErrorMessage->toPlainText().toStdString();
    bool first = false;
    for (const TCodeCompletionRow& row : form.lxInformation->Rows)
        first = first || row.FillText == "first";
    EXPECT_TRUE(first);
    page->Editor().CodeCompletionStop();
    // The inputs changed the sibling's own variables.
    sibling.InteractiveRun("writeLn(pair.first)");
    // The sibling had written nothing before, so its output starts with this value: n went from 5
    // to 6 by the first input, and the second stored it in pair.
    EXPECT_EQ(siblingOutput.substr(0, 3), "6\r\n");
    EXPECT_EQ(RunningScriptCount.load(), 0);
    // Without its sibling the console runs nothing and completes nothing
    // of the state it had.
    page->SetSibling(nullptr);
    EXPECT_EQ(page->Editor().FRunTime, nullptr);
    // The session is closed after the page has let go of its sibling, so the console is not
    // attached to a session that has ended.
    sibling.InteractiveEnd();
}

TEST(ConsolePage, AClearedConsoleListsOnlyItsNewRows)
{
    RConsole c;
    c.Page->Enter("a = 1", false);
    c.Page->Enter("writeLn(a)", false);
    c.Page->Enter("a", false);
    ASSERT_GT(c.Edit().LineCount(), 3);
    c.Edit().ClearText();
    c.Page->Prompt("> ");
    // One row, listed once, an input row whose input is the caret's.
    ASSERT_EQ(c.Edit().LineCount(), 1);
    // A row left over from before the clearing would show here as a second entry and would shift
    // the input numbers against the rows of the text.
    ASSERT_EQ(c.Edit().LineList.size(), 1u);
    EXPECT_TRUE(c.Edit().LineList[0].Input);
    EXPECT_EQ(c.Edit().LineStart, 2);
    c.Page->Enter("a + 1", false);
    // Clearing removes the text but not the variables: a is still 1, and an input that is a bare
    // expression prints its type and value.
    EXPECT_TRUE(c.Text().contains("Integer: 2")) << c.Text().toStdString();
    EXPECT_EQ(static_cast<int>(c.Edit().LineList.size()), c.Edit().LineCount());
}
