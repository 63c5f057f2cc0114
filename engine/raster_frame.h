#pragma once
// The frame of the software rasteriser: fixed-point formats, the working
// registers the drawing procedures load before a batch of primitives, the
// routine slots the state setters fill, the two vertex records, the lookup
// tables and the clipping of 2D polygons and lines.
//
// Formats: screen x, y in 28.4 (16 units per pixel, surface pixels with
// (0, 0) the top-left pixel); line major positions 24.8; slopes, minor
// positions and polygon edge x 16.16; depth 8.24 unsigned; texture
// coordinates 0.24 of a power-of-two level, 16.16 texels of any other level;
// colours packed $AARRGGBB.
//
// THE RASTER FRAME IS ENGINE-WIDE STATE (vcRasterFrame below): one set of
// registers and slots for the whole process, unguarded. Only the drawing
// thread touches it, one primitive batch at a time. The one exception is a
// batch drawn in row bands (raster_bands.h): while a band is drawn, the
// thread drawing it reaches its own copy of the registers through the same
// name, the write rectangle cut to its band.
//
// Slots of routines that this module does not hold (line walkers, line
// writers, samplers, span fillers) name their routine by a small enum; the
// rasterising modules keep the routines in tables in the enum's order, so the
// choice is still made once per state change.
#include "engine/pixel_combiners.h"
#include "engine/vector_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace polyra {

enum class vcTLineWalker : uint8_t {
    Walk1, Walk2, Walk3, Walk4,
    Walk1Stippled, Walk2Stippled, Walk3Stippled, Walk4Stippled,
    Walk1Depth, Walk2Depth, Walk3Depth, Walk4Depth,
    Walk1StippledDepth, Walk2StippledDepth, Walk3StippledDepth, Walk4StippledDepth,
};

enum class vcTLineBlendWriter : uint8_t {
    Mix, AddSigned, Add, Tint, MixFiltered, AddSignedFiltered, AddFiltered, TintFiltered,
};

enum class vcTLinePatternLookup : uint8_t { Nearest, Linear };

enum class vcTSampler : uint8_t {
    Sample1DNearestBorder, Sample1DLinear, SampleNearestWrap, SampleBilinearWrap,
    SampleNearestWrap8, SampleBilinearWrap8, SampleNearestClamp, SampleBilinearClamp,
    SampleNearestClamp8, SampleBilinearClamp8,
};

// Untextured triangle spans.
enum class vcTFlatSpans : uint8_t { FillSpansSolid, FillSpansCombined };
// Gradient and textured triangle spans (each slot names its own family).
enum class vcTShadedSpans : uint8_t { Replace, Modulate, Combined };

// The sampler constants of the current texture level (W = 2^a, H = 2^b on a
// power-of-two level), in the order the texture set-up loads them.
struct vcTSamplerRegisters {
    int32_t Width = 0;
    int32_t Height = 0;
    const uint8_t* Texels = nullptr;
    int32_t TexelMask = 0;     // W * H - 1 (power-of-two levels only, else 0)
    int32_t RowBytes = 0;      // bytes per pixel * W
    int32_t ColumnShift = 0;   // 24 - a; 16 on other levels
    int32_t RowShift = 0;      // 56 - a - b; 48
    int32_t ColumnLimitU = 0;  // W - 1; the clamp limit (W - 1) * 65536
    int32_t RowLimitV = 0;     // (H - 1) * 2^a; the clamp limit (H - 1) * 65536
    int32_t FractionShiftU = 0;  // 15 - a; 7
    int32_t FractionShiftV = 0;  // 43 - b; 35
    int32_t FractionMaskU = 0;   // 480
    int32_t FractionMaskV = 0;   // 7680
    int32_t ColumnLimit = 0;     // W - 1
    int32_t RowLimit = 0;        // (H - 1) * 2^a; H - 1 on other levels
    int32_t NegativeWidth = 0;   // -W
};

// The screen vertex of the 3D viewport mapping.
struct vcTScreenVertex {
    float X, Y, Z;       // pixels, depth 0 near to 1 far
    int32_t XF, YF, ZF;  // 28.4, 28.4, 8.24, truncated
    uint32_t Color;
    float RHW;           // 1 / W of the clip-space vertex
    float UW, VW, RW;    // texture coordinates times RHW
};

// The 2D polygon vertex of the rasteriser.
struct vcTFixedVertex {
    int32_t X, Y;  // 28.4
    uint32_t Color;
    int32_t U, V;  // in the format of the current texture level
};

// A growable vertex list: an append that finds it full lengthens it to
// count + 4096 entries. Count alone is authoritative.
struct vcTFixedVertexList {
    std::vector<vcTFixedVertex> Vertex;
    int32_t Count = 0;
};

template <std::size_t N>
std::array<double, N> NotMadeYet()
{
    std::array<double, N> a;
    a.fill(std::numeric_limits<double>::quiet_NaN());
    return a;
}

// The registers and slots: everything of the frame but its vertex lists,
// copied whole into the frame of a thread that draws a band.
struct vcTRasterRegisters {
    // Target registers, loaded from the current viewport before a batch.
    uint8_t* PixelBase = nullptr;  // first pixel of the surface
    int64_t Pitch = 0;
    int64_t DepthDelta = 0;        // depth buffer address minus pixel address
    // The pixels that may be written, inclusive: the current scissor within
    // a 32-bit surface (Left > Right when nothing may be written). Every
    // raster routine keeps its writes inside it.
    vcTRectanglei WriteRect{{{0, 0, -1, -1}}};
    uint32_t PrimitiveColor = 0;
    // Clip registers in 28.4, loaded from the current scissor (L, T, R, B):
    // the scissor (16L, 16T, 16R, 16B), the line clip rectangle two pixels
    // inside it, the polygon clip rectangle up to the far edges of the last
    // column and row. An empty scissor gives inverted rectangles that keep
    // nothing.
    vcTRectanglei ScissorRect{};
    vcTRectanglei LineClipRect{};
    vcTRectanglei PolygonClipRect{};
    // Half the point side in 28.4 (PointSize * 8, rounded down): also the
    // point size in 1/8 pixel that the setter keeps.
    int32_t PointHalfSize = 8;
    // The 3D viewport transform of the current-most updated viewport:
    // x scale, y scale, depth scale, w scale, x offset, y offset and two zero
    // offsets; single precision scaled by 16 for 28.4 (depth and w scales
    // not), double precision in pixels.
    std::array<float, 8> ViewportTransformS{};
    std::array<double, 8> ViewportTransformD{};

    // Line tables and slots.
    std::array<int32_t, 33> IntensityTable{};
    std::array<int32_t, 97> FilterTable3{};
    std::array<int32_t, 129> FilterTable4{};
    // The curves the three tables were last made from (not a number until
    // then): setting the same curve again, as every state restore does,
    // leaves its table as it is.
    std::array<double, 33> IntensityTableCurve = NotMadeYet<33>();
    std::array<double, 49> FilterTable3Curve = NotMadeYet<49>();
    std::array<double, 65> FilterTable4Curve = NotMadeYet<65>();
    const int32_t* ActiveFilterTable = nullptr;  // FilterTable3 or FilterTable4
    // A number no other contents of the two filter tables had: what the line
    // walker made from them is still good while it is the same.
    uint64_t FilterTableVersion = 0;
    std::array<std::array<int32_t, 33>, 6> PatternWeights{};
    std::array<uint32_t, 6> PatternMasks{};
    int32_t PatternLevel = 0;
    const int32_t* ActivePatternWeights = nullptr;  // PatternWeights[PatternLevel]
    int32_t PatternStep = 65536;                    // 16.16
    bool LineShading = false;
    bool LineStippling = false;
    vcTLineWalker LineWalker2D = vcTLineWalker::Walk3;
    vcTLineWalker LineWalker3D = vcTLineWalker::Walk3Depth;
    int32_t LineFilterWidth = 3;
    int32_t LineFilterOffset = -32768;  // 16.16
    vcTLineBlendWriter LineBlendWriter = vcTLineBlendWriter::MixFiltered;
    uint64_t LineBlendBackground = 0;  // red in bits 32-39, green 16-23, blue 0-7
    vcTLinePatternLookup LinePatternLookup = vcTLinePatternLookup::Linear;

    // Combiner slots.
    vcTSurfaceCombiner SurfaceCombiner = nullptr;
    vcTSurfaceRowCombiner SurfaceCombinerRow = nullptr;
    vcTSurfaceSpanCombiner SurfaceCombinerSpan = nullptr;
    vcTTextureCombiner TextureCombiner = nullptr;

    // Texture slots.
    bool PolygonShading = false;
    bool Texturing = false;
    bool SeparateMinification = false;
    vcTSampler Sampler1Mag = vcTSampler::Sample1DNearestBorder;
    vcTSampler Sampler1Min = vcTSampler::Sample1DNearestBorder;
    vcTSampler Sampler2Mag = vcTSampler::SampleNearestWrap;
    vcTSampler Sampler2Min = vcTSampler::SampleNearestWrap;
    vcTSampler Sampler2Current = vcTSampler::SampleNearestWrap;
    vcTFlatSpans FlatSpans = vcTFlatSpans::FillSpansCombined;
    vcTShadedSpans GradientSpans = vcTShadedSpans::Combined;
    vcTShadedSpans TexturedSpans = vcTShadedSpans::Combined;
    vcTSamplerRegisters Sampler;

    // The 3D rasteriser's per-primitive depth offset and the integer alpha
    // reference (AlphaRef * 255, rounded).
    double DepthOffset = 0;
    int32_t AlphaReference = 0;
};

static_assert(std::is_trivially_copyable_v<vcTRasterRegisters>);

struct vcTRasterFrame : vcTRasterRegisters {
    // The polygon vertex lists; clipping leaves the result in Input.
    vcTFixedVertexList Input;
    vcTFixedVertexList Output;

    vcTRasterFrame();
};

// THE engine-wide raster frame.
extern vcTRasterFrame vcEngineRasterFrame;
// The frame the calling thread draws with: the engine-wide one, or the
// thread's own while it draws a band. It and the engine's other thread-local
// state take the initial-exec model: where the engine is a shared library (the
// test builds), a thread_local of the default model costs a call at every
// access, one that the address sanitizer intercepts, and every pixel reads
// the frame; the library is loaded with the program, never opened later, as
// the model asks.
[[gnu::tls_model("initial-exec")]] extern thread_local constinit vcTRasterFrame* vcThreadRasterFrame;
#define vcRasterFrame (*::polyra::vcThreadRasterFrame)

// Loads the pixel base, pitch, depth delta and write rectangle from the
// surface of the current viewport (all zero and nothing writable without one,
// or with a surface that is not 32-bit). A current scissor that reaches past
// the surface also gets its clip rectangles cut to the surface.
void vcSWLoadTargetRegisters();
// Loads the three clip rectangles from a scissor in inclusive surface pixels;
// Left > Right or Top > Bottom means the scissor is empty.
void vcSWSetClipRectangles(const vcTRectanglei& Scissor);
// A filter table version not given out before (from 1 on).
uint64_t vcNewFilterTableVersion();

// The lookup tables, built on first use and read-only afterwards:
// R[0] = 0, R[i] = 2^30 div i (262,137 entries);
const int32_t* vcSWReciprocalTable();
constexpr int32_t vcSWReciprocalTableSize = 262137;
// the four bilinear weights (15 - fx)(15 - fy), fx(15 - fy), (15 - fx)fy,
// fx fy times 17/15, rounded, each in the four 16-bit lanes of its word,
// indexed fy * 16 + fx;
const std::array<std::array<uint64_t, 4>, 256>& vcSWBilinearWeights();
// floor(sqrt(1 + (i / 256)^2) * 32768) for i = 0..256.
const int32_t* vcSWSlopeLengthTable();

// Polygon clipping to the polygon clip rectangle.
void vcSWAddPolygonVertex(const vcTFixedVertex& Vertex);
void vcSWAddClipOutputVertex(const vcTFixedVertex& Vertex);
// Side 0 X >= left, 1 Y >= top, 2 X <= right, 3 Y <= bottom (edges inside).
bool vcSWInsideClipSide(int32_t Index, int32_t Side);
// Where the edge between two input vertices meets the line of a side; the
// same point whichever way the edge is walked.
vcTFixedVertex vcSWIntersectClipSide(int32_t Index1, int32_t Index2, int32_t Side);
// Clips the input list against left, top, right and bottom; the input list
// then holds the clipped polygon (its count may be below 3).
void vcSWClipPolygon();
// Liang-Barsky clip of a 28.4 segment to the line clip rectangle; true when
// nothing is left. Cut ends are rounded to the nearest unit.
bool vcSWClipLine(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, int32_t& OX0, int32_t& OY0, int32_t& OX1,
                  int32_t& OY1);

}  // namespace polyra
