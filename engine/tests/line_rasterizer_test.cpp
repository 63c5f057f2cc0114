#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_rasterizer.h"
#include "engine/raster_frame.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace polyra {
namespace {

using testing::SurfacePixels;
using testing::TDrawingTest;

class LineTest : public TDrawingTest {
protected:
    uint32_t Lane(int32_t X, int32_t Y) const { return Pixel(X, Y) & 255; }
};

TEST_F(LineTest, OpaqueUnsmoothedLineFadesItsEndsAndWrites253Inside)
{
    vcSetLineSmoothing(false);
    vcSetColor(0xFFFFFFFFu);
    vcLine(2, 10, 20, 10);
    EXPECT_EQ(Pixel(2, 10), 0x7E7E7E7Eu);  // the start on a pixel centre: half weight
    for (int32_t x = 3; x <= 19; ++x)
        EXPECT_EQ(Pixel(x, 10), 0xFDFDFDFDu) << x;
    EXPECT_EQ(Pixel(20, 10), 0x7E7E7E7Eu);
    // The extra last step has no coverage at an integral end.
    EXPECT_EQ(Pixel(21, 10), 0u);
    EXPECT_EQ(CountOther(0), 19);
}

TEST_F(LineTest, ZeroLengthLineDrawsNothingAndKeepsThePattern)
{
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xF0F0F0F0u);
    vcCurrentState.LinePatternOffset = 12345;
    vcLine(5, 5, 5, 5);
    EXPECT_EQ(CountOther(0), 0);
    EXPECT_EQ(vcCurrentState.LinePatternOffset, 12345);
}

TEST_F(LineTest, DiagonalIsXMajorOnePixelPerColumn)
{
    vcSetLineSmoothing(false);
    vcLine(2, 2, 12, 12);
    for (int32_t x = 3; x <= 11; ++x)
        EXPECT_NE(Pixel(x, x), 0u) << x;
    EXPECT_EQ(CountOther(0), 11);
}

TEST_F(LineTest, FourPixelFilterWritesFourSymmetricPixelsAcross)
{
    vcSetLineFilter(2);
    vcLine(2, 20, 40, 20);
    EXPECT_EQ(Pixel(10, 18), 0u);
    EXPECT_EQ(Pixel(10, 23), 0u);
    uint32_t centre = Lane(10, 20);
    EXPECT_GT(centre, Lane(10, 19));
    EXPECT_EQ(Lane(10, 19), Lane(10, 21));  // distance 1 on either side
    EXPECT_GT(Lane(10, 19), 0u);
    const vcTRasterFrame& f = vcRasterFrame;
    for (int i = 0; i <= 64; ++i)
        EXPECT_EQ(f.FilterTable4[64 - i], f.FilterTable4[64 + i]);
}

TEST_F(LineTest, LongLinesKeepTheirSlopeBeyondTheOldMinorLimit)
{
    // A minor extent of 2500 pixels overflowed a 32-bit slope numerator.
    Open(3010, 2510);
    vcSetLineSmoothing(false);
    vcLine(0, 0, 3000, 2500);
    EXPECT_NE(Pixel(1500, 1250), 0u);
    EXPECT_EQ(Pixel(1500, 1249), 0u);
    EXPECT_EQ(Pixel(1500, 1251), 0u);
    EXPECT_NE(Pixel(2400, 2000), 0u);
}

TEST_F(LineTest, StippledPolylineCarriesThePatternAcrossOutsideSegments)
{
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xFF00FF00u);
    vcCurrentState.LinePatternOffset = 0;
    vcBegin(vcpmLineStrip);
    vcVertex2(5, 5);
    vcVertex2(-10, 5);   // leaves the surface
    vcVertex2(-10, 40);  // wholly outside
    vcVertex2(5, 40);
    vcEnd();
    EXPECT_EQ(vcCurrentState.LinePatternOffset, (15 + 35 + 15) * 65536);
}

TEST_F(LineTest, ReversedLineRunsItsPatternFromTheFirstGivenPoint)
{
    vcSetLineSmoothing(false);
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xFFFF0000u);
    vcCurrentState.LinePatternOffset = 0;
    vcLine(2, 5, 40, 5);
    EXPECT_NE(Pixel(17, 5), 0u);
    EXPECT_EQ(Pixel(18, 5), 0u);
    vcCurrentState.LinePatternOffset = 0;
    vcLine(40, 9, 2, 9);
    EXPECT_NE(Pixel(39, 9), 0u);
    EXPECT_NE(Pixel(25, 9), 0u);
    EXPECT_EQ(Pixel(24, 9), 0u);
}

TEST_F(LineTest, PatternsOfNothingAndBelowOneSixteenthPixel)
{
    vcSetLineSmoothing(false);
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0);
    vcLine(2, 5, 40, 5);
    EXPECT_EQ(CountOther(0), 0);
    // Below 1/16 pixel per entry the level-5 average (half) is drawn.
    vcSetLinePatternIndex(0xFFFF0000u);
    vcSetLinePatternScale(1.0 / 32);
    vcLine(2, 9, 40, 9);
    for (int32_t x = 3; x < 40; ++x)
        EXPECT_EQ(Pixel(x, 9), 0x7E7E7E7Eu) << x;
}

TEST_F(LineTest, LinearStippleInterpolatesTowardTheFirstEntryAtTheEnd)
{
    vcSetLinePatternIndex(0x80000001u);  // entries 0 and 31 on
    vcSetLinePatternFilter(1);
    EXPECT_EQ(vcSWLinePatternLinear(65536, 31 * 65536 + 32768), 65536u);
    vcSetLinePatternIndex(0x00000001u);  // entry 31 only
    EXPECT_EQ(vcSWLinePatternLinear(65536, 31 * 65536 + 32768), 32768u);
    EXPECT_EQ(vcSWLinePatternNearest(65536, 31 * 65536 + 32768), 65536u);
}

TEST_F(LineTest, BlendFunctions)
{
    struct TCase {
        int32_t Function;
        uint32_t Background, Destination, Color, Factor, Expected;
    };
    const TCase cases[] = {
        // Signed add below the background darkens, clamped at 0.
        {1, 0x808080, 0xFF808080u, 0xFF404040u, 0, 0xFF404040u},
        {1, 0x808080, 0xFF202020u, 0xFF404040u, 0, 0xFF000000u},
        // Add saturates at 255, alpha included.
        {2, 0, 0x80F00010u, 0xFF202020u, 0, 0xFFFF1F2Fu},
        // Tint mixes toward the grey times TextureFactor, alpha toward 0.
        {3, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu, 0x010101FDu},
    };
    vcSetLineSmoothing(false);
    int32_t y = 2;
    for (const TCase& c : cases) {
        vcCurrentState.LineBlendBackground = int32_t(c.Background);
        vcSetLineBlendFunction(c.Function);
        vcSetTextureFactor(c.Factor);
        Surface->Fill(c.Destination, 1, 0, y, 64, 1);
        vcSetColor(c.Color);
        vcLine(2, y, 30, y);
        EXPECT_EQ(Pixel(10, y), c.Expected) << c.Function << " " << std::hex << c.Destination;
        y += 3;
    }
}

// The filtered mixing walker, step by step from its registers: the end
// coverage, the filter weights across and the mix of each lane. The walker
// reads the weights of full-coverage steps from tables it keeps; this is
// what they must give.
std::vector<uint32_t> ReferenceWalk(std::vector<uint32_t> Before, int32_t Width, int32_t Height, int32_t W)
{
    const vcTLineRegisters& r = vcSWLine;
    const vcTRasterFrame& f = vcRasterFrame;
    const int32_t* filter = W == 4 ? f.FilterTable4.data() : f.FilterTable3.data();
    const int64_t back = W == 3 ? 32768 : 65536, ahead = W == 3 ? 98304 : 131072;
    const uint32_t intensity = (r.LineColor >> 24) * uint32_t(r.Intensity);
    for (int32_t k = 0; k < r.Steps; ++k) {
        const int64_t x = r.MajorPosition + 256 * int64_t(k), major = (r.MajorPosition >> 8) + k;
        const int64_t e = r.MinorPosition + int64_t(k) * r.Slope;
        const uint32_t c = vcSWLineEndCoverage(x, intensity);
        const int64_t m0 = (e + r.FilterOffset) >> 16;
        const int32_t* at = filter + ((((e - back) & ~int64_t(0xFFFF)) - e + ahead) >> 11);
        for (int32_t i = 0; i < W; ++i) {
            const int64_t px = r.YMajor ? m0 + i : major, py = r.YMajor ? major : m0 + i;
            if (px < 0 || py < 0 || px >= Width || py >= Height)
                continue;
            const uint32_t w = uint32_t((uint64_t(uint32_t(at[32 * i])) * c) >> 24);
            uint32_t& d = Before[size_t(py * Width + px)];
            uint32_t mixed = 0;
            for (int32_t lane = 0; lane < 32; lane += 8) {
                const uint32_t a = (d >> lane) & 255, b = (r.LineColor >> lane) & 255;
                mixed |= ((a * (256 - w) + b * w) >> 8) << lane;
            }
            d = mixed;
        }
    }
    return Before;
}

// True when every pixel ReferenceWalk weighs for the loaded line lies
// inside R.
bool StepsInside(const vcTRectanglei& R, int32_t W)
{
    const vcTLineRegisters& r = vcSWLine;
    for (int32_t k = 0; k < r.Steps; ++k) {
        const int64_t major = (r.MajorPosition >> 8) + k, e = r.MinorPosition + int64_t(k) * r.Slope;
        const int64_t m0 = (e + r.FilterOffset) >> 16;
        for (int32_t i = 0; i < W; ++i) {
            const int64_t px = r.YMajor ? m0 + i : major, py = r.YMajor ? major : m0 + i;
            if (px < R.Left || px > R.Right || py < R.Top || py > R.Bottom)
                return false;
        }
    }
    return true;
}

// Lines of every slope, length and colour over a noisy background, with the
// three- and four-pixel filters, each compared with the step formula; then
// a new filter curve, which the walker must take up at once.
TEST_F(LineTest, FilteredWalkerWeighsEveryStepAsItsFormulaDoes)
{
    constexpr int32_t width = 96, height = 64;
    Open(width, height);
    std::mt19937 random(40);
    auto noise = [&] {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Surface->SetPixel(x, y, uint32_t(random()));
    };
    std::uniform_int_distribution<int32_t> xs(3 * 16, (width - 4) * 16), ys(3 * 16, (height - 4) * 16);
    std::uniform_int_distribution<int32_t> shortLine(-5 * 16, 5 * 16);
    auto run = [&](int32_t Filter, int32_t Lines) {
        vcSetLineFilter(Filter);
        vcSWLoadTargetRegisters();
        const int32_t w = Filter + 2;
        for (int32_t n = 0; n < Lines; ++n) {
            vcTVector2i p{{{xs(random), ys(random)}}}, q;
            if (n % 2 == 0) {
                q = {{{xs(random), ys(random)}}};
            } else {
                q = {{{std::clamp(p.X + shortLine(random), 3 * 16, (width - 4) * 16),
                       std::clamp(p.Y + shortLine(random), 3 * 16, (height - 4) * 16)}}};
            }
            // Opaque, translucent and the alpha of the terrain's edges.
            const uint32_t alphas[] = {255, 128, 51, 1};
            vcRasterFrame.PrimitiveColor = (uint32_t(random()) & 0x00FFFFFFu) | alphas[n % 4] << 24;
            const std::vector<uint32_t> before = SurfacePixels(*Surface);
            vcSWRasterLine2(p, q);
            if (p.X == q.X && p.Y == q.Y)
                continue;
            ASSERT_EQ(SurfacePixels(*Surface), ReferenceWalk(before, width, height, w))
                << "filter " << Filter << " line " << n << " (" << p.X << "," << p.Y << ")-(" << q.X << "," << q.Y
                << ")";
        }
    };
    vcSetLineSmoothing(true);
    noise();
    run(1, 300);
    run(2, 300);
    std::vector<double> narrow(49), wide(65);
    for (size_t i = 0; i < narrow.size(); ++i)
        narrow[i] = 0.9 - 0.018 * double(i);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = 0.7 - 0.01 * double(i);
    const auto saved3 = vcCurrentState.LineFilterCurve3;
    const auto saved4 = vcCurrentState.LineFilterCurve4;
    vcSetLineFilterCurve(narrow);
    vcSetLineFilterCurve(wide);
    run(1, 100);
    run(2, 100);
    vcSetLineFilterCurve(saved3);
    vcSetLineFilterCurve(saved4);
}

// The end steps of a line two pixels long or more take their weights from
// the sixteenths of its end points, those of a shorter one from its step
// coverage: lines of all eight octants and of the two axes, each end on
// every sixteenth of a pixel, from below two to nine pixels long, with both
// filters and at the alphas of opaque, translucent and terrain lines, must
// each give the pixels of the step formula.
TEST_F(LineTest, EndStepsOfEveryOctantAndSixteenthWeighAsTheirFormula)
{
    constexpr int32_t width = 64, height = 64;
    Open(width, height);
    std::mt19937 random(41);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            Surface->SetPixel(x, y, uint32_t(random()));
    vcSetLineSmoothing(true);
    // Directions (major, minor) in sixteenths per pixel of length.
    const int32_t directions[][2] = {{16, 0}, {16, 5}, {16, 16}, {5, 16}, {0, 16}, {-5, 16}, {-16, 16}, {-16, 5},
                                     {-16, 0}, {-16, -5}, {-16, -16}, {-5, -16}, {0, -16}, {5, -16}, {16, -16},
                                     {16, -5}};
    const int32_t lengths[] = {1, 2, 3, 5, 9};
    const uint32_t alphas[] = {255, 128, 51};
    int32_t n = 0;
    for (int32_t filter : {1, 2}) {
        vcSetLineFilter(filter);
        vcSWLoadTargetRegisters();
        for (const auto& d : directions)
            for (int32_t length : lengths)
                for (int32_t sixteenth = 0; sixteenth < 16; ++sixteenth, ++n) {
                    // The start on this sixteenth in x and y, the end a few
                    // sixteenths further on than the whole length.
                    const int32_t extra = (sixteenth * 7) % 16;
                    const vcTVector2i p{{{32 * 16 + sixteenth, 32 * 16 + (15 - sixteenth)}}};
                    const vcTVector2i q{{{p.X + d[0] * length + (d[0] > 0 ? extra : d[0] < 0 ? -extra : 0),
                                          p.Y + d[1] * length + (d[1] > 0 ? extra : d[1] < 0 ? -extra : 0)}}};
                    vcRasterFrame.PrimitiveColor =
                        (uint32_t(random()) & 0x00FFFFFFu) | alphas[size_t(n) % std::size(alphas)] << 24;
                    const std::vector<uint32_t> before = SurfacePixels(*Surface);
                    vcSWRasterLine2(p, q);
                    ASSERT_EQ(SurfacePixels(*Surface), ReferenceWalk(before, width, height, filter + 2))
                        << "filter " << filter << " (" << p.X << "," << p.Y << ")-(" << q.X << "," << q.Y << ")";
                }
    }
}

// The lines of a stream are set up in place instead of through the line
// registers. Over a noisy background each must leave the pixels of the
// set-up through the registers, and where its filtered mixing walk stays
// inside, the pixels of the step formula: which holds the walk row by row of
// a short level line and the reads of three pixels across as four to their
// weights. Lines of every octant and the axes, of no length, of one to
// twenty pixels (about the row walk's longest), ends on several sixteenths,
// their pixels across touching the scissor's edges or crossing them and
// beside the surface's last column and row, for the pen of one pixel and
// each filter, stippled, opaque, translucent, of the terrain's edges' alpha
// and transparent.
TEST_F(LineTest, DirectLinesLeaveThePixelsOfTheRegisterSetUp)
{
    constexpr int32_t width = 64, height = 48;
    Open(width, height);
    std::mt19937 random(42);
    std::vector<uint32_t> background(size_t(width * height));
    for (uint32_t& b : background)
        b = uint32_t(random());
    // Written in place: the pixel setter goes through the surface's combiner.
    auto restore = [&] {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                *reinterpret_cast<uint32_t*>(Surface->GetPixelOffset(x, y)) = background[size_t(y * width + x)];
    };
    const int32_t directions[][2] = {{16, 0}, {16, 5}, {16, 16}, {5, 16}, {0, 16}, {-5, 16}, {-16, 16}, {-16, 5},
                                     {-16, 0}, {-16, -5}, {-16, -16}, {-5, -16}, {0, -16}, {5, -16}, {16, -16},
                                     {16, -5}};
    const int32_t lengths[] = {0, 1, 2, 3, 4, 6, 7, 12, 15, 16, 17, 20};
    const uint32_t alphas[] = {255, 128, 51, 0};
    // Start points inside, and beside the edges of the scissor (10, 10) to
    // (50, 36) so that the pixels across touch or cross them.
    const int32_t starts[][2] = {{20 * 16 + 3, 18 * 16 + 9}, {10 * 16 + 8, 20 * 16}, {11 * 16 + 7, 12 * 16 + 1},
                                 {48 * 16 + 8, 24 * 16 + 4}, {49 * 16 + 15, 14 * 16 + 8}, {47 * 16 + 2, 34 * 16 + 15},
                                 {30 * 16, 10 * 16 + 12}, {26 * 16 + 5, 35 * 16 + 8}};
    struct TPen {
        bool Smooth;
        int32_t Filter;
        bool Stippled;
    };
    const TPen pens[] = {{false, 1, false}, {true, 0, false}, {true, 1, false}, {true, 2, false}, {true, 1, true}};
    int32_t n = 0;
    auto run = [&](const auto& Starts) {
        for (const TPen& pen : pens) {
            vcSetLineSmoothing(pen.Smooth);
            vcSetLineFilter(pen.Filter);
            vcSetLineStippling(pen.Stippled);
            vcSetLinePatternIndex(0xF0F0F0F0u);
            vcSWLoadTargetRegisters();
            for (const auto& d : directions)
                for (int32_t length : lengths)
                    for (const auto& start : Starts) {
                        ++n;
                        const int32_t extra = (n * 5) % 16;
                        const vcTVector2i p{{{start[0], start[1]}}};
                        const vcTVector2i q{{{p.X + d[0] * length + (d[0] > 0 ? extra : d[0] < 0 ? -extra : 0),
                                              p.Y + d[1] * length + (d[1] > 0 ? extra : d[1] < 0 ? -extra : 0)}}};
                        vcRasterFrame.PrimitiveColor =
                            (uint32_t(random()) & 0x00FFFFFFu) | alphas[size_t(n) % std::size(alphas)] << 24;
                        restore();
                        vcSWRasterLine2(p, q);
                        const std::vector<uint32_t> expected = SurfacePixels(*Surface);
                        // The filtered mixing walks, wherever every step's pixels
                        // lie inside, are held to the step formula as well.
                        if (pen.Smooth && pen.Filter >= 1 && !pen.Stippled && (p.X != q.X || p.Y != q.Y)
                            && StepsInside(vcRasterFrame.WriteRect, pen.Filter + 2)) {
                            ASSERT_EQ(expected, ReferenceWalk(background, width, height, pen.Filter + 2))
                                << "filter " << pen.Filter << " (" << p.X << "," << p.Y << ")-(" << q.X << "," << q.Y
                                << ")";
                        }
                        restore();
                        vcSWRasterLine2Direct(p, q);
                        ASSERT_EQ(SurfacePixels(*Surface), expected)
                            << "smooth " << pen.Smooth << " filter " << pen.Filter << " stippled " << pen.Stippled
                            << " (" << p.X << "," << p.Y << ")-(" << q.X << "," << q.Y << ")";
                    }
        }
    };
    vcSetScissor(10, 10, 50, 36);
    run(starts);
    // Without the scissor, beside the surface's last column and row, where
    // reading a pixel past the three across would leave the pixel buffer.
    vcSetScissor(0, 0, width - 1, height - 1);
    const int32_t corners[][2] = {{(width - 2) * 16 + 8, (height - 1) * 16 + 4}, {(width - 3) * 16, (height - 8) * 16},
                                  {(width - 1) * 16 + 12, (height - 2) * 16 + 8}};
    run(corners);
    vcSetLineStippling(false);
}

// 3D lines are not cut to the line clip rectangle: the pixels beside them
// and their last step reach past the surface and the scissor.
TEST_F(LineTest, LinesAlongTheBorderWriteNothingOutsideTheScissor)
{
    vcSetLineFilter(2);
    vcSWLoadTargetRegisters();
    vcTScreenVertex a{}, b{};
    a.XF = 0, a.YF = 0, a.Color = 0xFFFFFFFFu;
    b.XF = 63 * 16, b.YF = 0, b.Color = 0xFFFFFFFFu;
    vcSWRasterLine(a, b);
    a.XF = 0, a.YF = 47 * 16;
    b.XF = 63 * 16, b.YF = 47 * 16 + 15;
    vcSWRasterLine(a, b);
    EXPECT_NE(Pixel(30, 0), 0u);
    EXPECT_NE(Pixel(30, 47), 0u);

    Surface->Fill(0, 1);
    vcSetScissor(10, 10, 40, 30);
    vcSWLoadTargetRegisters();
    a.XF = 0, a.YF = 10 * 16;
    b.XF = 63 * 16, b.YF = 10 * 16;
    vcSWRasterLine(a, b);
    a.XF = 40 * 16, a.YF = 0;
    b.XF = 40 * 16, b.YF = 47 * 16;
    vcSWRasterLine(a, b);
    EXPECT_NE(Pixel(20, 10), 0u);
    EXPECT_TRUE(UntouchedOutside(10, 10, 40, 30, 0));
}

TEST_F(LineTest, DepthTestedWalkerSkipsStepsBehindAndPassesEqualDepth)
{
    Surface->CreateDepthBuffer();
    Surface->Fill(0, 2);
    vcSetLineSmoothing(false);
    vcSetDepthBufferRead(true);
    vcSWLoadTargetRegisters();
    auto depth = [&](int32_t X, int32_t Y) {
        return reinterpret_cast<uint32_t*>(Surface->DepthBuffer.Offset + Y * Surface->DepthBuffer.Pitch) + X;
    };
    for (int32_t x = 0; x < 64; ++x)
        *depth(x, 5) = x < 20 ? 1000 : 500;
    vcTScreenVertex a{}, b{};
    a.XF = 2 * 16, a.YF = 5 * 16, a.ZF = 1000, a.Color = 0xFFFFFFFFu;
    b.XF = 40 * 16, b.YF = 5 * 16, b.ZF = 1000, b.Color = 0xFFFFFFFFu;
    vcSWRasterLine(a, b);
    EXPECT_NE(Pixel(10, 5), 0u);  // equal depth passes
    EXPECT_EQ(Pixel(30, 5), 0u);  // behind
    EXPECT_EQ(*depth(10, 5), 1000u);  // lines never write depth
}

}  // namespace
}  // namespace polyra
