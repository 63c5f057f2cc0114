/*
 * Resets, copies and looks up the settings a view shows terrains with, and derives a colour ramp
 * texture and a list of elevation boundaries from the elevation scale. A shading owns its colour
 * mapping and, through it, three legends that are replaced together when the renderer changes; the
 * elevation and slope legends point back to the mapping and the terrain set. The ramp is cached
 * and built on demand, so code that edits a scale in place has to drop it. Boundaries are made
 * only by UpdateElevationBoundaries and otherwise just copied between settings.
 */
#include "terrain/terrain_view_settings.h"

#include "terrain/color_scale_legend.h"

#include "terrain/terrain.h"
#include "terrain/terrain_contouring.h"

#include "core/log.h"
#include "terrain/terrain_scale_colors.h"

#include "engine/surface.h"

#include "terrain/scale_libraries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vialtro {

// Defined here because the header only declares TColorScaleLegend, and the unique_ptr to it needs
// the complete type to destroy a legend.
TTerrainSetColorMappingCommon::TTerrainSetColorMappingCommon() = default;
TTerrainSetColorMappingCommon::~TTerrainSetColorMappingCommon() = default;
TTerrainSetColorMapping::TTerrainSetColorMapping() = default;
TTerrainSetColorMapping::~TTerrainSetColorMapping() = default;

// The scale is copied into this mapping's own object, so the two mappings never come to share one
// through this call. Without a scale in Other an existing one here is emptied, not released. The
// legend panel is not touched.
void TTerrainSetColorMappingCommon::CopyFrom(const TTerrainSetColorMappingCommon& Other)
{
    if (Other.ColorScale)
        Scale().CopyFrom(*Other.ColorScale);
    else if (ColorScale)
        ColorScale->Clear();
    Continuous = Other.Continuous;
}

TColorScale2& TTerrainSetColorMappingCommon::Scale()
{
    if (!ColorScale)
        ColorScale = std::make_shared<TColorScale2>();
    return *ColorScale;
}

namespace {

// The built-in lists into a scale, when the libraries have them.
void SetDefaultLists(TTerrainSetColorMappingCommon& M, const TListOfReals* Values, const TListOfColors* Colors)
{
    // With either list missing nothing happens: a present scale keeps its contents, and a mapping
    // without a scale does not get an empty one.
    if (!Values || !Colors)
        return;
    TColorScale2& scale = M.Scale();
    scale.Clear();
    scale.SetValues(*Values);
    scale.SetColors(*Colors);
}

}  // namespace

void TTerrainSetColorMapping::SetDefaults()
{
    SetDefaultLists(Aspect, DefaultAspectValues, DefaultAspectColors);
    Aspect.Continuous = false;
    SetDefaultLists(Elevation, DefaultElevationValues, DefaultElevationColors);
    Elevation.Boundaries = true;
    Elevation.Continuous = false;
    Elevation.TextureWidth = 8192;
    Elevation.TextureHeight = 2;
    // The scale was refilled in place, so its address is the same as before and GetTexture could
    // not notice the new colours by itself.
    Elevation.InvalidateTexture();
    SetDefaultLists(Slope, DefaultSlopeValues, DefaultSlopeColors);
    Slope.Continuous = false;
    // The cast gives the braced list one element type, as Elevation is of a derived type. A
    // mapping that is not part of a shading has no legends, hence the test.
    for (TTerrainSetColorMappingCommon* m : {&Aspect, static_cast<TTerrainSetColorMappingCommon*>(&Elevation), &Slope})
        if (m->Legend)
            m->Legend->RequestAlign(TDrawablePanelAlign::alTopLeft);
    Legend = true;
}

// Elevation goes through its own CopyFrom, which also deals with the texture. Legend is the show
// switch here, not a panel.
void TTerrainSetColorMapping::CopyFrom(const TTerrainSetColorMapping& Other)
{
    Aspect.CopyFrom(Other.Aspect);
    Elevation.CopyFrom(Other.Elevation);
    Slope.CopyFrom(Other.Slope);
    Legend = Other.Legend;
}

// The cast selects the TGrx instantiation. Making the legends at once matters because the legend
// accessors dereference them without a test.
TTerrainSetShading::TTerrainSetShading() { MakeLegends(static_cast<TGrx*>(nullptr)); }

TTerrainSetShading::~TTerrainSetShading() = default;

// One body serves views and print jobs. The classes made here must stay in step with the unchecked
// casts in ElevationLegend and SlopeLegend.
template <class R>
void TTerrainSetShading::MakeLegends(R* Renderer)
{
    // A new legend keeps the requested place of the one it replaces.
    auto make = [](std::unique_ptr<TColorScaleLegend>& slot, std::unique_ptr<TColorScaleLegend> legend) {
        if (slot) {
            legend->ReqAlign = slot->ReqAlign;
            legend->Left = slot->Left;
            legend->Top = slot->Top;
            legend->Place = slot->Place;
        } else {
            // An empty slot, as during construction, has no earlier place to take over and starts
            // at the top left.
            legend->RequestAlign(TDrawablePanelAlign::alTopLeft);
        }
        slot = std::move(legend);
    };
    make(ColorMapping.Aspect.Legend, std::make_unique<TColorScaleLegend>(Renderer));
    make(ColorMapping.Elevation.Legend, std::make_unique<TColorScaleLegendElevation>(Renderer));
    make(ColorMapping.Slope.Legend, std::make_unique<TColorScaleLegendSlope>(Renderer));
    // The fresh legends know neither the set nor the mapping; passing the remembered set again
    // connects them. During construction that set is still null.
    SetTerrainSet(FTerrainSet);
}

void TTerrainSetShading::SetRenderer(TGrx* View) { MakeLegends(View); }

void TTerrainSetShading::SetRenderer(IPanelPrintJob* PrintJob) { MakeLegends(PrintJob); }

// The set is held as a plain pointer and not owned, so it has to be replaced here before it goes
// away. The aspect legend takes part in none of this.
void TTerrainSetShading::SetTerrainSet(const TTerrainSet* TerrainSet)
{
    FTerrainSet = TerrainSet;
    for (TColorScaleLegendTerrain* l :
         {static_cast<TColorScaleLegendTerrain*>(&ElevationLegend()), static_cast<TColorScaleLegendTerrain*>(&SlopeLegend())}) {
        l->TerrainSet = TerrainSet;
        // This points into the shading itself, so a shading that was copied or moved would leave
        // its legends reading the old object.
        l->Settings = &ColorMapping;
    }
}

TColorScaleLegendElevation& TTerrainSetShading::ElevationLegend() const
{
    return static_cast<TColorScaleLegendElevation&>(*ColorMapping.Elevation.Legend);
}

TColorScaleLegendSlope& TTerrainSetShading::SlopeLegend() const
{
    return static_cast<TColorScaleLegendSlope&>(*ColorMapping.Slope.Legend);
}

// The plain parts are reset by assigning fresh values: points, lines and contours return to
// csColor, triangles to csElevation with lighting on. The mapping is reset in place because it
// holds the legends.
void TTerrainSetShading::SetDefaults()
{
    Points = Lines = Contours = TTerrainSetShadingCommon{};
    Triangles = TTerrainSetShadingTriangles{};
    ColorMapping.SetDefaults();
}

// The legends and the terrain set stay those of this shading; only what decides the colours is
// taken over.
void TTerrainSetShading::CopyFrom(const TTerrainSetShading& Other)
{
    Points = Other.Points;
    Lines = Other.Lines;
    Triangles = Other.Triangles;
    Contours = Other.Contours;
    ColorMapping.CopyFrom(Other.ColorMapping);
}

// Only the triangles count: csAspect as the source of points, lines or contours does not ask for
// the legend.
bool TTerrainSetShading::RequiresLegendAspect() const
{
    return Triangles.Source == TTerrainSetShadingColorSource::csAspect;
}

bool TTerrainSetShading::RequiresLegendElevation() const
{
    constexpr auto e = TTerrainSetShadingColorSource::csElevation;
    return Points.Source == e || Triangles.Source == e || Contours.Source == e;
}

bool TTerrainSetShading::RequiresLegendSlope() const
{
    return Triangles.Source == TTerrainSetShadingColorSource::csSlope;
}

void TTerrainLayerSettings::SetDefaults()
{
    Visible = Selectable = true;
    Color = 0xFF8080;
}

// Layer is left alone, since the entry goes on describing a layer of its own terrain;
// TTerrainViewSettings::CopyFrom sets it separately.
void TTerrainLayerSettings::CopyFrom(const TTerrainLayerSettings& Other)
{
    Visible = Other.Visible;
    Selectable = Other.Selectable;
    Color = Other.Color;
}

// Terrain and ForPrinting must be set before the call, because the point switch and the label
// distance depend on them. Without a terrain, points are on.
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

// A linear search that returns the first match. The reference is good only until Layers changes,
// as in InsertLayer or CopyFrom.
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

// Existing entries are not checked: a second entry for the same layer would never be found by
// GetLayerSettings. The next insertion may move the entries and end the returned reference.
TTerrainLayerSettings& TTerrainViewSettings::InsertLayer(const TTerrainLayer* Layer)
{
    TTerrainLayerSettings& l = Layers.emplace_back();
    l.Layer = Layer;
    l.SetDefaults();
    return l;
}

// Terrain and ForPrinting are kept as well; the layer pairing below relies on this object's own
// terrain.
void TTerrainViewSettings::CopyFrom(const TTerrainViewSettings& Other)
{
    Visible = Other.Visible;
    Points = Other.Points;
    PointElevations = Other.PointElevations;
    PointNames = Other.PointNames;
    Lines = Other.Lines;
    Breaklines = Other.Breaklines;
    Boundaries = Other.Boundaries;
    Triangles = Other.Triangles;
    TriangleEdges = Other.TriangleEdges;
    TriangleFaces = Other.TriangleFaces;
    Contours = Other.Contours;
    ContourElevations = Other.ContourElevations;
    ContourSplines = Other.ContourSplines;
    ContourSplineFactor = Other.ContourSplineFactor;
    DecimalPlaces = Other.DecimalPlaces;
    HeightTextDistance = Other.HeightTextDistance;
    // Entry i is for this terrain's layer i; a layer this terrain lacks
    // gets an entry for no layer, as the lists pair by position.
    Layers.clear();
    // With three entries in Other and two layers here, entries 0 and 1 get those layers and entry
    // 2 gets null. In the opposite case the surplus layers have no entry, and GetLayerSettings
    // throws for them.
    for (size_t i = 0; i < Other.Layers.size(); ++i) {
        const TTerrainLayer* layer = Terrain && i < Terrain->Layers.size() ? Terrain->Layers[i].get() : nullptr;
        TTerrainLayerSettings& l = Layers.emplace_back();
        l.Layer = layer;
        l.CopyFrom(Other.Layers[i]);
    }
    PointColor = Other.PointColor;
    PointTextColor = Other.PointTextColor;
    BoundaryColor = Other.BoundaryColor;
    SketchColor = Other.SketchColor;
    ElevationBoundaries.clear();
    for (const TTerrainElevationBoundary& b : Other.ElevationBoundaries)
        ElevationBoundaries.emplace_back().CopyFrom(b);
}

// The cache owns the surface, so the returned pointer lasts only until the texture is dropped or
// made again.
polyra::vcTSurface* TTerrainSetColorMappingElevation::GetTexture() const
{
    const TColorScale2* scale = ColorScale.get();
    if (!scale || scale->GetCount() <= 0) {
        FTexture.reset();
        return nullptr;
    }
    if (FTexture && FTextureScale == scale && FTextureContinuous == Continuous)
        return FTexture.get();
    // The size is limited without changing the members: a width of 0 gives 1 column, 100000 gives
    // 65536.
    const int32_t w = std::clamp(TextureWidth, 1, 65536), h = std::clamp(TextureHeight, 1, 64);
    FTexture = std::make_shared<polyra::vcTSurface>(w, h, 32, false);
    FTextureScale = scale;
    FTextureContinuous = Continuous;
    BuildTexture();
    return FTexture.get();
}

// Redraws the existing surface, so pointers to it stay good. The size is read from the surface
// because the requested one may have been clamped.
void TTerrainSetColorMappingElevation::BuildTexture() const
{
    const TColorScale2* scale = ColorScale.get();
    if (!FTexture || !scale || scale->GetCount() <= 0)
        return;
    polyra::vcTSurface& t = *FTexture;
    const int32_t w = t.Width, h = t.Height;
    // With Gamma 2 a component of 0.5 becomes 0.25; for a positive Gamma, 0 and 1 stay as they
    // are.
    auto gammaColor = [this](const polyra::vcTColor3& c) {
        // pow gives 1 for a zero exponent and 0 for a zero base.
        const polyra::vcTColor3 g{std::pow(c.R, Gamma), std::pow(c.G, Gamma), std::pow(c.B, Gamma)};
        return polyra::vcColor3ToARGB(g, 1.0);
    };
    // Fills columns x0 up to but not including x1 over the full height, 4 bytes a pixel to match
    // the 32 bit surface.
    auto fill = [&t, h](int32_t x0, int32_t x1, uint32_t c) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = x0; x < x1; ++x)
                std::memcpy(t.GetPixelOffset(x, y), &c, sizeof c);
    };
    if (scale->IsSingleInfiniteInterval()) {
        fill(0, w, gammaColor(scale->GetShadeColor(0)));
        return;
    }
    double zmin = 0, zmax = 0;
    try {
        zmin = scale->MinRealValue();
        zmax = scale->MaxRealValue();
    } catch (const EScaleList&) {
        // No finite limit to span: one colour.
        fill(0, w, gammaColor(scale->GetShadeColor(0)));
        return;
    }
    if (zmax - zmin == 0) {
        // At 8192 columns, 0 to 4095 take the first shade and 4096 to 8191 the last. At width 1
        // the left half is empty and the single column takes the last shade.
        fill(0, w / 2, gammaColor(scale->GetShadeColor(0)));
        fill(w / 2, w, gammaColor(scale->GetShadeColor(scale->GetCount() - 1)));
        return;
    }
    TScaleColors colors(*this);
    for (int32_t i = 0; i < w; ++i) {
        // Dividing by w - 1 puts the last column on the largest limit: limits 0 and 100 over 5
        // columns give 0, 25, 50, 75 and 100. A single column would divide by zero, so it takes
        // zmin.
        const double value = w > 1 ? zmin + (zmax - zmin) * (static_cast<double>(i) / (w - 1)) : zmin;
        fill(i, i + 1, gammaColor(colors.Color(value)));
    }
}

void TTerrainSetColorMappingElevation::CopyFrom(const TTerrainSetColorMappingElevation& Other)
{
    // This comes first, as the texture's record below is taken from the copied scale and
    // Continuous.
    TTerrainSetColorMappingCommon::CopyFrom(Other);
    Boundaries = Other.Boundaries;
    if (Other.FTexture && Other.TextureWidth == TextureWidth && Other.TextureHeight == TextureHeight) {
        const polyra::vcTSurface& o = *Other.FTexture;
        FTexture = std::make_shared<polyra::vcTSurface>(o.Width, o.Height, 32, false);
        for (int32_t y = 0; y < o.Height; ++y)
            std::memcpy(FTexture->GetPixelOffset(0, y), o.GetPixelOffset(0, y), size_t(o.Width) * 4);
        // The record must name this mapping's own scale; with Other's address GetTexture would
        // discard the copied pixels on its next call.
        FTextureScale = ColorScale.get();
        FTextureContinuous = Continuous;
    } else {
        InvalidateTexture();
    }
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
            // Leaving before the list is cleared is what keeps the old boundaries.
            return;
        }
        contouring.PrepareDemContouring(terrain, true, 0);
        contouring.ComputeDemBandCrossings(limits);
    } else {
        contouring.PrepareTinContouring(terrain);
        contouring.ComputeTinBandCrossings(limits);
    }
    // The bands are complete in a local list before the old boundaries go, and are freed on
    // return.
    std::vector<std::unique_ptr<TTerrainContour>> bands;
    contouring.BuildBandContours(limits, bands);
    ElevationBoundaries.clear();
    ElevationBoundaries.reserve(bands.size());
    for (const auto& c : bands)
        ElevationBoundaries.emplace_back().CopyFrom(*c);
}

}  // namespace vialtro
