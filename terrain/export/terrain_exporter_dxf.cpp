/*
 * Writes one terrain to a DXF output: triangles, points with their texts, breaklines and
 * boundaries, then contours with elevation labels. ExportTerrain stores its arguments in members
 * that the other methods read, so those depend on it having run first. It clips the terrain's
 * contours for the time of the export, and UpdateState then builds one item per point and per
 * clipped contour, with the contours' spline geometry. The export methods walk these items,
 * setting layer and pen before the entities. At the end the contours are restored and the contour
 * items lose their links, so their Item must not be used afterwards.
 */
#include "terrain/export/terrain_exporter_dxf.h"

#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_text_label.h"
#include "terrain/terrain_triangle.h"

#include "engine/geometry.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/drivers/text_extent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using polyra::vcTVector2;

namespace {

// Puts the terrain's contours back as they were before clipping, whatever
// leaves the export; the contour items then lose their links to the clipped
// contours, which are gone.
class TContourRestorer {
public:
    TContourRestorer(TTerrain& T, std::vector<std::unique_ptr<TTerrainExporterDxfContour>>& Items)
        : FTerrain(T), FItems(Items)
    {
    }
    ~TContourRestorer()
    {
        FTerrain.RestoreContours();
        for (auto& c : FItems)
            c->Item = nullptr;
    }
    // A copy would restore the same terrain's contours a second time.
    TContourRestorer(const TContourRestorer&) = delete;
    TContourRestorer& operator=(const TContourRestorer&) = delete;

private:
    TTerrain& FTerrain;
    // A reference to the exporter's own list: the guard is created before UpdateState fills it,
    // and its destructor must see the items added since.
    std::vector<std::unique_ptr<TTerrainExporterDxfContour>>& FItems;
};

// The bits are handed over untranslated, so bold and italics must have the same values in both
// style types.
polyra::vcTFontStyles EngineStyles(vcTFontStyles Styles) { return polyra::vcTFontStyles{Styles}; }

double TextWidth(const std::string& Text, const TTerrainDxfExportSettingsText& T, double S)
{
    return PrintedTextExtent(Text, T.FontName, EngineStyles(T.FontStyle), T.TextSize, 0, S).X;
}

}  // namespace

// ---- contour items ----

TTerrainExporterDxfContour::TTerrainExporterDxfContour(TTerrainExporterDxf* AOwner, const TTerrainContour* AItem)
    : TTerrainExporterDxfItem(AOwner), Item(AItem)
{
}

TTerrainExporterDxfContour::~TTerrainExporterDxfContour() = default;

void TTerrainExporterDxfContour::InitializeTextLabels()
{
    // Cleared first because resize alone would keep labels of an earlier run. There is one slot
    // per segment, so 5 points give 4 slots, and an empty contour gives 0 instead of -1.
    TextLabels.clear();
    TextLabels.resize(static_cast<size_t>(std::max(Item->Count() - 1, 0)));
}

void TTerrainExporterDxfContour::CalculateNormals(double SplineFactor)
{
    // The geometry of the terrain's own smooth form, on a loose copy so that
    // the terrain keeps its view's form.
    TTerrainContour copy(nullptr);
    copy.PointList = Item->PointList;
    copy.CalculateNormals(SplineFactor);
    Normals = std::move(copy.Normal);
}

// Works from Normals, so CalculateNormals has to run first; again on a loose copy, which leaves
// the terrain's own contour unchanged.
void TTerrainExporterDxfContour::CalculateControlPoints()
{
    TTerrainContour copy(nullptr);
    copy.PointList = Item->PointList;
    copy.Normal = Normals;
    copy.CalculateControlPoints();
    ControlPoints1 = std::move(copy.Control1);
    ControlPoints2 = std::move(copy.Control2);
}

// Walks the segments with r as the distance still to go before the next label, and puts a label at
// the middle of a segment once r is negative and the segment is long enough. With spacings 4 and
// 8, border 0.4, text width 1 and segments of length 5, r runs 4, -1 (label, r = 8), 8, 3, -2
// (label), so the second and fifth segments get one. TextLabelSize must be set before the call.
void TTerrainExporterDxfContour::GenerateTextLabels(bool Splines, double Spacing1, double Spacing2, double Border)
{
    const double w = TextLabelSize.X;
    double r = Spacing1;
    const int32_t n = Item->Count();
    if (TextLabels.size() < static_cast<size_t>(std::max(n - 1, 0)))
        TextLabels.resize(static_cast<size_t>(std::max(n - 1, 0)));
    for (int32_t i = 0; i + 1 < n; ++i) {
        const size_t a = static_cast<size_t>(i);
        const TTerrainContourPoint& p = Item->PointList[a];
        const TTerrainContourPoint& q = Item->PointList[a + 1];
        const double L = std::hypot(q.X - p.X, q.Y - p.Y);
        // A segment too short for the text does not use up the label: r only falls further, and
        // the next segment that is long enough takes it.
        if (L > Border + w && r < 0) {
            vcTVector2 anchor{{{(p.X + q.X) / 2, (p.Y + q.Y) / 2}}};
            // On a spline the middle of the chord can lie beside the drawn curve, so the anchor is
            // the curve's own point at parameter 0.5. Without control points for the segment the
            // chord's middle stays.
            if (Splines && a < ControlPoints1.size() && a < ControlPoints2.size())
                anchor = TTerrainContour::EvaluateBezier4(p.X, p.Y, ControlPoints1[a].X, ControlPoints1[a].Y,
                                                          ControlPoints2[a].X, ControlPoints2[a].Y, q.X, q.Y, 0.5);
            double angle = polyra::VectorAngleXY(q.X - p.X, q.Y - p.Y);
            // Turns texts that would stand upside down by half a circle: 170 degrees becomes -10,
            // and 200 becomes 20. Exactly 90 and 270 are left alone. The test expects angles
            // counted from 0 up to a full circle.
            if (angle > std::numbers::pi / 2 && angle < 3 * std::numbers::pi / 2)
                angle -= std::numbers::pi;
            auto label = std::make_unique<TTerrainTextLabel>();
            label->PosWorld = anchor;
            label->PosDevice = anchor;
            label->Angle = static_cast<float>(angle);
            TextLabels[a] = std::move(label);
            r = Spacing2;
        } else {
            // Empties the slot, so that generating again leaves no label from the previous call.
            TextLabels[a].reset();
            r -= L;
        }
    }
}

// Counts the filled slots only; TextLabels.size() is the number of segments. It does not use Item,
// so it also works after the export.
int32_t TTerrainExporterDxfContour::LabelCount() const
{
    return static_cast<int32_t>(std::count_if(TextLabels.begin(), TextLabels.end(), [](const auto& l) { return !!l; }));
}

// ---- the exporter ----

TTerrainExporterDxf::TTerrainExporterDxf() = default;
TTerrainExporterDxf::~TTerrainExporterDxf() = default;

TTerrainExporterDxfPoint& TTerrainExporterDxf::NewPoint(const TTerrainPoint& Item)
{
    // The item keeps the address of the terrain's point, not a copy, so the point must outlive its
    // use here. Items are held by pointer, and the returned reference therefore stays valid while
    // the list grows.
    Points.push_back(std::make_unique<TTerrainExporterDxfPoint>(this, &Item));
    return *Points.back();
}

TTerrainExporterDxfContour& TTerrainExporterDxf::NewContour(const TTerrainContour& Item)
{
    Contours.push_back(std::make_unique<TTerrainExporterDxfContour>(this, &Item));
    return *Contours.back();
}

TTerrainExporterDxfPoint& TTerrainExporterDxf::GetPoint(int32_t Index) const
{
    // An index outside the list throws std::out_of_range. That includes negative ones, which the
    // cast turns into huge values.
    return *Points.at(static_cast<size_t>(Index));
}

TTerrainExporterDxfContour& TTerrainExporterDxf::GetContour(int32_t Index) const
{
    return *Contours.at(static_cast<size_t>(Index));
}

void TTerrainExporterDxf::SetPen(uint32_t Color) { DxfOutput->PrnSetPen(static_cast<int32_t>(Color), 10, 1, 1.0, false); }

void TTerrainExporterDxf::ExportTerrain(TDxfOutput& ADxfOutput, double APrintScale,
                                        TTerrainDxfExportSettings& ASettings, TTerrain& ATerrain)
{
    DxfOutput = &ADxfOutput;
    PrintScale = APrintScale;
    Settings = &ASettings;
    Terrain = &ATerrain;
    // Leaves before the contours are touched; items from an earlier export stay in the lists.
    if (!Settings->Output)
        return;
    // Storing must come before clipping, or the restorer would bring back the clipped contours.
    Terrain->StoreContours();
    Terrain->ClipContours();
    // From here on an exception in any step also restores the contours. The guard lives to the end
    // of the function, so it outlasts every use of the contour items.
    const TContourRestorer restorer(*Terrain, Contours);
    UpdateState();
    if (Settings->Triangles.Output)
        ExportTriangles();
    // Names and elevations are written from within ExportPoints, so switching the points off drops
    // them too.
    if (Settings->Points.Output)
        ExportPoints();
    if (Settings->Breaklines.Output || Settings->Boundaries.Output)
        ExportLines();
    if (Settings->ContoursMinor.Output || Settings->ContoursMajor.Output)
        ExportContours();
}

// Must run after ClipContours, since the items point to the contours in the list at this moment.
// The old items are dropped first, so an exporter can be used for several terrains in turn.
void TTerrainExporterDxf::UpdateState()
{
    Points.clear();
    Contours.clear();
    Points.reserve(static_cast<size_t>(Terrain->PointCount()));
    for (const TTerrainPoint& p : Terrain->PointList)
        NewPoint(p);
    Contours.reserve(Terrain->ContourList.size());
    for (const auto& c : Terrain->ContourList) {
        TTerrainExporterDxfContour& item = NewContour(*c);
        item.InitializeTextLabels();
        // The order matters: the control points are derived from the normals. Both are worked out
        // even with ContourSplines off, where the drawing does not use them.
        item.CalculateNormals(Settings->ContourSplineFactor);
        item.CalculateControlPoints();
    }
}

// ---- triangles ----

void TTerrainExporterDxf::ExportTriangles()
{
    if (Terrain->TriangleCount() == 0)
        return;
    DxfOutput->SetLayer(Settings->Triangles.Layer);
    SetPen(Settings->Triangles.Color);
    for (int32_t i = 0; i < Terrain->TriangleCount(); ++i)
        ExportTriangle(i);
}

void TTerrainExporterDxf::ExportTriangle(int32_t Index)
{
    // A triangle holds indices into the terrain's points, so the corners are looked up for each
    // one.
    const TTerrainTriangle& t = Terrain->GetTriangle(Index);
    const TTerrainPoint& a = Terrain->GetPoint(t.Points[0]);
    const TTerrainPoint& b = Terrain->GetPoint(t.Points[1]);
    const TTerrainPoint& c = Terrain->GetPoint(t.Points[2]);
    DxfOutput->Prn3DTriangle(a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z(), c.X(), c.Y(), c.Z());
}

// ---- points ----

void TTerrainExporterDxf::ExportPoints()
{
    // The engine's text state as it was, after.
    const polyra::vcTStateScope saved(polyra::vcsmText);
    for (const auto& p : Points)
        ExportPoint(*p);
}

void TTerrainExporterDxf::ExportPoint(TTerrainExporterDxfPoint& Point)
{
    const TTerrainPoint& p = *Point.Item;
    // Raises an error, which ends the export, when the point's layer has no entry. The settings
    // must therefore follow the terrain's layers before an export; FollowLayers does that.
    const TTerrainLayerDxfExportSettings& layer = Settings->GetLayerSettings(p.FLayer);
    if (!layer.Output)
        return;
    // A point without a layer gives an empty name, so %L expands to nothing.
    const std::string layerName = p.FLayer ? p.FLayer->Name : std::string();
    // With the template "%T_%L", terrain "Site" and layer "Trees", the point goes to layer
    // "Site_Trees". Expanding per point lets one setting spread the points over several DXF
    // layers.
    DxfOutput->SetLayer(ExpandTerrainLayerName(Settings->Points.Layer, layerName, Terrain->Name));
    SetPen(Settings->Points.Color);
    DxfOutput->PrnPoint(p.X(), p.Y(), p.Z(), 1.0, psCircle);
    if (Settings->PointNames.Output || Settings->PointElevations.Output)
        ExportPointText(Point);
}

void TTerrainExporterDxf::ExportPointText(TTerrainExporterDxfPoint& Point)
{
    const TTerrainPoint& p = *Point.Item;
    const TTerrainLayerDxfExportSettings& layer = Settings->GetLayerSettings(p.FLayer);
    if (!layer.Output)
        return;
    const std::string layerName = p.FLayer ? p.FLayer->Name : std::string();
    const double S = PrintScale;
    // Offsets in centimetres on paper, turned into world units: at a print scale of 1000, dx is 1
    // and dy is 0.5. The gap to the point thus looks the same on paper at every scale.
    const double dx = 0.1 * S / 100, dy = 0.05 * S / 100;
    const std::string name(p.FName.View());
    const TTerrainDxfExportSettingsText& N = Settings->PointNames;
    const TTerrainDxfExportSettingsText& E = Settings->PointElevations;
    const std::string elevation = TerrainElevationText(p.Z(), E.DecimalPlaces);
    // A point without a name gets no name text: an empty text is an entity
    // that other programs list and no one can see or pick.
    const bool named = name.find_first_not_of(' ') != std::string::npos;
    // The name stands above the point's height with its bottom left corner at +dy, the elevation
    // below it with its top left corner at -dy, so the two do not overlap.
    if (N.Output && named) {
        DxfOutput->SetLayer(ExpandTerrainLayerName(N.Layer, layerName, Terrain->Name));
        DxfOutput->PrnString(name, polyra::vcalBottomLeft, N.FontName, EngineStyles(N.FontStyle),
                             static_cast<int32_t>(N.Color), N.TextSize, 0, p.X() + dx, p.Y() + dy, 0);
    }
    if (E.Output) {
        DxfOutput->SetLayer(ExpandTerrainLayerName(E.Layer, layerName, Terrain->Name));
        DxfOutput->PrnString(elevation, polyra::vcalTopLeft, E.FontName, EngineStyles(E.FontStyle),
                             static_cast<int32_t>(E.Color), E.TextSize, 0, p.X() + dx, p.Y() - dy, 0);
    }
    if (N.Output && E.Output && named) {
        const double w = std::max(TextWidth(name, N, S), TextWidth(elevation, E, S));
        DxfOutput->SetLayer(ExpandTerrainLayerName(Settings->PointDecorations.Layer, layerName, Terrain->Name));
        SetPen(Settings->PointDecorations.Color);
        DxfOutput->PrnLine(p.X() + dx, p.Y(), p.X() + dx + w, p.Y());
    }
}

// ---- lines ----

void TTerrainExporterDxf::ExportLines()
{
    for (int32_t i = 0; i < Terrain->POBCount(); ++i) {
        // Every line type other than pobBreakline is handled as a boundary, here and in
        // ExportLine; the two tests must agree.
        const bool breakline = Terrain->GetLine(i).FPOBType == pobBreakline;
        if (breakline ? Settings->Breaklines.Output : Settings->Boundaries.Output)
            ExportLine(i);
    }
}

void TTerrainExporterDxf::ExportLine(int32_t Index)
{
    const TTerrainLine& line = Terrain->GetLine(Index);
    const bool breakline = line.FPOBType == pobBreakline;
    const TTerrainDxfExportSettingsLine& s = breakline ? Settings->Breaklines : Settings->Boundaries;
    DxfOutput->SetLayer(s.Layer);
    SetPen(s.Color);
    DxfOutput->PrnPolyline3DBegin(!breakline);
    for (int32_t k = 0; k < line.Count(); ++k) {
        const TTerrainPoint& p = Terrain->GetPoint(line.GetPoint(k));
        DxfOutput->PrnPolyPoint3D(p.X(), p.Y(), p.Z());
    }
    DxfOutput->PrnPolyline3DEnd();
}

// ---- contours ----

const TTerrainDxfExportSettingsText& TTerrainExporterDxf::ContourTextSettings(
    const TTerrainExporterDxfContour& Contour) const
{
    return Contour.Item->Major ? Settings->ContoursMajorElevations : Settings->ContoursMinorElevations;
}

void TTerrainExporterDxf::ExportContours()
{
    // The engine's text state as it was, after.
    const polyra::vcTStateScope saved(polyra::vcsmText);
    // Set after the scope above has saved the state, so the alignment goes back with it.
    polyra::vcSetTextAlignment(polyra::vcalCenter);
    for (const auto& c : Contours) {
        const bool on = c->Item->Major ? Settings->ContoursMajor.Output : Settings->ContoursMinor.Output;
        if (on)
            ExportContour(*c);
    }
}

void TTerrainExporterDxf::ExportContour(TTerrainExporterDxfContour& Contour)
{
    const TTerrainContour& c = *Contour.Item;
    const int32_t n = c.Count();
    // A single point makes no line, and back() below would be undefined on an empty list.
    if (n < 2)
        return;
    const TTerrainDxfExportSettingsLine& s = c.Major ? Settings->ContoursMajor : Settings->ContoursMinor;
    DxfOutput->SetLayer(s.Layer);
    SetPen(s.Color);
    DxfOutput->PrnPolylineBegin(false);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const size_t a = static_cast<size_t>(i);
        const TTerrainContourPoint& p = c.PointList[a];
        const TTerrainContourPoint& q = c.PointList[a + 1];
        // The control points are indexed by segment, so CalculateControlPoints must have run for
        // this contour with its present points, as UpdateState sees to.
        if (Settings->ContourSplines)
            DxfOutput->PrnBezierArc4Points(p.X, p.Y, c.Z, Contour.ControlPoints1[a].X, Contour.ControlPoints1[a].Y,
                                           c.Z, Contour.ControlPoints2[a].X, Contour.ControlPoints2[a].Y, c.Z, q.X,
                                           q.Y, c.Z);
        else
            DxfOutput->PrnPolyPoint(p.X, p.Y);
    }
    // The loop without splines adds only the start of each segment: of 3 points it gives the first
    // two, and this adds the last.
    DxfOutput->PrnPolyPoint(c.PointList.back().X, c.PointList.back().Y);
    // PrnPolyPoint takes only X and Y, so the contour's elevation is passed on here.
    DxfOutput->PrnPolylineEnd(c.Z);
    const bool texts = c.Major ? Settings->ContoursMajorElevations.Output : Settings->ContoursMinorElevations.Output;
    if (texts)
        ExportContourText(Contour);
}

void TTerrainExporterDxf::ExportContourText(TTerrainExporterDxfContour& Contour)
{
    const TTerrainContour& c = *Contour.Item;
    const TTerrainDxfExportSettingsText& T = ContourTextSettings(Contour);
    const double S = PrintScale;
    const double H = Settings->HeightTextDistance;
    const std::string text = TerrainElevationText(c.Z, T.DecimalPlaces);
    // Measured before the labels are placed, because GenerateTextLabels reads the width to tell
    // which segments can hold the text.
    Contour.TextLabelSize = PrintedTextExtent(text, T.FontName, EngineStyles(T.FontStyle), T.TextSize, 0, S);
    // The paper distances become world units as in ExportPointText. With HeightTextDistance 8 at
    // scale 1000 the first label comes after 40 units, further ones after 80 more, and a segment
    // must exceed the text width by 4.
    Contour.GenerateTextLabels(Settings->ContourSplines, H / 2 * S / 100, H * S / 100, H / 20 * S / 100);
    DxfOutput->SetLayer(T.Layer);
    SetPen(T.Color);
    const double h = Contour.TextLabelSize.Y;
    for (const auto& label : Contour.TextLabels) {
        if (!label)
            continue;
        const float a = label->Angle;
        // The label's angle is in radians, while PrnString is given degrees.
        const float degrees = a * 180.0f / std::numbers::pi_v<float>;
        // Moves the text off the line by 0.6 of its height, at right angles to it: straight up at
        // angle 0, to the left at 90 degrees. As GenerateTextLabels has turned the angles upright,
        // the shift does not go downwards.
        const double x = label->PosWorld.X - 0.6 * h * std::sin(a);
        const double y = label->PosWorld.Y + 0.6 * h * std::cos(a);
        DxfOutput->PrnString(text, polyra::vcalCenter, T.FontName, EngineStyles(T.FontStyle),
                             static_cast<int32_t>(T.Color), T.TextSize, degrees, x, y, 0);
    }
}

}  // namespace vialtro
