#pragma once
// Lines of the software rasteriser, in 2D and in 3D: the set-ups order the
// two end points along the major axis and load the line registers; the
// walker in the 2D or 3D slot of vcRasterFrame then steps one pixel along the
// major axis at a time and writes 1 to 4 pixels across the line through the
// line pixel writer (blend function) in its slot.
//
// Coverage: the first and last pixel of a line fade by how far its end
// points reach into them, everything is scaled by the line colour's alpha
// and by the slope-dependent intensity of smoothed lines; stippled walkers
// weigh each step by the line pattern, smoothed lines three or four pixels
// wide weigh each pixel across by the filter table.
//
// Every write stays inside vcRasterFrame.WriteRect: a line whose pixels all
// lie inside takes the unchecked loop, any other one tests each pixel.
// Slopes and pattern products use 64-bit intermediates, so lines of any
// extent inside a surface are exact.
//
// THE LINE REGISTERS BELONG TO THE CALLING THREAD (vcSWLine below), valid
// from one set-up to the end of its walker; only LinePatternOffset of the
// current state carries over from line to line.
#include "engine/raster_frame.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>

namespace polyra {

struct vcTLineRegisters {
    bool YMajor = false;
    int64_t MajorStep = 0, MinorStep = 0;  // bytes to the next pixel along each axis
    int32_t Slope = 0, AbsSlope = 0;       // 16.16 minor change per major pixel
    int32_t SlopeClass = 0;                // min(32, AbsSlope >> 11), of the intensity table
    int32_t Steps = 0;                     // (end >> 4) - (start >> 4) + 2, 28.4 majors
    uint32_t LineColor = 0, EndColor = 0;
    int32_t FilterWidth = 1, FilterOffset = 32768;
    int32_t Intensity = 255;
    // The end coverage: start S and end E in 24.8, S + 256, E - 256 and
    // (E - S) >> 1.
    int64_t Start = 0, End = 0, StartPlus = 0, EndMinus = 0, HalfLength = 0;
    int64_t MajorPosition = 0;  // 24.8, pixel-aligned
    int64_t MinorPosition = 0;  // 16.16 at MajorPosition
    int64_t Depth = 0, DepthStep = 0;        // 8.24
    uint32_t PatternPosition = 0;            // 16.16 pattern entries (wrapping)
    int32_t PatternStep = 0;
    bool DepthTest = false;
};

[[gnu::tls_model("initial-exec")]] extern thread_local constinit vcTLineRegisters vcSWLine;

// The mixing line writer on one pixel of value D: every channel
// d + floor((s - d) w / 256) = floor((d (256 - w) + s w) / 256) of the line
// colour's channel s, for a weight W of 0 to 256; two channels at a time,
// blue and red from BlueRed (Color & $00FF00FF), green and alpha from
// GreenAlpha ((Color >> 8) & $00FF00FF), each sum below 65536.
inline uint32_t vcSWMixLinePixel(uint32_t D, uint32_t BlueRed, uint32_t GreenAlpha, uint32_t W)
{
    const uint32_t v = 256 - W;
    const uint32_t br = (((D & 0x00FF00FFu) * v + BlueRed * W) >> 8) & 0x00FF00FFu;
    const uint32_t ga = (((D >> 8) & 0x00FF00FFu) * v + GreenAlpha * W) & 0xFF00FF00u;
    return br | ga;
}

// 2D set-ups, 28.4 end points, in the primitive colour.
void vcSWRasterLine2(const vcTVector2i& P, const vcTVector2i& Q);
void vcSWRasterLine2Clipped(const vcTVector2i& P, const vcTVector2i& Q);
// The pixels of vcSWRasterLine2, the line registers left as they were by a
// line the tabled walk takes: its set-up stays in processor registers. For
// the lines of a stream, which nothing reads the registers of.
void vcSWRasterLine2Direct(const vcTVector2i& P, const vcTVector2i& Q);
void vcSWRasterLine2Stippled(const vcTVector2i& P, const vcTVector2i& Q);
// With OutsideOnly, or when the cut leaves nothing, only the pattern offset
// advances by the whole segment.
void vcSWRasterLine2StippledClipped(const vcTVector2i& P, const vcTVector2i& Q, bool OutsideOnly);

// 3D set-ups from screen vertices (XF, YF, ZF, Color), through the 3D slot.
void vcSWRasterLine(const vcTScreenVertex& V0, const vcTScreenVertex& V1);
void vcSWRasterLineStippled(const vcTScreenVertex& V0, const vcTScreenVertex& V1);

// Asks the processor to fetch the pixels near the 2D segment P-Q (28.4, both
// inside the surface) ahead of its walk; draws nothing. A polyline's next
// segment lies in rows the walk of the current one has not reached.
void vcSWPrefetchLine2(const vcTVector2i& P, const vcTVector2i& Q);

// Position the loaded line and run the walker of the 2D or 3D slot.
void vcSWLineStart();
void vcSWLineStart3();

// The pattern step of pattern mode 1: Step * sqrt(1 + slope^2), the slope
// |Minor| / |Major| of the segment.
int32_t vcSWPatternStepSlope(int32_t Step, int64_t MinorExtent, int64_t MajorExtent);
// LinePatternOffset += (Step * (EndMajor - StartMajor)) >> 4.
void vcSWAdvancePatternOffset(int32_t Step, int64_t StartMajor, int64_t EndMajor);

// The coverage of the step at a 24.8 major position (at most the full
// coverage F = Intensity * 256 of the loaded line, Intensity already scaled
// by the colour's alpha).
uint32_t vcSWLineEndCoverage(int64_t MajorPosition, uint32_t Intensity);
// Stippled coverage at a 16.16 pattern position.
uint32_t vcSWLinePatternNearest(uint32_t Coverage, uint32_t PatternPosition);
uint32_t vcSWLinePatternLinear(uint32_t Coverage, uint32_t PatternPosition);

using vcTLineWalkerRoutine = void (*)();
// The walkers, in the order of vcTLineWalker.
extern const std::array<vcTLineWalkerRoutine, 16> vcSWLineWalkers;

}  // namespace polyra
