/*
 * Composes thick polylines of half width 1 and compares the resulting mesh with values worked out
 * by hand. A helper builds most strokes in one go; tests of arc quality, cap alignment, textures
 * or setters drive the class themselves. In both cases the settings and vertices go in first and
 * Compose then fills the vertex, triangle, quad and outline lists that the checks read. Triangles,
 * quads and outline lines hold indices into the shared vertex list, so a position is found by
 * going through an index. Invalidated tells whether those lists still match the settings.
 */
#include "engine/thick_line.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace polyra;

namespace {

// Composes once, after every setter and vertex, since the lists read by the tests exist only from
// then on. Arc quality, cap alignment and textures keep their defaults here.
TThickLine Line(std::initializer_list<vcTVector2> Points, double Width, TThickLineJoinStyle Join,
                TThickLineCapStyle Cap, bool Closed = false)
{
    TThickLine l;
    l.SetWidth(Width);
    l.SetJoinStyle(Join);
    l.SetCapStyle(Cap);
    l.SetClosed(Closed);
    for (const vcTVector2& p : Points)
        l.AddVertex(p);
    l.Compose();
    return l;
}

// The extent of the triangles along x.
std::pair<double, double> XRange(const TThickLine& L)
{
    // The start values are inverted on purpose: the first index replaces both, and a mesh without
    // triangles returns lo > hi, which fails any extent check.
    double lo = 1e300, hi = -1e300;
    for (const TThickLineTriangle& t : L.Triangles)
        for (int32_t i : t.Indices) {
            lo = std::min(lo, L.MeshVertices[size_t(i)].X);
            hi = std::max(hi, L.MeshVertices[size_t(i)].X);
        }
    return {lo, hi};
}

// Outline lines have no agreed direction, so both orders of the end points count as a match, with
// 1e-9 allowed for rounding.
bool HasLineBetween(const TThickLine& L, const vcTVector2& A, const vcTVector2& B)
{
    for (const TThickLineLine& l : L.Lines) {
        const vcTVector2 p = L.MeshVertices[size_t(l.Indices[0])], q = L.MeshVertices[size_t(l.Indices[1])];
        if ((vcVector2Same(p, A, 1e-9) && vcVector2Same(q, B, 1e-9)) ||
            (vcVector2Same(p, B, 1e-9) && vcVector2Same(q, A, 1e-9)))
            return true;
    }
    return false;
}

}  // namespace

TEST(ThickLine, ButtSegmentIsTwoTrianglesAndFourOutlineLines)
{
    const TThickLine l = Line({vcVector2(0, 0), vcVector2(10, 0)}, 2, jsMiter, csButt);
    // Six vertices fit one per path point plus four corners for the segment: 2 + 4.
    EXPECT_EQ(l.MeshVertexCount(), 6);
    EXPECT_EQ(l.TriangleCount(), 2);
    EXPECT_EQ(l.LineCount(), 4);
    EXPECT_FALSE(l.Invalidated());
    // Width 2 puts the borders at y = 1 and y = -1, so 0.9 is inside and 1.1 outside.
    EXPECT_TRUE(l.ContainsPoint(vcVector2(5, 0.9)));
    EXPECT_FALSE(l.ContainsPoint(vcVector2(5, 1.1)));
}

TEST(ThickLine, CapsExtendTheStroke)
{
    struct TCase {
        TThickLineCapStyle Cap;
        double Lo, Hi;
        int32_t Triangles;
    };
    // Both caps reach half the width past the ends, 0 - 1 = -1 and 10 + 1 = 11. The square cap
    // needs no extra triangles, while the triangular one adds one at each end: 2 + 2 = 4.
    for (const TCase& c : {TCase{csSquare, -1, 11, 2}, TCase{csTriangular, -1, 11, 4}}) {
        const TThickLine l = Line({vcVector2(0, 0), vcVector2(10, 0)}, 2, jsMiter, c.Cap);
        const auto [lo, hi] = XRange(l);
        EXPECT_DOUBLE_EQ(lo, c.Lo) << int(c.Cap);
        EXPECT_DOUBLE_EQ(hi, c.Hi) << int(c.Cap);
        EXPECT_EQ(l.TriangleCount(), c.Triangles) << int(c.Cap);
    }
    const TThickLine tri = Line({vcVector2(0, 0), vcVector2(10, 0)}, 2, jsMiter, csTriangular);
    // With triangular caps the first two mesh vertices are the tips, on the centre line and half a
    // width beyond the path's ends.
    EXPECT_EQ(tri.MeshVertices[0].X, -1);
    EXPECT_EQ(tri.MeshVertices[0].Y, 0);
    EXPECT_EQ(tri.MeshVertices[1].X, 11);
    const TThickLine round = Line({vcVector2(0, 0), vcVector2(10, 0)}, 2, jsMiter, csRound);
    const auto [lo, hi] = XRange(round);
    // Points of a round cap are computed along an arc, so its extent is compared with a tolerance
    // instead of exactly.
    EXPECT_NEAR(lo, -1, 1e-12);
    EXPECT_NEAR(hi, 11, 1e-12);
}

TEST(ThickLine, MiterLimitBevelsSharpTurns)
{
    // A right angle: a square outer corner, width * sqrt 2 from the inner one.
    const TThickLine square = Line({vcVector2(0, 0), vcVector2(10, 0), vcVector2(10, 10)}, 2, jsMiter, csButt);
    EXPECT_EQ(square.TriangleCount(), 2 + 6);  // two miter triangles, three per segment
    // The miter's outer corner is (11, -1). A bevel would cut from (10, -1) to (11, 0), along x -
    // y = 11; this point has x - y = 11.9, so only a full miter contains it.
    EXPECT_TRUE(square.ContainsPoint(vcVector2(10.95, -0.95)));
    // A turn of 150 degrees (30 inside) is bevelled: one join triangle.
    const double a = 30 * std::numbers::pi / 180;
    const TThickLine sharp =
        Line({vcVector2(0, 0), vcVector2(10, 0), vcVector2(10 - 10 * std::cos(a), 10 * std::sin(a))}, 2, jsMiter,
             csButt);
    EXPECT_EQ(sharp.TriangleCount(), 1 + 6);
    // A miter here would run out to about (13.73, -1) and cover this point; the bevel ends well
    // before it.
    EXPECT_FALSE(sharp.ContainsPoint(vcVector2(12, -0.9)));
}

TEST(ThickLine, StraightAndDoublingBackJoins)
{
    const TThickLine straight =
        Line({vcVector2(0, 0), vcVector2(5, 0), vcVector2(10, 0)}, 2, jsMiter, csButt);
    // A straight joint adds no join triangle: 3 path points + 2 x 4 corners = 11 vertices, and 2
    // segments x 3 triangles = 6.
    EXPECT_EQ(straight.MeshVertexCount(), 11);
    EXPECT_EQ(straight.TriangleCount(), 6);
    const TThickLine back = Line({vcVector2(0, 0), vcVector2(10, 0), vcVector2(0, 0)}, 2, jsMiter, csButt);
    // The path turns by 180 degrees, where the borders are parallel and have no miter point, so
    // the outline is closed straight across the stroke at x = 10.
    EXPECT_TRUE(HasLineBetween(back, vcVector2(10, -1), vcVector2(10, 1)));
}

TEST(ThickLine, ClosedRoundSquareHasFourFansAndNoEnds)
{
    const TThickLine l = Line({vcVector2(0, 0), vcVector2(10, 0), vcVector2(10, 10), vcVector2(0, 10)}, 2, jsRound,
                              csButt, true);
    // Every outline line lies on the outer or the inner border.
    for (const TThickLineLine& line : l.Lines)
        for (int32_t i : line.Indices) {
            const vcTVector2 p = l.MeshVertices[size_t(i)];
            // dx and dy measure how far the point lies outside the box -1 .. 11 around the outer
            // border, and are 0 within it. The second check keeps outline points out of the open
            // hole between 1 and 9.
            const double dx = std::max({-1 - p.X, p.X - 11, 0.0}), dy = std::max({-1 - p.Y, p.Y - 11, 0.0});
            EXPECT_LE(std::hypot(dx, dy), 1 + 1e-9);
            EXPECT_FALSE(p.X > 1 + 1e-9 && p.X < 9 - 1e-9 && p.Y > 1 + 1e-9 && p.Y < 9 - 1e-9);
        }
    // The corner is an arc of radius 1 about (10, 10): 0.7 * sqrt 2 = 0.99 lies inside it, 0.8 *
    // sqrt 2 = 1.13 outside.
    EXPECT_TRUE(l.ContainsPoint(vcVector2(10.7, 10.7)));   // in the round outer corner
    EXPECT_FALSE(l.ContainsPoint(vcVector2(10.8, 10.8)));  // beyond it
    EXPECT_FALSE(l.ContainsPoint(vcVector2(5, 5)));
}

TEST(ThickLine, ArcQualityOfZeroStillEnds)
{
    TThickLine l;
    l.SetWidth(2);
    l.SetCapStyle(csRound);
    l.SetArcQuality(0);
    l.AddVertex(vcVector2(0, 0));
    l.AddVertex(vcVector2(10, 0));
    l.Compose();
    EXPECT_FALSE(l.Invalidated());
    // A quality of 0 must give a fine but finite fan: the lower bound shows that the arcs are
    // still finely divided, the upper one that the step has a floor.
    EXPECT_GT(l.TriangleCount(), 100);
    EXPECT_LT(l.TriangleCount(), 200000);
    l.SetArcQuality(-1);
    l.Compose();
    EXPECT_FALSE(l.Invalidated());
}

TEST(ThickLine, AxisAlignedCaps)
{
    TThickLine l;
    l.SetWidth(2);
    l.SetCapStyle(csAxisAligned);
    l.SetCapAlignment(caHorizontal);
    l.AddVertex(vcVector2(0, 0));
    l.AddVertex(vcVector2(10, 10));
    l.Compose();
    // Corners 0 and 1 belong to the start of the segment and corner 2 to its end. A horizontal cut
    // puts them at y = 0 and y = 10, where butt ends of this diagonal would lie about 0.71 above
    // and below.
    const TThickLineQuad& q = l.Quads[0];
    EXPECT_NEAR(l.MeshVertices[size_t(q.Indices[0])].Y, 0, 1e-12);
    EXPECT_NEAR(l.MeshVertices[size_t(q.Indices[1])].Y, 0, 1e-12);
    EXPECT_NEAR(l.MeshVertices[size_t(q.Indices[2])].Y, 10, 1e-12);
    // A horizontal line keeps its butt ends.
    const TThickLine flat = [] {
        TThickLine f;
        f.SetWidth(2);
        f.SetCapStyle(csAxisAligned);
        f.SetCapAlignment(caHorizontal);
        f.AddVertex(vcVector2(0, 0));
        f.AddVertex(vcVector2(10, 0));
        f.Compose();
        return f;
    }();
    // A horizontal cut is parallel to this line's borders and never meets them, so the corner
    // stays at the butt position (0, 1).
    EXPECT_EQ(flat.MeshVertices[size_t(flat.Quads[0].Indices[0])].X, 0);
    EXPECT_EQ(flat.MeshVertices[size_t(flat.Quads[0].Indices[0])].Y, 1);
}

TEST(ThickLine, TooFewVerticesStayInvalidated)
{
    TThickLine l;
    l.AddVertex(vcVector2(1, 1));
    // Only 1e-10 from the first point, this one counts as the same, which leaves no segment to
    // build.
    l.AddVertex(vcVector2(1, 1 + 1e-10));
    l.Compose();
    EXPECT_TRUE(l.Invalidated());
    EXPECT_EQ(l.TriangleCount(), 0);
}

TEST(ThickLine, SettersInvalidateOnlyWhereTheyMatter)
{
    TThickLine l = Line({vcVector2(0, 0), vcVector2(10, 0)}, 2, jsMiter, csButt);
    // With miter joins and butt caps neither arc quality nor cap alignment affects the mesh, so it
    // stays valid; a new cap style does change it.
    l.SetArcQuality(0.5);
    l.SetCapAlignment(caVertical);
    EXPECT_FALSE(l.Invalidated());
    l.SetCapStyle(csRound);
    EXPECT_TRUE(l.Invalidated());
    TThickLineTexture t;
    t.ImageSize = vcVector2i(4, 5);
    try {
        l.SetTextureJoinRound(t);
        FAIL();
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Round join image must be rectangular");
    }
    // The 4 x 5 image is refused before anything is stored, so the earlier, empty texture is still
    // in place.
    EXPECT_EQ(l.TextureJoinRound().ImageSize.X, 0);
}

TEST(ThickLine, DrawingLeavesTheCallersListAlone)
{
    TListOfVector2 ring;
    ring.Add(0, 0);
    ring.Add(10, 0);
    ring.Add(10, 10);
    // The last point repeats the first. Whatever the drawing does about the duplicate, the caller
    // must still find all 4 points.
    ring.Add(0, 0);
    DrawThickPolyline(2, false, jsMiter, csButt, ring, true);
    EXPECT_EQ(ring.Count(), 4);
}

TEST(ThickLine, TextureCoordinatesFollowTheLineTextureAndGoWithIt)
{
    TThickLine l;
    l.SetWidth(2);
    l.SetCapStyle(csButt);
    // U 0 .. 1 across the width 2, V one per unit along it.
    l.SetTextureLine({64, 32, vcVector2i(0, 0), vcVector2i(64, 32)});
    l.SetTextureJoinRound({32, 32, vcVector2i(0, 0), vcVector2i(32, 32)});
    for (const vcTVector2& p : {vcVector2(0, 0), vcVector2(10, 0), vcVector2(10, 10)})
        l.AddVertex(p);
    l.Compose();
    ASSERT_TRUE(l.Textured());
    // The coordinate lists run parallel to the triangles and quads. These checks are fatal because
    // the code below indexes them.
    ASSERT_EQ(l.TriangleTexCoords.size(), size_t(l.TriangleCount()));
    ASSERT_EQ(l.QuadTexCoords.size(), size_t(l.QuadCount()));
    // The left turn's miter triangles come first: (Ao, c, o) and (c, Bo, o),
    // the outer point one unit past the corners along the border.
    struct TCase {
        int Triangle, Corner;
        double U, V;
    };
    // V is the distance along the path and the corner lies at 10. The outer point is 10 + 1 = 11
    // seen from the incoming segment and 10 - 1 = 9 from the outgoing one, so the same position
    // has different coordinates in the two triangles. U is 1 on the outer border and 0.5 on the
    // centre line.
    for (const TCase& c : {TCase{0, 0, 1, 10}, TCase{0, 1, 0.5, 10}, TCase{0, 2, 1, 11}, TCase{1, 0, 0.5, 10},
                           TCase{1, 1, 1, 10}, TCase{1, 2, 1, 9}}) {
        const vcTVector2 t = l.TriangleTexCoords[size_t(c.Triangle)][size_t(c.Corner)];
        EXPECT_DOUBLE_EQ(t.X, c.U) << c.Triangle << " " << c.Corner;
        EXPECT_DOUBLE_EQ(t.Y, c.V) << c.Triangle << " " << c.Corner;
    }
    // The incoming quad's inner end corner moved back to the inner point.
    EXPECT_NEAR(l.QuadTexCoords[0][3].Y, 9, 1e-12);
    EXPECT_EQ(l.QuadTexCoords[0][1].X, 1);
    // Without a line texture no coordinates are kept, nor stale ones.
    l.SetTextureLine({});
    l.Compose();
    // The round join texture is still set, so it alone does not make the stroke textured.
    EXPECT_FALSE(l.Textured());
    EXPECT_TRUE(l.TriangleTexCoords.empty());
    EXPECT_TRUE(l.QuadTexCoords.empty());
    EXPECT_GT(l.TriangleCount(), 0);
}
