/*
 * Turns Qt's key, mouse, paint and tool-tip events into calls on the popups, the highlighter and
 * the page's callbacks. A key passes through a fixed chain: Enter for an open completion list,
 * KeyDown, OnKeyDown, KeyDownAfterPage, KeyPress, and last the base class; the first step that
 * consumes it ends the chain. Qt counts characters from 0 while the scanner and word helpers count
 * from 1, hence the +1 and -1 wherever the two meet. FUpdating is the shared flag that keeps
 * programmatic changes from reaching OnChange and OnSelectionChange.
 */
#include "script/editor/syntax_edit.h"

#include "script/editor/assist_function.h"
#include "script/editor/code_assist_text.h"
#include "script/editor/code_completion.h"
#include "script/editor/script_text.h"
#include "script/editor/syntax_highlighter.h"
#include "script/interpreter/scanner.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

namespace vialtro {

TSyntaxEdit::TSyntaxEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The document records no undo steps, and KeyDown swallows Ctrl+Z to match.
    setUndoRedoEnabled(false);
    setTabChangesFocus(false);
    setFrameShape(QFrame::NoFrame);
    // Moves without a button reach the page (the link under Ctrl).
    viewport()->setMouseTracking(true);
    Highlighter = new TScriptHighlighter(document());
    FHintForm = new TIDEHintForm(this);
    CodeCompletionTimer = new QTimer(this);
    CodeCompletionTimer->setSingleShot(true);
    connect(CodeCompletionTimer, &QTimer::timeout, this, [this] { CodeCompletionTimerTimer(); });
    AssistFunctionTimer = new QTimer(this);
    AssistFunctionTimer->setSingleShot(true);
    connect(AssistFunctionTimer, &QTimer::timeout, this, [this] { AssistFunctionTimerTimer(); });
    FCodeCompletionForm = new TIDECodeCompletionForm(this);
    FCodeCompletionForm->Editor = this;
    // The form hands the chosen text back through this callback, so the insertion runs with the
    // editor's own parking and notification.
    FCodeCompletionForm->OnInsertText = [this](const std::string& text, int offset) {
        AssistantInsertText(text, offset);
    };
    FAssistFunctionForm = new TIDEAssistFunctionForm(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (pbSidebar)
            pbSidebar->update();
        emit Scrolled();
    });
    // The callbacks are tested when the signal arrives, so a page may set or replace them at any
    // time after construction.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!FUpdating && OnChange)
            OnChange();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!FUpdating && OnSelectionChange)
            OnSelectionChange();
    });
}

TSyntaxEdit::~TSyntaxEdit() = default;

int TSyntaxEdit::Character() const { return textCursor().position(); }

void TSyntaxEdit::SetCharacter(int value)
{
    QTextCursor cursor = textCursor();
    // characterCount includes the closing paragraph mark, so the last caret position is one less:
    // "abc" counts 4 and allows positions 0 to 3. An empty document still counts 1, which keeps
    // the range valid.
    cursor.setPosition(std::clamp(value, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TSyntaxEdit::Column() const { return textCursor().positionInBlock(); }

void TSyntaxEdit::SetColumn(int value)
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    // A block's length includes its row break, so length - 1 is the caret behind the last
    // character. An empty row has length 1 and allows only column 0.
    cursor.setPosition(block.position() + std::clamp(value, 0, block.length() - 1));
    setTextCursor(cursor);
}

int TSyntaxEdit::Row() const { return textCursor().blockNumber(); }

void TSyntaxEdit::SetRow(int value)
{
    const int row = std::clamp(value, 0, LineCount() - 1);
    // Read before the caret moves, so that the column carries over to the new row. It is cut to
    // that row's length: from column 10 to a row of 4 characters the caret lands at column 4.
    const int column = Column();
    const QTextBlock block = document()->findBlockByNumber(row);
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.position() + std::min(column, block.length() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TSyntaxEdit::TopRow() const { return firstVisibleBlock().blockNumber(); }

int TSyntaxEdit::BottomRow() const
{
    const QRect r = viewport()->rect();
    // Asks for the text position nearest to a point just inside the lower left corner. When the
    // text ends above that point, this gives the last row.
    return cursorForPosition(QPoint(r.left() + 1, r.bottom() - 2)).blockNumber();
}

int TSyntaxEdit::LineCount() const { return document()->blockCount(); }

int TSyntaxEdit::RowTop(int row) const
{
    const QTextBlock block = document()->findBlockByNumber(row);
    // The block's geometry is moved by the scroll offset into viewport pixels, then by the
    // viewport's place into the control's. Rows scrolled off above come out negative.
    return qRound(blockBoundingGeometry(block).translated(contentOffset()).top()) + viewport()->y();
}

int TSyntaxEdit::RowHeight(int row) const
{
    // From the rows' tops: the bounding rectangles of the first and the
    // last row hold the document's margins too.
    const int count = LineCount();
    if (row + 1 < count)
        return std::max(1, RowTop(row + 1) - RowTop(row));
    if (row > 0)
        return std::max(1, RowTop(row) - RowTop(row - 1));
    return std::max(1, fontMetrics().height());
}

int TSyntaxEdit::RowAtY(int y) const
{
    const int last = LineCount() - 1;
    const int lastBottom = RowTop(last) + RowHeight(last);
    // Below the text, imaginary rows of the last row's height continue the count. With last row 9
    // ending at 160 and 16 pixels high, y = 170 gives row 10 and y = 176 gives row 11.
    if (y >= lastBottom)
        return last + 1 + (y - lastBottom) / RowHeight(last);
    const int top = TopRow();
    // Above the first visible row the count runs backwards at that row's height. The extra -1 puts
    // the edges right: with row 5 at top 0 and 16 pixels high, y = -1 to -16 give row 4 and y =
    // -17 gives row 3.
    if (y < RowTop(top))
        return top - 1 - (RowTop(top) - y - 1) / RowHeight(top);
    return cursorForPosition(QPoint(0, y - viewport()->y())).blockNumber();
}

QString TSyntaxEdit::RowText(int row) const { return document()->findBlockByNumber(row).text(); }

// A plain flag, not a counter: an inner EndUpdate would also end the outer update. Code that may
// run inside another update saves the flag and restores it.
void TSyntaxEdit::BeginUpdate() { FUpdating = true; }

void TSyntaxEdit::EndUpdate() { FUpdating = false; }

int TSyntaxEdit::GetIndentationLevel(int col, int row) const
{
    const QString text = RowText(row);
    int n = 0;
    // Only spaces count; a tab ends the run like any other character.
    while (n < col && n < text.size() && text[n] == QLatin1Char(' '))
        ++n;
    return n;
}

bool TSyntaxEdit::GetTokenAtCharIndex(int charIndex, TToken& token) const
{
    // Each call scans the whole text afresh, so the cost grows with the length of the text.
    TScanner scanner;
    scanner.Highlighting = true;
    scanner.Scan({}, ToScriptBytes(toPlainText()));
    for (const TToken& t : scanner.Tokens) {
        // Row ends and tokens without text are passed over, so an index on a row break finds
        // nothing.
        if (t.Text.empty() || t.Id == tkEndOfLine)
            continue;
        // The end is exclusive: a token of 3 characters at CharIndex 5 holds the indices 5, 6 and
        // 7.
        if (charIndex >= t.CharIndex && charIndex < t.CharIndex + static_cast<int>(t.Text.size())) {
            token = t;
            return true;
        }
    }
    return false;
}

bool TSyntaxEdit::GetTokenAtPosition(int x, int y, TToken& token) const
{
    // The cursor's position counts from 0, the token search from 1.
    return GetTokenAtCharIndex(cursorForPosition(QPoint(x, y)).position() + 1, token);
}

int TSyntaxEdit::GetPreviousWord(int startIndex) const
{
    const std::string text = ToScriptBytes(toPlainText());
    // The search begins one character before startIndex, so a caret already at a word's start goes
    // on to the word before. In "ab cd", 6 (behind the d) gives 4, and 4 gives 1.
    int i = startIndex - 1;
    while (i >= 1 && !IsIdentChar(text[static_cast<size_t>(i - 1)]))
        --i;
    // Nothing but separators lay before the start, so the start of the text is the answer.
    if (i < 1)
        return 1;
    while (i >= 1 && IsIdentChar(text[static_cast<size_t>(i - 1)]))
        --i;
    return i + 1;
}

int TSyntaxEdit::GetNextWord(int startIndex) const
{
    const std::string text = ToScriptBytes(toPlainText());
    const int size = static_cast<int>(text.size());
    int i = startIndex;
    // First leaves the word the position is in, then the separators behind it: in "ab cd", 1 gives
    // 4. From 4 there is no further word and the result is 6, the place behind the last character.
    while (i <= size && IsIdentChar(text[static_cast<size_t>(i - 1)]))
        ++i;
    if (i < size)
        while (i <= size && !IsIdentChar(text[static_cast<size_t>(i - 1)]))
            ++i;
    return std::min(i, size + 1);
}

std::string TSyntaxEdit::ScriptSourceText() const
{
    const std::string bytes = ToScriptBytes(toPlainText());
    std::string text;
    // Room for one line feed per row and the closing CR LF, so that the loop need not reallocate.
    text.reserve(bytes.size() + static_cast<size_t>(LineCount()) + 2);
    for (char c : bytes) {
        text.push_back(c);
        // A row break arrives here as a single CR and leaves as CR LF. The last row gets its own
        // CR LF below, so "a", CR, "b" becomes "a", CR LF, "b", CR LF.
        if (c == '\r')
            text.push_back('\n');
    }
    return text + "\r\n";
}

void TSyntaxEdit::ApplyPaletteOfOptions()
{
    // Without options the palette stays as it is.
    if (Options == nullptr)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorValueToQColor(Options->Attributes[ekWhitespace].Color));
    p.setColor(QPalette::Text, ColorValueToQColor(Options->Attributes[ekPlainText].Color));
    setPalette(p);
}

void TSyntaxEdit::HighlightText(bool modifiedOnly)
{
    // The options must be in place before UpdateFormats, and the formats before rehighlight, or
    // the rows would be drawn with the earlier settings.
    Highlighter->Options = Options;
    Highlighter->Enabled = true;
    Highlighter->UpdateFormats();
    ApplyPaletteOfOptions();
    // An edit recolours its own rows as it happens; the whole text only
    // after the options changed.
    if (!modifiedOnly) {
        // Recolouring must not look like an edit to the page, so notifications are parked. The
        // earlier value is put back instead of calling EndUpdate, because the caller may itself be
        // inside an update.
        const bool updating = FUpdating;
        FUpdating = true;
        Highlighter->rehighlight();
        FUpdating = updating;
    }
}

void TSyntaxEdit::DehighlightText()
{
    Highlighter->Options = Options;
    Highlighter->Enabled = false;
    ApplyPaletteOfOptions();
    const bool updating = FUpdating;
    FUpdating = true;
    // Every row is run again with the highlighter switched off, so that colours given earlier do
    // not stay on the text.
    Highlighter->rehighlight();
    FUpdating = updating;
}

void TSyntaxEdit::AssistantInsertText(const std::string& text, int offset)
{
    // Inserting and moving the caret would each notify the page. Both are parked and OnChange is
    // called once by hand at the end, when text and caret are final.
    BeginUpdate();
    QTextCursor cursor = textCursor();
    const int p = cursor.position();
    // Setting the position drops a selection, so the text goes in at the caret and selected text
    // is not replaced.
    cursor.setPosition(p);
    cursor.insertText(FromScriptBytes(text));
    // The offset counts from the insertion point, not from the end of the inserted text: "f()"
    // with offset 2 leaves the caret between the parentheses.
    cursor.setPosition(p + offset);
    setTextCursor(cursor);
    EndUpdate();
    if (OnChange)
        OnChange();
    CodeCompletionStop();
}

namespace {

// Gives the part of the text before the caret that the completion works on. The caret comes in
// counting from 0 and is passed on counting from 1. The start that comes back also counts from 1
// and must be at least 1, since start - 1 is used as an unsigned offset.
std::string SectionBeforeCaret(const TSyntaxEdit& edit, int caret)
{
    const std::string text = ToScriptBytes(edit.toPlainText());
    int start = 0, length = 0;
    GetCompletionSectionBounds(text, caret + 1, start, length);
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

}  // namespace

// Fills the form with the present state of the editor, then lets Change decide. The form is placed
// and shown only when Change accepts the section; otherwise nothing appears. The fields are set
// anew on every start because caret, text and run time may have changed since the last one.
void TSyntaxEdit::CodeCompletionStart(bool evaluate)
{
    TIDECodeCompletionForm& form = *FCodeCompletionForm;
    const std::string section = SectionBeforeCaret(*this, Character());
    const QRect caret = cursorRect();
    // Four pixels below the caret's row, in screen coordinates: a caret at top 40 with a font
    // height of 16 puts the list at 60 before the mapping.
    form.Position = viewport()->mapToGlobal(QPoint(caret.left(), caret.top() + fontMetrics().height() + 4));
    form.RunTimeClass = FRunTimeClass;
    form.SourceFile = FFilename;
    form.SourceLine = Row();
    form.SourceText = ScriptSourceText();
    form.Evaluate = evaluate;
    form.Types = FTypes;
    form.CreateRunTime(FRunTime);
    if (form.Change(section, true)) {
        form.AdjustPlacement();
        form.MakeVisible();
    }
}

void TSyntaxEdit::CodeCompletionChange()
{
    // This usually runs from a queued call, and the list may have closed between the posting and
    // now.
    if (!FCodeCompletionForm->isVisible())
        return;
    if (FCodeCompletionForm->Change(SectionBeforeCaret(*this, Character()), false))
        FCodeCompletionForm->AdjustPlacement();
    else
        CodeCompletionStop();
}

void TSyntaxEdit::CodeCompletionStop() { FCodeCompletionForm->Stop(); }

void TSyntaxEdit::CodeCompletionTimerTimer()
{
    CodeCompletionTimer->stop();
    CodeCompletionStart(false);
}

void TSyntaxEdit::AssistFunctionStart()
{
    const std::string text = ToScriptBytes(toPlainText());
    int start = 0, length = 0;
    // Outside a call there is no section to explain, and the form is left untouched.
    if (!GetAssistSectionBounds(text, Character() + 1, start, length))
        return;
    TIDEAssistFunctionForm& form = *FAssistFunctionForm;
    form.RunTimeClass = FRunTimeClass;
    form.SourceFile = FFilename;
    form.SourceLine = Row();
    form.SourceText = ScriptSourceText();
    const QRect caret = cursorRect();
    // Unlike the completion list, this popup is given the top of the caret's row, not the space
    // below it.
    form.Start(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)),
               viewport()->mapToGlobal(caret.topLeft()), FRunTime);
}

void TSyntaxEdit::AssistFunctionStop() { FAssistFunctionForm->Stop(); }

void TSyntaxEdit::AssistFunctionTimerTimer()
{
    AssistFunctionTimer->stop();
    AssistFunctionStart();
}

void TSyntaxEdit::PostCodeCompletionChange()
{
    // The key handlers run before the base class moves the caret or inserts the character. A
    // direct call would read the old section; the queued one runs when the key has taken effect.
    // Having this as its context, the call is dropped if the editor is destroyed first.
    QMetaObject::invokeMethod(this, [this] { CodeCompletionChange(); }, Qt::QueuedConnection);
}

bool TSyntaxEdit::CodeCompletionVisible() const { return FCodeCompletionForm->isVisible(); }
bool TSyntaxEdit::AssistFunctionVisible() const { return FAssistFunctionForm->isVisible(); }
bool TSyntaxEdit::HintVisible() const { return FHintForm->isVisible(); }

// Handles the editor's own keys before the page sees them. An open completion list has the first
// claim, and each later step runs only while the key is not consumed. Left and Right may be let
// through with a list update posted, so that the base class still moves the caret.
bool TSyntaxEdit::KeyDown(QKeyEvent* event)
{
    const int key = event->key();
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    bool consumed = false;
    if (CodeCompletionVisible() && FCodeCompletionForm->PerformKeyDown(key))
        consumed = true;
    // One Escape closes one popup: the hint first, then the completion list, then the function
    // assist.
    if (!consumed && key == Qt::Key_Escape) {
        if (HintVisible()) {
            FHintForm->Stop();
            consumed = true;
        } else if (CodeCompletionVisible()) {
            CodeCompletionStop();
            consumed = true;
        } else if (AssistFunctionVisible()) {
            AssistFunctionStop();
            consumed = true;
        }
    }
    if (!consumed && key == Qt::Key_Left) {
        if (CodeCompletionVisible()) {
            // With the list open, Left must not carry the caret into the row above, where the
            // section being completed no longer applies. Right is held at the end of a row in the
            // same way.
            if (Column() > 0)
                PostCodeCompletionChange();
            else
                consumed = true;
        }
        if (!consumed && ctrl) {
            // The caret counts from 0 and the word helpers from 1, so one is added going in and
            // taken off coming out.
            SetCharacter(GetPreviousWord(Character() + 1) - 1);
            consumed = true;
        }
    }
    if (!consumed && key == Qt::Key_Right) {
        if (CodeCompletionVisible()) {
            const int caret = Character();
            if (caret >= document()->characterCount() - 1)
                consumed = true;
            else if (textCursor().atBlockEnd())
                consumed = true;
            else
                PostCodeCompletionChange();
        }
        if (!consumed && ctrl) {
            SetCharacter(GetNextWord(Character() + 1) - 1);
            consumed = true;
        }
    }
    if (!consumed && key == Qt::Key_Z && ctrl)
        consumed = true;
    // Insert switches between inserting and overwriting typed characters.
    if (!consumed && key == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        consumed = true;
    }
    // Any key that gets this far cancels a waiting completion. A "." starts the wait again later,
    // in KeyPress, so the list opens only after a pause: typing "." and then "a" within the delay
    // opens nothing.
    CodeCompletionTimer->stop();
    return consumed;
}

bool TSyntaxEdit::KeyDownAfterPage(QKeyEvent*) { return false; }

bool TSyntaxEdit::KeyPress(QKeyEvent* event)
{
    const QString text = event->text();
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Ctrl+Space opens a popup without the delay: function assist directly behind "(", completion
    // anywhere else. Holding Alt as well asks the completion to evaluate.
    if (event->key() == Qt::Key_Space && ctrl) {
        const int caret = Character();
        if (caret > 0 && document()->characterAt(caret - 1) == QLatin1Char('('))
            AssistFunctionStart();
        else
            CodeCompletionStart(alt);
        return true;
    }
    // Arrows, modifiers and other keys without text leave the assist timer running.
    if (text.isEmpty())
        return false;
    const QChar c = text[0];
    // Each timer is started by its own character and stopped by any other, so at most one popup is
    // waiting at a time. A character typed while its popup is already open does not start the wait
    // again.
    if (c == QLatin1Char('(') && !AssistFunctionVisible())
        AssistFunctionTimer->start(PopupDelayMs);
    if (c == QLatin1Char('.') && !CodeCompletionVisible())
        CodeCompletionTimer->start(PopupDelayMs);
    if (c != QLatin1Char('.'))
        CodeCompletionTimer->stop();
    if (c != QLatin1Char('('))
        AssistFunctionTimer->stop();
    if (CodeCompletionVisible())
        PostCodeCompletionChange();
    // The page comes last, so the timers and the list are up to date even when it consumes the
    // character.
    return OnKeyPress && OnKeyPress(event);
}

void TSyntaxEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses the entry of an open completion list first, before the
    // page makes a line break or runs an input.
    if (CodeCompletionVisible() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        FCodeCompletionForm->PerformKeyPress('\r');
        CodeCompletionTimer->stop();
        return;
    }
    // The order matters: the page can take a key before KeyDownAfterPage, but not one that KeyDown
    // has consumed. The || stops at the first handler that returns true.
    if (KeyDown(event) || (OnKeyDown && OnKeyDown(event)) || KeyDownAfterPage(event))
        return;
    if (KeyPress(event))
        return;
    // Only printable characters are held back at the limit. Control characters pass, so a full
    // text can still be edited. One is taken off characterCount for the closing paragraph mark.
    if (!event->text().isEmpty() && event->text()[0].isPrint() &&
        document()->characterCount() - 1 + event->text().size() > MaxScriptTextLength)
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TSyntaxEdit::insertFromMimeData(const QMimeData* source)
{
    // Only the plain text of a paste or drop is used; formatting and pictures do not get in.
    if (!source->hasText())
        return;
    // The space left below the limit. A longer text is cut to fit, not refused, and max keeps the
    // length from going negative.
    const qint64 room = MaxScriptTextLength - (document()->characterCount() - 1);
    QString text = source->text();
    if (text.size() > room)
        text.truncate(static_cast<qsizetype>(std::max<qint64>(room, 0)));
    textCursor().insertText(text);
}

void TSyntaxEdit::focusOutEvent(QFocusEvent* event)
{
    if (CodeCompletionVisible())
        CodeCompletionStop();
    if (AssistFunctionVisible())
        AssistFunctionStop();
    QPlainTextEdit::focusOutEvent(event);
}

void TSyntaxEdit::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, so the page's handler finds the caret where the click put it.
    QPlainTextEdit::mousePressEvent(event);
    if (OnMouseDown)
        OnMouseDown(event);
}

void TSyntaxEdit::LoadText(const QString& text)
{
    // Lazy mode must be on before the text goes in, or all its rows would be coloured at once. The
    // change is not parked here: a caller that wants no OnChange encloses the call in BeginUpdate
    // and EndUpdate.
    Highlighter->StartLazy();
    setPlainText(text);
    Highlighter->FinishLazy(document());
    ColourRowsInView();
}

void TSyntaxEdit::ColourRowsInView()
{
    // Once all rows are coloured this test is the whole cost, which matters because every paint
    // comes through here.
    if (Highlighter->ColouredRows() >= document()->blockCount())
        return;
    // Two more than the rows that fit, for those cut off at the top and bottom. A height of 400
    // with a spacing of 16 gives 27, so from top row 100 the colouring reaches row 127. The max
    // avoids a division by zero.
    const int rows = viewport()->height() / std::max(1, fontMetrics().lineSpacing()) + 2;
    Highlighter->ColourRowsUpTo(firstVisibleBlock().blockNumber() + rows);
}

void TSyntaxEdit::paintEvent(QPaintEvent* event)
{
    // The rows about to be drawn take their colours first, whatever
    // brought them into view.
    ColourRowsInView();
    QPlainTextEdit::paintEvent(event);
}

void TSyntaxEdit::mouseMoveEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(event);
}

void TSyntaxEdit::HighlightArea(int charIndex, int length)
{
    // Asking again for the area already marked changes nothing, so repeated calls cost no repaint.
    if (charIndex - 1 == FAreaStart && length == FAreaLength)
        return;
    FAreaStart = charIndex - 1;
    FAreaLength = std::max(length, 0);
    QTextEdit::ExtraSelection area;
    area.cursor = QTextCursor(document());
    // The two positions span the area, anchor first: index 5 with length 3 selects from 4 to 7.
    // Both are clamped because the text may be shorter than the caller assumed.
    area.cursor.setPosition(std::clamp(FAreaStart, 0, document()->characterCount() - 1));
    area.cursor.setPosition(std::clamp(FAreaStart + FAreaLength, 0, document()->characterCount() - 1),
                            QTextCursor::KeepAnchor);
    area.format.setFontUnderline(true);
    area.format.setForeground(palette().color(QPalette::Link));
    // Extra selections are drawn over the text without changing the document, so no textChanged
    // follows. The call replaces the whole list, which is why only one area can be marked.
    setExtraSelections({area});
    viewport()->setCursor(Qt::PointingHandCursor);
}

void TSyntaxEdit::DehighlightArea()
{
    // A length of 0 means that no area is marked, and then the mouse cursor is left alone too.
    if (FAreaLength == 0)
        return;
    FAreaStart = 0;
    FAreaLength = 0;
    setExtraSelections({});
    viewport()->setCursor(Qt::IBeamCursor);
}

void TSyntaxEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(event);
}

void TSyntaxEdit::ShowHintAt(const QPoint& viewportPos, const QPoint& globalPos)
{
    QRect area;
    // OnHintShow must be set; both callers test it. The handler may fill in area, in viewport
    // coordinates, and the tip goes away when the mouse leaves that rectangle. An empty text hides
    // a tip still showing.
    const QString text = OnHintShow(viewportPos, area);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, text, viewport(), area, 10000);
}

bool TSyntaxEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && OnHintShow) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Here the position is relative to the control, while the handler expects viewport
        // coordinates.
        ShowHintAt(viewport()->mapFrom(this, help->pos()), help->globalPos());
        return true;
    }
    return QPlainTextEdit::event(event);
}

bool TSyntaxEdit::viewportEvent(QEvent* event)
{
    // The mouse rests on the text: the tool-tip request goes to the
    // viewport, not to the control.
    if (event->type() == QEvent::ToolTip && OnHintShow) {
        auto* help = static_cast<QHelpEvent*>(event);
        ShowHintAt(help->pos(), help->globalPos());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void TSyntaxEditFull::EditorOptionsChange()
{
    if (Options != nullptr && Options->Edit.UseSyntaxHighlight)
        HighlightText(false);
    else
        DehighlightText();
}

int TSyntaxEditFull::BackspaceCount(bool ctrl) const
{
    const int caret = textCursor().selectionStart();
    // Up to the start of the word before. In "ab cd" with the caret at 5 the word starts at index
    // 4, so 5 - 4 + 1 = 2 characters go. At the start of the text the result is 0.
    if (ctrl)
        return caret - GetPreviousWord(caret + 1) + 1;
    if (caret == 0)
        return 0;
    QTextCursor at(document());
    at.setPosition(caret);
    const int row = at.blockNumber();
    const int column = at.positionInBlock();
    if (row == 0 || column <= 1)
        return 1;  // at column 0 the row break (CR LF in the file) goes
    if (Options == nullptr || !Options->Edit.BackspaceUnindents)
        return 1;
    const int level = GetIndentationLevel(column, row);
    // Unindenting applies only when nothing but spaces lies before the caret.
    if (level != column)
        return 1;
    // Looks upwards for the nearest row indented less than the caret. Indentation is measured up
    // to the caret's column only, so deeper rows count as equal and are passed over. At column 8,
    // with rows above indented by 12 and then 4, the result is 8 - 4 = 4.
    for (int r = row - 1; r >= 0; --r) {
        const int m = GetIndentationLevel(column, r);
        if (m != level)
            return r == 0 ? 1 : level - m;
    }
    return 1;
}

bool TSyntaxEditFull::KeyDownAfterPage(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Backspace)
        return false;
    // With the list open, Backspace at column 0 is swallowed, as it would join this row to the one
    // above.
    if (CodeCompletionVisible() && Column() == 0)
        return true;
    const int n = BackspaceCount((event->modifiers() & Qt::ControlModifier) != 0);
    const int start = textCursor().selectionStart();
    QTextCursor cursor = textCursor();
    // The count is 0 only at the very start of the text. The removal is not parked, so OnChange
    // follows through textChanged.
    if (n > 0) {
        cursor.setPosition(start - n);
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        cursor.setPosition(start);
    }
    setTextCursor(cursor);
    if (CodeCompletionVisible())
        PostCodeCompletionChange();
    // Backspace is consumed even when nothing was deleted, so the base class does not delete a
    // second time.
    return true;
}

}  // namespace vialtro
