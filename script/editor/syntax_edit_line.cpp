/*
 * Runs a console on top of the editor: output is appended at the end, and the input is whatever
 * stands between LineStart and the end of the text. Prompt opens an input row, and Execute or
 * Enter passes its text to EndInput, which either gathers it in StoredText and prompts again or
 * hands the whole to OnExecute. LineList describes the rows and must keep in step with the text,
 * because the highlighter colours only the rows it marks as input.
 */
#include "script/editor/syntax_edit_line.h"

#include "script/editor/syntax_highlighter.h"

#include <QTextBlock>

namespace vialtro {

TSyntaxEditLine::TSyntaxEditLine(QWidget* parent) : TSyntaxEdit(parent)
{
    // The highlighter can ask about a row while Write is still inserting it, before it is listed;
    // such a row counts as output.
    Highlighter->ColourRow = [this](int row) {
        return row < static_cast<int>(LineList.size()) && LineList[static_cast<size_t>(row)].Input;
    };
}

void TSyntaxEditLine::Write(const QString& text)
{
    // Updates do not nest, so the parking is ended only if it was begun here.
    const bool updating = Updating();
    BeginUpdate();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    setTextCursor(cursor);
    // Lists only the rows that are new. The row the text was appended to keeps its entry, so a
    // prompt row stays an input.
    for (int row = static_cast<int>(LineList.size()); row < LineCount(); ++row)
        LineList.push_back({false, -1, document()->findBlockByNumber(row).position()});
    if (OnWrite)
        OnWrite(text);
    if (!updating)
        EndUpdate();
}

void TSyntaxEditLine::WriteLn(const QString& text) { Write(text + QLatin1Char('\n')); }

void TSyntaxEditLine::NewInputLine()
{
    const int length = document()->characterCount() - 1;
    // The row being begun is the last one; it is listed once.
    if (!LineList.empty() && static_cast<int>(LineList.size()) == LineCount() &&
        document()->lastBlock().length() == 1)
        LineList.back() = {true, LineIndex, length};
    else
        LineList.push_back({true, LineIndex, length});
    ++LineIndex;
    if (pbSidebar)
        pbSidebar->update();
}

void TSyntaxEditLine::ClearText()
{
    clear();
    // The rows listed go with their text.
    LineList.clear();
    LineStart = 0;
    if (pbSidebar)
        pbSidebar->update();
}

int TSyntaxEditLine::LastRowStart() const { return document()->lastBlock().position(); }

void TSyntaxEditLine::Prompt(const QString& prompt)
{
    // Must come before Write: the last row has to be still empty for its entry to be replaced.
    NewInputLine();
    Write(prompt);
    SetCharacter(document()->characterCount() - 1);
    LineStart = Character();
}

void TSyntaxEditLine::PromptRedo(const QString& prompt, const QString& lineText, int errorPos)
{
    NewInputLine();
    Write(prompt + lineText);
    // The prompt is taken to be two characters wide. With the row starting at 40 the input starts
    // at 42, and an errorPos of 5, counted from 1, puts the caret at 46.
    LineStart = LastRowStart() + 2;
    HighlightInput(LineStart, static_cast<int>(lineText.size()));
    SetCharacter(errorPos + LineStart - 1);
}

void TSyntaxEditLine::EndInput(const QString& input, bool continueInput)
{
    StoredText += input;
    // Each row of a continued input becomes a history entry of its own, while StoredText joins
    // them with CR LF.
    AddToHistory(input);
    HistoryIndex = HistoryCount();
    WriteLn(QString());
    if (continueInput) {
        StoredText += QStringLiteral("\r\n");
        Prompt(QStringLiteral("  "));
        return;
    }
    // Copied and cleared before the callbacks run, so an input begun from within them starts
    // empty.
    const QString text = StoredText;
    StoredText.clear();
    if (OnWrite)
        OnWrite(text);
    if (OnExecute)
        OnExecute(text);
}

void TSyntaxEditLine::Execute(bool continueInput)
{
    QTextCursor cursor(document());
    cursor.setPosition(LineStart);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    EndInput(cursor.selectedText(), continueInput);
}

void TSyntaxEditLine::Enter(const QString& lineText, bool continueInput)
{
    Write(lineText);
    LineStart = LastRowStart() + 2;
    HighlightInput(LineStart, static_cast<int>(lineText.size()));
    EndInput(lineText, continueInput);
}

void TSyntaxEditLine::AddToHistory(const QString& text) { History.push_back(text); }

void TSyntaxEditLine::ReplaceInput(const QString& text)
{
    QTextCursor cursor(document());
    cursor.setPosition(LineStart);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // Inserting replaces the selection, so the prompt before LineStart stays and the caret ends
    // behind the new text.
    cursor.insertText(text);
    setTextCursor(cursor);
}

void TSyntaxEditLine::GetFromHistory(int index)
{
    // The index one past the last entry stands for the line being typed, which is not in History.
    if (index == HistoryCount())
        return;
    ReplaceInput(History[static_cast<size_t>(index)]);
}

void TSyntaxEditLine::GetFromCurrent() { ReplaceInput(CurrentText); }

void TSyntaxEditLine::HistoryPrev()
{
    if (HistoryIndex == 0)
        return;
    // Leaving the line being typed saves it, so that HistoryNext can bring it back. With 3 entries
    // the index goes from 3 to 2 and shows the newest. Changes made to a recalled entry are not
    // kept.
    if (HistoryIndex == HistoryCount()) {
        QTextCursor cursor(document());
        cursor.setPosition(LineStart);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        CurrentText = cursor.selectedText();
    }
    --HistoryIndex;
    GetFromHistory(HistoryIndex);
}

void TSyntaxEditLine::HistoryNext()
{
    if (HistoryIndex == HistoryCount())
        return;
    ++HistoryIndex;
    if (HistoryIndex == HistoryCount())
        GetFromCurrent();
    else
        GetFromHistory(HistoryIndex);
}

void TSyntaxEditLine::HighlightInput(int textStart, int)
{
    // The row was listed as an input after its text went in.
    const bool updating = Updating();
    // Recolouring the row is not an edit, so the page is not told.
    BeginUpdate();
    Highlighter->rehighlightBlock(document()->findBlock(textStart));
    if (!updating)
        EndUpdate();
}

void TSyntaxEditLine::EditorOptionsChange()
{
    if (Options != nullptr && Options->Edit.UseSyntaxHighlight)
        HighlightText(false);
    else
        DehighlightText();
}

}  // namespace vialtro
