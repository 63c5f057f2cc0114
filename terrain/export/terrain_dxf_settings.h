#pragma once
// How each terrain of a project goes into a DXF file: per element kind
// whether it is written, its layer, colour ($00RRGGBB), line type or font,
// text height (centimetres on paper) and decimals; per terrain layer whether
// its points are written and the colour of their layers; per project
// whether terrains and the volume take part. The four point layer names may
// hold placeholders: %L the terrain layer's name, %T the terrain's name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TDxfOutput;
class TTerrain;
class TTerrainLayer;

enum vcTFontStyle : uint8_t { vcfsBold = 1, vcfsItalics = 2 };
// A set of vcTFontStyle bits.
using vcTFontStyles = uint8_t;

struct TTerrainDxfExportSettingsGeneric {
    bool Output = true;
    std::string Layer;
    uint32_t Color = 0xFFFFFF;
    void SetValues(bool AOutput, std::string ALayer, uint32_t AColor);
    // Declares the layer (line type "CONTINUOUS") when Output is on; a layer
    // of that name already there keeps its colour and line type.
    void AddLayer(TDxfOutput& DxfOutput) const;
};

struct TTerrainDxfExportSettingsLine {
    bool Output = true;
    std::string Layer;
    uint32_t Color = 0xFFFFFF;
    int32_t LineWidth = 1;
    std::string LineType = "CONTINUOUS";
    void SetValues(bool AOutput, std::string ALayer, uint32_t AColor, int32_t ALineWidth, std::string ALineType);
    // Declares the layer with LineType when Output is on.
    void AddLayer(TDxfOutput& DxfOutput) const;
};

struct TTerrainDxfExportSettingsText {
    bool Output = true;
    std::string Layer;
    uint32_t Color = 0xFFFFFF;
    std::string FontName = "Arial";
    vcTFontStyles FontStyle = 0;
    double TextSize = 0.1;
    int32_t DecimalPlaces = 1;
    void SetValues(bool AOutput, std::string ALayer, uint32_t AColor, std::string AFontName, vcTFontStyles AFontStyle,
                   double ATextSize, int32_t ADecimalPlaces);
    // Declares the layer (line type "CONTINUOUS") when Output is on.
    void AddLayer(TDxfOutput& DxfOutput) const;
};

// The layer-name template expanded: %L / %l the terrain layer's name, %T /
// %t the terrain's name, % and any other character that character alone, a
// % at the end kept.
std::string ExpandTerrainLayerName(std::string_view Template, std::string_view LayerName,
                                   std::string_view TerrainName);

class TTerrainLayerDxfExportSettings {
public:
    explicit TTerrainLayerDxfExportSettings(TTerrainLayer* ALayer) : Layer(ALayer) {}
    void SetDefaults();
    // Declares LayerName with line type "CONTINUOUS" and the colour of this
    // entry, whatever Output says.
    void AddLayer(TDxfOutput& DxfOutput, std::string_view LayerName) const;

    TTerrainLayer* Layer;  // not owned
    bool Output = true;
    uint32_t Color = 0xFFFFFF;
};

class TTerrainDxfExportSettings {
public:
    // One default entry per layer of the terrain, in its order (none
    // without a terrain); the element kinds are set by SetDefaults only.
    explicit TTerrainDxfExportSettings(TTerrain* ATerrain);

    int32_t GetLayerSettingsIndex(const TTerrainLayer* ALayer) const;
    TTerrainLayerDxfExportSettings& GetLayerSettings(int32_t Index) const;
    // Raises "Terrain layer DXF export settings not found" without an entry.
    TTerrainLayerDxfExportSettings& GetLayerSettings(const TTerrainLayer* ALayer) const;
    TTerrainLayerDxfExportSettings& InsertLayer(TTerrainLayer* ALayer);
    // A list-index error, nothing removed, when the layer has no entry.
    void RemoveLayer(const TTerrainLayer* ALayer);
    // The entries made to follow the terrain's layers as they are now, in
    // their order: a layer added since gets the default entry, the entry
    // of a layer the terrain no longer has goes (the block pairs its
    // entries with the layers by position).
    void FollowLayers();
    void SetDefaults();

    TTerrain* Terrain;  // not owned
    bool Output = true;
    std::vector<std::unique_ptr<TTerrainLayerDxfExportSettings>> Layers;
    TTerrainDxfExportSettingsGeneric Points;
    TTerrainDxfExportSettingsText PointNames;
    TTerrainDxfExportSettingsText PointElevations;
    TTerrainDxfExportSettingsLine PointDecorations;
    TTerrainDxfExportSettingsLine Breaklines;
    TTerrainDxfExportSettingsLine Boundaries;
    TTerrainDxfExportSettingsGeneric Triangles;
    TTerrainDxfExportSettingsLine ContoursMajor;
    TTerrainDxfExportSettingsText ContoursMajorElevations;
    TTerrainDxfExportSettingsLine ContoursMinor;
    TTerrainDxfExportSettingsText ContoursMinorElevations;
    bool ContourSplines = true;
    double ContourSplineFactor = 0.5;
    double HeightTextDistance = 8.0;
};

class TTerrainSetDxfExportSettings {
public:
    explicit TTerrainSetDxfExportSettings(void* AOwner);

    int32_t GetSettingsIndex(const TTerrain* ATerrain) const;
    TTerrainDxfExportSettings& GetSettings(int32_t Index) const;
    // Raises "Terrain DXF export settings not found" without an entry.
    TTerrainDxfExportSettings& GetSettings(const TTerrain* ATerrain) const;
    // The terrain's entry with its layer entries and the defaults, appended.
    TTerrainDxfExportSettings& InsertTerrain(TTerrain* ATerrain);
    // A list-index error, nothing removed, when the terrain has no entry.
    void RemoveTerrain(const TTerrain* ATerrain);
    void SetDefaults();
    // Declares the DXF layers of every written terrain, before any entity.
    void ExportLayers(TDxfOutput& DxfOutput) const;

    void* Owner;  // the project, not owned
    bool Output = true;
    bool VolumeOutput = false;
    bool TerrainOutput = true;
    std::vector<std::unique_ptr<TTerrainDxfExportSettings>> Terrains;
};

}  // namespace vialtro
