// The walk over the running program: started as RunProgram starts it (its
// folders, language, translation table, program-wide values and windows),
// on a screen of 1366 x 768, on the sample of its language, it opens every
// work window, runs every entry of their menus, tool bars and pop-up menus
// (the entries of the table NotRun aside, each with why) and every mouse
// command far enough to show its prompts, and looks at every window, dialog,
// message and tool window that opens: its texts, and whether it and its
// buttons fit the screen and its labels show whole.
//
// In English no text holds a Greek word but the names of the project (roads,
// road sets, terrains, layers, vertices); in Greek the walk finds the same
// windows. Each walk runs in a program of its own, started on a screen of
// that size, which writes what it found into a report the test reads. The
// walk comes in pieces, each a test that ctest runs beside the others; one
// more test checks that the pieces together are the whole walk.
// The road headers come before Qt's, whose "emit" they use as a name.
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/texniko.h"
#include "analysis/swept/swept_path_calc.h"
#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/culverts/texniko_calculator.h"

#include "app/exception_handler.h"
#include "app/hidden_main_form.h"
#include "app/tests/interface_walk.h"
#include "app/tests/round_trip.h"

#include "app/main_form.h"
#include "app/program_body.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "plan/printing.h"
#include "plan/ui/oriz_form.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include "profile/ui/lse_form.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/ui/dia_form.h"
#include "profile/print/lektyp.h"
#include "sections/print/section_print_job.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "ui/message_form.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/workspaces.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;
using namespace vialtro::testing;

namespace {

constexpr int ScreenWidth = 1366, ScreenHeight = 768;

// The one table of the walk's entries: those it does not run, by the name
// of the menu entry or tool button, and why. Every other entry runs.
struct TNotRun {
    const char* Name;
    const char* Why;
};
constexpr TNotRun NotRun[] = {
    {"mi_Exit", "ends the program"},
    {"mi_CloseFile", "closes the project the walk goes on over"},
    {"mi_ReloadFile", "opens the project again, and the work windows the walk holds go"},
    {"mi_NewFileOriz", "a new project in a second main window, whose windows are the same"},
    {"mi_NewFileMhk", "a new project in a second main window, whose windows are the same"},
    {"mi_NewFileDiat", "a new project in a second main window, whose windows are the same"},
    {"mi_CheckVersion", "asks the maker's server over the network"},
    {"mi_SafeOpenFle", "opens a project in a second main window"},
};

// Entries that take away what the entries after them show (every road of
// the plan): they run after all the other entries of their menus.
constexpr const char* RunLast[] = {"mi_DelAllRoads"};

bool RunsLast(const QString& Name)
{
    return std::any_of(std::begin(RunLast), std::end(RunLast), [&Name](const char* n) { return Name == n; });
}

const char* WhyNotRun(const QString& Name)
{
    for (const TNotRun& n : NotRun)
        if (Name == n.Name)
            return n.Why;
    // The recent files open other projects.
    if (Name.startsWith("mi_Recent"))
        return "opens another project";
    return nullptr;
}

fs::path SourceRoot() { return fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path(); }

std::string Identity(const QObject& o)
{
    const std::string cls = o.metaObject()->className();
    return o.objectName().isEmpty() ? cls : cls + " " + o.objectName().toStdString();
}

// ---- the walk, in the program that runs it ----------------------------------------------------

class TWalk {
public:
    TWalk(TMainForm& AForm, const QRect& AArea, std::ostream& AReport) : Form(AForm), Area(AArea), Report(AReport)
    {
        // The windows already shown are the walk's own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                Baseline.insert(w);
        QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
        Timer.start(30);
    }

    void ReadNames() { Names = ProjectNames(*Form.Project); }

    // The texts a person sees, each Greek word reported with where it was.
    void Look(const std::vector<TSeenText>& Texts, const std::string& Where)
    {
        for (const TSeenText& t : Texts) {
            std::string text = t.Text.toStdString();
            for (const std::string& name : Names)
                for (size_t at; (at = text.find(name)) != std::string::npos;)
                    text.erase(at, name.size());
            if (HasGreekWords(QString::fromStdString(text)))
                Line("greek", Where + ": " + t.Where + ": \"" + t.Text.toStdString() + "\"");
        }
    }

    // The texts of every page of the window's tab sets and, when Fits, what
    // of them does not fit, each finding said once; a window a page opens
    // is looked at as it opens.
    void LookAtPages(QWidget& W, const std::string& Where, bool Fits)
    {
        std::set<std::string> found, read;
        const bool polling = Polling;
        Polling = false;
        VisitPages(W, [&] {
            for (const TSeenText& t : SeenTexts(W))
                if (read.insert(t.Where + "\x01" + t.Text.toStdString()).second)
                    Look({t}, Where);
            if (Fits)
                for (const std::string& f : FitFindings(W, Area))
                    found.insert(f);
        });
        Polling = polling;
        for (const std::string& f : found)
            Line("fit", Where + ": " + f);
    }

    // A window that opened while the current entry ran: its texts and fit,
    // then it is closed (a dialog rejected, a menu hidden).
    void Opened(QWidget& W)
    {
        const std::string id = Identity(W);
        Line("window", Entry + "\t" + id);
        QApplication::processEvents();
        const QPointer<QWidget> window(&W);
        LookAtPages(W, Entry + " > " + id, !qobject_cast<QMenu*>(&W) && (W.windowFlags() & Qt::ToolTip) != Qt::ToolTip);
        if (!window)
            return;
        // An entry that opens window after window, however they are
        // answered, ends the walk.
        if (++WindowsThisEntry == 12)
            Line("loop", Entry + " > " + id);
        if (WindowsThisEntry > 40)
            std::_Exit(3);
        if (auto* d = qobject_cast<QDialog*>(&W))
            d->reject();
        else if (auto* m = qobject_cast<QMenu*>(&W))
            m->hide();
        else if ((W.windowFlags() & Qt::ToolTip) != Qt::ToolTip)
            W.close();
    }

    void Poll()
    {
        if (Polling)
            return;
        Polling = true;
        // Windows may go while others are looked at.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows) {
            if (!w || !w->isVisible() || Known.count(w) || Baseline.count(w))
                continue;
            Known.insert(w);
            ++Seen;
            if (MenuChoice && qobject_cast<QMenu*>(w)) {
                // A pop-up menu the walk chooses an entry of.
                auto choice = std::move(MenuChoice);
                MenuChoice = nullptr;
                choice(*static_cast<QMenu*>(w.data()));
                continue;
            }
            Opened(*w);
        }
        // A window that closed is seen again when it opens again.
        const QWidgetList alive = QApplication::topLevelWidgets();
        for (auto it = Known.begin(); it != Known.end();)
            it = alive.contains(*it) && (*it)->isVisible() ? std::next(it) : Known.erase(it);
        Polling = false;
    }

    // Events until no window opens any more: each round serves the event
    // loop until a mark posted behind the events already waiting comes
    // through (a modal window's own loop serves it too), then looks at the
    // windows; three rounds running in which none opened end it.
    void Settle()
    {
        for (int quiet = 0; quiet < 3;) {
            const int before = Seen;
            bool through = false;
            QMetaObject::invokeMethod(&Timer, [&through] { through = true; }, Qt::QueuedConnection);
            while (!through)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            Poll();
            quiet = Seen == before ? quiet + 1 : 0;
        }
    }

    // The tool windows (dockable forms) shown now.
    std::set<QWidget*> ToolWindows() const
    {
        std::set<QWidget*> shown;
        for (QWidget* w : Form.findChildren<QWidget*>())
            if (w->inherits("vialtro::TDockableFormBase") && w->isVisible())
                shown.insert(w);
        return shown;
    }

    void LookAtWorkWindow(TCommonForm* Work, const std::string& Where)
    {
        if (!Work)
            return;
        std::vector<TSeenText> texts;
        for (size_t i = 0; i < 4; ++i)
            texts.push_back({"status panel " + std::to_string(i), QString::fromStdString(Work->CurrentMsgArray()[i].s)});
        Look(texts, Where);
        for (size_t i = 0; i < texts.size(); ++i)
            if (!texts[i].Text.isEmpty())
                Line(i == 0 ? "coordinates" : "status", Where + "\t" + texts[i].Text.toStdString());
    }

    // The steps of every history of the project, to see whether an entry
    // changed it.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        if (Form.Project)
            for (TUndo* u : Form.Project->Histories())
                if (u) {
                    const std::vector<std::string> captions = u->UndoCaptions();
                    steps.push_back(std::to_string(u->ActPos()) + (captions.empty() ? "" : " " + captions.front()));
                }
        return steps;
    }

    // The main window shows the current work window's own menus beside its
    // own; an entry that leaves them out is reported once.
    void CheckMenus(const std::string& Path)
    {
        TCommonForm* work = Form.CurrentWorkspace();
        QMenuBar* own = work ? work->GetFormMenu() : nullptr;
        if (MenusLost || !own || own->actions().isEmpty())
            return;
        const QList<QAction*> shown = Form.ShownMenu()->actions();
        for (QAction* a : own->actions())
            if (std::find(shown.begin(), shown.end(), a) != shown.end() ||
                std::any_of(shown.begin(), shown.end(), [a](QAction* b) {
                    return a->menu() && b->menu() && a->menu()->objectName() == b->menu()->objectName();
                }))
                return;
        MenusLost = true;
        Line("menu", Path + ": the menu bar lacks the menus of " + Identity(*work));
    }
    bool MenusLost = false;

    // Runs one entry: what it opens is looked at and closed; a mouse command
    // it starts gets one click in the middle of its view (for its next
    // prompt) and is then ended; a checkable entry is run twice, so that it
    // leaves its option as it found it.
    void Run(QAction& A, const std::string& Path)
    {
        Entry = Path;
        WindowsThisEntry = 0;
        Line("entry", Path + "\t" + A.text().toStdString());
        TCommonForm* work = Form.CurrentWorkspace();
        TCommonForm* const walked = work;
        const std::set<QWidget*> tools = ToolWindows();
        // Running the entry may build the menus anew and free it.
        QPointer<QAction> action(&A);
        const bool checkable = A.isCheckable(), checked = A.isChecked();
        // The work window's status texts are the entry's own: what an entry
        // before it left there is cleared.
        if (work)
            work->ClearMsg(-1);
        const std::vector<std::string> stepsBefore = Steps();
        const bool modifiedBefore = Form.Project && Form.Project->Modified();
        // What escapes the entry ends where the program's event loop puts
        // it: in its last-resort box.
        try {
            A.trigger();
            Settle();
        } catch (...) {
            HandleApplicationException(std::current_exception());
            Settle();
        }
        work = Form.CurrentWorkspace();
        // What else a user sees the entry do: another work window in front,
        // its own button or tick turned, the project changed (a step in the
        // undo list, the title's mark of a change).
        if (work != walked && work)
            Line("shows", Path + "\t" + Identity(*work));
        if (checkable && action && action->isChecked() != checked)
            Line("turned", Path + "\t" + (action->isChecked() ? "on" : "off"));
        if (const std::vector<std::string> steps = Steps(); steps != stepsBefore) {
            std::string step;
            for (const std::string& s : steps)
                if (std::find(stepsBefore.begin(), stepsBefore.end(), s) == stepsBefore.end())
                    step = s.substr(s.find(' ') == std::string::npos ? s.size() : s.find(' ') + 1);
            Line("changed", Path + "\t" + (step.empty() ? "a step undone or redone" : "step " + step));
        } else if (!modifiedBefore && Form.Project && Form.Project->Modified())
            Line("changed", Path + "\tthe project marked changed");
        LookAtWorkWindow(work, Path);
        if (work && work->MouseFunc() != 0 && work->PolyraControl) {
            QWidget& view = *work->PolyraControl;
            const QPoint middle(view.width() / 2, view.height() / 2);
            for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, middle, view.mapToGlobal(middle), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&view, &e);
                Settle();
            }
            LookAtWorkWindow(Form.CurrentWorkspace(), Path + " (after a click)");
        }
        for (QWidget* t : ToolWindows())
            if (!tools.count(t)) {
                Line("window", Path + "\t" + Identity(*t));
                LookAtPages(*t, Path + " > " + Identity(*t), true);
            }
        if (TCommonForm* w = Form.CurrentWorkspace())
            w->CancelCommandAndSelection();
        CheckMenus(Path);
        if (checkable && action) {
            Entry = Path + " (again)";
            action->trigger();
            Settle();
        }
        Settle();
        // An entry that showed another work window (the View menu's) hands
        // the walk back to the one whose menus it walks.
        if (walked && Form.CurrentWorkspace() != walked && !Shower.empty())
            if (QAction* show = Form.Action(Shower.c_str())) {
                show->trigger();
                Settle();
            }
    }
    // The entry that shows the work window walked now.
    std::string Shower;

    // An entry by the way to it: at each level the name of the action, or
    // its place among the level's actions when it has none.
    struct TStep {
        QString Name;
        int Index;
    };
    using TWay = std::vector<TStep>;

    static QAction* Find(const QList<QAction*>& Actions, const TStep& Step)
    {
        if (!Step.Name.isEmpty()) {
            for (QAction* a : Actions)
                if (a->objectName() == Step.Name)
                    return a;
            return nullptr;
        }
        return Step.Index < Actions.size() ? Actions[Step.Index] : nullptr;
    }

    // The entry at the end of the way from the actions, each sub-menu on
    // the way opened first so that it fills itself; nullptr when it is gone.
    static QAction* Resolve(QList<QAction*> Actions, const TWay& Way)
    {
        QAction* a = nullptr;
        for (size_t k = 0; k < Way.size(); ++k) {
            a = Find(Actions, Way[k]);
            if (!a)
                return nullptr;
            if (k + 1 < Way.size()) {
                QMenu* m = a->menu();
                if (!m)
                    return nullptr;
                emit m->aboutToShow();
                Actions = m->actions();
            }
        }
        return a;
    }

    // Whether a user reaches the entry at the end of the way: every menu on
    // the way, and the entry, shown and enabled (a greyed sub-menu does not
    // open).
    static bool Reachable(QList<QAction*> Actions, const TWay& Way)
    {
        for (size_t k = 0; k < Way.size(); ++k) {
            QAction* a = Find(Actions, Way[k]);
            if (!a || !a->isVisible() || !a->isEnabled())
                return false;
            if (k + 1 < Way.size()) {
                if (!a->menu())
                    return false;
                Actions = a->menu()->actions();
            }
        }
        return true;
    }
    // With it, an entry under a greyed menu counts as greyed itself.
    bool ReachableOnly = false;

    // The ways to every leaf entry of the actions, the menus' texts looked
    // at on the way.
    void Ways(const QList<QAction*>& Actions, const TWay& Prefix, const std::string& Path, std::vector<TWay>& Out)
    {
        for (int i = 0; i < Actions.size(); ++i) {
            QAction* a = Actions[i];
            if (!a || a->isSeparator())
                continue;
            TWay way = Prefix;
            way.push_back({a->objectName(), i});
            const std::string path = Path + "/" + (a->objectName().isEmpty() ? std::to_string(i) : a->objectName().toStdString());
            if (QMenu* m = a->menu()) {
                emit m->aboutToShow();
                if (!Quiet) {
                    std::vector<TSeenText> texts;
                    ActionTexts(m->actions(), path, texts);
                    Look(texts, path);
                }
                Ways(m->actions(), way, path, Out);
                continue;
            }
            Out.push_back(way);
        }
    }

    static std::string PathOf(const TWay& Way)
    {
        std::string path;
        for (const TStep& s : Way)
            path += "/" + (s.Name.isEmpty() ? std::to_string(s.Index) : s.Name.toStdString());
        return path;
    }

    // The window an action belongs to (the main window for its own menus),
    // so that an entry of the main window runs once, in the first work
    // window.
    static std::string OwnerOf(const QAction& A)
    {
        for (const QObject* o = A.parent(); o; o = o->parent())
            if (qobject_cast<const TMainForm*>(o) || o->inherits("vialtro::TCommonForm"))
                return o->metaObject()->className();
        return "?";
    }

    // Every entry of the actions that Roots gives (the menu bar, a tool
    // bar), each found again by its way before it runs: running one may
    // build the menus anew.
    // The entries fall into Parts in slices of their order, each entry
    // listed as a way of its part; those of a part that Runs refuses are
    // only counted as done, for a walk whose part that is not. The menus'
    // texts are looked at with the first part.
    void RunAll(const std::function<QList<QAction*>()>& Roots, const std::string& Path, std::set<std::string>& Done,
                const std::vector<std::string>& Parts, const std::function<bool(const std::string&)>& Runs)
    {
        std::vector<TWay> ways;
        Quiet = !Runs(Parts.front());
        Ways(Roots(), {}, Path, ways);
        Quiet = false;
        std::stable_partition(ways.begin(), ways.end(), [](const TWay& w) { return !RunsLast(w.back().Name); });
        Line("entries", Path + "\t" + std::to_string(ways.size()));
        for (size_t i = 0; i < ways.size(); ++i) {
            const TWay& way = ways[i];
            const std::string& part = Parts[i * Parts.size() / ways.size()];
            const bool runThem = Runs(part);
            QAction* a = Resolve(Roots(), way);
            const std::string path = Path + PathOf(way);
            if (!a)
                continue;
            const std::string key = OwnerOf(*a) + PathOf(way);
            if (a->objectName().isEmpty() ? Done.count(path) : Done.count(key))
                continue;
            Done.insert(a->objectName().isEmpty() ? path : key);
            Line("way", part + "\t" + path);
            if (!runThem)
                continue;
            if (!a->isVisible() || !a->isEnabled() || (ReachableOnly && !Reachable(Roots(), way))) {
                Line("not shown", path + (a->isVisible() ? "\tdisabled" : "\thidden"));
                continue;
            }
            if (const char* why = WhyNotRun(a->objectName())) {
                Line("not run", path + "\t" + why);
                continue;
            }
            Run(*a, path);
        }
    }

    // The pointer's press and release with a button at a point of the view.
    static void Click(QWidget& View, QPoint At, Qt::MouseButton Button)
    {
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, At, View.mapToGlobal(At), type == QEvent::MouseMove ? Qt::NoButton : Button,
                          type == QEvent::MouseButtonPress ? Button : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&View, &e);
        }
    }

    // The leaf entries of a menu, depth first.
    static void Leaves(QMenu& Menu, std::vector<QAction*>& Out)
    {
        for (QAction* a : Menu.actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (QMenu* m = a->menu())
                Leaves(*m, Out);
            else
                Out.push_back(a);
        }
    }

    // The pop-up menu of a work window over a point of its world, as the
    // user opens it: a click on the point (which selects what lies there),
    // then the right button. Its entries are looked at, then each is chosen
    // in a menu opened the same way again.
    // With Pick, the object under the point whose "select object" entry
    // holds Pick is chosen first, as the user does where objects lie on
    // one another.
    void PopupAt(TCommonForm& Work, double Wx, double Wy, const std::string& Label, double Span = 120,
                 const QString& Pick = QString())
    {
        TGrx* grx = Work.Grx();
        if (!grx || !Work.PolyraControl)
            return;
        QWidget& view = *Work.PolyraControl;
        // The view centred on the point, Span world units across, as the
        // user zooms in on what he points at.
        grx->MoveWorldAbsolute(Wx, Wy);
        for (int i = 0; i < 3 && view.width() > 0; ++i) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            grx->PixelToWorld(0, 0, x0, y0);
            grx->PixelToWorld(view.width(), 0, x1, y1);
            const double across = std::hypot(x1 - x0, y1 - y0);
            if (across > 0 && std::isfinite(across))
                grx->ZoomWorld(across / Span);
            grx->MoveWorldAbsolute(Wx, Wy);
        }
        view.repaint();
        Settle();
        double px = 0, py = 0;
        grx->WorldToPixel(Wx, Wy, px, py);
        const QPoint at(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
        const std::string where = Identity(Work) + " pop-up over " + Label;
        if (!view.rect().contains(at)) {
            Line("loop", where + ": the point " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
                             " lies outside the view of " + std::to_string(view.width()) + "x" +
                             std::to_string(view.height()));
            return;
        }
        std::vector<std::string> entries;
        const auto open = [&](std::function<void(QMenu&)> Choice) {
            Work.CancelCommandAndSelection();
            Click(view, at, Qt::LeftButton);
            Settle();
            Work.CancelCommandAndSelection();
            Click(view, at, Qt::LeftButton);
            Settle();
            if (!Pick.isEmpty()) {
                MenuChoice = [&](QMenu& Menu) {
                    std::vector<QAction*> leaves;
                    Leaves(Menu, leaves);
                    QAction* chosen = nullptr;
                    for (QAction* a : leaves)
                        if (a->property("vialtroTag").toInt() >= 1000 && a->text().contains(Pick))
                            chosen = a;
                    Menu.hide();
                    if (chosen)
                        chosen->trigger();
                };
                Click(view, at, Qt::RightButton);
                Settle();
            }
            MenuChoice = std::move(Choice);
            Click(view, at, Qt::RightButton);
            Settle();
            MenuChoice = nullptr;
        };
        open([&](QMenu& Menu) {
            if (!CountOnly) {
                std::vector<TSeenText> texts;
                ActionTexts(Menu.actions(), where, texts);
                Look(texts, where);
            }
            std::vector<QAction*> leaves;
            Leaves(Menu, leaves);
            for (QAction* a : leaves) {
                entries.push_back(a->property("vialtroTag").toString().toStdString());
                if (!CountOnly)
                    Line("pop-up entry", where + "\t" + entries.back() + "\t" + a->text().toStdString());
            }
            Menu.hide();
        });
        // The tool windows shown (the properties panel among them) over the
        // object the click selected.
        if (!CountOnly)
            for (QWidget* t : ToolWindows())
                LookAtPages(*t, where + " > " + Identity(*t), true);
        for (size_t k = 0; k < entries.size(); ++k) {
            const std::string path = where + "/" + entries[k];
            if (entries[k].empty() || std::stoi(entries[k]) >= 1000) {
                // The entries that select one of the objects under the point.
                continue;
            }
            // An entry of the window's pop-up runs over the first object
            // that offers it.
            if (!PopupDone.insert(Identity(Work) + "/" + entries[k]).second)
                continue;
            Line("way", Part + "\t" + path);
            if (CountOnly)
                continue;
            Entry = path;
            WindowsThisEntry = 0;
            Line("entry", path);
            const std::set<QWidget*> tools = ToolWindows();
            open([&](QMenu& Menu) {
                std::vector<QAction*> leaves;
                Leaves(Menu, leaves);
                QAction* chosen = nullptr;
                for (QAction* a : leaves)
                    if (a->property("vialtroTag").toString().toStdString() == entries[k])
                        chosen = a;
                if (chosen)
                    chosen->trigger();
                Menu.hide();
            });
            LookAtWorkWindow(Form.CurrentWorkspace(), path);
            for (QWidget* t : ToolWindows())
                if (!tools.count(t)) {
                    Line("window", path + "\t" + Identity(*t));
                    LookAtPages(*t, path + " > " + Identity(*t), true);
                }
            if (TCommonForm* w = Form.CurrentWorkspace())
                w->CancelCommandAndSelection();
            Settle();
            // An entry may take the walk to another work window.
            if (Form.CurrentWorkspace() != &Work)
                return;
        }
    }

    void Line(const std::string& Kind, const std::string& Text)
    {
        Report << Kind << "\t" << Text << "\n";
        Report.flush();
    }

    TMainForm& Form;
    QRect Area;
    std::ostream& Report;
    std::vector<std::string> Names;
    std::set<QWidget*> Known, Baseline;
    std::set<std::string> PopupDone;
    // The menus' texts are not looked at while the ways are only counted.
    bool Quiet = false;
    // The pop-up menus' entries are only counted as done, as the part of
    // the walk (Part) that they belong to is not walked here.
    bool CountOnly = false;
    std::string Part;
    std::function<void(QMenu&)> MenuChoice;
    std::string Entry = "start";
    int WindowsThisEntry = 0;
    int Seen = 0;
    bool Polling = false;
    QTimer Timer;
};

// The program's installation for the walk: a development installation of
// its own with the build's resources and documentation, its settings in the
// language of the walk.
struct TWalkInstallation {
    fs::path Root;
    explicit TWalkInstallation(const std::string& Language)
    {
        std::string pattern = (fs::path(VIALTRO_BINARY_DIR) / "walk-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        fs::create_directories(Root / "Development");
        const fs::path bin = fs::path(VIALTRO_BINARY_DIR) / "bin";
        // The resources and documentation the build made, read only.
        fs::create_directories(Root / "Resources");
        for (const auto& e : fs::directory_iterator(bin / "Resources"))
            fs::copy(e.path(), Root / "Resources" / e.path().filename(), fs::copy_options::recursive);
        if (fs::exists(bin / "Documentation"))
            fs::copy(bin / "Documentation", Root / "Documentation", fs::copy_options::recursive);
        std::ofstream(Root / "Vialtro.ini", std::ios::binary)
            << "[Interface Settings]\r\nLanguage=" << Language << "\r\n"
            << "[Startup Settings]\r\nAutomatic Version Check=0\r\nVersion Check Server=http://127.0.0.1:9\r\n";
    }
    ~TWalkInstallation() { fs::remove_all(Root); }
};

// The outputs of the sample with print headings and names the program
// makes: the plan's print pages and the first road set's profile and
// cross sections in PDF and DXF, read back by the tools users use (the
// texts and layer names of the DXF by ezdxf, the text of the PDF by
// pdftotext), each text into the report.
void WriteOutputs(TProject& Project, TGrx* PlanView, const fs::path& Folder, std::ostream& Report)
{
    const int32_t id = Project.Manager->RoadSets[0]->Id;
    std::vector<fs::path> files;
    if (TPrinting* printing = ProjectPrinting(Project); printing && PlanView) {
        printing->PrintPdf(Folder / "plan.pdf", PlanView, false);
        printing->FreeWorld();
        files.push_back(Folder / "plan.pdf");
    }
    if (auto* lse = dynamic_cast<TLse*>(Project.LseByRoadSetId(id)))
        if (auto* job = dynamic_cast<TLEktyp*>(lse->PrintJob.get()); job && job->CreatePrintPages(false)) {
            job->DxfOut((Folder / "profile.dxf").string(), TAcadVersion::AutoCadv2000);
            job->PrintPDF((Folder / "profile.pdf").string(), false, nullptr, -1, -1);
            files.push_back(Folder / "profile.dxf");
            files.push_back(Folder / "profile.pdf");
        }
    if (auto* sec = dynamic_cast<TSecProjectModel*>(Project.SecByRoadSetId(id, false)); sec && sec->Printing) {
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
            sec->SecIndex[i]->Checked = i < 6;
        if (sec->Printing->CreatePages(true, sec->Printing->Layout.PaperW, sec->Printing->Layout.PaperH) == TLayoutResult::Laid)
            sec->Printing->DxfOut(Folder / "sections.dxf", TAcadVersion::AutoCadv2000, -1, -1);
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
            sec->SecIndex[i]->Checked = i < 6;
        if (sec->Printing->CreatePages(false, sec->Printing->Layout.PaperW, sec->Printing->Layout.PaperH) == TLayoutResult::Laid)
            sec->Printing->PrintPdf(Folder / "sections.pdf", false, -1, -1);
        files.push_back(Folder / "sections.dxf");
        files.push_back(Folder / "sections.pdf");
    }
    // The system's python, which has ezdxf, before one a user's path puts
    // first.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const fs::path script = Folder / "texts.py";
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "for l in doc.layers: print(l.dxf.name)\n"
                             "for layout in [doc.modelspace()] + [b for b in doc.blocks]:\n"
                             "    for e in layout:\n"
                             "        t = e.dxftype()\n"
                             "        if t == 'MTEXT': print(e.plain_text())\n"
                             "        elif t in ('TEXT', 'ATTRIB', 'ATTDEF'): print(e.dxf.text)\n";
    for (const fs::path& file : files) {
        if (!fs::exists(file)) {
            Report << "output missing\t" << file.filename().string() << "\n";
            continue;
        }
        const fs::path texts = Folder / (file.filename().string() + ".txt");
        const std::string command = file.extension() == ".dxf"
                                        ? python + " '" + script.string() + "' '" + file.string() + "'"
                                        : "pdftotext -enc UTF-8 '" + file.string() + "' -";
        const int status = std::system((command + " >'" + texts.string() + "' 2>&1").c_str());
        Report << "output\t" << file.filename().string() << "\tread back " << (status == 0 ? "" : "FAILED") << "\n";
        std::ifstream in(texts, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                Report << "output text\t" << file.filename().string() << "\t" << line << "\n";
    }
}

// Every entry of the tool bars of the current work window and of the main
// window, by the bars' names (see TWalk::RunAll).
void RunToolBars(TWalk& Walk, TMainForm& Form, const std::string& Where, std::set<std::string>& Done,
                 const std::vector<std::string>& Parts, const std::function<bool(const std::string&)>& Runs)
{
    std::vector<std::pair<QPointer<QWidget>, QString>> bars;
    if (TCommonForm* work = Form.CurrentWorkspace())
        for (QToolBar* bar : work->findChildren<QToolBar*>())
            if (bar->isVisible())
                bars.emplace_back(work, bar->objectName());
    for (QToolBar* bar : Form.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isVisible())
            bars.emplace_back(&Form, bar->objectName());
    for (const auto& [owner, name] : bars)
        Walk.RunAll(
            [owner, name] {
                QToolBar* bar = owner ? owner->findChild<QToolBar*>(name) : nullptr;
                return bar ? bar->actions() : QList<QAction*>{};
            },
            Where + "/" + name.toStdString(), Done, Parts, Runs);
}

// The work windows the walk takes in turn, by the entry that shows each,
// with the names of their two parts: the pop-up menus and the menus of the
// menu bar, then the tool bars.
// A long part comes in slices of its entries (or of its pop-up menus), in
// their order, each a part of its own ("plan menus 2 of 5").
struct TWorkWindowParts {
    const char* Shower;
    const char* Menus;
    int MenuSlices;
    const char* Bars;
    int BarSlices;
};
constexpr TWorkWindowParts WorkWindows[] = {
    {"mi_ShowOriz", "plan menus", 5, "plan tool bars", 1},
    {"tlbLse", "profile menus", 1, "profile tool bars", 1},
    {"tlbSec", "sections menus", 1, "sections tool bars", 1},
    {"mi_Show3d", "3D menus", 1, "3D tool bars", 1},
};
// The plan's pop-up menus over its objects, in slices of the objects.
constexpr int PlanPopupObjects = 8;
constexpr int PlanPopupSlices = 3;
constexpr const char* Outputs = "outputs";

std::vector<std::string> Slices(const std::string& Part, int Count)
{
    if (Count == 1)
        return {Part};
    std::vector<std::string> slices;
    for (int k = 1; k <= Count; ++k)
        slices.push_back(Part + " " + std::to_string(k) + " of " + std::to_string(Count));
    return slices;
}

// Every part of the walk in the order it takes them.
std::vector<std::string> WalkParts()
{
    std::vector<std::string> parts = Slices("plan pop-ups", PlanPopupSlices);
    for (const TWorkWindowParts& w : WorkWindows)
        for (const auto& slices : {Slices(w.Menus, w.MenuSlices), Slices(w.Bars, w.BarSlices)})
            parts.insert(parts.end(), slices.begin(), slices.end());
    parts.emplace_back(Outputs);
    return parts;
}

// The walk in this program, into the report: the parts in Parts are walked;
// the entries of the others that come before them are only counted as done,
// so that an entry of the main window runs in the part where the whole walk
// meets it first. Each entry is reported as a way of its part, and each part
// with the seconds it took.
void WalkHere(const std::string& Language, const fs::path& ReportFile, const std::set<std::string>& Parts)
{
    const std::vector<std::string> order = WalkParts();
    const auto runs = [&Parts](const std::string& Part) { return Parts.count(Part) > 0; };
    // Whether a part at Part or after it is walked.
    // With no parts to walk, every part is counted: the list of the walk.
    const auto ahead = [&](const std::string& Part) {
        return Parts.empty() || std::any_of(std::find(order.begin(), order.end(), Part), order.end(), runs);
    };
    auto started = std::chrono::steady_clock::now();
    std::ofstream report(ReportFile, std::ios::binary);
    const auto ended = [&](const std::string& Part) {
        const auto now = std::chrono::steady_clock::now();
        report << "part\t" << Part << "\t" << (runs(Part) ? "walked" : "counted") << "\t"
               << std::chrono::duration_cast<std::chrono::seconds>(now - started).count() << "\n";
        report.flush();
        started = now;
    };
    TWalkInstallation installation(Language);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));
    TFolderSources sources;
    sources.ExecutablePath = installation.Root / "vialtro";
    QScreen* screen = QGuiApplication::primaryScreen();
    SetMessageBoxHandler(ShowMessageDialog);
    ASSERT_TRUE(StartProgramServices({screen->size().width(), screen->size().height()}, sources));
    // Nothing leaves the program: folders and addresses are only noted.
    SetOpenHandler([&report](const std::string& target) {
        report << "open\t" << target << "\n";
        return true;
    });
    report << "first menu\t" << TranslateText("Αρχείο") << "\n";
    {
        std::unique_ptr<THiddenMainForm> hidden;
        TMainForm& form = *CreateProgramWindows(hidden);
        form.resize(ScreenWidth, ScreenHeight - 40);
        form.show();
        const fs::path sample = installation.Root / "Sample.qzw";
        fs::copy_file(SourceRoot() / "samples" / (Language == "EL" ? "Sample.qzw" : "Sample_EN.qzw"), sample);
        ASSERT_TRUE(form.DoLoadFile(sample));
        form.InitializeProject();
        form.Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();

        // The objects the sample lacks, for their pop-up menus and windows:
        // a culvert on the main road and the main road's swept paths.
        auto& plan = dynamic_cast<THoriz&>(*form.Project->Horiz);
        TRoad* main = plan.RoadByRoadSetID(form.Project->Manager->RoadSets[0]->Id);
        ASSERT_NE(main, nullptr);
        auto* culvert = dynamic_cast<TOrzTexnikoItem*>(main->NewTexniko());
        ASSERT_NE(culvert, nullptr);
        culvert->Calculator().SetKmPos(650);
        auto* swept = dynamic_cast<TSweptPathCalc*>(main->SweptPath.get());
        ASSERT_NE(swept, nullptr);
        swept->CreateSweptPath(0);
        form.Project->Change();

        TWalk walk(form, screen->availableGeometry(), report);
        walk.ReadNames();
        std::set<std::string> done;

        // The plan's pop-up menus over its kinds of objects, each in the
        // slice of its place; those of the slices not walked only counted.
        const std::vector<std::string> popupSlices = Slices("plan pop-ups", PlanPopupSlices);
        const bool anyPopups = std::any_of(popupSlices.begin(), popupSlices.end(), runs);
        if (auto* orizForm = dynamic_cast<TOrizForm*>(form.CurrentWorkspace()); orizForm && (anyPopups || Parts.empty())) {
            int object = 0;
            const auto popupAt = [&](double Wx, double Wy, const std::string& Label, double Span = 120,
                                     const QString& Pick = QString()) {
                walk.Part = popupSlices[size_t(object++ * PlanPopupSlices / PlanPopupObjects)];
                walk.CountOnly = !runs(walk.Part);
                // The objects after the last slice walked need not be counted.
                if (!walk.CountOnly || ahead(walk.Part))
                    walk.PopupAt(*orizForm, Wx, Wy, Label, Span, Pick);
                walk.CountOnly = false;
                // The last object of its slice.
                if (object == PlanPopupObjects ||
                    (object - 1) * PlanPopupSlices / PlanPopupObjects != object * PlanPopupSlices / PlanPopupObjects)
                    ended(walk.Part);
            };
            TRealPoint p;
            const double straight = (main->iPI(1)->KKiloPos + main->iPI(2)->KKiloPos) / 2;
            main->DistFromAxisByXth(0, straight, p);
            popupAt(p.xi, p.yi, "the main road's axis");
            popupAt(main->iPI(2)->X, main->iPI(2)->Y, "a vertex");
            const auto c = culvert->Data().fState.fCenter;
            popupAt(c.X, c.Y, "the culvert", 120, QString::fromStdString(culvert->ObjectName(false, TFloatData{})));
            main->DistFromAxisByXth(302, straight, p);
            popupAt(p.xi, p.yi, "the swept path's outer envelope");
            popupAt(477430.0, 4205560.0, "the roundabout circle of the drawing");
            popupAt(477440.0, 4205520.0, "the drawing's area");
            popupAt(479500.0, 4205200.0, "the terrain");
            // The middle of the first quarter's handle.
            double hx = 0, hy = 0;
            if (TIntersection* x = plan.iIntersection(0))
                for (int j = 1; j <= 4; ++j) {
                    hx += x->GetHandlePoints(1, j).xi / 4;
                    hy += x->GetHandlePoints(1, j).yi / 4;
                }
            EXPECT_NE(plan.iIntersection(0), nullptr) << "the sample has no intersection";
            popupAt(hx, hy, "the intersection's handle");
            EXPECT_EQ(object, PlanPopupObjects);
            form.Action("mi_ShowOriz")->trigger();
            walk.Settle();
        }
        // The work windows in turn, each with its menus and tool bars.
        for (const TWorkWindowParts& part : WorkWindows) {
            const std::vector<std::string> menuSlices = Slices(part.Menus, part.MenuSlices),
                                           barSlices = Slices(part.Bars, part.BarSlices);
            if (!ahead(menuSlices.front()))
                break;
            const char* show = part.Shower;
            if (QAction* a = form.Action(show)) {
                walk.Entry = show;
                a->trigger();
                walk.Settle();
            }
            TCommonForm* work = form.CurrentWorkspace();
            const std::string where = work ? Identity(*work) : show;
            walk.Shower = show;
            walk.Line("work window", where);
            // The profile's pop-up menus over its grade line and ground, the
            // sections' over the section's lines, with the first slice of
            // the menus.
            const bool popups = runs(menuSlices.front());
            walk.Part = menuSlices.front();
            if (auto* profile = dynamic_cast<TLseForm*>(work); profile && profile->Lse && popups) {
                if (TPolyLine* grade = profile->Lse->Tex(); grade && grade->PIList.Count() > 2) {
                    walk.PopupAt(*profile, grade->PIList[1]->x, grade->PIList[1]->y, "a vertex of the grade line", 400);
                    const double x = (grade->PIList[1]->x + grade->PIList[2]->x) / 2;
                    double y = 0;
                    grade->Curve.YatX(x, y);
                    walk.PopupAt(*profile, x, y, "the grade line", 400);
                }
                form.Action("tlbLse")->trigger();
                walk.Settle();
            }
            if (auto* sections = dynamic_cast<TDiaForm*>(work); popups && sections && sections->Sec && sections->Sec->Diatomh) {
                TDiatomh& d = *sections->Sec->Diatomh;
                for (auto [line, label] : {std::pair{d.Fys(), "the ground line"}, {d.Tex(), "the design line"}})
                    if (line && line->Count() > 1) {
                        const TSecPoint& a = line->Point(line->Count() / 2 - 1);
                        const TSecPoint& b = line->Point(line->Count() / 2);
                        walk.PopupAt(*sections, (a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2, label, 40);
                    }
                form.Action("tlbSec")->trigger();
                walk.Settle();
            }
            if (popups)
                walk.Look(SeenTexts(form), where);
            walk.RunAll([&form] { return form.ShownMenu()->actions(); }, where, done, menuSlices, runs);
            for (const std::string& slice : menuSlices)
                ended(slice);
            if (!ahead(barSlices.front()))
                break;
            RunToolBars(walk, form, where, done, barSlices, runs);
            for (const std::string& slice : barSlices)
                ended(slice);
        }
        walk.Timer.stop();
        for (const std::string& name : walk.Names)
            report << "name\t" << name << "\n";
        if (runs(Outputs)) {
            const fs::path outputs = installation.Root / "Outputs";
            fs::create_directories(outputs);
            form.Action("mi_ShowOriz")->trigger();
            QApplication::processEvents();
            WriteOutputs(*form.Project, form.CurrentWorkspace() ? form.CurrentWorkspace()->Grx() : nullptr, outputs, report);
        }
        if (ahead(Outputs))
            ended(Outputs);
        // What the walk left (the culvert and the swept paths among it) is
        // saved and read back, as after every window test.
        CloseMainWindowsAfterRoundTrip(installation.Root / "Round trip");
    }
    StopProgramServices();
}

// The part of the walk over a new project, which a test of its own walks.
constexpr const char* NewProjectPart = "new project";

// The walk over a new, empty project (File > New Project, Ctrl+N): every
// entry of the menus and tool bars of each work window the project has, as
// in WalkHere, each message the program shows reported with the entry that
// showed it, and the last-resort box of a fault that escaped besides.
void WalkNewProject(const std::string& Language, const fs::path& ReportFile)
{
    std::ofstream report(ReportFile, std::ios::binary);
    TWalkInstallation installation(Language);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));
    TFolderSources sources;
    sources.ExecutablePath = installation.Root / "vialtro";
    QScreen* screen = QGuiApplication::primaryScreen();
    const TWalk* walking = nullptr;
    std::string lastResort;
    SetMessageBoxHandler([&](const TMessageRequest& Request) {
        std::string text = Request.Text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        const std::string entry = walking ? walking->Entry : "start";
        report << "message\t" << entry << "\t" << text << "\n";
        if (!lastResort.empty() && Request.Text.find(lastResort) != std::string::npos)
            report << "last resort\t" << entry << "\t" << text << "\n";
        report.flush();
        return ShowMessageDialog(Request);
    });
    ASSERT_TRUE(StartProgramServices({screen->size().width(), screen->size().height()}, sources));
    lastResort = TranslateText(
        "Παρουσιάστηκε ένα πρόβλημα. Προτείνεται να κάνετε \"Αποθήκευση ως\" και να επανακινήσετε το πρόγραμμα.");
    // A folder, page or file the entry hands to the desktop to open.
    SetOpenHandler([&report, &walking](const std::string& target) {
        report << "open\t" << (walking ? walking->Entry : "start") << "\t" << target << "\n";
        return true;
    });
    report << "first menu\t" << TranslateText("Αρχείο") << "\n";
    {
        std::unique_ptr<THiddenMainForm> hidden;
        TMainForm& form = *CreateProgramWindows(hidden);
        form.resize(ScreenWidth, ScreenHeight - 40);
        form.show();
        TWalk walk(form, screen->availableGeometry(), report);
        walk.ReachableOnly = true;
        walking = &walk;
        walk.Entry = "mi_NewFileOriz";
        form.Action("mi_NewFileOriz")->trigger();
        walk.Settle();
        ASSERT_NE(form.Project, nullptr) << "File > New Project made no project";
        walk.ReadNames();
        std::set<std::string> done;
        const auto runs = [](const std::string&) { return true; };
        for (const TWorkWindowParts& part : WorkWindows) {
            QAction* show = form.Action(part.Shower);
            if (!show || !show->isEnabled() || !show->isVisible()) {
                walk.Line("no work window", part.Shower);
                continue;
            }
            walk.Entry = part.Shower;
            show->trigger();
            walk.Settle();
            TCommonForm* work = form.CurrentWorkspace();
            const std::string where = work ? Identity(*work) : part.Shower;
            walk.Shower = part.Shower;
            walk.Line("work window", where);
            walk.RunAll([&form] { return form.ShownMenu()->actions(); }, where, done, {NewProjectPart}, runs);
            RunToolBars(walk, form, where, done, {NewProjectPart}, runs);
        }
        walk.Timer.stop();
        walking = nullptr;
        while (!MainFormList.empty())
            delete MainFormList.back();
    }
    StopProgramServices();
}

struct TReport {
    std::map<std::string, std::vector<std::string>> Lines;
    std::set<std::string> Windows;  // work window, entry \t window
    explicit TReport(const fs::path& File)
    {
        std::ifstream in(File, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            const std::string kind = line.substr(0, tab), rest = tab == std::string::npos ? "" : line.substr(tab + 1);
            Lines[kind].push_back(rest);
            // A window by the entry that opened it, named without the
            // way to it: a tool bar's entries wrap onto another bar where
            // the captions' lengths differ.
            if (kind == "window") {
                const size_t tab2 = rest.find('\t');
                const std::string entry = rest.substr(0, tab2);
                const size_t slash = entry.rfind('/');
                const std::string work = entry.substr(0, entry.find('/'));
                Windows.insert(work + " " + (slash == std::string::npos ? entry : entry.substr(slash + 1)) +
                               (tab2 == std::string::npos ? "" : rest.substr(tab2)));
            }
        }
    }
    bool Has(const std::string& Kind, const std::string& Part) const
    {
        const auto it = Lines.find(Kind);
        return it != Lines.end() &&
               std::any_of(it->second.begin(), it->second.end(), [&](const std::string& l) { return l.find(Part) != std::string::npos; });
    }
};

// The walk of Parts in a program of its own on a screen of 1366 x 768: this
// test's program run again with only this test, which then walks.
fs::path Walk(const std::string& Language, const std::set<std::string>& Parts, QTemporaryDir& Folder)
{
    const QString config = WriteScreenConfig(Folder.path(), ScreenWidth, ScreenHeight);
    EXPECT_FALSE(config.isEmpty());
    const fs::path report = Folder.filePath(QString::fromStdString("walk-" + Language + ".txt")).toStdString();
    std::string parts;
    for (const std::string& p : Parts)
        parts += (parts.empty() ? "" : ";") + p;
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VIALTRO_WALK_LANGUAGE", QString::fromStdString(Language));
    env.insert("VIALTRO_WALK_REPORT", QString::fromStdString(report.string()));
    env.insert("VIALTRO_WALK_PARTS", QString::fromStdString(parts));
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(),
              {"-platform", "offscreen:configfile=" + config,
               QString::fromStdString(std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name())});
    EXPECT_TRUE(run.waitForFinished(-1));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    return report;
}

// In the program the test started: the walk of the parts it was given.
bool WalkingHere()
{
    const char* language = std::getenv("VIALTRO_WALK_LANGUAGE");
    if (!language)
        return false;
    std::set<std::string> parts;
    std::stringstream list(std::getenv("VIALTRO_WALK_PARTS") ? std::getenv("VIALTRO_WALK_PARTS") : "");
    for (std::string p; std::getline(list, p, ';');)
        if (!p.empty())
            parts.insert(p);
    if (parts == std::set<std::string>{NewProjectPart})
        WalkNewProject(language, std::getenv("VIALTRO_WALK_REPORT"));
    else
        WalkHere(language, std::getenv("VIALTRO_WALK_REPORT"), parts);
    return true;
}

// The walk in pieces that ctest runs side by side, each its own test and
// each in both languages: a piece takes some of the walk's parts, and the
// pieces together take every part once (see InterfaceWalkPieces).
struct TPiece {
    const char* Suite;
    std::vector<std::string> Parts;
};
const std::vector<TPiece>& Pieces()
{
    static const std::vector<TPiece> pieces{
        {"InterfaceWalkPlanPopups1", {"plan pop-ups 1 of 3"}},
        {"InterfaceWalkPlanPopups2", {"plan pop-ups 2 of 3"}},
        {"InterfaceWalkPlanPopups3", {"plan pop-ups 3 of 3"}},
        {"InterfaceWalkPlanMenus1", {"plan menus 1 of 5"}},
        {"InterfaceWalkPlanMenus2", {"plan menus 2 of 5"}},
        {"InterfaceWalkPlanMenus3", {"plan menus 3 of 5"}},
        {"InterfaceWalkPlanMenus4", {"plan menus 4 of 5"}},
        {"InterfaceWalkPlanMenus5", {"plan menus 5 of 5"}},
        {"InterfaceWalkPlanToolBars", {"plan tool bars"}},
        {"InterfaceWalkProfile", {"profile menus", "profile tool bars"}},
        {"InterfaceWalkSections", {"sections menus", "sections tool bars"}},
        {"InterfaceWalk3DMenus", {"3D menus"}},
        {"InterfaceWalk3DToolBars", {"3D tool bars", Outputs}},
    };
    return pieces;
}

// What the English walk must meet, by the entry that shows it: the works
// catalogue, Line Management, Assign Drawings, the culvert's section view,
// the two ground previews and the circular road's two prompts. The piece
// that walks the entry checks it.
struct TMust {
    const char* Kind;  // window or status
    const char* Text;
    const char* Entry;  // how the way to the entry ends
};
constexpr TMust Musts[] = {
    {"window", "D_ManErgForm", "DiaForm/Παράμετροι/Τυπικές Εργασίες"},
    {"window", "D_MazDiaxForm", "DiaForm/Μαζικές λειτουργίες/Διαχείριση Γραμμών"},
    {"window", "D_MazSxediaForm", "DiaForm/Μαζικές λειτουργίες/Ανάθεση Σχεδίων"},
    {"window", "frmDebugTexnika", "OrizForm pop-up over the culvert/491"},
    {"window", "HorRoadProfile", "OrizForm/CopyOfm_View/mi_LseGroundWindow"},
    {"window", "HorRoadCrossSection", "OrizForm/CopyOfm_View/mi_SecGroundWindow"},
    {"status", "Give the centre.", "OrizForm/m_Xaraksi/mi_NewCircularRoad"},
    {"status", "Give a point on the circumference.", "OrizForm/m_Xaraksi/mi_NewCircularRoad"},
};

bool EndsWith(const std::string& Text, const std::string& End)
{
    return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

const TPiece& PieceOf(const std::string& Suite)
{
    for (const TPiece& p : Pieces())
        if (Suite == p.Suite)
            return p;
    throw std::logic_error("no piece of the walk is named " + Suite);
}

// One piece of the walk, in English and in Greek: in English no window,
// message or output speaks Greek but the project's names, every window
// fits the screen and shows its labels whole; the Greek walk finds the
// same windows.
void WalkPiece()
{
    if (WalkingHere())
        return;
    const TPiece& piece = PieceOf(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    const std::set<std::string> parts(piece.Parts.begin(), piece.Parts.end());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TReport english(Walk("EN", parts, folder));
    const TReport greek(Walk("EL", parts, folder));
    if (english.Lines.count("part"))
        for (const std::string& l : english.Lines.at("part"))
            std::cout << "part\t" << l << "\n";

    for (const char* kind : {"greek", "fit", "loop", "menu"}) {
        const auto it = english.Lines.find(kind);
        if (it != english.Lines.end())
            for (const std::string& l : it->second) {
                ADD_FAILURE() << kind << ": " << l;
            }
    }
    if (parts.count(Outputs)) {
        // The outputs' texts in English but the project's names.
        std::vector<std::string> names = english.Lines.count("name") ? english.Lines.at("name") : std::vector<std::string>{};
        std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        for (const char* file : {"plan.pdf", "profile.dxf", "profile.pdf", "sections.dxf", "sections.pdf"})
            EXPECT_TRUE(english.Has("output", std::string(file) + "\tread back \n") ||
                        english.Has("output", std::string(file) + "\tread back "))
                << file << " was not written or not read back";
        EXPECT_FALSE(english.Has("output", "FAILED")) << "an output was not read back";
        if (english.Lines.count("output text"))
            for (const std::string& line : english.Lines.at("output text")) {
                std::string text = line.substr(line.find('\t') + 1);
                for (const std::string& name : names)
                    for (size_t at; (at = text.find(name)) != std::string::npos;)
                        text.erase(at, name.size());
                EXPECT_FALSE(HasGreekWords(QString::fromStdString(text))) << line;
            }
        EXPECT_TRUE(english.Has("output text", "sections.dxf")) << "the sections' DXF holds no text";
    }
    // The walk went through every entry of its parts: each was run, or
    // said why not.
    std::vector<std::string> walked;
    if (english.Lines.count("way"))
        for (const std::string& l : english.Lines.at("way"))
            if (parts.count(l.substr(0, l.find('\t'))))
                walked.push_back(l.substr(l.find('\t') + 1));
    std::set<std::string> met;
    for (const char* kind : {"entry", "not shown", "not run"})
        if (english.Lines.count(kind))
            for (const std::string& l : english.Lines.at(kind))
                met.insert(l.substr(0, l.find('\t')));
    for (const std::string& way : walked)
        EXPECT_TRUE(met.count(way)) << "the walk stopped before " << way;
    for (const std::string& part : piece.Parts)
        if (part != Outputs) {
            EXPECT_TRUE(english.Has("way", part + "\t")) << part << " has no entries";
        }
    for (const TMust& must : Musts) {
        if (std::any_of(walked.begin(), walked.end(), [&must](const std::string& w) { return EndsWith(w, must.Entry); })) {
            EXPECT_TRUE(english.Has(must.Kind, must.Text)) << must.Entry << " did not show " << must.Text;
        }
    }
    ASSERT_FALSE(english.Lines.count("first menu") == 0);
    EXPECT_EQ(english.Lines.at("first menu").front(), "File");
    // The Greek interface shows its Greek texts and finds the same windows.
    ASSERT_FALSE(greek.Lines.count("first menu") == 0);
    EXPECT_EQ(greek.Lines.at("first menu").front(), "Αρχείο");
    std::vector<std::string> onlyEnglish, onlyGreek;
    std::set_difference(english.Windows.begin(), english.Windows.end(), greek.Windows.begin(), greek.Windows.end(),
                        std::back_inserter(onlyEnglish));
    std::set_difference(greek.Windows.begin(), greek.Windows.end(), english.Windows.begin(), english.Windows.end(),
                        std::back_inserter(onlyGreek));
    for (const std::string& w : onlyEnglish)
        ADD_FAILURE() << "only in English: " << w;
    for (const std::string& w : onlyGreek)
        ADD_FAILURE() << "only in Greek: " << w;
    EXPECT_FALSE(english.Windows.empty());
}

TEST(InterfaceWalkPlanPopups1, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanPopups2, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanPopups3, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanMenus1, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanMenus2, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanMenus3, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanMenus4, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanMenus5, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkPlanToolBars, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkProfile, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalkSections, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalk3DMenus, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }
TEST(InterfaceWalk3DToolBars, InEnglishEveryWindowSpeaksEnglishFitsTheScreenAndShowsItsLabelsWhole) { WalkPiece(); }

// The entries of the new project's walk that rightly show nothing new, by
// how their way ends (a name, or a sub-menu's name and "/" for each of its
// entries), and why. Every other entry opens a window, says something, shows
// a prompt, turns its tick, shows another work window, opens a folder or
// changes the project.
struct TQuiet {
    const char* Entry;
    const char* Why;
};
constexpr TQuiet QuietOnANewProject[] = {
    {"/mi_ZoomExtents", "an empty view has no extents to zoom to"},
    {"/b_ZoomExtents", "an empty view has no extents to zoom to"},
    {"/mi_ZoomWindow", "a zoom box drawn on an empty view, which looks the same"},
    {"/b_ZoomWindow", "a zoom box drawn on an empty view, which looks the same"},
    {"/mi_SelectAll", "an empty plan has nothing to select: the properties window goes on reading \"No selection\""},
    {"OrizForm/CopyOfm_View/mi_ShowOriz", "shows the plan window, which is in front already"},
    {"Vialtro3dForm/m_View/mi_Show3d", "shows the 3D window, which is in front already"},
    {"/mi_Properties", "the properties window is on the screen already"},
    {"/b_Properties", "the properties window is on the screen already"},
    {"/mi_T3dWindow", "the 3D window is on the screen already"},
    {"/tbT3dWindow", "the 3D window is on the screen already"},
    {"/b_QuickSettings", "the display options are on the screen already (the View menu's entry showed them)"},
    {"Vialtro3dForm/m_View/mi_QuickSettings", "the 3D display options are on the screen already"},
    {"/tbViewSettings", "the 3D display options are on the screen already"},
    {"/mi_ApplyConfiguration/", "lays the windows out as the layout keeps them, which the screen shows"},
    {"/tbDockSettings/", "lays the windows out as the layout keeps them, which the screen shows"},
    {"/mi_StoreConfiguration", "keeps the windows' layout for the next time"},
    {"/tbCurrentTerrain/0", "chooses the terrain that is the current one already"},
    {"/b_ReplayButton", "a button of its own, not pressed through its tool bar entry; Tools > Repeat is walked"},
};

const char* WhyQuiet(const std::string& Path)
{
    for (const TQuiet& q : QuietOnANewProject) {
        const std::string entry = q.Entry;
        const bool under = entry.back() == '/';
        if (under ? Path.find(entry) != std::string::npos : EndsWith(Path, entry))
            return q.Why;
    }
    return nullptr;
}

// A new, empty project (Ctrl+N) and every entry of the menus and tool bars of
// its work windows: each opens its window or says in words, in the
// interface's language, why it cannot; none ends in the last-resort box that
// advises a restart (the terrain manager did, and the parcels' burden limit
// let a Greek error escape to it). The table of what each entry did is
// printed, a row an entry.
TEST(InterfaceWalkNewProject, EveryEntryOnANewProjectOpensOrSaysWhyNot)
{
    if (WalkingHere())
        return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const std::string language : {"EN", "EL"}) {
        const TReport report(Walk(language, {NewProjectPart}, folder));
        ASSERT_TRUE(report.Lines.count("first menu")) << language << ": the walk did not start";
        EXPECT_EQ(report.Lines.at("first menu").front(), language == "EN" ? "File" : "Αρχείο");
        ASSERT_TRUE(report.Lines.count("work window")) << language << ": the new project shows no work window";
        std::vector<const char*> kinds{"last resort", "loop", "menu"};
        if (language == "EN")
            kinds.push_back("greek");
        for (const char* kind : kinds)
            if (const auto it = report.Lines.find(kind); it != report.Lines.end())
                for (const std::string& l : it->second)
                    ADD_FAILURE() << language << ": " << kind << ": " << l;
        // Every entry was run or said why not.
        std::set<std::string> met;
        for (const char* kind : {"entry", "not shown", "not run"})
            if (report.Lines.count(kind))
                for (const std::string& l : report.Lines.at(kind))
                    met.insert(l.substr(0, l.find('\t')));
        ASSERT_TRUE(report.Lines.count("way"));
        for (const std::string& l : report.Lines.at("way")) {
            const std::string way = l.substr(l.find('\t') + 1);
            EXPECT_TRUE(met.count(way)) << language << ": the walk stopped before " << way;
        }
        // The table: what each entry showed. An entry that showed nothing
        // (no window, message, prompt, tick, work window, folder or change)
        // is a fault, but for the few that rightly show nothing new.
        std::map<std::string, std::vector<std::string>> shown;
        for (const char* kind : {"window", "message", "status", "open", "shows", "turned", "changed"})
            if (report.Lines.count(kind))
                for (const std::string& l : report.Lines.at(kind)) {
                    const size_t tab = l.find('\t');
                    std::string what = l.substr(tab + 1);
                    if (what.size() > 100)
                        what = what.substr(0, 100) + "...";
                    shown[l.substr(0, tab)].push_back(std::string(kind) + ": " + what);
                }
        ASSERT_TRUE(report.Lines.count("entry")) << language << ": no entry was run";
        for (const std::string& l : report.Lines.at("entry")) {
            const std::string path = l.substr(0, l.find('\t'));
            std::string row = "row\t" + l;
            bool said = false;
            for (const auto& [entry, what] : shown)
                if (entry == path || entry.rfind(path + " ", 0) == 0)
                    for (const std::string& w : what) {
                        row += "\t" + w;
                        said = true;
                    }
            const char* quiet = said ? nullptr : WhyQuiet(path);
            if (!said && quiet)
                row += "\tquiet: " + std::string(quiet);
            if (language == "EN")
                std::cout << row << "\n";
            EXPECT_TRUE(said || quiet) << language << ": " << l << " showed nothing: no window, message or prompt";
        }
    }
}

// The pieces together are the whole walk: the program lists the walk's
// parts and every entry of their menus and tool bars (counted, not run, in
// the order the walk meets them), and each part is walked by exactly one
// piece, no entry in two parts, and every piece has a test of its own.
TEST(InterfaceWalkPieces, TogetherThePiecesWalkEveryPartAndEveryEntryOnce)
{
    if (WalkingHere())
        return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TReport listing(Walk("EN", {}, folder));
    const std::vector<std::string> order = WalkParts();
    std::vector<std::string> reached;
    if (listing.Lines.count("part"))
        for (const std::string& l : listing.Lines.at("part"))
            reached.push_back(l.substr(0, l.find('\t')));
    EXPECT_EQ(reached, order) << "the walk did not reach every one of its parts";

    std::map<std::string, int> takers;
    for (const TPiece& piece : Pieces())
        for (const std::string& part : piece.Parts) {
            EXPECT_TRUE(std::find(order.begin(), order.end(), part) != order.end())
                << piece.Suite << " takes " << part << ", which the walk has not";
            ++takers[part];
        }
    for (const std::string& part : order)
        EXPECT_EQ(takers[part], 1) << part << " is walked by " << takers[part] << " pieces";

    std::map<std::string, std::string> partOf;
    std::map<std::string, size_t> ways;
    ASSERT_TRUE(listing.Lines.count("way"));
    for (const std::string& l : listing.Lines.at("way")) {
        const std::string part = l.substr(0, l.find('\t')), path = l.substr(l.find('\t') + 1);
        const auto [at, added] = partOf.emplace(path, part);
        EXPECT_TRUE(added) << path << " is an entry of " << at->second << " and of " << part;
        ++ways[part];
    }
    for (const std::string& part : order) {
        if (part != Outputs) {
            EXPECT_GT(ways[part], 0u) << part << " has no entries";
        }
    }
    EXPECT_GT(partOf.size(), 700u);
    for (const TMust& must : Musts)
        EXPECT_TRUE(std::any_of(partOf.begin(), partOf.end(), [&must](const auto& w) { return EndsWith(w.first, must.Entry); }))
            << "no piece walks " << must.Entry << ", which must show " << must.Text;

    // Each piece is a test of this program, so a test of ctest.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (const TPiece& piece : Pieces()) {
        bool found = false;
        for (int i = 0; i < unit.total_test_suite_count(); ++i)
            found = found || piece.Suite == std::string(unit.GetTestSuite(i)->name());
        EXPECT_TRUE(found) << piece.Suite << " has no test";
    }
}

}  // namespace
