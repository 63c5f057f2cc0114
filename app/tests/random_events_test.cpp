// A seeded run of pseudo-random events through the running program's main
// window: menu commands, keys, clicks, drags, the wheel, resizes, Undo and
// Redo, switches between the work windows and the main windows, projects
// closed and opened again, the start page's examples. The events are made
// from the seed alone before the run (the same seed, the same events); each
// takes its target (an entry of the menus shown, a point of the view shown)
// from the program as it is when its turn comes. The dialogs the events
// open are answered as they show (accepted or cancelled, a pop-up menu's
// entry chosen), message boxes with one of their buttons, file dialogs with
// a copy of the sample or a file of the run's folder, all by a second
// stream of the same seed.
//
// Each seed runs in a program of its own, started on a screen of 1366 x 768
// of the offscreen platform or of an X server of its own (Xvfb, on the xcb
// platform, as a user's desktop runs it), which prints its events as it
// sends them; a seed that ends in a fault
// (the sanitizers' reports among them) fails the test with the last events
// and the line that replays it:
//
//   VIALTRO_RANDOM_SEED=S VIALTRO_RANDOM_EVENTS=N bin/vialtro_app_tests --gtest_filter='RandomEvents.*'
//
// VIALTRO_RANDOM_SEEDS="1 2 3" runs those seeds, VIALTRO_RANDOM_SECONDS=T
// runs seeds from VIALTRO_RANDOM_SEED (or one taken from the clock) on until
// T seconds have passed, VIALTRO_RANDOM_JOBS=N runs N seeds at a time (2);
// VIALTRO_RANDOM_CHILD=1 runs the seed in the test's own process (for a
// debugger). VIALTRO_RANDOM_PLATFORM=xcb or offscreen runs every seed on
// that platform, =both on each of them; without it seeds 2, 3, 6, 7, ... run
// on xcb, the others offscreen, so that both languages run on both. Each seed's output is kept
// in random-events/ of the build.
#include "app/main_form.h"
#include "core/tests/test_folders.h"
#include "app/main_form_welcome.h"
#include "app/file_dialogs.h"
#include "app/file_list.h"
#include "app/start_page_areas.h"
#include "app/start_page_sections.h"
#include "app/welcome_screen.h"
#include "app/tests/interface_walk.h"
#include "app/tests/started_program_fixture.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "plan/ui/ground_previews.h"
#include "properties/inspector_presenter.h"
#include "road/horiz.h"
#include "road/road.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/common_form.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VIALTRO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VIALTRO_LEAK_CHECK 1
#endif
#endif

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

constexpr int ScreenWidth = 1366, ScreenHeight = 768;
constexpr uint64_t DefaultEvents = 150;
// The seeds of the run in the test suite.
constexpr uint64_t DefaultSeeds[] = {1, 2, 3, 4, 5};

fs::path SourceRoot() { return fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path(); }

// ---- the events, from the seed alone -------------------------------------------------------------

enum class TKind {
    Menu, Key, Keys, Click, Drag, Wheel, WindowClick, Resize, UndoRedo, WorkWindow, MainWindow, Close, Open, Example,
    Creation, Delete, Shift
};

struct TKindWeight {
    TKind Kind;
    const char* Name;
    int Weight;
};
constexpr TKindWeight Kinds[] = {
    {TKind::Menu, "menu", 16},          {TKind::Key, "key", 14},
    {TKind::Keys, "keys", 6},           {TKind::Click, "click", 14},
    {TKind::Drag, "drag", 6},           {TKind::Wheel, "wheel", 10},
    {TKind::WindowClick, "window click", 6}, {TKind::Resize, "resize", 4},
    {TKind::UndoRedo, "undo/redo", 7},  {TKind::WorkWindow, "work window", 8},
    {TKind::MainWindow, "main window", 2}, {TKind::Close, "close", 2},
    {TKind::Open, "open", 3},           {TKind::Example, "example", 2},
    {TKind::Creation, "creation", 6},   {TKind::Delete, "delete", 4},
    {TKind::Shift, "shift", 2},
};

struct TEvent {
    TKind Kind;
    std::array<uint64_t, 6> R;  // the event's own random numbers
};

// The events of a seed; the same for the same seed on every machine (the
// engine's numbers are fixed by the standard, and are used without a
// distribution, whose numbers are not).
std::vector<TEvent> EventsOf(uint64_t Seed, uint64_t Count)
{
    std::mt19937_64 random(Seed);
    int total = 0;
    for (const TKindWeight& k : Kinds)
        total += k.Weight;
    std::vector<TEvent> events;
    for (uint64_t i = 0; i < Count; ++i) {
        int pick = static_cast<int>(random() % static_cast<uint64_t>(total));
        TKind kind = Kinds[0].Kind;
        for (const TKindWeight& k : Kinds) {
            if (pick < k.Weight) {
                kind = k.Kind;
                break;
            }
            pick -= k.Weight;
        }
        TEvent e{kind, {}};
        for (uint64_t& r : e.R)
            r = random();
        events.push_back(e);
    }
    return events;
}

const char* KindName(TKind Kind)
{
    for (const TKindWeight& k : Kinds)
        if (k.Kind == Kind)
            return k.Name;
    return "?";
}

// Entries the run does not take, by name, and why.
struct TNotRun {
    const char* Name;
    const char* Why;
};
constexpr TNotRun NotRun[] = {
    {"mi_Exit", "ends the program"},
    {"mi_CheckVersion", "asks the maker's server over the network"},
};

const char* WhyNotRun(const QString& Name)
{
    for (const TNotRun& n : NotRun)
        if (Name == n.Name)
            return n.Why;
    return nullptr;
}

// The keys of the key events, with their modifiers.
struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Name;
};
const TKey Keys[] = {
    {Qt::Key_0, {}, "0"}, {Qt::Key_1, {}, "1"}, {Qt::Key_2, {}, "2"}, {Qt::Key_3, {}, "3"},
    {Qt::Key_4, {}, "4"}, {Qt::Key_5, {}, "5"}, {Qt::Key_7, {}, "7"}, {Qt::Key_9, {}, "9"},
    {Qt::Key_Period, {}, "."}, {Qt::Key_Comma, {}, ","}, {Qt::Key_Minus, {}, "-"}, {Qt::Key_Plus, {}, "+"},
    {Qt::Key_A, {}, "a"}, {Qt::Key_X, {}, "x"}, {Qt::Key_Space, {}, "Space"},
    {Qt::Key_Tab, {}, "Tab"}, {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Return, {}, "Enter"}, {Qt::Key_Return, Qt::ControlModifier, "Ctrl+Enter"},
    {Qt::Key_Escape, {}, "Escape"}, {Qt::Key_Backspace, {}, "Backspace"},
    {Qt::Key_Delete, {}, "Delete"}, {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Delete"},
    {Qt::Key_Left, {}, "Left"}, {Qt::Key_Right, {}, "Right"}, {Qt::Key_Up, {}, "Up"}, {Qt::Key_Down, {}, "Down"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"}, {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"}, {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+A"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"}, {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"}, {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"}, {Qt::Key_S, Qt::ControlModifier, "Ctrl+S"},
    {Qt::Key_F2, {}, "F2"}, {Qt::Key_F4, {}, "F4"}, {Qt::Key_1, Qt::AltModifier, "Alt+1"},
};

// The sizes of the resize events: the screen's, a low one, a small one,
// one larger than the screen.
const QSize Sizes[] = {{1366, 728}, {1366, 420}, {800, 600}, {640, 360}, {1600, 1000}, {1024, 700}};

// ---- the run, in the program of the seed -----------------------------------------------------------

class TRandomRun : public QObject {
public:
    TRandomRun(uint64_t ASeed, vialtro::testing::TStartedProgram& AProgram, std::vector<fs::path> ASamples)
        : Seed(ASeed), Answers(ASeed ^ 0x9E3779B97F4A7C15ull), Program(AProgram), Samples(std::move(ASamples))
    {
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) { return AnswerMessage(r); });
        FileDialogs().Open = [this](QWidget*, const TFileDialogRequest& r) -> std::optional<fs::path> {
            const uint64_t a = Answers();
            Say("  open dialog \"" + r.Title + "\": " + (a % 4 == 0 ? "cancelled" : "a sample"));
            if (a % 4 == 0)
                return std::nullopt;
            return Samples[(a / 4) % Samples.size()];
        };
        FileDialogs().Save = [this](QWidget*, const TFileDialogRequest& r) -> std::optional<fs::path> {
            const uint64_t a = Answers();
            Say("  save dialog \"" + r.Title + "\": " + (a % 3 == 0 ? "cancelled" : "a file of the run"));
            if (a % 3 == 0)
                return std::nullopt;
            const std::string ext = r.DefaultExtension.empty() ? "" : "." + r.DefaultExtension;
            return Program.Root / ("saved-" + std::to_string(++SavedFiles) + ext);
        };
        qApp->installEventFilter(this);
    }
    ~TRandomRun() override
    {
        qApp->removeEventFilter(this);
        FileDialogs() = QtFileDialogs();
        SetMessageBoxHandler(OldBox);
    }

    // The event, said before it is sent; false when it cannot be sent now.
    void Send(size_t Index, const TEvent& E)
    {
        WindowsThisEvent = 0;
        Prefix = "#" + std::to_string(Index) + " " + KindName(E.Kind);
        TMainForm* form = Form();
        if (!form) {
            Say(Prefix + ": no main window");
            return;
        }
        switch (E.Kind) {
        case TKind::Menu: MenuCommand(*form, E); break;
        case TKind::Key: Key(*form, Keys[E.R[0] % std::size(Keys)], E.R[1]); break;
        case TKind::Keys: TypedKeys(*form, E); break;
        case TKind::Click: Click(*form, E); break;
        case TKind::Drag: Drag(*form, E); break;
        case TKind::Wheel: Wheel(*form, E); break;
        case TKind::WindowClick: WindowClick(*form, E); break;
        case TKind::Resize: {
            const QSize size = Sizes[E.R[0] % std::size(Sizes)];
            Say(Prefix + " to " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            form->resize(size);
            break;
        }
        case TKind::UndoRedo: {
            const char* name = E.R[0] % 3 == 2 ? "mi_Redo" : "mi_Undo";
            Say(Prefix + " " + name);
            Trigger(*form, name);
            break;
        }
        case TKind::WorkWindow: {
            static const char* const showers[] = {"mi_ShowOriz", "tlbLse", "tlbSec", "mi_Show3d"};
            const char* name = showers[E.R[0] % std::size(showers)];
            Say(Prefix + " " + name);
            Trigger(*form, name);
            break;
        }
        case TKind::MainWindow: OtherMainWindow(E); break;
        case TKind::Close:
            Say(Prefix + " mi_CloseFile");
            Trigger(*form, "mi_CloseFile");
            break;
        case TKind::Open: {
            // A new, empty project now and then, which the events go on
            // into as into the sample.
            const char* name = E.R[1] % 4 == 0 ? "mi_NewFileOriz" : "mi_OpenFile";
            Say(Prefix + " " + name);
            Trigger(*form, name);
            break;
        }
        case TKind::Example: Example(E); break;
        case TKind::Creation: Creation(*form, E); break;
        case TKind::Delete: Delete(*form, E); break;
        case TKind::Shift: {
            // Tools > Shift Project Elements of the plan, its dialog answered
            // as it opens (its offsets 0 when accepted).
            const char* name = "mi_Offset";
            Say(Prefix + " " + name);
            QAction* a = nullptr;
            for (QAction* found : form->findChildren<QAction*>(name))
                a = found;
            if (a && a->isEnabled())
                a->trigger();
            break;
        }
        }
        Settle();
    }

    // The posted events handled, the windows that went deleted.
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void Say(const std::string& Line)
    {
        std::cout << Line << "\n";
        std::cout.flush();
    }

    uint64_t Seed;
    int Windows = 0;

private:
    // The main window the events go to: the active one, else the first.
    TMainForm* Form()
    {
        if (Current && std::find(MainFormList.begin(), MainFormList.end(), Current.data()) != MainFormList.end())
            return Current;
        Current = MainFormList.empty() ? nullptr : MainFormList.front();
        return Current;
    }

    void Trigger(TMainForm& F, const char* Name)
    {
        QAction* a = F.Action(Name);
        if (!a) {
            Say("  no entry " + std::string(Name));
            return;
        }
        if (!a->isEnabled() || !a->isVisible()) {
            Say("  " + std::string(Name) + (a->isEnabled() ? " hidden" : " disabled"));
            return;
        }
        a->trigger();
    }

    // The view the pointer and the keys go to: the current work window's,
    // else the start page's, else the main window.
    QWidget* View(TMainForm& F)
    {
        if (TCommonForm* work = F.CurrentWorkspace(); work && work->PolyraControl && work->PolyraControl->isVisible())
            return work->PolyraControl;
        if (TWelcomeScreen* page = WelcomeScreenOf(F); page && page->Visible() && page->Control)
            return page->Control;
        return &F;
    }

    static QPoint PointIn(const QWidget& W, uint64_t A, uint64_t B)
    {
        return {static_cast<int>(A % static_cast<uint64_t>(std::max(1, W.width()))),
                static_cast<int>(B % static_cast<uint64_t>(std::max(1, W.height())))};
    }

    static std::string At(const QPoint& P) { return std::to_string(P.x()) + "," + std::to_string(P.y()); }

    // A menu of the menu bar shown, and down its sub-menus (each filled as
    // it opens) to an entry, as the user goes.
    void MenuCommand(TMainForm& F, const TEvent& E)
    {
        QList<QAction*> actions = F.ShownMenu()->actions();
        std::string path;
        for (size_t level = 0; level < 5; ++level) {
            QList<QAction*> shown;
            for (QAction* a : actions)
                if (a && !a->isSeparator() && a->isVisible())
                    shown.push_back(a);
            if (shown.empty()) {
                Say(Prefix + path + ": an empty menu");
                return;
            }
            QAction* a = shown[static_cast<qsizetype>(E.R[level] % static_cast<uint64_t>(shown.size()))];
            path += "/" + (a->objectName().isEmpty() ? vialtro::testing::Shown(a->text()).toStdString() : a->objectName().toStdString());
            if (QMenu* m = a->menu()) {
                emit m->aboutToShow();
                actions = m->actions();
                continue;
            }
            if (const char* why = WhyNotRun(a->objectName())) {
                Say(Prefix + " " + path + ": not run, " + why);
                return;
            }
            if (!a->isEnabled()) {
                Say(Prefix + " " + path + ": disabled");
                return;
            }
            Say(Prefix + " " + path);
            a->trigger();
            return;
        }
        Say(Prefix + path + ": too deep");
    }

    void Key(TMainForm& F, const TKey& K, uint64_t R)
    {
        // The keys go where the keyboard is; the view's when the focus is
        // in no window of the program; now and then a floating window's.
        QWidget* target = QApplication::focusWidget();
        if (R % 4 == 0)
            if (const std::vector<QWidget*> floating = FloatingWindows(); !floating.empty()) {
                QWidget* w = floating[(R / 4) % floating.size()];
                target = w->focusWidget() ? w->focusWidget() : w;
            }
        if (!target || !target->isVisible())
            target = View(F);
        Say(Prefix + " " + K.Name + " to " + vialtro::testing::Name(*target));
        const QPointer<QWidget> alive(target);
        QTest::keyPress(target, K.Key, K.Modifiers);
        if (alive)
            QTest::keyRelease(alive, K.Key, K.Modifiers);
    }

    // Digits as a coordinate is typed, ended by Tab or Enter.
    void TypedKeys(TMainForm& F, const TEvent& E)
    {
        QWidget* target = View(F);
        target->setFocus();
        std::string text = std::to_string(E.R[0] % 100000);
        if (E.R[1] % 2)
            text += "." + std::to_string(E.R[1] % 100);
        const bool tab = E.R[2] % 2;
        Say(Prefix + " \"" + text + "\" and " + (tab ? "Tab" : "Enter") + " to " + vialtro::testing::Name(*target));
        const QPointer<QWidget> alive(target);
        QTest::keyClicks(target, QString::fromStdString(text));
        if (alive)
            QTest::keyClick(alive, tab ? Qt::Key_Tab : Qt::Key_Return);
    }

    void Click(TMainForm& F, const TEvent& E)
    {
        QWidget* view = View(F);
        const QPoint at = PointIn(*view, E.R[0], E.R[1]);
        const int how = static_cast<int>(E.R[2] % 6);
        const Qt::MouseButton button = how == 4 ? Qt::RightButton : how == 5 ? Qt::MiddleButton : Qt::LeftButton;
        const Qt::KeyboardModifiers modifiers = E.R[3] % 5 == 0 ? Qt::ShiftModifier : E.R[3] % 5 == 1 ? Qt::ControlModifier
                                                                                                       : Qt::NoModifier;
        Say(Prefix + (how == 3 ? " double" : "") + (button == Qt::RightButton ? " right" : button == Qt::MiddleButton ? " middle" : "") +
            " at " + At(at) + " of " + vialtro::testing::Name(*view));
        const QPointer<QWidget> alive(view);
        QTest::mouseMove(view, at);
        if (!alive)
            return;
        if (how == 3)
            QTest::mouseDClick(view, button, modifiers, at);
        else
            QTest::mouseClick(view, button, modifiers, at);
    }

    // A creation of the plan begun (a parcel, a zone, a road, a circular
    // road, a drawing line), with one or two clicks and pointer moves
    // between them; the next events meet it unfinished.
    void Creation(TMainForm& F, const TEvent& E)
    {
        static const char* const commands[] = {"mi_NewKthma", "mi_NewApal", "mi_NewRoad", "mi_NewCircularRoad",
                                               "mi_NewEpiv"};
        const char* name = commands[E.R[0] % std::size(commands)];
        // The entry of the work window in front, as the user reaches it:
        // the plan's entries of a plan behind the 3D window are no menu's
        // the user sees (their items would be drawn in the 3D view).
        QAction* a = nullptr;
        if (TCommonForm* work = F.CurrentWorkspace())
            for (QAction* found : work->findChildren<QAction*>(name))
                a = found;
        if (!a || !a->isEnabled() || !F.CurrentWorkspace() || !F.CurrentWorkspace()->PolyraControl ||
            !F.CurrentWorkspace()->PolyraControl->isVisible() || !a->isVisible()) {
            Say(Prefix + " " + name + ": not here");
            return;
        }
        QWidget* view = View(F);
        const QPoint first = PointIn(*view, E.R[1], E.R[2]), second = PointIn(*view, E.R[3], E.R[4]);
        const int clicks = 1 + static_cast<int>(E.R[5] % 2);
        Say(Prefix + " " + name + ", " + std::to_string(clicks) + " click(s) at " + At(first) +
            (clicks > 1 ? " and " + At(second) : "") + " of " + vialtro::testing::Name(*view));
        a->trigger();
        QApplication::processEvents();
        const QPointer<QWidget> alive(view);
        if (!alive)
            return;
        QTest::mouseMove(view, first);
        if (alive)
            QTest::mouseClick(view, Qt::LeftButton, {}, first);
        for (int step = 1; step <= 3 && alive; ++step) {
            QTest::mouseMove(view, first + (second - first) * step / 3);
            QApplication::processEvents();
        }
        if (clicks > 1 && alive) {
            QTest::mouseClick(view, Qt::LeftButton, {}, second);
            if (alive)
                QTest::mouseMove(view, second + QPoint(1, 1));
        }
    }

    // Edit > Delete of what a click at a point picks (or of the selection
    // as it is).
    void Delete(TMainForm& F, const TEvent& E)
    {
        QWidget* view = View(F);
        const QPoint at = PointIn(*view, E.R[0], E.R[1]);
        const bool pick = E.R[2] % 3 != 0;
        Say(Prefix + (pick ? " of what is at " + At(at) + " of " + vialtro::testing::Name(*view) : " of the selection"));
        const QPointer<QWidget> alive(view);
        if (pick) {
            QTest::mouseMove(view, at);
            if (alive)
                QTest::mouseClick(view, Qt::LeftButton, {}, at);
            QApplication::processEvents();
        }
        if (QAction* del = F.Action("mi_Del"); del && del->isEnabled())
            del->trigger();
    }

    void Drag(TMainForm& F, const TEvent& E)
    {
        QWidget* view = View(F);
        const QPoint from = PointIn(*view, E.R[0], E.R[1]), to = PointIn(*view, E.R[2], E.R[3]);
        const Qt::MouseButton button = E.R[4] % 4 == 0 ? Qt::MiddleButton : E.R[4] % 4 == 1 ? Qt::RightButton : Qt::LeftButton;
        Say(Prefix + " from " + At(from) + " to " + At(to) + " of " + vialtro::testing::Name(*view) +
            (button == Qt::MiddleButton ? " (middle)" : button == Qt::RightButton ? " (right)" : ""));
        const QPointer<QWidget> alive(view);
        QTest::mouseMove(view, from);
        if (alive)
            QTest::mousePress(view, button, {}, from);
        for (int step = 1; step <= 4 && alive; ++step) {
            const QPoint p = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, button, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
            QApplication::processEvents();
        }
        if (alive)
            QTest::mouseRelease(view, button, {}, to);
    }

    void Wheel(TMainForm& F, const TEvent& E)
    {
        QWidget* view = View(F);
        const QPoint at = PointIn(*view, E.R[0], E.R[1]);
        const bool down = E.R[2] % 2;
        const Qt::KeyboardModifiers modifiers = E.R[3] % 6 == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const int notches = 1 + static_cast<int>(E.R[4] % 3);
        Say(Prefix + (down ? " down" : " up") + " x" + std::to_string(notches) + (modifiers.testFlag(Qt::ShiftModifier) ? " with Shift" : "") +
            " at " + At(at) + " of " + vialtro::testing::Name(*view));
        const QPointer<QWidget> alive(view);
        for (int i = 0; i < notches && alive; ++i) {
            QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, down ? -120 : 120),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
            QApplication::processEvents();
        }
    }

    // The windows of the program that float beside the main windows (tool
    // windows, point lists, previews, property windows; not the dialogs and
    // menus, which are answered as they open).
    static std::vector<QWidget*> FloatingWindows()
    {
        std::vector<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && !qobject_cast<TMainForm*>(w) && !qobject_cast<QMenu*>(w) &&
                w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup && !w->isModal() && w->width() > 0 &&
                w->height() > 0)
                shown.push_back(w);
        return shown;
    }

    // A click of the event at a point of the window, on whatever lies there;
    // Of names the window when it is not the main one.
    void ClickIn(QWidget& W, const TEvent& E, const std::string& Of)
    {
        const QPoint at = PointIn(W, E.R[0], E.R[1]);
        QWidget* target = W.childAt(at);
        if (!target)
            target = &W;
        const QPoint local = target->mapFrom(&W, at);
        const bool right = E.R[2] % 5 == 0;
        Say(Prefix + (right ? " right" : "") + " at " + At(at) + Of + " on " + vialtro::testing::Name(*target));
        QTest::mouseClick(target, right ? Qt::RightButton : Qt::LeftButton, {}, local);
    }

    // A click at a point of a floating window, on whatever lies there (a
    // list, a button, a field), or the window closed.
    void FloatingWindowClick(QWidget& W, const TEvent& E)
    {
        if (E.R[2] % 7 == 0) {
            Say(Prefix + " close " + vialtro::testing::Name(W));
            W.close();
            return;
        }
        ClickIn(W, E, " of " + vialtro::testing::Name(W));
    }

    // A click at a point of the main window, on whatever lies there (a tool
    // button, a tab, the status bar, a docked tool window, the menu bar), or
    // now and then at a point of a floating window.
    void WindowClick(TMainForm& F, const TEvent& E)
    {
        if (E.R[5] % 3 == 0) {
            const std::vector<QWidget*> floating = FloatingWindows();
            if (!floating.empty()) {
                FloatingWindowClick(*floating[E.R[4] % floating.size()], E);
                return;
            }
        }
        ClickIn(F, E, "");
    }

    void OtherMainWindow(const TEvent& E)
    {
        // Another main window comes to the front, or one besides the first
        // is closed.
        const size_t n = MainFormList.size();
        TMainForm* other = MainFormList[E.R[0] % n];
        if (E.R[1] % 3 == 0 && n > 1 && other != MainFormList.front()) {
            Say(Prefix + " close window " + std::to_string(E.R[0] % n) + " of " + std::to_string(n));
            other->close();
            return;
        }
        Say(Prefix + " to window " + std::to_string(E.R[0] % n) + " of " + std::to_string(n));
        Current = other;
        other->raise();
        other->activateWindow();
    }

    // An example of the start page, after the first main window's project
    // is closed: a click on its picture.
    void Example(const TEvent& E)
    {
        Current = MainFormList.front();
        Say(Prefix + ": close the project, then an example of the start page");
        if (Current->Project) {
            // With other windows open the window closes with its project.
            Trigger(*Current, "mi_CloseFile");
            Settle();
        }
        if (MainFormList.empty())
            return;
        Current = MainFormList.front();
        TWelcomeScreen* page = WelcomeScreenOf(*Current);
        if (!page || !page->Visible() || !page->Control) {
            Say("  no start page");
            return;
        }
        std::vector<welcome::TActiveArea*> shown;
        for (welcome::TActiveArea* a : page->HowToStart->Examples->Files.arThumbnails)
            if (a->Visible && a->Width > 0)
                shown.push_back(a);
        if (shown.empty()) {
            Say("  no example shown");
            return;
        }
        const welcome::TActiveArea& a = *shown[E.R[0] % shown.size()];
        const QPoint at(a.X + a.Width / 2, a.Y + a.Height / 2);
        Say("  example " + std::to_string(E.R[0] % shown.size()) + " at " + At(at));
        QTest::mouseMove(page->Control, at);
        QTest::mouseClick(page->Control, Qt::LeftButton, {}, at);
    }

    int AnswerMessage(const TMessageRequest& R)
    {
        std::vector<TMsgButton> buttons;
        for (int b = 0; b <= static_cast<int>(TMsgButton::Close); ++b)
            if (HasButton(R.Buttons, static_cast<TMsgButton>(b)) && ButtonResult(static_cast<TMsgButton>(b)) != 0)
                buttons.push_back(static_cast<TMsgButton>(b));
        if (buttons.empty())
            return mrOk;
        const TMsgButton b = buttons[Answers() % buttons.size()];
        std::string text = R.Text.substr(0, 80);
        std::replace(text.begin(), text.end(), '\n', ' ');
        Say("  message \"" + text + "\": " + ButtonName(b));
        return ButtonResult(b);
    }

    // A window shown while an event runs is answered once events turn:
    // a dialog accepted or cancelled, a pop-up menu's entry chosen or the
    // menu closed, another pop-up closed; other windows stay.
    bool eventFilter(QObject* O, QEvent* E) override
    {
        if (E->type() != QEvent::Show || !O->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(O);
        if (!w->isWindow() || qobject_cast<TMainForm*>(w) || (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip ||
            w->windowType() == Qt::ToolTip)
            return false;
        const bool dialog = qobject_cast<QDialog*>(w) != nullptr, menu = qobject_cast<QMenu*>(w) != nullptr;
        if (!dialog && !menu && w->windowType() != Qt::Popup && !w->isModal())
            return false;
        const QPointer<QWidget> shown(w);
        QMetaObject::invokeMethod(
            this, [this, shown] { Answer(shown); }, Qt::QueuedConnection);
        return false;
    }

    void Answer(const QPointer<QWidget>& W)
    {
        if (!W || !W->isVisible())
            return;
        if (++WindowsThisEvent > 60) {
            Say("  FAULT: window after window opens (" + vialtro::testing::Name(*W) + ")");
            std::cout.flush();
            std::_Exit(3);
        }
        ++Windows;
        const uint64_t a = Answers();
        if (auto* menu = qobject_cast<QMenu*>(W.data())) {
            std::vector<QAction*> leaves;
            Leaves(*menu, leaves);
            if (leaves.empty() || a % 3 == 0) {
                Say("  menu " + vialtro::testing::Name(*menu) + " closed");
                menu->hide();
                return;
            }
            QAction* chosen = leaves[(a / 3) % leaves.size()];
            const std::string name = chosen->objectName().isEmpty() ? vialtro::testing::Shown(chosen->text()).toStdString()
                                                                      : chosen->objectName().toStdString();
            if (const char* why = WhyNotRun(chosen->objectName())) {
                Say("  menu " + vialtro::testing::Name(*menu) + ": " + name + " not run, " + why);
                menu->hide();
                return;
            }
            Say("  menu " + vialtro::testing::Name(*menu) + ": " + name);
            const QPointer<QAction> alive(chosen);
            menu->hide();
            if (alive)
                alive->trigger();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(W.data())) {
            // A file dialog of Qt's own is only cancelled: its files are the
            // machine's.
            const bool accept = !qobject_cast<QFileDialog*>(dialog) && a % 3 == 0;
            Say("  dialog " + vialtro::testing::Name(*dialog) + (accept ? " accepted" : " cancelled"));
            accept ? dialog->accept() : dialog->reject();
            return;
        }
        Say("  window " + vialtro::testing::Name(*W) + " closed");
        W->close();
    }

    static void Leaves(QMenu& Menu, std::vector<QAction*>& Out)
    {
        emit Menu.aboutToShow();
        for (QAction* a : Menu.actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            if (QMenu* m = a->menu())
                Leaves(*m, Out);
            else
                Out.push_back(a);
        }
    }

    std::mt19937_64 Answers;
    TMessageBoxHandler OldBox;
    vialtro::testing::TStartedProgram& Program;
    std::vector<fs::path> Samples;
    QPointer<TMainForm> Current;
    std::string Prefix;
    int WindowsThisEvent = 0;
    int SavedFiles = 0;
};

uint64_t Number(const char* Name, uint64_t Default)
{
    const char* v = std::getenv(Name);
    return v && *v ? std::strtoull(v, nullptr, 10) : Default;
}

// The seed's run here: the program started with its start page, in English
// on odd seeds and in Greek on even ones, a copy of the sample of that
// language opened from the File menu, then the events.
void RunHere(uint64_t Seed, uint64_t Count)
{
    const bool english = Seed % 2 == 1;
    const fs::path samples = SourceRoot() / "samples";
    vialtro::testing::TStartedProgram::TOptions options;
    options.Language = english ? "EN" : "EL";
    options.Examples = {samples / "Sample.qzw", samples / "Sample_EN.qzw"};
    options.AllResources = true;
    vialtro::testing::TStartedProgram program(options);
    ASSERT_TRUE(program.Started);
    ASSERT_NE(program.Main, nullptr);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));
    // The copies the open dialog gives: the sample of the language first.
    std::vector<fs::path> copies;
    for (const char* name : english ? std::array{"Sample_EN.qzw", "Sample.qzw"} : std::array{"Sample.qzw", "Sample_EN.qzw"}) {
        copies.push_back(program.Root / "Projects" / name);
        fs::create_directories(copies.back().parent_path());
        fs::copy_file(samples / name, copies.back(), fs::copy_options::overwrite_existing);
    }
    const auto started = std::chrono::steady_clock::now();
    {
        TRandomRun run(Seed, program, copies);
        run.Say("random events: seed " + std::to_string(Seed) + ", " + std::to_string(Count) + " events, " +
                (english ? "English" : "Greek"));
        TMainForm& form = *program.Main;
        form.resize(ScreenWidth, ScreenHeight - 40);
        form.show();
        run.Settle();
        run.Say("#start " + copies.front().filename().string());
        form.LoadFile(copies.front());
        run.Settle();
        ASSERT_NE(form.Project, nullptr);
        const std::vector<TEvent> events = EventsOf(Seed, Count);
        for (size_t i = 0; i < events.size(); ++i)
            run.Send(i, events[i]);
        run.Say("random events done: seed " + std::to_string(Seed) + ", " + std::to_string(Count) + " events, " +
                std::to_string(run.Windows) + " windows answered, " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()) +
                " s");
    }
}

// The seed's run in a program of its own, started on a screen of its own,
// its output written into a file.
struct TChild {
    uint64_t Seed = 0;
    std::string Platform;
    fs::path Log;
    std::unique_ptr<QTemporaryDir> Folder = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> Process = std::make_unique<QProcess>();
    std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
};

// The platforms of a seed's programs: VIALTRO_RANDOM_PLATFORM when set
// ("both": xcb, then offscreen), else xcb for every other pair of seeds.
std::vector<std::string> PlatformsOf(uint64_t Seed)
{
    if (const char* p = std::getenv("VIALTRO_RANDOM_PLATFORM"); p && *p)
        return std::string(p) == "both" ? std::vector<std::string>{"xcb", "offscreen"} : std::vector<std::string>{p};
    return {(Seed / 2) % 2 == 1 ? "xcb" : "offscreen"};
}

std::unique_ptr<TChild> StartChild(uint64_t Seed, const std::string& Platform, uint64_t Count)
{
    auto child = std::make_unique<TChild>();
    child->Seed = Seed;
    const fs::path logs = vialtro::testing::OutputFolder() / "random-events";
    fs::create_directories(logs);
    child->Platform = Platform;
    child->Log = fs::absolute(logs / ("seed-" + std::to_string(Seed) + "-" + child->Platform + ".txt"));
    const QString config = vialtro::testing::WriteScreenConfig(child->Folder->path(), ScreenWidth, ScreenHeight);
    QProcess& run = *child->Process;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setStandardOutputFile(QString::fromStdString(child->Log.string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VIALTRO_RANDOM_CHILD", "1");
    env.insert("VIALTRO_RANDOM_SEED", QString::number(Seed));
    env.insert("VIALTRO_RANDOM_EVENTS", QString::number(Count));
    env.remove("VIALTRO_RANDOM_SEEDS");
    env.remove("VIALTRO_RANDOM_SECONDS");
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QString::fromStdString(std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name());
    if (child->Platform == "xcb") {
        // On an X server of its own with a screen of the run's size, as the
        // suite's other tests on a display run.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_XCB_GL_INTEGRATION", "xcb_egl");
        env.insert("XVFB_SCREEN", QString("%1x%2x24").arg(ScreenWidth).arg(ScreenHeight));
        run.setProcessEnvironment(env);
        run.start("sh", {QString::fromStdString((SourceRoot() / "cmake" / "with_own_xvfb.sh").string()),
                         QCoreApplication::applicationFilePath(), "-platform", "xcb", filter});
    } else {
        env.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationFilePath(), {"-platform", "offscreen:configfile=" + config, filter});
    }
    return child;
}

std::string Tail(const std::string& Text, size_t Lines)
{
    size_t at = Text.size();
    for (size_t n = 0; n <= Lines && at > 0; ++n)
        at = Text.rfind('\n', at - 1);
    return at == std::string::npos ? Text : Text.substr(at + 1);
}

// The lines of the output that tell the events and the fault, without the
// platform's notes.
std::string EventLines(const fs::path& Log)
{
    std::ifstream in(Log, std::ios::binary);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("This plugin does not support", 0) != 0)
            lines += line + "\n";
    return lines;
}

// Waits for the child and reports its seed; false on a fault.
bool EndChild(TChild& Child, uint64_t Count)
{
    QProcess& run = *Child.Process;
    run.waitForFinished(-1);
    const std::string output = EventLines(Child.Log);
    const bool ok = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                    output.find("random events done") != std::string::npos;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - Child.Started).count();
    std::cout << "seed " << Child.Seed << " (" << Child.Platform << "): " << Count << " events, " << seconds << " s, "
              << (ok ? "ok" : "FAULT") << std::endl;
    // The report of a sanitizer starts at its first line; the events before
    // it lead there.
    const size_t report = std::min(output.find("==ERROR"), std::min(output.find("runtime error"), output.find("Failure")));
    const std::string shown =
        report == std::string::npos ? Tail(output, 60) : Tail(output.substr(0, report), 30) + output.substr(report, 6000);
    EXPECT_TRUE(ok) << "seed " << Child.Seed << " on " << Child.Platform << " ended in a fault (all of it in "
                    << Child.Log.string() << "):\n"
                    << shown << "\nreplay: VIALTRO_RANDOM_SEED=" << Child.Seed << " VIALTRO_RANDOM_EVENTS=" << Count
                    << " VIALTRO_RANDOM_PLATFORM=" << Child.Platform
                    << " bin/vialtro_app_tests --gtest_filter='RandomEvents.SeededRuns*'";
    return ok;
}

}  // namespace

// Seeds of random events through the main window end without a crash, a
// sanitizer's report, a leak or a dialog that opens without end. The seeds
// run VIALTRO_RANDOM_JOBS at a time (2 unless told).
TEST(RandomEvents, SeededRunsThroughTheMainWindowEndWithoutAFault)
{
    const uint64_t count = Number("VIALTRO_RANDOM_EVENTS", DefaultEvents);
    if (std::getenv("VIALTRO_RANDOM_CHILD")) {
        RunHere(Number("VIALTRO_RANDOM_SEED", 1), count);
#ifdef VIALTRO_LEAK_CHECK
        // On xcb Qt unloads its platform plugin and what it loaded (the GL
        // driver, D-Bus) before the process's own leak check at its exit,
        // whose reports then name no library and match no suppression: the
        // check runs here, with the program's windows and models gone and
        // those libraries still loaded.
        if (QGuiApplication::platformName() == "xcb")
            __lsan_do_leak_check();
#endif
        return;
    }
    std::vector<uint64_t> seeds;
    const uint64_t seconds = Number("VIALTRO_RANDOM_SECONDS", 0);
    const size_t jobs = std::max<uint64_t>(1, Number("VIALTRO_RANDOM_JOBS", 2));
    if (const char* list = std::getenv("VIALTRO_RANDOM_SEEDS")) {
        std::istringstream in(list);
        for (uint64_t s; in >> s;)
            seeds.push_back(s);
    } else if (std::getenv("VIALTRO_RANDOM_SEED")) {
        seeds.push_back(Number("VIALTRO_RANDOM_SEED", 1));
    } else if (seconds == 0) {
        seeds.assign(std::begin(DefaultSeeds), std::end(DefaultSeeds));
    }
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&started] {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
    };
    // After the seeds given, seeds on from one the clock gives while time
    // remains.
    uint64_t next = seeds.empty() ? static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u
                                  : seeds.back() + 1;
    size_t given = 0;
    std::vector<std::unique_ptr<TChild>> running;
    // The seed's programs not yet started, one a platform.
    std::vector<std::string> platforms;
    uint64_t seed = 0;
    for (;;) {
        while (running.size() < jobs &&
               (!platforms.empty() || given < seeds.size() || (seconds > 0 && elapsed() < seconds))) {
            if (platforms.empty()) {
                seed = given < seeds.size() ? seeds[given++] : next++;
                platforms = PlatformsOf(seed);
            }
            running.push_back(StartChild(seed, platforms.front(), count));
            platforms.erase(platforms.begin());
        }
        if (running.empty())
            break;
        EndChild(*running.front(), count);
        running.erase(running.begin());
    }
}

namespace {

// Calls Act on each dialog as it shows, once events turn.
class TOnDialogShown : public QObject {
public:
    explicit TOnDialogShown(std::function<void(QDialog&)> AAct) : Act(std::move(AAct)) { qApp->installEventFilter(this); }
    ~TOnDialogShown() override { qApp->removeEventFilter(this); }
    int Shown = 0;

private:
    bool eventFilter(QObject* O, QEvent* E) override
    {
        if (E->type() == QEvent::Show && O->isWidgetType())
            if (auto* d = qobject_cast<QDialog*>(O)) {
                ++Shown;
                const QPointer<QDialog> dialog(d);
                QMetaObject::invokeMethod(
                    this, [this, dialog] {
                        if (dialog && dialog->isVisible())
                            Act(*dialog);
                    },
                    Qt::QueuedConnection);
            }
        return false;
    }
    std::function<void(QDialog&)> Act;
};

}  // namespace

// The steps of a crash seen once: Alignment > New Road, four points typed
// into the input form that Enter opens in the plan (Ctrl+A, digits, Tab,
// Enter), Escape, the window made low and high again, then the wheel over
// the plan.
TEST(RandomEvents, TheWheelOverThePlanAfterANewRoadTypedInAndAResize)
{
    vialtro::testing::TStartedProgram::TOptions options;
    options.Language = "EN";
    vialtro::testing::TStartedProgram program(options);
    ASSERT_TRUE(program.Started);
    TMainForm& form = *program.Main;
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    form.resize(ScreenWidth, ScreenHeight - 40);
    form.show();
    const fs::path copy = program.Root / "Sample_EN.qzw";
    fs::copy_file(SourceRoot() / "samples" / "Sample_EN.qzw", copy);
    form.LoadFile(copy);
    ASSERT_NE(form.Project, nullptr);
    form.Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    TCommonForm* plan = form.CurrentWorkspace();
    ASSERT_NE(plan, nullptr);
    QWidget* view = plan->PolyraControl;
    int typed = 0;
    TOnDialogShown answer([&typed](QDialog& d) {
        // The keys go to the field that has the dialog's focus.
        const auto field = [&d]() -> QWidget* { return d.focusWidget() ? d.focusWidget() : &d; };
        QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field(), QString::number(477400 + 37 * typed++));
        QTest::keyClick(field(), Qt::Key_Tab);
        QTest::keyClick(field(), Qt::Key_Return);
        if (d.isVisible())
            d.reject();
    });
    QAction* newRoad = nullptr;
    for (QAction* a : form.findChildren<QAction*>("mi_NewRoad"))
        newRoad = a;
    ASSERT_NE(newRoad, nullptr);
    newRoad->trigger();
    QApplication::processEvents();
    view->setFocus();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(view, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(answer.Shown, 4) << "each Enter opens the input form of the next point";
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    form.resize(1366, 420);
    QApplication::processEvents();
    form.resize(ScreenWidth, ScreenHeight - 40);
    QApplication::processEvents();
    for (int i = 0; i < 6; ++i) {
        const QPoint at(view->width() / 2 + 20 * i, view->height() / 2);
        QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, i % 2 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QApplication::processEvents();
    }
    form.CloseFile(false);
}

// Found by the random run: File > Close in the first of two main windows
// closes that window, whose end deleted the ground previews of the window
// made last (the previews in use were the last window's) and left its own,
// so View > Store Configuration of the other window read its freed profile
// preview.
TEST(RandomEvents, ClosingTheFirstOfTwoMainWindowsLeavesTheOtherItsGroundPreviews)
{
    vialtro::testing::TStartedProgram::TOptions options;
    options.Language = "EN";
    vialtro::testing::TStartedProgram program(options);
    ASSERT_TRUE(program.Started);
    TMainForm* first = program.Main;
    first->show();
    std::vector<fs::path> copies;
    for (const char* name : {"Sample_EN.qzw", "Sample.qzw"}) {
        copies.push_back(program.Root / name);
        fs::copy_file(SourceRoot() / "samples" / name, copies.back());
    }
    ASSERT_EQ(first->LoadFile(copies[0]), first);
    TMainForm* second = first->LoadFile(copies[1]);
    ASSERT_NE(second, first);
    ASSERT_NE(second->Project, nullptr);
    const QPointer<TMainForm> firstAlive(first);
    first->Action("mi_CloseFile")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_FALSE(firstAlive) << "File > Close of one of two windows closes the window";
    ASSERT_EQ(MainFormList, std::vector<TMainForm*>{second});
    // The previews left are the second window's own, the first window's
    // gone with it.
    std::vector<std::string> previews;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* preview = dynamic_cast<TGroundPreviewBase*>(w))
            previews.push_back(std::string(dynamic_cast<TLseGroundForm*>(w) ? "profile" : "section") +
                               (preview->DockGroupId == second->DockGroupId ? " of the second window" : " of another"));
    std::sort(previews.begin(), previews.end());
    EXPECT_EQ(previews, (std::vector<std::string>{"profile of the second window", "section of the second window"}));
    second->Action("mi_ShowOriz")->trigger();
    second->Action("mi_LseGroundWindow")->trigger();
    QApplication::processEvents();
    // The configuration holds every tool window of the window, the previews
    // among them.
    second->Action("mi_StoreConfiguration")->trigger();
    second->CloseFile(false);
}

// Found by the random run: the first window, which holds the start page,
// opened an example from it, then another project in a second window, and
// was closed with File > Close, the keys in its plan.
TEST(RandomEvents, ClosingTheWindowOfTheStartPageWhileAnotherWindowIsOpen)
{
    const fs::path samples = SourceRoot() / "samples";
    vialtro::testing::TStartedProgram::TOptions options;
    options.Examples = {samples / "Sample.qzw"};
    vialtro::testing::TStartedProgram program(options);
    ASSERT_TRUE(program.Started);
    TMainForm* first = program.Main;
    first->resize(ScreenWidth, ScreenHeight - 40);
    first->show();
    QApplication::processEvents();
    TWelcomeScreen* page = WelcomeScreenOf(*first);
    ASSERT_TRUE(page && page->Visible());
    ASSERT_FALSE(page->HowToStart->Examples->Files.arThumbnails.empty());
    const welcome::TActiveArea& example = *page->HowToStart->Examples->Files.arThumbnails.front();
    const QPoint at(example.X + example.Width / 2, example.Y + example.Height / 2);
    QTest::mouseMove(page->Control, at);
    QTest::mouseClick(page->Control, Qt::LeftButton, {}, at);
    ASSERT_NE(first->Project, nullptr) << "the click on the example opens it";
    const fs::path other = program.Root / "Sample_EN.qzw";
    fs::copy_file(samples / "Sample_EN.qzw", other);
    TMainForm* second = first->LoadFile(other);
    ASSERT_NE(second, first);
    first->Action("mi_ShowOriz")->trigger();
    if (TCommonForm* plan = first->CurrentWorkspace()) {
        plan->PolyraControl->setFocus();
        QTest::keyClicks(plan->PolyraControl, "32884");
        QTest::keyClick(plan->PolyraControl, Qt::Key_Tab);
    }
    const QPointer<TMainForm> firstAlive(first);
    first->Action("mi_CloseFile")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_FALSE(firstAlive);
    ASSERT_EQ(MainFormList, std::vector<TMainForm*>{second});
    second->CloseFile(false);
}

// The sample open in English, its plan shown, Alignment > New Circular Road
// begun with a double click in the plan: the command has made its road, still
// without vertices.
struct TCircularRoadBegun {
    vialtro::testing::TStartedProgram Program{[] {
        vialtro::testing::TStartedProgram::TOptions options;
        options.Language = "EN";
        return options;
    }()};
    TMainForm* Form = nullptr;
    THoriz* Horiz = nullptr;
    QWidget* View = nullptr;
    size_t Roads = 0;

    // The sample open, its plan shown.
    void Open()
    {
        ASSERT_TRUE(Program.Started);
        Form = Program.Main;
        Form->resize(ScreenWidth, ScreenHeight - 40);
        Form->show();
        const fs::path copy = Program.Root / "Sample_EN.qzw";
        fs::copy_file(SourceRoot() / "samples" / "Sample_EN.qzw", copy);
        Form->LoadFile(copy);
        ASSERT_NE(Form->Project, nullptr);
        Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        ASSERT_NE(Form->CurrentWorkspace(), nullptr);
        Horiz = &dynamic_cast<THoriz&>(*Form->Project->Horiz);
        Roads = Horiz->RoadList.size();
        View = Form->CurrentWorkspace()->PolyraControl;
    }

    void Begin()
    {
        ASSERT_NO_FATAL_FAILURE(Open());
        TCommonForm* plan = Form->CurrentWorkspace();
        QAction* circular = nullptr;
        for (QAction* a : Form->findChildren<QAction*>("mi_NewCircularRoad"))
            circular = a;
        ASSERT_NE(circular, nullptr);
        Horiz = &dynamic_cast<THoriz&>(*Form->Project->Horiz);
        Roads = Horiz->RoadList.size();
        circular->trigger();
        QApplication::processEvents();
        View = plan->PolyraControl;
        const QPoint at(View->width() / 3, View->height() / 5);
        QTest::mouseMove(View, at);
        QTest::mouseDClick(View, Qt::LeftButton, {}, at);
        QTest::mouseMove(View, at + QPoint(7, 5));
        QApplication::processEvents();
        ASSERT_EQ(Horiz->RoadList.size(), Roads + 1) << "the command made its road";
        ASSERT_EQ(Horiz->RoadList.back()->PICount(), 0);
    }
};

// Found by the random run (seed 21): Alignment > New Circular Road begun
// with a double click in the plan, then File > Close and Yes: the save
// dropped the road without vertices the command had made, which the plan
// view held selected, and the close then read it freed.
TEST(RandomEvents, SavingAtCloseARoadWithoutVerticesTheNewCircularRoadMade)
{
    TCircularRoadBegun begun;
    ASSERT_NO_FATAL_FAILURE(begun.Begin());
    begun.Program.Answers = {mrYes};
    begun.Form->Action("mi_CloseFile")->trigger();
    EXPECT_EQ(begun.Form->Project, nullptr);
}

// Found by the random run (seed 21), made certain: the plan view paints
// while the save runs (the progress bar's repaint), after the save dropped
// the road without vertices New Circular Road was creating. A view paints
// here after File > Save and after a road it shows is taken out (Delete,
// Undo): it must hold nothing of a road that left the project (the
// creation, the snap item, the selection).
TEST(RandomEvents, APlanViewPaintedAfterTheRoadItWasCreatingLeftHoldsNothingOfIt)
{
    TCircularRoadBegun begun;
    ASSERT_NO_FATAL_FAILURE(begun.Begin());
    THoriz& horiz = *begun.Horiz;
    TGrx* grx = horiz.RoadList.back()->GetGrx();
    ASSERT_NE(grx, nullptr);
    ASSERT_EQ(grx->PreItem, horiz.RoadList.back().get()) << "the view creates the road";
    begun.Form->Action("mi_SaveFile")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(horiz.RoadList.size(), begun.Roads) << "the save dropped the road without vertices";
    EXPECT_EQ(grx->PreItem, nullptr);
    EXPECT_FALSE(grx->PreviewMode);
    EXPECT_EQ(grx->SnapItem, nullptr);
    // Painted now, the view reads what it holds.
    begun.View->repaint();
    // A road the view holds selected and as its snap item, then taken out.
    TRoad* last = horiz.RoadList.back().get();
    last->SelectItem();
    grx->SnapItem = last;
    std::unique_ptr<TCloneable> taken = horiz.ExtractItem(last);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(grx->CurrentItem(), nullptr);
    EXPECT_EQ(grx->SnapItem, nullptr);
    EXPECT_TRUE(std::find(grx->SelectedItems.begin(), grx->SelectedItems.end(), last) == grx->SelectedItems.end());
    taken.reset();
    begun.View->repaint();
}

// Found by the random run (seed 1005 on xcb): Alignment > New Road with
// Diverge Right begun on a road, then File > Save: the save's repair dropped
// the interchange still without its diverge road, the plan let go of it, but
// the properties went on showing it and read it freed when the menu bar's
// layout resized them. Each command that leaves an item half made, each
// route that saves (File > Save, the timed copy): the properties read the
// selection again and hold nothing of what left.
TEST(RandomEvents, SavingDropsAHalfMadeJunctionOrRoadThePropertiesStillShowed)
{
    struct TRow {
        const char* Command;
        const char* Save;  // mi_SaveFile, or "autosave"
    };
    const TRow rows[] = {
        {"mi_NewDivergeRight", "mi_SaveFile"}, {"mi_NewDivergeLeft", "mi_SaveFile"},
        {"mi_NewIntersection", "mi_SaveFile"}, {"mi_NewCircularRoad", "mi_SaveFile"},
        {"mi_NewDivergeRight", "autosave"},    {"mi_NewIntersection", "autosave"},
        {"mi_NewCircularRoad", "autosave"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.Command) + " then " + row.Save);
        TCircularRoadBegun program;
        if (std::string(row.Command) == "mi_NewCircularRoad") {
            ASSERT_NO_FATAL_FAILURE(program.Begin());
        } else {
            ASSERT_NO_FATAL_FAILURE(program.Open());
            TCommonForm& plan = *program.Form->CurrentWorkspace();
            // The command's road: the first one, selected.
            program.Horiz->RoadList.front()->SelectItem();
            plan.SelectionChanged();
            QAction* command = nullptr;
            for (QAction* a : program.Form->findChildren<QAction*>(row.Command))
                command = a;
            ASSERT_NE(command, nullptr);
            command->trigger();
            QApplication::processEvents();
        }
        THoriz& horiz = *program.Horiz;
        // What the command made and left half made: no second road yet.
        const auto made = [&]() -> const void* {
            if (std::string(row.Command) == "mi_NewIntersection")
                return horiz.InterSectionList.empty() ? nullptr : horiz.InterSectionList.back().get();
            if (std::string(row.Command) == "mi_NewCircularRoad")
                return horiz.RoadList.size() > program.Roads ? horiz.RoadList.back().get() : nullptr;
            return horiz.InterChangeList.empty() ? nullptr : horiz.InterChangeList.back().get();
        };
        const void* item = made();
        ASSERT_NE(item, nullptr) << "the command made its item";
        TCommonForm& plan = *program.Form->CurrentWorkspace();
        TInspector2Form* inspector = plan.GetInspectorForm();
        ASSERT_NE(inspector, nullptr);
        inspector->SelectionChanged();
        ASSERT_FALSE(inspector->Presenter().Reader.ItemGroups.empty()) << "the properties show the new item";
        if (std::string(row.Save) == "autosave") {
            const bool autoSave = AutoSave;
            const int every = AutoSaveEvery;
            AutoSave = true;
            AutoSaveEvery = 1;
            program.Form->Project->AutoSaved = program.Form->TickCount() - 120000;
            program.Form->DoAutoSave();
            AutoSave = autoSave;
            AutoSaveEvery = every;
        } else {
            program.Form->Action(row.Save)->trigger();
        }
        QApplication::processEvents();
        if (std::string(row.Save) == "mi_SaveFile") {
            EXPECT_NE(made(), item) << "the save dropped what was half made";
        }
        if (made() != item) {
            // Dropped: the properties show nothing, and laid out again they
            // read nothing of it.
            EXPECT_TRUE(inspector->Presenter().Reader.ItemGroups.empty());
            inspector->resize(inspector->width() + 9, inspector->height() + 7);
            QApplication::processEvents();
            program.View->repaint();
        }
        program.Form->CloseFile(false);
    }
}

// A project opened, saved and read back keeps what it held; each
// language's sample.
void OpenSaveAndReadBack(bool Safe)
{
    for (const char* sample : {"Sample_EN.qzw", "Sample.qzw"}) {
        SCOPED_TRACE(std::string(sample) + (Safe ? " opened in safe mode" : " opened"));
        TCircularRoadBegun program;
        ASSERT_TRUE(program.Program.Started);
        TMainForm& form = *program.Program.Main;
        form.show();
        const fs::path copy = program.Program.Root / sample;
        fs::copy_file(SourceRoot() / "samples" / sample, copy);
        // Saved once by the program, the file holds its views.
        form.LoadFile(copy);
        ASSERT_NE(form.Project, nullptr);
        form.Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(form.SaveFile());
        form.CloseFile(false);
        SafeOpenMode = Safe;
        form.LoadFile(copy);
        SafeOpenMode = false;
        ASSERT_NE(form.Project, nullptr);
        EXPECT_EQ(vialtro::testing::RoundTripFaults(*form.Project, program.Program.Root / "Round trip"),
                  std::vector<std::string>{});
        form.CloseFile(false);
    }
}

TEST(RandomEvents, AProjectSavedAndReadBackKeepsWhatItHeld) { OpenSaveAndReadBack(false); }

// Found by the random run (seed 1002 on xcb): Tools > Open File (Safe Mode)
// of a file the program saved opens it with one plan view of defaults and
// left the plan view's terrain settings unread, so that the project saved
// and read back had lost that block. The settings are the user's (Terrain
// Options > Display edits them, and Close asks after such an edit): the safe
// open reads them.
TEST(RandomEvents, ASafelyOpenedProjectSavedAndReadBackKeepsWhatItHeld) { OpenSaveAndReadBack(true); }

// The steps of the other crash seen once: a project closed, the start
// page's example opened, then View > 3D.
TEST(RandomEvents, TheThreeDViewOfTheStartPagesExampleOpenedAfterAnotherProjectWasClosed)
{
    const fs::path samples = SourceRoot() / "samples";
    vialtro::testing::TStartedProgram::TOptions options;
    options.Language = "EN";
    options.Examples = {samples / "Sample_EN.qzw"};
    options.AllResources = true;
    vialtro::testing::TStartedProgram program(options);
    ASSERT_TRUE(program.Started);
    TMainForm& form = *program.Main;
    form.resize(ScreenWidth, ScreenHeight - 40);
    form.show();
    const fs::path other = program.Root / "Sample.qzw";
    fs::copy_file(samples / "Sample.qzw", other);
    form.LoadFile(other);
    ASSERT_NE(form.Project, nullptr);
    form.Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    form.Action("mi_CloseFile")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(form.Project, nullptr);
    TWelcomeScreen* page = WelcomeScreenOf(form);
    ASSERT_TRUE(page && page->Visible());
    ASSERT_FALSE(page->HowToStart->Examples->Files.arThumbnails.empty());
    const welcome::TActiveArea& example = *page->HowToStart->Examples->Files.arThumbnails.front();
    const QPoint at(example.X + example.Width / 2, example.Y + example.Height / 2);
    QTest::mouseMove(page->Control, at);
    QTest::mouseClick(page->Control, Qt::LeftButton, {}, at);
    ASSERT_NE(form.Project, nullptr) << "the click on the example opens it";
    form.Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    ASSERT_NE(form.CurrentWorkspace(), nullptr);
    EXPECT_NE(form.Project->FindOrCreateGrx3d(), nullptr);
    form.CloseFile(false);
}
