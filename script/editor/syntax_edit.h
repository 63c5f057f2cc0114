#pragma once
// The script text control: a plain-text editor with one font, the caret
// helpers the pages and popups use (row, column, character, visible rows),
// word-wise caret movement, the token under a position, indentation
// measuring, the colouring of its text, and the keys that open and drive
// code completion and function assist. TSyntaxEditFull is the editor of a
// file page with the smart Backspace; the console derives its own class.
#include "script/editor/editor_options.h"
#include "script/interpreter/token.h"

#include <QPlainTextEdit>

#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace vialtro {

class TIDEAssistFunctionForm;
class TIDECodeCompletionForm;
class TIDEHintForm;
class TRunTime;
class TScriptHighlighter;
class TType;

// The longest text the control takes.
inline constexpr qint64 MaxScriptTextLength = 2147483645;
// The waits after "." and "(" before a popup opens.
inline constexpr int PopupDelayMs = 500;

class TSyntaxEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TSyntaxEdit(QWidget* parent = nullptr);
    ~TSyntaxEdit() override;

    // Caret helpers; characters count from 0, a row break is one character.
    int Character() const;
    void SetCharacter(int value);
    int Column() const;
    void SetColumn(int value);
    int Row() const;
    void SetRow(int value);
    int TopRow() const;
    int BottomRow() const;
    int LineCount() const;
    // The top of a row and its height in the control's pixels, and the row
    // at a height (rows past the text counted on at the last row's height).
    int RowTop(int row) const;
    int RowHeight(int row) const;
    int RowAtY(int y) const;
    QString RowText(int row) const;

    // Park the change notifications of a programmatic edit; they do not
    // nest.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdating; }

    // Leading blanks of the row, counting at most col characters.
    int GetIndentationLevel(int col, int row) const;
    // The token of the highlighting scan whose characters hold the 1-based
    // index; false in blank space between tokens.
    bool GetTokenAtCharIndex(int charIndex, TToken& token) const;
    bool GetTokenAtPosition(int x, int y, TToken& token) const;
    // 1-based positions: the start of the word before, the start of the
    // next word.
    int GetPreviousWord(int startIndex) const;
    int GetNextWord(int startIndex) const;

    // The text as the interpreter sees it: Windows-1253 rows ended by CR LF.
    std::string ScriptSourceText() const;

    // Colouring.
    void HighlightText(bool modifiedOnly);
    // Replaces the whole text; only the rows in view are coloured now, the
    // others as they come into view.
    void LoadText(const QString& text);
    // Colours the rows in view that are not coloured yet.
    void ColourRowsInView();
    void DehighlightText();
    // The background and the text colour of the options.
    void ApplyPaletteOfOptions();
    virtual void EditorOptionsChange() = 0;

    // The popups' side.
    void AssistantInsertText(const std::string& text, int offset);
    void CodeCompletionStart(bool evaluate);
    void CodeCompletionChange();
    void CodeCompletionStop();
    void CodeCompletionTimerTimer();
    void AssistFunctionStart();
    void AssistFunctionStop();
    void AssistFunctionTimerTimer();
    // Queues a completion update after the caret moved or a character went
    // in.
    void PostCodeCompletionChange();

    bool CodeCompletionVisible() const;
    bool AssistFunctionVisible() const;
    bool HintVisible() const;

    QWidget* pbSidebar = nullptr;
    PEditorPageOptions Options = nullptr;
    TRunTime* FRunTime = nullptr;
    TRunTimeClass FRunTimeClass;
    std::string FFilename;
    std::vector<TType*> FTypes;
    TIDEHintForm* FHintForm = nullptr;
    TIDECodeCompletionForm* FCodeCompletionForm = nullptr;
    TIDEAssistFunctionForm* FAssistFunctionForm = nullptr;
    QTimer* CodeCompletionTimer = nullptr;
    QTimer* AssistFunctionTimer = nullptr;
    TScriptHighlighter* Highlighter = nullptr;

    // The page's handlers: a key or character the control did not consume;
    // true consumes it.
    std::function<bool(QKeyEvent*)> OnKeyDown;
    std::function<bool(QKeyEvent*)> OnKeyPress;
    std::function<void()> OnChange;
    std::function<void()> OnSelectionChange;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseUp;
    std::function<void(QMouseEvent*)> OnMouseMove;

    // Marks characters as a link (from the 1-based character index), and
    // takes the mark away; one area at a time.
    void HighlightArea(int charIndex, int length);
    void DehighlightArea();
    bool AreaHighlighted() const { return FAreaLength > 0; }
    // A tool-tip asked for at a point of the viewport: the text to show.
    std::function<QString(const QPoint&, QRect&)> OnHintShow;

signals:
    void Scrolled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    // The control's own keys; true consumes the key.
    virtual bool KeyDown(QKeyEvent* event);
    // Keys after the page's handler (the file page's Backspace).
    virtual bool KeyDownAfterPage(QKeyEvent* event);
    virtual bool KeyPress(QKeyEvent* event);

private:
    void ShowHintAt(const QPoint& viewportPos, const QPoint& globalPos);
    bool FUpdating = false;
    int FAreaStart = 0;
    int FAreaLength = 0;
};

class TSyntaxEditFull : public TSyntaxEdit {
    Q_OBJECT
public:
    using TSyntaxEdit::TSyntaxEdit;
    void EditorOptionsChange() override;
    // The number of characters Backspace deletes before the caret.
    int BackspaceCount(bool ctrl) const;

protected:
    bool KeyDownAfterPage(QKeyEvent* event) override;
};

}  // namespace vialtro
