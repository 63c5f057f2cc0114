// Filled polygons: the scan conversion's pixel rule, even-odd contours,
// clipping, the gradient and textured fills, complex polygons and the hatch
// path of the filler.
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/polygon_fill.h"
#include "engine/polygon_gradient.h"
#include "engine/polygon_pattern.h"
#include "engine/raster_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

constexpr uint32_t Ink = 0xFF102030u;

class FillTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        TDrawingTest::SetUp();
        vcSetSurfaceShaderOp(1);
        vcSetColor(Ink);
    }
    void TearDown() override
    {
        vcSetPolygonGradient(nullptr);
        vcSetPolygonPattern(nullptr);
        TDrawingTest::TearDown();
    }
    void Polygon(const std::vector<vcTVector2>& P, int32_t Format = vcvfVertex2d)
    {
        vcBeginFormat(vcpmPolygonFilled, Format);
        for (const vcTVector2& p : P)
            vcVertex2(p.X, p.Y);
        vcEnd();
    }
    static std::vector<vcTVector2> Rectangle(double X1, double Y1, double X2, double Y2)
    {
        return {{{{X1, Y1}}}, {{{X2, Y1}}}, {{{X2, Y2}}}, {{{X1, Y2}}}};
    }
    // The rows that hold anything at column X.
    std::vector<int32_t> InkedRows(int32_t X) const
    {
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < Surface->Height; ++y)
            if (Pixel(X, y) != 0)
                rows.push_back(y);
        return rows;
    }
    // The pixels of the rectangle (inclusive) that hold Value.
    int32_t CountIn(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Value) const
    {
        int32_t n = 0;
        for (int32_t y = Y1; y <= Y2; ++y)
            for (int32_t x = X1; x <= X2; ++x)
                n += Pixel(x, y) == Value;
        return n;
    }
};

TEST_F(FillTest, PixelsWhoseIntegerPositionLiesInsideAreFilled)
{
    Polygon(Rectangle(0, 0, 4, 4));
    EXPECT_EQ(CountOther(0), 16);
    EXPECT_EQ(CountIn(0, 0, 3, 3, Ink), 16);

    Surface->Fill(0, 1);
    Polygon(Rectangle(10.5, 10.5, 12.5, 12.5));
    EXPECT_EQ(CountOther(0), 4);
    EXPECT_EQ(CountIn(11, 11, 12, 12, Ink), 4);

    Surface->Fill(0, 1);
    Polygon({{{{5, 5}}}, {{{20, 5}}}, {{{30, 5}}}});
    EXPECT_EQ(CountOther(0), 0) << "a polygon of one row position fills nothing";
}

TEST_F(FillTest, EvenOddLeavesTheCentreOfAStarEmpty)
{
    std::vector<vcTVector2> star;
    for (int32_t k = 0; k < 5; ++k) {
        double a = std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        star.push_back({{{32 + 20 * std::cos(a), 24 - 20 * std::sin(a)}}});
    }
    Polygon(star);
    EXPECT_EQ(Pixel(32, 24), 0u);
    EXPECT_EQ(Pixel(32, 8), Ink);
}

TEST_F(FillTest, ClippingToTheScissorAndToNothing)
{
    vcSetScissor(10, 10, 19, 19);
    Polygon(Rectangle(-100, -100, 100, 100));
    EXPECT_EQ(CountOther(0), 100);
    EXPECT_TRUE(UntouchedOutside(10, 10, 19, 19, 0));
    Surface->Fill(0, 1);
    Polygon(Rectangle(30, 30, 40, 40));
    EXPECT_EQ(CountOther(0), 0);
}

TEST_F(FillTest, ComplexPolygonsFillRingsAndDrawNothingWhileCollecting)
{
    vcBeginComplexPolygon();
    Polygon(Rectangle(4, 4, 24, 24));
    Polygon(Rectangle(10, 10, 18, 18));
    EXPECT_EQ(CountOther(0), 0) << "collecting draws nothing";
    vcEndComplexPolygon();
    EXPECT_EQ(CountOther(0), 20 * 20 - 8 * 8);
    EXPECT_EQ(Pixel(14, 14), 0u);
    EXPECT_EQ(Pixel(5, 5), Ink);

    // Contours clipped away leave a store too small to fill.
    Surface->Fill(0, 1);
    vcBeginComplexPolygon();
    Polygon(Rectangle(200, 200, 300, 300));
    vcEndComplexPolygon();
    EXPECT_EQ(CountOther(0), 0);
    EXPECT_FALSE(vcSWCollectingContours());
}

TEST_F(FillTest, NearHorizontalEdgesStepExactlyAcrossWideSurfaces)
{
    // An edge 4100 pixels long over 1/8 of a pixel: its row step does not
    // fit 32 bits.
    Open(4100, 4);
    vcSetSurfaceShaderOp(1);
    vcSetColor(Ink);
    Polygon({{{{0, 0.9375}}}, {{{4100, 1.0625}}}, {{{0, 1.0625}}}});
    EXPECT_EQ(CountIn(0, 1, 4099, 1, Ink), 2050);
    EXPECT_EQ(CountOther(0), 2050);
}

TEST_F(FillTest, LargePolygonsFillAsTheirTriangles)
{
    // A convex polygon of many vertices fills the same pixels as its fan.
    std::vector<vcTVector2> ring;
    for (int32_t k = 0; k < 2000; ++k) {
        double a = 2 * std::numbers::pi * k / 2000;
        ring.push_back({{{32.3 + 21.7 * std::cos(a), 23.9 + 19.1 * std::sin(a)}}});
    }
    Polygon(ring);
    const std::vector<uint32_t> filled = testing::SurfacePixels(*Surface);
    int32_t inside = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const double dx = (x - 32.3) / 21.7, dy = (y - 23.9) / 19.1;
            const double r = dx * dx + dy * dy;
            if (r < 0.99) {
                EXPECT_EQ(Pixel(x, y), Ink) << x << "," << y;
            }
            if (r > 1.01) {
                EXPECT_EQ(Pixel(x, y), 0u) << x << "," << y;
            }
            inside += Pixel(x, y) == Ink;
        }
    EXPECT_NEAR(inside, std::numbers::pi * 21.7 * 19.1, 40);
}

TEST_F(FillTest, LinearGradientsSpanTheirAxis)
{
    vcTPolygonGradientLinear g;
    g.Points = {vcTVector2{{{0, 0}}}, vcTVector2{{{10, 0}}}};
    g.ColorScale.Add(0, vcColor4(0, 0, 0, 1));
    g.ColorScale.Add(1, vcColor4(1, 1, 1, 1));
    vcSetPolygonGradient(&g);
    Polygon(Rectangle(0, 0, 11, 1));
    // Channels step by (end - start) div n in 8.8: 11 pixels to white.
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 0), 0xFFE7E7E7u) << "the last pixel stops one step short";
    EXPECT_EQ(Pixel(5, 0), 0xFF737373u);

    // One-pixel spans take the colour at their pixel; coincident points zone 0's.
    Surface->Fill(0, 1);
    Polygon(Rectangle(5, 3, 6, 4));
    EXPECT_EQ(Pixel(5, 3), 0xFF808080u);
    g.Points[1] = g.Points[0];
    Polygon(Rectangle(0, 6, 20, 8));
    EXPECT_EQ(CountIn(0, 6, 19, 7, 0xFF000000u), 40);
}

TEST_F(FillTest, RadialGradientsLookUpTheScaleByDistance)
{
    struct TRadial : vcTPolygonGradient {
        vcTColor4 GetColorAtPosition(double, double) const override { return {}; }
    } radial;
    radial.Points = {vcTVector2{{{20, 20}}}, vcTVector2{{{30, 20}}}};
    radial.ColorScale.Add(0, vcColor4(1, 0, 0, 1));
    radial.ColorScale.Add(1, vcColor4(0, 0, 1, 1));
    vcSetPolygonGradient(&radial);
    Polygon(Rectangle(0, 0, 64, 48));
    EXPECT_EQ(Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(25, 20), 0xFF800080u);
    EXPECT_EQ(Pixel(20, 45), 0xFF0000FFu);
    radial.Points[1] = radial.Points[0];
    Polygon(Rectangle(0, 0, 64, 48));
    EXPECT_EQ(CountOther(0xFFFF0000u), 0);
}

TEST_F(FillTest, TexturesTileInSurfacePixels)
{
    vcTSurface texture(4, 2, 32, true);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t*>(texture.GetScanlineOffset(y))[x] = 0xFF000000u | uint32_t(x * 64 + y);
    vcSetTexture(&texture, 0);
    vcSetTextureShaderColorArg1(1);
    vcSetColor(0xFFFFFFFFu);
    Polygon(Rectangle(2, 3, 12, 9));
    for (int32_t y = 3; y < 9; ++y)
        for (int32_t x = 2; x < 12; ++x)
            EXPECT_EQ(Pixel(x, y), vcARGBModulate(0xFF000000u | uint32_t((x & 3) * 64 + (y & 1)), 0xFFFFFFFFu));
    vcSetTexture(nullptr, 0);
}

TEST_F(FillTest, HatchedPolygonsDrawTheirLinesInTheCurrentColour)
{
    vcTPolygonPattern pattern;
    pattern.AddLine(0, 0, 0.5, 0, 4);
    vcSetPolygonPattern(&pattern);
    vcSetLineSmoothing(false);
    Polygon(Rectangle(8, 8, 40, 40));
    // Lines at y = 8.5 + 4k from x = 8 to 40, through the line rasteriser
    // (which puts y = 8.5 on row 9).
    const std::vector<int32_t> rows{9, 13, 17, 21, 25, 29, 33, 37};
    EXPECT_EQ(InkedRows(20), rows);
    EXPECT_EQ(InkedRows(50), std::vector<int32_t>{});

    // Too dense to hatch: filled solid instead.
    vcTPolygonPattern dense;
    dense.AddLine(0, 0, 0, 0, 1e-9);
    vcSetPolygonPattern(&dense);
    Surface->Fill(0, 1);
    Polygon(Rectangle(8, 8, 40, 40));
    EXPECT_EQ(CountIn(8, 8, 39, 39, Ink), 32 * 32);

    // A ring of two contours hatched as one polygon.
    vcSetPolygonPattern(&pattern);
    Surface->Fill(0, 1);
    vcBeginComplexPolygon();
    Polygon(Rectangle(8, 8, 40, 40));
    Polygon(Rectangle(16, 16, 32, 32));
    vcEndComplexPolygon();
    EXPECT_EQ(InkedRows(10), rows);
    EXPECT_EQ(InkedRows(36), rows);
    const std::vector<int32_t> outside{9, 13, 33, 37};
    EXPECT_EQ(InkedRows(20), outside);
}

TEST_F(FillTest, TheHatchCacheIsReusedUntilItsKeysChange)
{
    vcTPolygonPattern pattern;
    pattern.AddLine(0, 0, 0.5, 0, 4);
    vcTPolygonPatternCache cache;
    vcSetPolygonPattern(&pattern);
    vcSetPolygonPatternCache(&cache);
    vcSetPolygonPatternCaching(true);
    vcSetLineSmoothing(false);
    Polygon(Rectangle(8, 8, 40, 40));
    ASSERT_TRUE(cache.Valid);
    EXPECT_EQ(cache.DashCount, 8);
    // The cache does not look at the polygon: the same hatch again.
    Surface->Fill(0, 1);
    Polygon(Rectangle(0, 0, 8, 8));
    EXPECT_EQ(InkedRows(20).size(), 8u);
    vcSetPolygonPatternOffset(0, 2);
    Surface->Fill(0, 1);
    Polygon(Rectangle(0, 0, 8, 8));
    EXPECT_EQ(InkedRows(20).size(), 0u);
    EXPECT_EQ(cache.Offset.Y, 2);
    vcSetPolygonPatternCaching(false);
    vcSetPolygonPatternCache(nullptr);
}

// The even-odd rule pixel by pixel: (x, y) is filled when an odd number of
// edges crosses row y at a column (X + $FFFF) >> 16 at or left of x, X the
// edge's 16.16 x at the row as the edge set-up and stepping give it.
std::vector<uint32_t> EvenOddReference(const std::vector<vcTVector2>& P, int32_t Width, int32_t Height)
{
    std::vector<int32_t> parity(size_t(Width * Height), 0);
    for (size_t i = 0; i < P.size(); ++i) {
        const vcTVector2& a = P[i];
        const vcTVector2& b = P[(i + 1) % P.size()];
        int64_t x0 = std::lround(a.X * 16), y0 = std::lround(a.Y * 16);
        int64_t x1 = std::lround(b.X * 16), y1 = std::lround(b.Y * 16);
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int64_t first = (y0 + 15) >> 4, last = ((y1 + 15) >> 4) - 1;
        if (last < first)
            continue;
        const int64_t dx = ((x1 - x0) << 16) / (y1 - y0);
        int64_t x = x0 * 4096 + (((-y0) & 15) * dx) / 16;
        for (int64_t y = first; y <= last; ++y, x += dx) {
            // A change of parity from this column on.
            const int64_t c = std::max<int64_t>((x + 0xFFFF) >> 16, 0);
            if (c < Width)
                parity[size_t(y * Width + c)] ^= 1;
        }
    }
    std::vector<uint32_t> pixels(parity.size());
    for (int32_t y = 0; y < Height; ++y) {
        int32_t inside = 0;
        for (int32_t x = 0; x < Width; ++x) {
            inside ^= parity[size_t(y * Width + x)];
            pixels[size_t(y * Width + x)] = inside ? Ink : 0u;
        }
    }
    return pixels;
}

TEST_F(FillTest, RowCrossingsFillByTheEvenOddRuleAtEverySize)
{
    // Vertices on the 1/16 pixel grid, inside the clip rectangle: noisy
    // self-crossing stars, and zigzags of 26,000 edges across every row. On
    // a narrow surface both go through the row bitmaps; on a wide one the
    // wide star through sorted row crossings and the zigzag, of a million
    // and more crossings, through the bounded edge-list scan.
    auto grid = [](double V) { return std::round(V * 16) / 16; };
    for (const int32_t width : {64, 700}) {
        Open(width, 48);
        vcSetSurfaceShaderOp(1);
        vcSetColor(Ink);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> unit(0, 1);
        const double cx = width / 2.0, rx = width * 0.45;
        std::vector<vcTVector2> star, zigzag;
        for (int32_t k = 0; k < 60; ++k) {
            const double a = 2 * std::numbers::pi * 7 * k / 60, r = 0.3 + 0.7 * unit(random);
            star.push_back({{{grid(cx + rx * r * std::cos(a)), grid(24 + 22 * r * std::sin(a))}}});
        }
        for (int32_t k = 0; k < 26000; ++k)
            zigzag.push_back({{{grid(0.5 + (width - 1.0) * k / 26000), k % 2 ? 47.5 : grid(0.5 + unit(random))}}});
        for (const std::vector<vcTVector2>* p : {&star, &zigzag}) {
            Surface->Fill(0, 1);
            Polygon(*p);
            EXPECT_EQ(testing::SurfacePixels(*Surface), EvenOddReference(*p, width, 48))
                << p->size() << " vertices on " << width;
        }
    }
}

TEST_F(FillTest, GradientSpansOfEveryLengthMatchTheEightDotEightSteps)
{
    // Channel k of pixel i: ((start * 256 + i * ((end - start) * 256 div n)) mod 65536) >> 8.
    auto reference = [](uint32_t Start, uint32_t End, int32_t N, int32_t I) {
        uint32_t color = 0;
        for (int c = 0; c < 4; ++c) {
            const int32_t s = int32_t((Start >> (8 * c)) & 255) * 256, e = int32_t((End >> (8 * c)) & 255) * 256;
            const int32_t step = Start == End ? 0 : (e - s) / N;
            color |= uint32_t(((s + I * step) & 0xFFFF) >> 8) << (8 * c);
        }
        return color;
    };
    std::mt19937 random(9);
    for (const int32_t op : {1, 9}) {
        vcSetSurfaceShaderOp(op);
        for (int32_t n = 1; n <= 70; ++n) {
            const uint32_t start = random(), end = n % 5 == 0 ? start : uint32_t(random());
            std::vector<uint32_t> row(size_t(n) + 2, 0x80402010u), expected = row;
            for (int32_t i = 0; i < n; ++i) {
                uint32_t d = expected[size_t(i) + 1];
                vcSWSurfaceCombiner(op).Pixel(&d, reference(start, end, n, i), 255);
                expected[size_t(i) + 1] = d;
            }
            vcSWFillSpanGradient(row.data() + 1, n, start, end);
            ASSERT_EQ(row, expected) << "op " << op << ", " << n << " pixels";
        }
    }
}

TEST_F(FillTest, GradientRowsGiveTheColourOfTheParameterToTheBit)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> coordinate(-50, 150), unit(0, 1);
    for (int32_t zones = 0; zones <= 3; ++zones) {
        vcTColorScale4 scale;
        for (int32_t z = 0; z < zones; ++z)
            // Channels in 255ths and halves of them, so rounding meets its ties.
            scale.Add(z, vcColor4((random() % 511) / 510.0, (random() % 256) / 255.0, unit(random), 1 - z * 0.25));
        for (int32_t trial = 0; trial < 200; ++trial) {
            const vcTVector2 g0{{{coordinate(random), coordinate(random)}}};
            const vcTVector2 g1 = trial % 10 == 0 ? g0 : vcTVector2{{{coordinate(random), coordinate(random)}}};
            vcTLinearGradientRows rows(scale, g0, g1);
            const double y = std::floor(coordinate(random));
            rows.SetRow(y);
            for (int32_t k = 0; k < 20; ++k) {
                const double x = std::floor(coordinate(random));
                ASSERT_EQ(rows.Color(x),
                          vcColor4ToARGB(vcLinearGradientColor(scale, vcLinearGradientParameter(g0, g1, x, y))))
                    << zones << " zones at " << x << "," << y;
            }
        }
    }
}

TEST_F(FillTest, SpanWritersStepInEightDotEight)
{
    uint32_t row[4] = {};
    vcSWFillSpanGradient(row, 1, 0xFF102030u, 0xFFFFFFFFu);
    EXPECT_EQ(row[0], 0xFF102030u);
    vcSWFillSpanGradient(row, 4, 0x00000000u, 0xFF0000FFu);
    EXPECT_EQ(row[0], 0x00000000u);
    EXPECT_EQ(row[1], 0x3F00003Fu);
    EXPECT_EQ(row[3], 0xBF0000BFu);
    vcSWFillSpanSolid(row, 3);
    EXPECT_EQ(row[2], Ink);
    EXPECT_EQ(row[3], 0xBF0000BFu);
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

// A star whose thousands of edges start in the same rows: the edge-list scan
// once moved each new edge through the active list one place at a time,
// quadratic in the edges (a 1920 x 1080 star of 100k vertices took 1.4 s).
// The new edges are merged in one pass: doubling the star at most doubles
// the work, and the pixels are the even-odd rule's.
TEST_F(FillTest, PolygonFillActivationIsNotQuadratic)
{
    auto grid = [](double V) { return std::round(V * 16) / 16; };
    auto star = [&](int32_t N) {
        std::vector<vcTVector2> p;
        for (int32_t k = 0; k < N; ++k) {
            const double a = 2 * std::numbers::pi * k / N, r = k % 2 ? 1 : 0.01;
            p.push_back({{{grid(400 + 390 * r * std::cos(a)), grid(200 + 190 * r * std::sin(a))}}});
        }
        return p;
    };
    int64_t work[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        Open(800, 400);  // wider than the row bitmaps take
        vcSetSurfaceShaderOp(1);
        vcSetColor(Ink);
        const std::vector<vcTVector2> p = star(12000 << i);
        Surface->Fill(0, 1);
        const int64_t before = vcSWActiveEdgeMoves();
        Polygon(p);
        work[i] = vcSWActiveEdgeMoves() - before;
        EXPECT_EQ(testing::SurfacePixels(*Surface), EvenOddReference(p, 800, 400)) << p.size() << " vertices";
    }
    EXPECT_GT(work[0], 0) << "the star goes through the edge-list scan";
    EXPECT_LE(work[1], 3 * work[0]) << work[0] << " then " << work[1];
}

}  // namespace
}  // namespace polyra
