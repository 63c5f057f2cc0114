/*
 * Checks the tabbed script editor from the outside: a test builds its own TEditor, opens pages by
 * NewPage, LoadPage or NewSession, drives them with key, mouse and help events or direct calls,
 * and compares text, files, tabs and drawn images with fixed values. Handlers assigned to the
 * editor or page stand in for the host program and record what they were asked. State outside the
 * editor, such as the script search path and the interface language, is held by scope objects
 * declared ahead of the editor, so they outlast it.
 */
#include "script/editor/editor_pages.h"
#include "script/editor/script_text.h"
#include "script/editor/syntax_edit.h"
#include "script/editor/syntax_edit_line.h"
#include "core/tests/test_folders.h"
#include "editor_test_support.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTabBar>
#include <QToolTip>
#include <QPainter>

#include <fstream>

using namespace vialtro;

namespace {

// The one argument fills both places of %1, so Rows(2) gives "row1 = 1" and "row2 = 2". The join
// leaves no break at the end, which keeps the row count equal to count.
QString Rows(int count)
{
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("row%1 = %1").arg(i);
    return rows.join('\n');
}

// Binary mode keeps carriage returns and NUL bytes as they are on disk. A file that can't be
// opened reads as an empty string.
std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed before the function returns and a page
// can load the file at once.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// One more digit, from 9 rows to 10, widens the sidebar by 8 pixels. Turning the numbers off takes
// effect on the next GetSidebarWidth, without a call of OptionsChange.
TEST(EditorPages, TheSidebarWidthFollowsTheDigitsOfTheRowCount)
{
    TEditor editor;
    TEditorPageFull* page = editor.NewPage();
    page->LoadFromString(Rows(9));
    EXPECT_EQ(page->GetSidebarWidth(), 48);
    page->LoadFromString(Rows(10));
    EXPECT_EQ(page->GetSidebarWidth(), 56);
    editor.Options.Pages[ptFile].Edit.DisplayLineNumbers = false;
    EXPECT_EQ(page->GetSidebarWidth(), 24);
}

TEST(EditorPages, RowsShowDotsDashesAndNumbersAndTheCaretRowItsNumber)
{
    QString marks;
    // Rows 1 to 4 and 6 to 9 give a dot, 5 a dash and 10 its number. With true as second argument
    // even row 3, otherwise a dot, gives its number.
    for (int n = 1; n <= 10; ++n)
        marks += FileRowMark(n, false);
    EXPECT_EQ(marks, "....-....10");
    EXPECT_EQ(FileRowMark(3, true), "3");
}

TEST(EditorPages, CaptionsDropOnlyATxtExtensionAndClosedNumbersComeBack)
{
    test::TScriptLibraryScope library;
    vialtro::testing::TempFolder folder;
    for (const char* name : {"Test.txt", "Test.scr", "Other.TXT"})
        WriteBytes(folder.Path / name, "a = 1\r\n");
    TEditor editor;
    TEditorPageFull* txt = editor.LoadPage((folder.Path / "Test.txt").string(), false);
    TEditorPageFull* scr = editor.LoadPage((folder.Path / "Test.scr").string(), false);
    editor.LoadPage((folder.Path / "Other.TXT").string(), false);
    EXPECT_EQ(editor.tabText(editor.indexOf(txt)), "Test");
    EXPECT_EQ(editor.tabText(editor.indexOf(scr)), "Test.scr");
    // The extension is compared without regard to case, so .TXT is dropped like .txt, while
    // GetName still returns the name with its extension.
    EXPECT_EQ(editor.tabText(2), "Other");
    EXPECT_EQ(txt->GetName(), "Test.txt");
    // A failed load must leave no empty tab behind, hence the count of 3 after the exception.
    EXPECT_THROW(editor.LoadPage((folder.Path / "missing.txt").string(), false), std::exception);
    EXPECT_EQ(editor.count(), 3);

    // Closing the highest console gives its number back, a lower one not.
    editor.NewSession();
    editor.NewSession();
    editor.NewSession();
    editor.ClosePage(editor.count() - 1);
    EXPECT_EQ(editor.NewSession()->SessionId, 3);
    // The last three tabs are now sessions 1, 2 and 3, so the last but one is number 2. As 3 is
    // still open, the next session gets 4 and the gap at 2 stays.
    editor.ClosePage(editor.count() - 2);
    EXPECT_EQ(editor.NewSession()->SessionId, 4);
}

TEST(EditorPages, AMiddleClickKeepsAPageWhoseBreakpointsARunStillReads)
{
    TEditor editor;
    editor.resize(500, 300);
    TEditorPageFull* running = editor.NewPage();
    editor.NewPage();
    running->Breakpoints.Add("", 0);
    // The page is compared by address, so just the first one counts as in use. The click on its
    // tab must leave both the page and its breakpoint, while the other page closes.
    editor.IsPageInUse = [&](const TEditorPage& page) { return &page == running; };
    editor.show();
    editor.MiddleClickTab(0);
    EXPECT_EQ(editor.count(), 2);
    EXPECT_EQ(running->Breakpoints.Count(), 1);
    editor.MiddleClickTab(1);
    EXPECT_EQ(editor.count(), 1);
    bool asked = false;
    running->OnCloseQuery = [&](TEditorPage&, bool& canClose) {
        asked = true;
        canClose = false;
    };
    // With the handler gone no page counts as in use, so the click now gets as far as
    // OnCloseQuery, whose canClose = false keeps the page.
    editor.IsPageInUse = nullptr;
    editor.MiddleClickTab(0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(editor.count(), 1);
}

TEST(EditorPages, FilesAreReadAndWrittenInTheCodePageAndALossySaveAsksFirst)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "Greek.txt";
    // Windows-1253 "αβ" with a NUL byte and an invalid byte in the middle.
    WriteBytes(path, std::string("x = '\xE1\xE2'\r\n\0\xFF\r\nend", 17));
    TEditor editor;
    TEditorPageFull* page = editor.LoadPage(path.string(), false);
    EXPECT_FALSE(page->Modified);
    EXPECT_TRUE(page->reEditor->toPlainText().startsWith(QStringLiteral("x = 'αβ'\n")));
    QTest::keyClicks(page->reEditor, "y");
    EXPECT_TRUE(page->Modified);
    ASSERT_TRUE(page->SaveToFile());
    EXPECT_FALSE(page->Modified);
    const std::string saved = Bytes(path);
    // The key went in at the start of the text, so the first row is 9 bytes and its break 2, 11 in
    // all. The Greek letters are back as single bytes and the rows end in \r\n, though the editor
    // holds \n.
    EXPECT_EQ(saved.substr(0, 11), std::string("yx = '\xE1\xE2'\r\n"));
    // The last row had no break when it was loaded; saving adds one.
    EXPECT_EQ(saved.substr(saved.size() - 5), "end\r\n");

    // A character the code page lacks: the user is asked, a no writes nothing.
    page->reEditor->setPlainText(QStringLiteral("x = '\u4E00'"));
    int asked = 0;
    // The handler answers no to the first question and yes to the second. So the first save
    // returns false and leaves the file as it was, and the second writes a question mark for the
    // character.
    editor.ConfirmLossySave = [&](const TEditorPageFull&) { return ++asked > 1; };
    EXPECT_FALSE(page->SaveToFile());
    EXPECT_EQ(Bytes(path), saved);
    EXPECT_TRUE(page->SaveToFile());
    EXPECT_EQ(Bytes(path), "x = '?'\r\n");
    EXPECT_EQ(asked, 2);
}

TEST(EditorPages, EnterCopiesTheIndentationUpToTheCaretAndTabInsertsBlanks)
{
    TEditor editor;
    TEditorPageFull* page = editor.NewPage();
    page->LoadFromString("    x = 1");
    page->reEditor->SetCharacter(9);
    QTest::keyClick(page->reEditor, Qt::Key_Return);
    EXPECT_EQ(page->reEditor->toPlainText(), "    x = 1\n    ");
    // The caret now stands inside the four blanks. Two blanks stay on the upper row, and the two
    // copied ones join the two behind the caret, so x keeps its column. Copying the whole
    // indentation would have moved it to column 6.
    page->reEditor->SetCharacter(2);
    QTest::keyClick(page->reEditor, Qt::Key_Return);
    EXPECT_EQ(page->reEditor->toPlainText(), "  \n    x = 1\n    ");
    page->LoadFromString("");
    QTest::keyClick(page->reEditor, Qt::Key_Tab);
    EXPECT_EQ(page->reEditor->toPlainText(), "  ");
}

TEST(EditorPages, ASidebarClickTogglesABreakpointOnlyOnARowOfTheText)
{
    TEditor editor;
    editor.resize(400, 300);
    TEditorPageFull* page = editor.NewPage();
    page->LoadFromString(Rows(3));
    editor.show();
    std::vector<int> reported;
    page->OnBreakpoint = [&](TEditorPage&, const std::string&, int row) { reported.push_back(row); };
    const int rowHeight = page->reEditor->RowHeight(0);
    // SidebarClick takes a global point. The y is the middle of a row, measured from the top of
    // row 0 in heights of that row: 1.5 heights for row 1. Rows past the end of the text, which
    // have no block to ask, can be aimed at in the same way.
    const auto rowPoint = [&](int row) {
        return page->pbSidebar->mapToGlobal(QPoint(8, page->reEditor->RowTop(0) + rowHeight * row + rowHeight / 2));
    };
    page->SidebarClick(rowPoint(1));
    EXPECT_TRUE(page->Breakpoints.Exists("", 1));
    page->SidebarClick(rowPoint(7));
    EXPECT_EQ(page->Breakpoints.Count(), 1);
    // The click below the text adds no breakpoint, yet OnBreakpoint is called for row 7 too, so a
    // handler must expect rows that don't exist.
    EXPECT_EQ(reported, (std::vector<int>{1, 7}));
}

TEST(EditorIcons, EnabledDotsAreLargerThanDisabledOnesOverTheirSidebarColour)
{
    TEditor editor;
    // Colour values keep red in the lowest byte, so 0x00FFFF is red 255, green 255 and blue 0.
    editor.Options.Pages[ptFile].Attributes[ekSidebarLeft].Color = 0x00FFFF;  // yellow
    EXPECT_EQ(editor.Icons.Sets[ptFile].Trace->Bitmap.pixelColor(0, 0), QColor(Qt::white));  // blank until drawn
    editor.OptionsChange();
    const TEditorIconSet& file = editor.Icons.Sets[ptFile];
    const TEditorIconSet& console = editor.Icons.Sets[ptSession];
    EXPECT_EQ(file.Trace->Bitmap.pixelColor(0, 0), QColor(255, 255, 0));
    EXPECT_EQ(console.Trace->Bitmap.pixelColor(0, 0), QColor(0xE8, 0xE8, 0xE8));
    // Counts the pixels that differ from the background, which measures the size of a dot whatever
    // its own colours are.
    const auto covered = [](const QImage& image, QColor background) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) != background;
        return n;
    };
    const QColor yellow(255, 255, 0);
    // The second index is 0 for the enabled and 1 for the disabled dot.
    for (int kind = 0; kind < 2; ++kind)
        EXPECT_GT(covered(file.Breakpoints[kind][0]->Bitmap, yellow), covered(file.Breakpoints[kind][1]->Bitmap, yellow));
    // The icons of both sets side by side.
    QImage sheet(16 * 8, 32, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int s = 0; s < 2; ++s) {
        const TEditorIconSet& set = editor.Icons.Sets[s];
        // The order is part of the golden image: icon i of set s lands at (16 * i, 16 * s), so
        // icon 5 of the second set is at (80, 16). Reordering the list would fail the comparison.
        const QImage icons[] = {set.Trace->Bitmap,           set.Errors[0]->Bitmap,        set.Errors[1]->Bitmap,
                                set.Errors[2]->Bitmap,       set.Breakpoints[0][0]->Bitmap, set.Breakpoints[0][1]->Bitmap,
                                set.Breakpoints[1][0]->Bitmap, set.Breakpoints[1][1]->Bitmap};
        for (int i = 0; i < 8; ++i)
            painter.drawImage(16 * i, 16 * s, icons[i]);
    }
    painter.end();
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(sheet, "gutter_icons"));
}

TEST(EditorPages, TheFilePageShowsNumbersBreakpointsAndOnlyTheArrowOnThePausedRow)
{
    test::TScriptLibraryScope library;
    test::TEnglishScope english;
    TEditor editor;
    editor.resize(560, 360);
    TEditorPageFull* page = editor.NewPage();
    page->LoadFromString(
        "import Math\n"
        "// The area of a ring\n"
        "def area(r1, r2: Real): Real\n"
        "  /* the outer disc\n"
        "     less the inner */\n"
        "  return Math::pi * (r2 * r2 - r1 * r1)\n"
        "\n"
        "total = 0.0\n"
        "for i in 1..10 do\n"
        "  total = total + area(i, i + 0.5)\n"
        "writeLn('Total: ' + total)\n"
        "done = true\n");
    // Rows count from 0, so 5 is the return row, which is also the debugger's row below. The
    // others cover a disabled breakpoint, one with a condition, one with a pass count and a plain
    // one.
    page->Breakpoints.Add("", 5);
    page->Breakpoints.Add("", 7)->Enabled = false;
    page->Breakpoints.Add("", 9)->Condition.SetSource("i > 5");
    page->Breakpoints.Add("", 10)->Pass.CountOp = coEqualTo;
    page->Breakpoints.Add("", 11);
    editor.DebuggerPage = page;
    editor.DebuggerLine = 5;
    editor.DebuggerState = dsPaused;
    editor.OptionsChange();
    // Row 8 has no breakpoint, and its number 9 would be a dot without the caret.
    page->reEditor->SetRow(8);
    editor.show();
    EXPECT_FALSE(test::HasGreek(editor.tabText(0)));
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(editor, "file_page"));
}

TEST(EditorPages, AMouseHintAsksTheOwnerAboutTheExpressionUnderTheMouse)
{
    TEditor editor;
    editor.resize(400, 300);
    TEditorPageFull* page = editor.NewPage();
    page->LoadFromString("x = a.bc + 1");
    editor.show();
    std::vector<std::string> asked;
    page->OnHintShow = [&](TEditorPage&, const std::string& section, int charIndex, int lineIndex, std::string& hint) {
        asked.push_back(section + "@" + std::to_string(charIndex) + "," + std::to_string(lineIndex));
        hint = "value of " + section;
    };
    // The caret rectangle lies at the left edge of a character, so two pixels to the right is on
    // the character itself. The event goes to the editor, not its viewport, hence the mapping of
    // the point.
    const auto hover = [&](int character) {
        QTextCursor at(page->reEditor->document());
        at.setPosition(character);
        const QRect r = page->reEditor->cursorRect(at);
        const QPoint point = page->reEditor->viewport()->mapTo(page->reEditor, r.center() + QPoint(2, 0));
        QHelpEvent help(QEvent::ToolTip, point, page->reEditor->mapToGlobal(point));
        QApplication::sendEvent(page->reEditor, &help);
    };
    hover(7);  // on the c
    ASSERT_EQ(asked.size(), 1u);
    // The section runs from the start of the dotted name to the end of the part under the mouse,
    // and the index is the position behind it: "a.bc" takes up 4 to 7, which gives 8. On the a,
    // further down, it is just "a" with 5.
    EXPECT_EQ(asked[0], "a.bc@8,0");
    EXPECT_EQ(QToolTip::text(), "value of a.bc");
    hover(8);  // the blank after bc
    EXPECT_EQ(asked.size(), 1u);
    // Resting on the text, the request reaches the viewport.
    QTextCursor at(page->reEditor->document());
    at.setPosition(4);  // on the a
    const QPoint point = page->reEditor->cursorRect(at).center() + QPoint(2, 0);
    QHelpEvent help(QEvent::ToolTip, point, page->reEditor->viewport()->mapToGlobal(point));
    QApplication::sendEvent(page->reEditor->viewport(), &help);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "a@5,0");
}

TEST(EditorPages, OneTabHidesWhenAskedAndInsertSwitchesToOverwriting)
{
    TEditor editor;
    editor.Options.Common.HideTabOnSinglePage = true;
    // A child widget is visible only when its parents are, so the editor is shown before the tab
    // bar is looked at.
    editor.show();
    TEditorPageFull* first = editor.NewPage();
    EXPECT_FALSE(editor.tabBar()->isVisible());
    editor.NewPage();
    EXPECT_TRUE(editor.tabBar()->isVisible());
    editor.ClosePage(1);
    EXPECT_FALSE(editor.tabBar()->isVisible());

    first->LoadFromString("abc");
    first->reEditor->SetCharacter(0);
    QTest::keyClick(first->reEditor, Qt::Key_Insert);
    QTest::keyClicks(first->reEditor, "x");
    EXPECT_EQ(first->reEditor->toPlainText(), "xbc");
    // Switches back to inserting: the x had replaced the a, whereas the y goes in between x and b.
    editor.ChangeInsertState();
    QTest::keyClicks(first->reEditor, "y");
    EXPECT_EQ(first->reEditor->toPlainText(), "xybc");
}

TEST(EditorPages, AModifiedPageShowsTheHostsFirstImage)
{
    TEditor editor;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    editor.Images = {QIcon(red), QIcon(blue)};
    TEditorPageFull* page = editor.NewPage();
    EXPECT_TRUE(editor.tabIcon(0).isNull());
    QTest::keyClicks(page->reEditor, "a");
    EXPECT_FALSE(editor.tabIcon(0).isNull());
    page->SetModified(false);
    EXPECT_TRUE(editor.tabIcon(0).isNull());
    page->Debugger = true;
    // The flag is already false here, but the call must still bring the tab's icon up to date, as
    // Debugger alone now calls for one.
    page->SetModified(false);
    EXPECT_FALSE(editor.tabIcon(0).isNull());
}
