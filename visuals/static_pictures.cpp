/*
 * Draws the slide show's pictures and overlays with the 2D engine and stores them in a resource
 * pack. A TPicture makes its viewport current, one of the Draw functions paints into it through
 * the engine's global drawing state, and Take hands over the finished surface. Color, Fill, Strip,
 * Band and Label are the shared tools, and each Draw function sets its colour before the shape it
 * applies to. Later shapes cover earlier ones, so the order of the calls is part of each picture.
 * WriteStaticImagesPack runs through all of them and files each under the name LoadStaticImages
 * asks for.
 */
#include "visuals/static_pictures.h"

#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/image_files.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/viewport.h"
#include "visuals/static_images.h"
#include "visuals/texture_random.h"

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

using TPoints = std::vector<vcTVector2>;

vcTVector2 P(double X, double Y) { return vcTVector2{{{X, Y}}}; }

// A surface of that size with its viewport current (pixels, y down) while
// the picture is drawn.
class TPicture {
public:
    TPicture(int32_t W, int32_t H)
    {
        vcCreateSurfaceViewport(Surface, W, H, Viewport);
        // Pushed before the viewport is changed; Take or the destructor pops it, never both.
        vcPushState(vcsmViewport);
        vcSetViewport(Viewport);
        vcSetWindow(0, W, H, 0);
        vcSetTransformation(true);
        vcSetSurfaceShaderOp(9);
        vcSetTextFont("DejaVu Sans");
        vcSetLineSmoothing(true);
    }
    ~TPicture()
    {
        // Surface is null once Take has run, so the state is popped here just when drawing ended
        // early, for example by an exception.
        if (Surface)
            vcPopState();
    }
    // A copy would pop the one pushed state a second time.
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    // Ends the drawing and gives the surface away; to be called once, as each call pops a state.
    std::unique_ptr<vcTSurface> Take()
    {
        vcPopState();
        return std::move(Surface);
    }
    std::unique_ptr<vcTSurface> Surface;
    vcTViewport* Viewport = nullptr;
};

void Color(double R, double G, double B, double A = 1) { vcSetColor4(vcColor4(R, G, B, A)); }

void Fill(const TPoints& Points)
{
    vcBegin(vcpmPolygonFilled);
    for (const vcTVector2& p : Points)
        vcVertex2(p.X, p.Y);
    vcEnd();
}

void Strip(const TPoints& Points)
{
    vcBegin(vcpmLineStrip);
    for (const vcTVector2& p : Points)
        vcVertex2(p.X, p.Y);
    vcEnd();
}

// A band of half width W along a polyline, as one filled polygon.
TPoints Band(const TPoints& Line, double W)
{
    TPoints left, right;
    for (size_t i = 0; i < Line.size(); ++i) {
        // The direction at a point runs from its predecessor to its successor, which splits the
        // angle at a bend; the first and last points use their single neighbour.
        const vcTVector2 a = Line[i == 0 ? 0 : i - 1], b = Line[i + 1 < Line.size() ? i + 1 : i];
        const double dx = b.X - a.X, dy = b.Y - a.Y, l = std::hypot(dx, dy);
        // Coinciding neighbours have no direction; the offset is then 0 and the band narrows to
        // the point itself.
        const double nx = l > 0 ? -dy / l * W : 0, ny = l > 0 ? dx / l * W : 0;
        left.push_back(P(Line[i].X + nx, Line[i].Y + ny));
        right.push_back(P(Line[i].X - nx, Line[i].Y - ny));
    }
    // The right side is added backwards so that the outline runs round the band without crossing.
    // For (0,0), (10,0) and W = 2 the result is (0,2), (10,2), (10,-2), (0,-2), so elements 0 and
    // 3 flank the first point.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

// The light background of the drawings, a little bluer toward the bottom.
void Paper(vcTSurface& S)
{
    S.FillGradient(0, 0, 0, S.Height - 1, vcColor4(0.985, 0.98, 0.96, 1), vcColor4(0.91, 0.925, 0.95, 1));
}

void Grid(int32_t W, int32_t H, double Step, double Alpha)
{
    // Lines start half a step in, at 6, 18, 30 for Step 12; Step must be positive or the loops
    // never end.
    Color(0.3, 0.35, 0.45, Alpha);
    for (double x = Step / 2; x < W; x += Step)
        vcLine(x, 0, x, H);
    for (double y = Step / 2; y < H; y += Step)
        vcLine(0, y, W, y);
}

void Label(double X, double Y, double Height, const std::string& Text)
{
    vcSetTextAlignment(vcalBottomLeft);
    vcTextOutHeight(X, Y, Height, Text);
}

// Three cross sections one above the other: ground, the road's platform
// with its slopes, cut and fill shaded, the centre line and the station.
void DrawCrossSections(int32_t Variant)
{
    const int32_t W = StaticImageWidth, H = StaticImageHeight;
    Grid(W, H, 12, 0.12);
    TTextureRandom random(uint32_t(11 + Variant));
    for (int32_t k = 0; k < 3; ++k) {
        const double base = 70 + 110 * k, cx = W / 2.0;
        TPoints ground;
        double gy = base + random.Next(30) - 15;
        for (double x = 0; x <= W; x += 7) {
            ground.push_back(P(x, gy));
            // A random walk with a drift per step: as y points down, variant 0 tends to climb to
            // the right, variant 1 has no added drift and variant 2 tends to fall.
            gy += (random.Next(9) - 4) * 0.8 + (Variant - 1) * 0.6;
        }
        // Ground height at any x by linear interpolation. The samples stop at x = 140, and beyond
        // that the last height holds; an x below 0 extends the first segment.
        auto groundAt = [&](double x) {
            for (size_t i = 1; i < ground.size(); ++i)
                if (ground[i].X >= x) {
                    const double t = (x - ground[i - 1].X) / (ground[i].X - ground[i - 1].X);
                    return ground[i - 1].Y + t * (ground[i].Y - ground[i - 1].Y);
                }
            return ground.back().Y;
        };
        const double road = base - 6 + 4 * Variant, half = 34;
        // The slopes meet the ground at 1:1.5 outward from the platform.
        auto slopeEnd = [&](double x0, double dir) {
            double x = x0;
            // A smaller y is higher, so ground above the road's edge makes the slope climb (cut),
            // otherwise it descends (fill). Each side decides for itself.
            const double up = groundAt(x0) < road ? -1 : 1;
            for (int32_t i = 0; i < 80; ++i) {
                // (x - x0) * dir is the distance outward on either side; 15 pixels out the slope
                // has moved 10 vertically.
                const double y = road + up * (x - x0) * dir / 1.5;
                if ((up < 0 && y <= groundAt(x)) || (up > 0 && y >= groundAt(x)))
                    return P(x, y);
                x += dir;
            }
            // No meeting within 80 pixels: the section ends level with the road.
            return P(x, road);
        };
        const vcTVector2 l = slopeEnd(cx - half, -1), r = slopeEnd(cx + half, 1);
        TPoints section = {l, P(cx - half, road), P(cx - 4, road - 1), P(cx + 4, road - 1), P(cx + half, road), r};
        // Closes the section along the ground, walking back from the right slope's end to the left
        // one.
        TPoints earth = section;
        for (double x = r.X; x >= l.X; x -= 3)
            earth.push_back(P(x, groundAt(x)));
        // The ground at the centre line alone picks the colour of the whole area: red for cut,
        // green for fill.
        const bool cut = groundAt(cx) < road;
        Color(cut ? 0.85 : 0.2, cut ? 0.3 : 0.6, cut ? 0.2 : 0.25, 0.35);
        Fill(earth);
        Color(0.45, 0.3, 0.15);
        Strip(ground);
        Color(0.1, 0.1, 0.1);
        Strip(section);
        Color(0.2, 0.2, 0.2, 0.8);
        Fill({P(cx - half, road), P(cx + half, road), P(cx + half, road + 4), P(cx - half, road + 4)});
        Color(0.8, 0.1, 0.1, 0.8);
        vcLine(cx, base - 60, cx, base + 40);
        Color(0.1, 0.1, 0.3);
        Label(6, base + 44, 10, "0+" + std::to_string(100 * (k + 1) + 20 * Variant));
    }
}

// The plan: contour lines, the road between its edges with a dashed centre
// line, and its station ticks.
void DrawHorAlignment(int32_t Variant)
{
    const int32_t W = StaticImageWidth, H = StaticImageHeight;
    // The range reaches far enough above and below the picture that the contours tilted in
    // variants 0 and 2 leave no bare corner.
    for (int32_t k = -6; k < 30; ++k) {
        TPoints contour;
        for (double x = -10; x <= W + 10; x += 4)
            contour.push_back(P(x, 18 * k + 12 * std::sin(x / 23.0 + k * 0.7 + Variant) + x * 0.35 * (Variant - 1)));
        Color(0.55, 0.4, 0.2, k % 5 == 0 ? 0.7 : 0.35);
        Strip(contour);
    }
    TPoints axis;
    // The axis runs past the top and bottom edges, so the ends of the bands built on it stay out
    // of sight.
    for (double y = -10; y <= H + 10; y += 5)
        axis.push_back(P(W / 2.0 + 38 * std::sin(y / (70.0 + 15 * Variant) + Variant), y));
    Color(0.35, 0.35, 0.38, 0.85);
    Fill(Band(axis, 11));
    Color(1, 1, 1);
    // One strip goes down one edge and back up the other; the piece joining them lies below the
    // picture.
    Strip(Band(axis, 10));
    Color(1, 0.85, 0.1);
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xFF00FF00u);
    Strip(axis);
    vcSetLineStippling(false);
    Color(0.7, 0.05, 0.05);
    // Every tenth point is 50 pixels further down. Starting at 4 and testing i + 1 keeps both
    // neighbours in range; i = 14 gives the label 1+000.
    for (size_t i = 4; i + 1 < axis.size(); i += 10) {
        // A two-point band used for its corners: elements 0 and 3 lie 16 pixels either side of
        // axis[i - 1], at right angles to the road, 5 beyond the 11 of the asphalt.
        const TPoints tick = Band({axis[i - 1], axis[i + 1]}, 16);
        vcLine(tick[0].X, tick[0].Y, tick[3].X, tick[3].Y);
        Label(axis[i].X + 18, axis[i].Y + 4, 9, std::to_string(i / 10) + "+000");
    }
}

// The 3D view: sky, ground, the road running to the horizon with its lane
// marks; the editor shows the terrain's mesh, the renderings trees.
void Draw3d(int32_t Variant, bool Rendering)
{
    const int32_t W = StaticImageWidth, H = StaticImageHeight;
    const double horizon = 150 + 20 * Variant, vx = W / 2.0 + (Variant - 1) * 25;
    // The surface is taken from the current viewport, so a TPicture must be alive when this is
    // called.
    vcTSurface& s = *vcGetViewport()->Surface;
    s.FillGradient(0, 0, 0, int32_t(horizon), vcColor4(0.25, 0.5, 0.9, 1), vcColor4(0.8, 0.9, 1, 1));
    Color(0.3, 0.55, 0.2);
    Fill({P(0, horizon), P(W, horizon), P(W, H), P(0, H)});
    Color(0.2, 0.35, 0.15, 0.6);
    Fill({P(0, horizon), P(30, horizon - 25), P(70, horizon - 8), P(110, horizon - 30), P(W, horizon - 12),
          P(W, horizon)});
    if (!Rendering) {
        Color(0.1, 0.2, 0.6, 0.35);
        for (int32_t i = -12; i <= 12; ++i)
            vcLine(vx, horizon, vx + i * 60, H);
        // Cross lines spread by a constant factor, which brings them closer together toward the
        // horizon as perspective does.
        for (double t = 0.05; t < 1; t *= 1.45)
            vcLine(0, horizon + (H - horizon) * t, W, horizon + (H - horizon) * t);
    }
    Color(0.25, 0.25, 0.27);
    Fill({P(vx - 2, horizon), P(vx + 2, horizon), P(W / 2.0 + 75, H), P(W / 2.0 - 75, H)});
    Color(1, 1, 1, 0.9);
    for (double t = 0.08; t < 1; t *= 1.35) {
        // A mark from t = 0.2 ends at 0.23 and the next starts at 0.27, so marks and gaps both
        // grow toward the viewer.
        const double y1 = horizon + (H - horizon) * t, y2 = horizon + (H - horizon) * t * 1.15;
        // The road's axis is straight from (vx, horizon) to the middle of the bottom edge; this
        // keeps the marks on it.
        auto xAt = [&](double y) { return vx + (W / 2.0 - vx) * (y - horizon) / (H - horizon); };
        const double w1 = 0.6 + 2 * t, w2 = 0.6 + 2.3 * t;
        Fill({P(xAt(y1) - w1, y1), P(xAt(y1) + w1, y1), P(xAt(y2) + w2, y2), P(xAt(y2) - w2, y2)});
    }
    if (Rendering) {
        TTextureRandom random(uint32_t(31 + Variant));
        for (int32_t i = 0; i < 14; ++i) {
            const double t = 0.1 + random.Next(90) / 100.0;
            const double y = horizon + (H - horizon) * t, size = 4 + 22 * t;
            // Trees alternate sides. At t = 0.5 the offset is at least 60, while the road is 38.5
            // wide to either side there, so the trunks stand clear of it.
            const double side = (i % 2 ? 1 : -1) * (80 * t + 20 + random.Next(20));
            const double x = vx + (W / 2.0 - vx) * t + side;
            Color(0.35, 0.22, 0.1);
            Fill({P(x - size * 0.08, y), P(x + size * 0.08, y), P(x + size * 0.08, y - size), P(x - size * 0.08, y - size)});
            Color(0.1, 0.35 + 0.02 * (i % 5), 0.12, 0.95);
            vcCircleFilled(x, y - size * 1.3, size * 0.6);
        }
    }
}

// The profile: ground line, the grade line with a vertical curve, station
// lines and the band rows.
void DrawVerAlignment()
{
    const int32_t W = StaticImageWidth, H = StaticImageHeight;
    Grid(W, H, 10, 0.1);
    TTextureRandom random(7);
    TPoints ground, grade;
    double gy = 180;
    for (double x = 0; x <= W; x += 5) {
        ground.push_back(P(x, gy));
        // The drift changes sign at mid-width, so the ground tends to rise to the middle and fall
        // after it.
        gy += random.Next(11) - 5 + (x < W / 2.0 ? -1.2 : 1.5);
        const double t = (x - W / 2.0) / 50;
        // A parabola between two straight grades. At |t| = 1 both formulas give 175 with the same
        // slope, so they join without a kink; with y down the 150 at the centre is the crest.
        grade.push_back(P(x, std::abs(t) < 1 ? 150 + 25 * t * t : 125 + 50 * std::abs(t)));
    }
    for (double x = 10; x < W; x += 25) {
        Color(0.2, 0.2, 0.2, 0.4);
        vcLine(x, 90, x, 262);
    }
    Color(0.45, 0.3, 0.1);
    Strip(ground);
    Color(0.85, 0.1, 0.1);
    Strip(grade);
    // Outlines a narrow band round the grade line to make it look heavier than the ground line.
    Strip(Band(grade, 0.6));
    Color(0.9, 0.9, 0.92);
    // Painted after the profile so that it covers any part of the lines reaching below 270.
    Fill({P(0, 270), P(W, 270), P(W, H), P(0, H)});
    Color(0.2, 0.2, 0.3);
    for (int32_t row = 0; row < 4; ++row) {
        vcLine(0, 270 + 24 * row, W, 270 + 24 * row);
        Label(4, 288 + 24 * row, 9, row % 2 ? "Υψόμετρο" : "Χ.Θ.");
    }
}

void DrawOverlay(int32_t Index)
{
    const int32_t W = StaticImageWidth, H = StaticOverlayHeight;
    // The first layer of each overlay replaces the transparent pixels, so
    // that it keeps its own opacity.
    vcSetSurfaceShaderOp(1);
    if (Index == 0) {
        // A band with the program's name over the slide's last rows.
        Color(1, 1, 1, 0.8);
        // Seen from slide offset 88 the band begins at slide row 229, above row 237 where the
        // picture runs out, and so covers the gap.
        Fill({P(0, H - 52), P(W, H - 52), P(W, H), P(0, H)});
        vcSetSurfaceShaderOp(9);
        Color(0.05, 0.15, 0.4, 0.95);
        vcSetTextAlignment(vcalBottomMiddle);
        vcTFontStyles bold;
        bold.Include(vcfsBold);
        vcSetTextFontStyles(bold);
        vcTextOutHeight(W / 2.0, H - 18, 18, "Vialtro");
    } else {
        // A darkened band at the bottom and a thin frame round the area.
        Color(0, 0, 0, 0.6);
        Fill({P(0, H - 50), P(W, H - 50), P(W, H), P(0, H)});
        // Back to the op the other drawings use, so that the frame is blended with the band
        // beneath it.
        vcSetSurfaceShaderOp(9);
        Color(1, 1, 1, 0.5);
        // Row 91 is slide row 3 at offset 88, which gives the frame the same 3-pixel inset on all
        // four sides.
        Strip({P(3, 91), P(W - 3, 91), P(W - 3, H - 3), P(3, H - 3), P(3, 91)});
    }
}

}  // namespace

std::unique_ptr<vcTSurface> DrawStaticImage(int32_t Index)
{
    TPicture picture(StaticImageWidth, StaticImageHeight);
    vcTSurface& s = *picture.Surface;
    // Indices 6 to 8 are the editor views and 9 to 11 the renderings, each as variants 0 to 2:
    // index 10 is rendering variant 1. These ranges must match the order of StaticImageNames.
    // Paper is left out here because sky and ground fill the whole surface.
    if (Index >= 6 && Index <= 11) {
        Draw3d((Index - 6) % 3, Index >= 9);
    } else {
        Paper(s);
        if (Index <= 2)
            DrawCrossSections(Index);
        else if (Index <= 5)
            DrawHorAlignment(Index - 3);
        else
            DrawVerAlignment();
    }
    auto result = picture.Take();
    result->SetAlphaFromValue(1);
    return result;
}

std::unique_ptr<vcTSurface> DrawStaticOverlay(int32_t Index)
{
    TPicture picture(StaticImageWidth, StaticOverlayHeight);
    // Starts from fully transparent pixels; unlike the pictures, an overlay keeps the alpha its
    // drawing leaves.
    picture.Surface->Fill(0x00FFFFFFu, 1);
    DrawOverlay(Index);
    return picture.Take();
}

void WriteStaticImagesPack(const std::filesystem::path& PackFileName)
{
    TResourceStream pack(PackFileName, TFileMode::fmWrite);
    auto store = [&](const vcTSurface& Surface, const std::string& Name) {
        TMemoryStream stream;
        // The entry's name also selects the image format, through its extension.
        Surface.SaveToStream(stream, vcSurfaceSaveOptionsFromFileName(Name));
        pack.Store(stream, Name);
    };
    for (int32_t i = 0; i < StaticOverlayCount; ++i)
        store(*DrawStaticOverlay(i), StaticOverlayNames[i]);
    for (int32_t i = 0; i < StaticImageCount; ++i)
        store(*DrawStaticImage(i), StaticImageNames[i]);
    pack.Close();
}

}  // namespace vialtro
