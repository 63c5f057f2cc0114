#include "engine/mesh_welding.h"

#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace polyra {

namespace {

struct TCell {
    double X, Y, Z;
    bool operator==(const TCell& O) const { return X == O.X && Y == O.Y && Z == O.Z; }
};

struct TCellHash {
    size_t operator()(const TCell& C) const
    {
        uint64_t h = std::bit_cast<uint64_t>(C.X + 0.0) * 0x9E3779B97F4A7C15ull;
        h ^= std::bit_cast<uint64_t>(C.Y + 0.0) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h ^= std::bit_cast<uint64_t>(C.Z + 0.0) + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2);
        return size_t(h ^ (h >> 29));
    }
};

}  // namespace

std::vector<int32_t> vcWeldRepresentatives(const vcTVector3* Vertices, int32_t Count, double Tolerance)
{
    std::vector<int32_t> rep(size_t(Count > 0 ? Count : 0));
    if (Count <= 0)
        return rep;
    const double cell = Tolerance > 0 ? 2 * Tolerance : 1e-300;
    // Representatives per cell, chained through next in ascending order of
    // index (new ones go to the head, so the head is the latest).
    std::unordered_map<TCell, int32_t, TCellHash> head;
    head.reserve(size_t(Count));
    std::vector<int32_t> next(size_t(Count), -1);
    for (int32_t j = 0; j < Count; ++j) {
        const vcTVector3& v = Vertices[j];
        rep[size_t(j)] = j;
        if (!std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.Z))
            continue;  // never the same as anything
        const TCell c{std::floor(v.X / cell), std::floor(v.Y / cell), std::floor(v.Z / cell)};
        int32_t best = -1;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto it = head.find(TCell{c.X + dx, c.Y + dy, c.Z + dz});
                    if (it == head.end())
                        continue;
                    for (int32_t i = it->second; i > best; i = next[size_t(i)])
                        if (vcVector3Same(Vertices[i], v, Tolerance)) {
                            best = i;
                            break;
                        }
                }
        if (best >= 0) {
            rep[size_t(j)] = best;
            continue;
        }
        auto [it, inserted] = head.try_emplace(c, j);
        if (!inserted) {
            next[size_t(j)] = it->second;
            it->second = j;
        }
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
