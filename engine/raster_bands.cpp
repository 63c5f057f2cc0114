#include "engine/raster_bands.h"

#include "engine/current_state.h"
#include "engine/primitive_assemblers.h"
#include "engine/raster_frame.h"
#include "engine/write_spans.h"
#include "platform/work_pieces.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace polyra {

namespace {

namespace wp = vialtro::platform;

// Primitives sorted per piece before the bands are drawn.
constexpr std::size_t MinSortedPrimitives = 4096;
// Rows of a band at the least; a thread takes about two bands.
constexpr int32_t MinBandRows = 48;

uint32_t ReadIndex(vcTFetch F, const uint8_t* P)
{
    switch (F) {
    case vcTFetch::Indexed8: return *P;
    case vcTFetch::Indexed16: {
        uint16_t v;
        std::memcpy(&v, P, 2);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, P, 4);
        return v;
    }
    }
}

// One band's share of one piece of the batch: the vertices of its
// primitives in order, and each primitive's colour index where colours step.
struct TBandList {
    std::vector<uint32_t> Vertices;
    std::vector<uint32_t> Colors;
};

// What sorting one piece of the primitives gathered.
struct TSorted {
    std::vector<TBandList> Bands;
    bool Bad = false;
    int64_t LastGoodColor = -1;  // the last primitive whose colour index is good
};

// Kept from batch to batch; only the drawing thread bands a batch.
std::vector<TSorted>& SortedPieces()
{
    static std::vector<TSorted> pieces;
    return pieces;
}

std::vector<int32_t>& RowBands()
{
    static std::vector<int32_t> rows;
    return rows;
}

// The frame a thread draws its bands with.
thread_local vcTRasterFrame BandFrame;

// The batch as the bands see it.
struct TBatch {
    int32_t Kind = 0;       // 1 points, 2 lines, 3 strip, 4 loop, 5 triangles, 6 quads
    int32_t Corners = 0;    // vertices per primitive
    int64_t Primitives = 0;
    bool SteppedColors = false;  // a colour index per primitive
    int32_t Top = 0;             // the first row of the write rectangle
    int32_t Reach = 0;           // rows past its vertices a primitive may write
};

int64_t PrimitiveCount(int32_t Kind, int64_t Count)
{
    switch (Kind) {
    case 1: return Count;
    case 2: return Count / 2;
    case 3: return std::max<int64_t>(Count - 1, 0);
    case 4: return Count;
    case 5: return Count / 3;
    case 6: return Count / 4;
    default: return 0;
    }
}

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
    if (vcSWNotingWrites() || wp::WorkThreads() < 2)
        return false;
    if (int64_t(a.First) + a.Count > int64_t(UINT32_MAX))
        return false;
    if (a.PositionFetch == vcTFetch::Direct) {
        // In place: the positions and outcodes are the arrays, vertex by vertex.
        if (a.PositionSource != reinterpret_cast<const uint8_t*>(a.PositionArray) || a.PositionStep != 8
            || a.OutcodeStep != 1 || a.Outcodes == nullptr || int64_t(a.First) + a.Count > a.PositionLimit)
            return false;
    } else if (a.OutcodeStep != 0) {
        return false;
    }
    if (a.ColorFetch == vcTFetch::Direct && a.ColorStep != 0
        && (a.ColorStep < 0 || a.ColorLimit < PrimitiveCount(Kind, a.Count)))
        return false;
    return true;
}

template <vcTFetch F>
inline uint32_t ReadIndexOf(const uint8_t* P)
{
    if constexpr (F == vcTFetch::Indexed8) {
        return *P;
    } else if constexpr (F == vcTFetch::Indexed16) {
        uint16_t v;
        std::memcpy(&v, P, 2);
        return v;
    } else {
        uint32_t v;
        std::memcpy(&v, P, 4);
        return v;
    }
}

// Sorts primitives [First, Last) of a batch of Kind into the band lists of
// one piece.
template <int Kind, vcTFetch F>
void SortKind(const TBatch& B, const vcTAssemblerRegisters& A, int64_t First, int64_t Last, TSorted& S)
{
    constexpr int32_t corners = Kind == 1 ? 1 : (Kind <= 4 ? 2 : (Kind == 5 ? 3 : 4));
    const int32_t* const rowBand = RowBands().data();
    const int64_t rows = int64_t(RowBands().size());
    const int64_t count = A.Count;
    const bool indexedColors = A.ColorFetch != vcTFetch::Direct;
    const uint8_t* const outcodes = A.Outcodes;
    const vcTVector2i* const positions = A.PositionArray;
    // Gathered in locals: the pieces' records share cache lines.
    bool anyBad = false;
    int64_t lastGood = -1;
    TBandList* const lists = S.Bands.data();
    for (int64_t i = First; i < Last; ++i) {
        uint32_t color = uint32_t(i);
        bool colorGood = true;
        if (indexedColors) {
            color = ReadIndex(A.ColorFetch, A.ColorSource + i * A.ColorStep);
            colorGood = color < A.ColorLimit;
        }
        if (colorGood)
            lastGood = i;
        else
            anyBad = true;
        uint32_t v[corners];
        uint8_t codes = 0x0F;
        bool bad = false;
#pragma GCC unroll 4
        for (int32_t k = 0; k < corners; ++k) {
            int64_t e;
            if constexpr (Kind == 1)
                e = i;
            else if constexpr (Kind == 2)
                e = 2 * i + k;
            else if constexpr (Kind == 3)
                e = i + k;
            else if constexpr (Kind == 4)
                e = k == 0 || i + 1 < count ? i + k : 0;
            else
                e = corners * i + k;
            e += A.First;
            if constexpr (F == vcTFetch::Direct) {
                v[k] = uint32_t(e);
            } else {
                v[k] = ReadIndexOf<F>(A.PositionSource + e * A.PositionStep);
                bad |= v[k] >= A.PositionLimit;
                if (bad)
                    break;
            }
            codes &= outcodes[v[k]];
        }
        if (bad) {
            anyBad = true;
            continue;
        }
        if (codes != 0 || !colorGood)
            continue;
        int32_t top = positions[v[0]].Y, bottom = top;
#pragma GCC unroll 4
        for (int32_t k = 1; k < corners; ++k) {
            top = std::min(top, positions[v[k]].Y);
            bottom = std::max(bottom, positions[v[k]].Y);
        }
        const int64_t r0 = std::clamp<int64_t>((int64_t(top) >> 4) - B.Reach - B.Top, 0, rows - 1);
        const int64_t r1 = std::clamp<int64_t>((int64_t(bottom) >> 4) + B.Reach - B.Top, 0, rows - 1);
        for (int32_t band = rowBand[r0], last = rowBand[r1]; band <= last; ++band) {
            TBandList& l = lists[band];
#pragma GCC unroll 4
            for (int32_t k = 0; k < corners; ++k)
                l.Vertices.push_back(v[k]);
            if (B.SteppedColors)
                l.Colors.push_back(color);
        }
    }
    S.Bad = anyBad;
    S.LastGoodColor = lastGood;
}

template <int Kind>
void SortFetch(const TBatch& B, const vcTAssemblerRegisters& A, int64_t First, int64_t Last, TSorted& S)
{
    switch (A.PositionFetch) {
    case vcTFetch::Direct: SortKind<Kind, vcTFetch::Direct>(B, A, First, Last, S); break;
    case vcTFetch::Indexed8: SortKind<Kind, vcTFetch::Indexed8>(B, A, First, Last, S); break;
    case vcTFetch::Indexed16: SortKind<Kind, vcTFetch::Indexed16>(B, A, First, Last, S); break;
    case vcTFetch::Indexed32: SortKind<Kind, vcTFetch::Indexed32>(B, A, First, Last, S); break;
    }
}

// Sorts primitives [First, Last) into the band lists of one piece.
void Sort(const TBatch& B, const vcTAssemblerRegisters& A, int64_t First, int64_t Last, TSorted& S)
{
    switch (B.Kind) {
    case 1: SortFetch<1>(B, A, First, Last, S); break;
    case 2: SortFetch<2>(B, A, First, Last, S); break;
    case 3: SortFetch<3>(B, A, First, Last, S); break;
    case 4: SortFetch<4>(B, A, First, Last, S); break;
    case 5: SortFetch<5>(B, A, First, Last, S); break;
    default: SortFetch<6>(B, A, First, Last, S); break;
    }
}

// Draws band Band's lists of every piece in piece order.
void DrawBand(const TBatch& B, const vcTAssemblerRegisters& A, const vcTRasterFrame& Main, int32_t Top,
              int32_t Bottom, std::size_t Band, std::size_t Pieces)
{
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
    for (std::size_t p = 0; p < Pieces; ++p) {
        const TBandList& l = SortedPieces()[p].Bands[Band];
        if (l.Vertices.empty())
            continue;
        vcTAssemblerRegisters r;
        r.First = 0;
        r.Count = int32_t(l.Vertices.size());
        r.PositionFetch = vcTFetch::Indexed32;
        r.PositionSource = reinterpret_cast<const uint8_t*>(l.Vertices.data());
        r.PositionStep = 4;
        r.Outcodes = A.Outcodes;
        r.OutcodeStep = 0;
        r.PositionArray = A.PositionArray;
        r.PositionLimit = A.PositionLimit;
        if (!B.SteppedColors) {
            r.ColorFetch = vcTFetch::Direct;
            r.ColorSource = A.ColorSource;
            r.ColorStep = 0;
            r.ColorLimit = A.ColorLimit;
        } else {
            r.ColorFetch = vcTFetch::Indexed32;
            r.ColorSource = reinterpret_cast<const uint8_t*>(l.Colors.data());
            r.ColorStep = 4;
            const bool direct = A.ColorFetch == vcTFetch::Direct;
            r.ColorArray = direct ? A.ColorSource : A.ColorArray;
            r.ColorArrayStride = direct ? A.ColorStep : A.ColorArrayStride;
            r.ColorLimit = A.ColorLimit;
        }
        vcSWAssembler = r;
        switch (B.Kind) {
        case 1: vcSWDrawPoints(); break;
        case 5: vcSWDrawTriangles(); break;
        case 6: vcSWDrawQuads(); break;
        default: vcSWDrawLines(); break;
        }
    }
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
    TBatch b;
    b.Kind = Kind;
    b.Corners = Kind == 1 ? 1 : (Kind <= 4 ? 2 : (Kind == 5 ? 3 : 4));
    b.Primitives = PrimitiveCount(Kind, a.Count);
    b.SteppedColors = a.ColorFetch != vcTFetch::Direct || a.ColorStep != 0;
    b.Top = f.WriteRect.Top;
    // Filtered lines reach two pixels across and one past their ends, a point
    // half its side; a row more covers the rounding of 28.4 to pixels.
    b.Reach = 4 + (f.PointHalfSize >> 4);

    const int32_t rows = f.WriteRect.Bottom - f.WriteRect.Top + 1;
    const std::size_t bands =
        std::min<std::size_t>(2 * wp::WorkThreads(), std::size_t(std::max(rows / MinBandRows, 1)));
    std::vector<int32_t>& rowBand = RowBands();
    rowBand.resize(size_t(rows));
    for (std::size_t k = 0; k < bands; ++k) {
        const wp::TPieceRange r = wp::PieceRange(size_t(rows), bands, k);
        std::fill(rowBand.begin() + int64_t(r.First), rowBand.begin() + int64_t(r.Last), int32_t(k));
    }

    const std::size_t pieces = wp::PiecesFor(size_t(b.Primitives), MinSortedPrimitives);
    std::vector<TSorted>& sorted = SortedPieces();
    if (sorted.size() < pieces)
        sorted.resize(pieces);
    for (std::size_t p = 0; p < pieces; ++p) {
        TSorted& s = sorted[p];
        s.Bad = false;
        s.LastGoodColor = -1;
        if (s.Bands.size() < bands)
            s.Bands.resize(bands);
        for (TBandList& l : s.Bands) {
            l.Vertices.clear();
            l.Colors.clear();
        }
    }
    const vcTAssemblerRegisters batch = a;
    wp::RunPieces(pieces, [&](std::size_t p) {
        const wp::TPieceRange r = wp::PieceRange(size_t(b.Primitives), pieces, p);
        Sort(b, batch, int64_t(r.First), int64_t(r.Last), sorted[p]);
    });
    const vcTRasterFrame& main = f;
    wp::RunPieces(bands, [&](std::size_t k) {
        const wp::TPieceRange r = wp::PieceRange(size_t(rows), bands, k);
        DrawBand(b, batch, main, b.Top + int32_t(r.First), b.Top + int32_t(r.Last) - 1, k, pieces);
    });

    // What the batch leaves: any bad index, and the colour of the last
    // primitive whose colour was good.
    int64_t last = -1;
    for (std::size_t p = 0; p < pieces; ++p) {
        a.BadIndex |= sorted[p].Bad;
        last = std::max(last, sorted[p].LastGoodColor);
    }
    if (last >= 0) {
        if (a.ColorFetch == vcTFetch::Direct)
            std::memcpy(&f.PrimitiveColor, a.ColorSource + last * a.ColorStep, 4);
        else
            std::memcpy(&f.PrimitiveColor,
                        a.ColorArray + int64_t(ReadIndex(a.ColorFetch, a.ColorSource + last * a.ColorStep))
                            * a.ColorArrayStride,
                        4);
    }
}

}  // namespace polyra
