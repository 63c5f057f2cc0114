/*
 * Runs the script editor window together with its debugger: pages of source, tool windows docked
 * around them, and at most one script run at a time. User commands arrive as actions and lead to
 * Run, which starts a run time or hands it the next command; the run time answers through
 * handlers, called directly or posted as events when it has its own thread, and these end in
 * RunTimeSuspend or RunTimeReset. RunTimeState is the shared switch: it decides which commands are
 * enabled, whether a hint evaluates or infers types, and when a suspended script may go on.
 */
#include "script/ide/ide_main_form.h"

#include "core/command_guard.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "script/bindings/vialtro_run_time.h"
#include "script/editor/assist_function.h"
#include "script/editor/code_assist_text.h"
#include "script/editor/code_completion.h"
#include "script/editor/editor_pages.h"
#include "script/editor/script_text.h"
#include "script/editor/syntax_edit.h"
#include "script/ide/ide_breakpoint_form.h"
#include "script/ide/ide_options_form.h"
#include "script/ide/ide_tool_forms.h"
#include "script/interpreter/breakpoint.h"
#include "script/interpreter/token.h"
#include "ui/docking/dock_panel.h"
#include "ui/docking/splitter_ex.h"
#include "ui/form_translation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace vialtro {

namespace {

const TMsgButtons YesNoCancel = MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel});

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Tr(const char* text) { return Q(TranslateText(text)); }

// The events a run on its own thread posts to the window.
class TRunTimeEvent : public QEvent {
public:
    // The type number is registered once, at the first call. That call may come from the run's
    // thread, which is fine because a function's static is initialized under a lock.
    static QEvent::Type SuspendType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    static QEvent::Type ResetType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    TRunTimeEvent(QEvent::Type type, const TRunTime* sender) : QEvent(type), Sender(sender) {}
    // Used as an identity and compared with the current run time before use, because the run it
    // names may be gone when the event is delivered.
    const TRunTime* Sender;
};

// Milliseconds cut to 32 bits, so the count wraps after about 49.7 days. Callers must work with
// unsigned differences, which stay right across the wrap, and not compare two counts directly.
uint32_t TickCount()
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::string WithoutFolder(const std::string& fileName) { return std::filesystem::path(fileName).filename().string(); }

// Compares the whole strings without regard to letter case and without resolving paths: "a.txt"
// and "/scripts/a.txt" count as different files.
bool SameFileName(const std::string& a, const std::string& b)
{
    return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) == 0;
}

const char* ErrorWord(TRunErrorClass errorClass)
{
    switch (errorClass) {
    case ecLexicalError: return "Lexical";
    case ecSyntaxError: return "Syntax";
    case ecRuntimeError: return "Runtime";
    case ecNone: break;
    }
    return "";
}

// "/scripts/a.txt" gives "/scripts/", with the slash kept so that the result can serve as a start
// folder; a bare "a.txt" gives an empty string.
std::string FolderOf(const std::string& fileName)
{
    std::string folder = std::filesystem::path(fileName).parent_path().string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The open or save dialog of script files: the script filter and "txt";
// the chosen file, or "" when cancelled.
std::string ScriptFileDialog(QWidget* parent, const QString& title, const std::string& start, bool save)
{
    QFileDialog dialog(parent, title, Q(start),
                       Tr("Αρχεία script") + QStringLiteral(" (*.txt);;") + Tr("Όλα τα αρχεία") + QStringLiteral(" (*)"));
    if (save)
        return AskFileToWrite(dialog).toStdString();
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

std::string FormatRunResults(const TRunResults& results, const std::string& fallbackFile)
{
    const std::string file = results.SourceFile.empty() ? fallbackFile : results.SourceFile;
    return std::string("[") + ErrorWord(results.ErrorClass) + " error] " + WithoutFolder(file) + " (" +
           std::to_string(results.LineIndex) + "): " + results.ErrorMsg;
}

// Decides whether enough time has passed and returns the mark to compare with next time. With
// lastUpdate 1000, now 1050 and interval 20, elapsed is 50, so due is set and the mark becomes
// 1050 - 10 = 1040: marks stay on multiples of the interval and a late call does not shift the
// rhythm. An elapsed time equal to the interval is not yet due.
uint32_t NextProcessMessagesMark(uint32_t now, uint32_t lastUpdate, int32_t interval, bool& due)
{
    // An interval of zero or less counts as 1, which also keeps the remainder below from dividing
    // by zero.
    const uint32_t step = static_cast<uint32_t>(std::max<int32_t>(1, interval));
    const uint32_t elapsed = now - lastUpdate;
    due = elapsed > step;
    if (!due)
        return lastUpdate;
    return now - elapsed % step;
}

namespace {

// A run time for one hint or look-up: a monitor on the given run time's
// state, or a full one prepared by type inference of the source.
std::unique_ptr<TRunTime> LookUpRunTime(const TRunTimeClass& runTimeClass, TRunTime* runTime,
                                        const std::string& sourceFile, int sourceLine,
                                        const std::string& sourceText)
{
    std::unique_ptr<TRunTime> lookUp = MakeEditorRunTime(runTimeClass, runTime != nullptr);
    if (runTime != nullptr)
        lookUp->CopyFrom(*runTime);
    else
        lookUp->InitializeTypeInference(sourceFile, sourceLine, sourceText);
    return lookUp;
}

}  // namespace

// Finds where the symbol under a text section was declared. The section is split into an
// expression and a member: with an expression, the member is looked up in that expression's type,
// otherwise as a symbol of the current scope. On success location is set and message is left
// untouched; on failure message says why and location is left alone. Callers rely on that, so a
// new exit must keep to it.
bool FindSymbolLocation(const std::string& textSection, const TRunTimeClass& runTimeClass,
                        const std::string& sourceFile, int sourceLine, const std::string& sourceText,
                        TRunTime* runTime, std::string& message, TTokenLocation& location)
{
    std::string expression, member;
    if (!SplitTextSection(textSection, expression, member)) {
        message = "Could not parse text section: " + textSection;
        return false;
    }
    std::unique_ptr<TRunTime> lookUp;
    // Preparing the look-up may throw or may record an error in its results, so both ways of
    // failing are turned into a message.
    try {
        lookUp = LookUpRunTime(runTimeClass, runTime, sourceFile, sourceLine, sourceText);
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    }
    if (lookUp->RunResults.ErrorClass != ecNone) {
        message = FormatRunResults(lookUp->RunResults, sourceFile);
        return false;
    }
    if (!expression.empty()) {
        TType* form = lookUp->GetTypeOfTextSection(expression, runTime != nullptr);
        // The results are tested again because resolving the expression can raise an error of its
        // own, which says more than the plain null type tested next.
        if (lookUp->RunResults.ErrorClass != ecNone) {
            message = FormatRunResults(lookUp->RunResults, sourceFile);
            return false;
        }
        if (form == nullptr) {
            message = "Could not determine type of expression";
            return false;
        }
        const int index = form->IndexOf(member);
        if (index < 0) {
            message = "Identifier " + member + " not found in type " + form->Name;
            return false;
        }
        location = form->Fields[static_cast<size_t>(index)].Location;
        return true;
    }
    TSymbolTable* scope = lookUp->CurrentScope();
    TSymbol* symbol = scope != nullptr ? scope->FindSymbol(member) : nullptr;
    if (symbol == nullptr) {
        message = "Could not find symbol " + member;
        return false;
    }
    location = symbol->Location;
    return true;
}

// Gets a value by running the section as interactive input on a monitor run time that has taken
// over the paused run's state, and catching what it prints. A result of 42 for x reads "x = 42";
// an error gives its class, character index and message instead.
std::string PausedHintText(const std::string& textSection, const TRunTimeClass& runTimeClass, TRunTime& runTime)
{
    std::unique_ptr<TRunTime> monitor = MakeEditorRunTime(runTimeClass, true);
    std::string result;
    // The printed value without the line break after it.
    monitor->OnStdOut = [&result](TRunTime&, const std::string& text) {
        // Each text printed replaces the one before, so the last one is shown. Two characters are
        // cut for the line break, and a text shorter than that gives an empty value.
        result = text.size() >= 2 ? text.substr(0, text.size() - 2) : std::string();
    };
    monitor->InteractiveBegin();
    monitor->CopyFrom(runTime);
    monitor->InteractiveRun(textSection);
    monitor->InteractiveEnd();
    const TRunResults& results = monitor->RunResults;
    if (results.ErrorClass != ecNone)
        return std::string("[") + ErrorClassWord(results.ErrorClass) + " error] (" + std::to_string(results.CharIndex) +
               "): " + results.ErrorMsg;
    return textSection + " = " + result;
}

// With no run there are no values, so the hint describes a type: the source is analysed up to the
// given line and the section's type is printed if it is a structure. Errors and other types give
// an empty hint, as source being typed is often incomplete.
std::string ReadyHintText(const std::string& textSection, const TRunTimeClass& runTimeClass,
                          const std::string& sourceFile, int sourceLine, const std::string& sourceText)
{
    std::unique_ptr<TRunTime> lookUp = LookUpRunTime(runTimeClass, nullptr, sourceFile, sourceLine, sourceText);
    if (lookUp->RunResults.ErrorClass != ecNone)
        return {};
    TType* form = lookUp->GetTypeOfTextSection(textSection, false);
    if (form == nullptr || form->Tag != tgStructure)
        return {};
    return StructureToText(form);
}

// ---- creation ----

TIDEMainForm::TIDEMainForm(QWidget* parent) : TDockableForm(parent)
{
    setObjectName("ScriptIDE");
    setWindowFlag(Qt::Tool);
    DockGroup = 2;
    DockGroupSet = {2};
    // The window stays in this state until its first page is created; AfterPageCreated then makes
    // it rtReady.
    RunTimeState = rtNotReady;
    SettingsFileName = IDESettingsFileName();
    LastScriptFolder = ScriptProgramsFolder.string();
    resize(900, 600);
    setMinimumSize(360, 240);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    MainMenu = new QMenuBar(this);
    // Keeps the menu inside this window on platforms that would otherwise move it to a shared bar
    // at the top of the screen.
    MainMenu->setNativeMenuBar(false);
    outer->setMenuBar(MainMenu);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setIconSize(QSize(16, 16));
    outer->addWidget(ToolBar);
    FDockHost = new TAlignedHost(this);
    FDockHost->setObjectName("DockHost");
    outer->addWidget(FDockHost, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    const int widths[5] = {96, 96, 96, 96, 128};
    for (int i = 0; i < 5; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i == 0)
            StatusPanels[i]->setAlignment(Qt::AlignCenter);
        StatusBar->addWidget(StatusPanels[i]);
    }
    outer->addWidget(StatusBar);

    // The order matters from here on. Menus look their actions up by name, so the actions come
    // first; the tool windows, dock panels and editor must exist before ReadSettings opens files
    // and applies visibility, and the docking strings it reads are what ApplyDockingLayout uses.
    // Creating pages already updates menus, status bar and command states, so those have to be in
    // place too.
    CreateActions();
    CreateMenus();
    CreateDockableWindows();
    CreateDockPanels();
    CreateEditor();
    InitializePredefinedColors();
    TranslateElementCaptions();
    TranslateForm(this);
    ReadSettings();
    ApplyDockingLayout();
    if (TDockableWindow* output = DockableWindowManager->GetWindow("Output"); output && output->Visible)
        OutputForm->View();
    // RecentFiles was filled by ReadSettings without touching the menus, so they are built here.
    UpdateRecentFilesMenu();
    EditorChange();
}

TIDEMainForm::~TIDEMainForm()
{
    // Set first: it keeps arriving messages from showing their window again, ends the waiting loop
    // of a suspended script and prevents a restart from being scheduled.
    FDestroying = true;
    StopRunBeforeDestruction();
    try {
        // Needs the pages, panels and window manager alive, so it comes before all of them are
        // taken down. It follows the stop of the run, which may close the pages the debugger
        // opened.
        WriteSettings();
    } catch (...) {
        // A settings file that cannot be written costs the settings only.
    }
    // The pages go while the window still is one: their last signals and
    // events find nobody listening.
    disconnect(Editor, nullptr, this, nullptr);
    for (int i = 0; i < Editor->count(); ++i)
        if (TEditorPage* page = Editor->Page(i)) {
            page->OnChange = nullptr;
            page->OnSelectionChange = nullptr;
            page->OnCloseQuery = nullptr;
            page->reEditor->OnSelectionChange = nullptr;
            page->reEditor->removeEventFilter(this);
        }
    delete Editor;
    Editor = nullptr;
    // Docked tool windows leave the panels before they are deleted, so that no panel still holds a
    // form that is gone.
    for (TDockPanel* panel : pnDockPanels)
        if (panel != nullptr)
            panel->UndockControls();
    // These forms were created without a parent, so the window deletes them itself; the manager
    // goes last because its list is being walked.
    for (const auto& window : DockableWindowManager->Windows)
        delete window->Form;
    DockableWindowManager.reset();
}

// Ends a run that is still alive when the window goes. A threaded run is waited for, while a run
// on the main thread cannot be, since its calls lie below this one on the stack; that one is cut
// loose from the window and frees itself later.
void TIDEMainForm::StopRunBeforeDestruction()
{
    if (!RunTime)
        return;
    // The evaluator may outlive the run it worked on.
    EvaluateForm->Fill(nullptr);
    if (RunTime->Threaded) {
        // The run ends at its next statement or at its suspension; its
        // reset is the last thing it posts, and only then is it freed.
        RunTime->Command = NewParserCommand(pcStop);
        RunTime->OnStdOut = nullptr;
        // The state is set by hand because the normal path through Run would also update windows
        // that are about to be deleted.
        RunTimeState = rtRunning;
        RunTime->Resume();
        QEventLoop loop;
        QElapsedTimer waited;
        waited.start();
        // RunTime turns null when the posted reset event is delivered and RunTimeReset releases
        // it. Events are served in slices of up to 50 ms, and the wait gives up after ten seconds
        // so that closing cannot hang forever.
        while (RunTime && waited.elapsed() < 10000)
            loop.processEvents(QEventLoop::AllEvents, 50);
        if (RunTime) {
            // A script stuck in a program call: it is left to end on its own
            // and frees itself through its reset.
            TRunTime* orphan = RunTime.release();
            // The deletion is queued to the application object, so it happens on the main thread
            // after the handler has returned and not in the middle of the run time's own call.
            orphan->OnReset = [](TRunTime& runTime) {
                QTimer::singleShot(0, qApp, [&runTime] { delete &runTime; });
            };
        }
        return;
    }
    // A run on the main thread lies below this call: it is told to stop and
    // frees itself when it has left its statements.
    RunTime->Command = NewParserCommand(pcStop);
    RunTimeState = rtRunning;
    // Ownership leaves the window here. The handlers set for a main-thread run reach into this
    // window or its tool windows, so each one is cleared or replaced before the script gets to run
    // on.
    TRunTime* orphan = RunTime.release();
    orphan->OnStdOut = nullptr;
    orphan->OnStdError = nullptr;
    orphan->OnSuspend = nullptr;
    orphan->OnStatement = nullptr;
    orphan->OnReset = [](TRunTime& runTime) { QTimer::singleShot(0, qApp, [&runTime] { delete &runTime; }); };
}

// Builds the commands from one table and wires them all alike, so a new command needs a row here
// and, unless it is meant to be enabled at all times, a line in UpdateCommandStates. The names in
// the first column are the keys by which menus, tool bar and state updates find the actions.
void TIDEMainForm::CreateActions()
{
    struct TDef {
        const char* Name;
        const char* Caption;
        const char* Hint;
        const char* Shortcut;
        std::function<void()> Run;
        QStyle::StandardPixmap Icon;
    };
    // Marks a row without an icon; the value is compared below and never looked up in the style.
    const QStyle::StandardPixmap none = QStyle::SP_CustomBase;
    const TDef defs[] = {
        {"acNewFile", "&Νέο αρχείο", "Νέο αρχείο", "Ctrl+N", [this] { NewFile(); }, QStyle::SP_FileIcon},
        {"acOpenFile", "&Άνοιγμα αρχείου...", "Άνοιγμα αρχείου", "Ctrl+O", [this] { ExecuteOpenDialog(); },
         QStyle::SP_DialogOpenButton},
        {"acOpenFileAtCursor", "Άνοιγμα αρχείου από τον &δρομέα", "Άνοιγμα αρχείου από τον δρομέα", "Ctrl+Return",
         [this] { OpenFileAtCursor(); }, none},
        {"acNewSession", "Νέα συνεδρ&ία", "Νέα συνεδρία", "Ctrl+I",
         [this] {
             TEditorPageLine* page = Editor->NewSession();
             AfterPageCreated(*page);
             page->Prompt(QStringLiteral("> "));
         },
         QStyle::SP_ComputerIcon},
        {"acSaveFile", "Απο&θήκευση αρχείου", "Αποθήκευση αρχείου", "Ctrl+S", [this] { SaveFile(Editor->currentIndex()); },
         QStyle::SP_DialogSaveButton},
        {"acSaveFileAs", "Αποθήκευση αρχείου &ως...", "Αποθήκευση αρχείου ως", "",
         [this] { SaveFileAs(Editor->currentIndex()); }, none},
        {"acSaveAllFiles", "Αποθήκευση &όλων των αρχείων", "Αποθήκευση όλων των αρχείων", "Ctrl+Shift+S",
         [this] {
             // Pages that are not files are passed over, and the first save that fails or is
             // cancelled ends the round so that the user is not asked again for each remaining
             // page.
             for (int i = 0; i < Editor->count(); ++i)
                 if (dynamic_cast<TEditorPageFull*>(Editor->Page(i)) && !SaveFile(i))
                     break;
         },
         QStyle::SP_DriveFDIcon},
        {"acClosePage", "&Κλείσιμο σελίδας", "Κλείσιμο σελίδας", "", [this] { ClosePageCommand(); }, none},
        {"acCloseAllPages", "Κλείσιμο ό&λων των σελίδων", "Κλείσιμο όλων των σελίδων", "",
         [this] { CloseAllPages(false); }, none},
        {"acCloseAllOtherPages", "Κλείσιμο όλ&ων των άλλων σελίδων", "Κλείσιμο όλων των άλλων σελίδων", "",
         [this] { CloseAllPages(true); }, none},
        {"acExit", "Έ&ξοδος", "Έξοδος", "", [this] { close(); }, none},
        {"acOutput", "Έ&ξοδος#Output#", "Έξοδος προγράμματος", "Ctrl+K", [this] { ShowToolWindow(*OutputForm); },
         QStyle::SP_FileDialogDetailedView},
        {"acMessages", "&Μηνύματα", "Μηνύματα διερμηνευτή", "Ctrl+M", [this] { ShowToolWindow(*MessagesForm); }, none},
        {"acInspector", "&Διερευνητής", "Διερευνητής", "",
         [this] {
             // Filled before it is shown, because UpdateDebugWindows refreshes this window only
             // while it is visible and its content may be from an earlier stop.
             InspectorForm->Fill(RunTime.get());
             ShowToolWindow(*InspectorForm);
         },
         QStyle::SP_FileDialogContentsView},
        {"acHeap", "&Σωρός", "Σωρός", "Ctrl+Alt+H",
         [this] {
             // The heap window is refreshed only while visible too, so it gets the current run
             // time first.
             HeapForm->Fill(RunTime.get());
             ShowToolWindow(*HeapForm);
         },
         QStyle::SP_DirIcon},
        {"acEvaluate", "&Άμεση εκτέλεση", "Άμεση εκτέλεση", "Ctrl+F7", [this] { ShowToolWindow(*EvaluateForm); },
         QStyle::SP_MessageBoxQuestion},
        {"acLocalVariables", "&Τοπικές μεταβλητές", "Τοπικές μεταβλητές", "Ctrl+Alt+L",
         [this] { ShowToolWindow(*LocalVariablesForm); }, none},
        {"acRun", "&Εκτέλεση", "Εκτέλεση", "F9", [this] { Run(NewParserCommand(pcRun)); }, QStyle::SP_MediaPlay},
        {"acPause", "&Παύση", "Παύση", "Ctrl+F3", [this] { Pause(); }, QStyle::SP_MediaPause},
        {"acReset", "&Τερματισμός", "Τερματισμός", "Ctrl+F2", [this] { DoReset(true); }, QStyle::SP_MediaStop},
        {"acTraceInto", "Βήμα και εί&σοδος", "Βήμα και είσοδος", "F7", [this] { Run(NewParserCommand(pcTraceInto)); },
         QStyle::SP_ArrowDown},
        {"acStepOver", "&Βήμα χωρίς είσοδο", "Βήμα χωρίς είσοδο", "F8", [this] { Run(NewParserCommand(pcStepOver)); },
         QStyle::SP_ArrowForward},
        {"acRunToCursor", "Εκτέλεση ως τον &δρομέα", "Εκτέλεση ως τον δρομέα", "F4", [this] { RunToCursor(); }, none},
        {"acRunToEnd", "Εκτέλεση ως το τέ&λος", "Εκτέλεση ως το τέλος", "Shift+F8", [this] { RunToEnd(); }, none},
        {"acSyntaxCheck", "&Συντακτικός έλεγχος", "Συντακτικός έλεγχος", "Ctrl+F9", [this] { SyntaxCheck(); }, none},
        {"acBreakpoint", "Εισ&αγωγή / διαγραφή breakpoint", "Εισαγωγή / διαγραφή breakpoint", "F5",
         [this] { ToggleBreakpoint(); }, QStyle::SP_DialogNoButton},
        {"acOptions", "&Επιλογές#&Options#", "Επιλογές", "",
         [this] {
             // The options can change what the commands and the status bar depend on, such as the
             // editor's settings, so both are refreshed after the dialog.
             RunIDEOptionsDialog(*this);
             UpdateCommandStates();
             UpdateStatusBar();
         },
         QStyle::SP_FileDialogInfoView},
    };
    for (const TDef& d : defs) {
        auto* action = new QAction(Tr(d.Caption), this);
        action->setObjectName(d.Name);
        action->setToolTip(Tr(d.Hint));
        action->setStatusTip(Tr(d.Hint));
        if (*d.Shortcut != '\0')
            action->setShortcut(QKeySequence(QString::fromLatin1(d.Shortcut)));
        // The shortcut works only with the focus in this window or its children, which leaves the
        // same keys to other windows when the focus is there.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (d.Icon != none)
            action->setIcon(style()->standardIcon(d.Icon));
        const auto run = d.Run;
        // The command's name for RunCommand: the caption without its mnemonic mark, then the key,
        // as in "Εκτέλεση (acRun)" for an untranslated caption.
        const std::string command = Tr(d.Caption).remove('&').toStdString() + " (" + d.Name + ")";
        // The function and the name are captured by value, since the table they come from is local
        // and gone when the action fires.
        connect(action, &QAction::triggered, this, [this, run, command] {
            // An exception must not travel through Qt's event loop, so it ends here as an error
            // box. The states are refreshed in either case, because a failed command may have
            // changed some of them.
            try {
                RunCommand(command, run);
            } catch (const std::exception& e) {
                Error(e.what());
            }
            UpdateCommandStates();
            UpdateStatusBar();
        });
        addAction(action);
        Actions[d.Name] = action;
    }
}

// Fills menu bar and tool bar with the shared actions, so enabling or disabling an action shows in
// both places at once. The two drop-down tool buttons and the help entry are the exceptions: they
// have handlers of their own, and the buttons follow their actions through UpdateCommandStates.
void TIDEMainForm::CreateMenus()
{
    QMenu* file = MainMenu->addMenu(Tr("&Αρχείο"));
    file->addAction(Action("acNewFile"));
    file->addAction(Action("acOpenFile"));
    miOpenRecent = file->addMenu(Tr("Άνοιγμα &πρόσφατου αρχείου"));
    miOpenRecent->setObjectName("miOpenRecent");
    miOpenRecent->menuAction()->setToolTip(Tr("Άνοιγμα πρόσφατου αρχείου"));
    file->addSeparator();
    file->addAction(Action("acNewSession"));
    file->addSeparator();
    file->addAction(Action("acSaveFile"));
    file->addAction(Action("acSaveFileAs"));
    file->addAction(Action("acSaveAllFiles"));
    file->addSeparator();
    file->addAction(Action("acClosePage"));
    file->addAction(Action("acCloseAllPages"));
    file->addAction(Action("acCloseAllOtherPages"));
    file->addSeparator();
    file->addAction(Action("acExit"));
    QMenu* view = MainMenu->addMenu(Tr("Ε&μφάνιση"));
    view->addAction(Action("acOutput"));
    view->addAction(Action("acMessages"));
    QMenu* debug = view->addMenu(Tr("&Παράθυρα εκσφαλμάτωσης"));
    debug->menuAction()->setToolTip(Tr("Παράθυρα εκσφαλμάτωσης"));
    for (const char* name : {"acInspector", "acHeap", "acEvaluate", "acLocalVariables"})
        debug->addAction(Action(name));
    QMenu* run = MainMenu->addMenu(Tr("&Εκτέλεση"));
    // A "-" stands for a separator; each other entry must be a name from CreateActions.
    for (const char* name : {"acRun", "acPause", "acReset", "-", "acTraceInto", "acStepOver", "acRunToCursor",
                             "acRunToEnd", "-", "acSyntaxCheck", "-", "acBreakpoint"}) {
        if (*name == '-')
            run->addSeparator();
        else
            run->addAction(Action(name));
    }
    QMenu* tools = MainMenu->addMenu(Tr("Εργα&λεία"));
    tools->addAction(Action("acOptions"));
    QMenu* help = MainMenu->addMenu(Tr("&Βοήθεια"));
    // The handler is looked up when the entry is chosen, so OnHelp may be set after the window is
    // built; while it is empty the entry does nothing.
    QAction* contents = help->addAction(Tr("Περιεχόμενα"), this, [this] {
        if (OnHelp)
            OnHelp();
    });
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    contents->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the window as well as to the menu, so that F1 works from the pages and CommandOfKey
    // finds it among the window's actions.
    addAction(contents);

    RecentFilesPopup = new QMenu(this);
    RecentFilesPopup->setObjectName("RecentFilesPopup");
    ToolBar->addAction(Action("acNewFile"));
    ToolBar->addAction(Action("acNewSession"));
    ToolBar->addSeparator();
    tbOpenFile = new QToolButton(ToolBar);
    tbOpenFile->setObjectName("tbOpenFile");
    tbOpenFile->setIcon(Action("acOpenFile")->icon());
    tbOpenFile->setToolTip(Tr("Άνοιγμα αρχείου"));
    tbOpenFile->setText(Tr("&Άνοιγμα αρχείου..."));
    tbOpenFile->setMenu(RecentFilesPopup);
    // A click on the button opens the file dialog, while the arrow beside it drops down the recent
    // files.
    tbOpenFile->setPopupMode(QToolButton::MenuButtonPopup);
    connect(tbOpenFile, &QToolButton::clicked, this, [this] {
        ExecuteOpenDialog();
        UpdateCommandStates();
    });
    ToolBar->addWidget(tbOpenFile);
    tbSaveFile = new QToolButton(ToolBar);
    tbSaveFile->setObjectName("tbSaveFile");
    tbSaveFile->setIcon(Action("acSaveFile")->icon());
    tbSaveFile->setToolTip(Tr("Αποθήκευση αρχείου"));
    tbSaveFile->setText(Tr("Απο&θήκευση αρχείου"));
    connect(tbSaveFile, &QToolButton::clicked, this, [this] {
        SaveFile(Editor->currentIndex());
        UpdateCommandStates();
        UpdateStatusBar();
    });
    ToolBar->addWidget(tbSaveFile);
    ToolBar->addAction(Action("acSaveAllFiles"));
    ToolBar->addSeparator();
    for (const char* name : {"acRun", "acTraceInto", "acStepOver", "acPause", "acReset"})
        ToolBar->addAction(Action(name));
    ToolBar->addSeparator();
    ToolBar->addAction(Action("acBreakpoint"));
    ToolBar->addSeparator();
    for (const char* name : {"acOutput", "acInspector", "acHeap", "acEvaluate"})
        ToolBar->addAction(Action(name));
    ToolBar->addSeparator();
    ToolBar->addAction(Action("acOptions"));
}

void TIDEMainForm::CreateDockableWindows()
{
    OutputForm = new TIDEOutputForm();
    HeapForm = new TIDEHeapForm();
    InspectorForm = new TIDEInspectorForm();
    EvaluateForm = new TIDEEvaluateForm();
    LocalVariablesForm = new TIDELocalVariablesForm();
    MessagesForm = new TIDEMessagesForm();
    // A message brings its window up by itself, except during destruction, when the forms are
    // being taken apart.
    MessagesForm->OnMessage = [this] {
        if (!FDestroying)
            MessagesForm->View();
    };
    DockableWindowManager = std::make_unique<TDockableWindowManager>();
    // The names identify the windows to the manager; the constructor asks for "Output" by this
    // name, so the two must agree.
    const std::pair<TDockableForm*, const char*> windows[] = {
        {OutputForm, "Output"},      {HeapForm, "Heap"},          {InspectorForm, "Inspector"},
        {EvaluateForm, "Evaluator"}, {LocalVariablesForm, "Locals"}, {MessagesForm, "Messages"},
    };
    for (const auto& [form, name] : windows) {
        form->DockGroupId = DockGroupId;
        DockableWindowManager->NewWindow(name, this).SetForm(form);
    }
}

// Creates the panels empty and with no size. Their order left, right, bottom is fixed:
// ApplyDockingLayout and WriteSettings match the panels to their strings by index.
void TIDEMainForm::CreateDockPanels()
{
    const std::pair<const char*, TAlign> panels[] = {
        {"IDEDockPanelLeft", alLeft}, {"IDEDockPanelRight", alRight}, {"IDEDockPanelBottom", alBottom}};
    for (size_t i = 0; i < 3; ++i) {
        auto* panel = new TDockPanel(FDockHost);
        panel->setObjectName(panels[i].first);
        panel->DockGroupSet = {4};
        panel->DockGroupId = DockGroupId;
        panel->SetAlign(panels[i].second);
        panel->resize(0, 0);
        panel->CreateSplitter();
        pnDockPanels[i] = panel;
    }
}

void TIDEMainForm::CreateEditor()
{
    Editor = new TEditor(FDockHost);
    Editor->setObjectName("Editor");
    SetControlAlign(*Editor, alClient);
    // A page is in use while a run that has begun holds its breakpoint list. The list's address is
    // the link, as the run time keeps pointers to the lists and not to the pages.
    Editor->IsPageInUse = [this](const TEditorPage& page) {
        return RunTime != nullptr && RunTimeState != rtReady &&
               std::find(RunTime->BreakpointLists.begin(), RunTime->BreakpointLists.end(), &page.Breakpoints) !=
                   RunTime->BreakpointLists.end();
    };
    const QIcon modified = style()->standardIcon(QStyle::SP_DialogSaveButton);
    const QIcon debugger = style()->standardIcon(QStyle::SP_MediaPlay);
    Editor->Images = {modified, debugger};
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    ContextMenu = new QMenu(this);
    // The menu is built anew at each request because its entries depend on the line under the
    // mouse and the token at the caret.
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { BuildContextMenu(Editor->mapToGlobal(at))->exec(Editor->mapToGlobal(at)); });
    connect(Editor, &QTabWidget::currentChanged, this, [this] { EditorChange(); });
    // The editor takes the space the panels leave, so the layout is worked out once all of them
    // are present.
    static_cast<TAlignedHost*>(FDockHost)->Realign();
}

// Hands the factory to the editor, to the pages already open and to the evaluator; pages made
// later get it in BindPage. A run in progress keeps the run time it was started with.
void TIDEMainForm::SetRunTimeClass(TRunTimeClass value)
{
    FRunTimeClass = std::move(value);
    Editor->RunTimeClass = FRunTimeClass;
    for (int i = 0; i < Editor->count(); ++i)
        if (TEditorPage* page = Editor->Page(i))
            page->reEditor->FRunTimeClass = FRunTimeClass;
    EvaluateForm->Editor->RunTimeClass = FRunTimeClass;
}

// ---- pages ----

TEditorPage* TIDEMainForm::ActivePage() const { return Editor->Page(Editor->currentIndex()); }
// Null both when there is no page and when the page is an interactive session; commands that need
// a file test for this.
TEditorPageFull* TIDEMainForm::ActiveFilePage() const { return dynamic_cast<TEditorPageFull*>(ActivePage()); }

// Pages without a file name are passed over, so an empty name never matches an unsaved page. The
// answer is -1 when the file is not open.
int TIDEMainForm::GetSourceFileIndex(const std::string& fileName) const
{
    for (int i = 0; i < Editor->count(); ++i)
        if (TEditorPage* page = Editor->Page(i); page && !page->FileName.empty() && SameFileName(page->FileName, fileName))
            return i;
    return -1;
}

bool TIDEMainForm::HasUnsaved() const
{
    for (int i = 0; i < Editor->count(); ++i)
        if (TEditorPage* page = Editor->Page(i); page && page->NeedsSaving())
            return true;
    return false;
}

int TIDEMainForm::Ask(const std::string& text, TMsgButtons buttons, TMsgButton defaultButton)
{
    // A set handler replaces the dialog and must return the same mr values, which callers compare
    // with the answer.
    if (AskQuestion)
        return AskQuestion(text, buttons, defaultButton);
    // The program's own dialog, whose buttons speak the interface's language.
    return ShowCustomDialogDefault(windowTitle().toStdString(), text, TMsgKind::Confirmation, buttons,
                                   defaultButton);
}

void TIDEMainForm::Error(const std::string& text)
{
    if (ShowError)
        ShowError(text);
    else
        ShowCustomDialog(windowTitle().toStdString(), text, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
}

// True means that the caller may go on: there was nothing to save, the user said No, or the save
// succeeded. False means a cancelled question or a save that did not happen, and the caller must
// then leave the page alone.
bool TIDEMainForm::AskToSave(int index)
{
    TEditorPage* page = Editor->Page(index);
    if (page == nullptr || !page->NeedsSaving())
        return true;
    const int answer = Ask(TranslateTextFmt("Να αποθηκευτούν οι αλλαγές στο αρχείο %s;", {page->GetName()}),
                           YesNoCancel, TMsgButton::Cancel);
    if (answer == mrCancel)
        return false;
    if (answer == mrNo)
        return true;
    return SaveFile(index);
}

// Stops at the first False from AskToSave; files saved before that stay saved.
bool TIDEMainForm::AskToSaveAll()
{
    for (int i = Editor->count() - 1; i >= 0; --i)
        if (!AskToSave(i))
            return false;
    return true;
}

// Asks up to two questions and answers whether closing may go on. A suspended run is asked about
// first and stopped on Yes; unsaved files are asked about only with terminate set and only if the
// first question did not already refuse.
bool TIDEMainForm::DoCloseQuery(bool terminate)
{
    bool result = true;
    if (RunTimeState == rtPaused || RunTimeState == rtStopped) {
        // The question belongs to a window the user can see, so a hidden one is brought up first.
        if (isHidden())
            MakeVisible();
        if (Ask(TranslateText("Τερματισμός διαδικασίας εκσφαλμάτωσης;"), MsgButtons({TMsgButton::Yes, TMsgButton::No}),
                TMsgButton::No) == mrYes)
            DoReset(false);
        else
            result = false;
    }
    if (result && terminate && HasUnsaved()) {
        if (isHidden())
            MakeVisible();
        result = AskToSaveAll();
    }
    return result;
}

void TIDEMainForm::closeEvent(QCloseEvent* e)
{
    // Closing does not ask about unsaved files here: the pages stay in the window and the question
    // is left to a query with terminate set.
    if (!DoCloseQuery(false)) {
        e->ignore();
        return;
    }
    // Hidden, not closed: they stay among the windows shown, for the
    // settings and for the IDE's next showing.
    for (const auto& window : DockableWindowManager->Windows)
        if (TDockableForm* form = window->Form; form && form != this && form->Floating() && form->isVisible()) {
            form->hide();
            FHiddenWithIDE.emplace_back(form);
        }
    TDockableForm::closeEvent(e);
}

void TIDEMainForm::showEvent(QShowEvent* e)
{
    TDockableForm::showEvent(e);
    // The list is taken out of the member before any window is shown, so a call that touches it
    // meanwhile cannot disturb the loop. Its pointers turn null when a form is deleted, hence the
    // test.
    std::vector<QPointer<TDockableForm>> hidden = std::move(FHiddenWithIDE);
    FHiddenWithIDE.clear();
    for (const QPointer<TDockableForm>& form : hidden)
        if (form)
            form->show();
}

// Connects a page to the window. Every page gets change, selection and close handlers plus the key
// filter; hints and the Ctrl+mouse link to declarations are for file pages alone. What is set here
// on a page must be undone in the destructor if it could fire while the pages are deleted.
void TIDEMainForm::BindPage(TEditorPage& page)
{
    page.OnChange = [this](TEditorPage&) { PageChange(); };
    page.OnSelectionChange = [this](TEditorPage&) { UpdateStatusBar(); };
    // The index is looked up when the question comes, as closing other pages shifts it.
    page.OnCloseQuery = [this](TEditorPage& p, bool& canClose) { canClose = AskToSave(Editor->indexOf(&p)); };
    page.reEditor->FRunTimeClass = FRunTimeClass;
    // Lets eventFilter take a claimed key before the text editor handles it.
    page.reEditor->installEventFilter(this);
    auto* full = dynamic_cast<TEditorPageFull*>(&page);
    if (full == nullptr)
        return;
    page.OnHintShow = [this](TEditorPage& p, const std::string& section, int, int lineIndex, std::string& hint) {
        PageHintShow(p, section, lineIndex, hint);
    };
    full->reEditor->OnMouseDown = [this, full](QMouseEvent* e) {
        if ((e->modifiers() & Qt::ControlModifier) && e->button() == Qt::LeftButton)
            GoToDeclaration(*full, e->position().toPoint());
    };
    // Moves without Ctrl are passed on as well, because they are what removes a link highlight
    // left from before.
    full->reEditor->OnMouseMove = [this, full](QMouseEvent* e) {
        LinkHighlight(*full, e->position().toPoint(), (e->modifiers() & Qt::ControlModifier) != 0);
    };
}

void TIDEMainForm::PageHintShow(TEditorPage& page, const std::string& section, int lineIndex, std::string& hint)
{
    hint.clear();
    try {
        if (RunTimeState == rtReady) {
            TEditorPage* active = ActivePage();
            const TEditorPage& source = active != nullptr ? *active : page;
            hint = ReadyHintText(section, FRunTimeClass, source.FileName, lineIndex,
                                 source.reEditor->ScriptSourceText());
        } else if ((RunTimeState == rtPaused || RunTimeState == rtStopped) && RunTime) {
            hint = PausedHintText(section, FRunTimeClass, *RunTime);
        }
    } catch (const std::exception& e) {
        // A hint never disturbs the run or the window.
        hint = e.what();
    }
}

// Follows an identifier to its declaration: take the text section under the mouse, find the
// symbol's location, resolve the file and put the caret there. Whatever fails on the way leaves
// its reason in message, which is shown as a hint at the clicked spot.
void TIDEMainForm::GoToDeclaration(TEditorPageFull& page, const QPoint& viewportPos)
{
    const QTextCursor under = page.reEditor->cursorForPosition(viewportPos);
    // Qt positions count from 0, script character indexes from 1, so position 4 becomes 5 here and
    // start is lowered by 1 again for substr.
    const int charIndex = under.position() + 1;
    const std::string text = page.reEditor->ScriptSourceText();
    // The bounds are taken in script bytes, the form in which GetTextSectionBounds and substr
    // count the same characters.
    const std::string plain = ToScriptBytes(page.reEditor->toPlainText());
    std::string message;
    int start = 0, length = 0;
    if (!GetTextSectionBounds(plain, charIndex, start, length) || length <= 0) {
        message = "GetTextSectionBounds failed";
    } else {
        const std::string section = plain.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
        TTokenLocation location;
        // No run time is passed, so the source is analysed afresh even while a script is paused. A
        // False needs no branch of its own, because the function has then filled message.
        if (FindSymbolLocation(section, FRunTimeClass, page.FileName, under.blockNumber(), text, nullptr, message,
                               location)) {
            std::string file = location.SourceFile;
            if (file.empty()) {
                message = "Symbol '" + section + "': Does not have location information";
            } else if (!ResolveSourceFile(file)) {
                message = "Symbol '" + section + "': File " + location.SourceFile + " not found";
            } else {
                try {
                    OpenFile(file, false);
                } catch (const std::exception& e) {
                    message = e.what();
                }
                if (message.empty()) {
                    // OpenFile has made the target the active page, whether it was open before or
                    // just loaded.
                    if (TEditorPage* target = ActivePage())
                        target->reEditor->SetCharacter(location.CharIndex - 1);
                    return;
                }
            }
        }
    }
    const QRect at = page.reEditor->cursorRect(under);
    page.reEditor->FHintForm->Start(message, page.reEditor->viewport()->mapToGlobal(at.topLeft()));
}

// Shows an identifier as a link while Ctrl is held. Every other case, Ctrl released or a token of
// another kind under the mouse, falls through to removing the highlight.
void TIDEMainForm::LinkHighlight(TEditorPageFull& page, const QPoint& viewportPos, bool ctrl)
{
    if (ctrl) {
        const int charIndex = page.reEditor->cursorForPosition(viewportPos).position() + 1;
        TToken token;
        if (page.reEditor->GetTokenAtCharIndex(charIndex, token) && token.Id == tkIdentifier) {
            page.reEditor->HighlightArea(token.CharIndex, static_cast<int>(token.Text.size()));
            return;
        }
    }
    page.reEditor->DehighlightArea();
}

// Must follow each creation of a page. It binds the page, brings the window into rtReady with the
// first one and joins the page to a run in progress.
void TIDEMainForm::AfterPageCreated(TEditorPage& page)
{
    BindPage(page);
    // The breakpoint sidebar has to be repainted when the caret moves, which the page's own
    // selection handler set in BindPage does not do.
    if (auto* full = dynamic_cast<TEditorPageFull*>(&page))
        full->reEditor->OnSelectionChange = [this, full] {
            full->pbSidebar->update();
            UpdateStatusBar();
        };
    if (Editor->count() == 1 && RunTimeState == rtNotReady)
        RunTimeState = rtReady;
    // A file opened while a script runs, for example by ShowExecutionPoint, adds its breakpoints
    // to that run; without this they would not count until the next start. CloseFilePage takes the
    // list out again.
    if (RunTime && (RunTimeState == rtRunning || RunTimeState == rtPaused || RunTimeState == rtStopped) &&
        page.Tag == ptFile)
        RunTime->BreakpointLists.push_back(&page.Breakpoints);
    EditorChange();
}

TEditorPageFull* TIDEMainForm::NewFile()
{
    TEditorPageFull* page = Editor->NewPage();
    AfterPageCreated(*page);
    return page;
}

TEditorPageFull* TIDEMainForm::LoadFile(const std::string& fileName, bool debugger)
{
    TEditorPageFull* page = Editor->LoadPage(fileName, debugger);
    AfterPageCreated(*page);
    return page;
}

// A file that is already open is activated and not loaded twice. Its page then keeps its own
// debugger mark, so a file the user opened is not closed by CloseDebuggerPages after the run.
// Errors from loading pass to the caller.
void TIDEMainForm::OpenFile(const std::string& fileName, bool debugger)
{
    const int index = GetSourceFileIndex(fileName);
    if (index >= 0)
        ActivatePage(index);
    else
        LoadFile(fileName, debugger);
}

void TIDEMainForm::ActivatePage(int index)
{
    Editor->setCurrentIndex(index);
    // Called directly because currentChanged is not sent when the page is already the current one.
    EditorChange();
}

void TIDEMainForm::ExecuteOpenDialog()
{
    std::string fileName;
    if (AskOpenFileName) {
        fileName = AskOpenFileName(LastScriptFolder);
    } else {
        fileName = ScriptFileDialog(this, Tr("Άνοιγμα αρχείου"), LastScriptFolder, false);
    }
    if (fileName.empty())
        return;
    // The folder is remembered even if opening fails, whereas the recent list further down takes
    // only files that could be opened.
    LastScriptFolder = FolderOf(fileName);
    try {
        OpenFile(fileName, false);
    } catch (const std::exception& e) {
        Error(e.what());
        return;
    }
    AddRecentFile(fileName);
}

void TIDEMainForm::OpenRecentFile(int index)
{
    if (index < 0 || index >= static_cast<int>(RecentFiles.size()) || RecentFiles[index].empty())
        return;
    // A copy, so that the name stays valid whatever happens to RecentFiles while the file is
    // opened.
    const std::string fileName = RecentFiles[index];
    if (!std::filesystem::exists(fileName)) {
        Error(TranslateTextFmt("Το αρχείο %s δεν βρέθηκε", {fileName}));
        return;
    }
    try {
        OpenFile(fileName, false);
    } catch (const std::exception& e) {
        Error(e.what());
    }
}

// Returns true only when the page was written. An unnamed page asks for its name first; an empty
// answer means cancelled and leaves the page unnamed. AskToSave relies on the result to decide
// whether a page may be closed.
bool TIDEMainForm::SaveFile(int index)
{
    auto* page = dynamic_cast<TEditorPageFull*>(Editor->Page(index));
    if (page == nullptr)
        return false;
    if (page->FileName.empty()) {
        std::string fileName;
        if (AskSaveFileName) {
            fileName = AskSaveFileName(LastScriptFolder);
        } else {
            fileName = ScriptFileDialog(this, Tr("Αποθήκευση αρχείου"), LastScriptFolder, true);
        }
        if (fileName.empty())
            return false;
        LastScriptFolder = FolderOf(fileName);
        // A name without an extension gets one: "job" becomes "job.txt", while "job.dat" stays.
        if (std::filesystem::path(fileName).extension().empty())
            fileName += ".txt";
        page->SetFileName(fileName);
    }
    bool saved = false;
    try {
        saved = Editor->SavePage(index);
    } catch (const std::exception& e) {
        Error(e.what());
        return false;
    }
    EditorChange();
    return saved;
}

void TIDEMainForm::SaveFileAs(int index)
{
    auto* page = dynamic_cast<TEditorPageFull*>(Editor->Page(index));
    if (page == nullptr)
        return;
    std::string fileName;
    if (AskSaveFileName) {
        // The dialog starts at the page's present name and not at the last folder used, and the
        // page takes the new name before it is written.
        fileName = AskSaveFileName(page->FileName);
    } else {
        fileName = ScriptFileDialog(this, Tr("Αποθήκευση αρχείου ως"), page->FileName, true);
    }
    if (fileName.empty())
        return;
    if (std::filesystem::path(fileName).extension().empty())
        fileName += ".txt";
    page->SetFileName(fileName);
    try {
        Editor->SavePage(index);
    } catch (const std::exception& e) {
        Error(e.what());
    }
    EditorChange();
}

bool TIDEMainForm::CloseFilePage(int index)
{
    // The question comes before any change, so a cancelled close leaves page and run as they were.
    if (!AskToSave(index))
        return false;
    TEditorPage* page = Editor->Page(index);
    if (page == nullptr)
        return false;
    if (RunTime && (RunTimeState == rtRunning || RunTimeState == rtPaused || RunTimeState == rtStopped)) {
        auto& lists = RunTime->BreakpointLists;
        // The run time holds a pointer to the page's breakpoint list, so the list has to leave the
        // run before the page is deleted. RunTimePage is cleared for the same reason:
        // ShowExecutionPoint would otherwise ask for the index of a page that is gone.
        lists.erase(std::remove(lists.begin(), lists.end(), &page->Breakpoints), lists.end());
        if (RunTimePage == page)
            RunTimePage = nullptr;
    }
    // The page has been asked already; a second question would be one too many.
    page->OnCloseQuery = nullptr;
    const bool closed = Editor->ClosePage(index);
    EditorChange();
    return closed;
}

void TIDEMainForm::ClosePageCommand()
{
    const int index = Editor->currentIndex();
    if (index < 0)
        return;
    if (dynamic_cast<TEditorPageFull*>(Editor->Page(index)))
        CloseFilePage(index);
    else
        Editor->ClosePage(index);
    EditorChange();
}

void TIDEMainForm::CloseAllPages(bool keepActive)
{
    // The page to keep is remembered by its widget, as its index changes when pages before it are
    // closed. Walking from the end keeps the indexes still to be visited valid.
    QWidget* active = Editor->currentWidget();
    for (int i = Editor->count() - 1; i >= 0; --i) {
        if (keepActive && Editor->widget(i) == active)
            continue;
        if (dynamic_cast<TEditorPageFull*>(Editor->Page(i))) {
            // A refused close ends the whole round; pages closed before it stay closed.
            if (!CloseFilePage(i))
                break;
        } else {
            Editor->ClosePage(i);
        }
    }
    EditorChange();
}

void TIDEMainForm::AddRecentFile(const std::string& fileName)
{
    // The qualified name calls the free function that updates the list; without it this method
    // would be called again.
    vialtro::AddRecentFile(RecentFiles, fileName);
    UpdateRecentFilesMenu();
}

// Each entry holds its position in the list and not a file name, so both menus must be rebuilt
// whenever RecentFiles changes.
void TIDEMainForm::UpdateRecentFilesMenu()
{
    RecentFilesPopup->clear();
    miOpenRecent->clear();
    for (int i = 0; i < RecentFileCount(RecentFiles); ++i) {
        const QString caption = QString::number(i) + QLatin1Char(' ') + Q(WithoutFolder(RecentFiles[i]));
        RecentFilesPopup->addAction(caption, this, [this, i] {
            OpenRecentFile(i);
            UpdateCommandStates();
        });
        QAction* item = miOpenRecent->addAction(caption, this, [this, i] {
            OpenRecentFile(i);
            UpdateCommandStates();
        });
        item->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)));
    }
    miOpenRecent->menuAction()->setEnabled(!miOpenRecent->isEmpty());
}

// Turns a name from a script into the path of an existing file. The name is changed only when a
// bare name is found in the current folder or in a folder of the library path, tried in that
// order; on False it is left as given.
bool TIDEMainForm::ResolveSourceFile(std::string& fileName) const
{
    namespace fs = std::filesystem;
    // A name that brings a folder is taken at its word, with no search.
    if (fs::path(fileName).has_parent_path())
        return fs::exists(fileName);
    std::error_code ec;
    if (fs::exists(fileName, ec)) {
        fileName = (fs::current_path(ec) / fileName).string();
        return true;
    }
    size_t start = 0;
    const std::string& path = ScriptLibraryPath;
    // Walks the folders separated by semicolons. For "a;bc", of length 4, end is first 1 and the
    // folder "a", then start is 2, end is held to 4 and the folder is "bc", and start 5 ends the
    // loop. Empty parts are skipped, so an empty path searches nothing.
    while (start <= path.size()) {
        const size_t end = std::min(path.find(';', start), path.size());
        std::string folder = path.substr(start, end - start);
        if (!folder.empty()) {
            if (folder.back() != '/')
                folder += '/';
            if (fs::exists(folder + fileName, ec)) {
                fileName = folder + fileName;
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

// Reads a file name off the token at the caret: the identifier Tools gives "Tools.txt", a string
// literal gives its value unchanged. The empty result for other tokens tells callers that there is
// nothing to open.
std::string TIDEMainForm::FileNameAtCursor() const
{
    TEditorPage* page = ActivePage();
    if (page == nullptr)
        return {};
    TToken token;
    if (!page->reEditor->GetTokenAtCharIndex(page->reEditor->Character(), token))
        return {};
    if (token.Id == tkIdentifier)
        return token.Text + ".txt";
    if (token.Id == tkLitString)
        return token.Value.AsString;
    return {};
}

void TIDEMainForm::OpenFileAtCursor()
{
    std::string fileName = FileNameAtCursor();
    if (fileName.empty() || !ResolveSourceFile(fileName))
        return;
    try {
        OpenFile(fileName, false);
    } catch (const std::exception&) {
        // An unreadable file opens nothing, as a name that is not found.
    }
}

void TIDEMainForm::PageChange()
{
    // An edit during a run means that the script running and the text shown no longer agree; Run
    // asks about it at the next command given in a pause.
    if (RunTimeState == rtRunning || RunTimeState == rtPaused || RunTimeState == rtStopped)
        RunTimeModified = true;
    UpdateCommandStates();
    UpdateStatusBar();
}

// The common refresh after anything that concerns the active page: which one it is, its name or
// its saved state.
void TIDEMainForm::EditorChange()
{
    TEditorPage* page = ActivePage();
    setWindowTitle(page ? QStringLiteral("Kestomar Script - ") + Editor->tabText(Editor->currentIndex())
                        : QStringLiteral("Kestomar Script"));
    // When the window is docked its caption is drawn by the panel around it, which has to be
    // repainted to show the new title.
    if (TDockPanel* panel = qobject_cast<TDockPanel*>(parentWidget()))
        panel->update();
    UpdateCommandStates();
    UpdateStatusBar();
}

// Derives every state-dependent command from RunTimeState and the active page, so it can be called
// at any moment and as often as needed. A change of state that is not followed by this call leaves
// stale buttons behind.
void TIDEMainForm::UpdateCommandStates()
{
    TEditorPage* page = ActivePage();
    TEditorPageFull* file = ActiveFilePage();
    const TRunTimeState s = RunTimeState;
    const auto enable = [this](const char* name, bool on) { Action(name)->setEnabled(on); };
    miOpenRecent->menuAction()->setEnabled(!miOpenRecent->isEmpty());
    enable("acOpenFileAtCursor", page != nullptr);
    enable("acSaveFile", file != nullptr && file->NeedsSaving());
    enable("acSaveFileAs", file != nullptr);
    enable("acSaveAllFiles", HasUnsaved());
    // The commands that close pages work only without a run.
    enable("acClosePage", s == rtReady && page != nullptr);
    enable("acCloseAllPages", s == rtReady && Editor->count() >= 1);
    enable("acCloseAllOtherPages", s == rtReady && Editor->count() >= 2);
    enable("acOutput", s != rtNotReady);
    // The debug windows show the state of a run that stands still, after a pause or after an
    // error.
    const bool suspended = s == rtPaused || s == rtStopped;
    for (const char* name : {"acInspector", "acHeap", "acEvaluate", "acLocalVariables"})
        enable(name, suspended);
    const bool canRun = (s == rtReady || s == rtPaused) && file != nullptr;
    enable("acRun", canRun);
    enable("acTraceInto", canRun);
    enable("acStepOver", canRun);
    // A page never saved runs to its caret as it stops at its breakpoints.
    enable("acRunToCursor", canRun);
    enable("acPause", s == rtRunning);
    enable("acReset", s == rtRunning || suspended);
    // RunToEnd aims at the level above the current one, so at level 0 there is nothing to return
    // to.
    enable("acRunToEnd", s == rtPaused && RunTime && RunTime->Level > 0);
    enable("acSyntaxCheck", s == rtReady && file != nullptr);
    enable("acBreakpoint", (s == rtReady || s == rtRunning || s == rtPaused) && file != nullptr);
    tbOpenFile->setEnabled(Action("acOpenFile")->isEnabled());
    tbSaveFile->setEnabled(Action("acSaveFile")->isEnabled());
}

void TIDEMainForm::UpdateStatusBar()
{
    // The first four panels are cleared and no page is looked at, since none has been created yet.
    if (RunTimeState == rtNotReady) {
        for (int i = 0; i < 4; ++i)
            StatusPanels[i]->clear();
        return;
    }
    TEditorPage* page = ActivePage();
    if (page != nullptr) {
        // The editor counts rows and columns from 0, the display from 1.
        StatusPanels[0]->setText(QString::number(page->reEditor->Row() + 1) + QStringLiteral(": ") +
                                 QString::number(page->reEditor->Column() + 1));
        StatusPanels[1]->setText(page->NeedsSaving() ? Tr("Τροποποιημένο") : QString());
    } else {
        // The caret and the modified mark of a closed page do not stay.
        StatusPanels[0]->clear();
        StatusPanels[1]->clear();
    }
    if (page != nullptr)
        Editor->Insert = !page->reEditor->overwriteMode();
    StatusPanels[2]->setText(Editor->Insert ? Tr("Εισαγωγή") : Tr("Επικάλυψη"));
    const char* state = "";
    switch (RunTimeState) {
    case rtReady: state = "Σε αναμονή"; break;
    case rtRunning: state = "Υπό εκτέλεση"; break;
    case rtPaused: state = "Σε παύση"; break;
    case rtStopped: state = "Υπό τερματισμό"; break;
    case rtNotReady: break;
    }
    StatusPanels[3]->setText(Tr(state));
}

bool TIDEMainForm::eventFilter(QObject* watched, QEvent* e)
{
    // A claimed key never reaches the page's editor (which takes Ctrl+Enter
    // for a line break).
    if (e->type() == QEvent::KeyPress && TakeClaimedKey(*static_cast<QKeyEvent*>(e)))
        return true;
    // The Insert key: the page's editor switches between inserting and
    // overwriting (not with Shift); the window shows the mode after it.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Insert)
        QTimer::singleShot(0, this, [this] {
            UpdateCommandStates();
            UpdateStatusBar();
        });
    return TDockableForm::eventFilter(watched, e);
}

// The breakpoint is stored under the page's file name, which is empty for a page never saved, and
// under the caret's row.
void TIDEMainForm::ToggleBreakpoint()
{
    TEditorPageFull* page = ActiveFilePage();
    if (page == nullptr)
        return;
    // The list locks itself: a run on its thread reads it safely meanwhile.
    page->Breakpoints.Toggle(page->FileName, page->reEditor->Row());
    page->pbSidebar->update();
}

QMenu* TIDEMainForm::BuildContextMenu(const QPoint& screenPos)
{
    // One menu object is reused for every request and stays owned by the window, so callers show
    // it and do not delete it.
    ContextMenu->clear();
    MenuBreakpoint = nullptr;
    TEditorPage* page = ActivePage();
    if (page != nullptr) {
        const int row = page->GetRowFromScreenPos(screenPos);
        // The breakpoint under the mouse is kept in a member that the entries' handlers read when
        // chosen. It belongs to the page's list and holds until the menu is built again.
        MenuBreakpoint = page->Breakpoints.Get(page->FileName, row);
        if (MenuBreakpoint != nullptr) {
            ContextMenu->addAction(MenuBreakpoint->Enabled ? Tr("Απενεργοποίηση breakpoint") : Tr("Ενεργοποίηση breakpoint"),
                                   this, [this, page] {
                                       MenuBreakpoint->Enabled = !MenuBreakpoint->Enabled;
                                       page->pbSidebar->update();
                                   });
            ContextMenu->addAction(Tr("&Ιδιότητες breakpoint..."), this, [this, page] {
                if (RunIDEBreakpointDialog(*MenuBreakpoint, FRunTimeClass, this))
                    page->pbSidebar->update();
            });
            ContextMenu->addSeparator();
        }
    }
    ContextMenu->addAction(Action("acNewFile"));
    ContextMenu->addAction(Action("acNewSession"));
    ContextMenu->addSeparator();
    ContextMenu->addAction(Action("acClosePage"));
    ContextMenu->addAction(Action("acCloseAllPages"));
    ContextMenu->addAction(Action("acCloseAllOtherPages"));
    const std::string fileName = FileNameAtCursor();
    QAction* atCursor = Action("acOpenFileAtCursor");
    if (page != nullptr && !fileName.empty()) {
        // The shared action gets the file's name in its caption. That change shows in every place
        // using the action, so the other branch puts the plain caption back when there is no name.
        atCursor->setText(Tr("Άνοιγμα αρχείου από τον &δρομέα") + QStringLiteral(": '") + Q(WithoutFolder(fileName)) +
                          QStringLiteral("'"));
        ContextMenu->addSeparator();
        ContextMenu->addAction(atCursor);
    } else {
        atCursor->setText(Tr("Άνοιγμα αρχείου από τον &δρομέα"));
    }
    return ContextMenu;
}

void TIDEMainForm::ShowToolWindow(TDockableForm& form) { DockableWindowManager->GetWindow(form).Show(); }

void TIDEMainForm::ApplyDockingLayout()
{
    // The strings stand in the order in which CreateDockPanels made the panels. An empty one
    // leaves its panel as it is.
    const std::string* strings[3] = {&DockedLeft, &DockedRight, &DockedBottom};
    for (size_t i = 0; i < 3; ++i)
        if (!strings[i]->empty())
            DockableWindowManager->ApplyDockingString(*pnDockPanels[i], *strings[i]);
}

// ---- settings ----

void TIDEMainForm::ApplyEditorColors()
{
    // The two page kinds have separate colours; OptionsChange afterwards makes the open pages take
    // them over.
    for (int kind = 0; kind < 2; ++kind)
        Editor->Options.Pages[kind].Attributes = ColorsInUse(Options.Colors[kind]);
    Editor->OptionsChange();
}

void TIDEMainForm::ReadSettings()
{
    TIDESettings s;
    // The editor's present options go in first and serve as the values a reader can fall back on.
    s.Editor = Editor->Options;
    try {
        TMyIniFile ini(SettingsFileName);
        ReadIDESettings(ini, s);
    } catch (const std::exception&) {
        // An unreadable file gives the defaults.
        ReadIDESettings(TMyIniFile(SettingsFileName, std::string_view()), s);
    }
    Options = s.Options;
    Editor->Options = s.Editor;
    ApplyEditorColors();
    // The order is files, breakpoints, active page. A breakpoint is attached to an open page, so
    // its file must be loaded first, and each opened file becomes active in turn, so the stored
    // active page is chosen last.
    if (Options.Editor.AutoSaveDesktop) {
        for (const auto& [index, fileName] : s.OpenFiles) {
            if (!std::filesystem::exists(fileName))
                continue;
            try {
                OpenFile(fileName, false);
            } catch (const std::exception&) {
                // An unreadable file is skipped as a missing one.
            }
        }
        for (const std::string& text : s.Breakpoints) {
            // Read into a temporary first, as its file name decides which page it belongs to. Text
            // that cannot be read and breakpoints of files that are not open are dropped.
            TBreakpoint read("", 0);
            if (!read.Deserialize(text))
                continue;
            const int index = GetSourceFileIndex(read.Location.FileName);
            if (index < 0)
                continue;
            TEditorPage* page = Editor->Page(index);
            if (TBreakpoint* added = page->Breakpoints.Add(page->FileName, read.Location.LineIndex))
                added->CopyFrom(read);
        }
        if (!s.ActiveFile.empty())
            if (const int active = GetSourceFileIndex(s.ActiveFile); active >= 0)
                ActivatePage(active);
    }
    DockableWindowManager->ApplyVisibilityString(s.Visible);
    // The docking strings are only stored here; the constructor applies them afterwards through
    // ApplyDockingLayout.
    DockedLeft = s.DockedLeft;
    DockedRight = s.DockedRight;
    DockedBottom = s.DockedBottom;
    RecentFiles = s.RecentFiles;
}

// Collects the state of the window and writes it out. Errors pass to the caller, and the
// destructor, which calls this, swallows them.
void TIDEMainForm::WriteSettings()
{
    TIDESettings s;
    s.Options = Options;
    s.Editor = Editor->Options;
    for (int i = 0; i < Editor->count(); ++i) {
        auto* page = dynamic_cast<TEditorPageFull*>(Editor->Page(i));
        // Sessions and files never saved have no name to be opened by next time, so neither they
        // nor their breakpoints are recorded.
        if (page == nullptr || page->FileName.empty())
            continue;
        s.OpenFiles.emplace_back(i, page->FileName);
        for (int b = 0; b < page->Breakpoints.Count(); ++b)
            s.Breakpoints.push_back(page->Breakpoints.Item(b)->Serialize());
    }
    if (TEditorPageFull* active = ActiveFilePage())
        s.ActiveFile = active->FileName;
    s.Visible = DockableWindowManager->GetVisibilityString();
    s.DockedLeft = DockableWindowManager->GetDockingString(*pnDockPanels[0]);
    s.DockedRight = DockableWindowManager->GetDockingString(*pnDockPanels[1]);
    s.DockedBottom = DockableWindowManager->GetDockingString(*pnDockPanels[2]);
    s.RecentFiles = RecentFiles;
    // The settings folder may not exist at the first run, and the file could then not be created.
    std::filesystem::create_directories(std::filesystem::path(SettingsFileName).parent_path());
    TMyIniFile ini(SettingsFileName);
    WriteIDESettings(ini, s);
    ini.UpdateFile();
}

// ---- run control ----

std::unique_ptr<TRunTime> TIDEMainForm::NewRunTime()
{
    // With no factory set a plain run time is used, so the window can run scripts before
    // SetRunTimeClass is called.
    std::unique_ptr<TRunTime> runTime = FRunTimeClass ? FRunTimeClass() : std::make_unique<TRunTime>();
    runTime->SearchPath = ScriptLibraryPath;
    return runTime;
}

// Connects a run time to the windows in one of two ways. On the main thread its handlers call
// straight into the window; on its own thread they just post, because widgets may be touched only
// from the main thread. RunTimePage must be set before this call, since its file name is copied
// into the error handler.
void TIDEMainForm::BindRunTimeEvents(TRunTime& runTime, bool threaded)
{
    // Guarded pointers, because the run time can outlive these windows when it is cut loose during
    // destruction.
    QPointer<TIDEOutputForm> output = OutputForm;
    QPointer<TIDEMessagesForm> messages = MessagesForm;
    QPointer<TIDEMainForm> self = this;
    CountRunningScripts(runTime);
    if (threaded) {
        runTime.OnStdOut = [output](TRunTime& sender, const std::string& text) {
            if (output)
                PostTextMsg(output, std::make_unique<TTextMsg>(TTextMsg{&sender, text}));
        };
        runTime.OnSuspend = [self](TRunTime& sender) {
            if (self)
                QCoreApplication::postEvent(self, new TRunTimeEvent(TRunTimeEvent::SuspendType(), &sender));
        };
        // The event carries the sender's address, which event compares with the current run before
        // it acts.
        runTime.OnReset = [self](TRunTime& sender) {
            if (self)
                QCoreApplication::postEvent(self, new TRunTimeEvent(TRunTimeEvent::ResetType(), &sender));
        };
    } else {
        runTime.OnStdOut = [output](TRunTime& sender, const std::string& text) {
            if (output)
                output->TextMsg(std::make_unique<TTextMsg>(TTextMsg{&sender, text}));
        };
        runTime.OnSuspend = [this](TRunTime& sender) { RunTimeSuspend(sender); };
        runTime.OnReset = [this](TRunTime& sender) { RunTimeReset(sender); };
    }
    const std::string pageFile = RunTimePage ? RunTimePage->FileName : std::string();
    runTime.OnStdError = [messages, threaded, pageFile](TRunTime& sender, TRunResults& results) {
        auto msg = std::make_unique<TTextMsg>(TTextMsg{&sender, FormatRunResults(results, pageFile)});
        if (messages) {
            if (threaded)
                PostTextMsg(messages, std::move(msg));
            else
                messages->TextMsg(std::move(msg));
        }
        // An error suspends the run and does not just end it, so the suspend handler can show the
        // faulty line while the values are still there to inspect.
        sender.Suspend();
    };
    // A run on the main thread blocks the event loop, so it serves events between its statements.
    // A threaded run leaves the loop free and needs no such handler.
    if (Options.RunTime.ProcessMessages && !threaded)
        runTime.OnStatement = [this](TRunTime& sender) { RunTimeStatement(sender); };
}

// The one entry for every run command, with a meaning that depends on the state: start a new run
// when ready, change the command of a running script, or let a suspended one go on.
void TIDEMainForm::Run(const TParserCommand& command)
{
    switch (RunTimeState) {
    case rtReady: {
        TEditorPageFull* page = ActiveFilePage();
        if (page == nullptr)
            return;
        // Each modified file is offered for saving, and a cancelled question or failed save calls
        // the start off.
        if (Options.Editor.AutoSaveFiles)
            for (int i = 0; i < Editor->count(); ++i)
                if (dynamic_cast<TEditorPageFull*>(Editor->Page(i)) && !AskToSave(i))
                    return;
        // The editor shows characters the script's code page lacks: they
        // would run as '?'. The run says which, and does not start.
        if (const std::string lacked = TRunTime::CharactersScriptsLack(page->reEditor->toPlainText().toStdString());
            !lacked.empty()) {
            ShowMessageBox(TranslateTextFmt("Το σενάριο %s έχει χαρακτήρες που δεν μπορεί να εκτελέσει: %s",
                                            {page->GetName(), lacked}),
                           TMsgKind::Error);
            return;
        }
        // The page to come back to when the run ends, as stepping may bring other pages to the
        // front.
        StoredPageIndex = Editor->currentIndex();
        RunTimePage = page;
        RunTime = NewRunTime();
        // What the run changes is known by its page's name.
        RunTime->RunName = page->GetName();
        // Set before the handlers are bound, as they differ for a threaded run.
        RunTime->Threaded = Options.RunTime.RunInThread;
        BindRunTimeEvents(*RunTime, RunTime->Threaded);
        RunTime->Command = command;
        // A page never saved keeps its breakpoints at no file name: only the
        // page that runs may answer for the run's text.
        for (int i = 0; i < Editor->count(); ++i)
            if (auto* file = dynamic_cast<TEditorPageFull*>(Editor->Page(i)); file && (file == page || !file->FileName.empty()))
                RunTime->BreakpointLists.push_back(&file->Breakpoints);
        // Everything from here to the call below must be done before the script starts: on the
        // main thread Run returns only after the script has ended, with pauses and the reset
        // handled inside it.
        RunTimeState = rtRunning;
        RunTimeLastUpdate = TickCount();
        Editor->DebuggerState = dsRunning;
        Editor->update();
        OutputForm->Clear();
        EvaluateForm->Clear();
        MessagesForm->Clear();
        UpdateDebugWindows();
        UpdateCommandStates();
        UpdateStatusBar();
        if (Options.Editor.RestoreDebugLayout)
            ShowDebugLayout();
        // File name and text are copied out first, so the run does not depend on a page that may
        // be edited or closed while it lasts.
        const std::string fileName = page->FileName;
        const std::string text = page->reEditor->ScriptSourceText();
        QPointer<TIDEMainForm> self = this;
        // A plain pointer, because RunTimeReset empties the owning member before a main-thread run
        // returns. The object itself is still there after the call, as its deletion waits for the
        // event loop; the window may not be, hence the guard.
        TRunTime* runTime = RunTime.get();
        runTime->Run(fileName, text);
        if (self && !runTime->Threaded)
            OutputForm->Flush();
        break;
    }
    case rtRunning:
        // The script picks the new command up while it runs, so no state changes here.
        if (RunTime)
            RunTime->Command = command;
        break;
    case rtPaused:
        // The code was edited during the pause. Cancel stops the run, Yes stops it and asks for a
        // fresh start, and No goes on with the old code. The flag is cleared first, so the nested
        // call of Run passes this test and reaches the resuming part below.
        if (RunTimeModified && AskForRestart) {
            RunTimeModified = false;
            const int answer = Ask(TranslateText("Ο κώδικας έχει τροποποιηθεί. Εκτέλεση από την αρχή;"),
                                   YesNoCancel, TMsgButton::No);
            if (answer == mrCancel) {
                Run(NewParserCommand(pcStop));
            } else if (answer == mrYes) {
                RunTimeRestart = true;
                Run(NewParserCommand(pcStop));
            } else {
                Run(command);
            }
            return;
        }
        [[fallthrough]];
    case rtStopped:
        if (!RunTime)
            return;
        // The command must be in place before the state changes or the thread wakes, since the
        // script acts on it as soon as it moves.
        RunTime->Command = command;
        // For a run on the main thread this assignment is what resumes it: the loop in
        // RunTimeSuspend ends when it sees rtRunning. A threaded run needs the call of Resume
        // further down.
        RunTimeState = rtRunning;
        // The evaluator lets go of the run time, because its inputs may work on it only while the
        // script stands still.
        EvaluateForm->Fill(nullptr);
        RunTimeLastUpdate = TickCount();
        Editor->DebuggerState = dsRunning;
        Editor->update();
        if (TEditorPage* p = ActivePage())
            p->pbSidebar->update();
        UpdateCommandStates();
        UpdateStatusBar();
        if (RunTime->Threaded)
            RunTime->Resume();
        break;
    case rtNotReady: break;
    }
}

// A running or paused script is told to stop. One that has stopped at an error is let go on with
// pcRun instead. The argument decides whether Run may ask about modified code on the way.
void TIDEMainForm::DoReset(bool askForRestart)
{
    AskForRestart = askForRestart;
    if (RunTimeState == rtRunning || RunTimeState == rtPaused)
        Run(NewParserCommand(pcStop));
    else if (RunTimeState == rtStopped)
        Run(NewParserCommand(pcRun));
}

// A pause is a step command slipped into the running script, so it comes to rest as after a single
// step and goes through the same suspend handler.
void TIDEMainForm::Pause()
{
    if (RunTimeState == rtRunning && RunTime)
        RunTime->Command = NewParserCommand(pcStepOver);
}

void TIDEMainForm::RunToCursor()
{
    TEditorPageFull* page = ActiveFilePage();
    if (page != nullptr)
        Run(NewRunToLineCommand(page->FileName, page->reEditor->Row()));
}

void TIDEMainForm::RunToEnd()
{
    // Asks to run until the level above is reached: from level 2 the target is 1.
    if (RunTime)
        Run(NewRunToEndCommand(RunTime->Level - 1));
}

// Goes through the same run time, handlers and states as a run, so an error is shown at its line
// just as in debugging. It stays on the main thread whatever the options say.
void TIDEMainForm::SyntaxCheck()
{
    TEditorPageFull* page = ActiveFilePage();
    if (RunTimeState != rtReady || page == nullptr)
        return;
    StoredPageIndex = Editor->currentIndex();
    RunTimePage = page;
    RunTime = NewRunTime();
    RunTime->Threaded = false;
    BindRunTimeEvents(*RunTime, false);
    // No events are served during the check, so the user cannot change anything under it.
    RunTime->OnStatement = nullptr;
    RunTimeState = rtRunning;
    MessagesForm->Clear();
    UpdateCommandStates();
    UpdateStatusBar();
    RunTime->SyntaxCheck(page->FileName, page->reEditor->ScriptSourceText());
    UpdateCommandStates();
    UpdateStatusBar();
}

// Called when the script comes to rest, after a step, at a breakpoint or at an error. It brings
// windows and commands up to date, and for a script on the main thread it does not return until
// the script may go on.
void TIDEMainForm::RunTimeSuspend(TRunTime& sender)
{
    const TRunResults& results = sender.RunResults;
    if (results.ErrorClass != ecNone) {
        // An error makes the state rtStopped, in which the values can be inspected but starting
        // and stepping are disabled; without one the run is rtPaused and can be continued.
        RunTimeState = rtStopped;
        Editor->DebuggerState = dsStopped;
        Editor->DebuggerErrorClass = results.ErrorClass == ecLexicalError   ? deLexicalError
                                     : results.ErrorClass == ecSyntaxError ? deSyntaxError
                                                                            : deRuntimeError;
    } else {
        RunTimeState = rtPaused;
        Editor->DebuggerState = dsPaused;
        Editor->DebuggerErrorClass = deNone;
    }
    // Results count lines from 1, the editor from 0.
    Editor->DebuggerLine = results.LineIndex - 1;
    OutputForm->Flush();
    ShowExecutionPoint();
    UpdateDebugWindows();
    UpdateCommandStates();
    UpdateStatusBar();
    if (!sender.Threaded) {
        // The script's calls lie below: the window serves the user here
        // until a command lets the run go on.
        // Each pass sleeps until an event comes (a time limit would make
        // the call return at once when none is waiting).
        QPointer<TIDEMainForm> self = this;
        QEventLoop loop;
        // Three things end the wait: a command that sets rtRunning, the deletion of the window, or
        // its destruction having begun. The guard is tested first, as the other two are members of
        // the window.
        while (self && RunTimeState != rtRunning && !FDestroying) {
            ++SuspendedLoopPasses;
            loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
}

// Brings the place where the script stands into view, in the page of the file named by the results
// or, failing that, in the page that was run.
void TIDEMainForm::ShowExecutionPoint()
{
    if (!RunTime)
        return;
    const TRunResults& results = RunTime->RunResults;
    if (!results.SourceFile.empty()) {
        try {
            // A file loaded here during a pause is marked as opened by the debugger, so it closes
            // by itself after the run. At an error the mark is left off and the page stays open
            // for correcting.
            OpenFile(results.SourceFile, RunTimeState == rtPaused);
        } catch (const std::exception&) {
            // The file cannot be read, so the page that was started is shown instead; it may have
            // been closed meanwhile, hence the test.
            if (RunTimePage)
                ActivatePage(Editor->indexOf(RunTimePage));
        }
    } else if (RunTimePage) {
        ActivatePage(Editor->indexOf(RunTimePage));
    }
    TEditorPage* page = ActivePage();
    Editor->DebuggerPage = page;
    if (page != nullptr) {
        page->reEditor->SetRow(results.LineIndex - 1);
        page->reEditor->SetColumn(results.LineCol - 1);
        page->pbSidebar->update();
        page->update();
    }
}

void TIDEMainForm::UpdateDebugWindows()
{
    if (HeapForm->isVisible())
        HeapForm->Fill(RunTime.get());
    if (InspectorForm->isVisible())
        InspectorForm->Fill(RunTime.get());
    LocalVariablesForm->Fill(RunTime.get());
    // Only a run that waits may be worked on by the evaluator's inputs.
    EvaluateForm->Fill(RunTimeState == rtPaused || RunTimeState == rtStopped ? RunTime.get() : nullptr);
}

void TIDEMainForm::ShowDebugLayout()
{
    for (const auto& window : DockableWindowManager->Windows)
        if (window->Visible && window->Form != nullptr)
            window->Form->View();
}

void TIDEMainForm::CloseDebugWindows()
{
    Editor->update();
    // The heap belongs to the run that has ended, so the pointer goes before the window can paint
    // again, and the grid is filled anew without it below. The output window is not in the list
    // and keeps the script's text on view.
    HeapForm->Heap = nullptr;
    for (TDockableForm* form :
         {static_cast<TDockableForm*>(HeapForm), static_cast<TDockableForm*>(InspectorForm),
          static_cast<TDockableForm*>(LocalVariablesForm), static_cast<TDockableForm*>(EvaluateForm),
          static_cast<TDockableForm*>(MessagesForm)})
        form->close();
    HeapForm->FillGrid();
}

void TIDEMainForm::CloseDebuggerPages()
{
    // Goes backwards because closing shifts the later indexes. A page edited in the meantime is
    // spared, so no question is asked here.
    for (int i = Editor->count() - 1; i >= 0; --i)
        if (auto* page = dynamic_cast<TEditorPageFull*>(Editor->Page(i)); page && page->Debugger && !page->NeedsSaving())
            CloseFilePage(i);
}

// Returns the window to rtReady when a run has ended: the run time is released, the debug windows
// and debugger pages are closed and the page from which the run began is shown again.
void TIDEMainForm::RunTimeReset(TRunTime& sender)
{
    // The run time is freed once its own call has returned.
    std::shared_ptr<TRunTime> finished;
    // Comes before the release, so that the evaluator does not keep a run time about to be freed.
    EvaluateForm->Fill(nullptr);
    if (RunTime.get() == &sender)
        finished.reset(RunTime.release());
    if (finished) {
        // A threaded run reports its end by a posted event, so none of its calls is on this stack
        // and it can be freed at once. One on the main thread is still inside its own call; the
        // queued empty function holds the last reference and frees it when the event loop gets to
        // it.
        if (sender.Threaded)
            finished.reset();
        else
            QTimer::singleShot(0, qApp, [finished] {});
    }
    OutputForm->Flush();
    // With RunTime released and the state ready, closing the debugger's pages below no longer
    // looks for a run to detach them from.
    RunTimeState = rtReady;
    RunTimePage = nullptr;
    RunTimeModified = false;
    Editor->DebuggerState = dsNone;
    Editor->DebuggerPage = nullptr;
    Editor->DebuggerLine = -1;
    if (TEditorPage* page = ActivePage())
        page->pbSidebar->update();
    CloseDebugWindows();
    CloseDebuggerPages();
    // Pages may have been closed during the run, so the stored index is checked against the
    // present count.
    if (StoredPageIndex >= 0 && StoredPageIndex < Editor->count())
        ActivatePage(StoredPageIndex);
    UpdateCommandStates();
    UpdateStatusBar();
    if (RunTimeRestart && !FDestroying) {
        RunTimeRestart = false;
        // The restart is queued so that the old run's call returns first. It begins with a trace
        // command, so the new run halts early and the user stays in the debugger.
        QTimer::singleShot(0, this, [this] { Run(NewParserCommand(pcTraceInto)); });
    }
}

void TIDEMainForm::RunTimeStatement(TRunTime&)
{
    bool due = false;
    const uint32_t now = TickCount();
    // Called before each statement, so the usual case must be cheap: unless the interval has
    // passed, nothing more is done.
    const uint32_t mark = NextProcessMessagesMark(now, RunTimeLastUpdate, Options.RunTime.ProcessMessagesInterval, due);
    if (!due)
        return;
    // This is where a pause or reset chosen by the user reaches a script on the main thread. The
    // mark was worked out beforehand, so the time spent on events counts toward the next interval.
    QCoreApplication::processEvents();
    RunTimeLastUpdate = mark;
}

namespace {

// The keypad mark is removed, so a key on the number pad matches a shortcut written without it.
QKeySequence SequenceOfKey(const QKeyEvent& key)
{
    return QKeySequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
}

bool HasShortcut(const QAction& action, const QKeySequence& sequence)
{
    const QList<QKeySequence> shortcuts = action.shortcuts();
    return std::find(shortcuts.begin(), shortcuts.end(), sequence) != shortcuts.end();
}

}  // namespace

// Looks among the actions attached to the window and returns disabled ones as well, since their
// keys must be claimed too.
QAction* TIDEMainForm::CommandOfKey(const QKeyEvent& key) const
{
    const QKeySequence sequence = SequenceOfKey(key);
    for (QAction* action : actions())
        if (HasShortcut(*action, sequence))
            return action;
    return nullptr;
}

bool TIDEMainForm::KeyOfOtherCommand(const QKeyEvent& key) const
{
    const QKeySequence sequence = SequenceOfKey(key);
    // True for an object that has this window among its ancestors. When the window is docked in
    // another one, a search there finds this window's own actions too, and they must not count as
    // foreign.
    const auto ours = [this](const QObject* object) {
        for (; object != nullptr; object = object->parent())
            if (object == this)
                return true;
        return false;
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == this)
            continue;
        QList<QAction*> commands = top->findChildren<QAction*>();
        // An action can be attached to a window without being its child, so both lists are
        // searched.
        commands += top->actions();
        for (QAction* action : commands)
            if (!ours(action) && HasShortcut(*action, sequence))
                return true;
    }
    return false;
}

// Runs the command for which event claimed the key. The claim is dropped before the command runs,
// so it serves one press, and the answer is true even when the command is missing or disabled: the
// key is used up and reaches nobody else.
bool TIDEMainForm::TakeClaimedKey(QKeyEvent& key)
{
    if (!FClaimedKey || *FClaimedKey != key.keyCombination())
        return false;
    FClaimedKey.reset();
    key.accept();
    if (QAction* action = CommandOfKey(key); action != nullptr && action->isEnabled())
        action->trigger();
    return true;
}

void TIDEMainForm::keyPressEvent(QKeyEvent* e)
{
    // A claimed key that the tool window with the focus left alone.
    if (TakeClaimedKey(*e))
        return;
    TDockableForm::keyPressEvent(e);
}

bool TIDEMainForm::event(QEvent* e)
{
    // A key of one of the IDE's commands pressed with the focus inside the
    // IDE is the IDE's where a command of the main window (the IDE docked
    // in it or floating over it) has the same key too, also while the
    // IDE's is disabled: the key never runs the other window's. Accepting
    // the override hands the key on as a key press, which comes here from
    // the page or tool window with the focus.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        // A claim left over from an earlier key is dropped at each new one, so it cannot swallow a
        // later press.
        FClaimedKey.reset();
        if (CommandOfKey(*key) != nullptr && KeyOfOtherCommand(*key)) {
            FClaimedKey = key->keyCombination();
            e->accept();
            return true;
        }
    }
    if (e->type() == TRunTimeEvent::SuspendType()) {
        // A posted event can arrive after its run was released or replaced. Comparing the address
        // first means that such an event is used up without effect.
        if (RunTime && static_cast<TRunTimeEvent*>(e)->Sender == RunTime.get())
            RunTimeSuspend(*RunTime);
        return true;
    }
    if (e->type() == TRunTimeEvent::ResetType()) {
        // RunTimeReset releases the run time, so nothing may use it after this call.
        if (RunTime && static_cast<TRunTimeEvent*>(e)->Sender == RunTime.get())
            RunTimeReset(*RunTime);
        return true;
    }
    return TDockableForm::event(e);
}

}  // namespace vialtro
