/*
 * Turns a box on the terrain into clipped triangles and draped line segments, and draws them along
 * with the box's outline, column and arrow. BuildSelectionHighlight empties and refills the shared
 * buffers, and DrawSelectionHighlight only reads them, so it shows the box of the last build.
 * DrawSelectionBoxOutline and DrawSelectionColumn work straight from the two corners and need no
 * build. Overlaps and cuts are decided in the x-z ground plane; heights are interpolated or solved
 * from the triangle's plane.
 */
#include "view3d/overlay/selection_highlight.h"

#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "visuals/gui3_icons.h"
#include "visuals/scene_drawing.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Signed side of a point against a line: 0 on it, otherwise the distance times the line's length.
// For the line (0, 0)-(10, 0) and the point (3, 2) it is 10 * 2 = 20. Callers use just the sign
// and ratios, so the scale does not matter.
double Side(double X1, double Z1, double X2, double Z2, double X, double Z)
{
    return (Z1 - Z2) * X + (X2 - X1) * Z + (X1 * Z2 - X2 * Z1);
}

vcTVector3 Lerp(const vcTVector3& A, const vcTVector3& B, double T)
{
    return vcVector3(A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T, A.Z + (B.Z - A.Z) * T);
}

// Sorts each axis separately, so Lo <= Hi holds whichever way the box was dragged; Lo and Hi need
// not be one of the given corners.
void Corners(const vcTVector3& A, const vcTVector3& B, vcTVector3& Lo, vcTVector3& Hi)
{
    Lo = vcVector3(std::min(A.X, B.X), std::min(A.Y, B.Y), std::min(A.Z, B.Z));
    Hi = vcVector3(std::max(A.X, B.X), std::max(A.Y, B.Y), std::max(A.Z, B.Z));
}

void Rectangle(const vcTVector3& Lo, const vcTVector3& Hi, double Y)
{
    vcBegin3(vcpmLineLoop3, false);
    vcVertex3(Lo.X, Y, Lo.Z);
    vcVertex3(Hi.X, Y, Lo.Z);
    vcVertex3(Hi.X, Y, Hi.Z);
    vcVertex3(Lo.X, Y, Hi.Z);
    vcEnd3();
}

}  // namespace

// The one instance is made on the first call and lives until the program ends, so callers may hold
// the reference.
TSelectionHighlight& SelectionHighlight()
{
    static TSelectionHighlight h;
    return h;
}

void ClearSelectionHighlight()
{
    SelectionHighlight().Triangles.clear();
    SelectionHighlight().Segments.clear();
}

// Walks the edges a to b, the last one wrapping to the first point: a is kept when it is inside,
// and a cut point is added when a and b lie on different sides. Order is preserved, so a convex
// polygon stays convex. An empty polygon skips the loop and returns empty.
std::vector<vcTVector3> ClipPolygonBySide(const std::vector<vcTVector3>& Polygon, double X1, double Z1, double X2,
                                          double Z2)
{
    std::vector<vcTVector3> out;
    const size_t n = Polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const vcTVector3& a = Polygon[i];
        const vcTVector3& b = Polygon[(i + 1) % n];
        const double da = Side(X1, Z1, X2, Z2, a.X, a.Z), db = Side(X1, Z1, X2, Z2, b.X, b.Z);
        if (da >= 0)
            out.push_back(a);
        // The ends differ in sign here, so da - db cannot be 0. With da = 3 and db = -1 the cut
        // lies at 3/4 of the way. A point exactly on the line counts as inside and may appear
        // twice, as point and as cut.
        if ((da >= 0) != (db >= 0))
            out.push_back(Lerp(a, b, da / (da - db)));
    }
    return out;
}

void BuildSelectionHighlight(const TTerrain& Terrain, const vcTVector3& A, const vcTVector3& B)
{
    // Clearing comes before the size test, so a box too small to show also removes the previous
    // highlight.
    ClearSelectionHighlight();
    vcTVector3 lo{}, hi{};
    Corners(A, B, lo, hi);
    if (std::fabs(hi.X - lo.X) <= 0.1 && std::fabs(hi.Y - lo.Y) <= 0.1 && std::fabs(hi.Z - lo.Z) <= 0.1)
        return;
    TSelectionHighlight& h = SelectionHighlight();
    const auto& v = Terrain.T3dVertices;
    // Refuses an index outside the vertex list and a position that is not finite; the triangle is
    // then left out, because NaN would make the comparisons below meaningless.
    auto vertex = [&](int32_t I, vcTVector3& P) {
        if (I < 0 || size_t(I) >= v.size())
            return false;
        P = vcVector3(v[size_t(I)].Pos[0], v[size_t(I)].Pos[1], v[size_t(I)].Pos[2]);
        return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z);
    };
    // The sides of the box, each with the box on its inner side.
    const double sides[4][4] = {{lo.X, lo.Z, hi.X, lo.Z},
                                {hi.X, lo.Z, hi.X, hi.Z},
                                {hi.X, hi.Z, lo.X, hi.Z},
                                {lo.X, hi.Z, lo.X, lo.Z}};
    struct TOverlap {
        size_t Triangle;
        std::array<vcTVector3, 3> P;
    };
    std::vector<TOverlap> overlaps;
    for (size_t t = 0; t < Terrain.TriangleList.size(); ++t) {
        const auto& pts = Terrain.TriangleList[t].Points;
        TOverlap o{t, {}};
        if (!vertex(pts[0], o.P[0]) || !vertex(pts[1], o.P[1]) || !vertex(pts[2], o.P[2]))
            continue;
        const double minX = std::min({o.P[0].X, o.P[1].X, o.P[2].X}), maxX = std::max({o.P[0].X, o.P[1].X, o.P[2].X});
        const double minZ = std::min({o.P[0].Z, o.P[1].Z, o.P[2].Z}), maxZ = std::max({o.P[0].Z, o.P[1].Z, o.P[2].Z});
        // Only a bounding-box test, so a slanted triangle may pass and still miss the box;
        // clipping then leaves nothing of it. Touching the border counts as overlap.
        if (maxX < lo.X || minX > hi.X || maxZ < lo.Z || minZ > hi.Z)
            continue;
        overlaps.push_back(o);
    }
    // The surface inside the box.
    for (const TOverlap& o : overlaps) {
        const double intensity = Terrain.IntensityOf(o.Triangle);
        // The box is convex, so three corners inside mean the whole triangle is inside and can be
        // stored uncut.
        const bool inside = std::all_of(o.P.begin(), o.P.end(), [&](const vcTVector3& p) {
            return p.X >= lo.X && p.X <= hi.X && p.Z >= lo.Z && p.Z <= hi.Z;
        });
        if (inside) {
            h.Triangles.push_back({o.P, intensity});
            continue;
        }
        std::vector<vcTVector3> poly(o.P.begin(), o.P.end());
        for (const auto& s : sides) {
            // Each side cuts what the previous one left, so after four passes the rest lies inside
            // the box. Fewer than three points enclose no surface.
            poly = ClipPolygonBySide(poly, s[0], s[1], s[2], s[3]);
            if (poly.size() < 3)
                break;
        }
        // A fan from the first point, valid because the piece is convex: 5 points give (0, 1, 2),
        // (0, 2, 3) and (0, 3, 4). Writing k + 1 < size avoids the unsigned underflow that size -
        // 1 would have on an empty list.
        for (size_t k = 1; k + 1 < poly.size(); ++k)
            h.Triangles.push_back({{poly[0], poly[k], poly[k + 1]}, intensity});
    }
    // The box's sides draped on each triangle they cross.
    const vcTVector3 c2 = vcVector3(hi.X, 0, lo.Z), c4 = vcVector3(lo.X, 0, hi.Z);
    // The y values of these ends differ but play no part: the side tests use x and z, and y is
    // replaced before a segment is stored.
    const vcTVector3 boxSides[4][2] = {{lo, c2}, {lo, c4}, {hi, c4}, {hi, c2}};
    for (const TOverlap& o : overlaps) {
        const vcTVector3 q[3] = {o.P[2], o.P[1], o.P[0]};
        const vcTVector3 e1 = vcVector3Subtract(q[1], q[0]), e2 = vcVector3Subtract(q[2], q[0]);
        const vcTVector3 n = vcVector3Cross(e1, e2);
        // A vertical or collapsed triangle has no single height over a ground point, and n.Y is
        // the divisor below.
        if (std::fabs(n.Y) < 1e-12)
            continue;
        const double d = -vcVector3Dot(n, q[0]);
        // The triangle's inner side of each edge, whatever its winding.
        const double orient = Side(q[0].X, q[0].Z, q[1].X, q[1].Z, q[2].X, q[2].Z) >= 0 ? 1 : -1;
        for (const auto& side : boxSides) {
            vcTVector3 p0 = side[0], p1 = side[1];
            bool miss = false;
            // Shortens p0-p1 against each edge in turn, the next edge working on what is left.
            // Both ends outside one edge means the side misses the triangle; one end outside is
            // moved to the edge. With s0 = -1 and s1 = 3, p0 moves a quarter of the way to p1.
            for (int32_t k = 0; k < 3 && !miss; ++k) {
                const vcTVector3& a = q[k];
                const vcTVector3& b = q[(k + 1) % 3];
                const double s0 = orient * Side(a.X, a.Z, b.X, b.Z, p0.X, p0.Z);
                const double s1 = orient * Side(a.X, a.Z, b.X, b.Z, p1.X, p1.Z);
                if (s0 < 0 && s1 < 0) {
                    miss = true;
                } else if (s0 < 0) {
                    p0 = Lerp(p0, p1, s0 / (s0 - s1));
                } else if (s1 < 0) {
                    p1 = Lerp(p1, p0, s1 / (s1 - s0));
                }
            }
            if (miss)
                continue;
            // Solves the plane n.X x + n.Y y + n.Z z + d = 0 for y, which lays both ends on the
            // triangle.
            p0.Y = -(n.X * p0.X + n.Z * p0.Z + d) / n.Y;
            p1.Y = -(n.X * p1.X + n.Z * p1.Z + d) / n.Y;
            h.Segments.push_back({p0, p1});
        }
    }
}

void DrawSelectionBoxOutline(const vcTVector3& A, const vcTVector3& B)
{
    vcTVector3 lo{}, hi{};
    Corners(A, B, lo, hi);
    vcPushState(vcsmAll);
    vcSetDepthBufferRead(true);
    // This outline is drawn ahead of the terrain, so it must leave no depth values that could hide
    // the terrain afterwards.
    vcSetDepthBufferWrite(false);
    vcSetColor4f(0, 0, 0, 1);
    Rectangle(lo, hi, 0);
    vcSetColor4f(1, 1, 1, 0.2f);
    Rectangle(lo, hi, 8);
    vcPopState();
}

void DrawSelectionHighlight(double ElevationSum)
{
    const TSelectionHighlight& h = SelectionHighlight();
    vcPushState(vcsmAll);
    vcSetDepthBufferWrite(false);
    auto segments = [&](double Lift) {
        vcBegin3(vcpmLines3, false);
        for (const auto& s : h.Segments) {
            vcVertex3(s[0].X, s[0].Y + Lift, s[0].Z);
            vcVertex3(s[1].X, s[1].Y + Lift, s[1].Z);
        }
        vcEnd3();
    };
    vcSetLineFilter(2);
    vcSetColor4f(0, 0, 0, 1);
    // The black lines go 2 above the surface and before the translucent triangles at 8; the white
    // ones follow at 8, on top of both.
    segments(ElevationSum + 2);
    vcBegin3(vcpmTriangles3, false);
    for (const auto& t : h.Triangles) {
        // The triangle's intensity becomes the blue channel, so the tint keeps the terrain's
        // shading.
        vcSetColor4f(0, 0, float(t.Intensity), 0.2f);
        for (const vcTVector3& p : t.P)
            vcVertex3(p.X, p.Y + ElevationSum + 8, p.Z);
    }
    vcEnd3();
    vcSetColor4f(1, 1, 1, 1);
    segments(ElevationSum + 8);
    vcPopState();
}

void DrawSelectionColumn(const vcTVector3& A, const vcTVector3& B, bool DepthTest)
{
    vcTVector3 lo{}, hi{};
    Corners(A, B, lo, hi);
    vcPushState(vcsmAll);
    vcSetDepthBufferRead(false);
    vcSetDepthBufferWrite(false);
    vcSetColor4f(1, 1, 1, 0.2f);
    Rectangle(lo, hi, 256);
    // The top rectangle above ignores depth and shows through the terrain. Only the four upright
    // edges follow DepthTest, and it goes off again for the arrow.
    vcSetDepthBufferRead(DepthTest);
    vcLine3(lo.X, 8, lo.Z, lo.X, 256, lo.Z);
    vcLine3(hi.X, 8, lo.Z, hi.X, 256, lo.Z);
    vcLine3(hi.X, 8, hi.Z, hi.X, 256, hi.Z);
    vcLine3(lo.X, 8, hi.Z, lo.X, 256, hi.Z);
    vcSetDepthBufferRead(false);
    const TIconImageMesh& icon = Gui3Icons[0];
    // With equal x or equal z there is no diagonal for the arrow to follow, and the icon may have
    // no outline mesh.
    if (A.X != B.X && A.Z != B.Z && icon.Outline) {
        const bool lowX = B.X < A.X, lowZ = B.Z < A.Z;
        // The angle depends on the quadrant of B seen from A: 135 degrees when B is lower in both,
        // 45 when lower in z only, 225 when lower in x only and 315 when higher in both.
        const double angle = lowX && lowZ ? 3 * Pi / 4 : (!lowX && lowZ ? Pi / 4 : (lowX ? 5 * Pi / 4 : 7 * Pi / 4));
        vcPushMatrix3(1);
        vcTranslate3(B.X, B.Y, B.Z);
        vcRotateY3(angle);
        vcRotateX3(Pi / 2);
        // The shift runs along the icon's already turned x axis, away from B: an icon 64 wide
        // moves by 32 + 16 = 48.
        vcTranslate3(icon.Size.X / 2 + 16, 0, 0);
        vcSetColor4f(0, 0, 0, 0.8f);
        RenderLineMeshSoftware(*icon.Outline);
        // The fill and the white outline are set 8 units off the dark outline just drawn, which
        // stays visible behind them.
        vcTranslate3(0, 0, -8);
        if (icon.Fill) {
            vcSetColor4f(1, 0, 0, 0.2f);
            RenderTriangleMeshSoftware(*icon.Fill);
        }
        vcSetColor4f(1, 1, 1, 1);
        RenderLineMeshSoftware(*icon.Outline);
        vcPopMatrix3(1);
    }
    vcPopState();
}

}  // namespace vialtro
