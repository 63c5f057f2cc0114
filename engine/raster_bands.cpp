#include "engine/raster_bands.h"

#include "engine/current_state.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_frame.h"
#include "engine/write_spans.h"
#include "platform/work_pieces.h"

#include <algorithm>
#include <vector>

namespace polyra {

namespace {

namespace wp = vialtro::platform;

// Rows of a band at the least.
constexpr int32_t MinBandRows = 64;

// The frame and the outcodes a thread draws its bands with.
thread_local vcTRasterFrame BandFrame;
thread_local std::vector<uint8_t> BandCodes;

// Whether the loaded batch may be drawn in bands.
bool Bandable(int32_t Kind, int32_t Coordinates)
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    const vcTRasterFrame& f = vcRasterFrame;
    if (Kind < 1 || Kind > 6 || Coordinates != 0 || a.Count < vcSWBandedMinVertices || a.First < 0)
        return false;
    if (f.LineStippling && Kind >= 2 && Kind <= 4)
        return false;
    if (!f.PixelBase || f.WriteRect.Left > f.WriteRect.Right
        || int64_t(f.WriteRect.Bottom) - f.WriteRect.Top + 1 < vcSWBandedMinRows)
        return false;
    if (vcSWNotingWrites() || wp::WorkThreads() < 2 || !a.Outcodes || !a.PositionArray)
        return false;
    if (a.PositionFetch == vcTFetch::Direct)
        // In place: the positions and outcodes are the arrays, vertex by vertex.
        return a.PositionSource == reinterpret_cast<const uint8_t*>(a.PositionArray) && a.PositionStep == 8
            && a.OutcodeStep == 1 && int64_t(a.First) + a.Count <= a.PositionLimit;
    return a.OutcodeStep == 0 && a.PositionLimit > 0;
}

// What a band's batch left besides its pixels.
struct TBandResult {
    bool BadIndex = false;
    uint32_t PrimitiveColor = 0;
};

// Draws the batch A within rows Top..Bottom: the outcodes of vertices
// [First, Last) get the band bits of vertices more than Reach rows above or
// below the band, so that the assembler passes over every primitive that
// cannot reach the band, and the write rectangle is cut to the band.
void DrawBand(const vcTAssemblerRegisters& A, int32_t Kind, const vcTRasterFrame& Main, int32_t Top,
              int32_t Bottom, int32_t Reach, int64_t First, int64_t Last, TBandResult& Result)
{
    std::vector<uint8_t>& codes = BandCodes;
    if (codes.size() < size_t(Last) + 1)
        codes.resize(size_t(Last) + 1);
    const vcTVector2i* const positions = A.PositionArray;
    const uint8_t* const outcodes = A.Outcodes;
    uint8_t* const out = codes.data();
    const int32_t above = Top - Reach, below = Bottom + Reach;
    for (int64_t v = First; v < Last; ++v) {
        const int32_t row = positions[v].Y >> 4;
        out[v] = uint8_t(outcodes[v] | (row < above ? vcSWAboveBand : 0) | (row > below ? vcSWBelowBand : 0));
    }
    out[Last] = out[First];

    vcTRasterFrame& own = BandFrame;
    static_cast<vcTRasterRegisters&>(own) = Main;
    own.WriteRect.Top = Top;
    own.WriteRect.Bottom = Bottom;
    struct TRestore {
        vcTRasterFrame* Frame = vcThreadRasterFrame;
        vcTAssemblerRegisters Assembler = vcSWAssembler;
        ~TRestore()
        {
            vcThreadRasterFrame = Frame;
            vcSWAssembler = Assembler;
        }
    } restore;
    vcThreadRasterFrame = &own;
    vcSWAssembler = A;
    vcSWAssembler.Outcodes = out;
    vcSWAssembler.BadIndex = false;
    vcSWDrawPrimitives(Kind, 0);
    Result.BadIndex = vcSWAssembler.BadIndex;
    Result.PrimitiveColor = own.PrimitiveColor;
}

// The first row of each band and the end of the last, from 0: about as many
// vertices inside the clip rectangle in every band, so that a batch over
// part of the surface still keeps every thread busy; equal rows when no
// vertex lies inside.
const std::vector<int32_t>& BandEdges(const vcTAssemblerRegisters& A, int64_t First, int64_t Last, int32_t Top,
                                      int32_t Rows, std::size_t Bands)
{
    static std::vector<int32_t> counts, edges;
    counts.assign(size_t(Rows), 0);
    int64_t total = 0;
    for (int64_t v = First; v < Last; ++v)
        if ((A.Outcodes[v] & vcSWClipBits) == 0) {
            const int64_t row = std::clamp<int64_t>((A.PositionArray[v].Y >> 4) - Top, 0, Rows - 1);
            ++counts[size_t(row)];
            ++total;
        }
    edges.assign(Bands + 1, Rows);
    edges[0] = 0;
    if (total == 0) {
        for (std::size_t k = 1; k < Bands; ++k)
            edges[k] = int32_t(wp::PieceRange(size_t(Rows), Bands, k).First);
        return edges;
    }
    // Band k ends after the row where the count passes k + 1 shares, every
    // band keeping at least one row.
    int64_t sum = 0;
    std::size_t k = 1;
    for (int32_t row = 0; row < Rows && k < Bands; ++row) {
        sum += counts[size_t(row)];
        while (k < Bands && sum * int64_t(Bands) >= total * int64_t(k)) {
            edges[k] = std::max(row + 1, edges[k - 1] + 1);
            ++k;
        }
    }
    for (; k < Bands; ++k)
        edges[k] = edges[k - 1] + 1;
    for (std::size_t j = Bands - 1; j >= 1 && edges[j] >= edges[j + 1]; --j)
        edges[j] = edges[j + 1] - 1;
    return edges;
}

}  // namespace

void vcSWDrawPrimitivesBanded(int32_t Kind, int32_t Coordinates)
{
    if (!Bandable(Kind, Coordinates)) {
        vcSWDrawPrimitives(Kind, Coordinates);
        return;
    }
    vcTAssemblerRegisters& a = vcSWAssembler;
    vcTRasterFrame& f = vcRasterFrame;
    // Rows a primitive may write beyond its vertices: a filtered line two
    // across and one past its ends, a point half its side, a polygon none;
    // a row more for the rounding of 28.4 to pixels.
    const int32_t reach = Kind == 1 ? (f.PointHalfSize >> 4) + 2 : (Kind <= 4 ? 4 : 2);
    const int64_t first = a.PositionFetch == vcTFetch::Direct ? a.First : 0;
    const int64_t last = a.PositionFetch == vcTFetch::Direct ? int64_t(a.First) + a.Count : a.PositionLimit;

    const int32_t top = f.WriteRect.Top, rows = f.WriteRect.Bottom - top + 1;
    const std::size_t bands = std::min<std::size_t>(wp::WorkThreads(), std::size_t(std::max(rows / MinBandRows, 1)));
    const std::vector<int32_t>& edges = BandEdges(a, first, last, top, rows, bands);
    std::vector<TBandResult> results(bands);
    const vcTAssemblerRegisters batch = a;
    const vcTRasterFrame& main = f;
    wp::RunPieces(bands, [&](std::size_t k) {
        DrawBand(batch, Kind, main, top + edges[k], top + edges[k + 1] - 1, reach, first, last, results[k]);
    });
    // Every band walked every primitive: each left what the batch leaves.
    a.BadIndex |= results[0].BadIndex;
    f.PrimitiveColor = results[0].PrimitiveColor;
}

}  // namespace polyra
