#include "plan/terrain_set_view_settings.h"

#include "terrain/terrain.h"

#include <algorithm>
#include <stdexcept>

namespace vialtro {

void TTerrainSetViewSettingsVolume::SetDefaults()
{
    Visible = Prisms = PrismLighting = Verbose = Centroids = Legend = true;
    PrismEdges = false;
    Cuttings = {true, 0x331A00, nullptr, {}};
    Fillings = {true, 0x994C00, nullptr, {}};
}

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

void TTerrainSetViewSettings::SetDefaults()
{
    Visible = true;
    Volume.SetDefaults();
    Terrain.SetDefaults();
}

}  // namespace vialtro
