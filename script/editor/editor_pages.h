#pragma once
// The tabbed page control of the script editors: file pages, each editing
// one script with its breakpoints, and console pages, each with a run time
// of its own in which every entered input runs at once. Every page is a
// sidebar (breakpoint and debugger symbols, row numbers) beside its text
// control; the control numbers new pages, keeps the options and the gutter
// icons its pages share, and closes a page on a middle click of its tab.
#include "script/editor/editor_icons.h"
#include "script/editor/editor_options.h"
#include "script/interpreter/breakpoint.h"
#include "script/interpreter/run_results.h"
#include "script/editor/script_text.h"

#include <QIcon>
#include <QList>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace vialtro {

class TEditor;
class TRunTime;
class TSyntaxEdit;
class TSyntaxEditFull;
class TSyntaxEditLine;

enum TEditorDebuggerState : uint8_t { dsNone, dsRunning, dsPaused, dsStopped };
enum TEditorDebuggerErrorClass : uint8_t { deNone, deLexicalError, deSyntaxError, deRuntimeError };

// Sidebar geometry: the marks stand beside the editor's rows (16 pixels
// high below a 4-pixel margin in the editor's font), symbols in the left
// 24 pixels, numbers from x 32.
inline constexpr int SidebarSymbolZone = 24;

class TEditorSidebar;

// The mark of a file page's row (from 1): its number on every tenth row
// and the caret's, "-" on every fifth, "." elsewhere.
QString FileRowMark(int number, bool caretRow);

class TEditorPage : public QWidget {
    Q_OBJECT
public:
    TEditorPage(TEditor& owner, TEditorPageTag tag);
    ~TEditorPage() override;

    const std::string& GetFileName() const { return FileName; }
    void SetFileName(const std::string& fileName);
    int GetRowFromScreenPos(const QPoint& screenPos) const;
    int GetLineNumberDigits() const;
    int GetSidebarWidth() const;
    void SetFocusToEditor();

    virtual int GetSourceLineCount() const = 0;
    virtual void Close() = 0;
    virtual bool NeedsSaving() const = 0;
    virtual std::string GetName() const = 0;

    // The sidebar's drawing, in this order.
    void SidebarPaint(QPainter& painter);
    void SidebarClear(QPainter& painter);
    void SidebarDrawSymbols(QPainter& painter);
    virtual void SidebarDrawLineNumbers(QPainter& painter);
    void SidebarDrawSeparatorLine(QPainter& painter);
    void SidebarClick(const QPoint& screenPos);
    // The rows drawn: from the top row to the last row visible and present.
    int FirstDrawnRow() const;
    int LastDrawnRow() const;
    int RowY(int row) const;

    TEditor& Owner;
    std::string FileName;
    QWidget* pbSidebar = nullptr;  // the sidebar paint box
    TSyntaxEdit* reEditor = nullptr;
    TEditorPageTag Tag;
    std::function<void(TEditorPage&)> OnChange;
    std::function<void(TEditorPage&)> OnSelectionChange;
    std::function<void(TEditorPage&, const std::string& fileName, int lineIndex)> OnBreakpoint;
    std::function<void(TEditorPage&, bool& canClose)> OnCloseQuery;
    std::function<void(TEditorPage&, const std::string& section, int charIndex, int lineIndex, std::string& hint)>
        OnHintShow;
    TBreakpointList Breakpoints;

protected:
    // Puts the editor beside the sidebar with the page's font and options.
    void SetUpEditor(TSyntaxEdit* editor);
};

class TEditorPageFull : public TEditorPage {
    Q_OBJECT
public:
    explicit TEditorPageFull(TEditor& owner);

    int GetSourceLineCount() const override;
    void Close() override;
    bool NeedsSaving() const override { return Modified; }
    std::string GetName() const override;
    void SidebarDrawLineNumbers(QPainter& painter) override;

    void LoadFromFile();
    void LoadFromString(const QString& text);
    // False when the user declined to save a text the code page cannot hold.
    bool SaveToFile();
    void SetModified(bool modified);
    TSyntaxEditFull& Editor() const;

    int PrevRow = -1;
    bool Debugger = false;
    int FileId = -1;
    bool Modified = false;
    // The file's own encoding, which Save keeps.
    TScriptFileEncoding Encoding = TScriptFileEncoding::Cp1253;

private:
    void EditorChange();
    void EditorSelectionChange();
    bool EditorKeyDown(QKeyEvent* event);
    bool EditorKeyPress(QKeyEvent* event);
    QString HintAt(const QPoint& point, QRect& area);
};

class TEditorPageLine : public TEditorPage {
    Q_OBJECT
public:
    // A console over its own run time; with names the value the inputs
    // run within. A monitor console's run time works on the state of its
    // sibling, taken over before every input.
    TEditorPageLine(TEditor& owner, bool monitor, const std::string& with);
    ~TEditorPageLine() override;

    int GetSourceLineCount() const override;
    void Close() override;
    bool NeedsSaving() const override { return false; }
    std::string GetName() const override;
    void SidebarDrawLineNumbers(QPainter& painter) override;

    void LoadFromFile(const std::string& fileName);
    void LoadFromString(const QString& text);
    void SaveToFile(const std::string& fileName);
    void Write(const QString& text);
    void WriteLn(const QString& text);
    void Prompt(const QString& prompt);
    void Enter(const QString& lineText, bool continueInput);
    // Runs a text without echo and without a prompt.
    void Run(const std::string& lineText);
    TSyntaxEditLine& Editor() const;

    // The run time a monitor console works on (not owned), or none; it
    // must stay until it is replaced or cleared. Setting it takes its state
    // over at once, so that completion in the console sees it too.
    void SetSibling(TRunTime* sibling);
    TRunTime* Sibling() const { return FSibling; }

    std::unique_ptr<TRunTime> RunTime;
    int SessionId = 0;
    std::string LastText;

private:
    // Hands an input to the run time; false when a monitor console has no
    // run to work on.
    bool RunInput(const std::string& text);
    TRunTime* FSibling = nullptr;
    void EditorExecute(const QString& text);
    bool EditorKeyDown(QKeyEvent* event);
    void KeepCaretInInput();
    // The selection a key that edits works on, kept inside the input row.
    void KeepEditInInput(QKeyEvent* event);
    void RunTimeStdOut(const std::string& text);
    void RunTimeStdError(const TRunResults& results);
};

class TEditor : public QTabWidget {
    Q_OBJECT
public:
    explicit TEditor(QWidget* parent = nullptr);
    ~TEditor() override;

    TEditorPageLine* NewSession(bool monitor = false, const std::string& with = {});
    TEditorPageFull* NewPage();
    TEditorPageFull* LoadPage(const std::string& fileName, bool debugger);
    bool SavePage(int index);
    // Asks the page first; a page whose breakpoints a run still lists
    // stays (see IsPageInUse).
    bool ClosePage(int index);
    TEditorPage* Page(int index) const;
    TEditorPage* GetNewActivePage(TEditorPage* page) const;
    void SetTabVisibility();
    void InitializeOptions();
    void OptionsChange();
    void RedrawIcons();
    // Switches the active page's editor between inserting and overwriting.
    void ChangeInsertState();

    bool Insert = true;
    std::string SessionCaption;
    std::string PageCaption;
    int LastSessionId = 0;
    int LastFileId = 0;
    TEditorDebuggerState DebuggerState = dsNone;
    TEditorDebuggerErrorClass DebuggerErrorClass = deNone;
    TEditorPage* DebuggerPage = nullptr;
    int DebuggerLine = -1;
    TEditorIcons Icons;
    TEditorOptions Options;
    TRunTimeClass RunTimeClass;
    // The tab images the host gives: 0 a modified file, 1 a file opened for
    // the debugger.
    QList<QIcon> Images;
    // The host's answer whether a run still reads the page's breakpoints;
    // such a page is not closed.
    std::function<bool(const TEditorPage&)> IsPageInUse;
    // Asked before a text that the code page cannot hold is written.
    std::function<bool(const TEditorPageFull&)> ConfirmLossySave;

    // A middle click on a tab: the page is asked, then closed.
    void MiddleClickTab(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddAndShow(TEditorPage* page, const std::string& caption);
};

}  // namespace vialtro
