#pragma once
// TTerrainClipper: one closed clip polygon in plan coordinates (the last
// vertex joins the first) that cuts its terrain's contours so that only the
// parts outside the polygon remain. A clipper is built once (Vertex) and
// applied any number of times (Clip). It does not own the contours: clipping
// replaces a contour that meets the polygon's box by the pieces outside it,
// appended at the end of the terrain's contour list.
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

enum class TTerrainClipperMode : uint8_t { gcPoints = 1, gcContours = 2 };
using TTerrainClipperModeSet = uint8_t;
inline constexpr TTerrainClipperModeSet ClipPointsMode = 1;
inline constexpr TTerrainClipperModeSet ClipContoursMode = 2;

struct TTerrainClipperIntersection {
    // 0 an end of the clipped segment, 1 a crossing of the polygon.
    int32_t C = 0;
    double X = 0, Y = 0;
    // Position along the segment, 0 at its start, 1 at its end.
    double U = 0;
};

struct TTerrainClipperVertex {
    double X = 0, Y = 0;
};

class TTerrainClipper {
public:
    TTerrainClipper(TTerrain* AOwner, TTerrainClipperModeSet AMode);

    TTerrain* FOwner;
    // The polygon's box; an empty clipper keeps minima at the largest double
    // and maxima at its negative, so no contour box meets it.
    double FMinX, FMinY, FMaxX, FMaxY;
    TTerrainClipperModeSet FMode;
    // Pairs of points, one pair for each kept piece of the segment clipped last.
    std::vector<TTerrainClipperVertex> FContourVertex;
    // The sorted break points of the segment being clipped.
    std::vector<TTerrainClipperIntersection> FIntersection;
    std::vector<TTerrainClipperVertex> FVertex;
    int32_t Index = -1;

    int32_t VertexCount() const { return static_cast<int32_t>(FVertex.size()); }
    // Appends a polygon vertex and widens the box.
    void Vertex(double X, double Y);
    // ClipPoints with gcPoints in the mode, then ClipContours with gcContours.
    void Clip();
    // Loads the polygon into the program's point buffer (the points inside
    // are left to the drawing, which reads the buffer).
    void ClipPoints();
    // Clips every contour that exists now, once, then renumbers the
    // contours' Index to their positions. Leaves the polygon in the point buffer.
    void ClipContours();
    // True when the contour's box misses the polygon's box (nothing
    // changes); otherwise the contour is replaced by its outside pieces and
    // the answer is false.
    bool ClipContour(int32_t AIndex);
    // Appends the pieces of the segment outside the polygon to FContourVertex.
    void ClipSegment(double X1, double Y1, double X2, double Y2);
    // Records a crossing kept sorted by U (after entries of the same U).
    void AddIntersection(int32_t C, double X1, double Y1, double X2, double Y2, double U);
    void AddContourVertex(double X, double Y) { FContourVertex.push_back({X, Y}); }
};

}  // namespace vialtro
