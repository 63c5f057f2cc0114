#include "script/editor/assist_function.h"
#include "script/editor/code_completion.h"
#include "script/editor/editor_options.h"
#include "script/editor/script_text.h"
#include "script/editor/syntax_edit.h"
#include "script/editor/syntax_highlighter.h"
#include "editor_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTimer>

using namespace vialtro;

namespace {

// A file editor with the default options.
struct REdit {
    REdit()
    {
        Options = DefaultEditorPageOptions();
        Edit.Options = &Options;
        Edit.resize(400, 300);
        Edit.EditorOptionsChange();
    }
    void Set(const QString& text, int caret)
    {
        Edit.setPlainText(text);
        Edit.SetCharacter(caret);
    }
    TEditorPageOptions Options;
    TSyntaxEditFull Edit;
};

}  // namespace

TEST(SyntaxEdit, BackspaceUnindentsToTheRowAboveAndJoinsRowsAtColumnZero)
{
    struct RCase {
        QString Text;
        int Caret;
        bool Unindents;
        QString After;
    } cases[] = {
        // After the four blanks of "    x" under "  y": back to two blanks.
        {"a\n  y\n    x", 10, true, "a\n  y\n  x"},
        // The differing row is the first row: one blank.
        {"  y\n    x", 8, true, "  y\n   x"},
        // A blank row between indented rows counts as indentation 0.
        {"a\n\n    x", 7, true, "a\n\nx"},
        // At column 0 the row joins the one above; at the start nothing.
        {"a\n  y", 2, true, "a  y"},
        {"a\n  y", 0, true, "a\n  y"},
        // Not only blanks before the caret, and with the option off: one.
        {"a\n  y\n  xx", 10, true, "a\n  y\n  x"},
        {"a\n  y\n    x", 10, false, "a\n  y\n   x"},
    };
    for (const RCase& c : cases) {
        REdit e;
        e.Options.Edit.BackspaceUnindents = c.Unindents;
        e.Set(c.Text, c.Caret);
        QTest::keyClick(&e.Edit, Qt::Key_Backspace);
        EXPECT_EQ(e.Edit.toPlainText(), c.After) << c.Text.toStdString() << " at " << c.Caret;
    }
}

TEST(SyntaxEdit, CtrlZDoesNothingAndCtrlBackspaceDeletesTheWord)
{
    REdit e;
    e.Set("alpha", 5);
    QTest::keyClicks(&e.Edit, " beta");
    QTest::keyClick(&e.Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Edit.toPlainText(), "alpha beta");
    QTest::keyClick(&e.Edit, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(e.Edit.toPlainText(), "alpha ");
}

TEST(SyntaxEdit, RowBeyondTheLastKeepsTheColumnAndANegativeRowIsTheFirst)
{
    REdit e;
    e.Set("abcdef\nabcdef\nabcdef", 3);
    e.Edit.SetRow(99);
    EXPECT_EQ(e.Edit.Row(), 2);
    EXPECT_EQ(e.Edit.Column(), 3);
    e.Edit.SetRow(-5);
    EXPECT_EQ(e.Edit.Row(), 0);
    EXPECT_EQ(e.Edit.Column(), 3);
    EXPECT_EQ(MaxScriptTextLength, 2147483645);
}

TEST(SyntaxEdit, CtrlArrowsMoveByWordsOfAsciiNameCharacters)
{
    REdit e;
    struct RCase {
        QString Text;
        int Caret;
        Qt::Key Key;
        int After;
    } cases[] = {
        {"alpha beta", 8, Qt::Key_Left, 6},   // after the e of beta
        {"alpha beta", 7, Qt::Key_Left, 6},   // after the b
        {"alpha beta", 6, Qt::Key_Left, 0},   // right after the blank
        {"alpha, beta", 2, Qt::Key_Right, 7}, // from inside alpha
        {"ab c", 2, Qt::Key_Right, 3},        // one character after the word stays
        {"αβ x", 4, Qt::Key_Left, 3},         // Greek letters separate words
    };
    for (const RCase& c : cases) {
        e.Set(c.Text, c.Caret);
        QTest::keyClick(&e.Edit, c.Key, Qt::ControlModifier);
        EXPECT_EQ(e.Edit.Character(), c.After) << c.Text.toStdString() << " from " << c.Caret;
    }
}

TEST(SyntaxEdit, TheTokenAtAPositionIsAComment)
{
    REdit e;
    e.Set("x = 1 // note\ny", 0);
    TToken token;
    ASSERT_TRUE(e.Edit.GetTokenAtCharIndex(9, token));
    EXPECT_EQ(token.Id, tkLineComment);
    EXPECT_EQ(token.Text, "// note");
    ASSERT_TRUE(e.Edit.GetTokenAtCharIndex(15, token));
    EXPECT_EQ(token.Text, "y");
    EXPECT_FALSE(e.Edit.GetTokenAtCharIndex(2, token));  // the blank after x
}

TEST(SyntaxEdit, TheCompletionWaitIsCancelledByTheNextKey)
{
    REdit e;
    e.Set("", 0);
    QTest::keyClicks(&e.Edit, "a.");
    EXPECT_TRUE(e.Edit.CodeCompletionTimer->isActive());
    EXPECT_EQ(e.Edit.CodeCompletionTimer->interval(), PopupDelayMs);
    QTest::keyClicks(&e.Edit, "b");
    EXPECT_FALSE(e.Edit.CodeCompletionTimer->isActive());
    QTest::keyClicks(&e.Edit, "(");
    EXPECT_TRUE(e.Edit.AssistFunctionTimer->isActive());
    QTest::keyClicks(&e.Edit, "x");
    EXPECT_FALSE(e.Edit.AssistFunctionTimer->isActive());
    EXPECT_FALSE(e.Edit.CodeCompletionVisible());
    EXPECT_FALSE(e.Edit.AssistFunctionVisible());
}

TEST(SyntaxEdit, CtrlSpaceOpensAssistAfterAParenthesisAndCompletionElsewhereAndInsertsNoSpace)
{
    test::TScriptLibraryScope library;
    REdit e;
    e.Set("x = 1\nx(", 8);
    QTest::keyClick(&e.Edit, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(e.Edit.toPlainText(), "x = 1\nx(");
    EXPECT_TRUE(e.Edit.AssistFunctionVisible());
    EXPECT_FALSE(e.Edit.CodeCompletionVisible());
    EXPECT_EQ(e.Edit.FAssistFunctionForm->meErrorMessage->toPlainText(), "Type Integer not a function");
    QTest::keyClick(&e.Edit, Qt::Key_Escape);
    EXPECT_FALSE(e.Edit.AssistFunctionVisible());

    e.Set("", 0);
    QTest::keyClick(&e.Edit, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(e.Edit.toPlainText(), "");
    EXPECT_TRUE(e.Edit.CodeCompletionVisible());
    e.Edit.CodeCompletionStop();
}

TEST(ScriptHighlighter, TokensTakeTheColoursOfTheirKindsAndBlockCommentsCarryOver)
{
    REdit e;
    e.Set("def f()\n  /* open\n  still */ x = 'a' // c\n", 0);
    const auto formatAt = [&](int row, int column) {
        const QTextBlock block = e.Edit.document()->findBlockByNumber(row);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length)
                return range.format;
        return QTextCharFormat();
    };
    const TElementAttributeArray& a = e.Options.Attributes;
    EXPECT_EQ(formatAt(0, 0).foreground().color(), ColorValueToQColor(a[ekReservedWord].Color));
    EXPECT_EQ(formatAt(0, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(1, 4).foreground().color(), ColorValueToQColor(a[ekBlockComment].Color));
    EXPECT_EQ(formatAt(2, 3).foreground().color(), ColorValueToQColor(a[ekBlockComment].Color));
    EXPECT_EQ(formatAt(2, 15).foreground().color(), ColorValueToQColor(a[ekStringLiteral].Color));
    EXPECT_EQ(formatAt(2, 20).foreground().color(), ColorValueToQColor(a[ekLineComment].Color));
    EXPECT_EQ(formatAt(2, 11).foreground().color(), ColorValueToQColor(a[ekIdentifier].Color));
    // Closing the comment on the second row recolours the third.
    QTextCursor cursor(e.Edit.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" */");
    EXPECT_EQ(formatAt(2, 2).foreground().color(), ColorValueToQColor(a[ekIdentifier].Color));
    // A changed style is drawn at once; highlighting off leaves text plain.
    e.Options.Attributes[ekReservedWord] = {0x0000FF, fsItalic};
    e.Edit.EditorOptionsChange();
    EXPECT_EQ(formatAt(0, 0).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(0, 0).fontItalic());
    e.Options.Edit.UseSyntaxHighlight = false;
    e.Edit.EditorOptionsChange();
    EXPECT_TRUE(e.Edit.document()->firstBlock().layout()->formats().isEmpty());
}

TEST(ScriptHighlighter, BrokenTextNeverRaises)
{
    REdit e;
    QString text = QStringLiteral("x = '");
    text += QChar(0);
    text += QStringLiteral("\n/* ");
    text += QChar(0xFF);
    text += QChar(0x4E00);
    text += QString(100000, QLatin1Char('a'));
    text += QStringLiteral("\n'unterminated\n#$%^&\n\"\n1e+\n0x");
    text += QChar(0xD83D);  // a lone surrogate
    e.Set(text, 0);
    EXPECT_EQ(e.Edit.LineCount(), 7);
}

TEST(ScriptHighlighter, AnEditRecoloursOnlyTheRowsWhoseCommentStateChanges)
{
    REdit e;
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("x%1 = %1 // row\n").arg(i);
    e.Set(text, 0);
    TScriptHighlighter& h = *e.Edit.Highlighter;
    h.RowsScanned = 0;
    QTextCursor cursor(e.Edit.document()->findBlockByNumber(500));
    cursor.insertText("y");
    EXPECT_EQ(h.RowsScanned, 1);
    // Opening a block comment recolours every row after it, closing it
    // again as many.
    h.RowsScanned = 0;
    cursor.insertText("/*");
    EXPECT_EQ(h.RowsScanned, 501);
    h.RowsScanned = 0;
    cursor.insertText("*/");
    EXPECT_EQ(h.RowsScanned, 501);
}

TEST(HintPopup, AHintStandsAboveItsPointUntilEscapeOrAClickElsewhere)
{
    REdit e;
    e.Edit.show();
    e.Set("abc", 0);
    TIDEHintForm& hint = *e.Edit.FHintForm;
    hint.Start("<Structure>\r\nclass Point", QPoint(200, 300));
    ASSERT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.geometry().bottom(), 300 - 2 - 1);
    EXPECT_EQ(hint.x(), 200);
    QTest::keyClick(&e.Edit, Qt::Key_Escape);
    EXPECT_FALSE(hint.isVisible());
    hint.Start("x", QPoint(200, 300));
    QTest::mouseClick(e.Edit.viewport(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(e.Edit.Character(), 0);  // the click did nothing else
}

TEST(ScriptHighlighter, ALoadColoursTheRowsInViewFirstAndTheOthersAsTheyComeIntoViewAlike)
{
    // Rows 6000 to 6003 lie in a block comment that opens far below the
    // first screen.
    QString text;
    for (int i = 0; i < 10000; ++i) {
        if (i == 6000)
            text += QStringLiteral("x = 1 /* opens\n");
        else if (i == 6003)
            text += QStringLiteral("closes */ y = 'a' // c\n");
        else
            text += QStringLiteral("def f%1(r: Real): Real // row\n").arg(i);
    }
    REdit lazy;
    lazy.Edit.show();
    TScriptHighlighter& h = *lazy.Edit.Highlighter;
    h.RowsScanned = 0;
    lazy.Edit.LoadText(text);
    QApplication::processEvents();
    // Only about a screen was coloured, and no whole pass followed later.
    EXPECT_GT(h.RowsScanned, 5);
    EXPECT_LT(h.RowsScanned, 100);
    EXPECT_TRUE(lazy.Edit.document()->findBlockByNumber(9000).layout()->formats().isEmpty());

    REdit whole;
    whole.Set(text, 0);
    const auto sameColours = [&](int row) {
        const QList<QTextLayout::FormatRange> a = lazy.Edit.document()->findBlockByNumber(row).layout()->formats();
        const QList<QTextLayout::FormatRange> b = whole.Edit.document()->findBlockByNumber(row).layout()->formats();
        if (a.size() != b.size() || a.isEmpty())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].format != b[i].format)
                return false;
        return true;
    };
    EXPECT_TRUE(sameColours(0));
    // Going to a row far down colours it, with the comment state of the
    // rows above it.
    lazy.Edit.SetRow(6002);
    lazy.Edit.ensureCursorVisible();
    QApplication::processEvents();
    for (int row : {5999, 6000, 6001, 6002, 6003})
        EXPECT_TRUE(sameColours(row)) << row;
    // An edit below the coloured rows colours its row alike.
    QTextCursor cursor(lazy.Edit.document()->findBlockByNumber(9500));
    cursor.insertText(QStringLiteral("z = 2 "));
    QTextCursor twin(whole.Edit.document()->findBlockByNumber(9500));
    twin.insertText(QStringLiteral("z = 2 "));
    EXPECT_TRUE(sameColours(9500));
    lazy.Edit.SetRow(9999);
    lazy.Edit.ensureCursorVisible();
    QApplication::processEvents();
    EXPECT_TRUE(sameColours(9999));
    EXPECT_TRUE(sameColours(9000));
}

// The bytes a row is scanned in: each UTF-16 unit one byte of the code
// page, Greek letters and the other characters it has at their places, any
// other character (and each half of a surrogate pair) a question mark, and
// a lone line break a carriage return.
TEST(ScriptText, EachCharacterBecomesItsCodePageByteOrAQuestionMark)
{
    const struct RCase {
        QString Text;
        std::string Bytes;
    } cases[] = {
        {QStringLiteral("x = 1\n"), "x = 1\r"},
        {QString::fromUtf8("\xCE\x91\xCE\xB2\xCF\x8E \xCE\x86"), "\xC1\xE2\xFE \xA2"},
        {QString::fromUtf8("\xE2\x82\xAC\xC2\xA3\xE2\x80\x94"), "\x80\xA3\x97"},
        {QString::fromUtf8("\xD0\x96\xE4\xB8\xAD"), "??"},
        {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), "a??b"},
    };
    for (const RCase& c : cases) {
        EXPECT_EQ(ToScriptBytes(c.Text), c.Bytes) << c.Text.toStdString();
        // Bytes that held a longer text take the new one whole.
        std::string reused(40, 'z');
        ToScriptBytes(QStringView(c.Text), reused);
        EXPECT_EQ(reused, c.Bytes) << c.Text.toStdString();
    }
}
