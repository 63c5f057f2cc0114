/*
 * Checks the shape text format, the normalising of points, the generated outlines, the hit test
 * and the drawing. The parsing and geometry tests work on plain lists and paths without a surface.
 * The drawing tests use a fixture whose window maps one unit to one pixel, and look for pixels
 * that differ from the white background. They share the global ShapeBlender, which the fixture
 * resets before and after each test so that no pen or brush style leaks into the next one.
 */
#include "visuals/vector_shapes.h"

#include "core/error.h"
#include "drawing_test_support.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

using polyra::testing::MatchesGolden;
using polyra::testing::TDrawingTest;

// Four points without a repeated first one, so as a line the path stays open on its left side. Pen
// 3 and brush 1 are indices into ShapePalette.
const std::vector<std::string> Square = {"P3", "B1", "*", "+", "0,0", "10,0", "10,5", "0,5"};

void ExpectColor(const polyra::vcTColor3& C, double R, double G, double B)
{
    EXPECT_DOUBLE_EQ(C.R, R);
    EXPECT_DOUBLE_EQ(C.G, G);
    EXPECT_DOUBLE_EQ(C.B, B);
}

TEST(ShapeList, ReadsPaletteIndicesShapesPathsAndPoints)
{
    TShapeList list;
    list.LoadFromStringList(Square);
    ASSERT_EQ(list.Shapes.size(), 1u);
    const TShape& s = *list.Shapes[0];
    ExpectColor(s.PenColor, 1, 0.5, 0);
    ExpectColor(s.BrushColor, 1, 1, 1);
    ASSERT_EQ(s.Paths.size(), 1u);
    ASSERT_EQ(s.Paths[0]->Vertices.size(), 4u);
    EXPECT_DOUBLE_EQ(s.Paths[0]->Vertices[2].X, 10);
    EXPECT_DOUBLE_EQ(s.Paths[0]->Vertices[2].Y, 5);
}

TEST(ShapeList, ProcessFitsThePointsIntoAspectByHeightAroundTheOrigin)
{
    TShapeList list;
    list.Aspect = 2;
    list.Height = 1;
    list.LoadFromStringList(Square);
    list.Process();
    const auto& v = list.Shapes[0]->Paths[0]->Vertices;
    // X runs over 0..10 and becomes 2 * (x / 10 - 0.5); Y runs over 0..5 and becomes y / 5 - 0.5.
    // The sides of 10, 5 and 10 add up to 25, so U is 0, 10/25, 15/25 and 1.
    const double expected[4][3] = {{-1, -0.5, 0}, {1, -0.5, 0.4}, {1, 0.5, 0.6}, {-1, 0.5, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(v[i].X, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(v[i].Y, expected[i][1]) << i;
        EXPECT_NEAR(v[i].U, expected[i][2], 1e-12) << i;
    }
}

TEST(ShapeList, CommentsAndEmptyLinesAreSkippedAndMissingHeadersAreMade)
{
    TShapeList list;
    // The first point comes before any header, so a shape and a path are made for it. The point
    // after the star needs a new path too, as a new shape starts without one.
    list.LoadFromStringList({"; the logo", "", "  ", "1,2", "3,4", "+", "5,6", "*", "; x,y", "7,8"});
    ASSERT_EQ(list.Shapes.size(), 2u);
    ASSERT_EQ(list.Shapes[0]->Paths.size(), 2u);
    EXPECT_EQ(list.Shapes[0]->Paths[0]->Vertices.size(), 2u);
    EXPECT_EQ(list.Shapes[0]->Paths[1]->Vertices.size(), 1u);
    ASSERT_EQ(list.Shapes[1]->Paths.size(), 1u);
    ExpectColor(list.Shapes[1]->PenColor, 0.5, 0.5, 0.5);
}

TEST(ShapeList, BadNumbersAndIndicesRaiseAndKeepWhatWasRead)
{
    // These cover a bad second and first number, a missing second one, overflow, a value that is
    // not finite, indices above and below the palette, no index at all and trailing text. The
    // "1,1" after the bad line must not be read.
    for (const std::string bad : {"1,x", "x,1", "1", "1,", "1.5e999,0", "nan,0", "P6", "B-1", "P", "B 2x"}) {
        TShapeList list;
        EXPECT_THROW(list.LoadFromStringList({"*", "+", "0,0", bad, "1,1"}), EVialtroError) << bad;
        ASSERT_EQ(list.Shapes.size(), 1u) << bad;
        EXPECT_EQ(list.Shapes[0]->Paths[0]->Vertices.size(), 1u) << bad;
    }
    TShapeList list;
    // Spaces around a number or an index are allowed.
    EXPECT_NO_THROW(list.LoadFromStringList({" 1.25 , -2 ", "P 5", "B0"}));
    EXPECT_DOUBLE_EQ(list.Shapes[0]->Paths[0]->Vertices[0].X, 1.25);
    EXPECT_DOUBLE_EQ(list.Shapes[0]->Paths[0]->Vertices[0].Y, -2);
}

TEST(ShapeList, GetValueTakesTheTextUpToTheFirstComma)
{
    std::string text = "1.5,2,3";
    EXPECT_DOUBLE_EQ(TShapeList::GetValue(text), 1.5);
    EXPECT_EQ(text, "2,3");
    EXPECT_DOUBLE_EQ(TShapeList::GetValue(text), 2);
    EXPECT_DOUBLE_EQ(TShapeList::GetValue(text), 3);
    EXPECT_EQ(text, "");
    // Taking the last value leaves the text empty, so asking for one more is an error and not a
    // zero.
    EXPECT_THROW(TShapeList::GetValue(text), EVialtroError);
}

TEST(ShapeList, LoadFromFileReadsCrLfLinesAndRaisesForAMissingFile)
{
    const auto file = std::filesystem::temp_directory_path() / "vialtro_vector_shapes_test.txt";
    {
        // Binary mode keeps each line end as exactly CR LF on every platform.
        std::ofstream out(file, std::ios::binary);
        out << "P3\r\nB1\r\n*\r\n+\r\n0,0\r\n0,10\r\n5,10\r\n5,0\r\n";
    }
    TShapeList list;
    list.LoadFromFile(file);
    std::filesystem::remove(file);
    ASSERT_EQ(list.Shapes.size(), 1u);
    EXPECT_EQ(list.Shapes[0]->Paths[0]->Vertices.size(), 4u);
    // The file was removed above, so the same path now serves as the missing one.
    EXPECT_THROW(list.LoadFromFile(file), EVialtroError);
}

TEST(ShapeList, ProcessOfAShapeWithoutExtentPutsItsPointsAtTheOrigin)
{
    TShapeList list;
    // Two equal points give zero width, height and length, each of which would otherwise be a
    // divisor.
    list.LoadFromStringList({"3,3", "3,3"});
    list.Process();
    for (const auto& v : list.Shapes[0]->Paths[0]->Vertices) {
        EXPECT_EQ(v.X, 0);
        EXPECT_EQ(v.Y, 0);
        EXPECT_EQ(v.U, 0);
    }
    TShapeList empty;
    EXPECT_NO_THROW(empty.Process());
    TShapeList huge;
    // The extent of 3.4e308 is beyond the largest double, so both the fit and the path length
    // would become infinite if computed directly.
    huge.LoadFromStringList({"-1.7e308,-1.7e308", "1.7e308,1.7e308"});
    huge.Process();
    const auto& h = huge.Shapes[0]->Paths[0]->Vertices;
    EXPECT_DOUBLE_EQ(h[0].X, -0.5);
    EXPECT_DOUBLE_EQ(h[1].Y, 0.5);
    EXPECT_DOUBLE_EQ(h[1].U, 1);
}

TEST(Path, GenerateCornerOfQuadrantZeroHasEightStepsAndItsEnd)
{
    TVectorPath path;
    path.GenerateCorner(0, 10, 20, 2, 1);
    // Steps of 0.2 from 0 stay below pi/2 (about 1.571) up to 1.4, which makes eight points; the
    // exact end is the ninth.
    ASSERT_EQ(path.Vertices.size(), 9u);
    EXPECT_DOUBLE_EQ(path.Vertices[0].X, 12);
    EXPECT_DOUBLE_EQ(path.Vertices[0].Y, 20);
    EXPECT_NEAR(path.Vertices[8].X, 10, 1e-12);
    EXPECT_NEAR(path.Vertices[8].Y, 21, 1e-12);
    EXPECT_NEAR(path.Vertices[1].X, 10 + 2 * std::cos(0.2), 1e-12);
}

TEST(Path, RectanglesStartAndEndAtTheMiddleOfTheLeftSide)
{
    TVectorPath rect;
    rect.GenerateRectangle(0, 0, 4, 2);
    // Four corners and four side middles, with the left middle repeated at the end to close the
    // outline.
    ASSERT_EQ(rect.Vertices.size(), 9u);
    EXPECT_DOUBLE_EQ(rect.Vertices.front().Y, 1);
    EXPECT_DOUBLE_EQ(rect.Vertices.back().Y, 1);
    TVectorPath rounded;
    rounded.GenerateRoundedRectangle(0, 0, 40, 20, 5, 5);
    // The start point, then for each corner its nine arc points and the side middle that follows
    // it.
    EXPECT_EQ(rounded.Vertices.size(), 1u + 4 * 10);
    EXPECT_DOUBLE_EQ(rounded.Vertices.front().X, 0);
    EXPECT_DOUBLE_EQ(rounded.Vertices.back().X, 0);
    EXPECT_DOUBLE_EQ(rounded.Vertices.back().Y, 10);
}

TEST(Shape, PointInsideIsEvenOddOverTheJoinedPaths)
{
    TShapeList list;
    list.LoadFromStringList({"*", "+", "0,0", "10,0", "10,4", "0,4"});
    const TShape& s = *list.Shapes[0];
    EXPECT_TRUE(s.PointInside(5, 2));
    EXPECT_FALSE(s.PointInside(11, 2));
    EXPECT_FALSE(s.PointInside(-1, 2));
    EXPECT_FALSE(s.PointInside(5, 5));
    EXPECT_FALSE(s.PointInside(5, -0.5));
    TShape none;
    // Without points there are no edges to cross, so nothing is inside.
    EXPECT_FALSE(none.PointInside(0, 0));
}

TEST(Shape, PointInsideOfTheSquareExample)
{
    TShapeList list;
    list.LoadFromStringList(Square);
    const TShape& s = *list.Shapes[0];
    EXPECT_TRUE(s.PointInside(5, 2));
    EXPECT_FALSE(s.PointInside(11, 2));
    // An edge counts from just above its lower Y up to and including its upper Y, so Y = 5 still
    // crosses the left side while Y = 0 crosses neither side.
    EXPECT_TRUE(s.PointInside(5, 5)) << "the top edge counts as inside";
    EXPECT_FALSE(s.PointInside(5, 0)) << "the bottom edge counts as outside";
}

// One world unit per pixel, origin top left, y down.
class VectorShapesTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        Open(64, 48, 0xFFFFFFFFu);
        polyra::vcSetWindow(0, 64, 48, 0);
        polyra::vcSetTransformation(true);
        ShapeBlender.Initialize(bmSingle);
    }
    void TearDown() override
    {
        // The blender is global and outlives the fixture, so styles set by a test have to be
        // cleared here.
        ShapeBlender.Initialize(bmSingle);
        TDrawingTest::TearDown();
    }
    // True when a pixel within one of (X, Y) is not the white background.
    bool DrawnNear(int32_t X, int32_t Y) const
    {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (Pixel(X + dx, Y + dy) != 0xFFFFFFFFu)
                    return true;
        return false;
    }
    static TShapeList OpenPath()
    {
        // Lengths 40, 20, 40: U 0, 0.4, 0.6, 1; U 0.5 is (50, 20).
        TShapeList list;
        list.LoadFromStringList({"*", "+", "10,10", "50,10", "50,30", "10,30"});
        // Only the shape is processed, not the list: this sets U but leaves the points at their
        // pixel positions.
        list.Shapes[0]->Process();
        return list;
    }
};

TEST_F(VectorShapesTest, APartOfTheOutlineStartsWhereItsParameterLies)
{
    TShapeList list = OpenPath();
    // With the brush cleared only the outline can leave pixels; a fill would cover the whole shape
    // whatever the range.
    ShapeBlender.Brush.SetStyle(bsClear);
    list.Draw(0.5, 1);
    EXPECT_TRUE(DrawnNear(50, 25));
    EXPECT_TRUE(DrawnNear(30, 30));
    EXPECT_FALSE(DrawnNear(50, 15));
    EXPECT_FALSE(DrawnNear(30, 10));
    EXPECT_TRUE(UntouchedOutside(8, 18, 52, 32, 0xFFFFFFFFu));
}

TEST_F(VectorShapesTest, APenBelowAThousandthOfWeightDrawsNothing)
{
    TShapeList list = OpenPath();
    const TShape& s = *list.Shapes[0];
    TShapePen pen;
    s.DrawPen(0.0005, pen, 0, 1);
    EXPECT_EQ(CountOther(0xFFFFFFFFu), 0);
    EXPECT_FALSE(PenDraws(0.0005, pen));
    EXPECT_TRUE(PenDraws(0.001, pen)) << "too faint to change a pixel, but drawn";
    pen.Alpha = 0.5;
    // The limit applies to the product: 0.0019 * 0.5 = 0.00095 stays below 0.001, while 0.002 *
    // 0.5 reaches it exactly.
    s.DrawPen(0.0019, pen, 0, 1);
    EXPECT_EQ(CountOther(0xFFFFFFFFu), 0);
    EXPECT_TRUE(PenDraws(0.002, pen)) << "weight times alpha 0.001 draws";
    s.DrawPen(1, pen, 0, 1);
    EXPECT_GT(CountOther(0xFFFFFFFFu), 0);
    // Back to white, so that the next counts see only what is drawn after this.
    Surface->Fill(0xFFFFFFFFu, 1);
    TShapeBrush brush;
    s.DrawBrush(0.0005, brush);
    EXPECT_EQ(CountOther(0xFFFFFFFFu), 0);
    EXPECT_FALSE(BrushDraws(0.0005, brush));
    EXPECT_TRUE(BrushDraws(0.001, brush));
    s.DrawBrush(1, brush);
    EXPECT_GT(CountOther(0xFFFFFFFFu), 0);
    Surface->Fill(0xFFFFFFFFu, 1);
    pen.SetStyle(psClear);
    EXPECT_FALSE(PenDraws(1, pen));
    s.DrawPen(1, pen, 0, 1);
    EXPECT_EQ(CountOther(0xFFFFFFFFu), 0);
}

TEST_F(VectorShapesTest, DrawingLeavesTheLinePolygonAndColourStateAsItWas)
{
    polyra::vcSetColor4(polyra::vcColor4(0.25, 0.5, 0.75, 1));
    polyra::vcTState before;
    before.Load(polyra::vcsmColor | polyra::vcsmLine);
    TShapeList list = OpenPath();
    // The pen differs from the state saved above in colour and stippling, so a missing restore of
    // either would show.
    ShapeBlender.Pen.SetStyle(psPattern);
    ShapeBlender.Pen.SetColor({1, 0, 0}, 0.5);
    list.Draw(0, 1);
    EXPECT_GT(CountOther(0xFFFFFFFFu), 0);
    polyra::vcTState after;
    after.Load(polyra::vcsmColor | polyra::vcsmLine);
    EXPECT_EQ(after.Color, before.Color);
    EXPECT_EQ(after.LineStippling, before.LineStippling);
}

TEST_F(VectorShapesTest, TheLogoSample)
{
    TShapeList list;
    // The points span 20 x 10 and are fitted into 56 x 40, which stretches X by 2.8 and Y by 4.
    list.Aspect = 56.0 / 40.0;
    list.Height = 40;
    list.LoadFromStringList({"P5", "B3", "*", "+", "0,0", "10,0", "10,10", "0,10", "+", "3,3", "7,3", "7,7", "3,7",
                             "P0", "B4", "*", "+", "12,0", "20,10", "12,10"});
    list.Process();
    // Still one unit per pixel, but with the origin in the middle, where Process has centred the
    // points.
    polyra::vcSetWindow(-32, 32, 24, -24);
    ShapeBlender.Initialize(bmWeighted);
    // Gives the first brush and pen a weight of 0.75 and the second ones 0.25. It has to follow
    // Initialize, which resets the whole blender.
    ShapeBlender.Factor = 0.25;
    ShapeBlender.Brush1.SetColor(list.Shapes[0]->BrushColor, 1);
    ShapeBlender.Brush2.SetColor(list.Shapes[1]->BrushColor, 1);
    ShapeBlender.Pen1.SetColor(list.Shapes[0]->PenColor, 1);
    ShapeBlender.Pen2.SetStyle(psClear);
    list.Shapes[0]->Draw(0, 1);
    ShapeBlender.Initialize(bmSingle);
    ShapeBlender.Brush.SetColor(list.Shapes[1]->BrushColor, 0.5);
    ShapeBlender.Pen.SetColor(list.Shapes[1]->PenColor, 1);
    // Keeps the first and last quarter of the triangle's outline; the points at U 0.25 and 0.75
    // are joined by a straight line.
    list.Shapes[1]->DrawSection(0, 0.25, 0.75, 1);
    EXPECT_TRUE(MatchesGolden(*Surface, "vector_shapes"));
}

}  // namespace
}  // namespace vialtro
