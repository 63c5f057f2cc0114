/*
 * Prints one terrain through the output driver, in two stages. PrintTerrain first builds a wrapper
 * for each point, triangle and contour, with colours, normals and label sizes worked out, and
 * places the text labels; then it sends faces, lines, contours and points to the driver, in that
 * order, so that later layers lie on top. The wrappers point into the terrain's lists and into the
 * printer's label list, so neither may change between the stages. The contours are clipped for the
 * duration of the print and restored when the scope object ends.
 */
#include "plan/terrain_printer.h"

#include "plan/printing.h"
#include "plan/terrain_printer_pdf.h"
#include "plan/terrain_set_view_settings.h"

#include "core/program_settings.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/colors.h"
#include "engine/geometry.h"
#include "graphics/drivers/text_extent.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern_library.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_scale_colors.h"
#include "terrain/terrain_text_label.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using polyra::vcTVector2;
using polyra::vcTVector3;

namespace {

constexpr uint32_t DrawingBlack = 0x000001;  // "Μαύρο" of the drawing colours
constexpr uint32_t DrawingRed = 0xFF0000;
constexpr uint32_t DrawingGreen = 0x00FF00;

// Translates the bits of the fixed font style into the engine's style set, so that measuring and
// printing use the same face.
polyra::vcTFontStyles FixedStyles()
{
    polyra::vcTFontStyles s;
    if (FixedFontStyle & FontStyleBold)
        s.Include(polyra::vcfsBold);
    if (FixedFontStyle & FontStyleItalics)
        s.Include(polyra::vcfsItalics);
    return s;
}

vcTVector2 FixedTextExtent(const std::string& Text, double Size, double S)
{
    return PrintedTextExtent(Text, FixedFontName, FixedStyles(), Size, 0, S);
}

// Turns (X, Y) about (CX, CY) by A radians, counterclockwise with Y up: (1, 0) about the origin by
// a quarter turn gives (0, 1).
vcTVector2 Rotated(double X, double Y, double CX, double CY, double A)
{
    const double c = std::cos(A), s = std::sin(A);
    return vcTVector2{{{CX + (X - CX) * c - (Y - CY) * s, CY + (X - CX) * s + (Y - CY) * c}}};
}

// Top receives the smaller Y and Bottom the larger, although plan Y grows upwards; the label
// bounds below follow the same convention. N must be at least 1, since P[0] is read without a
// test.
polyra::vcTRectangle BoundsOf(const vcTVector2* P, int N)
{
    polyra::vcTRectangle r{};
    r.Left = r.Right = P[0].X;
    r.Top = r.Bottom = P[0].Y;
    for (int i = 1; i < N; ++i) {
        r.Left = std::min(r.Left, P[i].X), r.Right = std::max(r.Right, P[i].X);
        r.Top = std::min(r.Top, P[i].Y), r.Bottom = std::max(r.Bottom, P[i].Y);
    }
    return r;
}

uint32_t Rgb(uint32_t Packed) { return Packed & 0xFFFFFFu; }

// Contours clipped and the driver's colour state changed for one terrain;
// both given back whatever leaves the print.
class TTerrainPrintScope {
public:
    TTerrainPrintScope(TTerrain& T, TGenericOutput* Out,
                       std::vector<std::unique_ptr<TTerrainPrinter2dContour>>& Contours)
        : FTerrain(T), FOut(Out), FContours(Contours)
    {
        // The contours must be stored before the clip, which changes the list that the destructor
        // later brings back. FContours is a reference because the wrappers are made after this
        // constructor has run.
        FTerrain.StoreContours();
        FTerrain.ClipContours();
    }
    // Kept out of the constructor so that the driver's colours change just before printing, after
    // the state and the labels are ready.
    void ChangeColours()
    {
        if (!FOut)
            return;
        FOut->SetColorTranslation(false);
        FOut->SetColorGamma(DisplayGamma);
    }
    ~TTerrainPrintScope()
    {
        // Runs on each way out, early return and exception included. The driver gets fixed values,
        // translation on and gamma 1, not the ones it had before.
        if (FOut) {
            FOut->SetColorTranslation(true);
            FOut->SetColorGamma(1.0);
        }
        // Once the stored contours are back, the wrappers' pointers to the clipped ones would
        // dangle, so they are cleared. A contour wrapper may not be printed after this point.
        FTerrain.RestoreContours();
        // The clipped contours are gone.
        for (auto& c : FContours)
            c->Item = nullptr;
    }
    // A copy would restore the contours a second time when it is destroyed.
    TTerrainPrintScope(const TTerrainPrintScope&) = delete;
    TTerrainPrintScope& operator=(const TTerrainPrintScope&) = delete;

private:
    TTerrain& FTerrain;
    TGenericOutput* FOut;
    std::vector<std::unique_ptr<TTerrainPrinter2dContour>>& FContours;
};

}  // namespace

// ---- points ----

polyra::vcTRectangle TTerrainPrinter2dPoint::GetTextLabelBounds(const vcTVector2& A) const
{
    // Paper centimetres become plan metres through scale / 100: at scale 1000, 0.05 cm is 0.5 m.
    // The name sits this far above the anchor line and the elevation this far below it.
    // PrintPointTextLabel repeats the same offset, so the two must change together.
    const double dy = 0.05 * Owner->ScaleX() / 100;
    const double wN = TextLabelSizes[0], hN = TextLabelSizes[1], wE = TextLabelSizes[2], hE = TextLabelSizes[3];
    const bool names = Owner->ReqPointNames, elevations = Owner->ReqPointElevations;
    polyra::vcTRectangle r{};
    r.Left = A.X;
    // With both texts the box spans the wider of them and reaches from the bottom of the elevation
    // to the top of the name. The last branch takes for granted that elevations are asked for, as
    // labels are generated when at least one text is.
    if (names && elevations) {
        r.Right = A.X + std::max(wN, wE);
        r.Bottom = A.Y + dy + hN;
        r.Top = A.Y - dy - hE;
    } else if (names) {
        r.Right = A.X + wN;
        r.Bottom = A.Y + dy + hN;
        r.Top = A.Y + dy;
    } else {
        r.Right = A.X + wE;
        r.Bottom = A.Y - dy;
        r.Top = A.Y - dy - hE;
    }
    return r;
}

polyra::vcTRectangle TTerrainPrinter2dPoint::GetTextLabelExtents(const vcTVector2& A) const
{
    // Point texts print turned by minus the page rotation, so the overlap test needs the upright
    // box around the turned corners, which is larger than the text's own box at oblique angles.
    const polyra::vcTRectangle b = GetTextLabelBounds(A);
    const double a = -Owner->PageRotation();
    const vcTVector2 c[4] = {Rotated(b.Left, b.Top, A.X, A.Y, a), Rotated(b.Right, b.Top, A.X, A.Y, a),
                             Rotated(b.Right, b.Bottom, A.X, A.Y, a), Rotated(b.Left, b.Bottom, A.X, A.Y, a)};
    return BoundsOf(c, 4);
}

void TTerrainPrinter2dPoint::GenerateTextLabel()
{
    TTerrainTextLabel& l = Owner->NewTextLabel();
    // The anchor lies 0.1 cm of paper to the right of the point, 1 m at scale 1000, which keeps
    // the text off the symbol.
    l.PosWorld = vcTVector2{{{Item->X() + 0.1 * Owner->ScaleX() / 100, Item->Y()}}};
    l.PosDevice = l.PosWorld;
    l.Bounds = GetTextLabelExtents(l.PosDevice);
    TextLabel = &l;
}

// ---- triangles ----

void TTerrainPrinter2dTriangle::CalculateNormal()
{
    // Cross product of the two edges leaving V[0]. Corners running clockwise seen from above give
    // a normal pointing down: (0,0), (0,1), (1,0) at equal height give Z = -1. A triangle without
    // area keeps a zero normal, as dividing by its length is skipped.
    const vcTVector3 a{{{V[1].X - V[0].X, V[1].Y - V[0].Y, V[1].Z - V[0].Z}}};
    const vcTVector3 b{{{V[2].X - V[0].X, V[2].Y - V[0].Y, V[2].Z - V[0].Z}}};
    Normal = vcTVector3{{{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}}};
    const double l = std::sqrt(Normal.X * Normal.X + Normal.Y * Normal.Y + Normal.Z * Normal.Z);
    if (l > 0)
        Normal = vcTVector3{{{Normal.X / l, Normal.Y / l, Normal.Z / l}}};
}

void TTerrainPrinter2dTriangle::CalculateSlope()
{
    // Rounding can push Z slightly past 1, where acos would return NaN. The sign is turned because
    // the normal is expected to point down: Z = -0.7071 gives 45 degrees and a slope of 1, which
    // the colouring later reads as 100 percent.
    Normal.Z = std::clamp(Normal.Z, -1.0, 1.0);
    Slope = std::tan(std::acos(-Normal.Z));
}

void TTerrainPrinter2dTriangle::CalculateIntensity()
{
    const auto& L = Owner->PrintSettingsShading->Triangles.Lighting;
    if (!L.Enabled) {
        Intensity = 1;
        return;
    }
    // Needs the normal, so CalculateNormal comes first. A face turned away from the light keeps
    // the ambient share; others rise from it towards 1. With Ambient 0.3 and d = 0.5 the intensity
    // is 0.3 + 0.7 * 0.5 = 0.65.
    const double d = Normal.X * L.Direction.X + Normal.Y * L.Direction.Y + Normal.Z * L.Direction.Z;
    Intensity = d >= 0 ? L.Ambient + (1 - L.Ambient) * d : L.Ambient;
}

// Fills a raster with the elevation ramp across one triangle. The corners are given in pixels of
// that raster with Y upwards, and the result is false when the raster has no area.
bool TTerrainPrinter2dTriangle::GetImageData(double X1, double Y1, double X2, double Y2, double X3, double Y3,
                                             int32_t Width, int32_t Height, std::vector<uint32_t>& Pixels) const
{
    if (Width <= 0 || Height <= 0)
        return false;
    Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0);
    const auto& shading = *Owner->PrintSettingsShading;
    const bool ramp = shading.Triangles.Source == TTerrainSetShadingColorSource::csElevation;
    const TColorScale2* scale = shading.ColorMapping.Elevation.ColorScale.get();
    const bool lit = shading.Triangles.Lighting.Enabled;
    TScaleColors colors(shading.ColorMapping.Elevation);
    double lo = 0, hi = 1;
    // The same range from which UpdateState derived TexCoords; the two must agree for the
    // coordinates to turn back into heights.
    if (scale && !scale->IsSingleInfiniteInterval())
        lo = scale->MinRealValue(), hi = scale->MaxRealValue();
    // Every pixel of the raster gets the colour of the nearest place of the
    // triangle (barycentric weights clamped), so that the driver's clip of
    // the triangle never shows the background along thin triangles.
    const double det = (Y2 - Y3) * (X1 - X3) + (X3 - X2) * (Y1 - Y3);
    // Collinear corners make det zero and the weights undefined, so such a triangle gets one
    // colour. A missing scale also counts as flat, which is why the later test may use scale
    // without checking it.
    const bool flat = !ramp || !scale || det == 0 || !std::isfinite(det);
    uint32_t flatColor = Color;
    if (ramp && scale && scale->IsSingleInfiniteInterval())
        flatColor = Rgb(polyra::vcColor3ToARGB(scale->GetShadeColor(0), 1.0));
    if (ramp && lit && scale)
        flatColor = Rgb(polyra::vcARGBScale(flatColor, Intensity));
    if (flat || scale->IsSingleInfiniteInterval()) {
        std::fill(Pixels.begin(), Pixels.end(), flatColor);
        return true;
    }
    for (int32_t y = 0; y < Height; ++y) {
        // Sampling is done at pixel centres, hence the half.
        const double py = y + 0.5;
        for (int32_t x = 0; x < Width; ++x) {
            const double px = x + 0.5;
            double l1 = ((Y2 - Y3) * (px - X3) + (X3 - X2) * (py - Y3)) / det;
            double l2 = ((Y3 - Y1) * (px - X3) + (X1 - X3) * (py - Y3)) / det;
            double l3 = 1 - l1 - l2;
            // The raw weights sum to 1, so at least one is positive and the sum after clamping
            // cannot be zero. Weights 1.2, -0.3 and 0.1 become 1.2, 0 and 0.1, and dividing by 1.3
            // gives about 0.92, 0 and 0.08.
            l1 = std::max(l1, 0.0), l2 = std::max(l2, 0.0), l3 = std::max(l3, 0.0);
            const double sum = l1 + l2 + l3;
            const double t = (l1 * TexCoords[0] + l2 * TexCoords[1] + l3 * TexCoords[2]) / sum;
            // Back from ramp position to height: with a range of 100 to 200, t = 0.25 gives 125. A
            // range of no width yields its single value.
            const double value = hi > lo ? lo + std::clamp(t, 0.0, 1.0) * (hi - lo) : lo;
            uint32_t c = Rgb(colors.Packed(value));
            if (lit)
                c = Rgb(polyra::vcARGBScale(c, Intensity));
            // Rows are stored from the top down while y counts upwards: in a raster 10 high, y = 0
            // lands in row 9.
            Pixels[static_cast<size_t>(Height - 1 - y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] = c;
        }
    }
    return true;
}

// ---- contours ----

void TTerrainPrinter2dContour::InitializeTextLabels()
{
    // One slot for each segment, null where it has no label. Without the max, an empty contour
    // would turn -1 into a huge size.
    TextLabels.assign(static_cast<size_t>(std::max(Item->Count() - 1, 0)), nullptr);
}

void TTerrainPrinter2dContour::CalculateNormals(double SplineFactor)
{
    // The contour's own routine works on a scratch copy of the points, so the terrain's contour
    // keeps its normals and controls as they were.
    TTerrainContour copy(nullptr);
    copy.PointList = Item->PointList;
    copy.CalculateNormals(SplineFactor);
    Normals = std::move(copy.Normal);
}

void TTerrainPrinter2dContour::CalculateControlPoints()
{
    TTerrainContour copy(nullptr);
    copy.PointList = Item->PointList;
    // Uses the normals found by CalculateNormals, which therefore has to run first. The control
    // points are needed even without splines, because PrintContour indexes them for each segment
    // before it chooses how to draw.
    copy.Normal = Normals;
    copy.CalculateControlPoints();
    ControlPoints1 = std::move(copy.Control1);
    ControlPoints2 = std::move(copy.Control2);
}

void TTerrainPrinter2dContour::GenerateTextLabels(double Spacing1, double Spacing2, double Border,
                                                  double TextHeight)
{
    const bool splines = Owner->PrintSettings->ContourSplines;
    const double w = TextLabelSize.X;
    const std::string text = TerrainElevationText(Item->Z, Owner->PrintSettings->DecimalPlaces[Item->Major ? 1 : 2]);
    const vcTVector2 size = FixedTextExtent(text, TextHeight, Owner->ScaleY());
    // r is the length still to run before the next label is due. With Spacing1 = 10 and segments
    // of 6, r goes 10, 4, -2, so the third segment is the first that can carry a label.
    double r = Spacing1;
    const int32_t n = Item->Count();
    InitializeTextLabels();
    for (int32_t i = 0; i + 1 < n; ++i) {
        const size_t a = static_cast<size_t>(i);
        const TTerrainContourPoint& p = Item->PointList[a];
        const TTerrainContourPoint& q = Item->PointList[a + 1];
        const double L = std::hypot(q.X - p.X, q.Y - p.Y);
        // A due label also needs a segment longer than its text and border. One that is too short
        // passes the label on: r only falls further, and the next segment that is long enough
        // takes it.
        if (!(L > Border + w && r < 0)) {
            TextLabels[a] = nullptr;
            r -= L;
            continue;
        }
        vcTVector2 anchor{{{(p.X + q.X) / 2, (p.Y + q.Y) / 2}}};
        // U is the part of the segment drawn on each side of the text. With L = 20, Border = 2 and
        // w = 5 the gap is 6 and u = (20 - 6) * 0.5 / 20 = 0.35, leaving 7 of line at each end.
        // For a spline the solver finds the curve parameter for the same gap.
        double u = (L - (Border / 2 + w)) * 0.5 / L;
        if (splines) {
            const vcTVector2& c1 = ControlPoints1[a];
            const vcTVector2& c2 = ControlPoints2[a];
            anchor = TTerrainContour::EvaluateBezier4(p.X, p.Y, c1.X, c1.Y, c2.X, c2.Y, q.X, q.Y, 0.5);
            u = TTerrainContour::IterativeSolver(p.X, p.Y, c1.X, c1.Y, c2.X, c2.Y, q.X, q.Y, Border / 2 + w);
        }
        double angle = polyra::VectorAngleXY(q.X - p.X, q.Y - p.Y);
        // Keeps the text from standing on its head: a direction of 170 degrees becomes -10, which
        // lies along the same line but reads from left to right.
        if (angle > std::numbers::pi / 2 && angle < 3 * std::numbers::pi / 2)
            angle -= std::numbers::pi;
        TTerrainTextLabel& l = Owner->NewTextLabel();
        l.PosWorld = l.PosDevice = anchor;
        l.U = static_cast<float>(u);
        l.Angle = static_cast<float>(angle);
        const double hw = size.X / 2, hh = size.Y / 2;
        const vcTVector2 c[4] = {Rotated(anchor.X - hw, anchor.Y - hh, anchor.X, anchor.Y, angle),
                                 Rotated(anchor.X + hw, anchor.Y - hh, anchor.X, anchor.Y, angle),
                                 Rotated(anchor.X + hw, anchor.Y + hh, anchor.X, anchor.Y, angle),
                                 Rotated(anchor.X - hw, anchor.Y + hh, anchor.X, anchor.Y, angle)};
        l.Bounds = BoundsOf(c, 4);
        TextLabels[a] = &l;
        // The count starts afresh after a label, without deducting the length of the segment that
        // carries it.
        r = Spacing2;
    }
}

// ---- the printer ----

TTerrainPrinter2d::TTerrainPrinter2d(TPrinting* APrinting) : Printing(APrinting) {}
TTerrainPrinter2d::~TTerrainPrinter2d() = default;

// Without a project there are no preferences, and the scale falls back to 1000.
double TTerrainPrinter2d::ScaleX() const { return PrintPreferences ? PrintPreferences->PrintScaleX() : 1000; }
double TTerrainPrinter2d::ScaleY() const { return PrintPreferences ? PrintPreferences->PrintScaleY() : 1000; }
double TTerrainPrinter2d::PageRotation() const { return Printing ? Printing->PageRotation : 0; }

TTerrainPrinter2dTriangle& TTerrainPrinter2d::GetTriangle(int32_t Index) const
{
    // The at() call throws for an index outside the list, so a bad index cannot read past its end.
    return *Triangles.at(static_cast<size_t>(Index));
}

TTerrainTextLabel& TTerrainPrinter2d::NewTextLabel()
{
    // Each label has its own allocation, so the references and pointers handed out stay valid
    // while the list grows. They end when GenerateTextLabels clears the list.
    TextLabels.push_back(std::make_unique<TTerrainTextLabel>());
    return *TextLabels.back();
}

void TTerrainPrinter2d::PrintTerrain(TTerrain& ATerrain)
{
    Terrain = &ATerrain;
    const TTerrainSetViewSettingsTerrain& part = Printing->TerrainSetPrintSettings->Terrain;
    PrintSettings = &part.GetViewSettings(&ATerrain);
    PrintSettingsShading = &part.Shading;
    const TProject* project = Printing->OwnerProject();
    PrintPreferences = project ? project->Prefs.get() : nullptr;
    const TTerrainViewSettings& s = *PrintSettings;
    // A terrain in mode 0 is made of points and triangles, so without points there is nothing to
    // print. Other modes print the height grid and may have no points at all.
    if (!s.Visible || (Terrain->TerrainMode == 0 && Terrain->PointCount() == 0))
        return;
    // Labels follow their layer: with points switched off, neither names nor elevations are asked
    // for.
    ReqPointElevations = s.Points && s.PointElevations;
    ReqPointNames = s.Points && s.PointNames;
    ReqContourElevations = s.Contours && s.ContourElevations;
    // Must come before UpdateState, whose wrappers point at the clipped contours, and must live
    // until the last contour is printed.
    TTerrainPrintScope scope(*Terrain, Printing->Output.get(), Contours);
    UpdateState();
    if (ReqPointElevations || ReqPointNames || ReqContourElevations)
        GenerateTextLabels();
    // Without a driver the state and the labels are still prepared, but nothing is drawn.
    if (!Printing->Output)
        return;
    scope.ChangeColours();
    if (s.Triangles) {
        if (Terrain->TerrainMode != 0)
            PrintDEMQuads();
        else
            PrintTriangles();
    }
    if (s.Lines && (s.Breaklines || s.Boundaries))
        PrintLines();
    if (s.Contours)
        PrintContours();
    if (s.Points)
        PrintPoints();
}

void TTerrainPrinter2d::UpdateState()
{
    const TTerrainViewSettings& s = *PrintSettings;
    const TTerrainSetShading& sh = *PrintSettingsShading;
    TScaleColors elevation(sh.ColorMapping.Elevation), slope(sh.ColorMapping.Slope);
    Points.clear();
    Points.reserve(static_cast<size_t>(Terrain->PointCount()));
    for (const TTerrainPoint& p : Terrain->PointList) {
        auto item = std::make_unique<TTerrainPrinter2dPoint>(this);
        // The wrappers keep addresses of elements held by value, so adding to or removing from the
        // terrain's lists would leave them dangling.
        item->Item = &p;
        switch (sh.Points.Source) {
        case TTerrainSetShadingColorSource::csTerrainColor: item->Color = s.Color; break;
        case TTerrainSetShadingColorSource::csTerrainLayerColor:
            item->Color = s.GetLayerSettings(p.FLayer).Color;
            break;
        case TTerrainSetShadingColorSource::csColor: item->Color = p.FColor; break;
        case TTerrainSetShadingColorSource::csElevation: item->Color = Rgb(elevation.Packed(p.Z())); break;
        default: item->Color = 0; break;
        }
        Points.push_back(std::move(item));
    }
    Triangles.clear();
    if (Terrain->TerrainMode == 0) {
        Triangles.reserve(static_cast<size_t>(Terrain->TriangleCount()));
        const TColorScale2* scale = sh.ColorMapping.Elevation.ColorScale.get();
        // A missing scale and one with a single unbounded interval have no usable range, so the
        // limits stay 0 and all ramp positions become 0.
        const bool single = !scale || scale->IsSingleInfiniteInterval();
        const double lo = single ? 0 : scale->MinRealValue(), hi = single ? 0 : scale->MaxRealValue();
        for (const TTerrainTriangle& t : Terrain->TriangleList) {
            auto item = std::make_unique<TTerrainPrinter2dTriangle>(this);
            item->Item = &t;
            for (int k = 0; k < 3; ++k) {
                const TTerrainPoint& p = Terrain->GetPoint(t.Points[static_cast<size_t>(k)]);
                item->V[k] = vcTVector3{{{p.X(), p.Y(), p.Z()}}};
                // Position of the corner in the colour range: with 100 to 300, a height of 150
                // gives 0.25. Equal limits would divide by zero, so that case uses a fixed spread
                // about 0.5. Heights beyond the range give values outside 0 to 1, which
                // GetImageData clamps.
                item->TexCoords[k] = single ? 0 : hi == lo ? (p.Z() - lo) / 128 + 0.5 : (p.Z() - lo) / (hi - lo);
            }
            // The order matters: slope and intensity both read the normal, and the slope step also
            // clamps its Z.
            item->CalculateNormal();
            item->CalculateSlope();
            item->CalculateIntensity();
            uint32_t c = 0;
            switch (sh.Triangles.Source) {
            case TTerrainSetShadingColorSource::csTerrainColor: c = s.Color; break;
            case TTerrainSetShadingColorSource::csColor: c = t.FColor; break;
            // White stands in for the ramp, so that after the scaling below Color holds just the
            // light; the height colour itself is found when the face is printed.
            case TTerrainSetShadingColorSource::csElevation: c = 0xFFFFFF; break;
            case TTerrainSetShadingColorSource::csSlope: c = Rgb(slope.Packed(item->Slope * 100)); break;
            default: c = 0; break;
            }
            item->Color = Rgb(polyra::vcARGBScale(c, item->Intensity));
            Triangles.push_back(std::move(item));
        }
    }
    Contours.clear();
    Contours.reserve(Terrain->ContourList.size());
    for (const auto& c : Terrain->ContourList) {
        auto item = std::make_unique<TTerrainPrinter2dContour>(this);
        item->Item = c.get();
        item->InitializeTextLabels();
        item->CalculateNormals(s.ContourSplineFactor);
        item->CalculateControlPoints();
        switch (sh.Contours.Source) {
        case TTerrainSetShadingColorSource::csTerrainColor: item->Color = s.Color; break;
        case TTerrainSetShadingColorSource::csColor: item->Color = c->Color; break;
        case TTerrainSetShadingColorSource::csElevation: item->Color = Rgb(elevation.Packed(c->Z)); break;
        default: item->Color = 0; break;
        }
        Contours.push_back(std::move(item));
    }
}

void TTerrainPrinter2d::GetTextLabelSizesPoints()
{
    const double S = ScaleY();
    for (const auto& p : Points) {
        const vcTVector2 n = FixedTextExtent(std::string(p->Item->FName.View()), 0.15, S);
        const vcTVector2 e = FixedTextExtent(TerrainElevationText(p->Item->Z(), PrintSettings->DecimalPlaces[0]),
                                             0.15, S);
        // The order is name width, name height, elevation width, elevation height, as
        // GetTextLabelBounds reads them. The text size of 0.15 must match the one
        // PrintPointTextLabel prints with.
        p->TextLabelSizes = {n.X, n.Y, e.X, e.Y};
    }
}

void TTerrainPrinter2d::GetTextLabelSizesContours()
{
    const double S = ScaleY();
    for (const auto& c : Contours) {
        const bool major = c->Item->Major;
        // Major contours carry larger text, 0.15 against 0.1, as in PrintContourTextLabels. The
        // width found here sets the gap left in the line.
        c->TextLabelSize = FixedTextExtent(
            TerrainElevationText(c->Item->Z, PrintSettings->DecimalPlaces[major ? 1 : 2]), major ? 0.15 : 0.1, S);
    }
}

void TTerrainPrinter2d::GenerateTextLabels()
{
    const double SY = ScaleY();
    const bool points = ReqPointNames || ReqPointElevations;
    if (points)
        GetTextLabelSizesPoints();
    if (ReqContourElevations)
        GetTextLabelSizesContours();
    // The wrappers' pointers are cleared before the labels they refer to are destroyed.
    for (const auto& p : Points)
        p->TextLabel = nullptr;
    for (const auto& c : Contours)
        c->InitializeTextLabels();
    TextLabels.clear();
    if (ReqContourElevations) {
        const double H = PrintSettings->HeightTextDistance;
        // HeightTextDistance is in paper centimetres. With H = 10 and scale 1000, the first label
        // is due after 50 m, later ones after 100 m, and the border is 5 m.
        for (const auto& c : Contours)
            c->GenerateTextLabels(H / 2 * SY / 100, H * SY / 100, H / 20 * SY / 100, 0.1);
    }
    if (points)
        for (const auto& p : Points)
            p->GenerateTextLabel();
    TextGrid.MinCellSize = 2 * SY / 100;
    TextGrid.LabelBorder = 0.1 * SY / 100;
    // Collected once all labels exist, so that contour and point texts are checked against each
    // other in one pass. The printing steps then skip those marked Rejected.
    std::vector<TTextGridLabel*> labels;
    labels.reserve(TextLabels.size());
    for (const auto& l : TextLabels)
        labels.push_back(l.get());
    TextGrid.ValidateLabels(labels);
}

void TTerrainPrinter2d::PrintTriangleFaces()
{
    TGenericOutput& out = *Printing->Output;
    const bool ramp = PrintSettingsShading->Triangles.Source == TTerrainSetShadingColorSource::csElevation;
    TScaleColors elevation(PrintSettingsShading->ColorMapping.Elevation);
    const bool lit = PrintSettingsShading->Triangles.Lighting.Enabled;
    uint32_t brush = 0;
    // A flag of its own is needed because the start value 0 is also a real colour: a black first
    // triangle would otherwise get no brush.
    bool brushSet = false;
    for (int32_t i = 0; i < static_cast<int32_t>(Triangles.size()); ++i) {
        const TTerrainPrinter2dTriangle& t = *Triangles[static_cast<size_t>(i)];
        const double X[3] = {t.V[0].X, t.V[1].X, t.V[2].X}, Y[3] = {t.V[0].Y, t.V[1].Y, t.V[2].Y};
        // The driver is offered the shaded image first; when that call returns false, the triangle
        // is filled with a single colour below.
        if (ramp && PrintTerrainTriangleImage(out, *this, i, X, Y))
            continue;
        uint32_t color = t.Color;
        if (ramp && PrintSettingsShading->ColorMapping.Elevation.ColorScale) {
            // A driver without the ramp fill: the colour at the middle height.
            color = Rgb(elevation.Packed((t.V[0].Z + t.V[1].Z + t.V[2].Z) / 3));
            if (lit)
                color = Rgb(polyra::vcARGBScale(color, t.Intensity));
        }
        // Neighbours mostly share a colour band: the brush changes only
        // with the colour.
        if (!brushSet || color != brush) {
            out.PrnSetBrush(static_cast<int32_t>(color), &SolidPolygonPattern());
            brush = color;
            brushSet = true;
        }
        out.PrnTriangle(X[0], Y[0], X[1], Y[1], X[2], Y[2], true);
    }
}

void TTerrainPrinter2d::PrintTriangles()
{
    TGenericOutput& out = *Printing->Output;
    const TTerrainViewSettings& s = *PrintSettings;
    if (s.TriangleFaces)
        PrintTriangleFaces();
    if (s.TriangleEdges) {
        // Edges come after the faces, which would otherwise cover them.
        out.PrnSetPen(0, 10, 1, 1.0, false);
        for (const TTerrainTriangleEdge& e : Terrain->TriangleEdges()) {
            const TTerrainPoint& a = Terrain->GetPoint(e.Points[0]);
            const TTerrainPoint& b = Terrain->GetPoint(e.Points[1]);
            out.PrnLine(a.X(), a.Y(), b.X(), b.Y());
        }
    }
    // Boundaries between colour bands mean something only over faces coloured by elevation, so all
    // three conditions must hold.
    if (s.TriangleFaces && PrintSettingsShading->Triangles.Source == TTerrainSetShadingColorSource::csElevation &&
        PrintSettingsShading->ColorMapping.Elevation.Boundaries) {
        out.PrnSetPen(static_cast<int32_t>(DrawingBlack), 80, 1, 1.0, false);
        for (const TTerrainElevationBoundary& b : s.ElevationBoundaries) {
            out.PrnPolylineBegin(false);
            for (const vcTVector2& v : b.Vertices)
                out.PrnPolyPoint(v.X, v.Y);
            out.PrnPolylineEnd(0);
        }
    }
}

void TTerrainPrinter2d::PrintDEMQuads()
{
    const TTerrainViewSettings& s = *PrintSettings;
    if (!s.TriangleFaces)
        return;
    TGenericOutput& out = *Printing->Output;
    const TTerrainDEM2& d = Terrain->DEM2;
    // A quad needs two rows and two columns, and the last test makes sure that the heights cover
    // the whole grid before they are indexed.
    if (d.XCount < 2 || d.YCount < 2 || d.Heights.size() < static_cast<size_t>(d.XCount) * d.YCount)
        return;
    int32_t step = 1;
    // Thins out a grid finer than the device can show, aiming at quads about 5 device units wide.
    // With XDistance equal to DevScaleX, g is 0.2 and the step 5. The step comes from the X
    // spacing and serves the rows too.
    const double g = out.DevScaleX > 0 ? d.XDistance / out.DevScaleX / 5 : 1;
    if (g > 0 && g < 1)
        step = std::max(1, static_cast<int32_t>(std::lround(1 / g)));
    const TTerrainSetShading& sh = *PrintSettingsShading;
    const auto& L = sh.Triangles.Lighting;
    TScaleColors elevation(sh.ColorMapping.Elevation), slope(sh.ColorMapping.Slope);
    const auto h = [&](int32_t r, int32_t c) {
        return d.Heights[static_cast<size_t>(r) * static_cast<size_t>(d.XCount) + static_cast<size_t>(c)];
    };
    // The bounds keep r + step and c + step within the grid, so the far corners can be read
    // without a further check.
    for (int32_t r = 0; r <= d.YCount - 1 - step; r += step)
        for (int32_t c = 0; c <= d.XCount - 1 - step; c += step) {
            const float z00 = h(r, c), z10 = h(r, c + step), z11 = h(r + step, c + step), z01 = h(r + step, c);
            // A single corner without data drops the whole quad, as neither its height nor its
            // normal would mean anything.
            if (z00 == d.NoDataHeight || z10 == d.NoDataHeight || z11 == d.NoDataHeight || z01 == d.NoDataHeight)
                continue;
            const double x0 = c * d.XDistance, x1 = (c + step) * d.XDistance;
            const double y0 = r * d.YDistance, y1 = (r + step) * d.YDistance;
            vcTVector3 p[3] = {{{{x0, y0, z00}}}, {{{x1, y0, z10}}}, {{{x1, y1, z11}}}};
            // Makes the normal point down for either direction of the rows, as the slope formula
            // expects. With both distances 1 and no swap, the cross product's Z would be +1; the
            // swap reverses the corners and gives -1.
            if (!(d.YDistance < 0))
                std::swap(p[0], p[2]);
            const vcTVector3 a{{{p[1].X - p[0].X, p[1].Y - p[0].Y, p[1].Z - p[0].Z}}};
            const vcTVector3 b{{{p[2].X - p[0].X, p[2].Y - p[0].Y, p[2].Z - p[0].Z}}};
            vcTVector3 n{{{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}}};
            const double len = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
            if (len > 0)
                n = vcTVector3{{{n.X / len, n.Y / len, n.Z / len}}};
            n.Z = std::clamp(n.Z, -1.0, 1.0);
            const double dd = n.X * L.Direction.X + n.Y * L.Direction.Y + n.Z * L.Direction.Z;
            const double I = dd < 0 ? L.Ambient : L.Ambient + (1 - L.Ambient) * dd;
            uint32_t color = s.Color;
            // The colour is that of the quad's first corner, while the slope and the light come
            // from three corners; the fourth counts only in the no-data test.
            if (sh.Triangles.Source == TTerrainSetShadingColorSource::csElevation)
                color = Rgb(elevation.Packed(z00));
            else if (sh.Triangles.Source == TTerrainSetShadingColorSource::csSlope)
                color = Rgb(slope.Packed(std::tan(std::acos(-n.Z)) * 100));
            if (L.Enabled)
                color = Rgb(polyra::vcARGBScale(color, I));
            out.PrnSetBrush(static_cast<int32_t>(color), &SolidPolygonPattern());
            // The grid's position is added only here, since the normal depends on differences
            // alone.
            out.PrnQuad(d.XPosition + x0, d.YPosition + y0, d.XPosition + x1, d.YPosition + y0, d.XPosition + x1,
                        d.YPosition + y1, d.XPosition + x0, d.YPosition + y1, true);
        }
}

void TTerrainPrinter2d::PrintLines()
{
    TGenericOutput& out = *Printing->Output;
    for (const TTerrainLine& l : Terrain->POBList) {
        const bool breakline = l.FPOBType == pobBreakline;
        out.PrnSetPen(static_cast<int32_t>(breakline ? DrawingRed : DrawingGreen), 40, 1, 1.0, false);
        const int32_t n = l.Count();
        for (int32_t k = 0; k + 1 < n; ++k) {
            const TTerrainPoint& a = Terrain->GetPoint(l.GetPoint(k));
            const TTerrainPoint& b = Terrain->GetPoint(l.GetPoint(k + 1));
            out.PrnLine3D(a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z());
        }
        // Lines other than breaklines are outlines, so the last point is joined back to the first.
        // A single point has nothing to join.
        if (!breakline && n > 1) {
            const TTerrainPoint& a = Terrain->GetPoint(l.GetPoint(n - 1));
            const TTerrainPoint& b = Terrain->GetPoint(l.GetPoint(0));
            out.PrnLine3D(a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z());
        }
    }
}

void TTerrainPrinter2d::PrintContours()
{
    for (const auto& c : Contours)
        PrintContour(*c);
}

void TTerrainPrinter2d::PrintContour(const TTerrainPrinter2dContour& Contour)
{
    TGenericOutput& out = *Printing->Output;
    const TTerrainContour& c = *Contour.Item;
    const bool splines = PrintSettings->ContourSplines;
    out.PrnSetPen(static_cast<int32_t>(Contour.Color), c.Major ? 40 : 20, 1, 1.0, false);
    for (int32_t i = 0; i + 1 < c.Count(); ++i) {
        const size_t a = static_cast<size_t>(i);
        const TTerrainContourPoint& p = c.PointList[a];
        const TTerrainContourPoint& q = c.PointList[a + 1];
        const vcTVector2& c1 = Contour.ControlPoints1[a];
        const vcTVector2& c2 = Contour.ControlPoints2[a];
        const TTerrainTextLabel* label = a < Contour.TextLabels.size() ? Contour.TextLabels[a] : nullptr;
        // A label that lost its place leaves no gap: the segment is then drawn whole, as if it had
        // none.
        if (ReqContourElevations && label && !label->Rejected) {
            const double U = label->U;
            if (splines) {
                // Leaves the middle open for the text: with U = 0.35 the curve is drawn from 0 to
                // 0.35 and from 0.65 to 1. The straight case does the same, measuring the second
                // piece back from q.
                out.PrnBezierArc4Range(p.X, p.Y, c1.X, c1.Y, c2.X, c2.Y, q.X, q.Y, 0, U);
                out.PrnBezierArc4Range(p.X, p.Y, c1.X, c1.Y, c2.X, c2.Y, q.X, q.Y, 1 - U, 1);
            } else {
                out.PrnLine(p.X, p.Y, p.X + U * (q.X - p.X), p.Y + U * (q.Y - p.Y));
                out.PrnLine(q.X, q.Y, q.X - U * (q.X - p.X), q.Y - U * (q.Y - p.Y));
            }
        } else if (splines) {
            out.PrnBezierArc4(p.X, p.Y, c1.X, c1.Y, c2.X, c2.Y, q.X, q.Y);
        } else {
            out.PrnLine(p.X, p.Y, q.X, q.Y);
        }
    }
    if (ReqContourElevations)
        PrintContourTextLabels(Contour);
}

void TTerrainPrinter2d::PrintContourTextLabels(const TTerrainPrinter2dContour& Contour)
{
    TGenericOutput& out = *Printing->Output;
    const TTerrainContour& c = *Contour.Item;
    const std::string text = TerrainElevationText(c.Z, PrintSettings->DecimalPlaces[c.Major ? 1 : 2]);
    for (const TTerrainTextLabel* l : Contour.TextLabels)
        if (l && !l->Rejected)
            out.PrnString(text, polyra::vcalCenter, FixedFontName, FixedStyles(), static_cast<int32_t>(Contour.Color),
                          c.Major ? 0.15 : 0.1, l->Angle * 180 / std::numbers::pi, l->PosDevice.X, l->PosDevice.Y,
                          0);
}

void TTerrainPrinter2d::PrintPoints()
{
    for (const auto& p : Points) {
        PrintPoint(*p);
        if (p->TextLabel)
            PrintPointTextLabel(*p);
    }
}

void TTerrainPrinter2d::PrintPoint(const TTerrainPrinter2dPoint& Point)
{
    TGenericOutput& out = *Printing->Output;
    const TTerrainPoint& p = *Point.Item;
    // The black circle is twice the size of the coloured one and goes first, so that the colour
    // lies over its middle.
    out.PrnSetPen(static_cast<int32_t>(DrawingBlack), 10, 1, 1.0, false);
    out.PrnPoint(p.X(), p.Y(), p.Z(), 0.6, psCircle);
    out.PrnSetPen(static_cast<int32_t>(Point.Color), 10, 1, 1.0, false);
    out.PrnPoint(p.X(), p.Y(), p.Z(), 0.3, psCircle);
}

void TTerrainPrinter2d::PrintPointTextLabel(const TTerrainPrinter2dPoint& Point)
{
    const TTerrainTextLabel& l = *Point.TextLabel;
    if (l.Rejected)
        return;
    TGenericOutput& out = *Printing->Output;
    const TTerrainPoint& p = *Point.Item;
    // The page rotation is undone so that the text reads level on the printed page. Positions are
    // turned about the point in radians; the driver gets the same angle in degrees.
    const double a = -PageRotation();
    const double degrees = a * 180 / std::numbers::pi;
    const double x0 = l.PosDevice.X, y0 = l.PosDevice.Y;
    const double dy = 0.05 * ScaleX() / 100;
    const std::string name(p.FName.View());
    if (ReqPointNames) {
        // The name stands on the anchor line by its bottom-left corner and the elevation hangs
        // below by its top-left, each dy away, so they cannot overlap whatever their heights.
        const vcTVector2 at = Rotated(x0, y0 + dy, p.X(), p.Y(), a);
        out.PrnString(name, polyra::vcalBottomLeft, FixedFontName, FixedStyles(), static_cast<int32_t>(DrawingBlack),
                      0.15, degrees, at.X, at.Y, 0);
    }
    if (ReqPointElevations) {
        const vcTVector2 at = Rotated(x0, y0 - dy, p.X(), p.Y(), a);
        out.PrnString(TerrainElevationText(p.Z(), PrintSettings->DecimalPlaces[0]), polyra::vcalTopLeft,
                      FixedFontName, FixedStyles(), static_cast<int32_t>(DrawingBlack), 0.15, degrees, at.X, at.Y,
                      0);
    }
    // The rule between the two texts is as wide as the wider one and runs through the anchor
    // height. An unnamed point gets none, as there would be nothing above it.
    if (ReqPointNames && ReqPointElevations && !name.empty()) {
        const polyra::vcTRectangle box = Point.GetTextLabelBounds(l.PosDevice);
        const vcTVector2 from = Rotated(box.Left, y0, p.X(), p.Y(), a);
        const vcTVector2 to = Rotated(box.Right, y0, p.X(), p.Y(), a);
        out.PrnSetPen(static_cast<int32_t>(DrawingBlack), 10, 1, 1.0, false);
        out.PrnLine(from.X, from.Y, to.X, to.Y);
    }
}

}  // namespace vialtro
