#pragma once
// A digest of everything a terrain run leaves in a terrain: points, triangles
// with their normals and slopes, edges, lines and the points' recorded
// triangles. Benchmarks print it when TERRAIN_DIGEST is set, so that a change
// meant for speed alone can be checked to leave its results bit for bit.
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vialtro::bench {

class TDigest {
public:
    void Bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            H ^= b[i];
            H *= 0x100000001B3ull;
        }
    }
    template <class T>
    void Value(const T& v)
    {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        Bytes(b, sizeof(T));
    }
    uint64_t H = 0xCBF29CE484222325ull;
};

inline uint64_t TerrainDigest(const TTerrain& T)
{
    TDigest d;
    d.Value(T.PointCount());
    for (const TTerrainPoint& p : T.PointList) {
        d.Bytes(p.FName.data(), p.FName.size());
        d.Value(p.FX);
        d.Value(p.FY);
        d.Value(p.FZ);
        d.Value(p.Flags.FFlags);
        d.Value(p.GetTriangle(T));
    }
    d.Value(T.TriangleCount());
    for (size_t i = 0; i < T.TriangleList.size(); ++i) {
        const TTerrainTriangle& t = T.TriangleList[i];
        d.Value(t.Index);
        d.Value(t.Points);
        d.Value(T.LinesOf(t));
        d.Value(t.FColor);
        d.Value(t.Normal);
        d.Value(T.ShadingOf(i).NormalE);
        d.Value(T.IntensityOf(i));
        d.Value(T.ShadingOf(i).IntensityE);
        d.Value(t.Slope);
        d.Value(t.Flags.FFlags);
    }
    d.Value(T.TriangleLineCount());
    for (const TTerrainTriangleEdge& e : T.TriangleEdges()) {
        d.Value(e.Index);
        d.Value(e.Points);
        d.Value(e.Triangles);
        d.Value(e.Flags.FFlags);
    }
    d.Value(T.POBCount());
    for (const TTerrainLine& l : T.POBList) {
        d.Value(l.FPOBType);
        d.Value(l.FLevel);
        for (int32_t v : l.POBPointList) d.Value(v);
    }
    return d.H;
}

// Prints the terrain's digest under a label when TERRAIN_DIGEST is set.
inline void ReportTerrainDigest(const char* Label, const TTerrain& T)
{
    static const bool wanted = std::getenv("TERRAIN_DIGEST") != nullptr;
    if (wanted) std::fprintf(stderr, "digest %s: %016llx\n", Label, static_cast<unsigned long long>(TerrainDigest(T)));
}

}  // namespace vialtro::bench
