/*
 * Runs the tabbed script editor: file pages that are edited, marked with breakpoints and saved,
 * and console pages whose input is executed by a run time of their own. TEditor owns the options,
 * the icons and the numbering, and its pages hold a reference to it, so they must be gone before
 * it is. A page pairs a text widget with a sidebar, which calls back into the page to paint and to
 * pass on clicks. In a console, text goes from the editor through RunInput to the run time, whose
 * output and error callbacks write the results back into the same editor.
 */
#include "script/editor/editor_pages.h"

#include "core/codepage.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "script/editor/code_assist_text.h"
#include "script/editor/code_completion.h"
#include "script/editor/script_text.h"
#include "script/editor/syntax_edit.h"
#include "script/editor/syntax_edit_line.h"
#include "script/interpreter/run_time.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTextBlock>

#include <cmath>
#include <filesystem>

namespace vialtro {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The file name part, without ".txt" (any case).
std::string PageCaptionOf(const std::string& fileName)
{
    const std::filesystem::path path(fileName);
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".txt" ? path.stem().string() : path.filename().string();
}

QFont EditorFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSize(10);
    font.setStyleHint(QFont::Monospace);
    return font;
}

}  // namespace

// The sidebar paint box of a page.
class TEditorSidebar : public QWidget {
public:
    explicit TEditorSidebar(TEditorPage& page) : QWidget(&page), FPage(page)
    {
        setFixedWidth(64);
        setFont(EditorFont());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FPage.SidebarPaint(painter);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            FPage.SidebarClick(event->globalPosition().toPoint());
    }

private:
    TEditorPage& FPage;
};

TEditorPage::TEditorPage(TEditor& owner, TEditorPageTag tag) : QWidget(nullptr), Owner(owner), Tag(tag)
{
    pbSidebar = new TEditorSidebar(*this);
}

TEditorPage::~TEditorPage() = default;

// Called from the constructors of the derived pages, which choose the class of the text widget;
// the sidebar already exists by then. The editor gets a pointer to the owner's option record, not
// a copy, so the sidebar painting, which reads the options through the editor, sees a changed
// option at its next repaint.
void TEditorPage::SetUpEditor(TSyntaxEdit* editor)
{
    reEditor = editor;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pbSidebar);
    layout->addWidget(editor);
    editor->setFont(EditorFont());
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->pbSidebar = pbSidebar;
    editor->Options = &Owner.Options.Pages[Tag];
    editor->FRunTimeClass = Owner.RunTimeClass;
    // The sidebar rows follow the editor's own line height.
    connect(editor, &QPlainTextEdit::updateRequest, pbSidebar, [this](const QRect&, int dy) {
        // dy is the distance scrolled and is zero for plain repaints such as a blinking caret,
        // which leave the sidebar as it is.
        if (dy != 0)
            pbSidebar->update();
    });
}

// The breakpoints carry the file name too, and SidebarDrawSymbols looks them up by it, so a new
// name has to reach them or their dots would vanish.
void TEditorPage::SetFileName(const std::string& fileName)
{
    FileName = fileName;
    for (int i = 0; i < Breakpoints.Count(); ++i)
        Breakpoints.Item(i)->Location.FileName = fileName;
    reEditor->FFilename = fileName;
}

// A count of zero or less gives 1, which keeps log10 away from values it has no finite result for.
// Example: for 250 lines log10 is about 2.4, floor makes it 2, and the result is 3 digits.
int TEditorPage::GetLineNumberDigits() const
{
    const int count = GetSourceLineCount();
    return count <= 0 ? 1 : static_cast<int>(std::floor(std::log10(count))) + 1;
}

// Eight pixels for each digit and a fixed 40: 250 lines give 3 * 8 + 40 = 64. Without line numbers
// only the symbol zone is left.
int TEditorPage::GetSidebarWidth() const
{
    return reEditor->Options->Edit.DisplayLineNumbers ? GetLineNumberDigits() * 8 + 40 : SidebarSymbolZone;
}

void TEditorPage::SetFocusToEditor() { reEditor->setFocus(); }

int TEditorPage::FirstDrawnRow() const { return reEditor->TopRow(); }

int TEditorPage::LastDrawnRow() const { return std::min(reEditor->BottomRow(), reEditor->LineCount() - 1); }

int TEditorPage::RowY(int row) const { return reEditor->RowTop(row); }

int TEditorPage::GetRowFromScreenPos(const QPoint& screenPos) const
{
    return reEditor->RowAtY(reEditor->mapFromGlobal(screenPos).y());
}

void TEditorPage::SidebarPaint(QPainter& painter)
{
    // The number of digits can change with an edit, so the width is checked at painting. It is set
    // only when it differs, because a resize brings on another paint.
    const int width = GetSidebarWidth();
    if (pbSidebar->width() != width)
        pbSidebar->setFixedWidth(width);
    SidebarClear(painter);
    SidebarDrawSymbols(painter);
    if (reEditor->Options->Edit.DisplayLineNumbers)
        SidebarDrawLineNumbers(painter);
    if (reEditor->Options->Edit.DrawSeparatorLine)
        SidebarDrawSeparatorLine(painter);
}

void TEditorPage::SidebarClear(QPainter& painter)
{
    painter.fillRect(0, 0, SidebarSymbolZone, pbSidebar->height(),
                     ColorValueToQColor(reEditor->Options->Attributes[ekSidebarLeft].Color));
}

void TEditorPage::SidebarDrawSymbols(QPainter& painter)
{
    const TEditorIconSet& set = Owner.Icons.Sets[Tag];
    for (int row = FirstDrawnRow(); row <= LastDrawnRow(); ++row) {
        const QPoint at(4, RowY(row) + (reEditor->RowHeight(row) - 16) / 2);
        // The debugger's row takes precedence over a breakpoint on the same row, whose dot the
        // continue skips. Taking 1 off the error class gives the index into the three error
        // arrows; deNone has no arrow and is ruled out first.
        if (Owner.DebuggerPage == this && row == Owner.DebuggerLine) {
            if (Owner.DebuggerState == dsPaused)
                painter.drawImage(at, set.Trace->Bitmap);
            else if (Owner.DebuggerState == dsStopped && Owner.DebuggerErrorClass != deNone)
                painter.drawImage(at, set.Errors[Owner.DebuggerErrorClass - 1]->Bitmap);
            continue;
        }
        const TBreakpoint* breakpoint = Breakpoints.Get(FileName, row);
        if (breakpoint == nullptr)
            continue;
        // A breakpoint gets the conditional symbol when it has a valid condition or a pass count
        // other than every single pass. The second index is 0 for enabled and 1 for disabled, the
        // order in which TEditorIconSet fills each pair.
        const bool conditional = breakpoint->Condition.Status == csValid || breakpoint->Pass.CountOp != coEvery ||
                                 breakpoint->Pass.CountArg != 1;
        painter.drawImage(at, set.Breakpoints[conditional ? 1 : 0][breakpoint->Enabled ? 0 : 1]->Bitmap);
    }
}

// Paints the background and leaves the font and pen of the line numbers set on the painter. The
// overrides call this first and then draw their marks with that state.
void TEditorPage::SidebarDrawLineNumbers(QPainter& painter)
{
    painter.fillRect(SidebarSymbolZone, 0, pbSidebar->width() - SidebarSymbolZone, pbSidebar->height(),
                     ColorValueToQColor(reEditor->Options->Attributes[ekSidebarRight].Color));
    const TElementAttributes& a = reEditor->Options->Attributes[ekLineNumbers];
    QFont font = pbSidebar->font();
    font.setBold((a.Style & fsBold) != 0);
    font.setItalic((a.Style & fsItalic) != 0);
    font.setUnderline((a.Style & fsUnderline) != 0);
    font.setStrikeOut((a.Style & fsStrikeOut) != 0);
    painter.setFont(font);
    painter.setPen(ColorValueToQColor(a.Color));
}

void TEditorPage::SidebarDrawSeparatorLine(QPainter& painter)
{
    painter.setPen(ColorValueToQColor(reEditor->Options->Attributes[ekLineNumbers].Color));
    const int x = pbSidebar->width() - 1;
    painter.drawLine(x, 0, x, pbSidebar->height());
}

void TEditorPage::SidebarClick(const QPoint& screenPos)
{
    const int row = GetRowFromScreenPos(screenPos);
    if (row >= 0 && row < reEditor->LineCount())
        Breakpoints.Toggle(FileName, row);
    pbSidebar->update();
    if (OnBreakpoint)
        OnBreakpoint(*this, FileName, row);
}

namespace {

// A mark right-aligned in a field of digits characters, at x 32.
void DrawMark(QPainter& painter, int y, int digits, const QString& mark, int lift = 0)
{
    const QFontMetrics metrics(painter.font());
    const int field = metrics.horizontalAdvance(QString(digits, QLatin1Char('0')));
    // The field is as wide as the longest number, so all marks end at the same right edge. With 3
    // digits of 8 pixels each, a mark of two digits starts at 32 + 24 - 16 = 40.
    const int x = 32 + field - metrics.horizontalAdvance(mark);
    painter.drawText(x, y - lift + metrics.ascent(), mark);
}

}  // namespace

QString FileRowMark(int number, bool caretRow)
{
    // Row 20 shows 20, row 15 a dash and row 13 a dot; the caret's row shows its number whatever
    // it is.
    if (number % 10 == 0 || caretRow)
        return QString::number(number);
    return number % 5 == 0 ? QStringLiteral("-") : QStringLiteral(".");
}

TEditorPageFull::TEditorPageFull(TEditor& owner) : TEditorPage(owner, ptFile)
{
    auto* editor = new TSyntaxEditFull(this);
    SetUpEditor(editor);
    editor->OnChange = [this] { EditorChange(); };
    editor->OnSelectionChange = [this] { EditorSelectionChange(); };
    editor->OnKeyDown = [this](QKeyEvent* e) { return EditorKeyDown(e); };
    editor->OnKeyPress = [this](QKeyEvent* e) { return EditorKeyPress(e); };
    editor->OnHintShow = [this](const QPoint& p, QRect& area) { return HintAt(p, area); };
}

TSyntaxEditFull& TEditorPageFull::Editor() const { return static_cast<TSyntaxEditFull&>(*reEditor); }

int TEditorPageFull::GetSourceLineCount() const { return reEditor->LineCount(); }

// Gives the number back only when this page holds the highest one: with 1, 2 and 3 open, closing 3
// makes the next new page 3 again, while closing 2 leaves the next at 4. Pages loaded from a file
// have the number -1 and do not take part.
void TEditorPageFull::Close()
{
    if (FileId == Owner.LastFileId && FileId > 0)
        --Owner.LastFileId;
}

std::string TEditorPageFull::GetName() const
{
    if (FileName.empty())
        return Owner.tabText(Owner.indexOf(const_cast<TEditorPageFull*>(this))).toStdString();
    return std::filesystem::path(FileName).filename().string();
}

void TEditorPageFull::SidebarDrawLineNumbers(QPainter& painter)
{
    TEditorPage::SidebarDrawLineNumbers(painter);
    const int digits = GetLineNumberDigits();
    const int caretRow = reEditor->Row();
    for (int row = FirstDrawnRow(); row <= LastDrawnRow(); ++row) {
        const int n = row + 1;
        const int y = RowY(row);
        const QString mark = FileRowMark(n, row == caretRow);
        DrawMark(painter, y, digits, mark, mark == QLatin1String(".") ? 2 : 0);
    }
}

void TEditorPageFull::LoadFromFile()
{
    LoadFromString(ReadScriptFile(FileName, &Encoding));
}

void TEditorPageFull::LoadFromString(const QString& text)
{
    reEditor->BeginUpdate();
    reEditor->LoadText(text);
    reEditor->EndUpdate();
    // Comes last, since a change reported during the load would set the flag through EditorChange.
    SetModified(false);
}

// Returns false when the user declines to lose characters; the file, the tab text and the modified
// flag then stay as they were. The owner's ConfirmLossySave, if set, replaces the built-in
// question.
bool TEditorPageFull::SaveToFile()
{
    const QString text = reEditor->toPlainText();
    if (!FitsScriptEncoding(text, Encoding)) {
        const bool go = Owner.ConfirmLossySave
                            ? Owner.ConfirmLossySave(*this)
                            : ShowCustomDialog(TranslateText("Αποθήκευση"),
                                               TranslateText("Το κείμενο έχει χαρακτήρες που δεν αποθηκεύονται και θα γίνουν ?. Να αποθηκευτεί;"),
                                               TMsgKind::Warning, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
        if (!go)
            return false;
    }
    WriteScriptFile(FileName, text, Encoding);
    Owner.setTabText(Owner.indexOf(this), Q(PageCaptionOf(FileName)));
    SetModified(false);
    return true;
}

// The flag is set even for a page that is not yet in a tab, but the icon needs one; LoadPage
// therefore calls this again after adding the page. Image 0 marks a modified page, 1 an unmodified
// debugger page, and -1 stands for none. An index past the end of the owner's Images gives an
// empty icon as well.
void TEditorPageFull::SetModified(bool modified)
{
    Modified = modified;
    const int index = Owner.indexOf(this);
    if (index < 0)
        return;
    const int image = modified ? 0 : Debugger ? 1 : -1;
    Owner.setTabIcon(index, image >= 0 && image < Owner.Images.size() ? Owner.Images[image] : QIcon());
}

void TEditorPageFull::EditorChange()
{
    SetModified(true);
    pbSidebar->update();
    if (OnChange)
        OnChange(*this);
}

void TEditorPageFull::EditorSelectionChange()
{
    const int row = reEditor->Row();
    if (row != PrevRow) {
        pbSidebar->update();
        PrevRow = row;
    }
    if (OnSelectionChange)
        OnSelectionChange(*this);
}

bool TEditorPageFull::EditorKeyDown(QKeyEvent* event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const int count = Owner.count();
        const int step = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        // Adding count keeps the sum from going negative, so the step wraps in both directions:
        // with 3 pages, one back from page 0 is (0 - 1 + 3) % 3 = 2.
        Owner.setCurrentIndex((Owner.currentIndex() + step + count) % count);
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QTextCursor cursor = reEditor->textCursor();
        const int start = cursor.selectionStart();
        cursor.setPosition(start);
        QTextCursor at(reEditor->document());
        at.setPosition(start);
        QString inserted = QStringLiteral("\n");
        if (reEditor->Options->Edit.AutoIndent && at.blockNumber() < reEditor->LineCount())
            inserted += QString(reEditor->GetIndentationLevel(at.positionInBlock(), at.blockNumber()), QLatin1Char(' '));
        cursor.insertText(inserted);
        reEditor->setTextCursor(cursor);
        return true;
    }
    return false;
}

bool TEditorPageFull::EditorKeyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Tab || (event->modifiers() & Qt::ControlModifier))
        return false;
    QTextCursor cursor = reEditor->textCursor();
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(QString(std::max(reEditor->Options->Edit.TabLength, 0), QLatin1Char(' ')));
    reEditor->setTextCursor(cursor);
    return true;
}

QString TEditorPageFull::HintAt(const QPoint& point, QRect& area)
{
    const QTextCursor under = reEditor->cursorForPosition(point);
    // The section search counts characters from 1, document cursors count from 0: a section with
    // start 5 and length 3 lies between cursor positions 4 and 7. The same positions index the
    // converted bytes, so the conversion has to yield one byte for each character.
    const int charIndex = under.position() + 1;
    const std::string text = ToScriptBytes(reEditor->toPlainText());
    int start = 0, length = 0;
    if (charIndex < 1 || charIndex > static_cast<int>(text.size()) ||
        !GetHintSectionBounds(text, charIndex, start, length) || length <= 0)
        return {};
    QTextCursor first(reEditor->document());
    first.setPosition(start - 1);
    QTextCursor last(reEditor->document());
    last.setPosition(start - 1 + length);
    const QRect a = reEditor->cursorRect(first);
    const QRect b = reEditor->cursorRect(last);
    area = QRect(QPoint(a.left(), a.top()), QPoint(b.left() - 1, a.top() + reEditor->fontMetrics().height()));
    std::string hint;
    if (OnHintShow)
        OnHintShow(*this, text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)), charIndex,
                   under.blockNumber(), hint);
    return FromScriptBytes(hint);
}

TEditorPageLine::TEditorPageLine(TEditor& owner, bool monitor, const std::string& with)
    : TEditorPage(owner, ptSession)
{
    auto* editor = new TSyntaxEditLine(this);
    SetUpEditor(editor);
    editor->OnExecute = [this](const QString& text) { EditorExecute(text); };
    editor->OnKeyDown = [this](QKeyEvent* e) { return EditorKeyDown(e); };
    editor->OnChange = [this] {
        pbSidebar->update();
        if (OnChange)
            OnChange(*this);
    };
    editor->OnMouseDown = [this](QMouseEvent*) { KeepCaretInInput(); };
    editor->OnMouseUp = [this](QMouseEvent*) { KeepCaretInInput(); };
    RunTime = MakeEditorRunTime(owner.RunTimeClass, monitor);
    RunTime->PersistentWith = with;
    // The output and error callbacks are set before InteractiveBegin, so that whatever the start
    // prints or reports arrives in this page.
    RunTime->OnStdOut = [this](TRunTime&, const std::string& text) { RunTimeStdOut(text); };
    RunTime->OnStdError = [this](TRunTime&, TRunResults& results) { RunTimeStdError(results); };
    CountRunningScripts(*RunTime);
    // If this throws, the members and the base class are destroyed, the child widgets with them,
    // and NewSession passes the exception on before it has taken a number. The destructor of this
    // class does not run in that case.
    RunTime->InteractiveBegin();
    // A monitor without a sibling has no state to complete from.
    editor->FRunTime = monitor ? nullptr : RunTime.get();
}

// Attaches a monitor to the run time whose state it inspects; other consoles ignore the call. The
// state is copied at once, so that completion can use it before any input has been run. A null
// sibling takes the run time away from the editor again.
void TEditorPageLine::SetSibling(TRunTime* sibling)
{
    if (!RunTime->Monitor)
        return;
    FSibling = sibling;
    if (sibling != nullptr)
        RunTime->CopyFrom(*sibling);
    reEditor->FRunTime = sibling != nullptr ? RunTime.get() : nullptr;
}

bool TEditorPageLine::RunInput(const std::string& text)
{
    if (RunTime->Monitor) {
        if (FSibling == nullptr) {
            WriteLn(Q(TranslateText("Καμία εκτέλεση σε παύση")));
            return false;
        }
        // Copied again for each input, since the sibling may have run on since the last copy.
        RunTime->CopyFrom(*FSibling);
    }
    // What the input changes is known by the session's name.
    RunTime->RunName = GetName();
    RunTime->InteractiveRun(text);
    return true;
}

TEditorPageLine::~TEditorPageLine()
{
    // Closing the console's scopes runs no script; nothing may leave a
    // destructor all the same.
    try {
        RunTime->InteractiveEnd();
    } catch (...) {
    }
}

TSyntaxEditLine& TEditorPageLine::Editor() const { return static_cast<TSyntaxEditLine&>(*reEditor); }

int TEditorPageLine::GetSourceLineCount() const { return Editor().LineIndex - 1; }

void TEditorPageLine::Close()
{
    if (SessionId == Owner.LastSessionId && SessionId > 0)
        --Owner.LastSessionId;
}

std::string TEditorPageLine::GetName() const
{
    return Owner.tabText(Owner.indexOf(const_cast<TEditorPageLine*>(this))).toStdString();
}

void TEditorPageLine::SidebarDrawLineNumbers(QPainter& painter)
{
    TEditorPage::SidebarDrawLineNumbers(painter);
    const int digits = GetLineNumberDigits();
    const int caretRow = reEditor->Row();
    const auto& lines = Editor().LineList;
    // The line list is kept apart from the document's rows, so the row is checked against its size
    // as well and the index stays valid while the two differ in length.
    for (int row = FirstDrawnRow(); row <= LastDrawnRow() && row < static_cast<int>(lines.size()); ++row) {
        const TSyntaxLine& line = lines[static_cast<size_t>(row)];
        const QString mark =
            line.Input ? (row == caretRow ? QString::number(line.Index) : QStringLiteral("-")) : QStringLiteral(".");
        DrawMark(painter, RowY(row), digits, mark);
    }
}

void TEditorPageLine::LoadFromFile(const std::string& fileName) { LoadFromString(ReadScriptFile(fileName)); }

void TEditorPageLine::LoadFromString(const QString& text)
{
    reEditor->BeginUpdate();
    reEditor->setPlainText(text);
    reEditor->EndUpdate();
}

void TEditorPageLine::SaveToFile(const std::string& fileName)
{
    // A console's text that the code page cannot hold goes out whole, in UTF-8.
    const QString text = reEditor->toPlainText();
    WriteScriptFile(fileName, text, FitsScriptCodePage(text) ? TScriptFileEncoding::Cp1253 : TScriptFileEncoding::Utf8);
}

void TEditorPageLine::Write(const QString& text) { Editor().Write(text); }
void TEditorPageLine::WriteLn(const QString& text) { Editor().WriteLn(text); }
void TEditorPageLine::Prompt(const QString& prompt) { Editor().Prompt(prompt); }
void TEditorPageLine::Enter(const QString& lineText, bool continueInput) { Editor().Enter(lineText, continueInput); }

void TEditorPageLine::Run(const std::string& lineText) { RunInput(lineText); }

// LastText is stored before the run because RunTimeStdError shows the failed input from it. That
// callback ends with a prompt of its own, so one is written here only when the run had no error or
// did not take place; otherwise two prompts would appear.
void TEditorPageLine::EditorExecute(const QString& text)
{
    LastText = Utf8ToCp1253(text.toStdString());
    if (!RunInput(LastText) || RunTime->RunResults.ErrorClass == ecNone)
        Prompt(QStringLiteral("> "));
}

void TEditorPageLine::RunTimeStdOut(const std::string& text) { Write(FromScriptBytes(text)); }

void TEditorPageLine::RunTimeStdError(const TRunResults& results)
{
    const std::string rows = LastText;
    if (rows.find('\n') == std::string::npos) {
        // The next input begins on a new row; the failed one is in the
        // history (Up).
        WriteLn(FromScriptBytes("Error in col " + std::to_string(results.CharIndex) + ": " + results.ErrorMsg));
        Prompt(QStringLiteral("> "));
        return;
    }
    WriteLn(FromScriptBytes("Error in line " + std::to_string(results.LineIndex) + ", col " +
                            std::to_string(results.LineCol) + ": " + results.ErrorMsg));
    const std::string marked = MarkedAt(rows, results.CharIndex);
    size_t begin = 0;
    int number = 1;
    // The <= lets an empty last row be printed too. For a text of "a", a CR LF pair and "b", end
    // is 1, the row is "a" and begin becomes 3; the next search finds no break, so "b" is printed
    // and the loop ends.
    while (begin <= marked.size()) {
        size_t end = marked.find("\r\n", begin);
        const std::string row = marked.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        char head[16];
        std::snprintf(head, sizeof head, "%4d:  ", number++);
        WriteLn(FromScriptBytes(head + row));
        if (end == std::string::npos)
            break;
        begin = end + 2;
    }
    Prompt(QStringLiteral("> "));
}

void TEditorPageLine::KeepCaretInInput()
{
    TSyntaxEditLine& edit = Editor();
    QTextCursor cursor = edit.textCursor();
    // A caret before LineStart, where the current input begins, is brought forward to it: with
    // LineStart 40, a click at 12 lands at 40 and a click at 45 stays.
    const int position = std::max(cursor.position(), edit.LineStart);
    cursor.setPosition(position);
    edit.setTextCursor(cursor);
}

void TEditorPageLine::KeepEditInInput(QKeyEvent* event)
{
    // Copying and moving the caret may reach the output; a key that
    // changes text works on the input row only.
    const QString text = event->text();
    // Ctrl combinations usually carry a control character or no text and so fail isPrint; Cut and
    // Paste are therefore tested separately.
    const bool edits = (!text.isEmpty() && text.at(0).isPrint()) || event->key() == Qt::Key_Backspace ||
                       event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut) ||
                       event->matches(QKeySequence::Paste);
    if (!edits)
        return;
    TSyntaxEditLine& edit = Editor();
    QTextCursor cursor = edit.textCursor();
    const int end = edit.document()->characterCount() - 1;
    // With LineStart 100 and the end at 110, a selection from 20 to 30 lies in the output and the
    // caret goes to 110; one from 90 to 105 shrinks to 100 to 105; one from 102 to 105 is left
    // alone.
    int from = cursor.selectionStart(), to = cursor.selectionEnd();
    if (to < edit.LineStart)
        from = to = end;
    else if (from < edit.LineStart)
        from = edit.LineStart;
    // An unchanged selection is not set again, as that would put the caret at its right end even
    // if it was made from right to left.
    if (from == cursor.selectionStart() && to == cursor.selectionEnd())
        return;
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

bool TEditorPageLine::EditorKeyDown(QKeyEvent* event)
{
    // Runs first because it may move the caret, and the position read below has to be the
    // corrected one. A result of true reports the key as handled; false leaves it to the editor's
    // usual treatment.
    KeepEditInInput(event);
    TSyntaxEditLine& edit = Editor();
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const int caret = edit.Character();
    const int end = edit.document()->characterCount() - 1;
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (caret <= edit.LineStart)
            return true;
        if (ctrl) {
            QTextCursor cursor = edit.textCursor();
            // GetPreviousWord works with positions from 1 and the cursor with positions from 0,
            // hence the + 1 and the - 1. The max keeps the deletion from reaching back into the
            // prompt.
            cursor.setPosition(std::max(edit.GetPreviousWord(caret + 1) - 1, edit.LineStart));
            cursor.setPosition(caret, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: edit.Execute(shift); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    case Qt::Key_End: edit.SetCharacter(end); return true;
    case Qt::Key_Home: edit.SetCharacter(edit.LineStart); return true;
    case Qt::Key_Left: return caret <= edit.LineStart;
    case Qt::Key_Right: return caret >= end;
    case Qt::Key_Up:
        if (ctrl) {
            // Ctrl+Up goes to the start of the input, and with Shift it selects the way there: a
            // caret at 107 and LineStart 100 leave the anchor at 107 and the caret at 100. The
            // first setPosition places that anchor.
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(shift ? caret : edit.LineStart);
            cursor.setPosition(edit.LineStart, shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            edit.setTextCursor(cursor);
        } else {
            edit.HistoryPrev();
        }
        return true;
    case Qt::Key_Down:
        if (!ctrl) {
            edit.HistoryNext();
        } else if (!shift) {
            edit.SetCharacter(end);
        } else if (!edit.textCursor().hasSelection()) {
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            edit.setTextCursor(cursor);
        }
        return true;
    default: return false;
    }
}

TEditor::TEditor(QWidget* parent) : QTabWidget(parent)
{
    SessionCaption = TranslateText("Συνεδρία") + " ";
    PageCaption = TranslateText("Αρχείο#Edit#") + " ";
    InitializeOptions();
    tabBar()->installEventFilter(this);
    setDocumentMode(true);
    // A file page that comes to the front gives its editor the focus.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto* page = dynamic_cast<TEditorPageFull*>(Page(index)))
            page->SetFocusToEditor();
    });
}

void TEditor::ChangeInsertState()
{
    if (TEditorPage* page = Page(currentIndex()))
        page->reEditor->setOverwriteMode(!page->reEditor->overwriteMode());
}

TEditor::~TEditor()
{
    // The pages go before the icons and options they point into.
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
}

void TEditor::InitializeOptions()
{
    Options.Common.HideTabOnSinglePage = false;
    Options.Pages[ptSession] = DefaultEditorPageOptions();
    Options.Pages[ptFile] = DefaultEditorPageOptions();
}

// addTab makes the tab widget the parent of the page, which had none until now. The tab has to
// exist before SetTabVisibility counts the pages and before the page can be made current.
void TEditor::AddAndShow(TEditorPage* page, const std::string& caption)
{
    addTab(page, Q(caption));
    page->reEditor->EditorOptionsChange();
    SetTabVisibility();
    setCurrentWidget(page);
}

TEditorPageLine* TEditor::NewSession(bool monitor, const std::string& with)
{
    // A run time that cannot start (no System module) leaves no page and
    // takes no number.
    auto* page = new TEditorPageLine(*this, monitor, with);
    page->SessionId = ++LastSessionId;
    AddAndShow(page, SessionCaption + std::to_string(LastSessionId));
    return page;
}

TEditorPageFull* TEditor::NewPage()
{
    ++LastFileId;
    auto* page = new TEditorPageFull(*this);
    page->FileId = LastFileId;
    AddAndShow(page, PageCaption + std::to_string(LastFileId));
    page->SetModified(false);
    page->reEditor->SetCharacter(0);
    return page;
}

TEditorPageFull* TEditor::LoadPage(const std::string& fileName, bool debugger)
{
    // Held by a unique_ptr until the text is loaded, so that an exception deletes the page; it is
    // released just before AddAndShow hands it to the tab widget.
    auto page = std::make_unique<TEditorPageFull>(*this);
    page->SetFileName(fileName);
    page->Debugger = debugger;
    page->FileId = -1;
    page->LoadFromFile();  // file errors reach the caller, no page is left
    TEditorPageFull* added = page.release();
    AddAndShow(added, PageCaptionOf(fileName));
    added->SetModified(false);
    added->reEditor->SetCharacter(0);
    return added;
}

bool TEditor::SavePage(int index)
{
    auto* page = dynamic_cast<TEditorPageFull*>(Page(index));
    return page != nullptr && page->SaveToFile();
}

TEditorPage* TEditor::Page(int index) const { return qobject_cast<TEditorPage*>(widget(index)); }

// Closing a page in the background keeps the current one. Closing the current page picks its right
// neighbour, or the left one at the end: of 3 tabs, closing index 0 picks 1 and closing index 2
// picks 1 too. A sole page has no successor and gives null.
TEditorPage* TEditor::GetNewActivePage(TEditorPage* page) const
{
    if (currentWidget() != page)
        return qobject_cast<TEditorPage*>(currentWidget());
    if (count() < 2)
        return nullptr;
    const int index = indexOf(page);
    return Page(index + 1 < count() ? index + 1 : index - 1);
}

bool TEditor::ClosePage(int index)
{
    TEditorPage* page = Page(index);
    if (page == nullptr)
        return false;
    // A run still consults the breakpoints of its pages: the page stays.
    if (IsPageInUse && IsPageInUse(*page))
        return false;
    page->Close();
    // The successor is picked while the page still has its tab, since removeTab shifts the indexes
    // behind it. DebuggerPage is cleared before the delete, because SidebarDrawSymbols would
    // otherwise compare against a pointer to a deleted page.
    TEditorPage* next = GetNewActivePage(page);
    if (DebuggerPage == page)
        DebuggerPage = nullptr;
    removeTab(index);
    delete page;
    SetTabVisibility();
    if (next != nullptr)
        setCurrentWidget(next);
    return true;
}

void TEditor::SetTabVisibility()
{
    tabBar()->setVisible(!(Options.Common.HideTabOnSinglePage && count() <= 1));
}

void TEditor::RedrawIcons() { Icons.Redraw(Options); }

void TEditor::OptionsChange()
{
    // The bitmaps are drawn over the sidebar colour, so they have to be renewed before the
    // sidebars are repainted with a changed one.
    RedrawIcons();
    for (int i = 0; i < count(); ++i)
        if (TEditorPage* page = Page(i))
            page->reEditor->EditorOptionsChange();
    SetTabVisibility();
    if (Options.Common.HideTabOnSinglePage && count() == 1)
        setCurrentIndex(0);
    update();
    for (int i = 0; i < count(); ++i)
        if (TEditorPage* page = Page(i))
            page->pbSidebar->update();
}

void TEditor::MiddleClickTab(int index)
{
    TEditorPage* page = Page(index);
    if (page == nullptr)
        return;
    // The handler may clear this to keep the page. Without a handler the page closes, subject to
    // the check in ClosePage.
    bool canClose = true;
    if (page->OnCloseQuery)
        page->OnCloseQuery(*page, canClose);
    if (canClose)
        ClosePage(index);
}

bool TEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabBar() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton) {
            const int index = tabBar()->tabAt(mouse->position().toPoint());
            if (index >= 0)
                MiddleClickTab(index);
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

}  // namespace vialtro
