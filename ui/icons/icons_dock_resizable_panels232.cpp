/*
 * Draws the pieces of a stretchable title frame: rounded ends through RenderCorner and straight
 * tiles through RenderMiddle. Both fill first and stroke the border afterwards, taking their
 * colours from TitleFill and TitleBorder. The Create routines choose only the rectangle and the
 * open sides. They use the uncentred origin and the same inset of 1 across the title, so that the
 * borders of adjoining pieces line up.
 */
#include "ui/icons/icons_dock_resizable_panels232.h"

#include "engine/surface.h"

#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Radius = 4;
const vcTColor3 Orange{1, 0.5, 0};
const vcTColor3 Green{0, 0.5, 0};

// Only the hot bit changes the fill; a pressed title without it is filled like a normal one and
// differs in its border alone.
vcTColor3 TitleFill(int32_t State)
{
    const double t = (State & bsfHot) ? 0.5 : 0.25;
    return MixColor(FaceColor(), Orange, t);
}

vcTColor3 TitleBorder(int32_t State)
{
    // Tested before down, so a title both hot and pressed has the orange border, not the green
    // one.
    if (State & bsfHot)
        return MixColor(FaceColor(), Orange, 0.75);
    if (State & bsfDown)
        return MixColor(FaceColor(), Green, 0.5);
    return MixColor(FaceColor(), Orange, 0.5);
}

void Append(TPointList& to, const TPointList& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

void TIconsDockResizablePanels232::RenderCorner(int32_t State, double X1, double Y1, double X2, double Y2, TRoundedEnd End)
{
    // The arcs need room: the rounded side must be at least 2 r = 8 long and the sides next to it
    // at least 4, or the path folds over itself.
    const double pi = std::numbers::pi, r = Radius;
    TPointList path;
    // Each path starts at one corner of the open side, goes round the two arcs and ends at the
    // other open corner. The arc angles must run in that same direction, since each arc's first
    // point is joined to the point before it by a straight edge.
    switch (End) {
    case TRoundedEnd::Left:
        path.push_back({{{X2, Y2}}});
        Append(path, ArcPolygon(X1 + r, Y2 - r, r, r, pi / 2, pi, 8));
        Append(path, ArcPolygon(X1 + r, Y1 + r, r, r, pi, 3 * pi / 2, 8));
        path.push_back({{{X2, Y1}}});
        break;
    case TRoundedEnd::Right:
        path.push_back({{{X1, Y2}}});
        Append(path, ArcPolygon(X2 - r, Y2 - r, r, r, pi / 2, 0, 8));
        Append(path, ArcPolygon(X2 - r, Y1 + r, r, r, 0, -pi / 2, 8));
        path.push_back({{{X1, Y1}}});
        break;
    case TRoundedEnd::Bottom:
        path.push_back({{{X1, Y2}}});
        Append(path, ArcPolygon(X1 + r, Y1 + r, r, r, pi, 3 * pi / 2, 8));
        Append(path, ArcPolygon(X2 - r, Y1 + r, r, r, 3 * pi / 2, 2 * pi, 8));
        path.push_back({{{X2, Y2}}});
        break;
    case TRoundedEnd::Top:
        path.push_back({{{X1, Y1}}});
        Append(path, ArcPolygon(X1 + r, Y2 - r, r, r, pi, pi / 2, 8));
        Append(path, ArcPolygon(X2 - r, Y2 - r, r, r, pi / 2, 0, 8));
        path.push_back({{{X2, Y1}}});
        break;
    }
    DrawPolygon(path, TitleFill(State));
    // The path is deliberately not closed: the fill spans the open side, but no border is drawn
    // there.
    StrokePolyline(path, 2, polyra::csButt, TitleBorder(State));
}

void TIconsDockResizablePanels232::RenderMiddle(int32_t State, double X1, double Y1, double X2, double Y2, bool Horizontal)
{
    DrawPolygon(RectanglePolygon(X1, Y1, X2, Y2), TitleFill(State));
    const vcTColor3 border = TitleBorder(State);
    // Only the two long sides get a border, so tiles set end to end show no line between them.
    if (Horizontal) {
        StrokeSegment(X1, Y1, X2, Y1, 2, polyra::csButt, border);
        StrokeSegment(X1, Y2, X2, Y2, 2, polyra::csButt, border);
    } else {
        StrokeSegment(X1, Y1, X1, Y2, 2, polyra::csButt, border);
        StrokeSegment(X2, Y1, X2, Y2, 2, polyra::csButt, border);
    }
}

TIconsDockResizablePanels232::TSurfacePtr TIconsDockResizablePanels232::CreateHCorner1(int32_t State, int32_t W, int32_t H)
{
    // The open end lies outside the icon: with W = 10 the frame runs from 1 to 19, so its straight
    // edges cross the right border at 10.
    return DrawSizedIcon(W, H, false, [&] { RenderCorner(State, 1, 1, 2 * W - 1, H - 1, TRoundedEnd::Left); });
}

TIconsDockResizablePanels232::TSurfacePtr TIconsDockResizablePanels232::CreateHCorner2(int32_t State, int32_t W, int32_t H)
{
    // Mirrors the first corner by starting left of the icon: W = 10 gives -9 to 9.
    return DrawSizedIcon(W, H, false, [&] { RenderCorner(State, 1 - W, 1, W - 1, H - 1, TRoundedEnd::Right); });
}

TIconsDockResizablePanels232::TSurfacePtr TIconsDockResizablePanels232::CreateHMiddle(int32_t State, int32_t W, int32_t H)
{
    // Covers the full width from 0 to W, without the inset the rounded ends have.
    return DrawSizedIcon(W, H, false, [&] { RenderMiddle(State, 0, 1, W, H - 1, true); });
}

TIconsDockResizablePanels232::TSurfacePtr TIconsDockResizablePanels232::CreateVCorner1(int32_t State, int32_t W, int32_t H)
{
    return DrawSizedIcon(W, H, false, [&] { RenderCorner(State, 1, 1, W - 1, 2 * H - 1, TRoundedEnd::Bottom); });
}

TIconsDockResizablePanels232::TSurfacePtr TIconsDockResizablePanels232::CreateVCorner2(int32_t State, int32_t W, int32_t H)
{
    // The open bottom lies H below the icon, leaving only the rounded top and the straight sides
    // visible.
    return DrawSizedIcon(W, H, false, [&] { RenderCorner(State, 1, -H, W - 1, H - 1, TRoundedEnd::Top); });
}

TIconsDockResizablePanels232::TSurfacePtr TIconsDockResizablePanels232::CreateVMiddle(int32_t State, int32_t W, int32_t H)
{
    return DrawSizedIcon(W, H, false, [&] { RenderMiddle(State, 1, 0, W - 1, H, false); });
}

}  // namespace vialtro
