/*
 * Owns a project's terrains, keeps one of them current, and lets whole terrains and single layers
 * leave and come back through the undo history. While an item is in use, a holder in FHolders or
 * FLayerHolders points to it; ExtractItem moves the item into its holder and hands the holder out,
 * and AddItem does the reverse. Position and current state travel in the holder, so the two must
 * stay mirror images. The code also saves and loads the terrains as numbered blocks, and merges
 * their extents into those of the set.
 */
#include "terrain/terrain_set.h"

#include "terrain/terrain_set_freed.h"

#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_record.h"
#include "terrain/terrain_volume.h"

#include "core/error.h"
#include "core/log.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/undo.h"
#include "document/stream_helpers.h"
#include "graphics/line_type.h"

#include <algorithm>
#include <cfloat>

namespace vialtro {

// A new holder only points to the terrain, which the set still owns; ownership passes to Held in
// ExtractItem and back in AddItem.
TTerrainInHistory::TTerrainInHistory(TTerrainSet* aOwner, TTerrain* aTerrain) : TCloneable(aOwner), Terrain(aTerrain)
{
}

// Defined here, where terrain.h is included, because destroying a terrain through Held needs its
// complete type.
TTerrainInHistory::~TTerrainInHistory() = default;

// Names the terrain as well as the layer, since the layer can only go back into that terrain while
// the set still has it.
TTerrainLayerInHistory::TTerrainLayerInHistory(TTerrainSet* aOwner, TTerrain* aTerrain, TTerrainLayer* aLayer)
    : TCloneable(aOwner), Terrain(aTerrain), Layer(aLayer)
{
}

TTerrainLayerInHistory::~TTerrainLayerInHistory() = default;

TTerrainSet::TTerrainSet(TCloneable* AOwner) : TUndoClient(AOwner), Volume(std::make_unique<TTerrainVolume>())
{
    Volume->Owner = this;
}

// There is one slot for the whole program: the caller assigns through the returned reference, and
// a second assignment replaces the first listener. The static is made on the first call, so it can
// be used during the start-up of other statics.
std::function<void(TTerrainSet&)>& TerrainSetFreed()
{
    static std::function<void(TTerrainSet&)> listener;
    return listener;
}

TTerrainSet::~TTerrainSet()
{
    // The listener runs before anything is torn down, so it still sees the terrains and the
    // volume.
    if (const auto& freed = TerrainSetFreed())
        freed(*this);
    Terrains.clear();
    Volume.reset();
}

// Throws for a terrain that is not in the set; Member is the test that answers without throwing.
int32_t TTerrainSet::GetTerrainIndex(const TTerrain* Terrain) const
{
    for (size_t i = 0; i < Terrains.size(); ++i)
        if (Terrains[i].get() == Terrain)
            return static_cast<int32_t>(i);
    throw EVialtroError("Terrain not found");
}

// If two terrains share an id, the first in the list is returned.
TTerrain* TTerrainSet::GetTerrainById(int32_t Id) const
{
    for (const auto& t : Terrains)
        if (t->Id == Id)
            return t.get();
    throw EVialtroError("Terrain not found");
}

// The terrain gets its first layer, and that layer made current, before it joins the set. It does
// not become the current terrain here; Load assigns CurrentTerrain itself.
TTerrain* TTerrainSet::NewTerrain()
{
    auto terrain = std::make_unique<TTerrain>(this);
    terrain->CurrentLayer = terrain->NewLayer();
    return InsertTerrain(std::move(terrain));
}

TTerrain* TTerrainSet::InsertTerrain(std::unique_ptr<TTerrain> Terrain)
{
    Terrain->Owner = this;
    Terrains.push_back(std::move(Terrain));
    // The parameter is empty after the move, so the pointer is read back from the list. It stays
    // valid when the vector grows, because only the unique_ptr moves.
    TTerrain* t = Terrains.back().get();
    if (TProject* p = Project())
        p->RegisterTerrain(*t);
    return t;
}

// Takes a terrain out for good, without the history.
void TTerrainSet::RemoveTerrain(TTerrain* Terrain)
{
    // Throws for a terrain outside the set, before anything has changed.
    const int32_t i = GetTerrainIndex(Terrain);
    // Keeps the terrain alive to the end of the method: the comparisons below and
    // UnregisterTerrain come after its place in the list is gone.
    std::unique_ptr<TTerrain> gone = std::move(Terrains[static_cast<size_t>(i)]);
    Terrains.erase(Terrains.begin() + i);
    if (CurrentTerrain == Terrain)
        CurrentTerrain = Terrains.empty() ? nullptr : Terrains.front().get();
    // A holder of the history no longer finds it.
    for (auto& holder : FHolders)
        if (holder->Terrain == Terrain)
            holder->Terrain = nullptr;
    // With Terrain null, ExtractItem and AddItem refuse a layer holder instead of reaching into a
    // destroyed terrain.
    for (auto& holder : FLayerHolders)
        if (holder->Terrain == Terrain)
            holder->Terrain = nullptr;
    if (TProject* p = Project())
        p->UnregisterTerrain(*gone);
}

bool TTerrainSet::Member(const TTerrain& Terrain) const
{
    return std::any_of(Terrains.begin(), Terrains.end(), [&](const auto& t) { return t.get() == &Terrain; });
}

// Records a terrain already in the set. The holder's Held stays empty until ExtractItem fills it,
// so nothing changes owner here.
void TTerrainSet::RecordCreated(TUndo& Undo, TTerrain& Terrain)
{
    if (!Undo.StartedBlock() || !Member(Terrain))
        return;
    FHolders.push_back(std::make_unique<TTerrainInHistory>(this, &Terrain));
    Undo.AddAction(atCreated, FHolders.back().get());
}

void TTerrainSet::DeleteTerrain(TTerrain& Terrain)
{
    TUndo* undo = GetUndo();
    // Outside an undo block the terrain is destroyed at once and cannot come back. A terrain that
    // is not a member also goes this way, and RemoveTerrain throws for it.
    if (!undo || !undo->StartedBlock() || !Member(Terrain)) {
        RemoveTerrain(&Terrain);
        return;
    }
    // The history takes the holder over, and with it the terrain.
    FHolders.push_back(std::make_unique<TTerrainInHistory>(this, &Terrain));
    undo->AddAction(atDeleted, FHolders.back().get());
}

// Previous is the layer to make current again when the creation is undone: ExtractItem reads it
// from CurrentWhileOut.
void TTerrainSet::RecordLayerCreated(TUndo& Undo, TTerrain& Terrain, TTerrainLayer& Layer, TTerrainLayer* Previous)
{
    if (!Undo.StartedBlock() || !Member(Terrain) || Terrain.LayerIndex(&Layer) < 0)
        return;
    FLayerHolders.push_back(std::make_unique<TTerrainLayerInHistory>(this, &Terrain, &Layer));
    FLayerHolders.back()->CurrentWhileOut = Previous;
    Undo.AddAction(atCreated, FLayerHolders.back().get());
}

bool TTerrainSet::DeleteLayer(TTerrain& Terrain, TTerrainLayer& Layer)
{
    // The last layer cannot be deleted, so a terrain with one layer answers false and is left as
    // it was.
    if (Terrain.Layers.size() <= 1 || Terrain.LayerIndex(&Layer) < 0)
        return false;
    TUndo* undo = GetUndo();
    if (!undo || !undo->StartedBlock() || !Member(Terrain))
        return Terrain.DeleteLayer(&Layer);
    // The points first, as a change of the terrain's elements: undone after
    // the layer is back, they find it again.
    if (Layer.PointCount > 0 || std::any_of(Terrain.PointList.begin(), Terrain.PointList.end(),
                                            [&](const TTerrainPoint& p) { return p.FLayer == &Layer; })) {
        undo->AddAction(atModified, &Terrain.ElementsUndoState());
        Terrain.DeleteLayerPoints(Layer);
    }
    // The history takes the holder over, and with it the layer; the first
    // other layer becomes current if it was, as the terrain's own deletion
    // makes it.
    FLayerHolders.push_back(std::make_unique<TTerrainLayerInHistory>(this, &Terrain, &Layer));
    // With layers A, B and C, deleting A notes B, and deleting B or C notes A. The size test above
    // ensures that there is another layer to find.
    for (const auto& l : Terrain.Layers)
        if (l.get() != &Layer) {
            FLayerHolders.back()->CurrentWhileOut = l.get();
            break;
        }
    undo->AddAction(atDeleted, FLayerHolders.back().get());
    return true;
}

// Puts back what ExtractItem took out. Null means that the set has taken the item over; an item it
// cannot place is returned to the caller, still owned.
std::unique_ptr<TCloneable> TTerrainSet::AddItem(std::unique_ptr<TCloneable> item)
{
    if (auto* layer = dynamic_cast<TTerrainLayerInHistory*>(item.get())) {
        if (!layer->Held || !layer->Terrain || !Member(*layer->Terrain))
            return item;
        TTerrain& t = *layer->Terrain;
        // The list may have become shorter since the layer left: an Index of 4 with 2 layers
        // present is clamped to 2, the end. The upper bound is the size itself, as inserting at
        // the end is valid.
        const auto at = t.Layers.begin() + std::clamp<int32_t>(layer->Index, 0, static_cast<int32_t>(t.Layers.size()));
        layer->Held->Owner = &t;
        TTerrainLayer* back = t.Layers.insert(at, std::move(layer->Held))->get();
        if (layer->WasCurrent || !t.CurrentLayer)
            t.CurrentLayer = back;
        // Ownership passes from item to FLayerHolders, so the raw pointer stays good and a later
        // ExtractItem can find the holder again.
        item.release();
        FLayerHolders.emplace_back(layer);
        t.RegisterLayer(back);
        t.InvalidateStreams();
        t.Change();
        return nullptr;
    }
    auto* holder = dynamic_cast<TTerrainInHistory*>(item.get());
    if (!holder || !holder->Held)
        return item;
    // Held is tested above because a holder without it has nothing to insert. The index is clamped
    // as for a layer, to the end at most.
    const auto at = Terrains.begin() + std::clamp<int32_t>(holder->Index, 0, Count());
    holder->Held->Owner = this;
    TTerrain* t = Terrains.insert(at, std::move(holder->Held))->get();
    holder->Terrain = t;
    if (holder->WasCurrent || !CurrentTerrain)
        CurrentTerrain = t;
    item.release();
    FHolders.emplace_back(holder);
    // Gives the project back what UnregisterTerrain returned when this terrain was taken out.
    if (TProject* p = Project())
        p->RegisterTerrain(*t, std::move(holder->LeftWith));
    // Without a project LeftWith was not moved from, so it is dropped here; the next extraction
    // sets it afresh if there is a project.
    holder->LeftWith.reset();
    return nullptr;
}

// Moves a terrain or layer into its holder and returns the holder to the caller. Null means that
// nothing was taken: the holder is not one of this set's, or its terrain or layer is no longer
// there. All these checks come before the first change, so a refusal leaves the set untouched.
std::unique_ptr<TCloneable> TTerrainSet::ExtractItem(TCloneable* item)
{
    if (auto* layer = dynamic_cast<TTerrainLayerInHistory*>(item)) {
        const auto held = std::find_if(FLayerHolders.begin(), FLayerHolders.end(),
                                       [&](const auto& h) { return h.get() == layer; });
        if (held == FLayerHolders.end() || !layer->Terrain || !Member(*layer->Terrain))
            return nullptr;
        TTerrain& t = *layer->Terrain;
        const int32_t i = t.LayerIndex(layer->Layer);
        if (i < 0)
            return nullptr;
        // The holder is moved out before its slot is erased, since erasing invalidates held; from
        // here on only taken is used.
        std::unique_ptr<TTerrainLayerInHistory> taken = std::move(*held);
        FLayerHolders.erase(held);
        // Index and WasCurrent are read while the layer is still in place; after the erase neither
        // could be found.
        taken->Index = i;
        taken->WasCurrent = t.CurrentLayer == taken->Layer;
        t.UnregisterLayer(taken->Layer);
        taken->Held = std::move(t.Layers[static_cast<size_t>(i)]);
        t.Layers.erase(t.Layers.begin() + i);
        if (taken->WasCurrent) {
            // The layer kept for this is taken only while the terrain has it.
            const bool kept = t.LayerIndex(taken->CurrentWhileOut) >= 0;
            t.CurrentLayer = kept ? taken->CurrentWhileOut : t.Layers.empty() ? nullptr : t.Layers.front().get();
        }
        // No point keeps a layer that is out (an edit outside the history
        // may have put one there): it joins the current layer.
        for (TTerrainPoint& p : t.PointList)
            if (p.FLayer == taken->Layer)
                p.DoSetLayer(t.CurrentLayer);
        t.InvalidateStreams();
        t.Change();
        return taken;
    }
    // Not a layer holder, so it is sought among the terrain holders by address.
    const auto held = std::find_if(FHolders.begin(), FHolders.end(), [&](const auto& c) { return c.get() == item; });
    if (held == FHolders.end() || !(*held)->Terrain)
        return nullptr;
    const auto it = std::find_if(Terrains.begin(), Terrains.end(), [&](const auto& t) { return t.get() == (*held)->Terrain; });
    if (it == Terrains.end())
        return nullptr;
    std::unique_ptr<TTerrainInHistory> taken = std::move(*held);
    FHolders.erase(held);
    // With terrains T0, T1 and T2 and T1 current, taking T1 out notes Index 1 and WasCurrent true,
    // and T0 becomes current. AddItem then inserts T1 before T2 and makes it current again.
    taken->Index = static_cast<int32_t>(it - Terrains.begin());
    taken->WasCurrent = CurrentTerrain == taken->Terrain;
    taken->Held = std::move(*it);
    Terrains.erase(it);
    TTerrain::NoteTakenOut();
    if (CurrentTerrain == taken->Terrain)
        CurrentTerrain = Terrains.empty() ? nullptr : Terrains.front().get();
    // What the project hands over on unregistering travels with the holder, so that AddItem can
    // return it.
    if (TProject* p = Project())
        taken->LeftWith = p->UnregisterTerrain(*taken->Held);
    return taken;
}

std::string TTerrainSet::GetTerrainName(int32_t Index) const { return GetTerrain(Index)->Name; }

void TTerrainSet::SetTerrainName(int32_t Index, const std::string& Value) { GetTerrain(Index)->Name = Value; }

void TTerrainSet::InvalidateStreams()
{
    for (auto& t : Terrains)
        t->InvalidateStreams();
    // Raised once per call, however many terrains there are.
    Volume->Iteration++;
}

// Clears the volume when the terrain is one of its grounds. A volume without a valid signature is
// left alone.
void TTerrainSet::TerrainReplaced(const TTerrain& Terrain)
{
    if (!Volume || !Volume->Signature.Valid)
        return;
    const auto it = std::find_if(Terrains.begin(), Terrains.end(), [&](const auto& t) { return t.get() == &Terrain; });
    if (it == Terrains.end())
        return;
    const int32_t i = static_cast<int32_t>(it - Terrains.begin());
    // The ground indices are positions in Terrains, not ids. The second counts only when
    // Signature.Ground is set: with indices 0 and 2, the terrain at 2 clears the volume only then,
    // the one at 0 in either case.
    if (i == Volume->GroundIndex1 || (Volume->Signature.Ground && i == Volume->GroundIndex2))
        Volume->Clear();
}

void TTerrainSet::ClearFlags()
{
    for (auto& t : Terrains)
        t->ClearFlags();
}

// The terrain's main record, extension and raster share one part number, its position in the list,
// so the three loops must run over the same order.
void TTerrainSet::Save(TKesFile& AF)
{
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i) {
        TRecordStream s = TRecordStream::CreateNewMulti(AF, TerrainBlockName, i);
        Terrains[static_cast<size_t>(i)]->SaveToStream(s);
        s.Close();
    }
    for (int32_t i = 0; i < n; ++i) {
        TRecordStream s = TRecordStream::CreateNewMulti(AF, TerrainExtensionBlockName, i);
        Terrains[static_cast<size_t>(i)]->SaveToStreamEx(s);
        s.Close();
    }
    {
        TRecordStream s = TRecordStream::CreateNew(AF, CurrentTerrainBlockName);
        TTerrainRecordOut out;
        // The id is written, not the position. With no current terrain it is the first one's id,
        // and 0 for an empty set.
        out.Int32(CurrentTerrain ? CurrentTerrain->Id : (Terrains.empty() ? 0 : Terrains.front()->Id));
        out.WriteRecord(s);
        s.Close();
    }
    for (int32_t i = 0; i < n; ++i) {
        TRecordStream s = TRecordStream::CreateNewMulti(AF, TerrainRasterBlockName, i);
        Terrains[static_cast<size_t>(i)]->DEM2.SaveToStreamEx(s);
        s.Close();
    }
    Volume->Save(AF);
}

// Expects an empty set: terrains are appended, while the extension and raster loops count from the
// front of the list.
void TTerrainSet::Load(TKesFile& AF)
{
    const int32_t parts = AF.FileCount(TerrainBlockName);
    if (parts == 0) {
        // A set saved without a terrain (a new project's, before its first
        // one) writes its current-terrain block alone and reads back
        // without one; a file without that block gets the terrain every
        // set had.
        if (TRecordStream s(AF, CurrentTerrainBlockName); s.HasBlock()) {
            Volume->Load(AF);
            return;
        }
        CurrentTerrain = NewTerrain();
        return;
    }
    for (int32_t i = 0; i < parts; ++i) {
        TRecordStream s(AF, TerrainBlockName, i);
        if (!s.HasBlock())
            continue;
        auto terrain = std::make_unique<TTerrain>(this);
        Terrains.push_back(std::move(terrain));
        // A terrain whose record fails to read stays in the list and the file is marked corrupt.
        // The list is therefore empty below only if no part had a block.
        if (!Terrains.back()->ReadTerrainRecord(s))
            AF.SetCorrupt();
    }
    if (Terrains.empty()) {
        // Every part unreadable: the set still holds a terrain.
        AF.SetCorrupt();
        CurrentTerrain = NewTerrain();
        return;
    }
    // The first terrain is the fallback, kept when the block is absent, unreadable or names an
    // unknown id.
    CurrentTerrain = Terrains.front().get();
    {
        TRecordStream s(AF, CurrentTerrainBlockName);
        if (s.HasBlock()) {
            TTerrainRecordIn r(s, false);
            int32_t id = 0;
            if (r.Open() && r.Int32(id)) {
                bool found = false;
                for (auto& t : Terrains)
                    if (t->Id == id) {
                        CurrentTerrain = t.get();
                        found = true;
                        break;
                    }
                if (!found)
                    LogLine("Current terrain " + std::to_string(id) + " not found; the first terrain is current");
            }
        }
    }
    // Parts beyond the terrains are ignored.
    const int32_t n = Count();
    // The smaller count guards both sides: 3 terrains and 5 parts read 3, while 3 terrains and 2
    // parts leave the third terrain without extension data.
    const int32_t extensions = std::min(n, AF.FileCount(TerrainExtensionBlockName));
    for (int32_t i = 0; i < extensions; ++i) {
        TRecordStream s(AF, TerrainExtensionBlockName, i);
        if (s.HasBlock() && !Terrains[static_cast<size_t>(i)]->LoadFromStreamEx(s))
            AF.SetCorrupt();
    }
    Volume->Load(AF);
    const int32_t rasters = std::min(n, AF.FileCount(TerrainRasterBlockName));
    for (int32_t i = 0; i < rasters; ++i) {
        TRecordStream s(AF, TerrainRasterBlockName, i);
        if (s.HasBlock() && !Terrains[static_cast<size_t>(i)]->DEM2.LoadFromStreamEx(s))
            AF.SetCorrupt();
    }
    // Runs after the blocks are read, as it checks what they brought. The cell count is formed in
    // 64 bits: 70000 by 70000 is 4.9 billion, beyond a 32-bit integer.
    for (auto& t : Terrains) {
        // A raster whose heights never came is emptied, so that it is saved
        // consistent.
        if (static_cast<int64_t>(t->DEM2.Heights.size()) != static_cast<int64_t>(t->DEM2.XCount) * t->DEM2.YCount) {
            LogLine("Raster of terrain " + std::to_string(t->Id) + " without its heights emptied");
            t->DEM2.Empty();
        }
        t->FixLayers();
    }
}

void TTerrainSet::FixIntegrity()
{
    // Without the program's line-type table (no graphics started) nothing
    // can be checked.
    const int32_t types = LineTypeCount();
    if (types <= 0)
        return;
    // Valid types run from 1 to types - 1. With 5 types, 1 to 4 are kept, while 0 and 5 are set to
    // 1.
    for (auto& t : Terrains)
        for (TTerrainLine& l : t->POBList)
            if (l.FLType < 1 || l.FLType >= types)
                l.SetLType(*t, 1);
}

// Merges the extents the terrains already hold; it does not recompute theirs, so they must be up
// to date first. Terrains of X 100 to 250 and 40 to 180 give 40 to 250.
bool TTerrainSet::UpdateExtentsPosition()
{
    ValidExtentsPosition = false;
    // The first valid terrain replaces each of these starting values. If there is none they
    // remain, with minimum above maximum, so the bounds mean something only when the result is
    // true. The maxima start at -DBL_MAX because DBL_MIN is a small positive number and would hide
    // negative coordinates.
    MinimumX = MinimumY = MinimumZ = DBL_MAX;
    MaximumX = MaximumY = MaximumZ = -DBL_MAX;
    for (const auto& t : Terrains) {
        if (!t->ValidExtentsPosition)
            continue;
        ValidExtentsPosition = true;
        if (t->MinimumX < MinimumX)
            MinimumX = t->MinimumX;
        if (t->MinimumY < MinimumY)
            MinimumY = t->MinimumY;
        if (t->MinimumZ < MinimumZ)
            MinimumZ = t->MinimumZ;
        if (t->MaximumX > MaximumX)
            MaximumX = t->MaximumX;
        if (t->MaximumY > MaximumY)
            MaximumY = t->MaximumY;
        if (t->MaximumZ > MaximumZ)
            MaximumZ = t->MaximumZ;
    }
    return ValidExtentsPosition;
}

// Has its own validity flag, apart from that of the position: a terrain may count for one and be
// skipped for the other.
bool TTerrainSet::UpdateExtentsSlope()
{
    ValidExtentsSlope = false;
    MinimumSlope = DBL_MAX;
    MaximumSlope = -DBL_MAX;
    for (const auto& t : Terrains) {
        if (!t->ValidExtentsSlope)
            continue;
        ValidExtentsSlope = true;
        if (t->MinimumSlope < MinimumSlope)
            MinimumSlope = t->MinimumSlope;
        if (t->MaximumSlope > MaximumSlope)
            MaximumSlope = t->MaximumSlope;
    }
    return ValidExtentsSlope;
}

void TTerrainSet::UpdateExtents()
{
    UpdateExtentsPosition();
    UpdateExtentsSlope();
}

}  // namespace vialtro
