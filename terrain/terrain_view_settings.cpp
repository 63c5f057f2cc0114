#include "terrain/terrain_view_settings.h"

#include "terrain/terrain.h"
#include "terrain/terrain_contouring.h"

#include "core/log.h"
#include "terrain/terrain_scale_colors.h"

#include "engine/surface.h"

#include <algorithm>
#include <cstring>

namespace vialtro {

void TTerrainSetShading::SetDefaults()
{
    Points = Lines = Contours = TTerrainSetShadingCommon{};
    Triangles = TTerrainSetShadingTriangles{};
    ColorMapping.Aspect.Continuous = false;
    ColorMapping.Elevation.Continuous = false;
    ColorMapping.Elevation.Boundaries = true;
    ColorMapping.Elevation.TextureWidth = 8192;
    ColorMapping.Elevation.TextureHeight = 2;
    ColorMapping.Slope.Continuous = false;
    ColorMapping.Legend = true;
}

void TTerrainLayerSettings::SetDefaults()
{
    Visible = Selectable = true;
    Color = 0xFF8080;
}

void TTerrainViewSettings::SetDefaults()
{
    Visible = Selectable = true;
    Points = !(Terrain && Terrain->TerrainMode == 1);
    Color = 0x8080FF;
    PointElevations = PointNames = false;
    Lines = Breaklines = Boundaries = Triangles = TriangleEdges = TriangleFaces = Contours = true;
    ContourElevations = false;
    ContourSplines = true;
    ContourSplineFactor = 0.5;
    HeightTextDistance = ForPrinting ? 8.0 : 128.0;
    DecimalPlaces = {3, 1, 1};
    for (TTerrainLayerSettings& l : Layers)
        l.SetDefaults();
    PointColor = PointTextColor = BoundaryColor = polyra::vcTColor4{0, 0, 0, 1};
    SketchColor = polyra::vcTColor4{0.5, 0.5, 0, 1};
    SketchFillColor = polyra::vcTColor3{1, 0.5, 0};
    SketchLineColor = polyra::vcTColor4{0.5, 0.25, 0, 0.5};
}

TTerrainLayerSettings& TTerrainViewSettings::GetLayerSettings(const TTerrainLayer* Layer)
{
    auto it = std::find_if(Layers.begin(), Layers.end(), [Layer](const auto& l) { return l.Layer == Layer; });
    if (it == Layers.end())
        throw std::out_of_range("Terrain layer settings not found");
    return *it;
}

const TTerrainLayerSettings& TTerrainViewSettings::GetLayerSettings(const TTerrainLayer* Layer) const
{
    return const_cast<TTerrainViewSettings*>(this)->GetLayerSettings(Layer);
}

TTerrainLayerSettings& TTerrainViewSettings::InsertLayer(const TTerrainLayer* Layer)
{
    TTerrainLayerSettings& l = Layers.emplace_back();
    l.Layer = Layer;
    l.SetDefaults();
    return l;
}

polyra::vcTSurface* TTerrainSetColorMappingElevation::GetTexture() const
{
    const TColorScale2* scale = ColorScale.get();
    if (!scale || scale->IsSingleInfiniteInterval()) {
        FTexture.reset();
        return nullptr;
    }
    if (FTexture && FTextureScale == scale && FTextureContinuous == Continuous)
        return FTexture.get();
    const int32_t w = std::clamp(TextureWidth, 1, 65536), h = std::clamp(TextureHeight, 1, 64);
    auto texture = std::make_shared<polyra::vcTSurface>(w, h, 32, false);
    TScaleColors colors(*this);
    const double zmin = scale->MinRealValue(), range = scale->MaxRealValue() - zmin;
    for (int32_t x = 0; x < w; ++x) {
        const uint32_t c = colors.Packed(zmin + (x + 0.5) / w * range);
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(texture->GetPixelOffset(x, y), &c, sizeof c);
    }
    FTexture = std::move(texture);
    FTextureScale = scale;
    FTextureContinuous = Continuous;
    return FTexture.get();
}

void TTerrainViewSettings::UpdateElevationBoundaries(const TColorScale2* ColorScale)
{
    if (!Terrain || !ColorScale) {
        ElevationBoundaries.clear();
        return;
    }
    // Contouring only reads the terrain; the band contours go to a list of
    // their own, so the terrain's contours and change flags stay untouched.
    TTerrain& terrain = const_cast<TTerrain&>(*Terrain);
    TTerrainContouring contouring;
    const std::vector<double> limits = ColorScale->GetLimits();
    if (terrain.TerrainMode != 0) {
        if (TTerrainContouring::DemTooLarge(terrain.DEM2)) {
            LogLine("Cannot contour. DEM width/height bigger than 26754.");
            return;
        }
        contouring.PrepareDemContouring(terrain, true, 0);
        contouring.ComputeDemBandCrossings(limits);
    } else {
        contouring.PrepareTinContouring(terrain);
        contouring.ComputeTinBandCrossings(limits);
    }
    std::vector<std::unique_ptr<TTerrainContour>> bands;
    contouring.BuildBandContours(limits, bands);
    ElevationBoundaries.clear();
    ElevationBoundaries.reserve(bands.size());
    for (const auto& c : bands)
        ElevationBoundaries.emplace_back().CopyFrom(*c);
}

}  // namespace vialtro
