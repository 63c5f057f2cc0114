#pragma once
// The setters of the current state. Most store their argument into the
// field of the same name; the others keep the rasteriser's derived forms up
// to date (fixed-point copies, lookup tables and the chosen raster routines
// in vcRasterFrame), so that routines are chosen when a setting changes and
// never per pixel. vcTState::Store applies a whole state through them.
#include "engine/state.h"

#include <cstdint>
#include <span>
#include <string>

namespace polyra {

class vcTSurface;
class vcTPolygonPatternCache;

// Setters that only store.
void vcSetPointSmoothing(bool Value);
void vcSetLineStyle(int32_t Value);
void vcSetLinePatternMode(int32_t Value);
void vcSetLinePatternInvert(bool Value);
void vcSetPolygonFillMode(int32_t Value);
void vcSetPolygonCullMode(int32_t Value);
void vcSetPolygonPattern(vcTPolygonPattern* Pattern);
void vcSetPolygonPatternAngle(double Value);
void vcSetPolygonPatternOffset(double X, double Y);
void vcSetPolygonPatternScale(double Value);
void vcSetPolygonSmoothing(bool Value);
void vcSetPolygonGradient(vcTPolygonGradient* Gradient);
void vcSetPolygonPatternCache(vcTPolygonPatternCache* Cache);
void vcSetPolygonPatternCaching(bool Value);
void vcSetCurveQuality(double Value);
void vcSetImageAlignment(vcTRectAlignment Value);
void vcSetImageAspectMode(int32_t Value);
void vcSetImageDisplacement(double Value);
void vcSetImageDisplacementMode(int32_t Value);
void vcSetImageDisplacementUnits(int32_t Value);
void vcSetImageMagFilter(int32_t Value);
void vcSetImageMinFilter(int32_t Value);
void vcSetImageMipFilter(int32_t Filter1, int32_t Filter2);
void vcSetImageMipBias(int32_t Value);
void vcSetImageMode(int32_t Value);
void vcSetImageOrientation(double Value);
void vcSetImageSize(double Width, double Height);
void vcSetImageSizeUnits(int32_t Value);
void vcSetTextAdjustment(bool Value);
void vcSetTextAlignment(vcTRectAlignment Value);
void vcSetTextDisplacement(double Value);
void vcSetTextDisplacementMode(int32_t Value);
void vcSetTextDisplacementUnits(int32_t Value);
void vcSetTextHeight(double Value);
void vcSetTextHeightUnits(int32_t Value);
void vcSetTextMode(int32_t Value);
void vcSetTextOrientation(double Value);
void vcSetTextureFactor(uint32_t Color);
void vcSetTextureBorderLoColor(uint32_t Color);
void vcSetTextureBorderHiColor(uint32_t Color);
void vcSetTextureMipBias(double Value);
void vcSetDepthBufferWrite(bool Value);

int32_t vcGetTextFontSize();
double vcGetTextHeight();

// Setters with derived forms.
// The point size in 1/8 pixel (PointSize * 8 rounded down).
void vcSetPointSize(double Size);
void vcSetLineBlendFunction(int32_t Value);
void vcSetLineIntensityCurve(const vcTLineIntensityCurve& Curve);
// An equal value changes nothing.
void vcSetLineFilter(int32_t Value);
// 49 values set LineFilterCurve3, 65 values LineFilterCurve4; another length
// reports "An array of 49 or 65 elements was expected" and changes no curve.
void vcSetLineFilterCurve(std::span<const double> Curve);
void vcSetLineShading(bool Value);
void vcSetLineSmoothing(bool Value);
void vcSetLineStippling(bool Value);
void vcSetLinePattern(const vcTLinePattern& Pattern);
// A simple pattern with these bits ($FF00FF00 dashes of eight, $FFFFFFFF solid).
void vcSetLinePatternIndex(uint32_t Pattern);
// 0 the nearest pattern lookup, 1 the linear one; other values keep the routine.
void vcSetLinePatternFilter(int32_t Value);
// The 16.16 offset (Value * 65536 rounded down).
void vcSetLinePatternOffset(double Value);
void vcSetLinePatternScale(double Value);
void vcSetPolygonShading(bool Value);
// With the transformation off, 2D coordinates are taken as pixels.
void vcSetTransformation(bool Value);
// The matrix mode; the current matrix follows for 0, 1 and 2.
void vcSetMatrixMode(int32_t Value);
// The surface's first mip level, followed Level times (stopping at the last);
// null clears the texture. Sides that are not powers of two are reported
// ("Texture width not a power of two", "... height ...") and set all the same.
void vcSetTexture(vcTSurface* Surface, int32_t Level);
void vcSetTextureMagFilter(int32_t Value);
void vcSetTextureMinFilter(int32_t Value);
void vcSetTextureMipFilter(int32_t Filter1, int32_t Filter2);
void vcSetTextureShaderColorArg1(int32_t Value);
void vcSetTextureShaderColorArg2(int32_t Value);
void vcSetTextureShaderColorOp(int32_t Value);
void vcSetTextureShaderAlphaArg1(int32_t Value);
void vcSetTextureShaderAlphaArg2(int32_t Value);
void vcSetTextureShaderAlphaOp(int32_t Value);
void vcSetTextureShaderArg1(int32_t Value);
void vcSetTextureShaderArg2(int32_t Value);
void vcSetTextureShaderOp(int32_t Value);
void vcSetSurfaceShaderArg1(int32_t Value);
void vcSetSurfaceShaderArg2(int32_t Value);
void vcSetSurfaceShaderOp(int32_t Value);
void vcSetSurfaceShader(int32_t Arg1, int32_t Op, int32_t Arg2);
void vcSetTextFont(const std::string& Name);
void vcSetTextFontSize(int32_t Value);
void vcSetTextFontStyles(vcTFontStyles Value);
void vcSetTextSmoothing(bool Value);
void vcSetDepthOffset(double Factor, double Units);
void vcSetDepthBufferRead(bool Value);

// The upkeep of the derived forms.
// Line flags, walkers, filter width and start offset.
void vcUpdateLineRasterizer();
// The line blend writer and the background lanes.
void vcUpdateLineBlend();
// The active filter table of the current LineFilter.
void vcUpdateLineFilterTable();
// Installs a simple pattern mask into the current line pattern and builds
// its six pattern levels (nothing when the mask is unchanged).
void vcBuildLinePatternTables(uint32_t Pattern);
// The pattern level and step of the current LinePatternScale.
void vcUpdateLinePatternStep();
// Texturing flags, samplers, span fillers, texture combiner and registers.
void vcSelectTextureRoutines();
// The sampler registers of a texture level.
void vcSWSetTextureSampler(const vcTMipMap& Level);
// The surface combiner of SurfaceShader.ColorOp.
void vcSelectSurfaceShader();

}  // namespace polyra
