/*
 * Draws four wide buttons: two arrows over a dashed base line, a wavy ground with a dashed arc,
 * and a stepped ground cut by a dashed vertical. Each public routine hands DrawIcon a lambda,
 * which paints through DrawArrowIcon or DrawGround, and returns the surface that DrawIcon gives
 * back. Coordinates are in pixels around the icon's centre, with a margin of 2 pixels taken off
 * each side.
 */
#include "ui/icons/icons_workspaces32.h"

#include "engine/surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

const double Pi = std::numbers::pi;
constexpr double LineWidth = 2, Dash = 2;
// Both colours are worked out at each call, so a changed FaceColor reaches the next icon drawn.
vcTColor3 WorkspaceFill() { return MixColor({0, 0.5, 0}, FaceColor(), 0.75); }
vcTColor3 WorkspaceOutline() { return MixColor({0, 0.25, 0}, FaceColor(), 0.5); }

}  // namespace

void TIconsWorkspaces32::DrawArrowIcon(double TurnDegrees, const std::string& Label)
{
    const double base = -(IconHeight - 4) / 2.0;
    const double turn = TurnDegrees * Pi / 180, c = std::cos(turn), s = std::sin(turn);
    // An arrow pointing to +Y in a box of 10 by 7 units: the shaft runs from 2 to 8, the head from
    // 0 to 10, with its tip at (5, 7).
    const double pts[7][2] = {{0, 2}, {2, 2}, {2, 0}, {8, 0}, {8, 2}, {10, 2}, {5, 7}};
    TPointList arrow;
    for (const auto& p : pts) {
        const double x = (p[0] - 5) * 2, y = (p[1] - 3.5) * 2;  // centred on its box, 2 pixels a unit
        // The turn comes before the shift, so the arrow turns about its own centre. At 135 degrees
        // the tip (0, 7) goes to about (-4.9, -4.9), the lower left.
        arrow.push_back({{{c * x - s * y, s * x + c * y + base + 4}}});
    }
    DrawContours({Closed(arrow)}, WorkspaceFill(), LineWidth, WorkspaceOutline());
    StrokeDashed(-(IconWidth - 4) / 2.0, base, (IconWidth - 4) / 2.0, base, LineWidth, Dash, Dash, WorkspaceOutline());
    DrawLabel(-24, 0, 8, Label, WorkspaceOutline());
}

// Line needs at least one point, since its front and back are read, and should run from one side
// to the other.
void TIconsWorkspaces32::DrawGround(const TPointList& Line)
{
    const double bottom = -(IconHeight - 4) / 2.0;
    TPointList area = Line;
    // Down below the last point first, then back below the first: the other order would make the
    // outline cross itself.
    area.push_back({{{Line.back().X, bottom}}});
    area.push_back({{{Line.front().X, bottom}}});
    DrawPolygon(area, WorkspaceFill());
    // Only the ground line is stroked; the sides and the bottom stay without an outline.
    StrokePolyline(Line, LineWidth, polyra::csButt, WorkspaceOutline());
}

TIconsWorkspaces32::TSurfacePtr TIconsWorkspaces32::CreateIconPlan()
{
    return DrawIcon(true, [&] { DrawArrowIcon(180, "2D"); });
}

TIconsWorkspaces32::TSurfacePtr TIconsWorkspaces32::CreateIconT3D()
{
    return DrawIcon(true, [&] { DrawArrowIcon(135, "3D"); });
}

TIconsWorkspaces32::TSurfacePtr TIconsWorkspaces32::CreateIconProfile()
{
    return DrawIcon(true, [&] {
        const double w = IconWidth - 4, h = IconHeight - 4;
        TPointList ground;
        // Eleven points over one full wave: the height is -4 at both ends and +4 at i = 5.
        for (int i = 0; i <= 10; ++i)
            ground.push_back({{{-w / 2 + w * i / 10, 4 * std::cos(2 * Pi * i / 10 + Pi)}}});
        DrawGround(ground);
        const TPointList arc = ArcPolygon(0, 2, w / 2, h / 4, Pi, 2 * Pi, 10);
        // Dashes along the half ellipse, 2 pixels on and 2 off.
        double carry = 0;
        // carry is the length already used of the current dash or gap. It and on live outside the
        // loop, so the pattern runs on across the corners of the arc: a segment of 5 pixels ends 1
        // pixel into a dash, and the next one begins with the missing pixel.
        bool on = true;
        for (size_t i = 0; i + 1 < arc.size(); ++i) {
            const vcTVector2 a = arc[i], b = arc[i + 1];
            const double len = std::hypot(b.X - a.X, b.Y - a.Y);
            double t = 0;
            // A segment of no length skips this loop, so len is never zero in the divisions below.
            while (t < len) {
                const double step = std::min(Dash - carry, len - t);
                if (on) {
                    const double t0 = t / len, t1 = (t + step) / len;
                    // Butt caps keep a dash at its own length; caps that stick out by half the
                    // line width would close the gaps of 2 pixels.
                    StrokeSegment(a.X + (b.X - a.X) * t0, a.Y + (b.Y - a.Y) * t0, a.X + (b.X - a.X) * t1,
                                  a.Y + (b.Y - a.Y) * t1, LineWidth, polyra::csButt, WorkspaceOutline());
                }
                t += step;
                carry += step;
                if (carry >= Dash) {
                    carry = 0;
                    on = !on;
                }
            }
        }
    });
}

TIconsWorkspaces32::TSurfacePtr TIconsWorkspaces32::CreateIconCrossSections()
{
    return DrawIcon(true, [&] {
        // Moves, not positions. The x moves add up to 60, the width of a 64 pixel icon less its
        // margins, and the y moves to 0; the raised part then runs from -14 to 14, centred on the
        // dashed line.
        const double steps[7][2] = {{4, 0}, {4, -4}, {8, 8}, {28, 0}, {8, -8}, {4, 4}, {4, 0}};
        double x = -(IconWidth - 4) / 2.0, y = 0;
        TPointList ground = {{{{x, y}}}};
        for (const auto& s : steps) {
            x += s[0];
            y += s[1];
            ground.push_back({{{x, y}}});
        }
        DrawGround(ground);
        const double h = (IconHeight - 4) / 2.0;
        StrokeDashed(0, -h, 0, h, LineWidth, Dash, Dash, WorkspaceOutline());
    });
}

}  // namespace vialtro
