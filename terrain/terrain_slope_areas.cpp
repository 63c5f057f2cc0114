// Slope statistics and the box selection of points.
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"

#include "document/color_scale.h"

#include <cmath>

namespace vialtro {

// Gives the last stop whose value is not above Value; the loop does not end early, so the stops
// must ascend for this to be the zone. With stops 0, 10 and 30, the value 10 gives 1 and 50 gives
// 2. A value below the first stop, or an empty scale, gives 0.
int32_t ColorScaleIndexFromValue(const TColorScale& ColorScale, double Value)
{
    int32_t k = 0;
    for (size_t i = 1; i < ColorScale.Stops.size(); ++i)
        if (ColorScale.Stops[i].Value <= Value)
            k = static_cast<int32_t>(i);
    return k;
}

void TTerrain::ForEachSurfaceTriangle(const std::function<void(const double (&)[3][3], double Slope)>& Visit) const
{
    if (TerrainMode == 1) {
        DEM2.ForEachCellTriangle([&Visit](const double (&p)[3][3]) {
            const double ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
            const double vx = p[2][0] - p[0][0], vy = p[2][1] - p[0][1], vz = p[2][2] - p[0][2];
            const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            // The slope in percent is the normal's horizontal length over its vertical part:
            // corners (0,0,0), (10,0,1), (0,10,0) give the normal (-10,0,100), so 10. A vertical
            // triangle has nz 0 and is left out, which also avoids dividing by zero.
            if (nz != 0)
                Visit(p, 100 * std::hypot(nx, ny) / std::fabs(nz));
        });
        return;
    }
    const auto n = static_cast<int32_t>(PointList.size());
    for (const TTerrainTriangle& t : TriangleList) {
        double p[3][3];
        bool valid = true;
        for (int k = 0; k < 3 && valid; ++k) {
            const int32_t i = t.Points[static_cast<size_t>(k)];
            // One corner index outside the list drops the whole triangle, so a partly filled p
            // never reaches Visit.
            valid = i >= 0 && i < n;
            if (valid) {
                const TTerrainPoint& q = PointList[static_cast<size_t>(i)];
                p[k][0] = q.FX;
                p[k][1] = q.FY;
                p[k][2] = q.FZ;
            }
        }
        if (valid)
            Visit(p, t.GetSlope());
    }
}

void TTerrain::CalculateSlopeAreas(const TColorScale& ColorScale, std::vector<double>& Areas) const
{
    // At least one zone, because an empty scale still yields index 0 below.
    const size_t zones = std::max<size_t>(ColorScale.Stops.size(), 1);
    Areas.assign(zones, 0.0);
    ForEachSurfaceTriangle([&](const double (&p)[3][3], double Slope) {
        Areas[static_cast<size_t>(ColorScaleIndexFromValue(ColorScale, Slope))] += PlanTriangleArea(p);
    });
}

void TTerrain::AddPointsInBox(double X1, double Y1, double X2, double Y2, std::vector<int32_t>& List,
                              const TTerrainViewSettings& ViewSettings)
{
    UpdatePointTree();
    if (!PointTree)
        return;
    TQuadTreeSearch box(X1, Y1, X2, Y2);
    box.FContain = true;
    PointTree->ForEach(
        [&](int32_t, int32_t, int32_t p) {
            const TTerrainPoint& q = PointList[static_cast<size_t>(p)];
            if (!q.IsItemInBox(X1, Y1, X2, Y2))
                return;
            const TTerrainLayerSettings& l = ViewSettings.GetLayerSettings(q.FLayer);
            // Indexes are appended; what List already held stays.
            if (l.Visible && l.Selectable)
                List.push_back(p);
        },
        &box);
}

}  // namespace vialtro
