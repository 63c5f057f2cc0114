#pragma once
// vcTState, the storable form of the engine's render settings. Every
// viewport owns one that holds its settings while another viewport is
// current, and a stack of eight more for vcPushState / vcPopState. The live
// settings are the engine-wide current state (current_state.h); Load copies
// it into an object, Store applies an object to it through the setters, and
// CopyFrom / CopyTo copy between objects. The settings fall into groups named
// by the bits of a group mask; StateMask tells which groups an object holds.
#include "engine/line_pattern.h"
#include "engine/memory_surface.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace polyra {

class vcTPolygonPattern;
class vcTPolygonGradient;

constexpr uint32_t vcsmPoint = 0x1;
constexpr uint32_t vcsmLine = 0x2;
constexpr uint32_t vcsmPolygon = 0x4;
constexpr uint32_t vcsmCurve = 0x8;
constexpr uint32_t vcsmImage = 0x10;
constexpr uint32_t vcsmText = 0x20;
constexpr uint32_t vcsmTexture = 0x80;
constexpr uint32_t vcsmSurfaceShader = 0x100;
constexpr uint32_t vcsmMatrix = 0x200;
constexpr uint32_t vcsmColor = 0x400;
constexpr uint32_t vcsmScissor = 0x800;
constexpr uint32_t vcsmRaster = 0x1000;
constexpr uint32_t vcsmAll = 0xFFFF;
// Used only by vcPushState; they name no group of vcTState.
constexpr uint32_t vcsmViewport = 0x1000000;
constexpr uint32_t vcsmContext = 0x2000000;

using vcTLineIntensityCurve = std::array<double, 33>;
using vcTLineFilterCurve3 = std::array<double, 49>;
using vcTLineFilterCurve4 = std::array<double, 65>;
using vcPMipMap = vcTMipMap*;

// A combiner stage: arguments and operations are numbers of the pixel
// combiner tables.
struct vcTPixelShader {
    int32_t ColorArg1, ColorArg2, ColorOp, AlphaArg1, AlphaArg2, AlphaOp;
};

enum vcTRectAlignment : int32_t {
    vcalTopLeft, vcalTopMiddle, vcalTopRight, vcalMiddleLeft, vcalCenter, vcalMiddleRight,
    vcalBottomLeft, vcalBottomMiddle, vcalBottomRight,
};

enum vcTTextSmoothingMode : int32_t { vctsSuperSampling2x2, vctsSuperSampling4x4, vctsSuperSampling8x8 };

enum vcTFontStyle : int32_t { vcfsBold, vcfsItalics };

// A set of vcTFontStyle, as bits 1 << style.
struct vcTFontStyles {
    uint8_t Bits = 0;
    bool Contains(vcTFontStyle Style) const { return (Bits >> Style) & 1; }
    void Include(vcTFontStyle Style) { Bits |= static_cast<uint8_t>(1 << Style); }
    friend bool operator==(vcTFontStyles, vcTFontStyles) = default;
};

// The settings of all groups, in declaration order. Every field without a
// reader in the engine ("carried only") travels with every transfer.
struct vcTStateFields {
    // vcsmPoint
    double PointSize;
    bool PointSmoothing;
    // vcsmLine
    int32_t LineBlendBackground;
    int32_t LineBlendFunction;
    vcTLineIntensityCurve LineIntensityCurve;
    int32_t LineFilter;
    vcTLineFilterCurve3 LineFilterCurve3;
    vcTLineFilterCurve4 LineFilterCurve4;
    bool LineShading;
    bool LineSmoothing;
    bool LineStippling;
    int32_t LineStyle;
    vcTLinePattern LinePattern;  // owned; copied by content
    int32_t LinePatternFilter;
    int32_t LinePatternMode;
    int32_t LinePatternOffset;  // 16.16
    double LinePatternScale;
    bool LinePatternInvert;
    // vcsmPolygon
    int32_t PolygonFillMode;
    int32_t PolygonCullMode;
    vcTPolygonPattern* PolygonPattern;  // not owned; null: solid fill
    vcTVector2 PolygonPatternOffset;
    double PolygonPatternAngle;
    double PolygonPatternScale;
    bool PolygonShading;
    bool PolygonSmoothing;
    bool PolygonTexturing;
    vcTPolygonGradient* PolygonGradient;  // not owned; null: none
    int32_t CurveMode;  // carried in objects only; no transfer touches it
    // vcsmCurve
    double CurveQuality;
    int32_t CurveQualityMode;
    // vcsmImage
    bool ImageAdjustment;
    vcTRectAlignment ImageAlignment;
    int32_t ImageAspectMode;
    double ImageDisplacement;
    int32_t ImageDisplacementMode;
    int32_t ImageDisplacementUnits;
    double ImageHeight;
    int32_t ImageMagFilter;
    int32_t ImageMinFilter;
    int32_t ImageMipFilter1;
    int32_t ImageMipFilter2;
    double ImageMipBias;
    int32_t ImageMode;
    double ImageOrientation;
    int32_t ImageSizeUnits;
    double ImageWidth;
    // vcsmText
    bool TextAdjustment;
    vcTRectAlignment TextAlignment;
    double TextDisplacement;
    int32_t TextDisplacementMode;
    int32_t TextDisplacementUnits;
    std::string TextFont;
    int32_t TextFontSize;
    vcTFontStyles TextFontStyles;
    double TextHeight;
    int32_t TextHeightUnits;
    int32_t TextMode;
    double TextOrientation;
    bool TextSmoothing;
    vcTTextSmoothingMode TextSmoothingMode;
    // vcsmTexture
    vcPMipMap Texture;  // the current texture level (the surface is not owned)
    int32_t TextureUAddressing;
    int32_t TextureVAddressing;
    uint32_t TextureFactor;
    uint32_t TextureBorderLoColor;
    uint32_t TextureBorderHiColor;
    int32_t TextureMinFilter;
    int32_t TextureMagFilter;
    int32_t TextureMipFilter1;
    int32_t TextureMipFilter2;
    double TextureMipBias;
    vcTPixelShader TextureShader;
    // vcsmSurfaceShader
    vcTPixelShader SurfaceShader;
    // vcsmMatrix
    int32_t MatrixMode;
    vcTMatrixArray Matrix;
    bool Transformation;
    // vcsmColor
    uint32_t ClearColor;
    uint32_t Color;
    uint32_t SecondaryColor;
    bool EdgeFlag;
    double CursorX;
    double CursorY;
    // vcsmScissor: in viewport pixels, and in surface pixels clamped to the
    // surface (Left > Right marks an empty scissor)
    vcTRectanglei Scissor;
    vcTRectanglei CurrentScissor;
    // vcsmRaster
    vcTVector4 TexCoord3;
    int32_t FogColor;
    double FogNear;
    double FogFar;
    double FogDensity;
    double DepthOffsetFactor;
    double DepthOffsetUnits;
    bool DepthBufferRead;
    bool DepthBufferWrite;
    bool AlphaTest;
    int32_t AlphaFunc;
    double AlphaRef;
    int32_t VectorTextFont;  // carried in objects only
    double VectorTextQuality;
    double VectorTextHeight;
};

// Gives the groups of Mask in Fields their reset values.
void vcResetStateFields(vcTStateFields& Fields, uint32_t Mask);

// The default curves of smoothed lines.
const vcTLineIntensityCurve& vcDefaultLineIntensityCurve();
const vcTLineFilterCurve3& vcDefaultLineFilterCurve3();
const vcTLineFilterCurve4& vcDefaultLineFilterCurve4();

class vcTState : public vcTStateFields {
public:
    uint32_t StateMask = 0;
    int32_t ReferenceCount = 1;

    // Holds no group: StateMask 0, a simple line pattern 0, every field zero.
    vcTState();
    // Holds the groups of the mask at their reset values.
    explicit vcTState(uint32_t pStateMask);

    // StateMask := the mask; every group in it gets its reset values.
    void Reset(uint32_t pStateMask);
    // StateMask := the mask; its groups are copied from the current state.
    void Load(uint32_t pStateMask);
    // Applies the groups of StateMask to the current state through the setters.
    void Store() const;
    // Copies the groups in CopyMask that the source holds and ORs them into
    // StateMask; the state of the current viewport is refreshed from the
    // current state first and applied to it again afterwards.
    void CopyFrom(uint32_t CopyMask, const vcTState& SrcState);
    void CopyTo(uint32_t CopyMask, vcTState& DstState) const;
};

// Drops one reference; frees the state and empties State when none is left.
void vcDestroyState(std::unique_ptr<vcTState>& State);

}  // namespace polyra
