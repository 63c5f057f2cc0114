// The plan window's terrain commands on the sample's terrain: the
// triangulation and its question, the area, and the two triangle tools.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_insert_tin.h"
#include "terrain/ui/terrain_rom_form.h"

#include "engine/qt/polyra_control.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <array>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

using vialtro::testing::Pump;

class OrizTerrainCommands : public vialtro::testing::TOrizSampleTest {
protected:
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    // Answers the message boxes with Answer and keeps their texts.
    // A second call keeps the handler found before the first, which the
    // test gives back at its end (not the first call's, which goes with
    // the test).
    void Answer(int Reply)
    {
        TMessageBoxHandler before = SetMessageBoxHandler([this, Reply](const TMessageRequest& r) {
            Asked.push_back(r.Text);
            return Reply;
        });
        if (!Replaced)
            Old = before;
        Replaced = true;
    }
    void TearDown() override
    {
        if (Replaced)
            SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    bool Replaced = false;
    std::array<int32_t, 3> Corners(int32_t Triangle)
    {
        std::array<int32_t, 3> p{};
        for (int k = 0; k < 3; ++k)
            p[k] = Terrain().TriangleList[static_cast<size_t>(Triangle)].Points[k];
        std::sort(p.begin(), p.end());
        return p;
    }
    // The two triangles of the first edge that has two.
    void TwoNeighbours(int32_t& A, int32_t& B)
    {
        const TTerrain& t = Terrain();
        for (int32_t i = 0; i < t.TriangleCount(); ++i)
            for (int32_t e : t.LinesOf(i)) {
                const auto& sides = t.GetTriangleEdge(e).Triangles;
                if (sides[0] >= 0 && sides[1] >= 0) {
                    A = sides[0];
                    B = sides[1];
                    return;
                }
            }
    }
    // A point inside the triangle, near the middle of the edge.
    void NearEdge(int32_t Triangle, const TTerrainTriangleEdge& E, double& X, double& Y)
    {
        const TTerrain& t = Terrain();
        const TTerrainTriangle& tr = t.TriangleList[static_cast<size_t>(Triangle)];
        double cx = 0, cy = 0;
        for (int32_t p : tr.Points) {
            cx += t.GetPoint(p).X() / 3;
            cy += t.GetPoint(p).Y() / 3;
        }
        const double mx = (t.GetPoint(E.Points[0]).X() + t.GetPoint(E.Points[1]).X()) / 2;
        const double my = (t.GetPoint(E.Points[0]).Y() + t.GetPoint(E.Points[1]).Y()) / 2;
        X = 0.8 * mx + 0.2 * cx;
        Y = 0.8 * my + 0.2 * cy;
    }
    TMessageBoxHandler Old = nullptr;
    std::vector<std::string> Asked;
};

TEST_F(OrizTerrainCommands, TriangulatingOverTrianglesAsksAndNoKeepsThem)
{
    TTerrain& t = Terrain();
    const int32_t triangles = t.TriangleCount();
    ASSERT_GT(triangles, 0) << "the sample's terrain is triangulated";
    const std::array<int32_t, 3> first = Corners(0);
    QAction* command = Form->Command("mi_CalculateTriangulation");
    ASSERT_NE(command, nullptr);
    Answer(mrNo);
    command->trigger();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], TranslateText("Υπάρχει υπολογισμένο μοντέλο εδάφος που θα χαθεί. Να συνεχιστεί ο υπολογισμός;"));
    EXPECT_EQ(t.TriangleCount(), triangles);
    EXPECT_EQ(Corners(0), first);
    // Yes builds the TIN again, and the wait cursor is gone afterwards. The
    // sample's survey gives the model it had: the run says it changed
    // nothing and leaves no step.
    Answer(mrYes);
    command->trigger();
    ASSERT_EQ(Asked.size(), 3u);
    EXPECT_EQ(Asked[2], TranslateTextFmt("%s: δεν άλλαξε τίποτα.", {TranslateText("Υπολογισμός τριγώνων")}));
    EXPECT_GT(t.TriangleCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OrizTerrainCommands, APerimeterPlusAPointRunsNeitherTriangulation)
{
    TTerrain& t = Terrain();
    // A perimeter round the terrain's first triangle, and a point.
    TTerrainLine& perimeter = t.NewLine(pobPerimeter);
    for (int32_t p : t.TriangleList.front().Points)
        perimeter.NewPoint(t, p);
    const int32_t line = t.POBCount() - 1;
    const int32_t triangles = t.TriangleCount();
    const std::array<int32_t, 3> first = Corners(0);
    Answer(mrYes);
    TGrx& g = *Form->Grx();
    t.ElementItem(TTerrainElementKind::teLine, line).SelectItem();
    t.ElementItem(TTerrainElementKind::tePoint, 5).SelectItem();
    ASSERT_EQ(g.SelectedCount(), 2);
    EXPECT_FALSE(Form->SelectionIsPointsOrBreaklines());
    EXPECT_FALSE(Form->SelectionIsTerrainLinesOf({pobPerimeter}));
    Form->mi_CalculateTriangulationClick();
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(t.TriangleCount(), triangles);
    EXPECT_EQ(Corners(0), first);
    EXPECT_TRUE(Form->MessagesText().empty());
    // The perimeter alone is triangulated inside: no question, and its
    // triangle is there again.
    g.ClearSelected();
    t.ElementItem(TTerrainElementKind::teLine, line).SelectItem();
    EXPECT_TRUE(Form->SelectionIsTerrainLinesOf({pobPerimeter}));
    Form->mi_CalculateTriangulationClick();
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Form->MessagesText().find(TranslateText("Η επιλεγμένη περίμετρος τέμνεται")), std::string::npos)
        << Form->MessagesText();
    EXPECT_GE(t.GetTriangleFromVertices(first[0], first[1], first[2]), 0);
}

TEST_F(OrizTerrainCommands, TheAreaAndSurfaceAreReportedWithTheTerrainsName)
{
    Form->Command("mi_CalculateArea")->trigger();
    const std::string text = Form->MessagesText();
    const std::string prefix = "[" + Terrain().Name + "] ";
    EXPECT_NE(text.find(prefix + TranslateText("Συνολικό εμβαδό") + " "), std::string::npos) << text;
    EXPECT_NE(text.find(prefix + TranslateText("Συνολική επιφάνεια") + " "), std::string::npos) << text;
    EXPECT_NE(text.find(" " + TranslateText("τ.μ.")), std::string::npos);
}

TEST_F(OrizTerrainCommands, TheFlipToolExchangesAConvexDiagonalAndLeavesOthers)
{
    TTerrain& t = Terrain();
    Form->Command("mi_FlipTriangles")->trigger();
    EXPECT_EQ(Form->MouseFunc(), 500);
    // An inner edge of a convex quadrilateral, and one that is not.
    int32_t flippable = -1, fixed = -1;
    for (const TTerrainTriangleEdge& e : t.TriangleEdges()) {
        if (e.Triangles[0] < 0 || e.Triangles[1] < 0)
            continue;
        const int32_t status = e.GetFlipStatus(t);
        if (status == 0 && flippable < 0)
            flippable = e.Index;
        if (status == 2 && fixed < 0)
            fixed = e.Index;
    }
    ASSERT_GE(flippable, 0);
    const TTerrainTriangleEdge edge = t.TriangleEdges()[static_cast<size_t>(flippable)];
    double x, y;
    NearEdge(edge.Triangles[0], edge, x, y);
    Form->TriangleToolMove(x, y);
    EXPECT_EQ(Form->HotEdgeIndex, flippable);
    EXPECT_EQ(Form->HotEdgeTriangle, edge.Triangles[0]);
    const int32_t triangles = t.TriangleCount();
    int32_t o1, o2;
    edge.GetOppositePoints(t, o1, o2);
    Form->TriangleToolClick(x, y);
    EXPECT_EQ(t.TriangleCount(), triangles);
    // The old diagonal joins no triangle now; the other one does.
    EXPECT_LT(t.GetTriangleFromVertices(edge.Points[0], edge.Points[1], o1), 0);
    EXPECT_GE(t.GetTriangleFromVertices(o1, o2, edge.Points[0]), 0);
    if (fixed >= 0) {
        const TTerrainTriangleEdge stays = t.TriangleEdges()[static_cast<size_t>(fixed)];
        const std::array<int32_t, 3> before = Corners(stays.Triangles[0]);
        NearEdge(stays.Triangles[0], stays, x, y);
        Form->TriangleToolClick(x, y);
        EXPECT_EQ(Corners(stays.Triangles[0]), before);
    }
    // A right click ends the tool.
    Form->show();
    Pump();
    QTest::mouseClick(Form->PolyraControl, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(Form->MouseFunc(), 0);
}

TEST_F(OrizTerrainCommands, TheDeleteToolRemovesTheTriangleUnderTheClick)
{
    TTerrain& t = Terrain();
    Form->Command("mi_DeleteTriangles")->trigger();
    EXPECT_EQ(Form->MouseFunc(), 505);
    const int32_t triangles = t.TriangleCount();
    const std::array<int32_t, 3> gone = Corners(triangles / 2);
    double x = 0, y = 0;
    for (int32_t p : gone) {
        x += t.GetPoint(p).X() / 3;
        y += t.GetPoint(p).Y() / 3;
    }
    Form->TriangleToolMove(x, y);
    EXPECT_EQ(Form->HotTriangleIndex, triangles / 2);
    Form->TriangleToolClick(x, y);
    EXPECT_EQ(t.TriangleCount(), triangles - 1);
    EXPECT_LT(t.GetTriangleFromVertices(gone[0], gone[1], gone[2]), 0);
    EXPECT_EQ(Form->Grx()->ZSearchSeed, -1);
    // Outside the terrain nothing happens.
    Form->TriangleToolClick(-1e9, -1e9);
    EXPECT_EQ(t.TriangleCount(), triangles - 1);
}

// "Υπολογισμός ορίων επιλογής" is offered when only triangles of the current
// terrain are selected, and makes the rim of the selection a perimeter: two
// triangles sharing an edge give one ring of their four corners.
TEST_F(OrizTerrainCommands, TheRimOfSelectedTrianglesBecomesAPerimeter)
{
    TTerrain& t = Terrain();
    TGrx& g = *Form->Grx();
    int32_t a = -1, b = -1;
    TwoNeighbours(a, b);
    ASSERT_GE(a, 0);
    auto offered = [&] {
        const TTerrainTriangle& tr = t.TriangleList[static_cast<size_t>(a)];
        Form->BuildOrizPopupMenu(t.GetPoint(tr.Points[0]).X(), t.GetPoint(tr.Points[0]).Y());
        for (QAction* q : Form->Generalpopup->actions())
            if (q->property("vialtroTag").toInt() == 840)
                return q->text().toStdString();
        return std::string();
    };
    g.ClearSelected();
    t.ElementItem(TTerrainElementKind::teTriangle, a).SelectItem();
    t.ElementItem(TTerrainElementKind::teTriangle, b).SelectItem();
    EXPECT_EQ(offered(), TranslateText("Υπολογισμός ορίων επιλογής"));
    const int32_t lines = t.POBCount();
    Form->PopupClicked(nullptr, 840, 0, 0);
    ASSERT_EQ(t.POBCount(), lines + 1);
    const TTerrainLine& rim = t.GetLine(lines);
    EXPECT_EQ(rim.FPOBType, pobPerimeter);
    std::vector<int32_t> got(rim.POBPointList.begin(), rim.POBPointList.end()), want;
    for (int32_t i : {a, b})
        for (int32_t p : t.TriangleList[static_cast<size_t>(i)].Points) want.push_back(p);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    EXPECT_EQ(got, want);
    // A road in the selection: not offered.
    Horiz().RoadList.at(0)->SelectItem();
    EXPECT_EQ(offered(), "");
}

}  // namespace

namespace {

// "Επέκταση επιλογής" selects exactly the triangles joined to the selected
// one across edges (counted here on the edges' own sides), keeps the seed,
// and leaves no walk marks behind.
TEST_F(OrizTerrainCommands, ExtendingATriangleSelectionCrossesEdgesOnlyAndKeepsTheSeed)
{
    TTerrain& t = Terrain();
    TGrx& g = *Form->Grx();
    auto tag = [&](int32_t Triangle, int Id) {
        const TTerrainTriangle& tr = t.TriangleList[static_cast<size_t>(Triangle)];
        Form->BuildOrizPopupMenu(t.GetPoint(tr.Points[0]).X(), t.GetPoint(tr.Points[0]).Y());
        for (QAction* q : Form->Generalpopup->actions())
            if (q->property("vialtroTag").toInt() == Id) return q->text().toStdString();
        return std::string();
    };
    // The triangles reachable across edges from Seed, walked here on the
    // edges' own sides.
    auto reachable = [&](int32_t Seed) {
        std::vector<char> seen(static_cast<size_t>(t.TriangleCount()), 0);
        std::vector<int32_t> todo{Seed};
        seen[static_cast<size_t>(Seed)] = 1;
        int32_t n = 0;
        while (!todo.empty()) {
            const int32_t i = todo.back();
            todo.pop_back();
            ++n;
            for (int32_t e : t.LinesOf(i))
                for (int32_t o : t.GetTriangleEdge(e).Triangles)
                    if (o >= 0 && !seen[static_cast<size_t>(o)]) {
                        seen[static_cast<size_t>(o)] = 1;
                        todo.push_back(o);
                    }
        }
        return n;
    };
    ASSERT_GT(t.TriangleCount(), 10);
    g.ClearSelected();
    t.ElementItem(TTerrainElementKind::teTriangle, 0).SelectItem();
    EXPECT_EQ(tag(0, 830), TranslateText("Επέκταση επιλογής"));
    Form->PopupClicked(nullptr, 830, 0, 0);
    const int32_t all = reachable(0);
    EXPECT_EQ(g.SelectedCount(), all);
    EXPECT_TRUE(t.ElementItem(TTerrainElementKind::teTriangle, 0).GetSelected());
    for (TGrxItem* item : g.SelectedItems) {
        auto* e = dynamic_cast<TTerrainElementItem*>(item);
        ASSERT_TRUE(e && e->Kind == TTerrainElementKind::teTriangle);
    }
    // The walk's marks are cleared again.
    for (const TTerrainTriangle& tr : t.TriangleList) EXPECT_FALSE(tr.Flags.GetVisited());
    // A road in the selection: not offered.
    Horiz().RoadList.at(0)->SelectItem();
    EXPECT_EQ(tag(0, 830), "");
}

// "Αντιγραφή στοιχείων εδάφους" into the terrain the elements are of is
// refused with a word (it laid duplicates over them); into another terrain,
// made current, it asks first: Cancel copies nothing, OK copies the
// triangle with its three points, and a point already taken with it is not
// copied twice.
TEST_F(OrizTerrainCommands, CopyingSelectedTerrainElementsAsksAndCopiesEachPointOnce)
{
    TTerrain& t = Terrain();
    TGrx& g = *Form->Grx();
    const TTerrainTriangle& tr = t.TriangleList[0];
    const std::array<int32_t, 3> corners = tr.Points;
    auto offered = [&] {
        Form->BuildOrizPopupMenu(t.GetPoint(corners[0]).X(), t.GetPoint(corners[0]).Y());
        for (QAction* q : Form->Generalpopup->actions())
            if (q->property("vialtroTag").toInt() == 850) return q->text().toStdString();
        return std::string();
    };
    g.ClearSelected();
    t.ElementItem(TTerrainElementKind::teTriangle, 0).SelectItem();
    t.ElementItem(TTerrainElementKind::tePoint, corners[1]).SelectItem();
    EXPECT_EQ(offered(), TranslateText("Αντιγραφή στοιχείων εδάφους"));
    const int32_t points = t.PointCount(), triangles = t.TriangleCount();
    Answer(mrOk);
    Form->PopupClicked(nullptr, 850, 0, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], TranslateTextFmt("Τα στοιχεία ανήκουν ήδη στο έδαφος %s. Ορίστε ως τρέχον το έδαφος στο "
                                         "οποίο θα αντιγραφούν.",
                                         {t.Name}));
    EXPECT_EQ(t.PointCount(), points);
    EXPECT_EQ(t.TriangleCount(), triangles);
    auto& set = dynamic_cast<TTerrainSet&>(*Project->TerrainSet);
    TTerrain& target = *set.NewTerrain();
    set.CurrentTerrain = &target;
    Asked.clear();
    Answer(mrCancel);
    Form->PopupClicked(nullptr, 850, 0, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(target.PointCount(), 0);
    Answer(mrOk);
    Form->PopupClicked(nullptr, 850, 0, 0);
    ASSERT_EQ(target.PointCount(), 3);
    ASSERT_EQ(target.TriangleCount(), 1);
    EXPECT_EQ(t.PointCount(), points);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(target.GetPoint(k).X(), t.GetPoint(corners[static_cast<size_t>(k)]).X());
        EXPECT_EQ(target.GetPoint(k).Y(), t.GetPoint(corners[static_cast<size_t>(k)]).Y());
    }
    // With a drawing item or a road among them, nothing is offered.
    Horiz().RoadList.at(0)->SelectItem();
    EXPECT_EQ(offered(), "");
}

// "Νέα Τρίγωνα" > "Επανάληψη Τελευταίου Σημείου" from the Terrain menu:
// three clicks on terrain points beside the network make a triangle, the
// prompts follow the picks, the next triangle starts at the last point, a
// click on a point already picked is refused, and the right button ends.
TEST_F(OrizTerrainCommands, TrianglesAreAddedByClickingTerrainPointsFromTheTerrainMenu)
{
    TTerrain& t = Terrain();
    TGrx& g = *Form->Grx();
    double maxX = -HUGE_VAL, y0 = 0;
    for (const TTerrainPoint& p : t.PointList)
        if (p.FX > maxX) {
            maxX = p.FX;
            y0 = p.FY;
        }
    std::array<int32_t, 4> q{};
    const double at[4][2] = {{maxX + 100, y0}, {maxX + 140, y0}, {maxX + 100, y0 + 40}, {maxX + 140, y0 + 40}};
    for (int k = 0; k < 4; ++k) {
        TTerrainPoint& p = t.NewPoint();
        p.FX = at[k][0];
        p.FY = at[k][1];
        p.FZ = 100;
        q[size_t(k)] = p.Index;
    }
    Form->show();
    Pump();
    g.SetViewPosition(maxX + 120, y0 + 20);
    QAction* entry = Form->findChild<QAction*>("mi_NewTriangleRepeatLast");
    ASSERT_TRUE(entry);
    entry->trigger();
    EXPECT_EQ(Form->MouseFunc(), 403);
    auto pixel = [&](int k) {
        double px, py;
        g.WorldToPixel(at[k][0], at[k][1], px, py);
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    };
    auto click = [&](int k) {
        const QPoint p = pixel(k);
        QMouseEvent e(QEvent::MouseMove, p, Form->PolyraControl->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(Form->PolyraControl, &e);
        QTest::mouseClick(Form->PolyraControl, Qt::LeftButton, Qt::NoModifier, p);
    };
    auto prompt = [&] { return Form->CurrentMsgArray()[2].s; };
    const int32_t triangles = t.TriangleCount();
    EXPECT_EQ(prompt(), TranslateText("Δώστε το πρώτο σημείο"));
    click(0);
    EXPECT_EQ(Form->HotPointIndex, q[0]);
    EXPECT_EQ(prompt(), TranslateText("Δώστε το δεύτερο σημείο"));
    click(1);
    EXPECT_EQ(prompt(), TranslateText("Δώστε το τρίτο σημείο"));
    click(2);
    ASSERT_EQ(t.TriangleCount(), triangles + 1);
    EXPECT_GE(t.GetTriangleFromVertices(q[0], q[1], q[2]), 0);
    // The next triangle starts at the third point.
    EXPECT_EQ(prompt(), TranslateText("Δώστε το δεύτερο σημείο"));
    click(2);
    EXPECT_EQ(prompt(), TranslateText("Δώστε το δεύτερο σημείο"));
    click(3);
    click(1);
    ASSERT_EQ(t.TriangleCount(), triangles + 2);
    EXPECT_GE(t.GetTriangleFromVertices(q[2], q[3], q[1]), 0);
    // Each new triangle's edges join its corners and name it.
    for (int32_t i = triangles; i < t.TriangleCount(); ++i)
        for (int32_t e : t.LinesOf(i)) {
            const TTerrainTriangleEdge& E = t.GetTriangleEdge(e);
            EXPECT_TRUE(E.Triangles[0] == i || E.Triangles[1] == i);
            for (int32_t p : E.Points) EXPECT_TRUE(std::count(t.TriangleList[size_t(i)].Points.begin(),
                                                              t.TriangleList[size_t(i)].Points.end(), p));
        }
    QTest::mouseClick(Form->PolyraControl, Qt::RightButton, Qt::NoModifier, pixel(0));
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Form->TriangleInsertion, nullptr);
}

TEST_F(OrizTerrainCommands, TheHullOfSelectedPointsBecomesAPerimeterAndTheAdjustedHullRunsAlongTriangles)
{
    TTerrain& t = Terrain();
    TGrx& g = *Form->Grx();
    // Two triangles sharing an edge: their four corners.
    int32_t a = -1, b = -1;
    TwoNeighbours(a, b);
    ASSERT_GE(a, 0);
    std::vector<int32_t> corners;
    for (int32_t i : {a, b})
        for (int32_t p : t.TriangleList[static_cast<size_t>(i)].Points)
            if (std::find(corners.begin(), corners.end(), p) == corners.end())
                corners.push_back(p);
    ASSERT_EQ(corners.size(), 4u);
    QAction* convex = Form->Command("mi_CalculateConvexHull");
    QAction* adjusted = Form->Command("mi_CalculateAdjustedHull");
    ASSERT_NE(convex, nullptr);
    ASSERT_NE(adjusted, nullptr);
    // The adjusted hull wants terrain points or breaklines selected.
    g.ClearSelected();
    Form->SelectionChanged();
    EXPECT_FALSE(adjusted->isEnabled());
    for (int32_t p : corners)
        t.ElementItem(TTerrainElementKind::tePoint, p).SelectItem();
    Form->SelectionChanged();
    EXPECT_TRUE(adjusted->isEnabled());
    const int32_t lines = t.POBCount();
    convex->trigger();
    ASSERT_EQ(t.POBCount(), lines + 1);
    const TTerrainLine& hull = t.GetLine(lines);
    EXPECT_EQ(hull.FPOBType, pobPerimeter);
    std::vector<int32_t> got = hull.POBPointList, want = corners;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    // The hull of two triangles' corners is their four corners, or three
    // of them where the fourth lies inside.
    for (int32_t p : got)
        EXPECT_NE(std::find(want.begin(), want.end(), p), want.end()) << p;
    EXPECT_GE(got.size(), 3u);
    // The adjusted hull runs along triangle edges: the terrain finds it sound.
    adjusted->trigger();
    ASSERT_EQ(t.POBCount(), lines + 2);
    EXPECT_EQ(t.ValidateBoundary(t.GetLine(lines + 1)), 0);
    EXPECT_EQ(Form->MessagesText().find(TranslateText("Η αυτόματη προσαρμογή δεν είναι δυνατή.")), std::string::npos)
        << Form->MessagesText();
}

TEST_F(OrizTerrainCommands, SelectedPointsAreTriangulatedInsideTheirHullAndTheHullLeavesNoLine)
{
    TTerrain& t = Terrain();
    TGrx& g = *Form->Grx();
    // A hole of one triangle: its three corners selected fill it again,
    // without the whole-terrain question.
    const std::array<int32_t, 3> corners = t.TriangleList.front().Points;
    t.DeleteTriangle(0);
    ASSERT_LT(t.GetTriangleFromVertices(corners[0], corners[1], corners[2]), 0);
    const int32_t lines = t.POBCount(), triangles = t.TriangleCount();
    Answer(mrNo);
    g.ClearSelected();
    for (int32_t p : corners)
        t.ElementItem(TTerrainElementKind::tePoint, p).SelectItem();
    ASSERT_TRUE(Form->SelectionIsPointsOrBreaklines());
    Form->mi_CalculateTriangulationClick();
    EXPECT_TRUE(Asked.empty());
    EXPECT_GE(t.GetTriangleFromVertices(corners[0], corners[1], corners[2]), 0) << Form->MessagesText();
    EXPECT_EQ(t.TriangleCount(), triangles + 1);
    EXPECT_EQ(t.POBCount(), lines) << "the hull's perimeter was for the run only";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Two points make no hull: nothing happens.
    g.ClearSelected();
    for (int32_t p : {corners[0], corners[1]})
        t.ElementItem(TTerrainElementKind::tePoint, p).SelectItem();
    Form->mi_CalculateTriangulationClick();
    EXPECT_EQ(t.TriangleCount(), triangles + 1);
    EXPECT_EQ(t.POBCount(), lines);
}

TEST_F(OrizTerrainCommands, AutoAdjustingAPerimeterMakesItRunAlongTheTriangles)
{
    TTerrain& t = Terrain();
    TGrx& g = *Form->Grx();
    // A small perimeter inside one triangle: adjusted, it takes the
    // triangle's corners.
    const std::array<int32_t, 3> corners = t.TriangleList.front().Points;
    double cx = 0, cy = 0;
    for (int32_t p : corners) {
        cx += t.GetPoint(p).X() / 3;
        cy += t.GetPoint(p).Y() / 3;
    }
    const int32_t first = t.PointCount();
    for (auto [dx, dy] : {std::pair{-0.01, -0.01}, {0.01, -0.01}, {0.0, 0.01}}) {
        TTerrainPoint& p = t.NewPoint();
        p.FX = cx + dx;
        p.FY = cy + dy;
    }
    TTerrainLine& perimeter = t.NewLine(pobPerimeter);
    for (int32_t p = first; p < first + 3; ++p)
        perimeter.NewPoint(t, p);
    const int32_t line = t.POBCount() - 1;
    g.ClearSelected();
    t.ElementItem(TTerrainElementKind::teLine, line).SelectItem();
    Form->SelectionChanged();
    QAction* adjust = Form->Command("mi_AutoAdjustBoundary");
    ASSERT_NE(adjust, nullptr);
    EXPECT_TRUE(adjust->isEnabled());
    adjust->trigger();
    std::vector<int32_t> got = t.GetLine(line).POBPointList, want(corners.begin(), corners.end());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << Form->MessagesText();
    // A breakline is no boundary to adjust.
    TTerrainLine& breakline = t.NewLine(pobBreakline);
    breakline.NewPoint(t, corners[0]);
    breakline.NewPoint(t, corners[1]);
    g.ClearSelected();
    t.ElementItem(TTerrainElementKind::teLine, t.POBCount() - 1).SelectItem();
    Form->SelectionChanged();
    EXPECT_FALSE(adjust->isEnabled());
}

}  // namespace

namespace {

TEST_F(OrizTerrainCommands, ATestTerrainFromTheTerrainMenuIsTriangulatedInItsOwnTerrainAndABadHeightsFileIsAnError)
{
    QAction* entry = Form->findChild<QAction*>("mi_InsertTIN");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text().toStdString(), TranslateText("Εισαγωγή Εδάφους (*)"));
    auto& set = dynamic_cast<TTerrainSet&>(*Project->TerrainSet);
    TTerrain* before = set.CurrentTerrain;
    const int32_t terrains = set.Count();
    const int32_t points = before->PointCount();
    InsertTestTerrain(*Form, [](TTerrainROMForm& F) {
        EXPECT_TRUE(F.SelectGenerator("Δύο ημισφαίρια Ι"));
        F.bnOkClick();
        return true;
    });
    ASSERT_EQ(set.Count(), terrains + 1);
    TTerrain& dome = *set.GetTerrain(terrains);
    EXPECT_EQ(dome.PointCount(), 1297);
    EXPECT_GT(dome.TriangleCount(), 1000);
    // The bowl went into the terrain that was current, which still is.
    EXPECT_EQ(set.CurrentTerrain, before);
    EXPECT_EQ(before->PointCount(), points + 1297);

    Answer(mrOk);
    const std::string file = ::testing::TempDir() + "vialtro_bad_heights.txt";
    std::ofstream(file) << "12\nnot a height\n";
    InsertTestTerrain(*Form, [&file](TTerrainROMForm& F) {
        EXPECT_TRUE(F.SelectGenerator("Fuji"));
        F.AskHeightsFile = [&file] { return file; };
        F.bnOkClick();
        return true;
    });
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find("2"), std::string::npos);
    EXPECT_EQ(set.Count(), terrains + 1);
    EXPECT_EQ(before->DEM2.Heights.at(0), 12.0f);
    std::remove(file.c_str());
}

}  // namespace
