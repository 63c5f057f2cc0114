// The plan window's terrain line commands on the sample's terrain: a new
// breakline, perimeter or oasis drawn by picking terrain points, extended
// and with a vertex moved from the context menu, and a breakline made from
// selected points.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/command_guard.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "terrain/editing/terrain_line_insertion.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"

#include "plan/ui/oriz_form.h"

#include "engine/qt/polyra_control.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Runs the terrain line commands from the main menu and the context menu against the sample's
// terrain, then checks the line list, the vertex order and the window's mouse mode. Corners
// supplies point indices that no line holds, Pick feeds one to the window as a move and an
// insertion, and a right click ends the drawing. Context commands act on the selection, or on the
// current item together with the vertex index in CurrentData.Item, so the tests set these before
// calling PopupClicked. Insertion mode, validation and the insertion object are program-wide, so
// they are saved before a test and put back after it.
class OrizTerrainLines : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Mode = BreaklineInsertMode;
        Validation = TerrainLineValidation;
        // The call returns the insertion object it replaces, which is kept so that TearDown can
        // put it back.
        OldInsertion = SetTerrainLineInsertion(nullptr);
        // The sample's lines are not what these tests cross.
        TerrainLineValidation = false;
        BreaklineInsertMode = 0;
    }
    void TearDown() override
    {
        // Warn belongs to the program's own insertion object, which outlives the test, so it is
        // cleared apart from the swap below.
        ProgramTerrainLineInsertion().Warn = nullptr;
        SetTerrainLineInsertion(OldInsertion);
        BreaklineInsertMode = Mode;
        TerrainLineValidation = Validation;
        TOrizSampleTest::TearDown();
    }
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    // Three enabled points of the terrain far apart, on no line; Shift
    // picks others.
    std::vector<int32_t> Corners(size_t Shift = 0)
    {
        TTerrain& t = Terrain();
        // Refreshes the point-to-line links first, so that lines made earlier in the same test
        // count as taken. A point past the end of PointPOBData has no link entry and counts as
        // free.
        t.LinkPointsToLines();
        std::vector<int32_t> free;
        for (int32_t i = 0; i < t.PointCount(); ++i)
            if (t.PointList[static_cast<size_t>(i)].GetEnabled() &&
                (static_cast<size_t>(i) >= t.PointPOBData.size() || t.PointPOBData[static_cast<size_t>(i)].Line == -1))
                free.push_back(i);
        const size_t n = free.size();
        // With 100 free points this gives positions 0, 50 and 99, or 25, 59 and 75 when Shift is
        // not zero; the size of Shift does not matter. The positions are not checked against the
        // list, so a shifted call needs at least 19 free points.
        return {free[Shift ? n / 4 : 0], free[Shift ? n / 2 + 9 : n / 2], free[Shift ? 3 * n / 4 : n - 1]};
    }
    void Pick(int32_t Point)
    {
        const TTerrainPoint& p = Terrain().PointList[static_cast<size_t>(Point)];
        // The move comes before the insertion, as with a real pointer, and both use the point's
        // exact coordinates so that this point is the one found.
        Form->ActionFloat(p.FX, p.FY);
        Form->InsertItemPoint(p.FX, p.FY);
    }
    void EndWithRightClick()
    {
        // Goes through the widget's own mouse handling, unlike Pick, which calls the form
        // directly. The pixel is arbitrary: the tests check that the click adds no vertex at the
        // end of the line.
        QTest::mouseClick(Form->PolyraControl, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    }
    int Mode = 1;
    bool Validation = true;
    ITerrainLineInsertion* OldInsertion = nullptr;
};

TEST_F(OrizTerrainLines, TheTerrainMenuDrawsABreaklineByPickingPointsAndDropsOneOfOnePoint)
{
    TTerrain& t = Terrain();
    const int32_t lines = t.POBCount();
    const std::vector<int32_t> c = Corners();
    QAction* command = Form->Command("mi_NewBreakline");
    ASSERT_NE(command, nullptr);
    command->trigger();
    // 401 is the mouse mode while a terrain line is being drawn; it falls back to 0 when the
    // drawing ends.
    EXPECT_EQ(Form->MouseFunc(), 401);
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    // The line is in the list as soon as the command starts, before any point is picked. The same
    // count after the right click shows that ending the drawing neither adds a second line nor
    // drops this one.
    ASSERT_EQ(t.POBCount(), lines + 1);
    Pick(c[0]);
    Pick(c[2]);
    EndWithRightClick();
    EXPECT_EQ(Form->MouseFunc(), 0);
    ASSERT_EQ(t.POBCount(), lines + 1);
    const TTerrainLine& made = t.POBList.back();
    EXPECT_EQ(made.FPOBType, pobBreakline);
    // Just the type and the two end vertices are checked, so points between them would not fail
    // the test.
    EXPECT_EQ(made.POBPointList.front(), c[0]);
    EXPECT_EQ(made.POBPointList.back(), c[2]);
    EXPECT_FALSE(made.Flags.Get(TTerrainFlags::Excluded));
    // One point only: the line goes again.
    Form->Command("mi_NewBreakline")->trigger();
    Pick(c[1]);
    EndWithRightClick();
    // Still one more than at the start: the first breakline stays, and the one begun with a single
    // point is taken out of the list.
    EXPECT_EQ(t.POBCount(), lines + 1);
}

TEST_F(OrizTerrainLines, PerimeterAndOasisAreDrawnClosedOfThreePoints)
{
    TTerrain& t = Terrain();
    // A closed line takes no point that another closed line holds: each
    // gets points of its own.
    const std::vector<std::pair<const char*, int32_t>> commands = {{"mi_NewPerimeter", pobPerimeter},
                                                                   {"mi_NewOasis", pobOasis}};
    for (size_t k = 0; k < commands.size(); ++k) {
        // Counted anew on each pass, because the perimeter of the first pass is still there when
        // the oasis is drawn.
        const int32_t lines = t.POBCount();
        QAction* command = Form->Command(commands[k].first);
        ASSERT_NE(command, nullptr) << commands[k].first;
        command->trigger();
        // k doubles as Shift, so the perimeter takes the plain corners and the oasis the shifted
        // ones. Corners also relinks the points, which removes those of the perimeter from the
        // free list.
        const std::vector<int32_t> points = Corners(k);
        for (int32_t p : points) Pick(p);
        EndWithRightClick();
        ASSERT_EQ(t.POBCount(), lines + 1) << commands[k].first;
        EXPECT_EQ(t.POBList.back().FPOBType, commands[k].second);
        // At least three, not exactly three, so a closing vertex that repeats the first is
        // accepted too.
        EXPECT_GE(t.POBList.back().Count(), 3);
    }
}

TEST_F(OrizTerrainLines, TheContextMenuExtendsALineAndMovesItsVertex)
{
    TTerrain& t = Terrain();
    const std::vector<int32_t> c = Corners();
    TTerrainLine& line = t.NewLine(pobBreakline);
    line.NewPoint(t, c[0]);
    line.NewPoint(t, c[1]);
    // The line was built directly in the terrain, not by the drawing command, so the links from
    // points to lines have to be brought up to date here.
    t.LinkPointsToLines();
    TTerrainElementItem& item = t.ElementItem(TTerrainElementKind::teLine, line.Index);
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    item.SelectItem();
    g.SetCurrentItem(&item);
    // The index of the picked vertex within the line: 1 stands for c[1], the point whose
    // coordinates the menu is built at.
    g.CurrentData.Item = 1;
    // The menu offers the three entries on the line's picked vertex.
    Form->BuildOrizPopupMenu(t.PointList[static_cast<size_t>(c[1])].FX, t.PointList[static_cast<size_t>(c[1])].FY);
    std::vector<int> ids;
    // Entries are known by the number in their vialtroTag property, the same number PopupClicked
    // takes, so the check does not depend on the translated captions.
    for (QAction* a : Form->Generalpopup->actions()) ids.push_back(a->property("vialtroTag").toInt());
    for (int id : {730, 740, 745}) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // After the last vertex.
    g.CurrentData.Item = 1;
    // Chosen as the right click's release chooses it, a command of its own.
    vialtro::RunCommand("popup in plan", [&] { Form->PopupClicked(nullptr, 740, 0, 0); });
    // Extending a line uses the same mouse mode as drawing a new one, so it also goes on until a
    // right click.
    EXPECT_EQ(Form->MouseFunc(), 401);
    Pick(c[2]);
    EndWithRightClick();
    // Looked up again through the item's index, not through the reference taken when the line was
    // created. The start must still be c[0] and the end must now be c[2], which shows the new
    // point went after the last vertex.
    const TTerrainLine& l = t.GetLine(item.Index);
    EXPECT_EQ(l.POBPointList.front(), c[0]);
    EXPECT_EQ(l.POBPointList.back(), c[2]);
    // The first vertex moved: one click ends it.
    g.SetCurrentItem(&item);
    g.CurrentData.Item = 0;
    // Takes a neighbouring point index that is not already the line's other vertex: with c[0] = 0
    // and c[1] = 50 it is 1, with c[1] = 1 it is 2.
    const int32_t other = c[0] + 1 == c[1] ? c[0] + 2 : c[0] + 1;
    vialtro::RunCommand("popup in plan", [&] { Form->PopupClicked(nullptr, 745, 0, 0); });
    Pick(other);
    // No right click was sent: the single pick both places the vertex and leaves the drawing mode.
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(t.GetLine(item.Index).POBPointList.front(), other);
}

TEST_F(OrizTerrainLines, SelectedTerrainPointsBecomeABreakline)
{
    TTerrain& t = Terrain();
    const std::vector<int32_t> c = Corners();
    const int32_t lines = t.POBCount();
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    // Selected as terrain points and not as a line, which is what makes the menu offer entry 815.
    for (int32_t p : c) t.ElementItem(TTerrainElementKind::tePoint, p).SelectItem();
    ASSERT_EQ(g.SelectedCount(), 3);
    Form->BuildOrizPopupMenu(0, 0);
    bool offered = false;
    for (QAction* a : Form->Generalpopup->actions()) offered |= a->property("vialtroTag").toInt() == 815;
    EXPECT_TRUE(offered);
    Form->PopupClicked(nullptr, 815, 0, 0);
    ASSERT_EQ(t.POBCount(), lines + 1);
    EXPECT_EQ(t.POBList.back().Count(), 3);
    EXPECT_EQ(t.POBList.back().FPOBType, pobBreakline);
}

TEST_F(OrizTerrainLines, ContextCommandsSplitRemoveAndConvertTheCurrentLine)
{
    TTerrain& t = Terrain();
    const std::vector<int32_t> c = Corners();
    const int32_t lines = t.POBCount();
    TGrx& g = *Form->Grx();
    // Builds a line straight in the terrain and makes it both the only selected item and the
    // current one, the state the context commands work on. It does not set the vertex index, so a
    // caller whose command depends on the vertex sets CurrentData.Item afterwards.
    auto line = [&](std::vector<int32_t> pts, int32_t kind) {
        TTerrainLine& l = t.NewLine(kind);
        // Inserting at position Count() appends, so the vertices keep the order of pts.
        for (int32_t p : pts) l.NewPoint(t, l.Count(), p);
        t.LinkPointsToLines();
        TTerrainElementItem& item = t.ElementItem(TTerrainElementKind::teLine, l.Index);
        g.ClearSelected();
        item.SelectItem();
        g.SetCurrentItem(&item);
        return &item;
    };
    auto ids = [&] {
        Form->BuildOrizPopupMenu(0, 0);
        std::vector<int> r;
        for (QAction* a : Form->Generalpopup->actions()) r.push_back(a->property("vialtroTag").toInt());
        return r;
    };
    auto has = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    // A three-point breakline at its middle vertex: every entry offered;
    // split there it gives two.
    line({c[0], c[1], c[2]}, pobBreakline);
    g.CurrentData.Item = 1;
    const std::vector<int> offered = ids();
    for (int id : {700, 720, 750, 760, 790}) EXPECT_TRUE(has(offered, id)) << id;
    Form->PopupClicked(nullptr, 720, 0, 0);
    // One line was added and then replaced by two, which makes two more than at the start.
    EXPECT_EQ(t.POBCount(), lines + 2);
    // Split into segments.
    TTerrainElementItem* a = line({c[0], c[1], c[2]}, pobBreakline);
    (void)a;
    // Taken after the line was added, so the original itself is part of this count.
    const int32_t before = t.POBCount();
    Form->PopupClicked(nullptr, 700, 0, 0);
    EXPECT_EQ(t.POBCount(), before + 1);  // three points, two segments, the line gone
    // Removing a vertex of a two-point breakline deletes it.
    line({c[0], c[2]}, pobBreakline);
    g.CurrentData.Item = 0;
    const int32_t two = t.POBCount();
    Form->PopupClicked(nullptr, 750, 0, 0);
    // One vertex would be left, too few for a line, so the whole line goes and not just the
    // vertex.
    EXPECT_EQ(t.POBCount(), two - 1);
    // An oasis into a closed drawing line.
    TDrawing* drawing = Form->GetDrawing();
    ASSERT_NE(drawing, nullptr);
    TDrawingLayer* layer = drawing->CurrentLayer();
    ASSERT_NE(layer, nullptr);
    const size_t drawn = layer->List.size();
    // Shifted corners, because the plain ones are already vertices of the breaklines made above.
    line(Corners(1), pobOasis);
    const int32_t withOasis = t.POBCount();
    Form->PopupClicked(nullptr, 790, 0, 0);
    // The oasis leaves the terrain as its copy enters the drawing layer: this is a conversion, not
    // a duplicate.
    EXPECT_EQ(t.POBCount(), withOasis - 1);
    ASSERT_EQ(layer->List.size(), drawn + 1);
    auto* d = dynamic_cast<TDrawingLine*>(layer->List.back().get());
    ASSERT_NE(d, nullptr);
    // Three corners and the first one repeated: a drawing line is closed by its last vertex, so
    // vertices 0 and 3 coincide.
    EXPECT_EQ(d->Count(), 4);
    EXPECT_EQ(d->GetPointX(0), d->GetPointX(3));
}

TEST_F(OrizTerrainLines, SelectedDrawingLinesBecomeTerrainLinesOrAreShownWhereAVertexMatchesNoPoint)
{
    TTerrain& t = Terrain();
    const std::vector<int32_t> c = Corners();
    TDrawing* drawing = Form->GetDrawing();
    ASSERT_NE(drawing, nullptr);
    TDrawingLayer* layer = drawing->CurrentLayer();
    ASSERT_NE(layer, nullptr);
    TGrx& g = *Form->Grx();
    std::vector<std::string> warned;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        warned.push_back(r.Text);
        return int(mrOk);
    });
    // Draws a two-vertex line over c[0] and c[2], both moved by off along X, and leaves it as the
    // only selected item. The two calls lie on either side of the matching tolerance, 0.0005 being
    // accepted and 0.002 refused.
    auto drawn = [&](double off) {
        TDrawingLine* d = layer->NewLine();
        for (int32_t p : {c[0], c[2]})
            d->AddPoint(-1, t.PointList[size_t(p)].FX + off, t.PointList[size_t(p)].FY, 0, false);
        g.ClearSelected();
        d->SelectItem();
        return d;
    };
    // Half a millimetre off: a breakline, the drawing line gone.
    const int32_t lines = t.POBCount();
    // Counted before the line is drawn, so an equal count afterwards means the converted drawing
    // line was removed.
    const size_t items = layer->List.size();
    drawn(0.0005);
    Form->BuildOrizPopupMenu(0, 0);
    bool offered = false;
    for (QAction* a : Form->Generalpopup->actions())
        if (QMenu* m = a->menu())
            for (QAction* b : m->actions()) offered |= b->property("vialtroTag").toInt() == 800;
    EXPECT_TRUE(offered);
    Form->PopupClicked(nullptr, 800, 0, 0);
    EXPECT_EQ(t.POBCount(), lines + 1);
    EXPECT_EQ(layer->List.size(), items);
    EXPECT_TRUE(warned.empty());
    // Two millimetres off: nothing made, one warning, the line shown at
    // the vertex that matched nothing.
    TDrawingLine* far = drawn(0.002);
    Form->PopupClicked(nullptr, 800, 0, 0);
    EXPECT_EQ(t.POBCount(), lines + 1);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(g.CurrentItem(), far);
    // Both vertices are off by the same amount, and the first of them is the one shown.
    EXPECT_EQ(g.CurrentData.Item, 0);
    SetMessageBoxHandler(old);
}

}  // namespace
