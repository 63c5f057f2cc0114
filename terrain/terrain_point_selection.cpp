#include "terrain/terrain_point_selection.h"

#include "core/case_fold.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_point.h"

#include <algorithm>

namespace vialtro {

namespace {

// Inlined into the scan of every point.
[[gnu::always_inline]] inline bool MeetsConditions(const TTerrainPoint& Point,
                                                   const std::vector<TPointCondition>& Conditions)
{
    if (Conditions.empty())
        return false;
    for (const TPointCondition& c : Conditions) {
        const double v = c.Property == TPointProperty::X ? Point.FX : c.Property == TPointProperty::Y ? Point.FY : Point.FZ;
        const bool holds = c.Comparison == TPointComparison::Greater   ? v > c.Value
                           : c.Comparison == TPointComparison::Smaller ? v < c.Value
                                                                       : v == c.Value;
        if (!holds)
            return false;
    }
    return true;
}

}  // namespace

bool PointMeetsConditions(const TTerrainPoint& Point, const std::vector<TPointCondition>& Conditions)
{
    return MeetsConditions(Point, Conditions);
}

std::vector<int32_t> FindTerrainPoints(const TTerrain& Terrain, const std::string& NamePart,
                                       const std::vector<TPointCondition>& Conditions)
{
    const std::string part = FoldCase(NamePart);
    std::vector<int32_t> found;
    const int32_t count = Terrain.PointCount();
    for (int32_t i = 0; i < count; ++i) {
        const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(i)];
        if ((!part.empty() && !p.FName.empty() && FoldCase(p.FName).find(part) != std::string::npos) ||
            MeetsConditions(p, Conditions))
            found.push_back(i);
    }
    return found;
}

void SelectTerrainPoints(TTerrain& Terrain, const std::vector<int32_t>& Points, bool Remove)
{
    if (Points.empty())
        return;
    if (!Remove) {
        // Every point lies in the same view: what each point's own selection
        // does, with the view looked up once.
        TGrx* grx = Terrain.ElementItem(TTerrainElementKind::tePoint, Points.front()).GetGrx();
        if (!grx || grx->PreItem)
            return;
        grx->SelectedItems.reserve(grx->SelectedItems.size() + Points.size());
        const int32_t count = Terrain.PointCount();
        for (int32_t i : Points) {
            TTerrainElementItem& item = Terrain.ElementItem(TTerrainElementKind::tePoint, i);
            grx->SetCurrentItem(&item);
            // The item's selection is its point's flag: read and set there.
            if (i < 0 || i >= count)
                continue;
            TTerrainPoint& point = Terrain.PointList[static_cast<size_t>(i)];
            if (point.GetSelected())
                continue;
            point.SetSelected(true);
            grx->SelectedItems.push_back(&item);
            TCurrentData& data = grx->CurrentData;
            data.SelMode = 0;
            data.Item = -1;
            data.Count = -1;
            data.Wrap = false;
            data.PreMode = -1;
        }
        return;
    }
    TGrx* grx = nullptr;
    for (int32_t i : Points) {
        TTerrainElementItem& item = Terrain.ElementItem(TTerrainElementKind::tePoint, i);
        item.SetSelected(false);
        if (!grx)
            grx = item.GetGrx();
    }
    if (!grx)
        return;
    std::erase_if(grx->SelectedItems, [](TGrxItem* item) { return !item->GetSelected(); });
    if (grx->CurrentItem() && !grx->CurrentItem()->GetSelected())
        grx->SetCurrentItem(nullptr);
}

}  // namespace vialtro
