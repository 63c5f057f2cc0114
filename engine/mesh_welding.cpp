#include "engine/mesh_welding.h"

#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
// A slot holds the head and 32 bits of the cell's hash; the cell itself is
// the head vertex's, found again from it when the bits agree, which keeps
// the table at 8 bytes a slot.
template <class TCellOf>
class TCellTable {
public:
    explicit TCellTable(TCellOf CellOf) : CellOf(CellOf), Slots(1024), Mask(1023) {}
    // The head of the cell's chain, -1 for none.
    int32_t Find(const TCell& C) const
    {
        const uint64_t h = Hash(C);
        const uint32_t tag = uint32_t(h >> 32);
        for (size_t i = h & Mask;; i = (i + 1) & Mask) {
            const TSlot& s = Slots[i];
            if (s.Head < 0)
                return -1;
            if (s.Tag == tag && CellOf(s.Head) == C)
                return s.Head;
        }
    }
    // Makes Head the cell's head and returns the old one (-1 for a new cell).
    int32_t Push(const TCell& C, int32_t Head)
    {
        if (2 * (Size + 1) > Slots.size())
            Grow();
        const uint64_t h = Hash(C);
        const uint32_t tag = uint32_t(h >> 32);
        for (size_t i = h & Mask;; i = (i + 1) & Mask) {
            TSlot& s = Slots[i];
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
        std::vector<TSlot> old(Slots.size() * 2);
        old.swap(Slots);
        Mask = Slots.size() - 1;
        for (const TSlot& s : old)
            if (s.Head >= 0)
                for (size_t i = Hash(CellOf(s.Head)) & Mask;; i = (i + 1) & Mask)
                    if (Slots[i].Head < 0) {
                        Slots[i] = s;
                        break;
                    }
    }
    TCellOf CellOf;
    std::vector<TSlot> Slots;
    size_t Mask;
    size_t Size = 0;
};

bool Finite(const vcTVector3& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

}  // namespace

std::vector<int32_t> vcWeldRepresentatives(const vcTVector3* Vertices, int32_t Count, double Tolerance)
{
    std::vector<int32_t> rep(size_t(Count > 0 ? Count : 0));
    if (Count <= 0)
        return rep;
    Tolerance = Tolerance >= 0 ? std::min(Tolerance, 1e300) : 0;  // not a number: 0
    // Cells far wider than the tolerance, so that most vertices lie well
    // inside their own cell and need no neighbour; and wide enough that cell
    // numbers stay far inside 64 bits and exact in doubles.
    double largest = 0;
    for (int32_t j = 0; j < Count; ++j)
        if (Finite(Vertices[j]))
            largest = std::max({largest, std::fabs(Vertices[j].X), std::fabs(Vertices[j].Y), std::fabs(Vertices[j].Z)});
    double cell = std::max(64 * Tolerance, largest / 1099511627776.0);  // 2^40 cells at most
    if (!(cell > 0))
        cell = 1;
    // Within this many cells of a border a vertex also looks at the cell
    // beyond (the tolerance and a margin far above the rounding of the
    // division).
    const double reach = Tolerance / cell + 1.0 / 1024;
    // Representatives per cell, chained through next in ascending order of
    // index (new ones go to the head, so the head is the latest).
    const auto cellOf = [Vertices, cell](int32_t I) {
        const vcTVector3& v = Vertices[I];
        return TCell{int64_t(std::floor(v.X / cell)), int64_t(std::floor(v.Y / cell)), int64_t(std::floor(v.Z / cell))};
    };
    TCellTable<decltype(cellOf)> cells(cellOf);
    std::vector<int32_t> next(size_t(Count), -1);
    for (int32_t j = 0; j < Count; ++j) {
        const vcTVector3& v = Vertices[j];
        rep[size_t(j)] = j;
        if (!Finite(v))
            continue;  // never the same as anything
        TCell c;
        int lo[3], hi[3];
        int64_t* key[3] = {&c.X, &c.Y, &c.Z};
        for (int a = 0; a < 3; ++a) {
            // The same arithmetic as cellOf, so a head's cell is found again.
            const double q = v.Coords[a] / cell, f = std::floor(q);
            *key[a] = int64_t(f);
            lo[a] = q - f <= reach ? -1 : 0;
            hi[a] = f + 1 - q <= reach ? 1 : 0;
        }
        int32_t best = -1;
        for (int dx = lo[0]; dx <= hi[0]; ++dx)
            for (int dy = lo[1]; dy <= hi[1]; ++dy)
                for (int dz = lo[2]; dz <= hi[2]; ++dz)
                    for (int32_t i = cells.Find(TCell{c.X + dx, c.Y + dy, c.Z + dz}); i > best; i = next[size_t(i)])
                        if (vcVector3Same(Vertices[i], v, Tolerance)) {
                            best = i;
                            break;
                        }
        if (best >= 0) {
            rep[size_t(j)] = best;
            continue;
        }
        next[size_t(j)] = cells.Push(c, j);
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
    std::vector<int32_t> rep = vcWeldRepresentatives(Vertices.data(), Count, 1e-8);
    std::vector<int32_t> number(size_t(Count), -1);
    int32_t n = 0;
    for (int32_t k = 0; k < Count; ++k)
        if (rep[size_t(k)] == k) {
            number[size_t(k)] = n;
            Vertices[size_t(n++)] = Vertices[size_t(k)];  // n <= k: an earlier slot
        }
    for (int32_t k = 0; k < Count; ++k)
        rep[size_t(k)] = number[size_t(rep[size_t(k)])];
    Count = n;
    return rep;
}

}  // namespace polyra
