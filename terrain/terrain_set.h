#pragma once
// TTerrainSet: the ordered list of a project's terrains, the current terrain
// and the extents of all terrains together. A terrain's position in Terrains
// is its index. Terrain ids are unique within the set.
#include "document/cloneable.h"
#include "document/project_models.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainVolume;

// The block names, in the order Save writes them.
inline constexpr const char* TerrainBlockName = "Έδαφος (r2003.29.07)";
inline constexpr const char* TerrainExtensionBlockName = "Έδαφος [πρόσθετα] (r2010.11.08)";
inline constexpr const char* CurrentTerrainBlockName = "Έδαφος [πρόσθετα] (r2006.12.14)";
inline constexpr const char* TerrainRasterBlockName = "Έδαφος [DEM]";

class TTerrainSet : public TCloneable, public TProjectModel {
public:
    explicit TTerrainSet(TCloneable* AOwner = nullptr);
    ~TTerrainSet() override;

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
    void ClearFlags();

    // ---- the blocks of the project file ----
    // Writes the terrain parts, the extension parts, the current terrain,
    // the raster parts and the volume, in this order.
    void Save(TKesFile& AF) override;
    // Reads the blocks. Without terrain blocks: one new terrain. The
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
};

}  // namespace vialtro
