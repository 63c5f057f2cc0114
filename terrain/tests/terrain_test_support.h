#pragma once
// Small terrains for the tests: points and triangles given as plain lists,
// relinked the way a loaded terrain is.
#include "terrain/terrain.h"
#include "terrain/terrain_record.h"

#include "core/stream.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace vialtro::terrain_test {

struct XYZ {
    double X, Y, Z = 0;
};

inline void AddPoints(TTerrain& t, std::initializer_list<XYZ> points)
{
    for (const XYZ& p : points) {
        TTerrainPoint& q = t.NewPoint();
        q.FX = p.X;
        q.FY = p.Y;
        q.FZ = p.Z;
    }
}

inline void AddTriangles(TTerrain& t, std::initializer_list<std::array<int32_t, 3>> triangles)
{
    for (const auto& v : triangles)
        t.NewTriangle().Points = v;
}

// SetVertexOrder, LinkTriangles, LinkPointsToTriangles, LinkPointsToLines, GenerateNormals.
inline void Relink(TTerrain& t)
{
    t.SetVertexOrder();
    t.LinkTriangles();
    t.LinkPointsToTriangles();
    t.LinkPointsToLines();
    t.GenerateNormals();
}

// n x n points `spacing` apart with the heights z(x, y), two triangles per
// cell (a holed cell, for which hole(i, j) is true, gets none), relinked.
template <class FZ, class FHole>
void GridNetwork(TTerrain& t, int n, double spacing, FZ z, FHole hole)
{
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = i * spacing;
            p.FY = j * spacing;
            p.FZ = z(p.FX, p.FY);
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            if (hole(i, j))
                continue;
            const int32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            t.NewTriangle().Points = {a, c, d};
            t.NewTriangle().Points = {a, d, b};
        }
    Relink(t);
}

// Every link agrees: triangle edges join their vertices and name the
// triangle on one side; edge sides name triangles that name the edge.
inline bool LinksConsistent(const TTerrain& t)
{
    for (int32_t i = 0; i < t.TriangleCount(); ++i) {
        const TTerrainTriangle& tri = t.TriangleList[static_cast<size_t>(i)];
        if (tri.Index != i)
            return false;
        for (int k = 0; k < 3; ++k) {
            const int32_t e = t.LinesOf(tri)[static_cast<size_t>(k)];
            if (e < 0 || e >= t.TriangleLineCount())
                return false;
            const TTerrainTriangleEdge& edge = t.TriangleEdges()[static_cast<size_t>(e)];
            if (!edge.SameVertices(tri.Points[static_cast<size_t>(k)], tri.Points[static_cast<size_t>((k + 1) % 3)]))
                return false;
            if (edge.Triangles[0] != i && edge.Triangles[1] != i)
                return false;
        }
    }
    for (int32_t e = 0; e < t.TriangleLineCount(); ++e) {
        const TTerrainTriangleEdge& edge = t.TriangleEdges()[static_cast<size_t>(e)];
        if (edge.Index != e)
            return false;
        for (int32_t s : edge.Triangles) {
            if (s < 0)
                continue;
            const auto& lines = t.LinesOf(s);
            if (lines[0] != e && lines[1] != e && lines[2] != e)
                return false;
        }
    }
    return true;
}

// Twice the signed area in plan, negative for a clockwise triangle.
inline double SignedArea2(const TTerrain& t, int32_t tri)
{
    const auto& p = t.TriangleList[static_cast<size_t>(tri)].Points;
    const TTerrainPoint& a = t.PointList[static_cast<size_t>(p[0])];
    const TTerrainPoint& b = t.PointList[static_cast<size_t>(p[1])];
    const TTerrainPoint& c = t.PointList[static_cast<size_t>(p[2])];
    return (b.FX - a.FX) * (c.FY - a.FY) - (c.FX - a.FX) * (b.FY - a.FY);
}

// The inclined plane z = 0.1 x + 0.2 y + 3 as an n x n network 10 apart.
inline double Plane(double x, double y) { return 0.1 * x + 0.2 * y + 3; }
inline void PlaneGrid(TTerrain& t, int n)
{
    GridNetwork(t, n, 10.0, Plane, [](int, int) { return false; });
    t.CalculateExtents();
}

// Every call handed on to a record stream: to the terrain a stream that is
// not a record stream, so that it writes and reads its records one by one.
class TOneByOneStream : public TStream {
public:
    explicit TOneByOneStream(TStream& stream) : FStream(stream) {}
    int32_t Read(void* buffer, int32_t count) override { return FStream.Read(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override { return FStream.Write(buffer, count); }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return FStream.Seek(offset, origin); }
    void SetSize(int64_t newSize) override { FStream.SetSize(newSize); }
    int64_t Size() override { return FStream.Size(); }

private:
    TStream& FStream;
};

// The header of a terrain record counting points and triangles (no lines
// or contours), and the two empty records after it, written by hand.
inline void WriteTerrainHeader(TStream& s, TTerrainRecordOut& out, int32_t points, int32_t triangles)
{
    for (int32_t v : {points, triangles, 0, 0})
        out.Int32(v);
    // The six colour words and the id.
    for (int i = 0; i < 7; ++i)
        out.Int32(0);
    out.Text("Τ");
    out.Int32(0);
    out.WriteRecord(s);
    out.WriteRecord(s);
    out.WriteRecord(s);
}

}  // namespace vialtro::terrain_test
