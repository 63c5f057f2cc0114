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

namespace {

// Whether the point's name contains the folded part (when there is one) or
// the point meets the conditions.
[[gnu::always_inline]] inline bool Matches(const TTerrainPoint& p, const std::string& foldedPart,
                                           const std::vector<TPointCondition>& Conditions)
{
    return (!foldedPart.empty() && !p.FName.empty() && FoldCase(p.FName).find(foldedPart) != std::string::npos) ||
           MeetsConditions(p, Conditions);
}

// What each point's own selection does, with the view looked up once: the
// item becomes the view's current one and, unless already selected, joins
// the selection. The item's selection is its point's flag, read and set
// there.
class TPointSelector {
public:
    explicit TPointSelector(TTerrain& terrain) : FTerrain(terrain), FCount(terrain.PointCount()) {}
    // False once the view is known not to take selections. A point of
    // the view's old selection left marked (Again) joins the new one as well.
    bool Select(int32_t i, bool Again = false)
    {
        TTerrainElementItem& item = FTerrain.ElementItem(TTerrainElementKind::tePoint, i);
        if (!FGrx) {
            FGrx = item.GetGrx();
            if (!FGrx || FGrx->PreItem)
                return false;
        }
        FGrx->SetCurrentItem(&item);
        if (i < 0 || i >= FCount)
            return true;
        TTerrainPoint& point = FTerrain.PointList[static_cast<size_t>(i)];
        if (point.GetSelected() && !Again)
            return true;
        point.SetSelected(true);
        FGrx->SelectedItems.push_back(&item);
        TCurrentData& data = FGrx->CurrentData;
        data.SelMode = 0;
        data.Item = -1;
        data.Count = -1;
        data.Wrap = false;
        data.PreMode = -1;
        return true;
    }

private:
    TTerrain& FTerrain;
    const int32_t FCount;
    TGrx* FGrx = nullptr;
};

void DeselectPoints(TTerrain& Terrain, const std::vector<int32_t>& Points)
{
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

}  // namespace

std::vector<int32_t> FindTerrainPoints(const TTerrain& Terrain, const std::string& NamePart,
                                       const std::vector<TPointCondition>& Conditions)
{
    const std::string part = FoldCase(NamePart);
    std::vector<int32_t> found;
    const int32_t count = Terrain.PointCount();
    for (int32_t i = 0; i < count; ++i)
        if (Matches(Terrain.PointList[static_cast<size_t>(i)], part, Conditions))
            found.push_back(i);
    return found;
}

void SelectTerrainPoints(TTerrain& Terrain, const std::vector<int32_t>& Points, bool Remove)
{
    if (Points.empty())
        return;
    if (Remove) {
        DeselectPoints(Terrain, Points);
        return;
    }
    TGrx* grx = Terrain.ElementItem(TTerrainElementKind::tePoint, Points.front()).GetGrx();
    if (grx && !grx->PreItem)
        grx->SelectedItems.reserve(grx->SelectedItems.size() + Points.size());
    TPointSelector selector(Terrain);
    for (int32_t i : Points)
        if (!selector.Select(i))
            return;
}

void SelectTerrainPointsWhere(TTerrain& Terrain, const std::string& NamePart,
                              const std::vector<TPointCondition>& Conditions, bool Remove)
{
    if (Remove) {
        DeselectPoints(Terrain, FindTerrainPoints(Terrain, NamePart, Conditions));
        return;
    }
    // One pass: each point is selected as soon as it is found.
    const std::string part = FoldCase(NamePart);
    TPointSelector selector(Terrain);
    const int32_t count = Terrain.PointCount();
    for (int32_t i = 0; i < count; ++i)
        if (Matches(Terrain.PointList[static_cast<size_t>(i)], part, Conditions) && !selector.Select(i))
            return;
}

void SelectOnlyTerrainPointsWhere(TGrx& View, TTerrain& Terrain, const std::string& NamePart,
                                  const std::vector<TPointCondition>& Conditions)
{
    const int32_t count = Terrain.PointCount();
    // Only where the points' items select in this view.
    if (count == 0 || View.PreItem || Terrain.ElementItem(TTerrainElementKind::tePoint, 0).GetGrx() != &View) {
        View.ClearSelected();
        SelectTerrainPointsWhere(Terrain, NamePart, Conditions, false);
        return;
    }
    // The old selection: every other item is deselected; the terrain's
    // points in it are noted, their marks left to the scan.
    std::vector<uint64_t> old((static_cast<size_t>(count) + 63) / 64, 0);
    const auto wasSelected = [&old](int32_t i) { return (old[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1; };
    View.ClearSelectedLeaving([&](const TGrxItem* item) {
        const int32_t p = Terrain.PointOfItem(item);
        if (p < 0 || p >= count)
            return false;
        old[static_cast<size_t>(p) >> 6] |= uint64_t{1} << (p & 63);
        return true;
    });
    const std::string part = FoldCase(NamePart);
    TPointSelector selector(Terrain);
    bool selecting = true;
    for (int32_t i = 0; i < count; ++i) {
        TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(i)];
        if (selecting && Matches(p, part, Conditions) && (selecting = selector.Select(i, wasSelected(i))))
            continue;
        if (wasSelected(i))
            p.SetSelected(false);
    }
}

}  // namespace vialtro
