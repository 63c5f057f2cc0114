// The debug drawing of the grid into a memory surface, with the engine's
// transformation off so that model units are pixels.
#include "graphics/uniform_grid_draw.h"

#include "geometry/uniform_grid.h"

#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

class GridDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        polyra::vcTViewport* viewport = nullptr;
        polyra::vcCreateSurfaceViewport(Surface, 64, 48, viewport);
        polyra::vcSetViewport(viewport);
        polyra::vcSetTransformation(false);
        Surface->Fill(0, 1);
        // Two points that make a grid from (4.5, 4.5) to (55.5, 43.5).
        Grid.CreateItem(1, 1, 5, 5);
        Grid.CreateItem(2, 1, 55, 43);
        Grid.CreateItem(3, 2, 10, 30);
        Grid.Calibrate();
        Grid.Search.Options.ItemClass = 1;
        Grid.InsertAll();
        Grid.Search.Options.ItemClass = -1;
    }
    void TearDown() override
    {
        polyra::vcSetViewport(nullptr);
        polyra::vcCurrentState.Context = nullptr;
        Surface.reset();
    }
    uint32_t Pixel(int32_t x, int32_t y) const { return Surface->GetPixel(x, y); }
    std::unique_ptr<polyra::vcTSurface> Surface;
    gdTGrid2D Grid{1.5};
};

}  // namespace

TEST_F(GridDrawing, CellLinesItemsAndCells)
{
    ASSERT_EQ(Grid.CellCountX, 2);
    ASSERT_EQ(Grid.CellCountY, 1);
    DrawGrid(Grid);
    // The middle cell line at x = 30 in the grid's colour; nothing inside a cell.
    EXPECT_NE(Pixel(30, 20), 0u);
    EXPECT_EQ(Pixel(17, 20), 0u);
    // The cells of the items in the cells are filled faintly and outlined:
    // item 1's cell (0, 0) and item 2's cell (1, 0); item 3 is outside the cells.
    Surface->Fill(0, 1);
    DrawGridItemCells(Grid);
    EXPECT_NE(Pixel(30, 20), 0u);
    EXPECT_NE(Pixel(55, 20), 0u);
    EXPECT_NE(Pixel(17, 20), 0u);
    EXPECT_NE(Pixel(17, 20), Pixel(30, 20)) << "the fill is fainter than the outline";
    DrawGridItems(Grid);
    EXPECT_NE(Pixel(10, 30), 0u) << "an item outside the cells is drawn dark";
    EXPECT_NE(Pixel(10, 30), Pixel(5, 5)) << "items in the cells are lighter";
}

TEST_F(GridDrawing, SearchAreaAndNearestSearchState)
{
    Grid.SearchCircle(40, 24, 6);
    polyra::vcSetPolygonFillMode(1);
    DrawGridSearchArea(Grid);
    EXPECT_NE(Pixel(46, 24), 0u) << "the circle";
    EXPECT_EQ(Pixel(40, 24), 0u) << "outlines only";
    polyra::vcSetPolygonFillMode(2);
    DrawGridSearchArea(Grid);
    EXPECT_NE(Pixel(40, 24), 0u) << "filled";
    Grid.SearchGrid();
    Grid.ProximitySearch(50, 40);
    Grid.GetNextClosestItem();
    Surface->Fill(0, 1);
    DrawGridCurrentQueryPoint(Grid);
    DrawGridCurrentPoint(Grid);
    EXPECT_NE(Pixel(50, 40), 0u);
    EXPECT_NE(Pixel(55, 43), 0u) << "the best item, point 2";

    // The search's cells: the start cell (1, 0) outlined, the distance line
    // from the search point to the queued cell (0, 0) at its right side.
    Surface->Fill(0, 1);
    Grid.ProximitySearch(50, 40);
    DrawGridCurrentCell(Grid);
    EXPECT_NE(Pixel(55, 5), 0u);
    Grid.EndSearch();
    Surface->Fill(0, 1);
    polyra::vcSetTextHeight(1);
    DrawGridCellDistance(Grid, 3, 0, 0, 1);
    EXPECT_NE(Pixel(30, 40), 0u);
    EXPECT_EQ(Pixel(15, 20), 0u);
}

namespace {

// A view that counts its frames and reports Escape on the third poll.
class TEscapeOnThirdPoll : public gdTDebugView {
public:
    explicit TEscapeOnThirdPoll(const polyra::vcTSurface& s) : Surface(s) {}
    void Present() override
    {
        ++Frames;
        Centre = Surface.GetPixel(40, 24);
    }
    bool EscapePressed() override { return ++Polls == 3; }
    const polyra::vcTSurface& Surface;
    int Frames = 0, Polls = 0;
    uint32_t Centre = 0;
};

}  // namespace

TEST_F(GridDrawing, SearchAndScanFramesWaitForEscape)
{
    TEscapeOnThirdPoll view(*Surface);
    polyra::vcSetClearColor(0);
    // Without a view the frame is drawn and the call returns.
    Surface->Fill(0x123456, 1);
    Grid.SearchCircle(40, 24, 6);
    DrawGridScan(Grid, nullptr);
    EXPECT_NE(Pixel(46, 24), 0x123456u) << "the view was cleared";

    Grid.SearchGrid();
    Grid.ProximitySearch(50, 40);
    Grid.GetNextClosestItem();
    DrawGridSearch(Grid, &view);
    Grid.EndSearch();
    EXPECT_EQ(view.Frames, 1);
    EXPECT_EQ(view.Polls, 3) << "returns only after Escape";
    EXPECT_NE(Pixel(55, 43), 0u) << "the best item";
    EXPECT_NE(Pixel(50, 40), 0u) << "the search point";

    view.Polls = 0;
    Surface->Fill(0, 1);
    Grid.SearchCircle(40, 24, 6);
    DrawGridScan(Grid, &view);
    EXPECT_EQ(view.Frames, 2);
    EXPECT_NE(view.Centre, 0u) << "the area was drawn before the frame was presented";
}
