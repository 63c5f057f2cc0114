#pragma once
// Plane shapes whose vertices crowd the spatial grid's columns and rows in
// different ways (a road's corridor along a straight, a bend, an L, an S, a
// ring; a cluster with one far point; collinear and coincident vertices;
// map coordinates), for the tests of the grid and of its users. Each is a
// closed simple polygon inside the square 0..2000 (before its offset).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::grid_shapes {

using TPoint = std::pair<double, double>;
using TPolyline = std::vector<TPoint>;

struct TShape {
    std::string Name;
    TPolyline Polygon;  // closed, counter-clockwise, the last vertex not repeated
    TPolyline Centre;   // the centre line of a corridor; empty for the others
};

// The straight from a to b, a vertex about every Spacing, without b.
inline void AddStraight(TPolyline& p, TPoint a, TPoint b, double Spacing)
{
    const double len = std::hypot(b.first - a.first, b.second - a.second);
    const int n = std::max(1, static_cast<int>(std::ceil(len / Spacing)));
    for (int i = 0; i < n; ++i)
        p.emplace_back(a.first + (b.first - a.first) * i / n, a.second + (b.second - a.second) * i / n);
}

// The arc about c of radius R from angle a0 to a1 (radians), a vertex about
// every Spacing, without its end.
inline void AddArc(TPolyline& p, TPoint c, double R, double a0, double a1, double Spacing)
{
    const int n = std::max(2, static_cast<int>(std::ceil(R * std::fabs(a1 - a0) / Spacing)));
    for (int i = 0; i < n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        p.emplace_back(c.first + R * std::cos(a), c.second + R * std::sin(a));
    }
}

// The points HalfWidth left and right of each vertex of an open centre
// line, with mitred corners.
inline void Sides(const TPolyline& c, double HalfWidth, TPolyline& left, TPolyline& right)
{
    const size_t n = c.size();
    left.resize(n);
    right.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // The unit normals of the segments before and after the vertex.
        auto normal = [&](size_t a, size_t b) {
            const double dx = c[b].first - c[a].first, dy = c[b].second - c[a].second, l = std::hypot(dx, dy);
            return TPoint{-dy / l, dx / l};
        };
        const TPoint n1 = normal(i == 0 ? 0 : i - 1, i == 0 ? 1 : i);
        const TPoint n2 = normal(i + 1 == n ? n - 2 : i, i + 1 == n ? n - 1 : i + 1);
        double mx = n1.first + n2.first, my = n1.second + n2.second;
        const double k = HalfWidth * 2 / (mx * mx + my * my);
        mx *= k;
        my *= k;
        left[i] = {c[i].first + mx, c[i].second + my};
        right[i] = {c[i].first - mx, c[i].second - my};
    }
}

// The band HalfWidth either side of an open centre line: the left side
// forwards, then the right side back.
inline TPolyline Corridor(const TPolyline& c, double HalfWidth)
{
    const size_t n = c.size();
    TPolyline left, right;
    Sides(c, HalfWidth, left, right);
    // On the inner side of a sharp corner the offsets of the centre points
    // nearer it than HalfWidth fold back: those that would run against the
    // centre line go, so that the band stays a simple polygon.
    auto unfolded = [&](const std::vector<TPoint>& side) {
        std::vector<TPoint> kept{side[0]};
        for (size_t i = 1; i < n; ++i) {
            const double dx = side[i].first - kept.back().first, dy = side[i].second - kept.back().second;
            if (dx * (c[i].first - c[i - 1].first) + dy * (c[i].second - c[i - 1].second) > 0)
                kept.push_back(side[i]);
        }
        return kept;
    };
    TPolyline p = unfolded(left);
    const TPolyline r = unfolded(right);
    p.insert(p.end(), r.rbegin(), r.rend());
    return p;
}

// The signed area by the shoelace formula (counter-clockwise positive).
inline double SignedArea(const TPolyline& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TPoint& u = p[i];
        const TPoint& v = p[(i + 1) % p.size()];
        a += (u.first - p[0].first) * (v.second - p[0].second) - (v.first - p[0].first) * (u.second - p[0].second);
    }
    return a / 2;
}

inline TPolyline Offset(TPolyline p, double dx, double dy)
{
    for (TPoint& q : p) {
        q.first += dx;
        q.second += dy;
    }
    return p;
}

// The L's band 10 m either side of its centre line (vertices 5 m apart),
// its inner side folded back at the corner: the offsets of the centre
// points nearer the corner than the half width run back against it.
inline TPolyline FoldedLBand()
{
    TPolyline c;
    AddStraight(c, {200, 200}, {1800, 200}, 5);
    AddStraight(c, {1800, 200}, {1800, 1800}, 5);
    c.emplace_back(1800, 1800);
    TPolyline left, right;
    Sides(c, 10, left, right);
    TPolyline band(left);
    band.insert(band.end(), right.rbegin(), right.rend());
    return band;
}

// A 400 m square frame from (X, Y) with a slit from its corner to the
// corner of the 240 m square inside it, running back along itself: ten
// vertices, 102,400 square units.
inline TPolyline FrameWithASlit(double X, double Y)
{
    return {{X, Y},           {X + 400, Y},       {X + 400, Y + 400}, {X, Y + 400},       {X, Y},
            {X + 80, Y + 80}, {X + 80, Y + 320}, {X + 320, Y + 320}, {X + 320, Y + 80}, {X + 80, Y + 80}};
}

// A 20 m corridor along centre lines of vertices about Spacing apart.
inline std::vector<TShape> Shapes(double Spacing)
{
    constexpr double pi = 3.14159265358979323846, w = 10;
    std::vector<TShape> s;
    {
        TPolyline c;
        AddStraight(c, {100, 1000}, {1900, 1000}, Spacing);
        c.emplace_back(1900, 1000);
        s.push_back({"straight", Corridor(c, w), c});
    }
    {
        // A right angle bend of radius 200 between two long straights.
        TPolyline c;
        AddStraight(c, {100, 300}, {1500, 300}, Spacing);
        AddArc(c, {1500, 500}, 200, -pi / 2, 0, std::min(Spacing, 10.0));
        AddStraight(c, {1700, 500}, {1700, 1900}, Spacing);
        c.emplace_back(1700, 1900);
        s.push_back({"bend R 200", Corridor(c, w), c});
    }
    {
        TPolyline c;
        AddStraight(c, {200, 200}, {1800, 200}, Spacing);
        AddStraight(c, {1800, 200}, {1800, 1800}, Spacing);
        c.emplace_back(1800, 1800);
        s.push_back({"L", Corridor(c, w), c});
    }
    {
        // Two opposite curves of radius 500 between straights.
        TPolyline c;
        AddStraight(c, {100, 500}, {500, 500}, Spacing);
        AddArc(c, {500, 1000}, 500, -pi / 2, 0, std::min(Spacing, 10.0));
        AddArc(c, {1500, 1000}, 500, pi, pi / 2, std::min(Spacing, 10.0));
        AddStraight(c, {1500, 1500}, {1900, 1500}, Spacing);
        c.emplace_back(1900, 1500);
        s.push_back({"S", Corridor(c, w), c});
    }
    {
        // A ring road of radius 700, open over 10 degrees.
        TPolyline c;
        AddArc(c, {1000, 1000}, 700, 0, 350 * pi / 180, std::min(Spacing, 10.0));
        c.emplace_back(1000 + 700 * std::cos(350 * pi / 180), 1000 + 700 * std::sin(350 * pi / 180));
        s.push_back({"ring", Corridor(c, w), c});
    }
    {
        // 300 vertices on an arc of radius 5, and one point 2 km away.
        TPolyline p;
        for (int i = 0; i < 300; ++i) {
            const double a = 0.3 + (2 * pi - 0.6) * i / 299;
            p.emplace_back(300 + 5 * std::cos(a), 300 + 5 * std::sin(a));
        }
        p.emplace_back(1900, 1900);
        // Counter-clockwise: the arc runs so already, the far point closes it.
        if (SignedArea(p) < 0)
            p = TPolyline(p.rbegin(), p.rend());
        s.push_back({"cluster and a far point", p, {}});
    }
    {
        // A long rectangle with a vertex every metre along its long sides.
        TPolyline p;
        AddStraight(p, {100, 990}, {1900, 990}, 1);
        AddStraight(p, {1900, 990}, {1900, 1010}, 20);
        AddStraight(p, {1900, 1010}, {100, 1010}, 1);
        AddStraight(p, {100, 1010}, {100, 990}, 20);
        s.push_back({"collinear", p, {}});
    }
    {
        // The L with every vertex given twice.
        TPolyline c;
        AddStraight(c, {200, 200}, {1800, 200}, Spacing);
        AddStraight(c, {1800, 200}, {1800, 1800}, Spacing);
        c.emplace_back(1800, 1800);
        TPolyline p;
        for (const TPoint& q : Corridor(c, w)) {
            p.push_back(q);
            p.push_back(q);
        }
        s.push_back({"L, vertices doubled", p, {}});
    }
    return s;
}

}  // namespace vialtro::grid_shapes
