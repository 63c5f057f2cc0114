#include "engine/raster_bands.h"

#include "engine/current_state.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_frame.h"
#include "engine/write_spans.h"
#include "platform/work_pieces.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

namespace polyra {

namespace {

namespace wp = vialtro::platform;

// Rows of a band at the least, and bands to a thread: threads that finish
// early take the bands of those that started late.
constexpr int32_t MinBandRows = 32;
constexpr std::size_t BandsPerThread = 2;

// The frame and the outcodes a thread draws its bands with.
[[gnu::tls_model("initial-exec")]] thread_local vcTRasterFrame BandFrame;
[[gnu::tls_model("initial-exec")]] thread_local std::vector<uint8_t> BandCodes;

// Whether the loaded batch may be drawn in bands.
bool Bandable(int32_t Kind, int32_t Coordinates)
{
    const vcTAssemblerRegisters& a = vcSWAssembler;
    const vcTRasterFrame& f = vcRasterFrame;
    if (Kind < 1 || Kind > 6 || Kind == 4 || Coordinates != 0 || a.Count < vcSWBandedMinVertices || a.First < 0)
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
    // Through indices, every band marks every position: not for a few
    // primitives out of a great many positions.
    return a.OutcodeStep == 0 && a.PositionLimit > 0 && a.PositionLimit <= 4 * int64_t(a.Count) + 65536;
}

// Primitives of a chunk: the rows a chunk's primitives reach are found
// once, and a band walks only the chunks that reach it.
constexpr int64_t ChunkPrimitives = 128;
// Chunks a band takes to find at a time.
constexpr int64_t BlockChunks = 16;

int32_t Corners(int32_t Kind) { return Kind == 1 ? 1 : (Kind <= 4 ? 2 : (Kind == 5 ? 3 : 4)); }

int64_t PrimitiveCount(int32_t Kind, int64_t Count)
{
    switch (Kind) {
    case 1: return Count;
    case 2: return Count / 2;
    case 3: return std::max<int64_t>(Count - 1, 0);
    default: return Count / Corners(Kind);
    }
}

// The vertex entries (from First) of primitives [P0, P1).
void EntryRange(int32_t Kind, int64_t P0, int64_t P1, int64_t& E0, int64_t& E1)
{
    switch (Kind) {
    case 1: E0 = P0, E1 = P1; break;
    case 3: E0 = P0, E1 = P1 + 1; break;
    default: E0 = Corners(Kind) * P0, E1 = Corners(Kind) * P1; break;
    }
}

// The rows each chunk's primitives may be drawn on, and what the batch
// leaves in the registers besides its pixels.
struct TChunks {
    std::vector<int32_t> Top, Bottom;  // Top > Bottom: nothing to draw
    std::vector<uint8_t> Bad;          // a bad index in the chunk
    std::vector<int64_t> LastGoodColor;  // the last primitive whose colour index is good, or -1
    std::vector<int32_t> Drawn;          // primitives that may draw
};

TChunks& Chunks()
{
    static TChunks chunks;
    return chunks;
}

// Finds the rows of chunk C as the assembler would meet its primitives: a
// primitive with a bad index or whose vertices all lie beyond one side of
// the clip rectangle draws nothing.
template <int Kind, vcTFetch F>
void FindChunk(const vcTAssemblerRegisters& A, int64_t Primitives, int64_t C, TChunks& T)
{
    constexpr int32_t corners = Kind == 1 ? 1 : (Kind <= 4 ? 2 : (Kind == 5 ? 3 : 4));
    const int64_t p0 = C * ChunkPrimitives, p1 = std::min(Primitives, p0 + ChunkPrimitives);
    int32_t top = INT32_MAX, bottom = INT32_MIN, drawn = 0;
    bool bad = false;
    int64_t lastGood = -1;
    const bool indexedColors = A.ColorFetch != vcTFetch::Direct;
    for (int64_t i = p0; i < p1; ++i) {
        bool colorGood = true;
        if (indexedColors)
            colorGood = vcSWReadIndex(A.ColorFetch, A.ColorSource + i * A.ColorStep) < A.ColorLimit;
        if (colorGood)
            lastGood = i;
        else
            bad = true;
        uint32_t v[corners];
        uint8_t codes = 0xFF;
        bool badIndex = false;
#pragma GCC unroll 4
        for (int32_t k = 0; k < corners; ++k) {
            int64_t e;
            if constexpr (Kind == 1)
                e = i;
            else if constexpr (Kind == 2)
                e = 2 * i + k;
            else if constexpr (Kind == 3)
                e = i + k;
            else
                e = corners * i + k;
            e += A.First;
            if constexpr (F == vcTFetch::Direct) {
                v[k] = uint32_t(e);
            } else {
                v[k] = vcSWReadIndex<F>(A.PositionSource + e * A.PositionStep);
                badIndex |= v[k] >= A.PositionLimit;
                if (badIndex)
                    break;
            }
            codes &= A.Outcodes[v[k]];
        }
        bad |= badIndex;
        if (badIndex || codes != 0 || !colorGood)
            continue;
        ++drawn;
#pragma GCC unroll 4
        for (int32_t k = 0; k < corners; ++k) {
            top = std::min(top, A.PositionArray[v[k]].Y >> 4);
            bottom = std::max(bottom, A.PositionArray[v[k]].Y >> 4);
        }
    }
    T.Top[size_t(C)] = top;
    T.Bottom[size_t(C)] = bottom;
    T.Bad[size_t(C)] = bad;
    T.LastGoodColor[size_t(C)] = lastGood;
    T.Drawn[size_t(C)] = drawn;
}

template <int Kind>
void FindChunkFetch(const vcTAssemblerRegisters& A, int64_t Primitives, int64_t C, TChunks& T)
{
    switch (A.PositionFetch) {
    case vcTFetch::Direct: FindChunk<Kind, vcTFetch::Direct>(A, Primitives, C, T); break;
    case vcTFetch::Indexed8: FindChunk<Kind, vcTFetch::Indexed8>(A, Primitives, C, T); break;
    case vcTFetch::Indexed16: FindChunk<Kind, vcTFetch::Indexed16>(A, Primitives, C, T); break;
    case vcTFetch::Indexed32: FindChunk<Kind, vcTFetch::Indexed32>(A, Primitives, C, T); break;
    }
}

void FindChunks(int32_t Kind, const vcTAssemblerRegisters& A, int64_t Primitives, int64_t C0, int64_t C1,
                TChunks& T)
{
    for (int64_t c = C0; c < C1; ++c)
        switch (Kind) {
        case 1: FindChunkFetch<1>(A, Primitives, c, T); break;
        case 2: FindChunkFetch<2>(A, Primitives, c, T); break;
        case 3: FindChunkFetch<3>(A, Primitives, c, T); break;
        case 5: FindChunkFetch<5>(A, Primitives, c, T); break;
        default: FindChunkFetch<6>(A, Primitives, c, T); break;
        }
}

// Draws the batch A within rows Top..Bottom: the runs of chunks that reach
// the band, the write rectangle cut to the band, and where it pays the
// outcodes of vertices [First, Last) also marking the vertices more than
// Reach rows above or below it, so that the assembler passes over the
// primitives of a chunk that cannot reach the band.
void DrawBand(const vcTAssemblerRegisters& A, int32_t Kind, int64_t Primitives, const vcTRasterFrame& Main,
              int32_t Top, int32_t Bottom, int32_t Reach, int64_t First, int64_t Last)
{
    const TChunks& t = Chunks();
    const int64_t chunks = int64_t(t.Top.size());
    const int32_t above = Top - Reach, below = Bottom + Reach;
    const auto reaches = [&](int64_t c) { return t.Top[size_t(c)] <= below && t.Bottom[size_t(c)] >= above; };
    // The band bits pay where many primitives of the chunks that reach the
    // band lie in chunks that also reach past it; where few do (the chunks of
    // a batch in the order of its rows), the write rectangle alone keeps
    // those in the band.
    int64_t inside = 0, across = 0;
    for (int64_t c = 0; c < chunks; ++c)
        if (reaches(c))
            (t.Top[size_t(c)] >= above && t.Bottom[size_t(c)] <= below ? inside : across) += t.Drawn[size_t(c)];
    const uint8_t* bandCodes = A.Outcodes;
    if (across * 8 > inside) {
        std::vector<uint8_t>& codes = BandCodes;
        if (codes.size() < size_t(Last) + 1)
            codes.resize(size_t(Last) + 1);
        const vcTVector2i* const positions = A.PositionArray;
        const uint8_t* const outcodes = A.Outcodes;
        uint8_t* const out = codes.data();
        for (int64_t v = First; v < Last; ++v) {
            const int32_t row = positions[v].Y >> 4;
            out[v] = uint8_t(outcodes[v] | (row < above ? vcSWAboveBand : 0) | (row > below ? vcSWBelowBand : 0));
        }
        out[Last] = out[First];
        bandCodes = out;
    }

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
    for (int64_t c = 0; c < chunks;) {
        if (!reaches(c)) {
            ++c;
            continue;
        }
        const int64_t c0 = c;
        while (c < chunks && reaches(c))
            ++c;
        // Primitives [p0, p1) as a batch of their own.
        const int64_t p0 = c0 * ChunkPrimitives, p1 = std::min(Primitives, c * ChunkPrimitives);
        int64_t e0, e1;
        EntryRange(Kind, p0, p1, e0, e1);
        vcTAssemblerRegisters& r = vcSWAssembler;
        r = A;
        r.Outcodes = bandCodes;
        r.First = int32_t(A.First + e0);
        r.Count = int32_t(e1 - e0);
        r.ColorSource = A.ColorSource + p0 * A.ColorStep;
        if (A.ColorFetch == vcTFetch::Direct && A.ColorStep != 0)
            r.ColorLimit = A.ColorLimit - p0;
        vcSWDrawPrimitives(Kind, 0);
    }
}

// The first row of each band and the end of the last, from 0: about as many
// primitives in every band, each chunk's counted at its middle row, so that
// a batch over part of the surface still keeps every thread busy; equal rows
// when nothing is drawn.
const std::vector<int32_t>& BandEdges(const TChunks& T, int32_t Top, int32_t Rows, std::size_t Bands)
{
    // Each band finds the same edges with its own.
    [[gnu::tls_model("initial-exec")]] static thread_local std::vector<int64_t> counts;
    [[gnu::tls_model("initial-exec")]] static thread_local std::vector<int32_t> edges;
    counts.assign(size_t(Rows), 0);
    int64_t total = 0;
    for (size_t c = 0; c < T.Top.size(); ++c)
        if (T.Drawn[c] > 0) {
            const int64_t middle = (int64_t(T.Top[c]) + T.Bottom[c]) / 2 - Top;
            counts[size_t(std::clamp<int64_t>(middle, 0, Rows - 1))] += T.Drawn[c];
            total += T.Drawn[c];
        }
    edges.assign(Bands + 1, Rows);
    edges[0] = 0;
    if (total == 0) {
        for (std::size_t k = 1; k < Bands; ++k)
            edges[k] = int32_t(wp::PieceRange(size_t(Rows), Bands, k).First);
        return edges;
    }
    // Band k ends after the row where the count passes k shares, every band
    // keeping at least one row.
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

// The rows of the write rectangle the batch's positions span, from at most
// SampledPositions of them spread evenly: only the number of bands follows
// from it (every band clips to its own rows), so that a batch over a few
// rows, such as a long profile line across the surface, is not drawn again
// by every band for a row or two each.
constexpr int64_t SampledPositions = 4096;

int64_t SpannedRows(const vcTAssemblerRegisters& A, int64_t First, int64_t Last, int32_t Top, int32_t Rows)
{
    if (Last <= First)
        return 0;
    const int64_t step = std::max<int64_t>(1, (Last - First) / SampledPositions);
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int64_t v = First; v < Last; v += step) {
        const int32_t row = A.PositionArray[v].Y >> 4;
        lo = std::min(lo, row);
        hi = std::max(hi, row);
    }
    const int32_t row = A.PositionArray[Last - 1].Y >> 4;
    lo = std::max(std::min(lo, row), Top);
    hi = std::min(std::max(hi, row), Top + Rows - 1);
    return hi >= lo ? int64_t(hi) - lo + 1 : 0;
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
    const int64_t spanned = SpannedRows(a, first, last, top, rows);
    const std::size_t bands = std::min<std::size_t>(BandsPerThread * wp::WorkThreads(),
                                                    std::size_t(std::max<int64_t>(spanned / MinBandRows, 1)));
    if (bands < 2) {
        vcSWDrawPrimitives(Kind, Coordinates);
        return;
    }
    const vcTAssemblerRegisters batch = a;
    const int64_t primitives = PrimitiveCount(Kind, a.Count);
    const int64_t chunks = (primitives + ChunkPrimitives - 1) / ChunkPrimitives;
    TChunks& t = Chunks();
    t.Top.resize(size_t(chunks));
    t.Bottom.resize(size_t(chunks));
    t.Bad.resize(size_t(chunks));
    t.LastGoodColor.resize(size_t(chunks));
    t.Drawn.resize(size_t(chunks));
    // One round of pieces: every band first takes blocks of chunks to find
    // until none is left, waits for the blocks others took, then draws. A
    // block is taken only by a running piece, which finds it at once, so the
    // wait always ends, with any number of threads.
    const int64_t blocks = (chunks + BlockChunks - 1) / BlockChunks;
    std::atomic<int64_t> nextBlock{0}, blocksDone{0};
    const vcTRasterFrame& main = f;
    wp::RunPieces(bands, [&](std::size_t k) {
        for (int64_t b; (b = nextBlock.fetch_add(1, std::memory_order_relaxed)) < blocks;) {
            FindChunks(Kind, batch, primitives, b * BlockChunks, std::min(chunks, (b + 1) * BlockChunks), t);
            blocksDone.fetch_add(1, std::memory_order_release);
        }
        for (int32_t spins = 0; blocksDone.load(std::memory_order_acquire) < blocks; ++spins)
            if (spins < 4096)
                _mm_pause();
            else
                std::this_thread::yield();
        const std::vector<int32_t>& edges = BandEdges(t, top, rows, bands);
        DrawBand(batch, Kind, primitives, main, top + edges[k], top + edges[k + 1] - 1, reach, first, last);
    });

    // What the batch leaves: any bad index, and the colour of the last
    // primitive whose colour index was good.
    int64_t lastGood = -1;
    for (int64_t c = 0; c < chunks; ++c) {
        a.BadIndex |= t.Bad[size_t(c)] != 0;
        lastGood = std::max(lastGood, t.LastGoodColor[size_t(c)]);
    }
    if (lastGood >= 0) {
        if (a.ColorFetch == vcTFetch::Direct) {
            if (a.ColorStep != 0 && lastGood >= a.ColorLimit)
                f.PrimitiveColor = vcCurrentState.Color;
            else
                std::memcpy(&f.PrimitiveColor, a.ColorSource + lastGood * a.ColorStep, 4);
        } else {
            const uint32_t i = vcSWReadIndex(a.ColorFetch, a.ColorSource + lastGood * a.ColorStep);
            std::memcpy(&f.PrimitiveColor, a.ColorArray + int64_t(i) * a.ColorArrayStride, 4);
        }
    }
}

}  // namespace polyra
