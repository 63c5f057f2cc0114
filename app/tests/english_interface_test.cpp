// The program in English: the menus, tool tips, status texts and hints of
// the plan and profile windows over the sample hold no Greek letter but in
// the project's own names (roads, road sets, terrains, layers); and the
// menu entries show the pictures of their tool buttons.
#include "app/tests/interface_walk.h"
#include "app/tests/sample_window_fixture.h"

#include "core/language.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "plan/ui/oriz_stats_form.h"
#include "plan/ui/quick_search_form.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/workwindow/common_status_bar.h"

#include "engine/qt/polyra_control.h"
#include "ui/tests/widget_golden.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

bool HasGreek(const std::string& Text)
{
    for (QChar c : QString::fromStdString(Text))
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF))
            return true;
    return false;
}

struct EnglishInterface : vialtro::testing::SampleWindow {
    std::string SavedLanguage = CurrentLanguage;
    EnglishInterface()
    {
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
        RegisterLseWorkspace();
    }
    ~EnglishInterface() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }

    std::vector<std::string> UserNames() const { return vialtro::testing::ProjectNames(*Form->Project); }
    // What is Greek in a text once the project's names are taken out.
    void ExpectNoGreek(std::string Text, const std::string& Where)
    {
        for (const std::string& name : Names)
            for (size_t at; (at = Text.find(name)) != std::string::npos;)
                Text.erase(at, name.size());
        // The height difference's symbol, which English drawings use too.
        const std::string delta = "Δh";
        for (size_t at; (at = Text.find(delta)) != std::string::npos;)
            Text.erase(at, delta.size());
        EXPECT_FALSE(HasGreek(Text)) << Where << ": \"" << Text << "\"";
    }
    void WalkActions(const QList<QAction*>& Actions, const std::string& Path)
    {
        for (QAction* a : Actions) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            const std::string where = Path + " > " + a->text().toStdString();
            ExpectNoGreek(a->text().toStdString(), where);
            ExpectNoGreek(a->toolTip().toStdString(), where + " (tool tip)");
            ExpectNoGreek(a->statusTip().toStdString(), where + " (status tip)");
            if (QMenu* m = a->menu()) {
                emit m->aboutToShow();
                WalkActions(m->actions(), where);
            }
        }
    }
    void WalkMenusAndToolBars(QWidget& Window, const std::string& Name)
    {
        WalkActions(Form->menuBar()->actions(), Name + " menu");
        for (QToolBar* bar : Window.findChildren<QToolBar*>())
            if (bar->isVisible())
                WalkActions(bar->actions(), Name + " tool bar " + bar->objectName().toStdString());
    }
    // The pointer over the window's view, on a grid of points: every
    // status panel's text and the hint of each point.
    void WalkThePointer(TCommonForm& Window, const std::string& Name)
    {
        QWidget& view = *Window.PolyraControl;
        for (int y = 7; y < view.height(); y += 31)
            for (int x = 7; x < view.width(); x += 31) {
                const QPoint p(x, y);
                QMouseEvent e(QEvent::MouseMove, p, view.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&view, &e);
                for (size_t i = 0; i < 4; ++i)
                    ExpectNoGreek(Window.CurrentMsgArray()[i].s,
                                  Name + " status panel " + std::to_string(i) + " at " + std::to_string(x) + "," +
                                      std::to_string(y));
            }
    }
    std::vector<std::string> Names;
};

// "Πολυγωνική" in the profile's hover hint and status, "Κτηματολόγιο" in the
// plan statistics: texts that missed the translation table.
TEST_F(EnglishInterface, ThePlanAndProfileWindowsSpeakNoGreekButTheProjectsNames)
{
    ASSERT_EQ(TranslateText("Αρχείο"), "File");
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    Form->resize(1366, 768);
    QApplication::processEvents();
    Names = UserNames();
    ASSERT_FALSE(Names.empty());

    WalkMenusAndToolBars(*Plan, "plan");
    WalkThePointer(*Plan, "plan");
    TOrizStatsForm stats(Form);
    stats.Ergo = Form->Project.get();
    stats.FillLeftTree();
    for (int i = 0; i < stats.LeftTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = stats.LeftTree->topLevelItem(i);
        ExpectNoGreek(node->text(0).toStdString(), "plan statistics");
        for (const auto& [name, value] : stats.RowsOf(node))
            ExpectNoGreek(name + " " + value, "plan statistics row");
    }

    Form->Action("tlbLse")->trigger();
    auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    profile->PolyraControl->repaint();
    QApplication::processEvents();
    WalkMenusAndToolBars(*profile, "profile");
    WalkThePointer(*profile, "profile");
}

// The section controls' window of a new project, which hosts no panel
// while no cross-section window is open, was called "Space" in English: its
// Greek caption "Κενό" (empty) shares its letters with the ground points
// import's separator (a space).
TEST_F(EnglishInterface, ADockedHostWithoutAPanelIsCalledEmpty)
{
    // File > New Project with a project open: a main window of its own.
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const size_t windows = MainFormList.size();
    Form->Action("mi_NewFileOriz")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(MainFormList.size(), windows + 1);
    TMainForm& made = *MainFormList.back();
    ASSERT_NE(made.Project, nullptr);
    TDockableFormHost& host = *made.SecControlsHostForm;
    ASSERT_EQ(host.ActiveHostedControlPair(), nullptr) << "no cross-section window, no panel";
    EXPECT_EQ(host.windowTitle().toStdString(), "Empty");
    // The import's separator is still a space.
    EXPECT_EQ(TranslateText("Κενό"), "Space");
}

// The profile's menu offered "New Terrain" (the plan's command of the same
// Greek text) for the command its tool bar calls "New ground line"; the
// Edit menu's Undo and Redo are the table's texts.
TEST_F(EnglishInterface, TheProfileMenuNamesTheNewGroundLineAsItsToolBarDoes)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    EXPECT_EQ(Form->Action("mi_Undo")->text().toStdString(), "Undo");
    EXPECT_EQ(Form->Action("mi_Redo")->text().toStdString(), "Redo");
    Form->Action("tlbLse")->trigger();
    auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    QAction* entry = profile->findChild<QAction*>("mi_lseNewMhkoLine");
    QAction* button = profile->findChild<QAction*>("bt_lseNewMhkoLine");
    ASSERT_TRUE(entry && button);
    EXPECT_EQ(entry->text().toStdString(), "New ground line");
    EXPECT_EQ(button->text().toStdString(), entry->text().toStdString());
    // The plan's command of the same Greek text stays a new terrain.
    EXPECT_EQ(Plan->findChild<QAction*>("mi_NewTerrain")->text().toStdString(), "New Terrain");
}

// The quick search opened at the screen's corner over the menu bar, with
// Greek labels and the raw key "Διατομή#HOR#"; with a box focused, Ctrl+F4
// went on to the plan and framed its extents. It opens over the plan,
// speaks English, and hides on Esc and Ctrl+F4 leaving the plan and the
// project as they were.
TEST_F(EnglishInterface, TheQuickSearchOpensOverThePlanInEnglishAndItsKeysStayWithIt)
{
    // A steady text cursor, so that the golden picture does not depend on the blink.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    struct TRestoreFlash {
        int Time;
        ~TRestoreFlash() { QApplication::setCursorFlashTime(Time); }
    } restore{flash};
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    Form->setGeometry(QRect(Form->screen()->availableGeometry().topLeft() + QPoint(40, 30), QSize(1200, 700)));
    QApplication::processEvents();
    Names = UserNames();
    QAction* command = Plan->findChild<QAction*>("b_QuickSearch");
    ASSERT_NE(command, nullptr);
    command->trigger();
    QApplication::processEvents();
    TQuickSearchForm* search = Plan->QuickSearchForm;
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->isVisible());

    ExpectNoGreek(search->windowTitle().toStdString(), "quick search caption");
    std::vector<QString> texts;
    for (QLabel* l : search->findChildren<QLabel*>())
        texts.push_back(l->text());
    for (QPushButton* b : search->findChildren<QPushButton*>())
        texts.push_back(b->text());
    ASSERT_EQ(texts.size(), 6u);
    for (const QString& t : texts) {
        ExpectNoGreek(t.toStdString(), "quick search");
        EXPECT_FALSE(t.contains('#')) << t.toStdString();
    }
    EXPECT_EQ(search->Label(TQuickSearchForm::bxRoadDia)->text(), "Cross section");
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*search, "quick_search_english"));

    const QRect frame = search->frameGeometry();
    EXPECT_TRUE(Form->screen()->availableGeometry().contains(frame)) << frame.x() << "," << frame.y();
    const QRect menuBar(Form->menuBar()->mapToGlobal(QPoint(0, 0)), Form->menuBar()->size());
    EXPECT_FALSE(frame.intersects(menuBar)) << frame.y() << " over the menu bar ending at " << menuBar.bottom();
    const QRect plan(Plan->mapToGlobal(QPoint(0, 0)), Plan->size());
    EXPECT_TRUE(plan.contains(frame.center())) << frame.x() << "," << frame.y();

    TGrx& grx = *Plan->Grx();
    grx.SetViewScale(grx.ViewScaleX * 7);
    grx.MoveWorldAbsolute(grx.ViewX + 1234, grx.ViewY - 567);
    const double x = grx.ViewX, y = grx.ViewY, scale = grx.ViewScaleX;
    TProject* project = Form->Project.get();
    for (const auto& [key, mods] : {std::pair{Qt::Key_F4, Qt::ControlModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
        const std::string name = key == Qt::Key_F4 ? "Ctrl+F4" : "Esc";
        command->trigger();
        QApplication::setActiveWindow(search);
        search->Box(TQuickSearchForm::bxGroundPoint)->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(search->isVisible()) << name;
        EXPECT_EQ(search->frameGeometry(), frame) << name << ": opens where it was";
        QTest::keyClick(search->Box(TQuickSearchForm::bxGroundPoint), key, mods);
        QApplication::processEvents();
        EXPECT_FALSE(search->isVisible()) << name;
        ASSERT_EQ(Form->Project.get(), project) << name << " closed the file";
        EXPECT_EQ(grx.ViewX, x) << name;
        EXPECT_EQ(grx.ViewY, y) << name;
        EXPECT_EQ(grx.ViewScaleX, scale) << name;
    }
}

// The menus' icon column stayed empty though the tool buttons of the same
// commands have pictures: the entries show them, in the main menu and in
// the menu merged with the plan's.
TEST_F(EnglishInterface, MenuEntriesShowThePicturesOfTheirToolButtons)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    std::set<QString> withIcons;
    for (const auto& [item, button] : MenuItemToolButtons()) {
        QAction* entry = Form->Action(item);
        QAction* tool = Form->Action(button);
        ASSERT_NE(entry, nullptr) << item.toStdString();
        ASSERT_NE(tool, nullptr) << button.toStdString();
        ASSERT_FALSE(tool->icon().isNull()) << button.toStdString();
        EXPECT_FALSE(entry->icon().isNull()) << item.toStdString();
        withIcons.insert(entry->text());
    }
    // The menu bar shown with the plan is a merged copy: its entries have
    // the pictures too.
    std::set<QString> seen;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (withIcons.count(a->text()) && !a->icon().isNull())
                seen.insert(a->text());
            if (a->menu())
                walk(a->menu()->actions());
        }
    };
    walk(Form->menuBar()->actions());
    for (const char* name : {"mi_OpenFile", "mi_SaveFile", "mi_Cut", "mi_ZoomExtents", "mi_Properties"})
        EXPECT_TRUE(seen.count(Form->Action(name)->text())) << name;
}

}  // namespace
