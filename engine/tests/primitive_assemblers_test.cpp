#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

// The assemblers through vcBegin / vcEnd, lines unsmoothed so that each line
// is easy to find: horizontal lines on their own rows.
class AssemblerTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        TDrawingTest::SetUp();
        vcSetLineSmoothing(false);
        vcSetSurfaceShaderOp(1);
        vcSetColor(0xFFFFFFFFu);
    }
    void Draw(int32_t Kind, const std::vector<std::pair<double, double>>& Points, int32_t Format = vcvfVertex2d,
              const std::vector<uint32_t>& Colors = {})
    {
        vcBeginFormat(Kind, Format);
        for (uint32_t c : Colors)
            vcSetColor(c);
        for (const auto& p : Points)
            vcVertex2(p.first, p.second);
        vcEnd();
    }
    bool Row(int32_t Y) const { return Pixel(20, Y) != 0; }
};

TEST_F(AssemblerTest, FiveVerticesAsLinesDrawTwoLines)
{
    Draw(vcpmLines, {{5, 5}, {40, 5}, {5, 10}, {40, 10}, {5, 15}});
    EXPECT_TRUE(Row(5));
    EXPECT_TRUE(Row(10));
    EXPECT_EQ(CountOther(0), 2 * 36);
}

TEST_F(AssemblerTest, StripsAndLoopsShareVertices)
{
    Draw(vcpmLineStrip, {{5, 5}});
    EXPECT_EQ(CountOther(0), 0);  // a strip of one vertex draws nothing
    Draw(vcpmLineLoop, {{5, 5}});
    EXPECT_EQ(CountOther(0), 0);  // one zero-length line
    Draw(vcpmLineLoop, {{5, 5}, {40, 5}, {40, 30}});
    EXPECT_NE(Pixel(20, 5), 0u);
    EXPECT_NE(Pixel(40, 20), 0u);
    EXPECT_NE(Pixel(22, 17), 0u);  // the third line back to the first vertex
    Surface->Fill(0, 1);
    Draw(vcpmLineStrip, {{5, 5}, {40, 5}, {40, 30}});
    EXPECT_EQ(Pixel(22, 17), 0u);
}

TEST_F(AssemblerTest, OneColourPerPrimitiveInOrder)
{
    Draw(vcpmLines, {{5, 5}, {40, 5}, {5, 10}, {40, 10}, {5, 15}, {40, 15}}, vcvfVertex2d | vcvfColor,
         {0xFF0000FFu, 0xFF00FF00u});
    EXPECT_EQ(Pixel(20, 5) & 0x00FFFFFFu, 0x0000FDu);
    EXPECT_EQ(Pixel(20, 10) & 0x00FFFFFFu, 0x00FD00u);
    // Primitives past the colours set take the current colour.
    EXPECT_EQ(Pixel(20, 15) & 0x00FFFFFFu, 0x00FD00u);
    // Without the colour flag every primitive takes the colour at vcEnd.
    Surface->Fill(0, 1);
    Draw(vcpmTriangles, {{2, 2}, {30, 2}, {2, 20}, {40, 20}, {60, 20}, {60, 40}}, vcvfVertex2d,
         {0xFF0000FFu, 0xFFFF0000u});
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(58, 25), 0xFFFF0000u);
    Surface->Fill(0, 1);
    Draw(vcpmTriangles, {{2, 2}, {30, 2}, {2, 20}, {40, 20}, {60, 20}, {60, 40}}, vcvfVertex2d | vcvfColor,
         {0xFF0000FFu, 0xFFFF0000u});
    EXPECT_EQ(Pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(58, 25), 0xFFFF0000u);
}

TEST_F(AssemblerTest, IndexedFetchesSkipPrimitivesWithIndicesOutsideTheirArray)
{
    // Positions already in 28.4 with their outcodes, read through 16-bit
    // indices; the second triangle names vertex 7 of 4.
    const vcTVector2i positions[4] = {{{{32, 32}}}, {{{480, 32}}}, {{{32, 480}}}, {{{480, 480}}}};
    const uint8_t outcodes[5] = {0, 0, 0, 0, 0};
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 7};
    vcSWLoadTargetRegisters();
    vcTAssemblerRegisters& a = vcSWAssembler;
    a = vcTAssemblerRegisters{};
    a.Count = 6;
    a.PositionFetch = vcTFetch::Indexed16;
    a.PositionSource = reinterpret_cast<const uint8_t*>(indices);
    a.PositionStep = 2;
    a.Outcodes = outcodes;
    a.OutcodeStep = 0;
    a.PositionArray = positions;
    a.PositionLimit = 4;
    a.ColorSource = reinterpret_cast<const uint8_t*>(&vcCurrentState.Color);
    vcSWDrawTriangles();
    EXPECT_TRUE(a.BadIndex);
    EXPECT_EQ(Pixel(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(28, 28), 0u);
}

}  // namespace
}  // namespace polyra
