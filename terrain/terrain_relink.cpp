// Relinking a terrain: vertex order, edges from triangles, flat and smooth
// normals, and lighting.
#include "terrain/terrain.h"

#include "core/log.h"
#include "engine/vector_types.h"
#include "platform/memory_advice.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vialtro {

namespace {

using polyra::vcTVector3;

bool VerticesInList(const TTerrain& T, const TTerrainTriangle& t)
{
    const int32_t n = T.PointCount();
    return t.Points[0] >= 0 && t.Points[0] < n && t.Points[1] >= 0 && t.Points[1] < n && t.Points[2] >= 0 &&
           t.Points[2] < n;
}

vcTVector3 Widen(const TVector3pack& v) { return Vector3FromSingles(v); }

TVector3pack Narrow(const vcTVector3& v) { return Vector3ToSingles(v); }

vcTVector3 Unit(vcTVector3 v)
{
    const double l = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    if (l > 0) {
        v.X /= l;
        v.Y /= l;
        v.Z /= l;
    }
    return v;
}

double Dot(const vcTVector3& a, const vcTVector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// The light of a unit normal: the ambient level facing away, else the
// ambient level plus the diffuse share, within [0, 1].
float LightOf(const vcTVector3& n, const vcTVector3& Direction, double Ambient)
{
    const double d = Dot(n, Direction);
    if (d < 0)
        return static_cast<float>(Ambient);
    return static_cast<float>(std::clamp(Ambient + (1 - Ambient) * d, 0.0, 1.0));
}

}  // namespace

void TTerrain::SetVertexOrder()
{
    double least = 0, largest = 0;
    SetVertexOrder(least, largest);
}

void TTerrain::SetVertexOrder(double& MinimumTangent, double& MaximumTangent)
{
    // A triangle turned round exchanges its edges.
    EnsureTriangleEdges();
    // Exchanged corners turn the sides the table is kept by.
    ForgetAcross();
    TSlopeTangentRange range;
    const int32_t n = PointCount();
    const size_t count = TriangleList.size();
    // The points of a large network are scattered over memory: each
    // triangle asks for the points of one a few places on before it reads
    // its own.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            for (int32_t v : TriangleList[i + ahead].Points)
                if (v >= 0 && v < n) {
                    const TTerrainPoint& p = PointList[static_cast<size_t>(v)];
                    __builtin_prefetch(&p.FX);
                    __builtin_prefetch(&p.FZ);
                }
        TTerrainTriangle& t = TriangleList[i];
        TSlopeTangent s;
        if (VerticesInList(*this, t)) {
            s = t.SetVertexOrder(*this);
        } else {
            LogLine("Terrain triangle " + std::to_string(t.Index) + " names a point outside the point list (" +
                    std::to_string(t.Points[0]) + " " + std::to_string(t.Points[1]) + " " +
                    std::to_string(t.Points[2]) + ", " + std::to_string(n) + " points)");
            s = TSlopeTangent{SlopeTangent(t.Normal.Z), true};
        }
        range.Add(s, t.Normal.Z);
    }
    MinimumTangent = range.Least;
    MaximumTangent = range.Largest;
}

// The edges are chained at the lesser of their two points, newest first:
// a directed point pair names the newest edge made with that direction. A
// point heads a chain of a few edges, so a lookup reads a few edges just
// made instead of a table the size of the network. While the edges are
// made, an edge's Index holds the next older edge of its chain, read with
// its points; Finish gives every edge its Index back. The whole index is
// then one number per point.
TTerrainEdgeLinker::TTerrainEdgeLinker(TTerrain& T, size_t Triangles) : FTerrain(T)
{
    // The edges are made anew: none is left to make afterwards.
    T.FEdgesPending = false;
    T.FTriangleEdgeList.clear();
    const size_t n = T.PointList.size();
    // A network of T triangles with B boundary edges has (3T + B) / 2 edges,
    // and its boundary edges are fewer than its points. Room that is never
    // filled takes no memory pages.
    const size_t edges = (Triangles * 3 + n) / 2 + 16;
    platform::ReserveAdvised(T.FTriangleEdgeList, edges);
    platform::ReserveAdvised(FHead, n);
    FHead.assign(n, -1);
}

[[gnu::always_inline]] inline int32_t TTerrainEdgeLinker::LinkEdge(int32_t T, int32_t P1, int32_t P2)
{
    std::vector<TTerrainTriangleEdge>& edges = FTerrain.FTriangleEdgeList;
    int32_t& head = FHead[static_cast<size_t>(std::min(P1, P2))];
    // The reversed pair's edge, when there is one, takes T as its second side.
    for (int32_t k = head; k >= 0;) {
        TTerrainTriangleEdge& edge = edges[static_cast<size_t>(k)];
        if (edge.Points[0] == P2 && edge.Points[1] == P1) {
            edge.Triangles[1] = T;
            return k;
        }
        k = edge.Index;
    }
    const int32_t e = static_cast<int32_t>(edges.size());
    TTerrainTriangleEdge& edge = edges.emplace_back();
    edge.Points = {P1, P2};
    edge.Triangles = {T, -1};
    edge.Index = head;
    head = e;
    return e;
}

void TTerrainEdgeLinker::Link(size_t First, size_t Last)
{
    for (size_t i = First; i < Last; ++i) {
        TTerrainTriangle& t = FTerrain.TriangleList[i];
        if (!VerticesInList(FTerrain, t)) {
            t.FLines = {-1, -1, -1};
            continue;
        }
        t.FLines[0] = LinkEdge(t.Index, t.Points[0], t.Points[1]);
        t.FLines[1] = LinkEdge(t.Index, t.Points[1], t.Points[2]);
        t.FLines[2] = LinkEdge(t.Index, t.Points[2], t.Points[0]);
    }
}

void TTerrainEdgeLinker::Finish()
{
    int32_t i = 0;
    for (TTerrainTriangleEdge& edge : FTerrain.FTriangleEdgeList)
        edge.Index = i++;
}

void TTerrain::LinkTriangles()
{
    ForgetAcross();
    TTerrainEdgeLinker linker(*this, TriangleList.size());
    linker.Link(0, TriangleList.size());
    linker.Finish();
    InvalidateStreams();
}

// What LinkTriangles would have made at the open. The triangles are as the
// open left them, so the table of triangles across sides and the streams
// stay as they are.
void TTerrain::MakePendingEdges()
{
#ifndef NDEBUG
    if (TrianglesMadeOf() != FPendingTriangles) {
        LogLine("Terrain triangles changed before their edges were made");
        std::abort();
    }
#endif
    TTerrainEdgeLinker linker(*this, TriangleList.size());
    linker.Link(0, TriangleList.size());
    linker.Finish();
}

uint64_t TTerrain::TrianglesMadeOf() const
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(PointList.size());
    mix(TriangleList.size());
    for (const TTerrainTriangle& t : TriangleList)
        for (int32_t v : t.Points)
            mix(static_cast<uint32_t>(v));
    return h;
}

void TTerrain::GenerateNormals()
{
    for (TTerrainTriangle& t : TriangleList) {
        if (VerticesInList(*this, t))
            t.CalculateNormals(*this);
        else
            t.Normal = TVector3pack{}, t.Slope = 0;
    }
}

void TTerrain::GenerateVertexConnectivity()
{
    const int32_t n = PointCount();
    T3dVertexConnectivity.assign(static_cast<size_t>(n), 0);
    for (const TTerrainTriangle& t : TriangleList)
        for (int32_t v : t.Points)
            if (v >= 0 && v < n)
                T3dVertexConnectivity[static_cast<size_t>(v)]++;
}

vcTVector3 TTerrain::GetVertexNormal(int32_t V, int32_t T, double Threshold) const
{
    const vcTVector3 ref = Unit(Widen(ShadingOf(static_cast<size_t>(T)).NormalE));
    vcTVector3 sum{{{0, 0, 0}}};
    auto contribute = [&](int32_t t) {
        const vcTVector3 n = Widen(ShadingOf(static_cast<size_t>(t)).NormalE);
        if (Dot(ref, Unit(n)) > Threshold) {
            sum.X += n.X;
            sum.Y += n.Y;
            sum.Z += n.Z;
        }
    };
    auto slotOf = [&](int32_t t) {
        const auto& p = TriangleList[static_cast<size_t>(t)].Points;
        return p[0] == V ? 0 : p[1] == V ? 1 : p[2] == V ? 2 : -1;
    };
    const int32_t connectivity = V >= 0 && V < static_cast<int32_t>(T3dVertexConnectivity.size())
                                     ? T3dVertexConnectivity[static_cast<size_t>(V)]
                                     : 0;
    int32_t visited = 0;
    bool broken = false;
    // Forward turn: across the edge from V to the point after V.
    int32_t cur = T;
    bool reachedBoundary = false;
    for (;;) {
        ++visited;
        contribute(cur);
        const int32_t k = slotOf(cur);
        if (k < 0 || visited > connectivity) {
            broken = true;
            break;
        }
        const auto& p = TriangleList[static_cast<size_t>(cur)].Points;
        const int32_t next = TriangleList[static_cast<size_t>(cur)].GetAdjacentTriangle(*this, V, p[static_cast<size_t>((k + 1) % 3)]);
        if (next == T)
            break;
        if (next < 0) {
            reachedBoundary = true;
            break;
        }
        cur = next;
    }
    // Backward turn: across the edge from the point before V to V.
    if (!broken && reachedBoundary && visited < connectivity) {
        cur = T;
        for (;;) {
            const int32_t k = slotOf(cur);
            if (k < 0) {
                broken = true;
                break;
            }
            const auto& p = TriangleList[static_cast<size_t>(cur)].Points;
            const int32_t next = TriangleList[static_cast<size_t>(cur)].GetAdjacentTriangle(*this, p[static_cast<size_t>((k + 2) % 3)], V);
            if (next < 0 || next == T)
                break;
            if (++visited > connectivity) {
                broken = true;
                break;
            }
            contribute(next);
            cur = next;
        }
    }
    // Full scan: V's triangles are not connected through edges.
    if (broken || visited < connectivity) {
        sum = vcTVector3{{{0, 0, 0}}};
        for (const TTerrainTriangle& t : TriangleList)
            if (t.Points[0] == V || t.Points[1] == V || t.Points[2] == V)
                contribute(t.Index);
    }
    return Unit(sum);
}

void TTerrain::EnsureTriangleShading()
{
    if (TriangleShading.size() != TriangleList.size())
        TriangleShading.resize(TriangleList.size());
}

void TTerrain::GenerateNormalsE(bool Smooth)
{
    const int32_t n = std::min(PointCount(), static_cast<int32_t>(T3dVertices.size()));
    auto pos = [&](int32_t v) {
        const double* p = T3dVertices[static_cast<size_t>(v)].Pos;
        return vcTVector3{{{p[0], p[1], p[2]}}};
    };
    EnsureTriangleShading();
    for (size_t k = 0; k < TriangleList.size(); ++k) {
        const TTerrainTriangle& t = TriangleList[k];
        const bool ok = t.Points[0] >= 0 && t.Points[0] < n && t.Points[1] >= 0 && t.Points[1] < n &&
                        t.Points[2] >= 0 && t.Points[2] < n;
        if (!ok) {
            TriangleShading[k].NormalE = TVector3pack{};
            continue;
        }
        const vcTVector3 p1 = pos(t.Points[0]), p2 = pos(t.Points[1]), p3 = pos(t.Points[2]);
        const vcTVector3 a{{{p2.X - p3.X, p2.Y - p3.Y, p2.Z - p3.Z}}};
        const vcTVector3 b{{{p1.X - p3.X, p1.Y - p3.Y, p1.Z - p3.Z}}};
        TriangleShading[k].NormalE =
            Narrow(Unit(vcTVector3{{{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}}}));
    }
    if (!Smooth)
        return;
    GenerateVertexConnectivity();
    CreateTriangleData(true);
    for (TTerrainPoint& p : PointList) {
        const int32_t t = p.GetTriangle(*this);
        if (t >= 0 && t < TriangleCount())
            p.SetNormalE(*this, Narrow(GetVertexNormal(p.Index, t, -1.0)));
    }
    const double threshold = std::cos(45.0 * std::acos(-1.0) / 180.0);
    for (size_t k = 0; k < TriangleList.size(); ++k) {
        const TTerrainTriangle& t = TriangleList[k];
        for (size_t i = 0; i < 3; ++i)
            if (t.Points[i] >= 0 && t.Points[i] < n)
                TriangleShading[k].NormalsE[i] = Narrow(GetVertexNormal(t.Points[i], t.Index, threshold));
    }
}

void TTerrain::GenerateNormalsR()
{
    GenerateNormalsE(false);
    GenerateVertexConnectivity();
    const int32_t n = std::min(PointCount(), static_cast<int32_t>(T3dVertices.size()));
    const double threshold = std::cos(90.0 * std::acos(-1.0) / 180.0);
    EnsureTriangleShading();
    for (size_t k = 0; k < TriangleList.size(); ++k) {
        const TTerrainTriangle& t = TriangleList[k];
        for (size_t i = 0; i < 3; ++i)
            if (t.Points[i] >= 0 && t.Points[i] < n)
                TriangleShading[k].NormalsR[i] = Narrow(GetVertexNormal(t.Points[i], t.Index, threshold));
    }
}

void TTerrain::SetIntensity(size_t i, float Value)
{
    if (TriangleIntensity.size() < TriangleList.size())
        TriangleIntensity.resize(TriangleList.size());
    if (i < TriangleIntensity.size())
        TriangleIntensity[i] = Value;
}

void TTerrain::Light(const vcTVector3& Direction, double Ambient)
{
    TriangleIntensity.resize(TriangleList.size());
    for (size_t k = 0; k < TriangleList.size(); ++k)
        TriangleIntensity[k] = TriangleList[k].CalculateLighting(Direction, Ambient);
}

void TTerrain::LightE(const vcTVector3& Direction, double Ambient)
{
    for (int32_t i = 0; i < PointCount(); ++i)
        if (TTerrainPointShadingData* d = PointShadingForWrite(i))
            d->IntensityE = LightOf(Widen(d->NormalE), Direction, Ambient);
    EnsureTriangleShading();
    for (size_t k = 0; k < TriangleList.size(); ++k) {
        TTerrainTriangleShading& s = TriangleShading[k];
        s.IntensityE = LightOf(Widen(s.NormalE), Direction, Ambient);
        for (size_t i = 0; i < 3; ++i)
            s.IntensitiesE[i] = LightOf(Widen(s.NormalsE[i]), Direction, Ambient);
    }
}

void TTerrain::LightRAmbient(double Intensity)
{
    EnsureTriangleShading();
    for (TTerrainTriangleShading& s : TriangleShading)
        s.IntensitiesR.fill(static_cast<float>(Intensity));
}

void TTerrain::LightRDirectional(const vcTVector3& Direction, double Intensity)
{
    EnsureTriangleShading();
    for (TTerrainTriangleShading& s : TriangleShading)
        for (size_t i = 0; i < 3; ++i) {
            const double d = Dot(Widen(s.NormalsR[i]), Direction);
            if (d > 0)
                s.IntensitiesR[i] =
                    static_cast<float>(std::clamp(static_cast<double>(s.IntensitiesR[i]) + Intensity * d, 0.0, 1.0));
        }
}

}  // namespace vialtro
