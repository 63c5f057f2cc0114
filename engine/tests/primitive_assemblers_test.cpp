#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/line_rasterizer.h"
#include "engine/points.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_frame.h"
#include "engine/triangle_filling.h"

#include <gtest/gtest.h>

#include <random>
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

// The assemblers read a primitive's positions and colour only when it is
// drawn. Random batches of points, lines and triangles, indexed, some wholly
// or partly outside the surface, some with a position or colour index out
// of its array, must give the pixels, the bad index flag and the primitive
// colour left behind of drawing the primitives one by one by hand.
TEST_F(AssemblerTest, PrimitivesOutsideLeaveWhatDrawingEachInTurnLeaves)
{
    vcSetLineSmoothing(true);
    vcSetSurfaceShaderOp(9);
    std::mt19937 random(40);
    constexpr int32_t Vertices = 40, Colors = 12;
    for (int round = 0; round < 300; ++round) {
        std::vector<vcTVector2i> positions(Vertices);
        std::vector<uint8_t> outcodes(Vertices + 1);
        for (int32_t i = 0; i < Vertices; ++i) {
            // Inside well clear of the edges, or far outside on some side.
            auto coordinate = [&](int32_t Extent) {
                switch (random() % 4) {
                case 0: return -400 - int32_t(random() % 800);
                case 1: return Extent * 16 + 400 + int32_t(random() % 800);
                default: return 48 + int32_t(random() % uint32_t(Extent * 16 - 96));
                }
            };
            positions[size_t(i)] = {{{coordinate(64), coordinate(48)}}};
            const vcTVector2i& p = positions[size_t(i)];
            outcodes[size_t(i)] = uint8_t((p.X > 64 * 16 - 1 ? 1 : 0) | (p.X < 0 ? 2 : 0) |
                                          (p.Y > 48 * 16 - 1 ? 4 : 0) | (p.Y < 0 ? 8 : 0));
        }
        std::vector<uint32_t> colors(Colors);
        for (uint32_t& c : colors)
            c = uint32_t(random()) | 0x80000000u;
        const int kind = round % 3, n = kind == 0 ? 1 : (kind == 1 ? 2 : 3);
        const int32_t primitives = 1 + int32_t(random() % 12);
        std::vector<uint16_t> indices(static_cast<size_t>(primitives * n));
        std::vector<uint16_t> colorIndices(static_cast<size_t>(primitives));
        for (uint16_t& i : indices)
            i = uint16_t(random() % 50 == 0 ? Vertices + 3 : random() % Vertices);
        for (uint16_t& i : colorIndices)
            i = uint16_t(random() % 10 == 0 ? Colors + 1 : random() % Colors);

        Surface->Fill(0xFF203040u, 1);
        vcSWLoadTargetRegisters();
        vcTAssemblerRegisters& a = vcSWAssembler;
        a = vcTAssemblerRegisters{};
        a.Count = primitives * n;
        a.PositionFetch = vcTFetch::Indexed16;
        a.PositionSource = reinterpret_cast<const uint8_t*>(indices.data());
        a.PositionStep = 2;
        a.Outcodes = outcodes.data();
        a.OutcodeStep = 0;
        a.PositionArray = positions.data();
        a.PositionLimit = Vertices;
        a.ColorFetch = vcTFetch::Indexed16;
        a.ColorSource = reinterpret_cast<const uint8_t*>(colorIndices.data());
        a.ColorStep = 2;
        a.ColorArray = reinterpret_cast<const uint8_t*>(colors.data());
        a.ColorLimit = Colors;
        vcRasterFrame.PrimitiveColor = 0x12345678u;
        (kind == 0 ? vcSWDrawPoints : (kind == 1 ? vcSWDrawLines : vcSWDrawTriangles))();
        const std::vector<uint32_t> assembled = testing::SurfacePixels(*Surface);
        const bool assembledBad = a.BadIndex;
        const uint32_t assembledColor = vcRasterFrame.PrimitiveColor;

        Surface->Fill(0xFF203040u, 1);
        vcSWLoadTargetRegisters();
        bool bad = false;
        uint32_t last = 0x12345678u;
        for (int32_t k = 0; k < primitives; ++k) {
            const uint16_t ci = colorIndices[size_t(k)];
            const bool colorGood = ci < Colors;
            if (colorGood)
                last = colors[ci];
            bool good = colorGood;
            uint8_t all = 0x0F, any = 0;
            vcTVector2i p[3];
            for (int i = 0; i < n; ++i) {
                const uint16_t v = indices[size_t(k * n + i)];
                if (v >= Vertices) {
                    good = false;
                    continue;
                }
                p[i] = positions[v];
                all &= outcodes[v];
                any |= outcodes[v];
            }
            bad |= !good;
            if (!good || all != 0 || (kind == 0 && any != 0))
                continue;
            vcRasterFrame.PrimitiveColor = colors[ci];
            if (kind == 0)
                vcSWPlotPoint2(p[0]);
            else if (kind == 1)
                (any ? vcSWRasterLine2Clipped : vcSWRasterLine2)(p[0], p[1]);
            else
                (any ? vcSWFillTriangleFlatClipped : vcSWFillTriangleFlat)(p[0], p[1], p[2]);
        }
        ASSERT_EQ(assembled, testing::SurfacePixels(*Surface)) << "round " << round;
        ASSERT_EQ(assembledBad, bad) << "round " << round;
        ASSERT_EQ(assembledColor, last) << "round " << round;
    }
}

}  // namespace
}  // namespace polyra
