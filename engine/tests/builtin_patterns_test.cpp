// The engine's built-in patterns and shapes: their masks, elements, dashes
// and placed shapes, their lifetime, and a golden sheet of the three
// composite patterns.
#include "drawing_test_support.h"

#include "engine/builtin_patterns.h"
#include "engine/immediate_2d.h"
#include "engine/transforms_2d.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace polyra {
namespace {

using testing::MatchesGolden;
using testing::TDrawingTest;

// Each case holds the accessor itself, not its result, so the pattern is fetched inside the loop.
// A simple pattern is described by its 32-bit mask alone and places no shapes, hence the zero
// Count.
TEST(BuiltInPatterns, SimplePatternsHoldTheirMasks)
{
    // The masks read as runs of bits: 0x00FF00FF is eight set and eight clear, twice over, and
    // 0x10101010 sets one bit in every eight.
    const std::pair<vcTLinePattern& (*)(), uint32_t> cases[] = {
        {vcLinePatternSolid, 0xFFFFFFFFu},  {vcLinePatternDash8, 0x00FF00FFu}, {vcLinePatternDash4, 0x0F0F0F0Fu},
        {vcLinePatternDash16, 0x0000FFFFu}, {vcLinePatternDot16, 0x00100010u}, {vcLinePatternDot8, 0x10101010u},
        {vcLinePatternDot32, 0x00001000u},  {vcLinePatternDashDot, 0x10FF10FFu}};
    for (auto [pattern, mask] : cases) {
        EXPECT_FALSE(pattern().Composite);
        EXPECT_EQ(pattern().Pattern, mask);
        EXPECT_EQ(pattern().Count, 0);
    }
}

// A shape stores its elements in parallel arrays, Code[i] for the kind and Arg[k][i] for parameter
// k of element i, so the parameter index comes first.
TEST(BuiltInPatterns, ShapesHoldTheirElements)
{
    struct TCase {
        const char* Name;
        vcTShape& (*Shape)();
        // Initialisers shorter than eight values leave the rest at zero, so the comparison below
        // also requires unused parameters to be zero.
        std::vector<std::pair<int32_t, std::array<double, 8>>> Elements;
    };
    // The filled square and triangle have the same parameters as the outlined ones and differ only
    // in their code, 7 against 2 and 8 against 3.
    const TCase cases[] = {
        {"tick", vcShapeTick, {{1, {0, 0, 0, 1}}}},
        {"zigzag", vcShapeZigzag, {{1, {-4, 0, -3, 1}}, {1, {-3, 1, -1, -1}}, {1, {-1, -1, 0, 0}}}},
        {"cross", vcShapeCross, {{1, {-0.5, 0.5, 0.5, -0.5}}, {1, {-0.5, -0.5, 0.5, 0.5}}}},
        {"square", vcShapeSquare, {{2, {1, 1, -1, -1}}}},
        {"filled square", vcShapeSquareFilled, {{7, {1, 1, -1, -1}}}},
        {"triangle", vcShapeTriangle, {{3, {-1, 0, 1, 0, 0, 1}}}},
        {"filled triangle", vcShapeTriangleFilled, {{8, {-1, 0, 1, 0, 0, 1}}}},
        {"circle", vcShapeCircle, {{5, {0, 0, 1}}}},
        {"ellipse", vcShapeEllipse, {{6, {0, 0, 2, 1}}}},
    };
    for (const TCase& c : cases) {
        const vcTShape& s = c.Shape();
        EXPECT_EQ(s.X, 0) << c.Name;
        EXPECT_EQ(s.Y, 0) << c.Name;
        EXPECT_EQ(s.Angle, 0) << c.Name;
        EXPECT_EQ(s.Scale, 1) << c.Name;
        // This has to stop the test on a mismatch, because the loop below indexes the shape's
        // arrays by the expected count.
        ASSERT_EQ(s.Count, int32_t(c.Elements.size())) << c.Name;
        for (size_t i = 0; i < c.Elements.size(); ++i) {
            EXPECT_EQ(s.Code[i], c.Elements[i].first) << c.Name << " element " << i;
            for (size_t k = 0; k < 8; ++k)
                EXPECT_EQ(s.Arg[k][i], c.Elements[i].second[k]) << c.Name << " element " << i << " parameter " << k;
        }
    }
}

TEST(BuiltInPatterns, CompositePatternsPlaceTheBuiltInShapes)
{
    struct TPlaced {
        // Shapes are compared by address: a pattern must refer to the one built-in shape, not to
        // an equal copy of it.
        vcTShape* Shape;
        double X, Y, Scale;
    };
    struct TCase {
        const char* Name;
        vcTLinePattern& (*Pattern)();
        std::vector<double> Segments;
        std::vector<TPlaced> Shapes;
    };
    // Filling this table already calls the shape accessors, so the patterns fetched later have to
    // place the very objects that exist by then.
    const TCase cases[] = {
        {"cross square",
         vcLinePatternCrossSquare,
         {24, 8, 5, 8},
         {{&vcShapeCross(), 10, 10, 10}, {&vcShapeSquare(), 30, -10, 5}}},
        {"cross circle",
         vcLinePatternCrossCircle,
         {24, 8, 5, 8},
         {{&vcShapeCross(), 10, 10, 10}, {&vcShapeCircle(), 30, -10, 5}}},
        {"zigzag", vcLinePatternZigzag, {16, 32, 8, 8, 8, 8}, {{&vcShapeZigzag(), 48, 0, 8}}},
    };
    for (const TCase& c : cases) {
        const vcTLinePattern& p = c.Pattern();
        EXPECT_TRUE(p.Composite) << c.Name;
        EXPECT_EQ(p.Axis, 2) << c.Name << ": a dashed axis";
        EXPECT_EQ(p.SegmentCount, int32_t(c.Segments.size())) << c.Name;
        EXPECT_EQ(p.Segment, c.Segments) << c.Name;
        // The length is the sum of the segments: 24 + 8 + 5 + 8 = 45 for the two cross patterns
        // and 16 + 32 + 8 + 8 + 8 + 8 = 80 for the zigzag, the one name starting with z.
        EXPECT_EQ(p.SegmentLength, c.Name[0] == 'z' ? 80 : 45) << c.Name;
        ASSERT_EQ(p.Count, int32_t(c.Shapes.size())) << c.Name;
        for (size_t i = 0; i < c.Shapes.size(); ++i) {
            EXPECT_EQ(p.Shape[i], c.Shapes[i].Shape) << c.Name << " shape " << i;
            EXPECT_EQ(p.X[i], c.Shapes[i].X) << c.Name << " shape " << i;
            EXPECT_EQ(p.Y[i], c.Shapes[i].Y) << c.Name << " shape " << i;
            EXPECT_EQ(p.Scale[i], c.Shapes[i].Scale) << c.Name << " shape " << i;
            // Angle and step are zero for every placed shape, so the table leaves them out.
            EXPECT_EQ(p.Angle[i], 0) << c.Name << " shape " << i;
            EXPECT_EQ(p.Step[i], 0) << c.Name << " shape " << i;
        }
    }
}

TEST(BuiltInPatterns, MadeOnceAndAfreshAfterShutDown)
{
    // The address is kept to show that the explicit creation below leaves existing shapes in
    // place. It is not used after the built-ins are freed.
    vcTShape* cross = &vcShapeCross();
    vcCreateBuiltInPatterns();
    EXPECT_EQ(&vcShapeCross(), cross) << "a second start-up makes nothing new";
    EXPECT_EQ(&vcLinePatternCrossSquare(), &vcLinePatternCrossSquare());
    vcFreeBuiltInPatterns();
    // The second call finds the built-ins already freed and must accept that.
    vcFreeBuiltInPatterns();
    // Made again on first use, whole: the patterns place the new shapes.
    EXPECT_EQ(vcLinePatternCrossCircle().Shape[1], &vcShapeCircle());
    EXPECT_EQ(vcShapeEllipse().Count, 1);
}

// Making the built-ins in the middle of building a shape of one's own must
// not take that shape's place as the shape under construction.
TEST(BuiltInPatterns, MakingThemLeavesTheShapeUnderConstruction)
{
    // Earlier tests may have left the built-ins made, and then the creation below would have
    // nothing to build and the test would prove nothing.
    vcFreeBuiltInPatterns();
    std::unique_ptr<vcTShape> own;
    vcBeginShape(own);
    vcShapeElement(5, 0, 0, 2);
    vcCreateBuiltInPatterns();
    // This element must still go to own, giving it two elements, one from before the creation and
    // one from after. The tick's count of one shows that it did not gain the extra element.
    vcShapeElement(1, 0, 0, 1);
    vcEndShape();
    EXPECT_EQ(vcCurrentShape(), own.get());
    EXPECT_EQ(own->Count, 2);
    EXPECT_EQ(vcShapeTick().Count, 1);
}

// The line pattern is global drawing state that outlives a test, so this fixture restores it as
// well as closing the surface.
class BuiltInSheet : public TDrawingTest {
protected:
    void TearDown() override
    {
        // Solid lines are restored here too, so that a test leaving early through a failed
        // assertion does not pass its pattern on to the next.
        vcSetLinePatternIndex(0xFFFFFFFFu);
        TDrawingTest::TearDown();
    }
    // Sends the points as a single batch of joined lines, in the colour and pattern current at the
    // call.
    static void Strip(std::initializer_list<vcTVector2> P)
    {
        vcBegin(vcpmLineStrip);
        for (const vcTVector2& p : P)
            vcVertex2(p.X, p.Y);
        vcEnd();
    }
};

// Each composite pattern along a straight line and along a bend, on a
// y-up world of one unit per pixel.
TEST_F(BuiltInSheet, CompositePatternsDrawn)
{
    constexpr int32_t W = 200, H = 150;
    Open(W, H, 0xFFFFFFFFu);
    vcSetTransformation(true);
    vcSetWindow(0, W, 0, H);

    vcSetColor(0xFFA02020u);
    vcSetLinePattern(vcLinePatternCrossSquare());
    Strip({{{{8, 128}}}, {{{188, 128}}}});
    vcSetColor(0xFF0050A0u);
    vcSetLinePattern(vcLinePatternCrossCircle());
    Strip({{{{8, 82}}}, {{{100, 82}}}, {{{140, 100}}}, {{{190, 100}}}});
    vcSetColor(0xFF206020u);
    vcSetLinePattern(vcLinePatternZigzag());
    Strip({{{{8, 30}}}, {{{90, 30}}}, {{{190, 50}}}});
    vcSetLinePatternIndex(0xFFFFFFFFu);

    // Along the straight line (row 150 - 128 = 22): dashes of 24 and 5 with
    // gaps of 8, from x = 8.
    const int32_t row = H - 128;
    // Anything but the white background counts as drawn, so the exact shade of a pixel does not
    // matter.
    auto drawn = [&](int32_t X) { return Pixel(X, row) != 0xFFFFFFFFu; };
    // With a period of 45 from x = 8, the long dash covers 8 to 32, the gap 32 to 40, the short
    // dash 40 to 45, the second gap 45 to 53, and the next long dash starts at 53. The probes sit
    // inside these spans, away from their ends.
    EXPECT_TRUE(drawn(12));
    EXPECT_TRUE(drawn(30));
    EXPECT_FALSE(drawn(36)) << "the first gap";
    EXPECT_TRUE(drawn(42)) << "the short dash";
    EXPECT_FALSE(drawn(49)) << "the second gap";
    EXPECT_TRUE(drawn(56)) << "the next long dash";
    // The probes look at one row of one pattern; the golden image covers the placed shapes, the
    // bends and the other two patterns.
    EXPECT_TRUE(MatchesGolden(*Surface, "builtin_patterns"));
}

}  // namespace
}  // namespace polyra
