#pragma once
// The script IDE window: file and console pages, the run of a script on
// the main thread or on a run thread of its own with stepping, pausing,
// breakpoints and the debugger's tool windows, recent files and the
// settings file that keeps all of it between sessions.
#include "core/message_box.h"
#include "script/editor/editor_options.h"
#include "script/ide/ide_options.h"
#include "script/interpreter/run_time.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/dockable_window_manager.h"

#include <QEvent>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace vialtro {

class TBreakpoint;
class TDockPanel;
class TEditor;
class TEditorPage;
class TEditorPageFull;
class TIDEEvaluateForm;
class TIDEHeapForm;
class TIDEInspectorForm;
class TIDELocalVariablesForm;
class TIDEMessagesForm;
class TIDEOutputForm;

enum TRunTimeState : uint8_t { rtNotReady, rtReady, rtRunning, rtPaused, rtStopped };

// "[%s error] %s (%d): %s" with the error-class word, the file name
// without its folder, the line and the message.
std::string FormatRunResults(const TRunResults& results, const std::string& fallbackFile);
// The next message-processing mark: now minus the part of the elapsed time
// past the last whole interval, in 32-bit unsigned ticks (the counter may
// wrap). Intervals below 1 count as 1.
uint32_t NextProcessMessagesMark(uint32_t now, uint32_t lastUpdate, int32_t interval, bool& due);
// Where the name, or the member after the last dot, of a text section is
// declared: with a run time given on its state (through a monitor),
// otherwise in the source as type inference sees it at the 0-based row.
// False with the reason in Message.
bool FindSymbolLocation(const std::string& textSection, const TRunTimeClass& runTimeClass,
                        const std::string& sourceFile, int sourceLine, const std::string& sourceText,
                        TRunTime* runTime, std::string& message, TTokenLocation& location);
// The hint over a text section while a run waits: the section, " = " and
// what the section prints when run as console input on the run's state,
// or "[%s error] (%d): %s" when it cannot be run.
std::string PausedHintText(const std::string& textSection, const TRunTimeClass& runTimeClass, TRunTime& runTime);
// The hint over a text section while no run is under way: the fields of
// its class when its static type at the 0-based row is one, else "".
std::string ReadyHintText(const std::string& textSection, const TRunTimeClass& runTimeClass,
                          const std::string& sourceFile, int sourceLine, const std::string& sourceText);

class TIDEMainForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TIDEMainForm(QWidget* parent = nullptr);
    ~TIDEMainForm() override;

    void SetRunTimeClass(TRunTimeClass value);
    const TRunTimeClass& RunTimeClass() const { return FRunTimeClass; }

    // Files and pages.
    int GetSourceFileIndex(const std::string& fileName) const;
    bool HasUnsaved() const;
    bool AskToSave(int index);
    bool AskToSaveAll();
    bool DoCloseQuery(bool terminate);
    TEditorPageFull* NewFile();
    TEditorPageFull* LoadFile(const std::string& fileName, bool debugger);
    void OpenFile(const std::string& fileName, bool debugger);
    void ExecuteOpenDialog();
    void OpenRecentFile(int index);
    bool SaveFile(int index);
    void SaveFileAs(int index);
    bool CloseFilePage(int index);
    void ActivatePage(int index);
    void AddRecentFile(const std::string& fileName);
    void UpdateRecentFilesMenu();
    bool ResolveSourceFile(std::string& fileName) const;
    void PageChange();
    void UpdateCommandStates();
    void UpdateStatusBar();
    void EditorChange();
    void ReadSettings();
    void WriteSettings();
    void ApplyDockingLayout();
    void ClosePageCommand();
    void CloseAllPages(bool keepActive);
    void ToggleBreakpoint();
    // The context menu of the editor as it stands at that screen point.
    QMenu* BuildContextMenu(const QPoint& screenPos);
    void OpenFileAtCursor();
    // The file named by the token at the caret of the active page, or "".
    std::string FileNameAtCursor() const;
    // The hint over an expression of a file page, as the state allows.
    void PageHintShow(TEditorPage& page, const std::string& section, int lineIndex, std::string& hint);
    // Ctrl+click: opens the declaration of the name under the viewport
    // point, or says in the page's hint window why it cannot.
    void GoToDeclaration(TEditorPageFull& page, const QPoint& viewportPos);
    // Ctrl over a name marks it as a link to its declaration.
    void LinkHighlight(TEditorPageFull& page, const QPoint& viewportPos, bool ctrl);

    // Run control.
    void Run(const TParserCommand& command);
    void DoReset(bool askForRestart);
    void SyntaxCheck();
    void Pause();
    void RunToCursor();
    void RunToEnd();
    void ShowExecutionPoint();
    void UpdateDebugWindows();
    void ShowDebugLayout();
    void CloseDebugWindows();
    void CloseDebuggerPages();
    void RunTimeSuspend(TRunTime& sender);
    void RunTimeReset(TRunTime& sender);
    void RunTimeStatement(TRunTime& sender);

    TEditorPage* ActivePage() const;
    TEditorPageFull* ActiveFilePage() const;
    void ShowToolWindow(TDockableForm& form);

    TEditor* Editor = nullptr;
    TScriptRecentFiles RecentFiles{};
    std::unique_ptr<TRunTime> RunTime;
    TRunTimeState RunTimeState = rtNotReady;
    TEditorPageFull* RunTimePage = nullptr;
    bool RunTimeModified = false;
    bool RunTimeRestart = false;
    uint32_t RunTimeLastUpdate = 0;
    // The passes of the loop that serves the window while a run on the main
    // thread is paused or stopped: one per batch of events.
    int64_t SuspendedLoopPasses = 0;
    int StoredPageIndex = -1;
    TIDEOptions Options;
    TBreakpoint* MenuBreakpoint = nullptr;
    bool AskForRestart = false;
    TIDEOutputForm* OutputForm = nullptr;
    TIDEHeapForm* HeapForm = nullptr;
    TIDEInspectorForm* InspectorForm = nullptr;
    TIDELocalVariablesForm* LocalVariablesForm = nullptr;
    TIDEEvaluateForm* EvaluateForm = nullptr;
    TIDEMessagesForm* MessagesForm = nullptr;
    std::unique_ptr<TDockableWindowManager> DockableWindowManager;
    std::array<TDockPanel*, 3> pnDockPanels{};
    std::string DockedLeft, DockedRight, DockedBottom;
    // The settings file; tests point it elsewhere before the window reads it.
    std::string SettingsFileName;
    // The last script folder of the open and save dialogs.
    std::string LastScriptFolder;

    // Asked instead of the dialogs and message boxes when set (tests).
    std::function<std::string(const std::string& startFolder)> AskOpenFileName;
    std::function<std::string(const std::string& preset)> AskSaveFileName;
    // Answers of the questions: the results of core/message_box.h (mrYes, mrNo, mrCancel).
    std::function<int(const std::string& text, TMsgButtons buttons, TMsgButton defaultButton)> AskQuestion;
    std::function<void(const std::string& text)> ShowError;
    // The help table of contents.
    std::function<void()> OnHelp;

    QMenuBar* MainMenu = nullptr;
    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::array<QLabel*, 5> StatusPanels{};
    QMenu* miOpenRecent = nullptr;
    QMenu* RecentFilesPopup = nullptr;
    QMenu* ContextMenu = nullptr;
    QToolButton* tbOpenFile = nullptr;
    QToolButton* tbSaveFile = nullptr;
    std::map<std::string, QAction*> Actions;
    QAction* Action(const std::string& name) const { return Actions.at(name); }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Closed (File > Exit), the IDE takes its floating tool windows along;
    // shown again, it brings back those it took.
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Docked in the main window or floating over it, the IDE shares keys
    // with the main window's commands (F9, Ctrl+S ...): while the focus is
    // in the IDE they are its own. The IDE's command on the key, or none.
    QAction* CommandOfKey(const QKeyEvent& key) const;
    // Whether a command outside the IDE (of any window) has the key too.
    bool KeyOfOtherCommand(const QKeyEvent& key) const;
    // The press of a key claimed from the other commands runs the IDE's
    // command (when it may) and goes no further; false for any other key.
    bool TakeClaimedKey(QKeyEvent& key);
    std::optional<QKeyCombination> FClaimedKey;
    void CreateActions();
    void CreateMenus();
    void CreateDockableWindows();
    void CreateDockPanels();
    void CreateEditor();
    void BindPage(TEditorPage& page);
    void AfterPageCreated(TEditorPage& page);
    std::unique_ptr<TRunTime> NewRunTime();
    void BindRunTimeEvents(TRunTime& runTime, bool threaded);
    void ApplyEditorColors();
    int Ask(const std::string& text, TMsgButtons buttons, TMsgButton defaultButton);
    void Error(const std::string& text);
    void StopRunBeforeDestruction();
    TRunTimeClass FRunTimeClass;
    QWidget* FDockHost = nullptr;
    bool FDestroying = false;
    std::vector<QPointer<TDockableForm>> FHiddenWithIDE;
};

}  // namespace vialtro
