// Raster contours beside GDAL's: a 400 x 300 raster of smooth hills (a node
// at each pixel centre) contoured at every metre by gdal_contour and by the
// program give the same levels, the same number of lines per level, and
// every vertex of either lies within 0.1 and one cell diagonal of the
// other's lines of its level.
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_contouring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

using TLine = std::vector<std::pair<double, double>>;
using TLevels = std::map<long long, std::vector<TLine>>;

double Hills(double x, double y)
{
    // Two bell-shaped hills, 8 high at (120, 90) and 6 high at (290, 200), on a gentle slope in x
    // with a slight wave in y. The arguments are node numbers, not terrain coordinates.
    return 20 + 8 * std::exp(-((x - 120) * (x - 120) + (y - 90) * (y - 90)) / 2500.0) +
           6 * std::exp(-((x - 290) * (x - 290) + (y - 200) * (y - 200)) / 1800.0) + 0.013 * x + 0.3 * std::sin(y / 37.0);
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
    // Fraction along the segment of the foot of the perpendicular; a segment of no length takes 0
    // and measures to its first end. For (5, 3) against (0,0)-(4,0) it is 1.25, clamped to 1, so
    // the distance is that to the end (4, 0), about 3.16.
    double t = l > 0 ? ((px - ax) * dx + (py - ay) * dy) / l : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

double Distance(double x, double y, const std::vector<TLine>& lines)
{
    // Stays this large when there is no segment to measure against, which then fails the
    // tolerance.
    double best = 1e300;
    for (const TLine& l : lines)
        for (size_t i = 0; i + 1 < l.size(); ++i)
            best = std::min(best, SegmentDistance(x, y, l[i].first, l[i].second, l[i + 1].first, l[i + 1].second));
    return best;
}

// The LineString features of a GeoJSON file by their "elev" value.
TLevels ReadGeoJson(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    TLevels levels;
    size_t at = 0;
    // A plain text scan, not a JSON parser: it relies on each feature giving its elevation before
    // its coordinates. The 7 below is the length of the searched key with its quotes and colon.
    while ((at = s.find("\"elev\":", at)) != std::string::npos) {
        const double elev = std::strtod(s.c_str() + at + 7, nullptr);
        const size_t c = s.find("\"coordinates\":", at);
        if (c == std::string::npos)
            break;
        size_t p = s.find('[', c) + 1;  // the line's list
        TLine line;
        while (true) {
            // Inside the line's list an opening bracket starts a vertex and a closing one ends the
            // line. In [[1,2],[3,4]] it stops at the brackets before 1 and before 3, then at the
            // last one.
            p = s.find_first_of("[]", p);
            if (p == std::string::npos || s[p] == ']')
                break;
            char* end = nullptr;
            const double x = std::strtod(s.c_str() + p + 1, &end);
            // The first number ends at the comma, which the + 1 steps over.
            const double y = std::strtod(end + 1, &end);
            line.emplace_back(x, y);
            // Skips to the end of the vertex, passing over a third coordinate if there is one.
            p = s.find(']', p) + 1;
        }
        // Rounded to whole numbers so that levels from both sources match as exact map keys.
        levels[std::llround(elev)].push_back(line);
        at = p == std::string::npos ? s.size() : p;
    }
    return levels;
}

TEST(TerrainContouringAgainstGdal, SmoothHillsGiveTheSameLevelsLinesAndPlaces)
{
    // A machine without the tool skips the comparison instead of failing it.
    if (std::system("command -v gdal_contour > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "gdal_contour (Debian gdal-bin) is not installed";
    const int nx = 400, ny = 300;
    const double cell = 1.0, x0 = 1000.5, y0 = 2000.5;  // the first node's pixel centre
    // The process id keeps runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("vialtro_contour_gdal_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The grid as text, its rows from the north; the corner is the pixel
    // edge half a cell from the first node.
    {
        std::ofstream asc(dir / "hills.asc");
        asc << "ncols " << nx << "\nnrows " << ny << "\nxllcorner " << x0 - cell / 2 << "\nyllcorner " << y0 - cell / 2
            << "\ncellsize " << cell << "\nNODATA_value -9999\n";
        char b[32];
        for (int j = ny - 1; j >= 0; --j) {
            for (int i = 0; i < nx; ++i) {
                // Narrowed to float like the heights given to the terrain below, so both sides
                // contour the same surface to within the six decimals written.
                std::snprintf(b, sizeof b, "%.6f ", static_cast<float>(Hills(i, j)));
                asc << b;
            }
            asc << "\n";
        }
    }
    const std::string cmd = "gdal_contour -q -i 1 -a elev -f GeoJSON \"" + (dir / "hills.asc").string() + "\" \"" +
                            (dir / "hills.geojson").string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const TLevels gdal = ReadGeoJson(dir / "hills.geojson");

    TTerrain t(nullptr);
    // Same interval as the -i 1 of the command; a different one would give different levels.
    t.Settings.ContourStep = 1;
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XPosition = x0, d.YPosition = y0, d.XDistance = cell, d.YDistance = cell;
    d.XCount = nx, d.YCount = ny;
    d.Heights.resize(static_cast<size_t>(nx) * ny);
    // Rows run from the south here, with node (i, j) at j * nx + i, the reverse of the row order
    // in the text file.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            d.Heights[static_cast<size_t>(j) * nx + i] = static_cast<float>(Hills(i, j));
    // Needs the grid's position, spacing and heights, so it comes after they are set and before
    // contouring.
    t.CalculateExtentsPosition();
    TTerrainContouring c;
    // The three calls depend on each other in this order: the object is set up for the terrain,
    // finds where the levels cross the grid, then joins the crossings into lines in the terrain's
    // contour list.
    c.PrepareDemContouring(t, false, 1);
    c.ComputeDemContourCrossings();
    c.BuildContours();
    TLevels ours;
    for (const auto& contour : t.ContourList) {
        TLine line;
        for (const TTerrainContourPoint& p : contour->PointList)
            line.emplace_back(p.X, p.Y);
        ours[std::llround(contour->Z)].push_back(line);
    }
    fs::remove_all(dir);

    // Without this an unreadable or empty output would leave the loops below with nothing to
    // compare.
    ASSERT_FALSE(gdal.empty());
    std::vector<long long> gl, ol;
    for (const auto& [z, lines] : gdal)
        gl.push_back(z);
    for (const auto& [z, lines] : ours)
        ol.push_back(z);
    EXPECT_EQ(ol, gl);
    // Hills from about 20 to 33: a dozen levels, many lines.
    EXPECT_GE(gl.size(), 10u);
    size_t gdalLines = 0;
    for (const auto& [z, lines] : gdal)
        gdalLines += lines.size();
    EXPECT_GE(gdalLines, gl.size());
    // With a cell of 1 this is about 1.51.
    const double tolerance = 0.1 + cell * std::sqrt(2.0);
    for (const auto& [z, lines] : gdal) {
        const auto it = ours.find(z);
        // A missing level has already failed the comparison of the level lists; skipping it avoids
        // reading past the map's end.
        if (it == ours.end())
            continue;
        EXPECT_EQ(it->second.size(), lines.size()) << "level " << z;
        // Measured both ways, since one direction alone would not notice an extra stretch of line
        // in the other set.
        double worst = 0;
        for (const TLine& l : lines)
            for (const auto& [x, y] : l)
                worst = std::max(worst, Distance(x, y, it->second));
        for (const TLine& l : it->second)
            for (const auto& [x, y] : l)
                worst = std::max(worst, Distance(x, y, lines));
        EXPECT_LE(worst, tolerance) << "level " << z;
    }
}

}  // namespace
}  // namespace vialtro
