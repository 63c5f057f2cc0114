#pragma once
// How one view shows a terrain, as plain data: the colour sources and
// mappings of the shading (TTerrainSetShading), the per-terrain switches and
// colours (TTerrainViewSettings) and the per-layer ones
// (TTerrainLayerSettings). The stream builders of a terrain take them as
// arguments. Colour scales are TColorScale2 (terrain/color_scale2.h).
#include "terrain/color_scale2.h"
#include "terrain/terrain_contour.h"

#include "engine/colors.h"
#include "engine/vector_types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class IPanelPrintJob;
class TColorScaleLegend;
class TColorScaleLegendElevation;
class TColorScaleLegendSlope;
class TGrx;
class TTerrain;
class TTerrainSet;
class TTerrainLayer;

// A colour of the terrain settings, 00RRGGBB, from components in 0..1
// (each rounded to the nearest of 0..255, halves to even).
inline uint32_t PackedTerrainColor(double R, double G, double B)
{
    auto c = [](double v) { return static_cast<uint32_t>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255)); };
    return c(R) << 16 | c(G) << 8 | c(B);
}

enum class TTerrainSetShadingColorSource : uint8_t {
    csTerrainColor = 0,
    csTerrainLayerColor = 1,
    csColor = 2,
    csAspect = 3,
    csElevation = 4,
    csSlope = 5,
};

struct TTerrainSetShadingCommon {
    TTerrainSetShadingColorSource Source = TTerrainSetShadingColorSource::csColor;
};

struct TTerrainSetShadingTriangleLighting {
    bool Enabled = true;
    polyra::vcTVector3 Direction{{{2.0 / 3.0, -2.0 / 3.0, -1.0 / 3.0}}};
    double Ambient = 0.2;
};

struct TTerrainSetShadingTriangles {
    TTerrainSetShadingColorSource Source = TTerrainSetShadingColorSource::csElevation;
    TTerrainSetShadingTriangleLighting Lighting;
};

// A colour mapping: the scale (none until one is given; SetDefaults gives
// the built-in lists when the scale libraries exist) and whether colours are
// interpolated within intervals.
struct TTerrainSetColorMappingCommon {
    TTerrainSetColorMappingCommon();
    ~TTerrainSetColorMappingCommon();
    std::shared_ptr<TColorScale2> ColorScale;
    bool Continuous = false;
    // The legend panel, made for the renderer of the owning shading (a
    // TColorScaleLegendElevation or -Slope for those mappings).
    std::unique_ptr<TColorScaleLegend> Legend;

    // The scale (name, values, colours and shades) and Continuous.
    void CopyFrom(const TTerrainSetColorMappingCommon& Other);
    // The scale, made when there is none.
    TColorScale2& Scale();
};

struct TTerrainSetColorMappingElevation : TTerrainSetColorMappingCommon {
    bool Boundaries = true;
    double Gamma = 1.0;
    int32_t TextureWidth = 8192, TextureHeight = 2;

    // The colour ramp of the scale, TextureWidth x TextureHeight: column i
    // stands for min + (max - min) i / (W - 1) between the smallest and
    // largest finite limit, coloured blended when Continuous, else by its
    // interval; one colour for a single infinite interval, the first and
    // the last shade in the two halves when the finite limits are equal.
    // Every component is raised to Gamma. Built on first use (and again
    // when another scale object or Continuous is set); none without a scale
    // with intervals. A scale, Continuous or Gamma changed in place needs
    // InvalidateTexture.
    polyra::vcTSurface* GetTexture() const;
    void InvalidateTexture() const { FTexture.reset(); }
    // The ramp drawn into the existing texture.
    void BuildTexture() const;
    // The scale, Boundaries and Continuous; the other's texture pixels when
    // it has one of this size, else this texture is dropped. Gamma, the
    // texture size and the legend stay.
    void CopyFrom(const TTerrainSetColorMappingElevation& Other);

private:
    mutable std::shared_ptr<polyra::vcTSurface> FTexture;
    mutable const TColorScale2* FTextureScale = nullptr;
    mutable bool FTextureContinuous = false;
};

struct TTerrainSetColorMapping {
    TTerrainSetColorMapping();
    ~TTerrainSetColorMapping();
    TTerrainSetColorMappingCommon Aspect;
    TTerrainSetColorMappingElevation Elevation;
    TTerrainSetColorMappingCommon Slope;
    bool Legend = true;

    // The built-in value and colour lists (when the scale libraries exist),
    // flat colours, elevation boundaries on, the 8192 x 2 texture dropped,
    // legends shown; Gamma stays.
    void SetDefaults();
    void CopyFrom(const TTerrainSetColorMapping& Other);
};

// The defaults are those of SetDefaults.
struct TTerrainSetShading {
    // The legends are made for no renderer until SetRenderer.
    TTerrainSetShading();
    ~TTerrainSetShading();
    TTerrainSetShading(const TTerrainSetShading&) = delete;
    TTerrainSetShading& operator=(const TTerrainSetShading&) = delete;

    TTerrainSetShadingCommon Points, Lines;
    TTerrainSetShadingTriangles Triangles;
    TTerrainSetShadingCommon Contours;
    TTerrainSetColorMapping ColorMapping;

    // The sources, lighting and the colour mapping's defaults.
    void SetDefaults();
    // Sources, the whole lighting and the colour mapping.
    void CopyFrom(const TTerrainSetShading& Other);
    // Which colour legends the sources ask for (lines never do).
    bool RequiresLegendAspect() const;
    bool RequiresLegendElevation() const;
    bool RequiresLegendSlope() const;

    // The three legends made anew for a view or a print job (their places
    // kept); the terrain legends read the set's heights and slopes.
    void SetRenderer(TGrx* View);
    void SetRenderer(IPanelPrintJob* PrintJob);
    void SetTerrainSet(const TTerrainSet* TerrainSet);
    TColorScaleLegend& AspectLegend() const { return *ColorMapping.Aspect.Legend; }
    TColorScaleLegendElevation& ElevationLegend() const;
    TColorScaleLegendSlope& SlopeLegend() const;

private:
    template <class R>
    void MakeLegends(R* Renderer);
    const TTerrainSet* FTerrainSet = nullptr;
};

struct TTerrainLayerSettings {
    const TTerrainLayer* Layer = nullptr;
    bool Visible = true, Selectable = true;
    uint32_t Color = 0xFF8080;

    void SetDefaults();
    // Visible, Selectable and Color.
    void CopyFrom(const TTerrainLayerSettings& Other);
};

// The defaults are those of SetDefaults for a network terrain shown on screen.
class TTerrainViewSettings {
public:
    const TTerrain* Terrain = nullptr;
    // A print job's settings space contour labels closer.
    bool ForPrinting = false;
    bool Visible = true, Selectable = true;
    uint32_t Color = 0x8080FF;
    bool Points = true;
    std::vector<TTerrainLayerSettings> Layers;
    bool PointElevations = false, PointNames = false, Lines = true, Breaklines = true, Boundaries = true,
         Triangles = true, TriangleEdges = true, TriangleFaces = true, Contours = true, ContourElevations = false,
         ContourSplines = true;
    double ContourSplineFactor = 0.5;
    double HeightTextDistance = 128.0;
    std::array<int32_t, 3> DecimalPlaces{3, 1, 1};
    polyra::vcTColor4 PointColor{0, 0, 0, 1}, PointTextColor{0, 0, 0, 1}, BoundaryColor{0, 0, 0, 1},
        SketchColor{0.5, 0.5, 0, 1};
    polyra::vcTColor3 SketchFillColor{1, 0.5, 0};
    polyra::vcTColor4 SketchLineColor{0.5, 0.25, 0, 0.5};
    std::vector<TTerrainElevationBoundary> ElevationBoundaries;

    // Every switch and colour of a new entry (points off for a raster
    // terrain); every layer entry's SetDefaults; the boundaries stay.
    void SetDefaults();
    // The entry of the layer; "Terrain layer settings not found" (std::out_of_range) when none.
    TTerrainLayerSettings& GetLayerSettings(const TTerrainLayer* Layer);
    const TTerrainLayerSettings& GetLayerSettings(const TTerrainLayer* Layer) const;
    TTerrainLayerSettings& InsertLayer(const TTerrainLayer* Layer);
    // Switches, spline factor, decimals, label spacing, the point, boundary
    // and sketch outline colours, the layer entries (by index, for this
    // terrain's layers) and the elevation boundaries; Selectable, Color and
    // the sketch fill and line colours stay.
    void CopyFrom(const TTerrainViewSettings& Other);
    // The elevation boundaries made anew: the terrain's contours at the
    // scale's limits (a raster sampled automatically), one boundary per
    // contour; none without a scale or a terrain. A raster too large to
    // contour is logged and keeps the old boundaries. The terrain and its
    // own contours stay as they are.
    void UpdateElevationBoundaries(const TColorScale2* ColorScale);
};

}  // namespace vialtro
