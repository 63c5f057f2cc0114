#include "plan/terrain_set_view_settings.h"

#include "graphics/polygon_pattern_library.h"
#include "terrain/terrain.h"
#include "terrain/terrain_volume.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vialtro {

// ---- volume classes ----

TTerrainVolumeClassSettings::TTerrainVolumeClassSettings(const TTerrainVolumeClass* AVolumeClass)
    : Pattern(std::make_unique<TPolygonPattern>())
{
    Bind(AVolumeClass);
}

TTerrainVolumeClassSettings::~TTerrainVolumeClassSettings() = default;

void TTerrainVolumeClassSettings::Bind(const TTerrainVolumeClass* AVolumeClass)
{
    VolumeClass = AVolumeClass;
    MatchChunks();
}

void TTerrainVolumeClassSettings::MatchChunks()
{
    const size_t n = VolumeClass ? VolumeClass->Chunks.size() : 0;
    if (Chunks.size() > n)
        Chunks.resize(n);
    for (size_t i = 0; i < Chunks.size(); ++i)
        Chunks[i]->Chunk = &VolumeClass->Chunks[i];
    while (Chunks.size() < n)
        InsertChunk(&VolumeClass->Chunks[Chunks.size()]);
}

void TTerrainVolumeClassSettings::SetDefaults()
{
    Visible = true;
    if (VolumeClass) {
        const bool cut = VolumeClass->Tag == vcCuttings;
        Color = cut ? PackedTerrainColor(0.2, 0.1, 0) : PackedTerrainColor(0.6, 0.3, 0);
        const TPolygonPattern* p =
            FindPolygonPattern(ProgramPatternLibrary, cut ? "ANGLED45-1" : "ANGLED45-2", SystemPolygonPatterns());
        if (!p)
            p = cut ? VolumeCuttingsPattern() : VolumeFillingsPattern();
        if (p)
            Pattern->CopyFrom(*p);
    }
    for (auto& c : Chunks)
        c->SetDefaults();
}

int32_t TTerrainVolumeClassSettings::GetChunkSettingsIndex(const TTerrainVolumeChunk* Chunk) const
{
    for (size_t i = 0; i < Chunks.size(); ++i)
        if (Chunks[i]->Chunk == Chunk)
            return static_cast<int32_t>(i);
    return -1;
}

TTerrainVolumeChunkSettings& TTerrainVolumeClassSettings::GetChunkSettings(const TTerrainVolumeChunk* Chunk) const
{
    const int32_t i = GetChunkSettingsIndex(Chunk);
    if (i < 0)
        throw std::out_of_range("Terrain volume chunk settings not found");
    return *Chunks[static_cast<size_t>(i)];
}

TTerrainVolumeChunkSettings& TTerrainVolumeClassSettings::GetChunkSettings(int32_t Index) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= Chunks.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return *Chunks[static_cast<size_t>(Index)];
}

TTerrainVolumeChunkSettings& TTerrainVolumeClassSettings::InsertChunk(const TTerrainVolumeChunk* Chunk)
{
    auto c = std::make_unique<TTerrainVolumeChunkSettings>();
    c->Chunk = Chunk;
    c->SetDefaults();
    Chunks.push_back(std::move(c));
    return *Chunks.back();
}

void TTerrainVolumeClassSettings::RemoveChunk(const TTerrainVolumeChunk* Chunk)
{
    const int32_t i = GetChunkSettingsIndex(Chunk);
    if (i < 0)
        throw std::out_of_range("List index out of bounds (-1)");
    Chunks.erase(Chunks.begin() + i);
}

// ---- volume part ----

TTerrainSetViewSettingsVolume::TTerrainSetViewSettingsVolume(const TTerrainVolume* AVolume)
{
    Bind(AVolume);
}

TTerrainSetViewSettingsVolume::~TTerrainSetViewSettingsVolume() = default;

void TTerrainSetViewSettingsVolume::Bind(const TTerrainVolume* AVolume)
{
    const bool fresh = Volume != AVolume;
    Volume = AVolume;
    Cuttings.Bind(AVolume ? &AVolume->Cuttings : nullptr);
    Fillings.Bind(AVolume ? &AVolume->Fillings : nullptr);
    if (fresh && AVolume) {
        Cuttings.SetDefaults();
        Fillings.SetDefaults();
    }
}

void TTerrainSetViewSettingsVolume::SetDefaults()
{
    Visible = Prisms = PrismLighting = Verbose = Centroids = Legend = true;
    PrismEdges = false;
    Cuttings.SetDefaults();
    Fillings.SetDefaults();
    if (!Cuttings.VolumeClass)
        Cuttings.Color = PackedTerrainColor(0.2, 0.1, 0);
    if (!Fillings.VolumeClass)
        Fillings.Color = PackedTerrainColor(0.6, 0.3, 0);
}

TTerrainVolumeClassSettings& TTerrainSetViewSettingsVolume::GetClassSettings(int32_t Index)
{
    if (Index == 0)
        return Cuttings;
    if (Index == 1)
        return Fillings;
    throw std::out_of_range("Terrain volume class settings not found");
}

TTerrainVolumeClassSettings& TTerrainSetViewSettingsVolume::GetClassSettings(const TTerrainVolumeClass* VolumeClass)
{
    if (Volume && VolumeClass == &Volume->Cuttings)
        return Cuttings;
    if (Volume && VolumeClass == &Volume->Fillings)
        return Fillings;
    throw std::out_of_range("Terrain volume class settings not found");
}

// ---- terrain part ----

void TTerrainSetViewSettingsTerrain::SetDefaults()
{
    Visible = true;
    Shading.SetDefaults();
    for (auto& s : Settings)
        s->SetDefaults();
}

int32_t TTerrainSetViewSettingsTerrain::GetViewSettingsIndex(const TTerrain* Terrain) const
{
    for (size_t i = 0; i < Settings.size(); ++i)
        if (Settings[i]->Terrain == Terrain)
            return static_cast<int32_t>(i);
    return -1;
}

TTerrainViewSettings* TTerrainSetViewSettingsTerrain::FindViewSettings(const TTerrain* Terrain) const
{
    const int32_t i = GetViewSettingsIndex(Terrain);
    return i < 0 ? nullptr : Settings[static_cast<size_t>(i)].get();
}

TTerrainViewSettings& TTerrainSetViewSettingsTerrain::GetViewSettings(const TTerrain* Terrain) const
{
    if (TTerrainViewSettings* s = FindViewSettings(Terrain))
        return *s;
    throw std::out_of_range("Terrain view settings not found");
}

TTerrainViewSettings& TTerrainSetViewSettingsTerrain::GetViewSettings(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Terrain view settings not found");
    return *Settings[static_cast<size_t>(Index)];
}

TTerrainViewSettings& TTerrainSetViewSettingsTerrain::InsertTerrain(const TTerrain* Terrain)
{
    if (TTerrainViewSettings* s = FindViewSettings(Terrain))
        return *s;
    auto s = std::make_unique<TTerrainViewSettings>();
    s->Terrain = Terrain;
    s->ForPrinting = ForPrinting;
    if (Terrain)
        for (const auto& layer : Terrain->Layers)
            s->InsertLayer(layer.get());
    s->SetDefaults();
    Settings.push_back(std::move(s));
    return *Settings.back();
}

void TTerrainSetViewSettingsTerrain::RemoveTerrain(const TTerrain* Terrain)
{
    std::erase_if(Settings, [Terrain](const auto& s) { return s->Terrain == Terrain; });
}

TTerrainSetViewSettings::TTerrainSetViewSettings(const TTerrainVolume* AVolume, bool ForPrinting) : Volume(AVolume)
{
    Terrain.ForPrinting = ForPrinting;
    SetDefaults();
}

void TTerrainSetViewSettings::SetDefaults()
{
    Visible = true;
    Volume.SetDefaults();
    Terrain.SetDefaults();
}

}  // namespace vialtro
