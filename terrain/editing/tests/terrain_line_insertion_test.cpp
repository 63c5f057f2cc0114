/*
 * Drives interactive line insertion and editing as a view would: a line is made current, PreCreate
 * starts the work, PreInsert handles pointer moves and clicks, and PreDone ends it. The tests
 * check the points stored in the line, the edges forced into the network, the warnings and the
 * drawn preview. In the answers, 2 means the insertion goes on, 0 that it is over after this
 * click, and -2 and -3 from PreDone that the line was dropped or kept. Settings and the insertion
 * hook are program globals, so the fixture saves them first and restores them afterwards.
 */
#include "terrain/editing/terrain_line_insertion.h"

#include "core/program_settings.h"
#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"
#include "terrain/tests/terrain_plan_draw_support.h"
#include "terrain/tests/terrain_test_support.h"

#include "drawing_test_support.h"
#include "core/program_globals.h"
#include "engine/off_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using terrain_test::GridNetwork;
using terrain_test::LinksConsistent;
using terrain_test::TTerrainTestView;

// Rows of six: At(0, 2) is 12 and At(3, 2) is 15.
int32_t At(int i, int j) { return j * 6 + i; }

// A 6 x 6 lattice 1 apart of the project, in the project's current view,
// with the program's line insertion installed; the settings and the hook
// put back after each test.
class TerrainLineInsertionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mode = BreaklineInsertMode;
        Validation = TerrainLineValidation;
        Inclusion = TerrainLinePointInclusion;
        // Setting a hook hands back the one before it, which TearDown installs again.
        Old = SetTerrainLineInsertion(nullptr);
        Insertion = &ProgramTerrainLineInsertion();
        Insertion->Warn = [this](const std::string& s) { Warnings.push_back(s); };
        auto v = std::make_unique<TTerrainTestView>(&Project);
        // The project's list takes ownership on the next line, so the fixture keeps a plain
        // pointer to the view.
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        Project.GrxInProject = View;
        T = std::make_unique<TTerrain>(nullptr);
        T->Owner = &Project;
        T->CurrentLayer = T->NewLayer();
        GridNetwork(*T, 6, 1.0, [](double x, double y) { return x + y; }, [](int, int) { return false; });
        for (TTerrainPoint& p : T->PointList) p.SetEnabled(true);
        View->Show(*T);
    }
    void TearDown() override
    {
        // The callback captures this fixture, while the insertion object belongs to the program
        // and outlives the test, so it is dropped here.
        Insertion->Warn = nullptr;
        SetTerrainLineInsertion(Old);
        BreaklineInsertMode = Mode;
        TerrainLineValidation = Validation;
        TerrainLinePointInclusion = Inclusion;
        // A test may have set a query that reports Ctrl as held; left in place it would change how
        // later tests accept segments.
        SetModifierKeysQuery(nullptr);
    }
    // A new empty line of the kind, made current, its insertion started.
    TTerrainElementItem& Start(int32_t Kind, int Answer = -3)
    {
        const int32_t index = T->NewLine(Kind).Index;
        TTerrainElementItem& item = T->ElementItem(TTerrainElementKind::teLine, index);
        View->SetCurrentItem(&item);
        EXPECT_EQ(item.PreCreate(0), Answer);
        return item;
    }
    // An edit of an existing line at its vertex V.
    TTerrainElementItem& Edit(int32_t Index, int32_t V, int Mode, int Answer = -4)
    {
        TTerrainElementItem& item = T->ElementItem(TTerrainElementKind::teLine, Index);
        View->SetCurrentItem(&item);
        // The vertex and the count go into the view before PreCreate, because the edit starts from
        // the view's current data.
        View->CurrentData.Item = V;
        View->CurrentData.Count = T->GetLine(Index).Count();
        EXPECT_EQ(item.PreCreate(Mode), Answer);
        return item;
    }
    int Click(TTerrainElementItem& item, double x, double y)
    {
        // The pointer first moves to the place and then clicks there, so the click finds the
        // validation and preview of the same position.
        item.PreInsert(x, y, false);
        return item.PreInsert(x, y, true);
    }
    std::vector<int32_t> Points(const TTerrainElementItem& item) { return T->GetLine(item.Index).POBPointList; }

    TProject Project;
    TTerrainTestView* View = nullptr;
    std::unique_ptr<TTerrain> T;
    ITerrainLineInsertion* Old = nullptr;
    TTerrainLineInsertion* Insertion = nullptr;
    std::vector<std::string> Warnings;
    int Mode = 1;
    bool Validation = true, Inclusion = true;
};

TEST_F(TerrainLineInsertionTest, ABreaklineNeedsTwoPointsAndAPerimeterThree)
{
    TTerrainElementItem& b = Start(pobBreakline);
    EXPECT_EQ(Click(b, 0.1, 0.1), 2);
    // A single point is one short for a breakline. The perimeter below is likewise dropped with
    // two points and kept with three.
    EXPECT_EQ(b.PreDone(), -2);  // the line is gone
    EXPECT_EQ(T->POBCount(), 0);
    EXPECT_FALSE(b.Valid());
    TTerrainElementItem& p = Start(pobPerimeter);
    Click(p, 0, 0);
    Click(p, 1, 0);
    EXPECT_EQ(Points(p).size(), 2u);
    EXPECT_EQ(p.PreDone(), -2);
    TTerrainElementItem& q = Start(pobPerimeter);
    Click(q, 0, 0);
    Click(q, 3, 0);
    Click(q, 3, 3);
    EXPECT_EQ(q.PreDone(), -3);
}

TEST_F(TerrainLineInsertionTest, TheChainThroughPointsOnTheWayIsInsertedNotOnlyThePick)
{
    BreaklineInsertMode = 0;
    TTerrainElementItem& b = Start(pobBreakline);
    Click(b, 0, 0);
    EXPECT_EQ(Click(b, 3.2, -0.1), 2);  // nearest point (3, 0)
    EXPECT_EQ(Points(b), (std::vector<int32_t>{At(0, 0), At(1, 0), At(2, 0), At(3, 0)}));
    // The current vertex is the last of the four stored, not the second click's number, so the
    // next segment starts from (3, 0).
    EXPECT_EQ(View->CurrentData.Item, 3);
    EXPECT_EQ(b.PreDone(), -3);
    EXPECT_EQ(T->PointPOBData[static_cast<size_t>(At(2, 0))].Line, b.Index);
}

TEST_F(TerrainLineInsertionTest, ASegmentCrossingALineIsRefusedAndCtrlAcceptsIt)
{
    BreaklineInsertMode = 0;
    TTerrainLine& across = T->NewLine(pobBreakline);
    across.NewPoint(*T, At(2, 0));
    across.NewPoint(*T, At(2, 4));
    TTerrainElementItem& b = Start(pobBreakline);
    Click(b, 0, 1);
    // The segment meets the line x = 2 at y = 1.5, between lattice points. The refusal still
    // answers 2, so the user can pick again, and the line keeps only its first point.
    EXPECT_EQ(Click(b, 4, 2), 2);
    EXPECT_EQ(Points(b), (std::vector<int32_t>{At(0, 1)}));  // refused
    SetModifierKeysQuery([] { return TModifierKeys{true, false}; });
    Click(b, 4, 2);
    EXPECT_EQ(Points(b), (std::vector<int32_t>{At(0, 1), At(4, 2)}));
}

TEST_F(TerrainLineInsertionTest, APerimeterValidatesItsClosingSideAndTakesItsPointsAtTheEnd)
{
    // A, B, C with (0, 2) on the closing side C-A.
    TTerrainElementItem& p = Start(pobPerimeter);
    Click(p, 0, 0);
    Click(p, 4, 0);
    Click(p, 0, 4);
    // Each click validated the new side and the one back to A.
    const std::vector<int32_t>& stored = Insertion->Validation(*T).NodeBuffer;
    // The chain runs from the last click back to A, and it holds the three points lying on the
    // closing side.
    EXPECT_EQ(stored, (std::vector<int32_t>{At(0, 4), At(0, 3), At(0, 2), At(0, 1), At(0, 0)}));
    EXPECT_EQ(p.PreDone(), -3);
    // The sum is 5 points from A to B, 4 more up to C and 3 inside the closing side, 12 in all; A
    // is not repeated at the end.
    EXPECT_EQ(Points(p), (std::vector<int32_t>{At(0, 0), At(1, 0), At(2, 0), At(3, 0), At(4, 0), At(3, 1), At(2, 2),
                                               At(1, 3), At(0, 4), At(0, 3), At(0, 2), At(0, 1)}));
}

TEST_F(TerrainLineInsertionTest, BreaklineInsertModeForcesAtEachClickAtTheEndOrNever)
{
    // (0, 0) to (2, 1) is no edge of the lattice and passes no point.
    for (int mode : {0, 1, 2}) {
        SetUp();
        BreaklineInsertMode = mode;
        TTerrainElementItem& b = Start(pobBreakline);
        Click(b, 0, 0);
        Click(b, 2, 1);
        // Only mode 1 has the edge straight after the click. Mode 2 gets it in PreDone, so the
        // later check expects it for both, and mode 0 goes without.
        EXPECT_EQ(T->GetEdge(At(0, 0), At(2, 1)) >= 0, mode == 1) << mode;
        // Counted after the clicks, so this compares the network before and after PreDone; for
        // mode 2 that is where the edge is forced.
        const int32_t triangles = T->TriangleCount(), edges = T->TriangleLineCount();
        EXPECT_EQ(b.PreDone(), -3);
        EXPECT_EQ(T->GetEdge(At(0, 0), At(2, 1)) >= 0, mode != 0) << mode;
        EXPECT_EQ(T->TriangleCount(), triangles);
        EXPECT_EQ(T->TriangleLineCount(), edges);
        EXPECT_TRUE(LinksConsistent(*T));
        TearDown();
    }
    // The framework still calls TearDown once after the body, so the fixture is set up again for
    // it.
    SetUp();
}

TEST_F(TerrainLineInsertionTest, ExtendingBeforeTheFirstVertexPutsTheChainInFrontInLineOrder)
{
    BreaklineInsertMode = 0;
    TTerrainLine& l = T->NewLine(pobBreakline);
    l.NewPoint(*T, At(3, 2));
    l.NewPoint(*T, At(5, 2));
    TTerrainElementItem& e = Edit(l.Index, 0, 1);
    Click(e, 0, 2);
    // The new points stand before the old first vertex, with the farthest at the front. The point
    // (4, 2) is not taken, because the side from (3, 2) to (5, 2) is an old one.
    EXPECT_EQ(Points(e), (std::vector<int32_t>{At(0, 2), At(1, 2), At(2, 2), At(3, 2), At(5, 2)}));
    EXPECT_EQ(e.PreDone(), -3);
}

TEST_F(TerrainLineInsertionTest, MovingAVertexEndsAfterOneClickAndValidatesItsSides)
{
    BreaklineInsertMode = 0;
    TTerrainLine& l = T->NewLine(pobBreakline);
    for (int32_t p : {At(0, 0), At(2, 2), At(4, 0)}) l.NewPoint(*T, p);
    // The first vertex: only the side to the second.
    TTerrainElementItem& first = Edit(l.Index, 0, 3);
    EXPECT_EQ(Click(first, 0, 4), 0);
    // The new side from (0, 4) to (2, 2) runs through (1, 3), which joins the line and pushes the
    // old middle vertex from 1 to 2.
    EXPECT_EQ(Points(first), (std::vector<int32_t>{At(0, 4), At(1, 3), At(2, 2), At(4, 0)}));
    first.PreDone();
    // The middle vertex (now 2): both sides, the points on them taken.
    TTerrainElementItem& middle = Edit(l.Index, 2, 3);
    EXPECT_EQ(Click(middle, 2, 4), 0);
    // (3, 2) lies on the new side to (4, 0).
    EXPECT_EQ(Points(middle), (std::vector<int32_t>{At(0, 4), At(1, 3), At(2, 4), At(3, 2), At(4, 0)}));
    // The side from (1, 3) to (2, 4) adds no point, so the moved vertex is still number 2.
    EXPECT_EQ(View->CurrentData.Item, 2);
}

TEST_F(TerrainLineInsertionTest, ASegmentLeftOutOfTheNetworkIsWarned)
{
    // A hole on the way: (0, 2) to (5, 3) leaves the TIN.
    T = std::make_unique<TTerrain>(nullptr);
    // The new terrain replaces the fixture's, so it needs the same owner, layer and enabled
    // points, and has to be shown in the view again.
    T->Owner = &Project;
    T->CurrentLayer = T->NewLayer();
    GridNetwork(*T, 6, 1.0, [](double x, double y) { return x + y; }, [](int i, int j) { return i == 2 && j == 2; });
    for (TTerrainPoint& p : T->PointList) p.SetEnabled(true);
    View->Show(*T);
    BreaklineInsertMode = 1;
    TTerrainElementItem& b = Start(pobBreakline);
    Click(b, 0, 2);
    Click(b, 5, 3);
    // The line keeps both clicked points even though the network could not take the segment; the
    // warning names the first of them, point 12.
    EXPECT_EQ(Points(b).size(), 2u);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_NE(Warnings[0].find(std::to_string(At(0, 2))), std::string::npos);
    EXPECT_TRUE(LinksConsistent(*T));
}

TEST_F(TerrainLineInsertionTest, ThePreviewFrameShowsTheChainItsMarksAndTheCrossing)
{
    BuildGammaTable();
    BreaklineInsertMode = 1;
    // A breakline across the way, a point near the new segment's direction
    // off the lattice, and the preview of the segment from (0, 1) to (5, 3).
    TTerrainLine& across = T->NewLine(pobBreakline);
    across.NewPoint(*T, At(3, 0));
    across.NewPoint(*T, At(3, 5));
    TTerrainPoint& near = T->NewPoint();
    // At x = 2.52 the previewed segment is at y = 1 + 2.52 * 0.4 = 2.008, so this point lies just
    // beside it without being on it.
    near.FX = 2.52;
    near.FY = 2.0;
    near.SetEnabled(true);
    View->Settings.front().Points = true;
    TTerrainElementItem& b = Start(pobBreakline);
    Click(b, 0, 1);
    // Only the pointer moves here, so the segment stays a preview and the frame has something to
    // show. It crosses the other breakline at (3, 2.2).
    b.PreInsert(5, 3, false);
    polyra::vcTOffScreen off(320, 240);
    View->Render(off, 2.5, 2.5, 40);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "breakline_preview"));
    b.PreDone();
}

}  // namespace
}  // namespace vialtro
