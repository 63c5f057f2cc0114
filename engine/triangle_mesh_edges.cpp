// The triangle mesh as a surface: its edge list (all edges or the feature
// edges), the line mesh of its edges and the line strips chained from them.
#include "engine/triangle_mesh.h"

#include "engine/mesh_adjacency.h"
#include "engine/mesh_scratch.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace polyra {

namespace {

// The faces' corners as one compact array, 3 per face, with the lowest and
// highest index named.
struct TCorners {
    explicit TCorners(int32_t FaceCount) : V(size_t(FaceCount) * 3) {}
    vcTScratchArray<int32_t> V;
    int32_t Lo = 0, Hi = -1;
};

// Reads the corners of every face, and per face whatever Each(Face, Index)
// takes from the record in the same pass.
template <class TEach>
TCorners GatherCorners(const vcTArrayOfFaces& Faces, int32_t FaceCount, TEach Each)
{
    TCorners c(FaceCount);
    if (FaceCount == 0)
        return c;
    int32_t lo = Faces[0].V[0], hi = lo;
    int32_t* out = c.V.data();
    for (int32_t f = 0; f < FaceCount; ++f) {
        const vcTFace3& face = Faces[size_t(f)];
        for (const int32_t v : face.V) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            *out++ = v;
        }
        Each(face, f);
    }
    c.Lo = lo;
    c.Hi = hi;
    return c;
}

// The edges of a mesh's faces, found through the sides around every vertex:
// side s = 3 f + k runs from corner k of face f to corner k + 1. FirstSide[s]
// is the first side (in this order) of the same edge, whichever way round;
// the edges, in the order first met, are the sides with FirstSide[s] = s.
// The sides of an edge are listed at its lower vertex in side order.
vcTScratchArray<int32_t> FirstSides(const TCorners& C)
{
    const size_t sides = C.V.size();
    vcTScratchArray<int32_t> first(sides);
    if (sides == 0)
        return first;
    const int32_t lo = C.Lo;
    const int32_t* corner = C.V.data();
    const size_t vertices = size_t(int64_t(C.Hi) - lo + 1);
    const vcTScratchArray<int32_t> start(vertices + 1, 0);
    // The lower end of side s (less lo) and its other end.
    const auto key = [corner, lo](size_t S, size_t K, int32_t& Other) {
        const int32_t a = corner[S], b = corner[K == 2 ? S - 2 : S + 1];
        Other = std::max(a, b);
        return size_t(std::min(a, b) - lo);
    };
    int32_t other;
    for (size_t s = 0; s < sides; s += 3)
        for (size_t k = 0; k < 3; ++k)
            ++start[key(s + k, k, other) + 1];
    for (size_t v = 1; v <= vertices; ++v)
        start[v] += start[v - 1];
    struct TSide {
        int32_t Other, Side;
    };
    const vcTScratchArray<TSide> around(sides);
    const vcTScratchArray<int32_t> fill(vertices);
    std::copy(start.begin(), start.end() - 1, fill.begin());
    for (size_t s = 0; s < sides; s += 3)
        for (size_t k = 0; k < 3; ++k) {
            const size_t v = key(s + k, k, other);
            around[size_t(fill[v]++)] = TSide{other, int32_t(s + k)};
        }
    std::vector<TSide> sorted;
    for (size_t v = 0; v < vertices; ++v) {
        TSide* b = around.data() + start[v];
        const size_t n = size_t(start[v + 1] - start[v]);
        if (n <= 32) {
            for (size_t i = 0; i < n; ++i) {
                first[size_t(b[i].Side)] = b[i].Side;
                for (size_t j = 0; j < i; ++j)
                    if (b[j].Other == b[i].Other) {
                        first[size_t(b[i].Side)] = first[size_t(b[j].Side)];
                        break;
                    }
            }
            continue;
        }
        // A vertex of many edges: by the other end, then side order.
        sorted.assign(b, b + n);
        std::sort(sorted.begin(), sorted.end(), [](const TSide& A, const TSide& B) {
            return A.Other != B.Other ? A.Other < B.Other : A.Side < B.Side;
        });
        for (size_t i = 0; i < n; ++i)
            first[size_t(sorted[i].Side)] =
                i > 0 && sorted[i - 1].Other == sorted[i].Other ? first[size_t(sorted[i - 1].Side)] : sorted[i].Side;
    }
    return first;
}

bool HasNaN(const vcTColor4& C)
{
    return std::isnan(C.R) || std::isnan(C.G) || std::isnan(C.B) || std::isnan(C.A);
}

bool SameBits(const vcTColor4& A, const vcTColor4& B) { return std::memcmp(&A, &B, sizeof(vcTColor4)) == 0; }

}  // namespace

vcTVector3 vcTTriangleMesh::VertexOrNaN(int32_t I) const
{
    if (I >= 0 && I < VertexCount)
        return Vertices[size_t(I)];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return vcVector3(nan, nan, nan);
}

void vcTTriangleMesh::AppendEdge(int32_t V0, int32_t V1)
{
    if (int32_t(Edges.size()) <= EdgeCount)
        Edges.resize(Edges.size() + 1024);
    vcTLine3& e = Edges[size_t(EdgeCount++)];
    e.V[0] = V0;
    e.V[1] = V1;
}

void vcTTriangleMesh::GenerateEdges()
{
    const TCorners corners = GatherCorners(Faces, FaceCount, [](const vcTFace3&, int32_t) {});
    const vcTScratchArray<int32_t> first = FirstSides(corners);
    EdgeCount = 0;
    for (size_t s = 0; s < first.size(); ++s)
        if (first[s] == int32_t(s))
            AppendEdge(corners.V[s], corners.V[s % 3 == 2 ? s - 2 : s + 1]);
}

void vcTTriangleMesh::GetEdges(double LineThreshold)
{
    const double c = std::cos(LineThreshold);
    // Per face its normal and its run: the first face of the run of faces
    // before it whose material colours have the same bits, so that faces of
    // one run are of the same colour without a look at their records; -1
    // for a colour with a not-a-number, the same as no colour.
    struct TFaceKey {
        vcTVector3 Normal;
        int32_t Run;
    };
    const vcTScratchArray<TFaceKey> keys{size_t(FaceCount)};
    const vcTColor4* last = nullptr;
    const TCorners corners = GatherCorners(Faces, FaceCount, [&](const vcTFace3& F, int32_t I) {
        TFaceKey& k = keys[size_t(I)];
        k.Normal = F.Normal;
        if (HasNaN(F.MaterialColor)) {
            k.Run = -1;
            last = nullptr;
        } else {
            k.Run = last && SameBits(*last, F.MaterialColor) ? keys[size_t(I) - 1].Run : I;
            last = &F.MaterialColor;
        }
    });
    const auto sameColour = [&](size_t A, size_t B) {
        const int32_t a = keys[A].Run, b = keys[B].Run;
        if (a < 0 || b < 0)
            return false;
        return a == b || vcColor4Same(Faces[A].MaterialColor, Faces[B].MaterialColor, 0);
    };
    const vcTScratchArray<int32_t> first = FirstSides(corners);
    // Per edge, at its first side: the faces met so far (up to 3, which is
    // as many as the rule tells apart) and whether it is a feature edge
    // after the last of them.
    const vcTScratchArray<uint8_t> count(first.size()), flag(first.size());
    for (size_t s = 0; s < first.size(); ++s) {
        const size_t e = size_t(first[s]);
        if (e == s) {
            count[e] = 1;
            flag[e] = 1;
            continue;
        }
        const size_t met = e / 3, f = s / 3;
        count[e] = uint8_t(std::min(count[e] + 1, 3));
        flag[e] = count[e] != 2 || !sameColour(met, f) ||
                  c >= std::min(std::fabs(vcVector3Dot(keys[met].Normal, keys[f].Normal)), 1.0);
    }
    EdgeCount = 0;
    for (size_t s = 0; s < first.size(); ++s)
        if (first[s] == int32_t(s) && flag[s])
            AppendEdge(corners.V[s], corners.V[s % 3 == 2 ? s - 2 : s + 1]);
}

std::unique_ptr<vcTLineMesh> vcTTriangleMesh::GetLineMesh()
{
    GetEdges(0);
    auto lines = std::make_unique<vcTLineMesh>();
    for (int32_t i = 0; i < VertexCount; ++i)
        lines->AddVertex(Vertices[size_t(i)]);
    for (int32_t i = 0; i < EdgeCount; ++i)
        lines->AddLine(Edges[size_t(i)].V[0], Edges[size_t(i)].V[1]);
    vcTArrayOfEdges().swap(Edges);
    EdgeCount = 0;
    Finalize();
    return lines;
}

vcTMeshLineStrip* vcTTriangleMesh::AddLineStrip()
{
    if (!LineStrips) {
        vcDebugOutput("Triangle mesh: no line strip list");
        return nullptr;
    }
    LineStrips->push_back(std::make_unique<vcTMeshLineStrip>());
    return LineStrips->back().get();
}

void vcTTriangleMesh::GetLineStrips()
{
    LineStrips = std::make_unique<vcTMeshLineStripList>();
    // The edges around every vertex, each vertex's in ascending order: the
    // first free edge met by a search from index 0 is the first free entry
    // of the vertex's list, and a cursor per vertex skips the taken ones
    // (edges are only ever taken), so the chaining is linear overall.
    int32_t lo = 0, hi = -1;
    for (int32_t i = 0; i < EdgeCount; ++i)
        for (const int32_t v : Edges[size_t(i)].V) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    const vcTVertexItems around(hi - lo + 1, EdgeCount, [&](int32_t I, int32_t* C) {
        C[0] = Edges[size_t(I)].V[0] - lo;
        C[1] = Edges[size_t(I)].V[1] - lo;
        return 2;
    });
    std::vector<const int32_t*> cursor(size_t(hi - lo + 1));
    for (int32_t v = lo; v <= hi; ++v)
        cursor[size_t(v - lo)] = around.Begin(v - lo);
    std::vector<char> taken(size_t(EdgeCount), 0);
    // The first free edge at vertex V, taken, and V moved to its other end
    // (V[0] tested before V[1]); false when none is free.
    const auto follow = [&](int32_t& V) {
        const int32_t* end = around.End(V - lo);
        const int32_t*& at = cursor[size_t(V - lo)];
        while (at != end && taken[size_t(*at)])
            ++at;
        if (at == end)
            return false;
        const vcTLine3& e = Edges[size_t(*at)];
        taken[size_t(*at)] = 1;
        V = e.V[0] == V ? e.V[1] : e.V[0];
        return true;
    };
    int32_t done = 0, first = 0;
    std::vector<int32_t> forward, backward;
    while (done < EdgeCount) {
        while (taken[size_t(first)])
            ++first;
        taken[size_t(first)] = 1;
        ++done;
        int32_t start = Edges[size_t(first)].V[0], end = Edges[size_t(first)].V[1];
        forward.assign(1, start);
        while (done < EdgeCount) {
            int32_t next = end;
            if (!follow(next))
                break;
            forward.push_back(end);
            end = next;
            ++done;
        }
        forward.push_back(end);
        backward.assign(1, start);
        while (done < EdgeCount && follow(start)) {
            backward.push_back(start);
            ++done;
        }
        vcTMeshLineStrip& strip = *AddLineStrip();
        for (size_t k = backward.size() - 1; k >= 1; --k)
            strip.AddPoint(backward[k]);
        for (const int32_t p : forward)
            strip.AddPoint(p);
    }
    MarkLineStrips();
}

void vcTTriangleMesh::MarkLineStrips()
{
    if (!LineStrips)
        return;
    for (size_t s = 0; s < LineStrips->size(); ++s) {
        vcTMeshLineStrip& strip = *(*LineStrips)[s];
        const size_t n = size_t(strip.PointCount);
        strip.L.assign(n, 0);
        strip.U.assign(n, 0);
        if (n == 0)
            continue;
        for (size_t k = 0; k + 1 < n; ++k)
            strip.L[k + 1] = strip.L[k] + vcVector3Length(vcVector3Subtract(VertexOrNaN(strip.Points[k + 1]), VertexOrNaN(strip.Points[k])));
        const double total = strip.L[n - 1];
        for (size_t k = 0; k < n; ++k) {
            strip.U[k] = strip.L[k] / total;
            strip.L[k] += 10.0 * double(s);
        }
    }
}

}  // namespace polyra
