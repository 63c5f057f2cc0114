/*
 * Exercises the commands that split, shorten, delete and convert terrain lines, and those that
 * bring drawing geometry or network heights to terrain points. Tests start from a fresh lattice,
 * add lines through Line, which also links the points to them, run one command and compare what
 * remains. Lines sorts the point lists, so expectations do not depend on where a deletion moved a
 * line. Point counts are read against the lattice's 16 points, which tells commands that drop a
 * vertex from a line apart from those that delete the terrain point.
 */
#include "terrain/editing/terrain_line_commands.h"

#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {
namespace {

using terrain_test::GridNetwork;
using terrain_test::LinksConsistent;

// Rows of four: At(1, 1) is 5 and At(3, 3) is 15, so points added after the lattice start at 16.
int32_t At(int i, int j) { return j * 4 + i; }

// A 4 x 4 lattice 1 apart on z = x + 2y, with free points beside it.
std::unique_ptr<TTerrain> Lattice()
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    // The heights lie on one plane, so interpolation gives x + 2y whichever way a cell is cut into
    // triangles.
    GridNetwork(*t, 4, 1.0, [](double x, double y) { return x + 2 * y; }, [](int, int) { return false; });
    t->CalculateExtents();
    return t;
}

int32_t Line(TTerrain& t, int32_t kind, const std::vector<int32_t>& pts)
{
    TTerrainLine& l = t.NewLine(kind);
    for (int32_t p : pts) l.NewPoint(t, p);
    // Linking comes after the last point is added, so that the points' records cover the whole
    // line.
    t.LinkPointsToLines();
    return l.Index;
}

// The lines' points, in list order of the lines' first points (the
// deletion pass fills the gaps from the tail).
std::vector<std::vector<int32_t>> Lines(const TTerrain& t)
{
    std::vector<std::vector<int32_t>> r;
    for (const TTerrainLine& l : t.POBList) r.push_back(l.POBPointList);
    std::sort(r.begin(), r.end());
    return r;
}

TEST(TerrainLineCommands, SplittingGivesOneLinePerSegmentAndAClosedLineNoClosingPiece)
{
    for (int32_t kind : {pobBreakline, pobPerimeter}) {
        auto t = Lattice();
        // An untouched line at index 0 makes the split one index 1, and shows that the command
        // leaves its neighbours alone.
        const int32_t keep = Line(*t, pobBreakline, {At(0, 3), At(3, 3)});
        Line(*t, kind, {At(0, 0), At(1, 0), At(2, 1), At(1, 2)});
        SplitTerrainLines(*t, {1});
        // Four points give three pieces for both kinds. The perimeter's closing side, from (1, 2)
        // back to (0, 0), must not turn into a fourth.
        EXPECT_EQ(Lines(*t), (std::vector<std::vector<int32_t>>{{At(0, 0), At(1, 0)},
                                                                 {At(1, 0), At(2, 1)},
                                                                 {At(2, 1), At(1, 2)},
                                                                 {At(0, 3), At(3, 3)}}))
            << kind;
        (void)keep;
        // Every piece is a line that may hold two points.
        for (const TTerrainLine& l : t->POBList) EXPECT_GE(l.Count(), l.MinimumCount());
    }
}

TEST(TerrainLineCommands, SplittingAtAnInnerVertexSharesIt)
{
    auto t = Lattice();
    const int32_t l = Line(*t, pobBreakline, {At(0, 0), At(1, 1), At(2, 2), At(3, 3)});
    SplitTerrainLineAtPoint(*t, l, 0);  // an end: nothing
    EXPECT_EQ(t->POBCount(), 1);
    SplitTerrainLineAtPoint(*t, l, 2);
    // Vertex 2 ends the first part and starts the second, so four points become three and two and
    // no gap opens between them.
    EXPECT_EQ(Lines(*t), (std::vector<std::vector<int32_t>>{{At(0, 0), At(1, 1), At(2, 2)}, {At(2, 2), At(3, 3)}}));
}

TEST(TerrainLineCommands, RemovingAVertexDeletesALineLeftTooShortAndStepsBackFromTheEnd)
{
    struct TCase {
        int32_t Kind;
        std::vector<int32_t> Points;
        int32_t V;
        bool Deleted;
        int32_t VAfter;
    };
    const std::vector<TCase> cases = {
        {pobBreakline, {At(0, 0), At(1, 0)}, 0, true, 0},
        {pobPerimeter, {At(0, 0), At(1, 0), At(1, 1)}, 1, true, 1},
        {pobBreakline, {At(0, 0), At(1, 0), At(2, 0)}, 2, false, 1},
        {pobOasis, {At(0, 0), At(1, 0), At(1, 1), At(0, 1)}, 1, false, 1},
    };
    for (const TCase& c : cases) {
        auto t = Lattice();
        const int32_t l = Line(*t, c.Kind, c.Points);
        int32_t v = c.V;
        EXPECT_EQ(RemoveTerrainLineVertex(*t, l, v), c.Deleted);
        EXPECT_EQ(t->POBCount(), c.Deleted ? 0 : 1);
        EXPECT_EQ(v, c.VAfter);
        EXPECT_EQ(t->PointCount(), 16);  // the point stays
    }
}

TEST(TerrainLineCommands, DeletingALinePointTakesItsTrianglesAndShortLines)
{
    auto t = Lattice();
    Line(*t, pobBreakline, {At(1, 1), At(2, 2)});
    const int32_t triangles = t->TriangleCount();
    // Unlike removing a vertex, this takes the terrain point itself: 16 points become 15, the
    // triangles around it go, and the line is left with one point and goes as well.
    DeleteTerrainLinePoint(*t, 0, 0);
    EXPECT_EQ(t->PointCount(), 15);
    EXPECT_LT(t->TriangleCount(), triangles);
    EXPECT_EQ(t->POBCount(), 0);
    EXPECT_TRUE(LinksConsistent(*t));
}

TEST(TerrainLineCommands, AnOasisBecomesAClosedDrawingLineOfFourVertices)
{
    auto t = Lattice();
    TDrawing drawing(nullptr);
    TDrawingLayer& layer = *drawing.GetDefaultLayer();
    const int32_t l = Line(*t, pobOasis, {At(0, 0), At(2, 0), At(1, 2)});
    t->GetLine(l).FLType = 3;
    t->GetLine(l).FLTypeFactor = 2.5;
    const std::vector<TDrawingLine*> made = TerrainLinesToDrawingLines(*t, {l}, layer);
    ASSERT_EQ(made.size(), 1u);
    // The three points become four vertices because the first is repeated at the end to close the
    // outline; the checks on vertices 0 and 3 confirm it.
    ASSERT_EQ(made[0]->Count(), 4);
    EXPECT_EQ(made[0]->GetPointX(0), made[0]->GetPointX(3));
    EXPECT_EQ(made[0]->GetPointY(0), made[0]->GetPointY(3));
    EXPECT_EQ(made[0]->GetPointX(1), 2);
    EXPECT_EQ(made[0]->GetPointZ(2), 1 + 2 * 2);
    EXPECT_EQ(made[0]->LType, 3);
    EXPECT_EQ(made[0]->LTypeFactor, 2.5);
    // The conversion moves the line, so the terrain must not keep it as well.
    EXPECT_EQ(t->POBCount(), 0);
}

TEST(TerrainLineCommands, OnlyFreePointsTakeTheNetworksHeight)
{
    auto t = Lattice();
    TTerrainPoint& free = t->NewPoint();
    free.FX = 2.5;
    free.FY = 2.25;
    free.FZ = 99;
    TTerrainPoint& outside = t->NewPoint();
    outside.FX = 10;
    outside.FY = 10;
    outside.FZ = 7;
    // This corner does not belong to the cell that holds (2.5, 2.25), so the raised height does
    // not disturb the result expected below.
    t->PointList[static_cast<size_t>(At(1, 1))].FZ = 50;  // a network vertex with its own height
    // Three points are offered but only 16 is moved, to 2.5 + 4.5 = 7: 17 lies outside the network
    // and (1, 1) is one of its vertices.
    EXPECT_EQ(FitFreePointsToTerrain(*t, {16, 17, At(1, 1)}), 1);
    EXPECT_NEAR(t->PointList[16].FZ, 2.5 + 2 * 2.25, 1e-9);
    EXPECT_EQ(t->PointList[17].FZ, 7);
    EXPECT_EQ(t->PointList[static_cast<size_t>(At(1, 1))].FZ, 50);
}

TEST(TerrainLineCommands, DrawingLineVerticesMatchTerrainPointsWithinAThousandth)
{
    struct TCase {
        const char* Name;
        double Off;
        bool AddMissing;
        bool Made;
        int32_t NewPoints;
    };
    const std::vector<TCase> cases = {
        {"0.0005 off matches", 0.0005, false, true, 0},
        {"0.002 off does not", 0.002, false, false, 0},
        {"0.002 off with missing points added", 0.002, true, true, 3},
    };
    for (const TCase& c : cases) {
        auto t = Lattice();
        TDrawing drawing(nullptr);
        TDrawingLayer& layer = *drawing.GetDefaultLayer();
        TDrawingLine* d = layer.NewLine();
        d->SetLType(0);  // the layer's
        for (int32_t p : {At(0, 0), At(1, 1), At(2, 1)})
            d->AddPoint(-1, t->PointList[size_t(p)].FX + c.Off, t->PointList[size_t(p)].FY - c.Off, 3, false);
        const TDrawingLinesToTerrain r = DrawingLinesToTerrain(*t, {d}, pobPerimeter, c.AddMissing, true);
        EXPECT_EQ(t->POBCount(), c.Made ? 1 : 0) << c.Name;
        EXPECT_EQ(t->PointCount(), 16 + c.NewPoints) << c.Name;
        EXPECT_EQ(r.Converted.size(), c.Made ? 1u : 0u) << c.Name;
        EXPECT_EQ(r.Unresolved, c.Made ? nullptr : d) << c.Name;
        if (!c.Made) {
            // All three vertices are off, and the first one is the one reported.
            EXPECT_EQ(r.UnresolvedVertex, 0) << c.Name;
        }
        if (c.Made) {
            EXPECT_EQ(t->POBList[0].FPOBType, pobPerimeter);
            // The drawing line defers to its layer, so the terrain line has to receive the layer's
            // resolved type.
            EXPECT_EQ(t->POBList[0].FLType, layer.LType);
        }
    }
    // A line with an arc is left out.
    auto t = Lattice();
    TDrawing drawing(nullptr);
    TDrawingLine* arc = drawing.GetDefaultLayer()->NewLine();
    arc->AddPoint(-1, 0, 0, 0, false);
    arc->AddPoint(-1, 1, 0, 0, false);
    // Both ends lie exactly on lattice points, so it is the bulge alone that keeps this line out.
    arc->GetPoint(0)->SetBulge(0.5);
    const TDrawingLinesToTerrain r = DrawingLinesToTerrain(*t, {arc}, pobBreakline, false, true);
    EXPECT_EQ(r.WithArcs.size(), 1u);
    EXPECT_EQ(t->POBCount(), 0);
    // Drawing points into terrain points.
    DrawingPointsToTerrainPoints(*t, {{{7, 8, 9}}});
    EXPECT_EQ(t->PointCount(), 17);
    EXPECT_EQ(t->PointList.back().FZ, 9);
}

}  // namespace
}  // namespace vialtro
