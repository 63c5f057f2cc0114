// The plan window on the sample project, shown by a plain stand-in view:
// the mouse, wheel and keys driven with QTest (panning, zooming about
// the pointer, the selection box, click selection with Ctrl, Shift and Alt,
// the status text).
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "plan/ui/oriz_form.h"

#include "plan/ui/oriz_plan_link.h"
#include "plan/ui/quick_search_form.h"
#include "plan/ui/ring_form.h"
#include "plan/ui/select_road_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "plan/ui/tests/plan_stand_in.h"

#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "properties/inspector_reader.h"
#include "properties/property_editor.h"
#include "road/road.h"
#include "document/undo.h"
#include "road/road_services.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include <QToolBar>
#include <QLineEdit>
#include <QLabel>

#include "core/tests/test_folders.h"
#include "engine/qt/polyra_control.h"
#include "ui/cursors.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "plan/ui/tests/ring_profile_stand_in.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/common_status_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;
using vialtro::testing::TPlanStandIn;

namespace {

// The plan link of the tests: a terrain height and slope everywhere, a
// road text left of x = 0, and the error-marker clears counted.
class TFakeLink : public IOrizPlanLink {
public:
    // Answers with the same height and slope for any point, so the status text has fixed parts: Z
    // 101.25 is printed as "Z=101.250" and slope 0.0375 as "K=3.75%". The count in Queries lets a
    // test show that a stretch of input asked the terrain nothing.
    TOrizTerrainQuery QueryTerrainSet(double X, double) override
    {
        ++Queries;
        TOrizTerrainQuery q;
        q.Kind = 2;
        q.Z = 101.25;
        q.Slope = 0.0375;
        (void)X;
        return q;
    }
    // The status test repeats this rule on its own side: it expects "[road]" behind the slope when
    // the world X under the pointer is below zero, and nothing otherwise. Change both together.
    std::string RoadAtText(double X, double) override { return X < 0 ? "[road]" : ""; }
    // A NaN X is how the window takes the marker away, and such calls are counted apart. The
    // coordinates are stored in either case, so after a clear ErrorX holds NaN; a test that reads
    // a marker position must do so before the next clear.
    void SetCurrentError(double X, double Y) override
    {
        if (std::isnan(X))
            ++ErrorClears;
        ErrorX = X;
        ErrorY = Y;
    }
    std::string OwnerSuffix(const TCloneable&) override { return {}; }
    std::vector<TRoad*> PlanRoads() override { return Roads; }
    // Index runs over Roads, so a test has to fill Visible to the same length. With at() a missing
    // entry throws instead of reading past the end.
    bool RoadVisible(int32_t Index) override { return Visible.at(static_cast<size_t>(Index)); }
    std::vector<TOrizMessageSource> MessageSources() override { return Sources; }
    // operator[] adds a switch that the map does not hold yet and gives false for it, so a switch
    // left out of the table below reads as off.
    bool ViewSwitch(TOrizSwitch S) override { return Switches[S]; }
    void SetViewSwitch(TOrizSwitch S, bool On) override
    {
        Switches[S] = On;
        if (S == TOrizSwitch::DrawingSelectable && View)
            View->DrawingSelectable = On;
    }
    TOrizTerrainState CurrentTerrain() override { return Terrain; }
    bool CurrentLayerVisible() override { return LayerVisible; }
    // Returns whatever the test put in Found, whichever kind and text are asked for, and notes the
    // question in Searches. An empty Found stands for a search without a match.
    std::optional<TOrizFound> SearchFor(TOrizSearch Kind, const std::string& Text, const void* Last) override
    {
        Searches.push_back({Kind, Text});
        (void)Last;
        return Found;
    }
    std::vector<std::pair<TOrizSearch, std::string>> Searches;
    std::optional<TOrizFound> Found;
    // All kinds start unlocked except EktypSelectable. That one exception is why the print button
    // is expected to start unchecked while the drawing button starts checked.
    std::map<TOrizSwitch, bool> Switches{{TOrizSwitch::DrawingSelectable, true}, {TOrizSwitch::DrawingVisible, true},
                                         {TOrizSwitch::TerrainSelectable, true}, {TOrizSwitch::OrizSelectable, true},
                                         {TOrizSwitch::ParcelsSelectable, true}, {TOrizSwitch::EktypSelectable, false},
                                         {TOrizSwitch::PlaisiaVisible, true}};
    // The last number is 1 where the tests speak of a TIN and 2 where they speak of a DEM. It is
    // not the numbering of TTerrain::TerrainMode, where 1 is the value shown as "[DEM]".
    TOrizTerrainState Terrain{true, false, true, true, true, true, 1};
    bool LayerVisible = true;
    vialtro::testing::TStandInPlanView* View = nullptr;
    int Queries = 0, ErrorClears = 0;
    double ErrorX = 0, ErrorY = 0;
    std::vector<TRoad*> Roads;
    std::vector<bool> Visible;
    std::vector<TOrizMessageSource> Sources;
};

// What the plan window asks of its main window: the message list's
// showings are counted.
class TFakeHost : public ICommonFormHost {
public:
    void SwitchToWorkspace(bool) override {}
    void ReplayLastCommand() override {}
    void PrevItem() override {}
    void NextItem() override {}
    void Redo() override {}
    void ShowWorkspace(int32_t) override {}
    TDockableFormHost* QuickSettingsHost() override { return nullptr; }
    QWidget* ActiveControl() const override { return nullptr; }
    void SetActiveControl(QWidget*) override {}
    // The tree is made without a parent, so no widget deletes it; the fixture does so in TearDown,
    // after the form is gone. The double-click callback is kept so that a test can call it with
    // any row, or with null, without a mouse event.
    QTreeWidget* AddMessageList(int32_t Workspace, std::function<void(QTreeWidgetItem*)> OnDblClick,
                                QMenu* Menu) override
    {
        EXPECT_EQ(Workspace, 0);
        List = new QTreeWidget();
        List->setHeaderHidden(true);
        List->setRootIsDecorated(false);
        DblClick = std::move(OnDblClick);
        PopupMenu = Menu;
        return List;
    }
    void ShowMessageList(QWidget* L) override
    {
        EXPECT_EQ(L, List);
        ++Showings;
    }
    // Knows one action by name and answers null for all other names. The Print action belongs to
    // the fixture, which makes it in SetUp and deletes it in TearDown.
    QAction* MainAction(const QString& Name) const override { return Name == "m_Print" ? Print : nullptr; }
    QAction* Print = nullptr;
    QTreeWidget* List = nullptr;
    std::function<void(QTreeWidgetItem*)> DblClick;
    QMenu* PopupMenu = nullptr;
    int Showings = 0;
};

// Builds a loaded sample project, a shown plan window and the two fakes afresh for each test,
// while graphics, icons and global texts are set up once for the suite. The window holds plain
// pointers to the fakes, the view and the project, so it has to go first. The helpers take pixels
// of the drawing control and send their events at once, so a test may check the result on the next
// line.
class OrizForm : public ::testing::Test {
protected:
    // The style and font are fixed because the road dialog is compared with a stored picture; the
    // desktop's own style or font would change its pixels. The dock clock is replaced by one that
    // stands at 1000, so no time passes for the docking code during a test.
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new vialtro::testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return uint32_t(1000); });
        TPlanStandIn::StartGraphics();
        SetGlobalTexts();
    }
    // The icon folder is deleted last, after FreeProgramIcons, because the icons were registered
    // from its path. The folder is held by a plain pointer for this reason: its end is chosen here
    // and not left to static destruction.
    static void TearDownTestSuite()
    {
        TPlanStandIn::StopGraphics();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        delete Icons;
    }
    // The order matters: the plan is loaded before the form, the link knows the view before the
    // form knows the link, and project, host and link are in place before InitializeForm runs. If
    // the sample does not load, ASSERT_TRUE leaves SetUp and the test body is skipped, but
    // TearDown still runs and must cope with a null Form and Print.
    void SetUp() override
    {
        InitializeDockCommon(96);
        Plan = std::make_unique<TPlanStandIn>();
        ASSERT_TRUE(Plan->LoadSample());
        Form = std::make_unique<TOrizForm>();
        // The tests give pixel positions as plain numbers, up to (1020, 764) for the far corner of
        // the selection box. The control must have this size for them to lie inside it.
        Form->PolyraControl->setFixedSize(1024, 768);
        Form->adjustSize();
        Form->Project = Plan->Project.get();
        Form->Host = &Host;
        Link.View = Plan->View;
        // The action has to exist before the form is initialized, as the window can reach it by
        // name through MainAction from then on. It starts enabled, which the state button test
        // relies on when it sees it go disabled and come back.
        Host.Print = new QAction("Εκτύπωση");
        Host.Print->setObjectName("m_Print");
        Form->SetView(Plan->View, &Link);
        Form->InitializeForm();
        // Context menus are noted as positions instead of being opened, so a test can count them
        // and tell a right click from a pan.
        Form->OnContextMenu = [this](double X, double Y) { Menus.push_back({X, Y}); };
        Form->show();
        Pump();
        // The extents are fitted after the window is shown and its events are handled, so that the
        // control already has its final size. This view is the starting point of the tests, and F4
        // is expected to come back to it exactly.
        Plan->View->ZoomExtents();
        Paint();
    }
    // The form is freed before the members it points to. Left to the destructor, Link and Host
    // would go first, since members are destroyed in reverse order of declaration and both stand
    // after Form. The message tree and the Print action have no other owner and are deleted here;
    // deleting null is harmless when no list was made.
    void TearDown() override
    {
        Form.reset();
        delete Host.List;
        delete Host.Print;
        Plan.reset();
        FinalizeDockCommon();
    }
    // repaint() draws at once, where update() would leave the drawing to a later turn of the event
    // loop. Tests call this after adding items, before they rely on what the pointer finds.
    void Paint()
    {
        Form->PolyraControl->repaint();
        Pump();
    }
    QWidget* Control() { return Form->PolyraControl; }
    // Delta is Qt's angle delta, where 120 is one notch of an ordinary wheel and a positive value
    // means turned away from the user. sendEvent delivers directly, so the view has changed by the
    // time this returns.
    void Wheel(QPoint P, int Delta, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        QWheelEvent e(P, Control()->mapToGlobal(P), QPoint(), QPoint(0, Delta), Qt::NoButton, M, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(Control(), &e);
    }
    // The event is made by hand because QTest::mouseMove has no parameter for held buttons or
    // modifiers, and the pan and box tests depend on both. A move carries NoButton as its cause;
    // the buttons held down go into the next argument.
    void Move(QPoint P, Qt::MouseButtons Held, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, P, Control()->mapToGlobal(P), Qt::NoButton, Held, M);
        QApplication::sendEvent(Control(), &e);
    }
    void World(QPoint P, double& X, double& Y) { Plan->View->PixelToWorld(P.x(), P.y(), X, Y); }
    // The move comes first because it fills the view's hover list, FloatObjects, at the new point;
    // a press alone would meet the list of the old position. The modifiers go with both events, so
    // the window sees the same keys throughout.
    void Click(QPoint P, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        Move(P, Qt::NoButton, M);
        QTest::mouseClick(Control(), Qt::LeftButton, M, P);
    }
    // Rounds to the nearest pixel, so the point that is hit may lie up to half a pixel from the
    // world point in each direction. Call it again after the view has moved or zoomed; the result
    // holds for the present view only.
    QPoint PixelOf(double X, double Y)
    {
        double px, py;
        Plan->View->WorldToPixel(X, Y, px, py);
        return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    }

    static inline vialtro::testing::TempFolder* Icons = nullptr;
    std::unique_ptr<TPlanStandIn> Plan;
    std::unique_ptr<TOrizForm> Form;
    TFakeLink Link;
    TFakeHost Host;
    std::vector<std::pair<double, double>> Menus;
};

// The world point under pixel (300, 200) is read before and after each notch and must stay put,
// which fails if the zoom is about the centre of the view. The steps also have to cancel out, so
// that turning the wheel back and forth does not let the scale drift.
TEST_F(OrizForm, WheelZoomsAboutThePointerAndStepsBackExactly)
{
    TGrx& g = *Plan->View;
    const QPoint p(300, 200);
    double x0, y0;
    World(p, x0, y0);
    const double scale = g.ViewScaleX;
    Wheel(p, -120);
    // The factor is 1/1.4: a scale of 14 becomes 10 with one notch towards the user, and the notch
    // back multiplies by 1.4 to give 14 again. The way back is compared with a small relative
    // tolerance because the two factors are rounded and their product need not be exactly 1.
    EXPECT_DOUBLE_EQ(g.ViewScaleX, scale * 0.7142857142857143);
    EXPECT_EQ(Form->MouseStat, 2);
    double x1, y1;
    World(p, x1, y1);
    EXPECT_NEAR(x1, x0, 1e-6);
    EXPECT_NEAR(y1, y0, 1e-6);
    Wheel(p, 120);
    EXPECT_NEAR(g.ViewScaleX, scale, scale * 1e-12);
    World(p, x1, y1);
    EXPECT_NEAR(x1, x0, 1e-6);
    // The next move ends the wheel state.
    Move(p, Qt::NoButton);
    EXPECT_EQ(Form->MouseStat, 0);
    // Shift+wheel turns the view instead.
    const double angle = g.ViewAngle;
    Wheel(p, -120, Qt::ShiftModifier);
    // EXPECT_DOUBLE_EQ allows four units in the last place, so the step has to be this literal; a
    // version rounded to fewer digits fails. The scale is checked beside it to show that Shift
    // replaces the zoom and does not add to it.
    EXPECT_DOUBLE_EQ(g.ViewAngle, angle + 0.06981316953897476);
    EXPECT_NEAR(g.ViewScaleX, scale, scale * 1e-12);
    Wheel(p, 120, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(g.ViewAngle, angle);
}

// MouseStat goes to 4 while the right button is down without a pan and to 1 once the pan has
// begun. Which of the two it was decides whether the release opens the menu.
TEST_F(OrizForm, RightPressMovedSixPixelsIsAClickAndSevenPans)
{
    TGrx& g = *Plan->View;
    double cx, cy;
    g.GetViewPosition(cx, cy);
    const QPoint p(500, 400);
    QTest::mousePress(Control(), Qt::RightButton, {}, p);
    // Six pixels are moved along both axes, so the pointer is about 8.5 pixels away in a straight
    // line and it still counts as a click. The limit is thus held against each axis and not
    // against the distance.
    Move(p + QPoint(6, -6), Qt::RightButton);
    EXPECT_EQ(Form->MouseStat, 4);
    QTest::mouseRelease(Control(), Qt::RightButton, {}, p + QPoint(6, -6));
    ASSERT_EQ(Menus.size(), 1u);
    double nx, ny;
    g.GetViewPosition(nx, ny);
    // Compared exactly, since a click must not touch the view position at all; a tolerance would
    // hide a small jump.
    EXPECT_EQ(nx, cx);
    EXPECT_EQ(ny, cy);

    // Seven pixels pan; from there the world point under the pointer
    // follows it.
    QTest::mousePress(Control(), Qt::RightButton, {}, p);
    Move(p + QPoint(7, 0), Qt::RightButton);
    EXPECT_EQ(Form->MouseStat, 1);
    double wx, wy;
    // The reference point is read after the seventh pixel, not at the press. What is promised is
    // that the world point follows the pointer from the start of the pan, so measuring from p
    // would also test the few pixels before it.
    World(p + QPoint(7, 0), wx, wy);
    Move(p + QPoint(40, 25), Qt::RightButton);
    double fx, fy;
    World(p + QPoint(40, 25), fx, fy);
    EXPECT_NEAR(fx, wx, 1e-6);
    EXPECT_NEAR(fy, wy, 1e-6);
    EXPECT_GT(Link.ErrorClears, 0);
    QTest::mouseRelease(Control(), Qt::RightButton, {}, p + QPoint(40, 25));
    EXPECT_EQ(Menus.size(), 1u) << "a pan opens no menu";
    EXPECT_EQ(Form->MouseStat, 0);
}

// The middle button pans from the press on, with no dead zone: MouseStat is 1 before any move, and
// the reference point is the one under the press itself. Compare the right button, which has to
// leave room for a click.
TEST_F(OrizForm, MiddleDragAndSpacePan)
{
    TGrx& g = *Plan->View;
    const QPoint p(200, 300);
    double wx, wy;
    World(p, wx, wy);
    QTest::mousePress(Control(), Qt::MiddleButton, {}, p);
    EXPECT_EQ(Form->MouseStat, 1);
    Move(p + QPoint(-30, 12), Qt::MiddleButton);
    double fx, fy;
    World(p + QPoint(-30, 12), fx, fy);
    EXPECT_NEAR(fx, wx, 1e-6);
    EXPECT_NEAR(fy, wy, 1e-6);
    QTest::mouseRelease(Control(), Qt::MiddleButton, {}, p + QPoint(-30, 12));
    EXPECT_EQ(Form->MouseStat, 0);

    // Space: moves pan while it is held, from where the pointer was.
    QCursor::setPos(Control()->mapToGlobal(p));
    // The position is read back instead of taken as p, because a platform may ignore or adjust a
    // request to place the cursor. A key event carries no pointer position, so the pan has to
    // start from where the cursor really is.
    const QPoint start = Control()->mapFromGlobal(QCursor::pos());
    double sx, sy;
    World(start, sx, sy);
    QTest::keyPress(Control(), Qt::Key_Space);
    EXPECT_EQ(Form->MouseStat, 1);
    Move(start + QPoint(15, 15), Qt::NoButton);
    World(start + QPoint(15, 15), fx, fy);
    EXPECT_NEAR(fx, sx, 1e-6);
    EXPECT_NEAR(fy, sy, 1e-6);
    QTest::keyRelease(Control(), Qt::Key_Space);
    EXPECT_EQ(Form->MouseStat, 0);
    double cx, cy;
    g.GetViewPosition(cx, cy);
    // With the key released a further move must leave the view exactly as it was, even though no
    // button changed in between.
    Move(start + QPoint(60, 60), Qt::NoButton);
    double nx, ny;
    g.GetViewPosition(nx, ny);
    EXPECT_EQ(nx, cx);
    EXPECT_EQ(ny, cy);
}

// The two notches are given near a corner, so they change the scale by 1.4 * 1.4 = 1.96 and, as
// the zoom is about the pointer, shift the centre as well. F4 has to restore both to what SetUp's
// fit gave.
TEST_F(OrizForm, F4FitsTheExtentsAgain)
{
    TGrx& g = *Plan->View;
    double cx, cy;
    g.GetViewPosition(cx, cy);
    const double scale = g.ViewScaleX;
    Wheel(QPoint(10, 10), 120);
    Wheel(QPoint(10, 10), 120);
    QTest::keyClick(Control(), Qt::Key_F4);
    double nx, ny;
    g.GetViewPosition(nx, ny);
    EXPECT_DOUBLE_EQ(nx, cx);
    EXPECT_DOUBLE_EQ(ny, cy);
    EXPECT_DOUBLE_EQ(g.ViewScaleX, scale);
}

TEST_F(OrizForm, StatusPanelZeroReadsCoordinatesTerrainAndRoad)
{
    const QPoint p(100, 100);
    Move(p, Qt::NoButton);
    double x, y;
    World(p, x, y);
    const std::string text = Form->CurrentMsgArray()[0].s;
    char expected[128];
    // The expected text is built from the world position of the same pixel, so the test does not
    // depend on where the sample plan lies. The doubled percent sign prints one, giving "K=3.75%"
    // for the link's slope of 0.0375.
    std::snprintf(expected, sizeof expected, "X=%.3f  Y=%.3f  Z=101.250  K=3.75%%", x, y);
    EXPECT_EQ(text, std::string(expected) + (x < 0 ? "[road]" : ""));
    // While a button is held the terrain is not asked.
    const int queries = Link.Queries;
    // The count was read before the press, so neither the press nor the move that follows may ask
    // the terrain.
    QTest::mousePress(Control(), Qt::MiddleButton, {}, p);
    Move(p + QPoint(3, 3), Qt::MiddleButton);
    EXPECT_EQ(Link.Queries, queries);
    QTest::mouseRelease(Control(), Qt::MiddleButton, {}, p + QPoint(3, 3));
}

// MouseFunc is 105 while a selection box is open and 0 when none is. The box is opened by a drag
// of more than six pixels or by a click on empty space, and it is closed by the next click, which
// selects, or by Escape, which does not.
TEST_F(OrizForm, ADraggedBoxStaysOpenUntilTheNextClickSelects)
{
    TGrx& g = *Plan->View;
    // A box around the whole plan, from an empty corner.
    const QPoint a(2, 2), b(1020, 764);
    QTest::mousePress(Control(), Qt::LeftButton, {}, a);
    Move(a + QPoint(6, 0), Qt::LeftButton);
    EXPECT_EQ(Form->MouseFunc(), 0) << "six pixels open no box";
    Move(a + QPoint(7, 0), Qt::LeftButton);
    EXPECT_EQ(Form->MouseFunc(), 105);
    Move(b, Qt::LeftButton);
    QTest::mouseRelease(Control(), Qt::LeftButton, {}, b);
    EXPECT_EQ(Form->MouseFunc(), 105) << "the box stays open after the release";
    // The release must select nothing yet; selecting here as well would make the closing click act
    // on an existing selection.
    EXPECT_EQ(g.SelectedCount(), 0);
    Move(b, Qt::NoButton);
    QTest::mouseClick(Control(), Qt::LeftButton, {}, b);
    EXPECT_EQ(Form->MouseFunc(), 0);
    // The box runs from near one corner of the control to near the other, and the view still fits
    // the extents, so the number of items in the plan is the expected count. A zoom added before
    // this point would break that.
    EXPECT_EQ(g.SelectedCount(), static_cast<int>(Plan->Items().size()));
    // With a selection and no Ctrl, a click on empty space clears it.
    Click(a);
    EXPECT_EQ(g.SelectedCount(), 0);
    // Clearing the selection and opening a box take two clicks. The first click on the empty
    // corner uses itself up on the clearing, and the second, finding nothing selected, opens the
    // box.
    EXPECT_EQ(Form->MouseFunc(), 0);
    // With nothing selected, the click itself opens a box there.
    Click(a);
    EXPECT_EQ(Form->MouseFunc(), 105);
    QTest::keyClick(Control(), Qt::Key_Escape);
    EXPECT_EQ(Form->MouseFunc(), 0);
}

// Follows one selection through its modifiers: plain gives {first}, Ctrl adds to give {first,
// other}, Ctrl again on first leaves {other}, Shift on second gives {first, second}, and a plain
// click ends with {other}. Each step starts from the result of the one before, so they cannot be
// reordered.
TEST_F(OrizForm, ClicksSelectWithCtrlShiftAndAlt)
{
    TGrx& g = *Plan->View;
    // Two lines of the default layer (beside its circle) and the area of
    // another layer, each picked where it lies alone.
    TGrxItem* first = Plan->ItemOfLayer(0, 0);
    TGrxItem* second = Plan->AddCrossingLines(1).front();
    TGrxItem* other = Plan->ItemOfLayer(1, 0);
    ASSERT_TRUE(first && second && other);
    // The pixel is worked out at the moment of the click, from a point that lies on the item
    // itself. The middle of its bounds would not do, since an outline may have empty space there.
    const auto at = [&](TGrxItem* item) {
        double x, y;
        Plan->PointOn(*item, x, y);
        return PixelOf(x, y);
    };
    Click(at(first));
    ASSERT_EQ(g.SelectedCount(), 1);
    EXPECT_EQ(g.CurrentItem(), first);
    EXPECT_NE(Form->CurrentMsgArray()[2].s.find(" ["), std::string::npos) << "the name carries its layer";
    Click(at(other), Qt::ControlModifier);
    EXPECT_EQ(g.SelectedCount(), 2);
    // Ctrl on a selected item deselects only that one.
    Click(at(first), Qt::ControlModifier);
    ASSERT_EQ(g.SelectedCount(), 1);
    EXPECT_EQ(g.SelectedAt(0), other);
    // Shift selects every item of that class and layer, in view or not.
    Click(at(second), Qt::ShiftModifier);
    int ofLayer = 0;
    // The expected set is counted from the plan by the rule under test: same owner and same
    // dynamic type. The circle that shares the layer has another type and stays out, which leaves
    // the sample's line and the added one.
    for (TGrxItem* item : Plan->Items())
        if (item->Owner == second->Owner && typeid(*item) == typeid(*second))
            ++ofLayer;
    EXPECT_EQ(ofLayer, 2);
    EXPECT_EQ(g.SelectedCount(), ofLayer);
    EXPECT_TRUE(first->GetSelected());
    EXPECT_FALSE(other->GetSelected());
    // After a Shift selection there is no current item, although an item was clicked; the plain
    // click at the start did make its item current.
    EXPECT_EQ(g.CurrentItem(), nullptr);
    // A plain click starts again with one item.
    Click(at(other));
    EXPECT_EQ(g.SelectedCount(), 1);
}

// The pointer over an item showed the system's hand: it is the program's
// on-item cursor (7) of the cursor table.
TEST_F(OrizForm, ThePointerOverAnItemShowsTheOnItemCursor)
{
    // The program's cursors have to be loaded before the pointer moves, since the expected picture
    // is taken from ScreenCursor(7).
    LoadResourceCursors();
    Plan->AddCrossingLines(3);
    Paint();
    Move(PixelOf(TPlanStandIn::CrossX, TPlanStandIn::CrossY), Qt::NoButton);
    // Makes sure the move did find an item. Without this a miss would show up further down as a
    // wrong cursor and point to the wrong cause.
    ASSERT_FALSE(Plan->View->FloatObjects.empty());
    const QCursor shown = Control()->cursor();
    // A cursor of the system reports its own shape, such as the pointing hand, and stops here. The
    // pictures are compared as QImage because QPixmap offers no comparison of contents.
    ASSERT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.pixmap().toImage(), ScreenCursor(7).pixmap().toImage());
    EXPECT_EQ(shown.hotSpot(), ScreenCursor(7).hotSpot());
}

TEST_F(OrizForm, AltClickStepsThroughTheHoverListAndWraps)
{
    TGrx& g = *Plan->View;
    // Three lines through one point.
    std::vector<TGrxItem*> stack = Plan->AddCrossingLines(3);
    Paint();
    ASSERT_EQ(stack.size(), 3u);
    const QPoint p = PixelOf(TPlanStandIn::CrossX, TPlanStandIn::CrossY);
    Click(p);
    ASSERT_EQ(g.FloatObjects.size(), 3u);
    // A copy is taken because each later click moves the pointer again and may fill the list anew.
    // The steps are all measured against this one order.
    const std::vector<TCloneable*> order = g.FloatObjects;
    TGrxItem* start = g.CurrentItem();
    ASSERT_NE(start, nullptr);
    // An item that is not in the list gives 3, the size of the list. The check below expects
    // values from 0 to 2, so such an item fails there and is not taken for a valid step.
    const auto index = [&](TGrxItem* item) {
        return std::find(order.begin(), order.end(), item) - order.begin();
    };
    // With the start at index 1 the three Alt clicks have to give 1, 2, 0, 1. Three steps through
    // three items therefore pass each of them and end where they began, which is what the last
    // check asks.
    std::vector<long> seen{index(start)};
    for (int i = 0; i < 3; ++i) {
        Click(p, Qt::AltModifier);
        ASSERT_EQ(g.SelectedCount(), 1);
        seen.push_back(index(g.CurrentItem()));
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3);
    EXPECT_EQ(seen.back(), seen.front());
}

}  // namespace

namespace {

// ErrorType 1 is information, 2 an error and 3 a warning in these tests. The stamp gives the order
// of the messages, while the hour only gives the time shown: 10.5 is stored as 46000 + 10.5/24 and
// appears as 10:30:00. The coordinates x and y count as a plan point when eventType is 1.
std::unique_ptr<TMsgEvent> Event(int errorType, int64_t stamp, double hour, int eventType = 0, double x = 0,
                                 double y = 0)
{
    auto e = std::make_unique<TMsgEvent>();
    e->ErrorType = errorType;
    e->EventType = eventType;
    e->EventData1 = x;
    e->EventData2 = y;
    e->EventMicroSecs = stamp;
    e->EventDateTime = 46000 + hour / 24;
    return e;
}

// Reads the first column of the top-level rows in the order they stand, since the order is part of
// what the session test checks.
std::vector<std::string> Nodes(QTreeWidget& tree)
{
    std::vector<std::string> texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts.push_back(tree.topLevelItem(i)->text(0).toStdString());
    return texts;
}

// Messages are gathered from the link when the session ends, not as they are made. Sources of
// another session are left out, and the rest are merged into one list across their objects.
TEST_F(OrizForm, ASessionShowsItsObjectsMessagesByTheTimeTheyWereMade)
{
    // A message from before the session creates the list and fills a row, so the check for an
    // empty tree has something to be emptied.
    Form->AddOrizMessage("old", nullptr, false);
    Form->StartOrizSession();
    ASSERT_NE(Host.List, nullptr);
    EXPECT_EQ(Host.List->topLevelItemCount(), 0) << "a session starts with an empty tree";
    // Read after StartOrizSession, so that it is the number of the session now open; the sources
    // below are marked with it or with the one before.
    const int32_t session = PlanSessionCounter;
    // Stamps and hours disagree on purpose. Road A's second message has stamp 40 but the time
    // 10:45, so sorting by stamp puts it after 12:15:00, while sorting by the shown time would put
    // it second. The sources hold plain pointers to these events, which must live until the
    // session has ended.
    auto a1 = Event(1, 10, 10.5), a2 = Event(1, 40, 10.75), b1 = Event(2, 20, 11), c1 = Event(1, 30, 12.25);
    auto old = Event(1, 5, 9);
    Link.Sources = {
        {session, {{"road A first", a1.get()}, {"road A no event", nullptr}, {"road A second", a2.get()}}},
        {session - 1, {{"earlier session", old.get()}}},
        {session, {{"road B", b1.get()}}},
        {session, {{"intersection", c1.get()}}},
    };
    Form->EndOrizSession();
    const std::vector<std::string> nodes = Nodes(*Host.List);
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0], "10:30:00 road A first");
    EXPECT_EQ(nodes[1], "11:00:00 road B");
    EXPECT_EQ(nodes[2], "12:15:00 intersection");
    EXPECT_EQ(nodes[3], "10:45:00 road A second");
    // The time is cut off before comparing, as it is the clock's time when the test runs;
    // "hh:mm:ss" takes eight characters.
    EXPECT_EQ(nodes[4].substr(8), " road A no event") << "a message without an event comes last, stamped now";
    // The error brought the messages window forward; information did not.
    EXPECT_EQ(Host.Showings, 1);
    // Each row ends with a carriage return and line feed, the last one included.
    EXPECT_EQ(Form->MessagesText(), nodes[0] + "\r\n" + nodes[1] + "\r\n" + nodes[2] + "\r\n" + nodes[3] + "\r\n" +
                                        nodes[4] + "\r\n");
    Form->mi_ClearMessagesClick();
    EXPECT_EQ(Host.List->topLevelItemCount(), 0);
}

// Two things are told apart here: what brings the window forward and what is drawn red.
// Information does neither, a warning brings it forward but stays black, and an error does both. A
// message without an event comes forward when the last argument asks for it.
TEST_F(OrizForm, OnlyErrorsAreRedAndWarningsComeForward)
{
    Form->StartOrizSession();
    auto info = Event(1, 1, 8), warning = Event(3, 2, 8), error = Event(2, 3, 8);
    Form->AddOrizMessage("information", info.get(), false);
    EXPECT_EQ(Host.Showings, 0);
    Form->AddOrizMessage("warning", warning.get(), false);
    EXPECT_EQ(Host.Showings, 1) << "a warning brings the window forward";
    Form->AddOrizError("error");
    EXPECT_EQ(Host.Showings, 2);
    Form->AddOrizMessage("asked", nullptr, true);
    EXPECT_EQ(Host.Showings, 3);
    QTreeWidget& tree = *Host.List;
    // The tree has to be shown and its events handled before the rows have a place; the rectangles
    // and the picture below are taken from that layout.
    tree.resize(300, 120);
    tree.show();
    Pump();
    // The viewport is grabbed, not the whole tree, because visualItemRect answers in viewport
    // coordinates. With the frame in the picture the rows would be searched a little off their
    // place.
    const QImage image = tree.viewport()->grab().toImage();
    // Looks for one clearly red pixel in the row. The edges of letters are blended with the
    // background, so the limits ask for strong red with little green and blue instead of one exact
    // colour.
    const auto redInRow = [&](int row) {
        const QRect r = tree.visualItemRect(tree.topLevelItem(row));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= std::min(r.right(), 200); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(redInRow(0));
    EXPECT_FALSE(redInRow(1)) << "a warning is drawn black";
    EXPECT_TRUE(redInRow(2));
    EXPECT_FALSE(redInRow(3));
    tree.hide();
}

// Four rows cover the cases: two plan points, an event that has coordinates but event type 0, and
// a message without an event. Row 2 would jump to (1, 1) if the coordinates were used without
// looking at the type.
TEST_F(OrizForm, ADoubleClickOnAPlanPointMessageCentresTheViewAndSetsTheMarker)
{
    auto here = Event(2, 1, 8, 1, 476700, 4205300), there = Event(1, 2, 8, 1, 477000, 4205400),
         nowhere = Event(2, 3, 8, 0, 1, 1);
    Form->AddOrizMessage("here", here.get(), false);
    Form->AddOrizMessage("there", there.get(), false);
    Form->AddOrizMessage("nowhere", nowhere.get(), false);
    Form->AddOrizMessage("plain", nullptr, false);
    double cx, cy;
    Plan->View->GetViewPosition(cx, cy);
    // The cases that must do nothing come first, including a double click that hit no row and
    // arrives as null. The view is then still at its starting position and can be compared with it
    // exactly.
    Host.DblClick(Host.List->topLevelItem(2));
    Host.DblClick(Host.List->topLevelItem(3));
    Host.DblClick(nullptr);
    double nx, ny;
    Plan->View->GetViewPosition(nx, ny);
    EXPECT_EQ(nx, cx);
    EXPECT_EQ(ny, cy);
    Host.DblClick(Host.List->topLevelItem(0));
    Plan->View->GetViewPosition(nx, ny);
    EXPECT_EQ(nx, 476700);
    EXPECT_EQ(ny, 4205300);
    EXPECT_EQ(Link.ErrorX, 476700);
    EXPECT_EQ(Link.ErrorY, 4205300);
    Host.DblClick(Host.List->topLevelItem(1));
    // A second message moves the marker on, so it is not left at the first point.
    EXPECT_EQ(Link.ErrorX, 477000);
    EXPECT_EQ(Link.ErrorY, 4205400);
}

// CurrentRoad answers without asking anyone: the plan's single road whether visible or not, else
// the one visible road, else null when several could be meant. CurrentRoadOrSelect goes on from
// there with a warning or the selection dialog.
TEST_F(OrizForm, TheCurrentRoadIsTheOneVisibleRoadAndNoneVisibleWarns)
{
    TRoad a(Plan->Project.get()), b(Plan->Project.get());
    Link.Roads = {&a};
    Link.Visible = {false};
    EXPECT_EQ(Form->CurrentRoad(), &a) << "the plan's only road, even hidden";
    Link.Roads = {&a, &b};
    Link.Visible = {false, true};
    EXPECT_EQ(Form->CurrentRoad(), &b);
    Link.Visible = {true, true};
    EXPECT_EQ(Form->CurrentRoad(), nullptr);
    // No visible road: a warning and no road, also when every road was asked.
    Link.Visible = {false, false};
    std::vector<std::string> warnings;
    // The handler is global and captures local variables by reference, so the old one has to be
    // put back before the test returns. Its return value stands for the button pressed.
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        EXPECT_EQ(r.Kind, TMsgKind::Warning);
        warnings.push_back(r.Text);
        return 1;
    });
    int dialogs = 0;
    // Takes the place of the dialog and counts its calls. That shows the difference between a
    // dialog that was not opened and one that was opened and gave no road.
    Form->SelectRoad = [&](const std::vector<TRoad*>&, bool) -> std::optional<TRoadSelection> {
        ++dialogs;
        return TRoadSelection{&a, false};
    };
    TRoadSelection s = Form->CurrentRoadOrSelect(true);
    EXPECT_EQ(s.Road, nullptr);
    EXPECT_FALSE(s.AllRoads);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Πρέπει να επιλέξετε ένα δρόμο.");
    EXPECT_EQ(dialogs, 0);
    // With a visible road the dialog chooses; Cancel gives no road.
    Link.Visible = {true, true};
    s = Form->CurrentRoadOrSelect(false);
    EXPECT_EQ(s.Road, &a);
    EXPECT_EQ(dialogs, 1);
    Form->SelectRoad = [&](const std::vector<TRoad*>&, bool) -> std::optional<TRoadSelection> { return {}; };
    // Road b is now the one visible road and CurrentRoad would return it. The dialog is asked all
    // the same, and its empty answer must not fall back to b.
    Link.Visible = {false, true};
    s = Form->CurrentRoadOrSelect(true);
    EXPECT_EQ(s.Road, nullptr) << "Cancel gives no road though one was current";
    SetMessageBoxHandler(old);
}

TEST_F(OrizForm, TheRoadSelectionListsVisibleRoadsInNaturalOrderAndPreviewsTheOneInQuestion)
{
    TProject& project = *Plan->Project;
    if (!project.Manager)
        project.Manager = std::make_unique<TManager>(&project);
    // Three roads with boxes in the middle of the plan, one hidden.
    std::vector<std::unique_ptr<TRoad>> roads;
    // Plan order and list order differ: roads[0] is "Δρόμος 10" and stands second in the list,
    // roads[1] is "δρόμος 2" and stands first. Compared as plain text, 10 would come before 2. The
    // third name belongs to the hidden road and must not appear.
    const char* names[] = {"Δρόμος 10", "δρόμος 2", "Κρυφός"};
    double x, y;
    Plan->View->GetViewPosition(x, y);
    for (int i = 0; i < 3; ++i) {
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        set->Name = names[i];
        auto road = std::make_unique<TRoad>(&project);
        road->RoadSetID = set->Id;
        // The boxes surround the present view position, so each road counts as in view, and the
        // preview picks by plan order among the visible ones.
        road->SetminX(x - 10 - i), road->SetmaxX(x + 10), road->SetminY(y - 10), road->SetmaxY(y + 10);
        roads.push_back(std::move(road));
    }
    TSelectRoadForm form(Form.get());
    // The flags stand in the order of the roads. The bool after them decides whether the all-roads
    // box is offered: hidden here, shown in the third dialog.
    form.FillForm({roads[0].get(), roads[1].get(), roads[2].get()}, {true, true, false}, false, Form.get());
    ASSERT_EQ(form.ComboBox1->count(), 2);
    EXPECT_EQ(form.ComboBox1->itemText(0).toStdString(), "δρόμος 2");  // 2 before 10, case ignored
    EXPECT_EQ(form.ComboBox1->itemText(1).toStdString(), "Δρόμος 10");
    EXPECT_TRUE(form.chkAllRoads->isHidden());
    // Nothing picked before: the first road in view (plan order) is previewed.
    EXPECT_EQ(form.PrevRoad, roads[0].get());
    EXPECT_TRUE(roads[0]->PreviewDraw);
    EXPECT_EQ(form.SelectedRoad().Road, roads[0].get());
    form.adjustSize();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "select_road_form"));

    // Moving through the list moves the preview and remembers the road.
    form.ComboBox1->setCurrentIndex(0);
    // The handler is called directly, so the test does not depend on which signal of the combo box
    // the form listens to.
    form.ComboBox1Change();
    EXPECT_FALSE(roads[0]->PreviewDraw);
    EXPECT_TRUE(roads[1]->PreviewDraw);
    EXPECT_EQ(LastChosenRoad(), roads[1].get());
    form.reject();
    EXPECT_FALSE(roads[1]->PreviewDraw) << "the preview ends with the dialog";

    // A second dialog starts at the road chosen last; the window's own last
    // road wins over it; the all-roads box disables the list. (The roads
    // have no points: centring on one went elsewhere.)
    Plan->View->SetViewPosition(x, y);
    // The choice is remembered outside the dialog, so a new one starts with roads[1] although the
    // list and the view are the same as before. LastRoadSelected of the window is set later and
    // then takes precedence with roads[0].
    TSelectRoadForm again(Form.get());
    again.FillForm({roads[0].get(), roads[1].get(), roads[2].get()}, {true, true, false}, true, Form.get());
    EXPECT_EQ(again.SelectedRoad().Road, roads[1].get());
    again.reject();
    Form->LastRoadSelected = roads[0].get();
    Plan->View->SetViewPosition(x, y);
    TSelectRoadForm third(Form.get());
    third.FillForm({roads[0].get(), roads[1].get(), roads[2].get()}, {true, true, false}, true, Form.get());
    EXPECT_EQ(third.SelectedRoad().Road, roads[0].get());
    EXPECT_FALSE(third.chkAllRoads->isHidden());
    third.chkAllRoads->setChecked(true);
    EXPECT_FALSE(third.ComboBox1->isEnabled());
    EXPECT_TRUE(third.SelectedRoad().AllRoads);
    third.reject();
    // The roads end with this test, but the window lives on until TearDown, so it must not keep a
    // pointer to one of them.
    Form->LastRoadSelected = nullptr;
}

// A ring of radius 30 for right-hand traffic drawn at the view's position,
// calculated.
template <class TView>
void DrawRingAtView(TRoad& Ring, TView& View)
{
    double x, y;
    View.GetViewPosition(x, y);
    // The traffic direction is set before the vertices are created, as it belongs to the options
    // the ring is made with. It also decides which shoulder is the inner one, and the apron is
    // expected in ErismaLeft for that reason.
    Ring.Options.RightTrafficDirection = true;
    TRoadEditState drawn;
    // The first point is the centre and the second lies 30 to its right, so their distance is the
    // radius.
    drawn.PrePnt = {{x, y}, {x + 30, y}};
    CreateCircularPIs(Ring, drawn, false, Undefined, false);
    Ring.Calculate();
}

TEST_F(OrizForm, TheRingCorrectionRebuildsAChangedRingInOneUndoBlockAndLeavesAnUnchangedOneAlone)
{
    TRoad ring(Plan->Project.get());
    DrawRingAtView(ring, *Plan->View);
    TRealPoint centre;
    ASSERT_TRUE(ring.IsCircularRoad(centre));
    // Measured from the first vertex to the centre found at the start, not to a centre found
    // again. A ring that was rebuilt elsewhere would therefore show in this value too.
    const auto radius = [&] { return std::hypot(ring.iPI(0)->X - centre.xi, ring.iPI(0)->Y - centre.yi); };
    const double r0 = radius();
    TUndo& undo = *Form->GetUndo();
    const size_t blocks = undo.UndoCaptions().size();

    // Cancel, and OK without a change: nothing happens.
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    // FixRing returns whether it changed the ring. A cancelled dialog and an accepted one with the
    // same values both give false, and neither may leave an empty block in the undo list.
    EXPECT_FALSE(FixRing(*Form, ring));
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
    EXPECT_FALSE(FixRing(*Form, ring));
    EXPECT_EQ(undo.UndoCaptions().size(), blocks);
    EXPECT_NEAR(radius(), r0, 1e-9);

    // A new apron alone widens the inner shoulder (the left one for
    // right-hand traffic) and keeps the vertices.
    const double firstX = ring.iPI(0)->X;
    Form->ExecDialog = [](QDialog& d) {
        static_cast<TInpRoundRoadForm&>(d).lblApron->setText("2.5");
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(FixRing(*Form, ring));
    EXPECT_EQ(ring.Options.ErismaLeft, 2.5);
    // Exact equality shows that the vertices were left alone; building them again would give a
    // value that is only close.
    EXPECT_EQ(ring.iPI(0)->X, firstX);
    ASSERT_EQ(undo.UndoCaptions().size(), blocks + 1);
    // The captions are listed newest first, so front() is the block just made.
    EXPECT_EQ(undo.UndoCaptions().front(), "Διόρθωση δακτυλίου");

    // A larger diameter builds the ring again about its centre.
    const double icd = 2 * (r0 - 0.0004 + ring.Options.PlatosRight);
    Form->ExecDialog = [icd](QDialog& d) {
        static_cast<TInpRoundRoadForm&>(d).lblICD->setText(QString::number(icd + 20, 'f', 3));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(FixRing(*Form, ring));
    TRealPoint after;
    ASSERT_TRUE(ring.IsCircularRoad(after));
    EXPECT_NEAR(after.xi, centre.xi, 1e-3);
    EXPECT_NEAR(after.yi, centre.yi, 1e-3);
    EXPECT_GT(radius(), r0 + 5);
    ASSERT_EQ(undo.UndoCaptions().size(), blocks + 2);
    // Undo gives the ring its old size back.
    ASSERT_TRUE(undo.UndoAction());
    // The ring is calculated again after the undo before it is measured. One UndoAction is enough
    // for the whole rebuild because it was made as one block.
    ring.Calculate();
    EXPECT_NEAR(radius(), r0, 1e-6);
    Form->ExecDialog = nullptr;
}

// A change of length is what calls for a new profile. The three runs are an apron that keeps the
// length, a diameter that changes it, and a changed diameter on a ring whose RoundAbout option is
// off.
TEST_F(OrizForm, TheRingCorrectionRemakesTheProfileOfARingThatChangedLength)
{
    TRoad ring(Plan->Project.get());
    DrawRingAtView(ring, *Plan->View);
    ring.GradeOptions.RoundAbout = true;
    ring.GradeOptions.Slope1 = 2;
    // Counts what is written to the profile. It has to exist before FixRing runs and stay alive
    // through the three calls, as the counts add up over them.
    vialtro::testing::TRingProfileStandIn profile;
    // A new apron alone keeps the ring's length: the profile stays.
    Form->ExecDialog = [](QDialog& d) {
        static_cast<TInpRoundRoadForm&>(d).lblApron->setText("2.5");
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(FixRing(*Form, ring));
    EXPECT_EQ(profile.Written.GroundLines, 0);
    // A larger ring: the profile again, without its mandatory points.
    const double length = ring.EndXth();
    Form->ExecDialog = [](QDialog& d) {
        auto& f = static_cast<TInpRoundRoadForm&>(d);
        // The new diameter is taken from what the dialog shows, so each accepted run makes the
        // ring larger again. The last run below uses the same function and still counts as a
        // change.
        f.lblICD->setText(QString::number(f.lblICD->text().toDouble() + 20, 'f', 3));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(FixRing(*Form, ring));
    // A diameter larger by 20 lengthens a full circle by 20 * 3.14, about 63, so the limit of 10
    // leaves ample room and still excludes rounding.
    EXPECT_GT(ring.EndXth(), length + 10);
    EXPECT_EQ(profile.Written.MandatoryDeletes, 1);
    EXPECT_EQ(profile.Written.GroundLines, 1);
    EXPECT_EQ(profile.Written.GradeLines, 1);
    // One ground value is expected for each entry of DiaPlaceList, read after the rebuild; a list
    // from the shorter ring would have the wrong size.
    EXPECT_EQ(profile.Written.Ground.size(), ring.DiaPlaceList.size());
    // A ring without a profile of its own is rebuilt and nothing more.
    ring.GradeOptions.RoundAbout = false;
    EXPECT_TRUE(FixRing(*Form, ring));
    EXPECT_EQ(profile.Written.GroundLines, 1);
    Form->ExecDialog = nullptr;
}

// The number of repaints is fixed and does not depend on the distance, so an animation of no
// length takes as long as any other.
TEST_F(OrizForm, CentringOnAnItemTakesThirtyRepaints)
{
    TGrxItem* area = Plan->ItemOfLayer(1, 0);
    ASSERT_NE(area, nullptr);
    const int64_t paints = Form->PaintCount;
    Form->AnimateCenterObject(*area);
    EXPECT_EQ(Form->PaintCount - paints, 30);
    double x, y;
    Plan->View->GetViewPosition(x, y);
    const TRealPoint c = area->GetBarycenter();
    // Compared exactly: the last step has to land on the barycenter itself, not on a sum of thirty
    // rounded steps.
    EXPECT_EQ(x, c.xi);
    EXPECT_EQ(y, c.yi);
    // Already there: thirty repaints without a move.
    Form->AnimateCenterObject(*area);
    EXPECT_EQ(Form->PaintCount - paints, 60);
    Plan->View->GetViewPosition(x, y);
    EXPECT_EQ(x, c.xi);
}

}  // namespace

namespace {

TEST_F(OrizForm, TheStateButtonsFollowTheViewAndLockTheirKinds)
{
    // The buttons take the view's switches when the window starts.
    EXPECT_TRUE(Form->bStateDrawing->isChecked());
    EXPECT_FALSE(Form->bStatePrint->isChecked());
    Link.Switches[TOrizSwitch::EktypSelectable] = true;
    // Changing the link's switch does not move the button by itself; SetLockButtons reads the
    // switches again.
    Form->SetLockButtons();
    EXPECT_TRUE(Form->bStatePrint->isChecked());

    // "Σχέδιο" up: the drawing can no longer be picked, and what was
    // selected of it leaves the selection.
    TGrxItem* line = Plan->ItemOfLayer(0, 0);
    double x, y;
    Plan->PointOn(*line, x, y);
    Click(PixelOf(x, y));
    ASSERT_EQ(Plan->View->SelectedCount(), 1);
    TQuickSearchForm search;
    Form->QuickSearchForm = &search;
    // Alt with 1 to 4 presses the buttons for drawing, terrain, road and print. Each press
    // toggles, so the same key locks and then unlocks.
    QTest::keyClick(Control(), Qt::Key_1, Qt::AltModifier);
    EXPECT_FALSE(Form->bStateDrawing->isChecked());
    EXPECT_FALSE(Link.Switches[TOrizSwitch::DrawingSelectable]);
    EXPECT_EQ(Plan->View->SelectedCount(), 0);
    EXPECT_EQ(Plan->View->CurrentItem(), nullptr);
    Click(PixelOf(x, y));
    EXPECT_EQ(Plan->View->SelectedCount(), 0) << "a locked drawing is not picked";
    // The click went through the locked line and, with nothing selected, opened a box. Escape has
    // to close it before the next click, which would otherwise finish the box instead of picking
    // the line.
    EXPECT_EQ(Form->MouseFunc(), 105) << "the click found empty space";
    QTest::keyClick(Control(), Qt::Key_Escape);
    EXPECT_FALSE(search.Box(TQuickSearchForm::bxString)->isEnabled());
    EXPECT_TRUE(search.Box(TQuickSearchForm::bxGroundPoint)->isEnabled());
    EXPECT_TRUE(search.Box(TQuickSearchForm::bxRoadKor)->isEnabled());
    EXPECT_TRUE(search.Box(TQuickSearchForm::bxRoadXth)->isEnabled());
    // Unlocked again, while an insertion preview runs a lock keeps the
    // selection.
    QTest::keyClick(Control(), Qt::Key_1, Qt::AltModifier);
    EXPECT_TRUE(Link.Switches[TOrizSwitch::DrawingSelectable]);
    Click(PixelOf(x, y));
    ASSERT_EQ(Plan->View->SelectedCount(), 1);
    // Set by hand in place of a running insertion. The lock then still takes effect, but the
    // selection is kept; outside the preview the same key emptied it above.
    Plan->View->PreviewMode = true;
    QTest::keyClick(Control(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(Plan->View->SelectedCount(), 1);
    Plan->View->PreviewMode = false;

    // "Εκτύπωση" up hides the pages and disables the main "Εκτύπωση".
    QTest::keyClick(Control(), Qt::Key_4, Qt::AltModifier);
    // One key changes two switches here, the visibility of the pages and whether they can be
    // picked. The main window's action is reached by name through the host.
    EXPECT_FALSE(Link.Switches[TOrizSwitch::PlaisiaVisible]);
    EXPECT_FALSE(Link.Switches[TOrizSwitch::EktypSelectable]);
    EXPECT_FALSE(Host.Print->isEnabled());
    QTest::keyClick(Control(), Qt::Key_4, Qt::AltModifier);
    EXPECT_TRUE(Link.Switches[TOrizSwitch::PlaisiaVisible]);
    EXPECT_TRUE(Host.Print->isEnabled());

    // "Δρόμος" up locks the roads, the parcels and the alignment menu.
    QTest::keyClick(Control(), Qt::Key_3, Qt::AltModifier);
    EXPECT_FALSE(Link.Switches[TOrizSwitch::OrizSelectable]);
    EXPECT_FALSE(Link.Switches[TOrizSwitch::ParcelsSelectable]);
    EXPECT_FALSE(Form->Command("m_Xaraksi")->isEnabled());
    QTest::keyClick(Control(), Qt::Key_2, Qt::AltModifier);
    EXPECT_FALSE(Link.Switches[TOrizSwitch::TerrainSelectable]);
    EXPECT_FALSE(Form->Command("m_Terrain")->isEnabled());
}

// The Terrain menu of a DEM offered "New Breakline": the state named an
// entry the window does not have. The window's own entries are hidden.
TEST_F(OrizForm, ADemHidesThePointTriangleAndLineCommands)
{
    ASSERT_NE(Form->findChild<QAction*>("mi_NewBreakline"), nullptr) << "the window's own entry";
    QMenu* terrain = Form->OrizMenu->findChild<QMenu*>("m_Terrain");
    ASSERT_NE(terrain, nullptr);
    std::map<std::string, QAction*> a;
    for (const char* name : {"mi_NewPoints", "mi_NewTriangles", "mi_NewBreakline", "mi_NewPerimeter", "mi_NewOasis",
                             "mi_ConvertToTIN", "mi_EmptyDem", "mi_CalculateTriangulation", "mi_FitZ"}) {
        // The window's own entry where it has one, else a stand-in.
        a[name] = Form->findChild<QAction*>(name);
        // Entries that this window does not have are added to its Terrain menu under the expected
        // name, since the commands are looked up by object name. The window's own entries are used
        // where they exist, so the test does not pass on substitutes alone.
        if (!a[name]) {
            a[name] = terrain->addAction(name);
            a[name]->setObjectName(name);
        }
    }
    Link.Terrain = TOrizTerrainState{true, true, true, true, true, true, 2};
    Form->LockStateSet();
    for (const char* name : {"mi_NewPoints", "mi_NewTriangles", "mi_NewBreakline", "mi_NewPerimeter", "mi_NewOasis",
                             "mi_CalculateTriangulation"})
        EXPECT_FALSE(a[name]->isVisible()) << name;
    EXPECT_TRUE(a["mi_ConvertToTIN"]->isVisible());
    EXPECT_TRUE(a["mi_EmptyDem"]->isVisible());
    // This command stays in the menu for both kinds and is enabled or disabled, where the others
    // are shown or hidden.
    EXPECT_TRUE(a["mi_FitZ"]->isEnabled());
    // A TIN that shows no points keeps the point command hidden.
    Link.Terrain = TOrizTerrainState{true, false, false, true, true, true, 1};
    Form->LockStateSet();
    EXPECT_FALSE(a["mi_NewPoints"]->isVisible());
    // Hidden by the DEM state a moment ago, so LockStateSet must also show entries again and not
    // just hide them.
    EXPECT_TRUE(a["mi_NewTriangles"]->isVisible());
    EXPECT_TRUE(a["mi_CalculateTriangulation"]->isVisible());
    EXPECT_FALSE(a["mi_ConvertToTIN"]->isVisible());
    EXPECT_FALSE(a["mi_FitZ"]->isEnabled());
}

}  // namespace

namespace {

// The cast is to a reference, so a project with another kind of terrain set throws std::bad_cast
// here instead of handing a null pointer to the test.
TTerrainSet& Terrains(TPlanStandIn& plan) { return dynamic_cast<TTerrainSet&>(*plan.Project->TerrainSet); }

TEST_F(OrizForm, TheCurrentTerrainMenuNamesKindsAndTheButtonWraps)
{
    TTerrainSet& set = Terrains(*Plan);
    ASSERT_EQ(set.Count(), 1);
    TTerrain* first = set.GetTerrain(0);
    QAction* triangles = Form->tbSelectable->addAction("triangles");
    triangles->setObjectName("tbCalculateTriangles");
    Form->mi_NewTerrainClick();
    ASSERT_EQ(set.Count(), 2);
    TTerrain* grid = set.GetTerrain(1);
    EXPECT_EQ(set.CurrentTerrain, grid) << "a new terrain becomes current";
    grid->TerrainMode = 1;
    Form->mi_NewTerrainClick();
    TTerrain* third = set.GetTerrain(2);
    // The third terrain became current when it was made, so this goes back to the grid. It also
    // brings the menu up to date with the TerrainMode that was set directly above.
    Form->pmCurrentTerrainClick(grid);
    EXPECT_EQ(set.CurrentTerrain, grid);
    const QList<QAction*> entries = Form->pmCurrentTerrain->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text().toStdString(), first->Name + " [TIN]");
    EXPECT_EQ(entries[1]->text().toStdString(), grid->Name + " [DEM]");
    EXPECT_EQ(Form->tbCurrentTerrain->text().toStdString(), grid->Name + " [DEM]");
    EXPECT_FALSE(triangles->isEnabled()) << "a grid terrain cannot be triangulated";
    EXPECT_EQ(Plan->View->ZSearchSeed, -1);
    // The button steps on and wraps to the first.
    Form->tbCurrentTerrainClick();
    // From position 1 of 3 the button goes to 2, and the next press wraps to 0.
    EXPECT_EQ(set.CurrentTerrain, third);
    EXPECT_TRUE(triangles->isEnabled());
    Form->tbCurrentTerrainClick();
    EXPECT_EQ(set.CurrentTerrain, first);
    // A menu entry selects its terrain.
    Form->pmCurrentTerrain->actions()[2]->trigger();
    EXPECT_EQ(set.CurrentTerrain, third);
}

TEST_F(OrizForm, TheCentroidOfCancellingWeightsMakesNoPoint)
{
    TTerrainSet& set = Terrains(*Plan);
    TTerrain& t = *set.CurrentTerrain;
    const int32_t points = t.PointCount();
    Form->ToolButton1Click();
    ASSERT_EQ(t.PointCount(), points + 1);
    // The new point is appended, so its index is the old count. The loop below stops before it;
    // with the centroid included, the bounds would be drawn from the value being checked.
    const TTerrainPoint& c = t.GetPoint(points);
    EXPECT_EQ(c.FName, "Centroid");
    EXPECT_EQ(c.FColor, 0xFF8000u);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int32_t i = 0; i < points; ++i) {
        minX = std::min(minX, t.GetPoint(i).X());
        maxX = std::max(maxX, t.GetPoint(i).X());
        minY = std::min(minY, t.GetPoint(i).Y());
        maxY = std::max(maxY, t.GetPoint(i).Y());
    }
    EXPECT_GT(c.X(), minX);
    EXPECT_LT(c.X(), maxX);
    EXPECT_GT(c.Y(), minY);
    EXPECT_LT(c.Y(), maxY);
    // An empty terrain has no centroid: a warning and no point.
    TTerrain& empty = *set.NewTerrain();
    // The terrain is made current by hand here, because the button works on CurrentTerrain and the
    // new one has no points yet.
    set.CurrentTerrain = &empty;
    std::vector<std::string> warnings;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        warnings.push_back(r.Text);
        return 1;
    });
    Form->ToolButton1Click();
    SetMessageBoxHandler(old);
    EXPECT_EQ(empty.PointCount(), 0);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace

namespace {

TEST_F(OrizForm, TheGroundPointSearchIgnoresCaseStepsOnAndWraps)
{
    TTerrainSet& set = Terrains(*Plan);
    TTerrain& a = *set.GetTerrain(0);
    TTerrain& b = *set.NewTerrain();
    // Returns the index of the point just added, which is the last one. The reference to it is not
    // kept, as adding another point may move the stored ones.
    const auto named = [](TTerrain& t, const char* name, double x) {
        TTerrainPoint& p = t.NewPoint();
        p.SetX(t, x);
        p.SetY(t, 4205300);
        p.SetName(t, name);
        return t.PointCount() - 1;
    };
    const int32_t a1 = named(a, "P1", 476600), a2 = named(a, "p1", 476700), b1 = named(b, "P1", 476800);
    named(b, "P2", 476900);
    std::optional<TFoundGroundPoint> f = SearchForGroundPoint(set, "p1", std::nullopt);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Terrain, &a);
    EXPECT_EQ(f->Index, a1);
    // The last match is passed back in and the search goes on behind it. The matches are a1, a2,
    // b1 and then a1 again; the change of case between "p1" and "P1" must not alter that round.
    f = SearchForGroundPoint(set, "p1", f);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Index, a2);
    f = SearchForGroundPoint(set, "p1", f);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Terrain, &b) << "the next terrain";
    EXPECT_EQ(f->Index, b1);
    f = SearchForGroundPoint(set, "P1", f);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Terrain, &a) << "after the last one the first again";
    EXPECT_EQ(f->Index, a1);
    // A single match keeps being found; no match is nothing.
    const std::optional<TFoundGroundPoint> p2 = SearchForGroundPoint(set, "P2", std::nullopt);
    ASSERT_TRUE(p2);
    // Starting behind the single match, the search goes once around and arrives at it again. A
    // name that is nowhere ends after the same round with no result, so the wrap cannot run on
    // without end.
    EXPECT_EQ(SearchForGroundPoint(set, "p2", p2)->Index, p2->Index);
    EXPECT_FALSE(SearchForGroundPoint(set, "P3", p2));

    // Through the window: the view is centred on what was found.
    TQuickSearchForm search;
    search.Ergo = Plan->Project.get();
    search.Grx = Plan->View;
    EXPECT_FALSE(search.Search()) << "no box used yet";
    // Setting the text makes this box the searched one, which is why the same call returned false
    // a line earlier. setText emits textChanged but not textEdited, so the form must not rely on
    // the latter for this.
    search.Box(TQuickSearchForm::bxGroundPoint)->setText("p1");
    ASSERT_TRUE(search.Search());
    double x, y;
    Plan->View->GetViewPosition(x, y);
    EXPECT_EQ(x, 476600);
    // The window keeps the last match itself: the same call now steps on from 476600 to 476700.
    ASSERT_TRUE(search.Search());
    Plan->View->GetViewPosition(x, y);
    EXPECT_EQ(x, 476700);
    // Typing into another box makes it the searched one, its label blue.
    search.Box(TQuickSearchForm::bxRoadKor)->setText("K1");
    EXPECT_EQ(search.Focused, TQuickSearchForm::bxRoadKor);
    EXPECT_NE(search.Label(TQuickSearchForm::bxRoadKor)->styleSheet().indexOf("blue"), -1);
    EXPECT_EQ(search.Label(TQuickSearchForm::bxGroundPoint)->styleSheet(), QString());
    search.Link = &Link;
    // The address of the link serves as some object that was found; the search needs its position,
    // to which the view is moved. This kind of search goes to the link and not to the terrain set.
    Link.Found = TOrizFound{&Link, 476650, 4205250};
    ASSERT_TRUE(search.Search());
    ASSERT_EQ(Link.Searches.size(), 1u);
    EXPECT_EQ(Link.Searches[0].first, TOrizSearch::RoadKor);
    EXPECT_EQ(Link.Searches[0].second, "K1");
    Plan->View->GetViewPosition(x, y);
    EXPECT_EQ(x, 476650);
}

TEST_F(OrizForm, NothingSelectedShowsTheDrawingDefaultsBesideTheProjectAndAFullReadLeavesTheirRowsAlive)
{
    TDrawing* drawing = Form->GetDrawing();
    ASSERT_TRUE(drawing && drawing->CarbonObject);
    // The inspector and its visibility menu's full read fill at once; each
    // keeps its own rows.
    TInspectorReader reader, full;
    // Both readers are filled one after the other and stay alive together. The checks then look at
    // the first one, whose rows would be gone if the second fill had replaced something they
    // share.
    for (TInspectorReader* r : {&reader, &full}) {
        r->OnFillDefaultProperties = [this](TObjectInspector& oi) { Form->InspectorFillDefaultProperties(oi); };
        r->ReadProperties(false, false);
    }
    auto& oi = reader.ObjectInspector;
    EXPECT_EQ(oi.BlockSet.GetItem(0).Name, "DefaultProperties");
    ASSERT_EQ(oi.PropertyPages.size(), 2u);
    EXPECT_EQ(oi.PropertyPages[1]->Name, TranslateText("Πρόσθετα#Additional#"));
    // The editor is looked up by its translated name, as the position of the row is not part of
    // what is tested.
    TPropertyEditor* layer = nullptr;
    for (const auto& e : oi.PropertyEditors)
        if (e->Name2 == TranslateText("Ενότητα"))
            layer = e.get();
    ASSERT_TRUE(layer);
    // The row edits the drawing's CarbonObject, which holds the defaults for new items. Reading
    // the value through the editor also shows that its property still points to a living object
    // after the second read.
    EXPECT_EQ(layer->GetProperty()->OwnerObject(), drawing->CarbonObject.get());
    EXPECT_EQ(layer->GetValue(), drawing->CarbonObject->GetLayerName());
}

}  // namespace
