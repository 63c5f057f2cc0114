/*
 * Changes the live render settings and keeps the raster frame in step with them. Plain setters
 * store a value in the current state; those whose value feeds the rasterizer then call an update
 * routine that derives walkers, blend writers, filter and pattern tables, samplers or span
 * fillers. The update routines read the whole current state, not the changed value alone, so they
 * can be called after any direct write to its fields. A setting has to be stored before its update
 * runs. Numbers outside a known range mostly leave the previous routine selected.
 */
#include "engine/state_setters.h"

#include "engine/current_state.h"
#include "engine/raster_frame.h"
#include "engine/rounding.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"

#include <cmath>

namespace polyra {

namespace {

vcTCurrentState& S() { return vcCurrentState; }
vcTRasterFrame& R() { return vcRasterFrame; }

// The pattern object that vcSetLinePatternIndex fills.
vcTLinePattern& ScratchPattern()
{
    // One object reused by each call; vcSetLinePattern copies its content, so the current state
    // keeps no reference to it.
    static vcTLinePattern pattern(0);
    return pattern;
}

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, while 6 & 5 is 4.
// Zero and negative values are excluded first.
bool IsPowerOfTwo(int32_t V) { return V > 0 && (V & (V - 1)) == 0; }

// Rounds up for other values (5 gives 3); the sampler setup calls it only for powers of two, where
// the result is exact.
int32_t Log2(int32_t V)
{
    int32_t n = 0;
    while ((1 << n) < V)
        ++n;
    return n;
}

int32_t Saturate64(int64_t V)
{
    return V > INT32_MAX ? INT32_MAX : (V < INT32_MIN ? INT32_MIN : static_cast<int32_t>(V));
}

// Sets the one- and two-dimensional samplers of one direction together, nearest for filter 0 and
// linear for 1. Another filter number leaves the pair selected before.
void SelectSamplerPair(int32_t Filter, bool Magnification, vcTSampler Nearest1, vcTSampler Linear1,
                       vcTSampler Nearest2, vcTSampler Linear2)
{
    if (Filter != 0 && Filter != 1)
        return;
    vcTSampler one = Filter == 0 ? Nearest1 : Linear1;
    vcTSampler two = Filter == 0 ? Nearest2 : Linear2;
    if (Magnification) {
        R().Sampler1Mag = one;
        R().Sampler2Mag = two;
    } else {
        R().Sampler1Min = one;
        R().Sampler2Min = two;
    }
}

}  // namespace

void vcSetPointSmoothing(bool Value) { S().PointSmoothing = Value; }
void vcSetLineStyle(int32_t Value) { S().LineStyle = Value; }
void vcSetLinePatternMode(int32_t Value) { S().LinePatternMode = Value; }
void vcSetLinePatternInvert(bool Value) { S().LinePatternInvert = Value; }
void vcSetPolygonFillMode(int32_t Value) { S().PolygonFillMode = Value; }
void vcSetPolygonCullMode(int32_t Value) { S().PolygonCullMode = Value; }
void vcSetPolygonPattern(vcTPolygonPattern* Pattern) { S().PolygonPattern = Pattern; }
void vcSetPolygonPatternAngle(double Value) { S().PolygonPatternAngle = Value; }

void vcSetPolygonPatternOffset(double X, double Y)
{
    S().PolygonPatternOffset.X = X;
    S().PolygonPatternOffset.Y = Y;
}

void vcSetPolygonPatternScale(double Value) { S().PolygonPatternScale = Value; }
void vcSetPolygonSmoothing(bool Value) { S().PolygonSmoothing = Value; }
void vcSetPolygonGradient(vcTPolygonGradient* Gradient) { S().PolygonGradient = Gradient; }
void vcSetPolygonPatternCache(vcTPolygonPatternCache* Cache) { S().PolygonPatternCache = Cache; }
void vcSetPolygonPatternCaching(bool Value) { S().PolygonPatternCaching = Value; }
void vcSetCurveQuality(double Value) { S().CurveQuality = Value; }
void vcSetImageAlignment(vcTRectAlignment Value) { S().ImageAlignment = Value; }
void vcSetImageAspectMode(int32_t Value) { S().ImageAspectMode = Value; }
void vcSetImageDisplacement(double Value) { S().ImageDisplacement = Value; }
void vcSetImageDisplacementMode(int32_t Value) { S().ImageDisplacementMode = Value; }
void vcSetImageDisplacementUnits(int32_t Value) { S().ImageDisplacementUnits = Value; }
void vcSetImageMagFilter(int32_t Value) { S().ImageMagFilter = Value; }
void vcSetImageMinFilter(int32_t Value) { S().ImageMinFilter = Value; }

void vcSetImageMipFilter(int32_t Filter1, int32_t Filter2)
{
    S().ImageMipFilter1 = Filter1;
    S().ImageMipFilter2 = Filter2;
}

void vcSetImageMipBias(int32_t Value) { S().ImageMipBias = Value; }
void vcSetImageMode(int32_t Value) { S().ImageMode = Value; }
void vcSetImageOrientation(double Value) { S().ImageOrientation = Value; }

void vcSetImageSize(double Width, double Height)
{
    S().ImageWidth = Width;
    S().ImageHeight = Height;
}

void vcSetImageSizeUnits(int32_t Value) { S().ImageSizeUnits = Value; }
void vcSetTextAdjustment(bool Value) { S().TextAdjustment = Value; }
void vcSetTextAlignment(vcTRectAlignment Value) { S().TextAlignment = Value; }
void vcSetTextDisplacement(double Value) { S().TextDisplacement = Value; }
void vcSetTextDisplacementMode(int32_t Value) { S().TextDisplacementMode = Value; }
void vcSetTextDisplacementUnits(int32_t Value) { S().TextDisplacementUnits = Value; }
void vcSetTextHeight(double Value) { S().TextHeight = Value; }
void vcSetTextHeightUnits(int32_t Value) { S().TextHeightUnits = Value; }
void vcSetTextMode(int32_t Value) { S().TextMode = Value; }
void vcSetTextOrientation(double Value) { S().TextOrientation = Value; }
void vcSetTextureFactor(uint32_t Color) { S().TextureFactor = Color; }
void vcSetTextureBorderLoColor(uint32_t Color) { S().TextureBorderLoColor = Color; }
void vcSetTextureBorderHiColor(uint32_t Color) { S().TextureBorderHiColor = Color; }
void vcSetTextureMipBias(double Value) { S().TextureMipBias = Value; }
void vcSetDepthBufferWrite(bool Value) { S().DepthBufferWrite = Value; }

int32_t vcGetTextFontSize() { return S().TextFontSize; }
double vcGetTextHeight() { return S().TextHeight; }

void vcSetPointSize(double Size)
{
    S().PointSize = Size;
    // Half the size in sixteenths of a pixel, rounded down: a size of 3 gives 24, which is 1.5
    // pixels.
    R().PointHalfSize = vcFloorToInt32(Size * 8);
}

void vcSetLineBlendFunction(int32_t Value)
{
    S().LineBlendFunction = Value;
    vcUpdateLineBlend();
}

void vcSetLineIntensityCurve(const vcTLineIntensityCurve& Curve)
{
    S().LineIntensityCurve = Curve;
    // The frame remembers the curve its table was made from, so storing a state with the same
    // curve costs a comparison and no rebuild.
    if (Curve == R().IntensityTableCurve)
        return;
    R().IntensityTableCurve = Curve;
    // Weights become integers with 256 as one.
    for (size_t i = 0; i < Curve.size(); ++i)
        R().IntensityTable[i] = vcRoundToInt32(Curve[i] * 256);
}

void vcSetLineFilter(int32_t Value)
{
    // The refreshes are skipped for an unchanged number, so code that writes LineFilter directly
    // has to call the update routines itself.
    if (Value == S().LineFilter)
        return;
    S().LineFilter = Value;
    vcUpdateLineFilterTable();
    vcUpdateLineRasterizer();
}

// The length picks the curve: 49 entries for the three-pixel filter, 65 for the four-pixel one.
// Another length changes neither curve. Setting the curve that is not in use is allowed, because
// the active table follows LineFilter.
void vcSetLineFilterCurve(std::span<const double> Curve)
{
    if (Curve.size() == 49) {
        std::copy(Curve.begin(), Curve.end(), S().LineFilterCurve3.begin());
        if (!std::equal(Curve.begin(), Curve.end(), R().FilterTable3Curve.begin())) {
            std::copy(Curve.begin(), Curve.end(), R().FilterTable3Curve.begin());
            // Mirrors the half curve around index 48: i = 48 reads entry 0, while i = 0 and i = 96
            // both read entry 48. The table thus has 97 entries.
            for (int i = 0; i <= 96; ++i)
                R().FilterTable3[i] = vcRoundToInt32(Curve[std::abs(48 - i)] * 256);
            // A new version is taken only when table contents change, so setting the same curve
            // again leaves the version alone.
            R().FilterTableVersion = vcNewFilterTableVersion();
        }
    } else if (Curve.size() == 65) {
        std::copy(Curve.begin(), Curve.end(), S().LineFilterCurve4.begin());
        if (!std::equal(Curve.begin(), Curve.end(), R().FilterTable4Curve.begin())) {
            std::copy(Curve.begin(), Curve.end(), R().FilterTable4Curve.begin());
            // The same mirroring around index 64, giving 129 entries.
            for (int i = 0; i <= 128; ++i)
                R().FilterTable4[i] = vcRoundToInt32(Curve[std::abs(64 - i)] * 256);
            R().FilterTableVersion = vcNewFilterTableVersion();
        }
    } else {
        vcDebugOutput("An array of 49 or 65 elements was expected");
    }
    vcUpdateLineFilterTable();
    vcUpdateLineRasterizer();
}

void vcSetLineShading(bool Value)
{
    S().LineShading = Value;
    vcUpdateLineRasterizer();
}

void vcSetLineSmoothing(bool Value)
{
    S().LineSmoothing = Value;
    // Smoothing enters both derivations: the blend writer's filtered form and the width of the
    // walker.
    vcUpdateLineBlend();
    vcUpdateLineRasterizer();
}

void vcSetLineStippling(bool Value)
{
    S().LineStippling = Value;
    vcUpdateLineRasterizer();
}

void vcSetLinePattern(const vcTLinePattern& Pattern)
{
    S().LinePattern.CopyFrom(Pattern);
    // Needed because the pattern bits decide whether the frame stipples at all.
    vcUpdateLineRasterizer();
}

void vcSetLinePatternIndex(uint32_t Pattern)
{
    vcTLinePattern& scratch = ScratchPattern();
    scratch.Composite = false;
    scratch.Pattern = Pattern;
    vcSetLinePattern(scratch);
}

// Values other than 0 and 1 are stored, but the lookup in use stays.
void vcSetLinePatternFilter(int32_t Value)
{
    S().LinePatternFilter = Value;
    if (Value == 0)
        R().LinePatternLookup = vcTLinePatternLookup::Nearest;
    else if (Value == 1)
        R().LinePatternLookup = vcTLinePatternLookup::Linear;
}

// Converted to 16.16 and rounded down: 1.5 becomes 98304 and -0.25 becomes -16384.
void vcSetLinePatternOffset(double Value) { S().LinePatternOffset = vcFloorToInt32(Value * 65536); }

void vcSetLinePatternScale(double Value)
{
    S().LinePatternScale = Value;
    vcUpdateLinePatternStep();
}

void vcSetPolygonShading(bool Value)
{
    S().PolygonShading = Value;
    vcSelectTextureRoutines();
}

void vcSetTransformation(bool Value)
{
    S().Transformation = Value;
    vcSWSelectTransforms(3);
}

void vcSetMatrixMode(int32_t Value)
{
    S().MatrixMode = Value;
    // CurrentMatrix follows only valid modes, so it keeps naming one of the three matrices
    // whatever MatrixMode holds.
    if (Value >= 0 && Value <= 2)
        S().CurrentMatrix = Value;
}

void vcSetTexture(vcTSurface* Surface, int32_t Level)
{
    if (Surface) {
        // A report only: other sizes are accepted and get the clamping samplers in place of the
        // wrapping ones.
        if (!IsPowerOfTwo(Surface->Width))
            vcDebugOutput("Texture width not a power of two");
        if (!IsPowerOfTwo(Surface->Height))
            vcDebugOutput("Texture height not a power of two");
        vcTMipMap* level = &Surface->PixelBuffer;
        // Stops at the last level of the chain, so a Level beyond it selects the smallest
        // available; zero or less selects the base level.
        for (int32_t i = 0; i < Level && level->Next; ++i)
            level = level->Next;
        // The state points into the surface and does not own it. The surface has to stay alive
        // while set, since later refreshes read the level again.
        S().Texture = level;
    } else {
        S().Texture = nullptr;
    }
    vcSelectTextureRoutines();
}

void vcSetTextureMagFilter(int32_t Value)
{
    S().TextureMagFilter = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureMinFilter(int32_t Value)
{
    S().TextureMinFilter = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureMipFilter(int32_t Filter1, int32_t Filter2)
{
    S().TextureMipFilter1 = Filter1;
    S().TextureMipFilter2 = Filter2;
    vcSelectTextureRoutines();
}

void vcSetTextureShaderColorArg1(int32_t Value)
{
    S().TextureShader.ColorArg1 = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureShaderColorArg2(int32_t Value)
{
    S().TextureShader.ColorArg2 = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureShaderColorOp(int32_t Value)
{
    S().TextureShader.ColorOp = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureShaderAlphaArg1(int32_t Value)
{
    S().TextureShader.AlphaArg1 = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureShaderAlphaArg2(int32_t Value)
{
    S().TextureShader.AlphaArg2 = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureShaderAlphaOp(int32_t Value)
{
    S().TextureShader.AlphaOp = Value;
    vcSelectTextureRoutines();
}

void vcSetTextureShaderArg1(int32_t Value)
{
    vcSetTextureShaderColorArg1(Value);
    vcSetTextureShaderAlphaArg1(Value);
}

void vcSetTextureShaderArg2(int32_t Value)
{
    vcSetTextureShaderColorArg2(Value);
    vcSetTextureShaderAlphaArg2(Value);
}

void vcSetTextureShaderOp(int32_t Value)
{
    vcSetTextureShaderColorOp(Value);
    vcSetTextureShaderAlphaOp(Value);
}

void vcSetSurfaceShaderArg1(int32_t Value)
{
    S().SurfaceShader.ColorArg1 = Value;
    S().SurfaceShader.AlphaArg1 = Value;
    vcSelectSurfaceShader();
}

void vcSetSurfaceShaderArg2(int32_t Value)
{
    S().SurfaceShader.ColorArg2 = Value;
    S().SurfaceShader.AlphaArg2 = Value;
    vcSelectSurfaceShader();
}

void vcSetSurfaceShaderOp(int32_t Value)
{
    S().SurfaceShader.ColorOp = Value;
    S().SurfaceShader.AlphaOp = Value;
    vcSelectSurfaceShader();
}

void vcSetSurfaceShader(int32_t Arg1, int32_t Op, int32_t Arg2)
{
    // Each of the three calls reselects the routines; the last one runs with all three values in
    // place and decides the result.
    vcSetSurfaceShaderArg1(Arg1);
    vcSetSurfaceShaderArg2(Arg2);
    vcSetSurfaceShaderOp(Op);
}

void vcSetTextFont(const std::string& Name)
{
    S().TextFont = Name;
    // The font setters raise this flag and rebuild nothing themselves.
    S().TextChanged = true;
}

void vcSetTextFontSize(int32_t Value)
{
    S().TextFontSize = Value;
    S().TextChanged = true;
}

void vcSetTextFontStyles(vcTFontStyles Value)
{
    S().TextFontStyles = Value;
    S().TextChanged = true;
}

void vcSetTextSmoothing(bool Value)
{
    S().TextSmoothing = Value;
    S().TextChanged = true;
}

void vcSetDepthOffset(double Factor, double Units)
{
    S().DepthOffsetFactor = Factor;
    S().DepthOffsetUnits = Units;
    R().DepthOffset = 0;
}

void vcSetDepthBufferRead(bool Value)
{
    S().DepthBufferRead = Value;
    // Only the 3D line walker depends on depth reading; the 2D choice comes out the same.
    vcUpdateLineRasterizer();
}

// Derives the line walkers from smoothing, filter, stippling and depth reading. An unknown
// LineFilter with smoothing on updates the shading and stippling flags and keeps the walkers,
// width and offset as they were.
void vcUpdateLineRasterizer()
{
    vcTCurrentState& s = S();
    vcTRasterFrame& r = R();
    r.LineShading = s.LineShading;
    // An all-ones pattern has no gaps, so the plain walkers serve it even with stippling enabled.
    r.LineStippling = s.LineStippling && s.LinePattern.Pattern != 0xFFFFFFFFu;
    int32_t width;
    if (!s.LineSmoothing)
        width = 1;
    else if (s.LineFilter >= 0 && s.LineFilter <= 2)
        width = s.LineFilter + 2;
    else
        return;
    // The walker number is built from parts, which ties it to the order of the enum: width - 1,
    // plus 4 for stippling, plus 8 for depth reading in 3D. Filter 1 with a stipple and depth
    // reading has width 3, hence 6 in 2D and 14 in 3D.
    int32_t walker = (width - 1) + (r.LineStippling ? 4 : 0);
    r.LineWalker2D = static_cast<vcTLineWalker>(walker);
    r.LineWalker3D = static_cast<vcTLineWalker>(walker + (s.DepthBufferRead ? 8 : 0));
    // Each further pixel of width moves the start back by 0x8000, half of 0x10000, which keeps the
    // filter centred on the line.
    static constexpr int32_t offsets[4] = {0x8000, 0, -0x8000, -0x10000};
    r.LineFilterWidth = width;
    r.LineFilterOffset = offsets[width - 1];
}

// Picks the line writer and the background it blends with. The filtered writers lie four after the
// plain ones, so the enum order matters: function 2 with smoothing and filter 1 gives 2 + 4 = 6.
// An unknown function keeps the earlier writer.
void vcUpdateLineBlend()
{
    vcTCurrentState& s = S();
    vcTRasterFrame& r = R();
    bool filtered = s.LineSmoothing && s.LineFilter != 0;
    int32_t writer;
    switch (s.LineBlendFunction) {
    case 0: writer = 0; break;
    // A zero background needs no separate handling and shares the writer of function 2.
    case 1: writer = s.LineBlendBackground != 0 ? 1 : 2; break;
    case 2: writer = 2; break;
    case 3: writer = 3; break;
    default: writer = -1; break;
    }
    if (writer >= 0)
        r.LineBlendWriter = static_cast<vcTLineBlendWriter>(writer + (filtered ? 4 : 0));
    if (s.LineBlendFunction == 1 || s.LineBlendFunction == 2) {
        uint64_t b = static_cast<uint32_t>(s.LineBlendBackground);
        // Spreads the three low bytes into 16-bit lanes and drops the top one: 0x00112233 becomes
        // 0x0000001100220033.
        r.LineBlendBackground = (((b >> 16) & 0xFF) << 32) | (((b >> 8) & 0xFF) << 16) | (b & 0xFF);
    } else {
        r.LineBlendBackground = 0;
    }
}

// Filter 0 leaves the table pointer alone, as its lines use an unfiltered writer. The blend
// refresh follows because that choice depends on LineFilter too.
void vcUpdateLineFilterTable()
{
    if (S().LineFilter == 1)
        R().ActiveFilterTable = R().FilterTable3.data();
    else if (S().LineFilter == 2)
        R().ActiveFilterTable = R().FilterTable4.data();
    vcUpdateLineBlend();
}

void vcBuildLinePatternTables(uint32_t Pattern)
{
    vcTRasterFrame& r = R();
    if (Pattern == S().LinePattern.Pattern)
        return;
    S().LinePattern.Pattern = Pattern;
    // The highest bit comes first: entry 0 is bit 31. A set bit weighs 256, a clear one 0.
    for (int i = 0; i < 32; ++i)
        r.PatternWeights[0][i] = (Pattern >> (31 - i)) & 1 ? 256 : 0;
    // Each level averages neighbouring pairs of the one before, and the wrap repeats the shortened
    // pattern to fill 32 entries. For 0xF0000000, entry 0 is 256 up to level 2, then 128, 64 and
    // 32, the last being 4 / 32 of 256. Nothing is lost in the divisions, since 256 halves evenly
    // five times.
    for (int k = 1; k < 6; ++k)
        for (int j = 0; j < 32; ++j)
            r.PatternWeights[k][j] =
                (r.PatternWeights[k - 1][(2 * j) % 32] + r.PatternWeights[k - 1][(2 * j + 1) % 32]) / 2;
    // The masks number their bits by entry, so bit i stands for entry i, the reverse of the order
    // in Pattern.
    for (int k = 0; k < 6; ++k) {
        uint32_t mask = 0;
        for (int i = 0; i < 32; ++i)
            if (r.PatternWeights[k][i] != 0)
                mask |= 1u << i;
        r.PatternMasks[k] = mask;
        // Entry 32 repeats entry 0, so reading entries i and i + 1 works across the wrap at i =
        // 31.
        r.PatternWeights[k][32] = r.PatternWeights[k][0];
    }
    vcUpdateLinePatternStep();
}

void vcUpdateLinePatternStep()
{
    double scale = S().LinePatternScale;
    int32_t level = 0;
    if (scale < 1.0 / 16)
        level = 5;
    else if (scale < 1.0 / 8)
        level = 4;
    else if (scale < 1.0 / 4)
        level = 3;
    else if (scale < 1.0 / 2)
        level = 2;
    else if (scale < 1)
        level = 1;
    R().PatternLevel = level;
    R().ActivePatternWeights = R().PatternWeights[level].data();
    // The 16.16 advance per unit, divided by the entries merged at this level. For scale 0.3 that
    // is 65536 / 0.3 / 4, rounded down to 54613; from scale 1/16 upwards it does not exceed one
    // entry.
    R().PatternStep = vcFloorToInt32(65536.0 / scale / (1 << level));
}

// Fills the sampler's shifts and limits, in one layout for power-of-two sizes and another for the
// rest. A level without an owner counts as four bytes per texel.
void vcSWSetTextureSampler(const vcTMipMap& Level)
{
    vcTSamplerRegisters& g = R().Sampler;
    int32_t w = Level.Width, h = Level.Height;
    int32_t bytes = Level.Owner ? Level.Owner->BitsPerPixel / 8 : 4;
    g.Width = w;
    g.Height = h;
    g.Texels = Level.Offset;
    g.RowBytes = Saturate64(int64_t(bytes) * w);
    // The masks cover bits 5 to 8 and 9 to 12, next to each other without overlap; the fraction
    // shifts below bring the top four fraction bits of each coordinate to these places.
    g.FractionMaskU = 480;
    g.FractionMaskV = 7680;
    g.ColumnLimit = w - 1;
    g.NegativeWidth = -w;
    if (IsPowerOfTwo(w) && IsPowerOfTwo(h)) {
        int32_t a = Log2(w), b = Log2(h);
        // A 256 x 64 level has a = 8 and b = 6: mask 16383, column shift 16, row shift 42 and row
        // limit 63 << 8 = 16128. The row shift is smaller by a, which leaves the row already
        // multiplied by the width.
        g.TexelMask = static_cast<int32_t>(static_cast<uint32_t>(uint64_t(w) * uint64_t(h) - 1));
        g.ColumnShift = 24 - a;
        g.RowShift = 56 - a - b;
        g.ColumnLimitU = w - 1;
        g.RowLimitV = Saturate64(int64_t(h - 1) << a);
        g.FractionShiftU = 15 - a;
        g.FractionShiftV = 43 - b;
        g.RowLimit = g.RowLimitV;
    } else {
        g.TexelMask = 0;
        g.ColumnShift = 16;
        g.RowShift = 48;
        // Here coordinates are 16.16 and the limits are the last column and row in that form. The
        // product is saturated because it passes the int32_t range for sizes above 32768.
        g.ColumnLimitU = Saturate64(int64_t(w - 1) * 65536);
        g.RowLimitV = Saturate64(int64_t(h - 1) * 65536);
        g.FractionShiftU = 7;
        g.FractionShiftV = 35;
        g.RowLimit = h - 1;
    }
}

// Derives the span fillers, samplers and texture combiner from the texture, polygon and surface
// shader settings. Without texturing it sets the flat filler and returns, leaving the sampler
// choices of the last textured state in place.
void vcSelectTextureRoutines()
{
    vcTCurrentState& s = S();
    vcTRasterFrame& r = R();
    r.PolygonShading = s.PolygonShading;
    r.Texturing = s.PolygonTexturing && s.Texture && s.TextureShader.ColorArg1 == 1 && s.TextureShader.ColorOp != 1;
    // Minification needs its own sampler only when the two filters differ.
    r.SeparateMinification = r.Texturing && s.TextureMagFilter != s.TextureMinFilter;
    bool passThrough = s.SurfaceShader.ColorOp == 1 && s.SurfaceShader.AlphaOp == 1;
    if (!r.Texturing) {
        r.FlatSpans = passThrough ? vcTFlatSpans::FillSpansSolid : vcTFlatSpans::FillSpansCombined;
        return;
    }
    const vcTMipMap& level = *s.Texture;
    bool powers = IsPowerOfTwo(level.Width) && IsPowerOfTwo(level.Height);
    bool bytes = level.Owner && level.Owner->BitsPerPixel == 8;
    using T = vcTSampler;
    T n1, l1, n2, l2;
    // Four sampler families by size and texel depth. Only power-of-two levels that are not 8-bit
    // have separate one-dimensional samplers; the others use one pair for both.
    if (powers && !bytes) {
        n1 = T::Sample1DNearestBorder, l1 = T::Sample1DLinear, n2 = T::SampleNearestWrap, l2 = T::SampleBilinearWrap;
    } else if (powers) {
        n1 = n2 = T::SampleNearestWrap8, l1 = l2 = T::SampleBilinearWrap8;
    } else if (!bytes) {
        n1 = n2 = T::SampleNearestClamp, l1 = l2 = T::SampleBilinearClamp;
    } else {
        n1 = n2 = T::SampleNearestClamp8, l1 = l2 = T::SampleBilinearClamp8;
    }
    SelectSamplerPair(s.TextureMagFilter, true, n1, l1, n2, l2);
    // A minification filter of 2 hands the choice to the first mip filter.
    SelectSamplerPair(s.TextureMinFilter == 2 ? s.TextureMipFilter1 : s.TextureMinFilter, false, n1, l1, n2, l2);
    // Selection starts with the magnifying sampler.
    r.Sampler2Current = r.Sampler2Mag;
    r.TextureCombiner = vcSWTextureCombiner(s.TextureShader.ColorOp);
    vcSWSetTextureSampler(level);
    vcTShadedSpans spans = vcTShadedSpans::Combined;
    // The direct fillers skip the surface shader, so they are allowed only when it passes colours
    // through.
    if (passThrough && s.TextureShader.ColorOp == 0)
        spans = vcTShadedSpans::Replace;
    else if (passThrough && s.TextureShader.ColorOp == 2)
        spans = vcTShadedSpans::Modulate;
    r.GradientSpans = spans;
    r.TexturedSpans = spans;
}

void vcSelectSurfaceShader()
{
    const vcTSurfaceCombinerSet& set = vcSWSurfaceCombiner(S().SurfaceShader.ColorOp);
    R().SurfaceCombiner = set.Pixel;
    R().SurfaceCombinerRow = set.Row;
    R().SurfaceCombinerSpan = set.Span;
    // The span fillers store colours as they are only under a pass-through
    // surface shader, so they follow it.
    vcSelectTextureRoutines();
}

}  // namespace polyra
