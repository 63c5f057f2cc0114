// The script IDE docked in the main window, driven by its keys: the main
// window's commands share several of them (F9, F4, Ctrl+N, Ctrl+O, Ctrl+S,
// Ctrl+Shift+S), and while the IDE has the focus the keys are the IDE's.
#include "sample_window_fixture.h"

#include "app/script_application.h"
#include "app/tests/command_checks.h"
#include "app/tests/vertex_table_edit.h"
#include "core/folders.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/horiz.h"
#include "sections/project/sec_project_model.h"
#include "script/editor/editor_pages.h"
#include "script/editor/syntax_edit.h"
#include "script/editor/syntax_edit_line.h"
#include "script/ide/ide_main_form.h"
#include "script/ide/ide_tool_forms.h"
#include "ui/docking/dock_panel.h"

#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <map>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// The warnings Qt gives while a test runs.
std::vector<std::string>* Warnings = nullptr;
QtMessageHandler PreviousHandler = nullptr;

void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (Warnings != nullptr && type == QtWarningMsg)
        Warnings->push_back(message.toStdString());
    if (PreviousHandler != nullptr)
        PreviousHandler(type, context, message);
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ScriptIDEInMainWindow : vialtro::testing::SampleWindow {
    std::vector<std::string> QtWarnings;
    std::string SavedLibrary = ScriptLibraryPath;
    // The main window's commands that share a key with the IDE's, with the
    // number of times each ran.
    std::map<std::string, int> MainCommands;
    TIDEMainForm* Ide = nullptr;

    ScriptIDEInMainWindow()
    {
        Warnings = &QtWarnings;
        PreviousHandler = qInstallMessageHandler(CollectWarnings);
    }
    ~ScriptIDEInMainWindow() override
    {
        qInstallMessageHandler(PreviousHandler);
        Warnings = nullptr;
        ScriptLibraryPath = SavedLibrary;
    }
    // The sample in the main window and the IDE as the Script menu shows
    // it (a window of its own over the main window, active), or docked at
    // the main window's bottom.
    void ShowTheIDE(bool docked)
    {
        OpenSample();
        const fs::path sourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
        ScriptLibraryPath = (sourceRoot / "script" / "lib").string() + "/;" +
                            (sourceRoot / "script" / "bindings" / "lib").string() + "/";
        Ide = Form->ScriptIDEForm;
        ASSERT_NE(Ide, nullptr);
        Ide->Options.Editor.AutoSaveFiles = false;
        Ide->AskQuestion = [](const std::string&, TMsgButtons, TMsgButton) { return static_cast<int>(mrNo); };
        Form->Action("mi_ViewScriptIDE")->trigger();
        if (docked) {
            Form->DockPanelBottom->ManualDock(*Ide, alClient);
            Ide->show();
            ASSERT_EQ(Ide->window(), Form);
            Form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
        } else {
            ASSERT_EQ(Ide->window(), Ide);
            Ide->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Ide));
        }
        for (const char* name :
             {"mi_NewFileOriz", "mi_OpenFile", "mi_SaveFile", "mi_SaveFileAs", "mi_DrawingManager", "mi_ZoomExtents"}) {
            QAction* action = Form->Action(name);
            ASSERT_NE(action, nullptr) << name;
            MainCommands[name] = 0;
            QObject::connect(action, &QAction::triggered, Form, [this, name] { ++MainCommands[name]; });
        }
    }
    int MainCommandsRun() const
    {
        int n = 0;
        for (const auto& [name, count] : MainCommands)
            n += count;
        return n;
    }
    // A key pressed where the focus is, as the keyboard gives it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    // Text typed at the end of the focused page.
    void Type(const char* text)
    {
        Press(Qt::Key_End, Qt::ControlModifier);
        Press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    void Focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == widget || (focus != nullptr && widget->isAncestorOf(focus)));
    }
    // A run that stops where the test does not expect it fails the test
    // instead of waiting for a user: a bound far beyond the run's time, which
    // only a run that never ends reaches, over with the step it guards (the
    // caller's Bound).
    void Guard(QTimer& Bound)
    {
        Bound.setSingleShot(true);
        QObject::connect(&Bound, &QTimer::timeout, Ide, [this] {
            if (Ide->RunTimeState == rtPaused || Ide->RunTimeState == rtStopped) {
                ADD_FAILURE() << "the run stopped unexpectedly at line " << Ide->Editor->DebuggerLine;
                Ide->DoReset(false);
            }
        });
        Bound.start(120000);
    }
    // F9 runs the page; a run error stops it at its line, where the test
    // reads the messages into StoppedWith and ends the run as the user
    // would.
    void RunPage(TEditorPageFull& Page, std::string& StoppedWith)
    {
        Ide->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Ide));
        Focus(Page.reEditor);
        StoppedWith.clear();
        QTimer stop;
        stop.setInterval(5);
        QObject::connect(&stop, &QTimer::timeout, Ide, [&] {
            if (Ide->RunTimeState != rtPaused && Ide->RunTimeState != rtStopped)
                return;
            for (int i = 0; i < Ide->MessagesForm->lxMessages->count(); ++i)
                StoppedWith += Ide->MessagesForm->lxMessages->item(i)->text().toStdString() + "\n";
            Ide->DoReset(false);
        });
        stop.start();
        Press(Qt::Key_F9);
        stop.stop();
        ASSERT_EQ(Ide->RunTimeState, rtReady);
    }
    // A line typed into the console's current session, and Enter; the
    // session, none when the console has none.
    TEditorPageLine* EnterInTheConsole(const char* Line)
    {
        TIDEInteractiveForm* console = Form->ScriptInteractiveForm;
        Form->Action("mi_ViewScriptInteractive")->trigger();
        // The test's script library came after the window: its first
        // session starts now, as "New session" starts it.
        if (console->Editor->count() == 0)
            console->NewSessionCommand();
        auto* session = dynamic_cast<TEditorPageLine*>(console->Editor->Page(console->Editor->currentIndex()));
        if (session == nullptr)
            return nullptr;
        session->SetFocusToEditor();
        QTest::keyClicks(&session->Editor(), Line);
        QTest::keyClick(&session->Editor(), Qt::Key_Return);
        return session;
    }
    void KeysAreTheIDEsWhileItHasTheFocus();
    bool AmbiguousKeys() const
    {
        for (const std::string& w : QtWarnings)
            if (w.find("Ambiguous shortcut") != std::string::npos)
                return true;
        return false;
    }
};

}  // namespace

// The keys were ambiguous between the IDE and the main window ("Ambiguous
// shortcut overload" in the log) and did nothing; F4 while paused zoomed
// the plan, since Run to Cursor was disabled on a page never saved. Every
// step goes through key events at the focus.
void ScriptIDEInMainWindow::KeysAreTheIDEsWhileItHasTheFocus()
{
    Focus(Ide->Editor);
    const int pages = Ide->Editor->count();
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Ide->Editor->count(), pages + 1);
    TEditorPageFull* page = Ide->ActiveFilePage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->FileName.empty());
    page->LoadFromString("x = 1\r\ny = 2\r\nwriteLn(x + y)\r\n");
    Focus(page->reEditor);

    // Trace into, then F4 with the caret on the last line: the run goes on
    // to that line and stops there; F9 runs it to its end.
    EXPECT_TRUE(Ide->Action("acRunToCursor")->isEnabled());
    // Each stop of the run, seen as the window's events are processed.
    std::vector<int> lines;
    QTimer stops;
    stops.setInterval(5);
    QObject::connect(&stops, &QTimer::timeout, Ide, [&] {
        if (Ide->RunTimeState != rtPaused || (!lines.empty() && lines.back() == Ide->Editor->DebuggerLine))
            return;
        lines.push_back(Ide->Editor->DebuggerLine);
        if (lines.size() == 1) {
            EXPECT_TRUE(Ide->Action("acRunToCursor")->isEnabled());
            page->reEditor->SetRow(2);
            Press(Qt::Key_F4);
        } else {
            EXPECT_EQ(Ide->OutputForm->Text(), "");
            Press(Qt::Key_F9);
        }
    });
    stops.start();
    QTimer bound;
    Guard(bound);
    Press(Qt::Key_F7);
    stops.stop();
    bound.stop();
    EXPECT_EQ(lines, (std::vector<int>{0, 2}));
    EXPECT_EQ(Ide->RunTimeState, rtReady);
    EXPECT_EQ(Ide->OutputForm->Text(), "3\n");
    // F9 alone runs the page from its start (each run starts a new
    // output).
    Focus(page->reEditor);
    page->LoadFromString("writeLn(4)\r\n");
    Press(Qt::Key_F9);
    EXPECT_EQ(Ide->RunTimeState, rtReady);
    EXPECT_EQ(Ide->OutputForm->Text(), "4\n");

    // Ctrl+S saves the page under the name asked for, Ctrl+Shift+S every
    // file page that needs it, Ctrl+O opens the file chosen.
    std::vector<fs::path> names = {Root / "first.txt", Root / "second.txt"};
    Ide->AskSaveFileName = [&](const std::string&) {
        const std::string name = names.front().string();
        names.erase(names.begin());
        return name;
    };
    Focus(page->reEditor);
    Type("// first");
    ASSERT_TRUE(page->NeedsSaving());
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(page->FileName, (Root / "first.txt").string());
    EXPECT_TRUE(fs::exists(Root / "first.txt"));
    EXPECT_FALSE(page->NeedsSaving());
    Press(Qt::Key_N, Qt::ControlModifier);
    TEditorPageFull* second = Ide->ActiveFilePage();
    ASSERT_NE(second, page);
    Focus(page->reEditor);
    Type("// again");
    Focus(second->reEditor);
    Type("writeLn('second')");
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(second->FileName, (Root / "second.txt").string());
    EXPECT_TRUE(fs::exists(Root / "second.txt"));
    EXPECT_NE(ReadAll(Root / "first.txt").find("// again"), std::string::npos);
    EXPECT_NE(ReadAll(Root / "second.txt").find("writeLn('second')"), std::string::npos);
    EXPECT_FALSE(page->NeedsSaving());
    EXPECT_FALSE(second->NeedsSaving());
    std::ofstream(Root / "third.txt", std::ios::binary) << "writeLn('third')\r\n";
    Ide->AskOpenFileName = [&](const std::string&) { return (Root / "third.txt").string(); };
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_NE(Ide->ActiveFilePage(), nullptr);
    EXPECT_EQ(Ide->ActiveFilePage()->FileName, (Root / "third.txt").string());

    // None of it reached the main window: its project is the sample, not
    // saved, no dialog of its own opened.
    for (const auto& [name, count] : MainCommands)
        EXPECT_EQ(count, 0) << name;
    EXPECT_FALSE(AmbiguousKeys());
    EXPECT_TRUE(Messages.empty());

    // With the focus in the plan the keys are the main window's again.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    Focus(Plan);
    Press(Qt::Key_F4);
    EXPECT_EQ(MainCommands["mi_ZoomExtents"], 1);
    EXPECT_EQ(MainCommandsRun(), 1);
    EXPECT_FALSE(AmbiguousKeys());
}

TEST_F(ScriptIDEInMainWindow, TheKeysOfTheIDEFloatingOverTheMainWindowAreItsOwn)
{
    ShowTheIDE(false);
    KeysAreTheIDEsWhileItHasTheFocus();
}

TEST_F(ScriptIDEInMainWindow, TheKeysOfTheIDEDockedInTheMainWindowAreItsOwn)
{
    ShowTheIDE(true);
    KeysAreTheIDEsWhileItHasTheFocus();
}

// "project" failed with "Not attached to a project" in every run from the
// IDE and the console: nothing attached a run to its window's project. A
// run reads the project its window shows, and none once it is closed.
TEST_F(ScriptIDEInMainWindow, ARunFromTheIDEOrTheConsoleReadsItsWindowsProject)
{
    // The program's projects as the program's start registers them.
    RegisterScriptApplication();
    struct TUnregister {
        ~TUnregister() { UnregisterScriptApplication(); }
    } unregister;
    ShowTheIDE(false);
    const std::string name = Form->Project->FName.string();
    Focus(Ide->Editor);
    Press(Qt::Key_N, Qt::ControlModifier);
    TEditorPageFull* page = Ide->ActiveFilePage();
    ASSERT_NE(page, nullptr);
    page->LoadFromString("import VialtroRoot\r\nwriteLn(project.name)\r\n");
    std::string stoppedWith;
    const auto runPage = [&] { RunPage(*page, stoppedWith); };
    runPage();
    EXPECT_EQ(stoppedWith, "");
    EXPECT_EQ(Ide->OutputForm->Text().toStdString(), name + "\n");

    // The console's session, started with the window, reads it too.
    TEditorPageLine* session = EnterInTheConsole("writeLn(project.name)");
    ASSERT_NE(session, nullptr);
    EXPECT_NE(session->Editor().toPlainText().toStdString().find("writeLn(project.name)\n" + name + "\n"),
              std::string::npos)
        << session->Editor().toPlainText().toStdString();

    // Closed, the window has no project, and the run says so.
    Form->Action("mi_CloseFile")->trigger();
    ASSERT_EQ(Form->Project, nullptr);
    runPage();
    EXPECT_EQ(Ide->OutputForm->Text().toStdString(), "");
    EXPECT_NE(stoppedWith.find("Not attached to a project"), std::string::npos) << stoppedWith;
}

namespace {

struct TEncodingRow {
    const char* What;
    std::string Bytes;  // the file as it is on the disk
    const char* Shown;  // the page's first line, UTF-8
    const char* Typed;  // typed at the page's end before Ctrl+S
    bool Asked;         // whether Save asks about characters it cannot hold
    std::string Saved;  // the file after Ctrl+S (Save answered No when asked)
};

}  // namespace

// A UTF-8 script was read as Windows-1253: "é" came in as "?" without a
// word and Ctrl+S wrote it away. A file is read in its own encoding, saved
// in it, and Save asks before a character the encoding cannot hold is lost.
TEST_F(ScriptIDEInMainWindow, AScriptFileOpensAndSavesInItsOwnEncodingAndALossIsAskedFirst)
{
    ShowTheIDE(false);
    const std::string line = "writeLn('\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82 \xC3\xA9 1')";  // Οδός é 1
    const std::string cp1253 = "writeLn('\xCF\xE4\xFC\xF2 1')";                              // Οδός 1
    const std::vector<TEncodingRow> rows = {
        {"UTF-8", line + "\r\n", "writeLn('Οδός é 1')", "// ά", false, line + "\r\n// \xCE\xAC\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + line + "\n", "writeLn('Οδός é 1')", "//", false,
         "\xEF\xBB\xBF" + line + "\r\n//\r\n"},
        {"Windows-1253", cp1253 + "\r\n", "writeLn('Οδός 1')", "// ά", false, cp1253 + "\r\n// \xDC\r\n"},
        {"Windows-1253 given é", cp1253 + "\r\n", "writeLn('Οδός 1')", "// é", true, cp1253 + "\r\n"},
    };
    int asked = 0;
    Ide->Editor->ConfirmLossySave = [&](const TEditorPageFull&) {
        ++asked;
        return false;
    };
    QAction* open = Ide->findChild<QAction*>("acOpenFile");
    ASSERT_NE(open, nullptr);
    int k = 0;
    for (const TEncodingRow& row : rows) {
        const fs::path file = Root / ("script" + std::to_string(++k) + ".txt");
        std::ofstream(file, std::ios::binary) << row.Bytes;
        Ide->AskOpenFileName = [&](const std::string&) { return file.string(); };
        open->trigger();
        TEditorPageFull* page = Ide->ActiveFilePage();
        ASSERT_NE(page, nullptr) << row.What;
        ASSERT_EQ(page->FileName, file.string()) << row.What;
        EXPECT_EQ(page->reEditor->toPlainText().split('\n').front().toStdString(), row.Shown) << row.What;
        asked = 0;
        Focus(page->reEditor);
        // Typed on the empty line after the file's last: keys that give a
        // character outside ASCII too, as a keyboard layout does.
        Press(Qt::Key_End, Qt::ControlModifier);
        for (QChar c : QString::fromUtf8(row.Typed))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(asked, row.Asked ? 1 : 0) << row.What;
        EXPECT_EQ(ReadAll(file), row.Saved) << row.What;
    }
}

namespace {

// A script run from the IDE, as a file of its own: the step's name is the
// file's.
struct TScriptStepRow {
    const char* What;
    const char* File;
    const char* Text;
    bool Changes;  // whether it changes what Save writes
    bool Fails;    // whether the run stops at a run-time error
};

}  // namespace

// A script's change made no step: Undo stayed greyed after a run that
// changed the Main alignment or made a terrain, and one Undo took back the
// script's change with the step before it. Each run that changes the
// project is one step named after its file (its console session), which
// Undo and Redo give back exactly; a run that changes nothing is none.
TEST_F(ScriptIDEInMainWindow, EachRunThatChangesTheProjectIsOneStepOfItsNameThatUndoAndRedoGiveBackExactly)
{
    RegisterScriptApplication();
    struct TUnregister {
        ~TUnregister() { UnregisterScriptApplication(); }
    } unregister;
    // The road sets' diagrams and sections as the program has them: Undo of
    // a road's change gives them back with the road.
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    ShowTheIDE(false);
    using vialtro::testing::BlockDigests;
    using vialtro::testing::ChangedBlocks;
    TProject& project = *Form->Project;
    TUndo& history = *project.OrizUndo;
    const auto original = BlockDigests(project);
    const std::vector<std::string> steps = history.UndoCaptions();
    const auto step = [](const std::string& name) { return TranslateTextFmt("Σενάριο: %s", {name}); };
    const auto menu = [this](const char* name) {
        QApplication::processEvents();
        Form->Action(name)->trigger();
        QApplication::processEvents();
    };
    // F9 on the file's page.
    std::string stoppedWith;
    const auto run = [&](const fs::path& file) {
        Ide->OpenFile(file.string(), false);
        TEditorPageFull* page = Ide->ActiveFilePage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->FileName, file.string());
        RunPage(*page, stoppedWith);
    };
    const std::vector<TScriptStepRow> rows = {
        {"an alignment edit", "radius.txt", "import VialtroRoot\r\nproject.roads[0].horizontal.pis[1].curve.radius = 520\r\n",
         true, false},
        {"a new terrain", "terrain.txt",
         "import VialtroRoot\r\nt = project.horizontal.terrain.newTerrain()\r\nt.name = 'Script ground'\r\n"
         "p = t.newPoint()\r\np.position.x = 478500\r\np.position.y = 4206100\r\np.position.z = 101.5\r\n",
         true, false},
        {"a point edit, a terrain renamed", "point.txt",
         "import VialtroRoot\r\np = project.horizontal.terrain.terrains[0].points[5]\r\n"
         "p.position.z = p.position.z + 1.25\r\np.name = 'moved'\r\n"
         "project.horizontal.terrain.terrains[0].name = 'Renamed ground'\r\n",
         true, false},
        {"a terrain deleted", "delete.txt",
         "import VialtroRoot\r\nts = project.horizontal.terrain\r\nts.newTerrain()\r\nts.deleteTerrain(ts.terrains[0])\r\n",
         true, false},
        {"a terrain deleted, then written to", "deleted.txt",
         "import VialtroRoot\r\nts = project.horizontal.terrain\r\nt = ts.terrains[0]\r\nts.newTerrain()\r\n"
         "writeLn(t.name)\r\nts.deleteTerrain(t)\r\nt.name = 'gone'\r\n",
         true, true},
        {"a drawing layer with a line, a layer's colour", "layer.txt",
         "import VialtroRoot\r\nl = project.horizontal.design.newLayer('Script layer')\r\nline = l.newLine()\r\n"
         "line.appendPoint(478500, 4206100)\r\nline.appendPoint(478600, 4206150)\r\n"
         "project.horizontal.design.layers[0].defaults.color = 255\r\n",
         true, false},
        {"a new road set, named", "roadset.txt",
         "import VialtroRoot\r\nr = project.newRoad()\r\nr.name = 'Script road'\r\n", true, false},
        {"nothing changed", "nothing.txt",
         "import VialtroRoot\r\npi = project.roads[0].horizontal.pis[1]\r\nwriteLn(pi.curve.radius)\r\n"
         "pi.name = pi.name\r\npi.curve.radius = pi.curve.radius\r\n"
         "p = project.horizontal.terrain.terrains[0].points[5]\r\np.position.z = p.position.z\r\n",
         false, false},
        {"a run that fails halfway", "fails.txt",
         "import VialtroRoot\r\npi = project.roads[0].horizontal.pis[1]\r\npi.curve.radius = 510\r\n"
         "pi.curve.radius = -5\r\n",
         true, true},
    };
    for (const TScriptStepRow& row : rows) {
        SCOPED_TRACE(row.What);
        const fs::path file = Root / row.File;
        std::ofstream(file, std::ios::binary) << row.Text;
        const std::vector<std::string> redo = history.RedoCaptions();
        ASSERT_NO_FATAL_FAILURE(run(file));
        EXPECT_EQ(!stoppedWith.empty(), row.Fails) << stoppedWith;
        const auto after = BlockDigests(project);
        if (!row.Changes) {
            EXPECT_EQ(ChangedBlocks(original, after), "");
            EXPECT_EQ(history.UndoCaptions(), steps) << "a run that changed nothing is no step";
            // The earlier run undone is still offered to Redo.
            EXPECT_FALSE(redo.empty());
            EXPECT_EQ(history.RedoCaptions(), redo) << "a run that changed nothing keeps what Redo offers";
            EXPECT_FALSE(project.Modified());
            continue;
        }
        EXPECT_NE(ChangedBlocks(original, after), "");
        EXPECT_TRUE(project.Modified());
        EXPECT_EQ(history.UndoCaptions().size(), steps.size() + 1) << "a run is one step";
        if (history.UndoCaptions().size() != steps.size() + 1)
            continue;
        EXPECT_EQ(history.UndoCaptions().front(), step(row.File));
        EXPECT_TRUE(Form->Action("mi_Undo")->isEnabled());
        menu("mi_Undo");
        EXPECT_EQ(ChangedBlocks(original, BlockDigests(project)), "") << "Undo gives back every block";
        EXPECT_EQ(history.UndoCaptions(), steps);
        EXPECT_FALSE(project.Modified()) << "the project is as it was opened";
        EXPECT_EQ(history.RedoCaptions().front(), step(row.File));
        menu("mi_Redo");
        EXPECT_EQ(ChangedBlocks(after, BlockDigests(project)), "") << "Redo gives the run's every block";
        // Back to the sample for the next row.
        menu("mi_Undo");
        ASSERT_EQ(ChangedBlocks(original, BlockDigests(project)), "");
    }

    // Two runs are two steps: the second's Undo leaves the first's change.
    ASSERT_NO_FATAL_FAILURE(run(Root / "radius.txt"));
    const auto first = BlockDigests(project);
    ASSERT_NO_FATAL_FAILURE(run(Root / "point.txt"));
    EXPECT_EQ(history.UndoCaptions().size(), steps.size() + 2);
    menu("mi_Undo");
    EXPECT_EQ(ChangedBlocks(first, BlockDigests(project)), "");
    EXPECT_EQ(history.UndoCaptions().front(), step("radius.txt"));
    menu("mi_Undo");
    ASSERT_EQ(ChangedBlocks(original, BlockDigests(project)), "");

    // A run on a thread of its own: its edits reach the project on the main
    // thread, and its end finds its step there (one that changed nothing
    // goes).
    Ide->Options.RunTime.RunInThread = true;
    for (const char* file : {"radius.txt", "nothing.txt"}) {
        SCOPED_TRACE(std::string("on a thread: ") + file);
        Ide->OpenFile((Root / file).string(), false);
        TEditorPageFull* page = Ide->ActiveFilePage();
        ASSERT_NE(page, nullptr);
        Focus(page->reEditor);
        Press(Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(Ide->RunTimeState == rtReady, 120000);
        const auto threaded = BlockDigests(project);
        if (std::string(file) == "nothing.txt") {
            EXPECT_EQ(ChangedBlocks(original, threaded), "");
            EXPECT_EQ(history.UndoCaptions(), steps);
            continue;
        }
        EXPECT_NE(ChangedBlocks(original, threaded), "");
        ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 1);
        EXPECT_EQ(history.UndoCaptions().front(), step(file));
        menu("mi_Undo");
        EXPECT_EQ(ChangedBlocks(original, BlockDigests(project)), "");
        menu("mi_Redo");
        EXPECT_EQ(ChangedBlocks(threaded, BlockDigests(project)), "");
        menu("mi_Undo");
    }
    Ide->Options.RunTime.RunInThread = false;

    // The Road Vertex Table's edit of P3's radius, then a script's of P2's:
    // one Undo took both back. Each is a step of its own name.
    TRoad* main = dynamic_cast<THoriz&>(*project.Horiz).RoadByRoadSetID(project.Manager->RoadSets[0]->Id);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(vialtro::testing::InTheVertexTable(
        *Plan, *main,
        {[](TfrmKoryfesList& table) { table.Grid->item(3, 8)->setText("330.000"); },
         [](TfrmKoryfesList& table) { table.findChild<QPushButton*>("OKButton")->click(); }}));
    const auto table = BlockDigests(project);
    ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 1);
    const std::string tableStep = history.UndoCaptions().front();
    ASSERT_NO_FATAL_FAILURE(run(Root / "radius.txt"));
    EXPECT_EQ(history.UndoCaptions(), (std::vector<std::string>{step("radius.txt"), tableStep}));
    menu("mi_Undo");
    EXPECT_EQ(ChangedBlocks(table, BlockDigests(project)), "") << "Undo takes back the script's change alone";
    menu("mi_Undo");
    ASSERT_EQ(ChangedBlocks(original, BlockDigests(project)), "");

    // A terrain's contours are part of the terrain's step: Undo takes the
    // script's new contour back, Redo gives it again (Undo left it, the
    // project marked, when the terrain's steps did not hold its contours).
    std::ofstream(Root / "contour.txt", std::ios::binary)
        << "import VialtroRoot\r\nt = project.horizontal.terrain.terrains[0]\r\nc = t.newContour(true, 150.5)\r\n";
    ASSERT_NO_FATAL_FAILURE(run(Root / "contour.txt"));
    EXPECT_EQ(stoppedWith, "");
    const auto contoured = BlockDigests(project);
    EXPECT_NE(ChangedBlocks(original, contoured), "");
    EXPECT_EQ(history.UndoCaptions().front(), step("contour.txt"));
    menu("mi_Undo");
    EXPECT_EQ(ChangedBlocks(original, BlockDigests(project)), "") << "Undo takes the contour back";
    menu("mi_Redo");
    EXPECT_EQ(ChangedBlocks(contoured, BlockDigests(project)), "");
    menu("mi_Undo");
    ASSERT_TRUE(Form->SaveFile());
    const auto saved = BlockDigests(project);

    // A line of the console is a run of its own, named after its session.
    TEditorPageLine* session = EnterInTheConsole("project.roads[0].horizontal.pis[1].curve.radius = 530");
    ASSERT_NE(session, nullptr);
    const auto typed = BlockDigests(project);
    EXPECT_NE(ChangedBlocks(saved, typed), "") << session->Editor().toPlainText().toStdString();
    ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 1);
    EXPECT_EQ(history.UndoCaptions().front(), step(session->GetName()));
    menu("mi_Undo");
    EXPECT_EQ(ChangedBlocks(saved, BlockDigests(project)), "");
    EXPECT_FALSE(project.Modified());
    menu("mi_Redo");
    EXPECT_EQ(ChangedBlocks(typed, BlockDigests(project)), "");
    menu("mi_Undo");
}
