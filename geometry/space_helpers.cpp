/*
 * Plane and space geometry on bare coordinates, with two growing buffers for a polygon and a
 * triangle mesh. The line and segment intersection tests come in two forms, and the one without a
 * tolerance argument hands the calling thread's value to the other. The buffers, unlike the
 * tolerance, are shared by all threads, so filling and reading them has to stay with one thread at
 * a time. A caller clears a buffer, adds to it and then asks for area, containment or volume.
 */
#include "geometry/space_helpers.h"

#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Each thread's own: a worker that raises it for a scope leaves the other
// threads' as they were.
[[gnu::tls_model("initial-exec")]] thread_local double GeometryTolerance = 1e-9;

// Storage grows by this many elements at once, so that an addition seldom has to reallocate.
constexpr std::size_t BufferStep = 256;

// A tolerance of 0 stands for 1e-12.
double Effective(double tolerance) { return tolerance == 0.0 ? 1e-12 : tolerance; }
bool ZeroWithin(double v, double tolerance) { return std::abs(v) <= Effective(tolerance); }

// The vector's size serves as capacity and count tells how much is in use. With size and count
// both 256, the storage grows to 512 and the value lands at index 256.
template <class T>
void AppendGrowing(std::vector<T>& storage, int& count, const T& value)
{
    if (static_cast<std::size_t>(count) >= storage.size())
        storage.resize(storage.size() + BufferStep);
    storage[count++] = value;
}

// Afterwards size equals count, so the next addition grows the storage by a full step again.
template <class T>
void TrimTo(std::vector<T>& storage, int count)
{
    storage.resize(count);
    storage.shrink_to_fit();
}

TPointBuffer ThePointBuffer;
TMeshBuffer TheMeshBuffer;

// Calls edge(a, b) for each edge of the polygon in the point buffer, the
// last point joined to the first.
template <class Edge>
void ForEachBufferEdge(Edge&& edge)
{
    const auto& pts = ThePointBuffer.Storage;
    const int n = ThePointBuffer.Count;
    // The last point's partner wraps to index 0. A single point gives one edge onto itself, an
    // empty buffer none.
    for (int i = 0; i < n; ++i)
        edge(pts[i], pts[i + 1 == n ? 0 : i + 1]);
}

// The distance from p to the point at t along the line, with the foot
// clamped to the ends when clamp is set.
double DistanceToParam(double px, double py, double x1, double y1, double x2, double y2, double& t, bool clamp,
                       double tolerance)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double L = dx * dx + dy * dy;
    // L is a squared length, so a tolerance of 1e-9 treats segments shorter than about 3.2e-5 as a
    // point.
    if (ZeroWithin(L, tolerance)) {
        t = 0.0;
        return PointDistanceXY(px, py, x1, y1);
    }
    t = ((px - x1) * dx + (py - y1) * dy) / L;
    // The caller's t stays unclamped, for instance 1.5 for a foot beyond the second end; only f,
    // which places the foot, is limited.
    double f = t;
    if (clamp)
        f = t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
    return PointDistanceXY(px, py, x1 + f * dx, y1 + f * dy);
}

}  // namespace

// Changes the calling thread's value only; code that raises it for a scope has to put the old
// value back.
void SetGeometryTolerance(double tolerance) { GeometryTolerance = tolerance; }
double GetGeometryTolerance() { return GeometryTolerance; }

// ---- Angles and orientation ----

double PseudoAngle(double x1, double y1, double x2, double y2)
{
    // Gives a value that grows with the angle from 0 to below 4, one unit per quadrant, without
    // trigonometry: (1,1) gives 0.5, (-1,1) 1.5, (-1,-1) 2.5 and (1,-1) 3.5. It serves to order
    // directions, not to measure them.
    const double dx = x2 - x1, dy = y2 - y1;
    const double sum = std::abs(dx) + std::abs(dy);
    const double f = sum == 0.0 ? 0.0 : dy / sum;
    if (dx < 0)
        return 2 - f;
    if (dy < 0)
        return f + 4;
    return f;
}

double DirectionOfVector(double dx, double dy)
{
    // Vertical vectors are handled first because the slope below divides by dx; the zero vector
    // gets direction 0.
    if (dx == 0.0)
        return dy > 0 ? Pi / 2 : (dy < 0 ? 3 * Pi / 2 : 0.0);
    double a = std::atan(dy / dx);
    // The arctangent covers only the right half-plane, so a vector pointing left is turned by Pi:
    // (-1,-1) gives Pi/4 and becomes 5Pi/4. A result still negative, as for (1,-1), then gains a
    // full turn.
    if (dx < 0)
        a += Pi;
    if (a < 0)
        a += 2 * Pi;
    return a;
}

double VectorAngle(double x1, double y1, double x2, double y2) { return DirectionOfVector(x2 - x1, y2 - y1); }

int PointSide(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Positive when point 3 lies to the right of the direction from 1 to 2. The value is distance
    // times segment length, so the band that counts as on the line gets narrower as the segment
    // gets longer.
    const double c = (x3 - x1) * (y2 - y1) - (x2 - x1) * (y3 - y1);
    const double e = Effective(GeometryTolerance);
    if (c > e)
        return 1;
    if (c < -e)
        return -1;
    return 0;
}

// ---- Intersections ----

bool LinesIntersectParamsTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double& t, double& u, double tolerance)
{
    // Cross product of the two directions: near zero for parallel lines or a segment without
    // length, and t and u are then left untouched. For (0,0)-(2,0) and (1,-1)-(1,3), d is 8, t 0.5
    // and u 0.25.
    const double d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (ZeroWithin(d, tolerance))
        return false;
    t = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
    u = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
    return true;
}

bool LinesIntersectParams(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double& t, double& u)
{
    return LinesIntersectParamsTol(x1, y1, x2, y2, x3, y3, x4, y4, t, u, GeometryTolerance);
}

// The ends count as part of the segments, but parallel segments give false even where they
// overlap. After a false result t and u may still have been written, with a value outside 0 to 1.
bool SegmentsIntersectParamsTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4, double& t, double& u, double tolerance)
{
    return LinesIntersectParamsTol(x1, y1, x2, y2, x3, y3, x4, y4, t, u, tolerance) && t >= 0 && t <= 1 && u >= 0 &&
           u <= 1;
}

bool SegmentsIntersectParams(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double& t, double& u)
{
    return SegmentsIntersectParamsTol(x1, y1, x2, y2, x3, y3, x4, y4, t, u, GeometryTolerance);
}

bool SegmentsIntersectTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    double t, u;
    return SegmentsIntersectParams(x1, y1, x2, y2, x3, y3, x4, y4, t, u);
}

namespace {

// Whether p lies outside the edge a -> b of a clockwise outline.
bool OutsideEdge(double px, double py, double ax, double ay, double bx, double by)
{
    // Positive means left of the edge; a point exactly on it gives 0 and counts as inside.
    return (py - ay) * (bx - ax) - (px - ax) * (by - ay) > 0;
}

// The corners of the first outline (four) that lie outside at least one edge
// of the second (closed, five points).
int CornersOutside(const double* X, const double* Y, const double* EX, const double* EY)
{
    int outside = 0;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            if (OutsideEdge(X[i], Y[i], EX[k], EY[k], EX[k + 1], EY[k + 1])) {
                ++outside;
                // Leaving the edge loop counts a corner once, however many edges it lies outside.
                break;
            }
    return outside;
}

}  // namespace

// The page must be a convex outline in clockwise order with its first point repeated as the fifth,
// because the edge loops read PX and PY up to index 4.
bool PageIntersectsBox(bool HasPage, const double* PX, const double* PY, double minX, double minY, double maxX,
                       double maxY, double CrossTolerance)
{
    if (!HasPage)
        return true;
    // Up, right, down and back: the clockwise order that the corner test relies on.
    const double BX[5] = {minX, minX, maxX, maxX, minX}, BY[5] = {minY, maxY, maxY, minY, minY};
    // Fewer than four corners outside means that one lies in the page, which also settles a box
    // wholly within it.
    if (CornersOutside(BX, BY, PX, PY) < 4)
        return true;
    // The reverse test is needed for a page wholly within the box, where no edges cross.
    if (CornersOutside(PX, PY, BX, BY) < 4)
        return true;
    double t, u;
    // What remains are outlines that cross with all corners outside, such as a long thin box laid
    // across the page.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            if (SegmentsIntersectParamsTol(BX[j], BY[j], BX[j + 1], BY[j + 1], PX[k], PY[k], PX[k + 1], PY[k + 1], t,
                                           u, CrossTolerance))
                return true;
    return false;
}

bool SegmentIntersectionPointTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                 double y4, double& x, double& y, double tolerance)
{
    double t, u;
    if (!SegmentsIntersectParamsTol(x1, y1, x2, y2, x3, y3, x4, y4, t, u, tolerance))
        return false;
    // Reached only on a hit, so x and y keep their old values otherwise.
    x = x1 + t * (x2 - x1);
    y = y1 + t * (y2 - y1);
    return true;
}

bool SegmentIntersectionPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double& x, double& y)
{
    return SegmentIntersectionPointTol(x1, y1, x2, y2, x3, y3, x4, y4, x, y, GeometryTolerance);
}

// ---- Distances ----

double PointDistanceXY(double x1, double y1, double x2, double y2) { return Distance2D(x1, y1, x2, y2); }

double DistanceToLineParam(double px, double py, double x1, double y1, double x2, double y2, double& t)
{
    return DistanceToParam(px, py, x1, y1, x2, y2, t, false, GeometryTolerance);
}

double DistanceToLine(double px, double py, double x1, double y1, double x2, double y2)
{
    double t;
    return DistanceToLineParam(px, py, x1, y1, x2, y2, t);
}

double DistanceToSegmentParam(double px, double py, double x1, double y1, double x2, double y2, double& t)
{
    return DistanceToParam(px, py, x1, y1, x2, y2, t, true, GeometryTolerance);
}

double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2)
{
    double t;
    return DistanceToSegmentParam(px, py, x1, y1, x2, y2, t);
}

double SignedDistanceToLine(double px, double py, double x1, double y1, double x2, double y2)
{
    // Positive to the right of the direction from 1 to 2: for (0,0)-(2,0) the point (1,3) gives
    // -3. The two points have to differ, since their distance is the divisor.
    return ((x1 - x2) * (py - y1) - (y1 - y2) * (px - x1)) / PointDistanceXY(x1, y1, x2, y2);
}

// ---- Circles, triangles and planes ----

bool CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                       double& r)
{
    // Near zero when the three points are in line or two coincide; no circle exists then and the
    // outputs stay untouched.
    const double h = (x1 - x2) * (y1 - y3) - (y1 - y2) * (x1 - x3);
    if (ZeroWithin(h, GeometryTolerance))
        return false;
    const double s1 = x1 * x1 + y1 * y1;
    const double m = s1 - (x2 * x2 + y2 * y2);
    const double n = s1 - (x3 * x3 + y3 * y3);
    // Setting the centre's squared distances to point 1 and to the other two equal leaves two
    // linear equations, solved here by determinants. For (0,0), (2,0), (0,2), h is 4, m and n are
    // -4, and the centre is (1,1).
    cx = 0.5 / h * ((y1 - y3) * m - (y1 - y2) * n);
    cy = 0.5 / h * ((x1 - x2) * n - (x1 - x3) * m);
    r = PointDistanceXY(x1, y1, cx, cy);
    return true;
}

double TriangleArea2D(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return std::abs(CrossProduct3Points(x1, y1, x2, y2, x3, y3)) / 2;
}

bool PointInTriangleTol(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double D = CrossProduct3Points(x1, y1, x2, y2, x3, y3);
    if (ZeroWithin(D, GeometryTolerance))
        return false;
    const double e = Effective(GeometryTolerance);
    // The weights of the point for the three corners, 1/3 each at the centroid. Dividing by D
    // cancels the sign of the turning direction, so the corners may come in either order.
    const double b1 = CrossProduct3Points(px, py, x2, y2, x3, y3) / D;
    const double b2 = CrossProduct3Points(x1, y1, px, py, x3, y3) / D;
    const double b3 = CrossProduct3Points(x1, y1, x2, y2, px, py) / D;
    // The margin applies to weights, not distances, so its width grows with the triangle.
    return b1 >= -e && b2 >= -e && b3 >= -e;
}

// Solves Ax + By + Cz + D = 0 for z; C must not be 0, which rules out vertical planes.
double PlaneHeightAt(double x, double y, double A, double B, double C, double D) { return -(A * x + B * y + D) / C; }

// ---- Space vectors ----

double TriangleArea3D(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                      double z3)
{
    double cx, cy, cz;
    CrossProduct3(x2 - x1, y2 - y1, z2 - z1, x3 - x1, y3 - y1, z3 - z1, cx, cy, cz);
    return VectorLength3(cx, cy, cz) / 2;
}

double TetrahedronVolume(double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2,
                         double z2, double x3, double y3, double z3)
{
    double cx, cy, cz;
    CrossProduct3(x2 - x0, y2 - y0, z2 - z0, x3 - x0, y3 - y0, z3 - z0, cx, cy, cz);
    // The sign depends on the order of the points, so a caller that wants a plain size takes the
    // absolute value, as MeshBufferVolume does.
    return DotProduct3(x1 - x0, y1 - y0, z1 - z0, cx, cy, cz) / 6;
}

void PlaneThroughPoints(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                        double z3, double& nx, double& ny, double& nz, double& d)
{
    CrossProduct3(x2 - x1, y2 - y1, z2 - z1, x3 - x2, y3 - y2, z3 - z2, nx, ny, nz);
    NormalizeVector3(nx, ny, nz);
    // Taken after the normal is scaled, so that all four coefficients belong to the same equation.
    d = -DotProduct3(nx, ny, nz, x1, y1, z1);
}

int PlanesIntersectionSegment(double ax, double ay, double az, double da, double bx, double by, double bz, double db,
                              double& x1, double& y1, double& z1, double& x2, double& y2, double& z2)
{
    const double p = DotProduct3(ax, ay, az, ax, ay, az);
    const double q = DotProduct3(bx, by, bz, bx, by, bz);
    const double c = DotProduct3(ax, ay, az, bx, by, bz);
    // Equals the squared length of the cross product of the normals, hence near zero for parallel
    // planes. The tolerance here is fixed and does not follow the thread's.
    const double w = p * q - c * c;
    if (ZeroWithin(w, 1e-12))
        return 0;
    // Looks for a point k * a + j * b that satisfies both plane equations; this is the point of
    // the common line nearest the origin.
    const double k = (c * db - q * da) / w;
    const double j = (c * da - p * db) / w;
    const double px = k * ax + j * bx, py = k * ay + j * by, pz = k * az + j * bz;
    double dx, dy, dz;
    CrossProduct3(ax, ay, az, bx, by, bz, dx, dy, dz);
    // The line is endless, so a piece around that point is returned. Its length is 256 times that
    // of the cross product: 256 for perpendicular unit normals, less for slanted ones.
    x1 = px - 128 * dx;
    y1 = py - 128 * dy;
    z1 = pz - 128 * dz;
    x2 = px + 128 * dx;
    y2 = py + 128 * dy;
    z2 = pz + 128 * dz;
    return 1;
}

// ---- Point buffer ----

const TPointBuffer& PointBuffer() { return ThePointBuffer; }

// Only the count is reset; the storage is kept for reuse, and entries from Count on are leftovers.
void ClearPointBuffer() { ThePointBuffer.Count = 0; }

void AddToPointBuffer(double x, double y) { AppendGrowing(ThePointBuffer.Storage, ThePointBuffer.Count, {x, y}); }

void TrimPointBuffer() { TrimTo(ThePointBuffer.Storage, ThePointBuffer.Count); }

bool PointInPointBuffer(double x, double y)
{
    // Counts the edges crossed to the left of the point. In a unit square, (0.5, 0.5) has one and
    // is inside; (2, 0.5) has two and is outside.
    int crossings = 0;
    ForEachBufferEdge([&](const TBufferPoint& a, const TBufferPoint& b) {
        const double lo = std::min(a.Y, b.Y), hi = std::max(a.Y, b.Y);
        // An edge includes its upper end but not its lower one, so a corner where the outline
        // passes on upwards counts once, not twice. Skipping nearly level edges also keeps the
        // division away from zero.
        if (y > lo && y <= hi && std::abs(a.Y - b.Y) > 1e-5 && x > a.X + (y - a.Y) / (b.Y - a.Y) * (b.X - a.X))
            ++crossings;
    });
    return crossings % 2 == 1;
}

double PointBufferArea()
{
    // Signed, positive for counter-clockwise points: (0,0), (2,0), (0,2) sum to 4 and give area 2.
    double sum = 0.0;
    ForEachBufferEdge([&](const TBufferPoint& a, const TBufferPoint& b) { sum += a.X * b.Y - b.X * a.Y; });
    return sum / 2;
}

// ---- Mesh buffer ----

const TMeshBuffer& MeshBuffer() { return TheMeshBuffer; }

void ClearMeshBuffer()
{
    // Both counts are reset together because triangles refer to vertices by index.
    TheMeshBuffer.VertexCount = 0;
    TheMeshBuffer.TriangleCount = 0;
}

void AddMeshVertex(double x, double y, double z)
{
    AppendGrowing(TheMeshBuffer.Vertices, TheMeshBuffer.VertexCount, {x, y, z});
}

// Indices count from 0 in the order the vertices were added; a triangle may be added before its
// vertices, since the volume checks the indices later.
void AddMeshTriangle(std::int32_t i1, std::int32_t i2, std::int32_t i3)
{
    AppendGrowing(TheMeshBuffer.Triangles, TheMeshBuffer.TriangleCount, {i1, i2, i3});
}

void TrimMeshBuffer()
{
    TrimTo(TheMeshBuffer.Vertices, TheMeshBuffer.VertexCount);
    TrimTo(TheMeshBuffer.Triangles, TheMeshBuffer.TriangleCount);
}

double MeshBufferVolume()
{
    const auto& v = TheMeshBuffer.Vertices;
    const int n = TheMeshBuffer.VertexCount;
    if (n == 0)
        return 0.0;
    const TMeshVertex& apex = v[0];
    // Tested against the count rather than the storage size, because the elements beyond it are
    // spare.
    const auto valid = [n](std::int32_t i) { return i >= 0 && i < n; };
    double volume = 0.0;
    for (int i = 0; i < TheMeshBuffer.TriangleCount; ++i) {
        const TMeshTriangle& t = TheMeshBuffer.Triangles[i];
        if (!valid(t.I1) || !valid(t.I2) || !valid(t.I3))
            continue;
        const TMeshVertex &a = v[t.I1], &b = v[t.I2], &c = v[t.I3];
        // Adds the tetrahedron from the first vertex to the triangle; one that contains that
        // vertex adds nothing. The absolute value makes the triangles' turning direction
        // irrelevant, but the sum equals the enclosed volume only for a closed mesh whose faces
        // can all be seen from the first vertex, such as a convex one.
        volume += std::abs(
            TetrahedronVolume(apex.X, apex.Y, apex.Z, a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z));
    }
    return volume;
}

}  // namespace vialtro
