#pragma once
// How one plan view shows the terrain set: a master switch, the volume part
// (cut and fill classes and their display flags) and the terrain part (the
// shading shared by every terrain and one TTerrainViewSettings per terrain,
// in terrain order). Plain data; the dialogs that edit it and its record of
// the project file come with the terrain options.
#include "terrain/terrain_view_settings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TTerrain;

class TPolygonPattern;

struct TTerrainVolumeChunkSettings {
    bool Visible = true;
};

struct TTerrainVolumeClassSettings {
    bool Visible = true;
    uint32_t Color = 0;
    // The hatch of the class's areas (not owned); null prints them solid.
    TPolygonPattern* Pattern = nullptr;
    // Per chunk of the class, by position; a chunk without an entry shows.
    std::vector<TTerrainVolumeChunkSettings> Chunks;
    bool ChunkVisible(size_t Index) const { return Index >= Chunks.size() || Chunks[Index].Visible; }
};

struct TTerrainSetViewSettingsVolume {
    bool Visible = true, Prisms = true, PrismEdges = false, PrismLighting = true, Verbose = true, Centroids = true,
         Legend = true;
    // Cut: packed (0.2, 0.1, 0); fill: packed (0.6, 0.3, 0).
    TTerrainVolumeClassSettings Cuttings{true, 0x331A00, nullptr, {}}, Fillings{true, 0x994C00, nullptr, {}};
    void SetDefaults();
};

class TTerrainSetViewSettingsTerrain {
public:
    bool Visible = true;
    TTerrainSetShading Shading;
    std::vector<std::unique_ptr<TTerrainViewSettings>> Settings;

    void SetDefaults();
    int32_t Count() const { return static_cast<int32_t>(Settings.size()); }
    // The entry of the terrain, -1 when it has none.
    int32_t GetViewSettingsIndex(const TTerrain* Terrain) const;
    // "Terrain view settings not found" (std::out_of_range) when it has none.
    TTerrainViewSettings& GetViewSettings(const TTerrain* Terrain) const;
    TTerrainViewSettings& GetViewSettings(int32_t Index) const;
    // The entry, nothing when the terrain has none.
    TTerrainViewSettings* FindViewSettings(const TTerrain* Terrain) const;
    // A new entry with its defaults (points off for a raster terrain), one
    // layer entry per layer of the terrain; the existing one when there is.
    TTerrainViewSettings& InsertTerrain(const TTerrain* Terrain);
    void RemoveTerrain(const TTerrain* Terrain);
};

class TTerrainSetViewSettings {
public:
    bool Visible = true;
    TTerrainSetViewSettingsVolume Volume;
    TTerrainSetViewSettingsTerrain Terrain;
    void SetDefaults();
};

}  // namespace vialtro
