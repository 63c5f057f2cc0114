#pragma once
// TTerrainSet: the ordered list of a project's terrains, the current terrain
// and the extents of all terrains together. A terrain's position in Terrains
// is its index. Terrain ids are unique within the set.
#include "document/project_models.h"
#include "document/undo_client.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainLayer;
class TTerrainSet;
class TTerrainVolume;
class TUndo;

// A terrain an edit made or deleted, as one object of the history: while
// the terrain is in its set, the set keeps the empty holder; while the
// history keeps the terrain out of the set, the holder holds it, with its
// place in the set, whether it was the current terrain and what left the
// project with it (its 3D objects), and gives it back there.
class TTerrainInHistory : public TCloneable {
public:
    TTerrainInHistory(TTerrainSet* aOwner, TTerrain* aTerrain);
    ~TTerrainInHistory() override;
    bool Undoable() const override { return true; }
    // The terrain while it is in the set; nothing once the set freed it.
    TTerrain* Terrain;
    std::unique_ptr<TTerrain> Held;
    int32_t Index = -1;
    bool WasCurrent = false;
    std::unique_ptr<TCloneable> LeftWith;
};

// A terrain's layer an edit made or deleted, held the same way: while the
// layer is in its terrain the set keeps the empty holder; while the history
// keeps the layer out, the holder holds it with its place among the
// terrain's layers and whether it was the current one, and gives it back
// there. The points of a deleted layer are the terrain's elements, recorded
// beside it in the same step.
class TTerrainLayerInHistory : public TCloneable {
public:
    TTerrainLayerInHistory(TTerrainSet* aOwner, TTerrain* aTerrain, TTerrainLayer* aLayer);
    ~TTerrainLayerInHistory() override;
    bool Undoable() const override { return true; }
    // The terrain while the set holds it; nothing once the set freed it.
    TTerrain* Terrain;
    TTerrainLayer* const Layer;
    std::unique_ptr<TTerrainLayer> Held;
    int32_t Index = -1;
    bool WasCurrent = false;
    // The terrain's current layer while this one is out (when it was the
    // current one): the one current before it was made, or the one its
    // deletion made current.
    TTerrainLayer* CurrentWhileOut = nullptr;
};

// The block names, in the order Save writes them.
inline constexpr const char* TerrainBlockName = "Έδαφος (r2003.29.07)";
inline constexpr const char* TerrainExtensionBlockName = "Έδαφος [πρόσθετα] (r2010.11.08)";
inline constexpr const char* CurrentTerrainBlockName = "Έδαφος [πρόσθετα] (r2006.12.14)";
inline constexpr const char* TerrainRasterBlockName = "Έδαφος [DEM]";

class TTerrainSet : public TUndoClient, public TProjectModel {
public:
    explicit TTerrainSet(TCloneable* AOwner = nullptr);
    ~TTerrainSet() override;

    // The terrain's creation recorded in the history's open block (nothing
    // without one): its undo takes the terrain out of the set, its redo puts
    // it back where it was.
    void RecordCreated(TUndo& Undo, TTerrain& Terrain);
    // The terrain out of the set. With a block of the history open the
    // deletion is an act of it, which holds the terrain (and what left with
    // it) while it is done: its undo gives the terrain back where it was,
    // the current one again if it was. Without one it is freed as
    // RemoveTerrain does.
    void DeleteTerrain(TTerrain& Terrain);
    // The layer just made in Terrain (its current layer now, Previous the one
    // current before) recorded in the history's open block (nothing without
    // one): its undo takes the layer out and makes Previous current again,
    // its redo puts it back.
    void RecordLayerCreated(TUndo& Undo, TTerrain& Terrain, TTerrainLayer& Layer, TTerrainLayer* Previous);
    // The layer and its points out of the terrain; false for its only layer
    // or a layer not of it. With a block of the history open the points are
    // a change of the terrain's elements and the layer's deletion an act of
    // the block, which holds the layer while it is done; without one the
    // terrain deletes it (TTerrain::DeleteLayer).
    bool DeleteLayer(TTerrain& Terrain, TTerrainLayer& Layer);
    // A terrain or a layer of the history given back, or taken out again;
    // anything else is not taken.
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;

    std::unique_ptr<TTerrainVolume> Volume;
    std::vector<std::unique_ptr<TTerrain>> Terrains;
    TTerrain* CurrentTerrain = nullptr;
    bool ValidExtentsPosition = false;
    double MinimumX = 0, MinimumY = 0, MinimumZ = 0, MaximumX = 0, MaximumY = 0, MaximumZ = 0;
    bool ValidExtentsSlope = false;
    double MinimumSlope = 0, MaximumSlope = 0;

    int32_t Count() const { return static_cast<int32_t>(Terrains.size()); }
    // std::out_of_range outside the list.
    TTerrain* GetTerrain(int32_t Index) const { return Terrains.at(static_cast<size_t>(Index)).get(); }
    // "Terrain not found" when it is not a member.
    int32_t GetTerrainIndex(const TTerrain* Terrain) const;
    // The first terrain with the id; "Terrain not found" when none.
    TTerrain* GetTerrainById(int32_t Id) const;
    // A terrain owned by the set with one new layer as its current layer,
    // appended with InsertTerrain.
    TTerrain* NewTerrain();
    // Appends the terrain and registers it with the project.
    TTerrain* InsertTerrain(std::unique_ptr<TTerrain> Terrain);
    // Takes the terrain out of the list, unregisters it and frees it; the
    // current terrain becomes the first remaining one when it was this one.
    void RemoveTerrain(TTerrain* Terrain);
    std::string GetTerrainName(int32_t Index) const;
    void SetTerrainName(int32_t Index, const std::string& Value);
    // Every terrain's streams, and the volume's iteration advanced.
    void InvalidateStreams();
    // The terrain's contents were replaced (an import gave it up for a file's
    // terrain): a volume reckoned from it no longer holds and is emptied, so
    // that no view or print shows its prisms and legend.
    void TerrainReplaced(const TTerrain& Terrain);
    void ClearFlags();

    // ---- the blocks of the project file ----
    // Writes the terrain parts, the extension parts, the current terrain,
    // the raster parts and the volume, in this order.
    void Save(TKesFile& AF) override;
    // Reads the blocks. Without terrain blocks: no terrain and none current
    // when the current-terrain block is there (a set saved without one),
    // else one new terrain (a file older than that block). The
    // extension, raster and volume blocks are read whenever present; a
    // current id that no terrain has makes the first terrain current (and is
    // logged); parts beyond the terrains are ignored. Damage marks the
    // container corrupt and keeps what came whole.
    void Load(TKesFile& AF) override;
    // Line types outside the program's table become type 1.
    void FixIntegrity() override;
    // Over the terrains with valid extents; false, with the minima at the
    // largest double and the maxima at its negative, when none has them.
    bool UpdateExtentsPosition();
    bool UpdateExtentsSlope();
    void UpdateExtents();

private:
    // The holders of terrains in the set whose creation or deletion the
    // history holds.
    std::vector<std::unique_ptr<TTerrainInHistory>> FHolders;
    // The same for layers of the set's terrains.
    std::vector<std::unique_ptr<TTerrainLayerInHistory>> FLayerHolders;
    bool Member(const TTerrain& Terrain) const;
};

}  // namespace vialtro
