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
