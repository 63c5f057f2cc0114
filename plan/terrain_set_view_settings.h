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

class TPolygonPattern;
class TTerrain;
class TTerrainVolume;
class TTerrainVolumeClass;
struct TTerrainVolumeChunk;

struct TTerrainVolumeChunkSettings {
    const TTerrainVolumeChunk* Chunk = nullptr;
    bool Visible = true;
    void SetDefaults() { Visible = true; }
};

// How one class of the volume (cuttings or fillings) is shown: colour,
// hatch and one entry per chunk of the class, in its chunk order.
class TTerrainVolumeClassSettings {
public:
    explicit TTerrainVolumeClassSettings(const TTerrainVolumeClass* AVolumeClass = nullptr);
    ~TTerrainVolumeClassSettings();
    TTerrainVolumeClassSettings(const TTerrainVolumeClassSettings&) = delete;
    TTerrainVolumeClassSettings& operator=(const TTerrainVolumeClassSettings&) = delete;

    const TTerrainVolumeClass* VolumeClass = nullptr;
    bool Visible = true;
    uint32_t Color = 0;
    std::unique_ptr<TPolygonPattern> Pattern;
    std::vector<std::unique_ptr<TTerrainVolumeChunkSettings>> Chunks;

    // Visible; for a bound class its colour and hatch (the cuttings
    // "ANGLED45-1", the fillings "ANGLED45-2" of the program's pattern
    // library, else the program's internal volume pattern); every chunk entry.
    void SetDefaults();
    // The class bound anew and the chunk entries made to follow its chunks
    // by position (new ones at their defaults, the others kept).
    void Bind(const TTerrainVolumeClass* AVolumeClass);
    void MatchChunks();
    int32_t GetChunkSettingsIndex(const TTerrainVolumeChunk* Chunk) const;
    // std::out_of_range: "Terrain volume chunk settings not found", or an
    // index out of range.
    TTerrainVolumeChunkSettings& GetChunkSettings(const TTerrainVolumeChunk* Chunk) const;
    TTerrainVolumeChunkSettings& GetChunkSettings(int32_t Index) const;
    TTerrainVolumeChunkSettings& InsertChunk(const TTerrainVolumeChunk* Chunk);
    // std::out_of_range when the chunk has no entry.
    void RemoveChunk(const TTerrainVolumeChunk* Chunk);
    // Whether the chunk at Index of the class shows; a chunk without an
    // entry shows.
    bool ChunkVisible(size_t Index) const { return Index >= Chunks.size() || !Chunks[Index] || Chunks[Index]->Visible; }
};

class IPanelPrintJob;
class TDrawablePanel;
class TGrx;
class TTerrainSet;
class TTerrainVolumeLegend;

struct TTerrainSetViewSettingsVolume {
    explicit TTerrainSetViewSettingsVolume(const TTerrainVolume* AVolume = nullptr);
    ~TTerrainSetViewSettingsVolume();

    const TTerrainVolume* Volume = nullptr;
    bool Visible = true, Prisms = true, PrismEdges = false, PrismLighting = true, Verbose = true, Centroids = true,
         Legend = true;
    // Cut: packed (0.2, 0.1, 0); fill: packed (0.6, 0.3, 0).
    TTerrainVolumeClassSettings Cuttings, Fillings;
    std::unique_ptr<TTerrainVolumeLegend> LegendPanel;

    void SetDefaults();
    // The volume bound anew (its classes to Cuttings and Fillings).
    void Bind(const TTerrainVolume* AVolume);
    // The legend made anew for a view or a print job (its place kept).
    void SetRenderer(TGrx* View);
    void SetRenderer(IPanelPrintJob* PrintJob);
    // The legend when shown and Legend holds.
    void GetVisiblePanels(std::vector<TDrawablePanel*>& Panels) const;
    // 0 the cuttings, 1 the fillings; std::out_of_range "Terrain volume
    // class settings not found" otherwise.
    TTerrainVolumeClassSettings& GetClassSettings(int32_t Index);
    TTerrainVolumeClassSettings& GetClassSettings(const TTerrainVolumeClass* VolumeClass);
};

class TTerrainSetViewSettingsTerrain {
public:
    // The settings of a print job: their terrains space contour labels closer.
    bool ForPrinting = false;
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
    // The colour legends the visible terrains ask for, each once: aspect,
    // elevation, slope (a raster never asks for aspect); none unless the
    // part and the mapping's legends are shown.
    void GetVisiblePanels(std::vector<TDrawablePanel*>& Panels) const;
};

class TTerrainSetViewSettings {
public:
    // Bound to the volume (or none), with every default; the owner adds the
    // terrain entries.
    explicit TTerrainSetViewSettings(const TTerrainVolume* AVolume = nullptr, bool ForPrinting = false);
    // The project's terrain set, whose terrains the entries follow; set
    // with the renderer.
    const TTerrainSet* TerrainSet = nullptr;
    // The legends made for a view or a print job of the terrain set, the
    // volume bound to the set's.
    void SetRenderer(TGrx* View, const TTerrainSet* ATerrainSet);
    void SetRenderer(IPanelPrintJob* PrintJob, const TTerrainSet* ATerrainSet);
    // The volume legend (after a valid calculation), then the terrain part's.
    void GetVisiblePanels(std::vector<TDrawablePanel*>& Panels) const;
    bool Visible = true;
    TTerrainSetViewSettingsVolume Volume;
    TTerrainSetViewSettingsTerrain Terrain;
    void SetDefaults();
};

}  // namespace vialtro
