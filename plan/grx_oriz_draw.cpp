// The plan view's frame, its picking, box selection, snapping and extents.
#include "plan/grx_oriz.h"
#include "plan/terrain_volume_renderer.h"
#include "terrain/terrain_volume.h"

#include "plan/plan_contents.h"
#include "plan/plan_panels.h"
#include "plan/terrain_set_view_settings.h"

#include "engine/context.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_item.h"
#include "engine/image.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawable_panel_manager.h"
#include "graphics/extension_vertex.h"
#include "graphics/screen_drawing.h"
#include "graphics/world_overlay2d_dimensions.h"
#include "graphics/world_overlay2d_grid.h"
#include "graphics/world_overlay2d_rulers.h"
#include "graphics/world_overlay2d_scroll_bars.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pinakaki.h"
#include "platform/work_pieces.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

constexpr auto AlignCentre = static_cast<vcTRectAlignment>(6);

// Tests the limits stored in the item, not its geometry, so they must be current: Draw and
// DrawDemonstration run ReCalcLimits first, and a drag frame renews the limits of the road, its
// lines and its widenings before drawing.
bool ItemInSight(TGrx& view, const TGrxItem& item)
{
    return view.AbsBoxInWorld(item.GetminX(), item.GetminY(), item.GetmaxX(), item.GetmaxY());
}

}  // namespace

// ---------------------------------------------------------------------------
// Drawing

void TGrxOriz::Draw()
{
    ++WorldDrawCount;
    // Comes before all drawing, because items are left out by their stored limits. It also fills
    // GrxList with its own choice of items, which is why DrawZIndexedItems fills the list again.
    ReCalcLimits();
    if (GeoImage && ViewVars.WMSVisible) {
        vcSetColor4f(1, 1, 1, 1);
        const double x2 = GeoImageX + GeoImageWidth, y2 = GeoImageY + GeoImageHeight;
        vcTQuad q{};
        // The corners go round the rectangle in order; crossing two of them would fold the quad. A
        // picture at (100, 200), 50 wide and 30 high, gives (100, 200), (150, 200), (150, 230),
        // (100, 230).
        q.X1 = GeoImageX, q.Y1 = GeoImageY, q.X2 = x2, q.Y2 = GeoImageY;
        q.X3 = x2, q.Y3 = y2, q.X4 = GeoImageX, q.Y4 = y2;
        DrawImageQuad(*GeoImage, q);
    }
    // While a road is dragged, RenderSceneDefault sets FDragPart to WithoutRoad around this call,
    // so neither pass puts the road into the cached world. DrawDragFrame then makes the same two
    // passes with RoadOnly. Both calls must get the same part, or the road would be left behind in
    // the cache or drawn twice.
    DrawZIndexedItems(FDragPart);
    DrawSelectedItems(FDragPart);
    DrawExtMarks();
    if (!OverlayLabels.empty() && ViewScaleY > 0) {
        vcPushState(vcsmText | vcsmMatrix | vcsmColor);
        vcSetColor4f(1, 1, 1, 1);
        vcSetTextAlignment(vcalCenter);
        vcSetTextDisplacement(0);
        // The height is given in world units, so dividing by the scale keeps labels 20 pixels high
        // at any zoom: at 4 pixels per unit it is 5 units. The test for a positive scale above
        // guards this division.
        for (const auto& [p, text] : OverlayLabels)
            vcTextOutHeight(p.xi, p.yi, 20 / ViewScaleY, text);
        vcPopState();
    }
    if (MarkVisible)
        DrawTerrainMark();
    // A NaN X is the mark for having no error point to show.
    if (!std::isnan(CurrentError.X))
        DrawCurrentError();
    vcSetTextAlignment(AlignCentre);
    vcSetTextDisplacement(0);
    DrawOverlay();
    vcSetTextAlignment(AlignCentre);
    vcSetTextDisplacement(0);
    // The plan view shows no hint boxes.
    PanelManager->GetVisiblePanels();
    if (!PanelManager->VisiblePanels.empty()) {
        const double w = ContextWidth(), h = ContextHeight();
        // Panels are laid out in pixels about the window's centre: a window of 800 by 600 runs
        // from -400 to 400 and from -300 to 300. This replaces the world's window and is not put
        // back here, so anything drawn in world coordinates has to come before it.
        vcSetWindow(-w / 2, w / 2, -h / 2, h / 2);
        PanelManager->DrawPanels();
    }
}

void TGrxOriz::DrawZIndexedItems() { DrawZIndexedItems(TDragPart::Everything); }

void TGrxOriz::SetGeoImage(std::unique_ptr<polyra::vcTImage> Image, double X, double Y, double Width, double Height)
{
    // The view owns the picture from here on, and the assignment destroys the one it held before.
    // Passing null leaves Draw with no picture to show.
    GeoImage = std::move(Image);
    GeoImageX = X;
    GeoImageY = Y;
    GeoImageWidth = Width;
    GeoImageHeight = Height;
}

// The position and size keep their old values, which does no harm in Draw because it looks at
// GeoImage before using them.
void TGrxOriz::DropGeoImage()
{
    GeoImage.reset();
    GeoImageWindow = {};
}

// Draws the highlights of the selected items. For the two parts of a drag it makes the loop
// itself, since each item must first be sorted into the dragged road's items or the rest; this
// relies on FDraggedRoad being set by the caller.
void TGrxOriz::DrawSelectedItems(TDragPart Part)
{
    if (Part == TDragPart::Everything) {
        DrawSelected();
        return;
    }
    if (LimitsEmpty())
        return;
    // As DrawSelected, with or without the dragged road's items.
    const bool road = Part == TDragPart::RoadOnly;
    // Images wait for the second pass, so their highlights come after those of all other items.
    // Within a pass the list is walked backwards, which leaves the item selected first on top.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = SelectedItems.size(); i-- > 0;) {
            TGrxItem* item = SelectedItems[i];
            if (item->IsDrawingImage() != (pass == 1) || OfDraggedRoad(*item) != road)
                continue;
            if (AbsBoxInWorld(item->minX(), item->minY(), item->maxX(), item->maxY()))
                item->DrawSelected();
        }
}

// Draws the plan in two sweeps over one sorted list: each item's body, then what it wants on top,
// so that no body covers another item's top parts. Part selects everything, the world without the
// dragged road, or that road alone.
void TGrxOriz::DrawZIndexedItems(TDragPart Part)
{
    // The dragged road alone: its items in their order among themselves.
    const bool roadOnly = Part == TDragPart::RoadOnly;
    // Everything skips nothing. WithoutRoad skips items for which OfDraggedRoad is true, and
    // RoadOnly those for which it is false, so the two parts together cover each item exactly
    // once.
    const auto skip = [this, Part](const TGrxItem& item) {
        return Part != TDragPart::Everything && OfDraggedRoad(item) != (Part == TDragPart::RoadOnly);
    };
    // The visible terrains come first in a frame's order.
    std::vector<TTerrain*> terrains;
    if (TTerrainSet* set = Contents().TerrainSet(); set && TerrainPartVisible())
        for (const auto& t : set->Terrains)
            if (TerrainViewSettings(t.get()).Visible)
                terrains.push_back(t.get());
    std::vector<TZEntry> list;
    // The terrains were gathered for RoadOnly too, although it does not draw them, because their
    // number is the offset of the items' keys: with two visible terrains, the item at index 3 gets
    // key 5. The key counts positions in the full list, so it is set before the filter drops
    // items.
    if (roadOnly) {
        FillGrxList(optDraw | optHolders);
        for (size_t i = 0; i < GrxList.size(); ++i) {
            // The keys a frame of the whole world gives: the lines the
            // road's recalculation makes while it is dragged have none yet,
            // and would sort before the road and under its filled surface.
            if (GrxKinds[i] != TPlanItemKind::TerrainElement)
                GrxList[i]->SetSecondaryZIndex(static_cast<int>(terrains.size() + i));
            if (!skip(*GrxList[i]))
                list.push_back({{}, GrxList[i], GrxKinds[i]});
        }
        SortByZ(list);
        for (const TZEntry& e : list)
            if (ItemInSight(*this, *e.Item))
                e.Item->Draw();
        for (const TZEntry& e : list)
            if (ItemInSight(*this, *e.Item))
                e.Item->DrawOnTopItems();
        // Leaves before the visible bounds and StatsDrawCount are touched: a frame of the road
        // alone must not replace figures that describe the whole plan.
        return;
    }
    // Starts inside out, so the first box given to widen sets all four sides. With nothing to
    // list, the minimum stays above the maximum.
    VisibleMinX = VisibleMinY = DBL_MAX;
    VisibleMaxX = VisibleMaxY = -DBL_MAX;
    auto widen = [this](double x0, double y0, double x1, double y1) {
        VisibleMinX = std::min(VisibleMinX, x0);
        VisibleMinY = std::min(VisibleMinY, y0);
        VisibleMaxX = std::max(VisibleMaxX, x1);
        VisibleMaxY = std::max(VisibleMaxY, y1);
    };
    for (TTerrain* t : terrains) {
        // The list's size before the push serves as the key, so terrains get 0, 1, 2 and so on,
        // the volume the next number, and the plan items those after it.
        t->SecondaryZIndex = static_cast<int32_t>(list.size());
        list.push_back({{}, t, TPlanItemKind::Terrain});
    }
    // The calculated volume, in its place among them.
    TTerrainSet* set = Contents().TerrainSet();
    if (set && set->Volume && set->Volume->Signature.Valid && ViewVars.TerrainSet->Visible &&
        ViewVars.TerrainSet->Volume.Visible) {
        set->Volume->SecondaryZIndex = static_cast<int32_t>(list.size());
        // This entry has no item. Each loop over the list must look at Kind before it follows
        // Item, as the two sweeps below do.
        list.push_back({{}, nullptr, TPlanItemKind::Volume});
    }
    FillGrxList(optDraw | optHolders);
    // Has to follow FillGrxList, since it finds the roads through GrxList, and to precede the
    // drawing, so that the lines' points are ready by then.
    PrefillRoadLines();
    list.reserve(list.size() + GrxList.size());
    for (size_t i = 0; i < GrxList.size(); ++i) {
        TGrxItem* item = GrxList[i];
        // Terrain elements keep no list position; their key is (0, 0).
        if (GrxKinds[i] != TPlanItemKind::TerrainElement)
            item->SetSecondaryZIndex(static_cast<int>(list.size()));
        list.push_back({{}, item, GrxKinds[i]});
        // Widens for each listed item, also one that is skipped or out of sight below. The bounds
        // therefore still include a dragged road while the world is drawn without it.
        widen(item->GetminX(), item->GetminY(), item->GetmaxX(), item->GetmaxY());
    }
    SortByZ(list);
    int count = 0;
    for (const TZEntry& e : list) {
        if (e.Kind == TPlanItemKind::Terrain) {
            auto* t = static_cast<TTerrain*>(e.Item);
            t->Draw(*this);
            widen(t->MinimumX, t->MinimumY, t->MaximumX, t->MaximumY);
            ++count;
        } else if (e.Kind == TPlanItemKind::Volume) {
            // A Volume entry is listed only after set and its Volume were found to exist, so both
            // can be followed here without another test.
            TerrainVolumeRenderer->RenderVolume(*set->Volume, ViewVars.TerrainSet->Volume,
                                                ViewVars.TerrainSet->Terrain.Shading.Triangles.Lighting);
            ++count;
        } else if (!skip(*e.Item) && ItemInSight(*this, *e.Item)) {
            e.Item->Draw();
            ++count;
        }
    }
    for (const TZEntry& e : list)
        if (e.Kind != TPlanItemKind::Terrain && e.Kind != TPlanItemKind::Volume && !skip(*e.Item) &&
            ItemInSight(*this, *e.Item))
            e.Item->DrawOnTopItems();
    // Counts terrains, the volume and the items whose Draw was called; the second sweep adds
    // nothing.
    StatsDrawCount = count;
}

void TGrxOriz::DrawOverlay()
{
    TWorldOverlay2d& o = *WorldOverlay;
    o.Grid->Options.Visible = ViewVars.GridVisible;
    // An index outside the presets is brought to the nearest one: -1 becomes 0 and 7 becomes 4.
    // ComputeExtents uses the same clamp and DPIScale; if the two differed, the space it leaves
    // would not match the rulers drawn here.
    o.Rulers->Options.SetPreset(std::clamp(RulersIndex, 0, 4), DPIScale);
    o.Rulers->Options.Visible = ViewVars.RulersVisible;
    o.ScrollBars->Options.Visible = ViewVars.ScrollBarsVisible;
    o.ScrollBars->Options.ButtonVerStep = -32;
    o.ScrollBars->Options.GrooveVerStep = -64;
    o.Dimensions->Options.Visible = false;
    TGrx2d::DrawOverlay();
}

void TGrxOriz::DrawTerrainMark()
{
    vcPushState(vcsmMatrix | vcsmColor);
    double x = Mark.X, y = Mark.Y;
    // The point is taken to window coordinates while the transformation is still on. With it then
    // switched off, the radius of 8 is in pixels and the mark keeps its size at any zoom. The
    // pushed matrix state brings the transformation back.
    vcTransformPoint(x, y);
    vcSetTransformation(false);
    vcSetColor4f(0.75f, 0.75f, 0, 0.2f);
    vcCircleFilled(x, y, 8);
    vcSetColor4f(0.75f, 0.75f, 0, 1);
    vcCircleOutline(x, y, 8);
    vcPopState();
}

void TGrxOriz::DrawCurrentError()
{
    vcPushState(vcsmColor);
    vcSetColor4f(1, 0, 0, 1);
    DrawPointMarker(CurrentError.X, CurrentError.Y, 12);
    vcPopState();
}

// Draws in the order of the lists, without SortByZ, DrawOnTopItems or the selection. Terrains come
// first and are not tested for their own Visible setting, only for TerrainPartVisible.
void TGrxOriz::DrawDemonstration()
{
    ReCalcLimits();
    auto drawTerrains = [this] {
        if (TTerrainSet* set = Contents().TerrainSet(); set && TerrainPartVisible())
            for (const auto& t : set->Terrains)
                t->Draw(*this);
    };
    if (RenderingMode != TGrxRenderingMode::rmSketch) {
        drawTerrains();
        FillGrxList(optDraw);
        for (TGrxItem* item : GrxList)
            if (ItemInSight(*this, *item))
                item->Draw();
        return;
    }
    vcPushState(vcsmLine | vcsmTexture | vcsmSurfaceShader);
    drawTerrains();
    FillGrxList(optDraw | optSeparate);
    // The order of the groups is the order of drawing, so roads lie over the drawing and the
    // drawing over the terrain items. With optSeparate the items are read from GrxLists, one list
    // per group, and a group not named here is not drawn.
    for (int group : {GroupTerrain, GroupDrawing, GroupRoads, GroupPrinting})
        for (TGrxItem* item : GrxLists[static_cast<size_t>(group)])
            if (ItemInSight(*this, *item))
                item->Draw();
    vcPopState();
}

void TGrxOriz::DrawForRectangle() { DrawPlanItems(TGrx::CurrentItem()); }

// Draws without sorting or testing for sight. Only the current terrain is drawn, not the whole
// set. A null Skipped matches no item, so everything is drawn, as ThumbnailPicture needs.
void TGrxOriz::DrawPlanItems(const TGrxItem* Skipped)
{
    if (TTerrain* t = CurrentTerrain())
        t->Draw(*this);
    FillGrxList(optAll);
    // A road draws its vertex tables with itself.
    for (TGrxItem* item : GrxList)
        if (item != Skipped && !dynamic_cast<const TPinakaki*>(item))
            item->Draw();
}

// Borrows this view to draw into a temporary off-screen context: the context, position, scales and
// Changed flag are saved first and put back at the end, so the window shows the same view
// afterwards.
std::optional<TRgbImage> TGrxOriz::ThumbnailPicture(int width, int height)
{
    // The product is formed in 64 bits: 70000 by 70000 is 4.9 billion, which would overflow an int
    // and could slip under the limit.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > MaxImagePixels)
        return std::nullopt;
    vcTContext* previous = vcGetContext();
    const double vx = ViewX, vy = ViewY, sx = ViewScaleX, sy = ViewScaleY;
    const bool changed = Changed;
    // The view's own demonstration context, when it has one, comes back.
    std::unique_ptr<vcTOffScreen> kept = std::move(ContextD);
    CreateDemonstrationContext(width, height);
    vcSetContext(ContextD.get());
    ForceReCalcLimits();
    // An empty model has no box to fit. The view then stays as it was, and the picture shows
    // little more than the white ground.
    if (!LimitsEmpty())
        SetExtents(minX, maxX, minY, maxY);
    // Comes after SetExtents, because it loads the position and scales that the fit has just set.
    LoadWorldTransform(false);
    vcSetClearColor4f(1, 1, 1, 1);
    vcClear();
    // The whole model as it stands, the item being edited too.
    DrawPlanItems(nullptr);
    TRgbImage image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<size_t>(width) * height * 3);
    const vcTSurface& surface = *ContextD->Surface;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = surface.GetPixel(x, y);
            // Three bytes per pixel, rows without padding: in a picture 100 wide, the pixel at x
            // 5, y 2 starts at byte (2 * 100 + 5) * 3 = 615.
            uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * width + x) * 3];
            // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0xFF8040
            // is stored as FF, 80, 40. The top byte is dropped.
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    // The earlier context is made current before the next line, whose assignment destroys the
    // temporary one; in the other order the current context would be a destroyed object.
    vcSetContext(previous);
    ContextD = std::move(kept);
    ViewX = vx;
    ViewY = vy;
    ViewScaleX = sx;
    ViewScaleY = sy;
    Changed = changed;
    return image;
}

// ---------------------------------------------------------------------------
// Picking

TGrxItem* TGrxOriz::FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData)
{
    // FillGrxList starts the list and the two calls after it add to it, so it has to come first.
    // Terrain points and triangles are asked for only around the click.
    FillGrxList(optSelectable);
    AddTerrainPointsToGrxList(xi - MouseNear, yi - MouseNear, xi + MouseNear, yi + MouseNear, optSelectable);
    AddTerrainTrianglesToGrxList(xi, yi, MouseNear, optSelectable);
    floatData.SelMode = -1;
    floatData.Item = -1;
    // Only the few items whose limits lie near are ordered; their order is
    // the one the whole list would have.
    std::vector<TZEntry> near;
    for (size_t i = 0; i < GrxList.size(); ++i)
        if (GrxList[i]->NearLimits(xi, yi, MouseNear))
            near.push_back({{}, GrxList[i], GrxKinds[i]});
    SortByZ(near);
    auto triangle = [](const TZEntry& e) {
        return e.Kind == TPlanItemKind::TerrainElement &&
               static_cast<const TTerrainElementItem*>(e.Item)->Kind == TTerrainElementKind::teTriangle;
    };
    TGrxItem* best = nullptr;
    const TZEntry* bestEntry = nullptr;
    // A negative value means nothing has been found yet, since real distances are made positive by
    // fabs.
    double bestDistance = -1;
    auto visit = [&](const TZEntry& c) {
        TFloatData data;
        const double d = std::fabs(c.Item->DistFromItem(xi, yi, data));
        // The strict comparison lets the first of equal items win. As the list is walked from its
        // end, that is the one drawn last. With distances 3, 3 and 2 from the top and a reach of
        // 5, the second changes nothing and the third wins.
        if (d < MouseNear && (bestDistance < 0 || d < bestDistance)) {
            best = c.Item;
            bestEntry = &c;
            bestDistance = d;
            floatData = data;
        }
    };
    for (auto it = near.rbegin(); it != near.rend(); ++it)
        if (!triangle(*it))
            visit(*it);
    // A culvert's outline is drawn over its road and over the junctions
    // whose layer covers it: a click inside the outline that the road's
    // surface or a junction's handle area answered (at no distance) picks
    // the culvert; a line of them near the click still wins.
    const auto covering = [](const TZEntry& c) {
        return c.Kind == TPlanItemKind::Road || c.Kind == TPlanItemKind::JunctionOver ||
               c.Kind == TPlanItemKind::JunctionUnder || c.Kind == TPlanItemKind::Junction;
    };
    if (bestEntry && bestDistance == 0 && covering(*bestEntry))
        for (auto it = near.rbegin(); it != near.rend(); ++it) {
            if (it->Kind != TPlanItemKind::Structure)
                continue;
            TFloatData data;
            const double d = std::fabs(it->Item->DistFromItem(xi, yi, data));
            // Takes the first structure within reach from the top and stops, without looking for a
            // nearer one below it.
            if (d < MouseNear) {
                best = it->Item;
                bestDistance = d;
                floatData = data;
                break;
            }
        }
    // Triangles are tried only when nothing else was within reach, so a terrain never takes a
    // click from a point, line or road near it.
    if (!best)
        for (const TZEntry& c : near)
            if (triangle(c))
                visit(c);
    return best;
}

std::vector<TGrxItem*> TGrxOriz::FindItemListNear(double xi, double yi, double MouseNear)
{
    FillGrxList(optSelectable);
    AddTerrainPointsToGrxList(xi - MouseNear, yi - MouseNear, xi + MouseNear, yi + MouseNear, optSelectable);
    AddTerrainTrianglesToGrxList(xi, yi, MouseNear, optSelectable);
    // The whole list is sorted and then read from its end, so the result starts with the item on
    // top.
    SortGrxList();
    std::vector<TGrxItem*> found;
    for (auto it = GrxList.rbegin(); it != GrxList.rend(); ++it) {
        TFloatData data;
        if ((*it)->NearLimits(xi, yi, MouseNear) && std::fabs((*it)->DistFromItem(xi, yi, data)) < MouseNear)
            found.push_back(*it);
    }
    return found;
}

std::array<std::vector<TGrxItem*>, 5> TGrxOriz::FindItemListNearSeparate(double X, double Y, double MouseNear)
{
    const int options = optSelectable | optSeparate;
    FillGrxList(options);
    AddTerrainPointsToGrxList(X - MouseNear, Y - MouseNear, X + MouseNear, Y + MouseNear, options);
    AddTerrainTrianglesToGrxList(X, Y, MouseNear, options);
    std::array<std::vector<TGrxItem*>, 5> found;
    // The index in the result is the index of the group in GrxLists. The items are not sorted:
    // within a group they keep the order of the list.
    for (size_t g = 0; g < GrxLists.size(); ++g)
        for (TGrxItem* item : GrxLists[g]) {
            TFloatData data;
            if (item->NearLimits(X, Y, MouseNear) && std::fabs(item->DistFromItem(X, Y, data)) < MouseNear)
                found[g].push_back(item);
        }
    return found;
}

void TGrxOriz::SelectItemsInBox(double aX1, double aY1, double aX2, double aY2)
{
    const double x1 = std::min(aX1, aX2), y1 = std::min(aY1, aY2);
    const double x2 = std::max(aX1, aX2), y2 = std::max(aY1, aY2);
    // Read from the corners as given, because x1 and x2 no longer tell the direction. From (10, 0)
    // to (4, 6) the box is 4 to 10 by 0 to 6 and crossing is true; dragged the other way, the box
    // is the same and crossing is false.
    const bool crossing = aX1 > aX2;
    FillGrxList(optAll | optSelectable);
    AddTerrainPointsToGrxList(x1, y1, x2, y2, optAll | optSelectable);
    // A copy, so the loop stays valid if selecting an item leads to GrxList being filled again.
    const std::vector<TGrxItem*> items = GrxList;
    for (TGrxItem* item : items)
        if (item->IsItemInBox(x1, y1, x2, y2, crossing)) {
            item->SelectItem();
            SetCurrentItem(nullptr);
        }
}

void TGrxOriz::ZoomExtents()
{
    // The base sets the limits from the items; the terrains below can only widen them. The view is
    // then fitted again, unless the box has no width or no height, in which case the base's result
    // stands.
    TGrx::ZoomExtents();
    if (TTerrainSet* set = Contents().TerrainSet(); set && TerrainPartVisible())
        for (const auto& t : set->Terrains)
            if (TerrainViewSettings(t.get()).Visible && t->TerrainMode == 1) {
                maxX = std::max(maxX, t->MaximumX);
                maxY = std::max(maxY, t->MaximumY);
                minX = std::min(minX, t->MinimumX);
                minY = std::min(minY, t->MinimumY);
            }
    if (maxX > minX && maxY > minY)
        SetExtents(minX, maxX, minY, maxY);
}

void TGrxOriz::PrefillRoadLines()
{
    // Each line fills its own points and reads only its road's axis and its
    // parent line's stations, so the lines of every listed road, the long
    // main road's too, are shared out one line at a time.
    std::vector<TRoad*> roads;
    std::vector<TParLine*> lines;
    for (size_t i = 0; i < GrxList.size(); ++i) {
        TRoad* road = nullptr;
        if (auto* line = dynamic_cast<TParLine*>(GrxList[i]))
            road = line->Road();
        else
            road = dynamic_cast<TRoad*>(GrxList[i]);
        // A road may be met through itself and through each of its lines. Taking it once keeps a
        // line from being listed twice, which would let two pieces fill the same points at the
        // same time.
        if (!road || std::find(roads.begin(), roads.end(), road) != roads.end())
            continue;
        roads.push_back(road);
        for (const auto& line : road->ParLinesList)
            if (!line->DrawDone && std::abs(line->ID) != 200)
                lines.push_back(line.get());
    }
    // A single line gains nothing from being shared out, so it is not filled here.
    if (lines.size() < 2)
        return;
    // The pieces use lines by reference, so they must all have ended when RunPieces returns.
    platform::RunPieces(lines.size(), [&lines](size_t i) { lines[i]->FillForDraw(); });
}

void TGrxOriz::ComputeExtents(double Left, double Right, double Bottom, double Top, int32_t w, int32_t h,
                              double& vX, double& vY, double& sX, double& sY)
{
    int32_t ruler = 0;
    if (ViewVars.RulersVisible) {
        // The size comes from a fresh set of options, not from the overlay's own, so a fit does
        // not depend on DrawOverlay having run with the present index.
        TWorldOverlay2dOptionsRulers rulers;
        rulers.SetPreset(std::clamp(RulersIndex, 0, 4), DPIScale);
        ruler = rulers.Size;
    }
    // A window too small for the rulers fits the whole window.
    if (ruler <= 0 || w <= 2 * ruler || h <= 2 * ruler) {
        // With rulers of 20 pixels, a window 40 pixels wide or high still counts as too small;
        // from 41 on, the space of the rulers is taken off.
        TGrx2d::ComputeExtents(Left, Right, Bottom, Top, w, h, vX, vY, sX, sY);
        return;
    }
    TGrx2d::ComputeExtents(Left, Right, Bottom, Top, w - ruler, h - ruler, vX, vY, sX, sY);
    // The box's centre half a ruler right of and below the window's.
    if (std::isfinite(sX) && sX > 0 && std::isfinite(sY) && sY > 0) {
        // Pixels divided by the scale give world units: a ruler of 20 at 4 pixels per unit moves
        // the view's centre 2.5 units left and 2.5 up, which shows the box 10 pixels further right
        // and down.
        vX -= 0.5 * ruler / sX;
        vY += 0.5 * ruler / sY;
    }
}

void TGrxOriz::ReCalcLimits()
{
    FillGrxList(optAll | optNoTriangleFaces);
    for (TGrxItem* item : GrxList)
        TGrx::ReCalcLimits(*item);
}

// ---------------------------------------------------------------------------
// Snapping

void TGrxOriz::TrySnap(TGrxItem& Item, double xi, double yi, double& Best, double& sX, double& sY, int& Result)
{
    if (!Item.NearLimits(xi, yi, TGrx::MouseSnapNearX))
        return;
    double px = xi, py = yi;
    int code = SnapNone;
    const double d = Item.SnapOnItem(xi, yi, px, py, code);
    // A negative distance is the item's answer that it has no snap here.
    if (d < 0)
        return;
    // Undefined stands for no candidate so far. The code, distance, point and item change
    // together, and at equal distances the item tried first stays, so the order of calls in
    // SnapOnItem decides ties.
    if (Best == Undefined || d < Best) {
        Result = code;
        Best = d;
        sX = px;
        sY = py;
        SnapItem = &Item;
    }
}

double TGrxOriz::SnapOnItem(double xi, double yi, double& sX, double& sY)
{
    // Without a snap the caller gets the pointer's own position back, also when snapping is
    // switched off.
    sX = xi;
    sY = yi;
    int result = SnapNone;
    SnapItem = nullptr;
    if (!SnapEnabled || !ViewVars.Snap)
        return SnapNone;
    double best = Undefined;
    const TGrxPlanViewSettings& v = ViewVars;
    TDrawing* drawing = Contents().Drawing();
    if (drawing && v.DrawingVisible &&
        (v.SnapDrawingPoint || v.SnapDrawingExt || v.SnapDrawingLine || v.SnapDrawingMiddleOfLine ||
         v.SnapHorizontal || v.SnapVertical || v.SnapPerp))
        for (int32_t i = 0; i < drawing->Count(); ++i)
            if (DrawingLayerSettings(i)->Visible)
                for (const auto& item : drawing->Layer(i)->List)
                    TrySnap(*item, xi, yi, best, sX, sY, result);
    // Must stand before terrains and roads are tried: it asks whether the drawing gave a snap, and
    // a later result would hide the answer.
    if (result == SnapNone)
        TGrx::ExtPntTimeLocked = 0;
    if (drawing && v.DrawingVisible && v.SnapDrawingIntersection && (result == SnapNone || result == SnapNearest)) {
        // Reached only when the drawing gave no snap or merely the nearest point on a line; a more
        // definite snap, such as an end point, is not replaced by a crossing.
        double cx, cy;
        if (PolylineCrossingSnap(xi, yi, cx, cy) == SnapIntersection) {
            result = SnapIntersection;
            sX = cx;
            sY = cy;
        }
    }
    if (TTerrainSet* set = Contents().TerrainSet(); set && TerrainPartVisible())
        for (const auto& t : set->Terrains) {
            if (!TerrainViewSettings(t.get()).Visible)
                continue;
            if (v.SnapGroundPoint)
                for (int32_t p = 0; p < t->PointCount(); ++p)
                    TrySnap(*TerrainItem(*t, TTerrainElementKind::tePoint, p), xi, yi, best, sX, sY, result);
            if (v.SnapGroundTriangleLine)
                for (int32_t k = 0; k < t->TriangleCount(); ++k)
                    TrySnap(*TerrainItem(*t, TTerrainElementKind::teTriangle, k), xi, yi, best, sX, sY, result);
        }
    if (v.RoadsVisible) {
        const std::vector<TRoad*> roads = Contents().Roads();
        for (size_t i = 0; i < roads.size(); ++i) {
            TRoad& road = *roads[i];
            // The index in Roads is also the index of the road's settings. The current item is
            // passed over together with its lines, so a road being edited does not snap to itself.
            if (!RoadSettings(static_cast<int32_t>(i))->Visible || &road == TGrx::CurrentItem())
                continue;
            TrySnap(road, xi, yi, best, sX, sY, result);
            if (v.SnapRoadLine || v.SnapRoadLinePoint)
                for (const auto& line : road.ParLinesList)
                    TrySnap(*line, xi, yi, best, sX, sY, result);
        }
        if (v.SnapRoadIntersection && v.IntersectionsVisible &&
            (v.IntersectionsHelperVisible || v.IntersectionsHelpElementsVisible))
            for (TGrxItem* j : Contents().Intersections())
                TrySnap(*j, xi, yi, best, sX, sY, result);
    }
    {
        double px = xi, py = yi;
        int code = SnapNone;
        TGrxItem* item = nullptr;
        const double d = Contents().SnapParcels(*this, xi, yi, px, py, code, item);
        // Parcels report through their own variables, so a candidate that is farther away, or has
        // no finite distance, leaves the result so far untouched.
        if (item && std::isfinite(d) && (best == Undefined || d < best)) {
            result = code;
            best = d;
            sX = px;
            sY = py;
            SnapItem = item;
        }
    }
    if (result != SnapNone)
        return result;
    double gx, gy;
    // The grid comes last and only when no item gave a snap, however near a grid point may be.
    if (v.GridVisible && v.SnapGrid &&
        WorldOverlay->Grid->SnapToGrid(xi, yi, gsTenth, TGrx::MouseSnapNearX, TGrx::MouseSnapNearY, gx, gy)) {
        sX = gx;
        sY = gy;
        return 154;
    }
    return result;
}

// Looks for a crossing of two polylines of the same visible layer within the snap distance. It
// returns the first one found, not the nearest, and writes sX and sY only when it succeeds.
int TGrxOriz::PolylineCrossingSnap(double xi, double yi, double& sX, double& sY)
{
    TDrawing* drawing = Contents().Drawing();
    const double tol = TGrx::MouseSnapNearX;
    const bool ext = ViewVars.SnapDrawingExt;
    // The last marked vertex of a line, and its index in the line.
    auto marked = [this](const TDrawingLine& line) -> int32_t {
        for (auto it = ExtMarkedPnt.rbegin(); it != ExtMarkedPnt.rend(); ++it)
            if ((*it)->ExtensionOwner() == static_cast<const IExtensionOwner*>(&line))
                for (int32_t k = 0; k < line.Count(); ++k)
                    if (static_cast<IExtensionVertex*>(line.Items[static_cast<size_t>(k)].get()) == *it)
                        return k;
        return -1;
    };
    auto segmentWanted = [](const TDrawingLine& line, int32_t s, int32_t vertex) {
        // Without a marked vertex each segment is wanted; with one, only those that meet at it.
        // Vertex 3 leaves segments 2 and 3, and vertex 0 leaves segment 0.
        return vertex < 0 || s == vertex || s + 1 == vertex || (s == line.Count() - 1 && vertex == 0);
    };
    for (int32_t i = 0; drawing && i < drawing->Count(); ++i) {
        if (!DrawingLayerSettings(i)->Visible)
            continue;
        const auto& items = drawing->Layer(i)->List;
        for (size_t j = 0; j < items.size(); ++j) {
            const auto* a = dynamic_cast<const TDrawingLine*>(items[j].get());
            if (!a || a->ItemType != 0 || a->Count() < 2)
                continue;
            const int32_t va = marked(*a);
            // A marked line is kept even when the pointer is far from it, because its extension
            // may reach the pointer where its limits do not.
            if (!a->NearLimits(xi, yi, tol) && va < 0)
                continue;
            // Starting after j takes each pair once and never pairs a line with itself.
            for (size_t k = j + 1; k < items.size(); ++k) {
                const auto* b = dynamic_cast<const TDrawingLine*>(items[k].get());
                if (!b || b->ItemType != 0 || b->Count() < 2)
                    continue;
                const int32_t vb = marked(*b);
                if (!b->NearLimits(xi, yi, tol) && vb < 0)
                    continue;
                for (int32_t s = 0; s + 1 < a->Count(); ++s) {
                    if (!segmentWanted(*a, s, va))
                        continue;
                    for (int32_t t = 0; t + 1 < b->Count(); ++t) {
                        if (!segmentWanted(*b, t, vb))
                            continue;
                        const double x1 = a->GetPointX(s), y1 = a->GetPointY(s), x2 = a->GetPointX(s + 1),
                                     y2 = a->GetPointY(s + 1);
                        const double x3 = b->GetPointX(t), y3 = b->GetPointY(t), x4 = b->GetPointX(t + 1),
                                     y4 = b->GetPointY(t + 1);
                        // Parallel segments have no crossing.
                        if (std::fabs((x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3)) < 1e-12)
                            continue;
                        double x, y;
                        bool onA, onB;
                        SegmentsIntersectionXY(x1, y1, x2, y2, x3, y3, x4, y4, x, y, onA, onB);
                        // With extensions on, a marked line may be crossed beyond its ends. If
                        // only a is marked, the crossing must lie on b's segment; if both are, it
                        // may lie beyond both. With extensions off, it must lie on both segments.
                        const bool counts = ext ? ((va >= 0 && vb >= 0) || (onB && va >= 0) || (onA && vb >= 0))
                                                : (onA && onB);
                        if (counts && std::hypot(x - xi, y - yi) < tol) {
                            sX = x;
                            sY = y;
                            return SnapIntersection;
                        }
                    }
                }
            }
        }
    }
    return SnapNone;
}

}  // namespace vialtro
