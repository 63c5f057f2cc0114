/*
 * Draws the docking manager's icons at a size chosen per call. A Create routine hands
 * DrawSizedIcon a lambda, directly or through CreatePanelDisc. The lambda paints a background
 * coloured by State and then any white symbol over it, so the order of the calls decides what
 * stays visible. It runs before DrawSizedIcon returns, which is why it can capture parameters by
 * reference. The shared Draw helpers read the member IconWidth rather than a parameter, so they
 * belong inside such a lambda, once the buffers are made.
 */
#include "ui/icons/icons_dock_manager32.h"

#include "engine/rounding.h"
#include "engine/surface.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

const vcTColor3 White{1, 1, 1};
const vcTColor3 Orange{1, 0.5, 0};
const vcTColor3 Green{0, 0.5, 0};

// Tints the system face colour with orange, by half for normal and three quarters for hot;
// ButtonStateColors derives the disabled and down colours from these two.
vcTColor3 DockOrange(int32_t State)
{
    return ButtonStateColors(State, MixColor(FaceColor(), Orange, 0.5), MixColor(FaceColor(), Orange, 0.75));
}

vcTColor3 PanelBlueGrey(int32_t State)
{
    const vcTColor3 normal{0.5, 0.5, 0.75};
    // Hot is one lightening step above normal and down is one step above hot: the lightness goes
    // from 0.625 to 0.725 to 0.825.
    return ButtonStateColors(State, normal, LightenColor(normal));
}

}  // namespace

void TIconsDockManager32::DrawButtonDisc(int32_t State)
{
    // Leaves a margin of one pixel at the left and right. The radius depends on the width alone,
    // so an 18 pixel wide icon gets a disc of radius 8.
    DrawPolygon(CirclePolygon(0, 0, (IconWidth - 2) / 2.0, 32), DockOrange(State));
}

void TIconsDockManager32::DrawChevronSymbol(bool Up)
{
    // Both extents come from the width. At 18 they are 8 and 4, so the upward chevron runs (-4,
    // -2), (0, 2), (4, -2); s = -1 mirrors it in the x axis for the downward one.
    const double w = (IconWidth - 2) / 2.0, h = (IconWidth - 2) / 4.0;
    const double s = Up ? 1 : -1;
    StrokePolyline({{{{-w / 2, -s * h / 2}}}, {{{0, s * h / 2}}}, {{{w / 2, -s * h / 2}}}}, 2, polyra::csRound,
                   White);
}

void TIconsDockManager32::DrawDotSymbol(double Radius) { DrawDot(0, 0, Radius, White, 32); }

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconClose(int32_t State, int32_t Width, int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        const double r = (Width - 2) / 4.0;
        DrawPolygon(RoundedRectanglePolygon(-Width / 2.0 + 1, -Height / 2.0 + 1, Width / 2.0 - 1, Height / 2.0 - 1, r, r),
                    DockOrange(State));
        // The arms reach half way from the centre to the nearer inset edge, so the cross stays
        // square in an oblong icon: 18 x 14 gives k = min(8, 6) / 2 = 3.
        const double k = std::min((Width - 2) / 2.0, (Height - 2) / 2.0) / 2;
        StrokeSegment(-k, -k, k, k, 2, polyra::csRound, White);
        StrokeSegment(-k, k, k, -k, 2, polyra::csRound, White);
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconDash(int32_t State, int32_t Width, int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        DrawButtonDisc(State);
        const double d = (Width - 2) / 6.0;
        StrokeSegment(-d, 0, d, 0, 2, polyra::csRound, White);
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconCarets(int32_t State, int32_t Width, int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        DrawButtonDisc(State);
        // At width 18 the tips lie 4 above and below the centre and the arms end at 4 - 2.67 =
        // 1.33, which keeps the two carets apart.
        const double w = (Width - 2) / 3.0, h = (Width - 2) / 6.0, tip = (Width - 2) / 4.0;
        for (const double s : {1.0, -1.0})
            StrokePolyline({{{{-w / 2, s * (tip - h)}}}, {{{0, s * tip}}}, {{{w / 2, s * (tip - h)}}}}, 2,
                           polyra::csAxisAligned, White);
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconArrowUp(int32_t State, int32_t Width, int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        DrawButtonDisc(State);
        DrawChevronSymbol(true);
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconArrowDown(int32_t State, int32_t Width, int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        DrawButtonDisc(State);
        DrawChevronSymbol(false);
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconCircleLarge(int32_t State, int32_t Width,
                                                                             int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        DrawButtonDisc(State);
        DrawDotSymbol((Width - 2) / 6.0);
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconCircleSmall(int32_t State, int32_t Width,
                                                                             int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        DrawButtonDisc(State);
        DrawDotSymbol((Width - 2) / 8.0);
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreatePanelDisc(int32_t State, int32_t Width, int32_t Height)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        // Taking the smaller side keeps the disc inside an icon that is not square.
        DrawPolygon(CirclePolygon(0, 0, (std::min(Width, Height) - 2) / 2.0, 16), PanelBlueGrey(State));
    });
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconMaximizePanel(int32_t State, int32_t Width,
                                                                               int32_t Height)
{
    // Maximize and restore share one plain disc, so both give the same picture for the same state
    // and size.
    return CreatePanelDisc(State, Width, Height);
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconRestorePanel(int32_t State, int32_t Width,
                                                                              int32_t Height)
{
    return CreatePanelDisc(State, Width, Height);
}

TIconsDockManager32::TSurfacePtr TIconsDockManager32::CreateIconSplitter(int32_t State, int32_t Width, int32_t Height,
                                                                          bool FirstSide)
{
    return DrawSizedIcon(Width, Height, true, [&] {
        const vcTColor3 normal = MixColor(FaceColor(), Green, 0.25), hot = MixColor(FaceColor(), Green, 0.5);
        // A whole corner radius: a smaller side of 12 gives 3, and 10 gives 2.5, which goes to the
        // even 2.
        const double r = vcRoundHalfEven(std::min(Width, Height) / 4.0);
        const TPointList frame =
            RoundedRectanglePolygon(-Width / 2.0 + 1, -Height / 2.0 + 1, Width / 2.0 - 1, Height / 2.0 - 1, r, r);
        DrawPolygon(frame, ButtonStateColors(State, normal, hot));
        // Only the fill follows State; the border keeps the hot mix. The path is inset by 1 and
        // stroked 2 wide, so the border reaches exactly to the icon's edge.
        StrokePolyline(Closed(frame), 2, polyra::csButt, hot);
        // An equilateral triangle of side 8, centred on its centroid.
        const double side = 8, height = side * std::sqrt(3.0) / 2;
        // The centroid divides the height 2 to 1: of 6.93, the tip lies 4.62 from the centre and
        // the base 2.31 on the other side. The triangle does not scale with the icon.
        const double tipD = height * 2 / 3, baseD = height / 3;
        TPointList tri;
        // A square grip falls into the else branch and gets an up or down arrow.
        if (Height > Width) {
            const double s = FirstSide ? -1 : 1;  // left or right
            tri = {{{{s * tipD, 0}}}, {{{-s * baseD, side / 2}}}, {{{-s * baseD, -side / 2}}}};
        } else {
            const double s = FirstSide ? 1 : -1;  // up or down
            tri = {{{{0, s * tipD}}}, {{{side / 2, -s * baseD}}}, {{{-side / 2, -s * baseD}}}};
        }
        DrawPolygon(tri, White);
    });
}

}  // namespace vialtro
