// The plan drawing of a terrain: the prepared plan set drawn with one
// stream call per element kind, points through the point quadtree, contours
// with their label gaps, and the labels of points and contours in device
// pixels.
#include "terrain/terrain.h"
#include "terrain/terrain_plan_streams.h"
#include "terrain/terrain_scale_colors.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"

#include "core/program_settings.h"
#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "graphics/gamma_colors.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vialtro {

using namespace polyra;
using Source = TTerrainSetShadingColorSource;

// Paints a terrain in plan for one graphics context. Draw notes the context in TerrainDrawGrx, and
// the drawing methods below, down to a single contour, read the view settings and shading through
// it, so it has to be set before they run. Draw first renews the streams and the labels, then
// paints faces, lines, contours, points and text, the later over the earlier. Labels come before
// contours because a contour leaves a gap where one of its points carries a label. Label positions
// are kept in world coordinates but sizes in device pixels, so a change of scale makes the labels
// be generated again.
TGrx* TerrainDrawGrx = nullptr;

namespace {

// The label view of the engine's current 2D transform (world to device
// pixels, y down); text is measured with the world transform off.
class TEngineLabelView : public TTerrainLabelView {
public:
    vcTVector2 TransformPoint(double X, double Y) const override
    {
        // The engine call changes its arguments in place; X and Y came by value, so the caller's
        // numbers stay as they were.
        vcTransformPoint(X, Y);
        return {{{X, Y}}};
    }
    vcTVector2 InverseTransformPoint(const vcTVector2& P) const override
    {
        double x = P.X, y = P.Y;
        vcInverseTransformPoint(x, y);
        return {{{x, y}}};
    }
    double InverseTransformDistance(const vcTVector2& V) const override
    {
        return vcInverseTransformDistance(V.X, V.Y);
    }
    vcTRectangle TextBoundsAtCursor(const vcTVector2& P, double Angle, const std::string& Text) const override
    {
        // Measuring switches the world transform off and moves the text orientation, so both are
        // saved: the label generator goes on calling TransformPoint, which needs the world
        // transform on. Font and alignment are taken as the caller set them; GenerateTextLabels
        // centres the text, so the bounds lie around P.
        vcPushState(vcsmMatrix | vcsmText);
        vcSetTransformation(false);
        vcMoveTo(P.X, P.Y);
        vcSetTextOrientation(Angle);
        const vcTRectangle r = vcTextBoundsAtCursor(Text);
        vcPopState();
        return r;
    }
};

vcTFontStyles EngineStyles(unsigned Style)
{
    // Bits other than bold and italics are dropped, and 0 gives the plain style.
    vcTFontStyles s;
    if (Style & FontStyleBold)
        s.Include(vcfsBold);
    if (Style & FontStyleItalics)
        s.Include(vcfsItalics);
    return s;
}

// The label font in device pixels: world transform off, font, styles and
// a text height equal to the font size.
void SetLabelFont(const std::string& Font, unsigned Style, int32_t Height)
{
    // Nothing is restored here, so callers push the text and matrix state first. With the
    // transform off, sizes measured or drawn afterwards are pixels at any zoom.
    vcSetTransformation(false);
    vcSetTextFont(Font);
    vcSetTextFontStyles(EngineStyles(Style));
    vcSetTextFontSize(Height);
    vcSetTextHeight(Height);
}

vcTVector2 Extent(const std::string& Text)
{
    // An empty name gets a zero size without asking the engine.
    if (Text.empty())
        return {};
    return vcTextExtent(Text);
}

// The packed colour of a contour by the contour source; false for a source
// that draws no contours.
bool ContourColor(const TTerrainContour& C, const TTerrainViewSettings& VS, const TTerrainSetShading& Shading,
                  uint32_t& Color)
{
    // Color is written just when the answer is true; for the other sources it keeps the value the
    // caller gave it.
    switch (Shading.Contours.Source) {
    case Source::csTerrainColor: Color = VS.Color; return true;
    case Source::csColor: Color = C.Color; return true;
    case Source::csElevation: {
        // The scale is built from the settings on each call, thus once per contour drawn in this
        // mode, and so follows a changed colour mapping at once.
        TScaleColors scale(Shading.ColorMapping.Elevation);
        Color = scale.Packed(C.Z);
        return true;
    }
    default: return false;
    }
}

void DrawElevationBoundaries(const TTerrainViewSettings& VS)
{
    // The line filter and the black colour are meant for the boundaries alone; the pop gives the
    // caller its own state back.
    vcPushState(vcsmLine | vcsmColor);
    vcSetLineFilter(2);
    vcSetColor4f(0, 0, 0, 1);
    for (const TTerrainElevationBoundary& b : VS.ElevationBoundaries)
        b.Draw();
    vcPopState();
}

bool ElevationBoundariesShown(const TTerrainViewSettings& VS, const TTerrainSetShading& Shading)
{
    // Boundaries separate the colours of the elevation mapping, so they need triangles shown and
    // coloured by elevation. Network and raster drawing both ask here, which keeps the two modes
    // alike.
    return VS.Triangles && Shading.Triangles.Source == Source::csElevation && Shading.ColorMapping.Elevation.Boundaries;
}

// False as long as no context has been noted, so it can be asked before the first Draw.
bool Demonstration() { return TerrainDrawGrx && TerrainDrawGrx->Demonstration; }

}  // namespace

TTerrainViewSettings& TTerrain::GetViewSettings(TGrx& AGrx) const
{
    // The settings belong to the view and not to the terrain, so one terrain can look different in
    // two views. The cast goes sideways from the context to the view interface; a context that
    // does not implement it ends in an error, never in a null reference.
    auto* view = dynamic_cast<ITerrainView*>(&AGrx);
    if (!view)
        throw std::runtime_error("TTerrain.GetViewSettings: Unknown Grx type");
    return view->TerrainViewSettings(*this);
}

TTerrainSetShading& TTerrain::GetViewSettingsShading(TGrx& AGrx) const
{
    auto* view = dynamic_cast<ITerrainView*>(&AGrx);
    if (!view)
        throw std::runtime_error("TTerrain.GetViewSettingsShading: Unknown Grx type");
    return view->TerrainShading();
}

void TTerrain::Draw()
{
    // Without a rendering context this does nothing.
    if (RenderingGrx)
        Draw(*RenderingGrx);
}

void TTerrain::Draw(TGrx& AGrx)
{
    // A network without points leaves before any stream or label is touched. A raster goes on,
    // since its heights are in DEM2 and not in the point list.
    if (TerrainMode == 0 && PointCount() == 0)
        return;
    // Must come before the calls below: they take no context and read this pointer.
    TerrainDrawGrx = &AGrx;
    TTerrainViewSettings& vs = GetViewSettings(AGrx);
    const TTerrainSetShading& shading = GetViewSettingsShading(AGrx);
    // The streams are kept from draw to draw and built when flagged as outdated or not there yet.
    // The draw methods below dereference Streams2 without a check and rely on this step.
    if (UpdateStreams2 || !Streams2)
        CreateStreams2(vs, shading, AGrx.Demonstration && AGrx.RenderingMode == TGrxRenderingMode::rmHatchedSketch);
    // A label kind is wanted when its element is shown and its own option is on: elevations
    // switched on with points switched off give no text. GenerateTextLabels and DrawText both read
    // these flags, so they are set before either runs.
    ReqPointElevations = vs.Points && vs.PointElevations;
    ReqPointNames = vs.Points && vs.PointNames;
    ReqContourElevations = vs.Contours && vs.ContourElevations;
    const bool labels = ReqPointElevations || ReqPointNames || ReqContourElevations;
    // Also runs with all labels off while old ones remain, so that the generator sees the setting
    // change to none.
    if (labels || !TextLabels.empty())
        GenerateTextLabels(AGrx);
    if (TerrainMode == 0) {
        if (vs.Triangles)
            DrawTriangles();
        if (vs.Lines && vs.Breaklines)
            DrawBreaklines();
        if (vs.Lines && vs.Boundaries)
            DrawBoundaries();
    } else if (vs.Triangles) {
        if (vs.TriangleFaces)
            DEM2.DrawQuads(*this, AGrx);
        if (ElevationBoundariesShown(vs, shading))
            DrawElevationBoundaries(vs);
    }
    if (vs.Contours)
        DrawContours();
    if (vs.Points)
        DrawPoints();
    if (labels)
        DrawText();
}

void TTerrain::DrawTriangles()
{
    TTerrainViewSettings& vs = GetViewSettings(*TerrainDrawGrx);
    const TTerrainSetShading& shading = GetViewSettingsShading(*TerrainDrawGrx);
    TTerrainPlanStreams& S = *Streams2;
    vcPushState(vcsmPolygon | vcsmTexture | vcsmSurfaceShader | vcsmColor);
    vcPushMatrix();
    // The stream vertices are relative to the stream's origin, and this shift puts them back in
    // world position. Whatever is given in plain world coordinates has to be drawn outside this
    // matrix.
    vcTranslate(S.StreamX, S.StreamY);
    if (vs.TriangleFaces && TriangleCount() > 0) {
        if (!Demonstration())
            vcSetSurfaceShaderOp(1);
        const bool lit = shading.Triangles.Lighting.Enabled;
        switch (shading.Triangles.Source) {
        case Source::csElevation: {
            const TTerrainSetColorMappingElevation& m = shading.ColorMapping.Elevation;
            vcTSurface* texture = m.GetTexture();
            vcSetTexture(texture, 0);
            // Elevations beyond the ends of the texture take the first or last colour of the
            // scale. A missing or empty scale has no such colours, and the border is then left as
            // it is.
            if (const TColorScale2* scale = m.ColorScale.get(); scale && scale->GetCount() > 0) {
                vcSetTextureBorderLoColor(vcColor3ToARGB(scale->GetShadeColor(0), 1.0));
                vcSetTextureBorderHiColor(vcColor3ToARGB(scale->GetShadeColor(scale->GetCount() - 1), 1.0));
            }
            vcSetTextureMagFilter(0);
            vcSetTextureMinFilter(0);
            vcSetTextureShaderArg1(1);
            if (lit) {
                vcSetTextureShaderArg2(0);
                vcSetTextureShaderOp(2);
            } else {
                vcSetTextureShaderOp(0);
            }
            S.TriangleStream->SetPerPrimitive(0, S.ColorIndicesL.data(), 0, 1, S.ColorIndexAttributeL.get());
            break;
        }
        case Source::csSlope:
            vcSetTextureShaderArg1(0);
            vcSetTextureShaderOp(0);
            // Lit and unlit colours are both held ready, so switching the lighting merely picks
            // another attribute.
            S.TriangleStream->SetPerPrimitive(lit ? S.ColorAttributeSL.get() : S.ColorAttributeS.get());
            break;
        default:
            vcSetTextureShaderArg1(0);
            vcSetTextureShaderOp(0);
            S.TriangleStream->SetPerPrimitive(lit ? S.ColorAttributeCL.get() : S.ColorAttributeC.get());
            break;
        }
        // Three vertices per triangle, unshared: 100 triangles draw 300 vertices. The edges below
        // take two per line.
        S.TriangleStream->Draw(vcpmTriangles, 0, 3 * TriangleCount());
        // Unbound before the edges, which are drawn in a plain colour under the same pushed state.
        vcSetTexture(nullptr, 0);
    }
    if (vs.TriangleEdges && TriangleLineCount() > 0) {
        // Over filled faces the edges are a faint black that lets the face colours through; alone
        // they are opaque dark grey.
        if (vs.TriangleFaces)
            vcSetColor4f(0, 0, 0, 0.2f);
        else
            SetColorRGB(0x303030, 1);
        S.EdgeStream->Draw(vcpmLines, 0, 2 * TriangleLineCount());
    }
    // The shift to the stream's origin ends here, because the elevation boundaries carry world
    // coordinates.
    vcPopMatrix();
    if (ElevationBoundariesShown(vs, shading))
        DrawElevationBoundaries(vs);
    vcPopState();
}

void TTerrain::DrawBreaklines()
{
    TTerrainPlanStreams& S = *Streams2;
    if (S.BreaklineCount <= 0)
        return;
    vcPushMatrix();
    vcTranslate(S.StreamX, S.StreamY);
    S.BreaklineStream->SetPerPrimitive(S.ColorAttributeBreakLines.get());
    S.BreaklineStream->Draw(vcpmLines, 0, 2 * S.BreaklineCount);
    vcPopMatrix();
}

void TTerrain::DrawBoundaries()
{
    TTerrainPlanStreams& S = *Streams2;
    if (S.BoundaryCount <= 0)
        return;
    vcPushMatrix();
    vcTranslate(S.StreamX, S.StreamY);
    // The demonstration draws all boundaries in the one colour of the view settings, with the
    // stream's own source in slot 2 emptied first. The other branch sets its colour attribute
    // again on each draw, so it does not depend on what this one left.
    if (Demonstration()) {
        const TTerrainViewSettings& vs = GetViewSettings(*TerrainDrawGrx);
        vcPushState(vcsmLine | vcsmColor);
        vcSetColor4(vs.BoundaryColor);
        vcSetLineFilter(2);
        S.BoundaryStream->VertexSource[2] = {};
        S.BoundaryStream->Draw(vcpmLines, 0, 2 * S.BoundaryCount);
        vcPopState();
    } else {
        S.BoundaryStream->SetPerPrimitive(S.ColorAttributeBoundaries.get());
        S.BoundaryStream->Draw(vcpmLines, 0, 2 * S.BoundaryCount);
    }
    vcPopMatrix();
}

void TTerrain::DrawContours()
{
    vcPushState(vcsmCurve);
    // Set once for all contours; it concerns the curves the engine draws itself, while DrawBezier4
    // has its own fixed number of steps.
    vcSetCurveQuality(1);
    for (const auto& c : ContourList)
        c->Draw();
    vcPopState();
}

void TTerrain::DrawPoints()
{
    TGrx& grx = *TerrainDrawGrx;
    const TTerrainViewSettings& vs = GetViewSettings(grx);
    TGrx* own = GetGrx();
    // The scale of the terrain's own context goes first; the drawing context's serves when there
    // is none.
    const double dpi = own ? own->DPIScale : grx.DPIScale;
    vcPushState(vcsmPoint | vcsmColor);
    if (grx.Demonstration) {
        vcSetPointSize(2 * dpi);
        vcSetColor4(vs.PointColor);
        vcBegin(vcpmPoints);
        // The whole list is drawn here, without the quadtree and without the visibility flags.
        for (const TTerrainPoint& p : PointList)
            vcVertex2(p.FX, p.FY);
        vcEnd();
    } else if (TerrainMode == 1) {
        vcSetPointSize(std::min(2.0, grx.ViewScaleX * 0.5 + 0.5) * dpi);
        DEM2.DrawPoints(*this, grx);
    } else {
        // Points shrink as the view zooms out and stop growing at 2 pixels before the DPI factor:
        // a view scale of 0.2 gives 0.6, 1 gives 1, and 3 or more gives 2.
        vcSetPointSize(std::min(2.0, grx.ViewScaleX * 0.5 + 0.5) * dpi);
        UpdatePointTree();
        if (PointTree) {
            const TTerrainPlanStreams& S = *Streams2;
            TQuadTreeSearch search(grx);
            // The smallest distance is a quarter-pixel step turned into world units, so it has to
            // be worked out anew for each draw as the zoom changes.
            search.SetMinD(vcInverseTransformDistance(0.25, 0.25));
            vcBeginFormat(vcpmPoints, vcvfVertex2d | vcvfColor);
            const size_t visible = S.PointVisible.size();
            PointTree->ForEach(
                [&](int32_t, int32_t, int32_t i) {
                    const size_t k = static_cast<size_t>(i);
                    // An index past the end of the visibility list is skipped. The colours are
                    // read with the same index and no check of their own, so PointColors must be
                    // at least as long as PointVisible.
                    if (k >= visible || !S.PointVisible[k])
                        return;
                    // The format carries a colour with each vertex, so the colour has to be set
                    // before the vertex is added.
                    vcSetColor(S.PointColors[k]);
                    vcAddVertex2(PointList[k].FX, PointList[k].FY);
                },
                &search);
            vcEnd();
        }
    }
    vcPopState();
}

void TTerrain::DrawText()
{
    vcPushState(vcsmText | vcsmMatrix);
    // Uses the font stored by GenerateTextLabels, the one the label sizes were measured with, so
    // that text and boxes agree.
    SetLabelFont(FixedFont, FixedFontStyle, FixedFontHeight);
    if (ReqContourElevations)
        DrawContourText();
    if (ReqPointElevations || ReqPointNames)
        DrawPointText();
    vcPopState();
}

void TTerrain::DrawContourText()
{
    TGrx& grx = *TerrainDrawGrx;
    const TTerrainViewSettings& vs = GetViewSettings(grx);
    const TTerrainSetShading& shading = GetViewSettingsShading(grx);
    const double width = grx.ContextWidth(), height = grx.ContextHeight();
    vcPushState(vcsmText | vcsmColor);
    // The same alignment as when the label bounds were measured; another one would shift the text
    // out of its gap.
    vcSetTextAlignment(vcalCenter);
    for (const auto& c : ContourList) {
        uint32_t color = 0;
        ContourColor(*c, vs, shading, color);
        // Keeps the low 24 bits and sets the top byte to 0x80, as the contour's line does:
        // 0xFF336699 becomes 0x80336699.
        vcSetColor((color & 0xFFFFFFu) | 0x80000000u);
        std::string text;
        for (const TTerrainContourPoint& v : c->PointList) {
            const TTerrainTextLabel* label = v.TextLabel;
            if (!label || label->Rejected)
                continue;
            const vcTRectangle& b = label->Bounds;
            if (b.P2.X < 0 || b.P1.X >= width || b.P2.Y < 0 || b.P1.Y >= height)
                continue;
            // Formatted at the first label that is drawn and reused for the rest of the contour,
            // whose points share one height. Major and minor contours have their own number of
            // decimals, chosen as in GetContourTextLabelSizes.
            if (text.empty())
                text = TerrainElevationText(c->Z, c->Major ? vs.DecimalPlaces[1] : vs.DecimalPlaces[2]);
            double x = label->PosWorld.X, y = label->PosWorld.Y;
            vcTransformPoint(x, y);
            vcSetTextOrientation(label->Angle);
            vcTextOut(x, y, text);
        }
    }
    vcPopState();
}

void TTerrain::DrawPointText()
{
    if (!PointTextLabelData)
        return;
    TGrx& grx = *TerrainDrawGrx;
    const TTerrainViewSettings& vs = GetViewSettings(grx);
    const double width = grx.ContextWidth(), height = grx.ContextHeight();
    const bool demo = grx.Demonstration;
    vcPushState(vcsmText | vcsmLine | vcsmColor);
    if (demo) {
        vcSetColor4(vs.PointTextColor);
    } else {
        vcSetColor4f(1, 1, 1, 1);
        vcSetLineSmoothing(false);
    }
    const TTerrainLayer* lastLayer = nullptr;
    bool layerVisible = true;
    for (int32_t i = 0; i < PointCount(); ++i) {
        const TTerrainPoint& p = PointList[static_cast<size_t>(i)];
        const TTerrainPointTextData* data = PointTextLabelData->Items(i);
        if (!data || !data->TextLabel || data->TextLabel->Rejected)
            continue;
        // The layer settings are searched again when the layer differs from that of the last
        // labelled point, so labelled points in layers A, A, B, A cost three searches. A layer
        // without settings counts as visible.
        if (p.FLayer != lastLayer || i == 0) {
            lastLayer = p.FLayer;
            const auto it = std::find_if(vs.Layers.begin(), vs.Layers.end(),
                                         [&p](const TTerrainLayerSettings& l) { return l.Layer == p.FLayer; });
            layerVisible = it == vs.Layers.end() || it->Visible;
        }
        if (!layerVisible)
            continue;
        // The anchor is transformed at each draw and the box built around it from the stored pixel
        // sizes, so labels follow a pan without being generated again.
        double ax = data->TextLabel->PosWorld.X, ay = data->TextLabel->PosWorld.Y;
        vcTransformPoint(ax, ay);
        const vcTRectangle box = PointTextLabelBounds({{{ax, ay}}}, {{{data->NameSize[0], data->NameSize[1]}}},
                                                      {{{data->ElevationSize[0], data->ElevationSize[1]}}},
                                                      ReqPointNames, ReqPointElevations);
        // A box that lies wholly outside the context is skipped before its text is formatted.
        if (width <= box.Left || box.Right < 0 || height <= box.Top || box.Bottom < 0)
            continue;
        const std::string elevation = ReqPointElevations ? TerrainElevationText(p.FZ, vs.DecimalPlaces[0]) : "";
        auto text = [&](double x, double y, vcTRectAlignment a, const std::string& s) {
            if (demo) {
                DrawVectorText(x, y, s);
            } else {
                vcSetTextAlignment(a);
                vcTextOut(x, y, s);
            }
        };
        // Vector text ignores the alignment given to the helper, so the y passed in alone places
        // it; the name goes 8 pixels further down for it.
        const double nameTop = demo ? box.Top + 8 : box.Top;
        if (ReqPointNames && ReqPointElevations) {
            text(box.Left, nameTop, vcalTopLeft, p.FName);
            text(box.Left, box.Bottom, vcalBottomLeft, elevation);
            // The line runs at the anchor's height, between the name above and the elevation
            // below; without a name there is nothing to divide.
            if (!p.FName.empty())
                vcLine(box.Left, ay, box.Right, ay);
        } else if (ReqPointNames) {
            text(box.Left, nameTop, vcalTopLeft, p.FName);
        } else {
            text(box.Left, box.Bottom, vcalBottomLeft, elevation);
        }
    }
    vcPopState();
}

void TTerrain::DrawVectorText(double X, double Y, const std::string& Text)
{
    // The qualifier is needed because this method hides the free function of the same name.
    // Dividing by 32.0 keeps the fraction: a height of 16 gives a scale of 0.5, where whole
    // numbers would give 0.
    vialtro::DrawVectorText(X, Y, FixedFontHeight / 32.0, Text, true);
}

void TTerrain::GetPointTextLabelSizes(const std::string& Font, unsigned FontStyle, int32_t FontHeight, TGrx& AGrx)
{
    if (!PointTextLabelData)
        return;
    vcPushState(vcsmText | vcsmMatrix);
    SetLabelFont(Font, FontStyle, FontHeight);
    const TTerrainViewSettings& vs = GetViewSettings(AGrx);
    for (int32_t i = 0; i < PointCount(); ++i) {
        TTerrainPointTextData* data = PointTextLabelData->Items(i);
        if (!data)
            continue;
        const TTerrainPoint& p = PointList[static_cast<size_t>(i)];
        // Both sizes are measured whichever label is switched on, so turning names or elevations
        // on later needs no new measuring. The elevation is formatted with the same decimals as in
        // DrawPointText, or the box would not fit.
        const vcTVector2 n = Extent(p.FName);
        const vcTVector2 e = Extent(TerrainElevationText(p.FZ, vs.DecimalPlaces[0]));
        data->NameSize[0] = static_cast<float>(n.X);
        data->NameSize[1] = static_cast<float>(n.Y);
        data->ElevationSize[0] = static_cast<float>(e.X);
        data->ElevationSize[1] = static_cast<float>(e.Y);
    }
    vcPopState();
}

void TTerrain::GetContourTextLabelSizes(const std::string& Font, unsigned FontStyle, int32_t FontHeight, TGrx& AGrx)
{
    vcPushState(vcsmText | vcsmMatrix);
    SetLabelFont(Font, FontStyle, FontHeight);
    const TTerrainViewSettings& vs = GetViewSettings(AGrx);
    for (const auto& c : ContourList)
        c->TextSizeElevation = Extent(TerrainElevationText(c->Z, c->Major ? vs.DecimalPlaces[1] : vs.DecimalPlaces[2]));
    vcPopState();
}

void TTerrain::GenerateTextLabels(TGrx& AGrx)
{
    const TTerrainViewSettings& vs = GetViewSettings(AGrx);
    // One number for the combination of wanted labels, compared with that of the last run: names
    // with contour elevations give 1 + 4 = 5.
    const int32_t code = (ReqPointNames ? 1 : 0) + (ReqPointElevations ? 2 : 0) + (ReqContourElevations ? 4 : 0);
    // The members hold the font of the last measuring, the namespace values the font now set.
    // Where the names are equal the qualifier is what reaches the namespace value; without it the
    // member would be compared with itself.
    const bool fontChanged =
        FixedFont != FixedFontName || FixedFontStyle != vialtro::FixedFontStyle || FixedFontHeight != vialtro::FixedFontHeight;
    // Placement depends on the scale and not on the position of the view, so a pan alone ends here
    // and the labels stay.
    if (code == PreviousTextLabelSetting && std::fabs(AGrx.ViewScaleX - PreviousTextLabelScale) <= 1e-5 &&
        !PointsChanged && !ContoursChanged && !fontChanged)
        return;
    PreviousTextLabelSetting = code;
    PreviousTextLabelScale = AGrx.ViewScaleX;
    const bool created = CreateTextLabelData(code != 0 || TextProcessedOnce);
    if (fontChanged || PointsChanged || ContoursChanged) {
        FixedFont = FixedFontName;
        FixedFontStyle = vialtro::FixedFontStyle;
        FixedFontHeight = vialtro::FixedFontHeight;
        GetPointTextLabelSizes(FixedFont, FixedFontStyle, FixedFontHeight, AGrx);
        GetContourTextLabelSizes(FixedFont, FixedFontStyle, FixedFontHeight, AGrx);
    } else if (created) {
        // Newly made point data has no sizes yet. The contours keep theirs in themselves, so with
        // font and data unchanged they need no new measuring.
        GetPointTextLabelSizes(FixedFont, FixedFontStyle, FixedFontHeight, AGrx);
    }
    // In a demonstration the labels are placed once and then stay; a later change still renews the
    // sizes above.
    if (AGrx.Demonstration && TextProcessedOnce)
        return;
    TEngineLabelView view;
    // SetLabelFont is not used here, as it would switch off the world transform that the label
    // view works with. The transform is left alone, so pushing the text state is enough.
    vcPushState(vcsmText);
    vcSetTextAlignment(vcalCenter);
    vcSetTextFont(FixedFont);
    vcSetTextFontStyles(EngineStyles(FixedFontStyle));
    vcSetTextFontSize(FixedFontHeight);
    vcSetTextHeight(FixedFontHeight);
    GenerateTextLabels(view, vs);
    vcPopState();
    if (AGrx.Demonstration)
        TextProcessedOnce = true;
}

// ---- contours ----

void TTerrainContour::DrawBezier4(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                                  double Y4, double U1, double U2)
{
    vcBegin(vcpmLineStrip);
    for (int k = 0; k < 32; ++k) {
        // Dividing by 31 makes the 32 points reach both ends: for U1 = 0 and U2 = 0.4 the first
        // lies at 0 and the last at 0.4, with 31 pieces between.
        const vcTVector2 p = EvaluateBezier4(X1, Y1, X2, Y2, X3, Y3, X4, Y4, U1 + k / 31.0 * (U2 - U1));
        vcVertex2(p.X, p.Y);
    }
    vcEnd();
}

void TTerrainContour::Draw()
{
    TTerrain* t = Terrain();
    if (!t || !TerrainDrawGrx || Count() < 2)
        return;
    const TTerrainViewSettings& vs = t->GetViewSettings(*TerrainDrawGrx);
    const TTerrainSetShading& shading = t->GetViewSettingsShading(*TerrainDrawGrx);
    uint32_t color = 0;
    if (!ContourColor(*this, vs, shading, color))
        return;
    // Entry i of both control lists belongs to the piece from point i to point i + 1. If either
    // list does not match the points in length, the contour is drawn straight, which also keeps
    // the indexing below in range.
    const bool smooth = vs.ContourSplines && Control1.size() == PointList.size() && Control2.size() == PointList.size();
    vcPushState(vcsmColor);
    vcSetColor((color & 0xFFFFFFu) | 0x80000000u);
    for (size_t i = 0; i + 1 < PointList.size(); ++i) {
        const TTerrainContourPoint& a = PointList[i];
        const TTerrainContourPoint& b = PointList[i + 1];
        if (vs.ContourElevations && a.TextLabel) {
            // A label belongs to the piece that starts at its point, and U is the share drawn from
            // either end. With U = 0.4 the piece is drawn from 0 to 0.4 and from 0.6 to 1, leaving
            // the middle fifth for the text.
            const double u = a.TextLabel->U;
            if (smooth) {
                DrawBezier4(a.X, a.Y, Control1[i].X, Control1[i].Y, Control2[i].X, Control2[i].Y, b.X, b.Y, 0, u);
                DrawBezier4(a.X, a.Y, Control1[i].X, Control1[i].Y, Control2[i].X, Control2[i].Y, b.X, b.Y, 1 - u,
                            1);
            } else {
                const double dx = b.X - a.X, dy = b.Y - a.Y;
                vcLine(a.X, a.Y, a.X + u * dx, a.Y + u * dy);
                vcLine(b.X, b.Y, b.X - u * dx, b.Y - u * dy);
            }
        } else if (smooth) {
            vcBezier(a.X, a.Y, Control1[i].X, Control1[i].Y, Control2[i].X, Control2[i].Y, b.X, b.Y);
        } else {
            vcLine(a.X, a.Y, b.X, b.Y);
        }
    }
    vcPopState();
}

void TTerrainElevationBoundary::Draw() const
{
    // VertexCount may be smaller than the array, and the smaller of the two counts. A negative
    // value is raised to 0 before the cast, since -1 as size_t would be huge and let the whole
    // array through.
    const size_t n = std::min(Vertices.size(), static_cast<size_t>(std::max(VertexCount, 0)));
    if (n < 2)
        return;
    vcBegin(vcpmLineStrip);
    for (size_t i = 0; i < n; ++i)
        vcVertex2(Vertices[i].X, Vertices[i].Y);
    vcEnd();
}

}  // namespace vialtro
