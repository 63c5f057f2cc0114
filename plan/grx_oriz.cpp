/*
 * Keeps the plan view's display settings in step with the project's drawing layers, roads and
 * terrains, gathers the items to draw or pick, orders them by depth and answers elevation queries.
 * FillGrxList runs one filler per sort of content; each puts items and their kinds into parallel
 * vectors through Add, and SortGrxList later orders them by the keys ZKey derives from both. Road
 * settings are matched by place in the contents' road list, so joining and leaving roads must be
 * reported at the right moment. Settings of roads, terrains and terrain layers that leave are put
 * aside for their return. RegisterPlanView lets road code reach these settings through service
 * hooks.
 */
#include "plan/grx_oriz.h"

#include "engine/image.h"

#include "terrain/terrain_volume.h"
#include "plan/terrain_volume_renderer.h"

#include "plan/plan_contents.h"
#include "plan/plan_panels.h"
#include "plan/terrain_set_view_settings.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "document/color_scale.h"
#include "document/prefs.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_draw_pinakakia.h"
#include "road/road_pi.h"
#include "road/road_pick_visibility.h"
#include "road/road_services.h"
#include "terrain/terrain.h"
#include "terrain/terrain_volume.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vialtro {

// ---------------------------------------------------------------------------
// Settings

TGrxPlanViewSettings::TGrxPlanViewSettings() = default;
TGrxPlanViewSettings::~TGrxPlanViewSettings() = default;

// Sets only the switches and colours named here. The layer lists and TerrainSet stay as they are,
// which the constructor counts on, since it makes TerrainSet before this call.
void TGrxPlanViewSettings::SetDefaults()
{
    OrizSelectable = RoadsVisible = SecWindowVisible = true;
    DebugPanelVisible = false;
    DrawingSelectable = DrawingVisible = true;
    DrawingPointsVisible = false;
    DrawingSketchColor = {0, 0.5, 1, 1};
    TerrainSelectable = true;
    EktypSelectable = false;
    PlaisiaVisible = true;
    PrintSketchColor = {1, 0.5, 0, 1};
    GridVisible = false;
    RulersVisible = ScrollBarsVisible = true;
    WMSVisible = false;
    IntersectionsVisible = true;
    IntersectionsHelperVisible = IntersectionsHelpElementsVisible = IntersectionsHelpPointsVisible = false;
    IntersectionsZebrasVisible = IntersectionsHandlesVisible = true;
    IntersectionsDebugVisible = IntersectionsDiaplatVisible = false;
    Snap = true;
    // With these off, SnapFlags hands out its seven flags as false even though Snap itself starts
    // on.
    SnapDrawingPoint = SnapDrawingLine = SnapDrawingExt = SnapDrawingIntersection = SnapRoadKor = SnapRoadDia =
        SnapRoadLine = SnapRoadLinePoint = SnapRoadIntersection = SnapGroundPoint = SnapGroundTriangleLine =
            SnapDrawingMiddleOfLine = SnapVertical = SnapHorizontal = SnapPerp = false;
}

// ---------------------------------------------------------------------------
// Life cycle

TGrxOriz::TGrxOriz(TCloneable* aOwner) : TGrxOriz(aOwner, nullptr) {}

// When Contents is given, the owner may be of another class. Without it the owner has to be a
// TProject, whose own contents are then used, and anything else throws before the panels are made.
TGrxOriz::TGrxOriz(TCloneable* aOwner, std::unique_ptr<TPlanContents> Contents)
    : TGrx2d(aOwner), TGrxDrawingView(static_cast<TGrx&>(*this)), FContents(std::move(Contents))
{
    if (!FContents) {
        TProject* project = dynamic_cast<TProject*>(aOwner);
        if (!project)
            throw EGrxError("TGrxOriz: the plan view belongs to a project");
        FContents = std::make_unique<TProjectPlanContents>(*project);
    }
    TTerrainSet* terrainSet = FContents->TerrainSet();
    // Contents without a terrain set still get a settings object, bound to no volume, so the rest
    // of the view can use ViewVars.TerrainSet without testing it for null.
    ViewVars.TerrainSet = std::make_unique<TTerrainSetViewSettings>(terrainSet ? terrainSet->Volume.get() : nullptr);
    ViewVars.TerrainSet->SetRenderer(this, terrainSet);
    ViewVars.SetDefaults();
    ViewVars.TerrainSet->Terrain.Shading.ColorMapping.Elevation.Gamma = DisplayGamma;
    // NaN keeps the starting value apart from a real error of zero. It never compares equal, even
    // to itself, so it has to be tested with isnan.
    CurrentError = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    SecPanel = std::make_unique<TSecPanel>(this);
    DebugPanel = std::make_unique<TDebugPanel>(this);
    TerrainVolumeRenderer = std::make_unique<TTerrainVolumeRenderer2d>();
}

TGrxOriz::~TGrxOriz()
{
    // Items the base might still reach go first.
    SelectedItems.clear();
    GrxList.clear();
    for (auto& l : GrxLists)
        l.clear();
    SetCurrentItem(nullptr);
}

// Rebuilds the layer and road settings in the order of the contents, so that the entry at place i
// belongs to item i, as RoadSettings expects. Terrain entries are not cleared first, only passed
// through InsertTerrain.
void TGrxOriz::CreateDefaultViewSettings()
{
    ViewVars.DrawingLayers.clear();
    ViewVars.RoadLayers.clear();
    if (TDrawing* drawing = Contents().Drawing())
        for (const auto& layer : drawing->LayerList)
            ViewVars.DrawingLayers.push_back(std::make_unique<TLayerViewVars>(layer.get()));
    for (TRoad* road : Contents().Roads())
        ViewVars.RoadLayers.push_back(std::make_unique<TRoadLayerViewVars>(road));
    if (TTerrainSet* set = Contents().TerrainSet())
        for (const auto& t : set->Terrains)
            ViewVars.TerrainSet->Terrain.InsertTerrain(t.get());
}

// Finds a road's settings by its place in Contents().Roads() and makes them when missing. The
// result is null only for an index outside that list, so loops over the roads may dereference it
// directly. The entries are held by pointer, so one already handed out stays valid while the list
// grows.
TRoadLayerViewVars* TGrxOriz::RoadSettings(int32_t iRoad)
{
    const std::vector<TRoad*> roads = Contents().Roads();
    if (iRoad < 0 || iRoad >= static_cast<int32_t>(roads.size()))
        return nullptr;
    auto& list = ViewVars.RoadLayers;
    // Fills every gap up to iRoad, each new entry bound to the road at its own place: with one
    // entry present and iRoad 3, entries 1, 2 and 3 are made.
    while (static_cast<int32_t>(list.size()) <= iRoad)
        list.push_back(std::make_unique<TRoadLayerViewVars>(roads[list.size()]));
    TRoadLayerViewVars& vv = *list[static_cast<size_t>(iRoad)];
    // An entry not yet bound to a road takes the one at its place.
    if (!vv.LayerObj)
        vv.LayerObj = roads[static_cast<size_t>(iRoad)];
    return &vv;
}

// Has to run while the road is still in the contents, because its place there tells which entry is
// its own. Called later, it finds nothing and the entry would stay behind, shifting the settings
// of the roads after it.
void TGrxOriz::RoadLeaving(const TRoad& Road)
{
    const std::vector<TRoad*> roads = Contents().Roads();
    const auto it = std::find(roads.begin(), roads.end(), &Road);
    auto& list = ViewVars.RoadLayers;
    const auto i = static_cast<size_t>(it - roads.begin());
    if (it == roads.end() || i >= list.size())
        return;
    // The key holds the id as well as the address, so a different road later allocated at the same
    // address does not inherit these settings unless its id matches too.
    FLeftRoadSettings[{&Road, Road.RoadSetID}] = std::move(list[i]);
    // The later entries move down by one, as their roads will: when road 1 of 0, 1, 2 leaves, the
    // settings at place 2 become those at place 1.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// The counterpart of RoadLeaving, to run once the road is already in the contents. It opens a
// place for the road's settings where the road now stands, so the entries after it stay aligned
// with their roads.
void TGrxOriz::RoadJoined(TRoad& Road)
{
    const std::vector<TRoad*> roads = Contents().Roads();
    const auto it = std::find(roads.begin(), roads.end(), &Road);
    auto& list = ViewVars.RoadLayers;
    const auto i = static_cast<size_t>(it - roads.begin());
    // Settings not made yet are made when asked for.
    if (it == roads.end() || i > list.size())
        return;
    std::unique_ptr<TRoadLayerViewVars> settings;
    // Kept settings are taken out of the store, so they serve one return only. A road that leaves
    // again stores its settings afresh.
    if (auto left = FLeftRoadSettings.find({&Road, Road.RoadSetID}); left != FLeftRoadSettings.end()) {
        settings = std::move(left->second);
        FLeftRoadSettings.erase(left);
    } else {
        settings = std::make_unique<TRoadLayerViewVars>(&Road);
    }
    // Needed for kept settings too, since an entry may have left before it was ever bound to its
    // road.
    settings->LayerObj = &Road;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(settings));
}

// Gives the settings of the layer at iLayer, making them when there are none, so the result is
// null only without a drawing or for an index out of range. It tries the layer's own place, then a
// search by layer, then an unbound entry at that place, and last a new one.
TLayerViewVars* TGrxOriz::DrawingLayerSettings(int32_t iLayer)
{
    TDrawing* drawing = Contents().Drawing();
    if (!drawing || iLayer < 0 || iLayer >= drawing->Count())
        return nullptr;
    // The settings follow their layer, not its place in the list: a layer
    // that Undo puts back among the others has its settings registered at
    // the list's end. Most often the place is the layer's own.
    TDrawingLayer* layer = drawing->Layer(iLayer);
    auto& list = ViewVars.DrawingLayers;
    const auto i = static_cast<size_t>(iLayer);
    if (i < list.size() && list[i]->LayerObj == layer)
        return list[i].get();
    if (TLayerViewVars* vv = GetDrawingViewVarsByLayer(layer))
        return vv;
    // Settings read before their layer was known take it by place.
    if (i < list.size() && !list[i]->LayerObj) {
        // This comes after the search by layer, so a layer that already has an entry elsewhere
        // does not claim a second one.
        list[i]->LayerObj = layer;
        return list[i].get();
    }
    // The new entry goes to the end even when iLayer is smaller; later calls find it through the
    // search.
    list.push_back(std::make_unique<TLayerViewVars>(layer));
    return list.back().get();
}

// Compares addresses and never reads through Layer. A null Layer would match the first entry that
// is not bound yet.
TLayerViewVars* TGrxOriz::GetDrawingViewVarsByLayer(const void* Layer) const
{
    for (const auto& vv : ViewVars.DrawingLayers)
        if (vv->LayerObj == Layer)
            return vv.get();
    return nullptr;
}

TRoadLayerViewVars* TGrxOriz::GetRoadViewVarsByLayer(const void* Layer) const
{
    for (const auto& vv : ViewVars.RoadLayers)
        if (vv->LayerObj == Layer)
            return vv.get();
    return nullptr;
}

// Takes copies by road place, making missing settings on the way. RestoreRoadViewSettings pairs
// them by place again, so the road list should not change between the two calls.
void TGrxOriz::StoreRoadViewSettings()
{
    CopyOfRoadViewSettings.clear();
    const int32_t n = static_cast<int32_t>(Contents().Roads().size());
    for (int32_t i = 0; i < n; ++i) {
        TRoadLayerViewVars* vv = RoadSettings(i);
        auto copy = std::make_unique<TRoadLayerViewVars>(vv->LayerObj);
        copy->CopyFrom(*vv);
        CopyOfRoadViewSettings.push_back(std::move(copy));
    }
}

// Copies whose place no longer has a road are skipped. The store is emptied at the end, so a
// second restore without a new store changes nothing.
void TGrxOriz::RestoreRoadViewSettings()
{
    for (size_t i = 0; i < CopyOfRoadViewSettings.size(); ++i)
        if (TRoadLayerViewVars* vv = RoadSettings(static_cast<int32_t>(i)))
            vv->CopyFrom(*CopyOfRoadViewSettings[i]);
    CopyOfRoadViewSettings.clear();
}

// A layer that already has settings keeps them, so registering it twice is harmless and makes no
// duplicate.
void TGrxOriz::RegisterDrawingLayer(TDrawingLayer& Layer)
{
    if (!GetDrawingViewVarsByLayer(&Layer))
        ViewVars.DrawingLayers.push_back(std::make_unique<TLayerViewVars>(&Layer));
}

// Unlike roads and terrains, a drawing layer's settings are dropped here and not put aside, so a
// layer registered again starts with new ones.
void TGrxOriz::UnregisterDrawingLayer(TDrawingLayer& Layer)
{
    std::erase_if(ViewVars.DrawingLayers, [&Layer](const auto& vv) { return vv->LayerObj == &Layer; });
}

// Only looks up, unlike DrawingLayerSettings: a layer without settings gives null and nothing is
// made.
TLayerViewVars* TGrxOriz::LayerViewVars(const TDrawingLayer& Layer) const
{
    return GetDrawingViewVarsByLayer(&Layer);
}

// Both scales are always written. Each axis is judged on its own, so scales of 2 and NaN give 2
// and 1.
void TGrxOriz::GetPrintScales(double& PrintScaleX, double& PrintScaleY) const
{
    PrintScaleX = PrintScaleY = 1;
    const TProject* project = Project();
    if (!project || !project->Prefs)
        return;
    // A scale that is no positive number leaves the item at its paper size.
    const double x = project->Prefs->PrintScaleX(), y = project->Prefs->PrintScaleY();
    // The finite test is needed beside the sign test, because infinity is also greater than zero.
    if (std::isfinite(x) && x > 0)
        PrintScaleX = x;
    if (std::isfinite(y) && y > 0)
        PrintScaleY = y;
}

TTerrainViewSettings& TGrxOriz::TerrainViewSettings(const TTerrain* Terrain)
{
    // Uses InsertTerrain and not FindViewSettings, which may give null, so callers get a reference
    // they need not test.
    return ViewVars.TerrainSet->Terrain.InsertTerrain(Terrain);
}

namespace {

// A terrain's settings of the view that left with it, with their place.
class TTerrainViewSettingsLeft final : public TCloneable {
public:
    std::unique_ptr<TTerrainViewSettings> Settings;
    // The place in the view's terrain settings at the time of leaving, or -1 when the view had no
    // entry for the terrain.
    int32_t Index = -1;
};

}  // namespace

// Gives a terrain that joins the view its settings: those it left with when leftWith holds them,
// otherwise through InsertTerrain.
void TGrxOriz::RegisterTerrain(TCloneable& terrain, std::unique_ptr<TCloneable> leftWith)
{
    // The seed is a triangle index from the last elevation query. It means nothing in another
    // terrain, so any change of terrains sends the next search off without one.
    ZSearchSeed = -1;
    auto* t = dynamic_cast<TTerrain*>(&terrain);
    if (!t)
        return;
    TTerrainSetViewSettingsTerrain& part = ViewVars.TerrainSet->Terrain;
    auto* left = dynamic_cast<TTerrainViewSettingsLeft*>(leftWith.get());
    // Kept settings are used only for the very terrain they came from, and only while the view has
    // no entry for it; otherwise the terrain would be listed twice.
    if (left && left->Settings && left->Settings->Terrain == t && !part.FindViewSettings(t)) {
        // Other terrains may have left meanwhile, so the old place is held within the list: place
        // 4 with two entries present goes in at the end.
        const auto at = part.Settings.begin() + std::clamp<int32_t>(left->Index, 0, part.Count());
        part.Settings.insert(at, std::move(left->Settings));
        return;
    }
    part.InsertTerrain(t);
}

// Takes the terrain's settings out of the view and returns them to the caller, who owns them and
// may pass them to RegisterTerrain as leftWith. An object comes back even when the view had no
// entry; its Settings are then null.
std::unique_ptr<TCloneable> TGrxOriz::UnregisterTerrain(TCloneable& terrain)
{
    ZSearchSeed = -1;
    auto* t = dynamic_cast<TTerrain*>(&terrain);
    if (!t)
        return nullptr;
    auto left = std::make_unique<TTerrainViewSettingsLeft>();
    TTerrainSetViewSettingsTerrain& part = ViewVars.TerrainSet->Terrain;
    left->Index = part.GetViewSettingsIndex(t);
    if (left->Index >= 0) {
        left->Settings = std::move(part.Settings[size_t(left->Index)]);
        part.Settings.erase(part.Settings.begin() + left->Index);
    }
    // Called after the entry was moved out, so the settings live on in left.
    part.RemoveTerrain(t);
    // Its element faces go with it, and out of every list first.
    auto faceOf = [t](TGrxItem* item) {
        auto* e = dynamic_cast<TTerrainElementItem*>(item);
        return item == t || (e && &e->Terrain == t);
    };
    // The selection is not rebuilt by a fill, so only the items of this terrain are taken out of
    // it. The item lists below are rebuilt, and so are emptied whole.
    std::erase_if(SelectedItems, faceOf);
    // There may be no current item: a null pointer fails both tests in faceOf and nothing happens.
    if (faceOf(TGrx::CurrentItem()))
        SetCurrentItem(nullptr);
    // Items and kinds are cleared together, since they are matched by index.
    GrxList.clear();
    GrxKinds.clear();
    for (size_t k = 0; k < GrxLists.size(); ++k) {
        GrxLists[k].clear();
        GrxListsKinds[k].clear();
    }
    return left;
}

namespace {

// The visible, selectable and colour switches of a terrain's (or layer's)
// entry of a view, and a terrain's points shown. Bound to the view (View set), it reads and writes the
// entry found there; a copy holds the values.
class TTerrainViewState final : public TCloneable {
public:
    TTerrainViewState(TGrxOriz* aView, TTerrain* aTerrain, TTerrainLayer* aLayer)
        : View(aView), Terrain(aTerrain), Layer(aLayer)
    {
    }
    bool Undoable() const override { return true; }

protected:
    // The clone is bound to no view, which is what makes AssignTo store values in it. Assigning
    // the clone back to the bound state then writes them into the view.
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override
    {
        return std::make_unique<TTerrainViewState>(nullptr, nullptr, nullptr);
    }
    // Serves both directions. From the bound state to a copy it reads the view's entry into Held;
    // from a copy to the bound state it writes Held into the entry. If the entry is gone on either
    // side, the target stays unchanged.
    void AssignTo(TCloneable& clone) const override
    {
        auto& target = static_cast<TTerrainViewState&>(clone);
        const std::optional<TValues> values = Values();
        if (!values)
            return;
        if (!target.View) {
            target.Held = *values;
            return;
        }
        // The entry is looked up at each use and not remembered, because settings leave the list
        // and come back when terrains are removed and restored.
        TTerrainViewSettings* terrain = target.View->ViewVars.TerrainSet->Terrain.FindViewSettings(target.Terrain);
        if (!terrain)
            return;
        // A null Layer means the terrain itself, the only case that carries the points switch.
        if (!target.Layer) {
            terrain->Visible = values->Visible;
            terrain->Selectable = values->Selectable;
            terrain->Color = values->Color;
            terrain->Points = values->Points;
            return;
        }
        for (TTerrainLayerSettings& l : terrain->Layers)
            if (l.Layer == target.Layer) {
                // Compared before the assignment below, which would otherwise make the two values
                // equal. It is true for a change either way, hiding included.
                const bool shown = l.Visible != values->Visible;
                l.Visible = values->Visible;
                l.Selectable = values->Selectable;
                l.Color = values->Color;
                // A layer shown or hidden changes what the terrain draws.
                if (shown)
                    target.Terrain->InvalidateStreams();
            }
    }

private:
    struct TValues {
        bool Visible = true, Selectable = true;
        uint32_t Color = 0;
        bool Points = true;
    };
    // The values this state stands for: its own when unbound, otherwise those now in the view, or
    // none when the terrain or layer has no entry there.
    std::optional<TValues> Values() const
    {
        if (!View)
            return Held;
        const TTerrainViewSettings* terrain = View->ViewVars.TerrainSet->Terrain.FindViewSettings(Terrain);
        if (!terrain)
            return std::nullopt;
        if (!Layer)
            return TValues{terrain->Visible, terrain->Selectable, terrain->Color, terrain->Points};
        // A layer has no points switch. The true given here is just a filler, since the layer
        // branch of AssignTo does not write Points.
        for (const TTerrainLayerSettings& l : terrain->Layers)
            if (l.Layer == Layer)
                return TValues{l.Visible, l.Selectable, l.Color, true};
        return std::nullopt;
    }
    TGrxOriz* const View;
    TTerrain* const Terrain;
    TTerrainLayer* const Layer;
    // Filled only in copies; a bound state reads and writes the view instead.
    TValues Held;
};

// The project's colour scales. Bound to the view (View set), it reads and
// writes the scales of the view's project; a copy holds them.
class TColorScalesState final : public TCloneable {
public:
    explicit TColorScalesState(TGrxOriz* aView) : TCloneable(aView), View(aView) {}
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override
    {
        return std::make_unique<TColorScalesState>(nullptr);
    }
    // Works in both directions, as the terrain state does: a bound source reads the project's
    // scales, an unbound target keeps them in Held, and a bound target replaces the project's
    // scales and drops what was drawn from the old ones.
    void AssignTo(TCloneable& clone) const override
    {
        auto& target = static_cast<TColorScalesState&>(clone);
        const TProject* source = View ? View->Project() : nullptr;
        const std::vector<TColorScale>& scales = source ? source->ColorScales : Held;
        // The scales are copied in full before anything is written, so source and target may be
        // bound to the same project.
        std::vector<TColorScale> copy(scales.size());
        for (size_t i = 0; i < scales.size(); ++i)
            copy[i].CopyFrom(scales[i]);
        TProject* project = target.View ? target.View->Project() : nullptr;
        if (!target.View) {
            target.Held = std::move(copy);
            return;
        }
        if (!project)
            return;
        project->ColorScales = std::move(copy);
        // Slope surfaces and terrain streams were made with the old colours. They are dropped here
        // so that they are made again with the new scales.
        if (auto* plan = dynamic_cast<THoriz*>(project->Horiz.get()))
            for (const auto& road : plan->RoadList)
                road->SlopeTesselation.reset();
        if (auto* set = dynamic_cast<TTerrainSet*>(project->TerrainSet.get()))
            for (const auto& t : set->Terrains)
                t->InvalidateStreams();
        // Reported last, when the new scales are in place and the stale drawing data is gone.
        project->Change();
    }

private:
    TGrxOriz* const View;
    std::vector<TColorScale> Held;
};

}  // namespace

// Made at the first call and then kept, so each call gives the same object and undo steps can go
// on referring to it.
TCloneable& TGrxOriz::ColorScalesUndoState()
{
    if (!FColorScalesState)
        FColorScalesState = std::make_unique<TColorScalesState>(this);
    return *FColorScalesState;
}

// One state for each pair of terrain and layer, made at first use; a null Layer stands for the
// terrain as a whole. The view owns the states.
TCloneable& TGrxOriz::TerrainViewUndoState(TTerrain& Terrain, TTerrainLayer* Layer)
{
    std::unique_ptr<TCloneable>& state = FTerrainViewStates[{&Terrain, Layer}];
    if (!state)
        state = std::make_unique<TTerrainViewState>(this, &Terrain, Layer);
    return *state;
}

namespace {

// A layer's settings of the view that left with it, with their place.
class TTerrainLayerSettingsLeft final : public TCloneable {
public:
    TTerrainLayerSettings Settings;
    size_t Index = 0;
};

}  // namespace

// Expects the layer to be in its terrain's list already, since that is how the terrain is found. A
// layer found in none changes no settings, though what was kept for it is used up.
void TGrxOriz::RegisterTerrainLayer(TTerrainLayer& layer)
{
    // The settings the layer left with, when the history gives it back.
    std::unique_ptr<TCloneable> kept;
    // The layer keeps one set of settings for each view it left, under the view's Serial, so each
    // view takes back just its own.
    if (const auto it = layer.LeftInViews.find(Serial); it != layer.LeftInViews.end()) {
        kept = std::move(it->second);
        layer.LeftInViews.erase(it);
    }
    auto* left = dynamic_cast<TTerrainLayerSettingsLeft*>(kept.get());
    if (TTerrainSet* set = Contents().TerrainSet())
        for (const auto& t : set->Terrains)
            for (const auto& l : t->Layers)
                if (l.get() == &layer) {
                    TTerrainViewSettings& vs = TerrainViewSettings(t.get());
                    // Getting the terrain's settings may itself have made an entry that lists the
                    // layer, and the layer may have been registered before. Either way it must not
                    // be added again.
                    if (std::any_of(vs.Layers.begin(), vs.Layers.end(),
                                    [&layer](const auto& s) { return s.Layer == &layer; }))
                        continue;
                    if (!left) {
                        vs.InsertLayer(&layer);
                        continue;
                    }
                    // From here the settings go back to the place they had. If fewer layers
                    // remain, the place is cut to the end: place 3 with one layer left becomes 1.
                    left->Settings.Layer = &layer;
                    vs.Layers.insert(vs.Layers.begin() + std::min(left->Index, vs.Layers.size()), left->Settings);
                }
}

// Searches the view's settings and not the terrains' layer lists, so it also works for a layer
// that has already left its terrain.
void TGrxOriz::UnregisterTerrainLayer(TTerrainLayer& layer)
{
    for (auto& vs : ViewVars.TerrainSet->Terrain.Settings) {
        const auto it = std::find_if(vs->Layers.begin(), vs->Layers.end(),
                                     [&layer](const auto& s) { return s.Layer == &layer; });
        if (it == vs->Layers.end())
            continue;
        // Kept with the layer, for the history that may give it back.
        auto left = std::make_unique<TTerrainLayerSettingsLeft>();
        // Settings and place are both read before the erase below, which makes the iterator
        // invalid.
        left->Settings = *it;
        left->Index = static_cast<size_t>(it - vs->Layers.begin());
        layer.LeftInViews[Serial] = std::move(left);
        vs->Layers.erase(it);
    }
}

bool TGrxOriz::RoadVisible(int roadIndex) const
{
    // Asking for settings may make missing ones, which is why the const is cast away. An index
    // without a road counts as not visible.
    const TRoadLayerViewVars* vv = const_cast<TGrxOriz*>(this)->RoadSettings(roadIndex);
    return vv && vv->Visible;
}

// Gives the road whose vertex is selected and the vertex's index. When the result is null, piIndex
// is left untouched.
const TRoad* TGrxOriz::SelectedVertex(int& piIndex) const
{
    const auto* road = dynamic_cast<const TRoad*>(TGrx::CurrentItem());
    // The index is checked against the road's present vertex count, as the selection may be older
    // than the last change of the road.
    if (!road || TGrx::CurrentData.SelMode != 0 || TGrx::CurrentData.Item < 0 ||
        TGrx::CurrentData.Item >= road->PICount())
        return nullptr;
    piIndex = TGrx::CurrentData.Item;
    return road;
}

// Carries only the kinds of snapping that concern a drawing. The general Snap switch is not among
// them and has to be asked separately.
TDrawingSnapFlags TGrxOriz::SnapFlags() const
{
    TDrawingSnapFlags f;
    f.Vertex = ViewVars.SnapDrawingPoint;
    f.Extension = ViewVars.SnapDrawingExt;
    f.Line = ViewVars.SnapDrawingLine;
    f.Middle = ViewVars.SnapDrawingMiddleOfLine;
    f.Horizontal = ViewVars.SnapHorizontal;
    f.Vertical = ViewVars.SnapVertical;
    f.Perpendicular = ViewVars.SnapPerp;
    return f;
}

// ---------------------------------------------------------------------------
// Item lists

TTerrainElementItem* TGrxOriz::TerrainItem(TTerrain& Terrain, TTerrainElementKind Kind, int32_t Index)
{
    return &Terrain.ElementItem(Kind, Index);
}

TTerrainSetShading& TGrxOriz::TerrainShading() { return ViewVars.TerrainSet->Terrain.Shading; }

std::vector<TGrxItem*>& TGrxOriz::Target(int Options, int Group)
{
    return (Options & optSeparate) ? GrxLists[static_cast<size_t>(Group)] : GrxList;
}

// Pushes an item and its kind together, so that entry i of one vector describes entry i of the
// other. Sorting relies on this, and ZKey casts by the kind, so Kind must match the item's real
// class.
void TGrxOriz::Add(int Options, int Group, TGrxItem* Item, TPlanItemKind Kind)
{
    if (Options & optSeparate) {
        GrxLists[static_cast<size_t>(Group)].push_back(Item);
        GrxListsKinds[static_cast<size_t>(Group)].push_back(Kind);
    } else {
        GrxList.push_back(Item);
        GrxKinds.push_back(Kind);
    }
}

// With optAll all boxes pass, which fills for the view's whole extents need.
bool TGrxOriz::InWindow(int Options, double x0, double y0, double x1, double y1)
{
    return (Options & optAll) || AbsBoxInWorld(x0, y0, x1, y1);
}

// Reads the item's stored limits and does not renew them, so callers whose items may have stale
// limits recalculate them first.
bool TGrxOriz::InWindow(int Options, const TGrxItem& Item)
{
    return InWindow(Options, Item.GetminX(), Item.GetminY(), Item.GetmaxX(), Item.GetmaxY());
}

TTerrain* TGrxOriz::CurrentTerrain() const
{
    TTerrainSet* set = Contents().TerrainSet();
    return set ? set->CurrentTerrain : nullptr;
}

// Two switches in a row: the one for the whole terrain set and the one for its terrain part.
bool TGrxOriz::TerrainPartVisible() const
{
    return ViewVars.TerrainSet->Visible && ViewVars.TerrainSet->Terrain.Visible;
}

// The current terrain's settings when its elements may be listed.
TTerrainViewSettings* TGrxOriz::CurrentTerrainSettings()
{
    TTerrain* t = CurrentTerrain();
    if (!t || !TerrainPartVisible())
        return nullptr;
    // A result that is not null also proves that there is a current terrain, so callers
    // dereference CurrentTerrain() without another test.
    return &TerrainViewSettings(t);
}

// The kinds must be emptied whenever the item lists are let go, or the next items would be read
// with the kinds of old ones.
void TGrxOriz::ItemsLeaving()
{
    TGrx::ItemsLeaving();
    GrxKinds.clear();
    for (auto& kinds : GrxListsKinds)
        kinds.clear();
}

// Empties only the storage it is about to fill: with optSeparate the five group lists, otherwise
// the single common list. The other one keeps what it had.
void TGrxOriz::FillGrxList(int Options)
{
    // The lists keep their storage from fill to fill.
    if (Options & optSeparate) {
        for (size_t k = 0; k < GrxLists.size(); ++k) {
            GrxLists[k].clear();
            GrxListsKinds[k].clear();
        }
    } else {
        GrxList.clear();
        GrxKinds.clear();
    }
    // The order of these calls matters, because the depth sort is stable: among items with equal
    // keys, terrain stays before drawing, then roads, parcels and printing.
    FillTerrain(Options);
    FillDrawing(Options);
    FillRoads(Options);
    FillParcels(Options);
    FillPrinting(Options);
    // A point being inserted has no width and is never listed.
    if (TGrx::PreviewMode && PreItem && PreItem->GetmaxX() - PreItem->GetminX() < 1e-6) {
        std::vector<TGrxItem*>& list = Target(Options, GroupPrinting);
        std::vector<TPlanItemKind>& kinds =
            (Options & optSeparate) ? GrxListsKinds[GroupPrinting] : GrxKinds;
        // Runs from the end to the start, so an erase shifts only entries already looked at. The
        // kind is erased at the same index to keep both vectors matched.
        for (size_t i = list.size(); i-- > 0;)
            if (list[i] == PreItem) {
                list.erase(list.begin() + static_cast<long>(i));
                kinds.erase(kinds.begin() + static_cast<long>(i));
            }
    }
}

void TGrxOriz::FillTerrain(int Options)
{
    const bool selectable = Options & optSelectable;
    TTerrainViewSettings* vs = CurrentTerrainSettings();
    if (!vs || (selectable && !ViewVars.TerrainSelectable) || !vs->Selectable || !vs->Visible)
        return;
    TTerrain& t = *CurrentTerrain();
    // A fill for drawing lists neither the terrain nor its triangles. Other fills do so only with
    // optAll: the terrain as one item for its extents when nothing is being selected, and its
    // triangles one by one. Points and triangles near a place come from the two methods further
    // down.
    if (!(Options & optDraw)) {
        if ((vs->Points || (vs->Triangles && (Options & optTerrainIfTriangles))) && (Options & optAll) &&
            !selectable && t.ValidExtentsPosition)
            Add(Options, GroupTerrain, &t, TPlanItemKind::Terrain);
        if (vs->Triangles && (Options & optAll) && !(Options & optNoTriangleFaces))
            for (int32_t i = 0; i < t.TriangleCount(); ++i)
                Add(Options, GroupTerrain, TerrainItem(t, TTerrainElementKind::teTriangle, i), TPlanItemKind::TerrainElement);
    }
    // Lists the lines whose type the given test accepts. It is called once for breaklines and once
    // for boundaries, so breaklines come first in the list; Lines switches off both.
    auto addLines = [&](auto wanted) {
        for (int32_t i = 0; i < t.POBCount(); ++i) {
            TTerrainLine& line = t.POBList[static_cast<size_t>(i)];
            if (!wanted(line.FPOBType) || ((Options & optDraw) && line.FLType == 1))
                continue;
            // The window test below reads these limits, so stale ones are renewed first.
            if (line.FLimitsInvalidated)
                line.ReCalcLimits(t);
            if (InWindow(Options, line.FminX, line.FminY, line.FmaxX, line.FmaxY))
                Add(Options, GroupTerrain, TerrainItem(t, TTerrainElementKind::teLine, i), TPlanItemKind::TerrainElement);
        }
    };
    if (vs->Lines && vs->Breaklines)
        addLines([](int32_t kind) { return kind == pobBreakline; });
    if (vs->Lines && vs->Boundaries)
        addLines([](int32_t kind) { return kind == pobOasis || kind == pobPerimeter; });
}

// Which parcels appear is left to the contents, which are told whether the fill is for selecting
// or drawing. They share the roads' group, while their own kind sorts them just beneath the
// printing items.
void TGrxOriz::FillParcels(int Options)
{
    for (TGrxItem* item : Contents().ParcelItems(Options & optSelectable, Options & optDraw)) {
        if (item->GetLimitsInvalidated())
            item->ReCalcLimits();
        if (InWindow(Options, *item))
            Add(Options, GroupRoads, item, TPlanItemKind::Parcels);
    }
}

void TGrxOriz::FillDrawing(int Options)
{
    const bool selectable = Options & optSelectable;
    TDrawing* drawing = Contents().Drawing();
    if (!drawing || !ViewVars.DrawingVisible || (selectable && !ViewVars.DrawingSelectable))
        return;
    // Layers are taken in the drawing's order, which decides what lies on top among items with
    // equal depth keys. The settings cannot be null here, as i is within the count.
    for (int32_t i = 0; i < drawing->Count(); ++i) {
        TLayerViewVars* vv = DrawingLayerSettings(i);
        if (!vv->Visible || (selectable && !vv->Selectable))
            continue;
        const TDrawingLayer& layer = *drawing->Layer(i);
        // Images first, then the other items, each in item order.
        for (bool images : {true, false})
            for (const auto& item : layer.List)
                if (item->IsDrawingImage() == images && InWindow(Options, *item))
                    Add(Options, GroupDrawing, item.get(), TPlanItemKind::Drawing);
    }
}

namespace {

// Expects the id without its sign; FillRoads tests the sign separately.
bool IsSweptPathLine(int id) { return id >= 301 && id <= 375; }

}  // namespace

// Lists the junctions and, for each visible road, the road itself, its lines, widenings and
// structures. Later entries lie above earlier ones when their depth keys are equal, so the order
// of the blocks below counts.
void TGrxOriz::FillRoads(int Options)
{
    const bool selectable = Options & optSelectable;
    if (!ViewVars.RoadsVisible || (selectable && !ViewVars.OrizSelectable))
        return;
    TPlanContents& c = Contents();
    const bool holders = Options & optHolders;
    if (ViewVars.IntersectionsVisible && (Options & optDraw))
        for (TGrxItem* j : c.Intersections())
            if (InWindow(Options, *j)) {
                // Two, because the same intersection is listed again after the roads. With
                // optHolders the two entries get different kinds, one sorted under the roads and
                // one over them.
                c.SetJunctionDrawCount(*j, 2);
                Add(Options, GroupRoads, j, holders ? TPlanItemKind::JunctionUnder : TPlanItemKind::Junction);
            }
    const std::vector<TRoad*> roads = c.Roads();
    std::vector<TDiaplat*> widenings;
    for (size_t i = 0; i < roads.size(); ++i) {
        TRoadLayerViewVars& rs = *RoadSettings(static_cast<int32_t>(i));
        if (!rs.Visible || (selectable && !rs.Selectable))
            continue;
        TRoad& road = *roads[i];
        if (InWindow(Options, road))
            Add(Options, GroupRoads, &road, TPlanItemKind::Road);
        // A road that is not calculated is offered only as itself, without lines, widenings or
        // structures.
        if (!road.Calculated)
            continue;
        if (rs.KatastrVisible)
            for (const auto& line : road.ParLinesList) {
                const int id = std::abs(line->ID);
                // Swept path lines and id 260 have switches of their own in the next loop. Ids 103
                // to 143 need PranhVisible as well: id 120 is skipped while that is off.
                if (id == 260 || IsSweptPathLine(id) || (id >= 103 && id <= 143 && !rs.PranhVisible))
                    continue;
                if (InWindow(Options, *line))
                    Add(Options, GroupRoads, line.get(), TPlanItemKind::ParLine);
            }
        // A separate pass, so that the swept path can be shown while KatastrVisible is off.
        for (const auto& line : road.ParLinesList) {
            const int id = std::abs(line->ID);
            if (rs.ShowSweptPathAxis && id == 260 && InWindow(Options, *line))
                Add(Options, GroupRoads, line.get(), TPlanItemKind::ParLine);
            if (!IsSweptPathLine(id))
                continue;
            // The sign of the id tells the side: value 1 leaves only the negative ids, value 2
            // only the positive ones, and other values leave both.
            if ((rs.ShowPathAllLeftRight == 1 && line->ID > 0) || (rs.ShowPathAllLeftRight == 2 && line->ID < 0))
                continue;
            // Each swept path line answers to exactly one switch: 301 to the edges, 317 to the
            // front wheels, and others such as 310 to the details.
            const bool envelope = id == 301 || id == 302, wheels = id == 317 || id == 318;
            if ((envelope && !rs.ShowSweptPathEdges) || (wheels && !rs.ShowSweptPathFrontWheels) ||
                (!rs.ShowSweptPathDetails && !envelope && !wheels))
                continue;
            if (InWindow(Options, *line))
                Add(Options, GroupRoads, line.get(), TPlanItemKind::ParLine);
        }
        widenings.clear();
        for (const auto& d : road.DiaplatList)
            if ((rs.DiaplatVisible && rs.KatastrVisible && d->ParID != 260) ||
                (rs.ShowSweptPathAxis && d->ParID == 260))
                widenings.push_back(d.get());
        // Larger line ids go first, so those of smaller ids end up above them: 2, -5, 5, 1 becomes
        // -5, 5, 2, 1. Being stable, the sort keeps equal ids in the road's order.
        std::stable_sort(widenings.begin(), widenings.end(),
                         [](const TDiaplat* a, const TDiaplat* b) { return std::abs(a->ParID) > std::abs(b->ParID); });
        // Widenings are added without a window test, and so are the structures below.
        for (TDiaplat* d : widenings)
            Add(Options, GroupRoads, d, TPlanItemKind::Widening);
        if (rs.ShowTexnika)
            for (const auto& s : road.Texnika)
                if (auto* item = dynamic_cast<TGrxItem*>(s.get()))
                    Add(Options, GroupRoads, item, TPlanItemKind::Structure);
    }
    if (ViewVars.IntersectionsVisible) {
        for (TGrxItem* j : c.Interchanges())
            if (InWindow(Options, *j))
                Add(Options, GroupRoads, j, TPlanItemKind::Junction);
        for (TGrxItem* j : c.Merges())
            if (InWindow(Options, *j))
                Add(Options, GroupRoads, j, TPlanItemKind::Junction);
        // In a drawing fill this is the second entry of each intersection. In other fills it is
        // the only one.
        for (TGrxItem* j : c.Intersections())
            if (InWindow(Options, *j))
                Add(Options, GroupRoads, j, holders ? TPlanItemKind::JunctionOver : TPlanItemKind::Junction);
    }
}

void TGrxOriz::FillPrinting(int Options)
{
    const bool selectable = Options & optSelectable;
    // PlaisiaVisible hides the vertex tables below along with the print pages.
    if ((selectable && !ViewVars.EktypSelectable) || !ViewVars.PlaisiaVisible)
        return;
    for (TGrxItem* page : Contents().PrintPages())
        if (InWindow(Options, *page))
            Add(Options, GroupPrinting, page, TPlanItemKind::Printing);
    // The vertex tables the plan shows, for picking and for the view's
    // extents; each road draws its own.
    if (Options & optDraw)
        return;
    const std::vector<TRoad*> roads = Contents().Roads();
    for (size_t i = 0; i < roads.size(); ++i) {
        const TRoadLayerViewVars& rs = *RoadSettings(static_cast<int32_t>(i));
        if (!rs.Visible || (selectable && !rs.Selectable) || !PinakakiaShown(*roads[i]))
            continue;
        // Measured before any table makes its limits.
        roads[i]->PreparePinakakiMetrics();
        for (int k = 0; k < roads[i]->PICount(); ++k) {
            TPinakaki& table = roads[i]->iPI(k)->Pinakaki;
            if (table.GetLimitsInvalidated())
                table.ReCalcLimits();
            if (InWindow(Options, table))
                Add(Options, GroupPrinting, &table, TPlanItemKind::Printing);
        }
    }
}

// Adds the terrain points within a box to what FillGrxList has already listed, without clearing
// anything. Drawing fills and fills for the extents get none.
void TGrxOriz::AddTerrainPointsToGrxList(double x1, double y1, double x2, double y2, int Options)
{
    if (((Options & optAll) && !(Options & optSelectable)) || (Options & optDraw))
        return;
    TTerrainViewSettings* vs = CurrentTerrainSettings();
    if (!vs || ((Options & optSelectable) && !ViewVars.TerrainSelectable) || !vs->Selectable || !vs->Visible)
        return;
    // Points can also be found while only triangles are shown, if the caller asks for that with
    // optTerrainIfTriangles.
    if (!vs->Points && !(vs->Triangles && (Options & optTerrainIfTriangles)))
        return;
    TTerrain& t = *CurrentTerrain();
    std::vector<int32_t> found;
    t.AddPointsInBox(x1, y1, x2, y2, found, *vs);
    for (int32_t p : found)
        Add(Options, GroupTerrain, TerrainItem(t, TTerrainElementKind::tePoint, p), TPlanItemKind::TerrainElement);
}

// Adds the triangles found near a place, with delta as the reach of the search, and like the
// points they join the list already made. They need the Triangles switch.
void TGrxOriz::AddTerrainTrianglesToGrxList(double x, double y, double delta, int Options)
{
    if (((Options & optAll) && !(Options & optSelectable)) || (Options & optDraw))
        return;
    TTerrainViewSettings* vs = CurrentTerrainSettings();
    if (!vs || ((Options & optSelectable) && !ViewVars.TerrainSelectable) || !vs->Selectable || !vs->Visible ||
        !vs->Triangles)
        return;
    TTerrain& t = *CurrentTerrain();
    std::vector<int32_t> found;
    t.AddTrianglesNear(x, y, delta, found);
    for (int32_t i : found)
        Add(Options, GroupTerrain, TerrainItem(t, TTerrainElementKind::teTriangle, i), TPlanItemKind::TerrainElement);
}

// Thins the five lists until they hold 16 items together, always cutting the longest and keeping
// its last item. ItemCount has to be the sum of the five sizes; the caller's own count is not
// changed. Sizes 14, 10 and 4 become 9, 10, 4, then 9, 8, 4, then 7, 8, 4, then 7, 6, 4 and end at
// 6, 6, 4.
void TGrxOriz::ReduceList(std::array<std::vector<TGrxItem*>, 5>& List, int ItemCount)
{
    while (ItemCount > 16) {
        int longest = -1, second = -1;
        for (int k = 0; k < 5; ++k) {
            const int n = static_cast<int>(List[static_cast<size_t>(k)].size());
            if (longest < 0 || n > static_cast<int>(List[static_cast<size_t>(longest)].size())) {
                // The list that was longest until now becomes the second, so its size is saved
                // before the index is replaced. A list of equal length counts as second.
                if (longest >= 0)
                    second = static_cast<int>(List[static_cast<size_t>(longest)].size());
                longest = k;
            } else if (n > second) {
                second = n;
            }
        }
        std::vector<TGrxItem*>& l = List[static_cast<size_t>(longest)];
        const int count = static_cast<int>(l.size());
        int n = ItemCount - 16;
        // Cuts the longest to at most one below the second, so that the lists take turns. With a
        // second below 3 there is little to share, and the longest bears the whole cut.
        if (second >= 3)
            n = std::min(n, count - second + 1);
        // Never more than the list holds before its last item.
        n = std::min(n, count - 1);
        if (n <= 0)
            break;
        // Removes the item before the last each time, so the last one survives. The limit on n
        // guarantees at least two items at each step.
        for (int k = 0; k < n; ++k)
            l.erase(l.end() - 2);
        ItemCount -= n;
    }
}

// Builds the depth key as a pair compared by its first number and then its second; lower keys come
// first. Parts of a road use the road's own index, so they move up and down with it.
std::pair<int64_t, int64_t> TGrxOriz::ZKey(const TGrxItem* Item, TPlanItemKind Kind) const
{
    auto roadZ = [](const TRoad* road) -> int64_t { return road ? road->zIndex : 0; };
    // Handled before Item is touched, so an entry for the volume needs no item of its own.
    if (Kind == TPlanItemKind::Volume) {
        const TTerrainSet* set = Contents().TerrainSet();
        const TTerrainVolume* v = set ? set->Volume.get() : nullptr;
        return v ? std::pair<int64_t, int64_t>{v->ZIndex, v->SecondaryZIndex} : std::pair<int64_t, int64_t>{0, 0};
    }
    const int64_t second = Item->GetSecondaryZIndex();
    switch (Kind) {
    case TPlanItemKind::Terrain: {
        const auto* t = static_cast<const TTerrain*>(Item);
        return {t->ZIndex, t->SecondaryZIndex};
    }
    case TPlanItemKind::Drawing:
        return {static_cast<const TDrawingItem*>(Item)->ZIndex, second};
    case TPlanItemKind::Road:
        return {static_cast<const TRoad*>(Item)->zIndex, second};
    case TPlanItemKind::ParLine:
        return {roadZ(static_cast<const TParLine*>(Item)->Road()), second};
    case TPlanItemKind::Widening:
        return {roadZ(Contents().WideningCreatorMainRoad(*static_cast<const TDiaplat*>(Item))), second};
    case TPlanItemKind::Structure:
        return {roadZ(dynamic_cast<const TRoad*>(Item->Owner)), second};
    // With holders an intersection encloses its roads: for a secondary road at 3 and a main road
    // at 5, this entry gets 2 and the one over them gets 6.
    case TPlanItemKind::JunctionUnder:
        return {roadZ(Contents().JunctionSecRoad(*Item)) - 1, 0};
    case TPlanItemKind::JunctionOver:
        return {roadZ(Contents().JunctionMainRoad(*Item)) + 1, 0};
    case TPlanItemKind::Junction:
        return {roadZ(Contents().JunctionMainRoad(*Item)), second};
    // Printing items take TopZIndex and parcels the value just below it.
    case TPlanItemKind::Printing:
        return {TopZIndex, second};
    case TPlanItemKind::Parcels:
        return {TopZIndex - 1, second};
    // Terrain elements also end here, with a key of zero.
    default:
        return {0, 0};
    }
}

// The keys are worked out once per entry and not at each comparison. The sort has to be stable,
// because equal keys rely on the order in which the fillers listed the items.
void TGrxOriz::SortByZ(std::vector<TZEntry>& Entries) const
{
    for (TZEntry& e : Entries)
        e.Key = ZKey(e.Item, e.Kind);
    std::stable_sort(Entries.begin(), Entries.end(), [](const TZEntry& a, const TZEntry& b) { return a.Key < b.Key; });
}

// Sorts the common list only, not the five separate ones. Items and kinds are joined into entries
// first, so each kind travels with its item.
void TGrxOriz::SortGrxList()
{
    std::vector<TZEntry> entries;
    entries.reserve(GrxList.size());
    for (size_t i = 0; i < GrxList.size(); ++i)
        entries.push_back({{}, GrxList[i], GrxKinds[i]});
    SortByZ(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        GrxList[i] = entries[i].Item;
        GrxKinds[i] = entries[i].Kind;
    }
}

// ---------------------------------------------------------------------------
// Terrain queries

bool TGrxOriz::QueryTerrain(double X, double Y, double& Z, double& S)
{
    // Z and S can be relied on only when the result is true.
    TTerrain* t = CurrentTerrain();
    if (!t || !ViewVars.TerrainSet->Terrain.Visible || !TerrainViewSettings(t).Visible)
        return false;
    // In these modes the elevation comes from DEM2 and not from the triangles, so the seed is not
    // used.
    if (t->TerrainMode != 0) {
        if (!t->DEM2.GetZFromXY(X, Y, Z))
            return false;
        S = t->DEM2.GetSlopeAt(X, Y);
        return true;
    }
    // The triangle found is remembered as the start of the next search, which helps when queries
    // come close together. A miss leaves a negative seed, the same as none.
    ZSearchSeed = t->GetTriangleFromXYWithTree(X, Y, ZSearchSeed);
    if (ZSearchSeed < 0)
        return false;
    Z = t->GetZFromTriangle(X, Y, ZSearchSeed);
    S = t->GetSlopeFromTriangle(ZSearchSeed);
    return true;
}

int TGrxOriz::QueryTerrainSet(double X, double Y, double& Area, double& Surface, double& Volume, double& Za,
                              double& Zb, double& Z, double& S)
{
    // The result tells which values were filled: 0 for none, 1 for Area to Zb from the volume, 2
    // for Z and S from the terrain. The volume goes first; where it is hidden, not valid or has no
    // data at the point, the terrain is asked.
    if (!ViewVars.TerrainSet->Visible)
        return 0;
    if (TTerrainSet* set = Contents().TerrainSet())
        if (set->Volume && set->Volume->Signature.Valid && ViewVars.TerrainSet->Volume.Visible &&
            set->Volume->GetDataFromXY(X, Y, Area, Surface, Volume, Za, Zb))
            return 1;
    return QueryTerrain(X, Y, Z, S) ? 2 : 0;
}

// ---------------------------------------------------------------------------


namespace {

// The settings of road in the plan view that shows it and, in source, those
// of from in the same view (nothing for a road the view does not list).
TRoadLayerViewVars* RoadViewSettingsPair(const TRoad& road, const TRoad& from, TRoadLayerViewVars*& source)
{
    // Cleared before the first return, so the caller can test source on every path.
    source = nullptr;
    auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
    if (!view)
        return nullptr;
    const std::vector<TRoad*> roads = view->Contents().Roads();
    // A road that is not listed gives -1, for which RoadSettings returns null.
    const auto index = [&](const TRoad* r) {
        const auto it = std::find(roads.begin(), roads.end(), r);
        return it == roads.end() ? -1 : static_cast<int32_t>(it - roads.begin());
    };
    // The second call may lengthen the settings list, but the entries are held by pointer, so
    // source stays good.
    source = view->RoadSettings(index(&from));
    return view->RoadSettings(index(&road));
}

}  // namespace

namespace {

// Every plan view of the road's project.
template <class F>
void ForEachPlanView(const TRoad& Road, F Function)
{
    TProject* project = Road.Project();
    if (!project)
        return;
    // The search position, carried from one call to the next so that each view is met in turn.
    size_t at = 0;
    while (TProjectView* view = project->GetGrxByClass(ViewTypePlan, at))
        if (auto* plan = dynamic_cast<TGrxOriz*>(view))
            Function(*plan);
}

}  // namespace

// Installs the plan view's answers to what road code asks. The view is looked up at each call, so
// the handlers hold no view that could be destroyed under them. A road shown in no plan view gets
// default flags, false or null.
void RegisterPlanView(TProjectModelRegistry& registry)
{
    // A road's view draws again when its world changed (a calculation, a
    // preview, new stations); the plan views list its lines and stations
    // afresh, since such a change may make them anew.
    RoadServices().ChangeWorld = [](TRoad& road) {
        // Done before ChangeWorld, so that a redraw cannot reach lines or stations the change has
        // replaced.
        ForEachPlanView(road, [](TGrxOriz& v) { v.ItemsLeaving(); });
        if (TGrx* view = road.GetGrx())
            view->ChangeWorld();
    };
    // The per-road settings of every plan view follow the roads.
    RoadServices().RoadAdded = [](TRoad& road) { ForEachPlanView(road, [&road](TGrxOriz& v) { v.RoadJoined(road); }); };
    RoadServices().RoadRemoved = [](TRoad& road) {
        ForEachPlanView(road, [&road](TGrxOriz& v) { v.RoadLeaving(road); });
    };
    // What picking and snapping a road read of the plan view showing it.
    RoadServices().PickVisibility = [](const TRoad& road) {
        TRoadPickVisibility vis;
        auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
        if (!view)
            return vis;
        const std::vector<TRoad*> roads = view->Contents().Roads();
        for (size_t i = 0; i < roads.size(); ++i)
            if (roads[i] == &road) {
                const TRoadLayerViewVars& rs = *view->RoadSettings(static_cast<int32_t>(i));
                vis.PolyLineVisible = rs.PolyLineVisible;
                vis.SecVisible = rs.SecVisible;
                vis.SecLinesVisible = rs.SecLinesVisible;
                vis.KatastrVisible = rs.KatastrVisible;
                vis.RoadFilled = rs.RoadFilled;
            }
        // The snap switches belong to the whole view, so they are filled even for a road the view
        // does not list, whose other flags keep their defaults.
        vis.SnapRoadLine = view->ViewVars.SnapRoadLine;
        vis.SnapRoadLinePoint = view->ViewVars.SnapRoadLinePoint;
        vis.SnapRoadKor = view->ViewVars.SnapRoadKor;
        vis.SnapRoadDia = view->ViewVars.SnapRoadDia;
        return vis;
    };
    // The junctions' handles follow the plan view's switch.
    RoadServices().IntersectionsHandlesVisible = [](const TRoad& road) {
        const auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
        return view && view->ViewVars.IntersectionsHandlesVisible;
    };
    RoadServices().IntersectionsZebrasVisible = [](const TRoad& road) {
        const auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
        return view && view->ViewVars.IntersectionsZebrasVisible;
    };
    RoadServices().IntersectionsHelperVisible = [](const TRoad& road) {
        const auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
        return view && view->ViewVars.IntersectionsHelperVisible;
    };
    RoadServices().JunctionViewFlags = [](const TRoad& road) {
        TJunctionViewFlags flags;
        if (const auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx())) {
            const auto& v = view->ViewVars;
            flags.HandlesVisible = v.IntersectionsHandlesVisible;
            flags.HelperVisible = v.IntersectionsHelperVisible;
            flags.HelpElementsVisible = v.IntersectionsHelpElementsVisible;
            flags.HelpPointsVisible = v.IntersectionsHelpPointsVisible;
            flags.DebugVisible = v.IntersectionsDebugVisible;
            flags.DiaplatVisible = v.IntersectionsDiaplatVisible;
            flags.IntersectionsVisible = v.IntersectionsVisible;
        }
        return flags;
    };
    // The pointer belongs to the view and should be used at once, since the settings go away with
    // the view. Asking may make settings that did not exist yet.
    RoadServices().RoadViewSettings = [](const TRoad& road) -> const TRoadLayerViewVars* {
        auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
        if (!view)
            return nullptr;
        const std::vector<TRoad*> roads = view->Contents().Roads();
        const auto it = std::find(roads.begin(), roads.end(), &road);
        return it == roads.end() ? nullptr : view->RoadSettings(static_cast<int32_t>(it - roads.begin()));
    };
    RoadServices().PrintPagesVisible = [](const TRoad& road) {
        const auto* view = dynamic_cast<const TGrxOriz*>(road.GetGrx());
        return view && view->ViewVars.PlaisiaVisible;
    };
    RoadServices().ShowIntersectionsHelper = [](const TRoad& road) {
        // The switch belongs to the view, so the helper appears for all the intersections in it
        // and not just for this road's.
        if (auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx()))
            view->ViewVars.IntersectionsHelperVisible = true;
    };
    // A junction's new road: curve details shown, filled as its main road.
    RoadServices().JunctionRoadViewSettings = [](TRoad& road, const TRoad& from) {
        TRoadLayerViewVars* source = nullptr;
        TRoadLayerViewVars* settings = RoadViewSettingsPair(road, from, source);
        if (!settings)
            return;
        settings->KorDetail = true;
        if (source)
            settings->RoadFilled = source->RoadFilled;
    };
    // A road made from the part of another is shown as that one.
    RoadServices().CopyRoadViewSettings = [](TRoad& road, const TRoad& from) {
        TRoadLayerViewVars* source = nullptr;
        TRoadLayerViewVars* settings = RoadViewSettingsPair(road, from, source);
        // Both roads may be the same, in which case there is nothing to copy.
        if (settings && source && settings != source)
            *settings = *source;
    };
    RoadServices().HelperRoadViewSettings = [](TRoad& road) {
        auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
        if (!view)
            return;
        const std::vector<TRoad*> roads = view->Contents().Roads();
        const auto it = std::find(roads.begin(), roads.end(), &road);
        if (it == roads.end())
            return;
        if (TRoadLayerViewVars* settings = view->RoadSettings(static_cast<int32_t>(it - roads.begin()))) {
            // Turning this off also makes FillRoads leave out the road's ordinary lines and the
            // widenings along them.
            settings->KatastrVisible = false;
            settings->PolyLineVisible = false;
            settings->SecLinesVisible = true;
        }
    };
    // Only the project is used. Passed as the owner without contents, it makes the constructor
    // show the project's own plan.
    registry.Views[ViewTypePlan] = [](TProject& project, int32_t, bool) -> std::unique_ptr<TProjectView> {
        return std::make_unique<TGrxOriz>(&project);
    };
}

}  // namespace vialtro
