/*
 * Finds what an import added by comparing the project with a snapshot of addresses and counts
 * taken in the constructor, and turns the difference into one undo block. The caller makes the
 * step, may then keep a terrain and one of its views as clones, runs the import and calls Finish
 * last. Finish walks the same lists again: an object whose address is missing from the snapshot
 * counts as new. Records are undone in the reverse of the order they are added, so the sequence
 * inside Finish matters. Afterwards it settles the project's save mark from what could and could
 * not be recorded.
 */
#include "road/road.h"

#include "plan/ui/import_step.h"

#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/line_type.h"
#include "road/horiz.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_undo_state.h"

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

TDrawing* DrawingOf(TProject& Project) { return dynamic_cast<TDrawing*>(Project.PlanDrawing.get()); }
THoriz* PlanOf(TProject& Project) { return dynamic_cast<THoriz*>(Project.Horiz.get()); }
TTerrainSet* TerrainsOf(TProject& Project) { return dynamic_cast<TTerrainSet*>(Project.TerrainSet.get()); }

}  // namespace

// FMarked holds the save mark as it stood before the import, so that Finish can tell an older
// unsaved change from a mark set while the import ran.
TImportStep::TImportStep(TProject& Project)
    : FProject(Project), FLineTypes(LineTypeCount()), FMarked(Project.ForceSave)
{
    // Addresses are stored as plain keys and only compared. A project without a drawing, plan or
    // terrain set leaves the matching sets empty, so one that appears during the import is taken
    // as wholly new.
    if (TDrawing* drawing = DrawingOf(Project))
        for (const auto& layer : drawing->LayerList) {
            FLayers.insert(layer.get());
            for (const auto& item : layer->List)
                FItems.insert(item.get());
        }
    if (THoriz* plan = PlanOf(Project))
        for (const auto& road : plan->RoadList)
            FRoads.insert(road.get());

    if (TTerrainSet* set = TerrainsOf(Project))
        for (const auto& terrain : set->Terrains) {
            // The count is enough to notice points added to an old terrain, which Finish has no
            // record for unless the terrain was kept.
            FTerrainPoints[terrain.get()] = terrain->PointCount();
            auto& layers = FTerrainLayers[terrain.get()];
            for (const auto& layer : terrain->Layers)
                layers.insert(layer.get());
            FCurrentLayers[terrain.get()] = terrain->CurrentLayer;
        }
}

TImportStep::~TImportStep() = default;

void TImportStep::KeepTerrain(TTerrain& Terrain)
{
    // Only a terrain that the constructor saw can be kept, and only when there is a history to
    // record into. Otherwise nothing is stored and a later KeepTerrainView does nothing either.
    if (!FProject.GetUndo() || !FTerrainPoints.count(&Terrain))
        return;
    FKeptTerrain = &Terrain;
    // The clone must be taken before the import touches the terrain, since it is the state Undo
    // restores.
    FKeptState = Terrain.ElementsUndoState().CloneObject();
    // A volume reckoned from the terrain goes when the terrain is replaced.
    if (TTerrainSet* set = TerrainsOf(FProject); set && set->Volume && set->Volume->Signature.Valid)
        FKeptVolume = set->Volume->UndoState().CloneObject();
}

void TImportStep::ForgetTerrain()
{
    FKeptTerrain = nullptr;
    FKeptState.reset();
    FKeptVolume.reset();
    // The view goes with the terrain, as its state is recorded only together with the terrain's.
    FKeptView = nullptr;
    FKeptViewState.reset();
}

void TImportStep::KeepTerrainView(TCloneable& Live)
{
    // KeepTerrain has to come first; without a kept terrain the view state is ignored.
    if (!FKeptTerrain)
        return;
    FKeptView = &Live;
    FKeptViewState = Live.CloneObject();
}

bool TImportStep::Finish(const std::string& Caption, bool Changed)
{
    // Without a history the block is skipped and recorded stays false, so Changed alone, or a
    // changed point count, decides whether the project is marked.
    TUndo* undo = FProject.GetUndo();
    bool recorded = false;
    if (undo) {
        undo->NewBlock(Caption);
        const auto record = [&](TCloneable* object) {
            undo->AddAction(atCreated, object);
            recorded = true;
        };
        // The line types first, undone after the items drawn with them.
        if (TDrawing* drawing = DrawingOf(FProject))
            if (TAddedLineTypes* types = drawing->NoteAddedLineTypes(FLineTypes + 1))
                record(types);
        // New terrains come before added layers and the kept state. The loop below therefore meets
        // them again, and skips them because the snapshot has no entry for them.
        if (TTerrainSet* set = TerrainsOf(FProject)) {
            // Copied: the records keep holders, not the list.
            std::vector<TTerrain*> made;
            for (const auto& terrain : set->Terrains)
                if (!FTerrainPoints.count(terrain.get()))
                    made.push_back(terrain.get());
            for (TTerrain* terrain : made) {
                set->RecordCreated(*undo, *terrain);
                recorded = true;
            }
            // The layers added to terrains that were there, before their
            // points: undone after the points, which leave them empty.
            for (const auto& terrain : set->Terrains) {
                const auto was = FTerrainLayers.find(terrain.get());
                if (was == FTerrainLayers.end())
                    continue;
                std::vector<TTerrainLayer*> added;
                for (const auto& layer : terrain->Layers)
                    if (!was->second.count(layer.get()))
                        added.push_back(layer.get());
                for (TTerrainLayer* layer : added) {
                    // The layer that was current before the import is passed along, because by now
                    // the terrain may have another one. The constructor fills both maps for the
                    // same terrains, so the entry exists here.
                    set->RecordLayerCreated(*undo, *terrain, *layer, FCurrentLayers[terrain.get()]);
                    recorded = true;
                }
            }
            // The terrain kept before the import, if the set still holds it.
            if (FKeptState && std::any_of(set->Terrains.begin(), set->Terrains.end(),
                                          [this](const auto& t) { return t.get() == FKeptTerrain; })) {
                // The clones are moved into the history, which leaves FKeptState empty. The search
                // above compares addresses only, so a terrain that has left the set is not
                // dereferenced.
                undo->AddModified(&FKeptTerrain->ElementsUndoState(), std::move(FKeptState));
                if (FKeptVolume && set->Volume)
                    undo->AddModified(&set->Volume->UndoState(), std::move(FKeptVolume));
                if (FKeptView && FKeptViewState)
                    undo->AddModified(FKeptView, std::move(FKeptViewState));
                recorded = true;
            } else {
                // Clearing the pointer means that no terrain is exempt from the point count check
                // further down.
                FKeptTerrain = nullptr;
            }
        }
        if (TDrawing* drawing = DrawingOf(FProject))
            for (const auto& layer : drawing->LayerList) {
                if (!FLayers.count(layer.get())) {
                    // The continue keeps the items of a new layer from being recorded a second
                    // time on their own.
                    record(layer.get());  // with its items
                    continue;
                }
                for (const auto& item : layer->List)
                    if (!FItems.count(item.get()))
                        record(item.get());
            }
        if (THoriz* plan = PlanOf(FProject)) {
            // The new roads are gathered first, so recording does not run while the plan's road
            // list is being walked.
            std::vector<TRoad*> made;
            for (const auto& road : plan->RoadList)
                if (!FRoads.count(road.get()))
                    made.push_back(road.get());
            for (TRoad* road : made) {
                // The road's record takes a road set that holds nothing else
                // with it; one with a profile or sections is recorded before
                // the road, to be undone after it.
                TManager* manager = FProject.Manager.get();
                TRoadSet* set = manager ? manager->RoadSetById(road->RoadSetID) : nullptr;
                if (set && !manager->RoadSetOnlyOfRoad(road->RoadSetID))
                    record(set);
                record(road);
                // Undone before the road: the profile and sections go first.
                if (manager)
                    manager->RecordLseAndSecCreated(road->RoadSetID);
            }
        }
        undo->BlockDone();
    }
    // Changes that the block does not hold must still lead to a save. For example, an unkept
    // terrain that went from 100 points to 120 sets outside even when new roads were recorded.
    bool outside = Changed && !recorded;
    if (TTerrainSet* set = TerrainsOf(FProject))
        for (const auto& terrain : set->Terrains)
            if (const auto it = FTerrainPoints.find(terrain.get());
                it != FTerrainPoints.end() && terrain.get() != FKeptTerrain)
                outside = outside || it->second != terrain->PointCount();
    // The mark is cleared only if it was absent before the import and the block holds something.
    // This has to precede the MarkChanged below, which would otherwise be wiped out again.
    if (recorded && !FMarked)
        FProject.ForceSave = false;
    if (outside)
        FProject.MarkChanged();
    FProject.Change();
    return recorded;
}

}  // namespace vialtro
