/*
 * Gives window tests a loaded project with a view registered in it. StartGraphics fills the model
 * registry and the drawing tables, LoadSample reads the project and hands it a view, and the other
 * helpers then look up items, find a point to click or add lines. Drawing, picking and box
 * selection walk the project's drawing layers anew on each call, so an item added later takes part
 * at once. StopGraphics empties the registry and frees the tables.
 */
#pragma once
// The plan of the window tests: the sample project opened with its plan
// drawing and terrain, shown by a plain 2D view that draws the terrain's
// triangle edges and the drawing items, and picks, lists and box-selects
// the drawing items.
#include "core/program_globals.h"
#include "document/project.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/graphics_start.h"
#include "graphics/grx2d.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "terrain/terrain_triangle.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace vialtro::testing {

class TStandInPlanView : public TGrx2d {
public:
    explicit TStandInPlanView(TProject* owner) : TGrx2d(owner), P(*owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}

    // The lock of the drawing: its items are neither listed nor picked.
    bool DrawingSelectable = true;
    // FillGrxList, box selection and both pick methods go through here, while Draw takes
    // DrawingItems, so a locked drawing is still shown.
    std::vector<TDrawingItem*> PickableItems() const
    {
        return DrawingSelectable ? DrawingItems() : std::vector<TDrawingItem*>{};
    }
    // Flattens the layers in their stored order, which is both the drawing order and the order of
    // picking. The pointers are borrowed from the layers and end with their items. A project whose
    // PlanDrawing is unset or no TDrawing gives an empty list.
    std::vector<TDrawingItem*> DrawingItems() const
    {
        std::vector<TDrawingItem*> items;
        if (auto* d = dynamic_cast<TDrawing*>(P.PlanDrawing.get()))
            for (const auto& layer : d->LayerList)
                for (const auto& item : layer->List)
                    items.push_back(item.get());
        return items;
    }
    TTerrain* Terrain() const
    {
        // dynamic_cast passes null through, so an unset terrain set and one of another type both
        // end as no terrain.
        auto* set = dynamic_cast<TTerrainSet*>(P.TerrainSet.get());
        return set ? set->CurrentTerrain : nullptr;
    }
    void Draw() override
    {
        // The terrain goes first so that the drawing items lie on top of it.
        if (TTerrain* t = Terrain()) {
            polyra::vcSetColor4f(0.35f, 0.3f, 0.25f, 1);
            for (const TTerrainTriangle& tr : t->TriangleList)
                for (int k = 0; k < 3; ++k) {
                    const TTerrainPoint& a = t->GetPoint(tr.Points[k]);
                    // The remainder closes the triangle: k = 2 joins corner 2 to corner 0. An edge
                    // shared by two triangles is drawn once for each.
                    const TTerrainPoint& b = t->GetPoint(tr.Points[(k + 1) % 3]);
                    if (TwoPointsInWorld(a.X(), a.Y(), b.X(), b.Y(), 0))
                        polyra::vcLine(a.X(), a.Y(), b.X(), b.Y());
                }
        }
        for (TDrawingItem* item : DrawingItems())
            if (AbsBoxInWorld(item->minX(), item->minY(), item->maxX(), item->maxY()))
                item->Draw();
        // Last, so that the selection marks are not covered by the items.
        DrawSelected();
    }
    void DrawDemonstration() override { Draw(); }
    void FillGrxList(int) override
    {
        const std::vector<TDrawingItem*> items = PickableItems();
        GrxList.assign(items.begin(), items.end());
    }
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void GatherExtents() override
    {
        // The base class gathers first and the terrain then only widens its result; without a
        // terrain that result stands as it is.
        TGrx2d::GatherExtents();
        if (TTerrain* t = Terrain())
            for (int32_t i = 0; i < t->PointCount(); ++i) {
                const TTerrainPoint& p = t->GetPoint(i);
                minX = std::min(minX, p.X());
                maxX = std::max(maxX, p.X());
                minY = std::min(minY, p.Y());
                maxY = std::max(maxY, p.Y());
            }
    }
    void SelectItemsInBox(double x1, double y1, double x2, double y2) override
    {
        // Dragging leftwards means a crossing selection: from x = 10 to x = 4 it is true, and the
        // box handed to the items is still 4 to 10. Equal x values do not count as crossing.
        const bool crossing = x2 < x1;
        // Items already selected are skipped, so a box adds to the selection and takes nothing out
        // of it.
        for (TDrawingItem* item : PickableItems())
            if (item->IsItemInBox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), crossing))
                if (!item->GetSelected())
                    item->SelectItem();
        SetCurrentItem(nullptr);
        ChangeWorld();
    }
    // NearLimits is asked first, so DistFromItem runs just for items whose limits are near the
    // point. The distance is compared by its size, whatever its sign, and must be strictly below
    // MouseNear.
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double MouseNear) override
    {
        std::vector<TGrxItem*> found;
        TFloatData data;
        for (TDrawingItem* item : PickableItems())
            if (item->NearLimits(xi, yi, MouseNear) && std::fabs(item->DistFromItem(xi, yi, data)) < MouseNear)
                found.push_back(item);
        return found;
    }
    // Returns the first item in layer order that is near enough, not the nearest one. On a hit,
    // floatData was last handed to the returned item.
    TGrxItem* FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData) override
    {
        for (TDrawingItem* item : PickableItems())
            if (item->NearLimits(xi, yi, MouseNear) && std::fabs(item->DistFromItem(xi, yi, floatData)) < MouseNear)
                return item;
        return nullptr;
    }
    double SnapOnItem(double, double, double&, double&) override { return SnapNone; }

    // Held by reference: the project must outlive the view, which it does once the view is in its
    // ListOfGrx.
    TProject& P;
};

struct TPlanStandIn {
    std::unique_ptr<TProject> Project;
    // Borrowed from the project's ListOfGrx and null until LoadSample has succeeded.
    TStandInPlanView* View = nullptr;

    static void StartGraphics()
    {
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        CurrentDPIScale = 1;
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanDrawing(ProjectModelRegistry());
    }
    static void StopGraphics()
    {
        ProjectModelRegistry() = TProjectModelRegistry{};
        FreeLineTypes();
        FreeMarkerImages();
    }
    static std::filesystem::path SamplePath()
    {
        // Goes four levels up from the test data folder: /r/a/b/c/d gives /r. A trailing slash on
        // that path would use up one of the levels.
        return std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
               "samples" / "Sample.qzw";
    }
    bool LoadSample()
    {
        Project = std::make_unique<TProject>();
        if (!Project->LoadFromFile(SamplePath()))
            return false;
        auto view = std::make_unique<TStandInPlanView>(Project.get());
        // Taken before the move below, after which the unique_ptr is null.
        View = view.get();
        Project->ListOfGrx.push_back(std::move(view));
        Project->GrxInProject = View;
        // Drawing and picking both test the items' boxes, so these are brought up to date before
        // the first use.
        for (TDrawingItem* item : View->DrawingItems())
            item->ReCalcLimits();
        return true;
    }
    std::vector<TGrxItem*> Items() const
    {
        const std::vector<TDrawingItem*> items = View->DrawingItems();
        return {items.begin(), items.end()};
    }
    // A plan drawing of another type throws std::bad_cast here; the project must have one.
    TDrawing& Drawing() const { return dynamic_cast<TDrawing&>(*Project->PlanDrawing); }
    TGrxItem* ItemOfLayer(int32_t Layer, size_t Index) const
    {
        TDrawingLayer* layer = Drawing().Layer(Layer);
        return layer && Index < layer->List.size() ? layer->List[Index].get() : nullptr;
    }
    // A point where the item alone lies under the pointer (within a tenth
    // of the pick distance), searched over its box.
    void PointOn(TGrxItem& Item, double& X, double& Y) const
    {
        const double near = View->MouseClickNearX;
        // Walks a grid of 401 by 401 points with both edges of the box included, i = 200 being its
        // middle, and stops at the first match. A box without width or height still works, its
        // points just repeat.
        for (int i = 0; i <= 400; ++i)
            for (int j = 0; j <= 400; ++j) {
                const double x = Item.minX() + (Item.maxX() - Item.minX()) * i / 400.0;
                const double y = Item.minY() + (Item.maxY() - Item.minY()) * j / 400.0;
                TFloatData data;
                // The item is within a tenth of the distance and the list holds one entry, so that
                // entry is the item itself. With the drawing locked the list is empty and no point
                // matches.
                if (std::fabs(Item.DistFromItem(x, y, data)) < near / 10 &&
                    View->FindItemListNear(x, y, near).size() == 1u) {
                    X = x;
                    Y = y;
                    return;
                }
            }
        // Without a match the caller gets the lower corner of the box.
        X = Item.minX();
        Y = Item.minY();
    }
    // Lines of the default layer crossing at (CrossX, CrossY), south of the
    // survey line's start.
    static constexpr double CrossX = 476520, CrossY = 4205160;
    // Each line is 120 long with its middle at the crossing. The angles are k / n of a half turn,
    // so no two lines coincide: n = 3 gives 0, 60 and 120 degrees. With n = 0 nothing is added.
    std::vector<TGrxItem*> AddCrossingLines(int n)
    {
        TDrawingLayer& layer = *Drawing().GetDefaultLayer();
        const double cx = CrossX, cy = CrossY;
        std::vector<TGrxItem*> lines;
        for (int k = 0; k < n; ++k) {
            TDrawingLine* line = layer.NewLine();
            const double a = k * 3.14159265358979 / n;
            line->AddPoint(-1, cx - 60 * std::cos(a), cy - 60 * std::sin(a), 0, false);
            line->AddPoint(-1, cx + 60 * std::cos(a), cy + 60 * std::sin(a), 0, false);
            // After both points are in, since picking tests the line's box.
            line->ReCalcLimits();
            lines.push_back(line);
        }
        return lines;
    }
};

}  // namespace vialtro::testing
