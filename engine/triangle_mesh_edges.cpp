// The triangle mesh as a surface: its edge list (all edges or the feature
// edges), the line mesh of its edges and the line strips chained from them.
#include "engine/triangle_mesh.h"

#include "core/hash_table.h"
#include "engine/mesh_adjacency.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace polyra {

namespace {

// The working record of GetEdges.
struct TMeshEdge {
    bool Flag;
    int32_t V0, V1;
    int32_t Count;
    vcTVector3 Normal;
    vcTColor4 MaterialColor;
};

// A pair table of about four slots per face: room for the distinct edges
// of any mesh at half load; it grows by itself past that.
vialtro::hash_table::htTHashTable EdgeTable(int32_t FaceCount)
{
    vialtro::hash_table::htTHashTable table(std::min<int64_t>(4 * int64_t(FaceCount) + 1, 1 << 30));
    table.OrderSensitive = false;
    return table;
}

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
    auto table = EdgeTable(FaceCount);
    EdgeCount = 0;
    for (int32_t f = 0; f < FaceCount; ++f) {
        const int32_t* v = Faces[size_t(f)].V;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = v[k], b = v[(k + 1) % 3];
            if (!table.InsertItem(a, b, f))
                AppendEdge(a, b);
        }
    }
}

void vcTTriangleMesh::GetEdges(double LineThreshold)
{
    const double c = std::cos(LineThreshold);
    auto table = EdgeTable(FaceCount);
    std::vector<TMeshEdge> edges;
    edges.reserve(size_t(FaceCount) * 3 / 2 + 3);
    for (int32_t i = 0; i < FaceCount; ++i) {
        const vcTFace3& f = Faces[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            const int32_t a = f.V[k], b = f.V[(k + 1) % 3];
            int64_t index;
            if (!table.QueryItem(a, b, index)) {
                table.InsertItem(a, b, int64_t(edges.size()));
                edges.push_back(TMeshEdge{true, a, b, 1, f.Normal, f.MaterialColor});
                continue;
            }
            TMeshEdge& e = edges[size_t(index)];
            ++e.Count;
            e.Flag = e.Count != 2 || !vcColor4Same(e.MaterialColor, f.MaterialColor, 0) ||
                     c >= std::min(std::fabs(vcVector3Dot(e.Normal, f.Normal)), 1.0);
        }
    }
    EdgeCount = 0;
    for (const TMeshEdge& e : edges)
        if (e.Flag)
            AppendEdge(e.V0, e.V1);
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
