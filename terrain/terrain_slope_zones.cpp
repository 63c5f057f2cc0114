/*
 * Sums plan areas per slope zone and formats the sums as a text table. Without a boundary the
 * terrain does the summing itself; with one, each surface triangle is first tested against the
 * boundary's bounding box, then the boundary is clipped to the triangle and the remaining area
 * goes to the zone of the triangle's slope. Both ways choose the zone with
 * ColorScaleIndexFromValue, so the areas line up with the scale's stops when the table is written.
 */
#include "terrain/terrain_slope_zones.h"

#include "core/translate.h"
#include "document/color_scale.h"
#include "geometry/kor_element.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

struct TXY {
    double X, Y;
};

// The plan area of the part of the simple polygon inside the triangle:
// the polygon clipped by the triangle's three sides in turn (a convex
// window clips any simple polygon to a polygon of the right area).
double AreaInsideTriangle(const std::vector<TXY>& Polygon, TXY A, TXY B, TXY C, std::vector<TXY>& In,
                          std::vector<TXY>& Out)
{
    // Puts the corners in counter-clockwise order, so that inside is side(v) >= 0 for all three
    // sides.
    if ((B.X - A.X) * (C.Y - A.Y) - (C.X - A.X) * (B.Y - A.Y) < 0)
        std::swap(B, C);
    // In and Out are the caller's buffers, reused from triangle to triangle to save allocations.
    In = Polygon;
    const TXY corners[3] = {A, B, C};
    for (int e = 0; e < 3 && !In.empty(); ++e) {
        const TXY p = corners[e], q = corners[(e + 1) % 3];
        const auto side = [&](const TXY& v) { return (q.X - p.X) * (v.Y - p.Y) - (q.Y - p.Y) * (v.X - p.X); };
        Out.clear();
        for (size_t i = 0; i < In.size(); ++i) {
            const TXY& u = In[i];
            const TXY& w = In[(i + 1) % In.size()];
            const double su = side(u), sw = side(w);
            if (su >= 0)
                Out.push_back(u);
            // Exactly one end is inside here, so su - sw cannot be zero. With su = 2 and sw = -6,
            // t is 0.25, a quarter of the way from u to w.
            if ((su >= 0) != (sw >= 0)) {
                const double t = su / (su - sw);
                Out.push_back({u.X + (w.X - u.X) * t, u.Y + (w.Y - u.Y) * t});
            }
        }
        std::swap(In, Out);
    }
    double twice = 0;
    for (size_t i = 0; i < In.size(); ++i) {
        const TXY& u = In[i];
        const TXY& w = In[(i + 1) % In.size()];
        twice += u.X * w.Y - w.X * u.Y;
    }
    // The sign of the sum follows the boundary's direction, hence the absolute value; a polygon
    // clipped away entirely gives 0.
    return std::fabs(twice) / 2;
}

}  // namespace

void CalculateZoneSlopeAreas(const TTerrain& Terrain, const TVolumeOutline& Boundary, const TColorScale& Scale,
                             std::vector<double>& Areas)
{
    if (Boundary.empty()) {
        Terrain.CalculateSlopeAreas(Scale, Areas);
        return;
    }
    Areas.assign(std::max<size_t>(Scale.Stops.size(), 1), 0.0);
    std::vector<TXY> polygon;
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const TVolumeOutlinePoint& p : Boundary) {
        polygon.push_back({p.X, p.Y});
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    std::vector<TXY> in, out;
    Terrain.ForEachSurfaceTriangle([&](const double (&p)[3][3], double Slope) {
        const TXY v[3] = {{p[0][0], p[0][1]}, {p[1][0], p[1][1]}, {p[2][0], p[2][1]}};
        if (std::max({v[0].X, v[1].X, v[2].X}) < minX || std::min({v[0].X, v[1].X, v[2].X}) > maxX ||
            std::max({v[0].Y, v[1].Y, v[2].Y}) < minY || std::min({v[0].Y, v[1].Y, v[2].Y}) > maxY)
            return;
        const double area = AreaInsideTriangle(polygon, v[0], v[1], v[2], in, out);
        if (area > 0)
            Areas[static_cast<size_t>(ColorScaleIndexFromValue(Scale, Slope))] += area;
    });
}

// Pads on the left and never cuts: 12.5 in width 9 becomes four spaces and "12.50", while a longer
// text keeps its full length.
std::string FixedWidthTwoDecimals(double Value, int Width)
{
    std::string s = std::isinf(Value) ? (Value < 0 ? "-INF" : "INF") : FixedText(Value, 2);
    if (static_cast<int>(s.size()) < Width)
        s.insert(0, static_cast<size_t>(Width) - s.size(), ' ');
    return s;
}

std::string SlopeAreaTableText(const std::string& Time, const std::string& Date, const std::string& GroundName,
                               const TColorScale& Scale, const std::vector<double>& Areas)
{
    const std::string eol = "\r\n";
    std::string out = TranslateText("Πίνακας Εμβαδών ανά Ζώνη") + " (" + Time + ", " + Date + ")" + eol;
    out += eol;
    out += TranslateText("Έδαφος") + " " + " : " + GroundName + eol;
    out += TranslateText("Κλίμακα") + " : " + Scale.Name + eol;
    out += eol;
    out += TranslateText("Κλίσεις (%)") + std::string(12, ' ') + TranslateText("Εμβαδό (τ.μ.)") + eol;
    out += std::string(36, '-') + eol;
    out += eol;
    const size_t n = Scale.Stops.size();
    for (size_t k = 0; k < n; ++k) {
        out += FixedWidthTwoDecimals(Scale.Stops[k].Value, 9) + " - ";
        // A zone runs up to the next stop; the last has no upper limit. The columns take 9 + 3 + 9
        // + 2 + 13 = 36 characters, the width of the dashes, and three spaces with the six-letter
        // untranslated word fill the nine of a number.
        if (k + 1 < n)
            out += FixedWidthTwoDecimals(Scale.Stops[k + 1].Value, 9) + "  ";
        else
            out += "   " + TranslateText("Άπειρο") + "  ";
        out += FixedWidthTwoDecimals(k < Areas.size() ? Areas[k] : 0.0, 13) + eol;
    }
    return out;
}

}  // namespace vialtro
