#include "ui/icons/cursors32.h"

#include "engine/surface.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

const double Pi = std::numbers::pi;
const vcTColor3 Black{0, 0, 0}, White{1, 1, 1};
// The width of the black edge around the white shapes.
constexpr double Edge = 1.5;

// The pictures are laid out from the top left corner, y growing downward;
// the kit draws with y growing upward.
vcTVector2 P(double X, double Y) { return {{{X, CursorSize - Y}}}; }

TPointList Points(std::initializer_list<std::pair<double, double>> List)
{
    TPointList out;
    for (const auto& [x, y] : List)
        out.push_back(P(x, y));
    return out;
}

bool SameName(std::string_view A, std::string_view B)
{
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

}  // namespace

const std::vector<std::string>& ProgramCursorNames()
{
    static const std::vector<std::string> names = {"RES_NORMAL",       "RES_ZOOM",        "RES_PAN",
                                                   "RES_INSERT",       "RES_SELECTOBJECT", "RES_ONITEMSMALL",
                                                   "RES_ROTATE",       "RES_ROTATEPHI",   "RES_ROTATETHETA"};
    return names;
}

TCursors32::TCursors32() : TIconsUniform32(CursorSize, CursorSize, 8) { CastShadow = false; }

void TCursors32::Outlined(const std::vector<TPointList>& Contours)
{
    std::vector<TPointList> closed;
    for (const TPointList& c : Contours)
        closed.push_back(Closed(c));
    DrawContours(closed, White, Edge, Black);
}

void TCursors32::OutlinedStroke(const TPointList& Points, double Width, polyra::TThickLineCapStyle Cap)
{
    StrokePolyline(Points, Width + 2, Cap, Black);
    StrokePolyline(Points, Width, Cap, White);
}

// The classic pointer with its tip at (X, Y).
void TCursors32::Arrow(double X, double Y, double Scale)
{
    TPointList arrow;
    for (const auto& [x, y] : std::initializer_list<std::pair<double, double>>{
             {0, 0}, {0, 21}, {5, 16}, {8.5, 24}, {11.5, 23}, {8, 15}, {15, 15}})
        arrow.push_back(P(X + x * Scale, Y + y * Scale));
    Outlined({arrow});
}

// An arc of the ellipse of radii RX, RY about the centre, from angle From to
// To (radians, counter-clockwise on the screen), with an arrow head at To.
void TCursors32::RotationArrow(double RX, double RY, double From, double To)
{
    const double cx = 15.5, cy = 15.5;
    TPointList arc;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double a = From + (To - From) * i / steps;
        arc.push_back(P(cx + RX * std::cos(a), cy - RY * std::sin(a)));
    }
    OutlinedStroke(arc, 2.5, polyra::csButt);
    // The head: along the arc's direction at its end.
    const double ex = cx + RX * std::cos(To), ey = cy - RY * std::sin(To);
    double tx = -RX * std::sin(To), ty = -RY * std::cos(To);
    const double len = std::hypot(tx, ty);
    tx /= len;
    ty /= len;
    const double nx = -ty, ny = tx;
    Outlined({{P(ex + tx * 6, ey + ty * 6), P(ex + nx * 4.5, ey + ny * 4.5), P(ex - nx * 4.5, ey - ny * 4.5)}});
}

TCursorPicture TCursors32::Draw(std::string_view Name)
{
    TCursorPicture out;
    const auto& names = ProgramCursorNames();
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, Name); });
    if (found == names.end())
        return out;
    out.Name = *found;
    const std::string& name = *found;
    int32_t hotX = 15, hotY = 15;
    out.Image = DrawIcon(false, [&] {
        if (name == "RES_NORMAL") {
            Arrow(1, 1, 1);
            hotX = hotY = 1;
        } else if (name == "RES_ZOOM") {
            // A magnifying glass acting at the middle of its lens.
            StrokeSegment(18, CursorSize - 18, 27.5, CursorSize - 27.5, 6, polyra::csRound, Black);
            StrokeSegment(18, CursorSize - 18, 27.5, CursorSize - 27.5, 3, polyra::csRound, White);
            StrokeSegment(19, CursorSize - 19, 26.5, CursorSize - 26.5, 2.5, polyra::csRound, Black);
            Outlined({CirclePolygon(11.5, CursorSize - 11.5, 8.5, 48)});
            DrawPolygon(CirclePolygon(11.5, CursorSize - 11.5, 6, 48), {0.82, 0.9, 1});
            hotX = hotY = 11;
        } else if (name == "RES_PAN") {
            // An open hand: four fingers, the thumb and the palm, one outline.
            const double fingers[4][3] = {{10, 7.5, 16}, {13.5, 4.5, 16}, {17, 5, 16}, {20.5, 8, 17}};
            const auto shapes = [&](double grow, const vcTColor3& c) {
                for (const auto& f : fingers)
                    StrokeSegment(f[0], CursorSize - f[1], f[0], CursorSize - f[2], 3.2 + grow, polyra::csRound, c);
                StrokeSegment(9, CursorSize - 21, 4.5, CursorSize - 15.5, 3.4 + grow, polyra::csRound, c);
                DrawPolygon(RoundedRectanglePolygon(8.2 - grow / 2, CursorSize - 27.5 - grow / 2, 22.3 + grow / 2,
                                                    CursorSize - 14 + grow / 2, 3, 3),
                            c);
            };
            shapes(2 * Edge, Black);
            shapes(0, White);
            // The gaps between the fingers.
            for (int i = 0; i < 3; ++i) {
                const double x = (fingers[i][0] + fingers[i + 1][0]) / 2;
                StrokeSegment(x, CursorSize - 10, x, CursorSize - 15, 0.8, polyra::csButt, Black);
            }
        } else if (name == "RES_INSERT") {
            // A cross hair with an open middle.
            const double c = 15.5;
            for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{c, 1, c, 12}, {c, 19, c, 30},
                                                 {1, c, 12, c}, {19, c, 30, c}})
                StrokeSegment(x1, CursorSize - y1, x2, CursorSize - y2, 3, polyra::csButt, White);
            for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{c, 1.5, c, 11.5}, {c, 19.5, c, 29.5},
                                                 {1.5, c, 11.5, c}, {19.5, c, 29.5, c}})
                StrokeSegment(x1, CursorSize - y1, x2, CursorSize - y2, 1, polyra::csButt, Black);
        } else if (name == "RES_SELECTOBJECT") {
            // The pick box: a square around the point, with short ticks outward.
            const TPointList box = Closed(Points({{10.5, 10.5}, {20.5, 10.5}, {20.5, 20.5}, {10.5, 20.5}}));
            StrokePolyline(box, 3, polyra::csButt, White);
            StrokePolyline(box, 1, polyra::csButt, Black);
            const double c = 15.5;
            for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{c, 3, c, 9}, {c, 22, c, 28},
                                                 {3, c, 9, c}, {22, c, 28, c}}) {
                StrokeSegment(x1, CursorSize - y1, x2, CursorSize - y2, 3, polyra::csButt, White);
                StrokeSegment(x1, CursorSize - y1, x2, CursorSize - y2, 1, polyra::csButt, Black);
            }
            DrawDot(c, CursorSize - c, 1.2, Black);
        } else if (name == "RES_ONITEMSMALL") {
            // The pointer over an item: the arrow with a small black square.
            Arrow(1, 1, 0.9);
            DrawPolygon(RectanglePolygon(15, CursorSize - 27, 25, CursorSize - 17), White);
            DrawPolygon(RectanglePolygon(16.5, CursorSize - 25.5, 23.5, CursorSize - 18.5), Black);
            hotX = hotY = 1;
        } else if (name == "RES_ROTATE") {
            // Free rotation: an arrow turning about the point.
            RotationArrow(10.5, 10.5, Pi * 0.6, Pi * 2.25);
            DrawDot(15.5, CursorSize - 15.5, 2, Black);
        } else if (name == "RES_ROTATEPHI") {
            // About the upright axis: a flat ellipse around a vertical line.
            OutlinedStroke(Points({{15.5, 2}, {15.5, 29}}), 1.5, polyra::csButt);
            RotationArrow(13, 5.5, Pi * 0.62, Pi * 2.3);
        } else {
            // RES_ROTATETHETA, about the level axis: a tall ellipse around a
            // horizontal line.
            OutlinedStroke(Points({{2, 15.5}, {29, 15.5}}), 1.5, polyra::csButt);
            RotationArrow(5.5, 13, Pi * 0.12, Pi * 1.8);
        }
    });
    out.HotX = hotX;
    out.HotY = hotY;
    return out;
}

}  // namespace vialtro
