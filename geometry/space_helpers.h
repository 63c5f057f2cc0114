#pragma once
// Plane and space helpers on plain coordinates, in radians, sharing one
// adjustable tolerance; and two module buffers (a plane polygon and a
// triangle mesh) that callers fill point by point and then test or measure.
//
// The routines marked (tol) use the GeometryTolerance, 1e-9 at start.
// A value is zero within a tolerance e when its magnitude is at most e, a
// tolerance of 0 standing for 1e-12. The tolerance is each thread's own (1e-9
// when a thread starts), and a caller that changes it sets it back when done;
// the buffers are plain module state without locks: only the main thread
// uses them.
#include <cmath>
#include <cstdint>
#include <vector>

namespace vialtro {

void SetGeometryTolerance(double tolerance);
double GetGeometryTolerance();

// ---- Angles and orientation ----

// A value in [0, 4) that grows with the direction of (x2 - x1, y2 - y1):
// 0 along +x, 1 along +y, 2 along -x, 3 along -y; 0 for a zero vector.
double PseudoAngle(double x1, double y1, double x2, double y2);
// The direction in radians in [0, 2 pi).
double DirectionOfVector(double dx, double dy);
double VectorAngle(double x1, double y1, double x2, double y2);
// (tol) +1 when the three points turn clockwise, -1 counter-clockwise, 0 when
// they are collinear within the tolerance.
int PointSide(double x1, double y1, double x2, double y2, double x3, double y3);

// ---- Intersections (line or segment A from (x1, y1) to (x2, y2), B from (x3, y3) to (x4, y4)) ----

// (tol) false when the lines are parallel; else the positions t along A and
// u along B of their intersection (0 at the first point, 1 at the second).
bool LinesIntersectParams(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double& t, double& u);
bool LinesIntersectParamsTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double& t, double& u, double tolerance);
// (tol) the lines intersect with t and u in [0, 1] (ends included).
bool SegmentsIntersectParams(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double& t, double& u);
bool SegmentsIntersectParamsTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4, double& t, double& u, double tolerance);
// (tol)
bool SegmentsIntersectTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
// (tol) the intersection point when the segments intersect.
bool SegmentIntersectionPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double& x, double& y);
bool SegmentIntersectionPointTol(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                 double y4, double& x, double& y, double tolerance);

// An item's bounds against a page: true when the box minX..maxX, minY..maxY
// meets the closed page quadrilateral PX, PY (five points, clockwise), that
// is a corner of either lies inside the other or two edges cross (segments
// whose determinant is within CrossTolerance of zero count as parallel);
// always true without a page.
bool PageIntersectsBox(bool HasPage, const double* PX, const double* PY, double minX, double minY, double maxX,
                       double maxY, double CrossTolerance);

// ---- Distances (point (px, py), line or segment from (x1, y1) to (x2, y2)) ----

double PointDistanceXY(double x1, double y1, double x2, double y2);
// (tol) the distance from the line and the position t of the foot along it;
// t = 0 and the distance from (x1, y1) for a line of zero length.
double DistanceToLineParam(double px, double py, double x1, double y1, double x2, double y2, double& t);
double DistanceToLine(double px, double py, double x1, double y1, double x2, double y2);
// (tol) the same with the foot clamped to the segment's ends; t unclamped.
double DistanceToSegmentParam(double px, double py, double x1, double y1, double x2, double y2, double& t);
double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2);
// Positive right of the direction from the first line point to the second;
// the two points must differ.
double SignedDistanceToLine(double px, double py, double x1, double y1, double x2, double y2);

// ---- Circles, triangles and planes ----

// (tol) false for collinear points.
bool CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                       double& r);
// Twice the signed area, positive counter-clockwise.
inline double CrossProduct3Points(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
}
double TriangleArea2D(double x1, double y1, double x2, double y2, double x3, double y3);
// (tol) false for a degenerate triangle; else whether every barycentric
// coordinate of the point is at least -tolerance.
bool PointInTriangleTol(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3);
// z at (px, py) on the plane of the triangle (not degenerate in plan).
inline double InterpolateZInTriangle(double px, double py, double x1, double y1, double z1, double x2, double y2,
                                     double z2, double x3, double y3, double z3)
{
    const double D = CrossProduct3Points(x1, y1, x2, y2, x3, y3);
    const double w1 = CrossProduct3Points(px, py, x2, y2, x3, y3);
    const double w2 = CrossProduct3Points(x1, y1, px, py, x3, y3);
    const double w3 = CrossProduct3Points(x1, y1, x2, y2, px, py);
    return (w1 * z1 + w2 * z2 + w3 * z3) / D;
}
// -(A x + B y + D) / C: z on the plane A x + B y + C z + D = 0.
double PlaneHeightAt(double x, double y, double A, double B, double C, double D);

// ---- Space vectors ----

// The small vector operations are inline: a network's normals take them
// millions of times.
inline double VectorLength3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
// Divides the vector by its length when that is positive; returns the length.
inline double NormalizeVector3(double& x, double& y, double& z)
{
    const double l = VectorLength3(x, y, z);
    if (l > 0) {
        x /= l;
        y /= l;
        z /= l;
    }
    return l;
}
inline double DotProduct3(double ax, double ay, double az, double bx, double by, double bz)
{
    return ax * bx + ay * by + az * bz;
}
// c = a x b; returns cz.
inline double CrossProduct3(double ax, double ay, double az, double bx, double by, double bz, double& cx, double& cy,
                            double& cz)
{
    cx = ay * bz - by * az;
    cy = az * bx - bz * ax;
    cz = ax * by - bx * ay;
    return cz;
}
double TriangleArea3D(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                      double z3);
// ((p1 - p0) . ((p2 - p0) x (p3 - p0))) / 6, signed.
double TetrahedronVolume(double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2,
                         double z2, double x3, double y3, double z3);
// The unit normal n = (p2 - p1) x (p3 - p2) (left as is when zero) and d with
// n . X + d = 0 on the plane.
void PlaneThroughPoints(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                        double z3, double& nx, double& ny, double& nz, double& d);
// The line shared by the planes A . X + da = 0 and B . X + db = 0 as the
// segment 128 direction lengths either side of a common point: 1, or 0 when
// the planes are parallel.
int PlanesIntersectionSegment(double ax, double ay, double az, double da, double bx, double by, double bz, double db,
                              double& x1, double& y1, double& z1, double& x2, double& y2, double& z2);

// ---- Point buffer: one closed polygon ----

struct TBufferPoint {
    double X = 0.0;
    double Y = 0.0;
};
struct TPointBuffer {
    std::vector<TBufferPoint> Storage;  // grows by 256 entries
    int Count = 0;
};
// The buffer, to read.
const TPointBuffer& PointBuffer();
void ClearPointBuffer();
void AddToPointBuffer(double x, double y);
void TrimPointBuffer();
// Crossing test; horizontal edges do not count, a point on a left edge is
// outside, one on a right edge inside.
bool PointInPointBuffer(double x, double y);
// Signed area, positive when the points run counter-clockwise.
double PointBufferArea();

// ---- Mesh buffer: vertices and triangles of vertex indices ----

struct TMeshVertex {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};
struct TMeshTriangle {
    std::int32_t I1 = 0;
    std::int32_t I2 = 0;
    std::int32_t I3 = 0;
};
struct TMeshBuffer {
    std::vector<TMeshVertex> Vertices;  // grow by 256 entries
    std::vector<TMeshTriangle> Triangles;
    int VertexCount = 0;
    int TriangleCount = 0;
};
const TMeshBuffer& MeshBuffer();
void ClearMeshBuffer();
void AddMeshVertex(double x, double y, double z);
void AddMeshTriangle(std::int32_t i1, std::int32_t i2, std::int32_t i3);
void TrimMeshBuffer();
// The sum over the triangles of the absolute volume of the tetrahedron from
// the first vertex: the volume of a closed mesh seen from a point that sees
// every face once. Triangles with an index outside the vertices count 0.
double MeshBufferVolume();

}  // namespace vialtro
