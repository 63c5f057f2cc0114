// The common 3D set of a terrain and its rendering through the software 3D
// pipeline: faces by colour source (flat grey, blue or slope shades by the
// light, the elevation ramp as a texture), edges, zone boundaries, terrain
// lines, contours and points, and the shadow silhouette.
#include "terrain/terrain.h"
#include "terrain/terrain_gl_data.h"
#include "terrain/terrain_plan_streams.h"
#include "terrain/terrain_scale_colors.h"
#include "terrain/terrain_software_3d.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"

#include "engine/colors.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_3d.h"
#include "graphics/grx.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vialtro {

using namespace polyra;
using Source = TTerrainSetShadingColorSource;

// Stride for thinning a height grid, applied along both axes by DEMPoints. Integer division keeps
// it at 1 below 1,000,000 cells; 2,000,000 cells give 4, so about one cell in sixteen is drawn.
// The lower bound of 1 matters because the stride is a loop increment, and 0 would never end.
int32_t TerrainDEMPointStep(int64_t Cells) { return static_cast<int32_t>(std::max<int64_t>(1, Cells / 500000)); }

namespace {

// Cross-casts the graphics object to its 3D view interface. An object that does not implement it
// raises an exception, so callers can use the reference without a check.
ITerrain3dView& View3d(TGrx& AGrx)
{
    auto* v = dynamic_cast<ITerrain3dView*>(&AGrx);
    if (!v)
        throw std::runtime_error("TTerrain.GetViewSettings: Unknown Grx type");
    return *v;
}

// A layer with no entry in the view settings counts as visible; only an explicit entry can hide
// it. The search is linear and CreateStreamsC runs it once per point.
bool LayerVisible(const TTerrainViewSettings& VS, const TTerrainLayer* Layer)
{
    const auto it = std::find_if(VS.Layers.begin(), VS.Layers.end(),
                                 [Layer](const TTerrainLayerSettings& l) { return l.Layer == Layer; });
    return it == VS.Layers.end() || it->Visible;
}

// Sources without a case of their own fall back to the terrain colour of the view. The alpha byte
// is returned as found, and CreateStreamsE forces it to opaque.
uint32_t PackedPointColor(const TTerrainPoint& P, const TTerrainViewSettings& VS, Source S, TScaleColors& Elevation)
{
    switch (S) {
    case Source::csTerrainLayerColor: return VS.GetLayerSettings(P.FLayer).Color;
    case Source::csColor: return P.FColor;
    case Source::csElevation: return Elevation.Packed(P.FZ);
    default: return VS.Color;
    }
}

// Flattens edges into index pairs and triangles into index triples. The 8 extra zeros keep both
// arrays non-empty even for a terrain without triangles. Negative point numbers become 0 instead
// of wrapping to a huge index, so such an entry refers to the first vertex. The arrays are sized
// from the count methods but filled from the lists, so the two must agree.
template <class I>
void FillIndexes(const TTerrain& T, std::vector<I>& Edge, std::vector<I>& Tri)
{
    Edge.assign(2 * static_cast<size_t>(T.TriangleLineCount()) + 8, 0);
    for (size_t i = 0; i < T.TriangleEdges().size(); ++i)
        for (size_t k = 0; k < 2; ++k)
            Edge[2 * i + k] = static_cast<I>(std::max(T.TriangleEdges()[i].Points[k], 0));
    Tri.assign(3 * static_cast<size_t>(T.TriangleCount()) + 8, 0);
    for (size_t i = 0; i < T.TriangleList.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            Tri[3 * i + k] = static_cast<I>(std::max(T.TriangleList[i].Points[k], 0));
}

}  // namespace

// First of the two build stages: converts points, contours and zone boundaries into view
// coordinates. CreateStreamsE copies its positions from T3dVertices, so this stage has to come
// first.
void TTerrain::CreateStreamsC(TGrx& AGrx)
{
    TTerrainViewSettings& vs = GetViewSettings(AGrx);
    const TTerrainSetShading& shading = GetViewSettingsShading(AGrx);
    const ITerrain3dView& view = View3d(AGrx);
    CalculateExtents();
    T3dVertices.assign(PointList.size(), TT3dVertex{});
    // Keeps T3dVertices parallel to PointList, one entry for each point. Points on hidden layers
    // are flagged, not dropped, because triangles, edges and terrain lines address vertices by
    // point number.
    for (size_t i = 0; i < PointList.size(); ++i) {
        const TTerrainPoint& p = PointList[i];
        TT3dVertex& v = T3dVertices[i];
        v.Layer = p.FLayer;
        v.Visible = LayerVisible(vs, p.FLayer);
        const vcTVector3 q = view.TransformVector(p.FX, p.FY, p.FZ);
        v.Pos[0] = q.X;
        v.Pos[1] = q.Y;
        v.Pos[2] = q.Z;
        v.Color = p.FColor;
        const TTerrainPointTriangleData* d = PointTriangleData ? PointTriangleData->Items(static_cast<int32_t>(i)) : nullptr;
        // -1 marks a point with no triangle data.
        v.Triangle = d ? d->Triangle : -1;
    }
    T3dContours.clear();
    T3dContours.reserve(ContourList.size());
    for (const auto& c : ContourList) {
        TT3dContour& t = T3dContours.emplace_back();
        t.Major = c->Major;
        t.Z = c->Z;
        t.Color = c->Color;
        t.Vertices.reserve(c->PointList.size());
        // Contour vertices carry only X and Y; the height comes from the contour itself, so each
        // line is level.
        for (const TTerrainContourPoint& v : c->PointList)
            t.Vertices.push_back(view.TransformVector(v.X, v.Y, c->Z));
    }
    // Has to precede the loop below, which copies the boundaries this call brings up to date for
    // the current colour scale.
    vs.UpdateElevationBoundaries(shading.ColorMapping.Elevation.ColorScale.get());
    T3dZoneBoundaries.clear();
    for (const TTerrainElevationBoundary& b : vs.ElevationBoundaries) {
        TT3dZoneBoundary& z = T3dZoneBoundaries.emplace_back();
        z.Z = b.Z;
        // VertexCount may differ from the array size, so the smaller one wins and a negative count
        // is read as 0. With 8 stored vertices, a count of 5 copies 5 and a count of -1 copies
        // none.
        const size_t n = std::min(b.Vertices.size(), static_cast<size_t>(std::max(b.VertexCount, 0)));
        for (size_t k = 0; k < n; ++k)
            z.Vertices.push_back(view.TransformVector(b.Vertices[k].X, b.Vertices[k].Y, b.Z));
    }
    // The other stream set is only marked here, not rebuilt; its buffers no longer match the new
    // vertices.
    if (StreamsR)
        StreamsR->BuffersStale = true;
    // Cleared last, so an exception on the way leaves the flag up and the next draw tries again.
    // UpdateStreamsE is a separate flag and is not touched here.
    UpdateStreamsC = false;
}

// Dropping the streams is enough to have them rebuilt, since RenderS and RenderShadowS also test
// for a null pointer.
void TTerrain::FreeStreamsE() { StreamsE.reset(); }

// Turns each vertex height into a position along the elevation ramp. Pos[1] is the height above
// MinimumZ, so MinimumZ is added back first: with a scale from 100 to 200, MinimumZ 120 and Pos[1]
// 30, the result is (30 + 120 - 100) / 100 = 0.5. Results are not clamped; heights outside the
// scale fall outside 0 to 1.
void TTerrain::GenerateTexCoordsE(TGrx& AGrx)
{
    const TColorScale2* scale = GetViewSettingsShading(AGrx).ColorMapping.Elevation.ColorScale.get();
    const double zmin = scale ? scale->MinRealValue() : 0, zmax = scale ? scale->MaxRealValue() : 0;
    for (TT3dVertex& v : T3dVertices) {
        // A missing scale leaves both limits at 0, and a scale of zero height has equal limits;
        // either way the coordinate is 0 and the division is avoided.
        v.TexCoord[0] = zmin != zmax ? (v.Pos[1] + MinimumZ - zmin) / (zmax - zmin) : 0;
        v.TexCoord[1] = 0;
    }
}

// Second build stage: packs the common vertices, the indexes and the colour tables into streams.
// The set is assembled in a local object and moved into StreamsE at the end, so a failure halfway
// leaves StreamsE null and not partly filled.
void TTerrain::CreateStreamsE(TGrx& AGrx)
{
    FreeStreamsE();
    const TTerrainViewSettings& vs = GetViewSettings(AGrx);
    const TTerrainSetShading& shading = GetViewSettingsShading(AGrx);
    const TTerrainSetShadingTriangleLighting& light = shading.Triangles.Lighting;
    // Intensities are refreshed only when lighting is on. The lit colours further down are built
    // from IntensityE in either case, but only Triangles2 uses them, and it runs only with
    // lighting on.
    if (light.Enabled) {
        GenerateNormalsE(false);
        LightE(light.Direction, light.Ambient);
    }
    GenerateTexCoordsE(AGrx);
    auto S = std::make_unique<TTerrainSoftware3dStreams>();
    // Fixes the vertex layout for the life of the stream set. Switching the faces on or changing
    // the triangle source to or from elevation therefore needs new streams, because drawing with
    // the ramp asks for coordinates that the plain layout lacks.
    S->Textured = vs.Triangles && vs.TriangleFaces && shading.Triangles.Source == Source::csElevation;
    S->PosAttribute3 = std::make_unique<vcTVertexAttribute3>(S->Textured ? vcvsPos3Tex2s : vcvsPos3s);
    for (const TT3dVertex& v : T3dVertices) {
        const float x = static_cast<float>(v.Pos[0]), y = static_cast<float>(v.Pos[1]), z = static_cast<float>(v.Pos[2]);
        if (S->Textured)
            S->PosAttribute3->Pos3Tex2s(x, y, z, static_cast<float>(v.TexCoord[0]), static_cast<float>(v.TexCoord[1]));
        else
            S->PosAttribute3->Pos3s(x, y, z);
    }
    S->PosAttribute3->Finalize();
    S->ColAttributeTL = std::make_unique<vcTVertexAttribute3>(vcvsColor);
    S->ColAttributeNPR = std::make_unique<vcTVertexAttribute3>(vcvsColor);
    // Two shared palettes of 256 entries, selected by a one-byte index per triangle. Entry 128 is
    // a grey of about 0.502 in the first and 0xFF000080 in the second, which carries the index
    // itself in the low byte.
    for (int i = 0; i < 256; ++i) {
        S->ColAttributeTL->Color(i / 255.0, i / 255.0, i / 255.0, 1.0);
        S->ColAttributeNPR->Color(0xFF000000u + static_cast<uint32_t>(i));
    }
    S->ColAttributeTS = std::make_unique<vcTVertexAttribute3>(vcvsColor);
    S->ColAttributeTLS = std::make_unique<vcTVertexAttribute3>(vcvsColor);
    // Slope colours use a local copy of the mapping with Continuous off, so the user's setting is
    // left alone.
    TTerrainSetColorMappingCommon stepped;
    stepped.ColorScale = shading.ColorMapping.Slope.ColorScale;
    stepped.Continuous = false;
    TScaleColors slope(stepped);
    S->TriangleColB.assign(TriangleList.size() + 8, 0);
    for (size_t i = 0; i < TriangleList.size(); ++i) {
        const TTerrainTriangle& t = TriangleList[i];
        // The stored slope is a ratio while the scale is looked up in percent: 0.25 is looked up
        // as 25.
        const uint32_t c = slope.Packed(static_cast<double>(t.Slope) * 100.0) | 0xFF000000u;
        S->ColAttributeTS->Color(c);
        const float light = ShadingOf(i).IntensityE;
        // Opacity is set again after scaling, so the light can change the shade but not the alpha.
        S->ColAttributeTLS->Color(vcARGBScale(c, light) | 0xFF000000u);
        S->TriangleColB[i] = TerrainIntensityIndex(light);
    }
    S->PointStream3 = std::make_unique<vcTVertexStream3>(vcpmPoints3);
    S->EdgeStream3 = std::make_unique<vcTVertexStream3>(vcpmLines3);
    S->TriangleStream3 = std::make_unique<vcTVertexStream3>(vcpmTriangles3);
    // Point numbers start at 0, so 65535 vertices have 65534 as their highest index, which fits
    // two bytes. Larger terrains take the four-byte arrays.
    S->LongIndexes = T3dVertices.size() > 65535;
    S->PointStream3->SetPerVertex(S->PosAttribute3.get());
    // Indexes are filled before they are bound, because the streams receive the raw data pointer
    // and a later assign could move the storage. The number passed with the pointer is the index
    // size in bytes and must match the array.
    if (S->LongIndexes) {
        FillIndexes(*this, S->EdgePosL, S->TrianglePosL);
        S->EdgeStream3->SetPerVertex(S->EdgePosL.data(), 4, S->PosAttribute3.get());
        S->TriangleStream3->SetPerVertex(S->TrianglePosL.data(), 4, S->PosAttribute3.get());
    } else {
        FillIndexes(*this, S->EdgePosW, S->TrianglePosW);
        S->EdgeStream3->SetPerVertex(S->EdgePosW.data(), 2, S->PosAttribute3.get());
        S->TriangleStream3->SetPerVertex(S->TrianglePosW.data(), 2, S->PosAttribute3.get());
    }
    TScaleColors elevation(shading.ColorMapping.Elevation);
    S->PointColors3.assign(PointList.size() + 4, 0);
    for (size_t i = 0; i < PointList.size(); ++i)
        S->PointColors3[i] = PackedPointColor(PointList[i], vs, shading.Points.Source, elevation) | 0xFF000000u;
    StreamsE = std::move(S);
    // Figures kept from the earlier geometry are discarded. NaN compares unequal to everything,
    // itself included, so it cannot pass for a real value.
    CachedArea = std::numeric_limits<double>::quiet_NaN();
    CachedSurface = std::numeric_limits<double>::quiet_NaN();
    UpdateStreamsE = false;
}

namespace {

// The parts of RenderS, with the view of TerrainDrawGrx.
struct TSoftwareRenderer {
    TTerrain& T;
    TGrx& Grx;
    ITerrain3dView& View;
    const TTerrainViewSettings& VS;
    const TTerrainSetShading& Shading;
    TTerrainSoftware3dStreams& S;

    // Adds the offset element under the same condition that makes TriangleFaces set a depth
    // offset; the two tests must stay in step.
    vcTVertexAttributeElementSet3 FaceElements() const
    {
        return static_cast<vcTVertexAttributeElementSet3>(vcaeXY | vcaeZ | (View.PolygonOffsetReq() ? vcaeXYZs : 0));
    }
    const void* TriangleIndex() const
    {
        return S.LongIndexes ? static_cast<const void*>(S.TrianglePosL.data()) : S.TrianglePosW.data();
    }

    // Unlit faces. Flat and elevation drawing start from white, the latter also requesting the
    // texture coordinates, while slope takes one ready colour per triangle.
    void Triangles1()
    {
        vcPushState(vcsmColor | vcsmPolygon);
        vcSetPolygonShading(false);
        vcSetColor4f(1, 1, 1, 1);
        vcTVertexAttributeElementSet3 e = FaceElements();
        switch (Shading.Triangles.Source) {
        case Source::csColor: S.TriangleStream3->Clear(1); break;
        case Source::csElevation:
            S.TriangleStream3->Clear(1);
            e |= vcaeWUV;
            break;
        case Source::csSlope: S.TriangleStream3->SetPerPrimitive(S.ColAttributeTS.get()); break;
        // Other sources draw no faces, but the pushed state still has to be popped before leaving.
        default: vcPopState(); return;
        }
        S.TriangleStream3->Draw(e, 0, T.TriangleCount());
        vcPopState();
    }

    // Lit faces. Flat and elevation drawing pick a grey from the shared palette through
    // TriangleColB, whereas slope uses colours already multiplied by the light. Hatched sketch
    // mode is tested first and overrides the source, using the palette that holds the intensity
    // index.
    void Triangles2()
    {
        vcPushState(vcsmColor | vcsmPolygon);
        vcSetPolygonShading(false);
        vcTVertexAttributeElementSet3 e = FaceElements();
        if (Grx.RenderingMode == TGrxRenderingMode::rmHatchedSketch) {
            S.TriangleStream3->SetPerPrimitive(S.TriangleColB.data(), 1, S.ColAttributeNPR.get());
        } else {
            switch (Shading.Triangles.Source) {
            case Source::csColor:
                S.TriangleStream3->SetPerPrimitive(S.TriangleColB.data(), 1, S.ColAttributeTL.get());
                break;
            case Source::csElevation:
                S.TriangleStream3->SetPerPrimitive(S.TriangleColB.data(), 1, S.ColAttributeTL.get());
                e |= vcaeWUV;
                break;
            case Source::csSlope: S.TriangleStream3->SetPerPrimitive(S.ColAttributeTLS.get()); break;
            default: vcPopState(); return;
            }
        }
        S.TriangleStream3->Draw(e, 0, T.TriangleCount());
        vcPopState();
    }

    // Sets up the state shared by lit and unlit faces, then hands over to Triangles2 or
    // Triangles1. Both push and pop on top of this state, so it stays in force during their draw
    // call.
    void TriangleFaces()
    {
        vcPushState(vcsmRaster | vcsmSurfaceShader | vcsmTexture | vcsmPolygon);
        if (View.PolygonOffsetReq())
            vcSetDepthOffset(8, 128);
        vcSetPolygonCullMode(1);
        vcSetSurfaceShaderOp(1);
        if (Shading.Triangles.Source == Source::csElevation) {
            const TTerrainSetColorMappingElevation& m = Shading.ColorMapping.Elevation;
            vcSetTexture(m.GetTexture(), 0);
            // Border colours continue the end shades of the scale for coordinates below 0 and
            // above 1. An empty scale has no first or last shade, hence the count test.
            if (const TColorScale2* scale = m.ColorScale.get(); scale && scale->GetCount() > 0) {
                vcSetTextureBorderLoColor(vcColor3ToARGB(scale->GetShadeColor(0), 1.0));
                vcSetTextureBorderHiColor(vcColor3ToARGB(scale->GetShadeColor(scale->GetCount() - 1), 1.0));
            }
            vcSetTextureShaderArg1(1);
            vcSetTextureShaderArg2(0);
            vcSetTextureShaderOp(2);
            vcSetTextureMagFilter(0);
            vcSetTextureMinFilter(0);
        } else {
            // Keeps a texture bound earlier from colouring faces that do not use the ramp.
            vcSetTexture(nullptr, 0);
        }
        if (Shading.Triangles.Lighting.Enabled)
            Triangles2();
        else
            Triangles1();
        vcSetTexture(nullptr, 0);
        vcPopState();
    }

    void TriangleEdges()
    {
        vcPushState(vcsmRaster | vcsmColor);
        // Over faces the edges are half-transparent black. On their own they are light or in the
        // sketch colour, and are tested against the depth buffer without writing to it, so they do
        // not hide what is drawn later.
        if (VS.TriangleFaces) {
            vcSetColor4f(0, 0, 0, 0.5f);
        } else {
            vcSetDepthBufferRead(true);
            vcSetDepthBufferWrite(false);
            if (Grx.RenderingMode == TGrxRenderingMode::rmHatchedSketch)
                vcSetColor4(VS.SketchLineColor);
            else
                vcSetColor4f(1, 1, 1, 0.5f);
        }
        S.EdgeStream3->Clear(1);
        S.EdgeStream3->Draw(vcaeXY | vcaeZ, 0, T.TriangleLineCount());
        vcPopState();
    }

    void ZoneBoundaries()
    {
        vcPushState(vcsmColor | vcsmLine);
        vcSetLineFilter(2);
        vcSetColor4f(0, 0, 0, 1);
        for (const TT3dZoneBoundary& b : T.T3dZoneBoundaries) {
            // A strip needs two vertices to form a segment.
            if (b.Vertices.size() < 2)
                continue;
            vcBegin3(vcpmLineStrip3, false);
            for (const vcTVector3& v : b.Vertices)
                vcVertex3v(v);
            vcEnd3();
        }
        vcPopState();
    }

    // Draws one kind per call: breaklines as open strips, or the remaining lines as closed loops.
    // RenderS calls it once for each kind.
    void Lines(bool Breaklines)
    {
        vcPushState(vcsmRaster | vcsmColor | vcsmPolygon);
        vcSetPolygonShading(true);
        const int32_t n = static_cast<int32_t>(T.T3dVertices.size());
        for (int32_t li = 0; li < T.POBCount(); ++li) {
            const TTerrainLine& l = T.POBList[static_cast<size_t>(li)];
            if ((l.FPOBType == pobBreakline) != Breaklines || l.POBPointList.empty())
                continue;
            // Selection adds blue to the base colour: a breakline goes from (0.5, 0, 0) to (0.5,
            // 0, 0.5).
            const bool selected = l.Flags.Get(TTerrainFlags::Selected);
            if (Breaklines)
                vcSetColor4f(0.5f, 0, selected ? 0.5f : 0, 1);
            else
                vcSetColor4f(0, 0.5f, selected ? 0.5f : 0, 1);
            vcBegin3(Breaklines ? vcpmLineStrip3 : vcpmLineLoop3, false);
            // Point numbers outside the vertex array are skipped, so the line runs straight
            // between the valid neighbours.
            for (int32_t p : l.POBPointList)
                if (p >= 0 && p < n) {
                    const double* q = T.T3dVertices[static_cast<size_t>(p)].Pos;
                    vcVertex3(q[0], q[1], q[2]);
                }
            vcEnd3();
            if (!selected)
                continue;
            // Markers wait until the strip is closed by vcEnd3. The counter k is the position
            // within the line's own list and also advances over skipped points, so it remains
            // comparable with the current item, whose marker gets 4 instead of 3.
            for (size_t k = 0; k < l.POBPointList.size(); ++k) {
                const int32_t p = l.POBPointList[k];
                if (p < 0 || p >= n)
                    continue;
                const double* q = T.T3dVertices[static_cast<size_t>(p)].Pos;
                View.DrawPointMarker3d({{{q[0], q[1], q[2]}}}, static_cast<int32_t>(k) == Grx.CurrentData.Item ? 4 : 3);
            }
        }
        vcPopState();
    }

    void Contours()
    {
        vcPushState(vcsmRaster | vcsmColor);
        // The view decides whether contours are tested against depth.
        vcSetDepthBufferRead(View.WorldDepthBufferReq());
        // Built once for the whole pass and looked up with the contour's original height c.Z, not
        // with a transformed coordinate.
        TScaleColors elevation(Shading.ColorMapping.Elevation);
        for (const TT3dContour& c : T.T3dContours) {
            uint32_t color = 0;
            switch (Shading.Contours.Source) {
            case Source::csTerrainColor: color = VS.Color; break;
            case Source::csColor: color = c.Color; break;
            case Source::csElevation: color = elevation.Packed(c.Z); break;
            default: color = c.Color; break;
            }
            vcSetColor(color | 0xFF000000u);
            if (c.Vertices.size() < 2)
                continue;
            vcBegin3(vcpmLineStrip3, false);
            for (const vcTVector3& v : c.Vertices)
                vcVertex3v(v);
            vcEnd3();
        }
        vcPopState();
    }

    // Relies on PointColors3 and T3dVertices both following the order of PointList. Hidden layers
    // are filtered here, since their vertices are still in the array.
    void Points()
    {
        vcPushState(vcsmColor | vcsmPoint);
        vcSetPointSize(2);
        vcBegin3(vcpmPoints3, false);
        for (size_t i = 0; i < T.T3dVertices.size(); ++i) {
            const TT3dVertex& v = T.T3dVertices[i];
            if (!v.Visible)
                continue;
            vcSetColor(S.PointColors3[i]);
            vcVertex3(v.Pos[0], v.Pos[1], v.Pos[2]);
        }
        vcEnd3();
        vcPopState();
    }

    void DEMPoints()
    {
        const TTerrainDEM2& d = T.DEM2;
        // The sign tests come first because a negative count converted to size_t would become
        // enormous. The product is then formed in size_t, and a height array shorter than the grid
        // draws nothing.
        if (d.XCount <= 0 || d.YCount <= 0 || d.Heights.size() < static_cast<size_t>(d.XCount) * d.YCount)
            return;
        TGrx* own = T.GetGrx();
        vcPushState(vcsmColor | vcsmPoint);
        // The terrain's own graphics object supplies the scale when there is one; otherwise the
        // one being drawn to does.
        vcSetPointSize(2 * (own ? own->DPIScale : Grx.DPIScale));
        const double range = T.MaximumZ - T.MinimumZ;
        const int32_t step = TerrainDEMPointStep(static_cast<int64_t>(d.XCount) * d.YCount);
        vcBegin3(vcpmPoints3, false);
        for (int32_t i = 0; i < d.YCount; i += step)
            for (int32_t j = 0; j < d.XCount; j += step) {
                const float h = d.Heights[static_cast<size_t>(i) * d.XCount + j];
                // Cells without data are recognised by an exact match with the marker value.
                if (h == d.NoDataHeight)
                    continue;
                // Maps height to a grey from 0.2 to 1, so the lowest points still show. Between
                // 100 and 200, a height of 150 gives 50 * 0.8 / 100 + 0.2 = 0.6. A flat terrain
                // has no range to divide by and gets 0.2 throughout.
                const double g = range != 0 ? (h - T.MinimumZ) * 0.8 / range + 0.2 : 0.2;
                vcSetColor4f(static_cast<float>(g), static_cast<float>(g), static_cast<float>(g), 1);
                vcVertex3v(View.TransformVector(d.XPosition + j * d.XDistance, d.YPosition + i * d.YDistance, h));
            }
        vcEnd3();
        vcPopState();
    }

    // Draws a stream in one transparent black. Only the XY element is requested, so heights play
    // no part in the silhouette.
    void Shadow(vcTVertexStream3& Stream, float Alpha, int32_t Count)
    {
        vcPushState(vcsmColor);
        vcSetColor4f(0, 0, 0, Alpha);
        Stream.Clear(1);
        Stream.Draw(vcaeXY, 0, Count);
        vcPopState();
    }
};

}  // namespace

// Brings both build stages up to date in order, then draws from the faces up to the points, so
// later items land on top where depth does not decide. TerrainDrawGrx is set even when the terrain
// is hidden.
void TTerrain::RenderS(TGrx& AGrx)
{
    TerrainDrawGrx = &AGrx;
    const TTerrainViewSettings& vs = GetViewSettings(AGrx);
    if (!vs.Visible)
        return;
    if (UpdateStreamsC)
        CreateStreamsC(AGrx);
    if (UpdateStreamsE || !StreamsE)
        CreateStreamsE(AGrx);
    // The stream reference is valid only after the rebuild above. The values are matched to the
    // members by position, so their order must follow the struct.
    TSoftwareRenderer r{*this, AGrx, View3d(AGrx), vs, GetViewSettingsShading(AGrx), *StreamsE};
    // In this mode the height grid replaces the triangles, and the method returns before edges,
    // zone boundaries and terrain lines.
    if (TerrainMode == 1) {
        if (vs.Triangles && vs.TriangleFaces)
            DEM2.DrawQuads(*this, AGrx);
        if (vs.Contours)
            r.Contours();
        if (vs.Points)
            r.DEMPoints();
        return;
    }
    if (vs.Triangles) {
        if (vs.TriangleFaces)
            r.TriangleFaces();
        if (vs.TriangleEdges)
            r.TriangleEdges();
        // Depends on the elevation source and its boundary switch, not on the faces, so zone
        // boundaries also appear when faces are hidden.
        if (r.Shading.Triangles.Source == Source::csElevation && r.Shading.ColorMapping.Elevation.Boundaries)
            r.ZoneBoundaries();
    }
    if (vs.Lines && vs.Breaklines)
        r.Lines(true);
    if (vs.Lines && vs.Boundaries)
        r.Lines(false);
    if (vs.Contours)
        r.Contours();
    if (vs.Points)
        r.Points();
}

// Uses the same visibility test and rebuild steps as RenderS, so it can be called before or after
// it. At most one silhouette is drawn, with triangles taking precedence over edges and edges over
// points.
void TTerrain::RenderShadowS(TGrx& AGrx)
{
    TerrainDrawGrx = &AGrx;
    const TTerrainViewSettings& vs = GetViewSettings(AGrx);
    if (!vs.Visible)
        return;
    if (UpdateStreamsC)
        CreateStreamsC(AGrx);
    if (UpdateStreamsE || !StreamsE)
        CreateStreamsE(AGrx);
    TSoftwareRenderer r{*this, AGrx, View3d(AGrx), vs, GetViewSettingsShading(AGrx), *StreamsE};
    vcPushState(vcsmRaster);
    // With depth reading and writing off, the shadow is neither hidden by earlier drawing nor able
    // to hide later drawing. The outer pop restores both.
    vcSetDepthBufferRead(false);
    vcSetDepthBufferWrite(false);
    if (vs.Triangles && (vs.TriangleEdges || vs.TriangleFaces)) {
        r.Shadow(*StreamsE->TriangleStream3, 0.4f, TriangleCount());
    } else if (vs.TriangleEdges) {
        r.Shadow(*StreamsE->EdgeStream3, 0.5f, TriangleLineCount());
    } else if (vs.Points) {
        TGrx* own = GetGrx();
        vcPushState(vcsmPoint);
        vcSetPointSize(4 * (own ? own->DPIScale : AGrx.DPIScale));
        r.Shadow(*StreamsE->PointStream3, 0.1f, static_cast<int32_t>(T3dVertices.size()));
        vcPopState();
    }
    vcPopState();
}

}  // namespace vialtro
