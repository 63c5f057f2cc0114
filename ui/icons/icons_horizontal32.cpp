/*
 * Draws a set of icons for drawing, terrain, road, cadastre and print objects, and finds them by
 * name through the Routines table. Each drawing is a lambda passed to DrawIcon with the centred
 * origin, layered from back to front. Sizes are derived from IconWidth and IconHeight, and no
 * routine here makes buffers, so these must exist before a drawing is requested. Colours come from
 * small functions that blend a base colour with the system face colour. The examples below take an
 * icon of 32 x 32.
 */
#include "ui/icons/icons_horizontal32.h"

#include "core/error.h"
#include "engine/rounding.h"
#include "engine/surface.h"
#include "engine/vector_font_outlines.h"
#include "engine/vector_text.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vialtro {

using namespace polyra;

namespace {

const double Pi = std::numbers::pi;
const vcTColor3 White{1, 1, 1};

// T is the share of the face colour, not of the colour given: TerrainFill with 0.75 keeps only a
// quarter of its green and so is paler than the mixes with 0.5. The palette consists of functions,
// so FaceColor is asked again for each drawing instead of once at program start.
vcTColor3 FaceMix(double R, double G, double B, double T) { return MixColor({R, G, B}, FaceColor(), T); }
vcTColor3 Outline() { return FaceMix(0.25, 0.125, 0, 0.5); }
vcTColor3 Fill() { return FaceMix(1, 0.5, 0, 0.5); }
vcTColor3 VertexDot() { return FaceMix(0.5, 0.25, 0, 0.5); }
vcTColor3 TerrainLine() { return FaceMix(0, 0.25, 0, 0.5); }
vcTColor3 TerrainFill() { return FaceMix(0, 0.5, 0, 0.75); }
vcTColor3 RoadSurface() { return FaceMix(0.6, 0.6, 0.6, 0.5); }
vcTColor3 RoadAddition() { return FaceMix(0.25, 0.125, 0.5, 0.5); }
vcTColor3 SweptLine() { return FaceMix(0.25, 0.25, 0.25, 0.5); }
vcTColor3 Parcel() { return FaceMix(0.8, 0, 0, 0.5); }
vcTColor3 PageOutline() { return FaceMix(0, 0, 0.5, 0.5); }
constexpr double OutlineWidth = 1.5;
// Goes with the 8 subtracted from the icon size in many drawings: points placed that way lie 4
// pixels inside the edge, which leaves 1 pixel beyond a dot of radius 3.
constexpr double DotRadius = 3;

// Vertices go counterclockwise in steps of 72 degrees, beginning with the top one at (0, R). The
// list is left open, so callers apply Closed to it before stroking.
TPointList Pentagon(double R)
{
    TPointList p;
    for (int i = 0; i < 5; ++i) {
        const double a = Pi / 2 + 2 * Pi * i / 5;
        p.push_back({{{R * std::cos(a), R * std::sin(a)}}});
    }
    return p;
}

}  // namespace

// Rounding before doubling makes the width an even whole number, so half of it is whole too: 32
// gives 16, and 22 gives 2 * 6 = 12.
double TIconsHorizontal32::BandWidth() const { return 2 * vcRoundHalfEven(IconWidth / 4.0); }

// A vertical band about CX that ends 2 pixels short of the icon's top and bottom. The centre line
// is dashed from the bottom up, 2 pixels drawn and 2 left out.
void TIconsHorizontal32::DrawRoadBand(double CX, bool CentreLine)
{
    const double bw = BandWidth(), h = (IconHeight - 4) / 2.0;
    DrawPolygon(RectanglePolygon(CX - bw / 2, -h, CX + bw / 2, h), RoadSurface());
    if (CentreLine)
        StrokeDashed(CX, -h, CX, h, 0.5, 2, 2, White);
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewDrawingLine()
{
    return DrawIcon(true, [&] {
        const double x = (IconWidth - 8) / 2.0, y = (IconHeight - 8) / 2.0;
        StrokeSegment(-x, -y, x, y, OutlineWidth, polyra::csButt, Outline());
        // The dots come after the line so that they cover its butt ends.
        DrawDot(-x, -y, DotRadius, VertexDot());
        DrawDot(x, y, DotRadius, VertexDot());
    });
}

// Draws a quarter pie whose centre is near the lower right corner, at (12, -12). With both radii
// 24 the arc runs from (12, 12) at the top to (-12, -12) at the left.
void TIconsHorizontal32::DrawArcSector(double RX, double RY)
{
    const double cx = (IconWidth - 8) / 2.0, cy = -(IconHeight - 8) / 2.0;
    const TPointList arc = ArcPolygon(cx, cy, RX, RY, Pi / 2, Pi, 8);
    // The centre is added to a copy: the bare arc is still needed for the outline, which leaves
    // the two straight radii unstroked, and for the end points that carry the dots.
    TPointList sector = arc;
    sector.push_back({{{cx, cy}}});
    DrawPolygon(sector, Fill());
    StrokePolyline(arc, OutlineWidth, polyra::csButt, Outline());
    DrawDot(arc.front().X, arc.front().Y, DotRadius, VertexDot());
    DrawDot(arc.back().X, arc.back().Y, DotRadius, VertexDot());
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewDrawingCircularArc()
{
    return DrawIcon(true, [&] {
        // The smaller side limits the radius, so the arc stays circular and fits an oblong icon.
        const double r = std::min(IconWidth, IconHeight) - 8;
        DrawArcSector(r, r);
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewDrawingCircle()
{
    return DrawIcon(true, [&] {
        const TPointList c = CirclePolygon(0, 0, (std::min(IconWidth, IconHeight) - 4) / 2.0, 32);
        DrawContours({Closed(c)}, Fill(), OutlineWidth, Outline());
        DrawDot(0, 0, DotRadius, VertexDot());
    });
}

// Both radii derive from the width: 24 along x and 18 along y.
TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewDrawingEllipticalArc()
{
    return DrawIcon(true, [&] {
        // The short radius in whole sample units.
        DrawArcSector(IconWidth - 8, vcRoundHalfEven(0.75 * (IconWidth - 8) * Samples) / Samples);
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewDrawingEllipse()
{
    return DrawIcon(true, [&] {
        // The half axes are 14 and 10.5; the height of the icon is not considered.
        const double rx = (IconWidth - 4) / 2.0;
        DrawContours({Closed(EllipsePolygon(0, 0, rx, 0.75 * rx, 32))}, Fill(), OutlineWidth, Outline());
        DrawDot(0, 0, DotRadius, VertexDot());
    });
}

// The letter from the glyph contours of the bold vector font, centred on
// its advance, its baseline at the icon's lower margin.
TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewDrawingText()
{
    return DrawIcon(true, [&] {
        // The font is set at size 32, so h / 32 scales that size to the icon's height less its
        // margins: 28 / 32 = 0.875.
        const double h = IconHeight - 4, scale = h / 32;
        // Must come before the glyph query and DrawText, which both work with the engine's current
        // font.
        vcSetVectorTextFont("Arial", vcVectorFontStyle(vfsBold), 32);
        std::vector<TListOfVector2> lists;
        // Asked only for the advance, which is needed before drawing to centre the letter. Without
        // a glyph the advance counts as 0 and the text starts at the centre.
        const TVectorGlyph* glyph = VectorGlyphContours('A', lists);
        const double advance = scale * (glyph ? glyph->CellIncX : 0);
        DrawText(-advance / 2, -h / 2, scale, "A", Fill(), OutlineWidth, Outline());
        // The current font is shared engine state, so the bold style must not stay set. This
        // selects regular Arial at 32, not whatever font was current before.
        vcSetVectorTextFont("Arial", 0, 32);
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewDrawingImage()
{
    return DrawIcon(true, [&] {
        const double w = IconWidth - 4, h = IconHeight - 8;
        const TPointList frame = RectanglePolygon(-w / 2, -h / 2, w / 2, h / 2);
        DrawPolygon(frame, Fill());
        const vcTColor3 tiles[3] = {FaceMix(0.875, 0.4375, 0, 0.5), FaceMix(0.75, 0.375, 0, 0.5),
                                    FaceMix(1, 0.5, 0, 0.5)};
        // Cells are 7 x 6, but each tile is one pixel smaller both ways, so the frame's fill shows
        // as lines between them.
        const double cw = w / 4, ch = h / 4;
        for (int row = -2; row < 2; ++row)
            for (int col = -2; col < 2; ++col)
                DrawPolygon(RectanglePolygon(col * cw, row * ch, col * cw + cw - 1, row * ch + ch - 1),
                            tiles[(col + 4 * row + 10) % 3]);
        // Stroked last because the tiles reach the frame's left and bottom edges and would cover
        // half of the outline there.
        StrokePolyline(Closed(frame), OutlineWidth, polyra::csButt, Outline());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewTerrainPoint()
{
    return DrawIcon(true, [&] { DrawDot(0, 0, DotRadius, TerrainLine()); });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewTerrainTriangle()
{
    return DrawIcon(true, [&] {
        // The circumradius of an equilateral triangle is its side divided by the root of 3: a side
        // of 24 gives 13.86, with the lower corners at x = -12 and 12.
        const double s = std::min(IconWidth, IconHeight) - 8, r = s / std::sqrt(3.0);
        TPointList tri;
        for (int i = 0; i < 3; ++i)
            tri.push_back({{{r * std::cos(Pi / 2 + 2 * Pi * i / 3), r * std::sin(Pi / 2 + 2 * Pi * i / 3)}}});
        DrawContours({Closed(tri)}, TerrainFill(), OutlineWidth, TerrainLine());
        for (const auto& p : tri)
            DrawDot(p.X, p.Y, DotRadius, TerrainLine());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewTerrainBreakline()
{
    return DrawIcon(true, [&] {
        const double x = (IconWidth - 8) / 2.0, y = (IconHeight - 8) / 2.0;
        StrokeSegment(-x, -y, x, y, OutlineWidth, polyra::csButt, TerrainLine());
        DrawDot(-x, -y, DotRadius, TerrainLine());
        DrawDot(x, y, DotRadius, TerrainLine());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewTerrainPerimeter()
{
    return DrawIcon(true, [&] {
        const TPointList p = Pentagon((std::min(IconWidth, IconHeight) - 8) / 2.0);
        DrawContours({Closed(p)}, TerrainFill(), OutlineWidth, TerrainLine());
        for (const auto& v : p)
            DrawDot(v.X, v.Y, DotRadius, TerrainLine());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewTerrainOasis()
{
    return DrawIcon(true, [&] {
        const TPointList p = Pentagon((std::min(IconWidth, IconHeight) - 8) / 2.0);
        // Stroked without a fill, which is what sets this icon apart from the perimeter one.
        StrokePolyline(Closed(p), OutlineWidth, polyra::csButt, TerrainLine());
        for (const auto& v : p)
            DrawDot(v.X, v.Y, DotRadius, TerrainLine());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoad()
{
    return DrawIcon(true, [&] { DrawRoadBand(0, true); });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadCSection()
{
    return DrawIcon(true, [&] {
        DrawRoadBand(0, true);
        // The bar reaches 12 to each side while the band ends at 8, so it juts out by 4 on both.
        const double l = (IconWidth - 8) / 2.0;
        StrokeSegment(-l, 0, l, 0, 2, polyra::csButt, RoadAddition());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadWidening()
{
    return DrawIcon(true, [&] {
        DrawRoadBand(0, true);
        // The wedge starts at nothing half way up the road's left edge and widens to 6 at the top:
        // (-8, 0), (-8, 14), (-14, 14).
        const double bw = BandWidth(), h = (IconHeight - 4) / 2.0, wedge = IconWidth * 0.1875;
        DrawPolygon({{{{-bw / 2, 0}}}, {{{-bw / 2, h}}}, {{{-bw / 2 - wedge, h}}}}, RoadAddition());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadIntersection()
{
    return DrawIcon(true, [&] {
        const double bw = BandWidth(), hx = (IconWidth - 4) / 2.0, hy = (IconHeight - 4) / 2.0;
        DrawPolygon(RectanglePolygon(-bw / 2, -hy, bw / 2, hy), RoadSurface());
        DrawPolygon(RectanglePolygon(-hx, -bw / 2, hx, bw / 2), RoadSurface());
        // The hub stays within the crossing of the bands: 0.8 * 8 = 6.4.
        const double r = 0.8 * bw / 2;
        DrawPolygon(CirclePolygon(0, 0, r, 16), RoadAddition());
        // The four centre lines start at the rim of the hub and run outward, so none crosses it
        // and the dashes are symmetric about the centre.
        StrokeDashed(0, r, 0, hy, 0.5, 2, 2, White);
        StrokeDashed(0, -r, 0, -hy, 0.5, 2, 2, White);
        StrokeDashed(r, 0, hx, 0, 0.5, 2, 2, White);
        StrokeDashed(-r, 0, -hx, 0, 0.5, 2, 2, White);
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadConnected()
{
    return DrawIcon(true, [&] {
        // The outer disc has radius 1.6 * 8 = 12.8 and the inner one half of that.
        const double r = 1.6 * vcRoundHalfEven(IconWidth / 4.0);
        DrawPolygon(CirclePolygon(0, 0, r, 16), RoadSurface());
        DrawPolygon(CirclePolygon(0, 0, r / 2, 16), RoadAddition());
        const double band = vcRoundHalfEven(0.1875 * IconWidth);
        // The bar, 6 pixels high, runs from the icon's left edge to the centre. It is drawn last
        // to pass over the grey ring, and merges with the inner disc, which has the same colour.
        DrawPolygon(RectanglePolygon(-IconWidth / 2.0, -band / 2, 0, band / 2), RoadAddition());
    });
}

namespace {

// A branch band of the given width along a quarter circle leaving a road
// edge at the bottom and turning toward Direction (-1 left, +1 right).
TPointList BranchBand(double EdgeX, double Bottom, double Radius, double Width, double Direction)
{
    // The circle's centre is level with Bottom, one Radius to the side of the edge. The band
    // therefore starts centred on EdgeX, with half its width lying over the road, and ends heading
    // sideways at the height Bottom + Radius. Radius must be at least Width / 2, or the inner arc
    // turns over.
    const double cx = EdgeX + Direction * Radius;
    TPointList outer, inner;
    for (int i = 0; i <= 8; ++i) {
        const double a = (Pi / 2) * i / 8;
        const double dx = -Direction * std::cos(a), dy = std::sin(a);
        outer.push_back({{{cx + dx * (Radius + Width / 2), Bottom + dy * (Radius + Width / 2)}}});
        inner.push_back({{{cx + dx * (Radius - Width / 2), Bottom + dy * (Radius - Width / 2)}}});
    }
    // The inner arc is appended backwards so that the outline goes round the band once; in the
    // same order as the outer arc it would cross itself.
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return outer;
}

}  // namespace

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadDivergence1()
{
    return DrawIcon(true, [&] {
        const double bw = BandWidth() / 2, h = (IconHeight - 4) / 2.0, cx = IconWidth / 2.0 - 2 - bw / 2;
        // Drawn before the road, which then hides the half of the branch's start that overlaps it.
        // The road lies from 6 to 14, and the branch leaves its left edge with radius 16, ending
        // at x = -10 between y = -2 and 6.
        DrawPolygon(BranchBand(cx - bw / 2, -h, IconWidth - 8 - bw, bw, -1), RoadAddition());
        DrawPolygon(RectanglePolygon(cx - bw / 2, -h, cx + bw / 2, h), RoadSurface());
        StrokeDashed(cx, -h, cx, h, 0.5, 2, 2, White);
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadDivergence2()
{
    return DrawIcon(true, [&] {
        // The mirror image of the first divergence: the road's axis is at -10 and the branch
        // leaves its right edge.
        const double bw = BandWidth() / 2, h = (IconHeight - 4) / 2.0, cx = -(IconWidth / 2.0 - 2 - bw / 2);
        DrawPolygon(BranchBand(cx + bw / 2, -h, IconWidth - 8 - bw, bw, 1), RoadAddition());
        DrawPolygon(RectanglePolygon(cx - bw / 2, -h, cx + bw / 2, h), RoadSurface());
        StrokeDashed(cx, -h, cx, h, 0.5, 2, 2, White);
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadStructure()
{
    return DrawIcon(true, [&] {
        DrawRoadBand(0, true);
        // At each road edge stands a trapezium that widens outward, from 8 high at x = 8 to 16
        // high at x = 14; s mirrors it to the left side.
        const double e = BandWidth() / 2, w = IconWidth * 0.1875, h = IconHeight * 0.125;
        for (const double s : {-1.0, 1.0})
            DrawPolygon({{{{s * e, -h}}}, {{{s * (e + w), -2 * h}}}, {{{s * (e + w), 2 * h}}}, {{{s * e, h}}}},
                        RoadAddition());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewRoadSweptPath()
{
    return DrawIcon(true, [&] {
        DrawRoadBand(0, false);
        // The turn is centred at (8, -14) with radius 16, so its outer arc starts on the road's
        // left edge at x = -8 and ends at (8, 2).
        const double h = (IconHeight - 4) / 2.0, r = IconWidth * 0.5;
        // The swept area of a vehicle turning right off the road, and its two wheel tracks.
        TPointList outer = ArcPolygon(r - IconWidth * 0.25, -h, r, r, Pi, Pi / 2, 8);
        // The inner arc runs the opposite way, from Pi / 2 back to Pi, so that joining it to the
        // outer one gives a simple ring sector.
        TPointList inner = ArcPolygon(r - IconWidth * 0.25, -h, r * 0.55, r * 0.55, Pi / 2, Pi, 8);
        outer.insert(outer.end(), inner.begin(), inner.end());
        DrawPolygon(outer, RoadAddition());
        // The tracks have radii 14.4 and 10.4, both inside the swept area between 8.8 and 16.
        StrokePolyline(ArcPolygon(r - IconWidth * 0.25, -h, r * 0.9, r * 0.9, Pi, Pi / 2, 8), 1,
                       polyra::csButt, SweptLine());
        StrokePolyline(ArcPolygon(r - IconWidth * 0.25, -h, r * 0.65, r * 0.65, Pi, Pi / 2, 8), 1,
                       polyra::csButt, SweptLine());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewCadastreProperty()
{
    return DrawIcon(true, [&] {
        const TPointList p = Pentagon((std::min(IconWidth, IconHeight) - 8) / 2.0);
        DrawContours({Closed(p)}, Parcel(), 1, Outline());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewCadastreZone()
{
    return DrawIcon(true, [&] {
        // The strips are 4 wide and touch the road's edges without overlapping it, from 8 to 12 on
        // either side.
        const double bw = BandWidth(), h = (IconHeight - 4) / 2.0, strip = IconWidth * 0.125;
        DrawPolygon(RectanglePolygon(-bw / 2 - strip, -h, -bw / 2, h), Parcel());
        DrawPolygon(RectanglePolygon(bw / 2, -h, bw / 2 + strip, h), Parcel());
        DrawRoadBand(0, true);
    });
}

namespace {

// A page centred on the origin, counterclockwise from its lower left corner, with the upper right
// corner cut off at 45 degrees. The list is open; W and H must each exceed Fold.
TPointList Sheet(double W, double H, double Fold)
{
    return {{{{-W / 2, -H / 2}}}, {{{W / 2, -H / 2}}}, {{{W / 2, H / 2 - Fold}}}, {{{W / 2 - Fold, H / 2}}},
            {{{-W / 2, H / 2}}}};
}

}  // namespace

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewPrintPage()
{
    return DrawIcon(true, [&] {
        const double w = IconWidth - 12, h = IconHeight - 4, f = IconWidth * 0.1875;
        DrawContours({Closed(Sheet(w, h, f))}, White, 1, PageOutline());
        // The two inner edges of the folded corner, (4, 14), (4, 8), (10, 8). The slanting edge is
        // already part of the outline, so this line stays open.
        StrokePolyline({{{{w / 2 - f, h / 2}}}, {{{w / 2 - f, h / 2 - f}}}, {{{w / 2, h / 2 - f}}}}, 0.5,
                       polyra::csButt, PageOutline());
    });
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconNewPrintPageSnapped()
{
    return DrawIcon(true, [&] {
        const double w = IconWidth - 12, h = IconHeight - 4, f = IconWidth * 0.1875;
        DrawContours({Closed(Sheet(w, h, f))}, White, 1, PageOutline());
        StrokePolyline({{{{w / 2 - f, h / 2}}}, {{{w / 2 - f, h / 2 - f}}}, {{{w / 2, h / 2 - f}}}}, 0.5,
                       polyra::csButt, PageOutline());
        // The guides lie a third of the page from the bottom and from the left, because -h / 2 + h
        // / 3 = -h / 6.
        StrokeDashed(-w / 2, -h / 6, w / 2, -h / 6, 0.5, 2, 2, PageOutline());
        StrokeDashed(-w / 6, -h / 2, -w / 6, h / 2, 0.5, 2, 2, PageOutline());
    });
}

namespace {

using TRoutine = TIconsHorizontal32::TSurfacePtr (TIconsHorizontal32::*)();
// Links each public name to its drawing routine. A new drawing needs an entry here to be listed by
// DrawingNames and found by CreateIconByName, and the order here is the order of the list.
const std::pair<const char*, TRoutine> Routines[] = {
        {"DrawingLine", &TIconsHorizontal32::CreateIconNewDrawingLine},
        {"DrawingCircularArc", &TIconsHorizontal32::CreateIconNewDrawingCircularArc},
        {"DrawingCircle", &TIconsHorizontal32::CreateIconNewDrawingCircle},
        {"DrawingEllipticalArc", &TIconsHorizontal32::CreateIconNewDrawingEllipticalArc},
        {"DrawingEllipse", &TIconsHorizontal32::CreateIconNewDrawingEllipse},
        {"DrawingText", &TIconsHorizontal32::CreateIconNewDrawingText},
        {"DrawingImage", &TIconsHorizontal32::CreateIconNewDrawingImage},
        {"TerrainPoint", &TIconsHorizontal32::CreateIconNewTerrainPoint},
        {"TerrainTriangle", &TIconsHorizontal32::CreateIconNewTerrainTriangle},
        {"TerrainBreakline", &TIconsHorizontal32::CreateIconNewTerrainBreakline},
        {"TerrainPerimeter", &TIconsHorizontal32::CreateIconNewTerrainPerimeter},
        {"TerrainOasis", &TIconsHorizontal32::CreateIconNewTerrainOasis},
        {"Road", &TIconsHorizontal32::CreateIconNewRoad},
        {"RoadCSection", &TIconsHorizontal32::CreateIconNewRoadCSection},
        {"RoadWidening", &TIconsHorizontal32::CreateIconNewRoadWidening},
        {"RoadIntersection", &TIconsHorizontal32::CreateIconNewRoadIntersection},
        {"RoadConnected", &TIconsHorizontal32::CreateIconNewRoadConnected},
        {"RoadDivergence1", &TIconsHorizontal32::CreateIconNewRoadDivergence1},
        {"RoadDivergence2", &TIconsHorizontal32::CreateIconNewRoadDivergence2},
        {"RoadStructure", &TIconsHorizontal32::CreateIconNewRoadStructure},
        {"RoadSweptPath", &TIconsHorizontal32::CreateIconNewRoadSweptPath},
        {"CadastreProperty", &TIconsHorizontal32::CreateIconNewCadastreProperty},
        {"CadastreZone", &TIconsHorizontal32::CreateIconNewCadastreZone},
        {"PrintPage", &TIconsHorizontal32::CreateIconNewPrintPage},
        {"PrintPageSnapped", &TIconsHorizontal32::CreateIconNewPrintPageSnapped}
};

}  // namespace

const std::vector<std::string>& TIconsHorizontal32::DrawingNames()
{
    // Built from the table on the first call and kept until the program ends, so callers may hold
    // on to the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& entry : Routines)
            n.emplace_back(entry.first);
        return n;
    }();
    return names;
}

TIconsHorizontal32::TSurfacePtr TIconsHorizontal32::CreateIconByName(const std::string& DrawingName)
{
    // The name must match exactly, including case, and without the CreateIconNew prefix:
    // "RoadWidening" is found, "roadwidening" is not. The table is searched in order, and a name
    // it lacks raises EVialtroError instead of giving a null surface.
    for (const auto& [name, routine] : Routines)
        if (DrawingName == name)
            return (this->*routine)();
    throw EVialtroError("TIconsHorizontal32: no drawing " + DrawingName);
}

}  // namespace vialtro
