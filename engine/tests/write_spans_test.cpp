// The columns the writers note per row while a recording is on must hold
// every pixel they change: a caller puts back only those columns, and a
// pixel missed there stays on the screen as a ghost.
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/thick_line.h"
#include "engine/viewport.h"
#include "engine/write_spans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace polyra {
namespace {

using testing::SurfacePixels;
using testing::TDrawingTest;

class WriteSpans : public TDrawingTest {
protected:
    void SetUp() override
    {
        Open(160, 120);
        vcSetColor(0xFFFFFFFFu);
    }
    // Draws with a recording on; the first pixel changed outside its row's
    // span, as "x, y", or empty when every change lies inside.
    std::string Missed(const std::function<void()>& Draw)
    {
        const std::vector<uint32_t> before = SurfacePixels(*Surface);
        EXPECT_TRUE(vcBeginWriteSpans());
        Draw();
        vcEndWriteSpans();
        const std::vector<uint32_t> after = SurfacePixels(*Surface);
        const vcTWriteSpans& s = vcWriteSpans;
        for (int32_t y = 0; y < Surface->Height; ++y)
            for (int32_t x = 0; x < Surface->Width; ++x) {
                const size_t i = size_t(y) * size_t(Surface->Width) + size_t(x);
                if (before[i] != after[i] && (x < s.First[size_t(y)] || x > s.Last[size_t(y)]))
                    return std::to_string(x) + ", " + std::to_string(y);
            }
        return {};
    }
    // The number of pixels inside the spans of all rows.
    static int64_t Noted()
    {
        int64_t n = 0;
        for (size_t y = 0; y < vcWriteSpans.First.size(); ++y)
            n += std::max<int64_t>(0, int64_t(vcWriteSpans.Last[y]) - vcWriteSpans.First[y] + 1);
        return n;
    }
};

TEST_F(WriteSpans, LinesOfEverySlopeWidthAndFilterChangeNothingOutsideTheirSpans)
{
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> at(-30, 190), length(0.2, 80);
    for (int32_t kind = 0; kind < 5; ++kind) {
        vcSetLineSmoothing(kind > 0);
        if (kind > 0 && kind < 4)
            vcSetLineFilter(kind - 1);
        vcSetLineStippling(kind == 4);
        if (kind == 4)
            vcSetLinePatternIndex(0xF0F0F0F0u);
        for (int32_t i = 0; i < 200; ++i) {
            Surface->Fill(0, 1);
            const double x = at(random), y = at(random) * 0.7, a = i * 0.0314159 * 2, l = length(random);
            const std::string missed = Missed([&] {
                vcBegin(i % 2 ? vcpmLineStrip : vcpmLines);
                vcVertex2(x, y);
                vcVertex2(x + l * std::cos(a), y + l * std::sin(a));
                vcVertex2(x + l * std::cos(a) - 7, y + l * std::sin(a) + 3);
                vcVertex2(x - 5, y + 0.5);
                vcEnd();
            });
            EXPECT_EQ(missed, "") << "kind " << kind << ", line " << i;
        }
    }
}

TEST_F(WriteSpans, TrianglesQuadsPolygonsThickLinesPointsAndTextChangeNothingOutsideTheirSpans)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-20, 180);
    const auto point = [&] { return vcTVector2{{{at(random), at(random) * 0.7}}}; };
    for (int32_t i = 0; i < 60; ++i) {
        const vcTVector2 p[5] = {point(), point(), point(), point(), point()};
        const int32_t kinds[3] = {vcpmTriangles, vcpmQuads, vcpmPolygonFilled};
        for (int32_t k = 0; k < 3; ++k) {
            Surface->Fill(0, 1);
            EXPECT_EQ(Missed([&] {
                vcBegin(kinds[k]);
                for (int32_t j = 0; j < (k == 0 ? 3 : k == 1 ? 4 : 5); ++j)
                    vcVertex2(p[j].X, p[j].Y);
                vcEnd();
            }), "") << "kind " << kinds[k] << ", polygon " << i;
        }
        Surface->Fill(0, 1);
        EXPECT_EQ(Missed([&] {
            TListOfVector2 points;
            for (const vcTVector2& v : p)
                points.Add(v.X, v.Y);
            DrawThickPolyline(1 + i % 9, i % 2 == 0, jsRound, csSquare, points, false);
        }), "") << "thick line " << i;
        Surface->Fill(0, 1);
        vcSetPointSize(1 + i % 12);
        EXPECT_EQ(Missed([&] {
            vcBegin(vcpmPoints);
            for (const vcTVector2& v : p)
                vcVertex2(v.X, v.Y);
            vcEnd();
        }), "") << "points " << i;
    }
    vcSetTextFont("DejaVu Sans");
    for (int32_t i = 0; i < 6; ++i) {
        Surface->Fill(0, 1);
        EXPECT_EQ(Missed([&] { vcTextOut(-10 + 30 * i, 20 + 17 * i, "Οδός W12"); }), "") << "text " << i;
    }
}

TEST_F(WriteSpans, SpansStayInsideTheScissorAndOnTheSurfaceRecorded)
{
    vcSetScissor(40, 30, 99, 79);
    Surface->Fill(0, 1);
    EXPECT_EQ(Missed([] {
        vcLine(0, 0, 159, 119);
        vcBegin(vcpmTriangles);
        vcVertex2(-50, 10);
        vcVertex2(200, 60);
        vcVertex2(10, 300);
        vcEnd();
    }), "");
    for (size_t y = 0; y < vcWriteSpans.First.size(); ++y) {
        if (vcWriteSpans.First[y] > vcWriteSpans.Last[y])
            continue;
        EXPECT_TRUE(y >= 30 && y <= 79) << y;
        EXPECT_GE(vcWriteSpans.First[y], 40) << y;
        EXPECT_LE(vcWriteSpans.Last[y], 99) << y;
    }
    // Nothing is noted after the end, nor drawn on another surface.
    vcSetScissor(0, 0, 159, 119);
    ASSERT_TRUE(vcBeginWriteSpans());
    std::unique_ptr<vcTSurface> other;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(other, 32, 32, viewport);
    vcSetViewport(viewport);
    vcSetTransformation(false);
    vcLine(1, 1, 30, 30);
    other->Fill(0xFF00FF00u, 1);
    vcSetViewport(Viewport);
    vcFreeSurface(other);
    EXPECT_EQ(Noted(), 0);
    vcEndWriteSpans();
    vcLine(1, 1, 150, 110);
    EXPECT_EQ(Noted(), 0);
}

// Lines and polygons crossing the edge of a scissor cut at a larger one come
// out inside it as under the larger one, through the state restores of the
// drawing, and nothing is written outside it.
TEST_F(WriteSpans, AScissorCutAtTheWholeSurfaceDrawsInsideAsTheWholeSurfaceDoes)
{
    const auto draw = [] {
        vcSetLineSmoothing(true);
        vcLine(5.3, 5.7, 150.2, 100.9);
        // A restore of the scissor in between, as drawing code does.
        vcPushState(vcsmScissor);
        vcSetScissor(10, 10, 20, 20);
        vcPopState();
        vcLine(20.5, 90.25, 140.75, 35.5);
        vcBegin(vcpmTriangles);
        vcVertex2(30.3, 20.6);
        vcVertex2(120.8, 50.1);
        vcVertex2(60.4, 110.7);
        vcEnd();
    };
    Surface->Fill(0, 1);
    draw();
    const std::vector<uint32_t> whole = SurfacePixels(*Surface);
    const auto compare = [&](bool Cut) {
        Surface->Fill(0, 1);
        vcPushState(vcsmScissor);
        if (Cut)
            vcSetScissorCut(40, 30, 99, 79, 0, 0, 159, 119);
        else
            vcSetScissor(40, 30, 99, 79);
        draw();
        if (Cut)
            vcEndScissorCut();
        vcPopState();
        const std::vector<uint32_t> part = SurfacePixels(*Surface);
        int32_t inside = 0, outside = 0;
        for (int32_t y = 0; y < 120; ++y)
            for (int32_t x = 0; x < 160; ++x) {
                const size_t i = size_t(y) * 160 + size_t(x);
                if (x >= 40 && x <= 99 && y >= 30 && y <= 79)
                    inside += part[i] != whole[i];
                else
                    outside += part[i] != 0;
            }
        return std::pair{inside, outside};
    };
    EXPECT_EQ(compare(true), std::make_pair(0, 0));
    // Cut at the scissor itself, the lines stop short of its edges.
    EXPECT_GT(compare(false).first, 0);
    // The cut ended, lines are cut at the scissor again.
    vcSetScissor(40, 30, 99, 79);
    EXPECT_EQ(vcRasterFrame.LineClipRect.Left, 16 * 40 + 32);
}

}  // namespace
}  // namespace polyra
