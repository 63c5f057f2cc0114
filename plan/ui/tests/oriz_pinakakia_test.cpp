// The print menu's vertex-table commands on two roads of 3 and 2 vertices:
// lined up in one column or one row per road without overlapping, put
// back beside their vertices, and turned to suit the print page that is
// the plan's current item.
#include "road/road_pi.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_hooks.h"

#include "document/prefs.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/plan_contents.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_pinakakia.h"
#include "plan/ui/print_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <vector>

using namespace vialtro;

namespace {

class PinakakiaCommands : public vialtro::testing::TOrizSampleTest {
protected:
    static void SetUpTestSuite()
    {
        SavedRoadHooks = RoadHooks();
        RegisterPrintPagesHost();
        TOrizSampleTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        TOrizSampleTest::TearDownTestSuite();
        ProjectModelRegistry().PrintPages = nullptr;
        PlanContentsHooks().PrintPages = nullptr;
        RoadHooks() = SavedRoadHooks;
    }
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // Only the two roads of the fixture, with table sizes of their own
        // (the first's tables wider and taller) so that columns and rows
        // show which table set them.
        for (TRoad* road : Horiz().PlanRoads())
            Horiz().RemoveRoadAndRoadSet(*road);
        auto& pages = ProjectPrinting(*Project)->PlaisiaList;
        pages.clear();
        Roads = {AddRoad({{1000, 1000}, {1200, 1100}, {1400, 1000}}, 30, 2),
                 AddRoad({{1000, 800}, {1300, 700}}, 20, 1.5)};
        Project->OnChange = [this] { ++Changes; };
    }
    TRoad* AddRoad(const std::vector<std::pair<double, double>>& Points, double Width, double Row)
    {
        TRoad* road = Horiz().NewRoad(true);
        for (auto [x, y] : Points) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        for (auto& m : road->PinakakiMetrics)
            m = {Width, 8 * Row, -999, Row, Width / 3, 2 * Width / 3};
        road->PinakakiMetricsReady = true;
        return road;
    }
    void Trigger(const char* Name)
    {
        QAction* a = Form->OrizMenu->findChild<QAction*>(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    }
    // A table's top-left corner.
    static double Left(TRoad& r, int i) { return r.iPI(i)->Pinakaki.X - r.PinakakiWidth(i) / 2; }
    static double Top(TRoad& r, int i) { return r.iPI(i)->Pinakaki.Y + r.PinakakiHeight(i) / 2; }
    static inline TRoadHooks SavedRoadHooks;
    std::vector<TRoad*> Roads;
    int Changes = 0;
};

TEST_F(PinakakiaCommands, ArrangedTablesOverlapOrLeaveTheirRoadsColumnOrRow)
{
    struct TCase {
        const char* Entry;
        bool Vertical;
    } cases[] = {{"mi_ArrayPinakakiaVertical", true}, {"mi_ArrayPinakakiaHorizontal", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Entry);
        // The corner: the upper right of the limits with every table beside
        // its vertex (here, at its vertex: the roads are not calculated).
        ResetPinakakia(*Form);
        TGrx& g = *Form->Grx();
        g.ForceReCalcLimits();
        const double x0 = g.maxX, y0 = g.maxY;
        ASSERT_GE(x0, 1400);
        ASSERT_GE(y0, 1100);
        Changes = 0;
        Trigger(c.Entry);
        EXPECT_GT(Changes, 0) << "the project is marked changed";
        TRoad& a = *Roads[0];
        TRoad& b = *Roads[1];
        ASSERT_EQ(a.PICount(), 3);
        ASSERT_EQ(b.PICount(), 2);
        const double tol = 1e-9;
        if (c.Vertical) {
            double y = y0, widest = 0;
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(Left(a, i), x0, tol) << "road 1, table " << i;
                EXPECT_NEAR(Top(a, i), y, tol) << "road 1, table " << i;
                y -= a.PinakakiHeight(i) + 1;
                widest = std::max(widest, a.PinakakiWidth(i));
            }
            EXPECT_DOUBLE_EQ(widest, 30);
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(Left(b, i), x0 + widest + 4, tol) << "the second column 4 right of the widest table";
                EXPECT_NEAR(Top(b, i), i == 0 ? y0 : y0 - b.PinakakiHeight(0) - 1, tol) << "road 2, table " << i;
            }
        } else {
            double x = x0, tallest = 0;
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(Top(a, i), y0, tol) << "road 1, table " << i;
                EXPECT_NEAR(Left(a, i), x, tol) << "road 1, table " << i;
                x += a.PinakakiWidth(i) + 1;
                tallest = std::max(tallest, a.PinakakiHeight(i));
            }
            EXPECT_DOUBLE_EQ(tallest, 16) << "the inner vertex's table is the tallest";
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(Top(b, i), y0 - tallest - 4, tol) << "the second row 4 below the tallest table";
                EXPECT_NEAR(Left(b, i), i == 0 ? x0 : x0 + b.PinakakiWidth(0) + 1, tol) << "road 2, table " << i;
            }
        }
        for (TRoad* r : Roads)
            for (int i = 0; i < r->PICount(); ++i)
                EXPECT_EQ(r->iPI(i)->Pinakaki.Angle, 0);
    }
}

TEST_F(PinakakiaCommands, ResetLeavesTablesAwayFromTheirVerticesOrTurned)
{
    Trigger("mi_ArrayPinakakiaVertical");
    Roads[1]->iPI(1)->Pinakaki.Angle = 33;
    Changes = 0;
    Trigger("mi_ResetPinakakia");
    EXPECT_GT(Changes, 0);
    for (TRoad* r : Roads)
        for (int i = 0; i < r->PICount(); ++i) {
            EXPECT_EQ(r->iPI(i)->Pinakaki.X, r->iPI(i)->X);
            EXPECT_EQ(r->iPI(i)->Pinakaki.Y, r->iPI(i)->Y);
            EXPECT_EQ(r->iPI(i)->Pinakaki.Angle, 0);
        }
}

TEST_F(PinakakiaCommands, TablesOfOnePageTurnOutsideThatPageOrMove)
{
    TPrinting& printing = *ProjectPrinting(*Project);
    TPrintingPage* far = printing.NewPrintingPage();
    TPrintingPage* near = printing.NewPrintingPage();
    for (TPrintingPage* p : {far, near}) {
        p->SetMaxWidth(50);
        p->SetMaxHeight(50);
    }
    // Small pages: turned by 30 degrees about its centre, the near one
    // holds the first road's first two tables and none of the second's.
    const double half = near->VisibleWidth() * Project->Prefs->PrintScaleX() / 200;
    ASSERT_GT(half, 110);
    ASSERT_LT(half, 200);
    near->SetXc(1100);
    near->SetYc(1050);
    near->SetAngle(30);
    far->SetXc(-50000);
    far->SetYc(-50000);
    far->SetAngle(70);
    TRoad& a = *Roads[0];
    a.iPI(2)->Pinakaki = {5000, 5000, 0};
    a.iPI(0)->Pinakaki = {1000, 1000, 0};
    a.iPI(1)->Pinakaki = {1200, 1100, 0};

    struct TCase {
        TGrxItem* Current;
        double Angle0, Angle1;
    } cases[] = {
        {nullptr, 0, 0},  // no page current: nothing turns
        {far, 0, 0},      // a page that holds none of them
        {near, 30, 30},
    };
    for (const TCase& c : cases) {
        Form->Grx()->SetCurrentItem(c.Current);
        Changes = 0;
        ResetPinakakiaOfPage(*Form);
        EXPECT_GT(Changes, 0) << "the project is marked changed in any case";
        EXPECT_EQ(a.iPI(0)->Pinakaki.Angle, c.Angle0);
        EXPECT_EQ(a.iPI(1)->Pinakaki.Angle, c.Angle1);
        EXPECT_EQ(a.iPI(2)->Pinakaki.X, 5000) << "a page's tables keep their places";
        EXPECT_EQ(a.iPI(2)->Pinakaki.Y, 5000);
        for (TRoad* r : Roads)
            for (int i = 0; i < r->PICount(); ++i) {
                if (r != &a || i == 2) {
                    EXPECT_EQ(r->iPI(i)->Pinakaki.Angle, 0);
                }
            }
    }
    // Put back beside its vertex, a table takes the angle of the page that
    // holds it, the last such page winning.
    Trigger("mi_ResetPinakakia");
    EXPECT_EQ(a.iPI(0)->Pinakaki.Angle, 30);
    EXPECT_EQ(Roads[1]->iPI(1)->Pinakaki.Angle, 0) << "outside every page";
    Form->Grx()->SetCurrentItem(nullptr);
}

// A table of the calculated first road picked with the mouse, carried by
// its body and turned by its handle through the window's insertion, each
// step one undo block that puts the table back.
TEST_F(PinakakiaCommands, ATableDraggedWithTheMouseMovesOrTurnsAndUndoPutsItBack)
{
    TRoad& road = *Roads[0];
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    for (auto& m : road.PinakakiMetrics)
        m = {30, 16, -999, 10, 10, 20};
    road.PinakakiMetricsReady = true;
    road.PrintOptions.LineOptions[15].Print = road.PrintOptions.LetterOptions[3].Print = true;
    TPinakaki& t = road.iPI(0)->Pinakaki;  // 30 x 30, the first vertex's
    t = TPinakakiPlace{1700, 900, 0};  // beyond both roads' ends and stations
    auto& g = dynamic_cast<TGrxOriz&>(*Form->Grx());
    g.ViewVars.EktypSelectable = true;
    g.SetExtents(1600, 1800, 825, 975);
    g.MouseClickNearX = 6 / g.ViewScaleX;
    g.MouseClickNearY = 6 / g.ViewScaleY;
    QWidget* control = Form->PolyraControl;
    const auto pixel = [&](double X, double Y) {
        double px, py;
        g.WorldToPixel(X, Y, px, py);
        return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    };
    const auto world = [&](QPoint P, double& X, double& Y) { g.PixelToWorld(P.x(), P.y(), X, Y); };
    const auto move = [&](QPoint P) {
        QMouseEvent e(QEvent::MouseMove, P, control->mapToGlobal(P), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
    };
    const auto click = [&](QPoint P) {
        move(P);
        QTest::mouseClick(control, Qt::LeftButton, {}, P);
    };
    TUndo& undo = *Form->GetUndo();
    // Picked at its place: the first click selects it.
    click(pixel(1705, 905));
    ASSERT_EQ(g.CurrentItem(), &t) << (g.CurrentItem() ? g.CurrentItem()->ObjectIdentifier() : "none");
    EXPECT_EQ(Form->MouseFunc(), 0);
    // A second click on the body picks it up; the next one drops its centre there.
    click(pixel(1705, 905));
    ASSERT_EQ(Form->MouseFunc(), 400);
    const QPoint target = pixel(1660, 940);
    double tx, ty;
    world(target, tx, ty);
    click(target);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_NEAR(t.X, tx, 1e-9);
    EXPECT_NEAR(t.Y, ty, 1e-9);
    EXPECT_EQ(t.Angle, 0);
    ASSERT_FALSE(undo.UndoCaptions().empty());
    EXPECT_EQ(undo.UndoCaptions().front(), "Μετακίνηση πίνακα κορυφής");
    // The handle, 10 pixels square beyond the top-right corner: hovered,
    // then picked up by one click and dropped straight above the centre.
    const double x0 = t.X, y0 = t.Y;
    const QPoint handle = pixel(x0 + 15 + 5 / g.ViewScaleX, y0 + 15 + 5 / g.ViewScaleX);
    move(handle);
    EXPECT_EQ(g.CurrentData.Item, 1) << "the pointer over the handle";
    click(handle);
    ASSERT_EQ(Form->MouseFunc(), 400);
    ASSERT_EQ(g.CurrentData.Item, 1);
    click(pixel(x0, y0 + 40));
    EXPECT_NEAR(t.Angle, 315, 1.0) << "the corner at 45 degrees turned to 90";
    EXPECT_NEAR(t.X, x0, 1e-9);
    // Undo the turn, then the move.
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(t.Angle, 0);
    EXPECT_NEAR(t.X, x0, 1e-9);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(t.X, 1700);
    EXPECT_EQ(t.Y, 900);
    g.SetCurrentItem(nullptr);
}

}  // namespace
