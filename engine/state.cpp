/*
 * Moves render settings between stored state objects and the engine-wide current state, and gives
 * the groups their reset values. One copier does the plain field transfers. Load reads the current
 * state through it, while Store uses the setters, or refreshes afterwards, where the raster frame
 * holds values derived from a setting. CopyFrom and CopyTo work between objects, but wrap the copy
 * in a Load and a Store when the destination belongs to the current viewport, whose live settings
 * are in the current state. An object's StateMask limits what it hands on: a group without its bit
 * is neither stored nor copied out.
 */
#include "engine/state.h"

#include "engine/current_state.h"
#include "engine/matrices.h"
#include "engine/raster_frame.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <cmath>

namespace polyra {

namespace {

constexpr std::array<double, 9> Identity9 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Copies the groups of Mask field by field (the line pattern by content).
// The raster group carries the vector-text fields only between objects.
void CopyGroups(vcTStateFields& D, const vcTStateFields& S, uint32_t Mask, bool WithVectorText)
{
    if (Mask & vcsmPoint) {
        D.PointSize = S.PointSize;
        D.PointSmoothing = S.PointSmoothing;
    }
    if (Mask & vcsmLine) {
        D.LinePattern.CopyFrom(S.LinePattern);
        D.LineBlendBackground = S.LineBlendBackground;
        D.LineBlendFunction = S.LineBlendFunction;
        D.LineIntensityCurve = S.LineIntensityCurve;
        D.LineFilter = S.LineFilter;
        D.LineFilterCurve3 = S.LineFilterCurve3;
        D.LineFilterCurve4 = S.LineFilterCurve4;
        D.LineShading = S.LineShading;
        D.LineSmoothing = S.LineSmoothing;
        D.LineStippling = S.LineStippling;
        D.LineStyle = S.LineStyle;
        D.LinePatternFilter = S.LinePatternFilter;
        D.LinePatternMode = S.LinePatternMode;
        D.LinePatternOffset = S.LinePatternOffset;
        D.LinePatternScale = S.LinePatternScale;
        D.LinePatternInvert = S.LinePatternInvert;
    }
    if (Mask & vcsmPolygon) {
        D.PolygonFillMode = S.PolygonFillMode;
        D.PolygonCullMode = S.PolygonCullMode;
        // Pattern and gradient are copied as bare pointers, so after the copy both sides refer to
        // the same objects and own neither.
        D.PolygonPattern = S.PolygonPattern;
        D.PolygonPatternOffset = S.PolygonPatternOffset;
        D.PolygonPatternAngle = S.PolygonPatternAngle;
        D.PolygonPatternScale = S.PolygonPatternScale;
        D.PolygonShading = S.PolygonShading;
        D.PolygonSmoothing = S.PolygonSmoothing;
        D.PolygonTexturing = S.PolygonTexturing;
        D.PolygonGradient = S.PolygonGradient;
    }
    if (Mask & vcsmCurve) {
        D.CurveQuality = S.CurveQuality;
        D.CurveQualityMode = S.CurveQualityMode;
    }
    if (Mask & vcsmImage) {
        D.ImageAdjustment = S.ImageAdjustment;
        D.ImageAlignment = S.ImageAlignment;
        D.ImageAspectMode = S.ImageAspectMode;
        D.ImageDisplacement = S.ImageDisplacement;
        D.ImageDisplacementMode = S.ImageDisplacementMode;
        D.ImageDisplacementUnits = S.ImageDisplacementUnits;
        D.ImageHeight = S.ImageHeight;
        D.ImageMagFilter = S.ImageMagFilter;
        D.ImageMinFilter = S.ImageMinFilter;
        D.ImageMipFilter1 = S.ImageMipFilter1;
        D.ImageMipFilter2 = S.ImageMipFilter2;
        D.ImageMipBias = S.ImageMipBias;
        D.ImageMode = S.ImageMode;
        D.ImageOrientation = S.ImageOrientation;
        D.ImageSizeUnits = S.ImageSizeUnits;
        D.ImageWidth = S.ImageWidth;
    }
    if (Mask & vcsmText) {
        D.TextAdjustment = S.TextAdjustment;
        D.TextAlignment = S.TextAlignment;
        D.TextDisplacement = S.TextDisplacement;
        D.TextDisplacementMode = S.TextDisplacementMode;
        D.TextDisplacementUnits = S.TextDisplacementUnits;
        D.TextFont = S.TextFont;
        D.TextFontSize = S.TextFontSize;
        D.TextFontStyles = S.TextFontStyles;
        D.TextHeight = S.TextHeight;
        D.TextHeightUnits = S.TextHeightUnits;
        D.TextMode = S.TextMode;
        D.TextOrientation = S.TextOrientation;
        D.TextSmoothing = S.TextSmoothing;
        D.TextSmoothingMode = S.TextSmoothingMode;
    }
    if (Mask & vcsmSurfaceShader)
        D.SurfaceShader = S.SurfaceShader;
    if (Mask & vcsmTexture) {
        // Only the pointer to the mip level travels; the surface behind it has to outlive every
        // state that still names it.
        D.Texture = S.Texture;
        D.TextureUAddressing = S.TextureUAddressing;
        D.TextureVAddressing = S.TextureVAddressing;
        D.TextureFactor = S.TextureFactor;
        D.TextureBorderLoColor = S.TextureBorderLoColor;
        D.TextureBorderHiColor = S.TextureBorderHiColor;
        D.TextureMinFilter = S.TextureMinFilter;
        D.TextureMagFilter = S.TextureMagFilter;
        D.TextureMipFilter1 = S.TextureMipFilter1;
        D.TextureMipFilter2 = S.TextureMipFilter2;
        D.TextureMipBias = S.TextureMipBias;
        D.TextureShader = S.TextureShader;
    }
    if (Mask & vcsmMatrix) {
        D.MatrixMode = S.MatrixMode;
        D.Matrix = S.Matrix;
        D.Transformation = S.Transformation;
    }
    if (Mask & vcsmColor) {
        D.ClearColor = S.ClearColor;
        D.Color = S.Color;
        D.SecondaryColor = S.SecondaryColor;
        D.EdgeFlag = S.EdgeFlag;
        D.CursorX = S.CursorX;
        D.CursorY = S.CursorY;
    }
    if (Mask & vcsmScissor) {
        // Both rectangles travel together, since the second is the first one's counterpart in
        // surface pixels.
        D.Scissor = S.Scissor;
        D.CurrentScissor = S.CurrentScissor;
    }
    if (Mask & vcsmRaster) {
        D.TexCoord3 = S.TexCoord3;
        D.FogColor = S.FogColor;
        D.FogNear = S.FogNear;
        D.FogFar = S.FogFar;
        D.FogDensity = S.FogDensity;
        D.DepthOffsetFactor = S.DepthOffsetFactor;
        D.DepthOffsetUnits = S.DepthOffsetUnits;
        D.DepthBufferRead = S.DepthBufferRead;
        D.DepthBufferWrite = S.DepthBufferWrite;
        D.AlphaTest = S.AlphaTest;
        D.AlphaFunc = S.AlphaFunc;
        D.AlphaRef = S.AlphaRef;
        // Load and Store pass false here, so a round trip through the current state leaves an
        // object's own vector-text values as they were.
        if (WithVectorText) {
            D.VectorTextFont = S.VectorTextFont;
            D.VectorTextQuality = S.VectorTextQuality;
            D.VectorTextHeight = S.VectorTextHeight;
        }
    }
}

// Compares addresses, not contents: a state with equal settings does not count. Without a current
// viewport the answer is false.
bool IsCurrentViewportState(const vcTState* State)
{
    return vcCurrentState.Viewport && &vcCurrentState.Viewport->State == State;
}

}  // namespace

// Entry j is sqrt(t * t + 1) / sqrt(2) with t = j / 32, rising from about 0.707 at j = 0 to 1 at j
// = 32. Built on the first call and shared afterwards, so the reference stays valid.
const vcTLineIntensityCurve& vcDefaultLineIntensityCurve()
{
    static const vcTLineIntensityCurve curve = [] {
        vcTLineIntensityCurve c;
        for (int j = 0; j <= 32; ++j)
            c[j] = std::sqrt((j / 32.0) * (j / 32.0) + 1) / std::sqrt(2.0);
        return c;
    }();
    return curve;
}

// A Gaussian falling from the centre outwards: entry 0 is 1, entry 24 is exp(-1), about 0.37, and
// entry 48 is exp(-4), about 0.018. It holds one half only; vcSetLineFilterCurve mirrors it into
// the full table.
const vcTLineFilterCurve3& vcDefaultLineFilterCurve3()
{
    static const vcTLineFilterCurve3 curve = [] {
        vcTLineFilterCurve3 c;
        for (int j = 0; j <= 48; ++j)
            c[j] = std::exp(-(2 * j / 48.0) * (2 * j / 48.0));
        return c;
    }();
    return curve;
}

// The same Gaussian as the 49-entry curve, sampled more finely: exp(-1) falls on entry 32 and
// exp(-4) on entry 64.
const vcTLineFilterCurve4& vcDefaultLineFilterCurve4()
{
    static const vcTLineFilterCurve4 curve = [] {
        vcTLineFilterCurve4 c;
        for (int j = 0; j <= 64; ++j)
            c[j] = std::exp(-(2 * j / 64.0) * (2 * j / 64.0));
        return c;
    }();
    return curve;
}

// Writes the fields alone and calls no setter. Values derived from them in the raster frame are
// not refreshed, so resetting live settings takes a Store of the reset object or the matching
// update calls.
void vcResetStateFields(vcTStateFields& F, uint32_t Mask)
{
    if (Mask & vcsmPoint) {
        F.PointSize = 1.0;
        F.PointSmoothing = false;
    }
    if (Mask & vcsmLine) {
        F.LineBlendBackground = 0;
        F.LineBlendFunction = 0;
        F.LineIntensityCurve = vcDefaultLineIntensityCurve();
        F.LineFilter = 1;
        F.LineFilterCurve3 = vcDefaultLineFilterCurve3();
        F.LineFilterCurve4 = vcDefaultLineFilterCurve4();
        F.LineShading = false;
        F.LineSmoothing = true;
        F.LineStippling = true;
        F.LineStyle = 0;
        F.LinePattern.Composite = false;
        // All bits set means an unbroken line: vcUpdateLineRasterizer then leaves stippling off in
        // the raster frame although LineStippling is true.
        F.LinePattern.Pattern = 0xFFFFFFFFu;
        F.LinePatternFilter = 1;
        F.LinePatternMode = 1;
        F.LinePatternOffset = 0;
        F.LinePatternScale = 1.0;
        F.LinePatternInvert = false;
    }
    if (Mask & vcsmPolygon) {
        F.PolygonFillMode = 2;
        F.PolygonCullMode = 0;
        F.PolygonPattern = nullptr;
        F.PolygonPatternOffset = {};
        F.PolygonPatternAngle = 0;
        F.PolygonPatternScale = 1.0;
        F.PolygonShading = false;
        F.PolygonSmoothing = true;
        F.PolygonTexturing = true;
        F.PolygonGradient = nullptr;
    }
    if (Mask & vcsmCurve) {
        F.CurveQuality = 2.0;
        F.CurveQualityMode = 0;
    }
    if (Mask & vcsmImage) {
        F.ImageAdjustment = false;
        F.ImageAlignment = vcalBottomLeft;
        F.ImageAspectMode = 0;
        F.ImageDisplacement = 0;
        F.ImageDisplacementMode = 0;
        F.ImageDisplacementUnits = 2;
        F.ImageHeight = 1.0;
        F.ImageMagFilter = 0;
        F.ImageMinFilter = 0;
        F.ImageMipFilter1 = 0;
        F.ImageMipFilter2 = 0;
        F.ImageMipBias = 0;
        F.ImageMode = 1;
        F.ImageOrientation = 0;
        F.ImageSizeUnits = 0;
        F.ImageWidth = 1.0;
    }
    if (Mask & vcsmText) {
        F.TextAdjustment = true;
        F.TextAlignment = vcalBottomLeft;
        F.TextDisplacement = 0;
        F.TextDisplacementMode = 0;
        F.TextDisplacementUnits = 2;
        F.TextFont = "Arial";
        F.TextFontSize = 32;
        F.TextFontStyles = {};
        F.TextHeight = 12.0;
        F.TextHeightUnits = 2;
        F.TextMode = 1;
        F.TextOrientation = 0;
        F.TextSmoothing = true;
        F.TextSmoothingMode = vctsSuperSampling8x8;
    }
    if (Mask & vcsmTexture) {
        // PolygonTexturing resets to true, yet nothing is textured until a texture is set and the
        // shader's ColorArg1 becomes 1, the conditions vcSelectTextureRoutines checks.
        F.Texture = nullptr;
        F.TextureUAddressing = 1;
        F.TextureVAddressing = 1;
        F.TextureFactor = 0;
        F.TextureMinFilter = 0;
        F.TextureMagFilter = 0;
        F.TextureMipFilter1 = 0;
        F.TextureMipFilter2 = 0;
        F.TextureMipBias = 0;
        F.TextureShader = {0, 0, 0, 0, 0, 0};
    }
    // With both operations at 9 this shader is not the pass-through one (both at 1), so untextured
    // spans take the combined filler.
    if (Mask & vcsmSurfaceShader)
        F.SurfaceShader = {3, 0, 9, 3, 0, 9};
    if (Mask & vcsmMatrix) {
        F.MatrixMode = 1;
        // All three matrices become the identity, whichever of them MatrixMode selects.
        F.Matrix = {Identity9, Identity9, Identity9};
        F.Transformation = true;
    }
    if (Mask & vcsmColor) {
        F.ClearColor = 0x00000000u;
        F.Color = 0xFFFFFFFFu;
        F.SecondaryColor = 0xFFFFFFFFu;
        F.EdgeFlag = true;
        F.CursorX = 0;
        F.CursorY = 0;
    }
    if (Mask & vcsmScissor) {
        F.Scissor = {};
        F.CurrentScissor = {};
    }
    if (Mask & vcsmRaster) {
        F.TexCoord3.X = 0;
        F.TexCoord3.Y = 0;
        F.TexCoord3.Z = 0;
        F.TexCoord3.W = 1;
        // The literal exceeds the largest int32_t, hence the explicit cast; the field keeps the
        // same 32 bits and reads as a negative number.
        F.FogColor = static_cast<int32_t>(0xFF000000u);
        F.FogNear = 0;
        F.FogFar = 1.0;
        F.FogDensity = 1.0;
        F.DepthOffsetFactor = 0;
        F.DepthOffsetUnits = 0;
        F.DepthBufferRead = true;
        F.DepthBufferWrite = true;
        F.AlphaTest = false;
        F.AlphaFunc = 0;
        F.AlphaRef = 0;
        F.VectorTextFont = 0;
        F.VectorTextQuality = 1.0;
        F.VectorTextHeight = 1.0;
    }
}

// The braces on the base zero the plain fields; without them numbers and pointers would start out
// indeterminate.
vcTState::vcTState() : vcTStateFields{} {}

// Fields are zeroed before the reset, so groups outside the mask read as zero instead of leftover
// memory.
vcTState::vcTState(uint32_t pStateMask) : vcTStateFields{} { Reset(pStateMask); }

// Replaces the mask instead of adding to it. Groups left out keep their old field values but no
// longer count as held, so Store and the copies pass them by.
void vcTState::Reset(uint32_t pStateMask)
{
    StateMask = pStateMask;
    vcResetStateFields(*this, pStateMask);
}

// Like Reset, this replaces the mask, so groups held before and not named now are dropped from
// later transfers.
void vcTState::Load(uint32_t pStateMask)
{
    StateMask = pStateMask;
    CopyGroups(*this, vcCurrentState, pStateMask, false);
}

void vcTState::Store() const
{
    vcTCurrentState& c = vcCurrentState;
    const uint32_t m = StateMask;
    if (m & vcsmPoint) {
        vcSetPointSize(PointSize);
        vcSetPointSmoothing(PointSmoothing);
    }
    if (m & vcsmLine) {
        // Set before the blend function, whose setter picks the line writer and packs the
        // background from this field. In the other order the frame would keep a result worked out
        // from the old background.
        c.LineBlendBackground = LineBlendBackground;
        vcSetLineBlendFunction(LineBlendFunction);
        vcSetLineIntensityCurve(LineIntensityCurve);
        // An unchanged filter number makes this setter return early, but the curve setters below
        // refresh the filter table and the walker in any case.
        vcSetLineFilter(LineFilter);
        vcSetLineFilterCurve(LineFilterCurve3);
        vcSetLineFilterCurve(LineFilterCurve4);
        vcSetLineShading(LineShading);
        vcSetLineSmoothing(LineSmoothing);
        vcSetLineStippling(LineStippling);
        vcSetLineStyle(LineStyle);
        vcSetLinePatternFilter(LinePatternFilter);
        vcSetLinePatternMode(LinePatternMode);
        // Stored directly because the field is already 16.16. The setter takes pixels as a double
        // and would scale again: 1.5 is held as 98304, which it would multiply by 65536.
        c.LinePatternOffset = LinePatternOffset;
        vcSetLinePatternScale(LinePatternScale);
        vcSetLinePatternInvert(LinePatternInvert);
        vcSetLinePattern(LinePattern);
    }
    // Polygon, curve, image and text fields are copied as they are (the
    // polygon step refreshes no texture routine; a whole store does so in
    // its texture step).
    CopyGroups(c, *this, m & (vcsmPolygon | vcsmCurve | vcsmImage | vcsmText), false);
    // The text fields were copied past their setters, so the flag those would raise is raised
    // here.
    if (m & vcsmText)
        c.TextChanged = true;
    // This step also reselects the texture routines, still with the current texture fields; the
    // texture step below selects them again once its own fields are in.
    if (m & vcsmSurfaceShader) {
        c.SurfaceShader = SurfaceShader;
        vcSelectSurfaceShader();
    }
    if (m & vcsmTexture) {
        CopyGroups(c, *this, vcsmTexture, false);
        vcSelectTextureRoutines();
    }
    if (m & vcsmMatrix) {
        CopyGroups(c, *this, vcsmMatrix, false);
        // A mode outside 0 to 2 is stored as it is, but the selected matrix stays the previous
        // one, as in vcSetMatrixMode.
        if (MatrixMode >= 0 && MatrixMode <= 2)
            c.CurrentMatrix = MatrixMode;
        vcUpdateTransforms(7);
    }
    if (m & vcsmColor)
        CopyGroups(c, *this, vcsmColor, false);
    if (m & vcsmScissor) {
        // With a viewport, the rectangle in viewport pixels goes through the scissor setter.
        // Without one, both stored rectangles are taken as they are and the surface one becomes
        // the clip rectangle.
        if (c.Viewport) {
            vcSetScissor(Scissor.Left, Scissor.Top, Scissor.Right, Scissor.Bottom);
        } else {
            c.Scissor = Scissor;
            c.CurrentScissor = CurrentScissor;
            vcSWSetClipRectangles(CurrentScissor);
        }
    }
    if (m & vcsmRaster) {
        CopyGroups(c, *this, vcsmRaster, false);
        // DepthBufferRead is part of this group and decides which walker 3D lines use.
        vcUpdateLineRasterizer();
        vcRasterFrame.DepthOffset = 0;
        // The reference is scaled from 0 to 1 onto 0 to 255, so an AlphaRef of 1.0 becomes 255.
        vcRasterFrame.AlphaReference = vcRoundToInt32(AlphaRef * 255);
    }
}

void vcTState::CopyFrom(uint32_t CopyMask, const vcTState& SrcState)
{
    bool current = IsCurrentViewportState(this);
    // The object is out of date while its viewport is current. Loading everything first keeps the
    // final Store from putting old values back over live settings in groups that are not copied.
    if (current)
        Load(vcsmAll);
    uint32_t effective = CopyMask & SrcState.StateMask;
    // Groups already held stay held; the copy only adds bits.
    StateMask |= effective;
    CopyGroups(*this, SrcState, effective, true);
    if (current)
        Store();
}

void vcTState::CopyTo(uint32_t CopyMask, vcTState& DstState) const
{
    bool current = IsCurrentViewportState(&DstState);
    // The mirror of CopyFrom: the same refresh and reapplication, here for the destination.
    if (current)
        DstState.Load(vcsmAll);
    uint32_t effective = CopyMask & StateMask;
    DstState.StateMask |= effective;
    CopyGroups(DstState, *this, effective, true);
    if (current)
        DstState.Store();
}

void vcDestroyState(std::unique_ptr<vcTState>& State)
{
    if (!State)
        return;
    // While references remain, State stays non-null and goes on owning the object; only the last
    // drop frees it.
    if (--State->ReferenceCount <= 0)
        State.reset();
}

}  // namespace polyra
