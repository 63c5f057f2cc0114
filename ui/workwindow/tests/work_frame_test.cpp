// The work-window frame: the view keys, status messages and the hint, the
// pairing with the quick-settings panel, layouts applied, stored and read
// back from the settings file, the progress box and the snapshot cover;
// goldens of the test main window and the progress box.
#include "ui/workwindow/test_main_window.h"

#include "core/my_ini_file.h"
#include "core/tests/test_folders.h"
#include "ui/dialogs/alpha_hint_window.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/docking/dock_common.h"
#include "ui/docking/dock_panel.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/docking/dockable_tab_host_form.h"
#include "ui/icons/image_manager.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/common_status_bar.h"
#include "ui/workwindow/impostor_form.h"
#include "ui/workwindow/progress_bar.h"
#include "ui/workwindow/test_work_form.h"

#include "engine/qt/polyra_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>

using namespace vialtro;

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class WorkFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new vialtro::testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return uint32_t(1000); });
    }
    static void TearDownTestSuite()
    {
        FinalizeDockCommon();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        delete Icons;
    }
    void SetUp() override
    {
        InitializeDockCommon(96);
        BuildDockSettingsList(1366, 768);
        Window = std::make_unique<TTestMainWindow>();
        Window->resize(1000, 680);
        Window->show();
        Pump();
    }
    void TearDown() override
    {
        Window.reset();
        FreeDockSettingsList();
    }
    // The layouts go through the settings file into the next start, which
    // applies the current one.
    void Restart()
    {
        TMyIniFile ini("/dev/null/none.ini", "");
        WriteDockSettings(ini);
        const std::string text = ini.Text();
        Window.reset();
        FreeDockSettingsList();
        BuildDockSettingsList(1366, 768);
        ReadDockSettings(TMyIniFile("/dev/null/again.ini", text));
        Window = std::make_unique<TTestMainWindow>();
        Window->resize(1000, 680);
        Window->show();
        Window->ApplyLayout(*AppliedDockSettings);
        Pump();
    }
    TTestWorkForm& Work() { return *Window->ClientForm; }
    bool Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) { return Work().PolyraControlKeyDown(K, M); }
    static inline vialtro::testing::TempFolder* Icons = nullptr;
    std::unique_ptr<TTestMainWindow> Window;
};

}  // namespace

TEST_F(WorkFrame, DeleteZoomArrowsAndEnterDoWhatTheKeysSay)
{
    TTestWorkView& v = *Work().View;
    EXPECT_TRUE(Key(Qt::Key_Delete, Qt::ShiftModifier));
    EXPECT_TRUE(Key(Qt::Key_Delete, Qt::AltModifier));
    EXPECT_TRUE(Key(Qt::Key_Delete, Qt::ControlModifier));
    EXPECT_TRUE(Key(Qt::Key_Delete));
    EXPECT_EQ(v.Deletes, (std::vector<int32_t>{2, -1, 1, 1}));

    Key(Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(v.Scale, 1.1);
    v.Scale = 1;
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(v.Scale, 0.9090909090909091);
    v.Scale = 1;
    Key(Qt::Key_Equal);  // the plus key of the main keyboard
    EXPECT_DOUBLE_EQ(v.Scale, 1.1);
    v.Scale = 1;
    Key(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(v.OriginX, 30);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(v.OriginY, -60);
    Key(Qt::Key_Left, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ControlModifier);

    Key(Qt::Key_Return);
    Key(Qt::Key_Return, Qt::ControlModifier);
    Work().SetMouseFunc(101);
    EXPECT_TRUE(v.Caching);
    Key(Qt::Key_Enter);
    EXPECT_EQ(Work().PanelClicks, (std::vector<int32_t>{1}));
    Work().SetMouseFunc(0);
    EXPECT_FALSE(v.Caching);

    EXPECT_TRUE(Key(Qt::Key_Y));  // swallowed
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(Key(Qt::Key_F5));  // passed on
    EXPECT_EQ(Window->Calls, (std::vector<std::string>{"previous", "next", "replay", "redo", "workspace back"}));
}

TEST_F(WorkFrame, ClearingPanelThreeKeepsTheHintAndPanelTwoOrAllHideIt)
{
    Work().AddMsg("Δώστε σημείο", 2);
    ASSERT_NE(Work().HintWindow(), nullptr);
    EXPECT_EQ(Work().HintWindow()->HintBackup, "Δώστε σημείο");
    EXPECT_EQ(Work().CurrentMsgArray()[2].s, "Δώστε σημείο");
    Work().AddMsg("dz 1.5", 3);
    Work().ClearMsg(3);
    EXPECT_NE(Work().HintWindow(), nullptr);
    EXPECT_TRUE(Work().CurrentMsgArray()[3].s.empty());
    Work().ClearMsg(2);
    EXPECT_EQ(Work().HintWindow(), nullptr);
    Work().AddMsg("Δώστε σημείο", 2);
    Work().AddMsg("Φόρμα εισαγωγής", 1, 0);
    Work().ClearMsg(-1);
    EXPECT_EQ(Work().HintWindow(), nullptr);
    EXPECT_EQ(Work().CurrentMsgArray()[1].ImgIndex, -1);
    EXPECT_TRUE(Work().CurrentMsgArray()[1].s.empty());
}

TEST_F(WorkFrame, AStatusClickLeftOfEveryPanelReportsPanelZero)
{
    Work().StatusBarClick(0);
    Work().StatusBarClick(261);
    Work().StatusBarClick(5000);
    EXPECT_EQ(Work().PanelClicks, (std::vector<int32_t>{0, 1, 3}));
}

// The profile's pointer text "Χ.Θ.=… H=… Δh=19.55" was cut at the first
// panel's 260 pixels, and the plan's Z with it. A panel widens to its text
// and keeps that width until its text is cleared; what the bar itself
// cannot hold ends in an ellipsis.
TEST_F(WorkFrame, AStatusPanelWidensToItsTextAndElidesOnlyWhatTheBarCannotHold)
{
    TCommonStatusBar& bar = *Work().StatusBar;
    Work().resize(1200, Work().height());
    QApplication::processEvents();
    const std::string pointer = "Χ.Θ.=0+512.345  H=123.456  Δh=19.550  X=478132.253  Y=4206031.399";
    Work().AddMsg(pointer, 0);
    Work().AddMsg("Δρόμος", 1);
    const int needed = bar.fontMetrics().horizontalAdvance(QString::fromStdString(pointer));
    ASSERT_GT(needed, bar.PanelWidths[0]) << "the text is longer than the panel's least width";
    EXPECT_EQ(bar.ShownText(0).toStdString(), pointer);
    EXPECT_GE(bar.PanelRects()[0].width(), needed);
    EXPECT_EQ(bar.PanelRects()[1].left(), bar.PanelRects()[0].right() + 3);
    EXPECT_EQ(bar.PanelAt(bar.PanelRects()[1].left() + 1), 1);
    // A shorter text keeps the width; a cleared panel goes back to its own.
    const int wide = bar.PanelRects()[0].width();
    Work().AddMsg("Χ.Θ.=0+5.000", 0);
    EXPECT_EQ(bar.PanelRects()[0].width(), wide);
    Work().ClearMsg(0);
    EXPECT_EQ(bar.PanelRects()[0].width(), bar.PanelWidths[0] - 2);
    // Longer than the whole bar: cut at its end with an ellipsis.
    std::string endless;
    for (int i = 0; i < 40; ++i)
        endless += pointer + " ";
    Work().AddMsg(endless, 0);
    const QString shown = bar.ShownText(0);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(bar.fontMetrics().horizontalAdvance(shown), bar.width());
    Work().ClearMsg(-1);
}

// The drawing menu's icon column was empty though the drawing tools have
// pictures in the icon store: their entries show them.
TEST_F(WorkFrame, TheDrawingMenusToolEntriesShowTheToolsPictures)
{
    QMenu& menu = *Work().CommonMenu();
    for (const char* name : {"mi_NewLine", "mi_NewCircle", "mi_NewArc1", "mi_NewEllipse1", "mi_NewEllipseArc",
                             "mi_NewText", "mi_NewImage"}) {
        auto* entry = menu.findChild<QAction*>(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_FALSE(entry->icon().isNull()) << name;
    }
    EXPECT_TRUE(menu.findChild<QAction*>("mi_Layers")->icon().isNull()) << "no picture of its own";
}

TEST_F(WorkFrame, TheWorkWindowPairsWithItsQuickSettingsPanel)
{
    TDockableFormHost& host = *Window->QuickSettingsHostForm;
    ASSERT_EQ(host.HostedControlPairCount(), 1);
    EXPECT_EQ(host.ActiveHostedControlPair()->ControlOwner, &Work());
    EXPECT_EQ(host.windowTitle().toStdString(), Work().QuickSettingsForm->windowTitle().toStdString());
    EXPECT_EQ(Window->ActiveControl(), Work().PolyraControl);
    // Switching the grid off from the panel redraws the view.
    const int32_t changes = Work().View->Changes;
    QTreeWidgetItem* grid = Work().QuickSettingsForm->TreeViewR->topLevelItem(0);
    Work().QuickSettingsForm->ToggleNode(*Work().QuickSettingsForm->TreeViewR, grid);
    EXPECT_FALSE(Work().View->ShowGrid);
    EXPECT_GT(Work().View->Changes, changes);
    // Mouse down on the view restarts the idle hint timer.
    Work().View->HintStamp = 0;
    Work().PolyraControlMouseDown(nullptr);
    EXPECT_EQ(Work().View->HintStamp, 1000u);
    EXPECT_EQ(Work().ActivityTimestamp, 1000u);
}

TEST_F(WorkFrame, ALayoutStoredInTheSettingsFileComesBackAfterARestart)
{
    Window->ApplyLayout(DockSettingsByIndex(1));  // "Basic 1": left and right columns, bottom tabs
    Pump();
    Window->DockableWindowManager.GetWindow("Messages")->Show();
    Pump();
    EXPECT_TRUE(Window->DockPanelBottom->HostsTabHost());
    EXPECT_GT(Window->DockPanelBottom->height(), 0);
    TVialtroDockSettings& stored = Window->StoreLayout();
    EXPECT_EQ(stored.Name, "Configuration 1");
    Window->TakeCurrentLayout();
    const std::string visible = CurrentDockSettings->Visible;
    EXPECT_EQ(visible, "HorInspector,Messages,QuickSettings");

    Restart();
    ASSERT_NE(FindDockSettings("Configuration 1"), nullptr);
    EXPECT_EQ(Window->DockableWindowManager.GetVisibilityString(), visible);
    EXPECT_EQ(Window->DockableWindowManager.GetDockingString(*Window->DockPanelBottom), "Messages,ScriptInteractive");
    EXPECT_TRUE(Window->DockPanelBottom->HostsTabHost());
    EXPECT_GT(Window->DockPanelBottom->height(), 0);
    EXPECT_FALSE(Window->ToolForm("Messages")->isHidden());
}

namespace {
// A layout that registers no frames: applying it fails at the frames.
class TBrokenLayout : public TDockSettings {};
}  // namespace

TEST_F(WorkFrame, ALayoutThatFailsGivesTheScreensDefaultAndOneLogLine)
{
    vialtro::testing::PortableInstallation installation;  // a log of its own
    TBrokenLayout broken;
    broken.Visible = "Messages";
    Window->ApplyLayout(broken);
    Pump();
    // "Default Normal 2" for the 1366 x 768 screen of the offscreen platform, or the default of its size.
    EXPECT_FALSE(Window->DockableWindowManager.GetVisibilityString().empty());
    EXPECT_NE(Window->DockableWindowManager.GetVisibilityString(), "Messages");
    const std::vector<std::string> lines = installation.LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("dock layout") != std::string::npos; }),
              1);
}

TEST_F(WorkFrame, TheTestMainWindowLooksAsBefore)
{
    TVialtroDockSettings layout;
    layout.Visible = "HorInspector QuickSettings Messages ScriptInteractive";
    layout.Sites[0].Docked = "HorInspector QuickSettings";
    layout.Sites[0].Size = 260;
    layout.Sites[3].Docked = "Messages ScriptInteractive";
    layout.Sites[3].TabHost = true;
    layout.Sites[3].Size = 150;
    Window->ApplyLayout(layout);
    Work().AddMsg("X: 120.000  Y: -45.500", 0);
    Work().AddMsg("Φόρμα εισαγωγής", 1, 0);
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Window, "test_main_window"));
}

TEST(ProgressBar, CellsAndPercentageFollowTheStagesProgress)
{
    TVProgressBar bar(2);
    bar.SetProgress(0.53);
    std::vector<double> cells = bar.CellLevels(0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0.5), 8);
    EXPECT_DOUBLE_EQ(cells[8], 0.1 + 0.4 * (16 * 0.53 - 8));
    EXPECT_NEAR(cells[8], 0.1 + 0.4 * 0.48, 1e-12);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0.1), 7);
    bar.SetProgress(0.5);
    EXPECT_EQ(bar.PercentText(), " 50%");
    cells = bar.CellLevels(0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0.5), 8);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0.1), 8);
    bar.SetProgress(1.7);
    cells = bar.CellLevels(0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0.5), 16);
    bar.Stage = 1;
    bar.SetProgress(-0.2);
    cells = bar.CellLevels(1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0.1), 16);
}

TEST_F(WorkFrame, TheProgressBoxLooksAsBefore)
{
    struct TProgressForm : TTestWorkForm {
        TVProgressBar Bar{3};
        void PolyraControlPaint() override
        {
            TTestWorkForm::PolyraControlPaint();
            View->MakeContextCurrent();
            Bar.ShowProgress();
        }
    };
    TProgressForm form;
    form.Bar.SetProgress(1);
    form.Bar.Stage = 1;
    form.Bar.SetProgress(0.53);
    form.resize(420, 300);
    form.show();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*form.PolyraControl, "progress_box"));
}

TEST(ImpostorForm, AnExceptionBetweenStartAndStopRemovesTheCover)
{
    QWidget source;
    source.resize(200, 100);
    source.show();
    TImpostorForm cover;
    try {
        TImpostorScope scope(cover, source, 0);
        EXPECT_TRUE(cover.Covering());
        EXPECT_TRUE(cover.isVisible());
        EXPECT_EQ(cover.geometry(), source.rect());
        throw std::runtime_error("rearrangement failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(cover.Covering());
    EXPECT_FALSE(cover.isVisible());
    EXPECT_TRUE(cover.SourceFormImage.isNull());
    // Stop with no fade returns at once; the cover can start again.
    cover.Start(source, 0);
    cover.Stop();
    EXPECT_FALSE(cover.Covering());
}

namespace {

void Mouse(QWidget& W, QEvent::Type Type, QPoint Local, Qt::MouseButtons Buttons)
{
    QMouseEvent e(Type, QPointF(Local), QPointF(W.mapToGlobal(Local)), Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(&W, &e);
}

// Drags a docked form by its title to a point of another widget.
void DragTitle(TDockPanel& From, TDockableFormBase& Form, QWidget& To, QPoint At)
{
    const QPoint start = Form.TitleRect.center();
    Mouse(From, QEvent::MouseButtonPress, start, Qt::LeftButton);
    Mouse(From, QEvent::MouseMove, start + QPoint(20, 20), Qt::LeftButton);
    const QPoint there = From.mapFromGlobal(To.mapToGlobal(At));
    Mouse(From, QEvent::MouseMove, there, Qt::LeftButton);
    Mouse(From, QEvent::MouseButtonRelease, there, Qt::NoButton);
    Pump();
}

}  // namespace

TEST_F(WorkFrame, ADraggedTitleDocksBesideTabsOrFloats)
{
    Window->ApplyLayout(*MakeDefaultDockSettings("Default Normal 2"));
    Pump();
    TDockableForm& insp = *Window->ToolForm("HorInspector");
    TDockableForm& sec = *Window->ToolForm("SecControls");
    ASSERT_EQ(insp.parentWidget(), Window->DockPanelLeft);
    TDockPanel& right = *Window->DockPanelRight;
    // The middle third of a one-window panel: both become tabs.
    DragTitle(*Window->DockPanelLeft, insp, right, QPoint(right.width() / 2, right.height() / 2));
    ASSERT_TRUE(right.HostsTabHost());
    EXPECT_EQ(Window->DockableWindowManager.GetDockingString(right), "T3dView,HorInspector");
    // The bottom third of the left panel's last window: below it.
    TDockPanel& left = *Window->DockPanelLeft;
    ASSERT_EQ(Window->DockableWindowManager.GetDockingString(left), "LseInspector,T3dInspector,SecControls");
    // Over the work area nothing takes it: it floats.
    DragTitle(left, sec, *Window->MainPanel, QPoint(100, Window->MainPanel->height() / 2));
    EXPECT_TRUE(sec.Floating());
    EXPECT_TRUE(sec.isVisible());
    EXPECT_EQ(left.width(), 0);  // its last visible window left: the panel collapses
    // Back onto the collapsed left panel's strip: it opens again with the window.
    sec.hide();
    Window->DockPanelLeft->ManualDock(sec, alBottom);
    sec.show();
    Pump();
    EXPECT_GT(left.width(), 0);
}

TEST_F(WorkFrame, ATitleDroppedOnTheOnlyVisibleWindowOfAColumnWithHiddenOnesTabsWithIt)
{
    // In "Default Large 2" the right column shows the 3D window and holds
    // three hidden ones.
    Window->ApplyLayout(*MakeDefaultDockSettings("Default Large 2"));
    Pump();
    TDockPanel& right = *Window->DockPanelRight;
    ASSERT_EQ(Window->DockableWindowManager.GetDockingString(right),
              "HorRoadProfile,HorRoadCrossSection,T3dView,SecInspector");
    ASSERT_EQ(right.VisibleDockClientCount(), 1);
    const std::string visible = Window->DockableWindowManager.GetVisibilityString();
    TDockableForm& insp = *Window->ToolForm("HorInspector");
    DragTitle(*Window->DockPanelLeft, insp, right, QPoint(right.width() / 2, right.height() / 2));
    ASSERT_TRUE(right.HostsTabHost());
    EXPECT_EQ(Window->DockableWindowManager.GetDockingString(right),
              "HorRoadProfile,HorRoadCrossSection,T3dView,SecInspector,HorInspector");
    EXPECT_EQ(right.TabHost()->PageControl->VisibleDockClientCount(), 2);
    EXPECT_TRUE(Window->ToolForm("SecInspector")->isHidden());
    EXPECT_EQ(Window->DockableWindowManager.GetVisibilityString(), visible);

    // The tabs come back from the settings file.
    Window->TakeCurrentLayout();
    EXPECT_TRUE(CurrentDockSettings->Sites[1].TabHost);
    Restart();
    TDockPanel& again = *Window->DockPanelRight;
    ASSERT_TRUE(again.HostsTabHost());
    EXPECT_EQ(Window->DockableWindowManager.GetDockingString(again),
              "HorRoadProfile,HorRoadCrossSection,T3dView,SecInspector,HorInspector");
    EXPECT_EQ(again.TabHost()->PageControl->VisibleDockClientCount(), 2);
    EXPECT_EQ(Window->DockableWindowManager.GetVisibilityString(), visible);
    EXPECT_GT(again.width(), 0);
}

namespace {

// What the screen shows: the main window with the floating tool windows
// over it, in the main window's coordinates.
QImage ScreenOf(TTestMainWindow& W)
{
    QImage image(W.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.drawPixmap(0, 0, W.grab());
    for (const auto& f : W.ToolForms)
        if (f->Floating() && f->isVisible())
            p.drawPixmap(f->geometry().topLeft() - W.geometry().topLeft(), f->grab());
    return image;
}

// A layout does not record which tab is in front: the first one is brought there.
void FirstTabToFront(TDockPanel& Panel)
{
    if (TDockableTabHostForm* host = Panel.TabHost())
        host->PageControl->setCurrentIndex(host->PageControl->GetPageIndexFromTabIndex(0));
    Pump();
}

}  // namespace

TEST_F(WorkFrame, DockedFloatingTabbedAndRestoredLookAsBefore)
{
    Window->ApplyLayout(*MakeDefaultDockSettings("Default Large 1"));
    Pump();
    TDockPanel& left = *Window->DockPanelLeft;
    TDockPanel& right = *Window->DockPanelRight;
    TDockableForm& options = *Window->ToolForm("QuickSettings");
    TDockableForm& insp = *Window->ToolForm("HorInspector");
    // Docked above the 3D window.
    DragTitle(left, options, right, QPoint(right.width() / 2, right.height() / 6));
    ASSERT_EQ(options.parentWidget(), &right);
    ASSERT_LT(options.y(), Window->ToolForm("T3dView")->y());
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(ScreenOf(*Window), "work_frame_docked"));
    // Floating over the work area.
    DragTitle(left, insp, *Window->MainPanel, QPoint(150, 120));
    ASSERT_TRUE(insp.Floating());
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(ScreenOf(*Window), "work_frame_floating"));
    // A tab beside "Κενό", the only window left showing in the left column.
    DragTitle(right, options, left, QPoint(left.width() / 2, left.height() / 2));
    ASSERT_TRUE(left.HostsTabHost());
    FirstTabToFront(left);
    const QImage tabbed = ScreenOf(*Window);
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(tabbed, "work_frame_tabbed"));
    // The next start shows the same.
    Window->TakeCurrentLayout();
    Restart();
    FirstTabToFront(*Window->DockPanelLeft);
    const QImage restored = ScreenOf(*Window);
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(restored, "work_frame_restored"));
    EXPECT_EQ(restored, tabbed);
}

TEST_F(WorkFrame, ATitleDroppedOnACollapsedPanelWithAHiddenTabHostOpensItWithTheWindowAsATab)
{
    Window->ApplyLayout(DockSettingsByIndex(1));  // "Basic 1": the bottom tabs hidden
    Pump();
    TDockPanel& bottom = *Window->DockPanelBottom;
    ASSERT_TRUE(bottom.HostsTabHost());
    ASSERT_TRUE(bottom.TabHost()->isHidden());
    ASSERT_EQ(bottom.height(), 0);
    TDockableForm& insp = *Window->ToolForm("HorInspector");
    DragTitle(*Window->DockPanelLeft, insp, bottom, QPoint(bottom.width() / 2, -5));
    ASSERT_TRUE(bottom.HostsTabHost());
    EXPECT_EQ(Window->DockableWindowManager.GetDockingString(bottom), "Messages,ScriptInteractive,HorInspector");
    EXPECT_FALSE(bottom.TabHost()->isHidden());
    EXPECT_GT(bottom.height(), 0);
    EXPECT_TRUE(insp.isVisible());
}
