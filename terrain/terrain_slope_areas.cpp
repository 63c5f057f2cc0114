// Slope statistics and the box selection of points.
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"

#include "document/color_scale.h"

namespace vialtro {

int32_t ColorScaleIndexFromValue(const TColorScale& ColorScale, double Value)
{
    int32_t k = 0;
    for (size_t i = 1; i < ColorScale.Stops.size(); ++i)
        if (ColorScale.Stops[i].Value <= Value)
            k = static_cast<int32_t>(i);
    return k;
}

void TTerrain::CalculateSlopeAreas(const TColorScale& ColorScale, std::vector<double>& Areas) const
{
    const size_t zones = std::max<size_t>(ColorScale.Stops.size(), 1);
    Areas.assign(zones, 0.0);
    for (const TTerrainTriangle& t : TriangleList)
        Areas[static_cast<size_t>(ColorScaleIndexFromValue(ColorScale, t.GetSlope()))] += t.GetArea(*this);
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
            if (l.Visible && l.Selectable)
                List.push_back(p);
        },
        &box);
}

}  // namespace vialtro
