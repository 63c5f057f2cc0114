/*
 * Keeps the settings of a plan view in step with the terrain set it shows. Binding a volume pairs
 * each class's chunk entries with the chunks by position, while terrain entries are found by
 * pointer. SetRenderer binds the set's volume and remakes the legends, after which
 * GetVisiblePanels lists the panels to draw. The entries hold plain pointers into the terrain set,
 * so they must be matched again when its chunks change. Bind before loading stored settings,
 * because a newly bound volume resets both classes.
 */
#include "plan/terrain_set_view_settings.h"

#include "plan/terrain_volume_legend.h"

#include "engine/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "terrain/color_scale_legend.h"
#include "terrain/terrain_set.h"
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

// Shrinks, re-points, then grows the entries, in that order so that the re-pointing loop stays
// within the class's chunks. With 3 entries and 5 chunks, entries 0 to 2 keep their flags and
// InsertChunk adds 3 and 4; with 2 chunks the last entry is dropped. No class counts as no chunks
// and clears the list.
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

// Without a bound class there is no telling cut from fill, so Color and Pattern stay as they are
// and the owner supplies a colour.
void TTerrainVolumeClassSettings::SetDefaults()
{
    Visible = true;
    if (VolumeClass) {
        const bool cut = VolumeClass->Tag == vcCuttings;
        Color = cut ? PackedTerrainColor(0.2, 0.1, 0) : PackedTerrainColor(0.6, 0.3, 0);
        const TPolygonPattern* p =
            FindPolygonPattern(ProgramPatternLibrary, cut ? "ANGLED45-1" : "ANGLED45-2", SystemPolygonPatterns());
        // The program's internal pattern stands in when the library has none; if that is null too,
        // Pattern keeps its content.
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

// Appends without looking for an existing entry. ChunkVisible and MatchChunks go by position, so
// chunks must be inserted in the order of the class's list.
TTerrainVolumeChunkSettings& TTerrainVolumeClassSettings::InsertChunk(const TTerrainVolumeChunk* Chunk)
{
    auto c = std::make_unique<TTerrainVolumeChunkSettings>();
    c->Chunk = Chunk;
    c->SetDefaults();
    Chunks.push_back(std::move(c));
    return *Chunks.back();
}

// Entries after the removed one move down a place. Of entries 0, 1 and 2, removing 1 turns 2 into
// 1, which agrees with the class only when its own list loses the same chunk.
void TTerrainVolumeClassSettings::RemoveChunk(const TTerrainVolumeChunk* Chunk)
{
    const int32_t i = GetChunkSettingsIndex(Chunk);
    if (i < 0)
        throw std::out_of_range("List index out of bounds (-1)");
    Chunks.erase(Chunks.begin() + i);
}

// ---- volume part ----

TTerrainSetViewSettingsVolume::TTerrainSetViewSettingsVolume(const TTerrainVolume* AVolume)
    : LegendPanel(std::make_unique<TTerrainVolumeLegend>(static_cast<TGrx*>(nullptr)))
{
    LegendPanel->VolumeSettings = this;
    // The class colours even before a volume is bound (a print job's or a
    // view's settings made without one printed the prisms black).
    SetDefaults();
    // Volume is still null here, so a volume passed in counts as new and both classes take their
    // defaults again, now with their hatches.
    Bind(AVolume);
}

namespace {

// Builds a new panel because the renderer is handed to its constructor, then copies the placement
// fields and sets the link to the owner. Assigning Slot destroys the old panel, so pointers
// obtained earlier from GetVisiblePanels must not be used afterwards.
template <class R>
void RemakeLegend(std::unique_ptr<TTerrainVolumeLegend>& Slot, R* Renderer, const TTerrainSetViewSettingsVolume* Owner)
{
    auto legend = std::make_unique<TTerrainVolumeLegend>(Renderer);
    legend->ReqAlign = Slot->ReqAlign;
    legend->Left = Slot->Left;
    legend->Top = Slot->Top;
    legend->Place = Slot->Place;
    legend->VolumeSettings = Owner;
    Slot = std::move(legend);
}

}  // namespace

void TTerrainSetViewSettingsVolume::SetRenderer(TGrx* View) { RemakeLegend(LegendPanel, View, this); }

void TTerrainSetViewSettingsVolume::SetRenderer(IPanelPrintJob* PrintJob) { RemakeLegend(LegendPanel, PrintJob, this); }

void TTerrainSetViewSettingsVolume::GetVisiblePanels(std::vector<TDrawablePanel*>& Panels) const
{
    if (Visible && Legend)
        Panels.push_back(LegendPanel.get());
}

TTerrainSetViewSettingsVolume::~TTerrainSetViewSettingsVolume() = default;

// Rebinding the same volume, as SetRenderer may do, only matches the chunk entries again and keeps
// edited colours and flags. Another volume puts both classes at their defaults, and null drops the
// chunk entries but leaves the colours.
void TTerrainSetViewSettingsVolume::Bind(const TTerrainVolume* AVolume)
{
    // Compared before Volume is overwritten, or no binding would look new.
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
    LegendPanel->RequestAlign(TDrawablePanelAlign::alBottomMiddle);
    Visible = Prisms = PrismLighting = Verbose = Centroids = Legend = true;
    PrismEdges = false;
    Cuttings.SetDefaults();
    Fillings.SetDefaults();
    // The class defaults skip the colour when nothing is bound, so the same two colours are set
    // here.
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
    // The defaults depend on the kind of terrain and on printing, so these fields and the layer
    // entries are in place before SetDefaults runs.
    s->ForPrinting = ForPrinting;
    if (Terrain)
        for (const auto& layer : Terrain->Layers)
            s->InsertLayer(layer.get());
    s->SetDefaults();
    Settings.push_back(std::move(s));
    return *Settings.back();
}

// A terrain without an entry is passed over silently, unlike RemoveChunk, which throws.
void TTerrainSetViewSettingsTerrain::RemoveTerrain(const TTerrain* Terrain)
{
    std::erase_if(Settings, [Terrain](const auto& s) { return s->Terrain == Terrain; });
}

TTerrainSetViewSettings::TTerrainSetViewSettings(const TTerrainVolume* AVolume, bool ForPrinting) : Volume(AVolume)
{
    // Must precede the first InsertTerrain, which copies the flag into the new entry.
    Terrain.ForPrinting = ForPrinting;
    SetDefaults();
}

// Collects what the shown terrains need into three flags, so two terrains coloured by elevation
// still add one panel. Shading is shared: with points coloured by elevation and triangles by
// aspect, a triangulated terrain with both shown asks for two legends, while a raster with the
// same settings asks for elevation only, from its points.
void TTerrainSetViewSettingsTerrain::GetVisiblePanels(std::vector<TDrawablePanel*>& Panels) const
{
    const TTerrainSetColorMapping& m = Shading.ColorMapping;
    if (!Visible || !m.Legend)
        return;
    using Source = TTerrainSetShadingColorSource;
    bool aspect = false, elevation = false, slope = false;
    for (const auto& vs : Settings) {
        const TTerrain* t = vs->Terrain;
        if (!vs->Visible || !t)
            continue;
        const bool faces = vs->Triangles && vs->TriangleFaces;
        const bool contours = vs->Contours && t->ContourCount() > 0 && Shading.Contours.Source == Source::csElevation;
        // Mode 0 is judged by its points and triangles; in the other modes the grid's column count
        // tells whether there is anything to colour.
        if (t->TerrainMode == 0) {
            const bool tri = faces && t->TriangleCount() > 0;
            aspect |= tri && Shading.Triangles.Source == Source::csAspect;
            elevation |= (vs->Points && t->PointCount() > 0 && Shading.Points.Source == Source::csElevation) ||
                         (tri && Shading.Triangles.Source == Source::csElevation) || contours;
            slope |= tri && Shading.Triangles.Source == Source::csSlope;
        } else {
            const bool cells = t->DEM2.XCount > 0;
            elevation |= (vs->Points && cells && Shading.Points.Source == Source::csElevation) ||
                         (faces && cells && Shading.Triangles.Source == Source::csElevation) || contours;
            slope |= faces && cells && Shading.Triangles.Source == Source::csSlope;
        }
    }
    // A mapping without intervals has nothing to show.
    auto shows = [](const TTerrainSetColorMappingCommon& c) { return c.ColorScale && c.ColorScale->GetCount() > 0; };
    aspect &= shows(m.Aspect);
    elevation &= shows(m.Elevation);
    slope &= shows(m.Slope);
    if (aspect) {
        // The aspect legend shows the aspect mapping's own scale.
        TColorScaleLegend& l = *m.Aspect.Legend;
        // Set on each call so that the legend follows a scale or flag replaced since the last one.
        l.ColorScale = m.Aspect.ColorScale.get();
        l.Continuous = m.Aspect.Continuous;
        Panels.push_back(&l);
    }
    if (elevation)
        Panels.push_back(m.Elevation.Legend.get());
    if (slope)
        Panels.push_back(m.Slope.Legend.get());
}

void TTerrainSetViewSettings::SetRenderer(TGrx* View, const TTerrainSet* ATerrainSet)
{
    TerrainSet = ATerrainSet;
    Volume.Bind(ATerrainSet ? ATerrainSet->Volume.get() : nullptr);
    Volume.SetRenderer(View);
    Terrain.Shading.SetRenderer(View);
    Terrain.Shading.SetTerrainSet(ATerrainSet);
}

void TTerrainSetViewSettings::SetRenderer(IPanelPrintJob* PrintJob, const TTerrainSet* ATerrainSet)
{
    TerrainSet = ATerrainSet;
    Volume.Bind(ATerrainSet ? ATerrainSet->Volume.get() : nullptr);
    Volume.SetRenderer(PrintJob);
    Terrain.Shading.SetRenderer(PrintJob);
    Terrain.Shading.SetTerrainSet(ATerrainSet);
}

void TTerrainSetViewSettings::GetVisiblePanels(std::vector<TDrawablePanel*>& Panels) const
{
    if (!Visible)
        return;
    if (Volume.Volume && Volume.Volume->Signature.Valid)
        Volume.GetVisiblePanels(Panels);
    Terrain.GetVisiblePanels(Panels);
}

// Resets values in place: the bound volume, TerrainSet and the list of terrain entries remain.
void TTerrainSetViewSettings::SetDefaults()
{
    Visible = true;
    Volume.SetDefaults();
    Terrain.SetDefaults();
}

}  // namespace vialtro
