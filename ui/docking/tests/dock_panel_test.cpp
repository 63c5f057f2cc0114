// Dock panels: drop places by thirds and halves with their tolerance, a side
// panel opening and collapsing with its first and last window, refused
// windows of another main window, tabs from the middle third, the named
// windows' strings and whole layouts.
#include "ui/docking/dock_panel.h"

#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/docking/dock_common.h"
#include "core/translate.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/docking/dockable_tab_host_form.h"
#include "ui/docking/dockable_window_manager.h"
#include "ui/docking/docked_height.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTabBar>

using namespace vialtro;

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class TForm : public TDockableForm {
public:
    explicit TForm(const char* Name, int32_t GroupId = 7)
    {
        setObjectName(Name);
        setWindowTitle(Name);
        DockGroup = 2;
        DockGroupSet = {2};
        DockGroupId = GroupId;
        resize(200, 150);
    }
};

// A main window's frame: left, right, top and bottom side panels around a
// centre panel.
struct Frame {
    TAlignedHost Host;
    TDockPanel *Left, *Right, *Top, *Bottom, *Centre;
    Frame()
    {
        Host.resize(1000, 800);
        const auto make = [&](const char* name, TAlign a) {
            auto* p = new TDockPanel(&Host);
            p->setObjectName(name);
            p->DockGroupSet = {2};
            p->DockGroupId = 7;
            p->SetAlign(a);
            p->resize(0, 0);
            p->CreateSplitter();
            return p;
        };
        Left = make("DockPanelLeft", alLeft);
        Right = make("DockPanelRight", alRight);
        Top = make("DockPanelTop", alTop);
        Bottom = make("DockPanelBottom", alBottom);
        Centre = make("MainPanel", alClient);
        Centre->DockGroupSet = {8};
        Centre->AdjacentSites = {Left, Right, Top, Bottom};
        Host.show();
        Host.Realign();
        Pump();
    }
};

}  // namespace

TEST(DockPanel, OneWindowGivesThirdsTwoGiveHalvesWithATenPixelTolerance)
{
    const QRect B(0, 0, 300, 600);
    QRect r;
    const struct {
        int32_t Count;
        QPoint P;
        TAlign Want;
        QRect WantRect;
    } cases[] = {
        {0, {150, 300}, alClient, B},
        {1, {150, 50}, alTop, QRect(0, 0, 300, 200)},
        {1, {150, 550}, alBottom, QRect(0, 400, 300, 200)},
        {1, {150, 300}, alCustom, QRect(0, 200, 300, 200)},
        {1, {150, -9}, alTop, QRect(0, 0, 300, 200)},
        {1, {309, 300}, alCustom, QRect(0, 200, 300, 200)},
        {2, {150, 299}, alTop, QRect(0, 0, 300, 300)},
        {2, {150, 300}, alBottom, QRect(0, 300, 300, 300)},
        {2, {-10, 609}, alBottom, QRect(0, 300, 300, 300)},
        {2, {150, 611}, alNone, QRect()},
        {2, {-11, 300}, alNone, QRect()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeDockingArea(alLeft, B, c.Count, false, c.P, r), c.Want) << c.Count << " " << c.P.x() << "," << c.P.y();
        EXPECT_EQ(r, c.WantRect) << c.Count << " " << c.P.x() << "," << c.P.y();
    }
    // A row panel cuts across its width; a tab host takes everything as a tab.
    EXPECT_EQ(ComputeDockingArea(alBottom, QRect(0, 0, 900, 200), 1, false, QPoint(10, 10), r), alLeft);
    EXPECT_EQ(r, QRect(0, 0, 300, 200));
    EXPECT_EQ(ComputeDockingArea(alBottom, QRect(0, 0, 900, 200), 3, false, QPoint(460, 10), r), alRight);
    EXPECT_EQ(ComputeDockingArea(alBottom, QRect(0, 0, 900, 200), 3, true, QPoint(5000, 10), r), alCustom);
}

TEST(DockPanel, TheFirstWindowOpensACollapsedSidePanelAndTheLastCollapsesIt)
{
    Frame f;
    EXPECT_EQ(f.Left->width(), 0);
    EXPECT_FALSE(f.Left->DockSplitter->isVisible());
    TForm a("A"), b("B");
    f.Left->ManualDock(a, alBottom);
    Pump();
    EXPECT_EQ(f.Left->width(), 250);  // a quarter of the parent
    EXPECT_TRUE(f.Left->DockSplitter->isVisible());
    EXPECT_EQ(f.Left->DockSplitter->geometry().left(), 250);
    f.Left->ManualDock(b, alBottom);
    EXPECT_EQ(f.Left->VisibleDockClientCount(), 2);
    EXPECT_THROW(f.Left->UpdatePanelState(false, nullptr), EDockError);

    // Resized by hand, then emptied: the size is kept for the next window.
    f.Left->resize(310, f.Left->height());
    a.Undock();
    EXPECT_EQ(f.Left->width(), 310);
    b.Undock();
    EXPECT_EQ(f.Left->width(), 0);
    EXPECT_EQ(f.Left->DockSize, 310);
    EXPECT_FALSE(f.Left->DockSplitter->isVisible());
    f.Left->ManualDock(b, alBottom);
    EXPECT_EQ(f.Left->width(), 310);

    // DockInitSize is used while DockSize is 0.
    f.Right->DockInitSize = 180;
    f.Right->ManualDock(a, alBottom);
    EXPECT_EQ(f.Right->width(), 180);
}

namespace {

// A window that is read whole only from a height on.
class TTallForm : public TForm, public IDockedHeight {
public:
    explicit TTallForm(const char* Name, int32_t Needed) : TForm(Name), Needed(Needed) {}
    int32_t DockedHeightNeeded() const override { return Needed; }
    int32_t Needed;
};

}  // namespace

// A bottom panel opens at a quarter of its window: a window shown there that
// needs more got cut to that quarter. It gets its height, docked in the
// panel or as a tab beside others, at most half of the window; a panel the
// user sized keeps that size, and the panel never shrinks for a small need.
TEST(DockPanel, ABottomPanelTooLowForTheWindowShownThereGrowsToTheHeightTheWindowNeeds)
{
    {
        Frame f;
        TTallForm tall("Tall", 300);
        tall.hide();
        f.Bottom->ManualDock(tall, alLeft);
        tall.hide();
        Pump();
        tall.View();
        Pump();
        EXPECT_GE(tall.height(), 300);
        EXPECT_LE(f.Bottom->height(), 400);
        EXPECT_EQ(f.Bottom->DockSplitter->geometry().bottom() + 1, f.Bottom->geometry().top());
        // Hidden and shown again: the panel opens at the height it was given.
        tall.hide();
        Pump();
        EXPECT_EQ(f.Bottom->height(), 0);
        tall.View();
        Pump();
        EXPECT_GE(tall.height(), 300);
    }
    {
        // As a tab beside a window that needs nothing: shown by its tab.
        Frame f;
        TForm messages("Messages");
        TTallForm tall("Tall", 300);
        TDockableTabHostForm* host = CreateTabHostForm(messages);
        f.Bottom->ManualDock(*host, alNone);
        host->DockToPageControl(messages);
        host->DockToPageControl(tall);
        host->PageControl->HideTab(tall);
        messages.View();
        Pump();
        EXPECT_EQ(f.Bottom->height(), 200) << "a quarter of the window, for the window that needs nothing";
        tall.View();
        Pump();
        EXPECT_GE(tall.height(), 300);
        EXPECT_TRUE(host->PageControl->tabBar()->isVisible()) << "both tabs are there";
        host->CloseDockClients();
        Pump();
    }
    {
        // More than half of the window: half of it.
        Frame f;
        TTallForm tall("Tall", 700);
        f.Bottom->ManualDock(tall, alLeft);
        tall.hide();
        Pump();
        tall.View();
        Pump();
        EXPECT_EQ(f.Bottom->height(), 400);
    }
    for (const bool userSized : {true, false}) {
        // Sized by the user, or needing less than it has: kept.
        Frame f;
        TTallForm tall("Tall", userSized ? 300 : 120);
        f.Bottom->ManualDock(tall, alLeft);
        if (userSized)  // what the end of a drag of the splitter calls
            f.Bottom->DockSplitter->OnMoved(*f.Bottom->DockSplitter);
        EXPECT_EQ(f.Bottom->UserSized, userSized);
        tall.hide();
        Pump();
        tall.View();
        Pump();
        EXPECT_EQ(f.Bottom->height(), 200) << userSized;
    }
}

TEST(DockPanel, AWindowOfAnotherMainWindowIsRefusedAndAPointOutsideEveryAreaToo)
{
    Frame f;
    TForm mine("Mine"), other("Other", 8);
    QRect r;
    EXPECT_TRUE(f.Left->PanelDockOver(mine, QPoint(10, 10), r));
    EXPECT_FALSE(f.Left->PanelDockOver(other, QPoint(10, 10), r));
    EXPECT_FALSE(f.Left->DockOver(other, f.Left->mapToGlobal(QPoint(10, 10)), r));
    f.Left->ManualDock(mine, alBottom);
    EXPECT_FALSE(f.Left->PanelDockOver(mine, QPoint(10, 5000), r));  // no error mid-drag
}

TEST(DockPanel, ADockOverNamesTheWindowUnderThePointerAndADropWithoutAnAreaGoesBesideIt)
{
    Frame f;
    TForm a("A"), b("B"), c("C");
    f.Left->ManualDock(a, alTop);
    f.Left->DockClient(b, alBottom, &a);
    Pump();
    const QRect bg = b.geometry();
    ASSERT_GT(bg.top(), f.Left->height() / 3);
    // Just inside B's top: B is the drop window, its upper side the drop side,
    // and the panel's own area (the lower half) the place proposed.
    const QPoint p = bg.topLeft() + QPoint(bg.width() / 2, 5);
    QRect r;
    ASSERT_TRUE(f.Left->DockOver(c, f.Left->mapToGlobal(p), r));
    EXPECT_EQ(f.Left->DragDropOn(), &b);
    EXPECT_EQ(f.Left->DragDropAlign(), alTop);
    EXPECT_EQ(f.Left->DockAlign, alBottom);
    EXPECT_EQ(r, f.Left->DragDockRect());
    EXPECT_EQ(r.top(), f.Left->mapToGlobal(QPoint(0, f.Left->height() / 2)).y());
    // A drop that no area of the panel placed goes where the drag named: above B.
    f.Left->DockAlign = alNone;
    f.Left->DockDrop(c);
    Pump();
    std::vector<IDockClient*> order;
    for (auto* z = f.Left->Tree().TopZone()->FirstChild(); z; z = z->NextSibling())
        order.push_back(z->ChildControl());
    EXPECT_EQ(order, (std::vector<IDockClient*>{&a, &c, &b}));
}

TEST(DockPanel, TheMiddleThirdMakesATabHostHoldingBothWindows)
{
    Frame f;
    TForm a("A"), b("B");
    f.Left->ManualDock(a, alBottom);
    QRect r;
    ASSERT_TRUE(f.Left->PanelDockOver(b, QPoint(100, f.Left->height() / 2), r));
    EXPECT_EQ(f.Left->DockAlign, alCustom);
    f.Left->DockDrop(b);
    Pump();
    ASSERT_TRUE(f.Left->HostsTabHost());
    TDockableTabHostForm* host = f.Left->TabHost();
    EXPECT_EQ(host->PageControl->DockClientCount(), 2);
    EXPECT_EQ(host->PageControl->DockClient(0), &a);
    EXPECT_EQ(host->PageControl->DockClient(1), &b);
    // Further windows go in as tabs.
    TForm c("C");
    f.Left->ManualDock(c, alBottom);
    EXPECT_EQ(host->PageControl->DockClientCount(), 3);
    f.Left->UndockControls();
    Pump();
    EXPECT_TRUE(f.Left->DockClients().empty());
    EXPECT_EQ(f.Left->width(), 0);
}

TEST(DockPanel, HiddenWindowsOfAPanelDoNotTurnItsMiddleThirdIntoAHalf)
{
    // One visible window and two hidden ones, as a layout leaves a column.
    Frame f;
    TForm a("A"), b("B"), c("C"), d("D");
    f.Left->ManualDock(a, alBottom);
    f.Left->ManualDock(b, alBottom);
    f.Left->ManualDock(c, alBottom);
    a.hide();
    c.hide();
    Pump();
    ASSERT_EQ(f.Left->VisibleDockClientCount(), 1);
    QRect r;
    ASSERT_TRUE(f.Left->PanelDockOver(d, QPoint(100, f.Left->height() / 2), r));
    EXPECT_EQ(f.Left->DockAlign, alCustom);
    f.Left->DockDrop(d);
    Pump();
    // The panel keeps every window, the hidden ones as hidden tabs.
    ASSERT_TRUE(f.Left->HostsTabHost());
    TDockablePageControl& pages = *f.Left->TabHost()->PageControl;
    ASSERT_EQ(pages.DockClientCount(), 4);
    EXPECT_EQ(pages.DockClient(0), &a);
    EXPECT_EQ(pages.DockClient(1), &b);
    EXPECT_EQ(pages.DockClient(2), &c);
    EXPECT_EQ(pages.DockClient(3), &d);
    EXPECT_FALSE(pages.isTabVisible(0));
    EXPECT_TRUE(pages.isTabVisible(1));
    EXPECT_FALSE(pages.isTabVisible(2));
    EXPECT_EQ(pages.currentWidget(), &d);
    EXPECT_EQ(pages.VisibleDockClientCount(), 2);
    f.Left->UndockControls();
    Pump();
}

TEST(DockPanel, MinimiseRestoreAndTheCentrePanelMaximising)
{
    Frame f;
    TForm a("A"), b("B");
    f.Left->ManualDock(a, alBottom);
    f.Bottom->ManualDock(b, alRight);
    bool restored = false;
    f.Left->OnRestore = [&](TDockPanel&) { restored = true; };
    EXPECT_TRUE(f.Centre->GetMaximizeState());
    f.Centre->MaximizeRestore();
    EXPECT_TRUE(f.Left->IsMinimized());
    EXPECT_TRUE(f.Bottom->IsMinimized());
    EXPECT_TRUE(f.Left->DockSplitter->isVisible());
    EXPECT_FALSE(f.Centre->GetMaximizeState());
    f.Centre->MaximizeRestore();
    EXPECT_EQ(f.Left->width(), 250);
    EXPECT_EQ(f.Bottom->height(), 200);
    EXPECT_TRUE(restored);
    EXPECT_EQ(f.Left->GetDockEdge(QPoint(10, 10)), alTop);
    EXPECT_EQ(f.Left->GetDockEdge(QPoint(10, f.Left->height() - 10)), alBottom);
    EXPECT_EQ(f.Bottom->GetDockEdge(QPoint(10, 10)), alLeft);
    EXPECT_EQ(f.Centre->GetDockEdge(QPoint(10, 10)), alNone);
}

TEST(DockPanel, ANeighbourMinimisedByTheCentreIsRestoredByItsSplittersButton)
{
    Frame f;
    TForm a("A");
    f.Left->ManualDock(a, alBottom);
    Pump();
    ASSERT_EQ(f.Left->DockSplitter->bnMinimize.Hint, "Minimize");
    f.Centre->MaximizeRestore();
    ASSERT_TRUE(f.Left->IsMinimized());
    EXPECT_EQ(f.Left->DockSplitter->bnMinimize.Hint, "Restore");
    f.Left->DockSplitter->bnMinimize.OnClick(f.Left->DockSplitter->bnMinimize);
    EXPECT_EQ(f.Left->width(), 250);
    EXPECT_EQ(f.Left->DockSplitter->bnMinimize.Hint, "Minimize");
}

TEST(DockPanel, TheSplitterIsScaledTwiceOnAWideScreen)
{
    const TDockMetrics saved = DockMetrics;
    SetDockMetrics(1.5);
    EXPECT_EQ(DockMetrics.DockPanelSplitterSize, 26);
    EXPECT_EQ(DockPanelSplitterThickness(144), 39);
    DockMetrics = saved;
    EXPECT_EQ(DockPanelSplitterThickness(96), 17);
}

TEST(WindowManager, StringsSplitOnCommasOrBlanksInAnyCaseAndJoinInManagerOrder)
{
    TDockableWindowManager m;
    TForm msg("Messages"), diag("DiagramsView"), insp("HorInspector");
    m.NewWindow("Messages", nullptr).SetForm(&msg);
    m.NewWindow("DiagramsView", nullptr).SetForm(&diag);
    m.NewWindow("HorInspector", nullptr).SetForm(&insp);
    EXPECT_EQ(m.GetWindowList("horinspector Messages"), m.GetWindowList("HORINSPECTOR,messages"));
    EXPECT_EQ(m.GetWindowList("Nothing, HorInspector").size(), 1u);
    m.ApplyVisibilityString("DiagramsView Unknown Messages");
    EXPECT_EQ(m.GetVisibilityString(), "Messages,DiagramsView");
    EXPECT_EQ(&m.GetWindow(diag), m.GetWindow("diagramsview"));
    TForm stray("Stray");
    EXPECT_THROW(m.GetWindow(stray), EDockSettingsError);
    // A closed form marks its window not visible.
    msg.show();
    msg.close();
    EXPECT_FALSE(m.GetWindow("Messages")->Visible);
}

TEST(WindowManager, DockingStringsStackWindowsAndAHiddenWindowStaysHidden)
{
    Frame f;
    TDockableWindowManager m;
    TForm a("HorInspector"), b("SecControls"), c("Messages"), d("ScriptInteractive");
    for (TForm* form : {&a, &b, &c, &d})
        m.NewWindow(form->objectName().toStdString(), nullptr).SetForm(form);
    a.show();
    m.ApplyDockingString(*f.Left, "HorInspector SecControls");
    EXPECT_EQ(m.GetDockingString(*f.Left), "HorInspector,SecControls");
    EXPECT_TRUE(b.isHidden());
    EXPECT_FALSE(a.isHidden());
    EXPECT_LT(a.y(), 300);  // the second window went below the first

    f.Bottom->ManualDock(*CreateTabHostForm(c), alNone);
    m.ApplyDockingString(*f.Bottom, "Messages,ScriptInteractive");
    EXPECT_TRUE(f.Bottom->HostsTabHost());
    EXPECT_EQ(m.GetDockingString(*f.Bottom), "Messages,ScriptInteractive");
}

TEST(WindowManager, LayoutsApplyAndTakeBack)
{
    BuildDockSettingsList(1366, 768);
    Frame f;
    TDockableWindowManager m;
    std::vector<std::unique_ptr<TForm>> forms;
    for (const char* n : {"HorInspector", "LseInspector", "T3dInspector", "SecControls", "T3dView", "Messages",
                          "DiagramsView", "ScriptInteractive", "QuickSettings"}) {
        forms.push_back(std::make_unique<TForm>(n));
        m.NewWindow(n, nullptr).SetForm(forms.back().get());
    }
    const TDockLayoutSites sites{&m, {f.Left, f.Right, f.Top, f.Bottom}, forms[5].get()};
    ApplyDockLayout(sites, *CurrentDockSettings);  // "Default Normal 2"
    Pump();
    EXPECT_EQ(m.GetVisibilityString(), "HorInspector,SecControls,T3dView");
    EXPECT_EQ(m.GetDockingString(*f.Left), "HorInspector,LseInspector,T3dInspector,SecControls");
    EXPECT_EQ(m.GetDockingString(*f.Right), "T3dView");
    EXPECT_TRUE(f.Bottom->HostsTabHost());
    EXPECT_EQ(f.Bottom->height(), 0);  // no visible tab: the panel stays collapsed
    EXPECT_GT(f.Left->width(), 0);
    EXPECT_FALSE(forms[0]->isHidden());
    EXPECT_TRUE(forms[1]->isHidden());

    TVialtroDockSettings taken;
    TakeDockLayout(sites, taken);
    EXPECT_EQ(taken.Visible, "HorInspector,SecControls,T3dView");
    EXPECT_EQ(taken.Sites[0].Docked, "HorInspector,LseInspector,T3dInspector,SecControls");
    EXPECT_TRUE(taken.Sites[3].TabHost);
    EXPECT_EQ(taken.Sites[3].Docked, "Messages,DiagramsView,ScriptInteractive");
    EXPECT_EQ(taken.FindFrame("HorInspector").Left, -1);
    EXPECT_EQ(taken.FindFrame("HorInspector").Width, 256);  // the undock size from the layout

    // The free layout floats everything; a frame off every screen comes back onto one.
    TVialtroDockSettings free = DockSettingsByIndex(0);
    free.Visible = "HorInspector";
    free.FindFrame("HorInspector") = {"HorInspector", -5000, 90000, 256, 512};
    ApplyDockLayout(sites, free);
    Pump();
    EXPECT_TRUE(forms[0]->Floating());
    EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(forms[0]->geometry()));
    EXPECT_EQ(f.Left->width(), 0);
    forms[0]->hide();
    FreeDockSettingsList();
}

namespace {

class TPanel : public TDockableForm {
public:
    explicit TPanel(const char* Caption, std::vector<std::string>& Log) : FLog(Log) { setWindowTitle(Caption); }
    void DockStart() override { FLog.push_back(windowTitle().toStdString() + " start"); }
    void DockEnd() override { FLog.push_back(windowTitle().toStdString() + " end"); }

private:
    std::vector<std::string>& FLog;
};

}  // namespace

TEST(FormHost, ShowsOnlyTheActivePanelAndOtherwiseTheEmptyCaption)
{
    std::vector<std::string> log;
    TDockableFormHost host;
    TForm owner1("W1"), owner2("W2");
    auto* p1 = new TPanel("Plan", log);
    auto* p2 = new TPanel("Profile", log);
    p1->show();
    THostedControlPair& a = host.AddHostedControlPair(&owner1, p1);
    THostedControlPair& b = host.AddHostedControlPair(&owner2, p2);
    EXPECT_TRUE(p1->isHidden());
    EXPECT_EQ(host.GetHostedControlPairByControlOwner(&owner2), &b);
    EXPECT_EQ(host.GetHostedControlPairByControl(p1), &a);
    host.SetActiveHostedControlPair(&a);
    host.SetActiveHostedControlPair(&a);
    EXPECT_FALSE(p1->isHidden());
    EXPECT_TRUE(p2->isHidden());
    EXPECT_EQ(host.windowTitle(), "Plan");
    host.RemoveHostedControlPair(&b);  // inactive: nothing visible changes
    EXPECT_EQ(host.windowTitle(), "Plan");
    EXPECT_FALSE(p1->isHidden());
    host.AddHostedControlPair(&owner2, p2);

    // Docking the host calls each panel's DockStart and DockEnd once, in pair order.
    Frame f;
    f.Left->ManualDock(host, alBottom);
    EXPECT_EQ(log, (std::vector<std::string>{"Plan start", "Profile start", "Plan end", "Profile end"}));

    host.RemoveHostedControlPair(host.GetHostedControlPairByControl(p1));
    EXPECT_EQ(host.windowTitle().toStdString(), TranslateText("Κενό"));
    EXPECT_TRUE(p1->isHidden());
    EXPECT_TRUE(p2->isHidden());
    host.Undock();
    delete p1;
}

// A tool window that no layout had placed floated at the frame's default
// (32, 32) of the screen, over the main window's menu bar and tool bars. It
// opens centred on its main window the first time, and where it was last
// closed after that; a layout taken meanwhile keeps that place, and one
// taken before it ever floated gives it none.
TEST(WindowManager, AFloatingWindowOpensCentredOnItsMainWindowThenWhereItWasClosed)
{
    BuildDockSettingsList(1600, 1000);
    Frame f;
    f.Host.setGeometry(60, 50, 700, 500);
    Pump();
    ASSERT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(f.Host.frameGeometry()));
    TDockableWindowManager m;
    TForm layers("DrawingLayers"), messages("Messages");
    m.NewWindow("DrawingLayers", &f.Host).SetForm(&layers);
    m.NewWindow("Messages", &f.Host).SetForm(&messages);
    const TDockLayoutSites sites{&m, {f.Left, f.Right, f.Top, f.Bottom}, &messages};
    TVialtroDockSettings free = DockSettingsByIndex(0);
    free.Visible = "";
    ApplyDockLayout(sites, free);
    Pump();
    ASSERT_TRUE(layers.Floating());
    TVialtroDockSettings before;
    TakeDockLayout(sites, before);
    EXPECT_EQ(before.FindFrame("DrawingLayers").Left, -1) << "not floated yet: no place";

    m.GetWindow("DrawingLayers")->Show();
    Pump();
    EXPECT_EQ(layers.size(), QSize(512, 256)) << "the layout's size";
    EXPECT_EQ(layers.geometry().center(), f.Host.frameGeometry().center());
    EXPECT_NE(layers.pos(), QPoint(32, 32));

    // Moved, closed, and the layout applied again: back where it was.
    layers.move(120, 160);
    layers.close();
    Pump();
    ApplyDockLayout(sites, free);
    m.GetWindow("DrawingLayers")->Show();
    Pump();
    EXPECT_EQ(layers.pos(), QPoint(120, 160));
    TVialtroDockSettings taken;
    TakeDockLayout(sites, taken);
    EXPECT_EQ(taken.FindFrame("DrawingLayers").Left, layers.geometry().left());
    EXPECT_EQ(taken.FindFrame("DrawingLayers").Top, layers.geometry().top());
    layers.hide();
    FreeDockSettingsList();
}
