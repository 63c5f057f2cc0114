// The plan window as the program makes it: the sample project through the
// project's plan view and plan, the road text of the status bar and the
// quick search of the plan.
#include "road/road_pi.h"

#include "plan/ui/oriz_form.h"

#include "plan/ui/oriz_workspace.h"
#include "plan/ui/quick_search_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "plan/ui/tests/plan_stand_in.h"

#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "document/project.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/repaint_probe.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/common_status_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vialtro;

namespace {

using vialtro::testing::Pump;

class OrizFormPlan : public vialtro::testing::TOrizSampleTest {
protected:
    // Drags the second vertex of the sample's main road and compares each
    // drag frame with a frame of the whole world in the same state.
    void DragAndCompareFrames();
    // The pointer moved to a vertex at P, which the first click selects and
    // the second picks up.
    void PickUpVertexAt(QPoint P)
    {
        QWidget* control = Form->PolyraControl;
        QMouseEvent e(QEvent::MouseMove, P, control->mapToGlobal(P), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
        QTest::mouseClick(control, Qt::LeftButton, {}, P);
        if (Form->MouseFunc() != 400)
            QTest::mouseClick(control, Qt::LeftButton, {}, P);
        ASSERT_EQ(Form->MouseFunc(), 400);
    }
};

TEST_F(OrizFormPlan, TheSampleRoadAndTerrainDrawAsTheGoldenFrame)
{
    ASSERT_GE(Horiz().Count(), 1) << "the sample holds its road";
    Form->show();
    Pump();
    Form->Grx()->ZoomExtents();
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form->PolyraControl, "oriz_form_sample_plan"));
}

TEST_F(OrizFormPlan, ThePointerOnTheRoadReadsTheRoadInTheStatusBar)
{
    ASSERT_GE(Horiz().Count(), 1);
    TRoad& road = *Horiz().RoadList.front();
    ASSERT_GE(road.PICount(), 2);
    const double x = (road.iPI(0)->X + road.iPI(1)->X) / 2, y = (road.iPI(0)->Y + road.iPI(1)->Y) / 2;
    double px, py;
    Form->Grx()->WorldToPixel(x, y, px, py);
    const QPoint p(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    QMouseEvent e(QEvent::MouseMove, p, Form->PolyraControl->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(Form->PolyraControl, &e);
    const std::string text = Form->CurrentMsgArray()[0].s;
    EXPECT_EQ(text.rfind("X=", 0), 0u) << text;
    const std::string roadText = Form->PlanLink()->RoadAtText(Form->MouseX, Form->MouseY);
    EXPECT_FALSE(roadText.empty()) << "the pointer lies on the road";
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), roadText.size())), roadText) << text;
    EXPECT_NE(text.find("Z="), std::string::npos) << "the terrain under the road: " << text;
}

TEST_F(OrizFormPlan, QuickSearchFindsAVertexByLabelAndRefusesABadChainage)
{
    ASSERT_NE(Form->QuickSearchForm, nullptr);
    TQuickSearchForm& q = *Form->QuickSearchForm;
    Form->InitializeForms();
    TRoad& road = *Horiz().RoadList.front();
    const std::string label = road.GetKorName(1);
    ASSERT_FALSE(label.empty());
    q.Box(TQuickSearchForm::bxRoadKor)->setText(QString::fromStdString(label));
    EXPECT_EQ(q.Focused, TQuickSearchForm::bxRoadKor);
    ASSERT_TRUE(q.Search());
    double cx, cy;
    Form->Grx()->GetViewPosition(cx, cy);
    EXPECT_DOUBLE_EQ(cx, road.iPI(1)->X);
    EXPECT_DOUBLE_EQ(cy, road.iPI(1)->Y);
    // A chainage that is no number: a message, nothing moves, the window stays.
    std::vector<std::string> errors;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        errors.push_back(r.Text);
        return 1;
    });
    for (const char* bad : {"12,5", "INF", "1e", "abc"}) {
        q.Box(TQuickSearchForm::bxRoadXth)->setText(bad);
        EXPECT_FALSE(q.Search()) << bad;
    }
    SetMessageBoxHandler(old);
    EXPECT_EQ(errors.size(), 4u);
    double nx, ny;
    Form->Grx()->GetViewPosition(nx, ny);
    EXPECT_EQ(nx, cx);
    EXPECT_EQ(ny, cy);
    q.Box(TQuickSearchForm::bxRoadXth)->setText("50");
    EXPECT_TRUE(q.Search());
}

// The quick search starts after what it found last. That element may be
// gone since (a vertex dragged and the drag undone makes the road's vertices
// again, a road deleted): the next search of every kind must start afresh,
// never read the element found before.
TEST_F(OrizFormPlan, QuickSearchAfterTheFoundElementWentDoesNotReadIt)
{
    ASSERT_NE(Form->QuickSearchForm, nullptr);
    TQuickSearchForm& q = *Form->QuickSearchForm;
    Form->InitializeForms();
    ASSERT_GE(Horiz().Count(), 1);
    TRoad& road = *Horiz().RoadList.front();
    ASSERT_GE(road.PICount(), 3);
    const std::string label = road.GetKorName(1);
    QWidget* control = Form->PolyraControl;
    const auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
    };
    QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
    struct TRow {
        TQuickSearchForm::TBox Box;
        std::string Text;
    };
    for (const TRow& row : {TRow{TQuickSearchForm::bxRoadKor, label}, TRow{TQuickSearchForm::bxRoadXth, "50"}}) {
        SCOPED_TRACE(row.Text);
        q.Box(row.Box)->clear();
        q.Box(row.Box)->setText(QString::fromStdString(row.Text));
        ASSERT_EQ(q.Focused, row.Box);
        ASSERT_TRUE(q.Search());
        const void* found = q.LastItemFound;
        ASSERT_NE(found, nullptr);
        // The vertex picked up, dropped elsewhere and the drop undone: the
        // road's vertices are made again from the step.
        TRoad& r = *Horiz().RoadList.front();
        const double x0 = r.iPI(1)->X, y0 = r.iPI(1)->Y;
        double px, py;
        Form->Grx()->WorldToPixel(x0, y0, px, py);
        const QPoint p(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
        ASSERT_NO_FATAL_FAILURE(PickUpVertexAt(p));
        move(p + QPoint(40, 25));
        QTest::mouseClick(control, Qt::LeftButton, {}, p + QPoint(40, 25));
        ASSERT_TRUE(Project->OrizUndo->UndoAction());
        Pump();
        ASSERT_EQ(Horiz().RoadList.front()->iPI(1)->X, x0);
        // Searched again: a vertex of that label, the view centred on it.
        ASSERT_TRUE(q.Search());
        double cx, cy;
        Form->Grx()->GetViewPosition(cx, cy);
        if (row.Box == TQuickSearchForm::bxRoadKor) {
            bool onOne = false;
            for (const auto& each : Horiz().RoadList)
                for (int i = 0; i < each->PICount(); ++i)
                    onOne = onOne || (each->GetKorName(i) == label && each->iPI(i)->X == cx && each->iPI(i)->Y == cy);
            EXPECT_TRUE(onOne) << cx << " " << cy;
        }
    }
}

}  // namespace

namespace {

TEST_F(OrizFormPlan, ADraggedVertexCommitsInOneBlockAndARightClickRestoresIt)
{
    ASSERT_GE(Horiz().Count(), 1);
    TRoad& road = *Horiz().RoadList.front();
    ASSERT_GE(road.PICount(), 3);
    QWidget* control = Form->PolyraControl;
    const double x0 = road.iPI(1)->X, y0 = road.iPI(1)->Y;
    const double length = road.iPI(road.PICount() - 1)->X;
    double px, py;
    Form->Grx()->WorldToPixel(x0, y0, px, py);
    const QPoint p(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    const auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
    };
    // Only the roads can be picked: the drawing and the terrain locked.
    QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
    ASSERT_FALSE(Form->bStateEdafos->isChecked());
    // The first click selects the vertex, the second picks it up.
    move(p);
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    ASSERT_EQ(Form->Grx()->CurrentItem(), &road);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Form->Grx()->CurrentData.Item, 1);
    // A step undone, its Redo offered: a vertex let go leaves no step of
    // its own and keeps that Redo.
    Project->OrizUndo->NewBlock("step");
    Project->OrizUndo->AddAction(vialtro::atModified, &road);
    Project->OrizUndo->BlockDone();
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    const std::vector<TProject::TSavedBlock> saved = Project->SavedBlocks();
    const int stepsBefore = Project->OrizUndo->BlockCount();
    const std::vector<std::string> redo = Project->OrizUndo->RedoCaptions();
    ASSERT_EQ(redo.size(), 1U);
    const auto asBefore = [&](const char* How) {
        EXPECT_EQ(Project->OrizUndo->BlockCount(), stepsBefore) << How;
        EXPECT_EQ(Project->OrizUndo->RedoCaptions(), redo) << How;
        EXPECT_TRUE(Project->SavedBlocks() == saved) << How;
    };
    // Picked up, moved, let go with a right click: the road as before.
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    ASSERT_EQ(Form->MouseFunc(), 400) << "a click on the selected vertex picks it up";
    ASSERT_NE(Form->RoadBackup, nullptr);
    move(p + QPoint(40, 25));
    QTest::mouseClick(control, Qt::RightButton, {}, p + QPoint(40, 25));
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Form->RoadBackup, nullptr);
    EXPECT_EQ(road.iPI(1)->X, x0);
    EXPECT_EQ(road.iPI(1)->Y, y0);
    asBefore("let go with a right click");
    // Esc lets go the same way.
    ASSERT_NO_FATAL_FAILURE(PickUpVertexAt(p));
    move(p + QPoint(-30, 10));
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(road.iPI(1)->X, x0);
    asBefore("let go with Esc");
    // Picked up, moved, dropped with a left click: one undo block, the road
    // calculated again with the vertex where it was dropped.
    const size_t steps = Project->OrizUndo->UndoCaptions().size();
    ASSERT_NO_FATAL_FAILURE(PickUpVertexAt(p));
    move(p + QPoint(40, 25));
    QTest::mouseClick(control, Qt::LeftButton, {}, p + QPoint(40, 25));
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Project->OrizUndo->UndoCaptions().size(), steps + 1);
    EXPECT_TRUE(Project->OrizUndo->RedoCaptions().empty());
    double wx, wy;
    Form->Grx()->PixelToWorld(p.x() + 40, p.y() + 25, wx, wy);
    EXPECT_NEAR(road.iPI(1)->X, wx, 0.5 / Form->Grx()->ViewScaleX + 1e-6);
    EXPECT_NEAR(road.iPI(1)->Y, wy, 0.5 / Form->Grx()->ViewScaleY + 1e-6);
    EXPECT_NE(road.iPI(1)->X, x0);
    (void)length;
}

// The largest difference of one colour channel between two frames, and how
// many pixels differ at all.
std::pair<int, int> FrameDifference(const QImage& A, const QImage& B)
{
    int most = 0, count = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            most = std::max(most, d);
            count += d > 0;
        }
    return {most, count};
}

// What the engine control shows, drawn for the grab.
QImage GrabFrame(QWidget& Control) { return Control.grab().toImage().convertToFormat(QImage::Format_RGB32); }

void MovePointer(QWidget& Control, QPoint At)
{
    QMouseEvent e(QEvent::MouseMove, At, Control.mapToGlobal(At), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Control, &e);
}

// The sample's main road as the plain road these drag tests were made on:
// without the intersection with the side road and the widenings the
// intersection gave it.
void MakeMainRoadPlain(THoriz& Plan)
{
    while (TIntersection* x = Plan.iIntersection(0))
        Plan.DeleteJunction(x);
    TRoad& road = *Plan.RoadList.front();
    road.DiaplatList.clear();
    road.Calculate();
}

// Only the roads can be picked: the drawing and the terrain locked.
void LockAllButTheRoads(QWidget& Control)
{
    QTest::keyClick(&Control, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(&Control, Qt::Key_2, Qt::AltModifier);
}

void OrizFormPlan::DragAndCompareFrames()
{
    TRoad& road = *Horiz().RoadList.front();
    ASSERT_GE(road.PICount(), 3);
    auto& view = dynamic_cast<TGrxOriz&>(*Form->Grx());
    QWidget* control = Form->PolyraControl;
    Form->show();
    Pump();
    const auto frame = [&] { return GrabFrame(*control); };
    const auto move = [&](QPoint at) { MovePointer(*control, at); };
    LockAllButTheRoads(*control);
    double px, py;
    view.WorldToPixel(road.iPI(1)->X, road.iPI(1)->Y, px, py);
    const QPoint p(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    move(p);
    const QImage before = frame();
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    ASSERT_EQ(Form->MouseFunc(), 400);
    ASSERT_EQ(view.DraggedRoad(), &road);
    // The first frame draws the world once without the road; the moves after
    // it draw only the road where it changed.
    move(p + QPoint(10, 5));
    const QImage first = frame();
    int64_t worlds = view.WorldDrawCount;
    for (const QPoint d : {QPoint(40, 25), QPoint(-20, 35), QPoint(30, -30)}) {
        move(p + d);
        const QImage dragged = frame();
        EXPECT_EQ(view.WorldDrawCount, worlds) << "a drag frame drew the whole world";
        double wx, wy;
        view.PixelToWorld(p.x() + d.x(), p.y() + d.y(), wx, wy);
        EXPECT_NEAR(road.iPI(1)->X, wx, 1 / view.ViewScaleX);
        EXPECT_NEAR(road.iPI(1)->Y, wy, 1 / view.ViewScaleY);
        // The same frame drawn whole: the road as dragged over the world
        // without it. The frame restored in part leaves nothing of the road
        // where it was.
        view.ChangeWorld();
        const QImage whole = frame();
        worlds = view.WorldDrawCount;
        // The frames agree pixel for pixel: further on, where the drag frame
        // left the road as it was, the curves are drawn through the same
        // points however the length before them changed.
        EXPECT_EQ(FrameDifference(dragged, whole), std::make_pair(0, 0)) << "at " << d.x() << ", " << d.y();
        EXPECT_GT(FrameDifference(dragged, first).second, 0) << "the road did not follow the pointer";
    }
    // Let go: Esc puts the vertex back and lets go of the selection too, so
    // the window is as before the road was picked, pixel for pixel.
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_EQ(view.DraggedRoad(), nullptr);
    EXPECT_EQ(view.SelectedCount(), 0);
    EXPECT_EQ(FrameDifference(frame(), before), std::make_pair(0, 0));
}

TEST_F(OrizFormPlan, DragFramesDrawTheRoadWhereItIsDraggedWithoutGhostsOrAWorldRedraw)
{
    ASSERT_GE(Horiz().Count(), 1);
    MakeMainRoadPlain(Horiz());
    DragAndCompareFrames();
}

// With its intersection, the road's recalculation during the drag makes its
// lines anew: they still draw above its filled surface, as in a whole frame.
TEST_F(OrizFormPlan, DragFramesOfARoadWithAnIntersectionDrawItsRemadeLinesAboveItsSurface)
{
    ASSERT_GE(Horiz().Count(), 1);
    ASSERT_NE(Horiz().iIntersection(0), nullptr);
    DragAndCompareFrames();
}

// A little closer on vertex 1, the road running on out of the window, the
// vertex dragged a few pixels at a time: each move repaints only where the
// road changed, and the window shows the frame a whole redraw gives.
void DragVertexOneAFewPixels(TOrizForm& Form, TRoad& Road)
{
    auto& view = dynamic_cast<TGrxOriz&>(*Form.Grx());
    QWidget* control = Form.PolyraControl;
    Form.show();
    Pump();
    // What the window shows, and the same frame drawn whole.
    const auto shown = [&] { return vialtro::testing::ShownImage(*control); };
    const auto whole = [&] { return GrabFrame(*control); };
    LockAllButTheRoads(*control);
    view.MoveWorldAbsolute(Road.iPI(1)->X, Road.iPI(1)->Y);
    view.SetViewScale(view.ViewScaleX * 1.5);
    control->repaint();
    Pump();
    double px, py;
    view.WorldToPixel(Road.iPI(1)->X, Road.iPI(1)->Y, px, py);
    const QPoint p(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    MovePointer(*control, p);
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    ASSERT_EQ(Form.MouseFunc(), 400);
    ASSERT_EQ(view.DraggedRoad(), &Road);
    MovePointer(*control, p + QPoint(4, 2));
    Pump();
    vialtro::testing::TPaintRects paints;
    control->installEventFilter(&paints);
    for (const QPoint d : {QPoint(6, 3), QPoint(-4, 7), QPoint(5, -6)}) {
        paints.Rects.clear();
        MovePointer(*control, p + d);
        Pump();
        ASSERT_FALSE(paints.Rects.empty()) << "the move was not painted";
        for (const QRect& r : paints.Rects)
            EXPECT_LT(r.width() * r.height(), control->width() * control->height() / 2)
                << "a move repainted most of the window at " << d.x() << ", " << d.y();
        const QImage on = shown();
        ASSERT_FALSE(on.isNull());
        EXPECT_EQ(FrameDifference(on, whole()), std::make_pair(0, 0)) << "at " << d.x() << ", " << d.y();
    }
    control->removeEventFilter(&paints);
    QTest::keyClick(control, Qt::Key_Escape);
    Pump();
    EXPECT_EQ(FrameDifference(shown(), whole()), std::make_pair(0, 0)) << "after letting go";
}

TEST_F(OrizFormPlan, ADragRepaintsOnlyWhereTheRoadChangedAndShowsTheWholeFrame)
{
    ASSERT_GE(Horiz().Count(), 1);
    TRoad& road = *Horiz().RoadList.front();
    ASSERT_GE(road.PICount(), 4);
    DragVertexOneAFewPixels(*Form, road);
}

// A road with widenings is calculated whole at each move of a drag, which
// makes its lines again: their limits were left for the frame to renew, and
// renewed there they told the project of a change that asked for the whole
// window again. Each move repainted all of it. The fixture: a road of the
// sample that crosses no other, given a few widenings, the last of them made
// after the limits were renewed (it has none yet).
TEST_F(OrizFormPlan, ADragOfARoadWithWideningsRepaintsOnlyWhereTheRoadChanged)
{
    TRoad* road = nullptr;
    for (const auto& r : Horiz().RoadList)
        if (r->PICount() >= 4 && Horiz().CountIntersectionsWithRoad(r.get()) == 0) {
            road = r.get();
            break;
        }
    ASSERT_NE(road, nullptr);
    const double end = road->EndXth();
    road->NewDiaplat(51, 0.55 * end, 1.5, 30, 0, 0, DiaplParabolas, nullptr);
    road->NewDiaplat(-51, 0.7 * end, 1.5, 30, 0, 0, DiaplParabolas, nullptr);
    road->Calculate();
    Form->Grx()->ReCalcLimits(true);
    TDiaplat* fresh = road->NewDiaplat(101, 0.85 * end, 1, 20, 0, 0, DiaplArcs, nullptr);
    road->Calculate();
    ASSERT_TRUE(road->Calculated);
    ASSERT_EQ(road->DiaplatList.size(), 3u);
    ASSERT_TRUE(fresh->GetLimitsInvalidated()) << "the last widening has no limits yet";
    DragVertexOneAFewPixels(*Form, *road);
}

// A drag frame draws the road again only inside the part of the window that
// changed. The road runs on across that part's edges: there its lines must
// come out as in a frame of the whole window, with no break and no colour
// level changed, though the frame wrote nothing outside that part.
TEST_F(OrizFormPlan, ADragFrameDrawsTheRoadAcrossTheEdgesOfWhatItRedrawsAsAWholeFrameDoes)
{
    MakeMainRoadPlain(Horiz());
    TRoad& road = *Horiz().RoadList.front();
    ASSERT_GE(road.PICount(), 6);
    auto& view = dynamic_cast<TGrxOriz&>(*Form->Grx());
    QWidget* control = Form->PolyraControl;
    const auto pixel = [&](int i) {
        double px, py;
        view.WorldToPixel(road.iPI(i)->X, road.iPI(i)->Y, px, py);
        return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    };
    Form->show();
    Pump();
    LockAllButTheRoads(*control);
    // Close in on vertex 3, its neighbours' neighbours in the window.
    const int k = 3;
    view.MoveWorldAbsolute(road.iPI(k)->X, road.iPI(k)->Y);
    view.SetViewScale(view.ViewScaleX * 2);
    control->repaint();
    Pump();
    const QPoint p = pixel(k);
    MovePointer(*control, p);
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    QTest::mouseClick(control, Qt::LeftButton, {}, p);
    ASSERT_EQ(Form->MouseFunc(), 400);
    ASSERT_EQ(view.DraggedRoad(), &road);
    MovePointer(*control, p + QPoint(3, 2));
    QImage last = GrabFrame(*control);
    int crossings = 0;
    for (const QPoint d : {QPoint(9, 4), QPoint(-6, 11), QPoint(8, -7), QPoint(-12, -5)}) {
        const int64_t worlds = view.WorldDrawCount;
        // Two moves, each drawing only over the frame before it.
        QRect drawn;
        QImage dragged;
        for (const QPoint at : {p + d / 2, p + d}) {
            MovePointer(*control, at);
            dragged = GrabFrame(*control);
            ASSERT_EQ(view.WorldDrawCount, worlds) << "the move drew the whole world";
            const TGrxOriz::TPixelRect r = view.LastFrameRect();
            const QRect part(QPoint(r.X1, r.Y1), QPoint(r.X2, r.Y2));
            ASSERT_FALSE(part.contains(control->rect())) << "the move drew the whole window";
            // The polygon's side from a neighbour of the vertex, inside, to
            // the next vertex, outside, crosses the edge.
            for (const auto& [in, out] : {std::pair{k - 1, k - 2}, std::pair{k + 1, k + 2}})
                crossings += part.contains(pixel(in)) && !part.contains(pixel(out));
            drawn |= part;
        }
        // Nothing outside the rectangles was written.
        QImage outside = dragged, before = last;
        for (QImage* i : {&outside, &before})
            for (int y = drawn.top(); y <= drawn.bottom(); ++y)
                for (int x = drawn.left(); x <= drawn.right(); ++x)
                    i->setPixel(x, y, 0);
        EXPECT_EQ(FrameDifference(outside, before), std::make_pair(0, 0)) << "at " << d.x() << ", " << d.y();
        // Inside them, the frame of the whole window pixel for pixel.
        view.ChangeWorld();
        const QImage whole = GrabFrame(*control);
        EXPECT_EQ(FrameDifference(dragged.copy(drawn), whole.copy(drawn)), std::make_pair(0, 0))
            << "at " << d.x() << ", " << d.y();
        last = whole;
    }
    EXPECT_GT(crossings, 0) << "no side of the polygon crossed the edge of what was drawn";
    QTest::keyClick(control, Qt::Key_Escape);
}

}  // namespace

namespace {

// Over ordinary triangles the status bar showed "Z=116.3" or no height at
// all: the pointer's text outgrew the first panel's 260 pixels and was cut
// there. Wherever the terrain has a height the text gives it and its
// slope, and the bar shows the text whole.
TEST_F(OrizFormPlan, OverTheTerrainThePointerReadsItsHeightWholeInTheStatusBar)
{
    Form->show();
    Pump();
    Form->Grx()->ZoomExtents();
    Form->PolyraControl->repaint();
    Pump();
    TTerrain* terrain = dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    int over = 0;
    for (int py = 5; py < Form->PolyraControl->height(); py += 23)
        for (int px = 5; px < Form->PolyraControl->width(); px += 23) {
            const QPoint p(px, py);
            QMouseEvent e(QEvent::MouseMove, p, Form->PolyraControl->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(Form->PolyraControl, &e);
            double z;
            if (!terrain->GetZFromXY(Form->MouseX, Form->MouseY, z))
                continue;
            ++over;
            const std::string text = Form->CurrentMsgArray()[0].s;
            EXPECT_NE(text.find("Z="), std::string::npos) << px << " " << py << ": " << text;
            EXPECT_NE(text.find("K="), std::string::npos) << text;
            EXPECT_EQ(Form->StatusBar->ShownText(0).toStdString(), text) << "the whole text in the bar";
        }
    EXPECT_GT(over, 500) << "most of the window lies over the terrain";
}

}  // namespace
