#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_bands.h"
#include "engine/raster_frame.h"
#include "engine/vertex_attribute.h"
#include "engine/vertex_stream.h"
#include "engine/viewport.h"
#include "platform/work_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;
namespace wp = vialtro::platform;

constexpr int32_t Width = 480, Height = 360;

// Batches big enough to be drawn in bands, of every kind the bands take and
// of those they leave to the calling thread, crossing the band edges.
struct TScene {
    std::vector<double> X, Y;      // vertices of the immediate batches
    std::vector<uint32_t> Colors;  // a colour per vertex, alpha 0x40 to 0xD0
    std::vector<float> StreamXY;   // stream positions
    std::vector<uint32_t> Indices, PrimitiveColorIndices, Palette;
    static constexpr int32_t GridColumns = 112, GridRows = 84;
    std::vector<float> GridXY;
    std::vector<uint16_t> GridIndices;
    std::vector<uint8_t> GridColorIndices, GridLineColorIndices;

    TScene()
    {
        std::mt19937 random(20261219);
        std::uniform_real_distribution<double> x(-40, Width + 40), y(-40, Height + 40);
        std::uniform_int_distribution<uint32_t> rgb(0, 0xFFFFFF), alpha(0x40, 0xD0);
        for (int32_t i = 0; i < 12000; ++i) {
            X.push_back(x(random));
            Y.push_back(y(random));
            Colors.push_back(alpha(random) << 24 | rgb(random));
        }
        for (int32_t i = 0; i < 3000; ++i) {
            StreamXY.push_back(float(x(random)));
            StreamXY.push_back(float(y(random)));
        }
        // Small triangles around random centres, as a terrain's faces are.
        for (int32_t i = 0; i < 4000; ++i) {
            const uint32_t a = random() % 3000;
            Indices.push_back(a);
            Indices.push_back((a + 1 + random() % 7) % 3000);
            Indices.push_back((a + 1 + random() % 11) % 3000);
        }
        // Enough for the same indices taken as lines.
        for (int32_t i = 0; i < 6000; ++i)
            PrimitiveColorIndices.push_back(random() % 64);
        for (int32_t i = 0; i < 64; ++i)
            Palette.push_back(0x80000000u | rgb(random));
        // A grid over the surface and past it, in the order of its rows, as a
        // terrain's vertices and triangles are: a band meets its primitives in
        // runs.
        std::uniform_real_distribution<double> jitter(-1.5, 1.5);
        for (int32_t j = 0; j < GridRows; ++j)
            for (int32_t i = 0; i < GridColumns; ++i) {
                GridXY.push_back(float(-12 + 4.5 * i + jitter(random)));
                GridXY.push_back(float(-9 + 4.6 * j + jitter(random)));
            }
        for (int32_t j = 0; j + 1 < GridRows; ++j)
            for (int32_t i = 0; i + 1 < GridColumns; ++i) {
                const uint16_t a = uint16_t(j * GridColumns + i), b = uint16_t(a + 1), c = uint16_t(a + GridColumns),
                               d = uint16_t(c + 1);
                GridIndices.insert(GridIndices.end(), {a, c, d, a, d, b});
                GridColorIndices.push_back(uint8_t(random() % 64));
                GridColorIndices.push_back(uint8_t(random() % 64));
            }
        for (size_t k = 0; k + 1 < GridIndices.size(); ++k)
            GridLineColorIndices.push_back(uint8_t(random() % 64));
    }

    // The grid's vertices in Kind, each with a colour of its own (a
    // primitive takes the colour of its number).
    void Grid(int32_t Kind) const
    {
        vcBeginFormat(Kind, vcvfVertex2d | vcvfColor);
        for (size_t i = 0; i < GridXY.size() / 2; ++i) {
            vcSetColor(Colors[i % Colors.size()]);
            vcAddVertex2(GridXY[2 * i], GridXY[2 * i + 1]);
        }
        vcEnd();
    }

    // The batch of Count immediate vertices from First in Kind, with their
    // colours or in the current one.
    void Immediate(int32_t Kind, int32_t First, int32_t Count, bool Colored) const
    {
        vcBeginFormat(Kind, vcvfVertex2d | (Colored ? vcvfColor : 0));
        for (int32_t i = First; i < First + Count; ++i) {
            if (Colored)
                vcSetColor(Colors[size_t(i)]);
            vcAddVertex2(X[size_t(i)], Y[size_t(i)]);
        }
        vcEnd();
    }
};

// What a batch leaves in the registers besides its pixels.
struct TLeft {
    bool BadIndex;
    uint32_t PrimitiveColor;
    bool operator==(const TLeft&) const = default;
};

class BandedDrawingTest : public TDrawingTest {
protected:
    void SetUp() override { Open(Width, Height, 0xFF202020u); }
    void TearDown() override
    {
        wp::SetWorkThreadLimit(0);
        TDrawingTest::TearDown();
    }

    static TLeft Left() { return {vcSWAssembler.BadIndex, vcRasterFrame.PrimitiveColor}; }

    // Draws the scene with Threads threads; the pixels, and what each batch
    // left, in Left.
    std::vector<uint32_t> Draw(std::size_t Threads, std::vector<TLeft>& Lefts)
    {
        wp::SetWorkThreadLimit(Threads);
        Surface->Fill(0xFF202020u, 1);
        Lefts.clear();
        const TScene& s = Scene;
        vcSetLineSmoothing(true);

        // Blended triangles, each in its own colour, some past the surface.
        s.Immediate(vcpmTriangles, 0, 9000, true);
        Lefts.push_back(Left());
        // Wide filtered lines in one colour, long ones across many bands.
        vcSetLineFilter(2);
        vcSetColor(0xA0F0E040u);
        s.Immediate(vcpmLines, 0, 10000, false);
        Lefts.push_back(Left());
        // A strip and a loop through the same points, three pixels wide.
        vcSetLineFilter(1);
        s.Immediate(vcpmLineStrip, 1000, 9000, true);
        Lefts.push_back(Left());
        s.Immediate(vcpmLineLoop, 2000, 8500, true);
        Lefts.push_back(Left());
        // Stippled lines carry their pattern from line to line across bands.
        vcSetLineStippling(true);
        vcSetLinePatternIndex(0xFF00F0F0u);
        vcSetLinePatternOffset(0);
        s.Immediate(vcpmLineStrip, 0, 9000, true);
        Lefts.push_back(Left());
        vcSetLineStippling(false);
        vcSetLinePatternIndex(0xFFFFFFFFu);
        // Big points, half of them cut at the surface's edges.
        vcSetPointSize(7);
        s.Immediate(vcpmPoints, 3000, 9000, true);
        Lefts.push_back(Left());
        vcSetPointSize(1);
        // Everything again inside a clip rectangle that cuts bands.
        vcSetScissor(37, 53, 401, 298);
        s.Immediate(vcpmQuads, 0, 12000, true);
        Lefts.push_back(Left());
        vcSetLineFilter(2);
        s.Immediate(vcpmLines, 2000, 10000, true);
        Lefts.push_back(Left());
        vcSetLineSmoothing(false);
        s.Immediate(vcpmLineStrip, 0, 12000, true);
        Lefts.push_back(Left());
        vcSetScissor(0, 0, Width - 1, Height - 1);

        // An indexed stream, the colours per primitive through indices; and
        // the same stream with one index beyond its positions.
        vcTVertexAttribute positions(vcvfVertex2f, s.StreamXY.data(), int32_t(s.StreamXY.size() / 2));
        vcTVertexAttribute palette(vcvfColor, s.Palette.data(), 0, 4, int32_t(s.Palette.size()));
        vcTVertexStream stream;
        stream.SetPerVertex(2, s.Indices.data(), 0, 4, &positions);
        stream.SetPerPrimitive(2, s.PrimitiveColorIndices.data(), 0, 4, &palette);
        stream.Draw(vcpmTriangles, 0, int32_t(s.Indices.size()));
        Lefts.push_back(Left());
        stream.Draw(vcpmLines, 0, int32_t(s.Indices.size()));
        Lefts.push_back(Left());
        testing::TDebugCapture capture;
        std::vector<uint32_t> damaged = s.Indices;
        damaged[5000] = 3000;
        std::vector<uint32_t> damagedColors = s.PrimitiveColorIndices;
        damagedColors[3999] = 64;
        stream.SetPerVertex(2, damaged.data(), 0, 4, &positions);
        stream.SetPerPrimitive(2, damagedColors.data(), 0, 4, &palette);
        stream.Draw(vcpmTriangles, 0, int32_t(damaged.size()));
        Lefts.push_back(Left());
        vcSWAssembler.BadIndex = false;

        // The grid: its triangles, lines along it and its points, the
        // triangles also through 16-bit indices with 8-bit colour indices,
        // inside a clip rectangle and out of it.
        vcSetLineSmoothing(true);
        vcSetLineFilter(2);
        vcSetPointSize(4);
        for (bool clipped : {false, true}) {
            if (clipped)
                vcSetScissor(23, 71, 455, 260);
            s.Grid(vcpmTriangles);
            Lefts.push_back(Left());
            s.Grid(vcpmLineStrip);
            Lefts.push_back(Left());
            s.Grid(vcpmLines);
            Lefts.push_back(Left());
            s.Grid(vcpmPoints);
            Lefts.push_back(Left());
            vcTVertexAttribute grid(vcvfVertex2f, s.GridXY.data(), int32_t(s.GridXY.size() / 2));
            vcTVertexStream gridStream;
            gridStream.SetPerVertex(1, s.GridIndices.data(), 0, 2, &grid);
            gridStream.SetPerPrimitive(0, s.GridColorIndices.data(), 0, 1, &palette);
            gridStream.Draw(vcpmTriangles, 0, int32_t(s.GridIndices.size()));
            Lefts.push_back(Left());
            gridStream.SetPerPrimitive(0, s.GridLineColorIndices.data(), 0, 1, &palette);
            gridStream.Draw(vcpmLineStrip, 0, int32_t(s.GridIndices.size()));
            Lefts.push_back(Left());
        }
        vcSetScissor(0, 0, Width - 1, Height - 1);
        vcSetPointSize(1);
        // Long strips across the surface over a few rows and over a few
        // bands' worth of rows, as a road's ground profile is drawn: fewer
        // bands than threads, or none.
        for (double amplitude : {6.0, 40.0}) {
            vcSetLineFilter(1);
            vcBeginFormat(vcpmLineStrip, vcvfVertex2d | vcvfColor);
            for (int32_t i = 0; i < 10000; ++i) {
                vcSetColor(s.Colors[size_t(i)]);
                vcAddVertex2(-5 + i * (Width + 10) / 9999.0, 180 + amplitude * std::sin(i / 37.0));
            }
            vcEnd();
            Lefts.push_back(Left());
        }
        return testing::SurfacePixels(*Surface);
    }

    TScene Scene;
};

TEST_F(BandedDrawingTest, AnyNumberOfThreadsDrawsTheSamePixels)
{
    std::vector<TLeft> alone, shared;
    const std::vector<uint32_t> one = Draw(1, alone);
    int32_t drawn = 0;
    for (uint32_t p : one)
        drawn += p != 0xFF202020u;
    ASSERT_GT(drawn, Width * Height / 2) << "the scene should cover most of the surface";
    EXPECT_TRUE(alone[11].BadIndex) << "the damaged stream should report its index";
    for (std::size_t threads : {2u, 3u, 8u}) {
        const std::vector<uint32_t> many = Draw(threads, shared);
        int32_t differ = 0, first = -1;
        for (size_t i = 0; i < one.size(); ++i)
            if (one[i] != many[i]) {
                if (first < 0)
                    first = int32_t(i);
                ++differ;
            }
        EXPECT_EQ(differ, 0) << threads << " threads, first at (" << first % Width << ", " << first / Width << ")";
        EXPECT_EQ(shared, alone) << threads << " threads left other registers";
    }
}

}  // namespace
}  // namespace polyra
