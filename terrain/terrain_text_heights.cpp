#include "terrain/terrain_text_heights.h"

#include "terrain/terrain.h"
#include "terrain/terrain_point.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vialtro {

int32_t SetHeightsFromTexts(TTerrain& Terrain, const std::vector<TTerrainTextHeight>& Texts, double Dx, double Dy)
{
    constexpr double Near = 0.001;
    if (!std::isfinite(Dx) || !std::isfinite(Dy))
        return 0;
    // The texts by X, each with its place in the list, so that a point
    // looks only at the texts of its own thousandth and takes them in order.
    std::vector<std::pair<double, size_t>> byX;
    byX.reserve(Texts.size());
    for (size_t i = 0; i < Texts.size(); ++i)
        if (std::isfinite(Texts[i].X) && std::isfinite(Texts[i].Y) && std::isfinite(Texts[i].Z))
            byX.emplace_back(Texts[i].X, i);
    std::sort(byX.begin(), byX.end());
    int32_t count = 0;
    std::vector<size_t> hits;
    for (TTerrainPoint& p : Terrain.PointList) {
        const double x = p.FX + Dx, y = p.FY + Dy;
        hits.clear();
        for (auto it = std::upper_bound(byX.begin(), byX.end(), std::make_pair(x - Near, size_t(-1)));
             it != byX.end() && it->first < x + Near; ++it)
            if (std::abs(it->first - x) < Near && std::abs(Texts[it->second].Y - y) < Near)
                hits.push_back(it->second);
        std::sort(hits.begin(), hits.end());
        for (size_t h : hits) {
            p.SetZ(Terrain, Texts[h].Z);
            ++count;
        }
    }
    return count;
}

}  // namespace vialtro
