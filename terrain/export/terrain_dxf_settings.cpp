/*
 * Keeps the DXF export choices for a set of terrains and declares the DXF layers those choices
 * call for. The set owns one entry per terrain, and each of these owns one entry per terrain
 * layer; entries are found by comparing the address of the terrain or layer. ExportLayers walks
 * this tree, and whatever it declares ends up in Declare. The switches nest: one turned off for
 * the set or for a terrain silences everything below it.
 */
#include "terrain/export/terrain_dxf_settings.h"

#include "core/container_error.h"
#include "core/error.h"
#include "graphics/drivers/aci_colors.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/dxf/dxf.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vialtro {

namespace {

// Does nothing when the output has no DXF object. The stored RGB value is converted because a DXF
// layer carries a colour index.
void Declare(TDxfOutput& DxfOutput, std::string_view Name, std::string_view LineType, uint32_t Color)
{
    if (DxfOutput.DXF)
        DxfOutput.DXF->AddLayer(Name, LineType, RgbToAciColor(Color));
}

// Searches from the front and returns the first match, or -1. Each element is dereferenced, so the
// list must never hold a null pointer while this runs.
template <class T>
int32_t IndexOf(const std::vector<std::unique_ptr<T>>& List, const auto& Pred)
{
    const auto it = std::find_if(List.begin(), List.end(), [&](const auto& e) { return Pred(*e); });
    return it == List.end() ? -1 : static_cast<int32_t>(it - List.begin());
}

// Turns a failed lookup into an exception: with three entries 0 to 2 are accepted, while -1 and 3
// throw. The list is const but its entries are not, which lets the const getters return settings
// the caller can change.
template <class T>
T& At(const std::vector<std::unique_ptr<T>>& List, int32_t Index)
{
    if (Index < 0 || Index >= static_cast<int32_t>(List.size()))
        throw EListIndexError("List index out of bounds (" + std::to_string(Index) + ")");
    return *List[static_cast<size_t>(Index)];
}

}  // namespace

void TTerrainDxfExportSettingsGeneric::SetValues(bool AOutput, std::string ALayer, uint32_t AColor)
{
    Output = AOutput;
    Layer = std::move(ALayer);
    Color = AColor;
}

void TTerrainDxfExportSettingsGeneric::AddLayer(TDxfOutput& DxfOutput) const
{
    if (Output)
        Declare(DxfOutput, Layer, "CONTINUOUS", Color);
}

void TTerrainDxfExportSettingsLine::SetValues(bool AOutput, std::string ALayer, uint32_t AColor, int32_t ALineWidth,
                                              std::string ALineType)
{
    Output = AOutput;
    Layer = std::move(ALayer);
    Color = AColor;
    LineWidth = ALineWidth;
    LineType = std::move(ALineType);
}

// Passes the item's own line type; the generic and text items have none and use CONTINUOUS.
void TTerrainDxfExportSettingsLine::AddLayer(TDxfOutput& DxfOutput) const
{
    if (Output)
        Declare(DxfOutput, Layer, LineType, Color);
}

void TTerrainDxfExportSettingsText::SetValues(bool AOutput, std::string ALayer, uint32_t AColor, std::string AFontName,
                                              vcTFontStyles AFontStyle, double ATextSize, int32_t ADecimalPlaces)
{
    Output = AOutput;
    Layer = std::move(ALayer);
    Color = AColor;
    FontName = std::move(AFontName);
    FontStyle = AFontStyle;
    TextSize = ATextSize;
    DecimalPlaces = ADecimalPlaces;
}

void TTerrainDxfExportSettingsText::AddLayer(TDxfOutput& DxfOutput) const
{
    if (Output)
        Declare(DxfOutput, Layer, "CONTINUOUS", Color);
}

// Replaces %L with the layer name and %T with the terrain name, in either case. With layer Ground
// and terrain Site, "%T-%l" gives "Site-Ground". Inserted names are not scanned again, so a %
// inside a name stays as it is.
std::string ExpandTerrainLayerName(std::string_view Template, std::string_view LayerName, std::string_view TerrainName)
{
    std::string out;
    out.reserve(Template.size());
    for (size_t i = 0; i < Template.size(); ++i) {
        const char c = Template[i];
        // A % at the very end has no letter after it and is copied as it stands; this test also
        // keeps the read of the next character inside the text.
        if (c != '%' || i + 1 == Template.size()) {
            out += c;
            continue;
        }
        const char next = Template[++i];
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // above 127 can have.
        switch (std::toupper(static_cast<unsigned char>(next))) {
        case 'L':
            out += LayerName;
            break;
        case 'T':
            out += TerrainName;
            break;
        // The % is dropped and the character kept, so "%%" gives a single %.
        default:
            out += next;
        }
    }
    return out;
}

void TTerrainLayerDxfExportSettings::SetDefaults()
{
    Output = true;
    Color = 0xFFFFFF;
}

// Unlike the other AddLayer methods this one does not look at Output; ExportLayers tests it before
// it builds the names.
void TTerrainLayerDxfExportSettings::AddLayer(TDxfOutput& DxfOutput, std::string_view LayerName) const
{
    Declare(DxfOutput, LayerName, "CONTINUOUS", Color);
}

// Creates an entry for each layer the terrain has now; a null terrain gets none. Layers added
// later need InsertLayer or FollowLayers.
TTerrainDxfExportSettings::TTerrainDxfExportSettings(TTerrain* ATerrain) : Terrain(ATerrain)
{
    if (Terrain)
        for (const auto& l : Terrain->Layers)
            InsertLayer(l.get());
}

int32_t TTerrainDxfExportSettings::GetLayerSettingsIndex(const TTerrainLayer* ALayer) const
{
    return IndexOf(Layers, [&](const TTerrainLayerDxfExportSettings& e) { return e.Layer == ALayer; });
}

TTerrainLayerDxfExportSettings& TTerrainDxfExportSettings::GetLayerSettings(int32_t Index) const
{
    return At(Layers, Index);
}

// Throws when the layer has no entry, so callers that are unsure should ask GetLayerSettingsIndex
// first.
TTerrainLayerDxfExportSettings& TTerrainDxfExportSettings::GetLayerSettings(const TTerrainLayer* ALayer) const
{
    const int32_t i = GetLayerSettingsIndex(ALayer);
    if (i < 0)
        throw EVialtroError("Terrain layer DXF export settings not found");
    return *Layers[static_cast<size_t>(i)];
}

// Appends without looking for an existing entry, and a search would find only the first of two.
// The returned reference stays valid while the list grows, because each entry is allocated on its
// own.
TTerrainLayerDxfExportSettings& TTerrainDxfExportSettings::InsertLayer(TTerrainLayer* ALayer)
{
    auto entry = std::make_unique<TTerrainLayerDxfExportSettings>(ALayer);
    entry->SetDefaults();
    Layers.push_back(std::move(entry));
    return *Layers.back();
}

void TTerrainDxfExportSettings::RemoveLayer(const TTerrainLayer* ALayer)
{
    const int32_t i = GetLayerSettingsIndex(ALayer);
    At(Layers, i);  // a layer without an entry: the list's index error
    Layers.erase(Layers.begin() + i);
}

// Rebuilds the list in the terrain's layer order and keeps the settings of layers that already had
// an entry. With layers A, B, C and entries C, X, A the result is A and C as they were, B with
// defaults between them, and X dropped.
void TTerrainDxfExportSettings::FollowLayers()
{
    if (!Terrain)
        return;
    std::vector<std::unique_ptr<TTerrainLayerDxfExportSettings>> ordered;
    ordered.reserve(Terrain->Layers.size());
    for (const auto& l : Terrain->Layers) {
        const int32_t i = GetLayerSettingsIndex(l.get());
        if (i >= 0) {
            ordered.push_back(std::move(Layers[static_cast<size_t>(i)]));
            // The move leaves a null pointer behind, which the next search would dereference, so
            // the slot is removed at once.
            Layers.erase(Layers.begin() + i);
            continue;
        }
        ordered.push_back(std::make_unique<TTerrainLayerDxfExportSettings>(l.get()));
        ordered.back()->SetDefaults();
    }
    // Entries still in the old list belong to layers the terrain no longer has; they are destroyed
    // here.
    Layers = std::move(ordered);
}

// The default names contain no %L or %T, so all terrains and layers share the same DXF layer names
// until a template is changed. Layer entries are reset but neither added nor removed.
void TTerrainDxfExportSettings::SetDefaults()
{
    constexpr uint32_t white = 0xFFFFFF;
    Output = true;
    Points.SetValues(true, "POINTS", white);
    PointNames.SetValues(true, "POINT_NAMES", white, "Arial", 0, 0.1, -1);
    PointElevations.SetValues(true, "POINT_ELEVATIONS", white, "Arial", 0, 0.1, 3);
    PointDecorations.SetValues(true, "POINT_DECORATIONS", white, 1, "CONTINUOUS");
    Breaklines.SetValues(true, "BREAKLINES", white, 1, "CONTINUOUS");
    Boundaries.SetValues(true, "BOUNDARIES", white, 1, "CONTINUOUS");
    Triangles.SetValues(true, "TRIANGLES", white);
    ContoursMajor.SetValues(true, "CONTOURS_MAJOR", white, 1, "CONTINUOUS");
    ContoursMajorElevations.SetValues(true, "CONTOURS_MAJOR_ELEVATIONS", white, "Arial", 0, 0.15, 1);
    ContoursMinor.SetValues(true, "CONTOURS_MINOR", white, 1, "CONTINUOUS");
    ContoursMinorElevations.SetValues(true, "CONTOURS_MINOR_ELEVATIONS", white, "Arial", 0, 0.1, 1);
    ContourSplines = true;
    ContourSplineFactor = 0.5;
    HeightTextDistance = 8.0;
    for (auto& l : Layers)
        l->SetDefaults();
}

TTerrainSetDxfExportSettings::TTerrainSetDxfExportSettings(void* AOwner) : Owner(AOwner) { SetDefaults(); }

int32_t TTerrainSetDxfExportSettings::GetSettingsIndex(const TTerrain* ATerrain) const
{
    return IndexOf(Terrains, [&](const TTerrainDxfExportSettings& e) { return e.Terrain == ATerrain; });
}

TTerrainDxfExportSettings& TTerrainSetDxfExportSettings::GetSettings(int32_t Index) const
{
    return At(Terrains, Index);
}

TTerrainDxfExportSettings& TTerrainSetDxfExportSettings::GetSettings(const TTerrain* ATerrain) const
{
    const int32_t i = GetSettingsIndex(ATerrain);
    if (i < 0)
        throw EVialtroError("Terrain DXF export settings not found");
    return *Terrains[static_cast<size_t>(i)];
}

// The constructor fills in the layer entries, and SetDefaults then sets the terrain's own items.
TTerrainDxfExportSettings& TTerrainSetDxfExportSettings::InsertTerrain(TTerrain* ATerrain)
{
    auto entry = std::make_unique<TTerrainDxfExportSettings>(ATerrain);
    entry->SetDefaults();
    Terrains.push_back(std::move(entry));
    return *Terrains.back();
}

void TTerrainSetDxfExportSettings::RemoveTerrain(const TTerrain* ATerrain)
{
    const int32_t i = GetSettingsIndex(ATerrain);
    // Throws for -1, so the erase below is never reached with a position before the list.
    At(Terrains, i);
    Terrains.erase(Terrains.begin() + i);
}

void TTerrainSetDxfExportSettings::SetDefaults()
{
    Output = true;
    VolumeOutput = false;
    TerrainOutput = true;
    for (auto& t : Terrains)
        t->SetDefaults();
}

// Declares layers only for content the terrain has, so one without triangles adds no triangle
// layer.
void TTerrainSetDxfExportSettings::ExportLayers(TDxfOutput& DxfOutput) const
{
    if (!Output)
        return;
    for (const auto& entry : Terrains) {
        const TTerrainDxfExportSettings& s = *entry;
        if (!s.Output || !s.Terrain)
            continue;
        const TTerrain& t = *s.Terrain;
        if (t.PointCount() > 0)
            for (const auto& l : s.Layers) {
                if (!l->Output)
                    continue;
                // An entry without a layer gives an empty name, and %L then expands to nothing.
                const std::string layerName = l->Layer ? l->Layer->Name : std::string();
                // The three items supply only the name templates here; the colour and the switch
                // come from the layer's entry. With the templates changed to "%L_P", "%L_N" and
                // "%L_E", layer Ground declares Ground_P, Ground_N and Ground_E.
                for (const std::string* templ : {&s.Points.Layer, &s.PointNames.Layer, &s.PointElevations.Layer})
                    l->AddLayer(DxfOutput, ExpandTerrainLayerName(*templ, layerName, t.Name));
            }
        if (t.POBCount() > 0) {
            s.Breaklines.AddLayer(DxfOutput);
            s.Boundaries.AddLayer(DxfOutput);
        }
        if (t.TriangleCount() > 0)
            s.Triangles.AddLayer(DxfOutput);
        if (!t.ContourList.empty()) {
            s.ContoursMajor.AddLayer(DxfOutput);
            s.ContoursMajorElevations.AddLayer(DxfOutput);
            s.ContoursMinor.AddLayer(DxfOutput);
            s.ContoursMinorElevations.AddLayer(DxfOutput);
        }
    }
}

}  // namespace vialtro
