/*
 * Checks a contour's smoothing geometry, its editing and copying, and the terrain's store and
 * restore of its contour list. For smoothing, normals are computed first and control points after
 * them, and the Bezier evaluator and gap solver are tested on bare coordinates. Edits reach beyond
 * the contour: copying and translating raise update flags on the owning terrain. Limits are kept
 * apart from the vertices and change only through their own recalculation or a translation, so
 * tests that read them set that state up first.
 */
#include "terrain/terrain_contour.h"

#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vialtro;

namespace {

// Index -1 appends, so the vertices keep the order of the list.
TTerrainContour& Contour(TTerrain& t, std::initializer_list<std::pair<double, double>> vertices)
{
    TTerrainContour& c = t.NewContour();
    for (const auto& [x, y] : vertices)
        c.NewPoint(-1, x, y);
    return c;
}

}  // namespace

TEST(TerrainContour, SmoothTwoVertexContourIsAStraightPiece)
{
    TTerrain t(nullptr);
    TTerrainContour& c = Contour(t, {{0, 0}, {4, 2}});
    c.CalculateNormals(0.5);
    c.CalculateControlPoints();
    // The arrays have one entry per vertex, 2 here, although a contour of two vertices has a
    // single segment, entry 0. Both its control points fall on the midpoint (2, 1), which keeps
    // the cubic straight.
    ASSERT_EQ(c.Control1.size(), 2u);
    EXPECT_DOUBLE_EQ(c.Control1[0].X, 2);
    EXPECT_DOUBLE_EQ(c.Control1[0].Y, 1);
    EXPECT_DOUBLE_EQ(c.Control2[0].X, 2);
    EXPECT_DOUBLE_EQ(c.Control2[0].Y, 1);
}

TEST(TerrainContour, InnerVerticesAreTangentContinuousAndEndSegmentsBendOnlyInside)
{
    TTerrain t(nullptr);
    TTerrainContour& c = Contour(t, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    c.CalculateNormals(1.0);
    ASSERT_EQ(c.Normal.size(), 4u);
    // At the right-angle turn (1,0)->(0,1) the bisector points out of the corner.
    const double s = std::sqrt(0.5);
    // The left normals of the two segments are (0,1) and (-1,0); their sum (-1,1) brought to
    // length 1 gives (-s, s). The length comes from the argument 1.0.
    EXPECT_NEAR(c.Normal[1].X, -s, 1e-12);
    EXPECT_NEAR(c.Normal[1].Y, s, 1e-12);
    c.CalculateControlPoints();
    // First segment: Control1 is the midpoint; Control2 comes into vertex 1
    // along its tangent.
    EXPECT_DOUBLE_EQ(c.Control1[0].X, 5);
    EXPECT_DOUBLE_EQ(c.Control1[0].Y, 0);
    // Tangent continuity: Control2 of segment 0, vertex 1 and Control1 of
    // segment 1 are collinear, on opposite sides of the vertex.
    const auto& a = c.Control2[0];
    const auto& b = c.Control1[1];
    // Both offsets are taken from vertex 1 at (10, 0). A zero cross product puts them on one line,
    // and the negative dot product below puts them on opposite sides.
    const double cross = (a.X - 10) * (b.Y - 0) - (a.Y - 0) * (b.X - 10);
    EXPECT_NEAR(cross, 0, 1e-9);
    EXPECT_LT((a.X - 10) * (b.X - 10) + a.Y * b.Y, 0);
    // Last segment: Control2 is its midpoint.
    EXPECT_DOUBLE_EQ(c.Control2[2].X, 15);
    EXPECT_DOUBLE_EQ(c.Control2[2].Y, 10);
}

TEST(TerrainContour, NormalsKeepTheEndEntries)
{
    TTerrain t(nullptr);
    TTerrainContour& c = Contour(t, {{0, 0}, {1, 1}, {2, 0}});
    // A single entry is set beforehand to show that the calculation resizes the array without
    // clearing it: entry 0 keeps its 7, the new last entry stays zero, and only the inner one is
    // computed.
    c.Normal = {{{{7, 7}}}};
    c.CalculateNormals(2.0);
    ASSERT_EQ(c.Normal.size(), 3u);
    EXPECT_EQ(c.Normal[0].X, 7);
    EXPECT_EQ(c.Normal[2].X, 0);
    EXPECT_NEAR(std::hypot(c.Normal[1].X, c.Normal[1].Y), 2.0, 1e-12);
}

TEST(TerrainContour, BezierPolynomialMatchesTheBernsteinForm)
{
    const double P[4][2] = {{0, 0}, {1, 3}, {4, 3}, {5, 0}};
    for (double u : {0.0, 0.25, 0.5, 0.8, 1.0}) {
        const auto v = TTerrainContour::EvaluateBezier4(P[0][0], P[0][1], P[1][0], P[1][1], P[2][0], P[2][1],
                                                        P[3][0], P[3][1], u);
        const double w = 1 - u;
        // Bernstein weights; at u = 0.5 they are 1/8, 3/8, 3/8, 1/8, giving the point (2.5, 2.25).
        const double bx = w * w * w * P[0][0] + 3 * w * w * u * P[1][0] + 3 * w * u * u * P[2][0] + u * u * u * P[3][0];
        const double by = w * w * w * P[0][1] + 3 * w * w * u * P[1][1] + 3 * w * u * u * P[2][1] + u * u * u * P[3][1];
        EXPECT_NEAR(v.X, bx, 1e-12) << u;
        EXPECT_NEAR(v.Y, by, 1e-12) << u;
    }
}

TEST(TerrainContour, GapSolverStartsAtTheMiddleHalfAndStopsAfterFourteenChords)
{
    // A straight piece of length 100: the chord of the first try (0.25 to
    // 0.75) is 50, so a request of 50 stops at once.
    EXPECT_DOUBLE_EQ(TTerrainContour::IterativeSolver(0, 0, 100.0 / 3, 0, 200.0 / 3, 0, 100, 0, 50), 0.25);
    // A request longer than the piece drives a up by every step: after 14
    // chords a = 0.5 + 0.25 + ... + 0.5 / 2^13.
    double a = 0.5, b = 0.5;
    // The first chord uses a = 0.5 and these 13 halvings supply the others. The sum ends at 1 -
    // 2^-14, so the expected parameter is 2^-15, just short of the end of the piece.
    for (int k = 0; k < 13; ++k) {
        b /= 2;
        a += b;
    }
    EXPECT_DOUBLE_EQ(TTerrainContour::IterativeSolver(0, 0, 100.0 / 3, 0, 200.0 / 3, 0, 100, 0, 1000), 0.5 - a / 2);
    // An attainable request is met within 0.5.
    const double u = TTerrainContour::IterativeSolver(0, 0, 100.0 / 3, 0, 200.0 / 3, 0, 100, 0, 30);
    // With control points at the thirds, the position is 100 * u, so the chord between u and 1 - u
    // is (1 - 2u) * 100; a request of 30 puts u near 0.35.
    EXPECT_NEAR((1 - 2 * u) * 100, 30, 0.5);
}

TEST(TerrainContour, CopyAppendsAndInvalidatesTheStreams)
{
    TTerrain t(nullptr);
    TTerrainContour& src = Contour(t, {{1, 2}, {3, 4}});
    src.Major = true;
    src.Z = 12.5;
    src.Color = 0x804000;
    src.Index = 7;
    TTerrainContour& dst = Contour(t, {{9, 9}});
    // Cleared after both contours are built, so that a raised flag can only come from the copy.
    t.UpdateStreams2 = t.UpdateStreamsC = false;
    TTerrainContour& s = *t.ContourList[0];
    dst.CopyFrom(s);
    EXPECT_TRUE(t.UpdateStreams2);
    EXPECT_TRUE(t.UpdateStreamsC);
    EXPECT_TRUE(dst.Major);
    EXPECT_EQ(dst.Z, 12.5);
    EXPECT_EQ(dst.Color, 0x804000u);
    EXPECT_EQ(dst.Index, 7);
    // One vertex of its own plus two copied ones: the vertices are appended, while level, colour,
    // index and the major mark are overwritten.
    ASSERT_EQ(dst.Count(), 3);
    EXPECT_EQ(dst.GetPoint(0).X, 9);
    EXPECT_EQ(dst.GetPoint(2).Y, 4);
    EXPECT_EQ(TTerrainContour(&t).Color, 0xFFFFFFu);
}

TEST(TerrainContour, TranslateMovesVerticesLimitsAndElevation)
{
    TTerrain t(nullptr);
    TTerrainContour& c = Contour(t, {{0, 0}, {2, 1}});
    c.Z = 10;
    // Gives the translation a valid box to move: 0..2 by 0..1 shifted by (5, -1) becomes 5..7 by
    // -1..0.
    c.ReCalcLimits();
    EXPECT_FALSE(c.GetLimitsInvalidated());
    t.UpdateStreams2 = false;
    c.Translate(5, -1, 2);
    EXPECT_TRUE(t.UpdateStreams2);
    EXPECT_EQ(c.Z, 12);
    EXPECT_EQ(c.GetPoint(1).X, 7);
    EXPECT_EQ(c.GetPoint(1).Y, 0);
    EXPECT_EQ(c.GetminX(), 5);
    EXPECT_EQ(c.GetmaxY(), 0);
    // A contour whose limits were never computed keeps the empty box.
    TTerrainContour& e = Contour(t, {{0, 0}});
    e.Translate(1, 1, 0);
    // Minimum above maximum marks the empty box; shifting it must not make it look like a real
    // one.
    EXPECT_GT(e.GetminX(), e.GetmaxX());
}

TEST(TerrainContour, LimitsWidenWithoutReset)
{
    TTerrain t(nullptr);
    TTerrainContour& c = Contour(t, {{0, 0}, {2, 1}});
    c.ReCalcLimits();
    c.PointList.clear();
    c.NewPoint(-1, 1, 1);
    // The only vertex left is (1, 1), yet the box still spans 0..2 in X, because recalculation
    // extends the old box instead of starting afresh.
    c.ReCalcLimits();
    EXPECT_EQ(c.GetminX(), 0);
    EXPECT_EQ(c.GetmaxX(), 2);
}

TEST(TerrainContour, NewPointInsertsAtAnIndex)
{
    TTerrain t(nullptr);
    TTerrainContour& c = Contour(t, {{0, 0}, {2, 0}});
    c.NewPoint(1, 1, 0);
    // An index equal to the count, 3 at this point, is still valid and appends.
    c.NewPoint(3, 3, 0);
    ASSERT_EQ(c.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.GetPoint(i).X, i);
    // Index 9 lies beyond the count of 4, and reading accepts only 0 to 3.
    EXPECT_THROW(c.NewPoint(9, 0, 0), std::out_of_range);
    EXPECT_THROW(c.GetPoint(4), std::out_of_range);
}

TEST(TerrainContour, StoreAndRestoreGiveBackTheContoursInOrder)
{
    TTerrain t(nullptr);
    for (int i = 0; i < 3; ++i) {
        TTerrainContour& c = Contour(t, {{double(i), 0}, {double(i), 1}});
        c.Z = i;
    }
    t.StoreContours();
    t.ContourList.erase(t.ContourList.begin());
    // After the erase this is the former second contour. Restoring must undo both the loss and the
    // move, so the store has to hold copies, not references to the live contours.
    t.ContourList[0]->Translate(5, 5, 5);
    t.RestoreContours();
    ASSERT_EQ(t.ContourCount(), 3);
    // Restoring empties the store, so one store serves one restore.
    EXPECT_TRUE(t.StoredContourList.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.ContourList[i]->Z, i);
        EXPECT_EQ(t.ContourList[i]->GetPoint(1).X, i);
        EXPECT_EQ(t.ContourList[i]->Owner, &t);
    }
}

TEST(TerrainContour, ElevationBoundaryCopiesAContour)
{
    TTerrain t(nullptr);
    TTerrainContour& c = Contour(t, {{1, 2}, {3, 4}, {5, 6}});
    c.Z = 42;
    TTerrainElevationBoundary b;
    EXPECT_EQ(b.VertexCount, 0);
    b.CopyFrom(c);
    TTerrainElevationBoundary d;
    // Copying the copy takes the data through both overloads, from a contour and from another
    // boundary.
    d.CopyFrom(b);
    EXPECT_EQ(d.Z, 42);
    ASSERT_EQ(d.VertexCount, 3);
    EXPECT_EQ(d.Vertices[2].X, 5);
    EXPECT_EQ(d.Vertices[2].Y, 6);
}

// The contour's names are the item's own: hints, the inspector and the
// delete's undo step ask every item through the item's name, which the
// contour's did not override, so they read "Αντικείμενο".
TEST(TerrainContour, NamesInTheSourceLanguageAreTheItemsOwn)
{
    TTerrain t(nullptr);
    TTerrainContour& c = t.NewContour();
    c.Z = 100;
    const TGrxItem& item = c;
    EXPECT_EQ(item.ObjectName(true, {}), "Ισοϋψείς");
    EXPECT_EQ(item.ObjectName(false, {}), "Ισοϋψής");
    EXPECT_EQ(TTerrainContour(nullptr).ObjectIdentifier(), "Terrain contour");
}
