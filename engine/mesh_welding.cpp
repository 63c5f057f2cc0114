#include "engine/mesh_welding.h"

#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_scratch.h"
#include "engine/vectors.h"
#include "platform/memory_advice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

namespace polyra {

namespace {

struct TCell {
    int64_t X, Y, Z;
    bool operator==(const TCell& O) const { return X == O.X && Y == O.Y && Z == O.Z; }
};

uint64_t Hash(const TCell& C)
{
    uint64_t h = uint64_t(C.X) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(C.Y) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= uint64_t(C.Z) * 0x165667B19E3779F9ull + (h >> 32);
    return h ^ (h >> 31);
}

// Cells to the head of their chain of representatives: open addressing,
// linear probing, a power-of-two capacity kept at least twice the cells
// (grown as cells come, so a mesh of many duplicates keeps a small table).
// A slot holds the head and the low 32 bits of the cell's hash, which also
// give the slot again when the table grows; the cell itself is the head
// vertex's, found again from it when the bits agree, which keeps the table
// at 8 bytes a slot. Callers hash a cell once and may have its slot fetched
// ahead (Prefetch), as the probes land anywhere in a large table.
template <class TCellOf>
class TCellTable {
public:
    TCellTable(TCellOf CellOf, size_t Capacity)
        : RecentShift(64 - RecentBits(Capacity)), Recent(size_t(1) << (64 - RecentShift), TSlot{}), CellOf(CellOf)
    {
        size_t n = 1024;
        while (n < Capacity)
            n *= 2;
        Slots = std::make_unique<vcTScratchArray<TSlot>>(n, TSlot{});
        Mask = n - 1;
    }
    // Fetches the cell's slot ahead unless the cell was met lately.
    void Prefetch(uint64_t H) const
    {
        const TSlot& r = Recent[H >> RecentShift];
        if (r.Tag != uint32_t(H) || r.Head < 0)
            __builtin_prefetch(&(*Slots)[H & Mask]);
    }
    // The head of the cell's chain, -1 for none.
    int32_t Find(const TCell& C, uint64_t H)
    {
        const uint32_t tag = uint32_t(H);
        TSlot& r = Recent[H >> RecentShift];
                if (r.Tag == tag && r.Head >= 0 && CellOf(r.Head) == C)
            return r.Head;
        for (size_t i = H & Mask;; i = (i + 1) & Mask) {
            const TSlot& s = (*Slots)[i];
            if (s.Head < 0)
                return -1;
            if (s.Tag == tag && CellOf(s.Head) == C) {
                r = s;
                return s.Head;
            }
        }
    }
    // Makes Head the cell's head and returns the old one (-1 for a new cell).
    int32_t Push(const TCell& C, uint64_t H, int32_t Head)
    {
        if (2 * (Size + 1) > Slots->size())
            Grow();
        const uint32_t tag = uint32_t(H);
        Recent[H >> RecentShift] = TSlot{tag, Head};
        for (size_t i = H & Mask;; i = (i + 1) & Mask) {
            TSlot& s = (*Slots)[i];
            if (s.Head < 0) {
                s.Tag = tag;
                s.Head = Head;
                ++Size;
                return -1;
            }
            if (s.Tag == tag && CellOf(s.Head) == C) {
                const int32_t old = s.Head;
                s.Head = Head;
                return old;
            }
        }
    }

private:
    struct TSlot {
        uint32_t Tag = 0;
        int32_t Head = -1;
    };
    void Grow()
    {
        // At most 2^31 cells, so the capacity stays within the 32 bits of a
        // tag and a tag gives its slot.
        auto bigger = std::make_unique<vcTScratchArray<TSlot>>(Slots->size() * 2, TSlot{});
        Mask = bigger->size() - 1;
        for (const TSlot& s : *Slots)
            if (s.Head >= 0)
                for (size_t i = s.Tag & Mask;; i = (i + 1) & Mask)
                    if ((*bigger)[i].Head < 0) {
                        (*bigger)[i] = s;
                        break;
                    }
        Slots = std::move(bigger);
    }
    // The cells met lately, by the top bits of their hash, with their heads
    // as in Slots (Push writes both): most meetings of a cell in a mesh
    // given face by face come soon after the one before, and this small
    // table stays in the processor's cache.
    // 2^10 to 2^14 of them, as the mesh is small or large.
    static int RecentBits(size_t Capacity)
    {
        int bits = 10;
        while (bits < 14 && (size_t(1) << bits) < Capacity)
            ++bits;
        return bits;
    }
    const int RecentShift;
    vcTScratchArray<TSlot> Recent;
    TCellOf CellOf;
    std::unique_ptr<vcTScratchArray<TSlot>> Slots;
    size_t Mask;
    size_t Size = 0;
};

bool Finite(const vcTVector3& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

// Equal finite coordinates, the same within any tolerance (the common case
// of a vertex given again).
bool Equal(const vcTVector3& A, const vcTVector3& B) { return A.X == B.X && A.Y == B.Y && A.Z == B.Z; }

// floor(Q) as an integer, for a finite Q within ±2^62.
int64_t FloorToInteger(double Q)
{
    const int64_t t = int64_t(Q);
    return double(t) > Q ? t - 1 : t;
}

// The cells of one axis, numbered so that the number never falls as the
// coordinate grows: the search relies on nothing else, so no rounding of a
// coordinate's cell hides a neighbour. Below Border in magnitude the cells
// are Width wide; from Border on, where consecutive doubles are at least
// 2^-Shift of Width apart, a cell is 2^Shift consecutive doubles, Width wide
// at Border and wider beyond only as the doubles are. So no extent, however
// large, widens the cells of the others and crowds them together.
// Infinities (a search bound past the largest double) take the last cells.
struct TAxisCells {
    TAxisCells(double AWidth, int AShift) : Shift(AShift), Width(std::clamp(AWidth, 1e-290, 1e306)), Inverse(1 / Width)
    {
        const int e = std::ilogb(Width) + 1;  // 2^e > Width
        Border = std::ldexp(1.0, e + 52 - Shift);  // infinity beyond the doubles
        BorderBits = std::bit_cast<uint64_t>(Border) >> Shift;
        // Past the cells below the border (fewer than 2^(53 - Shift)).
        Linear = std::isfinite(Border) ? FloorToInteger(Border * Inverse) + 1 : int64_t(1) << 62;
        // Within 2^40 cells of 0 (and half the border) a cell found from the
        // product is at most 2^-11 of a cell off the exact one.
        Near = std::min(Border / 2, std::ldexp(Width, 40));
    }
    int64_t Of(double V) const
    {
        if (std::fabs(V) < Border)
            return FloorToInteger(V * Inverse);
        const auto beyond = int64_t((std::bit_cast<uint64_t>(std::fabs(V)) >> Shift) - BorderBits);
        return V > 0 ? Linear + beyond : -Linear - 1 - beyond;
    }
    int Shift;
    double Width, Inverse, Border, Near;
    int64_t Linear;
    uint64_t BorderBits;
};

}  // namespace

std::vector<int32_t> vcWeldRepresentatives(const vcTVector3* Vertices, int32_t Count, double Tolerance)
{
    return vcWeldRepresentatives(Vertices, Count, Tolerance, nullptr);
}

std::vector<int32_t> vcWeldRepresentatives(const vcTVector3* Vertices, int32_t Count, double Tolerance,
                                           vcTWeldCost* Cost)
{
    std::vector<int32_t> rep;
    if (Count <= 0)
        return rep;
    vialtro::platform::ReserveAdvised(rep, size_t(Count));
    rep.resize(size_t(Count));
    Tolerance = Tolerance >= 0 ? std::min(Tolerance, 1e300) : 0;  // not a number: 0
    // A tolerance of 0 means the relative one of vcSameReal: 1e-12 of the
    // smaller magnitude, 1e-12 at least.
    const bool relative = Tolerance == 0;
    // Cells far wider than the tolerance, so that most vertices lie well
    // inside their own cell and need no neighbour, and of a width no round
    // number divides, so that vertices on a round grid do not all lie on the
    // borders of cells. Past the border of a fixed tolerance's cells
    // consecutive doubles are a cell's width apart or more, so a cell there
    // is one double; the relative tolerance grows with the magnitude, and so
    // do its cells (2^-36 to 2^-37 of it, against 1e-12).
    const TAxisCells axis(64 * 1.0905077326652577 * (relative ? 1e-12 : Tolerance), relative ? 16 : 0);
    // How far from a coordinate another can lie and still be the same: the
    // tolerance and a margin for the rounding of the difference it is
    // compared by.
    const auto radius = [&](double C) {
        return (relative ? std::max(std::fabs(C) * 1e-12, 1e-12) : Tolerance) * (1 + 0x1p-40);
    };
    // Representatives per cell, chained through next in ascending order of
    // index (new ones go to the head, so the head is the latest); next is
    // only read for representatives, which set it.
    const auto cellOf = [Vertices, &axis](int32_t I) {
        const vcTVector3& v = Vertices[I];
        return TCell{axis.Of(v.X), axis.Of(v.Y), axis.Of(v.Z)};
    };
    TCellTable<decltype(cellOf)> cells(cellOf, size_t(Count) / 2);
    const vcTScratchArray<int32_t> next{size_t(Count)};
    // A vertex's cell, its hash and the neighbours it must look at (the
    // cells of the coordinates a radius below and above), worked out some
    // vertices ahead so that the table's slot is fetched in time.
    struct TLook {
        TCell C;
        uint64_t H;
        int8_t Lo[3], Hi[3];
        bool Finite;
    };
    constexpr int32_t Ahead = 32;
    TLook ring[Ahead];
    const auto look = [&](int32_t J, TLook& L) {
        const vcTVector3& v = Vertices[J];
        L.Finite = Finite(v);
        if (!L.Finite)
            return;
        int64_t* key[3] = {&L.C.X, &L.C.Y, &L.C.Z};
        for (int a = 0; a < 3; ++a) {
            const double c = v.Coords[a], r = radius(c);
            if (std::fabs(c) < axis.Near) {
                // The same arithmetic as Of; the radius and a margin for the
                // rounding of the products tell the neighbours (a radius is
                // a small part of a cell: one on either side at most).
                const double q = c * axis.Inverse, reach = r * axis.Inverse + 1.0 / 1024;
                const int64_t f = FloorToInteger(q);
                *key[a] = f;
                L.Lo[a] = q - double(f) <= reach ? -1 : 0;
                L.Hi[a] = double(f) + 1 - q <= reach ? 1 : 0;
            } else {
                // The cells of the coordinates a radius below and above: a
                // few at most, the cells being 64 tolerances wide or more, or
                // 2^-37 of the magnitude against 1e-12 of it.
                const int64_t f = axis.Of(c);
                *key[a] = f;
                L.Lo[a] = int8_t(std::max<int64_t>(axis.Of(c - r) - f, -8));
                L.Hi[a] = int8_t(std::min<int64_t>(axis.Of(c + r) - f, 8));
            }
        }
        L.H = Hash(L.C);
        cells.Prefetch(L.H);
        if ((L.Lo[0] | L.Lo[1] | L.Lo[2] | L.Hi[0] | L.Hi[1] | L.Hi[2]) != 0)
            for (int dx = L.Lo[0]; dx <= L.Hi[0]; ++dx)
                for (int dy = L.Lo[1]; dy <= L.Hi[1]; ++dy)
                    for (int dz = L.Lo[2]; dz <= L.Hi[2]; ++dz)
                        if (dx != 0 || dy != 0 || dz != 0)
                            cells.Prefetch(Hash(TCell{L.C.X + dx, L.C.Y + dy, L.C.Z + dz}));
    };
    int64_t compared = 0, looked = 0;
    for (int32_t j = 0; j < std::min(Count, Ahead); ++j)
        look(j, ring[j]);
    for (int32_t j = 0; j < Count; ++j) {
        const TLook l = ring[j % Ahead];
        if (j + Ahead < Count)
            look(j + Ahead, ring[j % Ahead]);
        rep[size_t(j)] = j;
        if (!l.Finite)
            continue;  // never the same as anything
        const vcTVector3& v = Vertices[j];
        int32_t best = -1;
        for (int dx = l.Lo[0]; dx <= l.Hi[0]; ++dx)
            for (int dy = l.Lo[1]; dy <= l.Hi[1]; ++dy)
                for (int dz = l.Lo[2]; dz <= l.Hi[2]; ++dz) {
                    const bool own = dx == 0 && dy == 0 && dz == 0;
                    const TCell n = own ? l.C : TCell{l.C.X + dx, l.C.Y + dy, l.C.Z + dz};
                    ++looked;
                    for (int32_t i = cells.Find(n, own ? l.H : Hash(n)); i > best; i = next[size_t(i)]) {
                        ++compared;
                        if (Equal(Vertices[i], v) || vcVector3Same(Vertices[i], v, Tolerance)) {
                            best = i;
                            break;
                        }
                    }
                }
        if (best >= 0) {
            rep[size_t(j)] = best;
            continue;
        }
        next[size_t(j)] = cells.Push(l.C, l.H, j);
    }
    if (Cost) {
        Cost->Comparisons = compared;
        Cost->CellsLookedAt = looked;
    }
    return rep;
}

}  // namespace polyra

namespace polyra {

void vcAppendMeshVertex(std::vector<vcTVector3>& Vertices, int32_t& Count, const vcTVector3& V)
{
    if (int32_t(Vertices.size()) <= Count)
        Vertices.resize(size_t(vcMeshGrowLength(Count)));
    Vertices[size_t(Count++)] = V;
}

void vcTransformMeshVertices(std::vector<vcTVector3>& Vertices, int32_t Count, const vcTMatrix4& M)
{
    for (int32_t i = 0; i < Count; ++i)
        Vertices[size_t(i)] = vcMatrix4TransformPoint(M, Vertices[size_t(i)]);
}

void vcProjectMeshVertices(std::vector<vcTVector3>& Vertices, int32_t Count, double D)
{
    for (int32_t i = 0; i < Count; ++i) {
        vcTVector3& v = Vertices[size_t(i)];
        v.X = v.X / (D + v.Z);
        v.Y = v.Y / (D + v.Z);
    }
}

void vcMeshVertexBounds(const std::vector<vcTVector3>& Vertices, int32_t Count, vcTAxisAlignedBox3& Box)
{
    const double big = std::numeric_limits<double>::max();
    vcTVector3 lo = vcVector3(big, big, big), hi = vcVector3(-big, -big, -big);
    for (int32_t i = 0; i < Count; ++i) {
        const vcTVector3& v = Vertices[size_t(i)];
        for (int c = 0; c < 3; ++c) {
            if (v.Coords[c] < lo.Coords[c])
                lo.Coords[c] = v.Coords[c];
            if (v.Coords[c] > hi.Coords[c])
                hi.Coords[c] = v.Coords[c];
        }
    }
    Box.P1 = lo;
    Box.P2 = hi;
}

std::vector<int32_t> vcWeldMeshVertices(std::vector<vcTVector3>& Vertices, int32_t& Count)
{
    // In place and in order: a representative's entry becomes its new index
    // before any later vertex, which names only earlier ones, reads it.
    std::vector<int32_t> rep = vcWeldRepresentatives(Vertices.data(), Count, 1e-8);
    int32_t n = 0;
    for (int32_t k = 0; k < Count; ++k) {
        int32_t& r = rep[size_t(k)];
        if (r == k) {
            Vertices[size_t(n)] = Vertices[size_t(k)];  // n <= k: an earlier slot
            r = n++;
        } else
            r = rep[size_t(r)];
    }
    Count = n;
    return rep;
}

}  // namespace polyra
