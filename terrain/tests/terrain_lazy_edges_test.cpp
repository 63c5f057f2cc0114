// An opened terrain makes its edges when they are first asked for. Every
// query and every change of the network must then give exactly what it
// gives on the same terrain with its edges made at the open: a path that
// reached the triangles' edge links or the edge list without making them
// first, or changed the triangles before they were made, would answer from
// missing or wrong edges without a sign.
#include "terrain/terrain.h"
#include "terrain/terrain_contouring.h"
#include "terrain/terrain_undo_state.h"

#include "core/memory_stream.h"
#include "engine/vector_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Side = 7;

// A jittered 7 x 7 grid, two triangles a cell with the diagonals in both
// directions, a hole of one cell and a breakline, saved as a terrain record.
TMemoryStream& Saved()
{
    static TMemoryStream m = [] {
        TMemoryStream s;
        TTerrain t(nullptr);
        t.Settings.PointNaming = false;
        for (int32_t j = 0; j < Side; ++j)
            for (int32_t i = 0; i < Side; ++i) {
                TTerrainPoint& p = t.NewPoint();
                p.FX = 100 + i * 10 + std::sin(i * 3.1 + j) * 2;
                p.FY = 200 + j * 10 + std::cos(i + j * 2.3) * 2;
                p.FZ = 50 + (i * 7 + j * 5) % 9;
            }
        for (int32_t j = 0; j + 1 < Side; ++j)
            for (int32_t i = 0; i + 1 < Side; ++i) {
                if (i == 3 && j == 2)
                    continue;
                const int32_t a = j * Side + i, b = a + 1, c = a + Side, d = c + 1;
                if ((i + j) % 2 == 0) {
                    t.NewTriangle().Points = {a, c, d};
                    t.NewTriangle().Points = {a, d, b};
                } else {
                    t.NewTriangle().Points = {a, c, b};  // counter-clockwise
                    t.NewTriangle().Points = {b, c, d};
                }
            }
        TTerrainLine& l = t.NewLine(pobBreakline);
        for (int32_t p : {8, 16, 24, 32})
            l.NewPoint(t, p);
        t.SetVertexOrder();
        t.LinkTriangles();
        t.LinkPointsToTriangles();
        t.LinkPointsToLines();
        t.UsingMemoryStream = true;
        t.SaveToStream(s);
        return s;
    }();
    return m;
}

std::unique_ptr<TTerrain> Opened()
{
    TMemoryStream& m = Saved();
    m.SetPosition(0);
    auto t = std::make_unique<TTerrain>(nullptr);
    t->UsingMemoryStream = true;
    EXPECT_TRUE(t->ReadTerrainRecord(m));
    return t;
}

// Everything of the network, the edges made first.
std::vector<double> Network(const TTerrain& T)
{
    std::vector<double> v;
    v.push_back(T.PointCount());
    for (const TTerrainPoint& p : T.PointList)
        v.insert(v.end(), {static_cast<double>(p.Index), p.FX, p.FY, p.FZ, static_cast<double>(p.Flags.FFlags),
                           static_cast<double>(p.GetTriangle(T))});
    for (const TTerrainPointPOBdata& d : T.PointPOBData)
        v.insert(v.end(), {static_cast<double>(d.Line), static_cast<double>(d.Segment)});
    v.push_back(T.TriangleCount());
    for (const TTerrainTriangle& t : T.TriangleList) {
        v.push_back(t.Index);
        for (int32_t x : t.Points)
            v.push_back(x);
        for (int32_t x : T.LinesOf(t))
            v.push_back(x);
        v.insert(v.end(), {t.Normal.X, t.Normal.Y, t.Normal.Z, t.Slope, static_cast<double>(t.Flags.FFlags)});
    }
    v.push_back(T.TriangleLineCount());
    for (const TTerrainTriangleEdge& e : T.TriangleEdges())
        v.insert(v.end(), {static_cast<double>(e.Index), static_cast<double>(e.Points[0]),
                           static_cast<double>(e.Points[1]), static_cast<double>(e.Triangles[0]),
                           static_cast<double>(e.Triangles[1]), static_cast<double>(e.Flags.FFlags)});
    for (const TTerrainLine& l : T.POBList)
        for (int32_t x : l.POBPointList)
            v.push_back(x);
    return v;
}

std::vector<double> Scratch(const TTerrain& T)
{
    return std::vector<double>(T.gItem.begin(), T.gItem.begin() + T.gItemCount);
}

// The centre of the cell (i, j) of the grid.
double CellX(int32_t i) { return 105 + i * 10; }
double CellY(int32_t j) { return 205 + j * 10; }

struct TOperation {
    const char* Name;
    // What the operation answers; the network afterwards is compared too.
    std::function<std::vector<double>(TTerrain&)> Run;
};

const std::vector<TOperation>& Operations()
{
    static const std::vector<TOperation> table = {
        {"edge count", [](TTerrain& t) { return std::vector<double>{static_cast<double>(t.TriangleLineCount())}; }},
        {"edge by index", [](TTerrain& t) {
             const TTerrainTriangleEdge& e = t.GetTriangleEdge(5);
             return std::vector<double>{static_cast<double>(e.Points[0]), static_cast<double>(e.Triangles[1])};
         }},
        {"edge between two points", [](TTerrain& t) {
             return std::vector<double>{static_cast<double>(t.GetEdge(8, 9)), static_cast<double>(t.GetEdge(16, 8)),
                                        static_cast<double>(t.GetEdge(0, 48))};
         }},
        {"edge of a triangle", [](TTerrain& t) {
             const TTerrainTriangle& tri = t.TriangleList[7];
             int32_t e = -1, b = -1, s = -1;
             t.GetEdge(tri.Points[0], tri.Points[1], 7, e, b, s);
             return std::vector<double>{static_cast<double>(e), static_cast<double>(b), static_cast<double>(s)};
         }},
        {"adjacent triangles", [](TTerrain& t) {
             std::vector<double> v;
             for (const TTerrainTriangle& tri : t.TriangleList)
                 for (int32_t k = 1; k <= 3; ++k)
                     v.push_back(tri.GetAdjacentTriangle(t, k));
             return v;
         }},
        {"triangle across each side", [](TTerrain& t) {
             std::vector<double> v;
             for (int32_t i = 0; i < t.TriangleCount(); ++i)
                 for (size_t k = 0; k < 3; ++k)
                     v.push_back(t.TriangleAcross(i, k));
             return v;
         }},
        {"seeded walk to a point", [](TTerrain& t) {
             std::vector<double> v;
             for (int32_t j = 0; j + 1 < Side; ++j)
                 for (int32_t i = 0; i + 1 < Side; ++i)
                     v.push_back(t.GetTriangleFromXY(CellX(i) + 1, CellY(j) - 2, 0));
             return v;
         }},
        {"height with a seed", [](TTerrain& t) {
             double z = 0;
             const bool in = t.GetZFromXY(CellX(4), CellY(5), 3, z);
             return std::vector<double>{in ? 1.0 : 0.0, z};
         }},
        {"closest edge and edge under a point", [](TTerrain& t) {
             int32_t e = -1, tri = -1;
             t.GetTriangleEdgeFromXY(CellX(2) + 3, CellY(4), 0, e, tri);
             return std::vector<double>{static_cast<double>(t.GetClosestEdge(CellX(1), CellY(1) + 4)),
                                        static_cast<double>(e), static_cast<double>(tri)};
         }},
        {"edges a segment crosses", [](TTerrain& t) {
             int32_t t1 = -1, t2 = -1;
             bool gap = false;
             t.GetEdgeListFromLine(CellX(0), CellY(0), CellX(5), CellY(4), t1, t2, gap);
             std::vector<double> v = Scratch(t);
             v.insert(v.end(), {static_cast<double>(t1), static_cast<double>(t2), gap ? 1.0 : 0.0});
             return v;
         }},
        {"triangles around a point", [](TTerrain& t) {
             t.ClearList();
             t.PointList[24].GetTriangleList(t);
             std::vector<double> v = Scratch(t);
             for (int32_t k = 0; k < t.gItemCount; ++k)
                 t.TriangleList[static_cast<size_t>(t.gItem[static_cast<size_t>(k)])].Flags.SetVisited(false);
             return v;
         }},
        {"opposite points and orientation of every edge", [](TTerrain& t) {
             std::vector<double> v;
             for (const TTerrainTriangleEdge& e : t.TriangleEdges()) {
                 int32_t a = -1, b = -1;
                 e.GetOppositePoints(t, a, b);
                 v.insert(v.end(), {static_cast<double>(a), static_cast<double>(b),
                                    static_cast<double>(e.GetOriented(t, e.Triangles[0])),
                                    static_cast<double>(e.GetFlipStatus(t))});
             }
             return v;
         }},
        {"contours", [](TTerrain& t) {
             t.Settings.ContourStep = 1;
             t.Settings.MajorContourStep = 5;
             TTerrainContouring c;
             c.PrepareTinContouring(t);
             c.ComputeTinContourCrossings();
             c.BuildContours();
             std::vector<double> v{static_cast<double>(t.ContourCount())};
             for (const auto& contour : t.ContourList)
                 v.push_back(contour->Z);
             return v;
         }},
        {"flip an edge", [](TTerrain& t) {
             const int32_t e = t.GetEdge(8, 16) >= 0 ? t.GetEdge(8, 16) : t.GetEdge(9, 15);
             if (t.TriangleEdges()[static_cast<size_t>(e)].GetFlipStatus(t) == 0)
                 t.TriangleEdges()[static_cast<size_t>(e)].Flip(t, polyra::vcTVector3{{{0, 0, -1}}}, 0.3);
             return std::vector<double>{static_cast<double>(e)};
         }},
        {"delete a triangle", [](TTerrain& t) {
             t.DeleteTriangle(9);
             return std::vector<double>{};
         }},
        {"quick delete a triangle", [](TTerrain& t) {
             TTerrainTriangle::QuickDelete(t, 4);
             return std::vector<double>{};
         }},
        {"delete a point", [](TTerrain& t) {
             t.PointList[17].DeleteItem();
             t.PerformDelete();
             return std::vector<double>{};
         }},
        {"delete every triangle", [](TTerrain& t) {
             t.DeleteAllTriangles();
             return std::vector<double>{};
         }},
        {"exchange two points", [](TTerrain& t) {
             t.PointList[3].SwapWith(t, 40);
             return std::vector<double>{};
         }},
        {"exchange two triangles", [](TTerrain& t) {
             t.TriangleList[2].SwapWith(t, 30);
             return std::vector<double>{};
         }},
        {"exchange two edges", [](TTerrain& t) {
             t.TriangleEdges()[6].SwapWith(t, 20);
             return std::vector<double>{};
         }},
        {"order the triangles again", [](TTerrain& t) {
             t.SetVertexOrder();
             return std::vector<double>{};
         }},
        {"reorder the triangles", [](TTerrain& t) {
             t.Optimize();
             return std::vector<double>{};
         }},
        {"a new triangle", [](TTerrain& t) {
             TTerrainTriangle& n = t.NewTriangle();
             n.Points = {0, 8, 1};
             return std::vector<double>{static_cast<double>(t.TriangleLineCount())};
         }},
        {"a new point", [](TTerrain& t) {
             TTerrainPoint& p = t.NewPoint();
             p.FX = 131;
             p.FY = 222;
             return std::vector<double>{static_cast<double>(t.TriangleLineCount())};
         }},
        {"the last point removed", [](TTerrain& t) {
             t.PointListRemoveLast();
             return std::vector<double>{static_cast<double>(t.TriangleLineCount())};
         }},
        {"moved", [](TTerrain& t) {
             t.Translate(5, -3, 1);
             return std::vector<double>{};
         }},
        {"relinked", [](TTerrain& t) {
             t.LinkTriangles();
             t.LinkPointsToTriangles();
             return std::vector<double>{};
         }},
        {"copied into another terrain", [](TTerrain& t) {
             TTerrain other(nullptr);
             other.CopyElementsFrom(t);
             return Network(other);
         }},
        {"another terrain copied into it", [](TTerrain& t) {
             TTerrain other(nullptr);
             other.CopyElementsFrom(t);
             other.Translate(1000, 0, 0);
             t.CopyElementsFrom(other);
             return std::vector<double>{};
         }},
        {"merged into another terrain", [](TTerrain& t) {
             TTerrain other(nullptr);
             TTerrainPoint& p = other.NewPoint();
             p.FX = 90;
             p.FY = 190;
             other.MergeWith(t);
             return Network(other);
         }},
        {"another terrain merged into it", [](TTerrain& t) {
             TTerrain other(nullptr);
             for (auto [x, y] : {std::pair{20.0, 20.0}, {30.0, 20.0}, {20.0, 30.0}}) {
                 TTerrainPoint& p = other.NewPoint();
                 p.FX = x;
                 p.FY = y;
             }
             other.NewTriangle().Points = {0, 2, 1};
             t.MergeWith(other);
             return std::vector<double>{};
         }},
        {"undo state taken and given back", [](TTerrain& t) {
             TTerrainElementsState live(&t);
             auto held = live.CloneObject();
             t.DeleteTriangle(3);
             held->CloneObject(live);
             return std::vector<double>{};
         }},
    };
    return table;
}

}  // namespace

TEST(TerrainLazyEdges, AnOpenedTerrainLeavesItsEdgesToTheFirstThatAsks)
{
    auto t = Opened();
    ASSERT_GT(t->TriangleCount(), 0);
    EXPECT_TRUE(t->TriangleEdgesPending());
    // What needs no edge leaves them to be made.
    double z = 0;
    EXPECT_TRUE(t->GetZFromXY(CellX(1), CellY(1), z));
    EXPECT_GE(t->GetTriangleFromXY(CellX(2), CellY(3)), 0);
    t->CalculateExtents();
    EXPECT_TRUE(t->TriangleEdgesPending());
    EXPECT_GT(t->TriangleLineCount(), 0);
    EXPECT_FALSE(t->TriangleEdgesPending());
}

TEST(TerrainLazyEdges, EveryQueryAndChangeOfAnOpenedTerrainGivesWhatItGivesWithEdgesMadeAtTheOpen)
{
    for (const TOperation& op : Operations()) {
        SCOPED_TRACE(op.Name);
        auto lazy = Opened();
        auto eager = Opened();
        ASSERT_TRUE(lazy->TriangleEdgesPending());
        eager->EnsureTriangleEdges();
        ASSERT_FALSE(eager->TriangleEdgesPending());
        const std::vector<double> a = op.Run(*lazy);
        const std::vector<double> b = op.Run(*eager);
        EXPECT_EQ(a, b) << "answer";
        EXPECT_EQ(Network(*lazy), Network(*eager)) << "network afterwards";
        EXPECT_EQ(lazy->ContourCount(), eager->ContourCount());
    }
}

TEST(TerrainLazyEdges, EdgesMadeOnFirstUseAreTheEdgesRelinkingMakes)
{
    auto lazy = Opened();
    auto relinked = Opened();
    relinked->LinkTriangles();
    EXPECT_EQ(Network(*lazy), Network(*relinked));
}
