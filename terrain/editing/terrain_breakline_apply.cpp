/*
 * Turns a validated node chain into network edges, previews the triangles a cavity would make, and
 * builds a breakline from loose points. ApplyBreakline hands the chain to the cavity pair by pair
 * and, in the preview state, lets RenderCavityTriangles paint what the cavity holds after each
 * pair. The functions keep no state of their own: the chain lives in the validation, the preview
 * triangles in the cavity. CreateLineFromSelectedTerrainPoints stands apart and uses neither.
 */
#include "terrain/editing/terrain_breakline_apply.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "geometry/plane_geometry.h"
#include "terrain/editing/terrain_line_validation.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

std::vector<TBreaklineSegmentRefusal> ApplyBreakline(TTerrain& Terrain, const TTerrainLineValidation& Validation,
                                                     TTerrainCavity& Cavity, int32_t P1, int32_t P2, int32_t State,
                                                     const TCavityPreviewView* View)
{
    std::vector<TBreaklineSegmentRefusal> refused;
    // Held by reference, so the validation must not run again while the loop walks the chain.
    const std::vector<int32_t>& chain = Validation.NodeIndex;
    (void)P1;  // the chain starts at it
    const bool draw = State == CavityPreview && View && View->Settings.Triangles &&
                      (View->Settings.TriangleEdges || View->Settings.TriangleFaces);
    // Comparing k + 1 keeps an empty chain out, where size() - 1 would wrap to a huge unsigned
    // number. For the chain 4, 9, 7 with P2 = 9 only 4-9 is tried; with P2 = 7 both pairs are.
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
        const int32_t a = chain[k], b = chain[k + 1];
        if (a == P2)
            break;
        const int32_t r = Cavity.ConstructCavity(Terrain, a, b, State);
        // A refused pair does not end the loop: the later pairs are still tried, so one call can
        // answer several refusals.
        if (r != CavityDone)
            refused.push_back({a, b, r});
        if (draw)
            RenderCavityTriangles(Cavity, *View);
    }
    return refused;
}

// The corner order decides the side that is lit. Corners (0,0,0), (1,0,0), (0,1,0) give the normal
// (0,0,1), and a light direction of (0,0,1) gives 0.2 + 0.8 = 1; with the last two corners swapped
// the cosine is -1 and only the ambient 0.2 remains.
double CalculateCavityTriangleLighting(const TTerrainCavity::TPreviewTriangle& T, const TTerrainSetShading& Shading)
{
    const double ux = T.X[1] - T.X[0], uy = T.Y[1] - T.Y[0], uz = T.Z[1] - T.Z[0];
    const double vx = T.X[2] - T.X[0], vy = T.Y[2] - T.Y[0], vz = T.Z[2] - T.Z[0];
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A triangle without area has a normal of length 0, and dividing by it would give NaN. The
    // zero normal set instead leads to 0.2.
    if (len > 0 && std::isfinite(len)) {
        nx /= len;
        ny /= len;
        nz /= len;
    } else {
        nx = ny = nz = 0;
    }
    nz = std::clamp(nz, -1.0, 1.0);
    const polyra::vcTVector3& l = Shading.Triangles.Lighting.Direction;
    const double d = nx * l.X + ny * l.Y + nz * l.Z;
    // Written as a negation so that NaN takes this branch too, along with the faces turned away
    // from the light.
    if (!(d >= 0))
        return 0.2;
    return std::min(1.0, 0.2 + 0.8 * d);
}

// Changes the colour and the line pattern without putting them back. RenderCavityTriangles saves
// the state around its loop; a direct caller has to do the same.
void RenderCavityTriangle(const TTerrainCavity::TPreviewTriangle& T, const TCavityPreviewView& View)
{
    using namespace polyra;
    const TTerrainSetShadingColorSource source = View.Shading.Triangles.Source;
    const bool shaded = View.Shading.Triangles.Lighting.Enabled &&
                        (source == TTerrainSetShadingColorSource::csTerrainColor ||
                         source == TTerrainSetShadingColorSource::csColor) &&
                        View.Settings.TriangleFaces;
    auto outline = [&] {
        vcBegin(vcpmLineLoop);
        for (int k = 0; k < 3; ++k) vcVertex2(T.X[static_cast<size_t>(k)], T.Y[static_cast<size_t>(k)]);
        vcEnd();
    };
    auto fill = [&] {
        vcBegin(vcpmPolygonFilled);
        for (int k = 0; k < 3; ++k) vcVertex2(T.X[static_cast<size_t>(k)], T.Y[static_cast<size_t>(k)]);
        vcEnd();
    };
    if (shaded) {
        const float i = static_cast<float>(CalculateCavityTriangleLighting(T, View.Shading));
        vcSetColor4f(0.75f * i, 1.0f * i, 0.75f * i, 1);
        fill();
        if (View.Settings.TriangleEdges) {
            vcSetColor4f(0, 0, 0, 0.2f);
            outline();
        }
    } else {
        vcSetColor4f(1, 1, 1, 0.1f);
        fill();
        vcSetColor4f(1, 1, 1, 0.5f);
        vcSetLinePatternIndex(0x33333333u);
        outline();
    }
}

void RenderCavityTriangles(const TTerrainCavity& Cavity, const TCavityPreviewView& View)
{
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine | polyra::vcsmPolygon);
    for (const TTerrainCavity::TPreviewTriangle& t : Cavity.PreviewTriangles()) RenderCavityTriangle(t, View);
    polyra::vcPopState();
}

int32_t CreateLineFromSelectedTerrainPoints(TTerrain& Terrain, const std::vector<int32_t>& Points)
{
    std::vector<int32_t> pts;
    for (int32_t p : Points)
        if (p >= 0 && p < Terrain.PointCount()) {
            const TTerrainPoint& q = Terrain.PointList[static_cast<size_t>(p)];
            // An index out of range is only dropped, but a point without a finite place refuses
            // the whole selection. Both checks come before NewLine, so a refusal leaves no empty
            // line behind.
            if (!std::isfinite(q.FX) || !std::isfinite(q.FY))
                return -1;
            pts.push_back(p);
        }
    if (pts.size() < 2)
        return -1;
    auto pt = [&](int32_t p) -> const TTerrainPoint& { return Terrain.PointList[static_cast<size_t>(p)]; };
    // The smallest and the largest X, the first of equals.
    int32_t lo = pts[0], hi = pts[0];
    for (int32_t p : pts) {
        if (pt(p).FX < pt(lo).FX) lo = p;
        if (pt(p).FX > pt(hi).FX) hi = p;
    }
    // The least-squares line a x + b y + c = 0.
    const double n = static_cast<double>(pts.size());
    double mx = 0, my = 0;
    for (int32_t p : pts) {
        mx += pt(p).FX;
        my += pt(p).FY;
    }
    mx /= n;
    my /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (int32_t p : pts) {
        const double dx = pt(p).FX - mx, dy = pt(p).FY - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    sxx /= n;
    syy /= n;
    sxy /= n;
    double a, b;
    // The fit runs over the wider spread: Y on X with slope sxy / sxx, or X on Y with slope syy /
    // sxy. Points (0,0), (2,2), (4,1) have sxx = 8/3 and sxy = 2/3, so the slope is 0.25 and the
    // ends become (0, 0.5) and (4, 1.5).
    if (std::abs(syy) > std::abs(sxx)) {
        a = syy;
        b = -sxy;
    } else {
        a = -sxy;
        b = sxx;
    }
    const double c = -(a * mx + b * my);
    double ax, ay, bx, by;
    if (b != 0) {
        // The line at the smallest and the largest X.
        ax = pt(lo).FX;
        ay = -(a * ax + c) / b;
        bx = pt(hi).FX;
        by = -(a * bx + c) / b;
    } else {
        // A vertical line, which no X evaluates: its ends at the smallest and
        // the largest Y.
        int32_t ylo = pts[0], yhi = pts[0];
        for (int32_t p : pts) {
            if (pt(p).FY < pt(ylo).FY) ylo = p;
            if (pt(p).FY > pt(yhi).FY) yhi = p;
        }
        ax = bx = a != 0 ? -c / a : mx;
        ay = pt(ylo).FY;
        by = pt(yhi).FY;
        // The end points change along with the ends, since their feet are taken just below.
        lo = ylo;
        hi = yhi;
    }
    if (ax != bx || ay != by) {
        double fax, fay, fbx, fby;
        PerpFootOnLineXY(ax, ay, bx, by, pt(lo).FX, pt(lo).FY, fax, fay);
        PerpFootOnLineXY(ax, ay, bx, by, pt(hi).FX, pt(hi).FY, fbx, fby);
        // Both ends move together to the feet of the two extreme points, and only when that makes
        // the segment longer.
        if (std::hypot(fbx - fax, fby - fay) > std::hypot(bx - ax, by - ay)) {
            ax = fax;
            ay = fay;
            bx = fbx;
            by = fby;
        }
    }
    // Along the line from its first end, by the feet of the points.
    std::vector<std::pair<double, int32_t>> order;
    for (int32_t p : pts) {
        // When both ends coincide there is no direction to project on, so the point's own place is
        // measured.
        double fx = pt(p).FX, fy = pt(p).FY;
        if (ax != bx || ay != by)
            PerpFootOnLineXY(ax, ay, bx, by, pt(p).FX, pt(p).FY, fx, fy);
        order.emplace_back(std::hypot(fx - ax, fy - ay), p);
    }
    // Stable, so points at equal distance keep the order of the selection.
    std::stable_sort(order.begin(), order.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    TTerrainLine& line = Terrain.NewLine(pobBreakline);
    for (const auto& [d, p] : order) line.NewPoint(Terrain, line.Count(), p);
    return line.Index;
}

}  // namespace vialtro
