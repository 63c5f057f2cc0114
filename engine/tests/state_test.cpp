/*
 * Checks the state object and the setters that feed the software rasteriser. A vcTState holds
 * groups of settings, and its StateMask tells which of them are valid; copying and storing go by
 * that mask. Store and the setters write vcCurrentState and then derive fixed-point values, tables
 * and routine choices in vcRasterFrame. The tests therefore set a value on one side and look at
 * the derived form on the other, with particular care for rounding and for setters that skip work
 * when nothing changes.
 */
#include "engine/raster_frame.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace polyra;
using polyra::testing::TEngineTest;

namespace {

// Every test draws into a viewport of its own, made current.
class RenderState : public TEngineTest {
protected:
    // The viewport is new and made current at once, so the live state starts from the defaults in
    // each test.
    void SetUp() override
    {
        vcCreateSurfaceViewport(Surface, 32, 32, Viewport);
        vcSetViewport(Viewport);
    }
    void TearDown() override
    {
        // The base class cleans up first, while the surface that the viewport draws to still
        // exists.
        TEngineTest::TearDown();
        vcFreeSurface(Surface);
    }
    std::unique_ptr<vcTSurface> Surface;
    vcTViewport* Viewport = nullptr;
};

}  // namespace

// Pins the whole table of defaults. Changing one changes what is drawn by callers that never set
// it, so a failure here calls for a decision and not just a new number.
TEST(StateObject, ResetGivesTheDefaultsOfEveryGroup)
{
    vcTState s(vcsmAll);
    EXPECT_EQ(s.StateMask, vcsmAll);
    EXPECT_EQ(s.PointSize, 1.0);
    EXPECT_EQ(s.LineFilter, 1);
    EXPECT_TRUE(s.LineSmoothing);
    // Stippling is on by default, but the pattern below has its 32 bits set, so lines still come
    // out solid until a pattern is chosen.
    EXPECT_TRUE(s.LineStippling);
    EXPECT_FALSE(s.LinePattern.Composite);
    EXPECT_EQ(s.LinePattern.Pattern, 0xFFFFFFFFu);
    EXPECT_EQ(s.PolygonFillMode, 2);
    EXPECT_EQ(s.CurveQuality, 2.0);
    EXPECT_EQ(s.ImageAlignment, vcalBottomLeft);
    EXPECT_EQ(s.ImageDisplacementUnits, 2);
    EXPECT_EQ(s.TextFont, "Arial");
    EXPECT_EQ(s.TextFontSize, 32);
    EXPECT_EQ(s.TextHeight, 12.0);
    EXPECT_EQ(s.TextSmoothingMode, vctsSuperSampling8x8);
    EXPECT_EQ(s.SurfaceShader.ColorArg1, 3);
    EXPECT_EQ(s.SurfaceShader.ColorOp, 9);
    EXPECT_EQ(s.SurfaceShader.AlphaOp, 9);
    EXPECT_EQ(s.MatrixMode, 1);
    // A matrix is nine numbers in a row with the diagonal at 0, 4 and 8.
    EXPECT_EQ(s.Matrix[2][8], 1);
    EXPECT_EQ(s.Color, 0xFFFFFFFFu);
    EXPECT_EQ(s.ClearColor, 0u);
    EXPECT_EQ(s.TexCoord3.W, 1);
    EXPECT_EQ(s.FogColor, static_cast<int32_t>(0xFF000000u));
    EXPECT_TRUE(s.DepthBufferRead);
    // A new object counts its creator as the first reference; vcDestroyState counts down from
    // here.
    EXPECT_EQ(s.ReferenceCount, 1);
    // The rest of the table, group by group.
    EXPECT_FALSE(s.PointSmoothing);
    EXPECT_EQ(s.LineBlendBackground, 0);
    EXPECT_EQ(s.LineBlendFunction, 0);
    EXPECT_FALSE(s.LineShading);
    EXPECT_EQ(s.LineStyle, 0);
    EXPECT_EQ(s.LinePatternFilter, 1);
    EXPECT_EQ(s.LinePatternMode, 1);
    EXPECT_EQ(s.LinePatternOffset, 0);
    EXPECT_EQ(s.LinePatternScale, 1.0);
    EXPECT_FALSE(s.LinePatternInvert);
    EXPECT_EQ(s.PolygonCullMode, 0);
    EXPECT_EQ(s.PolygonPattern, nullptr);
    EXPECT_EQ(s.PolygonPatternOffset.X, 0);
    EXPECT_EQ(s.PolygonPatternOffset.Y, 0);
    EXPECT_EQ(s.PolygonPatternAngle, 0);
    EXPECT_EQ(s.PolygonPatternScale, 1.0);
    EXPECT_FALSE(s.PolygonShading);
    EXPECT_TRUE(s.PolygonSmoothing);
    EXPECT_TRUE(s.PolygonTexturing);
    EXPECT_EQ(s.PolygonGradient, nullptr);
    EXPECT_EQ(s.CurveQualityMode, 0);
    EXPECT_FALSE(s.ImageAdjustment);
    EXPECT_EQ(s.ImageAspectMode, 0);
    EXPECT_EQ(s.ImageDisplacement, 0);
    EXPECT_EQ(s.ImageDisplacementMode, 0);
    EXPECT_EQ(s.ImageHeight, 1.0);
    EXPECT_EQ(s.ImageWidth, 1.0);
    EXPECT_EQ(s.ImageMagFilter + s.ImageMinFilter + s.ImageMipFilter1 + s.ImageMipFilter2, 0);
    EXPECT_EQ(s.ImageMipBias, 0);
    EXPECT_EQ(s.ImageMode, 1);
    EXPECT_EQ(s.ImageOrientation, 0);
    EXPECT_EQ(s.ImageSizeUnits, 0);
    EXPECT_TRUE(s.TextAdjustment);
    EXPECT_EQ(s.TextAlignment, vcalBottomLeft);
    EXPECT_EQ(s.TextDisplacement, 0);
    EXPECT_EQ(s.TextDisplacementMode, 0);
    EXPECT_EQ(s.TextDisplacementUnits, 2);
    EXPECT_EQ(s.TextFontStyles, vcTFontStyles{});
    EXPECT_EQ(s.TextHeightUnits, 2);
    EXPECT_EQ(s.TextMode, 1);
    EXPECT_EQ(s.TextOrientation, 0);
    EXPECT_TRUE(s.TextSmoothing);
    EXPECT_EQ(s.Texture, nullptr);
    EXPECT_EQ(s.TextureUAddressing, 1);
    EXPECT_EQ(s.TextureVAddressing, 1);
    EXPECT_EQ(s.TextureFactor, 0u);
    EXPECT_EQ(s.TextureMinFilter + s.TextureMagFilter + s.TextureMipFilter1 + s.TextureMipFilter2, 0);
    EXPECT_EQ(s.TextureMipBias, 0);
    const vcTPixelShader& t = s.TextureShader;
    EXPECT_EQ((std::array{t.ColorArg1, t.ColorArg2, t.ColorOp, t.AlphaArg1, t.AlphaArg2, t.AlphaOp}),
              (std::array{0, 0, 0, 0, 0, 0}));
    const vcTPixelShader& u = s.SurfaceShader;
    EXPECT_EQ((std::array{u.ColorArg1, u.ColorArg2, u.ColorOp, u.AlphaArg1, u.AlphaArg2, u.AlphaOp}),
              (std::array{3, 0, 9, 3, 0, 9}));
    // The three matrices start as identities: i % 4 == 0 picks entries 0, 4 and 8.
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(s.Matrix[m][i], i % 4 == 0 ? 1 : 0) << m << " " << i;
    EXPECT_TRUE(s.Transformation);
    EXPECT_EQ(s.SecondaryColor, 0xFFFFFFFFu);
    EXPECT_TRUE(s.EdgeFlag);
    EXPECT_EQ(s.CursorX, 0);
    EXPECT_EQ(s.CursorY, 0);
    for (const vcTRectanglei& r : {s.Scissor, s.CurrentScissor})
        EXPECT_EQ((std::array{r.Left, r.Top, r.Right, r.Bottom}), (std::array{0, 0, 0, 0}));
    EXPECT_EQ((std::array{s.TexCoord3.X, s.TexCoord3.Y, s.TexCoord3.Z}), (std::array{0.0, 0.0, 0.0}));
    EXPECT_EQ(s.FogNear, 0);
    EXPECT_EQ(s.FogFar, 1.0);
    EXPECT_EQ(s.FogDensity, 1.0);
    EXPECT_EQ(s.DepthOffsetFactor, 0);
    EXPECT_EQ(s.DepthOffsetUnits, 0);
    EXPECT_TRUE(s.DepthBufferWrite);
    EXPECT_FALSE(s.AlphaTest);
    EXPECT_EQ(s.AlphaFunc, 0);
    EXPECT_EQ(s.AlphaRef, 0);
    EXPECT_EQ(s.VectorTextFont, 0);
    EXPECT_EQ(s.VectorTextQuality, 1.0);
    EXPECT_EQ(s.VectorTextHeight, 1.0);
    // The default curves of smoothed lines.
    EXPECT_DOUBLE_EQ(s.LineIntensityCurve[0], 1 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(s.LineIntensityCurve[32], 1);
    EXPECT_DOUBLE_EQ(s.LineFilterCurve3[24], std::exp(-1.0));
    EXPECT_DOUBLE_EQ(s.LineFilterCurve4[64], std::exp(-4.0));
}

// A mask of zero means that no group is valid, and the fields themselves are not touched.
TEST(StateObject, ResetWithMaskZeroChangesOnlyTheMask)
{
    vcTState s(vcsmAll);
    s.PointSize = 5;
    s.Reset(0);
    EXPECT_EQ(s.StateMask, 0u);
    EXPECT_EQ(s.PointSize, 5);
    // An object made without a mask holds zeros and empty strings, not the defaults: its pattern
    // is 0 where the default is 0xFFFFFFFF. The mask of 0 keeps these from being copied or stored.
    vcTState empty;
    EXPECT_EQ(empty.StateMask, 0u);
    EXPECT_EQ(empty.LinePattern.Pattern, 0u);
    EXPECT_EQ(empty.TextFont, "");
    EXPECT_EQ(empty.PointSize, 0);
}

// What is copied is the overlap of the groups asked for and the groups the source holds. The
// destination's mask then grows by that overlap and keeps what it had.
TEST(StateObject, CopyTakesOnlyTheGroupsTheSourceHolds)
{
    vcTState source(vcsmColor);
    source.Color = 0x12345678;
    source.PointSize = 9;  // not a group the source holds
    vcTState dest(vcsmPoint | vcsmText);
    dest.PointSize = 3;
    dest.CopyFrom(vcsmAll, source);
    EXPECT_EQ(dest.StateMask, vcsmPoint | vcsmText | vcsmColor);
    EXPECT_EQ(dest.Color, 0x12345678u);
    EXPECT_EQ(dest.PointSize, 3);
    // The colour is set but the mask is 0, so the object does not hold the colour group and
    // nothing is copied.
    vcTState none;
    none.Color = 7;
    dest.CopyFrom(vcsmAll, none);
    EXPECT_EQ(dest.Color, 0x12345678u);
    vcTState other;
    source.CopyTo(vcsmColor | vcsmLine, other);
    // Colour and line were asked for, but the source holds just the colour, so the new mask names
    // the colour alone.
    EXPECT_EQ(other.StateMask, vcsmColor);
    EXPECT_EQ(other.Color, 0x12345678u);
}

TEST(StateObject, CopiedLinePatternIsOwnedByTheDestination)
{
    auto source = std::make_unique<vcTState>(vcsmLine);
    source->LinePattern.Pattern = 0xF0F0F0F0;
    source->VectorTextHeight = 3;
    vcTState dest;
    dest.CopyFrom(vcsmLine | vcsmRaster, *source);
    // The source is gone before the pattern is read, so the destination must have a copy of its
    // own.
    source.reset();
    EXPECT_EQ(dest.LinePattern.Pattern, 0xF0F0F0F0u);
    EXPECT_NE(&dest.LinePattern, nullptr);
}

TEST(StateObject, DestroyFreesOnlyAtTheLastReference)
{
    auto s = std::make_unique<vcTState>(vcsmAll);
    // Two holders: the first call takes the count to 1 and leaves the pointer alone, the second
    // frees the object and empties the pointer.
    s->ReferenceCount = 2;
    vcDestroyState(s);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ReferenceCount, 1);
    vcDestroyState(s);
    EXPECT_FALSE(s);
}

TEST_F(RenderState, DerivedFormsOfTheSetters)
{
    vcSetLinePatternScale(0.3);
    // The pattern tables come in levels, each twice as dense as the one before. 1 / 0.3 = 3.33
    // lies between 2 and 4, and level 2, four times as dense, is taken; that is the 4 in the step
    // below.
    EXPECT_EQ(vcRasterFrame.PatternLevel, 2);
    EXPECT_EQ(vcRasterFrame.PatternStep, 54613);  // 65536 / 0.3 / 4 rounded down
    vcSetPointSize(1.3);
    // Half the size in sixteenths of a pixel: 1.3 * 8 = 10.4, kept as 10.
    EXPECT_EQ(vcRasterFrame.PointHalfSize, 10);
    // The offset is kept in 65536ths, so a quarter is 16384.
    vcSetLinePatternOffset(0.25);
    EXPECT_EQ(vcCurrentState.LinePatternOffset, 16384);
    // -0.00001 * 65536 is about -0.66; cutting off towards zero would give 0 instead of -1.
    vcSetLinePatternOffset(-0.00001);
    EXPECT_EQ(vcCurrentState.LinePatternOffset, -1);  // rounded down
    // A zero scale gives the densest level and a step that stays representable.
    vcSetLinePatternScale(0);
    EXPECT_EQ(vcRasterFrame.PatternLevel, 5);
    EXPECT_EQ(vcRasterFrame.PatternStep, INT32_MAX);
}

TEST_F(RenderState, PatternIndexSwitchesStippling)
{
    // The flag is already on by default; it takes a pattern with gaps for the stippled walkers to
    // be chosen.
    EXPECT_TRUE(vcCurrentState.LineStippling);
    // A pattern with all its bits set has no gaps, so the frame drops stippling and lines use the
    // plain walker.
    vcSetLinePatternIndex(0xFFFFFFFF);
    EXPECT_FALSE(vcRasterFrame.LineStippling);
    EXPECT_EQ(vcRasterFrame.LineWalker2D, vcTLineWalker::Walk3);
    vcSetLinePatternIndex(0xFF00FF00);
    EXPECT_TRUE(vcRasterFrame.LineStippling);
    EXPECT_EQ(vcRasterFrame.LineWalker2D, vcTLineWalker::Walk3Stippled);
    EXPECT_EQ(vcRasterFrame.LineWalker3D, vcTLineWalker::Walk3StippledDepth);
    // Level 0 weighs 256 where a bit is set, the highest bit first.
    EXPECT_EQ(vcRasterFrame.PatternWeights[0][0], 256);
    EXPECT_EQ(vcRasterFrame.PatternWeights[0][8], 0);
    EXPECT_EQ(vcRasterFrame.PatternWeights[0][32], 256);
    EXPECT_EQ(vcRasterFrame.PatternMasks[0], 0x00FF00FFu);
    // Level 1 holds the pattern twice as dense.
    EXPECT_EQ(vcRasterFrame.PatternWeights[1][3], 256);
    EXPECT_EQ(vcRasterFrame.PatternWeights[1][4], 0);
}

TEST_F(RenderState, EqualPatternLeavesTheTablesAlone)
{
    vcSetLinePatternIndex(0xFF00FF00);
    vcRasterFrame.PatternWeights[0][0] = 77;  // a mark the rebuild would overwrite
    vcTLinePattern same(0xFF00FF00);
    // The setter compares the contents and not the object: this is another pattern with equal
    // bits, and the tables are not built again.
    vcSetLinePattern(same);
    EXPECT_EQ(vcRasterFrame.PatternWeights[0][0], 77);
    // A different pattern does rebuild them, and as its highest bit is clear the mark gives way to
    // 0.
    vcSetLinePatternIndex(0x0F0F0F0F);
    EXPECT_EQ(vcRasterFrame.PatternWeights[0][0], 0);
}

TEST_F(RenderState, LineWalkerWidthFilterAndBlend)
{
    // Without smoothing a line is one pixel wide and needs no filter table, so the plain writer is
    // enough.
    vcSetLineSmoothing(false);
    EXPECT_EQ(vcRasterFrame.LineFilterWidth, 1);
    EXPECT_EQ(vcRasterFrame.LineFilterOffset, 0x8000);
    EXPECT_EQ(vcRasterFrame.LineBlendWriter, vcTLineBlendWriter::Mix);
    vcSetLineSmoothing(true);
    // The filter number picks the width: 1 gives three pixels, 2 gives four, with a table for that
    // width.
    vcSetLineFilter(2);
    EXPECT_EQ(vcRasterFrame.LineFilterWidth, 4);
    EXPECT_EQ(vcRasterFrame.LineFilterOffset, -0x10000);
    EXPECT_EQ(vcRasterFrame.ActiveFilterTable, vcRasterFrame.FilterTable4.data());
    EXPECT_EQ(vcRasterFrame.LineBlendWriter, vcTLineBlendWriter::MixFiltered);
    // Filter 0 goes back to a writer without a filter although smoothing stays on.
    vcSetLineFilter(0);
    EXPECT_EQ(vcRasterFrame.LineWalker2D, vcTLineWalker::Walk2);
    EXPECT_EQ(vcRasterFrame.LineBlendWriter, vcTLineBlendWriter::Mix);
    // An unknown filter keeps the walker and its width.
    vcSetLineFilter(5);
    EXPECT_EQ(vcRasterFrame.LineWalker2D, vcTLineWalker::Walk2);
    vcSetLineFilter(1);
    // The field is written directly, so the setter on the next line has to run after it to bring
    // the value into the frame.
    vcCurrentState.LineBlendBackground = 0x00102030;
    vcSetLineBlendFunction(1);
    EXPECT_EQ(vcRasterFrame.LineBlendWriter, vcTLineBlendWriter::AddSignedFiltered);
    // The bytes 10, 20 and 30 are spread out, one to each 16 bits, so that the channels can be
    // worked on side by side without carrying into one another.
    EXPECT_EQ(vcRasterFrame.LineBlendBackground, 0x0000001000200030ull);
    vcSetLineBlendFunction(3);
    EXPECT_EQ(vcRasterFrame.LineBlendWriter, vcTLineBlendWriter::TintFiltered);
    // This blend function leaves the background out, and the frame holds 0 although the state
    // still has the colour set above.
    EXPECT_EQ(vcRasterFrame.LineBlendBackground, 0u);
    // When depth is not read, 3D lines need no depth test and share the 2D walker.
    vcSetDepthBufferRead(false);
    EXPECT_EQ(vcRasterFrame.LineWalker3D, vcRasterFrame.LineWalker2D);
}

TEST_F(RenderState, EqualFilterRebuildsNothing)
{
    // An impossible width serves as a mark: it survives a call that returns early and is
    // overwritten by a real change.
    vcRasterFrame.LineFilterWidth = 99;
    vcSetLineFilter(vcCurrentState.LineFilter);
    EXPECT_EQ(vcRasterFrame.LineFilterWidth, 99);
    vcSetLineFilter(vcCurrentState.LineFilter == 1 ? 2 : 1);
    EXPECT_NE(vcRasterFrame.LineFilterWidth, 99);
}

TEST_F(RenderState, FilterCurvesAndTheirLengths)
{
    // The length tells which curve is meant: 49 values for the three-pixel filter, 65 for the
    // four-pixel one.
    std::vector<double> curve(49, 0.5);
    curve[0] = 1;
    vcSetLineFilterCurve(curve);
    // The curve runs from the middle of the line outwards and the table mirrors it over 97
    // entries: curve[0] = 1 lands at 48 as 256, and curve[48] = 0.5 at both ends as 128.
    EXPECT_EQ(vcRasterFrame.FilterTable3[48], 256);
    EXPECT_EQ(vcRasterFrame.FilterTable3[0], 128);
    EXPECT_EQ(vcRasterFrame.FilterTable3[96], 128);
    // A length of 50 fits neither filter, so it is reported and the curve set before stays.
    std::vector<double> wrong(50, 0.25);
    vcSetLineFilterCurve(wrong);
    EXPECT_TRUE(Debug.Saw("An array of 49 or 65 elements was expected"));
    EXPECT_EQ(vcCurrentState.LineFilterCurve3[1], 0.5);
    vcTLineIntensityCurve intensity{};
    intensity[3] = 0.501953125;  // 128.5 / 256: the half goes to the even 128
    vcSetLineIntensityCurve(intensity);
    EXPECT_EQ(vcRasterFrame.IntensityTable[3], 128);
}

TEST_F(RenderState, TexturingNeedsArgumentOneAndAnOperationOtherThanOne)
{
    vcTSurface texture(8, 8, 32, true);
    vcSetTexture(&texture, 0);
    // A texture alone does not turn texturing on: the shader's first colour argument is still 0.
    EXPECT_FALSE(vcRasterFrame.Texturing);
    vcSetTextureShaderColorArg1(1);
    vcSetTextureShaderColorOp(2);
    EXPECT_TRUE(vcRasterFrame.Texturing);
    EXPECT_EQ(vcRasterFrame.TextureCombiner, vcSWTextureCombiner(2));
    EXPECT_EQ(vcRasterFrame.Sampler2Mag, vcTSampler::SampleNearestWrap);
    EXPECT_EQ(vcRasterFrame.Sampler.ColumnShift, 21);
    EXPECT_EQ(vcRasterFrame.Sampler.RowShift, 50);
    // 8 x 8 gives 64 texels, and the mask 63 wraps an index into them.
    EXPECT_EQ(vcRasterFrame.Sampler.TexelMask, 63);
    EXPECT_EQ(vcRasterFrame.Sampler.FractionShiftV, 40);
    // Magnifying is now linear while minifying stays nearest, so the two need samplers of their
    // own.
    vcSetTextureMagFilter(1);
    EXPECT_EQ(vcRasterFrame.Sampler2Mag, vcTSampler::SampleBilinearWrap);
    EXPECT_EQ(vcRasterFrame.Sampler1Mag, vcTSampler::Sample1DLinear);
    EXPECT_TRUE(vcRasterFrame.SeparateMinification);
    vcSetTextureShaderColorOp(1);
    EXPECT_FALSE(vcRasterFrame.Texturing);
    // The texture is a local variable and must be let go before it is destroyed.
    vcSetTexture(nullptr, 0);
}

TEST_F(RenderState, TexturesOfOtherSizesClampAndAreReported)
{
    // Wrapping by a mask needs sides that are powers of two. A width of 6 is not, so the clamping
    // sampler is used, even though the height of 8 would do.
    vcTSurface texture(6, 8, 32, true);
    vcSetTextureShaderColorArg1(1);
    vcSetTextureShaderColorOp(0);
    vcSetTexture(&texture, 3);  // no smaller levels: stays on level 0
    EXPECT_TRUE(Debug.Saw("Texture width not a power of two"));
    EXPECT_FALSE(Debug.Saw("Texture height not a power of two"));
    EXPECT_EQ(vcCurrentState.Texture, &texture.PixelBuffer);
    EXPECT_EQ(vcRasterFrame.Sampler2Mag, vcTSampler::SampleNearestClamp);
    EXPECT_EQ(vcRasterFrame.Sampler.ColumnShift, 16);
    // The last column is 5, held in 65536ths; the last row, 7, is held as a whole number.
    EXPECT_EQ(vcRasterFrame.Sampler.ColumnLimitU, 5 * 65536);
    EXPECT_EQ(vcRasterFrame.Sampler.RowLimit, 7);
    // With a pass-through surface shader the replace spans are chosen.
    EXPECT_EQ(vcRasterFrame.TexturedSpans, vcTShadedSpans::Combined);
    vcSetSurfaceShaderOp(1);
    vcSelectTextureRoutines();
    EXPECT_EQ(vcRasterFrame.TexturedSpans, vcTShadedSpans::Replace);
    vcSetTexture(nullptr, 0);
    // With the texture gone spans are flat again, and the replacing operation set above still
    // picks the solid fill.
    EXPECT_EQ(vcRasterFrame.FlatSpans, vcTFlatSpans::FillSpansSolid);
}

TEST_F(RenderState, SurfaceShaderSettersSetBothHalves)
{
    // The arguments come in the order first argument, operation, second argument; each goes to the
    // colour half and the alpha half alike.
    vcSetSurfaceShader(2, 10, 4);
    const vcTPixelShader& s = vcCurrentState.SurfaceShader;
    EXPECT_EQ(s.ColorArg1, 2);
    EXPECT_EQ(s.AlphaArg1, 2);
    EXPECT_EQ(s.ColorArg2, 4);
    EXPECT_EQ(s.AlphaOp, 10);
    EXPECT_EQ(vcRasterFrame.SurfaceCombiner, vcSWSurfaceCombiner(10).Pixel);
}

TEST_F(RenderState, StoreOfAHalfPatternOffsetIsScaleIndependent)
{
    vcTState s(vcsmLine);
    // Half a pattern, already in 65536ths. Store must pass it on as it stands: taking it through
    // the scale of 0.1 would shift where the pattern begins.
    s.LinePatternOffset = 32768;
    s.LinePatternScale = 0.1;
    s.Store();
    EXPECT_EQ(vcCurrentState.LinePatternOffset, 32768);
    // 1 / 0.1 = 10 lies between 8 and 16, so the level with sixteen times the density is used.
    EXPECT_EQ(vcRasterFrame.PatternLevel, 4);
}

TEST_F(RenderState, StoreOfTheMatrixGroupChoosesTheCurrentMatrix)
{
    vcTState s(vcsmMatrix);
    s.MatrixMode = 2;
    s.Store();
    // Scaling works on the matrix that the mode selects, so after the store it must reach matrix 2
    // and leave matrix 1 an identity.
    vcScale(2, 3);
    EXPECT_EQ(vcCurrentState.Matrix[2][0], 2);
    EXPECT_EQ(vcCurrentState.Matrix[2][4], 3);
    EXPECT_EQ(vcCurrentState.Matrix[1][0], 1);
    vcSetMatrixMode(1);
}

TEST_F(RenderState, EmptyStateStoresNothing)
{
    vcSetPointSize(4);
    vcTState empty;
    // The empty object has a point size of 0; its mask of 0 is what keeps that from replacing the
    // 4.
    empty.Store();
    EXPECT_EQ(vcCurrentState.PointSize, 4);
}

TEST_F(RenderState, StoreOfRasterGroupRoundsTheAlphaReference)
{
    vcTState s(vcsmRaster);
    s.AlphaRef = 0.5;  // 127.5 goes to the even 128
    s.Store();
    EXPECT_EQ(vcRasterFrame.AlphaReference, 128);
    vcSetDepthOffset(1, 2);
    EXPECT_EQ(vcRasterFrame.DepthOffset, 0);
}

TEST_F(RenderState, CopyIntoTheCurrentViewportsStateAppliesIt)
{
    // The copy below writes to the state of the viewport in use. The live settings have to be
    // saved there first, or applying that state afterwards would put the old point size back over
    // the 6.
    vcSetPointSize(6);  // live, not yet in the viewport's state object
    vcTState source(vcsmColor);
    source.Color = 0xFF00FF00;
    Viewport->State.CopyFrom(vcsmColor, source);
    EXPECT_EQ(vcCurrentState.Color, 0xFF00FF00u);
    EXPECT_EQ(vcCurrentState.PointSize, 6);
    // The saved object now holds the 6 too, so live and saved state agree after the copy.
    EXPECT_EQ(Viewport->State.PointSize, 6);
}

TEST_F(RenderState, TextSettersMarkTheFontForSelection)
{
    // The flag is cleared by hand so that the next setter is the one that has to raise it.
    vcCurrentState.TextChanged = false;
    vcSetTextFont("DejaVu Sans");
    EXPECT_TRUE(vcCurrentState.TextChanged);
    vcCurrentState.TextChanged = false;
    vcSetTextHeight(5);
    // The text height does not call for another font, unlike the font's name and size, so the flag
    // stays down.
    EXPECT_FALSE(vcCurrentState.TextChanged);
    EXPECT_EQ(vcGetTextHeight(), 5);
    vcSetTextFontSize(20);
    EXPECT_TRUE(vcCurrentState.TextChanged);
    EXPECT_EQ(vcGetTextFontSize(), 20);
}
