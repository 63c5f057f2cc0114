// Line patterns, shapes and composite lines: the pattern constructors and
// copies, the shape builders, the two dash walks, shape placement, and the
// patterns that cannot advance.
#include "drawing_test_support.h"

#include "engine/composite_line.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/raster_frame.h"
#include "engine/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

// Segments alternate dash and gap, starting with a dash. The cases show the axis as 1 when only
// dashes have length, 0 when only gaps have or the list is empty, and 2 when both have. The
// segment length is the sum, for example 5 + 2 = 7.
TEST(LinePattern, CompositeConstructorsChooseTheAxis)
{
    struct TCase {
        std::vector<double> Segments;
        int32_t Axis;
        double Length;
    };
    const TCase cases[] = {{{5, 0}, 1, 5}, {{0, 5}, 0, 5}, {{5, 2}, 2, 7}, {{3}, 1, 3}, {{}, 0, 0}};
    for (const TCase& c : cases) {
        vcTLinePattern p(c.Segments);
        EXPECT_TRUE(p.Composite);
        EXPECT_EQ(p.Pattern, 0xFFFFFFFFu);
        EXPECT_EQ(p.Axis, c.Axis);
        EXPECT_EQ(p.SegmentLength, c.Length);
        EXPECT_EQ(p.SegmentCount, int32_t(c.Segments.size()));
        EXPECT_EQ(p.Count, 0);
    }
}

TEST(LinePattern, ShapesGrowBySixteenAndCopiesShareThem)
{
    vcTShape tick;
    const std::vector<double> segments{4, 2};
    vcTLinePattern p(segments);
    // Seventeen shapes are one more than the first block of 16 holds, so the arrays grow to 32
    // while Count stays at the number in use.
    for (int32_t i = 0; i < 17; ++i)
        p.InsertShape(&tick, i, 0, 0);
    EXPECT_EQ(p.Count, 17);
    EXPECT_EQ(p.Shape.size(), 32u);
    EXPECT_EQ(p.Step.size(), 32u);
    EXPECT_EQ(p.Scale[16], 1);
    vcTLinePattern copy;
    copy.CopyFrom(p);
    EXPECT_EQ(copy.Count, 17);
    // The copy is sized to the 17 shapes in use, not to the 32 slots. It holds the same shape
    // pointers, so the shape must outlive both patterns.
    EXPECT_EQ(copy.Shape.size(), 17u);
    EXPECT_EQ(copy.Shape[3], &tick);
    EXPECT_EQ(copy.X[16], 16);
}

TEST(Shape, BuildersAppendToTheShapeUnderConstruction)
{
    std::unique_ptr<vcTShape> a, b;
    vcBeginShapeEx(a, 1, 2, 0.5, 3);
    for (int32_t i = 0; i < 17; ++i)
        vcShapeElementData(8, i, 2, 3, 4, 5, 6);
    vcEndShape();
    EXPECT_EQ(a->Count, 17);
    EXPECT_EQ(a->Code.size(), 32u);
    // The element passes six arguments after its code, so index 5 holds the last one, and the slot
    // after it reads 0.
    EXPECT_EQ(a->Arg[5][16], 6);
    EXPECT_EQ(a->Arg[6][16], 0);
    EXPECT_EQ(a->Scale, 3);
    // Beginning another shape redirects the builders: the next element goes to b, and a keeps its
    // 17.
    vcBeginShape(b);
    vcShapeElement(1, 0, 0, 1);
    EXPECT_EQ(a->Count, 17);
    EXPECT_EQ(b->Count, 1);
    b.reset();
    EXPECT_EQ(vcCurrentShape(), nullptr) << "a freed shape is no longer under construction";
    // There is no shape to append to here. The check is simply that the call returns without
    // touching the freed one.
    vcShapeElement(1, 0, 0, 1);
}

class CompositeTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        Open(96, 32);
        vcSetLineSmoothing(false);
        vcSetColor(0xFF000000u);
    }
    // The line pattern is global state, so the solid mask is put back before the base class tears
    // down.
    void TearDown() override
    {
        vcSetLinePatternIndex(0xFFFFFFFFu);
        TDrawingTest::TearDown();
    }
    void Use(const std::vector<double>& Segments)
    {
        vcTLinePattern p(Segments);
        vcSetLinePattern(p);
    }
    void Strip(const std::vector<std::pair<double, double>>& Points)
    {
        vcBegin(vcpmLineStrip);
        for (const auto& [x, y] : Points)
            vcVertex2(x, y);
        vcEnd();
    }
    // The vertices of the last nested primitive the pattern drew.
    static std::vector<std::pair<double, double>> Drawn()
    {
        // Reads the vertices still held in the immediate buffers after vcEnd, so it must be called
        // before the next strip is drawn. Dashes appear as pairs of vertices, start then end.
        const vcTImmediateBuffers& b = vcImmediateBuffers;
        std::vector<std::pair<double, double>> p;
        for (int32_t i = 0; i < b.DoublePositions.Count; ++i)
            p.emplace_back(b.DoublePositions.X[i], b.DoublePositions.Y[i]);
        return p;
    }
    // Drawn() equals Points within rounding.
    static ::testing::AssertionResult DrewNear(const std::vector<std::pair<double, double>>& Points)
    {
        const auto d = Drawn();
        if (d.size() != Points.size())
            return ::testing::AssertionFailure() << d.size() << " vertices, not " << Points.size();
        for (size_t i = 0; i < d.size(); ++i)
            if (std::fabs(d[i].first - Points[i].first) > 1e-9 || std::fabs(d[i].second - Points[i].second) > 1e-9)
                return ::testing::AssertionFailure() << "vertex " << i << " at " << d[i].first << ", " << d[i].second;
        return ::testing::AssertionSuccess();
    }
    static std::vector<std::pair<double, double>> Along(std::vector<double> X)
    {
        std::vector<std::pair<double, double>> p;
        for (double x : X)
            p.emplace_back(x, 0);
        return p;
    }
};

TEST_F(CompositeTest, ContinuousDashesRunOnAcrossVertices)
{
    Use({4, 2});
    Strip({{0, 0}, {20, 0}});
    // A repetition is 4 + 2 = 6 long, so dashes start at 0, 6, 12 and 18. The last would reach 22
    // and is cut at the end of the line, 20.
    EXPECT_EQ(Drawn(), Along({0, 4, 6, 10, 12, 16, 18, 20}));
    // A zero-length segment neither stops nor shifts the pattern.
    Strip({{0, 0}, {5, 0}, {5, 0}, {20, 0}});
    EXPECT_EQ(Drawn(), Along({0, 4, 6, 10, 12, 16, 18, 20}));
    // A corner inside a dash: the dash goes round it.
    Strip({{0, 0}, {3, 0}, {3, 3}});
    // The dash of 4 spends 3 on the first segment and 1 on the second. The corner is listed twice
    // because the dash is drawn as two separate lines. The gap of 2 then uses up the remaining
    // length.
    const std::vector<std::pair<double, double>> corner{{0, 0}, {3, 0}, {3, 0}, {3, 1}};
    EXPECT_EQ(Drawn(), corner);
}

TEST_F(CompositeTest, PerSegmentDashesStartAfreshOnHalfTheFirstDash)
{
    vcSetLineStyle(1);
    Use({4, 2});
    Strip({{0, 0}, {20, 0}});
    // The first dash is half of 4, so it ends at 2. The gap runs to 4, and whole dashes follow at
    // 4, 10 and 16, which makes the segment end on a dash as well.
    EXPECT_TRUE(DrewNear(Along({0, 2, 4, 8, 10, 14, 16, 20})));
    // A segment shorter than one repetition is drawn whole.
    Strip({{0, 0}, {5, 0}});
    EXPECT_EQ(Drawn(), Along({0, 5}));
    // TearDown does not reset the line style, so the test does it.
    vcSetLineStyle(0);
}

TEST_F(CompositeTest, ShapesLieToTheLeftOrMirroredWhenInverted)
{
    std::unique_ptr<vcTShape> tick;
    vcBeginShape(tick);
    vcShapeElement4(1, 0, 0, 0, 1);
    // A dash of 0 and a gap of 10 draw no line of their own, which leaves just the shape's
    // vertices in the buffers.
    vcTLinePattern p(std::vector<double>{0, 10});
    p.InsertShape(tick.get(), 5, 2, 0);
    vcSetLinePattern(p);
    Strip({{0, 0}, {10, 0}});
    // The tick runs from (0, 0) to (0, 1). Placed 5 along and 2 to the side, it becomes (5, 2) to
    // (5, 3). Inverting the pattern negates the side, not the distance along.
    const std::vector<std::pair<double, double>> left{{5, 2}, {5, 3}};
    EXPECT_EQ(Drawn(), left);
    vcSetLinePatternInvert(true);
    Strip({{0, 0}, {10, 0}});
    EXPECT_TRUE(DrewNear({{5, -2}, {5, -3}}));
    vcSetLinePatternInvert(false);
    EXPECT_TRUE(vcCurrentState.LinePattern.Composite) << "the pattern is restored";
}

TEST_F(CompositeTest, PatternsThatCannotAdvanceDrawSolid)
{
    const std::vector<std::pair<double, double>> solid{{0, 0}, {20, 0}};
    struct TCase {
        std::vector<double> Segments;
        double Scale;
        std::vector<int32_t> Styles;
    };
    // A walk that advances by the repetition would not finish these lines in reasonable time. The
    // third case alone would need 20 / 2e-7 = 100 million repetitions. The last has a total of 5,
    // but its first pair, 1 and -1, adds up to nothing, so it is run in the per-segment style
    // alone.
    const TCase cases[] = {
        {{4, -4}, 1, {0, 1}},      // a repetition of length 0
        {{4, 2}, 0, {0, 1}},       // a scale of 0
        {{1e-7, 1e-7}, 1, {0, 1}}, // dashes too fine to count
        {{1, -1, 5}, 1, {1}},      // per-segment pairs that never shorten the segment
    };
    for (const TCase& c : cases)
        for (int32_t style : c.Styles) {
            Use(c.Segments);
            vcSetLinePatternScale(c.Scale);
            vcSetLineStyle(style);
            Strip({{0, 0}, {20, 0}});
            EXPECT_EQ(Drawn(), solid) << c.Segments[0] << " style " << style;
        }
    vcSetLineStyle(0);
    vcSetLinePatternScale(1);
}

TEST_F(CompositeTest, ShapesWithoutARepeatArePlacedOnce)
{
    std::unique_ptr<vcTShape> tick;
    vcBeginShape(tick);
    vcShapeElement4(1, 0, 0, 0, 1);
    // An empty segment list has a repetition length of 0, so there is no distance after which the
    // shape could come round again. One tick results, although the strip has two segments.
    vcTLinePattern p(std::vector<double>{});
    p.InsertShape(tick.get(), 3, 0, 0);
    vcSetLinePattern(p);
    Strip({{0, 0}, {10, 0}, {20, 0}});
    const std::vector<std::pair<double, double>> once{{3, 0}, {3, 1}};
    EXPECT_EQ(Drawn(), once);
    // At scale 0 every shape collapses onto the start, still once.
    vcSetLinePatternScale(0);
    Strip({{0, 0}, {20, 0}});
    // Two vertices are one tick. Repeated placement would leave more.
    EXPECT_EQ(Drawn().size(), 2u);
    vcSetLinePatternScale(1);
}

TEST_F(CompositeTest, AnUnchangedSimpleMaskKeepsTheStippleTables)
{
    vcSetLinePatternIndex(0xFF00FF00u);
    // 77 is planted as a marker that a rebuild of the table would overwrite. It survives setting
    // the same mask and is replaced by 256 when the mask differs.
    vcRasterFrame.PatternWeights[0][0] = 77;
    vcSetLinePattern(vcTLinePattern(0xFF00FF00u));
    EXPECT_EQ(vcRasterFrame.PatternWeights[0][0], 77);
    vcSetLinePattern(vcTLinePattern(0xF0F0F0F0u));
    EXPECT_EQ(vcRasterFrame.PatternWeights[0][0], 256);
}

}  // namespace
}  // namespace polyra
