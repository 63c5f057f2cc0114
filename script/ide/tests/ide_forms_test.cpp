/*
 * Drives the script IDE's windows and dialogs through actions, keys and clicks and checks what
 * they show. The fixture points the global settings folder and library path at places of its own
 * and restores them, while its IDE records questions and errors in place of dialogs. A run on the
 * main thread keeps Run from returning until it ends, so tests that look into a pause queue a zero
 * timer beforehand, whose callback then resumes or resets the run. Threaded runs are polled until
 * their state changes instead. The last tests turn to variable assignment, the evaluator, hints
 * and declaration lookup.
 */
#include "core/message_box.h"
#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "script/editor/editor_pages.h"
#include "script/editor/syntax_edit_line.h"
#include "script/editor/assist_function.h"
#include "script/editor/syntax_edit.h"
#include "script/editor/tests/editor_test_support.h"
#include "script/ide/assign_variable_form.h"
#include "script/ide/ide_breakpoint_form.h"
#include "script/ide/ide_main_form.h"
#include "script/ide/ide_options_form.h"
#include "script/ide/ide_tool_forms.h"
#include "script/ide/script_assign.h"
#include "script/bindings/vialtro_run_time.h"
#include "script/interpreter/symbol.h"
#include "script/interpreter/compound_values.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/symbol_table.h"
#include "ui/docking/dock_panel.h"
#include "ui/message_form.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QMouseEvent>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text)
{
    // Binary mode writes the bytes as given, so the CR LF in the tests' sources stays the same on
    // a platform that would translate line ends.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// The English interface, the script library of the source tree and a
// settings folder of the test's own.
class IDEFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSavedSettings = SettingsFolder;
        FSavedLibrary = ScriptLibraryPath;
        // Process id and test name together keep test processes that run side by side out of each
        // other's folder. Ids are reused, so a folder left by an aborted run is removed before
        // this one is created.
        Dir = fs::temp_directory_path() / ("vialtro_ide_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        SettingsFolder = Dir / "";
        // Two folders parted by a semicolon. The second is made by appending to the macro, which
        // therefore has to end in a separator: /s/lib/ gives /s/lib/../bindings/lib/.
        ScriptLibraryPath = std::string(VIALTRO_SCRIPT_LIB) + ";" + std::string(VIALTRO_SCRIPT_LIB) + "../bindings/lib/";
    }
    void TearDown() override
    {
        // An IDE writes its settings when it is destroyed, so it must be gone before the old
        // folder comes back. One held in a test's local variable is; one held by a fixture has to
        // be reset before this runs.
        SettingsFolder = FSavedSettings;
        ScriptLibraryPath = FSavedLibrary;
        fs::remove_all(Dir);
    }
    // The hooks stand in for modal dialogs, which would wait for a user. A question is answered
    // with Answer, which is mrNo until a test changes it. The lambdas hold the fixture's address,
    // so the IDE must not outlive the fixture.
    std::unique_ptr<TIDEMainForm> MakeIDE()
    {
        auto ide = std::make_unique<TIDEMainForm>();
        ide->AskQuestion = [this](const std::string& text, TMsgButtons, TMsgButton) {
            Questions.push_back(text);
            return Answer;
        };
        ide->ShowError = [this](const std::string& text) { Errors.push_back(text); };
        return ide;
    }
    // A run that stops where the test does not expect it fails the test
    // instead of waiting for a user: a bound far beyond the run's time, which
    // only a run that never ends reaches, over with the run it guards (the
    // caller's Bound).
    void Guard(TIDEMainForm& ide, QTimer& Bound)
    {
        // The timer fires from the event loop that a paused or stopped run keeps turning inside
        // Run. DoReset ends that wait, so Run returns to the test, which has by then failed with
        // the run's messages printed. The window is the context of the connection, so nothing is
        // called once it is destroyed.
        Bound.setSingleShot(true);
        Bound.start(120000);
        QObject::connect(&Bound, &QTimer::timeout, &ide, [&ide] {
            if (ide.RunTimeState == rtPaused || ide.RunTimeState == rtStopped) {
                for (int i = 0; i < ide.MessagesForm->lxMessages->count(); ++i)
                    ADD_FAILURE() << ide.MessagesForm->lxMessages->item(i)->text().toStdString();
                ADD_FAILURE() << "the run stopped unexpectedly";
                ide.DoReset(false);
            }
        });
    }
    TEditorPageFull* PageWith(TIDEMainForm& ide, const std::string& text)
    {
        TEditorPageFull* page = ide.NewFile();
        page->LoadFromString(QString::fromStdString(text));
        // The page starts out unmodified and has no file name, so closing it asks nothing until a
        // test marks it as modified.
        page->SetModified(false);
        return page;
    }
    test::TEnglishScope English;
    fs::path Dir;
    std::vector<std::string> Questions, Errors;
    int Answer = mrNo;

private:
    TPath FSavedSettings;
    std::string FSavedLibrary;
};

TEST_F(IDEFixture, TheWindowStartsWithItsCaptionAndShowsPageModeAndStateInItsStatusPanels)
{
    auto ide = MakeIDE();
    EXPECT_EQ(ide->windowTitle(), "Kestomar Script");
    EXPECT_EQ(ide->RunTimeState, rtNotReady);
    // Panel 0 shows the caret, 1 the modified mark, 2 the typing mode and 3 the state of the run.
    // They stay empty until the first page exists, and making that page is also what moves the
    // state from not ready to ready.
    const int widths[5] = {96, 96, 96, 96, 128};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ide->StatusPanels[i]->width(), widths[i]);
        EXPECT_TRUE(ide->StatusPanels[i]->text().isEmpty());
    }
    EXPECT_FALSE(ide->Action("acOutput")->isEnabled());
    TEditorPageFull* page = ide->NewFile();
    EXPECT_EQ(ide->RunTimeState, rtReady);
    EXPECT_TRUE(ide->windowTitle().startsWith("Kestomar Script - ")) << ide->windowTitle().toStdString();
    EXPECT_EQ(ide->StatusPanels[0]->text(), "1: 1");
    EXPECT_EQ(ide->StatusPanels[2]->text(), "Insert");
    EXPECT_EQ(ide->StatusPanels[3]->text(), "Ready");
    ide->show();
    QTest::keyClick(page->reEditor, Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_EQ(ide->StatusPanels[2]->text(), "Overwrite");
    // With Shift the same key must not switch the mode, so the panel still says Overwrite. Had it
    // switched, the plain Insert that follows would end on Overwrite and not on Insert.
    QTest::keyClick(page->reEditor, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(ide->StatusPanels[2]->text(), "Overwrite");
    QTest::keyClick(page->reEditor, Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_EQ(ide->StatusPanels[2]->text(), "Insert");
    QTest::keyClicks(page->reEditor, "x");
    EXPECT_EQ(ide->StatusPanels[1]->text(), "Modified");
    EXPECT_TRUE(ide->Action("acSaveFile")->isEnabled());
    EXPECT_FALSE(ide->Action("acPause")->isEnabled());
}

TEST_F(IDEFixture, ClosingTheLastPageEmptiesTheCaretPanelsAndTheStateStaysReady)
{
    auto ide = MakeIDE();
    TEditorPageFull* page = PageWith(*ide, "x = 1\r\ny = 2\r\n");
    // SetRow counts from zero and the panel from one, so row 1 with the caret at its start reads
    // as 2: 1.
    page->reEditor->SetRow(1);
    ide->UpdateStatusBar();
    EXPECT_EQ(ide->StatusPanels[0]->text(), "2: 1");
    ASSERT_TRUE(ide->CloseFilePage(0));
    EXPECT_EQ(ide->Editor->count(), 0);
    EXPECT_TRUE(ide->StatusPanels[0]->text().isEmpty());
    EXPECT_TRUE(ide->StatusPanels[1]->text().isEmpty());
    // Once a page has been made the state never goes back to not ready.
    EXPECT_EQ(ide->RunTimeState, rtReady);
    EXPECT_EQ(ide->StatusPanels[3]->text(), "Ready");
}

TEST_F(IDEFixture, ARunOnTheMainThreadShowsItsOutputJoinedAndEndsReady)
{
    auto ide = MakeIDE();
    ide->Options.Editor.AutoSaveFiles = false;
    PageWith(*ide, "write('a')\nwriteLn(' and')\nwriteLn('b')\n");
    QTimer bound;
    Guard(*ide, bound);
    // On the main thread the call returns after the run has ended, so its results can be checked
    // at once with no polling.
    ide->Run(NewParserCommand(pcRun));
    bound.stop();
    EXPECT_EQ(ide->RunTimeState, rtReady);
    EXPECT_EQ(ide->RunTime, nullptr);
    // Three calls give two rows: write ends no line, so its text and the first writeLn's share
    // one. The window hands line ends back as a single line feed.
    EXPECT_EQ(ide->OutputForm->Text(), "a and\nb\n");
    EXPECT_EQ(ide->MessagesForm->lxMessages->count(), 0);
}

// A page showing writeLn('Οδός é 1') ran it as "Οδός ? 1": the script's
// code page lacks é. The run says which characters it cannot take and does
// not start; a Greek page runs.
TEST_F(IDEFixture, APageWithCharactersTheScriptCannotTakeSaysWhichAndDoesNotRun)
{
    auto ide = MakeIDE();
    ide->Options.Editor.AutoSaveFiles = false;
    std::vector<std::string> boxes;
    // The notice comes through the program-wide message box handler, so the test swaps that
    // handler for one that records the text and answers OK. It stays in place over both runs and
    // has to be put back for the tests that follow.
    const TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& r) {
        boxes.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    // The escapes are UTF-8: a Greek word the script's code page can hold, then C3 A9, which is é.
    // Keeping them as bytes makes the text independent of how the source file is read.
    PageWith(*ide, "writeLn('\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82 \xC3\xA9 1')\n");
    QTimer bound;
    Guard(*ide, bound);
    ide->Run(NewParserCommand(pcRun));
    ASSERT_EQ(boxes.size(), 1u);
    // The é has to stand directly after the colon, so no Greek letter is reported ahead of it.
    EXPECT_NE(boxes[0].find(": \xC3\xA9"), std::string::npos) << boxes[0];
    EXPECT_EQ(ide->OutputForm->Text(), "");
    EXPECT_EQ(ide->RunTimeState, rtReady);
    PageWith(*ide, "writeLn('\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82 1')\n");
    ide->Run(NewParserCommand(pcRun));
    bound.stop();
    SetMessageBoxHandler(saved);
    // Still the one box of the first page: the Greek page ran without a notice.
    EXPECT_EQ(boxes.size(), 1u) << boxes.back();
    EXPECT_EQ(ide->OutputForm->Text(), "\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82 1\n");
}

TEST_F(IDEFixture, ABreakpointPausesTheRunWhichGoesOnWithRunAndShowsTheLocals)
{
    auto ide = MakeIDE();
    ide->Options.Editor.AutoSaveFiles = false;
    const fs::path file = Dir / "sum.txt";
    WriteText(file, "x = 1\r\ny = 2\r\nwriteLn(x + y)\r\n");
    TEditorPageFull* page = ide->LoadFile(file.string(), false);
    page->reEditor->SetRow(1);
    ide->Action("acBreakpoint")->trigger();
    ASSERT_EQ(page->Breakpoints.Count(), 1);
    bool sawPause = false;
    // This has to be queued before Run is called, because Run does not return while the breakpoint
    // holds it. The callback is then delivered by the loop that serves the pause, and triggering
    // acRun in it lets the waiting Run go on to its end. sawPause tells a callback that came
    // during the pause from one that came at another time.
    QTimer::singleShot(0, ide.get(), [&] {
        sawPause = ide->RunTimeState == rtPaused;
        EXPECT_EQ(ide->StatusPanels[3]->text(), "Paused");
        // DebuggerLine counts from zero, so 1 is the second row, where the breakpoint was set; it
        // is -1 again once nothing is paused.
        EXPECT_EQ(ide->Editor->DebuggerLine, 1);
        EXPECT_TRUE(ide->Action("acHeap")->isEnabled());
        EXPECT_TRUE(ide->Action("acBreakpoint")->isEnabled());
        // Stopped before the second row: only x is declared so far.
        EXPECT_EQ(ide->LocalVariablesForm->Model->rowCount(), 1);
        EXPECT_EQ(ide->LocalVariablesForm->Model->Rows[0].Cells[0], "x");
        // The value cell has more text than the number, so its end alone is compared. The marker 2
        // below says that x is the script's own variable and not an imported value.
        EXPECT_TRUE(ide->LocalVariablesForm->Model->Rows[0].Cells[2].endsWith("1"));
        EXPECT_EQ(ide->LocalVariablesForm->Markers, std::vector<int>{2});
        ide->Action("acRun")->trigger();
    });
    ide->Run(NewParserCommand(pcRun));
    EXPECT_TRUE(sawPause);
    EXPECT_EQ(ide->RunTimeState, rtReady);
    EXPECT_EQ(ide->OutputForm->Text(), "3\n");
    EXPECT_EQ(ide->Editor->DebuggerLine, -1);
}

// A page never saved runs as a text: its breakpoints hold there as on a
// file (the run went past them), and another unsaved page's breakpoint at
// the same place does not stop it.
TEST_F(IDEFixture, ABreakpointOnAPageNeverSavedPausesItsRun)
{
    auto ide = MakeIDE();
    ide->Options.Editor.AutoSaveFiles = false;
    TEditorPageFull* other = PageWith(*ide, "a = 1\r\n");
    other->reEditor->SetRow(0);
    ide->Action("acBreakpoint")->trigger();
    TEditorPageFull* page = PageWith(*ide, "x = 1\r\ny = 2\r\nwriteLn(x + y)\r\n");
    ASSERT_TRUE(page->FileName.empty());
    // Both pages lack a file name, so the name cannot tell their breakpoints apart. The run takes
    // the active page, which has to be the second one for this test to mean anything.
    ASSERT_EQ(ide->ActiveFilePage(), page);
    page->reEditor->SetRow(1);
    ide->Action("acBreakpoint")->trigger();
    ASSERT_EQ(page->Breakpoints.Count(), 1);
    std::vector<int> lines;
    QTimer::singleShot(0, ide.get(), [&] {
        // A stop at the other page's breakpoint would record 0 and a callback outside a pause -1.
        // The single entry 1 therefore shows that the run stopped once, on this page's own second
        // row.
        lines.push_back(ide->RunTimeState == rtPaused ? ide->Editor->DebuggerLine : -1);
        EXPECT_EQ(ide->LocalVariablesForm->Model->rowCount(), 1);
        ide->Action("acRun")->trigger();
    });
    ide->Run(NewParserCommand(pcRun));
    EXPECT_EQ(lines, std::vector<int>{1});
    EXPECT_EQ(ide->RunTimeState, rtReady);
    EXPECT_EQ(ide->OutputForm->Text(), "3\n");
}

TEST_F(IDEFixture, ASyntaxErrorShowsOneLineAndStaysStoppedUntilReset)
{
    auto ide = MakeIDE();
    PageWith(*ide, "x = (1 +\n");
    // Starting from -1 tells a callback that never ran from one that found no message.
    int lines = -1;
    QString line, state;
    // The command does not return while the check stands stopped, so what the window shows in that
    // state is copied out here and compared afterwards. Triggering Reset is what lets the command
    // return; without it the test would wait forever.
    QTimer::singleShot(0, ide.get(), [&] {
        lines = ide->MessagesForm->lxMessages->count();
        if (lines > 0)
            line = ide->MessagesForm->lxMessages->item(0)->text();
        state = ide->StatusPanels[3]->text();
        EXPECT_EQ(ide->RunTimeState, rtStopped);
        EXPECT_TRUE(ide->Action("acReset")->isEnabled());
        ide->Action("acReset")->trigger();
    });
    ide->Action("acSyntaxCheck")->trigger();
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(line.startsWith("[Syntax error] ")) << line.toStdString();
    EXPECT_EQ(state, "Stopped");
    EXPECT_EQ(ide->RunTimeState, rtReady);
    EXPECT_FALSE(ide->MessagesForm->isVisible());
    // A correct file gives no message at all.
    PageWith(*ide, "x = 1\n");
    ide->Action("acSyntaxCheck")->trigger();
    EXPECT_EQ(ide->MessagesForm->lxMessages->count(), 0);
    EXPECT_EQ(ide->RunTimeState, rtReady);
}

// Paused at a breakpoint, or stopped at the syntax error Ctrl+F9 found, the
// window's loop spun a core until Reset: its call returned at once when no
// event waited. Each pass of the loop over a pause now waits for an event:
// the event dispatcher is about to block at (nearly) every pass, where the
// spinning loop never blocked. The test hands the loop one event at each
// wait, and Reset after a dozen passes.
TEST_F(IDEFixture, APausedOrStoppedRunWaitsForEventsInsteadOfSpinning)
{
    struct TCase {
        const char* Name;
        const char* Source;
        const char* Command;
        TRunTimeState Waiting;
    };
    constexpr int64_t Passes = 12;
    for (const TCase& c : {TCase{"breakpoint", "x = 1\r\ny = 2\r\nwriteLn(x + y)\r\n", "acRun", rtPaused},
                           TCase{"syntax error", "x = (1 +\n", "acSyntaxCheck", rtStopped}}) {
        SCOPED_TRACE(c.Name);
        auto ide = MakeIDE();
        ide->Options.Editor.AutoSaveFiles = false;
        TEditorPageFull* page = PageWith(*ide, c.Source);
        if (c.Waiting == rtPaused) {
            page->reEditor->SetRow(1);
            ide->Action("acBreakpoint")->trigger();
        }
        // first is the pass count when the pause is seen and last the count when Reset is
        // requested; -1 means not yet. Together they limit the counting to the time between the
        // two.
        int64_t first = -1, last = -1;
        int blocks = 0;
        TRunTimeState seen = rtNotReady;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        std::vector<QMetaObject::Connection> watches;
        // Called for each signal of the dispatcher. With first at 1 it counts while the loop's own
        // counter stands at 1 to 12; at 13 the difference reaches Passes, last is set and Reset is
        // queued. Later calls return at once, so Reset is asked for a single time.
        const auto pass = [&](bool Blocks) {
            if (first < 0 || last >= 0)
                return;
            blocks += Blocks ? 1 : 0;
            if (ide->SuspendedLoopPasses - first < Passes) {
                // The event that ends this wait.
                if (Blocks)
                    QMetaObject::invokeMethod(ide.get(), [] {}, Qt::QueuedConnection);
                return;
            }
            last = ide->SuspendedLoopPasses;
            // Reset is queued so that it runs as an event of the loop and not from within the
            // dispatcher's signal.
            QMetaObject::invokeMethod(ide.get(), [&] { ide->Action("acReset")->trigger(); }, Qt::QueuedConnection);
        };
        QTimer::singleShot(0, ide.get(), [&] {
            seen = ide->RunTimeState;
            first = ide->SuspendedLoopPasses;
            watches.push_back(QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] { pass(true); }));
            // A loop that returns at once without waiting never emits aboutToBlock. Counting at
            // awake as well brings such a loop to its twelfth pass and its Reset too, so the test
            // fails on the number of waits and does not hang.
            watches.push_back(QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { pass(false); }));
        });
        ide->Action(c.Command)->trigger();
        // The lambdas refer to variables of this turn of the loop, while the dispatcher lives on,
        // so they have to be disconnected before the turn ends.
        for (const auto& w : watches)
            QObject::disconnect(w);
        EXPECT_EQ(seen, c.Waiting);
        ASSERT_GE(first, 1);
        EXPECT_GE(last - first, Passes);
        // A pass that finds an event already waiting does not block, so half of the twelve, six
        // waits, is enough.
        EXPECT_GE(blocks, Passes / 2) << "of " << last - first << " passes of the loop over the pause, "
                                      << blocks << " waited for an event";
        EXPECT_EQ(ide->RunTimeState, rtReady);
    }
}

// File > Exit of the IDE left its floating Output window on the screen,
// empty. The IDE takes its floating windows along, and brings them back
// when it is shown again.
TEST_F(IDEFixture, ExitTakesTheFloatingOutputWindowAlongAndShowingBringsItBack)
{
    auto ide = MakeIDE();
    ide->show();
    ide->Action("acOutput")->trigger();
    // The command may bring the window up docked, and a docked window would vanish with its parent
    // in any case, so the test makes it float.
    if (!ide->OutputForm->Floating())
        ide->OutputForm->ManualFloat(QRect(40, 40, 320, 200));
    ide->OutputForm->View();
    ASSERT_TRUE(ide->OutputForm->Floating());
    ASSERT_TRUE(ide->OutputForm->isVisible());
    // Exit hides the window and does not destroy it, which is why the same object can be shown
    // again below.
    ide->Action("acExit")->trigger();
    EXPECT_FALSE(ide->isVisible());
    EXPECT_FALSE(ide->OutputForm->isVisible());
    ide->show();
    EXPECT_TRUE(ide->OutputForm->isVisible());
}

TEST_F(IDEFixture, ARunOnItsOwnThreadPausesAndEndsThroughPostedEvents)
{
    auto ide = MakeIDE();
    ide->Options.Editor.AutoSaveFiles = false;
    ide->Options.RunTime.RunInThread = true;
    // A thousand million turns keep the run busy long enough for Pause to reach it midway. The
    // last row prints a word that must be missing from the output later, as proof that Reset ended
    // the run before it got there.
    PageWith(*ide, "n = 0\nwhile n < 1000000000 do\n  n += 1\nwriteLn('done')\n");
    ide->Run(NewParserCommand(pcRun));
    EXPECT_EQ(ide->RunTimeState, rtRunning);
    EXPECT_TRUE(ide->Action("acPause")->isEnabled());
    ide->Action("acPause")->trigger();
    // Pause is a request that the run's thread meets in its own time, and the window learns of it
    // through an event. The macro keeps processing events while it compares, for ten seconds at
    // most.
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(ide->RunTimeState), static_cast<int>(rtPaused), 10000);
    EXPECT_EQ(ide->StatusPanels[3]->text(), "Paused");
    // F5 while the threaded run goes on: the list is the run's too.
    ide->Run(NewParserCommand(pcRun));
    ide->Action("acBreakpoint")->trigger();
    ide->Action("acReset")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(ide->RunTimeState), static_cast<int>(rtReady), 10000);
    EXPECT_EQ(ide->RunTime, nullptr);
    EXPECT_FALSE(ide->OutputForm->Text().contains("done"));
    PageWith(*ide, "writeLn('threaded')\n");
    ide->Run(NewParserCommand(pcRun));
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(ide->RunTimeState), static_cast<int>(rtReady), 10000);
    // The output also arrives as posted events, so it is waited for like the state and not read
    // just once.
    QTRY_COMPARE(ide->OutputForm->Text(), QString("threaded\n"));
}

TEST_F(IDEFixture, DestroyingTheWindowDuringAThreadedRunStopsTheRunFirst)
{
    auto ide = MakeIDE();
    ide->Options.Editor.AutoSaveFiles = false;
    ide->Options.RunTime.RunInThread = true;
    // The loop has no end of its own, so the thread can finish only by being stopped from the
    // window's destruction.
    PageWith(*ide, "n = 0\nwhile true do\n  n += 1\n");
    ide->Run(NewParserCommand(pcRun));
    ASSERT_NE(ide->RunTime, nullptr);
    ide.reset();  // must neither hang nor leave the thread with a freed run time
    // Events still queued are delivered now that the window is gone; one aimed at a freed object
    // would bring the test down here.
    QApplication::processEvents();
    SUCCEED();
}

TEST_F(IDEFixture, TwoFilesWithTwoBreakpointsEachAreStoredAsFourAndComeBack)
{
    const fs::path a = Dir / "a.txt", b = Dir / "b.txt";
    WriteText(a, "x = 1\r\ny = 2\r\nz = 3\r\n");
    WriteText(b, "p = 1\r\nq = 2\r\nr = 3\r\n");
    {
        auto ide = MakeIDE();
        ide->OpenFile(a.string(), false);
        ide->OpenFile(b.string(), false);
        // The name differs from a.txt in case alone and is still taken as the same file. No third
        // page is made, and the current index goes back from 1 to 0.
        ide->OpenFile((Dir / "A.TXT").string(), false);  // already open: its page comes forward
        ASSERT_EQ(ide->Editor->count(), 2);
        EXPECT_EQ(ide->Editor->currentIndex(), 0);
        for (int i = 0; i < 2; ++i) {
            TEditorPage* page = ide->Editor->Page(i);
            page->Breakpoints.Toggle(page->FileName, 0);
            // Toggle returns the breakpoint it has just set, so the condition can be given to it
            // directly. The first breakpoint of each page has none.
            page->Breakpoints.Toggle(page->FileName, 2)->Condition.SetSource("x > 0");
        }
    }
    // The block above has destroyed its IDE, which stored the settings, so the file can be read
    // now. Two files with two breakpoints make four entries, numbered from 0 to 3 across both
    // files.
    TMyIniFile ini(Dir / "Language.ini");
    const auto entries = ini.ReadSectionValues("Breakpoints");
    ASSERT_EQ(entries.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entries[i].first, "Breakpoint " + std::to_string(i));
    EXPECT_EQ(ini.ReadString("Open Files", "Active File", ""), a.string());
    // A new IDE reads the same folder and has to rebuild the pages, their order, the active one
    // and the conditions from the file alone.
    auto ide = MakeIDE();
    ASSERT_EQ(ide->Editor->count(), 2);
    EXPECT_EQ(ide->Editor->currentIndex(), 0);
    for (int i = 0; i < 2; ++i) {
        TEditorPage* page = ide->Editor->Page(i);
        ASSERT_EQ(page->Breakpoints.Count(), 2);
        EXPECT_EQ(page->Breakpoints.Get(page->FileName, 2)->Condition.Source, "x > 0");
    }
}

TEST_F(IDEFixture, MalformedBreakpointsAndMissingFilesInTheSettingsAreDropped)
{
    const fs::path a = Dir / "a.txt";
    WriteText(a, "x = 1\r\n");
    // One good entry stands among broken ones. File 1 does not exist, Breakpoint 0 cannot be
    // parsed, and Breakpoint 2 names a file that is not open, so one page with one breakpoint is
    // left.
    WriteText(Dir / "Language.ini", "[Open Files]\r\nFile 0=" + a.string() + "\r\nFile 1=" + (Dir / "gone.txt").string() +
                                        "\r\n[Breakpoints]\r\nBreakpoint 0=garbage\r\nBreakpoint 1=Enabled|" + a.string() +
                                        ",0|\"\"\"\"|Every,1\r\nBreakpoint 2=Enabled|/elsewhere.txt,0|\"\"\"\"|Every,1\r\n"
                                        "[Recent Files]\r\nFile 0=" + (Dir / "gone.txt").string() + "\r\n");
    auto ide = MakeIDE();
    ASSERT_EQ(ide->Editor->count(), 1);
    EXPECT_EQ(ide->Editor->Page(0)->Breakpoints.Count(), 1);
    // A recent entry is kept at the start even though its file is gone. Choosing it gives one
    // error through the hook and opens no page.
    ide->OpenRecentFile(0);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("was not found"), std::string::npos) << Errors[0];
    EXPECT_EQ(ide->Editor->count(), 1);
}

TEST_F(IDEFixture, SavingUnderANameWithoutExtensionAddsTxtAndAnyOtherExtensionStays)
{
    auto ide = MakeIDE();
    std::string name = (Dir / "test").string();
    // The lambda refers to name, so changing the variable changes what the next save dialog
    // answers: test becomes test.txt, while test.dat keeps its extension.
    ide->AskSaveFileName = [&](const std::string&) { return name; };
    PageWith(*ide, "x = 1\n");
    EXPECT_TRUE(ide->SaveFile(0));
    EXPECT_TRUE(fs::exists(Dir / "test.txt"));
    EXPECT_EQ(ide->LastScriptFolder, (Dir / "").string());
    name = (Dir / "test.dat").string();
    PageWith(*ide, "y = 1\n");
    EXPECT_TRUE(ide->SaveFile(1));
    EXPECT_TRUE(fs::exists(Dir / "test.dat"));
    name.clear();  // a cancelled dialog
    PageWith(*ide, "z = 1\n");
    EXPECT_FALSE(ide->SaveFile(2));
}

// The IDE's questions are the program's own message dialog: every button
// caption in the interface's language, in Greek as in English (Qt's own
// message box showed English Yes/No/Cancel in a Greek interface).
TEST_F(IDEFixture, QuestionButtonsOfTheIdeAreInTheInterfaceLanguage)
{
    struct Case {
        const char* Language;
        std::vector<std::string> SaveButtons, LossyButtons;
    };
    const Case cases[] = {
        {"EL", {"Ναι", "Όχι", "Άκυρο"}, {"Ναι", "Όχι"}},
        {"EN", {"Yes", "No", "Cancel"}, {"Yes", "No"}},
    };
    // The handler is set to the real dialog, and the IDE's two hooks are cleared below, so its
    // questions take the same way as in the program. Language and handler are global and are put
    // back after the loop.
    const TMessageBoxHandler saved = SetMessageBoxHandler(ShowMessageDialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        SetTranslationLanguages("EL", c.Language);
        auto ide = MakeIDE();
        ide->AskQuestion = nullptr;  // the real dialog
        ide->ShowError = nullptr;
        ide->show();
        TEditorPageFull* page = PageWith(*ide, "a = 1\n");
        page->SetModified(true);
        ASSERT_EQ(ide->Editor->count(), 1);

        // Answers the next message dialog with the button of the given
        // caption, keeping the captions it showed from left to right.
        std::vector<std::string> shown;
        std::string title, press;
        std::string golden = std::string("ide_save_question_") + c.Language;
        QTimer poll;
        // A modal dialog runs its event loop inside the call that opened it, so the test cannot
        // press a button after that call. This timer keeps firing in the dialog's loop and answers
        // from there; answer() starts it anew for each question.
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            poll.stop();
            QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            // findChildren follows the order of the object tree, which need not be the order on
            // the screen, so the buttons are sorted by their left edge.
            std::sort(buttons.begin(), buttons.end(), [](auto a, auto b) { return a->x() < b->x(); });
            for (QPushButton* b : buttons)
                shown.push_back(b->text().toStdString());
            title = dialog->windowTitle().toStdString();
            EXPECT_NE(qobject_cast<TMessageForm*>(dialog), nullptr) << "not the program's message dialog";
            // The question on closing a changed page, as the user sees it.
            if (!golden.empty()) {
                // Clearing the name limits the picture to the first dialog of each language; the
                // one about lost characters is checked by its captions.
                EXPECT_TRUE(testing::WidgetMatchesGolden(*dialog, golden));
                golden.clear();
            }
            for (QPushButton* b : buttons)
                if (b->text().toStdString() == press) {
                    b->click();
                    return;
                }
            // With no button of the wanted caption the dialog is still closed. The caption checks
            // then report the mismatch, where an open dialog would block the test.
            dialog->reject();
        });
        auto answer = [&](const std::string& caption) {
            press = caption;
            shown.clear();
            poll.start();
        };

        answer(c.SaveButtons[2]);
        ide->Action("acClosePage")->trigger();
        EXPECT_EQ(shown, c.SaveButtons);
        EXPECT_EQ(title, ide->windowTitle().toStdString());
        EXPECT_EQ(ide->Editor->count(), 1);  // cancelled: the page stays

        // A text the script code page cannot hold asks before it saves.
        page->LoadFromString(QStringLiteral("a = '\u4E2D'\n"));
        page->SetModified(true);
        const std::string file = (Dir / (std::string(c.Language) + ".txt")).string();
        ide->AskSaveFileName = [&](const std::string&) { return file; };
        // The second caption is No. The file name has been supplied, so a missing file shows that
        // the refusal stopped the save before anything was written.
        answer(c.LossyButtons[1]);
        EXPECT_FALSE(ide->SaveFile(0));
        EXPECT_EQ(shown, c.LossyButtons);
        EXPECT_FALSE(fs::exists(file));
        // A caption in the wrong language fails in both directions: Greek letters have to be there
        // under EL and absent under EN.
        for (const std::string& caption : shown)
            EXPECT_EQ(test::HasGreek(QString::fromStdString(caption)), std::string(c.Language) == "EL") << caption;
        page->SetModified(false);
    }
    SetTranslationLanguages("EL", "EN");
    SetMessageBoxHandler(saved);
}

TEST_F(IDEFixture, CloseAllPagesAsksAModifiedPageAndCancelKeepsThePagesBeforeIt)
{
    auto ide = MakeIDE();
    PageWith(*ide, "a = 1\n");
    TEditorPageFull* modified = PageWith(*ide, "b = 1\n");
    modified->SetModified(true);
    ide->Action("acNewSession")->trigger();
    PageWith(*ide, "c = 1\n");
    ASSERT_EQ(ide->Editor->count(), 4);
    // The pages are closed from the last to the first. Of the four, the unmodified c and the
    // console go without asking, then b asks and Cancel ends the command, so a and b remain.
    Answer = mrCancel;
    ide->Action("acCloseAllPages")->trigger();
    EXPECT_EQ(Questions.size(), 1u);
    EXPECT_EQ(ide->Editor->count(), 2);  // the console closed without a question
}

TEST_F(IDEFixture, ReopeningTheFourthRecentFileThroughTheDialogPutsItFirst)
{
    auto ide = MakeIDE();
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        names.push_back((Dir / ("f" + std::to_string(i) + ".txt")).string());
        WriteText(names.back(), "x = 1\r\n");
    }
    std::string chosen;
    ide->AskOpenFileName = [&](const std::string&) { return chosen; };
    for (int i = 0; i < 8; ++i) {
        chosen = names[i];
        ide->ExecuteOpenDialog();
    }
    // After f0 to f7 the newest stands first, which puts f4 at index 3. Opening it again swaps it
    // with the first entry: f4, f6, f5, f7 and so on. f7 therefore lands at index 3, where moving
    // the others down would have put f5.
    chosen = names[4];
    ide->ExecuteOpenDialog();
    EXPECT_EQ(ide->RecentFiles[0], names[4]);
    EXPECT_EQ(ide->RecentFiles[3], names[7]);
    const auto items = ide->miOpenRecent->actions();
    ASSERT_EQ(items.size(), 8);
    // The caption counts from 0 and shows the file without its folder, while the shortcut counts
    // from 1, so the eighth item answers to Alt+8.
    EXPECT_EQ(items[0]->text(), "0 f4.txt");
    EXPECT_EQ(items[0]->shortcut(), QKeySequence("Alt+1"));
    EXPECT_EQ(items[7]->shortcut(), QKeySequence("Alt+8"));
    // The list holds eight names. A ninth goes in at the front and pushes out f0, which stands
    // last.
    chosen = names[8];
    ide->ExecuteOpenDialog();
    EXPECT_EQ(ide->RecentFiles[0], names[8]);
    EXPECT_EQ(std::count(ide->RecentFiles.begin(), ide->RecentFiles.end(), names[0]), 0);
}

TEST_F(IDEFixture, TheHeapShowsChangedAndUnreachableEntriesInTheirColoursAndCollectRemovesThem)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibraryPath;
    runTime.Initialize();
    // Initialize may leave entries of its own on the heap, so the counts are compared with this
    // one and not with zero.
    const size_t before = runTime.Heap->EntryCount();
    runTime.Heap->CreateList(runTime.ModuleSystem->CListOfVariant);
    // Both lists are bound to no variable, which makes them unreachable. Being the newest entries,
    // they also fill the last rows of the grid.
    runTime.Heap->CreateList(runTime.ModuleSystem->CListOfVariant);
    TIDEHeapForm form;
    form.Fill(&runTime);
    ASSERT_EQ(form.Model->rowCount(), static_cast<int>(before + 2));
    const auto& last = form.Model->Rows.back();
    EXPECT_EQ(last.TextColor, QColor(0x80, 0x40, 0x40));  // changed and unreachable
    EXPECT_TRUE(form.bnCollect->isEnabled());
    EXPECT_EQ(form.meUnreachable->text().toInt(), 2);
    // The form remembers the flags of its last fill. On the first one the new entries count as
    // changed; nothing happened in between, so the same rows now lose that colour.
    form.Fill(&runTime);  // unchanged since: grey
    EXPECT_EQ(form.Model->Rows.back().TextColor, QColor(0x80, 0x80, 0x80));
    // Collecting takes away both lists and fills the grid again. With nothing unreachable left,
    // the button has to be disabled.
    QTest::mouseClick(form.bnCollect, Qt::LeftButton);
    EXPECT_EQ(form.Model->rowCount(), static_cast<int>(before));
    EXPECT_FALSE(form.bnCollect->isEnabled());
}

TEST_F(IDEFixture, InspectorNodesCarryThePictureOfWhatTheyAre)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibraryPath;
    runTime.InteractiveBegin();
    runTime.InteractiveRun("enum E(A, B)\r\nclass Base\r\n  b: Integer\r\n\r\nclass Pair(Base)\r\n  first: Real\r\n\r\n"
                           "def f(n: Integer): String\r\n  return ''\r\n\r\nv = [1]\r\n");
    ASSERT_EQ(runTime.RunResults.ErrorClass, ecNone) << runTime.RunResults.ErrorMsg;
    TIDEInspectorForm inspector;
    inspector.Fill(&runTime);
    QTreeWidgetItem* root = inspector.tvInspector->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    auto image = [](QTreeWidgetItem* item) { return item->data(0, InspectorImageRole).toInt(); };
    // The picture of each named node below the console's module.
    std::map<QString, int> images;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        EXPECT_FALSE(item->icon(0).isNull()) << item->text(0).toStdString();
        // emplace keeps the first node met for a text and ignores later ones. Base appears as a
        // class and again below Pair with another picture, so the map cannot vouch for the second;
        // the search further down looks at it in its place.
        images.emplace(item->text(0), image(item));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    walk(root);
    const std::vector<std::pair<QString, int>> expected = {
        {"Run Time", 17}, {".Interactive", 17}, {"Modules", 21}, {"System", 17}, {"Symbols", 17},
        {"Types", 21}, {"Enumerations", 21}, {"Variables", 21}, {"E", 27}, {"0..1", 20}, {"A: 0", 18},
        {"Pair", 30}, {"Base", 30}, {"Real first", 25}, {"f", 3}, {"String", 26},
        {"v", 3},
    };
    for (const auto& [text, index] : expected) {
        ASSERT_TRUE(images.count(text)) << text.toStdString();
        EXPECT_EQ(images[text], index) << text.toStdString();
    }
    // The parent of a class is named below it with its own picture.
    bool parent = false;
    bool typeAndValue = false;
    std::function<void(QTreeWidgetItem*)> findParent = [&](QTreeWidgetItem* item) {
        // More than one node may be called v. The one wanted has two children, its type and then
        // its value, and another node of that name leaves the result as it is.
        if (item->text(0) == "v" && item->childCount() == 2)
            typeAndValue = image(item->child(0)) == 7 && image(item->child(1)) == 16;
        if (item->text(0) == "Pair")
            for (int i = 0; i < item->childCount(); ++i)
                parent = parent || (item->child(i)->text(0) == "Base" && image(item->child(i)) == 13);
        for (int i = 0; i < item->childCount(); ++i)
            findParent(item->child(i));
    };
    findParent(root);
    EXPECT_TRUE(parent);
    EXPECT_TRUE(typeAndValue);
    // An index past the end falls back to the last picture: with 32 of them, 99 gives the same as
    // 31. The images are compared because QIcon has no equality operator.
    EXPECT_EQ(InspectorImage(99).pixmap(16).toImage(), InspectorImage(InspectorImageCount - 1).pixmap(16).toImage());
    runTime.InteractiveEnd();
}

TEST_F(IDEFixture, OutputKeysAndTheLocalsOfNoScope)
{
    TIDEOutputForm output;
    output.TextMsg(std::make_unique<TTextMsg>(TTextMsg{nullptr, "one "}));
    output.TextMsg(std::make_unique<TTextMsg>(TTextMsg{nullptr, "line\r\n"}));
    // No event loop has turned since the two texts came, so they may still be pending, and Text
    // has to include them all the same.
    EXPECT_EQ(output.Text(), "one line\n");
    // A key pressed in the output window is not typed into it but reported as a row of text.
    QTest::keyClick(output.meConsole, Qt::Key_A);
    EXPECT_TRUE(output.Text().endsWith("'a' pressed")) << output.Text().toStdString();
    TIDELocalVariablesForm locals;
    locals.Fill(nullptr);
    EXPECT_EQ(locals.edScope->text(), "<None>");
}

TEST_F(IDEFixture, TheConsoleStartsWithTheRootModuleAndOneSessionCannotBeClosed)
{
    TIDEInteractiveForm console;
    ASSERT_EQ(console.Editor->count(), 1);
    auto* page = dynamic_cast<TEditorPageLine*>(console.Editor->Page(0));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->reEditor->toPlainText().contains("import VialtroRoot"));
    EXPECT_NE(page->RunTime->Scope->GetRoot()->LookUpModule("VialtroRoot"), nullptr);
    // The menu's items are enabled for the number of sessions at the moment it is built. That is
    // why it is built again after NewSession: with one session both close commands are off, with
    // two Close is on.
    QMenu* menu = console.BuildPopupMenu();
    EXPECT_FALSE(console.miPopupClose->isEnabled());
    EXPECT_FALSE(console.miPopupCloseOthers->isEnabled());
    EXPECT_TRUE(console.miPopupClear->isEnabled());
    for (QAction* a : menu->actions())
        EXPECT_FALSE(test::HasGreek(a->text())) << a->text().toStdString();
    console.NewSession();
    console.BuildPopupMenu();
    EXPECT_TRUE(console.miPopupClose->isEnabled());
}

// In the program's console, "import VialtroAttach" then
// "writeLn(road.name)" answered "Error in col 13: Interface error", which
// said nothing of what was wrong: it now says that no road can be attached,
// and the next input begins on a new row.
TEST_F(IDEFixture, TheConsoleSaysThatNoRoadCanBeAttachedAndTakesTheNextInputOnANewRow)
{
    TIDEInteractiveForm console;
    auto* page = dynamic_cast<TEditorPageLine*>(console.Editor->Page(0));
    ASSERT_NE(page, nullptr);
    QWidget* edit = page->reEditor;
    QTest::keyClicks(edit, "import VialtroAttach");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "writeLn(road.name)");
    QTest::keyClick(edit, Qt::Key_Return);
    const QStringList rows = page->reEditor->toPlainText().split('\n');
    ASSERT_GE(rows.size(), 3);
    // The last row is the prompt for the next input, so the answer stands in the row before it.
    const QString said = rows[rows.size() - 2];
    EXPECT_TRUE(said.endsWith(QString::fromStdString(TranslateText(
        "Η μεταβλητή road δεν είναι διαθέσιμη: με attach συνδέεται μόνο έργο ή οριζοντιογραφία, όχι δρόμος"))))
        << said.toStdString();
    EXPECT_FALSE(said.contains("Interface error"));
    // The expected text above is looked up by its Greek source. Were the translation missing, both
    // sides could be the same Greek sentence and still match; this check catches that.
    EXPECT_FALSE(test::HasGreek(said)) << "the English interface";
    EXPECT_EQ(rows.back(), "> ");
}

TEST_F(IDEFixture, TheAssignDialogOffersTheRememberedNamesMostRecentFirstAndEnterConfirms)
{
    TScriptAssignToVariableForm form;
    EXPECT_EQ(form.size(), QSize(241, 73));
    EXPECT_EQ(form.windowTitle(), "Assign To Variable");
    form.Initialize(TScriptVariableNames{});
    EXPECT_EQ(form.cbName->count(), 0);
    EXPECT_EQ(form.Name(), "");
    form.Initialize(TScriptVariableNames{"roads", "", "pts"});
    EXPECT_EQ(form.cbName->count(), 2);
    EXPECT_EQ(form.Name(), "roads");
    form.show();
    // The key goes to the combo box's edit field and not to a button, and it still has to accept
    // the dialog.
    QTest::keyClick(form.cbName->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "ide_assign_dialog"));
}

TEST_F(IDEFixture, TheBreakpointDialogRefusesABrokenConditionAndCancelLeavesTheBreakpoint)
{
    TBreakpoint breakpoint("/s/a.txt", 11);
    breakpoint.Pass.CountOp = coEqualTo;
    breakpoint.Pass.CountArg = 3;
    TIDEBreakpointPropertiesForm form;
    // GetBreakpoint fills the form from the breakpoint and SetBreakpoint writes the form back.
    // Edits made between the two stay in the form, which is why dropping the form amounts to
    // Cancel.
    form.GetBreakpoint(breakpoint);
    EXPECT_TRUE(form.bnOk->isEnabled());
    EXPECT_TRUE(form.rbEqualTo->isChecked());
    EXPECT_EQ(form.edLineNumber->text(), "11");
    // The condition is parsed while it is edited. One that does not parse disables OK and shows
    // three rows: the error, an empty one, and the place in the source where it happened.
    form.cbExpression->setEditText("a >");
    EXPECT_FALSE(form.bnOk->isEnabled());
    const QStringList lines = form.meExpression->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("[Syntax error] ("));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].contains('>'));
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "ide_breakpoint_dialog"));
    const QSize size = form.sizeHint();
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768);
    // Cancel: the breakpoint keeps everything.
    EXPECT_EQ(breakpoint.Condition.Source, "");
    form.cbExpression->setEditText("a > 2");
    EXPECT_TRUE(form.bnOk->isEnabled());
    form.edCountArg->setText("x");
    // The count is not a number, so nothing of the form may be taken over, and the old count 3
    // stays. Once the field holds 5, condition, operator and count go over together.
    EXPECT_FALSE(form.SetBreakpoint(breakpoint));
    EXPECT_EQ(breakpoint.Pass.CountArg, 3);
    form.edCountArg->setText("5");
    form.rbEvery->setChecked(true);
    EXPECT_TRUE(form.SetBreakpoint(breakpoint));
    EXPECT_EQ(breakpoint.Condition.Source, "a > 2");
    EXPECT_EQ(breakpoint.Pass.CountOp, coEvery);
    EXPECT_EQ(breakpoint.Pass.CountArg, 5);
}

TEST_F(IDEFixture, ASchemeChosenForFilePagesChangesOnlyFilePagesAndStylesSkipTheBackgrounds)
{
    auto ide = MakeIDE();
    PageWith(*ide, "x = 1\n");
    // Copied before the dialog changes anything, to show later that the colours of the console
    // pages are the same as before.
    const TElementAttributeArray console = ide->Editor->Options.Pages[ptSession].Attributes;
    TIDEOptionsForm form(ide.get());
    form.EditorOptions = ide->Editor->Options;
    form.IDEOptions = ide->Options;
    form.FillPredefinedColors();
    form.ReadOptions();
    form.UpdatePreview();
    EXPECT_EQ(form.PageType, 1);
    EXPECT_EQ(form.Pages->currentIndex(), 1);
    // These three elements have a background but no text of their own, so the style box is off and
    // unchecked for them, while a reserved word can be bold.
    for (int kind : {ekWhitespace, ekSidebarLeft, ekSidebarRight}) {
        form.cbElement->setCurrentIndex(kind);
        EXPECT_FALSE(form.cbBold->isEnabled());
        EXPECT_FALSE(form.cbBold->isChecked());
    }
    form.cbElement->setCurrentIndex(ekReservedWord);
    EXPECT_TRUE(form.cbBold->isEnabled());
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "ide_options_dialog"));
    EXPECT_LE(form.sizeHint().width(), 1366);
    EXPECT_LE(form.sizeHint().height(), 768);
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
        EXPECT_FALSE(test::HasGreek(b->text())) << b->text().toStdString();
    form.cbPredefined->setCurrentIndex(2);
    form.edProcessMessagesInterval->setText("0");
    // WriteOptions reads the controls into the form's own copies of the options, and Apply hands
    // these to the IDE. The interval typed as 0 comes out as 1, its smallest value.
    ASSERT_TRUE(form.WriteOptions());
    form.Apply(*ide);
    const TElementAttributeArray& file = ide->Editor->Options.Pages[ptFile].Attributes;
    EXPECT_EQ(file[ekWhitespace].Color, 0x000000u);
    EXPECT_EQ(file[ekIdentifier].Color, 0xFFFFFFu);
    // Every kind of element is compared, since a scheme sets many colours at once and any one of
    // them could spill over to the console pages.
    for (int kind = 0; kind < ElementKindCount; ++kind)
        EXPECT_EQ(ide->Editor->Options.Pages[ptSession].Attributes[kind].Color, console[kind].Color);
    EXPECT_EQ(ide->Options.Colors[ptFile].PredefinedColorsIndex, 2);
    EXPECT_EQ(ide->Options.RunTime.ProcessMessagesInterval, 1);
}

TEST_F(IDEFixture, TheWindowWithAFilePageAndItsToolWindowsLooksAsItsGolden)
{
    auto ide = MakeIDE();
    ide->Options.Editor.AutoSaveFiles = false;
    ide->resize(900, 560);
    TEditorPageFull* page = PageWith(*ide, "import Math\n\n// The sum of the first numbers\nn = 0\nfor i in [1, 2, 3] do\n  n += i\nwrite('sum ')\nwriteLn(n)\n");
    // Rows count from zero, so 5 is the body of the loop. The list has three numbers, hence three
    // pauses, and their sum gives the 6 in the output.
    page->Breakpoints.Toggle(page->FileName, 5);
    QTimer bound;
    Guard(*ide, bound);
    ide->show();
    ide->DockableWindowManager->ApplyDockingString(*ide->pnDockPanels[2], "Output,Messages");
    ide->DockableWindowManager->ApplyDockingString(*ide->pnDockPanels[1], "Locals");
    ide->pnDockPanels[2]->resize(ide->pnDockPanels[2]->width(), 150);
    ide->pnDockPanels[1]->resize(260, ide->pnDockPanels[1]->height());
    for (TDockableForm* form : {static_cast<TDockableForm*>(ide->OutputForm), static_cast<TDockableForm*>(ide->MessagesForm),
                                static_cast<TDockableForm*>(ide->LocalVariablesForm)})
        ide->ShowToolWindow(*form);
    // The run stops at the loop's breakpoint on each of its three turns and
    // goes on with Run.
    int pauses = 0;
    QTimer go;
    // The timer repeats, unlike the single shots above, because the run pauses three times. It is
    // delivered in each pause, and ticks that come outside one are ignored.
    go.setInterval(0);
    QObject::connect(&go, &QTimer::timeout, ide.get(), [&] {
        if (ide->RunTimeState != rtPaused)
            return;
        ++pauses;
        ide->Action("acRun")->trigger();
    });
    go.start();
    ide->Run(NewParserCommand(pcRun));
    go.stop();
    bound.stop();
    EXPECT_EQ(pauses, 3);
    // Output shares its panel with Messages, so it is brought to the front to make the picture the
    // same each time.
    ide->OutputForm->View();
    QApplication::processEvents();
    EXPECT_TRUE(ide->OutputForm->Text().contains("sum 6"));
    for (QAction* a : ide->MainMenu->actions())
        EXPECT_FALSE(test::HasGreek(a->text())) << a->text().toStdString();
    for (const auto& [name, action] : ide->Actions)
        EXPECT_FALSE(test::HasGreek(action->text())) << name;
    for (QLabel* panel : ide->StatusPanels)
        EXPECT_FALSE(test::HasGreek(panel->text()));
    EXPECT_TRUE(testing::WidgetMatchesGolden(*ide, "ide_main_window"));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(ScriptAssign, AnEmptySelectionBecomesAnEmptyListAndAssigningAgainReplacesTheVariable)
{
    // This test has no fixture, so it saves the two globals it changes and puts them back itself.
    // The inner block destroys the run time before that happens.
    const std::string saved = ScriptLibraryPath;
    const TScriptVariableNames savedNames = ScriptVariableNames;
    ScriptLibraryPath = std::string(VIALTRO_SCRIPT_LIB) + ";" + std::string(VIALTRO_SCRIPT_LIB) + "../bindings/lib/";
    {
        TVialtroRunTime runTime;
        runTime.SearchPath = ScriptLibraryPath;
        runTime.InteractiveBegin();
        // No items means the branch for lists is taken, as it is for two or more; a single item
        // would give the variable that item's own type.
        DoAssignToVariable(runTime, "sel", {});
        auto* variable = dynamic_cast<TVariable*>(runTime.Scope->FindSymbol("sel"));
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->Form, runTime.ModuleSystem->CListOfVariant);
        auto* list = dynamic_cast<TAsList*>(variable->Value);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 0);
        // A second assignment under the same name replaces the variable
        // instead of failing on a name already declared.
        DoAssignToVariable(runTime, "sel", {});
        EXPECT_NE(runTime.Scope->FindSymbol("sel"), nullptr);
        EXPECT_EQ(ScriptVariableNames[0], "sel");
        // The name was assigned twice but may be remembered once, so the second place must not
        // repeat it.
        EXPECT_NE(ScriptVariableNames[1], "sel");
        std::string out;
        runTime.OnStdOut = [&out](TRunTime&, const std::string& text) { out += text; };
        runTime.InteractiveRun("writeLn(sizeof sel)");
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // output begins with the size 0 and a line end.
        EXPECT_EQ(out.rfind("0\r\n", 0), 0u) << out;
        runTime.InteractiveEnd();
    }
    ScriptVariableNames = savedNames;
    ScriptLibraryPath = saved;
}


// The IDE's help while debugging: the evaluator bound to a paused run, the
// hints over expressions, the declaration of a name under Ctrl+click.
class IDEDebugAids : public IDEFixture {
protected:
    void SetUp() override
    {
        IDEFixture::SetUp();
        Ide = MakeIDE();
        Ide->Options.Editor.AutoSaveFiles = false;
    }
    void TearDown() override
    {
        // The IDE stores its settings as it is destroyed, so it has to go while the settings
        // folder is still the test's own; the base class then restores the path and deletes the
        // folder.
        Ide.reset();
        IDEFixture::TearDown();
    }
    TEditorPageFull* Load(const std::string& name, const std::string& text)
    {
        WriteText(Dir / name, text);
        return Ide->LoadFile((Dir / name).string(), false);
    }
    // Runs the page to its breakpoint at the 0-based row and calls Paused
    // there; the run goes on to its end afterwards.
    template <class F>
    bool RunPausedAt(TEditorPageFull& page, int row, F paused)
    {
        page.reEditor->SetRow(row);
        // The command works on the caret's row of the active page, so the page has to be the
        // active one. It also toggles: a second call for the same row would take the breakpoint
        // away.
        Ide->ToggleBreakpoint();
        bool sawPause = false;
        QTimer::singleShot(0, Ide.get(), [&] {
            sawPause = Ide->RunTimeState == rtPaused;
            if (sawPause)
                paused();
            // Called within the pause, this resumes the run that is already there and starts no
            // second one. The outer Run below returns after that run has ended, so callers see the
            // finished state.
            Ide->Run(NewParserCommand(pcRun));
        });
        Ide->Run(NewParserCommand(pcRun));
        return sawPause;
    }
    std::unique_ptr<TIDEMainForm> Ide;
};

TEST_F(IDEDebugAids, TheEvaluatorWorksOnThePausedRunAndLetsGoOfItWhenTheRunGoesOn)
{
    TEditorPageFull* page = Load("sum.txt", "x = 1\r\ny = 2\r\nwriteLn(x + y)\r\n");
    TEditorPageLine* session = Ide->EvaluateForm->Session;
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->RunTime->Monitor);
    // Nothing waits yet: the input is refused and leaves no state behind.
    session->Enter("x", false);
    EXPECT_TRUE(session->reEditor->toPlainText().contains("No run is paused"))
        << session->reEditor->toPlainText().toStdString();
    int running = -1;
    const bool paused = RunPausedAt(*page, 1, [&] {
        EXPECT_EQ(session->Sibling(), Ide->RunTime.get());
        running = RunningScriptCount.load();
        // The input changes the paused run's own variable: x was 1 and becomes 11. The run then
        // goes on with y = 2 and prints 13, where an evaluator working on a copy would have left
        // it printing 3.
        session->Enter("x = x + 10", false);
        session->Enter("x", false);
        EXPECT_TRUE(session->reEditor->toPlainText().contains("Integer: 11"))
            << session->reEditor->toPlainText().toStdString();
    });
    ASSERT_TRUE(paused);
    // The run's own count, and the evaluator's input ended again.
    EXPECT_EQ(running, 1);
    EXPECT_EQ(RunningScriptCount.load(), 0);
    EXPECT_EQ(Ide->RunTimeState, rtReady);
    EXPECT_EQ(Ide->OutputForm->Text(), "13\n");
    // The run time is gone after the run, so neither the session nor its editor may still point to
    // it.
    EXPECT_EQ(session->Sibling(), nullptr);
    EXPECT_EQ(session->reEditor->FRunTime, nullptr);
}

TEST_F(IDEDebugAids, APausedHintShowsTheValueOrTheErrorAndAReadyHintTheFieldsOfAClass)
{
    TEditorPageFull* page = Load("pair.txt",
                                 "class Pair\r\n  first: Integer\r\n  second: String\r\n\r\n"
                                 "p = Pair()\r\np.first = 4\r\nwriteLn(p.first)\r\n");
    std::string hint;
    // With no run there are no values, so the hint for p comes from its declared class, and
    // p.first has nothing to show.
    Ide->PageHintShow(*page, "p", 6, hint);
    EXPECT_EQ(hint, "<Structure>\r\nclass Pair\r\n  first: Integer\r\n  second: String");
    Ide->PageHintShow(*page, "p.first", 6, hint);
    EXPECT_EQ(hint, "");
    std::string value, error;
    // Row 6 is the writeLn, so the pause comes after p.first was set to 4. An expression that
    // fails gives its error as the text of the hint.
    ASSERT_TRUE(RunPausedAt(*page, 6, [&] {
        Ide->PageHintShow(*page, "p.first", 6, value);
        Ide->PageHintShow(*page, "nothing", 6, error);
    }));
    EXPECT_EQ(value, "p.first = Integer: 4");
    EXPECT_EQ(error, "[Runtime error] (1): Unknown identifier: 'nothing'");
    // The hint's evaluation left the run alone: it printed once, at its end.
    EXPECT_EQ(Ide->OutputForm->Text(), "4\n");
    Ide->PageHintShow(*page, "p", 6, hint);
    EXPECT_EQ(hint, "<Structure>\r\nclass Pair\r\n  first: Integer\r\n  second: String");
}

TEST_F(IDEDebugAids, CtrlClickOpensTheDeclarationOrSaysWhyNot)
{
    TEditorPageFull* page = Load("calls.txt", "def twice(n)\r\n  return 2 * n\r\n\r\nwriteLn(twice(3))\r\nzzz\r\n");
    Ide->show();
    // Row and column count from zero. cursorRect gives the thin caret before the character, so the
    // click is moved two pixels to the right to land on the character itself.
    auto clickAt = [&](int row, int column) {
        QTextCursor cursor(page->reEditor->document()->findBlockByNumber(row));
        cursor.setPosition(cursor.position() + column);
        const QRect r = page->reEditor->cursorRect(cursor);
        QTest::mouseClick(page->reEditor->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          r.center() + QPoint(2, 0));
    };
    // The eight characters of writeLn( fill columns 0 to 7, so column 10 falls inside twice. The
    // jump leads to its def on the first row.
    clickAt(3, 10);
    EXPECT_FALSE(page->reEditor->HintVisible());
    // The caret stands on the declaration.
    EXPECT_EQ(page->reEditor->Row(), 0);
    EXPECT_EQ(page->reEditor->Column(), 0);
    clickAt(4, 1);
    ASSERT_TRUE(page->reEditor->HintVisible());
    EXPECT_EQ(page->reEditor->FHintForm->meHint->toPlainText(), "Could not find symbol zzz");
    // The hint is taken down so that it is not still showing while the mouse moves below are
    // tested.
    page->reEditor->FHintForm->Stop();

    // Ctrl over a name marks it; without Ctrl the mark goes.
    QTextCursor over(page->reEditor->document()->findBlockByNumber(3));
    over.setPosition(over.position() + 10);
    const QPoint at = page->reEditor->cursorRect(over).center() + QPoint(2, 0);
    QTest::mouseMove(page->reEditor->viewport(), at);
    // QTest::mouseMove takes no keyboard modifiers, so the move with Ctrl, and the one without it
    // that clears the mark, are built by hand and sent straight to the viewport.
    QMouseEvent ctrlMove(QEvent::MouseMove, at, page->reEditor->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(page->reEditor->viewport(), &ctrlMove);
    ASSERT_TRUE(page->reEditor->AreaHighlighted());
    ASSERT_EQ(page->reEditor->extraSelections().size(), 1);
    EXPECT_EQ(page->reEditor->extraSelections()[0].cursor.selectedText(), "twice");
    QMouseEvent plainMove(QEvent::MouseMove, at, page->reEditor->viewport()->mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page->reEditor->viewport(), &plainMove);
    EXPECT_FALSE(page->reEditor->AreaHighlighted());
}

TEST_F(IDEDebugAids, ADeclarationInAnotherFileOpensThatFileAndMissingOnesAreNamed)
{
    std::string message;
    TTokenLocation location;
    const std::string text = "class Pair\r\n  first: Integer\r\n\r\np = Pair()\r\nwriteLn(p.first)\r\n";
    // A member through its expression's type, and a member the type lacks.
    ASSERT_TRUE(FindSymbolLocation("p.first", Ide->RunTimeClass(), "a.txt", 4, text, nullptr, message, location))
        << message;
    EXPECT_EQ(location.LineIndex, 2);
    EXPECT_FALSE(FindSymbolLocation("p.third", Ide->RunTimeClass(), "a.txt", 4, text, nullptr, message, location));
    EXPECT_EQ(message, "Identifier third not found in type Pair");
    EXPECT_FALSE(FindSymbolLocation("p[0]", Ide->RunTimeClass(), "a.txt", 4, text, nullptr, message, location));
    EXPECT_EQ(message, "Could not parse text section: p[0]");
    // The name q is declared nowhere, so the text fails when it is evaluated. The error carries
    // the file name that was passed in, although no such file exists in the test's folder.
    EXPECT_FALSE(FindSymbolLocation("q.first", Ide->RunTimeClass(), "a.txt", 4, text, nullptr, message, location));
    EXPECT_EQ(message.rfind("[Runtime error] a.txt (", 0), 0u) << message;
    // A name of a built-in module is declared in that module's text.
    ASSERT_TRUE(FindSymbolLocation("writeLn", Ide->RunTimeClass(), "a.txt", 4, text, nullptr, message, location))
        << message;
    EXPECT_TRUE(location.SourceFile.ends_with("System.txt")) << location.SourceFile;

    TEditorPageFull* page = Load("uses.txt", "writeLn(1)\r\n");
    Ide->show();
    QTextCursor cursor(page->reEditor->document()->findBlockByNumber(0));
    // Position 2 lies inside writeLn. Its declaration is in the text of the System module, so the
    // click opens that file as the active page, while page still means the one clicked in.
    cursor.setPosition(2);
    QTest::mouseClick(page->reEditor->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      page->reEditor->cursorRect(cursor).center());
    TEditorPage* active = Ide->ActivePage();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->FileName.ends_with("System.txt")) << active->FileName;
    // CharIndex counts from one and the editor's column from zero, hence the difference of one.
    EXPECT_EQ(active->reEditor->Character(), location.CharIndex - 1);
}

}  // namespace
}  // namespace vialtro
