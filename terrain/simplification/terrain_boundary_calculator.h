#pragma once
// The rims of a set of terrain triangles: the edges that belong to one
// triangle of the set only, joined into chains of terrain points (line
// strips). For a whole terrain these are its outline and the rims of the
// gaps left in its triangulation. Every strip is classified (closed, simple,
// complex, empty of triangles) and can become a drawing line, a perimeter
// line of the terrain, or, for a gap, triangles.
//
// Use: set Terrain and Triangles, GetBoundaries, ClassifyBoundaries, then
// one conversion.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDrawing;
class TGrx;
class TTerrain;

class TTerrainLineStrip {
public:
    bool Closed = false;
    bool Simple = false;
    bool Complex = false;
    bool Empty = false;
    bool Boundary = false;
    std::vector<int32_t> Points;
    std::vector<int32_t> Counts;  // how often the point at each position occurs in the strip

    int32_t PointCount() const { return static_cast<int32_t>(Points.size()); }
    void AddPoint(int32_t P) { Points.push_back(P); }
    // 1 first = other's first, 2 first = other's last, 3 last = other's
    // first, 4 last = other's last, tested in this order; 0 none.
    int32_t IsAdjacentTo(const TTerrainLineStrip& Other) const;
};

// Packed RGB colours of the drawn strips: simple gaps white, others blue.
inline constexpr int32_t BoundaryWhite = 0xFFFFFF;
inline constexpr int32_t BoundaryBlue = 0x0000FF;

class TTerrainBoundaryCalculator {
public:
    TTerrain* Terrain = nullptr;
    TGrx* Grx = nullptr;                 // stored only
    // The one-stage progress display of the classification and the gap
    // filling: the caption (translated) and the fraction done, 0 to 1.
    std::function<void(const std::string& Caption, double Fraction)> Progress;
    std::vector<int32_t> Triangles;      // indexes of the triangles examined
    std::vector<std::unique_ptr<TTerrainLineStrip>> LineStrips;
    int32_t CountClosed = 0, CountSimple = 0, CountComplex = 0, CountEmpty = 0;

    // Every triangle of the terrain.
    void UseAllTriangles();
    void GetBoundaries();
    void ClassifyBoundaries();
    // One closed drawing line per strip on the drawing's default layer.
    void ConvertLineStripsToLines(TDrawing& Drawing) const;
    // A perimeter line per strip; with Check only for simple, empty strips.
    void ConvertLineStripsToBoundaries(bool Check) const;
    // Fills every simple, empty strip with triangles; the number filled.
    int32_t TriangulateLineStrips();
    TTerrainLineStrip& GetBoundary(int32_t Index) { return *LineStrips.at(static_cast<size_t>(Index)); }

private:
    void CollectBoundaryEdges();
    void JoinLineStrips();
    void MarkClosedLineStrips();
};

}  // namespace vialtro
